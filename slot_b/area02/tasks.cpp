// Scene-task handlers of area02: the event trigger, the two model-state followers, the path
// placement, the touch-started mover and the timed sound event. The resident task loop
// calls each with a0 = its task_rec T; each does at most one step of T's step machine and
// returns v0 = 0. Indices are s16 fields, scaled by the record size (24 tasks, 56 scene
// entries, 32 scene models, 16 path points) and added to the table word read at the time
// of use; only a sign test where one is named, no range check.
#include "psx_routine.h"
#include "slot_b/area02/event_trigger.h"
#include "shared/scene_entry_mode.h"
#include "guest/area02/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
// Fields of main_rec from the register holding gv_main + 0x8000.
constexpr int16_t off(uint32_t field) { return static_cast<int16_t>(field - 0x8000); }
constexpr int16_t tasks_off = off(main_rec::tasks);
constexpr int16_t entries_off = off(main_rec::scene_entries);
constexpr int16_t play_state_off = off(main_rec::play_state);
constexpr uint32_t tasks_word = gv_main + main_rec::tasks;
constexpr uint32_t player_touch = gv_player + actor_rec::touch_entry;
constexpr int16_t event_state = static_cast<int16_t>(event_start_play_state);
struct EventTrigger {
    static constexpr uint32_t code = a02_event_trigger;
    static constexpr bool state_without_item = false;   // no item, no play state
};
static_assert(area02::trigger::armed_word == a02_trigger_event_word &&
              area02::trigger::no_item_mode == a02_no_item_game_mode);
}  // namespace

// ---------------------------------------------------------------------------------------
// Event trigger (0x8013D08C): slot_b/area02/event_trigger.h.
PSX_ROUTINE_USING(8013D08C, area02::event_trigger<EventTrigger>, 8013D140, 8013D14C, 8013D17C)

