// Sequences area11's scene-task routines share, written once (each expands to the same
// instructions at every use).
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

namespace area11 {
constexpr uint32_t scene_entries_word = gv_main + main_rec::scene_entries;   // 0x800F455C
constexpr uint32_t tasks_word = gv_main + main_rec::tasks;                   // 0x800F4570
}  // namespace area11

// 8 instructions: DST = main_rec.scene_entries + 56 x the s16 at IDX_OFF(BASE), through v0,
// IDX and TMP.
#define A11_SCENE_ENTRY(DST, BASE, IDX_OFF, IDX, TMP)                      \
    r.lui(v0, hi(::area11::scene_entries_word));                           \
    r.lw(v0, lo(::area11::scene_entries_word), v0);                        \
    r.lh(IDX, IDX_OFF, BASE);                                              \
    r.nop();                                                               \
    r.sll(TMP, IDX, 3);                                                    \
    r.subu(TMP, TMP, IDX);                                                 \
    r.sll(TMP, TMP, 3);                                                    \
    r.addu(DST, v0, TMP)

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
