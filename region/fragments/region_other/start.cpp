// The second program's entry point (guest 0x80101180): zeroes its data from 0x80140270 up
// to 0x80180AF8 one word at a time (the first store before the first test), sets gp =
// 0x80140190 and jumps to its main at 0x80120048 (no call: ra, sp and the arguments stay as
// the launcher left them; v0 = v1 = the end, at = 0).
#include "psx_routine.h"
#include "guest/region/time.h"

using namespace psx;
using namespace region;

PSX_ROUTINE(80101180)
  BLOCK(0x80101180, 4)
    r.lui(v0, hi(alt_bss));
    r.addiu(v0, v0, lo(alt_bss));
    r.lui(v1, hi(alt_bss_end));
    r.addiu(v1, v1, lo(alt_bss_end));
  BLOCK(0x80101190, 5)
    r.sw(zero, 0, v0);
    r.addiu(v0, v0, 4);
    r.sltu(at, v0, v1);
    BNE(at, zero, 0x80101190, r.nop());
  BLOCK(0x801011A4, 4)
    r.lui(gp, hi(alt_gp));
    r.addiu(gp, gp, lo(alt_gp));
    J(alt_main, r.nop());
PSX_END
