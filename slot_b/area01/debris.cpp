// The main actor's defeat debris: the debris step (0x8013DF2C), the landing burst
// (0x8013DC04) and the trail effect (0x8013DD40).
//
// Debris step (a0 = the defeated actor), once per frame of its dying state, for the
// seven records of ov_debris_pool: a record with bounce 2 is over and skipped. Otherwise
// pos += vel (sign-extended halfwords, x, y, z), then vel y += 4 (16-bit). When the
// actor's pos y < the record's new pos y (signed words; y grows downward) the record
// lands: pos y = the actor's, bounce + 1, the landing burst at its aux point, sound 96 on
// the actor for records 0, 3 and 6 (i = 3 * (i / 3), the quotient by 0x55555556), and
// vel x / 2, vel z / 2, vel y = -(vel y / 3), all toward zero, stored z, x, y. Then,
// unless res_test_point_culled (pos, 0, 0) rejects it, the record is drawn
// (res_make_model_matrix_b (dir, matrix), res_prepare_model (record, 3),
// res_update_model, res_draw_model (ordering table of the current buffer, gv_model_view,
// record)) and the trail effect is spawned at its aux point.
// Frame: 56 bytes, s0 to s6 at sp+24 to sp+48, ra at sp+52; s4 the actor, s2 the index,
// s3 0x55555556, s5 gv_main, s6 the ordering table of buffer 0, s0 = s1 the record.
//
// Landing burst (a0 = point P of three s16): res_spawn_effect_group (200, P,
// ov_debris_burst_params, 0) and res_spawn_effect (42, P); then six times the same at a
// point Q = P + (dx, dy, dz) built at sp+16 (16-bit sums), each offset (b - 128) / 4
// toward zero for a draw b = seed >> 8 (gv_rand_seed = seed * 5 + 1, stored), x, y, z.
// Frame: 40 bytes, s0 (P) at sp+24, s1 (the count) +28, s2 (the seed's page) +32, ra +36.
//
// Trail effect (a0 = a point): res_spawn_effect (4, point). Frame: 24 bytes, ra at sp+16.
#include "psx_routine.h"
#include "guest/area01/records.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t landing_burst = 0x8013DC04;
constexpr uint32_t trail_effect = 0x8013DD40;

constexpr int16_t fx_group_landing = 200;
constexpr int16_t fx_landing = 42;
constexpr int16_t fx_trail = 4;
constexpr int16_t burst_points = 6;
constexpr int16_t snd_landing = 96;
constexpr int16_t gravity = 4;
constexpr int16_t bounces_over = 2;
constexpr uint32_t third = 0x55555556;              // 2^32 / 3, rounded up
constexpr uint32_t ot0 = gv_main + main_rec::buf + frame_buf_rec::ot;
static_assert(ot0 - gv_main == 0x80);
}  // namespace

