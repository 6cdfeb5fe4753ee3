// The entry-pair ramp, two handlers of one task kind (a0 = task_rec, v0 = 0). The pair is
// the task's scene entry E0 (main_rec.scene_entries + 56 * task_rec.entry) and the entry
// after it, E1; the ramp moves both entries' value_2a from the values saved in work_14 and
// work_16 to param_0a in 30 calls once the linked task (main_rec.tasks + 24 * link) leaves
// its step 0, with sound 180 (its handle in work_12) adjusted on the way and stopped at the
// end. No index is checked.
//   0x8013E2A8  set-up: linked task past step 0: step 2 and both values := param_0a at once;
//               else step 0, work_14 := E0's value, work_16 := E1's, sound 180 started into
//               work_12. Then the timer := 0 in both cases.
//   0x8013E3A4  step handler: step 0 moves to 1 (timer 0) when the linked task is past its
//               step 0, and on every step-0 call the three effect bursts follow. Step 1:
//               t := timer + 1; t <= 29: res_adjust_sound(180, handle, 30 - t, 30), then
//               value := S + t * (param_0a - S) / 30 (32-bit, truncating) for E0 from
//               work_14 and E1 from work_16; t >= 30: step 2, the sound stopped, both values
//               := param_0a. Other steps: nothing.
// Frames 24 bytes: s0 (the task) at sp+16, ra at sp+20.
#include "psx_routine.h"
#include "guest/area02/tasks2.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t entries_word = gv_main + main_rec::scene_entries;
constexpr uint32_t tasks_word = gv_main + main_rec::tasks;
constexpr int16_t value_e0 = scene_entry_rec::value_2a;
constexpr int16_t value_e1 = scene_entry_rec::value_2a + scene_entry_rec::size;
constexpr int16_t ramping = 1, done = 2;
}  // namespace

// a0 := the task's scene entry (index in v1, table word in v0).
#define ENTRY_OF_TASK(index_reg, into)                 \
    r.lh(index_reg, task_rec::entry, s0);              \
    r.lui(v0, hi(entries_word));                       \
    r.lw(v0, lo(entries_word), v0);                    \
    r.sll(into, index_reg, 3);                         \
    r.subu(into, into, index_reg);                     \
    r.sll(into, into, 3);                              \
    r.addu(into, into, v0)

// a0 := the scene entry after the task's (index in v1, table word in v0).
#define ENTRY_AFTER_TASKS()                            \
    r.lh(v1, task_rec::entry, s0);                     \
    r.lui(v0, hi(entries_word));                       \
    r.lw(v0, lo(entries_word), v0);                    \
    r.addiu(v1, v1, 1);                                \
    r.sll(a0, v1, 3);                                  \
    r.subu(a0, a0, v1);                                \
    r.sll(a0, a0, 3);                                  \
    r.addu(a0, a0, v0)

// a0 := the linked task.
#define LINKED_TASK()                                  \
    r.lh(v1, task_rec::link, s0);                      \
    r.lui(v0, hi(tasks_word));                         \
    r.lw(v0, lo(tasks_word), v0);                      \
    r.sll(a0, v1, 1);                                  \
    r.addu(a0, a0, v1);                                \
    r.sll(a0, a0, 3);                                  \
    r.addu(a0, a0, v0)

