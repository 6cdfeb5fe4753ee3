// area12's blaster, which area13 and area17 carry as the same guest code at their own
// addresses: it patrols about its home point with a contact sphere at its aux point and, once
// the resident program suspends it while its vertical velocity is positive, turns to face the
// player, sets off two effects, plays animation 3 and grows a blast sphere at its aux point
// over eight steps (radius 35 up to 280, sound 0x79 at the second) before it takes itself out
// as defeated.
//
//   A::root         (a0 = actor, once per frame; frame 24: s0 +16, ra +20) the set-up once
//                   (flags bit 3); res_actor_begin_frame (actor, radius); unless flags bit 2,
//                   A::contact at the aux point; suspended: with vel y above 0 A::blast_start,
//                   and nothing more either way; else on the state (1, then 2): 1 A::patrol;
//                   2 at the last frame of the animation the timer + 1 (k), the frame put back
//                   to last - 1, A::blast_step (actor, 8, k): the last step
//                   res_remove_actor (actor, 1), then res_note_actor_defeat (actor).
//   A::setup        (a0 = actor; leaf) shadow 0x32, turn rate 0x88, radius 0x3C, res_param2
//                   6, classes 0x201 and 0x8203, res_param3 2, anim2 1, state 1, height,
//                   speed and animation 0, flags bit 21, animation 0's first frame (v0).
//   A::contact      (a0 = actor, a1..a3 = s16 point; frame 48: s0 +40, ra +44, the point's
//                   copy +32..+36) res_emit_at_point (the copy), then res_actor_add_sphere
//                   (actor, radius + 50 (u16, taken as s16), the copy, the class words); v0
//                   the sphere.
//   A::blast_start  (a0 = actor; frame 40: s0 +32, ra +36, the point +24..+28) state 2,
//                   animation 3, suspend 0, flags bits 20 and 12 cleared, timer 0, animation
//                   3's first frame; res_turn_actor_toward the player at once (16-bit
//                   differences of the position's low halves, rate 0x1000);
//                   res_start_point_effect (pos, 0, 0x1B0, 12); res_emit_effect (pos 128
//                   higher, 0x800B1C28, 1, 12, 0).
//   A::blast_step   (a0 = actor, a1 = n, a2 = k; frame 56: s0 +40, s1 k +44, s2 n +48, ra
//                   +52, the aux point's copy +32..+36, written only) sound 0x79 at k = 2;
//                   res_actor_add_sphere (actor, 280 k / n, the aux point, the class words);
//                   v0 = k == n. A zero n divides as the guest's division does.
//   A::patrol       (a0 = actor; frame 32: s0 +24, ra +28) d = res_vector_length (player x
//                   - home x, 0, player z - home z); speed 8 beyond R + 1536 (R the second
//                   range word), 32 within R, else (1536 - d) / 64 + 8 toward zero (R is not
//                   taken off d: kept as the guest has it); res_patrol_actor_home (actor,
//                   home x, home z, R, speed).
//
// Layout: A::contact, A::blast_step, A::setup, A::blast_start, A::root (code) and A::patrol,
// the routine the root's state 1 calls (area12's and area17's own patrol step; area13's
// home patrol step, which runs the same sequence and then a heading cue).
#pragma once

#include "psx_routine.h"
#include "guest/area12/blaster.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/set_up_mark.h"