PSX_ROUTINE(8013DC04, 8013DC34, 8013DC40, 8013DD10, 8013DD1C)
  BLOCK(0x8013DC04, 12)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(s1, 28, sp);
    r.sw(s2, 32, sp);
    r.sw(ra, 36, sp);
    r.li(a0, fx_group_landing);
    r.move(a1, s0);
    r.lui(a2, hi(ov_debris_burst_params));
    r.addiu(a2, a2, lo(ov_debris_burst_params));
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013DC34, 3)
    r.li(a0, fx_landing);
    JAL(res_spawn_effect, r.move(a1, s0));
  BLOCK(0x8013DC40, 2)
    r.move(s1, zero);
    r.lui(s2, hi(gv_rand_seed));
  BLOCK(0x8013DC48, 10)                               // each point: x offset
    r.lhu(v0, lo(gv_rand_seed), s2);
    r.sll(v1, v0, 2);
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed), s2);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addiu(v0, v0, -128);
    BGEZ(v0, 0x8013DC74, r.addiu(s1, s1, 1));
  BLOCK(0x8013DC70, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x8013DC74, 13)
    r.sra(v0, v0, 2);
    r.lhu(v1, 0, s0);
    r.addu(v1, v1, v0);                               // Q.x
    r.lhu(v0, lo(gv_rand_seed), s2);                  // y offset
    r.sll(a0, v0, 2);
    r.addu(v0, a0, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed), s2);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addiu(v0, v0, -128);
    BGEZ(v0, 0x8013DCAC, r.sh(v1, 16, sp));
  BLOCK(0x8013DCA8, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x8013DCAC, 13)
    r.sra(v0, v0, 2);
    r.lhu(v1, 2, s0);
    r.addu(v1, v1, v0);                               // Q.y
    r.lhu(v0, lo(gv_rand_seed), s2);                  // z offset
    r.sll(a0, v0, 2);
    r.addu(v0, a0, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed), s2);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addiu(v0, v0, -128);
    BGEZ(v0, 0x8013DCE4, r.sh(v1, 18, sp));
  BLOCK(0x8013DCE0, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x8013DCE4, 11)
    r.sra(v0, v0, 2);
    r.lhu(v1, 4, s0);
    r.nop();
    r.addu(v1, v1, v0);
    r.sh(v1, 20, sp);                                 // Q.z
    r.li(a0, fx_group_landing);
    r.addiu(a1, sp, 16);
    r.lui(a2, hi(ov_debris_burst_params));
    r.addiu(a2, a2, lo(ov_debris_burst_params));
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013DD10, 3)
    r.li(a0, fx_landing);
    JAL(res_spawn_effect, r.addiu(a1, sp, 16));
  BLOCK(0x8013DD1C, 3)
    r.slti(v0, s1, burst_points);
    BNE(v0, zero, 0x8013DC48, r.nop());
  BLOCK(0x8013DD28, 6)
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_ROUTINE(8013DD40, 8013DD54)
  BLOCK(0x8013DD40, 5)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.move(a1, a0);
    JAL(res_spawn_effect, r.li(a0, fx_trail));
  BLOCK(0x8013DD54, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013DF2C, 8013DFF0, 8013E018, 8013E0A0, 8013E0B4, 8013E0C0, 8013E0C8, 8013E0F4, 8013E0FC)
  BLOCK(0x8013DF2C, 18)
    r.addiu(sp, sp, -56);
    r.sw(s0, 24, sp);
    r.sw(s1, 28, sp);
    r.sw(s2, 32, sp);
    r.sw(s3, 36, sp);
    r.sw(s4, 40, sp);
    r.sw(s5, 44, sp);
    r.sw(s6, 48, sp);
    r.sw(ra, 52, sp);
    r.move(s4, a0);
    r.move(s2, zero);
    r.lui(s3, static_cast<uint16_t>(third >> 16));
    r.ori(s3, s3, static_cast<uint16_t>(third));
    r.lui(s5, hi(gv_main));
    r.addiu(s5, s5, lo(gv_main));
    r.addiu(s6, s5, ot0 - gv_main);
    r.lui(s1, hi(ov_debris_pool));
    r.addiu(s1, s1, lo(ov_debris_pool));
  BLOCK(0x8013DF74, 4)                                // each record: over after two bounces?
    r.lh(v0, debris_rec::bounce, s1);
    r.li(v1, bounces_over);
    BEQ(v0, v1, 0x8013E0FC, r.move(s0, s1));
  BLOCK(0x8013DF84, 21)                               // move, fall, ground test
    r.lh(v0, debris_rec::vel, s0);
    r.lw(v1, debris_rec::pos, s0);
    r.lh(a0, debris_rec::vel + 2, s0);
    r.addu(v1, v1, v0);
    r.sw(v1, debris_rec::pos, s0);
    r.lw(v1, debris_rec::pos + 4, s0);
    r.lh(v0, debris_rec::vel + 4, s0);
    r.addu(v1, v1, a0);
    r.sw(v1, debris_rec::pos + 4, s0);
    r.lw(v1, debris_rec::pos + 8, s0);
    r.lhu(a0, debris_rec::vel + 2, s0);
    r.addu(v1, v1, v0);
    r.sw(v1, debris_rec::pos + 8, s0);
    r.addiu(a0, a0, gravity);
    r.sh(a0, debris_rec::vel + 2, s0);
    r.lw(a0, actor_rec::pos + 4, s4);                 // the ground: the actor's height
    r.lw(v1, debris_rec::pos + 4, s0);
    r.nop();
    r.slt(v0, a0, v1);
    BEQ(v0, zero, 0x8013E090, r.nop());               // still above the ground
  BLOCK(0x8013DFD8, 6)                                // landing
    r.sw(a0, debris_rec::pos + 4, s0);
    r.lhu(v0, debris_rec::bounce, s0);
    r.addiu(v0, v0, 1);
    r.sh(v0, debris_rec::bounce, s0);
    JAL(landing_burst, r.addiu(a0, s1, debris_rec::aux_point));
  BLOCK(0x8013DFF0, 8)                                // every third record sounds
    r.mult(s2, s3);
    r.sra(v0, s2, 31);
    r.mfhi(v1);
    r.subu(v1, v1, v0);                               // i / 3
    r.sll(v0, v1, 1);
    r.addu(v0, v0, v1);
    BNE(s2, v0, 0x8013E018, r.move(a0, s4));
  BLOCK(0x8013E010, 2)
    JAL(res_play_actor_sound, r.li(a1, snd_landing));
  BLOCK(0x8013E018, 30)                               // bounce: halve x and z, a third of y upward
    r.lhu(v0, debris_rec::vel + 4, s0);
    r.nop();
    r.sll(v0, v0, 16);
    r.sra(v1, v0, 16);
    r.srl(v0, v0, 31);
    r.addu(v1, v1, v0);
    r.sra(v1, v1, 1);
    r.sh(v1, debris_rec::vel + 4, s0);
    r.lhu(v0, debris_rec::vel, s0);
    r.nop();
    r.sll(v0, v0, 16);
    r.sra(v1, v0, 16);
    r.srl(v0, v0, 31);
    r.addu(v1, v1, v0);
    r.sra(v1, v1, 1);
    r.sh(v1, debris_rec::vel, s0);
    r.lhu(v0, debris_rec::vel + 2, s0);
    r.nop();
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.mult(v0, s3);
    r.sra(v0, v0, 31);
    r.mfhi(v1);
    r.nop();
    r.nop();
    r.subu(v1, v1, v0);                               // vel y / 3
    r.subu(v1, zero, v1);
    r.sh(v1, debris_rec::vel + 2, s0);
    r.nop();                                          // two empty slots before the join
    r.nop();
  BLOCK(0x8013E090, 4)                                // visible?
    r.addiu(a0, s1, debris_rec::pos);
    r.move(a1, zero);
    JAL(res_test_point_culled, r.move(a2, zero));
  BLOCK(0x8013E0A0, 2)
    BNE(v0, zero, 0x8013E0FC, r.nop());
  BLOCK(0x8013E0A8, 3)                                // draw the model
    r.addiu(a0, s1, debris_rec::dir);
    JAL(res_make_model_matrix_b, r.lw(a1, debris_rec::matrix, s1));
  BLOCK(0x8013E0B4, 3)
    r.move(a0, s1);
    JAL(res_prepare_model, r.li(a1, 3));
  BLOCK(0x8013E0C0, 2)
    JAL(res_update_model, r.move(a0, s1));
  BLOCK(0x8013E0C8, 11)
    r.lw(v1, main_rec::buf_index, s5);
    r.sll(v0, v1, 7);                                 // buf_index * 16504
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 4);
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.addu(a0, s6, v0);
    r.lui(a1, hi(gv_model_view));
    r.addiu(a1, a1, lo(gv_model_view));
    JAL(res_draw_model, r.move(a2, s1));
  BLOCK(0x8013E0F4, 2)
    JAL(trail_effect, r.addiu(a0, s1, debris_rec::aux_point));
  BLOCK(0x8013E0FC, 4)                                // next record
    r.addiu(s2, s2, 1);
    r.slti(v0, s2, debris_count);
    BNE(v0, zero, 0x8013DF74, r.addiu(s1, s1, debris_rec::size));
  BLOCK(0x8013E10C, 10)
    r.lw(ra, 52, sp);
    r.lw(s6, 48, sp);
    r.lw(s5, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
