// The computer opponent: its decision routine (wobble, guard, idle parts, phase timer, part
// actions), the alias entries into its body, and its set-up and phase reset. The routines it
// calls (angle, length, rotation, random) are region_main's and region_extra's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "fighter_fixture.h"
#include "guest/region/game_services.h"
#include "guest/region/gte.h"
#include "guest/region/opponent.h"
#include "guest/region/screen.h"
#include "guest/region/vector.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace P = region_player_rec;
namespace C = region_cpu_profile_rec;

constexpr uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }
// The first draws after the reseed, and their low nine bits (the chances' 1/512).
constexpr uint16_t draw_state[] = {0x50E6, 0xA308, 0x7C8D, 0x345C, 0xE905};
constexpr int32_t draw9[] = {230, 264, 141, 92, 261};
constexpr uint32_t frame_sp = kDefaultStackTop - 104;

int32_t sine(int32_t i) { return region_image::sine_entry(static_cast<uint32_t>(i) & 1023); }
int32_t atan_at(int32_t i) { return fighter_image::atan_entry(static_cast<uint32_t>(i)); }

class CpuOpponent : public FighterHost {
protected:
    // Both records point to entry 1 of the profile table.
    const uint32_t profile = fighter_image::opponent_table + C::size;

    void SetUp() override {
        set_up_fighters({"region_extra"});
        h.write16(gv_region_seed, rand_reseed_value);
        // Far away and behind: O's key points 1 and 2 are no threat unless a test moves them.
        for (uint32_t k = 0; k < 2; ++k) {
            set16(1, P::glove + 16 * static_cast<int32_t>(k) + 4, 1000);
            set16(1, P::glove + 16 * static_cast<int32_t>(k) + 12, 1000);
        }
    }
    void prof(int16_t off, int32_t v) { h.write16(profile + static_cast<uint32_t>(off), u(v) & 0xFFFF); }
    void step() { h.call(rg_cpu_step, {player(0)}); }
    int32_t control(int k) { return field16(0, P::control + 2 * k); }
    int32_t timer(int i) { return field16(0, P::cpu_part_timer + 2 * i); }
    int32_t phase() { return static_cast<int32_t>(h.read16(player(0) + P::cpu_phase)); }
    size_t draws() const { return h.calls_to(rg_rand_next).size(); }
    std::vector<uint32_t> callees() const {
        const std::set<uint32_t> of{rg_vec_angle, rg_vec_length, rg_rand_next, rg_rotate_v16};
        std::vector<uint32_t> v;
        for (uint32_t pc : h.call_sequence())
            if (of.count(pc)) v.push_back(pc);
        return v;
    }
};

TEST_F(CpuOpponent, ExportsTheRoutinesAndTheBodyFrom0x80112594) {
    const Module& m = *h.modules().front();
    const ExportedRoutine decision{rg_cpu_step, {rg_cpu_steer_negate, rg_cpu_steer_store, rg_cpu_guard_weak, rg_cpu_idle_parts, rg_cpu_epilogue}};
    for (const ExportedRoutine& r : {decision, ExportedRoutine{rg_cpu_setup, {}}, ExportedRoutine{rg_cpu_phase_reset, {}}}) {
        expect_exports(m, r);
        expect_refusals(h, r);
    }
    // A return address before 0x80112594 is the plain routine's alone.
    expect_refused_entry(h, rg_cpu_epilogue, 0x801122E0, rg_cpu_steer_negate);
    expect_refused_entry(h, rg_cpu_steer_store, 0x8011248C, rg_cpu_steer_negate);
    // The plain routine resumes at the return addresses before 0x80112594 too.
    for (uint32_t pc : {0x801122E0, 0x801122E8, 0x80112358, 0x80112360, 0x8011248C})
        expect_body_entry(rg_cpu_step, pc, true);
    // The body resumes at the return addresses of the random draws and the sine lookups from there on.
    for (uint32_t pc : {0x80112810, 0x801128AC, 0x80112A34, 0x80112A74, 0x80112DFC, 0x80112E5C, 0x80112F00}) {
        expect_body_entry(rg_cpu_step, pc, true);
        expect_body_entry(rg_cpu_steer_negate, pc, true);
    }
}

