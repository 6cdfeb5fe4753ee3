// The GPU library's reset (guest 0x801191A4), the device reset behind gpu_dev_ops_rec.reset
// (0x8011B7C8), the GPU kind probe (0x8011BBCC), the byte fill (0x8011C0AC) and the kernel
// call A 0x49 (0x8011C0D4).
//
// Library reset, a0 = mode, m = mode & 7. Modes 0 and 3 print the reset message through the
// console print whatever the debug level; 0, 3 and 5 reset the library fully: the 128 bytes
// gpu_type .. last_disp_env zeroed, the interrupt service's reset, A 0x49 with the device
// table's low 24 bits, the device reset with the mode, then gpu_type = its result,
// queue_mode = 1, the VRAM limits from the kind's entries of the two limit tables and both
// environment copies 0xFF; v0 = gpu_type. Other modes print their line at debug level 2 and
// above and run the device reset of the table with 1. Frame: 32 bytes, s0 at sp+16 (m),
// s1 at sp+20 (the mode), ra at sp+24.
//
// Device reset, a0 = mode, with every interrupt source masked (mask_save_reset): the queue
// emptied; m = 0 or 5 a hard reset (channel 2 stopped and enabled, GP1 0, gv_gpu_ctl_params
// and gv_gpu_queue zeroed), m = 1 or 3 the soft one (channel 2 stopped and enabled, GP1
// 0x02000000 and 0x01000000), other modes no register. v0 = the probe's kind for m = 0,
// else 0. Frame: 24 bytes, s0 at sp+16 (the mode), ra at sp+20.
//
// Probe, a0 = mode (leaf): GP1 0x10000007, then GPUREAD's low 24 bits: version 2 answers 1,
// or 2 with GP1 0x09000001 when mode bit 3 is set; any other version gets the draw-mode word
// 0xE1001000 | GPUSTAT & 0x3FFF, one more GPUREAD read, and answers 0.
//
// Byte fill, a0 = destination, a1 = byte, a2 = count (leaf): ascending; a1 is kept, which
// the library reset relies on between its two 0xFF fills.
#include "psx_routine.h"
#include "guest/region/gpu.h"
#include "guest/region/system.h"
#include "region/main/gpu/gpu_lib.h"
#include "shared/kernel_call_stub.h"

using namespace psx;
using namespace region;
using gpulib::fld;
using gpulib::lib_hi;

namespace {
constexpr uint32_t partial_print = 0x801192C4;
constexpr uint32_t reset_epilogue = 0x80119304;
constexpr uint32_t info_to_type = gv_gpu_lib + gpu_lib_rec::gpu_type - gv_gpu_lib_info;   // 0x48
static_assert(info_to_type < 0x8000);
constexpr uint32_t dev_restore = 0x8011B8E4;
constexpr uint32_t dev_hard = 0x8011B82C;
constexpr uint32_t dev_soft = 0x8011B898;
}  // namespace

