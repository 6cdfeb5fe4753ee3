// Instruction sequences area11's large actor routines repeat, written once.
#pragma once

#include "psx_routine.h"

// 2 instructions: a guest call of routine T with the actor (s0) in a0, set in the delay slot.
#define CALL_WITH_ACTOR(T) JAL(T, r.move(a0, s0))
