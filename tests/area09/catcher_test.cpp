// The swooping catcher's update routine (set-up, the eight states) and its per-frame tail, and
// area09's input-level test that the tail asks while carrying.
#include <cstdint>
#include <vector>

#include "tests/area09/catcher_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area09;
using namespace area09test;

namespace {

constexpr uint32_t input_level_1 = gv_input + input_rec::limit_1bc;
constexpr uint32_t set_up_done = 8, caught = 1;

class Catcher : public Area09Actor {
protected:
    void SetUp() override {
        load_area09(catcher_update);
        stand_in_plain_motion(h);
        set_home(0, -1000, 0);
        set_player(50000, 50000, 50000);
        levels(0, 0);
    }
    void levels(int16_t a, int16_t b) {
        set16(input_level_1, a);
        set16(input_level_1 + 2, b);
    }
    // A frame of a catcher already set up, in `state`.
    void frame_in(uint8_t state, uint32_t more_flags = 0) {
        set_state(state);
        set_flags(set_up_done | more_flags);
        forget();
        run(catcher_update);
    }
    // The module's routines called, in order (the catcher's own and the level test).
    psxhost::Recorded<uint32_t> own_calls() {
        psxhost::Recorded<uint32_t> v{"the overlay's own calls"};
        for (uint32_t pc : h.call_sequence())
            if (pc >= 0x8013D000 && pc < 0x80142000) v.push_back(pc);
        return v;
    }
};

TEST_F(Catcher, ExportsTheUpdateAndTheTailWithTheirEntries) {
    const ExportedRoutine routines[] = {
        {level_test, {}},
        {catcher_tail, {0x8013F638, 0x8013F674, 0x8013F684}},
        {catcher_update, {0x8013F76C, 0x8013F7C0, 0x8013F7C8, 0x8013F7D4, 0x8013F7E4, 0x8013F7EC, 0x8013F830,
                          0x8013F838, 0x8013F840, 0x8013F848, 0x8013F850, 0x8013F8AC, 0x8013F92C, 0x8013F934,
                          0x8013F940, 0x8013F948, 0x8013F964, 0x8013F9A8, 0x8013F9B0, 0x8013FA14}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*module, r);
    expect_refused_entry(h, 0x8013F76C, catcher_update, 0x8013F76C);
    expect_refused_entry(h, 0x8013F76C, 0x8013F6B8, 0x8013F76C);   // the set-up: the plain entry's only
}

TEST_F(Catcher, LevelTestAbove400OnEitherLevel) {
    const struct {
        int16_t a, b;
        uint32_t v0;
    } cases[] = {{0, 0, 0}, {400, 400, 0}, {401, 0, 1}, {0, 401, 1}, {-1, 400, 0}, {32767, -32768, 1}, {-32768, 401, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        levels(c.a, c.b);
        forget();
        EXPECT_EQ(h.call(level_test), c.v0);
        EXPECT_TRUE(h.writes_in(0x80000000, 0x80200000).empty());
    }
}

TEST_F(Catcher, SetUpDrawsTheHeadingInThreeDegreeSteps) {
    const struct {
        uint8_t b;
        int16_t heading;
    } cases[] = {{0, 0}, {1, 34}, {2, 68}, {119, 4061}, {120, 0}, {121, 34}, {255, 512}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.b));
        h.write16(gv_rand_seed, seed_before(c.b, 0x5A));
        set_state(0);
        set_flags(0xFFFFFFF7u);
        set_anim(3, 9);
        forget();
        run(catcher_update);
        EXPECT_EQ(s16(actor + actor_rec::heading), c.heading);
        EXPECT_EQ(seed(), static_cast<uint16_t>(c.b << 8 | 0x5A));
    }
}

TEST_F(Catcher, SetUpFieldsThenThePlacedStateInTheSameCall) {
    set_flags(0x1000 | caught);
    set_state(0);
    set_anim(3, 9);
    run(catcher_update);
    EXPECT_EQ(s16(actor + actor_rec::shadow_size), 100);
    EXPECT_EQ(s16(actor + actor_rec::turn_rate), 22);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0u);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0xC100u);
    EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 30u);
    EXPECT_EQ(flags(), 0x2000u | set_up_done | caught);
    EXPECT_EQ(anim(), 0);
    EXPECT_EQ(frame(), first_of(0));
    EXPECT_EQ(state(), 0) << "the set-up leaves the state as placed";
    const auto attach = svc->of(res_attach_actor_object);
    ASSERT_EQ(attach.size(), 1u);
    EXPECT_EQ(attach[0].args[1], 17u);
    EXPECT_EQ(attach[0].args[2], 161u);
    EXPECT_EQ(h.read32(actor + actor_rec::attach), attach[0].v0);
    // the caught bit survives the set-up, so the tail builds the grip sphere in that call
    EXPECT_EQ(own_calls(), (std::vector<uint32_t>{catcher_tail, catcher_grip_sphere, catcher_grip_point}));

    // a second call: no set-up again, state 1's work
    forget();
    set_state(1);
    run(catcher_update);
    EXPECT_EQ(calls(res_attach_actor_object), 0u);
    EXPECT_EQ(calls(catcher_circle), 1u);
}

