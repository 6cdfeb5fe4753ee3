// Guest data of the scene player's disc side: the disc position and file records, the
// scene data file's header and the fixed areas its parts are read to, the stream ring
// word, the stream scene root's descriptors and the words of the scene's sector-by-sector
// reader. The module's own words are guest data of the overlay (from 0x8013C050 on); the
// routines read and write them where they lie.
#pragma once

#include <cstdint>

#include "guest/records.h"
#include "guest/scenestream/player.h"
#include "guest/scenestream/scene_data.h"   // the model work block words the stream root sets

// ---- disc positions and files ----
// cd_pos_rec: the drive's 4-byte disc position, always passed by address. The module never
// decodes it: res_cd_pos_to_int and res_cd_int_to_pos convert it to and from a sector number.
struct cd_pos_rec {
    static constexpr uint32_t size = 4;
    static constexpr uint32_t minute = 0;         // BCD
    static constexpr uint32_t second = 1;         // BCD, 0x00..0x59
    static constexpr uint32_t sector = 2;         // BCD, 0x00..0x74
    // byte 3 is neither read nor written by the module
};
constexpr uint32_t cd_sectors_per_second = 75;
constexpr uint32_t cd_sector_bytes = 2048;
constexpr uint32_t cd_sector_shift = 11;
constexpr uint32_t cd_sector_words = cd_sector_bytes / 4;     // res_cd_get_sector count of a whole sector

// cd_file_rec: 24 bytes filled by res_cd_find_file (or res_lookup_stream_file); the module
// reads only the position and the size. Its own address is the parameter block of the read
// command (its first four bytes are the position).
struct cd_file_rec {
    static constexpr uint32_t rec_size = 24;
    static constexpr uint32_t pos = 0x00;         // cd_pos_rec of the file's first sector
    static constexpr uint32_t size = 0x04;        // u32: bytes
};

// Drive commands the module issues (res_cd_command / res_cd_command_wait a0).
constexpr uint32_t cd_cmd_set_pos = 2;            // a1 = cd_pos_rec
constexpr uint32_t cd_cmd_read = 6;               // a1 = cd_file_rec (its position)
constexpr uint32_t cd_cmd_pause = 9;
constexpr uint32_t cd_cmd_demute = 12;
constexpr uint32_t cd_cmd_channel = 13;           // a1 = channel block
constexpr uint32_t cd_cmd_set_mode = 14;          // a1 = mode word
constexpr uint32_t cd_cmd_get_pos = 16;           // a2 = 8-byte result, bytes 0..2 the position
constexpr uint32_t cd_cmd_seek = 21;              // a1 = cd_pos_rec
constexpr uint32_t cd_cmd_play = 27;              // start reading at the position reached
constexpr uint32_t cd_status_done = 2;            // res_cd_wait_command: the command completed
constexpr uint32_t cd_mode_double_speed = 0x80;   // mode byte of the reader's set-mode command
// Channel block of command 13: +0 u8 1, +1 u8 channel, +2 u16 0.
struct cd_channel_block {
    static constexpr uint32_t size = 4;
    static constexpr uint32_t file = 0;
    static constexpr uint32_t channel = 1;
    static constexpr uint32_t pad = 2;
};
constexpr uint32_t cd_get_pos_result_size = 8;

// ---- the stream ring and the stream reads ----
constexpr uint32_t ss_ring_default_sectors = 40;          // a ring size of 0 means this
constexpr uint32_t ss_stream_start_skip = 5;              // streams start this many sectors into their file
constexpr uint32_t ss_frame_fetch_limit = 1500000;        // the fetch gives up once this many attempts failed (+2)

