// area09's swooping catcher: the update routine (a0 = actor_rec; once per frame from the
// resident actor loop) and its per-frame tail. It circles its home point, swoops at the ground
// point where it saw the player, and carries a caught player to the drop point (-3778, home y,
// 1841). No res_actor_begin_frame, no suspend, no hurt state; it never removes itself.
//
// Set-up while flags bit 3 is clear: b = bits 8-15 of a fresh draw from gv_rand_seed; shadow
// 100, turn rate 22, the seed stored; heading := (12288 b / 360) rem 4096 (three degrees a
// step); class words 0 and 0xC100; flags bit 12 cleared and stored, res_param2 30, bit 13 set
// and stored again; attach := res_attach_actor_object (actor, 17, 161); animation 0 from its
// first frame, bit 3 set. The state is left as placed and runs in the same call.
//
// The state table (0x80140EE8, word state - 1; states outside 1..8 only run the tail):
//   1 circling   the circling step; the sighting test once res_run_actor_timer (actor, -1) is 0
//   2 alerted    once the animation has ended: state 3, animation 1
//   3 swoop      the swoop step (it enters state 4)
//   4 catch      the sound cue; the player in the catch box: heading 0, caught (flags bit 0);
//                once the animation has ended: state 5, animation 4
//   5 climb      pos y -= 50; when the y before the step - 550 is below home y - 820: caught
//                state 7 with animation 1, else state 6 with animation 3; the sound cue last
//   6 climb-out  once the animation has ended: state 1, animation 0
//   7 carry      the sound cue; res_move_actor_toward (actor, -3778, home y, 1841, 44): arrived
//                state 8, animation 1, caught cleared, vel y 62; else res_move_actor
//   8 drop       vel y -= 5, pos y += the old vel y; once the animation has ended: state 1,
//                animation 0
// then the tail: with the caught bit set, in state 7 a non-zero low half of the input-level
// test releases the player (state 1, animation 0, caught cleared, res_run_actor_timer (actor,
// 60)); otherwise the grip sphere.
//
// Frames: the update 32 bytes (sp+16 the fifth argument word, s0 = the actor at sp+24, ra at
// sp+28); the tail 24 bytes (s0 at sp+16, ra at sp+20).
#include "psx_routine.h"
#include "shared/anim_entry.h"
#include "shared/state_dispatch.h"
#include "slot_b/area09/catcher.h"
#include "guest/area09/catcher.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t pos_y = actor_rec::pos + 4, vel_y = actor_rec::vel + 2, home_y = actor_rec::home + 2;
// set-up
constexpr int16_t shadow = 100, turn_rate = 22;
constexpr uint32_t per_360 = 0xB60B60B7;               // signed division by 360: high word + x, >> 8
constexpr int16_t class_b = static_cast<int16_t>(0xC100);
constexpr int16_t clear_bit12 = -4097;
constexpr int16_t param2 = 30;
constexpr uint16_t bit13 = 0x2000;
constexpr int16_t attach_kind = 17, attach_id = 161;
// states and animations
constexpr int16_t state_count = 8;
constexpr int16_t state_circling = 1, state_swoop = 3, state_climb = 5, state_climb_out = 6;
constexpr int16_t state_carry = 7, state_drop = 8;
constexpr int16_t anim_circling = 0, anim_swoop = 1, anim_climb_out = 3, anim_climb = 4;
constexpr int16_t poll = -1;                           // res_run_actor_timer: poll the countdown
// climb
constexpr int16_t climb_step = -50;
constexpr int16_t climb_lead = -550, climb_top = -820;
// carry and drop
constexpr int16_t drop_x = -3778, drop_z = 1841;
constexpr int16_t carry_speed = 44;
constexpr int16_t drop_speed = 62, drop_gravity = -5;
constexpr int16_t clear_caught = -2;
// tail
constexpr int16_t release_wait = 60;
}  // namespace

// 7 instructions: state := the value in v0, animation N from its first frame, then to TARGET.
#define CATCHER_START(N, TARGET)                                 \
    r.sb(v0, actor_rec::state, s0);                              \
    r.lw(v1, actor_rec::anim_table, s0);                         \
    r.li(v0, N);                                                 \
    r.sb(v0, actor_rec::anim, s0);                               \
    r.lhu(v1, (N) * anim_entry::size + anim_entry::first, v1);   \
    J(TARGET, r.sh(v1, actor_rec::anim_frame, s0))

