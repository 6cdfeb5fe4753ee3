// The root-counter set-up: guest code that region_extra (for the region program) and
// region_other (for the second program) carry from one source, each at its own address and
// over its own pointer word to the root-counter block.
//
//   a0 = counter (low half: 0..2), a1 = target (low half stored), a2 = options. Counter 3
//   or more (signed, after masking): v0 = 0, nothing written. Else, on counter n's 16-byte
//   group: mode := 0, target := a1, then mode := m and v0 = 1, with m = 0x48 and
//     counters 0, 1: 0x49 when a2 & 0x10; | 0x100 when a2 & 1 is clear;
//     counter 2:     0x248 when a2 & 1 is clear;
//     every counter: | 0x10 when a2 & 0x1000.
//   The pointer word is read again before the last store. Leaf, no frame; t0 = n, v1 = the
//   group, a0 = the block, a3 = m.
//
// Layout: A::code (the routine's guest address), A::regs_ptr (u32 -> the counter block).
#pragma once

#include "psx_routine.h"

namespace shared {
using namespace psx;

namespace rcnt_setup {
constexpr int16_t mode = 4, target = 8;
constexpr uint32_t counters = 3, plain_counters = 2, div8_counter = 2;
constexpr uint32_t opt_no_prescale = 0x1, opt_alt_clock = 0x10, opt_irq = 0x1000;
constexpr uint32_t base = 0x48, alt_clock = 0x49, prescale = 0x100, div8 = 0x248, irq = 0x10;
}  // namespace rcnt_setup

PSX_CODE(root_counter_setup)
  BLOCK(A::code, 4)
    r.andi(t0, a0, 0xFFFF);
    r.slti(v0, t0, rcnt_setup::counters);
    BNE(v0, zero, A::code + 0x18, r.li(a3, rcnt_setup::base));
  BLOCK(A::code + 0x10, 2)                                   // no such counter
    J(A::code + 0x94, r.move(v0, zero));
  BLOCK(A::code + 0x18, 9)                                   // stopped, then the target
    r.lui(a0, hi(A::regs_ptr));
    r.lw(a0, lo(A::regs_ptr), a0);
    r.sll(v1, t0, 4);
    r.addu(v1, v1, a0);
    r.sh(zero, rcnt_setup::mode, v1);
    r.sh(a1, rcnt_setup::target, v1);
    r.slti(v0, t0, rcnt_setup::plain_counters);
    BEQ(v0, zero, A::code + 0x58, r.andi(v0, a2, rcnt_setup::opt_alt_clock));
  // ---- counters 0 and 1 ----
  BLOCK(A::code + 0x3C, 2)
    BEQ(v0, zero, A::code + 0x48, r.andi(v0, a2, rcnt_setup::opt_no_prescale));
  BLOCK(A::code + 0x44, 1)
    r.li(a3, rcnt_setup::alt_clock);
  BLOCK(A::code + 0x48, 2)
    BNE(v0, zero, A::code + 0x74, r.andi(v0, a2, rcnt_setup::opt_irq));
  BLOCK(A::code + 0x50, 2)
    J(A::code + 0x74, r.ori(a3, a3, rcnt_setup::prescale));
  // ---- counter 2 ----
  BLOCK(A::code + 0x58, 3)
    r.li(v0, rcnt_setup::div8_counter);
    BNE(t0, v0, A::code + 0x74, r.andi(v0, a2, rcnt_setup::opt_irq));
  BLOCK(A::code + 0x64, 3)
    r.andi(v1, a2, rcnt_setup::opt_no_prescale);
    BNE(v1, zero, A::code + 0x74, r.nop());
  BLOCK(A::code + 0x70, 1)
    r.li(a3, rcnt_setup::div8);
  // ---- every counter: the interrupt option, then the mode ----
  BLOCK(A::code + 0x74, 2)
    BEQ(v0, zero, A::code + 0x80, r.lui(a0, hi(A::regs_ptr)));
  BLOCK(A::code + 0x7C, 1)
    r.ori(a3, a3, rcnt_setup::irq);
  BLOCK(A::code + 0x80, 5)
    r.lw(a0, lo(A::regs_ptr), a0);
    r.sll(v1, t0, 4);
    r.addu(v1, v1, a0);
    r.sh(a3, rcnt_setup::mode, v1);
    r.li(v0, 1);
  BLOCK(A::code + 0x94, 2)
    JR(ra, r.nop());
PSX_END

}  // namespace shared
