// The bouncing particle pool: 16 records of 12 bytes (guest/area03/pool.h,
// bounce_particle_rec) in the carrier's own data, walked from record 15 down to record 0.
// area03 and area16 carry all four routines at the same addresses; setpiece4 carries the
// spawn, the frame step and the burst 0x3D60 higher, with its own pool. The layout gives
// the starts and the pool's address.
//
//   A::free_all  leaf: every life byte 0, record 15 down to 0; v0 = 0.
//   A::spawn     a0 = centre (three s16), a1 = count. Floor under the centre from
//                res_get_floor_height; every free record from 15 down is filled from seven
//                draws of gv_rand_seed (life 40 + b5, floor_y, x + (h - 128) / 4,
//                y - (h - 128) / 4, z + (h - 128) / 4, vel_x (h - 128) / 8, vel_y -24 - b5,
//                vel_z (h - 128) / 8; divisions toward zero) and the count lowered; the walk
//                ends when the count reaches exactly 0 or after record 0, so a count of 0
//                fills every free record. Frame 40 bytes: s0 (count) at sp+0x10, s1 (z) +0x14,
//                s2 (y) +0x18, s3 (x) +0x1C, ra +0x20; the floor in t0.
//   A::burst     a0, a1, a2 = x, y, z: the point (x, y - 96, z) on the stack (zeroed by
//                res_memset first), spawn(point, 16), res_spawn_effect(274, point),
//                res_start_point_effect(point, 5, 128, 0). Frame 40 bytes: the point at
//                sp+0x10, s0..s2 (x, y, z) +0x18..+0x20, ra +0x24.
//   A::pass      once per frame: the view matrix copied to scratchpad +0x20, the four shapes
//                written at +0x48, then every live record: life - 1, pos + vel, vel_y + 4 (8
//                bits); floor contact (floor_y < y) sets y = floor_y, vel_y = -vel_y / 3,
//                res_spawn_effect(4, record), one draw with res_play_sound(103) when b2 is 0,
//                and frees the record unless vel_y < -11. Then the spin (life << 7) & 0xFFF
//                about all axes, view x record into the GTE, RTPT of shape index & 3, depth
//                d = SZ3 >> 2; for d in 1..4095 a shaded semi-transparent triangle (0x32) and
//                after it a draw-mode packet (0xE1000220) linked into entry d of the table of
//                main_rec.buf_index. main_rec.packet_ptr stored back once; no room check (the
//                resident program sizes the packet area). v0 = 0. Frame 56 bytes: s0..s7 at
//                sp+0x10..0x2C, fp +0x30, ra +0x34; s0 = record, s1 = the scratchpad, s2 =
//                packet + 4, s3 = packet, s4 = 0x00FFFFFF, s5 = ordering table, s6 = index,
//                s7 = 0xFF000000, fp = 0x800B0000 (the seed's page).
#pragma once

#include "psx_routine.h"
#include "shared/particle_draw.h"
#include "shared/seed_advance.h"
#include "guest/area03/pool.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area03 {
using namespace psx;

namespace bounce_pool {
constexpr uint32_t last = bounce_particle_count - 1;
constexpr int16_t life = bounce_particle_rec::life;
constexpr int16_t px = bounce_particle_rec::x, py = bounce_particle_rec::y, pz = bounce_particle_rec::z;
constexpr int16_t floor_y = bounce_particle_rec::floor_y;
constexpr int16_t vx = bounce_particle_rec::vel_x, vy = bounce_particle_rec::vel_y, vz = bounce_particle_rec::vel_z;
constexpr int16_t seed = lo(gv_rand_seed);           // from the base hi(gv_rand_seed) << 16
constexpr uint32_t scratch = 0x1F800000;
// scratchpad offsets of the frame step
constexpr int16_t sp_matrix = 0x00, sp_view = 0x20, sp_angles = 0x40, sp_shapes = 0x48;
constexpr int16_t sp_sxy0 = 0xC8, sp_sxy1 = 0xCC, sp_sxy2 = 0xD0, sp_depth = 0xD4;
constexpr uint32_t ot_base = gv_main + main_rec::buf + frame_buf_rec::ot;   // buffer 0's table
constexpr uint32_t rtpt = 0x0280030;
constexpr int16_t burst_rise = 96;                   // the burst point lies this far above y
}  // namespace bounce_pool

