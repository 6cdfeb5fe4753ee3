// The main actor's routine (0x8013EA4C, a0 = the actor), called by the resident actor
// loop once per frame for every actor of the kind: a 13-state machine that waits, rises,
// steps out and chases the player; strikes (state 4, then 12), attacks at close range
// (11), is bumped (5); withdraws when its wake test fails (7, 8), sinks (9) and waits
// again (1); a hit kills it (6, 13).
//
// Frame entry: while flags bit 3 is clear the kind's set-up runs and the bit is set;
// res_actor_begin_frame (actor, radius); a non-zero actor_rec.suspend ends the frame
// (bit 20 stays). A hit reported in flags bit 20 is cleared and, with hit_timer 0, starts
// state 6 with animation 14 and sound 59 in any state, whose block runs in this frame.
// Then state - 1 (unsigned) below 13 indexes ov_main_state_table, whose word is the state
// block to run; any other word is left to the host at that pc. Every block ends at the
// common exit.
//
// "At the animation end": anim_frame >= the last frame of the current animation's entry
// (u16 compare). "Animation n": actor_rec.anim = n, anim_frame = entry n's first frame.
//
// Frame: 56 bytes, s0 (the actor) at sp+48, ra at sp+52; stack arguments at sp+16 to
// sp+24; the hit particle's point at sp+32 (three s16) and vector at sp+40 (three s16).
#include "psx_routine.h"
#include "slot_b/area01/large_actor_code.h"
#include "guest/area01/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"
#include "shared/state_dispatch.h"

using namespace psx;

namespace {
// routines of the overlay
constexpr uint32_t debris_step = 0x8013DF2C;
constexpr uint32_t end_event = 0x8013E134;
constexpr uint32_t dying_entry = 0x8013E17C;
constexpr uint32_t contact_reaction = 0x8013E1F4;
constexpr uint32_t speed_ramp = 0x8013E308;
constexpr uint32_t strike_entry = 0x8013E4C4;
constexpr uint32_t sound_cue = 0x8013E654;
constexpr uint32_t strike_step = 0x8013E6A4;
constexpr uint32_t strike_end = 0x8013E7A8;
constexpr uint32_t moving_step = 0x8013E814;
constexpr uint32_t wake_test = 0x8013E888;
constexpr uint32_t wake_step = 0x8013E8EC;
constexpr uint32_t setup = 0x8013E930;

// the state blocks
constexpr uint32_t st_wait = 0x8013EB30;        // 1
constexpr uint32_t st_rise = 0x8013EBA4;        // 2
constexpr uint32_t st_chase = 0x8013EC34;       // 3
constexpr uint32_t st_strike = 0x8013EC6C;      // 4
constexpr uint32_t st_bump = 0x8013EE30;        // 5
constexpr uint32_t st_hit = 0x8013EE4C;         // 6
constexpr uint32_t st_withdraw = 0x8013EFC8;    // 7
constexpr uint32_t st_face_route = 0x8013F068;  // 8
constexpr uint32_t st_sink = 0x8013F0CC;        // 9
constexpr uint32_t st_step_out = 0x8013EBE8;    // 10
constexpr uint32_t st_close = 0x8013ED04;       // 11
constexpr uint32_t st_recover = 0x8013ECAC;     // 12
constexpr uint32_t st_dying = 0x8013EF90;       // 13
constexpr uint32_t to_chase_anim0 = 0x8013EE3C;  // animation 0 after the state store (v1 = table)
constexpr uint32_t exit = 0x8013F114;

constexpr uint32_t flag_setup_done = 8;
constexpr uint32_t scene_id = gv_main + main_rec::scene_id;
constexpr uint32_t tasks = gv_main + main_rec::tasks;
constexpr int16_t task6_work = 6 * task_rec::size + 0x14;   // work halfword of task 6
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
static_assert(hi(scene_id) == hi(tasks));

constexpr int16_t scene_removal = 50;
constexpr int16_t state_rise = 2, state_chase = 3, state_hit = 6, state_withdraw = 7, state_face_route = 8;
constexpr int16_t state_sink = 9, state_step_out = 10, state_wait = 1;
constexpr int16_t anim_rest = 3, anim_rise = 4, anim_hit = 14, anim_fall = 5;
constexpr int16_t anim_close = 8, anim_close2 = 9, anim_close3 = 10;
constexpr int16_t anim_recover_hit = 12, anim_recover_miss = 13;
constexpr int16_t anim_thrust = 2;
constexpr int16_t snd_hit = 59;
constexpr int16_t rise_cue = 32;
constexpr int16_t step_cue_a = 0, step_cue_b = 18;
constexpr int16_t close_window = 3;
constexpr int16_t close_radius = 500;
constexpr int16_t close_class_b = 0x100;
constexpr int16_t contact_hit = 6;
constexpr int16_t particle_rise = -70;
constexpr int16_t fx_particle = 1;
constexpr int16_t dying_lead = 13;              // frames before the end of animation 5
constexpr int16_t sink_step = 2;
}  // namespace

