// The projectile pass (guest 0x8013E97C), run once in every active frame of the mode.
//
// With the view matrix loaded, every active record of sp4_projectiles, first to last:
//   - its point (x, y - 128, z) projected (one RTPS; screen x and y the signed halves);
//   - size = size x 3 / 4 (floor); texture column u0 = 48 + 96 (life & 1) for life <= 8,
//     else 48 + 24 (life & 2);
//   - the glow: with life 20 or more four additive textured quads (GP0 0x2E) at levels 64,
//     48, 32, 16, otherwise one at level 120; each with half-extents (s + 23, s + 19) around
//     the screen point, texture (u0, 128)..(u0 + 47, 167), CLUT 0x3877 and page 0x0028,
//     and s = 4 s / 3 after each;
//   - on odd lives below 20 the label: draw mode 0xE1000208 and a 48 x 16 sprite (GP0 0x67)
//     at (sx - 64, sy - 32) from (0, 168);
//   - life - 1; at 0 the projectile ends: a chain from the aim point to it (func_8013DE38),
//     the record freed, impact 16, a shake of strength 0, and the count of ends + 1; once it
//     passes a threshold of 17 + (bits 8..10 of the advanced seed) the count is cleared and
//     the ring effect starts at sp4_effect_point (func_8013D810, with a copy on the stack).
// Every packet goes to the head of ordering-table entry 1 of the current buffer (0x800EC3D0 +
// 16504 buf_index, entry at +4), its tag's low 24 bits and the entry's exchanged; the cursor
// main_rec.packet_ptr is read once and stored back at the end.
//
// Frame: 104 bytes, s0..s7 at sp+0x40..sp+0x5C, fp at sp+0x60, ra at sp+0x64; the point to
// project at sp+0x10, the copy of the ring's start point at sp+0x18. s0 = the view matrix,
// later sp4_mode; s1 = the cursor, s3 = the cursor + 16, s4 = the ordering table, s5 = the
// record, s2 = record + 6, fp = records left after this one.
#include "psx_routine.h"
#include "shared/seed_advance.h"
#include "guest/gte.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece4/records.h"
#include "slot_b/setpiece4/packet_link.h"

using namespace psx;

namespace {
constexpr uint32_t start_chain = 0x8013DE38;
constexpr uint32_t start_effect = 0x8013D810;
constexpr uint32_t gte_cmd_rtps = 0x4A180001;
constexpr uint32_t scratch = 0x1F800000;
constexpr int16_t sp_sxy = static_cast<int16_t>(gv_sp_sxy - scratch);
constexpr uint32_t ot_base = 0x800EC3D0, ot_size = 16504;
constexpr int16_t packet_ptr_off = static_cast<int16_t>(gv_main + main_rec::packet_ptr - 0x800F0000);
constexpr int16_t buf_index_off = static_cast<int16_t>(gv_main + main_rec::buf_index - 0x800F0000);
constexpr int16_t seed_off = static_cast<int16_t>(gv_rand_seed - 0x800B0000);
constexpr int16_t raise = -128;
constexpr uint32_t glow_four_from = 20, single_level = 120;
constexpr uint32_t impact_value = 16, threshold_base = 17;
}  // namespace

