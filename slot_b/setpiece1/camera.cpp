// The mode's camera routine (guest 0x80143854), which the resident program calls with its
// camera_rec in a0; nothing in the module calls it. While seq_ctl_rec.hold is set it
// answers 0 and touches nothing. Otherwise it answers 1 after:
//   - the focus (px, py - 0x80, pz) at gv_sp_player_pos and the look-at x, z = object 0's
//     position at gv_sp_look_goal; the stack vector (ex - px, 0, ez - pz) normalised
//     (res_normalize_vector), its length (res_sqrt of the squared length) clamped to
//     0x600..0xA00 = R;
//   - base goals with D = camera_rec.distance as found: look-at y = R/2 - 0x3600, eye
//     x, z = player - (n * D) >> 12, eye y = -0x2F40 - R/3, eye z (s16) at most 0x9C4;
//   - framing by the running sequencer's state (first match; F = R otherwise):
//       mode 0: 6 look -0x200 | 7, 8 F 0x9C4, look +0x200, eye y -0x4B0 | 4 F 0x898, look
//               +0x190, eye y -0x200 | 1, 2 F 0x6A4 + 3 (r1 - 0x7F), look -0x80, eye y
//               + r2 - 0x20 (two seed draws, bits 8-15 and 8-13) | 13, 14, or object 3 or
//               4 falling: F 0xAF0, look +0x200, eye y -0x5DC | 12 F 0x834, eye x / 4
//               toward zero, eye y -0x30C0;
//       mode 1: 7 as mode 0's 12 | 8 F 0x3E8, look -0x80, eye y +0x80 | 9 F 0xAF0, eye y
//               -0x230 | 1..4 as mode 0's 13;
//   - the goals stored as halfwords at gv_sp_eye_goal and gv_sp_look_goal;
//   - res_prepare_camera(camera) when the player's status_f2 is 3 and gv_alt_mode is not 1;
//   - camera_rec.distance := (distance + F - 0x12C) / 2 toward zero, read after that call;
//   - res_ease_camera_target(camera, 0x10, 0x18, 0x10), res_ease_camera_eye(camera, 8,
//     0x18, 8).
// Frame 48 bytes: the vector at sp+16, s0 (camera) at sp+24, s1 (seq_ctl) at sp+28, s2 (R,
// then F) at sp+32, s3 (the scratchpad goals) at sp+36, s4 at sp+44, ra at sp+40.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr uint32_t player_y = player_x + 4;
constexpr uint32_t player_z = player_x + 8;
constexpr uint32_t player_status = gv_player + player_rec::status_f2;
constexpr uint32_t part0_x = stage_obj(0) + stage_obj_rec::pos_x;
constexpr uint32_t part0_z = stage_obj(0) + stage_obj_rec::pos_z;
constexpr uint32_t part3_state = stage_obj(3) + stage_obj_rec::status;
constexpr uint32_t part4_state = stage_obj(4) + stage_obj_rec::status;
constexpr int16_t look_off = static_cast<int16_t>(gv_sp_look_goal - gv_sp_eye_goal);
constexpr int16_t focus_off = static_cast<int16_t>(gv_sp_player_pos - gv_sp_eye_goal);
constexpr int16_t focus_rise = 0x80;
constexpr int16_t near_limit = 0x600, far_limit = 0xA00;
constexpr int16_t look_base = -0x3600, eye_base = -0x2F40, eye_z_limit = 0x9C4;
constexpr int16_t close_eye_y = -0x30C0;
constexpr int16_t distance_slack = 0x12C;

using C = seq_ctl_rec;
using K = camera_rec;
static_assert(lo(gv_sp_eye_goal) == 0 && hi(player_x) == hi(player_z) && hi(part0_x) == hi(part0_z));
static_assert(hi(part3_state) == hi(part4_state));
static_assert(lo(seq_ctl) + C::mode < 0x8000);
}  // namespace

