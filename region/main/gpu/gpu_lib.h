// Guest sequences the GPU library's routines share: fields of gv_gpu_lib addressed
// absolutely (0x8013 and a negative offset), the debug-level test, the print hook and a
// device-table slot loaded for a call through the register, the DMA channel 2 busy test,
// the queued count, the address of a ring entry, the GPU ready poll and the soft device
// reset's register writes. Every hardware access loads its pointer word first.
#pragma once

#include "psx_routine.h"
#include "guest/region/gpu.h"

namespace gpulib {
using namespace psx;
using namespace region;

constexpr uint16_t lib_hi = hi(gv_gpu_lib);
static_assert(hi(gv_gpu_lib + gpu_lib_rec::size - 1) == lib_hi);

// The 16-bit offset of a field of gv_gpu_lib from 0x80130000.
constexpr int16_t fld(uint32_t field) { return lo(gv_gpu_lib + field); }

// rt = the word `field` of gv_gpu_lib (2).
PSX_INLINE void load_lib_word(Cpu& r, Reg rt, uint32_t field) {
    r.lui(rt, lib_hi);
    r.lw(rt, fld(field), rt);
}

// v0 = 1 when the debug level is below 2 (4).
PSX_INLINE void debug_below_2(Cpu& r) {
    r.lui(v0, lib_hi);
    r.lbu(v0, fld(gpu_lib_rec::debug_level), v0);
    r.nop();
    r.sltiu(v0, v0, 2);
}

// v0 = the print hook, a0 = the format (4); the call through v0 follows.
PSX_INLINE void print_hook_with(Cpu& r, uint32_t format) {
    r.lui(v0, lib_hi);
    r.lw(v0, fld(gpu_lib_rec::print_hook), v0);
    r.lui(a0, hi(format));
    r.addiu(a0, a0, lo(format));
}

// v0 = the register the pointer word `field` names AND the bit whose upper half is `bit_hi` (6).
PSX_INLINE void register_bit(Cpu& r, uint32_t field, uint16_t bit_hi) {
    load_lib_word(r, v0, field);
    r.nop();
    r.lw(v0, 0, v0);
    r.lui(v1, bit_hi);
    r.and_(v0, v0, v1);
}

// v0 = DMA channel 2's CHCR AND its busy bit (6).
PSX_INLINE void dma2_busy(Cpu& r) { register_bit(r, gpu_lib_rec::dma2_chcr, chcr_busy_hi); }

// v0 = GPUSTAT AND its ready bit (6).
PSX_INLINE void gpu_ready(Cpu& r) { register_bit(r, gpu_lib_rec::gp1_port, gpustat_ready_hi); }

// v0 = (queue_wr - queue_rd) & 0x3F (7).
PSX_INLINE void queued_count(Cpu& r) {
    load_lib_word(r, v0, gpu_lib_rec::queue_wr);
    load_lib_word(r, v1, gpu_lib_rec::queue_rd);
    r.nop();
    r.subu(v0, v0, v1);
    r.andi(v0, v0, gpu_queue_index_mask);
}

// v0 = queue_rd, v1 = queue_wr, ready for a compare (5).
PSX_INLINE void queue_indices(Cpu& r) {
    load_lib_word(r, v0, gpu_lib_rec::queue_rd);
    load_lib_word(r, v1, gpu_lib_rec::queue_wr);
    r.nop();
}

// rd = the ring entry the index word `index` names: gv_gpu_queue + 96 x index (9).
PSX_INLINE void queue_entry(Cpu& r, Reg rd, uint32_t index) {
    load_lib_word(r, v1, index);
    r.nop();
    r.sll(v0, v1, 1);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 5);
    r.lui(v1, hi(gv_gpu_queue));
    r.addiu(v1, v1, lo(gv_gpu_queue));
    r.addu(rd, v0, v1);
}

// Polls GPUSTAT, its pointer word loaded each pass, until the ready bit is set, with
// `filler` in the load's shadow (8 instructions from `head`, a block of its own; no time-out).
#define GPU_POLL_READY(head, filler)                                  \
  BLOCK(head, 8)                                                      \
    gpulib::load_lib_word(r, v0, gpu_lib_rec::gp1_port);              \
    r.lui(a0, gpustat_ready_hi);                                      \
    r.lw(v1, 0, v0);                                                  \
    filler;                                                           \
    r.and_(v1, v1, a0);                                               \
    BEQ(v1, zero, head, r.nop());

// The soft device reset's register writes: channel 2 stopped, its enable set in the DMA
// control register (a load, an OR, a store), then GP1 0x02000000 and 0x01000000 (19).
PSX_INLINE void soft_reset_registers(Cpu& r) {
    load_lib_word(r, v0, gpu_lib_rec::dma2_chcr);
    r.li(v1, dma2_stop);
    r.sw(v1, 0, v0);
    load_lib_word(r, v0, gpu_lib_rec::dpcr);
    r.nop();
    r.lw(v1, 0, v0);
    r.nop();
    r.ori(v1, v1, dpcr_dma2_enable);
    r.sw(v1, 0, v0);
    load_lib_word(r, v0, gpu_lib_rec::gp1_port);
    r.lui(v1, gp1_ack_irq >> 16);
    r.sw(v1, 0, v0);
    load_lib_word(r, v0, gpu_lib_rec::gp1_port);
    r.lui(v1, gp1_reset_buffer >> 16);
    r.sw(v1, 0, v0);
}

// The opening of a routine that prints one line with its argument: a 24-byte frame (s0 at
// sp+16 = a0, ra at sp+20), the debug-level test toward `after`, then the print-hook call
// with a1 = the argument (8 + 7 instructions from X, a block each).
#define GPU_ENTRY_WITH_LINE(X, after, format)                        \
  BLOCK(X, 8)                                                        \
    r.addiu(sp, sp, -24);                                            \
    r.sw(s0, 16, sp);                                                \
    r.lui(v0, gpulib::lib_hi);                                       \
    r.lbu(v0, gpulib::fld(gpu_lib_rec::debug_level), v0);            \
    r.sw(ra, 20, sp);                                                \
    r.sltiu(v0, v0, 2);                                              \
    BNE(v0, zero, after, r.move(s0, a0));                            \
  BLOCK((X) + 32, 7)                                                 \
    gpulib::print_hook_with(r, format);                              \
    r.move(a1, s0);                                                  \
    JALR(ra, v0, r.nop());

}  // namespace gpulib