PSX_CODE(bounce_free_all)
  using namespace bounce_pool;
  BLOCK(A::free_all, 4)
    r.li(v0, last);
    r.li(a0, -1);
    r.lui(v1, hi(A::pool + 12 * last));
    r.addiu(v1, v1, lo(A::pool + 12 * last));
  BLOCK(A::free_all + 0x10, 4)
    r.sb(zero, life, v1);
    r.addiu(v0, v0, -1);
    BNE(v0, a0, A::free_all + 0x10, r.addiu(v1, v1, -12));
  BLOCK(A::free_all + 0x20, 2)
    JR(ra, r.move(v0, zero));
PSX_END

// One draw of gv_rand_seed into RD from the page in a1 (T scratch): the new seed stored back.
#define BOUNCE_DRAW(RD, T)               \
    r.lhu(RD, bounce_pool::seed, a1);    \
    r.nop();                             \
    r.sll(T, RD, 2);                     \
    r.addu(RD, RD, T);                   \
    r.addiu(RD, RD, 1);                  \
    r.sh(RD, bounce_pool::seed, a1)

// The next draw from a seed already loaded into RD (T scratch).
#define BOUNCE_STEP(RD, T)               \
    r.sll(T, RD, 2);                     \
    r.addu(RD, RD, T);                   \
    r.addiu(RD, RD, 1);                  \
    r.sh(RD, bounce_pool::seed, a1)

