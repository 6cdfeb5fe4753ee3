// Steps that several of area03's task handlers run alike, written once.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

// The tail of the depth-scale set-up and of the extender, from block B to the return: with
// E.model (E in s1) above 0, the model is scaled by (4096, 4096, T.work_12) through the vector
// at sp+16, then E.base_vec z := (FIRST * SECOND) / 4096 toward zero, FIRST and SECOND being
// T's work_12 and work_14 in the order the routine loads them (T in s0); then the 40-byte
// frame (s0 at sp+24, s1 at sp+28, ra at sp+32) is closed with v0 = 0. Blocks B, B + 0x10
// (the matrix call; its return B + 0x40 is a resume point), B + 0x5C, B + 0x60, B + 0x68.
#define A03_SCALED_LENGTH_TAIL(B, FIRST, SECOND)                   \
  BLOCK((B), 4)                                                    \
    r.lh(v0, scene_entry_rec::model, s1);                          \
    r.nop();                                                       \
    BLEZ(v0, (B) + 0x68, r.sll(v0, v0, 5));                        \
  BLOCK((B) + 0x10, 12)                                            \
    r.lhu(v1, task_rec::work_12, s0);                              \
    r.li(a0, 0x1000);                                              \
    r.sh(a0, 16, sp);                                              \
    r.sh(a0, 18, sp);                                              \
    r.sh(v1, 20, sp);                                              \
    r.lui(v1, hi(gv_scene_models));                                \
    r.lw(v1, lo(gv_scene_models), v1);                             \
    r.nop();                                                       \
    r.addu(v0, v0, v1);                                            \
    r.lw(a1, scene_model_rec::matrix, v0);                         \
    JAL(res_scale_instance_matrix, r.addiu(a0, sp, 16));           \
  BLOCK((B) + 0x40, 7)                                             \
    r.lh(v0, (FIRST), s0);                                         \
    r.lh(v1, (SECOND), s0);                                        \
    r.nop();                                                       \
    r.mult(v0, v1);                                                \
    r.mflo(v0);                                                    \
    BGEZ(v0, (B) + 0x60, r.nop());                                 \
  BLOCK((B) + 0x5C, 1)                                             \
    r.addiu(v0, v0, 4095);                                         \
  BLOCK((B) + 0x60, 2)                                             \
    r.sra(v0, v0, 12);                                             \
    r.sh(v0, scene_entry_rec::base_vec + 4, s1);                   \
  BLOCK((B) + 0x68, 6)                                             \
    r.lw(ra, 32, sp);                                              \
    r.lw(s1, 28, sp);                                              \
    r.lw(s0, 24, sp);                                              \
    r.move(v0, zero);                                              \
    JR(ra, r.addiu(sp, sp, 40))

// The loop sound ID of the slider and of the extender, from block S on (T and E in registers,
// the handle word at T + HANDLE, a1 = that handle and a2 = the range already loaded): at S
// (a0 = 1) res_start_sound(1, ID) with the handle kept, at S + 0x10 (the running sound)
// res_move_sound(ID, handle, range, E), at S + 0x24 (the sound to end) res_stop_sound(ID,
// handle) for a handle not negative, which is then -1. Blocks S, S + 8, S + 0x10, S + 0x1C,
// S + 0x24, S + 0x34, S + 0x3C; every way goes on at S + 0x44.
#define A03_LOOP_SOUND_AT_ENTRY(S, T, E, HANDLE, ID)               \
  BLOCK((S), 2)                                                    \
    JAL(res_start_sound, r.li(a1, (ID)));                          \
  BLOCK((S) + 8, 2)                                                \
    J((S) + 0x44, r.sh(v0, (HANDLE), T));                          \
  BLOCK((S) + 0x10, 3)                                             \
    r.li(a0, (ID));                                                \
    JAL(res_move_sound, r.move(a3, E));                            \
  BLOCK((S) + 0x1C, 2)                                             \
    J((S) + 0x44, r.nop());                                        \
  BLOCK((S) + 0x24, 4)                                             \
    r.lh(a1, (HANDLE), T);                                         \
    r.nop();                                                       \
    BLTZ(a1, (S) + 0x44, r.nop());                                 \
  BLOCK((S) + 0x34, 2)                                             \
    JAL(res_stop_sound, r.li(a0, (ID)));                           \
  BLOCK((S) + 0x3C, 2)                                             \
    r.li(v0, -1);                                                  \
    r.sh(v0, (HANDLE), T)

namespace a03 {
// `dst` := the task numbered by T's field at FIELD (T in `t`): main_rec.tasks + 24 * index,
// through v0 and v1 (the index left in v1); seven instructions.
PSX_INLINE void task_numbered(psx::Cpu& r, psx::Reg dst, psx::Reg t, int16_t field) {
    using namespace psx;
    constexpr uint32_t tasks_word = gv_main + main_rec::tasks;
    r.lh(v1, field, t);
    r.lui(v0, hi(tasks_word));
    r.lw(v0, lo(tasks_word), v0);
    r.sll(dst, v1, 1);
    r.addu(dst, dst, v1);
    r.sll(dst, dst, 3);
    r.addu(dst, dst, v0);
}

// A task's call count (T in `t`): timer + 1 (stored as 16 bits), v0 := 1 while the new timer
// (s16) is below `calls`; seven instructions. area03's drift pause and area04's step trigger
// count their calls so.
PSX_INLINE void timer_up_below(psx::Cpu& r, psx::Reg t, int16_t calls) {
    using namespace psx;
    r.lhu(v0, task_rec::timer, t);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, t);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, calls);
}
}  // namespace a03