namespace area12 {
using namespace psx;

namespace blaster {
constexpr uint32_t player_x = gv_player + actor_rec::pos, player_z = gv_player + actor_rec::pos + 8;
static_assert(hi(player_x) == hi(player_z));
constexpr int16_t aux_x = actor_rec::aux_point, aux_y = actor_rec::aux_point + 2, aux_z = actor_rec::aux_point + 4;
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t vel_y = actor_rec::vel + 2;
constexpr int16_t home_x = actor_rec::home, home_z = actor_rec::home + 4;
constexpr int16_t sphere_margin = 50;
// The set-up's values.
constexpr int16_t shadow = 0x32, turn_rate = 0x88, radius = 0x3C, param2 = 6, param3 = 2, anim2 = 1;
constexpr int16_t class_a = 0x201;
constexpr uint16_t class_b = 0x8203;
constexpr int16_t flag_bit21_hi = 0x20;                // 0x200000 >> 16
constexpr int16_t patrol = 1, blast = 2, blast_anim = 3;
constexpr int16_t keep_bit12 = ~0x1000;
// The blast.
constexpr int16_t blast_steps = 8, blast_reach = 280, blast_sound_step = 2, blast_sound = 0x79;
constexpr int16_t turn_at_once = 0x1000;
constexpr int16_t point_effect_strength = 0x1B0, effect_param = 12, effect_rise = 0x80;
// The patrol.
constexpr int16_t band = 1536, far_speed = 8, near_speed = 32, ramp_shift = 6, ramp_round = 63;
}  // namespace blaster

// The patrol step's sequence up to and with its res_patrol_actor_home call, from S (at
// S + 0x98 the call has returned; the 32-byte frame holds s0 the actor at +24, ra at +28,
// the speed argument at +16): the player's ground distance from home, the speed it sets and
// the patrol call. area12's patrol step and area13's home patrol step both open with it.
#define BLASTER_PATROL_CALL(S)                                              \
  BLOCK(S, 14)                                                              \
    r.addiu(sp, sp, -32);                                                   \
    r.sw(s0, 24, sp);                                                       \
    r.move(s0, a0);                                                         \
    r.sw(ra, 28, sp);                                                       \
    r.lh(v0, blaster::home_x, s0);                                          \
    r.lui(a0, hi(blaster::player_x));                                       \
    r.lw(a0, lo(blaster::player_x), a0);                                    \
    r.lh(v1, blaster::home_z, s0);                                          \
    r.lui(a2, hi(blaster::player_z));                                       \
    r.lw(a2, lo(blaster::player_z), a2);                                    \
    r.subu(a0, a0, v0);                                                     \
    r.move(a1, zero);                                                       \
    JAL(res_vector_length, r.subu(a2, a2, v1));                             \
  BLOCK((S) + 0x38, 6)                                                      \
    r.lh(a3, actor_rec::range_b, s0);                                       \
    r.li(v1, blaster::band);                                                \
    r.addu(a0, a3, v1);                                                     \
    r.slt(a0, a0, v0);                                                      \
    BNE(a0, zero, (S) + 0x78, r.slt(a0, v0, a3));   /* beyond R + 1536 */   \
  BLOCK((S) + 0x50, 2)                                                      \
    BNE(a0, zero, (S) + 0x70, r.subu(v0, v1, v0));  /* within R */          \
  BLOCK((S) + 0x58, 2)                              /* 1536 - d, toward zero */ \
    BGEZ(v0, (S) + 0x64, r.nop());                                          \
  BLOCK((S) + 0x60, 1)                                                      \
    r.addiu(v0, v0, blaster::ramp_round);                                   \
  BLOCK((S) + 0x64, 3)                                                      \
    r.sra(v0, v0, blaster::ramp_shift);                                     \
    J((S) + 0x7C, r.addiu(v0, v0, blaster::far_speed));                     \
  BLOCK((S) + 0x70, 2)                                                      \
    J((S) + 0x7C, r.li(v0, blaster::near_speed));                           \
  BLOCK((S) + 0x78, 1)                                                      \
    r.li(v0, blaster::far_speed);                                           \
  BLOCK((S) + 0x7C, 7)                                                      \
    r.sll(v0, v0, 16);                                                      \
    r.sra(v0, v0, 16);                                                      \
    r.sw(v0, 16, sp);                                                       \
    r.lh(a1, blaster::home_x, s0);                                          \
    r.lh(a2, blaster::home_z, s0);                                          \
    JAL(res_patrol_actor_home, r.move(a0, s0))

// ---- contact sphere ----
PSX_CODE(blasting_contact)
  using namespace blaster;
  static constexpr uint32_t S = A::contact;
  BLOCK(S, 9)
    r.addiu(sp, sp, -48);
    r.sw(s0, 40, sp);
    r.move(s0, a0);
    r.sw(ra, 44, sp);
    r.sh(a1, 32, sp);
    r.sh(a2, 34, sp);
    r.sh(a3, 36, sp);
    JAL(res_emit_at_point, r.addiu(a0, sp, 32));
  BLOCK(S + 0x24, 14)                                 // the sphere at the copy, read back
    r.lhu(a1, actor_rec::radius, s0);
    r.lh(a2, 32, sp);
    r.lh(a3, 34, sp);
    r.lh(v0, 36, sp);
    r.lh(v1, actor_rec::hit_class, s0);
    r.lh(t0, actor_rec::hit_class_b, s0);
    r.addiu(a1, a1, sphere_margin);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.sw(v0, 16, sp);
    r.sw(v1, 20, sp);
    r.sw(t0, 24, sp);
    JAL(res_actor_add_sphere, r.move(a0, s0));
  BLOCK(S + 0x5C, 4)
    r.lw(ra, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- blast step ----
PSX_CODE(blasting_blast_step)
  using namespace blaster;
  static constexpr uint32_t S = A::blast_step;
  static constexpr uint32_t sized = S + 0x30;
  BLOCK(S, 10)
    r.addiu(sp, sp, -56);
    r.sw(s1, 44, sp);
    r.move(s1, a2);
    r.sw(s2, 48, sp);
    r.move(s2, a1);
    r.sw(s0, 40, sp);
    r.move(s0, a0);
    r.li(v0, blast_sound_step);
    BNE(s1, v0, sized, r.sw(ra, 52, sp));
  BLOCK(S + 0x28, 2)
    JAL(res_play_actor_sound, r.li(a1, blast_sound));
  BLOCK(sized, 7)                                     // r = 280 k / n
    r.sll(v0, s1, 2);
    r.addu(v0, v0, s1);
    r.sll(v1, v0, 3);
    r.subu(v0, v1, v0);
    r.sll(v0, v0, 3);
    DIV_CHECKED(S + 0x44, v0, s2);
  BLOCK(S + 0x68, 23)
    r.mflo(a1);
    r.lhu(v0, aux_x, s0);                             // the aux point's copy
    r.lhu(v1, aux_y, s0);
    r.lhu(a0, aux_z, s0);
    r.sh(v0, 32, sp);
    r.sh(v1, 34, sp);
    r.sh(a0, 36, sp);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.sll(a2, v0, 16);                                // the sphere at the point itself
    r.sra(a2, a2, 16);
    r.sll(a3, v1, 16);
    r.sra(a3, a3, 16);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.sw(a0, 16, sp);
    r.lh(v0, actor_rec::hit_class, s0);
    r.lh(v1, actor_rec::hit_class_b, s0);
    r.nop();
    r.sw(v0, 20, sp);
    r.sw(v1, 24, sp);
    JAL(res_actor_add_sphere, r.move(a0, s0));
  BLOCK(S + 0xC4, 8)
    r.xor_(v0, s1, s2);
    r.sltiu(v0, v0, 1);
    r.lw(ra, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

// ---- set-up ----
PSX_CODE(blasting_setup)
  using namespace blaster;
  BLOCK(A::setup, 28)
    r.li(v0, shadow);
    r.sh(v0, actor_rec::shadow_size, a0);
    r.li(v0, turn_rate);
    r.sh(v0, actor_rec::turn_rate, a0);
    r.li(v0, radius);
    r.sh(v0, actor_rec::radius, a0);
    r.li(v0, param2);
    r.sb(v0, actor_rec::res_param2, a0);
    r.li(v0, class_a);
    r.sh(v0, actor_rec::hit_class, a0);
    r.li(v0, class_b);
    r.sh(v0, actor_rec::hit_class_b, a0);
    r.li(v0, param3);
    r.sb(v0, actor_rec::res_param3, a0);
    r.li(v0, anim2);
    r.sb(v0, actor_rec::anim2, a0);
    r.sb(v0, actor_rec::state, a0);                   // 1: the patrol
    r.lw(v0, actor_rec::flags, a0);
    r.lw(v1, actor_rec::anim_table, a0);
    r.sh(zero, actor_rec::height, a0);
    r.sh(zero, actor_rec::speed, a0);
    r.sb(zero, actor_rec::anim, a0);
    r.lui(a1, flag_bit21_hi);
    r.or_(v0, v0, a1);
    r.sw(v0, actor_rec::flags, a0);
    r.lhu(v0, anim_entry::first, v1);
    JR(ra, r.sh(v0, actor_rec::anim_frame, a0));
PSX_END

// ---- blast start ----
PSX_CODE(blasting_blast_start)
  using namespace blaster;
  static constexpr uint32_t S = A::blast_start;
  BLOCK(S, 36)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    r.li(v0, blast);
    r.sb(v0, actor_rec::state, a0);
    r.li(v0, blast_anim);
    r.sb(v0, actor_rec::anim, a0);
    r.lw(v0, actor_rec::flags, a0);
    r.lui(v1, 0xFFEF);
    r.ori(v1, v1, 0xFFFF);
    r.sb(zero, actor_rec::suspend, a0);
    r.and_(v0, v0, v1);                               // bits 20 and 12 cleared
    r.li(v1, keep_bit12);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, a0);
    r.lw(v0, actor_rec::anim_table, a0);
    r.sb(zero, actor_rec::timer, a0);
    r.lhu(v0, static_cast<int16_t>(anim_entry::size * blast_anim + anim_entry::first), v0);
    r.lui(v1, hi(player_x));
    r.sh(v0, actor_rec::anim_frame, a0);
    r.lhu(a1, lo(player_x), v1);                      // toward the player, in 16 bits
    r.lhu(v0, pos_x, a0);
    r.lhu(a2, lo(player_z), v1);
    r.lhu(v1, pos_z, a0);
    r.subu(a1, a1, v0);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.subu(a2, a2, v1);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.li(v0, turn_at_once);
    r.sw(v0, 16, sp);
    r.move(a3, zero);
    JAL(res_turn_actor_toward, r.nop());
  BLOCK(S + 0x90, 11)                                 // the point effect at the position
    r.lhu(v0, pos_x, s0);
    r.lhu(v1, pos_y, s0);
    r.lhu(a0, pos_z, s0);
    r.sh(v0, 24, sp);
    r.sh(v1, 26, sp);
    r.sh(a0, 28, sp);
    r.addiu(a0, sp, 24);
    r.move(a1, zero);
    r.li(a2, point_effect_strength);
    JAL(res_start_point_effect, r.li(a3, effect_param));
  BLOCK(S + 0xBC, 10)                                 // the emit 128 higher
    r.lhu(v0, 26, sp);
    r.addiu(a0, sp, 24);
    r.lui(a1, hi(blaster_effect));
    r.addiu(a1, a1, lo(blaster_effect));
    r.li(a2, 1);
    r.li(a3, effect_param);
    r.addiu(v0, v0, -effect_rise);
    r.sh(v0, 26, sp);
    JAL(res_emit_effect, r.sw(zero, 16, sp));
  BLOCK(S + 0xE4, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- patrol step ----
PSX_CODE(blasting_patrol)
  BLASTER_PATROL_CALL(A::patrol);
  BLOCK(A::patrol + 0x98, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the update routine ----
PSX_CODE(blasting_root)
  using namespace blaster;
  static constexpr uint32_t S = A::root;
  static constexpr uint32_t begin_frame = S + 0x40, suspend_test = S + 0x78, states = S + 0xA8;
  static constexpr uint32_t patrol_step = S + 0xC8, blast_step = S + 0xD8, leave = S + 0x13C;
  BLOCK(S, 10)
    ACTOR_OPEN_SET_UP_TEST(24, 16, 20, begin_frame);  // set up already: on
  BLOCK(S + 0x28, 2)
    JAL(A::setup, r.nop());
  BLOCK(S + 0x30, 4)
    ACTOR_SET_UP_DONE();
  BLOCK(begin_frame, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(S + 0x4C, 6)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.srl(v0, v0, 2);
    r.andi(v0, v0, 1);
    BNE(v0, zero, suspend_test, r.move(a0, s0));      // bit 2: no contact sphere
  BLOCK(S + 0x64, 5)
    r.lh(a1, aux_x, s0);
    r.lh(a2, aux_y, s0);
    r.lh(a3, aux_z, s0);
    JAL(A::contact, r.nop());
  BLOCK(suspend_test, 4)
    r.lbu(v0, actor_rec::suspend, s0);
    r.nop();
    BEQ(v0, zero, states, r.nop());
  BLOCK(S + 0x88, 4)                                  // suspended: moving down starts the blast
    r.lh(v0, vel_y, s0);
    r.nop();
    BLEZ(v0, leave, r.nop());
  BLOCK(S + 0x98, 2)
    JAL(A::blast_start, r.move(a0, s0));
  BLOCK(S + 0xA0, 2)
    J(leave, r.nop());
  BLOCK(states, 4)
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, patrol);
    BEQ(v1, v0, patrol_step, r.li(v0, blast));
  BLOCK(S + 0xB8, 2)
    BEQ(v1, v0, blast_step, r.nop());
  BLOCK(S + 0xC0, 2)
    J(leave, r.nop());
  BLOCK(patrol_step, 2)
    JAL(A::patrol, r.move(a0, s0));
  BLOCK(S + 0xD0, 2)
    J(leave, r.nop());
  BLOCK(blast_step, 9)                                // at the animation's last frame: a step
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a0, anim_entry::last, v0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.nop();
    BNE(v1, a0, leave, r.nop());
  BLOCK(S + 0xFC, 9)
    r.lbu(a2, actor_rec::timer, s0);
    r.addiu(a0, a0, -1);
    r.addiu(a2, a2, 1);
    r.sb(a2, actor_rec::timer, s0);
    r.andi(a2, a2, 0xFF);
    r.sh(a0, actor_rec::anim_frame, s0);              // the next step waits for the last frame
    r.move(a0, s0);
    JAL(A::blast_step, r.li(a1, blast_steps));
  BLOCK(S + 0x120, 2)
    BEQ(v0, zero, leave, r.nop());
  BLOCK(S + 0x128, 3)                                 // the last step: out, as defeated
    r.move(a0, s0);
    JAL(res_remove_actor, r.li(a1, 1));
  BLOCK(S + 0x134, 2)
    JAL(res_note_actor_defeat, r.move(a0, s0));
  BLOCK(leave, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

}  // namespace area12
