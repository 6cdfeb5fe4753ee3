// The script triggers of area03's scene tasks (a0 = task_rec, v0 = 0 on every return); each
// starts the scripted event of its task, res_start_script(arg (+0x0C), task), and keeps in
// task_rec.step whether it did.
//
// The gated trigger (0x80140AA0): every call with arg_0a not 0 starts the script and leaves
// step 1; a call with arg_0a 0 leaves step 0. The step is never read.
//
// The group watch (0x80140AF0): step 0 starts the script and goes to step 1 on the call on
// which the group test answers 1; step 1 starts it again and goes back to step 0 on the call
// on which it answers 0; any other step does nothing.
//
// The group test (0x80140B7C, no frame; touches v0, v1, a1-a3, t0): with n = arg_0e, the
// tasks named by the n halfwords from +0x10 on (main_rec.tasks + 24 * index) are all in
// step 1: v0 = 1; n of 0 or less, or any of them in another step: v0 = 0.
//
// Both handlers: frame 24 bytes, s0 (the task) at sp+16, ra at sp+20.
#include "psx_routine.h"
#include "guest/area03/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t tasks_word = gv_main + main_rec::tasks;
constexpr int16_t script = task_rec::arg;
constexpr int16_t gate = task_rec::arg_0a;
constexpr int16_t watched = task_rec::arg_0e;
constexpr int16_t first_watched = task_rec::arg_10;
}  // namespace

PSX_ROUTINE(80140AA0, 80140AD4)
  BLOCK(0x80140AA0, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(v0, gate, s0);
    r.nop();
    BEQ(v0, zero, 0x80140AD8, r.nop());
  BLOCK(0x80140AC0, 5)
    r.lh(a0, script, s0);
    r.move(a1, s0);
    r.nop();
    JAL(res_start_script, r.nop());
  BLOCK(0x80140AD4, 1)
    r.li(v0, 1);
  BLOCK(0x80140AD8, 6)  // v0: 1 after a start, else the gate's 0
    r.sh(v0, task_rec::step, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(80140AF0, 80140B28, 80140B3C, 80140B50, 80140B64)
  BLOCK(0x80140AF0, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(v0, task_rec::step, s0);
    r.nop();
    BEQ(v0, zero, 0x80140B20, r.li(v1, 1));
  BLOCK(0x80140B10, 2)
    BEQ(v0, v1, 0x80140B48, r.nop());
  BLOCK(0x80140B18, 2)
    J(0x80140B68, r.nop());
  BLOCK(0x80140B20, 2)  // step 0: waits for the group to complete
    JAL(a03_group_test, r.move(a0, s0));
  BLOCK(0x80140B28, 2)
    BEQ(v0, zero, 0x80140B68, r.nop());
  BLOCK(0x80140B30, 3)
    r.lh(a0, script, s0);
    JAL(res_start_script, r.move(a1, s0));
  BLOCK(0x80140B3C, 3)
    r.li(v0, 1);
    J(0x80140B68, r.sh(v0, task_rec::step, s0));
  BLOCK(0x80140B48, 2)  // step 1: waits for the group to break up
    JAL(a03_group_test, r.move(a0, s0));
  BLOCK(0x80140B50, 2)
    BNE(v0, zero, 0x80140B68, r.nop());
  BLOCK(0x80140B58, 3)
    r.lh(a0, script, s0);
    JAL(res_start_script, r.move(a1, s0));
  BLOCK(0x80140B64, 1)
    r.sh(zero, task_rec::step, s0);
  BLOCK(0x80140B68, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(80140B7C)
  BLOCK(0x80140B7C, 4)
    r.lh(a3, watched, a0);
    r.nop();
    BLEZ(a3, 0x80140BE0, r.move(a2, zero));
  BLOCK(0x80140B8C, 2)
    r.lui(a1, hi(tasks_word));
    r.lw(a1, lo(tasks_word), a1);
  BLOCK(0x80140B94, 12)  // watched task i (a2, an s16)
    r.sll(v0, a2, 1);
    r.addu(v0, a0, v0);
    r.lh(v0, first_watched, v0);
    r.nop();
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.addu(v1, v1, a1);
    r.lh(t0, task_rec::step, v1);
    r.li(v0, 1);
    BNE(t0, v0, 0x80140BE0, r.addiu(a2, a2, 1));
  BLOCK(0x80140BC4, 5)
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.slt(v0, a2, a3);
    BNE(v0, zero, 0x80140B94, r.nop());
  BLOCK(0x80140BD8, 2)
    J(0x80140BE4, r.li(v0, 1));
  BLOCK(0x80140BE0, 1)
    r.move(v0, zero);
  BLOCK(0x80140BE4, 2)
    JR(ra, r.nop());
PSX_END
