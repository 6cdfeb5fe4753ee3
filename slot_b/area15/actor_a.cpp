// Actor A's update routine 0x8013DCA0 (a0 = actor_rec A, kept in s0; no result), its set-up
// 0x8013DA40, its movement step 0x8013DC58 and the vertical-motion ramp 0x8013DBC4.
//
// Update, once per frame: the set-up while flags bit 3 is clear (then bit 3);
// res_actor_begin_frame (A, radius); event 4: the release 0x8013D81C, event := 0 and the
// frame ends. Else aux_count := 1 once the body is gone (gv_area15_body_live 0), then the
// state by a compare chain (s1 = 3; 3, then below 4 only 1, from 4 up only 4; any other
// value: no state work):
//   1 move    the contact check 0x8013D870, the movement step; link kind 0xB: state 3 (over
//             a state 4 the check may have set);
//   3 attack  animation 0: frame + 1 and the movement step; another animation (first frame
//             f): sound 174 at frame f + 32, the effect burst 0x8013D6A4 at f + 65 (exact
//             matches). Then at or past the animation's last frame: animation 0 goes on as
//             animation 2 from its first frame, any other ends the attack (state 1,
//             animation 0 from its first frame);
//   4 hurt    model 7 (hit_count odd) or 129, the movement step, res_run_actor_timer (A, -1);
//             0: model 7 and state 1.
// Then the body placement 0x8013D918. Frame 32: s0 +16, s1 +20, ra +24.
//
// Set-up: shadow 600, radius 500, height 1100, turn rate 11, hit_timer 10, flags bit 12
// cleared and bit 9 set; res_actor_init_linked (A, 0), res_actor_init_free (A, 1); state 1,
// animation 0 from its first frame, flags bit 13; the attached objects 42 and 45 (kind 3) at
// +0x74 and +0x78; flags bit 23 cleared, bit 22 set; target y := pos y; gv_area15_body
// radius 150, height 300, class words 0 and 0x8103, marker and body at (pos x, pos y - 1200,
// pos z) (16-bit, the body's words sign-extended); res_link_body (4, body, A),
// res_add_point_marker (marker), res_spawn_object (27, 0, A's byte +0xCB); live := 1 (v0 =
// 1). Frame 32: s0 +16, s1 (the marker from 0x8013DAEC on) +20, ra +24.
//
// Movement step: the animation cue 0x8013D780, res_actor_prepare_move (A, 10, 0, 0),
// res_apply_actor_velocity (A; a1 as the resident call left it), the ramp. Frame 24: s0 +16,
// ra +20.
//
// Ramp (a leaf, the actor in a1): dy = pos y - target y (s16), counted 0 while flag_8e is 5
// or 6; r = work_d4: standing still it moves 10 toward 0 (0 not written), moving it moves 10
// with dy (down positive) while |r| < 113; target y := the low half of pos y (v0 left so).
#include "psx_routine.h"
#include "guest/area15/actor_a.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area15;

namespace {
constexpr uint32_t set_up_done = 0x8, kind_flag = 0x1000, hit_flag = 0x200, placed_flag = 0x2000;
constexpr uint32_t keep_bit_23 = 0xFF3FFFFF, bit_22 = 0x400000;
constexpr uint32_t event_release = 4;
constexpr uint32_t page = 0x80140000;                 // the page of the body, marker and flag
static_assert(hi(gv_area15_body_live) == hi(page) && lo(page) == 0);
constexpr int16_t body_from_marker = static_cast<int16_t>(gv_area15_body - gv_area15_marker);
constexpr int16_t live_from_marker = static_cast<int16_t>(gv_area15_body_live - gv_area15_marker);
static_assert(live_from_marker == 8);
// A field of gv_area15_body from the marker in s1.
constexpr int16_t body_field(uint32_t f) { return static_cast<int16_t>(body_from_marker + static_cast<int16_t>(f)); }
constexpr int16_t target_y = actor_rec::target + 2;
constexpr int16_t move_speed = 10;
constexpr int16_t ramp_step = 10, ramp_top = 113;
constexpr int16_t cue_sound_frame = 32, cue_burst_frame = 65;
constexpr uint32_t attack_anim = 2;
constexpr uint32_t place = 0x8013DEB4, done = 0x8013DEBC, end_test = 0x8013DDF8;
}  // namespace

