// Debris pool B's set-up and burst (0x8013F78C, a0 = the falling weight) and the weight's
// destruction burst (0x8013FC78).
//
// 0x8013F78C prepares all 16 records of ov_debris_pool_b as model instances (model 163 for
// even, 164 for odd records: res_set_object_model, then res_link_object_model; model words
// dir (0, 0, 4096), frame 0, mode 3) and throws each as a fragment around the position held
// by body slot 0 of ov_large_body_slots (C): pos = C + (Q1 - 128, -Q2, Q3 - 128) from three
// draws of gv_rand_seed2; vel x, z = (K - 128) / 6 and vel y = -(K3 / 4) - 64 from three
// draws of gv_rand_seed, spins ((K mod 20) * 4096) / 360 from three more; angles 0, life 60,
// the owner byte the weight's byte +0xCB. A draw stores seed * 5 + 1 and yields its high
// byte. Then it registers pool B's walker 0x8013FAB8, whatever it did before.
// Frame 72 bytes: s0 to s7 at sp+32..+60, fp at +64, ra at +68, the weight kept in the
// caller's argument word sp+72. s1 = the record, s3 = its number, s0 = its model, s2 = s4 =
// the seeds' page, fp = body slot 0, s5, s6, s7 the multipliers of the divisions by 360, 6
// and 20.
//
// 0x8013FC78 (a0 = the weight): the burst, res_set_actor_motion_mode (weight, 2) and sound
// 182 on the weight. Frame 24 bytes: s0 (the weight) at sp+16, ra at +20.
#include "psx_routine.h"
#include "guest/area04/debris.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area04;

namespace {
constexpr int16_t first_model = 163;                  // 163 for even records, 164 for odd
constexpr int16_t dir_z = 4096;
constexpr int16_t model_mode = 3;
constexpr int16_t life = 60;
constexpr int16_t lift = -64;                         // every fragment flies upward
constexpr int16_t seed = lo(gv_rand_seed), seed2 = lo(gv_rand_seed2);
static_assert(hi(gv_rand_seed) == hi(gv_rand_seed2) && hi(gv_rand_seed) == 0x800B);
constexpr uint32_t by_20 = 0xCCCCCCCD;                // x * this >> 36 = x / 20 (unsigned)
constexpr uint32_t by_6 = 0x2AAAAAAB;                 // (x * this >> 32) - (x >> 31) = x / 6
constexpr uint32_t by_360 = 0xB60B60B7;               // ((x * this >> 32) + x) >> 8 = x / 360
constexpr uint32_t owner_offset = actor_rec::index;   // the weight's byte +0xCB
constexpr int16_t weight_motion = 2;
constexpr int16_t weight_sound = 182;
}  // namespace

// RD := the high byte of the new seed at OFF(BASE) (seed * 5 + 1, stored); T is scratch and
// FILL the instruction in the load's delay slot. 8 instructions.
#define B_DRAW(RD, T, OFF, BASE, FILL)      \
    r.lhu(RD, OFF, BASE);                   \
    FILL;                                   \
    r.sll(T, RD, 2);                        \
    r.addu(RD, T, RD);                      \
    r.addiu(RD, RD, 1);                     \
    r.sh(RD, OFF, BASE);                    \
    r.andi(RD, RD, 0xFFFF);                 \
    r.srl(RD, RD, 8)

// A spin from the draw in RD: ((RD mod 20) * 4096) / 360, stored at OFF(s1). 15 instructions.
#define B_SPIN(RD, OFF)                     \
    r.multu(RD, s7);                        \
    r.mfhi(v0);                             \
    r.srl(v0, v0, 4);                       \
    r.sll(v1, v0, 2);                       \
    r.addu(v1, v1, v0);                     \
    r.sll(v1, v1, 2);                       \
    r.subu(v0, RD, v1);                     \
    r.sll(v0, v0, 12);                      \
    r.mult(v0, s5);                         \
    r.mfhi(v1);                             \
    r.addu(v1, v1, v0);                     \
    r.sra(v1, v1, 8);                       \
    r.sra(v0, v0, 31);                      \
    r.subu(v1, v1, v0);                     \
    r.sh(v1, OFF, s1)

// A horizontal velocity from the draw in v0: (v0 - 128) / 6 toward zero, stored at OFF(s1).
#define B_DRIFT(OFF)                        \
    r.addiu(v0, v0, -128);                  \
    r.mult(v0, s6);                         \
    r.mfhi(v1);                             \
    r.sra(v0, v0, 31);                      \
    r.subu(v1, v1, v0);                     \
    r.sh(v1, OFF, s1)

