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