// A glow quad of level t4 around (t7, t8) with half-extents (t6 + 23, t6 + 19), texture column t5,
// written at s1 and linked; s1 and s3 advance by 40; 50 instructions.
#define GLOW_QUAD                                            \
    r.addiu(a0, t6, 23);                                     \
    r.addiu(a1, t6, 19);                                     \
    r.subu(v0, t7, a0);                                      \
    r.addu(v1, t7, a0);                                      \
    r.subu(a2, t8, a1);                                      \
    r.addu(a1, t8, a1);                                      \
    r.andi(v0, v0, 0xFFFF);                                  \
    r.andi(v1, v1, 0xFFFF);                                  \
    r.sll(a2, a2, 16);                                       \
    r.sll(a1, a1, 16);                                       \
    r.or_(t0, a2, v0);                                       \
    r.or_(t1, a2, v1);                                       \
    r.or_(a2, a1, v0);                                       \
    r.or_(a1, a1, v1);                                       \
    r.lui(v0, 0x0900);                                       \
    r.sw(v0, 0, s1);                                         \
    r.lui(v0, 0x2E00);                                       \
    r.sll(v1, t4, 16);                                       \
    r.or_(v0, v0, v1);                                       \
    r.sll(v1, t4, 8);                                        \
    r.or_(v0, v0, v1);                                       \
    r.or_(v0, v0, t4);                                       \
    r.sw(v0, 4, s1);                                         \
    r.sw(t0, 8, s1);                                         \
    r.li(v0, 0x38778000);                                    \
    r.or_(v0, v0, t5);                                       \
    r.sw(v0, 12, s1);                                        \
    r.sw(t1, 0, s3);                                         \
    r.addiu(v1, t5, 47);                                     \
    r.li(v0, 0x00288000);                                    \
    r.or_(v0, v0, v1);                                       \
    r.sw(v0, 4, s3);                                         \
    r.sw(a2, 8, s3);                                         \
    r.ori(v0, t5, 0xA700);                                   \
    r.sh(v0, 12, s3);                                        \
    r.sw(a1, 16, s3);                                        \
    r.ori(v0, v1, 0xA700);                                   \
    r.sh(v0, 20, s3);                                        \
    LINK_AT_HEAD(s1, s4, 4, t0, t1);                         \
    r.addiu(s1, s1, 40);                                     \
    r.addiu(s3, s3, 40);

// Blocks of the body and those "only in the plain function": "23 of 24; 8013E97C".
PSX_BODY_ACCEPTS(8013E97C, 8013E9B8, 8013E9C0, 8013EA04, 8013EA14, 8013EA74, 8013EA88, 8013EA9C, 8013EAA8,
                 8013EAB0, 8013EB8C, 8013EC7C, 8013EC88, 8013EC90, 8013ED0C, 8013ED20, 8013ED30, 8013ED4C,
                 8013ED94, 8013EDBC, 8013EDCC)