PSX_ROUTINE(801191A4)
  BLOCK(0x801191A4, 8)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    r.andi(s0, s1, 7);
    BEQ(s0, zero, 0x801191F4, r.li(v0, 3));              // 0: message, full reset
  BLOCK(0x801191C4, 2)
    BEQ(s0, v0, 0x801191F4, r.li(v0, 5));                // 3: message, full reset
  BLOCK(0x801191CC, 2)
    BEQ(s0, v0, 0x8011920C, r.nop());                    // 5: full reset without message
  // ---- other modes: the device reset of the table with 1 ----
  BLOCK(0x801191D4, 6)
    gpulib::debug_below_2(r);
    BNE(v0, zero, 0x801192E8, r.nop());
  BLOCK(0x801191EC, 2)
    J(partial_print, r.nop());
  BLOCK(0x801191F4, 6)                                   // the reset message, at every level
    r.lui(a1, hi(gv_gpu_lib_info));
    r.addiu(a1, a1, lo(gv_gpu_lib_info));
    r.lui(a0, hi(txt_gpu_reset));
    r.addiu(a0, a0, lo(txt_gpu_reset));
    JAL(rg_print, r.addiu(a2, a1, info_to_type));
  // ---- full reset ----
  BLOCK(0x8011920C, 6)
    r.lui(a0, lib_hi);
    r.addiu(a0, a0, fld(gpu_lib_rec::gpu_type));
    r.move(a1, zero);
    r.li(a2, gpu_lib_rec::reset_bytes);
    JAL(rg_gpu_byte_fill, r.nop());
  BLOCK(0x80119224, 2)
    JAL(rg_intr_start_front, r.nop());
  BLOCK(0x8011922C, 6)                                   // A 0x49 with the table's low 24 bits
    r.lui(v0, lib_hi);
    r.lw(a0, fld(gpu_lib_rec::dev_ops), v0);
    r.lui(v1, 0x00FF);
    r.ori(v1, v1, 0xFFFF);
    JAL(rg_bios_a49, r.and_(a0, a0, v1));
  BLOCK(0x80119244, 2)
    JAL(rg_gpu_dev_reset, r.move(a0, s1));
  BLOCK(0x8011924C, 19)                                  // kind, queue mode, the kind's limits
    r.lui(at, lib_hi);
    r.sb(v0, fld(gpu_lib_rec::gpu_type), at);
    r.li(v1, 1);
    r.lui(at, lib_hi);
    r.sb(v1, fld(gpu_lib_rec::queue_mode), at);
    r.sll(v0, v0, 2);
    r.addu(at, at, v0);
    r.lhu(v1, fld(gpu_lib_rec::vram_w_table), at);
    r.lui(at, lib_hi);
    r.sh(v1, fld(gpu_lib_rec::vram_w), at);
    r.addu(at, at, v0);
    r.lhu(v1, fld(gpu_lib_rec::vram_h_table), at);
    r.lui(at, lib_hi);
    r.sh(v1, fld(gpu_lib_rec::vram_h), at);
    r.lui(a0, lib_hi);
    r.addiu(a0, a0, fld(gpu_lib_rec::last_draw_env));
    r.li(a1, -1);
    JAL(rg_gpu_byte_fill, r.li(a2, gpu_lib_rec::draw_env_size));
  BLOCK(0x80119298, 4)                                   // a1 is still -1
    r.lui(a0, lib_hi);
    r.li(a2, gpu_lib_rec::disp_env_size);
    JAL(rg_gpu_byte_fill, r.addiu(a0, a0, fld(gpu_lib_rec::last_disp_env)));
  BLOCK(0x801192A8, 7)
    r.lui(v0, lib_hi);
    r.lbu(v0, fld(gpu_lib_rec::gpu_type), v0);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
  BLOCK(0x801192C4, 9)                                   // the partial reset's line
    gpulib::print_hook_with(r, txt_gpu_reset_partial);
    r.nop();
    r.nop();
    r.move(a1, s1);
    JALR(ra, v0, r.nop());
  BLOCK(0x801192E8, 7)
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dev_ops);
    r.nop();
    r.lw(v0, gpu_dev_ops_rec::reset, v0);
    r.li(a0, 1);
    JALR(ra, v0, r.nop());
  BLOCK(0x80119304, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8011B7C8)
  BLOCK(0x8011B7C8, 6)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    JAL(rg_set_intr_mask, r.move(a0, zero));
  BLOCK(0x8011B7E0, 11)                                  // masked: the queue emptied
    r.lui(at, lib_hi);
    r.sw(zero, fld(gpu_lib_rec::queue_rd), at);
    r.lui(at, lib_hi);
    r.sw(v0, fld(gpu_lib_rec::mask_save_reset), at);
    r.lui(v0, lib_hi);
    r.lw(v0, fld(gpu_lib_rec::queue_rd), v0);
    r.andi(v1, s0, 7);
    r.lui(at, lib_hi);
    r.sw(v0, fld(gpu_lib_rec::queue_wr), at);
    BEQ(v1, zero, dev_hard, r.li(v0, 5));
  BLOCK(0x8011B80C, 2)
    BEQ(v1, v0, dev_hard, r.li(v0, 1));
  BLOCK(0x8011B814, 2)
    BEQ(v1, v0, dev_soft, r.li(v0, 3));
  BLOCK(0x8011B81C, 2)
    BEQ(v1, v0, dev_soft, r.nop());
  BLOCK(0x8011B824, 2)                                   // 2, 4, 6, 7: no register
    J(dev_restore, r.nop());
  // ---- hard reset ----
  BLOCK(0x8011B82C, 20)
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dma2_chcr);
    r.li(v1, dma2_stop);
    r.sw(v1, 0, v0);
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dpcr);
    r.nop();
    r.lw(v1, 0, v0);
    r.nop();
    r.ori(v1, v1, dpcr_dma2_enable);
    r.sw(v1, 0, v0);
    gpulib::load_lib_word(r, v0, gpu_lib_rec::gp1_port);
    r.nop();
    r.sw(zero, 0, v0);                                   // GP1 0: the GPU reset
    r.lui(a0, hi(gv_gpu_ctl_params));
    r.addiu(a0, a0, lo(gv_gpu_ctl_params));
    r.move(a1, zero);
    JAL(rg_gpu_byte_fill, r.li(a2, gpu_ctl_params_size));
  BLOCK(0x8011B87C, 5)
    r.lui(a0, hi(gv_gpu_queue));
    r.addiu(a0, a0, lo(gv_gpu_queue));
    r.move(a1, zero);
    JAL(rg_gpu_byte_fill, r.li(a2, gpu_queue_bytes));
  BLOCK(0x8011B890, 2)
    J(dev_restore, r.nop());
  // ---- soft reset ----
  BLOCK(0x8011B898, 19)
    gpulib::soft_reset_registers(r);
  BLOCK(0x8011B8E4, 4)
    gpulib::load_lib_word(r, a0, gpu_lib_rec::mask_save_reset);
    JAL(rg_set_intr_mask, r.nop());
  BLOCK(0x8011B8F4, 3)
    r.andi(v1, s0, 7);
    BNE(v1, zero, 0x8011B908, r.move(v0, zero));
  BLOCK(0x8011B900, 2)
    JAL(rg_gpu_probe, r.move(a0, s0));
  BLOCK(0x8011B908, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8011BBCC)
  BLOCK(0x8011BBCC, 14)                                  // the version request, answered at once
    gpulib::load_lib_word(r, v0, gpu_lib_rec::gp1_port);
    r.lui(v1, gp1_version >> 16);
    r.ori(v1, v1, gp1_version & 0xFFFF);
    r.sw(v1, 0, v0);
    gpulib::load_lib_word(r, v0, gpu_lib_rec::gp0_port);
    r.lui(v1, 0x00FF);
    r.lw(v0, 0, v0);
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
    r.li(v1, gpu_version_2);
    BNE(v0, v1, 0x8011BC2C, r.andi(v0, a0, 8));
  BLOCK(0x8011BC04, 2)
    BEQ(v0, zero, 0x8011BC24, r.li(v0, 1));              // version 2: kind 1
  BLOCK(0x8011BC0C, 6)                                   // and bit 3: the wide VRAM, kind 2
    gpulib::load_lib_word(r, v1, gpu_lib_rec::gp1_port);
    r.lui(a1, gp1_wide_vram >> 16);
    r.ori(a1, a1, gp1_wide_vram & 0xFFFF);
    r.sw(a1, 0, v1);
    r.li(v0, 2);
  BLOCK(0x8011BC24, 2)
    JR(ra, r.nop());
  BLOCK(0x8011BC2C, 14)                                  // another version: the draw-mode word, kind 0
    gpulib::load_lib_word(r, v0, gpu_lib_rec::gp1_port);
    r.nop();
    r.lw(v1, 0, v0);
    gpulib::load_lib_word(r, v0, gpu_lib_rec::gp0_port);
    r.andi(v1, v1, 0x3FFF);
    r.lui(a1, gp0_draw_mode >> 16);
    r.ori(a1, a1, gp0_draw_mode & 0xFFFF);
    r.or_(v1, v1, a1);
    r.sw(v1, 0, v0);
    r.lw(v1, 0, v0);                                     // GPUREAD once more, not used
    JR(ra, r.move(v0, zero));
PSX_END

PSX_ROUTINE(8011C0AC)
  BLOCK(0x8011C0AC, 2)
    BEQ(a2, zero, 0x8011C0C4, r.nop());
  BLOCK(0x8011C0B4, 4)
    r.addiu(a2, a2, -1);
    r.sb(a1, 0, a0);
    BNE(a2, zero, 0x8011C0B4, r.addiu(a0, a0, 1));
  BLOCK(0x8011C0C4, 2)
    JR(ra, r.nop());
PSX_END

namespace {
struct A49Stub {
    static constexpr uint32_t code = rg_bios_a49, table = 0xA0, function = 0x49;
};
}  // namespace
PSX_ROUTINE_USING(8011C0D4, shared::kernel_call_stub<A49Stub>)
