// area14's scenery toggle task 0x801403DC (a0 = task_rec T; v0 = 0 on every path). It stands
// still while the first task of main_rec.tasks is at step 5 or main_rec.game_mode is 19;
// otherwise, with E its scene entry (main_rec.scene_entries + 56 x T.entry) and M the
// gv_scene_models entry E +0x0E names (a negative index: none):
//   step 1  step 3 first, res_shake_camera(0), res_start_vibration(0, 1, 3), E's flags bit
//           15 set; with M its word +0x16 := 0 and res_model_at_point(E, index, 1);
//   step 2  the player within 2511 of (0, -2560, 3328) (res_vector_length) and not above
//           y -3119: E's flags bit 15 cleared, M's word +0x16 := -1, step 3;
//   other   nothing.
// Frame 40: s0 (E) +24, s1 (gv_player, step 2) +28, s2 (T) +32, ra +36.
#include "psx_routine.h"
#include "guest/area14/stomper.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area07/task_steps.h"

using namespace psx;
using namespace area14;

namespace {
constexpr uint32_t game_mode = gv_main + main_rec::game_mode;
constexpr uint32_t done = 0x80140548;
constexpr int16_t model_mark = 0x16;                   // s16 of the gv_scene_models entry
}  // namespace

PSX_ROUTINE(801403DC, 80140484, 80140494, 801404CC, 801404F4)
  BLOCK(0x801403DC, 14)
    r.addiu(sp, sp, -40);
    r.sw(s2, 32, sp);
    r.move(s2, a0);
    r.sw(ra, 36, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.lui(v0, hi(area07::tasks_word));
    r.lw(v0, lo(area07::tasks_word), v0);
    r.nop();
    r.lh(v1, task_rec::step, v0);
    r.nop();
    r.li(v0, scenery_first_task_hold);
    BEQ(v1, v0, done, r.nop());                       // the first task at step 5
  BLOCK(0x80140414, 6)
    r.lui(v0, hi(game_mode));
    r.lhu(v0, lo(game_mode), v0);
    r.nop();
    r.li(v1, scenery_rest_mode);
    BEQ(v0, v1, done, r.nop());                       // game mode 19
  BLOCK(0x8014042C, 12)
    TASK_SCENE_ENTRY(s0, s2, task_rec::entry, v1, a0);
    r.lh(v1, task_rec::step, s2);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80140474, r.slti(v0, v1, 2));
  BLOCK(0x8014045C, 2)
    BNE(v0, zero, done, r.li(v0, 2));
  BLOCK(0x80140464, 2)
    BEQ(v1, v0, 0x801404D4, r.nop());
  BLOCK(0x8014046C, 2)
    J(done, r.nop());
  BLOCK(0x80140474, 4)                                // 1: set the mark
    r.li(v0, 3);
    r.sh(v0, task_rec::step, s2);                     // step 3 before the calls
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x80140484, 4)
    r.move(a0, zero);
    r.li(a1, 1);
    JAL(res_start_vibration, r.li(a2, 3));
  BLOCK(0x80140494, 6)
    r.lhu(v0, scene_entry_rec::flags, s0);
    r.lh(v1, scene_entry_rec::model, s0);
    r.ori(v0, v0, scene_mark);
    r.sh(v0, scene_entry_rec::flags, s0);
    BLTZ(v1, done, r.sll(v1, v1, 5));                 // no scene model
  BLOCK(0x801404AC, 8)
    r.lui(v0, hi(gv_scene_models));
    r.lw(v0, lo(gv_scene_models), v0);
    r.move(a0, s0);
    r.addu(v0, v0, v1);
    r.sh(zero, model_mark, v0);
    r.lh(a1, scene_entry_rec::model, s0);
    JAL(res_model_at_point, r.li(a2, 1));
  BLOCK(0x801404CC, 2)
    J(done, r.nop());
  BLOCK(0x801404D4, 8)                                // 2: wait for the player near the point
    r.lui(s1, hi(gv_player));
    r.addiu(s1, s1, lo(gv_player));
    r.lw(a0, actor_rec::pos, s1);
    r.lw(a1, actor_rec::pos + 4, s1);
    r.lw(a2, actor_rec::pos + 8, s1);
    r.addiu(a1, a1, -scenery_point_y);
    JAL(res_vector_length, r.addiu(a2, a2, -scenery_point_z));
  BLOCK(0x801404F4, 3)
    r.slti(v0, v0, scenery_reach);
    BEQ(v0, zero, done, r.nop());                     // too far
  BLOCK(0x80140500, 5)
    r.lw(v0, actor_rec::pos + 4, s1);
    r.nop();
    r.slti(v0, v0, scenery_top);
    BNE(v0, zero, done, r.nop());                     // above the top
  BLOCK(0x80140514, 5)
    r.lhu(v0, scene_entry_rec::flags, s0);
    r.lh(v1, scene_entry_rec::model, s0);
    r.andi(v0, v0, 0x7FFF);
    BLTZ(v1, 0x80140540, r.sh(v0, scene_entry_rec::flags, s0));
  BLOCK(0x80140528, 6)
    r.lui(v0, hi(gv_scene_models));
    r.lw(v0, lo(gv_scene_models), v0);
    r.sll(v1, v1, 5);
    r.addu(v0, v0, v1);
    r.li(v1, -1);
    r.sh(v1, model_mark, v0);
  BLOCK(0x80140540, 2)
    r.li(v0, 3);
    r.sh(v0, task_rec::step, s2);
  BLOCK(done, 7)
    r.move(v0, zero);
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