PSX_ROUTINE(8013E97C, 8013E9B8, 8013E9C0, 8013ED30, 8013ED4C, 8013EDBC)
  BLOCK(0x8013E97C, 15)
    r.addiu(sp, sp, -104);
    r.sw(ra, 0x64, sp);
    r.sw(fp, 0x60, sp);
    r.sw(s7, 0x5C, sp);
    r.sw(s6, 0x58, sp);
    r.sw(s5, 0x54, sp);
    r.sw(s4, 0x50, sp);
    r.sw(s3, 0x4C, sp);
    r.sw(s2, 0x48, sp);
    r.sw(s1, 0x44, sp);
    r.sw(s0, 0x40, sp);
    r.lui(s0, hi(gv_view_matrix));
    r.addiu(s0, s0, lo(gv_view_matrix));
    JAL(res_load_rotation, r.move(a0, s0));
  BLOCK(0x8013E9B8, 2)
    JAL(res_load_translation, r.move(a0, s0));
  BLOCK(0x8013E9C0, 17)  // the table, the cursor, the records
    r.lui(v0, 0x800F);
    r.lw(v1, buf_index_off, v0);
    r.lw(s1, packet_ptr_off, v0);
    r.li(a0, ot_size);
    r.mult(v1, a0);
    r.lui(s4, hi(ot_base));
    r.addiu(s4, s4, lo(ot_base));
    r.mflo(v1);
    r.addu(s4, s4, v1);                               // this buffer's ordering table
    r.lui(s5, hi(sp4_projectiles));
    r.addiu(s5, s5, lo(sp4_projectiles));
    r.addiu(s2, s5, sp4_projectile_rec::active);
    r.li(fp, sp4_projectile_count - 1);
    r.addiu(s3, s1, 16);
    r.li(t9, 0x00FFFFFF);
    r.lui(t2, 0xFF00);
  BLOCK(0x8013EA04, 4)  // loop head: an active record?
    r.lbu(v0, 0, s2);
    r.nop();
    BEQ(v0, zero, 0x8013EDBC, r.nop());
  BLOCK(0x8013EA14, 24)  // projected; the glow shrinks
    r.lhu(v0, sp4_projectile_rec::pos + 0, s5);
    r.lhu(v1, sp4_projectile_rec::pos + 2, s5);
    r.lhu(a0, sp4_projectile_rec::pos + 4, s5);
    r.addiu(v1, v1, raise);
    r.sh(v0, 0x10, sp);
    r.sh(v1, 0x12, sp);
    r.sh(a0, 0x14, sp);
    r.lwc2(gte_vxy0, 0x10, sp);
    r.lwc2(gte_vz0, 0x14, sp);
    r.nop();
    r.cop2(gte_cmd_rtps);
    r.lui(a2, scratch >> 16);
    r.swc2(gte_sxy2, sp_sxy, a2);
    r.lh(t7, sp_sxy + 0, a2);                         // sx
    r.lh(t8, sp_sxy + 2, a2);                         // sy
    r.lbu(v0, sp4_projectile_rec::glow - 6, s2);
    r.lbu(a3, sp4_projectile_rec::life - 6, s2);
    r.sll(v1, v0, 1);
    r.addu(v0, v1, v0);
    r.srl(t6, v0, 2);                                 // size x 3 / 4
    r.sb(t6, sp4_projectile_rec::glow - 6, s2);
    r.sltiu(v0, a3, 9);
    BEQ(v0, zero, 0x8013EA88, r.andi(v0, a3, 1));
  BLOCK(0x8013EA74, 5)
    r.sll(v1, v0, 1);
    r.addu(v0, v1, v0);
    r.sll(v0, v0, 5);
    J(0x8013EA9C, r.addiu(t5, v0, 48));                 // life <= 8: 48 + 96 (life & 1)
  BLOCK(0x8013EA88, 5)
    r.andi(v0, a3, 2);
    r.sll(v1, v0, 1);
    r.addu(v0, v1, v0);
    r.sll(v0, v0, 3);
    r.addiu(t5, v0, 48);                              // 48 + 24 (life & 2)
  BLOCK(0x8013EA9C, 3)
    r.sltiu(v0, a3, glow_four_from);
    BNE(v0, zero, 0x8013EAB0, r.li(t3, 4));
  BLOCK(0x8013EAA8, 2)
    J(0x8013EB8C, r.li(t4, 64));                         // four quads, levels 64, 48, 32, 16
  BLOCK(0x8013EAB0, 55)  // one quad at level 120
    r.li(t4, single_level);
    GLOW_QUAD;
    J(0x8013EC7C, r.nop());
  BLOCK(0x8013EB8C, 60)  // a glow quad, then the next larger one
    GLOW_QUAD;
    r.sll(v0, t6, 2);
    r.li(v1, 3);
    r.div(v0, v1);
    r.addiu(t4, t4, -16);
    r.addiu(t3, t3, -1);
    r.mflo(t6);                                       // s x 4 / 3
    BGTZ(t3, 0x8013EB8C, r.nop());
  BLOCK(0x8013EC7C, 3)  // the label on odd frames of the last 19
    r.sltiu(v0, a3, glow_four_from);
    BEQ(v0, zero, 0x8013ED0C, r.andi(v0, a3, 1));
  BLOCK(0x8013EC88, 2)
    BEQ(v0, zero, 0x8013ED0C, r.nop());
  BLOCK(0x8013EC90, 31)
    r.lui(v0, 0x0500);
    r.sw(v0, 0, s1);
    r.li(v0, 0xE1000208);
    r.sw(v0, 4, s1);
    r.lui(v0, 0x6700);
    r.sw(v0, 8, s1);
    r.addiu(v0, t8, -32);
    r.sll(v0, v0, 16);
    r.addiu(v1, t7, -64);
    r.andi(v1, v1, 0xFFFF);
    r.or_(v0, v0, v1);
    r.sw(v0, 12, s1);
    r.li(v0, 0x3877A800);
    r.sw(v0, 0, s3);
    r.li(v0, 0x00100030);
    r.sw(v0, 4, s3);
    LINK_AT_HEAD(s1, s4, 4, t0, t1);
    r.addiu(s1, s1, 24);
    r.addiu(s3, s3, 24);
  BLOCK(0x8013ED0C, 5)  // life - 1
    r.addiu(v0, a3, -1);
    r.sb(v0, sp4_projectile_rec::life - 6, s2);
    r.andi(v0, v0, 0xFF);
    BNE(v0, zero, 0x8013EDBC, r.nop());
  BLOCK(0x8013ED20, 4)  // the end: a chain from the aim point to the projectile
    r.move(a1, s5);
    r.lui(a0, hi(sp4_entities));
    JAL(start_chain, r.addiu(a0, a0, lo(sp4_entities)));
  BLOCK(0x8013ED30, 7)
    r.sb(zero, 0, s2);
    r.lui(s0, hi(sp4_mode));
    r.addiu(s0, s0, lo(sp4_mode));
    r.li(v0, impact_value);
    r.sh(v0, sp4_mode_rec::impact, s0);
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x8013ED4C, 18)  // the count against a threshold of 17..24
    r.lbu(v0, sp4_mode_rec::impact_count, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sb(v0, sp4_mode_rec::impact_count, s0);
    r.andi(v0, v0, 0xFF);
    r.lui(v1, 0x800B);
    SEED_ADVANCE(a0, a1, seed_off, v1, r.nop());
    r.srl(a0, a0, 8);
    r.andi(a0, a0, 7);
    r.addiu(a0, a0, threshold_base);
    r.slt(a0, a0, v0);
    BEQ(a0, zero, 0x8013EDBC, r.nop());
  BLOCK(0x8013ED94, 10)  // passed: the ring effect starts
    r.lui(v0, hi(sp4_effect_point));
    r.lwl(v1, lo(sp4_effect_point) + 3, v0);
    r.lwr(v1, lo(sp4_effect_point) + 0, v0);
    r.lwl(a0, lo(sp4_effect_point) + 7, v0);
    r.lwr(a0, lo(sp4_effect_point) + 4, v0);
    r.sw(v1, 0x18, sp);
    r.sw(a0, 0x1C, sp);
    r.sb(zero, sp4_mode_rec::impact_count, s0);
    JAL(start_effect, r.addiu(a0, sp, 0x18));
  BLOCK(0x8013EDBC, 4)  // the next record
    r.addiu(s5, s5, sp4_projectile_rec::size);
    r.addiu(fp, fp, -1);
    BGEZ(fp, 0x8013EA04, r.addiu(s2, s2, sp4_projectile_rec::size));
  BLOCK(0x8013EDCC, 14)
    r.lui(v0, 0x800F);
    r.sw(s1, packet_ptr_off, v0);                     // the advanced cursor
    r.lw(ra, 0x64, sp);
    r.lw(fp, 0x60, sp);
    r.lw(s7, 0x5C, sp);
    r.lw(s6, 0x58, sp);
    r.lw(s5, 0x54, sp);
    r.lw(s4, 0x50, sp);
    r.lw(s3, 0x4C, sp);
    r.lw(s2, 0x48, sp);
    r.lw(s1, 0x44, sp);
    r.lw(s0, 0x40, sp);
    JR(ra, r.addiu(sp, sp, 104));

PSX_END

#undef GLOW_QUAD
