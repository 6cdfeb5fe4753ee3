// The large actor's update routine (guest 0x80140F84), called by the resident actor loop
// once per frame for every actor of the kind with its actor_rec in a0.
//
// Frame: 48 bytes, s0 at sp+32 (the actor), s1 at sp+36, s2 at sp+40, ra at sp+44; the
// outgoing word at sp+16; the defeat's effect point at sp+24 (s16 x, y, z). s1 holds the
// page of the kind's work words (0x80140000) or of the random seed (0x800B0000) where a
// state block needs it, s2 counts the defeat's burst points.
//
// Frame entry: the one-time set-up while flags bit 3 is clear (then the bit is set), then
// res_actor_begin_frame (actor, radius). A suspended actor only asks the ground test and, on
// ground, stops its z and x velocity; it returns without the tail. Otherwise the hit test
// and the contact test run, then the state picks its block through ov_large_state_table
// (state - 1 below 11; a table word that is no block of the routine leaves to the host).
// Every block ends in the common tail: the charge step, then the epilogue.
//
//  state  block       what it does
//  1      0x80141048  resting: animation up to its last frame, the wake test
//  2      0x80141074  ambient effects until the timer runs out, then the defeat (10)
//  3      0x801410EC  pose at the first frame, form effects; timer out: charge (7)
//  4      0x80141160  moving; while charging the animation loops until the charge is at 1
//                     (strike, 5), else hit_count counts down to the charge (7)
//  5      0x80141284  strike: sounds and effect records early, model 30 at first + 48,
//                     the attack frames, the reaction test; end of animation: state 2
//  6      0x801413B4  animation 0 moving, then 6; then the pose (3) with a 60-frame timer
//  7      0x8014148C  charge: glow at both objects, charge held at 240, phase 1;
//                     animations 7, 8, 9 in turn, then state 2 with a 120-frame timer
//  8      0x801415E4  struck: reaction test, a running charge held at 31; end: state 2
//  9      0x80141668  frame by frame with step cues, then the charge (7) with animation 6
//  10     0x801416BC  defeat: a burst of 36 effect pairs at first + 48; at the end of the
//                     animation the removal with its event; nothing more runs on the
//                     removed record (the event returns straight to the epilogue)
//  11     0x8014181C  the common tail only
#include "psx_routine.h"
#include "guest/area01/large_actor.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"
#include "slot_b/area01/large_actor_code.h"

using namespace psx;

namespace {
constexpr uint16_t work_hi = hi(ov_phase);
constexpr uint16_t seed_hi = hi(gv_rand_seed);
constexpr int16_t first_of(uint32_t anim) { return static_cast<int16_t>(4 * anim); }
constexpr uint16_t flag_26_hi = 0x0400;
constexpr uint16_t flag_26_clear_hi = 0xFBFF;          // AND 0xFBFFFFFF
constexpr uint32_t burst_points = 36;
constexpr uint32_t burst_kind_a = 22;
constexpr uint32_t burst_kind_b = 6;

// The state blocks, in table order (state 1 .. 11).
constexpr uint32_t s1_block = 0x80141048, s2_block = 0x80141074, s3_block = 0x801410EC,
                   s4_block = 0x80141160, s5_block = 0x80141284, s6_block = 0x801413B4,
                   s7_block = 0x8014148C, s8_block = 0x801415E4, s9_block = 0x80141668,
                   s10_block = 0x801416BC, tail = 0x8014181C;
constexpr uint32_t epilogue = 0x80141824;
}  // namespace

// The end-of-animation test: frame (u16) below the last frame of the current entry goes to
// the common tail. `delay` fills the branch's delay slot.
#define END_OF_ANIM_TEST(delay) ANIM_BELOW_LAST(tail, delay);

