// The region program's GPU library: its state block gv_gpu_lib (gpu_lib_rec), the
// device-operation table the block names (gpu_dev_ops_rec), the request ring gv_gpu_queue
// (gpu_queue_entry_rec), the ordering-table word ot_tag, and the library's routines and
// format texts by guest address (region_main, guest base 0x80100000).
//
// The library names no hardware address in its code: GP0, GP1, the DMA channel 2 and 6
// registers and the DMA control register are pointer words of gv_gpu_lib, and the device
// routines are reached through the slots of the table gpu_lib_rec.dev_ops points to.
#pragma once

#include <cstdint>

namespace region {

// ---- the state block (image data; the code reaches every field absolutely) ----
constexpr uint32_t gv_gpu_lib = 0x8012F3C8;       // gpu_lib_rec, 332 bytes (to 0x8012F513)
constexpr uint32_t gv_gpu_lib_info = 0x8012F388;  // image data printed by address by the reset message

namespace gpu_lib_rec {
constexpr uint32_t dev_ops = 0;             // u32 -> gpu_dev_ops_rec
constexpr uint32_t print_hook = 4;          // u32: routine of the debug lines (a0 = format, a1.. = values)
constexpr uint32_t gpu_type = 8;            // u8: GPU kind 0..2 of the last full reset
constexpr uint32_t queue_mode = 9;          // u8: 0 = every request at once
constexpr uint32_t debug_level = 10;        // u8: 2 and above print every call
constexpr uint32_t disp_flag = 11;          // u8
constexpr uint32_t vram_w = 12;             // s16 horizontal VRAM limit
constexpr uint32_t vram_h = 14;             // s16 vertical VRAM limit
constexpr uint32_t draw_pending = 16;       // u32: a request passed the entry since the last completion call
constexpr uint32_t draw_done_cb = 20;       // u32: routine called once queued drawing has finished, 0 = none
constexpr uint32_t last_draw_env = 24;      // 92 bytes: copy of the last applied drawing environment
constexpr uint32_t last_disp_env = 116;     // 20 bytes: copy of the last applied display environment
constexpr uint32_t vram_w_table = 136;      // u16 per GPU kind, 4 bytes apart (image data)
constexpr uint32_t vram_h_table = 148;      // u16 per GPU kind, 4 bytes apart (image data)
constexpr uint32_t copy_packet = 160;       // 5 words: tag, command (image data), source, destination, size
constexpr uint32_t ot_tail_packet = 180;    // packet the end packet links to (image data)
constexpr uint32_t ot_end_packet = 200;     // tag (written by the clears) + 4 data words (image data)
constexpr uint32_t disp_range_table = 220;  // 10 x (u16 start, u16 end) (image data)
constexpr uint32_t disp_scale_table = 260;  // 5 bytes (image data)
constexpr uint32_t gp0_port = 268;          // u32 -> GP0 / GPUREAD (image data)
constexpr uint32_t gp1_port = 272;          // u32 -> GP1 / GPUSTAT (image data)
constexpr uint32_t dma2_madr = 276;         // u32 -> DMA channel 2 MADR, BCR, CHCR (image data)
constexpr uint32_t dma2_bcr = 280;
constexpr uint32_t dma2_chcr = 284;
constexpr uint32_t dma6_madr = 288;         // u32 -> DMA channel 6 MADR, BCR, CHCR (image data)
constexpr uint32_t dma6_bcr = 292;
constexpr uint32_t dma6_chcr = 296;
constexpr uint32_t dpcr = 300;              // u32 -> the DMA control register (image data)
constexpr uint32_t queue_wr = 304;          // u32: next free entry of gv_gpu_queue, 0..63
constexpr uint32_t queue_rd = 308;          // u32: next entry to run, 0..63
constexpr uint32_t mask_save_add = 312;     // u32: interrupt mask kept by the request entry
constexpr uint32_t mask_save_run = 316;     // u32: ... by the queue runner
constexpr uint32_t mask_save_reset = 320;   // u32: ... by the device reset and the time-out recovery
constexpr uint32_t timeout_deadline = 324;  // s32: vertical-blank count after which a wait times out
constexpr uint32_t timeout_polls = 328;     // s32: time-out checks since the wait was armed
constexpr uint32_t size = 332;
constexpr uint32_t reset_bytes = 128;       // gpu_type .. the end of last_disp_env, zeroed by a full reset
constexpr uint32_t draw_env_size = 92;
constexpr uint32_t disp_env_size = 20;
}  // namespace gpu_lib_rec

// The state block's fields by guest address.
constexpr uint32_t gpu_lib(uint32_t field) { return gv_gpu_lib + field; }

// gpu_dev_ops_rec: a routine address per slot (image data; slots 0, 4, 36, 40, 48 unused).
namespace gpu_dev_ops_rec {
constexpr uint32_t enqueue = 8;     // a0 = request routine, a1 = block, a2 = size, a3 = word
constexpr uint32_t fill = 12;       // a0 = rect_rec, a1 = colour
constexpr uint32_t gp1_write = 16;  // a0 = GP1 word
constexpr uint32_t gp0_words = 20;  // a0 = first word, a1 = count
constexpr uint32_t draw_chain = 24; // a0 = first packet of a chain
constexpr uint32_t download = 28;   // a0 = rect_rec, a1 = destination
constexpr uint32_t upload = 32;     // a0 = rect_rec, a1 = source
constexpr uint32_t ot_clear = 44;   // a0 = table, a1 = entries (by DMA channel 6)
constexpr uint32_t reset = 52;      // a0 = mode
constexpr uint32_t status = 56;     // v0 = GPUSTAT
constexpr uint32_t sync = 60;       // a0 = 0 wait, else query
constexpr uint32_t size = 64;
}  // namespace gpu_dev_ops_rec

// ---- the request ring (bss) ----
constexpr uint32_t gv_gpu_queue = 0x8016A380;     // 64 x gpu_queue_entry_rec
constexpr uint32_t gpu_queue_entries = 64;
constexpr uint32_t gpu_queue_index_mask = 0x3F;
namespace gpu_queue_entry_rec {
constexpr uint32_t routine = 0;     // u32: request routine
constexpr uint32_t arg_ptr = 4;     // u32: a0 of the routine: the entry's args, or the caller's block
constexpr uint32_t word = 8;        // u32: a1 of the routine
constexpr uint32_t args = 12;       // 84 bytes: copy of the request's block
constexpr uint32_t args_size = 84;
constexpr uint32_t size = 96;
}  // namespace gpu_queue_entry_rec
constexpr uint32_t gpu_queue_entry(uint32_t i) { return gv_gpu_queue + gpu_queue_entry_rec::size * i; }

constexpr uint32_t gv_gpu_ctl_params = 0x8016A278;   // 256 bytes (bss)
constexpr uint32_t gpu_ctl_params_size = 256;
constexpr uint32_t gpu_queue_bytes = gpu_queue_entries * gpu_queue_entry_rec::size;   // 6144

// ot_tag: bits 0-23 link (0x00FFFFFF ends a list), bits 24-31 words following the tag.
namespace ot_tag {
constexpr uint32_t link_mask = 0x00FFFFFF;
constexpr uint32_t length_mask = 0xFF000000;
constexpr uint32_t end = 0x00FFFFFF;
constexpr uint32_t length_byte = 3;         // byte offset of the length in the word
}  // namespace ot_tag
constexpr uint32_t gpu_ot_end_packet = gv_gpu_lib + gpu_lib_rec::ot_end_packet;    // 0x8012F490
constexpr uint32_t gpu_ot_tail_packet = gv_gpu_lib + gpu_lib_rec::ot_tail_packet;  // 0x8012F47C
constexpr uint32_t gpu_end_packet_tag = 0x04000000 | (gpu_ot_tail_packet & ot_tag::link_mask);   // 0x0412F47C
constexpr uint32_t gpu_end_link = gpu_ot_end_packet & ot_tag::link_mask;                         // 0x0012F490

// ---- hardware bits and command words ----
constexpr uint32_t gpustat_ready_hi = 0x0400;       // GPUSTAT bit 26, upper half
constexpr uint32_t chcr_busy_hi = 0x0100;           // CHCR bit 24, upper half
constexpr uint32_t dma2_stop = 0x00000401;          // CHCR: channel 2 stopped, list mode
constexpr uint32_t dpcr_dma2_enable = 0x00000800;   // DPCR bit 11
constexpr uint32_t gp1_reset = 0x00000000, gp1_reset_buffer = 0x01000000, gp1_ack_irq = 0x02000000,
                   gp1_display_on = 0x03000000, gp1_display_off = 0x03000001, gp1_version = 0x10000007,
                   gp1_wide_vram = 0x09000001;
constexpr uint32_t gp0_draw_mode = 0xE1001000;      // | GPUSTAT & 0x3FFF, when the GPU is not version 2
constexpr uint32_t gpu_version_2 = 2;
constexpr uint32_t gpu_timeout_blanks = 240;
constexpr uint32_t gpu_timeout_checks = 0xF0000;

// ---- routines ----
constexpr uint32_t rg_gpu_reset = 0x801191A4;          // a0 = mode; v0 = GPU kind or the device reset's v0
constexpr uint32_t rg_gpu_set_debug = 0x80119318;      // a0 = level; v0 = previous
constexpr uint32_t rg_gpu_set_queue_mode = 0x80119374; // a0 = mode; v0 = previous byte
constexpr uint32_t rg_gpu_get_debug = 0x80119418;
constexpr uint32_t rg_gpu_set_draw_done = 0x80119428;  // a0 = routine; v0 = previous
constexpr uint32_t rg_gpu_blank = 0x80119488;          // a0 = 0 blank, else show
constexpr uint32_t rg_gpu_sync = 0x80119520;           // a0 = 0 wait, else query
constexpr uint32_t rg_gpu_sync_print = 0x80119540;     // wrapper: the debug line
constexpr uint32_t rg_gpu_sync_call = 0x8011955C;      // wrapper: the sync slot's call
constexpr uint32_t rg_gpu_sync_back = 0x80119578;      // return address of the slot's call
constexpr uint32_t rg_ot_clear = 0x80119944;           // a0 = table, a1 = entries; v0 = last entry
constexpr uint32_t rg_ot_clear_pass = 0x8011999C;      // wrapper: a pass of the clearing loop
constexpr uint32_t rg_ot_clear_store = 0x801199B8;     // wrapper: the second half of a pass
constexpr uint32_t rg_ot_clear_tail = 0x801199C4;      // wrapper: the end packet and the last entry
constexpr uint32_t rg_ot_clear_back = 0x80119A0C;      // a0 = table, a1 = entries (by DMA channel 6)
constexpr uint32_t rg_gpu_draw_packet = 0x80119AB8;    // a0 = packet; its words sent at once
constexpr uint32_t rg_gpu_draw_list = 0x80119B14;      // a0 = first element; queued
constexpr uint32_t rg_gpu_enqueue3 = 0x8011B294;       // a0 = routine, a1 = block, a2 = word
constexpr uint32_t rg_gpu_enqueue = 0x8011B2B8;        // gpu_dev_ops_rec.enqueue
constexpr uint32_t rg_gpu_run_queue = 0x8011B568;      // queue runner, DMA channel 2 completion routine
constexpr uint32_t rg_gpu_dev_reset = 0x8011B7C8;      // gpu_dev_ops_rec.reset
constexpr uint32_t rg_gpu_dev_sync = 0x8011B918;       // gpu_dev_ops_rec.sync
constexpr uint32_t rg_gpu_arm_timeout = 0x8011BA54;
constexpr uint32_t rg_gpu_check_timeout = 0x8011BA88;  // v0 = 0, or -1 after the report and the recovery
constexpr uint32_t rg_gpu_probe = 0x8011BBCC;          // a0 = mode; v0 = GPU kind
constexpr uint32_t rg_gpu_set_runner = 0x8011C084;     // the runner back as DMA channel 2's routine
constexpr uint32_t rg_gpu_byte_fill = 0x8011C0AC;      // a0 = destination, a1 = byte, a2 = count
constexpr uint32_t rg_bios_a49 = 0x8011C0D4;           // kernel call A 0x49 (a0 = device table's low 24 bits)
constexpr uint32_t rg_ot_link = 0x8011C204;            // a0 = entry word, a1 = packet; v0 = new entry word
constexpr uint32_t rg_ot_link_chain = 0x8011C244;      // a0 = entry word, a1 = first, a2 = last

// Device routines of the table built beside this library (gpu_dev_ops_rec slots).
constexpr uint32_t rg_gpu_dev_fill = 0x8011AAB8;
constexpr uint32_t rg_gpu_dev_gp1 = 0x8011B1A4;
constexpr uint32_t rg_gpu_dev_gp0_words = 0x8011B1DC;
constexpr uint32_t rg_gpu_dev_draw_chain = 0x8011B21C;
constexpr uint32_t rg_gpu_dev_download = 0x8011AF24;
constexpr uint32_t rg_gpu_dev_upload = 0x8011ACE8;
constexpr uint32_t rg_gpu_dev_ot_clear = 0x8011A9D8;
constexpr uint32_t rg_gpu_dev_status = 0x8011A9C0;

// ---- format texts (read-only image data) ----
constexpr uint32_t txt_gpu_reset = 0x801002FC;         // a1 = gv_gpu_lib_info, a2 = &gpu_type
constexpr uint32_t txt_gpu_reset_partial = 0x8010031C; // a1 = mode
constexpr uint32_t txt_gpu_debug = 0x80100330;         // a1 = level, a2 = kind, a3 = disp_flag
constexpr uint32_t txt_gpu_queue_mode = 0x8010035C;    // a1 = mode
constexpr uint32_t txt_gpu_draw_done = 0x80100370;     // a1 = routine
constexpr uint32_t txt_gpu_blank = 0x8010038C;         // a1 = argument
constexpr uint32_t txt_gpu_sync = 0x801003A0;          // a1 = mode
constexpr uint32_t txt_ot_clear = 0x80100414;          // a1 = table, a2 = entries
constexpr uint32_t txt_ot_clear_back = 0x8010042C;     // a1 = table, a2 = entries
constexpr uint32_t txt_gpu_draw_list = 0x80100444;     // a1 = list
constexpr uint32_t txt_gpu_timeout = 0x801004A4;       // a1 = queued, a2 = GPUSTAT, a3 = CHCR, sp+16 = MADR

}  // namespace region
