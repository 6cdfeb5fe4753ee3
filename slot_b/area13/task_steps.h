// Words and guest sequences area13's scene-task handlers share (slot_b/area13/*_task*.cpp).
// Each handler gets a0 = its task_rec and returns v0 = 0; its scene entry is
// main_rec.scene_entries + 56 x task_rec.entry, read afresh on every call. The sequences
// are macros, so each routine compiles as if it wrote them out.
#pragma once

#include "psx_routine.h"
#include "guest/area13/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/scene_entry_mode.h"
#include "slot_b/area07/task_steps.h"

namespace area13_tasks {
using namespace psx;
constexpr uint32_t entries_word = gv_main + main_rec::scene_entries;   // 0x800F455C
constexpr uint32_t tasks_word = gv_main + main_rec::tasks;             // 0x800F4570
constexpr uint32_t player_touch = gv_player + actor_rec::touch_entry;  // s16 0x800EC238
constexpr uint32_t player_pos = gv_player + actor_rec::pos;            // s32 x, y, z 0x800EC204
constexpr uint32_t player_y = player_pos + 4;
constexpr uint32_t player_z = player_pos + 8;

constexpr uint32_t path_stepper = 0x80140368;    // area13's copy of area02's path stepper (a0 = entry)
constexpr uint32_t sink_box_test = 0x80141034;   // a0 = entry: v0 = 1 when an object lies in its box
}  // namespace area13_tasks

// 13 instructions: a SIZE-byte frame saving s0 at sp+SAVES, s1 at sp+SAVES+4 and ra at
// sp+SAVES+8; s0 := the task (a0), s1 := its scene entry.
#define TASK_FRAME_WITH_ENTRY_IN(SIZE, SAVES)             \
    r.addiu(sp, sp, -(SIZE));                             \
    r.sw(s0, (SAVES), sp);                                \
    r.move(s0, a0);                                       \
    r.sw(ra, (SAVES) + 8, sp);                            \
    r.sw(s1, (SAVES) + 4, sp);                            \
    TASK_SCENE_ENTRY(s1, s0, task_rec::entry, v1, s1)
// The common frame: 32 bytes, the saves at sp+16..sp+24.
#define TASK_FRAME_WITH_ENTRY() TASK_FRAME_WITH_ENTRY_IN(32, 16)
// For a step that hands a fifth argument in the stack word at sp+16: 40 bytes, the saves at
// sp+24..sp+32, above the outgoing words.
#define TASK_FRAME_WITH_ENTRY_ABOVE_ARGS() TASK_FRAME_WITH_ENTRY_IN(40, 24)
