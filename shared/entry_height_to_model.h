// The tail of a scene task that moves its scene entry's height, as area02's lift and area03's
// vertical mover both end: the entry's model follows the new y, and the resident's record of
// the task's linked model is brought up to date.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

// T and E: registers holding task_rec T and its scene entry E. E's model (E.model not
// negative) gets E's y; with T.link not negative, res_task_set_model(T.link, E, &T.arg_10).
// Blocks B, B + 0x10, B + 0x24, B + 0x34 (the call); both ways go on at B + 0x3C.
#define ENTRY_HEIGHT_TO_MODEL(B, T, E)                            \
  BLOCK((B), 4)                                                   \
    r.lh(v0, scene_entry_rec::model, E);                          \
    r.nop();                                                      \
    BLTZ(v0, (B) + 0x24, r.sll(v0, v0, 5));                       \
  BLOCK((B) + 0x10, 5)                                            \
    r.lui(v1, hi(gv_scene_models));                               \
    r.lw(v1, lo(gv_scene_models), v1);                            \
    r.lhu(a0, scene_entry_rec::pos + 2, E);                       \
    r.addu(v0, v0, v1);                                           \
    r.sh(a0, scene_model_rec::pos + 2, v0);                       \
  BLOCK((B) + 0x24, 4)                                            \
    r.lh(a0, task_rec::link, T);                                  \
    r.nop();                                                      \
    BLTZ(a0, (B) + 0x3C, r.move(a1, E));                          \
  BLOCK((B) + 0x34, 2)                                            \
    JAL(res_task_set_model, r.addiu(a2, T, task_rec::arg_10))
