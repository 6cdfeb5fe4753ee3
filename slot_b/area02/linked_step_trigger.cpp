// The linked-step event trigger (guest 0x8013EF7C; a0 = task_rec, v0 = 0 on every return).
// In step 0 it waits until its linked task (main_rec.tasks + 24 * task_rec.link, no bound)
// stands exactly in step 1; that call stores step 1 before selecting event item 3, then
// clears the timer and sets main_rec.play_state to 7. Step 1 is final: any non-zero step
// returns at once.
//
// Frame 32 bytes: s0 (gv_main + 0x8000) at sp+16, s1 (the task) at sp+20, ra at sp+24.
#include "psx_routine.h"
#include "guest/area02/tasks2.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t main_hi = gv_main + 0x8000;
constexpr int16_t tasks_off = static_cast<int16_t>(main_rec::tasks - 0x8000);
constexpr int16_t play_state_off = static_cast<int16_t>(main_rec::play_state - 0x8000);
constexpr int16_t started = 1;
}  // namespace

PSX_ROUTINE(8013EF7C, 8013EFDC)
  BLOCK(0x8013EF7C, 10)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(main_hi));
    r.lh(v0, task_rec::step, s1);
    r.addiu(s0, s0, lo(main_hi));
    BNE(v0, zero, 0x8013EFE8, r.nop());
  BLOCK(0x8013EFA4, 10)
    r.lh(v1, task_rec::link, s1);
    r.lw(v0, tasks_off, s0);
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);                               // the linked task
    r.lh(v1, task_rec::step, a0);
    r.li(v0, started);
    BNE(v1, v0, 0x8013EFE8, r.nop());
  BLOCK(0x8013EFCC, 4)
    r.sh(v0, task_rec::step, s1);                     // stored before the call
    r.li(a0, a02_linked_step_item);
    JAL(res_select_event_item, r.nop());
  BLOCK(0x8013EFDC, 3)
    r.li(v0, event_start_play_state);
    r.sh(zero, task_rec::timer, s1);
    r.sw(v0, play_state_off, s0);
  BLOCK(0x8013EFE8, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