// ---------------------------------------------------------------------------------------
// Model-state follower (0x8013D31C). timer := 0. The linked task's step 0: step 0, nothing
// more. Any other linked step: step 1, and with param_0c (a scene model index) not
// negative either res_set_instance_state(model, param_0e) for param_0e 0 or more, or the
// model's flag_16 := 0 for a negative param_0e - on every such call.
//
// Frame 24 bytes: ra at sp+16; T stays in a0 until it becomes the model's address.
PSX_ROUTINE(8013D31C, 8013D39C)
  BLOCK(0x8013D31C, 17)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.la(v0, gv_main);
    r.ori(v1, zero, 0x8000);
    r.addu(v0, v0, v1);
    r.lw(v0, tasks_off, v0);
    r.lh(v1, task_rec::link, a0);
    r.sh(zero, task_rec::timer, a0);
    r.sll(a1, v1, 1);
    r.addu(a1, a1, v1);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, v0);                               // the linked task
    r.lh(v0, task_rec::step, a1);
    r.nop();
    BNE(v0, zero, 0x8013D368, r.li(v1, 1));
  BLOCK(0x8013D360, 2)
    J(0x8013D3A8, r.sh(zero, task_rec::step, a0));
  BLOCK(0x8013D368, 5)                                // linked task active
    r.sh(v1, task_rec::step, a0);
    r.lh(v1, task_rec::param_0c, a0);
    r.nop();
    BLTZ(v1, 0x8013D3A8, r.nop());
  BLOCK(0x8013D37C, 6)
    r.lh(a1, task_rec::param_0e, a0);
    r.sll(v1, v1, 5);
    r.lui(v0, hi(gv_scene_models));
    r.lw(v0, lo(gv_scene_models), v0);
    BLTZ(a1, 0x8013D3A4, r.addu(a0, v1, v0));      // a0 = the scene model
  BLOCK(0x8013D394, 2)
    JAL(res_set_instance_state, r.nop());
  BLOCK(0x8013D39C, 2)
    J(0x8013D3A8, r.nop());
  BLOCK(0x8013D3A4, 1)                                // no setting: the flag cleared
    r.sh(zero, scene_model_rec::flag_16, a0);
  BLOCK(0x8013D3A8, 5)
    r.lw(ra, 16, sp);
    r.nop();
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---------------------------------------------------------------------------------------
// One-shot follower (0x8013D3C4). Only in step 0, and only when the linked task's step is
// exactly 1: step 1, and the model change of the model-state follower once. The timer is
// not touched.
//
// Frame 24 bytes: ra at sp+16.
PSX_ROUTINE(8013D3C4, 8013D444)
  BLOCK(0x8013D3C4, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lh(v0, task_rec::step, a0);
    r.nop();
    BNE(v0, zero, 0x8013D450, r.nop());
  BLOCK(0x8013D3DC, 15)
    r.la(v0, gv_main);
    r.ori(v1, zero, 0x8000);
    r.addu(v0, v0, v1);
    r.lw(v0, tasks_off, v0);
    r.lh(v1, task_rec::link, a0);
    r.nop();
    r.sll(a1, v1, 1);
    r.addu(a1, a1, v1);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, v0);                               // the linked task
    r.lh(v1, task_rec::step, a1);
    r.li(v0, 1);
    BNE(v1, v0, 0x8013D450, r.nop());
  BLOCK(0x8013D418, 5)
    r.sh(v0, task_rec::step, a0);
    r.lh(v1, task_rec::param_0c, a0);
    r.lh(a1, task_rec::param_0e, a0);
    BLTZ(v1, 0x8013D450, r.sll(v1, v1, 5));
  BLOCK(0x8013D42C, 4)
    r.lui(v0, hi(gv_scene_models));
    r.lw(v0, lo(gv_scene_models), v0);
    BLTZ(a1, 0x8013D44C, r.addu(a0, v1, v0));      // a0 = the scene model
  BLOCK(0x8013D43C, 2)
    JAL(res_set_instance_state, r.nop());
  BLOCK(0x8013D444, 2)
    J(0x8013D450, r.nop());
  BLOCK(0x8013D44C, 1)
    r.sh(zero, scene_model_rec::flag_16, a0);
  BLOCK(0x8013D450, 5)
    r.lw(ra, 16, sp);
    r.nop();
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---------------------------------------------------------------------------------------
// Path placement (0x8013D620). E = T's scene entry: mode 1 (hold), T.step := 0, T.timer :=
// 0; then the path stepper (0x8013D94C) with E while E.path_count < 2 x param_0a + 1 (s16
// values, both read again before every test, the limit in 32 bits).
//
// The guest loop ends only at that limit. Data that never reaches it (an entry without a
// path, jump points that restart the count first, a limit above 32767) would keep it
// stepping for ever, so the loop also ends when E has no path (the stepper would make no
// step) and after 65536 steps in one call; the steps made in the call are counted in the
// frame's free word at sp+28.
//
// Frame 32 bytes: s0 (T) at sp+16, s1 (E) at sp+20, ra at sp+24.
namespace {
constexpr int16_t placement_steps_at = 28;
constexpr uint32_t placement_step_limit = 65536;

// Before each step: E (s1) still has a path and the call has stepped fewer than 65536
// times; the step is counted.
PSX_INLINE bool placement_may_step(Cpu& r) {
    if (static_cast<int16_t>(r.ctx->read16(r.get(s1) + scene_entry_rec::target)) < 0) return false;
    const uint32_t at = r.addr(sp, placement_steps_at);
    const uint32_t made = r.ctx->read32(at);
    if (made >= placement_step_limit) return false;
    r.ctx->write32(at, made + 1);
    return true;
}
PSX_INLINE void placement_count_from_zero(Cpu& r) { r.ctx->write32(r.addr(sp, placement_steps_at), 0); }
}  // namespace

