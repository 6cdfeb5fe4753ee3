// area06's debris pool (guest/area06/breakable.h): its set-up 0x8013D804, the burst
// 0x8013D89C and the registered per-frame routine 0x8013DB40.
//
// 0x8013D804 (no arguments): res_register_routine (0x8013DB40); only when that answers 1 (newly
// registered) every record gets model 0x40 (res_set_object_model, res_link_object_model) and
// its model words: frame 0, dir (0, 0, 0x1000), mode 3. Any other answer leaves the pool as it
// is. v0 = the answer when skipped, else 0. Frame 40 bytes: s0 (the record) at sp+16, s1 (its
// number) at +20, s2 (3) at +24, s3 (0x1000) at +28, ra at +32.
//
// 0x8013D89C (a0 = the bursting actor), a leaf: every record i from 0 to 15 is thrown around
// the actor's position P. A draw stores seed x 5 + 1 and yields its high byte r; per record
// the draws come from gv_rand_seed2 (B) and gv_rand_seed (A) in the order B, A, B, A, A, B,
// A, A, A:
//   pos = (P.x + rB1 - 128, P.y - rB2, P.z + rB3 - 128); vel x = (rA1 - 128) / 3,
//   vel z = (rA2 - 128) / 3, vel y = -rA3 / 3 - 32 (divisions toward zero); spins x, y, z =
//   ((new A << 4) & 0x3000) / 360 of the last three draws; angles 0; life 30; tag = the
//   actor's byte +0xCB; scale = 4096 / (4 + i mod 3); floor_y = the low half of P.y - 50.
// Every burst refills all 16 records, whatever they held. v0 = 0. Frame 40 bytes: s0 (the
// record) at sp+16, s1 (its number) at +20, s2 (the seeds' page) at +24, s3 (0x55555556, the
// division by 3) at +28, s4 (0xB60B60B7, the division by 360) at +32; t0 = 4096, t9 = 30.
//
// 0x8013DB40 (no arguments, called by the resident program once per frame): for every record
// whose life is not 0: life - 1, pos += vel (vel y before gravity), vel y + 7; below its floor
// (floor_y < pos y, signed) it is put onto the floor and vel y := -(vel y / 2) toward zero;
// each angle += its spin, remainder by 4096 toward zero; then, unless res_test_point_culled
// (&pos, 0, 0) rejects it, res_make_rot_matrix_d (&angle, matrix), res_scale_matrix (matrix,
// the scale three times), res_prepare_model (record, 3), res_update_model and res_draw_model
// into the ordering table of the buffer being built. v0 = 0. Frame 64 bytes: the scale vector
// at sp+16..+24, s0 (the record) at sp+40, s1 (its number) at +44, s2 (gv_main) at +48, s3
// (buffer 0's ordering table) at +52, ra at +56.
#include "psx_routine.h"
#include "guest/area06/breakable.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/fragment_steps.h"
#include "shared/seed_advance.h"

using namespace psx;
using namespace area06;

namespace {
constexpr int16_t newly_registered = 1;
constexpr int16_t dir_z = 0x1000;
constexpr int16_t model_mode = 3;
constexpr int16_t seed = lo(gv_rand_seed), seed2 = lo(gv_rand_seed2);
static_assert(hi(gv_rand_seed) == hi(gv_rand_seed2));
constexpr uint32_t by_3 = 0x55555556;                 // (x * this >> 32) - (x >> 31) = x / 3
constexpr uint32_t by_360 = 0xB60B60B7;               // ((x * this >> 32) + x) >> 8 = x / 360, x >= 0
constexpr int16_t full_scale = 4096;                  // divided by 4, 5 or 6
constexpr int16_t scale_base = 4;
constexpr int16_t centre = 128;
constexpr int16_t lift = -32;                         // every fragment flies upward
constexpr uint16_t spin_bits = 0x3000;                // bits 8 and 9 of the draw, times 4096
constexpr int16_t floor_above = 50;
constexpr int16_t owner_offset = actor_rec::index;    // the actor's byte +0xCB
constexpr int16_t gravity = 7;
constexpr int16_t ot_offset = main_rec::buf + frame_buf_rec::ot;
static_assert(gv_main + ot_offset == 0x800EC3D0);
}  // namespace

// 6 instructions: the draw's high byte from the seed value in v0 (loaded before): the seed
// advanced and stored back at OFF(s2), v0 := (new seed & 0xFFFF) >> 8.
#define DEBRIS_DRAW(OFF)               \
    SEED_STEP(v0, v1, OFF, s2);        \
    r.andi(v0, v0, 0xFFFF);            \
    r.srl(v0, v0, 8)

