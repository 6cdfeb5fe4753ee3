// The triangle particle pool: 64 records of 12 bytes (guest/area02/drive.h, tri_particle_rec)
// in the carrier's own data, walked from record 63 down to record 0. area02 and area12
// carry the same three routines; the layout gives their starts and the pool's address.
//
//   A::spawn   leaf; a0 = centre (three s16), a1 = count: every free record (life 0) from
//              record 63 down is filled from seven draws of gv_rand_seed (life 40 + r & 31,
//              pos = centre + (r - 128, 128 - r, r - 128), vel_x and vel_z (r - 128) / 4
//              truncated, vel_y -8 - r & 63) and the count lowered; the walk ends when the
//              count reaches 0 or after record 0. A count of 0 fills every free record.
//   A::burst   a0 = point, a1 = word: spawn(point, 32), then res_emit_effect(point,
//              0x800B1C7C, 1, 0, word) and res_emit_effect(point, 0x800B1F1C, 1, 0, word);
//              v0 as the second left it. Frame 40 bytes: the fifth argument at sp+16, s0 (the
//              point) at sp+24, s1 (the first definition) +28, s2 (the word) +32, ra +36.
//   A::pass    once per frame: copies gv_view_matrix to scratchpad +0x20, builds four
//              triangle shapes at +0x48 from one size s = 8 + r & 15, then for every live
//              record: life - 1, pos + vel, vel_y + 3, spin angle (life << 7) & 0xFFF about
//              all axes, the view times the record's matrix into the GTE, RTPT of shape
//              i & 3, slot d = SZ3 >> 2; for d in 1..4095 a shaded semi-transparent triangle
//              (0x32) and after it a draw-mode packet (0xE1000220) linked into entry d of the
//              ordering table of main_rec.buf_index. main_rec.packet_ptr is stored back once
//              at the end; no room check (the resident program sizes the packet area). v0 = 0.
//              Frame 56 bytes: s0..s7 at sp+0x10..0x2C, ra at 0x30; s0 = the scratchpad,
//              s1 = record, s2 = packet + 4, s3 = packet, s4 = ordering table, s5 =
//              0x00FFFFFF, s6 = index, s7 = 0xFF000000.
#pragma once

#include "psx_routine.h"
#include "shared/particle_draw.h"
#include "shared/seed_advance.h"
#include "guest/area02/drive.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area02 {
using namespace psx;

namespace tri_pool {
constexpr uint32_t last = 63;
constexpr int16_t life = tri_particle_rec::life;
constexpr int16_t pos_x = tri_particle_rec::pos, pos_y = tri_particle_rec::pos + 2, pos_z = tri_particle_rec::pos + 4;
constexpr int16_t vel_x = tri_particle_rec::vel_x, vel_y = tri_particle_rec::vel_y, vel_z = tri_particle_rec::vel_z;
constexpr int16_t seed = lo(gv_rand_seed);           // from the base hi(gv_rand_seed) << 16
constexpr uint32_t scratch = 0x1F800000;
// scratchpad offsets of the pass
constexpr int16_t sp_matrix = 0x00, sp_view = 0x20, sp_angles = 0x40, sp_shapes = 0x48;
constexpr int16_t sp_sxy0 = 0xC8, sp_sxy1 = 0xCC, sp_sxy2 = 0xD0, sp_slot = 0xD4;
constexpr uint32_t ot_base = gv_main + main_rec::buf + frame_buf_rec::ot;   // buffer 0's table
constexpr uint32_t rtpt = 0x0280030;
}  // namespace tri_pool

