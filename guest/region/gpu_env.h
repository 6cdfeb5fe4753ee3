// The region program's GPU library, its VRAM and environment side (region_main, guest base
// 0x80100000): the records rect_rec, draw_env_rec and disp_env_rec, the fill packets, the
// routines of the VRAM requests, the port and DMA primitives, the fill and image transfer
// operations, the drawing and display environments and the primitive initialisers, and
// the name and format texts they print by address.
#pragma once

#include <cstdint>

namespace region {

// ---- words of the library state and the routines of the request ring, time-out and reset
// side that the routines here use (the state block's own header names them; these stand in
// its place until both are in one tree) ----
namespace gpu_lib_pending {
constexpr uint32_t gv_gpu_lib = 0x8012F3C8;
namespace gpu_lib_rec {
constexpr uint32_t dev_ops = 0;
constexpr uint32_t print_hook = 4;
constexpr uint32_t gpu_type = 8;
constexpr uint32_t debug_level = 10;
constexpr uint32_t disp_flag = 11;
constexpr uint32_t vram_w = 12;
constexpr uint32_t vram_h = 14;
constexpr uint32_t last_draw_env = 24;
constexpr uint32_t last_disp_env = 116;
constexpr uint32_t copy_packet = 160;
constexpr uint32_t disp_range_table = 220;
constexpr uint32_t disp_scale_table = 260;
constexpr uint32_t gp0_port = 268;
constexpr uint32_t gp1_port = 272;
constexpr uint32_t dma2_madr = 276;
constexpr uint32_t dma2_bcr = 280;
constexpr uint32_t dma2_chcr = 284;
constexpr uint32_t dma6_madr = 288;
constexpr uint32_t dma6_bcr = 292;
constexpr uint32_t dma6_chcr = 296;
constexpr uint32_t dpcr = 300;
constexpr uint32_t timeout_deadline = 324;
constexpr uint32_t timeout_polls = 328;
constexpr uint32_t draw_env_size = 92;
constexpr uint32_t disp_env_size = 20;
}  // namespace gpu_lib_rec
constexpr uint32_t gpu_lib(uint32_t field) { return gv_gpu_lib + field; }
namespace gpu_dev_ops_rec {
constexpr uint32_t enqueue = 8;
constexpr uint32_t fill = 12;
constexpr uint32_t gp1_write = 16;
constexpr uint32_t gp0_words = 20;
constexpr uint32_t draw_chain = 24;
constexpr uint32_t download = 28;
constexpr uint32_t upload = 32;
constexpr uint32_t ot_clear = 44;
constexpr uint32_t reset = 52;
constexpr uint32_t status = 56;
constexpr uint32_t sync = 60;
}  // namespace gpu_dev_ops_rec
constexpr uint32_t gv_gpu_ctl_params = 0x8016A278;     // 256 bytes: parameter byte per GP1 command byte
constexpr uint32_t rg_gpu_enqueue = 0x8011B2B8;        // gpu_dev_ops_rec.enqueue
constexpr uint32_t rg_gpu_run_queue = 0x8011B568;      // queue runner, DMA channel 2 completion routine
constexpr uint32_t rg_gpu_arm_timeout = 0x8011BA54;
constexpr uint32_t rg_gpu_check_timeout = 0x8011BA88;  // v0 = 0, or non-zero after the report and the recovery
constexpr uint32_t rg_gpu_set_runner = 0x8011C084;     // the runner back as DMA channel 2's routine
constexpr uint32_t txt_gpu_draw_list = 0x80100444;     // a1 = list
constexpr uint32_t gpu_timeout_blanks = 240;
// The device routines built here, by the names the state block's header gives them.
constexpr uint32_t rg_gpu_dev_status = 0x8011A9C0;    // gpu_dev_ops_rec.status
constexpr uint32_t rg_gpu_dev_ot_clear = 0x8011A9D8;  // gpu_dev_ops_rec.ot_clear: a0 = table, a1 = N
constexpr uint32_t rg_gpu_dev_fill = 0x8011AAB8;      // gpu_dev_ops_rec.fill: a0 = rect, a1 = colour
constexpr uint32_t rg_gpu_dev_upload = 0x8011ACE8;    // gpu_dev_ops_rec.upload: a0 = rect, a1 = source
constexpr uint32_t rg_gpu_dev_download = 0x8011AF24;  // gpu_dev_ops_rec.download: a0 = rect, a1 = destination
constexpr uint32_t rg_gpu_dev_gp1 = 0x8011B1A4;       // gpu_dev_ops_rec.gp1_write: a0 = GP1 word
constexpr uint32_t rg_gpu_dev_gp0_words = 0x8011B1DC; // gpu_dev_ops_rec.gp0_words: a0 = words, a1 = count
constexpr uint32_t rg_gpu_dev_draw_chain = 0x8011B21C;// gpu_dev_ops_rec.draw_chain: a0 = first packet
}  // namespace gpu_lib_pending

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
constexpr uint32_t size = 92;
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
constexpr uint32_t size = 20;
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
