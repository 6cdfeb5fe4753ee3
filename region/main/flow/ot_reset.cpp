// The ordering-table reset (0x80117D00): every table of both display buffers emptied, for
// b = 0 then 1: the 2D table (0x80147028 + 64 b, 16 entries), the first 3D table
// (0x801473F8 + 8192 b) and the second right behind it (0x801483F8 + 8192 b, 1024 entries each),
// each by the table clear 0x80119944 (a0 = table, a1 = entries). The table pointers gv_ot2d,
// gv_ot3d_a and gv_ot3d_b and gv_buffer are neither read nor changed. v0 is left 0 by the
// loop's last test.
// Frame of 40 bytes: s0..s4 at sp+16..+32, ra at sp+36. s0 the 2D table of b, s1 and s2 its 3D
// tables, s3 b, s4 the 3D tables' entries.
#include "psx_routine.h"
#include "guest/region/frames.h"
#include "guest/region/gpu.h"
#include "guest/region/main.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint32_t ot3d_second = gv_ot3d_tables + 4 * ot3d_entries;
constexpr uint32_t reset_loop = 0x80117D40;
}  // namespace

PSX_ROUTINE(80117D00)
  BLOCK(0x80117D00, 16)
    r.addiu(sp, sp, -40);
    r.save(16, s0, s1, s2, s3, s4, ra);
    r.move(s3, zero);
    r.li(s4, ot3d_entries);
    r.lui(s0, hi(gv_ot2d_tables));
    r.addiu(s0, s0, lo(gv_ot2d_tables));
    r.lui(s1, hi(gv_ot3d_tables));
    r.addiu(s1, s1, lo(gv_ot3d_tables));
    r.lui(s2, hi(ot3d_second));
    r.addiu(s2, s2, lo(ot3d_second));
    r.nop();
  BLOCK(reset_loop, 3)                                  // buffer b: its 2D table
    r.move(a0, s0);
    JAL(rg_ot_clear, r.li(a1, ot2d_entries));
  BLOCK(0x80117D4C, 4)                                  // its first 3D table
    r.move(a0, s1);
    r.move(a1, s4);
    JAL(rg_ot_clear, r.nop());
  BLOCK(0x80117D5C, 3)                                  // its second 3D table
    r.move(a0, s2);
    JAL(rg_ot_clear, r.move(a1, s4));
  BLOCK(0x80117D68, 7)                                  // the next buffer's tables
    r.addiu(s3, s3, 1);
    r.addiu(s0, s0, static_cast<int16_t>(ot2d_stride));
    r.addiu(s1, s1, static_cast<int16_t>(ot3d_stride));
    r.addiu(s2, s2, static_cast<int16_t>(ot3d_stride));
    r.slti(v0, s3, 2);
    BNE(v0, zero, reset_loop, r.nop());
  BLOCK(0x80117D84, 8)
    r.restore(16, s0, s1, s2, s3, s4, ra);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
