// Code sequences that several routines of the GPU library's VRAM and environment side
// share beside region/main/gpu/gpu_lib.h: the copy packet's words and the copies' opening,
// empty-rectangle test and closing.
#pragma once

#include "psx_routine.h"
#include "guest/region/gpu_env.h"
#include "region/main/gpu/gpu_lib.h"

namespace gpu_code {
using namespace psx;
using namespace region;

constexpr uint32_t copy_packet = gpu_lib(gpu_lib_rec::copy_packet);
constexpr uint32_t copy_src = copy_packet + 8, copy_dst = copy_packet + 12, copy_size = copy_packet + 16;

// The copy packet's variable words from the rectangle at s0, y in s1 and x & 0xFFFF in a0:
// the destination y << 16 | x, then the source and size words as the rectangle holds them.
PSX_INLINE void write_copy_packet(Cpu& r) {
    r.sll(v1, s1, 16);
    r.or_(v1, v1, a0);
    r.lui(at, hi(copy_dst));
    r.sw(v1, lo(copy_dst), at);
    r.lw(v0, 0, s0);
    r.lui(at, hi(copy_src));
    r.sw(v0, lo(copy_src), at);
    r.lw(v0, 4, s0);
    r.lui(at, hi(copy_size));
    r.sw(v0, lo(copy_size), at);
}
}  // namespace gpu_code

// The copies' opening from `at`: the 32-byte frame (s0 = the rectangle at sp+16, s1 = y
// +20, s2 = x +24, ra +28) and the rectangle check with the copy's name text.
#define COPY_OPENING(at)                                        \
  BLOCK(at, 12)                                                 \
    r.addiu(sp, sp, -32);                                       \
    r.sw(s0, 16, sp);                                           \
    r.move(s0, a0);                                             \
    r.sw(s2, 24, sp);                                           \
    r.move(s2, a1);                                             \
    r.sw(s1, 20, sp);                                           \
    r.move(s1, a2);                                             \
    r.lui(a0, hi(txt_name_copy));                               \
    r.addiu(a0, a0, lo(txt_name_copy));                         \
    r.sw(ra, 28, sp);                                           \
    JAL(rg_vram_check, r.move(a1, s0));

// The copies' empty-rectangle test from `at`: v0 = -1 and on to `out` when the width or the
// height at s0 is 0, else a0 = x & 0xFFFF for the packet (two blocks of 4).
#define COPY_EMPTY_TEST(at, out)                                \
  BLOCK(at, 4)                                                  \
    r.lh(v0, rect_rec::w, s0);                                  \
    r.nop();                                                    \
    BEQ(v0, zero, out, r.addiu(v0, zero, -1));                  \
  BLOCK((at) + 16, 4)                                           \
    r.lh(v1, rect_rec::h, s0);                                  \
    r.nop();                                                    \
    BEQ(v1, zero, out, r.andi(a0, s2, 0xFFFF));

// The copies' epilogue at `at`: s0..s2 and ra back, the 32-byte frame released.
#define COPY_CLOSING(at)                                        \
  BLOCK(at, 6)                                                  \
    r.lw(ra, 28, sp);                                           \
    r.lw(s2, 24, sp);                                           \
    r.lw(s1, 20, sp);                                           \
    r.lw(s0, 16, sp);                                           \
    JR(ra, r.addiu(sp, sp, 32));
