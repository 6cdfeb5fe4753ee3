// The guardian's update routine (0x8013FB34, a0 = the guardian's actor_rec), once per frame:
// the kind's set-up while flags bit 3 is clear (then state 1, animation 9 and bit 3);
// res_actor_begin_frame with the radius; event 4 removes the guardian at once, a suspended
// frame runs only the blink 0x8013F010; otherwise state - 1 (unsigned) below 23 indexes
// guardian_state_table, whose word is the case to run (any other word is left to the host at
// that pc), and every dispatched frame ends in guardian_common_tail: the body sphere, the
// damage effect sequence and the hit reaction. The cases:
//   1 wait_home        the point test around home returns 0 with the player at most 199
//                      below: the opening charge (speed 0x2A8, animation 9)
//   2 opening_charge   the run with its attack sphere; over: state 3 with animation 10
//   3 opening_recover  dust, rate 8; at the animation's end the walk
//   4 walk             a step sound twice per cycle; the ground test: home at rate 8 or stop
//                      (23); else in view: near (0x400) the wind-up (19), close in front the
//                      swipe (9)
//   23 stop_walk       animation 10 run back by 3 a frame; 20 from its start: 22, animation 9
//   22 wait_here       standing with puffs (counts 1..9) and shots (0) every 60 frames until
//                      the player is in the home range; animation 10, then the walk
//   19 charge_windup   animation 10 back, animation 9 with the cry 0x37, a 60-frame count:
//                      the charge (17, speed 0x410)
//   17 charge          until the ground test or the run ends it: 18 for 90 frames
//   18 charge_end      dust; then animation 10 and the leap (12, factor 2), or 22
//   12 leap_jump       the take-off's last 5 frames move, jets, gravity 2, turning: 14
//   14 leap_rise       turning, jets, the rise; vel y no longer negative: 13 for 45 frames
//   13 leap_hover      by hit_count: turning (above 10), shots (10), puffs (6..9), the loop
//                      sound stopped (0); then the fall with gravity 7 onto the floor: 8
//   20 recoil_start    model 0x3F and the high jump (factor 5): 6
//   6 recoil_jump      the take-off's last 5 frames rise with gravity 5: 7, radius 1
//   7 recoil_air       steering home (0x1E) with the recoil sphere: 8
//   8 land             at the animation's end the walk with radius 0xC8
//   9 swipe            the hit window (first + 21 .. + 23): radius 1, contact test, the
//                      sphere at the attached object; moves only within 199 of the floor;
//                      touched while event_word is 7: the hold (10), else the walk
//   10 swipe_hold      turning home with the sphere kept: 11
//   11 swipe_slam      the sphere kept up to first + 20, one large sphere ahead at + 32: walk
//   15 emerge_rise     after its countdown up until 0x400 above home: 16
//   16 emerge_fall     gravity 7 onto the floor steering home (0x50): 8
//   5 dying            the frame held above hit_count 20, animation 2 at 20, its first three
//                      frames with circle effects below; the countdown: the defeat (21)
//   21 defeated        the debris stepped; the countdown: removed, and the frame ends there
//                      (the tail's sphere, effects and hit test are not made for the
//                      removed record: the return from res_remove_actor, the only path into
//                      the tail with ra = 0x80140BA4, goes straight to the epilogue)
// Frame 48 bytes: the stack-argument words at sp+16..+24, s0 (the actor) at sp+32, s1 (state
// 22's frame count modulo 60) at sp+36, ra at sp+40.
#include "psx_routine.h"
#include "guest/area07/guardian.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/state_dispatch.h"

using namespace psx;
using namespace area07;

namespace {
constexpr int16_t frame_size = 0x30, save_s0 = 0x20, save_s1 = 0x24, save_ra = 0x28;
constexpr int16_t arg5 = 0x10, arg6 = 0x14, arg7 = 0x18;
constexpr int16_t pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t home_x = actor_rec::home, home_y = actor_rec::home + 2, home_z = actor_rec::home + 4;
constexpr int16_t vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t facing_z = actor_rec::work_vec + 4;
constexpr int16_t first_of(int16_t anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::first); }
constexpr int16_t last_of(int16_t anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::last); }

constexpr uint32_t tail = guardian_common_tail;
constexpr uint32_t epilogue = guardian_epilogue;

// Animations and states.
constexpr int16_t walk_anim = 0, dying_anim = 2, takeoff_anim = 3, flight_anim = 4, land_anim = 5;
constexpr int16_t swipe_anim = 6, hold_anim = 7, slam_anim = 8, stand_anim = 9, turn_anim = 10;
constexpr int16_t walk_state = 4, land_state = 8;
constexpr int16_t setup_done = 8, touched = 1;      // flags bits 3 and 0
constexpr int16_t remove_event = 4;
constexpr int16_t body_radius = 0xC8;

// Waiting, the opening charge and the walk.
constexpr int16_t wait_below = 199;
constexpr int16_t opening_speed = 0x55, opening_target = -10;
constexpr int16_t walk_rate = 8, walk_ground_test = -100;
constexpr int16_t step_sound_at = 2, step_sound = 0xA9;
constexpr int16_t back_turn_rate = 0x5B;
constexpr int16_t wide_cone = 0xB4, charge_range = 0x400;
constexpr int16_t swipe_cone = 0x78, swipe_cosine = 0x804, swipe_range = 0x200, swipe_sound = 0x53;
constexpr int16_t back_step = -3, back_margin = 20;
constexpr uint16_t div60_hi = 0x8888, div60_lo = 0x8889;   // x / 60 = (x * 0x88888889) >> 37
constexpr int16_t wait_shot_height = 0x122, puff_counts = 9;

// The charge and the leap.
constexpr int16_t windup_frames = 60, windup_sound = 0x37, windup_hold = 20;
constexpr int16_t charge_run_speed = 0x82, charge_target = -30, charge_rest = 90;
constexpr int16_t leap_factor = 2, leap_gravity = 2, takeoff_window = 5;
constexpr int16_t flight_sound = 0x8D, hover_frames = 45;
constexpr int16_t hover_turn_above = 10, hover_shot_at = 10, hover_shot_height = 0x1A4, hover_puff_from = 6;
constexpr int16_t fall_gravity = 7, land_sound = 0x95;

// The recoil and the rise from below.
constexpr int16_t recoil_model = 0x3F, recoil_factor = 5, recoil_gravity = 5, recoil_steer = 0x1E;
constexpr int16_t recoil_sphere_above = 0x15E, recoil_class_a = 0x801, recoil_class_b = 0x201;
constexpr int16_t emerge_height = 0x400, emerge_steer = 0x50;
constexpr int16_t dying_start = 20, dying_frames = 2;

