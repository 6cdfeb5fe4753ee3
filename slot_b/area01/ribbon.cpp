// Ribbon segments of the effect pool: the kind routine 0x8013D628 joins a record to its
// partner (the previous segment of the same ribbon) and hands their four points to the quad
// builder 0x8013D230, which projects them with the view matrix and draws one shaded,
// semi-transparent quad with additive blending into the frame being built.
#include "psx_routine.h"
#include "guest/area01/records.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t ribbon_quad = 0x8013D230;
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t ot0 = gv_main + main_rec::buf + frame_buf_rec::ot;   // entry 0 of buffer 0
static_assert(hi(packet_ptr) == hi(buf_index));
static_assert(frame_buf_rec::size == 16384 + 120);                     // 16504 b = 16384 b + 120 b

constexpr uint32_t gte_rtpt = 0x280030;
constexpr uint32_t gte_rtps = 0x180001;
constexpr uint32_t quad_shaded_semi = 0x3B00;         // upper half: command 0x3B, vertex 0 colour after
constexpr uint32_t draw_mode_add = 0xE1000220;        // semi-transparency 1 (background + foreground), dither
constexpr uint32_t ribbon_owner_type = 60;            // an owner of this type draws a dimmer ribbon
constexpr uint32_t owner_type_at = gv_actor_table + actor_rec::type;
}  // namespace

