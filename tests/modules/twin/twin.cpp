#include "psx_routine.h"
using namespace psx;

// Three straight-line instructions, then jr ra: counts four cycles into the module.
PSX_ROUTINE(80100000)
  BLOCK(0x80100000, 4)
    r.addiu(v0, zero, 7);
    r.addiu(v1, zero, 8);
    JR(ra, r.nop());
PSX_END
