// Guest data of the scene player of the scenestream overlay: the scene descriptors, the
// scene globals the set-up writes, the stream command records and their handler table, the
// saved screen state, and the frame-buffer words the frame loops present. The tables live
// in the overlay's guest data image; the routines read them from guest memory.
#pragma once

#include <cstdint>

#include "guest/records.h"

// ---- frame words: the two frame buffers of main_rec and what the loops hand on ----
constexpr uint32_t ss_frame_buf0 = gv_main + main_rec::buf;                           // 0x800EC360
constexpr uint32_t ss_frame_buf1 = ss_frame_buf0 + frame_buf_rec::size;               // 0x800F03D8
constexpr uint32_t ss_draw_env0 = ss_frame_buf0 + frame_buf_rec::draw_env;            // 0x800EC360
constexpr uint32_t ss_draw_env1 = ss_frame_buf1 + frame_buf_rec::draw_env;            // 0x800F03D8
constexpr uint32_t ss_disp_env0 = ss_frame_buf0 + frame_buf_rec::disp_env;            // 0x800EC3BC
constexpr uint32_t ss_disp_env1 = ss_frame_buf1 + frame_buf_rec::disp_env;            // 0x800F0434
constexpr uint32_t ss_ot0 = ss_frame_buf0 + frame_buf_rec::ot;                        // 0x800EC3D0: entry 0
constexpr uint32_t ss_ot_last0 = ss_frame_buf0 + frame_buf_rec::ot_last;              // 0x800F03CC: entry 4095
constexpr uint32_t ss_extra_ot0 = ss_frame_buf0 + frame_buf_rec::extra_ot;            // 0x800F03D0
constexpr uint32_t ss_packet_area0 = ss_frame_buf0 + frame_buf_rec::packet_area;      // 0x800F03D4
constexpr uint32_t ss_packet_area1 = ss_frame_buf1 + frame_buf_rec::packet_area;      // 0x800F444C
constexpr uint32_t ss_clear_flag0 = ss_frame_buf0 + frame_buf_rec::clear_flag;        // 0x800EC378
constexpr uint32_t ss_clear_flag1 = ss_frame_buf1 + frame_buf_rec::clear_flag;        // 0x800F03F0
// Address of a field of frame buffer i (0 or 1).
constexpr uint32_t ss_frame_field(uint32_t i, uint32_t field) { return ss_frame_buf0 + frame_buf_rec::size * i + field; }

// Packet areas of the two buffers while a scene plays, and the standard ones put back after it.
constexpr uint32_t ss_scene_packets0 = 0x801C6000;
constexpr uint32_t ss_scene_packets1 = 0x801DF000;
constexpr uint32_t ss_std_packets0 = 0x801A8000;
constexpr uint32_t ss_std_packets1 = 0x801C1000;

// ---- scratchpad ----
// Scratchpad halfwords into which scene draws copy gv_render_cfg +0x24 and +0x28.
constexpr uint32_t ss_draw_param_block = 0x1F8003C0;

// ---- scene_desc_rec: one scene of the player, 28 bytes ----
constexpr uint32_t gv_ss_scene_descs = 0x8013C090;
struct scene_desc_rec {
    static constexpr uint32_t size = 28;
    static constexpr uint32_t vsync = 0x00;        // u8: argument of the frame wait
    static constexpr uint32_t ring_sectors = 0x01; // u8: stream ring size in sectors, 0 = 40
    static constexpr uint32_t fade_kind = 0x03;    // u8: closing fade, index of gv_ss_fade_cases
    static constexpr uint32_t data_name = 0x04;    // u32: guest address of the data file's name
    static constexpr uint32_t stream_name = 0x08;  // u32: guest address of the stream file's name
    static constexpr uint32_t hdr_word = 0x0C;     // u32, from the data file's header
    static constexpr uint32_t flags = 0x10;        // u32, from the data file's header
    static constexpr uint32_t frame_limit = 0x14;  // u32, from the data file's header; 0 = none
    static constexpr uint32_t stream_pos = 0x18;   // cd_pos_rec: the stream file's position
};
// scene_desc_rec.flags
constexpr uint32_t scene_double_speed = 0x1;       // bit 0: double-speed stream
constexpr uint32_t scene_audio = 0x2;              // bit 1: stream audio with the channel filter
constexpr uint32_t scene_clear = 0x4;              // bit 2: screen clearing
constexpr uint32_t scene_letterbox = 0x8;          // bit 3: letterbox and transitions
// Room for descriptors before gv_ss_stream_ring (0x8013C1A8): 10. The next-mode switch knows 0..8.
constexpr uint32_t ss_scene_desc_room = 10;
constexpr uint32_t ss_next_mode_count = 9;
// Scene 6's stream position is the base of the closing disc range of the teardown.
constexpr uint32_t ss_closing_scene = 6;