TEST_F(Catcher, StatesOutsideOneToEightRunOnlyTheTail) {
    for (uint8_t s : {0, 9, 10, 255}) {
        SCOPED_TRACE(int(s));
        frame_in(s);
        EXPECT_EQ(own_calls(), std::vector<uint32_t>{catcher_tail});
        EXPECT_TRUE(svc->calls.empty());
        frame_in(s, caught);
        EXPECT_EQ(own_calls(), (std::vector<uint32_t>{catcher_tail, catcher_grip_sphere, catcher_grip_point}));
    }
}

// A word of the state table that is none of the eight cases: the dispatch leaves for it, and
// the tail does not run after.
TEST_F(Catcher, ForeignTableWordLeavesToThatPc) {
    constexpr uint32_t kForeign = 0x80170000;
    // counted by the stand-in: with no call before the dispatch, ra is still the test's own
    const auto reached = h.ends_run_at(kForeign, "foreign case");
    h.write32(area09_catcher_state_table + 4 * 7, kForeign);
    frame_in(8);
    EXPECT_EQ(*reached, 1u);
    EXPECT_TRUE(h.calls_to(catcher_tail).empty()) << "no tail after it";
}

TEST_F(Catcher, CirclingLooksOutOnlyOnceTheTimerHasRunOut) {
    const struct {
        uint8_t timer;                                 // hit_count, the countdown the poll steps
        bool sighting;
    } cases[] = {{0, true}, {1, true}, {2, false}, {60, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.timer));
        h.write8(actor + actor_rec::hit_count, c.timer);
        frame_in(1);
        const auto timer = svc->of(res_run_actor_timer);
        ASSERT_EQ(timer.size(), 1u);
        EXPECT_EQ(timer[0].args[1], 0xFFFFFFFFu);
        std::vector<uint32_t> want{catcher_circle};
        if (c.sighting) want.push_back(catcher_sighting);
        want.push_back(catcher_tail);
        EXPECT_EQ(own_calls(), want);
    }
}

TEST_F(Catcher, AnimationEndsTakeTheNextState) {
    // state, animation; at the last frame the next state and animation, one frame short none
    const struct {
        uint8_t state, anim, next, next_anim;
    } cases[] = {{2, 2, 3, 1}, {6, 3, 1, 0}, {8, 1, 1, 0}};
    for (const auto& c : cases) {
        for (int16_t before : {0, 1}) {
            SCOPED_TRACE(testing::Message() << int(c.state) << " " << before);
            set_anim(c.anim, static_cast<uint16_t>(last_of(c.anim) - before));
            set_vel(0, 0, 0);
            frame_in(c.state);
            EXPECT_EQ(state(), before ? c.state : c.next);
            EXPECT_EQ(anim(), before ? c.anim : c.next_anim);
            EXPECT_EQ(frame(), before ? last_of(c.anim) - 1 : first_of(c.next_anim));
        }
    }
}

TEST_F(Catcher, CatchStateMarksThePlayerInTheBoxInAnyFrame) {
    const struct {
        uint32_t in_box;
        uint32_t flags_before;
        int16_t before_last;
        uint8_t state, anim;
        uint32_t caught_after;
        int16_t heading;
    } cases[] = {
        {1, 0, 3, 4, 1, caught, 0},
        {0, 0, 3, 4, 1, 0, 77},
        {0, caught, 3, 4, 1, caught, 77},
        {1, 0, 0, 5, 4, caught, 0},                    // caught in the frame the animation ends
        {0, 0, 0, 5, 4, 0, 77},
        {2, 0, 3, 4, 1, caught, 0},                    // any non-zero answer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in_box << " " << c.flags_before << " " << c.before_last);
        h.stand_in_value(catcher_catch_box, c.in_box, "catch box");
        set16(actor + actor_rec::heading, 77);
        set_anim(1, static_cast<uint16_t>(last_of(1) - c.before_last));
        frame_in(4, c.flags_before);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(flags() & caught, c.caught_after);
        EXPECT_EQ(s16(actor + actor_rec::heading), c.heading);
        const auto own = own_calls();
        ASSERT_GE(own.size(), 3u);
        EXPECT_EQ(own[0], catcher_cue);
        EXPECT_EQ(own[1], catcher_catch_box);
    }
}

