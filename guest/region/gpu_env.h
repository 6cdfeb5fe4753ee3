// The region program's GPU library, its VRAM and environment side (region_main, guest base
// 0x80100000): the records rect_rec, draw_env_rec and disp_env_rec, the fill packets, the
// routines of the VRAM requests, the port and DMA primitives, the fill and image transfer
// operations, the drawing and display environments and the primitive initialisers, and
// the name and format texts they print by address.
#pragma once

#include <cstdint>

#include "guest/region/gpu.h"

namespace region {

// ---- rect_rec: a VRAM rectangle (s16 x, y, w, h); +0 is the GPU coordinate word, +4 the
// size word ----
namespace rect_rec {
constexpr uint32_t x = 0, y = 2, w = 4, h = 6;
constexpr uint32_t size = 8;
}  // namespace rect_rec

// ---- draw_env_rec: a drawing environment (92 bytes) ----
namespace draw_env_rec {
constexpr uint32_t clip = 0;              // rect_rec: the drawing area
constexpr uint32_t offset = 8;            // s16 x, y: the drawing offset
constexpr uint32_t tex_window = 12;       // rect_rec: the texture window
constexpr uint32_t tex_page = 20;         // u16: draw-mode texture-page bits
constexpr uint32_t dither = 22;           // u8
constexpr uint32_t draw_on_display = 23;  // u8
constexpr uint32_t clear = 24;            // u8: fill the drawing area when applied
constexpr uint32_t clear_rgb = 25;        // u8 r, g, b
constexpr uint32_t packet = 28;           // 16 words: the packet built by the apply
constexpr uint32_t packet_size = 64;
constexpr uint32_t size = gpu_lib_rec::draw_env_size;   // 92, as the state block keeps its copy
}  // namespace draw_env_rec

// ---- disp_env_rec: a display environment (20 bytes) ----
namespace disp_env_rec {
constexpr uint32_t area = 0;              // rect_rec: VRAM area shown
constexpr uint32_t out_rect = 8;          // rect_rec: placement in the video signal
constexpr uint32_t interlace = 16;        // u8
constexpr uint32_t colour24 = 17;         // u8
constexpr uint32_t video_mode = 18;       // u8: the video-mode byte, 8 between the mode and range writes
constexpr uint32_t spare = 19;            // u8
constexpr uint32_t flags = 16;            // the four bytes above as one word
constexpr uint32_t size = gpu_lib_rec::disp_env_size;   // 20, as the state block keeps its copy
}  // namespace disp_env_rec

// ---- polyline3_rec: a three-point flat poly-line (24 bytes) ----
namespace polyline3_rec {
constexpr uint32_t length = 3;            // u8: words after the tag, 5
constexpr uint32_t code = 7;              // u8: GP0 0x48
constexpr uint32_t end_mark = 20;         // u32: 0x55555555
}  // namespace polyline3_rec

// ---- the fill operation's packets (bss): the first at +0, the second at +40 ----
constexpr uint32_t gv_gpu_fill_packet = 0x8016A230;   // 14 words
constexpr uint32_t gpu_fill_packet2 = 0x8016A258;

// ---- routines ----
constexpr uint32_t rg_vram_check = 0x80119588;          // a0 = name text, a1 = rect_rec
constexpr uint32_t rg_vram_fill = 0x801196A4;           // a0 = rect, a1..a3 = r, g, b; v0 = the queue's
constexpr uint32_t rg_vram_fill_on_display = 0x80119734;// as rg_vram_fill, colour bit 31 set
constexpr uint32_t rg_vram_upload = 0x801197CC;         // a0 = rect, a1 = source
constexpr uint32_t rg_vram_download = 0x8011982C;       // a0 = rect, a1 = destination
constexpr uint32_t rg_vram_copy = 0x8011988C;           // a0 = rect, a1 = x, a2 = y; -1 for an empty rect
constexpr uint32_t rg_draw_env_apply = 0x80119B84;      // a0 = draw_env_rec; v0 = a0
constexpr uint32_t rg_draw_env_apply_link = 0x80119C44; // a0 = link, a1 = draw_env_rec
constexpr uint32_t rg_draw_env_get = 0x80119D1C;        // a0 = destination; v0 = a0
constexpr uint32_t rg_disp_env_apply = 0x80119D50;      // a0 = disp_env_rec; v0 = a0
constexpr uint32_t rg_disp_env_get = 0x8011A248;        // a0 = destination; v0 = a0
constexpr uint32_t rg_gpu_field = 0x8011A27C;           // v0 = GPUSTAT bit 31
constexpr uint32_t rg_area_packet = 0x8011A2AC;         // a0 = packet, a1 = rect; v0 = E4
constexpr uint32_t rg_offset_packet = 0x8011A32C;       // a0 = packet, a1 = s16 x, y; v0 = E5
constexpr uint32_t rg_env_packet_buffer = 0x8011A36C;   // a0 = packet, a1 = draw_env_rec; v0 = 6 or 9
constexpr uint32_t rg_env_packet = 0x8011A564;          // a0 = packet, a1 = draw_env_rec; v0 = 6 or 9
constexpr uint32_t rg_gp0_draw_mode = 0x8011A7D4;       // E1: a0 = on display, a1 = dither, a2 = page
constexpr uint32_t rg_gp0_area_tl = 0x8011A7F4;         // E3: a0 = x, a1 = y
constexpr uint32_t rg_gp0_area_br = 0x8011A88C;         // E4: a0 = x, a1 = y
constexpr uint32_t rg_gp0_offset = 0x8011A924;          // E5: a0 = x, a1 = y
constexpr uint32_t rg_gp0_tex_window = 0x8011A940;      // E2: a0 = rect or 0
constexpr uint32_t rg_gpu_ctl_param = 0x8011B1C8;       // a0 = command byte; v0 = its last parameter byte
constexpr uint32_t rg_gpu_info = 0x8011B264;            // a0 = n; v0 = GPUREAD & 0xFFFFFF
constexpr uint32_t rg_vram_upload_now = 0x8011BC6C;     // a0 = rect, a1 = source; 0 or -1
constexpr uint32_t rg_vram_download_now = 0x8011BD58;   // a0 = rect, a1 = destination
constexpr uint32_t rg_vram_copy_now = 0x8011BE44;       // a0 = rect, a1 = x, a2 = y
constexpr uint32_t rg_draw_chain_now = 0x8011BF88;      // a0 = first packet
constexpr uint32_t rg_draw_env_default = 0x8011C0E4;    // a0 = record, a1..a3 = x, y, w, sp+16 = h
constexpr uint32_t rg_disp_env_default = 0x8011C1A4;    // a0 = record, a1..a3 = x, y, w, sp+16 = h
constexpr uint32_t rg_clut_id = 0x8011C1E4;             // a0 = x, a1 = y; v0 = CLUT identifier
constexpr uint32_t rg_polyline3_init = 0x8011C284;      // a0 = polyline3_rec
constexpr uint32_t rg_draw_mode_packet = 0x8011C2A4;    // a0 = packet, a1..a3, sp+16 = window or 0

// ---- texts (read-only image data) ----
constexpr uint32_t txt_vram_bad = 0x801003B4;           // a1 = name text
constexpr uint32_t txt_vram_rect = 0x801003C0;          // a1..a3 = x, y, w, sp+16 = h
constexpr uint32_t txt_vram_name = 0x801003D4;          // a1 = name text (every rectangle)
constexpr uint32_t txt_name_fill = 0x801003D8;
constexpr uint32_t txt_name_fill_on_display = 0x801003E4;
constexpr uint32_t txt_name_upload = 0x801003F0;
constexpr uint32_t txt_name_download = 0x801003FC;
constexpr uint32_t txt_name_copy = 0x80100408;
constexpr uint32_t txt_name_upload_now = 0x801004D8;
constexpr uint32_t txt_draw_env_apply = 0x80100458;     // a1 = record
constexpr uint32_t txt_draw_env_apply_link = 0x80100470;// a1 = link, a2 = record
constexpr uint32_t txt_disp_env_apply = 0x8010048C;     // a1 = record

// ---- command words ----
constexpr uint32_t gp0_cmd_draw_mode = 0xE1000000, gp0_cmd_tex_window = 0xE2000000,
                   gp0_cmd_area_tl = 0xE3000000, gp0_cmd_area_br = 0xE4000000, gp0_cmd_offset = 0xE5000000,
                   gp0_cmd_mask = 0xE6000000, gp0_cmd_fill = 0x02000000, gp0_cmd_rect = 0x60000000,
                   gp0_cmd_upload = 0xA0000000, gp0_cmd_download = 0xC0000000, gp0_cmd_cache_clear = 0x01000000;
constexpr uint32_t gp1_dma_off = 0x04000000, gp1_dma_to_gp0 = 0x04000002, gp1_dma_from_gpuread = 0x04000003,
                   gp1_info = 0x10000000;
constexpr uint32_t chcr_list_from_memory = 0x01000401, chcr_block_from_memory = 0x01000201,
                   chcr_block_to_memory = 0x01000200, chcr_ot_clear = 0x11000002;
constexpr uint32_t dpcr_ot_clear_enable = 0x08000000;   // DPCR bit 27
constexpr uint32_t polyline_end = 0x55555555;

}  // namespace region
