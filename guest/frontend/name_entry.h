// Guest data of the front end's name entry: the editor state, the character grid and its
// page tables, the label show flags, and the save steps' result table. The values live in
// the overlay's data in guest RAM; these are their addresses.
#pragma once

#include <cstdint>

// ---- name_entry_rec: the name editor's state (guest 0x8013C5A8..0x8013C5D9) ----
// Written with 16-bit and 8-bit stores only; each field is reached by its absolute address.
constexpr uint32_t name_entry = 0x8013C5A8;
struct name_entry_rec {
    static constexpr uint32_t cursor = 0x00;       // s16: highlighted cell of the page, 0..cell_count-1
    static constexpr uint32_t name_pos = 0x02;     // s16: where the next character goes, 0..4
    static constexpr uint32_t page = 0x04;         // s16: character page 0..4
    static constexpr uint32_t page_base = 0x06;    // s16: offset in fe_name_chars of the page's first cell
    static constexpr uint32_t cell_count = 0x08;   // s16: cells on the page; the cursor's wrap bound
    static constexpr uint32_t columns = 0x0A;      // s16: cells per grid row; the step of up and down
    static constexpr uint32_t return_page = 0x0C;  // u16: fe_card_page_arg when the entry opened
    static constexpr uint32_t name = 0x18;         // 16 bytes of glyph codes; the editor writes bytes 0..4
    static constexpr uint32_t name_size = 16;
    static constexpr uint32_t name_typed = 5;      // characters the player types
    static constexpr uint32_t press = 0x28;        // 5 x s16 press counters: cross, circle, L1, R1, square
    static constexpr uint32_t press_count = 5;
};
// Indices of name_entry_rec.press.
constexpr uint32_t name_press_cross = 0;
constexpr uint32_t name_press_circle = 1;
constexpr uint32_t name_press_l1 = 2;
constexpr uint32_t name_press_r1 = 3;
constexpr uint32_t name_press_square = 4;
constexpr uint32_t name_press_start = 4;         // a counter's value when its button acts

// ---- the character grid ----
constexpr uint32_t fe_name_chars = 0x8013C550;   // glyph code of each cell, indexed by page_base + cursor
constexpr uint32_t fe_name_chars_size = 88;      // the table ends where name_entry_rec begins
constexpr uint32_t fe_name_labels = 0x8013C540;  // 7 x s16 show flags: 1 shown, -1 hidden (flags 2..4 mark the page)
constexpr uint32_t fe_name_next_tab = 0x8013C508;  // 5 x u32: R1 page handler per page
constexpr uint32_t fe_name_prev_tab = 0x8013C520;  // 5 x u32: L1 page handler per page
constexpr uint32_t fe_name_pages = 5;
constexpr uint8_t fe_name_blank = 0xEF;          // the glyph the erase button writes

// ---- the save-result step ----
constexpr uint32_t fe_save_result_tab = 0x8013C4E0;  // 10 x u32: outcome block per result + 8
