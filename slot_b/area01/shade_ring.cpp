// Shade ring of an effect-pool record (a kind routine the walker runs with the fx_rec in a0):
// the record's point vec_a is projected once through RTPS; around the screen point (SX, SY)
// sixteen shaded, semi-transparent quads form a ring from radius R1 = 16 life (inner,
// black) to R2 = R1 + 16 (outer, 0x404040), with subtractive blending: a dark ring that
// contracts as the life runs down. Segment k (16 down to 1) spans the angles A1 = 256 k and
// A2 = 256 (k - 1); a vertex is (SX + (cos A R >> 12), SY + (sin A R >> 12)), each trig value
// fetched anew from the resident routines for each radius. A vertex word holds the 16-bit x
// sum in its low half and the y sum in its high half.
//
// Depth = SZ3 >> 2; outside 1..4095 nothing is drawn. Otherwise the segments and then a
// draw-mode packet go in front of the ordering-table entry at the depth (the mode is drawn
// first); the cursor moves on by 16 x 36 + 8 bytes, the room left is not checked.
//
// Frame: 104 bytes: vertex words sp+16..+28, vec_a copy sp+32..+36, SXY sp+40, depth sp+44,
// the outer colour sp+48, the ordering table sp+52, the link mask sp+56; s0 +64 (angle),
// s1 +68 (k), s2 +72 (the record), s3 +76 (x sum of the vertex being built), s4 +80 (P),
// s5 +84 (R1), s6 +88 (R2), s7 +92 (SY), fp +96 (SX), ra +100.
#include "psx_routine.h"
#include "guest/area01/records.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t ot0 = gv_main + main_rec::buf + frame_buf_rec::ot;
static_assert(hi(packet_ptr) == hi(buf_index));
static_assert(frame_buf_rec::size == 16384 + 120);

constexpr uint32_t gte_rtps = 0x180001;
constexpr uint32_t quad_shaded_semi = 0x3B00;         // upper half of the command word, black vertex 0
constexpr uint32_t draw_mode_sub = 0xE1000240;        // semi-transparency 2 (background - foreground), dither
constexpr uint32_t segments = 16;
}  // namespace

