// area09's bomb thrower: the set-up frame, the follow and marker steps, the animation in step
// with the host, the sighting on the host's frame 0, the throw, the end of the throw and the
// thrower's end with its host.
#include <cstdint>
#include <vector>

#include "tests/area09/bomb_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area09;
using namespace a09test;

namespace {

class Thrower : public BombTest {
protected:
    void SetUp() override {
        BombTest::SetUp();
        actor = thrower;
        svc->object_kinds[bomb_object_kind] = {0, {.anim_table = anims}};
        h.write8(thrower + actor_rec::index, 0x61);   // the byte handed to res_spawn_object
    }
    // The thrower as its set-up leaves it, in `st` with animation `anim` at `frame`.
    void set_up_thrower(uint8_t st, uint8_t anim, uint16_t frame) {
        h.write32(thrower + actor_rec::flags, 0x2008);
        h.write8(thrower + actor_rec::state, st);
        h.write8(thrower + actor_rec::anim, anim);
        h.write16(thrower + actor_rec::anim_frame, frame);
    }
    void host_anim(uint8_t anim, uint16_t frame) {
        h.write8(host + actor_rec::anim, anim);
        h.write16(host + actor_rec::anim_frame, frame);
    }
    void frame() { h.call(thrower_update, {thrower}); }
    uint8_t anim() { return h.read8(thrower + actor_rec::anim); }
    uint16_t anim_frame() { return h.read16(thrower + actor_rec::anim_frame); }
};

TEST_F(Thrower, ExportsEveryUnitWithItsReturnPoints) {
    expect_exports(*module, {thrower_marker, {0x8013EE70}});
    expect_exports(*module, {thrower_follow, {}});
    expect_exports(*module, {thrower_update, {0x8013EF38, 0x8013EF54, 0x8013EF68, 0x8013EFA0, 0x8013EFA8, 0x8013EFC0,
                                              0x8013F034, 0x8013F048, 0x8013F054, 0x8013F07C}});
    expect_body_entry(0x8013EF38, 0x8013EF1C, false);
    expect_body_entry(0x8013EF38, 0x8013F0E8, true);
}

TEST_F(Thrower, ExportsRefuseThePcsTheyDoNotOwn) {
    struct Case { uint32_t entry, pc, expected; };
    const Case cases[] = {
        {0x8013EF54, thrower_update, 0x8013EF38},      // the plain start: the plain entry's alone
        {thrower_update, 0x8013EE70, thrower_update},      // the marker's return point
        {0x8013EE70, thrower_marker, 0x8013EE70},
        {thrower_follow, 0x8013EF38, thrower_follow},
    };
    for (const Case& c : cases) expect_refused_entry(h, c.entry, c.pc, c.expected);
}

TEST_F(Thrower, FollowTakesTheHostsPositionDirectionBytesAndAngle) {
    put3(host + actor_rec::pos, -70000, 5, 0x7FFFFFFF);
    const uint8_t bytes[8] = {9, 8, 7, 6, 5, 4, 3, 2};
    for (unsigned i = 0; i < 8; ++i) h.write8(host + actor_rec::work_vec + i, bytes[i]);
    set16(host + actor_rec::angle2, -1234);
    set16(host + actor_rec::heading, 99);
    h.call(thrower_follow, {thrower, host});
    EXPECT_EQ(pos(0), -70000);
    EXPECT_EQ(pos(1), 5);
    EXPECT_EQ(pos(2), 0x7FFFFFFF);
    for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(h.read8(thrower + actor_rec::work_vec + i), bytes[i]) << i;
    EXPECT_EQ(s16(thrower + actor_rec::angle2), -1234);
    EXPECT_EQ(s16(thrower + actor_rec::heading), 0) << "nothing else is taken";
}

TEST_F(Thrower, MarkerLies220BelowTheSecondRecordsPointWrappingAt16Bits) {
    const struct {
        uint16_t y, marker_y;
    } cases[] = {{0xFFDC, 184}, {100, 320}, {0x7FFF, 0x80DB}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        forget();
        set16(kMarkerRecord, -5);
        h.write16(kMarkerRecord + 2, c.y);
        set16(kMarkerRecord + 4, 6);
        h.call(thrower_marker, {thrower});
        const auto m = svc->of(res_spawn_marker);
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].args[1], 2u);
        EXPECT_EQ(m[0].args[2], 0u);
        EXPECT_EQ(m[0].points, (std::vector<ActorService::Point>{{-5, static_cast<int16_t>(c.marker_y), 6}}));
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The set-up frame follows the host twice and runs the state step too: a throw can come on it.
TEST_F(Thrower, TheSetUpFrameAttachesTwoRecordsAndCanAlreadyThrow) {
    h.write32(thrower + actor_rec::attach, 0);
    h.write32(thrower + actor_rec::attach_b, 0);
    h.write32(thrower + actor_rec::flags, 0x1);
    put3(host + actor_rec::pos, 11, 22, 33);
    host_anim(0, 0);
    svc->answer(res_test_player_in_view, {1});
    frame();
    EXPECT_EQ(calls(thrower_follow), 2u);
    expect_calls(h.calls_to(res_attach_actor_object),
                 {{res_attach_actor_object, {thrower, 18, 0xFFFFFFFF}}, {res_attach_actor_object, {thrower, 6, 69}}});
    const auto att = svc->of(res_attach_actor_object);
    EXPECT_EQ(h.read32(thrower + actor_rec::attach), att[0].v0);
    EXPECT_EQ(h.read32(thrower + actor_rec::attach_b), att[1].v0);
    EXPECT_EQ(flags(), 0x2009u);
    EXPECT_EQ(s16(thrower + actor_rec::shadow_size), 50);
    EXPECT_EQ(s16(thrower + actor_rec::turn_rate), 91);
    EXPECT_EQ(pos(1), 22);
    ASSERT_EQ(svc->spawned.size(), 1u) << "thrown on the first frame";
    EXPECT_EQ(state(), 2u);
    forget();
    frame();
    EXPECT_TRUE(h.calls_to(res_attach_actor_object).empty());
    EXPECT_EQ(calls(thrower_follow), 1u);
}

// In step the animation is the host's + 4: a change starts the new entry's first frame; a
// host animation of 252 and up overflows the byte and is written again every frame.
TEST_F(Thrower, InStepTheAnimationFollowsTheHostsPlusFour) {
    const struct {
        uint8_t host_anim, own_anim;
        uint16_t own_frame;
        uint8_t anim_after;
        uint16_t frame_after;
    } cases[] = {{0, 4, 44, 4, 44}, {3, 4, 44, 7, 70}, {3, 7, 75, 7, 75}, {252, 0, 3, 0, 5}, {255, 3, 33, 3, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.host_anim));
        forget();
        set_up_thrower(1, c.own_anim, c.own_frame);
        host_anim(c.host_anim, 1);
        frame();
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(anim_frame(), c.frame_after);
        EXPECT_TRUE(h.calls_to(res_test_player_in_view).empty()) << "no sighting off the host's frame 0";
    }
    forget();
    set_up_thrower(1, 0, 9);
    host_anim(252, 1);
    frame();
    EXPECT_EQ(anim_frame(), 5u) << "written again on the next frame";
}

