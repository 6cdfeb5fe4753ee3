// The delayed mode switch task 0x80140ED4 (a0 = task_rec T, v0 = 0). T's scene entry E is
// main_rec.scene_entries + 56 x T.entry.
//   step 0  T.timer + 1 (16 bits); once it is past the delay T.link (signed): step 1, the
//           scene model E +0x0E (when not negative) marked with -1 in its +0x16, and E in
//           mode 2 (the other twelve flag bits kept);
//   step 1  while E +0x32 equals 2 x T +0x0C + 1: res_emit_effect_at(E, the 12-byte
//           definition 0x801414C8 + 12 x T +0x0A), then res_play_sound_at(0x4D, E) and
//           res_play_sound_at(0x5F, E), on every such call;
//   other   nothing.
// Frame 24: s0 (E) +16, ra +20.
#include "psx_routine.h"
#include "guest/area11/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/scene_entry_mode.h"
#include "slot_b/area11/task_words.h"

using namespace psx;
using namespace area11;

namespace {
constexpr int16_t delay = task_rec::link, effect_index = task_rec::arg_0a, match_n = task_rec::arg;
constexpr uint32_t step0 = 0x80140F20, step0_switch = 0x80140F48, step0_mode = 0x80140F74;
constexpr uint32_t step1 = 0x80140F90, done = 0x80140FE0;
}  // namespace

PSX_ROUTINE(80140ED4, 80140FC8, 80140FD4, 80140FE0)
  BLOCK(0x80140ED4, 15)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    TASK_SCENE_ENTRY(s0, a0, task_rec::entry, v1, a1);  // E
    r.lh(v1, task_rec::step, a0);
    r.nop();
    BEQ(v1, zero, step0, r.li(v0, a11_switch_switched));
  BLOCK(0x80140F10, 2)
    BEQ(v1, v0, step1, r.nop());
  BLOCK(0x80140F18, 2)
    J(done, r.nop());                                 // any other step: nothing
  BLOCK(step0, 10)                                    // 0: count the delay
    r.lhu(v0, task_rec::timer, a0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, a0);
    r.lh(v1, delay, a0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v1, v0);
    BEQ(v0, zero, done, r.li(v0, a11_switch_switched));   // not past the delay yet
  BLOCK(step0_switch, 5)
    r.sh(v0, task_rec::step, a0);
    r.lh(v0, scene_entry_rec::model, s0);
    r.nop();
    BLTZ(v0, step0_mode, r.sll(v0, v0, 5));           // no scene model
  BLOCK(0x80140F5C, 6)
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.nop();
    r.addu(v0, v1, v0);
    r.li(v1, -1);
    r.sh(v1, scene_model_rec::flag_16, v0);           // the model marked
  BLOCK(step0_mode, 7)
    SCENE_ENTRY_MODE(s0, scene_mode_travel, r.nop());
    J(done, r.nop());
  BLOCK(step1, 6)                                     // 1: effects while E +0x32 = 2n + 1
    r.lh(v0, match_n, a0);
    r.lh(v1, scene_entry_rec::path_count, s0);
    r.sll(v0, v0, 1);
    r.addiu(v0, v0, 1);
    BNE(v1, v0, done, r.lh(v1, effect_index, a0));
  BLOCK(0x80140FA8, 8)
    r.lui(v0, hi(ov_switch_effects));
    r.sll(a1, v1, 1);
    r.addu(a1, a1, v1);
    r.addiu(v0, v0, lo(ov_switch_effects));
    r.sll(a1, a1, 2);
    r.addu(a1, a1, v0);                               // the definition, 12 bytes each
    JAL(res_emit_effect_at, r.move(a0, s0));
  BLOCK(0x80140FC8, 3)
    r.li(a0, a11_switch_sound_a);
    JAL(res_play_sound_at, r.move(a1, s0));
  BLOCK(0x80140FD4, 3)
    r.li(a0, a11_switch_sound_b);
    JAL(res_play_sound_at, r.move(a1, s0));
  BLOCK(done, 5)
    r.move(v0, zero);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
