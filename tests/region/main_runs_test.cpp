// Shorter runs of the whole region program, each from its start code over every device
// (program_flow.h) to main's return at the sentinel: an attract run played out to its clock
// with the character draw after it, the challenge run, the demonstration, and the launch
// blocks the program does not take (damaged, foreign, values out of range). Each run leaves
// its last attract run through the attract menu's end item (action -1), so that main shuts
// down and writes launch_rec back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "guest/region/match.h"
#include "guest/region/menus.h"
#include "guest/region/modes.h"
#include "guest/region/player.h"
#include "guest/region/players.h"
#include "guest/region/screen.h"
#include "guest/region/screens.h"
#include "guest/region/sound_services.h"
#include "program_flow.h"

namespace {

using namespace region;
using namespace region_test;
using psxhost::ControllerFrame;
using region_launch::Launch;

constexpr unsigned kToFirstRun = 600;   // the start code to the first attract run
constexpr unsigned kSlack = 60;          // frames between two screens (loads, clears, waits)
constexpr uint32_t kIntro = 120, kClockStep = 61, kClockSteps = 60;
constexpr uint32_t kTimed = kClockStep * kClockSteps;   // 3660
constexpr uint32_t kOutro = 180;
constexpr uint32_t kBell = 13, kSoundMove = 1, kSoundChoose = 2;
constexpr uint16_t kPhaseMask = 0xFF00;
constexpr uint32_t kChallenger = 20, kChallengerEntry = 40;
constexpr int32_t kActionEnd = -1;       // the attract menu's end item
constexpr uint32_t kRecord0 = gv_region_players;
// The block's own list for the valid block: the first run's characters 0 and 1 and three that
// the defaults (region_launch::kDefaultChars) do not hold.
constexpr uint16_t kBlockList[5] = {0, 1, 5, 12, 18};

// Routine entries the runs log, each with its arguments and the frame ends before it.
const std::set<uint32_t> kLogged = {rg_match,      rg_attract_run, rg_title_screen, rg_select_screen, rg_demo_screen,
                                    rg_sound_play, rg_music_play,  rg_music_fade,   rg_banner_start,  rg_challenge_run};

using Controls = std::array<int16_t, 4>;

class MainRuns : public ProgramFlow {
protected:
    struct Entry {
        uint32_t pc, a0, a1, a2;
        uint64_t frame_ends;
    };
    psxhost::Recorded<Entry> log{"the logged routine entries"};
    uint64_t frame_ends = 0;
    // At each frame end: the phase (gv_scene_flags & 0xFF00) and gv_clock_seconds.
    psxhost::Recorded<std::pair<uint16_t, uint16_t>> at_frame_end{"the phases and clocks at each frame end"};
    // Each draw of the challenge clock's text: the value its digits show, and whether play ran.
    psxhost::Recorded<std::pair<int, bool>> clock_shown{"the challenge clock's draws"};
    // Each step of record 0: the frame ends before it and its control values.
    std::vector<std::pair<uint64_t, Controls>> steps0;
    // Each draw of a demonstration page's text: the frame ends before it and the page.
    std::vector<std::pair<uint64_t, uint32_t>> pages;

    void SetUp() override {
        ProgramFlow::SetUp();
        // Attract menu 1 gains a third item that ends the program.
        const uint32_t list = text_end_;
        text_end_ += 32;
        menu_list(list, {"GAME", "DEFAULTS", "END"}, {code_title, code_defaults, kActionEnd});
        h.write32(gv_attract_menus, list);
        std::map<uint32_t, uint32_t> page_of;
        for (uint32_t p = 0; p < 4; ++p) page_of[h.read32(gv_demo_page_texts + 4 * p)] = p;
        h.on_dispatch([this, page_of](uint32_t pc) {
            using psxhost::reg::a0;
            if (pc == rg_frame_end) {
                ++frame_ends;
                at_frame_end.push_back({static_cast<uint16_t>(h.read16(gv_scene_flags) & kPhaseMask), h.read16(gv_clock_seconds)});
            }
            if (pc == rg_text_print && h.reg(a0) == gv_digit_text_b)
                clock_shown.push_back({10 * (h.read16(gv_digit_text_b + 6) - '0') + (h.read16(gv_digit_text_b + 8) - '0'),
                                       h.read16(gv_play_active) != 0});
            if (pc == rg_text_print && page_of.count(h.reg(a0))) pages.push_back({frame_ends, page_of.at(h.reg(a0))});
            if (pc == rg_player_step && h.reg(a0) == kRecord0) steps0.push_back({frame_ends, controls0()});
            if (kLogged.count(pc))
                log.push_back({pc, h.reg(a0), h.reg(psxhost::reg::a1), h.reg(psxhost::reg::a2), frame_ends});
        });
    }

