// The escort flier's update routine 0x80140070 and its range test, trail, side flag,
// take-off and landing-signal check, with a stomper in table entry 1 named by
// a14_stomper_actor and the flier in entry 2.
#include <cstdint>
#include <vector>

#include "tests/area14/stomper_fixture.h"

using namespace psxhost;
using namespace a14test;

namespace {

class Flier : public A14Test {
protected:
    void SetUp() override {
        A14Test::SetUp();
        flier = actor_slot(2);
        blank(flier, flier_anims);
        h.write32(a14_stomper_actor, actor);
        put3(actor + actor_rec::pos, 1000, 0, 1000);
        set16(actor + actor_rec::home, 1000);
        set16(actor + actor_rec::home + 4, 1000);
        set16(actor + actor_rec::range_b, 3000);
        set_player(0, 0, 0);
    }
    void ready_flier(uint8_t st, uint8_t anim) {
        h.write32(flier + actor_rec::flags, 0x8);
        h.write8(flier + actor_rec::state, st);
        h.write8(flier + actor_rec::anim, anim);
    }
    uint8_t fstate() { return h.read8(flier + actor_rec::state); }
    uint32_t flier = 0;
};

const std::vector<ExportedRoutine> kUnits = {
    {a14_flier_root,
     {0x80140138, 0x80140148, 0x8014015C, 0x80140164, 0x801401A8, 0x801401CC, 0x801401D8, 0x801401EC, 0x80140214,
      0x80140224, 0x80140230, 0x80140238, 0x80140240, 0x80140250}},
    {a14_flier_in_range, {}},
    {a14_flier_trail, {0x8013FEE0}},
    {a14_flier_side, {}},
    {a14_flier_take_off, {0x8013FF9C, 0x8013FFA4, 0x8013FFC4, 0x80140008}},
    {a14_flier_landing_check, {0x80140044}},
};

TEST_F(Flier, ExportsItsEntriesAndRefusesOthers) {
    for (const auto& r : kUnits) {
        expect_exports(*module, r);
        expect_refusals(h, r);
    }
}

// The first call sets the flier up, drops a pending landing signal before its own check and
// runs the whole frame; a present stomper starts the take-off at once.
TEST_F(Flier, FirstCallSetsUpAndRunsTheFrame) {
    h.write32(flier + actor_rec::flags, 0x1000 | 0x40);
    h.write32(a14_stomper_landed, 1);
    h.write32(a14_stomper_present, 1);
    put3(flier + actor_rec::pos, 1000, 0, 3000);
    run(a14_flier_root, flier);
    EXPECT_EQ(s16(flier + actor_rec::shadow_size), 100);
    EXPECT_EQ(s16(flier + actor_rec::turn_rate), 182);
    EXPECT_EQ(h.read32(flier + actor_rec::flags) & ~flier_side_flag, 0x48u);
    EXPECT_EQ(h.read32(a14_stomper_landed), 0u);
    EXPECT_EQ(calls(a14_status_check), 1u);
    EXPECT_EQ(calls(a14_flier_landing_check), 1u);
    EXPECT_EQ(calls(res_step_actor_anim), 1u);
    EXPECT_EQ(calls(a14_flier_take_off), 1u) << "from state 1, not from the dropped signal";
    EXPECT_EQ(fstate(), 2);
    EXPECT_EQ(anim_of(flier), flier_anim_take_off);
    EXPECT_EQ(frame_of(flier), kFTakeOff);
}

// res_param2: 10 while the player is less than 1536 above or below, else 0.
TEST_F(Flier, VerticalNearnessSetsTheParameter) {
    const std::pair<int32_t, uint8_t> cases[] = {{0, 10}, {1535, 10}, {1536, 0}, {-1535, 10}, {-1536, 0}, {-0x7FFFFFFF, 0}};
    for (const auto& [d, want] : cases) {
        SCOPED_TRACE(d);
        reset();
        ready_flier(9, 0);
        put3(flier + actor_rec::pos, 0, 100, 0);
        set_player(0, 100 + d, 0);
        h.write8(flier + actor_rec::res_param2, 0x77);
        run(a14_flier_root, flier);
        EXPECT_EQ(h.read8(flier + actor_rec::res_param2), want);
    }
}

// A non-zero status check removes the flier before its begin-frame and landing check.
TEST_F(Flier, StatusCheckTakesItOutOfPlay) {
    ready_flier(1, 0);
    h.write32(a14_stomper_landed, 1);
    answer_status(*svc, {4});
    run(a14_flier_root, flier);
    expect_calls(h.calls_to(res_remove_actor), {{res_remove_actor, {flier, 0}}});
    EXPECT_EQ(calls(res_actor_begin_frame), 0u);
    EXPECT_EQ(calls(a14_flier_landing_check), 0u);
    EXPECT_EQ(h.read32(a14_stomper_landed), 1u);
}

// The range test: the squares and their sum wrap at 32 bits and compare signed.
TEST_F(Flier, RangeTestIsStrictAndWraps) {
    struct Case {
        int32_t dx, dz, extra;
        uint32_t want;
    };
    const Case cases[] = {{2047, 0, 0, 1},   {2048, 0, 0, 0},   {0, -2048, 0, 0},  {0, 2347, 300, 1},
                          {0, -2348, 300, 0}, {1448, 1448, 0, 1}, {46341, 0, 0, 1}, {0, 0, -2048, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dz << " " << c.extra);
        put3(flier + actor_rec::pos, 1000 + c.dx, 0, 1000 + c.dz);
        EXPECT_EQ(h.call(a14_flier_in_range, {flier, static_cast<uint32_t>(c.extra)}), c.want);
    }
}

// The side flag: bit 19 set when the flier's home lies to the one side of its line to the
// stomper, cleared on the other; every other bit kept.
TEST_F(Flier, SideFlagBySideOfTheLine) {
    struct Case {
        int16_t hx, hz;
        int32_t sx, sz;
        bool set;
    };
    const Case cases[] = {{100, 0, 0, 100, false}, {-100, 0, 0, 100, true}, {0, 100, 0, 100, false},
                          {0, 32767, 70000, 0, false}};   // (S.x - x)(hz - z) wraps to a negative word
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hx << " " << c.sx);
        h.write32(flier + actor_rec::flags, c.set ? 0x00000011u : 0xFFFFFFFFu);
        put3(flier + actor_rec::pos, 0, 0, 0);
        set16(flier + actor_rec::home, c.hx);
        set16(flier + actor_rec::home + 4, c.hz);
        put3(actor + actor_rec::pos, c.sx, 0, c.sz);
        h.call(a14_flier_side, {flier});
        EXPECT_EQ(h.read32(flier + actor_rec::flags), c.set ? 0x00080011u : 0xFFF7FFFFu);
    }
}

