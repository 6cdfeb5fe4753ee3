// area05's linked part: an actor that belongs to a pushing object (slot_b/area05/pusher.cpp),
// the gv_actor_table entry its +0xCA byte names. It has no state machine of its own: every
// frame it sits beside one of the pushing object's two attached points and does what the
// pushing object's state asks through part_state_table[state - 2] (states 2 to 8): strike in
// a window of the pushing object's animation, take hits and report them in
// gv_part_hit_mask, or leave play. Its serial (actor_rec.timer, taken from gv_spawn_count at
// set-up) picks the attached point, the side, the hit bit and whether it strikes.
//
//   root           0x8013F71C (a0 = the part): s1 = the pushing object; set-up once (flags bit
//                  3), res_actor_begin_frame, the placement, the case. Frame 32: s0 (the part)
//                  +16, s1 +20, ra +24.
//   set-up         0x8013F608: sizes and classes, serial = gv_spawn_count (then + 1), animation
//                  0; with a route (spawn_param) angle2 = (atan2 + 0x1400) rem 4096 and its
//                  cosine, 0, sine in work_vec; res_enter_actor_state. Frame 24: s0 +16, ra +20.
//   placement      0x8013F56C (a1 = the pushing object; leaf): 190 units beside the attached
//                  point across the facing, 300 below it. Serial 0 takes the first point
//                  (+0x74), any other serial the second (+0x78): a serial past 1 (gv_spawn_count
//                  is the resident program's to reset) would otherwise read past the two words.
//   removal        0x8013EFDC: res_spawn_actor_burst, res_note_actor_defeat, res_remove_actor.
//   strike window  0x8013F448 (a1 = the pushing object, a2/a3 = first/last frame offset): only
//                  the part gv_part_strike_sel names; a contact sphere inside the window, the
//                  impact burst at offsets 27, 42, 59 and 74 of state 8, then the trickle.
//                  Frame 56: s0 (the offset) +40, s1 (the part) +44, s2 (the object) +48, ra +52.
//   impact burst   0x8013EEB8: camera shake, one emitted effect, 21 of kind 22 within 128 of
//                  the part, sound 81. Frame 56: s0 (seed base) +32, s1 (the part) +36, s2 (the
//                  count) +40, s3 (0xFF80) +44, ra +48.
//   trickle        0x8013F1F8 (a1 = the object): on one call in four a spinning quad at the
//                  part with a small random velocity. Frame 64: s0 (sp+24) +40, s1 (seed base)
//                  +44, s2 (the part) +48, s3 (the object) +52, ra +56.
//   hit reaction   0x8013F020: a contact of link kind 11 with no hold-off sets the part's bit,
//                  hit mark 20, hold-off 10, sound 183, the state entry, the quad burst, one
//                  effect of kind 0x113 and three emitted ones. Frame 64: s0 (sp+32) +40, s1
//                  (the count) +44, s2 and s4 (seed and effect base) +48 and +56, s3 (the part)
//                  +52, ra +60.
//   quad burst     0x8013F354 (a1 = the object): up to 20 spinning quads from a random point
//                  64..319 above the part. Frame 48: s0 (the part) +32, s1 (the object) +36,
//                  ra +40.
#include "psx_routine.h"
#include "guest/area05/pusher.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area05/object_root.h"
#include "shared/anim_entry.h"
#include "shared/copy8.h"
#include "shared/seed_advance.h"

using namespace psx;
using namespace area05;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t facing_x = actor_rec::work_vec, facing_z = actor_rec::work_vec + 4;
constexpr int16_t parent_index = actor_rec::offset_ca;   // s8: the pushing object's entry
constexpr uint16_t seed_base = 0x800B;                   // lui of the seed's page
constexpr int16_t seed_at = static_cast<int16_t>(gv_rand_seed - 0x800B0000u);   // -5904
constexpr int16_t effect_at(uint32_t def) { return static_cast<int16_t>(def - 0x800B0000u); }
constexpr uint32_t setup_done = 8;
constexpr int16_t side_offset = 95;                      // 95/2048 of the facing: 190 units
constexpr int16_t below_point = 300;
constexpr int16_t sphere_grow = 100, sphere_drop = 300, sphere_class = 0x203;
constexpr int16_t impact_kind = 22, impact_passes = 20, impact_sound = 81;
constexpr int16_t hit_effect_kind = 0x113, hit_sound = 183, hit_mark = 20, hit_wait = 10;
constexpr int16_t emissions = 3;
}  // namespace

