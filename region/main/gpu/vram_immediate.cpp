// The GPU library's immediate requests, which bypass the request ring: upload (guest
// 0x8011BC6C), download (0x8011BD58), copy (0x8011BE44) and chain drawing (0x8011BF88).
//
// Each checks its rectangle (or, for the chain, prints the chain at debug level 2 and
// above with the format 0x80100444), arms the GPU time-out inline (the deadline = the
// vertical-blank counter from 0x80120814(-1) + 240, the checks 0), then waits until DMA
// channel 2 is idle (CHCR bit 24 clear) and the GPU takes a command word (GPUSTAT bit 26),
// with a time-out check (0x8011BA88) per pass: when it reports the time-out the request
// returns -1. Then DMA channel 2's completion routine becomes 0x8011C084 (which puts the
// queue's runner back at the next completion) and the device operation runs at once from
// the device-operation table; its result is dropped and v0 = 0. The copy refuses w = 0 or
// h = 0 with -1 only after the wait and the routine change, else writes the copy packet
// as the queued copy does and draws it.
//
// Frames: upload and download 32 bytes (s0 at sp+16 the rectangle, s1 +20 the buffer,
// ra +24); copy 32 bytes (s0 +16 the rectangle, s1 +20 y, s2 +24 x, ra +28); chain
// 24 bytes (s0 +16 the chain, ra +20).
#include "psx_routine.h"
#include "guest/region/gpu_env.h"
#include "region/main/gpu/gpu_lib.h"
#include "region/main/gpu/gpu_code.h"
#include "guest/region/system.h"
#include "guest/region/time.h"

using namespace psx;
using namespace region;
using gpulib::fld;
using gpulib::lib_hi;

namespace {
using gpu_code::copy_packet;
constexpr int16_t dma_gpu_channel = 2;

// v0 = the word of the register whose pointer word is `field`.
PSX_INLINE void read_reg(Cpu& r, uint32_t field) {
    gpulib::load_lib_word(r, v0, field);
    r.nop();
    r.lw(v0, 0, v0);
}
}  // namespace

// From the frame counter's return `at` (v0 = the counter): the time-out armed, the wait
// for an idle channel 2 and a ready GPU (-1 at `fail`, v0 = -1 there), the completion
// routine set; runs on at at + 0x88.
#define ARM_AND_WAIT(base, fail)                                        \
  BLOCK(base, 10)                                                       \
    r.addiu(v0, v0, gpu_timeout_blanks);                              \
    r.lui(at, lib_hi);                                                \
    r.sw(v0, fld(gpu_lib_rec::timeout_deadline), at);                 \
    r.lui(at, lib_hi);                                                \
    r.sw(zero, fld(gpu_lib_rec::timeout_polls), at);                  \
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dma2_chcr);             \
    r.nop();                                                          \
    J((base) + 0x4C, r.lw(v0, 0, v0));                                  \
  BLOCK((base) + 0x28, 2)                                               \
    JAL(rg_gpu_check_timeout, r.nop());                               \
  BLOCK((base) + 0x30, 2)                                               \
    BNE(v0, zero, fail, r.addiu(v0, zero, -1));                       \
  BLOCK((base) + 0x38, 5)                                               \
    read_reg(r, gpu_lib_rec::dma2_chcr);                              \
    r.nop();                                                          \
  BLOCK((base) + 0x4C, 4)                                               \
    r.lui(v1, chcr_busy_hi);                                          \
    r.and_(v0, v0, v1);                                               \
    BNE(v0, zero, (base) + 0x28, r.nop());                              \
  BLOCK((base) + 0x5C, 8)                                               \
    gpulib::gpu_ready(r);                                             \
    BEQ(v0, zero, (base) + 0x28, r.addiu(a0, zero, dma_gpu_channel));   \
  BLOCK((base) + 0x7C, 3)                                               \
    r.lui(a1, hi(rg_gpu_set_runner));                                 \
    JAL(rg_set_dma_front, r.addiu(a1, a1, lo(rg_gpu_set_runner)));

