// The warden's set-up (0x8013DD5C) and update routine (0x8013DE5C, a0 = the warden's
// actor_rec, kept in s1), once per frame: the set-up while flags bit 3 is clear (then bit
// 3), res_actor_begin_frame with the radius, turn rate 45 while animation 2 plays (else 22),
// the effect emitter 0x8013D7AC with the attached record; then state - 1 (unsigned) below 20
// indexes warden_state_table, whose word is the case to run (any other word is left to the
// host at that pc). Every case ends at the end step 0x8013E6F8: the model selection and,
// while animation 12 or 8 plays, effect group 200 (frame_count & 3 = 0) or 201 (= 2) at a
// point 440 above the warden and work_vec / 16 ahead. The cases:
//   1 sleep         the looping sound 0x70B3 kept on; the player in the wake range (range b):
//                   the sound stopped, 2 with animation 5, sound 180
//   2 wake          the frame stepped by one; at the last: 3, animation 0
//   3 walk          footfalls at 16 and 56, rate 5; the sight trigger (5) or the reaction
//                   test (6) end it; at the end: 18 (animation 15) with the player within
//                   0x600, then the home check (11)
//   approach        rate 5, sight trigger, reaction test; at the end: 4, animation 2
//   4 pursuit       footfalls at 9 and 16, rate 30, sight trigger, reaction test, home check
//   5 strike        animation 3 (unwound toward it first): sound 109 at +20 / +33, a sphere
//                   500 ahead at half height at +24 / +37, the hit effect at +25 / +38 when
//                   the body reports link kind 6; at the end: 14, animation 1
//   strike_over     reaction test; at the end: 3, animation 0
//   6 airborne      animation 7 from the exact last frame of another animation; the
//                   airborne step (7 on landing)
//   burst           the burst step (8)
//   slide           the motion step; at the end: radius 280, 9 with animation 10
//   to_10, to_walk  at the end: 10 with animation 9 / 3 with animation 0
//   11 return_home  footfalls and the home test on animation 0 (the player back: 18 with
//                   animation 15, no steering); steering home at rate 30 / 5, the move, 20
//                   within 200 of home, the reaction test
//   20 at_home      the move and the reaction test; at the end: 19 (animation 5 from its
//                   last frame - 1) with the player away, else 3 with animation 0
//   19 fall_asleep  two frames back; at the first frame: 1, animation 4
//   arm_countdown   at the end: radius 280, 13 with animation 12, a countdown of 120
//   13 countdown    at its end: 17 with animation 13, hit_timer 3, sound 180
//   to_9            at the end: 9 with animation 10
// Frame 56 bytes: stack-argument words at sp+16..+24, the effect point (s16 x, y, z) at
// sp+32, s0 (a work register of the cases: -1 in the sleep, the animation offset in the
// strike, the frame's low bits in the end step) at sp+40, s1 at sp+44, ra at sp+48.
// The set-up's frame: 24 bytes, s0 (the actor) at sp+16, ra at sp+20.
#include "psx_routine.h"
#include "guest/area08/warden.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/state_dispatch.h"

using namespace psx;
using namespace area08;

namespace {
constexpr int16_t frame_size = 0x38, save_s0 = 0x28, save_s1 = 0x2C, save_ra = 0x30;
constexpr int16_t arg5 = 0x10, arg6 = 0x14, arg7 = 0x18;
constexpr int16_t point_x = 0x20, point_y = 0x22, point_z = 0x24;
constexpr int16_t pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t home_x = actor_rec::home, home_z = actor_rec::home + 4;
constexpr int16_t vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t facing_x = actor_rec::work_vec, facing_z = actor_rec::work_vec + 4;
constexpr int16_t model_id = actor_rec::work_dd;
constexpr int16_t first_of(int16_t anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::first); }
constexpr int16_t last_of(int16_t anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::last); }

constexpr uint32_t end_step = warden_end_step;

// Set-up values.
constexpr int16_t setup_done = 8, flag_bit12 = 0x1000, flag_bit13 = 0x2000;
constexpr int16_t base_turn_rate = 22, fast_turn_rate = 45, fast_turn_anim = 2;
constexpr int16_t class_a = 1;
constexpr uint16_t class_b = 0xC203;
constexpr int16_t param2 = 7, body_radius = 0x118, start_hit_timer = 3, no_model = 0xFF;
constexpr int16_t body_height = 0x190, attach_kind = 9, init_free_arg = 1, no_sound = 0xFF;

