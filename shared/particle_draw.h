// Draw steps the particle pools' passes share (area02's triangle pool, area03's bouncing
// pool and their copies): a record's matrix placed in the view and loaded into the GTE, and
// the shaded triangle with its draw mode linked into the ordering table.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/ot_link.h"

// Three blocks from AT: the record REC's s16 position (PX, PY, PZ) as the translation of the
// matrix_rec at SP_MATRIX(FRAME), which is then the view at SP_VIEW(FRAME) composed with it
// (res_mul_matrix into FRAME's matrix, a matrix_rec at offset 0 of FRAME) and loaded into the
// GTE (res_load_rotation, res_load_translation).
#define PSX_PARTICLE_TO_VIEW(AT, REC, FRAME, PX, PY, PZ, SP_MATRIX, SP_VIEW) \
  BLOCK(AT, 10)                                                             \
    r.lh(v0, PX, REC);                                                      \
    r.lh(v1, PY, REC);                                                      \
    r.lh(a0, PZ, REC);                                                      \
    r.sw(v0, (SP_MATRIX) + matrix_rec::t, FRAME);                           \
    r.sw(v1, (SP_MATRIX) + matrix_rec::t + 4, FRAME);                       \
    r.sw(a0, (SP_MATRIX) + matrix_rec::t + 8, FRAME);                       \
    r.addiu(a0, FRAME, SP_VIEW);                                            \
    r.move(a1, FRAME);                                                      \
    JAL(res_mul_matrix, r.move(a2, FRAME));                                 \
  BLOCK((AT) + 0x28, 2)                                                     \
    JAL(res_load_rotation, r.move(a0, FRAME));                              \
  BLOCK((AT) + 0x30, 2)                                                     \
    JAL(res_load_translation, r.move(a0, FRAME));

// 45 instructions: a shaded triangle (GP0 0x32, three colours C0..C2 with the three screen
// points read from SXY0..SXY2(FRAME)) at the packet cursor s2 with its tag at s3, linked by
// LINK(r); then its draw-mode word 0xE1000220 (additive semi-transparency), linked after
// it so that it is drawn first. s2 and s3 end past both packets.
#define PSX_SHADED_TRIANGLE(FRAME, SXY0, SXY1, SXY2, C0, C1, C2, LINK) \
    r.li(v0, 6);                                      \
    r.sb(v0, 3, s3);                                  \
    r.lui(v0, (C0) >> 16);                            \
    r.ori(v0, v0, (C0) & 0xFFFF);                     \
    r.sw(v0, 0, s2);                                  \
    r.lw(v0, SXY0, FRAME);                            \
    r.nop();                                          \
    r.sw(v0, 4, s2);                                  \
    r.lui(v0, (C1) >> 16);                            \
    r.ori(v0, v0, (C1) & 0xFFFF);                     \
    r.sw(v0, 8, s2);                                  \
    r.lw(v0, SXY1, FRAME);                            \
    r.nop();                                          \
    r.sw(v0, 12, s2);                                 \
    r.lui(v0, (C2) >> 16);                            \
    r.ori(v0, v0, (C2) & 0xFFFF);                     \
    r.sw(v0, 16, s2);                                 \
    r.lw(v0, SXY2, FRAME);                            \
    r.nop();                                          \
    r.sw(v0, 20, s2);                                 \
    r.addiu(s2, s2, 28);                              \
    LINK(r);                                          \
    r.addiu(s3, s3, 28);                              \
    r.li(v0, 1);                                      \
    r.sb(v0, 3, s3);                                  \
    r.lui(v0, 0xE100);                                \
    r.ori(v0, v0, 0x0220);                            \
    r.sw(v0, 0, s2);                                  \
    r.addiu(s2, s2, 8);                               \
    LINK(r);                                          \
    r.addiu(s3, s3, 8);