    psxhost::Recorded<Entry> entries(uint32_t pc) const { return between(pc, 0, log.size()); }
    // The game sounds logged from log position `from` up to `to`, each with the frame ends
    // since the entry at `from`.
    psxhost::Recorded<std::pair<uint32_t, uint64_t>> sounds(size_t from, size_t to) const {
        psxhost::Recorded<std::pair<uint32_t, uint64_t>> v{"the game sounds logged"};
        for (const Entry& e : between(rg_sound_play, from, to)) v.push_back({e.a0, e.frame_ends - log[from].frame_ends});
        return v;
    }
    int16_t s16(uint32_t addr) { return static_cast<int16_t>(h.read16(addr)); }
    int16_t character(uint32_t record) { return s16(gv_region_players + region_player_size * record + region_player_rec::mode); }
    Controls controls0() {
        Controls c;
        for (uint32_t n = 0; n < 4; ++n) c[n] = s16(kRecord0 + region_player_rec::control + 2 * n);
        return c;
    }
    // The archive entry each slot holds, and that its file block holds that entry's file.
    void expect_slots(uint32_t entry0, uint32_t entry1) {
        const uint32_t entry[2] = {entry0, entry1};
        for (uint32_t slot = 0; slot < 2; ++slot) {
            EXPECT_EQ(h.read16(gv_loaded_char + 2 * slot), entry[slot]) << "slot " << slot;
            EXPECT_EQ(h.read_bytes(gv_char_data + char_area_size * slot, region_disc::kCharHeadBytes),
                      region_disc::character_file(entry[slot]))
                << "slot " << slot;
        }
    }
    // The flat quads a presented frame drew in colour `rgb` (a model's squares keep the colour
    // of their packets).
    static unsigned frame_quads(const psxhost::GpuFrame& f, uint32_t rgb) {
        return static_cast<unsigned>(std::count_if(f.commands.begin(), f.commands.end(), [&](const psxhost::GpuPrim& p) {
            return p.code == 0x28 && p.color == rgb;
        }));
    }

