// The single-player series as steps of the whole region program (program_flow.h), from the
// title on: the title's series item, the selection, the ranking screen with the new ladder, a
// rung won by a knock-out and the climb shown on the ranking screen, the next rung's match left
// from the pause menu, the title left back to the attract loop, an attract run ended through its
// menu with a negative code, and the shut-down with launch_rec as the launcher reads it back.
// Each step runs on from where the one before left the program, checks what its screen or match
// leaves in guest memory and in the presented frames, and returns false (after a failure) when
// the program did not get to where the step ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "guest/region/frames.h"
#include "guest/region/main.h"
#include "guest/region/match.h"
#include "guest/region/menus.h"
#include "guest/region/modes.h"
#include "guest/region/opponent.h"
#include "guest/region/pads.h"
#include "guest/region/player.h"
#include "guest/region/players.h"
#include "guest/region/render.h"
#include "guest/region/screen.h"
#include "guest/region/screens.h"
#include "guest/region/services.h"
#include "guest/region/sound_services.h"
#include "program_flow.h"

namespace region_test {

// One row of gv_ranking.
struct Rung {
    int16_t character = 0, wins = 0, losses = 0, kos = 0;
    bool operator==(const Rung&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Rung& r) {
    return o << "{" << r.character << ", " << r.wins << "-" << r.losses << ", " << r.kos << "}";
}

class SeriesFlow : public ProgramFlow {
protected:
    // The attract menu gains a third item, "QUIT", whose action -1 ends the program; its first
    // two items are the image's (the title 0x100, the defaults 0x400).
    static constexpr int32_t attract_quit = -1;
    static constexpr int16_t attract_quit_item = 2;
    void SetUp() override {
        ProgramFlow::SetUp();
        const uint32_t list = text_end_;
        text_end_ += 4 + 8 * 3;
        menu_list(list, {"GAME", "DEFAULTS", "QUIT"}, {region::code_title, region::code_defaults, attract_quit});
        for (uint32_t n = 0; n < 5; ++n) h.write32(region::gv_attract_menus + 4 * n, list);
        for (uint32_t pc : kSteps) watch(pc);
    }

    // ---- entries ----
    // The routines whose entries the steps wait for, counted from the start; a step takes each
    // entry it waits for, so that an entry during an earlier step's frames is not missed.
    static constexpr uint32_t kSteps[] = {region::rg_title_screen, region::rg_series_mode, region::rg_select_screen,
                                          region::rg_ranking_screen, region::rg_match,      region::rg_round_loop,
                                          region::rg_attract_run};
    std::map<uint32_t, uint64_t> taken_;
    // Until the routine at `pc` has been entered once more than the steps have taken.
    bool reach(uint32_t pc, unsigned frame_limit) {
        const uint64_t want = taken_[pc] + 1;
        const bool ok = run_until([&] { return entries_of(pc) >= want; }, frame_limit, h.name_of(pc) + " entered");
        taken_[pc] = entries_of(pc);
        return ok;
    }
    // Every entry so far taken (a step that follows another fixture's steps starts from here).
    void take_entries() {
        for (uint32_t pc : kSteps) taken_[pc] = entries_of(pc);
    }

    // ---- pads ----
    // After `idle` frames with nothing held: `buttons` (pads.h btn_*) for two frames, released
    // for two, so that the program's next frame ends see them newly pressed once.
    void press(unsigned port, uint16_t buttons, unsigned idle = 4) {
        queue(port, std::vector<psxhost::ControllerFrame>(idle, pad_frame(0)));
        queue(port, press_frames(buttons));
    }
    // Until both ports have answered as ready (gv_pad_state 2) for `frames` frames in a row: the
    // controller library sets both pads up to their analog mode after the start-up.
    bool pads_ready(unsigned frames = 10) {
        unsigned ready = 0;
        return run_until(
            [&] {
                const bool both = s16(region::gv_pad_state) == region::pad_ready && s16(region::gv_pad_state + 2) == region::pad_ready;
                ready = both ? ready + 1 : 0;
                return ready > frames;
            },
            300, "both pads ready");
    }
    // Runs until every frame queued on `port` has been answered.
    bool play_queued(unsigned port, unsigned frame_limit) {
        return run_until([&] { return pad(port).frames.empty(); }, frame_limit, "the queued pad frames answered");
    }

