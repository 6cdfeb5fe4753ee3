// The address of an actor's current animation entry, as the actor routines of the area
// overlays compute it inline.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

// 4 instructions: E := the address of the current animation's entry {u16 first, u16 last}
// (actor_rec.anim_table + 4 actor_rec.anim of the actor in A); T is scratch.
#define ANIM_ENTRY(E, T, A)                  \
    r.lbu(E, actor_rec::anim, A);            \
    r.lw(T, actor_rec::anim_table, A);       \
    r.sll(E, E, 2);                          \
    r.addu(E, E, T)
