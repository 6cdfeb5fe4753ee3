// The sequencer's calibrated busy-wait (0x801232CC), which gives the sound chip time after
// register writes: the tick after its key-off writes, the driver's start, transfer, track stop
// and effect stops after theirs. a0 = count; n = 768 count - 1, and a two-instruction loop
// counts n down to -1: 768 count passes, none for count 0. Registers only, no frame.
#include "psx_routine.h"
#include "guest/region/sound.h"

using namespace psx;
using namespace region;

PSX_ROUTINE(801232CC)
  BLOCK(0x801232CC, 7)
    r.sll(v0, a0, 1);
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 8);                                 // 768 count
    r.addiu(v0, v0, -1);
    r.li(v1, -1);
    BEQ(v0, v1, 0x801232F0, r.addiu(v0, v0, -1));     // count 0: no wait
  BLOCK(0x801232E8, 2)                                // one pass
    BNE(v0, v1, 0x801232E8, r.addiu(v0, v0, -1));
  BLOCK(0x801232F0, 2)
    JR(ra, r.nop());
PSX_END
