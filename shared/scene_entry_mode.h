// A scene entry put into a mode as the scene handlers do it inline: the low four bits of
// scene_entry_rec.flags replaced, the other twelve kept (guest/records.h, scene_mode_*).
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

// 5 instructions: the entry at E put into MODE through v0; FILL is the instruction in the
// load's delay slot (r.nop() when there is nothing to put there).
#define SCENE_ENTRY_MODE(E, MODE, FILL)            \
    r.lhu(v0, scene_entry_rec::flags, E);          \
    FILL;                                          \
    r.andi(v0, v0, scene_mode_keep);               \
    r.ori(v0, v0, MODE);                           \
    r.sh(v0, scene_entry_rec::flags, E)

// 4 instructions: the entry at E marked (bit 15 of scene_entry_rec.flags set) through the
// register TMP; FILL is the instruction in the load's delay slot.
#define SCENE_ENTRY_MARK(E, TMP, FILL)             \
    r.lhu(TMP, scene_entry_rec::flags, E);         \
    FILL;                                          \
    r.ori(TMP, TMP, 0x8000);                       \
    r.sh(TMP, scene_entry_rec::flags, E)
