// Event and trigger tasks of area03: the triggered event sequence, the trigger-state scenery
// and task switch, the crossing trigger and the touch switch with its set-up. The resident
// task runner calls each with a0 = task_rec T; each returns v0 = 0. E is T's scene entry
// (main_rec.scene_entries + 56 T.entry), L the task numbered T.link; indices are used as
// given, without a range check.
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
constexpr int16_t scene_id_at = in_page(gv_main + main_rec::scene_id);
constexpr int16_t player_x_at = in_page(gv_player + actor_rec::pos);
constexpr uint32_t player_touch = gv_player + actor_rec::touch_entry;
// Fields of main_rec from a register holding gv_main + 0x8000.
constexpr uint32_t main_hi = gv_main + 0x8000;
constexpr int16_t from_main_hi(uint32_t field) { return static_cast<int16_t>(field - 0x8000); }
constexpr int16_t m_tasks = from_main_hi(main_rec::tasks);
constexpr int16_t m_entries = from_main_hi(main_rec::scene_entries);
constexpr int16_t m_play_state = from_main_hi(main_rec::play_state);
constexpr int16_t status_sel = static_cast<int16_t>(trigger_status_selector);
constexpr int16_t status_on = static_cast<int16_t>(trigger_status_on);
static_assert(hi(gv_main + main_rec::tasks) == 0x800F && hi(player_touch) == 0x800F);
}  // namespace

// Block B (6 instructions) of a step that waits for the player's touch on T's scene entry (T
// in s0): not touching, on at OUT; touching, v0 := STEP (the step to enter) and on at B + 0x18.
#define PLAYER_TOUCH_WAIT(B, STEP, OUT)                           \
  BLOCK((B), 6)                                                   \
    r.lui(v0, hi(player_touch));                                  \
    r.lh(v0, lo(player_touch), v0);                               \
    r.lh(v1, task_rec::entry, s0);                                \
    r.nop();                                                      \
    BNE(v0, v1, (OUT), r.li(v0, (STEP)))