TEST_F(Thrower, TheSightingOnlyOnTheHostsFrameZeroThrowsOnABomb) {
    const struct {
        uint16_t host_frame;
        uint32_t seen;
        bool asked, thrown;
    } cases[] = {{1, 1, false, false}, {0, 0, true, false}, {0, 1, true, true}, {0, 2, true, true}, {0xFFFF, 1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.host_frame << " " << c.seen);
        forget();
        svc->spawned.clear();
        set_up_thrower(1, 4, 40);
        host_anim(0, c.host_frame);
        svc->answer(res_test_player_in_view, {c.seen});
        frame();
        if (c.asked) {
            expect_calls(h.calls_to(res_test_player_in_view), {{res_test_player_in_view, {thrower, 90, 2896, 1536}}});
        } else {
            EXPECT_TRUE(h.calls_to(res_test_player_in_view).empty());
        }
        EXPECT_EQ(svc->spawned.size(), c.thrown ? 1u : 0u);
        EXPECT_EQ(state(), c.thrown ? 2u : 1u);
        if (svc->answers[res_test_player_in_view].size()) svc->answers[res_test_player_in_view].clear();
    }
}

TEST_F(Thrower, AThrowCreatesABombOnTheHoldPointAndStartsAnimationNineWithSound83) {
    set_up_thrower(1, 4, 40);
    host_anim(0, 0);
    direction(0, 4096);
    h.write16(host + actor_rec::work_vec + 4, 4096);    // taken over by the follow step
    svc->answer(res_test_player_in_view, {1});
    frame();
    expect_calls(h.calls_to(res_spawn_object), {{res_spawn_object, {79, 0, 0x61}}});
    ASSERT_EQ(svc->spawned.size(), 1u);
    const uint32_t bomb = svc->spawned[0].actor;
    ASSERT_NE(bomb, 0u);
    expect_calls(h.calls_to(hold_point_place), {{hold_point_place, {bomb, thrower}}});
    EXPECT_EQ(s32(bomb + actor_rec::pos), 1040);
    EXPECT_EQ(s32(bomb + actor_rec::pos + 4), -400);
    EXPECT_EQ(s32(bomb + actor_rec::pos + 8), 2000);
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(anim(), 9u);
    EXPECT_EQ(anim_frame(), 90u);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{83});
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The throw ends on the first frame not below the entry's last (equal counts) or when the host
// leaves its state 1; the frame then comes from the host's plus entry 4's first.
TEST_F(Thrower, TheThrowEndsAtItsLastFrameOrWhenTheHostLeavesStateOne) {
    const struct {
        uint8_t host_state;
        uint16_t frame;
        bool ends;
    } cases[] = {{1, 98, false}, {1, 99, true}, {1, 120, true}, {3, 90, true}, {0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.host_state) << " " << c.frame);
        forget();
        set_up_thrower(2, 9, c.frame);
        h.write8(host + actor_rec::state, c.host_state);
        host_anim(2, 7);
        frame();
        EXPECT_EQ(state(), c.ends ? 1u : 2u);
        EXPECT_EQ(anim(), c.ends ? 6u : 9u);
        EXPECT_EQ(anim_frame(), c.ends ? 47u : c.frame);
        EXPECT_TRUE(h.calls_to(res_test_player_in_view).empty());
    }
}

