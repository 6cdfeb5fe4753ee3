// Control-flow forms: loops, branches of every kind, jumps in and out of a unit, an
// unresolved jump table, a fall-through into the next routine and the register-restore
// exit.
#include "psx_routine.h"
using namespace psx;

// v0 = 2 * (a0 + 1): the loop branches back to its own block start, and the delay slot
// decrements the counter after the branch has read it.
PSX_ROUTINE(80103000)
  BLOCK(0x80103000, 1)
    r.move(v0, zero);
  BLOCK(0x80103004, 3)
    r.addiu(v0, v0, 2);
    BNE(a0, zero, 0x80103004, r.addiu(a0, a0, -1));
  BLOCK(0x80103010, 2)
    JR(ra, r.nop());
PSX_END

// A guest jump table the translation did not resolve: the case pc is read from the
// word table at 0x800F3000 and leaves the routine; the host comes back in at the case
// block. The extra entries (the cases) are listed highest first on purpose.
PSX_ROUTINE(80104000, 80104030, 80104028)
  BLOCK(0x80104000, 3)
    r.sltiu(at, a0, 2);
    BEQ(at, zero, 0x80104038, r.nop());
  BLOCK(0x8010400C, 7)
    r.sll(t0, a0, 2);
    r.lui(t1, hi(0x800F3000));
    r.addu(t1, t1, t0);
    r.lw(t1, lo(0x800F3000), t1);
    r.nop();
    JR(t1, r.nop());
  BLOCK(0x80104028, 2)      // case 0
    JR(ra, r.li(v0, 10));
  BLOCK(0x80104030, 2)      // case 1
    JR(ra, r.li(v0, 11));
  BLOCK(0x80104038, 2)      // out of range
    JR(ra, r.li(v0, -1));
PSX_END

// A unit whose body resumes only at the pcs it lists: those reachable from its extra entry
// 0x80104110 (the call's return address, also reached when a0 = 0). The block at
// 0x80104108, which only the plain entry reaches, is refused by the body.
PSX_BODY_ACCEPTS(80104100, 80104110, 80104118, 80104120)
PSX_ROUTINE(80104100, 80104110)
  BLOCK(0x80104100, 2)
    BEQ(a0, zero, 0x80104110, r.li(v0, 1));
  BLOCK(0x80104108, 2)
    JAL(0x80140000, r.li(v0, 2));
  BLOCK(0x80104110, 2)
    BLTZ(a1, 0x80104120, r.addiu(v0, v0, 4));
  BLOCK(0x80104118, 2)
    JR(ra, r.nop());
  BLOCK(0x80104120, 2)
    JR(ra, r.li(v0, -1));
PSX_END

// A unit whose body's blocks come from its control flow: from the extra entry 0x80104210
// (the first call's return address) the branch reaches 0x80104220, running on past it
// 0x80104218, and the jump 0x80104230. The prologue, the first call's block and
// 0x80104228 (the second call's return address, reached only by the prologue's branch)
// are the plain entry's alone.
PSX_ROUTINE(80104200, 80104210)
  BLOCK(0x80104200, 2)
    BEQ(a0, zero, 0x80104228, r.nop());
  BLOCK(0x80104208, 2)
    JAL(0x80140000, r.nop());
  BLOCK(0x80104210, 2)
    BGTZ(a1, 0x80104220, r.nop());
  BLOCK(0x80104218, 2)
    J(0x80104230, r.nop());
  BLOCK(0x80104220, 2)
    JAL(0x80140000, r.nop());
  BLOCK(0x80104228, 2)
    JR(ra, r.li(v0, 1));
  BLOCK(0x80104230, 2)
    JR(ra, r.li(v0, 2));
PSX_END

// A block passed to a macro ahead of the macro's own block is recorded before it: the block
// 0x80104310 runs on into 0x80104318 (its end), not into the block recorded after it. From the
// extra entry 0x80104310 (the call's return address) the body reaches 0x80104318 by running
// on and 0x80104328 by the branch and the jump; 0x80104320 is reached only by the prologue's
// branch.
#define SCHEME_TEST_THEN(at, then)         \
  BLOCK(at, 2)                             \
    BGTZ(a1, 0x80104328, r.nop());         \
  then
PSX_ROUTINE(80104300, 80104310)
  BLOCK(0x80104300, 2)
    BEQ(a0, zero, 0x80104320, r.nop());
  BLOCK(0x80104308, 2)
    JAL(0x80140000, r.nop());
  SCHEME_TEST_THEN(0x80104310,
  BLOCK(0x80104318, 2)
    J(0x80104328, r.li(v0, 3));)
  BLOCK(0x80104320, 2)
    JR(ra, r.li(v0, 1));
  BLOCK(0x80104328, 2)
    JR(ra, r.addiu(v0, v0, 2));
PSX_END

