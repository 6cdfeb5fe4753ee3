// area04's moving platform: its five helpers (motion value, publish, player on top, turn,
// back to travel), its frame routine's set-up, dispatch and cases, and a platform's round
// trip over real frames of the actor library's frame driver.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "guest/area04/platform.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area04/area04_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area04;

namespace {

constexpr uint32_t kCases[5] = {0x8013D5F8, 0x8013D624, 0x8013D688, 0x8013D6B0, 0x8013D6CC};
constexpr uint32_t kRoute = 0x801C8000;       // the route table at actor_rec.path
constexpr unsigned kEntry = 3;                // the platform's scene entry
constexpr uint32_t kPlayerY = gv_player + actor_rec::pos + 4;
constexpr uint32_t kTimer = actor_rec::hit_count;   // res_run_actor_timer's countdown

class Platform : public area04test::Area04Test {
protected:
    void SetUp() override {
        Area04Test::SetUp();
        for (uint32_t i = 0; i < platform_state_count; ++i) h.write32(ov_platform_state_table + 4 * i, kCases[i]);
        anims = svc->anim_table({{100, 126}, {40, 40}});
        actor = svc->place(2, platform_update, {.state = 0, .x = 0x12345, .y = 500, .z = -5, .anim_table = anims});
        h.write32(actor + actor_rec::path, kRoute);
        h.write16(actor + actor_rec::scene_index, kEntry);
        entry = svc->scene_entry(kEntry);
    }
    uint32_t run(uint32_t routine) { return h.call(routine, {actor}); }
    uint8_t state() { return h.read8(actor + actor_rec::state); }
    int32_t pos_y() { return static_cast<int32_t>(h.read32(actor + actor_rec::pos + 4)); }
    // The platform set up (one frame in state 0), then put in `s` with the records dropped.
    void set_up(uint8_t s) {
        run(platform_update);
        h.write8(actor + actor_rec::state, s);
        forget();
    }
    void forget() {
        svc->calls.clear();
        h.clear_records();
    }
    // The guest calls made so far in order: resident routines and the platform's helpers.
    psxhost::Recorded<uint32_t> seq() const { return h.call_sequence(); }
    size_t count(uint32_t pc) const { return h.calls_to(pc).size(); }

