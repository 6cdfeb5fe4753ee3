// The pursuer's movement and strike routines (a0 = the actor in each; s0 keeps it across
// their guest calls):
//
//   0x80141AF8  chase step toward the point (a1, a2, a3), each word cut to its low half as
//               s16: with flags bit 16 set res_pick_actor_target (actor, 30, 20, 0) first;
//               then res_move_actor_toward (actor, x, y, z, sp+16 = actor_rec.speed >> 3,
//               arithmetic), res_step_actor_anim, and res_move_actor unless
//               res_check_actor_ground (actor, 0) answers non-zero. Frame 48 bytes: s0-s3
//               (actor, x, y, z) at sp+24..+36, ra at +40.
//   0x80141BB0  turn in place: actor_rec.angle2 := (angle2 + turn_rate) reduced by 4096
//               with the sign of the sum (truncating); work_vec x := res_cos, work_vec z :=
//               res_sin of it; move_result := 0; v0 = the sine. Frame 24 bytes, s0 at sp+16,
//               ra at +20.
//   0x80141C1C  return home: res_move_actor_toward (actor, home x, y, z, step 10); not yet
//               there: res_move_actor; there: the turn in place instead. Frame 32 bytes, s0
//               at sp+24, ra at +28.
//   0x80141C74  strike sphere: nothing once flags bit 0 is set; else a contact code 6 from
//               res_actor_sphere_contact (actor, 0) sets bit 0, any other code makes a new
//               sphere (radius 200 at the low halves of actor_rec.pos, class words 0x401 and
//               0x202) kept in actor_rec.sphere. Frame 40 bytes, s0 at sp+32, ra at +36.
#include "psx_routine.h"
#include "guest/area02/pursuer.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t flags_hi = actor_rec::flags + 2;   // bit 0 of the upper half is flags bit 16
constexpr int16_t pick_a = 30, pick_b = 20;
constexpr int16_t home_step = 10;
constexpr int16_t sphere_radius = 200;
constexpr int16_t sphere_class_a = 0x401, sphere_class_b = 0x202;
constexpr int16_t contact_hit = 6;
constexpr int16_t work_vec_x = actor_rec::work_vec, work_vec_z = actor_rec::work_vec + 4;
}  // namespace

// ---- 0x80141AF8: the chase step ----
PSX_ROUTINE(80141AF8, 80141B40, 80141B70, 80141B78, 80141B84, 80141B94)
  BLOCK(0x80141AF8, 14)
    r.addiu(sp, sp, -48);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(s1, 28, sp);
    r.move(s1, a1);
    r.sw(s2, 32, sp);
    r.move(s2, a2);
    r.sw(s3, 36, sp);
    r.move(s3, a3);
    r.lhu(v0, flags_hi, s0);
    r.sw(ra, 40, sp);
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x80141B40, r.nop());
  BLOCK(0x80141B30, 4)                               // bit 16: the resident program picks first
    r.li(a1, pick_a);
    r.li(a2, pick_b);
    JAL(res_pick_actor_target, r.move(a3, zero));
  BLOCK(0x80141B40, 12)
    r.lh(v0, actor_rec::speed, s0);
    r.sll(a1, s1, 16);
    r.sra(a1, a1, 16);
    r.sll(a2, s2, 16);
    r.sra(a2, a2, 16);
    r.sll(a3, s3, 16);
    r.sra(a3, a3, 16);
    r.sra(v0, v0, 3);
    r.sw(v0, 16, sp);
    r.move(a0, s0);
    JAL(res_move_actor_toward, r.nop());
  BLOCK(0x80141B70, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x80141B78, 3)
    r.move(a0, s0);
    JAL(res_check_actor_ground, r.move(a1, zero));
  BLOCK(0x80141B84, 2)
    BNE(v0, zero, 0x80141B94, r.nop());
  BLOCK(0x80141B8C, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x80141B94, 7)
    r.lw(ra, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- 0x80141BB0: turn in place ----
PSX_ROUTINE(80141BB0, 80141BF8, 80141C04)
  BLOCK(0x80141BB0, 10)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(v0, actor_rec::angle2, s0);
    r.lh(v1, actor_rec::turn_rate, s0);
    r.nop();
    r.addu(a0, v0, v1);
    BGEZ(a0, 0x80141BDC, r.move(v0, a0));
  BLOCK(0x80141BD8, 1)                               // a negative sum rounds toward zero
    r.addiu(v0, a0, 4095);
  BLOCK(0x80141BDC, 7)
    r.sra(v0, v0, 12);
    r.sll(v0, v0, 12);
    r.subu(a0, a0, v0);
    r.sh(a0, actor_rec::angle2, s0);
    r.sll(a0, a0, 16);
    JAL(res_cos, r.sra(a0, a0, 16));
  BLOCK(0x80141BF8, 3)
    r.lh(a0, actor_rec::angle2, s0);
    JAL(res_sin, r.sh(v0, work_vec_x, s0));
  BLOCK(0x80141C04, 6)
    r.sh(v0, work_vec_z, s0);
    r.sh(zero, actor_rec::move_result, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- 0x80141C1C: return home ----
PSX_ROUTINE(80141C1C, 80141C44, 80141C54, 80141C64)
  BLOCK(0x80141C1C, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.li(v0, home_step);
    r.sw(v0, 16, sp);
    r.sw(ra, 28, sp);
    r.lh(a1, actor_rec::home, s0);
    r.lh(a2, actor_rec::home + 2, s0);
    JAL(res_move_actor_toward, r.lh(a3, actor_rec::home + 4, s0));
  BLOCK(0x80141C44, 2)
    BNE(v0, zero, 0x80141C5C, r.nop());
  BLOCK(0x80141C4C, 2)                               // on the way
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x80141C54, 2)
    J(0x80141C64, r.nop());
  BLOCK(0x80141C5C, 2)                               // home: turn in place
    JAL(pursuer_turn, r.move(a0, s0));
  BLOCK(0x80141C64, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- 0x80141C74: the strike sphere ----
PSX_ROUTINE(80141C74, 80141CA0, 80141CE8)
  BLOCK(0x80141C74, 9)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x80141CEC, r.nop());              // touched already
  BLOCK(0x80141C98, 2)
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x80141CA0, 3)
    r.li(v1, contact_hit);
    BNE(v0, v1, 0x80141CC0, r.move(a0, s0));
  BLOCK(0x80141CAC, 5)                               // the last sphere touched: latch
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, 1);
    J(0x80141CEC, r.sw(v0, actor_rec::flags, s0));
  BLOCK(0x80141CC0, 10)                              // a new sphere where the actor is now
    r.lh(a2, actor_rec::pos, s0);
    r.lh(a3, actor_rec::pos + 4, s0);
    r.lh(v0, actor_rec::pos + 8, s0);
    r.li(v1, sphere_class_a);
    r.sw(v1, 20, sp);
    r.li(v1, sphere_class_b);
    r.sw(v1, 24, sp);
    r.sw(v0, 16, sp);
    JAL(res_actor_add_sphere, r.li(a1, sphere_radius));
  BLOCK(0x80141CE8, 1)
    r.sw(v0, actor_rec::sphere, s0);
  BLOCK(0x80141CEC, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
