// The main actor's motion and sensing routines (a0 = actor).
// 0x8013E2B0 side pair (a1 = definition k; frame 80: fifth argument +16, direction D +24,
//   point +32, s0-s7 +40..+68, ra +72): nothing with flags bit 2 (v0 = 1); else D = model
//   point 4 - point 3 normalised, and two emissions of ov16_effect_defs entry k along D at the
//   midpoint M of points 2 and 3 moved across the facing by (oz, ox) = 75 work_vec (z, x) >> 11:
//   (M.x - oz, M.y, M.z + ox), then (M.x + oz, M.y, M.z - ox).
// 0x8013E494 route choice (a1 = keep-away flag; frame 56: vectors P +16, N +24, R +32, s0 +40,
//   s1 +44, ra +48): index 0 gives 1, n - 1 gives n - 2; else P toward the player, N and R
//   toward the neighbours, normalised, dot products over x and z / 4096 toward zero: the
//   approach takes i + 1 when dr < dn, else i - 1; the keep-away the other one.
// 0x8013E670 steer (a1 = keep-away flag; frame 40: fifth argument +16, s0 +24, s1 +28, ra +32):
//   the next index into flag_8e, vel = route point - (pos.x, home y, pos.z) normalised, the
//   heading turned toward vel (approach) or -vel (keep-away) at turn_rate.
// 0x8013E740 braking glide (leaf): speed - 70, 0 below 0, one move; v0 = the new pos.z word.
// 0x8013E7CC accelerating glide (a1 = limit L; frame 32: s0 +16, s1 +20, ra +24): a non-zero
//   low half of res_actor_test_area(actor, &pos, 2 L, flag_8e) gives 1 without a move; else
//   speed + 50 while speed >> 3 is below L, one move and v0 = 0.
//   A move: pos.x += vel.x step >> 12, home y += vel.y step >> 12, pos.z += vel.z step >> 12,
//   step = speed >> 3.
// 0x8013E8A0 begin a leg (frame 24: s0 +16, ra +20): the player within 0x800 gives a keep-away
//   leg (steer with 1, animation 7, flags bit 6), else an approach leg (steer with 0, animation
//   4, bit 6 cleared); state 6, speed 0, the looping sound on.
// 0x8013E948 hover (frame 24: s0 +16, ra +20): res_apply_actor_step(actor, 16), then pos.y =
//   home y - ((sin(heading) << 7 >> 12) + 200).
#include "psx_routine.h"
#include "guest/area16/hover_actor.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area16;

namespace {
constexpr uint32_t e2 = ov16_model_points + 2 * ov16_model_point_size;
constexpr uint32_t e3 = ov16_model_points + 3 * ov16_model_point_size;
constexpr uint32_t e4 = ov16_model_points + 4 * ov16_model_point_size;
constexpr uint32_t player_pos = gv_player + actor_rec::pos;
constexpr int16_t vel = actor_rec::vel, speed = actor_rec::speed;

// One move along the leg for the actor in a0 with the speed (s16) in v1: dx, dy, dz =
// vel.x, y, z times speed >> 3; pos.x word and home y += dx >> 12, dy >> 12; v0 = pos.z word +
// dz >> 12, stored by the caller.
PSX_INLINE void glide_move(Cpu& r) {
    r.lh(v0, vel, a0);
    r.sra(v1, v1, 3);                                 // step
    r.lh(a1, vel + 2, a0);
    r.mult(v0, v1);
    r.lh(a2, vel + 4, a0);
    r.mflo(t0);
    r.nop();
    r.nop();
    r.mult(a1, v1);
    r.mflo(t1);
    r.lw(v0, actor_rec::pos, a0);
    r.sra(t0, t0, 12);
    r.mult(a2, v1);
    r.addu(v0, v0, t0);
    r.sw(v0, actor_rec::pos, a0);
    r.lhu(v0, a16_home_y, a0);
    r.sra(t1, t1, 12);
    r.addu(v0, v0, t1);
    r.sh(v0, a16_home_y, a0);
    r.lw(v0, actor_rec::pos + 8, a0);
    r.nop();
    r.mflo(t2);
    r.sra(t2, t2, 12);
    r.addu(v0, v0, t2);
}

// The s16 halfword `off` of the record at `base` (v0) minus the actor's low half in `actor`,
// stored at sp + `at`.
PSX_INLINE void diff_to(Cpu& r, int16_t off, Reg base, Reg actor, int16_t at) {
    r.lhu(v0, off, base);
    r.nop();
    r.subu(v0, v0, actor);
    r.sh(v0, at, sp);
}

// `out` := (75 w) >> 11 of the s16 at actor + `field`.
PSX_INLINE void times75(Cpu& r, Reg out, int16_t field) {
    r.lh(v0, field, s0);
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.sll(a0, v1, 4);
    r.subu(a0, a0, v1);
    r.sra(out, a0, 11);
}

// `v` := (v + the register `w`) halved toward zero; `t` is scratch.
PSX_INLINE void half_sum(Cpu& r, Reg v, Reg w, Reg t) {
    r.addu(v, v, w);
    r.srl(t, v, 31);
    r.addu(v, v, t);
    r.sra(v, v, 1);
}
}  // namespace

