// The diving flyer, an actor kind that area03 carries and area07, area11 and area12 carry
// again at their own addresses (with their own two effect definitions); area04, area10 and
// area13 carry its state-4 entry, clearance check, return step and contact check for actor
// routines of their own, and area06, area08 and area15 the state-4 entry alone. One source,
// instantiated per carrier with a layout of its routine addresses and overlay data
// (slot_b/area03/diving_flyer.cpp, slot_b/areaNN/diving_flyer.cpp).
//
// The flyer hovers 200 units above its placement point and watches all round itself (state
// 1: the resident flight updates, the clearance query; once its timer has run out, the
// player within 1024 in any direction starts the wind-up). Winding up (state 2, 10 frames)
// it plays its animation to the last frame, turns to face the player at once and shows the
// marker and the aura with a random cry; then it dives (state 3) at the point 200 units
// above where the player was, with an attack sphere on every moving frame, the dive cry on
// its third frame and the trail on odd frames. Sphere contact (code 6, with its own cry),
// reaching the target or dropping below the floor ends the dive: state 4 turns the heading
// toward home and flies back, at speed 20 and at the actor's own height, to the point of the
// ring of radius actor_rec.range_b around home along that heading; there it watches again
// after 30 frames. Before every state's work the contact check puts the actor back into
// its resting animation while a body of link kind 0xB touches it, and ends the frame.
//
// Each routine is exported by its plain entry and by a wrapper per return point; its body
// runs from the first return point on (the bodies below take no block before it).
//
// Layout A (guest addresses):
//   A::update, A::launch_effect, A::trail, A::aura, A::marker, A::enter_return,
//   A::enter_wind_up, A::clearance, A::return_step, A::dive_step, A::contact
//                      the kind's routines (a partial carrier names only those it carries
//                      and those they call)
//   A::effect_defs     two 84-byte effect definitions: the trail's, then the launch's
#pragma once

#include <cstddef>
#include <cstdint>

#include "psx_routine.h"
#include "shared/anim_entry.h"
#include "shared/set_up_mark.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area03 {
using namespace psx;

namespace flyer {
constexpr uint32_t player = gv_player;                            // its actor_rec.pos: the dive's aim
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr int16_t pos_y = actor_rec::pos + 4;
constexpr int16_t pos_z = actor_rec::pos + 8;
constexpr int16_t home_y = actor_rec::home + 2;
constexpr int16_t home_z = actor_rec::home + 4;
constexpr int16_t target_y = actor_rec::target + 2;
constexpr int16_t target_z = actor_rec::target + 4;
constexpr int16_t flags_hi = actor_rec::flags + 2;                // bit 16 of the flags is its bit 0

// the states (actor_rec.state)
constexpr int16_t state_watch = 1, state_wind_up = 2, state_dive = 3, state_return = 4;
// set-up
constexpr int16_t shadow = 100;                 // actor_rec.shadow_size and actor_rec.height
constexpr int16_t turn_rate = 91;
constexpr int16_t radius = 60;
constexpr uint16_t hit_class_a = 0x0201, hit_class_b = 0x8103;
constexpr int16_t lift = -200;                  // home y and pos y raised by 200 (y grows down)
constexpr uint16_t setup_keep_hi = 0xFCFF, setup_keep_lo = 0xEFFF;   // bits 12, 24, 25 cleared
constexpr uint16_t setup_bit25_hi = 0x0200;
constexpr uint16_t setup_bit13 = 0x2000;
constexpr uint16_t setup_done = 8;              // flags bit 3
constexpr int16_t marker_kind = 10, marker_id = 156;     // attach record 0: read as a point
constexpr int16_t emitter_kind = 6, emitter_id = 112;     // attach record 1: the effects' emitter
constexpr int16_t flight = 8;                   // a1 of the resident flight routines
// watch and wind-up
constexpr int16_t view_angle = 360, view_cos = -4096, view_range = 1024;
constexpr int16_t wind_up_cry = 111;
constexpr int16_t wind_up_frames = 10;
constexpr int16_t turn_at_once = 0x1000;
constexpr int16_t step_timer = -1;
// the dive
constexpr uint16_t dive_bit16_hi = 1;
constexpr int16_t aim_above = -200;
constexpr int16_t dive_cry = 166;
constexpr int16_t cry_frame = 3;
constexpr int16_t contact_code = 6;
constexpr int16_t contact_cry = 95;
constexpr int16_t pick_a = 83, pick_b = 55;
constexpr uint16_t keep_hi = 0xFF3F;            // flags & 0xFF3FFFFF: bits 22 and 23 cleared
constexpr uint16_t bit23_hi = 0x0080;
constexpr int16_t sphere_grow = 50;
constexpr int16_t sphere_lift = -30;
constexpr int16_t sphere_class_a = 0x401, sphere_class_b = 0x103;
// the return
constexpr int16_t turn = 4096;                  // one turn of res_atan2's angles
constexpr int16_t return_speed = 20;
constexpr int16_t watch_again_frames = 30;
constexpr int16_t clearance = 20;
// effects
constexpr int16_t def_size = 84;
constexpr uint16_t aura_skip = 4;               // flags bit 2: no area effect
constexpr int16_t aura_size = 100;
constexpr uint16_t cry_draw_bits = 0x0F00;      // bits 8-11 of the new seed all 0: the cry
constexpr int16_t random_cry = 91;
constexpr int16_t marker_above = 220;
constexpr int16_t marker_shape = 2;
// the contact check
constexpr uint32_t idle_link_kind = 0xB;
}  // namespace flyer

