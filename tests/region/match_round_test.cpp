// The round loop and its endings: the phases of a match over real frames of the loop (the
// frame routines stood in), the clock, the pause menu's quit, the knock-out and the decision
// with their scripts, winner code, displays and closing.
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "guest/region/down_state.h"
#include "guest/region/frames.h"
#include "guest/region/match.h"
#include "guest/region/menus.h"
#include "guest/region/modes.h"
#include "guest/region/pads.h"
#include "guest/region/services.h"
#include "match_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using psxhost::Host;
namespace P = region_player_rec;

// Each frame routine's stand-in stands for one frame and runs the case's frame step (the pads
// decoded at the frame end, the player update's loser bits and round score): the cases choose
// what a frame brings. The camera setters and the menu drawers are the real routines.
std::function<void(Host&, uint32_t)> frame_step;
void pending_callees(Host& h) {
    for (uint32_t pc : {rg_frame_play, rg_frame_rest, rg_frame_decision, rg_frame_winner})
        h.stand_in(pc, [pc](Host& host) {
            match_image::end_frame(host);
            if (frame_step) frame_step(host, pc);
            host.ret(0);
        }, "frame routine");
}

struct Frame {
    uint32_t routine;
    uint16_t phase;
    int32_t play;
};

class MatchRound : public MatchHost {
protected:
    psxhost::Recorded<Frame> seen{"the frame routine calls"};   // every frame routine call
    std::map<uint32_t, uint32_t> press;            // frame -> gv_pad_pressed
    std::function<int16_t(uint32_t round)> score;  // the round score the player update leaves

    void SetUp() override {
        MatchHost::SetUp();
        pending_callees(h);
        match_image::write_scripts(h);
        frame_step = [this](Host& host, uint32_t pc) {
            const uint32_t k = static_cast<uint32_t>(seen.size());
            seen.push_back({pc, static_cast<uint16_t>(host.read16(gv_scene_flags) & 0x0F00),
                            static_cast<int16_t>(host.read16(gv_play_active))});
            host.write32(gv_pad_pressed, press.count(k) ? press[k] : 0);
            if (score) host.write16(gv_round_score, static_cast<uint16_t>(score(host.read16(gv_round_index))));
        };
        h.write16(gv_scene_flags, 0x0200);
        for (uint32_t i = 0; i < 3; ++i) h.write16(gv_round_results + 2 * i, 0x7777);
        h.write16(gv_match_winner, 0x55);
        h.write32(gv_frame_routine, 0x12345678);
        h.write16(gv_ko_count, 3);
    }
    void TearDown() override { frame_step = nullptr; }

    // The whole loop from its entry.
    uint32_t play() { return run(rg_round_loop, {0x1000}); }
    // The loop resumed at one of its blocks inside its frame, as if it had run up to there:
    // its 40-byte frame built below the stack top, the return to the host's sentinel saved.
    uint32_t resume_at(uint32_t pc, uint32_t s1 = 0) {
        const uint32_t sp = psxhost::kDefaultStackTop - 40;
        h.write32(sp + 36, psxhost::kReturnSentinel);
        h.set_stack_top(sp);
        h.set_reg(psxhost::reg::s1, s1);
        h.set_reg(psxhost::reg::s2, gv_region_players);
        h.set_reg(psxhost::reg::s3, gv_digit_text_a);
        const uint32_t v = run(pc);
        h.set_stack_top(psxhost::kDefaultStackTop);
        return v;
    }
    size_t count(uint32_t routine, uint16_t phase) const {
        return static_cast<size_t>(std::count_if(seen.begin(), seen.end(), [&](const Frame& f) {
            return f.routine == routine && f.phase == phase;
        }));
    }
    std::vector<uint32_t> sounds() const { return args0(rg_sound_play); }
    std::vector<uint32_t> scripts_of(uint32_t record) const {
        std::vector<uint32_t> v;
        for (const psxhost::CallRecord& c : h.calls_to(rg_script_start))
            if (c.arg(0) == record) v.push_back(c.arg(1));
        return v;
    }
    static uint32_t player(uint32_t i) { return gv_region_players + region_player_size * i; }
};

constexpr uint32_t kBellsBlock = 0x80115BD8;    // the round's end: gv_round_index += 1
constexpr uint32_t kEnding = 0x80115BFC;        // the endings' common start
constexpr uint32_t kRoundHead = 0x801158B4;

