// The satellite carrier (owner actor): its update routine, its once-only set-up and the head
// placement.
//
// func_8013EE4C (a0 = actor A, kept in s0; frame 32: sp+16 the fifth argument, s0 +24, ra +28).
//   Set-up once (flags bit 3): the kind set-up, range +0xA6 = 0x600, the satellites' set-up,
//   three satellites in use, state 8 with animation 12, then bit 3. Every call:
//   res_actor_begin_frame(A, radius); the status and suspend check ending the frame on a
//   non-zero v0; the hit reactions and the attack sphere; res_param2 15 while the player is
//   less than 0x600 above or below, else 0; state - 1 (unsigned) below 9 through the table at
//   0x80140870 (any other word is left to the host at that pc); then the tail: the head body
//   placed and the satellite hub. The blocks (first(k), last(k): the frames of animation k;
//   an animation has ended at last(k) or past it):
//     hold      res_step_actor_anim_to(first + 1); the player test around home answering 0:
//               state 9 and the cry 0xAC
//     sequence  at the end: animation 3 enters state 6, 2 starts 3, 12 starts 13, 13 starts 2
//     advance   rate 12, a motion step; on the ground: state 7, turn rate 56
//     return    hit_count - 1 while non-zero; steered home (step 20): arrived with hit_count
//               0: state 2 below level 13, else state 6; otherwise a motion step
//     cue       an animation step; animation 3 at first + 41: state 2
//     play-out  an animation step; at the end: state 3
//     growth    n = last - frame: n up to 5 x count - 1 grows a satellite; at the end state 4
//               with animation 6
//     turn      a step (28), an animation step, the aim vector; at the end state 5 with
//               animation 7, the timer armed with 51 x count and the head armed
//     timed     a step (28), the aim vector; the timer out and the animation at its end: 7
//               starts 8, 8 starts 10, 10 enters state 3
//
// func_8013ED4C (a0 = actor; frame 32: s0 +16, s1 +20 the head body, ra +24): the kind's
// fields, the head armed, the re-arm count and the stomper word 0x80140D48 cleared, flags bit
// 12 cleared and bit 21 set; the head body's size and class words; the head placed, linked in
// collision list 4 with the actor as owner, its marker added; res_actor_init_free(A, 1) with a
// non-zero spawn_param.
//
// func_8013EC24 (leaf, a0 = actor): the head body 420 above the actor, the head marker (low
// halfwords) 180 above the head body.
#include "psx_routine.h"
#include "guest/area14/owner.h"
#include "guest/area14/words.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/set_up_mark.h"
#include "shared/state_dispatch.h"

using namespace psx;
using namespace area14;

namespace {
constexpr uint32_t player_y = gv_player + actor_rec::pos + 4;
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t home_x = actor_rec::home, home_z = actor_rec::home + 4;
constexpr int16_t first_of(int k) { return static_cast<int16_t>(anim_entry::size * k + anim_entry::first); }

constexpr int16_t setup_state = 8, setup_anim = 12, set_up_done = 8;
constexpr int16_t owner_range = 0x600, near_band = 0x600, near_param = 15;
constexpr int16_t hold_cry = 0xAC, advance_rate = 12, home_step = 20, owner_step = 28;
constexpr int16_t cue_frame = 41;
constexpr int16_t head_armed_off = static_cast<int16_t>(a14_head_armed - a14_head_body);
constexpr int16_t rearm_off = static_cast<int16_t>(a14_rearm_count - a14_head_body);
constexpr int16_t stomper_off = static_cast<int16_t>(a14_stomper_present - a14_head_body);
constexpr int16_t marker_off = static_cast<int16_t>(a14_head_marker - a14_head_body);
constexpr uint16_t class_b = 0x8103;
constexpr int16_t keep_bit12 = -0x1001;
constexpr uint16_t bit21_hi = 0x20;

constexpr uint32_t begin = 0x8013EEBC, tail = a14_owner_tail, done = 0x8013F36C;
constexpr uint32_t enter_state3 = 0x8013F350;
}  // namespace

// 4 instructions: v0 := the anim_table entry of the current animation of the actor in s0,
// TABLE := actor_rec.anim_table.
#define CURRENT_ANIM_ENTRY(TABLE)                       \
    r.lbu(v0, actor_rec::anim, s0);                     \
    r.lw(TABLE, actor_rec::anim_table, s0);             \
    r.sll(v0, v0, 2);                                   \
    r.addu(v0, v0, TABLE)