// A non-zero frame: each vector turned to (sin d, cos d) >> 4 with d = its direction / 4 +
// bias + (draw & mask); the phase restarts; the timers stay. Vector 0 is measured and drawn
// for before vector 1.
TEST_F(CpuOpponent, WobbleTurnsBothVectorsAndRestartsThePhase) {
    struct Case {
        int32_t c[4];
        int32_t dir[2];   // their angles >> 2
        uint16_t bias, mask;
    };
    const Case cases[] = {
        {{0, 100, 100, 0}, {0, 256}, 0, 0},
        {{-100, 0, 0, -100}, {768, 512}, 16, 0xFF},
        {{0, 100, -3, 4}, {0, (4096 - atan_at(768)) >> 2}, 1000, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bias);
        h.clear_records();
        h.write16(gv_region_seed, rand_reseed_value);
        for (int k = 0; k < 4; ++k) set16(0, P::control + 2 * k, c.c[k]);
        set16(0, P::frame, 3);
        set16(0, P::cpu_part_timer, 100);
        set16(0, P::cpu_part_timer + 2, 200);
        set16(0, P::cpu_phase, 0x7777);
        prof(C::wobble_bias, c.bias);
        prof(C::wobble_mask, c.mask);
        prof(C::phase_reload, 0x2050);
        step();
        for (int v = 0; v < 2; ++v) {
            const int32_t d = c.dir[v] + c.bias + (draw_state[v] & c.mask);
            EXPECT_EQ(control(2 * v), sine(d) >> 4) << v;
            EXPECT_EQ(control(2 * v + 1), sine(d + 256) >> 4) << v;
        }
        EXPECT_EQ(phase(), 0x2050);
        EXPECT_EQ(timer(0), 100);
        EXPECT_EQ(timer(1), 200);
        EXPECT_EQ(callees(), (std::vector<uint32_t>{rg_vec_angle, rg_rand_next, rg_vec_angle, rg_rand_next}));
        const auto angles = h.calls_to(rg_vec_angle);
        ASSERT_EQ(angles.size(), 2u);
        EXPECT_EQ(angles[0].arg(0), u(c.c[0]));
        EXPECT_EQ(angles[1].arg(1), u(c.c[3]));
    }
}

// The guard: O's key point 1 (previous position pz) against S's point 0, four frames ahead,
// within 128 ahead and 256 sideways of the middle m of S's control points; weak (W < 65):
// steer (-16, 16) and t = -idle_y; strong: steer +-64 against the side and t = -idle_y - e.
// idle_shift 0 sets the idle parts' vectors at once; the hold flag keeps the parts from
// drawing.
TEST_F(CpuOpponent, GuardSteersAwayFromThreatsInReach) {
    struct Case {
        int32_t x, z, pz, s_ax;   // O's point 1 (x, z), its previous z, S's point A x
        int32_t steer0, steer1, t;
    };
    const int32_t w100 = 256 - (100 >> 2);
    const Case cases[] = {
        {0, 127, 127, 0, -64, -64, -10 - 24},      // W 256: e = 24
        {0, 128, 128, 0, -16, 16, -10},            // the first depth out of reach
        {255, 0, 0, 0, -64, -64, -10},             // W 193: e = 0
        {256, 0, 0, 0, -16, 16, -10},              // the first lateral distance out of reach
        {-255, 0, 0, 0, 64, 64, -10},              // on the other side
        {-100, 0, 0, 0, 64, 64, -10 - ((w100 - 208) >> 1)},
        {0, 100, 94, 0, -64, -64, -34},            // 100 + 4 x 6 = 124 ahead
        {0, 100, 93, 0, -16, 16, -10},             // 128 ahead
        {355, 0, 0, 51200, -64, -64, -10},         // m = 100: 255 sideways
        {356, 0, 0, 51200, -16, 16, -10},
    };
    prof(C::idle_y, 10);
    prof(C::idle_shift, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z << ", " << c.pz << ", " << c.s_ax);
        h.clear_records();
        for (int k = 0; k < 4; ++k) set16(0, P::control + 2 * k, 7);
        set16(1, P::glove, c.x);
        set16(1, P::glove + 4, c.z);
        set16(1, P::glove + 8, c.x);
        set16(1, P::glove + 12, c.pz);
        set32(0, P::point_a, u(c.s_ax));
        set16(0, P::cpu_phase, cpu_phase_bit::hold | 5);
        step();
        EXPECT_EQ(control(0), c.steer0);
        EXPECT_EQ(control(2), c.steer1);
        EXPECT_EQ(control(1), c.t);
        EXPECT_EQ(control(3), c.t);
        EXPECT_EQ(phase(), cpu_phase_bit::hold | 4);
        EXPECT_EQ(draws(), 0u);
        const auto turns = h.calls_to(rg_rotate_v16);
        ASSERT_EQ(turns.size(), 2u) << "one turn per threat";
        EXPECT_EQ(turns[0].arg(0), player(0) + P::matrix + 32);
        EXPECT_EQ(turns[1].arg(1), frame_sp + 16);
        EXPECT_EQ(turns[1].arg(2), frame_sp + 24);
    }
}