PSX_ROUTINE(8013E2B0, 8013E340, 8013E410, 8013E468)
  BLOCK(0x8013E2B0, 17)
    r.addiu(sp, sp, -80);
    r.sw(s0, 40, sp);
    r.move(s0, a0);
    r.sw(s1, 44, sp);
    r.move(s1, a1);
    r.sw(ra, 72, sp);
    r.sw(s7, 68, sp);
    r.sw(s6, 64, sp);
    r.sw(s5, 60, sp);
    r.sw(s4, 56, sp);
    r.sw(s3, 52, sp);
    r.sw(s2, 48, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, 4);
    BNE(v0, zero, 0x8013E468, r.li(v0, 1));           // bit 2: no pair
  BLOCK(0x8013E2F4, 19)                               // D = point 4 - point 3
    r.lui(s2, hi(e4));
    r.lhu(v0, lo(e4), s2);
    r.lhu(v1, lo(e3), s2);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, 24, sp);
    r.lhu(v0, lo(e4 + 2), s2);
    r.lhu(v1, lo(e3 + 2), s2);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, 26, sp);
    r.lhu(v0, lo(e4 + 4), s2);
    r.lhu(v1, lo(e3 + 4), s2);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, 28, sp);
    r.addiu(a0, sp, 24);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x8013E340, 52)
    r.sll(v0, s1, 2);                                 // the definition: 84 k
    r.addu(v0, v0, s1);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, s1);
    r.sll(v0, v0, 2);
    r.lui(v1, hi(ov16_effect_defs));
    r.addiu(v1, v1, lo(ov16_effect_defs));
    r.addu(s3, v0, v1);
    times75(r, s4, actor_rec::work_vec + 4);          // oz
    times75(r, s5, actor_rec::work_vec);              // ox
    r.lh(v0, lo(e2), s2);                             // M
    r.lh(v1, lo(e3), s2);
    r.lh(a0, lo(e2 + 2), s2);
    r.lh(a1, lo(e3 + 2), s2);
    half_sum(r, v0, v1, v1);
    r.move(s6, v0);
    r.lh(v0, lo(e2 + 4), s2);
    r.lh(v1, lo(e3 + 4), s2);
    half_sum(r, a0, a1, a1);
    r.sh(a0, 34, sp);                                 // M.y
    half_sum(r, v0, v1, v1);
    r.move(s7, v0);
    r.subu(v0, s6, s4);
    r.sh(v0, 32, sp);
    r.addu(v0, s7, s5);
    r.sh(v0, 36, sp);
    r.addiu(s1, sp, 24);
    r.sw(s1, 16, sp);                                 // along D
    r.addiu(a0, sp, 32);
    r.move(a1, s3);
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013E410, 22)                               // the other side, y kept
    r.lh(v0, lo(e2), s2);
    r.lh(v1, lo(e3), s2);
    r.lh(a0, lo(e2 + 4), s2);
    r.lh(a1, lo(e3 + 4), s2);
    half_sum(r, v0, v1, v1);
    half_sum(r, a0, a1, a1);
    r.addu(v0, v0, s4);
    r.sh(v0, 32, sp);
    r.subu(a0, a0, s5);
    r.sh(a0, 36, sp);
    r.addiu(a0, sp, 32);
    r.move(a1, s3);
    r.li(a2, 1);
    r.sw(s1, 16, sp);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013E468, 11)
    r.lw(ra, 72, sp);
    r.lw(s7, 68, sp);
    r.lw(s6, 64, sp);
    r.lw(s5, 60, sp);
    r.lw(s4, 56, sp);
    r.lw(s3, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 80));
PSX_END

