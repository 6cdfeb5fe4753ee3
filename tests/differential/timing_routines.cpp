// Guest routines that put loads, and the status-register reads that time like them, at
// every place their credit can meet: each step of the run that follows, the host calls
// after it (those that hand the count over and those that only show it), block ends,
// branches, loops, the time slice and the routine's exit. Every 16-byte line starts with a
// host call (its cache-line fetch), so the offsets in the comments say where a run of up to
// four steps begins and ends. Addresses and arguments: timing_routines.h.
#include "guest/gte.h"
#include "psx_routine.h"

using namespace psx;

// Loads at a line's first word, their register named by the first, second or third step
// after them or by none (its credit runs on past the next line's fetch); two loads back
// to back, to two registers and to one.
PSX_ROUTINE(80150000)
  BLOCK(0x80150000, 28)
    r.lw(t0, 0, a0);            // 00
    r.addu(t1, t0, a2);         // 04 first
    r.nop();
    r.nop();
    r.lh(t2, 4, a0);            // 10
    r.nop();
    r.addu(t3, t2, a3);         // 18 second
    r.nop();
    r.lbu(t4, 8, a0);           // 20
    r.nop();
    r.nop();
    r.xor_(t5, t4, t1);         // 2C third
    r.lw(t6, 12, a0);           // 30
    r.nop();
    r.nop();
    r.nop();                    // 3C none
    r.lw(t7, 16, a0);           // 40 back to back
    r.lb(t8, 20, a0);
    r.addu(t9, t7, t8);         // 48 names both first
    r.addu(v0, t6, t9);         // 4C names the load at 30 a line later
    r.lw(v1, 24, a0);           // 50 back to back into one register
    r.lw(v1, 28, a0);
    r.subu(v0, v0, v1);         // 58
    r.sw(t3, 0, a1);
    r.sw(t5, 4, a1);            // 60
    r.sw(v0, 8, a1);
    JR(ra, r.nop());
PSX_END

// Loads at a line's last word: after the next line's fetch, which hands the count over,
// its four steps name the register at the first, second, third or fourth step, or not at
// all (a credit larger than the run then carries on past another fetch). t5 is named just
// before its load as well.
PSX_ROUTINE(80150100)
  BLOCK(0x80150100, 36)
    r.move(t9, a0);             // 00
    r.nop();
    r.nop();
    r.lw(t0, 0, t9);            // 0C
    r.addu(t1, t0, a2);         // 10 first
    r.nop();
    r.nop();
    r.lhu(t1, 4, t9);           // 1C
    r.nop();                    // 20
    r.or_(t2, t1, a3);          // 24 second
    r.nop();
    r.lb(t2, 8, t9);            // 2C
    r.nop();                    // 30
    r.nop();
    r.sll(t3, t2, 3);           // 38 third
    r.lw(t3, 12, t9);           // 3C
    r.nop();                    // 40
    r.nop();
    r.nop();
    r.subu(t4, t3, a2);         // 4C fourth
    r.addiu(t5, a2, 7);         // 50
    r.nop();
    r.nop();
    r.lw(t5, 16, t9);           // 5C
    r.nop();                    // 60 none
    r.nop();
    r.nop();
    r.nop();
    r.nop();                    // 70
    r.addu(t6, t5, t4);         // 74 named a line later
    r.sw(t6, 0, a1);
    r.sw(t3, 4, a1);
    r.sw(t2, 8, a1);            // 80
    r.nop();
    JR(ra, r.nop());
PSX_END

// Loads around branches: in a delay slot (taken and not), just before a branch that names
// the register, ending a block that runs on into the next (where the time slice may stop),
// just before a jr that names it, and in the jr's delay slot (its credit leaves with the
// routine).
PSX_ROUTINE(80150200)
  BLOCK(0x80150200, 4)
    r.andi(t0, a2, 1);                                  // 00
    r.lw(t1, 0, a0);
    BEQ(t0, zero, 0x80150218, r.lw(t2, 4, a0));         // 08, delay 0C
  BLOCK(0x80150210, 2)
    r.addu(t3, t2, t1);                                 // 10 names both first
    r.nop();
  BLOCK(0x80150218, 3)
    r.lw(t3, 8, a0);                                    // 18
    BNE(t3, a3, 0x80150230, r.lw(t4, 12, a0));          // 1C names t3 first, delay 20
  BLOCK(0x80150224, 3)
    r.addu(t4, t4, t3);                                 // 24
    r.sw(t4, 0, a1);
    r.lw(t5, 16, a0);                                   // 2C ends the block
  BLOCK(0x80150230, 7)
    r.addu(t6, t5, t2);                                 // 30
    r.sw(t6, 4, a1);
    r.sw(ra, 8, a1);
    r.lw(t7, 20, a0);                                   // 3C
    r.lw(ra, 8, a1);                                    // 40
    JR(ra, r.lw(v0, 24, a0));                           // 44 names ra first, delay 48
