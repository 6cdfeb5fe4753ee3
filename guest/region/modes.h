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

// The routines of other parts of the program the modes call are named by their headers:
// rg_selection_file_load, rg_orbit_start (services.h), rg_select_screen, rg_ranking_screen
// (screens.h), rg_match (match.h), rg_frame_end, rg_vib_update (pads.h), rg_game_update
// (frames.h), rg_menu_list_draw, rg_panel_draw (menus.h). So are the words gv_param30,
// gv_unlocked_chars, gv_best_ko (main.h: the saved values), the match's words (match.h),
// gv_loaded_char (frames.h), the menu words (menus.h), the pads' words and buttons (pads.h).

// ---- gp words ----
constexpr uint32_t gv_ko_count = region_gp + 514;      // u16: knock-outs of the current series
constexpr uint32_t gv_ladder_pos = region_gp + 534;    // s16: player 1's row of gv_ranking
constexpr uint32_t gv_p1_char = region_gp + 536;       // s16
constexpr uint32_t gv_p2_char = region_gp + 540;       // s16

// ---- tables ----
constexpr uint32_t gv_ranking = 0x801473C8;            // ranking_rec [6], row 0 the top
constexpr uint32_t gv_char_strength = 0x8012EA5C;      // s16 [20] (initialised data)
constexpr uint32_t gv_attract_menus = 0x8012EA48;      // u32 [5]: menu_list_rec of attract menu n at 4 (n - 1)
constexpr uint32_t gv_attract_prompt = 0x8012ECF8;     // halfword text
constexpr uint32_t gv_ending_sprites = 0x8012EC40;     // 4 sprites of 20 bytes: buffer b's two parts at 40 b
constexpr uint32_t gv_ending_anim = 0x8012EC90;        // record 0's animation script
constexpr uint32_t gv_ending_text = 0x8012ED3C;
constexpr uint32_t gv_ending_count_text = 0x8012ED54;  // its second halfword holds the count's digit

constexpr uint32_t ranking_rows = 6, ranking_size = 8, unlocked_max = 20;
namespace ranking_rec {
constexpr int16_t character = 0, wins = 2, losses = 4, kos = 6;
}

// ---- values ----
constexpr uint32_t match_series = 0, match_versus = 0x1000, match_challenge = 0x800;
constexpr uint32_t select_series = 7, select_versus_p1 = 9, select_versus_p2 = 10, select_challenge = 3;
constexpr int16_t match_rematch = -2;
constexpr uint32_t options_series_done = 0x40000;      // gv_options: the series was completed
constexpr uint32_t last_rung_script = 7;
constexpr uint32_t image_ending = 21, image_attract = 26;   // gv_image_table entries

}  // namespace region
