// The ambient sound tasks of area03: one task_rec T holds three sound handles - T.link for
// sound 145 (placed at a point the scene chooses), T.arg_0a for 183 and T.arg_0c for 184 -
// and T.arg_0e the index of the task that gates sound 145 in scene 78 (its step 0 holds
// the sound back). Neither handler touches T.step; both return v0 = 0. Only scene 78's
// update looks at a handle's sign (a negative T.link starts sound 145 there); everywhere else
// the handles go to the resident routines as the fields hold them.
#include "psx_routine.h"
#include "guest/area03/task_events.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area03/task_steps.h"

using namespace psx;

namespace {
constexpr uint32_t page = 0x800F0000;
constexpr int16_t in_page(uint32_t a) { return static_cast<int16_t>(a - page); }
constexpr int16_t scene_id_at = in_page(gv_main + main_rec::scene_id);
constexpr int16_t point_id = static_cast<int16_t>(ambient_point_sound);
constexpr int16_t param = static_cast<int16_t>(ambient_param);

// v0 := the gating task's step (T in s0); ten instructions, the last a load.
PSX_INLINE void gate_step(Cpu& r) {
    a03::task_numbered(r, a0, s0, task_rec::arg_0e);
    r.lh(v0, task_rec::step, a0);
    r.nop();
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Set-up (0x80143A1C). T.arg_0a and T.arg_0c := -1 first, so that a set-up that skips 183
// and 184 leaves no stale word (the task's own arguments, or a handle another owner now has)
// for the update to refresh as if it were this task's sound. Sound 145 started
// (res_start_sound(1, 145) into T.link) unless the scene is 78 and the gating task is at
// step 0. Then res_query_status(13): 5 leaves 183 and 184 unstarted (both fields -1) and
// calls res_audio_query(1), and res_audio_status() when that answers negative; any other
// answer starts 183 into T.arg_0a and 184 into T.arg_0c.
// Frame 24 bytes: s0 (T) at sp+16, ra at sp+20.
PSX_ROUTINE(80143A1C, 80143A84, 80143A90, 80143AA4, 80143AB4, 80143AC4, 80143AD4)
  BLOCK(0x80143A1C, 12)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(v0, -1);                                     // 183 and 184 not running yet
    r.sh(v0, task_rec::arg_0a, s0);
    r.sh(v0, task_rec::arg, s0);
    r.lui(v1, hi(page));
    r.lhu(v1, scene_id_at, v1);
    r.li(v0, static_cast<int16_t>(ambient_gated_scene));
    BNE(v1, v0, 0x80143A78, r.nop());
  BLOCK(0x80143A4C, 11)
    gate_step(r);
    BEQ(v0, zero, 0x80143A88, r.nop());
  BLOCK(0x80143A78, 3)
    r.li(a0, 1);
    JAL(res_start_sound, r.li(a1, point_id));
  BLOCK(0x80143A84, 1)
    r.sh(v0, task_rec::link, s0);
  BLOCK(0x80143A88, 2)
    JAL(res_query_status, r.li(a0, static_cast<int16_t>(trigger_status_selector)));
  BLOCK(0x80143A90, 3)
    r.li(v1, static_cast<int16_t>(trigger_status_on));
    BNE(v0, v1, 0x80143ABC, r.li(a0, 1));
  BLOCK(0x80143A9C, 2)
    JAL(res_audio_query, r.nop());
  BLOCK(0x80143AA4, 2)
    BGEZ(v0, 0x80143AD8, r.nop());
  BLOCK(0x80143AAC, 2)
    JAL(res_audio_status, r.nop());
  BLOCK(0x80143AB4, 2)
    J(0x80143AD8, r.nop());
  BLOCK(0x80143ABC, 2)
    JAL(res_start_sound, r.li(a1, static_cast<int16_t>(ambient_sound_b)));
  BLOCK(0x80143AC4, 4)
    r.sh(v0, task_rec::arg_0a, s0);
    r.li(a0, 1);
    JAL(res_start_sound, r.li(a1, static_cast<int16_t>(ambient_sound_c)));
  BLOCK(0x80143AD4, 1)
    r.sh(v0, task_rec::arg, s0);
  BLOCK(0x80143AD8, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---------------------------------------------------------------------------------------
// Update (0x80143AEC). Scene 78: the gating task at step 0 leaves sound 145 alone; else a
// negative T.link starts it (res_start_sound(1, 145), not moved in that call), and a
// running one is moved: res_move_sound(145, T.link, 6144, &(0, -320, 3584)). Any other
// scene: res_move_sound(145, T.link, 6144, &(0, -8264, -9728)), whatever T.link holds. Then,
// unless res_query_status(13) answers 5, res_set_sound_params(handle, 4096, 4096) for 183
// and for 184, with the handles as T.arg_0a and T.arg_0c hold them.
// Frame 40 bytes: the point at sp+16, s0 (T) at sp+24, s1 (5, the status to skip) at
// sp+28, ra at sp+32.
PSX_ROUTINE(80143AEC, 80143B64, 80143BA0, 80143BA8, 80143BC0, 80143BD0)
  BLOCK(0x80143AEC, 11)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 32, sp);
    r.sw(s1, 28, sp);
    r.li(s1, static_cast<int16_t>(trigger_status_on));
    r.lui(v1, hi(page));
    r.lhu(v1, scene_id_at, v1);
    r.li(v0, static_cast<int16_t>(ambient_gated_scene));
    BNE(v1, v0, 0x80143BE8, r.nop());
  BLOCK(0x80143B18, 11)
    gate_step(r);
    BEQ(v0, zero, 0x80143BA0, r.nop());
  BLOCK(0x80143B44, 4)
    r.lh(a1, task_rec::link, s0);
    r.nop();
    BGEZ(a1, 0x80143B70, r.nop());
  BLOCK(0x80143B54, 4)                                // not running: start it
    r.li(a0, 1);
    r.li(a1, point_id);
    JAL(res_start_sound, r.nop());
  BLOCK(0x80143B64, 3)
    r.sh(v0, task_rec::link, s0);
    J(0x80143BA0, r.nop());
  BLOCK(0x80143B70, 6)                                // scene 78's point
    r.sh(zero, 16, sp);
    r.li(v0, -320);
    r.sh(v0, 18, sp);
    r.li(v0, 3584);
    r.sh(v0, 20, sp);
    r.nop();
  BLOCK(0x80143B88, 6)
    r.lh(a1, task_rec::link, s0);
    r.li(a0, point_id);
    r.li(a2, static_cast<int16_t>(ambient_sound_range));
    r.addiu(a3, sp, 16);
    JAL(res_move_sound, r.nop());
  BLOCK(0x80143BA0, 2)
    JAL(res_query_status, r.li(a0, static_cast<int16_t>(trigger_status_selector)));
  BLOCK(0x80143BA8, 2)
    BEQ(v0, s1, 0x80143BD0, r.lh(a0, task_rec::arg_0a, s0));
  BLOCK(0x80143BB0, 4)
    r.nop();                                          // filler
    r.li(a1, param);
    JAL(res_set_sound_params, r.li(a2, param));
  BLOCK(0x80143BC0, 4)
    r.lh(a0, task_rec::arg, s0);
    r.li(a1, param);
    JAL(res_set_sound_params, r.li(a2, param));
  BLOCK(0x80143BD0, 6)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 40));
    // ---- any other scene ----
  BLOCK(0x80143BE8, 8)
    r.lh(a1, task_rec::link, s0);
    r.li(v0, -8264);
    r.nop();                                          // filler
    r.sh(zero, 16, sp);
    r.sh(v0, 18, sp);
    r.li(v0, -9728);
    J(0x80143B88, r.sh(v0, 20, sp));
PSX_END
