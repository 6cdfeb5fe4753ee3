// area04's dropping bouncer: an actor kind that drops from 3000 to 4020 units above its
// landing level, bounces three times with a third of its landing speed (truncated), rests at
// the fourth landing and from then on moves under the resident motion routines with a
// looping sound (0x707C) and a contact sphere of radius 400 resting on its position. A touch of
// that sphere, or a link of kind 11 or 1, bursts it: the count of live actors drops by one, an
// effect at its position (definition 0x80142A64), the looping sound stops and sound 77 plays;
// 240 frames later it is placed above its landing level again and drops anew.
//
//   root     0x80140624 (a0 = actor_rec): the one-time set-up while flags bit 3 is clear
//            (turn rate 91, shadow 400, radius 280, height 700, class words 1 / 0x8103,
//            res_param2 10, velocity and heading 0, flag_8e 0, flags bits 12 and 6 cleared
//            and bit 18 set, the re-drop, animation 0 and its first frame), then
//            res_actor_begin_frame and the state byte by a compare chain: 1 falling, 2 moving,
//            3 burst, 4 waiting; any other value does nothing more. Frame 32: s0 (the actor)
//            +16, s1 (2, the moving state) +20, ra +24.
//   contact  0x8014045C: state 3 (res_enter_actor_state) on a link of kind 11 or 1, else on
//            res_actor_sphere_contact(actor, 0) = 6; then in every case a new sphere (radius
//            400 at pos x, pos y - 400, pos z, class words 0xA01 / 0x200) kept in
//            actor_rec.sphere. Frame 40: stack arguments at sp+16..24, s0 +32, ra +36.
//   burst    0x801404FC: an 8-byte point (the low halves of pos x, y, z and 0, cleared by
//            res_memset first) copied to sp+16 and handed to res_emit_effect_at with the
//            burst's definition; res_stop_loop_sound(actor_rec.sound, sign-extended; the
//            handle is kept); sound 77. Frame 40: the copy at sp+16, the point at sp+24,
//            s0 +32, ra +36.
//   re-drop  0x80140590: state 1, velocity 0, res_actor_init_linked(actor, 0), the landing
//            level home y := the low half of pos y, then pos y less 3000 and 4 times bits
//            8-15 of the advanced gv_rand_seed, landing count 0, flag_8e 1, flags bit 6
//            cleared. Frame 32: s0 +16, s1 (1) +20, ra +24.
#include "psx_routine.h"
#include "guest/area04/bouncer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/actor_mends.h"
#include "shared/anim_entry.h"
#include "shared/seed_advance.h"

using namespace psx;
using namespace area04;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t vel_x = actor_rec::vel, vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t home_y = actor_rec::home + 2;
constexpr int16_t falling = 1, moving = 2, bursting = 3, waiting = 4;
constexpr int16_t link_hit = 11, link_touch = 1;     // link kinds that burst the actor
constexpr int16_t contact_hit = 6;
constexpr int16_t sphere_radius = 400, sphere_rise = 400, sphere_class_a = 0xA01, sphere_class_b = 0x200;
constexpr int16_t landing_sound = 77;
constexpr int16_t loop_sound = 0x707C, loop_volume = 0x1000;
constexpr int16_t gravity = 14, rest_landing = 4;
constexpr int16_t drop_height = 3000;
constexpr int16_t wait_frames = 240;
constexpr int16_t move_speed = 40;
constexpr int16_t live_param = 10;                   // res_param2 while the actor is in play
constexpr int16_t turn_rate = 91, shadow = 400, radius = 280, height = 700;
constexpr int16_t class_a = 1;
constexpr uint16_t class_b = 0x8103;
constexpr uint32_t setup_done = 8;
}  // namespace

// ---- the contact routine ----

PSX_ROUTINE(8014045C, 80140494, 801404B0, 801404E8)
  BLOCK(0x8014045C, 9)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    r.lw(v0, actor_rec::link, s0);
    r.li(v1, link_hit);
    r.srl(v0, v0, 28);                                 // the link kind
    BEQ(v0, v1, 0x801404A0, r.li(v1, link_touch));
  BLOCK(0x80140480, 2)
    BEQ(v0, v1, 0x801404A0, r.nop());
  BLOCK(0x80140488, 3)
    r.move(a0, s0);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x80140494, 3)
    r.li(v1, contact_hit);
    BNE(v0, v1, 0x801404B0, r.nop());                  // untouched: the sphere alone
  BLOCK(0x801404A0, 4)                                 // burst next frame
    r.li(v0, bursting);
    r.sb(v0, actor_rec::state, s0);
    JAL(res_enter_actor_state, r.move(a0, s0));
  BLOCK(0x801404B0, 14)                                // a new sphere resting on the actor
    r.lh(a2, pos_x, s0);
    r.lw(v0, pos_y, s0);
    r.lh(v1, pos_z, s0);
    r.addiu(v0, v0, -sphere_rise);
    r.sll(a3, v0, 16);
    r.sra(a3, a3, 16);
    r.sw(v1, 16, sp);
    r.li(v0, sphere_class_a);
    r.sw(v0, 20, sp);
    r.li(v0, sphere_class_b);
    r.sw(v0, 24, sp);
    r.move(a0, s0);
    JAL(res_actor_add_sphere, r.li(a1, sphere_radius));
  BLOCK(0x801404E8, 5)
    r.sw(v0, actor_rec::sphere, s0);
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- the burst ----

