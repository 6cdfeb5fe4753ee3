// The axis-scaling scenery task: a scene entry stretched along one axis by a 4.12 level
// (0x1000 = 1.0) kept in the task, which follows a driving task's value upward, is held at
// full size and falls back to a rest level; a looping sound plays at the entry while the
// level is away from rest.
//
// The task: +0x02 step (0 follow, 1 hold, 2 fall back), +0x04 the scene entry E
// (main_rec.scene_entries + 56 * index), +0x06 the level, +0x08 the axis (0 x, 1 z, else y),
// +0x0A the driving task (main_rec.tasks + 24 * index; negative: none), +0x0C the hold
// count, +0x0E the fall per call, +0x10 the rest level, +0x12 the hold countdown, +0x14 the
// sound's handle (negative: none). Every comparison is a signed 16-bit one.
//
//   set-up (0x80143BF8)  E's mode nibble := 1; step 0, countdown 0, no sound, the level at
//                        rest; E's base vector (+0x06) saved as its current vector (+0x32);
//                        the driving task's +0x06 := 0x1000; the rescale when E has a model.
//                        Frame 24 bytes, ra at sp+16; a1 the task, a2 E, a3 gv_main + 0x8000.
//   step (0x80143CC0)    target := the driving task's +0x16 (the rest level when there is no
//                        driving task, so that such a task rests instead of comparing against
//                        a stale register); step 0: a target below the level starts the fall
//                        (step 2), otherwise the level follows it, clamped at 0x1000, where
//                        the hold starts (step 1, countdown := hold count); step 1: the
//                        countdown runs out below 0 (step 2); step 2: the level falls by +0x0E
//                        and ends at the target when below it, else at rest when below that
//                        (step 0). Then the sound: away from rest res_start_sound(1, 127) when
//                        none plays, else res_move_sound(127, handle, 0x1800, E); at rest
//                        res_stop_sound(127, handle) and no handle. Then the rescale. Frame 32
//                        bytes: s0 (the task) at sp+16, s1 (E) at sp+20, ra at sp+24.
//   rescale (0x80143E94) a0 = E, a1 = the task: the factors (0x1000 but the level on the
//                        axis) at sp+16..21; E's base vector on the axis := current vector *
//                        level / 4096 truncated toward zero; then, when E has a model,
//                        res_scale_instance_matrix(factors, its matrix). Frame 32 bytes, ra at
//                        sp+24.
#include "psx_routine.h"
#include "shared/scene_entry_mode.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t main_hi = gv_main + 0x8000;
constexpr int16_t entries_off = static_cast<int16_t>(main_rec::scene_entries - 0x8000);
constexpr int16_t tasks_off = static_cast<int16_t>(main_rec::tasks - 0x8000);
constexpr uint32_t entries_word = gv_main + main_rec::scene_entries;
constexpr uint32_t tasks_word = gv_main + main_rec::tasks;
constexpr int16_t level = task_rec::timer;
constexpr int16_t axis = task_rec::link;
constexpr int16_t driver = task_rec::arg_0a;
constexpr int16_t hold_count = task_rec::arg, fall = task_rec::arg_0e, rest = task_rec::arg_10;
constexpr int16_t countdown = task_rec::work, handle = 0x14;
constexpr int16_t driver_value = 0x16;             // the driving task's published level
constexpr int16_t base_x = scene_entry_rec::base_vec, base_y = base_x + 2, base_z = base_x + 4;
constexpr int16_t full_x = scene_entry_rec::path_count, full_y = full_x + 2, full_z = full_x + 4;
constexpr int16_t one = 0x1000;
constexpr int16_t loop_sound = 127;
constexpr uint32_t sound_range = 0x1800;
constexpr uint32_t rescale = 0x80143E94;
}  // namespace

