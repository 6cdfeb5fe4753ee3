// The depth-scale set-up (guest 0x8014143C; a0 = task_rec T, v0 = 0). Every call: step and
// timer 0, work_12 := arg (the z scale, 4.12), work_16 := -1, work_14 := E.base_vec z (T's
// scene entry E); the task T.link (not negative) gets timer := arg_0a; and with E.model
// above 0 the model is scaled by (4096, 4096, work_12), then E.base_vec z := work_14 *
// work_12 / 4096 (toward zero). A second call scales the length it left again.
//
// Frame 40 bytes: the scale vector at sp+16, s0 (T) at sp+24, s1 (E) at sp+28, ra at sp+32.
#include "psx_routine.h"
#include "guest/area03/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area03/task_steps.h"

using namespace psx;

namespace {
constexpr uint32_t entries_word = gv_main + main_rec::scene_entries;
constexpr uint32_t tasks_word = gv_main + main_rec::tasks;
constexpr int16_t linked_timer = task_rec::arg_0a;
constexpr int16_t scale = task_rec::arg;
constexpr int16_t level = task_rec::work_12;
constexpr int16_t full_length = task_rec::work_14;
constexpr int16_t handle = task_rec::work_16;
constexpr int16_t length = scene_entry_rec::base_vec + 4;
}  // namespace

PSX_ROUTINE(8014143C, 801414FC)
  BLOCK(0x8014143C, 23)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(s1, 28, sp);
    r.sw(ra, 32, sp);
    r.lh(v1, task_rec::entry, s0);
    r.lui(v0, hi(entries_word));
    r.lw(v0, lo(entries_word), v0);
    r.sll(s1, v1, 3);
    r.subu(s1, s1, v1);
    r.sll(s1, s1, 3);
    r.addu(s1, s1, v0);                            // E
    r.lhu(v0, scale, s0);
    r.li(v1, -1);
    r.sh(zero, task_rec::step, s0);
    r.sh(zero, task_rec::timer, s0);
    r.sh(v0, level, s0);
    r.sh(v1, handle, s0);
    r.lhu(v0, length, s1);
    r.lh(v1, task_rec::link, s0);
    r.sh(v0, full_length, s0);
    BLTZ(v1, 0x801414BC, r.nop());
  BLOCK(0x80141498, 9)
    r.lui(v0, hi(tasks_word));
    r.lw(v0, lo(tasks_word), v0);
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);
    r.lhu(v1, linked_timer, s0);
    r.nop();
    r.sh(v1, task_rec::timer, a0);
  // the model (index 0 is not scaled either) and the length, full_length * level
  A03_SCALED_LENGTH_TAIL(0x801414BC, full_length, level);
PSX_END