// 10 instructions with the delay slot: to T while the animation of the actor in s0 runs
// (anim_frame below last(anim), unsigned). Leaves a0 = actor_rec.anim_table.
#define ANIM_RUNNING_TO(T)                              \
    CURRENT_ANIM_ENTRY(a0);                             \
    r.lhu(v1, anim_entry::last, v0);                    \
    r.lhu(v0, actor_rec::anim_frame, s0);               \
    r.nop();                                            \
    r.sltu(v0, v0, v1);                                 \
    BNE(v0, zero, T, r.nop())

// 6 instructions with the delay slot: animation K from its first frame for the actor in s0,
// then to T.
#define START_ANIM_TO(K, T)                             \
    r.lw(v0, actor_rec::anim_table, s0);                \
    r.li(v1, K);                                        \
    r.sb(v1, actor_rec::anim, s0);                      \
    r.lhu(v0, first_of(K), v0);                         \
    J(T, r.sh(v0, actor_rec::anim_frame, s0))

// ---- the head placement ----

PSX_ROUTINE(8013EC24)
  BLOCK(0x8013EC24, 19)
    r.lw(v0, pos_x, a0);
    r.lui(a1, hi(a14_head_body));
    r.lw(v1, pos_y, a0);
    r.addiu(a1, a1, lo(a14_head_body));
    r.sw(v0, body_rec::pos, a1);
    r.lw(v0, pos_z, a0);
    r.addiu(v1, v1, -static_cast<int16_t>(a14_head_lift));
    r.sw(v1, body_rec::pos + 4, a1);
    r.sw(v0, body_rec::pos + 8, a1);
    r.lhu(v0, body_rec::pos, a1);                      // the marker from the head's low halves
    r.lhu(v1, body_rec::pos + 4, a1);
    r.lhu(a0, body_rec::pos + 8, a1);
    r.lui(a2, hi(a14_head_marker));
    r.addiu(a2, a2, lo(a14_head_marker));
    r.addiu(v1, v1, -static_cast<int16_t>(a14_marker_lift));
    r.sh(v0, 0, a2);
    r.sh(v1, 2, a2);
    JR(ra, r.sh(a0, 4, a2));
PSX_END

// ---- the kind's set-up ----