    // ---- pad scripts (port 1) ----
    static std::vector<ControllerFrame> idle(unsigned n) { return std::vector<ControllerFrame>(n, pad_frame(0)); }
    // Presses of `buttons` in turn, each seen once (held for two polls, released for two),
    // after `wait` idle polls.
    static std::vector<ControllerFrame> presses(const std::vector<uint16_t>& buttons, unsigned wait = 4) {
        std::vector<ControllerFrame> v = idle(wait);
        for (uint16_t b : buttons) {
            const auto p = press_frames(b);
            v.insert(v.end(), p.begin(), p.end());
        }
        return v;
    }
    // The next attract run left through menu 1's item `item` (0 the title, 1 the defaults, 2
    // the end), once the frame end decodes port 1's analog replies (the high half of its held
    // word, the NOT of the button bytes, set): the controller library switches the pad to its
    // analog mode some fifty frames after the start-up.
    void leave_attract(unsigned item) {
        std::vector<uint16_t> b = {btn_confirm};
        b.insert(b.end(), item, btn_down);
        b.push_back(btn_confirm);
        press_at_entry(0, rg_attract_run, {});
        press_when_word(0, gv_pad_held_port, 4, 0xFFFF0000, 0xFFFF0000, presses(b));
    }
    // Where the log stands at the last entry of `pc`.
    size_t last_entry(uint32_t pc) const {
        for (size_t i = log.size(); i-- > 0;)
            if (log[i].pc == pc) return i;
        ADD_FAILURE() << "no entry of " << h.name_of(pc);
        return 0;
    }
    // The logged entries of `pc` from log position `from` up to (not including) `to`.
    psxhost::Recorded<Entry> between(uint32_t pc, size_t from, size_t to) const {
        psxhost::Recorded<Entry> v{psxhost::selection_name("the logged entries of", pc)};
        for (size_t i = from; i < to && i < log.size(); ++i)
            if (log[i].pc == pc) v.push_back(log[i]);
        return v;
    }
};

// ---- the attract run to its clock, and the draw ----

// A valid block whose list holds the first run's characters (0 and 1) and three others. The
// first run plays 0 against 1 with no input: 120 intro frames in phase 4, the bell, then the
// clock's 60 steps of 61 frames in phase 0, the clock counting up from 0 and the run ending
// after the frame that takes it past 59 - every frame presented but the last, each with both
// fighters drawn and the prompt blinking 16 frames on and 16 off. Then the draw takes two
// different characters of the block's list other than 0 and 1, the next run loads their files
// and draws them, and that run is left through the menu's end item: main returns 0 and
// launch_rec comes back as it was written.
TEST_F(MainRuns, AnAttractRunToItsClockThenTheDrawFromTheBlocksList) {
    Launch l;
    std::copy(std::begin(kBlockList), std::end(kBlockList), l.chars);
    region_launch::write_launch(h, l);

    ASSERT_TRUE(run_until_entry(rg_attract_run, kToFirstRun));
    EXPECT_EQ(character(0), 0);
    EXPECT_EQ(character(1), 1);
    const size_t from = last_entry(rg_attract_run);
    const uint64_t start = log[from].frame_ends;
    const size_t mark = frame_mark();
    leave_attract(2);   // the second run's
    ASSERT_TRUE(run_until_entry(rg_match, kIntro + kTimed + kSlack));
    const size_t to = last_entry(rg_match);
    const uint64_t end = log[to].frame_ends;
    const int16_t c0 = character(0), c1 = character(1);

    // the run's frames: intro, bell, clock
    ASSERT_EQ(end - start, kIntro + kTimed);
    EXPECT_EQ(sounds(from, to), (std::vector<std::pair<uint32_t, uint64_t>>{{kBell, kIntro}}));
    struct Case {
        uint32_t frame;   // frame of the run, from 0
        uint16_t phase, clock;
    };
    const Case cases[] = {
        {0, 0x400, 0},
        {kIntro - 1, 0x400, 0},                                      // the intro's last frame
        {kIntro, 0, 0},                                              // the timed phase's first
        {kIntro + kClockStep - 1, 0, 0},                             // step 0's last frame
        {kIntro + kClockStep, 0, 1},                                 // step 1's first
        {kIntro + kClockStep * (kClockSteps - 1), 0, kClockSteps - 1},   // step 59's first
        {kIntro + kTimed - 1, 0, kClockSteps - 1},             // the run's last frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        const auto& at = at_frame_end[start + c.frame];   // at the frame's frame end
        EXPECT_EQ(at.first, c.phase);
        EXPECT_EQ(at.second, c.clock);
    }

    // the presented frames: one per frame of the run but its last, which no frame end hands over
    psxhost::Recorded<size_t> drawn{"the frames that drew"};
    for (size_t i = mark; i < gpu->frames.size(); ++i)
        if (frame_draw(gpu->frames[i]).drew_anything()) drawn.push_back(i);
    ASSERT_EQ(drawn.size(), kIntro + kTimed - 1);
    psxhost::Recorded<unsigned> prompt_runs{"the runs of frames with and without the prompt", {0}};   // lengths of the runs of frames with and without the prompt
    bool prompt = false;
    for (size_t n = 0; n < drawn.size(); ++n) {
        const psxhost::GpuFrame& f = gpu->frames[drawn[n]];
        ASSERT_GT(frame_quads(f, region_disc::char_colour(0)), 0u) << n;   // record 0: character 0, entry 0
        ASSERT_GT(frame_quads(f, region_disc::char_colour(3)), 0u) << n;   // record 1: character 1, entry 3
        const bool shown = frame_draw(f).sprites > 1;                   // picture 26 and the prompt's letters
        if (n > 0 && shown != prompt) prompt_runs.push_back(0);
        prompt = shown;
        ++prompt_runs.back();
    }
    ASSERT_GT(prompt_runs.size(), 4u);
    for (size_t k = 1; k + 1 < prompt_runs.size(); ++k) EXPECT_EQ(prompt_runs[k], 16u) << k;

    // the draw, from the block's list, and the next run with the drawn characters
    const std::set<int16_t> others = {5, 12, 18};
    EXPECT_TRUE(others.count(c0)) << c0;
    EXPECT_TRUE(others.count(c1)) << c1;
    EXPECT_NE(c0, c1);
    ASSERT_TRUE(run_until_entry(rg_attract_run, kSlack));
    expect_slots(2 * c0, 2 * c1 + 1);
    const size_t next = frame_mark();
    run_for(4);
    EXPECT_GT(frame_quads(gpu->frames[next + 3], region_disc::char_colour(2 * c0)), 0u);
    EXPECT_GT(frame_quads(gpu->frames[next + 3], region_disc::char_colour(2 * c1 + 1)), 0u);

    EXPECT_EQ(run_to_end(kSlack + 40), 0u);
    EXPECT_TRUE(region_launch::launch_valid(h));
    EXPECT_EQ(region_launch::read_launch(h), l);
}

// ---- the challenge run ----

// The title's third item: the selection (flags 3) gives player 1 the first entry of the list;
// the match controller (0x800) sets the challenger, character 20, against it and loads entry
// 40. The challenge run: tune 0 with the fade over 60 frames, 120 intro frames with banner 0
// started in the 113th, the bell, the clock shown as two digits from 00 to 59, each value 61
// running frames, and the pause (Start at step 3, then a confirm on "continue") holding the
// clock while its value stays on screen; no knock-out comes, so the clock ends the phase: the
// bell, the fade over 180 frames, 180 outro frames. The after-match menu's second item gives 0,
// the mode ends and the title comes back with the row 0; its "back" row leads to the attract
// loop.
TEST_F(MainRuns, TheChallengeRunItsClockAPauseAndTheMenuAfterIt) {
    region_launch::write_launch(h, Launch{});
    leave_attract(0);
    press_at_entry(0, rg_title_screen, presses({btn_left, btn_confirm}));   // item 0 -> item 2
    press_at_entry(0, rg_select_screen, presses({btn_confirm}));
    constexpr uint16_t kPauseAt = 3;
    constexpr unsigned kPauseWait = 20;
    std::vector<ControllerFrame> pause = press_frames(btn_start);
    const std::vector<ControllerFrame> wait = idle(kPauseWait), go = press_frames(btn_confirm);
    pause.insert(pause.end(), wait.begin(), wait.end());
    pause.insert(pause.end(), go.begin(), go.end());
    press_when_word(0, gv_clock_seconds, 2, 0xFFFF, kPauseAt, pause);
    press_at_entry(0, rg_menu_list_draw, presses({btn_down, btn_confirm}, 2));   // the after-match menu: "back"
    press_at_entry(0, rg_title_screen, presses({btn_down, btn_down, btn_confirm}));   // row 2: "back" (-1)
    leave_attract(2);

    ASSERT_TRUE(run_until_entry(rg_challenge_run, kToFirstRun));
    const Entry select = entries(rg_select_screen).at(0);
    EXPECT_EQ((std::vector<uint32_t>{select.a0, select.a1, select.a2}), (std::vector<uint32_t>{0, 0, select_challenge}));
    EXPECT_EQ(entries(rg_match).back().a0, match_challenge);
    EXPECT_EQ(character(0), static_cast<int16_t>(region_launch::kDefaultChars[0]));
    EXPECT_EQ(character(1), static_cast<int16_t>(kChallenger));
    expect_slots(2 * region_launch::kDefaultChars[0], kChallengerEntry);
    const size_t from = last_entry(rg_challenge_run);
    const uint64_t start = log[from].frame_ends;
    const size_t mark = frame_mark();
    ASSERT_TRUE(run_until_entry(rg_title_screen, kIntro + kTimed + kPauseWait + kOutro + 2 * kSlack));
    const size_t to = last_entry(rg_title_screen);

    // the music and the banner
    const auto tunes = between(rg_music_play, from, to);
    ASSERT_EQ(tunes.size(), 1u);
    EXPECT_EQ(tunes[0].a0, 0u);
    const auto fades = between(rg_music_fade, from, to);
    ASSERT_EQ(fades.size(), 2u);
    EXPECT_EQ(fades[0].a0, 60u);
    EXPECT_EQ(fades[1].a0, kOutro);
    const auto banners = between(rg_banner_start, from, to);
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ((std::vector<uint32_t>{banners[0].a0, banners[0].a1}), (std::vector<uint32_t>{0, 45}));
    EXPECT_EQ(banners[0].frame_ends - start, 113u);

    // the clock on screen: every value 61 running frames; the pause's frames on step 3
    std::map<int, unsigned> running, paused;
    for (const auto& [value, active] : clock_shown) ++(active ? running : paused)[value];
    ASSERT_EQ(running.size(), kClockSteps);
    for (const auto& [value, n] : running) EXPECT_EQ(n, kClockStep) << "value " << value;
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(paused.begin()->first, kPauseAt);
    EXPECT_EQ(clock_shown.front().first, 0);
    EXPECT_EQ(clock_shown.back().first, static_cast<int>(kClockSteps - 1));

    // the sounds: bell, pause and resume, bell at the outro, the menu's move and choice
    const uint64_t held = paused.begin()->second;
    const uint64_t timed_end = kIntro + kTimed + held;
    const auto s = sounds(from, to);
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0], (std::pair<uint32_t, uint64_t>{kBell, kIntro}));
    EXPECT_EQ(s[1].first, kSoundChoose);   // Start: paused
    EXPECT_EQ(s[2].first, kSoundChoose);   // the confirm on "continue"
    EXPECT_EQ(s[2].second - s[1].second, held);
    EXPECT_EQ(s[3], (std::pair<uint32_t, uint64_t>{kBell, timed_end}));
    EXPECT_EQ(s[4].first, kSoundMove);
    EXPECT_GE(s[4].second, timed_end + kOutro);   // the menu opens after the outro
    EXPECT_EQ(s[5].first, kSoundChoose);
    EXPECT_EQ(fades[1].frame_ends - start, timed_end);
    EXPECT_FALSE(s16(gv_scene_flags) & 0xC000);   // no loser bit: the clock ended the run

    // the presented frames of the timed phase: record 0's character and the challenger
    const size_t in_phase = mark + kIntro + 10;
    EXPECT_GT(frame_quads(gpu->frames[in_phase], region_disc::char_colour(2 * region_launch::kDefaultChars[0])), 0u);
    EXPECT_GT(frame_quads(gpu->frames[in_phase], region_disc::char_colour(kChallengerEntry)), 0u);

    // the title again with row 0, then the attract loop, and the end
    EXPECT_EQ(entries(rg_title_screen).back().a0, 0u);
    EXPECT_EQ(run_to_end(kSlack + 100), 0u);
    EXPECT_EQ(entries(rg_match).back().a0, attract_flags);
    EXPECT_TRUE(region_launch::launch_valid(h));
}

