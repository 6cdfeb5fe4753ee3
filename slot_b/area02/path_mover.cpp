// The triggered path mover: a scene entry E (main_rec.scene_entries + 56 * task_rec.entry)
// that rests until its trigger task (main_rec.tasks + 24 * param_0a; negative = none) stands
// in step 1, then travels its path (mode 2, moved by the resident program) until its
// path_count reaches param_0c. E's model (gv_scene_models + 32 * E.model, skipped when the
// index is negative) shows flag_16 0 at rest and -1 once started. With param_0e > 0 sound
// 177 runs during the travel (handle in work_14) and sound 155 marks start and stop.
//   0x8013EA44  set-up (a0 = task_rec): E holds, flag_16 0, timer 0; without a trigger in
//               step 1: step 0. Triggered already: flag_16 -1, step 3, E's vec jumped along
//               the path until its path_count reaches param_0c - the jumps end too where the
//               path ends (a negative target), where the guest would jump for ever - then
//               the model's matrix scaled by (1.0, 1.0, 1.0); no sound, E stays in mode 1.
//               Frame 40 bytes: factors at sp+16..20, s0 (E) at sp+24, s1 (the task) +28,
//               ra +32.
//   0x8013EB94  step handler (a0 = task_rec): step 0 -> 1 (timer 0) on the trigger's step 1;
//               step 1 counts the timer, and its 11th call sets flag_16 -1, E travelling,
//               step 2 and the sounds; step 2 ends the travel (mode 1, step 3, sounds) once
//               path_count >= param_0c. Frame 24 bytes: s0 (the task) at sp+16, ra +20; E in
//               a2 from the start.
//   0x8013ED24  path jump (a0 = scene entry, no frame): with a target of 0 or more, E's vec
//               := the target point's vec, path_count + 1, target := the point's next.
#include "psx_routine.h"
#include "shared/scene_entry_mode.h"
#include "guest/area02/tasks2.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t entries_word = gv_main + main_rec::scene_entries;
constexpr uint32_t tasks_word = gv_main + main_rec::tasks;
constexpr uint32_t points_word = gv_main + main_rec::points;
constexpr int16_t trigger = task_rec::param_0a;
constexpr int16_t travel_length = task_rec::param_0c;
constexpr int16_t with_sound = task_rec::param_0e;
constexpr int16_t handle = task_rec::work_14;
constexpr int16_t waiting = 0, delaying = 1, travelling = 2, arrived = 3;
constexpr int16_t trigger_fired = 1;
constexpr int16_t unit_scale = 0x1000;
constexpr uint32_t setup_done = 0x8013EB7C;
constexpr uint32_t step_done = 0x8013ED10;

// The path ends at E (s0): its target is negative, so a jump would change nothing.
PSX_INLINE bool path_ended(const Cpu& r) {
    return static_cast<int16_t>(r.ctx->read16(r.get(s0) + scene_entry_rec::target)) < 0;
}
}  // namespace

// The model of the entry at E (when its index is not negative) gets flag_16 := V through v0
// and v1; the store block at `at`, FILL the instruction before its sum.
#define ENTRY_MODEL_FLAG(E, at, FILL, V)                                     \
    r.lh(v1, scene_entry_rec::model, E);                                     \
    r.nop();                                                                 \
    BLTZ(v1, (at) + 0x14, r.sll(v1, v1, 5));                                 \
  BLOCK(at, 5)                                                               \
    r.lui(v0, hi(gv_scene_models));                                          \
    r.lw(v0, lo(gv_scene_models), v0);                                       \
    FILL;                                                                    \
    r.addu(v0, v0, v1);                                                      \
    r.sh(V, scene_model_rec::flag_16, v0)

