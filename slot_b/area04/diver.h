// area04's diving flyer, an actor kind that hovers 200 units above its placement point. Once
// its timer has run out and the player is within 1024 in any direction it winds up (state 2:
// animation 2, cry 98), turning to face the player at once every frame; ten frames before the
// wind-up's last frame it dives (state 3) at the point 200 units above where the player
// stood, at speed >> 3, with an attack sphere on every moving frame and the dive cry 166 on
// its third frame. Sphere contact (code 6, cry 95), reaching the target or dropping below the
// floor ends the dive (the state-4 entry, which turns the heading toward home); state 4 flies
// back with the return step and watches again after 30 frames. The contact check runs first
// every frame: link kind 11 puts the actor back into its resting animation and ends the frame
// with v0 = 2; otherwise the frame ends with res_finish_actor_frame, whose v0 it hands back.
//
// The dive step is carried again by area06, area08 and area15 (as their swooping flyers'
// attack step); one source, instantiated per carrier with a layout of its routine addresses.
// Every other code address keeps its distance from its routine's start. The kind is not
// area03's flyer (its set-up, wind-up, dive step and frame end differ), but the dive step's
// opening, flight, attack sphere and the update's watch, turn toward the player, dive start,
// dive counter and floor test are the same guest code as area03's flyer's and are written
// once in slot_b/area03/diving_flyer.h.
//
// Layout A (guest addresses):
//   A::wind_up, A::dive_step, A::update      this kind's own routines (a partial carrier
//                                            names those it carries)
//   A::enter_return, A::clearance, A::return_step, A::contact
//                                            the state-4 entry, clearance check, return step
//                                            and contact check (slot_b/area03/diving_flyer.h)
#pragma once

#include <cstdint>

#include "psx_routine.h"
#include "shared/anim_entry.h"
#include "slot_b/area03/diving_flyer.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area04 {
using namespace psx;

namespace diver {
// the record's fields and the steps' constants it shares with area03's flyer
using area03::flyer::pos_y;
using area03::flyer::home_y;
using area03::flyer::target_y;
using area03::flyer::flight;

constexpr int16_t state_hover = 1, state_wind_up = 2, state_dive = 3, state_return = 4;
// set-up
constexpr int16_t shadow = 50;
constexpr int16_t turn_rate = 91;
constexpr int16_t radius = 60;
constexpr uint16_t hit_class_a = 0x0201, hit_class_b = 0x8103;
constexpr int16_t height = 100;
constexpr int16_t lift = -200;                  // home y and pos y raised by 200 (y grows down)
constexpr int16_t keep_bit12_clear = -4097;     // flags & ~0x1000
constexpr uint16_t setup_done = 8;              // flags bit 3
// hover and wind-up
constexpr int16_t wind_up_anim = 2;
constexpr int16_t wind_up_cry = 98;
constexpr int16_t dive_lead = 10;               // the dive starts 10 frames before the last
// the dive (its opening, flight, sphere, start, counter and floor test, and the watch:
// slot_b/area03/diving_flyer.h)
constexpr int16_t sphere_class_a = 1;           // area03's flyer strikes with 0x401
constexpr int16_t dive_anim = 2, dive_anim_next = 4;
constexpr int16_t ended = 2;                    // v0 of a frame the contact check ended
}  // namespace diver

