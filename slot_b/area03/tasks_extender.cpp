// The level-following extender (guest 0x8014153C; a0 = task_rec T, v0 = 0 on every return).
// Its level (work_12, 4.12) follows L, the work_16 its linked task publishes (main_rec.tasks
// + 24 * T.link; 0 without a link), up to A (arg_0a), holds there, and decays by D (arg_0e)
// per call when L drops, never below L and down to the floor F (arg):
//   0 following: L below the level: step 2. Else level := L; L at A or more: level A, timer
//                T (arg_10), step 1.
//   1 holding:   timer - 1; below 0: step 2.
//   2 decaying:  level - D; below L: level L, and step 0 while L < A, else level A, timer F,
//                step 1; else below F: level F, step 0.
// Then, on every call: sound 127 at E runs while the level is above F (started, handle in
// work_16, then moved each call; stopped with -1 left once the level is at F or below); and
// while E.model is above 0 the model is scaled by (4096, 4096, level) and E.base_vec z :=
// level * work_14 (the full length) / 4096.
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
constexpr int16_t top = task_rec::arg_0a;
constexpr int16_t floor_level = task_rec::arg;
constexpr int16_t decay = task_rec::arg_0e;
constexpr int16_t first_hold = task_rec::arg_10;
constexpr int16_t level = task_rec::work_12;
constexpr int16_t full_length = task_rec::work_14;
constexpr int16_t handle = task_rec::work_16;
constexpr int16_t sound_id = static_cast<int16_t>(a03_extender_sound);
constexpr int16_t sound_range = static_cast<int16_t>(a03_extender_range);
}  // namespace

PSX_ROUTINE(8014153C, 801416D4, 801416E8, 80141708, 80141750)
  BLOCK(0x8014153C, 15)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(s1, 28, sp);
    r.sw(ra, 32, sp);
    r.lh(v1, task_rec::entry, s0);
    r.lui(v0, hi(entries_word));
    r.lw(v0, lo(entries_word), v0);
    r.lh(a1, task_rec::link, s0);
    r.sll(s1, v1, 3);
    r.subu(s1, s1, v1);
    r.sll(s1, s1, 3);
    r.addu(s1, s1, v0);                            // E
    BLTZ(a1, 0x80141594, r.move(a2, zero));
  BLOCK(0x80141578, 7)
    r.lui(v0, hi(tasks_word));
    r.lw(v0, lo(tasks_word), v0);
    r.sll(a0, a1, 1);
    r.addu(a0, a0, a1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);
    r.lh(a2, task_rec::work_16, a0);               // L
  BLOCK(0x80141594, 4)
    r.lh(v1, task_rec::step, s0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80141684, r.slti(v0, v1, 2));
  BLOCK(0x801415A4, 2)
    BEQ(v0, zero, 0x801415FC, r.nop());
  BLOCK(0x801415AC, 2)
    BNE(v1, zero, 0x801416A4, r.nop());
  // ---- 0: following ----
  BLOCK(0x801415B4, 5)
    r.lh(v0, level, s0);
    r.nop();
    r.slt(v0, a2, v0);
    BEQ(v0, zero, 0x801415D0, r.li(v0, 2));
  BLOCK(0x801415C8, 2)
    J(0x801416A4, r.sh(v0, task_rec::step, s0));
  BLOCK(0x801415D0, 5)
    r.lh(v0, top, s0);
    r.sh(a2, level, s0);
    r.slt(a0, a2, v0);
    BNE(a0, zero, 0x801416A4, r.nop());
  BLOCK(0x801415E4, 6)
    r.lhu(v1, first_hold, s0);
    r.li(a0, 1);
    r.sh(v0, level, s0);
    r.sh(v1, task_rec::timer, s0);
    J(0x801416A4, r.sh(a0, task_rec::step, s0));
  BLOCK(0x801415FC, 3)
    r.li(v0, 2);
    BNE(v1, v0, 0x801416A4, r.nop());
  // ---- 2: decaying ----
  BLOCK(0x80141608, 10)
    r.lhu(v0, level, s0);
    r.lhu(v1, decay, s0);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, level, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v1, v0, a2);
    BEQ(v1, zero, 0x80141664, r.nop());
  BLOCK(0x80141630, 5)
    r.lh(v0, top, s0);                             // caught by L
    r.sh(a2, level, s0);
    r.slt(a0, a2, v0);
    BEQ(a0, zero, 0x8014164C, r.nop());
  BLOCK(0x80141644, 2)
    J(0x801416A4, r.sh(zero, task_rec::step, s0));
  BLOCK(0x8014164C, 6)
    r.lhu(v1, floor_level, s0);
    r.li(a0, 1);
    r.sh(v0, level, s0);
    r.sh(v1, task_rec::timer, s0);
    J(0x801416A4, r.sh(a0, task_rec::step, s0));
  BLOCK(0x80141664, 5)
    r.lh(v1, floor_level, s0);
    r.nop();
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x801416A4, r.nop());
  BLOCK(0x80141678, 3)
    r.sh(v1, level, s0);
    J(0x801416A4, r.sh(zero, task_rec::step, s0));
  // ---- 1: holding ----
  BLOCK(0x80141684, 7)
    r.lhu(v0, task_rec::timer, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    BGEZ(v0, 0x801416A4, r.li(v0, 2));
  BLOCK(0x801416A0, 1)
    r.sh(v0, task_rec::step, s0);
  // ---- the sound: running while the level is above the floor ----
  BLOCK(0x801416A4, 6)
    r.lh(v0, floor_level, s0);
    r.lh(v1, level, s0);
    r.nop();
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x801416F0, r.nop());
  BLOCK(0x801416BC, 4)
    r.lh(a1, handle, s0);
    r.li(a2, sound_range);
    BGEZ(a1, 0x801416DC, r.li(a0, 1));
  A03_LOOP_SOUND_AT_ENTRY(0x801416CC, s0, s1, handle, sound_id);
  // ---- the model and the length, level * full_length ----
  A03_SCALED_LENGTH_TAIL(0x80141710, level, full_length);
PSX_END
