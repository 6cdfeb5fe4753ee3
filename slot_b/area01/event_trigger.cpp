// A one-shot event trigger task (guest 0x80143A64; a0 = task_rec, v0 = 0 on every return).
// Nothing until its step is 1 (set from outside); that call stores step 2, moves each of the
// two linked tasks (+0x08, then +0x0A: main_rec.tasks + 24 * index, no bound) that waits in
// step 4 on to step 5 - the second test made after the first store, so one task named twice
// changes once - selects event item 0 and sets main_rec.play_state to 7.
//
// Frame 24 bytes: s0 (gv_main + 0x8000, for the whole call) at sp+16, ra at sp+20; the task
// stays in a0 until the call.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t tasks_off = static_cast<int16_t>(main_rec::tasks - 0x8000);
constexpr int16_t play_state_off = static_cast<int16_t>(main_rec::play_state - 0x8000);
constexpr int16_t second_link = task_rec::arg_0a;
constexpr int16_t fire = 1, fired = 2;
constexpr int16_t waiting = 4, released = 5;
constexpr int16_t play_state_event = 7;
}  // namespace

PSX_ROUTINE(80143A64, 80143AF8)
  BLOCK(0x80143A64, 11)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.la(s0, gv_main);
    r.ori(v0, zero, 0x8000);
    r.addu(s0, s0, v0);
    r.sw(ra, 20, sp);
    r.lh(v1, task_rec::step, a0);
    r.li(v0, fire);
    BNE(v1, v0, 0x80143B00, r.li(v0, fired));
  BLOCK(0x80143A90, 11)
    r.lh(v1, task_rec::link, a0);
    r.sh(v0, task_rec::step, a0);
    r.lw(v0, tasks_off, s0);
    r.sll(a1, v1, 1);
    r.addu(a1, a1, v1);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, v0);                               // the first linked task
    r.lh(v1, task_rec::step, a1);
    r.li(v0, waiting);
    BNE(v1, v0, 0x80143AC0, r.li(v0, released));
  BLOCK(0x80143ABC, 1)
    r.sh(v0, task_rec::step, a1);
  BLOCK(0x80143AC0, 11)
    r.lh(v1, second_link, a0);
    r.nop();
    r.lw(v0, tasks_off, s0);
    r.sll(a1, v1, 1);
    r.addu(a1, a1, v1);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, v0);                               // the second linked task
    r.lh(v1, task_rec::step, a1);
    r.li(v0, waiting);
    BNE(v1, v0, 0x80143AF0, r.li(v0, released));
  BLOCK(0x80143AEC, 1)
    r.sh(v0, task_rec::step, a1);
  BLOCK(0x80143AF0, 2)
    JAL(res_select_event_item, r.move(a0, zero));
  BLOCK(0x80143AF8, 2)
    r.li(v0, play_state_event);
    r.sw(v0, play_state_off, s0);
  BLOCK(0x80143B00, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
