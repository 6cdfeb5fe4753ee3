// Guest data of the front end's root, its scene set-up and its 3D layer (backdrop, look-at
// view, carousel objects) that guest/frontend/records.h and guest/records.h do not already name.
#pragma once

#include <cstdint>

#include "guest/gte.h"
#include "guest/records.h"

// ---- the root ----
// Upper half of main_rec: the root keeps this base in a register so that base + 288 is
// main_rec.game_mode (0x800F4470).
constexpr uint32_t gv_main_upper = gv_main + 0x8000;                  // 0x800F4350
constexpr uint32_t gv_main_upper_game_mode = main_rec::game_mode - 0x8000;  // 288
// Resident word (input_rec + 0x1C0) cleared when the front end starts and when it leaves.
constexpr uint32_t gv_input_word_1c0 = gv_input + 0x1C0;              // 0x800E54E0
// Game modes the root itself tests.
constexpr uint32_t fe_mode_carousel = 21;      // entry screen: carousel menu
constexpr uint32_t fe_mode_confirm = 35;       // entry screen: confirmation
constexpr uint32_t fe_mode_silent_exit = 28;   // leaving in this mode makes no audio call
constexpr uint32_t fe_mode_count = 36;         // entries of fe_mode_table

// Ordering tables of the two frame buffers: table of buffer b at gv_ot0 + 16504 * b; the
// backdrop goes into the last entry (4095) of the current one.
constexpr uint32_t gv_ot0 = gv_main + main_rec::buf + frame_buf_rec::ot;       // 0x800EC3D0
constexpr uint32_t gv_ot0_last = gv_main + main_rec::buf + frame_buf_rec::ot_last;  // 0x800F03CC

// ---- the scene set-up ----
constexpr uint32_t fe_model_rec_size = 32;          // records of fe_model_table
constexpr uint32_t fe_model_kind_bound = 2;         // block entries of this kind get a bound model
constexpr uint32_t fe_projection_distance = 164;

// ---- the carousel object draw ----
// Model record fields (fe_model_table entries, as the carousel draw reads them).
struct fe_model_rec {
    static constexpr uint32_t data = 0x00;          // u32: address of the model data (u16 colour count at +14)
    static constexpr uint32_t colours = 0x04;       // u32: address of the colour words
    static constexpr uint32_t part = 0x08;          // u32: handed to res_draw_scene_part
};
constexpr uint32_t fe_model_data_colour_count = 14;  // u16 in the model data

// Scratchpad words the resident scene drawer reads after a carousel object's set-up.
constexpr uint32_t sp_colour_table = 0x1F800000;    // tinted colour words, one per source colour
constexpr uint32_t sp_half_3c4 = 0x1F8003C4;        // cleared before every draw
constexpr uint32_t sp_half_3c6 = 0x1F8003C6;        // cleared before every draw
constexpr uint32_t sp_byte_3f4 = 0x1F8003F4;        // cleared before every draw
// The tinted table must end below sp_half_3c4: at most this many colour words are tinted.
constexpr uint32_t sp_colour_table_max = (sp_half_3c4 - sp_colour_table) / 4;  // 241