// ---- the scene globals (module data from 0x8013C050) ----
constexpr uint32_t gv_ss_display_init_bytes = 0x8013C050;  // 8 bytes copied by the display set-up
constexpr uint32_t gv_ss_fade_cases = 0x8013C058;    // 9 case addresses of the closing fade
constexpr uint32_t ss_fade_case_count = 9;
constexpr uint32_t gv_ss_stream_ring = 0x8013C1A8;   // u32: the stream ring buffer, 0 = none allocated
constexpr uint32_t gv_ss_stream_mode = 0x8013C480;   // u32: mode word of the streamed read
constexpr uint32_t gv_ss_cur_desc = 0x8013C484;      // u32: guest address of the current scene_desc_rec
constexpr uint32_t gv_ss_vsync_next = 0x8013C4B0;    // u32: copied into gv_ss_vsync_wait after each wait
constexpr uint32_t gv_ss_vsync_wait = 0x8013C4B4;    // u32: argument of the frame loops' vertical-blank wait
constexpr uint32_t gv_ss_next_mode_cases = 0x8013C4C0;  // 9 case addresses of the next-mode switch

// Stream mode word: bits of the drive's mode byte, and 0x100 for the resident stream routines.
constexpr uint32_t ss_mode_base = 0x120;           // 0x100 | 2340-byte sectors
constexpr uint32_t ss_mode_double = 0x1A0;         // the same at double speed
constexpr uint32_t ss_mode_audio = 0x48;           // audio playback with the channel filter

// The buffer into which the file lookup reads the scene data block.
constexpr uint32_t ss_scene_data_buf = 0x80148000;

// ---- saved screen state ----
constexpr uint32_t gv_ss_saved_vsync_cb = 0x8013C488;   // u32: callback in force before the scene
constexpr uint32_t gv_ss_saved_proj_dist = 0x8013C48C;  // u32: projection distance before the scene
constexpr uint32_t gv_ss_saved_cfg_24 = 0x8013C490;     // u32: gv_render_cfg +0x24
constexpr uint32_t gv_ss_saved_cfg_28 = 0x8013C494;     // u32: gv_render_cfg +0x28
constexpr uint32_t gv_ss_saved_cfg_color = 0x8013C498;  // 4 bytes: gv_render_cfg +0x20..+0x23
constexpr uint32_t gv_ss_saved_cfg_1c = 0x8013C49C;     // 4 bytes: gv_render_cfg +0x1C..+0x1F
constexpr uint32_t gv_ss_stream_cfg_24 = 0x8013C4A0;    // u32: gv_render_cfg +0x24 as the stream root found it
constexpr uint32_t gv_ss_stream_cfg_28 = 0x8013C4A4;    // u32: gv_render_cfg +0x28 as the stream root found it
// a0 of the stream root's exit (0x801378F0): whether the root has taken the two words above
// in this run (it does so once its first frame has arrived). The exit puts gv_render_cfg
// +0x24, +0x28 and +0x2C back only when they were taken.
constexpr uint32_t ss_exit_render_untouched = 0;   // left before the first frame: nothing to put back
constexpr uint32_t ss_exit_render_saved = 1;

// ---- stream_cmd_rec: one command record of a stream frame ----
struct stream_cmd_rec {
    static constexpr uint32_t size = 0x00;         // u16: length in halfwords, header included; 0 = terminator
    static constexpr uint32_t opcode = 0x02;       // u8: entry of gv_ss_handler_table
    static constexpr uint32_t param = 0x03;        // u8: the handler's (a model handler's entry index)
    static constexpr uint32_t payload = 0x04;
    static constexpr uint32_t end_mark = 0x02;     // u16 of the terminator: 0xFFFF on the stream's last frame
};
constexpr uint32_t ss_last_frame_mark = 0xFFFF;
// The handler table: u32 guest routine addresses indexed by opcode. Room for 38 entries
// before gv_ss_stream_descs.
constexpr uint32_t gv_ss_handler_table = 0x8013C1AC;
constexpr uint32_t ss_handler_room = 38;
constexpr uint32_t gv_ss_stream_descs = 0x8013C244;
// Buttons that end a scene when they change (0x0800 is the start button).
constexpr uint32_t ss_stop_buttons = 0x0860;