// Steps of the dive that area04's diving flyer (slot_b/area04/diver.h) runs as well, each
// written once here and used in both kinds' routines. They are macros: written out as
// functions, even always inlined ones, they change what the compiler makes of the routines
// around them, and each routine must compile to the same code as before.

// The turn toward the player at once, up to its call: P := &gv_player, a1 and a2 := the low
// halves of player x - x and player z - z (sign-extended), sp+16 := 4096, a0 := the actor
// (s0). 15 instructions; res_turn_actor_toward follows, a3 = 0 in its delay slot.
#define FLYER_FACE_PLAYER_VIA(P)                                              \
    r.lui(P, hi(::area03::flyer::player));                                    \
    r.addiu(P, P, lo(::area03::flyer::player));                               \
    r.lhu(v0, actor_rec::pos, P);                                             \
    r.lhu(v1, actor_rec::pos, s0);                                            \
    r.lhu(a2, ::area03::flyer::pos_z, P);                                     \
    r.lhu(a0, ::area03::flyer::pos_z, s0);                                    \
    r.li(t0, ::area03::flyer::turn_at_once);                                  \
    r.sw(t0, 16, sp);                                                         \
    r.subu(v0, v0, v1);                                                       \
    r.sll(a1, v0, 16);                                                        \
    r.sra(a1, a1, 16);                                                        \
    r.subu(a2, a2, a0);                                                       \
    r.sll(a2, a2, 16);                                                        \
    r.sra(a2, a2, 16);                                                        \
    r.move(a0, s0)
// The same with s1 := &gv_player, as the flyers that keep it for the dive's start write it.
#define FLYER_FACE_PLAYER() FLYER_FACE_PLAYER_VIA(s1)

// The dive's start (v0 = 3, s0 the actor, s1 = &gv_player), up to the store of the aim's y:
// state 3, flags bit 16 set, speed and the dive's frame counter 0, target x and z the
// player's, v0 := player y - 200 (16 bits, sign-extended). 15 instructions; the next stores
// v0 to target y.
#define FLYER_START_DIVE()                                                    \
    r.sb(v0, actor_rec::state, s0);                                           \
    r.lw(v0, actor_rec::flags, s0);                                           \
    r.lui(v1, ::area03::flyer::dive_bit16_hi);                                \
    r.sh(zero, actor_rec::speed, s0);                                         \
    r.or_(v0, v0, v1);                                                        \
    r.sw(v0, actor_rec::flags, s0);                                           \
    r.lhu(v0, actor_rec::pos, s1);                                            \
    r.lhu(v1, ::area03::flyer::pos_z, s1);                                    \
    r.sh(v0, actor_rec::target, s0);                                          \
    r.lhu(v0, ::area03::flyer::pos_y, s1);                                    \
    r.sh(v1, ::area03::flyer::target_z, s0);                                  \
    r.sb(zero, actor_rec::timer, s0);                                         \
    r.addiu(v0, v0, ::area03::flyer::aim_above);                              \
    r.sll(v0, v0, 16);                                                        \
    r.sra(v0, v0, 16)

// The dive step's flight on (s0 the actor): work_vec := vel, flags bits 22-23 := 10. 13
// instructions.
#define FLYER_FLY_ON()                                                        \
    r.lhu(v0, actor_rec::vel, s0);                                            \
    r.lhu(v1, actor_rec::vel + 2, s0);                                        \
    r.lhu(a0, actor_rec::vel + 4, s0);                                        \
    r.sh(v0, actor_rec::work_vec, s0);                                        \
    r.sh(v1, actor_rec::work_vec + 2, s0);                                    \
    r.sh(a0, actor_rec::work_vec + 4, s0);                                    \
    r.lw(v0, actor_rec::flags, s0);                                           \
    r.lui(v1, ::area03::flyer::keep_hi);                                      \
    r.ori(v1, v1, 0xFFFF);                                                    \
    r.and_(v0, v0, v1);                                                       \
    r.lui(v1, ::area03::flyer::bit23_hi);                                     \
    r.or_(v0, v0, v1);                                                        \
    r.sw(v0, actor_rec::flags, s0)