PSX_CODE(tri_spawn)
  using namespace tri_pool;
  BLOCK(A::spawn, 8)
    r.li(t0, last);                                   // index
    r.lui(a2, hi(A::pool + 12 * last));
    r.addiu(a2, a2, lo(A::pool + 12 * last));         // record 63
    r.lhu(t4, 0, a0);                                 // centre x, y, z
    r.lhu(t3, 2, a0);
    r.lhu(t2, 4, a0);
    r.lui(a3, hi(gv_rand_seed));
    r.ori(t1, zero, 0xFF80);                          // -128 in 16 bits
  BLOCK(A::spawn + 0x20, 4)                           // loop head: live records are skipped
    r.lbu(v0, life, a2);
    r.nop();
    BNE(v0, zero, A::spawn + 0x160, r.nop());
  BLOCK(A::spawn + 0x30, 50)
    r.lhu(v0, seed, a3);
    r.nop();
    SEED_STEP_SWAPPED(v0, v1, seed, a3);              // r1: life 40..71
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 31);
    r.addiu(v0, v0, 40);
    r.lhu(v1, seed, a3);
    r.sb(v0, life, a2);
    SEED_STEP_SWAPPED(v1, v0, seed, a3);              // r2: x
    r.andi(v1, v1, 0xFFFF);
    r.srl(v1, v1, 8);
    r.addu(v0, t4, t1);
    r.addu(v0, v0, v1);
    r.lhu(v1, seed, a3);
    r.sh(v0, pos_x, a2);
    SEED_STEP_SWAPPED(v1, v0, seed, a3);              // r3: y
    r.andi(v1, v1, 0xFFFF);
    r.srl(v1, v1, 8);
    r.subu(v0, t3, v1);
    r.addiu(v0, v0, 128);
    r.lhu(v1, seed, a3);
    r.sh(v0, pos_y, a2);
    SEED_STEP_SWAPPED(v1, v0, seed, a3);              // r4: z
    r.andi(v1, v1, 0xFFFF);
    r.srl(v1, v1, 8);
    r.addu(v0, t2, t1);
    r.addu(v0, v0, v1);
    r.lhu(v1, seed, a3);
    r.sh(v0, pos_z, a2);
    SEED_STEP_SWAPPED(v1, v0, seed, a3);              // r5: vel_x
    r.andi(v1, v1, 0xFFFF);
    r.srl(v1, v1, 8);
    r.addiu(v0, v1, -128);
    BGEZ(v0, A::spawn + 0xFC, r.lhu(v1, seed, a3));   // r6 loaded in the delay slot
  BLOCK(A::spawn + 0xF8, 1)
    r.addiu(v0, v0, 3);                               // truncate toward zero
  BLOCK(A::spawn + 0xFC, 21)
    r.sra(v0, v0, 2);
    r.sb(v0, vel_x, a2);
    SEED_STEP_SWAPPED(v1, v0, seed, a3);              // r6: vel_y
    r.srl(v1, v1, 8);
    r.andi(v1, v1, 63);
    r.subu(v0, zero, v1);
    r.addiu(v0, v0, -8);
    r.lhu(v1, seed, a3);
    r.sh(v0, vel_y, a2);
    SEED_STEP_SWAPPED(v1, v0, seed, a3);              // r7: vel_z
    r.andi(v1, v1, 0xFFFF);
    r.srl(v1, v1, 8);
    r.addiu(v0, v1, -128);
    BGEZ(v0, A::spawn + 0x154, r.addiu(a1, a1, -1));  // one fewer wanted
  BLOCK(A::spawn + 0x150, 1)
    r.addiu(v0, v0, 3);
  BLOCK(A::spawn + 0x154, 3)
    r.sra(v0, v0, 2);
    BEQ(a1, zero, A::spawn + 0x16C, r.sb(v0, vel_z, a2));
  BLOCK(A::spawn + 0x160, 3)                          // next record down
    r.addiu(t0, t0, -1);
    BGEZ(t0, A::spawn + 0x20, r.addiu(a2, a2, -12));
  BLOCK(A::spawn + 0x16C, 2)
    JR(ra, r.nop());
PSX_END

