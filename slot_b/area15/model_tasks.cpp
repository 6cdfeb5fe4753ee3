// Two of area15's scene-task routines (a0 = task_rec T, v0 = 0 on every path); E is the task's
// scene entry (main_rec.scene_entries + 56 x T.entry), model m an entry of gv_scene_models.
//
//   0x8014039C  the two-sound set-up of the turning model task: step 0, timer 0; m = T +0x0C
//               not negative: T.link := model m's y (+0x12); T +0x14 := T +0x0A. Then T +0x0A
//               0 (finished): step 1, model m's +0x16 := 0 (only for m not negative: the
//               index names no model otherwise), E's flags bit 15, res_refresh_scene_state()
//               (a0 left holding E, a1 m). Otherwise T +0x14 := res_start_sound(1, 0xB1), T
//               +0x16 := res_start_sound(1, 0xB2): two sounds started on every such call.
//               Frame 24: s0 (T) +16, ra +20.
//   0x80140938  the model binding task: res_task_set_model(T.link, E, T + 0x0E) on every
//               call, whatever the step (a3 as left). Frame 24: ra +16.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area07/task_steps.h"

using namespace psx;

namespace {
constexpr int16_t model_index = task_rec::arg, rate = task_rec::arg_0a;
constexpr int16_t sound_a = task_rec::work_14, sound_b = task_rec::work_16;
constexpr uint32_t sound_id_a = 0xB1, sound_id_b = 0xB2;
constexpr int16_t model_y = scene_model_rec::pos + 2;
constexpr int16_t finished = 1;

// The model index just loaded into a1 names a model: the finished case may clear its word.
PSX_INLINE bool names_model(const Cpu& r) { return static_cast<int32_t>(r.get(a1)) >= 0; }
}  // namespace

// The body "carries the same guest code for the blocks reachable from its extra entries (80140448, 8014045C,
// 8014046C, 80140470)".
PSX_BODY_ACCEPTS(8014039C, 80140448, 8014045C, 8014046C, 80140470)
PSX_ROUTINE(8014039C, 80140448, 8014045C, 8014046C)
  BLOCK(0x8014039C, 18)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    TASK_SCENE_ENTRY(a0, s0, task_rec::entry, v1, a0);
    r.sh(zero, task_rec::step, s0);
    r.sh(zero, task_rec::timer, s0);
    r.lh(a1, model_index, s0);
    r.nop();
    BLTZ(a1, 0x80140400, r.nop());
  BLOCK(0x801403E4, 7)                                 // the model's height kept in T.link
    r.lui(v0, hi(gv_scene_models));
    r.lw(v0, lo(gv_scene_models), v0);
    r.sll(v1, a1, 5);
    r.addu(v0, v0, v1);
    r.lhu(v0, model_y, v0);
    r.nop();
    r.sh(v0, task_rec::link, s0);
  BLOCK(0x80140400, 5)
    r.lhu(v0, rate, s0);
    r.nop();
    r.sh(v0, sound_a, s0);
    BNE(v0, zero, 0x80140450, r.nop());
  BLOCK(0x80140414, 13)                                // rate 0: finished at once
    r.li(v0, finished);
    r.sh(v0, task_rec::step, s0);
    r.lh(a1, model_index, s0);
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.sll(v0, a1, 5);
    r.addu(v1, v1, v0);
    if (names_model(r))
        r.sh(zero, scene_model_rec::flag_16, v1);
    else
        r.nop();                                       // no model: its word is left alone
    r.lhu(v0, scene_entry_rec::flags, a0);
    r.nop();
    r.ori(v0, v0, 0x8000);
    JAL(res_refresh_scene_state, r.sh(v0, scene_entry_rec::flags, a0));
  BLOCK(0x80140448, 2)
    J(0x80140470, r.nop());
  BLOCK(0x80140450, 3)                                 // running: the two continuing sounds
    r.li(a0, 1);
    JAL(res_start_sound, r.li(a1, sound_id_a));
  BLOCK(0x8014045C, 4)
    r.sh(v0, sound_a, s0);
    r.li(a0, 1);
    JAL(res_start_sound, r.li(a1, sound_id_b));
  BLOCK(0x8014046C, 1)
    r.sh(v0, sound_b, s0);
  BLOCK(0x80140470, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// "The body accepts only 0x80140978 (as entry or resume pc)".
PSX_BODY_ACCEPTS(80140938, 80140978)
PSX_ROUTINE(80140938, 80140978)
  BLOCK(0x80140938, 16)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    TASK_SCENE_ENTRY(a1, a0, task_rec::entry, v1, a1);
    r.addiu(a2, a0, task_rec::arg_0e);
    r.lh(a0, task_rec::link, a0);
    r.nop();                                           // filler
    r.nop();
    JAL(res_task_set_model, r.nop());
  BLOCK(0x80140978, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
