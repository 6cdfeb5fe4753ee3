// area10's two-position scenery mechanism: two scene-task handlers (a0 = task_rec, v0 = 0)
// over four scene entries named by the task (A1 +0x0C, B1 +0x0E, A2 +0x10, B2 +0x12; entry k
// at *(main_rec.scene_entries) + 56 k, the table word read again for the entries) and a
// progress value in task_rec.timer that res_task_update_entry(link +0x08, value +0x14 or
// +0x16, progress) is handed twice a frame while the mechanism moves.
//
//   place  0x80140C78: task +0x0A 0 rests the task at A (step 0, timer 0; A1 and A2 in mode 1,
//          B1 and B2 marked), any other value at B (step 2, timer 1024; A1 and A2 marked, B1
//          and B2 in mode 1, then the two update calls as a finished move to B makes them, the
//          first with the constant 1024). Negative indices are skipped. Returns to 0x80140ED0
//          and 0x80140EE4.
//   step   0x80140EF8, by task_rec.step: 0 (rest at A) waits while the s16 +0x1E of entry A2
//          is negative, then step 1, A2 and A1 marked, timer 0 and res_play_sound(128);
//          1 (moving to B) the two update calls with the timer, timer + 32, from 1025 on step
//          2 with B1 and B2 released (bit 15 cleared); 2 and 3 the same the other way round
//          (trigger B2, timer 1024, timer - 32, below 0 step 0 releasing A1 and A2); another
//          step nothing. Entry indices are taken as the set-up takes them: a negative one is
//          skipped, and a negative trigger index keeps the mechanism waiting.
//
// Frames 24 bytes: s0 (the task) +16, ra +20. t1 holds the upper half of the table word's
// address, t0 56 x the trigger's index in the rest steps.
#include "psx_routine.h"
#include "guest/area10/sprites.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/scene_entry_mode.h"

using namespace psx;
using namespace area10;

namespace {
constexpr uint32_t entries_word = gv_main + main_rec::scene_entries;   // 0x800F455C
constexpr int16_t start_at_b = task_rec::arg_0a;
constexpr int16_t a1_index = 0x0C, b1_index = 0x0E, a2_index = 0x10, b2_index = 0x12;
constexpr int16_t value_a = 0x14, value_b = 0x16;
constexpr int16_t trigger = scene_entry_rec::gate;     // s16 +0x1E: negative = keep waiting
constexpr int16_t full = 1024, stride = 32;
constexpr int16_t move_sound = 128;
constexpr uint32_t place_exit = 0x80140EE4, step_exit = 0x80141188;

// The index just loaded into v1 is negative: no entry is named.
PSX_INLINE bool no_entry(const Cpu& r) { return static_cast<int32_t>(r.get(v1)) < 0; }
}  // namespace

// 5 instructions: E := the entry whose index is in v1, the table word read through v0 (its
// upper half in t1).
#define ENTRY_OF_V1(E)                           \
    r.lw(v0, lo(entries_word), t1);              \
    r.sll(E, v1, 3);                             \
    r.subu(E, E, v1);                            \
    r.sll(E, E, 3);                              \
    r.addu(E, E, v0)

// 4 instructions: the entry at E released (bit 15 of its flags cleared).
#define ENTRY_RELEASE(E)                         \
    r.lhu(v0, scene_entry_rec::flags, E);        \
    r.nop();                                     \
    r.andi(v0, v0, 0x7FFF);                      \
    r.sh(v0, scene_entry_rec::flags, E)

// Set-up, 14 (mark) or 15 (mode 1) instructions in two blocks from AT: the entry of the
// task's index OFF, skipped to NEXT when negative.
#define PLACE_ENTRY(AT, OFF, NEXT, MARK)                      \
  BLOCK((AT), 4)                                              \
    r.lh(v1, (OFF), s0);                                      \
    r.nop();                                                  \
    BLTZ(v1, (NEXT), r.nop());                                \
  BLOCK((AT) + 0x10, (MARK) ? 10 : 11)                        \
    r.lui(v0, hi(entries_word));                              \
    r.lw(v0, lo(entries_word), v0);                           \
    r.sll(a0, v1, 3);                                         \
    r.subu(a0, a0, v1);                                       \
    r.sll(a0, a0, 3);                                         \
    r.addu(a0, a0, v0);                                       \
    if (MARK) {                                               \
        SCENE_ENTRY_MARK(a0, v0, r.nop());                    \
    } else {                                                  \
        SCENE_ENTRY_MODE(a0, 1, r.nop());                     \
    }