TEST_F(MatchRound, ExportsThePlainRoutine) {
    expect_exports(*h.modules().front(), {rg_round_loop, {}});
    expect_refusals(h, {rg_round_loop, {}});
}

// Three rounds on points: every phase at its length, and each call back at the return
// address the loop's callers rely on.
TEST_F(MatchRound, AMatchOnPointsRunsEveryPhaseToItsLength) {
    score = [](uint32_t round) { return static_cast<int16_t>(round == 1 ? -40 : 25); };
    EXPECT_EQ(play(), 0u);
    EXPECT_EQ(count(rg_frame_decision, phase_intro), 480u);
    EXPECT_EQ(count(rg_frame_rest, phase_rest), 1200u);
    EXPECT_EQ(count(rg_frame_play, phase_call), 6u * 120u) << "calls and bells";
    EXPECT_EQ(count(rg_frame_play, phase_fight), 3u * 3660u);
    EXPECT_EQ(count(rg_frame_decision, phase_decision), 600u);
    EXPECT_EQ(seen.size(), 480u + 1200u + 720u + 10980u + 600u);
    // round results kept at each bell; the decision 2 : 1 for record 0
    EXPECT_EQ(s16w(gv_round_results), 25);
    EXPECT_EQ(s16w(gv_round_results + 2), -40);
    EXPECT_EQ(s16w(gv_round_results + 4), 25);
    EXPECT_EQ(s16w(gv_match_winner), 0);
    EXPECT_EQ(h.read16(gv_scene_flags) & 0xDF00u, 0x8C00u);
    EXPECT_EQ(s16w(gv_round_index), 4);
    EXPECT_EQ(s16w(gv_clock_seconds), 0);
    EXPECT_EQ(h.read32(gv_frame_routine), rg_frame_decision);
    EXPECT_EQ(h.read16(gv_ko_count), 3u);
    EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
    // sounds: the bell after each call, four in each bell phase
    const auto played = sounds();
    EXPECT_EQ(std::count(played.begin(), played.end(), 13u), 15);
    // banners: r + 1 for 90 frames at each call, banner 0 for 45 at counted frame 112
    std::vector<std::pair<uint32_t, uint32_t>> banners;
    for (const psxhost::CallRecord& c : h.calls_to(rg_banner_start)) banners.push_back({c.arg(0), c.arg(1)});
    EXPECT_EQ(banners, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 90}, {0, 45}, {2, 90}, {0, 45}, {3, 90}, {0, 45}}));
    // the rest shows image 11 for its first 240 counted frames, in each of the two rests
    size_t rest_images = 0;
    for (const psxhost::CallRecord& c : h.calls_to(rg_sprite_draw))
        if (c.arg(3) == 11) ++rest_images;
    EXPECT_EQ(rest_images, 480u);
    // the return addresses of the loop's calls
    std::map<uint32_t, std::set<uint32_t>> returns;
    for (const psxhost::CallRecord& c : h.calls())
        if (c.ra >= rg_round_loop && c.ra < 0x80116338) returns[c.pc].insert(c.ra);
    // the pause step's body and the script start's inner entry, which their entries run on
    // into, are recorded beside them with the same return addresses
    returns.erase(rg_pause_body);
    returns.erase(rg_script_start_select);
    const std::map<uint32_t, std::set<uint32_t>> expected = {
        {rg_music_fade, {0x80115758, 0x80115DC8}},
        {rg_players_first_anim, {0x80115780, 0x801158F4}},
        {rg_rand_next, {0x80115788}},
        {rg_script_start, {0x801157D8, 0x801157FC, 0x80115D70}},
        {rg_camera_aux_reset, {0x80115808, 0x80115900, 0x80115E1C}},
        {rg_group_draw, {0x80115820, 0x80115838, 0x80115850, 0x80115EA8}},
        {rg_frame_decision, {0x80115858, 0x80115EC0}},
        {rg_players_place, {0x8011588C}},
        {rg_gpu_sync, {0x801158A0}},
        {rg_frame_sync, {0x801158A8}},
        {rg_music_play, {0x801158B0}},
        {rg_sprite_draw, {0x80115928, 0x80115E44}},
        {rg_frame_rest, {0x80115930}},
        {rg_pause_step, {0x80115938, 0x801159BC, 0x80115A58, 0x80115B7C}},
        {rg_banner_start, {0x801159A0, 0x801159F0}},
        {rg_round_reset, {0x801159A8}},
        {rg_frame_play, {0x801159B4, 0x80115A40, 0x80115B74}},
        {rg_sound_play, {0x80115A18, 0x80115BC8}},
        {rg_text_print, {0x80115AC0, 0x80115E70}},
        {rg_players_empty_b, {0x80115B6C}},
        {rg_players_refill, {0x80115C20}},
        {rg_group_width, {0x80115E00}},
    };
    EXPECT_EQ(returns, expected);
}

