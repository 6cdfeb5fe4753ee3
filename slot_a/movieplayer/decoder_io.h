// Two pairs of the decoder driver's routines share their guest code: the busy waits of the
// input and output transfers (guest 0x801364C0 and 0x80136554) and the installers of the
// channel 0 and channel 1 completion routines (0x8013626C and 0x80136290). Each pair is
// written once here and instantiated in decoder_io.cpp and decoder_control.cpp.
// The register reset that the reset by mode and the recovery both open with is one macro.
#pragma once

#include "psx_routine.h"
#include "guest/movieplayer/records.h"
#include "guest/resident.h"

// The first 11 instructions of the decoder's reset, in the reset by mode (modes 0 and 1)
// and in the recovery after a time-out: decoder control := 0x80000000, channel 0 and
// channel 1 control := 0, each register's pointer word loaded again (the including file
// defines regs_hi, the upper half of the pointer words' addresses).
#define MV_DEC_RESET_AND_STOP()                           \
    r.lui(v1, regs_hi);                                   \
    r.lw(v1, lo(gv_dec_ctrl_reg), v1);                    \
    r.lui(v0, dec_ctrl_reset >> 16);                      \
    r.sw(v0, 0, v1);                                      \
    r.lui(v0, regs_hi);                                   \
    r.lw(v0, lo(gv_dma0_ctrl_reg), v0);                   \
    r.lui(v1, regs_hi);                                   \
    r.sw(zero, 0, v0);                                    \
    r.lw(v1, lo(gv_dma1_ctrl_reg), v1);                   \
    r.nop();                                              \
    r.sw(zero, 0, v1);

namespace movie {
using namespace psx;

// Busy wait (A::code; A::reg = the pointer word of the register polled, A::busy = its busy
// bit as a lui immediate, A::name = the wait's name for the time-out message).
//
// The countdown 0x100000 lives in the frame word at sp+16: every poll writes it decremented
// and reads it back. The register is read once first; while its busy bit is set the
// countdown is stepped and the register read again, until the bit clears (v0 = 0) or the
// countdown reads back -1: then the recovery func_80136600 runs with the name and v0 = -1.
// Frame: 32 bytes, countdown at sp+16, ra at sp+24. a1 holds the busy bit and a2 -1 across
// the polls.
PSX_CODE(busy_wait)
  BLOCK(A::code, 12)
    r.addiu(sp, sp, -32);
    r.lui(v0, dec_in_wait_count >> 16);
    r.sw(ra, 24, sp);
    r.sw(v0, 16, sp);                                 // the countdown
    r.lui(v0, hi(A::reg));
    r.lw(v0, lo(A::reg), v0);
    r.lui(a1, A::busy);                               // the busy bit (fills the load delay)
    r.lw(v0, 0, v0);                                  // first read of the register
    r.li(a2, -1);
    r.and_(v0, v0, a1);
    BEQ(v0, zero, A::code + 0x84, r.move(v0, zero));  // free at once: v0 = 0
  BLOCK(A::code + 0x30, 8)                            // poll: step the countdown in the frame
    r.lw(v0, 16, sp);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sw(v0, 16, sp);
    r.lw(v0, 16, sp);
    r.nop();
    BNE(v0, a2, A::code + 0x64, r.nop());
  BLOCK(A::code + 0x50, 3)                            // the countdown ran out: recover
    r.lui(a0, hi(A::name));
    JAL(mv_dec_recover, r.addiu(a0, a0, lo(A::name)));
  BLOCK(A::code + 0x5C, 2)
    J(A::code + 0x84, r.li(v0, -1));
  BLOCK(A::code + 0x64, 8)                            // read the register again
    r.lui(v0, hi(A::reg));
    r.lw(v0, lo(A::reg), v0);
    r.nop();
    r.lw(v0, 0, v0);
    r.nop();
    r.and_(v0, v0, a1);
    BNE(v0, zero, A::code + 0x30, r.move(v0, zero));  // still busy: poll again (v0 is reloaded)
  BLOCK(A::code + 0x84, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// Completion routine installer (A::code; A::channel = 0 or 1): res_set_dma_callback with
// a0 = the channel and a1 = the routine given in a0. Frame: 24 bytes, ra at sp+16.
PSX_CODE(set_callback)
  BLOCK(A::code, 5)
    r.addiu(sp, sp, -24);
    r.move(a1, a0);
    r.sw(ra, 16, sp);
    if constexpr (A::channel == 0) {
        JAL(res_set_dma_callback, r.move(a0, zero));
    } else {
        JAL(res_set_dma_callback, r.li(a0, A::channel));
    }
  BLOCK(A::code + 0x14, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

}  // namespace movie
