// area19's event-start task handlers. The resident task runner calls each with a0 =
// task_rec T; each returns v0 = 0. E is T's scene entry (main_rec.scene_entries + 56
// T.entry); E's model, when its index is not negative, is gv_scene_models entry E.model.
// Indices are used as given, without a range check.
#include "psx_routine.h"
#include "shared/scene_entry_mode.h"
#include "guest/area19/tasks19.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area19/task_steps.h"

using namespace psx;
using area19::m_play_state;
using area19::m_tasks;

// ---------------------------------------------------------------------------------------
// Linked event start (0x8013D9A4). With T.link not negative, T at step 0 and the task
// numbered T.link at step 1: step 1 (written before the call), res_select_event_item(T.arg_0a
// - 1) with a1 = T, then main_rec.play_state := 3.
// Frame 24 bytes: s0 (gv_main + 0x8000) at sp+16, ra at sp+20; a1 holds T.
PSX_ROUTINE(8013D9A4, 8013DA18)
  BLOCK(0x8013D9A4, 10)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(area19::main_hi));
    r.ori(s0, s0, static_cast<uint16_t>(area19::main_hi & 0xFFFF));
    r.sw(ra, 20, sp);
    r.move(a1, a0);
    r.lh(v1, task_rec::link, a1);
    r.nop();
    BLTZ(v1, 0x8013DA20, r.nop());
  BLOCK(0x8013D9CC, 4)
    r.lh(v0, task_rec::step, a1);
    r.nop();
    BNE(v0, zero, 0x8013DA20, r.sll(v0, v1, 1));
  BLOCK(0x8013D9DC, 8)                                // the linked task at step 1?
    r.addu(v0, v0, v1);
    r.lw(v1, m_tasks, s0);
    r.sll(v0, v0, 3);
    r.addu(v0, v0, v1);
    r.lh(v1, task_rec::step, v0);
    r.li(v0, 1);
    BNE(v1, v0, 0x8013DA20, r.nop());
  BLOCK(0x8013D9FC, 7)
    r.sh(v0, task_rec::step, a1);
    r.lh(a0, task_rec::arg_0a, a1);
    r.nop();
    r.addiu(a0, a0, -1);
    r.nop();
    JAL(res_select_event_item, r.nop());
  BLOCK(0x8013DA18, 2)
    r.li(v0, linked_event_play_state);
    r.sw(v0, m_play_state, s0);
  BLOCK(0x8013DA20, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---------------------------------------------------------------------------------------
// Event start by the link flag (0x8013DD08): E's mode 1; T.link 0 (rest): step 0,
// E.value_14 0, E's +0x12 nibble (bits 8-11) cleared; else (event): E.value_14 :=
// T.arg_0a, the nibble 4 (T.arg_0a AND 0xE not 0) or 5, res_start_script(T.arg, T), step 2.
// Both end with the timer 0.
// Frame 24 bytes: s0 (T) at sp+16, ra at sp+20; E in a2.
PSX_ROUTINE(8013DD08, 8013DDB8)
  BLOCK(0x8013DD08, 20)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    A19_ENTRY(a2, s0);
    SCENE_ENTRY_MODE(a2, scene_mode_hold, r.nop());
    r.lh(v0, task_rec::link, s0);
    r.nop();
    BNE(v0, zero, 0x8013DD84, r.move(a1, s0));
  BLOCK(0x8013DD58, 11)                               // rest
    r.sh(zero, task_rec::step, s0);
    r.lhu(v0, 0x12, a2);
    r.sh(zero, 0x14, a2);
    r.andi(v0, v0, 0xF0FF);
    r.sh(v0, 0x12, a2);
    r.sh(zero, task_rec::timer, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
  A19_EVENT_NIBBLE(0x8013DD84);                       // event
  BLOCK(0x8013DDAC, 3)
    r.sh(v0, 0x12, a2);
    JAL(res_start_script, r.lh(a0, task_rec::arg, s0));
  BLOCK(0x8013DDB8, 8)
    r.li(v0, 2);
    r.sh(v0, task_rec::step, s0);
    r.sh(zero, task_rec::timer, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---------------------------------------------------------------------------------------
// Event start on step 1 (0x8013DDD8): step 0: E.value_14 := 0; step 1: E.value_14 :=
// T.arg_0a, the +0x12 nibble 4 or 5 as above, res_start_script(T.arg, T), step 2; any other
// step: nothing. The timer is not touched.
// Frame 24 bytes: s0 (T) at sp+16, ra at sp+20; E in a2.
PSX_ROUTINE(8013DDD8, 8013DE74)
  BLOCK(0x8013DDD8, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(v1, task_rec::step, s0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x8013DE24, r.move(a1, s0));
  BLOCK(0x8013DDF8, 2)
    BNE(v1, zero, 0x8013DE7C, r.nop());
  BLOCK(0x8013DE00, 9)                                // step 0
    A19_ENTRY(a2, s0);
    J(0x8013DE7C, r.sh(zero, 0x14, a2));
  BLOCK(0x8013DE24, 7)                                // step 1
    A19_ENTRY(a2, s0);
  A19_EVENT_NIBBLE(0x8013DE40);
  BLOCK(0x8013DE68, 3)
    r.sh(v0, 0x12, a2);
    JAL(res_start_script, r.lh(a0, task_rec::arg, s0));
  BLOCK(0x8013DE74, 2)
    r.li(v0, 2);
    r.sh(v0, task_rec::step, s0);
  BLOCK(0x8013DE7C, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---------------------------------------------------------------------------------------
// Event start with a height change (0x8013DE90): E's mode 1; T.link not 0 (event): step 2
// (written before the call), res_start_script(T.arg, T), then E's model flag_16 := 0, the
// +0x12 nibble cleared, E.y and the model's y (+0x12) raised by T.arg_10 (16 bits); T.link
// 0 (rest): step 0, E.value_14 := 1, the nibble 5. Both end with the timer 0.
// Frame 32 bytes: s0 (E) at sp+16, s1 (T) at sp+20, ra at sp+24.
PSX_ROUTINE(8013DE90, 8013DF24)
  BLOCK(0x8013DE90, 22)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    A19_ENTRY_FROM_MAIN(s0, s1);
    SCENE_ENTRY_MODE(s0, scene_mode_hold, r.nop());
    r.lh(v0, task_rec::link, s1);
    r.nop();
    BNE(v0, zero, 0x8013DF10, r.nop());
  BLOCK(0x8013DEE8, 10)                               // rest
    r.sh(zero, task_rec::step, s1);
    r.li(v0, 1);
    r.sh(v0, 0x14, s0);
    r.lhu(v0, 0x12, s0);
    r.nop();
    r.andi(v0, v0, 0xF0FF);
    r.ori(v0, v0, 0x500);
    r.sh(v0, 0x12, s0);
    J(0x8013DF8C, r.nop());
  BLOCK(0x8013DF10, 5)                                // event
    r.lh(a0, task_rec::arg, s1);
    r.move(a1, s1);
    r.li(v0, 2);
    JAL(res_start_script, r.sh(v0, task_rec::step, s1));
  BLOCK(0x8013DF24, 4)
    A19_MODEL_TEST(s0, 0x8013DF44);
  BLOCK(0x8013DF34, 4)
    A19_MODEL_CLEAR();
  BLOCK(0x8013DF44, 11)                               // the nibble cleared, E raised
    r.lhu(v0, 0x12, s0);
    r.lhu(a1, task_rec::arg_10, s1);
    r.lhu(a0, scene_entry_rec::pos + 2, s0);
    r.andi(v0, v0, 0xF0FF);
    r.sh(v0, 0x12, s0);
    r.addu(a0, a0, a1);
    r.sh(a0, scene_entry_rec::pos + 2, s0);
    A19_MODEL_TEST(s0, 0x8013DF8C);
  BLOCK(0x8013DF70, 7)                                // and its model
    A19_MODEL_RAISE(r.addu(v1, v1, a1));
  BLOCK(0x8013DF8C, 1)
    r.sh(zero, task_rec::timer, s1);
  BLOCK(0x8013DF90, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
