// Window and banner panels of the front-end screens.
//
// 0x80136160 draws a window (x, y, w, h) as six semi-transparent Gouraud-shaded quads
// (GP0 0x3E, 52 bytes each) from the 8 x 8 tiles at u 128..152, v 160..176 of texture
// page 0x003A with colour table 0x77AB: three top-band quads (corners and edge, y..y+8)
// and three body quads (y+8..y+h-8); the strip y+h-8..y+h is not drawn. Its loop jumps
// through fe_window_cases to one case block per quad, which writes the four vertices;
// the host re-enters the routine at that block. 0x80139A3C draws the standard window
// (12, 20, 352, 196). 0x80139570 draws the 272 x 48 banner bar as eighteen opaque quads
// (GP0 0x2D, 40 bytes each) from the texture of fe_bar_tex entry 0 in page 8: a left
// cap, sixteen middle tiles and a right cap, linked into the first entry of the current
// frame buffer's ordering table.
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/records.h"

using namespace psx;

namespace {
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t ot_ptr = gv_main + main_rec::ot_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
// Entry 0 of the ordering table of frame buffer 0; buffer 1's lies frame_buf_rec::size on.
constexpr uint32_t ot_first_entry = gv_main + main_rec::buf + frame_buf_rec::ot;
constexpr uint32_t draw_window = 0x80136160;
}  // namespace

