#include "psx_routine.h"
using namespace psx;

// jr ra with a nop in its delay slot.
PSX_ROUTINE(80100000)
  BLOCK(0x80100000, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80136D58, 80136D68, 80136D70, 80136D78, 80136D80)
  BLOCK(0x80136D58, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(0x8001300C, r.nop());
  BLOCK(0x80136D68, 2)
    JAL(0x8009BA90, r.nop());
  BLOCK(0x80136D70, 2)
    JAL(0x80088578, r.nop());
  BLOCK(0x80136D78, 2)
    JAL(0x80141B34, r.nop());
  BLOCK(0x80136D80, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(80101000)
  BLOCK(0x80101000, 3)
    r.li(v0, 0);
    BEQ(a0, zero, 0x80101014, r.nop());
  BLOCK(0x8010100C, 2)
    r.addiu(v0, v0, 1);
    r.addiu(a0, a0, -1);
  BLOCK(0x80101014, 2)
    BNE(a0, zero, 0x8010100C, r.nop());
  BLOCK(0x8010101C, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80102000)
  BLOCK(0x80102000, 4)
    r.sll(t0, a0, 2);
    r.addu(t0, t0, a1);
    JR_TABLE(t0, r.nop(), 0x80102010, 0x80102018);
  BLOCK(0x80102010, 2)
    JR(ra, r.li(v0, 1));
  BLOCK(0x80102018, 2)
    JR(ra, r.li(v0, 2));
PSX_END