PSX_ROUTINE(8013E494, 8013E59C, 8013E5A8, 8013E5B4)
  BLOCK(0x8013E494, 10)
    r.addiu(sp, sp, -56);
    r.sw(s0, 40, sp);
    r.move(s0, a0);
    r.sw(s1, 44, sp);
    r.move(s1, a1);
    r.sw(ra, 48, sp);
    r.lbu(v1, actor_rec::flag_8e, s0);
    r.lhu(v0, actor_rec::spawn_param, s0);
    BNE(v1, zero, 0x8013E4C4, r.nop());
  BLOCK(0x8013E4BC, 2)
    J(0x8013E65C, r.li(v0, 1));                       // the first point: 1
  BLOCK(0x8013E4C4, 3)
    r.addiu(v0, v0, -1);
    BNE(v1, v0, 0x8013E4DC, r.nop());
  BLOCK(0x8013E4D0, 3)
    r.lhu(v0, actor_rec::spawn_param, s0);
    J(0x8013E65C, r.addiu(v0, v0, -2));               // the last point: n - 2
  BLOCK(0x8013E4DC, 48)                               // P, N and R
    r.lhu(t1, actor_rec::pos, s0);
    r.lhu(t2, actor_rec::pos + 4, s0);
    r.lhu(t3, actor_rec::pos + 8, s0);
    r.lui(a2, hi(player_pos));
    diff_to(r, lo(player_pos), a2, t1, 16);
    diff_to(r, lo(player_pos + 4), a2, t2, 18);
    diff_to(r, lo(player_pos + 8), a2, t3, 20);
    r.lw(v0, actor_rec::path, s0);
    r.sll(v1, v1, 3);
    r.addu(v0, v0, v1);
    r.addiu(a3, v0, 8);                               // entry i + 1
    r.addiu(t0, v0, -8);                              // entry i - 1
    diff_to(r, 0, a3, t1, 24);
    diff_to(r, 2, a3, t2, 26);
    diff_to(r, 4, a3, t3, 28);
    diff_to(r, 0, t0, t1, 32);
    diff_to(r, 2, t0, t2, 34);
    diff_to(r, 4, t0, t3, 36);
    r.addiu(a0, sp, 16);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x8013E59C, 3)
    r.addiu(a0, sp, 24);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x8013E5A8, 3)
    r.addiu(a0, sp, 32);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x8013E5B4, 23)                               // dn and dr over x and z
    r.lh(v0, 16, sp);
    r.lh(v1, 24, sp);
    r.lh(a0, 20, sp);
    r.mult(v0, v1);
    r.lh(a1, 28, sp);
    r.mflo(t0);
    r.nop();
    r.nop();
    r.mult(a0, a1);
    r.mflo(t1);
    r.addu(t0, t0, t1);
    r.lh(v1, 32, sp);
    r.nop();
    r.mult(v0, v1);
    r.lh(a1, 36, sp);
    r.mflo(t1);
    r.nop();
    r.nop();
    r.mult(a0, a1);
    r.mflo(t2);
    r.addu(t1, t1, t2);
    BGEZ(t0, 0x8013E614, r.nop());
  BLOCK(0x8013E610, 1)
    r.addiu(t0, t0, 4095);
  BLOCK(0x8013E614, 3)
    r.sra(t0, t0, 12);                                // dn
    BGEZ(t1, 0x8013E624, r.nop());
  BLOCK(0x8013E620, 1)
    r.addiu(t1, t1, 4095);
  BLOCK(0x8013E624, 4)
    r.sra(t1, t1, 12);                                // dr
    r.slt(v0, t1, t0);
    BNE(s1, zero, 0x8013E64C, r.lbu(v1, actor_rec::flag_8e, s0));
  BLOCK(0x8013E634, 2)                                // approach
    BEQ(v0, zero, 0x8013E644, r.nop());
  BLOCK(0x8013E63C, 2)
    J(0x8013E65C, r.addiu(v0, v1, 1));
  BLOCK(0x8013E644, 2)
    J(0x8013E65C, r.addiu(v0, v1, -1));
  BLOCK(0x8013E64C, 2)                                // keep away
    BNE(v0, zero, 0x8013E644, r.nop());
  BLOCK(0x8013E654, 2)
    J(0x8013E65C, r.addiu(v0, v1, 1));
  BLOCK(0x8013E65C, 5)
    r.lw(ra, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

PSX_ROUTINE(8013E670, 8013E68C, 8013E6E0, 8013E72C)
  BLOCK(0x8013E670, 7)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(s1, 28, sp);
    r.sw(ra, 32, sp);
    JAL(a16_route_choice, r.move(s1, a1));
  BLOCK(0x8013E68C, 21)                               // vel toward route entry i
    r.sb(v0, actor_rec::flag_8e, s0);
    r.andi(v0, v0, 0xFF);
    r.lw(v1, actor_rec::path, s0);
    r.sll(v0, v0, 3);
    r.addu(v1, v1, v0);
    r.lhu(v0, 0, v1);
    r.lhu(a0, actor_rec::pos, s0);
    r.lhu(a1, 2, v1);
    r.subu(v0, v0, a0);
    r.sh(v0, vel, s0);
    r.lhu(a0, a16_home_y, s0);
    r.lhu(v0, 4, v1);
    r.subu(a1, a1, a0);
    r.sh(a1, vel + 2, s0);
    r.lhu(a0, actor_rec::pos + 8, s0);
    r.nop();
    r.subu(v0, v0, a0);
    r.sh(v0, vel + 4, s0);
    r.addiu(a0, s0, vel);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x8013E6E0, 2)
    BNE(s1, zero, 0x8013E6F8, r.nop());
  BLOCK(0x8013E6E8, 4)                                // approach: toward vel
    r.lh(a1, vel, s0);
    r.lh(a2, vel + 4, s0);
    J(0x8013E718, r.nop());
  BLOCK(0x8013E6F8, 8)                                // keep away: toward -vel
    r.lh(v0, vel, s0);
    r.lh(v1, vel + 4, s0);
    r.subu(a1, zero, v0);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.subu(a2, zero, v1);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
  BLOCK(0x8013E718, 5)
    r.lh(v0, actor_rec::turn_rate, s0);
    r.move(a0, s0);
    r.move(a3, zero);
    JAL(res_turn_actor_toward, r.sw(v0, 16, sp));
  BLOCK(0x8013E72C, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_ROUTINE(8013E740)
  BLOCK(0x8013E740, 7)
    r.lhu(v0, speed, a0);
    r.nop();
    r.addiu(v0, v0, -70);
    r.sh(v0, speed, a0);
    r.sll(v0, v0, 16);
    BGEZ(v0, 0x8013E760, r.nop());
  BLOCK(0x8013E75C, 1)
    r.sh(zero, speed, a0);                            // stopped
  BLOCK(0x8013E760, 27)
    r.lh(v1, speed, a0);
    glide_move(r);
    JR(ra, r.sw(v0, actor_rec::pos + 8, a0));
PSX_END

PSX_ROUTINE(8013E7CC, 8013E7F4)
  BLOCK(0x8013E7CC, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(ra, 24, sp);
    r.addiu(a1, s0, actor_rec::pos);
    r.sll(a2, s1, 1);
    JAL(res_actor_test_area, r.lbu(a3, actor_rec::flag_8e, s0));
  BLOCK(0x8013E7F4, 3)
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, zero, 0x8013E88C, r.li(v0, 1));           // the area test stops the glide
  BLOCK(0x8013E800, 7)
    r.lhu(v0, speed, s0);
    r.move(a0, s0);
    r.sll(v1, v0, 16);
    r.sra(v1, v1, 19);
    r.slt(v1, v1, s1);
    BEQ(v1, zero, 0x8013E820, r.addiu(v0, v0, 50));
  BLOCK(0x8013E81C, 1)
    r.sh(v0, speed, s0);                              // faster
  BLOCK(0x8013E820, 27)
    r.lh(v1, speed, s0);
    glide_move(r);
    r.sw(v0, actor_rec::pos + 8, a0);
    r.move(v0, zero);
  BLOCK(0x8013E88C, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8013E8A0, 8013E8C0, 8013E8D0, 8013E8FC, 8013E938)
  BLOCK(0x8013E8A0, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(a0, actor_rec::pos, s0);
    r.lw(a1, actor_rec::pos + 8, s0);
    JAL(res_test_player_near, r.li(a2, a16_near));
  BLOCK(0x8013E8C0, 2)
    BEQ(v0, zero, 0x8013E8F4, r.move(a0, s0));
  BLOCK(0x8013E8C8, 2)
    JAL(a16_steer, r.li(a1, 1));                      // keep away
  BLOCK(0x8013E8D0, 9)
    r.li(v0, 7);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.ori(v0, v0, 0x40);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(v1, 7 * anim_entry::size + anim_entry::first, v1);
    J(0x8013E924, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013E8F4, 2)
    JAL(a16_steer, r.move(a1, zero));                 // approach
  BLOCK(0x8013E8FC, 10)
    r.li(v0, 4);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(a0, -65);                                    // ~bit 6
    r.and_(v0, v0, a0);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(v1, 4 * anim_entry::size + anim_entry::first, v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x8013E924, 5)
    r.li(v0, 6);
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(a16_loop_on, r.sh(zero, speed, s0));
  BLOCK(0x8013E938, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013E948, 8013E960, 8013E96C)
  BLOCK(0x8013E948, 6)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    JAL(res_apply_actor_step, r.li(a1, 16));
  BLOCK(0x8013E960, 3)
    r.lh(a0, actor_rec::heading, s0);
    JAL(res_sin, r.nop());
  BLOCK(0x8013E96C, 10)
    r.lh(v1, a16_home_y, s0);
    r.sll(v0, v0, 7);
    r.sra(v0, v0, 12);
    r.addiu(v0, v0, 200);
    r.subu(v1, v1, v0);
    r.sw(v1, actor_rec::pos + 4, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