PSX_END

// Loads in loops: the load at the loop head is open at the backward branch's block start
// (where the time slice may stop), and a load in the loop branch's delay slot meets the
// loop head's first step.
PSX_ROUTINE(80150300)
  BLOCK(0x80150300, 3)
    r.andi(t0, a2, 7);                                  // 00 passes - 1
    r.move(t9, a0);
    r.addiu(v0, zero, 0);
  BLOCK(0x8015030C, 5)
    r.lw(t1, 0, t9);                                    // 0C
    r.addiu(t0, t0, -1);                                // 10
    r.addu(v0, v0, t1);                                 // 14 second
    BGTZ(t0, 0x8015030C, r.addiu(t9, t9, 4));           // 18, delay 1C
  BLOCK(0x80150320, 2)
    r.andi(t0, a3, 3);                                  // 20 passes - 1
    r.lw(t1, 0, a0);
  BLOCK(0x80150328, 4)
    r.addiu(t0, t0, -1);                                // 28
    r.addu(v0, v0, t1);                                 // 2C second
    BGEZ(t0, 0x80150328, r.lw(t1, 4, a0));              // 30, delay 34
  BLOCK(0x80150338, 2)
    JR(ra, r.sw(v0, 0, a1));                            // 38
PSX_END

PSX_DECLARE(80150440)

// Loads before the host calls that show the count without handing it over: the latency
// query of mult (with the load's credit still open) and of multu (which names the load
// first), the precision store after swc2's own store, and the run on into 0x80150440 two
// steps after the last load, its credit still open (chained natively when the host vouches
// for the code there, else left to the host).
PSX_ROUTINE(80150400)
  BLOCK(0x80150400, 16)
    r.lw(t0, 0, a0);            // 00
    r.nop();
    r.mult(a2, a3);             // 08
    r.addu(t1, t0, zero);       // 0C third, after the query and the hand-over
    r.lw(t1, 4, a0);            // 10
    r.multu(t1, a3);            // 14 first
    r.lw(t2, 8, a0);
    r.mflo(t3);                 // 1C
    r.lhu(t4, 12, a0);          // 20
    r.swc2(gte_vxy0, 8, a1);
    r.addu(t5, t4, t2);         // 28 second, after the store
    r.sw(t3, 0, a1);
    r.sw(t5, 4, a1);            // 30
    r.lw(t6, 16, a0);
    r.nop();
    r.nop();                    // 3C
    FALLTHROUGH(80150440);
PSX_END

// Run on into from 0x80150400: names its last load first.
PSX_ROUTINE(80150440)
  BLOCK(0x80150440, 4)
    r.addu(v0, t6, t0);         // 40
    r.mfhi(v1);
    JR(ra, r.sw(v0, 12, a1));
PSX_END

// Status-register reads, which leave a zero credit on their register as a load leaves its
// credit: right after a load to the same register (its step commits the load's credit),
// their register named by the first, second, third or fourth step after them or by none,
// a load right after one (whose slot commits it), and one in a jr's delay slot.
PSX_ROUTINE(80150500)
  BLOCK_COP0(0x80150500, 29)
    r.lw(t0, 0, a0);            // 00
    r.mfc0_status(t0);
    r.addu(t1, t0, a2);         // 08 first
    r.nop();
    r.mfc0_status(t1);          // 10
    r.nop();
    r.or_(t2, t1, a3);          // 18 second
    r.nop();
    r.mfc0_status(t2);          // 20
    r.lw(t3, 4, a0);
    r.nop();
    r.and_(t4, t2, t3);         // 2C third after the read, second after the load
    r.lw(t5, 8, a0);            // 30
    r.nop();
    r.nop();
    r.mfc0_status(t6);          // 3C
    r.nop();                    // 40
    r.nop();
    r.nop();
    r.addu(t7, t6, t5);         // 4C fourth
    r.mfc0_status(t8);          // 50 none
    r.nop();
    r.nop();
    r.nop();
    r.sw(t1, 0, a1);            // 60
    r.sw(t4, 4, a1);
    r.sw(t7, 8, a1);
    JR(ra, r.mfc0_status(v0));  // 6C, delay 70