PSX_ROUTINE(8013EA44, 8013EB2C, 8013EB70)
  BLOCK(0x8013EA44, 21)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.move(s1, a0);
    r.sw(ra, 32, sp);
    r.sw(s0, 24, sp);
    r.lh(v1, task_rec::entry, s1);
    r.lui(v0, hi(entries_word));
    r.lw(v0, lo(entries_word), v0);
    r.sll(s0, v1, 3);
    r.subu(s0, s0, v1);
    r.sll(s0, s0, 3);
    r.addu(s0, s0, v0);                               // E
    SCENE_ENTRY_MODE(s0, scene_mode_hold, r.nop());
    ENTRY_MODEL_FLAG(s0, 0x8013EA98, r.nop(), zero);
  BLOCK(0x8013EAAC, 4)
    r.lh(v1, trigger, s1);
    r.sh(zero, task_rec::timer, s1);
    BLTZ(v1, 0x8013EB78, r.sll(v0, v1, 1));
  BLOCK(0x8013EABC, 10)
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.lui(v1, hi(tasks_word));
    r.lw(v1, lo(tasks_word), v1);
    r.nop();
    r.addu(v0, v0, v1);
    r.lh(v1, task_rec::step, v0);
    r.li(v0, trigger_fired);
    BNE(v1, v0, 0x8013EB78, r.nop());
  BLOCK(0x8013EAE4, 4)                                // fired already: straight to the end
    ENTRY_MODEL_FLAG(s0, 0x8013EAF4, r.li(a0, -1), a0);
  BLOCK(0x8013EB08, 7)
    r.li(v0, arrived);
    r.sh(v0, task_rec::step, s1);
    r.li(v0, unit_scale);
    r.sh(v0, 16, sp);
    r.sh(v0, 18, sp);
    J(0x8013EB2C, r.sh(v0, 20, sp));
  BLOCK(0x8013EB24, 2)                                // one jump along the path
    JAL(0x8013ED24, r.move(a0, s0));
  BLOCK(0x8013EB2C, 6)
    if (path_ended(r)) GOTO_BLOCK(0x8013EB44);
    r.lh(v0, scene_entry_rec::path_count, s0);
    r.lh(v1, travel_length, s1);
    r.nop();
    r.slt(v0, v0, v1);
    BNE(v0, zero, 0x8013EB24, r.nop());
  BLOCK(0x8013EB44, 4)
    r.lh(v1, scene_entry_rec::model, s0);
    r.nop();
    BLTZ(v1, setup_done, r.sll(v1, v1, 5));
  BLOCK(0x8013EB54, 7)
    r.lui(v0, hi(gv_scene_models));
    r.lw(v0, lo(gv_scene_models), v0);
    r.nop();
    r.addu(v0, v0, v1);
    r.lw(a1, scene_model_rec::matrix, v0);
    JAL(res_scale_instance_matrix, r.addiu(a0, sp, 16));
  BLOCK(0x8013EB70, 2)
    J(setup_done, r.nop());
  BLOCK(0x8013EB78, 1)                                // no trigger yet: waiting
    r.sh(zero, task_rec::step, s1);
  BLOCK(0x8013EB7C, 6)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_ROUTINE(8013EB94, 8013ECB8, 8013ED08, 8013ED10)
  BLOCK(0x8013EB94, 15)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(v1, task_rec::entry, s0);
    r.lui(v0, hi(entries_word));
    r.lw(v0, lo(entries_word), v0);
    r.sll(a2, v1, 3);
    r.subu(a2, a2, v1);
    r.sll(a2, a2, 3);
    r.addu(a2, a2, v0);                               // E
    r.lh(v1, task_rec::step, s0);
    r.li(v0, delaying);
    BEQ(v1, v0, 0x8013EC38, r.slti(v0, v1, travelling));
  BLOCK(0x8013EBD0, 2)
    BEQ(v0, zero, 0x8013EC24, r.nop());
  BLOCK(0x8013EBD8, 2)
    BNE(v1, zero, step_done, r.nop());
  BLOCK(0x8013EBE0, 4)                                // step 0: the trigger in step 1
    r.lh(v1, trigger, s0);
    r.nop();
    BLTZ(v1, step_done, r.sll(v0, v1, 1));
  BLOCK(0x8013EBF0, 10)
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.lui(v1, hi(tasks_word));
    r.lw(v1, lo(tasks_word), v1);
    r.nop();
    r.addu(v0, v0, v1);
    r.lh(v1, task_rec::step, v0);
    r.li(v0, trigger_fired);
    BNE(v1, v0, step_done, r.nop());
  BLOCK(0x8013EC18, 3)
    r.sh(v0, task_rec::step, s0);
    J(step_done, r.sh(zero, task_rec::timer, s0));
  BLOCK(0x8013EC24, 3)
    r.li(v0, travelling);
    BEQ(v1, v0, 0x8013ECC0, r.nop());
  BLOCK(0x8013EC30, 2)
    J(step_done, r.nop());
  BLOCK(0x8013EC38, 9)                                // step 1: the start delay
    r.lhu(v0, task_rec::timer, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, a02_mover_delay + 1);
    BNE(v0, zero, step_done, r.nop());
  BLOCK(0x8013EC5C, 4)                                // the travel starts
    ENTRY_MODEL_FLAG(a2, 0x8013EC6C, r.li(a0, -1), a0);
  BLOCK(0x8013EC80, 9)
    SCENE_ENTRY_MODE(a2, scene_mode_travel, r.li(v1, travelling));
    r.lh(v0, with_sound, s0);
    r.sh(v1, task_rec::step, s0);
    BLEZ(v0, step_done, r.nop());
  BLOCK(0x8013ECA4, 5)
    r.move(a0, zero);
    r.li(a1, a02_travel_sound);
    r.nop();
    JAL(res_start_sound, r.nop());
  BLOCK(0x8013ECB8, 2)
    J(0x8013ED08, r.sh(v0, handle, s0));
  BLOCK(0x8013ECC0, 6)                                // step 2: the travel's length made
    r.lh(v0, scene_entry_rec::path_count, a2);
    r.lh(v1, travel_length, s0);
    r.nop();
    r.slt(v0, v0, v1);
    BNE(v0, zero, step_done, r.nop());
  BLOCK(0x8013ECD8, 9)
    SCENE_ENTRY_MODE(a2, scene_mode_hold, r.li(v1, arrived));
    r.lh(v0, with_sound, s0);
    r.sh(v1, task_rec::step, s0);
    BLEZ(v0, step_done, r.nop());
  BLOCK(0x8013ECFC, 3)
    r.lh(a1, handle, s0);
    JAL(res_stop_sound, r.li(a0, a02_travel_sound));
  BLOCK(0x8013ED08, 2)                                // the mark of start and stop
    JAL(res_play_sound, r.li(a0, a02_mover_mark_sound));
  BLOCK(0x8013ED10, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013ED24)
  BLOCK(0x8013ED24, 4)
    r.lh(v1, scene_entry_rec::target, a0);
    r.nop();
    BLTZ(v1, 0x8013ED70, r.sll(v0, v1, 4));
  BLOCK(0x8013ED34, 15)
    r.lui(v1, hi(points_word));
    r.lw(v1, lo(points_word), v1);
    r.nop();
    r.addu(v1, v1, v0);                               // the target point
    r.lhu(v0, path_point_rec::vec, v1);
    r.lhu(a1, path_point_rec::vec + 2, v1);
    r.lhu(a2, path_point_rec::vec + 4, v1);
    r.sh(v0, scene_entry_rec::vec, a0);
    r.sh(a1, scene_entry_rec::vec + 2, a0);
    r.sh(a2, scene_entry_rec::vec + 4, a0);
    r.lhu(v0, scene_entry_rec::path_count, a0);
    r.lhu(a1, path_point_rec::next, v1);
    r.addiu(v0, v0, 1);
    r.sh(v0, scene_entry_rec::path_count, a0);
    r.sh(a1, scene_entry_rec::target, a0);
  BLOCK(0x8013ED70, 2)
    JR(ra, r.move(v0, zero));
PSX_END