// ---------------------------------------------------------------------------------------
// Triggered event sequence (0x80142908). T.step picks its case through the five words at
// event_sequence_table (a step outside 0..4, unsigned, returns; a word that is none of the
// four cases leaves for that address):
//   0  L at step 1: step 1, timer 0, gv_force_trigger := 1, res_select_event_item(0),
//      res_start_script(T.arg_0c, T), res_start_sound(0, 192) kept in T.work_16,
//      play_state 7.
//   1  timer + 1; above T.arg_0a: step 3, timer 0, res_stop_sound(192, handle) (the handle
//      is kept).
//   3  the player touches E: step 4, timer 0, E's mode 2, res_play_sound(156),
//      res_set_mode_code(11), play_state 0.
//   4  timer + 1; from T.arg_0e on, E's mode 1 on every call.
// Frame 32 bytes: s0 (T) at sp+16, s1 (gv_main + 0x8000) at sp+20, ra at sp+24; a1 holds E
// into the cases.
PSX_ROUTINE(80142908, 80142970, 801429BC, 801429C8, 801429D4, 801429E4, 80142A1C, 80142A24, 80142A5C,
            80142A64, 80142A7C)
  BLOCK(0x80142908, 19)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(page));
    r.sw(ra, 24, sp);
    r.ori(s1, s1, static_cast<uint16_t>(main_hi & 0xFFFF));
    r.lh(v1, task_rec::entry, s0);
    r.lw(v0, m_entries, s1);
    r.sll(a1, v1, 3);
    r.subu(a1, a1, v1);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, v0);                               // E
    r.lh(v1, task_rec::step, s0);
    r.nop();
    r.li(v0, static_cast<int16_t>(event_sequence_steps));
    r.sltu(v0, v1, v0);
    BEQ(v0, zero, 0x80142A70, r.sll(v0, v1, 2));
  BLOCK(0x80142954, 7)
    r.lui(v1, hi(event_sequence_table));
    r.addiu(v1, v1, lo(event_sequence_table));
    r.addu(v0, v0, v1);
    r.lw(v0, 0, v0);
    r.nop();
    JR_TABLE(v0, r.nop(), 0x80142970, 0x801429E4, 0x80142A24, 0x80142A7C);
    // ---- 0: wait for L ----
  BLOCK(0x80142970, 12)
    r.lh(v1, task_rec::link, s0);
    r.nop();
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.lw(v0, m_tasks, s1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);                               // L
    r.lh(v1, task_rec::step, a0);
    r.nop();
    r.li(v0, 1);
    BNE(v1, v0, 0x80142A70, r.nop());
  BLOCK(0x801429A0, 7)
    r.sh(v0, task_rec::step, s0);
    r.sh(zero, task_rec::timer, s0);
    r.lui(v1, hi(gv_force_trigger));
    r.sh(v0, lo(gv_force_trigger), v1);
    r.move(a0, zero);
    JAL(res_select_event_item, r.nop());
  BLOCK(0x801429BC, 3)
    r.lh(a0, task_rec::arg, s0);
    JAL(res_start_script, r.move(a1, s0));
  BLOCK(0x801429C8, 3)
    r.move(a0, zero);
    JAL(res_start_sound, r.li(a1, static_cast<int16_t>(event_sequence_sound)));
  BLOCK(0x801429D4, 4)
    r.sh(v0, task_rec::work_16, s0);
    r.li(v0, static_cast<int16_t>(event_start_play_state));
    J(0x80142AB4, r.sw(v0, m_play_state, s1));
    // ---- 1: the sound's time ----
  BLOCK(0x801429E4, 11)
    r.lhu(v0, task_rec::timer, s0);
    r.lh(a1, task_rec::work_16, s0);
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    r.lh(v1, task_rec::arg_0a, s0);
    r.sra(v0, v0, 16);
    r.li(a0, static_cast<int16_t>(event_sequence_sound));
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x80142AB4, r.li(v0, 3));
  BLOCK(0x80142A10, 3)
    r.sh(v0, task_rec::step, s0);
    JAL(res_stop_sound, r.sh(zero, task_rec::timer, s0));
  BLOCK(0x80142A1C, 2)
    J(0x80142AB4, r.nop());
    // ---- 3: wait for the player's touch ----
  PLAYER_TOUCH_WAIT(0x80142A24, 4, 0x80142AB4);
  BLOCK(0x80142A3C, 8)
    r.sh(v0, task_rec::step, s0);
    SCENE_ENTRY_MODE(a1, scene_mode_travel, r.sh(zero, task_rec::timer, s0));
    JAL(res_play_sound, r.li(a0, static_cast<int16_t>(event_touch_sound)));
  BLOCK(0x80142A5C, 2)
    JAL(res_set_mode_code, r.li(a0, static_cast<int16_t>(event_touch_mode_code)));
  BLOCK(0x80142A64, 3)
    r.sw(zero, m_play_state, s1);
    J(0x80142AB4, r.nop());
  BLOCK(0x80142A70, 3)                                // nothing to do
    r.nop();
    J(0x80142AB4, r.nop());
    // ---- 4: the mode delay ----
  BLOCK(0x80142A7C, 9)
    r.lhu(v0, task_rec::timer, s0);
    r.lh(v1, task_rec::arg_0e, s0);
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v0, v1);
    BNE(v0, zero, 0x80142AB4, r.nop());
  BLOCK(0x80142AA0, 5)
    SCENE_ENTRY_MODE(a1, scene_mode_hold, r.nop());
  BLOCK(0x80142AB4, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---------------------------------------------------------------------------------------
// Trigger-state scenery (0x80142ACC). The trigger value c: in scene 80 gv_force_trigger (as
// s16), elsewhere 1 when res_query_status(13) answers 5, else 0. By the mode m = T.link:
//   0      c = 1: nothing; else E marked;
//   1      c = 0: nothing; else E marked;
//   other  c = 1 and a shift T.arg_0a other than 0: E's x and its model's x (E.model not
//          negative) += shift, 16-bit, on every such call; else nothing.
// Marking: E.flags bit 15 set, and E's model's toggle (+0x16) := 0 when E.model is not
// negative.
// Frame 24 bytes: s0 (T) at sp+16, ra at sp+20; v1 holds c, a1 E.
PSX_ROUTINE(80142ACC, 80142B10)
  BLOCK(0x80142ACC, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lui(v0, hi(page));
    r.lhu(v1, scene_id_at, v0);
    r.li(v0, static_cast<int16_t>(trigger_flag_scene));
    BNE(v1, v0, 0x80142B08, r.nop());
  BLOCK(0x80142AF0, 6)                                // scene 80: the area's trigger flag
    r.lui(v0, hi(gv_force_trigger));
    r.lhu(v1, lo(gv_force_trigger), v0);
    r.nop();
    r.sll(v1, v1, 16);
    J(0x80142B18, r.sra(v1, v1, 16));
  BLOCK(0x80142B08, 2)
    JAL(res_query_status, r.li(a0, status_sel));
  BLOCK(0x80142B10, 2)
    r.xori(v0, v0, static_cast<uint16_t>(status_on));
    r.sltiu(v1, v0, 1);
  BLOCK(0x80142B18, 11)
    r.lh(v0, task_rec::entry, s0);
    r.lui(a0, hi(page));
    r.lw(a0, entries_at, a0);
    r.sll(a1, v0, 3);
    r.subu(a1, a1, v0);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, a0);                               // E
    r.lh(v0, task_rec::link, s0);
    r.nop();
    BEQ(v0, zero, 0x80142BA0, r.li(a0, 1));
  BLOCK(0x80142B44, 2)
    BEQ(v0, a0, 0x80142BB0, r.nop());
    // ---- any other mode: the shift ----
  BLOCK(0x80142B4C, 2)
    BNE(v1, a0, 0x80142BEC, r.lh(v0, task_rec::arg_0a, s0));
  BLOCK(0x80142B54, 2)
    BEQ(v0, zero, 0x80142BEC, r.nop());
  BLOCK(0x80142B5C, 8)
    r.lhu(a2, scene_entry_rec::pos, a1);
    r.nop();
    r.addu(a2, a2, v0);
    r.sh(a2, scene_entry_rec::pos, a1);
    r.lh(a2, scene_entry_rec::model, a1);
    r.nop();
    BLTZ(a2, 0x80142BEC, r.sll(a2, a2, 5));
  BLOCK(0x80142B7C, 9)
    r.lui(a3, hi(gv_scene_models));
    r.lw(a3, lo(gv_scene_models), a3);
    r.nop();
    r.addu(a2, a2, a3);
    r.lhu(a3, scene_model_rec::pos, a2);
    r.nop();
    r.addu(a3, a3, v0);
    J(0x80142BEC, r.sh(a3, scene_model_rec::pos, a2));
    // ---- mode 0 ----
  BLOCK(0x80142BA0, 2)
    BEQ(v1, a0, 0x80142BEC, r.nop());
  BLOCK(0x80142BA8, 2)
    J(0x80142BB8, r.nop());
    // ---- mode 1 ----
  BLOCK(0x80142BB0, 2)
    BEQ(v1, zero, 0x80142BEC, r.nop());
    // ---- mark E ----
  BLOCK(0x80142BB8, 8)
    SCENE_ENTRY_MARK(a1, v0, r.nop());
    r.lh(v0, scene_entry_rec::model, a1);
    r.nop();
    BLTZ(v0, 0x80142BEC, r.sll(v0, v0, 5));
  BLOCK(0x80142BD8, 5)
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(zero, scene_model_rec::value_16, v0);
  BLOCK(0x80142BEC, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---------------------------------------------------------------------------------------
// Trigger-state task switch (0x80142D9C). On (L at step 1, else res_query_status(13)
// answering 5): own step 2, then task T.arg_0c's step 0; off: own step 0, then that task's
// step 3. Either way that task's scene entry gets flag bit 15 and T.timer := -1.
// Frame 32 bytes: s0 (gv_main + 0x8000) at sp+16, s1 (T) at sp+20, ra at sp+24; a0 holds
// the second task.
PSX_ROUTINE(80142D9C, 80142DF0)
  BLOCK(0x80142D9C, 19)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(page));
    r.ori(s0, s0, static_cast<uint16_t>(main_hi & 0xFFFF));
    r.sw(ra, 24, sp);
    r.lh(v1, task_rec::link, s1);
    r.nop();
    r.lw(v0, m_tasks, s0);
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);                               // L
    r.lh(v1, task_rec::step, a0);
    r.nop();
    r.li(v0, 1);
    BEQ(v1, v0, 0x80142DFC, r.nop());
  BLOCK(0x80142DE8, 2)
    JAL(res_query_status, r.li(a0, status_sel));
  BLOCK(0x80142DF0, 3)
    r.li(v1, status_on);
    BNE(v0, v1, 0x80142E24, r.nop());
  BLOCK(0x80142DFC, 10)                               // on
    r.li(v0, 2);
    r.sh(v0, task_rec::step, s1);
    r.lh(v1, task_rec::arg, s1);
    r.lw(v0, m_tasks, s0);
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);
    J(0x80142E48, r.sh(zero, task_rec::step, a0));
  BLOCK(0x80142E24, 9)                                // off
    r.sh(zero, task_rec::step, s1);
    r.lh(v1, task_rec::arg, s1);
    r.lw(v0, m_tasks, s0);
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);
    r.li(v0, 3);
    r.sh(v0, task_rec::step, a0);
  BLOCK(0x80142E48, 18)
    r.lh(v1, task_rec::entry, a0);
    r.lw(v0, m_entries, s0);
    r.sll(a1, v1, 3);
    r.subu(a1, a1, v1);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, v0);
    SCENE_ENTRY_MARK(a1, v0, r.nop());
    r.li(v0, -1);
    r.sh(v0, task_rec::timer, s1);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---------------------------------------------------------------------------------------
