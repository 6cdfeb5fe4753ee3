// The rocking pair task (guest 0x80143FA8; a0 = task_rec, v0 = 0 on every return): two
// scene models rocked about their x axes in opposite directions.
//
// The task: +0x02 step, +0x04 its scene entry E (main_rec.scene_entries + 56 * index),
// +0x06 the calls left, +0x0A L - the rocking's length in calls and also the index of the
// first model in gv_scene_models (negative: no first model) - and +0x0C the second model's
// index (negative: none).
//   step 0  while E's gate (+0x1E) is 0 or more: step 1, timer L, res_shake_camera(0),
//           res_trigger_table_event(1), res_play_sound_at(0xAF, E); the angle stays 0;
//   step 1  timer - 1 (below 0: step 0, timer 0); with t the timer, the sound again when
//           L = 2t, then the angle (-(t << 9) / L) * sin((t << 13) / L) / 4096 - a sine over
//           two turns whose swing falls from 512 to 0 (every division truncating toward zero);
//   other   no step work.
// Every call then rebuilds both models' rotations: res_make_rot_matrix of the angles
// (angle, 0, 0) and (-angle, 0, 0) into the frame's matrix, whose nine rotation halfwords
// are copied into the model's matrix_rec (the model entry's +0x1C). Only the rotation is
// copied: the translation words that follow it in the frame are never written here and are
// not handed on, so a model keeps its place.
//
// Frame 72 bytes: the matrix at sp+16..47, the angles (s16 x, y, z) at sp+48..53, s0 (the
// task) at sp+56, s1 (E) at sp+60, s2 (the angle) at sp+64, ra at sp+68.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t entries_off = static_cast<int16_t>(main_rec::scene_entries - 0x8000);
constexpr int16_t length = task_rec::arg_0a;        // also the first model's index
constexpr int16_t second_model = task_rec::arg;
constexpr int16_t rock_sound = 0xAF;
constexpr int16_t matrix = 16, angles = 48;
}  // namespace

