// The swooping flyer, an actor kind that area06 carries and area08 and area15 carry again at
// their own addresses (0xEE8 above and 0x180 below area06's) with their own state tables.
// One source, instantiated per carrier with a layout of its routine addresses (every other
// code address keeps its distance from its routine's start).
//
// The flyer hovers 200 units above its placement point (state 1: the resident flight
// updates and the clearance query; once its timer has run out, the player within 1024 in
// any direction starts the wind-up). Winding up (state 2: animation 2, sound 98) it turns to
// face the player at once every frame; ten frames before the animation's last frame the
// attack run starts (state 3) at the point 200 units above where the player stood, flown by
// the attack step (slot_b/area04/diver.h) with the sound 166 on its third frame; below the
// floor, the run ends (the homeward start, slot_b/area03/diving_flyer.h); the run's
// animation turns to animation 4 once it has played out. Homeward (state 4) it flies to the
// point range_b along its heading from home and hovers again after 30 frames. While the
// resident program holds it suspended, the suspend routine runs instead of the state
// machine: with hit_timer 0 it clears flags bit 21, otherwise with vel y 57 or more it starts
// the fall (state 5), after which the recovery turns it to the player and, three frames
// after the animation's end, winds up again or hovers.
//
// Layout A (guest addresses):
//   A::wind_up, A::home_step, A::attack_start, A::suspend, A::update
//                        the kind's own routines
//   A::home_start, A::attack_step
//                        the homeward start and the attack step they call
//   A::state_table       five u32 case pcs, word state - 1
#pragma once

#include <cstdint>

#include "psx_routine.h"
#include "shared/anim_entry.h"
#include "shared/state_dispatch.h"
#include "slot_b/area03/diving_flyer.h"
#include "slot_b/area04/diver.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/set_up_mark.h"