// ---- the demonstration ----

// The title's "demonstration" row (result 3): slot 0 holds entry 0, so nothing is loaded
// first. Page 0's script (20, then 0 40 0 80; 20, then 0 -64 60 0; a jump back to its start)
// moves record 0's control values a quarter of the way plus 4 per frame, each move record held
// for 21 frames and the jump applied in the frame that reaches it; each frame draws page 0's
// text, record 0 and the four stick models. Right turns to page 1, whose script starts with the
// next frame from where the values stand; a confirm ends the screen with sound 1 and the title
// comes back with the row 1.
TEST_F(MainRuns, TheDemonstrationFollowsItsPageScriptsThenTheTitleComesBackOnItsRow) {
    region_launch::write_launch(h, Launch{});
    leave_attract(0);
    press_at_entry(0, rg_title_screen, presses({btn_down, btn_confirm}));   // row 1: the demonstration
    constexpr unsigned kPage0 = 66, kPage1 = 30;
    std::vector<ControllerFrame> demo = presses({btn_right}, kPage0);
    const std::vector<ControllerFrame> leave = presses({btn_confirm}, kPage1);
    demo.insert(demo.end(), leave.begin(), leave.end());
    press_at_entry(0, rg_demo_screen, demo);
    press_at_entry(0, rg_title_screen, presses({btn_down, btn_confirm}));    // row 1 -> row 2: "back"
    leave_attract(2);

    ASSERT_TRUE(run_until_entry(rg_title_screen, kToFirstRun));
    const size_t reads = drive->sectors.size();
    ASSERT_TRUE(run_until_entry(rg_demo_screen, kSlack));
    EXPECT_EQ(h.read16(gv_loaded_char), 0u);
    const size_t from = last_entry(rg_demo_screen);
    const uint64_t start = log[from].frame_ends;
    const size_t mark = frame_mark();
    ASSERT_TRUE(run_until_entry(rg_title_screen, kPage0 + kPage1 + kSlack));
    const size_t to = last_entry(rg_title_screen);
    const uint64_t end = log[to].frame_ends;
    EXPECT_EQ(drive->sectors.size(), reads);   // nothing loaded before the screen or during it
    EXPECT_EQ(entries(rg_title_screen).back().a0, 1u);

    // record 0's control values at its steps, by the screen's frame
    psxhost::Recorded<Controls> steps{"record 0's control values at its steps"};
    for (const auto& [fe, c] : steps0)
        if (fe > start && fe <= end) steps.push_back(c);
    struct Case {
        size_t frame;
        Controls c;
    };
    const Case cases[] = {
        {0, {0, 14, 0, 24}},      // the first record, from rest: (40 + 16) / 4, (80 + 16) / 4
        {6, {0, 40, 0, 80}},      // on the targets (80 reached from 78: the step cut back)
        {20, {0, 40, 0, 80}},     // the record's 21st and last frame
        {21, {0, 10, 19, 56}},    // the second record's first
        {41, {0, -64, 60, 0}},    // its last
        {42, {0, -34, 41, 24}},   // the jump back to the first record, applied at once
    };
    ASSERT_GT(steps.size(), 42u);
    for (const Case& c : cases) EXPECT_EQ(steps[c.frame], c.c) << "frame " << c.frame;

    // the page texts: page 0 until the turn, page 1 from the next frame on
    const auto turn = sounds(from, to);
    ASSERT_EQ(turn.size(), 2u);   // the turn's and the exit's sound 1
    EXPECT_EQ(turn[0].first, kSoundMove);
    EXPECT_EQ(turn[1].first, kSoundMove);
    std::map<uint32_t, std::pair<uint64_t, uint64_t>> page_frames;   // page -> first and last frame end
    for (const auto& [fe, page] : pages) {
        if (fe <= start || fe > end) continue;
        auto it = page_frames.find(page);
        if (it == page_frames.end()) page_frames[page] = {fe, fe};
        else it->second.second = fe;
    }
    ASSERT_EQ(page_frames.size(), 2u);
    EXPECT_EQ(page_frames[0].second + 1, page_frames[1].first);
    EXPECT_EQ(page_frames[0].second, start + turn[0].second);
    // page 1's script (its first record's first target 10) from the values where they stood
    const auto later = std::find_if(steps0.begin(), steps0.end(), [&](const auto& s) { return s.first > page_frames[1].first + 10; });
    ASSERT_NE(later, steps0.end());
    EXPECT_EQ(later->second[0], 10);

    // a frame of the screen: record 0 (entry 0) and the stick models 14 (three squares) and 15
    // (one), each drawn twice
    const psxhost::GpuFrame& f = gpu->frames[mark + 20];
    EXPECT_EQ(frame_quads(f, region_disc::char_colour(0)), region_disc::kCharParts);
    EXPECT_EQ(frame_quads(f, region_disc::scene_colour(14)), 6u);
    EXPECT_EQ(frame_quads(f, region_disc::scene_colour(15)), 2u);

    EXPECT_EQ(run_to_end(kSlack + 100), 0u);
}

