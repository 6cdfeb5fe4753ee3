// Switch, gate, event-trigger and timed-sound tasks of area03. The resident task runner
// calls each with a0 = task_rec T; each returns v0 = 0. L is the task numbered T.link; its
// step 1 is the trigger. The two switches also take gv_force_trigger = 1 as their trigger
// (read only when L's step is not 1), the gate res_query_status(13) answering 5. The model
// M is gv_scene_models entry T.arg_0c, E T's scene entry (only when T.entry is not
// negative). Indices are used as given.
#include "psx_routine.h"
#include "shared/scene_entry_mode.h"
#include "guest/area03/task_events.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area03/task_steps.h"

using namespace psx;

namespace {
constexpr uint32_t page = 0x800F0000;
constexpr int16_t in_page(uint32_t a) { return static_cast<int16_t>(a - page); }
constexpr int16_t entries_at = in_page(gv_main + main_rec::scene_entries);
constexpr int16_t play_state_at = in_page(gv_main + main_rec::play_state);
constexpr int16_t timed_id = static_cast<int16_t>(timed_sound_id);
constexpr int16_t fade = static_cast<int16_t>(timed_sound_fade);

// v1 := L's step, a1 := L (T in a0), v0 := 1; eight instructions.
PSX_INLINE void linked_step(Cpu& r, Reg t) {
    a03::task_numbered(r, a1, t, task_rec::link);
    r.lh(v1, task_rec::step, a1);
}

// `dst` := M's address from the index in `idx` (T.arg_0c, loaded); four instructions.
PSX_INLINE void model_of(Cpu& r, Reg dst, Reg idx) {
    r.lui(v0, hi(gv_scene_models));
    r.lw(v0, lo(gv_scene_models), v0);
    r.sll(idx, idx, 5);
    r.addu(dst, idx, v0);
}

// E's address into a2 from the index in v1 (not negative); six instructions.
PSX_INLINE void entry_of(Cpu& r) {
    r.lui(v0, hi(page));
    r.lw(v0, entries_at, v0);
    r.sll(a2, v1, 3);
    r.subu(a2, a2, v1);
    r.sll(a2, a2, 3);
    r.addu(a2, a2, v0);
}
}  // namespace

// The two switches' mode 0 (T in a0, E in a2, 0 without one): E's flag bit 15 when there is
// an E, then M's toggle := 0 and on at END. Blocks B, B + 8, B + 0x18.
#define SWITCH_MODE_0(B, END)                                     \
  BLOCK((B), 2)                                                   \
    BEQ(a2, zero, (B) + 0x18, r.lh(v1, task_rec::arg, a0));       \
  BLOCK((B) + 8, 4)                                               \
    SCENE_ENTRY_MARK(a2, v0, r.nop());                            \
  BLOCK((B) + 0x18, 6)                                            \
    model_of(r, v1, v1);                                          \
    J((END), r.sh(zero, scene_model_rec::value_16, v1))

// The two switches' mode 2 (T in a0): res_set_instance_state(M, T.arg_0e), returning to
// B + 0x20. Block B.
#define SWITCH_MODE_2(B)                                          \
  BLOCK((B), 8)                                                   \
    r.lh(v1, task_rec::arg, a0);                                  \
    r.lh(a1, task_rec::arg_0e, a0);                               \
    model_of(r, a0, v1);                                          \
    JAL(res_set_instance_state, r.nop())

