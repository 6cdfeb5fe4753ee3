// The actor effect emitters: five small routines that start resident effects and sounds
// around the actor in a0 and advance the random seeds; none writes the actor. area03 and
// area16 carry all five at the same addresses, area11 the first three 0x17DC higher.
//
// The half-circle point of A::effect7, A::emit and A::ring: one draw of gv_rand_seed gives
// q = (h8 x 4096) / 510 (a multiply by 0x80808081), the angle (angle2 + q + 3072) mod 4096
// (remainder with the dividend's sign) is kept in s0 across res_cos and res_sin, and the
// point (pos x + (cos << 8 >> 12), pos y - height, pos z + (sin << 8 >> 12)) is written as
// three s16 at sp+0x10 (the halfword at +0x16 never written).
//
//   A::effect7  height h8 + 300 drawn from gv_rand_seed2; res_spawn_effect(7, point).
//               Frame 40 bytes: s0 at sp+0x18, s1 (the actor) +0x1C, ra +0x20.
//   A::area     res_start_area_effect(&pos, 1, 0, 300), then one draw of gv_rand_seed and
//               res_play_actor_sound(actor, 91) when b4 is 0. Frame 24: s0 +0x10, ra +0x14.
//   A::emit     height h9 + 200 drawn from gv_rand_seed2; res_emit_at_point(point). Frame as
//               A::effect7.
//   A::ring     height h9 + 250 drawn from gv_rand_seed again; res_spawn_effect(258, point),
//               res_play_actor_sound(actor, 108), res_play_actor_sound(actor, 77). Frame 40:
//               s0 +0x18, s1 (0x800B0000, the seeds' page) +0x1C, s2 (the actor) +0x20,
//               ra +0x24.
//   A::every    main_rec.frame_count a multiple of 5, or else of 17 (unsigned multiplies by
//               0xCCCCCCCD and 0xF0F0F0F1): A::ring with the actor still in a0; a1 and a2 left
//               holding the frame number and the last quotient. Frame 24: ra +0x10.
#pragma once

#include "psx_routine.h"
#include "shared/seed_advance.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area03 {
using namespace psx;

namespace emitters {
constexpr int16_t seed = lo(gv_rand_seed);           // from the base 0x800B0000
constexpr int16_t seed2 = lo(gv_rand_seed2);
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t angle2 = actor_rec::angle2;
constexpr uint32_t effect7_kind = 7, ring_kind = 258;
constexpr uint32_t area_size = 300, area_sound = 91, ring_sound_a = 108, ring_sound_b = 77;
}  // namespace emitters

// The seed at OFF(BASE) advanced into RD (T scratch), stored back.
#define EMITTER_DRAW(RD, T, OFF, BASE) \
    r.lhu(RD, (OFF), BASE);            \
    r.nop();                           \
    r.sll(T, RD, 2);                   \
    r.addu(RD, RD, T);                 \
    r.addiu(RD, RD, 1);                \
    r.sh(RD, (OFF), BASE)

// From a draw in v0: the angle before its reduction into a0 (12 instructions; t0, v0, v1
// scratch; `actor` holds the actor).
PSX_INLINE void emitter_angle(Cpu& r, Reg actor) {
    using namespace emitters;
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.sll(v0, v0, 12);                                // h8 x 4096
    r.lui(v1, 0x8080);
    r.ori(v1, v1, 0x8081);
    r.mult(v0, v1);
    r.lh(a0, angle2, actor);
    r.mfhi(t0);
    r.addu(v1, t0, v0);
    r.sra(v1, v1, 8);                                 // q = h8 x 4096 / 510
    r.addu(a0, a0, v1);
    r.addiu(a0, a0, 3072);
}

// The half-circle point's frame (40 bytes: s0 at sp+0x18, s1 := the actor at +0x1C, ra
// +0x20) and its first draw of gv_rand_seed into v0. 12 instructions; v1 (the seed's page)
// and a0 scratch.
PSX_INLINE void emitter_open(Cpu& r) {
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.move(s1, a0);
    r.sw(ra, 32, sp);
    r.sw(s0, 24, sp);
    r.lui(v1, hi(gv_rand_seed));
    EMITTER_DRAW(v0, a0, emitters::seed, v1);
}

// The point's x at sp+16 from the cosine in v0: pos x's low half + (cos << 8 >> 12). 5
// instructions; v1 scratch.
PSX_INLINE void emitter_point_x(Cpu& r, Reg actor) {
    r.lhu(v1, emitters::pos_x, actor);
    r.sll(v0, v0, 8);
    r.sra(v0, v0, 12);
    r.addu(v1, v1, v0);
    r.sh(v1, 16, sp);
}

// The point's z at sp+20 from the sine in v0, likewise. 5 instructions; v1 scratch.
PSX_INLINE void emitter_point_z(Cpu& r, Reg actor) {
    r.lhu(v1, emitters::pos_z, actor);
    r.sll(v0, v0, 8);
    r.sra(v0, v0, 12);
    r.addu(v1, v1, v0);
    r.sh(v1, 20, sp);
}

// The point's y at sp+18: pos y's low half - (bits SHIFT.. of a draw of the seed at
// OFF(PAGE), + RISE). 11 instructions; v0, v1, a2 scratch.
PSX_INLINE void emitter_point_y(Cpu& r, Reg actor, int16_t off, Reg page, int16_t shift, int16_t rise) {
    r.lhu(v0, off, page);
    r.lhu(v1, emitters::pos_y, actor);
    SEED_STEP_SWAPPED(v0, a2, off, page);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, shift);
    r.addiu(v0, v0, rise);
    r.subu(v1, v1, v0);
    r.sh(v1, 18, sp);
}

