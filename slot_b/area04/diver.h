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
// Every other code address keeps its distance from its routine's start.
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
#include "guest/records.h"
#include "guest/resident.h"

namespace area04 {
using namespace psx;

namespace diver {
constexpr uint32_t player = gv_player;                            // its actor_rec.pos: the dive's aim
constexpr int16_t pos_y = actor_rec::pos + 4;
constexpr int16_t pos_z = actor_rec::pos + 8;
constexpr int16_t home_y = actor_rec::home + 2;
constexpr int16_t target_y = actor_rec::target + 2;
constexpr int16_t target_z = actor_rec::target + 4;
constexpr int16_t flags_hi = actor_rec::flags + 2;                // bit 16 of the flags is its bit 0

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
constexpr int16_t flight = 8;                   // a1 of the resident flight routines
// hover and wind-up
constexpr int16_t view_angle = 360, view_cos = -4096, view_range = 1024;
constexpr int16_t step_timer = -1;
constexpr int16_t wind_up_anim = 2;
constexpr int16_t wind_up_cry = 98;
constexpr int16_t turn_at_once = 0x1000;
constexpr int16_t dive_lead = 10;               // the dive starts 10 frames before the last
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
constexpr int16_t sphere_class_a = 1, sphere_class_b = 0x103;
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
  BLOCK(A::dive_step, 6)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(A::dive_step + 0x18, 3)
    r.li(v1, diver::contact_code);
    BNE(v0, v1, A::dive_step + 0x34, r.move(a0, s0));
  BLOCK(A::dive_step + 0x24, 2)                        // contact: the cry, then home
    JAL(res_play_actor_sound, r.li(a1, diver::contact_cry));
  BLOCK(A::dive_step + 0x2C, 2)
    J(A::dive_step + 0x80, r.nop());
  BLOCK(A::dive_step + 0x34, 5)                        // flags bit 16: the resident picker
    r.lhu(v0, diver::flags_hi, s0);
    r.li(a1, diver::pick_a);
    r.andi(v0, v0, diver::dive_bit16_hi);
    BEQ(v0, zero, A::dive_step + 0x54, r.li(a2, diver::pick_b));
  BLOCK(A::dive_step + 0x48, 3)
    r.move(a0, s0);
    JAL(res_pick_actor_target, r.move(a3, zero));
  BLOCK(A::dive_step + 0x54, 9)
    r.lh(v0, actor_rec::speed, s0);
    r.nop();
    r.lh(a1, actor_rec::target, s0);
    r.lh(a2, diver::target_y, s0);
    r.lh(a3, diver::target_z, s0);
    r.sra(v0, v0, 3);
    r.sw(v0, 16, sp);
    JAL(res_move_actor_toward, r.move(a0, s0));
  BLOCK(A::dive_step + 0x78, 2)
    BEQ(v0, zero, A::dive_step + 0x90, r.nop());
  BLOCK(A::dive_step + 0x80, 2)                        // the target reached, or the contact's end
    JAL(A::enter_return, r.move(a0, s0));
  BLOCK(A::dive_step + 0x88, 2)
    J(A::dive_step + 0x114, r.nop());
  BLOCK(A::dive_step + 0x90, 15)                       // on the way: fly and strike
    r.lhu(v0, actor_rec::vel, s0);
    r.lhu(v1, actor_rec::vel + 2, s0);
    r.lhu(a0, actor_rec::vel + 4, s0);
    r.sh(v0, actor_rec::work_vec, s0);
    r.sh(v1, actor_rec::work_vec + 2, s0);
    r.sh(a0, actor_rec::work_vec + 4, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, diver::keep_hi);
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
    r.lui(v1, diver::bit23_hi);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(A::dive_step + 0xCC, 17)
    r.lhu(a1, actor_rec::radius, s0);
    r.lh(a2, actor_rec::pos, s0);
    r.lhu(a3, diver::pos_y, s0);
    r.lh(v0, diver::pos_z, s0);
    r.li(v1, diver::sphere_class_a);
    r.sw(v1, 20, sp);
    r.li(v1, diver::sphere_class_b);
    r.sw(v1, 24, sp);
    r.sw(v0, 16, sp);
    r.addiu(a1, a1, diver::sphere_grow);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.addiu(a3, a3, diver::sphere_lift);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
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
  BLOCK(A::update + 0x11C, 3)
    r.move(a0, s0);
    JAL(res_update_actor_flight_b, r.li(a1, diver::flight));
  BLOCK(A::update + 0x128, 2)
    JAL(A::clearance, r.move(a0, s0));
  BLOCK(A::update + 0x130, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, diver::step_timer));
  BLOCK(A::update + 0x13C, 2)
    BNE(v0, zero, A::update + 0x2D8, r.move(a0, s0));
  BLOCK(A::update + 0x144, 4)
    r.li(a1, diver::view_angle);
    r.li(a2, diver::view_cos);
    JAL(res_test_player_in_view, r.li(a3, diver::view_range));
  BLOCK(A::update + 0x154, 2)
    BEQ(v0, zero, A::update + 0x2D8, r.nop());
  BLOCK(A::update + 0x15C, 2)                          // seen: wind up
    JAL(A::wind_up, r.move(a0, s0));
  BLOCK(A::update + 0x164, 2)
    J(A::update + 0x2D8, r.nop());
  // ---- state 2: wind-up ----
  BLOCK(A::update + 0x16C, 17)                         // face the player at once
    r.lui(s1, hi(diver::player));
    r.addiu(s1, s1, lo(diver::player));
    r.lhu(v0, actor_rec::pos, s1);
    r.lhu(v1, actor_rec::pos, s0);
    r.lhu(a2, diver::pos_z, s1);
    r.lhu(a0, diver::pos_z, s0);
    r.li(t0, diver::turn_at_once);
    r.sw(t0, 16, sp);
    r.subu(v0, v0, v1);
    r.sll(a1, v0, 16);
    r.sra(a1, a1, 16);
    r.subu(a2, a2, a0);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.move(a0, s0);
    JAL(res_turn_actor_toward, r.move(a3, zero));
  BLOCK(A::update + 0x1B0, 10)                         // 10 frames before the last: dive
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v1, anim_entry::last, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.addiu(v1, v1, -diver::dive_lead);
    r.slt(v0, v0, v1);
    BNE(v0, zero, A::update + 0x2D8, r.li(v0, diver::state_dive));
  BLOCK(A::update + 0x1D8, 17)                         // the dive starts
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, diver::dive_bit16_hi);
    r.sh(zero, actor_rec::speed, s0);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(v0, actor_rec::pos, s1);
    r.lhu(v1, diver::pos_z, s1);
    r.sh(v0, actor_rec::target, s0);
    r.lhu(v0, diver::pos_y, s1);
    r.sh(v1, diver::target_z, s0);
    r.sb(zero, actor_rec::timer, s0);
    r.addiu(v0, v0, diver::aim_above);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    J(A::update + 0x2D8, r.sh(v0, diver::target_y, s0));
  // ---- state 3: dive ----
  BLOCK(A::update + 0x21C, 5)                          // the dive's frame counter, 0..3
    r.lbu(v0, actor_rec::timer, s0);
    r.nop();
    r.sltiu(v1, v0, diver::cry_frame);
    BEQ(v1, zero, A::update + 0x248, r.addiu(v0, v0, 1));
  BLOCK(A::update + 0x230, 4)
    r.sb(v0, actor_rec::timer, s0);
    r.andi(v0, v0, 0xFF);
    BNE(v0, s1, A::update + 0x248, r.move(a0, s0));   // s1 = 3 in this state
  BLOCK(A::update + 0x240, 2)
    JAL(res_play_actor_sound, r.li(a1, diver::dive_cry));
  BLOCK(A::update + 0x248, 2)
    JAL(A::dive_step, r.move(a0, s0));
  BLOCK(A::update + 0x250, 5)                          // the floor test, after every step
    r.move(a0, s0);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_get_actor_floor, r.move(a3, zero));
  BLOCK(A::update + 0x264, 6)
    r.lw(v1, diver::pos_y, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v0, v1);
    BEQ(v0, zero, A::update + 0x28C, r.nop());
  BLOCK(A::update + 0x27C, 2)                          // below the floor: home
    JAL(A::enter_return, r.move(a0, s0));
  BLOCK(A::update + 0x284, 2)
    J(A::update + 0x2D8, r.nop());
  BLOCK(A::update + 0x28C, 10)                         // animation 2 run out: animation 4
    r.lbu(a0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, a0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::last, v0);
    r.nop();
    r.sltu(v1, v1, v0);
    BNE(v1, zero, A::update + 0x2D8, r.li(v0, diver::dive_anim));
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
