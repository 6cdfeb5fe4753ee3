// Guest code idioms of every routine that reaches a word of the current frame buffer or links
// a primitive into an ordering table, as the compiler emits them in all the overlays.
//
// Linking a primitive P at the word E (an ordering-table entry, or the tag of a primitive
// already in a chain): lwl at E + 2 takes E's 24-bit link into the top three bytes of a
// register; swl of P << 8 at E + 2 makes E point at P; swl of the old link at P + 2 makes P
// point where E pointed. Only the three low bytes of either word change: E's top byte and
// P's count byte stay. P becomes the first thing drawn of what E led to.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

static_assert(frame_buf_rec::size == 16504);

// 5 instructions: D := the buffer index in X times 16504 (the size of a frame_buf_rec):
// (X << 7) + X, << 4, - X, << 3.
#define FB_TIMES_BUF(D, X)     \
    r.sll(D, X, 7);            \
    r.addu(D, D, X);           \
    r.sll(D, D, 4);            \
    r.subu(D, D, X);           \
    r.sll(D, D, 3)

// 4 instructions: link the primitive at P onto the word at E. OLD receives E's link, T is
// scratch.
#define OT_LINK(P, E, OLD, T)   \
    r.lwl(OLD, 2, E);           \
    r.sll(T, P, 8);             \
    r.swl(T, 2, E);             \
    r.swl(OLD, 2, P)

// 14 instructions: link the packet at P at the head of the ordering-table entry at E with the
// masks held in registers (s6 = 0x00FFFFFF, s7 = 0xFF000000), through v0 and a0: P's tag
// keeps its count byte and takes E's link; E keeps its top byte and points at P.
#define OT_LINK_MASKED(P, E)      \
    r.lw(v0, 0, P);               \
    r.nop();                      \
    r.and_(v0, v0, s7);           \
    r.lw(a0, 0, E);               \
    r.nop();                      \
    r.and_(a0, a0, s6);           \
    r.or_(v0, v0, a0);            \
    r.sw(v0, 0, P);               \
    r.lw(v0, 0, E);               \
    r.nop();                      \
    r.and_(v0, v0, s7);           \
    r.and_(a0, P, s6);            \
    r.or_(v0, v0, a0);            \
    r.sw(v0, 0, E)

// 8 instructions: four words of a matrix at the address in v0, from byte K, through t0..t3
// to the same bytes of its copy at s0 + TO (a scratchpad copy of the view matrix).
#define MATRIX_COPY_WORDS(K, TO)  \
    r.lw(t0, (K) + 0, v0);        \
    r.lw(t1, (K) + 4, v0);        \
    r.lw(t2, (K) + 8, v0);        \
    r.lw(t3, (K) + 12, v0);       \
    r.sw(t0, (TO) + (K) + 0, s0); \
    r.sw(t1, (TO) + (K) + 4, s0); \
    r.sw(t2, (TO) + (K) + 8, s0); \
    r.sw(t3, (TO) + (K) + 12, s0)

// 11 instructions: the link done with the masks in registers (LOW = 0x00FFFFFF, HIGH =
// 0xFF000000), both words loaded before they are masked, so no load waits: word 0 of the
// primitive at P keeps its count byte and takes E's link, then E keeps its top byte and points
// at P. v0 and a0 are scratch.
#define OT_LINK_MASKED_FILLED(P, E, LOW, HIGH) \
    r.lw(v0, 0, P);                     \
    r.lw(a0, 0, E);                     \
    r.and_(v0, v0, HIGH);               \
    r.and_(a0, a0, LOW);                \
    r.or_(v0, v0, a0);                  \
    r.sw(v0, 0, P);                     \
    r.lw(v0, 0, E);                     \
    r.and_(a0, P, LOW);                 \
    r.and_(v0, v0, HIGH);               \
    r.or_(v0, v0, a0);                  \
    r.sw(v0, 0, E)

// 14 instructions: project the point at REC + POS (s16 x, y, then z at + 4) through the GTE's
// RTPS, keep its screen position at sp + XY and its ordering-table depth (SZ3 / 4) at sp + DEPTH,
// and leave v0 = 1 when 1 <= depth <= 4095 (an entry of the table), else 0.
#define PROJECT_DEPTH_IN_TABLE(REC, POS, XY, DEPTH) \
    r.lwc2(gte_vxy0, (POS), REC);                     \
    r.lwc2(gte_vz0, (POS) + 4, REC);                  \
    r.nop();                                          \
    r.nop();                                          \
    r.cop2(gte_cmd_rtps);                             \
    r.swc2(gte_sxy2, (XY), sp);                       \
    r.mfc2(v0, gte_sz3);                              \
    r.nop();                                          \
    r.sra(v0, v0, 2);                                 \
    r.sw(v0, (DEPTH), sp);                            \
    r.lw(v0, (DEPTH), sp);                            \
    r.nop();                                          \
    r.addiu(v0, v0, -1);                              \
    r.sltiu(v0, v0, 0xFFF)

// 14 instructions with the call's delay slot: ROUTINE (the ordering table of the buffer
// main_rec.buf_index names, gv_model_view, the model record in REC), through v0 and v1, as
// the overlays' model-record draws end (res_draw_model; res_draw_model_ex with its level in
// a3 set before).
#define DRAW_IN_CURRENT_OT(ROUTINE, REC)                                       \
    r.lui(v1, hi(gv_main + main_rec::buf_index));                              \
    r.lw(v1, lo(gv_main + main_rec::buf_index), v1);                           \
    r.move(a2, REC);                                                           \
    FB_TIMES_BUF(v0, v1);                                                      \
    r.lui(v1, hi(gv_main + main_rec::buf + frame_buf_rec::ot));                \
    r.addiu(v1, v1, lo(gv_main + main_rec::buf + frame_buf_rec::ot));          \
    r.addu(a0, v0, v1);                                                        \
    r.lui(a1, hi(gv_model_view));                                              \
    JAL(ROUTINE, r.addiu(a1, a1, lo(gv_model_view)))

#define DRAW_MODEL_IN_CURRENT_OT(REC) DRAW_IN_CURRENT_OT(res_draw_model, REC)