PSX_END

// Unaligned loads (each half reads its aligned word through the word slot): lwr/lwl and
// lwl/lwr pairs with their register named first, second and (at a line's end) fourth, a
// lone lwl named third, and an lwr in a jr's delay slot.
PSX_ROUTINE(80150600)
  BLOCK(0x80150600, 24)
    r.lwr(t0, 1, a0);           // 00
    r.lwl(t0, 4, a0);
    r.addu(t1, t0, a2);         // 08 first
    r.nop();
    r.lwl(t2, 10, a0);          // 10
    r.lwr(t2, 7, a0);
    r.nop();
    r.xor_(t3, t2, t1);         // 1C second
    r.nop();                    // 20
    r.nop();
    r.lwr(t4, 14, a0);
    r.lwl(t4, 17, a0);          // 2C
    r.nop();                    // 30
    r.nop();
    r.nop();
    r.or_(t5, t4, t3);          // 3C fourth
    r.lwl(t6, 23, a0);          // 40
    r.nop();
    r.nop();
    r.and_(t7, t6, t5);         // 4C third
    r.sw(t5, 0, a1);            // 50
    r.sw(t7, 4, a1);
    JR(ra, r.lwr(v0, 25, a0));  // 58, delay 5C
PSX_END

// Loads whose credit the very step before a block end or before another load commits: the
// step after the commit (which writes "nothing pending" once more) then comes after the
// block start, or after the other load's slot (of another width: the host may set the slot
// of one width and not of the other). Four steps first, after which the state the routine
// is entered with has mostly settled.
PSX_ROUTINE(80150700)
  BLOCK(0x80150700, 6)
    r.nop();                    // 00
    r.nop();
    r.nop();
    r.nop();
    r.lw(t0, 0, a0);            // 10
    r.addu(t1, t0, a2);         // 14 commits, ends the block
  BLOCK(0x80150718, 6)
    r.nop();                    // 18 after the commit
    r.lw(t2, 4, a0);            // 1C
    r.nop();                    // 20 commits
    r.lbu(t3, 8, a0);           // 24 right after the commit
    r.addu(v0, t3, t2);         // 28
    r.lhu(t4, 12, a0);          // 2C ends the block
  BLOCK(0x80150730, 6)
    r.or_(t5, t4, a3);          // 30 commits, after the block start
    r.lw(t6, 16, a0);           // 34 right after the commit
    r.sw(v0, 0, a1);            // 38 commits
    r.sw(t1, 4, a1);            // 3C
    JR(ra, r.sw(t5, 8, a1));    // 40
PSX_END

// Loads where slow mode ends or a block starts: a load right after a status-register read
// (which starts slow mode) whose slot's usual shape ends it, an lwl after another read,
// a block that ends with a load's commit and runs on into a loop whose head is a load (the
// loop branch comes back to it with the credit closed), and an lwr in that loop branch's
// delay slot, whose commit is due at the loop head.
PSX_ROUTINE(80150800)
  BLOCK_COP0(0x80150800, 8)
    r.mfc0_status(t0);          // 00
    r.lw(t1, 0, a0);            // 04 ends slow mode
    r.addu(t2, t1, t0);         // 08 first
    r.mfc0_status(t3);          // 0C
    r.lwl(t4, 7, a0);           // 10
    r.nop();
    r.or_(t5, t4, t3);          // 18 second
    r.lw(t6, 8, a0);            // 1C ends the block, its commit due
  BLOCK(0x80150820, 3)
    r.andi(t7, a2, 3);          // 20 commits; passes - 1
    r.lw(t8, 12, a0);           // 24
    r.addiu(t9, a0, 16);        // 28 commits, ends the block
  BLOCK(0x8015082C, 4)
    r.lb(v0, 0, t9);            // 2C after the commit, or after the loop branch
    r.addiu(t7, t7, -1);        // 30 commits
    BGEZ(t7, 0x8015082C, r.lwr(v1, 1, t9));   // 34, delay 38
  BLOCK(0x8015083C, 5)
    r.addu(v0, v0, v1);         // 3C
    r.addu(v0, v0, t8);         // 40
    r.sw(t2, 0, a1);
    JR(ra, r.sw(t5, 4, a1));    // 48, delay 4C
PSX_END
