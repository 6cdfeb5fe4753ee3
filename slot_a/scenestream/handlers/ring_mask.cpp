// The ring mask: a closed band of 15 flat four-point polygons around a centre point.
//
// Set-up (guest 0x8013A460; a0 = the 4-byte colour word, a1 = width W, a2 = height H; v0 =
// 1): vectors A and B (s16 x, y, z at sp+16 and sp+24) cleared with res_memset; A.x = (h x
// gv_ring_scale) >> 13 with h, w the sign-extended low halves of H, W; M := gv_camera_
// matrix, R := gv_base_matrix (sp+32, sp+64); gv_ss_ring_color := the colour word; B.x =
// H + res_sqrt(w w + h h) / 2; R turned by 273 about x and its translation loaded. Then for
// k = 0 .. 14: M = M x R, M's rotation loaded, A and B transformed (result at sp+96, status
// at sp+108) and the low halves of the result's x and y, with z = 0, stored as inner and
// outer offset k. Last gv_ss_ring_ready := 1. Frame 136: s0 colour word, s1 W then k, s2
// H, s3 inner entry, s4 outer entry at sp+112..128, ra at sp+132.
//
// Builder (guest 0x8013A684; a0 = ordering-table entry, a1 = packet area, a2 = the centre
// (s16 x, y), a3 handed on; v0 = a1 + 360): the set-up first while gv_ss_ring_ready is 0
// (colour word 0, 384 x 240); the centre word into word +0 of every base entry;
// res_combine_point_lists(base, inner, 15, a3) leaves the inner vertices on screen there;
// the colour's code byte := 0x29. Polygon k (0 .. 14, n = k + 1 and 0 after the last): tag
// length 5, the colour word, base n, base k, outer n + centre, outer k + centre (16-bit
// sums), linked at the head of the entry; 24 bytes each. Frame 48: the colour word at
// sp+16; s0 entry, s1 packet, s2 centre, s3 a3, s4 k at sp+20..36, ra at sp+40.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/scene_data.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint32_t ring_setup = 0x8013A460;
constexpr uint16_t ss_hi = hi(gv_ss_ring_base);
static_assert(hi(gv_ss_ring_inner) == ss_hi && hi(gv_ss_ring_outer) == ss_hi && hi(gv_ss_ring_color) == ss_hi &&
              hi(gv_ss_ring_ready) == ss_hi);
constexpr uint8_t gp0_quad_flat = 0x29;   // flat four-point polygon, opaque
}  // namespace

// The matrix_rec at SRC copied word by word to sp + OFF (v0, v1, a0 change).
#define COPY_MATRIX(SRC, OFF)                                \
    r.lui(v0, hi(SRC));                                      \
    r.lw(v1, lo(SRC) + 0, v0);                               \
    r.lw(a0, lo(SRC) + 4, v0);                               \
    r.sw(v1, (OFF) + 0, sp);                                 \
    r.lw(v1, lo(SRC) + 8, v0);                               \
    r.sw(a0, (OFF) + 4, sp);                                 \
    r.lw(a0, lo(SRC) + 12, v0);                              \
    r.sw(v1, (OFF) + 8, sp);                                 \
    r.lw(v1, lo(SRC) + 16, v0);                              \
    r.sw(a0, (OFF) + 12, sp);                                \
    r.lw(a0, lo(SRC) + 20, v0);                              \
    r.sw(v1, (OFF) + 16, sp);                                \
    r.lw(v1, lo(SRC) + 24, v0);                              \
    r.sw(a0, (OFF) + 20, sp);                                \
    r.lw(a0, lo(SRC) + 28, v0);                              \
    r.sw(v1, (OFF) + 24, sp);                                \
    r.sw(a0, (OFF) + 28, sp);

// 5 instructions: the low halves of the transformed point's x and y (sp+96, sp+100) with
// z = 0 as the ring entry at R.
#define STORE_POINT(R)                                       \
    r.lw(v0, 96, sp);                                        \
    r.lw(v1, 100, sp);                                       \
    r.sh(v0, 0, R);                                          \
    r.sh(v1, 2, R);                                          \
    r.sh(zero, 4, R)

// 4 instructions: the word of the ring entry at t4 + T (t5 := its address) to OFF of the
// polygon at s1.
#define INNER_VERTEX(T, OFF)                                 \
    r.addu(t5, t4, T);                                       \
    r.lw(v0, 0, t5);                                         \
    r.nop();                                                 \
    r.sw(v0, OFF, s1)