TEST_F(MatchRound, TheIntroductionEndsOnAConfirmOrAfter480Frames) {
    struct Case {
        uint32_t pressed, at;
        size_t frames;
    };
    const Case cases[] = {{btn_start, 0, 1}, {0x0040, 0, 1}, {0x0020, 478, 479}, {btn_start, 479, 480},
                          {btn_up | 0x0010, 0, 480}};   // other buttons do not cut it short
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pressed << " at " << c.at);
        seen.clear();
        press = {{c.at, c.pressed}};
        // the match ends in the call's first frames: Start, then the quit item
        h.clear_records();
        h.write16(gv_scene_flags, 0);
        uint32_t first_fight = 0;
        frame_step = [&, this](Host& host, uint32_t pc) {
            const uint32_t k = static_cast<uint32_t>(seen.size());
            seen.push_back({pc, static_cast<uint16_t>(host.read16(gv_scene_flags) & 0x0F00), 0});
            uint32_t p = press.count(k) ? press[k] : 0;
            if (pc == rg_frame_play && (host.read16(gv_scene_flags) & 0x0F00) == phase_call) {
                if (first_fight == 0) first_fight = k;
                if (k == first_fight) p = btn_start | btn_down;
                if (k == first_fight + 1) p = btn_start;
            }
            host.write32(gv_pad_pressed, p);
        };
        EXPECT_EQ(play(), 1u);
        EXPECT_EQ(count(rg_frame_decision, phase_intro), c.frames);
        EXPECT_EQ(h.read16(gv_frame_count), 0u) << "cleared when play starts";
        EXPECT_EQ(h.read32(gv_pad_held), 0xFFFFFFFFu);
    }
}

TEST_F(MatchRound, TheSidesFollowTheRandomValue) {
    // the random state 0x1234 advanced once: r, d = r - 256, record d & 1 gets script A
    h.write16(gv_region_seed, rand_reseed_value);
    press = {{0, btn_start}};
    // the quit: Start and the quit item in the first call frames
    press[1] = btn_start | btn_down;
    press[2] = btn_start;
    EXPECT_EQ(play(), 1u);
    const uint32_t r = h.calls_to(rg_rand_next)[0].v0 & 511;
    const int32_t d = static_cast<int32_t>(r) - 256;
    EXPECT_EQ(h.read16(script_start_a + 8), (r + 1792) & 0xFFFF);
    EXPECT_EQ(h.read16(script_start_b + 8), static_cast<uint32_t>(2048 - d) & 0xFFFF);
    EXPECT_EQ(h.read16(script_start_a + 8) + h.read16(script_start_b + 8), 4096u) << "symmetric about 2048";
    const uint32_t s = static_cast<uint32_t>(d) & 1;
    EXPECT_EQ(scripts_of(player(s)), std::vector<uint32_t>{script_start_a});
    EXPECT_EQ(scripts_of(player(s ^ 1)), std::vector<uint32_t>{script_start_b});
}