// The swipe.
constexpr int16_t window_after = 20, window_before = 24, swipe_hit_sound = 0x6D, contact_touched = 6;
constexpr int16_t floor_band = 200, hold_event = 7;
constexpr int16_t after_swipe_rate = 0x16, after_swipe_frames = 20;
constexpr int16_t slam_puffs_below = 20, slam_frame = 32;
constexpr int16_t ahead_scale = 25, ahead_shift = 9;       // 200 along the 4.12 facing vector
constexpr int16_t slam_sphere_above = 0x190, slam_radius = 0x12C, slam_class_a = 0x801, slam_class_b = 0x204;
// Back from res_remove_actor: ra is then the tail's own address, which the jumps into the tail
// never leave there (they follow calls that return elsewhere).
PSX_INLINE bool back_from_removal(const Cpu& r) { return r.get(ra) == guardian_common_tail; }
}  // namespace

// 9 instructions with the delay slot: to TARGET unless the frame of the actor in s0 is past
// the last TAKEOFF_WINDOW frames' start (last - 5 < frame, signed): the take-offs of the leap
// and of the recoil move only in the last frames of their animation. Uses v0 and v1.
#define TAKEOFF_WINDOW(TARGET, DELAY)                \
    ANIM_ENTRY(v0, v1, s0);                          \
    r.lhu(v0, anim_entry::last, v0);                 \
    r.lhu(v1, actor_rec::anim_frame, s0);            \
    r.addiu(v0, v0, -takeoff_window);                \
    r.slt(v0, v0, v1);                               \
    BEQ(v0, zero, TARGET, DELAY)

// 17 instructions with the call: res_turn_actor_toward(actor, dx, dz, 0, turn_rate) toward
// the player, dx and dz the s16 differences of the low halfwords of the player's and the
// guardian's x and z.
#define TURN_TOWARD_PLAYER()                         \
    r.lui(v1, hi(gv_player_x));                      \
    r.lhu(a1, actor_rec::pos, s0);                   \
    r.lhu(v1, lo(gv_player_x), v1);                  \
    r.lui(a2, hi(gv_player_z));                      \
    r.lhu(a2, lo(gv_player_z), a2);                  \
    r.lhu(v0, pos_z, s0);                            \
    r.subu(a1, v1, a1);                              \
    r.sll(a1, a1, 16);                               \
    r.sra(a1, a1, 16);                               \
    r.subu(a2, a2, v0);                              \
    r.sll(a2, a2, 16);                               \
    r.sra(a2, a2, 16);                               \
    r.lh(v0, actor_rec::turn_rate, s0);              \
    r.sw(v0, arg5, sp);                              \
    r.move(a0, s0);                                  \
    JAL(res_turn_actor_toward, r.move(a3, zero))

// 11 instructions: the frame of animation 10 run backwards (the resident step, then 3 back);
// v0 := 1 once the new frame is below first + 20 (signed), else 0. Uses v1 and a0.
#define BACKWARD_FRAME()                             \
    ANIM_ENTRY(v1, a0, s0);                          \
    r.lhu(v0, actor_rec::anim_frame, s0);            \
    r.lhu(v1, anim_entry::first, v1);                \
    r.addiu(v0, v0, back_step);                      \
    r.sh(v0, actor_rec::anim_frame, s0);             \
    r.andi(v0, v0, 0xFFFF);                          \
    r.addiu(v1, v1, back_margin);                    \
    r.slt(v0, v0, v1)

// 9 instructions: state STATE with animation 10 run backwards from its last frame - 1 and the
// turn rate 0x5B; v1 := that frame, which the caller stores as the animation frame. Uses v0.
#define TURN_BACK_START(STATE)                       \
    r.lw(v1, actor_rec::anim_table, s0);             \
    r.li(v0, STATE);                                 \
    r.sb(v0, actor_rec::state, s0);                  \
    r.li(v0, turn_anim);                             \
    r.sb(v0, actor_rec::anim, s0);                   \
    r.lhu(v1, last_of(turn_anim), v1);               \
    r.li(v0, back_turn_rate);                        \
    r.sh(v0, actor_rec::turn_rate, s0);              \
    r.addiu(v1, v1, -1)

// 9 instructions with the call: the state in v0 with animation ANIM from its first frame, and
// res_play_actor_sound(actor, SOUND). Uses v1.
#define ANIM_START_WITH_SOUND(ANIM, SOUND)           \
    r.sb(v0, actor_rec::state, s0);                  \
    r.lw(v1, actor_rec::anim_table, s0);             \
    r.li(v0, ANIM);                                  \
    r.sb(v0, actor_rec::anim, s0);                   \
    r.lhu(v1, first_of(ANIM), v1);                   \
    r.move(a0, s0);                                  \
    r.sh(v1, actor_rec::anim_frame, s0);             \
    JAL(res_play_actor_sound, r.li(a1, SOUND))

// 6 instructions with the delay slot: animation 10 from its first frame, then the common tail
// (the state kept). Uses v0 and v1.
#define TURN_ANIM_THEN_TAIL()                        \
    r.lw(v1, actor_rec::anim_table, s0);             \
    r.li(v0, turn_anim);                             \
    r.sb(v0, actor_rec::anim, s0);                   \
    r.lhu(v1, first_of(turn_anim), v1);              \
    J(tail, r.sh(v1, actor_rec::anim_frame, s0))

// 5 instructions: the walk (state 4, animation 0); v1 := the walk's first frame, which the
// caller stores as the animation frame. Uses v0.
#define WALK_START()                                 \
    r.lw(v1, actor_rec::anim_table, s0);             \
    r.li(v0, walk_state);                            \
    r.sb(v0, actor_rec::state, s0);                  \
    r.sb(zero, actor_rec::anim, s0);                 \
    r.lhu(v1, first_of(walk_anim), v1)

// 6 instructions: v1 := the first frame of the current animation entry of the actor in s0,
// v0 := its frame (u16); the swipe's and the slam's frame windows count from there.
#define ANIM_FIRST_AND_FRAME()                       \
    ANIM_ENTRY(v0, v1, s0);                          \
    r.lhu(v1, anim_entry::first, v0);                \
    r.lhu(v0, actor_rec::anim_frame, s0)