// Animations and states.
constexpr int16_t walk_anim = 0, after_strike_anim = 1, pursuit_anim = 2, strike_anim = 3;
constexpr int16_t sleep_anim = 4, wake_anim = 5, fall_anim = 7, glide_anim = 10, rise_anim = 9;
constexpr int16_t countdown_anim = 12, stand_anim = 13, turn_anim = 15;
constexpr int16_t sleep_state = 1, wake_state = 2, walk_state = 3, pursuit_state = 4;
constexpr int16_t glide_state = 9, rise_state = 10, countdown_state = 13, after_strike_state = 14;
constexpr int16_t stand_state = 17, turn_state = 18, fall_asleep_state = 19, at_home_state = 20;
constexpr int16_t effect_anim_a = 12, effect_anim_b = 8;

// Sounds, rates and ranges.
constexpr int16_t loop_sound = 0x70B3, loop_volume = 0x1000, wake_sound = 180, strike_sound = 109;
constexpr int16_t walk_cue_a = 16, walk_cue_b = 56, pursuit_cue_a = 9, pursuit_cue_b = 16;
constexpr int16_t walk_rate = 5, pursuit_rate = 30, near_range = 0x600;
constexpr int16_t arrival_radius = 200, countdown_frames = 120;

// The strike.
constexpr int16_t sound_a = 20, sound_b = 33, sphere_a = 24, sphere_b = 37, contact_a = 25, contact_b = 38;
constexpr int16_t sphere_radius = 200, ahead_shift = 10;        // 125 * work_vec >> 10: 500 ahead
constexpr int16_t contact_kind = 6, guard_low = 464, guard_span = 65, hit_spark = 0x112;

// The end step's effect point.
constexpr int16_t effect_above = 440, ahead_round = 15, ahead_div_shift = 4;
constexpr int16_t group_even = 200, group_odd = 201, group_odd_phase = 2;
}  // namespace

// 7 instructions with the jump: the state in v0 stored, then animation ANIM started at its
// first frame; on to THEN (the end step for START_ANIM).
#define START_ANIM_THEN(ANIM, THEN) START_STATE_ANIM_OF(s1, ANIM, THEN)
#define START_ANIM(ANIM) START_ANIM_THEN(ANIM, end_step)

// 6 instructions with the jump: the state in v0 stored, then animation 0 at its first frame;
// on to the end step.
#define START_WALK_ANIM()                            \
    r.lw(v1, actor_rec::anim_table, s1);             \
    r.sb(v0, actor_rec::state, s1);                  \
    r.sb(zero, actor_rec::anim, s1);                 \
    r.lhu(v1, first_of(walk_anim), v1);              \
    J(end_step, r.sh(v1, actor_rec::anim_frame, s1))

// 17 instructions in two blocks from AT: at the end of the animation, state STATE with
// animation ANIM from its first frame; on to the end step either way.
#define AT_END_START(AT, STATE, ANIM)                \
  BLOCK(AT, 10)                                      \
    ANIM_BELOW_LAST_OF(s1, end_step, r.li(v0, STATE));  \
  BLOCK((AT) + 0x28, 7)                              \
    START_ANIM(ANIM)

// 16 instructions in two blocks from AT: at the end of the animation, the walk (state 3 with
// animation 0); on to the end step either way.
#define AT_END_WALK(AT)                              \
  BLOCK(AT, 10)                                      \
    ANIM_BELOW_LAST_OF(s1, end_step, r.li(v0, walk_state));  \
  BLOCK((AT) + 0x28, 6)                              \
    START_WALK_ANIM()

// 6 instructions with the delay slot, two blocks from AT: on to HIT when the animation offset
// in s0 is A or B, else to MISS.
#define OFFSET_IS(AT, A, B, HIT, MISS)               \
  BLOCK(AT, 3)                                       \
    r.li(v0, A);                                     \
    BEQ(s0, v0, HIT, r.nop());                       \
  BLOCK((AT) + 0x0C, 3)                              \
    r.li(v0, B);                                     \
    BNE(s0, v0, MISS, r.nop())

// 2 instructions: a guest call of ROUTINE with a0 = the actor.
#define CALL_WITH_ACTOR(ROUTINE) JAL(ROUTINE, r.move(a0, s1))

// 4 instructions, the block at AT: the footfall cue at animation offsets A and B.
#define FRAME_CUE(AT, A, B)                          \
  BLOCK(AT, 4)                                       \
    r.move(a0, s1);                                  \
    r.li(a1, A);                                     \
    JAL(frame_cue, r.li(a2, B))

