// The linked-offset slider (guest 0x80140CB4; a0 = task_rec T, v0 = 0 on every return). The
// offset is the work_16 of task T.link minus that of task T.arg_0a (a negative index drops
// its term), limited to +-arg (lim < offset: lim; else offset < -lim: -lim). While it is
// not 0, sound 127 follows T's scene entry E: started (mode 1; handle in work_16) on the
// first such call, then moved to E before E moves; an offset of 0 stops a running sound
// and leaves -1. Every call then puts E.pos z at E.leg_start z - offset, and E's model (E.model
// not negative) at the same z.
//
// Frame 32 bytes: s0 (the offset) at sp+16, s1 (T) at sp+20, s2 (E) at sp+24, ra at sp+28.
#include "psx_routine.h"
#include "guest/area03/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area03/task_steps.h"

using namespace psx;

namespace {
constexpr uint32_t entries_word = gv_main + main_rec::scene_entries;
constexpr uint32_t tasks_word = gv_main + main_rec::tasks;
constexpr int16_t minus_task = task_rec::arg_0a;
constexpr int16_t limit = task_rec::arg;
constexpr int16_t handle = task_rec::work_16;
constexpr int16_t z = scene_entry_rec::pos + 4;
constexpr int16_t home_z = scene_entry_rec::leg_start + 4;
constexpr int16_t model_z = scene_model_rec::pos + 4;
constexpr int16_t sound_id = static_cast<int16_t>(a03_slider_sound);
constexpr int16_t sound_range = static_cast<int16_t>(a03_slider_range);
}  // namespace

PSX_ROUTINE(80140CB4, 80140D94, 80140DA8, 80140DC8)
  BLOCK(0x80140CB4, 17)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(s2, 24, sp);
    r.sw(ra, 28, sp);
    r.sw(s0, 16, sp);
    r.lh(v1, task_rec::entry, s1);
    r.lui(v0, hi(entries_word));
    r.lw(v0, lo(entries_word), v0);
    r.sll(s2, v1, 3);
    r.subu(s2, s2, v1);
    r.sll(s2, s2, 3);
    r.addu(s2, s2, v0);                            // E
    r.lh(v1, task_rec::link, s1);
    r.nop();
    BLTZ(v1, 0x80140D14, r.move(s0, zero));
  BLOCK(0x80140CF8, 7)
    r.lui(v0, hi(tasks_word));
    r.lw(v0, lo(tasks_word), v0);
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);
    r.lh(s0, task_rec::work_16, a0);
  BLOCK(0x80140D14, 4)
    r.lh(v1, minus_task, s1);
    r.nop();
    BLTZ(v1, 0x80140D48, r.nop());
  BLOCK(0x80140D24, 9)
    r.lui(v0, hi(tasks_word));
    r.lw(v0, lo(tasks_word), v0);
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);
    r.lh(v0, task_rec::work_16, a0);
    r.nop();
    r.subu(s0, s0, v0);
  BLOCK(0x80140D48, 5)
    r.lh(v0, limit, s1);
    r.nop();
    r.slt(v1, v0, s0);
    BEQ(v1, zero, 0x80140D64, r.nop());
  BLOCK(0x80140D5C, 2)
    J(0x80140D78, r.move(s0, v0));
  BLOCK(0x80140D64, 4)
    r.negu(v0, v0);
    r.slt(v1, s0, v0);
    BEQ(v1, zero, 0x80140D78, r.nop());
  BLOCK(0x80140D74, 1)
    r.move(s0, v0);
  BLOCK(0x80140D78, 3)
    r.lh(a1, handle, s1);
    BEQ(s0, zero, 0x80140DB0, r.li(a2, sound_range));
  BLOCK(0x80140D84, 2)
    BGEZ(a1, 0x80140D9C, r.li(a0, 1));
  A03_LOOP_SOUND_AT_ENTRY(0x80140D8C, s1, s2, handle, sound_id);
  BLOCK(0x80140DD0, 8)
    r.lhu(v0, home_z, s2);
    r.nop();
    r.subu(v0, v0, s0);
    r.sh(v0, z, s2);
    r.lh(v1, scene_entry_rec::model, s2);
    r.nop();
    BLTZ(v1, 0x80140E04, r.sll(v1, v1, 5));
  BLOCK(0x80140DF0, 5)
    r.lui(a0, hi(gv_scene_models));
    r.lw(a0, lo(gv_scene_models), a0);
    r.nop();
    r.addu(v1, v1, a0);
    r.sh(v0, model_z, v1);
  BLOCK(0x80140E04, 7)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