// ---- launch blocks the program does not take ----

// A block the program does not take: its flags still give the low half of gv_options (with
// 0x10000 for flags bit 1), the saved values keep their defaults, the draw after the first
// attract run takes two different default characters, and the block written back holds the
// defaults, the flags and the options' high half, with the program's tag and a valid checksum.
struct BlockCase {
    const char* name;
    uint16_t flags;
    std::string tag;       // the tag the block carries
    uint16_t count;        // gv_param30 of the block
    std::vector<uint16_t> list;
    bool damage;           // a value changed after the checksum was made
    uint32_t options;      // gv_options after the start-up
};
void PrintTo(const BlockCase& c, std::ostream* o) { *o << c.name; }

class MainRunsBlock : public MainRuns, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(MainRunsBlock, LeavesTheDefaultsTheDrawAndTheBlockWrittenBack) {
    const BlockCase& c = GetParam();
    Launch l;
    l.flags = c.flags;
    l.values = 0x0004;
    l.param16 = 3000;
    l.param30 = c.count;
    std::copy(c.list.begin(), c.list.end(), l.chars);
    region_launch::write_launch(h, l, c.tag);
    if (c.damage) h.write16(launch_block + launch_rec::param16, 3001);

    ASSERT_TRUE(run_until_entry(rg_attract_run, kToFirstRun));
    leave_attract(2);   // the second run's
    EXPECT_EQ(h.read32(gv_options), c.options);
    EXPECT_EQ(s16(gv_param30), 5);
    for (uint32_t i = 0; i < saved_chars; ++i) {
        EXPECT_EQ(h.read16(gv_unlocked_chars + 2 * i), i < 5 ? region_launch::kDefaultChars[i] : 0u) << i;
        EXPECT_EQ(h.read16(gv_best_ko + 2 * i), static_cast<uint16_t>(best_ko_none)) << i;
    }
    ASSERT_TRUE(run_until_entry(rg_match, kIntro + kTimed + kSlack));
    const int16_t c0 = character(0), c1 = character(1);
    const std::set<int16_t> defaults(std::begin(region_launch::kDefaultChars), std::end(region_launch::kDefaultChars));
    EXPECT_TRUE(defaults.count(c0)) << c0;
    EXPECT_TRUE(defaults.count(c1)) << c1;
    EXPECT_NE(c0, c1);

    EXPECT_EQ(run_to_end(2 * kSlack + 40), 0u);
    EXPECT_TRUE(region_launch::launch_valid(h));
    Launch back;   // the defaults
    back.flags = static_cast<uint16_t>(c.options);
    back.values = static_cast<uint16_t>(c.options >> 16);
    EXPECT_EQ(region_launch::read_launch(h), back);
}

const std::vector<uint16_t> kList(std::begin(kBlockList), std::end(kBlockList));
INSTANTIATE_TEST_SUITE_P(
    Blocks, MainRunsBlock,
    ::testing::Values(BlockCase{"damaged", 0x0002, region_launch::kTag, 5, kList, true, 0x00010002},
                      BlockCase{"foreign", 0x0001, "OTHERv1", 5, kList, false, 0x00000001},
                      BlockCase{"count_above_20", 0x0003, region_launch::kTag, 21, kList, false, 0x00010003},
                      BlockCase{"three_characters", 0x0000, region_launch::kTag, 5, {0, 1, 5, 5, 1}, false, 0}),
    [](const ::testing::TestParamInfo<BlockCase>& i) { return std::string(i.param.name); });

}  // namespace