// 4 instructions: RD := the s32 in v0 divided by 3 toward zero.
#define DEBRIS_THIRD(RD)               \
    r.mult(v0, s3);                    \
    r.sra(v0, v0, 31);                 \
    r.mfhi(RD);                        \
    r.subu(RD, RD, v0)

// 12 instructions: a spin from a fresh draw of gv_rand_seed, ((new seed << 4) & 0x3000) / 360,
// into RD.
#define DEBRIS_SPIN(RD)                \
    r.lhu(v0, seed, s2);               \
    r.nop();                           \
    SEED_STEP(v0, v1, seed, s2);       \
    r.sll(v0, v0, 4);                  \
    r.andi(v0, v0, spin_bits);         \
    r.mult(v0, s4);                    \
    r.mfhi(RD);                        \
    r.addu(RD, RD, v0);                \
    r.sra(RD, RD, 8)

// ---- pool set-up ----
// The body holds "all blocks from 0x8013D828 on".
PSX_BODY_FROM(8013D804, 0x8013D828)
PSX_ROUTINE(8013D804, 8013D828, 8013D850, 8013D85C)
  BLOCK(0x8013D804, 9)
    r.addiu(sp, sp, -40);
    r.sw(ra, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.lui(a0, hi(debris_routine));
    JAL(res_register_routine, r.addiu(a0, a0, lo(debris_routine)));
  BLOCK(0x8013D828, 3)
    r.li(v1, newly_registered);
    BNE(v0, v1, 0x8013D880, r.move(s1, zero));        // registered before: the pool stays
  BLOCK(0x8013D834, 4)
    r.lui(s0, hi(gv_debris_pool));
    r.addiu(s0, s0, lo(gv_debris_pool));
    r.li(s3, dir_z);
    r.li(s2, model_mode);
  BLOCK(0x8013D844, 3)                                // per record: its model
    r.move(a0, s0);
    JAL(res_set_object_model, r.li(a1, debris_model));
  BLOCK(0x8013D850, 3)
    r.move(a0, s0);
    JAL(res_link_object_model, r.li(a1, debris_model));
  BLOCK(0x8013D85C, 9)
    r.sh(zero, debris_rec::anim_frame, s0);
    r.sh(zero, debris_rec::dir + 2, s0);
    r.sh(zero, debris_rec::dir, s0);
    r.sh(s3, debris_rec::dir + 4, s0);
    r.sh(s2, debris_rec::model_mode, s0);
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, debris_count);
    BNE(v0, zero, 0x8013D844, r.addiu(s0, s0, debris_size));
  BLOCK(0x8013D880, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- the burst ----
PSX_ROUTINE(8013D89C)
  BLOCK(0x8013D89C, 16)
    r.addiu(sp, sp, -40);
    r.sw(s4, 32, sp);
    r.li(s4, by_360);
    r.sw(s3, 28, sp);
    r.li(s3, by_3);
    r.sw(s2, 24, sp);
    r.lui(s2, hi(gv_rand_seed));
    r.sw(s1, 20, sp);
    r.move(s1, zero);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(gv_debris_pool));
    r.addiu(s0, s0, lo(gv_debris_pool));
    r.li(t0, full_scale);
    r.li(t9, debris_life);
  BLOCK(0x8013D8DC, 12)                               // per record: its scale, 4096 / (4 + i mod 3)
    r.mult(s1, s3);
    r.sra(v1, s1, 31);
    r.mfhi(v0);
    r.subu(v0, v0, v1);
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.subu(v1, s1, v1);
    r.addiu(v1, v1, scale_base);
    r.lhu(v0, seed2, s2);
    r.lw(a1, actor_rec::pos, a0);
    DIV_CHECKED(0x8013D904, t0, v1)
  BLOCK(0x8013D928, 127)
    r.mflo(t1);
    DEBRIS_DRAW(seed2);                               // pos x: P.x + r - 128
    r.addu(a1, a1, v0);
    r.addiu(a1, a1, -centre);
    r.lhu(v0, seed, s2);                              // vel x: (r - 128) / 3
    r.lw(a2, actor_rec::pos + 4, a0);
    DEBRIS_DRAW(seed);
    r.addiu(v0, v0, -centre);
    DEBRIS_THIRD(t2);
    r.lhu(v0, seed2, s2);                             // pos y: P.y - r
    r.lw(a3, actor_rec::pos + 8, a0);
    DEBRIS_DRAW(seed2);
    r.subu(a2, a2, v0);
    r.lhu(v0, seed, s2);                              // vel z: (r - 128) / 3
    r.nop();
    DEBRIS_DRAW(seed);
    r.addiu(v0, v0, -centre);
    DEBRIS_THIRD(t3);
    r.lhu(v0, seed, s2);                              // vel y: -r / 3 - 32
    r.nop();
    DEBRIS_DRAW(seed);
    r.negu(v0, v0);
    DEBRIS_THIRD(t4);
    r.addiu(t4, t4, lift);
    r.lhu(v0, seed2, s2);                             // pos z: P.z + r - 128
    r.nop();
    DEBRIS_DRAW(seed2);
    r.addu(a3, a3, v0);
    r.addiu(a3, a3, -centre);
    DEBRIS_SPIN(t5);
    DEBRIS_SPIN(t6);
    DEBRIS_SPIN(t7);
    r.lbu(t8, owner_offset, a0);
    r.lhu(v1, actor_rec::pos + 4, a0);
    r.sw(a1, debris_rec::pos, s0);
    r.sw(a2, debris_rec::pos + 4, s0);
    r.sw(a3, debris_rec::pos + 8, s0);
    r.sh(zero, debris_rec::angle + 4, s0);
    r.sh(zero, debris_rec::angle + 2, s0);
    r.sh(zero, debris_rec::angle, s0);
    r.sh(t2, debris_rec::vel, s0);
    r.sh(t3, debris_rec::vel + 4, s0);
    r.sh(t4, debris_rec::vel + 2, s0);
    r.sh(t5, debris_rec::spin, s0);
    r.sh(t6, debris_rec::spin + 2, s0);
    r.sh(t7, debris_rec::spin + 4, s0);
    r.sb(t9, debris_rec::life, s0);
    r.sb(t8, debris_rec::tag, s0);
    r.sh(t1, debris_rec::scale, s0);
    r.addiu(v1, v1, -floor_above);
    r.sh(v1, debris_rec::floor_y, s0);
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, debris_count);
    BNE(v0, zero, 0x8013D8DC, r.addiu(s0, s0, debris_size));
  BLOCK(0x8013DB24, 7)
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

