// The flashing zone guard's movement routines, each a0 = the actor:
//
//   0x8013FA40  a0 = n (s32): v0 = 1, 0 or -1 by its sign (slot_b/area02/trace_sign.h).
//   0x8013FAB8  the movement-direction counters: the sign of pos x - target x (pos as s32,
//               target as s16, the difference in 32 bits) times 10 is added to the halfword
//               counter at +0xD4, the sign of pos z - target z times 10 to the one at +0xD6;
//               0x8013FA60 then moves each 5 toward 0 and holds it within -380..380; last
//               target x, z := the low halfwords of pos x, z (v0 left the one of pos x).
//               Nothing sets the counters or the target up: the first call goes on from what
//               the record holds. Frame 24 bytes: s0 (the actor) at sp+16, ra at sp+20.
//   0x8013FB54  chase step, a1..a3 = the point (low 16 bits, signed): with flags bit 16 set
//               res_pick_actor_target (30, 20, 0) first; res_move_actor_toward the point at
//               speed >> 3; res_move_actor unless res_check_actor_ground (0) is non-zero.
//               Frame 48 bytes: s0 (the actor), s1-s3 (the point) at sp+24..36, ra at sp+40.
//   0x8013FC04  return-home step: res_move_actor_toward actor_rec.home at speed 10, and
//               res_move_actor unless it reports the home point reached. Frame 32 bytes: s0
//               at sp+24, ra at sp+28.
//   0x8013FC4C  attack-sphere step: nothing once flags bit 0 is set; a contact 6 of the
//               sphere in actor_rec.sphere sets it; else a new sphere of radius 200 centred
//               215 above pos (class words 0x401, 0x202) goes to actor_rec.sphere. Frame 40
//               bytes: s0 at sp+32, ra at sp+36.
#include "psx_routine.h"
#include "guest/area06/guard.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area02/trace_sign.h"

using namespace psx;
using namespace area06;

namespace {
struct TraceSign {
    static constexpr uint32_t code = guard_sign;
};
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t target_x = actor_rec::target, target_z = actor_rec::target + 4;
constexpr int16_t count_x = actor_rec::work_d4, count_z = actor_rec::work_d4 + 2;
constexpr int16_t home_x = actor_rec::home, home_y = actor_rec::home + 2, home_z = actor_rec::home + 4;
constexpr int16_t count_bound = 380;
constexpr int16_t chase_bit_half = 0xE2;             // flags bits 16-31 as a halfword
constexpr int16_t pick_a = 30, pick_b = 20;
constexpr int16_t home_speed = 10;
constexpr int16_t hit_contact = 6;
constexpr int16_t sphere_radius = 200, sphere_above = 215;
constexpr int16_t sphere_class_a = 0x401, sphere_class_b = 0x202;
}  // namespace

// ---- sign (leaf) ----
PSX_ROUTINE_USING(8013FA40, area02::trace_sign<TraceSign>)