// The quit item of the pause menu ends the loop at once in every timed phase: v0 = 1, the
// winner and the frame routine untouched.
TEST_F(MatchRound, TheQuitItemEndsTheMatchInEachTimedPhase) {
    struct Case {
        uint32_t routine;
        uint16_t phase;
        uint32_t nth;    // the nth frame of that phase
    };
    const Case cases[] = {{rg_frame_rest, phase_rest, 10}, {rg_frame_play, phase_call, 3},
                          {rg_frame_play, phase_fight, 100}, {rg_frame_play, phase_call, 130}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.phase << " " << c.nth);
        seen.clear();
        h.clear_records();
        h.write16(gv_round_index, 1);
        h.write16(gv_scene_flags, 0x0200);
        uint32_t n = 0;
        bool armed = true;
        // in the fight the quit comes in its 100th frame; the 130th frame of the call phase
        // lies in the bell phase after a fight the clock ends quickly
        frame_step = [&, this](Host& host, uint32_t pc) {
            const uint16_t ph = static_cast<uint16_t>(host.read16(gv_scene_flags) & 0x0F00);
            seen.push_back({pc, ph, static_cast<int16_t>(host.read16(gv_play_active))});
            if (ph == phase_fight && c.phase != phase_fight) host.write16(gv_clock_seconds, 59);
            uint32_t p = 0;
            if (pc == c.routine && ph == c.phase && armed) {
                if (++n == c.nth) p = btn_start | btn_down;
                if (n == c.nth + 1) { p = 0x0040; armed = false; }
            }
            host.write32(gv_pad_pressed, p);
        };
        EXPECT_EQ(resume_at(kRoundHead), 1u);
        EXPECT_EQ(h.read16(gv_scene_flags) & 0xC800u, 0xC800u);
        EXPECT_EQ(s16w(gv_play_active), 0);
        EXPECT_EQ(s16w(gv_match_winner), 0x55);
        EXPECT_EQ(h.read32(gv_frame_routine), 0x12345678u);
        EXPECT_EQ(seen.back().phase, c.phase);
        EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
    }
}

TEST_F(MatchRound, TheClockStandsWhilePausedAndItsTextShowsTheCountBeforeTheStep) {
    // round 0 from its head (no rest): paused from the fight's 70th frame to its 120th, record 1
    // knocked out in its 250th frame, the 200th counted one
    h.write16(gv_round_index, 0);
    psxhost::Recorded<uint32_t> shown{"the clock texts shown"};
    h.stand_in(rg_text_print, [&](Host& host) {
        const uint32_t t = host.arg(0);
        if (t != gv_digit_text_a) return;
        shown.push_back(100 * (host.read16(t + digit_text_a::round) - '0') +
                        10 * (host.read16(t + digit_text_a::tens) - '0') + (host.read16(t + digit_text_a::units) - '0'));
    }, "text");
    uint32_t n = 0;
    frame_step = [&, this](Host& host, uint32_t pc) {
        const uint16_t ph = static_cast<uint16_t>(host.read16(gv_scene_flags) & 0x0F00);
        seen.push_back({pc, ph, static_cast<int16_t>(host.read16(gv_play_active))});
        uint32_t p = 0;
        if (pc == rg_frame_play && ph == phase_fight) {
            ++n;
            if (n == 70) p = btn_start;
            if (n == 120) p = btn_start;
            if (n == 250) host.write16(gv_scene_flags, host.read16(gv_scene_flags) | scene_lost1);
        }
        host.write32(gv_pad_pressed, p);
    };
    EXPECT_EQ(resume_at(kRoundHead), 0u);
    // the fight's texts: 250 fight frames, then the knock-out's 240 with the clock as it stood
    ASSERT_GE(shown.size(), 250u);
    for (size_t k = 0; k < 61; ++k) ASSERT_EQ(shown[k], 100u) << k;   // round '1', 00
    EXPECT_EQ(shown[61], 101u);
    EXPECT_EQ(shown[121], 101u) << "frames 70..119 paused: the clock holds";
    EXPECT_EQ(shown[172], 102u);
    EXPECT_EQ(s16w(gv_clock_seconds), 3) << "200 counted frames: 3 steps";
    EXPECT_EQ(s16w(gv_round_index), 0);
    EXPECT_EQ(shown.back(), 103u) << "the knock-out keeps showing the round and second";
    EXPECT_EQ(shown.size(), 250u + 240u);
    EXPECT_EQ(h.read16(gv_ko_count), 4u);
    EXPECT_EQ(s16w(gv_match_winner), 0);
    EXPECT_EQ(h.read32(gv_frame_routine), rg_frame_winner);
}

