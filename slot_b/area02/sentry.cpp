// The scanning sentry: its update routine and its four small steps.
//
// Update (0x801412FC, a0 = the actor), once per frame: while flags bit 3 is clear the
// kind's set-up (shadow 100, turn rate 91, radius 150, res_param2 and res_param1 10, class
// words 0x201 / 0x8203, res_param3 3, no looping sound, height, speed and route point 0,
// flags bits 12 and 24 cleared and bit 25 set, res_actor_init_linked(actor, 0), animation 0
// from its first frame, pos y 420 above home y, then bit 3); res_actor_begin_frame(actor,
// radius); state - 1 (unsigned) below 7 indexes ov_sentry_state_table, whose word is the
// case to run (any other word is left to the host at that pc); func_8014124C at the end of
// every frame. The cases, in the table's usual order:
//   1 0x80141404  hit_count counts down; res_actor_prepare_move(actor, 40, 1, 0) non-zero
//                 with hit_count 0: state 2, a 40-frame timer, move_result 0; else the
//                 move while move_result is 0
//   2 0x8014145C  range exit (state 3), else the timer; run out: state 4, a turn toward
//                 the player at turn_rate
//   3 0x80141628  blink (model 12 / 6 by a toggle), a turn toward the player at rate 182;
//                 range return (state 1), else the timer; run out: state 7, the particle
//                 shot, model 6
//   4 0x801414BC  move_result 0: state 5, heading 0, angle_base := angle2; range exit
//   5 0x801414E0  heading += 91; past 4096 it is reduced modulo 4096, state 6 and a turn
//                 toward route point flag_8e; else angle2 := angle_base + sin(heading) / 4
//                 (modulo 4096), work_vec x / z := its cosine / sine, range exit
//   6 0x80141604  move_result 0: state 1; range exit
//   7 0x801416C0  link kind 6: state 1 and a 45-frame timer; else as case 1 without the
//                 countdown test and with the move whatever move_result holds
// Turns hand res_turn_actor_toward (actor, dx, dz, 0, rate) the differences of the low
// halves as s16. Frame 32 bytes: the rate at sp+16, s0 (the actor) at sp+24, ra at sp+28.
//
// Steps (a0 = the actor; frame 24 bytes: s0 (the actor) at sp+16 and ra at sp+20, or ra alone
// at sp+16 in 0x8014102C):
//   0x80140FD4  range test (0x80140FA0) non-zero: state 3, blink toggle 0, a 30-frame
//               timer, sound 158; answers 1, else 0
//   0x8014102C  res_set_object_model(actor, a1 != 0 ? 12 : 6)
//   0x80141290  res_set_object_model(actor, 6), then blink toggle 0
//   0x801412BC  range test zero: model 6 (0x80141290) and state 1; answers 1, else 0
#include "psx_routine.h"
#include "guest/area02/sentry.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/state_dispatch.h"

using namespace psx;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t home_y = actor_rec::home + 2;
constexpr int16_t dir_x = actor_rec::work_vec, dir_z = actor_rec::work_vec + 4;
constexpr int16_t route_x = 0, route_z = 4;     // u16 of an 8-byte route point
constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr uint32_t player_z = player_x + 8;
static_assert(hi(player_x) == hi(player_z));

// the cases
constexpr uint32_t c_move = 0x80141404;         // state 1
constexpr uint32_t c_wait = 0x8014145C;         // 2
constexpr uint32_t c_track = 0x80141628;        // 3
constexpr uint32_t c_sweep_start = 0x801414BC;  // 4
constexpr uint32_t c_sweep = 0x801414E0;        // 5
constexpr uint32_t c_back = 0x80141604;         // 6
constexpr uint32_t c_after_shot = 0x801416C0;   // 7
// shared tails
constexpr uint32_t turn_call = 0x80141568;      // a0, a1, a2 and the rate in v0 set
constexpr uint32_t range_exit_call = 0x80141618;
constexpr uint32_t to_state2 = 0x80141704;      // v0 = 2
constexpr uint32_t move_call = 0x8014171C;
constexpr uint32_t frame_end = 0x80141724;      // the contact reset, then the return

