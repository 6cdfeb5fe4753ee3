// Guest data of the front end's screen loops (carousel menu, confirmation, card menu), the
// fade step with its overlay and the carousel menu's opening, frame step and emblem, that
// guest/frontend/records.h and guest/records.h do not already name.
#pragma once

#include <cstdint>

#include "guest/records.h"

// ---- the two frame buffers of main_rec ----
constexpr uint32_t gv_frame_buf0 = gv_main + main_rec::buf;                                // 0x800EC360
constexpr uint32_t gv_frame_buf1 = gv_frame_buf0 + frame_buf_rec::size;                    // 0x800F03D8
constexpr uint32_t gv_draw_env0 = gv_frame_buf0 + frame_buf_rec::draw_env;                 // 0x800EC360
constexpr uint32_t gv_disp_env0 = gv_frame_buf0 + frame_buf_rec::disp_env;                 // 0x800EC3BC
constexpr uint32_t gv_ot_first0 = gv_frame_buf0 + frame_buf_rec::ot;                       // 0x800EC3D0: entry 0
constexpr uint32_t gv_ot_last0 = gv_frame_buf0 + frame_buf_rec::ot_last;                   // 0x800F03CC: entry 4095

// ---- fade ----
constexpr uint32_t fe_fade_black = 30;        // fe_fade_level of a black screen
constexpr uint32_t fe_fade_end = 31;          // a fade-out ends when the level reaches this
// The overlay: a semi-transparent 384 x 240 rectangle at (0, 0) in subtractive mode.
constexpr uint32_t fe_screen_w = 384;
constexpr uint32_t fe_screen_h = 240;
constexpr uint8_t gp0_rect_semi = 0x62;       // monochrome rectangle of free size, semi-transparent
constexpr uint32_t gp0_draw_mode_subtract = 0xE1000240;  // semi-transparency 2 (back - front), dithering, page 0
constexpr uint32_t fe_overlay_rect_size = 16;
constexpr uint32_t fe_overlay_mode_size = 8;

// ---- fe_fade_phase values ----
constexpr uint32_t fe_phase_fade_in = 0;
constexpr uint32_t fe_phase_steady = 1;
constexpr uint32_t fe_phase_fade_out = 2;

// ---- game modes the screens write ----
constexpr uint32_t fe_mode_item0 = 22;        // carousel item 0 confirmed
constexpr uint32_t fe_mode_item1 = 14;        // carousel item 1 confirmed; confirmation: first answer
constexpr uint32_t fe_mode_item2 = 28;        // carousel item 2 confirmed
constexpr uint32_t fe_mode_cancel = 13;       // carousel cancelled; card menu left with no entry screen
constexpr uint32_t fe_mode_zero = 0;          // confirmation: second answer
constexpr uint32_t fe_mode_three = 3;
constexpr uint32_t fe_mode_confirm_screen = 35;   // the confirmation screen
constexpr uint32_t fe_mode_carousel_screen = 21;  // the carousel menu screen
constexpr uint32_t fe_confirm_page = 35;      // card-screen text page of the confirmation screen

// ---- card access ----
constexpr uint32_t card_req_close = 9;        // res_card_request: end card access
constexpr uint32_t fe_card_menu_page_arg = 5; // fe_card_page_arg when the card menu opens

// ---- worker thread bodies the screens start ----
constexpr uint32_t fe_carousel_worker = 0x80138370;  // guest code the host runs; no translated routine
constexpr uint32_t fe_card_worker = 0x8013829C;

// ---- carousel menu ----
constexpr uint32_t fe_carousel_items = 3;
constexpr int32_t fe_carousel_step = -512;    // ring angle per item; item 1 sits at -512
constexpr uint32_t gv_tally_count = 30;       // records of gv_tally_records
constexpr uint32_t gv_tally_size = 16;
constexpr uint32_t gv_tally_field = 1;        // the byte summed
constexpr uint8_t fe_no_digit = 127;          // glyph shown in place of an unknown number
constexpr uint32_t res_tally_ready = 0x80096580;  // a0 = 24; only v0 > 0 is used
constexpr uint32_t fe_tally_query = 24;
// Sounds of the menus (res_play_sound).
constexpr uint32_t snd_cursor = 0;
constexpr uint32_t snd_cancel = 1;
constexpr uint32_t snd_confirm = 3;

// ---- carousel emblem: two textured four-point polygons (gp0_quad_tex_raw) in ordering-table entry 0 ----
constexpr uint32_t fe_emblem_packet = 40;     // bytes per polygon packet
constexpr uint32_t fe_emblem_tpage = 8;       // texture page at VRAM (512, 0), 4-bit texels
constexpr uint32_t fe_emblem_clut1 = 0x3EE0;  // colour table at VRAM (512, 251)
constexpr uint32_t fe_emblem_clut2 = 0x3EDF;  // colour table at VRAM (496, 251)