PSX_ROUTINE(8013E2A8, 8013E388)
  BLOCK(0x8013E2A8, 15)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    LINKED_TASK();
    r.lh(v0, task_rec::step, a0);
    r.nop();
    BEQ(v0, zero, 0x8013E31C, r.li(v0, done));
  BLOCK(0x8013E2E4, 14)                               // the linked task moved on: the end values at once
    r.sh(v0, task_rec::step, s0);
    ENTRY_OF_TASK(v1, a0);
    r.lhu(v1, task_rec::param_0a, s0);
    r.nop();
    r.sh(v1, value_e0, a0);
    r.lhu(v1, task_rec::param_0a, s0);
    J(0x8013E38C, r.sh(v1, value_e1, a0));
  BLOCK(0x8013E31C, 27)                               // waiting: the start values, the sound
    r.sh(zero, task_rec::step, s0);
    ENTRY_OF_TASK(v1, a0);
    r.lhu(v0, value_e0, a0);
    r.nop();
    r.sh(v0, task_rec::work_14, s0);
    ENTRY_AFTER_TASKS();
    r.lhu(v0, scene_entry_rec::value_2a, a0);
    r.nop();
    r.sh(v0, task_rec::work_16, s0);
    r.nop();
    r.move(a0, zero);
    r.nop();
    JAL(res_start_sound, r.li(a1, a02_ramp_sound));
  BLOCK(0x8013E388, 1)
    r.sh(v0, task_rec::work_12, s0);
  BLOCK(0x8013E38C, 6)
    r.sh(zero, task_rec::timer, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013E3A4, 8013E418, 8013E454, 8013E4BC)
  BLOCK(0x8013E3A4, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(v1, task_rec::step, s0);
    r.nop();
    BEQ(v1, zero, 0x8013E3D4, r.li(v0, ramping));
  BLOCK(0x8013E3C4, 2)
    BEQ(v1, v0, 0x8013E420, r.nop());
  BLOCK(0x8013E3CC, 2)
    J(0x8013E530, r.nop());
  BLOCK(0x8013E3D4, 12)                               // step 0: waiting for the linked task
    LINKED_TASK();
    r.lh(v0, task_rec::step, a0);
    r.nop();
    r.nop();
    BEQ(v0, zero, 0x8013E410, r.li(v0, ramping));
  BLOCK(0x8013E404, 3)
    r.sh(v0, task_rec::step, s0);
    r.sh(zero, task_rec::timer, s0);
    r.nop();
  BLOCK(0x8013E410, 2)                                // the bursts on every step-0 call
    JAL(a02_ramp_bursts, r.nop());
  BLOCK(0x8013E418, 2)
    J(0x8013E530, r.nop());
  BLOCK(0x8013E420, 9)                                // step 1: t := timer + 1
    r.lhu(v0, task_rec::timer, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    r.sra(v1, v0, 16);
    r.slti(v0, v1, a02_ramp_calls);
    BNE(v0, zero, 0x8013E4A4, r.li(v0, done));
  BLOCK(0x8013E444, 4)                                // t >= 30: the end
    r.sh(v0, task_rec::step, s0);
    r.lh(a1, task_rec::work_12, s0);
    JAL(res_stop_sound, r.li(a0, a02_ramp_sound));
  BLOCK(0x8013E454, 20)
    r.lh(v1, task_rec::entry, s0);
    r.lui(v0, hi(entries_word));
    r.lw(v0, lo(entries_word), v0);
    r.lhu(a1, task_rec::param_0a, s0);
    r.sll(a0, v1, 3);
    r.subu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);
    r.sh(a1, value_e0, a0);
    ENTRY_AFTER_TASKS();
    r.lhu(v0, task_rec::param_0a, s0);
    J(0x8013E530, r.sh(v0, scene_entry_rec::value_2a, a0));
  BLOCK(0x8013E4A4, 6)                                // t <= 29: the sound follows the ramp
    r.li(a0, a02_ramp_sound);
    r.lh(a1, task_rec::work_12, s0);
    r.li(a2, a02_ramp_calls);
    r.subu(a2, a2, v1);
    JAL(res_adjust_sound, r.li(a3, a02_ramp_calls));
  BLOCK(0x8013E4BC, 29)                               // both values a t-th of the way
    r.lh(v1, task_rec::timer, s0);
    r.lh(a0, task_rec::work_14, s0);
    r.lh(v0, task_rec::param_0a, s0);
    r.nop();
    r.subu(v0, v0, a0);
    r.mult(v1, v0);
    r.mflo(v0);
    r.li(a1, a02_ramp_calls);
    r.div(v0, a1);
    r.mflo(v0);
    r.addu(a0, a0, v0);
    r.lh(a2, task_rec::entry, s0);
    r.lui(a3, hi(entries_word));
    r.lw(a3, lo(entries_word), a3);
    r.sll(t0, a2, 3);
    r.subu(t0, t0, a2);
    r.sll(t0, t0, 3);
    r.addu(t0, t0, a3);
    r.sh(a0, value_e0, t0);
    r.lh(a0, task_rec::work_16, s0);
    r.lh(v0, task_rec::param_0a, s0);
    r.nop();
    r.subu(v0, v0, a0);
    r.mult(v1, v0);
    r.mflo(v0);
    r.div(v0, a1);
    r.mflo(v0);
    r.addu(a0, a0, v0);
    r.sh(a0, value_e1, t0);
  BLOCK(0x8013E530, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
