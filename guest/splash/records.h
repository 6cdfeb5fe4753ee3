// Guest data of the splash overlay and the addresses its routines use: its own data words
// behind the code, the frame-buffer words of main_rec the screens install, and the resident
// buffer the notice screen loads into.
#pragma once

#include <cstdint>

#include "guest/records.h"

// ---- the overlay's own data ----
constexpr uint32_t gv_exit_clear_rect = 0x80136918;   // s16 x, y, w, h (no word alignment needed)
constexpr uint32_t gv_start_file_name = 0x80136920;   // zero-terminated name of the start-up file

// ---- the routines ----
constexpr uint32_t splash_root = 0x80136000;
constexpr uint32_t splash_first_screen = 0x801362A4;
constexpr uint32_t splash_display_setup = 0x80136424;
constexpr uint32_t splash_second_screen = 0x80136528;
constexpr uint32_t splash_notice_screen = 0x801366EC;
constexpr uint32_t splash_mode3_exit = 0x80136894;

// ---- frame-buffer words ----
constexpr uint32_t sp_buf0 = gv_main + main_rec::buf;                        // 0x800EC360
constexpr uint32_t sp_buf1 = sp_buf0 + frame_buf_rec::size;                  // 0x800F03D8
constexpr uint32_t sp_disp_env0 = sp_buf0 + frame_buf_rec::disp_env;         // 0x800EC3BC
constexpr uint32_t sp_disp_env1 = sp_buf1 + frame_buf_rec::disp_env;         // 0x800F0434
constexpr uint32_t sp_packet_area1 = sp_buf1 + frame_buf_rec::packet_area;   // 0x800F444C
// The packet areas the display set-up gives the two buffers.
constexpr uint32_t sp_packets0 = 0x801A8000;
constexpr uint32_t sp_packets1 = 0x801D0000;

// gv_splash_gate is read at this base + 0x20.
constexpr uint32_t sp_gate_base = gv_splash_gate - 0x20;                     // 0x800E3890

// ---- the start-up sequence ----
constexpr uint32_t sp_startup_min_vblanks = 240;   // minimum on-screen time of the start-up load
constexpr uint32_t sp_first_entry = 0;             // archive entries of the two splash screens
constexpr uint32_t sp_second_entry = 6;
constexpr uint32_t sp_first_frames = 211;          // frame counts that end them
constexpr uint32_t sp_second_frames = 361;
constexpr uint32_t sp_second_gate_wait = 6;        // the second screen's gate value that holds its count
constexpr uint32_t sp_notice_entry = 34;
constexpr uint32_t gv_notice_data = 0x80154000;    // where archive entry 34 is loaded
constexpr uint32_t sp_notice_passes = 721;         // the pass that ends the notice (720 presented)
constexpr uint32_t sp_notice_pad_type = 7;         // controller 1 of this type skips the notice
constexpr uint32_t sp_final_entry = 12;
constexpr uint16_t sp_next_mode = 26;
constexpr uint16_t sp_next_menu_sel = 2;
constexpr uint16_t sp_next_word_815c = 4;
constexpr uint16_t sp_exit_mode = 3;