// Paused passes repeat the count of the rest, the call and the bell: a pause of p passes from
// pass `from` of a phase lengthens it by p and moves whatever comes at a counted frame c of it
// (image 11's frames, banner 0, the bells) from pass c to pass c + p when c >= from. The third
// round from its head: the rest, the call, a fight the clock ends at once, the bell phase, the
// decision (record 0 ahead on the earlier rounds' results: no closing) left at its frame 180.
TEST_F(MatchRound, PausedPassesRepeatTheCountOfTheRestCallAndBell) {
    enum Run { rest, call, fight, bell, decision };   // the loop's runs of frames, in order
    struct Case {
        const char* what;
        Run in;
        uint32_t from, passes;   // paused from that pass of the run, for that many passes
    };
    const Case cases[] = {
        {"no pause", rest, 0, 0},
        {"the rest, in image 11's frames", rest, 100, 7},
        {"the rest, at image 11's last frame", rest, 239, 3},
        {"the rest, after image 11", rest, 240, 3},
        {"the call, before banner 0", call, 50, 9},
        {"the call, at banner 0's frame", call, 112, 4},
        {"the call, after banner 0", call, 113, 4},
        {"the call, at its last frame", call, 119, 2},
        {"the bell phase, from its first frame", bell, 0, 5},
        {"the bell phase, at the second bell", bell, 15, 6},
        {"the bell phase, after the bells", bell, 41, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        h.clear_records();
        h.write16(gv_round_index, 2);
        h.write16(gv_scene_flags, 0x0200);
        psxhost::Recorded<size_t> starts{"the first pass of each run"};
        frame_step = [&, this](Host& host, uint32_t pc) {
            const uint16_t ph = static_cast<uint16_t>(host.read16(gv_scene_flags) & 0x0F00);
            if (seen.empty() || seen.back().routine != pc || seen.back().phase != ph) starts.push_back(seen.size());
            seen.push_back({pc, ph, static_cast<int16_t>(host.read16(gv_play_active))});
            if (ph == phase_fight) host.write16(gv_clock_seconds, 59);
            const size_t run = starts.size() - 1, k = seen.size() - 1 - starts.back();
            const bool pausing = c.passes != 0 && run == static_cast<size_t>(c.in) && (k == c.from || k == c.from + c.passes);
            host.write32(gv_pad_pressed, pausing || (run == decision && k == 180) ? btn_start : 0);
        };
        EXPECT_EQ(resume_at(kRoundHead), 0u);
        ASSERT_EQ(starts.size(), 5u);
        // the pass of counted frame f of run r, and the run and pass a call came after
        auto pass = [&](Run r, uint32_t f) { return f + (r == c.in && f >= c.from ? c.passes : 0); };
        auto length = [&](Run r) { return (r + 1u < starts.size() ? starts[r + 1] : seen.size()) - starts[r]; };
        auto where = [&](const psxhost::CallRecord& call) {
            size_t frames = 0;
            for (const psxhost::CallRecord& f : h.calls())
                if (f.seq < call.seq && (f.pc == rg_frame_rest || f.pc == rg_frame_play || f.pc == rg_frame_decision)) ++frames;
            size_t r = 0;
            while (r + 1 < starts.size() && starts[r + 1] < frames) ++r;
            return std::pair<size_t, size_t>{r, frames - 1 - starts[r]};
        };
        EXPECT_EQ(length(rest), pass(rest, 599) + 1);
        EXPECT_EQ(length(call), pass(call, 119) + 1);
        EXPECT_EQ(length(fight), 61u);
        EXPECT_EQ(length(bell), pass(bell, 119) + 1);
        EXPECT_EQ(length(decision), 181u);
        // image 11 in the rest's passes up to its counted frame 239
        size_t images = 0;
        for (const psxhost::CallRecord& s : h.calls_to(rg_sprite_draw)) images += s.arg(3) == 11;
        EXPECT_EQ(images, pass(rest, 239) + 1);
        // banner 0 after the call's counted frame 112
        std::vector<std::pair<size_t, size_t>> banner0;
        for (const psxhost::CallRecord& b : h.calls_to(rg_banner_start))
            if (b.arg(0) == 0) banner0.push_back(where(b));
        EXPECT_EQ(banner0, (std::vector<std::pair<size_t, size_t>>{{call, pass(call, 112)}}));
        // the bell after the call's last counted frame, four after the bell phase's 2, 15, 27, 40
        std::vector<std::pair<size_t, size_t>> bells;
        for (const psxhost::CallRecord& s : h.calls_to(rg_sound_play))
            if (s.arg(0) == static_cast<uint32_t>(sound_bell)) bells.push_back(where(s));
        EXPECT_EQ(bells, (std::vector<std::pair<size_t, size_t>>{{call, pass(call, 119)}, {bell, pass(bell, 2)},
                                                                 {bell, pass(bell, 15)}, {bell, pass(bell, 27)},
                                                                 {bell, pass(bell, 40)}}));
    }
}

// The decision's winner from the three round results, the losers' scripts by the margin and
// the parity rule, the display and the closing.
TEST_F(MatchRound, TheDecisionOnPoints) {
    struct Case {
        int16_t results[3];
        uint16_t losers;
        int32_t winner;
        uint32_t script0, script1;
        bool closing;
    };
    const Case cases[] = {
        {{5, 0, -3}, 0xC000, 2, script_decision_even, script_decision_odd, true},
        {{5, 2, -3}, 0x8000, 0, script_decision_win, script_decision_close, false},
        {{-1, -4, -2}, 0x4000, 1, script_decision_odd, script_decision_win, true},
        {{1, 1, 1}, 0x8000, 0, script_decision_win, script_decision_even, false},   // 3 : 0: parity, not one round
        {{0, 0, 7}, 0x8000, 0, script_decision_win, script_decision_close, false},
        {{-9, 0, 0}, 0x4000, 1, script_decision_close, script_decision_win, true},
        {{0, 0, 0}, 0xC000, 2, script_decision_even, script_decision_odd, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.results[0] << " " << c.results[1] << " " << c.results[2]);
        seen.clear();
        h.clear_records();
        for (uint32_t i = 0; i < 3; ++i) set_s16(gv_round_results + 2 * i, c.results[i]);
        h.write16(gv_round_index, 3);
        h.write16(gv_scene_flags, 0x0211);
        EXPECT_EQ(resume_at(kEnding), 0u);
        EXPECT_EQ(h.read16(gv_scene_flags), static_cast<uint32_t>(c.losers | 0x0C11));
        EXPECT_EQ(s16w(gv_match_winner), c.winner);
        EXPECT_EQ(scripts_of(player(0)), std::vector<uint32_t>{c.script0});
        EXPECT_EQ(scripts_of(player(1)), std::vector<uint32_t>{c.script1});
        EXPECT_EQ(s16w(gv_round_index), 4);
        EXPECT_EQ(s16w(gv_clock_seconds), 0);
        EXPECT_EQ(args0(rg_music_fade), std::vector<uint32_t>{240});
        EXPECT_EQ(h.read32(gv_frame_routine), rg_frame_decision);
        // the display runs its 600 frames (no press); the closing its 600 more
        EXPECT_EQ(count(rg_frame_decision, phase_decision), c.closing ? 1200u : 600u);
        const auto texts = args0(rg_text_print);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), c.winner <= 1 ? gv_winner_text : gv_no_winner_text), 480);
        size_t images27 = 0, images18 = 0;
        for (const psxhost::CallRecord& s : h.calls_to(rg_sprite_draw)) {
            images27 += s.arg(3) == 27;
            images18 += s.arg(3) == 18;
        }
        EXPECT_EQ(images27, 105u);
        EXPECT_EQ(images18, c.closing ? 480u : 0u);
    }
}