    // ---- guest words ----
    int16_t s16(uint32_t addr) { return static_cast<int16_t>(h.read16(addr)); }
    int16_t character_of(uint32_t record) {
        return s16(region::gv_region_players + region::region_player_size * record + region::region_player_rec::mode);
    }
    Rung rung(uint32_t row) {
        const uint32_t e = region::gv_ranking + region::ranking_size * row;
        namespace rk = region::ranking_rec;
        return {s16(e + rk::character), s16(e + rk::wins), s16(e + rk::losses), s16(e + rk::kos)};
    }
    std::vector<Rung> ladder() {
        std::vector<Rung> v;
        for (uint32_t r = 0; r < region::ranking_rows; ++r) v.push_back(rung(r));
        return v;
    }
    std::vector<int16_t> unlocked() {
        std::vector<int16_t> v;
        for (int16_t i = 0; i < s16(region::gv_param30); ++i) v.push_back(s16(region::gv_unlocked_chars + 2 * i));
        return v;
    }

    // ---- the steps ----
    // What the steps carry from one to the next.
    int16_t p1_ = -1;                 // player 1's character
    std::vector<Rung> ladder_;        // the ranking as the last step left it
    std::vector<int16_t> unlocked_;   // gv_unlocked_chars' entries in use before the series
    region_launch::Launch expected_;  // launch_rec as the shut-down should write it

    // From the title's next entry: the carousel turned to the series (left from the choice the
    // title opens with) and confirmed; the series mode is entered.
    bool title_to_series() {
        using namespace region;
        if (!reach(rg_title_screen, 400)) return false;
        const int16_t choice = s16(gv_menu_choice);
        for (int16_t k = 0; k < choice; ++k) press(0, btn_left, 20);
        press(0, btn_start);
        if (!reach(rg_series_mode, 200)) return false;
        EXPECT_EQ(s16(gv_menu_choice), 0) << "the title keeps its choice";
        unlocked_ = unlocked();
        return true;
    }

    // The selection (flags 7: either port): `moves` steps to the right from player 1's last
    // character, then a confirm; the ladder is built and the ranking screen entered.
    bool series_selection(unsigned moves) {
        using namespace region;
        if (!reach(rg_select_screen, 200)) return false;
        int16_t sel = 0;
        const std::vector<int16_t> list = unlocked();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == s16(gv_p1_char)) sel = static_cast<int16_t>(i);
        const int16_t want = list[(sel + moves) % list.size()];
        for (unsigned k = 0; k < moves; ++k) press(k % 2, btn_right, 24);   // either port steers
        press(0, btn_start, 24);
        if (!reach(rg_ranking_screen, 400)) return false;
        p1_ = want;
        EXPECT_EQ(s16(gv_p1_char), want);
        EXPECT_EQ(character_of(0), want);
        return true;
    }

    // The ranking screen with the new ladder: five different opponents, none of them player 1,
    // the player's empty row at the bottom, its name blinking; left with a confirm.
    bool ladder_shown() {
        using namespace region;
        ladder_ = ladder();
        std::set<int16_t> opponents;
        for (uint32_t r = 0; r < 5; ++r) {
            const Rung& g = ladder_[r];
            opponents.insert(g.character);
            EXPECT_NE(g.character, p1_) << "row " << r;
            EXPECT_GE(g.character, 0) << "row " << r;
            EXPECT_LT(g.character, static_cast<int16_t>(roster_size)) << "row " << r;
            EXPECT_GE(g.wins, 1) << "row " << r;
            EXPECT_LE(g.wins, 9) << "row " << r;
            EXPECT_GE(g.kos, 0) << "row " << r;
            EXPECT_LE(g.kos, g.wins) << "row " << r;
        }
        EXPECT_EQ(opponents.size(), 5u);
        EXPECT_EQ(ladder_[5], (Rung{p1_, 0, 0, 0}));
        EXPECT_EQ(s16(gv_ladder_pos), 5);
        EXPECT_EQ(s16(gv_ko_count), 0);
        return ranking_blinks_and_leaves();
    }

