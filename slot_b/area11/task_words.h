// Sequences area11's scene-task routines share, written once (each expands to the same
// instructions at every use). The scene entry of a task is located as area07's handlers do
// it (TASK_SCENE_ENTRY, slot_b/area07/task_steps.h).
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "slot_b/area07/task_steps.h"

namespace area11 {
constexpr uint32_t tasks_word = gv_main + main_rec::tasks;                   // 0x800F4570
}  // namespace area11

// 6 instructions: the three halfwords at FROM(E) copied to TO(E) through v0, v1 and a2.
#define A11_COPY_XYZ(E, FROM, TO)                                          \
    r.lhu(v0, FROM, E);                                                    \
    r.lhu(v1, (FROM) + 2, E);                                              \
    r.lhu(a2, (FROM) + 4, E);                                              \
    r.sh(v0, TO, E);                                                       \
    r.sh(v1, (TO) + 2, E);                                                 \
    r.sh(a2, (TO) + 4, E)

// 10 instructions: v0 = the s16 timer (+0x06) of the task main_rec.tasks + 24 x the s16
// work halfword +0x12 of TASK (the linked task), through v1 and TMP; the last is the load
// delay's nop.
#define A11_LINKED_TIMER(TASK, TMP)                                        \
    r.lui(v0, hi(::area11::tasks_word));                                   \
    r.lw(v0, lo(::area11::tasks_word), v0);                                \
    r.lh(v1, task_rec::work, TASK);                                        \
    r.nop();                                                               \
    r.sll(TMP, v1, 1);                                                     \
    r.addu(TMP, TMP, v1);                                                  \
    r.sll(TMP, TMP, 3);                                                    \
    r.addu(v0, v0, TMP);                                                   \
    r.lh(v0, task_rec::timer, v0);                                         \
    r.nop()