// ---- the quad builder ----
// a0 = 32-byte vertex block (four s16 x, y, z, pad vertices: the record's vec_a, vec_b, the
// partner's vec_a, vec_b), a1 = level value of the record's edge, a2 = of the partner's
// edge, a3 = divisor. Vertices 0-2 through RTPT, vertex 3 through RTPS; depth = SZ3 of
// vertex 2 >> 2. Depth 0 or above 4095: nothing. Levels L = ((255 v) & 0xFF) / divisor
// (signed, & 0xFF) and half levels h = L >> 1 give the grey vertex colours h1, L1, h2, L2.
// The quad (36 bytes) and then a draw-mode packet (8 bytes) are linked in front of the
// entry at the depth, so the mode comes first when the table is drawn.
// Frame: 64 bytes: screen words sp+16..+28, depth sp+32, s0 +40 (gv_view_matrix), s1 +44
// (the block), s2 +48 (divisor), s3 +52 (a1), s4 +56 (a2), ra +60.
PSX_ROUTINE(8013D230, 8013D26C, 8013D274)
  BLOCK(0x8013D230, 15)
    r.addiu(sp, sp, -64);
    r.sw(s1, 44, sp);
    r.move(s1, a0);
    r.sw(s3, 52, sp);
    r.move(s3, a1);
    r.sw(s4, 56, sp);
    r.move(s4, a2);
    r.sw(s2, 48, sp);
    r.move(s2, a3);
    r.sw(s0, 40, sp);
    r.lui(s0, hi(gv_view_matrix));
    r.addiu(s0, s0, lo(gv_view_matrix));
    r.sw(ra, 60, sp);
    JAL(res_load_rotation, r.move(a0, s0));
  BLOCK(0x8013D26C, 2)
    JAL(res_load_translation, r.move(a0, s0));
  BLOCK(0x8013D274, 32)
    r.addiu(v1, s1, 8);
    r.addiu(a0, s1, 16);
    r.lwc2(0, 0, s1);                                   // vertex 0
    r.lwc2(1, 4, s1);
    r.lwc2(2, 0, v1);                                   // vertex 1
    r.lwc2(3, 4, v1);
    r.lwc2(4, 0, a0);                                   // vertex 2
    r.lwc2(5, 4, a0);
    r.nop();
    r.nop();
    r.cop2(gte_rtpt);
    r.addiu(a2, sp, 16);
    r.swc2(12, 0, a2);                                  // SXY0..SXY2
    r.swc2(13, 4, a2);
    r.swc2(14, 8, a2);
    r.mfc2(v0, 19);                                     // SZ3
    r.nop();
    r.sra(v0, v0, 2);
    r.sw(v0, 32, sp);                                   // depth
    r.addiu(a1, s1, 24);
    r.lwc2(0, 0, a1);                                   // vertex 3
    r.lwc2(1, 4, a1);
    r.nop();
    r.nop();
    r.cop2(gte_rtps);
    r.swc2(14, 28, sp);
    r.lw(v0, 32, sp);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sltiu(v0, v0, 4095);
    BEQ(v0, zero, 0x8013D4D8, r.nop());                 // depth outside 1..4095
  BLOCK(0x8013D2F4, 5)
    r.sll(v0, s3, 8);
    r.subu(v0, v0, s3);
    r.andi(v0, v0, 0xFF);                               // (255 v1) & 0xFF
    DIV_CHECKED(0x8013D300, v0, s2)
  BLOCK(0x8013D324, 7)
    r.mflo(a0);
    r.sll(v1, s4, 8);
    r.subu(v1, v1, s4);
    r.andi(v1, v1, 0xFF);                               // (255 v2) & 0xFF
    r.andi(a0, a0, 0xFF);                               // L1
    DIV_CHECKED(0x8013D338, v1, s2)
  BLOCK(0x8013D35C, 95)
    r.mflo(v1);
    r.lui(a2, hi(packet_ptr));
    r.lw(a1, lo(packet_ptr), a2);                       // p
    r.andi(v1, v1, 0xFF);                               // L2
    r.li(v0, 8);
    r.sb(v0, 3, a1);
    r.srl(t0, a0, 1);                                   // h1
    r.sll(v0, t0, 8);
    r.or_(v0, v0, t0);
    r.sll(t0, t0, 16);
    r.or_(v0, v0, t0);
    r.lui(t0, quad_shaded_semi);
    r.or_(v0, v0, t0);
    r.sw(v0, 4, a1);                                    // command, grey(h1)
    r.lw(v0, 16, sp);
    r.sll(t0, a0, 8);
    r.sw(v0, 8, a1);
    r.or_(t0, t0, a0);
    r.sll(v0, a0, 16);
    r.or_(t0, t0, v0);
    r.sw(t0, 12, a1);                                   // grey(L1)
    r.lw(v0, 20, sp);
    r.srl(t0, v1, 1);                                   // h2
    r.sw(v0, 16, a1);
    r.sll(v0, t0, 8);
    r.or_(v0, v0, t0);
    r.sll(t0, t0, 16);
    r.or_(v0, v0, t0);
    r.sw(v0, 20, a1);                                   // grey(h2)
    r.lw(v0, 24, sp);
    r.sll(t0, v1, 8);
    r.sw(v0, 24, a1);
    r.or_(t0, t0, v1);
    r.sll(v0, v1, 16);
    r.or_(t0, t0, v0);
    r.lw(v0, 28, sp);
    r.sw(t0, 28, a1);                                   // grey(L2)
    r.sw(v0, 32, a1);
    // link the quad in front of the entry at the depth
    r.lw(v0, lo(buf_index), a2);
    r.lw(t1, 32, sp);
    r.nop();
    r.sll(v1, v0, 4);
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.sll(v0, v0, 14);
    r.addu(v0, v0, v1);                                 // 16504 b
    r.lui(t4, hi(ot0));
    r.addiu(t4, t4, lo(ot0));
    r.addu(v0, v0, t4);
    r.sll(t1, t1, 2);
    r.addu(t1, v0, t1);                                 // the entry
    r.lui(t2, 0x00FF);
    r.ori(t2, t2, 0xFFFF);
    r.lui(t3, 0xFF00);
    r.lw(v0, 0, a1);
    r.lw(v1, 0, t1);
    r.and_(v0, v0, t3);
    r.and_(v1, v1, t2);
    r.or_(v0, v0, v1);
    r.sw(v0, 0, a1);                                    // tag: the entry's old link
    r.lw(v0, 0, t1);
    r.and_(v1, a1, t2);
    r.and_(v0, v0, t3);
    r.or_(v0, v0, v1);
    r.sw(v0, 0, t1);                                    // entry: the quad
    r.addiu(a1, a1, 36);
    r.sw(a1, lo(packet_ptr), a2);
    // the draw mode, linked after the quad so that it is drawn first
    r.li(v0, 1);
    r.sb(v0, 3, a1);
    r.lui(v0, draw_mode_add >> 16);
    r.ori(v0, v0, draw_mode_add & 0xFFFF);
    r.sw(v0, 4, a1);
    r.lw(v0, lo(buf_index), a2);
    r.lw(t1, 32, sp);
    r.sll(v1, v0, 4);
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.sll(v0, v0, 14);
    r.addu(v0, v0, v1);
    r.addu(v0, v0, t4);
    r.sll(t1, t1, 2);
    r.addu(t1, v0, t1);
    r.lw(v0, 0, a1);
    r.lw(v1, 0, t1);
    r.and_(v0, v0, t3);
    r.and_(v1, v1, t2);
    r.or_(v0, v0, v1);
    r.sw(v0, 0, a1);
    r.lw(v0, 0, t1);
    r.and_(v1, a1, t2);
    r.and_(v0, v0, t3);
    r.or_(v0, v0, v1);
    r.sw(v0, 0, t1);
    r.addiu(a1, a1, 8);
    r.sw(a1, lo(packet_ptr), a2);
  BLOCK(0x8013D4D8, 8)
    r.lw(ra, 60, sp);
    r.lw(s4, 56, sp);
    r.lw(s3, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END

// ---- the ribbon segment (a kind routine: a0 = fx_rec) ----
// The partner is fx_rec.partner (read signed) of the pool. A partner that is no record of
// the pool (outside 0..ov_fx_count - 1, such as 0xFF stored after a full pool) or that is
// free draws nothing. Otherwise the record's and the partner's 16 vector bytes are copied
// to the vertex block (unaligned word pairs), the divisor is 8 for an owner of type 60, else
// 4, and the quad builder gets the two lives - 1 as level values.
// Frame: 56 bytes, the vertex block at sp+16..+47, ra at sp+48.
PSX_ROUTINE(8013D628, 8013D730)
  BLOCK(0x8013D628, 14)
    r.addiu(sp, sp, -56);
    r.sw(ra, 48, sp);
    r.lui(t0, hi(ov_fx_pool));
    r.lb(v1, fx_rec::partner, a0);                      // partner index
    r.lw(v0, lo(ov_fx_count), t0);
    r.lw(t1, lo(ov_fx_pool), t0);
    r.sll(a1, v1, 2);
    r.addu(a1, a1, v1);
    r.sll(a1, a1, 2);
    r.sltu(v0, v1, v0);                                 // a record of the pool?
    r.addu(t1, a1, t1);                                 // the partner
    r.lb(t3, fx_rec::owner, a0);
    BEQ(v0, zero, 0x8013D730, r.nop());
  BLOCK(0x8013D660, 4)
    r.lb(v0, fx_rec::life, t1);
    r.lwl(a1, 3, a0);
    BEQ(v0, zero, 0x8013D730, r.lwr(a1, 0, a0));        // the partner is free
  BLOCK(0x8013D670, 41)
    r.swl(a1, 19, sp);
    r.swr(a1, 16, sp);
    r.lwl(a1, 7, a0);
    r.lwr(a1, 4, a0);
    r.swl(a1, 23, sp);
    r.swr(a1, 20, sp);
    r.lwl(a1, 11, a0);
    r.lwr(a1, 8, a0);
    r.swl(a1, 27, sp);
    r.swr(a1, 24, sp);
    r.lwl(a1, 15, a0);
    r.lwr(a1, 12, a0);
    r.swl(a1, 31, sp);
    r.swr(a1, 28, sp);
    r.lwl(a1, 3, t1);
    r.lwr(a1, 0, t1);
    r.swl(a1, 35, sp);
    r.swr(a1, 32, sp);
    r.lwl(a1, 7, t1);
    r.lwr(a1, 4, t1);
    r.swl(a1, 39, sp);
    r.swr(a1, 36, sp);
    r.lwl(a1, 11, t1);
    r.lwr(a1, 8, t1);
    r.swl(a1, 43, sp);
    r.swr(a1, 40, sp);
    r.lwl(a1, 15, t1);
    r.lwr(a1, 12, t1);
    r.swl(a1, 47, sp);
    r.swr(a1, 44, sp);
    r.sll(v0, t3, 3);
    r.subu(v0, v0, t3);
    r.sll(v0, v0, 3);
    r.addu(v0, v0, t3);
    r.sll(v0, v0, 2);                                   // 228 owner
    r.lui(a1, hi(owner_type_at));
    r.addu(v0, v0, a1);
    r.lbu(v0, lo(owner_type_at), v0);                   // the owner's type
    r.li(v1, ribbon_owner_type);
    BNE(v0, v1, 0x8013D718, r.li(a3, 4));
  BLOCK(0x8013D714, 1)
    r.li(a3, 8);
  BLOCK(0x8013D718, 6)
    r.lb(a1, fx_rec::life, a0);
    r.lb(a2, fx_rec::life, t1);
    r.addiu(a1, a1, -1);
    r.addiu(a2, a2, -1);
    JAL(ribbon_quad, r.addiu(a0, sp, 16));
  BLOCK(0x8013D730, 4)
    r.lw(ra, 48, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
