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

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <set>
#include <vector>

#include "guest/region/frames.h"
#include "guest/region/game_services.h"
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
        // the routines the steps end at, counted from the start
        for (uint32_t pc : {region::rg_title_screen, region::rg_select_screen, region::rg_ranking_screen,
                            region::rg_match, region::rg_round_loop, region::rg_attract_run})
            watch(pc);
    }

    // ---- pads ----
    // After `idle` frames with nothing held: `buttons` (pads.h btn_*) for two frames, released
    // for two, so that the program's next frame ends see them newly pressed once. Queued: the
    // run goes on with the next run helper.
    void queue_press(unsigned port, uint16_t buttons, unsigned idle = 4) {
        queue(port, std::vector<psxhost::ControllerFrame>(idle, pad_frame(0)));
        queue(port, press_frames(buttons));
    }

    // ---- guest words ----
    int16_t s16(uint32_t addr) { return static_cast<int16_t>(h.read16(addr)); }
    int16_t character_of(uint32_t record) { return s16(player_rec(record) + region::region_player_rec::mode); }
    Rung rung(uint32_t row) {
        const uint32_t e = region::gv_ranking + region::ranking_size * row;
        namespace rk = region::ranking_rec;
        return {s16(e + rk::character), s16(e + rk::wins), s16(e + rk::losses), s16(e + rk::kos)};
    }
    psxhost::Recorded<Rung> ladder() {
        psxhost::Recorded<Rung> v{"the ranking's rows"};
        for (uint32_t r = 0; r < region::ranking_rows; ++r) v.push_back(rung(r));
        return v;
    }
    psxhost::Recorded<int16_t> unlocked() {
        psxhost::Recorded<int16_t> v{"the characters unlocked"};
        for (int16_t i = 0; i < s16(region::gv_param30); ++i) v.push_back(s16(region::gv_unlocked_chars + 2 * i));
        return v;
    }
    std::vector<int16_t> best_kos() {
        std::vector<int16_t> v;
        for (int16_t i = 0; i < s16(region::gv_param30); ++i) v.push_back(s16(region::gv_best_ko + 2 * i));
        return v;
    }

    // ---- the steps ----
    // Each starts where the one before ended (just after the entry of a routine) and ends just
    // after the entry of the routine the next one starts in.
    int16_t p1_ = -1;             // player 1's character
    psxhost::Recorded<Rung> ladder_{"the ranking's rows"};   // the ranking as the last step left it
    int16_t beaten_ = -1;         // the character rung_won() beat, and its knock-out (round x 256 + seconds)
    int16_t beaten_ko_ = 0;

    // The title (entered): the carousel turned to the series (left from the choice the title
    // opens with) and confirmed. The title's frames show the carousel's models (flat quads) and
    // the highlight panel's outline. Ends in the series' selection.
    bool title_to_series() {
        using namespace region;
        const size_t mark = frame_mark();
        const int16_t choice = s16(gv_menu_choice);
        for (int16_t k = 0; k < choice; ++k) queue_press(0, btn_left, 20);
        queue_press(0, btn_start, 20);
        if (!run_until_entry(rg_select_screen, kScreenFrames)) return false;
        EXPECT_EQ(s16(gv_menu_choice), title_series) << "the title keeps its choice";
        const auto frames = frames_since(mark);
        EXPECT_GE(frames.size(), 20u);
        for (size_t k = 4; k < 20; ++k) {
            EXPECT_GT(frames[k].plain_polys, 0u) << "title frame " << k;
            EXPECT_GT(frames[k].lines, 0u) << "title frame " << k;
        }
        return true;
    }

    // The selection (entered; flags 7: either port): `moves` steps to the right on port 1 from
    // player 1's last character, then a confirm on port 2. The selection's frames show the
    // preview models. Ends on the ranking screen, with the ladder built.
    bool series_selection(unsigned moves) {
        using namespace region;
        const size_t mark = frame_mark();
        int16_t sel = 0;
        const auto list = unlocked();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == s16(gv_p1_char)) sel = static_cast<int16_t>(i);
        const int16_t want = list[(sel + moves) % list.size()];
        for (unsigned k = 0; k < moves; ++k) queue_press(0, btn_right, 24);   // a slide takes 16 frames
        queue_press(1, btn_start, 28 * moves + 24);
        if (!run_until_entry(rg_ranking_screen, kScreenFrames + 28 * moves)) return false;
        p1_ = want;
        EXPECT_EQ(s16(gv_p1_char), want);
        EXPECT_EQ(character_of(0), want);
        const auto frames = frames_since(mark);
        for (size_t k = 4; k + 6 < frames.size(); ++k) EXPECT_GT(frames[k].plain_polys, 0u) << "selection frame " << k;
        return true;
    }

    // The ranking screen (entered) with the new ladder: five different roster opponents, none
    // of them player 1, their records within the screen's digits; the player's empty row at the
    // bottom, highlighted. Ends in the first rung's match.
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
            EXPECT_GE(g.losses, 0) << "row " << r;
            EXPECT_LE(g.losses, 3) << "row " << r;
        }
        EXPECT_EQ(opponents.size(), 5u);
        EXPECT_EQ(ladder_[5], (Rung{p1_, 0, 0, 0}));
        EXPECT_EQ(s16(gv_ladder_pos), 5);
        EXPECT_EQ(s16(gv_ko_count), 0);
        return ranking_blinks_and_leaves(5);
    }

    // The rows whose name a presented frame shows: glyph sprites at the name's place (x 60 on,
    // y 26 r + 59; the counts' texts stand further right).
    std::set<uint32_t> named_rows(const psxhost::GpuFrame& f) {
        std::set<uint32_t> rows;
        for (const psxhost::GpuPrim& p : f.commands) {
            if (p.kind != psxhost::GpuPrim::Kind::Sprite || p.v.empty()) continue;
            const int x = p.v[0].x, y = p.v[0].y;
            if (x < 60 || x >= 180 || y < 59 || (y - 59) % 26 != 0) continue;
            const int r = (y - 59) / 26;
            if (r < static_cast<int>(region::ranking_rows)) rows.insert(static_cast<uint32_t>(r));
        }
        return rows;
    }
    // The ranking screen on, with row `row` highlighted: every frame draws the six bars; every
    // row's name shows in every frame but the highlighted one's, which blinks (shown in some
    // frames, not in others). A confirm leaves it; ends in the next rung's match.
    bool ranking_blinks_and_leaves(uint32_t row) {
        const size_t mark = frame_mark();
        run_for(34);
        unsigned shown = 0, frames = 0;
        for (size_t i = mark + 2; i < gpu->frames.size(); ++i, ++frames) {
            EXPECT_EQ(frame_draw(gpu->frames[i]).of(0x60), region::ranking_rows) << "bars of frame " << i - mark;
            std::set<uint32_t> rows = named_rows(gpu->frames[i]);
            shown += static_cast<unsigned>(rows.erase(row));
            EXPECT_EQ(rows.size(), region::ranking_rows - 1) << "names of frame " << i - mark;
        }
        EXPECT_GT(shown, 0u) << "row " << row << "'s name";
        EXPECT_LT(shown, frames) << "row " << row << "'s name";
        queue_press(0, region::btn_start);
        return run_until_entry(region::rg_match, kScreenFrames);
    }

    // The match of the rung the ladder stands at (entered): record 1 takes the row above player
    // 1's, with its strength as the opponent script (script 7 on the last rung); the
    // introduction is cut short with a confirm. Ends when the fight has begun.
    bool rung_match_fights() {
        using namespace region;
        const int16_t n = s16(gv_ladder_pos);
        const int16_t opponent = ladder_[n - 1].character;
        EXPECT_EQ(character_of(0), p1_);
        EXPECT_EQ(character_of(1), opponent);
        EXPECT_EQ(h.read16(gv_cpu_profile_index),
                  n <= 1 ? last_rung_script : h.read16(gv_char_strength + 2 * static_cast<uint32_t>(opponent)));
        if (!run_until_entry(rg_round_loop, kScreenFrames)) return false;
        queue_press(0, btn_start, 30);
        return run_until([&] { return phase() == phase_fight; }, kIntroFrames, "the timed phase");
    }

    // The rung's fight won by a knock-out. By play (`by_play`): port 1 swings both sticks as in
    // the two-player match (versus_match) until the computer opponent is knocked down and
    // counted out; the synthetic characters' reach is their number's parity (main_disc.h: an
    // even character's glove 1 reaches the other's hit point at the round's start places, an
    // odd one's falls short), so the runs that win by play give player 1 an even character.
    // Otherwise, to keep a table of cases to the frames its bookkeeping needs, after two
    // seconds of the fight (both fighters drawn, port 1 pushing its sticks) the step gives
    // record 1's count-out as the player update marks it, its loser bit in gv_scene_flags. The
    // round loop's knock-out ending follows, its winner's display left with a confirm. The series
    // counts the win: player 1's row with a win more and the knock-outs so far, the opponent's
    // with a loss more, the two rows exchanged (player 1 climbs a row), the beaten character
    // added to the selection's list (when it was not there and the list has room) with its best
    // knock-out, round x 256 + seconds, or its record there lowered to that. Then the climb on
    // the ranking screen, player 1's new row highlighted. Ends in the next rung's match.
    bool rung_won(bool by_play) {
        using namespace region;
        const int16_t n = s16(gv_ladder_pos);
        const Rung me = ladder_[n], them = ladder_[n - 1];
        const int16_t kos = s16(gv_ko_count);
        const std::vector<int16_t> list = unlocked(), best = best_kos();
        const size_t mark = frame_mark();
        push_sticks(0, true);
        if (by_play) {
            unsigned beat = 0;
            if (!run_until([&] {
                    swing_sticks(0, (beat++ / kPunchBeat) % 2 == 0);
                    return phase() == phase_ko || phase() == phase_decision;
                }, 3 * kRoundFrames, "the match's ending"))
                return false;
            EXPECT_EQ(scene() & scene_lost1, scene_lost1) << "record 1 counted out";
        } else {
            run_for(122);
            EXPECT_EQ(phase(), phase_fight);
            h.write16(gv_scene_flags, scene() | scene_lost1);
            if (!run_until([&] { return phase() == phase_ko; }, kRestFrames, "the knock-out ending")) return false;
        }
        push_sticks(0, false);
        EXPECT_GE(most_since(mark, &FrameDraw::plain_polys), 2 * region_disc::kCharParts) << "both fighters";
        EXPECT_EQ(phase(), phase_ko);
        const int16_t round = s16(gv_round_index), seconds = s16(gv_clock_seconds);
        // the winner's display (the frame routine of the knock-out winner) left with a confirm;
        // it shows player 1's picture centred on x 160
        const size_t ending = frame_mark();
        press_at_entry(0, rg_frame_winner, press_frames(btn_start));
        if (!run_until_entry(rg_ranking_screen, kEndingFrames)) return false;
        const int16_t picture_x = static_cast<int16_t>(160 - static_cast<int16_t>(match_image::picture_width(p1_)) / 2);
        EXPECT_GT(sprites_at(ending, picture_x, 104), 0u) << "the winner's picture";
        EXPECT_EQ(s16(gv_match_winner), 0);
        EXPECT_EQ(s16(gv_ko_count), kos + 1);
        EXPECT_EQ(s16(gv_ladder_pos), n - 1);
        auto want = ladder_;
        want[n - 1] = {me.character, static_cast<int16_t>(me.wins + 1), me.losses, static_cast<int16_t>(kos + 1)};
        want[n] = {them.character, them.wins, static_cast<int16_t>(them.losses + 1), them.kos};
        EXPECT_EQ(ladder(), want);
        // the selection's list
        std::vector<int16_t> want_list = list, want_best = best;
        const int16_t ko = static_cast<int16_t>(256 * round + seconds);
        beaten_ = them.character;
        beaten_ko_ = ko;
        const auto at = std::find(list.begin(), list.end(), them.character);
        if (at == list.end()) {
            if (list.size() < unlocked_max) {   // a full list takes no more
                want_list.push_back(them.character);
                want_best.push_back(ko);
            }
        } else {
            int16_t& b = want_best[static_cast<size_t>(at - list.begin())];
            b = std::min(b, ko);
        }
        EXPECT_EQ(unlocked(), want_list);
        EXPECT_EQ(best_kos(), want_best);
        ladder_ = ladder();
        return ranking_blinks_and_leaves(static_cast<uint32_t>(n - 1));
    }

    // In the fight: Start pauses it (the pause menu's panel drawn over the still scene), down
    // moves to "QUIT", a confirm abandons the match. The series returns 1 at once, without
    // counting the match, and main opens the title again; ends there.
    bool quit_from_pause() {
        using namespace region;
        const std::vector<Rung> before = ladder();
        const int16_t pos = s16(gv_ladder_pos), kos = s16(gv_ko_count);
        const std::vector<int16_t> list = unlocked();
        queue_press(0, btn_start);
        if (!run_until_word(gv_play_active, 2, 0xFFFF, 0, 40)) return false;
        const size_t mark = frame_mark();
        run_for(6);
        for (const FrameDraw& f : frames_since(mark)) EXPECT_GT(f.lines, 0u) << "the pause panel's outline";
        queue_press(0, btn_down);
        if (!run_until_word(gv_menu_cursor, 2, 0xFFFF, 1, 40)) return false;
        queue_press(0, btn_start);
        if (!run_until([&] { return (scene() & scene_abandoned) == scene_abandoned; }, 40, "the match abandoned"))
            return false;
        EXPECT_EQ(s16(gv_play_active), 0) << "abandoned while paused";
        if (!run_until_entry(rg_title_screen, kScreenFrames)) return false;
        EXPECT_EQ(ladder(), before) << "an abandoned match is not counted";
        EXPECT_EQ(s16(gv_ladder_pos), pos);
        EXPECT_EQ(s16(gv_ko_count), kos);
        EXPECT_EQ(unlocked(), list);
        return true;
    }

    // The title (entered) left with its "BACK" row (result -1): main goes back to its attract
    // loop, whose run starts with tune 1 and the characters the series left in the records (a
    // run that did not end by itself draws none), their files in the slots. Ends in the run.
    bool title_to_attract() {
        using namespace region;
        const int16_t c0 = character_of(0), c1 = character_of(1);
        queue_press(0, btn_down, 20);
        queue_press(0, btn_down);
        queue_press(0, btn_start);
        if (!run_until_entry(rg_attract_run, kScreenFrames)) return false;
        EXPECT_EQ(s16(gv_tune), 1);
        EXPECT_EQ(character_of(0), c0);
        EXPECT_EQ(character_of(1), c1);
        EXPECT_EQ(h.read16(gv_loaded_char), 2 * c0);
        EXPECT_EQ(h.read16(gv_loaded_char + 2), 2 * c1 + 1);
        return true;
    }

    // The attract run (entered): a confirm opens its menu, down twice moves to "QUIT", a confirm
    // ends the run with -1 (the match controller's result), and main shuts down.
    bool attract_quits() {
        using namespace region;
        queue_press(0, btn_start, 8);
        if (!run_until_word(gv_menu_frames, 2, 0xFFFF, 4, 100)) return false;
        const size_t mark = frame_mark();
        queue_press(0, btn_down);
        queue_press(0, btn_down);
        if (!run_until_word(gv_menu_cursor, 2, 0xFFFF, static_cast<uint32_t>(attract_quit_item), 60)) return false;
        for (const FrameDraw& f : frames_since(mark)) EXPECT_GT(f.lines, 0u) << "the menu's panel outline";
        queue_press(0, btn_start);
        return run_until_entry(rg_clear_vram, kScreenFrames);   // the shut-down's first step
    }

    // The series part of a run, from the title (entered) to the shut-down's first step: the
    // series with `moves` steps in the selection, its first rung won (by play with `won_by_play`),
    // the second abandoned, the title left for the attract loop, the attract run's menu left
    // with -1.
    bool series_to_shut_down(unsigned moves, bool won_by_play = false) {
        return title_to_series() && series_selection(moves) && ladder_shown() && rung_match_fights() &&
               rung_won(won_by_play) && rung_match_fights() && quit_from_pause() && title_to_attract() && attract_quits();
    }

    // The shut-down: main returns 0 to the launcher, and launch_rec holds what the run changed,
    // with the program's tag and a checksum that makes it valid.
    bool shut_down(const region_launch::Launch& expected) {
        const uint32_t v0 = run_to_end(kScreenFrames);
        EXPECT_EQ(v0, 0u);
        EXPECT_TRUE(region_launch::launch_valid(h));
        EXPECT_EQ(region_launch::read_launch(h), expected);
        return v0 == 0;
    }
};

}  // namespace region_test