// The attack sphere's arguments, up to its call (s0 the actor): a1 := radius + 50, a2, a3 :=
// pos x, pos y - 30 (16 bits, sign-extended), sp+16 := pos z, sp+20 := CLASS_A, sp+24 :=
// 0x103. 15 instructions; res_actor_add_sphere follows, a0 := the actor in its delay slot.
#define FLYER_ATTACK_SPHERE(CLASS_A)                                          \
    r.lhu(a1, actor_rec::radius, s0);                                         \
    r.lh(a2, actor_rec::pos, s0);                                             \
    r.lhu(a3, ::area03::flyer::pos_y, s0);                                    \
    r.lh(v0, ::area03::flyer::pos_z, s0);                                     \
    r.li(v1, (CLASS_A));                                                      \
    r.sw(v1, 20, sp);                                                         \
    r.li(v1, ::area03::flyer::sphere_class_b);                                \
    r.sw(v1, 24, sp);                                                         \
    r.sw(v0, 16, sp);                                                         \
    r.addiu(a1, a1, ::area03::flyer::sphere_grow);                            \
    r.sll(a1, a1, 16);                                                        \
    r.sra(a1, a1, 16);                                                        \
    r.addiu(a3, a3, ::area03::flyer::sphere_lift);                            \
    r.sll(a3, a3, 16);                                                        \
    r.sra(a3, a3, 16)

// The look-out, blocks from AT to AT + 0x2C (s0 the actor): while res_run_actor_timer
// (actor, -1) runs, or the player is not within 1024 in any direction
// (res_test_player_in_view (actor, 360, -4096, 1024)), on to END; else on to AT + 0x2C.
#define FLYER_LOOK_OUT(AT, END)                                               \
  BLOCK(AT, 3)                                                                \
    r.move(a0, s0);                                                           \
    JAL(res_run_actor_timer, r.li(a1, ::area03::flyer::step_timer));         \
  BLOCK((AT) + 0x0C, 2)                                                       \
    BNE(v0, zero, END, r.move(a0, s0));                                       \
  FLYER_VIEW_TEST((AT) + 0x14)                                                \
  BLOCK((AT) + 0x24, 2)                                                       \
    BEQ(v0, zero, END, r.nop());

// The player test of the look-out, one block at AT (a0 the actor):
// res_test_player_in_view (actor, 360, -4096, 1024).
#define FLYER_VIEW_TEST(AT)                                                   \
  BLOCK(AT, 4)                                                                \
    r.li(a1, ::area03::flyer::view_angle);                                    \
    r.li(a2, ::area03::flyer::view_cos);                                      \
    JAL(res_test_player_in_view, r.li(a3, ::area03::flyer::view_range));

// The watch, blocks from AT to AT + 0x50 (s0 the actor): res_update_actor_flight_b (actor,
// 8) and the clearance check CLEARANCE; while res_run_actor_timer (actor, -1) runs, or the
// player is not within 1024 in any direction (res_test_player_in_view (actor, 360, -4096,
// 1024)), on to END; else WIND_UP (actor) and on to END.
#define FLYER_WATCH(AT, CLEARANCE, WIND_UP, END)                              \
  BLOCK(AT, 3)                                                                \
    r.move(a0, s0);                                                           \
    JAL(res_update_actor_flight_b, r.li(a1, ::area03::flyer::flight));        \
  BLOCK((AT) + 0x0C, 2)                                                       \
    JAL(CLEARANCE, r.move(a0, s0));                                           \
  FLYER_LOOK_OUT((AT) + 0x14, END)                                            \
  BLOCK((AT) + 0x40, 2)                                                       \
    JAL(WIND_UP, r.move(a0, s0));                                             \
  BLOCK((AT) + 0x48, 2)                                                       \
    J(END, r.nop())

// The dive's frame counter, then the dive step, blocks from AT to AT + 0x34 (s0 the actor,
// s1 = 3): the timer byte counts the dive's first three frames, the third cries 166; then
// DIVE_STEP (actor).
#define FLYER_DIVE_COUNT(AT, DIVE_STEP)                                       \
  BLOCK(AT, 5)                                                                \
    r.lbu(v0, actor_rec::timer, s0);                                          \
    r.nop();                                                                  \
    r.sltiu(v1, v0, ::area03::flyer::cry_frame);                              \
    BEQ(v1, zero, (AT) + 0x2C, r.addiu(v0, v0, 1));                           \
  BLOCK((AT) + 0x14, 4)                                                       \
    r.sb(v0, actor_rec::timer, s0);                                           \
    r.andi(v0, v0, 0xFF);                                                     \
    BNE(v0, s1, (AT) + 0x2C, r.move(a0, s0));                                 \
  BLOCK((AT) + 0x24, 2)                                                       \
    JAL(res_play_actor_sound, r.li(a1, ::area03::flyer::dive_cry));           \
  BLOCK((AT) + 0x2C, 2)                                                       \
    JAL(DIVE_STEP, r.move(a0, s0))