PSX_ROUTINE(8013F78C, 8013F804, 8013F810, 8013FA88)
  BLOCK(0x8013F78C, 25)
    r.addiu(sp, sp, -72);
    r.sw(s3, 44, sp);
    r.move(s3, zero);
    r.sw(fp, 64, sp);
    r.lui(fp, hi(ov_large_body_slots));
    r.addiu(fp, fp, lo(ov_large_body_slots));
    r.sw(s5, 52, sp);
    r.li(s5, by_360);
    r.sw(s7, 60, sp);
    r.li(s7, by_20);
    r.sw(s6, 56, sp);
    r.li(s6, by_6);
    r.sw(s1, 36, sp);
    r.lui(s1, hi(ov_debris_pool_b));
    r.addiu(s1, s1, lo(ov_debris_pool_b));
    r.sw(s2, 40, sp);
    r.lui(s2, hi(gv_rand_seed2));
    r.sw(s4, 48, sp);
    r.lui(s4, hi(gv_rand_seed));
    r.sw(ra, 68, sp);
    r.sw(s0, 32, sp);
    r.sw(a0, 72, sp);
  BLOCK(0x8013F7F0, 5)                                // per record: its model
    r.andi(v0, s3, 1);
    r.addiu(s0, v0, first_model);
    r.move(a0, s1);
    JAL(res_set_object_model, r.move(a1, s0));
  BLOCK(0x8013F804, 3)
    r.move(a0, s1);
    JAL(res_link_object_model, r.move(a1, s0));
  BLOCK(0x8013F810, 155)
    r.li(v0, dir_z);
    r.sh(v0, debris_rec::dir + 4, s1);
    r.sh(zero, debris_rec::anim_frame, s1);
    r.sh(zero, debris_rec::dir + 2, s1);
    r.sh(zero, debris_rec::dir, s1);
    r.li(v0, model_mode);
    r.sh(v0, debris_rec::model_mode, s1);
    B_DRAW(v0, a0, seed2, s2, r.lw(v1, 0, fp));       // pos x: C.x + Q1 - 128
    r.addu(v1, v1, v0);
    r.addiu(v1, v1, -128);
    r.sw(v1, debris_rec::pos, s1);
    B_DRAW(v0, a0, seed2, s2, r.lw(v1, 4, fp));       // pos y: C.y - Q2
    r.subu(v1, v1, v0);
    r.sw(v1, debris_rec::pos + 4, s1);
    B_DRAW(v0, a0, seed2, s2, r.lw(v1, 8, fp));       // pos z: C.z + Q3 - 128
    r.addu(v1, v1, v0);
    r.addiu(v1, v1, -128);
    r.sw(v1, debris_rec::pos + 8, s1);
    B_DRAW(v0, v1, seed, s4, r.sh(zero, debris_rec::angles + 4, s1));
    B_DRIFT(debris_rec::vel);                         // vel x
    B_DRAW(v0, v1, seed, s4, r.sh(zero, debris_rec::angles + 2, s1));
    B_DRIFT(debris_rec::vel + 4);                     // vel z
    B_DRAW(v0, v1, seed, s4, r.sh(zero, debris_rec::angles, s1));
    r.srl(v0, v0, 2);                                 // vel y: -(K3 / 4) - 64
    r.negu(v0, v0);
    r.addiu(v0, v0, lift);
    r.sh(v0, debris_rec::vel + 2, s1);
    B_DRAW(a0, v1, seed, s4, r.li(t0, life));
    B_SPIN(a0, debris_rec::spin);
    B_DRAW(a0, v1, seed, s4, r.lw(t1, 72, sp));       // the weight
    B_SPIN(a0, debris_rec::spin + 2);
    B_DRAW(a0, v1, seed, s4, r.nop());
    B_SPIN(a0, debris_rec::spin + 4);
    r.lbu(t1, owner_offset, t1);
    r.sb(t0, debris_rec::life, s1);
    r.sb(t1, debris_rec::owner_byte, s1);
    r.addiu(s3, s3, 1);
    r.slti(v0, s3, debris_b_count);
    BNE(v0, zero, 0x8013F7F0, r.addiu(s1, s1, debris_b_size));
  BLOCK(0x8013FA7C, 3)                                // the walker, registered every time
    r.lui(a0, hi(debris_b_walker));
    JAL(res_register_routine, r.addiu(a0, a0, lo(debris_b_walker)));
  BLOCK(0x8013FA88, 12)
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

#undef B_DRAW
#undef B_SPIN
#undef B_DRIFT

PSX_ROUTINE(8013FC78, 8013FC8C, 8013FC98, 8013FCA4)
  BLOCK(0x8013FC78, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    JAL(debris_b_setup, r.move(s0, a0));
  BLOCK(0x8013FC8C, 3)
    r.move(a0, s0);
    JAL(res_set_actor_motion_mode, r.li(a1, weight_motion));
  BLOCK(0x8013FC98, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, weight_sound));
  BLOCK(0x8013FCA4, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
