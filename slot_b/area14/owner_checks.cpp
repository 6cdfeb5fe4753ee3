// The satellite carrier's frame checks: the status and suspend check, the hit reactions and
// the attack sphere.
//
// func_8013EC70 (a0 = actor A; frame 32: s0 +16, s1 +20 the frame offset, ra +24): the area
// status check non-zero removes A and answers 1. Not suspended: 0. Suspended: o = frame -
// first(anim) taken first; the ground test clears vel x and z; the head placed, a step (28),
// the aim vector and the satellite hub; at level 0 with o = 32 the event (11, 1, 0) and
// res_param2 0; answers 1.
//
// func_8013E8CC (a0 = A; frame 24: s0 +16, ra +20): a head hit (the head armed and link kind
// 0xB on the head body): A's link word is the head's for the idle return, the action reset
// and the cry 0xAD, then 0; below level 13 five satellites; animation 11 at level 0, else 9
// with anim_prev 10 (states 4, 5), 1 with 0 (states 6, 7) or 1 with 4; the head disarmed and
// model 0xA5. Else a body hit (flags bit 20, cleared): model 0x56, then at level 0 the
// remains and the removal - after which the carrier's frame ends: the routine returns to the
// update routine's end (0x8013F36C) - else state 5 with hit_count 0 (states 4, 5), a 30-frame
// re-arm count (states 6, 7) or state 2. Every call then: the re-arm count - 1 while
// non-zero, the head armed again when it reaches 0.
//
// func_8013EAD4 (a0 = A; frame 40: sp+16..24 the stack arguments, s0 +32, ra +36): a running
// pause (actor_rec.timer) counts down, res_apply_actor_param when it runs out; else a contact
// of sphere 0 (6): the cry 0x1C, pause 30, state 7, turn rate 56, hit_count 20 and
// res_enter_actor_state; else in states 6 and 7 a new sphere of radius 270, 160 above the
// position (class words 1, 0x203), kept in actor_rec.sphere.
#include "psx_routine.h"
#include "guest/area14/owner.h"
#include "guest/area14/words.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area14;

namespace {
constexpr int16_t first_of(int k) { return static_cast<int16_t>(anim_entry::size * k + anim_entry::first); }
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t vel_x = actor_rec::vel, vel_z = actor_rec::vel + 4;
constexpr int16_t head_cry = 0xAD, head_model = 0xA5, body_model = 0x56, contact_cry = 0x1C;
constexpr int16_t hit_anim_last = 11, hit_anim_group45 = 9, hit_anim_other = 1;
constexpr uint16_t hit_hi = a14_hit_bit >> 16, keep_hit_hi = 0xFFEF;
constexpr int16_t pause_frames = 30, attack_state = 7, attack_turn = 56, attack_count = 20;
constexpr int16_t sphere_radius = 270, sphere_lift = 160, sphere_class_a = 1, sphere_class_b = 0x203;
constexpr int16_t owner_step = 28;

constexpr uint32_t rearm = 0x8013EA98, hits_done = 0x8013EAC4;
constexpr uint32_t attack_done = 0x8013EBB0;
constexpr uint32_t checks_done = 0x8013ED34, checks_one = 0x8013ED30;
constexpr uint32_t root_done = 0x8013F36C;             // the update routine's return
constexpr int16_t hits_ra_slot = 20;

// After a body hit's removal the carrier's frame ends: the hit reactions return to the
// update routine's end instead of its next check (their saved return address is replaced).
PSX_INLINE void end_carrier_frame(Cpu& r) {
    r.hand_over();
    psx_flush_cycles();
    r.ctx->write32(r.get(sp) + hits_ra_slot, root_done);
}
}  // namespace

// 6 instructions with the delay slot: to T unless the state of the actor in s0 is 4 or 5;
// leaves v1 = the state and v0 = state - 6.
#define UNLESS_STATE_4_OR_5(T)                          \
    r.lbu(v1, actor_rec::state, s0);                    \
    r.nop();                                            \
    r.addiu(v0, v1, -4);                                \
    r.sltiu(v0, v0, 2);                                 \
    BEQ(v0, zero, T, r.addiu(v0, v1, -6))