// ---- the per-frame tail: release or grip sphere ----
PSX_ROUTINE(8013F5FC, 8013F638, 8013F674, 8013F684)
  BLOCK(0x8013F5FC, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x8013F684, r.nop());               // nobody held
  BLOCK(0x8013F620, 4)
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, state_carry);
    BNE(v1, v0, 0x8013F67C, r.nop());
  BLOCK(0x8013F630, 2)                                 // carrying: the input level may let go
    JAL(area09::level_test, r.nop());
  BLOCK(0x8013F638, 3)
    r.andi(v0, v0, 0xFFFF);
    BEQ(v0, zero, 0x8013F67C, r.li(v0, state_circling));
  BLOCK(0x8013F644, 12)                                // released: circling again, 60 frames
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(a1, clear_caught);
    r.sb(zero, actor_rec::anim, s0);
    r.and_(v0, v0, a1);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(v1, anim_circling * anim_entry::size + anim_entry::first, v1);
    r.move(a0, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(res_run_actor_timer, r.li(a1, release_wait));
  BLOCK(0x8013F674, 2)
    J(0x8013F684, r.nop());
  BLOCK(0x8013F67C, 2)                                 // held: the grip sphere
    JAL(area09::catcher_grip_sphere, r.move(a0, s0));
  BLOCK(0x8013F684, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the update routine ----
PSX_ROUTINE(8013F694, 8013F76C, 8013F7C0, 8013F7C8, 8013F7D4, 8013F7E4, 8013F7EC, 8013F830, 8013F838, 8013F840,
            8013F848, 8013F850, 8013F8AC, 8013F92C, 8013F934, 8013F940, 8013F948, 8013F964, 8013F9A8, 8013F9B0,
            8013FA14)
  BLOCK(0x8013F694, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, 8);
    BNE(v0, zero, 0x8013F790, r.nop());
  BLOCK(0x8013F6B8, 45)                                // one-time set-up
    r.lui(v1, hi(gv_rand_seed));
    r.lhu(v0, lo(gv_rand_seed), v1);
    r.li(a0, shadow);
    r.sll(a1, v0, 2);
    r.addu(v0, a1, v0);
    r.addiu(v0, v0, 1);
    r.andi(a1, v0, 0xFFFF);
    r.srl(a1, a1, 8);                                  // b
    r.sh(a0, actor_rec::shadow_size, s0);
    r.li(a0, turn_rate);
    r.sh(a0, actor_rec::turn_rate, s0);
    r.sh(v0, lo(gv_rand_seed), v1);
    r.sll(v0, a1, 1);                                  // 12288 b = (2 b + b) x 4096, / 360
    r.addu(v0, v0, a1);
    r.sll(v0, v0, 12);
    r.lui(v1, hi(per_360));
    r.ori(v1, v1, per_360 & 0xFFFF);
    r.mult(v0, v1);
    r.mfhi(v1);
    r.addu(v1, v1, v0);
    r.sra(v1, v1, 8);
    r.sra(a0, v0, 31);
    r.subu(v0, v1, a0);
    CATCHER_REM_4096(v0, v1);
    r.sh(v0, actor_rec::heading, s0);
    r.li(v0, class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.sh(zero, actor_rec::hit_class, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, clear_bit12);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.li(v1, param2);
    r.sb(v1, actor_rec::res_param2, s0);
    r.ori(v0, v0, bit13);
    r.sw(v0, actor_rec::flags, s0);
    r.move(a0, s0);
    r.li(a1, attach_kind);
    JAL(res_attach_actor_object, r.li(a2, attach_id));
  BLOCK(0x8013F76C, 9)
    r.sw(v0, actor_rec::attach, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.ori(v0, v0, 8);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(v1, anim_circling * anim_entry::size + anim_entry::first, v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
  STATE_TABLE_DISPATCH(0x8013F790, state_count, area09::area09_catcher_state_table, 0x8013FA0C,
    0x8013F7C0, 0x8013F7EC, 0x8013F830, 0x8013F840, 0x8013F8AC, 0x8013F934, 0x8013F940, 0x8013F9B0);
  // ---- 1 circling ----
  BLOCK(0x8013F7C0, 2)
    JAL(area09::catcher_circle, r.move(a0, s0));
  BLOCK(0x8013F7C8, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, poll));
  BLOCK(0x8013F7D4, 2)                                 // the timer still runs: no sighting
    BNE(v0, zero, 0x8013FA0C, r.nop());
  BLOCK(0x8013F7DC, 2)
    JAL(area09::catcher_sighting, r.move(a0, s0));
  BLOCK(0x8013F7E4, 2)
    J(0x8013FA0C, r.nop());
  // ---- 2 alerted ----
  BLOCK(0x8013F7EC, 10)
    ANIM_BELOW_LAST(0x8013FA0C, r.li(v0, state_swoop));
  BLOCK(0x8013F814, 7)
    CATCHER_START(anim_swoop, 0x8013FA0C);
  // ---- 3 swoop ----
  BLOCK(0x8013F830, 2)
    JAL(area09::catcher_swoop, r.move(a0, s0));
  BLOCK(0x8013F838, 2)
    J(0x8013FA0C, r.nop());
  // ---- 4 catch ----
  BLOCK(0x8013F840, 2)
    JAL(area09::catcher_cue, r.move(a0, s0));
  BLOCK(0x8013F848, 2)
    JAL(area09::catcher_catch_box, r.move(a0, s0));
  BLOCK(0x8013F850, 2)
    BEQ(v0, zero, 0x8013F868, r.nop());
  BLOCK(0x8013F858, 4)                                 // the player in the box: caught
    r.lw(v0, actor_rec::flags, s0);
    r.sh(zero, actor_rec::heading, s0);
    r.ori(v0, v0, 1);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(0x8013F868, 10)
    ANIM_BELOW_LAST(0x8013FA0C, r.li(v0, state_climb));
  BLOCK(0x8013F890, 7)
    CATCHER_START(anim_climb, 0x8013FA0C);
  // ---- 5 climb ----
  BLOCK(0x8013F8AC, 9)                                 // the test takes the y before the step
    r.lw(v0, pos_y, s0);
    r.lh(v1, home_y, s0);
    r.addiu(a0, v0, climb_step);
    r.sw(a0, pos_y, s0);
    r.addiu(v0, v0, climb_lead);
    r.addiu(v1, v1, climb_top);
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x8013F920, r.nop());
  BLOCK(0x8013F8D0, 5)                                 // at the top: carry or climb out
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x8013F900, r.li(v0, state_carry));
  BLOCK(0x8013F8E4, 7)
    CATCHER_START(anim_swoop, 0x8013F920);
  BLOCK(0x8013F900, 8)
    r.li(v0, state_climb_out);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, anim_climb_out);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, anim_climb_out * anim_entry::size + anim_entry::first, v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x8013F920, 3)                                 // every climbing frame: the sound cue
    r.move(a0, s0);
    JAL(area09::catcher_cue, r.nop());
  BLOCK(0x8013F92C, 2)
    J(0x8013FA0C, r.nop());
  // ---- 6 climb-out: the drop's animation end ----
  BLOCK(0x8013F934, 3)
    r.lbu(v0, actor_rec::anim, s0);
    J(0x8013F9D0, r.lw(v1, actor_rec::anim_table, s0));
  // ---- 7 carry ----
  BLOCK(0x8013F940, 2)
    JAL(area09::catcher_cue, r.move(a0, s0));
  BLOCK(0x8013F948, 7)
    r.li(a1, drop_x);
    r.lh(a2, home_y, s0);
    r.li(a3, drop_z);
    r.li(v0, carry_speed);
    r.sw(v0, 16, sp);
    JAL(res_move_actor_toward, r.move(a0, s0));
  BLOCK(0x8013F964, 2)
    BEQ(v0, zero, 0x8013F9A0, r.li(v0, state_drop));
  BLOCK(0x8013F96C, 13)                                // at the drop point: let go
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, anim_swoop);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(a0, clear_caught);
    r.and_(v0, v0, a0);
    r.sw(v0, actor_rec::flags, s0);
    r.li(v0, drop_speed);
    r.sh(v0, vel_y, s0);
    r.lhu(v1, anim_swoop * anim_entry::size + anim_entry::first, v1);
    J(0x8013FA0C, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013F9A0, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013F9A8, 2)
    J(0x8013FA0C, r.nop());
  // ---- 8 drop ----
  BLOCK(0x8013F9B0, 8)                                 // moved by the velocity before the step
    r.lh(v0, vel_y, s0);
    r.lw(v1, pos_y, s0);
    r.addiu(a0, v0, drop_gravity);
    r.sh(a0, vel_y, s0);
    r.addu(v1, v1, v0);
    r.sw(v1, pos_y, s0);
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
  BLOCK(0x8013F9D0, 8)                                 // states 6 and 8: the animation's end
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::last, v0);
    r.nop();
    r.sltu(v1, v1, v0);
    BNE(v1, zero, 0x8013FA0C, r.li(v0, state_circling));
  BLOCK(0x8013F9F0, 7)                                 // circling again
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v1, anim_circling * anim_entry::size + anim_entry::first, v1);
    r.nop();
    J(0x8013FA0C, r.sh(v1, actor_rec::anim_frame, s0));
  // ---- every frame ----
  BLOCK(0x8013FA0C, 2)
    JAL(area09::catcher_tail, r.move(a0, s0));
  BLOCK(0x8013FA14, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
