// The GPU library's request ring gv_gpu_queue: the three-argument request entry (guest
// 0x8011B294), the request entry behind gpu_dev_ops_rec.enqueue (0x8011B2B8), the queue
// runner that is also DMA channel 2's completion routine (0x8011B568), and the routine that
// puts the runner back as that completion routine (0x8011C084).
//
// Request entry, a0 = request routine, a1 = argument block, a2 = its size in bytes (0: the
// block passed by address), a3 = the routine's word. The time-out is armed; while the ring
// is full ((queue_wr + 1) & 0x3F = queue_rd) the check runs (a time-out answers -1) and then
// the runner. Masked (mask_save_add), draw_pending = 1; with queue_mode 0, or with an empty
// ring, channel 2 idle and no draw-completion routine, the request runs at once after the
// GPU ready poll (a0 = the caller's block, whatever the size) and the answer is 0.
// Otherwise the runner becomes channel 2's completion routine, size / 4 words (signed
// division) of the block are copied into the entry's args (arg_ptr = args) or arg_ptr =
// the block, the word and the routine stored, queue_wr advanced; unmasked, the runner runs
// and the answer is the count still queued. Frame: 40 bytes, s0 at sp+16 (the block), s1
// +20 (the size), s2 +24 (the word), s3 +28 (the routine), ra +32.
//
// Runner: 1 at once while channel 2 is busy. Masked (mask_save_run), while the ring holds
// entries and channel 2 is idle: the completion routine removed before the last entry runs
// when no draw-completion routine is set, the GPU ready poll, the entry's routine with its
// arg_ptr and word, queue_rd advanced. Unmasked, when the ring is empty, channel 2 idle,
// draw_pending set and a draw-completion routine set: draw_pending = 0 and the routine
// called. The answer is the count still queued. Frame: 32 bytes, s0 at sp+16, s1 +20 (the
// entry's routine), ra +24.
#include "psx_routine.h"
#include "guest/region/gpu.h"
#include "guest/region/system.h"
#include "region/main/gpu/gpu_lib.h"

using namespace psx;
using namespace region;
using gpulib::fld;
using gpulib::lib_hi;

