// Guest data of the front end's text lines: the bank of fixed text lines that the menus,
// the card screens and the name entry draw, the per-page line table of the card-screen page
// texts with its case table, and the drawing routines that read them. The values live in
// the overlay's data in guest RAM; these are their addresses and layouts.
#pragma once

#include <cstdint>

// ---- text_line_rec: one line of the bank (36 bytes) ----
struct text_line_rec {
    static constexpr uint32_t size = 36;
    static constexpr uint32_t x = 0x00;     // s16: screen x; negative centres the line on x 192
    static constexpr uint32_t y = 0x02;     // s16: screen y (top edge of the 16-pixel glyph cells)
    static constexpr uint32_t text = 0x04;  // 32 bytes: zero-terminated glyph codes
    static constexpr uint32_t text_size = 32;
};
// x values with a meaning of their own in the message lines and the page texts.
constexpr int16_t text_x_blink = -2;        // drawn (centred) on 11 frames out of every 20
constexpr int16_t text_x_after_name = -3;   // drawn after the selected slot's name, the pair centred

// ---- fe_text_lines: the bank, record k at fe_text_lines + 36 k ----
constexpr uint32_t fe_text_lines = 0x80140470;
constexpr uint32_t fe_text_line(uint32_t k) { return fe_text_lines + text_line_rec::size * k; }

// Records of the bank that the drawers address directly.
constexpr uint32_t fe_line_message_wait = 0;     // 0..2: three-line message of selector 1
constexpr uint32_t fe_line_message_card = 42;    // 42..44: three-line message of any other selector
constexpr uint32_t fe_line_choice = 112;         // 112, 113: the two answers of a two-choice question
constexpr uint32_t fe_line_heading = 114;        // 114..116: carousel page headings
constexpr uint32_t fe_line_heading0_extra = 117; // 117, 118: extra lines of heading 0
constexpr uint32_t fe_line_heading1_extra = 119;
constexpr uint32_t fe_line_status = 120;         // extra line of heading 2; its text is fe_status_text
constexpr uint32_t fe_line_card_menu = 121;      // 121..125: the five-item card menu
constexpr uint32_t fe_line_mode = 127;           // 127; then 128, or 129 for mode 1
constexpr uint32_t fe_line_empty_slot = 130;     // 130, 131: a save-slot row; row n 48 pixels lower
constexpr uint32_t fe_line_name_labels = 132;    // 132..138: the name entry's labels
constexpr uint32_t fe_line_default_name = 139;   // its text is handed out as the default slot name
constexpr uint32_t fe_line_card_loop_menu = 140; // 140..146: the card loops' menu
constexpr uint32_t fe_line_card_view = 146;      // 146, 147: the comparison view's two lines

constexpr uint8_t fe_glyph_row_digit = 0x6B;     // glyph of row 0 patched into an empty-slot row

// ---- card-screen page texts ----
// One entry per page number (not minus 2): s16 first record, s16 record count.
constexpr uint32_t fe_card_page_lines = 0x80141940;
struct page_lines_rec {
    static constexpr uint32_t size = 4;
    static constexpr uint32_t first = 0x00;
    static constexpr uint32_t count = 0x02;
};
// Case table of the page-text drawer, entry page - 2 for pages 2..49: the drawing block or
// the return. It lies right after the drawer's code, right before fe_text_lines.
constexpr uint32_t fe_card_page_jump = 0x801403B0;
constexpr uint32_t fe_card_page_jump_count = 48;
constexpr uint32_t fe_page_texts_draw = 0x801401D4;    // case: draw the page's lines
constexpr uint32_t fe_page_texts_return = 0x80140370;  // case: nothing to draw

// ---- the routines ----
constexpr uint32_t fe_draw_page_heading = 0x8013FB30;   // a0 = page 0..2
constexpr uint32_t fe_status_text_addr = 0x8013FC20;    // v0 = text of record 120
constexpr uint32_t fe_draw_card_menu_list = 0x8013FC2C; // a0 = selected, a1 = 5 s16 flags
constexpr uint32_t fe_default_name_addr = 0x8013FD44;   // v0 = text of record 139
constexpr uint32_t fe_draw_name_labels = 0x8013FD50;    // a0 = 7 s16 flags
constexpr uint32_t fe_draw_card_loop_list = 0x8013FDE4; // a0 = selected, a1 = 7 s16 flags
constexpr uint32_t fe_draw_card_view_lines = 0x8013FEA0;
constexpr uint32_t fe_draw_message = 0x8013FEFC;        // a0 = 1: records 0..2, else 42..44
constexpr uint32_t fe_draw_choices = 0x8013FFEC;        // a0 = chosen answer
constexpr uint32_t fe_draw_mode_lines = 0x80140074;     // a0 = mode
constexpr uint32_t fe_draw_empty_slot_row = 0x801400F4; // a0 = row 0..3
constexpr uint32_t fe_draw_page_texts = 0x8014016C;     // the texts of fe_card_page
constexpr uint32_t fe_draw_name_screen = 0x8013BC64;    // one frame of the name-entry screen