#undef DEBRIS_DRAW
#undef DEBRIS_THIRD
#undef DEBRIS_SPIN

// ---- the registered per-frame routine ----
// The body holds "all blocks from 0x8013DB70 on".
PSX_BODY_FROM(8013DB40, 0x8013DB70)
PSX_ROUTINE(8013DB40, 8013DCA0, 8013DCB4, 8013DCD4, 8013DCE0, 8013DCE8, 8013DD14)
  BLOCK(0x8013DB40, 12)
    FRAGMENT_WALK_OPEN_64(gv_debris_pool);
  BLOCK(0x8013DB70, 4)                                // per record
    r.lbu(v0, debris_rec::life, s0);
    r.nop();
    BEQ(v0, zero, 0x8013DD14, r.addiu(v0, v0, -1));   // idle
  BLOCK(0x8013DB80, 20)
    r.sb(v0, debris_rec::life, s0);
    FRAGMENT_MOVE_FALL(debris_rec::pos, debris_rec::vel, gravity);
    r.lh(v1, debris_rec::floor_y, s0);
    r.nop();
    r.slt(v0, v1, a0);
    BEQ(v0, zero, 0x8013DC14, r.nop());               // on or above its floor
  BLOCK(0x8013DBD0, 17)                               // below it: onto the floor, bounce at half speed
    r.lh(v0, debris_rec::floor_y, s0);
    r.nop();
    r.sw(v0, debris_rec::pos + 4, s0);
    r.lhu(v1, debris_rec::vel + 2, s0);
    r.nop();
    r.sll(v1, v1, 16);
    r.sra(v0, v1, 16);
    r.srl(v1, v1, 31);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 1);
    r.negu(v0, v0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sh(v0, debris_rec::vel + 2, s0);
    r.lw(a0, debris_rec::pos + 4, s0);
    r.lh(v1, debris_rec::vel + 2, s0);
    r.nop();
  BLOCK(0x8013DC14, 6)                                // tumble
    FRAGMENT_TUMBLE_CULL(0x8013DC14, debris_rec::angle, debris_rec::spin, debris_rec::pos);
  FRAGMENT_ROTATE(0x8013DCA0, 0x8013DD14, debris_rec::angle, debris_rec::matrix);   // culled: not drawn
  FRAGMENT_SCALE(0x8013DCB4, debris_rec::scale, debris_rec::matrix);   // the uniform scale vector at sp+16
  FRAGMENT_MODEL_DRAW(0x8013DCD4, s2, s3);
  FRAGMENT_WALK_CLOSE_64(0x8013DD14, 0x8013DB70, debris_count, debris_size);
PSX_END
