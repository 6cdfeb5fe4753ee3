// The slot pictures of the save-data screens: the layout of a picture in fe_picture_bank
// (the console's texture-image layout, as far as the front end reads it) and the
// video-memory row that receives each slot's colour table.
#pragma once

#include <cstdint>

// ---- a picture of fe_picture_bank (one every fe_picture_size bytes) ----
struct picture_rec {
    static constexpr uint32_t id = 0x00;           // u32: 0x10
    static constexpr uint32_t id_value = 0x10;
    static constexpr uint32_t flags = 0x04;        // u32: bits 0-3 the kind
    static constexpr uint32_t block_len = 0x08;    // u32: kinds 8, 9: colour-table block length, its 12-byte header included
    static constexpr uint32_t data = 0x14;         // kind 2: pixels; kinds 8, 9: colour-table data
    static constexpr uint32_t block_header = 12;   // header (length, rectangle) ahead of a block's data
};
constexpr uint32_t picture_kind_16bit = 2;         // 16-bit colour, no colour table
constexpr uint32_t picture_kind_4bit = 8;          // 4-bit with a colour table
constexpr uint32_t picture_kind_8bit = 9;          // 8-bit with a colour table

// The bank reaches at most to the end of main RAM: a picture must lie wholly below this.
constexpr uint32_t fe_picture_bank_end = 0x80200000;

// ---- colour-table row of slot s: x 448, y 252 + s, 256 x 1 ----
constexpr uint32_t picture_clut_x = 448;
constexpr uint32_t picture_clut_y = 252;
constexpr uint32_t picture_clut_w = 256;
constexpr uint32_t picture_clut_h = 1;
constexpr uint32_t picture_slot_count = 4;          // fe_picture_rects holds one rectangle per slot
