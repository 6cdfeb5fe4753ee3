// area14's transition task 0x80140278 (a0 = task_rec T; v0 = 0 on every path). It acts only
// in game mode 19; a step of 0..5 continues at the block named by word `step` of
// a14_transition_step_table (a table word that is no block here leaves to the host), any
// other step does nothing. The blocks, in image order:
//   0x801402D4 start        the player's z at -2047 or more: step 1, timer 0,
//                           res_audio_fade(2, 40), res_start_transition(2) (a1 as the fade
//                           left it);
//   0x80140314 first wait   the transition over: res_audio_fade(0, 0), step 3, the signal
//                           word T +0x0E cleared;
//   0x80140338 direct start the player's z at -2047 or more: step 3, the signal cleared;
//   0x80140360 signal wait  the signal word non-zero (set from outside): step 4,
//                           res_audio_stop(2), res_start_transition(3);
//   0x8014038C second wait  the transition over: step 5, res_audio_status();
//   0x801403A8 rest         nothing (also the routine's return).
// Frame 24: s0 (T) +16, ra +20.
#include "psx_routine.h"
#include "guest/area14/stomper.h"
#include "guest/area14/words.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area14;

namespace {
constexpr uint32_t game_mode = gv_main + main_rec::game_mode;
constexpr uint32_t player_z = gv_player + actor_rec::pos + 8;
constexpr uint32_t done = a14_transition_rest;
}  // namespace

// 6 instructions with the delay slot: to the return while the player's z is below the line.
#define TRANSITION_BEFORE_LINE()                       \
    r.lui(v0, hi(player_z));                           \
    r.lw(v0, lo(player_z), v0);                        \
    r.nop();                                           \
    r.slti(v0, v0, transition_line_z);                 \
    BNE(v0, zero, done, r.nop())

PSX_ROUTINE(80140278, 801402D4, 80140304, 8014030C, 80140314, 8014031C, 80140330, 80140338, 80140360,
            8014037C, 80140384, 8014038C, 80140394, 801403A8)
  BLOCK(0x80140278, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lui(v0, hi(game_mode));
    r.lhu(v0, lo(game_mode), v0);
    r.li(v1, transition_mode);
    BNE(v0, v1, done, r.nop());                       // another game mode: nothing
  BLOCK(0x8014029C, 5)
    r.lh(v0, task_rec::step, s0);
    r.nop();
    r.sltiu(v1, v0, a14_transition_steps);
    BEQ(v1, zero, done, r.sll(v0, v0, 2));            // no step block (negative steps too)
  BLOCK(0x801402B0, 7)
    r.lui(v1, hi(a14_transition_step_table));
    r.addiu(v1, v1, lo(a14_transition_step_table));
    r.addu(v0, v0, v1);
    r.lw(v0, 0, v0);
    r.nop();
    JR_TABLE(v0, r.nop(), a14_transition_start, a14_transition_first_wait, a14_transition_direct,
             a14_transition_signal_wait, a14_transition_second_wait, a14_transition_rest);
  BLOCK(a14_transition_start, 6)
    TRANSITION_BEFORE_LINE();
  BLOCK(0x801402EC, 6)
    r.li(v0, 1);
    r.sh(v0, task_rec::step, s0);
    r.sh(zero, task_rec::timer, s0);
    r.li(a0, 2);
    JAL(res_audio_fade, r.li(a1, 40));
  BLOCK(0x80140304, 2)
    JAL(res_start_transition, r.li(a0, 2));           // a1 as the fade left it
  BLOCK(0x8014030C, 2)
    J(done, r.nop());
  BLOCK(a14_transition_first_wait, 2)
    JAL(res_transition_busy, r.nop());
  BLOCK(0x8014031C, 2)
    BNE(v0, zero, done, r.nop());                     // still running
  BLOCK(0x80140324, 3)
    r.move(a0, zero);
    JAL(res_audio_fade, r.move(a1, zero));
  BLOCK(0x80140330, 2)
    J(0x80140354, r.li(v0, 3));
  BLOCK(a14_transition_direct, 6)
    TRANSITION_BEFORE_LINE();
  BLOCK(0x80140350, 1)
    r.li(v0, 3);
  BLOCK(0x80140354, 3)                                // step 3: wait for the signal
    r.sh(v0, task_rec::step, s0);
    J(done, r.sh(zero, transition_signal, s0));
  BLOCK(a14_transition_signal_wait, 4)
    r.lh(v0, transition_signal, s0);
    r.nop();
    BEQ(v0, zero, done, r.li(v0, 4));
  BLOCK(0x80140370, 3)
    r.sh(v0, task_rec::step, s0);
    JAL(res_audio_stop, r.li(a0, 2));
  BLOCK(0x8014037C, 2)
    JAL(res_start_transition, r.li(a0, 3));
  BLOCK(0x80140384, 2)
    J(done, r.nop());
  BLOCK(a14_transition_second_wait, 2)
    JAL(res_transition_busy, r.nop());
  BLOCK(0x80140394, 2)
    BNE(v0, zero, done, r.li(v0, 5));
  BLOCK(0x8014039C, 3)
    r.sh(v0, task_rec::step, s0);
    JAL(res_audio_status, r.nop());
  BLOCK(a14_transition_rest, 5)
    r.move(v0, zero);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
