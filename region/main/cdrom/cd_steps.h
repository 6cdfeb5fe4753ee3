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