PSX_ROUTINE(801404FC, 8014051C, 80140568, 80140574, 80140580)
  BLOCK(0x801404FC, 8)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    r.addiu(a0, sp, 24);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x8014051C, 19)
    r.lhu(v0, pos_x, s0);
    r.lhu(v1, pos_y, s0);
    r.lhu(a0, pos_z, s0);
    r.sh(v0, 24, sp);
    r.sh(v1, 26, sp);
    r.sh(a0, 28, sp);
    r.lwl(v0, 27, sp);                                 // the point again at sp+16
    r.lwr(v0, 24, sp);
    r.lwl(v1, 31, sp);
    r.lwr(v1, 28, sp);
    r.swl(v0, 19, sp);
    r.swr(v0, 16, sp);
    r.swl(v1, 23, sp);
    r.swr(v1, 20, sp);
    r.addiu(a0, sp, 16);
    r.lui(a1, hi(ov_bouncer_burst_fx));
    r.addiu(a1, a1, lo(ov_bouncer_burst_fx));
    JAL(res_emit_effect_at, r.nop());
  BLOCK(0x80140568, 3)
    r.lb(a0, actor_rec::sound, s0);
    JAL(res_stop_loop_sound, r.nop());
  BLOCK(0x80140574, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, landing_sound));
  BLOCK(0x80140580, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- the re-drop ----

PSX_ROUTINE(80140590, 801405C0)
  BLOCK(0x80140590, 12)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.li(s1, falling);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sb(s1, actor_rec::state, s0);
    r.sh(zero, vel_z, s0);
    r.sh(zero, vel_y, s0);
    r.sh(zero, vel_x, s0);
    JAL(res_actor_init_linked, r.move(a1, zero));
  BLOCK(0x801405C0, 25)
    r.lw(v0, pos_y, s0);
    r.lui(a1, hi(gv_rand_seed));
    r.sh(v0, home_y, s0);                              // the landing level
    r.lhu(v0, lo(gv_rand_seed), a1);
    r.lw(a0, pos_y, s0);
    SEED_STEP_SWAPPED(v0, v1, lo(gv_rand_seed), a1);   // seed 5 + 1
    r.srl(v0, v0, 6);
    r.andi(v0, v0, 0x3FC);                             // 4 times bits 8-15: 0..1020
    r.subu(a0, a0, v0);
    r.addiu(a0, a0, -drop_height);
    r.sw(a0, pos_y, s0);
    r.sb(zero, actor_rec::timer, s0);                  // no landing yet
    r.sb(s1, actor_rec::flag_8e, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, -65);
    r.and_(v0, v0, v1);                                // bit 6 cleared
    r.sw(v0, actor_rec::flags, s0);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the update routine ----

PSX_ROUTINE(80140624, 801406C0, 801406E8, 80140790, 801407B8, 801407FC, 80140804, 8014080C, 80140830,
            80140844, 8014084C, 80140864, 80140874, 80140884)
  BLOCK(0x80140624, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, setup_done);
    BNE(v0, zero, 0x801406DC, r.li(v0, turn_rate));
  BLOCK(0x8014064C, 29)                                // the one-time set-up
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, shadow);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, height);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, class_a);
    r.sh(v0, actor_rec::hit_class, s0);
    r.li(v0, class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, live_param);
    r.sb(v0, actor_rec::res_param2, s0);
    r.sh(zero, vel_z, s0);
    r.sh(zero, vel_y, s0);
    r.sh(zero, vel_x, s0);
    r.sh(zero, actor_rec::heading, s0);
    r.sb(zero, actor_rec::flag_8e, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, -4097);
    r.and_(v0, v0, v1);                                // bit 12 cleared
    r.sw(v0, actor_rec::flags, s0);
    r.li(v1, -65);
    r.and_(v0, v0, v1);                                // bit 6 cleared, bit 18 set
    r.lui(v1, 4);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    JAL(bouncer_redrop, r.move(a0, s0));
  BLOCK(0x801406C0, 7)
    r.lw(v1, actor_rec::anim_table, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lhu(v1, anim_entry::first, v1);                  // animation 0's first frame
    r.sb(zero, actor_rec::anim, s0);
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x801406DC, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x801406E8, 4)                                 // the state: 2, below 3, 1, 3, 4
    r.lbu(v1, actor_rec::state, s0);
    r.li(s1, moving);
    BEQ(v1, s1, 0x801407E8, r.slti(v0, v1, 3));
  BLOCK(0x801406F8, 2)
    BEQ(v0, zero, 0x80140710, r.li(v0, falling));
  BLOCK(0x80140700, 2)
    BEQ(v1, v0, 0x8014072C, r.nop());
  BLOCK(0x80140708, 2)
    J(0x80140884, r.nop());
  BLOCK(0x80140710, 3)
    r.li(v0, bursting);
    BEQ(v1, v0, 0x80140814, r.li(v0, waiting));
  BLOCK(0x8014071C, 2)
    BEQ(v1, v0, 0x80140854, r.li(v0, 1));
  BLOCK(0x80140724, 2)
    J(0x80140884, r.nop());
  BLOCK(0x8014072C, 18)                                // 1 falling
    r.lhu(v0, vel_y, s0);
    r.lw(v1, pos_y, s0);
    r.addiu(v0, v0, gravity);
    r.sh(v0, vel_y, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.addu(v1, v1, v0);
    r.sw(v1, pos_y, s0);
    ANIM_ENTRY(v0, a0, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.lh(a0, home_y, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.slt(v0, a0, v1);
    BEQ(v0, zero, 0x80140884, r.nop());                // still above the landing level
  BLOCK(0x80140774, 7)                                 // a landing
    r.lbu(v0, actor_rec::timer, s0);
    r.sw(a0, pos_y, s0);
    r.addiu(v0, v0, 1);
    r.sb(v0, actor_rec::timer, s0);
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, landing_sound));
  BLOCK(0x80140790, 5)
    r.lbu(v0, actor_rec::timer, s0);
    r.nop();
    r.sltiu(v0, v0, rest_landing);
    BNE(v0, zero, 0x801407C0, r.nop());
  BLOCK(0x801407A4, 5)                                 // the fourth: at rest, the loop sound on
    r.sb(s1, actor_rec::state, s0);
    r.li(a0, loop_sound);
    r.li(a1, loop_volume);
    JAL(res_start_loop_sound, r.addiu(a2, s0, actor_rec::pos));
  BLOCK(0x801407B8, 2)
    J(0x80140884, r.sb(v0, actor_rec::sound, s0));
  BLOCK(0x801407C0, 10)                                // a bounce: vel y := -(vel y / 3)
    r.lh(v0, vel_y, s0);
    r.lui(v1, 0x5555);
    r.ori(v1, v1, 0x5556);
    r.mult(v0, v1);
    r.sra(v0, v0, 31);
    r.mfhi(v1);
    r.subu(v1, v1, v0);
    r.negu(v1, v1);
    J(0x80140884, r.sh(v1, vel_y, s0));
  BLOCK(0x801407E8, 5)                                 // 2 moving
    r.move(a0, s0);
    r.li(a1, move_speed);
    r.li(a2, 1);
    JAL(res_actor_prepare_move, r.li(a3, 1));
  BLOCK(0x801407FC, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x80140804, 2)
    JAL(bouncer_contact, r.move(a0, s0));
  BLOCK(0x8014080C, 2)
    J(0x80140884, r.nop());
  BLOCK(0x80140814, 7)                                 // 3 burst
    r.lui(v1, hi(gv_spawn_count));
    r.lbu(v0, lo(gv_spawn_count), v1);
    r.nop();
    r.addiu(v0, v0, -1);
    shared::keep_spawn_count_at_zero(r);
    r.sb(v0, lo(gv_spawn_count), v1);
    JAL(bouncer_burst, r.move(a0, s0));
  BLOCK(0x80140830, 5)
    r.li(v0, waiting);
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, wait_frames));
  BLOCK(0x80140844, 2)
    JAL(res_enter_actor_state, r.move(a0, s0));
  BLOCK(0x8014084C, 2)
    J(0x80140884, r.sb(zero, actor_rec::res_param2, s0));
  BLOCK(0x80140854, 4)                                 // 4 waiting (v0 = 1)
    r.sh(v0, actor_rec::aux_count, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x80140864, 2)
    BNE(v0, zero, 0x80140884, r.nop());
  BLOCK(0x8014086C, 2)
    JAL(res_apply_actor_param, r.move(a0, s0));
  BLOCK(0x80140874, 4)
    r.li(v0, live_param);
    r.sb(v0, actor_rec::res_param2, s0);
    JAL(bouncer_redrop, r.move(a0, s0));
  BLOCK(0x80140884, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