// The strong guard's depth: (W - 208) / 2 held at 64 - idle_y (so t = -64 whenever idle_y
// exceeds 64), or with the phase flag 0x2000 the wave of the phase count.
TEST_F(CpuOpponent, GuardDepthIsHeldOrWaves) {
    struct Case {
        int32_t idle_y;
        uint16_t phase;
        int32_t t;
    };
    const Case cases[] = {
        {10, 0, -34},
        {40, 0, -64},                             // e 24 = 64 - 40
        {41, 0, -64},                             // e held at 23
        {100, 0, -64},                            // e = -36
        {10, cpu_phase_bit::wave | 16, -10 - ((sine(96) >> 6) - 8)},
        {10, cpu_phase_bit::wave | 0x0FFF, -10 - ((sine((6 * 0xFFF) & 0x3FE) >> 6) - 8)},
    };
    prof(C::idle_shift, 0);
    set16(1, P::glove + 4, 0);   // O's point 1 at S's point 0: W = 256
    set16(1, P::glove + 12, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.idle_y << ", " << c.phase);
        prof(C::idle_y, c.idle_y);
        set16(0, P::cpu_phase, cpu_phase_bit::hold | c.phase);
        step();
        EXPECT_EQ(control(1), c.t);
        EXPECT_EQ(control(3), c.t);
    }
}

// The idle approach moves by the difference >> idle_shift (low 5 bits) and snaps to the
// target once the step rounds to 0; a part with a running timer is left to its action.
TEST_F(CpuOpponent, IdlePartsApproachTheGuardTarget) {
    struct Case {
        uint16_t shift;
        int32_t from_x, from_y;
        int32_t x, y;   // part 0 after the frame (steer -16, t -10)
    };
    const Case cases[] = {
        {2, 0, 0, -4, -3},
        {34, 0, 0, -4, -3},           // 34 & 31: as 2
        {1, 0, 0, -8, -5},
        {2, -19, -13, -16, -10},      // differences 3: the steps round to 0, snap
        {2, -13, -7, -14, -8},        // differences -3: steps -1
    };
    prof(C::idle_y, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shift << ", " << c.from_x << ", " << c.from_y);
        prof(C::idle_shift, c.shift);
        set16(0, P::control, c.from_x);
        set16(0, P::control + 2, c.from_y);
        set16(0, P::cpu_phase, cpu_phase_bit::hold | 5);
        step();
        EXPECT_EQ(control(0), c.x);
        EXPECT_EQ(control(1), c.y);
    }
}

