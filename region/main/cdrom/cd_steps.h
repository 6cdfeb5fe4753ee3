// Register sequences of the CD-ROM library that more than one routine carries.
//
// The drive registers are reached through the pointer words of the program's data
// (gv_cd_reg_index .. gv_cd_reg_bus_delay), each loaded afresh before its access.
#pragma once

#include "psx_routine.h"
#include "guest/region/cdrom.h"

namespace cd_steps {
using namespace psx;
using namespace region;

// v0 := the drive register a pointer word names.
PSX_INLINE void reg_ptr(Cpu& r, uint32_t word) {
    r.lui(v0, hi(word));
    r.lw(v0, lo(word), v0);
}

// The four audio volumes of the block at base+off: byte 0 to register 2 and byte 1 to
// register 3 in bank 2, byte 2 to register 1 and byte 3 to register 2 in bank 3, then 0x20 to
// register 3 applies them; bank 3 stays selected. 32 instructions, no branch: part of the
// caller's block.
PSX_INLINE void set_volumes(Cpu& r, Reg base, int16_t off) {
    reg_ptr(r, gv_cd_reg_index);
    r.addiu(v1, zero, 2);
    r.sb(v1, 0, v0);
    reg_ptr(r, gv_cd_reg_param);
    r.lbu(v1, off + 0, base);
    r.nop();
    r.sb(v1, 0, v0);
    reg_ptr(r, gv_cd_reg_intr);
    r.lbu(v1, off + 1, base);
    r.nop();
    r.sb(v1, 0, v0);
    reg_ptr(r, gv_cd_reg_index);
    r.addiu(v1, zero, 3);
    r.sb(v1, 0, v0);
    reg_ptr(r, gv_cd_reg_cmd);
    r.lbu(v1, off + 2, base);
    r.nop();
    r.sb(v1, 0, v0);
    reg_ptr(r, gv_cd_reg_param);
    r.lbu(v1, off + 3, base);
    r.nop();
    r.sb(v1, 0, v0);
    reg_ptr(r, gv_cd_reg_intr);
    r.addiu(v1, zero, cd_apply_volumes);
    r.sb(v1, 0, v0);
}

}  // namespace cd_steps

// The drive interface put back into its idle state, from address A (50 instructions): select
// bank 1 and read register 3; while its bits 0-2 show an interrupt, acknowledge it (7 to
// register 3 and to register 2 in bank 1) and read again, with no bound; then the end, ready
// and done results 0, 0 (read back from the end result) and 2, bank 0 with no data request, and
// the bus delay 0x1325. Blocks at A (the first reading), A+0x30 (the loop) and A+0x80, which
// the caller goes on with: TAIL instructions of its own follow in that block. a0 is left 2.
#define CD_FLUSH_AND_IDLE(A, TAIL)                                          \
  BLOCK(A, 12)                                                              \
    r.lui(v1, hi(gv_cd_reg_index));                                         \
    r.lw(v1, lo(gv_cd_reg_index), v1);                                      \
    r.addiu(v0, zero, 1);                                                   \
    r.sb(v0, 0, v1);                                                        \
    cd_steps::reg_ptr(r, gv_cd_reg_intr);                                   \
    r.nop();                                                                \
    r.lbu(v0, 0, v0);                                                       \
    r.nop();                                                                \
    r.andi(v0, v0, 7);                                                      \
    BEQ(v0, zero, A + 0x80, r.nop());                                       \
  BLOCK(A + 0x30, 20)                  /* acknowledge, read again */        \
    cd_steps::reg_ptr(r, gv_cd_reg_index);                                  \
    r.addiu(v1, zero, 1);                                                   \
    r.sb(v1, 0, v0);                                                        \
    cd_steps::reg_ptr(r, gv_cd_reg_intr);                                   \
    r.addiu(v1, zero, 7);                                                   \
    r.sb(v1, 0, v0);                                                        \
    cd_steps::reg_ptr(r, gv_cd_reg_param);                                  \
    r.nop();                                                                \
    r.sb(v1, 0, v0);                                                        \
    cd_steps::reg_ptr(r, gv_cd_reg_intr);                                   \
    r.nop();                                                                \
    r.lbu(v0, 0, v0);                                                       \
    r.nop();                                                                \
    r.andi(v0, v0, 7);                                                      \
    BNE(v0, zero, A + 0x30, r.nop());                                       \
  BLOCK(A + 0x80, 18 + (TAIL))         /* results idle, bank 0, bus delay */\
    r.lui(v1, hi(gv_cd_done_result));                                       \
    r.sb(zero, lo(gv_cd_end_result), v1);                                   \
    r.lbu(v0, lo(gv_cd_end_result), v1);                                    \
    r.addiu(a0, zero, 2);   /* completed */                                \
    r.sb(v0, lo(gv_cd_ready_result), v1);                                   \
    r.sb(a0, lo(gv_cd_done_result), v1);                                    \
    cd_steps::reg_ptr(r, gv_cd_reg_index);                                  \
    r.nop();                                                                \
    r.sb(zero, 0, v0);                                                      \
    cd_steps::reg_ptr(r, gv_cd_reg_intr);                                   \
    r.nop();                                                                \
    r.sb(zero, 0, v0);                                                      \
    cd_steps::reg_ptr(r, gv_cd_reg_bus_delay);                              \
    r.addiu(v1, zero, cd_bus_delay_normal);                                 \
    r.sw(v1, 0, v0)
