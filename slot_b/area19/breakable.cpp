// area19's destructible-object handler (0x8013E208; a0 = task_rec T, v0 = 0), at step 0
// only. E is T's scene entry, m its model (gv_scene_models entry E.model, when not negative).
//   E.gate negative: res_task_poll_entry(E, T) only.
//   Else res_update_scene_entry(E), the counter T.arg_0a + 1; below the limit T.arg: poll.
//   At the limit the counter restarts from 0 and i = the low byte of T.timer picks the next
//   state v = s16 at T + 0x08 + 2 i (the list overlays link, arg_0a ... work_16):
//     i < 8 and v not negative: res_set_instance_state(m, v) when m exists, T.timer + 1,
//       poll;
//     else the destruction: step 2, E.flags bit 15; with m: m's flag_16 := 0,
//       res_shake_camera(2), res_emit_effect_at(E, 0x8013E980), res_spawn_effect_xyz(E's x,
//       y, z), res_play_sound_at(0x6C, E), res_start_vibration(1, 160, 7); without:
//       res_start_vibration(0, 1, 3). No poll.
// Frame 32 bytes: s0 (E) at sp+16, s1 (T) at sp+20, ra at sp+24.
#include "psx_routine.h"
#include "guest/area19/tasks19.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area19/task_steps.h"

using namespace psx;

PSX_ROUTINE(8013E208, 8013E268, 8013E2F0, 8013E300, 8013E314, 8013E320, 8013E330, 8013E348, 8013E370,
            8013E38C)
  BLOCK(0x8013E208, 9)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    r.lh(v1, task_rec::step, s1);
    r.nop();
    BNE(v1, zero, 0x8013E38C, r.nop());
  BLOCK(0x8013E22C, 13)
    A19_ENTRY_FROM_MAIN(s0, s1);
    r.lh(v0, scene_entry_rec::gate, s0);
    r.nop();
    r.nop();
    BLTZ(v0, 0x8013E380, r.nop());
  BLOCK(0x8013E260, 2)
    JAL(res_update_scene_entry, r.move(a0, s0));
  BLOCK(0x8013E268, 9)                                // counted
    r.lhu(v0, task_rec::arg_0a, s1);
    r.lh(v1, task_rec::arg, s1);
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::arg_0a, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v0, v1);
    BNE(v0, zero, 0x8013E380, r.nop());
  BLOCK(0x8013E28C, 5)                                // the limit: the next state
    r.lbu(v1, task_rec::timer, s1);
    r.sh(zero, task_rec::arg_0a, s1);
    r.sltiu(v0, v1, breakable_states);
    BEQ(v0, zero, 0x8013E2B4, r.sll(v0, v1, 1));
  BLOCK(0x8013E2A0, 5)
    r.addu(v0, v0, s1);
    r.lh(a1, task_rec::link, v0);
    r.nop();
    BGEZ(a1, 0x8013E350, r.nop());
  BLOCK(0x8013E2B4, 9)                                // the list has ended: destroyed
    r.lhu(v0, scene_entry_rec::flags, s0);
    r.li(v1, 2);
    r.sh(v1, task_rec::step, s1);
    r.ori(v0, v0, 0x8000);
    r.sh(v0, scene_entry_rec::flags, s0);
    A19_MODEL_TEST(s0, 0x8013E338);
  BLOCK(0x8013E2D8, 6)
    A19_MODEL_CLEAR();
    JAL(res_shake_camera, r.li(a0, breakable_shake));
  BLOCK(0x8013E2F0, 4)
    r.move(a0, s0);
    r.lui(a1, hi(breakable_effect));
    JAL(res_emit_effect_at, r.addiu(a1, a1, lo(breakable_effect)));
  BLOCK(0x8013E300, 5)
    r.lh(a0, scene_entry_rec::pos, s0);
    r.lh(a1, scene_entry_rec::pos + 2, s0);
    r.lh(a2, scene_entry_rec::pos + 4, s0);
    JAL(res_spawn_effect_xyz, r.nop());
  BLOCK(0x8013E314, 3)
    r.li(a0, breakable_sound);
    JAL(res_play_sound_at, r.move(a1, s0));
  BLOCK(0x8013E320, 4)
    r.li(a0, 1);
    r.li(a1, 160);
    JAL(res_start_vibration, r.li(a2, 7));
  BLOCK(0x8013E330, 2)
    J(0x8013E38C, r.nop());
  BLOCK(0x8013E338, 4)                                // no model: the short form
    r.move(a0, zero);
    r.li(a1, 1);
    JAL(res_start_vibration, r.li(a2, 3));
  BLOCK(0x8013E348, 2)
    J(0x8013E38C, r.nop());
  BLOCK(0x8013E350, 4)                                // state a1 applied
    A19_MODEL_TEST(s0, 0x8013E370);
  BLOCK(0x8013E360, 4)
    r.lw(v1, lo(gv_scene_models), v1);
    r.nop();
    JAL(res_set_instance_state, r.addu(a0, v0, v1));
  BLOCK(0x8013E370, 4)
    r.lhu(v0, task_rec::timer, s1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s1);
  BLOCK(0x8013E380, 3)
    r.move(a0, s0);
    JAL(res_task_poll_entry, r.move(a1, s1));
  BLOCK(0x8013E38C, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
