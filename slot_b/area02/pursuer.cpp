// The pursuer actor's update routine (0x80141CFC, a0 = the actor), called by the resident
// actor loop once per frame for every actor of the kind. It makes no begin-frame call, reads
// no suspend byte and takes no hits.
//
// Set-up (while flags bit 3 is clear): turn rate 91; gv_pursuit_ceiling := -869; shadow,
// wait (the kept speed), speed and animation 0, and the acceleration trace work_d4 cleared
// too, so that a record's leftover halfword does not start the trace off a multiple of 5;
// flags bit 23 cleared and bit 22 set; anim_frame := a random frame of animation 0 (its last
// frame x (bits 8-15 of a draw) / 255, by the reciprocal 0x80808081); model 169; the timer
// armed with 64..191 frames (bits 9-15 of a second draw + 64); flags bit 3 set. The state is
// left as the record holds it, and its case runs in the same call.
//
// Dispatch: state - 1 (unsigned) below 5 indexes gv_pursuer_state_table, whose word is the
// case to run; any other word is left to the host at that pc. Cases:
//   1 rest     noticed in the view cone: enter pursue; else step toward home. The timer
//              stepped; run out: state 2, animation 1, timer 15.
//   2 stir     noticed: enter pursue, shape 2; else shape by the frame count's bit 0 and
//              step toward home. The timer stepped; run out: enter rest, shape 2.
//   3 pursue   lost (home-range test fails): state 5, timer 10. Else the chase step toward
//              the player's position; within 150 on each axis: state 4, animation 1, flags
//              bit 0 cleared, timer 30, speed 0.
//   4 strike   shape by the frame count's bit 0, the strike sphere; the timer stepped; run
//              out: state 5, animation 0, shape 2, timer 60.
//   5 recover  the timer stepped; run out: enter rest.
// Every frame ends with the acceleration trace (0x80141A98).
//
// Frame: 40 bytes, s0 at sp+24, s1 (the actor) at +28, ra at +32; s0 holds the upper half
// of gv_rand_seed's address across the set-up's model call.
#include "psx_routine.h"
#include "guest/area02/pursuer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/state_dispatch.h"

using namespace psx;

namespace {
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t player_x = gv_player + actor_rec::pos;
static_assert(hi(player_x) == hi(player_x + 8));
constexpr uint32_t tail = 0x8014203C;

constexpr int16_t turn_rate = 0x5B;
constexpr int16_t ceiling = -869;
constexpr uint16_t keep_flags_hi = 0xFF3F;           // flags & 0xFF3FFFFF: bit 23 cleared
constexpr uint16_t set_flags_hi = 0x0040;            // | 0x00400000: bit 22 set
constexpr uint32_t div255_magic = 0x80808081;        // (t + (t x this >> 32)) >> 7 = t / 255
constexpr int16_t model_rest = 169;
constexpr int16_t rest_wait_base = 64;
constexpr int16_t flag_setup_done = 8;
constexpr int16_t state_stir = 2, state_strike = 4, state_recover = 5;
constexpr int16_t anim_move = 1;
constexpr int16_t stir_frames = 15, lost_frames = 10, strike_frames = 30, recover_frames = 60;
constexpr int16_t shape_rest = 2;
constexpr int16_t strike_reach = 150;
constexpr int16_t step_timer = -1;
constexpr int16_t clear_bit0 = -2;
}  // namespace