TEST_F(CpuOpponent, PhaseTimerCountsDownAndReloads) {
    struct Case {
        uint16_t before, after;
        size_t draws;   // idle parts without the hold flag each draw
    };
    const uint16_t first = cpu_phase_bit::hold | 50, second = cpu_phase_bit::first | cpu_phase_bit::hold | 70;
    const Case cases[] = {
        {cpu_phase_bit::hold | 3, cpu_phase_bit::hold | 2, 0},
        {cpu_phase_bit::hold | 1, second, 0},                             // 0x8000 clear: reload [1]
        {cpu_phase_bit::first | cpu_phase_bit::hold | 1, first, 0},       // 0x8000 set: reload [0]
        {cpu_phase_bit::hold, 0x3FFF, 2},                                 // count 0 is no reload
        {0, 0, 2},                                                        // 0 stays 0
    };
    prof(C::phase_reload, first);
    prof(C::phase_reload + 2, second);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        h.clear_records();
        set16(0, P::cpu_phase, c.before);
        step();
        EXPECT_EQ(phase(), c.after);
        EXPECT_EQ(draws(), c.draws);
    }
}

// Idle parts, part 0 first: the start chance, lowered while the other point is above 4096
// and capped at 256, against the draw (230 for part 0, 264 for part 1).
TEST_F(CpuOpponent, IdlePartsStartOnTheirDraws) {
    struct Case {
        int32_t ch0, ch1, other0, other1;
        int32_t timer0, timer1;
    };
    const Case cases[] = {
        {231, 265, 0, 0, 576, 0},          // part 1: 265 capped at 256
        {231, 256, 0, 0, 576, 0},
        {230, 264, 0, 0, 0, 0},
        {300, 0, 0, 0, 576, 0},            // capped: 230 < 256
        {512, 512, 4096 + 16384, 0, 0, 0}, // the other point high: chance 0
        {512, 512, 4096, 4097, 576, 0},    // 4096 is not above; part 1 capped at 256
        {400, 300, 4096 + 4096, 0, 576, 0},// 400 - 100 = 300, capped 256
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ch0 << ", " << c.ch1 << ", " << c.other0 << ", " << c.other1);
        h.clear_records();
        h.write16(gv_region_seed, rand_reseed_value);
        set16(0, P::cpu_part_timer, 0);
        set16(0, P::cpu_part_timer + 2, 0);
        set16(0, P::cpu_phase, 0);
        prof(C::start_chance, c.ch0);
        prof(C::start_chance + 2, c.ch1);
        set32(0, P::point_b + 4, u(c.other0));
        set32(0, P::point_a + 4, u(c.other1));
        step();
        EXPECT_EQ(timer(0), c.timer0);
        EXPECT_EQ(timer(1), c.timer1);
        EXPECT_EQ(draws(), 2u);
    }
}

