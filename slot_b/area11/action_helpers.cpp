// The large actor's helpers of its contact hold (state 2) and close attack (state 4).
//
// Next of the hold's chain (0x8013EB58, a0 = actor; a leaf): animation 6 -> 5, 5 -> 1,
// 1 -> 2, each from its first frame; any other animation (2 included) is left alone.
//
// Hold step (0x8013EBD4, a0 = actor): in animation 2 the speed ramped toward 60
// (res_ramp_actor_speed(actor, 60, 0, 0)), res_apply_actor_rate with its low half and the
// movement step 0x8013EA38; then, the player within 512 of the position (whole words): state 3
// with animation 3 from its first frame + 35; last, with flags bit 0 clear, state 1
// (0x8013E980). Frame 32: the distance at sp+16, s0 (actor) at sp+24, ra at sp+28.
//
// Close-attack step (0x8013EC88, a0 = actor): animation 9: anim_frame + 1 and nothing else;
// animation 7: nothing. Otherwise four spheres of radius 200, classes 1 and 0x203, the bodies
// not kept: at the two attached objects' points P and Q and at the midpoints M1, M2 between
// the position and each (x and z halved toward zero from the s32 position plus the s16
// coordinate, y the object's); then, the entry read again, sound 20 on the frame
// (first + last) >> 1 exactly. Frame 72: stack arguments at sp+16..24, M1 at sp+32, M2 at
// sp+40, s0 (Q's record), s1 (0x203), s2 (1), s3 (actor) at sp+48..60, ra at sp+64.
//
// Close-attack end (0x8013EE4C, a0 = actor; at the end of an animation): 8: timer + 1 (8 bits),
// animation 7 when that makes it 1; 7: state 1 (0x8013E980); 9: animation 8, res_param2 12,
// rest_on_contact 1, timer 0, the objects in the close attack's pose (0x8013E2A4 with 1),
// sound 20; others: nothing. Frame 24: s0 (actor) at sp+16, ra at sp+20.
#include "psx_routine.h"
#include "guest/area11/reach.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "slot_b/area11/reach_steps.h"

using namespace psx;
using namespace area11;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t arg5 = 16, arg6 = 20, arg7 = 24;
constexpr int16_t m1 = 32, m2 = 40;
constexpr int16_t obj_x = attach_rec::point, obj_y = attach_rec::point + 2, obj_z = attach_rec::point + 4;
constexpr int16_t first_of(int16_t anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::first); }

constexpr int16_t walk_anim = 2, walk_goal = 60;
constexpr int16_t blow_range = 0x200, blow_state = 3, blow_anim = 3, blow_start = 35;
constexpr int16_t hold_bit = 1;
constexpr int16_t sphere_radius = 200, class_a = 1, class_b = 0x203;
constexpr int16_t attack_sound = 20;
constexpr int16_t wind_anim = 9, swing_anim = 8, recover_anim = 7;
constexpr int16_t swing_param2 = 12;
}  // namespace

// 9 instructions with the call: res_actor_add_sphere(actor in s3, 200, the s16 point at OFF of
// BASE, classes s2 and s1).
#define SPHERE_AT(OFF, BASE)                         \
    r.lh(a2, OFF, BASE);                             \
    r.lh(a3, (OFF) + 2, BASE);                       \
    r.lh(v0, (OFF) + 4, BASE);                       \
    r.sw(s2, arg6, sp);                              \
    r.sw(s1, arg7, sp);                              \
    r.sw(v0, arg5, sp);                              \
    r.move(a0, s3);                                  \
    JAL(res_actor_add_sphere, r.li(a1, sphere_radius))

// ---- next of the hold's chain ----

PSX_ROUTINE(8013EB58)
  BLOCK(0x8013EB58, 4)
    r.lbu(v1, actor_rec::anim, a0);
    r.li(v0, 5);
    BEQ(v1, v0, 0x8013EB9C, r.li(v0, 1));
  BLOCK(0x8013EB68, 2)
    BEQ(v1, v0, 0x8013EBB8, r.li(v0, 6));
  BLOCK(0x8013EB70, 2)
    BEQ(v1, v0, 0x8013EB80, r.nop());
  BLOCK(0x8013EB78, 2)                                // 0, 2, 3, 4, 7 and above: as they are
    JR(ra, r.nop());
  BLOCK(0x8013EB80, 7)                                // 6 -> 5
    START_ANIM_RETURN(a0, 5);
  BLOCK(0x8013EB9C, 7)                                // 5 -> 1
    START_ANIM_RETURN(a0, 1);
  BLOCK(0x8013EBB8, 7)                                // 1 -> 2
    START_ANIM_RETURN(a0, 2);