PSX_CODE(bounce_spawn)
  using namespace bounce_pool;
  BLOCK(A::spawn, 16)
    r.addiu(sp, sp, -40);
    r.sw(s3, 28, sp);
    r.lhu(s3, 0, a0);                                 // centre x, y, z kept zero-extended
    r.sw(s2, 24, sp);
    r.lhu(s2, 2, a0);
    r.sw(s1, 20, sp);
    r.lhu(s1, 4, a0);
    r.sw(s0, 16, sp);
    r.move(s0, a1);                                   // how many are wanted
    r.sw(ra, 32, sp);
    r.sll(a1, s2, 16);
    r.sra(a1, a1, 16);
    r.lh(a2, 4, a0);
    r.lh(a0, 0, a0);
    JAL(res_get_floor_height, r.nop());
  BLOCK(A::spawn + 0x40, 5)
    r.move(t0, v0);                                   // the floor under the centre
    r.li(t1, last);
    r.lui(a2, hi(A::pool + 12 * last));
    r.addiu(a2, a2, lo(A::pool + 12 * last));
    r.lui(a1, hi(gv_rand_seed));
  BLOCK(A::spawn + 0x54, 4)                           // loop head: live records are passed over
    r.lbu(v0, life, a2);
    r.nop();
    BNE(v0, zero, A::spawn + 0x1C8, r.nop());
  BLOCK(A::spawn + 0x64, 22)
    BOUNCE_DRAW(v0, v1);                              // life 40..71
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 31);
    r.addiu(v0, v0, 40);
    r.sb(v0, life, a2);
    r.sh(t0, floor_y, a2);
    BOUNCE_DRAW(v0, v1);                              // x
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addiu(v0, v0, -128);
    BGEZ(v0, A::spawn + 0xC0, r.lhu(v1, seed, a1));   // the next draw loaded in the delay slot
  BLOCK(A::spawn + 0xBC, 1)
    r.addiu(v0, v0, 3);                               // toward zero
  BLOCK(A::spawn + 0xC0, 12)
    r.sra(v0, v0, 2);
    r.addu(v0, s3, v0);
    r.sh(v0, px, a2);
    BOUNCE_STEP(v1, a0);                              // y
    r.andi(v1, v1, 0xFFFF);
    r.srl(v1, v1, 8);
    r.addiu(v0, v1, -128);
    BGEZ(v0, A::spawn + 0xF4, r.lhu(v1, seed, a1));
  BLOCK(A::spawn + 0xF0, 1)
    r.addiu(v0, v0, 3);
  BLOCK(A::spawn + 0xF4, 12)
    r.sra(v0, v0, 2);
    r.subu(v0, s2, v0);
    r.sh(v0, py, a2);
    BOUNCE_STEP(v1, a0);                              // z
    r.andi(v1, v1, 0xFFFF);
    r.srl(v1, v1, 8);
    r.addiu(v0, v1, -128);
    BGEZ(v0, A::spawn + 0x128, r.lhu(v1, seed, a1));
  BLOCK(A::spawn + 0x124, 1)
    r.addiu(v0, v0, 3);
  BLOCK(A::spawn + 0x128, 12)
    r.sra(v0, v0, 2);
    r.addu(v0, s1, v0);
    r.sh(v0, pz, a2);
    BOUNCE_STEP(v1, a0);                              // vel_x
    r.andi(v1, v1, 0xFFFF);
    r.srl(v1, v1, 8);
    r.addiu(v0, v1, -128);
    BGEZ(v0, A::spawn + 0x15C, r.lhu(v1, seed, a1));
  BLOCK(A::spawn + 0x158, 1)
    r.addiu(v0, v0, 7);
  BLOCK(A::spawn + 0x15C, 22)
    r.sra(v0, v0, 3);
    r.sb(v0, vx, a2);
    BOUNCE_STEP(v1, a0);                              // vel_y -24..-55
    r.srl(v1, v1, 8);
    r.andi(v1, v1, 31);
    r.li(v0, -24);
    r.subu(v0, v0, v1);
    r.sb(v0, vy, a2);
    BOUNCE_DRAW(v0, v1);                              // vel_z
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addiu(v0, v0, -128);
    BGEZ(v0, A::spawn + 0x1B8, r.nop());
  BLOCK(A::spawn + 0x1B4, 1)
    r.addiu(v0, v0, 7);
  BLOCK(A::spawn + 0x1B8, 4)
    r.sra(v0, v0, 3);
    r.addiu(s0, s0, -1);                              // one fewer wanted
    BEQ(s0, zero, A::spawn + 0x1D4, r.sb(v0, vz, a2)); // exactly 0: done
  BLOCK(A::spawn + 0x1C8, 3)                          // next record down
    r.addiu(t1, t1, -1);
    BGEZ(t1, A::spawn + 0x54, r.addiu(a2, a2, -12));
  BLOCK(A::spawn + 0x1D4, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

#undef BOUNCE_DRAW
#undef BOUNCE_STEP

PSX_CODE(bounce_burst)
  using namespace bounce_pool;
  BLOCK(A::burst, 12)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(s1, 28, sp);
    r.move(s1, a1);
    r.sw(s2, 32, sp);
    r.move(s2, a2);
    r.sw(ra, 36, sp);
    r.addiu(a0, sp, 16);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(A::burst + 0x30, 7)
    r.addiu(a0, sp, 16);
    r.addiu(v0, s1, -burst_rise);
    r.sh(s0, 16, sp);                                 // the point: x, y - 96, z
    r.sh(v0, 18, sp);
    r.sh(s2, 20, sp);
    JAL(A::spawn, r.li(a1, 16));
  BLOCK(A::burst + 0x4C, 3)
    r.li(a0, bounce_burst_effect);
    JAL(res_spawn_effect, r.addiu(a1, sp, 16));
  BLOCK(A::burst + 0x58, 5)
    r.addiu(a0, sp, 16);
    r.li(a1, 5);
    r.li(a2, 128);
    JAL(res_start_point_effect, r.move(a3, zero));
  BLOCK(A::burst + 0x6C, 6)
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// Links the packet at s3 into entry d (read from the scratchpad) of the table at s5.
PSX_INLINE void bounce_link_packet(Cpu& r) {
    using namespace bounce_pool;
    shared::ot_link_packet(r, sp_depth, s1, s5, s3, s4, s7);
}

// The three vertices of a shape at v1 + 32 k: x, y and 0 for z each.
PSX_INLINE void bounce_shape(Cpu& r, int16_t k, Reg x0, Reg y0, Reg x1, Reg y1, Reg x2, Reg y2) {
    const int16_t at = static_cast<int16_t>(32 * k);
    r.sh(x0, at + 0, v1);
    r.sh(y0, at + 2, v1);
    r.sh(zero, at + 4, v1);
    r.sh(x1, at + 8, v1);
    r.sh(y1, at + 10, v1);
    r.sh(zero, at + 12, v1);
    r.sh(x2, at + 16, v1);
    r.sh(y2, at + 18, v1);
    r.sh(zero, at + 20, v1);
}

PSX_CODE(bounce_pass)
  using namespace bounce_pool;
  BLOCK(A::pass, 97)
    r.addiu(sp, sp, -56);
    r.save(0x10, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    r.lui(s1, hi(scratch));
    r.lui(fp, hi(gv_rand_seed));
    r.lui(v0, hi(gv_view_matrix));
    r.addiu(v0, v0, lo(gv_view_matrix));
    _Pragma("GCC unroll 64")
    for (int16_t k = 0; k < 32; k += 8) {             // the view matrix, two words at a time
        r.lw(t0, k, v0);
        r.lw(t1, static_cast<int16_t>(k + 4), v0);
        r.sw(t0, static_cast<int16_t>(sp_view + k), s1);
        r.sw(t1, static_cast<int16_t>(sp_view + k + 4), s1);
    }
    r.addiu(v1, s1, sp_shapes);                       // the four shapes
    r.li(t0, -28);
    r.li(t1, 28);
    r.li(t2, -56);
    r.li(t3, 56);
    r.li(t4, -9);
    r.li(t5, 9);
    r.li(t6, 84);
    r.li(t7, -14);
    r.li(t8, 14);
    bounce_shape(r, 0, t0, t0, t1, t0, zero, t1);     // (-28, -28), (28, -28), (0, 28)
    bounce_shape(r, 1, t2, t2, t3, t2, zero, t3);     // (-56, -56), (56, -56), (0, 56)
    bounce_shape(r, 2, t4, t2, t5, t2, zero, t6);     // (-9, -56), (9, -56), (0, 84)
    bounce_shape(r, 3, t7, t7, t8, t7, zero, t8);     // (-14, -14), (14, -14), (0, 14)
    r.lui(s4, 0x00FF);
    r.ori(s4, s4, 0xFFFF);
    r.lui(s7, 0xFF00);
    r.lui(v1, hi(gv_main));
    r.lw(v0, lo(gv_main + main_rec::buf_index), v1);
    r.nop();
    r.sll(a0, v0, 4);                                 // 16504 x buffer index
    r.subu(a0, a0, v0);
    r.sll(v0, v0, 11);
    r.addu(a0, a0, v0);
    r.sll(a0, a0, 3);
    r.lui(v0, hi(ot_base));
    r.addiu(v0, v0, lo(ot_base));
    r.addu(s5, a0, v0);                               // the table being built
    r.lw(s3, lo(gv_main + main_rec::packet_ptr), v1);
    r.nop();
    r.addiu(s2, s3, 4);
    r.li(s6, last);
    r.lui(s0, hi(A::pool + 12 * last));
    r.addiu(s0, s0, lo(A::pool + 12 * last));
  BLOCK(A::pass + 0x184, 4)                           // loop head: free records are passed over
    r.lbu(v0, life, s0);
    r.nop();
    BEQ(v0, zero, A::pass + 0x450, r.addiu(v0, v0, -1));
  BLOCK(A::pass + 0x194, 26)
    r.sb(v0, life, s0);
    r.lhu(v0, px, s0);                                // move
    r.lb(v1, vx, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, px, s0);
    r.lhu(v0, py, s0);
    r.lb(v1, vy, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, py, s0);
    r.lhu(v0, pz, s0);
    r.lb(v1, vz, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, pz, s0);
    r.lbu(v0, vy, s0);                                // gravity, 8 bits wide
    r.nop();
    r.addiu(v0, v0, 4);
    r.sb(v0, vy, s0);
    r.lh(v0, py, s0);
    r.lh(v1, floor_y, s0);
    r.nop();
    r.slt(v0, v1, v0);
    BEQ(v0, zero, A::pass + 0x278, r.nop());          // not below the floor: drawn
  BLOCK(A::pass + 0x1FC, 14)                          // floor contact: bounce at a third
    r.sh(v1, py, s0);
    r.lb(v0, vy, s0);
    r.nop();
    r.subu(v0, zero, v0);
    r.lui(v1, 0x5555);
    r.ori(v1, v1, 0x5556);
    r.mult(v0, v1);
    r.sra(v0, v0, 31);
    r.mfhi(v1);
    r.subu(v1, v1, v0);                               // -vel_y / 3 toward zero
    r.sb(v1, vy, s0);
    r.li(a0, bounce_floor_effect);
    JAL(res_spawn_effect, r.move(a1, s0));
  BLOCK(A::pass + 0x234, 10)
    r.lhu(v0, seed, fp);
    r.nop();
    SEED_STEP_SWAPPED(v0, v1, seed, fp);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 3);
    BNE(v0, zero, A::pass + 0x264, r.nop());          // the sound one contact in four
  BLOCK(A::pass + 0x25C, 2)
    JAL(res_play_sound, r.li(a0, bounce_floor_sound));
  BLOCK(A::pass + 0x264, 5)
    r.lb(v0, vy, s0);
    r.nop();
    r.slti(v0, v0, -11);
    BEQ(v0, zero, A::pass + 0x498, r.nop());          // too weak a bounce: freed
  BLOCK(A::pass + 0x278, 18)                          // the spin follows the life left
    _Pragma("GCC unroll 64")
    for (int16_t k = 0; k < 6; k += 2) {
        r.lbu(v0, life, s0);
        r.nop();
        r.sll(v0, v0, 7);
        r.andi(v0, v0, 0xFFF);
        r.sh(v0, static_cast<int16_t>(sp_angles + k), s1);
    }
    r.addiu(a0, s1, sp_angles);
    JAL(res_make_rot_matrix, r.move(a1, s1));
  // the record's place
  PSX_PARTICLE_TO_VIEW(A::pass + 0x2C0, s0, s1, px, py, pz, sp_matrix, sp_view)
  BLOCK(A::pass + 0x2F8, 29)                          // project shape index & 3
    r.andi(v0, s6, 3);
    r.sll(v0, v0, 5);
    r.addu(v0, s1, v0);
    r.addiu(v0, v0, sp_shapes);
    r.addiu(v1, v0, 8);
    r.addiu(a0, v0, 16);
    r.lwc2(0, 0, v0);
    r.lwc2(1, 4, v0);
    r.lwc2(2, 0, v1);
    r.lwc2(3, 4, v1);
    r.lwc2(4, 0, a0);
    r.lwc2(5, 4, a0);
    r.nop();
    r.nop();
    r.cop2(rtpt);
    r.addiu(a1, s1, sp_sxy0);
    r.addiu(a2, s1, sp_sxy1);
    r.addiu(a3, s1, sp_sxy2);
    r.swc2(12, 0, a1);
    r.swc2(13, 0, a2);
    r.swc2(14, 0, a3);
    r.mfc2(v0, 19);                                   // the third vertex's depth
    r.nop();
    r.sra(v0, v0, 2);
    r.sw(v0, sp_depth, s1);
    r.addiu(v0, v0, -1);
    r.sltiu(v0, v0, 4095);
    BEQ(v0, zero, A::pass + 0x450, r.nop());          // depth outside 1..4095: not drawn
  BLOCK(A::pass + 0x36C, 57)
    // the triangle and its draw mode, drawn before it
    PSX_SHADED_TRIANGLE(s1, sp_sxy0, sp_sxy1, sp_sxy2, 0x323C8028u, 0x001E4014u, 0x000A1C00u, bounce_link_packet)
  BLOCK(A::pass + 0x450, 3)
    r.addiu(s6, s6, -1);
    BGEZ(s6, A::pass + 0x184, r.addiu(s0, s0, -12));
  BLOCK(A::pass + 0x45C, 15)
    r.lui(v0, hi(gv_main));
    r.sw(s3, lo(gv_main + main_rec::packet_ptr), v0);
    r.restore(0x10, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 56));
  BLOCK(A::pass + 0x498, 2)                           // freed at the floor
    J(A::pass + 0x450, r.sb(zero, life, s0));
PSX_END

}  // namespace area03
