// The charger's update routine (0x8013DA44, a0 = the actor_rec, kept in s0), once per frame:
// the set-up 0x8013D95C while flags bit 3 is clear (then bit 3), res_actor_begin_frame with the
// radius, event 4 taken (hit_timer and event cleared), turn rate 45, the footfall cues and the
// empty hook; then state - 1 (unsigned) below 8 indexes charger_state_table, whose word is the
// case to run (any other word is left to the host at that pc). Every case ends at the end step
// 0x8013DDD4: aux_count := 1 while hit_timer is 0; v0 = 1. The cases:
//   1 walk        prepare (20, 0, 1) and move; with the countdown run out, the sighting
//   2 alert       at the end of the animation: 3 with animation 1
//   3 charge      the charge step (62, 300, 0); its area fires or the player leaves the
//                 cone of 2560: braking; else the contact step
//   4 braking     the contact step, the move, effect 6; animation 8 at its exact last frame
//                 gives animation 3; the hit_count countdown or the area test (range 50) end
//                 it: 5 with animation 9, the velocity cleared
//   5 recovery    the contact step while animation 9 plays; at the end: 1 with animation 0,
//                 and a waiting burst (gv_burst_flag) taken with a countdown of 90
//   6 about-turn  at the end: work_vec reversed, angle2 + 2048 rem 4096, the alert
//   7             no case (the end step)
//   8 strike      the strike spheres; at the end: 1 with animation 0
// Frame 32 bytes: the stack-argument word at sp+16, s0 at sp+24, ra at sp+28.
//
// 0x8013D95C set-up (frame 24: s0 = the actor at sp+16, ra at sp+20): turn rate 45, class words
// 0 / 0xC000, height 1000, hit_timer 4, shadow size and radius 300, timer and flag_8e 0; flags
// bits 12 and 15, then 6 cleared and bits 9 and 13 set (three stores); gv_burst_flag 0; the
// attached objects (13, -1) and (6, 62) at +0x74 and +0x78; the placement calls (linked 0,
// free 1); gv_setup_word 0; animation 0 from its first frame.
// 0x8013D5A4 footfall cues (frame 24: s0 at sp+16, ra at sp+20): while animation 0 or 1
// plays, motion mode 0, and sound 172 at frame offset 5, else 173 at (last - first) / 2 + 5.
// 0x8013D1B0 the empty hook.
#include "psx_routine.h"
#include "guest/area09/charger.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/state_dispatch.h"
#include "slot_b/area09/kind_update.h"

using namespace psx;
using namespace area09;

namespace {
constexpr int16_t frame_size = 32, save_s0 = 24, save_ra = 28, arg5 = 16;
constexpr int16_t vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t facing_x = actor_rec::work_vec, facing_z = actor_rec::work_vec + 4;
constexpr int16_t first_of(int16_t anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::first); }
constexpr int16_t last_of(int16_t anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::last); }
constexpr uint32_t end_step = charger_end_step;

// Set-up values.
constexpr int16_t turn_rate = 45, class_b = static_cast<int16_t>(0xC000), body_height = 1000;
constexpr int16_t start_hit_timer = 4, body_radius = 300;
constexpr int32_t keep_bit12 = ~0x1000, keep_bit15 = ~0x8000, keep_bit6 = ~0x40;
constexpr int16_t set_bits_9_13 = 0x2200;
constexpr int16_t body_object = 13, body_object_id = -1, horn_object = 6, horn_object_id = 62;
constexpr int16_t init_free_arg = 1;

// Cues.
constexpr int16_t cue_offset = 5, cue_sound_a = 172, cue_sound_b = 173;

// The frame and the cases.
constexpr int16_t event_taken = 4;
constexpr int16_t walk_motion = 20, walk_flag = 1, countdown_poll = -1;
constexpr int16_t charge_motion = 62, charge_range = 300, view_range = 2560;
constexpr int16_t braking_effect = 6, brake_anim = 8, brake_end_anim = 3, braking_area = 50;
constexpr int16_t walk_state = 1, charge_state = 3, recovery_state = 5;
constexpr int16_t charge_anim = 1, recovery_anim = 9, walk_anim = 0;
constexpr int16_t half_turn = 2048, turn_round = 4095, turn_shift = 12;
constexpr int16_t recovery_countdown = 90;
}  // namespace

// 2 instructions: a guest call of ROUTINE with a0 = the actor.
#define CALL_WITH_ACTOR(ROUTINE) JAL(ROUTINE, r.move(a0, s0))