PSX_ROUTINE(8013D794, 8013D7D4, 8013D7DC, 8013D8BC, 8013D8D4, 8013D8F8, 8013D910, 8013D938, 8013D950,
            8013D974, 8013D98C)
  BLOCK(0x8013D794, 16)
    r.addiu(sp, sp, -104);
    r.sw(s2, 72, sp);
    r.move(s2, a0);
    r.sw(ra, 100, sp);
    r.sw(fp, 96, sp);
    r.sw(s7, 92, sp);
    r.sw(s6, 88, sp);
    r.sw(s5, 84, sp);
    r.sw(s4, 80, sp);
    r.sw(s3, 76, sp);
    r.sw(s1, 68, sp);
    r.sw(s0, 64, sp);
    r.lui(s0, hi(gv_view_matrix));
    r.addiu(s0, s0, lo(gv_view_matrix));
    JAL(res_load_rotation, r.move(a0, s0));
  BLOCK(0x8013D7D4, 2)
    JAL(res_load_translation, r.move(a0, s0));
  BLOCK(0x8013D7DC, 29)                                 // project the centre
    r.lh(v0, fx_rec::vec_a, s2);
    r.lh(v1, fx_rec::vec_a + 2, s2);
    r.lh(a0, fx_rec::vec_a + 4, s2);
    r.sh(v0, 32, sp);
    r.sh(v1, 34, sp);
    r.sh(a0, 36, sp);
    r.addiu(v0, sp, 32);
    r.lwc2(0, 0, v0);                                   // VXY0
    r.lwc2(1, 4, v0);                                   // VZ0
    r.nop();
    r.nop();
    r.cop2(gte_rtps);
    r.nop();
    r.addiu(v0, sp, 40);
    r.swc2(14, 0, v0);                                  // SXY2
    r.mfc2(v0, 19);                                     // SZ3
    r.nop();
    r.sra(v0, v0, 2);
    r.sw(v0, 44, sp);                                   // depth
    r.lw(v1, 40, sp);
    r.nop();
    r.andi(fp, v1, 0xFFFF);                             // SX
    r.srl(s7, v1, 16);                                  // SY
    r.lw(v0, 44, sp);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sltiu(v0, v0, 4095);
    BEQ(v0, zero, 0x8013DACC, r.lui(t0, 0x0040));       // depth outside 1..4095
  BLOCK(0x8013D850, 23)
    r.ori(v0, t0, 0x4040);
    r.sw(v0, 48, sp);                                   // outer colour
    r.lui(v0, 0x00FF);
    r.ori(v0, v0, 0xFFFF);
    r.sw(v0, 56, sp);                                   // link mask
    r.lb(v0, fx_rec::life, s2);
    r.lui(v1, hi(packet_ptr));
    r.lw(s4, lo(packet_ptr), v1);                       // P
    r.nop();
    r.sll(s5, v0, 4);                                   // R1 = 16 life
    r.addiu(s6, s5, 16);                                // R2
    r.lw(v0, lo(buf_index), v1);
    r.addiu(s3, s4, 32);
    r.sll(a1, v0, 4);
    r.subu(a1, a1, v0);
    r.sll(a1, a1, 3);
    r.sll(v0, v0, 14);
    r.addu(v0, v0, a1);                                 // 16504 b
    r.lui(a1, hi(ot0));
    r.addiu(a1, a1, lo(ot0));
    r.addu(v0, v0, a1);
    r.sw(v0, 52, sp);                                   // the ordering table
    r.li(s1, segments);
  BLOCK(0x8013D8AC, 4)                                  // segment k: A1 = 256 k
    r.sll(s0, s1, 8);
    r.addiu(s1, s1, -1);
    JAL(res_cos, r.move(a0, s0));
  BLOCK(0x8013D8BC, 6)                                  // vertex 0: inner at A1
    r.mult(v0, s5);
    r.move(a0, s0);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    JAL(res_sin, r.addu(s3, fp, v0));
  BLOCK(0x8013D8D4, 9)
    r.mult(v0, s5);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.addu(v0, s7, v0);
    r.sll(v0, v0, 16);
    r.sw(v0, 16, sp);
    r.sh(s3, 16, sp);                                   // x sum in the low half only
    JAL(res_cos, r.move(a0, s0));
  BLOCK(0x8013D8F8, 6)                                  // vertex 1: outer at A1
    r.mult(v0, s6);
    r.move(a0, s0);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    JAL(res_sin, r.addu(s3, fp, v0));
  BLOCK(0x8013D910, 10)
    r.mult(v0, s6);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.addu(v0, s7, v0);
    r.sll(v0, v0, 16);
    r.sw(v0, 20, sp);
    r.sh(s3, 20, sp);
    r.sll(s0, s1, 8);                                   // A2 = 256 (k - 1)
    JAL(res_cos, r.move(a0, s0));
  BLOCK(0x8013D938, 6)                                  // vertex 2: inner at A2
    r.mult(v0, s5);
    r.move(a0, s0);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    JAL(res_sin, r.addu(s3, fp, v0));
  BLOCK(0x8013D950, 9)
    r.mult(v0, s5);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.addu(v0, s7, v0);
    r.sll(v0, v0, 16);
    r.sw(v0, 24, sp);
    r.sh(s3, 24, sp);
    JAL(res_cos, r.move(a0, s0));
  BLOCK(0x8013D974, 6)                                  // vertex 3: outer at A2
    r.mult(v0, s6);
    r.move(a0, s0);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    JAL(res_sin, r.addu(s3, fp, v0));
  BLOCK(0x8013D98C, 45)
    r.mult(v0, s6);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.addu(v0, s7, v0);
    r.sll(v0, v0, 16);
    r.sw(v0, 28, sp);
    r.sh(s3, 28, sp);
    // the segment packet at P
    r.li(v0, 8);
    r.sb(v0, 3, s4);
    r.lui(v0, quad_shaded_semi);
    r.sw(v0, 4, s4);
    r.lw(v0, 48, sp);
    r.lw(v1, 16, sp);
    r.sw(v0, 12, s4);
    r.sw(v1, 8, s4);
    r.lw(v1, 20, sp);
    r.sw(zero, 20, s4);
    r.sw(v1, 16, s4);
    r.sw(v0, 28, s4);
    r.lw(v1, 24, sp);
    r.lw(a0, 28, sp);
    r.sw(v1, 24, s4);
    r.sw(a0, 32, s4);
    // linked in front of the entry at the depth
    r.lw(v0, 44, sp);
    r.lw(v1, 52, sp);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v1, v1, v0);                                 // E
    r.lw(a1, 56, sp);
    r.lw(a0, 0, s4);
    r.lui(a2, 0xFF00);
    r.and_(a0, a0, a2);
    r.lw(v0, 0, v1);
    r.nop();
    r.and_(v0, v0, a1);
    r.or_(a0, a0, v0);
    r.sw(a0, 0, s4);
    r.lw(v0, 0, v1);
    r.and_(a0, s4, a1);
    r.and_(v0, v0, a2);
    r.or_(v0, v0, a0);
    r.sw(v0, 0, v1);
    r.addiu(s4, s4, 36);
    BGTZ(s1, 0x8013D8AC, r.nop());
  BLOCK(0x8013DA40, 35)                                 // the draw mode, in front of the segments
    r.lui(v1, hi(packet_ptr));
    r.sw(s4, lo(packet_ptr), v1);
    r.li(v0, 1);
    r.sb(v0, 3, s4);
    r.lui(v0, draw_mode_sub >> 16);
    r.ori(v0, v0, draw_mode_sub & 0xFFFF);
    r.sw(v0, 4, s4);
    r.lw(v0, lo(buf_index), v1);
    r.lw(a0, 44, sp);
    r.sll(a1, v0, 4);
    r.subu(a1, a1, v0);
    r.sll(a1, a1, 3);
    r.sll(v0, v0, 14);
    r.addu(v0, v0, a1);
    r.lui(a1, hi(ot0));
    r.addiu(a1, a1, lo(ot0));
    r.addu(v0, v0, a1);
    r.sll(a0, a0, 2);
    r.addu(a0, v0, a0);                                 // E
    r.lw(a1, 56, sp);
    r.lw(v0, 0, s4);
    r.lui(a2, 0xFF00);
    r.and_(v0, v0, a2);
    r.lw(a3, 0, a0);
    r.nop();
    r.and_(a3, a3, a1);
    r.or_(v0, v0, a3);
    r.sw(v0, 0, s4);
    r.lw(v0, 0, a0);
    r.and_(a3, s4, a1);
    r.and_(v0, v0, a2);
    r.or_(v0, v0, a3);
    r.sw(v0, 0, a0);
    r.addiu(v0, s4, 8);
    r.sw(v0, lo(packet_ptr), v1);
  BLOCK(0x8013DACC, 12)
    r.lw(ra, 100, sp);
    r.lw(fp, 96, sp);
    r.lw(s7, 92, sp);
    r.lw(s6, 88, sp);
    r.lw(s5, 84, sp);
    r.lw(s4, 80, sp);
    r.lw(s3, 76, sp);
    r.lw(s2, 72, sp);
    r.lw(s1, 68, sp);
    r.lw(s0, 64, sp);
    JR(ra, r.addiu(sp, sp, 104));
PSX_END
