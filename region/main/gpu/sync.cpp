// Draw synchronisation and the library's one time-out: the synchronisation entry (guest
// 0x80119520, with its extra entries 0x80119540 and 0x8011955C), the device routine behind
// gpu_dev_ops_rec.sync (0x8011B918), the arming (0x8011BA54) and the check (0x8011BA88).
//
// Synchronisation entry, a0 = 0 wait, else query: its line through the print hook at debug
// level 2 and above, then the sync slot of the device table with the mode; v0 = the slot's.
// Frame: 24 bytes, s0 at sp+16 (the mode), ra at sp+20.
//
// Device routine, wait: the time-out armed; while the ring holds entries the runner, then
// the check; then while channel 2 is busy or GPUSTAT bit 26 is clear the check; a check that
// fires answers -1, else 0. Query: n = the queued count; the runner once when n is not 0;
// v0 = n, else 1 while channel 2 is busy or the GPU not ready, else 0. Frame: 24 bytes, s0
// at sp+16 (the mode, later n), ra at sp+20.
//
// Arming: timeout_deadline = the vertical-blank count + 240, timeout_polls = 0. Check: fires
// once the count passes the deadline (signed) or, the count not passed, when the polls made
// (counted from 0, the poll that finds the deadline passed not counted) exceed 0xF0000; then
// the report through the console print (queued count, GPUSTAT, CHCR, MADR as the fifth
// argument), and masked (mask_save_reset) the ring emptied and the soft device reset's
// register writes; v0 = -1, else 0. Frames: 24 bytes (ra at sp+16) and 32 bytes (ra at
// sp+24; the print's fifth argument at sp+16).
#include "psx_routine.h"
#include "guest/region/gpu.h"
#include "guest/region/system.h"
#include "guest/region/time.h"
#include "region/main/gpu/gpu_lib.h"

using namespace psx;
using namespace region;
using gpulib::fld;
using gpulib::lib_hi;

