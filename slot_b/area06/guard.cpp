// The flashing zone guard: an actor that keeps to its home point and guards the zone around
// it (the player within actor_rec.range of home, as res_test_player_near_point judges it,
// and no higher than gv_zone_top_y).
//
//   0x8013FCE0  update routine, a0 = actor, once per frame. The set-up while flags bit 3 is
//               clear: turn rate 91, gv_zone_top_y := -1892, no shadow, animation 0 at a
//               random frame (last x r / 255, r = seed >> 8 of the first of two draws), flags
//               bits 22-23 := 01, a 64..191-frame timer from the second draw; then bit 3.
//               State - 1 (unsigned) below 5 indexes gv_guard_state_table, whose word is the
//               handler run (any other word is left to the host at that pc). Every call ends
//               with move_result := 0 and the movement-direction counter update. It never
//               calls res_actor_begin_frame. Frame 32 bytes: s0 (the actor) at sp+24, ra at
//               sp+28.
//     idle        in the zone: chase start, else a step home; timer out: state 2, 15 frames
//     idle flash  in the zone: chase start and a flash (model 18), else a flash by the frame
//                 parity and a step home; timer out: idle start and a flash (model 18)
//     chase       out of the zone: idle start; else the chase step toward the point 215 below
//                 the player; within 150 of it on each axis: state 4, flags bit 0 cleared, 30
//                 frames
//     attack      a flash by the frame parity and the attack-sphere step; timer out: state 5,
//                 a flash (model 18), 60 frames
//     hold        timer out: idle start
//   0x8013F7F8  flash step, a0 = actor, a1 = flag: model 18 (flag set) or 167, an area effect
//               of size 200 at the actor; while the player is within 1536 sound 91 on frames
//               whose count is a multiple of 5, else on a seed draw with bits 8-9 clear.
//               Frame 24 bytes: s0 at sp+16, ra at sp+20.
//   0x8013F8BC  zone test, a0 = actor: v0 = 1 when res_test_player_near_point (home x,
//               pos y, home z, range) gives 0 and the player's y is not above gv_zone_top_y.
//               Frame 32 bytes: the fifth argument at sp+16, s0 (the result) at sp+24, ra at
//               sp+28.
//   0x8013F91C  box test, a0 = actor, a1 = d (leaf): v0 = 1 when the player's point (215
//               below his position) lies less than d from pos on x, y and z, tested in that
//               order.
//   0x8013F9D4  idle start, a0 = actor: state 1, a 64..191-frame timer. Frame 24 bytes: ra
//               at sp+16.
//   0x8013FA20  chase start, a0 = actor (leaf): state 3, speed 0, flags bit 16.
#include "psx_routine.h"
#include "guest/area06/guard.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/seed_advance.h"
#include "shared/state_dispatch.h"
#include "slot_b/area04/large_code.h"

using namespace psx;
using namespace area06;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t home_x = actor_rec::home, home_z = actor_rec::home + 4;
constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr uint32_t player_y = player_x + 4, player_z = player_x + 8;
constexpr uint32_t frame_count_at = gv_main + main_rec::frame_count;   // its bit 0 picks the flash model

constexpr uint32_t tail = 0x8013FFB0;                 // move_result := 0, counters, return
constexpr uint32_t tail_a0 = 0x8013FFAC;              // the same with a0 := the actor first

constexpr int16_t setup_done = 8;
constexpr int16_t guard_turn_rate = 91;
constexpr int16_t zone_top = -1892;
constexpr uint16_t keep_bits_hi = 0xFF3F;             // flags AND 0xFF3FFFFF ...
constexpr uint16_t mode_bit_hi = 0x0040;              // ... OR 0x00400000
constexpr uint16_t div255_hi = 0x8080, div255_lo = 0x8081;
constexpr int16_t idle_frames = 64;                   // 64 + (seed >> 9)

constexpr int16_t flash_state = 2, flash_frames = 15;
constexpr int16_t attack_state = 4, attack_frames = 30, hold_state = 5, hold_frames = 60;
constexpr int16_t point_below = 215;                  // the player's point, 215 lower
constexpr int16_t strike_box = 150;

constexpr int16_t bright_model = 18, dark_model = 167;
constexpr int16_t effect_size = 200;
constexpr int16_t hear_range = 0x600;
constexpr uint16_t div5_hi = 0xCCCC, div5_lo = 0xCCCD;
constexpr int16_t flash_sound = 91;
constexpr int16_t sound_bits = 0x300;                 // seed bits 8-9 clear: the sound
}  // namespace

