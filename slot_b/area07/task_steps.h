// Guest sequences area07's task handlers share (slot_b/area07/*_task.cpp). They are macros so
// that each routine compiles to the same code as when it wrote them out.
#pragma once

#include "psx_routine.h"
#include "guest/area07/player.h"
#include "guest/records.h"

namespace area07 {
constexpr uint32_t scene_entries_word = gv_main + main_rec::scene_entries;   // 0x800F455C
constexpr uint32_t tasks_word = gv_main + main_rec::tasks;                   // 0x800F4570
constexpr uint32_t player_touch = gv_player + actor_rec::touch_entry;        // s16 0x800EC238
}  // namespace area07

// 8 instructions: DST := main_rec.scene_entries + 56 x the s16 at IDX_OFF(BASE), through v0,
// IDX (the index) and TMP.
#define TASK_SCENE_ENTRY(DST, BASE, IDX_OFF, IDX, TMP)                    \
    r.lui(v0, hi(::area07::scene_entries_word));                          \
    r.lw(v0, lo(::area07::scene_entries_word), v0);                       \
    r.lh(IDX, IDX_OFF, BASE);                                             \
    r.nop();                                                              \
    r.sll(TMP, IDX, 3);                                                   \
    r.subu(TMP, TMP, IDX);                                                \
    r.sll(TMP, TMP, 3);                                                   \
    r.addu(DST, v0, TMP)

// 5 instructions: the scene entry's position (s16 x, y, z at E) read into v0, v1 and a0 and
// its x and y stored in the task's work halfwords +0x12 and +0x14 (T); the user stores a0 at
// +0x16 (often in a delay slot).
#define TASK_SAVE_ENTRY_POS(T, E)                                         \
    r.lhu(v0, scene_entry_rec::pos, E);                                   \
    r.lhu(v1, scene_entry_rec::pos + 2, E);                               \
    r.lhu(a0, scene_entry_rec::pos + 4, E);                               \
    r.sh(v0, task_rec::work_12, T);                                       \
    r.sh(v1, task_rec::work_14, T)
