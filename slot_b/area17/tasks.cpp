// area17's two scene task handlers (a0 = the task_rec; v0 = 0 on every call). The task's scene
// entry is main_rec.scene_entries + 56 x task_rec.entry.
//   0x8013F264 trigger  step 0 only: once the entry's status halfword (+0x1E) has bit 15 clear
//                       and bits 8-10 all set, the entry's flag bit 15, step 1, vibration
//                       (0, 1, 3); with a scene model, its +0x16 cleared, res_model_at_point
//                       (entry, model, 1) and the camera shaken (0)
//   0x8013F400 slide    step 0: the linked task (main_rec.tasks + 24 x task_rec.link) at step 1
//                       starts it (step 1, timer 0); step 1: sound 174 when the timer is a
//                       multiple of a quarter of the limit (+0x0E; a zero quarter only at
//                       timer 0), the timer raised by +0x0C, past the limit clamped to it with
//                       step 2, and the entry's base x (and its scene model's x) = its x at
//                       +0x24 + timer x the distance +0x0A (unsigned halfwords)
// Frames: trigger 24 (s0 the entry +16, ra +20); slide 32 (s0 the task +16, s1 the entry +20,
// ra +24).
#include "psx_routine.h"
#include "guest/area17/kinds.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area17;

namespace {
constexpr uint32_t entries_word = gv_main + main_rec::scene_entries;
constexpr uint32_t tasks_word = gv_main + main_rec::tasks;
constexpr int16_t fired_bit = static_cast<int16_t>(0x8000);
constexpr int16_t status_busy = static_cast<int16_t>(0x8000), status_ready = 0x700;
constexpr int16_t vibration_port = 0, vibration_kind = 1, vibration_frames = 3;
constexpr int16_t model_flag_16 = 0x16, model_x = 0x10;
constexpr int16_t model_points = 1;
constexpr int16_t slide_sound = 174;
constexpr int16_t slide_distance = task_rec::arg_0a, slide_step = task_rec::arg, slide_limit = task_rec::arg_0e;
}  // namespace

// 7 instructions: s-register E := the scene entry of the task in T (56 x task_rec.entry into
// the table); v0, v1 and a1 are scratch.
#define TASK_SCENE_ENTRY(E, T)                     \
    r.lh(v0, task_rec::entry, T);                  \
    r.lui(v1, hi(entries_word));                   \
    r.lw(v1, lo(entries_word), v1);                \
    r.sll(a1, v0, 3);                              \
    r.subu(a1, a1, v0);                            \
    r.sll(a1, a1, 3);                              \
    r.addu(E, v1, a1)

// ---- trigger task: fires once on the entry's status ----
PSX_ROUTINE(8013F264, 8013F2E4, 8013F314, 8013F31C)
  BLOCK(0x8013F264, 14)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    TASK_SCENE_ENTRY(s0, a0);
    r.lh(v0, task_rec::step, a0);
    r.nop();
    BNE(v0, zero, 0x8013F31C, r.nop());              // fired already
  BLOCK(0x8013F29C, 5)
    r.lhu(v0, scene_entry_rec::gate, s0);
    r.nop();
    r.andi(v1, v0, static_cast<uint16_t>(status_busy));
    BNE(v1, zero, 0x8013F31C, r.andi(v0, v0, status_ready));
  BLOCK(0x8013F2B0, 3)
    r.li(v1, status_ready);
    BNE(v0, v1, 0x8013F31C, r.nop());
  BLOCK(0x8013F2BC, 10)                              // fire: the flag, step 1, vibration
    r.lhu(v0, scene_entry_rec::flags, s0);
    r.nop();
    r.li(v1, 1);
    r.ori(v0, v0, static_cast<uint16_t>(fired_bit));
    r.sh(v0, scene_entry_rec::flags, s0);
    r.sh(v1, task_rec::step, a0);
    r.li(a0, vibration_port);
    r.li(a1, vibration_kind);
    JAL(res_start_vibration, r.li(a2, vibration_frames));
  BLOCK(0x8013F2E4, 4)
    r.lh(v1, scene_entry_rec::model, s0);
    r.nop();
    BLTZ(v1, 0x8013F31C, r.lui(v0, hi(gv_scene_models)));  // no scene model
  BLOCK(0x8013F2F4, 8)
    r.lw(v0, lo(gv_scene_models), v0);
    r.sll(v1, v1, 5);
    r.addu(v0, v0, v1);
    r.sh(zero, model_flag_16, v0);
    r.move(a0, s0);
    r.lh(a1, scene_entry_rec::model, s0);
    JAL(res_model_at_point, r.li(a2, model_points));
  BLOCK(0x8013F314, 2)
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x8013F31C, 5)
    r.move(v0, zero);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- slide task: waits for its linked task, then slides its entry along x ----