namespace area06 {
using namespace psx;

namespace flyer {
using area03::flyer::pos_y;
using area03::flyer::home_y;
using area03::flyer::target_y;
using area03::flyer::target_z;
using area03::flyer::flight;
using area03::flyer::clearance;
constexpr int16_t vel_y = actor_rec::vel + 2;

constexpr int16_t state_hover = 1, state_wind_up = 2, state_attack = 3, state_fall = 5;
constexpr int16_t state_count = 5;
// set-up
// the set-up's values, the wind-up's animation and sound and the run's lead are area04's
// diving flyer's
using area04::diver::shadow;
using area04::diver::turn_rate;
using area04::diver::radius;
using area04::diver::hit_class_a;
using area04::diver::hit_class_b;
using area04::diver::height;
using area04::diver::lift;
using area04::diver::wind_up_anim;
using area04::diver::wind_up_cry;
using area04::diver::dive_lead;
constexpr int16_t hit_timer = 6;
constexpr int16_t param3 = 8;                  // res_param3, and a1 of res_init_actor_flight
constexpr uint16_t bit21_hi = 0x0020;
// suspended frames
constexpr uint16_t keep_hi = 0xFF3F;           // flags bits 22 and 23 cleared
constexpr uint16_t clear21_hi = 0xFFDF, clear20_hi = 0xFFEF;
constexpr int16_t fall_speed = 57;             // vel y from which the fall starts
// wind-up and attack run
constexpr uint16_t attack_bit16_hi = 1;
constexpr int16_t aim_above = -200;
constexpr int16_t run_sound = 166;
constexpr int16_t sound_frame = 3;
constexpr int16_t run_anim = 4;
// recovery
constexpr int16_t recover_frames = 3;
constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr uint32_t player_y = player_x + 4, player_z = player_x + 8;
}  // namespace flyer

// The wind-up start (a0 = actor): state 2, animation 2 from its first frame, the sound 98.
// Frame 24 bytes, ra at sp+16.
PSX_CODE(swoop_wind_up)
  BLOCK(A::wind_up, 10)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.li(v0, flyer::state_wind_up);
    r.sb(v0, actor_rec::state, a0);
    r.lw(v1, actor_rec::anim_table, a0);
    r.sb(v0, actor_rec::anim, a0);                     // animation 2 = state 2
    r.lhu(v0, flyer::wind_up_anim * anim_entry::size + anim_entry::first, v1);
    r.li(a1, flyer::wind_up_cry);
    JAL(res_play_actor_sound, r.sh(v0, actor_rec::anim_frame, a0));
  BLOCK(A::wind_up + 0x28, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The homeward step (a0 = actor): area03's return flight to the point range_b along the
// heading from home (state 1 and 30 frames on the timer on arrival), then
// res_check_actor_clearance (actor, 20). Frame 40 bytes: s0 (x between the two resident
// calls) at sp+24, s1 (the actor) at sp+28, ra at sp+32.
PSX_CODE(swoop_home_step)
  FLYER_RETURN_FLIGHT(A::home_step)
  BLOCK(A::home_step + 0xA8, 3)
    r.move(a0, s1);
    JAL(res_check_actor_clearance, r.li(a1, flyer::clearance));
  BLOCK(A::home_step + 0xB4, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// The attack start (a0 = actor; leaf): state 3, flags bit 16 set, speed 0, the target the
// player's x and z and 200 above the player's y (16 bits), the run's frame counter 0.
PSX_CODE(swoop_attack_start)
  BLOCK(A::attack_start, 20)
    r.li(v0, flyer::state_attack);
    r.sb(v0, actor_rec::state, a0);
    r.lw(v0, actor_rec::flags, a0);
    r.lui(v1, flyer::attack_bit16_hi);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, a0);
    r.sh(zero, actor_rec::speed, a0);
    r.lui(v1, hi(flyer::player_x));
    r.lhu(v0, lo(flyer::player_x), v1);
    r.lhu(a1, lo(flyer::player_z), v1);
    r.sh(v0, actor_rec::target, a0);
    r.lhu(v0, lo(flyer::player_y), v1);
    r.sh(a1, flyer::target_z, a0);
    r.addiu(v0, v0, flyer::aim_above);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sh(v0, flyer::target_y, a0);
    r.sb(zero, actor_rec::timer, a0);
    JR(ra, r.nop());
PSX_END

// The suspend routine (a0 = actor; leaf). hit_timer 0: flags bit 21 cleared, v0 = the new
// flags word. Otherwise vel y below 57: nothing, v0 = 1. Otherwise the fall starts: suspend,
// timer and animation 0, flags bit 20 cleared, state 5, animation 0's first frame; v0 = 5.
PSX_CODE(swoop_suspend)
  BLOCK(A::suspend, 5)
    r.lbu(v0, actor_rec::hit_timer, a0);
    r.lui(v1, flyer::clear21_hi);
    r.ori(v1, v1, 0xFFFF);
    BNE(v0, zero, A::suspend + 0x28, r.lui(a1, flyer::clear20_hi));
  BLOCK(A::suspend + 0x14, 5)                          // hit_timer 0: bit 21 cleared
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.and_(v0, v0, v1);
    JR(ra, r.sw(v0, actor_rec::flags, a0));
  BLOCK(A::suspend + 0x28, 5)
    r.lh(v0, flyer::vel_y, a0);
    r.nop();
    r.slti(v0, v0, flyer::fall_speed);
    BNE(v0, zero, A::suspend + 0x6C, r.nop());
  BLOCK(A::suspend + 0x3C, 12)                         // falling fast enough: the fall state
    r.ori(a1, a1, 0xFFFF);
    r.lw(v0, actor_rec::flags, a0);
    r.sb(zero, actor_rec::suspend, a0);
    r.sb(zero, actor_rec::timer, a0);
    r.sb(zero, actor_rec::anim, a0);
    r.and_(v0, v0, a1);
    r.sw(v0, actor_rec::flags, a0);
    r.lw(v1, actor_rec::anim_table, a0);
    r.li(v0, flyer::state_fall);
    r.lhu(v1, anim_entry::first, v1);
    r.sb(v0, actor_rec::state, a0);
    r.sh(v1, actor_rec::anim_frame, a0);
  BLOCK(A::suspend + 0x6C, 2)
    JR(ra, r.nop());
PSX_END

// The update routine (a0 = actor), once per frame from the resident actor loop. Set-up while
// flags bit 3 is clear (the state is left as placed); res_actor_begin_frame (actor, radius);
// a suspended frame clears flags bits 22 and 23, runs the suspend routine and ends there
// (v0 as it left it); otherwise the case the state table holds for state - 1 (below 5; a
// word that is none of the five cases is left to the host), then res_finish_actor_frame,
// whose v0 is handed back. Frame 32 bytes: s0 (the actor) at sp+24, ra at sp+28; sp+16 the
// fifth argument word.
PSX_CODE(swoop_update)
  BLOCK(A::update, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.srl(v0, v0, 3);
    r.andi(v0, v0, 1);
    BNE(v0, zero, A::update + 0xBC, r.li(v0, flyer::shadow));
  BLOCK(A::update + 0x28, 33)                          // one-time set-up
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, flyer::turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, flyer::radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, flyer::hit_class_a);
    r.sh(v0, actor_rec::hit_class, s0);
    r.li(v0, flyer::hit_class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, flyer::height);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::anim2, s0);
    r.li(v0, flyer::hit_timer);
    r.sb(v0, actor_rec::hit_timer, s0);
    r.li(a1, flyer::param3);
    r.sb(a1, actor_rec::res_param3, s0);
    r.lhu(v0, flyer::home_y, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.addiu(v0, v0, flyer::lift);
    r.sh(v0, flyer::home_y, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sw(v0, flyer::pos_y, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lui(a0, flyer::bit21_hi);
    r.or_(v0, v0, a0);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(v1, anim_entry::first, v1);
    r.move(a0, s0);
    JAL(res_init_actor_flight, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(A::update + 0xAC, 4)
    ACTOR_SET_UP_DONE();
  BLOCK(A::update + 0xBC, 3)                           // every frame
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(A::update + 0xC8, 4)
    r.lbu(v0, actor_rec::suspend, s0);
    r.nop();
    BEQ(v0, zero, A::update + 0xF8, r.lui(v1, flyer::keep_hi));
  BLOCK(A::update + 0xD8, 6)                           // suspended: only the suspend routine
    r.lw(v0, actor_rec::flags, s0);
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    JAL(A::suspend, r.move(a0, s0));
  BLOCK(A::update + 0xF0, 2)
    J(A::update + 0x388, r.nop());
  STATE_TABLE_DISPATCH(A::update + 0xF8, flyer::state_count, A::state_table, A::update + 0x380,
    A::update + 0x12C, A::update + 0x184, A::update + 0x200, A::update + 0x2B8, A::update + 0x2C8);
  // ---- hover ----
  BLOCK(A::update + 0x12C, 3)
    r.move(a0, s0);
    JAL(res_update_actor_flight, r.li(a1, flyer::flight));
  BLOCK(A::update + 0x138, 3)
    r.move(a0, s0);
    JAL(res_update_actor_flight_b, r.li(a1, flyer::flight));
  BLOCK(A::update + 0x144, 3)
    r.move(a0, s0);
    JAL(res_check_actor_clearance, r.li(a1, flyer::clearance));
  FLYER_LOOK_OUT(A::update + 0x150, A::update + 0x380)
  BLOCK(A::update + 0x17C, 2)                          // seen: the wind-up starts
    J(A::update + 0x368, r.nop());
  // ---- wind-up ----
  BLOCK(A::update + 0x184, 17)                         // face the player at once
    FLYER_FACE_PLAYER_VIA(t1);
    JAL(res_turn_actor_toward, r.move(a3, zero));
  BLOCK(A::update + 0x1C8, 10)                         // 10 frames before the last: the run
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v1, anim_entry::last, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.addiu(v1, v1, -flyer::dive_lead);
    r.slt(v0, v0, v1);
    BNE(v0, zero, A::update + 0x380, r.nop());
  BLOCK(A::update + 0x1F0, 2)
    JAL(A::attack_start, r.move(a0, s0));
  BLOCK(A::update + 0x1F8, 2)
    J(A::update + 0x380, r.nop());
  // ---- attack run ----
  BLOCK(A::update + 0x200, 5)                          // the run's first three frames counted
    r.lbu(v0, actor_rec::timer, s0);
    r.nop();
    r.sltiu(v1, v0, flyer::sound_frame);
    BEQ(v1, zero, A::update + 0x230, r.addiu(v0, v0, 1));
  BLOCK(A::update + 0x214, 5)
    r.sb(v0, actor_rec::timer, s0);
    r.andi(v0, v0, 0xFF);
    r.li(v1, flyer::sound_frame);
    BNE(v0, v1, A::update + 0x230, r.move(a0, s0));
  BLOCK(A::update + 0x228, 2)                          // the third: its sound
    JAL(res_play_actor_sound, r.li(a1, flyer::run_sound));
  BLOCK(A::update + 0x230, 2)
    JAL(A::attack_step, r.move(a0, s0));
  FLYER_FLOOR_TEST(A::update + 0x238, A::update + 0x274, A::home_start);   // below the floor: home
  BLOCK(A::update + 0x26C, 2)
    J(A::update + 0x380, r.nop());
  BLOCK(A::update + 0x274, 10)                         // played out: animation 4, once
    ANIM_BELOW_LAST_KEEP(a0, v1, A::update + 0x380, r.li(v0, flyer::run_anim));
  BLOCK(A::update + 0x29C, 2)
    BEQ(a0, v0, A::update + 0x380, r.nop());
  BLOCK(A::update + 0x2A4, 5)
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, flyer::run_anim * anim_entry::size + anim_entry::first, v1);
    J(A::update + 0x380, r.sh(v1, actor_rec::anim_frame, s0));
  // ---- homeward ----
  BLOCK(A::update + 0x2B8, 2)
    JAL(A::home_step, r.move(a0, s0));
  BLOCK(A::update + 0x2C0, 2)
    J(A::update + 0x380, r.nop());
  // ---- recovery ----
  BLOCK(A::update + 0x2C8, 17)                         // face the player at once
    FLYER_FACE_PLAYER_VIA(t1);
    JAL(res_turn_actor_toward, r.move(a3, zero));
  BLOCK(A::update + 0x30C, 10)                         // the animation played out
    ANIM_BELOW_LAST(A::update + 0x380, r.nop());
  BLOCK(A::update + 0x334, 7)                          // then three frames more
    r.lbu(v0, actor_rec::timer, s0);
    r.li(v1, flyer::recover_frames);
    r.addiu(v0, v0, 1);
    r.sb(v0, actor_rec::timer, s0);
    r.andi(v0, v0, 0xFF);
    BNE(v0, v1, A::update + 0x380, r.move(a0, s0));
  FLYER_VIEW_TEST(A::update + 0x350)
  BLOCK(A::update + 0x360, 2)
    BEQ(v0, zero, A::update + 0x378, r.li(v0, flyer::state_hover));
  BLOCK(A::update + 0x368, 2)                          // seen (here or hovering): wind up
    JAL(A::wind_up, r.move(a0, s0));
  BLOCK(A::update + 0x370, 2)
    J(A::update + 0x380, r.nop());
  BLOCK(A::update + 0x378, 2)                          // not seen: hover again
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::hit_count, s0);
  BLOCK(A::update + 0x380, 2)                          // every unsuspended frame's end
    JAL(res_finish_actor_frame, r.move(a0, s0));
  BLOCK(A::update + 0x388, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

}  // namespace area06