// The body "holds the routine's 124 blocks that the extra entries reach (every block of the
// routine except 0x80140F84 and 0x80140FB4, which only the routine's start reaches)".
PSX_BODY_ACCEPTS(80140F84,
    80140FBC, 80140FCC, 80140FD8, 80140FE8, 80140FF0, 80140FF8, 80141004, 8014100C, 80141014,
    8014102C, 80141048, 80141064, 8014106C, 80141074, 8014107C, 80141088, 80141090, 801410B4,
    801410D4, 801410E4, 801410EC, 80141108, 80141110, 8014111C, 80141124, 8014112C, 80141150,
    80141158, 80141160, 80141168, 80141174, 80141184, 80141194, 801411A4, 801411B0, 801411E0,
    801411EC, 801411FC, 80141224, 8014122C, 8014123C, 8014124C, 80141274, 8014127C, 80141284,
    80141294, 80141298, 801412C0, 801412C8, 801412F4, 801412FC, 80141324, 80141338, 80141340,
    80141348, 80141350, 80141358, 80141360, 80141368, 80141370, 8014137C, 801413A4, 801413AC,
    801413B4, 801413C4, 801413CC, 801413D8, 801413E4, 801413F4, 801413F8, 80141408, 80141410,
    80141418, 80141440, 80141448, 80141460, 80141484, 8014148C, 80141494, 801414BC, 801414C4,
    801414D0, 80141500, 80141528, 8014152C, 80141534, 8014153C, 80141564, 8014156C, 80141574,
    8014157C, 80141584, 80141590, 80141598, 801415AC, 801415C4, 801415CC, 801415D8, 801415E4,
    801415EC, 80141600, 80141604, 8014162C, 80141634, 80141640, 80141650, 80141660, 80141668,
    80141684, 801416AC, 801416B4, 801416BC, 801416E0, 801416E8, 801416F0, 801416FC, 80141790,
    8014179C, 801417A8, 801417E0, 80141808, 80141810, 8014181C, 80141824)