PSX_ROUTINE(80141CFC, 80141DD4, 80141DFC, 80141E40, 80141E4C, 80141E5C, 80141E6C, 80141E78, 80141EA4,
            80141EAC, 80141EB8, 80141EC8, 80141ED4, 80141EEC, 80141EF4, 80141F00, 80141F10, 80141F1C,
            80141F24, 80141F30, 80141F4C, 80141F6C, 80141F78, 80141FB4, 80141FBC, 80141FD0, 80141FD8,
            80141FE4, 8014200C, 80142018, 80142020, 8014202C, 8014203C, 80142044)
  BLOCK(0x80141CFC, 11)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.move(s1, a0);
    r.sw(ra, 32, sp);
    r.sw(s0, 24, sp);
    r.lw(v0, actor_rec::flags, s1);
    r.nop();
    r.andi(v0, v0, flag_setup_done);
    r.li(v1, turn_rate);
    BNE(v0, zero, 0x80141E0C, r.lui(v0, hi(gv_pursuit_ceiling)));
  // ---- set-up ----
  BLOCK(0x80141D28, 43)
    r.sh(v1, actor_rec::turn_rate, s1);
    r.li(v1, static_cast<uint32_t>(static_cast<int32_t>(ceiling)));
    r.sw(v1, lo(gv_pursuit_ceiling), v0);
    r.sh(zero, actor_rec::shadow_size, s1);
    r.sh(zero, actor_rec::wait, s1);
    r.sh(zero, actor_rec::speed, s1);
    r.sb(zero, actor_rec::anim, s1);
    r.lw(v0, actor_rec::flags, s1);
    r.sh(zero, actor_rec::work_d4, s1);               // the trace starts at 0
    r.lui(v1, keep_flags_hi);
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
    r.lui(v1, set_flags_hi);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s1);
    r.lw(v0, actor_rec::anim_table, s1);
    r.lui(s0, hi(gv_rand_seed));
    r.lhu(v1, anim_entry::first, v0);
    r.lhu(a0, lo(gv_rand_seed), s0);
    r.sh(v1, actor_rec::anim_frame, s1);
    r.lhu(v0, anim_entry::last, v0);
    r.sll(v1, a0, 2);                                 // a = seed x 5 + 1
    r.addu(a0, v1, a0);
    r.addiu(a0, a0, 1);
    r.andi(v1, a0, 0xFFFF);
    r.srl(v1, v1, 8);                                 // r = 0..255
    r.mult(v0, v1);                                   // t = last frame x r
    r.mflo(v0);
    r.nop();
    r.nop();
    r.lui(v1, static_cast<uint16_t>(div255_magic >> 16));
    r.ori(v1, v1, static_cast<uint16_t>(div255_magic));
    r.mult(v0, v1);
    r.nop();
    r.mfhi(v1);
    r.nop();
    r.addu(v1, v1, v0);
    r.sra(v1, v1, 7);                                 // t / 255
    r.sh(a0, lo(gv_rand_seed), s0);
    r.move(a0, s1);
    r.li(a1, model_rest);
    JAL(res_set_object_model, r.sh(v1, actor_rec::anim_frame, s1));
  BLOCK(0x80141DD4, 10)                               // the first rest's wait: 64..191
    r.lhu(v0, lo(gv_rand_seed), s0);
    r.move(a0, s1);
    r.sll(v1, v0, 2);
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, 1);
    r.andi(a1, v0, 0xFFFF);
    r.srl(a1, a1, 9);
    r.addiu(a1, a1, rest_wait_base);
    JAL(res_run_actor_timer, r.sh(v0, lo(gv_rand_seed), s0));
  BLOCK(0x80141DFC, 4)
    r.lw(v0, actor_rec::flags, s1);
    r.nop();
    r.ori(v0, v0, flag_setup_done);
    r.sw(v0, actor_rec::flags, s1);
  // ---- dispatch ----
  STATE_TABLE_DISPATCH_OF(s1, 0x80141E0C, pursuer_state_count, gv_pursuer_state_table, tail,
    pursuer_case_rest, pursuer_case_stir, pursuer_case_pursue, pursuer_case_strike, pursuer_case_recover);
  // ---- state 1: rest ----
  BLOCK(0x80141E40, 3)
    r.move(a0, s1);
    JAL(pursuer_notices, r.li(a1, 1));                // the view cone
  BLOCK(0x80141E4C, 2)
    BEQ(v0, zero, 0x80141E64, r.nop());
  BLOCK(0x80141E54, 2)
    JAL(pursuer_enter_pursue, r.move(a0, s1));
  BLOCK(0x80141E5C, 2)
    J(0x80141E70, r.move(a0, s1));
  BLOCK(0x80141E64, 2)
    JAL(pursuer_return_home, r.move(a0, s1));
  BLOCK(0x80141E6C, 1)
    r.move(a0, s1);
  BLOCK(0x80141E70, 2)
    JAL(res_run_actor_timer, r.li(a1, step_timer));
  BLOCK(0x80141E78, 2)
    BNE(v0, zero, tail, r.li(v0, state_stir));
  BLOCK(0x80141E80, 9)                                // rested: stir
    r.lw(v1, actor_rec::anim_table, s1);
    r.sb(v0, actor_rec::state, s1);
    r.li(v0, anim_move);
    r.sb(v0, actor_rec::anim, s1);
    r.lhu(v0, anim_entry::size * anim_move, v1);
    r.move(a0, s1);
    r.li(a1, stir_frames);
    JAL(res_run_actor_timer, r.sh(v0, actor_rec::anim_frame, s1));
  BLOCK(0x80141EA4, 2)
    J(tail, r.nop());
  // ---- state 2: stir ----
  BLOCK(0x80141EAC, 3)
    r.move(a0, s1);
    JAL(pursuer_notices, r.li(a1, 1));
  BLOCK(0x80141EB8, 2)
    BEQ(v0, zero, 0x80141EDC, r.move(a0, s1));
  BLOCK(0x80141EC0, 2)
    JAL(pursuer_enter_pursue, r.nop());
  BLOCK(0x80141EC8, 3)
    r.move(a0, s1);
    JAL(pursuer_shape_step, r.li(a1, shape_rest));
  BLOCK(0x80141ED4, 2)
    J(0x80141EF8, r.move(a0, s1));
  BLOCK(0x80141EDC, 4)
    r.lui(v0, hi(frame_count));
    r.lw(a1, lo(frame_count), v0);
    JAL(pursuer_shape_step, r.andi(a1, a1, 1));
  BLOCK(0x80141EEC, 2)
    JAL(pursuer_return_home, r.move(a0, s1));
  BLOCK(0x80141EF4, 1)
    r.move(a0, s1);
  BLOCK(0x80141EF8, 2)
    JAL(res_run_actor_timer, r.li(a1, step_timer));
  BLOCK(0x80141F00, 2)
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x80141F08, 2)                                // stirred: rest again
    JAL(pursuer_enter_rest, r.move(a0, s1));
  BLOCK(0x80141F10, 3)
    r.move(a0, s1);
    JAL(pursuer_shape_step, r.li(a1, shape_rest));
  BLOCK(0x80141F1C, 2)
    J(tail, r.nop());
  // ---- state 3: pursue ----
  BLOCK(0x80141F24, 3)
    r.move(a0, s1);
    JAL(pursuer_notices, r.move(a1, zero));           // the range around home
  BLOCK(0x80141F30, 2)
    BNE(v0, zero, 0x80141F54, r.nop());
  BLOCK(0x80141F38, 5)                                // lost: recover for 10 frames
    r.li(v0, state_recover);
    r.sb(v0, actor_rec::state, s1);
    r.move(a0, s1);
    JAL(res_run_actor_timer, r.li(a1, lost_frames));
  BLOCK(0x80141F4C, 2)
    J(tail, r.nop());
  BLOCK(0x80141F54, 6)                                // after the player
    r.lui(v0, hi(player_x));
    r.lw(a1, lo(player_x), v0);
    r.lw(a2, lo(player_x + 4), v0);
    r.lw(a3, lo(player_x + 8), v0);
    JAL(pursuer_chase_step, r.move(a0, s1));
  BLOCK(0x80141F6C, 3)
    r.move(a0, s1);
    JAL(pursuer_in_cube, r.li(a1, strike_reach));
  BLOCK(0x80141F78, 2)
    BEQ(v0, zero, tail, r.li(v0, state_strike));
  BLOCK(0x80141F80, 13)                               // close: strike
    r.lw(v1, actor_rec::anim_table, s1);
    r.sb(v0, actor_rec::state, s1);
    r.li(v0, anim_move);
    r.sb(v0, actor_rec::anim, s1);
    r.lw(v0, actor_rec::flags, s1);
    r.li(a0, clear_bit0);
    r.and_(v0, v0, a0);
    r.sw(v0, actor_rec::flags, s1);
    r.lhu(v0, anim_entry::size * anim_move, v1);
    r.move(a0, s1);
    r.li(a1, strike_frames);
    JAL(res_run_actor_timer, r.sh(v0, actor_rec::anim_frame, s1));
  BLOCK(0x80141FB4, 2)
    J(tail, r.sh(zero, actor_rec::speed, s1));
  // ---- state 4: strike ----
  BLOCK(0x80141FBC, 5)
    r.lui(v0, hi(frame_count));
    r.lw(a1, lo(frame_count), v0);
    r.move(a0, s1);
    JAL(pursuer_shape_step, r.andi(a1, a1, 1));
  BLOCK(0x80141FD0, 2)
    JAL(pursuer_strike_sphere, r.move(a0, s1));
  BLOCK(0x80141FD8, 3)
    r.move(a0, s1);
    JAL(res_run_actor_timer, r.li(a1, step_timer));
  BLOCK(0x80141FE4, 2)
    BNE(v0, zero, tail, r.li(v0, state_recover));
  BLOCK(0x80141FEC, 8)                                // struck: recover for 60 frames
    r.lw(v1, actor_rec::anim_table, s1);
    r.sb(v0, actor_rec::state, s1);
    r.sb(zero, actor_rec::anim, s1);
    r.lhu(v0, anim_entry::first, v1);
    r.move(a0, s1);
    r.li(a1, shape_rest);
    JAL(pursuer_shape_step, r.sh(v0, actor_rec::anim_frame, s1));
  BLOCK(0x8014200C, 3)
    r.move(a0, s1);
    JAL(res_run_actor_timer, r.li(a1, recover_frames));
  BLOCK(0x80142018, 2)
    J(tail, r.nop());
  // ---- state 5: recover ----
  BLOCK(0x80142020, 3)
    r.move(a0, s1);
    JAL(res_run_actor_timer, r.li(a1, step_timer));
  BLOCK(0x8014202C, 2)
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x80142034, 2)                                // recovered: rest, returning to the tail
    JAL(pursuer_enter_rest, r.move(a0, s1));
  // ---- every frame: the acceleration trace ----
  BLOCK(0x8014203C, 2)
    JAL(pursuer_trace, r.move(a0, s1));
  BLOCK(0x80142044, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
