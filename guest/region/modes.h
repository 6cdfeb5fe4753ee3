// The region program's game modes (the single-player series, the two-player match, the
// challenge mode), the series' opponent ladder and its ending sequence, and the attract run
// with its menu (region_main, gp = 0x80135888): routines, words, tables and records.
#pragma once

#include <cstdint>

#include "guest/region/time.h"

namespace region {

// ---- routines ----
constexpr uint32_t rg_series_ending = 0x80116338;      // a0 = knock-out count
constexpr uint32_t rg_attract_menu_step = 0x801166FC;  // a0 = menu state; v0 = the new state
constexpr uint32_t rg_attract_run = 0x8011693C;        // v0 = 0, or the menu's exit code
constexpr uint32_t rg_series_ladder = 0x80117484;      // a0 = player 1's character
constexpr uint32_t rg_series_mode = 0x80117828;        // v0 = 0, or the match's result
constexpr uint32_t rg_versus_mode = 0x80117BB8;        // v0 = the last result other than -2
constexpr uint32_t rg_challenge_mode = 0x80117C78;     // v0 = the last result other than -2

// Routines of the game flow the modes call that other files of the program carry.
constexpr uint32_t rg_select_image_load = 0x8011034C;  // the selection screen's image file into gv_char_data
constexpr uint32_t rg_select_screen = 0x8010CCDC;      // a0 = cursor start, a1 = player, a2 = flags; v0 = character
constexpr uint32_t rg_ranking_screen = 0x8010EE98;     // a0 = blinking row
constexpr uint32_t rg_match = 0x80116E08;              // a0 = match flags; v0 = s16 result
constexpr uint32_t rg_orbit_start = 0x8011024C;        // a0 = pitch: gv_rand_pair := (pitch, random)
constexpr uint32_t rg_frame_end = 0x80113434;          // a0 = sticks as direction bits
constexpr uint32_t rg_vibration_update = 0x80112FD4;
constexpr uint32_t rg_game_update = 0x80114654;        // a0 is not read
constexpr uint32_t rg_menu_list_draw = 0x80115328;     // a0 = menu_list_rec, a1 = frames or -1, a2 = rect_rec
constexpr uint32_t rg_panel_box_draw = 0x80114DD4;     // a0 = rect_rec, a1 = entry, a2 = style

// ---- gp words ----
constexpr uint32_t gv_param30 = region_gp + 232;       // s16: valid entries of gv_unlocked_chars
constexpr uint32_t gv_pad_held = region_gp + 240;      // u32: buttons held on either controller
constexpr uint32_t gv_match_winner = region_gp + 344;  // s16: 0 player 1, 1 player 2, 2 neither
constexpr uint32_t gv_pad_pressed = region_gp + 348;   // u32: buttons newly pressed on either controller
constexpr uint32_t gv_clock_seconds = region_gp + 492; // u16: clock steps of the timed phase
constexpr uint32_t gv_round_index = region_gp + 494;   // u16: the knock-out's round, 4 after a decision
constexpr uint32_t gv_loaded_char = region_gp + 496;   // u16 [2]: archive entry of character slots 0 and 1
constexpr uint32_t gv_ko_count = region_gp + 514;      // u16: knock-outs of the current series
constexpr uint32_t gv_menu_cursor = region_gp + 516;   // s16
constexpr uint32_t gv_menu_frames = region_gp + 518;   // u16: frames since the menu opened
constexpr uint32_t gv_clock_frames = region_gp + 532;  // u16: counted frames to the next clock step
constexpr uint32_t gv_ladder_pos = region_gp + 534;    // s16: player 1's row of gv_ranking
constexpr uint32_t gv_p1_char = region_gp + 536;       // s16
constexpr uint32_t gv_play_active = region_gp + 538;   // s16: 0 while the pause menu is open
constexpr uint32_t gv_p2_char = region_gp + 540;       // s16
constexpr uint32_t gv_best_ko = 0x80135AA8;            // s16 [20]: round x 256 + clock steps, 1024 none
constexpr uint32_t gv_unlocked_chars = 0x80135AD0;     // s16 [20]: the characters the selection offers

// ---- tables ----
constexpr uint32_t gv_ranking = 0x801473C8;            // ranking_rec [6], row 0 the top
constexpr uint32_t gv_char_strength = 0x8012EA5C;      // s16 [20] (initialised data)
constexpr uint32_t gv_attract_menus = 0x8012EA48;      // u32 [5]: menu_list_rec of attract menu n at 4 (n - 1)
constexpr uint32_t gv_attract_prompt = 0x8012ECF8;     // halfword text
constexpr uint32_t gv_ending_sprites = 0x8012EC40;     // 4 sprites of 20 bytes: buffer b's two parts at 40 b
constexpr uint32_t gv_ending_anim = 0x8012EC90;        // record 0's animation script
constexpr uint32_t gv_ending_text = 0x8012ED3C;
constexpr uint32_t gv_ending_count_text = 0x8012ED54;  // its second halfword holds the count's digit

constexpr uint32_t ranking_rows = 6, ranking_size = 8, roster_size = 20, unlocked_max = 20;
namespace ranking_rec {
constexpr int16_t character = 0, wins = 2, losses = 4, kos = 6;
}

// ---- values ----
constexpr uint32_t match_series = 0, match_versus = 0x1000, match_challenge = 0x800;
constexpr uint32_t select_series = 7, select_versus_p1 = 9, select_versus_p2 = 10, select_challenge = 3;
constexpr int16_t match_rematch = -2;
constexpr uint32_t options_series_done = 0x40000;      // gv_options: the series was completed
constexpr uint32_t best_ko_none = 1024;
constexpr uint32_t last_rung_script = 7;
constexpr uint32_t image_ending = 21, image_attract = 26;   // gv_image_table entries
constexpr uint32_t pad_confirm = 0x0860, pad_start = 0x0800, pad_up = 0x1000, pad_down = 0x4000;

}  // namespace region
