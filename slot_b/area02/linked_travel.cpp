// The linked travel event (guest 0x8013E004; a0 = task_rec, v0 = 0 on every return). Its
// scene entry E (main_rec.scene_entries + 56 * task_rec.entry) is worked out before the step
// is tested.
//   step 0: when the linked task (main_rec.tasks + 24 * task_rec.link) stands in step 2:
//           step 1, E travels (mode 2), event item 2 with main_rec.play_state 7 after it and
//           the timer cleared, and sound 177 started, its handle in work_16.
//   step 1: once E's path_count is at least 2 * param_0c (signed): E holds (mode 1), step 2,
//           sound 177 stopped with the handle, main_rec.play_state 0.
//   other steps: nothing.
//
// Frame 32 bytes: s0 (the task) at sp+16, s1 (E; gv_main + 0x8000 from the item's call on)
// at sp+20, ra at sp+24.
#include "psx_routine.h"
#include "shared/scene_entry_mode.h"
#include "guest/area02/tasks2.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t entries_word = gv_main + main_rec::scene_entries;
constexpr uint32_t tasks_word = gv_main + main_rec::tasks;
constexpr uint32_t play_state = gv_main + main_rec::play_state;
constexpr uint32_t main_hi = gv_main + 0x8000;
constexpr int16_t play_state_off = static_cast<int16_t>(main_rec::play_state - 0x8000);
constexpr int16_t travelling = 1, arrived = 2;
constexpr int16_t linked_go = 2;
constexpr uint32_t exit_block = 0x8013E10C;
}  // namespace

PSX_ROUTINE(8013E004, 8013E0A8, 8013E0C0, 8013E104)
  BLOCK(0x8013E004, 16)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lui(v0, hi(entries_word));
    r.lh(v1, task_rec::entry, s0);
    r.lw(v0, lo(entries_word), v0);
    r.sll(a0, v1, 3);
    r.subu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(s1, a0, v0);                               // E
    r.lh(v1, task_rec::step, s0);
    r.nop();
    BEQ(v1, zero, 0x8013E054, r.li(v0, travelling));
  BLOCK(0x8013E044, 2)
    BEQ(v1, v0, 0x8013E0C8, r.nop());
  BLOCK(0x8013E04C, 2)
    J(exit_block, r.nop());
  BLOCK(0x8013E054, 11)                               // step 0: the linked task in step 2
    r.lh(v1, task_rec::link, s0);
    r.lui(v0, hi(tasks_word));
    r.lw(v0, lo(tasks_word), v0);
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);
    r.lh(v1, task_rec::step, a0);
    r.li(v0, linked_go);
    BNE(v1, v0, exit_block, r.li(v0, travelling));
  BLOCK(0x8013E080, 10)
    r.sh(v0, task_rec::step, s0);
    SCENE_ENTRY_MODE(s1, scene_mode_travel, r.nop());
    r.lui(s1, hi(main_hi));
    r.addiu(s1, s1, lo(main_hi));
    JAL(res_select_event_item, r.li(a0, a02_travel_item));
  BLOCK(0x8013E0A8, 6)
    r.li(v0, event_start_play_state);
    r.sh(zero, task_rec::timer, s0);
    r.sw(v0, play_state_off, s1);
    r.move(a0, zero);
    JAL(res_start_sound, r.li(a1, a02_travel_sound));
  BLOCK(0x8013E0C0, 2)
    J(exit_block, r.sh(v0, task_rec::work_16, s0));
  BLOCK(0x8013E0C8, 6)                                // step 1: the trip's path steps made
    r.lh(v0, task_rec::param_0c, s0);
    r.lh(v1, scene_entry_rec::path_count, s1);
    r.sll(v0, v0, 1);
    r.slt(v1, v1, v0);
    BNE(v1, zero, exit_block, r.nop());
  BLOCK(0x8013E0E0, 9)
    SCENE_ENTRY_MODE(s1, scene_mode_hold, r.li(v1, arrived));
    r.sh(v1, task_rec::step, s0);
    r.lh(a1, task_rec::work_16, s0);
    JAL(res_stop_sound, r.li(a0, a02_travel_sound));
  BLOCK(0x8013E104, 2)
    r.lui(v0, hi(play_state));
    r.sw(zero, lo(play_state), v0);
  BLOCK(0x8013E10C, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
