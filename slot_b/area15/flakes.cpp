// area15's falling-flake renderer 0x8013F678 (no arguments, v0 = 0): 230 flakes around a
// centre point taken from the camera every call, each moved, placed anew when free, projected
// with RTPS and drawn as a 40-byte GP0 0x2F quad linked into ordering-table entry 2.
//   The drift request (s16 dx, dz at 0x80141B38; either -3: none): none -> fall 12, drift
//   (dx, dz) as they stand, centre = main_rec.view_eye; else fall = 2 res_sqrt(dx dx + dz dz)
//   (at least 12), drift 4 dx and 4 dz as s16 clamped to -64..64, centre = main_rec.view_at.
//   The request is reset to -3 (z, then x). Spawn offsets 8 x drift at sp+16, sp+20.
//   Per flake (t3 the record, t1 its live byte): free -> live, x := ((A>>8) - 128) 16 +
//   (B>>8) 4 - ox, z := ((B>>8) - 128) 16 + (A>>8) 4 - oz (draws A, B, then B, A), y := -1124,
//   bonus := (B>>8) & 15 (a third B). Then x + drift x, y + bonus + fall, z + drift z; past
//   cy + 512 (s16) it drops out. Projected from the centre plus its offsets: screen x
//   (zero-extended) must be 0..416 (sx + 32 below 449 unsigned) and y -32..272, else it stays
//   live undrawn; depth = SZ3 >> 2 outside 1..4095 drops it; w = 4592 / depth, h = 3936 /
//   depth, and the packet at the cursor (t5) goes to the head of entry 2.
// The seeds are drawn from their copies at 0x1F80001C/1E and written back at the end; the
// view is loaded into the GTE by res_load_rotation and res_load_translation. No packet room
// is checked. Frame 64: spawn offsets +16, +20, s0 (flakes left - 1) .. s7 +24..+52, ra +56.
#include "psx_routine.h"
#include "guest/area15/riders.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"

using namespace psx;
using namespace area15_riders;

namespace {
constexpr uint32_t scratch = 0x1F800000;                 // s1
constexpr int16_t sp_sx = 0x08, sp_sy = 0x0C, sp_depth = 0x10, sp_sxy = 0x14;
constexpr int16_t sp_seed = 0x1C, sp_seed2 = 0x1E, sp_world = 0x20, sp_centre = 0x28;
constexpr uint32_t view_eye = gv_main + main_rec::view_eye, view_at = gv_main + main_rec::view_at;
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr, buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t ot_base = gv_main + main_rec::buf + frame_buf_rec::ot;   // 0x800EC3D0
constexpr int16_t no_request = -3, least_fall = 12, drift_limit = 64;
constexpr int16_t spawn_height = -1124, lower_limit = 512;
namespace flake = area15_flake_rec;
constexpr uint32_t gte_rtps = 0x180001;
constexpr int16_t screen_left = 32, screen_span = 449, screen_top = -32, screen_end = 273;
constexpr int16_t depth_span = 4095, width_scale = 4592, height_scale = 3936;
constexpr uint32_t packet_size = 40;
constexpr uint32_t tail = 0x8013FBB8, drop = 0x8013FA84;
}  // namespace

// 8 instructions: the 8 bytes at FROM copied to the centre point at 0x1F800028 (s1) with
// unaligned-safe word moves; uses v0, v1, a0 (a0 and v0 hold the words).
#define CENTRE_FROM(FROM)                          \
    r.lui(v1, hi(FROM));                           \
    r.lwl(v0, lo(FROM) + 3, v1);                   \
    r.lwr(v0, lo(FROM), v1);                       \
    r.lwl(a0, lo(FROM) + 7, v1);                   \
    r.lwr(a0, lo(FROM) + 4, v1);                   \
    r.swl(v0, sp_centre + 3, s1);                  \
    r.swr(v0, sp_centre, s1);                      \
    r.swl(a0, sp_centre + 7, s1)

// 6 instructions: one draw from the seed copy at OFF (s1), its upper byte into D.
#define FLAKE_DRAW(OFF, D)                         \
    r.lhu(v0, (OFF), s1);                          \
    SEED_STEP(v0, v1, (OFF), s1);                  \
    r.lbu(D, (OFF) + 1, s1)

// 7 instructions: the offset at OFF(t3) := (P - 128) x 16 + Q x 4 - the spawn offset at
// SPAWN(sp).
#define FLAKE_SPREAD(OFF, P, Q, SPAWN)             \
    r.addiu(P, P, -128);                           \
    r.sll(P, P, 4);                                \
    r.sll(Q, Q, 2);                                \
    r.addu(P, P, Q);                               \
    r.lw(v0, (SPAWN), sp);                         \
    r.subu(P, P, v0);                              \
    r.sh(P, (OFF), t3)