// Upload and download from `at`: the operation of `slot` on (s0, s1).
#define IMMEDIATE_TRANSFER(at, name, slot)                            \
  BLOCK(at, 10)                                                       \
    r.addiu(sp, sp, -32);                                             \
    r.sw(s0, 16, sp);                                                 \
    r.move(s0, a0);                                                   \
    r.sw(s1, 20, sp);                                                 \
    r.move(s1, a1);                                                   \
    r.lui(a0, hi(name));                                              \
    r.addiu(a0, a0, lo(name));                                        \
    r.sw(ra, 24, sp);                                                 \
    JAL(rg_vram_check, r.move(a1, s0));                               \
  BLOCK((at) + 0x28, 2)                                               \
    JAL(rg_frame_sync, r.addiu(a0, zero, -1));                        \
  ARM_AND_WAIT((at) + 0x30, (at) + 0xD8)                              \
  BLOCK((at) + 0xB8, 7)                                               \
    r.lui(v0, lib_hi);                                                \
    r.lw(v0, fld(gpu_lib_rec::dev_ops), v0);                          \
    r.move(a0, s0);                                                   \
    r.lw(v0, slot, v0);                                               \
    r.nop();                                                          \
    JALR(ra, v0, r.move(a1, s1));                                     \
  BLOCK((at) + 0xD4, 1)                                               \
    r.move(v0, zero);                                                 \
  BLOCK((at) + 0xD8, 5)                                               \
    r.lw(ra, 24, sp);                                                 \
    r.lw(s1, 20, sp);                                                 \
    r.lw(s0, 16, sp);                                                 \
    JR(ra, r.addiu(sp, sp, 32));

PSX_ROUTINE(8011BC6C)
  IMMEDIATE_TRANSFER(0x8011BC6C, txt_name_upload_now, gpu_dev_ops_rec::upload)
PSX_END

PSX_ROUTINE(8011BD58)
  IMMEDIATE_TRANSFER(0x8011BD58, txt_name_download, gpu_dev_ops_rec::download)
PSX_END

PSX_ROUTINE(8011BE44)
  COPY_OPENING(0x8011BE44)
  BLOCK(0x8011BE74, 2)
    JAL(rg_frame_sync, r.addiu(a0, zero, -1));
  ARM_AND_WAIT(0x8011BE7C, 0x8011BF70)
  COPY_EMPTY_TEST(0x8011BF04, 0x8011BF70)                // an empty rectangle: -1, tested only now
  BLOCK(0x8011BF24, 18)
    gpu_code::write_copy_packet(r);   /*10*/
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dev_ops);   /*2*/
    r.lui(a0, hi(copy_packet));
    r.lw(v0, gpu_dev_ops_rec::draw_chain, v0);
    r.addiu(a0, a0, lo(copy_packet));
    r.nop();
    JALR(ra, v0, r.nop());
  BLOCK(0x8011BF6C, 1)
    r.move(v0, zero);
  COPY_CLOSING(0x8011BF70)
PSX_END

PSX_ROUTINE(8011BF88)
  BLOCK(0x8011BF88, 10)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lui(v0, lib_hi);
    r.lbu(v0, fld(gpu_lib_rec::debug_level), v0);
    r.lui(a0, hi(txt_gpu_draw_list));
    r.sltiu(v0, v0, 2);
    BNE(v0, zero, 0x8011BFC4, r.nop());
  BLOCK(0x8011BFB0, 5)                                   // level 2 and above: the chain's line
    gpulib::load_lib_word(r, v0, gpu_lib_rec::print_hook);
    r.addiu(a0, a0, lo(txt_gpu_draw_list));
    JALR(ra, v0, r.move(a1, s0));
  BLOCK(0x8011BFC4, 2)
    JAL(rg_frame_sync, r.addiu(a0, zero, -1));
  ARM_AND_WAIT(0x8011BFCC, 0x8011C074)
  BLOCK(0x8011C054, 7)
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dev_ops);   /*2*/
    r.move(a0, s0);
    r.lw(v0, gpu_dev_ops_rec::draw_chain, v0);
    r.nop();
    JALR(ra, v0, r.nop());
  BLOCK(0x8011C070, 1)
    r.move(v0, zero);
  BLOCK(0x8011C074, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