// ---- the empty hook ----
PSX_ROUTINE(8013D1B0)
  BLOCK(0x8013D1B0, 2)
    JR(ra, r.nop());
PSX_END

// ---- footfall cues ----
PSX_ROUTINE(8013D5A4, 8013D5D0, 8013D638)
  BLOCK(0x8013D5A4, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lbu(v0, actor_rec::anim, a0);
    r.nop();
    r.sltiu(v0, v0, 2);
    BEQ(v0, zero, 0x8013D638, r.nop());               // not walking or running
  BLOCK(0x8013D5C8, 2)
    JAL(res_set_actor_motion_mode, r.move(a1, zero));
  BLOCK(0x8013D5D0, 13)                               // d = frame - first, read again
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, anim_entry::first, v0);
    r.lhu(a0, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::last, v0);
    r.nop();
    r.subu(a0, a0, v1);
    r.li(t0, cue_offset);
    BEQ(a0, t0, 0x8013D628, r.subu(v0, v0, v1));
  BLOCK(0x8013D604, 6)                                // the second cue: half the span on
    r.srl(t0, v0, 31);
    r.addu(v0, v0, t0);
    r.sra(v0, v0, 1);
    r.addiu(v0, v0, cue_offset);
    BNE(a0, v0, 0x8013D638, r.nop());
  BLOCK(0x8013D61C, 3)
    r.li(a1, cue_sound_b);
    J(0x8013D62C, r.nop());
  BLOCK(0x8013D628, 1)
    r.li(a1, cue_sound_a);
  BLOCK(0x8013D62C, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.nop());
  BLOCK(0x8013D638, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- set-up ----
PSX_ROUTINE(8013D95C, 8013D9E8, 8013D9FC, 8013DA0C, 8013DA18)
  BLOCK(0x8013D95C, 35)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(v0, turn_rate);
    r.sh(v0, actor_rec::turn_rate, a0);
    r.li(v0, class_b);
    r.sh(v0, actor_rec::hit_class_b, a0);
    r.li(v0, body_height);
    r.sh(v0, actor_rec::height, a0);
    r.li(v0, start_hit_timer);
    r.sb(v0, actor_rec::hit_timer, a0);
    r.lw(v1, actor_rec::flags, a0);
    r.li(v0, body_radius);
    r.sh(v0, actor_rec::shadow_size, a0);
    r.sh(v0, actor_rec::radius, a0);
    r.sh(zero, actor_rec::hit_class, a0);
    r.sb(zero, actor_rec::timer, a0);
    r.sb(zero, actor_rec::flag_8e, a0);
    r.li(v0, keep_bit12);                             // bits 12 and 15 cleared
    r.and_(v1, v1, v0);
    r.li(v0, keep_bit15);
    r.and_(v1, v1, v0);
    r.sw(v1, actor_rec::flags, a0);
    r.li(v0, keep_bit6);                              // then bit 6
    r.and_(v1, v1, v0);
    r.sw(v1, actor_rec::flags, a0);
    r.lui(v0, hi(gv_burst_flag));
    r.sw(zero, lo(gv_burst_flag), v0);
    r.ori(v1, v1, set_bits_9_13);
    r.li(a1, body_object);
    r.li(a2, body_object_id);
    JAL(res_attach_actor_object, r.sw(v1, actor_rec::flags, s0));
  BLOCK(0x8013D9E8, 5)
    r.move(a0, s0);
    r.li(a1, horn_object);
    r.li(a2, horn_object_id);
    JAL(res_attach_actor_object, r.sw(v0, actor_rec::attach, s0));
  BLOCK(0x8013D9FC, 4)
    r.move(a0, s0);
    r.move(a1, zero);
    JAL(res_actor_init_linked, r.sw(v0, actor_rec::attach_b, s0));
  BLOCK(0x8013DA0C, 3)
    r.move(a0, s0);
    JAL(res_actor_init_free, r.li(a1, init_free_arg));
  BLOCK(0x8013DA18, 11)                               // animation 0 from its first frame
    r.lui(v0, hi(gv_setup_word));
    r.sw(zero, lo(gv_setup_word), v0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v1, first_of(walk_anim), v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// 7 instructions with the jump: the state in v0 stored, then animation ANIM started at its
// first frame; on to the end step.
#define START_ANIM(ANIM) START_STATE_ANIM_OF(s0, ANIM, end_step)

// ---- the update routine ----
PSX_ROUTINE(8013DA44, 8013DA74, 8013DA90, 8013DAB8, 8013DAC0, 8013DAF4, 8013DB08, 8013DB10, 8013DB1C,
            8013DB2C, 8013DB34, 8013DBA0, 8013DBA8, 8013DBEC, 8013DC00, 8013DC18, 8013DC28, 8013DC38,
            8013DC40, 8013DC48, 8013DC50, 8013DC68, 8013DCDC, 8013DD14, 8013DD2C, 8013DD84, 8013DD8C,
            8013DD94, 8013DDD4)
  KIND_UPDATE_OPENING(0x8013DA44, charger_setup);
  BLOCK(0x8013DA90, 4)                                // event 4 taken
    r.lbu(v1, actor_rec::event, s0);
    r.li(v0, event_taken);
    BNE(v1, v0, 0x8013DAA8, r.li(v0, turn_rate));
  BLOCK(0x8013DAA0, 2)
    r.sb(zero, actor_rec::hit_timer, s0);
    r.sb(zero, actor_rec::event, s0);
  BLOCK(0x8013DAA8, 4)
    r.sh(v0, actor_rec::turn_rate, s0);
    r.move(a0, s0);
    JAL(charger_cues, r.nop());
  BLOCK(0x8013DAB8, 2)
    CALL_WITH_ACTOR(charger_hook);
  STATE_TABLE_DISPATCH(0x8013DAC0, charger_state_count, charger_state_table, end_step,
    charger_walk, charger_alert_case, charger_charge, charger_braking, charger_recovery,
    charger_about_turn, end_step, charger_strike);
  // ---- 1 walk: the move, then the sighting once the countdown has run out ----
  BLOCK(0x8013DAF4, 5)
    r.move(a0, s0);
    r.li(a1, walk_motion);
    r.move(a2, zero);
    JAL(res_actor_prepare_move, r.li(a3, walk_flag));
  BLOCK(0x8013DB08, 2)
    CALL_WITH_ACTOR(res_move_actor);
  BLOCK(0x8013DB10, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, countdown_poll));
  BLOCK(0x8013DB1C, 2)
    BNE(v0, zero, end_step, r.nop());
  BLOCK(0x8013DB24, 2)
    CALL_WITH_ACTOR(charger_sighting);
  BLOCK(0x8013DB2C, 2)
    J(end_step, r.nop());
  // ---- 6 about-turn: at the end, the facing reversed and the alert ----
  BLOCK(0x8013DB34, 10)
    ANIM_BELOW_LAST(end_step, r.nop());
  BLOCK(0x8013DB5C, 10)
    r.lh(v0, actor_rec::angle2, s0);
    r.lh(v1, facing_x, s0);
    r.lh(t0, facing_z, s0);
    r.addiu(v0, v0, half_turn);
    r.negu(v1, v1);
    r.negu(t0, t0);
    r.sh(v1, facing_x, s0);
    r.sh(t0, facing_z, s0);
    BGEZ(v0, 0x8013DB88, r.move(a1, v0));
  BLOCK(0x8013DB84, 1)
    r.addiu(a1, v0, turn_round);
  BLOCK(0x8013DB88, 6)                                // angle2 := a rem 4096
    r.sra(a1, a1, turn_shift);
    r.sll(a1, a1, turn_shift);
    r.subu(v0, v0, a1);
    r.move(a0, s0);
    JAL(charger_alert, r.sh(v0, actor_rec::angle2, s0));
  BLOCK(0x8013DBA0, 2)
    J(end_step, r.nop());
  // ---- 2 alert: at the end, the charge with animation 1 ----
  BLOCK(0x8013DBA8, 10)
    ANIM_BELOW_LAST(end_step, r.li(v0, charge_state));
  BLOCK(0x8013DBD0, 7)
    START_ANIM(charge_anim);
  // ---- 3 charge: the charge step, then the view test ----
  BLOCK(0x8013DBEC, 5)
    r.move(a0, s0);
    r.li(a1, charge_motion);
    r.li(a2, charge_range);
    JAL(charger_charge_step, r.move(a3, zero));
  BLOCK(0x8013DC00, 3)
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, zero, 0x8013DC30, r.move(a0, s0));       // the area reached: braking
  BLOCK(0x8013DC0C, 3)
    r.li(a1, view_range);
    JAL(charger_view_test, r.move(a2, zero));
  BLOCK(0x8013DC18, 2)
    BEQ(v0, zero, 0x8013DC30, r.nop());               // the player lost: braking
  BLOCK(0x8013DC20, 2)
    CALL_WITH_ACTOR(charger_contact);
  BLOCK(0x8013DC28, 2)
    J(end_step, r.nop());
  BLOCK(0x8013DC30, 2)
    CALL_WITH_ACTOR(charger_stop);
  BLOCK(0x8013DC38, 2)
    J(end_step, r.nop());
  // ---- 4 braking ----
  BLOCK(0x8013DC40, 2)
    CALL_WITH_ACTOR(charger_contact);
  BLOCK(0x8013DC48, 2)
    CALL_WITH_ACTOR(res_move_actor);
  BLOCK(0x8013DC50, 6)
    r.move(a0, s0);
    r.li(a1, braking_effect);
    r.move(a2, zero);
    r.move(a3, zero);
    JAL(res_spawn_actor_effect, r.sw(zero, arg5, sp));
  BLOCK(0x8013DC68, 4)                                // animation 8 at its last frame: 3
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, brake_anim);
    BNE(v1, v0, 0x8013DCA8, r.nop());
  BLOCK(0x8013DC78, 6)
    r.lw(v0, actor_rec::anim_table, s0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(a0, last_of(brake_anim), v0);
    r.nop();
    BNE(v1, a0, 0x8013DCA8, r.li(v1, brake_end_anim));
  BLOCK(0x8013DC90, 6)
    r.sb(v1, actor_rec::anim, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.nop();
    r.lhu(v0, first_of(brake_end_anim), v0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(0x8013DCA8, 4)                                // the countdown, stopping at 0
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    BEQ(v0, zero, 0x8013DCE8, r.addiu(v0, v0, -1));
  BLOCK(0x8013DCB8, 4)
    r.sb(v0, actor_rec::hit_count, s0);
    r.andi(v0, v0, 0xFF);
    BEQ(v0, zero, 0x8013DCE8, r.move(a0, s0));
  BLOCK(0x8013DCC8, 5)
    r.addiu(a1, s0, actor_rec::pos);
    r.lbu(a3, actor_rec::flag_8e, s0);
    r.li(a2, braking_area);
    JAL(res_actor_test_area, r.nop());
  BLOCK(0x8013DCDC, 3)
    r.andi(v0, v0, 0xFFFF);
    BEQ(v0, zero, end_step, r.nop());
  BLOCK(0x8013DCE8, 11)                               // recovery: 5 with animation 9, still
    r.li(v0, recovery_state);
    r.sb(v0, actor_rec::state, s0);
    r.sh(zero, vel_z, s0);
    r.sh(zero, vel_y, s0);
    r.sh(zero, actor_rec::vel, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, recovery_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(recovery_anim), v1);
    J(end_step, r.sh(v1, actor_rec::anim_frame, s0));
  // ---- 5 recovery ----
  BLOCK(0x8013DD14, 4)
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, recovery_anim);
    BNE(v1, v0, 0x8013DD2C, r.nop());
  BLOCK(0x8013DD24, 2)
    CALL_WITH_ACTOR(charger_contact);
  BLOCK(0x8013DD2C, 10)
    ANIM_BELOW_LAST(end_step, r.li(v0, walk_state));
  BLOCK(0x8013DD54, 9)                                // the walk again; a waiting burst taken
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v1, first_of(walk_anim), v1);
    r.lui(a1, hi(gv_burst_flag));
    r.sh(v1, actor_rec::anim_frame, s0);
    r.lw(v0, lo(gv_burst_flag), a1);
    BEQ(v0, zero, end_step, r.move(a0, s0));
  BLOCK(0x8013DD78, 3)
    r.sw(zero, lo(gv_burst_flag), a1);
    JAL(res_run_actor_timer, r.li(a1, recovery_countdown));
  BLOCK(0x8013DD84, 2)
    J(end_step, r.nop());
  // ---- 8 strike ----
  BLOCK(0x8013DD8C, 2)
    CALL_WITH_ACTOR(charger_strike_spheres);
  BLOCK(0x8013DD94, 10)
    ANIM_BELOW_LAST(end_step, r.li(v0, walk_state));
  BLOCK(0x8013DDBC, 6)
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v1, first_of(walk_anim), v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
  // ---- the end step ----
  BLOCK(0x8013DDD4, 4)
    r.lbu(v1, actor_rec::hit_timer, s0);
    r.nop();
    BNE(v1, zero, 0x8013DDE8, r.li(v0, 1));
  BLOCK(0x8013DDE4, 1)
    r.sh(v0, actor_rec::aux_count, s0);
  BLOCK(0x8013DDE8, 4)
    r.lw(ra, save_ra, sp);
    r.lw(s0, save_s0, sp);
    JR(ra, r.addiu(sp, sp, frame_size));
PSX_END
