// The scene library's particle burst, carried by setpiece1 to setpiece3 at their own
// addresses over their own table of 80 stage_particle_rec (A::particles, 12 bytes apart;
// a particle is free while its life byte is 0).
//
//   A::particles_empty  life := 0 for particles 79 down to 0; nothing else. Leaf.
//   A::particles_burst  (a0 = centre, three halfwords): every particle, 79 down to 0, live
//                       or not, is refilled from seven advances of gv_rand_seed (r = the new
//                       seed, b = r >> 8): life = (b & 31) + 40, x = cx + 2 (b - 128),
//                       y = cy - 2 (b - 128), z = cz + 2 (b - 128), vel_x = (b - 128) / 2
//                       (toward zero), vel_y = -(b & 63) - 32, vel_z as vel_x, drawn in that
//                       order and stored as life, x, y, vel_x, z, vel_y, vel_z. Leaf; t3, t2,
//                       t1 = the centre, a2 = the particle, t0 = particles left - 1, a3 = the
//                       seed's page.
//   A::particles_step   steps and draws the burst once per frame (below).
//
// The step, for particles 79 down to 0: a live particle (life L > 0) gets life L - 1, moves
// by its velocity (x += vel_x and z += vel_z as s8, y += vel_y; vel_y += 3; 16-bit wrap,
// stored x, y, z, vel_y), and turns by (L - 1) x 128 about every axis: res_make_rot_matrix
// fills the scratchpad matrix from the three angles, its translation takes the new x, y, z
// (s16 sign-extended), res_mul_matrix puts the copy of gv_view_matrix in front of it, and
// res_load_rotation / res_load_translation load the product into the GTE. RTPT projects
// shape i & 3; the ordering-table index n = SZ3 >> 2 is kept at 0x1F8000D4 and read back,
// and only 1 <= n <= 4095 gives the particle a semi-transparent shaded triangle (28 bytes:
// tag with 6 words, 0x32808080 and SXY0, 0x404040 and SXY1, 0 and SXY2) linked at the head
// of entry n of the current frame buffer's table. After the particles a draw-mode packet
// (tag with 1 word, 0xE1000200) goes to entry 0 on every call, and main_rec.packet_ptr moves
// past it.
//
// Frame 56 bytes: s0-s7 at sp+16..+44, ra at +48. Across the calls s0 = the scratchpad,
// s1 = the particle, s2 = packet cursor + 24, s3 = packet cursor, s4 = entry 0 of the
// ordering table, s5 = the particle's index, s6 = 0x00FFFFFF, s7 = 0xFF000000.
//
// Layout: A::particles_empty, A::particles_burst, A::particles_step (code), A::particles
// (the table).
#pragma once

#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/frame_buffer.h"
#include "guest/setpiece1/records.h"