// An active part 0 at 16: the strike runs out in the same call and draws to rearm; at 0
// part 0's follow-up draws to start part 1, which then takes its first step (560) and winds
// up by 8. The order of the calls and draws.
TEST_F(CpuOpponent, StrikeRunsOutAndStartsTheOtherPart) {
    struct Case {
        int32_t rearm, other;
        int32_t timer0, timer1;
        std::vector<uint32_t> calls;
    };
    const std::vector<uint32_t> head{rg_rotate_v16, rg_rotate_v16, rg_vec_angle, rg_vec_length, rg_rand_next};
    auto with = [&](std::vector<uint32_t> tail) {
        std::vector<uint32_t> v = head;
        v.insert(v.end(), tail.begin(), tail.end());
        return v;
    };
    const Case cases[] = {
        {231, 512, 576, 0, head},                                            // rearmed: no follow-up
        {230, 265, 0, 568, with({rg_rand_next, rg_vec_angle})},              // part 1 started and stepped
        {230, 264, 0, 0, with({rg_rand_next})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rearm << ", " << c.other);
        h.clear_records();
        h.write16(gv_region_seed, rand_reseed_value);
        for (int k = 0; k < 4; ++k) set16(0, P::control + 2 * k, 0);
        set16(0, P::cpu_part_timer, 16);
        set16(0, P::cpu_part_timer + 2, 0);
        set16(0, P::cpu_phase, cpu_phase_bit::hold | 5);
        prof(C::rearm_chance, c.rearm);
        prof(C::other_chance, c.other);
        prof(C::active_shift, 0);
        step();
        EXPECT_EQ(timer(0), c.timer0);
        EXPECT_EQ(timer(1), c.timer1);
        EXPECT_EQ(callees(), c.calls);
        // The strike's target: B the bearing (28, 10) from S's point 0, k 0 (dist 0): A = 6 B >> 5.
        const int32_t a_strike = (6 * (1024 - atan_at((10 << 10) / 28))) >> 5;
        EXPECT_EQ(control(0), sine(a_strike) >> 4);
        EXPECT_EQ(control(1), sine(a_strike + 256) >> 4);
        const auto bearing = h.calls_to(rg_vec_angle);
        EXPECT_EQ(bearing[0].arg(0), 28u);
        EXPECT_EQ(bearing[0].arg(1), 10u);
        if (c.timer1 == 568) {
            // The opponent's part 1 winds up with k = 20 from the bearing (-36, 10) (region_extra):
            // B = 3072 + T[284] - 4096, A = 6 B >> 5 below -128: (A - 128) >> 1 as a logical
            // shift of the word, its low half; the target away from A.
            ASSERT_EQ(bearing.size(), 2u);
            EXPECT_EQ(bearing[1].arg(0), u(-36));
            const int32_t b = 3072 + atan_at((10 << 10) / 36) - 4096;
            const int32_t a = (6 * b) >> 5;
            const int32_t pulled = static_cast<int16_t>(static_cast<uint32_t>(a - 128) >> 1);
            EXPECT_LT(a, -128);
            EXPECT_EQ(control(2), (-sine(pulled)) >> 4);
            EXPECT_EQ(control(3), (-sine(pulled + 256)) >> 4);
        }
    }
}

// The strike's hold at 48 while the point rises fast and high; the wind-up's plain step of
// 8, its cap at 576, the drop to 320, and the lean test's two turns.
TEST_F(CpuOpponent, StrikeHoldAndWindUpSteps) {
    struct Case {
        int32_t timer, y, vy;
        int32_t after;
        size_t turns;   // rotations: 2 for the threats, 2 more for the lean
    };
    const Case cases[] = {
        {32, 16385, 4097, 48, 2},
        {32, 16384, 4097, 16, 2},
        {32, 16385, 4096, 16, 2},
        {32, 0, 0, 16, 2},
        {576, 0, 0, 568, 2},
        {586, 0, 0, 576, 2},             // 570 + 8 capped
        {400, 0, -2048, 392, 2},         // y + 4 vy = -8192: no lean
        {400, 0, -2049, 384, 4},         // -8196: the lean (no motion: adj 0)
        {400, -8192, 0, 392, 2},
        {400, -8193, 0, 384, 4},
        {400, -12289, 0, 384, 4},
        {400, -12289, 4097, 320, 4},     // high and rising: straight to the strike
        {400, -12288, 4097, 392, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timer << ", " << c.y << ", " << c.vy);
        h.clear_records();
        set16(0, P::cpu_part_timer, c.timer);
        set16(0, P::cpu_part_timer + 2, 0);
        set16(0, P::cpu_phase, cpu_phase_bit::hold | 5);
        set32(0, P::point_a + 4, u(c.y));
        set32(0, P::point_a_vel + 4, u(c.vy));
        set16(1, P::place + 4, 0);   // O at rest at its origin: no lean
        step();
        EXPECT_EQ(timer(0), c.after);
        EXPECT_EQ(h.calls_to(rg_rotate_v16).size(), c.turns);
    }
}

