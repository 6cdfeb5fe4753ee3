// The column base (a13_column_base): its update routine and the five small routines only it
// calls. Base and segments meet through a13_column_rec, the shot pool and gv_spawn_count.
//
// func_8013E86C (a0 = the base; frame 32: s0 +24, ra +28, sp+16 the fifth argument; its code
// ends before the carried area12 actor's first routine at 0x8013EBBC). Set-up
// once (flags bit 3): shadow 50, turn rate 91, param2 16, radius 200, height 300, no looping
// sound, flags bit 12 cleared; the segments spawned; the column's mode, signal, hit wait,
// +0x1C, spin and boost cleared; the shot pool freed and its routine registered;
// res_actor_init_free(1) when spawn_param is non-zero; state 1, animation 0. Then every call:
// begin-frame; hit_wait - 1 while non-zero; the pending hit signal; state - 1 (unsigned)
// below 5 through the table at 0x80141180 (any other word is left to the host at that pc):
//   watch   the player test at the base's position (range 0x300) answering 0: state 2, a
//           30-frame timer
//   wake    the timer out: state 3, the looping sound
//   spin    the spin step
//   strike  the spin step; on frames whose count is a multiple of 5 the seed advanced, sound
//           177 when its bit 8 is set; the timer out: mode 0, state 3, the looping sound
//   drop    the timer out: with no segment left the defeat events, mode 0, state 3 (no
//           sound); else the segments above fall (speed + 4, fall + speed); at 280 a
//           landing (counted in actor_rec.timer, sound 177): the first three bounce with
//           -(speed / 4), the fourth ends the drop: hit_wait 2, boost + 2, mode 0, state 3 and
//           the looping sound
//
// func_8013E680 (a0 = base; frame 24: s0 +16, ra +20): a pending hit signal cleared and
// handled: mode 1 state 4, a 20-frame timer, sound 177; mode 2 state 5 and, with segments
// left, a 5-frame timer, the landing count 0 and the segments settled, else an 80-frame timer
// and res_enter_actor_state; either way the looping sound stopped. Any other mode: nothing.
//
// func_8013E74C (a0 = base; frame 48: point +16, s0 +32, s1 +36, s2 +40, ra +44): segment 0
// spawned 170 above the base, then segments 1, 2, ... each 280 above the last while the
// index stays below gv_spawn_count (read again after every spawn); each numbered in its
// +0x8F byte, the base's own index handed over.
//
// func_8013E600 (leaf): every actor-table entry below the s16 at 0x800E77E0, from the last
// down, that is a standing segment (type 0x1A, flags bit 4): home y := the low half of pos y.
//
// func_8013E810 (leaf): spin := (spin + (boost + 3) 4096 / 360) less 4096 x its quotient by
// 4096 (both divisions toward zero); v0 = the new spin.
//
// func_8013DF08 (frame 24: ra +16): the column's defeat events (4, 3, 0) and (7, 0x11, 0).
#include "psx_routine.h"
#include "guest/area13/column.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"
#include "shared/state_dispatch.h"

using namespace psx;
using namespace area13;

namespace {
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t home_y = actor_rec::home + 2;
constexpr int16_t number = actor_rec::timer;           // a segment's number; the base's landing count

constexpr int16_t strike_state = 4, drop_state = 5, spin_state = 3, wake_state = 2;
constexpr int16_t strike_frames = 20, drop_wait = 5, defeat_frames = 80, wake_frames = 30;
constexpr int16_t column_sound = 177;
constexpr int16_t standing_bit = 0x10;                 // flags bit 4 of a segment
constexpr int16_t shadow = 50, turn = 91, param2 = 16, radius = 200, height = 300;
constexpr int16_t keep_bit12 = -0x1001;
constexpr int16_t setup_done = 8;
constexpr int16_t watch_range = 0x300;
constexpr uint16_t fifth_hi = 0xCCCC, fifth_lo = 0xCCCD;     // 2^34 / 5, rounded up
constexpr int16_t strike_sound_bit = 0x100;
constexpr int16_t fall_step = 4, landings = 4, drop_end_wait = 2, boost_step = 2;
constexpr uint16_t div360_hi = 0xB60B, div360_lo = 0x60B7;   // with the dividend added: 2^40 / 360
constexpr int16_t spin_degrees = 3;
constexpr int16_t full_turn = 4096;

constexpr uint32_t ret = 0x8013EBAC;
constexpr uint32_t loop_on = 0x8013EB54;
}  // namespace

