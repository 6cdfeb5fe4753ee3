// area17's lunging actor (a0 = the actor's actor_rec), once per frame.
//   0x8013D368 update  set-up while flags bit 3 is clear: shadow 50, turn rate 91, radius 120,
//                      height 280, anim2 2, hit_timer 12, res_param3 10, speed 0, res_param2
//                      0, class words 1 and 0x8203, state 1, animation 0 from its first frame,
//                      res_enter_actor_state, res_actor_init_linked (0), res_actor_init_free
//                      (1), flag_8e 1, timer 0, flags bit 6 cleared, then bit 3; every frame
//                      res_actor_begin_frame (radius), then the state step:
//     1 waiting        the player within range (+0xA4) of home: state 2, res_param2 6, timer
//                      0, res_apply_actor_param
//     2 getting ready  res_actor_prepare_move (40, 0, 0) answering non-zero: aimed (move_result
//                      0 first), state 3; else res_apply_actor_velocity
//     3 walking        at the animation's first frame a cycle sound (the word of
//                      ov17_cycle_sounds picked by bit 8 of the advanced gv_rand_seed); speed
//                      40, velocity, the timer stepped; run out and res_check_actor_ground
//                      (-500) non-zero: state 4, animation 1, sound 152, speed 320
//     4 lunging        speed set: 10 less (not below 0), handed on as speed >> 3 with
//                      res_apply_actor_accel (100); animation 1 at its last frame: state 3,
//                      animation 0, aimed, work_vec = the aim's cosine and sine, timer 30
//     0, 5 and up      no step
//   then, unless the state (read again after a step) is 1: the trail effect 5 at
//   -(25 work_vec / 512) in x and z; a sphere contact (6) enters the resident state and pauses
//   the sphere 60 frames; a pause counted down (at 0 res_apply_actor_param), else unless flags
//   bit 2 a sphere of radius + 50 at aux_point with the class words into actor_rec.sphere.
//   0x8013D2B0 aim     the player within range_b - 50 of home: toward the player; else toward
//                      home turned by a further 256; angle2 (and v0) = the angle mod 4096
// Frames: update 48 (the stack arguments at +16..+27, s0 +32, s1 the actor +36, ra +40); aim 24
// (s0 the actor +16, ra +20). The update keeps 1 in s0 through the set-up and 2 from the state
// dispatch on.
#include "psx_routine.h"
#include "guest/area17/kinds.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area17;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_z = actor_rec::pos + 8;
constexpr int16_t home_x = actor_rec::home, home_z = actor_rec::home + 4;
constexpr int16_t aux_x = actor_rec::aux_point, aux_y = aux_x + 2, aux_z = aux_x + 4;
constexpr int16_t work_x = actor_rec::work_vec, work_z = actor_rec::work_vec + 4;
constexpr uint32_t player_x = gv_player + actor_rec::pos, player_z = player_x + 8;
constexpr int16_t first_frame = 0, last_frame = 2;            // anim entry {u16 first, u16 last}
constexpr int16_t entry_size = 4;

// Set-up.
constexpr int16_t lunger_shadow = 50, lunger_turn = 91, lunger_radius = 120, lunger_height = 280;
constexpr int16_t lunger_anim2 = 2, lunger_hit_timer = 12, lunger_param3 = 10;
constexpr uint16_t lunger_class_b = 0x8203;
constexpr int16_t keep_not_bit6 = -65;                        // 0xFFFFFFBF

// States.
constexpr int16_t waiting = 1, getting_ready = 2, walking = 3, lunging = 4;
constexpr int16_t wake_param2 = 6;
constexpr int16_t walk_speed = 40, ground_depth = -500, lunge_sound = 152, lunge_speed = 320;
constexpr int16_t lunge_decay = 10, lunge_accel = 100, lunge_anim = 1, rest_frames = 30;
constexpr uint16_t cycle_bit = 0x100;

// Common part.
constexpr int16_t trail_effect = 5, trail_factor = 25;
constexpr int16_t touched = 6, pause_frames = 60, sphere_margin = 50;

