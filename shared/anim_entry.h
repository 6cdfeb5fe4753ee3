// The address of an actor's current animation entry, as the actor routines of the area
// overlays compute it inline.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

// 4 instructions: E := the address of the current animation's entry {u16 first, u16 last}
// (actor_rec.anim_table + 4 actor_rec.anim of the actor in A); T is scratch.
#define ANIM_ENTRY(E, T, A)                  \
    r.lbu(E, actor_rec::anim, A);            \
    r.lw(T, actor_rec::anim_table, A);       \
    r.sll(E, E, 2);                          \
    r.addu(E, E, T)

// 8 instructions: v1 := the frame (u16) of the actor in A less the first frame of its current
// animation entry (v0 the entry, then that first frame).
#define ANIM_FRAME_OFFSET(A)                          \
    ANIM_ENTRY(v0, v1, A);                            \
    r.lhu(v1, actor_rec::anim_frame, A);              \
    r.lhu(v0, anim_entry::first, v0);                 \
    r.nop();                                          \
    r.subu(v1, v1, v0)

// 11 instructions with the delay slot: to TARGET (DELAY in the branch's delay slot) while the
// frame (u16) of the actor in s0 is below the last frame of its current animation entry.
// Uses v0 and v1.
#define ANIM_BELOW_LAST(TARGET, DELAY)                \
    ANIM_ENTRY(v0, v1, s0);                           \
    r.lhu(v1, actor_rec::anim_frame, s0);             \
    r.lhu(v0, anim_entry::last, v0);                  \
    r.nop();                                          \
    r.sltu(v1, v1, v0);                               \
    BNE(v1, zero, TARGET, DELAY)

// The same test for the actor in A, as routines that keep the actor in another register write
// it (10 instructions with the delay slot).
#define ANIM_BELOW_LAST_OF(A, TARGET, DELAY)          \
    ANIM_ENTRY(v0, v1, A);                            \
    r.lhu(v1, actor_rec::anim_frame, A);              \
    r.lhu(v0, anim_entry::last, v0);                  \
    r.nop();                                          \
    r.sltu(v1, v1, v0);                               \
    BNE(v1, zero, TARGET, DELAY)

// The same test for the actor in s0 as routines write it that keep the animation number in N
// for the step after the branch; T holds the animation table (10 instructions with the delay
// slot, uses v0 and v1 beside N and T).
#define ANIM_BELOW_LAST_KEEP(N, T, TARGET, DELAY)     \
    r.lbu(N, actor_rec::anim, s0);                    \
    r.lw(T, actor_rec::anim_table, s0);               \
    r.sll(v0, N, 2);                                  \
    r.addu(v0, v0, T);                                \
    r.lhu(v1, actor_rec::anim_frame, s0);             \
    r.lhu(v0, anim_entry::last, v0);                  \
    r.nop();                                          \
    r.sltu(v1, v1, v0);                               \
    BNE(v1, zero, TARGET, DELAY)

// 7 instructions with the jump: the state in v0 stored for the actor in A, then animation
// ANIM (a constant) started from its first frame, the table read through v1; on to THEN.
#define START_STATE_ANIM_OF(A, ANIM, THEN)                                               \
    r.lw(v1, actor_rec::anim_table, A);                                                  \
    r.sb(v0, actor_rec::state, A);                                                       \
    r.li(v0, ANIM);                                                                      \
    r.sb(v0, actor_rec::anim, A);                                                        \
    r.lhu(v1, static_cast<int16_t>(anim_entry::size * (ANIM) + anim_entry::first), v1);  \
    J(THEN, r.sh(v1, actor_rec::anim_frame, A))
