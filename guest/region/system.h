// The region program's interrupt-callback service, its vertical-blank and DMA sub-services
// and the two critical-section calls: routines, words and records (region_main, guest base
// 0x80100000).
#pragma once

#include <cstdint>

namespace region {

// ---- interrupt-callback service (0x80120A24 .. 0x801210FB) ----
constexpr uint32_t rg_bios_c0a = 0x80120A24;           // kernel call C 0x0A (a0 = counter, a1 = flag)
constexpr uint32_t rg_intr_start_front = 0x80120A34;   // front end of intr_service_rec.start
constexpr uint32_t rg_set_callback_front = 0x80120A64; // front end of set_callback (a0 = source, a1 = routine)
constexpr uint32_t rg_set_dma_front = 0x80120A94;      // front end of set_dma_callback
constexpr uint32_t rg_set_vsync4_front = 0x80120AC4;   // set_vsync_callback(4, a0)
constexpr uint32_t rg_set_vsync_front = 0x80120AF8;    // set_vsync_callback(a0, a1)
constexpr uint32_t rg_intr_stop_front = 0x80120B28;    // front end of stop
constexpr uint32_t rg_intr_restart_front = 0x80120B58; // front end of restart
constexpr uint32_t rg_in_dispatch = 0x80120B88;        // v0 = intr_state_rec.in_dispatch
constexpr uint32_t rg_get_intr_mask = 0x80120B98;      // v0 = the interrupt mask
constexpr uint32_t rg_set_intr_mask = 0x80120BB0;      // a0 = new mask; v0 = old mask
constexpr uint32_t rg_intr_start = 0x80120BC8;         // start routine
constexpr uint32_t rg_intr_landing = 0x80120C30;       // context-save return and custom-exit landing
constexpr uint32_t rg_intr_start_end = 0x80120C90;     // the start routine's epilogue
constexpr uint32_t rg_intr_dispatch = 0x80120CA0;      // the dispatcher
constexpr uint32_t rg_set_callback = 0x80120E70;       // a0 = source 0..10, a1 = routine; v0 = previous
constexpr uint32_t rg_intr_stop = 0x80120FB8;
constexpr uint32_t rg_intr_restart = 0x80121058;
constexpr uint32_t rg_clear_words = 0x801210D0;        // a0 = first word, a1 = count

// ---- kernel call stubs and the register save pair (used here, built with them) ----
constexpr uint32_t rg_bios_a72 = 0x801210FC;
constexpr uint32_t rg_bios_return_from_exception = 0x80121114;
constexpr uint32_t rg_bios_set_default_exit = 0x80121124;
constexpr uint32_t rg_bios_set_custom_exit = 0x80121134;
constexpr uint32_t rg_save_regs = 0x80121144;          // a0 = reg_save_rec; v0 = 0
constexpr uint32_t rg_bios_b5b = 0x801182F4;           // kernel call B 0x5B (a0 = flag)
constexpr uint32_t rg_print = 0x80118794;              // formatted console print (a0 = format, a1.. = values)

// ---- vertical-blank and DMA sub-services ----
constexpr uint32_t rg_vblank_start = 0x801211C4;       // v0 = rg_vblank_set_slot
constexpr uint32_t rg_vblank_callback = 0x8012121C;
constexpr uint32_t rg_vblank_set_slot = 0x80121288;    // a0 = slot, a1 = routine; v0 = previous
constexpr uint32_t rg_vblank_clear_words = 0x801212B4;
constexpr uint32_t rg_dma_start = 0x801212E4;          // v0 = rg_dma_set_callback
constexpr uint32_t rg_dma_callback = 0x80121330;
constexpr uint32_t rg_dma_set_callback = 0x801214B0;   // a0 = channel, a1 = routine; v0 = previous
constexpr uint32_t rg_dma_clear_words = 0x8012155C;

// ---- critical sections (system call a0 = 1 / 2) ----
constexpr uint32_t rg_enter_critical = 0x8011D3E4;
constexpr uint32_t rg_exit_critical = 0x8011D3F4;

// ---- words ----
constexpr uint32_t gv_intr_service = 0x80134BE0;       // u32 -> intr_service_rec (image data)
constexpr uint32_t gv_intr_status_reg = 0x80134BE4;    // u32 -> interrupt status register (halfword)
constexpr uint32_t gv_intr_mask_reg = 0x80134BE8;      // u32 -> interrupt mask register (halfword)
constexpr uint32_t gv_dma_ctrl_reg = 0x80134BEC;       // u32 -> DMA control register (word)
constexpr uint32_t gv_intr_unserved = 0x80134BF0;      // u32: consecutive dispatcher runs with a source unserved
constexpr uint32_t gv_intr_state = 0x80133B58;         // intr_state_rec, 1050 words
constexpr uint32_t gv_vblank_slots = 0x80134C00;       // 8 x u32 per-frame routines
constexpr uint32_t gv_vsync_count = 0x80134C20;        // u32 vertical blanks since the service start
constexpr uint32_t gv_vblank_reg_ptr = 0x80134C24;     // u32 -> register the vertical-blank start sets to 0x100
constexpr uint32_t gv_dma_intr_reg_ptr = 0x80134C30;   // u32 -> DMA interrupt register
constexpr uint32_t gv_dma_callbacks = 0x80134C34;      // 8 x u32 completion routine per channel
constexpr uint32_t gv_dma_regs_ptr = 0x80134C54;       // u32 -> channel register groups (16 bytes each)

// ---- format texts of the service's reports ----
constexpr uint32_t txt_intr_not_started = 0x80100A08;  // a1 = status
constexpr uint32_t txt_intr_unserved = 0x80100A24;     // a1 = status, a2 = mask
constexpr uint32_t txt_dma_error = 0x80100A44;         // a1 = DMA interrupt register
constexpr uint32_t txt_dma_channel = 0x80100A60;       // a1 = channel, a2 = its first register

// intr_state_rec, the service state at gv_intr_state.
namespace intr_state_rec {
constexpr uint32_t started = 0;        // u16
constexpr uint32_t in_dispatch = 2;    // u16
constexpr uint32_t callbacks = 4;      // u32[11], one per source
constexpr uint32_t enabled = 48;       // u16 bit per installed source
constexpr uint32_t saved_mask = 50;    // u16
constexpr uint32_t saved_dma_ctrl = 52;// u32
constexpr uint32_t exit_buf = 56;      // reg_save_rec (ra, sp, fp, s0..s7, gp)
constexpr uint32_t stack = 104;        // the dispatcher's stack; top at +4120
constexpr uint32_t words = 1050;
}  // namespace intr_state_rec
constexpr uint32_t intr_exit_buf = gv_intr_state + intr_state_rec::exit_buf;   // 0x80133B90
constexpr uint32_t intr_stack_top = 0x80134B70;

// intr_service_rec, the service table gv_intr_service points to.
namespace intr_service_rec {
constexpr uint32_t set_dma_callback = 4;
constexpr uint32_t set_callback = 8;
constexpr uint32_t start = 12;
constexpr uint32_t stop = 16;
constexpr uint32_t set_vsync_callback = 20;
constexpr uint32_t restart = 24;
}  // namespace intr_service_rec

}  // namespace region
