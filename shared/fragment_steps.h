// Steps of the fragment walkers that area overlays register to move and draw what broke
// apart, once per frame (area01's falling object's shards, area04's debris pools): the
// record in s0, its fields at the offsets the caller names. Macros, so that each walker
// compiles to the same code as when it wrote the steps out.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

// 14 instructions: the position words at POS (x, y, z) advanced by the velocity halfwords at
// VEL (sign-extended), then vel y += GRAVITY (16 bits). Leaves the new y in a0.
#define FRAGMENT_MOVE_FALL(POS, VEL, GRAVITY) \
    r.lw(v0, (POS), s0);                      \
    r.lh(v1, (VEL), s0);                      \
    r.lw(a0, (POS) + 4, s0);                  \
    r.lh(a1, (VEL) + 2, s0);                  \
    r.lw(a2, (POS) + 8, s0);                  \
    r.lh(a3, (VEL) + 4, s0);                  \
    r.addu(v0, v0, v1);                       \
    r.addu(a0, a0, a1);                       \
    r.addu(a2, a2, a3);                       \
    r.sw(v0, (POS), s0);                      \
    r.sw(a0, (POS) + 4, s0);                  \
    r.sw(a2, (POS) + 8, s0);                  \
    r.addiu(a1, a1, (GRAVITY));               \
    r.sh(a1, (VEL) + 2, s0)

// The tumble, then the culling query: each of the three angle halfwords at ANGLES (x, y, z)
// += its spin at SPIN, the remainder by 4096 taken toward zero; then res_test_point_culled
// (&POS, 0, 0). From AT, the first angle's load in the caller's block, to the call: 35
// instructions, blocks opened at AT + 0x18, 0x1C, 0x40, 0x44, 0x68 and 0x6C.
#define FRAGMENT_TUMBLE_CULL(AT, ANGLES, SPIN, POS) \
    r.lh(v0, (ANGLES), s0);                         \
    r.lh(v1, (SPIN), s0);                           \
    r.lh(a0, (ANGLES) + 2, s0);                     \
    r.addu(v0, v0, v1);                             \
    BGEZ(v0, (AT) + 0x1C, r.move(v1, v0));          \
  BLOCK((AT) + 0x18, 1)                             \
    r.addiu(v1, v0, 4095);                          \
  BLOCK((AT) + 0x1C, 9)                             \
    r.sra(v1, v1, 12);                              \
    r.sll(v1, v1, 12);                              \
    r.subu(v0, v0, v1);                             \
    r.sh(v0, (ANGLES), s0);                         \
    r.lh(v1, (SPIN) + 2, s0);                       \
    r.lh(a1, (ANGLES) + 4, s0);                     \
    r.addu(a0, a0, v1);                             \
    BGEZ(a0, (AT) + 0x44, r.move(v1, a0));          \
  BLOCK((AT) + 0x40, 1)                             \
    r.addiu(v1, a0, 4095);                          \
  BLOCK((AT) + 0x44, 9)                             \
    r.sra(v1, v1, 12);                              \
    r.sll(v1, v1, 12);                              \
    r.subu(a0, a0, v1);                             \
    r.sh(a0, (ANGLES) + 2, s0);                     \
    r.lh(v1, (SPIN) + 4, s0);                       \
    r.nop();                                        \
    r.addu(a1, a1, v1);                             \
    BGEZ(a1, (AT) + 0x6C, r.move(v1, a1));          \
  BLOCK((AT) + 0x68, 1)                             \
    r.addiu(v1, a1, 4095);                          \
  BLOCK((AT) + 0x6C, 8)                             \
    r.sra(v1, v1, 12);                              \
    r.sll(v1, v1, 12);                              \
    r.subu(a1, a1, v1);                             \
    r.sh(a1, (ANGLES) + 4, s0);                     \
    r.addiu(a0, s0, (POS));                         \
    r.move(a1, zero);                               \
    JAL(res_test_point_culled, r.move(a2, zero))

// A block of 11 instructions: res_draw_model (the ordering table of the buffer being built,
// gv_model_view, the record) with MAIN = gv_main and OT = buffer 0's ordering table; the
// buffers lie 16504 bytes apart (buf_index x 16504 formed by shifts).
#define FRAGMENT_DRAW(MAIN, OT)                                   \
    r.lw(v0, main_rec::buf_index, MAIN);                          \
    r.move(a2, s0);                                               \
    r.sll(v1, v0, 7);                                             \
    r.addu(v1, v1, v0);                                           \
    r.sll(v1, v1, 4);                                             \
    r.subu(v1, v1, v0);                                           \
    r.sll(v1, v1, 3);                                             \
    r.addu(a0, v1, OT);                                           \
    r.lui(a1, hi(gv_model_view));                                 \
    JAL(res_draw_model, r.addiu(a1, a1, lo(gv_model_view)))