TEST_F(MatchRound, TheDecisionDisplayIsSkippedOnlyFromFrame180) {
    struct Case {
        uint32_t at;
        size_t frames;
    };
    const Case cases[] = {{0, 600}, {179, 600}, {180, 181}, {181, 182}};
    set_s16(gv_round_results, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        seen.clear();
        h.clear_records();
        h.write16(gv_round_index, 3);
        h.write16(gv_scene_flags, 0x1200);   // two players: no closing display
        press = {{c.at, btn_start}};
        EXPECT_EQ(resume_at(kEnding), 0u);
        EXPECT_EQ(seen.size(), c.frames);
    }
}

// The knock-out: the winner's script by its fatigue, or the champion's, and the displays.
TEST_F(MatchRound, TheKnockOutEnding) {
    struct Case {
        uint16_t losers, scene;
        int16_t fatigue, ladder;
        uint32_t script0, script1;
        int32_t winner;
        bool closing;
    };
    const Case cases[] = {
        {0x8000, 0x0200, 0, 5, script_ko_fresh, 0, 0, false},
        {0x8000, 0x0200, 32, 5, script_ko_tired, 0, 0, false},
        {0x8000, 0x0200, 33, 5, script_ko_spent, 0, 0, false},
        {0x8000, 0x0200, -1, 5, script_ko_tired, 0, 0, false},
        {0x8000, 0x0200, 33, 1, script_ko_champion, 0, 0, false},
        {0x8000, 0x0200, 0, 2, script_ko_fresh, 0, 0, false},
        {0x8000, 0x1200, 0, 1, script_ko_fresh, 0, 0, false},    // two players: no champion
        {0x4000, 0x0200, 0, 1, 0, script_ko_fresh, 1, true},     // record 1 won: never the champion's
        {0x4000, 0x0200, 40, 0, 0, script_ko_spent, 1, true},
        {0xC000, 0x0200, 0, 1, 0, 0, 2, true},                   // double knock-out: no winner script
        {0xC000, 0x1200, 0, 1, 0, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.losers << " " << c.scene << " fatigue " << c.fatigue << " ladder " << c.ladder);
        seen.clear();
        h.clear_records();
        h.write16(gv_round_index, 1);
        h.write16(gv_clock_seconds, 37);
        h.write16(gv_ko_count, 3);
        h.write16(gv_scene_flags, static_cast<uint16_t>(c.scene | c.losers));
        set_s16(gv_ladder_pos, c.ladder);
        for (uint32_t i = 0; i < 2; ++i) set_s16(player(i) + P::fatigue, c.fatigue);
        EXPECT_EQ(resume_at(kEnding), 0u);
        EXPECT_EQ(h.read16(gv_scene_flags) & 0xFF00u, static_cast<uint32_t>(c.losers | (c.scene & 0x1000) | phase_ko));
        EXPECT_EQ(s16w(gv_match_winner), c.winner);
        EXPECT_EQ(scripts_of(player(0)), c.script0 ? std::vector<uint32_t>{c.script0} : std::vector<uint32_t>{});
        EXPECT_EQ(scripts_of(player(1)), c.script1 ? std::vector<uint32_t>{c.script1} : std::vector<uint32_t>{});
        EXPECT_EQ(s16w(gv_round_index), 1);
        EXPECT_EQ(s16w(gv_clock_seconds), 37);
        EXPECT_EQ(h.read16(gv_ko_count), 4u);
        EXPECT_EQ(h.read32(gv_frame_routine), rg_frame_winner);
        EXPECT_EQ(args0(rg_music_fade), std::vector<uint32_t>{180});
        EXPECT_EQ(args0(rg_orbit_start), std::vector<uint32_t>{128});
        // 240 knock-out frames, 600 of the winner display, 600 of the closing
        EXPECT_EQ(count(rg_frame_play, phase_ko), 240u);
        EXPECT_EQ(count(rg_frame_winner, phase_ko), c.closing ? 1200u : 600u);
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{13, 13, 13, 13}));
        // closing calls go through gv_frame_routine, from its return address
        for (const psxhost::CallRecord& f : h.calls_to(rg_frame_winner))
            ASSERT_TRUE(f.ra == 0x8011620C || f.ra == 0x801162A4) << psxhost::hex8(f.ra);
    }
}

