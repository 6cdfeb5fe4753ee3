// area15's level follower task 0x801400C4 (a0 = task_rec T, v0 = 0 on every path). T+0x12 is
// a level that follows the target G (the s16 +0x16 of task T.link; 0 when T.link is
// negative): T +0x0A is its limit, T +0x0C the hold time, T +0x0E the fall per call, T +0x10
// the height per level unit, T +0x14 the base height of E (the task's scene entry).
//   step 0 follow: G below the level: step 2 and the level down by the fall; else level := G,
//          and at G >= limit: level := limit, step 1, timer := hold time.
//   step 1 hold: timer - 1; below 0: step 2.
//   step 2 fall: level - fall = n; n < G: level := G, then as step 0 at the limit, else step
//          0; n >= G but below 0: level 0, step 0.
//   other steps: no step logic.
// Then, whatever the step: level above 0 -> sound 0x7F started (no handle yet: the handle
// kept in the s16 at 0x80141B3C) or moved to E (range 0x2000); level 0 or less with a handle
// -> stopped, handle -1. E's base y and current y := T +0x14 + level x factor, E +0x0C := 0,
// E's model's y (when E.model is not negative) the same; the model of companion task C =
// T +0x16 (when C and its +0x0C are not negative) := C +0x08 + level x factor. All 16-bit.
// Frame 32: s0 (T) +16, s1 (0x80140000) +20, s2 (E) +24, ra +28.
#include "psx_routine.h"
#include "guest/area15/riders.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area07/task_steps.h"

using namespace psx;
using namespace area15_riders;

namespace {
constexpr uint32_t tasks_word = gv_main + main_rec::tasks;   // 0x800F4570
constexpr int16_t limit = task_rec::arg_0a, hold_time = task_rec::arg, fall = task_rec::arg_0e;
constexpr int16_t factor = task_rec::arg_10, level = task_rec::work, base_height = task_rec::work_14;
constexpr int16_t companion = task_rec::work_16, target = task_rec::work_16;
constexpr int16_t companion_height = 0x08, companion_model = 0x0C;
constexpr int16_t entry_base_y = scene_entry_rec::base_pos + 2, entry_cur_y = scene_entry_rec::cur_pos + 2;
constexpr int16_t model_y = scene_model_rec::pos + 2;
constexpr uint32_t handle_base = 0x80140000;
constexpr int16_t handle = static_cast<int16_t>(level_sound_handle - handle_base);
constexpr uint32_t level_sound = 0x7F;
constexpr int16_t sound_range = 0x2000;
constexpr int16_t holding = 1, falling = 2;
constexpr uint32_t sound = 0x8014022C, place = 0x80140294, done = 0x80140380;
constexpr uint32_t set_level = 0x80140228, at_limit = 0x80140208;
}  // namespace

// The body "carries the same guest code for the blocks reachable from its extra entries (80140258, 8014026C,
// 8014028C, 80140294, 801402E0, 80140310, 80140320, 80140350, 80140380)".
PSX_BODY_ACCEPTS(801400C4, 80140258, 8014026C, 8014028C, 80140294, 801402E0, 80140310, 80140320, 80140350,
                 80140380)