PSX_ROUTINE(8013D620, 8013D69C)
  BLOCK(0x8013D620, 22)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lh(v1, task_rec::entry, s0);
    r.la(v0, gv_main);
    r.ori(a0, zero, 0x8000);
    r.addu(v0, v0, a0);
    r.lw(v0, entries_off, v0);
    r.sll(s1, v1, 3);
    r.subu(s1, s1, v1);
    r.sll(s1, s1, 3);
    r.addu(s1, s1, v0);                               // E
    SCENE_ENTRY_MODE(s1, scene_mode_hold, r.nop());
    r.sh(zero, task_rec::step, s0);
    r.sh(zero, task_rec::timer, s0);
    placement_count_from_zero(r);
  BLOCK(0x8013D678, 7)                                // below the limit?
    r.lh(v1, task_rec::param_0a, s0);
    r.lh(v0, scene_entry_rec::path_count, s1);
    r.sll(v1, v1, 1);
    r.addiu(v1, v1, 1);
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x8013D6A4, r.nop());
  BLOCK(0x8013D694, 2)
    if (!placement_may_step(r)) GOTO_BLOCK(0x8013D6A4);
    JAL(a02_path_stepper, r.move(a0, s1));
  BLOCK(0x8013D69C, 2)
    J(0x8013D678, r.nop());
  BLOCK(0x8013D6A4, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---------------------------------------------------------------------------------------
// Touch-started mover (0x8013D6D0). E = T's scene entry, T2 = task param_0e (the partner),
// c = param_0c; the timer is a latch.
//   step 1  latch 0 and the player touching E: E's mode 2, latch 1, step 2, T2.step := 2,
//           the model of T2's entry E2 (when not negative) gets flag_16 := -1, and
//           res_play_sound_at(156, E2). The player on no entry (a negative touch) with the
//           latch set: latch 0. Otherwise nothing.
//   step 2  E.path_count equal to (c / 2) x 2 + 1: res_play_sound_at(156, E). Then, once
//           the count is 2c + 1 or more: E's mode 1, T2.step := 5, step 1,
//           res_play_sound_at(156, E), latch := the player touching E now.
//   other   nothing.
//
// Frame 40 bytes: s0 (T) at sp+16, s1 (E) at sp+20, s2 (gv_main + 0x8000) at sp+24, s3 (the
// end value in step 2) at sp+28, ra at sp+32.
PSX_ROUTINE(8013D6D0, 8013D7E0, 8013D840, 8013D89C)
  BLOCK(0x8013D6D0, 21)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s2, 24, sp);
    r.la(s2, gv_main);
    r.ori(v0, zero, 0x8000);
    r.addu(s2, s2, v0);
    r.sw(ra, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s1, 20, sp);
    r.lh(v1, task_rec::entry, s0);
    r.lw(v0, entries_off, s2);
    r.sll(s1, v1, 3);
    r.subu(s1, s1, v1);
    r.sll(s1, s1, 3);
    r.addu(s1, s1, v0);                               // E
    r.lh(v1, task_rec::step, s0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x8013D734, r.li(v0, 2));
  BLOCK(0x8013D724, 2)
    BEQ(v1, v0, 0x8013D808, r.nop());
  BLOCK(0x8013D72C, 2)
    J(0x8013D8B8, r.nop());
    // ---- 1: at rest ----
  BLOCK(0x8013D734, 4)
    r.lh(v0, task_rec::timer, s0);
    r.lui(s3, hi(player_touch));
    BNE(v0, zero, 0x8013D7E8, r.lh(v1, lo(player_touch), s3));
  BLOCK(0x8013D744, 4)
    r.lh(v0, task_rec::entry, s0);
    r.nop();
    BNE(v1, v0, 0x8013D7E8, r.nop());
  BLOCK(0x8013D754, 27)                               // a trip starts
    SCENE_ENTRY_MODE(s1, scene_mode_travel, r.nop());
    r.li(v0, 1);
    r.sh(v0, task_rec::timer, s0);
    r.li(v0, 2);
    r.sh(v0, task_rec::step, s0);
    r.lh(v1, task_rec::param_0e, s0);
    r.lw(a0, tasks_off, s2);
    r.sll(v0, v1, 1);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.addu(v0, v0, a0);                               // T2
    r.li(v1, static_cast<int16_t>(a02_partner_trip_begun));
    r.sh(v1, task_rec::step, v0);
    r.lh(v1, task_rec::entry, v0);
    r.lw(v0, entries_off, s2);
    r.sll(a1, v1, 3);
    r.subu(a1, a1, v1);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, v0);                               // E2
    r.lh(v0, scene_entry_rec::model, a1);
    r.nop();
    BLTZ(v0, 0x8013D7D8, r.sll(v0, v0, 5));
  BLOCK(0x8013D7C0, 6)
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.nop();
    r.addu(v0, v0, v1);
    r.li(v1, -1);
    r.sh(v1, scene_model_rec::flag_16, v0);
  BLOCK(0x8013D7D8, 2)
    JAL(res_play_sound_at, r.li(a0, static_cast<int16_t>(a02_mover_sound)));
  BLOCK(0x8013D7E0, 2)
    J(0x8013D8B8, r.nop());
  BLOCK(0x8013D7E8, 2)                                // no start: the latch opens on no entry
    BGEZ(v1, 0x8013D8B8, r.nop());
  BLOCK(0x8013D7F0, 4)
    r.lh(v0, task_rec::timer, s0);
    r.nop();
    BEQ(v0, zero, 0x8013D8B8, r.nop());
  BLOCK(0x8013D800, 2)
    J(0x8013D8B8, r.sh(zero, task_rec::timer, s0));
    // ---- 2: travelling ----
  BLOCK(0x8013D808, 10)
    r.lh(v1, task_rec::param_0c, s0);
    r.lh(a2, scene_entry_rec::path_count, s1);
    r.srl(v0, v1, 31);
    r.addu(v0, v1, v0);
    r.sra(v0, v0, 1);
    r.sll(v0, v0, 1);
    r.addiu(v0, v0, 1);                               // the middle value
    r.sll(s3, v1, 1);
    BNE(a2, v0, 0x8013D840, r.addiu(s3, s3, 1));    // s3 = the end value
  BLOCK(0x8013D830, 4)
    r.li(a0, static_cast<int16_t>(a02_mover_sound));
    r.move(a1, s1);
    JAL(res_play_sound_at, r.nop());
  BLOCK(0x8013D840, 5)
    r.lh(v0, scene_entry_rec::path_count, s1);
    r.nop();
    r.slt(v0, v0, s3);
    BNE(v0, zero, 0x8013D8B8, r.nop());
  BLOCK(0x8013D854, 18)                               // arrival
    SCENE_ENTRY_MODE(s1, scene_mode_hold, r.nop());
    r.lh(v1, task_rec::param_0e, s0);
    r.lw(a0, tasks_off, s2);
    r.sll(v0, v1, 1);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.addu(v0, v0, a0);                               // T2
    r.li(v1, static_cast<int16_t>(a02_partner_trip_over));
    r.sh(v1, task_rec::step, v0);
    r.li(v0, 1);
    r.sh(v0, task_rec::step, s0);
    r.li(a0, static_cast<int16_t>(a02_mover_sound));
    JAL(res_play_sound_at, r.move(a1, s1));
  BLOCK(0x8013D89C, 7)                                // the latch from the touch now
    r.lui(v0, hi(player_touch));
    r.lh(v0, lo(player_touch), v0);
    r.lh(v1, task_rec::entry, s0);
    r.nop();
    r.xor_(v0, v0, v1);
    r.sltiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s0);
  BLOCK(0x8013D8B8, 8)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---------------------------------------------------------------------------------------
