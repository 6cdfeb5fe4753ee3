// Actor A's debris: the burst 0x8013D16C (a0 = the breaking actor) and the flight 0x8013D488
// it registers, run by the resident program once per frame.
//
// 0x8013D16C prepares all 16 records of gv_area15_debris as model instances (model 161 for
// even, 162 for odd records: res_set_object_model, then res_link_object_model; model words
// dir (0, 0, 4096), frame 0, mode 3) and throws each around the position words of
// gv_area15_body (C), read anew per record: pos = C + (Q1 - 128, -Q2, Q3 - 128) from three
// draws of gv_rand_seed2; vel x = (K1 - 128) / 4, vel z = (K2 - 128) / 4 and vel y =
// -(K3 / 4) - 64 from three draws of gv_rand_seed (divisions toward zero), spins ((K mod 20)
// x 4096) / 360 from three more; angles 0, life 60, the landing actor the actor's byte +0xCB.
// A draw stores seed x 5 + 1 and yields its high byte; the later draws of gv_rand_seed step on
// from the register that holds the seed. Then res_register_routine (0x8013D488), on every
// burst; its v0 is handed back. Frame 72 bytes: s0 to s7 at sp+32..+60, fp +64, ra +68, the
// actor in the caller's argument word sp+72. s1 = the record, s3 = its number, s0 = its model,
// s2 = s4 = the seeds' page, fp = the body, s5 and s7 the multipliers of the divisions by 360
// and 20; t2 holds gv_rand_seed's draws.
//
// 0x8013D488 (no argument): for every record whose life is not 0: life - 1, pos += vel (vel y
// before gravity), vel y + 7; with A the actor-table entry of its landing byte (unchecked), a
// fragment below A's home y (home y < pos y, signed) is put at A's pos y and vel y := -(vel y
// / 2) toward zero; each angle += its spin, remainder by 4096 toward zero; then, unless
// res_test_point_culled (&pos, 0, 0) rejects it, res_make_rot_matrix_d (&angles, matrix),
// res_prepare_model (record, 3), res_update_model and res_draw_model into the ordering table
// of the buffer being built. v0 = 0. Frame 48 bytes: s0 (the record) at sp+24, s1 (its number)
// +28, s2 (gv_main) +32, s3 (buffer 0's ordering table) +36, s4 (gv_actor_table) +40, ra +44.
#include "psx_routine.h"
#include "guest/area15/actor_a.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/fragment_steps.h"
#include "shared/shard_draws.h"

using namespace psx;
using namespace area15;

namespace {
using D = area15_debris_rec;
constexpr int16_t dir_z = 4096;
constexpr int16_t model_mode = 3;
constexpr int16_t centre = 128;
constexpr int16_t lift = -64;                         // every fragment flies upward
constexpr int16_t seed = lo(gv_rand_seed), seed2 = lo(gv_rand_seed2);
static_assert(hi(gv_rand_seed) == hi(gv_rand_seed2));
constexpr uint32_t by_20 = 0xCCCCCCCD;                // x * this >> 36 = x / 20 (unsigned)
constexpr uint32_t by_360 = 0xB60B60B7;               // ((x * this >> 32) + x) >> 8 = x / 360
constexpr int16_t landing_offset = actor_rec::index;  // the actor's byte +0xCB
constexpr int16_t gravity = 7;
constexpr int16_t ot_offset = main_rec::buf + frame_buf_rec::ot;
static_assert(gv_main + ot_offset == 0x800EC3D0);
constexpr int16_t home_y = actor_rec::home + 2, pos_y = actor_rec::pos + 4;
}  // namespace

// A spin from the next draw of gv_rand_seed (stepped on from t2): stored at OFF(s1). 21
// instructions; uses a0, v0 and v1.
#define DEBRIS_SPIN(OFF)                     \
    SEED_STEP(t2, v1, seed, s4);             \
    r.andi(a0, t2, 0xFFFF);                  \
    r.srl(a0, a0, 8);                        \
    SPIN_FROM_DRAW(a0, s7, s5, OFF, s1)

