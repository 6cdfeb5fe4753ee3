// area10's stationary shooter: an actor kind that stays where it was placed, arms when the
// resident countdown and player test let it, fires on the follower's area10_fire_signal
// (three loops of its firing animation, a shot on each), hurts or is destroyed on contact
// hits, and keeps a contact sphere in front of itself until destroyed.
//
//   root    0x8013FB7C (a0 = actor_rec): set-up while flags bit 3 is clear (turn rate 22,
//           radius 200, height 400, res_param1 10, shadow 0, hit_timer 20, flags bit 12
//           cleared and bit 13 set; attach := res_attach_actor_object(actor, 1, 1);
//           res_spawn_object(59, 0, the s8 +0xCB); state 1, animation 0, work_de 0, flags
//           read again | 8); then every call res_actor_begin_frame(actor, radius), the event
//           check, the state's case through area10_shooter_state_table (0x801411E0, state - 1
//           below 5) and the sphere step:
//             1 idle    step the animation; no hit handled, the countdown run out
//                       (res_run_actor_timer(actor, -1) = 0) and res_test_player_near_point(
//                       actor, x, y, z words, 3072) = 0: state 4, area10_fire_signal := 0.
//             4 armed   step the animation; no hit handled and the signal set: state 2,
//                       animation 1, timer 0.
//             2 firing  step the animation; the firing cue with the frame's offset into
//                       animation 1 minus 1; no hit handled, at or past its last frame and the
//                       third such frame (timer + 1): state 1, animation 0,
//                       res_run_actor_timer(actor, 90).
//             3 wreck   aux_count 1; on frames whose main_rec.frame_count % 40 is below 5 a
//                       smoke puff (effect 7) at x + 2 (r1 - 128), y - 100 - r2, z + 2 (r3 -
//                       128), r the upper bytes of three draws from gv_rand_seed2.
//             5 hurt    at or past the last frame of animation 2: state 1, animation 0.
//           Frame 40: s0 (the actor) +32, ra +36; +16 the fifth argument word, +24 the smoke
//           point.
//   event   0x8013FB40: event code 4 enters the wreck state, then the code is cleared.
//   hit     0x8013FA50, v0 = 1 when it handled a hit: a body of kind 0xB in contact
//           (actor_rec.link bits 28-31; the body res_find_body(link & 0xFFF)):
//           res_test_body_contact, res_spawn_actor_burst(actor, body x - x, y - body y, body
//           z - z), sound 96; hit_timer 0 enters the wreck state and blasts, another value
//           hurts it (hit_mark 20, state 5, animation 2).
//   wreck   0x8013F984: state 3, animation 0, model 159, aux_count 1, res_enter_actor_state.
//   blast   0x8013F9D4: res_emit_effect_at of both blast definitions (0x80141200, +12) at x,
//           y - 100, z; motion mode 0; sound 121.
//   cue     0x8013F878 (a1 = the frame offset n): n = 0 sound 88 and one particle shot from
//           the muzzle (x + (45 wx >> 9), y - 190, z + (45 wz >> 9)) with the facing vector
//           / 32 (toward zero) as its velocity; n = 2 sound 88 again; else nothing.
//   sphere  0x8013F790: nothing once wrecked; a cooldown in work_de counts down instead; a
//           contact of the last sphere (code 6) starts a cooldown of 10; else a new sphere of
//           radius 150 at x + (25 wx >> 9), y - 190, z + (25 wz >> 9), class words 0 and
//           0x100, kept in actor_rec.sphere2.
// Points are built from the low 16 bits of actor_rec.pos; wx, wz are actor_rec.work_vec's.
#include "psx_routine.h"
#include "guest/area10/sprites.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/seed_advance.h"
#include "shared/state_dispatch.h"
#include "slot_b/area10/actor_code.h"

using namespace psx;
using namespace area10;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t vec_x = actor_rec::work_vec, vec_z = actor_rec::work_vec + 4;
constexpr int16_t own_index = actor_rec::index;        // s8 +0xCB: res_spawn_object's a2
constexpr int16_t cooldown = actor_rec::work_de;
constexpr int16_t turn_rate = 22, radius = 200, height = 400, param1 = 10, hit_points = 20;
constexpr int16_t keep_flags = -4097;                  // bit 12 cleared
constexpr int16_t attach_kind = 1, attach_id = 1, spawn_kind = 59;
constexpr int16_t state_idle = 1, state_firing = 2, state_wreck = 3, state_armed = 4, state_hurt = 5;
constexpr int16_t near_range = 0xC00, rest_frames = 90, loops = 3;
constexpr int16_t link_kind_hit = 0xB, body_id_mask = 0xFFF;
constexpr int16_t hit_sound = 96, shot_sound = 88, blast_sound = 121, wreck_model = 159;
constexpr int16_t hurt_mark = 20, smoke_effect = 7, smoke_period = 40, smoke_frames = 5;
constexpr int16_t smoke_rise = 100, muzzle_rise = 190, sphere_rise = 190, sphere_radius = 150;
constexpr int16_t contact_code = 6, contact_cooldown = 10, sphere_class_b = 0x100;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t end = 0x8013FEE0;                   // every state's work ends at the sphere step
}  // namespace

