// The region program's menu screens (region_main): the backdrop they share, the character
// selection, the ranking table of the one-player ladder, the title and mode selection and
// the controls demonstration; the words, tables and packets they use (gp = 0x80135888).
// Words another header names keep that name (gv_frame_count, gv_ot3d_a, gv_anim_block in
// render.h; gv_buffer, gv_ot2d, gv_packet_ptr, gv_image_table, gv_label_table in screen.h;
// gv_screen_counter, gv_camera_vec in body.h; gv_title_flag, gv_char_data in players.h;
// gv_tune, gv_music_vol in sound_services.h).
#pragma once

#include <cstdint>

#include "guest/region/screen.h"
#include "guest/region/time.h"

namespace region {

// ---- routines ----
constexpr uint32_t rg_backdrop_draw = 0x8010CBA8;   // four tiles of image 22 into gv_ot2d entry 0
constexpr uint32_t rg_select_screen = 0x8010CCDC;   // a0 = preselect, a1 = header, a2 = flags; loads n, runs on
constexpr uint32_t rg_select_body = 0x8010CCE0;     // the same and v1 = (s16) gv_param30; v0 = character
constexpr uint32_t rg_ranking_screen = 0x8010EE98;  // a0 = row to blink; v0 = 0
constexpr uint32_t rg_title_screen = 0x8010F230;    // a0 = first cursor row; v0 = result
constexpr uint32_t rg_demo_screen = 0x8010F9C0;     // no arguments

// The routines of the game flow, the pads and the menus that the screens call are named by
// their headers: rg_frame_end (pads.h), rg_ot_reset (frames.h), rg_panel_draw, rg_arrows_draw,
// rg_panel_draw_text (menus.h). So are the words gv_param30, gv_unlocked_chars, gv_best_ko,
// the packets gv_env_packet and gv_region_draw_envs (main.h), the pads' words, buffers and
// buttons (pads.h), gv_menu_choice (services.h), gv_ranking and ranking_rec (modes.h).

// ---- gp words ----
constexpr uint32_t gv_title_row_texts = region_gp + 40;   // u32 [2] -> the texts of rows 1 and 2

// ---- fixed words and program data ----
constexpr uint32_t gv_sel_model_bufs = 0x8015D7F8;   // 4 x 10752 bytes: the carousel's models
constexpr uint32_t sel_model_size = 10752;
constexpr uint32_t gv_sel_slide_table = 0x8012CB88;  // u16 [16]: offset by slide magnitude
constexpr uint32_t gv_sel_name_text = 0x8012CBAC;    // text: the name from halfword 3 on
constexpr uint32_t gv_sel_value_text = 0x8012CBD4;   // text: halfwords 4, 6, 7 written
constexpr uint32_t gv_sel_header_text_p1 = 0x8012ED74, gv_sel_header_text_p2 = 0x8012ED8C;
constexpr uint32_t gv_rank_row_sprites = 0x8012CBE8; // rank_row_rec [6]
constexpr uint32_t gv_rank_bar_colours = 0x8012CC48; // u32 [6]: command and colour of a row's bar
constexpr uint32_t gv_title_slide_table = 0x8012CC60; // u16 [17]
constexpr uint32_t gv_title_item_texts = 0x8012CC84; // u32 [3] -> the carousel items' names
constexpr uint32_t gv_title_row_results = 0x8012CC90; // s16 [4]: result of a confirm on row 1..4
constexpr uint32_t gv_demo_page_texts = 0x8012CC98;  // u32 [4] -> text of a page
constexpr uint32_t gv_demo_scripts = 0x8012CD4C;     // u32 [4] -> input script of a page
constexpr uint32_t gv_rank_text_a = 0x8012EDA4;      // text: halfwords 1, 2 counts, 5 y
constexpr uint32_t gv_rank_text_b = 0x8012EDC4;      // text: halfword 1 count, 4 y
constexpr uint32_t gv_title_pad_message = 0x8012F0A4; // text: halfword 1 the port's digit
constexpr uint32_t gv_demo_heading = 0x8012F0DC;     // text

// Images of gv_image_table the screens draw.
constexpr uint32_t backdrop_image = 22, select_banner = 23, title_banner = 24, demo_banner = 25;
constexpr uint32_t rank_row_image = 19, rank_banner = 20, demo_marker = 31, demo_pad_image = 32;

// Buttons of the frame end's word besides pads.h's.
constexpr uint32_t pad_shoulders = 0x000C;

// rank_row_rec: where a row's sprite lies and what of image 19 it shows (16 bytes).
namespace rank_row_rec {
constexpr int16_t x = 0, dy = 2, du = 4, dv = 6, w = 8, h = 10, dclut = 12;
constexpr uint32_t size = 16;
}  // namespace rank_row_rec

// The 2D table's entries the screens use beside 13 and 14 (byte offsets).
constexpr int16_t ot2d_area = 16, ot2d_env = 20;

}  // namespace region