PSX_ROUTINE(8013ED4C, 8013EE04, 8013EE14, 8013EE20, 8013EE38)
  BLOCK(0x8013ED4C, 46)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(a14_head_body));
    r.addiu(s1, s1, lo(a14_head_body));
    r.li(v0, 0xB4);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, 0xDC);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, 0x28);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, 0x38);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, 10);
    r.sb(v0, actor_rec::res_param1, s0);
    r.li(v0, 24);
    r.sb(v0, actor_rec::hit_timer, s0);
    r.li(v0, near_param);
    r.sb(v0, actor_rec::res_param2, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::anim2, s0);
    r.li(v0, 1);
    r.sw(v0, head_armed_off, s1);                      // the head armed, no re-arm count
    r.sw(zero, rearm_off, s1);
    r.sh(v0, actor_rec::hit_class, s0);
    r.sw(zero, stomper_off, s1);
    r.ori(v0, zero, class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.lw(v1, actor_rec::flags, s0);
    r.li(a0, keep_bit12);
    r.and_(v1, v1, a0);
    r.lui(a0, bit21_hi);
    r.or_(v1, v1, a0);
    r.sw(v1, actor_rec::flags, s0);
    r.li(v1, 0xA0);                                    // the head body
    r.sh(v1, body_rec::radius, s1);
    r.li(v1, 0x168);
    r.sh(v1, body_rec::height, s1);
    r.li(v1, 1);
    r.sh(v1, body_rec::class_a, s1);
    r.ori(v1, zero, class_b);
    r.sh(v1, body_rec::class_b, s1);
    JAL(a14_head_place, r.move(a0, s0));
  BLOCK(0x8013EE04, 4)
    r.move(a2, s0);
    r.li(a0, 4);
    JAL(res_link_body, r.move(a1, s1));
  BLOCK(0x8013EE14, 3)
    r.addiu(a0, s1, marker_off);
    JAL(res_add_point_marker, r.nop());
  BLOCK(0x8013EE20, 4)
    r.lhu(v0, actor_rec::spawn_param, s0);
    r.nop();
    BEQ(v0, zero, 0x8013EE38, r.move(a0, s0));
  BLOCK(0x8013EE30, 2)
    JAL(res_actor_init_free, r.li(a1, 1));
  BLOCK(0x8013EE38, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the update routine ----

// The body holds every block of the unit but those "only in the plain function": 0x8013EE4C, 0x8013EE74.
PSX_BODY_FROM(8013EE4C, 0x8013EE7C)
PSX_ROUTINE(8013EE4C, 8013EE7C, 8013EE88, 8013EEC8, 8013EED0, 8013EEE0, 8013EEE8, 8013EF64, 8013EF84,
            8013EFA0, 8013EFB8, 8013EFC0, 8013F064, 8013F070, 8013F078, 8013F084, 8013F09C, 8013F0C4,
            8013F0F8, 8013F108, 8013F110, 8013F118, 8013F150, 8013F158, 8013F160, 8013F190, 8013F1D4,
            8013F218, 8013F224, 8013F22C, 8013F234, 8013F294, 8013F2A4, 8013F2B0, 8013F2B8, 8013F2C4,
            8013F35C, 8013F364, 8013F36C)
  BLOCK(0x8013EE4C, 10)
    ACTOR_OPEN_SET_UP_TEST(32, 24, 28, begin);         // set up already: to the frame's begin
  BLOCK(0x8013EE74, 2)
    JAL(a14_owner_setup, r.move(a0, s0));
  BLOCK(0x8013EE7C, 3)
    r.li(v0, owner_range);
    JAL(a14_satellites_setup, r.sh(v0, actor_rec::range_b, s0));
  BLOCK(0x8013EE88, 13)                                // three satellites, state 8, animation 12
    r.lui(v1, hi(a14_satellite_count));
    r.li(v0, 3);
    r.sw(v0, lo(a14_satellite_count), v1);
    r.li(v0, setup_state);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, setup_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::flags, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.ori(v1, v1, set_up_done);
    r.lhu(v0, first_of(setup_anim), v0);
    r.sw(v1, actor_rec::flags, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(begin, 3)                                      // every frame
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x8013EEC8, 2)
    JAL(a14_owner_checks, r.move(a0, s0));
  BLOCK(0x8013EED0, 2)
    BNE(v0, zero, done, r.nop());                      // the frame ends here
  BLOCK(0x8013EED8, 2)
    JAL(a14_owner_hits, r.move(a0, s0));
  BLOCK(0x8013EEE0, 2)
    JAL(a14_owner_attack, r.move(a0, s0));
  BLOCK(0x8013EEE8, 7)                                 // the player within 0x600 above or below
    r.lui(v0, hi(player_y));
    r.lw(v0, lo(player_y), v0);
    r.lw(v1, pos_y, s0);
    r.nop();
    r.subu(v0, v0, v1);
    BLTZ(v0, 0x8013EF18, r.nop());
  BLOCK(0x8013EF04, 3)
    r.slti(v0, v0, near_band);
    BEQ(v0, zero, 0x8013EF28, r.nop());
  BLOCK(0x8013EF10, 2)
    J(0x8013EF2C, r.li(v0, near_param));
  BLOCK(0x8013EF18, 4)
    r.subu(v0, zero, v0);
    r.slti(v0, v0, near_band);
    BNE(v0, zero, 0x8013EF2C, r.li(v0, near_param));
  BLOCK(0x8013EF28, 1)
    r.move(v0, zero);
  BLOCK(0x8013EF2C, 1)
    r.sb(v0, actor_rec::res_param2, s0);
  STATE_TABLE_DISPATCH(0x8013EF30, a14_carrier_states, a14_carrier_state_table, tail,
                       a14_owner_hold, a14_owner_sequence, a14_owner_advance, a14_owner_return, a14_owner_cue,
                       a14_owner_playout, a14_owner_growth, a14_owner_turn, a14_owner_timed);
  // ---- hold ----
  BLOCK(a14_owner_hold, 8)
    CURRENT_ANIM_ENTRY(v1);
    r.lhu(a1, anim_entry::first, v0);
    r.move(a0, s0);
    JAL(res_step_actor_anim_to, r.addiu(a1, a1, 1));
  BLOCK(0x8013EF84, 7)
    r.lh(a1, home_x, s0);
    r.lw(a2, pos_y, s0);
    r.lh(v0, actor_rec::range, s0);
    r.lh(a3, home_z, s0);
    r.sw(v0, 16, sp);
    JAL(res_test_player_near_point, r.move(a0, s0));
  BLOCK(0x8013EFA0, 2)
    BNE(v0, zero, tail, r.li(v0, 9));                  // the player is not near
  BLOCK(0x8013EFA8, 4)
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, hold_cry));
  BLOCK(0x8013EFB8, 2)
    J(tail, r.nop());
  // ---- sequence ----
  BLOCK(a14_owner_sequence, 10)
    r.lbu(v1, actor_rec::anim, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.sll(a0, v1, 2);
    r.addu(v0, a0, v0);
    r.lhu(a0, anim_entry::last, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.nop();
    r.sltu(v0, v0, a0);
    BNE(v0, zero, tail, r.li(v0, 3));                  // the animation runs
  BLOCK(0x8013EFE8, 2)
    BEQ(v1, v0, 0x8013F0F0, r.slti(v0, v1, 4));        // 3: state 6
  BLOCK(0x8013EFF0, 2)
    BEQ(v0, zero, 0x8013F008, r.li(v0, 2));
  BLOCK(0x8013EFF8, 2)
    BEQ(v1, v0, 0x8013F034, r.nop());
  BLOCK(0x8013F000, 2)
    J(tail, r.nop());
  BLOCK(0x8013F008, 3)
    r.li(v0, 12);
    BEQ(v1, v0, 0x8013F04C, r.li(v0, 13));
  BLOCK(0x8013F014, 2)
    BNE(v1, v0, tail, r.nop());
  BLOCK(0x8013F01C, 6)                                 // 13: animation 2
    START_ANIM_TO(2, tail);
  BLOCK(0x8013F034, 6)                                 // 2: animation 3
    START_ANIM_TO(3, tail);
  BLOCK(0x8013F04C, 6)                                 // 12: animation 13
    START_ANIM_TO(13, tail);
  // ---- advance ----
  BLOCK(a14_owner_advance, 3)
    r.move(a0, s0);
    JAL(res_apply_actor_rate, r.li(a1, advance_rate));
  BLOCK(0x8013F070, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013F078, 3)
    r.move(a0, s0);
    JAL(res_check_actor_ground, r.move(a1, zero));
  BLOCK(0x8013F084, 2)
    BEQ(v0, zero, tail, r.li(v0, 7));
  BLOCK(0x8013F08C, 4)                                 // on the ground: state 7
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 0x38);
    J(tail, r.sh(v0, actor_rec::turn_rate, s0));
  // ---- return ----
  BLOCK(a14_owner_return, 4)
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    BEQ(v0, zero, 0x8013F0B0, r.addiu(v0, v0, -1));
  BLOCK(0x8013F0AC, 1)
    r.sb(v0, actor_rec::hit_count, s0);
  BLOCK(0x8013F0B0, 5)
    r.lh(a1, home_x, s0);
    r.lh(a2, home_z, s0);
    r.move(a0, s0);
    JAL(res_steer_actor_to_point, r.li(a3, home_step));
  BLOCK(0x8013F0C4, 2)
    BEQ(v0, zero, 0x8013F100, r.nop());                // not home yet
  BLOCK(0x8013F0CC, 4)
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    BNE(v0, zero, 0x8013F100, r.nop());
  BLOCK(0x8013F0DC, 5)                                 // home: by the level
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.nop();
    r.sltiu(v0, v0, a14_low_level);
    BNE(v0, zero, 0x8013F148, r.nop());
  BLOCK(0x8013F0F0, 2)
    JAL(a14_enter_state6, r.move(a0, s0));
  BLOCK(0x8013F0F8, 2)
    J(tail, r.nop());
  BLOCK(0x8013F100, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013F108, 2)
    J(tail, r.nop());
  // ---- cue ----
  BLOCK(a14_owner_cue, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x8013F118, 4)
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, 3);
    BNE(v1, v0, tail, r.nop());
  BLOCK(0x8013F128, 8)
    r.lw(v0, actor_rec::anim_table, s0);
    r.nop();
    r.lhu(v0, first_of(3), v0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.nop();
    r.addiu(v0, v0, cue_frame);
    BNE(v1, v0, tail, r.nop());
  BLOCK(0x8013F148, 2)
    JAL(a14_enter_state2, r.move(a0, s0));
  BLOCK(0x8013F150, 2)
    J(tail, r.nop());
  // ---- play-out ----
  BLOCK(a14_owner_playout, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x8013F160, 10)
    ANIM_RUNNING_TO(tail);
  BLOCK(0x8013F188, 2)
    J(enter_state3, r.nop());
  // ---- growth ----
  BLOCK(a14_owner_growth, 15)
    CURRENT_ANIM_ENTRY(v1);
    r.lhu(a1, anim_entry::last, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.lui(v1, hi(a14_satellite_count));
    r.lw(v1, lo(a14_satellite_count), v1);
    r.subu(a1, a1, v0);                                // n = last - frame
    r.sll(v0, v1, 2);
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, -1);
    r.slt(v0, v0, a1);
    BNE(v0, zero, 0x8013F1D4, r.nop());                // n above 5 x count - 1
  BLOCK(0x8013F1CC, 2)
    JAL(a14_satellite_grow, r.move(a0, s0));
  BLOCK(0x8013F1D4, 10)
    ANIM_RUNNING_TO(tail);
  BLOCK(0x8013F1FC, 7)                                 // grown: state 4, animation 6
    r.li(v0, 4);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 6);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, first_of(6), a0);
    J(tail, r.sh(v0, actor_rec::anim_frame, s0));
  // ---- turn ----
  BLOCK(a14_owner_turn, 3)
    r.move(a0, s0);
    JAL(res_apply_actor_step, r.li(a1, owner_step));
  BLOCK(0x8013F224, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x8013F22C, 2)
    JAL(a14_aim_vector, r.move(a0, s0));
  BLOCK(0x8013F234, 10)
    ANIM_RUNNING_TO(tail);
  BLOCK(0x8013F25C, 14)                                // turned: state 5, animation 7, the timer
    r.li(v0, 5);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 7);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, first_of(7), a0);
    r.lui(v1, hi(a14_satellite_count));
    r.sh(v0, actor_rec::anim_frame, s0);
    r.lw(v1, lo(a14_satellite_count), v1);
    r.move(a0, s0);
    r.sll(a1, v1, 1);
    r.addu(a1, a1, v1);
    r.sll(v0, a1, 4);
    JAL(res_run_actor_timer, r.addu(a1, a1, v0));      // 51 x count
  BLOCK(0x8013F294, 4)
    r.lui(v0, hi(a14_head_armed));
    r.li(v1, 1);
    J(tail, r.sw(v1, lo(a14_head_armed), v0));
  // ---- timed ----
  BLOCK(a14_owner_timed, 3)
    r.move(a0, s0);
    JAL(res_apply_actor_step, r.li(a1, owner_step));
  BLOCK(0x8013F2B0, 2)
    JAL(a14_aim_vector, r.move(a0, s0));
  BLOCK(0x8013F2B8, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013F2C4, 2)
    BNE(v0, zero, tail, r.nop());                      // the timer runs
  BLOCK(0x8013F2CC, 10)
    ANIM_RUNNING_TO(tail);
  BLOCK(0x8013F2F4, 4)
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, 8);
    BEQ(v1, v0, 0x8013F328, r.slti(v0, v1, 9));
  BLOCK(0x8013F304, 2)
    BEQ(v0, zero, 0x8013F33C, r.li(v0, 7));
  BLOCK(0x8013F30C, 2)
    BNE(v1, v0, tail, r.nop());
  BLOCK(0x8013F314, 5)                                 // 7: animation 8
    r.li(v0, 8);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, first_of(8), a0);
    J(tail, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013F328, 5)                                 // 8: animation 10
    r.li(v0, 10);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, first_of(10), a0);
    J(tail, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013F33C, 3)
    r.li(v0, 10);
    BEQ(v1, v0, enter_state3, r.nop());                // 10: state 3
  BLOCK(0x8013F348, 2)
    J(tail, r.nop());
  BLOCK(enter_state3, 3)
    r.move(a0, s0);
    JAL(a14_enter_state3, r.nop());
  // ---- the tail ----
  BLOCK(tail, 2)
    JAL(a14_head_place, r.move(a0, s0));
  BLOCK(0x8013F364, 2)
    JAL(sat_hub, r.move(a0, s0));
  BLOCK(done, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