    uint32_t anims = 0, actor = 0, entry = 0;
};

TEST_F(Platform, ExportsEveryRoutineWithItsReturnPoints) {
    const ExportedRoutine routines[] = {
        {platform_motion, {0x8013D380}},
        {platform_publish, {}},
        {platform_player_on_top, {0x8013D440}},
        {platform_turn, {0x8013D498}},
        {platform_back_to_travel, {}},
        {platform_update,
         {0x8013D520, 0x8013D52C, 0x8013D5F8, 0x8013D61C, 0x8013D624, 0x8013D630, 0x8013D644, 0x8013D65C, 0x8013D680,
          0x8013D688, 0x8013D690, 0x8013D6A8, 0x8013D6B0, 0x8013D6BC, 0x8013D6CC, 0x8013D6DC, 0x8013D6F4, 0x8013D70C,
          0x8013D714, 0x8013D71C}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*module, r);
}

// A body takes its routine from the first return point on, never the start nor the blocks
// only the start reaches.
TEST_F(Platform, BodiesTakeOnlyTheBlocksFromTheirFirstReturnPoint) {
    const struct {
        uint32_t wrapper, pc;
        bool accepted;
    } cases[] = {
        {0x8013D380, platform_motion, false}, {0x8013D380, 0x8013D35C, false}, {0x8013D380, 0x8013D380, true},
        {0x8013D440, platform_player_on_top, false}, {0x8013D440, 0x8013D424, false},
        {0x8013D440, 0x8013D444, true},       {0x8013D498, platform_turn, false}, {0x8013D498, 0x8013D498, true},
        {0x8013D520, platform_update, false}, {0x8013D520, 0x8013D514, false}, {0x8013D520, 0x8013D540, true},
        {0x8013D520, 0x8013D5C4, true},       {0x8013D520, 0x8013D6CC, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hex8(c.pc));
        expect_body_entry(c.wrapper, c.pc, c.accepted);
    }
}

// ---- the helpers ----

// The angle handed to res_sin and the value made from its (scripted) answer.
TEST_F(Platform, MotionValueFollowsTheSineOverTheAnimationCycle) {
    struct Case {
        const char* what;
        uint16_t first, last, frame;
        uint32_t high, low;
        int32_t sine;
        int32_t angle, value;
    };
    const Case cases[] = {
        {"cycle start: the low point", 100, 126, 100, 52, 8, -4096, 3072, 8},
        {"half a cycle on: the high point", 100, 126, 113, 52, 8, 4096, 1024, 52},
        {"the last frame: 1/26 short of the start", 100, 126, 125, 52, 8, 0, 3072 - 158, 30},
        {"a sine of -1 shifts down to -1", 100, 126, 100, 52, 8, -1, 3072, 29},
        {"a frame before the first: negative remainder", 100, 126, 50, 52, 8, 0, -708, 30},
        {"one frame: zero divisor, angle 3071", 100, 100, 100, 52, 8, -4096, 3071, 8},
        {"one frame, before it: zero divisor, angle 3073", 100, 100, 50, 52, 8, 0, 3073, 30},
        {"bounds taken as their low halves", 100, 126, 113, 0x10034, 0xFFFF0008, 4096, 1024, 52},
        {"negative bounds", 100, 126, 113, static_cast<uint32_t>(-8), static_cast<uint32_t>(-52), -4096, 1024, -52},
        {"an odd sum halves toward zero", 100, 126, 100, static_cast<uint32_t>(-3), static_cast<uint32_t>(-4), 0,
         3072, -3},
    };
    std::vector<int32_t> angles;
    int32_t sine = 0;
    h.stand_in(res_sin, [&](Host& host) {
        angles.push_back(static_cast<int32_t>(host.arg(0)));
        host.ret(static_cast<uint32_t>(sine));
    }, "res_sin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write16(anims + 4, c.first);
        h.write16(anims + 6, c.last);
        h.write8(actor + actor_rec::anim, 1);
        h.write16(actor + actor_rec::anim_frame, c.frame);
        sine = c.sine;
        angles.clear();
        h.set_reg(reg::s0, 0x5050);
        h.set_reg(reg::s1, 0x5151);
        EXPECT_EQ(static_cast<int32_t>(h.call(platform_motion, {actor, c.high, c.low})), c.value);
        EXPECT_EQ(angles, (std::vector<int32_t>{c.angle}));
        EXPECT_EQ(h.reg(reg::s0), 0x5050u);
        EXPECT_EQ(h.reg(reg::s1), 0x5151u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Platform, PublishWritesXTopHeightAndZ) {
    set16(actor + actor_rec::aux_point + 2, 100);
    h.write16(gv_platform_point - 2, 0x1111);
    h.write16(gv_platform_point + 6, 0x2222);
    run(platform_publish);
    EXPECT_EQ(h.read16(gv_platform_point), 0x2345u) << "low half of pos x";
    EXPECT_EQ(h.read16(gv_platform_point + 2), 0xFFBAu) << "100 - 170";
    EXPECT_EQ(h.read16(gv_platform_point + 4), 0xFFFBu) << "low half of pos z";
    EXPECT_EQ(h.read16(gv_platform_point - 2), 0x1111u);
    EXPECT_EQ(h.read16(gv_platform_point + 6), 0x2222u);
}

// The player's pos y P against the aux point's y A: from the top height (A - 170) up to 49
// above it, then the proximity test at 200 decides.
TEST_F(Platform, PlayerOnTopWithinTheBandAndNear) {
    struct Case {
        int32_t above_top;     // A - 170 - P
        uint32_t near;         // answer of res_test_player_near_point
        bool tested;
        uint32_t result;
    };
    const Case cases[] = {
        {0, 0, true, 1}, {49, 0, true, 1}, {50, 0, false, 0}, {-1, 0, false, 0}, {20, 1, true, 0}, {20, 0x100, true, 0},
    };
    set16(actor + actor_rec::aux_point + 2, -1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.above_top);
        forget();
        h.write32(kPlayerY, static_cast<uint32_t>(-1000 - 170 - c.above_top));
        svc->answer(res_test_player_near_point, {c.near});
        EXPECT_EQ(run(platform_player_on_top), c.result);
        const auto calls = svc->of(res_test_player_near_point);
        ASSERT_EQ(calls.size(), c.tested ? 1u : 0u);
        if (c.tested) {
            EXPECT_EQ(calls[0].args, (std::array<uint32_t, 7>{actor, 0x12345, 500, static_cast<uint32_t>(-5), 200}));
        }
        svc->answers.clear();
    }
}

TEST_F(Platform, TurnFollowsTheRouteOnSixteenBits) {
    struct Case {
        uint16_t x0, z0, x1, z1;
        int32_t dx, dz;
    };
    const Case cases[] = {
        {0xFFF0, 100, 0x0010, 50, 32, -50},
        {0x0001, 0, 0x8001, 0x7FFF, -32768, 32767},
    };
    set16(actor + actor_rec::turn_rate, -7);
    for (const Case& c : cases) {
        forget();
        h.write16(kRoute + 0x00, c.x0);
        h.write16(kRoute + 0x04, c.z0);
        h.write16(kRoute + 0x10, c.x1);
        h.write16(kRoute + 0x14, c.z1);
        run(platform_turn);
        const auto calls = svc->of(res_turn_actor_toward);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args, (std::array<uint32_t, 7>{actor, static_cast<uint32_t>(c.dx),
                                                          static_cast<uint32_t>(c.dz), 0, static_cast<uint32_t>(-7)}));
    }
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Platform, BackToTravelLeavesTheTimer) {
    h.write8(actor + actor_rec::flag_8e, 0);
    set16(actor + actor_rec::move_result, 9);
    h.write8(actor + kTimer, 17);
    h.clear_records();
    EXPECT_EQ(run(platform_back_to_travel), 2u);
    EXPECT_EQ(h.read8(actor + actor_rec::flag_8e), 2u);
    EXPECT_EQ(get16(actor + actor_rec::move_result), 0);
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(h.read8(actor + kTimer), 17u);
    EXPECT_EQ(h.writes_in(actor, actor + actor_rec::size).size(), 3u);
}

// ---- the frame routine ----

TEST_F(Platform, SetUpOnceWithOrWithoutASpawnParameter) {
    for (uint16_t param : {0, 1, 0x8000}) {
        SCOPED_TRACE(param);
        h.write32(actor + actor_rec::flags, 0xFFFFFFF7u);
        h.write16(actor + actor_rec::spawn_param, param);
        h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(-32700));
        set16(actor + actor_rec::home + 2, 77);
        h.write8(actor + actor_rec::state, 9);
        h.write8(actor + actor_rec::anim, 1);
        h.write8(actor + actor_rec::flag_8e, 5);
        set16(actor + actor_rec::radius, 5);
        h.write32(actor + actor_rec::hit_class, 0x12345678);
        h.write16(entry + scene_entry_rec::base_vec + 2, 0x3333);
        forget();
        run(platform_update);
        EXPECT_EQ(get16(actor + actor_rec::turn_rate), 22);
        EXPECT_EQ(h.read32(actor + actor_rec::hit_class), 0xC0000000u);
        EXPECT_EQ(h.read8(actor + actor_rec::flag_8e), 0u);
        EXPECT_EQ(get16(actor + actor_rec::radius), 0);
        EXPECT_EQ(h.read32(actor + actor_rec::flags), 0xFFFFEFBFu) << "bits 12 and 6 cleared, 3 set";
        EXPECT_EQ(h.read8(actor + actor_rec::anim), 0u);
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 100u);
        EXPECT_EQ(h.read16(entry + scene_entry_rec::base_vec), 250u);
        EXPECT_EQ(h.read16(entry + scene_entry_rec::base_vec + 2), 0x3333u);
        EXPECT_EQ(h.read16(entry + scene_entry_rec::base_vec + 4), 250u);
        const bool placed = param != 0;
        EXPECT_EQ(count(res_actor_init_linked), placed ? 1u : 0u);
        EXPECT_EQ(count(res_actor_init_free), placed ? 1u : 0u);
        EXPECT_EQ(pos_y(), placed ? -32800 : -32700);
        EXPECT_EQ(get16(actor + actor_rec::home + 2), placed ? static_cast<int16_t>(-32800) : 77) << "low half";
        // state 1 written and dispatched in the same call: waiting, then published
        EXPECT_EQ(state(), 1u);
        EXPECT_EQ(h.read16(gv_platform_point), 0x2345u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    forget();
    h.write32(actor + actor_rec::pos + 4, 500);
    run(platform_update);
    EXPECT_EQ(pos_y(), 500) << "set up once";
    EXPECT_EQ(count(res_actor_init_linked), 0u);
}

TEST_F(Platform, StatesOutsideOneToFiveOnlyPublish) {
    set_up(0);
    for (uint8_t s : {0, 6, 255}) {
        SCOPED_TRACE(s);
        h.write8(actor + actor_rec::state, s);
        forget();
        run(platform_update);
        EXPECT_EQ(seq(), (std::vector<uint32_t>{platform_publish}));
        EXPECT_EQ(state(), s);
    }
}

TEST_F(Platform, StartsOnlyOnAStartByteOfOne) {
    set_up(1);
    for (uint8_t b : {0, 2, 0xFF}) {
        h.write8(gv_platform_start, b);
        run(platform_update);
    }
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(count(res_run_actor_timer), 0u);
    h.write8(gv_platform_start, 1);
    run(platform_update);
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(h.read8(actor + kTimer), 40u);
    EXPECT_EQ(count(platform_publish), 4u);
}

TEST_F(Platform, TimedTravelMovesOnceTheTimerHasRunOutAndArrivesOnBothConditions) {
    struct Case {
        uint32_t prepared;     // answer of res_actor_prepare_move
        uint8_t flag;          // actor_rec.flag_8e
        bool arrives;
    };
    const Case cases[] = {{0, 3, false}, {1, 2, false}, {1, 0, false}, {1, 3, true}, {0x100, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.prepared << " " << int(c.flag));
        set_up(2);
        h.write8(actor + kTimer, 2);
        h.write8(actor + actor_rec::flag_8e, c.flag);
        run(platform_update);   // 2 -> 1: still running
        EXPECT_EQ(seq(), (std::vector<uint32_t>{res_run_actor_timer, platform_publish}));
        forget();
        svc->answer(res_actor_prepare_move, {c.prepared});
        run(platform_update);   // run out: moves
        std::vector<uint32_t> want{res_run_actor_timer, platform_motion, res_sin,
                                   res_actor_prepare_move};
        if (c.arrives) {
            want.push_back(platform_turn);
            want.push_back(res_turn_actor_toward);
        }
        want.push_back(res_move_actor);
        want.push_back(platform_publish);
        EXPECT_EQ(seq(), want);
        EXPECT_EQ(state(), c.arrives ? 3u : 2u);
        const auto prep = svc->of(res_actor_prepare_move);
        ASSERT_EQ(prep.size(), 1u);
        EXPECT_EQ(prep[0].args[1], 8u) << "the motion value at the cycle's start";
        EXPECT_EQ(prep[0].args[2], 0u);
        EXPECT_EQ(prep[0].args[3], 0u);
        const auto motion = h.calls_to(platform_motion);
        EXPECT_EQ(motion[0].a[1], 52u);
        EXPECT_EQ(motion[0].a[2], 8u);
        svc->answers.clear();
    }
}

// The motion value reaches res_actor_prepare_move sign-extended from its low half.
TEST_F(Platform, MotionValueIsPassedAsASignedHalfword) {
    h.stand_in(platform_motion, [](Host& host) { host.ret(0x1FFFE); }, "motion");
    for (uint8_t s : {2, 5}) {
        set_up(s);
        h.write8(actor + actor_rec::flag_8e, 2);
        run(platform_update);
        const auto prep = svc->of(res_actor_prepare_move);
        ASSERT_EQ(prep.size(), 1u);
        EXPECT_EQ(prep[0].args[1], 0xFFFFFFFEu);
    }
}

TEST_F(Platform, WaitsForThePlayerOnTopThenPausesThirtyFrames) {
    set_up(3);
    set16(actor + actor_rec::aux_point + 2, -1000);
    h.write32(kPlayerY, static_cast<uint32_t>(-1000 - 170 + 1));   // below the top
    run(platform_update);
    EXPECT_EQ(seq(), (std::vector<uint32_t>{platform_player_on_top, platform_publish}));
    EXPECT_EQ(state(), 3u);
    h.write32(kPlayerY, static_cast<uint32_t>(-1000 - 170 - 10));
    forget();
    run(platform_update);
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(h.read8(actor + kTimer), 30u);
    EXPECT_EQ(count(res_move_actor), 0u);
    // the pause: state 5 on the frame the timer reports 0, without a move
    h.write8(actor + kTimer, 2);
    forget();
    run(platform_update);
    EXPECT_EQ(state(), 4u);
    run(platform_update);
    EXPECT_EQ(state(), 5u);
    EXPECT_EQ(count(res_move_actor), 0u);
    EXPECT_EQ(count(platform_publish), 2u);
}

TEST_F(Platform, TravelUntilTheFlagIsZeroGoesBackToTimedTravel) {
    set_up(5);
    h.write8(actor + actor_rec::flag_8e, 1);
    svc->answer(res_actor_prepare_move, {1});   // its answer is not looked at
    run(platform_update);
    EXPECT_EQ(state(), 5u);
    EXPECT_EQ(count(res_move_actor), 1u);
    h.write8(actor + actor_rec::flag_8e, 0);
    set16(actor + actor_rec::move_result, 4);
    h.write8(actor + kTimer, 6);
    forget();
    run(platform_update);
    EXPECT_EQ(seq(), (std::vector<uint32_t>{platform_motion, res_sin, res_actor_prepare_move,
                                            platform_back_to_travel, res_move_actor, platform_publish}));
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(h.read8(actor + actor_rec::flag_8e), 2u);
    EXPECT_EQ(get16(actor + actor_rec::move_result), 0);
    // the timed travel goes on with the timer left from before, arming none
    forget();
    run(platform_update);
    EXPECT_EQ(h.read8(actor + kTimer), 5u);
    EXPECT_EQ(svc->of(res_run_actor_timer).at(0).args[1], 0xFFFFFFFFu);
}

TEST_F(Platform, AStateTableWordOfNoCaseLeavesForItsAddress) {
    set_up(1);
    h.write32(ov_platform_state_table, 0x80170400);
    const auto reached = h.ends_run_at(0x80170400);
    run(platform_update);
    EXPECT_EQ(*reached, 1u);
    EXPECT_EQ(count(platform_publish), 0u);
    h.write32(ov_platform_state_table + 4 * 3, kCases[1]);   // state 4 runs the timed travel's case
    h.write8(actor + actor_rec::state, 4);
    h.write8(actor + kTimer, 0);
    forget();
    run(platform_update);
    EXPECT_EQ(count(res_move_actor), 1u);
}

// A platform's round trip, frame by frame: the resident motion routines' ends of the route
// (flag_8e 3, then 0) stand in the test's hands.
TEST_F(Platform, RoundTripOverFrames) {
    h.write8(gv_platform_start, 0);
    set16(actor + actor_rec::aux_point + 2, -1000);
    h.write32(kPlayerY, 0);
    h.write16(actor + actor_rec::spawn_param, 1);
    svc->anim_step = ActorService::AnimStep::Loop;
    svc->otherwise[res_actor_prepare_move] = 1;
    svc->run_frames(3);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(pos_y(), 400);
    EXPECT_EQ(get16(gv_platform_point + 2), -1170);
    h.write8(gv_platform_start, 1);
    svc->run_frames(40);   // the start, then the timer counts 39 frames down
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(count(res_move_actor), 0u);
    svc->run_frame();
    EXPECT_EQ(count(res_move_actor), 1u);
    h.write8(actor + actor_rec::flag_8e, platform_arrived);
    svc->run_frame();
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(count(res_turn_actor_toward), 1u);
    svc->run_frames(5);
    EXPECT_EQ(state(), 3u) << "no player on top";
    h.write32(kPlayerY, static_cast<uint32_t>(-1170 - 20));
    svc->run_frame();
    EXPECT_EQ(state(), 4u);
    svc->run_frames(30);
    EXPECT_EQ(state(), 5u);
    const size_t moves = count(res_move_actor);
    svc->run_frames(3);
    EXPECT_EQ(count(res_move_actor), moves + 3);
    h.write8(actor + actor_rec::flag_8e, platform_returned);
    svc->run_frame();
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(count(res_move_actor), moves + 4);
    EXPECT_EQ(svc->frames, count(platform_publish));
    // the motion values over the looping animation stay within 8 to 52
    for (const auto& c : svc->of(res_actor_prepare_move)) {
        EXPECT_GE(static_cast<int32_t>(c.args[1]), 8);
        EXPECT_LE(static_cast<int32_t>(c.args[1]), 52);
    }
}

}  // namespace
