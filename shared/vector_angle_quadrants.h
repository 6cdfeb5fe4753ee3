// Blocks of the region program's vector-angle routine: the third-quadrant block (guest
// 0x80110CAC..0x80110D63): region_main carries it as the plain routine func_80110CAC, and
// region_extra as the last blocks of its func_80110BF4 (the negative-x half), at the same
// pcs. Written once here as a macro of whole blocks, with the lookup that three segments end
// in (an entry plus the octant's base, on at the tail).
//
// On entry a2 = x < 0 and a1 = y < 0 (both sign-extended). a0 := -x, v1 := -y; with T the
// u16 arctangent table gv_atan_table:
//   -x < -y: v0 := T[((-x) << 10) / -y] + 2048, v1 left = the table's address, and on at
//            the tail 0x80110AF8 (which returns the angle sign-extended from 16 bits);
//   else:    v0 := 3072 - T[((-y) << 10) / -x], sign-extended from 16 bits, returned to ra.
// The divisor is the larger magnitude, never 0, so the compiler's divide traps never fire.
#pragma once

#include "psx_routine.h"
#include "guest/region/vector.h"

// From address b, after a division: v0 := T[lo] + base with v1 left = the table's address,
// and on at the tail 0x80110AF8. One block of 9 instructions.
#define VECTOR_ANGLE_PLUS(b, base)                                      \
  BLOCK((b), 9)                                                         \
    r.mflo(v0);                                                         \
    r.lui(v1, hi(region::gv_atan_table));                               \
    r.addiu(v1, v1, lo(region::gv_atan_table));                         \
    r.sll(v0, v0, 1);                                                   \
    r.addu(v0, v0, v1);                                                 \
    r.lhu(v0, 0, v0);                                                   \
    r.nop();                                                            \
    J(region::rg_vec_angle_tail, r.addiu(v0, v0, (base)));

#define VECTOR_ANGLE_BOTH_NEGATIVE                                      \
  BLOCK(0x80110CAC, 5)                                                  \
    r.negu(a0, a2);                                                     \
    r.negu(v1, a1);                                                     \
    r.slt(v0, a0, v1);                                                  \
    BEQ(v0, zero, 0x80110D08, r.sll(v0, a0, region::ratio_shift));      \
  BLOCK(0x80110CC0, 2)                  /* |x| < |y|: 2048 + T[r] */    \
    DIV_CHECKED(0x80110CC0, v0, v1)                                     \
  VECTOR_ANGLE_PLUS(0x80110CE4, region::half_turn)                     \
  BLOCK(0x80110D08, 3)                  /* |x| >= |y|: 3072 - T[r] */   \
    r.sll(v0, v1, region::ratio_shift);                                 \
    DIV_CHECKED(0x80110D0C, v0, a0)                                     \
  BLOCK(0x80110D30, 10)                                                 \
    r.mflo(v0);                                                         \
    r.lui(at, hi(region::gv_atan_table));                               \
    r.sll(v0, v0, 1);                                                   \
    r.addu(at, at, v0);                                                 \
    r.lhu(v1, lo(region::gv_atan_table), at);                           \
    r.li(v0, region::three_quarters);                                   \
    r.subu(v0, v0, v1);                                                 \
    r.sll(v0, v0, 16);                                                  \
    JR(ra, r.sra(v0, v0, 16));
