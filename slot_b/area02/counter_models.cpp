// The counter indicator models (guest 0x8013DD64; a0 = task_rec, v0 = 0 on every return).
// No steps: every call gives the first (C - param_10) of the row of task_rec.link models
// from scene model param_0c on the setting param_0e through res_set_instance_state, where
// C is the work_16 of task param_0a (read once, main_rec.tasks + 24 * param_0a). A negative
// param_0a, param_0c or param_0e, or a row of 0 or fewer models, does nothing; the loop runs
// over the whole row, reading the row length and the offset again for every model.
//
// Frame 40 bytes: s0 (the task) at sp+16, s1 (i) +20, s2 (C) +24, s3 +28, ra +32.
#include "psx_routine.h"
#include "guest/area02/tasks2.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t tasks_word = gv_main + main_rec::tasks;
constexpr int16_t row_length = task_rec::link;
constexpr int16_t counter_task = task_rec::param_0a;
constexpr int16_t first_model = task_rec::param_0c;
constexpr int16_t setting = task_rec::param_0e;
constexpr int16_t offset = task_rec::param_10;
constexpr uint32_t next_model = 0x8013DE18;
constexpr uint32_t done = 0x8013DE2C;
}  // namespace

PSX_ROUTINE(8013DD64, 8013DE18)
  BLOCK(0x8013DD64, 11)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.lh(v1, counter_task, s0);
    r.nop();
    BLTZ(v1, done, r.nop());
  BLOCK(0x8013DD90, 4)
    r.lh(v0, first_model, s0);
    r.nop();
    BLTZ(v0, done, r.nop());
  BLOCK(0x8013DDA0, 4)
    r.lh(v0, setting, s0);
    r.nop();
    BLTZ(v0, done, r.sll(v0, v1, 1));
  BLOCK(0x8013DDB0, 11)                               // C, read once
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.lui(v1, hi(tasks_word));
    r.lw(v1, lo(tasks_word), v1);
    r.nop();
    r.addu(v0, v0, v1);
    r.lh(s2, task_rec::work_16, v0);
    r.lh(v0, row_length, s0);
    r.nop();
    BLEZ(v0, done, r.move(s1, zero));
  BLOCK(0x8013DDDC, 6)                                // model i shown while i < C - offset
    r.lh(v0, offset, s0);
    r.nop();
    r.subu(v0, s2, v0);
    r.slt(v0, s1, v0);
    BEQ(v0, zero, next_model, r.lui(v0, hi(gv_scene_models)));
  BLOCK(0x8013DDF4, 9)
    r.lw(v1, lo(gv_scene_models), v0);
    r.lh(v0, first_model, s0);
    r.nop();
    r.addu(v0, v0, s1);
    r.sll(v0, v0, 5);
    r.addu(a0, v0, v1);
    r.lh(a1, setting, s0);
    JAL(res_set_instance_state, r.nop());
  BLOCK(0x8013DE18, 5)
    r.lh(v0, row_length, s0);
    r.addiu(s1, s1, 1);
    r.slt(v0, s1, v0);
    BNE(v0, zero, 0x8013DDDC, r.nop());
  BLOCK(0x8013DE2C, 8)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
