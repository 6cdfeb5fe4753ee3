// Guest data of the frontend overlay (slot A, guest 0x80136000): the state words and the
// read-only tables that several front-end routines share, and the other guest memory the
// front end reads. The values live in guest RAM; these are their addresses.
#pragma once

#include <cstdint>

// ---- state words (written and read at run time) ----
constexpr uint32_t fe_card_page_arg = 0x8013AF50;      // u16: argument of the current card page
constexpr uint32_t fe_menu_index = 0x8013AF52;         // s16: selected item of the current menu
constexpr uint32_t fe_slot_mode = 0x8013AF54;          // s16: 0 item list, 1 save-slot list
constexpr uint32_t fe_card_page = 0x8013AF56;          // s16: card page 0..45
constexpr uint32_t fe_name_exit_arg = 0x8013AF58;      // s16: argument handed to page 16
constexpr uint32_t fe_choice_index = 0x8013AF5A;       // s16: answer 0 or 1 of a two-choice question
constexpr uint32_t fe_card_poll_count = 0x8013AF5C;    // s16: passes of the card worker's poll handler
constexpr uint32_t fe_shoulder_held = 0x8013AF5E;      // s16: 0 none, 1 or 2 which shoulder button
constexpr uint32_t fe_card_word_a = 0x8013AF60;        // u16: cleared when the card menu opens
constexpr uint32_t fe_card_word_b = 0x8013AF62;        // u16: as fe_card_word_a
constexpr uint32_t fe_card_flag = 0x8013AF64;          // s16: 0 or 1, set by two card result handlers
constexpr uint32_t fe_fade_phase = 0x8013AF66;         // s16: 0 fading in, 1 steady, 2 fading out
constexpr uint32_t fe_fade_level = 0x8013AF68;         // u16: 0..30 (30 = black)
constexpr uint32_t fe_entry_mode = 0x8013AF6A;         // s16: 21, 35 or -1
constexpr uint32_t fe_item0_enabled = 0x8013AF6C;      // s16: carousel item 0 offered
constexpr uint32_t fe_backdrop_angle = 0x8013AF70;     // s32: backdrop rotation accumulator
constexpr uint32_t fe_backdrop_speed = 0x8013AF74;     // s32: per-frame increment of fe_backdrop_angle
constexpr uint32_t fe_carousel_angle = 0x8013AF78;     // s32: carousel ring angle (4096 per turn)
constexpr uint32_t fe_item_enabled = 0x8013AFE8;       // 5 x s16: 1 shown and selectable, -1 not
constexpr uint32_t fe_saved_vsync_callback = 0x8013B210;  // u32: callback installed before the front end
constexpr uint32_t fe_model_table = 0x8013B214;        // u32: address of the 32-byte model records
constexpr uint32_t fe_slot_info = 0x8013B218;          // 4 x 120 bytes: save-slot summaries
constexpr uint32_t fe_slot_info_size = 120;
constexpr uint32_t fe_status_text = 0x80141554;        // 8 bytes: caption of carousel item 2

// ---- read-only tables and texts (come with the overlay's guest data) ----
constexpr uint32_t fe_window_cases = 0x8013A990;       // 6 x u32 code addresses
constexpr uint32_t fe_panel_cases = 0x8013A9A8;        // 9 x u32 code addresses
constexpr uint32_t fe_screen_rect = 0x8013A9CC;        // 4 x s16: x, y, w, h
constexpr uint32_t fe_mode_table = 0x8013A9D8;         // 36 x u32: root dispatch per game mode
constexpr uint32_t fe_card_page_cases = 0x8013AA68;    // 46 x u32: entry action per card page
constexpr uint32_t fe_card_page_handlers = 0x8013AB20; // 46 x u32: menu handler per card page
constexpr uint32_t fe_card_worker_cases = 0x8013ABD8;  // 46 x u32: worker operation per card page
constexpr uint32_t fe_card_result_cases1 = 0x8013ACB8; // six tables of 10 x u32, result code + 8
constexpr uint32_t fe_card_result_cases2 = 0x8013ACE0;
constexpr uint32_t fe_card_result_cases3 = 0x8013AD08;
constexpr uint32_t fe_card_result_cases4 = 0x8013AD30;
constexpr uint32_t fe_card_result_cases5 = 0x8013AD58;
constexpr uint32_t fe_card_result_cases6 = 0x8013AD80;
constexpr uint32_t fe_picture_rects = 0x8013ADA8;      // 4 x (4 x s16)
constexpr uint32_t fe_msg_bad_picture = 0x8013ADC8;    // format text
constexpr uint32_t fe_carousel_scale = 0x8013ADD8;     // 4 x s32
constexpr uint32_t fe_progress_names = 0x8013ADF0;     // consecutive zero-terminated names
constexpr uint32_t fe_progress_name_of_progress = 0x8013AF28;  // 25 x s8
constexpr uint32_t fe_start_file_alt = 0x8013AF7C;     // text
constexpr uint32_t fe_start_file = 0x8013AF84;         // text
constexpr uint32_t fe_bar_tex = 0x8013AFAC;            // n x 4: u16 colour table, byte u, byte v
constexpr uint32_t fe_picture_of_progress = 0x8013AFF4;  // 25 bytes
constexpr uint32_t fe_digit_glyphs = 0x8013B018;       // 10 bytes
constexpr uint32_t fe_glyph_widths = 0x8013B024;       // 256 bytes
constexpr uint32_t fe_icon_table = 0x8013B124;         // n x 12 bytes

// ---- other guest memory the front end reads ----
constexpr uint32_t fe_model_block = 0x80154000;        // count byte, then 4-byte entries from +4
constexpr uint32_t fe_picture_bank = 0x80170000;       // slot pictures, one every 2592 bytes
constexpr uint32_t fe_picture_size = 2592;
constexpr uint32_t gv_tally_records = 0x80102400;      // 30 x 16 bytes; byte +1 summed