// The lean of the opponent in the wind-up (Y < -12288): d = trunc(6 u.z / 16) - w.z from
// O's point 0 against its origin (u) and its last position (w); adj 8 for d >= 2 (8 d once it
// passes 16 bits), 2 d down to -64 for d < 2 but no gain; part 0 takes half.
TEST_F(CpuOpponent, WindUpFollowsTheOpponentsLean) {
    struct Case {
        int32_t p0z, originz, prevz;
        int32_t after;   // from 400 - 16
    };
    prof(C::rearm_chance, 512);
    const Case cases[] = {
        {16, 0, 16, 388},        // d 6: 8, half 4
        {-3, 0, 0, 388},         // u.z -3, w.z -3: trunc(-18 / 16) = -1, d = 2
        {0, 0, 1, 384},          // d 1: 2, no gain
        {-4, 0, -4, 383},        // d -1: -2, half -1
        {0, 0, -20, 364},        // d -20: -40, half -20
        {0, 0, -100, 352},       // d -100: -200 raised to -64, half -32
        {0, 0, -31, 353},        // -62, half -31
        {0, 0, -32, 352},        // -64
        {0, 0, -33, 352},        // -66 raised to -64
        {0, 0, 4096, 576},       // d 4096: 8 d = 32768 reads below 9 as s16, adj 8 d, half -16384:
                                 // the timer (-16000) runs out in the same call and is rearmed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p0z << ", " << c.originz << ", " << c.prevz);
        set16(0, P::cpu_part_timer, 400);
        set16(0, P::cpu_part_timer + 2, 0);
        set16(0, P::cpu_phase, cpu_phase_bit::hold | 5);
        set32(0, P::point_a + 4, u(-12289));
        set16(1, P::hit_point + 4, c.p0z);
        set16(1, P::place + 4, c.originz);
        set16(1, P::hit_point + 12, c.prevz);
        step();
        EXPECT_EQ(timer(0), c.after);
    }
}

// The entries into the body: the steer pair negated or stored, the weak guard and the idle
// parts run on through the routine with the frame as it stands; the epilogue restores it.
TEST_F(CpuOpponent, AliasEntriesRunOnWithTheFrame) {
    const uint32_t sp = kDefaultStackTop;
    auto frame = [&]() {
        const uint32_t saved[10] = {0x5000, 0x5001, 0x5002, 0x5003, 0x5004, 0x5005, 0x5006, 0x5007, 0x5008, kReturnSentinel};
        for (uint32_t i = 0; i < 10; ++i) h.write32(sp - 104 + 64 + 4 * i, saved[i]);
    };
    // The epilogue alone.
    frame();
    h.start(rg_cpu_epilogue);
    h.set_reg(reg::sp, sp - 104);
    h.run();
    EXPECT_EQ(h.reg(reg::s0), 0x5000u);
    EXPECT_EQ(h.reg(reg::s7), 0x5007u);
    EXPECT_EQ(h.reg(reg::fp), 0x5008u);
    EXPECT_EQ(h.reg(reg::sp), sp);

    struct Case {
        uint32_t entry;
        uint32_t a2, v0, t0;
        int32_t x0, x1, y;
    };
    const Case cases[] = {
        {rg_cpu_steer_negate, 64, 0, 0, -64, -64, -34},
        {rg_cpu_steer_store, 64, 0, 0, 64, 64, -34},
        {rg_cpu_guard_weak, 0, u(-16), 0, -16, 16, -10},
        {rg_cpu_idle_parts, 0, 0, u(-50), 3, 4, -50},
    };
    prof(C::idle_y, 10);
    prof(C::idle_shift, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.entry));
        frame();
        h.write16(sp - 104 + 40, 3);   // a steer pair left by an earlier pass
        h.write16(sp - 104 + 42, 4);
        set16(0, P::cpu_phase, cpu_phase_bit::hold | 5);
        h.start(c.entry);
        h.set_reg(reg::sp, sp - 104);
        h.set_reg(reg::s4, player(0));
        h.set_reg(reg::s3, player(1));
        h.set_reg(reg::s7, profile);
        h.set_reg(reg::fp, player(0) + P::control);
        h.set_reg(reg::s0, 256);   // W
        h.set_reg(reg::a2, c.a2);
        h.set_reg(reg::v0, c.v0);
        h.set_reg(reg::t0, c.t0);
        h.run();
        EXPECT_EQ(control(0), c.x0);
        EXPECT_EQ(control(2), c.x1);
        EXPECT_EQ(control(1), c.y);
        EXPECT_EQ(phase(), cpu_phase_bit::hold | 4);
        EXPECT_EQ(h.reg(reg::s4), 0x5004u);
        EXPECT_EQ(h.reg(reg::sp), sp);
    }
}