// ---- flash step ----
PSX_ROUTINE(8013F7F8, 8013F824, 8013F838, 8013F848, 8013F8AC)
  BLOCK(0x8013F7F8, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    BEQ(a1, zero, 0x8013F814, r.move(s0, a0));
  BLOCK(0x8013F80C, 2)
    J(0x8013F81C, r.li(a1, bright_model));
  BLOCK(0x8013F814, 2)
    r.li(a1, dark_model);
    r.move(a0, s0);
  BLOCK(0x8013F81C, 2)
    JAL(res_set_object_model, r.move(a0, s0));
  BLOCK(0x8013F824, 5)                                // the area effect at the actor
    r.addiu(a0, s0, actor_rec::pos);
    r.li(a1, 1);
    r.move(a2, zero);
    JAL(res_start_area_effect, r.li(a3, effect_size));
  BLOCK(0x8013F838, 4)
    r.lw(a0, pos_x, s0);
    r.lw(a1, pos_z, s0);
    JAL(res_test_player_near, r.li(a2, hear_range));
  BLOCK(0x8013F848, 2)
    BEQ(v0, zero, 0x8013F8AC, r.lui(a0, hi(frame_count_at)));  // too far: no sound
  BLOCK(0x8013F850, 10)                               // frame count a multiple of 5: the sound
    r.lw(v1, lo(frame_count_at), a0);
    r.lui(v0, div5_hi);
    r.ori(v0, v0, div5_lo);
    r.multu(v1, v0);
    r.mfhi(v0);
    r.srl(v0, v0, 2);
    r.sll(a0, v0, 2);
    r.addu(a0, a0, v0);
    BEQ(v1, a0, 0x8013F8A0, r.nop());
  BLOCK(0x8013F878, 10)                               // else one draw in four
    r.lui(a0, hi(gv_rand_seed));
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), a0, r.nop());
    r.andi(v0, v0, sound_bits);
    BNE(v0, zero, 0x8013F8AC, r.nop());
  BLOCK(0x8013F8A0, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, flash_sound));
  BLOCK(0x8013F8AC, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- zone test ----
PSX_ROUTINE(8013F8BC, 8013F8E4)
  BLOCK(0x8013F8BC, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.sw(ra, 28, sp);
    r.lh(a1, home_x, a0);
    r.lw(a2, pos_y, a0);
    r.lh(a3, home_z, a0);
    r.lh(v0, actor_rec::range_b, a0);
    r.move(s0, zero);
    JAL(res_test_player_near_point, r.sw(v0, 16, sp));
  BLOCK(0x8013F8E4, 2)
    BNE(v0, zero, 0x8013F90C, r.move(v0, s0));       // outside the range: 0
  BLOCK(0x8013F8EC, 8)                                // not above the height limit
    r.lui(v0, hi(player_y));
    r.lw(v0, lo(player_y), v0);
    r.lui(v1, hi(gv_zone_top_y));
    r.lw(v1, lo(gv_zone_top_y), v1);
    r.nop();
    r.slt(v0, v0, v1);
    r.xori(s0, v0, 1);
    r.move(v0, s0);
  BLOCK(0x8013F90C, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- box test (leaf): |player - pos| < d on x, then y (the point 215 lower), then z ----
PSX_ROUTINE(8013F91C)
  BLOCK(0x8013F91C, 7)
    r.lui(t0, hi(player_x));
    r.lw(a2, lo(player_x), t0);
    r.lw(v1, pos_x, a0);
    r.nop();
    r.subu(v0, a2, v1);
    BLTZ(v0, 0x8013F944, r.nop());
  BLOCK(0x8013F938, 3)
    r.slt(v0, v0, a1);
    J(0x8013F94C, r.nop());
  BLOCK(0x8013F944, 2)                                // behind: pos x - player x
    r.negu(v0, v0);
    r.slt(v0, v0, a1);
  BLOCK(0x8013F94C, 4)
    r.lui(t0, hi(player_y));
    r.lw(a2, lo(player_y), t0);
    BEQ(v0, zero, 0x8013F9C8, r.nop());               // x fails: 0
  BLOCK(0x8013F95C, 8)
    r.lw(v1, pos_y, a0);
    r.nop();
    r.subu(v0, a2, v1);
    r.addiu(v0, v0, point_below);
    r.lw(a2, lo(player_z), t0);
    r.lw(a3, pos_z, a0);
    BGEZ(v0, 0x8013F980, r.nop());
  BLOCK(0x8013F97C, 1)
    r.negu(v0, v0);
  BLOCK(0x8013F980, 3)
    r.slt(v0, v0, a1);
    BEQ(v0, zero, 0x8013F9C8, r.nop());               // y fails: 0
  BLOCK(0x8013F98C, 6)
    r.subu(v0, a2, a3);
    r.nop();
    r.nop();
    r.nop();
    BLTZ(v0, 0x8013F9AC, r.nop());
  BLOCK(0x8013F9A4, 2)
    J(0x8013F9B4, r.slt(v0, v0, a1));
  BLOCK(0x8013F9AC, 2)                                // behind: pos z - player z
    r.negu(v0, v0);
    r.slt(v0, v0, a1);
  BLOCK(0x8013F9B4, 4)
    r.move(v1, v0);
    r.li(v0, 1);
    BNE(v1, zero, 0x8013F9CC, r.nop());               // all three pass: 1
  BLOCK(0x8013F9C4, 1)
    r.nop();
  BLOCK(0x8013F9C8, 1)
    r.move(v0, zero);
  BLOCK(0x8013F9CC, 2)
    JR(ra, r.nop());
PSX_END

// ---- idle start ----
PSX_ROUTINE(8013F9D4, 8013FA10)
  BLOCK(0x8013F9D4, 15)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.li(v0, 1);
    r.sb(v0, actor_rec::state, a0);
    r.lui(v1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a1, lo(gv_rand_seed), v1, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 9);
    JAL(res_run_actor_timer, r.addiu(a1, v0, idle_frames));
  BLOCK(0x8013FA10, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- chase start (leaf) ----
PSX_ROUTINE(8013FA20)
  BLOCK(0x8013FA20, 8)
    r.li(v0, 3);
    r.sb(v0, actor_rec::state, a0);
    r.sh(zero, actor_rec::speed, a0);
    r.lw(v0, actor_rec::flags, a0);
    r.lui(v1, 1);
    r.or_(v0, v0, v1);
    JR(ra, r.sw(v0, actor_rec::flags, a0));
PSX_END

// ---- update routine ----
PSX_ROUTINE(8013FCE0, 8013FDC8, 8013FE14, 8013FE24, 8013FE34, 8013FE40, 8013FE58, 8013FE68, 8013FE78,
            8013FE84, 8013FE9C, 8013FEA4, 8013FEB0, 8013FEC0, 8013FECC, 8013FEDC, 8013FF00, 8013FF0C,
            8013FF34, 8013FF50, 8013FF58, 8013FF64, 8013FF7C, 8013FF88, 8013FF9C, 8013FFAC, 8013FFB8,
            8013FE0C, 8013FE60, 8013FED4, 8013FF3C, 8013FF90)
  BLOCK(0x8013FCE0, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.srl(v0, v0, 3);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013FDD8, r.nop());               // set up already
  BLOCK(0x8013FD08, 48)                               // the set-up
    r.li(v0, guard_turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, zone_top);
    r.lui(v1, hi(gv_zone_top_y));
    r.sw(v0, lo(gv_zone_top_y), v1);
    r.sh(zero, actor_rec::shadow_size, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, keep_bits_hi);
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
    r.lui(v1, mode_bit_hi);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.lw(a2, actor_rec::anim_table, s0);              // animation 0 from its first frame
    r.lui(a3, hi(gv_rand_seed));
    r.lhu(v0, anim_entry::first, a2);
    r.lhu(v1, lo(gv_rand_seed), a3);
    r.sh(v0, actor_rec::anim_frame, s0);
    SEED_STEP(v1, v0, lo(gv_rand_seed), a3);          // r: the first draw >> 8
    r.andi(a1, v1, 0xFFFF);
    r.srl(a1, a1, 8);
    SEED_STEP(v1, v0, lo(gv_rand_seed), a3);          // the second draw: the timer
    r.andi(v1, v1, 0xFFFF);
    r.srl(v1, v1, 9);
    r.lbu(v0, actor_rec::anim, s0);                   // then a frame last x r / 255
    r.lui(t0, div255_hi);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, a2);
    r.lhu(v0, anim_entry::last, v0);
    r.ori(t0, t0, div255_lo);
    r.mult(v0, a1);
    r.mflo(v0);
    DIV255(v0, v0, t0, t1);
    r.sh(v0, actor_rec::anim_frame, s0);
    JAL(res_run_actor_timer, r.addiu(a1, v1, idle_frames));
  BLOCK(0x8013FDC8, 4)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s0);
  STATE_TABLE_DISPATCH(0x8013FDD8, guard_state_count, gv_guard_state_table, tail_a0,
    guard_idle, guard_idle_flash, guard_chase, guard_attack, guard_hold);
  // ---- idle ----
  BLOCK(0x8013FE0C, 2)
    JAL(guard_zone_test, r.move(a0, s0));
  BLOCK(0x8013FE14, 2)
    BEQ(v0, zero, 0x8013FE2C, r.nop());
  BLOCK(0x8013FE1C, 2)                                // the player in the zone: the chase
    JAL(guard_chase_start, r.move(a0, s0));
  BLOCK(0x8013FE24, 2)
    J(0x8013FE38, r.move(a0, s0));
  BLOCK(0x8013FE2C, 2)
    JAL(guard_home_step, r.move(a0, s0));
  BLOCK(0x8013FE34, 1)
    r.move(a0, s0);
  BLOCK(0x8013FE38, 2)
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013FE40, 2)
    BNE(v0, zero, tail, r.move(a0, s0));
  BLOCK(0x8013FE48, 4)                                // timer out: flashing, 15 frames
    r.li(v0, flash_state);
    r.sb(v0, actor_rec::state, s0);
    JAL(res_run_actor_timer, r.li(a1, flash_frames));
  BLOCK(0x8013FE58, 2)
    J(tail, r.move(a0, s0));
  // ---- idle flash ----
  BLOCK(0x8013FE60, 2)
    JAL(guard_zone_test, r.move(a0, s0));
  BLOCK(0x8013FE68, 2)
    BEQ(v0, zero, 0x8013FE8C, r.move(a0, s0));
  BLOCK(0x8013FE70, 2)                                // the player in the zone: the chase
    JAL(guard_chase_start, r.nop());
  BLOCK(0x8013FE78, 3)
    r.move(a0, s0);
    JAL(guard_flash, r.li(a1, 1));
  BLOCK(0x8013FE84, 2)
    J(0x8013FEA8, r.move(a0, s0));
  BLOCK(0x8013FE8C, 4)                                // else a flash by the frame parity
    r.lui(v0, hi(frame_count_at));
    r.lw(a1, lo(frame_count_at), v0);
    JAL(guard_flash, r.andi(a1, a1, 1));
  BLOCK(0x8013FE9C, 2)
    JAL(guard_home_step, r.move(a0, s0));
  BLOCK(0x8013FEA4, 1)
    r.move(a0, s0);
  BLOCK(0x8013FEA8, 2)
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013FEB0, 2)
    BNE(v0, zero, tail, r.move(a0, s0));
  BLOCK(0x8013FEB8, 2)                                // timer out: idle again, model 18
    JAL(guard_idle_start, r.nop());
  BLOCK(0x8013FEC0, 3)
    r.move(a0, s0);
    JAL(guard_flash, r.li(a1, 1));
  BLOCK(0x8013FECC, 2)
    J(tail, r.move(a0, s0));
  // ---- chase ----
  BLOCK(0x8013FED4, 2)
    JAL(guard_zone_test, r.move(a0, s0));
  BLOCK(0x8013FEDC, 2)
    BEQ(v0, zero, 0x8013FFA4, r.nop());               // the player left: idle start
  BLOCK(0x8013FEE4, 7)                                // toward the point 215 below the player
    r.lui(v1, hi(player_x));
    r.lw(a1, lo(player_x), v1);
    r.lw(a2, lo(player_y), v1);
    r.lw(a3, lo(player_z), v1);
    r.move(a0, s0);
    JAL(guard_chase_step, r.addiu(a2, a2, point_below));
  BLOCK(0x8013FF00, 3)
    r.move(a0, s0);
    JAL(guard_box_test, r.li(a1, strike_box));
  BLOCK(0x8013FF0C, 2)
    BEQ(v0, zero, tail, r.move(a0, s0));
  BLOCK(0x8013FF14, 8)                                // close enough: the attack, 30 frames
    r.li(v0, attack_state);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, -2);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    JAL(res_run_actor_timer, r.li(a1, attack_frames));
  BLOCK(0x8013FF34, 2)
    J(tail, r.move(a0, s0));
  // ---- attack flash ----
  BLOCK(0x8013FF3C, 5)
    r.lui(v0, hi(frame_count_at));
    r.lw(a1, lo(frame_count_at), v0);
    r.move(a0, s0);
    JAL(guard_flash, r.andi(a1, a1, 1));
  BLOCK(0x8013FF50, 2)
    JAL(guard_sphere_step, r.move(a0, s0));
  BLOCK(0x8013FF58, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013FF64, 2)
    BNE(v0, zero, tail, r.move(a0, s0));
  BLOCK(0x8013FF6C, 4)                                // timer out: hold with model 18, 60 frames
    r.li(v0, hold_state);
    r.sb(v0, actor_rec::state, s0);
    JAL(guard_flash, r.li(a1, 1));
  BLOCK(0x8013FF7C, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, hold_frames));
  BLOCK(0x8013FF88, 2)
    J(tail, r.move(a0, s0));
  // ---- hold ----
  BLOCK(0x8013FF90, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013FF9C, 2)
    BNE(v0, zero, tail, r.move(a0, s0));
  BLOCK(0x8013FFA4, 2)
    JAL(guard_idle_start, r.move(a0, s0));
  BLOCK(0x8013FFAC, 1)
    r.move(a0, s0);
  BLOCK(0x8013FFB0, 2)                                // every call ends here
    JAL(guard_direction, r.sh(zero, actor_rec::move_result, s0));
  BLOCK(0x8013FFB8, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