// Timed sound event (0x8013DC5C). Nothing with a negative link. Step 0: once the linked
// task's step is exactly 1, res_start_sound(0, 185) (handle into work_12),
// res_select_event_item(param_0c - 1), main_rec.play_state := 7, the player's touch entry
// := -1, step 1, timer 0. Step 1: timer + 1; above 60 res_stop_sound(185, work_12) and step
// 2. Any other step: nothing.
//
// Frame 32 bytes: s0 (T) at sp+16, s1 (gv_main + 0x8000) at sp+20, s2 at sp+24, ra at
// sp+28.
PSX_ROUTINE(8013DC5C, 8013DCE0, 8013DCF0, 8013DD40)
  BLOCK(0x8013DC5C, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.lh(v1, task_rec::link, s0);
    r.nop();
    BLTZ(v1, 0x8013DD48, r.nop());
  BLOCK(0x8013DC84, 4)
    r.lh(v0, task_rec::step, s0);
    r.nop();
    BEQ(v0, zero, 0x8013DCA4, r.li(a0, 1));
  BLOCK(0x8013DC94, 2)
    BEQ(v0, a0, 0x8013DD14, r.nop());
  BLOCK(0x8013DC9C, 2)
    J(0x8013DD48, r.nop());
    // ---- 0: wait for the linked task's step 1 ----
  BLOCK(0x8013DCA4, 13)
    r.la(s1, gv_main);
    r.ori(v0, zero, 0x8000);
    r.addu(s1, s1, v0);
    r.lw(v0, tasks_off, s1);
    r.sll(a1, v1, 1);
    r.addu(a1, a1, v1);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, v0);                               // the linked task
    r.lh(v0, task_rec::step, a1);
    r.nop();
    BNE(v0, a0, 0x8013DD48, r.li(a1, static_cast<int16_t>(a02_timed_sound_id)));
  BLOCK(0x8013DCD8, 2)
    JAL(res_start_sound, r.move(a0, zero));
  BLOCK(0x8013DCE0, 4)
    r.sh(v0, task_rec::work_12, s0);
    r.lh(a0, task_rec::param_0c, s0);
    JAL(res_select_event_item, r.addiu(a0, a0, -1));
  BLOCK(0x8013DCF0, 9)
    r.li(v0, event_state);
    r.sw(v0, play_state_off, s1);
    r.li(v0, -1);
    r.lui(v1, hi(player_touch));
    r.sh(v0, lo(player_touch), v1);
    r.li(v0, 1);
    r.sh(v0, task_rec::step, s0);
    J(0x8013DD48, r.sh(zero, task_rec::timer, s0));
    // ---- 1: the sound runs ----
  BLOCK(0x8013DD14, 9)
    r.lhu(v0, task_rec::timer, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, static_cast<int16_t>(a02_timed_sound_calls + 1));
    BNE(v0, zero, 0x8013DD48, r.li(a0, static_cast<int16_t>(a02_timed_sound_id)));
  BLOCK(0x8013DD38, 2)
    JAL(res_stop_sound, r.lh(a1, task_rec::work_12, s0));
  BLOCK(0x8013DD40, 2)
    r.li(v0, 2);
    r.sh(v0, task_rec::step, s0);
  BLOCK(0x8013DD48, 7)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