// 8 instructions: D := the low half of the position word OFF plus (F x the facing component
// at VOFF) >> 9, F 25 or 45 (the component in v0, the position in t0, scratch v1 and t3).
#define AHEAD(D, OFF, VOFF, F)                   \
    r.lh(v0, (VOFF), s0);                        \
    r.lhu(t0, (OFF), s0);                        \
    times_##F(r);                                \
    r.sra(v1, v1, 9);                            \
    r.addu(D, t0, v1)

namespace {
// 4 instructions each: v1 := 25 v0 or 45 v0.
PSX_INLINE void times_25(Cpu& r) { TIMES_25(v1, v0); }
PSX_INLINE void times_45(Cpu& r) {
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.sll(t3, v1, 3);
    r.addu(v1, t3, v1);
}
}  // namespace

// ---- the front contact sphere ----

PSX_ROUTINE(8013F790, 8013F7D4, 8013F864)
  BLOCK(0x8013F790, 8)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.sw(ra, 36, sp);
    r.move(s0, a0);
    r.lbu(v1, actor_rec::state, a0);
    r.li(v0, state_wreck);
    BEQ(v1, v0, 0x8013F868, r.nop());                 // a wreck keeps no sphere
  BLOCK(0x8013F7B0, 4)
    r.lbu(v0, cooldown, s0);
    r.nop();
    BEQ(v0, zero, 0x8013F7C8, r.addiu(v0, v0, -1));
  BLOCK(0x8013F7C0, 2)
    J(0x8013F868, r.sb(v0, cooldown, s0));
  BLOCK(0x8013F7C8, 3)
    r.move(a0, s0);
    JAL(res_actor_sphere_contact, r.li(a1, 1));
  BLOCK(0x8013F7D4, 3)
    r.li(v1, contact_code);
    BNE(v0, v1, 0x8013F7E8, r.li(v0, contact_cooldown));
  BLOCK(0x8013F7E0, 2)
    J(0x8013F868, r.sb(v0, cooldown, s0));
  BLOCK(0x8013F7E8, 31)                               // a new sphere 200 ahead
    r.lhu(t1, pos_y, s0);
    AHEAD(a2, pos_x, vec_x, 25);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.addiu(a3, t1, -sphere_rise);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
    AHEAD(v0, pos_z, vec_z, 25);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sw(v0, 16, sp);
    r.li(v0, sphere_class_b);
    r.sw(zero, 20, sp);
    r.sw(v0, 24, sp);
    r.move(a0, s0);
    JAL(res_actor_add_sphere, r.li(a1, sphere_radius));
  BLOCK(0x8013F864, 1)
    r.sw(v0, actor_rec::sphere2, s0);
  BLOCK(0x8013F868, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- the firing cue ----

// 5 instructions: the velocity component in R / 32 toward zero, stored at sp+AT.
#define SHOT_SPEED(R, AT)                        \
    r.sra(t0, R, 31);                            \
    r.srl(t0, t0, 27);                           \
    r.addu(R, R, t0);                            \
    r.sra(R, R, 5);                              \
    r.sh(R, (AT), sp)

PSX_ROUTINE(8013F878, 8013F944, 8013F958, 8013F974)
  BLOCK(0x8013F878, 7)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.sw(ra, 36, sp);
    r.move(s0, a0);
    r.li(v0, 2);
    BEQ(a1, v0, 0x8013F968, r.nop());
  BLOCK(0x8013F894, 2)
    BNE(a1, zero, 0x8013F974, r.nop());
  BLOCK(0x8013F89C, 42)                               // n = 0: the shot
    r.lh(v0, vec_x, s0);
    r.lh(v1, vec_x + 2, s0);
    r.lh(a2, vec_z, s0);
    SHOT_SPEED(v0, 24);
    SHOT_SPEED(v1, 26);
    SHOT_SPEED(a2, 28);
    r.lhu(t2, pos_y, s0);
    AHEAD(v1, pos_x, vec_x, 45);
    r.sh(v1, 16, sp);
    r.addiu(t2, t2, -muzzle_rise);
    r.sh(t2, 18, sp);
    AHEAD(v1, pos_z, vec_z, 45);
    r.sh(v1, 20, sp);
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, shot_sound));
  BLOCK(0x8013F944, 5)
    r.addiu(a0, sp, 16);
    r.move(a1, s0);
    r.li(a2, 1);
    JAL(res_actor_emit_particles, r.addiu(a3, sp, 24));
  BLOCK(0x8013F958, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
  BLOCK(0x8013F968, 3)                                // n = 2: the second report
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, shot_sound));
  BLOCK(0x8013F974, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- the wreck state's entry ----

PSX_ROUTINE(8013F984, 8013F9B4, 8013F9C4)
  BLOCK(0x8013F984, 12)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    r.move(s0, a0);
    r.li(v0, state_wreck);
    r.sb(v0, actor_rec::state, a0);
    r.lw(v1, actor_rec::anim_table, a0);
    r.sb(zero, actor_rec::anim, a0);
    r.lhu(v1, first_of(0), v1);
    r.li(a1, wreck_model);
    JAL(res_set_object_model, r.sh(v1, actor_rec::anim_frame, a0));
  BLOCK(0x8013F9B4, 4)
    r.li(v0, 1);
    r.sh(v0, actor_rec::aux_count, s0);
    JAL(res_enter_actor_state, r.move(a0, s0));
  BLOCK(0x8013F9C4, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the destruction blast ----

PSX_ROUTINE(8013F9D4, 8013FA18, 8013FA24, 8013FA30, 8013FA3C)
  BLOCK(0x8013F9D4, 17)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.move(s1, a0);
    r.sw(ra, 32, sp);
    r.sw(s0, 24, sp);
    r.lhu(v0, pos_x, a0);
    r.lhu(v1, pos_y, a0);
    r.lhu(a1, pos_z, a0);
    r.addiu(v1, v1, -smoke_rise);
    r.sh(v0, 16, sp);
    r.sh(v1, 18, sp);
    r.sh(a1, 20, sp);
    r.lui(s0, hi(area10_shooter_blast_defs));
    r.addiu(s0, s0, lo(area10_shooter_blast_defs));
    r.addiu(a0, sp, 16);
    JAL(res_emit_effect_at, r.move(a1, s0));
  BLOCK(0x8013FA18, 3)
    r.addiu(a0, sp, 16);
    JAL(res_emit_effect_at, r.addiu(a1, s0, 12));
  BLOCK(0x8013FA24, 3)
    r.move(a0, s1);
    JAL(res_set_actor_motion_mode, r.move(a1, zero));
  BLOCK(0x8013FA30, 3)
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, blast_sound));
  BLOCK(0x8013FA3C, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- the contact-hit handler ----

PSX_ROUTINE(8013FA50, 8013FA84, 8013FA94, 8013FAD8, 8013FAE4, 8013FB20, 8013FB28)
  BLOCK(0x8013FA50, 10)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    r.lw(v0, actor_rec::link, a0);
    r.li(v1, link_kind_hit);
    r.srl(v0, v0, 28);
    BNE(v0, v1, 0x8013FB2C, r.move(v0, zero));       // no hit to handle
  BLOCK(0x8013FA78, 3)
    r.lhu(a0, actor_rec::link, s1);
    JAL(res_find_body, r.andi(a0, a0, body_id_mask));
  BLOCK(0x8013FA84, 4)
    r.move(s0, v0);
    r.move(a0, s1);
    JAL(res_test_body_contact, r.move(a1, s0));
  BLOCK(0x8013FA94, 17)
    r.lhu(v0, body_rec::pos, s0);
    r.lhu(v1, pos_x, s1);
    r.lhu(t0, body_rec::pos + 4, s0);
    r.lhu(t1, pos_y, s1);
    r.lhu(t2, body_rec::pos + 8, s0);
    r.lhu(t3, pos_z, s1);
    r.subu(a1, v0, v1);
    r.subu(a2, t1, t0);
    r.subu(a3, t2, t3);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
    JAL(res_spawn_actor_burst, r.move(a0, s1));
  BLOCK(0x8013FAD8, 3)
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, hit_sound));
  BLOCK(0x8013FAE4, 4)
    r.lbu(v0, actor_rec::hit_timer, s1);
    r.lw(v1, actor_rec::anim_table, s1);
    BEQ(v0, zero, 0x8013FB18, r.nop());
  BLOCK(0x8013FAF4, 9)                                // hurt
    r.li(v0, hurt_mark);
    r.sb(v0, actor_rec::hit_mark, s1);
    r.li(v0, state_hurt);
    r.lhu(v1, first_of(2), v1);
    r.sb(v0, actor_rec::state, s1);
    r.li(v0, 2);
    r.sb(v0, actor_rec::anim, s1);
    J(0x8013FB28, r.sh(v1, actor_rec::anim_frame, s1));
  BLOCK(0x8013FB18, 2)                                // destroyed
    JAL(shooter_enter_wreck, r.move(a0, s1));
  BLOCK(0x8013FB20, 2)
    JAL(shooter_blast, r.move(a0, s1));
  BLOCK(0x8013FB28, 1)
    r.li(v0, 1);
  BLOCK(0x8013FB2C, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the event check ----

PSX_ROUTINE(8013FB40, 8013FB68)
  BLOCK(0x8013FB40, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    r.move(s0, a0);
    r.lbu(v1, actor_rec::event, a0);
    r.li(v0, 4);
    BNE(v1, v0, 0x8013FB6C, r.nop());
  BLOCK(0x8013FB60, 2)
    JAL(shooter_enter_wreck, r.nop());
  BLOCK(0x8013FB68, 1)
    r.sb(zero, actor_rec::event, s0);
  BLOCK(0x8013FB6C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the update routine ----

PSX_ROUTINE(8013FB7C, 8013FBF0, 8013FC04, 8013FC38, 8013FC40, 8013FC7C, 8013FC84, 8013FC94, 8013FCB4, 8013FCD4,
            8013FCDC, 8013FD18, 8013FD40, 8013FD48, 8013FDB8, 8013FE98, 8013FEE8, 8013FC74, 8013FD10, 8013FDC0,
            8013FCCC, 8013FEA0)
  BLOCK(0x8013FB7C, 9)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.sw(ra, 36, sp);
    r.move(s0, a0);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, 8);
    BNE(v0, zero, 0x8013FC2C, r.nop());
  BLOCK(0x8013FBA0, 20)                               // the one-time set-up
    r.li(v0, turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, height);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, param1);
    r.sb(v0, actor_rec::res_param1, s0);
    r.sh(zero, actor_rec::shadow_size, s0);
    r.li(v0, hit_points);
    r.sb(v0, actor_rec::hit_timer, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, keep_flags);
    r.and_(v0, v0, v1);
    r.ori(v0, v0, 0x2000);
    r.sw(v0, actor_rec::flags, s0);
    r.move(a0, s0);
    r.li(a1, attach_kind);
    JAL(res_attach_actor_object, r.li(a2, attach_id));
  BLOCK(0x8013FBF0, 5)
    r.sw(v0, actor_rec::attach, s0);
    r.li(a0, spawn_kind);
    r.lb(a2, own_index, s0);
    JAL(res_spawn_object, r.move(a1, zero));
  BLOCK(0x8013FC04, 10)
    r.li(v0, state_idle);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.sb(zero, cooldown, s0);
    ANIM0_AND_SET_UP_DONE();
  BLOCK(0x8013FC2C, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x8013FC38, 2)
    JAL(shooter_event_check, r.move(a0, s0));
  STATE_TABLE_DISPATCH(0x8013FC40, 5, area10_shooter_state_table, end,
                       0x8013FC74, 0x8013FD10, 0x8013FDC0, 0x8013FCCC, 0x8013FEA0);
  // ---- state 1: idle ----
  BLOCK(0x8013FC74, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x8013FC7C, 2)
    JAL(shooter_take_hit, r.move(a0, s0));
  BLOCK(0x8013FC84, 2)
    BNE(v0, zero, end, r.move(a0, s0));
  BLOCK(0x8013FC8C, 2)
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013FC94, 2)
    BNE(v0, zero, end, r.li(v0, near_range));          // still counting down
  BLOCK(0x8013FC9C, 6)
    r.sw(v0, 16, sp);
    r.lw(a1, pos_x, s0);
    r.lw(a2, pos_y, s0);
    r.lw(a3, pos_z, s0);
    JAL(res_test_player_near_point, r.move(a0, s0));
  BLOCK(0x8013FCB4, 2)
    BNE(v0, zero, end, r.li(v0, state_armed));
  BLOCK(0x8013FCBC, 4)                                // armed: an old signal is dropped
    r.sb(v0, actor_rec::state, s0);
    r.lui(at, hi(area10_fire_signal));
    J(end, r.sw(zero, lo(area10_fire_signal), at));
  // ---- state 4: armed ----
  BLOCK(0x8013FCCC, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x8013FCD4, 2)
    JAL(shooter_take_hit, r.move(a0, s0));
  BLOCK(0x8013FCDC, 2)
    BNE(v0, zero, end, r.lui(v1, hi(area10_fire_signal)));
  BLOCK(0x8013FCE4, 4)
    r.lw(v0, lo(area10_fire_signal), v1);
    r.lw(v1, actor_rec::anim_table, s0);
    BEQ(v0, zero, end, r.li(v0, state_firing));
  BLOCK(0x8013FCF4, 7)                                // the signal: fire
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(1), v1);
    r.sb(zero, actor_rec::timer, s0);
    J(end, r.sh(v1, actor_rec::anim_frame, s0));
  // ---- state 2: firing ----
  BLOCK(0x8013FD10, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x8013FD18, 10)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a1, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.move(a0, s0);
    r.subu(a1, a1, v0);
    JAL(shooter_fire_cue, r.addiu(a1, a1, -1));
  BLOCK(0x8013FD40, 2)
    JAL(shooter_take_hit, r.move(a0, s0));
  BLOCK(0x8013FD48, 2)
    BNE(v0, zero, end, r.nop());
  BLOCK(0x8013FD50, 10)
    ANIM_BELOW_LAST(end, r.nop());
  BLOCK(0x8013FD78, 8)                                // the end of a loop
    r.lbu(v0, actor_rec::timer, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.addiu(v0, v0, 1);
    r.sb(v0, actor_rec::timer, s0);
    r.andi(v0, v0, 0xFF);
    r.sltiu(v0, v0, loops);
    BNE(v0, zero, end, r.li(v0, state_idle));
  BLOCK(0x8013FD98, 8)                                // the third: back to idle for a while
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v1, first_of(0), v1);
    r.move(a0, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
    r.li(a1, rest_frames);
    JAL(res_run_actor_timer, r.nop());
  BLOCK(0x8013FDB8, 2)
    J(end, r.nop());
  // ---- state 3: the wreck smokes ----
  BLOCK(0x8013FDC0, 10)
    r.li(v0, 1);
    r.sh(v0, actor_rec::aux_count, s0);
    r.lui(v0, hi(frame_count));
    r.lw(v0, lo(frame_count), v0);
    r.li(v1, smoke_period);
    r.divu(v0, v1);
    r.mfhi(v0);
    r.sltiu(v0, v0, smoke_frames);
    BEQ(v0, zero, end, r.lui(a1, hi(gv_rand_seed2)));
  BLOCK(0x8013FDE8, 44)
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed2), a1, r.nop());
    r.andi(a0, v0, 0xFFFF);
    r.srl(a0, a0, 8);                                 // r1
    SEED_STEP(v0, v1, lo(gv_rand_seed2), a1);
    r.andi(a2, v0, 0xFFFF);
    r.srl(a2, a2, 8);                                 // r2
    SEED_STEP(v0, v1, lo(gv_rand_seed2), a1);
    r.andi(a3, v0, 0xFFFF);
    r.srl(a3, a3, 8);                                 // r3
    r.lhu(v0, pos_x, s0);
    r.addiu(a0, a0, -128);
    r.sll(a0, a0, 1);
    r.addu(v0, v0, a0);
    r.sh(v0, 24, sp);
    r.lhu(v0, pos_y, s0);
    r.nop();
    r.addiu(v0, v0, -smoke_rise);
    r.subu(v0, v0, a2);
    r.sh(v0, 26, sp);
    r.lhu(v0, pos_z, s0);
    r.addiu(a3, a3, -128);
    r.sll(a3, a3, 1);
    r.addu(v0, v0, a3);
    r.sh(v0, 28, sp);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.li(a0, smoke_effect);
    JAL(res_spawn_effect, r.addiu(a1, sp, 24));
  BLOCK(0x8013FE98, 2)
    J(end, r.nop());
  // ---- state 5: hurt ----
  BLOCK(0x8013FEA0, 10)
    ANIM_BELOW_LAST(end, r.nop());
  BLOCK(0x8013FEC8, 6)
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, state_idle);
    r.sb(v0, actor_rec::state, s0);
    r.lhu(v1, first_of(0), v1);
    r.sb(zero, actor_rec::anim, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
  // ---- every state: the sphere step ----
  BLOCK(0x8013FEE0, 2)
    JAL(shooter_sphere_step, r.move(a0, s0));
  BLOCK(0x8013FEE8, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