TEST_F(MatchRound, TheKnockOutPhaseAndItsDisplayEndEarly) {
    struct Case {
        uint32_t flag_at;     // knock-out frame where a record's collapse has sounded
        uint32_t record;
        uint32_t press_at;    // winner display frame of a confirm
        size_t ko_frames, display_frames;
    };
    const Case cases[] = {
        {40, 0, 0, 42 + 119, 1},    // set in frame 40, too early to jump (41..119 only): frame 41 jumps
        {41, 1, 5, 240 - 120 + 41, 6},
        {119, 0, 599, 240 - 120 + 119, 600},
        {120, 0, 1000, 240, 600},   // from 120 on the flag no longer counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag_at);
        seen.clear();
        h.clear_records();
        h.write16(gv_round_index, 0);
        h.write16(gv_scene_flags, 0x1200 | scene_lost1);
        for (uint32_t i = 0; i < 2; ++i) h.write16(player(i) + P::flags, 0x80);
        uint32_t ko = 0, shown = 0;
        frame_step = [&, this](Host& host, uint32_t pc) {
            seen.push_back({pc, 0, 0});
            uint32_t p = 0;
            if (pc == rg_frame_play) {
                if (ko == c.flag_at) host.write16(player(c.record) + P::flags, 0x80 | down_flag::collapse_sounded);
                ++ko;
            } else if (shown++ == c.press_at) {
                p = 0x0020;
            }
            host.write32(gv_pad_pressed, p);
        };
        EXPECT_EQ(resume_at(kEnding), 0u);
        EXPECT_EQ(h.calls_to(rg_frame_play).size(), c.ko_frames);
        EXPECT_EQ(h.calls_to(rg_frame_winner).size(), c.display_frames);
    }
}