PSX_ROUTINE(8013DF08, 8013DF20, 8013DF30)
  BLOCK(0x8013DF08, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.li(a0, 4);
    r.li(a1, 3);
    JAL(res_post_event, r.move(a2, zero));
  BLOCK(0x8013DF20, 4)
    r.li(a0, 7);
    r.li(a1, 0x11);
    JAL(res_post_event, r.move(a2, zero));
  BLOCK(0x8013DF30, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013E600)
  BLOCK(0x8013E600, 6)
    r.lui(v0, hi(gv_area_vars));
    r.lh(v0, lo(gv_area_vars), v0);
    r.nop();
    r.addiu(a1, v0, -1);
    BLTZ(a1, 0x8013E674, r.sll(v0, a1, 3));            // no entries
  BLOCK(0x8013E618, 8)                                 // the last entry first
    r.subu(v0, v0, a1);
    r.sll(v0, v0, 3);
    r.addu(v0, v0, a1);
    r.sll(v0, v0, 2);
    r.lui(v1, hi(gv_actor_table));
    r.addiu(v1, v1, lo(gv_actor_table));
    r.addu(a0, v0, v1);
    r.li(a2, segment_kind);
  BLOCK(0x8013E638, 4)
    r.lbu(v0, actor_rec::type, a0);
    r.nop();
    BNE(v0, a2, 0x8013E668, r.nop());
  BLOCK(0x8013E648, 5)
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, standing_bit);
    BEQ(v0, zero, 0x8013E668, r.nop());
  BLOCK(0x8013E65C, 3)                                 // a standing segment: home at its height
    r.lhu(v0, pos_y, a0);
    r.nop();
    r.sh(v0, home_y, a0);
  BLOCK(0x8013E668, 3)
    r.addiu(a1, a1, -1);
    BGEZ(a1, 0x8013E638, r.addiu(a0, a0, -static_cast<int16_t>(actor_rec::size)));
  BLOCK(0x8013E674, 2)
    JR(ra, r.nop());
PSX_END

