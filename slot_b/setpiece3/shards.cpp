// The shield's shards: 32 small tumbling blue triangles in gv_sp3_shards (sp3_shard_rec,
// 12 bytes; free while life is 0), both routines walking the pool from shard 31 down to 0.
//
// Spawn (guest 0x801407E4; a0 = a point of three s16, a1 = shards wanted, at least 1). The
// floor under the point, res_get_floor_height(x, y, z), holds for the whole burst. Every free
// shard, until the wanted count is used up, is filled from seven advances of gv_rand_seed
// (seed := seed x 5 + 1, stored as 16 bits; b = new >> 8): life = (b & 31) + 40; floor_y =
// the floor; x = px + o, y = py - o, z = pz + o with o = (b - 128) / 2 toward zero, one draw
// each; vel x = (b - 128) / 4 toward zero; vel y = -(b & 31) - 24 (upward); vel z as vel x.
// Positions wrap at 16 bits, velocities are bytes. A request larger than the free shards is
// not remembered. Frame 40 bytes: s0 (the point) at sp+16, s1 (wanted) +20, s2 (the shard)
// +24, s3 (its index) +28, ra +32; in the loop a3 = the seed's page, t1..t3 = the point,
// t4 = the floor.
//
// Update and draw (guest 0x801409D4), once per frame. The scratchpad holds one call's work:
// the shard's matrix_rec at 0x1F800000, the copy of gv_view_matrix at +0x20, three angles at
// +0x40, four shapes at +0x48 (32 bytes each, vertex k at +8k: s16 x, y, z), SXY0-2 at +0xC8
// and the ordering-table slot d at +0xD4. One draw of the seed per call gives the size
// r = (b & 31) + 11, with t = r / 3 and h = r / 2:
//   shape 0 (-r, -r), (r, -r), (0, r)        shape 1 (-2r, -2r), (2r, -2r), (0, 2r)
//   shape 2 (-t, -2r), (t, -2r), (0, 3r)     shape 3 (-h, -h), (h, -h), (0, h)   (z = 0)
// For every live shard: life - 1; x, y, z += vel (sign-extended, 16-bit), then vel y + 4 as
// a byte (it wraps from 127 to -128). Below its floor (floor_y < y, signed): y := floor_y
// and vel y := -vel y / 3 toward zero; a rebound not below -11 ends the shard (life 0, not
// drawn). Otherwise it turns by (life x 128) & 0xFFF about all three axes
// (res_make_rot_matrix), takes its position as translation, has the view copy put in front
// (res_mul_matrix) and loaded (res_load_rotation, res_load_translation); RTPT projects shape
// i & 3 and d = SZ3 >> 2. With 1 <= d <= 4095 two packets go at the cursor, each linked at
// the head of slot d of the current frame buffer's table: the shaded semi-transparent
// triangle (7 words: colours 0x28/0x96/0xEE, 0x14/0x6E/0xB8, 0x00/0x1E/0x3A), then the draw
// mode 0xE1000220 (additive), so the mode comes first in the slot. No room check: at most
// 32 x 36 bytes per call. main_rec.packet_ptr is written back at the end.
// Frame 56 bytes: s0-s7 at sp+16..+44, ra +48. Across the calls s0 = the scratchpad, s1 =
// the shard, s2 = cursor + 28 (the draw-mode packet), s3 = the cursor, s4 = slot 0 of the
// table, s5 = the shard's index, s6 = 0x00FFFFFF, s7 = 0xFF000000.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece3/records.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint32_t last = sp3_shard_count - 1;
constexpr int16_t last_offset = last * sp3_shard_rec::size;
constexpr int16_t stride = sp3_shard_rec::size;
constexpr int16_t pos_x = sp3_shard_rec::pos_x, pos_y = sp3_shard_rec::pos_y, pos_z = sp3_shard_rec::pos_z;
constexpr int16_t floor_y = sp3_shard_rec::floor_y, life = sp3_shard_rec::life;
constexpr int16_t vel_x = sp3_shard_rec::vel, vel_y = sp3_shard_rec::vel + 1, vel_z = sp3_shard_rec::vel + 2;
constexpr int16_t seed = lo(gv_rand_seed);

