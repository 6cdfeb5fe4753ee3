// The event trigger task handler, which area02 carries and area12 carries again at its own
// address with one branch of its own: one source, instantiated per carrier with a layout
// (slot_b/area02/tasks.cpp, slot_b/area12/event_tasks.cpp).
//
// a0 = T, v0 = 0 on every return. Step 0: once the linked task's work_16 is above param_0a
// (s16, equal does not pass) while main_rec.event_word is 8, step 1. Step 1: once the event
// word is 0, res_start_script(param_0e, T), res_start_script(param_10, T), step 2; then,
// unless main_rec.game_mode is 19, res_select_event_item(param_0c - 1) when param_0c is 1
// or more, and main_rec.play_state := 7 - in area02 only with the item, in area12 with or
// without it. Any other step: nothing. The link is used as stored.
//
// Frame 32 bytes: s0 (T) at sp+16, s1 (gv_main + 0x8000) at sp+20, ra at sp+24. Its calls
// return to A::code + 0xB4, + 0xC0 and + 0xF0.
//
// Layout A: A::code, the routine's guest address; A::state_without_item, true where a
// param_0c of 0 or less skips only the item (its branch goes to the play-state store).
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area02 {
using namespace psx;

namespace trigger {
// Fields of main_rec from the register holding gv_main + 0x8000.
constexpr int16_t off(uint32_t field) { return static_cast<int16_t>(field - 0x8000); }
constexpr int16_t tasks_off = off(main_rec::tasks);
constexpr int16_t play_state_off = off(main_rec::play_state);
constexpr int16_t event_word_off = off(main_rec::event_word);
constexpr int16_t game_mode_off = off(main_rec::game_mode);
constexpr int16_t armed_word = 8;          // main_rec.event_word that arms the trigger
constexpr int16_t no_item_mode = 19;       // main_rec.game_mode in which no item is selected
constexpr int16_t event_state = static_cast<int16_t>(event_start_play_state);
}  // namespace trigger

PSX_CODE(event_trigger)
  BLOCK(A::code, 13)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.la(s1, gv_main);
    r.ori(v0, zero, 0x8000);
    r.addu(s1, s1, v0);
    r.sw(ra, 24, sp);
    r.lh(v1, task_rec::step, s0);
    r.nop();
    BEQ(v1, zero, A::code + 0x44, r.li(v0, 1));
  BLOCK(A::code + 0x34, 2)
    BEQ(v1, v0, A::code + 0x90, r.nop());
  BLOCK(A::code + 0x3C, 2)
    J(A::code + 0xF8, r.nop());
    // ---- 0: wait for the linked counter and event word 8 ----
  BLOCK(A::code + 0x44, 13)
    r.lh(v1, task_rec::link, s0);
    r.nop();
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.lw(v0, trigger::tasks_off, s1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);                               // the linked task
    r.lh(v0, task_rec::work_16, a0);
    r.lh(v1, task_rec::param_0a, s0);
    r.nop();
    r.slt(v0, v1, v0);
    BEQ(v0, zero, A::code + 0xF8, r.nop());
  BLOCK(A::code + 0x78, 4)
    r.lhu(v1, trigger::event_word_off, s1);
    r.li(v0, trigger::armed_word);
    BNE(v1, v0, A::code + 0xF8, r.li(v0, 1));
  BLOCK(A::code + 0x88, 2)
    J(A::code + 0xF8, r.sh(v0, task_rec::step, s0));
    // ---- 1: wait for event word 0, then the scripts and the event item ----
  BLOCK(A::code + 0x90, 4)
    r.lhu(v0, trigger::event_word_off, s1);
    r.nop();
    BNE(v0, zero, A::code + 0xF8, r.nop());
  BLOCK(A::code + 0xA0, 5)
    r.lh(a0, task_rec::param_0e, s0);
    r.nop();
    r.move(a1, s0);
    JAL(res_start_script, r.nop());
  BLOCK(A::code + 0xB4, 3)
    r.lh(a0, task_rec::param_10, s0);
    JAL(res_start_script, r.move(a1, s0));
  BLOCK(A::code + 0xC0, 6)
    r.li(v0, 2);
    r.sh(v0, task_rec::step, s0);
    r.lhu(v1, trigger::game_mode_off, s1);
    r.li(v0, trigger::no_item_mode);
    BEQ(v1, v0, A::code + 0xF8, r.nop());
  BLOCK(A::code + 0xD8, 4)
    r.lh(v0, task_rec::param_0c, s0);
    r.nop();
    BLEZ(v0, A::state_without_item ? A::code + 0xF0 : A::code + 0xF8, r.nop());
  BLOCK(A::code + 0xE8, 2)
    JAL(res_select_event_item, r.addiu(a0, v0, -1));
  BLOCK(A::code + 0xF0, 2)
    r.li(v0, trigger::event_state);
    r.sw(v0, trigger::play_state_off, s1);
  BLOCK(A::code + 0xF8, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

}  // namespace area02