// 4 instructions: the world coordinate at sp_world + OFF := the centre's + the flake's.
#define FLAKE_WORLD(OFF)                           \
    r.lhu(v0, sp_centre + (OFF), s1);              \
    r.lhu(v1, (OFF), t3);                          \
    r.addu(v0, v0, v1);                            \
    r.sh(v0, sp_world + (OFF), s1)

// The body "accepts its extra entries and every block start from 0x8013F728 on except 0x8013F7D8".
PSX_BODY_ACCEPTS(8013F678, 8013F728, 8013F738, 8013F73C, 8013F74C, 8013F758, 8013F760, 8013F764, 8013F768,
                 8013F788, 8013F790, 8013F798, 8013F79C, 8013F7A0, 8013F7E0, 8013F818, 8013F820, 8013F884,
                 8013F894, 8013F964, 8013F9C0, 8013FA58, 8013FA64, 8013FA6C, 8013FA84, 8013FA8C, 8013FA98,
                 8013FA9C, 8013FAA8, 8013FAB0, 8013FAB4, 8013FACC, 8013FAD0, 8013FADC, 8013FAE4, 8013FAE8,
                 8013FBB8, 8013FBC8)
PSX_ROUTINE(8013F678, 8013F728, 8013F818, 8013F820)
  BLOCK(0x8013F678, 33)
    r.addiu(sp, sp, -64);
    r.sw(s0, 24, sp);
    r.sw(s1, 28, sp);
    r.sw(s2, 32, sp);
    r.sw(s3, 36, sp);
    r.sw(s4, 40, sp);
    r.sw(s5, 44, sp);
    r.sw(s6, 48, sp);
    r.sw(s7, 52, sp);
    r.sw(ra, 56, sp);
    r.lui(v0, hi(gv_area15_drift));
    r.lhu(s4, lo(gv_area15_drift), v0);                // dx
    r.lhu(s2, lo(gv_area15_drift) + 2, v0);            // dz
    r.lui(s1, hi(scratch));
    CENTRE_FROM(view_eye);
    r.swr(a0, sp_centre + 4, s1);
    r.sll(a0, s4, 16);
    r.sra(a0, a0, 16);
    r.sll(a1, s2, 16);
    r.sra(a1, a1, 16);
    r.li(v1, no_request);
    r.nop();                                           // filler
    r.nop();
    r.nop();
    BEQ(a0, v1, 0x8013F7D8, r.nop());
  BLOCK(0x8013F6FC, 4)
    r.mult(a0, a0);
    r.nop();
    BEQ(a1, v1, 0x8013F7D8, r.nop());
  BLOCK(0x8013F70C, 7)                                 // a request: fall from its length
    r.mflo(v0);
    r.nop();
    r.nop();
    r.mult(a1, a1);
    r.mflo(v1);
    JAL(res_sqrt, r.addu(a0, v0, v1));
  BLOCK(0x8013F728, 4)
    r.sll(s3, v0, 1);
    r.slti(v0, s3, least_fall);
    BEQ(v0, zero, 0x8013F73C, r.sll(t0, s4, 18));
  BLOCK(0x8013F738, 1)
    r.li(s3, least_fall);
  BLOCK(0x8013F73C, 4)                                 // drift x: 4 dx in -64..64
    r.sra(v0, t0, 16);
    r.slti(v1, v0, -drift_limit);
    BEQ(v1, zero, 0x8013F758, r.slti(v1, v0, drift_limit + 1));
  BLOCK(0x8013F74C, 3)
    r.li(v0, -drift_limit);
    J(0x8013F764, r.nop());
  BLOCK(0x8013F758, 2)
    BNE(v1, zero, 0x8013F764, r.nop());
  BLOCK(0x8013F760, 1)
    r.li(v0, drift_limit);
  BLOCK(0x8013F764, 1)
    r.move(s4, v0);
  BLOCK(0x8013F768, 8)                                 // drift z the same way
    r.sll(v0, s2, 18);
    r.sra(v0, v0, 16);
    r.slti(v1, v0, -drift_limit);
    r.nop();                                           // filler
    r.nop();
    r.nop();
    BEQ(v1, zero, 0x8013F790, r.slti(v1, v0, drift_limit + 1));
  BLOCK(0x8013F788, 2)
    J(0x8013F79C, r.li(v0, -drift_limit));
  BLOCK(0x8013F790, 2)
    BNE(v1, zero, 0x8013F79C, r.nop());
  BLOCK(0x8013F798, 1)
    r.li(v0, drift_limit);
  BLOCK(0x8013F79C, 1)
    r.move(s2, v0);
  BLOCK(0x8013F7A0, 14)                                // the centre: the camera target
    CENTRE_FROM(view_at);
    r.swr(a0, sp_centre + 4, s1);
    r.nop();                                           // filler
    r.nop();
    r.nop();
    J(0x8013F7E0, r.nop());
  BLOCK(0x8013F7D8, 2)                                 // no request: fall 12, drift as posted
    J(0x8013F7E0, r.li(s3, least_fall));
  BLOCK(0x8013F7E0, 14)                                // the request reset, the seeds, the view
    r.li(v0, no_request);
    r.lui(v1, hi(gv_area15_drift));
    r.sh(v0, lo(gv_area15_drift) + 2, v1);
    r.sh(v0, lo(gv_area15_drift), v1);
    r.lui(v1, hi(gv_rand_seed));
    r.lhu(v0, lo(gv_rand_seed), v1);
    r.lhu(a0, lo(gv_rand_seed2), v1);
    r.sh(v0, sp_seed, s1);
    r.sh(a0, sp_seed2, s1);
    r.lui(s5, hi(gv_view_matrix));
    r.addiu(s5, s5, lo(gv_view_matrix));
    r.nop();                                           // filler
    JAL(res_load_rotation, r.move(a0, s5));
  BLOCK(0x8013F818, 2)
    JAL(res_load_translation, r.move(a0, s5));
  BLOCK(0x8013F820, 25)                                // spawn offsets, cursor, table, the pool
    r.sll(v0, s4, 16);
    r.sra(v0, v0, 16);
    r.sll(v0, v0, 3);
    r.sw(v0, 16, sp);
    r.sll(v0, s2, 16);
    r.sra(v0, v0, 16);
    r.sll(v0, v0, 3);
    r.sw(v0, 20, sp);
    r.lui(v0, hi(packet_ptr));
    r.lw(t5, lo(packet_ptr), v0);
    r.addiu(t2, t5, 36);
    r.lw(v1, lo(buf_index), v0);
    r.li(a0, frame_buf_rec::size);
    r.mult(v1, a0);
    r.lui(t6, hi(ot_base));
    r.addiu(t6, t6, lo(ot_base));
    r.mflo(v1);
    r.addu(t6, t6, v1);
    r.lui(t7, 0x00FF);
    r.ori(t7, t7, 0xFFFF);
    r.lui(t8, 0xFF00);
    r.li(s0, flake_count - 1);
    r.lui(t3, hi(gv_area15_flakes));
    r.addiu(t3, t3, lo(gv_area15_flakes));
    r.addiu(t1, t3, flake::live);
  BLOCK(0x8013F884, 4)                                 // each flake
    r.lb(v0, 0, t1);
    r.nop();
    BNE(v0, zero, 0x8013F964, r.nop());
  BLOCK(0x8013F894, 52)                                // free: placed high above the centre
    r.li(v0, 1);
    r.sb(v0, 0, t1);
    FLAKE_DRAW(sp_seed, a0);
    FLAKE_DRAW(sp_seed2, a1);
    FLAKE_SPREAD(flake::x, a0, a1, 16);
    FLAKE_DRAW(sp_seed2, a1);
    FLAKE_DRAW(sp_seed, a0);
    FLAKE_SPREAD(flake::z, a1, a0, 20);
    r.li(v0, spawn_height);
    r.sh(v0, flake::y, t3);
    FLAKE_DRAW(sp_seed2, a1);
    r.andi(a1, a1, 15);
    r.sb(a1, flake::bonus, t3);
    r.nop();                                           // filler
    r.nop();
  BLOCK(0x8013F964, 23)                                // the step; past the lower limit: out
    r.lhu(v0, flake::x, t3);
    r.addu(v0, v0, s4);
    r.sh(v0, flake::x, t3);
    r.lhu(v0, flake::y, t3);
    r.lbu(v1, flake::bonus, t3);
    r.addu(v0, v0, v1);
    r.addu(v0, v0, s3);
    r.sh(v0, flake::y, t3);
    r.lhu(v0, flake::z, t3);
    r.addu(v0, v0, s2);
    r.sh(v0, flake::z, t3);
    r.lhu(v1, sp_centre + 2, s1);
    r.nop();
    r.addiu(a0, v1, lower_limit);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.lh(v0, flake::y, t3);
    r.addu(v1, v1, v0);
    r.slt(v0, a0, v1);
    BNE(v0, zero, drop, r.nop());
  BLOCK(0x8013F9C0, 38)                                // projected
    FLAKE_WORLD(flake::x);
    FLAKE_WORLD(flake::y);
    FLAKE_WORLD(flake::z);
    r.lwc2(0, sp_world, s1);
    r.lwc2(1, sp_world + 4, s1);
    r.nop();
    r.nop();
    r.cop2(gte_rtps);
    _Pragma("GCC unroll 16") for (int i = 0; i < 6; ++i) r.nop();   // the transform's time
    r.swc2(14, sp_sxy, s1);
    r.mfc2(v0, 19);
    r.nop();
    r.srl(v0, v0, 2);
    r.sw(v0, sp_depth, s1);
    r.lw(v0, sp_sxy, s1);
    r.nop();
    r.andi(a0, v0, 0xFFFF);
    r.sra(a1, v0, 16);
    r.sw(a0, sp_sx, s1);
    r.sw(a1, sp_sy, s1);
    r.addiu(v0, a0, screen_left);
    r.sltiu(v0, v0, screen_span);
    BEQ(v0, zero, tail, r.nop());                      // off screen: live, not drawn
  BLOCK(0x8013FA58, 3)
    r.slti(v0, a1, screen_top);
    BNE(v0, zero, tail, r.slti(v1, a1, screen_end));
  BLOCK(0x8013FA64, 2)
    BEQ(v1, zero, tail, r.nop());
  BLOCK(0x8013FA6C, 6)                                 // on screen: the depth must be 1..4095
    r.lw(v0, sp_depth, s1);
    r.nop();
    r.addiu(v1, v0, -1);
    r.sltiu(v1, v1, depth_span);
    BNE(v1, zero, 0x8013FA8C, r.nop());
  BLOCK(0x8013FA84, 2)                                 // out
    J(tail, r.sb(zero, 0, t1));
  BLOCK(0x8013FA8C, 3)                                 // the size shrinks with the depth
    r.li(a2, width_scale);
    DIV_CHECKED(0x8013FA90, a2, v0);
  BLOCK(0x8013FAB4, 6)
    r.mflo(a2);
    r.li(a3, height_scale);
    r.nop();
    r.nop();
    DIV_CHECKED(0x8013FAC4, a3, v0);
  BLOCK(0x8013FAE8, 52)                                // the packet, at the head of entry 2
    r.mflo(a3);
    r.li(v0, 9);
    r.sb(v0, 3, t5);
    r.lui(v0, 0x2F00);
    r.sw(v0, 4, t5);
    r.lw(v0, sp_sxy, s1);
    r.nop();
    r.sw(v0, 8, t5);
    r.lw(a0, sp_sx, s1);
    r.lw(a1, sp_sy, s1);
    r.addu(v0, a0, a2);
    r.andi(v0, v0, 0xFFFF);
    r.sll(v1, a1, 16);
    r.or_(v0, v1, v0);
    r.sw(v0, 16, t5);
    r.addu(a1, a1, a3);
    r.sll(a1, a1, 16);
    r.or_(v1, a1, a0);
    r.sw(v1, 24, t5);
    r.li(v1, 0x2FC0);
    r.sh(v1, 28, t5);
    r.lui(v1, 0x7CAC);
    r.ori(v1, v1, 0x00C0);
    r.sw(v1, 12, t5);
    r.lui(v1, 0x007C);
    r.ori(v1, v1, 0x00EF);
    r.sw(v1, 20, t5);
    r.li(v1, 0x2FEF);
    r.sh(v1, 0, t2);
    r.addu(v0, a0, a2);
    r.andi(v0, v0, 0xFFFF);
    r.or_(v0, a1, v0);
    r.sw(v0, 32, t5);
    r.lw(v1, 8, t6);                                   // link: entry 2 of the table
    r.lw(v0, 0, t5);
    r.and_(a0, v1, t7);
    r.and_(v0, v0, t8);
    r.or_(v0, v0, a0);
    r.sw(v0, 0, t5);
    r.and_(v1, v1, t8);
    r.and_(a0, t5, t7);
    r.or_(v1, v1, a0);
    r.sw(v1, 8, t6);
    r.addiu(t5, t5, packet_size);
    r.addiu(t2, t2, packet_size);
    _Pragma("GCC unroll 16") for (int i = 0; i < 7; ++i) r.nop();   // filler
  BLOCK(0x8013FBB8, 4)                                 // the next flake
    r.addiu(s0, s0, -1);
    r.addiu(t3, t3, flake::size);
    BGEZ(s0, 0x8013F884, r.addiu(t1, t1, flake::size));
  BLOCK(0x8013FBC8, 20)
    r.lui(v0, hi(packet_ptr));
    r.sw(t5, lo(packet_ptr), v0);
    r.lhu(v0, sp_seed, s1);
    r.lui(v1, hi(gv_rand_seed));
    r.sh(v0, lo(gv_rand_seed), v1);
    r.lhu(v0, sp_seed2, s1);
    r.sh(v0, lo(gv_rand_seed2), v1);
    r.lw(ra, 56, sp);
    r.lw(s7, 52, sp);
    r.lw(s6, 48, sp);
    r.lw(s5, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    r.move(v0, zero);
    r.nop();                                           // filler
    JR(ra, r.addiu(sp, sp, 64));
PSX_END
