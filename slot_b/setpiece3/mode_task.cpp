// The mode's scene task (guest 0x80142B54) and the release of the phase machine (0x8013F370).
//
// The task: the resident task runner calls it with the mode's task_rec in a0, one step per
// call; it answers v0 = 0 on every path. Nothing while main_rec.game_mode is 19; otherwise
// the step (s16, read sign-extended; 6 and above and every negative step do nothing) picks
// its case through the six-word step table gv_sp3_step_table, which the image lays after the
// last routine. A table word that is none of the five cases leaves to the host with that word.
//   start   (0x80142BB0)  main_rec.status_812c = 3 and the player's motion class (bits 4-7
//                         of player_rec.motion) 1, 2 or 3: step := 1, res_start_transition(0xD);
//   poll    (0x80142C14)  res_transition_busy() = 0: step := 3, the release, res_audio_status();
//   release (0x80142C2C)  the tests of start: step := 3, the release, res_audio_status();
//   wait    (0x80142C94)  gv_mode_done = 1: step := 5;
//   idle    (0x80142CB0)  nothing.
// A test that fails leaves the step as it is; the motion word is read only once the status
// byte is 3, and the step is stored before the call that follows it. The waits have no
// time-out. Frame 24 bytes: s0 (the task) at sp+16, ra at sp+20.
//
// The release: gv_sp3_ctl.gate := 0, then the phase change func_8013F398(1), so the phase
// machine runs phase 1 from its next frame. Frame 24 bytes, ra at sp+16.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece3/records.h"
#include "guest/setpiece3/routines.h"

using namespace psx;

namespace {
constexpr uint32_t release = 0x8013F370;

constexpr uint32_t step_count = 6;
constexpr uint32_t case_start = 0x80142BB0, case_poll = 0x80142C14, case_release = 0x80142C2C;
constexpr uint32_t case_wait = 0x80142C94, case_idle = 0x80142CB0;
constexpr uint32_t released = 0x80142C78;          // poll and release: step 3, the release, the audio status

constexpr uint32_t paused_mode = 19;               // main_rec.game_mode that stops every step
constexpr uint32_t ready_status = 3;               // main_rec.status_812c that lets the mode start
constexpr uint32_t motion_class_mask = 0xF0;
constexpr uint32_t walk_class = 0x10, run_class = 0x20, third_class = 0x30;
constexpr uint32_t mode_transition = 0xD;
constexpr int16_t step_transition = 1, step_released = 3, step_finished = 5;

constexpr uint32_t game_mode_word = gv_main + main_rec::game_mode;
constexpr uint32_t status_byte = gv_main + main_rec::status_812c;
constexpr uint32_t motion_word = gv_player + player_rec::motion;
constexpr uint32_t gate_byte = gv_sp3_ctl + sp3_ctl_rec::gate;
}  // namespace

// 18 instructions in 4 blocks from AT: the start tests - status byte 3, then a motion class of
// 1, 2 or 3 - to case_idle when one fails, on at AT + 0x48 when they pass.
#define READY_TESTS(AT)                                   \
  BLOCK((AT), 5)                                          \
    r.lui(v0, hi(status_byte));                           \
    r.lbu(v1, lo(status_byte), v0);                       \
    r.li(v0, ready_status);                               \
    BNE(v1, v0, case_idle, r.nop());                      \
  BLOCK((AT) + 0x14, 7)                                   \
    r.lui(v0, hi(motion_word));                           \
    r.lw(v0, lo(motion_word), v0);                        \
    r.nop();                                              \
    r.andi(v1, v0, motion_class_mask);                    \
    r.li(v0, walk_class);                                 \
    BEQ(v1, v0, (AT) + 0x48, r.nop());                    \
  BLOCK((AT) + 0x30, 3)                                   \
    r.li(v0, run_class);                                  \
    BEQ(v1, v0, (AT) + 0x48, r.nop());                    \
  BLOCK((AT) + 0x3C, 3)                                   \
    r.li(v0, third_class);                                \
    BNE(v1, v0, case_idle, r.nop())

PSX_ROUTINE(80142B54, 80142BB0, 80142C0C, 80142C14, 80142C1C, 80142C2C, 80142C84, 80142C8C, 80142C94,
            80142CB0)
  BLOCK(0x80142B54, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lui(v1, hi(game_mode_word));
    r.lhu(v1, lo(game_mode_word), v1);
    r.li(v0, paused_mode);
    BEQ(v1, v0, case_idle, r.nop());
  BLOCK(0x80142B78, 5)
    r.lh(v1, task_rec::step, s0);
    r.nop();
    r.sltiu(v0, v1, step_count);                      // negative steps too
    BEQ(v0, zero, case_idle, r.nop());
  BLOCK(0x80142B8C, 9)
    r.lh(v0, task_rec::step, s0);
    r.nop();
    r.sll(v0, v0, 2);
    r.lui(at, hi(gv_sp3_step_table));
    r.addu(at, at, v0);
    r.lw(v0, lo(gv_sp3_step_table), at);
    r.nop();
    JR_TABLE(v0, r.nop(), case_start, case_poll, case_release, case_wait, case_idle);
  // ---- start: status 3 and a walking class, then transition 0xD ----
  READY_TESTS(0x80142BB0);
  BLOCK(0x80142BF8, 5)
    r.li(v0, step_transition);
    r.sh(v0, task_rec::step, s0);                     // before the call
    r.li(a0, mode_transition);
    JAL(res_start_transition, r.nop());
  BLOCK(0x80142C0C, 2)
    J(case_idle, r.nop());
  // ---- poll: wait for the transition, then release ----
  BLOCK(0x80142C14, 2)
    JAL(res_transition_busy, r.nop());
  BLOCK(0x80142C1C, 2)
    BNE(v0, zero, case_idle, r.li(v0, step_released));
  BLOCK(0x80142C24, 2)
    J(released, r.nop());
  // ---- release: the tests of start, then release without a transition ----
  READY_TESTS(0x80142C2C);
  BLOCK(0x80142C74, 1)
    r.li(v0, step_released);
  BLOCK(0x80142C78, 3)                                // poll and release: the step, then the release
    r.sh(v0, task_rec::step, s0);
    JAL(release, r.nop());
  BLOCK(0x80142C84, 2)
    JAL(res_audio_status, r.nop());                   // a0 still 1 from the release
  BLOCK(0x80142C8C, 2)
    J(case_idle, r.nop());
  // ---- wait: the end of the mode ----
  BLOCK(0x80142C94, 5)
    r.lui(v0, hi(gv_mode_done));
    r.lhu(v1, lo(gv_mode_done), v0);
    r.li(v0, 1);
    BNE(v1, v0, case_idle, r.nop());
  BLOCK(0x80142CA8, 2)
    r.li(v0, step_finished);
    r.sh(v0, task_rec::step, s0);
  // ---- idle, and the common return ----
  BLOCK(0x80142CB0, 5)
    r.move(v0, zero);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

#undef READY_TESTS

PSX_ROUTINE(8013F370, 8013F388)
  BLOCK(0x8013F370, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(v0, hi(gate_byte));
    r.sb(zero, lo(gate_byte), v0);                    // the gate first
    JAL(set_phase, r.li(a0, 1));
  BLOCK(0x8013F388, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
