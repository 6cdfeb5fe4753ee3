// The transfer operations: upload (gpu_dev_ops_rec.upload, guest 0x8011ACE8) and download
// (gpu_dev_ops_rec.download, 0x8011AF24); a0 = rect_rec, a1 = the pixel buffer; v0 = 0
// once started, -1 for an empty rectangle or a time-out.
//
// Both arm the GPU time-out first, clamp the width to 0 .. vram_w and the height to
// 0 .. vram_h (stored back), count words = ceil(w * h / 2), blocks = words / 16 and
// rem = words % 16 (from the signed product: t = n + 1, one more when negative), refuse an
// empty rectangle, then poll GPUSTAT bit 26 with a time-out check per pass (the first read
// before any check). Then GP1 0x04000000, GP0 0x01000000, the transfer command (0xA0000000
// or 0xC0000000) and the two rectangle words; the download then polls bit 27 the same way.
// The rem words move by the CPU (from the buffer to GP0, or from GPUREAD to the buffer),
// the blocks by DMA channel 2 in 16-word blocks (GP1 0x04000002 / 0x04000003, MADR = the
// buffer after the rem words, BCR = blocks << 16 | 16, CHCR 0x01000201 / 0x01000200),
// without a wait.
//
// Frames: upload 48 bytes (s0 +16 words, s1 +20 blocks, s2 +24 the rectangle, s3 +28 the
// buffer, s4 +32 rem, s5 +36 the status bit, ra +40); download 40 bytes (s0..s4 the same,
// ra +36).
#include "psx_routine.h"
#include "guest/region/gpu_env.h"
#include "region/main/gpu/gpu_lib.h"

using namespace psx;
using namespace region;
using gpulib::fld;
using gpulib::lib_hi;

namespace {
constexpr uint16_t ready_send_hi = 0x0800;  // GPUSTAT bit 27

// Stores `value` through the register pointer word `field`.
PSX_INLINE void put(Cpu& r, uint32_t field, Reg value) {
    r.lui(v0, lib_hi);
    r.lw(v0, fld(field), v0);
    r.nop();
    r.sw(value, 0, v0);
}
// Stores the constant with upper half `value_hi` (set in the pointer load's delay slot).
PSX_INLINE void put_const(Cpu& r, uint32_t field, uint16_t value_hi) {
    r.lui(v0, lib_hi);
    r.lw(v0, fld(field), v0);
    r.lui(v1, value_hi);
    r.sw(v1, 0, v0);
}
// v0 = GPUSTAT & bit (bit's upper half in `mask`).
PSX_INLINE void status_and(Cpu& r, Reg mask) {
    r.lui(v0, lib_hi);
    r.lw(v0, fld(gpu_lib_rec::gp1_port), v0);
    r.nop();
    r.lw(v0, 0, v0);
    r.nop();
    r.and_(v0, v0, mask);
}
// The same with the bit's upper half loaded into v1 in the status load's delay slot.
PSX_INLINE void status_and_const(Cpu& r, uint16_t bit_hi) {
    r.lui(v0, lib_hi);
    r.lw(v0, fld(gpu_lib_rec::gp1_port), v0);
    r.nop();
    r.lw(v0, 0, v0);
    r.lui(v1, bit_hi);
    r.and_(v0, v0, v1);
}
// The signed counts from w' (v1) and h' (a1): s0 = words, s1 = blocks, v0 = 16 * blocks.
PSX_INLINE void counts_head(Cpu& r) {
    r.mult(v1, a1);
    r.mflo(v0);
    r.addiu(a2, v0, 1);
}
PSX_INLINE void counts_tail(Cpu& r) {
    r.sra(s0, a2, 1);
    r.sra(s1, a2, 5);
    r.sll(v0, s1, 4);
}
}  // namespace

// The clamp of one rectangle field against a limit: blocks from `at`, the field in `reg`.
#define CLAMP_FIELD(at, field, limit, reg)                     \
  BLOCK(at, 5)                                                 \
    r.lh(reg, field, s2);                                      \
    r.lui(v0, lib_hi);                                         \
    r.lh(v0, fld(limit), v0);                                  \
    BGEZ(reg, (at) + 0x1C, r.nop());                           \
  BLOCK((at) + 0x14, 2)                                        \
    J((at) + 0x2C, r.move(reg, zero));                         \
  BLOCK((at) + 0x1C, 3)                                        \
    r.slt(a0, v0, reg);                                        \
    BEQ(a0, zero, (at) + 0x2C, r.nop());                       \
  BLOCK((at) + 0x28, 1)                                        \
    r.move(reg, v0);                                           \
  BLOCK((at) + 0x2C, 1)                                        \
    r.sh(reg, field, s2);