// The lead of a strike (k from the distance of S's point 1 to O's point 0): the records'
// point sums within 16415 of each other leave dz 0 (the dead zone of 512 after / 32); L
// divides toward zero. A = (6 B - 8 q) >> 5 with B the bearing (28, 10); the approach by
// active_shift (0: at once).
TEST_F(CpuOpponent, StrikeLeadsTheOpponentsMotion) {
    struct Case {
        int32_t diff, o_vel, shift;
        int32_t q;   // s16(trunc(L / 512))
    };
    const int32_t k = (400 - 80) >> 4;   // 20
    const Case cases[] = {
        {16415, 0, 0, 0},
        {16416, 0, 0, (k * 1 * k) / 512},
        {16416 + 32 * 100, 0, 0, (k * 101 * k) / 512},
        {-16415, 0, 0, 0},
        {-16416 - 32 * 100, 0, 0, (k * -101 * k) / 512},
        {0, -1000, 0, (-1000 * k) / 512},     // -20000 / 512: -39, toward zero
        {0, 1000, 0, (1000 * k) / 512},
        {0, 0, 3, 0},
        {0, 0, 33, 0},                        // shift 33 & 31 = 1
    };
    const int32_t b = 1024 - atan_at((10 << 10) / 28);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.diff << ", " << c.o_vel << ", " << c.shift);
        for (int i = 0; i < 4; ++i) set16(0, P::control + 2 * i, 0);
        set16(0, P::cpu_part_timer, 200);
        set16(0, P::cpu_part_timer + 2, 0);
        set16(0, P::cpu_phase, cpu_phase_bit::hold | 5);
        set16(0, P::glove, -400);                 // S's point 1: dist 400 from O's point 0
        set32(0, P::point_a, u(c.diff));
        set32(1, P::point_a_vel, u(c.o_vel));
        prof(C::active_shift, c.shift);
        step();
        EXPECT_EQ(timer(0), 184);
        const int32_t a = (6 * b - 8 * c.q) >> 5;
        const int32_t tx = sine(a) >> 4, ty = sine(a + 256) >> 4;
        const int32_t sx = tx >> (c.shift & 31), sy = ty >> (c.shift & 31);
        EXPECT_EQ(control(0), static_cast<int16_t>(sx) != 0 ? sx : tx);
        EXPECT_EQ(control(1), static_cast<int16_t>(sy) != 0 ? sy : ty);
    }
}

// The wind-up's aim pulled in toward the front: part 0 halves a negative A and brings one
// above 128 to (A + 128) >> 1; part 1 the mirror image.
TEST_F(CpuOpponent, WindUpAimIsPulledIn) {
    struct Case {
        int part;
        int32_t o_x;   // O's point 0 x
    };
    const Case cases[] = {{0, 1000}, {0, -1000}, {0, 0}, {0, -15}, {1, 1000}, {1, -1000}, {1, -60}, {1, 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.part << ", " << c.o_x);
        h.clear_records();
        for (int i = 0; i < 4; ++i) set16(0, P::control + 2 * i, 0);
        set16(0, P::cpu_part_timer + 2 * c.part, 400);
        set16(0, P::cpu_part_timer + 2 * (1 - c.part), 0);
        set16(0, P::cpu_phase, cpu_phase_bit::hold | 5);
        set16(1, P::hit_point, c.o_x);
        prof(C::active_shift, 0);
        step();
        EXPECT_EQ(timer(c.part), 392);
        const int32_t dx = c.o_x + (c.part == 0 ? 28 : -36);
        EXPECT_EQ(static_cast<int32_t>(h.calls_to(rg_vec_angle).front().arg(0)), dx);
        const int32_t raw = static_cast<int32_t>(h.call(rg_vec_angle, {u(dx), 10}));
        int32_t b = raw & 0xFFF;
        if (b & 0x800) b -= 4096;
        int32_t a = (6 * b) >> 5;
        if (c.part == 0) {
            if (a < 0) a >>= 1;
            if (a > 128) a = static_cast<int16_t>(static_cast<uint32_t>(a + 128) >> 1);
        } else {
            if (a > 0) a >>= 1;
            if (a < -128) a = static_cast<int16_t>(static_cast<uint32_t>(a - 128) >> 1);
        }
        EXPECT_EQ(control(2 * c.part), (-sine(a)) >> 4);
        EXPECT_EQ(control(2 * c.part + 1), (-sine(a + 256)) >> 4);
    }
}

