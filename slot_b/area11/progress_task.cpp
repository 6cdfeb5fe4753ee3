// The progress mechanism's two task routines (a0 = task_rec T, v0 = 0). T's scene entry E is
// main_rec.scene_entries + 56 x T.entry; the progress is T +0x16, its limit T +0x0A, its
// increment T +0x0E.
//
// 0x80140FF4 (set-up): E's current position (+0x24..+0x28) and vector (+0x32..+0x36) become
//   its base position (+0x00..+0x04) and vector (+0x06..+0x0A); T's step, timer and progress
//   0; then res_task_bind_entry(T, E, E +0x06, E +0x08), its answer kept in E +0x10.
//   Frame 24: s0 (E) +16, ra +20.
// 0x80141084 (step): in step 1 the sound 0xB8 when the progress is 0, the progress + the
//   increment (16 bits), and past the limit (signed) the progress := the limit and step 2.
//   In every step then res_task_bind_entry(T, E) with a2 and a3 as they came, its answer in
//   E +0x10; E +0x14 := 14 when the progress is past half the limit (toward zero), else 6;
//   res_task_update_entry(7, T +0x0C, progress). Frame 32: s0 (T) +16, s1 (E) +20, ra +24.
#include "psx_routine.h"
#include "guest/area11/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area11/task_words.h"

using namespace psx;
using namespace area11;

namespace {
constexpr int16_t progress = task_rec::work_16, limit = task_rec::arg_0a;
constexpr int16_t update_value = task_rec::arg, increment = task_rec::arg_0e;
constexpr int16_t bind_result = 0x10, phase_code = 0x14;
constexpr int16_t cur_vec = scene_entry_rec::path_count;   // +0x32..+0x36: the current vector
constexpr uint32_t step_add = 0x801410E8, step_bind = 0x8014111C, step_phase = 0x8014112C;
constexpr uint32_t step_store = 0x80141158;
}  // namespace

PSX_ROUTINE(80140FF4, 8014106C)
  BLOCK(0x80140FF4, 30)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    TASK_SCENE_ENTRY(s0, a0, task_rec::entry, v1, a1);  // E
    A11_COPY_XYZ(s0, scene_entry_rec::base_pos, scene_entry_rec::cur_pos);   // the current position
    A11_COPY_XYZ(s0, scene_entry_rec::base_vec, cur_vec);                     // and vector from the base
    r.sh(zero, task_rec::step, a0);
    r.sh(zero, task_rec::timer, a0);
    r.sh(zero, progress, a0);
    r.move(a2, v0);                                   // the base vector's first two halfwords
    r.move(a3, v1);
    JAL(res_task_bind_entry, r.move(a1, s0));
  BLOCK(0x8014106C, 6)
    r.sh(v0, bind_result, s0);
    r.move(v0, zero);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(80141084, 801410E8, 8014112C, 80141174)
  BLOCK(0x80141084, 18)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.sw(ra, 24, sp);
    r.nop();
    TASK_SCENE_ENTRY(s1, s0, task_rec::entry, v1, a0);  // E
    r.lh(v1, task_rec::step, s0);
    r.li(v0, a11_progress_moving);
    BNE(v1, v0, step_bind, r.nop());                  // not moving: on to the bind
  BLOCK(0x801410CC, 4)
    r.lh(v0, progress, s0);
    r.nop();
    BNE(v0, zero, step_add, r.nop());
  BLOCK(0x801410DC, 3)
    r.nop();
    JAL(res_play_sound, r.li(a0, a11_progress_sound));   // the movement begins
  BLOCK(step_add, 10)
    r.lhu(v0, progress, s0);
    r.lhu(v1, increment, s0);
    r.lh(a0, limit, s0);
    r.addu(v0, v0, v1);
    r.sh(v0, progress, s0);                           // progress + increment, 16 bits
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, a0, v0);
    BEQ(v0, zero, step_bind, r.nop());                // not past the limit
  BLOCK(0x80141110, 3)
    r.li(v0, a11_progress_done);
    r.sh(a0, progress, s0);                           // held at the limit
    r.sh(v0, task_rec::step, s0);
  BLOCK(step_bind, 4)
    r.move(a0, s0);
    r.move(a1, s1);                                   // a2, a3 as they came
    JAL(res_task_bind_entry, r.nop());
  BLOCK(step_phase, 10)
    r.sh(v0, bind_result, s1);
    r.lh(v0, limit, s0);
    r.nop();
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.lh(v1, progress, s0);
    r.sra(v0, v0, 1);                                 // half the limit, toward zero
    r.slt(v0, v0, v1);
    BEQ(v0, zero, step_store, r.li(v0, a11_phase_low));
  BLOCK(0x80141154, 1)
    r.li(v0, a11_phase_high);                         // past half
  BLOCK(step_store, 7)
    r.sh(v0, phase_code, s1);
    r.li(a0, a11_progress_update_code);
    r.lh(a1, update_value, s0);
    r.lh(a2, progress, s0);
    r.nop();
    JAL(res_task_update_entry, r.nop());
  BLOCK(0x80141174, 6)
    r.move(v0, zero);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