PSX_ROUTINE(80143FA8, 80144030, 80144038, 80144044, 8014408C, 801440CC, 8014414C, 801441CC)
  BLOCK(0x80143FA8, 21)
    r.addiu(sp, sp, -72);
    r.sw(s0, 56, sp);
    r.move(s0, a0);
    r.sw(s2, 64, sp);
    r.move(s2, zero);                                 // the angle
    r.sw(ra, 68, sp);
    r.sw(s1, 60, sp);
    r.lh(v0, task_rec::entry, s0);
    r.la(v1, gv_main);
    r.ori(a0, zero, 0x8000);
    r.addu(v1, v1, a0);
    r.lw(v1, entries_off, v1);
    r.sll(s1, v0, 3);
    r.subu(s1, s1, v0);
    r.sll(s1, s1, 3);
    r.addu(s1, s1, v1);                               // E
    r.lh(v1, task_rec::step, s0);
    r.nop();
    BEQ(v1, zero, 0x8014400C, r.li(v0, 1));
  BLOCK(0x80143FFC, 2)
    BEQ(v1, v0, 0x8014404C, r.nop());
  BLOCK(0x80144004, 2)
    J(0x80144124, r.nop());
    // ---- 0: wait for the gate ----
  BLOCK(0x8014400C, 4)
    r.lh(v0, scene_entry_rec::gate, s1);
    r.nop();
    BLTZ(v0, 0x80144124, r.lhu(v1, length, s0));
  BLOCK(0x8014401C, 5)
    r.li(v0, 1);
    r.sh(v0, task_rec::step, s0);
    r.sh(v1, task_rec::timer, s0);
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x80144030, 2)
    JAL(res_trigger_table_event, r.li(a0, 1));
  BLOCK(0x80144038, 3)
    r.li(a0, rock_sound);
    JAL(res_play_sound_at, r.move(a1, s1));
  BLOCK(0x80144044, 2)
    J(0x80144124, r.nop());
    // ---- 1: rock ----
  BLOCK(0x8014404C, 7)
    r.lhu(v0, task_rec::timer, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    BGEZ(v0, 0x80144070, r.nop());
  BLOCK(0x80144068, 2)
    r.sh(zero, task_rec::step, s0);                   // run out: wait again
    r.sh(zero, task_rec::timer, s0);
  BLOCK(0x80144070, 5)
    r.lh(v0, task_rec::timer, s0);
    r.lh(v1, length, s0);
    r.sll(a0, v0, 1);
    BNE(v1, a0, 0x8014408C, r.li(a0, rock_sound));
  BLOCK(0x80144084, 2)
    JAL(res_play_sound_at, r.move(a1, s1));           // half time
  BLOCK(0x8014408C, 5)
    r.lh(v0, task_rec::timer, s0);
    r.lh(v1, length, s0);
    r.sll(v0, v0, 13);
    DIV_CHECKED(0x80144098, v0, v1);
  BLOCK(0x801440BC, 4)
    r.mflo(a0);                                       // (t << 13) / L
    r.nop();
    JAL(res_sin, r.nop());
  BLOCK(0x801440CC, 6)
    r.lh(v1, task_rec::timer, s0);
    r.lh(a0, length, s0);
    r.sll(v1, v1, 9);
    r.negu(v1, v1);
    DIV_CHECKED(0x801440DC, v1, a0);
  BLOCK(0x80144100, 7)
    r.mflo(v1);                                       // the swing
    r.nop();
    r.nop();
    r.mult(v1, v0);
    r.mflo(v0);
    BGEZ(v0, 0x80144120, r.nop());
  BLOCK(0x8014411C, 1)
    r.addiu(v0, v0, 4095);
  BLOCK(0x80144120, 1)
    r.sra(s2, v0, 12);
    // ---- every call: both models' rotations ----
  BLOCK(0x80144124, 4)
    r.lh(v0, length, s0);
    r.nop();
    BLTZ(v0, 0x801441A4, r.nop());
  BLOCK(0x80144134, 6)
    r.sh(zero, angles + 2, sp);
    r.sh(zero, angles + 4, sp);
    r.sh(s2, angles, sp);
    r.addiu(a0, sp, angles);
    JAL(res_make_rot_matrix, r.addiu(a1, sp, matrix));
  BLOCK(0x8014414C, 22)
    r.lh(v0, length, s0);
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.sll(v0, v0, 5);
    r.addu(v0, v0, v1);
    r.lw(v1, scene_model_rec::matrix, v0);
    r.lw(a0, matrix + 0, sp);                         // the nine rotation halfwords
    r.lw(a1, matrix + 4, sp);
    r.lw(a2, matrix + 8, sp);
    r.lw(a3, matrix + 12, sp);
    r.sw(a0, matrix_rec::m + 0, v1);
    r.sw(a1, matrix_rec::m + 4, v1);
    r.sw(a2, matrix_rec::m + 8, v1);
    r.sw(a3, matrix_rec::m + 12, v1);
    r.lhu(a0, matrix + 16, sp);
    r.nop();
    r.sh(a0, matrix_rec::m + 16, v1);
    r.nop();                                          // the words after the rotation stay as they are
    r.nop();
    r.nop();
    r.nop();
    r.nop();
  BLOCK(0x801441A4, 4)
    r.lh(v0, second_model, s0);
    r.nop();
    BLTZ(v0, 0x80144224, r.negu(v0, s2));
  BLOCK(0x801441B4, 6)
    r.sh(zero, angles + 2, sp);
    r.sh(zero, angles + 4, sp);
    r.sh(v0, angles, sp);
    r.addiu(a0, sp, angles);
    JAL(res_make_rot_matrix, r.addiu(a1, sp, matrix));
  BLOCK(0x801441CC, 22)
    r.lh(v0, second_model, s0);
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.sll(v0, v0, 5);
    r.addu(v0, v0, v1);
    r.lw(v1, scene_model_rec::matrix, v0);
    r.lw(a0, matrix + 0, sp);
    r.lw(a1, matrix + 4, sp);
    r.lw(a2, matrix + 8, sp);
    r.lw(a3, matrix + 12, sp);
    r.sw(a0, matrix_rec::m + 0, v1);
    r.sw(a1, matrix_rec::m + 4, v1);
    r.sw(a2, matrix_rec::m + 8, v1);
    r.sw(a3, matrix_rec::m + 12, v1);
    r.lhu(a0, matrix + 16, sp);
    r.nop();
    r.sh(a0, matrix_rec::m + 16, v1);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
  BLOCK(0x80144224, 7)
    r.lw(ra, 68, sp);
    r.lw(s2, 64, sp);
    r.lw(s1, 60, sp);
    r.lw(s0, 56, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 72));
PSX_END
