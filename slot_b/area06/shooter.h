// area06's shooter, an actor kind that wanders under the resident motion routines (shadow 0)
// until its countdown runs out, then stops, faces the player at once and grows its shadow; it
// watches for the player, passes to its alert and shooting handlers (one shot from the shared
// pool each time the running animation passes its first frame + 20, while the player stands in
// front of it at middle distance), and withdraws (state 6, animation 0: the shadow shrinks, the
// countdown is re-armed with 45 frames and the wander starts again as state 1, animation 1)
// when the player comes too close or leaves its view, or when it is hit. Which handler serves
// which state is the word state - 1 of the kind's state table, read at run time.
//
// The shots live in eight 20-byte records that every shooter shares: the kind's set-up empties
// them all and places the one model record they are drawn through; each shooter's frame steps,
// draws and collides only the shots that carry its own owner tag (its s8 at +0xCB). A shot flies
// with gravity 4 until it falls below the floor, more than 0x600 below its owner or the owner's
// sphere reports contact code 6; it leaves a trail effect where it was every frame and an end
// effect and sound where it ends.
//
// area08 carries the same routines 0x1374 bytes higher, area10 and area18 the floor test; one
// source, instantiated per carrier with a layout of its addresses. Every other code address
// keeps its distance from its routine's start.
//
// Layout A (guest addresses):
//   A::shot_setup, A::launcher, A::floor_test, A::shot_frame, A::launch, A::setup, A::update
//                             this kind's routines (a partial carrier names those it carries)
//   A::model_setup, A::find_free, A::trail_fx, A::end_fx, A::model_draw
//                             area02's model slot set-up, free-record search, trail and end
//                             effects and area04's scaled model draw, which the shots call
//   A::effect, A::flinch, A::wake
//                             area04's effect 0x106, contact reaction and turn to the player
//   A::state_table            the eight handler pcs
//   A::shots, A::shot_model   the eight shot records and the model record they are drawn by
#pragma once

#include <cstdint>

#include "psx_routine.h"
#include "shared/anim_entry.h"
#include "shared/state_dispatch.h"
#include "slot_b/area02/shot_library.h"
#include "slot_b/area04/lobber.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/set_up_mark.h"

