// area06's flashing zone guard, run through the host's actor library: the exports, the
// update routine's set-up and dispatch, its five handlers, the flash step, the zone and box
// tests, the idle and chase starts, the movement-direction counters and the chase,
// return-home and attack-sphere steps.
#include <cstdint>
#include <vector>

#include "guest/area06/guard.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area06/scene_fixture.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace area06;
using namespace area06test;

namespace {

constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;
constexpr uint32_t kSetUp = 8;

class Guard : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area06");
        anims = svc->anim_table({{4, 40}});
        write_guard_table(h);
        h.write32(kFrameCount, 1);                 // odd, not a multiple of 5
    }
    // A guard at (1000, 2000, 3000) with home (1000, 2000, 3000); set up already unless `fresh`.
    uint32_t place(uint8_t state, bool fresh = false) {
        actor = svc->place(0, guard_update, {.state = state, .x = 1000, .y = 2000, .z = 3000, .anim_table = anims});
        set16(actor + actor_rec::home, 1000);
        set16(actor + actor_rec::home + 2, 2000);
        set16(actor + actor_rec::home + 4, 3000);
        set16(actor + actor_rec::range_b, 900);
        if (!fresh) h.write32(actor + actor_rec::flags, kSetUp);
        return actor;
    }
    void update() {
        forget();
        h.call(guard_update, {actor});
    }
    void player_at(int32_t x, int32_t y, int32_t z) { put3(kPlayerPos, x, y, z); }
    // The zone: the near-point test's answer (0 = within range) and the player's height.
    void player_in_zone(bool in) { svc->otherwise[res_test_player_near_point] = in ? 0 : 1; }
    void timer(uint8_t n) { h.write8(actor + actor_rec::hit_count, n); }
    uint8_t timer() { return h.read8(actor + actor_rec::hit_count); }
    // The module routines and library routines called, in order, without the trace decay.
    std::vector<uint32_t> guard_calls(std::initializer_list<uint32_t> of) {
        std::vector<uint32_t> v;
        for (uint32_t pc : h.call_sequence())
            for (uint32_t o : of)
                if (pc == o) v.push_back(pc);
        return v;
    }
    std::vector<uint32_t> models() const { return args(res_set_object_model, 1); }
};

