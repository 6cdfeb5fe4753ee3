// The GPU library's settings and the display blanking: the debug level set (guest
// 0x80119318) and read (0x80119418), the queue mode (0x80119374), the draw-completion
// routine (0x80119428) and the display off or on (0x80119488).
//
// Debug level, a0 = level: the byte takes a0's low 8 bits; a new level other than 0 prints
// the library state through the print hook (level read back, kind, display flag); v0 = the
// old level. Frame: 24 bytes, s0 at sp+16 (the old level), ra at sp+20.
//
// Queue mode, a0 = mode: its line at debug level 2 and above; when the whole a0 differs
// from the zero-extended byte, the device table's reset with 1 (the ring emptied), channel
// 2's completion routine removed and, in that call's delay slot, the byte = a0's low 8 bits;
// v0 = the old byte. Frame: 32 bytes, s0 at sp+16 (the mode), s1 +20 (0x80130000), s2 +24
// (the old byte), ra +28.
//
// Draw-completion routine, a0 = routine or 0: its line at debug level 2 and above; v0 = the
// old word, replaced. Frame: 32 bytes, s0 at sp+16 (0x80130000), s1 +20 (the routine), ra
// +24.
//
// Blanking, a0 = 0 blank, else show: its line at debug level 2 and above; a blank first
// fills the display environment copy with 0xFF (the next apply sends every word again);
// then the device table's gp1_write with 0x03000001 (a0 = 0) or 0x03000000; v0 = its. Frame:
// 32 bytes, s0 at sp+16 (the argument), s1 +20 (the address of debug_level, the base of the
// copy's), ra +24.
#include "psx_routine.h"
#include "guest/region/gpu.h"
#include "guest/region/system.h"
#include "region/main/gpu/gpu_lib.h"

using namespace psx;
using namespace region;
using gpulib::fld;
using gpulib::lib_hi;

PSX_ROUTINE(80119318)
  BLOCK(0x80119318, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.lui(v1, lib_hi);
    r.lbu(s0, fld(gpu_lib_rec::debug_level), v1);
    r.sw(ra, 20, sp);
    r.sb(a0, fld(gpu_lib_rec::debug_level), v1);
    r.andi(a0, a0, 0xFF);
    BEQ(a0, zero, 0x80119360, r.nop());
  BLOCK(0x8011933C, 9)                                   // the library state, once
    r.lui(v0, lib_hi);
    r.lw(v0, fld(gpu_lib_rec::print_hook), v0);
    r.lui(v1, lib_hi);
    r.lbu(a1, fld(gpu_lib_rec::debug_level), v1);
    r.lbu(a2, fld(gpu_lib_rec::gpu_type), v1);
    r.lbu(a3, fld(gpu_lib_rec::disp_flag), v1);
    r.lui(a0, hi(txt_gpu_debug));
    JALR(ra, v0, r.addiu(a0, a0, lo(txt_gpu_debug)));
  BLOCK(0x80119360, 5)
    r.move(v0, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(80119374)
  BLOCK(0x80119374, 13)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s2, 24, sp);
    r.lui(s1, lib_hi);
    r.sw(ra, 28, sp);
    r.lbu(s2, fld(gpu_lib_rec::queue_mode), s1);
    r.lbu(v0, fld(gpu_lib_rec::debug_level), s1);
    r.nop();
    r.sltiu(v0, v0, 2);
    BNE(v0, zero, 0x801193C0, r.nop());
  BLOCK(0x801193A8, 6)
    gpulib::print_hook_with(r, txt_gpu_queue_mode);
    JALR(ra, v0, r.move(a1, s0));
  BLOCK(0x801193C0, 4)                                   // the whole word against the byte
    r.lbu(v0, fld(gpu_lib_rec::queue_mode), s1);
    r.nop();
    BEQ(v0, s0, 0x801193FC, r.nop());
  BLOCK(0x801193D0, 7)
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dev_ops);
    r.li(a0, 1);
    r.lw(v0, gpu_dev_ops_rec::reset, v0);
    r.nop();
    JALR(ra, v0, r.nop());
  BLOCK(0x801193EC, 4)
    r.li(a0, 2);
    r.move(a1, zero);
    JAL(rg_set_dma_front, r.sb(s0, fld(gpu_lib_rec::queue_mode), s1));
  BLOCK(0x801193FC, 7)
    r.move(v0, s2);
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(80119418)
  BLOCK(0x80119418, 4)
    r.lui(v0, lib_hi);
    r.lbu(v0, fld(gpu_lib_rec::debug_level), v0);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80119428)
  BLOCK(0x80119428, 11)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(s0, 16, sp);
    r.lui(s0, lib_hi);
    r.sw(ra, 24, sp);
    r.lbu(v0, fld(gpu_lib_rec::debug_level), s0);
    r.nop();
    r.sltiu(v0, v0, 2);
    BNE(v0, zero, 0x8011946C, r.nop());
  BLOCK(0x80119454, 6)
    gpulib::print_hook_with(r, txt_gpu_draw_done);
    JALR(ra, v0, r.move(a1, s1));
  BLOCK(0x8011946C, 7)
    r.lw(v0, fld(gpu_lib_rec::draw_done_cb), s0);
    r.sw(s1, fld(gpu_lib_rec::draw_done_cb), s0);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

namespace {
constexpr uint32_t debug_level_addr = gv_gpu_lib + gpu_lib_rec::debug_level;
constexpr int16_t to_disp_copy = gpu_lib_rec::last_disp_env - gpu_lib_rec::debug_level;   // 106
}  // namespace

PSX_ROUTINE(80119488)
  BLOCK(0x80119488, 12)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(debug_level_addr));
    r.addiu(s1, s1, lo(debug_level_addr));
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.lbu(v0, 0, s1);
    r.nop();
    r.sltiu(v0, v0, 2);
    BNE(v0, zero, 0x801194D0, r.nop());
  BLOCK(0x801194B8, 6)
    gpulib::print_hook_with(r, txt_gpu_blank);
    JALR(ra, v0, r.move(a1, s0));
  BLOCK(0x801194D0, 2)
    BNE(s0, zero, 0x801194E4, r.addiu(a0, s1, to_disp_copy));
  BLOCK(0x801194D8, 3)                                   // blanked: the copy invalidated first
    r.li(a1, -1);
    JAL(rg_gpu_byte_fill, r.li(a2, gpu_lib_rec::disp_env_size));
  BLOCK(0x801194E4, 10)
    r.sltiu(v1, s0, 1);
    r.lui(a0, gp1_display_on >> 16);
    r.or_(a0, a0, v1);                                   // 0x03000001 when blanking
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dev_ops);
    r.nop();
    r.lw(v0, gpu_dev_ops_rec::gp1_write, v0);
    r.nop();
    JALR(ra, v0, r.nop());
  BLOCK(0x8011950C, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