constexpr uint16_t flags_keep_hi = 0xFCFF;      // flags & 0xFCFFFFFF: bits 24 and 25 cleared ...
constexpr uint16_t bit25_hi = 0x0200;           // ... then bit 25 set
constexpr int16_t keep_bit12 = -0x1001;         // 0xFFFFEFFF
constexpr int16_t setup_done = 8;
constexpr int16_t hang = -420;                  // pos y above home y
constexpr int16_t wait_frames = 40, rest_frames = 45, track_frames = 30;
constexpr int16_t range_sound = 158;
constexpr int16_t sweep_step = 91, sweep_end = 4096;
constexpr int16_t track_rate = 182;
constexpr int16_t contact_kind = 6;
constexpr int16_t model_plain = 6, model_lit = 12;
}  // namespace

// ---- the steps ----

PSX_ROUTINE(80140FD4, 80140FE8, 8014100C, 80141018)
  BLOCK(0x80140FD4, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    JAL(sentry_range_test, r.move(s0, a0));
  BLOCK(0x80140FE8, 2)
    BNE(v0, zero, 0x80140FF8, r.li(v0, 3));
  BLOCK(0x80140FF0, 2)                                // in range: 0
    J(0x8014101C, r.move(v0, zero));
  BLOCK(0x80140FF8, 5)                                // out of range: state 3
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::timer, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, track_frames));
  BLOCK(0x8014100C, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, range_sound));
  BLOCK(0x80141018, 1)
    r.li(v0, 1);
  BLOCK(0x8014101C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8014102C, 8014104C)
  BLOCK(0x8014102C, 3)
    r.addiu(sp, sp, -24);
    BEQ(a1, zero, 0x80141040, r.sw(ra, 16, sp));
  BLOCK(0x80141038, 2)
    J(0x80141044, r.li(a1, model_lit));
  BLOCK(0x80141040, 1)
    r.li(a1, model_plain);
  BLOCK(0x80141044, 2)
    JAL(res_set_object_model, r.nop());
  BLOCK(0x8014104C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(80141290, 801412A8)
  BLOCK(0x80141290, 6)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    JAL(res_set_object_model, r.li(a1, model_plain));
  BLOCK(0x801412A8, 5)
    r.sb(zero, actor_rec::timer, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(801412BC, 801412D0, 801412E0)
  BLOCK(0x801412BC, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    JAL(sentry_range_test, r.move(s0, a0));
  BLOCK(0x801412D0, 2)
    BNE(v0, zero, 0x801412EC, r.move(v0, zero));     // still out of range: 0
  BLOCK(0x801412D8, 2)
    JAL(sentry_model_reset, r.move(a0, s0));
  BLOCK(0x801412E0, 3)
    r.li(v1, 1);
    r.sb(v1, actor_rec::state, s0);
    r.li(v0, 1);
  BLOCK(0x801412EC, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the update routine ----

// The body carries "the same guest code from 0x8014139C on".
PSX_BODY_ACCEPTS(801412FC, 8014139C, 801413C4, 801413D0, 801413E8, 80141404, 80141414, 80141418, 8014142C,
                 80141434, 80141444, 80141454, 8014145C, 80141464, 8014146C, 80141474, 8014147C, 801414BC,
                 801414CC, 801414E0, 80141504, 8014150C, 80141510, 80141568, 80141574, 8014157C, 80141584,
                 80141598, 8014159C, 801415C4, 801415C8, 801415E4, 801415F0, 801415FC, 80141604, 80141614,
                 80141618, 80141620, 80141628, 80141640, 80141684, 8014168C, 80141694, 8014169C, 801416A4,
                 801416B0, 801416B8, 801416C0, 801416D4, 801416E4, 801416EC, 801416FC, 80141704, 80141714,
                 8014171C, 80141724, 8014172C)
PSX_ROUTINE(801412FC, 8014139C, 801413D0, 8014142C, 80141464, 80141474, 80141574, 80141584, 801415E4,
            801415F0, 801415FC, 80141620, 80141640, 80141684, 8014168C, 8014169C, 801416B0, 801416B8,
            801416E4, 801416FC, 80141714, 80141724, 8014172C, 80141404, 8014145C, 801414BC, 801414E0,
            80141604, 80141628, 801416C0)
  BLOCK(0x801412FC, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lw(v1, actor_rec::flags, s0);
    r.nop();
    r.srl(v0, v1, 3);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x801413C4, r.li(v0, 100));        // set up already
  BLOCK(0x80141324, 30)                               // the kind's set-up (flags in v1)
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, 91);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, 150);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, 10);
    r.sb(v0, actor_rec::res_param2, s0);
    r.sb(v0, actor_rec::res_param1, s0);
    r.li(v0, 0x201);
    r.sh(v0, actor_rec::hit_class, s0);
    r.li(v0, 0x8203);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, 3);
    r.sb(v0, actor_rec::res_param3, s0);
    r.li(v0, -1);
    r.sb(v0, actor_rec::sound, s0);
    r.sh(zero, actor_rec::height, s0);
    r.sh(zero, actor_rec::speed, s0);
    r.sb(zero, actor_rec::flag_8e, s0);
    r.li(v0, keep_bit12);
    r.and_(v1, v1, v0);
    r.lui(a2, flags_keep_hi);
    r.ori(a2, a2, 0xFFFF);
    r.and_(v1, v1, a2);
    r.lui(v0, bit25_hi);
    r.or_(v1, v1, v0);
    r.sw(v1, actor_rec::flags, s0);
    r.move(a0, s0);
    JAL(res_actor_init_linked, r.move(a1, zero));
  BLOCK(0x8014139C, 10)
    r.lh(v1, home_y, s0);
    r.lw(a0, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.addiu(v1, v1, hang);
    r.sw(v1, pos_y, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lhu(a0, anim_entry::first, a0);
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s0);
    r.sh(a0, actor_rec::anim_frame, s0);
  BLOCK(0x801413C4, 3)
    r.move(a0, s0);
    JAL(res_actor_begin_frame, r.lh(a1, actor_rec::radius, s0));
  STATE_TABLE_DISPATCH(0x801413D0, sentry_state_count, ov_sentry_state_table, frame_end,
    c_move, c_wait, c_track, c_sweep_start, c_sweep, c_back, c_after_shot);
  // ---- move while counting down ----
  BLOCK(0x80141404, 4)
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    BEQ(v0, zero, 0x80141418, r.addiu(v0, v0, -1));
  BLOCK(0x80141414, 1)
    r.sb(v0, actor_rec::hit_count, s0);
  BLOCK(0x80141418, 5)
    r.move(a0, s0);
    r.li(a1, wait_frames);
    r.li(a2, 1);
    JAL(res_actor_prepare_move, r.move(a3, zero));
  BLOCK(0x8014142C, 2)
    BEQ(v0, zero, 0x80141444, r.nop());
  BLOCK(0x80141434, 4)
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    BEQ(v0, zero, to_state2, r.li(v0, 2));            // counted down: wait
  BLOCK(0x80141444, 4)
    r.lh(v0, actor_rec::move_result, s0);
    r.nop();
    BNE(v0, zero, frame_end, r.nop());
  BLOCK(0x80141454, 2)
    J(move_call, r.nop());
  // ---- wait, then face the player ----
  BLOCK(0x8014145C, 2)
    JAL(sentry_range_exit, r.move(a0, s0));
  BLOCK(0x80141464, 2)
    BNE(v0, zero, frame_end, r.move(a0, s0));
  BLOCK(0x8014146C, 2)
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x80141474, 2)
    BNE(v0, zero, frame_end, r.li(v0, 4));
  BLOCK(0x8014147C, 16)
    r.sb(v0, actor_rec::state, s0);
    r.lui(v0, hi(player_x));
    r.lhu(a1, lo(player_x), v0);
    r.lhu(v1, pos_x, s0);
    r.lhu(a2, lo(player_z), v0);
    r.lhu(v0, pos_z, s0);
    r.subu(a1, a1, v1);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.subu(a2, a2, v0);
    r.sll(a2, a2, 16);
    r.lh(v0, actor_rec::turn_rate, s0);
    r.sra(a2, a2, 16);
    r.move(a0, s0);
    J(turn_call, r.nop());
  // ---- start the sweep ----
  BLOCK(0x801414BC, 4)
    r.lh(v0, actor_rec::move_result, s0);
    r.nop();
    BNE(v0, zero, range_exit_call, r.li(v0, 5));
  BLOCK(0x801414CC, 5)
    r.lhu(v1, actor_rec::angle2, s0);
    r.sb(v0, actor_rec::state, s0);
    r.sh(zero, actor_rec::heading, s0);
    J(range_exit_call, r.sh(v1, actor_rec::angle_base, s0));
  // ---- sweep ----
  BLOCK(0x801414E0, 9)
    r.lhu(v0, actor_rec::heading, s0);
    r.nop();
    r.addiu(v0, v0, sweep_step);
    r.sh(v0, actor_rec::heading, s0);
    r.sll(v0, v0, 16);
    r.sra(v1, v0, 16);
    r.slti(v0, v1, sweep_end + 1);
    BNE(v0, zero, 0x8014157C, r.move(a0, s0));
  BLOCK(0x80141504, 2)                                // the sweep is over
    BGEZ(v1, 0x80141510, r.move(v0, v1));
  BLOCK(0x8014150C, 1)
    r.addiu(v0, v1, sweep_end - 1);
  BLOCK(0x80141510, 22)
    r.sra(v0, v0, 12);
    r.sll(v0, v0, 12);
    r.subu(v0, v1, v0);
    r.sh(v0, actor_rec::heading, s0);
    r.li(v0, 6);
    r.sb(v0, actor_rec::state, s0);
    r.lbu(v0, actor_rec::flag_8e, s0);
    r.lw(v1, actor_rec::path, s0);
    r.sll(v0, v0, 3);
    r.addu(v0, v0, v1);
    r.lhu(a1, route_x, v0);
    r.lhu(v1, pos_x, s0);
    r.lhu(a2, route_z, v0);
    r.lhu(v0, pos_z, s0);
    r.subu(a1, a1, v1);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.subu(a2, a2, v0);
    r.sll(a2, a2, 16);
    r.lh(v0, actor_rec::turn_rate, s0);
    J(turn_call, r.sra(a2, a2, 16));
  BLOCK(0x80141568, 3)                                // the turns at turn_rate
    r.sw(v0, 16, sp);
    JAL(res_turn_actor_toward, r.move(a3, zero));
  BLOCK(0x80141574, 2)
    J(frame_end, r.nop());
  BLOCK(0x8014157C, 2)                                // the swing
    JAL(res_sin, r.move(a0, v1));
  BLOCK(0x80141584, 5)
    r.sll(v0, v0, 10);
    r.sra(v0, v0, 12);
    r.addiu(v1, v0, 4096);
    BGEZ(v1, 0x8014159C, r.move(v0, v1));
  BLOCK(0x80141598, 1)
    r.addiu(v0, v1, 4095);
  BLOCK(0x8014159C, 10)
    r.sra(v0, v0, 12);
    r.lh(a0, actor_rec::angle_base, s0);
    r.sll(v0, v0, 12);
    r.subu(v0, v1, v0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.addu(v0, a0, v0);
    r.addiu(v1, v0, 4096);
    BGEZ(v1, 0x801415C8, r.move(v0, v1));
  BLOCK(0x801415C4, 1)
    r.addiu(v0, v1, 4095);
  BLOCK(0x801415C8, 7)
    r.sra(v0, v0, 12);
    r.sll(v0, v0, 12);
    r.subu(v0, v1, v0);
    r.sh(v0, actor_rec::angle2, s0);
    r.sll(a0, v0, 16);
    JAL(res_cos, r.sra(a0, a0, 16));
  BLOCK(0x801415E4, 3)
    r.sh(v0, dir_x, s0);
    JAL(res_sin, r.lh(a0, actor_rec::angle2, s0));
  BLOCK(0x801415F0, 3)
    r.sh(v0, dir_z, s0);
    JAL(sentry_range_exit, r.move(a0, s0));
  BLOCK(0x801415FC, 2)
    J(frame_end, r.nop());
  // ---- back to moving ----
  BLOCK(0x80141604, 4)
    r.lh(v0, actor_rec::move_result, s0);
    r.nop();
    BNE(v0, zero, range_exit_call, r.li(v0, 1));
  BLOCK(0x80141614, 1)
    r.sb(v0, actor_rec::state, s0);
  BLOCK(0x80141618, 2)
    JAL(sentry_range_exit, r.move(a0, s0));
  BLOCK(0x80141620, 2)
    J(frame_end, r.nop());
  // ---- blink, track the player, fire ----
  BLOCK(0x80141628, 6)
    r.lbu(v0, actor_rec::timer, s0);
    r.nop();
    r.xori(a1, v0, 1);
    r.sb(a1, actor_rec::timer, s0);
    JAL(sentry_model_select, r.move(a0, s0));
  BLOCK(0x80141640, 17)
    r.lui(v0, hi(player_x));
    r.lhu(a1, lo(player_x), v0);
    r.lhu(a2, lo(player_z), v0);
    r.lhu(v1, pos_x, s0);
    r.lhu(v0, pos_z, s0);
    r.nop();
    r.subu(a2, a2, v0);
    r.subu(a1, a1, v1);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.li(v0, track_rate);
    r.sw(v0, 16, sp);
    r.move(a0, s0);
    JAL(res_turn_actor_toward, r.move(a3, zero));
  BLOCK(0x80141684, 2)
    JAL(sentry_range_return, r.move(a0, s0));
  BLOCK(0x8014168C, 2)
    BNE(v0, zero, frame_end, r.move(a0, s0));
  BLOCK(0x80141694, 2)
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8014169C, 2)
    BNE(v0, zero, frame_end, r.li(v0, 7));
  BLOCK(0x801416A4, 3)
    r.sb(v0, actor_rec::state, s0);
    JAL(sentry_shot, r.move(a0, s0));
  BLOCK(0x801416B0, 2)
    JAL(sentry_model_reset, r.move(a0, s0));
  BLOCK(0x801416B8, 2)
    J(frame_end, r.nop());
  // ---- after the shot: contact test and motion ----
  BLOCK(0x801416C0, 5)
    r.lw(v0, actor_rec::link, s0);
    r.li(v1, contact_kind);
    r.srl(v0, v0, 28);
    BNE(v0, v1, 0x801416EC, r.move(a0, s0));
  BLOCK(0x801416D4, 4)                                // a body of kind 6: rest
    r.li(v0, 1);
    r.sb(v0, actor_rec::state, s0);
    JAL(res_run_actor_timer, r.li(a1, rest_frames));
  BLOCK(0x801416E4, 2)
    J(frame_end, r.nop());
  BLOCK(0x801416EC, 4)
    r.li(a1, wait_frames);
    r.li(a2, 1);
    JAL(res_actor_prepare_move, r.move(a3, zero));
  BLOCK(0x801416FC, 2)
    BEQ(v0, zero, move_call, r.li(v0, 2));
  BLOCK(0x80141704, 4)                                // state 2 with a 40-frame timer
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, wait_frames));
  BLOCK(0x80141714, 2)
    J(frame_end, r.sh(zero, actor_rec::move_result, s0));
  BLOCK(0x8014171C, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x80141724, 2)
    JAL(sentry_contact_reset, r.move(a0, s0));
  BLOCK(0x8014172C, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