// 4 instructions: one axis of the set-up's marker and body: the low half in RD stored to the
// marker's halfword at OFF and, sign-extended, to the body's word at 2 OFF (s1 = the marker).
#define SETUP_AXIS(RD, OFF)                           \
    r.sh(RD, OFF, s1);                                \
    r.sll(RD, RD, 16);                                \
    r.sra(RD, RD, 16);                                \
    r.sw(RD, body_from_marker + 2 * (OFF), s1)

// ---- the set-up ----
// The body holds "the code from 0x8013DA98 on".
PSX_BODY_FROM(8013DA40, 0x8013DA98)
PSX_ROUTINE(8013DA40, 8013DA98, 8013DAA4, 8013DAD8, 8013DAEC, 8013DB8C, 8013DB94, 8013DBA4)
  BLOCK(0x8013DA40, 22)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.li(v0, a15_shadow);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, a15_radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, a15_height);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, a15_turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, a15_hit_timer);
    r.sb(v0, actor_rec::hit_timer, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, ~kind_flag);
    r.and_(v0, v0, v1);
    r.ori(v0, v0, hit_flag);
    r.sw(v0, actor_rec::flags, s0);
    JAL(res_actor_init_linked, r.move(a1, zero));
  BLOCK(0x8013DA98, 3)
    r.move(a0, s0);
    JAL(res_actor_init_free, r.li(a1, 1));
  BLOCK(0x8013DAA4, 13)                               // state 1, animation 0
    r.li(v0, 1);
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.ori(v0, v0, placed_flag);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(v1, anim_entry::first, v1);
    r.move(a0, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
    r.li(a1, a15_attach_kind);
    JAL(res_attach_actor_object, r.li(a2, a15_attach_first));
  BLOCK(0x8013DAD8, 5)
    r.sw(v0, actor_rec::attach, s0);
    r.move(a0, s0);
    r.li(a1, a15_attach_kind);
    JAL(res_attach_actor_object, r.li(a2, a15_attach_second));
  BLOCK(0x8013DAEC, 40)                               // the carried body, 1200 above
    r.sw(v0, actor_rec::attach_b, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, keep_bit_23);
    r.and_(v0, v0, v1);
    r.lui(v1, bit_22 >> 16);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(v0, actor_rec::pos + 4, s0);
    r.lui(s1, hi(gv_area15_marker));
    r.addiu(s1, s1, lo(gv_area15_marker));
    r.sh(v0, target_y, s0);
    r.li(v0, a15_body_radius);
    r.sh(v0, body_field(body_rec::radius), s1);
    r.li(v0, a15_body_height);
    r.sh(v0, body_field(body_rec::height), s1);
    r.sh(zero, body_field(body_rec::class_a), s1);
    r.li(v0, a15_body_class_b);
    r.sh(v0, body_field(body_rec::class_b), s1);
    r.lhu(v0, actor_rec::pos, s0);
    r.lhu(v1, actor_rec::pos + 4, s0);
    SETUP_AXIS(v0, 0);
    r.addiu(v1, v1, -static_cast<int16_t>(a15_body_rise));
    SETUP_AXIS(v1, 2);
    r.lhu(v0, actor_rec::pos + 8, s0);
    r.nop();
    SETUP_AXIS(v0, 4);
    r.li(a0, a15_body_list);
    r.addiu(a1, s1, body_from_marker);
    JAL(res_link_body, r.move(a2, s0));
  BLOCK(0x8013DB8C, 2)
    JAL(res_add_point_marker, r.move(a0, s1));
  BLOCK(0x8013DB94, 4)
    r.lb(a2, actor_rec::index, s0);
    r.li(a0, a15_spawn_kind);
    JAL(res_spawn_object, r.move(a1, zero));
  BLOCK(0x8013DBA4, 8)
    r.lui(v1, hi(gv_area15_body_live));
    r.li(v0, 1);
    r.sw(v0, lo(gv_area15_body_live), v1);            // the body is live
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the vertical-motion ramp ----
PSX_ROUTINE(8013DBC4)
  BLOCK(0x8013DBC4, 9)
    r.move(a1, a0);
    r.lh(v1, target_y, a1);                           // the previous y
    r.lw(v0, actor_rec::pos + 4, a1);
    r.lbu(a0, actor_rec::flag_8e, a1);
    r.subu(v1, v0, v1);                               // dy
    r.addiu(a0, a0, -5);
    r.sltiu(a0, a0, 2);
    BEQ(a0, zero, 0x8013DBEC, r.nop());
  BLOCK(0x8013DBE8, 1)
    r.move(v1, zero);                                 // flag_8e 5 or 6: as standing still
  BLOCK(0x8013DBEC, 2)
    BNE(v1, zero, 0x8013DC1C, r.nop());
  BLOCK(0x8013DBF4, 4)                                // standing still: 10 back toward 0
    r.lh(a0, actor_rec::work_d4, a1);
    r.nop();
    BLEZ(a0, 0x8013DC0C, r.addiu(v0, a0, -ramp_step));
  BLOCK(0x8013DC04, 2)
    J(0x8013DC4C, r.sh(v0, actor_rec::work_d4, a1));
  BLOCK(0x8013DC0C, 2)
    BGEZ(a0, 0x8013DC4C, r.addiu(v0, a0, ramp_step)); // 0 stays unwritten
  BLOCK(0x8013DC14, 2)
    J(0x8013DC4C, r.sh(v0, actor_rec::work_d4, a1));
  BLOCK(0x8013DC1C, 4)                                // moving: 10 with dy below |113|
    r.lh(a0, actor_rec::work_d4, a1);
    r.nop();
    BGEZ(a0, 0x8013DC30, r.move(v0, a0));
  BLOCK(0x8013DC2C, 1)
    r.negu(v0, a0);
  BLOCK(0x8013DC30, 3)
    r.slti(v0, v0, ramp_top);
    BEQ(v0, zero, 0x8013DC4C, r.nop());
  BLOCK(0x8013DC3C, 2)
    BLEZ(v1, 0x8013DC48, r.addiu(v0, a0, -ramp_step));
  BLOCK(0x8013DC44, 1)
    r.addiu(v0, a0, ramp_step);                       // moving down
  BLOCK(0x8013DC48, 1)
    r.sh(v0, actor_rec::work_d4, a1);
  BLOCK(0x8013DC4C, 3)
    r.lhu(v0, actor_rec::pos + 4, a1);
    JR(ra, r.sh(v0, target_y, a1));
PSX_END

// ---- the movement step ----
PSX_ROUTINE(8013DC58, 8013DC6C, 8013DC80, 8013DC88, 8013DC90)
  BLOCK(0x8013DC58, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    JAL(a15_anim_cue, r.move(s0, a0));
  BLOCK(0x8013DC6C, 5)
    r.move(a0, s0);
    r.li(a1, move_speed);
    r.move(a2, zero);
    JAL(res_actor_prepare_move, r.move(a3, zero));
  BLOCK(0x8013DC80, 2)
    JAL(res_apply_actor_velocity, r.move(a0, s0));
  BLOCK(0x8013DC88, 2)
    JAL(a15_vertical_ramp, r.move(a0, s0));
  BLOCK(0x8013DC90, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the update routine ----
// The body holds "the same guest code from 0x8013DCD4 on".
PSX_BODY_FROM(8013DCA0, 0x8013DCD4)
PSX_ROUTINE(8013DCA0, 8013DCD4, 8013DCF0, 8013DD08, 8013DD64, 8013DD6C, 8013DDAC, 8013DDE0, 8013DDF8, 8013DE88,
            8013DE90, 8013DE9C, 8013DEAC, 8013DEBC)
  BLOCK(0x8013DCA0, 11)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.li(v1, set_up_done);
    r.and_(v0, v0, v1);
    BNE(v0, zero, 0x8013DCE4, r.nop());               // set up already
  BLOCK(0x8013DCCC, 2)
    JAL(a15_actor_setup, r.move(a0, s0));
  BLOCK(0x8013DCD4, 4)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, set_up_done);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(0x8013DCE4, 3)
    r.move(a0, s0);
    JAL(res_actor_begin_frame, r.lh(a1, actor_rec::radius, s0));
  BLOCK(0x8013DCF0, 4)
    r.lbu(v1, actor_rec::event, s0);
    r.li(v0, event_release);
    BNE(v1, v0, 0x8013DD10, r.lui(v1, hi(page)));
  BLOCK(0x8013DD00, 2)                                // event 4: the release ends the frame
    JAL(a15_body_release, r.move(a0, s0));
  BLOCK(0x8013DD08, 2)
    J(done, r.sb(zero, actor_rec::event, s0));
  BLOCK(0x8013DD10, 4)
    r.lw(v0, lo(gv_area15_body_live), v1);
    r.li(v1, 1);
    BNE(v0, zero, 0x8013DD24, r.li(s1, 3));
  BLOCK(0x8013DD20, 1)
    r.sh(v1, actor_rec::aux_count, s0);               // the body is gone
  BLOCK(0x8013DD24, 4)                                // the state: 3, then 1, then 4
    r.lbu(v0, actor_rec::state, s0);
    r.nop();
    BEQ(v0, s1, 0x8013DD88, r.slti(a0, v0, 4));
  BLOCK(0x8013DD34, 2)
    BEQ(a0, zero, 0x8013DD4C, r.li(a1, 4));
  BLOCK(0x8013DD3C, 2)
    BEQ(v0, v1, 0x8013DD5C, r.nop());
  BLOCK(0x8013DD44, 2)
    J(place, r.nop());
  BLOCK(0x8013DD4C, 2)
    BEQ(v0, a1, 0x8013DE58, r.nop());
  BLOCK(0x8013DD54, 2)
    J(place, r.nop());
  BLOCK(0x8013DD5C, 2)                                // 1: move
    JAL(a15_contact_check, r.move(a0, s0));
  BLOCK(0x8013DD64, 2)
    JAL(a15_move_step, r.move(a0, s0));
  BLOCK(0x8013DD6C, 5)
    r.lw(v0, actor_rec::link, s0);
    r.li(v1, a15_attack_kind);
    r.srl(v0, v0, 28);
    BNE(v0, v1, place, r.nop());
  BLOCK(0x8013DD80, 2)
    J(place, r.sb(s1, actor_rec::state, s0));         // the attack
  BLOCK(0x8013DD88, 4)                                // 3: attack
    r.lbu(v0, actor_rec::anim, s0);
    r.nop();
    BNE(v0, zero, 0x8013DDB4, r.nop());
  BLOCK(0x8013DD98, 5)                                // animation 0: stepped here
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.move(a0, s0);
    r.addiu(v0, v0, 1);
    JAL(a15_move_step, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013DDAC, 2)
    J(end_test, r.nop());
  BLOCK(0x8013DDB4, 8)                                // the strike's cues
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(a0, anim_entry::first, v0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.addiu(v0, a0, cue_sound_frame);
    BNE(v1, v0, 0x8013DDE8, r.addiu(a1, a0, cue_burst_frame));
  BLOCK(0x8013DDD4, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, a15_attack_sound));
  BLOCK(0x8013DDE0, 2)
    J(end_test, r.nop());
  BLOCK(0x8013DDE8, 2)
    BNE(v1, a1, end_test, r.nop());
  BLOCK(0x8013DDF0, 2)
    JAL(a15_effect_burst, r.move(a0, s0));
  BLOCK(end_test, 10)                                 // the animation's end
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(a0, v0, 2);
    r.addu(a0, a0, v1);
    r.lhu(a1, anim_entry::last, a0);
    r.lhu(a2, actor_rec::anim_frame, s0);
    r.nop();
    r.sltu(a2, a2, a1);
    BNE(a2, zero, place, r.nop());
  BLOCK(0x8013DE20, 2)
    BNE(v0, zero, 0x8013DE40, r.nop());
  BLOCK(0x8013DE28, 6)                                // on to animation 2
    r.li(v0, attack_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, attack_anim * anim_entry::size + anim_entry::first, v1);
    r.nop();
    J(place, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013DE40, 6)                                // the attack over: state 1
    r.lhu(v0, anim_entry::first, v1);
    r.li(a0, 1);
    r.sb(a0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    J(place, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013DE58, 5)                                // 4: hurt
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x8013DE78, r.nop());
  BLOCK(0x8013DE6C, 3)
    r.move(a0, s0);
    J(0x8013DE80, r.li(a1, a15_model));
  BLOCK(0x8013DE78, 2)
    r.move(a0, s0);
    r.li(a1, a15_hurt_model);
  BLOCK(0x8013DE80, 2)
    JAL(res_set_object_model, r.nop());
  BLOCK(0x8013DE88, 2)
    JAL(a15_move_step, r.move(a0, s0));
  BLOCK(0x8013DE90, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013DE9C, 2)
    BNE(v0, zero, place, r.move(a0, s0));             // the timer runs
  BLOCK(0x8013DEA4, 2)
    JAL(res_set_object_model, r.li(a1, a15_model));
  BLOCK(0x8013DEAC, 2)
    r.li(v0, 1);
    r.sb(v0, actor_rec::state, s0);
  BLOCK(place, 2)
    JAL(a15_body_place, r.move(a0, s0));
  BLOCK(done, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

#undef SETUP_AXIS
