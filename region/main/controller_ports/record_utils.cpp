// Small routines of the controller library, all leaves without a frame:
//
//   0x8012BC34  a0 = record; v0 = 0x10 for port 1's record, 0x20 for port 2's, else 0xFF
//               (compares a0 with each record in turn, 240 bytes apart).
//   0x8012BC6C  a0 = port code; v0 = port 1's record when bits 4-7 are 0, else port 2's;
//               a0 is left holding a0 & 0xF0.
//   0x8012BC90  zero fill: a0 = start, a1 = signed count; v0 = a0, or 0 with nothing
//               written when a0 is 0 or a1 is 0 or less. Ascending byte stores.
//   0x8012BCC0  installs gv_port_hook_pre_exchange, gv_port_hook_cmd_blocked and
//               gv_port_hook_decode, in that order (v0 = the last routine address).
//   0x8012C148  a0 = record; v0 = 0 when an extended-mode procedure may start (mode id
//               known and the mode machine idle at step 0xFF), else 1.
#include "psx_routine.h"
#include "guest/region/ports_modes.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint32_t rec1 = gv_port_rec_table;
}  // namespace

// ---- port code of a record ----
PSX_ROUTINE(8012BC34)
  BLOCK(0x8012BC34, 3)
    r.lui(v1, hi(rec1));
    r.addiu(v1, v1, lo(rec1));
    r.move(v0, zero);                                 // records passed
  BLOCK(0x8012BC40, 2)
    BEQ(a0, v1, 0x8012BC60, r.addiu(v0, v0, 1));
  BLOCK(0x8012BC48, 4)                                // next record
    r.addiu(v1, v1, port_rec::size);
    r.slti(at, v0, 2);
    BNE(at, zero, 0x8012BC40, r.nop());
  BLOCK(0x8012BC58, 2)
    JR(ra, r.li(v0, 0xFF));                           // not a record
  BLOCK(0x8012BC60, 3)
    r.sll(v0, v0, 4);                                 // 0x10 x (n + 1)
    JR(ra, r.nop());
PSX_END

// ---- record of a port code ----
PSX_ROUTINE(8012BC6C)
  BLOCK(0x8012BC6C, 4)
    r.andi(a0, a0, 0xF0);
    r.lui(v0, hi(rec1));
    BNE(a0, zero, 0x8012BC84, r.addiu(v0, v0, lo(rec1)));
  BLOCK(0x8012BC7C, 2)
    JR(ra, r.nop());
  BLOCK(0x8012BC84, 2)
    JR(ra, r.addiu(v0, v0, port_rec::size));
PSX_END

// ---- zero fill ----
PSX_ROUTINE(8012BC90)
  BLOCK(0x8012BC90, 2)
    BEQ(a0, zero, 0x8012BCB8, r.move(v0, zero));
  BLOCK(0x8012BC98, 2)
    BLEZ(a1, 0x8012BCB8, r.move(v0, a0));
  BLOCK(0x8012BCA0, 4)
    r.sb(zero, 0, a0);
    r.addiu(a1, a1, -1);
    BGTZ(a1, 0x8012BCA0, r.addiu(a0, a0, 1));
  BLOCK(0x8012BCB0, 2)
    JR(ra, r.nop());
  BLOCK(0x8012BCB8, 2)
    JR(ra, r.move(v0, zero));
PSX_END

// ---- the mode machine's three hooks ----
PSX_ROUTINE(8012BCC0)
  BLOCK(0x8012BCC0, 13)
    r.la(v0, rg_port_pre_exchange);
    r.lui(at, hi(gv_port_hook_pre_exchange));
    r.sw(v0, lo(gv_port_hook_pre_exchange), at);
    r.la(v0, rg_port_cmd_blocked);
    r.lui(at, hi(gv_port_hook_cmd_blocked));
    r.sw(v0, lo(gv_port_hook_cmd_blocked), at);
    r.la(v0, rg_port_decode);
    r.lui(at, hi(gv_port_hook_decode));
    JR(ra, r.sw(v0, lo(gv_port_hook_decode), at));
PSX_END

// ---- may a procedure start? ----
PSX_ROUTINE(8012C148)
  BLOCK(0x8012C148, 4)
    r.lhu(v1, port_rec::mode_id, a0);
    r.nop();
    BEQ(v1, zero, 0x8012C16C, r.li(v0, 1));           // no mode id: blocked
  BLOCK(0x8012C158, 5)
    r.lbu(v1, port_rec::mode_step, a0);
    r.nop();
    r.xori(v0, v1, port_step_idle);
    JR(ra, r.sltu(v0, zero, v0));                     // blocked unless idle
  BLOCK(0x8012C16C, 2)
    JR(ra, r.nop());
PSX_END
