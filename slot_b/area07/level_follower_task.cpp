// The level follower task 0x80140D60 (a0 = task_rec; v0 = 0). The level (work +0x12) follows
// the input, the s16 +0x16 of the linked task (main_rec.tasks + 24 x task_rec.link; 0 without
// a link), by the task's step:
//   0 follow  an input below the level starts the fall (step 2, level - fall step at once);
//             else level := input, and an input at or above the limit (+0x0A) holds it there
//             (level := limit, step 1, timer := hold time +0x0C);
//   1 hold    timer - 1; negative: step 2;
//   2 fall    level - fall step (+0x0E); below the input: level := input, then the limit test
//             as in step 0 (else step 0); not below it but negative: level 0, step 0;
//   other     nothing.
// The looping sound 0x7F (handle at +0x16, negative = none) starts in a call that ends with the
// level above 0, is moved to the scene entry E (res_move_sound(0x7F, handle, 0x1800, E)) while
// it stays above, and is stopped (handle -1) in the first call at 0 or below. Last E's y and
// its scene model's (+0x12, when E.model is not negative) := rest y (E +0x26) + level x scale
// (+0x10), 16 bits. Frame 32: s0 +16 (the task), s1 +20 (E), ra +24.
#include "psx_routine.h"
#include "slot_b/area07/task_steps.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t level = task_rec::work_12, handle = task_rec::work_16, input = task_rec::work_16;
constexpr int16_t limit = task_rec::arg_0a, hold_time = task_rec::arg, fall_step = task_rec::arg_0e,
                  scale = task_rec::arg_10;
constexpr int16_t rest_y = scene_entry_rec::leg_start + 2;
constexpr int16_t model_y = 0x12;                 // y of a scene model entry's position
constexpr int16_t sound = 0x7F, sound_range = 0x1800;
constexpr uint32_t at_limit = 0x80140E28, fall = 0x80140E74, not_below = 0x80140EBC, sound_step = 0x80140ECC;
constexpr uint32_t move = 0x80140EF8, level_off = 0x80140F0C, height = 0x80140F2C, done = 0x80140F70;
}  // namespace

// 4 instructions: level := input (a1), then on to AT_LIMIT when the input is at or above the
// limit (BRANCH is BEQ to it, or BNE past it), the delay slot empty.
#define FOLLOW_INPUT(BRANCH, TARGET)            \
    r.sh(a1, level, s0);                        \
    r.lh(v0, limit, s0);                        \
    r.nop();                                    \
    r.slt(v0, a1, v0);                          \
    BRANCH(v0, zero, TARGET, r.nop())

// 4 instructions: v0 := level - fall_step (u16), which the caller stores as the level. Uses v1.
#define LEVEL_FALL()                            \
    r.lhu(v0, level, s0);                       \
    r.lhu(v1, fall_step, s0);                   \
    r.nop();                                    \
    r.subu(v0, v0, v1)