// Window. Registers while the quads are built: a2 = packet + 2, t8 = packet, s3 = x,
// s0 = y, t1 = x + 8, t0 = y + 8, a1 and t9 = x + w - 8, t7 = x + w, a3 = y + h - 8,
// texel lines s6 = 128, t5 = 136, t4 = 144, s5 = 152, s2 = 160, t2 = 168, s1 = 176,
// s7 = colour-table word, t6 = quad index, s4 = its word in fe_window_cases, t3 = h + 8,
// fp = 200 * (h - 16), a0 = the ordering-table entry (also kept at sp+0).
// Packet fields are addressed from a2: vertex k at 6 + 12k, its u, v at 10 + 12k.
PSX_ROUTINE(80136160)
  BLOCK(0x80136160, 49)
    r.addiu(sp, sp, -48);
    r.save(8, s0, s1, s2, s3, s4, s5, s6, s7, fp);
    r.sll(a0, a0, 16);
    r.sra(s3, a0, 16);
    r.sll(a1, a1, 16);
    r.sra(s0, a1, 16);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.lui(v0, hi(packet_ptr));
    r.lw(t8, lo(packet_ptr), v0);
    r.lui(v1, hi(ot_ptr));
    r.lw(v1, lo(ot_ptr), v1);
    r.addiu(t1, s3, 8);
    r.sw(v1, 0, sp);
    r.addiu(t0, s0, 8);
    r.addu(t7, s3, a2);
    r.addu(t9, s3, a2);
    r.addiu(t9, t9, -8);
    r.addu(a1, s3, a2);
    r.addiu(a1, a1, -8);
    r.addiu(t3, a3, 8);
    r.addiu(v1, a3, -16);
    r.addu(a3, s0, a3);
    r.addiu(a3, a3, -8);
    r.sll(fp, v1, 1);                      // fp = 200 * (h - 16)
    r.addu(fp, fp, v1);
    r.sll(fp, fp, 3);
    r.addu(fp, fp, v1);
    r.sll(fp, fp, 3);
    r.li(s6, 128);
    r.li(t5, 136);
    r.li(t4, 144);
    r.li(s5, 152);
    r.li(s2, 160);
    r.li(t2, 168);
    r.li(s1, 176);
    r.li(s7, 0x77AB);
    r.lui(s4, hi(fe_window_cases));
    r.addiu(s4, s4, lo(fe_window_cases));
    r.move(t6, zero);
    r.addiu(a2, t8, 2);
  BLOCK(0x80136224, 7)                     // next quad: length, command, band test
    r.li(v0, 12);
    r.sb(v0, 1, a2);
    r.li(v0, 0x3E);
    r.sb(v0, 5, a2);
    r.slti(v0, t6, 3);
    BEQ(v0, zero, 0x801362AC, r.nop());
  BLOCK(0x80136240, 10)                    // top band: 200 at the top, 200 - 1600 / (h + 8) below
    r.li(v0, 200);
    r.sb(zero, 2, a2);
    r.sb(zero, 3, a2);
    r.sb(v0, 4, a2);
    r.sb(zero, 14, a2);
    r.sb(zero, 15, a2);
    r.sb(v0, 16, a2);
    r.li(v1, 1600);
    DIV_CHECKED(0x80136260, v1, t3)
  BLOCK(0x80136284, 10)
    r.mflo(v1);
    r.li(a0, 200);
    r.subu(v1, a0, v1);
    r.sb(zero, 26, a2);
    r.sb(zero, 27, a2);
    r.sb(v1, 28, a2);
    r.sb(zero, 38, a2);
    r.sb(zero, 39, a2);
    J(0x8013633C, r.sb(v1, 40, a2));
  BLOCK(0x801362AC, 3)                     // body: 200 - 200 / (h + 8), 200 - 200 (h - 16) / (h + 8)
    r.li(v0, 200);
    DIV_CHECKED(0x801362B0, v0, t3)
  BLOCK(0x801362D4, 10)
    r.mflo(v1);
    r.subu(v1, v0, v1);
    r.sb(zero, 2, a2);
    r.sb(zero, 3, a2);
    r.sb(v1, 4, a2);
    r.sb(zero, 14, a2);
    r.sb(zero, 15, a2);
    r.sb(v1, 16, a2);
    DIV_CHECKED(0x801362F4, fp, t3)
  BLOCK(0x80136318, 9)
    r.mflo(v1);
    r.li(v0, 200);
    r.subu(v1, v0, v1);
    r.sb(zero, 26, a2);
    r.sb(zero, 27, a2);
    r.sb(v1, 28, a2);
    r.sb(zero, 38, a2);
    r.sb(zero, 39, a2);
    r.sb(v1, 40, a2);
  BLOCK(0x8013633C, 5)                     // to the quad's case block through fe_window_cases
    r.lw(a0, 0, sp);
    r.lw(v0, 0, s4);
    r.nop();
    JR(v0, r.nop());
  BLOCK(0x80136350, 17)                    // top-left corner
    r.sh(s3, 6, a2);
    r.sh(s0, 8, a2);
    r.sb(s6, 10, a2);
    r.sb(s2, 11, a2);
    r.sh(t1, 18, a2);
    r.sh(s0, 20, a2);
    r.sb(t5, 22, a2);
    r.sb(s2, 23, a2);
    r.sh(s3, 30, a2);
    r.sh(t0, 32, a2);
    r.sb(s6, 34, a2);
    r.sb(t2, 35, a2);
    r.sh(t1, 42, a2);
    r.sh(t0, 44, a2);
    r.sb(t5, 46, a2);
    J(0x801364DC, r.sb(t2, 47, a2));
  BLOCK(0x80136394, 17)                    // top-right corner
    r.sh(t9, 6, a2);
    r.sh(s0, 8, a2);
    r.sb(t4, 10, a2);
    r.sb(s2, 11, a2);
    r.sh(t7, 18, a2);
    r.sh(s0, 20, a2);
    r.sb(s5, 22, a2);
    r.sb(s2, 23, a2);
    r.sh(t9, 30, a2);
    r.sh(t0, 32, a2);
    r.sb(t4, 34, a2);
    r.sb(t2, 35, a2);
    r.sh(t7, 42, a2);
    r.sh(t0, 44, a2);
    r.sb(s5, 46, a2);
    J(0x801364DC, r.sb(t2, 47, a2));
  BLOCK(0x801363D8, 17)                    // top edge
    r.sh(t1, 6, a2);
    r.sh(s0, 8, a2);
    r.sb(t5, 10, a2);
    r.sb(s2, 11, a2);
    r.sh(a1, 18, a2);
    r.sh(s0, 20, a2);
    r.sb(t4, 22, a2);
    r.sb(s2, 23, a2);
    r.sh(t1, 30, a2);
    r.sh(t0, 32, a2);
    r.sb(t5, 34, a2);
    r.sb(t2, 35, a2);
    r.sh(a1, 42, a2);
    r.sh(t0, 44, a2);
    r.sb(t4, 46, a2);
    J(0x801364DC, r.sb(t2, 47, a2));
  BLOCK(0x8013641C, 16)                    // left edge (its last store is shared at 0x801364D8)
    r.sh(s3, 6, a2);
    r.sh(t0, 8, a2);
    r.sb(s6, 10, a2);
    r.sb(t2, 11, a2);
    r.sh(t1, 18, a2);
    r.sh(t0, 20, a2);
    r.sb(t5, 22, a2);
    r.sb(t2, 23, a2);
    r.sh(s3, 30, a2);
    r.sh(a3, 32, a2);
    r.sb(s6, 34, a2);
    r.sb(s1, 35, a2);
    r.sh(t1, 42, a2);
    r.sh(a3, 44, a2);
    J(0x801364D8, r.sb(t5, 46, a2));
  BLOCK(0x8013645C, 16)                    // right edge
    r.sh(t9, 6, a2);
    r.sh(t0, 8, a2);
    r.sb(t4, 10, a2);
    r.sb(t2, 11, a2);
    r.sh(t7, 18, a2);
    r.sh(t0, 20, a2);
    r.sb(s5, 22, a2);
    r.sb(t2, 23, a2);
    r.sh(t9, 30, a2);
    r.sh(a3, 32, a2);
    r.sb(t4, 34, a2);
    r.sb(s1, 35, a2);
    r.sh(t7, 42, a2);
    r.sh(a3, 44, a2);
    J(0x801364D8, r.sb(s5, 46, a2));
  BLOCK(0x8013649C, 15)                    // body
    r.sh(t1, 6, a2);
    r.sh(t0, 8, a2);
    r.sb(t5, 10, a2);
    r.sb(t2, 11, a2);
    r.sh(a1, 18, a2);
    r.sh(t0, 20, a2);
    r.sb(t4, 22, a2);
    r.sb(t2, 23, a2);
    r.sh(t1, 30, a2);
    r.sh(a3, 32, a2);
    r.sb(t5, 34, a2);
    r.sb(s1, 35, a2);
    r.sh(a1, 42, a2);
    r.sh(a3, 44, a2);
    r.sb(t4, 46, a2);
  BLOCK(0x801364D8, 1)
    r.sb(s1, 47, a2);
  BLOCK(0x801364DC, 16)                    // colour table, page, link, next quad
    r.sh(s7, 12, a2);
    r.li(v0, 0x3A);
    r.sh(v0, 24, a2);
    r.lw(v1, 0, a0);
    r.sh(t8, 0, a0);
    r.srl(v0, t8, 16);
    r.sb(v0, 2, a0);
    r.sh(v1, -2, a2);
    r.srl(v1, v1, 16);
    r.sb(v1, 0, a2);
    r.addiu(t6, t6, 1);
    r.addiu(s4, s4, 4);
    r.addiu(t8, t8, 52);
    r.slti(v0, t6, 6);
    BNE(v0, zero, 0x80136224, r.addiu(a2, a2, 52));
  BLOCK(0x8013651C, 14)
    r.lui(v0, hi(packet_ptr));
    r.sw(t8, lo(packet_ptr), v0);
    r.restore(8, s0, s1, s2, s3, s4, s5, s6, s7, fp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// Standard window: 12, 20, 352, 196.
PSX_ROUTINE(80139A3C, 80139A58)
  BLOCK(0x80139A3C, 7)
    r.addiu(sp, sp, -24);
    r.li(a0, 12);
    r.li(a1, 20);
    r.li(a2, 352);
    r.sw(ra, 16, sp);
    JAL(draw_window, r.li(a3, 196));
  BLOCK(0x80139A58, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Banner. Every field is written through main_rec.packet_ptr afresh and the texture
// descriptor is re-read for every u, v. Registers kept over the whole bar: a0 = x,
// a1 = y, t0 = upper half of gv_main, t1 = upper half of fe_bar_tex, t2 = the first
// ordering-table entry of frame buffer 0, t4 = 0x00FFFFFF, t5 = 0xFF000000, t8 = y + 48,
// t7 = left edge of the next middle tile, a3 = tile count.
namespace {
// A left or right edge of a banner quad: the register `reg` itself (add 0), or reg + add
// computed into v0 before the store.
struct BannerEdge {
    Reg reg;
    int16_t add;
};

PSX_INLINE void banner_field_pp(Cpu& r) { r.lw(v1, lo(packet_ptr), t0); }

PSX_INLINE void banner_x(Cpu& r, BannerEdge e, int16_t off) {
    banner_field_pp(r);
    if (e.add != 0) {
        r.addiu(v0, e.reg, e.add);
        r.sh(v0, off, v1);
    } else {
        r.nop();
        r.sh(e.reg, off, v1);
    }
}

PSX_INLINE void banner_y(Cpu& r, Reg y, int16_t off) {
    banner_field_pp(r);
    r.nop();
    r.sh(y, off, v1);
}

// Header, vertices: 3 + 3 + 4 + 3 + 24 instructions.
PSX_INLINE void banner_head_and_vertices(Cpu& r, BannerEdge xl, BannerEdge xr) {
    banner_field_pp(r);
    r.li(v0, 9);
    r.sb(v0, 3, v1);
    banner_field_pp(r);
    r.li(v0, 0x2D);
    r.sb(v0, 7, v1);
    r.lhu(v0, lo(fe_bar_tex), t1);
    banner_field_pp(r);
    r.nop();
    r.sh(v0, 14, v1);
    banner_field_pp(r);
    r.li(v0, 8);
    r.sh(v0, 22, v1);
    banner_x(r, xl, 8);
    banner_y(r, a1, 10);
    banner_x(r, xr, 16);
    banner_y(r, a1, 18);
    banner_x(r, xl, 24);
    banner_y(r, t8, 26);
    banner_x(r, xr, 32);
    banner_y(r, t8, 34);
}

// One texel byte: U (byte +2 of the descriptor) or V (+3) plus add, stored at off.
PSX_INLINE void banner_texel(Cpu& r, int16_t desc, int16_t add, int16_t off) {
    r.lbu(v0, lo(fe_bar_tex + static_cast<uint32_t>(desc)), t1);
    banner_field_pp(r);
    if (add != 0) r.addiu(v0, v0, add);
    else r.nop();
    r.sb(v0, off, v1);
}

// A pair of texel bytes with the same value (7 instructions).
PSX_INLINE void banner_texel_pair(Cpu& r, int16_t desc, int16_t add, int16_t off1, int16_t off2) {
    banner_texel(r, desc, add, off1);
    banner_field_pp(r);
    r.nop();
    r.sb(v0, off2, v1);
}

// u0 = u2 = U + ul, v0 = v1 = V, u1 = u3 = U + ur, v2 = v3 = V + 47 (28 instructions).
PSX_INLINE void banner_texels_paired(Cpu& r, int16_t ul, int16_t ur) {
    banner_texel_pair(r, 2, ul, 12, 28);
    banner_texel_pair(r, 3, 0, 13, 21);
    banner_texel_pair(r, 2, ur, 20, 36);
    banner_texel_pair(r, 3, 47, 29, 37);
}

// Link at the head of the current buffer's first entry (packet first, then the entry),
// then advance the cursor by 40 (23 instructions).
PSX_INLINE void banner_link(Cpu& r) {
    r.lw(v0, lo(buf_index), t0);
    r.nop();
    r.sll(v1, v0, 14);                     // v1 = 16504 * buf_index + first entry
    r.sll(t3, v0, 7);
    r.addu(v1, v1, t3);
    r.sll(t3, v0, 3);
    r.subu(v1, v1, t3);
    r.addu(v1, v1, t2);
    r.lw(a2, lo(packet_ptr), t0);
    r.lw(v0, 0, v1);
    r.lw(t3, 0, a2);
    r.and_(t6, v0, t4);
    r.and_(t3, t3, t5);
    r.or_(t3, t3, t6);
    r.sw(t3, 0, a2);
    r.and_(v0, v0, t5);
    r.and_(a2, a2, t4);
    r.or_(v0, v0, a2);
    r.sw(v0, 0, v1);
    r.lw(v0, lo(packet_ptr), t0);
    r.nop();
    r.addiu(v0, v0, 40);
    r.sw(v0, lo(packet_ptr), t0);
}
}  // namespace

PSX_ROUTINE(80139570)
  BLOCK(0x80139570, 98)                    // constants, then the left cap (u U..U+7)
    r.lui(t0, hi(gv_main));
    r.lui(t1, hi(fe_bar_tex));
    r.lui(t2, hi(ot_first_entry));
    r.addiu(t2, t2, lo(ot_first_entry));
    r.lui(t4, 0x00FF);
    r.ori(t4, t4, 0xFFFF);
    r.lui(t5, 0xFF00);
    r.addiu(t8, a1, 48);
    r.addiu(t7, a0, 8);
    r.move(a3, zero);
    banner_head_and_vertices(r, {a0, 0}, {t7, 0});
    banner_texels_paired(r, 0, 7);
    banner_link(r);
  BLOCK(0x801396F8, 92)                    // sixteen middle tiles (u U+8..U+23)
    banner_head_and_vertices(r, {t7, 0}, {t7, 16});
    banner_texels_paired(r, 8, 23);
    banner_link(r);
    r.addiu(a3, a3, 1);
    r.slti(v0, a3, 16);
    BNE(v0, zero, 0x801396F8, r.addiu(t7, t7, 16));
  BLOCK(0x80139868, 95)                    // right cap (u U+24..U+31)
    banner_head_and_vertices(r, {a0, 264}, {a0, 272});
    r.lui(t1, hi(fe_bar_tex));
    banner_texel(r, 2, 24, 12);
    banner_texel(r, 3, 0, 13);
    banner_texel(r, 2, 31, 20);
    banner_texel(r, 3, 0, 21);
    banner_texel(r, 2, 24, 28);
    banner_texel(r, 3, 47, 29);
    banner_texel(r, 2, 31, 36);
    banner_texel(r, 3, 47, 37);
    banner_link(r);
    JR(ra, r.move(v0, zero));
PSX_END
