// Two scene-task step handlers that start the scripted event bound to their task once a
// linked task's progress value (its s16 +0x16) has passed the task's limit (+0x0A). area01
// carries both; area02 carries the first twice (once at 0x8013D000, where it exports no
// resume wrappers) and the second once, area03 each once. Both read no data of their own
// module: the linked task is main_rec.tasks + 24 * (s16 task_rec.link), reached from the
// base gv_main + 0x8000, with no bound on the index. Both answer v0 = 0.
//
//   A::script_start        every call tests afresh: above the limit it starts the scripts
//                          +0x0E and +0x10 (res_start_script(number, task)) and stores step
//                          2, otherwise step 0. Frame 24 bytes: s0 (the task) at sp+16, ra
//                          at sp+20.
//   A::script_start_armed  by s16 task_rec.step: 0 arms itself (step 1) when the value is
//                          above the limit while main_rec.event_word reads 8 (the word is
//                          read only once the limit test has held); 1 waits until the event
//                          word is 0, then starts both scripts, selects event item +0x0C - 1
//                          when +0x0C is at least 1, stores main_rec.play_state 7 and step
//                          2; any other step does nothing. The copies in area02 and area03
//                          skip the play-state store when no item is selected
//                          (A::item_skip: where the item test goes without an item).
//                          Frame 32 bytes: s0 (the task) at sp+16, s1 (the base) at
//                          sp+20, ra at sp+24.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area01 {
using namespace psx;

namespace script_starts {
// main_rec's upper fields from gv_main + 0x8000
constexpr int16_t tasks_off = static_cast<int16_t>(main_rec::tasks - 0x8000);
constexpr int16_t event_word_off = static_cast<int16_t>(main_rec::event_word - 0x8000);
constexpr int16_t play_state_off = static_cast<int16_t>(main_rec::play_state - 0x8000);
constexpr int16_t progress = 0x16;           // the linked task's progress value
constexpr int16_t limit = task_rec::arg - 2; // +0x0A
constexpr int16_t item = task_rec::arg;      // +0x0C: event item number + 1
constexpr int16_t script_a = task_rec::arg_0e, script_b = task_rec::arg_10;
constexpr int16_t armed = 1, started = 2;
constexpr int16_t event_open = 8;            // the event word that arms the task
constexpr int16_t play_state_event = 7;
}  // namespace script_starts

PSX_CODE(script_start)
  using namespace script_starts;
  BLOCK(A::script_start, 21)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.la(v0, gv_main);
    r.ori(v1, zero, 0x8000);
    r.addu(v0, v0, v1);
    r.lw(v0, tasks_off, v0);
    r.lh(v1, task_rec::link, s0);
    r.nop();
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);                               // the linked task
    r.lh(v0, progress, a0);
    r.lh(v1, limit, s0);
    r.nop();
    r.slt(v1, v1, v0);
    BEQ(v1, zero, A::script_start + 0x74, r.lh(a0, script_a, s0));
  BLOCK(A::script_start + 0x54, 2)
    JAL(res_start_script, r.move(a1, s0));
  BLOCK(A::script_start + 0x5C, 3)
    r.lh(a0, script_b, s0);
    JAL(res_start_script, r.move(a1, s0));
  BLOCK(A::script_start + 0x68, 3)
    r.li(v0, started);
    J(A::script_start + 0x78, r.sh(v0, task_rec::step, s0));
  BLOCK(A::script_start + 0x74, 1)                    // the limit is not passed
    r.sh(zero, task_rec::step, s0);
  BLOCK(A::script_start + 0x78, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_CODE(script_start_armed)
  using namespace script_starts;
  BLOCK(A::script_start_armed, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lh(v1, task_rec::step, s0);
    r.li(v0, armed);
    BEQ(v1, v0, A::script_start_armed + 0x8C, r.slti(v0, v1, 2));
  BLOCK(A::script_start_armed + 0x24, 2)             // 2 and above: nothing
    BEQ(v0, zero, A::script_start_armed + 0xE8, r.nop());
  BLOCK(A::script_start_armed + 0x2C, 2)             // negative: nothing
    BNE(v1, zero, A::script_start_armed + 0xE8, r.nop());
  // ---- step 0: arm once the limit is passed while the event word reads 8 ----
  BLOCK(A::script_start_armed + 0x34, 16)
    r.la(a1, gv_main);
    r.ori(v0, zero, 0x8000);
    r.lh(v1, task_rec::link, s0);
    r.addu(a1, a1, v0);
    r.lw(v0, tasks_off, a1);
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);                               // the linked task
    r.lh(v0, progress, a0);
    r.lh(v1, limit, s0);
    r.nop();
    r.slt(v1, v1, v0);
    BEQ(v1, zero, A::script_start_armed + 0xE8, r.nop());
  BLOCK(A::script_start_armed + 0x74, 1)             // passed: only now the event word
    r.lhu(v1, event_word_off, a1);
  BLOCK(A::script_start_armed + 0x78, 3)
    r.li(v0, event_open);
    BNE(v1, v0, A::script_start_armed + 0xE8, r.li(v0, armed));
  BLOCK(A::script_start_armed + 0x84, 2)
    J(A::script_start_armed + 0xE8, r.sh(v0, task_rec::step, s0));
  // ---- step 1: start once the event word is 0 ----
  BLOCK(A::script_start_armed + 0x8C, 8)
    r.la(s1, gv_main);
    r.ori(v0, zero, 0x8000);
    r.addu(s1, s1, v0);
    r.lhu(v0, event_word_off, s1);
    r.nop();
    BNE(v0, zero, A::script_start_armed + 0xE8, r.lh(a0, script_a, s0));
  BLOCK(A::script_start_armed + 0xAC, 2)
    JAL(res_start_script, r.move(a1, s0));
  BLOCK(A::script_start_armed + 0xB4, 3)
    r.lh(a0, script_b, s0);
    JAL(res_start_script, r.move(a1, s0));
  BLOCK(A::script_start_armed + 0xC0, 4)
    r.lh(v0, item, s0);
    r.nop();
    BLEZ(v0, A::script_start_armed + A::item_skip, r.addiu(a0, v0, -1));
  BLOCK(A::script_start_armed + 0xD0, 2)
    JAL(res_select_event_item, r.nop());
  BLOCK(A::script_start_armed + 0xD8, 2)
    r.li(v0, play_state_event);
    r.sw(v0, play_state_off, s1);
  BLOCK(A::script_start_armed + 0xE0, 2)             // where the copies go on without an item
    r.li(v0, started);
    r.sh(v0, task_rec::step, s0);
  BLOCK(A::script_start_armed + 0xE8, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

}  // namespace area01
