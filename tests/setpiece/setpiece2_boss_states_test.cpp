// setpiece2's sequencer (0x80140D60) through its states: the perch and its volleys (0, 2, 3,
// 4), the climb and the circling (8, 9), the landing on the perch (16), the recoil and the
// crash approach (20, 21), the fall (22) and the final burst (23).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "tests/setpiece/setpiece2_boss_fixture.h"
#include "tests/support/frames_until.h"

namespace sp2test {
namespace {

class BossStates : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        h.write8(sp2_ctrl + C::flag_0c, 0);
        put_player(0, -4096, -3000);                   // far from the perch: no push
    }
    // Frames until the state changes (at most `limit`); returns how many ran.
    int run_until_not(uint8_t s, int limit) {
        int n = 0;
        while (state() == s && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
};

// ---- the perch and the volleys ----
TEST_F(BossStates, HeldOnThePerchOnlyThePlaceIsKept) {
    h.write8(sp2_ctrl + C::flag_0c, 1);
    set_pos(5, 6, 7);
    h.write16(kObj + O::timer, 1);
    frames(3);
    EXPECT_EQ(state(), 0u);
    EXPECT_EQ(pos_x(), 0);
    EXPECT_EQ(pos_y(), -4096);
    EXPECT_EQ(pos_z(), 5120);
    EXPECT_EQ(target(), (Xyz{0, -4096, 1024}));
    EXPECT_EQ(goal(), (Xyz{0, -4096, 1024}));
    EXPECT_EQ(s32(kObj + O::turn_rate), 34);
    EXPECT_EQ(h.read16(kObj + O::timer), 1u);
    EXPECT_EQ(count(kSideBursts), 0u);
    EXPECT_TRUE(sounds().empty());
}

// Two volleys whose kinds come from the seed: the state-2 timeline and its releases.
struct VolleyCase {
    const char* name;
    uint8_t kind1, kind2;
};
void PrintTo(const VolleyCase& c, std::ostream* os) { *os << c.name; }
class BossVolleys : public BossStates, public testing::WithParamInterface<VolleyCase> {};

TEST_P(BossVolleys, FollowTheirTimeline) {
    const VolleyCase& c = GetParam();
    h.log_writes(false);
    // From the landing: animation 4 runs, the roar comes when it has ended.
    h.call(0x80140948, {kObj, 4});
    h.write16(kObj + O::timer, 80);
    h.write8(kObj + O::phase, 6);
    frame();
    EXPECT_TRUE(sounds().empty()) << "animation 4 still runs";
    frames(8);                                         // anim 4 has 8 frames
    EXPECT_EQ(h.read16(kObj + O::anim), 2u) << "the roar";
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{77, 96}));
    EXPECT_EQ(firsts(res_shake_camera), (std::vector<uint32_t>{1}));
    EXPECT_EQ(run_until_not(0, 200), 80 - 9);
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(ctrl16(C::count_08), 20);
    EXPECT_EQ(ctrl8(C::volleys_left), 2u);
    EXPECT_EQ(count(kSideBursts), 80u) << "blowing on every unheld frame";