// ---- the set-up at a rest position ----

PSX_ROUTINE(80140C78, 80140ED0, 80140EE4)
  BLOCK(0x80140C78, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    r.move(s0, a0);
    r.lh(v0, start_at_b, a0);
    r.nop();
    BNE(v0, zero, 0x80140D8C, r.nop());
  BLOCK(0x80140C98, 1)                                 // at A: pair A in mode 1, pair B marked
    r.sh(zero, task_rec::step, s0);
  PLACE_ENTRY(0x80140C9C, a1_index, 0x80140CD8, false)
  PLACE_ENTRY(0x80140CD8, b1_index, 0x80140D10, true)
  PLACE_ENTRY(0x80140D10, a2_index, 0x80140D4C, false)
  PLACE_ENTRY(0x80140D4C, b2_index, 0x80140D84, true)
  BLOCK(0x80140D84, 2)
    J(place_exit, r.sh(zero, task_rec::timer, s0));
  BLOCK(0x80140D8C, 2)                                 // at B: pair A marked, pair B in mode 1
    r.li(v0, 2);
    r.sh(v0, task_rec::step, s0);
  PLACE_ENTRY(0x80140D94, a1_index, 0x80140DCC, true)
  PLACE_ENTRY(0x80140DCC, b1_index, 0x80140E08, false)
  PLACE_ENTRY(0x80140E08, a2_index, 0x80140E40, true)
  PLACE_ENTRY(0x80140E40, b2_index, 0x80140E7C, false)
  BLOCK(0x80140E7C, 21)                                // as a move to B ends
    r.li(v0, full);
    r.sh(v0, task_rec::timer, s0);
    r.lh(a0, task_rec::link, s0);
    r.lh(a1, value_a, s0);
    _Pragma("GCC unroll 64") for (int i = 0; i < 15; ++i) r.nop();   // filler
    JAL(res_task_update_entry, r.li(a2, full));
  BLOCK(0x80140ED0, 5)
    r.lh(a0, task_rec::link, s0);
    r.lh(a1, value_b, s0);
    r.lh(a2, task_rec::timer, s0);
    JAL(res_task_update_entry, r.nop());
  BLOCK(0x80140EE4, 5)
    r.move(v0, zero);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the step handler ----

// The rest step's trigger test from AT (11 instructions): the trigger entry of index OWN2 in
// a1 (t0 = 56 x its index), left for the exit while the index or the entry's +0x1E is
// negative; v0 := STEP for the store that starts the move.
#define LEAVE_TEST(AT, OWN2, STEP)                      \
  BLOCK((AT), 11)                                       \
    r.lh(v1, (OWN2), s0);                               \
    if (no_entry(r)) GOTO_BLOCK(step_exit);             \
    r.lui(t1, hi(entries_word));                        \
    r.lw(v0, lo(entries_word), t1);                     \
    r.sll(t0, v1, 3);                                   \
    r.subu(t0, t0, v1);                                 \
    r.sll(t0, t0, 3);                                   \
    r.addu(a1, t0, v0);                                 \
    r.lh(v0, trigger, a1);                              \
    r.nop();                                            \
    BLTZ(v0, step_exit, r.li(v0, (STEP)))

// The start of the move from AT (14 instructions): the step stored, the trigger entry (a1)
// marked, then the entry of index OWN1 marked unless negative (to AT + 0x38).
#define LEAVE_MARKS(AT, OWN1)                           \
  BLOCK((AT), 14)                                       \
    r.sh(v0, task_rec::step, s0);                       \
    r.lhu(v0, scene_entry_rec::flags, a1);              \
    r.lh(v1, (OWN1), s0);                               \
    r.ori(v0, v0, 0x8000);                              \
    r.sh(v0, scene_entry_rec::flags, a1);               \
    if (no_entry(r)) GOTO_BLOCK((AT) + 0x38);           \
    ENTRY_OF_V1(a0);                                    \
    SCENE_ENTRY_MARK(a0, v0, r.nop())

// The two update calls of a move from AT (10 instructions in two blocks).
#define MOVE_UPDATES(AT)                                \
  BLOCK((AT), 5)                                        \
    r.lh(a0, task_rec::link, s0);                       \
    r.lh(a1, value_a, s0);                              \
    r.lh(a2, task_rec::timer, s0);                      \
    JAL(res_task_update_entry, r.nop());                \
  BLOCK((AT) + 0x14, 5)                                 \
    r.lh(a0, task_rec::link, s0);                       \
    r.lh(a1, value_b, s0);                              \
    r.lh(a2, task_rec::timer, s0);                      \
    JAL(res_task_update_entry, r.nop())

// The arrival's release of the entry of index IDX (10 instructions from its index load), to
// SKIP when negative.
#define ARRIVE_RELEASE(IDX, SKIP)                       \
    r.lh(v1, (IDX), s0);                                \
    if (no_entry(r)) GOTO_BLOCK(SKIP);                  \
    ENTRY_OF_V1(a0);                                    \
    ENTRY_RELEASE(a0)

PSX_ROUTINE(80140EF8, 80140FC4, 80140FE0, 80140FF4, 801410E4, 80141100, 80141114)
  BLOCK(0x80140EF8, 7)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    r.lh(v1, task_rec::step, a0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80140FCC, r.move(s0, a0));
  BLOCK(0x80140F14, 3)
    r.slti(v0, v1, 2);
    BNE(v0, zero, 0x80140F38, r.li(v0, 2));
  BLOCK(0x80140F20, 2)
    BEQ(v1, v0, 0x80141070, r.li(v0, 3));
  BLOCK(0x80140F28, 2)
    BEQ(v1, v0, 0x801410EC, r.nop());
  BLOCK(0x80140F30, 2)
    J(step_exit, r.nop());                             // no such step
  BLOCK(0x80140F38, 2)
    BNE(v1, zero, step_exit, r.nop());
  // ---- step 0: at rest at A ----
  LEAVE_TEST(0x80140F40, a2_index, 1);
  LEAVE_MARKS(0x80140F6C, a1_index);
  BLOCK(0x80140FA4, 8)
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.li(a0, move_sound);
    JAL(res_play_sound, r.sh(zero, task_rec::timer, s0));
  BLOCK(0x80140FC4, 2)
    J(step_exit, r.nop());
  // ---- step 1: moving to B ----
  MOVE_UPDATES(0x80140FCC);
  BLOCK(0x80140FF4, 9)
    r.lhu(v0, task_rec::timer, s0);
    r.lui(t1, hi(entries_word));
    r.addiu(v0, v0, stride);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, full + 1);
    BNE(v0, zero, step_exit, r.li(v0, 2));
  BLOCK(0x80141018, 11)                                // at B: pair B released
    r.sh(v0, task_rec::step, s0);
    ARRIVE_RELEASE(b1_index, 0x80141044);
  BLOCK(0x80141044, 11)
    r.lh(v1, b2_index, s0);
    if (no_entry(r)) GOTO_BLOCK(step_exit);
    ENTRY_OF_V1(a0);
    r.lhu(v0, scene_entry_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, 0x7FFF);
    J(step_exit, r.sh(v0, scene_entry_rec::flags, a0));
  // ---- step 2: at rest at B ----
  LEAVE_TEST(0x80141070, b2_index, 3);
  LEAVE_MARKS(0x8014109C, b1_index);
  BLOCK(0x801410D4, 4)
    r.li(v0, full);
    r.li(a0, move_sound);
    JAL(res_play_sound, r.sh(v0, task_rec::timer, s0));
  BLOCK(0x801410E4, 2)
    J(step_exit, r.nop());
  // ---- step 3: moving to A ----
  MOVE_UPDATES(0x801410EC);
  BLOCK(0x80141114, 8)
    r.lhu(v0, task_rec::timer, s0);
    r.lui(t1, hi(entries_word));
    r.addiu(v0, v0, -stride);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    BGEZ(v0, step_exit, r.nop());
  BLOCK(0x80141134, 11)                                // at A: pair A released
    r.sh(zero, task_rec::step, s0);
    ARRIVE_RELEASE(a1_index, 0x80141160);
  BLOCK(0x80141160, 10)
    ARRIVE_RELEASE(a2_index, step_exit);
  BLOCK(0x80141188, 5)
    r.move(v0, zero);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