PSX_END

// ---- hold step ----

PSX_ROUTINE(8013EBD4, 8013EC04, 8013EC14, 8013EC1C, 8013EC38, 8013EC78)
  BLOCK(0x8013EBD4, 8)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, walk_anim);
    BNE(v1, v0, 0x8013EC1C, r.move(a0, s0));
  BLOCK(0x8013EBF4, 4)                                // animation 2: the walk toward 60
    r.li(a1, walk_goal);
    r.move(a2, zero);
    JAL(res_ramp_actor_speed, r.move(a3, zero));
  BLOCK(0x8013EC04, 4)
    r.move(a0, s0);
    r.sll(a1, v0, 16);
    JAL(res_apply_actor_rate, r.sra(a1, a1, 16));
  BLOCK(0x8013EC14, 2)
    JAL(large_move_step, r.move(a0, s0));
  BLOCK(0x8013EC1C, 7)                                // the player within 512: the heavy blow
    r.li(v0, blow_range);
    r.sw(v0, arg5, sp);
    r.lw(a1, pos_x, s0);
    r.lw(a2, pos_y, s0);
    r.lw(a3, pos_z, s0);
    JAL(res_test_player_near_point, r.move(a0, s0));
  BLOCK(0x8013EC38, 2)
    BNE(v0, zero, 0x8013EC58, r.lw(v1, actor_rec::anim_table, s0));
  BLOCK(0x8013EC40, 6)
    r.li(v0, blow_state);
    r.lhu(v1, first_of(blow_anim), v1);
    r.sb(v0, actor_rec::state, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.addiu(v1, v1, blow_start);
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x8013EC58, 5)                                // the hold over: back to state 1
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, hold_bit);
    BNE(v0, zero, 0x8013EC78, r.nop());
  BLOCK(0x8013EC6C, 3)
    r.move(a0, s0);
    JAL(enter_idle, r.nop());
  BLOCK(0x8013EC78, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- close-attack step ----

PSX_ROUTINE(8013EC88, 8013ED8C, 8013EDB0, 8013EDD4, 8013EDF8, 8013EE30)
  BLOCK(0x8013EC88, 11)
    r.addiu(sp, sp, -72);
    r.sw(s3, 60, sp);
    r.move(s3, a0);
    r.sw(ra, 64, sp);
    r.sw(s2, 56, sp);
    r.sw(s1, 52, sp);
    r.sw(s0, 48, sp);
    r.lbu(v1, actor_rec::anim, s3);
    r.li(v0, wind_anim);
    BNE(v1, v0, 0x8013ECC8, r.li(v0, recover_anim));
  BLOCK(0x8013ECB4, 5)                                // animation 9: the frame only
    r.lhu(v0, actor_rec::anim_frame, s3);
    r.nop();
    r.addiu(v0, v0, 1);
    J(0x8013EE30, r.sh(v0, actor_rec::anim_frame, s3));
  BLOCK(0x8013ECC8, 2)
    BEQ(v1, v0, 0x8013EE30, r.nop());
  BLOCK(0x8013ECD0, 47)                               // the midpoints, then the sphere at P
    r.lw(v0, actor_rec::attach, s3);
    r.lw(s0, actor_rec::attach_b, s3);
    r.lw(v1, pos_x, s3);
    r.lh(a0, obj_x, v0);
    r.lh(a1, obj_x, s0);
    r.addu(a2, v1, a0);
    HALVE_TOWARD_ZERO(a2, t0);
    r.sh(a2, m1, sp);
    r.addu(a2, v1, a1);
    HALVE_TOWARD_ZERO(a2, t0);
    r.sh(a2, m2, sp);
    r.lhu(a2, obj_y, v0);
    r.lhu(t0, obj_y, s0);
    r.sh(a2, m1 + 2, sp);
    r.sh(t0, m2 + 2, sp);
    r.lw(v1, pos_z, s3);
    r.lh(a2, obj_z, v0);
    r.lh(t0, obj_z, s0);
    r.nop();
    r.addu(t1, v1, a2);
    HALVE_TOWARD_ZERO(t1, t2);
    r.sh(t1, m1 + 4, sp);
    r.addu(t1, v1, t0);
    HALVE_TOWARD_ZERO(t1, t2);
    r.sh(t1, m2 + 4, sp);
    r.li(s2, class_a);
    r.li(s1, class_b);
    r.sw(a2, arg5, sp);
    r.sw(s2, arg6, sp);
    r.sw(s1, arg7, sp);
    r.lh(a3, obj_y, v0);
    r.move(a2, a0);
    r.move(a0, s3);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(res_actor_add_sphere, r.li(a1, sphere_radius));
  BLOCK(0x8013ED8C, 9)                                // at Q
    SPHERE_AT(obj_x, s0);
  BLOCK(0x8013EDB0, 9)                                // at M1
    SPHERE_AT(m1, sp);
  BLOCK(0x8013EDD4, 9)                                // at M2
    SPHERE_AT(m2, sp);
  BLOCK(0x8013EDF8, 11)                               // the middle frame's sound
    ANIM_ENTRY(v0, v1, s3);
    r.lhu(v1, anim_entry::first, v0);
    r.lhu(v0, anim_entry::last, v0);
    r.lhu(a0, actor_rec::anim_frame, s3);
    r.addu(v0, v1, v0);
    r.srlv(v0, v0, s2);
    BNE(a0, v0, 0x8013EE30, r.move(a0, s3));
  BLOCK(0x8013EE24, 3)
    r.li(a1, attack_sound);
    JAL(res_play_actor_sound, r.nop());
  BLOCK(0x8013EE30, 7)
    r.lw(ra, 64, sp);
    r.lw(s3, 60, sp);
    r.lw(s2, 56, sp);
    r.lw(s1, 52, sp);
    r.lw(s0, 48, sp);
    JR(ra, r.addiu(sp, sp, 72));
PSX_END

// ---- close-attack end ----

PSX_ROUTINE(8013EE4C, 8013EEBC, 8013EEC8, 8013EF08)
  BLOCK(0x8013EE4C, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, swing_anim);
    BEQ(v1, v0, 0x8013EED0, r.li(v0, recover_anim));
  BLOCK(0x8013EE6C, 2)
    BEQ(v1, v0, 0x8013EF00, r.li(v0, wind_anim));
  BLOCK(0x8013EE74, 2)
    BNE(v1, v0, 0x8013EF08, r.lw(v1, actor_rec::anim_table, s0));
  BLOCK(0x8013EE7C, 16)                               // 9 -> 8: the swing, the objects' second pose
    r.li(v0, swing_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.li(v0, swing_param2);
    r.sb(v0, actor_rec::res_param2, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::rest_on_contact, s0);
    r.sb(zero, actor_rec::timer, s0);
    r.lhu(v1, first_of(swing_anim), v1);
    r.move(a0, s0);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(set_attach_words, r.li(a1, 1));
  BLOCK(0x8013EEBC, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, attack_sound));
  BLOCK(0x8013EEC8, 2)
    J(0x8013EF08, r.nop());
  BLOCK(0x8013EED0, 7)                                // 8: once its timer reaches 1, animation 7
    r.lbu(v0, actor_rec::timer, s0);
    r.li(v1, 1);
    r.addiu(v0, v0, 1);
    r.sb(v0, actor_rec::timer, s0);
    r.andi(v0, v0, 0xFF);
    BNE(v0, v1, 0x8013EF08, r.lw(v1, actor_rec::anim_table, s0));
  BLOCK(0x8013EEEC, 5)
    r.li(v0, recover_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(recover_anim), v1);
    J(0x8013EF08, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013EF00, 2)                                // 7: back to state 1
    JAL(enter_idle, r.move(a0, s0));
  BLOCK(0x8013EF08, 4)
    RETURN_24();
PSX_END
