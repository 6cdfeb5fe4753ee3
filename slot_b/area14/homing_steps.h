// Guest sequences the chaser actor and the satellites share (their code is one source for
// both kinds): the height step toward the player and the blast of a detonation.
#pragma once

#include "psx_routine.h"
#include "guest/area14/homing.h"
#include "guest/area14/words.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area14 {
constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr uint32_t player_y = gv_player + actor_rec::pos + 4;
constexpr uint32_t player_z = gv_player + actor_rec::pos + 8;
// The satellites' record keeps the actor's head: the steps below read either alike.
static_assert(a14_satellite_rec::pos == actor_rec::pos && a14_satellite_rec::link == actor_rec::link);
static_assert(a14_satellite_rec::marker == actor_rec::aux_point);
}  // namespace area14

// The opening of a homing step at A (a0 = the record, kept in s0; frame FRAME with s0 at S0
// and ra at RA): d = player y - y - 50; with |d| of 13 or more y moves 12 toward it (y + 12
// for d > 0, y - 12 for d < 0), else it stays. Seven blocks, 23 instructions; the code goes
// on at A + 0x5C.
#define HOMING_HEIGHT_STEP(A, FRAME, S0, RA)                          \
  BLOCK((A), 12)                                                      \
    r.addiu(sp, sp, -(FRAME));                                        \
    r.sw(s0, (S0), sp);                                               \
    r.move(s0, a0);                                                   \
    r.sw(ra, (RA), sp);                                               \
    r.lui(v0, hi(::area14::player_y));                                \
    r.lw(v0, lo(::area14::player_y), v0);                             \
    r.lw(v1, actor_rec::pos + 4, a0);                                 \
    r.nop();                                                          \
    r.subu(v0, v0, v1);                                               \
    r.addiu(a0, v0, -::area14::homing_lift);                          \
    BGEZ(a0, (A) + 0x34, r.move(v0, a0));                             \
  BLOCK((A) + 0x30, 1)                                                \
    r.negu(v0, a0);                                                   \
  BLOCK((A) + 0x34, 3)                                                \
    r.slti(v0, v0, ::area14::homing_dead_band);                       \
    BNE(v0, zero, (A) + 0x5C, r.nop());            /* |d| < 13 */     \
  BLOCK((A) + 0x40, 2)                                                \
    BLEZ(a0, (A) + 0x50, r.nop());                                    \
  BLOCK((A) + 0x48, 2)                                                \
    J((A) + 0x54, r.addiu(v1, v1, ::area14::homing_climb));           \
  BLOCK((A) + 0x50, 1)                                                \
    r.addiu(v1, v1, -::area14::homing_climb);                         \
  BLOCK((A) + 0x54, 2)                                                \
    r.sw(v1, actor_rec::pos + 4, s0);                                 \
    r.nop()

// 11 instructions: a1 = player x - x, a2 = player z - z, each of the low halves and
// sign-extended from 16 bits (the record in s0).
#define HOMING_TARGET_DIFF()                                          \
    r.lui(v0, hi(::area14::player_x));                                \
    r.lhu(a1, lo(::area14::player_x), v0);                            \
    r.lhu(a2, lo(::area14::player_z), v0);                            \
    r.lhu(v0, actor_rec::pos, s0);                                    \
    r.lhu(v1, actor_rec::pos + 8, s0);                                \
    r.subu(a1, a1, v0);                                               \
    r.subu(a2, a2, v1);                                               \
    r.sll(a1, a1, 16);                                                \
    r.sra(a1, a1, 16);                                                \
    r.sll(a2, a2, 16);                                                \
    r.sra(a2, a2, 16)

// The opening block of a detonation (a0 = the record, kept in s0; frame 48, s0 +40, ra +44):
// res_spawn_effect (0x102, the low halves of the position as three s16 at sp+32). 14
// instructions with the call's delay slot.
#define BLAST_EFFECT_BLOCK()                                          \
    r.addiu(sp, sp, -48);                                             \
    r.sw(s0, 40, sp);                                                 \
    r.move(s0, a0);                                                   \
    r.sw(ra, 44, sp);                                                 \
    r.lhu(v0, actor_rec::pos, a0);                                    \
    r.lhu(v1, actor_rec::pos + 4, a0);                                \
    r.lhu(a1, actor_rec::pos + 8, a0);                                \
    r.sh(v0, 32, sp);                                                 \
    r.sh(v1, 34, sp);                                                 \
    r.sh(a1, 36, sp);                                                 \
    r.li(a0, ::area14::blast_effect);                                 \
    r.addiu(a1, sp, 32);                                              \
    JAL(res_spawn_effect, r.nop())

// 13 instructions with the call's delay slot: the blast sphere res_actor_add_sphere_alt
// (record, 300, point x, point y - 100 kept to 16 bits, stack: point z, 0x201, 0x201) at the
// s16 point at +0x1C of the record in s0 (the chaser's aux_point, the satellite's marker).
#define BLAST_SPHERE_CALL()                                           \
    r.lh(v0, actor_rec::aux_point + 4, s0);                           \
    r.li(v1, ::area14::blast_class);                                  \
    r.sw(v0, 16, sp);                                                 \
    r.sw(v1, 20, sp);                                                 \
    r.sw(v1, 24, sp);                                                 \
    r.lhu(a3, actor_rec::aux_point + 2, s0);                          \
    r.lh(a2, actor_rec::aux_point, s0);                               \
    r.addiu(a3, a3, -::area14::blast_rise);                           \
    r.sll(a3, a3, 16);                                                \
    r.sra(a3, a3, 16);                                                \
    r.move(a0, s0);                                                   \
    JAL(res_actor_add_sphere_alt, r.li(a1, ::area14::blast_radius))

// The opening block of a contact reaction (a0 = the record, kept in s0; frame 24, s0 +16,
// ra +20): v0 = the link word's kind (bits 28-31); a kind other than 0xB goes on at OTHER
// with v1 = 1 (the detonating kind). 10 instructions.
#define CONTACT_KIND_TEST(OTHER)                                      \
    r.addiu(sp, sp, -24);                                             \
    r.sw(s0, 16, sp);                                                 \
    r.move(s0, a0);                                                   \
    r.sw(ra, 20, sp);                                                 \
    r.lw(v0, actor_rec::link, a0);                                    \
    r.nop();                                                          \
    r.srl(v0, v0, 28);                                                \
    r.li(v1, ::area14::contact_destroy);                              \
    BNE(v0, v1, (OTHER), r.li(v1, ::area14::contact_detonate))

// 4 instructions: the return of a routine with s0 and ra at S0 and RA of a FRAME-byte frame.
#define RETURN_S0(FRAME, S0, RA)                                      \
    r.lw(ra, (RA), sp);                                               \
    r.lw(s0, (S0), sp);                                               \
    JR(ra, r.addiu(sp, sp, (FRAME)))