constexpr int16_t life_base = 40;
constexpr int16_t lift_base = -24;                   // vel y = -(b & 31) - 24
constexpr int16_t gravity = 4;
constexpr int16_t slowest_rebound = -11;             // a rebound not below this ends the shard
constexpr int16_t size_base = 11;

// The scratchpad of the update: one call's work space.
constexpr uint16_t scratch_hi = 0x1F80;
constexpr int16_t sp_matrix = 0x00, sp_view = 0x20, sp_angles = 0x40, sp_shapes = 0x48;
constexpr int16_t sp_sxy = 0xC8, sp_slot = 0xD4;

constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t ot_first0 = gv_main + main_rec::buf + frame_buf_rec::ot;  // slot 0 of buffer 0

constexpr uint8_t triangle_words = 6;
constexpr uint32_t triangle_cmd = 0x32EE9628;        // shaded, semi-transparent; vertex 0 colour
constexpr uint32_t vertex1_colour = 0x00B86E14;
constexpr uint32_t vertex2_colour = 0x003A1E00;
constexpr int16_t triangle_size = 28;
constexpr uint32_t draw_mode = 0xE1000220;           // additive, dithering, texture page 0
constexpr int16_t shard_packets = 36;

constexpr uint32_t spawn_next = 0x801409AC, spawn_done = 0x801409B8, spawn_head = 0x80140838;
constexpr uint32_t update_head = 0x80140BA0, update_turn = 0x80140C70, update_next = 0x80140E2C;
}  // namespace

// One advance of the seed: v0 = the new seed (the delay slot of the load is `fill`, the
// store of the value before).
#define SHARD_DRAW(fill)                          \
    r.lhu(v1, seed, a3);                          \
    fill;                                         \
    r.sll(v0, v1, 2);                             \
    r.addu(v0, v0, v1);                           \
    r.addiu(v0, v0, 1);                           \
    r.sh(v0, seed, a3)

// v0 := (b - 128) / 2^k toward zero, b = v0 >> 8.
#define SHARD_HALF(rd, op, centre)                \
    r.srl(v0, v0, 8);                             \
    r.andi(v0, v0, 0xFF);                         \
    r.addiu(v0, v0, -128);                        \
    r.srl(v1, v0, 31);                            \
    r.addu(v0, v0, v1);                           \
    r.sra(v0, v0, 1);                             \
    r.op(rd, centre, v0)
#define SHARD_QUARTER()                           \
    r.srl(v0, v0, 8);                             \
    r.andi(v0, v0, 0xFF);                         \
    r.addiu(v0, v0, -128);                        \
    r.sra(v1, v0, 31);                            \
    r.srl(v1, v1, 30);                            \
    r.addu(v0, v0, v1);                           \
    r.sra(v0, v0, 2)