namespace scene_library {
using namespace psx;

namespace particles {
constexpr uint32_t last = 79;                         // particles 79 down to 0
constexpr int16_t last_offset = last * stage_particle_rec::size;
constexpr int16_t stride = stage_particle_rec::size;
constexpr int16_t pos_x = stage_particle_rec::pos, pos_y = stage_particle_rec::pos + 2,
                  pos_z = stage_particle_rec::pos + 4;
constexpr int16_t vel_x = stage_particle_rec::vel_x, vel_y = stage_particle_rec::vel_y,
                  vel_z = stage_particle_rec::vel_z, life = stage_particle_rec::life;
constexpr int16_t seed = lo(gv_rand_seed);

// The scratchpad of the step: one call's work space.
constexpr uint16_t scratch_hi = 0x1F80;
constexpr int16_t sp_matrix = 0x00;                   // the particle's matrix_rec
constexpr int16_t sp_view = 0x20;                     // copy of gv_view_matrix
constexpr int16_t sp_angles = 0x40;                   // three s16 angles
constexpr int16_t sp_shapes = 0x48;                   // four shapes of 32 bytes: vertex k at +8k
constexpr int16_t sp_sxy = 0xC8;                      // SXY0, SXY1, SXY2
constexpr int16_t sp_index = 0xD4;                    // u32: the ordering-table index

constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t ot_first0 = gv_main + main_rec::buf + frame_buf_rec::ot;  // entry 0 of buffer 0

constexpr uint8_t triangle_words = 6;
constexpr uint32_t triangle_cmd = 0x32808080;         // shaded, semi-transparent; vertex 0 grey 0x80
constexpr uint32_t vertex1_colour = 0x00404040;
constexpr int16_t triangle_size = 28;
constexpr uint32_t draw_mode = 0xE1000200;            // texture page 0, half and half, dithering
constexpr int16_t draw_mode_size = 8;
}  // namespace particles

PSX_CODE(particles_empty)
  BLOCK(A::particles_empty, 4)
    r.lui(v0, hi(A::particles));
    r.addiu(v0, v0, lo(A::particles));
    r.li(v1, particles::last);
    r.addiu(v0, v0, particles::last_offset);
  BLOCK(A::particles_empty + 0x10, 4)
    r.sb(zero, particles::life, v0);
    r.addiu(v1, v1, -1);
    BGEZ(v1, A::particles_empty + 0x10, r.addiu(v0, v0, -particles::stride));
  BLOCK(A::particles_empty + 0x20, 2)
    JR(ra, r.nop());
PSX_END

// One advance of the seed for the burst: v1 = the seed, v0 = n (the delay slot of the load is
// `fill`, the store of the value before).
#define PARTICLE_DRAW(fill)                       \
    r.lhu(v1, particles::seed, a3);               \
    fill;                                         \
    r.sll(v0, v1, 2);                             \
    r.addu(v0, v0, v1);                           \
    r.addiu(v0, v0, 1);                           \
    r.sh(v0, particles::seed, a3)

// A coordinate from the draw in v0: rd = centre (op) 2 (b - 128), b = the draw >> 8.
#define PARTICLE_SPREAD(op, rd, centre)           \
    r.srl(v0, v0, 8);                             \
    r.andi(v0, v0, 0xFF);                         \
    r.addiu(v0, v0, -128);                        \
    r.sll(v0, v0, 1);                             \
    r.op(rd, centre, v0)

// A horizontal velocity from the draw in v0: (b - 128) / 2 toward zero, stored as a byte.
#define PARTICLE_DRIFT(field)                     \
    r.srl(v0, v0, 8);                             \
    r.andi(v0, v0, 0xFF);                         \
    r.addiu(v0, v0, -128);                        \
    r.srl(v1, v0, 31);                            \
    r.addu(v0, v0, v1);                           \
    r.sra(v0, v0, 1);                             \
    r.sb(v0, (field), a2)

PSX_CODE(particles_burst)
  BLOCK(A::particles_burst, 8)
    r.lhu(t3, 0, a0);                                 // the centre
    r.lhu(t2, 2, a0);
    r.lhu(t1, 4, a0);
    r.li(t0, particles::last);
    r.lui(a2, hi(A::particles));
    r.addiu(a2, a2, lo(A::particles));
    r.addiu(a2, a2, particles::last_offset);
    r.lui(a3, hi(gv_rand_seed));
  BLOCK(A::particles_burst + 0x20, 80)
    PARTICLE_DRAW(r.addiu(t0, t0, -1));               // r1: life
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 31);
    r.addiu(v0, v0, 40);
    PARTICLE_DRAW(r.sb(v0, particles::life, a2));     // r2: x
    PARTICLE_SPREAD(addu, v0, t3);
    PARTICLE_DRAW(r.sh(v0, particles::pos_x, a2));    // r3: y
    PARTICLE_SPREAD(subu, v0, t2);
    PARTICLE_DRAW(r.sh(v0, particles::pos_y, a2));    // r4: z, stored after vel_x
    PARTICLE_SPREAD(addu, a0, t1);
    PARTICLE_DRAW(r.nop());                           // r5: vel_x
    PARTICLE_DRIFT(particles::vel_x);
    PARTICLE_DRAW(r.sh(a0, particles::pos_z, a2));    // r6: vel_y
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 63);
    r.subu(v0, zero, v0);
    r.addiu(v0, v0, -32);
    PARTICLE_DRAW(r.sh(v0, particles::vel_y, a2));    // r7: vel_z
    PARTICLE_DRIFT(particles::vel_z);
    BGEZ(t0, A::particles_burst + 0x20, r.addiu(a2, a2, -particles::stride));
  BLOCK(A::particles_burst + 0x160, 2)
    JR(ra, r.nop());
PSX_END

#undef PARTICLE_DRAW
#undef PARTICLE_SPREAD
#undef PARTICLE_DRIFT

// Four words of gv_view_matrix (at v0) from byte k into its scratchpad copy.
#define PARTICLE_VIEW_WORDS(k) MATRIX_COPY_WORDS(k, particles::sp_view)

