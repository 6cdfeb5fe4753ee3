// The removal of one actor of type 34 (0x8013FE04; no argument, no result the callers use):
// i = res_find_actor_by_type(34, 1); unless i is -1, res_remove_actor(the actor table entry
// i, 0x800E6960 + 228 i, 0). One call removes at most one actor. Frame 24: ra +16.
#include "psx_routine.h"
#include "guest/area14/stomper.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area14;

PSX_ROUTINE(8013FE04, 8013FE18, 8013FE4C)
  BLOCK(0x8013FE04, 5)
    r.addiu(sp, sp, -24);
    r.li(a0, removal_type);
    r.sw(ra, 16, sp);
    JAL(res_find_actor_by_type, r.li(a1, 1));
  BLOCK(0x8013FE18, 3)
    r.li(v1, -1);
    BEQ(v0, v1, 0x8013FE4C, r.nop());                 // none found
  BLOCK(0x8013FE24, 10)
    r.sll(v1, v0, 3);                                 // 228 i = 4 (8 (8 i - i) + i)
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    r.lui(a0, hi(gv_actor_table));
    r.addiu(a0, a0, lo(gv_actor_table));
    r.addu(a0, v1, a0);
    JAL(res_remove_actor, r.move(a1, zero));
  BLOCK(0x8013FE4C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