// The wind-up's start (a0 = actor): state 2, animation 2 from its first frame, the cry 98,
// then flags bit 0 cleared. Frame 24 bytes, s0 (the actor) at sp+16, ra at sp+20.
PSX_CODE(diving_wind_up)
  BLOCK(A::wind_up, 12)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(v0, diver::state_wind_up);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim, s0);                     // animation 2 = state 2
    r.lhu(v0, diver::wind_up_anim * anim_entry::size + anim_entry::first, v1);
    r.li(a1, diver::wind_up_cry);
    JAL(res_play_actor_sound, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(A::wind_up + 0x30, 8)
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, -2);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The dive step (a0 = actor). Sphere contact (res_actor_sphere_contact (actor, 0) = 6) ends
// the dive at once: the cry 95 and the state-4 entry. Otherwise, while flags bit 16 is set,
// res_pick_actor_target (actor, 83, 55, 0); then res_move_actor_toward (actor, target,
// speed >> 3): arrived, the state-4 entry; else work_vec := vel, flags bits 22-23 := 10,
// res_move_actor, and the attack sphere (radius + 50 at pos (x, y - 30, z), classes 1,
// 0x103) kept in actor_rec.sphere. Frame 40 bytes: s0 (the actor) at sp+32, ra at sp+36;
// sp+16.. the stack arguments.
PSX_CODE(diving_step)
  FLYER_DIVE_OPENING(A::dive_step, A::dive_step + 0x80);
  BLOCK(A::dive_step + 0x80, 2)                        // the target reached, or the contact's end
    JAL(A::enter_return, r.move(a0, s0));
  BLOCK(A::dive_step + 0x88, 2)
    J(A::dive_step + 0x114, r.nop());
  BLOCK(A::dive_step + 0x90, 15)                       // on the way: fly and strike
    FLYER_FLY_ON();
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(A::dive_step + 0xCC, 17)
    FLYER_ATTACK_SPHERE(diver::sphere_class_a);
    JAL(res_actor_add_sphere, r.move(a0, s0));
  BLOCK(A::dive_step + 0x110, 1)
    r.sw(v0, actor_rec::sphere, s0);
  BLOCK(A::dive_step + 0x114, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// The update routine (a0 = actor), once per frame from the resident actor loop. Set-up while
// flags bit 3 is clear (the state is left as placed); res_actor_begin_frame (actor, radius);
// the contact check, whose 1 ends the frame with v0 = 2; then the state's work (1 hover, 2
// wind-up, 3 dive, 4 return, any other state nothing) and res_finish_actor_frame, whose v0
// is handed back. Frame 40 bytes: s0 (the actor) at sp+24, s1 at sp+28 (the state byte from
// the dispatch on; the address of gv_player from the wind-up's turn on), ra at sp+32; sp+16
// the fifth argument word.
PSX_CODE(diving_update)
  BLOCK(A::update, 10)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 32, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, diver::setup_done);
    BNE(v0, zero, A::update + 0xB4, r.li(v0, diver::shadow));
  BLOCK(A::update + 0x28, 31)                          // one-time set-up
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, diver::turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, diver::radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, diver::hit_class_a);
    r.sh(v0, actor_rec::hit_class, s0);
    r.li(v0, diver::hit_class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, diver::height);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::anim2, s0);
    r.sb(v0, actor_rec::res_param3, s0);
    r.lhu(v0, diver::home_y, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.addiu(v0, v0, diver::lift);
    r.sh(v0, diver::home_y, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sw(v0, diver::pos_y, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.li(a0, diver::keep_bit12_clear);
    r.and_(v0, v0, a0);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(v1, anim_entry::first, v1);
    r.move(a0, s0);
    r.li(a1, diver::flight);
    JAL(res_init_actor_flight, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(A::update + 0xA4, 4)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, diver::setup_done);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(A::update + 0xB4, 3)                           // every frame
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(A::update + 0xC0, 2)
    JAL(A::contact, r.move(a0, s0));
  BLOCK(A::update + 0xC8, 2)
    BNE(v0, zero, A::update + 0x2E0, r.li(v0, diver::ended));
  BLOCK(A::update + 0xD0, 4)                           // dispatch: 2, below 3, 1; 3, 4
    r.lbu(s1, actor_rec::state, s0);
    r.li(v0, diver::state_wind_up);
    BEQ(s1, v0, A::update + 0x16C, r.slti(v0, s1, 3));
  BLOCK(A::update + 0xE0, 2)
    BEQ(v0, zero, A::update + 0xF8, r.li(v0, diver::state_hover));
  BLOCK(A::update + 0xE8, 2)
    BEQ(s1, v0, A::update + 0x114, r.move(a0, s0));
  BLOCK(A::update + 0xF0, 2)
    J(A::update + 0x2D8, r.nop());
  BLOCK(A::update + 0xF8, 3)
    r.li(v0, diver::state_dive);
    BEQ(s1, v0, A::update + 0x21C, r.li(v0, diver::state_return));
  BLOCK(A::update + 0x104, 2)
    BEQ(s1, v0, A::update + 0x2D0, r.nop());
  BLOCK(A::update + 0x10C, 2)
    J(A::update + 0x2D8, r.nop());
  // ---- state 1: hover ----
  BLOCK(A::update + 0x114, 2)
    JAL(res_update_actor_flight, r.li(a1, diver::flight));
  FLYER_WATCH(A::update + 0x11C, A::clearance, A::wind_up, A::update + 0x2D8);   // seen: wind up
  // ---- state 2: wind-up ----
  BLOCK(A::update + 0x16C, 17)                         // face the player at once
    FLYER_FACE_PLAYER();
    JAL(res_turn_actor_toward, r.move(a3, zero));
  BLOCK(A::update + 0x1B0, 10)                         // 10 frames before the last: dive
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v1, anim_entry::last, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.addiu(v1, v1, -diver::dive_lead);
    r.slt(v0, v0, v1);
    BNE(v0, zero, A::update + 0x2D8, r.li(v0, diver::state_dive));
  BLOCK(A::update + 0x1D8, 17)                         // the dive starts
    FLYER_START_DIVE();
    J(A::update + 0x2D8, r.sh(v0, diver::target_y, s0));
  // ---- state 3: dive ----
  FLYER_DIVE_COUNT(A::update + 0x21C, A::dive_step);   // s1 = 3 in this state
  FLYER_FLOOR_TEST(A::update + 0x250, A::update + 0x28C, A::enter_return);   // below the floor: home
  BLOCK(A::update + 0x284, 2)
    J(A::update + 0x2D8, r.nop());
  BLOCK(A::update + 0x28C, 10)                         // animation 2 run out: animation 4
    ANIM_BELOW_LAST_KEEP(a0, v1, A::update + 0x2D8, r.li(v0, diver::dive_anim));
  BLOCK(A::update + 0x2B4, 2)
    BNE(a0, v0, A::update + 0x2D8, r.li(v0, diver::dive_anim_next));
  BLOCK(A::update + 0x2BC, 5)
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, diver::dive_anim_next * anim_entry::size + anim_entry::first, v1);
    J(A::update + 0x2D8, r.sh(v1, actor_rec::anim_frame, s0));
  // ---- state 4: return ----
  BLOCK(A::update + 0x2D0, 2)
    JAL(A::return_step, r.move(a0, s0));
  BLOCK(A::update + 0x2D8, 2)                          // every state: the frame's end
    JAL(res_finish_actor_frame, r.move(a0, s0));
  BLOCK(A::update + 0x2E0, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

}  // namespace area04