// 5 instructions: the s16 at t5 + D plus the centre's s16 at s2 + D, to OFF of the polygon.
#define CENTRED(D, OFF)                                      \
    r.lh(v0, D, t5);                                         \
    r.lh(v1, D, s2);                                         \
    r.nop();                                                 \
    r.addu(v0, v0, v1);                                      \
    r.sh(v0, OFF, s1)

// 11 instructions: the ring entry at t4 + T (t5 := its address) plus the centre, x and y
// in 16-bit sums, to OFF of the polygon at s1.
#define OUTER_VERTEX(T, OFF)                                 \
    r.addu(t5, t4, T);                                       \
    CENTRED(0, OFF);                                         \
    CENTRED(2, (OFF) + 2)

PSX_ROUTINE(8013A460, 8013A4A4, 8013A4B4, 8013A5B4, 8013A5D0, 8013A5D8, 8013A5E8, 8013A5F0, 8013A600,
            8013A624)
  BLOCK(0x8013A460, 17)
    r.addiu(sp, sp, -136);
    r.sw(s0, 112, sp);
    r.sw(s1, 116, sp);
    r.sw(s2, 120, sp);
    r.sw(s3, 124, sp);
    r.sw(s4, 128, sp);
    r.sw(ra, 132, sp);
    r.move(s0, a0);                                     // the colour word
    r.move(s1, a1);                                     // W
    r.move(s2, a2);                                     // H
    r.lui(s3, ss_hi);
    r.addiu(s3, s3, lo(gv_ss_ring_inner));
    r.addiu(a0, sp, 16);                                // A
    r.move(a1, zero);
    r.li(a2, 8);
    JAL(res_memset, r.lui(s4, ss_hi));
  BLOCK(0x8013A4A4, 4)
    r.addiu(a0, sp, 24);                                // B
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x8013A4B4, 64)
    // A.x = (h x gv_ring_scale) >> 13
    r.sll(v0, s2, 16);
    r.sra(v0, v0, 16);
    r.lui(v1, hi(gv_ring_scale));
    r.lh(v1, lo(gv_ring_scale), v1);
    r.nop();
    r.mult(v0, v1);
    r.mflo(v0);
    r.sra(v0, v0, 13);
    r.sh(v0, 16, sp);
    // M := gv_camera_matrix, R := gv_base_matrix
    COPY_MATRIX(gv_camera_matrix, 32)
    COPY_MATRIX(gv_base_matrix, 64)
    // the colour word, and the outer ring's address
    r.lwl(v1, 3, s0);
    r.lwr(v1, 0, s0);
    r.nop();
    r.sw(v1, lo(gv_ss_ring_color), s4);
    r.addiu(s4, s4, lo(gv_ss_ring_outer));
    // d = sqrt(w x w + h x h)
    r.sll(v0, s1, 16);
    r.sra(v0, v0, 16);
    r.sll(v1, s2, 16);
    r.sra(v1, v1, 16);
    r.mult(v0, v0);
    r.mflo(a0);
    r.nop();
    r.nop();
    r.mult(v1, v1);
    r.mflo(v0);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(res_sqrt, r.addu(a0, a0, v0));
  BLOCK(0x8013A5B4, 7)
    r.sra(v0, v0, 1);
    r.addu(v0, s2, v0);
    r.sh(v0, 24, sp);                                   // B.x = H + d / 2
    r.li(a0, ss_ring_turn);
    r.addiu(a1, sp, 64);
    JAL(res_rotate_matrix_x, r.move(s1, zero));
  BLOCK(0x8013A5D0, 2)
    JAL(res_load_translation, r.addiu(a0, sp, 64));
  BLOCK(0x8013A5D8, 4)
    // point k: M = M x R
    r.addiu(a0, sp, 32);
    r.addiu(a1, sp, 64);
    JAL(res_mul_matrix_b, r.addiu(a2, sp, 32));
  BLOCK(0x8013A5E8, 2)
    JAL(res_load_rotation, r.addiu(a0, sp, 32));
  BLOCK(0x8013A5F0, 4)
    r.addiu(a0, sp, 16);
    r.addiu(a1, sp, 96);
    JAL(res_transform_point_b, r.addiu(a2, sp, 108));
  BLOCK(0x8013A600, 9)
    STORE_POINT(s3);
    r.addiu(a0, sp, 24);
    r.addiu(a1, sp, 96);
    JAL(res_transform_point_b, r.addiu(a2, sp, 108));
  BLOCK(0x8013A624, 11)
    STORE_POINT(s4);
    r.addiu(s1, s1, 1);
    r.addiu(s3, s3, ss_ring_entry_size);
    r.addiu(s4, s4, ss_ring_entry_size);
    r.slti(v0, s1, ss_ring_points);
    BNE(v0, zero, 0x8013A5D8, r.nop());
  BLOCK(0x8013A650, 11)
    r.lui(v1, ss_hi);
    r.li(v0, 1);
    r.sw(v0, lo(gv_ss_ring_ready), v1);
    r.lw(ra, 132, sp);
    r.lw(s4, 128, sp);
    r.lw(s3, 124, sp);
    r.lw(s2, 120, sp);
    r.lw(s1, 116, sp);
    r.lw(s0, 112, sp);
    JR(ra, r.addiu(sp, sp, 136));