// Aim.
constexpr int16_t aim_margin = 50, turn = 4096, past_home = 4352;
}  // namespace

// ---- aim: angle2 toward the player near home, else just past home ----
PSX_ROUTINE(8013D2B0, 8013D2D4, 8013D300, 8013D334)
  BLOCK(0x8013D2B0, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(a0, home_x, a0);
    r.lh(a1, home_z, s0);
    r.lh(a2, actor_rec::range_b, s0);
    JAL(res_test_player_near, r.addiu(a2, a2, -aim_margin));
  BLOCK(0x8013D2D4, 2)
    BEQ(v0, zero, 0x8013D318, r.nop());
  BLOCK(0x8013D2DC, 9)                               // toward the player
    r.lui(v0, hi(player_x));
    r.lw(a0, lo(player_x), v0);
    r.lw(a1, lo(player_z), v0);
    r.lw(v1, pos_x, s0);
    r.lw(v0, pos_z, s0);
    r.subu(a0, a0, v1);
    r.nop();
    JAL(res_atan2, r.subu(a1, a1, v0));
  BLOCK(0x8013D300, 4)
    r.addiu(v1, v0, turn);
    r.nop();
    BGEZ(v1, 0x8013D348, r.move(v0, v1));
  BLOCK(0x8013D310, 2)
    J(0x8013D344, r.nop());
  BLOCK(0x8013D318, 7)                               // toward home
    r.lh(a0, home_x, s0);
    r.lw(v0, pos_x, s0);
    r.lh(a1, home_z, s0);
    r.lw(v1, pos_z, s0);
    r.subu(a0, a0, v0);
    JAL(res_atan2, r.subu(a1, a1, v1));
  BLOCK(0x8013D334, 4)
    r.addiu(v1, v0, past_home);
    r.nop();
    BGEZ(v1, 0x8013D348, r.move(v0, v1));
  BLOCK(0x8013D344, 1)
    r.addiu(v0, v1, turn - 1);
  BLOCK(0x8013D348, 8)                               // the remainder of a / 4096
    r.sra(v0, v0, 12);
    r.sll(v0, v0, 12);
    r.subu(v0, v1, v0);
    r.sh(v0, actor_rec::angle2, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- update routine ----
// The body is "for the guest region from 0x8013D3F8 to the routine's end".
PSX_BODY_FROM(8013D368, 0x8013D3F8)
PSX_ROUTINE(8013D368, 8013D3F8, 8013D404, 8013D410, 8013D43C, 8013D494, 8013D4B0, 8013D4CC, 8013D4DC,
            8013D4F0, 8013D550, 8013D55C, 8013D564, 8013D570, 8013D580, 8013D5AC, 8013D5F0, 8013D5FC,
            8013D640, 8013D64C, 8013D658, 8013D668, 8013D6C0, 8013D6CC, 8013D6E0, 8013D710, 8013D764)
  BLOCK(0x8013D368, 11)
    r.addiu(sp, sp, -48);
    r.sw(s1, 36, sp);
    r.move(s1, a0);
    r.sw(ra, 40, sp);
    r.sw(s0, 32, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, 8);
    r.li(v1, lunger_shadow);
    BNE(v0, zero, 0x8013D430, r.li(s0, 1));          // set up already
  BLOCK(0x8013D394, 25)                              // set-up, in the order of its stores
    r.sh(v1, actor_rec::shadow_size, s1);
    r.li(v0, lunger_turn);
    r.sh(v0, actor_rec::turn_rate, s1);
    r.li(v0, lunger_radius);
    r.sh(v0, actor_rec::radius, s1);
    r.li(v0, lunger_height);
    r.sh(v0, actor_rec::height, s1);
    r.li(v0, lunger_anim2);
    r.sb(v0, actor_rec::anim2, s1);
    r.li(v0, lunger_hit_timer);
    r.sb(v0, actor_rec::hit_timer, s1);
    r.li(v0, lunger_param3);
    r.sb(v0, actor_rec::res_param3, s1);
    r.sh(zero, actor_rec::speed, s1);
    r.sb(zero, actor_rec::res_param2, s1);
    r.sh(s0, actor_rec::hit_class, s1);
    r.lw(v0, actor_rec::anim_table, s1);
    r.li(v1, lunger_class_b);
    r.sh(v1, actor_rec::hit_class_b, s1);
    r.lhu(v0, first_frame, v0);
    r.sb(s0, actor_rec::state, s1);                  // state 1
    r.sb(zero, actor_rec::anim, s1);
    r.sh(v0, actor_rec::anim_frame, s1);
    JAL(res_enter_actor_state, r.move(a0, s1));
  BLOCK(0x8013D3F8, 3)
    r.move(a0, s1);
    JAL(res_actor_init_linked, r.move(a1, zero));
  BLOCK(0x8013D404, 3)
    r.move(a0, s1);
    JAL(res_actor_init_free, r.move(a1, s0));
  BLOCK(0x8013D410, 8)
    r.sb(s0, actor_rec::flag_8e, s1);
    r.sb(zero, actor_rec::timer, s1);
    r.lw(v0, actor_rec::flags, s1);
    r.li(v1, keep_not_bit6);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s1);
    r.ori(v0, v0, 8);
    r.sw(v0, actor_rec::flags, s1);
  BLOCK(0x8013D430, 3)
    r.lh(a1, actor_rec::radius, s1);
    JAL(res_actor_begin_frame, r.move(a0, s1));
  BLOCK(0x8013D43C, 4)                               // the state step: a chain of comparisons
    r.lbu(v1, actor_rec::state, s1);
    r.li(s0, getting_ready);
    BEQ(v1, s0, 0x8013D4B8, r.slti(v0, v1, walking));
  BLOCK(0x8013D44C, 2)
    BEQ(v0, zero, 0x8013D464, r.li(a0, waiting));
  BLOCK(0x8013D454, 2)
    BEQ(v1, a0, 0x8013D480, r.nop());
  BLOCK(0x8013D45C, 2)                               // state 0: straight to the common part
    J(0x8013D678, r.nop());
  BLOCK(0x8013D464, 3)
    r.li(v0, walking);
    BEQ(v1, v0, 0x8013D4F8, r.li(v0, lunging));
  BLOCK(0x8013D470, 2)
    BEQ(v1, v0, 0x8013D5B8, r.nop());
  BLOCK(0x8013D478, 2)                               // 5 and up: the common part
    J(0x8013D678, r.nop());
  BLOCK(0x8013D480, 5)                               // 1: waiting for the player near home
    r.lh(a0, home_x, s1);
    r.lh(a1, home_z, s1);
    r.lh(a2, actor_rec::range, s1);
    JAL(res_test_player_near, r.nop());
  BLOCK(0x8013D494, 2)
    BEQ(v0, zero, 0x8013D668, r.li(v0, wake_param2));
  BLOCK(0x8013D49C, 5)                               // awake
    r.sb(s0, actor_rec::state, s1);
    r.sb(v0, actor_rec::res_param2, s1);
    r.sb(zero, actor_rec::timer, s1);
    JAL(res_apply_actor_param, r.move(a0, s1));
  BLOCK(0x8013D4B0, 2)
    J(0x8013D668, r.nop());
  BLOCK(0x8013D4B8, 5)                               // 2: getting ready
    r.move(a0, s1);
    r.li(a1, walk_speed);
    r.move(a2, zero);
    JAL(res_actor_prepare_move, r.move(a3, zero));
  BLOCK(0x8013D4CC, 2)
    BEQ(v0, zero, 0x8013D4E8, r.move(a0, s1));
  BLOCK(0x8013D4D4, 2)                               // the walk starts, aimed
    JAL(lunger_aim, r.sh(zero, actor_rec::move_result, s1));
  BLOCK(0x8013D4DC, 3)
    r.li(v0, walking);
    J(0x8013D668, r.sb(v0, actor_rec::state, s1));
  BLOCK(0x8013D4E8, 2)                               // a1 as the last call left it
    JAL(res_apply_actor_velocity, r.nop());
  BLOCK(0x8013D4F0, 2)
    J(0x8013D668, r.nop());
  BLOCK(0x8013D4F8, 9)                               // 3: walking; the cycle sound at the first frame
    r.lbu(v0, actor_rec::anim, s1);
    r.lw(v1, actor_rec::anim_table, s1);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v0, first_frame, v0);
    r.lhu(v1, actor_rec::anim_frame, s1);
    r.nop();
    BNE(v0, v1, 0x8013D550, r.nop());
  BLOCK(0x8013D51C, 13)
    r.lui(v1, hi(gv_rand_seed));
    r.lhu(v0, lo(gv_rand_seed), v1);
    r.lui(a1, hi(ov17_cycle_sounds));
    r.sll(a0, v0, 2);
    r.addu(v0, a0, v0);
    r.addiu(v0, v0, 1);                              // the new seed, stored just before the call
    r.andi(a0, v0, cycle_bit);
    r.srl(a0, a0, 6);                                // word 0 or 1
    r.addu(a1, a1, a0);
    r.lw(a1, lo(ov17_cycle_sounds), a1);
    r.sh(v0, lo(gv_rand_seed), v1);
    JAL(res_play_actor_sound, r.move(a0, s1));
  BLOCK(0x8013D550, 3)
    r.move(a0, s1);
    JAL(res_set_actor_speed, r.li(a1, walk_speed));
  BLOCK(0x8013D55C, 2)
    JAL(res_apply_actor_velocity, r.move(a0, s1));
  BLOCK(0x8013D564, 3)
    r.move(a0, s1);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013D570, 2)
    BNE(v0, zero, 0x8013D668, r.move(a0, s1));       // still running
  BLOCK(0x8013D578, 2)
    JAL(res_check_actor_ground, r.li(a1, ground_depth));
  BLOCK(0x8013D580, 2)
    BEQ(v0, zero, 0x8013D668, r.li(v0, lunging));
  BLOCK(0x8013D588, 9)                               // a lunge starts
    r.sb(v0, actor_rec::state, s1);
    r.lw(v1, actor_rec::anim_table, s1);
    r.li(v0, lunge_anim);
    r.sb(v0, actor_rec::anim, s1);
    r.lhu(v1, entry_size * lunge_anim + first_frame, v1);
    r.move(a0, s1);
    r.sh(v1, actor_rec::anim_frame, s1);
    JAL(res_play_actor_sound, r.li(a1, lunge_sound));
  BLOCK(0x8013D5AC, 3)
    r.li(v0, lunge_speed);
    J(0x8013D668, r.sh(v0, actor_rec::speed, s1));
  BLOCK(0x8013D5B8, 4)                               // 4: lunging; the burst of speed dies away
    r.lh(v0, actor_rec::speed, s1);
    r.nop();
    BEQ(v0, zero, 0x8013D5FC, r.addiu(v0, v0, -lunge_decay));
  BLOCK(0x8013D5C8, 4)
    r.sh(v0, actor_rec::speed, s1);
    r.sll(v0, v0, 16);
    BGEZ(v0, 0x8013D5DC, r.nop());
  BLOCK(0x8013D5D8, 1)
    r.sh(zero, actor_rec::speed, s1);
  BLOCK(0x8013D5DC, 5)
    r.lh(a1, actor_rec::speed, s1);
    r.move(a0, s1);
    r.sra(a1, a1, 3);
    JAL(res_set_actor_speed, r.nop());
  BLOCK(0x8013D5F0, 3)
    r.move(a0, s1);
    JAL(res_apply_actor_accel, r.li(a1, lunge_accel));
  BLOCK(0x8013D5FC, 10)                              // the lunge's animation at its end?
    r.lbu(v0, actor_rec::anim, s1);
    r.lw(v1, actor_rec::anim_table, s1);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v0, last_frame, v0);
    r.lhu(v1, actor_rec::anim_frame, s1);
    r.nop();
    r.sltu(v0, v1, v0);
    BNE(v0, zero, 0x8013D668, r.move(a0, s1));
  BLOCK(0x8013D624, 7)                               // ended: walking again, aimed anew
    r.lw(v0, actor_rec::anim_table, s1);
    r.li(v1, walking);
    r.sb(v1, actor_rec::state, s1);
    r.lhu(v0, first_frame, v0);
    r.sb(zero, actor_rec::anim, s1);
    JAL(lunger_aim, r.sh(v0, actor_rec::anim_frame, s1));
  BLOCK(0x8013D640, 3)
    r.lh(a0, actor_rec::angle2, s1);
    JAL(res_cos, r.nop());
  BLOCK(0x8013D64C, 3)
    r.lh(a0, actor_rec::angle2, s1);
    JAL(res_sin, r.sh(v0, work_x, s1));
  BLOCK(0x8013D658, 4)
    r.sh(v0, work_z, s1);
    r.move(a0, s1);
    JAL(res_run_actor_timer, r.li(a1, rest_frames));
  BLOCK(0x8013D668, 2)                               // still waiting: no common part
    r.lbu(v1, actor_rec::state, s1);
    r.li(v0, waiting);
  BLOCK(0x8013D670, 2)
    BEQ(v1, v0, 0x8013D768, r.nop());
  BLOCK(0x8013D678, 18)                              // the trail effect behind work_vec
    r.lh(v0, work_x, s1);
    r.li(t0, trail_factor);
    r.mult(v0, t0);
    r.lh(v1, work_z, s1);
    r.mflo(v0);
    r.sra(v0, v0, 9);
    r.mult(v1, t0);
    r.negu(a2, v0);
    r.mflo(v1);
    r.sra(v1, v1, 9);
    r.negu(v1, v1);
    r.sw(v1, 16, sp);
    r.move(a0, s1);
    r.li(a1, trail_effect);
    r.move(a3, zero);
    r.nop();
    JAL(res_spawn_actor_effect, r.nop());
  BLOCK(0x8013D6C0, 3)
    r.move(a0, s1);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x8013D6CC, 3)
    r.li(v1, touched);
    BNE(v0, v1, 0x8013D6E8, r.nop());
  BLOCK(0x8013D6D8, 2)                               // touched: the resident state, a pause
    JAL(res_enter_actor_state, r.move(a0, s1));
  BLOCK(0x8013D6E0, 2)
    r.li(v0, pause_frames);
    r.sb(v0, actor_rec::timer, s1);
  BLOCK(0x8013D6E8, 4)
    r.lbu(v0, actor_rec::timer, s1);
    r.nop();
    BEQ(v0, zero, 0x8013D718, r.addiu(v0, v0, -1));
  BLOCK(0x8013D6F8, 4)                               // paused: no sphere this frame
    r.sb(v0, actor_rec::timer, s1);
    r.andi(v0, v0, 0xFF);
    BNE(v0, zero, 0x8013D768, r.nop());
  BLOCK(0x8013D708, 2)
    JAL(res_apply_actor_param, r.move(a0, s1));
  BLOCK(0x8013D710, 2)
    J(0x8013D768, r.nop());
  BLOCK(0x8013D718, 6)
    r.lw(v0, actor_rec::flags, s1);
    r.lh(v1, actor_rec::radius, s1);
    r.lh(a2, aux_x, s1);
    r.andi(v0, v0, 4);
    BNE(v0, zero, 0x8013D768, r.addiu(v1, v1, sphere_margin));   // flags bit 2: no sphere
  BLOCK(0x8013D730, 13)                              // the sphere at aux_point
    r.sll(a1, v1, 16);
    r.sra(a1, a1, 16);
    r.lh(a3, aux_y, s1);
    r.lh(v0, aux_z, s1);
    r.lh(v1, actor_rec::hit_class, s1);
    r.lh(a0, actor_rec::hit_class_b, s1);
    r.nop();
    r.sw(v0, 16, sp);
    r.sw(v1, 20, sp);
    r.sw(a0, 24, sp);
    r.move(a0, s1);
    JAL(res_actor_add_sphere, r.nop());
  BLOCK(0x8013D764, 1)
    r.sw(v0, actor_rec::sphere, s1);
  BLOCK(0x8013D768, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
