// Guest sequences area12's task handlers share (slot_b/area12/entry_tasks.cpp,
// slot_b/area12/event_tasks.cpp). They are macros so that each routine compiles to the same
// code as when it wrote them out.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

namespace area12 {
// main_rec.scene_entries from the register holding gv_main + 0x8000.
constexpr int16_t entries_off = static_cast<int16_t>(main_rec::scene_entries - 0x8000);
}  // namespace area12

// 10 instructions: E := main_rec.scene_entries + 56 x T.entry (s16), through v0 (gv_main +
// 0x8000, then the table word), v1 and a0; T's s16 at FIELD lands in v1 before the last
// instruction, for the caller's test.
#define A12_TASK_ENTRY(T, E, FIELD)                                       \
    r.la(v0, gv_main);                                                    \
    r.ori(v1, zero, 0x8000);                                              \
    r.addu(v0, v0, v1);                                                   \
    r.lh(v1, task_rec::entry, T);                                         \
    r.lw(v0, ::area12::entries_off, v0);                                  \
    r.sll(a0, v1, 3); /* 56 entry = (8 entry - entry) 8 */                \
    r.subu(a0, a0, v1);                                                   \
    r.sll(a0, a0, 3);                                                     \
    r.lh(v1, FIELD, T);                                                   \
    r.addu(E, a0, v0)

// 5 instructions: the 32-byte frame of a handler that keeps its scene entry in s0 (sp+16)
// and its task in s1 (sp+20, taken from a0), ra at sp+24.
#define A12_TASK_FRAME_OPEN()                                             \
    r.addiu(sp, sp, -32);                                                 \
    r.sw(s1, 20, sp);                                                     \
    r.move(s1, a0);                                                       \
    r.sw(ra, 24, sp);                                                     \
    r.sw(s0, 16, sp)

// 6 instructions: that frame closed, v0 = 0, the return.
#define A12_TASK_FRAME_CLOSE()                                            \
    r.lw(ra, 24, sp);                                                     \
    r.lw(s1, 20, sp);                                                     \
    r.lw(s0, 16, sp);                                                     \
    r.move(v0, zero);                                                     \
    JR(ra, r.addiu(sp, sp, 32))
