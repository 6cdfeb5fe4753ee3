// One routine per instruction kind, each taking its operands from a0..a2 and returning
// through ra, so that tests can drive them with tables of operands.
#include "psx_routine.h"
using namespace psx;

// ALU: every register and immediate form on a0 and a1.
PSX_ROUTINE(80110000)
  BLOCK(0x80110000, 27)
    r.addu(t0, a0, a1);
    r.add(t1, a0, a1);
    r.subu(t2, a0, a1);
    r.sub(t3, a0, a1);
    r.and_(t4, a0, a1);
    r.or_(t5, a0, a1);
    r.xor_(t6, a0, a1);
    r.nor(t7, a0, a1);
    r.slt(s0, a0, a1);
    r.sltu(s1, a0, a1);
    r.sllv(s2, a0, a1);
    r.srlv(s3, a0, a1);
    r.srav(s4, a0, a1);
    r.addi(s5, a0, -1);
    r.addiu(s6, a0, 0x7FFF);
    r.slti(s7, a0, -1);
    r.sltiu(t8, a0, -1);
    r.andi(t9, a0, 0x8001);
    r.ori(k0, a0, 0x8001);
    r.xori(k1, a0, 0x8001);
    r.sll(gp, a0, 4);
    r.srl(fp, a0, 4);
    r.sra(v0, a0, 4);
    r.lui(v1, 0x8001);
    r.addu(zero, a0, a1);       // r0 is never written
    JR(ra, r.nop());
PSX_END

// Loads from the buffer at a0.
PSX_ROUTINE(80110100)
  BLOCK(0x80110100, 11)
    r.lb(t0, 0, a0);
    r.lbu(t1, 0, a0);
    r.lh(t2, 2, a0);
    r.lhu(t3, 2, a0);
    r.lw(t4, 4, a0);
    r.addu(t5, t4, t4);         // the loaded value, at once (no load delay)
    r.lwr(t6, 9, a0);           // the unaligned word at a0 + 9
    r.lwl(t6, 12, a0);
    r.lw(zero, 4, a0);          // the load happens, r0 stays 0
    JR(ra, r.nop());
PSX_END

// Stores of a1 into the buffer at a0.
PSX_ROUTINE(80110200)
  BLOCK(0x80110200, 7)
    r.sw(a1, 0, a0);
    r.sh(a1, 4, a0);
    r.sb(a1, 6, a0);
    r.swr(a1, 9, a0);           // the unaligned word at a0 + 9
    r.swl(a1, 12, a0);
    JR(ra, r.nop());
PSX_END

// Multiply and divide a0 by a1; v0 = HI, v1 = LO.
PSX_ROUTINE(80110300)
  BLOCK(0x80110300, 5)
    r.mult(a0, a1);
    r.mfhi(v0);
    r.mflo(v1);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80110320)
  BLOCK(0x80110320, 5)
    r.multu(a0, a1);
    r.mfhi(v0);
    r.mflo(v1);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80110340)
  BLOCK(0x80110340, 5)
    r.div(a0, a1);
    r.mfhi(v0);
    r.mflo(v1);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80110360)
  BLOCK(0x80110360, 5)
    r.divu(a0, a1);
    r.mfhi(v0);
    r.mflo(v1);
    JR(ra, r.nop());
PSX_END

// A system call (enter critical section); v0 = a0 as the host left it.
PSX_ROUTINE(80110380)
  BLOCK(0x80110380, 4)
    r.li(a0, 1);
    r.syscall();
    JR(ra, r.move(v0, a0));
PSX_END

// Interrupt-handler tail: t0 = status register, status = a0, then jr k0 with rfe in
// its delay slot.
PSX_ROUTINE(80110400)
  BLOCK_COP0(0x80110400, 6)
    r.mfc0_status(t0);
    r.mtc0_status(a0);
    r.nop();
    r.nop();
    JR(k0, r.rfe());
PSX_END

// GTE: a command and register moves of both kinds (direct and through the host);
// a2 points at a word buffer for lwc2/swc2.
PSX_ROUTINE(80110500)
  BLOCK(0x80110500, 15)
    r.mtc2(a0, 0);              // data 0: direct
    r.mtc2(a1, 1);              // data 1: host
    r.ctc2(a0, 0);              // control 0: direct
    r.ctc2(a1, 4);              // control 4: host
    r.cop2(0x4A180001);         // RTPS
    r.mfc2(v0, 24);             // data 24: direct
    r.mfc2(v1, 7);              // data 7: host
    r.cfc2(t0, 2);              // control 2: direct
    r.cfc2(t1, 31);             // control 31: host
    r.lwc2(9, 0, a2);           // data 9: host
    r.lwc2(20, 4, a2);          // data 20: direct
    r.swc2(14, 8, a2);          // data 14: read directly
    r.swc2(19, 12, a2);         // data 19: read through the host
    JR(ra, r.nop());
PSX_END

// Load-overlap timing: a word load followed by instructions that name the loaded
// register late (0x80110600), soon (0x80110620) or in the load's delay slot (0x80110640).
PSX_ROUTINE(80110600)
  BLOCK(0x80110600, 8)
    r.lw(t0, 0, a0);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80110620)
  BLOCK(0x80110620, 7)
    r.lw(t0, 0, a0);
    r.nop();
    r.addu(v0, t0, t0);
    r.nop();
    r.nop();
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80110640)
  BLOCK(0x80110640, 6)
    r.lw(t0, 0, a0);
    r.addu(v0, t0, t0);
    r.nop();
    r.nop();
    JR(ra, r.nop());
PSX_END
