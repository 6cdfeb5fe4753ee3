// The mode's two scene task step handlers, which the resident task runner calls with their
// task_rec in a0; nothing in the module calls them. Both answer v0 = 0 on every path.
//
// Scene exit (guest 0x80145684). One step of task_rec.step per call, through the six-entry
// step table at 0x80145960 (steps 6 and above and every negative step do nothing):
//   start   (0x801456C4)  step := 3, then the fight start func_80140A20 (clears the hold);
//   wait    (0x801456D8)  while gv_mode_done is not exactly 1 nothing; then step := 4,
//                         res_audio_stop(2), res_start_transition(0xB);
//   poll    (0x80145708)  while res_transition_busy() answers non-zero nothing; then
//                         step := 5 and res_request_scene(0x12, main_rec.scene_id,
//                         main_rec.scene_sub) - made once, since step 5 is idle;
//   idle    (0x8014573C)  nothing.
// Each branch stores its new step before its first call. There is no time-out on the two
// waits. Frame 24 bytes: s0 (the task) at sp+16, ra at sp+20. A table word that is none of
// the four branches leaves to the host with that word.
//
// Linked instance state (guest 0x80145778). Works only while its own step is 0 and never
// writes it. With T1 = main_rec.tasks[task_rec.link] and the instance entry
// E = gv_scene_models + 32 * (s16 +0x0C) (negative index: no entry):
//   - T1 in step 2 or 4: E's halfword +0x16 := 0;
//   - otherwise: E's +0x16 := 0xFFFF and res_set_instance_state(E, +0x0E); then, when the
//     second setting +0x10 is not negative and T2 = main_rec.tasks[+0x12] is in step 2 or
//     4, res_set_instance_state(E, +0x10).
// The table and task pointers are loaded again at every use. Frame 40 bytes: s0 the task,
// s1 T1, s2 the instance index, s3 the first setting, s4 the second, at sp+16..sp+32,
// ra at sp+36.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"

using namespace psx;

namespace {
constexpr uint32_t fight_start = 0x80140A20;
constexpr uint32_t exit_start = 0x801456C4;
constexpr uint32_t exit_wait = 0x801456D8;
constexpr uint32_t exit_poll = 0x80145708;
constexpr uint32_t exit_idle = 0x8014573C;
constexpr uint32_t exit_step_count = 6;

constexpr uint32_t audio_channels = 2;             // res_audio_stop argument
constexpr uint32_t exit_transition = 0xB;
constexpr uint32_t scene_request = 0x12;
constexpr int16_t step_wait = 3, step_poll = 4, step_idle = 5;

// gv_main + 0x8000: the upper fields of main_rec are reached from here.
constexpr int16_t scene_id_off = static_cast<int16_t>(main_rec::scene_id - 0x8000);
constexpr int16_t scene_sub_off = static_cast<int16_t>(main_rec::scene_sub - 0x8000);
constexpr uint32_t tasks_word = gv_main + main_rec::tasks;

constexpr int16_t entry_shown = 0x16;              // halfword of a scene model entry
constexpr int16_t watched_a = 2, watched_b = 4;    // steps of a watched task that hide the instance

static_assert(hi(exit_step_cases) == 0x8014);
}  // namespace