TEST_F(Catcher, ClimbTestsTheHeightFromBeforeItsStep) {
    // home y -1000: the top is reached when y - 550 < -1820, that is y below -1270
    const struct {
        int32_t y;
        uint32_t flags_before;
        uint8_t state, anim;
    } cases[] = {
        {-1270, 0, 5, 4}, {-1271, 0, 6, 3}, {-1271, caught, 7, 1}, {-1000, caught, 5, 4},
        {-0x7FFFFFF0, 0, 5, 4},                        // y - 550 wraps in 32 bits: not at the top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << " " << c.flags_before);
        set_pos(0, c.y, 0);
        set_anim(4, first_of(4));
        frame_in(5, c.flags_before);
        EXPECT_EQ(pos(1), static_cast<int32_t>(static_cast<uint32_t>(c.y) - 50u));   // the guest's 32-bit wrap
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(frame(), first_of(c.anim));
        const auto own = own_calls();
        ASSERT_GE(own.size(), 2u);
        EXPECT_EQ(own[0], catcher_cue) << "the cue also in the frame that leaves the state";
        EXPECT_EQ(own[1], catcher_tail);
    }
}

TEST_F(Catcher, CarryFliesToTheDropPointAndLetsGoThere) {
    set_home(0, -1200, 0);
    // far from the drop point: moved toward it, then by res_move_actor; the grip sphere
    set_pos(0, -1200, 0);
    set_anim(1, first_of(1));
    frame_in(7, caught);
    const auto toward = svc->of(res_move_actor_toward);
    ASSERT_EQ(toward.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(toward[0].args[1]), -3778);
    EXPECT_EQ(static_cast<int32_t>(toward[0].args[2]), -1200);
    EXPECT_EQ(toward[0].args[3], 1841u);
    EXPECT_EQ(toward[0].args[4], 44u);
    EXPECT_EQ(calls(res_move_actor), 1u);
    EXPECT_EQ(state(), 7);
    EXPECT_EQ(own_calls(), (std::vector<uint32_t>{catcher_cue, catcher_tail, level_test, catcher_grip_sphere,
                                                  catcher_grip_point}));

    // arrived: state 8, animation 1, caught cleared, vel y 62; no res_move_actor; the tail
    // finds the bit clear
    set_pos(-3778, -1200, 1841);
    set_vel(5, 6, 7);
    frame_in(7, caught);
    EXPECT_EQ(state(), 8);
    EXPECT_EQ(anim(), 1);
    EXPECT_EQ(frame(), first_of(1));
    EXPECT_EQ(flags(), set_up_done);
    EXPECT_EQ(vel(1), 62);
    EXPECT_EQ(calls(res_move_actor), 0u);
    EXPECT_EQ(own_calls(), (std::vector<uint32_t>{catcher_cue, catcher_tail}));
}

TEST_F(Catcher, DropFallsByTheVelocityBeforeItsStep) {
    set_pos(0, 1000, 0);
    set_vel(0, 62, 0);
    set_anim(1, first_of(1));
    std::vector<int32_t> ys;
    for (int i = 0; i < 15; ++i) {
        frame_in(8);
        ys.push_back(pos(1));
    }
    EXPECT_EQ(ys, (std::vector<int32_t>{1062, 1119, 1171, 1218, 1260, 1297, 1329, 1356, 1378, 1395, 1407, 1414,
                                        1416, 1413, 1405}));
    EXPECT_EQ(vel(1), -13);
    EXPECT_EQ(state(), 8);
}

TEST_F(Catcher, TailReleasesOnTheLevelTestOnlyWhileCarrying) {
    const struct {
        uint8_t state;
        uint32_t held;
        int16_t level;
        bool tested, released, sphere;
    } cases[] = {
        {7, caught, 401, true, true, false},
        {7, caught, 400, true, false, true},
        {7, 0, 401, false, false, false},
        {4, caught, 401, false, false, true},
        {5, caught, 401, false, false, true},
        {0, caught, 401, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.state) << " " << c.held << " " << c.level);
        levels(0, c.level);
        set_state(c.state);
        set_flags(set_up_done | c.held);
        set_anim(1, 123);
        forget();
        run(catcher_tail);
        EXPECT_EQ(calls(level_test), c.tested ? 1u : 0u);
        EXPECT_EQ(state(), c.released ? 1 : c.state);
        EXPECT_EQ(anim(), c.released ? 0 : 1);
        EXPECT_EQ(frame(), c.released ? first_of(0) : 123);
        EXPECT_EQ(flags() & caught, c.released ? 0u : c.held);
        const auto timer = svc->of(res_run_actor_timer);
        ASSERT_EQ(timer.size(), c.released ? 1u : 0u);
        if (c.released) {
            EXPECT_EQ(timer[0].args[1], 60u);
        }
        EXPECT_EQ(svc->spheres.size(), c.sphere ? 1u : 0u);
    }
}

TEST_F(Catcher, TailCountsOnlyTheLowHalfOfTheLevelTest) {
    set_state(7);
    set_flags(set_up_done | caught);
    h.stand_in_value(level_test, 0x10000, "level test");
    run(catcher_tail);
    EXPECT_EQ(state(), 7);
    EXPECT_EQ(svc->spheres.size(), 1u);
}

}  // namespace
