// Guest sequences that several of area10's actor routines share (the hover actor, the wander
// actor, the stationary shooter and the follower), each written once.
#pragma once

#include <cstdint>

#include "psx_routine.h"
#include "guest/records.h"
#include "shared/anim_entry.h"

namespace area10 {

// The offset of animation n's first frame in an actor's animation table.
constexpr int16_t first_of(int n) { return static_cast<int16_t>(anim_entry::size * n + anim_entry::first); }

}  // namespace area10

// 7 instructions with the jump: the state in v0 stored for the actor in s0, then animation
// ANIM started from its first frame (the table through v1); on to THEN.
#define START_STATE_ANIM(ANIM, THEN) START_STATE_ANIM_OF(s0, ANIM, THEN)

// 6 instructions: the state in v0 stored for the actor in s0 and animation ANIM (its number
// in ANIM_REG) started from its first frame, with a0 = the actor for the call that follows.
#define START_STATE_ANIM_FOR_CALL(ANIM_REG, ANIM)            \
    r.lw(v1, actor_rec::anim_table, s0);                     \
    r.sb(v0, actor_rec::state, s0);                          \
    r.sb(ANIM_REG, actor_rec::anim, s0);                     \
    r.lhu(v1, area10::first_of(ANIM), v1);                   \
    r.move(a0, s0);                                          \
    r.sh(v1, actor_rec::anim_frame, s0)

// 5 instructions, the end of a kind's set-up: animation 0's first frame (the table in v1) for
// the actor in s0, and the set-up mark (flags bit 3) set on the flags word read again.
#define ANIM0_AND_SET_UP_DONE()                              \
    r.lhu(v1, area10::first_of(0), v1);                      \
    r.lw(v0, actor_rec::flags, s0);                          \
    r.sh(v1, actor_rec::anim_frame, s0);                     \
    r.ori(v0, v0, 8);                                        \
    r.sw(v0, actor_rec::flags, s0)

// 4 instructions in two blocks from AT, after a branch to AT + 4 on SUM >= 0 (delay slot:
// move T, SUM): RD := SUM reduced to a remainder of 4096 with the sign of SUM (T scratch);
// N counts the second block with the instructions that follow in it.
#define TURN_REMAINDER(AT, SUM, T, RD, N)                    \
  BLOCK(AT, 1)                                               \
    r.addiu(T, SUM, 4095);                                   \
  BLOCK((AT) + 4, N)                                         \
    r.sra(T, T, 12);                                         \
    r.sll(T, T, 12);                                         \
    r.subu(RD, SUM, T)

// 4 instructions: D := 25 S, as ((2 S + S) << 3) + S.
#define TIMES_25(D, S)                                       \
    r.sll(D, S, 1);                                          \
    r.addu(D, D, S);                                         \
    r.sll(D, D, 3);                                          \
    r.addu(D, D, S)
