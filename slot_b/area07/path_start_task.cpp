// The path task start 0x80140F9C (a0 = task_rec T; v0 = 0) and its wait step 0x80141090.
//
// 0x80140F9C puts T's scene entry E (main_rec.scene_entries + 56 x T.entry) in mode 1, T's
// step and timer to 0, gives E the model index T +0x0C (and that scene model's +0x16 := 0 when
// the index is not negative), then makes T +0x0A passes (the count read before every test):
// the wait step, then, once E is out of mode 1, one step of E's path mover 0x80141134. Frame
// 40: s0 +16 (the pass count), s1 +20 (E), s2 +24 (T), s3 +28 (1), ra +32.
//
// 0x80141090, the wait step (leaf): only while T's step is 0, the timer + 1; once it exceeds
// T.link (signed), step 1, the scene model's +0x16 := -1 (when E.model is not negative) and E
// in mode 2.
#include "psx_routine.h"
#include "shared/scene_entry_mode.h"
#include "slot_b/area07/task_steps.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t wait_step = 0x80141090, path_mover = 0x80141134;
constexpr int16_t passes = task_rec::arg_0a, model_index = task_rec::arg;
constexpr int16_t model_shown = 0x16;             // s16 of a scene model entry: 0 at rest, -1 moving
}  // namespace

PSX_ROUTINE(80140F9C, 80141040, 8014105C)
  BLOCK(0x80140F9C, 30)
    r.addiu(sp, sp, -40);
    r.sw(s2, 24, sp);
    r.move(s2, a0);
    r.sw(s3, 28, sp);
    r.li(s3, scene_mode_hold);
    r.sw(ra, 32, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    TASK_SCENE_ENTRY(s1, s2, task_rec::entry, v1, a0);
    SCENE_ENTRY_MODE(s1, scene_mode_hold, r.nop());
    r.sh(zero, task_rec::step, s2);
    r.sh(zero, task_rec::timer, s2);
    r.lhu(v0, model_index, s2);
    r.nop();
    r.sh(v0, scene_entry_rec::model, s1);
    r.sll(v0, v0, 16);
    r.sra(v1, v0, 16);
    BLTZ(v1, 0x80141028, r.sll(v0, v1, 5));
  BLOCK(0x80141014, 5)
    r.lui(a0, hi(gv_scene_models));
    r.lw(a0, lo(gv_scene_models), a0);
    r.nop();
    r.addu(v0, a0, v0);
    r.sh(zero, model_shown, v0);
  BLOCK(0x80141028, 4)
    r.lh(v0, passes, s2);
    r.nop();
    BLEZ(v0, 0x80141070, r.move(s0, zero));
  BLOCK(0x80141038, 2)                                // each pass
    JAL(wait_step, r.move(a0, s2));
  BLOCK(0x80141040, 5)
    r.lhu(v0, scene_entry_rec::flags, s1);
    r.nop();
    r.andi(v0, v0, scene_mode_mask);
    BEQ(v0, s3, 0x8014105C, r.nop());                 // still waiting: no path step
  BLOCK(0x80141054, 2)
    JAL(path_mover, r.move(a0, s1));
  BLOCK(0x8014105C, 5)
    r.lh(v0, passes, s2);
    r.addiu(s0, s0, 1);
    r.slt(v0, s0, v0);
    BNE(v0, zero, 0x80141038, r.nop());
  BLOCK(0x80141070, 8)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_ROUTINE(80141090)
  BLOCK(0x80141090, 12)
    TASK_SCENE_ENTRY(a1, a0, task_rec::entry, v1, a2);
    r.lh(v0, task_rec::step, a0);
    r.nop();
    BNE(v0, zero, 0x80141128, r.nop());         // the wait is over already
  BLOCK(0x801410C0, 10)
    r.lhu(v0, task_rec::timer, a0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, a0);
    r.lh(v1, task_rec::link, a0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x80141128, r.li(v0, 1));           // the timer not yet past the link
  BLOCK(0x801410E8, 5)                                // the wait is over
    r.sh(v0, task_rec::step, a0);
    r.lh(v1, scene_entry_rec::model, a1);
    r.nop();
    BLTZ(v1, 0x80141114, r.sll(v1, v1, 5));
  BLOCK(0x801410FC, 6)
    r.lui(v0, hi(gv_scene_models));
    r.lw(v0, lo(gv_scene_models), v0);
    r.nop();
    r.addu(v1, v0, v1);
    r.li(v0, -1);
    r.sh(v0, model_shown, v1);
  BLOCK(0x80141114, 5)
    SCENE_ENTRY_MODE(a1, scene_mode_travel, r.nop());
  BLOCK(0x80141128, 2)
    JR(ra, r.move(v0, zero));
PSX_END