TEST_F(Guard, ExportsItsRoutinesWithTheirReturnPointsAndCases) {
    const ExportedRoutine routines[] = {
        {guard_flash, {0x8013F824, 0x8013F838, 0x8013F848, 0x8013F8AC}},
        {guard_zone_test, {0x8013F8E4}},
        {guard_box_test, {}},
        {guard_idle_start, {0x8013FA10}},
        {guard_chase_start, {}},
        {guard_sign, {}},
        {guard_direction, {0x8013FAD8, 0x8013FB04, 0x8013FB28, 0x8013FB34}},
        {guard_chase_step, {0x8013FB9C, 0x8013FBCC, 0x8013FBD8, 0x8013FBE8}},
        {guard_home_step, {0x8013FC2C, 0x8013FC3C}},
        {guard_sphere_step, {0x8013FC78, 0x8013FCCC}},
        {guard_update, {0x8013FDC8, 0x8013FE0C, 0x8013FE14, 0x8013FE24, 0x8013FE34, 0x8013FE40, 0x8013FE58,
                        0x8013FE60, 0x8013FE68, 0x8013FE78, 0x8013FE84, 0x8013FE9C, 0x8013FEA4, 0x8013FEB0,
                        0x8013FEC0, 0x8013FECC, 0x8013FED4, 0x8013FEDC, 0x8013FF00, 0x8013FF0C, 0x8013FF34,
                        0x8013FF3C, 0x8013FF50, 0x8013FF58, 0x8013FF64, 0x8013FF7C, 0x8013FF88, 0x8013FF90,
                        0x8013FF9C, 0x8013FFAC, 0x8013FFB8}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*module, r);
}

// ---- set-up ----

TEST_F(Guard, SetUpFillsTheRecordAndGoesOnWithTheSameCall) {
    place(0, true);
    h.write32(actor + actor_rec::flags, 0x00C00000u | 0x10u);
    set16(actor + actor_rec::shadow_size, 300);
    h.write32(gv_zone_top_y, 0);
    h.set_reg(reg::s0, 0x5151);
    update();
    EXPECT_EQ(h.read16(actor + actor_rec::turn_rate), 91u);
    EXPECT_EQ(s32(gv_zone_top_y), -1892);
    EXPECT_EQ(h.read16(actor + actor_rec::shadow_size), 0u);
    EXPECT_EQ(h.read8(actor + actor_rec::anim), 0u);
    EXPECT_EQ(flags(), 0x00400000u | 0x10u | kSetUp) << "bits 22-23 := 01, then bit 3";
    EXPECT_EQ(calls(guard_direction), 1u) << "state 0: the call ends with the counters";
    EXPECT_EQ(calls(res_actor_begin_frame), 0u);
    EXPECT_EQ(h.reg(reg::s0), 0x5151u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    // Set up once: the next call runs no set-up.
    h.write32(gv_zone_top_y, 7);
    update();
    EXPECT_EQ(s32(gv_zone_top_y), 7);
    EXPECT_EQ(calls(res_run_actor_timer), 0u);
}

TEST_F(Guard, SetUpPicksAFrameFromTheFirstDrawAndATimerFromTheSecond) {
    struct Case {
        const char* name;
        uint16_t last;
        uint16_t first_draw;     // the seed after the first draw
        uint16_t frame;          // last x (first_draw >> 8) / 255
    };
    const Case cases[] = {
        {"r 0 gives frame 0", 40, 0x00FF, 0},
        {"r 255 gives the last frame", 40, 0xFF00, 40},
        {"r 128 of 40", 40, 0x8000, 20},            // 5120 / 255 = 20.07
        {"r 254 of 40 stays below it", 40, 0xFE12, 39},   // 10160 / 255 = 39.8
        {"a last frame of 0", 0, 0xFF00, 0},
        {"the largest last frame", 0xFFFF, 0xFF00, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        anims = svc->anim_table({{c.last == 0 ? uint16_t{0} : uint16_t{3}, c.last}});
        place(0, true);
        h.write16(gv_rand_seed, seeddraws::rewind(c.first_draw, 1));
        update();
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), c.frame);
        const uint16_t second = seeddraws::advance(c.first_draw);
        EXPECT_EQ(h.read16(gv_rand_seed), second) << "two draws";
        EXPECT_EQ(args(res_run_actor_timer, 1), (std::vector<uint32_t>{64u + (second >> 9)}));
    }
}

TEST_F(Guard, SetUpTimerSpansSixtyFourToOneNinetyOne) {
    for (uint16_t second : {uint16_t{0x0000}, uint16_t{0x01FF}, uint16_t{0xFE00}, uint16_t{0xFFFF}}) {
        SCOPED_TRACE(second);
        place(0, true);
        h.write16(gv_rand_seed, seeddraws::rewind(second, 2));
        update();
        EXPECT_EQ(args(res_run_actor_timer, 1), (std::vector<uint32_t>{64u + (second >> 9)}));
        EXPECT_EQ(timer(), 64u + (second >> 9));
    }
}

TEST_F(Guard, FirstCallRunsTheStateStepAfterTheSetUp) {
    place(5, true);                               // hold: its timer step runs on the set-up's timer
    update();
    EXPECT_EQ(state(), 5u);
    const auto t = args(res_run_actor_timer, 1);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_GE(t[0], 64u);
    EXPECT_EQ(t[1], 0xFFFFFFFFu);
}

// ---- dispatch ----

TEST_F(Guard, StatesOutsideTheTableRunOnlyTheCounterUpdate) {
    for (uint8_t s : {0, 6, 255}) {
        SCOPED_TRACE(int{s});
        place(s);
        set16(actor + actor_rec::move_result, 5);
        update();
        EXPECT_EQ(svc->calls.size(), 0u);
        EXPECT_EQ(calls(guard_direction), 1u);
        EXPECT_EQ(h.read16(actor + actor_rec::move_result), 0u);
        EXPECT_EQ(state(), s);
    }
}

TEST_F(Guard, AnUnknownTableWordIsLeftToTheHost) {
    constexpr uint32_t kForeign = 0x80170400;
    h.write32(gv_guard_state_table + 4 * 2, kForeign);
    int reached = 0;
    h.stand_in(kForeign, [&reached](Host& host) { ++reached; host.jump(0x8013FFAC); }, "foreign case");
    place(3);
    update();
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(calls(guard_zone_test), 0u);
    EXPECT_EQ(calls(guard_direction), 1u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Guard, EveryCallEndsWithMoveResultZeroAndTheCounterUpdate) {
    for (uint8_t s = 1; s <= 5; ++s) {
        SCOPED_TRACE(int{s});
        place(s);
        timer(9);
        set16(actor + actor_rec::move_result, 3);
        update();
        const auto seq = h.call_sequence();
        ASSERT_FALSE(seq.empty());
        EXPECT_EQ(h.calls_to(guard_direction).size(), 1u);
        EXPECT_EQ(h.read16(actor + actor_rec::move_result), 0u);
        EXPECT_EQ(h.calls_to(guard_direction)[0].arg(0), actor);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// ---- handlers ----

TEST_F(Guard, HandlersByZoneAndTimer) {
    const uint32_t fx = guard_flash, zt = guard_zone_test, cs = guard_chase_start, hs = guard_home_step;
    const uint32_t is = guard_idle_start, cp = guard_chase_step, bt = guard_box_test, ss = guard_sphere_step;
    struct Case {
        const char* name;
        uint8_t state;
        bool in_zone;
        uint8_t timer;           // before the call; 1 runs out on this call's step
        bool near;               // the player within 150 of the chase point (box test)
        uint8_t state_after;
        std::vector<uint32_t> routines;
        std::vector<uint32_t> timers;   // res_run_actor_timer's a1, in order
        std::vector<uint32_t> flash_flags;
    };
    const uint32_t step = 0xFFFFFFFFu;
    const Case cases[] = {
        {"idle, outside, timer running", 1, false, 5, false, 1, {zt, hs}, {step}, {}},
        {"idle, outside, timer out", 1, false, 1, false, 2, {zt, hs}, {step, 15}, {}},
        {"idle, inside, timer running", 1, true, 5, false, 3, {zt, cs}, {step}, {}},
        {"idle, inside, timer out: 2 replaces 3", 1, true, 1, false, 2, {zt, cs}, {step, 15}, {}},
        {"idle flash, outside, timer running", 2, false, 5, false, 2, {zt, fx, hs}, {step}, {1}},
        {"idle flash, outside, timer out", 2, false, 1, false, 1, {zt, fx, hs, is, fx}, {step, 0}, {1, 1}},
        {"idle flash, inside, timer running", 2, true, 5, false, 3, {zt, cs, fx}, {step}, {1}},
        {"idle flash, inside, timer out: 1 replaces 3", 2, true, 1, false, 1, {zt, cs, fx, is, fx}, {step, 0}, {1, 1}},
        {"chase, outside", 3, false, 5, false, 1, {zt, is}, {0}, {}},
        {"chase, inside, far", 3, true, 5, false, 3, {zt, cp, bt}, {}, {}},
        {"chase, inside, near", 3, true, 5, true, 4, {zt, cp, bt}, {30}, {}},
        {"attack, timer running", 4, true, 5, false, 4, {fx, ss}, {step}, {1}},
        {"attack, timer out", 4, true, 1, false, 5, {fx, ss, fx}, {step, 60}, {1, 1}},
        {"hold, timer running", 5, true, 5, false, 5, {}, {step}, {}},
        {"hold, timer out", 5, true, 1, false, 1, {is}, {step, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place(c.state);
        player_in_zone(c.in_zone);
        timer(c.timer);
        h.write32(actor + actor_rec::flags, kSetUp | 1u);
        if (c.near) player_at(1000 + 149, 2000 - 215 - 149, 3000 + 149);
        else player_at(1000 + 150, 2000 - 215, 3000);
        update();
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(guard_calls({fx, zt, cs, hs, is, cp, bt, ss}), c.routines);
        std::vector<uint32_t> timers = args(res_run_actor_timer, 1);
        // The idle start arms a random 64..191: checked as 0 here.
        for (uint32_t& t : timers)
            if (t >= 64 && t < 192) t = 0;
        EXPECT_EQ(timers, c.timers);
        std::vector<uint32_t> flags_passed;
        for (const CallRecord& r : h.calls_to(fx)) flags_passed.push_back(r.arg(1));
        EXPECT_EQ(flags_passed, c.flash_flags) << "frame 1 is odd: the parity is 1 too";
        if (c.state_after == 4 && c.state == 3) {
            EXPECT_EQ(flags() & 1u, 0u) << "the attack clears bit 0";
        }
        if (c.state_after == 3 && c.state != 3) {
            EXPECT_EQ(flags() & 0x10000u, 0x10000u);
            EXPECT_EQ(h.read16(actor + actor_rec::speed), 0u);
        }
    }
}

TEST_F(Guard, ChaseAimsAtThePoint215BelowThePlayer) {
    place(3);
    player_in_zone(true);
    player_at(-70000, 0x7FFFFF00, 90000);
    update();
    const auto c = h.calls_to(guard_chase_step);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].arg(0), actor);
    EXPECT_EQ(c[0].arg(1), static_cast<uint32_t>(-70000));
    EXPECT_EQ(c[0].arg(2), 0x7FFFFF00u + 215u);
    EXPECT_EQ(c[0].arg(3), 90000u);
    EXPECT_EQ(h.calls_to(guard_box_test)[0].arg(1), 150u);
}

TEST_F(Guard, FlashesFollowTheFrameParity) {
    for (uint32_t frame : {2u, 3u}) {
        SCOPED_TRACE(frame);
        h.write32(kFrameCount, frame);
        place(4);
        timer(5);
        update();
        EXPECT_EQ(models(), (std::vector<uint32_t>{frame & 1 ? 18u : 167u}));
        place(2);
        player_in_zone(false);
        timer(5);
        update();
        EXPECT_EQ(models(), (std::vector<uint32_t>{frame & 1 ? 18u : 167u}));
    }
}

// ---- flash step ----

TEST_F(Guard, FlashStepModelEffectAndSound) {
    struct Case {
        const char* name;
        uint32_t flag;
        uint32_t near;           // res_test_player_near's answer
        uint32_t frame;
        uint16_t draw;           // the seed after a draw
        uint32_t model;
        bool draws, sound;
    };
    const Case cases[] = {
        {"flag: model 18, far: nothing more", 1, 0, 7, 0x0000, 18, false, false},
        {"no flag: model 167", 0, 0, 7, 0x0000, 167, false, false},
        {"near, frame 10: sound without a draw", 0, 1, 10, 0x0300, 167, false, true},
        {"near, frame 0", 1, 1, 0, 0x0300, 18, false, true},
        {"near, frame 7, bits 8-9 clear", 1, 1, 7, 0xFCFF, 18, true, true},
        {"near, frame 7, bit 8 set", 1, 1, 7, 0x0100, 18, true, false},
        {"near, frame 7, bit 9 set", 1, 1, 7, 0x0200, 18, true, false},
        {"near, frame 0xFFFFFFFE (not a multiple)", 1, 1, 0xFFFFFFFE, 0x0000, 18, true, true},
        {"near, frame 0xFFFFFFFF (a multiple)", 1, 1, 0xFFFFFFFF, 0x0100, 18, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place(1);
        put3(actor + actor_rec::pos, -5000, 77, 6000);
        h.write32(kFrameCount, c.frame);
        svc->otherwise[res_test_player_near] = c.near;
        const uint16_t seed = seeddraws::rewind(c.draw, 1);
        h.write16(gv_rand_seed, seed);
        forget();
        h.set_reg(reg::s0, 0x4242);
        h.call(guard_flash, {actor, c.flag});
        EXPECT_EQ(models(), (std::vector<uint32_t>{c.model}));
        EXPECT_EQ(args(res_set_object_model, 0), (std::vector<uint32_t>{actor}));
        const auto fx = svc->of(res_start_area_effect);
        ASSERT_EQ(fx.size(), 1u);
        EXPECT_EQ(fx[0].args[0], actor + actor_rec::pos);
        EXPECT_EQ(fx[0].args[1], 1u);
        EXPECT_EQ(fx[0].args[2], 0u);
        EXPECT_EQ(fx[0].args[3], 200u);
        const auto near = svc->of(res_test_player_near);
        ASSERT_EQ(near.size(), 1u);
        EXPECT_EQ(near[0].args[0], static_cast<uint32_t>(-5000));
        EXPECT_EQ(near[0].args[1], 6000u);
        EXPECT_EQ(near[0].args[2], 1536u);
        EXPECT_EQ(h.read16(gv_rand_seed), c.draws ? c.draw : seed);
        EXPECT_EQ(sounds(), c.sound ? std::vector<uint32_t>{91} : std::vector<uint32_t>{});
        if (c.sound) {
            EXPECT_EQ(args(res_play_actor_sound, 0), (std::vector<uint32_t>{actor}));
        }
        EXPECT_EQ(h.reg(reg::s0), 0x4242u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// ---- zone test ----

TEST_F(Guard, ZoneTestByRangeAndHeight) {
    struct Case {
        const char* name;
        uint32_t near_point;     // non-zero: out of range
        int32_t player_y, top;
        uint32_t in;
    };
    const Case cases[] = {
        {"in range, at the limit", 0, -1892, -1892, 1},
        {"in range, one above the limit", 0, -1893, -1892, 0},
        {"in range, far below", 0, 0x7FFFFFFF, -1892, 1},
        {"in range, far above", 0, INT32_MIN, -1892, 0},
        {"out of range, whatever the height", 1, 0, -1892, 0},
        {"out of range, any non-zero", 0x80000000u, 0, -1892, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place(1);
        set16(actor + actor_rec::home, -300);
        set16(actor + actor_rec::home + 4, 0x8001);
        set16(actor + actor_rec::range_b, -2);
        put3(actor + actor_rec::pos, 1, -123456, 3);
        put3(kPlayerPos, 0, c.player_y, 0);
        h.write32(gv_zone_top_y, static_cast<uint32_t>(c.top));
        svc->otherwise[res_test_player_near_point] = c.near_point;
        forget();
        h.set_reg(reg::s0, 0x3131);
        EXPECT_EQ(h.call(guard_zone_test, {actor}), c.in);
        const auto n = svc->of(res_test_player_near_point);
        ASSERT_EQ(n.size(), 1u);
        EXPECT_EQ(n[0].args[0], actor);
        EXPECT_EQ(n[0].args[1], static_cast<uint32_t>(-300));
        EXPECT_EQ(n[0].args[2], static_cast<uint32_t>(-123456));
        EXPECT_EQ(n[0].args[3], 0xFFFF8001u);
        EXPECT_EQ(n[0].args[4], static_cast<uint32_t>(-2));
        EXPECT_EQ(h.reg(reg::s0), 0x3131u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// ---- box test ----

TEST_F(Guard, BoxTestIsStrictOnEachAxis) {
    struct Case {
        const char* name;
        int32_t dx, dy, dz;      // player - pos (dy before the 215)
        int32_t d;
        uint32_t in;
    };
    const Case cases[] = {
        {"at the point", 0, -215, 0, 150, 1},
        {"x 149 ahead", 149, -215, 0, 150, 1},
        {"x 150 ahead", 150, -215, 0, 150, 0},
        {"x 149 behind", -149, -215, 0, 150, 1},
        {"x 150 behind", -150, -215, 0, 150, 0},
        {"y 149 below the point", 0, -215 + 149, 0, 150, 1},
        {"y 150 below the point", 0, -215 + 150, 0, 150, 0},
        {"y 149 above the point", 0, -215 - 149, 0, 150, 1},
        {"y 150 above the point", 0, -215 - 150, 0, 150, 0},
        {"player level with pos: dy 215", 0, 0, 0, 150, 0},
        {"z 149 ahead", 0, -215, 149, 150, 1},
        {"z 150 ahead", 0, -215, 150, 150, 0},
        {"z 149 behind", 0, -215, -149, 150, 1},
        {"z 150 behind", 0, -215, -150, 150, 0},
        {"all at 149", 149, -215 - 149, -149, 150, 1},
        {"distance 0 holds nothing", 0, -215, 0, 0, 0},
        {"a negative distance holds nothing", 0, -215, 0, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place(3);
        put3(actor + actor_rec::pos, -40000, 5000, 70000);
        put3(kPlayerPos, -40000 + c.dx, 5000 + c.dy, 70000 + c.dz);
        EXPECT_EQ(h.call(guard_box_test, {actor, static_cast<uint32_t>(c.d)}), c.in);
    }
}

// ---- idle and chase starts ----

TEST_F(Guard, IdleStartArmsARandomTimer) {
    for (uint16_t draw : {uint16_t{0x0000}, uint16_t{0x01FF}, uint16_t{0x0200}, uint16_t{0xFFFF}}) {
        SCOPED_TRACE(draw);
        place(4);
        h.write16(gv_rand_seed, seeddraws::rewind(draw, 1));
        forget();
        h.call(guard_idle_start, {actor});
        EXPECT_EQ(state(), 1u);
        EXPECT_EQ(h.read16(gv_rand_seed), draw);
        EXPECT_EQ(args(res_run_actor_timer, 1), (std::vector<uint32_t>{64u + (draw >> 9)}));
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Guard, ChaseStartSetsStateSpeedAndBit16Only) {
    place(1);
    set16(actor + actor_rec::speed, 77);
    h.write32(actor + actor_rec::flags, 0x8000000Fu);
    timer(9);
    forget();
    h.call(guard_chase_start, {actor});
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(h.read16(actor + actor_rec::speed), 0u);
    EXPECT_EQ(flags(), 0x8001000Fu);
    EXPECT_EQ(timer(), 9u) << "no timer armed";
    EXPECT_EQ(svc->calls.size(), 0u);
}

// ---- movement-direction counters ----

TEST_F(Guard, SignOfAWord) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 0}, {1, 1}, {0x7FFFFFFF, 1}, {0xFFFFFFFF, 0xFFFFFFFF}, {0x80000000, 0xFFFFFFFF},
    };
    for (const auto& [n, sign] : cases) EXPECT_EQ(h.call(guard_sign, {n}), sign) << n;
}

TEST_F(Guard, CountersFollowTheMovementWithinBounds) {
    struct Case {
        const char* name;
        int32_t pos_x, pos_z;
        int16_t prev_x, prev_z;
        int16_t count_x, count_z;
        int16_t after_x, after_z;
    };
    const Case cases[] = {
        {"at rest with both 0", 100, -100, 100, -100, 0, 0, 0, 0},
        {"at rest: toward 0 by 5", 100, -100, 100, -100, 30, -30, 25, -25},
        {"along its sign: 5 away", 101, -101, 100, -100, 30, -30, 35, -35},
        {"against its sign: 15 toward 0", 99, -99, 100, -100, 30, -30, 15, -15},
        {"at 380 going on stays 380", 200, -200, 100, -100, 380, -380, 380, -380},
        {"at 375 going on reaches 380", 200, -200, 100, -100, 375, -375, 380, -380},
        {"5 against the movement becomes 0", 99, -99, 100, -100, 5, -5, 0, 0},
        {"0 moves 5 with the movement", 101, -101, 100, -100, 0, 0, 5, -5},
        {"a word pos against an s16 target", 0x10064, 100, 100, 100, 0, 0, 5, 0},
        {"a negative target taken signed", -40000, 0, -32768, 0, 0, 0, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place(0);
        put3(actor + actor_rec::pos, c.pos_x, 777, c.pos_z);
        set16(actor + actor_rec::target, c.prev_x);
        set16(actor + actor_rec::target + 2, 0x1234);
        set16(actor + actor_rec::target + 4, c.prev_z);
        set16(actor + actor_rec::work_d4, c.count_x);
        set16(actor + actor_rec::work_d4 + 2, c.count_z);
        h.set_reg(reg::s0, 0x6161);
        const uint32_t v0 = h.call(guard_direction, {actor});
        EXPECT_EQ(s16(actor + actor_rec::work_d4), c.after_x);
        EXPECT_EQ(s16(actor + actor_rec::work_d4 + 2), c.after_z);
        EXPECT_EQ(h.read16(actor + actor_rec::target), static_cast<uint16_t>(c.pos_x));
        EXPECT_EQ(h.read16(actor + actor_rec::target + 2), 0x1234u) << "target y untouched";
        EXPECT_EQ(h.read16(actor + actor_rec::target + 4), static_cast<uint16_t>(c.pos_z));
        EXPECT_EQ(v0, static_cast<uint32_t>(c.pos_x) & 0xFFFF);
        EXPECT_EQ(h.reg(reg::s0), 0x6161u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// ---- chase, return-home and attack-sphere steps ----

TEST_F(Guard, ChaseStepPicksMovesAndStepsByItsFlags) {
    struct Case {
        const char* name;
        uint32_t flags;
        int16_t speed;
        uint32_t ground;
        bool picks;
        uint32_t passed_speed;
        bool moves;
    };
    const Case cases[] = {
        {"bit 16 clear, speed 0x140", 0, 0x140, 0, false, 40, true},
        {"bit 16 set: the pick first", 0x10000, 0x140, 0, true, 40, true},
        {"speed -16 passes -2", 0, -16, 0, false, 0xFFFFFFFE, true},
        {"speed 7 passes 0", 0, 7, 0, false, 0, true},
        {"speed -1 passes -1", 0, -1, 0, false, 0xFFFFFFFF, true},
        {"ground check non-zero: no motion step", 0x10000, 8, 1, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place(3);
        h.write32(actor + actor_rec::flags, c.flags);
        set16(actor + actor_rec::speed, c.speed);
        svc->otherwise[res_check_actor_ground] = c.ground;
        forget();
        h.set_reg(reg::s1, 0x11);
        h.set_reg(reg::s2, 0x22);
        h.set_reg(reg::s3, 0x33);
        h.call(guard_chase_step, {actor, 0x12345678u, 0x0000FF38u, 0xFFFF8000u});
        std::vector<uint32_t> expected = {res_move_actor_toward, res_check_actor_ground};
        if (c.picks) expected.insert(expected.begin(), res_pick_actor_target);
        if (c.moves) expected.push_back(res_move_actor);
        EXPECT_EQ(routines(), expected);
        if (c.picks) {
            const auto p = svc->of(res_pick_actor_target)[0];
            EXPECT_EQ(p.args[0], actor);
            EXPECT_EQ(p.args[1], 30u);
            EXPECT_EQ(p.args[2], 20u);
            EXPECT_EQ(p.args[3], 0u);
        }
        const auto m = svc->of(res_move_actor_toward)[0];
        EXPECT_EQ(m.args[0], actor);
        EXPECT_EQ(m.args[1], 0x5678u);
        EXPECT_EQ(m.args[2], 0xFFFFFF38u);
        EXPECT_EQ(m.args[3], 0xFFFF8000u);
        EXPECT_EQ(m.args[4], c.passed_speed);
        EXPECT_EQ(svc->of(res_check_actor_ground)[0].args[1], 0u);
        EXPECT_EQ(h.reg(reg::s1), 0x11u);
        EXPECT_EQ(h.reg(reg::s2), 0x22u);
        EXPECT_EQ(h.reg(reg::s3), 0x33u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Guard, HomeStepMovesUntilHome) {
    for (bool home : {false, true}) {
        SCOPED_TRACE(home);
        place(1);
        set16(actor + actor_rec::home, -7);
        set16(actor + actor_rec::home + 2, 0x8000);
        set16(actor + actor_rec::home + 4, 12);
        put3(actor + actor_rec::pos, home ? -7 : -100, home ? -32768 : 0, 12);
        forget();
        h.call(guard_home_step, {actor});
        const auto m = svc->of(res_move_actor_toward);
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].args[1], static_cast<uint32_t>(-7));
        EXPECT_EQ(m[0].args[2], 0xFFFF8000u);
        EXPECT_EQ(m[0].args[3], 12u);
        EXPECT_EQ(m[0].args[4], 10u);
        EXPECT_EQ(calls(res_move_actor), home ? 0u : 1u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Guard, SphereStepRenewsTheSphereUntilAContact) {
    place(4);
    put3(actor + actor_rec::pos, 0x10000 - 5, 0x8000 + 100, -3);   // y - 215 wraps in 16 bits
    forget();
    h.call(guard_sphere_step, {actor});
    ASSERT_EQ(svc->spheres.size(), 1u);
    const auto& s = svc->spheres[0];
    EXPECT_EQ(s.actor, actor);
    EXPECT_EQ(s.radius, 200);
    EXPECT_EQ(s.at.x, -5);
    EXPECT_EQ(s.at.y, static_cast<int16_t>(0x8000 + 100 - 215));
    EXPECT_EQ(s.at.z, -3);
    EXPECT_EQ(s.class_a, 0x401u);
    EXPECT_EQ(s.class_b, 0x202u);
    EXPECT_EQ(h.read32(actor + actor_rec::sphere), s.body);
    EXPECT_EQ(svc->of(res_actor_sphere_contact)[0].args[1], 0u);
    // Contact 6: bit 0, no sphere, the word kept.
    svc->touching.insert(s.body);
    forget();
    h.call(guard_sphere_step, {actor});
    EXPECT_TRUE(svc->spheres.empty());
    EXPECT_EQ(flags() & 1u, 1u);
    EXPECT_EQ(h.read32(actor + actor_rec::sphere), s.body);
    // Bit 0 set: no call at all.
    forget();
    h.call(guard_sphere_step, {actor});
    EXPECT_TRUE(svc->calls.empty());
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Guard, SphereStepIgnoresContactsOtherThan6) {
    for (uint32_t code : {0u, 5u, 7u}) {
        SCOPED_TRACE(code);
        place(4);
        h.stand_in_value(res_actor_sphere_contact, code, "res_actor_sphere_contact");
        forget();
        h.call(guard_sphere_step, {actor});
        EXPECT_EQ(flags() & 1u, 0u);
        EXPECT_EQ(svc->spheres.size(), 1u);
    }
}

}  // namespace