// ---- movement-direction counters ----
PSX_ROUTINE(8013FAB8, 8013FAD8, 8013FB04, 8013FB28, 8013FB34)
  BLOCK(0x8013FAB8, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, pos_x, a0);
    r.lh(a0, target_x, a0);
    JAL(guard_sign, r.subu(a0, v0, a0));              // sign of the move along x
  BLOCK(0x8013FAD8, 11)                               // x counter += 10 x sign; then z
    r.lhu(v1, count_x, s0);
    r.sll(a0, v0, 2);
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 1);
    r.addu(v1, v1, v0);
    r.sh(v1, count_x, s0);
    r.lw(v0, pos_z, s0);
    r.lh(a0, target_z, s0);
    r.nop();
    JAL(guard_sign, r.subu(a0, v0, a0));
  BLOCK(0x8013FB04, 9)                                // z counter += 10 x sign, then the decays
    r.lhu(v1, count_z, s0);
    r.sll(a0, v0, 2);
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 1);
    r.addu(v1, v1, v0);
    r.sh(v1, count_z, s0);
    r.addiu(a0, s0, count_x);
    JAL(guard_trace_decay, r.li(a1, count_bound));
  BLOCK(0x8013FB28, 3)
    r.addiu(a0, s0, count_z);
    JAL(guard_trace_decay, r.li(a1, count_bound));
  BLOCK(0x8013FB34, 8)                                // this frame's position kept for the next
    r.lhu(v0, pos_x, s0);
    r.lhu(v1, pos_z, s0);
    r.sh(v0, target_x, s0);
    r.sh(v1, target_z, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- chase step ----
PSX_ROUTINE(8013FB54, 8013FB9C, 8013FBCC, 8013FBD8, 8013FBE8)
  BLOCK(0x8013FB54, 14)
    r.addiu(sp, sp, -48);
    r.save(24, s0, s1, s2, s3, ra);
    r.move(s0, a0);
    r.move(s1, a1);
    r.move(s2, a2);
    r.lhu(v0, chase_bit_half, a0);
    r.move(s3, a3);
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x8013FB9C, r.nop());              // flags bit 16 clear: no new target
  BLOCK(0x8013FB8C, 4)
    r.li(a1, pick_a);
    r.li(a2, pick_b);
    JAL(res_pick_actor_target, r.move(a3, zero));
  BLOCK(0x8013FB9C, 12)                               // toward the point at speed / 8
    r.lh(v0, actor_rec::speed, s0);
    r.move(a0, s0);
    r.sll(a1, s1, 16);
    r.sra(a1, a1, 16);
    r.sll(a2, s2, 16);
    r.sra(a2, a2, 16);
    r.sll(a3, s3, 16);
    r.sra(a3, a3, 16);
    r.sra(v0, v0, 3);
    r.sw(v0, 16, sp);
    JAL(res_move_actor_toward, r.nop());
  BLOCK(0x8013FBCC, 3)
    r.move(a0, s0);
    JAL(res_check_actor_ground, r.move(a1, zero));
  BLOCK(0x8013FBD8, 2)
    BNE(v0, zero, 0x8013FBE8, r.nop());               // held: no motion step
  BLOCK(0x8013FBE0, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013FBE8, 7)
    r.lw(ra, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- return-home step ----
PSX_ROUTINE(8013FC04, 8013FC2C, 8013FC3C)
  BLOCK(0x8013FC04, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.sw(ra, 28, sp);
    r.move(s0, a0);
    r.lh(a1, home_x, a0);
    r.lh(a2, home_y, a0);
    r.lh(a3, home_z, a0);
    r.li(v0, home_speed);
    JAL(res_move_actor_toward, r.sw(v0, 16, sp));
  BLOCK(0x8013FC2C, 2)
    BNE(v0, zero, 0x8013FC3C, r.nop());               // home: no motion step
  BLOCK(0x8013FC34, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013FC3C, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- attack-sphere step ----
PSX_ROUTINE(8013FC4C, 8013FC78, 8013FCCC)
  BLOCK(0x8013FC4C, 9)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.sw(ra, 36, sp);
    r.move(s0, a0);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013FCD0, r.nop());               // the attack is over
  BLOCK(0x8013FC70, 2)
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x8013FC78, 3)
    r.li(v1, hit_contact);
    BNE(v0, v1, 0x8013FC98, r.move(a0, s0));
  BLOCK(0x8013FC84, 5)                                // it struck: over until the next attack
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, 1);
    J(0x8013FCD0, r.sw(v0, actor_rec::flags, s0));
  BLOCK(0x8013FC98, 13)                               // the sphere renewed, 215 above pos
    r.li(a1, sphere_radius);
    r.lh(a2, pos_x, s0);
    r.lhu(v0, pos_y, s0);
    r.lh(v1, pos_z, s0);
    r.addiu(v0, v0, -sphere_above);
    r.sll(a3, v0, 16);
    r.sra(a3, a3, 16);
    r.sw(v1, 16, sp);
    r.li(v0, sphere_class_a);
    r.sw(v0, 20, sp);
    r.li(v0, sphere_class_b);
    JAL(res_actor_add_sphere, r.sw(v0, 24, sp));
  BLOCK(0x8013FCCC, 1)
    r.sw(v0, actor_rec::sphere, s0);
  BLOCK(0x8013FCD0, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
