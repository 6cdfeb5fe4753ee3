// Instruction runs of the playfield's calls of its text drawers with the colour word
// 0x808080 (texture colours unchanged), which every panel passes.
#pragma once

#include "psx_routine.h"

// 3 instructions: a3 := 0x808080, then the call of the drawer FN (in the delay slot).
#define PF_TEXT_CALL(FN)                                              \
    r.lui(a3, 0x80);                                                  \
    JAL(FN, r.ori(a3, a3, 0x8080))

// 7 instructions: the text at guest address TEXT drawn by FN at (X, Y).
#define PF_TEXT_AT(FN, X, Y, TEXT)                                    \
    r.li(a0, (X));                                                    \
    r.li(a1, (Y));                                                    \
    r.la(a2, (TEXT));                                                 \
    PF_TEXT_CALL(FN)
