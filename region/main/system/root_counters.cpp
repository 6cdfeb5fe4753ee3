// The root-counter routines: read a counter's count (guest 0x801183A0), switch its
// interrupt on (0x801183D8) and off (0x80118408) in the interrupt mask, reset its count to
// 0 (0x8011843C). Leaf routines, no frame. A counter is named by the low half of a0 (0, 1,
// 2, or its kernel class 0xF2000000 + n).
//
// Read: n < 3: v0 = the u16 count at +0 of counter n's 16-byte group (gv_rcnt_regs_ptr);
// else v0 = 0 and nothing is read. Reset: n < 3: the count is set to 0, v0 = 1; else
// v0 = 0 and nothing is written.
//
// Interrupt on and off: counters 0-3 have a bit in gv_rcnt_irq_bits (3: the vertical
// blank); the bit is ORed into, or cleared from, the mask word at (gv_intr_regs_ptr) + 4
// with one read and one write. A counter without a bit (4 or more) leaves the mask alone:
// both routines then leave through the read routine's tails, the on routine with v0 = 0
// (0x801183CC), the off routine with the v0 = 1 it always gives (0x801183D0). The on
// routine answers v0 = 1 for counters 0-2 only. The two data words lie within reach of
// the region program's gp (0x80135888), which these two reach them through.
#include "psx_routine.h"
#include "guest/region/time.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint32_t read_none = 0x801183CC;     // v0 := 0, then the return
constexpr uint32_t read_return = 0x801183D0;
static_assert(static_cast<int32_t>(gv_intr_regs_ptr - region_gp) >= -0x8000);
constexpr int16_t mask_word = 4;               // the mask after the status word
}  // namespace

PSX_ROUTINE(801183A0)
  BLOCK(0x801183A0, 4)
    r.andi(a0, a0, 0xFFFF);
    r.sltiu(v0, a0, rcnt_count_limit);
    BEQ(v0, zero, read_none, r.sll(v1, a0, 4));
  BLOCK(0x801183B0, 7)
    r.lui(v0, hi(gv_rcnt_regs_ptr));
    r.lw(v0, lo(gv_rcnt_regs_ptr), v0);
    r.nop();
    r.addu(v1, v1, v0);
    r.lhu(v0, rcnt_count, v1);
    J(read_return, r.nop());
  BLOCK(0x801183CC, 1)
    r.move(v0, zero);
  BLOCK(0x801183D0, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(801183D8)
  BLOCK(0x801183D8, 4)
    r.andi(a0, a0, 0xFFFF);
    r.sltiu(t1, a0, rcnt_irq_limit);
    BEQ(t1, zero, read_none, r.sll(t0, a0, 2));      // no bit for it
  BLOCK(0x801183E8, 8)
    r.lw(a1, gp_rel(gv_intr_regs_ptr), gp);
    r.addu(t0, t0, gp);
    r.lw(v1, gp_rel(gv_rcnt_irq_bits), t0);
    r.lw(a2, mask_word, a1);
    r.sltiu(v0, a0, rcnt_count_limit);
    r.or_(a2, a2, v1);
    JR(ra, r.sw(a2, mask_word, a1));
PSX_END

PSX_ROUTINE(80118408)
  BLOCK(0x80118408, 4)
    r.andi(a0, a0, 0xFFFF);
    r.sltiu(t1, a0, rcnt_irq_limit);
    BEQ(t1, zero, read_return, r.li(v0, 1));         // no bit for it
  BLOCK(0x80118418, 9)
    r.lw(a1, gp_rel(gv_intr_regs_ptr), gp);
    r.sll(t0, a0, 2);
    r.addu(t0, t0, gp);
    r.lw(v1, gp_rel(gv_rcnt_irq_bits), t0);
    r.lw(a2, mask_word, a1);
    r.nor(v1, v1, zero);
    r.and_(a2, a2, v1);
    JR(ra, r.sw(a2, mask_word, a1));
PSX_END

PSX_ROUTINE(8011843C)
  BLOCK(0x8011843C, 4)
    r.andi(a0, a0, 0xFFFF);
    r.sltiu(v1, a0, rcnt_count_limit);
    BEQ(v1, zero, 0x80118464, r.li(v0, 1));
  BLOCK(0x8011844C, 6)
    r.lui(v1, hi(gv_rcnt_regs_ptr));
    r.lw(v1, lo(gv_rcnt_regs_ptr), v1);
    r.sll(a0, a0, 4);
    r.addu(a0, a0, v1);
    J(0x80118468, r.sh(zero, rcnt_count, a0));
  BLOCK(0x80118464, 1)
    r.move(v0, zero);
  BLOCK(0x80118468, 2)
    JR(ra, r.nop());
PSX_END
