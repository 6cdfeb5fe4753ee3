// Sequences the large actor's reach, action and helper routines of area11 share.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

// 3 instructions: D := D / 2 rounded toward zero (1 added to a negative D before the
// arithmetic shift); T is scratch.
#define HALVE_TOWARD_ZERO(D, T)   \
    r.srl(T, D, 31);              \
    r.addu(D, D, T);              \
    r.sra(D, D, 1)

// 7 instructions: D := the midpoint of the s16 coordinates at OFF of the two points in A and B
// (their sum on 32 bits, halved toward zero); T is scratch. FILL is the instruction in the
// second load's shadow (a nop, or one that needs neither D nor T).
#define MIDPOINT_AXIS_FILL(D, T, OFF, A, B, FILL)  \
    r.lh(D, OFF, A);                               \
    r.lh(T, OFF, B);                               \
    FILL;                                          \
    r.addu(D, D, T);                               \
    HALVE_TOWARD_ZERO(D, T)
#define MIDPOINT_AXIS(D, T, OFF, A, B) MIDPOINT_AXIS_FILL(D, T, OFF, A, B, r.nop())

// 7 instructions with the return, a leaf's tail: animation ANIM (a constant, in v0 already
// where the caller set it) started from its first frame for the actor in A, v1 scratch.
#define START_ANIM_RETURN(A, ANIM)                                                        \
    r.li(v0, ANIM);                                                                       \
    r.lw(v1, actor_rec::anim_table, A);                                                   \
    r.sb(v0, actor_rec::anim, A);                                                         \
    r.lhu(v1, static_cast<int16_t>(anim_entry::size * (ANIM) + anim_entry::first), v1);  \
    r.nop();                                                                              \
    JR(ra, r.sh(v1, actor_rec::anim_frame, A))

// 4 instructions: the epilogue of a 24-byte frame that keeps s0 at sp+16 and ra at sp+20.
#define RETURN_24()               \
    r.lw(ra, 20, sp);             \
    r.lw(s0, 16, sp);             \
    JR(ra, r.addiu(sp, sp, 24))

// 6 instructions: state STATE and animation ANIM (constants) stored for the actor in A, v1 left
// holding ANIM's first frame for the store that follows; v0 scratch.
#define STATE_ANIM_LOAD(A, STATE, ANIM)                                                   \
    r.lw(v1, actor_rec::anim_table, A);                                                   \
    r.li(v0, STATE);                                                                      \
    r.sb(v0, actor_rec::state, A);                                                        \
    r.li(v0, ANIM);                                                                       \
    r.sb(v0, actor_rec::anim, A);                                                         \
    r.lhu(v1, static_cast<int16_t>(anim_entry::size * (ANIM) + anim_entry::first), v1)