// Unless the culling query (v0) answered non-zero, in which case on to CULLED (moved, not
// drawn): res_make_rot_matrix_d (&ANGLES, the matrix word at MATRIX). Blocks at AT and AT + 8.
#define FRAGMENT_ROTATE(AT, CULLED, ANGLES, MATRIX)         \
  BLOCK(AT, 2)                                              \
    BNE(v0, zero, CULLED, r.addiu(a0, s0, (ANGLES)));       \
  BLOCK((AT) + 8, 3)                                        \
    r.lw(a1, (MATRIX), s0);                                 \
    JAL(res_make_rot_matrix_d, r.nop())

// res_prepare_model (record, 3), res_update_model (record), then FRAGMENT_DRAW: blocks at
// AT, AT + 0x0C and AT + 0x14 (the last one into the ordering table being built).
#define FRAGMENT_MODEL_DRAW(AT, MAIN, OT)                   \
  BLOCK(AT, 3)                                              \
    r.move(a0, s0);                                         \
    JAL(res_prepare_model, r.li(a1, 3));                    \
  BLOCK((AT) + 0x0C, 2)                                     \
    JAL(res_update_model, r.move(a0, s0));                  \
  BLOCK((AT) + 0x14, 11)                                    \
    FRAGMENT_DRAW(MAIN, OT)

// The 64-byte frame of a walker that scales its fragments, opened (s0 to s3 at sp+40..+52, ra
// at +56; the scale vector goes to sp+16..+24): s0 = the first record of POOL, s1 = 0 (its
// number), s2 = gv_main and s3 = buffer 0's ordering table. 12 instructions.
#define FRAGMENT_WALK_OPEN_64(POOL)                               \
    r.addiu(sp, sp, -64);                                         \
    r.sw(s1, 44, sp);                                             \
    r.move(s1, zero);                                             \
    r.sw(s3, 52, sp);                                             \
    r.sw(s2, 48, sp);                                             \
    r.lui(s2, hi(gv_main));                                       \
    r.addiu(s2, s2, lo(gv_main));                                 \
    r.addiu(s3, s2, main_rec::buf + frame_buf_rec::ot);           \
    r.sw(ra, 56, sp);                                             \
    r.sw(s0, 40, sp);                                             \
    r.lui(s0, hi(POOL));                                          \
    r.addiu(s0, s0, lo(POOL))

// A block of 8 at AT: the uniform scale vector (the halfword at SCALE, sign-extended, at
// sp+24, +20 and +16), then res_scale_matrix (the matrix word at MATRIX, sp+16).
#define FRAGMENT_SCALE(AT, SCALE, MATRIX)                         \
  BLOCK(AT, 8)                                                    \
    r.lh(v0, (SCALE), s0);                                        \
    r.addiu(a1, sp, 16);                                          \
    r.sw(v0, 24, sp);                                             \
    r.sw(v0, 20, sp);                                             \
    r.sw(v0, 16, sp);                                             \
    r.lw(a0, (MATRIX), s0);                                       \
    JAL(res_scale_matrix, r.nop())

// The next record (s1 + 1, s0 + SIZE) back at HEAD while s1 is below COUNT, then the frame
// of FRAGMENT_WALK_OPEN_64 closed: blocks at AT and AT + 0x10.
#define FRAGMENT_WALK_CLOSE_64(AT, HEAD, COUNT, SIZE)             \
  BLOCK(AT, 4)                                                    \
    r.addiu(s1, s1, 1);                                           \
    r.slti(v0, s1, (COUNT));                                      \
    BNE(v0, zero, HEAD, r.addiu(s0, s0, (SIZE)));                 \
  BLOCK((AT) + 0x10, 7)                                           \
    r.lw(ra, 56, sp);                                             \
    r.lw(s3, 52, sp);                                             \
    r.lw(s2, 48, sp);                                             \
    r.lw(s1, 44, sp);                                             \
    r.lw(s0, 40, sp);                                             \
    JR(ra, r.addiu(sp, sp, 64))