// 5 instructions: D := 228 I, the offset of entry I of gv_actor_table.
#define TIMES_ACTOR_SIZE(D, I)                  \
    r.sll(D, I, 3);                             \
    r.subu(D, D, I);                            \
    r.sll(D, D, 3);                             \
    r.addu(D, D, I);                            \
    r.sll(D, D, 2)

// 5 instructions: D := (95 S) >> 11 of the s16 in S; T is scratch.
#define SIDE_OFFSET(D, T, S)                    \
    r.sll(T, S, 1);                             \
    r.addu(T, T, S);                            \
    r.sll(T, T, 5);                             \
    r.subu(T, T, S);                            \
    r.sra(D, T, 11)

// 9 instructions: v1 := the low half of FIELD of the actor in A + (the next draw of the seed
// at BASE >> SHIFT), the draw stored back; T is scratch.
#define OFFSET_DRAW(BASE, A, FIELD, SHIFT, T)   \
    r.lhu(v0, seed_at, BASE);                   \
    r.lhu(v1, FIELD, A);                        \
    SEED_STEP(v0, T, seed_at, BASE);            \
    r.andi(v0, v0, 0xFFFF);                     \
    r.srl(v0, v0, SHIFT)

// 9 instructions: the halfword at sp+OUT := 16 (draw >> 8), an angle from the next draw of the
// seed (base s2, the addend 1 in a2); FILL fills the load's delay slot.
#define ANGLE_DRAW(FILL, OUT)                   \
    r.lhu(v0, seed_at, s2);                     \
    FILL;                                       \
    r.sll(v1, v0, 2);                           \
    r.addu(v0, v1, v0);                         \
    r.addu(v0, v0, a2);                         \
    r.sh(v0, seed_at, s2);                      \
    r.srl(v0, v0, 4);                           \
    r.andi(v0, v0, 0xFF0);                      \
    r.sh(v0, OUT, sp)

// ---- the impact burst ----