// 8 instructions: RD := gv_actor_table + 228 x the landing byte of the record in s0;
// T is scratch.
#define LANDING_ACTOR(RD, T)                 \
    r.lbu(T, D::landing, s0);                \
    r.nop();                                 \
    r.sll(RD, T, 3);                         \
    r.subu(RD, RD, T);                       \
    r.sll(RD, RD, 3);                        \
    r.addu(RD, RD, T);                       \
    r.sll(RD, RD, 2);                        \
    r.addu(RD, RD, s4)

// ---- the burst ----
PSX_ROUTINE(8013D16C, 8013D1DC, 8013D1E8, 8013D458)
  BLOCK(0x8013D16C, 23)
    r.addiu(sp, sp, -72);
    r.sw(s3, 44, sp);
    r.move(s3, zero);
    r.sw(fp, 64, sp);
    r.lui(fp, hi(gv_area15_body));
    r.addiu(fp, fp, lo(gv_area15_body));
    r.sw(s5, 52, sp);
    r.li(s5, by_360);
    r.sw(s7, 60, sp);
    r.li(s7, by_20);
    r.sw(s6, 56, sp);
    r.sw(s1, 36, sp);
    r.lui(s1, hi(gv_area15_debris));
    r.addiu(s1, s1, lo(gv_area15_debris));
    r.sw(s2, 40, sp);
    r.lui(s2, hi(gv_rand_seed2));
    r.sw(s4, 48, sp);
    r.lui(s4, hi(gv_rand_seed));
    r.sw(ra, 68, sp);
    r.sw(s0, 32, sp);
    r.sw(a0, 72, sp);
  BLOCK(0x8013D1C8, 5)                                // per record: its model
    r.andi(v0, s3, 1);
    r.addiu(s0, v0, debris_first_model);
    r.move(a0, s1);
    JAL(res_set_object_model, r.move(a1, s0));
  BLOCK(0x8013D1DC, 3)
    r.move(a0, s1);
    JAL(res_link_object_model, r.move(a1, s0));
  BLOCK(0x8013D1E8, 48)
    r.li(v0, dir_z);
    r.sh(v0, D::dir + 4, s1);
    r.sh(zero, D::anim_frame, s1);
    r.sh(zero, D::dir + 2, s1);
    r.sh(zero, D::dir, s1);
    r.li(v0, model_mode);
    SEED_ADVANCE(t2, v1, seed, s4, r.sh(v0, D::model_mode, s1));   // K1
    r.andi(t1, t2, 0xFFFF);
    r.srl(t1, t1, 8);
    SEED_DRAW_HIGH(v0, a0, seed2, s2, r.lw(v1, 0, fp));   // pos x: C.x + Q1 - 128
    r.addu(v1, v1, v0);
    r.addiu(v1, v1, -centre);
    r.sw(v1, D::pos, s1);
    SEED_DRAW_HIGH(v0, a0, seed2, s2, r.lw(v1, 4, fp));   // pos y: C.y - Q2
    r.subu(v1, v1, v0);
    r.sw(v1, D::pos + 4, s1);
    SEED_DRAW_HIGH(v0, a0, seed2, s2, r.lw(v1, 8, fp));   // pos z: C.z + Q3 - 128
    r.addu(v1, v1, v0);
    r.addiu(v1, v1, -centre);
    r.addiu(v0, t1, -centre);                         // vel x: (K1 - 128) / 4
    BGEZ(v0, 0x8013D2AC, r.sw(v1, D::pos + 8, s1));
  BLOCK(0x8013D2A8, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x8013D2AC, 11)
    r.sra(v0, v0, 2);
    r.sh(v0, D::vel, s1);
    SEED_STEP(t2, v1, seed, s4);                      // K2
    r.andi(v0, t2, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addiu(v0, v0, -centre);                         // vel z: (K2 - 128) / 4
    BGEZ(v0, 0x8013D2DC, r.nop());
  BLOCK(0x8013D2D8, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x8013D2DC, 11)
    r.sra(v0, v0, 2);
    r.sh(v0, D::vel + 4, s1);
    SEED_STEP(t2, v1, seed, s4);                      // K3
    r.andi(v0, t2, 0xFFFF);
    r.srl(v0, v0, 8);
    r.negu(v0, v0);                                   // vel y: -K3 / 4 - 64
    BGEZ(v0, 0x8013D30C, r.nop());
  BLOCK(0x8013D308, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x8013D30C, 80)
    r.sra(v0, v0, 2);
    r.addiu(v0, v0, lift);
    r.sh(v0, D::vel + 2, s1);
    r.sh(zero, D::angles + 4, s1);
    DEBRIS_SPIN(D::spin);
    DEBRIS_SPIN(D::spin + 2);
    DEBRIS_SPIN(D::spin + 4);
    r.sh(zero, D::angles + 2, s1);
    r.sh(zero, D::angles, s1);
    r.li(v0, debris_life);
    r.sb(v0, D::life, s1);
    r.lw(v0, 72, sp);                                 // the actor
    r.nop();
    r.lbu(v0, landing_offset, v0);
    r.nop();
    r.sb(v0, D::landing, s1);
    r.addiu(s3, s3, 1);
    r.slti(v0, s3, debris_count);
    BNE(v0, zero, 0x8013D1C8, r.addiu(s1, s1, D::size));
  BLOCK(0x8013D44C, 3)                                // the flight, registered every time
    r.lui(a0, hi(a15_debris_flight));
    JAL(res_register_routine, r.addiu(a0, a0, lo(a15_debris_flight)));
  BLOCK(0x8013D458, 12)
    r.lw(ra, 68, sp);
    r.lw(fp, 64, sp);
    r.lw(s7, 60, sp);
    r.lw(s6, 56, sp);
    r.lw(s5, 52, sp);
    r.lw(s4, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 72));
