// The region program's start code (guest 0x80100C84), the address the launching program
// enters: every word from 0x80135950 up to 0x80170E50 (exclusive) := 0, the first store made
// before the first test, then gp := 0x80135888 and a jump (not a call) to main 0x801138B8 in
// region_main, ra unchanged, so that main returns straight to the launching program. main
// gets v0 = v1 = 0x80170E50 and at = 0; sp, ra and the arguments as the launcher left them.
// No frame: main runs on the launcher's stack. The host resumes the routine at its loop
// (0x80100C94) and after it (0x80100CA8).
#include "psx_routine.h"
#include "guest/region/main.h"

using namespace psx;
using namespace region;

PSX_ROUTINE(80100C84)
  BLOCK(0x80100C84, 4)
    r.lui(v0, hi(zero_data_start));
    r.addiu(v0, v0, lo(zero_data_start));
    r.lui(v1, hi(zero_data_end));
    r.addiu(v1, v1, lo(zero_data_end));
  BLOCK(0x80100C94, 5)                                    // the clearing loop
    r.sw(zero, 0, v0);
    r.addiu(v0, v0, 4);
    r.sltu(at, v0, v1);
    BNE(at, zero, 0x80100C94, r.nop());
  BLOCK(0x80100CA8, 4)
    r.lui(gp, hi(region_gp));
    r.addiu(gp, gp, lo(region_gp));
    J(rg_main, r.nop());
PSX_END
