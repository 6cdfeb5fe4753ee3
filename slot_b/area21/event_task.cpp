// area21's transition event task. The resident task runner calls the set-up once and the
// step routine every frame, a0 = task_rec T; both return v0 = 0. E is T's scene entry
// (main_rec.scene_entries + 56 T.entry); T.arg_0e and T.arg_10 number the two tasks whose
// scripts the task starts. Indices are used as given, without a range check.
#include "psx_routine.h"
#include "shared/scene_entry_mode.h"
#include "guest/area21/tasks21.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
// Fields of main_rec from a register holding gv_main + 0x8000.
constexpr uint32_t main_hi = gv_main + 0x8000;
constexpr int16_t from_main_hi(uint32_t field) { return static_cast<int16_t>(field - 0x8000); }
constexpr int16_t m_game_mode = from_main_hi(main_rec::game_mode);
constexpr int16_t m_entries = from_main_hi(main_rec::scene_entries);
constexpr int16_t m_tasks = from_main_hi(main_rec::tasks);
constexpr int16_t m_ready = from_main_hi(main_rec::status_812c);
constexpr uint32_t player_motion = gv_player + player_rec::motion;
}  // namespace

// E (T's scene entry, T in BASE) into DST, through TMP; the main_rec base is in MAIN.
#define EVENT_ENTRY(DST, BASE, TMP, MAIN)             \
    r.lh(TMP, task_rec::entry, BASE);                 \
    r.lw(v0, m_entries, MAIN);                        \
    r.sll(DST, TMP, 3);                               \
    r.subu(DST, DST, TMP);                            \
    r.sll(DST, DST, 3);                               \
    r.addu(DST, DST, v0)

// Task number FIELD of T (in a1) armed: its arg (+0x0C) := 1; the task array in a3.
#define EVENT_ARM_TASK(FIELD)                         \
    r.lh(v1, FIELD, a1);                              \
    r.nop();                                          \
    r.sll(v0, v1, 1);                                 \
    r.addu(v0, v0, v1);                               \
    r.sll(v0, v0, 3);                                 \
    r.addu(v0, v0, a3);                               \
    r.li(v1, 1);                                      \
    r.sh(v1, task_rec::arg, v0)

// ---------------------------------------------------------------------------------------
// Set-up (0x8013D000): timer 0, step := T.link as it is. In game mode 19 that is all;
// otherwise it goes on at 0x8013D038 by a plain branch (ra untouched) with a1 = T, a2 =
// gv_main + 0x8000 and v1 = 5. Leaf.
PSX_ROUTINE(8013D000)
  BLOCK(0x8013D000, 12)
    r.move(a1, a0);
    r.lui(a2, hi(main_hi));
    r.ori(a2, a2, static_cast<uint16_t>(main_hi & 0xFFFF));
    r.sh(zero, task_rec::timer, a1);
    r.lhu(v0, task_rec::link, a1);
    r.nop();
    r.sh(v0, task_rec::step, a1);
    r.lhu(v1, m_game_mode, a2);
    r.li(v0, event_quiet_mode);
    r.nop();
    BNE(v1, v0, event_task_init_rest, r.li(v1, event_marked_step));
  BLOCK(0x8013D030, 2)
    JR(ra, r.move(v0, zero));
PSX_END

// The set-up's rest (0x8013D038; a1 = T, a2 = gv_main + 0x8000, v1 = 5): a first step of 5
// marks E (flags bit 15) and arms the tasks T.arg_0e and T.arg_10 (their arg := 1); a first
// step of 2 or 3 only marks E; any other sets nothing. Leaf.
PSX_ROUTINE(8013D038)
  BLOCK(0x8013D038, 4)
    r.lh(v0, task_rec::step, a1);
    r.nop();
    BNE(v0, v1, 0x8013D0B8, r.addiu(v0, v0, -2));
  BLOCK(0x8013D048, 28)                               // step 5
    EVENT_ENTRY(a0, a1, v1, a2);
    SCENE_ENTRY_MARK(a0, v0, r.lw(a3, m_tasks, a2));   // the task array read in the load's shadow
    EVENT_ARM_TASK(task_rec::arg_0e);
    EVENT_ARM_TASK(task_rec::arg_10);
    J(0x8013D0F4, r.nop());
  BLOCK(0x8013D0B8, 4)                                // (step - 2) & 0xFFFF below 2: step 2 or 3
    r.andi(v0, v0, 0xFFFF);
    r.sltiu(v0, v0, 2);
    BEQ(v0, zero, 0x8013D0F4, r.nop());
  BLOCK(0x8013D0C8, 11)
    EVENT_ENTRY(a0, a1, v1, a2);
    SCENE_ENTRY_MARK(a0, v0, r.nop());
    r.nop();
  BLOCK(0x8013D0F4, 2)
    JR(ra, r.move(v0, zero));
PSX_END