// The body "resumes at the block starts that follow its entries": the destroyed path's blocks
// up to their first call (0x8013E6F4, 0x8013E70C, 0x8013E724) are the plain routine's alone.
PSX_ROUTINE(8013E680, 8013E6E0, 8013E6EC, 8013E714, 8013E71C, 8013E72C, 8013E734, 8013E73C)
  BLOCK(0x8013E680, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lui(v0, hi(col_hit_signal));
    r.lw(v0, lo(col_hit_signal), v0);
    r.nop();
    BEQ(v0, zero, 0x8013E73C, r.nop());                // no hit waits
  BLOCK(0x8013E6A4, 6)
    r.lui(v1, hi(col_hit_signal));
    r.sw(zero, lo(col_hit_signal), v1);
    r.lw(v1, lo(col_mode), v1);
    r.li(v0, mode_struck);
    BEQ(v1, v0, 0x8013E6CC, r.li(v0, mode_destroyed));
  BLOCK(0x8013E6BC, 2)
    BEQ(v1, v0, 0x8013E6F4, r.nop());
  BLOCK(0x8013E6C4, 2)                                 // another mode: only the signal cleared
    J(0x8013E73C, r.nop());
  BLOCK(0x8013E6CC, 5)                                 // struck
    r.li(v0, strike_state);
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, strike_frames));
  BLOCK(0x8013E6E0, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, column_sound));
  BLOCK(0x8013E6EC, 2)
    J(0x8013E734, r.nop());
  BLOCK(0x8013E6F4, 6)                                 // destroyed
    r.li(v0, drop_state);
    r.lui(v1, hi(gv_spawn_count));
    r.lbu(v1, lo(gv_spawn_count), v1);
    r.sb(v0, actor_rec::state, s0);
    BNE(v1, zero, 0x8013E724, r.move(a0, s0));
  BLOCK(0x8013E70C, 2)                                 // none left: the defeat
    JAL(res_run_actor_timer, r.li(a1, defeat_frames));
  BLOCK(0x8013E714, 2)
    JAL(res_enter_actor_state, r.move(a0, s0));
  BLOCK(0x8013E71C, 2)
    J(0x8013E734, r.nop());
  BLOCK(0x8013E724, 2)                                 // a drop
    JAL(res_run_actor_timer, r.li(a1, drop_wait));
  BLOCK(0x8013E72C, 2)
    JAL(segments_settle, r.sb(zero, number, s0));
  BLOCK(0x8013E734, 2)
    JAL(base_loop_stop, r.move(a0, s0));
  BLOCK(0x8013E73C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013E74C, 8013E798, 8013E7D8)
  BLOCK(0x8013E74C, 19)
    r.addiu(sp, sp, -48);
    r.sw(s1, 36, sp);
    r.move(s1, a0);
    r.sw(ra, 44, sp);
    r.sw(s0, 32, sp);
    r.sw(s2, 40, sp);
    r.lui(s2, hi(gv_spawn_count));
    r.lw(v0, pos_x, s1);
    r.lw(v1, pos_y, s1);
    r.lw(a0, pos_z, s1);
    r.sw(v0, 16, sp);
    r.addiu(v1, v1, -segment_base_lift);
    r.sw(v1, 20, sp);
    r.sw(a0, 24, sp);
    r.lb(a2, actor_rec::index, s1);
    r.li(a0, segment_kind);
    r.addiu(a1, sp, 16);
    JAL(res_spawn_object, r.nop());
  BLOCK(0x8013E798, 6)                                 // segment 0
    r.sb(zero, number, v0);
    r.lbu(v0, lo(gv_spawn_count), s2);
    r.li(s0, 1);
    r.addiu(v0, v0, -1);
    BLEZ(v0, 0x8013E7F0, r.nop());                     // one segment only
  BLOCK(0x8013E7B0, 10)                                // the next one up
    r.lw(v0, 20, sp);
    r.nop();
    r.addiu(v0, v0, -segment_height);
    r.sw(v0, 20, sp);
    r.li(a0, segment_kind);
    r.lb(a2, actor_rec::index, s1);
    r.nop();
    r.addiu(a1, sp, 16);
    JAL(res_spawn_object, r.nop());
  BLOCK(0x8013E7D8, 6)
    r.sb(s0, number, v0);
    r.lbu(v0, lo(gv_spawn_count), s2);
    r.addiu(s0, s0, 1);
    r.slt(v0, s0, v0);
    BNE(v0, zero, 0x8013E7B0, r.nop());
  BLOCK(0x8013E7F0, 6)
    r.lw(ra, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

PSX_ROUTINE(8013E810)
  BLOCK(0x8013E810, 16)
    r.lui(a0, hi(col_spin_boost));
    r.lw(v0, lo(col_spin_boost), a0);
    r.lui(v1, div360_hi);
    r.ori(v1, v1, div360_lo);
    r.addiu(v0, v0, spin_degrees);
    r.sll(v0, v0, 12);                                 // (boost + 3) 4096 / 360
    r.mult(v0, v1);
    r.lw(a1, lo(col_spin), a0);
    r.sra(v1, v0, 31);
    r.mfhi(a2);
    r.addu(a2, a2, v0);
    r.sra(a2, a2, 8);
    r.subu(a2, a2, v1);
    r.addu(a1, a1, a2);
    BGEZ(a1, 0x8013E854, r.move(v0, a1));
  BLOCK(0x8013E850, 1)
    r.addiu(v0, a1, full_turn - 1);
  BLOCK(0x8013E854, 5)                                 // less 4096 x trunc(a / 4096)
    r.sra(v0, v0, 12);
    r.sll(v0, v0, 12);
    r.subu(v0, a1, v0);
    JR(ra, r.sw(v0, lo(col_spin), a0));
PSX_END

// The body "resumes at any block start from 0x8013E8E0 on".
PSX_BODY_FROM(8013E86C, 0x8013E8E0)
PSX_ROUTINE(8013E86C, 8013E8E0, 8013E904, 8013E91C, 8013E94C, 8013E970, 8013E9C0, 8013E9D8, 8013E9EC,
            8013EA04, 8013EA14, 8013EA74, 8013EA80, 8013EA9C, 8013EAB0, 8013EB1C, 8013EB5C, 8013EB90,
            8013E9A4, 8013E9E0, 8013E9FC, 8013EA0C, 8013EAA4)
  BLOCK(0x8013E86C, 13)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.srl(v0, v0, 3);
    r.andi(v0, v0, 1);
    r.li(a1, shadow);
    r.li(a2, turn);
    r.li(a3, param2);
    BNE(v0, zero, 0x8013E940, r.nop());                // set up already
  BLOCK(0x8013E8A0, 16)                                // set-up
    r.sh(a1, actor_rec::shadow_size, s0);
    r.sh(a2, actor_rec::turn_rate, s0);
    r.sb(a3, actor_rec::res_param2, s0);
    r.li(v0, radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, height);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, -1);
    r.sb(v0, actor_rec::sound, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.li(v1, keep_bit12);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    JAL(segments_spawn, r.move(a0, s0));
  BLOCK(0x8013E8E0, 9)
    r.lui(v0, hi(a13_column_rec));
    r.addiu(v0, v0, lo(a13_column_rec));
    r.sw(zero, column_rec::mode, v0);
    r.sw(zero, column_rec::hit_signal, v0);
    r.sw(zero, column_rec::hit_wait, v0);
    r.sw(zero, column_rec::unused_1c, v0);
    r.sw(zero, column_rec::spin, v0);
    JAL(area13_shots::reset, r.sw(zero, column_rec::spin_boost, v0));
  BLOCK(0x8013E904, 4)
    r.lhu(v0, actor_rec::spawn_param, s0);
    r.nop();
    BEQ(v0, zero, 0x8013E91C, r.move(a0, s0));
  BLOCK(0x8013E914, 2)
    JAL(res_actor_init_free, r.li(a1, 1));
  BLOCK(0x8013E91C, 9)
    r.li(v0, 1);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::flags, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.ori(v1, v1, setup_done);
    r.sw(v1, actor_rec::flags, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(0x8013E940, 3)                                 // every frame
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x8013E94C, 5)
    r.lui(v0, hi(col_hit_wait));
    r.lw(v1, lo(col_hit_wait), v0);
    r.nop();
    BEQ(v1, zero, 0x8013E968, r.nop());
  BLOCK(0x8013E960, 2)
    r.addiu(v1, v1, -1);
    r.sw(v1, lo(col_hit_wait), v0);
  BLOCK(0x8013E968, 2)
    JAL(base_hit_signal, r.move(a0, s0));
  STATE_TABLE_DISPATCH(0x8013E970, column_states, base_state_table, ret,
    0x8013E9A4, 0x8013E9E0, 0x8013E9FC, 0x8013EA0C, 0x8013EAA4);
  // ---- watch ----
  BLOCK(0x8013E9A4, 7)
    r.lw(a1, pos_x, s0);
    r.lw(a2, pos_y, s0);
    r.lw(a3, pos_z, s0);
    r.li(v0, watch_range);
    r.sw(v0, 16, sp);
    JAL(res_test_player_near_point, r.move(a0, s0));
  BLOCK(0x8013E9C0, 2)
    BNE(v0, zero, ret, r.li(v0, wake_state));
  BLOCK(0x8013E9C8, 4)
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, wake_frames));
  BLOCK(0x8013E9D8, 2)
    J(ret, r.nop());
  // ---- wake ----
  BLOCK(0x8013E9E0, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013E9EC, 2)
    BNE(v0, zero, ret, r.li(v0, spin_state));
  BLOCK(0x8013E9F4, 2)
    J(loop_on, r.sb(v0, actor_rec::state, s0));
  // ---- spin ----
  BLOCK(0x8013E9FC, 2)
    JAL(column_spin_step, r.nop());
  BLOCK(0x8013EA04, 2)
    J(ret, r.nop());
  // ---- strike ----
  BLOCK(0x8013EA0C, 2)
    JAL(column_spin_step, r.nop());
  BLOCK(0x8013EA14, 11)                                // every fifth frame counted
    r.lui(v0, hi(frame_count));
    r.lw(a0, lo(frame_count), v0);
    r.lui(v1, fifth_hi);
    r.ori(v1, v1, fifth_lo);
    r.multu(a0, v1);
    r.mfhi(v0);
    r.srl(v0, v0, 2);
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    BNE(a0, v1, 0x8013EA74, r.nop());
  BLOCK(0x8013EA40, 10)                                // the seed advanced
    r.lui(v1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a0, lo(gv_rand_seed), v1, r.nop());
    r.andi(v0, v0, strike_sound_bit);
    BEQ(v0, zero, 0x8013EA74, r.nop());
  BLOCK(0x8013EA68, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, column_sound));
  BLOCK(0x8013EA74, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013EA80, 2)
    BNE(v0, zero, ret, r.li(v0, spin_state));
  BLOCK(0x8013EA88, 5)                                 // the strike over
    r.lui(v1, hi(col_mode));
    r.sw(zero, lo(col_mode), v1);
    r.sb(v0, actor_rec::state, s0);
    JAL(base_loop_start, r.move(a0, s0));
  BLOCK(0x8013EA9C, 2)
    J(ret, r.nop());
  // ---- drop ----
  BLOCK(0x8013EAA4, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013EAB0, 2)
    BNE(v0, zero, ret, r.nop());
  BLOCK(0x8013EAB8, 5)
    r.lui(v0, hi(gv_spawn_count));
    r.lbu(v0, lo(gv_spawn_count), v0);
    r.nop();
    BEQ(v0, zero, 0x8013EB88, r.lui(v1, hi(col_drop_speed)));   // no segment left
  BLOCK(0x8013EACC, 9)                                 // the segments above fall
    r.lw(v0, lo(col_drop_speed), v1);
    r.lw(a0, lo(col_drop_y), v1);
    r.addiu(v0, v0, fall_step);
    r.addu(a0, a0, v0);
    r.sw(v0, lo(col_drop_speed), v1);
    r.sw(a0, lo(col_drop_y), v1);
    r.slti(a0, a0, segment_height);
    BNE(a0, zero, ret, r.nop());
  BLOCK(0x8013EAF0, 9)                                 // a landing
    r.lbu(v0, number, s0);
    r.li(a0, segment_height);
    r.sw(a0, lo(col_drop_y), v1);
    r.lui(a0, hi(gv_spawn_count));
    r.lbu(a0, lo(gv_spawn_count), a0);
    r.addiu(v0, v0, 1);
    r.sb(v0, number, s0);
    BEQ(a0, zero, 0x8013EB1C, r.move(a0, s0));
  BLOCK(0x8013EB14, 2)
    JAL(res_play_actor_sound, r.li(a1, column_sound));
  BLOCK(0x8013EB1C, 5)
    r.lbu(v0, number, s0);
    r.lui(v1, hi(col_drop_speed));
    r.sltiu(v0, v0, landings);
    BEQ(v0, zero, 0x8013EB64, r.nop());                // the fourth landing ends the drop
  BLOCK(0x8013EB30, 4)                                 // a bounce: -(speed / 4) toward zero
    r.lw(v0, lo(col_drop_speed), v1);
    r.nop();
    BGEZ(v0, 0x8013EB44, r.nop());
  BLOCK(0x8013EB40, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x8013EB44, 4)
    r.sra(v0, v0, 2);
    r.negu(v0, v0);
    J(ret, r.sw(v0, lo(col_drop_speed), v1));
  BLOCK(0x8013EB54, 2)                                 // the looping sound on
    JAL(base_loop_start, r.move(a0, s0));
  BLOCK(0x8013EB5C, 2)
    J(ret, r.nop());
  BLOCK(0x8013EB64, 9)                                 // the drop over: faster spin
    r.lui(v1, hi(col_hit_wait));
    r.li(v0, drop_end_wait);
    r.sw(v0, lo(col_hit_wait), v1);
    r.lw(v0, lo(col_spin_boost), v1);
    r.nop();
    r.addiu(v0, v0, boost_step);
    r.sw(v0, lo(col_spin_boost), v1);
    J(0x8013EB90, r.nop());
  BLOCK(0x8013EB88, 2)                                 // the column's defeat
    JAL(column_defeat_events, r.nop());
  BLOCK(0x8013EB90, 7)                                 // idle again; the sound while segments stand
    r.lui(v1, hi(col_mode));
    r.sw(zero, lo(col_mode), v1);
    r.lui(v0, hi(gv_spawn_count));
    r.lbu(v0, lo(gv_spawn_count), v0);
    r.li(a0, spin_state);
    BNE(v0, zero, loop_on, r.sb(a0, actor_rec::state, s0));
  BLOCK(0x8013EBAC, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