PSX_ROUTINE(8011B294)
  BLOCK(0x8011B294, 5)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.move(a3, a2);
    JAL(rg_gpu_enqueue, r.move(a2, zero));
  BLOCK(0x8011B2A8, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

namespace {
constexpr uint32_t enq_full_test = 0x8011B304;
constexpr uint32_t enq_full_wait = 0x8011B2EC;
constexpr uint32_t enq_now = 0x8011B39C;
constexpr uint32_t enq_queue = 0x8011B3DC;
constexpr uint32_t enq_no_size = 0x8011B484;
constexpr uint32_t enq_set_args = 0x8011B454;
constexpr uint32_t enq_store = 0x8011B4AC;
constexpr uint32_t enq_epilogue = 0x8011B54C;
}  // namespace

PSX_ROUTINE(8011B2B8)
  BLOCK(0x8011B2B8, 11)
    r.addiu(sp, sp, -40);
    r.sw(s3, 28, sp);
    r.sw(s0, 16, sp);
    r.move(s0, a1);
    r.sw(s1, 20, sp);
    r.move(s1, a2);
    r.sw(s2, 24, sp);
    r.move(s2, a3);
    r.sw(ra, 32, sp);
    JAL(rg_gpu_arm_timeout, r.move(s3, a0));
  BLOCK(0x8011B2E4, 2)
    J(enq_full_test, r.nop());
  // ---- the ring is full: the check, then the runner ----
  BLOCK(0x8011B2EC, 2)
    JAL(rg_gpu_check_timeout, r.nop());
  BLOCK(0x8011B2F4, 2)
    BNE(v0, zero, enq_epilogue, r.li(v0, -1));           // timed out: the recovery emptied the ring
  BLOCK(0x8011B2FC, 2)
    JAL(rg_gpu_run_queue, r.nop());
  BLOCK(0x8011B304, 8)
    gpulib::load_lib_word(r, v0, gpu_lib_rec::queue_wr);
    gpulib::load_lib_word(r, v1, gpu_lib_rec::queue_rd);
    r.addiu(v0, v0, 1);
    r.andi(v0, v0, gpu_queue_index_mask);
    BEQ(v0, v1, enq_full_wait, r.nop());
  BLOCK(0x8011B324, 2)
    JAL(rg_set_intr_mask, r.move(a0, zero));
  // ---- masked: at once, or queued ----
  BLOCK(0x8011B32C, 9)
    r.lui(at, lib_hi);
    r.sw(v0, fld(gpu_lib_rec::mask_save_add), at);
    r.li(v0, 1);
    r.sw(v0, fld(gpu_lib_rec::draw_pending), at);
    r.lui(v0, lib_hi);
    r.lbu(v0, fld(gpu_lib_rec::queue_mode), v0);
    r.nop();
    BEQ(v0, zero, enq_now, r.nop());
  BLOCK(0x8011B350, 7)
    gpulib::queue_indices(r);
    BNE(v0, v1, enq_queue, r.nop());                     // the ring holds requests
  BLOCK(0x8011B36C, 8)
    gpulib::dma2_busy(r);
    BNE(v0, zero, enq_queue, r.lui(v1, lib_hi));         // a transfer runs
  BLOCK(0x8011B38C, 4)
    r.lw(v1, fld(gpu_lib_rec::draw_done_cb), v1);
    r.nop();
    BNE(v1, zero, enq_queue, r.nop());                   // a draw-completion routine waits
  // ---- at once ----
  GPU_POLL_READY(0x8011B39C, r.move(a1, s2))
  BLOCK(0x8011B3BC, 2)
    JALR(ra, s3, r.move(a0, s0));
  BLOCK(0x8011B3C4, 4)
    gpulib::load_lib_word(r, a0, gpu_lib_rec::mask_save_add);
    JAL(rg_set_intr_mask, r.nop());
  BLOCK(0x8011B3D4, 2)
    J(enq_epilogue, r.move(v0, zero));
  // ---- queued ----
  BLOCK(0x8011B3DC, 4)
    r.li(a0, 2);
    r.lui(a1, hi(rg_gpu_run_queue));
    JAL(rg_set_dma_front, r.addiu(a1, a1, lo(rg_gpu_run_queue)));
  BLOCK(0x8011B3EC, 2)
    BEQ(s1, zero, enq_no_size, r.nop());
  BLOCK(0x8011B3F4, 2)                                   // size / 4, rounding toward zero
    BGEZ(s1, 0x8011B400, r.move(v0, s1));
  BLOCK(0x8011B3FC, 1)
    r.addiu(v0, s1, 3);
  BLOCK(0x8011B400, 3)
    r.sra(a2, v0, 2);
    BLEZ(a2, enq_set_args, r.move(a1, zero));
  BLOCK(0x8011B40C, 18)                                  // word a1 of the block into the entry's args
    gpulib::queue_entry(r, a3, gpu_lib_rec::queue_wr);
    r.sll(v0, a1, 2);
    r.addu(v1, v0, s0);
    r.lw(v1, 0, v1);
    r.addu(v0, v0, a3);
    r.sw(v1, gpu_queue_entry_rec::args, v0);
    r.addiu(a1, a1, 1);
    r.slt(v0, a1, a2);
    BNE(v0, zero, 0x8011B40C, r.nop());
  BLOCK(0x8011B454, 12)
    gpulib::queue_entry(r, a3, gpu_lib_rec::queue_wr);
    r.addiu(v0, a3, gpu_queue_entry_rec::args);
    J(enq_store, r.sw(v0, gpu_queue_entry_rec::arg_ptr, a3));
  BLOCK(0x8011B484, 10)                                  // no size: the caller's block itself
    gpulib::queue_entry(r, a3, gpu_lib_rec::queue_wr);
    r.sw(s0, gpu_queue_entry_rec::arg_ptr, a3);
  BLOCK(0x8011B4AC, 31)
    gpulib::queue_entry(r, a3, gpu_lib_rec::queue_wr);
    r.sw(s2, gpu_queue_entry_rec::word, a3);
    gpulib::queue_entry(r, a3, gpu_lib_rec::queue_wr);
    r.sw(s3, gpu_queue_entry_rec::routine, a3);
    r.lui(v1, lib_hi);
    r.lw(v0, fld(gpu_lib_rec::queue_wr), v1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.andi(v0, v0, gpu_queue_index_mask);
    r.sw(v0, fld(gpu_lib_rec::queue_wr), v1);
    gpulib::load_lib_word(r, a0, gpu_lib_rec::mask_save_add);
    r.nop();
    JAL(rg_set_intr_mask, r.nop());
  BLOCK(0x8011B528, 2)
    JAL(rg_gpu_run_queue, r.nop());
  BLOCK(0x8011B530, 7)
    gpulib::queued_count(r);
  BLOCK(0x8011B54C, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

namespace {
constexpr uint32_t run_loop = 0x8011B5E0;
constexpr uint32_t run_poll = 0x8011B61C;
constexpr uint32_t run_unmask = 0x8011B714;
constexpr uint32_t run_count = 0x8011B798;
constexpr uint32_t run_epilogue = 0x8011B7B4;
}  // namespace

PSX_ROUTINE(8011B568)
  BLOCK(0x8011B568, 11)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dma2_chcr);
    r.sw(s0, 16, sp);
    r.lw(v0, 0, v0);
    r.lui(v1, chcr_busy_hi);
    r.and_(v0, v0, v1);
    BNE(v0, zero, run_epilogue, r.li(v0, 1));            // a transfer runs: 1
  BLOCK(0x8011B594, 2)
    JAL(rg_set_intr_mask, r.move(a0, zero));
  BLOCK(0x8011B59C, 9)
    r.lui(at, lib_hi);
    r.sw(v0, fld(gpu_lib_rec::mask_save_run), at);
    gpulib::queue_indices(r);
    BEQ(v0, v1, run_unmask, r.nop());
  BLOCK(0x8011B5C0, 8)
    gpulib::dma2_busy(r);
    BNE(v0, zero, run_unmask, r.nop());
  // ---- an entry ----
  BLOCK(0x8011B5E0, 8)
    gpulib::load_lib_word(r, v0, gpu_lib_rec::queue_rd);
    gpulib::load_lib_word(r, v1, gpu_lib_rec::queue_wr);
    r.addiu(v0, v0, 1);
    r.andi(v0, v0, gpu_queue_index_mask);
    BNE(v0, v1, run_poll, r.nop());
  BLOCK(0x8011B600, 5)                                   // the last one queued
    gpulib::load_lib_word(r, v0, gpu_lib_rec::draw_done_cb);
    r.li(a0, 2);
    BNE(v0, zero, run_poll, r.nop());
  BLOCK(0x8011B614, 2)                                   // no draw-completion routine: no completion routine
    JAL(rg_set_dma_front, r.move(a1, zero));
  GPU_POLL_READY(0x8011B61C, r.nop())
  BLOCK(0x8011B63C, 33)                                  // the entry's routine (arg_ptr, word)
    gpulib::queue_entry(r, v0, gpu_lib_rec::queue_rd);
    r.lw(s1, gpu_queue_entry_rec::routine, v0);
    gpulib::queue_entry(r, v0, gpu_lib_rec::queue_rd);
    r.lw(a0, gpu_queue_entry_rec::arg_ptr, v0);
    gpulib::queue_entry(r, v0, gpu_lib_rec::queue_rd);
    r.lw(a1, gpu_queue_entry_rec::word, v0);
    r.nop();
    JALR(ra, s1, r.nop());
  BLOCK(0x8011B6C0, 13)
    r.lui(v1, lib_hi);
    r.lw(v0, fld(gpu_lib_rec::queue_rd), v1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.andi(v0, v0, gpu_queue_index_mask);
    r.sw(v0, fld(gpu_lib_rec::queue_rd), v1);
    gpulib::queue_indices(r);
    BEQ(v0, v1, run_unmask, r.nop());                    // the ring is empty
  BLOCK(0x8011B6F4, 8)
    gpulib::dma2_busy(r);
    BEQ(v0, zero, run_loop, r.nop());                    // the routine started no transfer
  BLOCK(0x8011B714, 5)
    gpulib::load_lib_word(r, a0, gpu_lib_rec::mask_save_run);
    r.nop();
    JAL(rg_set_intr_mask, r.nop());
  // ---- unmasked: the draw-completion routine once all is done ----
  BLOCK(0x8011B728, 7)
    gpulib::queue_indices(r);
    BNE(v0, v1, run_count, r.nop());
  BLOCK(0x8011B744, 8)
    gpulib::dma2_busy(r);
    BNE(v0, zero, run_count, r.nop());
  BLOCK(0x8011B764, 5)
    gpulib::load_lib_word(r, v0, gpu_lib_rec::draw_pending);
    r.nop();
    BEQ(v0, zero, run_count, r.nop());
  BLOCK(0x8011B778, 5)
    gpulib::load_lib_word(r, v0, gpu_lib_rec::draw_done_cb);
    r.nop();
    BEQ(v0, zero, run_count, r.nop());
  BLOCK(0x8011B78C, 3)
    r.lui(at, lib_hi);
    JALR(ra, v0, r.sw(zero, fld(gpu_lib_rec::draw_pending), at));
  BLOCK(0x8011B798, 7)
    gpulib::queued_count(r);
  BLOCK(0x8011B7B4, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8011C084)
  BLOCK(0x8011C084, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.li(a0, 2);
    r.lui(a1, hi(rg_gpu_run_queue));
    JAL(rg_set_dma_front, r.addiu(a1, a1, lo(rg_gpu_run_queue)));
  BLOCK(0x8011C09C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