// ---- the hit reactions ----

// The body holds every block of the unit but those "only in the plain function": 0x8013E8CC, 0x8013E8EC,
// 0x8013E904, 0x8013E9F4, 0x8013EA0C.
PSX_BODY_ACCEPTS(8013E8CC, 8013E90C, 8013E914, 8013E920, 8013E934, 8013E93C, 8013E94C, 8013E964, 8013E97C,
                 8013E99C, 8013E9A8, 8013E9C0, 8013E9D4, 8013E9D8, 8013E9EC, 8013EA24, 8013EA34, 8013EA3C,
                 8013EA44, 8013EA4C, 8013EA64, 8013EA74, 8013EA80, 8013EA8C, 8013EA98, 8013EAAC, 8013EABC,
                 8013EAC4)
PSX_ROUTINE(8013E8CC, 8013E90C, 8013E914, 8013E920, 8013E9EC, 8013EA24, 8013EA3C, 8013EA44, 8013EA98)
  BLOCK(0x8013E8CC, 8)
    r.lui(v1, hi(a14_head_armed));
    r.addiu(sp, sp, -24);
    r.lw(v0, lo(a14_head_armed), v1);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    BEQ(v0, zero, 0x8013E9F4, r.nop());                // the head disarmed
  BLOCK(0x8013E8EC, 6)
    r.lw(v0, lo(a14_head_body_link), v1);
    r.nop();
    r.srl(a0, v0, 28);
    r.li(a1, a14_head_kind);
    BNE(a0, a1, 0x8013E9F4, r.move(a0, s0));
  BLOCK(0x8013E904, 2)                                 // a head hit
    JAL(res_return_actor_idle, r.sw(v0, actor_rec::link, s0));
  BLOCK(0x8013E90C, 2)
    JAL(res_reset_actor_action, r.move(a0, s0));
  BLOCK(0x8013E914, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, head_cry));
  BLOCK(0x8013E920, 5)
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.sw(zero, actor_rec::link, s0);
    r.sltiu(v0, v0, a14_low_level);
    BEQ(v0, zero, 0x8013E93C, r.li(v0, 5));
  BLOCK(0x8013E934, 2)                                 // low: five satellites
    r.lui(v1, hi(a14_satellite_count));
    r.sw(v0, lo(a14_satellite_count), v1);
  BLOCK(0x8013E93C, 4)
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.nop();
    BNE(v0, zero, 0x8013E964, r.nop());
  BLOCK(0x8013E94C, 6)                                 // level 0: animation 11
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, hit_anim_last);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, first_of(hit_anim_last), v1);
    J(0x8013E9D8, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013E964, 6)
    UNLESS_STATE_4_OR_5(0x8013E99C);
  BLOCK(0x8013E97C, 8)                                 // states 4, 5: animation 9
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, hit_anim_group45);
    r.sb(v0, actor_rec::anim, s0);
    r.li(v0, 10);
    r.sb(v0, actor_rec::anim_prev, s0);
    r.lhu(v0, first_of(hit_anim_group45), v1);
    J(0x8013E9D8, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013E99C, 3)
    r.sltiu(v0, v0, 2);
    BEQ(v0, zero, 0x8013E9C0, r.li(v1, hit_anim_other));
  BLOCK(0x8013E9A8, 6)                                 // states 6, 7: animation 1, anim_prev 0
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(v1, actor_rec::anim, s0);
    r.lhu(v0, first_of(hit_anim_other), v0);
    r.sb(zero, actor_rec::anim_prev, s0);
    J(0x8013E9D8, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013E9C0, 5)                                 // other states: animation 1, anim_prev 4
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(v1, actor_rec::anim, s0);
    r.lhu(v0, first_of(hit_anim_other), v0);
    r.li(v1, 4);
    r.sb(v1, actor_rec::anim_prev, s0);
  BLOCK(0x8013E9D4, 1)
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(0x8013E9D8, 5)                                 // the head disarmed
    r.lui(v0, hi(a14_head_armed));
    r.sw(zero, lo(a14_head_armed), v0);
    r.move(a0, s0);
    JAL(res_set_object_model, r.li(a1, head_model));
  BLOCK(0x8013E9EC, 2)
    J(rearm, r.nop());
  BLOCK(0x8013E9F4, 6)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.lui(v1, hit_hi);
    r.and_(v1, v0, v1);
    BEQ(v1, zero, rearm, r.lui(v1, keep_hit_hi));       // no body hit
  BLOCK(0x8013EA0C, 6)                                 // a body hit: bit 20 cleared
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.move(a0, s0);
    JAL(res_set_object_model, r.li(a1, body_model));
  BLOCK(0x8013EA24, 4)
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.nop();
    BNE(v0, zero, 0x8013EA4C, r.nop());
  BLOCK(0x8013EA34, 2)                                 // level 0: the remains and the removal
    JAL(a14_owner_remains, r.move(a0, s0));
  BLOCK(0x8013EA3C, 2)
    JAL(a14_owner_remove, r.move(a0, s0));
  BLOCK(0x8013EA44, 2)
    end_carrier_frame(r);
    J(rearm, r.nop());
  BLOCK(0x8013EA4C, 6)
    UNLESS_STATE_4_OR_5(0x8013EA74);
  BLOCK(0x8013EA64, 4)                                 // states 4, 5: state 5
    r.li(v0, 5);
    r.sb(v0, actor_rec::state, s0);
    J(rearm, r.sb(zero, actor_rec::hit_count, s0));
  BLOCK(0x8013EA74, 3)
    r.sltiu(v0, v0, 2);
    BEQ(v0, zero, 0x8013EA8C, r.li(v0, a14_rearm_frames));
  BLOCK(0x8013EA80, 3)                                 // states 6, 7: the re-arm count
    r.lui(v1, hi(a14_rearm_count));
    J(rearm, r.sw(v0, lo(a14_rearm_count), v1));
  BLOCK(0x8013EA8C, 3)                                 // other states: state 2
    r.move(a0, s0);
    JAL(a14_enter_state2, r.nop());
  BLOCK(rearm, 5)                                      // the re-arm count-down
    r.lui(v1, hi(a14_rearm_count));
    r.lw(v0, lo(a14_rearm_count), v1);
    r.nop();
    BEQ(v0, zero, hits_done, r.nop());
  BLOCK(0x8013EAAC, 4)
    r.addiu(v0, v0, -1);
    r.sw(v0, lo(a14_rearm_count), v1);
    BNE(v0, zero, hits_done, r.nop());
  BLOCK(0x8013EABC, 2)
    r.li(v0, 1);
    r.sw(v0, lo(a14_head_armed), v1);
  BLOCK(hits_done, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the attack sphere ----

// The body holds every block of the unit but those "only in the plain function": 0x8013EAD4, 0x8013EAF4,
// 0x8013EB04, 0x8013EB14.
PSX_BODY_ACCEPTS(8013EAD4, 8013EB0C, 8013EB20, 8013EB2C, 8013EB34, 8013EB5C, 8013EB64, 8013EB7C, 8013EBAC,
                 8013EBB0)
PSX_ROUTINE(8013EAD4, 8013EB0C, 8013EB20, 8013EB34, 8013EB5C, 8013EBAC)
  BLOCK(0x8013EAD4, 8)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    r.lbu(v0, actor_rec::timer, a0);
    r.nop();
    BEQ(v0, zero, 0x8013EB14, r.addiu(v0, v0, -1));    // no pause
  BLOCK(0x8013EAF4, 4)
    r.sb(v0, actor_rec::timer, s0);
    r.andi(v0, v0, 0xFF);
    BNE(v0, zero, attack_done, r.nop());
  BLOCK(0x8013EB04, 2)                                 // the pause over
    JAL(res_apply_actor_param, r.move(a0, s0));
  BLOCK(0x8013EB0C, 2)
    J(attack_done, r.nop());
  BLOCK(0x8013EB14, 3)
    r.move(a0, s0);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x8013EB20, 3)
    r.li(v1, a14_attack_contact);
    BNE(v0, v1, 0x8013EB64, r.move(a0, s0));
  BLOCK(0x8013EB2C, 2)                                 // a contact: state 7
    JAL(res_play_actor_sound, r.li(a1, contact_cry));
  BLOCK(0x8013EB34, 10)
    r.li(v0, pause_frames);
    r.sb(v0, actor_rec::timer, s0);
    r.li(v0, attack_state);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, attack_turn);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, attack_count);
    r.sb(v0, actor_rec::hit_count, s0);
    JAL(res_enter_actor_state, r.move(a0, s0));
  BLOCK(0x8013EB5C, 2)
    J(attack_done, r.nop());
  BLOCK(0x8013EB64, 6)
    r.lbu(v0, actor_rec::state, s0);
    r.nop();
    r.addiu(v0, v0, -6);
    r.sltiu(v0, v0, 2);
    BEQ(v0, zero, attack_done, r.lh(a2, pos_x, s0));   // not in states 6, 7
  BLOCK(0x8013EB7C, 12)                                // a new sphere
    r.lh(v0, pos_y, s0);
    r.lh(v1, pos_z, s0);
    r.addiu(v0, v0, -sphere_lift);
    r.sll(a3, v0, 16);
    r.sw(v1, 16, sp);
    r.sra(a3, a3, 16);
    r.li(v0, sphere_class_a);
    r.sw(v0, 20, sp);
    r.li(v0, sphere_class_b);
    r.sw(v0, 24, sp);
    JAL(res_actor_add_sphere, r.li(a1, sphere_radius));
  BLOCK(0x8013EBAC, 1)
    r.sw(v0, actor_rec::sphere, s0);
  BLOCK(attack_done, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- the status and suspend check ----

PSX_ROUTINE(8013EC70, 8013EC88, 8013EC98, 8013ECD4, 8013ECEC, 8013ECF8, 8013ED00, 8013ED08, 8013ED2C)
  BLOCK(0x8013EC70, 6)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    JAL(a14_status_check, r.sw(s1, 20, sp));
  BLOCK(0x8013EC88, 2)
    BEQ(v0, zero, 0x8013ECA0, r.lbu(v1, actor_rec::suspend, s0));
  BLOCK(0x8013EC90, 2)                                 // the area is over: removed
    JAL(a14_owner_remove, r.move(a0, s0));
  BLOCK(0x8013EC98, 2)
    J(checks_done, r.li(v0, 1));
  BLOCK(0x8013ECA0, 2)
    BEQ(v1, zero, checks_done, r.move(v0, zero));      // not suspended
  BLOCK(0x8013ECA8, 11)                                // suspended: the frame offset first
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.lhu(a2, actor_rec::anim_frame, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, anim_entry::first, v0);
    r.nop();
    r.subu(s1, a2, v1);
    r.move(a0, s0);
    JAL(res_check_actor_ground, r.move(a1, zero));
  BLOCK(0x8013ECD4, 2)
    BEQ(v0, zero, 0x8013ECE4, r.nop());
  BLOCK(0x8013ECDC, 2)                                 // on the ground: no drift
    r.sh(zero, vel_x, s0);
    r.sh(zero, vel_z, s0);
  BLOCK(0x8013ECE4, 2)
    JAL(a14_head_place, r.move(a0, s0));
  BLOCK(0x8013ECEC, 3)
    r.move(a0, s0);
    JAL(res_apply_actor_step, r.li(a1, owner_step));
  BLOCK(0x8013ECF8, 2)
    JAL(a14_aim_vector, r.move(a0, s0));
  BLOCK(0x8013ED00, 2)
    JAL(sat_hub, r.move(a0, s0));
  BLOCK(0x8013ED08, 4)
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.nop();
    BNE(v0, zero, checks_one, r.nop());
  BLOCK(0x8013ED18, 3)
    r.li(v0, a14_event_frame);
    BNE(s1, v0, checks_one, r.nop());
  BLOCK(0x8013ED24, 2)                                 // level 0, 32 frames in: the event
    JAL(a14_owner_event, r.nop());
  BLOCK(0x8013ED2C, 1)
    r.sb(zero, actor_rec::res_param2, s0);
  BLOCK(checks_one, 1)
    r.li(v0, 1);
  BLOCK(checks_done, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
