// The main actor's dying-state entry (0x8013E17C), its sound (0x8013E15C) and the debris
// burst (0x8013DD64), each called with the actor in a0.
//
// Dying entry: sound 96; state 13 and actor_rec.res_param2 0; res_run_actor_timer
// (actor, 90) arms the 90 frames of the dying state; the debris burst;
// res_note_actor_defeat; res_enter_actor_state. The animation stays the one state 6
// left. Frame: 24 bytes, s0 (the actor) at sp+16, ra at sp+20.
//
// Debris burst: for record i = 0..6 of ov_debris_pool, with model m = 121 + i:
// res_set_object_model and res_link_object_model (record, m); frame 0; the eight bytes at
// actor +0x60 (two unaligned-safe word copies) and the actor's position copied in; then
// the launch velocity. Record 2 leaves straight up (vel x = z = 0, no draw); the others
// take c = res_cos (a) and s = res_sin (a) of their ov_debris_angles word a, each times a
// draw r = ((seed >> 8) - 128) / 2 (toward zero, -64..63), arithmetic shift right 12.
// Every record: bounce 0, vel y = -16 - u / 6 for a draw u = seed >> 8 (-58..-16; the
// division by 6 as -u times 0x2AAAAAAB, high word, minus the sign of -u).
// A draw advances gv_rand_seed to seed * 5 + 1 and stores it (the x draw's store goes in
// the delay slot of the res_sin call). 19 draws per burst: x, z, y for records 0 and 1,
// y for record 2, x, z, y for records 3 to 6.
// Frame: 48 bytes, s0 (the model) at sp+16, s1 (the record) +20, s2 (its angle word)
// +24, s3 (the index) +28, s4 (the seed's page) +32, s5 (the actor) +36, ra +40.
#include "psx_routine.h"
#include "guest/area01/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr uint32_t dying_sound = 0x8013E15C;
constexpr uint32_t debris_burst = 0x8013DD64;

constexpr int16_t snd_dying = 96;
constexpr int16_t state_dying = 13;
constexpr int16_t dying_frames = 90;
constexpr int16_t first_model = 121;
constexpr int16_t upright_record = 2;             // leaves straight up
constexpr int16_t gravity_base = -16;
constexpr uint32_t sixth = 0x2AAAAAAB;              // 2^32 / 6, rounded up
}  // namespace