PSX_ROUTINE(80143854, 801438F0, 801438F8, 80143BE0, 80143C10, 80143C24)
  BLOCK(0x80143854, 14)  // entry
    r.addiu(sp, sp, -48);
    r.sw(s1, 28, sp);
    r.lui(s1, hi(seq_ctl));
    r.addiu(s1, s1, lo(seq_ctl));
    r.sw(ra, 40, sp);
    r.sw(s4, 44, sp);
    r.sw(s3, 36, sp);
    r.sw(s2, 32, sp);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.lbu(v0, C::hold, s1);
    r.nop();
    BNE(v0, zero, 0x80143C28, r.move(v0, zero));          // held: 0, nothing written or called
  BLOCK(0x8014388C, 25)
    r.lui(v1, hi(player_x));
    r.lhu(a1, lo(player_x), v1);                      // px
    r.lhu(a2, lo(player_y), v1);
    r.lhu(a3, lo(player_z), v1);                      // pz
    r.lui(s3, hi(gv_sp_eye_goal));
    r.sh(a1, focus_off, s3);                          // the focus: (px, py - 0x80, pz)
    r.addiu(v0, a2, -focus_rise);
    r.sh(v0, focus_off + 2, s3);
    r.sh(a3, focus_off + 4, s3);
    r.lui(v1, hi(part0_x));
    r.lhu(v0, lo(part0_x), v1);                       // ex
    r.lhu(v1, lo(part0_z), v1);                       // ez
    r.nop();
    r.sh(v0, look_off, s3);
    r.sh(v1, look_off + 4, s3);
    r.subu(v0, v0, a1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sh(v0, 16, sp);                                 // (ex - px, 0, ez - pz)
    r.sh(zero, 18, sp);
    r.subu(v1, v1, a3);
    r.sh(v1, 20, sp);
    r.addiu(a0, sp, 16);
    JAL(res_normalize_vector, r.addiu(a1, sp, 16));
  BLOCK(0x801438F0, 2)
    JAL(res_sqrt, r.move(a0, v0));
  BLOCK(0x801438F8, 3)
    r.slti(v1, v0, near_limit);
    BEQ(v1, zero, 0x8014390C, r.move(s2, v0));
  BLOCK(0x80143904, 2)
    J(0x8014391C, r.li(s2, near_limit));
  BLOCK(0x8014390C, 3)  // not_near
    r.slti(v1, s2, far_limit + 1);
    BNE(v1, zero, 0x8014391C, r.nop());
  BLOCK(0x80143918, 1)
    r.li(s2, far_limit);
  BLOCK(0x8014391C, 31)  // clamped
    r.srl(v0, s2, 31);                                // R / 2
    r.addu(v0, s2, v0);
    r.sra(t1, v0, 1);
    r.addiu(a3, t1, look_base);                       // look-at y
    r.lh(v0, 16, sp);                                 // nx
    r.lw(v1, K::distance, s0);                        // D as the last call left it
    r.lui(t2, hi(player_x));
    r.mult(v0, v1);
    r.lhu(a0, lo(player_x), t2);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.subu(a0, a0, v0);                               // eye x
    r.lh(v0, 20, sp);                                 // nz
    r.lhu(a2, lo(player_z), t2);
    r.mult(v0, v1);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.subu(a2, a2, v0);                               // eye z
    r.lui(v0, 0x5555);                                // R / 3 by the reciprocal
    r.ori(v0, v0, 0x5556);
    r.mult(s2, v0);
    r.mfhi(v0);
    r.sra(v1, s2, 31);
    r.subu(v0, v0, v1);
    r.li(a1, eye_base);
    r.subu(a1, a1, v0);                               // eye y
    r.sll(v0, a2, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, eye_z_limit + 1);
    BNE(v0, zero, 0x8014399C, r.move(t0, s2));        // F = R
  BLOCK(0x80143998, 1)
    r.li(a2, eye_z_limit);
  BLOCK(0x8014399C, 4)  // framing
    r.lbu(v0, C::mode, s1);
    r.lbu(v1, C::state, s1);
    BNE(v0, zero, 0x80143B04, r.nop());
    // ---- main sequencer ----
  BLOCK(0x801439AC, 3)
    r.li(v0, 6);
    BNE(v1, v0, 0x801439C0, r.nop());
  BLOCK(0x801439B8, 2)
    J(0x80143B9C, r.addiu(a3, t1, look_base - 0x200));
  BLOCK(0x801439C0, 6)  // m0_78
    r.lbu(v1, C::state, s1);
    r.nop();
    r.addiu(v0, v1, -7);
    r.sltiu(v0, v0, 2);
    BEQ(v0, zero, 0x801439E8, r.nop());
  BLOCK(0x801439D8, 4)
    r.li(t0, 0x9C4);
    r.addiu(a3, t1, look_base + 0x200);
    J(0x80143B9C, r.addiu(a1, a1, -0x4B0));
  BLOCK(0x801439E8, 4)  // m0_4
    r.lbu(v1, C::state, s1);
    r.li(v0, 4);
    BNE(v1, v0, 0x80143A08, r.nop());
  BLOCK(0x801439F8, 4)
    r.li(t0, 0x898);
    r.addiu(a3, t1, look_base + 0x190);
    J(0x80143B9C, r.addiu(a1, a1, -0x200));
  BLOCK(0x80143A08, 6)  // m0_12
    r.lbu(v1, C::state, s1);
    r.nop();
    r.addiu(v0, v1, -1);
    r.sltiu(v0, v0, 2);
    BEQ(v0, zero, 0x80143A84, r.nop());
  BLOCK(0x80143A20, 25)
    r.lui(t2, hi(gv_rand_seed));                      // two draws: distance and eye jitter
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), t2, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.addiu(v0, v0, -0x7F);
    r.sll(v1, v0, 1);
    r.addu(v0, v1, v0);
    r.addiu(t0, v0, 0x6A4);
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), t2, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0x3F);
    r.addu(a1, a1, v0);
    r.addiu(a1, a1, -0x20);
    J(0x80143B9C, r.addiu(a3, t1, look_base - 0x80));
  BLOCK(0x80143A84, 6)  // m0_1314
    r.lbu(v1, C::state, s1);
    r.nop();
    r.addiu(v0, v1, -13);
    r.sltiu(v0, v0, 2);
    BNE(v0, zero, 0x80143AF4, r.nop());
  BLOCK(0x80143A9C, 5)
    r.lui(v1, hi(part3_state));                       // a falling part pulls the camera back
    r.lbu(v0, lo(part3_state), v1);
    r.li(t3, stage_obj_flying);
    BEQ(v0, t3, 0x80143AF4, r.nop());
  BLOCK(0x80143AB0, 4)
    r.lbu(v0, lo(part4_state), v1);
    r.nop();
    BEQ(v0, t3, 0x80143AF4, r.nop());
  BLOCK(0x80143AC0, 4)
    r.lbu(v1, C::state, s1);
    r.li(v0, 12);
    BNE(v1, v0, 0x80143B9C, r.nop());
  BLOCK(0x80143AD0, 5)
    r.li(t0, 0x834);
    r.sll(v0, a0, 16);
    r.sra(v0, v0, 16);
    BGEZ(v0, 0x80143AE8, r.nop());
  BLOCK(0x80143AE4, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x80143AE8, 3)  // quarter0
    r.sra(a0, v0, 2);
    J(0x80143B9C, r.li(a1, close_eye_y));
  BLOCK(0x80143AF4, 4)  // pulled_back
    r.li(t0, 0xAF0);
    r.addiu(a3, a3, 0x200);
    J(0x80143B9C, r.addiu(a1, a1, -0x5DC));
    // ---- second sequencer ----
  BLOCK(0x80143B04, 4)  // second
    r.lbu(v0, C::mode, s1);
    r.li(v1, 1);
    BNE(v0, v1, 0x80143B9C, r.nop());                   // any other mode: the base goals
  BLOCK(0x80143B14, 4)
    r.lbu(v1, C::state, s1);
    r.li(v0, 7);
    BNE(v1, v0, 0x80143B48, r.nop());
  BLOCK(0x80143B24, 5)
    r.li(t0, 0x834);
    r.sll(v0, a0, 16);
    r.sra(v0, v0, 16);
    BGEZ(v0, 0x80143B3C, r.nop());
  BLOCK(0x80143B38, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x80143B3C, 3)  // quarter1
    r.sra(a0, v0, 2);
    J(0x80143B9C, r.li(a1, close_eye_y));
  BLOCK(0x80143B48, 4)  // m1_8
    r.lbu(v1, C::state, s1);
    r.li(v0, 8);
    BNE(v1, v0, 0x80143B68, r.nop());
  BLOCK(0x80143B58, 4)
    r.li(t0, 0x3E8);
    r.addiu(a3, a3, -0x80);
    J(0x80143B9C, r.addiu(a1, a1, 0x80));
  BLOCK(0x80143B68, 4)  // m1_9
    r.lbu(v1, C::state, s1);
    r.li(v0, 9);
    BNE(v1, v0, 0x80143B84, r.nop());
  BLOCK(0x80143B78, 3)
    r.li(t0, 0xAF0);
    J(0x80143B9C, r.addiu(a1, a1, -0x230));
  BLOCK(0x80143B84, 6)  // m1_14
    r.lbu(v1, C::state, s1);
    r.nop();
    r.addiu(v0, v1, -1);
    r.sltiu(v0, v0, 4);
    BNE(v0, zero, 0x80143AF4, r.nop());
  BLOCK(0x80143B9C, 10)  // goals
    r.sh(a0, 0, s3);                                  // eye goal
    r.sh(a1, 2, s3);
    r.sh(a2, 4, s3);
    r.sh(a3, look_off + 2, s3);                       // look-at y
    r.move(s2, t0);                                   // F
    r.lui(v0, hi(player_status));
    r.lb(v1, lo(player_status), v0);
    r.li(v0, 3);
    BNE(v1, v0, 0x80143BE0, r.li(a1, 8));
  BLOCK(0x80143BC4, 5)
    r.lui(v0, hi(gv_alt_mode));
    r.lbu(v1, lo(gv_alt_mode), v0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80143BE0, r.nop());
  BLOCK(0x80143BD8, 2)
    JAL(res_prepare_camera, r.move(a0, s0));
  BLOCK(0x80143BE0, 12)  // distance
    r.lw(v0, K::distance, s0);                        // halfway to F - 0x12C, toward zero
    r.li(a1, 0x10);
    r.addu(v0, v0, s2);
    r.addiu(v0, v0, -distance_slack);
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 1);
    r.sw(v0, K::distance, s0);
    r.li(a2, 0x18);
    r.li(a3, 0x10);
    JAL(res_ease_camera_target, r.move(a0, s0));
  BLOCK(0x80143C10, 5)
    r.move(a0, s0);
    r.li(a1, 8);
    r.li(a2, 0x18);
    JAL(res_ease_camera_eye, r.li(a3, 8));
  BLOCK(0x80143C24, 1)
    r.li(v0, 1);
  BLOCK(0x80143C28, 8)  // exit
    r.lw(ra, 40, sp);
    r.lw(s4, 44, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));

PSX_END