// 4 instructions with the delay slot: res_steer_actor_to_point(a0, home x, home z, RATE), the
// actor in a0 set before.
#define STEER_HOME(RATE)                             \
    r.lh(a1, home_x, s0);                            \
    r.lh(a2, home_z, s0);                            \
    JAL(res_steer_actor_to_point, r.li(a3, RATE))

// 20 instructions in four blocks from AT, the fall of the hover and of the rise from below:
// the countdown stepped (while it runs, the common tail); then vel y += 7 and the floor under
// the guardian (res_get_actor_floor(actor, 0, 0, 0)); v0 := the floor y (s16 of its result),
// a2 := the next y (pos y + vel y); to NO_LANDING when the floor is not above the next y;
// a0 := the actor on both ways.
#define FALL_AFTER_COUNTDOWN(AT, NO_LANDING)         \
  BLOCK(AT, 3)                                       \
    r.move(a0, s0);                                  \
    JAL(res_run_actor_timer, r.li(a1, -1));          \
  BLOCK((AT) + 0x0C, 2)                              \
    BNE(v0, zero, tail, r.move(a0, s0));             \
  BLOCK((AT) + 0x14, 7)                              \
    r.lhu(v0, vel_y, s0);                            \
    r.move(a1, zero);                                \
    r.addiu(v0, v0, fall_gravity);                   \
    r.sh(v0, vel_y, s0);                             \
    r.move(a2, zero);                                \
    JAL(res_get_actor_floor, r.move(a3, zero));      \
  BLOCK((AT) + 0x30, 8)                              \
    r.sll(v0, v0, 16);                               \
    r.lh(v1, vel_y, s0);                             \
    r.lw(a2, pos_y, s0);                             \
    r.sra(v0, v0, 16);                               \
    r.addu(a2, a2, v1);                              \
    r.slt(v1, v0, a2);                               \
    BEQ(v1, zero, NO_LANDING, r.move(a0, s0))