// "The code of a routine before its lowest extra entry is not in its body"; "Further resume pcs of
// psx_alias_body_8013EEB8: 0x8013EF20 (the loop head) and 0x8013EFB4".
PSX_BODY_FROM(8013EEB8, 0x8013EEDC)
PSX_ROUTINE(8013EEB8, 8013EEDC, 8013EF1C, 8013EFAC, 8013EFC0)
  BLOCK(0x8013EEB8, 9)
    r.addiu(sp, sp, -56);
    r.sw(s1, 36, sp);
    r.move(s1, a0);
    r.sw(ra, 48, sp);
    r.sw(s3, 44, sp);
    r.sw(s2, 40, sp);
    r.sw(s0, 32, sp);
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x8013EEDC, 16)                                // one emitted effect at the part
    r.lhu(v0, pos_x, s1);
    r.lhu(v1, pos_y, s1);
    r.lhu(a0, pos_z, s1);
    r.sh(v0, 24, sp);
    r.sh(v1, 26, sp);
    r.sh(a0, 28, sp);
    r.li(s2, impact_passes);
    r.lui(s0, seed_base);
    r.li(s3, 0xFF80);                                  // -128 in 16 bits
    r.sw(zero, 16, sp);
    r.addiu(a0, sp, 24);
    r.la(a1, part_impact_effect_def);
    r.li(a2, 1);
    JAL(res_emit_effect, r.li(a3, 4));
  BLOCK(0x8013EF1C, 1)
    r.li(a0, impact_kind);
  BLOCK(0x8013EF20, 35)                                // 21 effects around the part
    r.addiu(a1, sp, 24);
    r.addiu(s2, s2, -1);
    OFFSET_DRAW(s0, s1, pos_x, 8, t0);
    r.addu(v1, v1, v0);
    r.addu(v1, v1, s3);
    r.sh(v1, 24, sp);
    OFFSET_DRAW(s0, s1, pos_y, 10, t0);                // 0..63 below
    r.addu(v1, v1, v0);
    r.sh(v1, 26, sp);
    OFFSET_DRAW(s0, s1, pos_z, 8, t0);
    r.addu(v1, v1, v0);
    r.addu(v1, v1, s3);
    JAL(res_spawn_effect, r.sh(v1, 28, sp));
  BLOCK(0x8013EFAC, 2)
    BGEZ(s2, 0x8013EF20, r.li(a0, impact_kind));
  BLOCK(0x8013EFB4, 3)
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, impact_sound));
  BLOCK(0x8013EFC0, 7)
    r.lw(ra, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

// ---- the removal ----

// "The code of each routine before its lowest extra entry is not in its body";
// "psx_alias_body_8013EFDC owns no further resume pcs".
PSX_BODY_FROM(8013EFDC, 0x8013EFFC)
PSX_ROUTINE(8013EFDC, 8013EFFC, 8013F004, 8013F010)
  BLOCK(0x8013EFDC, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_spawn_actor_burst, r.move(a3, zero));
  BLOCK(0x8013EFFC, 2)
    JAL(res_note_actor_defeat, r.move(a0, s0));
  BLOCK(0x8013F004, 3)
    r.move(a0, s0);
    JAL(res_remove_actor, r.li(a1, 1));
  BLOCK(0x8013F010, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the hit reaction ----

// "The code of a routine before its lowest extra entry is not in its body"; "Further resume pcs of
// psx_alias_body_8013F020: 0x8013F154 (the loop head) and 0x8013F1D8 (the epilogue)".
PSX_BODY_FROM(8013F020, 0x8013F0B0)
PSX_ROUTINE(8013F020, 8013F0B0, 8013F0B8, 8013F0EC, 8013F100, 8013F150, 8013F1CC)
  BLOCK(0x8013F020, 13)
    r.addiu(sp, sp, -64);
    r.sw(s3, 52, sp);
    r.move(s3, a0);
    r.sw(ra, 60, sp);
    r.sw(s4, 56, sp);
    r.sw(s2, 48, sp);
    r.sw(s1, 44, sp);
    r.sw(s0, 40, sp);
    r.lw(v0, actor_rec::link, s3);
    r.li(v1, 11);
    r.srl(v0, v0, 28);
    BNE(v0, v1, 0x8013F1D8, r.nop());                  // no contact of kind 11
  BLOCK(0x8013F054, 5)
    r.lui(a0, hi(gv_part_hit_wait));
    r.lw(v0, lo(gv_part_hit_wait), a0);
    r.nop();
    BNE(v0, zero, 0x8013F1D8, r.nop());                // a hit is still held off
  BLOCK(0x8013F068, 5)
    r.lbu(v1, actor_rec::timer, s3);
    r.lw(v0, lo(gv_part_hit_mask), a0);
    r.nop();
    BNE(v1, zero, 0x8013F084, r.nop());
  BLOCK(0x8013F07C, 2)                                 // serial 0: bit 0
    J(0x8013F08C, r.ori(v0, v0, 1));
  BLOCK(0x8013F084, 2)                                 // any other serial: bit 1
    r.ori(v0, v0, 2);
    r.nop();
  BLOCK(0x8013F08C, 9)
    r.sw(v0, lo(gv_part_hit_mask), a0);
    r.li(v0, hit_mark);
    r.sb(v0, actor_rec::hit_mark, s3);
    r.li(v0, hit_wait);
    r.sw(v0, lo(gv_part_hit_wait), a0);
    r.move(a0, s3);
    r.li(a1, hit_sound);
    JAL(res_play_actor_sound, r.nop());
  BLOCK(0x8013F0B0, 2)
    JAL(res_enter_actor_state, r.move(a0, s3));
  BLOCK(0x8013F0B8, 13)                                // the quad burst over the part
    r.lb(v1, parent_index, s3);
    r.move(s1, zero);
    TIMES_ACTOR_SIZE(v0, v1);
    r.la(v1, gv_actor_table);
    r.addu(a1, v0, v1);
    r.lui(s2, seed_base);
    JAL(part_debris_burst, r.move(a0, s3));
  BLOCK(0x8013F0EC, 5)
    r.addiu(s0, sp, 32);
    r.move(a0, s0);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x8013F100, 20)                                // one effect 128 above the part
    r.lui(s4, seed_base);
    r.lhu(v0, pos_x, s3);
    r.lhu(v1, pos_y, s3);
    r.lhu(a0, pos_z, s3);
    r.sh(v0, 32, sp);
    r.addiu(v1, v1, -128);
    r.sh(v1, 34, sp);
    r.sh(a0, 36, sp);
    COPY8_VIA(t0, t1, 32, sp, 24, sp);
    r.li(a0, hit_effect_kind);
    r.addiu(a1, sp, 24);
    JAL(res_spawn_effect, r.nop());
  BLOCK(0x8013F150, 1)
    r.addiu(a0, sp, 24);
  BLOCK(0x8013F154, 30)                                // three emissions at random angles
    r.li(a2, 1);
    ANGLE_DRAW(r.addiu(a1, s4, effect_at(part_hit_effect_def)), 32);
    ANGLE_DRAW(r.move(a3, s1), 34);                    // a3: the emission's number
    ANGLE_DRAW(r.addiu(s1, s1, 1), 36);
    JAL(res_emit_effect, r.sw(s0, 16, sp));
  BLOCK(0x8013F1CC, 3)
    r.slti(v0, s1, emissions);
    BNE(v0, zero, 0x8013F154, r.addiu(a0, sp, 24));
  BLOCK(0x8013F1D8, 8)
    r.lw(ra, 60, sp);
    r.lw(s4, 56, sp);
    r.lw(s3, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END

// ---- the debris trickle ----

// "The code of a routine before its lowest extra entry is not in its body";
// "psx_alias_body_8013F1F8 owns no further resume pcs".
PSX_BODY_FROM(8013F1F8, 0x8013F250)
PSX_ROUTINE(8013F1F8, 8013F250, 8013F29C, 8013F338)
  BLOCK(0x8013F1F8, 17)
    r.addiu(sp, sp, -64);
    r.sw(s2, 48, sp);
    r.move(s2, a0);
    r.sw(s3, 52, sp);
    r.move(s3, a1);
    r.sw(s1, 44, sp);
    r.lui(s1, seed_base);
    r.sw(ra, 56, sp);
    r.lhu(v0, seed_at, s1);
    r.sw(s0, 40, sp);
    SEED_STEP(v0, v1, seed_at, s1);
    r.andi(v0, v0, 0x300);                             // bits 8 and 9: one call in four
    BNE(v0, zero, 0x8013F338, r.nop());
  BLOCK(0x8013F23C, 5)
    r.addiu(s0, sp, 24);
    r.move(a0, s0);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x8013F250, 19)                                // the point: the part's position
    r.lhu(v0, pos_x, s2);
    r.lhu(v1, pos_y, s2);
    r.lhu(a0, pos_z, s2);
    r.nop();
    r.sh(v0, 24, sp);
    r.sh(v1, 26, sp);
    r.sh(a0, 28, sp);
    COPY8_VIA(a3, t0, 24, sp, 16, sp);
    r.addiu(a0, sp, 32);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x8013F29C, 39)                                // a small random velocity
    r.lhu(v0, seed_at, s1);
    r.addiu(a0, sp, 16);
    SEED_STEP(v0, v1, seed_at, s1);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xF);
    r.addiu(v0, v0, -7);
    r.sh(v0, 32, sp);
    r.lhu(v0, seed_at, s1);
    r.lh(a2, pos_y, s3);                               // the floor: the object's height
    SEED_STEP(v0, v1, seed_at, s1);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0x1F);
    r.addiu(v0, v0, -16);
    r.sh(v0, 34, sp);
    r.lhu(v0, seed_at, s1);
    r.move(a1, s0);
    r.sll(v1, v0, 2);
    r.addu(v0, v1, v0);
    r.addiu(t1, v0, 1);                                // stored back in the call's delay slot
    r.srl(v0, t1, 8);
    r.andi(v0, v0, 0xF);
    r.addiu(v0, v0, -7);
    r.sh(v0, 36, sp);
    COPY8_VIA(a3, t0, 32, sp, 24, sp);
    JAL(debris_add, r.sh(t1, seed_at, s1));
  BLOCK(0x8013F338, 7)
    r.lw(ra, 56, sp);
    r.lw(s3, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END

// ---- the quad burst ----

// "The code of a routine before its lowest extra entry is not in its body";
// "psx_alias_body_8013F354 owns no further resume pcs".
PSX_BODY_FROM(8013F354, 0x8013F37C)
PSX_ROUTINE(8013F354, 8013F37C, 8013F434)
  BLOCK(0x8013F354, 10)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(s1, 36, sp);
    r.move(s1, a1);
    r.sw(ra, 40, sp);
    r.addiu(a0, sp, 24);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x8013F37C, 46)                                // a random point above the part
    r.lui(a3, seed_base);
    r.nop();
    OFFSET_DRAW(a3, s0, pos_x, 8, a0);
    r.addu(v1, v1, v0);
    r.addiu(v1, v1, -128);
    r.sh(v1, 24, sp);
    OFFSET_DRAW(a3, s0, pos_y, 8, a0);                 // 64..319 above
    r.subu(v1, v1, v0);
    r.addiu(v1, v1, -64);
    r.sh(v1, 26, sp);
    r.lhu(v0, seed_at, a3);
    r.lhu(v1, pos_z, s0);
    r.sll(a0, v0, 2);
    r.addu(v0, a0, v0);
    r.addiu(a2, v0, 1);                                // stored back in the call's delay slot
    r.andi(v0, a2, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addu(v1, v1, v0);
    r.addiu(v1, v1, -128);
    r.sh(v1, 28, sp);
    COPY8_VIA(t0, t1, 24, sp, 16, sp);
    r.lh(a1, pos_y, s1);                               // the floor: the object's height
    r.addiu(a0, sp, 16);
    JAL(debris_add_burst, r.sh(a2, seed_at, a3));
  BLOCK(0x8013F434, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- the strike window ----

// "The code of a routine before its lowest extra entry is not in its body"; "Further resume pcs of
// psx_alias_body_8013F448 ...: 0x8013F51C, 0x8013F528, 0x8013F530, 0x8013F538 ..., 0x8013F540 ... and
// 0x8013F54C".
PSX_BODY_FROM(8013F448, 0x8013F50C)
PSX_ROUTINE(8013F448, 8013F50C, 8013F548, 8013F554)
  BLOCK(0x8013F448, 20)
    r.addiu(sp, sp, -56);
    r.sw(s1, 44, sp);
    r.move(s1, a0);
    r.sw(s2, 48, sp);
    r.move(s2, a1);
    r.sw(ra, 52, sp);
    r.sw(s0, 40, sp);
    r.move(t0, a2);
    ANIM_ENTRY(v0, v1, s2);                            // the pushing object's animation
    r.lhu(v1, actor_rec::anim_frame, s2);
    r.lhu(v0, anim_entry::first, v0);
    r.lui(a0, hi(gv_part_strike_sel));
    r.lw(a1, lo(gv_part_strike_sel), a0);
    r.lbu(a2, actor_rec::timer, s1);
    r.subu(s0, v1, v0);                                // the object's frame offset
    BNE(a1, a2, 0x8013F554, r.nop());                  // the other part strikes
  BLOCK(0x8013F498, 3)
    r.slt(v0, s0, t0);
    BNE(v0, zero, 0x8013F50C, r.slt(v0, a3, s0));
  BLOCK(0x8013F4A4, 2)
    BNE(v0, zero, 0x8013F50C, r.nop());
  BLOCK(0x8013F4AC, 24)                                // inside the window: a contact sphere
    r.lhu(v0, actor_rec::radius, s1);
    r.lhu(a2, pos_x, s1);
    r.addiu(v0, v0, sphere_grow);
    r.sll(a1, v0, 16);
    r.sra(a1, a1, 16);
    r.lhu(a3, pos_y, s1);
    r.lhu(v0, pos_z, s1);
    r.addiu(a3, a3, -sphere_drop);
    r.sh(a2, 32, sp);
    r.sh(a3, 34, sp);
    r.sh(v0, 36, sp);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sw(v0, 16, sp);
    r.li(v0, 1);
    r.sw(v0, 20, sp);
    r.li(v0, sphere_class);
    r.sw(v0, 24, sp);
    JAL(res_actor_add_sphere, r.move(a0, s1));
  BLOCK(0x8013F50C, 4)                                 // the double strike's four impacts
    r.lbu(v1, actor_rec::state, s2);
    r.li(v0, 8);
    BNE(v1, v0, 0x8013F54C, r.move(a0, s1));
  BLOCK(0x8013F51C, 3)
    r.li(v0, 27);
    BEQ(s0, v0, 0x8013F540, r.li(v0, 42));
  BLOCK(0x8013F528, 2)
    BEQ(s0, v0, 0x8013F540, r.li(v0, 59));
  BLOCK(0x8013F530, 2)
    BEQ(s0, v0, 0x8013F540, r.li(v0, 74));
  BLOCK(0x8013F538, 2)
    BNE(s0, v0, 0x8013F54C, r.nop());
  BLOCK(0x8013F540, 2)
    JAL(part_impact_burst, r.move(a0, s1));
  BLOCK(0x8013F548, 1)
    r.move(a0, s1);
  BLOCK(0x8013F54C, 2)
    JAL(part_debris_trickle, r.move(a1, s2));
  BLOCK(0x8013F554, 6)
    r.lw(ra, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

// ---- the placement ----

PSX_ROUTINE(8013F56C)
  BLOCK(0x8013F56C, 22)
    r.lbu(t3, actor_rec::timer, a0);
    r.nop();
    r.sltu(v0, zero, t3);                              // any serial but 0: the second point
    r.sll(v0, v0, 2);
    r.addu(v0, v0, a1);
    r.lw(t0, actor_rec::attach, v0);
    r.lh(v0, facing_z, a1);
    r.nop();
    SIDE_OFFSET(a2, v1, v0);                           // across the facing: 190 for a unit vector
    r.lh(v0, facing_x, a1);
    r.lh(t1, 0, t0);
    SIDE_OFFSET(a3, v1, v0);
    BNE(t3, zero, 0x8013F5D0, r.lh(t2, 4, t0));
  BLOCK(0x8013F5C4, 3)                                 // serial 0
    r.addu(t1, t1, a2);
    J(0x8013F5D8, r.subu(t2, t2, a3));
  BLOCK(0x8013F5D0, 2)                                 // the other side
    r.subu(t1, t1, a2);
    r.addu(t2, t2, a3);
  BLOCK(0x8013F5D8, 12)
    r.sltu(v0, zero, t3);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, a1);
    r.lw(v0, actor_rec::attach, v0);
    r.nop();
    r.lh(v0, 2, v0);
    r.nop();
    r.sw(t1, pos_x, a0);
    r.sw(t2, pos_z, a0);
    r.addiu(v0, v0, below_point);
    JR(ra, r.sw(v0, pos_y, a0));
PSX_END

// ---- the set-up ----

// "The code of each routine before its lowest extra entry is not in its body"; "Further resume pcs of
// psx_alias_body_8013F608: 0x8013F6D0 ..., 0x8013F6D4 ... and 0x8013F704".
PSX_BODY_FROM(8013F608, 0x8013F6C0)
PSX_ROUTINE(8013F608, 8013F6C0, 8013F6F0, 8013F6FC, 8013F70C)
  BLOCK(0x8013F608, 37)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(v0, 100);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, 1);
    r.sh(v0, actor_rec::hit_class, s0);
    r.li(v0, 0xC203);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, 230);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, 600);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, 7);
    r.sb(v0, actor_rec::res_param3, s0);
    r.sb(zero, actor_rec::res_param2, s0);
    r.sb(zero, actor_rec::hit_count, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, ~0x1000u);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.lui(v1, hi(gv_spawn_count));                     // the serial, then the count + 1
    r.lbu(v0, lo(gv_spawn_count), v1);
    r.nop();
    r.sb(v0, actor_rec::timer, s0);
    r.lbu(v0, lo(gv_spawn_count), v1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sb(v0, lo(gv_spawn_count), v1);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v1, anim_entry::first, v1);
    r.lhu(v0, actor_rec::spawn_param, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
    BEQ(v0, zero, 0x8013F704, r.nop());                // no route
  BLOCK(0x8013F69C, 9)                                 // the route's direction
    r.lw(v0, actor_rec::path, s0);
    r.nop();
    r.lh(a0, 8, v0);
    r.lh(v1, 0, v0);
    r.lh(a1, 12, v0);
    r.lh(v0, 4, v0);
    r.subu(a0, a0, v1);
    JAL(res_atan2, r.subu(a1, a1, v0));
  BLOCK(0x8013F6C0, 4)                                 // (angle + 0x1400) rem 4096
    r.addiu(v0, v0, 0x1400);
    r.move(v1, v0);
    BGEZ(v0, 0x8013F6D4, r.nop());
  BLOCK(0x8013F6D0, 1)
    r.addiu(v0, v0, 4095);
  BLOCK(0x8013F6D4, 7)
    r.sra(v0, v0, 12);
    r.sll(v0, v0, 12);
    r.subu(v0, v1, v0);
    r.sh(v0, actor_rec::angle2, s0);
    r.sll(a0, v0, 16);
    JAL(res_cos, r.sra(a0, a0, 16));
  BLOCK(0x8013F6F0, 3)
    r.lh(a0, actor_rec::angle2, s0);
    JAL(res_sin, r.sh(v0, facing_x, s0));
  BLOCK(0x8013F6FC, 2)
    r.sh(v0, facing_z, s0);
    r.sh(zero, actor_rec::work_vec + 2, s0);
  BLOCK(0x8013F704, 2)
    JAL(res_enter_actor_state, r.move(a0, s0));
  BLOCK(0x8013F70C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the update routine ----

// "The code of each routine before its lowest extra entry is not in its body"; "Further resume pcs of
// psx_alias_body_8013F71C ...: 0x8013F780 ... and 0x8013F7B0".
PSX_BODY_FROM(8013F71C, 0x8013F770)
PSX_ROUTINE(8013F71C, 8013F770, 8013F78C, 8013F798, 8013F7CC, 8013F7D8, 8013F7EC, 8013F7F4, 8013F808,
            8013F810, 8013F818, 8013F820, 8013F828, 8013F830)
  BLOCK(0x8013F71C, 19)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.lb(v0, parent_index, a0);
    r.lui(v1, hi(gv_actor_table));
    TIMES_ACTOR_SIZE(a1, v0);                          // the pushing object: table + 228 i
    r.addiu(v1, v1, lo(gv_actor_table));
    r.addu(s1, a1, v1);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, setup_done);
    BNE(v0, zero, 0x8013F780, r.nop());
  BLOCK(0x8013F768, 2)
    JAL(part_setup, r.move(a0, s0));
  BLOCK(0x8013F770, 4)
    ACTOR_SET_UP_DONE();
  BLOCK(0x8013F780, 3)
    r.move(a0, s0);
    JAL(res_actor_begin_frame, r.lh(a1, actor_rec::radius, s0));
  BLOCK(0x8013F78C, 3)
    r.move(a0, s0);
    JAL(part_place, r.move(a1, s1));
  BLOCK(0x8013F798, 6)                                 // the case of the object's state
    r.lbu(v0, actor_rec::state, s1);
    r.nop();
    r.addiu(v1, v0, -2);
    r.sltiu(v0, v1, part_state_count);
    BEQ(v0, zero, 0x8013F830, r.lui(v0, hi(part_state_table)));
  BLOCK(0x8013F7B0, 7)
    r.sll(v1, v1, 2);
    r.addiu(v0, v0, lo(part_state_table));
    r.addu(v1, v1, v0);
    r.lw(v1, 0, v1);
    r.nop();
    JR_TABLE(v1, r.nop(), part_case_param, part_case_single, part_case_double, part_case_apply,
             part_case_hit, part_case_remove, part_case_none);
  BLOCK(0x8013F7CC, 3)
    r.li(v0, 10);
    J(0x8013F830, r.sb(v0, actor_rec::res_param2, s0));
  BLOCK(0x8013F7D8, 5)                                 // the single strike's window
    r.move(a0, s0);
    r.move(a1, s1);
    r.li(a2, 27);
    JAL(part_strike_window, r.li(a3, 35));
  BLOCK(0x8013F7EC, 2)
    J(0x8013F818, r.nop());
  BLOCK(0x8013F7F4, 5)                                 // the double strike's window
    r.move(a0, s0);
    r.move(a1, s1);
    r.li(a2, 24);
    JAL(part_strike_window, r.li(a3, 80));
  BLOCK(0x8013F808, 2)
    J(0x8013F818, r.nop());
  BLOCK(0x8013F810, 2)
    JAL(res_apply_actor_param, r.move(a0, s0));
  BLOCK(0x8013F818, 2)
    JAL(part_hit_reaction, r.move(a0, s0));
  BLOCK(0x8013F820, 2)
    J(0x8013F830, r.nop());
  BLOCK(0x8013F828, 2)
    JAL(part_remove, r.move(a0, s0));
  BLOCK(0x8013F830, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
