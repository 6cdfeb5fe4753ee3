// Texts and picture of the playfield's pre-game screens (main menu, options screen, player
// entry screen): zero-terminated strings of the overlay image, drawn with the 12 x 12 and
// 8 x 8 text routines, and the 24-byte picture rectangle the menu and the options screen
// link every frame. The bytes of each text run up to the next address listed here.
#pragma once

#include <cstdint>

#include "guest/records.h"

// ---- player entry screen ----
constexpr uint32_t gv_entry_heading_1 = 0x8013EA90;  // heading of the left half (4 bytes)
constexpr uint32_t gv_entry_prompt_1 = 0x8013EA94;   // first prompt line (8 bytes)
constexpr uint32_t gv_entry_prompt_2 = 0x8013EA9C;   // second prompt line (16 bytes)
constexpr uint32_t gv_entry_heading_2 = 0x8013EAAC;  // heading of the right half (4 bytes)
constexpr uint32_t gv_entry_blink = 0x8013EAB0;      // blinking line, 8 x 8 font (20 bytes)

// ---- options screen ----
constexpr uint32_t gv_opt_reset = 0x8013EAC4;        // item 3 and its question (12 bytes)
constexpr uint32_t gv_answer_yes = 0x8013EAD0;       // first answer, also the menu's (4 bytes)
constexpr uint32_t gv_answer_no = 0x8013EAD4;        // second answer, also the menu's (4 bytes)
constexpr uint32_t gv_opt_vib_1 = 0x8013EAD8;        // label of item 0 (16 bytes)
constexpr uint32_t gv_opt_on = 0x8013EAE8;           // value of items 0 and 1, switch non-zero (4 bytes)
constexpr uint32_t gv_opt_off = 0x8013EAEC;          // value of items 0 and 1, switch zero (4 bytes)
constexpr uint32_t gv_opt_vib_2 = 0x8013EAF0;        // label of item 1 (16 bytes)
constexpr uint32_t gv_opt_audio_1 = 0x8013EB00;      // item 2, audio mode non-zero (8 bytes)
constexpr uint32_t gv_opt_audio_0 = 0x8013EB08;      // item 2, audio mode zero (8 bytes)
constexpr uint32_t gv_opt_exit = 0x8013EB10;         // item 4 (8 bytes)
constexpr uint32_t options_case_count = 18;          // words of gv_options_cases

// ---- main menu ----
constexpr uint32_t gv_menu_item_0 = 0x8013EB60;
constexpr uint32_t gv_menu_item_1 = 0x8013EB6C;
constexpr uint32_t gv_menu_item_2 = 0x8013EB84;
constexpr uint32_t gv_menu_item_3 = 0x8013EB8C;
constexpr uint32_t gv_menu_item_4 = 0x8013EB94;
constexpr uint32_t gv_menu_question = 0x8013EB9C;
constexpr uint32_t menu_case_count = 12;             // words of gv_menu_cases

// ---- the picture both screens link at (64, 24) ----
constexpr uint32_t picture_draw_mode = 0xE1000239;   // texture page x 576, y 256, 4-bit, dithered
constexpr uint32_t picture_command = 0x65;           // textured rectangle, free size, unmodulated
constexpr uint32_t picture_clut = 0x3A37;            // x 880, y 232
constexpr int32_t picture_x = 64, picture_y = 24, picture_w = 256, picture_h = 110;

// Colour words of the menus: the entry under the cursor and the others.
constexpr uint32_t colour_lit = 0x808080;
constexpr uint32_t colour_dim = 0x202020;
// Confirm buttons of the menus and the quit prompt: start, cross, circle (0x0860).
constexpr uint32_t confirm_mask = button_start | button_cross | button_circle;
