// Sequences the area19 scene task handlers share, written as they appear inline.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

namespace area19 {
// Fields of main_rec from a register holding gv_main + 0x8000.
constexpr uint32_t main_hi = gv_main + 0x8000;
constexpr int16_t from_main_hi(uint32_t field) { return static_cast<int16_t>(field - 0x8000); }
constexpr int16_t m_entries = from_main_hi(main_rec::scene_entries);
constexpr int16_t m_tasks = from_main_hi(main_rec::tasks);
constexpr int16_t m_play_state = from_main_hi(main_rec::play_state);
constexpr uint32_t entries_word = gv_main + main_rec::scene_entries;
}  // namespace area19

// 7 instructions: DST := the scene entry of the task at T (main_rec.scene_entries + 56
// T.entry), through v0 and v1.
#define A19_ENTRY(DST, T)                                       \
    r.lh(v1, task_rec::entry, T);                               \
    r.lui(v0, hi(area19::entries_word));                        \
    r.lw(v0, lo(area19::entries_word), v0);                     \
    r.sll(DST, v1, 3);                                          \
    r.subu(DST, DST, v1);                                       \
    r.sll(DST, DST, 3);                                         \
    r.addu(DST, DST, v0)

// 8 instructions: the same through the main_rec base gv_main + 0x8000.
#define A19_ENTRY_FROM_MAIN(DST, T)                             \
    r.lh(v1, task_rec::entry, T);                               \
    r.lui(v0, hi(area19::main_hi));                             \
    r.ori(v0, v0, static_cast<uint16_t>(area19::main_hi & 0xFFFF)); \
    r.lw(v0, area19::m_entries, v0);                            \
    r.sll(DST, v1, 3);                                          \
    r.subu(DST, DST, v1);                                       \
    r.sll(DST, DST, 3);                                         \
    r.addu(DST, DST, v0)

// 4 instructions: v0 := 32 x the model index of the entry at E, v1 := the high half of
// gv_scene_models; a negative index goes on at SKIP.
#define A19_MODEL_TEST(E, SKIP)                                 \
    r.lh(v0, scene_entry_rec::model, E);                        \
    r.lui(v1, hi(gv_scene_models));                             \
    BLTZ(v0, (SKIP), r.sll(v0, v0, 5))

// 4 instructions after A19_MODEL_TEST: the model's flag_16 := 0.
#define A19_MODEL_CLEAR()                                       \
    r.lw(v1, lo(gv_scene_models), v1);                          \
    r.nop();                                                    \
    r.addu(v0, v0, v1);                                         \
    r.sh(zero, scene_model_rec::flag_16, v0)

// 4 instructions after A19_MODEL_TEST: the model's flag_16 := -1 (through TMP).
#define A19_MODEL_SET(TMP)                                      \
    r.lw(TMP, lo(gv_scene_models), v1);                         \
    r.li(v1, -1);                                               \
    r.addu(v0, v0, TMP);                                        \
    r.sh(v1, scene_model_rec::flag_16, v0)

// 7 instructions after A19_MODEL_TEST: the model's y (+0x12) raised by ADD, an instruction
// that takes v1 (the old y) to the new one.
#define A19_MODEL_RAISE(ADD)                                    \
    r.lw(v1, lo(gv_scene_models), v1);                          \
    r.nop();                                                    \
    r.addu(v0, v0, v1);                                         \
    r.lhu(v1, scene_model_rec::pos + 2, v0);                    \
    r.nop();                                                    \
    ADD;                                                        \
    r.sh(v1, scene_model_rec::pos + 2, v0)

// Blocks B (7 instructions), B + 0x1C (2) and B + 0x24 (1) of an event start on T (in s0),
// E in a2: E.value_14 := T.arg_0a; E.+0x12 := its AND 0xF0FF, then that OR 0x400 when
// T.arg_0a AND 0xE is not 0, else OR 0x500. The store of the nibble is left to the next
// block (v0 holds it).
#define A19_EVENT_NIBBLE(B)                                     \
  BLOCK((B), 7)                                                 \
    r.lhu(v0, 0x12, a2);                                        \
    r.lhu(v1, task_rec::arg_0a, s0);                            \
    r.andi(v0, v0, 0xF0FF);                                     \
    r.sh(v1, 0x14, a2);                                         \
    r.andi(v1, v1, 0xE);                                        \
    BEQ(v1, zero, (B) + 0x24, r.sh(v0, 0x12, a2));              \
  BLOCK((B) + 0x1C, 2)                                          \
    J((B) + 0x28, r.ori(v0, v0, 0x400));                        \
  BLOCK((B) + 0x24, 1)                                          \
    r.ori(v0, v0, 0x500)