PSX_END

PSX_ROUTINE(8013A684, 8013A6D4, 8013A6E4, 8013A720)
  BLOCK(0x8013A684, 16)
    r.addiu(sp, sp, -48);
    r.sw(s0, 20, sp);
    r.sw(s1, 24, sp);
    r.sw(s2, 28, sp);
    r.sw(s3, 32, sp);
    r.sw(s4, 36, sp);
    r.sw(ra, 40, sp);
    r.move(s0, a0);                                     // the ordering-table entry
    r.move(s1, a1);                                     // p
    r.move(s2, a2);                                     // the centre
    r.move(s3, a3);
    r.lui(v0, ss_hi);
    r.lw(v0, lo(gv_ss_ring_ready), v0);
    r.nop();
    BNE(v0, zero, 0x8013A6E4, r.nop());
  BLOCK(0x8013A6C4, 4)
    // first call: the rings, for a black band on the 384 x 240 screen
    r.addiu(a0, sp, 16);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 4));
  BLOCK(0x8013A6D4, 4)
    r.addiu(a0, sp, 16);
    r.li(a1, 384);
    JAL(ring_setup, r.li(a2, 240));
  BLOCK(0x8013A6E4, 5)
    // the centre into every base entry, then the inner vertices on screen
    r.lw(v0, 0, s2);
    r.lui(a0, ss_hi);
    r.addiu(a0, a0, lo(gv_ss_ring_base));
    r.move(v1, a0);
    r.addiu(a1, a0, ss_ring_points * ss_ring_entry_size);
  BLOCK(0x8013A6F8, 4)
    r.sw(v0, 0, v1);
    r.addiu(v1, v1, ss_ring_entry_size);
    BNE(v1, a1, 0x8013A6F8, r.nop());
  BLOCK(0x8013A708, 6)
    r.lui(a1, ss_hi);
    r.addiu(a1, a1, lo(gv_ss_ring_inner));
    r.li(a2, ss_ring_points);
    r.move(a3, s3);
    JAL(res_combine_point_lists, r.nop());
  BLOCK(0x8013A720, 4)
    r.lui(v0, ss_hi);
    r.li(v1, gp0_quad_flat);
    r.sb(v1, lo(gv_ss_ring_color) + 3, v0);
    r.move(s4, zero);
    // polygon k joins points k and n = k + 1 (0 after the last)
  BLOCK(0x8013A730, 4)
    r.addiu(t0, s4, 1);
    r.li(v0, ss_ring_points);
    BNE(t0, v0, 0x8013A744, r.nop());
  BLOCK(0x8013A740, 1)
    r.move(t0, zero);
  BLOCK(0x8013A744, 49)
    r.li(v0, 5);
    r.sb(v0, 3, s1);
    r.lui(t1, ss_hi);
    r.lw(v0, lo(gv_ss_ring_color), t1);
    r.nop();
    r.sw(v0, 4, s1);
    r.sll(t2, t0, 3);                                   // n
    r.sll(t3, s4, 3);                                   // k
    r.addiu(t4, t1, lo(gv_ss_ring_base));
    INNER_VERTEX(t2, 8);                                // vertex 0: inner n
    INNER_VERTEX(t3, 12);                               // vertex 1: inner k
    r.addiu(t4, t1, lo(gv_ss_ring_outer));
    OUTER_VERTEX(t2, 16);                               // vertex 2: outer n + centre
    OUTER_VERTEX(t3, 20);                               // vertex 3: outer k + centre
    OT_LINK(s1, s0, t6, t7);                            // linked at the head of the entry
    r.addiu(s1, s1, 24);
    r.addiu(s4, s4, 1);
    r.slti(v0, s4, ss_ring_points);
    BNE(v0, zero, 0x8013A730, r.nop());
  BLOCK(0x8013A808, 9)
    r.move(v0, s1);
    r.lw(ra, 40, sp);
    r.lw(s4, 36, sp);
    r.lw(s3, 32, sp);
    r.lw(s2, 28, sp);
    r.lw(s1, 24, sp);
    r.lw(s0, 20, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
