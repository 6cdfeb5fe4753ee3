// Pieces of guest code that the scene's packet builders repeat for every primitive they
// link into an ordering table of the current frame buffer.
//
// Linking a primitive P at the word E (an ordering-table entry, or the tag of a primitive
// already in a chain): lwl at E + 2 takes E's 24-bit link into the top three bytes of a
// register; swl of P << 8 at E + 2 makes E point at P; swl of the old link at P + 2 makes P
// point where E pointed. Only the three low bytes of either word change: E's top byte and
// P's count byte stay. P becomes the first thing drawn of what E led to.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "slot_a/scenestream/ss_buffer.h"

// 4 instructions: link the primitive at P onto the word at E. OLD receives E's link, T is
// scratch.
#define SS_LINK(P, E, OLD, T)   \
    r.lwl(OLD, 2, E);           \
    r.sll(T, P, 8);             \
    r.swl(T, 2, E);             \
    r.swl(OLD, 2, P)