PSX_CODE(tri_burst)
  BLOCK(A::burst, 9)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.sw(s1, 28, sp);
    r.sw(s2, 32, sp);
    r.sw(ra, 36, sp);
    r.move(s0, a0);
    r.move(s2, a1);
    JAL(A::spawn, r.li(a1, 32));
  BLOCK(A::burst + 0x24, 8)
    r.move(a0, s0);
    r.lui(s1, hi(rd_burst_effect));
    r.addiu(s1, s1, lo(rd_burst_effect));
    r.move(a1, s1);
    r.li(a2, 1);
    r.move(a3, zero);
    JAL(res_emit_effect, r.sw(s2, 16, sp));
  BLOCK(A::burst + 0x44, 6)
    r.move(a0, s0);
    r.addiu(a1, s1, rd_burst_effect_b - rd_burst_effect);   // eight definitions on
    r.li(a2, 1);
    r.move(a3, zero);
    JAL(res_emit_effect, r.sw(s2, 16, sp));
  BLOCK(A::burst + 0x5C, 6)
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// One vertex of a shape at scratchpad offset `at`: x, y and 0 for z.
PSX_INLINE void shape_vertex(Cpu& r, int16_t at, Reg x, Reg y) {
    r.sh(x, at, s0);
    r.sh(y, at + 2, s0);
    r.sh(zero, at + 4, s0);
}

// Links the packet at s3 into entry d (read from the scratchpad) of the table at s4.
PSX_INLINE void link_packet(Cpu& r) {
    using namespace tri_pool;
    shared::ot_link_packet(r, sp_slot, s0, s4, s3, s5, s7);
}

