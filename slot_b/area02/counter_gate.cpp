// The counter-gated scene change, two handlers of one task kind (a0 = task_rec, v0 = 0).
// The counter is the linked task's work_16 (main_rec.tasks + 24 * task_rec.link, no bound);
// it passes when it is not below task_rec.param_0a (signed, equality passes).
//   0x8013DE4C  set-up: step 0, or step 2 at once with res_refresh_scene_state when the
//               counter passes.
//   0x8013DEB4  step handler: step 0 moves to 1 when the counter passes and
//               main_rec.event_word is 8 in the same call; step 1 moves to 2 with
//               res_refresh_scene_state once the event word is 0; other steps do nothing.
// Frames 24 bytes, ra at sp+16; the task stays in a0 up to the call.
#include "psx_routine.h"
#include "guest/area02/tasks2.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t main_hi = gv_main + 0x8000;
constexpr int16_t tasks_off = static_cast<int16_t>(main_rec::tasks - 0x8000);
constexpr int16_t event_word_off = static_cast<int16_t>(main_rec::event_word - 0x8000);
constexpr int16_t armed = 1, done = 2;
}  // namespace

// The counter test of both handlers: v0 := (linked work_16 < param_0a), with t0 = main_hi.
#define COUNTER_BELOW_LIMIT()                          \
    r.lh(v1, task_rec::link, a0);                      \
    r.lw(v0, tasks_off, t0);                           \
    r.sll(a1, v1, 1);                                  \
    r.addu(a1, a1, v1);                                \
    r.sll(a1, a1, 3);                                  \
    r.addu(a1, a1, v0);                                \
    r.lh(v0, task_rec::work_16, a1);                   \
    r.lh(v1, task_rec::param_0a, a0);                  \
    r.nop();                                           \
    r.slt(v0, v0, v1)

PSX_ROUTINE(8013DE4C, 8013DEA4)
  BLOCK(0x8013DE4C, 17)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(t0, hi(main_hi));
    r.addiu(t0, t0, lo(main_hi));
    r.sh(zero, task_rec::step, a0);
    COUNTER_BELOW_LIMIT();
    BNE(v0, zero, 0x8013DEA4, r.nop());
  BLOCK(0x8013DE90, 5)                                // reached: finished at once
    r.li(v0, done);
    r.sh(v0, task_rec::step, a0);
    r.nop();
    JAL(res_refresh_scene_state, r.nop());
  BLOCK(0x8013DEA4, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013DEB4, 8013DF5C)
  BLOCK(0x8013DEB4, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lh(v1, task_rec::step, a0);
    r.li(v0, armed);
    BEQ(v1, v0, 0x8013DF30, r.nop());
  BLOCK(0x8013DECC, 2)
    BNE(v1, zero, 0x8013DF5C, r.nop());
  BLOCK(0x8013DED4, 14)                               // step 0: the counter and event 8
    r.lui(t0, hi(main_hi));
    r.addiu(t0, t0, lo(main_hi));
    COUNTER_BELOW_LIMIT();
    BNE(v0, zero, 0x8013DF5C, r.nop());
  BLOCK(0x8013DF0C, 5)
    r.lhu(v1, event_word_off, t0);
    r.nop();
    r.li(v0, a02_gate_event_word);
    BNE(v1, v0, 0x8013DF5C, r.nop());
  BLOCK(0x8013DF20, 4)
    r.li(v0, armed);
    r.sh(v0, task_rec::step, a0);
    J(0x8013DF5C, r.nop());
  BLOCK(0x8013DF30, 8)                                // step 1: event word 0
    r.la(t0, gv_main);
    r.ori(v0, zero, 0x8000);
    r.addu(t0, t0, v0);
    r.lhu(v0, event_word_off, t0);
    r.nop();
    BNE(v0, zero, 0x8013DF5C, r.li(v0, done));
  BLOCK(0x8013DF50, 3)
    r.sh(v0, task_rec::step, a0);
    JAL(res_refresh_scene_state, r.nop());
  BLOCK(0x8013DF5C, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