// The floor test that ends a dive, blocks from AT to AT + 0x34 (s0 the actor): a floor
// (res_get_actor_floor (actor, 0, 0, 0), s16) above pos y (the whole word, signed) calls
// ENTER_RETURN (actor); otherwise on to AFTER.
#define FLYER_FLOOR_TEST(AT, AFTER, ENTER_RETURN)                             \
  BLOCK(AT, 5)                                                                \
    r.move(a0, s0);                                                           \
    r.move(a1, zero);                                                         \
    r.move(a2, zero);                                                         \
    JAL(res_get_actor_floor, r.move(a3, zero));                               \
  BLOCK((AT) + 0x14, 6)                                                       \
    r.lw(v1, ::area03::flyer::pos_y, s0);                                     \
    r.sll(v0, v0, 16);                                                        \
    r.sra(v0, v0, 16);                                                        \
    r.slt(v0, v0, v1);                                                        \
    BEQ(v0, zero, AFTER, r.nop());                                            \
  BLOCK((AT) + 0x2C, 2)                                                       \
    JAL(ENTER_RETURN, r.move(a0, s0))

// The dive step's opening (a0 = the actor; frame 40 bytes, s0 the actor at sp+32, ra at
// sp+36), its blocks from AT to AT + 0x80: sphere contact code 6 cries 95 and goes on at
// CONTACT_END; otherwise, while flags bit 16 is set, res_pick_actor_target (actor, 83, 55,
// 0); then res_move_actor_toward (actor, target, speed >> 3), arrival going on at AT + 0x80
// (the block after this) and the way on at AT + 0x90.
#define FLYER_DIVE_OPENING(AT, CONTACT_END)                                   \
  BLOCK(AT, 6)                                                                \
    r.addiu(sp, sp, -40);                                                     \
    r.sw(s0, 32, sp);                                                         \
    r.move(s0, a0);                                                           \
    r.sw(ra, 36, sp);                                                         \
    JAL(res_actor_sphere_contact, r.move(a1, zero));                          \
  BLOCK(AT + 0x18, 3)                                                         \
    r.li(v1, ::area03::flyer::contact_code);                                  \
    BNE(v0, v1, AT + 0x34, r.move(a0, s0));                                   \
  BLOCK(AT + 0x24, 2)                                                         \
    JAL(res_play_actor_sound, r.li(a1, ::area03::flyer::contact_cry));        \
  BLOCK(AT + 0x2C, 2)                                                         \
    J(CONTACT_END, r.nop());                                                  \
  BLOCK(AT + 0x34, 5)                                                         \
    r.lhu(v0, ::area03::flyer::flags_hi, s0);                                 \
    r.li(a1, ::area03::flyer::pick_a);                                        \
    r.andi(v0, v0, ::area03::flyer::dive_bit16_hi);                           \
    BEQ(v0, zero, AT + 0x54, r.li(a2, ::area03::flyer::pick_b));              \
  BLOCK(AT + 0x48, 3)                                                         \
    r.move(a0, s0);                                                           \
    JAL(res_pick_actor_target, r.move(a3, zero));                             \
  BLOCK(AT + 0x54, 9)                                                         \
    r.lh(v0, actor_rec::speed, s0);                                           \
    r.nop();                                                                  \
    r.lh(a1, actor_rec::target, s0);                                          \
    r.lh(a2, ::area03::flyer::target_y, s0);                                  \
    r.lh(a3, ::area03::flyer::target_z, s0);                                  \
    r.sra(v0, v0, 3);                                                         \
    r.sw(v0, 16, sp);                                                         \
    JAL(res_move_actor_toward, r.move(a0, s0));                               \
  BLOCK(AT + 0x78, 2)                                                         \
    BEQ(v0, zero, AT + 0x90, r.nop())

