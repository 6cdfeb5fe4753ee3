// The frame-buffer offset that the scenestream routines compute wherever they reach a word
// of the current buffer (its environments, its ordering tables, its display area).
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

static_assert(frame_buf_rec::size == 16504);

// 5 instructions: D := the buffer index in X times 16504 (the size of a frame_buf_rec):
// (X << 7) + X, << 4, - X, << 3.
#define SS_TIMES_BUF(D, X)     \
    r.sll(D, X, 7);            \
    r.addu(D, D, X);           \
    r.sll(D, D, 4);            \
    r.subu(D, D, X);           \
    r.sll(D, D, 3)