// The take-off copies the stomper's home and range less 512, points the heading from that
// home to the flier (a whole number of turns taken off, the sign kept) and arms 20 frames.
TEST_F(Flier, TakeOffHeadingKeepsTheSign) {
    const std::pair<int32_t, int16_t> angles[] = {{1000, 1000}, {5000, 904}, {-5000, -904}, {-4096, 0}, {-1, -1}};
    for (const auto& [angle, heading] : angles) {
        SCOPED_TRACE(angle);
        reset();
        h.stand_in_value(res_atan2, static_cast<uint32_t>(angle), "res_atan2 scripted");
        put3(flier + actor_rec::pos, 1300, 0, 600);
        set16(actor + actor_rec::range_b, 100);
        run(a14_flier_take_off, flier);
        EXPECT_EQ(s16(flier + actor_rec::range_b), 100 - 512);
        EXPECT_EQ(s16(flier + actor_rec::home), 1000);
        EXPECT_EQ(s16(flier + actor_rec::home + 4), 1000);
        expect_calls(h.calls_to(res_init_actor_flight), {{res_init_actor_flight, {flier, 40}}});
        EXPECT_EQ(calls(a14_flier_side), 1u);
        expect_calls(h.calls_to(res_atan2), {{res_atan2, {300, 0xFFFFFE70}}});
        EXPECT_EQ(s16(flier + actor_rec::heading), heading);
        EXPECT_EQ(fstate(), 2);
        EXPECT_EQ(anim_of(flier), flier_anim_take_off);
        expect_calls(h.calls_to(res_run_actor_timer), {{res_run_actor_timer, {flier, 20}}});
    }
}