    // The ranking screen on: every frame draws the six bars in the rows' colours, and the
    // highlighted row's name shows in some frames and not in others; a confirm leaves it.
    bool ranking_blinks_and_leaves() {
        const size_t mark = frame_mark();
        run_for(34);
        std::set<unsigned> sprites;
        const std::vector<FrameDraw> frames = frames_since(mark);
        for (size_t k = 2; k < frames.size(); ++k) {
            EXPECT_EQ(frames[k].of(0x60), region::ranking_rows) << "bars of frame " << k;
            sprites.insert(frames[k].sprites);
        }
        EXPECT_EQ(sprites.size(), 2u) << "the highlighted name blinks";
        press(0, region::btn_start);
        return play_queued(0, 40);
    }

    // The match of the rung the ladder stands at: record 1 takes the row above player 1's, with
    // its strength as the opponent script (script 7 on the last rung); the introduction is cut
    // short with a confirm. Ends when the fight has begun.
    bool rung_match_fights() {
        using namespace region;
        if (!reach(rg_match, 100)) return false;
        const int16_t n = s16(gv_ladder_pos);
        const int16_t opponent = ladder_[n - 1].character;
        EXPECT_EQ(character_of(0), p1_);
        EXPECT_EQ(character_of(1), opponent);
        EXPECT_EQ(h.read16(gv_cpu_profile_index),
                  n <= 1 ? last_rung_script : h.read16(gv_char_strength + 2 * static_cast<uint32_t>(opponent)));
        if (!reach(rg_round_loop, 100)) return false;
        press(0, btn_start, 8);
        return run_until_word(gv_scene_flags, 2, 0x0F00, phase_fight, 400);
    }

    // In the fight: Start pauses it (the pause menu drawn over the still scene), down moves to
    // "QUIT", a confirm abandons the match. The series returns 1 at once, without bookkeeping,
    // and main opens the title again.
    bool quit_from_pause() {
        using namespace region;
        const std::vector<Rung> before = ladder();
        const int16_t pos = s16(gv_ladder_pos), kos = s16(gv_ko_count);
        press(0, btn_start);
        if (!run_until_word(gv_play_active, 2, 0xFFFF, 0, 40)) return false;
        const size_t mark = frame_mark();
        run_for(6);
        for (const FrameDraw& f : frames_since(mark)) EXPECT_GT(f.lines, 0u) << "the pause panel's outline";
        press(0, btn_down);
        if (!run_until_word(gv_menu_cursor, 2, 0xFFFF, 1, 40)) return false;
        press(0, btn_start);
        if (!run_until_word(gv_scene_flags, 2, scene_abandoned, scene_abandoned, 40)) return false;
        EXPECT_EQ(s16(gv_play_active), 0) << "abandoned while paused";
        if (!reach(rg_title_screen, 100)) return false;
        EXPECT_EQ(ladder(), before) << "an abandoned match is not counted";
        EXPECT_EQ(s16(gv_ladder_pos), pos);
        EXPECT_EQ(s16(gv_ko_count), kos);
        return true;
    }

    // The title (just entered) left with its "BACK" row (result -1): main goes back to its attract
    // loop, whose run starts.
    bool title_to_attract() {
        using namespace region;
        press(0, btn_down, 20);
        press(0, btn_down);
        press(0, btn_start);
        return reach(rg_attract_run, 200);
    }

    // The attract run (just entered): a confirm opens its menu, down twice moves to "QUIT", a
    // confirm ends the run with -1, and main shuts down.
    bool attract_quits() {
        using namespace region;
        press(0, btn_start, 8);
        if (!run_until_word(gv_menu_frames, 2, 0xFFFF, 4, 100)) return false;
        press(0, btn_down);
        press(0, btn_down);
        if (!run_until_word(gv_menu_cursor, 2, 0xFFFF, attract_quit_item, 60)) return false;
        press(0, btn_start);
        return true;
    }

    // The shut-down: main returns 0 to the launcher, and launch_rec holds what the run changed,
    // with its tag and a checksum that makes it valid.
    bool shut_down(const region_launch::Launch& expected) {
        const uint32_t v0 = run_to_end(200);
        EXPECT_EQ(v0, 0u);
        EXPECT_TRUE(region_launch::launch_valid(h));
        EXPECT_EQ(region_launch::read_launch(h), expected);
        return v0 == 0;
    }
};

}  // namespace region_test