// The host done (+0x81 0): the thrower removes itself on every frame it is still called, and
// that frame ends there: no throw, no state step.
TEST_F(Thrower, AHostThatIsDoneRemovesTheThrowerAndNothingMoreOfItsFrameRuns) {
    const struct {
        uint8_t st;
        uint16_t frame;
    } cases[] = {{1, 40}, {2, 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.st));
        forget();
        svc->spawned.clear();
        set_up_thrower(c.st, c.st == 1 ? 4 : 9, c.frame);
        h.write8(host + actor_rec::hit_timer, 0);
        host_anim(3, 0);
        svc->otherwise[res_test_player_in_view] = 1;
        frame();
        frame();
        EXPECT_EQ(svc->removed, (std::vector<uint32_t>{thrower, thrower}));
        expect_calls(h.calls_to(res_remove_actor), {{res_remove_actor, {thrower, 0}}, {res_remove_actor, {thrower, 0}}});
        EXPECT_TRUE(svc->spawned.empty());
        EXPECT_TRUE(h.calls_to(res_test_player_in_view).empty());
        EXPECT_EQ(state(), c.st);
        EXPECT_EQ(anim_frame(), c.frame);
        EXPECT_EQ(calls(thrower_marker), 2u) << "the follow and marker steps run before the test";
    }
}

TEST_F(Thrower, OtherStatesOnlyFollowAndShowTheMarker) {
    set_up_thrower(0, 4, 40);
    host_anim(0, 0);
    svc->otherwise[res_test_player_in_view] = 1;
    frame();
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{thrower_follow, thrower_marker, res_spawn_marker}));
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
