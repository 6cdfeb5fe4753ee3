// The cell-grid claim (guest 0x80138958): a0 = x, a1 = y, s32 play-field coordinates (the
// object passes hand in an object's position plus its velocity). No frame, no calls.
//
// The grid gv_cell_grid is 8 x 8 bytes, cell (gx, gy) at +8 gx + gy, 0 free and 1 claimed;
// loop A clears it once per frame. gx = (x + 0x600) / 328 and gy = (y + 0x3C0) / 328, both
// truncated toward zero (multiplied by the reciprocal 0x63E7063F, high word >> 7, minus the
// dividend's sign), so column 0 and row 0 also take the 327 units below the origin.
//
// v0 = -1 when gx or gy is not 0..7 (tested unsigned, so negatives too), else 1 when the
// cell was free (it is claimed now) and 0 when it was claimed already this frame.
#include "psx_routine.h"
#include "guest/playfield/records.h"

using namespace psx;

namespace {
constexpr uint32_t cell_divisor_reciprocal = 0x63E7063F;   // 2^39 / 328, rounded up
constexpr int16_t grid_origin_x = 0x600, grid_origin_y = 0x3C0;
constexpr int16_t grid_cells = 8;
}  // namespace

PSX_ROUTINE(80138958)
  BLOCK(0x80138958, 17)
    r.lui(v0, static_cast<uint16_t>(cell_divisor_reciprocal >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(cell_divisor_reciprocal));
    r.addiu(a0, a0, grid_origin_x);
    r.mult(a0, v0);
    r.addiu(a1, a1, grid_origin_y);
    r.sra(v1, a0, 31);
    r.mfhi(t0);
    r.sra(t0, t0, 7);
    r.subu(a0, t0, v1);                               // gx
    r.mult(a1, v0);
    r.sra(v1, a1, 31);
    r.mfhi(t1);
    r.sra(t1, t1, 7);
    r.subu(a1, t1, v1);                               // gy
    r.sltiu(v0, a0, grid_cells);
    BEQ(v0, zero, 0x801389DC, r.sltiu(v0, a1, grid_cells));   // outside the grid
  BLOCK(0x8013899C, 2)
    BEQ(v0, zero, 0x801389DC, r.sll(v0, a0, 3));
  BLOCK(0x801389A4, 7)
    r.addu(v0, v0, a1);                               // 8 gx + gy
    r.lui(at, hi(gv_cell_grid));
    r.addu(at, at, v0);
    r.lbu(v1, lo(gv_cell_grid), at);
    r.nop();
    BNE(v1, zero, 0x801389D4, r.li(v1, 1));           // claimed already
  BLOCK(0x801389C0, 5)
    r.lui(at, hi(gv_cell_grid));
    r.addu(at, at, v0);
    r.sb(v1, lo(gv_cell_grid), at);
    JR(ra, r.li(v0, 1));
  BLOCK(0x801389D4, 2)
    JR(ra, r.move(v0, zero));
  BLOCK(0x801389DC, 2)
    JR(ra, r.li(v0, -1));
PSX_END