PSX_END

// ---- the flight ----
PSX_ROUTINE(8013D488, 8013D620, 8013D634, 8013D640, 8013D648, 8013D674)
  BLOCK(0x8013D488, 15)
    r.addiu(sp, sp, -48);
    r.sw(s1, 28, sp);
    r.move(s1, zero);
    r.sw(s3, 36, sp);
    r.sw(s2, 32, sp);
    r.lui(s2, hi(gv_main));
    r.addiu(s2, s2, lo(gv_main));
    r.addiu(s3, s2, ot_offset);
    r.sw(s4, 40, sp);
    r.lui(s4, hi(gv_actor_table));
    r.addiu(s4, s4, lo(gv_actor_table));
    r.sw(ra, 44, sp);
    r.sw(s0, 24, sp);
    r.lui(s0, hi(gv_area15_debris));
    r.addiu(s0, s0, lo(gv_area15_debris));
  BLOCK(0x8013D4C4, 4)                                // per record
    r.lbu(v0, D::life, s0);
    r.nop();
    BEQ(v0, zero, 0x8013D674, r.addiu(v0, v0, -1));   // idle
  BLOCK(0x8013D4D4, 29)
    r.sb(v0, D::life, s0);
    FRAGMENT_MOVE_FALL(D::pos, D::vel, gravity);
    LANDING_ACTOR(v1, v0);
    r.lh(v1, home_y, v1);
    r.lw(v0, D::pos + 4, s0);
    r.nop();
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x8013D594, r.nop());               // on or above the landing actor's home y
  BLOCK(0x8013D548, 19)                               // below it: bounce at half speed
    LANDING_ACTOR(v1, v0);
    r.lw(v0, pos_y, v1);
    r.lhu(a0, D::vel + 2, s0);
    r.nop();
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.sw(v0, D::pos + 4, s0);
    r.srl(v1, a0, 31);
    r.addu(a0, a0, v1);
    r.sra(a0, a0, 1);
    r.negu(a0, a0);
    r.sh(a0, D::vel + 2, s0);
  BLOCK(0x8013D594, 6)                                // tumble
    FRAGMENT_TUMBLE_CULL(0x8013D594, D::angles, D::spin, D::pos);
  FRAGMENT_ROTATE(0x8013D620, 0x8013D674, D::angles, D::matrix);   // culled: not drawn
  FRAGMENT_MODEL_DRAW(0x8013D634, s2, s3);
  BLOCK(0x8013D674, 4)
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, debris_count);
    BNE(v0, zero, 0x8013D4C4, r.addiu(s0, s0, D::size));
  BLOCK(0x8013D684, 8)
    r.lw(ra, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

#undef DEBRIS_SPIN
#undef LANDING_ACTOR