// ---------------------------------------------------------------------------------------
// Step routine (0x8013D0FC). Nothing in game mode 19 or for a step outside 0..5 (unsigned);
// else the case is the word of event_task_table for the step (a word that is none of the
// four cases leaves for that address):
//   start       res_query_status(5) = 5, res_query_status(4) = that, main_rec.status_812c
//               = 3 and the player's motion class (motion & 0xF0) 0x10, 0x20 or 0x30, each
//               tested in turn: step 1, timer 0, E marked, res_audio_fade(2, 0x28),
//               res_start_transition(6)
//   transition  res_transition_busy() = 0: res_audio_fade(0, 0), step 3
//   scripts     res_query_status(8) = 5: step 5, res_start_script(T.arg_0e, T), then
//               res_start_script(T.arg_10, T)
//   idle        nothing
// Frame 32 bytes: s0 (the first status) at sp+0x10, s1 (T) at sp+0x14, ra at sp+0x18.
PSX_ROUTINE(8013D0FC)
  BLOCK(0x8013D0FC, 12)
    r.addiu(sp, sp, -32);
    r.sw(s0, 0x10, sp);
    r.sw(s1, 0x14, sp);
    r.move(s1, a0);
    r.sw(ra, 0x18, sp);
    r.lui(v0, hi(main_hi));
    r.ori(v0, v0, static_cast<uint16_t>(main_hi & 0xFFFF));
    r.lhu(v1, m_game_mode, v0);
    r.nop();
    r.li(v0, event_quiet_mode);
    BEQ(v1, v0, 0x8013D28C, r.move(v0, zero));
  BLOCK(0x8013D12C, 5)
    r.lh(v1, task_rec::step, s1);
    r.nop();
    r.sltiu(v0, v1, event_task_steps);
    BEQ(v0, zero, 0x8013D288, r.sll(v0, v1, 2));
  BLOCK(0x8013D140, 7)
    r.lui(at, hi(event_task_table));
    r.addiu(at, at, lo(event_task_table));
    r.addu(v0, v0, at);
    r.lw(v0, 0, v0);
    r.nop();
    JR_TABLE(v0, r.nop(), event_case_start, event_case_transition, event_case_scripts, event_case_idle);
    // ---- start ----
  BLOCK(0x8013D15C, 2)
    JAL(res_query_status, r.li(a0, 5));
  BLOCK(0x8013D164, 4)
    r.move(s0, v0);
    r.li(v0, event_start_status);
    BNE(s0, v0, 0x8013D288, r.nop());
  BLOCK(0x8013D174, 2)
    JAL(res_query_status, r.li(a0, 4));
  BLOCK(0x8013D17C, 2)
    BNE(v0, s0, 0x8013D288, r.nop());
  BLOCK(0x8013D184, 8)
    r.lui(v0, hi(main_hi));
    r.ori(v0, v0, static_cast<uint16_t>(main_hi & 0xFFFF));
    r.lbu(v1, m_ready, v0);
    r.nop();
    r.li(v0, event_ready_byte);
    r.nop();
    BNE(v1, v0, 0x8013D288, r.nop());
  BLOCK(0x8013D1A4, 7)                                // the player's motion class: 0x10, 0x20 or 0x30
    r.lui(v0, hi(player_motion));
    r.lw(v0, lo(player_motion), v0);
    r.nop();
    r.andi(v1, v0, 0xF0);
    r.li(v0, 0x10);
    BEQ(v1, v0, 0x8013D1D0, r.li(v0, 0x20));
  BLOCK(0x8013D1C0, 2)
    BEQ(v1, v0, 0x8013D1D0, r.li(v0, 0x30));
  BLOCK(0x8013D1C8, 2)
    BNE(v1, v0, 0x8013D288, r.nop());
  BLOCK(0x8013D1D0, 19)                               // the transition starts
    r.li(v0, 1);
    r.sh(v0, task_rec::step, s1);
    r.sh(zero, task_rec::timer, s1);
    r.lui(v1, hi(main_hi));
    r.ori(v1, v1, static_cast<uint16_t>(main_hi & 0xFFFF));
    r.nop();
    r.lh(a0, task_rec::entry, s1);
    r.lw(v0, m_entries, v1);
    r.nop();
    r.sll(v1, a0, 3);
    r.subu(v1, v1, a0);
    r.sll(v1, v1, 3);
    r.addu(v1, v1, v0);                               // E
    r.lhu(v0, scene_entry_rec::flags, v1);
    r.li(a0, 2);
    r.ori(v0, v0, 0x8000);
    r.li(a1, event_fade_level);
    JAL(res_audio_fade, r.sh(v0, scene_entry_rec::flags, v1));
  BLOCK(0x8013D21C, 2)
    JAL(res_start_transition, r.li(a0, event_transition));
  BLOCK(0x8013D224, 2)
    J(0x8013D288, r.nop());
    // ---- transition ----
  BLOCK(0x8013D22C, 2)
    JAL(res_transition_busy, r.nop());
  BLOCK(0x8013D234, 2)
    BNE(v0, zero, 0x8013D288, r.nop());
  BLOCK(0x8013D23C, 3)
    r.move(a0, zero);
    JAL(res_audio_fade, r.move(a1, zero));
  BLOCK(0x8013D248, 3)
    r.li(v0, 3);
    J(0x8013D288, r.sh(v0, task_rec::step, s1));
    // ---- scripts ----
  BLOCK(0x8013D254, 2)
    JAL(res_query_status, r.li(a0, 8));
  BLOCK(0x8013D25C, 4)
    r.move(v1, v0);
    r.li(v0, 5);
    BNE(v1, v0, 0x8013D288, r.li(v1, 5));
  BLOCK(0x8013D26C, 4)
    r.lh(a0, task_rec::arg_0e, s1);
    r.move(a1, s1);
    JAL(res_start_script, r.sh(v1, task_rec::step, s1));
  BLOCK(0x8013D27C, 3)
    r.lh(a0, task_rec::arg_10, s1);
    JAL(res_start_script, r.move(a1, s1));
    // ---- idle, and every return ----
  BLOCK(0x8013D288, 1)
    r.move(v0, zero);
  BLOCK(0x8013D28C, 5)
    r.lw(ra, 0x18, sp);
    r.lw(s1, 0x14, sp);
    r.lw(s0, 0x10, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

#undef EVENT_ENTRY
#undef EVENT_ARM_TASK