// The return step's flight, blocks from AT to AT + 0xA8 (a0 = the actor; frame 40 bytes:
// s0 at sp+24, s1 (the actor) at sp+28, ra at sp+32): the return point x = (u16) home x +
// ((cos (heading) x R) >> 12), z = (u16) home z + ((sin (heading) x R) >> 12), R =
// actor_rec.range_b, each kept to 16 bits; res_move_actor_toward (actor, x, (s16) pos y, z,
// 20); on arrival state 1 with the timer armed for 30 frames; then res_update_actor_flight_b
// (actor, 8), whose return point AT + 0xA8 follows.
#define FLYER_RETURN_FLIGHT(AT)                                               \
  BLOCK(AT, 8)                                                                \
    r.addiu(sp, sp, -40);                                                     \
    r.sw(s1, 28, sp);                                                         \
    r.move(s1, a0);                                                           \
    r.sw(ra, 32, sp);                                                         \
    r.sw(s0, 24, sp);                                                         \
    r.lh(a0, actor_rec::heading, s1);                                         \
    JAL(res_cos, r.nop());                                                    \
  BLOCK((AT) + 0x20, 9)                                                       \
    r.lh(v1, actor_rec::range_b, s1);                                         \
    r.nop();                                                                  \
    r.mult(v0, v1);                                                           \
    r.lhu(v1, actor_rec::home, s1);                                           \
    r.lh(a0, actor_rec::heading, s1);                                         \
    r.mflo(v0);                                                               \
    r.sra(v0, v0, 12);                                                        \
    JAL(res_sin, r.addu(s0, v1, v0));                                         \
  BLOCK((AT) + 0x44, 16)                                                      \
    r.lh(v1, actor_rec::range_b, s1);                                         \
    r.nop();                                                                  \
    r.mult(v0, v1);                                                           \
    r.lhu(a3, ::area03::flyer::home_z, s1);                                   \
    r.li(v0, ::area03::flyer::return_speed);                                  \
    r.sw(v0, 16, sp);                                                         \
    r.move(a0, s1);                                                           \
    r.sll(a1, s0, 16);                                                        \
    r.sra(a1, a1, 16);                                                        \
    r.lh(a2, ::area03::flyer::pos_y, s1);                                     \
    r.mflo(v1);                                                               \
    r.sra(v1, v1, 12);                                                        \
    r.addu(a3, a3, v1);                                                       \
    r.sll(a3, a3, 16);                                                        \
    JAL(res_move_actor_toward, r.sra(a3, a3, 16));                            \
  BLOCK((AT) + 0x84, 2)                                                       \
    BEQ(v0, zero, (AT) + 0x9C, r.li(v0, ::area03::flyer::state_watch));       \
  BLOCK((AT) + 0x8C, 4)                                                       \
    r.sb(v0, actor_rec::state, s1);                                           \
    r.move(a0, s1);                                                           \
    JAL(res_run_actor_timer, r.li(a1, ::area03::flyer::watch_again_frames));  \
  BLOCK((AT) + 0x9C, 3)                                                       \
    r.move(a0, s1);                                                           \
    JAL(res_update_actor_flight_b, r.li(a1, ::area03::flyer::flight));

