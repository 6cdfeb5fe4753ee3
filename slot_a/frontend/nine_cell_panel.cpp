// Nine-cell panel (guest 0x80136554): a panel of any size cut from the 24 x 24 texels at
// u 128..152, v 160..184 of texture page 0x5A (the window tile page, semi-transparency 2:
// back minus front, so the panel darkens what lies behind it), colour table 0x77AB.
// Corner cells keep their 8 x 8 size, edge cells stretch along their edge, the centre
// cell fills the middle. Each cell is one 40-byte textured quad (GP0 0x2E, colour
// 64, 64, 64), all nine linked at the head of the entry main_rec.ot_ptr names.
//
// The loop jumps through fe_panel_cases to one cell builder per pass, which writes the
// four vertices; the host re-enters the routine at that builder.
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/records.h"

using namespace psx;

namespace {
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t ot_ptr = gv_main + main_rec::ot_ptr;
constexpr uint32_t panel_next_cell = 0x801365F4;
constexpr uint32_t panel_tail = 0x80136878;
constexpr uint32_t panel_last_store = 0x80136874;

// Screen lines x0..x3 / y0..y3 and texel lines u0..u3 / v0..v3 as the builders hold them.
constexpr Reg xl[4] = {a0, t0, t2, t4};
constexpr Reg yl[4] = {a1, t1, t3, t5};
constexpr Reg ul[4] = {t6, t7, t8, t9};
constexpr Reg vl[4] = {s0, s1, s2, s3};

// Store i (0..15) of cell (row, col): vertex i / 4 (top-left, top-right, bottom-left,
// bottom-right), then x, y, u or v by i % 4.
PSX_INLINE void cell_store(Cpu& r, int row, int col, int i) {
    const int k = i / 4, c = col + (k & 1), rr = row + (k >> 1);
    const int16_t at = static_cast<int16_t>(8 + 8 * k);
    switch (i % 4) {
    case 0: r.sh(xl[c], at, a2); break;
    case 1: r.sh(yl[rr], static_cast<int16_t>(at + 2), a2); break;
    case 2: r.sb(ul[c], static_cast<int16_t>(at + 4), a2); break;
    default: r.sb(vl[rr], static_cast<int16_t>(at + 5), a2); break;
    }
}
PSX_INLINE void cell_stores(Cpu& r, int row, int col, int first, int end) {
    #pragma GCC unroll 64
    for (int i = first; i < end; ++i) cell_store(r, row, col, i);
}
}  // namespace

// Registers: x lines a0, t0, t2, t4; y lines a1, t1, t3, t5; u lines t6..t9 (128..152);
// v lines s0..s3 (160..184); a2 = packet cursor, a3 = ordering-table entry, s4 = cell
// index, s5 = its word in fe_panel_cases, s6 = 64. Frame: 32 bytes, s0..s6 at sp+0..24.
PSX_ROUTINE(80136554)
  BLOCK(0x80136554, 40)
    r.addiu(sp, sp, -32);
    r.save(0, s0, s1, s2, s3, s4, s5, s6);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
    r.addiu(t0, a0, 8);
    r.addiu(t1, a1, 8);
    r.addu(t2, a0, a2);
    r.addiu(t2, t2, -8);
    r.addu(t3, a1, a3);
    r.addiu(t3, t3, -8);
    r.addu(t4, a0, a2);
    r.addu(t5, a1, a3);
    r.li(t6, 128);
    r.li(t7, 136);
    r.li(t8, 144);
    r.li(t9, 152);
    r.li(s0, 160);
    r.li(s1, 168);
    r.li(s2, 176);
    r.li(s3, 184);
    r.lui(v0, hi(packet_ptr));
    r.lw(a2, lo(packet_ptr), v0);
    r.lui(v1, hi(ot_ptr));
    r.lw(a3, lo(ot_ptr), v1);
    r.move(s4, zero);
    r.lui(s5, hi(fe_panel_cases));
    r.addiu(s5, s5, lo(fe_panel_cases));
    r.li(s6, 64);
  BLOCK(0x801365F4, 11)                    // next cell: length, colour, command, builder
    r.li(v0, 9);
    r.sb(v0, 3, a2);
    r.sb(s6, 4, a2);
    r.sb(s6, 5, a2);
    r.sb(s6, 6, a2);
    r.li(v0, 0x2E);
    r.sb(v0, 7, a2);
    r.lw(v0, 0, s5);
    r.nop();
    JR(v0, r.nop());
  BLOCK(0x80136620, 17)                    // top-left corner
    cell_stores(r, 0, 0, 0, 15);
    J(panel_tail, cell_store(r, 0, 0, 15));
  BLOCK(0x80136664, 17)                    // top edge
    cell_stores(r, 0, 1, 0, 15);
    J(panel_tail, cell_store(r, 0, 1, 15));
  BLOCK(0x801366A8, 17)                    // top-right corner
    cell_stores(r, 0, 2, 0, 15);
    J(panel_tail, cell_store(r, 0, 2, 15));
  BLOCK(0x801366EC, 17)                    // left edge
    cell_stores(r, 1, 0, 0, 15);
    J(panel_tail, cell_store(r, 1, 0, 15));
  BLOCK(0x80136730, 17)                    // centre
    cell_stores(r, 1, 1, 0, 15);
    J(panel_tail, cell_store(r, 1, 1, 15));
  BLOCK(0x80136774, 17)                    // right edge
    cell_stores(r, 1, 2, 0, 15);
    J(panel_tail, cell_store(r, 1, 2, 15));
  BLOCK(0x801367B8, 16)                    // bottom-left corner (last store shared at 0x80136874)
    cell_stores(r, 2, 0, 0, 14);
    J(panel_last_store, cell_store(r, 2, 0, 14));
  BLOCK(0x801367F8, 16)                    // bottom edge
    cell_stores(r, 2, 1, 0, 14);
    J(panel_last_store, cell_store(r, 2, 1, 14));
  BLOCK(0x80136838, 15)                    // bottom-right corner
    cell_stores(r, 2, 2, 0, 15);
  BLOCK(0x80136874, 1)                     // v of the bottom-right vertex, shared by the bottom row
    cell_store(r, 2, 2, 15);
  BLOCK(0x80136878, 16)                    // colour table, page, link, next cell
    r.li(v0, 0x77AB);
    r.sh(v0, 14, a2);
    r.li(v0, 0x5A);
    r.sh(v0, 22, a2);
    r.lw(v1, 0, a3);
    r.addiu(s4, s4, 1);
    r.sh(v1, 0, a2);
    r.srl(v1, v1, 16);
    r.sb(v1, 2, a2);
    r.sh(a2, 0, a3);
    r.srl(v0, a2, 16);
    r.sb(v0, 2, a3);
    r.addiu(s5, s5, 4);
    r.slti(v0, s4, 9);
    BNE(v0, zero, panel_next_cell, r.addiu(a2, a2, 40));
  BLOCK(0x801368B8, 12)
    r.lui(v0, hi(packet_ptr));
    r.sw(a2, lo(packet_ptr), v0);
    r.restore(0, s0, s1, s2, s3, s4, s5, s6);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