// One vertex of the shape table: x and y from the registers holding them, z = 0.
#define PARTICLE_VERTEX(shape, k, rx, ry)                                              \
    r.sh(rx, particles::sp_shapes + 32 * (shape) + 8 * (k), s0);                       \
    r.sh(ry, particles::sp_shapes + 32 * (shape) + 8 * (k) + 2, s0);                   \
    r.sh(zero, particles::sp_shapes + 32 * (shape) + 8 * (k) + 4, s0)

// A shape of half size n: (-n, -n), (n, -n), (0, n), with v0 = -n and v1 = n.
#define PARTICLE_SHAPE(shape, n)                                                       \
    r.li(v0, -(n));                                                                    \
    r.li(v1, (n));                                                                     \
    PARTICLE_VERTEX(shape, 0, v0, v0);                                                 \
    PARTICLE_VERTEX(shape, 1, v1, v0);                                                 \
    PARTICLE_VERTEX(shape, 2, zero, v1)

// Links the packet at s3 at the head of the ordering-table entry whose address is in `e`.
#define PARTICLE_LINK(e) OT_LINK_MASKED(s3, e)

PSX_CODE(particles_step)
  BLOCK(A::particles_step, 98)
    r.addiu(sp, sp, -56);
    r.save(16, s0, s1, s2, s3, s4, s5, s6, s7, ra);
    r.lui(s0, particles::scratch_hi);
    r.li(s5, particles::last);
    r.lui(v0, hi(A::particles));
    r.addiu(v0, v0, lo(A::particles));
    r.sll(v1, s5, 1);
    r.addu(v1, v1, s5);
    r.sll(v1, v1, 2);                                 // 12 x 79
    r.addu(s1, v1, v0);                               // particle 79
    r.lui(v0, hi(particles::packet_ptr));
    r.lw(s3, lo(particles::packet_ptr), v0);          // P
    r.lui(s6, 0x00FF);
    r.ori(s6, s6, 0xFFFF);
    r.lui(s7, 0xFF00);
    r.addiu(s2, s3, 24);
    // the view matrix, eight words
    r.lui(v0, hi(gv_view_matrix));
    r.addiu(v0, v0, lo(gv_view_matrix));
    PARTICLE_VIEW_WORDS(0);
    PARTICLE_VIEW_WORDS(16);
    // the four shapes
    PARTICLE_SHAPE(0, 24);
    PARTICLE_SHAPE(1, 48);
    r.li(a0, -8);                                     // v0 still -48: (-8, -48), (8, -48), (0, 72)
    r.li(a1, 8);
    r.li(v1, 72);
    PARTICLE_VERTEX(2, 0, a0, v0);
    PARTICLE_VERTEX(2, 1, a1, v0);
    PARTICLE_VERTEX(2, 2, zero, v1);
    PARTICLE_SHAPE(3, 12);
    // entry 0 of the current frame buffer's ordering table
    r.lui(v1, hi(particles::buf_index));
    r.lw(v1, lo(particles::buf_index), v1);
    r.nop();
    FB_TIMES_BUF(v0, v1);                             // 16504 b
    r.lui(v1, hi(particles::ot_first0));
    r.addiu(v1, v1, lo(particles::ot_first0));
    r.addu(s4, v0, v1);
  BLOCK(A::particles_step + 0x188, 4)                 // particle i (loop head)
    r.lbu(v0, particles::life, s1);
    r.nop();
    BEQ(v0, zero, A::particles_step + 0x340, r.addiu(v0, v0, -1));
  BLOCK(A::particles_step + 0x198, 29)                // live: a frame off, a step on
    r.sb(v0, particles::life, s1);
    r.lhu(v0, particles::pos_x, s1);
    r.lb(v1, particles::vel_x, s1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, particles::pos_x, s1);
    r.lhu(v0, particles::pos_y, s1);
    r.lhu(v1, particles::vel_y, s1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, particles::pos_y, s1);
    r.lhu(v0, particles::pos_z, s1);
    r.lb(v1, particles::vel_z, s1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, particles::pos_z, s1);
    r.lhu(v0, particles::vel_y, s1);
    r.nop();
    r.addiu(v0, v0, 3);
    r.sh(v0, particles::vel_y, s1);
    r.lbu(v0, particles::life, s1);                   // the angles: what is left of its life x 128
    r.nop();
    r.sll(v0, v0, 7);
    r.sh(v0, particles::sp_angles, s0);
    r.sh(v0, particles::sp_angles + 2, s0);
    r.sh(v0, particles::sp_angles + 4, s0);
    r.addiu(a0, s0, particles::sp_angles);
    JAL(res_make_rot_matrix, r.move(a1, s0));
  BLOCK(A::particles_step + 0x20C, 10)                // the position as translation, then the view
    r.lh(v0, particles::pos_x, s1);
    r.lh(v1, particles::pos_y, s1);
    r.lh(a0, particles::pos_z, s1);
    r.sw(v0, particles::sp_matrix + matrix_rec::t, s0);
    r.sw(v1, particles::sp_matrix + matrix_rec::t + 4, s0);
    r.sw(a0, particles::sp_matrix + matrix_rec::t + 8, s0);
    r.addiu(a0, s0, particles::sp_view);
    r.move(a1, s0);
    JAL(res_mul_matrix, r.move(a2, s0));
  BLOCK(A::particles_step + 0x234, 2)
    JAL(res_load_rotation, r.move(a0, s0));
  BLOCK(A::particles_step + 0x23C, 2)
    JAL(res_load_translation, r.move(a0, s0));
  BLOCK(A::particles_step + 0x244, 25)                // shape i & 3 through the GTE
    r.andi(v0, s5, 3);
    r.sll(v0, v0, 5);
    r.addu(v0, v0, s0);
    r.lwc2(gte_vxy0, particles::sp_shapes + 0, v0);
    r.lwc2(gte_vz0, particles::sp_shapes + 4, v0);
    r.lwc2(gte_vxy1, particles::sp_shapes + 8, v0);
    r.lwc2(gte_vz1, particles::sp_shapes + 12, v0);
    r.lwc2(gte_vxy2, particles::sp_shapes + 16, v0);
    r.lwc2(gte_vz2, particles::sp_shapes + 20, v0);
    r.nop();
    r.nop();
    r.cop2(gte_cmd_rtpt);
    r.swc2(gte_sxy0, particles::sp_sxy + 0, s0);
    r.swc2(gte_sxy1, particles::sp_sxy + 4, s0);
    r.swc2(gte_sxy2, particles::sp_sxy + 8, s0);
    r.mfc2(v0, gte_sz3);
    r.nop();
    r.sra(v0, v0, 2);
    r.sw(v0, particles::sp_index, s0);                // n
    r.lw(v0, particles::sp_index, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sltiu(v0, v0, 4095);                            // 1 <= n <= 4095
    BEQ(v0, zero, A::particles_step + 0x340, r.nop());
  BLOCK(A::particles_step + 0x2A8, 38)                // the triangle, linked at entry n
    r.li(v0, particles::triangle_words);
    r.sb(v0, 3, s3);
    r.lui(v0, static_cast<uint16_t>(particles::triangle_cmd >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(particles::triangle_cmd));
    r.sw(v0, 4, s3);
    r.lui(v0, static_cast<uint16_t>(particles::vertex1_colour >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(particles::vertex1_colour));
    r.sw(v0, 12, s3);
    r.sw(zero, 20, s3);
    r.lw(v0, particles::sp_sxy + 0, s0);
    r.nop();
    r.sw(v0, 8, s3);
    r.lw(v0, particles::sp_sxy + 4, s0);
    r.nop();
    r.sw(v0, 16, s3);
    r.lw(v0, particles::sp_sxy + 8, s0);
    r.nop();
    r.sw(v0, 0, s2);                                  // P + 24
    r.lw(v0, particles::sp_index, s0);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v1, v0, s4);                               // entry n
    PARTICLE_LINK(v1);
    r.addiu(s3, s3, particles::triangle_size);
    r.addiu(s2, s2, particles::triangle_size);
  BLOCK(A::particles_step + 0x340, 3)                 // next particle
    r.addiu(s5, s5, -1);
    BGEZ(s5, A::particles_step + 0x188, r.addiu(s1, s1, -particles::stride));
  BLOCK(A::particles_step + 0x34C, 33)                // the draw mode at entry 0, every call
    r.li(v0, 1);
    r.sb(v0, 3, s3);
    r.lui(v0, static_cast<uint16_t>(particles::draw_mode >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(particles::draw_mode));
    r.sw(v0, 4, s3);
    PARTICLE_LINK(s4);
    r.addiu(v0, s3, particles::draw_mode_size);
    r.lw(ra, 48, sp);
    r.lw(s7, 44, sp);
    r.lw(s6, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.lui(at, hi(particles::packet_ptr));
    r.sw(v0, lo(particles::packet_ptr), at);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

#undef PARTICLE_VIEW_WORDS
#undef PARTICLE_VERTEX
#undef PARTICLE_SHAPE
#undef PARTICLE_LINK

}  // namespace scene_library