// The winner's picture is centred on x = 160 from the width of the picture of record
// (winner & 1): picture c of the synthetic groups is 100 + c wide.
TEST_F(MatchRound, TheWinnersPictureIsCentredFromItsWidth) {
    struct Case {
        int16_t character;
        uint32_t x;
    };
    const Case cases[] = {{0, 110}, {1, 110}, {2, 109}, {19, 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        h.clear_records();
        set_s16(player(1) + P::mode, c.character);
        h.write16(gv_round_index, 0);
        h.write16(gv_scene_flags, 0x1200 | scene_lost0);   // record 1 won by knock-out
        press = {};
        resume_at(kEnding);
        const auto widths = h.calls_to(rg_group_width);
        ASSERT_EQ(widths.size(), 1u);
        EXPECT_EQ(widths[0].arg(0), static_cast<uint32_t>(c.character));
        const auto pictures = h.calls_to(rg_group_draw);
        ASSERT_EQ(pictures.size(), 600u);
        EXPECT_EQ(pictures[0].arg(1), c.x);
        EXPECT_EQ(pictures[0].arg(2), 104u);
        EXPECT_EQ(pictures[0].arg(3), static_cast<uint32_t>(c.character));
        EXPECT_EQ(pictures[0].arg(0), match_image::ot2d0 + ot2d_text);
    }
}

// Start pressed in the very frame of the knock-out pauses the game, and no pause step runs
// after it: the knock-out phase, the displays and the closing all run with play stopped.
TEST_F(MatchRound, StartInTheKnockOutFrameStillsTheWholeEnding) {
    uint32_t n = 0;
    frame_step = [&, this](Host& host, uint32_t pc) {
        const uint16_t ph = static_cast<uint16_t>(host.read16(gv_scene_flags) & 0x0F00);
        seen.push_back({pc, ph, static_cast<int16_t>(host.read16(gv_play_active))});
        uint32_t p = 0;
        if (pc == rg_frame_play && ph == phase_fight && ++n == 30) {
            p = btn_start;
            host.write16(gv_scene_flags, host.read16(gv_scene_flags) | scene_lost0);
        }
        host.write32(gv_pad_pressed, p);
    };
    h.write16(gv_round_index, 0);
    EXPECT_EQ(resume_at(kRoundHead), 0u) << "a knock-out, not an abandoned match";
    EXPECT_EQ(s16w(gv_match_winner), 1);
    size_t after = 0;
    for (const Frame& f : seen) {
        if (f.phase != phase_ko) continue;
        ++after;
        ASSERT_EQ(f.play, 0);
    }
    EXPECT_EQ(after, 240u + 600u + 600u) << "the knock-out, the winner display and the closing, all still";
}

TEST_F(MatchRound, TheClosingDisplayReactsOnlyToStartFromFrame240) {
    struct Case {
        uint32_t pressed, at;
        size_t frames;
    };
    const Case cases[] = {{btn_start, 239, 600}, {btn_start, 240, 241}, {0x0040, 300, 600}, {btn_start, 599, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pressed << " at " << c.at);
        seen.clear();
        h.clear_records();
        h.write16(gv_round_index, 2);
        h.write16(gv_scene_flags, 0x0200 | scene_lost0);
        uint32_t closing = 0;
        frame_step = [&, this](Host& host, uint32_t pc) {
            seen.push_back({pc, 0, 0});
            uint32_t p = 0;
            if (pc == rg_frame_winner && h.calls_to(rg_frame_winner).size() > 600 && closing++ == c.at) p = c.pressed;
            host.write32(gv_pad_pressed, p);
        };
        // the winner display ends on circle in its first frame, the closing follows
        press = {};
        EXPECT_EQ(resume_at(kEnding), 0u);
        EXPECT_EQ(closing, c.frames);
    }
}

}  // namespace