// 9 instructions: while actor_rec.anim_frame (u16) is below the last frame of the current
// animation's entry, the frame ends at `exit`; DELAY fills the branch's delay slot.
#define UNTIL_LAST_FRAME(DELAY)                       \
    ANIM_ENTRY(v0, v1, s0);                           \
    r.lhu(v1, 2, v0);                                 \
    r.lhu(v0, actor_rec::anim_frame, s0);             \
    r.nop();                                          \
    r.sltu(v0, v0, v1);                               \
    BNE(v0, zero, exit, DELAY)

PSX_ROUTINE(8013EA4C, 8013EA7C, 8013EA98, 8013EAFC, 8013EB30, 8013EB70, 8013EB80, 8013EBA4, 8013EBB4,
            8013EBE8, 8013EBF0, 8013EC08, 8013EC1C, 8013EC2C, 8013EC34, 8013EC3C, 8013EC64, 8013EC6C,
            8013EC74, 8013ECA4, 8013ECAC, 8013ECB8, 8013ED04, 8013ED50, 8013ED94, 8013EDC8, 8013EE28,
            8013EE30, 8013EE4C, 8013EF1C, 8013EF88, 8013EF90, 8013EF98, 8013EFA4, 8013EFB4, 8013EFC0,
            8013EFC8, 8013EFD0, 8013EFD8, 8013EFF0, 8013F03C, 8013F044, 8013F054, 8013F060, 8013F068,
            8013F070, 8013F07C, 8013F0CC)
  // ---- frame entry ----
  BLOCK(0x8013EA4C, 10)
    r.addiu(sp, sp, -56);
    r.sw(s0, 48, sp);
    r.move(s0, a0);
    r.sw(ra, 52, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.srl(v0, v0, 3);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013EA8C, r.nop());               // set up already
  BLOCK(0x8013EA74, 2)
    JAL(setup, r.move(a0, s0));
  BLOCK(0x8013EA7C, 4)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, flag_setup_done);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(0x8013EA8C, 3)
    r.move(a0, s0);
    JAL(res_actor_begin_frame, r.lh(a1, actor_rec::radius, s0));
  BLOCK(0x8013EA98, 4)
    r.lbu(v0, actor_rec::suspend, s0);
    r.nop();
    BNE(v0, zero, exit, r.nop());                     // suspended this frame
  BLOCK(0x8013EAA8, 6)                                // a hit reported?
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.srl(v1, v0, 20);
    r.andi(v1, v1, 1);
    BEQ(v1, zero, 0x8013EAFC, r.lui(v1, 0xFFEF));
  BLOCK(0x8013EAC0, 5)
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);                               // the report is taken
    r.lbu(v1, actor_rec::hit_timer, s0);
    BNE(v1, zero, 0x8013EAFC, r.sw(v0, actor_rec::flags, s0));   // not hurt yet
  BLOCK(0x8013EAD4, 10)                               // hit: state 6, animation 14, sound 59
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, state_hit);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, anim_hit);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, 4 * anim_hit, v1);
    r.move(a0, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
    JAL(res_play_actor_sound, r.li(a1, snd_hit));
  STATE_TABLE_DISPATCH(0x8013EAFC, main_state_count, ov_main_state_table, exit,
    st_wait, st_rise, st_chase, st_strike, st_bump, st_hit, st_withdraw, st_face_route, st_sink,
    st_step_out, st_close, st_recover, st_dying);
  // ---- state 1: wait (removed in scene 50 once task 6 works) ----
  BLOCK(0x8013EB30, 8)
    r.lui(v0, hi(scene_id));
    r.lhu(v0, lo(scene_id), v0);
    r.nop();
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.li(v1, scene_removal);
    BNE(v0, v1, 0x8013EB78, r.lui(v1, hi(tasks)));
  BLOCK(0x8013EB50, 6)
    r.lw(v1, lo(tasks), v1);
    r.nop();
    r.lh(v0, task6_work, v1);
    r.nop();
    BEQ(v0, zero, 0x8013EB78, r.move(a0, s0));
  BLOCK(0x8013EB68, 2)
    JAL(res_remove_actor, r.move(a1, zero));
  BLOCK(0x8013EB70, 2)
    J(exit, r.nop());
  BLOCK(0x8013EB78, 2)
    JAL(wake_test, r.move(a0, s0));
  BLOCK(0x8013EB80, 2)
    BEQ(v0, zero, exit, r.lw(v1, actor_rec::anim_table, s0));
  BLOCK(0x8013EB88, 7)                                // woken: rise
    r.li(v0, state_rise);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, anim_rise);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, 4 * anim_rise, v1);
    J(exit, r.sh(v0, actor_rec::anim_frame, s0));
  // ---- state 2: rise ----
  BLOCK(0x8013EBA4, 4)
    r.move(a0, s0);
    r.li(a1, rise_cue);
    JAL(sound_cue, r.li(a2, -1));
  BLOCK(0x8013EBB4, 10)
    UNTIL_LAST_FRAME(r.li(v0, state_step_out));
  BLOCK(0x8013EBDC, 3)                                // risen: step out
    r.lw(v1, actor_rec::anim_table, s0);
    J(to_chase_anim0, r.sb(v0, actor_rec::state, s0));
  // ---- state 10: step out ----
  BLOCK(0x8013EBE8, 2)
    JAL(speed_ramp, r.move(a0, s0));
  BLOCK(0x8013EBF0, 6)
    r.move(a0, s0);
    r.sll(a1, v0, 16);
    r.sra(a1, a1, 16);
    r.move(a2, zero);
    JAL(res_actor_prepare_move, r.li(a3, 1));
  BLOCK(0x8013EC08, 2)
    BEQ(v0, zero, 0x8013EC14, r.li(v0, state_chase));
  BLOCK(0x8013EC10, 1)                                // the move is over: chase
    r.sb(v0, actor_rec::state, s0);
  BLOCK(0x8013EC14, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013EC1C, 4)
    r.move(a0, s0);
    r.li(a1, step_cue_a);
    JAL(sound_cue, r.li(a2, step_cue_b));
  BLOCK(0x8013EC2C, 2)
    J(exit, r.nop());
  // ---- state 3: chase ----
  BLOCK(0x8013EC34, 2)
    JAL(wake_test, r.move(a0, s0));
  BLOCK(0x8013EC3C, 2)
    BNE(v0, zero, 0x8013EC5C, r.li(v1, state_withdraw));
  BLOCK(0x8013EC44, 6)                                // lost the player: withdraw
    r.lw(v0, actor_rec::flags, s0);
    r.sb(v1, actor_rec::state, s0);
    r.sb(zero, actor_rec::flag_8e, s0);
    r.ori(v0, v0, 0x40);
    J(0x8013F054, r.sw(v0, actor_rec::flags, s0));
  BLOCK(0x8013EC5C, 2)
    JAL(moving_step, r.move(a0, s0));
  BLOCK(0x8013EC64, 2)
    J(0x8013F058, r.move(a0, s0));
  // ---- state 4: strike ----
  BLOCK(0x8013EC6C, 2)
    JAL(strike_step, r.move(a0, s0));
  BLOCK(0x8013EC74, 10)
    UNTIL_LAST_FRAME(r.nop());
  BLOCK(0x8013EC9C, 2)
    JAL(strike_end, r.move(a0, s0));
  BLOCK(0x8013ECA4, 2)
    J(exit, r.nop());
  // ---- state 12: strike recovery ----
  BLOCK(0x8013ECAC, 3)
    r.move(a0, s0);
    JAL(contact_reaction, r.li(a1, 1));
  BLOCK(0x8013ECB8, 10)
    r.lbu(a0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, a0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, 2, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.nop();
    r.sltu(v0, v0, v1);
    BNE(v0, zero, exit, r.li(v0, anim_recover_hit));
  BLOCK(0x8013ECE0, 2)
    BEQ(a0, v0, st_bump, r.li(v0, anim_recover_miss));   // 12 over: chase
  BLOCK(0x8013ECE8, 2)
    BNE(a0, v0, exit, r.li(v0, anim_recover_hit));
  BLOCK(0x8013ECF0, 5)                                // 13 over: 12
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, 4 * anim_recover_hit, v1);
    J(exit, r.sh(v0, actor_rec::anim_frame, s0));
  // ---- state 11: close attack ----
  BLOCK(0x8013ED04, 10)                               // sphere window: the first 3 frames of animation 8
    r.lbu(a0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, a0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v0, 0, v0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.addiu(v0, v0, close_window);
    r.slt(v1, v1, v0);
    BEQ(v1, zero, 0x8013ED98, r.li(v0, anim_close));
  BLOCK(0x8013ED2C, 2)
    BNE(a0, v0, 0x8013ED98, r.nop());
  BLOCK(0x8013ED34, 5)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013ED98, r.move(a0, s0));        // connected already
  BLOCK(0x8013ED48, 2)
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x8013ED50, 3)
    r.li(v1, contact_hit);
    BNE(v0, v1, 0x8013ED70, r.move(a0, s0));
  BLOCK(0x8013ED5C, 5)                                // contact: connected
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, 1);
    J(0x8013ED98, r.sw(v0, actor_rec::flags, s0));
  BLOCK(0x8013ED70, 9)                                // a new sphere at the actor
    r.lh(a2, actor_rec::pos, s0);
    r.lh(a3, actor_rec::pos + 4, s0);
    r.lh(v0, actor_rec::pos + 8, s0);
    r.li(v1, close_class_b);
    r.sw(v1, 24, sp);
    r.sw(zero, 20, sp);
    r.sw(v0, 16, sp);
    JAL(res_actor_add_sphere, r.li(a1, close_radius));
  BLOCK(0x8013ED94, 1)
    r.sw(v0, actor_rec::sphere, s0);
  BLOCK(0x8013ED98, 10)
    UNTIL_LAST_FRAME(r.nop());
  BLOCK(0x8013EDC0, 2)
    JAL(res_apply_actor_param, r.move(a0, s0));
  BLOCK(0x8013EDC8, 4)
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, anim_close);
    BNE(v1, v0, 0x8013EDF0, r.li(v0, anim_close2));
  BLOCK(0x8013EDD8, 6)                                // 8 over: 9
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, 4 * anim_close2, v1);
    r.nop();
    J(exit, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013EDF0, 2)
    BNE(v1, v0, 0x8013EE0C, r.li(v0, anim_close3));
  BLOCK(0x8013EDF8, 5)                                // 9 over: 10
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, 4 * anim_close3, v1);
    J(exit, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013EE0C, 5)                                // the attack is over
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, st_bump, r.move(a0, s0));           // missed: chase
  BLOCK(0x8013EE20, 2)                                // connected: strike with animation 2
    JAL(strike_entry, r.li(a1, anim_thrust));
  BLOCK(0x8013EE28, 2)
    J(exit, r.nop());
  // ---- state 5: bump (also the way back to the chase with animation 0) ----
  BLOCK(0x8013EE30, 3)
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, state_chase);
    r.sb(v0, actor_rec::state, s0);
  BLOCK(0x8013EE3C, 4)
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, 0, v1);
    J(exit, r.sh(v0, actor_rec::anim_frame, s0));
  // ---- state 6: hit ----
  BLOCK(0x8013EE4C, 4)
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, anim_hit);
    BNE(v1, v0, 0x8013EF58, r.nop());
  BLOCK(0x8013EE5C, 5)                                // particles on even game frames
    r.lui(v0, hi(frame_count));
    r.lw(v0, lo(frame_count), v0);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013EF20, r.lui(v1, hi(gv_rand_seed)));
  BLOCK(0x8013EE70, 43)
    SEED_ADVANCE(v0, a0, lo(gv_rand_seed), v1, r.nop());
    r.andi(a1, v0, 0xFFFF);
    SEED_ADVANCE(v0, a0, lo(gv_rand_seed), v1, r.srl(a1, a1, 8));    // r1
    r.andi(a2, v0, 0xFFFF);
    SEED_ADVANCE(v0, a0, lo(gv_rand_seed), v1, r.srl(a2, a2, 8));    // r2
    r.andi(a3, v0, 0xFFFF);
    r.srl(a3, a3, 8);                                 // r3
    r.lhu(v0, actor_rec::pos, s0);
    r.lhu(v1, actor_rec::pos + 4, s0);
    r.lhu(a0, actor_rec::pos + 8, s0);
    r.addu(v0, v0, a1);
    r.addiu(v0, v0, -128);
    r.sh(v0, 32, sp);                                 // x + r1 - 128
    r.subu(v1, v1, a2);
    r.sh(v1, 34, sp);                                 // y - r2
    r.addu(a0, a0, a3);
    r.addiu(a0, a0, -128);
    r.sh(a0, 36, sp);                                 // z + r3 - 128
    r.li(v0, particle_rise);
    r.sh(zero, 40, sp);
    r.sh(v0, 42, sp);
    r.sh(zero, 44, sp);
    r.sw(zero, 16, sp);
    r.li(a0, fx_particle);
    r.lb(a1, actor_rec::index, s0);
    r.addiu(a2, sp, 32);
    JAL(fx_start_record, r.addiu(a3, sp, 40));
  BLOCK(0x8013EF1C, 1)
    r.nop();
  BLOCK(0x8013EF20, 9)
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, 2, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.sltu(v0, v0, v1);
    BNE(v0, zero, exit, r.li(v0, anim_fall));
  BLOCK(0x8013EF44, 5)                                // 14 over: the fall, animation 5
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, 4 * anim_fall, v1);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(0x8013EF58, 10)                               // 13 frames before the end: dying
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, 2, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.addiu(v1, v1, -dying_lead);
    r.slt(v0, v0, v1);
    BNE(v0, zero, exit, r.nop());
  BLOCK(0x8013EF80, 2)
    JAL(dying_entry, r.move(a0, s0));
  BLOCK(0x8013EF88, 2)
    J(exit, r.nop());
  // ---- state 13: dying ----
  BLOCK(0x8013EF90, 2)
    JAL(debris_step, r.move(a0, s0));
  BLOCK(0x8013EF98, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013EFA4, 2)
    BNE(v0, zero, exit, r.nop());                     // the 90 frames still run
  BLOCK(0x8013EFAC, 2)
    JAL(end_event, r.nop());
  BLOCK(0x8013EFB4, 3)
    r.move(a0, s0);
    JAL(res_remove_actor, r.li(a1, 1));
  BLOCK(0x8013EFC0, 2)
    J(exit, r.nop());
  // ---- state 7: withdraw ----
  BLOCK(0x8013EFC8, 2)
    JAL(wake_step, r.move(a0, s0));
  BLOCK(0x8013EFD0, 2)
    JAL(speed_ramp, r.move(a0, s0));
  BLOCK(0x8013EFD8, 6)
    r.move(a0, s0);
    r.sll(a1, v0, 16);
    r.sra(a1, a1, 16);
    r.move(a2, zero);
    JAL(res_actor_prepare_move, r.li(a3, 1));
  BLOCK(0x8013EFF0, 2)
    BEQ(v0, zero, 0x8013F03C, r.li(v0, state_face_route));
  BLOCK(0x8013EFF8, 17)                               // the move is over: face the route point
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::path, s0);
    r.lh(v0, actor_rec::turn_rate, s0);
    r.lhu(a1, 8, v1);
    r.lhu(a2, 0xC, v1);
    r.lhu(v1, actor_rec::pos, s0);
    r.lhu(t0, actor_rec::pos + 8, s0);
    r.subu(a1, a1, v1);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);                                // dx
    r.subu(a2, a2, t0);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);                                // dz
    r.sw(v0, 16, sp);
    r.move(a0, s0);
    JAL(res_turn_actor_toward, r.move(a3, zero));
  BLOCK(0x8013F03C, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013F044, 4)
    r.move(a0, s0);
    r.li(a1, step_cue_a);
    JAL(sound_cue, r.li(a2, step_cue_b));
  BLOCK(0x8013F054, 1)
    r.move(a0, s0);
  BLOCK(0x8013F058, 2)
    JAL(contact_reaction, r.move(a1, zero));
  BLOCK(0x8013F060, 2)
    J(exit, r.nop());
  // ---- state 8: face route ----
  BLOCK(0x8013F068, 2)
    JAL(wake_step, r.move(a0, s0));
  BLOCK(0x8013F070, 3)
    r.move(a0, s0);
    JAL(contact_reaction, r.move(a1, zero));
  BLOCK(0x8013F07C, 4)
    r.lh(v0, actor_rec::move_result, s0);
    r.nop();
    BNE(v0, zero, exit, r.nop());                     // still turning
  BLOCK(0x8013F08C, 16)                               // turned: sink, animation 4 from its end
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, state_sink);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, anim_rise);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, 4 * anim_rise, v1);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v0, 2, v0);
    r.addiu(v0, v0, -sink_step);
    J(exit, r.sh(v0, actor_rec::anim_frame, s0));
  // ---- state 9: sink, animation 4 backward ----
  BLOCK(0x8013F0CC, 12)
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.lbu(a0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.addiu(v0, v0, -sink_step);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.sll(a0, a0, 2);
    r.addu(a0, a0, v1);
    r.lhu(a0, 0, a0);
    r.andi(v0, v0, 0xFFFF);
    r.sltu(a0, a0, v0);
    BNE(a0, zero, exit, r.li(v0, anim_rest));         // not down yet
  BLOCK(0x8013F0FC, 6)                                // down: wait, animation 3
    r.sb(v0, actor_rec::anim, s0);
    r.li(v0, state_wait);
    r.sb(v0, actor_rec::state, s0);
    r.lhu(v0, 4 * anim_rest, v1);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
  // ---- exit ----
  BLOCK(0x8013F114, 4)
    r.lw(ra, 52, sp);
    r.lw(s0, 48, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