PSX_ROUTINE(8011ACE8)
  BLOCK(0x8011ACE8, 11)
    r.addiu(sp, sp, -48);
    r.sw(s2, 24, sp);
    r.move(s2, a0);
    r.sw(s3, 28, sp);
    r.move(s3, a1);
    r.sw(ra, 40, sp);
    r.sw(s5, 36, sp);
    r.sw(s4, 32, sp);
    r.sw(s1, 20, sp);
    JAL(rg_gpu_arm_timeout, r.sw(s0, 16, sp));
  CLAMP_FIELD(0x8011AD14, rect_rec::w, gpu_lib_rec::vram_w, v1)
  CLAMP_FIELD(0x8011AD44, rect_rec::h, gpu_lib_rec::vram_h, a1)
  BLOCK(0x8011AD74, 5)                                   // words, blocks, rem
    counts_head(r);   /*3*/
    BGEZ(a2, 0x8011AD8C, r.nop());
  BLOCK(0x8011AD88, 1)
    r.addiu(a2, a2, 1);
  BLOCK(0x8011AD8C, 5)
    counts_tail(r);   /*3*/
    BLEZ(s0, 0x8011ADCC, r.subu(s4, s0, v0));            // empty: -1
  BLOCK(0x8011ADA0, 9)                                   // the first status read, before any check
    r.lui(s5, gpustat_ready_hi);
    status_and(r, s5);   /*6*/
    BNE(v0, zero, 0x8011AE24, r.nop());
  BLOCK(0x8011ADC4, 2)
    J(0x8011ADF4, r.nop());
  BLOCK(0x8011ADCC, 1)
    r.addiu(v0, zero, -1);
  BLOCK(0x8011ADD0, 9)
    r.lw(ra, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 48));
  BLOCK(0x8011ADF4, 2)                                   // not ready: a time-out check per read
    JAL(rg_gpu_check_timeout, r.nop());
  BLOCK(0x8011ADFC, 2)
    BNE(v0, zero, 0x8011ADCC, r.nop());
  BLOCK(0x8011AE04, 8)
    status_and(r, s5);   /*6*/
    BEQ(v0, zero, 0x8011ADF4, r.nop());
  // ---- the command and the rectangle, then the rem words by the CPU ----
  BLOCK(0x8011AE24, 27)
    r.lui(v1, gp1_dma_off >> 16);
    put(r, gpu_lib_rec::gp1_port, v1);   /*4*/
    r.lui(v1, gp0_cmd_cache_clear >> 16);
    put(r, gpu_lib_rec::gp0_port, v1);   /*4*/
    r.lui(v1, gp0_cmd_upload >> 16);
    put(r, gpu_lib_rec::gp0_port, v1);   /*4*/
    r.lw(v1, 0, s2);
    put(r, gpu_lib_rec::gp0_port, v1);   /*4*/
    r.lw(v1, 4, s2);
    put(r, gpu_lib_rec::gp0_port, v1);   /*4*/
    BEQ(s4, zero, 0x8011AEBC, r.addiu(a0, zero, -1));
  BLOCK(0x8011AE90, 1)
    r.addiu(s4, s4, -1);
  BLOCK(0x8011AE94, 10)
    r.lw(v1, 0, s3);
    r.addiu(s3, s3, 4);
    put(r, gpu_lib_rec::gp0_port, v1);   /*4*/
    r.addiu(s4, s4, -1);
    r.nop();
    BNE(s4, a0, 0x8011AE94, r.nop());
  BLOCK(0x8011AEBC, 2)                                   // no blocks: done
    BEQ(s1, zero, 0x8011ADD0, r.move(v0, zero));
  // ---- the blocks by DMA channel 2 ----
  BLOCK(0x8011AEC4, 24)
    r.lui(v1, gp1_dma_to_gp0 >> 16);
    r.ori(v1, v1, gp1_dma_to_gp0 & 0xFFFF);
    put(r, gpu_lib_rec::gp1_port, v1);   /*4*/
    put(r, gpu_lib_rec::dma2_madr, s3);   /*4*/
    r.sll(v1, s1, 16);
    r.ori(v1, v1, 0x10);
    put(r, gpu_lib_rec::dma2_bcr, v1);   /*4*/
    r.lui(v1, chcr_block_from_memory >> 16);
    r.ori(v1, v1, chcr_block_from_memory & 0xFFFF);
    put(r, gpu_lib_rec::dma2_chcr, v1);   /*4*/
    J(0x8011ADD0, r.move(v0, zero));
PSX_END