// The opponent's part 1 follow-up runs below 97 and starts an idle part 0 (handled first, so it
// keeps 576).
TEST_F(CpuOpponent, PartOnesFollowUpBelow97) {
    struct Case {
        int32_t timer1;
        int32_t timer0;
        size_t draws;
    };
    const Case cases[] = {{113, 0, 0}, {112, 576, 1}};
    prof(C::other_chance, 512);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer1);
        h.clear_records();
        set16(0, P::cpu_part_timer, 0);
        set16(0, P::cpu_part_timer + 2, c.timer1);
        set16(0, P::cpu_phase, cpu_phase_bit::hold | 5);
        step();
        EXPECT_EQ(timer(1), c.timer1 - 16);
        EXPECT_EQ(timer(0), c.timer0);
        EXPECT_EQ(draws(), c.draws);
    }
}

// ---- set-up and phase reset ----

TEST_F(CpuOpponent, SetUpChoosesTheProfile) {
    struct Case {
        bool scene_profile;
        uint16_t index;
        uint32_t selector;
        int32_t entry;
    };
    const Case cases[] = {
        {false, 7, 0, 1},
        {false, 7, 1, 2},
        {false, 0, 3, 2},        // the selector's low bit
        {true, 7, 0, 7},
        {true, 0, 1, 0},
        {true, 0xFFFF, 0, -1},   // the index taken as s16
    };
    h.write16(fighter_image::opponent_table - C::size + C::phase_reload, 0x0123);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene_profile << ", " << c.index << ", " << c.selector);
        h.write16(gv_scene_flags, c.scene_profile ? scene_cpu_profile | 0x1000 : 0xFDFF);
        h.write16(gv_cpu_profile_index, c.index);
        set16(0, P::cpu_part_timer, 100);
        set16(0, P::cpu_part_timer + 2, 200);
        const uint32_t entry = fighter_image::opponent_table + u(c.entry * 32);
        const uint16_t reload = c.entry < 0 ? 0x0123 : static_cast<uint16_t>(fighter_image::opponent_phase(u(c.entry)));
        EXPECT_EQ(h.call(rg_cpu_setup, {player(0), c.selector}), reload);
        EXPECT_EQ(field32(0, P::cpu_profile), entry);
        EXPECT_EQ(timer(0), 0);
        EXPECT_EQ(timer(1), 0);
        EXPECT_EQ(phase(), reload);
    }
}

TEST_F(CpuOpponent, PhaseResetLeavesTheParts) {
    set16(0, P::cpu_part_timer, 300);
    set16(0, P::cpu_part_timer + 2, 40);
    set16(0, P::control, 9);
    set16(0, P::cpu_phase, 0x4444);
    prof(C::phase_reload, 0x9876);
    EXPECT_EQ(h.call(rg_cpu_phase_reset, {player(0), 0x12345678}), 0x9876u);
    EXPECT_EQ(phase(), 0x9876);
    EXPECT_EQ(timer(0), 300);
    EXPECT_EQ(timer(1), 40);
    EXPECT_EQ(control(0), 9);
}

}  // namespace
