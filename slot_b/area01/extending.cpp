// The extending scenery task (guest 0x801444E4; a0 = task_rec, v0 = 0 on every return): a
// scene entry grown along z over L = +0x0A calls once a linked task reaches step 1.
//
//   step 0  waits for the linked task (main_rec.tasks + 24 * task_rec.link) to be exactly in
//           step 1: then step 1, timer 0, the scene model's +0x16 := -1 (when E has a model),
//           bit 15 of E's flags cleared, res_play_sound(0x9C), res_select_event_item(1) and
//           main_rec.play_state 7;
//   step 1  timer + 1 = t: E's base z (+0x0A) := full z (+0x36) * t / L, and once t > L the
//           step is 2 with res_play_sound(0x9C) and base z := full z; each call then hands
//           the factors (4096, 4096, (t << 12) / L) to res_scale_instance_matrix for E's
//           model (so the last call's z factor is (L + 1) * 4096 / L);
//   other   nothing (2 is final).
// E is main_rec.scene_entries + 56 * task_rec.entry; products are signed 32-bit and the
// quotients the guest's signed division.
//
// Frame 40 bytes: the factors (s16 x, y, z) at sp+16..21, s0 (E) at sp+24, s1 (the task) at
// sp+28, s2 (gv_main + 0x8000) at sp+32, ra at sp+36.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t entries_off = static_cast<int16_t>(main_rec::scene_entries - 0x8000);
constexpr int16_t tasks_off = static_cast<int16_t>(main_rec::tasks - 0x8000);
constexpr int16_t play_state_off = static_cast<int16_t>(main_rec::play_state - 0x8000);
constexpr int16_t length = task_rec::arg_0a;
constexpr int16_t base_z = scene_entry_rec::base_vec + 4;
constexpr int16_t full_z = scene_entry_rec::path_count + 4;
constexpr int16_t extend_sound = 0x9C;
constexpr int16_t event_item = 1;
constexpr int16_t play_state_event = 7;
constexpr int16_t factors = 16;
}  // namespace

PSX_ROUTINE(801444E4, 801445B0, 801445B8, 801445F4, 801446B8)
  BLOCK(0x801444E4, 20)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.move(s1, a0);
    r.sw(s2, 32, sp);
    r.la(s2, gv_main);
    r.ori(v0, zero, 0x8000);
    r.addu(s2, s2, v0);
    r.sw(ra, 36, sp);
    r.sw(s0, 24, sp);
    r.lh(v0, task_rec::entry, s1);
    r.lw(v1, entries_off, s2);
    r.sll(s0, v0, 3);
    r.subu(s0, s0, v0);
    r.sll(s0, s0, 3);
    r.addu(s0, s0, v1);                               // E
    r.lh(v1, task_rec::step, s1);
    r.li(v0, 1);
    BEQ(v1, v0, 0x801445C8, r.lh(a1, length, s1));
  BLOCK(0x80144534, 2)
    BNE(v1, zero, 0x801446B8, r.nop());
    // ---- 0: wait for the linked task's step 1 ----
  BLOCK(0x8014453C, 11)
    r.lw(v0, tasks_off, s2);
    r.lh(v1, task_rec::link, s1);
    r.nop();
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);
    r.lh(v1, task_rec::step, a0);
    r.li(v0, 1);
    BNE(v1, v0, 0x801446B8, r.nop());
  BLOCK(0x80144568, 6)
    r.sh(v1, task_rec::step, s1);
    r.sh(zero, task_rec::timer, s1);
    r.lh(v0, scene_entry_rec::model, s0);
    r.nop();
    BLTZ(v0, 0x80144598, r.sll(v0, v0, 5));
  BLOCK(0x80144580, 6)
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.nop();
    r.addu(v0, v0, v1);
    r.li(v1, -1);
    r.sh(v1, scene_model_rec::value_16, v0);
  BLOCK(0x80144598, 6)
    r.lhu(v0, scene_entry_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, 0x7FFF);
    r.sh(v0, scene_entry_rec::flags, s0);
    JAL(res_play_sound, r.li(a0, extend_sound));
  BLOCK(0x801445B0, 2)
    JAL(res_select_event_item, r.li(a0, event_item));
  BLOCK(0x801445B8, 4)
    r.li(v0, play_state_event);
    r.sw(v0, play_state_off, s2);
    J(0x801446B8, r.nop());
    // ---- 1: grow ----
  BLOCK(0x801445C8, 9)
    r.lhu(v0, task_rec::timer, s1);
    r.li(a0, extend_sound);
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);                                // t
    r.slt(a1, a1, v0);
    BEQ(a1, zero, 0x80144600, r.li(v1, 2));
  BLOCK(0x801445EC, 2)
    JAL(res_play_sound, r.sh(v1, task_rec::step, s1)); // grown: step 2 before the sound
  BLOCK(0x801445F4, 3)
    r.lhu(v0, full_z, s0);
    J(0x80144648, r.sh(v0, base_z, s0));
  BLOCK(0x80144600, 8)
    r.lh(v1, full_z, s0);
    r.nop();
    r.mult(v1, v0);
    r.lh(a1, length, s1);
    r.mflo(v1);
    r.nop();
    DIV_CHECKED(0x80144618, v1, a1);
  BLOCK(0x8014463C, 3)
    r.mflo(v1);
    r.nop();
    r.sh(v1, base_z, s0);
  BLOCK(0x80144648, 8)
    r.li(v0, 0x1000);
    r.sh(v0, factors + 2, sp);
    r.sh(v0, factors, sp);
    r.lh(v0, task_rec::timer, s1);
    r.lh(v1, length, s1);
    r.sll(v0, v0, 12);
    DIV_CHECKED(0x80144660, v0, v1);
  BLOCK(0x80144684, 5)
    r.mflo(v0);
    r.lh(v1, scene_entry_rec::model, s0);
    r.sh(v0, factors + 4, sp);
    BLTZ(v1, 0x801446B8, r.sll(v1, v1, 5));
  BLOCK(0x80144698, 8)
    r.lui(v0, hi(gv_scene_models));
    r.lw(v0, lo(gv_scene_models), v0);
    r.nop();
    r.addu(v1, v1, v0);
    r.lw(a1, scene_model_rec::matrix, v1);
    r.addiu(a0, sp, factors);
    JAL(res_scale_instance_matrix, r.nop());
  BLOCK(0x801446B8, 7)
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