PSX_ROUTINE(8011AF24)
  BLOCK(0x8011AF24, 10)
    r.addiu(sp, sp, -40);
    r.sw(s2, 24, sp);
    r.move(s2, a0);
    r.sw(s3, 28, sp);
    r.move(s3, a1);
    r.sw(ra, 36, sp);
    r.sw(s4, 32, sp);
    r.sw(s1, 20, sp);
    JAL(rg_gpu_arm_timeout, r.sw(s0, 16, sp));
  CLAMP_FIELD(0x8011AF4C, rect_rec::w, gpu_lib_rec::vram_w, v1)
  CLAMP_FIELD(0x8011AF7C, rect_rec::h, gpu_lib_rec::vram_h, a1)
  BLOCK(0x8011AFAC, 5)
    counts_head(r);   /*3*/
    BGEZ(a2, 0x8011AFC4, r.nop());
  BLOCK(0x8011AFC0, 1)
    r.addiu(a2, a2, 1);
  BLOCK(0x8011AFC4, 5)
    counts_tail(r);   /*3*/
    BLEZ(s0, 0x8011B004, r.subu(s4, s0, v0));
  BLOCK(0x8011AFD8, 9)
    r.lui(v1, gpustat_ready_hi);
    status_and(r, v1);   /*6*/
    BNE(v0, zero, 0x8011B058, r.nop());
  BLOCK(0x8011AFFC, 2)
    J(0x8011B028, r.nop());
  BLOCK(0x8011B004, 1)
    r.addiu(v0, zero, -1);
  BLOCK(0x8011B008, 8)
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
  BLOCK(0x8011B028, 2)
    JAL(rg_gpu_check_timeout, r.nop());
  BLOCK(0x8011B030, 2)
    BNE(v0, zero, 0x8011B004, r.nop());
  BLOCK(0x8011B038, 8)
    status_and_const(r, gpustat_ready_hi);   /*6*/
    BEQ(v0, zero, 0x8011B028, r.nop());
  // ---- the command and the rectangle, then the wait for VRAM data ----
  BLOCK(0x8011B058, 30)
    put_const(r, gpu_lib_rec::gp1_port, gp1_dma_off >> 16);   /*4*/
    put_const(r, gpu_lib_rec::gp0_port, gp0_cmd_cache_clear >> 16);   /*4*/
    put_const(r, gpu_lib_rec::gp0_port, gp0_cmd_download >> 16);   /*4*/
    r.lw(v1, 0, s2);
    put(r, gpu_lib_rec::gp0_port, v1);   /*4*/
    r.lw(v1, 4, s2);
    put(r, gpu_lib_rec::gp0_port, v1);   /*4*/
    status_and_const(r, ready_send_hi);   /*6*/
    BNE(v0, zero, 0x8011B104, r.nop());
  BLOCK(0x8011B0D0, 1)
    r.nop();
  BLOCK(0x8011B0D4, 2)
    JAL(rg_gpu_check_timeout, r.nop());
  BLOCK(0x8011B0DC, 2)
    BNE(v0, zero, 0x8011B004, r.nop());
  BLOCK(0x8011B0E4, 8)
    status_and_const(r, ready_send_hi);   /*6*/
    BEQ(v0, zero, 0x8011B0D4, r.nop());
  BLOCK(0x8011B104, 2)                                   // the rem words from GPUREAD
    BEQ(s4, zero, 0x8011B134, r.addiu(a0, zero, -1));
  BLOCK(0x8011B10C, 1)
    r.addiu(s4, s4, -1);
  BLOCK(0x8011B110, 9)
    gpulib::load_lib_word(r, v0, gpu_lib_rec::gp0_port);
    r.nop();
    r.lw(v1, 0, v0);
    r.addiu(s4, s4, -1);
    r.nop();
    r.sw(v1, 0, s3);
    BNE(s4, a0, 0x8011B110, r.addiu(s3, s3, 4));
  BLOCK(0x8011B134, 2)
    BEQ(s1, zero, 0x8011B008, r.move(v0, zero));
  // ---- the blocks by DMA channel 2 ----
  BLOCK(0x8011B13C, 26)
    r.lui(v1, gp1_dma_from_gpuread >> 16);
    r.ori(v1, v1, gp1_dma_from_gpuread & 0xFFFF);
    put(r, gpu_lib_rec::gp1_port, v1);   /*4*/
    put(r, gpu_lib_rec::dma2_madr, s3);   /*4*/
    r.sll(v1, s1, 16);
    r.ori(v1, v1, 0x10);
    put(r, gpu_lib_rec::dma2_bcr, v1);   /*4*/
    r.lui(v1, chcr_block_to_memory >> 16);
    r.ori(v1, v1, chcr_block_to_memory & 0xFFFF);
    put(r, gpu_lib_rec::dma2_chcr, v1);   /*4*/
    r.move(v0, zero);
    r.nop();
    J(0x8011B008, r.nop());
PSX_END
