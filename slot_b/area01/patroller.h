// The patrolling actor's update routine, which area10 carries as well: an actor that keeps
// moving about its home point (res_patrol_actor_home every frame, in every state, with the
// speed argument (actor_rec.speed >> 3) + 4) and switches between watching (state 1: the
// player within reach 350 leads to state 2) and picking a new target (state 2:
// res_pick_actor_target (actor, 20, 80 + b1, -6 - b2) with the signed area bytes b1 at
// 0x800E77EA and b2 at 0x800E77EC, both arguments as s16; a picked target resets the speed
// and leads back to state 1). Any other state only patrols.
//
// The set-up (flags bit 3 clear) gives shadow 50, turn rate 91, speed and timer 0,
// animation 0 from its first frame, and stores the flags with bit 16 set, then again with
// bit 3 set; it calls no resident set-up routine and leaves the state as it is.
//
// Frame: 40 bytes, s0 (the actor) at sp+24, s1 at +28, ra at +32; sp+16 carries the fifth
// argument of res_patrol_actor_home. Layout: A::code.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area01 {
using namespace psx;

namespace patrol {
constexpr int16_t shadow = 50;
constexpr int16_t turn_rate = 91;
constexpr int16_t reach = 350;
constexpr int16_t pick_spread = 20;
constexpr int16_t pick_base = 80;
constexpr int16_t pick_drop = -6;
constexpr uint32_t pick_byte1 = gv_area_vars + 0x0A;  // s8 (0x800E77EA)
constexpr uint32_t pick_byte2 = gv_area_vars + 0x0C;  // s8 (0x800E77EC)
}  // namespace patrol

PSX_CODE(patroller)
  BLOCK(A::code, 11)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 32, sp);
    r.sw(s1, 28, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, 8);
    r.li(v1, patrol::shadow);
    BNE(v0, zero, A::code + 0x68, r.nop());
  BLOCK(A::code + 0x2C, 15)                           // one-time set-up
    r.lw(a0, actor_rec::anim_table, s0);
    r.sh(v1, actor_rec::shadow_size, s0);
    r.li(v0, patrol::turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.lhu(a0, anim_entry::first, a0);
    r.sh(zero, actor_rec::speed, s0);
    r.sb(zero, actor_rec::timer, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, 1);                                     // bit 16
    r.sb(zero, actor_rec::anim, s0);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.ori(v0, v0, 8);
    r.sw(v0, actor_rec::flags, s0);
    r.sh(a0, actor_rec::anim_frame, s0);
  BLOCK(A::code + 0x68, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(A::code + 0x74, 10)                           // the patrol, every frame
    r.lh(v0, actor_rec::speed, s0);
    r.lh(a1, actor_rec::home, s0);
    r.lh(a2, actor_rec::home + 4, s0);
    r.sra(v0, v0, 3);
    r.lh(a3, actor_rec::range_b, s0);
    r.addiu(v0, v0, 4);
    r.sw(v0, 16, sp);
    r.move(a0, s0);
    JAL(res_patrol_actor_home, r.nop());
  BLOCK(A::code + 0x9C, 4)                            // state dispatch
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, 1);
    BEQ(v1, v0, A::code + 0xBC, r.li(v0, 2));
  BLOCK(A::code + 0xAC, 2)
    BEQ(v1, v0, A::code + 0xDC, r.nop());
  BLOCK(A::code + 0xB4, 2)
    J(A::code + 0x12C, r.nop());
  BLOCK(A::code + 0xBC, 3)                            // state 1: watching
    r.move(a0, s0);
    JAL(res_test_player_in_reach, r.li(a1, patrol::reach));
  BLOCK(A::code + 0xC8, 2)
    BEQ(v0, zero, A::code + 0x12C, r.li(v0, 2));
  BLOCK(A::code + 0xD0, 3)                            // in reach: pick a target next
    r.sb(v0, actor_rec::state, s0);
    J(A::code + 0x12C, r.nop());
  BLOCK(A::code + 0xDC, 16)                           // state 2: picking a target
    r.lui(v0, hi(patrol::pick_byte1));
    r.lb(a2, lo(patrol::pick_byte1), v0);
    r.lui(v1, hi(patrol::pick_byte2));
    r.lb(a3, lo(patrol::pick_byte2), v1);
    r.nop();
    r.move(a0, s0);
    r.li(a1, patrol::pick_spread);
    r.addiu(a2, a2, patrol::pick_base);
    r.li(v0, patrol::pick_drop);
    r.subu(a3, v0, a3);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
    JAL(res_pick_actor_target, r.nop());
  BLOCK(A::code + 0x11C, 2)
    BEQ(v0, zero, A::code + 0x12C, r.li(v0, 1));
  BLOCK(A::code + 0x124, 2)                           // picked: speed 0, watching again
    r.sh(zero, actor_rec::speed, s0);
    r.sb(v0, actor_rec::state, s0);
  BLOCK(A::code + 0x12C, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

}  // namespace area01
