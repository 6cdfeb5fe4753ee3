// The effect burst at a point offset from an actor (area08 0x8013D000; area14 carries the same
// code 0x180 higher): the point is the low halves of actor_rec.pos plus a1, a2, a3 (each
// stored as 16 bits), res_spawn_effect(0x113, &point), then three res_emit_effect(&point,
// 0x800B1C28, 1, 2 i, &triple) for i = 0, 1, 2, each triple three draws from gv_rand_seed
// (seed = 5 seed + 1, value = (seed >> 4) & 0xFF0). v0 is left 0.
//
// Frame: 64 bytes; sp+16 the fifth argument, the point (three s16) at sp+24, the triple
// (three u16) at sp+32, s0-s3 and ra at sp+40..56. s0 counts the emits, s1 and s3 hold
// 0x800B0000 (the seed at -0x1710, the definition at +0x1C28), s2 the triple's address.
#pragma once

#include "psx_routine.h"
#include "guest/area08/burst08.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"

namespace area08 {
using namespace psx;

// 3 instructions: one value of the triple from the seed drawn into v0, stored at OFF(s2).
#define BURST_TRIPLE_VALUE(OFF) \
    r.srl(v0, v0, 4);           \
    r.andi(v0, v0, 0xFF0);      \
    r.sh(v0, (OFF), s2)

PSX_CODE(effect_burst_code)
  BLOCK(A::code, 23)
    r.addiu(sp, sp, -64);
    r.save(40, s0, s1, s2, s3, ra);
    r.lhu(v0, actor_rec::pos, a0);
    r.lhu(v1, actor_rec::pos + 4, a0);
    r.lhu(t0, actor_rec::pos + 8, a0);
    r.addu(v0, v0, a1);
    r.addu(v1, v1, a2);
    r.addu(t0, t0, a3);
    r.sh(v0, 24, sp);                                 // the point, wrapping in 16 bits
    r.sh(v1, 26, sp);
    r.sh(t0, 28, sp);
    r.li(a0, burst_effect_kind);
    r.lui(s1, hi(gv_rand_seed));
    r.lui(s3, hi(burst_effect_def));
    r.addiu(s2, sp, 32);
    r.move(s0, zero);
    r.addiu(a1, sp, 24);
    JAL(res_spawn_effect, r.nop());
  BLOCK(A::code + 0x5C, 31)                           // one emit with a fresh triple
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), s1, r.addiu(a0, sp, 24));
    BURST_TRIPLE_VALUE(0);
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), s1, r.addiu(a1, s3, lo(burst_effect_def)));
    BURST_TRIPLE_VALUE(2);
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), s1, r.li(a2, 1));
    BURST_TRIPLE_VALUE(4);
    r.sw(s2, 16, sp);
    r.sll(a3, s0, 1);
    JAL(res_emit_effect, r.addiu(s0, s0, 1));
  BLOCK(A::code + 0xD8, 3)
    r.slti(v0, s0, 3);
    BNE(v0, zero, A::code + 0x5C, r.nop());
  BLOCK(A::code + 0xE4, 7)
    r.lw(ra, 56, sp);
    r.lw(s3, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END

#undef BURST_TRIPLE_VALUE

}  // namespace area08