PSX_CODE(tri_pass)
  using namespace tri_pool;
  BLOCK(A::pass, 118)
    r.addiu(sp, sp, -56);
    r.save(0x10, s0, s1, s2, s3, s4, s5, s6, s7, ra);
    r.lui(s0, hi(scratch));
    r.lui(v0, hi(gv_view_matrix));
    r.addiu(v0, v0, lo(gv_view_matrix));
    _Pragma("GCC unroll 64")
    for (int16_t k = 0; k < 32; k += 4) {             // the view matrix, a word at a time
        r.lw(t0, k, v0);
        r.nop();
        r.sw(t0, static_cast<int16_t>(sp_view + k), s0);
    }
    r.lui(v1, hi(gv_rand_seed));                      // one size for the whole pass
    r.lhu(v0, seed, v1);
    r.nop();
    SEED_STEP_SWAPPED(v0, a0, seed, v1);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 15);
    r.addiu(t0, v0, 8);                               // s
    r.negu(t1, t0);
    shape_vertex(r, sp_shapes + 0x00, t1, t1);        // shape 0: (-s, -s), (s, -s), (0, s)
    shape_vertex(r, sp_shapes + 0x08, t0, t1);
    shape_vertex(r, sp_shapes + 0x10, zero, t0);
    r.sll(t2, t0, 1);                                 // 2s
    r.negu(t3, t2);
    shape_vertex(r, sp_shapes + 0x20, t3, t3);        // shape 1: (-2s, -2s), (2s, -2s), (0, 2s)
    shape_vertex(r, sp_shapes + 0x28, t2, t3);
    shape_vertex(r, sp_shapes + 0x30, zero, t2);
    r.lui(v0, 0x5555);
    r.ori(v0, v0, 0x5556);
    r.mult(t0, v0);
    r.sra(v1, t0, 31);
    r.mfhi(v0);
    r.subu(t4, v0, v1);                               // s / 3, truncated
    r.negu(t5, t4);
    r.sll(v0, t0, 1);
    r.addu(t6, v0, t0);                               // 3s
    shape_vertex(r, sp_shapes + 0x40, t5, t3);        // shape 2: (-s/3, -2s), (s/3, -2s), (0, 3s)
    shape_vertex(r, sp_shapes + 0x48, t4, t3);
    shape_vertex(r, sp_shapes + 0x50, zero, t6);
    r.srl(v0, t0, 31);
    r.addu(v0, t0, v0);
    r.sra(t7, v0, 1);                                 // s / 2, truncated
    r.negu(t8, t7);
    shape_vertex(r, sp_shapes + 0x60, t8, t8);        // shape 3: (-s/2, -s/2), (s/2, -s/2), (0, s/2)
    shape_vertex(r, sp_shapes + 0x68, t7, t8);
    shape_vertex(r, sp_shapes + 0x70, zero, t7);
    r.lui(v1, hi(gv_main));
    r.lw(s3, lo(gv_main + main_rec::packet_ptr), v1);
    r.lw(v0, lo(gv_main + main_rec::buf_index), v1);
    r.nop();
    r.sll(a0, v0, 4);                                 // 16504 x buffer index
    r.subu(a0, a0, v0);
    r.sll(v0, v0, 11);
    r.addu(a0, a0, v0);
    r.sll(a0, a0, 3);
    r.lui(v0, hi(ot_base));
    r.addiu(v0, v0, lo(ot_base));
    r.addu(s4, a0, v0);                               // the table being built
    r.addiu(s2, s3, 4);
    r.lui(s5, 0x00FF);
    r.ori(s5, s5, 0xFFFF);
    r.lui(s7, 0xFF00);
    r.li(s6, last);
    r.lui(s1, hi(A::pool + 12 * last));
    r.addiu(s1, s1, lo(A::pool + 12 * last));
  BLOCK(A::pass + 0x1D8, 4)                           // loop head: free records are passed over
    r.lbu(v0, life, s1);
    r.nop();
    BEQ(v0, zero, A::pass + 0x3D8, r.addiu(v0, v0, -1));
  BLOCK(A::pass + 0x1E8, 30)
    r.sb(v0, life, s1);
    r.lhu(v0, pos_x, s1);                             // move
    r.lb(v1, vel_x, s1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, pos_x, s1);
    r.lhu(v0, pos_y, s1);
    r.lhu(v1, vel_y, s1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, pos_y, s1);
    r.lhu(v0, pos_z, s1);
    r.lb(v1, vel_z, s1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, pos_z, s1);
    r.lhu(v0, vel_y, s1);
    r.nop();
    r.addiu(v0, v0, 3);                               // gravity
    r.sh(v0, vel_y, s1);
    r.lbu(v0, life, s1);                              // spin follows the life left
    r.nop();
    r.sll(v0, v0, 7);
    r.andi(v0, v0, 0xFFF);
    r.sh(v0, sp_angles, s0);
    r.sh(v0, sp_angles + 2, s0);
    r.sh(v0, sp_angles + 4, s0);
    r.addiu(a0, s0, sp_angles);
    JAL(res_make_rot_matrix, r.move(a1, s0));
  // the record's place
  PSX_PARTICLE_TO_VIEW(A::pass + 0x260, s1, s0, pos_x, pos_y, pos_z, sp_matrix, sp_view)
  BLOCK(A::pass + 0x298, 23)                          // project shape index & 3
    r.andi(v0, s6, 3);
    r.sll(v0, v0, 5);
    r.addu(v0, s0, v0);
    r.lwc2(0, sp_shapes, v0);
    r.lwc2(1, sp_shapes + 4, v0);
    r.lwc2(2, sp_shapes + 8, v0);
    r.lwc2(3, sp_shapes + 12, v0);
    r.lwc2(4, sp_shapes + 16, v0);
    r.lwc2(5, sp_shapes + 20, v0);
    r.nop();
    r.nop();
    r.cop2(rtpt);
    r.swc2(12, sp_sxy0, s0);
    r.swc2(13, sp_sxy1, s0);
    r.swc2(14, sp_sxy2, s0);
    r.mfc2(v0, 19);                                   // the third vertex's depth
    r.nop();
    r.sra(v0, v0, 2);
    r.sw(v0, sp_slot, s0);
    r.addiu(v0, v0, -1);
    r.sltiu(v0, v0, 4095);
    BEQ(v0, zero, A::pass + 0x3D8, r.nop());          // slot outside 1..4095: not drawn
  BLOCK(A::pass + 0x2F4, 57)
    // the triangle and its draw mode, drawn before it
    PSX_SHADED_TRIANGLE(s0, sp_sxy0, sp_sxy1, sp_sxy2, 0x32648080u, 0x00405050u, 0x00182020u, link_packet)
  BLOCK(A::pass + 0x3D8, 3)
    r.addiu(s6, s6, -1);
    BGEZ(s6, A::pass + 0x1D8, r.addiu(s1, s1, -12));
  BLOCK(A::pass + 0x3E4, 14)
    r.lui(v0, hi(gv_main));
    r.sw(s3, lo(gv_main + main_rec::packet_ptr), v0);
    r.restore(0x10, s0, s1, s2, s3, s4, s5, s6, s7, ra);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

}  // namespace area02