namespace area06 {
using namespace psx;

namespace shooter {
// the shot records, laid out as area02's
using area02::shots::pos_y;
using area02::shots::age;
using area02::shots::owner;
using area02::shots::stride;
constexpr int16_t last = 7;                       // slots 7 down to 0
constexpr int16_t vel_y = area02::shots::vel_y;
constexpr int16_t gravity = 4;
constexpr int16_t launch_sound = 0x77, end_sound = 0x4D;
constexpr int16_t owner_drop = 0x600;             // a shot this far below its owner ends
constexpr int16_t ending_contact = 6;
constexpr int16_t draw_scale = 3;                 // x 256: 0.1875 in 4.12
constexpr int16_t shot_radius = 30, shot_class_a = 1, shot_class_b = 0x203;
constexpr int16_t launch_height = 70, launch_ahead = 160;
constexpr int16_t apos_y = actor_rec::pos + 4;
// the kind's set-up
constexpr int16_t radius = 200;
constexpr int16_t turn_rate = 91;
constexpr uint16_t hit_class_b = 0x8103;
constexpr int16_t param1 = 8, param2 = 14;
constexpr int16_t reaction_anim = 5;              // anim2 (the contact reaction's animation) and res_param3
constexpr uint16_t setup_done = 8;                // flags bit 3
constexpr uint16_t hit_bit_hi = 0x0010;           // flags bit 20
constexpr uint16_t keep_hit_hi = 0xFFEF, keep_hit_lo = 0xFFFF;
// states and animations
constexpr int16_t state_wander = 1, state_watch = 2, state_shoot = 4, state_withdraw = 6;
constexpr int16_t state_alert = 7, state_close = 8;
constexpr int16_t anim_wander = 1, anim_watch = 2, anim_shoot = 3, anim_alert = 4;
constexpr int16_t wander_motion = 60;
constexpr int16_t step_timer = -1;
constexpr int16_t shadow_step = 5;
constexpr int16_t view_all = 360, view_all_cos = -4096;   // every direction
constexpr int16_t view_front = 180;                       // the front half (cos 0)
constexpr int16_t far_range = 0x800, near_range = 0x300, hold_range = 0x600;
constexpr int16_t alert_cry = 97;
constexpr int16_t shot_frame_offset = 20;         // a shot when the frame is first + 20
constexpr uint32_t withdraw_link = 6;             // actor_rec.link bits 28-31
constexpr int16_t rewait = 45;
constexpr int16_t motion_a = 60;
}  // namespace shooter

// ---- the shots ----

// The shot set-up (a0 = the shooter): the shot model from the actor (model 131), then the ages
// of slots 7..0 cleared, as area04's lobbed shot pool does it (slot_b/area04/lobber.h). Frame 24,
// ra at sp+16.
PSX_CODE(shooting_shot_setup)
  using namespace shooter;
  LOBBER_POOL_EMPTY(A::shot_setup, A::model_setup, A::shot_model, A::shots);
  BLOCK(A::shot_setup + 0x38, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The launcher (a0 = actor, a1 = height above it, a2 = distance ahead): area04's lobbed shot
// start (slot_b/area04/lobber.h), then the launch sound 0x77 at the actor. No free slot: v0 =
// -1 and no sound. Frame 40: s0 the slot, s1 the cosine, s2 the actor, s3 the distance, s4 the
// height.
PSX_CODE(shooting_launcher)
  using namespace shooter;
  LOBBER_LAUNCH_TO_OWNER(A::launcher, A::launcher + 0x120, 47, A::find_free, A::shots)
    r.move(a0, s2);
    r.sh(v0, owner, s0);
    JAL(res_play_actor_sound, r.li(a1, launch_sound));
  BLOCK(A::launcher + 0x120, 8)
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// The floor test (a0 = shot): v0 = 1 when the floor height under the shot's point (the whole
// word, signed) is less than its y (the shot is below the floor; y grows downward), else 0.
// Frame 24, s0 (the shot) at sp+16, ra at sp+20.
PSX_CODE(shooting_floor_test)
  BLOCK(A::floor_test, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(a0, area02::shots::pos_x, s0);
    r.lh(a1, area02::shots::pos_y, s0);
    r.lh(a2, area02::shots::pos_z, s0);
    JAL(res_get_floor_height, r.nop());
  BLOCK(A::floor_test + 0x24, 6)
    r.lh(v1, area02::shots::pos_y, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.slt(v0, v0, v1);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The per-frame shot routine (a0 = the shooter): every live slot from 7 down to 0 that carries
// the actor's owner tag ages by 1, gains gravity 4, leaves its trail effect where it was, moves,
// and asks res_actor_sphere_contact (actor, 0) before its own sphere exists; it ends (age 0,
// the end effect, sound 0x4D) below the floor, more than 0x600 below the actor or on contact
// code 6; else the shot model takes its position and normalised velocity, is drawn (entry 0,
// scale 3) and the actor's sphere becomes a res_actor_add_sphere_alt sphere of radius 30 there
// (class words 1, 0x203). Frame 64: s0 the slot, s1 the contact code, s2 the shot model, s3 the
// actor, s4 the slot counter, s5 the model's direction vector.
PSX_CODE(shooting_shots)
  using namespace shooter;
  BLOCK(A::shot_frame, 16)
    r.addiu(sp, sp, -64);
    r.sw(s3, 44, sp);
    r.move(s3, a0);
    r.sw(s4, 48, sp);
    r.li(s4, last);
    r.sw(s2, 40, sp);
    r.lui(s2, hi(A::shot_model));
    r.addiu(s2, s2, lo(A::shot_model));
    r.sw(s5, 52, sp);
    r.addiu(s5, s2, model_rec::dir);
    r.sw(s0, 32, sp);
    r.lui(s0, hi(A::shots));
    r.addiu(s0, s0, lo(A::shots));
    r.addiu(s0, s0, last * stride);                    // slot 7 first
    r.sw(ra, 56, sp);
    r.sw(s1, 36, sp);
  BLOCK(A::shot_frame + 0x40, 4)                       // each slot
    r.lh(v0, age, s0);
    r.nop();
    BEQ(v0, zero, A::shot_frame + 0x194, r.addiu(v0, v0, 1));   // free
  BLOCK(A::shot_frame + 0x50, 5)
    r.lh(v1, owner, s0);
    r.lb(a1, actor_rec::index, s3);
    r.nop();
    BNE(a1, v1, A::shot_frame + 0x194, r.move(a0, s0));   // another actor's shot
  BLOCK(A::shot_frame + 0x64, 6)
    r.sh(v0, age, s0);                                 // age + 1, gravity
    r.lhu(v1, vel_y, s0);
    r.nop();
    r.addiu(v1, v1, gravity);
    JAL(A::trail_fx, r.sh(v1, vel_y, s0));             // where the shot was
  BLOCK(A::shot_frame + 0x7C, 15)
    SHOT_ADVANCE();
    r.move(a0, s3);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(A::shot_frame + 0xB8, 3)
    r.move(s1, v0);
    JAL(A::floor_test, r.move(a0, s0));
  BLOCK(A::shot_frame + 0xC4, 2)
    BNE(v0, zero, A::shot_frame + 0xEC, r.nop());      // below the floor
  BLOCK(A::shot_frame + 0xCC, 6)
    r.lw(v0, apos_y, s3);
    r.lh(v1, pos_y, s0);
    r.addiu(v0, v0, owner_drop);
    r.slt(v0, v0, v1);
    BNE(v0, zero, A::shot_frame + 0xEC, r.li(v0, ending_contact));   // far below the actor
  BLOCK(A::shot_frame + 0xE4, 2)
    BNE(s1, v0, A::shot_frame + 0x10C, r.nop());       // no contact: it flies on
  BLOCK(A::shot_frame + 0xEC, 3)                       // the shot ends: the slot is free again
    r.move(a0, s0);
    JAL(A::end_fx, r.sh(zero, age, s0));
  BLOCK(A::shot_frame + 0xF8, 3)
    r.move(a0, s3);
    JAL(res_play_actor_sound, r.li(a1, end_sound));
  BLOCK(A::shot_frame + 0x104, 2)
    J(A::shot_frame + 0x198, r.addiu(s4, s4, -1));
  BLOCK(A::shot_frame + 0x10C, 19)                     // flight goes on: the shot model there
    SHOT_MODEL_AT(s2);
  BLOCK(A::shot_frame + 0x158, 3)
    r.move(a0, zero);
    JAL(A::model_draw, r.li(a1, draw_scale));
  BLOCK(A::shot_frame + 0x164, 11)
    SHOT_SPHERE_AT(s3, shot_radius, shot_class_a, shot_class_b);
  BLOCK(A::shot_frame + 0x190, 1)
    r.sw(v0, actor_rec::sphere, s3);
  BLOCK(A::shot_frame + 0x194, 1)
    r.addiu(s4, s4, -1);
  BLOCK(A::shot_frame + 0x198, 3)
    r.addiu(s0, s0, -stride);
    BGEZ(s4, A::shot_frame + 0x40, r.nop());
  BLOCK(A::shot_frame + 0x1A4, 9)
    r.lw(ra, 56, sp);
    r.lw(s5, 52, sp);
    r.lw(s4, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END

// The launch (a0 = the shooter): the launcher with height 70 and distance 160. Frame 24, ra at
// sp+16.
PSX_CODE(shooting_launch)
  using namespace shooter;
  BLOCK(A::launch, 5)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.li(a1, launch_height);
    JAL(A::launcher, r.li(a2, launch_ahead));
  BLOCK(A::launch + 0x14, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the shooter ----

// The kind's set-up (a0 = actor), storing in this order: radius 200, turn rate 91, the second
// class word 0x8103, the parameters 8 and 14, animation 1, anim2 5, the third parameter 5,
// shadow size 0, the first class word 0, flags bit 12 cleared, animation 1's first frame; then
// the countdown armed with 60 + (home x remainder 60, with the sign of home x) as area04's
// lobbing actor arms it (slot_b/area04/lobber.h), the shot set-up and res_enter_actor_state. The
// state byte is left as placed. Frame 24, s0 (the actor) at sp+16, ra at sp+20.
PSX_CODE(shooting_setup)
  using namespace shooter;
  BLOCK(A::setup, 48)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(v0, radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, hit_class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, param1);
    r.sb(v0, actor_rec::res_param1, s0);
    r.li(v0, param2);
    r.sb(v0, actor_rec::res_param2, s0);
    r.li(v0, anim_wander);
    r.sb(v0, actor_rec::anim, s0);
    r.li(v0, reaction_anim);
    r.sb(v0, actor_rec::anim2, s0);
    r.sb(v0, actor_rec::res_param3, s0);
    LOBBER_SETUP_COUNTDOWN();
  BLOCK(A::setup + 0xC0, 2)
    JAL(A::shot_setup, r.move(a0, s0));
  BLOCK(A::setup + 0xC8, 2)
    JAL(res_enter_actor_state, r.move(a0, s0));
  BLOCK(A::setup + 0xD0, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The withdrawal with its effect: state 6 (in v0), animation 0 from its first frame, then on
// to the effect tail at TAIL with the actor in a0. 7 instructions.
#define SHOOTER_WITHDRAW_TO_EFFECT(TAIL)                   \
    r.sb(v0, actor_rec::state, s0);                        \
    r.lw(v1, actor_rec::anim_table, s0);                   \
    r.sb(zero, actor_rec::anim, s0);                       \
    r.lhu(v0, anim_entry::first, v1);                      \
    r.move(a0, s0);                                        \
    J(TAIL, r.sh(v0, actor_rec::anim_frame, s0))

// The update routine (a0 = actor), once per frame from the resident actor loop: the kind's
// set-up while flags bit 3 is clear (then bit 3 set); res_actor_begin_frame (actor, radius);
// a hit (flags bit 20, cleared) enters state 6 with animation 0 and the effect; the state's
// handler (state - 1 below 8: the word of the state table; else none); then the contact
// reaction and the actor's shots. Frame 24, s0 (the actor) at sp+16, ra at sp+20.
PSX_CODE(shooting_update)
  using namespace shooter;
  BLOCK(A::update, 10)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, setup_done);
    r.nop();
    BNE(v0, zero, A::update + 0x40, r.nop());
  BLOCK(A::update + 0x28, 2)                                   // one-time set-up
    JAL(A::setup, r.move(a0, s0));
  BLOCK(A::update + 0x30, 4)
    ACTOR_SET_UP_DONE();
  BLOCK(A::update + 0x40, 3)                                   // every frame
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(A::update + 0x4C, 6)                                   // the hit test
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.lui(v1, hit_bit_hi);
    r.and_(v1, v0, v1);
    BEQ(v1, zero, A::update + 0x90, r.lui(v1, keep_hit_hi));
  BLOCK(A::update + 0x64, 11)                                  // hit: withdraw at once
    r.ori(v1, v1, keep_hit_lo);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.li(v0, state_withdraw);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.move(a0, s0);
    JAL(A::effect, r.sh(v0, actor_rec::anim_frame, s0));
  STATE_TABLE_DISPATCH(A::update + 0x90, 8, A::state_table, A::update + 0x4C8, A::update + 0xC4, A::update + 0x11C, A::update + 0x168, A::update + 0x224, A::update + 0x270,
                       A::update + 0x2BC, A::update + 0x35C, A::update + 0x444);
  // ---- wander ----
  BLOCK(A::update + 0xC4, 9)
    r.lbu(v1, actor_rec::anim, s0);                    // the animation held at its first frame
    r.lw(v0, actor_rec::anim_table, s0);
    r.sll(v1, v1, 2);
    r.addu(v0, v0, v1);
    r.lhu(v0, anim_entry::first, v0);
    r.move(a0, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
    JAL(res_prime_actor_motion, r.li(a1, wander_motion));
  BLOCK(A::update + 0xE8, 2)
    JAL(res_apply_actor_velocity, r.move(a0, s0));
  BLOCK(A::update + 0xF0, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, step_timer));
  BLOCK(A::update + 0xFC, 2)
    BNE(v0, zero, A::update + 0x4C8, r.nop());                      // still waiting
  BLOCK(A::update + 0x104, 2)                                  // stop and face the player
    JAL(A::wake, r.move(a0, s0));
  BLOCK(A::update + 0x10C, 2)
    JAL(res_apply_actor_param, r.move(a0, s0));
  BLOCK(A::update + 0x114, 2)
    J(A::update + 0x4C8, r.nop());
  // ---- shadow growth ----
  BLOCK(A::update + 0x11C, 13)
    r.lhu(v0, actor_rec::shadow_size, s0);
    r.lbu(v1, actor_rec::anim, s0);
    r.lw(a0, actor_rec::anim_table, s0);
    r.addiu(v0, v0, shadow_step);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.sll(v1, v1, 2);
    r.addu(v1, v1, a0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.lhu(v1, anim_entry::last, v1);
    r.nop();
    r.sltu(v0, v0, v1);
    BNE(v0, zero, A::update + 0x4C8, r.li(v0, state_watch));
  BLOCK(A::update + 0x150, 6)                                  // grown: watch
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.sb(v0, actor_rec::anim, s0);                     // animation 2
    r.lhu(v0, anim_watch * anim_entry::size + anim_entry::first, v1);
    J(A::update + 0x4C8, r.sh(v0, actor_rec::anim_frame, s0));
  // ---- watch ----
  BLOCK(A::update + 0x168, 5)
    r.move(a0, s0);
    r.li(a1, view_all);
    r.li(a2, view_all_cos);
    JAL(res_test_player_in_view, r.li(a3, far_range));
  BLOCK(A::update + 0x17C, 2)
    BEQ(v0, zero, A::update + 0x1B0, r.move(a0, s0));
  BLOCK(A::update + 0x184, 9)                                  // near in any direction: alert
    r.li(v0, state_alert);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, anim_alert);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, anim_alert * anim_entry::size + anim_entry::first, v1);
    r.li(a1, alert_cry);
    JAL(res_play_actor_sound, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(A::update + 0x1A8, 2)
    J(A::update + 0x4C8, r.nop());
  BLOCK(A::update + 0x1B0, 4)                                  // else close in front
    r.li(a1, view_front);
    r.move(a2, zero);
    JAL(res_test_player_in_view, r.li(a3, near_range));
  BLOCK(A::update + 0x1C0, 2)
    BEQ(v0, zero, A::update + 0x1E4, r.nop());
  BLOCK(A::update + 0x1C8, 7)
    r.li(v0, state_close);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, anim_alert);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, anim_alert * anim_entry::size + anim_entry::first, v1);
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(A::update + 0x1E4, 10)                                 // the animation current now ended: withdraw
    ANIM_BELOW_LAST(A::update + 0x4C8, r.li(v0, state_withdraw));
  BLOCK(A::update + 0x20C, 6)
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, v1);
    J(A::update + 0x4C8, r.sh(v0, actor_rec::anim_frame, s0));
  // ---- play out, then withdraw ----
  BLOCK(A::update + 0x224, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(A::update + 0x22C, 10)
    ANIM_BELOW_LAST(A::update + 0x4C8, r.li(v0, state_withdraw));
  BLOCK(A::update + 0x254, 7)
    SHOOTER_WITHDRAW_TO_EFFECT(A::update + 0x4C0);
  // ---- play out, then shoot ----
  BLOCK(A::update + 0x270, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(A::update + 0x278, 10)
    ANIM_BELOW_LAST(A::update + 0x4C8, r.li(v0, state_shoot));
  BLOCK(A::update + 0x2A0, 7)
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, anim_shoot);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, anim_shoot * anim_entry::size + anim_entry::first, v1);
    J(A::update + 0x4C8, r.sh(v0, actor_rec::anim_frame, s0));
  // ---- shoot ----
  BLOCK(A::update + 0x2BC, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(A::update + 0x2C4, 5)
    r.lw(v0, actor_rec::link, s0);
    r.li(v1, withdraw_link);
    r.srl(v0, v0, 28);
    BEQ(v0, v1, A::update + 0x308, r.move(a0, s0));            // link kind 6: withdraw
  BLOCK(A::update + 0x2D8, 4)
    r.li(a1, view_front);
    r.move(a2, zero);
    JAL(res_test_player_in_view, r.li(a3, far_range));
  BLOCK(A::update + 0x2E8, 2)
    BEQ(v0, zero, A::update + 0x308, r.move(a0, s0));          // out of view: withdraw
  BLOCK(A::update + 0x2F0, 4)
    r.li(a1, view_front);
    r.move(a2, zero);
    JAL(res_test_player_in_view, r.li(a3, near_range));
  BLOCK(A::update + 0x300, 2)
    BEQ(v0, zero, A::update + 0x328, r.nop());                 // not too close: the shot frame test
  BLOCK(A::update + 0x308, 8)
    r.li(v0, state_withdraw);
    SHOOTER_WITHDRAW_TO_EFFECT(A::update + 0x4C0);
  BLOCK(A::update + 0x328, 9)                                  // a shot at the animation's first + 20
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.addiu(v0, v0, shot_frame_offset);
    BNE(v1, v0, A::update + 0x354, r.nop());
  BLOCK(A::update + 0x34C, 2)
    JAL(A::launch, r.move(a0, s0));
  BLOCK(A::update + 0x354, 2)
    J(A::update + 0x4C8, r.nop());
  // ---- hold ----
  BLOCK(A::update + 0x35C, 5)
    r.move(a0, s0);
    r.li(a1, view_front);
    r.move(a2, zero);
    JAL(res_test_player_in_view, r.li(a3, near_range));
  BLOCK(A::update + 0x370, 2)
    BNE(v0, zero, A::update + 0x3A0, r.move(a0, s0));          // too close: withdraw
  BLOCK(A::update + 0x378, 4)
    r.li(a1, view_front);
    r.move(a2, zero);
    JAL(res_test_player_in_view, r.li(a3, far_range));
  BLOCK(A::update + 0x388, 2)
    BEQ(v0, zero, A::update + 0x3A0, r.move(a0, s0));          // out of view: withdraw
  BLOCK(A::update + 0x390, 2)
    JAL(res_test_player_in_range, r.li(a1, hold_range));
  BLOCK(A::update + 0x398, 2)
    BNE(v0, zero, A::update + 0x3BC, r.nop());                 // in range: hold
  BLOCK(A::update + 0x3A0, 7)                                  // withdraw without the effect
    r.li(v0, state_withdraw);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, v1);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(A::update + 0x3BC, 10)                                 // the animation current now
    ANIM_BELOW_LAST(A::update + 0x4C8, r.move(a0, s0));
  BLOCK(A::update + 0x3E4, 4)
    r.li(a1, view_front);
    r.move(a2, zero);
    JAL(res_test_player_in_view, r.li(a3, far_range));
  BLOCK(A::update + 0x3F4, 2)
    BEQ(v0, zero, A::update + 0x424, r.li(v0, state_shoot));
  BLOCK(A::update + 0x3FC, 8)                                  // in view: shoot again
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, anim_shoot);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, anim_shoot * anim_entry::size + anim_entry::first, v1);
    r.move(a0, s0);
    JAL(res_step_actor_anim, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(A::update + 0x41C, 2)
    J(A::update + 0x4C8, r.nop());
  BLOCK(A::update + 0x424, 8)
    r.li(v0, state_withdraw);
    SHOOTER_WITHDRAW_TO_EFFECT(A::update + 0x4C0);
  // ---- shadow shrink ----
  BLOCK(A::update + 0x444, 4)
    r.lh(v0, actor_rec::shadow_size, s0);
    r.nop();
    BEQ(v0, zero, A::update + 0x458, r.addiu(v0, v0, -shadow_step));
  BLOCK(A::update + 0x454, 1)
    r.sh(v0, actor_rec::shadow_size, s0);
  BLOCK(A::update + 0x458, 2)
    JAL(res_enter_actor_state, r.move(a0, s0));
  BLOCK(A::update + 0x460, 10)
    ANIM_BELOW_LAST(A::update + 0x4C8, r.move(a0, s0));
  BLOCK(A::update + 0x488, 3)                                  // withdrawn: wait, then wander again
    r.sh(zero, actor_rec::shadow_size, s0);
    JAL(res_run_actor_timer, r.li(a1, rewait));
  BLOCK(A::update + 0x494, 10)
    r.li(v0, state_wander);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.sb(v0, actor_rec::anim, s0);                     // animation 1
    r.lhu(v0, anim_wander * anim_entry::size + anim_entry::first, v1);
    r.move(a0, s0);
    r.li(a1, motion_a);
    r.move(a2, zero);
    JAL(res_start_actor_motion, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(A::update + 0x4BC, 1)
    r.move(a0, s0);
  BLOCK(A::update + 0x4C0, 2)                                  // the effect A::update + 0x4C8
    JAL(A::effect, r.nop());
  BLOCK(A::update + 0x4C8, 2)                                  // the common A::update + 0x4C8
    JAL(A::flinch, r.move(a0, s0));
  BLOCK(A::update + 0x4D0, 2)
    JAL(A::shot_frame, r.move(a0, s0));
  BLOCK(A::update + 0x4D8, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

}  // namespace area06
