// The event-switched object, an actor kind that stands still and changes its animation on
// the resident program's events; area06 carries it and area15 carries it again, 0xBF0 bytes
// lower. One source, instantiated per carrier with the update routine's address (every
// other code address keeps its distance from it).
//
// The update routine (a0 = actor), once per frame from the resident actor loop: the set-up
// while flags bit 3 is clear (radius 280, second class word 0xC000, flags bits 12 and 25
// cleared and bit 24 set, shadow 0, animation 0 from its first frame, res_actor_init_free
// (actor, 1) when actor_rec.spawn_param is not 0, then bit 3); res_actor_begin_frame (actor,
// radius); event 1 picks variant 1 (res_pick_actor_variant (actor, 2, 1)) and arms
// actor_rec.hit_count with 50; a running hit_count counts down by one a frame and at 0 picks
// variant 3; the event byte is cleared every frame. In state 2, once the animation's frame
// is not below its last, state 1 with animation 0 (after animation 3) or animation 2 (after
// any other), each from its first frame. Frame 24 bytes: s0 (the actor) at sp+16, ra at
// sp+20.
//
// Layout A: A::update, the update routine's guest address.
#pragma once

#include <cstdint>

#include "psx_routine.h"
#include "shared/anim_entry.h"
#include "shared/set_up_mark.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area06 {
using namespace psx;

namespace switched {
constexpr int16_t radius = 280;
constexpr uint16_t hit_class_b = 0xC000;
constexpr uint16_t keep_hi = 0xFCFF, keep_lo = 0xEFFF;   // flags bits 12, 24 and 25 cleared
constexpr uint16_t bit24_hi = 0x0100;
constexpr int16_t init_free = 1;
constexpr int16_t switch_event = 1;
constexpr int16_t variant_kind = 2, variant_on = 1, variant_off = 3;
constexpr int16_t countdown = 50;
constexpr int16_t state_idle = 1, state_playing = 2;
constexpr int16_t anim_last_variant = 3;   // animation 0 follows it, animation 2 any other
}  // namespace switched

PSX_CODE(switched_object_update)
  BLOCK(A::update, 10)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.srl(v0, v0, 3);
    r.andi(v0, v0, 1);
    BNE(v0, zero, A::update + 0x90, r.li(v0, switched::radius));
  BLOCK(A::update + 0x28, 19)                          // one-time set-up
    r.lhu(a2, actor_rec::spawn_param, s0);             // read before the set-up's stores
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, switched::hit_class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, switched::keep_hi);
    r.ori(v1, v1, switched::keep_lo);
    r.and_(v0, v0, v1);
    r.lui(v1, switched::bit24_hi);
    r.or_(v0, v0, v1);
    r.sh(zero, actor_rec::shadow_size, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.sw(v0, actor_rec::flags, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.nop();
    r.lhu(v0, anim_entry::first, v0);
    r.move(a0, s0);
    BEQ(a2, zero, A::update + 0x80, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(A::update + 0x74, 3)                           // placed with a spawn parameter
    r.li(a1, switched::init_free);
    JAL(res_actor_init_free, r.nop());
  BLOCK(A::update + 0x80, 4)
    ACTOR_SET_UP_DONE();
  BLOCK(A::update + 0x90, 3)                           // every frame
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(A::update + 0x9C, 4)                           // event 1: variant 1, the countdown armed
    r.lbu(v0, actor_rec::event, s0);
    r.li(v1, switched::switch_event);
    BNE(v0, v1, A::update + 0xC0, r.move(a0, s0));
  BLOCK(A::update + 0xAC, 3)
    r.li(a1, switched::variant_kind);
    JAL(res_pick_actor_variant, r.li(a2, switched::variant_on));
  BLOCK(A::update + 0xB8, 2)
    r.li(v0, switched::countdown);
    r.sb(v0, actor_rec::hit_count, s0);
  BLOCK(A::update + 0xC0, 4)                           // the countdown; at 0 variant 3
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    BEQ(v0, zero, A::update + 0xEC, r.addiu(v0, v0, -1));
  BLOCK(A::update + 0xD0, 4)
    r.sb(v0, actor_rec::hit_count, s0);
    r.andi(v0, v0, 0xFF);
    BNE(v0, zero, A::update + 0xEC, r.move(a0, s0));
  BLOCK(A::update + 0xE0, 3)
    r.li(a1, switched::variant_kind);
    JAL(res_pick_actor_variant, r.li(a2, switched::variant_off));
  BLOCK(A::update + 0xEC, 4)                           // the event byte cleared on every path
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, switched::state_playing);
    BNE(v1, v0, A::update + 0x160, r.sb(zero, actor_rec::event, s0));
  BLOCK(A::update + 0xFC, 10)                          // state 2: the animation played out?
    r.lbu(a0, actor_rec::anim, s0);
    r.lw(a1, actor_rec::anim_table, s0);
    r.sll(v0, a0, 2);
    r.addu(v0, v0, a1);
    r.lhu(a2, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::last, v0);
    r.nop();
    r.sltu(v0, a2, v0);
    BNE(v0, zero, A::update + 0x160, r.nop());
  BLOCK(A::update + 0x124, 5)
    r.li(v0, switched::state_idle);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, switched::anim_last_variant);
    BNE(a0, v0, A::update + 0x14C, r.nop());
  BLOCK(A::update + 0x138, 5)                          // after animation 3: animation 0
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, v0);
    J(A::update + 0x160, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(A::update + 0x14C, 5)                          // after any other: animation 2 (= the state)
    r.sb(v1, actor_rec::anim, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.nop();
    r.lhu(v0, switched::state_playing * anim_entry::size + anim_entry::first, v0);
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(A::update + 0x160, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

}  // namespace area06