    h.clear_records();
    sp->calls.clear();
    // the seeds giving the kinds: bit 8 of the draw at each volley's start
    int frame_no = 0;
    std::vector<int> starts, releases;
    std::vector<uint32_t> kinds;
    while (state() == 2 && frame_no < 1000) {
        ++frame_no;
        if (ctrl16(C::count_08) == 1 && ctrl16(C::charge_timer) == 0) {
            const uint8_t k = ctrl8(C::volleys_left) == 2 ? c.kind1 : c.kind2;
            set_seed(seed_giving(1, static_cast<uint8_t>(k ? 0x01 : 0x02)));
        }
        const size_t sets = count(kSparksSet), mines = count(kMinesRelease), frags = count(kFragmentsLaunch);
        frame();
        if (count(kSparksSet) != sets) {
            starts.push_back(frame_no);
            kinds.push_back(h.calls_to(kSparksSet).back().arg(1));
        }
        if (count(kMinesRelease) != mines || count(kFragmentsLaunch) != frags) releases.push_back(frame_no);
        if (frame_no >= 20 && frame_no < 49) {            // the wait stands still while charging
            EXPECT_EQ(ctrl16(C::count_08), 301) << frame_no;
        }
    }
    const int w1 = c.kind1 ? 120 : 300, w2 = c.kind2 ? 120 : 300;
    // the start frame already counts the charge down: 30 charge frames from the start
    EXPECT_EQ(starts, (std::vector<int>{20, 49 + w1}));
    EXPECT_EQ(kinds, (std::vector<uint32_t>{c.kind1, c.kind2}));
    EXPECT_EQ(releases, (std::vector<int>{49, 78 + w1}));
    EXPECT_EQ(frame_no, 79 + w1 + w2) << "state 3 begins";
    EXPECT_EQ(count(kMinesRelease), static_cast<size_t>(!c.kind1 + !c.kind2));
    EXPECT_EQ(count(kFragmentsLaunch), static_cast<size_t>(c.kind1 + c.kind2));
    // The sequencer's own emits (the mines' bursts emit too).
    const auto all_emits = sp->of(res_emit_effect);
    const auto emit_calls = h.calls_to(res_emit_effect);
    ASSERT_EQ(all_emits.size(), emit_calls.size());
    psxhost::Recorded<StageService::Call> emits{"the sequencer's emits"};
    for (size_t i = 0; i < all_emits.size(); ++i)
        if (by_sequencer(emit_calls[i])) emits.push_back(all_emits[i]);
    std::vector<uint32_t> defs;
    for (const auto& e : emits) defs.push_back(e.args[1]);
    std::vector<uint32_t> want = {sp2_effect_def(6 + c.kind1)};
    if (c.kind1) want.push_back(sp2_effect_def(5));
    want.push_back(sp2_effect_def(6 + c.kind2));
    if (c.kind2) want.push_back(sp2_effect_def(5));
    want.push_back(sp2_effect_def(3));                 // the mouth burst as state 3 begins
    EXPECT_EQ(defs, want);
    // the charge point: a third of the direction (handed as the fifth argument) ahead, 896 up
    const StageService::Point d = emits[0].points[1];
    EXPECT_EQ(emits[0].points[0], (StageService::Point{d.x / 3, -4096 - 896, 5120 + d.z / 3}));
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(h.read16(kObj + O::timer), 30 * 6 + 72);
    EXPECT_EQ(h.read16(kObj + O::anim), 6u);
    EXPECT_EQ(firsts(kLoopAStop), (std::vector<uint32_t>{190}));
    EXPECT_EQ(ctrl16(C::count_08), 62);