PSX_ROUTINE(80140F84,
    80140FBC, 80140FD8, 80140FF0, 8014100C, 80141014, 80141048, 80141064, 8014106C, 80141074,
    8014107C, 80141088, 801410B4, 801410D4, 801410E4, 801410EC, 80141108, 80141110, 8014111C,
    8014112C, 80141150, 80141158, 80141160, 80141168, 80141174, 80141184, 80141194, 801411B0,
    80141224, 80141274, 8014127C, 80141284, 801412C8, 801412FC, 80141338, 80141340, 80141358,
    80141360, 80141368, 8014137C, 801413AC, 801413B4, 801413CC, 801413D8, 801413E4, 801413F4,
    80141410, 80141484, 8014148C, 80141494, 801414C4, 801414D0, 80141528, 80141534, 801415CC,
    801415D8, 801415E4, 801415EC, 80141634, 80141640, 80141660, 80141668, 80141684, 801416B4,
    801416BC, 801416E8, 801416F0, 80141790, 8014179C, 801417E0, 80141810, 8014181C, 80141824)
  // ---- frame entry ----
  BLOCK(0x80140F84, 12)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 44, sp);
    r.sw(s2, 40, sp);
    r.sw(s1, 36, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.srl(v0, v0, 3);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x80140FCC, r.nop());               // set up already
  BLOCK(0x80140FB4, 2)
    JAL(large_setup, r.move(a0, s0));
  BLOCK(0x80140FBC, 4)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, 8);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(0x80140FCC, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x80140FD8, 4)
    r.lbu(v0, actor_rec::suspend, s0);
    r.nop();
    BEQ(v0, zero, 0x80141004, r.move(a0, s0));
  BLOCK(0x80140FE8, 2)                                // suspended: the ground test only
    JAL(res_check_actor_ground, r.move(a1, zero));
  BLOCK(0x80140FF0, 2)
    BEQ(v0, zero, epilogue, r.nop());
  BLOCK(0x80140FF8, 3)
    r.sh(zero, actor_rec::vel + 4, s0);               // z, then x
    J(epilogue, r.sh(zero, actor_rec::vel, s0));
  BLOCK(0x80141004, 2)
    JAL(large_hit_test, r.nop());
  BLOCK(0x8014100C, 2)
    JAL(large_contact_test, r.move(a0, s0));
  // ---- the state dispatch ----
  BLOCK(0x80141014, 6)
    r.lbu(v0, actor_rec::state, s0);
    r.nop();
    r.addiu(v1, v0, -1);
    r.sltiu(v0, v1, large_state_count);
    BEQ(v0, zero, tail, r.sll(v1, v1, 2));
  BLOCK(0x8014102C, 7)
    r.lui(v0, hi(ov_large_state_table));
    r.addiu(v0, v0, lo(ov_large_state_table));
    r.addu(v1, v1, v0);
    r.lw(v0, 0, v1);
    r.nop();
    JR_TABLE(v0, r.nop(), s1_block, s2_block, s3_block, s4_block, s5_block, s6_block, s7_block,
             s8_block, s9_block, s10_block, tail);
  // ---- state 1: resting ----
  BLOCK(0x80141048, 7)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a1, 2, v0);                                 // up to the last frame
    JAL(res_step_actor_anim_to, r.move(a0, s0));
  BLOCK(0x80141064, 2)
    JAL(large_wake_test, r.move(a0, s0));
  BLOCK(0x8014106C, 2)
    J(tail, r.nop());
  // ---- state 2: ambient wait, then the defeat ----
  BLOCK(0x80141074, 2)
    JAL(large_ambient_effects, r.move(a0, s0));
  BLOCK(0x8014107C, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x80141088, 2)
    BNE(v0, zero, tail, r.li(v0, 10));
  BLOCK(0x80141090, 9)                                // state 10, animation 6, 30 frames
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 6);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, first_of(6), v1);
    r.move(a0, s0);
    r.li(a1, 30);
    JAL(res_run_actor_timer, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x801410B4, 8)
    r.li(v0, 255);
    r.sb(v0, actor_rec::res_param2, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, flag_26_hi);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    JAL(large_form_effects, r.move(a0, s0));
  BLOCK(0x801410D4, 4)
    r.lui(at, work_hi);
    r.sw(zero, lo(ov_phase), at);
    JAL(res_play_sound, r.li(a0, 8));
  BLOCK(0x801410E4, 2)
    J(tail, r.nop());
  // ---- state 3: the pose at the first frame ----
  BLOCK(0x801410EC, 7)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a1, 0, v0);                                 // the first frame as the limit
    JAL(res_step_actor_anim_to, r.move(a0, s0));
  BLOCK(0x80141108, 2)
    JAL(large_form_effects, r.move(a0, s0));
  BLOCK(0x80141110, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8014111C, 2)
    BNE(v0, zero, tail, r.move(a0, s0));
  BLOCK(0x80141124, 2)
    JAL(large_enter_charge, r.li(a1, 1));
  BLOCK(0x8014112C, 9)
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, flag_26_clear_hi);
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.li(a1, 15);
    r.sb(a1, actor_rec::res_param2, s0);
    JAL(res_apply_actor_param, r.move(a0, s0));
  BLOCK(0x80141150, 2)
    JAL(res_play_sound, r.li(a0, 12));
  BLOCK(0x80141158, 2)
    J(tail, r.nop());
  // ---- state 4: moving toward the strike ----
  BLOCK(0x80141160, 2)
    JAL(large_speed_ramp, r.move(a0, s0));
  BLOCK(0x80141168, 3)
    r.move(a0, s0);
    JAL(res_adjust_actor_motion, r.move(a1, v0));
  BLOCK(0x80141174, 4)
    r.lui(s1, work_hi);
    r.lw(a1, lo(ov_charge_timer), s1);
    JAL(large_motion_step, r.move(a0, s0));
  BLOCK(0x80141184, 4)
    r.move(a0, s0);
    r.li(a1, 23);
    JAL(large_frame_cue, r.li(a2, 57));
  BLOCK(0x80141194, 4)
    r.lw(v0, lo(ov_charge_timer), s1);
    r.nop();
    BEQ(v0, zero, 0x8014122C, r.move(a0, s0));
  BLOCK(0x801411A4, 3)                                // charging
    r.li(a1, 22);
    JAL(large_frame_cue, r.li(a2, 56));
  BLOCK(0x801411B0, 12)                               // the animation loops
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(a0, actor_rec::anim_table, s0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.sll(v0, v0, 2);
    r.addu(a0, v0, a0);
    r.addiu(v1, v1, 1);
    r.sh(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, 2, a0);
    r.andi(v1, v1, 0xFFFF);
    r.sltu(v0, v0, v1);
    BEQ(v0, zero, 0x801411EC, r.nop());
  BLOCK(0x801411E0, 3)
    r.lhu(v0, 0, a0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(0x801411EC, 4)
    r.lw(v1, lo(ov_charge_timer), s1);
    r.li(v0, 1);
    BNE(v1, v0, 0x80141274, r.li(v0, 5));
  BLOCK(0x801411FC, 10)                               // the charge at 1: strike
    r.lw(a1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 2);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, first_of(2), a1);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
    r.sw(v1, lo(ov_charged_flag), s1);
    JAL(res_play_sound, r.li(a0, 9));
  BLOCK(0x80141224, 2)
    J(0x80141274, r.nop());
  BLOCK(0x8014122C, 4)                                // not charging: the count
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    BEQ(v0, zero, 0x8014124C, r.addiu(v0, v0, -1));
  BLOCK(0x8014123C, 4)
    r.sb(v0, actor_rec::hit_count, s0);
    r.andi(v0, v0, 0xFF);
    BNE(v0, zero, 0x80141274, r.nop());
  BLOCK(0x8014124C, 10)                               // the charge; animation 6 at the last frame
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a1, actor_rec::anim_frame, s0);
    r.lhu(v0, 2, v0);
    r.nop();
    r.xor_(a1, a1, v0);
    JAL(large_enter_charge, r.sltiu(a1, a1, 1));
  BLOCK(0x80141274, 2)
    JAL(large_reaction, r.move(a0, s0));
  BLOCK(0x8014127C, 2)
    J(tail, r.nop());
  // ---- state 5: the strike ----
  BLOCK(0x80141284, 4)
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    BEQ(v0, zero, 0x80141298, r.addiu(v0, v0, -1));
  BLOCK(0x80141294, 1)
    r.sb(v0, actor_rec::hit_count, s0);
  BLOCK(0x80141298, 10)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v1, 0, v0);
    r.lhu(a1, actor_rec::anim_frame, s0);
    r.addiu(v1, v1, 48);
    r.sltu(v0, a1, v1);
    BEQ(v0, zero, 0x80141348, r.move(a0, s0));
  BLOCK(0x801412C0, 2)                                // before first + 48
    JAL(res_step_actor_anim, r.nop());
  BLOCK(0x801412C8, 11)
    r.lui(s1, seed_hi);
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), s1, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 3);
    BNE(v0, zero, 0x80141338, r.move(a0, s0));        // one draw in four plays the sound
  BLOCK(0x801412F4, 2)
    JAL(res_play_actor_sound, r.li(a1, 91));
  BLOCK(0x801412FC, 10)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v1, 0, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.addiu(v1, v1, 24);
    r.sltu(v0, v0, v1);
    BEQ(v0, zero, 0x80141338, r.li(a0, 2));
  BLOCK(0x80141324, 5)                                // before first + 24: a kind-2 record
    r.lb(a1, actor_rec::index, s0);
    r.lw(a2, actor_rec::attach, s0);
    r.sw(zero, 16, sp);
    JAL(fx_start_record, r.move(a3, a2));
  BLOCK(0x80141338, 2)
    JAL(large_model_flicker, r.move(a0, s0));
  BLOCK(0x80141340, 2)
    J(0x80141358, r.nop());
  BLOCK(0x80141348, 2)                                // at first + 48: model 30
    BNE(a1, v1, 0x80141358, r.nop());
  BLOCK(0x80141350, 2)
    JAL(res_set_object_model, r.li(a1, large_model_plain));
  BLOCK(0x80141358, 2)
    JAL(large_attack_frames, r.move(a0, s0));
  BLOCK(0x80141360, 2)
    JAL(large_reaction, r.move(a0, s0));
  BLOCK(0x80141368, 2)
    BNE(v0, zero, tail, r.move(a0, s0));
  BLOCK(0x80141370, 3)
    r.li(a1, 59);
    JAL(large_frame_cue, r.li(a2, 98));
  BLOCK(0x8014137C, 10)
    END_OF_ANIM_TEST(r.nop())
  BLOCK(0x801413A4, 2)
    JAL(large_enter_idle, r.move(a0, s0));
  BLOCK(0x801413AC, 2)
    J(tail, r.nop());
  // ---- state 6: animation 0 moving, then animation 6 ----
  BLOCK(0x801413B4, 4)
    r.lbu(v0, actor_rec::anim, s0);
    r.lui(s1, work_hi);
    BNE(v0, zero, 0x801413F8, r.lw(v0, lo(ov_hit_flag), s1));
  BLOCK(0x801413C4, 2)
    JAL(large_speed_ramp, r.move(a0, s0));
  BLOCK(0x801413CC, 3)
    r.move(a0, s0);
    JAL(res_adjust_actor_motion, r.move(a1, v0));
  BLOCK(0x801413D8, 3)
    r.move(a0, s0);
    JAL(large_motion_step, r.move(a1, zero));
  BLOCK(0x801413E4, 4)
    r.move(a0, s0);
    r.li(a1, 23);
    JAL(large_frame_cue, r.li(a2, 57));
  BLOCK(0x801413F4, 1)
    r.lw(v0, lo(ov_hit_flag), s1);
  BLOCK(0x801413F8, 4)                                // the reaction test unless hit
    r.nop();
    r.move(a0, s0);
    BNE(v0, zero, 0x80141418, r.nop());
  BLOCK(0x80141408, 2)
    JAL(large_reaction, r.move(a0, s0));
  BLOCK(0x80141410, 2)
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x80141418, 10)
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(a0, v0, 2);
    r.addu(a0, a0, v1);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(a0, 2, a0);
    r.nop();
    r.sltu(v1, v1, a0);
    BNE(v1, zero, tail, r.nop());
  BLOCK(0x80141440, 2)
    BNE(v0, zero, 0x80141460, r.lw(v1, actor_rec::anim_table, s0));
  BLOCK(0x80141448, 6)                                // animation 0 ends: animation 6
    r.li(v0, 6);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, first_of(6), v1);
    r.nop();
    J(tail, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x80141460, 9)                                // then the pose: state 3, animation 7
    r.li(v0, 3);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 7);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, first_of(7), v1);
    r.move(a0, s0);
    r.li(a1, 60);
    JAL(res_run_actor_timer, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x80141484, 2)
    J(tail, r.sw(zero, lo(ov_hit_flag), s1));
  // ---- state 7: the charge ----
  BLOCK(0x8014148C, 2)
    JAL(large_object_effects, r.move(a0, s0));
  BLOCK(0x80141494, 10)
    r.lui(s1, work_hi);
    r.li(v0, large_charge_length);
    r.sw(v0, lo(ov_charge_timer), s1);
    r.li(v0, 1);
    r.sw(v0, lo(ov_phase), s1);
    r.lbu(v1, actor_rec::anim, s0);
    r.nop();
    r.li(v0, 9);
    BNE(v1, v0, 0x8014152C, r.move(a0, s0));
  BLOCK(0x801414BC, 2)                                // animation 9 moves on its own
    JAL(res_adjust_actor_motion, r.li(a1, 20));
  BLOCK(0x801414C4, 3)
    r.move(a0, s0);
    JAL(large_motion_step, r.move(a1, zero));
  BLOCK(0x801414D0, 12)
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(a3, v0, v1);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.lhu(v1, 2, a3);
    r.addiu(v0, v0, 1);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.andi(v0, v0, 0xFFFF);
    r.sltu(v0, v0, v1);
    BNE(v0, zero, 0x8014152C, r.move(a0, s0));
  BLOCK(0x80141500, 10)                               // held at the last frame: the cue
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v1, 2, v0);
    r.lhu(a1, 0, v0);
    r.sh(v1, actor_rec::anim_frame, s0);
    r.subu(a1, v1, a1);
    JAL(large_frame_cue, r.move(a2, zero));
  BLOCK(0x80141528, 1)
    r.move(a0, s0);
  BLOCK(0x8014152C, 2)
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x80141534, 2)
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x8014153C, 10)                               // timer out: the next animation
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(a2, actor_rec::anim_table, s0);
    r.sll(a0, v0, 2);
    r.addu(a0, a0, a2);
    r.lhu(a1, actor_rec::anim_frame, s0);
    r.lhu(a0, 2, a0);
    r.nop();
    r.sltu(a1, a1, a0);
    BNE(a1, zero, tail, r.li(v1, 8));
  BLOCK(0x80141564, 2)
    BEQ(v0, v1, 0x80141598, r.slti(v1, v0, 9));
  BLOCK(0x8014156C, 2)
    BEQ(v1, zero, 0x80141584, r.li(v1, 7));
  BLOCK(0x80141574, 2)
    BEQ(v0, v1, 0x801415AC, r.nop());
  BLOCK(0x8014157C, 2)
    J(tail, r.nop());
  BLOCK(0x80141584, 3)
    r.li(v1, 9);
    BNE(v0, v1, tail, r.nop());
  BLOCK(0x80141590, 2)
    J(0x801415C4, r.nop());
  BLOCK(0x80141598, 5)                                // 8 -> 9
    r.li(v0, 9);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, first_of(9), a2);
    J(tail, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x801415AC, 6)                                // 7 -> 8
    r.li(v0, 8);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, first_of(8), a2);
    r.nop();
    J(tail, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x801415C4, 2)                                // after 9: state 2, 120 frames
    JAL(large_enter_idle, r.move(a0, s0));
  BLOCK(0x801415CC, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, 120));
  BLOCK(0x801415D8, 3)
    r.sw(zero, lo(ov_phase), s1);
    J(tail, r.nop());
  // ---- state 8: struck ----
  BLOCK(0x801415E4, 2)
    JAL(large_reaction, r.move(a0, s0));
  BLOCK(0x801415EC, 5)
    r.lui(s1, work_hi);
    r.lw(v0, lo(ov_charge_timer), s1);
    r.nop();
    BEQ(v0, zero, 0x80141604, r.li(v0, static_cast<int16_t>(large_struck_hold)));
  BLOCK(0x80141600, 1)
    r.sw(v0, lo(ov_charge_timer), s1);
  BLOCK(0x80141604, 10)
    END_OF_ANIM_TEST(r.nop())
  BLOCK(0x8014162C, 2)
    JAL(large_enter_idle, r.move(a0, s0));
  BLOCK(0x80141634, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, 120));
  BLOCK(0x80141640, 4)
    r.lw(v0, lo(ov_charge_timer), s1);
    r.sw(zero, lo(ov_phase), s1);
    BEQ(v0, zero, tail, r.nop());
  BLOCK(0x80141650, 4)                                // a running charge stops
    r.sw(zero, lo(ov_charge_timer), s1);
    r.move(a0, s0);
    JAL(res_set_object_model, r.li(a1, large_model_plain));
  BLOCK(0x80141660, 2)
    J(tail, r.nop());
  // ---- state 9: frame by frame ----
  BLOCK(0x80141668, 7)
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.move(a0, s0);
    r.addiu(v0, v0, 1);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.li(a1, 18);
    JAL(large_frame_cue, r.li(a2, 1));
  BLOCK(0x80141684, 10)
    END_OF_ANIM_TEST(r.move(a0, s0))
  BLOCK(0x801416AC, 2)
    JAL(large_enter_charge, r.li(a1, 1));
  BLOCK(0x801416B4, 2)
    J(tail, r.nop());
  // ---- state 10: the defeat ----
  BLOCK(0x801416BC, 9)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v1, 0, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.addiu(v1, v1, 48);
    BNE(v0, v1, 0x801417E0, r.move(a0, s0));
  BLOCK(0x801416E0, 2)                                // at first + 48: the burst
    JAL(res_set_actor_motion_mode, r.li(a1, 2));
  BLOCK(0x801416E8, 2)
    JAL(res_play_sound, r.li(a0, 121));
  BLOCK(0x801416F0, 3)
    r.move(s2, zero);
    r.lui(s1, seed_hi);
    r.nop();
  BLOCK(0x801416FC, 37)                               // one burst point from three draws
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), s1, r.addiu(s2, s2, 1));
    r.andi(a0, v0, 0xFFFF);                           // r1
    r.sll(v1, a0, 2);
    r.addu(v1, v1, a0);
    r.addiu(v1, v1, 1);
    r.sh(v1, lo(gv_rand_seed), s1);
    r.andi(a1, v1, 0xFFFF);                           // r2
    r.sll(a2, a1, 2);
    r.addu(a2, a2, a1);
    r.addiu(a2, a2, 1);
    r.sh(a2, lo(gv_rand_seed), s1);                   // r3
    r.srl(a0, a0, 8);
    r.addiu(a0, a0, -128);
    r.sll(a0, a0, 3);
    r.lhu(v0, actor_rec::pos, s0);
    r.srl(a1, a1, 8);
    r.addu(a0, v0, a0);
    r.sh(a0, 24, sp);                                 // x + (r1 - 128) * 8
    r.lhu(v0, actor_rec::pos + 4, s0);
    r.andi(a2, a2, 0xFFFF);
    r.subu(v0, v0, a1);
    r.sh(v0, 26, sp);                                 // y - r2
    r.srl(a2, a2, 8);
    r.addiu(a2, a2, -128);
    r.sll(a2, a2, 3);
    r.lhu(v0, actor_rec::pos + 8, s0);
    r.nop();
    r.addu(v0, v0, a2);
    r.sh(v0, 28, sp);                                 // z + (r3 - 128) * 8
    r.li(a0, burst_kind_a);
    JAL(res_spawn_effect, r.addiu(a1, sp, 24));
  BLOCK(0x80141790, 3)
    r.li(a0, burst_kind_b);
    JAL(res_spawn_effect, r.addiu(a1, sp, 24));
  BLOCK(0x8014179C, 3)
    r.slti(v0, s2, burst_points);
    BNE(v0, zero, 0x801416FC, r.nop());
  BLOCK(0x801417A8, 14)                               // the closing effect 32 above the position
    r.lhu(v0, actor_rec::pos, s0);
    r.lhu(v1, actor_rec::pos + 4, s0);
    r.sh(v0, 24, sp);
    r.lhu(v0, actor_rec::pos + 8, s0);
    r.addiu(v1, v1, -32);
    r.sh(v1, 26, sp);
    r.sh(v0, 28, sp);
    r.sw(zero, 16, sp);
    r.addiu(a0, sp, 24);
    r.lui(a1, hi(gv_defeat_effect));
    r.addiu(a1, a1, lo(gv_defeat_effect));
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x801417E0, 10)
    END_OF_ANIM_TEST(r.move(a0, s0))
  // The end of the defeat. The removal comes first and the event after it, whose return
  // is moved past the common tail, so that the charge step does not run on the removed
  // record.
  BLOCK(0x80141808, 2)
    JAL(res_remove_actor, r.li(a1, 1));
  BLOCK(0x80141810, 3)
    r.nop();
    JAL(large_defeat_event, r.addiu(ra, ra, 8));      // returns to the epilogue
  // ---- the common tail (also state 11) and the epilogue ----
  BLOCK(0x8014181C, 2)
    JAL(large_charge_step, r.move(a0, s0));
  BLOCK(0x80141824, 6)
    r.lw(ra, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

#undef END_OF_ANIM_TEST