PSX_ROUTINE(801407E4, 80140824)
  BLOCK(0x801407E4, 16)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.move(s1, a1);                                   // shards wanted
    r.sw(s2, 24, sp);
    r.la(s2, gv_sp3_shards);
    r.addiu(s2, s2, last_offset);                     // shard 31
    r.sw(s3, 28, sp);
    r.li(s3, last);
    r.sw(ra, 32, sp);
    r.lh(a0, 0, s0);
    r.lh(a1, 2, s0);
    JAL(res_get_floor_height, r.lh(a2, 4, s0));
  BLOCK(0x80140824, 5)                                // the floor holds for the whole burst
    r.move(t4, v0);
    r.lui(a3, hi(gv_rand_seed));
    r.lhu(t1, 0, s0);
    r.lhu(t2, 2, s0);
    r.lhu(t3, 4, s0);
  BLOCK(0x80140838, 4)                                // shard i (loop head)
    r.lbu(v0, life, s2);
    r.nop();
    BNE(v0, zero, spawn_next, r.nop());
  BLOCK(0x80140848, 89)                               // free: seven draws fill it
    SHARD_DRAW(r.nop());                              // life
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 31);
    r.addiu(v0, v0, life_base);
    r.sh(t4, floor_y, s2);
    SHARD_DRAW(r.sb(v0, life, s2));                   // x
    SHARD_HALF(v0, addu, t1);
    SHARD_DRAW(r.sh(v0, pos_x, s2));                  // y
    SHARD_HALF(v0, subu, t2);
    SHARD_DRAW(r.sh(v0, pos_y, s2));                  // z
    SHARD_HALF(v0, addu, t3);
    SHARD_DRAW(r.sh(v0, pos_z, s2));                  // vel x
    SHARD_QUARTER();
    SHARD_DRAW(r.sb(v0, vel_x, s2));                  // vel y
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 31);
    r.subu(v0, zero, v0);
    r.addiu(v0, v0, lift_base);
    SHARD_DRAW(r.sb(v0, vel_y, s2));                  // vel z
    SHARD_QUARTER();
    r.sb(v0, vel_z, s2);
    r.addiu(s1, s1, -1);
    BEQ(s1, zero, spawn_done, r.nop());               // the wanted count is used up
  BLOCK(0x801409AC, 3)                                // next shard
    r.addiu(s3, s3, -1);
    BGEZ(s3, spawn_head, r.addiu(s2, s2, -stride));
  BLOCK(0x801409B8, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

#undef SHARD_DRAW
#undef SHARD_HALF
#undef SHARD_QUARTER

// One vertex of the shape table: x and y from registers, z = 0.
#define SHARD_VERTEX(shape, k, rx, ry)                                                 \
    r.sh(rx, sp_shapes + 32 * (shape) + 8 * (k), s0);                                  \
    r.sh(ry, sp_shapes + 32 * (shape) + 8 * (k) + 2, s0);                              \
    r.sh(zero, sp_shapes + 32 * (shape) + 8 * (k) + 4, s0)

PSX_ROUTINE(801409D4, 80140C98, 80140CC0, 80140CC8, 80140CD0)
  BLOCK(0x801409D4, 115)
    r.addiu(sp, sp, -56);
    r.save(16, s0, s1, s2, s3, s4, s5, s6, s7, ra);
    r.lui(s0, scratch_hi);
    r.li(s5, last);
    r.la(v0, gv_sp3_shards);
    r.sll(v1, s5, 1);
    r.addu(v1, v1, s5);
    r.sll(v1, v1, 2);                                 // 12 x 31
    r.addu(s1, v1, v0);                               // shard 31
    r.lui(v0, hi(packet_ptr));
    r.lw(s3, lo(packet_ptr), v0);                     // the cursor
    r.lui(s6, 0x00FF);
    r.ori(s6, s6, 0xFFFF);
    r.lui(s7, 0xFF00);
    r.addiu(s2, s3, triangle_size);
    // the view matrix, eight words
    r.la(v0, gv_view_matrix);
    MATRIX_COPY_WORDS(0, sp_view);
    MATRIX_COPY_WORDS(16, sp_view);
    // this call's size: r in a0, t = r / 3 in a1, h = r / 2 in a2
    r.lui(v1, hi(gv_rand_seed));
    r.lhu(v0, seed, v1);
    r.nop();
    r.sll(a0, v0, 2);
    r.addu(v0, v0, a0);
    r.addiu(v0, v0, 1);
    r.andi(v0, v0, 0xFFFF);
    r.sh(v0, seed, v1);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 31);
    r.addiu(a0, v0, size_base);
    r.lui(v1, 0x5555);
    r.ori(v1, v1, 0x5556);
    r.mult(a0, v1);
    r.sra(t1, a0, 31);
    r.mfhi(v1);
    r.subu(a1, v1, t1);
    r.srl(v0, a0, 31);
    r.addu(v0, a0, v0);
    r.sra(a2, v0, 1);
    // the four shapes
    r.subu(t0, zero, a0);                             // -r
    r.sll(t1, a0, 1);                                 // 2r
    r.subu(t2, zero, t1);                             // -2r
    r.subu(t3, zero, a1);                             // -t
    r.addu(t4, t1, a0);                               // 3r
    r.subu(t5, zero, a2);                             // -h
    SHARD_VERTEX(0, 0, t0, t0);
    SHARD_VERTEX(0, 1, a0, t0);
    SHARD_VERTEX(0, 2, zero, a0);
    SHARD_VERTEX(1, 0, t2, t2);
    SHARD_VERTEX(1, 1, t1, t2);
    SHARD_VERTEX(1, 2, zero, t1);
    SHARD_VERTEX(2, 0, t3, t2);
    SHARD_VERTEX(2, 1, a1, t2);
    SHARD_VERTEX(2, 2, zero, t4);
    SHARD_VERTEX(3, 0, t5, t5);
    SHARD_VERTEX(3, 1, a2, t5);
    SHARD_VERTEX(3, 2, zero, a2);
    // slot 0 of the current frame buffer's ordering table
    r.lui(v1, hi(buf_index));
    r.lw(v1, lo(buf_index), v1);
    r.nop();
    FB_TIMES_BUF(v0, v1);                             // 16504 b
    r.lui(v1, hi(ot_first0));
    r.addiu(v1, v1, lo(ot_first0));
    r.addu(s4, v0, v1);
  BLOCK(0x80140BA0, 4)                                // shard i (loop head)
    r.lbu(v0, life, s1);
    r.nop();
    BEQ(v0, zero, update_next, r.nop());
  BLOCK(0x80140BB0, 29)                               // live: a frame off, the move, gravity
    r.lbu(v0, life, s1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sb(v0, life, s1);
    r.lhu(v0, pos_x, s1);
    r.lb(v1, vel_x, s1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, pos_x, s1);
    r.lhu(v0, pos_y, s1);
    r.lb(v1, vel_y, s1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, pos_y, s1);
    r.lhu(v0, pos_z, s1);
    r.lb(v1, vel_z, s1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, pos_z, s1);
    r.lbu(v0, vel_y, s1);
    r.nop();
    r.addiu(v0, v0, gravity);
    r.sb(v0, vel_y, s1);                              // a byte: 127 wraps to -128
    r.lh(v1, pos_y, s1);
    r.lh(v0, floor_y, s1);
    r.nop();
    r.slt(v0, v0, v1);                                // below the floor
    BEQ(v0, zero, update_turn, r.nop());
  BLOCK(0x80140C24, 16)                               // onto the floor, rebound a third
    r.lhu(v0, floor_y, s1);
    r.nop();
    r.sh(v0, pos_y, s1);
    r.lb(v0, vel_y, s1);
    r.nop();
    r.subu(v0, zero, v0);
    r.lui(v1, 0x5555);
    r.ori(v1, v1, 0x5556);
    r.mult(v0, v1);
    r.sra(v0, v0, 31);
    r.mfhi(t0);
    r.subu(v0, t0, v0);                               // toward zero
    r.sb(v0, vel_y, s1);
    r.slti(v0, v0, slowest_rebound);
    BNE(v0, zero, update_turn, r.nop());
  BLOCK(0x80140C64, 3)                                // too slow: the shard ends here
    r.sb(zero, life, s1);
    J(update_next, r.nop());
  BLOCK(0x80140C70, 10)                               // turn by what is left of its life
    r.lbu(v0, life, s1);
    r.nop();
    r.sll(v0, v0, 7);
    r.andi(v0, v0, 0xFFF);
    r.sh(v0, sp_angles, s0);
    r.sh(v0, sp_angles + 2, s0);
    r.sh(v0, sp_angles + 4, s0);
    r.addiu(a0, s0, sp_angles);
    JAL(res_make_rot_matrix, r.move(a1, s0));
  BLOCK(0x80140C98, 10)                               // the position as translation, then the view
    r.lh(v0, pos_x, s1);
    r.lh(v1, pos_y, s1);
    r.lh(a0, pos_z, s1);
    r.sw(v0, sp_matrix + matrix_rec::t, s0);
    r.sw(v1, sp_matrix + matrix_rec::t + 4, s0);
    r.sw(a0, sp_matrix + matrix_rec::t + 8, s0);
    r.addiu(a0, s0, sp_view);
    r.move(a1, s0);
    JAL(res_mul_matrix, r.move(a2, s0));
  BLOCK(0x80140CC0, 2)
    JAL(res_load_rotation, r.move(a0, s0));
  BLOCK(0x80140CC8, 2)
    JAL(res_load_translation, r.move(a0, s0));
  BLOCK(0x80140CD0, 23)                               // shape i & 3 through the GTE
    r.andi(v0, s5, 3);
    r.sll(v0, v0, 5);
    r.addu(v0, v0, s0);
    r.lwc2(gte_vxy0, sp_shapes + 0, v0);
    r.lwc2(gte_vz0, sp_shapes + 4, v0);
    r.lwc2(gte_vxy1, sp_shapes + 8, v0);
    r.lwc2(gte_vz1, sp_shapes + 12, v0);
    r.lwc2(gte_vxy2, sp_shapes + 16, v0);
    r.lwc2(gte_vz2, sp_shapes + 20, v0);
    r.nop();
    r.nop();
    r.cop2(gte_cmd_rtpt);
    r.swc2(gte_sxy0, sp_sxy + 0, s0);
    r.swc2(gte_sxy1, sp_sxy + 4, s0);
    r.swc2(gte_sxy2, sp_sxy + 8, s0);
    r.mfc2(v0, gte_sz3);
    r.nop();
    r.sra(v0, v0, 2);
    r.sw(v0, sp_slot, s0);                            // d
    r.lw(v0, sp_slot, s0);
    r.nop();
    BLEZ(v0, update_next, r.nop());
  BLOCK(0x80140D2C, 5)
    r.lw(v0, sp_slot, s0);
    r.nop();
    r.slti(v0, v0, 4096);
    BEQ(v0, zero, update_next, r.nop());
  BLOCK(0x80140D40, 59)                               // the triangle, then the draw mode, at slot d
    r.li(v0, triangle_words);
    r.sb(v0, 3, s3);
    r.lui(v0, static_cast<uint16_t>(triangle_cmd >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(triangle_cmd));
    r.sw(v0, 4, s3);
    r.lw(v0, sp_sxy + 0, s0);
    r.nop();
    r.sw(v0, 8, s3);
    r.lui(v0, static_cast<uint16_t>(vertex1_colour >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(vertex1_colour));
    r.sw(v0, 12, s3);
    r.lw(v0, sp_sxy + 4, s0);
    r.nop();
    r.sw(v0, 16, s3);
    r.lui(v0, static_cast<uint16_t>(vertex2_colour >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(vertex2_colour));
    r.sw(v0, 20, s3);
    r.lw(v0, sp_sxy + 8, s0);
    r.nop();
    r.sw(v0, 24, s3);
    r.lw(v0, sp_slot, s0);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v1, v0, s4);                               // slot d
    OT_LINK_MASKED(s3, v1);
    r.li(v0, 1);
    r.sb(v0, 3, s2);
    r.lui(v0, static_cast<uint16_t>(draw_mode >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(draw_mode));
    r.sw(v0, 4, s2);
    OT_LINK_MASKED(s2, v1);
    r.addiu(s3, s3, shard_packets);
    r.addiu(s2, s2, shard_packets);
  BLOCK(0x80140E2C, 4)                                // next shard
    r.addiu(s5, s5, -1);
    r.addiu(s1, s1, -stride);
    BGEZ(s5, update_head, r.nop());
  BLOCK(0x80140E3C, 13)
    r.lui(v0, hi(packet_ptr));
    r.sw(s3, lo(packet_ptr), v0);
    r.lw(ra, 48, sp);
    r.lw(s7, 44, sp);
    r.lw(s6, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

#undef SHARD_VERTEX
