// Two status tests of area01 built on the resident status queries, each asked with
// selector 1:
//   0x8013D0C8  v0 = 1 when res_query_status answers 2 or more (signed); otherwise
//               res_query_event decides the same way (1 for 2 or more, else 0). The event
//               query is not asked when the status already answered.
//   0x8013D118  v0 = 1 when res_query_status answers exactly 5, else 0.
#include "psx_routine.h"
#include "guest/resident.h"

using namespace psx;

// Frame: 24 bytes, s0 at sp+16 (the result while the queries run), ra at sp+20.
PSX_ROUTINE(8013D0C8, 8013D0E0, 8013D0F4)
  BLOCK(0x8013D0C8, 6)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, zero);
    r.sw(ra, 20, sp);
    JAL(res_query_status, r.li(a0, 1));
  BLOCK(0x8013D0E0, 3)
    r.slti(v0, v0, 2);
    BEQ(v0, zero, 0x8013D100, r.nop());                 // 2 or more: set
  BLOCK(0x8013D0EC, 2)
    JAL(res_query_event, r.li(a0, 1));
  BLOCK(0x8013D0F4, 3)
    r.slti(v0, v0, 2);
    BNE(v0, zero, 0x8013D108, r.move(v0, s0));          // below 2: clear
  BLOCK(0x8013D100, 2)
    r.li(s0, 1);
    r.move(v0, s0);
  BLOCK(0x8013D108, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Frame: 24 bytes, ra at sp+16.
PSX_ROUTINE(8013D118, 8013D128)
  BLOCK(0x8013D118, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(res_query_status, r.li(a0, 1));
  BLOCK(0x8013D128, 5)
    r.lw(ra, 16, sp);
    r.xori(v0, v0, 5);
    r.sltiu(v0, v0, 1);                                 // exactly 5
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