PSX_ROUTINE(8013E15C, 8013E16C)
  BLOCK(0x8013E15C, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(res_play_actor_sound, r.li(a1, snd_dying));
  BLOCK(0x8013E16C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013E17C, 8013E190, 8013E1A8, 8013E1B0, 8013E1B8, 8013E1C0)
  BLOCK(0x8013E17C, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    JAL(dying_sound, r.move(s0, a0));
  BLOCK(0x8013E190, 6)
    r.li(v0, state_dying);
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::res_param2, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, dying_frames));
  BLOCK(0x8013E1A8, 2)
    JAL(debris_burst, r.move(a0, s0));
  BLOCK(0x8013E1B0, 2)
    JAL(res_note_actor_defeat, r.move(a0, s0));
  BLOCK(0x8013E1B8, 2)
    JAL(res_enter_actor_state, r.move(a0, s0));
  BLOCK(0x8013E1C0, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013DD64, 8013DDB0, 8013DDBC, 8013DE28, 8013DE70)
  BLOCK(0x8013DD64, 15)
    r.addiu(sp, sp, -48);
    r.sw(s5, 36, sp);
    r.move(s5, a0);
    r.sw(s3, 28, sp);
    r.move(s3, zero);
    r.sw(s2, 24, sp);
    r.lui(s2, hi(ov_debris_angles));
    r.addiu(s2, s2, lo(ov_debris_angles));
    r.sw(s1, 20, sp);
    r.lui(s1, hi(ov_debris_pool));
    r.addiu(s1, s1, lo(ov_debris_pool));
    r.sw(s4, 32, sp);
    r.lui(s4, hi(gv_rand_seed));
    r.sw(s0, 16, sp);
    r.sw(ra, 40, sp);
  BLOCK(0x8013DDA0, 4)                                // each record: its model
    r.addiu(s0, s3, first_model);
    r.move(a0, s1);
    JAL(res_set_object_model, r.move(a1, s0));
  BLOCK(0x8013DDB0, 3)
    r.move(a0, s1);
    JAL(res_link_object_model, r.move(a1, s0));
  BLOCK(0x8013DDBC, 21)
    r.sh(zero, debris_rec::frame, s1);
    r.lwl(v0, actor_rec::work_vec + 3, s5);           // the actor's eight bytes at +0x60
    r.lwr(v0, actor_rec::work_vec, s5);
    r.lwl(v1, actor_rec::work_vec + 7, s5);
    r.lwr(v1, actor_rec::work_vec + 4, s5);
    r.swl(v0, debris_rec::dir + 3, s1);
    r.swr(v0, debris_rec::dir, s1);
    r.swl(v1, debris_rec::dir + 7, s1);
    r.swr(v1, debris_rec::dir + 4, s1);
    r.lw(v0, actor_rec::pos, s5);                     // the actor's position
    r.nop();
    r.sw(v0, debris_rec::pos, s1);
    r.lw(v0, actor_rec::pos + 4, s5);
    r.nop();
    r.sw(v0, debris_rec::pos + 4, s1);
    r.lw(v0, actor_rec::pos + 8, s5);
    r.nop();
    r.sw(v0, debris_rec::pos + 8, s1);
    r.li(v0, upright_record);
    BNE(s3, v0, 0x8013DE1C, r.nop());
  BLOCK(0x8013DE10, 3)                                // straight up
    r.sh(zero, debris_rec::vel, s1);
    J(0x8013DEB0, r.sh(zero, debris_rec::vel + 4, s1));
  BLOCK(0x8013DE1C, 3)
    r.lw(a0, 0, s2);
    JAL(res_cos, r.nop());
  BLOCK(0x8013DE28, 18)                               // vel x = cos * r >> 12
    r.lhu(v1, lo(gv_rand_seed), s4);
    r.nop();
    r.sll(a0, v1, 2);
    r.addu(v1, a0, v1);
    r.addiu(v1, v1, 1);                               // the new seed
    r.andi(a0, v1, 0xFFFF);
    r.srl(a0, a0, 8);
    r.addiu(a0, a0, -128);
    r.srl(t0, a0, 31);
    r.addu(a0, a0, t0);
    r.sra(a0, a0, 1);                                 // r
    r.mult(v0, a0);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.sh(v0, debris_rec::vel, s1);
    r.lw(a0, 0, s2);
    JAL(res_sin, r.sh(v1, lo(gv_rand_seed), s4));
  BLOCK(0x8013DE70, 16)                               // vel z = sin * r >> 12
    SEED_ADVANCE(v1, a0, lo(gv_rand_seed), s4, r.nop());
    r.andi(a0, v1, 0xFFFF);
    r.srl(a0, a0, 8);
    r.addiu(a0, a0, -128);
    r.srl(t0, a0, 31);
    r.addu(a0, a0, t0);
    r.sra(a0, a0, 1);
    r.mult(v0, a0);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.sh(v0, debris_rec::vel + 4, s1);
  BLOCK(0x8013DEB0, 22)                               // upward speed, next record
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), s4, r.sh(zero, debris_rec::bounce, s1));
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);                                 // u
    r.subu(v0, zero, v0);
    r.lui(v1, static_cast<uint16_t>(sixth >> 16));
    r.ori(v1, v1, static_cast<uint16_t>(sixth));
    r.mult(v0, v1);
    r.sra(v0, v0, 31);
    r.mfhi(t0);
    r.subu(v0, t0, v0);                               // -u / 6
    r.addiu(v0, v0, gravity_base);
    r.sh(v0, debris_rec::vel + 2, s1);
    r.addiu(s3, s3, 1);
    r.addiu(s2, s2, 4);
    r.slti(v0, s3, debris_count);
    BNE(v0, zero, 0x8013DDA0, r.addiu(s1, s1, debris_rec::size));
  BLOCK(0x8013DF08, 9)
    r.lw(ra, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
