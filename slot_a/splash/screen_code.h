// Runs of guest code that the splash routines carry more than once, each copy at its own
// addresses: the two-half black of the 640 x 512 area at the VRAM origin that opens the
// two splash screens and the notice screen, their frame end, and the root's load wait.
// The macros write the guest instructions of one copy; the including file defines rect
// (the rectangle record's frame offset), vram_w and half_h.
#pragma once

#include "psx_routine.h"
#include "guest/resident.h"

// The first half (0, 0, 640, 256): the 11 instructions that end a screen's first block,
// after its prologue, with the call to res_clear_vram_rect_b.
#define SP_BLACK_FIRST_HALF()                             \
    r.li(v0, vram_w);                                     \
    r.li(v1, half_h);                                     \
    r.sh(zero, rect + 0, sp);                             \
    r.sh(zero, rect + 2, sp);                             \
    r.sh(v0, rect + 4, sp);                               \
    r.sh(v1, rect + 6, sp);                               \
    r.addiu(a0, sp, rect);                                \
    r.move(a1, zero);                                     \
    r.move(a2, zero);                                     \
    JAL(res_clear_vram_rect_b, r.move(a3, zero));

// Four blocks of 2, 9, 2 and 2 instructions from B: a GPU wait, the second half
// (0, 256, 640, 256), a GPU wait and a vertical blank.
#define SP_BLACK_SECOND_HALF(B)                           \
  BLOCK((B), 2)                                           \
    JAL(res_wait_gpu_idle, r.move(a0, zero));             \
  BLOCK((B) + 0x08, 9)                                    \
    r.li(v1, half_h);                                     \
    r.sh(v1, rect + 2, sp);                               \
    r.sh(v1, rect + 6, sp);                               \
    r.sh(zero, rect + 0, sp);                             \
    r.addiu(a0, sp, rect);                                \
    r.move(a1, zero);                                     \
    r.move(a2, zero);                                     \
    JAL(res_clear_vram_rect_b, r.move(a3, zero));         \
  BLOCK((B) + 0x2C, 2)                                    \
    JAL(res_wait_gpu_idle, r.move(a0, zero));             \
  BLOCK((B) + 0x34, 2)                                    \
    JAL(res_wait_vsync, r.move(a0, zero));

// A screen's frame end, three blocks of 2 instructions from B: res_service_file_load, a GPU
// wait and a vertical blank.
#define SP_FRAME_END(B)                                   \
  BLOCK((B), 2)                                           \
    JAL(res_service_file_load, r.nop());                  \
  BLOCK((B) + 0x08, 2)                                    \
    JAL(res_wait_gpu_idle, r.move(a0, zero));             \
  BLOCK((B) + 0x10, 2)                                    \
    JAL(res_wait_vsync, r.move(a0, zero));

// The root's load wait, five blocks of 2 instructions from B: res_poll_file_load until it
// answers non-zero (on at B + 0x28), with res_service_file_load and res_wait_vsync(2)
// between polls.
#define SP_LOAD_WAIT(B)                                   \
  BLOCK((B), 2)                                           \
    JAL(res_poll_file_load, r.nop());                     \
  BLOCK((B) + 0x08, 2)                                    \
    BNE(v0, zero, (B) + 0x28, r.nop());                   \
  BLOCK((B) + 0x10, 2)                                    \
    JAL(res_service_file_load, r.nop());                  \
  BLOCK((B) + 0x18, 2)                                    \
    JAL(res_wait_vsync, r.li(a0, 2));                     \
  BLOCK((B) + 0x20, 2)                                    \
    J((B), r.nop());
