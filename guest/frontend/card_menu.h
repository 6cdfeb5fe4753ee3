// Guest data of the front end's card page change, save-slot summaries, number texts, icon
// sprites, save-slot rows and card menu page, that guest/frontend/records.h and guest/records.h do
// not already name.
#pragma once

#include <cstdint>

#include "guest/frontend/records.h"

// ---- slot_info_rec: one 120-byte save-slot summary of fe_slot_info ----
// Built by the card page change from the slot's card_slot_rec; drawn by the save-slot rows
// and the card menu page. Texts are zero-terminated glyph-code strings.
struct slot_info_rec {
    static constexpr uint32_t size = 120;
    static constexpr uint32_t count1 = 0;          // u16: sum of the 25 tally bytes
    static constexpr uint32_t count2 = 2;          // u16: entries counted in the entry list (+ flag bonuses)
    static constexpr uint32_t total1 = 4;          // u16: always 204
    static constexpr uint32_t total2 = 6;          // u16: always 60
    static constexpr uint32_t completion = 8;      // u16: low halfword of res_slot_completion
    static constexpr uint32_t picture = 10;        // s16: progress index of the slot, -1 when empty
    static constexpr uint32_t flags = 12;          // u32: copy of card_slot_rec.flags
    static constexpr uint32_t text_count1 = 16;    // count1, code 141, total1 (or 127 x 3)
    static constexpr uint32_t text_count2 = 32;    // count2, code 141, total2 (or 127 x 3)
    static constexpr uint32_t text_high = 48;      // code 140, two digits of byte_pair >> 8
    static constexpr uint32_t text_low = 64;       // code 140, two digits of (byte_pair - 1) & 0xFF
    static constexpr uint32_t digits_count1 = 80;  // three digits each
    static constexpr uint32_t digits_count2 = 88;
    static constexpr uint32_t digits_total1 = 96;
    static constexpr uint32_t digits_total2 = 104;
    static constexpr uint32_t text_percent = 112;  // completion as a percentage with one decimal
};
constexpr uint32_t fe_slot_total1 = 204;
constexpr uint32_t fe_slot_total2 = 60;
constexpr uint32_t fe_completion_full = 1000;     // completion value shown as one hundred percent

// ---- glyph codes of the summaries' texts ----
constexpr uint8_t fe_glyph_zero = 106;            // taken as a zero digit when blanking
constexpr uint8_t fe_glyph_one = 107;
constexpr uint8_t fe_glyph_blank = 239;           // replaces a leading zero digit
constexpr uint8_t fe_glyph_no_total = 127;        // stands for a hidden total
constexpr uint8_t fe_glyph_number = 140;          // leads the two number texts
constexpr uint8_t fe_glyph_slash = 141;           // between a count and its total
constexpr uint8_t fe_glyph_point = 172;           // decimal point of the percentage
constexpr uint8_t fe_glyph_percent = 188;

// ---- card pages ----
constexpr uint32_t fe_card_pages = 46;            // entries of the three page tables
// Entry actions of the page change, as fe_card_page_cases holds them.
constexpr uint32_t fe_page_build_menu = 0x801378A8;
constexpr uint32_t fe_page_reset_menu_index = 0x80137C14;
constexpr uint32_t fe_page_choice_second = 0x80137C20;
constexpr uint32_t fe_page_choice_first = 0x80137C30;
constexpr uint32_t fe_page_reset_poll = 0x80137C3C;
constexpr uint32_t fe_page_name_entry = 0x80137C48;
constexpr uint32_t fe_page_none = 0x80137C50;

// ---- icon sprites ----
constexpr uint32_t fe_icon_entry_size = 12;       // fe_icon_table entry
constexpr uint32_t fe_icon_packet_size = 20;      // GP0 0x65 sprite packet
constexpr uint8_t gp0_sprite_raw = 0x65;          // textured rectangle of free size, opaque, raw texture

// ---- card menu page quads ----
constexpr uint8_t gp0_quad_tex_raw = 0x2D;        // textured four-point polygon, opaque, raw texture
constexpr uint32_t fe_quad_packet_size = 40;
constexpr uint32_t fe_bar_tex_strip = fe_bar_tex + 4 * 2;      // strip tile descriptor
constexpr uint32_t fe_bar_tex_pictures = fe_bar_tex + 4 * 11;  // slot picture descriptors, 4 bytes per slot
constexpr uint32_t gp0_draw_mode_card_page = 0xE1000217;       // page x 448, y 256, 4-bit texels, dithering
constexpr uint32_t gp0_draw_mode_slot_row = 0xE1000208;        // page x 512, y 0, 4-bit texels, dithering
constexpr uint16_t fe_tpage_pictures = 0x87;      // page x 448, y 0, 8-bit texels
constexpr uint16_t fe_tpage_strip = 8;            // page x 512, y 0, 4-bit texels
