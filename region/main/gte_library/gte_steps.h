// Guest sequences that several routines of the region program's GTE library share, written
// once (the object code of each routine is the same as with the instructions in line).
#pragma once

#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/region/gte.h"

namespace region_gte {
using namespace psx;
using namespace region;

// The rotation of the matrix_rec at a0 into the GTE: its five words +0 .. +16 into t0..t4,
// then control registers 0..4 (RT33 with the pad above it, which the register drops).
PSX_INLINE void load_rotation(Cpu& r) {
    r.lw(t0, 0, a0);
    r.lw(t1, 4, a0);
    r.lw(t2, 8, a0);
    r.lw(t3, 12, a0);
    r.lw(t4, 16, a0);
    r.ctc2(t0, gte_rt11_12);
    r.ctc2(t1, gte_rt13_21);
    r.ctc2(t2, gte_rt22_23);
    r.ctc2(t3, gte_rt31_32);
    r.ctc2(t4, gte_rt33);
}

// From a leading-bit count in `count`: the count rounded down to even, the shift
// s = (31 - count) >> 1 and diff = count - 24, the left shift that brings the value's top
// bits to the mantissa 64..255 (a right shift when negative).
PSX_INLINE void mantissa_shifts(Cpu& r, Reg count, Reg shift, Reg diff) {
    r.addiu(at, zero, -2);
    r.and_(count, count, at);
    r.addiu(shift, zero, 31);
    r.subu(shift, shift, count);
    r.sra(shift, shift, 1);
    r.addiu(diff, count, -24);
}

// The two blocks after mantissa_shifts' branch on diff < 0 (taken to B + 12): m := value
// << diff, or value >> (24 - count) arithmetically; both go on at `join` (B + 24).
#define GTE_MANTISSA_BLOCKS(B, value, count, diff, m, tmp) \
  BLOCK((B), 3)                                            \
    r.sllv(m, value, diff);                                \
    BEQ(zero, zero, (B) + 24, r.nop());                    \
  BLOCK((B) + 12, 3)                                       \
    r.addiu(tmp, zero, 24);                                \
    r.subu(tmp, tmp, count);                               \
    r.srav(m, value, tmp);

// mantissa := its gv_rsqrt_table entry's address (base is scratch).
PSX_INLINE void rsqrt_entry_address(Cpu& r, Reg mantissa, Reg base) {
    r.addiu(mantissa, mantissa, static_cast<int16_t>(-static_cast<int32_t>(rsqrt_first_mantissa)));
    r.sll(mantissa, mantissa, 1);
    r.lui(base, hi(gv_rsqrt_table));
    r.addiu(base, base, lo(gv_rsqrt_table));
    r.addu(mantissa, mantissa, base);
}

// Saves control registers 0, 2 and 4 in t5..t7 and puts the low halves of the three words at
// a0 on the rotation diagonal; IR3, IR1, IR2 := the words at a1 +8, +0, +4. Then `command`
// (an outer product), MAC1..MAC3 to the words at a2, and the three control words back.
PSX_INLINE void outer_product(Cpu& r, uint32_t command) {
    r.cfc2(t5, gte_rt11_12);
    r.cfc2(t6, gte_rt22_23);
    r.cfc2(t7, gte_rt33);
    r.lw(t0, 0, a0);
    r.lw(t1, 4, a0);
    r.lw(t2, 8, a0);
    r.ctc2(t0, gte_rt11_12);
    r.ctc2(t1, gte_rt22_23);
    r.ctc2(t2, gte_rt33);
    r.lwc2(gte_ir3, 8, a1);
    r.lwc2(gte_ir1, 0, a1);
    r.lwc2(gte_ir2, 4, a1);
    r.nop();
    r.cop2(command);
    r.swc2(gte_mac1, 0, a2);
    r.swc2(gte_mac2, 4, a2);
    r.swc2(gte_mac3, 8, a2);
    r.ctc2(t5, gte_rt11_12);
    r.ctc2(t6, gte_rt22_23);
    r.ctc2(t7, gte_rt33);
}

// IR1..IR3 := the words at a0 +0, +4, +8.
PSX_INLINE void load_ir_vector(Cpu& r) {
    r.lwc2(gte_ir1, 0, a0);
    r.lwc2(gte_ir2, 4, a0);
    r.lwc2(gte_ir3, 8, a0);
}

// `command` (a square) on the words at a0, MAC1..MAC3 to the words at a1.
PSX_INLINE void square_vector(Cpu& r, uint32_t command) {
    load_ir_vector(r);
    r.nop();
    r.cop2(command);
    r.swc2(gte_mac1, 0, a1);
    r.swc2(gte_mac2, 4, a1);
    r.swc2(gte_mac3, 8, a1);
}

}  // namespace region_gte