// ---- the scene data file ----
// scene_file_hdr: the file's first sector. Parts are counted in sectors from the file's
// first sector; every read is of whole sectors.
struct scene_file_hdr {
    static constexpr uint32_t install_sector = 0x00;
    static constexpr uint32_t install_size = 0x04;   // 0 = no install part
    static constexpr uint32_t data_sector = 0x10;
    static constexpr uint32_t data_size = 0x14;
    static constexpr uint32_t hdr_word = 0x18;
    static constexpr uint32_t flags = 0x1C;
    static constexpr uint32_t frame_limit = 0x20;
};
// The scene data buffer receives the header sector, then the scene data part; the install
// part goes just past the header words the lookup still needs. The buffer ends where the
// VRAM save area of the set-up begins.
constexpr uint32_t gv_ss_install_area = ss_scene_data_buf + 0x24;
constexpr uint32_t gv_ss_vram_save = 0x80196000;

// ---- the scene's sector-by-sector reader ----
constexpr uint32_t scene_read_busy = 0x8013C760;     // 1 while a read runs
constexpr uint32_t scene_read_left = 0x8013C770;     // sectors not yet copied
constexpr uint32_t scene_read_dest = 0x8013C774;     // where the next sector goes
constexpr uint32_t scene_read_tail = 0x8013C778;     // count handed to the copy of the last sector
constexpr uint32_t scene_read_prev_cb = 0x8013C77C;  // sector-ready routine installed before the read
constexpr uint32_t ss_sector_ready = 0x8013AE90;     // the reader's sector-ready routine
constexpr uint32_t cd_status_data_ready = 1;         // the only status the sector-ready routine acts on
constexpr uint32_t ss_read_mode_vsyncs = 3;          // vertical blanks waited after the set-mode command

// ---- the stream scene root ----
// stream_desc_rec: 40-byte descriptors indexed by the root's a0. Only 14 fit before the
// module's globals; the frame limit the root tests is always descriptor 0's.
struct stream_desc_rec {
    static constexpr uint32_t size = 40;
    static constexpr uint32_t file_ref = 0x00;    // a1 of res_lookup_stream_file
    static constexpr uint32_t flags = 0x08;       // bit 1: the stream carries audio
    static constexpr uint32_t frame_limit = 0x0C; // read in descriptor 0 only; 0 = none
    static constexpr uint32_t file = 0x10;        // cd_file_rec filled by res_lookup_stream_file
};
constexpr uint32_t stream_desc_audio = 0x2;
constexpr uint32_t gv_ss_stream_desc_count = 14;
constexpr uint32_t gv_ss_stream_frame_limit = gv_ss_stream_descs + stream_desc_rec::frame_limit;  // 0x8013C250
constexpr uint32_t ss_msg_no_scene_data = 0x8013C07C;    // format string printed when main_rec.scene_data is 0
constexpr uint32_t ss_scene_id_no_step = 70;             // scene whose passes leave out res_step_scene
constexpr uint32_t ss_ring_low_water = 3;                // a frame is dropped only while more are queued
constexpr uint32_t ss_lag_catch_up = 3;                  // vertical blanks of lag that start a catch-up
constexpr uint32_t ss_root_vsync_wait = 2;
// Indices the root treats apart.
constexpr uint32_t ss_stream_nibbles = 12;               // saves and sets bits 16-19 of every scene model's word
constexpr uint32_t ss_stream_scaled_camera = 6;          // opcode 3 goes to the scaled camera handler
constexpr uint32_t ss_scaled_camera_handler = 0x80138094;
constexpr uint32_t ss_model_nibble_bits = 0x000F0000;
// The root's draw area: 384 x 180 at y 30 (buffer 0) and y 286 (buffer 1), drawn with the
// offsets (0, 0) and (0, 256); VRAM is cleared over 384 x 512 first.
constexpr uint32_t ss_draw_x = 0, ss_draw_w = 384, ss_draw_h = 180;
constexpr uint32_t ss_draw_y0 = 30, ss_draw_y1 = 286, ss_draw_ofs_y1 = 256;
constexpr uint32_t ss_clear_w = 384, ss_clear_h = 512;
// Render words the root sets for its frames (gv_render_cfg +0x24, +0x28, +0x2C).
constexpr uint32_t ss_stream_cfg_24 = 0xF000, ss_stream_cfg_28 = 0x1000, ss_stream_cfg_2c = 0x4400;