PSX_ROUTINE(80140D60, 80140EF0, 80140F04, 80140F24)
  BLOCK(0x80140D60, 17)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.sw(ra, 24, sp);
    TASK_SCENE_ENTRY(s1, s0, task_rec::entry, v1, a0);
    r.lh(v1, task_rec::link, s0);
    r.nop();
    BLTZ(v1, 0x80140DC0, r.move(a1, zero));           // no link: input 0
  BLOCK(0x80140DA4, 7)
    r.lui(v0, hi(area07::tasks_word));
    r.lw(v0, lo(area07::tasks_word), v0);
    r.sll(a0, v1, 1);                                 // the linked task: tasks + 24 link
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, v0, a0);
    r.lh(a1, input, a0);
  BLOCK(0x80140DC0, 4)
    r.lh(v1, task_rec::step, s0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80140E44, r.lh(a0, level, s0));
  BLOCK(0x80140DD0, 3)
    r.slti(v0, v1, 2);
    BEQ(v0, zero, 0x80140E6C, r.li(v0, 2));
  BLOCK(0x80140DDC, 2)
    BNE(v1, zero, sound_step, r.nop());
  BLOCK(0x80140DE4, 3)                                // 0: follow
    r.slt(v0, a1, a0);
    BEQ(v0, zero, 0x80140E10, r.nop());
  BLOCK(0x80140DF0, 8)                                // the input below the level: fall
    r.li(v0, 2);
    r.sh(v0, task_rec::step, s0);
    LEVEL_FALL();
    J(sound_step, r.sh(v0, level, s0));
  BLOCK(0x80140E10, 6)
    FOLLOW_INPUT(BNE, sound_step);
  BLOCK(at_limit, 7)                                  // held at the limit
    r.lhu(v0, limit, s0);
    r.lhu(v1, hold_time, s0);
    r.sh(v0, level, s0);
    r.li(v0, 1);
    r.sh(v0, task_rec::step, s0);
    J(sound_step, r.sh(v1, task_rec::timer, s0));
  BLOCK(0x80140E44, 7)                                // 1: hold
    r.lhu(v0, task_rec::timer, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    BGEZ(v0, sound_step, r.nop());
  BLOCK(0x80140E60, 3)
    r.li(v0, 2);
    J(sound_step, r.sh(v0, task_rec::step, s0));
  BLOCK(0x80140E6C, 2)
    BNE(v1, v0, sound_step, r.nop());                 // not 2: no step action
  BLOCK(fall, 10)                                     // 2: fall
    LEVEL_FALL();
    r.sh(v0, level, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v1, v0, a1);
    BEQ(v1, zero, not_below, r.nop());
  BLOCK(0x80140E9C, 6)                                // below the input: back to it
    FOLLOW_INPUT(BEQ, at_limit);
  BLOCK(0x80140EB4, 2)
    J(sound_step, r.sh(zero, task_rec::step, s0));
  BLOCK(not_below, 2)
    BGEZ(v0, sound_step, r.nop());
  BLOCK(0x80140EC4, 2)                                // below 0: level 0, follow
    r.sh(zero, level, s0);
    r.sh(zero, task_rec::step, s0);
  BLOCK(sound_step, 4)
    r.lh(v0, level, s0);
    r.nop();
    BLEZ(v0, level_off, r.lh(a1, handle, s0));
  BLOCK(0x80140EDC, 2)
    BGEZ(a1, move, r.li(a0, sound));
  BLOCK(0x80140EE4, 3)
    r.li(a0, 1);
    JAL(res_start_sound, r.li(a1, sound));
  BLOCK(0x80140EF0, 2)
    J(height, r.sh(v0, handle, s0));
  BLOCK(move, 3)
    r.li(a2, sound_range);
    JAL(res_move_sound, r.move(a3, s1));
  BLOCK(0x80140F04, 2)
    J(height, r.nop());
  BLOCK(level_off, 2)
    BLTZ(a1, height, r.nop());
  BLOCK(0x80140F14, 4)
    r.lh(a1, handle, s0);
    r.li(a0, sound);
    JAL(res_stop_sound, r.nop());
  BLOCK(0x80140F24, 2)
    r.li(v0, -1);
    r.sh(v0, handle, s0);
  BLOCK(height, 12)                                   // rest y + level x scale
    r.lh(v0, level, s0);
    r.lh(v1, scale, s0);
    r.nop();
    r.mult(v0, v1);
    r.lhu(a0, rest_y, s1);
    r.mflo(v0);
    r.addu(v0, a0, v0);
    r.sh(v0, scene_entry_rec::pos + 2, s1);
    r.lh(v1, scene_entry_rec::model, s1);
    r.nop();
    BLTZ(v1, done, r.sll(v1, v1, 5));
  BLOCK(0x80140F5C, 5)
    r.lui(a0, hi(gv_scene_models));
    r.lw(a0, lo(gv_scene_models), a0);
    r.nop();
    r.addu(v1, a0, v1);
    r.sh(v0, model_y, v1);
  BLOCK(done, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
