// The drive interface put back to idle, as the abort and the drive reset both do it.
//
// CD_FLUSH_INTERRUPTS(B, done): with a0 -> the index register and a1 -> register 3 (loaded
// here), bank 1 is selected and register 3 read; while its bits 0-2 are not all 0 the pending
// interrupt is acknowledged (7 to register 3), the enable bits written (7 to register 2) and
// register 3 read again. Response bytes still waiting are not read. Goes on at `done` with a0
// and a1 kept; B + 0x2C is the loop.
//
// cd_idle_drive(r): bank 0, no data request, the common bus delay back to 0x1325 (a0, a1 as
// above; v0 and v1 used); seven instructions.
#pragma once

#include "psx_routine.h"
#include "guest/region/cdrom.h"

#define CD_FLUSH_INTERRUPTS(B, done)                                      \
  BLOCK((B), 11)                                                          \
    r.lui(a0, hi(gv_cd_reg_index));                                       \
    r.lw(a0, lo(gv_cd_reg_index), a0);                                    \
    r.lui(a1, hi(gv_cd_reg_intr));                                        \
    r.lw(a1, lo(gv_cd_reg_intr), a1);                                     \
    r.li(v0, 1);                                                          \
    r.sb(v0, 0, a0);                                                      \
    r.lbu(v0, 0, a1);                                                     \
    r.nop();                                                              \
    r.andi(v0, v0, 7);                                                    \
    BEQ(v0, zero, (done), r.nop());                                       \
  BLOCK((B) + 0x2C, 12)                   /* acknowledge, read again */   \
    r.lui(a2, hi(gv_cd_reg_param));                                       \
    r.lw(a2, lo(gv_cd_reg_param), a2);                                    \
    r.li(v0, 1);                                                          \
    r.sb(v0, 0, a0);                                                      \
    r.li(v0, 7);                                                          \
    r.sb(v0, 0, a1);                                                      \
    r.sb(v0, 0, a2);                                                      \
    r.lbu(v0, 0, a1);                                                     \
    r.nop();                                                              \
    r.andi(v0, v0, 7);                                                    \
    BNE(v0, zero, (B) + 0x2C, r.nop());

namespace region_cd {
using namespace psx;

PSX_INLINE void cd_idle_drive(Cpu& r) {
    r.sb(zero, 0, a0);                    // bank 0
    r.sb(zero, 0, a1);                    // no data request
    r.lui(v0, hi(region::gv_cd_reg_bus_delay));
    r.lw(v0, lo(region::gv_cd_reg_bus_delay), v0);
    r.li(v1, region::cd_bus_delay_normal);
    r.nop();
    r.sw(v1, 0, v0);
}
}  // namespace region_cd
