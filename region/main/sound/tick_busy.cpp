// The tick-busy word gv_snd_tick_mode (initialised data, 0x801357C4): the sequencer tick
// sets it to 1 with its first call and to 0 with its last, and the effect entries wait for
// it to read 0 before they touch the track and voice records.
#include "psx_routine.h"
#include "guest/region/sound.h"

using namespace psx;
using namespace region;

// Accessor: a0 below 2 (signed) is stored; v0 = the word as read after that. Leaf.
PSX_ROUTINE(80126E40)
  BLOCK(0x80126E40, 3)
    r.slti(v0, a0, 2);
    BEQ(v0, zero, 0x80126E54, r.nop());
  BLOCK(0x80126E4C, 2)
    r.lui(v1, hi(gv_snd_tick_mode));
    r.sw(a0, lo(gv_snd_tick_mode), v1);
  BLOCK(0x80126E54, 3)
    r.lui(v0, hi(gv_snd_tick_mode));
    JR(ra, r.lw(v0, lo(gv_snd_tick_mode), v0));
PSX_END

// Wait for an idle tick: polls the word through the accessor (a0 = 2, which only reads)
// with s0 counting the polls from 0; v0 = 0 as soon as a poll reads 0, 1 when the poll
// made with s0 above 0x89CFF still reads non-zero (564481 polls, no pause between them).
// 32-byte frame: s0 at sp+16, s1 (0x89CFF) at sp+20, ra at sp+24.
PSX_ROUTINE(80126E60)
  BLOCK(0x80126E60, 7)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(ra, 24, sp);
    r.move(s0, zero);
    r.lui(s1, snd_idle_tick_polls_max >> 16);
    r.ori(s1, s1, snd_idle_tick_polls_max & 0xFFFF);
  BLOCK(0x80126E7C, 2)                                   // one poll
    JAL(rg_snd_tick_mode, r.addiu(a0, zero, 2));
  BLOCK(0x80126E84, 2)
    BNE(v0, zero, 0x80126E94, r.sltu(v1, s1, s0));
  BLOCK(0x80126E8C, 2)
    J(0x80126EA0, r.move(v0, zero));                     // idle
  BLOCK(0x80126E94, 2)
    BEQ(v1, zero, 0x80126E7C, r.addiu(s0, s0, 1));
  BLOCK(0x80126E9C, 1)
    r.addiu(v0, zero, 1);                                // still running after the last poll
  BLOCK(0x80126EA0, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