// The body is "the same guest code without the two blocks that only the start reaches": the
// prologue with the set-up test and the set-up call 0x8013FB60.
PSX_BODY_FROM(8013FB34, 0x8013FB68)
PSX_ROUTINE(8013FB34, 8013FB68, 8013FB9C, 8013FBB4, 8013FBD4, 8013FC10, 8013FC18, 8013FC34, 8013FC7C, 8013FC84,
            8013FC90, 8013FCCC, 8013FCD4, 8013FCDC, 8013FCE8, 8013FCF0, 8013FD20, 8013FD90, 8013FD9C,
            8013FDA8, 8013FDB8, 8013FDD0, 8013FE0C, 8013FE20, 8013FE40, 8013FE78, 8013FE90, 8013FED0,
            8013FED8, 8013FEE0, 8013FEF8, 8013FF4C, 8013FF70, 8013FF7C, 8013FF94, 8013FF9C, 8013FFA8,
            8013FFB8, 8013FFD8, 8013FFE0, 80140008, 80140014, 80140024, 80140088, 80140090, 80140098,
            801400EC, 801400F4, 8014014C, 80140174, 80140190, 801401AC, 801401EC, 8014021C, 80140224,
            80140274, 801402C0, 801402C8, 801402D0, 80140314, 8014031C, 80140324, 80140348, 80140360,
            8014037C, 80140394, 801403EC, 80140408, 80140424, 80140434, 80140440, 80140464, 801404A4,
            801404B0, 801404BC, 801404CC, 8014055C, 80140568, 8014057C, 80140584, 801405C8, 80140614,
            80140620, 80140628, 80140630, 80140638, 80140680, 801406C8, 801406DC, 80140700, 80140724,
            80140738, 80140778, 8014082C, 80140868, 80140870, 801408B8, 801408E8, 80140974, 801409BC,
            801409C8, 801409D8, 801409E0, 80140A08, 80140A14, 80140A30, 80140A3C, 80140A60, 80140AA8,
            80140AB4, 80140ACC, 80140AD4, 80140ADC, 80140AF8, 80140B68, 80140B78, 80140B80, 80140B88,
            80140B94, 80140BA4, 80140BAC, 80140BB4, 80140BBC)
  BLOCK(0x8013FB34, 11)
    r.addiu(sp, sp, -frame_size);
    r.sw(s0, save_s0, sp);
    r.move(s0, a0);
    r.sw(ra, save_ra, sp);
    r.sw(s1, save_s1, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.srl(v0, v0, 3);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013FB90, r.nop());               // set up already
  BLOCK(0x8013FB60, 2)
    JAL(guardian_setup, r.move(a0, s0));
  BLOCK(0x8013FB68, 10)                               // state 1 with animation 9, flags bit 3
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, stand_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lhu(v1, first_of(stand_anim), v1);
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x8013FB90, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x8013FB9C, 4)
    r.lbu(v1, actor_rec::event, s0);
    r.li(v0, remove_event);
    BNE(v1, v0, 0x8013FBBC, r.li(a1, 1));
  BLOCK(0x8013FBAC, 2)
    JAL(res_remove_actor, r.move(a0, s0));
  BLOCK(0x8013FBB4, 2)
    J(epilogue, r.nop());
  BLOCK(0x8013FBBC, 4)
    r.lbu(v0, actor_rec::suspend, s0);
    r.nop();
    BEQ(v0, zero, 0x8013FBDC, r.nop());
  BLOCK(0x8013FBCC, 2)
    JAL(suspended_blink, r.move(a0, s0));
  BLOCK(0x8013FBD4, 2)
    J(epilogue, r.nop());
  STATE_TABLE_DISPATCH(0x8013FBDC, guardian_state_count, guardian_state_table, tail,
    guardian_wait_home, guardian_opening_charge, guardian_opening_recover, guardian_walk,
    guardian_dying, guardian_recoil_jump, guardian_recoil_air, guardian_land, guardian_swipe,
    guardian_swipe_hold, guardian_swipe_slam, guardian_leap_jump, guardian_leap_hover,
    guardian_leap_rise, guardian_emerge_rise, guardian_emerge_fall, guardian_charge,
    guardian_charge_end, guardian_charge_windup, guardian_recoil_start, guardian_defeated,
    guardian_wait_here, guardian_stop_walk);
  // ---- 1 wait_home: the point test around home and the player's height ----
  BLOCK(0x8013FC10, 2)
    JAL(res_apply_actor_velocity, r.move(a0, s0));
  BLOCK(0x8013FC18, 7)
    r.lh(a1, home_x, s0);
    r.lw(a2, pos_y, s0);
    r.lh(a3, home_z, s0);
    r.lh(v0, actor_rec::range_b, s0);
    r.move(a0, s0);
    JAL(res_test_player_near_point, r.sw(v0, arg5, sp));
  BLOCK(0x8013FC34, 2)
    BNE(v0, zero, tail, r.lui(v1, hi(gv_player_y)));
  BLOCK(0x8013FC3C, 7)
    r.lw(v1, lo(gv_player_y), v1);
    r.lw(v0, pos_y, s0);
    r.nop();
    r.subu(v0, v1, v0);
    r.slti(v0, v0, wait_below + 1);
    BEQ(v0, zero, tail, r.li(v0, 2));                 // the player more than 199 below
  BLOCK(0x8013FC58, 9)                                // the opening charge
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, stand_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(stand_anim), v1);
    r.li(a1, opening_speed);
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(charge_speed, r.move(a0, s0));
  BLOCK(0x8013FC7C, 2)
    J(0x80140818, r.nop());
  // ---- 2 opening_charge: the run with its attack sphere ----
  BLOCK(0x8013FC84, 3)
    r.move(a0, s0);
    JAL(target_step, r.li(a1, opening_target));
  BLOCK(0x8013FC90, 2)
    BEQ(v0, zero, 0x8013FCC4, r.li(v0, 3));
  BLOCK(0x8013FC98, 11)                               // the run is over: animation 10
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, turn_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lhu(v1, first_of(turn_anim), v1);
    r.li(a0, ~touched);
    r.and_(v0, v0, a0);
    r.sw(v0, actor_rec::flags, s0);
    J(tail, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013FCC4, 2)
    JAL(attack_sphere, r.move(a0, s0));
  BLOCK(0x8013FCCC, 2)
    J(tail, r.nop());
  // ---- 3 opening_recover: dust, turning, then the walk ----
  BLOCK(0x8013FCD4, 2)
    JAL(anim_start_pair, r.move(a0, s0));
  BLOCK(0x8013FCDC, 3)
    r.move(a0, s0);
    JAL(res_apply_actor_rate, r.li(a1, walk_rate));
  BLOCK(0x8013FCE8, 2)
    JAL(res_apply_actor_velocity, r.move(a0, s0));
  BLOCK(0x8013FCF0, 10)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::last, v0);
    r.nop();
    r.sltu(v1, v1, v0);
    BEQ(v1, zero, 0x801401D4, r.li(v0, walk_state));
  BLOCK(0x8013FD18, 2)
    J(tail, r.nop());
  // ---- 4 walk: the step sound, then going on, home, stop, charge or swipe ----
  BLOCK(0x8013FD20, 14)                               // k % h of the walk cycle
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a0, anim_entry::first, v0);
    r.lhu(v1, anim_entry::last, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.subu(v1, v1, a0);
    r.srl(a1, v1, 31);
    r.addu(v1, v1, a1);
    r.sra(v1, v1, 1);
    r.subu(v0, v0, a0);
    DIV_CHECKED(0x8013FD50, v0, v1);
  BLOCK(0x8013FD74, 4)
    r.mfhi(v0);
    r.li(v1, step_sound_at);
    BNE(v0, v1, 0x8013FD9C, r.nop());
  BLOCK(0x8013FD84, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, step_sound));
  BLOCK(0x8013FD90, 3)
    r.move(a0, s0);
    JAL(res_set_actor_motion_mode, r.move(a1, zero));
  BLOCK(0x8013FD9C, 3)
    r.move(a0, s0);
    JAL(res_check_actor_ground, r.li(a1, walk_ground_test));
  BLOCK(0x8013FDA8, 2)
    BEQ(v0, zero, 0x8013FE04, r.move(a0, s0));
  BLOCK(0x8013FDB0, 2)                                // the ground stops it: home or give up
    JAL(near_home, r.move(a1, zero));
  BLOCK(0x8013FDB8, 2)
    BEQ(v0, zero, 0x8013FDD8, r.move(a0, s0));
  BLOCK(0x8013FDC0, 4)
    STEER_HOME(walk_rate);
  BLOCK(0x8013FDD0, 2)
    J(0x8013FED0, r.nop());
  BLOCK(0x8013FDD8, 11)                               // state 23: animation 10 backwards
    TURN_BACK_START(23);
    J(0x8013FED0, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013FE04, 2)
    JAL(res_apply_actor_rate, r.li(a1, walk_rate));
  BLOCK(0x8013FE0C, 5)
    r.move(a0, s0);
    r.li(a1, wide_cone);
    r.move(a2, zero);
    JAL(res_test_player_in_view, r.move(a3, zero));
  BLOCK(0x8013FE20, 2)
    BEQ(v0, zero, 0x8013FED0, r.move(a0, s0));
  BLOCK(0x8013FE28, 6)                                // in view: near enough to charge?
    r.lw(a1, actor_rec::pos, s0);
    r.lw(a2, pos_y, s0);
    r.lw(a3, pos_z, s0);
    r.li(v0, charge_range);
    JAL(res_test_player_near_point, r.sw(v0, arg5, sp));
  BLOCK(0x8013FE40, 2)
    BEQ(v0, zero, 0x8013FE80, r.move(a0, s0));
  BLOCK(0x8013FE48, 12)                               // state 19: the charge wind-up
    TURN_BACK_START(19);
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(res_run_actor_timer, r.li(a1, windup_frames));
  BLOCK(0x8013FE78, 2)
    J(0x8013FED0, r.nop());
  BLOCK(0x8013FE80, 4)
    r.li(a1, swipe_cone);
    r.li(a2, swipe_cosine);
    JAL(res_test_player_in_view, r.li(a3, swipe_range));
  BLOCK(0x8013FE90, 2)
    BEQ(v0, zero, 0x8013FED0, r.li(v0, 9));
  BLOCK(0x8013FE98, 14)                               // state 9: the swipe
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, swipe_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sh(zero, actor_rec::move_result, s0);
    r.li(a0, ~touched);
    r.and_(v0, v0, a0);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(v1, first_of(swipe_anim), v1);
    r.move(a0, s0);
    r.li(a1, swipe_sound);
    JAL(res_play_actor_sound, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013FED0, 2)
    JAL(res_apply_actor_velocity, r.move(a0, s0));
  BLOCK(0x8013FED8, 2)
    J(tail, r.nop());
  // ---- 19 charge_windup: animation 10 back, the cry, then the countdown ----
  BLOCK(0x8013FEE0, 4)
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, turn_anim);
    BNE(v1, v0, 0x8013FF54, r.nop());
  BLOCK(0x8013FEF0, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x8013FEF8, 13)
    BACKWARD_FRAME();
    BEQ(v0, zero, tail, r.li(v0, stand_anim));
  BLOCK(0x8013FF2C, 8)                                // run back: animation 9 and the cry
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(stand_anim), v1);
    r.nop();
    r.move(a0, s0);
    r.li(a1, windup_sound);
    JAL(res_play_actor_sound, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013FF4C, 2)
    J(tail, r.nop());
  BLOCK(0x8013FF54, 5)
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    r.sltiu(v0, v0, windup_hold + 1);
    BNE(v0, zero, 0x8013FF70, r.nop());
  BLOCK(0x8013FF68, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x8013FF70, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013FF7C, 2)
    BNE(v0, zero, tail, r.li(v0, 17));
  BLOCK(0x8013FF84, 4)                                // state 17: the charge
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(charge_speed, r.li(a1, charge_run_speed));
  BLOCK(0x8013FF94, 2)
    J(tail, r.sh(zero, actor_rec::move_result, s0));
  // ---- 17 charge: run until the ground or the run stops it ----
  BLOCK(0x8013FF9C, 3)
    r.move(a0, s0);
    JAL(res_check_actor_ground, r.move(a1, zero));
  BLOCK(0x8013FFA8, 2)
    BNE(v0, zero, 0x8013FFC0, r.move(a0, s0));
  BLOCK(0x8013FFB0, 2)
    JAL(target_step, r.li(a1, charge_target));
  BLOCK(0x8013FFB8, 2)
    BEQ(v0, zero, tail, r.move(a0, s0));
  BLOCK(0x8013FFC0, 6)                                // state 18 for 90 frames
    r.li(v0, 18);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, body_radius);
    r.sh(v0, actor_rec::radius, s0);
    JAL(res_run_actor_timer, r.li(a1, charge_rest));
  BLOCK(0x8013FFD8, 2)
    J(tail, r.nop());
  // ---- 18 charge_end: standing, then the leap or waiting in place ----
  BLOCK(0x8013FFE0, 4)
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, stand_anim);
    BEQ(v1, v0, 0x80140000, r.li(v0, turn_anim));
  BLOCK(0x8013FFF0, 2)
    BNE(v1, v0, tail, r.lhu(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013FFF8, 2)                                // animation 10: the frame stepped here
    J(0x8014004C, r.lw(v1, actor_rec::anim_table, s0));
  BLOCK(0x80140000, 2)
    JAL(anim_start_pair, r.move(a0, s0));
  BLOCK(0x80140008, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x80140014, 2)
    BNE(v0, zero, tail, r.move(a0, s0));
  BLOCK(0x8014001C, 2)
    JAL(near_home, r.move(a1, zero));
  BLOCK(0x80140024, 2)
    BNE(v0, zero, 0x80140034, r.li(v0, 22));
  BLOCK(0x8014002C, 2)                                // the player away: wait in place
    J(tail, r.sb(v0, actor_rec::state, s0));
  BLOCK(0x80140034, 6)
    TURN_ANIM_THEN_TAIL();
  BLOCK(0x8014004C, 7)
    r.addiu(v0, v0, 1);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.lhu(a0, last_of(turn_anim), v1);
    r.andi(v0, v0, 0xFFFF);
    r.sltu(v0, v0, a0);
    BNE(v0, zero, tail, r.li(v0, 12));
  BLOCK(0x80140068, 8)                                // state 12: the leap's take-off
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, takeoff_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(takeoff_anim), v1);
    r.move(a0, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(jump_launch, r.li(a1, leap_factor));
  BLOCK(0x80140088, 2)
    J(tail, r.nop());
  // ---- 23 stop_walk: animation 10 backwards, then standing ----
  BLOCK(0x80140090, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x80140098, 13)
    BACKWARD_FRAME();
    BEQ(v0, zero, tail, r.nop());
  BLOCK(0x801400CC, 8)                                // state 22 with animation 9
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, stand_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(stand_anim), v1);
    r.li(v0, 22);
    r.sb(v0, actor_rec::state, s0);
    J(tail, r.sh(v1, actor_rec::anim_frame, s0));
  // ---- 22 wait_here: puffs and shots until the player comes back ----
  BLOCK(0x801400EC, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x801400F4, 4)
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, stand_anim);
    BNE(v1, v0, 0x801401B4, r.li(v0, turn_anim));
  BLOCK(0x80140104, 18)                               // s1 := frame_count % 60
    r.lui(v0, hi(gv_main + main_rec::frame_count));
    r.lw(v0, lo(gv_main + main_rec::frame_count), v0);
    r.nop();
    r.lui(v1, div60_hi);
    r.ori(v1, v1, div60_lo);
    r.multu(v0, v1);
    r.mfhi(v1);
    r.nop();
    r.nop();
    r.srl(v1, v1, 5);
    r.nop();
    r.sll(a0, v1, 4);
    r.subu(a0, a0, v1);
    r.sll(a0, a0, 2);
    r.subu(s1, v0, a0);
    r.move(a0, s0);
    JAL(near_home, r.move(a1, zero));
  BLOCK(0x8014014C, 2)
    BEQ(v0, zero, 0x8014016C, r.move(a0, s0));
  BLOCK(0x80140154, 6)                                // back in range: animation 10
    TURN_ANIM_THEN_TAIL();
  BLOCK(0x8014016C, 2)
    JAL(near_home, r.move(a1, zero));
  BLOCK(0x80140174, 2)
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x8014017C, 2)
    BNE(s1, zero, 0x80140198, r.nop());
  BLOCK(0x80140184, 3)                                // count 0: the shots
    r.move(a0, s0);
    JAL(twin_shot, r.li(a1, wait_shot_height));
  BLOCK(0x80140190, 2)
    J(tail, r.nop());
  BLOCK(0x80140198, 3)
    r.sltiu(v0, s1, puff_counts + 1);
    BEQ(v0, zero, tail, r.move(a0, s0));
  BLOCK(0x801401A4, 2)
    JAL(step_pair, r.move(a1, s1));
  BLOCK(0x801401AC, 2)
    J(tail, r.nop());
  BLOCK(0x801401B4, 2)
    BNE(v1, v0, tail, r.nop());
  BLOCK(0x801401BC, 6)
    r.lw(v1, actor_rec::anim_table, s0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.lhu(v1, last_of(turn_anim), v1);
    r.sltu(v0, v0, v1);
    BNE(v0, zero, tail, r.li(v0, walk_state));
  BLOCK(0x801401D4, 6)
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v1, first_of(walk_anim), v1);
    J(tail, r.sh(v1, actor_rec::anim_frame, s0));
  // ---- 12 leap_jump: the take-off's last frames move, then the rise ----
  BLOCK(0x801401EC, 10)
    TAKEOFF_WINDOW(0x80140274, r.move(a0, s0));
  BLOCK(0x80140214, 2)
    JAL(res_move_actor, r.nop());
  BLOCK(0x8014021C, 2)
    JAL(twin_trail, r.move(a0, s0));
  BLOCK(0x80140224, 20)
    r.lhu(v0, vel_y, s0);
    r.addiu(v0, v0, leap_gravity);
    r.sh(v0, vel_y, s0);
    TURN_TOWARD_PLAYER();
  BLOCK(0x80140274, 10)
    ANIM_BELOW_LAST(tail, r.li(v0, 14));
  BLOCK(0x8014029C, 9)                                // state 14: flight, with the loop sound
    ANIM_START_WITH_SOUND(flight_anim, flight_sound);
  BLOCK(0x801402C0, 2)
    JAL(loop_sound_start, r.move(a0, s0));
  BLOCK(0x801402C8, 2)
    J(tail, r.nop());
  // ---- 14 leap_rise: turning and rising until vel y is used up ----
  BLOCK(0x801402D0, 17)
    TURN_TOWARD_PLAYER();
  BLOCK(0x80140314, 2)
    JAL(twin_trail, r.move(a0, s0));
  BLOCK(0x8014031C, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x80140324, 7)
    r.lhu(v0, vel_y, s0);
    r.nop();
    r.addiu(v0, v0, leap_gravity);
    r.sh(v0, vel_y, s0);
    r.sll(v0, v0, 16);
    BLTZ(v0, tail, r.move(a0, s0));
  BLOCK(0x80140340, 2)                                // the apex: state 13 for 45 frames
    JAL(res_run_actor_timer, r.li(a1, hover_frames));
  BLOCK(0x80140348, 6)
    r.li(v0, 13);
    r.sb(v0, actor_rec::state, s0);
    r.sh(zero, vel_z, s0);
    r.sh(zero, vel_y, s0);
    J(tail, r.sh(zero, actor_rec::vel, s0));
  // ---- 13 leap_hover: jets, turns, shots and puffs by hit_count, then the fall ----
  BLOCK(0x80140360, 7)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a1, anim_entry::last, v0);
    JAL(res_step_actor_anim_to, r.move(a0, s0));
  BLOCK(0x8014037C, 4)
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    BEQ(v0, zero, 0x8014042C, r.nop());
  BLOCK(0x8014038C, 2)
    JAL(twin_trail, r.move(a0, s0));
  BLOCK(0x80140394, 5)                                // v1 = hit_count
    r.lbu(v1, actor_rec::hit_count, s0);
    r.nop();
    r.sltiu(v0, v1, hover_turn_above + 1);
    BNE(v0, zero, 0x801403F4, r.nop());
  BLOCK(0x801403A8, 17)
    TURN_TOWARD_PLAYER();
  BLOCK(0x801403EC, 2)
    J(0x80140434, r.nop());
  BLOCK(0x801403F4, 3)
    r.li(v0, hover_shot_at);
    BNE(v1, v0, 0x80140410, r.move(a0, s0));
  BLOCK(0x80140400, 2)
    JAL(twin_shot, r.li(a1, hover_shot_height));
  BLOCK(0x80140408, 2)
    J(0x80140434, r.nop());
  BLOCK(0x80140410, 3)                                // counts 6..9: puff 10 - count
    r.sltiu(a2, v1, hover_puff_from);
    BNE(a2, zero, 0x80140434, r.lbu(v1, actor_rec::hit_count, s0));
  BLOCK(0x8014041C, 2)
    JAL(step_pair, r.subu(a1, v0, v1));
  BLOCK(0x80140424, 2)
    J(0x80140434, r.nop());
  BLOCK(0x8014042C, 2)
    JAL(loop_sound_stop, r.move(a0, s0));
  FALL_AFTER_COUNTDOWN(0x80140434, 0x8014049C);
  BLOCK(0x80140484, 6)                                // onto the floor: state 8
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(a1, land_state);
    r.sb(a1, actor_rec::state, s0);
    r.sw(v0, pos_y, s0);
    J(0x80140A90, r.nop());
  BLOCK(0x8014049C, 2)
    J(tail, r.sw(a2, pos_y, s0));
  // ---- 20 recoil_start: the high jump at once ----
  BLOCK(0x801404A4, 3)
    r.move(a0, s0);
    JAL(res_set_object_model, r.li(a1, recoil_model));
  BLOCK(0x801404B0, 3)
    r.move(a0, s0);
    JAL(jump_launch, r.li(a1, recoil_factor));
  BLOCK(0x801404BC, 4)
    r.li(v0, 6);
    r.sb(v0, actor_rec::state, s0);
    J(tail, r.sw(zero, actor_rec::link, s0));
  // ---- 6 recoil_jump: the take-off's last frames rise ----
  BLOCK(0x801404CC, 10)
    TAKEOFF_WINDOW(0x80140510, r.nop());
  BLOCK(0x801404F4, 7)
    r.lh(v1, vel_y, s0);
    r.lw(v0, pos_y, s0);
    r.lhu(a0, vel_y, s0);
    r.addu(v0, v0, v1);
    r.addiu(a0, a0, recoil_gravity);
    r.sw(v0, pos_y, s0);
    r.sh(a0, vel_y, s0);
  BLOCK(0x80140510, 10)
    ANIM_BELOW_LAST(tail, r.li(v0, 7));
  BLOCK(0x80140538, 9)                                // state 7: the flight, radius 1
    ANIM_START_WITH_SOUND(flight_anim, flight_sound);
  BLOCK(0x8014055C, 3)
    r.li(v0, 1);
    J(tail, r.sh(v0, actor_rec::radius, s0));
  // ---- 7 recoil_air: steering home with the recoil sphere ----
  BLOCK(0x80140568, 5)
    r.lh(a1, home_x, s0);
    r.lh(a2, home_z, s0);
    r.move(a0, s0);
    JAL(res_steer_actor_to_point, r.li(a3, recoil_steer));
  BLOCK(0x8014057C, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x80140584, 17)
    r.lhu(v0, vel_y, s0);
    r.addiu(v0, v0, recoil_gravity);
    r.sh(v0, vel_y, s0);
    r.lh(a2, actor_rec::pos, s0);
    r.lw(a3, pos_y, s0);
    r.lh(v0, pos_z, s0);
    r.li(v1, recoil_class_a);
    r.sw(v1, arg6, sp);
    r.li(v1, recoil_class_b);
    r.sw(v1, arg7, sp);
    r.addiu(a3, a3, -recoil_sphere_above);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
    r.sw(v0, arg5, sp);
    r.move(a0, s0);
    JAL(res_actor_add_sphere_alt, r.li(a1, body_radius));
  BLOCK(0x801405C8, 10)
    ANIM_BELOW_LAST(tail, r.li(v0, land_state));
  BLOCK(0x801405F0, 9)                                // state 8: landing
    ANIM_START_WITH_SOUND(land_anim, land_sound);
  BLOCK(0x80140614, 3)
    r.move(a0, s0);
    JAL(res_set_actor_motion_mode, r.move(a1, zero));
  BLOCK(0x80140620, 2)
    JAL(res_apply_actor_velocity, r.move(a0, s0));
  BLOCK(0x80140628, 2)
    JAL(landing_burst, r.move(a0, s0));
  BLOCK(0x80140630, 2)
    J(tail, r.nop());
  // ---- 8 land: then the walk with the body radius ----
  BLOCK(0x80140638, 10)
    ANIM_BELOW_LAST(tail, r.li(v0, walk_state));
  BLOCK(0x80140660, 8)
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.li(v0, body_radius);
    r.sh(v0, actor_rec::radius, s0);
    r.lhu(v1, first_of(walk_anim), v1);
    J(tail, r.sh(v1, actor_rec::anim_frame, s0));
  // ---- 9 swipe: the hit window, the floor band, then hold or walk ----
  BLOCK(0x80140680, 10)                               // v1 = first, v0 = the frame
    ANIM_FIRST_AND_FRAME();
    r.addiu(a0, v1, window_after);
    r.slt(a0, a0, v0);
    BEQ(a0, zero, 0x80140708, r.addiu(a0, v1, window_before));
  BLOCK(0x801406A8, 3)
    r.slt(a0, v0, a0);
    BEQ(a0, zero, 0x80140708, r.addiu(v1, v1, window_after + 1));
  BLOCK(0x801406B4, 2)
    BNE(v0, v1, 0x801406C8, r.nop());
  BLOCK(0x801406BC, 3)                                // the window's first frame: the sound
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, swipe_hit_sound));
  BLOCK(0x801406C8, 5)
    r.li(v0, 1);
    r.sh(v0, actor_rec::radius, s0);
    r.move(a0, s0);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x801406DC, 3)
    r.li(v1, contact_touched);
    BNE(v0, v1, 0x801406F8, r.nop());
  BLOCK(0x801406E8, 4)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, touched);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(0x801406F8, 2)
    JAL(attach_puffs, r.move(a0, s0));
  BLOCK(0x80140700, 2)
    J(0x80140724, r.sw(v0, actor_rec::sphere, s0));
  BLOCK(0x80140708, 5)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, touched);
    BEQ(v0, zero, 0x80140724, r.nop());
  BLOCK(0x8014071C, 2)
    JAL(attach_puffs, r.move(a0, s0));
  BLOCK(0x80140724, 5)                                // moves only within 199 of the floor
    r.lh(a1, actor_rec::vel, s0);
    r.lh(a3, vel_z, s0);
    r.move(a0, s0);
    JAL(res_get_actor_floor, r.move(a2, zero));
  BLOCK(0x80140738, 6)
    r.lw(a0, pos_y, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.subu(v1, a0, v0);
    BLTZ(v1, 0x80140760, r.slti(a1, v1, floor_band));
  BLOCK(0x80140750, 2)
    BEQ(a1, zero, 0x80140778, r.nop());
  BLOCK(0x80140758, 2)
    J(0x80140770, r.nop());
  BLOCK(0x80140760, 4)
    r.subu(v1, v0, a0);
    r.slti(v1, v1, floor_band);
    BEQ(v1, zero, 0x80140778, r.nop());
  BLOCK(0x80140770, 2)
    JAL(res_apply_actor_velocity, r.move(a0, s0));
  BLOCK(0x80140778, 10)
    ANIM_BELOW_LAST(tail, r.nop());
  BLOCK(0x801407A0, 5)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, touched);
    BEQ(v0, zero, 0x801407EC, r.lui(v1, hi(gv_main + main_rec::event_word)));
  BLOCK(0x801407B4, 4)
    r.lhu(v0, lo(gv_main + main_rec::event_word), v1);
    r.li(v1, hold_event);
    BNE(v0, v1, 0x801407EC, r.nop());
  BLOCK(0x801407C4, 10)                               // state 10: the hold
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, 10);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, hold_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(hold_anim), v1);
    r.li(v0, back_turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    J(0x80140818, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x801407EC, 11)                               // state 4, 20 frames into the walk
    WALK_START();
    r.li(v0, body_radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, after_swipe_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.addiu(v1, v1, after_swipe_frames);
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x80140818, 5)                                // flags bit 0 cleared
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, ~touched);
    r.and_(v0, v0, v1);
    J(tail, r.sw(v0, actor_rec::flags, s0));
  // ---- 10 swipe_hold: turning home with the sphere at the attached object ----
  BLOCK(0x8014082C, 15)
    r.lhu(v0, home_x, s0);
    r.lhu(v1, actor_rec::pos, s0);
    r.lhu(a0, home_z, s0);
    r.lhu(a2, pos_z, s0);
    r.subu(a1, v0, v1);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.subu(a2, a0, a2);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.lh(v0, actor_rec::turn_rate, s0);
    r.sw(v0, arg5, sp);
    r.move(a0, s0);
    JAL(res_turn_actor_toward, r.move(a3, zero));
  BLOCK(0x80140868, 2)
    JAL(attach_puffs, r.move(a0, s0));
  BLOCK(0x80140870, 10)
    ANIM_BELOW_LAST(tail, r.li(v0, 11));
  BLOCK(0x80140898, 8)                                // state 11: the slam
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sh(zero, vel_y, s0);
    r.li(v0, slam_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(slam_anim), v1);
    J(tail, r.sh(v1, actor_rec::anim_frame, s0));
  // ---- 11 swipe_slam: the sphere kept, one large sphere ahead at frame 32 ----
  BLOCK(0x801408B8, 10)                               // v1 = first, v0 = the frame
    ANIM_FIRST_AND_FRAME();
    r.addiu(a0, v1, slam_puffs_below);
    r.slt(a0, v0, a0);
    BEQ(a0, zero, 0x801408F0, r.nop());
  BLOCK(0x801408E0, 2)
    JAL(attach_puffs, r.move(a0, s0));
  BLOCK(0x801408E8, 2)
    J(0x80140974, r.nop());
  BLOCK(0x801408F0, 3)
    r.addiu(v1, v1, slam_frame);
    BNE(v0, v1, 0x80140974, r.nop());
  BLOCK(0x801408FC, 30)                               // 200 ahead along the facing vector
    r.lh(v0, actor_rec::work_vec, s0);
    r.lh(v1, facing_z, s0);
    r.lhu(a2, actor_rec::pos, s0);
    r.lhu(a3, pos_y, s0);
    r.lhu(t0, pos_z, s0);
    r.li(t2, ahead_scale);
    r.mult(v0, t2);
    r.mflo(t1);
    r.nop();
    r.sra(t1, t1, ahead_shift);
    r.addu(a2, a2, t1);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.mult(v1, t2);
    r.mflo(t1);
    r.sra(t1, t1, ahead_shift);
    r.addu(t0, t0, t1);
    r.sll(t0, t0, 16);
    r.sra(t0, t0, 16);
    r.addiu(a3, a3, -slam_sphere_above);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
    r.sw(t0, arg5, sp);
    r.li(v0, slam_class_a);
    r.sw(v0, arg6, sp);
    r.li(v0, slam_class_b);
    r.sw(v0, arg7, sp);
    r.li(a1, slam_radius);
    JAL(res_actor_add_sphere_alt, r.move(a0, s0));
  BLOCK(0x80140974, 10)
    ANIM_BELOW_LAST(tail, r.li(v0, body_radius));
  BLOCK(0x8014099C, 8)                                // the walk again
    r.sh(v0, actor_rec::radius, s0);
    WALK_START();
    J(tail, r.sh(v1, actor_rec::anim_frame, s0));
  // ---- 15 emerge_rise: up at the launch speed until 0x400 above home ----
  BLOCK(0x801409BC, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x801409C8, 2)
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x801409D0, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x801409D8, 2)
    JAL(twin_trail, r.move(a0, s0));
  BLOCK(0x801409E0, 6)
    r.lh(v0, home_y, s0);
    r.lw(v1, pos_y, s0);
    r.addiu(v0, v0, -emerge_height);
    r.slt(v1, v1, v0);
    BEQ(v1, zero, tail, r.move(a0, s0));
  BLOCK(0x801409F8, 4)                                // high enough: state 16
    STEER_HOME(emerge_steer);
  BLOCK(0x80140A08, 3)
    r.li(v0, 16);
    J(tail, r.sb(v0, actor_rec::state, s0));
  // ---- 16 emerge_fall: down onto the floor, steering home ----
  BLOCK(0x80140A14, 7)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a1, anim_entry::last, v0);
    JAL(res_step_actor_anim_to, r.move(a0, s0));
  FALL_AFTER_COUNTDOWN(0x80140A30, 0x80140ABC);
  BLOCK(0x80140A80, 4)                                // onto the floor: state 8
    r.lw(v1, actor_rec::anim_table, s0);
    r.sw(v0, pos_y, s0);
    r.li(v0, land_state);
    r.sb(v0, actor_rec::state, s0);
  BLOCK(0x80140A90, 6)                                // animation 5, its sound, motion mode 0
    r.li(v0, land_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(land_anim), v1);
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(res_play_actor_sound, r.li(a1, land_sound));
  BLOCK(0x80140AA8, 3)
    r.move(a0, s0);
    JAL(res_set_actor_motion_mode, r.move(a1, zero));
  BLOCK(0x80140AB4, 2)
    J(tail, r.nop());
  BLOCK(0x80140ABC, 4)
    STEER_HOME(emerge_steer);
  BLOCK(0x80140ACC, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x80140AD4, 2)
    J(tail, r.nop());
  // ---- 5 dying: animation 2's first frames, circle effects, then the defeat ----
  BLOCK(0x80140ADC, 5)
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    r.sltiu(v0, v0, dying_start);
    BEQ(v0, zero, 0x80140B28, r.nop());
  BLOCK(0x80140AF0, 2)
    JAL(circle_effect, r.move(a0, s0));
  BLOCK(0x80140AF8, 10)                               // animation 2 loops over first .. first + 2
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.addiu(a0, v0, dying_frames);
    r.slt(a0, a0, v1);
    BEQ(a0, zero, 0x80140B5C, r.nop());
  BLOCK(0x80140B20, 2)
    J(0x80140B5C, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x80140B28, 8)                                // the frame held; animation 2 at 20
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.nop();
    r.lbu(v1, actor_rec::hit_count, s0);
    r.addiu(v0, v0, -1);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.li(a0, dying_start);
    BNE(v1, a0, 0x80140B5C, r.li(v0, dying_anim));
  BLOCK(0x80140B48, 5)
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(dying_anim), v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x80140B5C, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x80140B68, 2)
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x80140B70, 2)
    JAL(defeat, r.move(a0, s0));
  BLOCK(0x80140B78, 2)
    J(tail, r.nop());
  // ---- 21 defeated: the debris until the removal ----
  BLOCK(0x80140B80, 2)
    JAL(debris_step, r.move(a0, s0));
  BLOCK(0x80140B88, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x80140B94, 2)
    BNE(v0, zero, tail, r.move(a0, s0));
  BLOCK(0x80140B9C, 2)
    JAL(res_remove_actor, r.li(a1, 1));
  // ---- guardian_common_tail: body sphere, damage effects, hit reaction ----
  BLOCK(0x80140BA4, 2)
    if (back_from_removal(r)) GOTO_BLOCK(0x80140BBC);
    JAL(body_sphere, r.move(a0, s0));
  BLOCK(0x80140BAC, 2)
    JAL(damage_effects, r.move(a0, s0));
  BLOCK(0x80140BB4, 2)
    JAL(hit_reaction, r.move(a0, s0));
  BLOCK(0x80140BBC, 5)
    r.lw(ra, save_ra, sp);
    r.lw(s1, save_s1, sp);
    r.lw(s0, save_s0, sp);
    JR(ra, r.addiu(sp, sp, frame_size));
PSX_END
