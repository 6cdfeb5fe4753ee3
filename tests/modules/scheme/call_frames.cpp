// Routines with a stack frame and guest calls: every call leaves the routine, and the
// host resumes it at the return address.
#include "psx_routine.h"
using namespace psx;

// A caller whose second call is the block at 0x80136B2C: lui v0; jal with a store in
// its delay slot. The host resumes it at 0x80136B2C and 0x80136B38 (return addresses).
PSX_ROUTINE(80136B1C)
  BLOCK(0x80136B1C, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(0x80013000, r.nop());
  BLOCK(0x80136B2C, 3)
    r.lui(v0, 0x800E);
    JAL(0x80086408, r.sw(zero, 0x54E0, v0));
  BLOCK(0x80136B38, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// A call with five arguments: a0..a3 in registers, the fifth at sp+16 of the caller's
// frame, stored in the call's delay slot. Returns the callee's v0 plus one.
PSX_ROUTINE(80136C00)
  BLOCK(0x80136C00, 9)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.li(a0, 1);
    r.li(a1, 2);
    r.li(a2, 3);
    r.li(a3, 4);
    r.li(t0, 0x5555);
    JAL(0x80140100, r.sw(t0, 16, sp));
  BLOCK(0x80136C24, 4)
    r.lw(ra, 24, sp);
    r.addiu(v0, v0, 1);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// The example of docs/writing-routines.md (tested through the reference host in
// tests/scheme/guide_example_test.cpp): calls draw_row(i) for i = count .. 1.
//   void draw_rows(int count) { for (int i = count; i > 0; --i) draw_row(i); }
PSX_ROUTINE(80136E80)
  BLOCK(0x80136E80, 5)
    r.addiu(sp, sp, -24);
    r.save(16, s0, ra);                 // sw s0,16(sp); sw ra,20(sp)
    BLEZ(a0, 0x80136EA8, r.move(s0, a0));
  BLOCK(0x80136E94, 2)                  // loop head: draw_row(i)
    JAL(0x80140000, r.move(a0, s0));
  BLOCK(0x80136E9C, 3)                  // return address of the call
    r.addiu(s0, s0, -1);
    BGTZ(s0, 0x80136E94, r.nop());
  BLOCK(0x80136EA8, 5)
    r.restore(16, s0, ra);              // lw s0,16(sp); lw ra,20(sp)
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