PSX_ROUTINE(801400C4, 80140258, 8014026C, 8014028C)
  BLOCK(0x801400C4, 20)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    TASK_SCENE_ENTRY(s2, s0, task_rec::entry, v1, s2);
    r.lh(v1, task_rec::link, s0);
    r.lui(a1, hi(tasks_word));
    r.lw(a1, lo(tasks_word), a1);
    r.lui(s1, hi(handle_base));
    BLTZ(v1, 0x8014012C, r.move(a0, zero));            // no link: target 0
  BLOCK(0x80140114, 6)                                 // the linked task's +0x16
    r.sll(v0, v1, 1);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.addu(v0, a1, v0);
    r.lh(a0, target, v0);
    r.nop();
  BLOCK(0x8014012C, 4)
    r.lh(v1, task_rec::step, s0);
    r.li(v0, holding);
    BEQ(v1, v0, 0x801401A8, r.slti(v0, v1, 2));
  BLOCK(0x8014013C, 2)
    BEQ(v0, zero, 0x80140154, r.li(v0, falling));
  BLOCK(0x80140144, 2)
    BEQ(v1, zero, 0x80140164, r.nop());
  BLOCK(0x8014014C, 2)
    J(sound, r.nop());
  BLOCK(0x80140154, 2)
    BEQ(v1, v0, 0x801401CC, r.nop());
  BLOCK(0x8014015C, 2)
    J(sound, r.nop());
  BLOCK(0x80140164, 5)                                 // step 0: follow
    r.lh(v0, level, s0);
    r.nop();
    r.slt(v0, a0, v0);
    BEQ(v0, zero, 0x8014018C, r.li(v0, falling));
  BLOCK(0x80140178, 5)                                 // the target below the level: the fall starts
    r.sh(v0, task_rec::step, s0);
    r.lhu(v0, level, s0);
    r.lhu(v1, fall, s0);
    J(set_level, r.subu(v0, v0, v1));
  BLOCK(0x8014018C, 5)                                 // the level takes the target
    r.lh(v1, limit, s0);
    r.li(a1, holding);
    r.slt(v0, a0, v1);
    BNE(v0, zero, set_level, r.move(v0, a0));
  BLOCK(0x801401A0, 2)
    J(at_limit, r.nop());
  BLOCK(0x801401A8, 7)                                 // step 1: hold
    r.lhu(v0, task_rec::timer, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    BGEZ(v0, sound, r.li(v0, falling));
  BLOCK(0x801401C4, 2)
    J(sound, r.sh(v0, task_rec::step, s0));
  BLOCK(0x801401CC, 10)                                // step 2: fall
    r.lhu(v0, level, s0);
    r.lhu(v1, fall, s0);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, level, s0);
    r.sll(v0, v0, 16);
    r.sra(v1, v0, 16);
    r.slt(v0, v1, a0);
    BEQ(v0, zero, 0x8014021C, r.nop());
  BLOCK(0x801401F4, 5)                                 // fallen below the target: back to it
    r.lh(v1, limit, s0);
    r.li(a1, holding);
    r.slt(v0, a0, v1);
    BNE(v0, zero, 0x80140224, r.move(v0, a0));
  BLOCK(0x80140208, 5)                                 // at the limit (v1): hold there
    r.lhu(v0, hold_time, s0);
    r.sh(v1, level, s0);
    r.sh(a1, task_rec::step, s0);
    J(sound, r.sh(v0, task_rec::timer, s0));
  BLOCK(0x8014021C, 2)
    BGEZ(v1, sound, r.move(v0, zero));
  BLOCK(0x80140224, 1)                                 // following again (below 0: at 0)
    r.sh(zero, task_rec::step, s0);
  BLOCK(0x80140228, 1)
    r.sh(v0, level, s0);
  BLOCK(0x8014022C, 4)                                 // the level's sound
    r.lh(v0, level, s0);
    r.nop();
    BLEZ(v0, 0x80140274, r.nop());
  BLOCK(0x8014023C, 4)
    r.lh(a1, handle, s1);
    r.nop();
    BGEZ(a1, 0x80140260, r.li(a0, level_sound));
  BLOCK(0x8014024C, 3)
    r.li(a0, 1);
    JAL(res_start_sound, r.li(a1, level_sound));
  BLOCK(0x80140258, 2)
    J(place, r.sh(v0, handle, s1));
  BLOCK(0x80140260, 3)
    r.li(a2, sound_range);
    JAL(res_move_sound, r.move(a3, s2));
  BLOCK(0x8014026C, 2)
    J(place, r.nop());
  BLOCK(0x80140274, 4)
    r.lh(a1, handle, s1);
    r.li(a0, level_sound);
    BLTZ(a1, place, r.nop());
  BLOCK(0x80140284, 2)
    JAL(res_stop_sound, r.nop());
  BLOCK(0x8014028C, 2)
    r.li(v0, -1);
    r.sh(v0, handle, s1);
  BLOCK(0x80140294, 19)                                // E's height from the level
    r.lhu(v0, level, s0);
    r.lhu(v1, factor, s0);
    r.lhu(a0, base_height, s0);
    r.mult(v0, v1);
    r.mflo(v0);
    r.nop();                                           // filler
    r.nop();
    r.addu(v0, a0, v0);
    r.sh(v0, entry_base_y, s2);
    r.sh(zero, scene_entry_rec::leg_step, s2);
    r.sh(v0, entry_cur_y, s2);
    r.lh(v1, scene_entry_rec::model, s2);
    r.nop();                                           // filler
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    BLTZ(v1, 0x80140310, r.nop());
  BLOCK(0x801402E0, 12)                                // and its model's
    r.lhu(a1, level, s0);
    r.lhu(a2, factor, s0);
    r.lhu(a3, base_height, s0);
    r.mult(a1, a2);
    r.lui(a0, hi(gv_scene_models));
    r.lw(a0, lo(gv_scene_models), a0);
    r.sll(v1, v1, 5);
    r.mflo(a1);
    r.addu(a1, a3, a1);
    r.addu(v1, a0, v1);
    r.sh(a1, model_y, v1);
    r.nop();                                           // filler
  BLOCK(0x80140310, 4)                                 // the companion task's model
    r.lh(v1, companion, s0);
    r.nop();
    BLTZ(v1, done, r.nop());
  BLOCK(0x80140320, 12)
    r.lui(v0, hi(tasks_word));
    r.lw(v0, lo(tasks_word), v0);
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, v0, a0);
    r.lh(v1, companion_model, a0);
    r.lhu(a1, companion_height, a0);
    r.lhu(a2, level, s0);
    r.lhu(a3, factor, s0);
    BLTZ(v1, done, r.nop());
  BLOCK(0x80140350, 12)
    r.mult(a2, a3);
    r.lui(v0, hi(gv_scene_models));
    r.lw(v0, lo(gv_scene_models), v0);
    r.sll(v1, v1, 5);
    r.addu(v1, v0, v1);
    r.nop();                                           // filler
    r.nop();
    r.nop();
    r.nop();
    r.mflo(a2);
    r.addu(a1, a1, a2);
    r.sh(a1, model_y, v1);
  BLOCK(0x80140380, 7)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
