#include "psx_routine.h"
using namespace psx;

// Three straight-line instructions, then jr ra: counts four cycles into the module.
PSX_ROUTINE(80100000)
  BLOCK(0x80100000, 4)
    r.addiu(v0, zero, 7);
    r.addiu(v1, zero, 8);
    JR(ra, r.nop());
PSX_END

PSX_DECLARE(80100108)

// Two instructions that run on into the next routine: a fall-through exit leaves its
// cycles pending in the module.
PSX_ROUTINE(80100100)
  BLOCK(0x80100100, 2)
    r.addiu(v0, zero, 1);
    r.addiu(v1, zero, 2);
    FALLTHROUGH(80100108);
PSX_END

PSX_ROUTINE(80100108)
  BLOCK(0x80100108, 2)
    JR(ra, r.nop());
PSX_END
