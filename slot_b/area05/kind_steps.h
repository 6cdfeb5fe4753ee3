// Sequences area05's object kinds share, written once (the object code is the same).
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

// 13 instructions, the call included: res_actor_add_sphere (the actor in BASE, RADIUS, low
// halves of pos x, (pos y - ABOVE) as a 16-bit value, pos z, class words CA and CB), the pos y
// halfword already loaded into a3.
#define SPHERE_ABOVE(BASE, RADIUS, ABOVE, CA, CB)       \
    r.lh(v0, actor_rec::pos + 8, BASE);                 \
    r.addiu(a3, a3, -(ABOVE));                          \
    r.sll(a3, a3, 16);                                  \
    r.sra(a3, a3, 16);                                  \
    r.sw(v0, 16, sp);                                   \
    r.li(v0, CA);                                       \
    r.sw(v0, 20, sp);                                   \
    r.li(v0, CB);                                       \
    r.sw(v0, 24, sp);                                   \
    r.move(a0, BASE);                                   \
    r.li(a1, RADIUS);                                   \
    JAL(res_actor_add_sphere, r.lh(a2, actor_rec::pos, BASE))

// 12 instructions: the arguments of res_turn_actor_toward toward the home point of the actor
// in BASE: a1, a2 = home x - pos x, home z - pos z as 16-bit differences of the low halves,
// the actor's turn rate at sp+16 (a0 and a3 are the caller's).
#define TURN_HOME_ARGS(BASE)                            \
    r.lhu(v0, actor_rec::home, BASE);                   \
    r.lhu(v1, actor_rec::pos, BASE);                    \
    r.lhu(a2, actor_rec::home + 4, BASE);               \
    r.lhu(a3, actor_rec::pos + 8, BASE);                \
    r.lh(t0, actor_rec::turn_rate, BASE);               \
    r.subu(a1, v0, v1);                                 \
    r.sll(a1, a1, 16);                                  \
    r.sra(a1, a1, 16);                                  \
    r.subu(a2, a2, a3);                                 \
    r.sll(a2, a2, 16);                                  \
    r.sra(a2, a2, 16);                                  \
    r.sw(t0, 16, sp)