PSX_ROUTINE(80143BF8, 80143CB0)
  BLOCK(0x80143BF8, 34)
    r.addiu(sp, sp, -24);
    r.move(a1, a0);
    r.sw(ra, 16, sp);
    r.la(a3, main_hi);
    r.lh(v0, task_rec::entry, a1);
    r.lw(v1, entries_off, a3);
    r.sll(a2, v0, 3);
    r.subu(a2, a2, v0);
    r.sll(a2, a2, 3);
    r.addu(a2, a2, v1);                               // E
    SCENE_ENTRY_MODE(a2, scene_mode_hold, r.nop());
    r.sh(zero, task_rec::step, a1);
    r.sh(zero, countdown, a1);
    r.li(v0, -1);
    r.sh(v0, handle, a1);
    r.lhu(v0, rest, a1);
    r.nop();
    r.sh(v0, level, a1);                              // at rest
    r.lhu(v0, base_x, a2);                            // the unscaled vector kept
    r.lhu(v1, base_y, a2);
    r.nop();
    r.sh(v0, full_x, a2);
    r.lhu(v0, base_z, a2);
    r.sh(v1, full_y, a2);
    r.sh(v0, full_z, a2);
    r.lh(v0, driver, a1);
    r.nop();
    BLTZ(v0, 0x80143C98, r.sll(v1, v0, 1));
  BLOCK(0x80143C80, 6)
    r.addu(v1, v1, v0);
    r.lw(v0, tasks_off, a3);
    r.sll(v1, v1, 3);
    r.addu(v1, v1, v0);
    r.li(v0, one);
    r.sh(v0, task_rec::timer, v1);
  BLOCK(0x80143C98, 4)
    r.lh(v0, scene_entry_rec::model, a2);
    r.nop();
    BLTZ(v0, 0x80143CB0, r.nop());
  BLOCK(0x80143CA8, 2)
    JAL(rescale, r.move(a0, a2));
  BLOCK(0x80143CB0, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(80143CC0, 80143E34, 80143E48, 80143E68, 80143E7C)
  BLOCK(0x80143CC0, 17)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lui(v1, hi(entries_word));
    r.lw(v1, lo(entries_word), v1);
    r.lh(v0, task_rec::entry, s0);
    r.nop();
    r.sll(s1, v0, 3);
    r.subu(s1, s1, v0);
    r.sll(s1, s1, 3);
    r.addu(s1, s1, v1);                               // E
    r.lh(v0, driver, s0);
    r.nop();
    BLTZ(v0, 0x80143D20, r.lh(a1, rest, s0));             // no driving task: the target is the rest level
  BLOCK(0x80143D04, 7)
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.lui(a0, hi(tasks_word));
    r.lw(a0, lo(tasks_word), a0);
    r.sll(v1, v1, 3);
    r.addu(v1, v1, a0);
    r.lh(a1, driver_value, v1);                       // the target
  BLOCK(0x80143D20, 4)
    r.lh(v1, task_rec::step, s0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80143D84, r.slti(v0, v1, 2));
  BLOCK(0x80143D30, 2)
    BEQ(v0, zero, 0x80143DA8, r.nop());
  BLOCK(0x80143D38, 2)
    BNE(v1, zero, 0x80143E04, r.nop());
    // ---- 0: follow the target upward ----
  BLOCK(0x80143D40, 5)
    r.lh(v0, level, s0);
    r.nop();
    r.slt(v0, a1, v0);
    BEQ(v0, zero, 0x80143D5C, r.li(v0, 2));
  BLOCK(0x80143D54, 2)
    J(0x80143E04, r.sh(v0, task_rec::step, s0));          // the target fell away: fall back
  BLOCK(0x80143D5C, 4)
    r.sh(a1, level, s0);
    r.slti(v0, a1, one);
    BNE(v0, zero, 0x80143E04, r.li(v0, one));
  BLOCK(0x80143D6C, 6)
    r.sh(v0, level, s0);                              // full size: hold it
    r.li(v0, 1);
    r.sh(v0, task_rec::step, s0);
    r.lhu(v0, hold_count, s0);
    J(0x80143E04, r.sh(v0, countdown, s0));
    // ---- 1: hold ----
  BLOCK(0x80143D84, 7)
    r.lhu(v0, countdown, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, countdown, s0);
    r.sll(v0, v0, 16);
    BGEZ(v0, 0x80143E04, r.li(v0, 2));
  BLOCK(0x80143DA0, 2)
    J(0x80143E04, r.sh(v0, task_rec::step, s0));
  BLOCK(0x80143DA8, 3)
    r.li(v0, 2);
    BNE(v1, v0, 0x80143E04, r.nop());
    // ---- 2: fall back ----
  BLOCK(0x80143DB4, 10)
    r.lhu(v0, level, s0);
    r.lhu(v1, fall, s0);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, level, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v1, v0, a1);
    BEQ(v1, zero, 0x80143DE8, r.nop());
  BLOCK(0x80143DDC, 3)
    r.sh(a1, level, s0);                              // below the target: follow again from it
    J(0x80143E04, r.sh(zero, task_rec::step, s0));
  BLOCK(0x80143DE8, 5)
    r.lh(v1, rest, s0);
    r.nop();
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x80143E04, r.nop());
  BLOCK(0x80143DFC, 2)
    r.sh(v1, level, s0);                              // below rest: at rest
    r.sh(zero, task_rec::step, s0);
    // ---- the sound, away from rest ----
  BLOCK(0x80143E04, 5)
    r.lh(v0, level, s0);
    r.lh(v1, rest, s0);
    r.nop();
    BEQ(v0, v1, 0x80143E50, r.nop());
  BLOCK(0x80143E18, 4)
    r.lh(a1, handle, s0);
    r.nop();
    BGEZ(a1, 0x80143E3C, r.li(a0, loop_sound));
  BLOCK(0x80143E28, 3)
    r.li(a0, 1);
    JAL(res_start_sound, r.li(a1, loop_sound));
  BLOCK(0x80143E34, 2)
    J(0x80143E70, r.sh(v0, handle, s0));
  BLOCK(0x80143E3C, 3)
    r.li(a2, sound_range);
    JAL(res_move_sound, r.move(a3, s1));
  BLOCK(0x80143E48, 2)
    J(0x80143E70, r.nop());
  BLOCK(0x80143E50, 4)
    r.lh(a1, handle, s0);
    r.nop();
    BLTZ(a1, 0x80143E70, r.li(a0, loop_sound));
  BLOCK(0x80143E60, 2)
    JAL(res_stop_sound, r.nop());
  BLOCK(0x80143E68, 2)
    r.li(v0, -1);
    r.sh(v0, handle, s0);
  BLOCK(0x80143E70, 3)
    r.move(a0, s1);
    JAL(rescale, r.move(a1, s0));
  BLOCK(0x80143E7C, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(80143E94, 80143F98)
  BLOCK(0x80143E94, 8)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.nop();
    r.lh(v1, level, a1);
    r.lh(v0, axis, a1);
    r.nop();
    BEQ(v0, zero, 0x80143EF8, r.li(a2, one));
  BLOCK(0x80143EB4, 3)
    r.li(a3, 1);
    BEQ(v0, a3, 0x80143F30, r.nop());
    // ---- y ----
  BLOCK(0x80143EC0, 10)
    r.sh(a2, 16, sp);
    r.sh(v1, 18, sp);
    r.sh(a2, 20, sp);
    r.lh(v0, full_y, a0);
    r.nop();
    r.mult(v0, v1);
    r.nop();
    r.mflo(v0);
    BGEZ(v0, 0x80143EEC, r.nop());
  BLOCK(0x80143EE8, 1)
    r.addiu(v0, v0, 4095);
  BLOCK(0x80143EEC, 3)
    r.sra(v0, v0, 12);
    J(0x80143F64, r.sh(v0, base_y, a0));
  BLOCK(0x80143EF8, 10)
    r.sh(v1, 16, sp);
    r.sh(a2, 18, sp);
    r.sh(a2, 20, sp);
    r.lh(v0, full_x, a0);
    r.nop();
    r.mult(v0, v1);
    r.nop();
    r.mflo(v0);
    BGEZ(v0, 0x80143F24, r.nop());
  BLOCK(0x80143F20, 1)
    r.addiu(v0, v0, 4095);
  BLOCK(0x80143F24, 3)
    r.sra(v0, v0, 12);
    J(0x80143F64, r.sh(v0, base_x, a0));
  BLOCK(0x80143F30, 10)
    r.sh(a2, 16, sp);
    r.sh(a2, 18, sp);
    r.sh(v1, 20, sp);
    r.lh(v0, full_z, a0);
    r.nop();
    r.mult(v0, v1);
    r.nop();
    r.mflo(v0);
    BGEZ(v0, 0x80143F5C, r.nop());
  BLOCK(0x80143F58, 1)
    r.addiu(v0, v0, 4095);
  BLOCK(0x80143F5C, 2)
    r.sra(v0, v0, 12);
    r.sh(v0, base_z, a0);
  BLOCK(0x80143F64, 4)
    r.lh(v0, scene_entry_rec::model, a0);
    r.nop();
    BLTZ(v0, 0x80143F98, r.sll(v0, v0, 5));
  BLOCK(0x80143F74, 9)
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.nop();
    r.addu(v0, v0, v1);
    r.lw(a1, scene_model_rec::matrix, v0);
    r.nop();
    r.addiu(a0, sp, 16);
    JAL(res_scale_instance_matrix, r.nop());
  BLOCK(0x80143F98, 4)
    r.lw(ra, 24, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