// Native code that always goes on at another block ends its block: the guest jump after it
// never runs. From the extra entry 0x80104410 the body reaches 0x80104420 alone; 0x80104418,
// the dead jump's target, is reached only by the prologue's branch.
PSX_ROUTINE(80104400, 80104410)
  BLOCK(0x80104400, 2)
    BEQ(a0, zero, 0x80104418, r.nop());
  BLOCK(0x80104408, 2)
    JAL(0x80140000, r.nop());
  BLOCK(0x80104410, 2)
    GOTO_BLOCK_ALWAYS(0x80104420);
    J(0x80104418, r.nop());
  BLOCK(0x80104418, 2)
    JR(ra, r.li(v0, 1));
  BLOCK(0x80104420, 2)
    JR(ra, r.li(v0, 2));
PSX_END

// Runs on into the next guest routine without a branch.
PSX_DECLARE(80105010)
PSX_ROUTINE(80105000)
  BLOCK(0x80105000, 4)
    r.li(v0, 1);
    r.li(v1, 2);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 1);
    FALLTHROUGH(80105010);
PSX_END

PSX_ROUTINE(80105010)
  BLOCK(0x80105010, 2)
    JR(ra, r.addiu(v0, v0, 100));
PSX_END

// Reloads ra, gp, sp, fp and s0-s7 from the buffer at a0, returns a1 in v0 through the
// restored ra, then tells the host that the registers were restored.
PSX_ROUTINE(80107000)
  BLOCK(0x80107000, 14)
    r.lw(ra, 0, a0);
    r.lw(gp, 4, a0);
    r.lw(sp, 8, a0);
    r.lw(fp, 12, a0);
    r.lw(s0, 16, a0);
    r.lw(s1, 20, a0);
    r.lw(s2, 24, a0);
    r.lw(s3, 28, a0);
    r.lw(s4, 32, a0);
    r.lw(s5, 36, a0);
    r.lw(s6, 40, a0);
    r.lw(s7, 44, a0);
    JR_RESTORE_ESCAPE(ra, r.move(v0, a1));
PSX_END

// Jumps: a0 < 0 leaves through j to 0x80140300 (a tail call); otherwise a j inside the
// unit reaches the jalr block, which calls through a1 linking into t9; the delay slot
// already sees the link.
PSX_ROUTINE(80108000)
  BLOCK(0x80108000, 3)
    r.li(v0, 1);
    BLTZ(a0, 0x80108014, r.nop());
  BLOCK(0x8010800C, 2)
    J(0x8010801C, r.addiu(v0, v0, 10));
  BLOCK(0x80108014, 2)
    J(0x80140300, r.addiu(v0, v0, 20));
  BLOCK(0x8010801C, 2)
    JALR(t9, a1, r.move(v1, t9));
  BLOCK(0x80108024, 2)      // return address of the jalr
    JR(ra, r.nop());
PSX_END

// Conditional branches: v0 gets one bit per condition that holds
//   0x01 a0 == a1, 0x02 a0 != a1, 0x04 a0 <= 0, 0x08 a0 > 0, 0x10 a0 < 0, 0x20 a0 >= 0
// (each branch skips its ori when the opposite condition holds).
PSX_ROUTINE(80109000)
  BLOCK(0x80109000, 3)
    r.move(v0, zero);
    BNE(a0, a1, 0x80109010, r.nop());
  BLOCK(0x8010900C, 1)
    r.ori(v0, v0, 0x01);
  BLOCK(0x80109010, 2)
    BEQ(a0, a1, 0x8010901C, r.nop());
  BLOCK(0x80109018, 1)
    r.ori(v0, v0, 0x02);
  BLOCK(0x8010901C, 2)
    BGTZ(a0, 0x80109028, r.nop());
  BLOCK(0x80109024, 1)
    r.ori(v0, v0, 0x04);
  BLOCK(0x80109028, 2)
    BLEZ(a0, 0x80109034, r.nop());
  BLOCK(0x80109030, 1)
    r.ori(v0, v0, 0x08);
  BLOCK(0x80109034, 2)
    BGEZ(a0, 0x80109040, r.nop());
  BLOCK(0x8010903C, 1)
    r.ori(v0, v0, 0x10);
  BLOCK(0x80109040, 2)
    BLTZ(a0, 0x8010904C, r.nop());
  BLOCK(0x80109048, 1)
    r.ori(v0, v0, 0x20);
  BLOCK(0x8010904C, 2)
    JR(ra, r.nop());
PSX_END

// Linking branches: bltzal a0 calls 0x80140500 when a0 < 0, bgezal a1 calls 0x80140600
// when a1 >= 0; both set ra whether taken or not. Otherwise j 0x80140700.
PSX_ROUTINE(8010A000)
  BLOCK(0x8010A000, 2)
    BLTZAL(a0, 0x80140500, r.nop());
  BLOCK(0x8010A008, 2)
    BGEZAL(a1, 0x80140600, r.nop());
  BLOCK(0x8010A010, 2)
    J(0x80140700, r.nop());
PSX_END

// A call whose delay slot reads ra: the jal has already linked it.
PSX_ROUTINE(8010B000)
  BLOCK(0x8010B000, 3)
    r.move(s0, ra);
    JAL(0x80140800, r.move(v1, ra));
  BLOCK(0x8010B00C, 2)
    JR(s0, r.nop());
PSX_END