// The half-circle point of effect7 and emit at CODE up to the call of res_sin: the height
// (bits SHIFT.. of a gv_rand_seed2 draw) + RISE above the actor.
#define EMITTER_HALF_CIRCLE(CODE, SHIFT, RISE)            \
  BLOCK(CODE, 26)                                         \
    emitter_open(r);                                      \
    emitter_angle(r, s1);                                 \
    BGEZ(a0, (CODE) + 0x6C, r.move(v0, a0));              \
  BLOCK((CODE) + 0x68, 1)                                 \
    r.addiu(v0, a0, 4095);                                \
  BLOCK((CODE) + 0x6C, 6)                                 \
    r.sra(v0, v0, 12);                                    \
    r.sll(v0, v0, 12);                                    \
    r.subu(s0, a0, v0);                                   \
    r.move(a0, s0);                                       \
    JAL(res_cos, r.nop());                                \
  BLOCK((CODE) + 0x84, 19)                                \
    emitter_point_x(r, s1);                               \
    r.lui(a1, hi(gv_rand_seed2));                         \
    emitter_point_y(r, s1, seed2, a1, SHIFT, RISE);       \
    JAL(res_sin, r.move(a0, s0));

PSX_CODE(emitter_effect7)
  using namespace emitters;
  EMITTER_HALF_CIRCLE(A::effect7, 8, 300)             // 300..555 above
  BLOCK(A::effect7 + 0xD0, 8)
    emitter_point_z(r, s1);
    r.li(a0, effect7_kind);
    JAL(res_spawn_effect, r.addiu(a1, sp, 16));
  BLOCK(A::effect7 + 0xF0, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_CODE(emitter_emit)
  using namespace emitters;
  EMITTER_HALF_CIRCLE(A::emit, 9, 200)                // 200..327 above
  BLOCK(A::emit + 0xD0, 7)
    emitter_point_z(r, s1);
    JAL(res_emit_at_point, r.addiu(a0, sp, 16));
  BLOCK(A::emit + 0xEC, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

#undef EMITTER_HALF_CIRCLE

PSX_CODE(emitter_area)
  using namespace emitters;
  BLOCK(A::area, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.addiu(a0, s0, actor_rec::pos);
    r.li(a1, 1);
    r.move(a2, zero);
    JAL(res_start_area_effect, r.li(a3, area_size));
  BLOCK(A::area + 0x24, 11)
    r.lui(v1, hi(gv_rand_seed));
    EMITTER_DRAW(v0, a0, seed, v1);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 15);
    BNE(v0, zero, A::area + 0x58, r.move(a0, s0));    // the sound one call in sixteen
  BLOCK(A::area + 0x50, 2)
    JAL(res_play_actor_sound, r.li(a1, area_sound));
  BLOCK(A::area + 0x58, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_CODE(emitter_ring)
  using namespace emitters;
  BLOCK(A::ring, 27)
    r.addiu(sp, sp, -40);
    r.sw(s2, 32, sp);
    r.move(s2, a0);
    r.sw(s1, 28, sp);
    r.lui(s1, hi(gv_rand_seed));
    r.sw(ra, 36, sp);
    r.sw(s0, 24, sp);
    EMITTER_DRAW(v0, a0, seed, s1);                   // the direction
    emitter_angle(r, s2);
    BGEZ(a0, A::ring + 0x70, r.move(v0, a0));
  BLOCK(A::ring + 0x6C, 1)
    r.addiu(v0, a0, 4095);
  BLOCK(A::ring + 0x70, 6)
    r.sra(v0, v0, 12);
    r.sll(v0, v0, 12);
    r.subu(s0, a0, v0);                               // mod 4096, the dividend's sign
    r.move(a0, s0);
    JAL(res_cos, r.nop());
  BLOCK(A::ring + 0x88, 18)
    emitter_point_x(r, s2);
    emitter_point_y(r, s2, seed, s1, 9, 250);         // the height, from gv_rand_seed again
    JAL(res_sin, r.move(a0, s0));
  BLOCK(A::ring + 0xD0, 8)
    emitter_point_z(r, s2);
    r.li(a0, ring_kind);
    JAL(res_spawn_effect, r.addiu(a1, sp, 16));
  BLOCK(A::ring + 0xF0, 3)
    r.move(a0, s2);
    JAL(res_play_actor_sound, r.li(a1, ring_sound_a));
  BLOCK(A::ring + 0xFC, 3)
    r.move(a0, s2);
    JAL(res_play_actor_sound, r.li(a1, ring_sound_b));
  BLOCK(A::ring + 0x108, 6)
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_CODE(emitter_every)
  BLOCK(A::every, 13)
    r.addiu(sp, sp, -24);
    r.lui(v0, hi(gv_main));
    r.lw(a1, lo(gv_main + main_rec::frame_count), v0);
    r.lui(v0, 0xCCCC);
    r.ori(v0, v0, 0xCCCD);
    r.multu(a1, v0);
    r.sw(ra, 16, sp);
    r.mfhi(a2);
    r.srl(a2, a2, 2);
    r.sll(v0, a2, 2);
    r.addu(v0, v0, a2);                               // 5 x (f / 5)
    BEQ(a1, v0, A::every + 0x54, r.lui(v0, 0xF0F0));
  BLOCK(A::every + 0x34, 8)
    r.ori(v0, v0, 0xF0F1);
    r.multu(a1, v0);
    r.mfhi(a2);
    r.srl(a2, a2, 4);
    r.sll(v0, a2, 4);
    r.addu(v0, v0, a2);                               // 17 x (f / 17)
    BNE(a1, v0, A::every + 0x5C, r.nop());
  BLOCK(A::every + 0x54, 2)
    JAL(A::ring, r.nop());
  BLOCK(A::every + 0x5C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

#undef EMITTER_DRAW

}  // namespace area03
