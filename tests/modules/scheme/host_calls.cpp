// Routines the reference host's own tests drive: calls with stack arguments, resume
// through the owner and through a wrapper, a long loop, critical sections by system call,
// memory access at a given address, an indirect jump, a loop of loads, two interrupt
// routines with loads, one of them running on into the next routine, and two routines
// whose prologue misses a save: of s1, and of ra.
#include "guest/resident.h"
#include "psx_routine.h"
using namespace psx;

// Calls 0x80050000 with six arguments 1..6 (the fifth and sixth at sp+16, sp+20) and
// returns its v0 + 1. The return point 0x80120030 has no wrapper.
PSX_ROUTINE(80120000)
  BLOCK(0x80120000, 12)
    r.addiu(sp, sp, -32);
    r.sw(ra, 28, sp);
    r.li(t0, 5);
    r.sw(t0, 16, sp);
    r.li(t0, 6);
    r.sw(t0, 20, sp);
    r.li(a0, 1);
    r.li(a1, 2);
    r.li(a2, 3);
    r.li(a3, 4);
    JAL(0x80050000, r.nop());
  BLOCK(0x80120030, 4)
    r.lw(ra, 28, sp);
    r.addiu(v0, v0, 1);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// Calls 0x80050100 and returns; its return point 0x80120110 is an exported wrapper.
