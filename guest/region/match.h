// The region program's match flow (region_main): the match controller, the round loop with its
// knock-out and decision endings, the pause menu step, the challenge run and the two-digit
// number texts; the gp words, texts, scripts and menu lists they share (gp = 0x80135888).
#pragma once

#include <cstdint>

#include "guest/region/player.h"
#include "guest/region/time.h"

namespace region {

// ---- routines ----
constexpr uint32_t rg_match = 0x80116E08;             // a0 = flags; v0 = s16 result
constexpr uint32_t rg_round_loop = 0x80115734;        // v0 = 1 abandoned, 0 played to its end
constexpr uint32_t rg_pause_step = 0x80115564;        // loads gv_play_active, runs on into the body
constexpr uint32_t rg_pause_body = 0x80115568;        // v0 = gv_play_active; v0 = 1 abandoned, else 0
constexpr uint32_t rg_challenge_run = 0x80116BB0;     // v0 = the pause step's non-zero result, else 0
constexpr uint32_t rg_round_digits = 0x8011822C;      // a0 = n, a1 = a3 = v, hi = v x 0x66666667 high word
constexpr uint32_t rg_clock_digits = 0x801182A0;      // a1 = v0 = v, hi as above

// The routines of other parts of the program these call are named by their headers: the
// frame routines (frames.h), rg_attract_run (modes.h), rg_menu_list_draw and rg_panel_draw
// (menus.h), rg_effect_clear, rg_camera_reset, rg_orbit_start and rg_camera_aux_reset
// (services.h). So are the words gv_pad_held, gv_pad_pressed and the buttons (pads.h),
// gv_loaded_char, gv_char_file_name (frames.h), gv_ko_count, gv_ladder_pos (modes.h),
// gv_menu_cursor, gv_menu_frames and menu_list_rec (menus.h).

// ---- gp words ----
constexpr uint32_t gv_match_winner = region_gp + 344; // s16: 0 record 0, 1 record 1, 2 neither
constexpr uint32_t gv_round_results = region_gp + 364;// s16[3]: gv_round_score at each round's bell
constexpr uint32_t gv_frame_routine = region_gp + 488;// u32: frame routine of the match's closing scene
constexpr uint32_t gv_clock_seconds = region_gp + 492;// s16: clock steps of the timed phase
constexpr uint32_t gv_round_index = region_gp + 494;  // s16: round 0..2, 3 after the third, 4 decided
constexpr uint32_t gv_clock_frames = region_gp + 532; // s16: counted frames until the next clock step
constexpr uint32_t gv_play_active = region_gp + 538;  // s16: 1 play runs, 0 paused

// ---- program data ----
constexpr uint32_t gv_digit_text_a = 0x8012EB24;      // round and clock text: +8 round, +12 tens, +14 units
constexpr uint32_t gv_digit_text_b = 0x8012EB38;      // challenge clock text: +6 tens, +8 units
namespace digit_text_a {
constexpr int16_t round = 8, tens = 12, units = 14;
}
namespace digit_text_b {
constexpr int16_t tens = 6, units = 8;
}
constexpr uint32_t gv_pause_heading = 0x8012EDFC;     // text above the pause menu
constexpr uint32_t gv_winner_text = 0x8012ED18;       // drawn with the winner's picture
constexpr uint32_t gv_no_winner_text = 0x8012ED2C;    // drawn when neither has won

// Menu lists (menu_list_rec: s32 count, then the items).
constexpr uint32_t menu_pause_cpu = 0x8012E99C;       // pause: match against the computer
constexpr uint32_t menu_pause_challenge = 0x8012E9A8; // pause: the challenge run
constexpr uint32_t menu_pause_two = 0x8012E9B4;       // pause: two-player match
constexpr uint32_t menu_after_challenge = 0x8012E9C0; // after a challenge run
constexpr uint32_t menu_after_two = 0x8012E9CC;       // after a two-player match

// Animation scripts of the match (headers of rg_script_start).
constexpr uint32_t script_start_a = 0x8012EB44;       // +8 patched: 2048 + d
constexpr uint32_t script_start_b = 0x8012EB6C;       // +8 patched: 2048 - d
constexpr uint32_t script_decision_win = 0x8012EB90;
constexpr uint32_t script_decision_close = 0x8012EBB0; // loser by one round
constexpr uint32_t script_decision_odd = 0x8012EBCC;  // loser, (i ^ m) & 1 = 1
constexpr uint32_t script_decision_even = 0x8012EBE8; // loser, (i ^ m) & 1 = 0
constexpr uint32_t script_ko_fresh = 0x8012EC04;      // knock-out winner, fatigue 0
constexpr uint32_t script_ko_tired = 0x8012EC14;      // fatigue 1..32
constexpr uint32_t script_ko_spent = 0x8012EC24;      // fatigue above 32
constexpr uint32_t script_ko_champion = 0x8012EC34;   // record 0 against the computer, ladder row <= 1

// ---- values ----
constexpr uint16_t scene_losers = 0xC000, scene_abandoned = 0xC800;
constexpr uint16_t scene_lost0 = 0x4000, scene_lost1 = 0x8000;
constexpr uint16_t scene_two_players = 0x1000, scene_challenge = 0x0010;
constexpr uint16_t phase_keep = 0x10FF, phase_keep_losers = 0xD0FF;
constexpr uint16_t phase_fight = 0x0200, phase_rest = 0x0300, phase_intro = 0x0500, phase_call = 0x0600,
                   phase_ko = 0x0800, phase_decision = 0x0C00;
constexpr int16_t sound_cursor = 1, sound_choose = 2, sound_bell = 13;
constexpr int16_t clock_reload = 60, clock_last = 59;

}  // namespace region