// The body serves "the entries 0x80119540 and 0x8011955C (resume pc 0x80119578)".
PSX_BODY_ACCEPTS(80119520, 80119540, 8011955C, 80119578)
PSX_ROUTINE(80119520, 80119540, 8011955C)
  GPU_ENTRY_WITH_LINE(0x80119520, 0x8011955C, txt_gpu_sync)
  BLOCK(0x8011955C, 7)
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dev_ops);
    r.nop();
    r.lw(v0, gpu_dev_ops_rec::sync, v0);
    r.move(a0, s0);
    JALR(ra, v0, r.nop());
  BLOCK(0x80119578, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

namespace {
constexpr uint32_t sync_query = 0x8011B9CC;
constexpr uint32_t sync_drain_test = 0x8011B950;
constexpr uint32_t sync_drain = 0x8011B938;
constexpr uint32_t sync_idle_test = 0x8011B984;
constexpr uint32_t sync_idle_wait = 0x8011B974;
constexpr uint32_t sync_query_idle = 0x8011BA00;
constexpr uint32_t sync_epilogue = 0x8011BA44;
}  // namespace

PSX_ROUTINE(8011B918)
  BLOCK(0x8011B918, 4)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    BNE(a0, zero, sync_query, r.sw(ra, 20, sp));
  // ---- wait ----
  BLOCK(0x8011B928, 2)
    JAL(rg_gpu_arm_timeout, r.move(s0, a0));
  BLOCK(0x8011B930, 2)
    J(sync_drain_test, r.nop());
  BLOCK(0x8011B938, 2)                                   // the ring drained by the runner
    JAL(rg_gpu_run_queue, r.nop());
  BLOCK(0x8011B940, 2)
    JAL(rg_gpu_check_timeout, r.nop());
  BLOCK(0x8011B948, 2)
    BNE(v0, zero, sync_epilogue, r.li(v0, -1));
  BLOCK(0x8011B950, 7)
    gpulib::queue_indices(r);
    BNE(v0, v1, sync_drain, r.nop());
  BLOCK(0x8011B96C, 2)
    J(sync_idle_test, r.nop());
  BLOCK(0x8011B974, 2)                                   // the last transfer and the GPU awaited
    JAL(rg_gpu_check_timeout, r.nop());
  BLOCK(0x8011B97C, 2)
    BNE(v0, zero, sync_epilogue, r.li(v0, -1));
  BLOCK(0x8011B984, 8)
    gpulib::dma2_busy(r);
    BNE(v0, zero, sync_idle_wait, r.nop());
  BLOCK(0x8011B9A4, 8)
    gpulib::gpu_ready(r);
    BEQ(v0, zero, sync_idle_wait, r.nop());
  BLOCK(0x8011B9C4, 2)
    J(sync_epilogue, r.move(v0, zero));
  // ---- query ----
  BLOCK(0x8011B9CC, 9)
    gpulib::queued_count(r);
    BEQ(v0, zero, sync_query_idle, r.move(s0, v0));
  BLOCK(0x8011B9F0, 2)
    JAL(rg_gpu_run_queue, r.nop());
  BLOCK(0x8011B9F8, 2)
    BNE(s0, zero, sync_epilogue, r.move(v0, s0));       // the count taken before the runner
  BLOCK(0x8011BA00, 8)
    gpulib::dma2_busy(r);
    BNE(v0, zero, sync_epilogue, r.li(v0, 1));
  BLOCK(0x8011BA20, 8)
    gpulib::gpu_ready(r);
    BNE(v0, zero, sync_epilogue, r.move(v0, zero));
  BLOCK(0x8011BA40, 1)
    r.li(v0, 1);
  BLOCK(0x8011BA44, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8011BA54)
  BLOCK(0x8011BA54, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(rg_frame_sync, r.li(a0, -1));
  BLOCK(0x8011BA64, 9)
    r.addiu(v0, v0, gpu_timeout_blanks);
    r.lui(at, lib_hi);
    r.sw(v0, fld(gpu_lib_rec::timeout_deadline), at);
    r.lui(at, lib_hi);
    r.sw(zero, fld(gpu_lib_rec::timeout_polls), at);
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

namespace {
constexpr uint32_t check_expired = 0x8011BAD8;
constexpr uint32_t check_epilogue = 0x8011BBB4;
}  // namespace

PSX_ROUTINE(8011BA88)
  BLOCK(0x8011BA88, 4)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    JAL(rg_frame_sync, r.li(a0, -1));
  BLOCK(0x8011BA98, 6)
    gpulib::load_lib_word(r, v1, gpu_lib_rec::timeout_deadline);
    r.nop();
    r.slt(v1, v1, v0);
    BNE(v1, zero, check_expired, r.nop());               // the deadline passed
  BLOCK(0x8011BAB0, 10)
    r.lui(v1, lib_hi);
    r.lw(v0, fld(gpu_lib_rec::timeout_polls), v1);
    r.nop();
    r.addiu(a0, v0, 1);
    r.sw(a0, fld(gpu_lib_rec::timeout_polls), v1);
    r.lui(v1, (gpu_timeout_checks + 1) >> 16);
    r.ori(v1, v1, (gpu_timeout_checks + 1) & 0xFFFF);
    r.slt(v0, v0, v1);
    BNE(v0, zero, check_epilogue, r.move(v0, zero));     // within the checks: 0
  // ---- expired: the report ----
  BLOCK(0x8011BAD8, 21)
    gpulib::load_lib_word(r, v0, gpu_lib_rec::gp1_port);
    r.lui(a1, lib_hi);
    r.lw(v0, 0, v0);                                     // GPUSTAT, a first read not used
    r.lw(a1, fld(gpu_lib_rec::queue_wr), a1);
    gpulib::load_lib_word(r, v0, gpu_lib_rec::queue_rd);
    r.lui(t0, lib_hi);
    r.lw(v1, fld(gpu_lib_rec::dma2_madr), t0);
    r.subu(a1, a1, v0);
    r.lw(v1, 0, v1);
    gpulib::load_lib_word(r, v0, gpu_lib_rec::gp1_port);
    r.sw(v1, 16, sp);                                    // the fifth argument: MADR
    r.lw(a2, 0, v0);
    r.lw(v0, fld(gpu_lib_rec::dma2_chcr), t0);
    r.andi(a1, a1, gpu_queue_index_mask);
    r.lw(a3, 0, v0);
    r.lui(a0, hi(txt_gpu_timeout));
    JAL(rg_print, r.addiu(a0, a0, lo(txt_gpu_timeout)));
  BLOCK(0x8011BB2C, 2)                                   // the recovery, masked
    JAL(rg_set_intr_mask, r.move(a0, zero));
  BLOCK(0x8011BB34, 31)
    r.lui(at, lib_hi);
    r.sw(zero, fld(gpu_lib_rec::queue_rd), at);
    r.lui(at, lib_hi);
    r.sw(v0, fld(gpu_lib_rec::mask_save_reset), at);
    r.lui(at, lib_hi);
    r.sw(zero, fld(gpu_lib_rec::queue_wr), at);
    gpulib::soft_reset_registers(r);
    gpulib::load_lib_word(r, a0, gpu_lib_rec::mask_save_reset);
    r.nop();
    r.nop();
    JAL(rg_set_intr_mask, r.nop());
  BLOCK(0x8011BBB0, 1)
    r.li(v0, -1);
  BLOCK(0x8011BBB4, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