// The launch effect (a0 = actor): res_emit_effect (attach record 1, the launch definition,
// 1, 0, sp+16 = &actor_rec.work_vec). Frame 32 bytes, ra at sp+24.
PSX_CODE(flyer_launch_effect)
  BLOCK(A::launch_effect, 11)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.addiu(v0, a0, actor_rec::work_vec);
    r.sw(v0, 16, sp);
    r.lw(a0, actor_rec::attach_b, a0);
    r.lui(a1, hi(A::effect_defs + flyer::def_size));
    r.addiu(a1, a1, lo(A::effect_defs + flyer::def_size));
    r.li(a2, 1);
    r.move(a3, zero);
    JAL(res_emit_effect, r.nop());
  BLOCK(A::launch_effect + 0x2C, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// The trail (a0 = actor): on odd values of main_rec.frame_count, res_emit_effect (attach
// record 1, the trail definition, 1, 0, sp+16 = &actor_rec.work_vec); nothing on even ones.
// Frame 32 bytes, ra at sp+24.
PSX_CODE(flyer_trail)
  BLOCK(A::trail, 8)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.lui(v0, hi(flyer::frame_count));
    r.lw(v0, lo(flyer::frame_count), v0);
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, A::trail + 0x3C, r.addiu(v1, a0, actor_rec::work_vec));
  BLOCK(A::trail + 0x20, 7)
    r.sw(v1, 16, sp);
    r.lw(a0, actor_rec::attach_b, a0);
    r.lui(a1, hi(A::effect_defs));
    r.addiu(a1, a1, lo(A::effect_defs));
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(A::trail + 0x3C, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// The aura and the random cry (a0 = actor): unless flags bit 2 is set,
// res_start_area_effect (&actor_rec.pos, 1, 0, 100); then, always, gv_rand_seed :=
// seed x 5 + 1 (16 bits), and when bits 8-11 of the new seed are all 0, the cry 91.
// Frame 24 bytes, s0 (the actor) at sp+16, ra at sp+20.
PSX_CODE(flyer_aura)
  BLOCK(A::aura, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, flyer::aura_skip);
    BNE(v0, zero, A::aura + 0x3C, r.nop());
  BLOCK(A::aura + 0x24, 6)
    r.addiu(a0, s0, actor_rec::pos);
    r.li(a1, 1);
    r.move(a2, zero);
    r.li(a3, flyer::aura_size);
    JAL(res_start_area_effect, r.nop());
  BLOCK(A::aura + 0x3C, 9)                             // the random cry: one draw every call
    r.lui(v1, hi(gv_rand_seed));
    r.lhu(v0, lo(gv_rand_seed), v1);
    r.nop();
    r.sll(a0, v0, 2);
    r.addu(v0, a0, v0);
    r.addiu(v0, v0, 1);
    r.andi(a0, v0, flyer::cry_draw_bits);
    BNE(a0, zero, A::aura + 0x70, r.sh(v0, lo(gv_rand_seed), v1));
  BLOCK(A::aura + 0x60, 4)
    r.move(a0, s0);
    r.li(a1, flyer::random_cry);
    JAL(res_play_actor_sound, r.nop());
  BLOCK(A::aura + 0x70, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The marker (a0 = actor): the point (x, y + 220, z) of attach record 0's first three
// halfwords, built at sp+16, handed to res_spawn_marker (point, 2, 1). Frame 32 bytes, ra
// at sp+24.
PSX_CODE(flyer_marker)
  BLOCK(A::marker, 15)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.lw(v0, actor_rec::attach, a0);
    r.nop();
    r.lhu(v1, 0, v0);
    r.lhu(a0, 2, v0);
    r.lhu(v0, 4, v0);
    r.sh(v1, 16, sp);
    r.addiu(a0, a0, flyer::marker_above);
    r.sh(a0, 18, sp);
    r.sh(v0, 20, sp);
    r.addiu(a0, sp, 16);
    r.li(a1, flyer::marker_shape);
    JAL(res_spawn_marker, r.li(a2, 1));
  BLOCK(A::marker + 0x3C, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// The state-4 entry (a0 = actor), which ends a dive: state 4, animation 0 from its first
// frame, flags bits 22 and 23 cleared; heading := (res_atan2 (home x - pos x, home z - pos z)
// + 4096) mod 4096, the remainder taken with the sign of the sum (home halfwords signed,
// position words whole). Frame 24 bytes, s0 (the actor) at sp+16, ra at sp+20.
PSX_CODE(flyer_enter_return)
  BLOCK(A::enter_return, 22)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(v0, flyer::state_return);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, flyer::keep_hi);
    r.ori(v1, v1, 0xFFFF);
    r.sb(zero, actor_rec::anim, s0);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.lh(a0, actor_rec::home, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.lw(v1, actor_rec::pos, s0);
    r.lh(a1, flyer::home_z, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.lw(v0, flyer::pos_z, s0);
    r.subu(a0, a0, v1);
    JAL(res_atan2, r.subu(a1, a1, v0));
  BLOCK(A::enter_return + 0x58, 4)                     // (a + 4096) mod 4096
    r.addiu(v0, v0, flyer::turn);
    r.move(a0, v0);
    BGEZ(a0, A::enter_return + 0x6C, r.move(v1, a0));
  BLOCK(A::enter_return + 0x68, 1)
    r.addiu(v1, a0, flyer::turn - 1);
  BLOCK(A::enter_return + 0x6C, 8)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, a0, v1);
    r.sh(v0, actor_rec::heading, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The state-2 entry (a0 = actor): state 2, the cry 111, flags bit 0 cleared, the timer armed
// with 10 frames of wind-up. Frame 24 bytes, s0 (the actor) at sp+16, ra at sp+20.
PSX_CODE(flyer_enter_wind_up)
  BLOCK(A::enter_wind_up, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(v0, flyer::state_wind_up);
    r.sb(v0, actor_rec::state, s0);
    JAL(res_play_actor_sound, r.li(a1, flyer::wind_up_cry));
  BLOCK(A::enter_wind_up + 0x20, 7)
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, -2);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, flyer::wind_up_frames));
  BLOCK(A::enter_wind_up + 0x3C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The clearance check (a0 = actor): v0 = res_check_actor_clearance (actor, 20), handed back
// unchanged. Frame 24 bytes, ra at sp+16.
PSX_CODE(flyer_clearance)
  BLOCK(A::clearance, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(res_check_actor_clearance, r.li(a1, flyer::clearance));
  BLOCK(A::clearance + 0x10, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The return step (a0 = actor): the return point x = (u16) home x + ((cos (heading) x R) >>
// 12), z = (u16) home z + ((sin (heading) x R) >> 12), R = actor_rec.range_b, each kept to
// 16 bits; res_move_actor_toward (actor, x, (s16) pos y, z, 20); on arrival state 1 with
// the timer armed for 30 frames. Then res_update_actor_flight_b (actor, 8) and the
// clearance check. Frame 40 bytes: s0 (x between the two resident calls) at sp+24, s1 (the
// actor) at sp+28, ra at sp+32.
PSX_CODE(flyer_return_step)
  FLYER_RETURN_FLIGHT(A::return_step)
  BLOCK(A::return_step + 0xA8, 2)
    JAL(A::clearance, r.move(a0, s1));
  BLOCK(A::return_step + 0xB0, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// The dive step (a0 = actor). Sphere contact (res_actor_sphere_contact (actor, 0) = 6)
// ends the dive at once: the cry 95 and the state-4 entry. Otherwise, while flags bit 16 is
// set, res_pick_actor_target (actor, 83, 55, 0); then res_move_actor_toward (actor, target,
// speed >> 3): arrived, the state-4 entry; else work_vec := vel, flags bits 22-23 := 10,
// work_vec normalised, res_move_actor, and the attack sphere (radius + 50 at pos (x, y - 30,
// z), classes 0x401, 0x103) kept in actor_rec.sphere. After a move or an arrival, a floor
// (s16) above pos y (the whole word, signed) ends the dive too. Frame 40 bytes: s0 (the
// actor) at sp+32, ra at sp+36; sp+16.. the stack arguments.
PSX_CODE(flyer_dive_step)
  FLYER_DIVE_OPENING(A::dive_step, A::dive_step + 0x14C);
  BLOCK(A::dive_step + 0x80, 2)                        // the target reached
    JAL(A::enter_return, r.move(a0, s0));
  BLOCK(A::dive_step + 0x88, 2)
    J(A::dive_step + 0x120, r.nop());
  BLOCK(A::dive_step + 0x90, 16)                       // on the way: fly and strike
    FLYER_FLY_ON();
    r.addiu(a0, s0, actor_rec::work_vec);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(A::dive_step + 0xD0, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(A::dive_step + 0xD8, 17)
    FLYER_ATTACK_SPHERE(flyer::sphere_class_a);
    JAL(res_actor_add_sphere, r.move(a0, s0));
  BLOCK(A::dive_step + 0x11C, 1)
    r.sw(v0, actor_rec::sphere, s0);
  // the floor test after every move; the contact's end joins its call of the state-4 entry
  FLYER_FLOOR_TEST(A::dive_step + 0x120, A::dive_step + 0x154, A::enter_return);
  BLOCK(A::dive_step + 0x154, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// The contact check (a0 = actor): v0 = 0 unless actor_rec.link >> 28 is 0xB; then flags bits
// 22 and 23 cleared, animation anim2 from its first frame (the old animation kept in
// anim_prev), res_return_actor_idle, res_reset_actor_action, and v0 = 1. The state is left
// alone. Frame 24 bytes, s0 (the actor) at sp+16, ra at sp+20.
PSX_CODE(flyer_contact)
  BLOCK(A::contact, 10)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::link, s0);
    r.nop();
    r.srl(v0, v0, 28);
    r.li(v1, flyer::idle_link_kind);
    BNE(v0, v1, A::contact + 0x74, r.move(v0, zero));
  BLOCK(A::contact + 0x28, 16)                         // link kind 0xB: back to rest
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, flyer::keep_hi);
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.lbu(v1, actor_rec::anim, s0);
    r.lbu(v0, actor_rec::anim2, s0);
    r.lw(a0, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, a0);
    r.lhu(v0, anim_entry::first, v0);
    r.sb(v1, actor_rec::anim_prev, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
    JAL(res_return_actor_idle, r.move(a0, s0));
  BLOCK(A::contact + 0x68, 2)
    JAL(res_reset_actor_action, r.move(a0, s0));
  BLOCK(A::contact + 0x70, 1)
    r.li(v0, 1);
  BLOCK(A::contact + 0x74, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The update routine (a0 = actor), once per frame from the resident actor loop. Set-up
// while flags bit 3 is clear (the state is left as placed); res_actor_begin_frame (actor,
// radius); the contact check, whose 1 ends the frame; then the state's work: 1 watch,
// 2 wind-up, 3 dive, 4 return, any other state nothing. Frame 40 bytes: s0 (the actor) at
// sp+24, s1 at sp+28 (the state byte from the dispatch on, and from the wind-up's turn on
// the address of gv_player), ra at sp+32; sp+16 the fifth argument word.
PSX_CODE(flyer_update)
  BLOCK(A::update, 11)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 32, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, flyer::setup_done);
    r.li(v1, flyer::shadow);
    BNE(v0, zero, A::update + 0xF8, r.nop());
  BLOCK(A::update + 0x2C, 38)                          // one-time set-up
    r.sh(v1, actor_rec::shadow_size, s0);
    r.sh(v1, actor_rec::height, s0);
    r.li(v0, flyer::turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, flyer::radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, flyer::hit_class_a);
    r.sh(v0, actor_rec::hit_class, s0);
    r.li(v0, flyer::hit_class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::anim2, s0);
    r.sb(v0, actor_rec::res_param3, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.lui(v1, flyer::setup_keep_hi);
    r.ori(v1, v1, flyer::setup_keep_lo);
    r.and_(v0, v0, v1);
    r.lui(v1, flyer::setup_bit25_hi);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.ori(v0, v0, flyer::setup_bit13);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(v0, flyer::home_y, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.addiu(v0, v0, flyer::lift);
    r.sh(v0, flyer::home_y, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sw(v0, flyer::pos_y, s0);
    r.lhu(v1, anim_entry::first, v1);
    r.move(a0, s0);
    r.li(a1, flyer::marker_kind);
    r.li(a2, flyer::marker_id);
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(res_attach_actor_object, r.nop());
  BLOCK(A::update + 0xC4, 5)
    r.sw(v0, actor_rec::attach, s0);
    r.move(a0, s0);
    r.li(a1, flyer::emitter_kind);
    JAL(res_attach_actor_object, r.li(a2, flyer::emitter_id));
  BLOCK(A::update + 0xD8, 4)
    r.sw(v0, actor_rec::attach_b, s0);
    r.move(a0, s0);
    JAL(res_init_actor_flight, r.li(a1, flyer::flight));
  BLOCK(A::update + 0xE8, 4)
    ACTOR_SET_UP_DONE();
  BLOCK(A::update + 0xF8, 3)                           // every frame
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(A::update + 0x104, 2)
    JAL(A::contact, r.move(a0, s0));
  BLOCK(A::update + 0x10C, 2)
    BNE(v0, zero, A::update + 0x300, r.nop());
  BLOCK(A::update + 0x114, 4)                          // dispatch: 2, below 3, 1; 3, 4
    r.lbu(s1, actor_rec::state, s0);
    r.li(v0, flyer::state_wind_up);
    BEQ(s1, v0, A::update + 0x1B4, r.slti(v0, s1, 3));
  BLOCK(A::update + 0x124, 2)
    BEQ(v0, zero, A::update + 0x13C, r.li(v0, flyer::state_watch));
  BLOCK(A::update + 0x12C, 2)
    BEQ(s1, v0, A::update + 0x158, r.nop());
  BLOCK(A::update + 0x134, 2)
    J(A::update + 0x300, r.nop());
  BLOCK(A::update + 0x13C, 3)
    r.li(v0, flyer::state_dive);
    BEQ(s1, v0, A::update + 0x288, r.li(v0, flyer::state_return));
  BLOCK(A::update + 0x148, 2)
    BEQ(s1, v0, A::update + 0x2F8, r.nop());
  BLOCK(A::update + 0x150, 2)
    J(A::update + 0x300, r.nop());
  // ---- state 1: watch ----
  BLOCK(A::update + 0x158, 3)
    r.move(a0, s0);
    JAL(res_update_actor_flight, r.li(a1, flyer::flight));
  FLYER_WATCH(A::update + 0x164, A::clearance, A::enter_wind_up, A::update + 0x300);   // seen: wind up
  // ---- state 2: wind-up ----
  BLOCK(A::update + 0x1B4, 7)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a1, anim_entry::last, v0);
    JAL(res_step_actor_anim_to, r.move(a0, s0));
  BLOCK(A::update + 0x1D0, 17)                         // face the player at once
    FLYER_FACE_PLAYER();
    JAL(res_turn_actor_toward, r.move(a3, zero));
  BLOCK(A::update + 0x214, 2)
    JAL(A::marker, r.move(a0, s0));
  BLOCK(A::update + 0x21C, 2)
    JAL(A::aura, r.move(a0, s0));
  BLOCK(A::update + 0x224, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, flyer::step_timer));
  BLOCK(A::update + 0x230, 2)
    BNE(v0, zero, A::update + 0x300, r.li(v0, flyer::state_dive));
  BLOCK(A::update + 0x238, 18)                         // the dive starts
    FLYER_START_DIVE();
    r.sh(v0, flyer::target_y, s0);
    JAL(A::launch_effect, r.move(a0, s0));
  BLOCK(A::update + 0x280, 2)
    J(A::update + 0x300, r.nop());
  // ---- state 3: dive ----
  BLOCK(A::update + 0x288, 7)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a1, anim_entry::last, v0);
    JAL(res_step_actor_anim_to, r.move(a0, s0));
  FLYER_DIVE_COUNT(A::update + 0x2A4, A::dive_step);   // s1 = 3 in this state
  BLOCK(A::update + 0x2D8, 2)
    JAL(A::marker, r.move(a0, s0));
  BLOCK(A::update + 0x2E0, 2)
    JAL(A::aura, r.move(a0, s0));
  BLOCK(A::update + 0x2E8, 2)
    JAL(A::trail, r.move(a0, s0));
  BLOCK(A::update + 0x2F0, 2)
    J(A::update + 0x300, r.nop());
  // ---- state 4: return ----
  BLOCK(A::update + 0x2F8, 2)
    JAL(A::return_step, r.move(a0, s0));
  BLOCK(A::update + 0x300, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

}  // namespace area03
