// A program's start code: guest code that both fragment modules carry, the region program's
// (region_extra) and the second program's (region_other), from one source.
//
//   Every word from A::bss up to A::bss_end (exclusive) := 0, the first store made before the
//   first test; gp := A::gp; a jump (not a call) to the program's main A::main, so that ra, sp
//   and the arguments stay as the launcher left them and main returns straight to it; main
//   gets v0 = v1 = A::bss_end and at = 0. No frame.
//
// Layout: A::code (the entry), A::bss, A::bss_end, A::gp, A::main.
#pragma once

#include "psx_routine.h"

namespace shared {
using namespace psx;

PSX_CODE(program_start)
  BLOCK(A::code, 4)
    r.lui(v0, hi(A::bss));
    r.addiu(v0, v0, lo(A::bss));
    r.lui(v1, hi(A::bss_end));
    r.addiu(v1, v1, lo(A::bss_end));
  BLOCK(A::code + 0x10, 5)                                // the clearing loop
    r.sw(zero, 0, v0);
    r.addiu(v0, v0, 4);
    r.sltu(at, v0, v1);
    BNE(at, zero, A::code + 0x10, r.nop());
  BLOCK(A::code + 0x24, 4)
    r.lui(gp, hi(A::gp));
    r.addiu(gp, gp, lo(A::gp));
    J(A::main, r.nop());
PSX_END

}  // namespace shared