// Crossing trigger (0x80142EA0). Step 0 only, once the player's x is above 0: step 2, timer
// 0; with T.arg_0a >= 1 res_select_event_item(T.arg_0a - 1) and play_state 5; then task
// T.arg_0c's step := 0.
// Frame 24 bytes: s0 (T) at sp+16, ra at sp+20.
PSX_ROUTINE(80142EA0, 80142EE8)
  BLOCK(0x80142EA0, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(v0, task_rec::step, s0);
    r.nop();
    BNE(v0, zero, 0x80142F14, r.lui(v1, hi(page)));
  BLOCK(0x80142EC0, 4)
    r.lw(v0, player_x_at, v1);
    r.nop();
    BLEZ(v0, 0x80142F14, r.li(v0, 2));
  BLOCK(0x80142ED0, 4)
    r.sh(v0, task_rec::step, s0);
    r.lh(v0, task_rec::arg_0a, s0);
    BLEZ(v0, 0x80142EF4, r.sh(zero, task_rec::timer, s0));
  BLOCK(0x80142EE0, 2)
    JAL(res_select_event_item, r.addiu(a0, v0, -1));
  BLOCK(0x80142EE8, 3)
    r.li(v0, static_cast<int16_t>(crossing_play_state));
    r.lui(v1, hi(page));
    r.sw(v0, play_state_at, v1);
  BLOCK(0x80142EF4, 8)                                // the other task back to step 0
    a03::task_numbered(r, a0, s0, task_rec::arg);
    r.sh(zero, task_rec::step, a0);
  BLOCK(0x80142F14, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---------------------------------------------------------------------------------------
// Touch switch set-up (0x80142F40): E.flags |= 0x8000, then step 0 when
// res_query_status(13) answers 5, else step 3.
// Frame 24 bytes: s0 (T) at sp+16, ra at sp+20.
PSX_ROUTINE(80142F40, 80142F8C)
  BLOCK(0x80142F40, 19)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(v1, task_rec::entry, s0);
    r.lui(v0, hi(page));
    r.lw(v0, entries_at, v0);
    r.nop();
    r.sll(a0, v1, 3);
    r.subu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);                               // E
    SCENE_ENTRY_MARK(a0, v0, r.nop());
    r.nop();
    JAL(res_query_status, r.li(a0, status_sel));
  BLOCK(0x80142F8C, 3)
    r.li(v1, status_on);
    BNE(v0, v1, 0x80142F9C, r.li(v1, 3));
  BLOCK(0x80142F98, 1)
    r.move(v1, zero);
  BLOCK(0x80142F9C, 6)
    r.sh(v1, task_rec::step, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---------------------------------------------------------------------------------------
// Touch switch (0x80142FB8). Nothing while res_query_status(3) answers 5. Step 0: the
// player touches E: step 1, timer 0, E's mode 2, res_set_mode_code(11), play_state 0.
// Step 1: timer + 1; from T.link (a count) on, E's mode 1 on every call. Other steps:
// nothing.
// Frame 32 bytes: s0 (T) at sp+16, s1 (E) at sp+20, ra at sp+24.
PSX_ROUTINE(80142FB8, 80142FD4, 80143058)
  BLOCK(0x80142FB8, 7)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.sw(ra, 24, sp);
    JAL(res_query_status, r.li(a0, static_cast<int16_t>(touch_switch_selector)));
  BLOCK(0x80142FD4, 3)
    r.li(v1, status_on);
    BNE(v0, v1, 0x80142FF8, r.nop());
  BLOCK(0x80142FE0, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
  BLOCK(0x80142FF8, 10)
    r.lh(v0, task_rec::step, s0);
    r.lh(v1, task_rec::entry, s0);
    r.lui(a0, hi(page));
    r.lw(a2, entries_at, a0);
    r.sll(s1, v1, 3);
    r.subu(s1, s1, v1);
    r.sll(s1, s1, 3);
    r.addu(s1, s1, a2);                               // E
    BNE(v0, zero, 0x80143064, r.li(a1, 1));
    // ---- 0: wait for the touch ----
  PLAYER_TOUCH_WAIT(0x80143020, 1, 0x80142FE0);
  BLOCK(0x80143038, 8)
    r.sh(v0, task_rec::step, s0);
    SCENE_ENTRY_MODE(s1, scene_mode_travel, r.sh(zero, task_rec::timer, s0));
    JAL(res_set_mode_code, r.li(a0, static_cast<int16_t>(event_touch_mode_code)));
  BLOCK(0x80143058, 3)
    r.lui(v1, hi(page));
    J(0x80142FE0, r.sw(zero, play_state_at, v1));
    // ---- 1: the delay, then mode 1 ----
  BLOCK(0x80143064, 2)
    BNE(v0, a1, 0x80142FE0, r.lhu(v0, task_rec::timer, s0));
  BLOCK(0x8014306C, 8)
    r.lh(v1, task_rec::link, s0);
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v0, v1);
    BNE(v0, zero, 0x80142FE0, r.nop());
  BLOCK(0x8014308C, 6)
    r.lhu(v0, scene_entry_rec::flags, s1);
    r.nop();
    r.andi(v0, v0, static_cast<uint16_t>(scene_mode_keep));
    r.ori(v0, v0, static_cast<uint16_t>(scene_mode_hold));
    J(0x80142FE0, r.sh(v0, scene_entry_rec::flags, s1));
PSX_END