PSX_ROUTINE(80145684, 801456C4, 801456D8, 80145708, 8014573C, 801456D0, 801456F8, 80145700, 80145710)
  BLOCK(0x80145684, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(v1, task_rec::step, s0);
    r.nop();
    r.sltiu(v0, v1, exit_step_count);                 // negative steps too
    BEQ(v0, zero, exit_idle, r.sll(v0, v1, 2));
  BLOCK(0x801456A8, 7)
    r.lui(v1, hi(exit_step_cases));
    r.addiu(v1, v1, lo(exit_step_cases));
    r.addu(v0, v0, v1);
    r.lw(v0, 0, v0);
    r.nop();
    JR_TABLE(v0, r.nop(), exit_start, exit_wait, exit_poll, exit_idle);
  // ---- start: the fight begins ----
  BLOCK(0x801456C4, 3)
    r.li(v0, step_wait);
    JAL(fight_start, r.sh(v0, task_rec::step, s0));
  BLOCK(0x801456D0, 2)
    J(exit_idle, r.nop());
  // ---- wait for the end of the mode ----
  BLOCK(0x801456D8, 5)
    r.lui(v0, hi(gv_mode_done));
    r.lhu(v1, lo(gv_mode_done), v0);
    r.li(v0, 1);
    BNE(v1, v0, exit_idle, r.li(v0, step_poll));
  BLOCK(0x801456EC, 3)
    r.li(a0, audio_channels);
    JAL(res_audio_stop, r.sh(v0, task_rec::step, s0));
  BLOCK(0x801456F8, 2)
    JAL(res_start_transition, r.li(a0, exit_transition));
  BLOCK(0x80145700, 2)
    J(exit_idle, r.nop());
  // ---- poll the transition (a0 still holds the task) ----
  BLOCK(0x80145708, 2)
    JAL(res_transition_busy, r.nop());
  BLOCK(0x80145710, 2)
    BNE(v0, zero, exit_idle, r.li(v0, step_idle));
  BLOCK(0x80145718, 9)
    r.sh(v0, task_rec::step, s0);
    r.la(v1, gv_main);
    r.ori(v0, zero, 0x8000);
    r.addu(v1, v1, v0);
    r.lhu(a1, scene_id_off, v1);
    r.lhu(a2, scene_sub_off, v1);
    JAL(res_request_scene, r.li(a0, scene_request));
  // ---- idle, and the common return ----
  BLOCK(0x8014573C, 5)
    r.move(v0, zero);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(80145778, 80145848, 801458A0)
  BLOCK(0x80145778, 21)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    r.sw(s4, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.lh(v0, task_rec::step, s0);
    r.lh(s2, task_rec::arg, s0);                      // instance index
    r.lh(s3, task_rec::arg + 2, s0);                  // first setting
    r.lh(s4, task_rec::arg + 4, s0);                  // second setting
    r.lh(v1, task_rec::link, s0);
    r.lui(a0, hi(tasks_word));
    r.lw(a0, lo(tasks_word), a0);
    r.sll(a1, v1, 1);                                 // 24 * link
    r.addu(a1, a1, v1);
    r.sll(a1, a1, 3);
    r.addu(s1, a0, a1);                               // the first watched task
    BNE(v0, zero, 0x801458A0, r.li(v1, watched_a));   // own step not 0: nothing
  BLOCK(0x801457CC, 4)
    r.lh(v0, task_rec::step, s1);
    r.nop();
    BEQ(v0, v1, 0x801457E4, r.li(v1, watched_b));
  BLOCK(0x801457DC, 2)
    BNE(v0, v1, 0x80145808, r.nop());
  // ---- the first watched task is in step 2 or 4: shown halfword 0 ----
  BLOCK(0x801457E4, 4)
    r.lui(v0, hi(gv_scene_models));
    r.lw(v0, lo(gv_scene_models), v0);
    BLTZ(s2, 0x801458A0, r.nop());
  BLOCK(0x801457F4, 5)
    r.sll(v1, s2, 5);
    r.addu(v0, v0, v1);
    r.sh(zero, entry_shown, v0);
    J(0x801458A0, r.nop());
  // ---- otherwise: shown halfword 0xFFFF and the first setting ----
  BLOCK(0x80145808, 4)
    r.lui(v0, hi(gv_scene_models));
    r.lw(v0, lo(gv_scene_models), v0);
    BLTZ(s2, 0x80145848, r.sll(v1, s2, 5));
  BLOCK(0x80145818, 5)
    r.addu(v0, v0, v1);
    r.li(v1, -1);
    r.sh(v1, entry_shown, v0);
    BLTZ(s2, 0x80145848, r.nop());                    // the call's own test of the index
  BLOCK(0x8014582C, 7)
    r.sll(v0, s2, 5);
    r.lui(a0, hi(gv_scene_models));
    r.lw(a0, lo(gv_scene_models), a0);
    r.nop();
    r.addu(a0, a0, v0);
    JAL(res_set_instance_state, r.move(a1, s3));
  // ---- the second setting, when there is one and the second watched task is in 2 or 4 ----
  BLOCK(0x80145848, 4)
    r.or_(v1, s2, s4);                                // no instance or no second setting
    r.lui(v0, hi(tasks_word));
    BLTZ(v1, 0x801458A0, r.lw(v0, lo(tasks_word), v0));
  BLOCK(0x80145858, 11)
    r.lh(v1, task_rec::work, s0);
    r.nop();
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);
    r.lh(v1, task_rec::step, a0);
    r.move(a1, s4);
    r.li(v0, watched_a);
    BEQ(v1, v0, 0x8014588C, r.li(v0, watched_b));
  BLOCK(0x80145884, 2)
    BNE(v1, v0, 0x801458A0, r.nop());
  BLOCK(0x8014588C, 5)
    r.lui(a0, hi(gv_scene_models));
    r.lw(a0, lo(gv_scene_models), a0);
    r.sll(v0, s2, 5);
    JAL(res_set_instance_state, r.addu(a0, a0, v0));
  BLOCK(0x801458A0, 9)
    r.move(v0, zero);
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