// Take-off state: the animation steps; the timer run out and the stomper nearer than 2048
// make it fly (animation 2).
TEST_F(Flier, TakeOffJoinsWhenTheTimerRunsOutNearTheStomper) {
    struct Case {
        uint8_t timer;
        int32_t dx;
        uint8_t state;
    };
    const Case cases[] = {{2, 0, 2}, {1, 2048, 2}, {1, 2047, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.timer) << " " << c.dx);
        reset();
        ready_flier(2, flier_anim_take_off);
        h.write8(flier + actor_rec::hit_count, c.timer);
        put3(flier + actor_rec::pos, 1000 + c.dx, 0, 1000);
        run(a14_flier_root, flier);
        EXPECT_EQ(calls(res_step_actor_anim), 1u);
        EXPECT_EQ(calls(a14_flier_in_range), c.timer == 1 ? 1u : 0u);
        EXPECT_EQ(fstate(), c.state);
        if (c.state == 3) {
            EXPECT_EQ(anim_of(flier), flier_anim_fly);
            EXPECT_EQ(frame_of(flier), kFFly);
        }
    }
}

// Flying: within 2348 the side flag, the flight step, the motion and trail effect 4; at 2348
// the take-off again. The animation is not stepped.
TEST_F(Flier, FlyingHoldsNearOrTakesOffAgain) {
    for (int32_t dz : {2347, 2348}) {
        SCOPED_TRACE(dz);
        reset();
        ready_flier(3, flier_anim_fly);
        put3(flier + actor_rec::pos, 1000, -40, 1000 + dz);
        run(a14_flier_root, flier);
        EXPECT_EQ(calls(res_step_actor_anim), 0u);
        if (dz == 2347) {
            EXPECT_EQ(calls(a14_flier_side), 1u);
            expect_calls(h.calls_to(res_update_actor_flight), {{res_update_actor_flight, {flier, 40}}});
            expect_calls(h.calls_to(res_apply_actor_velocity), {{res_apply_actor_velocity, {flier}}});
            EXPECT_EQ(effects(), (std::vector<EffectService::Effect>{{4, 1000, -40, static_cast<int16_t>(1000 + dz)}}));
            EXPECT_EQ(fstate(), 3);
        } else {
            EXPECT_EQ(calls(a14_flier_take_off), 1u);
            EXPECT_EQ(calls(res_update_actor_flight), 0u);
            EXPECT_EQ(fstate(), 2);
        }
    }
}

// The landing signal launches the first flier that sees it, in any state and whatever
// a14_stomper_present holds, with animation 1; it is consumed.
TEST_F(Flier, LandingSignalLaunchesOneFlier) {
    for (uint8_t st : {1, 2, 3, 0}) {
        SCOPED_TRACE(int(st));
        reset();
        ready_flier(st, flier_anim_fly);
        h.write32(a14_stomper_present, 0);
        h.write32(a14_stomper_landed, 1);
        put3(flier + actor_rec::pos, 1000, 0, 1000);
        run(a14_flier_root, flier);
        EXPECT_EQ(h.read32(a14_stomper_landed), 0u);
        EXPECT_EQ(fstate(), 2);
        EXPECT_EQ(anim_of(flier), flier_anim_launch);
        EXPECT_EQ(frame_of(flier), kFLaunch + 1) << "stepped once by the take-off state in the same frame";
        const uint32_t second = actor_slot(3);
        blank(second, flier_anims);
        h.write32(second + actor_rec::flags, 0x8);
        h.write8(second + actor_rec::state, 1);
        run(a14_flier_root, second);
        EXPECT_EQ(h.read8(second + actor_rec::state), 1) << "the signal is gone";
    }
}

// A state of 0 or above 3: only the common part (no animation step).
TEST_F(Flier, OtherStatesRunOnlyTheCommonPart) {
    for (uint8_t st : {0, 4, 0xFF}) {
        SCOPED_TRACE(int(st));
        reset();
        ready_flier(st, 0);
        run(a14_flier_root, flier);
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{a14_status_check, res_query_status, res_query_event,
                                                            res_actor_begin_frame, a14_flier_landing_check}));
    }
}

}  // namespace
