// Guest words of the scenestream overlay's drawing handlers and helpers: the primitive
// handlers and packet builders, the caption handler, the monitor-look overlay, the model
// drawing helpers and the VRAM rectangles the scene saves and fills. The words live in the
// overlay's guest data image; the routines read them from guest memory at run time.
#pragma once

#include <cstdint>

#include "guest/records.h"
#include "guest/scenestream/player.h"
#include "guest/scenestream/scene_data.h"

// ---- ordering-table entries and packet sizes ----
// Entry k of the current buffer's table is at ss_ot0 + frame_buf_rec::size * buf_index + 4k.
// Entry 4095 is drawn first, entry 0 last.
constexpr uint32_t ss_ot_entry_first_drawn = 4095;
// From gv_main: the offsets of entries 0, 1 and 4095 of buffer 0's table.
constexpr uint32_t ss_main_to_ot0 = ss_ot0 - gv_main;                        // 0x80
constexpr uint32_t ss_main_to_ot1 = ss_ot0 + 4 - gv_main;                    // 0x84
constexpr uint32_t ss_main_to_ot_last = ss_ot_last0 - gv_main;               // 0x407C
// From gv_main: buffer 0's drawing offset y and display-area y.
constexpr uint32_t ss_main_to_draw_ofs_y = ss_draw_env0 + draw_env_rec::ofs_y - gv_main;   // 0x1A
constexpr uint32_t ss_main_to_disp_y = ss_disp_env0 + disp_env_rec::y - gv_main;           // 0x6E

// Sizes of the primitives the resident builders make.
constexpr uint32_t ss_copy_prim_size = 24;         // res_init_vram_copy_prim: VRAM-to-VRAM copy
constexpr uint32_t ss_flag_prim_size = 12;         // res_init_flag_prim: drawing-state primitive

// ---- staged copy pairs ----
constexpr uint32_t gv_ss_capture_verts = 0x8013C4F0;   // 8 x (s16 x, y, z, pad): the captured-screen quads' corners
constexpr uint32_t gv_ss_copy_chain_frame = 0x8013C530;  // u32: main_rec.frame_count at the last restart of the chain
constexpr uint32_t gv_ss_capture_pending = 0x8013C534;   // u32: non-zero = capture the displayed picture next time
constexpr uint32_t gv_ss_copy_chain_tail = 0x8013C540;   // u32: the word the next staged copy is linked at
constexpr uint32_t ss_stage_x = 880;               // where a staged region goes in VRAM
constexpr uint32_t ss_stage_y = 64;

// Payload of the staged copy pair (offsets from the payload).
struct stage_pair_payload {
    static constexpr uint32_t a = 0;               // rectangle A (s16 x, y, u16 w, h)
    static constexpr uint32_t b = 8;               // rectangle B
    static constexpr uint32_t b_dest = 16;         // s16 x, y: where B's staged image goes
    static constexpr uint32_t a_dest = 20;         // s16 x, y: where A's staged image goes
    static constexpr uint32_t s = 24;              // rectangle S, the region to stage; S.w = 0: not staged
};

// ---- fade rectangle and textured quads ----
// Fade record: u8 r, g, b, blend mode (bits 0-1).
constexpr uint32_t ss_fade_packet_size = 20;
constexpr uint32_t ss_quad_packet_size = 40;       // textured four-point polygon
constexpr uint32_t ss_flat_quad_packet_size = 24;  // flat four-point polygon
constexpr uint32_t ss_screen_w = 384, ss_screen_h = 240;

// ---- captions (the list: scene_data.h) ----
constexpr uint32_t ss_caption_top = 174;           // y of the first line
constexpr uint32_t ss_caption_pitch = 18;          // y step between lines
constexpr uint32_t ss_caption_attr = 0x1F0;        // attribute of the first pass
constexpr uint32_t ss_caption_shadow_attr = 0x1F6; // attribute of the second pass, one pixel right and down
constexpr uint32_t ss_char_line_end = 13;          // code that ends a line of characters

// ---- monitor-look overlay ----
constexpr uint32_t scene_glitch_timer = 0x8013C780;    // s32: calls to the next jitter burst

// ---- model drawing (the instance, its model and its primitive list: scene_data.h) ----
constexpr uint32_t ss_lit_colors = 0x1F800000;     // scratchpad: lit colour i at +4i
constexpr uint32_t ss_draw_param_cfg_24 = ss_draw_param_block + 0x00;   // u16
constexpr uint32_t ss_draw_param_cfg_28 = ss_draw_param_block + 0x02;   // u16
constexpr uint32_t ss_draw_param_p2 = ss_draw_param_block + 0x04;       // u16: params +2
constexpr uint32_t ss_draw_param_p0 = ss_draw_param_block + 0x06;       // u16: params +0
constexpr uint32_t ss_draw_param_p4 = ss_draw_param_block + 0x34;       // byte: params +4

// ---- VRAM rectangles saved around the scene and filled with picture tiles ----
constexpr uint32_t scene_tile_rect = 0x8013C7A0;       // s16 x, y, w, h: the tiles' size (w, h)
constexpr uint32_t scene_vram_rects = 0x8013C7B0;      // 6 x (s16 x, y, w, h)
constexpr uint32_t scene_vram_rect_count = 0x8013C7E0; // s32: entries in use
constexpr uint32_t scene_vram_save_buf = 0x80196000;   // the saved pixels, rectangle after rectangle
constexpr uint32_t ss_vram_rect_total = 6;
constexpr uint32_t ss_tile_pitch = 64;             // source x step between tiles