    // state 3: blowing 62 frames at 3, 2, 1, 0, then only the timer
    h.clear_records();
    EXPECT_EQ(run_until_not(3, 400), 252);
    psxhost::Recorded<uint32_t> strengths{"the side bursts' strengths"};
    for (const auto& s : h.calls_to(kSideBursts)) strengths.push_back(s.arg(1));
    ASSERT_EQ(strengths.size(), 62u);
    EXPECT_EQ(strengths.front(), 3u);
    EXPECT_EQ(strengths[13], 3u);
    EXPECT_EQ(strengths[14], 2u);
    EXPECT_EQ(strengths.back(), 0u);
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(h.read16(kObj + O::anim), 7u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{39, 40}));
    // state 4 waits for the take-off animation, then the climb
    EXPECT_EQ(run_until_not(4, 20), 8);
    EXPECT_EQ(state(), 8u);
}
INSTANTIATE_TEST_SUITE_P(Cases, BossVolleys,
                         testing::Values(VolleyCase{"mines_then_mines", 0, 0}, VolleyCase{"fragments_twice", 1, 1},
                                         VolleyCase{"mines_then_fragments", 0, 1}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- climb and circling ----
TEST_F(BossStates, ClimbThenCircleInTheDrawnDirection) {
    for (bool other_way : {false, true}) {
        SCOPED_TRACE(other_way);
        set_pos(0, -4096, 5120);
        h.call(kEnterClimb, {kObj});
        h.clear_records();
        int n = 0;
        while (state() == 8 && n < 2000) {
            set_seed(seed_giving(1, other_way ? 0x01 : 0x00));
            frame();
            ++n;
        }
        ASSERT_EQ(state(), 9u);
        const int32_t step = other_way ? -22 : 22;
        EXPECT_EQ(s32(kObj + O::orbit_step), step);
        EXPECT_EQ(h.read8(kObj + O::turning), 1u);
        EXPECT_EQ(s32(kObj + O::turn_rate), 56);
        EXPECT_EQ(goal().x, static_cast<int16_t>(pos_x() - step));
        EXPECT_EQ(firsts(kLoopAStart), (std::vector<uint32_t>{190}));
        EXPECT_EQ(firsts(kLoopAStop), (std::vector<uint32_t>{190}));
        const auto s = sounds();
        EXPECT_EQ(s.back(), 186u);
        const uint16_t t = h.read16(kObj + O::timer);
        EXPECT_GE(t, 300u);
        EXPECT_LE(t, 427u);
    }
}

TEST_F(BossStates, CirclingPlacesOnThePathAndFaces) {
    set_state(9);
    h.write8(kObj + O::turning, 0);
    h.write32(kObj + O::orbit_angle, 1024);
    h.write32(kObj + O::orbit_step, static_cast<uint32_t>(-22));
    h.write32(kObj + O::orbit_radius, 1400);
    h.write16(kObj + O::timer, 200);
    frame();
    EXPECT_EQ(pos_x(), 0);
    EXPECT_EQ(pos_y(), -5248);
    EXPECT_EQ(pos_z(), 1024 + 1400);
    EXPECT_EQ(s32(kObj + O::orbit_angle), 1002);
    EXPECT_EQ(h.read16(kObj + O::trail), 7u) << "8, less this frame's";
    EXPECT_EQ(dir().z, 0);
    EXPECT_EQ(dir().x, 4096) << "(sin, -cos) the other way round";
}

struct ChoiceCase {
    const char* name;
    uint8_t hits;
    uint8_t draw;             // (seed >> 8) & 7 of the draw with 3 or 4 hits
    bool swoop;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
class BossChoice : public BossStates, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(BossChoice, ShootsOrSwoopsAtTheNearestWaypoint) {
    const ChoiceCase& c = GetParam();
    const Xyz wp[5] = {{-3000, -4500, 0}, {3000, -4500, 0}, {0, -4500, 3000}, {1400, -4600, 1100}, {-9000, 0, 0}};
    for (uint32_t i = 0; i < 5; ++i) put(gv_sp2_waypoints + 8 * i, wp[i]);
    set_state(9);
    h.write8(kObj + O::turning, 0);
    h.write8(kObj + O::phase, c.hits);
    h.write32(kObj + O::orbit_angle, 0);               // placed at (1400, -5248, 1024)
    h.write32(kObj + O::orbit_step, 22);
    h.write32(kObj + O::orbit_radius, 1400);
    h.write32(kObj + O::frames, 72);                   // past 70, and no chunk due in this frame
    h.write16(kObj + O::timer, 253);                   // 252 after the step: a multiple of 63
    set_seed(seed_giving(1, c.draw));
    frame();
    if (!c.swoop) {
        EXPECT_EQ(state(), 9u);
        EXPECT_EQ(h.read8(kObj + O::flag_7b), 3u);
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{168, 128}));
        return;
    }
    EXPECT_EQ(state(), 10u);
    EXPECT_EQ(h.read8(kObj + O::waypoint), 3u);
    EXPECT_EQ(target(), wp[3]);
    EXPECT_EQ(goal(), wp[3]);
    EXPECT_EQ(h.read16(kObj + O::timer), 10u);
    EXPECT_EQ(vel_y(), 50);
    EXPECT_EQ(s32(kObj + O::turn_rate), 34);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{186, 172}));
    EXPECT_EQ(h.calls_to(res_sqrt).size(), 5u);
}
INSTANTIATE_TEST_SUITE_P(Cases, BossChoice,
                         testing::Values(ChoiceCase{"six_hits_shoot", 6, 0, false},
                                         ChoiceCase{"five_hits_shoot", 5, 0, false},
                                         ChoiceCase{"four_hits_draw_4_swoops", 4, 4, true},
                                         ChoiceCase{"four_hits_draw_5_shoots", 4, 5, false},
                                         ChoiceCase{"three_hits_draw_0_swoops", 3, 0, true},
                                         ChoiceCase{"two_hits_swoop", 2, 7, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(BossStates, NoWaypointNearTakesTheMiddleOne) {
    for (uint32_t i = 0; i < 5; ++i) put(gv_sp2_waypoints + 8 * i, {30000, 0, 30000});
    put(gv_sp2_waypoints + 8 * 2, {-30000, -100, -30000});
    set_state(9);
    h.write8(kObj + O::phase, 1);
    h.write32(kObj + O::orbit_step, 22);
    h.write32(kObj + O::orbit_radius, 1400);
    h.write32(kObj + O::frames, 71);
    h.write16(kObj + O::timer, 253);
    frame();
    EXPECT_EQ(h.read8(kObj + O::waypoint), 2u);
    EXPECT_EQ(target(), (Xyz{-30000, -100, -30000}));
}

// ---- swoop, hover, leap, ground run and the return above the perch ----
TEST_F(BossStates, SwoopHoverLeapRunAndReturn) {
    h.log_writes(false);
    put_player(0, -4096, 0);
    set_state(10);
    set_pos(1400, -5248, 1024);
    set_dir({0, 0, -4096});
    put(kObj + O::prev_facing, {0, 0, -4096});
    set_target({1400, -4600, 1100});
    set_goal({1400, -4600, 1100});
    h.write8(kObj + O::turning, 1);
    h.write32(kObj + O::turn_rate, 34);
    h.write16(kObj + O::timer, 10);
    set_vel(0, 50, 0);
    h.write16(kObj + O::trail, 0);
    h.write8(kObj + O::phase, 6);
    std::vector<uint8_t> seen{10};
    int n = 0;
    while (state() != 16 && n < 3000) {
        frame();
        ++n;
        if (state() != seen.back()) seen.push_back(state());
    }
    EXPECT_EQ(seen, (std::vector<uint8_t>{10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(firsts(kLoopAStart), (std::vector<uint32_t>{188}));
    EXPECT_EQ(firsts(kLoopAStop), (std::vector<uint32_t>{188}));
    EXPECT_EQ(count(kMouthBurst), 1u);
    EXPECT_EQ(count(kBombStart), 1u);
    EXPECT_EQ(count(kEnterReturn), 1u);
    const auto xyz = sp->of(res_spawn_effect_xyz);
    ASSERT_EQ(xyz.size(), 1u) << "the burst upward";
    const auto s = sounds();
    // the burst (128, 121), state 11 (129, 128), the leap (140), the landing (128, 186), the
    // return's entry (140, 77) and the arrival (129, 128)
    EXPECT_EQ(s, (std::vector<uint32_t>{128, 121, 129, 128, 39, 40, 140, 128, 186, 140, 77, 129, 128}));
    EXPECT_EQ(pos_x(), 0);
    EXPECT_EQ(pos_z(), 5120);
    EXPECT_EQ(target(), (Xyz{0, -4672, 1024}));
    EXPECT_EQ(h.read16(kObj + O::trail), 5u) << "six, and the tail's first in the arrival frame";
    EXPECT_EQ(vel_y(), -30);
}

// ---- the landing on the perch ----
TEST_F(BossStates, LandsOnThePerchAndSwapsTheSounds) {
    set_state(16);
    h.write8(kObj + O::turning, 0);
    h.write16(kObj + O::trail, 0);
    set_pos(0, -4100, 5120);
    set_vel(0, 20, 0);
    frame();
    EXPECT_EQ(state(), 0u);
    EXPECT_EQ(pos_y(), -4096);
    EXPECT_EQ(h.read16(kObj + O::timer), 80u);
    EXPECT_EQ(h.read16(kObj + O::anim), 4u);
    EXPECT_EQ(firsts(kLoopAStart), (std::vector<uint32_t>{188, 190}));
    EXPECT_EQ(firsts(kLoopBStop), (std::vector<uint32_t>{187}));
    EXPECT_EQ(firsts(kLoopAStop), (std::vector<uint32_t>{188}));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{129, 121}));
    const auto pushes = h.calls_to(kSideBursts);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(pushes[0].arg(1)), -1) << "passed the floor";
    EXPECT_EQ(pushes[0].arg(2), 0u);
    const auto emits = sp->of(res_emit_effect);
    ASSERT_EQ(emits.size(), 1u);
    EXPECT_EQ(emits[0].args[1], sp2_effect_def(0));
    EXPECT_EQ(emits[0].args[2], 2u);
    EXPECT_EQ(emits[0].points[0], (StageService::Point{0, -4128, 5120}));
}

// ---- recoil and crash approach ----
TEST_F(BossStates, RecoilEndsInTheClimbOrTheCrash) {
    for (uint8_t hits : {1, 0}) {
        SCOPED_TRACE(hits);
        h.clear_records();
        set_state(20);
        h.write8(kObj + O::phase, hits);
        h.write16(kObj + O::timer, 24);
        set_pos(0, -5000, 2000);
        set_vel(-256, 0, 0);
        h.write32(kObj + O::tilt, 0);
        h.write32(kObj + O::work_a0, 0);
        std::vector<int32_t> xs;
        for (int i = 0; i < 24; ++i) {
            const int32_t x0 = pos_x();
            frame();
            xs.push_back(pos_x() - x0);
        }
        EXPECT_EQ(std::vector<int32_t>(xs.begin(), xs.begin() + 5), (std::vector<int32_t>{-256, -192, -144, -108, -81}));
        EXPECT_EQ(pos_y(), -5000 - 8 * 24);
        EXPECT_EQ(firsts(kLoopBStop), (std::vector<uint32_t>{187}));
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{140, 186}));
        if (hits) {
            EXPECT_EQ(state(), 8u);
            EXPECT_EQ(count(res_set_mode_code), 0u);
            continue;
        }
        EXPECT_EQ(state(), 21u);
        EXPECT_EQ(target(), (Xyz{0, -5760, 1024}));
        EXPECT_EQ(goal(), (Xyz{0, -5760, 1024}));
        EXPECT_EQ(count(kBombReset), 1u);
        EXPECT_EQ(firsts(res_set_mode_code), (std::vector<uint32_t>{14}));
        EXPECT_EQ(h.read16(kObj + O::anim), 5u) << "the climb's entry stays";
    }
}

TEST_F(BossStates, CrashApproachDrawsFiveTimesAndFallsWithin64) {
    set_state(21);
    set_target({0, -5760, 1024});
    set_pos(0, -5760 + 100, 1024);
    const uint16_t s0 = 0x2222;
    set_seed(s0);
    frame();
    EXPECT_EQ(count(res_leave_alt_view), 1u);
    uint16_t s = s0;
    for (int i = 0; i < 5; ++i) s = advance(s);
    EXPECT_NE(state(), 22u);
    EXPECT_EQ(pos_y(), -5760 + 100 - 24);
    psxhost::frames_until([this] { frame(); }, [this] { return state() != 21; }, 64, "the end of the crash approach");
    EXPECT_EQ(state(), 22u);
    EXPECT_EQ(goal().y, -4096);
    EXPECT_EQ(vel_y(), -10);
    EXPECT_EQ(h.read16(kObj + O::timer), 2u);
    EXPECT_EQ(s32(kObj + O::work), 56);
}

// ---- the fall ----
TEST_F(BossStates, FallBouncesOnceThenTheFinale) {
    set_state(22);
    set_pos(0, -4300, 1024);
    set_vel(0, 0, 0);
    h.write16(kObj + O::timer, 2);
    h.write32(kObj + O::work, 56);
    h.write32(kObj + O::tilt, 4090);
    h.write32(kObj + O::work_a0, 0);
    psxhost::Recorded<int32_t> ys{"the heights of the fall"};
    int n = 0;
    while (state() == 22 && n < 200) {
        frame();
        ys.push_back(pos_y());
        ++n;
    }
    EXPECT_EQ(ys[0], -4300);
    EXPECT_EQ(ys[1], -4300 + 40);
    // first landing: y held at -4096, speed a third back up, spin reversed
    const auto emits = sp->of(res_emit_effect);
    ASSERT_EQ(emits.size(), 1u);
    EXPECT_EQ(emits[0].points[0], (StageService::Point{0, -4112, 1024}));
    EXPECT_EQ(state(), 23u);
    EXPECT_EQ(h.read16(kObj + O::timer), 180u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{77, 120}));
    EXPECT_EQ(firsts(res_shake_camera), (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(s32(kObj + O::work), 56) << "reversed twice";
    EXPECT_EQ(pos_y(), -4096);
}

TEST_F(BossStates, FallBounceSpeedIsATruncatedThird) {
    for (auto [stored, bounce] : {std::pair<int16_t, int16_t>{100, -33}, {2, 0}, {390, -130}}) {
        SCOPED_TRACE(stored);
        set_state(22);
        h.write16(kObj + O::timer, 5);
        set_pos(0, -4096 - (stored - 40) + 1, 0);      // lands this frame
        set_vel(0, static_cast<int16_t>(stored - 40), 0);
        frame();
        EXPECT_EQ(pos_y(), -4096);
        EXPECT_EQ(vel_y(), bounce);
    }
}

// ---- the final burst, frame by frame ----
TEST_F(BossStates, FinalBurstRunsItsTimeline) {
    h.log_writes(false);
    set_state(23);
    set_pos(300, -4096, 1024);
    h.write16(kObj + O::timer, 180);
    h.write16(gv_mode_done, 0);
    h.write8(kObj + O::phase, 0);
    psxhost::Recorded<uint32_t> flashes{"the flash colours"};
    int done_at = 0;
    for (int n = 1; n <= 181; ++n) {
        const size_t f0 = count(kFlash);
        frame();
        if (count(kFlash) != f0) flashes.push_back(h.calls_to(kFlash).back().arg(0));
        if (!done_at && h.read16(gv_mode_done) == 1) done_at = n;
        if (n == 180) {
            EXPECT_EQ(h.read8(kObj + O::flag_ad), 1u);
        }
    }
    EXPECT_EQ(done_at, 150);
    ASSERT_EQ(flashes.size(), 4u + 160u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(flashes[i], 0x00E6F0FFu);
    EXPECT_EQ(flashes[4], 160u + (80u << 8) + (40u << 16));
    EXPECT_EQ(flashes.back(), 1u);
    EXPECT_EQ(h.read8(kObj + O::hidden), 1u);
    EXPECT_EQ(count(res_leave_alt_view), 180u) << "the finished call runs nothing";
    EXPECT_EQ(count(res_unlink_body), 1u);
    EXPECT_EQ(h.calls_to(res_unlink_body)[0].arg(0), kObj + O::body);
    EXPECT_EQ(firsts(kLoopAStart), (std::vector<uint32_t>{188}));
    EXPECT_EQ(firsts(kLoopAStop), (std::vector<uint32_t>{188}));
    EXPECT_EQ(count(kVibMedium), 60u);
    EXPECT_EQ(count(kVibWeak), 40u);
    EXPECT_EQ(count(res_start_point_effect), 1u);
    std::vector<uint32_t> kinds;
    for (const auto& e : fx->spawned) kinds.push_back(e.kind);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 6u), 21);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 5u), 21);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 7u), 99 + 59);
    const auto s = sounds();
    EXPECT_EQ(std::count(s.begin(), s.end(), 189u), 4);
    EXPECT_EQ(std::count(s.begin(), s.end(), 121u), 4 + 1 + 9);
    EXPECT_EQ(std::count(s.begin(), s.end(), 128u), 5);
    const auto emits = sp->of(res_emit_effect);
    ASSERT_EQ(emits.size(), 4u);
    EXPECT_EQ(emits[0].args[1], sp2_effect_def(1));
    EXPECT_EQ(emits[0].args[2], 3u);
    EXPECT_EQ(emits[0].points[0], (StageService::Point{300, -3840, 1024}));
    const int32_t ys[3] = {-4160, -4766, -5096};
    const uint32_t a3s[3] = {6, 13, 22};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(emits[1 + i].args[1], sp2_effect_def(2));
        EXPECT_EQ(emits[1 + i].args[3], a3s[i]);
        EXPECT_EQ(emits[1 + i].points[0], (StageService::Point{300, ys[i], 1024}));
    }
}

}  // namespace
}  // namespace sp2test
