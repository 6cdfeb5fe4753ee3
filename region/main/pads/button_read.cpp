// The direct button read (guest 0x80117E3C) and its exit for a port without data
// (0x80117E84). No routine of the program calls the read; the host may enter it by its
// address. Leaf routines without a frame.
//
//   0x80117E3C a0 = port (bit 0 only). When gv_pad_state of the port (s16) is 2: v0 = the
//              NOT of (byte +2 << 8 | byte +3) of the port's receive buffer (a pressed button
//              a 1 bit, bits 16-31 set); otherwise it leaves by a guest jump to 0x80117E84.
//   0x80117E84 v0 = 0.
#include "psx_routine.h"
#include "guest/region/pads.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t state = gp_rel(gv_pad_state);
constexpr uint32_t buf_hi = hi(gv_region_pad_buf);
}  // namespace

PSX_ROUTINE(80117E3C)
  BLOCK(0x80117E3C, 7)
    r.andi(a0, a0, 1);
    r.sll(a0, a0, 1);
    r.addu(v0, a0, gp);
    r.lh(v1, state, v0);
    r.li(v0, pad_ready);
    BEQ(v1, v0, 0x80117E60, r.sll(v0, a0, 4));
  BLOCK(0x80117E58, 2)                                  // not ready
    J(rg_pad_read_none, r.nop());
  BLOCK(0x80117E60, 9)
    r.addu(v0, v0, a0);                                 // 34 x port
    r.lui(v1, buf_hi);
    r.addu(v1, v1, v0);
    r.lbu(v0, lo(gv_region_pad_buf + pad_buf::buttons_hi), v1);
    r.lbu(v1, lo(gv_region_pad_buf + pad_buf::buttons_lo), v1);
    r.sll(v0, v0, 8);
    r.or_(v0, v0, v1);
    JR(ra, r.nor(v0, zero, v0));
PSX_END

PSX_ROUTINE(80117E84)
  BLOCK(0x80117E84, 2)
    JR(ra, r.move(v0, zero));
PSX_END