PSX_ROUTINE(80120100, 80120110)
  BLOCK(0x80120100, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(0x80050100, r.nop());
  BLOCK(0x80120110, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Counts v0 from 0 up to a0, storing the count at 0x801A0000 on every pass; returns it.
PSX_ROUTINE(80120200)
  BLOCK(0x80120200, 3)
    r.li(v0, 0);
    BEQ(a0, zero, 0x80120218, r.lui(t1, 0x801A));
  BLOCK(0x8012020C, 3)
    r.addiu(v0, v0, 1);
    BNE(v0, a0, 0x8012020C, r.sw(v0, 0, t1));
  BLOCK(0x80120218, 2)
    JR(ra, r.nop());
PSX_END

// Enters a critical section by system call (a0 = 1), runs the loop 0x80120200 for a0
// passes, leaves it (a0 = 2) and returns the loop's result.
PSX_ROUTINE(80120300)
  BLOCK(0x80120300, 8)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.sw(a0, 20, sp);
    r.li(a0, 1);
    r.syscall();
    r.lw(a0, 20, sp);
    JAL(0x80120200, r.nop());
  BLOCK(0x80120320, 5)
    r.li(a0, 2);
    r.syscall();
    r.lw(ra, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// v0 = the word at a0; then stores a1 at a0 + 4 and a2 as a byte at a0 + 8.
PSX_ROUTINE(80120400)
  BLOCK(0x80120400, 5)
    r.lw(v0, 0, a0);
    r.sw(a1, 4, a0);
    r.sb(a2, 8, a0);
    JR(ra, r.nop());
PSX_END

// Jumps to the address in a0.
PSX_ROUTINE(80120500)
  BLOCK(0x80120500, 2)
    JR(a0, r.nop());
PSX_END

// A frame loop with a worker thread: creates the worker 0x80120700 (0x80141A10), then for
// a0 frames waits for the vertical blank and gives the worker its turn (0x80141B00); closes
// the worker (0x80141AB4) and returns 0.
PSX_ROUTINE(80120600)
  BLOCK(0x80120600, 7)
    r.addiu(sp, sp, -24);
    r.sw(ra, 20, sp);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.lui(a0, 0x8012);
    JAL(0x80141A10, r.addiu(a0, a0, 0x0700));
  BLOCK(0x8012061C, 2)
    JAL(res_wait_vsync, r.move(a0, zero));
  BLOCK(0x80120624, 2)
    JAL(0x80141B00, r.nop());
  BLOCK(0x8012062C, 3)
    r.addiu(s0, s0, -1);
    BNE(s0, zero, 0x8012061C, r.nop());
  BLOCK(0x80120638, 2)
    JAL(0x80141AB4, r.nop());
  BLOCK(0x80120640, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The worker: stores its sp at 0x801A0104, then counts the word at 0x801A0100 up forever.
PSX_ROUTINE(80120700)
  BLOCK(0x80120700, 3)
    r.lui(s0, 0x801A);
    r.addiu(s0, s0, 0x0100);
    r.sw(sp, 4, s0);
  BLOCK(0x8012070C, 5)
    r.lw(t0, 0, s0);
    r.nop();
    r.addiu(t0, t0, 1);
    J(0x8012070C, r.sw(t0, 0, s0));
PSX_END

// Calls the translated loop 0x80120200 (with a0 unchanged) a0 times from one call site,
// so ra is the same on every pass, and returns the sum of its results. s0 counts down,
// s1 sums.
PSX_ROUTINE(80120800)
  BLOCK(0x80120800, 8)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.move(s1, zero);
    BEQ(s0, zero, 0x80120838, r.nop());
  BLOCK(0x80120820, 2)
    JAL(0x80120200, r.nop());
  BLOCK(0x80120828, 4)
    r.addiu(s0, s0, -1);
    r.addu(s1, s1, v0);
    BNE(s0, zero, 0x80120820, r.nop());
  BLOCK(0x80120838, 6)
    r.move(v0, s1);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// Spins while the word at a0 is not 0, as a routine waiting for an interrupt routine to clear
// a busy word; returns 0. The loop runs natively: only a time-slice stop leaves it.
PSX_ROUTINE(80120900)
  BLOCK(0x80120900, 4)
    r.lw(v0, 0, a0);
    r.nop();
    BNE(v0, zero, 0x80120900, r.nop());
  BLOCK(0x80120910, 2)
    JR(ra, r.nop());
PSX_END

// Sums the a1 words from a0 on (a1 at least 1) in v0; the last pass's load reads the word
// after them. Each load sits in the loop branch's delay slot, so every pass's interrupt
// check comes with that load's credit still to commit.
PSX_ROUTINE(80120A00)
  BLOCK(0x80120A00, 3)
    r.move(v0, zero);
    r.move(t1, a1);
    r.lw(t0, 0, a0);
  BLOCK(0x80120A0C, 5)
    r.addu(v0, v0, t0);
    r.addiu(t1, t1, -1);
    r.addiu(a0, a0, 4);
    BNE(t1, zero, 0x80120A0C, r.lw(t0, 0, a0));
  BLOCK(0x80120A20, 2)
    JR(ra, r.nop());
PSX_END

// An interrupt routine with loads of its own: counts its runs in the word at 0x801A0400.
// The load of 0x801A0404 just before the count's leaves a credit on t0 that no later
// instruction takes; the scratchpad load in the return's delay slot (no credit) is still to
// commit when it returns.
PSX_ROUTINE(80120B00)
  BLOCK(0x80120B00, 8)
    r.lui(t1, 0x801A);
    r.lw(t0, 0x404, t1);
    r.lw(t2, 0x400, t1);
    r.addiu(t2, t2, 1);
    r.sw(t2, 0x400, t1);
    r.lui(t3, 0x1F80);
    JR(ra, r.lw(t3, 0, t3));
PSX_END

// Keeps 0x1234 in s1 across a call of 0x80120D00 and returns what s1 holds after it.
PSX_ROUTINE(80120C00)
  BLOCK(0x80120C00, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 20, sp);
    r.sw(s1, 16, sp);
    r.li(s1, 0x1234);
    JAL(0x80120D00, r.nop());
  BLOCK(0x80120C18, 5)
    r.move(v0, s1);
    r.lw(s1, 16, sp);
    r.lw(ra, 20, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// v0 = 6, worked out in s1. The prologue misses the save of s1 (`sw s1, 0(sp)`) that its
// epilogue reloads, so the caller gets back whatever word lay in the frame's slot.
PSX_ROUTINE(80120D00)
  BLOCK(0x80120D00, 6)
    r.addiu(sp, sp, -8);
    r.li(s1, 3);
    r.addu(v0, s1, s1);
    r.lw(s1, 0, sp);
    JR(ra, r.addiu(sp, sp, 8));
PSX_END

// Keeps its frame in fp across a call of 0x80121200, so that it comes back to its own frame
// whatever sp the callee hands back; returns what the callee returned.
PSX_ROUTINE(80121100)
  BLOCK(0x80121100, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 20, sp);
    r.sw(fp, 16, sp);
    r.move(fp, sp);
    JAL(0x80121200, r.nop());
  BLOCK(0x80121118, 5)
    r.move(sp, fp);
    r.lw(fp, 16, sp);
    r.lw(ra, 20, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// v0 = 6, worked out in s1, which it saves and reloads. Its epilogue misses the
// `addiu sp, sp, 8` that pops its frame, so its caller gets sp back 8 lower.
PSX_ROUTINE(80121200)
  BLOCK(0x80121200, 7)
    r.addiu(sp, sp, -8);
    r.sw(s1, 0, sp);
    r.li(s1, 3);
    r.addu(v0, s1, s1);
    r.lw(s1, 0, sp);
    JR(ra, r.nop());
PSX_END

// Calls 0x80120F00 a0 times (a0 at least 1) from the loop head 0x80120E10; returns 0.
PSX_ROUTINE(80120E00)
  BLOCK(0x80120E00, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 20, sp);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
  BLOCK(0x80120E10, 2)
    JAL(0x80120F00, r.nop());
  BLOCK(0x80120E18, 3)
    r.addiu(s0, s0, -1);
    BGTZ(s0, 0x80120E10, r.nop());
  BLOCK(0x80120E24, 5)
    r.lw(s0, 16, sp);
    r.lw(ra, 20, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Calls 0x80050200 and returns. The prologue misses the save of ra (`sw ra, 16(sp)`) that
// its epilogue reloads, so it returns to whatever word lay in the frame's slot.
PSX_ROUTINE(80120F00)
  BLOCK(0x80120F00, 3)
    r.addiu(sp, sp, -24);
    JAL(0x80050200, r.nop());
  BLOCK(0x80120F0C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// An interrupt routine that counts its runs in the word at 0x801A0400 as 0x80120B00 does,
// then runs on into 0x8012101C with two loads last: the second's slot commits the first's
// credit, so the load fields name t0 as the last load committed and t3 as pending when the
// code at 0x8012101C begins. 0x8012101C only returns; a test may run a stand-in there
// instead, which takes no timing steps.
PSX_DECLARE(8012101C)
PSX_ROUTINE(80121000)
  BLOCK(0x80121000, 7)
    r.lui(t1, 0x801A);
    r.lw(t2, 0x400, t1);
    r.nop();
    r.addiu(t2, t2, 1);
    r.sw(t2, 0x400, t1);
    r.lw(t0, 0x404, t1);
    r.lw(t3, 0x404, t1);
    FALLTHROUGH(8012101C);
PSX_END

PSX_ROUTINE(8012101C)
  BLOCK(0x8012101C, 2)
    JR(ra, r.nop());
PSX_END