PSX_ROUTINE(8013F400, 8013F4E8)
  BLOCK(0x8013F400, 17)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    TASK_SCENE_ENTRY(s1, a0);
    r.nop();
    r.lh(v1, task_rec::step, s0);
    r.nop();
    BNE(v1, zero, 0x8013F47C, r.li(v0, 1));
  BLOCK(0x8013F444, 11)                              // step 0: the linked task at step 1?
    r.lh(a0, task_rec::link, s0);
    r.lui(v1, hi(tasks_word));
    r.lw(v1, lo(tasks_word), v1);
    r.sll(a1, a0, 1);
    r.addu(a1, a1, a0);
    r.sll(a1, a1, 3);
    r.addu(a1, v1, a1);
    r.lh(a1, task_rec::step, a1);
    r.nop();
    BNE(a1, v0, 0x8013F564, r.nop());
  BLOCK(0x8013F470, 3)
    r.sh(v0, task_rec::step, s0);
    J(0x8013F564, r.sh(zero, task_rec::timer, s0));
  BLOCK(0x8013F47C, 2)
    BNE(v1, v0, 0x8013F564, r.nop());                // finished, or any other step
  BLOCK(0x8013F484, 4)                               // the sound period: limit / 4
    r.lh(v0, slide_limit, s0);
    r.nop();
    BGEZ(v0, 0x8013F498, r.move(v1, v0));
  BLOCK(0x8013F494, 1)
    r.addiu(v1, v0, 3);
  BLOCK(0x8013F498, 5)
    r.sra(v1, v1, 2);
    r.lh(v0, task_rec::timer, s0);
    r.nop();
    DIV_CHECKED(0x8013F4A4, v0, v1);
  BLOCK(0x8013F4C8, 6)
    r.mfhi(v0);                                      // the remainder (a zero divisor: the timer)
    r.nop();
    r.nop();
    r.sll(v0, v0, 16);                               // as a halfword
    BNE(v0, zero, 0x8013F4E8, r.nop());
  BLOCK(0x8013F4E0, 2)
    JAL(res_play_sound, r.li(a0, slide_sound));
  BLOCK(0x8013F4E8, 11)                              // the timer raised, clamped at the limit
    r.lhu(v0, task_rec::timer, s0);
    r.lhu(v1, slide_step, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, task_rec::timer, s0);
    r.lh(v1, slide_limit, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x8013F520, r.nop());
  BLOCK(0x8013F514, 3)
    r.li(v0, 2);
    r.sh(v0, task_rec::step, s0);
    r.sh(v1, task_rec::timer, s0);
  BLOCK(0x8013F520, 12)                              // x = start + timer x distance
    r.lhu(v0, scene_entry_rec::cur_pos, s1);
    r.lhu(v1, task_rec::timer, s0);
    r.lhu(a0, slide_distance, s0);
    r.nop();
    r.mult(v1, a0);
    r.mflo(v1);
    r.addu(v0, v0, v1);
    r.sh(v0, scene_entry_rec::base_pos, s1);
    r.lh(v1, scene_entry_rec::model, s1);
    r.nop();
    BLTZ(v1, 0x8013F564, r.sll(v1, v1, 5));
  BLOCK(0x8013F550, 5)
    r.lui(a0, hi(gv_scene_models));
    r.lw(a0, lo(gv_scene_models), a0);
    r.nop();
    r.addu(a0, a0, v1);
    r.sh(v0, model_x, a0);
  BLOCK(0x8013F564, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