// 13 instructions in six blocks from AT: motion at RATE (res_apply_actor_rate, res_move_actor),
// then the sight trigger and the reaction test, either of which, firing, ends the frame.
#define MOVE_THEN_TESTS(AT, RATE)                    \
  BLOCK(AT, 3)                                       \
    r.move(a0, s1);                                  \
    JAL(res_apply_actor_rate, r.li(a1, RATE));       \
  BLOCK((AT) + 0x0C, 2)                              \
    CALL_WITH_ACTOR(res_move_actor);                 \
  BLOCK((AT) + 0x14, 2)                              \
    CALL_WITH_ACTOR(sight_trigger);                  \
  BLOCK((AT) + 0x1C, 2)                              \
    BNE(v0, zero, end_step, r.nop());                \
  BLOCK((AT) + 0x24, 2)                              \
    CALL_WITH_ACTOR(leap_reaction);                  \
  BLOCK((AT) + 0x2C, 2)                              \
    BNE(v0, zero, end_step, r.nop())

// ---- set-up: the body, the facing, the placement calls, the attached record, animation 4 ----
PSX_ROUTINE(8013DD5C, 8013DDD8, 8013DDE4, 8013DE00, 8013DE0C, 8013DE28)
  BLOCK(0x8013DD5C, 31)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(v0, base_turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, class_a);
    r.sh(v0, actor_rec::hit_class, s0);
    r.li(v0, class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, param2);
    r.sb(v0, actor_rec::res_param2, s0);
    r.li(v0, body_radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, start_hit_timer);
    r.sb(v0, actor_rec::hit_timer, s0);
    r.li(v0, no_model);
    r.sb(v0, model_id, s0);
    r.li(v0, body_height);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.sh(v0, actor_rec::height, s0);
    r.sh(zero, vel_z, s0);
    r.sh(zero, vel_y, s0);
    r.sh(zero, actor_rec::vel, s0);
    r.sh(zero, actor_rec::angle2, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, ~flag_bit12);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    JAL(res_cos, r.move(a0, zero));
  BLOCK(0x8013DDD8, 3)                               // the facing: (cos 0, sin angle2)
    r.sh(v0, facing_x, s0);
    JAL(res_sin, r.lh(a0, actor_rec::angle2, s0));
  BLOCK(0x8013DDE4, 5)
    r.sh(v0, facing_z, s0);
    r.lhu(v0, actor_rec::spawn_param, s0);
    r.nop();
    BEQ(v0, zero, 0x8013DE0C, r.move(a0, s0));       // no spawn parameter: no placement calls
  BLOCK(0x8013DDF8, 2)
    JAL(res_actor_init_linked, r.move(a1, zero));
  BLOCK(0x8013DE00, 3)
    r.move(a0, s0);
    JAL(res_actor_init_free, r.li(a1, init_free_arg));
  BLOCK(0x8013DE0C, 7)
    r.lw(v0, actor_rec::flags, s0);
    r.move(a0, s0);
    r.ori(v0, v0, flag_bit13);
    r.sw(v0, actor_rec::flags, s0);
    r.li(a1, attach_kind);
    JAL(res_attach_actor_object, r.move(a2, zero));
  BLOCK(0x8013DE28, 13)                              // no looping sound yet; animation 4
    r.sw(v0, actor_rec::attach, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, no_sound);
    r.sb(v0, actor_rec::sound, s0);
    r.li(v0, sleep_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(sleep_anim), v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the update routine ----
// The body "holds the routine from guest 0x8013DE90 on (all but the first two blocks)".
PSX_BODY_FROM(8013DE5C, 0x8013DE90)
PSX_ROUTINE(8013DE5C, 8013DE90, 8013DEAC, 8013DED0, 8013DF04, 8013DF20, 8013DF30, 8013DF60, 8013DF70,
            8013DF78, 8013DFC0, 8013DFD0, 8013DFDC, 8013DFE4, 8013DFEC, 8013DFFC, 8013E034, 8013E058,
            8013E064, 8013E06C, 8013E074, 8013E084, 8013E0D0, 8013E0E0, 8013E0EC, 8013E0F4, 8013E0FC,
            8013E104, 8013E10C, 8013E114, 8013E11C, 8013E124, 8013E144, 8013E18C, 8013E238, 8013E28C,
            8013E298, 8013E2B8, 8013E2FC, 8013E304, 8013E34C, 8013E394, 8013E39C, 8013E3A4, 8013E3AC,
            8013E3B4, 8013E3E8, 8013E42C, 8013E46C, 8013E48C, 8013E494, 8013E4E0, 8013E4E8, 8013E508,
            8013E51C, 8013E524, 8013E52C, 8013E534, 8013E564, 8013E5C0, 8013E60C, 8013E660, 8013E668,
            8013E674, 8013E6A8, 8013E6B0, 8013E6F8, 8013E700, 8013E7A4)
  BLOCK(0x8013DE5C, 11)
    r.addiu(sp, sp, -frame_size);
    r.sw(s1, save_s1, sp);
    r.move(s1, a0);
    r.sw(ra, save_ra, sp);
    r.sw(s0, save_s0, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.srl(v0, v0, 3);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013DEA0, r.nop());               // set up already
  BLOCK(0x8013DE88, 2)
    JAL(warden_setup, r.nop());
  BLOCK(0x8013DE90, 4)
    r.lw(v0, actor_rec::flags, s1);
    r.nop();
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s1);
  BLOCK(0x8013DEA0, 3)
    r.lh(a1, actor_rec::radius, s1);
    CALL_WITH_ACTOR(res_actor_begin_frame);
  BLOCK(0x8013DEAC, 4)                                // turn rate by the animation
    r.lbu(v1, actor_rec::anim, s1);
    r.li(v0, fast_turn_anim);
    BNE(v1, v0, 0x8013DEC0, r.li(v0, base_turn_rate));
  BLOCK(0x8013DEBC, 1)
    r.li(v0, fast_turn_rate);
  BLOCK(0x8013DEC0, 4)
    r.sh(v0, actor_rec::turn_rate, s1);
    r.lw(a1, actor_rec::attach, s1);
    CALL_WITH_ACTOR(effect_emitter);
  STATE_TABLE_DISPATCH_OF(s1, 0x8013DED0, warden_state_count, warden_state_table, end_step,
    warden_sleep, warden_wake, warden_walk, warden_approach, warden_pursuit, warden_strike,
    warden_strike_over, warden_airborne, warden_burst, warden_slide, warden_to_10,
    warden_to_walk, warden_return_home, warden_at_home, warden_fall_asleep,
    warden_arm_countdown, warden_countdown, warden_to_9, end_step);
  // ---- 1 sleep: the looping sound, then the wake range ----
  BLOCK(0x8013DF04, 4)
    r.lb(v0, actor_rec::sound, s1);
    r.li(s0, -1);
    BNE(v0, s0, 0x8013DF24, r.li(a0, loop_sound));   // the sound runs already
  BLOCK(0x8013DF14, 3)
    r.li(a1, loop_volume);
    JAL(res_start_loop_sound, r.addiu(a2, s1, actor_rec::pos));
  BLOCK(0x8013DF20, 1)
    r.sb(v0, actor_rec::sound, s1);                   // the handle's low byte
  BLOCK(0x8013DF24, 3)
    r.lh(a1, actor_rec::range_b, s1);
    CALL_WITH_ACTOR(res_test_player_in_range);
  BLOCK(0x8013DF30, 2)
    BEQ(v0, zero, end_step, r.li(v0, wake_state));
  BLOCK(0x8013DF38, 8)                                // woken: 2 with animation 5
    r.lw(v1, actor_rec::anim_table, s1);
    r.lb(a0, actor_rec::sound, s1);
    r.sb(v0, actor_rec::state, s1);
    r.li(v0, wake_anim);
    r.sb(v0, actor_rec::anim, s1);
    r.lhu(v1, first_of(wake_anim), v1);
    BEQ(a0, s0, 0x8013DF60, r.sh(v1, actor_rec::anim_frame, s1));  // no sound to stop
  BLOCK(0x8013DF58, 2)
    JAL(res_stop_loop_sound, r.nop());
  BLOCK(0x8013DF60, 4)
    r.sb(s0, actor_rec::sound, s1);
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, wake_sound));
  BLOCK(0x8013DF70, 2)
    J(end_step, r.nop());
  // ---- 2 wake: one frame a call ----
  BLOCK(0x8013DF78, 12)
    r.lhu(v0, actor_rec::anim_frame, s1);
    r.lbu(v1, actor_rec::anim, s1);
    r.lw(a0, actor_rec::anim_table, s1);
    r.addiu(v0, v0, 1);
    r.sh(v0, actor_rec::anim_frame, s1);
    r.sll(v1, v1, 2);
    r.addu(v1, v1, a0);
    r.lhu(v1, anim_entry::last, v1);
    r.andi(v0, v0, 0xFFFF);
    r.sltu(v0, v0, v1);
    BNE(v0, zero, end_step, r.li(v0, walk_state));
  BLOCK(0x8013DFA8, 6)
    START_WALK_ANIM();
  // ---- 3 walk: footfalls, rate 5, the sight trigger and the reaction test ----
  FRAME_CUE(0x8013DFC0, walk_cue_a, walk_cue_b);
  MOVE_THEN_TESTS(0x8013DFD0, walk_rate);
  BLOCK(0x8013E004, 10)
    ANIM_BELOW_LAST_OF(s1, end_step, r.li(a1, near_range));
  BLOCK(0x8013E02C, 2)
    CALL_WITH_ACTOR(res_test_player_in_range);
  BLOCK(0x8013E034, 2)
    BEQ(v0, zero, 0x8013E104, r.li(v0, turn_state));  // beyond 0x600: the home check only
  BLOCK(0x8013E03C, 7)                                // near: 18 with animation 15
    START_ANIM_THEN(turn_anim, 0x8013E104);
  // ---- approach: rate 5 until the end of the animation, then the pursuit ----
  MOVE_THEN_TESTS(0x8013E058, walk_rate);
  AT_END_START(0x8013E08C, pursuit_state, pursuit_anim);
  // ---- 4 pursuit: footfalls, rate 30 and all three tests every frame ----
  FRAME_CUE(0x8013E0D0, pursuit_cue_a, pursuit_cue_b);
  BLOCK(0x8013E0E0, 3)
    r.move(a0, s1);
    JAL(res_apply_actor_rate, r.li(a1, pursuit_rate));
  BLOCK(0x8013E0EC, 2)
    CALL_WITH_ACTOR(res_move_actor);
  BLOCK(0x8013E0F4, 2)
    CALL_WITH_ACTOR(sight_trigger);
  BLOCK(0x8013E0FC, 2)
    CALL_WITH_ACTOR(leap_reaction);
  BLOCK(0x8013E104, 2)                                // the home check (the walk's too)
    CALL_WITH_ACTOR(warden_home_check);
  BLOCK(0x8013E10C, 2)
    J(end_step, r.nop());
  // ---- 5 strike: two blows of animation 3 ----
  BLOCK(0x8013E114, 2)
    CALL_WITH_ACTOR(res_step_actor_anim);
  BLOCK(0x8013E11C, 2)
    CALL_WITH_ACTOR(leap_reaction);
  BLOCK(0x8013E124, 2)
    BNE(v0, zero, end_step, r.li(v1, strike_anim));
  BLOCK(0x8013E12C, 4)
    r.lbu(v0, actor_rec::anim, s1);
    r.nop();
    BEQ(v0, v1, 0x8013E14C, r.move(a0, s1));
  BLOCK(0x8013E13C, 2)                                // another animation: unwind toward 3
    JAL(anim_unwind, r.li(a1, strike_anim));
  BLOCK(0x8013E144, 2)
    J(end_step, r.nop());
  BLOCK(0x8013E14C, 9)                                // s0 := the frame's offset into animation 3
    r.lw(v0, actor_rec::anim_table, s1);
    r.nop();
    r.lhu(v1, first_of(strike_anim), v0);
    r.lhu(v0, actor_rec::anim_frame, s1);
    r.nop();
    r.subu(s0, v0, v1);
    r.li(v0, sound_a);
    BEQ(s0, v0, 0x8013E17C, r.nop());
  BLOCK(0x8013E170, 3)
    r.li(v0, sound_b);
    BNE(s0, v0, 0x8013E18C, r.nop());
  BLOCK(0x8013E17C, 4)
    r.move(a0, s1);
    r.li(a1, strike_sound);
    JAL(res_play_actor_sound, r.nop());
  OFFSET_IS(0x8013E18C, sphere_a, sphere_b, 0x8013E1A4, 0x8013E238);
  BLOCK(0x8013E1A4, 37)                               // the sphere 125/1024 of work_vec ahead
    r.lh(v0, facing_x, s1);
    r.nop();
    r.sll(a2, v0, 5);
    r.subu(a2, a2, v0);
    r.sll(a2, a2, 2);
    r.addu(a2, a2, v0);
    r.sra(a2, a2, ahead_shift);
    r.lhu(v0, actor_rec::pos, s1);
    r.addu(a2, v0, a2);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.lh(v1, facing_z, s1);
    r.lhu(v0, pos_z, s1);
    r.sll(t0, v1, 5);
    r.subu(t0, t0, v1);
    r.sll(t0, t0, 2);
    r.addu(t0, t0, v1);
    r.sra(t0, t0, ahead_shift);
    r.addu(t0, v0, t0);
    r.sll(t0, t0, 16);
    r.sra(t0, t0, 16);
    r.sw(t0, arg5, sp);
    r.lh(v0, actor_rec::height, s1);
    r.lhu(a3, pos_y, s1);
    r.srl(v1, v0, 31);                                // halved toward zero
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 1);
    r.subu(a3, a3, v0);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
    r.lh(v0, actor_rec::hit_class, s1);
    r.sw(v0, arg6, sp);
    r.lh(v0, actor_rec::hit_class_b, s1);
    r.sw(v0, arg7, sp);
    r.move(a0, s1);
    JAL(res_actor_add_sphere, r.li(a1, sphere_radius));
  OFFSET_IS(0x8013E238, contact_a, contact_b, 0x8013E250, 0x8013E2B8);
  BLOCK(0x8013E250, 6)                                // the body's link kind
    r.lw(v0, actor_rec::link, s1);
    r.lui(s0, hi(gv_hit_point));
    r.srl(v0, v0, 28);
    r.li(v1, contact_kind);
    BNE(v0, v1, 0x8013E2B8, r.lui(v1, hi(gv_player_5e)));
  BLOCK(0x8013E268, 6)                                // none while the player's halfword is in 464..528
    r.lhu(v0, lo(gv_player_5e), v1);
    r.addiu(s0, s0, lo(gv_hit_point));
    r.addiu(v0, v0, -guard_low);
    r.sltiu(v0, v0, guard_span);
    BNE(v0, zero, 0x8013E2B8, r.move(a0, s0));
  BLOCK(0x8013E280, 3)                                // the hit effect at gv_hit_point
    r.lui(a1, hi(warden_hit_effect));
    JAL(res_emit_effect_at, r.addiu(a1, a1, lo(warden_hit_effect)));
  BLOCK(0x8013E28C, 3)
    r.li(a0, hit_spark);
    JAL(res_spawn_effect, r.move(a1, s0));
  BLOCK(0x8013E298, 8)
    r.move(a0, s0);
    r.lui(a1, hi(hit_spray_effect));
    r.addiu(a1, a1, lo(hit_spray_effect));
    r.li(a2, 1);
    r.move(a3, zero);
    r.addiu(v0, s1, actor_rec::work_vec);
    JAL(res_emit_effect, r.sw(v0, arg5, sp));
  AT_END_START(0x8013E2B8, after_strike_state, after_strike_anim);
  // ---- strike_over: the reaction test, then the walk ----
  BLOCK(0x8013E2FC, 2)
    CALL_WITH_ACTOR(leap_reaction);
  BLOCK(0x8013E304, 2)
    BNE(v0, zero, end_step, r.nop());
  AT_END_WALK(0x8013E30C);
  // ---- 6 airborne: animation 7 from the exact last frame of another, the airborne step ----
  BLOCK(0x8013E34C, 9)
    r.lbu(v0, actor_rec::anim, s1);
    r.lw(v1, actor_rec::anim_table, s1);
    r.sll(a0, v0, 2);
    r.addu(a0, a0, v1);
    r.lhu(a1, actor_rec::anim_frame, s1);
    r.lhu(a0, anim_entry::last, a0);
    r.nop();
    BNE(a1, a0, 0x8013E38C, r.li(a0, fall_anim));
  BLOCK(0x8013E370, 2)
    BEQ(v0, a0, 0x8013E38C, r.nop());                 // animation 7 already
  BLOCK(0x8013E378, 5)
    r.lw(v1, actor_rec::anim_table, s1);
    r.sb(a0, actor_rec::anim, s1);
    r.lhu(v1, first_of(fall_anim), v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s1);
  BLOCK(0x8013E38C, 2)
    CALL_WITH_ACTOR(airborne_step);
  BLOCK(0x8013E394, 2)
    J(end_step, r.nop());
  // ---- burst: the burst step ----
  BLOCK(0x8013E39C, 2)
    CALL_WITH_ACTOR(burst_step);
  BLOCK(0x8013E3A4, 2)
    J(end_step, r.nop());
  // ---- slide: the motion step; at the end radius 280 and state 9 ----
  BLOCK(0x8013E3AC, 2)
    CALL_WITH_ACTOR(state_motion_step);
  BLOCK(0x8013E3B4, 10)
    ANIM_BELOW_LAST_OF(s1, end_step, r.li(v0, body_radius));
  BLOCK(0x8013E3DC, 3)
    r.sh(v0, actor_rec::radius, s1);
    J(warden_store_9, r.nop());
  // ---- to_10, to_walk: at the end of the animation ----
  AT_END_START(0x8013E3E8, rise_state, rise_anim);
  AT_END_WALK(0x8013E42C);
  // ---- 11 return_home ----
  BLOCK(0x8013E46C, 4)
    r.lbu(v0, actor_rec::anim, s1);
    r.nop();
    BNE(v0, zero, 0x8013E4BC, r.li(a3, pursuit_rate));
  FRAME_CUE(0x8013E47C, walk_cue_a, walk_cue_b);     // animation 0: footfalls and the home test
  BLOCK(0x8013E48C, 2)
    CALL_WITH_ACTOR(warden_home_test);
  BLOCK(0x8013E494, 2)
    BNE(v0, zero, 0x8013E4BC, r.li(a3, walk_rate));
  BLOCK(0x8013E49C, 8)                                // the player is back: 18, animation 15
    r.li(v0, turn_state);
    START_ANIM_THEN(turn_anim, 0x8013E4E0);
  BLOCK(0x8013E4BC, 9)                                // steering home at the rate in a3
    r.lhu(a1, home_x, s1);
    r.lhu(a2, home_z, s1);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.move(a0, s1);
    JAL(res_steer_actor_to_point, r.nop());
  BLOCK(0x8013E4E0, 2)
    CALL_WITH_ACTOR(res_move_actor);
  BLOCK(0x8013E4E8, 8)                                // within 200 of home: 20
    r.lh(v0, home_x, s1);
    r.lw(a0, actor_rec::pos, s1);
    r.lh(v1, home_z, s1);
    r.lw(a1, pos_z, s1);
    r.subu(a0, v0, a0);
    r.subu(a1, v1, a1);
    JAL(res_test_within_radius, r.li(a2, arrival_radius));
  BLOCK(0x8013E508, 2)
    BEQ(v0, zero, 0x8013E514, r.li(v0, at_home_state));
  BLOCK(0x8013E510, 1)
    r.sb(v0, actor_rec::state, s1);
  BLOCK(0x8013E514, 2)
    CALL_WITH_ACTOR(leap_reaction);
  BLOCK(0x8013E51C, 2)
    J(end_step, r.nop());
  // ---- 20 at_home ----
  BLOCK(0x8013E524, 2)
    CALL_WITH_ACTOR(res_move_actor);
  BLOCK(0x8013E52C, 2)
    CALL_WITH_ACTOR(leap_reaction);
  BLOCK(0x8013E534, 10)
    ANIM_BELOW_LAST_OF(s1, end_step, r.nop());
  BLOCK(0x8013E55C, 2)
    CALL_WITH_ACTOR(warden_home_test);
  BLOCK(0x8013E564, 2)
    BEQ(v0, zero, 0x8013E5A4, r.li(v0, fall_asleep_state));
  BLOCK(0x8013E56C, 14)                               // still away: animation 5 from its last frame - 1
    r.lw(v1, actor_rec::anim_table, s1);
    r.sb(v0, actor_rec::state, s1);
    r.li(v0, wake_anim);
    r.sb(v0, actor_rec::anim, s1);
    r.lhu(a0, first_of(wake_anim), v1);
    r.lbu(v0, actor_rec::anim, s1);
    r.sh(a0, actor_rec::anim_frame, s1);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v0, anim_entry::last, v0);
    r.nop();
    r.addiu(v0, v0, -1);
    J(end_step, r.sh(v0, actor_rec::anim_frame, s1));
  BLOCK(0x8013E5A4, 7)                                // the player near: the walk
    r.li(v0, walk_state);
    START_WALK_ANIM();
  // ---- 19 fall_asleep: two frames back a call ----
  BLOCK(0x8013E5C0, 12)
    r.lhu(v0, actor_rec::anim_frame, s1);
    r.lbu(v1, actor_rec::anim, s1);
    r.lw(a0, actor_rec::anim_table, s1);
    r.addiu(v0, v0, -2);
    r.sh(v0, actor_rec::anim_frame, s1);
    r.sll(v1, v1, 2);
    r.addu(v1, v1, a0);
    r.lhu(v1, anim_entry::first, v1);
    r.andi(v0, v0, 0xFFFF);
    r.sltu(v1, v1, v0);
    BNE(v1, zero, end_step, r.li(v0, sleep_state));
  BLOCK(0x8013E5F0, 7)
    START_ANIM(sleep_anim);
  // ---- arm_countdown: at the end radius 280, 13 with animation 12 and 120 frames ----
  BLOCK(0x8013E60C, 10)
    ANIM_BELOW_LAST_OF(s1, end_step, r.li(v0, body_radius));
  BLOCK(0x8013E634, 11)
    r.sh(v0, actor_rec::radius, s1);
    r.li(v0, countdown_state);
    r.lw(v1, actor_rec::anim_table, s1);
    r.sb(v0, actor_rec::state, s1);
    r.li(v0, countdown_anim);
    r.sb(v0, actor_rec::anim, s1);
    r.lhu(v1, first_of(countdown_anim), v1);
    r.move(a0, s1);
    r.sh(v1, actor_rec::anim_frame, s1);
    JAL(res_run_actor_timer, r.li(a1, countdown_frames));
  BLOCK(0x8013E660, 2)
    J(end_step, r.nop());
  // ---- 13 countdown ----
  BLOCK(0x8013E668, 3)
    r.move(a0, s1);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013E674, 2)
    BNE(v0, zero, end_step, r.li(v0, stand_state));
  BLOCK(0x8013E67C, 11)                               // run out: 17 with animation 13, hit_timer 3
    r.lw(v1, actor_rec::anim_table, s1);
    r.sb(v0, actor_rec::state, s1);
    r.li(v0, stand_anim);
    r.sb(v0, actor_rec::anim, s1);
    r.li(v0, start_hit_timer);
    r.sb(v0, actor_rec::hit_timer, s1);
    r.lhu(v1, first_of(stand_anim), v1);
    r.move(a0, s1);
    r.sh(v1, actor_rec::anim_frame, s1);
    JAL(res_play_actor_sound, r.li(a1, wake_sound));
  BLOCK(0x8013E6A8, 2)
    J(end_step, r.nop());
  // ---- to_9: at the end, state 9 with animation 10 (the slide's end too) ----
  BLOCK(0x8013E6B0, 10)
    ANIM_BELOW_LAST_OF(s1, end_step, r.nop());
  BLOCK(0x8013E6D8, 8)
    r.lw(v1, actor_rec::anim_table, s1);
    r.li(v0, glide_state);
    r.sb(v0, actor_rec::state, s1);
    r.li(v0, glide_anim);
    r.sb(v0, actor_rec::anim, s1);
    r.lhu(v1, first_of(glide_anim), v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s1);
  // ---- the end step: model selection, then the effect group of animations 12 and 8 ----
  BLOCK(0x8013E6F8, 2)
    CALL_WITH_ACTOR(model_select);
  BLOCK(0x8013E700, 4)
    r.lbu(v1, actor_rec::anim, s1);
    r.li(v0, effect_anim_a);
    BEQ(v1, v0, 0x8013E718, r.li(v0, effect_anim_b));
  BLOCK(0x8013E710, 2)
    BNE(v1, v0, warden_epilogue, r.nop());
  BLOCK(0x8013E718, 7)                                // s0 := frame_count & 3; x ahead by work_vec x / 16
    r.lui(v0, hi(gv_main + main_rec::frame_count));
    r.lw(s0, lo(gv_main + main_rec::frame_count), v0);
    r.lh(v1, facing_x, s1);
    r.lw(a0, actor_rec::pos, s1);
    r.andi(s0, s0, 3);
    BGEZ(v1, 0x8013E738, r.nop());
  BLOCK(0x8013E734, 1)
    r.addiu(v1, v1, ahead_round);
  BLOCK(0x8013E738, 10)                               // y 440 above; z ahead by work_vec z / 16
    r.sra(v1, v1, ahead_div_shift);
    r.addu(a0, a0, v1);
    r.sh(a0, point_x, sp);
    r.lw(v0, pos_y, s1);
    r.lh(v1, facing_z, s1);
    r.addiu(v0, v0, -effect_above);
    r.sh(v0, point_y, sp);
    r.lw(a0, pos_z, s1);
    BGEZ(v1, 0x8013E764, r.nop());
  BLOCK(0x8013E760, 1)
    r.addiu(v1, v1, ahead_round);
  BLOCK(0x8013E764, 6)                                // kind 200 on phase 0, 201 on phase 2
    r.sra(v1, v1, ahead_div_shift);
    r.addu(a0, a0, v1);
    r.sh(a0, point_z, sp);
    r.li(a0, group_even);
    BEQ(s0, zero, 0x8013E790, r.nop());
  BLOCK(0x8013E77C, 3)
    r.li(v0, group_odd_phase);
    BNE(s0, v0, warden_epilogue, r.nop());
  BLOCK(0x8013E788, 2)
    r.li(a0, group_odd);
    r.nop();
  BLOCK(0x8013E790, 5)
    r.addiu(a1, sp, point_x);
    r.lui(a2, hi(warden_group_params));
    r.addiu(a2, a2, lo(warden_group_params));
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013E7A4, 5)
    r.lw(ra, save_ra, sp);
    r.lw(s1, save_s1, sp);
    r.lw(s0, save_s0, sp);
    JR(ra, r.addiu(sp, sp, frame_size));
PSX_END