// ---------------------------------------------------------------------------------------
// Gate (0x80143600): triggered, step 2 and res_set_instance_state(M, T.arg_0e) on every
// call; else step 0.
// Frame 24 bytes: s0 (T) at sp+16, ra at sp+20.
PSX_ROUTINE(80143600, 80143650, 8014367C)
  BLOCK(0x80143600, 17)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.nop();
    linked_step(r, s0);
    r.nop();
    r.li(v0, 1);
    BEQ(v1, v0, 0x8014365C, r.li(v0, 2));
  BLOCK(0x80143644, 3)
    r.li(a0, static_cast<int16_t>(trigger_status_selector));
    JAL(res_query_status, r.nop());
  BLOCK(0x80143650, 3)
    r.li(v1, static_cast<int16_t>(trigger_status_on));
    BNE(v0, v1, 0x80143684, r.li(v0, 2));
  BLOCK(0x8014365C, 8)                                // open
    r.sh(v0, task_rec::step, s0);
    r.lh(v1, task_rec::arg, s0);
    model_of(r, a0, v1);
    JAL(res_set_instance_state, r.lh(a1, task_rec::arg_0e, s0));
  BLOCK(0x8014367C, 2)
    J(0x80143688, r.nop());
  BLOCK(0x80143684, 1)                                // shut
    r.sh(zero, task_rec::step, s0);
  BLOCK(0x80143688, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---------------------------------------------------------------------------------------
// Timed sound (0x8014369C). Step 0, L at step 1: step 1, timer 300,
// res_set_instance_state(M, T.arg_0e), res_start_sound(0, 185) into T.work_14. Step 1: t =
// timer - 1 (16-bit, stored); t < 0: the sound stopped, step 2; t = 90: res_audio_status();
// 0 <= t < 90: res_adjust_sound(185, handle, t, 90). The handle goes to the fade and the
// stop as stored, whatever its sign (a failed start's -1 as well). Other steps: nothing.
// Frame 24 bytes: s0 (T) at sp+16, ra at sp+20. In step 1 a2 holds t, v1 the handle, and a0
// (T) and a1 (1, the step compared) stay as they are up to the status call.
PSX_ROUTINE(8014369C, 80143728, 80143734, 80143768, 80143784, 801437A0)
  BLOCK(0x8014369C, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(v0, task_rec::step, s0);
    r.nop();
    BEQ(v0, zero, 0x801436D8, r.li(a1, 1));
  BLOCK(0x801436BC, 2)
    BNE(v0, a1, 0x801437A0, r.lhu(v0, task_rec::timer, s0));
  BLOCK(0x801436C4, 5)                                // 1: count down
    r.addiu(v0, v0, -1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    J(0x8014373C, r.sra(a2, v0, 16));
    // ---- 0: wait for L ----
  BLOCK(0x801436D8, 11)
    linked_step(r, s0);
    r.li(v0, 1);
    BNE(v1, v0, 0x801437A0, r.li(v0, static_cast<int16_t>(timed_sound_calls)));
  BLOCK(0x80143704, 9)
    r.sh(v1, task_rec::step, s0);
    r.sh(v0, task_rec::timer, s0);
    r.lh(v1, task_rec::arg, s0);
    model_of(r, a0, v1);
    JAL(res_set_instance_state, r.lh(a1, task_rec::arg_0e, s0));
  BLOCK(0x80143728, 3)
    r.move(a0, zero);
    JAL(res_start_sound, r.li(a1, timed_id));
  BLOCK(0x80143734, 2)
    J(0x801437A0, r.sh(v0, task_rec::work_14, s0));
    // ---- 1, continued ----
  BLOCK(0x8014373C, 6)
    r.lh(v1, task_rec::work_14, s0);
    r.li(v0, fade);
    r.nop();
    r.nop();
    BGEZ(a2, 0x80143774, r.nop());
  BLOCK(0x80143754, 5)                                // run out
    r.li(a0, timed_id);
    r.move(a1, v1);
    r.nop();
    JAL(res_stop_sound, r.nop());
  BLOCK(0x80143768, 3)
    r.li(v0, 2);
    J(0x801437A0, r.sh(v0, task_rec::step, s0));
  BLOCK(0x80143774, 2)
    BNE(a2, v0, 0x8014378C, r.slti(v0, a2, fade));
  BLOCK(0x8014377C, 2)
    JAL(res_audio_status, r.nop());
  BLOCK(0x80143784, 2)
    J(0x801437A0, r.nop());
  BLOCK(0x8014378C, 3)                                // the fade
    r.li(a0, timed_id);
    BEQ(v0, zero, 0x801437A0, r.li(a3, fade));
  BLOCK(0x80143798, 2)
    JAL(res_adjust_sound, r.move(a1, v1));
  BLOCK(0x801437A0, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---------------------------------------------------------------------------------------
// Level switch (0x801437B4). Triggered: step 1 and by the mode T.arg_0a: 0 M's toggle := 0
// and E's flag bit 15; 2 res_set_instance_state(M, T.arg_0e); other nothing. Not
// triggered: step 0, and in mode 1 M's toggle := 0. Every call.
// Frame 24 bytes: ra at sp+16; a0 holds T, a2 E (0 without one).
PSX_ROUTINE(801437B4, 801438A8)
  BLOCK(0x801437B4, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lh(v1, task_rec::entry, a0);
    r.nop();
    BLTZ(v1, 0x801437E4, r.move(a2, zero));
  BLOCK(0x801437CC, 6)
    entry_of(r);
  BLOCK(0x801437E4, 11)
    linked_step(r, a0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80143868, r.nop());
  BLOCK(0x80143810, 5)
    r.lui(v1, hi(gv_force_trigger));
    r.lh(v1, lo(gv_force_trigger), v1);
    r.nop();
    BEQ(v1, v0, 0x80143868, r.nop());
    // ---- not triggered ----
  BLOCK(0x80143824, 5)
    r.sh(zero, task_rec::step, a0);
    r.lh(v1, task_rec::arg_0a, a0);
    r.li(v0, 1);
    BNE(v1, v0, 0x801438A8, r.lh(v1, task_rec::arg, a0));
  BLOCK(0x80143838, 12)
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    model_of(r, v1, v1);
    J(0x801438A8, r.sh(zero, scene_model_rec::value_16, v1));
    // ---- triggered ----
  BLOCK(0x80143868, 6)
    r.li(v0, 1);
    r.sh(v0, task_rec::step, a0);
    r.lh(v1, task_rec::arg_0a, a0);
    r.nop();
    BEQ(v1, zero, 0x801438B8, r.li(v0, 2));
  BLOCK(0x80143880, 2)
    BNE(v1, v0, 0x801438A8, r.nop());
  SWITCH_MODE_2(0x80143888);
  BLOCK(0x801438A8, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
  SWITCH_MODE_0(0x801438B8, 0x801438A8);                 // mode 0
PSX_END

// ---------------------------------------------------------------------------------------
// One-shot switch (0x801438E8). Step 0 and triggered: step 1 and by the mode T.arg_0a: 0
// M's toggle := 0 and E's flag bit 15; 2 res_set_instance_state(M, T.arg_0e); any other M's
// toggle := -1. Other steps: nothing.
// Frame 24 bytes: ra at sp+16; a0 holds T, a2 E (0 without one).
PSX_ROUTINE(801438E8, 801439EC)
  BLOCK(0x801438E8, 5)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lh(v1, task_rec::entry, a0);
    BLTZ(v1, 0x80143914, r.move(a2, zero));
  BLOCK(0x801438FC, 6)
    entry_of(r);
  BLOCK(0x80143914, 4)
    r.lh(v0, task_rec::step, a0);
    r.nop();
    BNE(v0, zero, 0x801439EC, r.nop());
  BLOCK(0x80143924, 11)
    linked_step(r, a0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80143960, r.nop());
  BLOCK(0x80143950, 4)
    r.lui(v1, hi(gv_force_trigger));
    r.lh(v1, lo(gv_force_trigger), v1);
    BNE(v1, v0, 0x801439EC, r.nop());
  BLOCK(0x80143960, 5)                                // triggered
    r.sh(v0, task_rec::step, a0);
    r.lh(v1, task_rec::arg_0a, a0);
    r.nop();
    BEQ(v1, zero, 0x8014399C, r.li(v0, 2));
  BLOCK(0x80143974, 2)
    BEQ(v1, v0, 0x801439CC, r.nop());
  BLOCK(0x8014397C, 8)                                // any other mode
    r.lh(v1, task_rec::arg, a0);
    model_of(r, v1, v1);
    r.li(v0, -1);
    J(0x801439EC, r.sh(v0, scene_model_rec::value_16, v1));
  SWITCH_MODE_0(0x8014399C, 0x801439EC);                 // mode 0
  SWITCH_MODE_2(0x801439CC);                              // mode 2
  BLOCK(0x801439EC, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---------------------------------------------------------------------------------------
// Event trigger (0x80143D08). Step 0 and L at step 1: step 1, res_select_event_item(0),
// play_state 7.
// Frame 24 bytes: s0 (T) at sp+16, ra at sp+20.
PSX_ROUTINE(80143D08, 80143D64)
  BLOCK(0x80143D08, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(v0, task_rec::step, s0);
    r.nop();
    BNE(v0, zero, 0x80143D70, r.nop());
  BLOCK(0x80143D28, 11)
    linked_step(r, s0);
    r.li(v0, 1);
    BNE(v1, v0, 0x80143D70, r.nop());
  BLOCK(0x80143D54, 4)
    r.sh(v0, task_rec::step, s0);
    r.move(a0, zero);
    JAL(res_select_event_item, r.nop());
  BLOCK(0x80143D64, 3)
    r.li(v0, static_cast<int16_t>(event_start_play_state));
    r.lui(v1, hi(page));
    r.sw(v0, play_state_at, v1);
  BLOCK(0x80143D70, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
