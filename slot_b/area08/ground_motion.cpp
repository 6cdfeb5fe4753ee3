// The 20-state actor's ground motion along actor_rec.heading.
//
// 0x8013D230 floor probe (a0 = actor in s1; s0 the x offset; frame 32, s0/s1/ra at
// sp+16/20/24): the floor under the actor at vel + 200 along the heading (cos and sin times
// 200, >> 12); a floor more than 200 above or below home y zeroes vel x and z, v0 = 1; else
// v0 = 0.
// 0x8013D2FC heading velocity (a0 = actor in s1, a1 the target parameter, a2 the reverse
// flag kept in s0; frame 32): res_pick_actor_target(actor, 0, 0, a1 as s16); vel x / z =
// (cos / sin of the heading x (speed >> 3)) >> 12, negated when reversed; v0 = the probe's.
// 0x8013D3B4 sweep motion step (a0 = actor in s0, s1 the result; frame 32): held (hold bit)
// it zeroes vel x and z (r = 1), else r = 2 when the heading velocity's probe stopped it, 0
// otherwise; a grounded answer of res_check_actor_ground makes r = 1; only r = 0 moves the
// actor. Then angle2 + 22 (rem 4096) is stored with its work_vec cos / sin while it lies
// more than 1365 units from the heading. v0 = r.
// 0x8013D4B8 state motion step (a0 = actor in s0; frame 24, s0/ra at sp+16/20): held, v0 =
// 16 and nothing called; else the heading velocity forward with target -5 in animation 16,
// reversed with -10 otherwise, then res_move_actor.
#include "psx_routine.h"
#include "guest/area08/burst08.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area08/burst08_code.h"

using namespace psx;
using namespace area08;

// ---- floor probe ----
PSX_ROUTINE(8013D230, 8013D250, 8013D270, 8013D2B4)
  BLOCK(0x8013D230, 8)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    r.lh(a0, actor_rec::heading, s1);
    JAL(res_cos, r.nop());
  BLOCK(0x8013D250, 8)
    r.li(v1, probe_reach);
    r.mult(v0, v1);
    r.lh(a0, actor_rec::heading, s1);
    r.nop();
    r.mflo(v0);
    r.sra(s0, v0, 12);                                // x part of the reach
    JAL(res_sin, r.nop());
  BLOCK(0x8013D270, 17)
    r.li(v1, probe_reach);
    r.mult(v0, v1);
    r.lh(a1, actor_rec::vel, s1);
    r.lh(a3, actor_rec::vel + 4, s1);
    r.nop();
    r.nop();
    r.mflo(v0);
    r.sra(v0, v0, 12);                                // z part of the reach
    r.addu(a1, a1, s0);                               // the velocity plus the reach, as s16
    r.addu(a3, a3, v0);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
    r.move(a0, s1);
    JAL(res_get_actor_floor, r.move(a2, zero));
  BLOCK(0x8013D2B4, 6)                                // |home y - floor|
    r.lh(v1, actor_rec::home + 2, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.subu(v1, v1, v0);
    BGEZ(v1, 0x8013D2D0, r.move(v0, zero));
  BLOCK(0x8013D2CC, 1)
    r.negu(v1, v1);
  BLOCK(0x8013D2D0, 3)
    r.slti(v1, v1, probe_drop + 1);
    BNE(v1, zero, 0x8013D2E8, r.nop());
  BLOCK(0x8013D2DC, 3)                                // too steep: the actor stops
    r.sh(zero, actor_rec::vel, s1);
    r.sh(zero, actor_rec::vel + 4, s1);
    r.li(v0, 1);
  BLOCK(0x8013D2E8, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- heading velocity and probe ----
PSX_ROUTINE(8013D2FC, 8013D328, 8013D334, 8013D35C, 8013D3A0)
  BLOCK(0x8013D2FC, 11)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(s0, 16, sp);
    r.move(s0, a2);
    r.sw(ra, 24, sp);
    r.sll(a3, a1, 16);
    r.sra(a3, a3, 16);
    r.move(a1, zero);
    JAL(res_pick_actor_target, r.move(a2, zero));
  BLOCK(0x8013D328, 3)
    r.lh(a0, actor_rec::heading, s1);
    JAL(res_cos, r.nop());
  BLOCK(0x8013D334, 10)
    r.lh(v1, actor_rec::speed, s1);
    r.nop();
    r.sra(v1, v1, 3);
    r.mult(v0, v1);
    r.lh(a0, actor_rec::heading, s1);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.sh(v0, actor_rec::vel, s1);
    JAL(res_sin, r.nop());
  BLOCK(0x8013D35C, 8)
    r.lh(v1, actor_rec::speed, s1);
    r.nop();
    r.sra(v1, v1, 3);
    r.mult(v0, v1);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    BEQ(s0, zero, 0x8013D398, r.sh(v0, actor_rec::vel + 4, s1));
  BLOCK(0x8013D37C, 7)                                // reversed
    r.lh(v0, actor_rec::vel, s1);
    r.lh(v1, actor_rec::vel + 4, s1);
    r.nop();
    r.negu(v0, v0);
    r.negu(v1, v1);
    r.sh(v0, actor_rec::vel, s1);
    r.sh(v1, actor_rec::vel + 4, s1);
  BLOCK(0x8013D398, 2)
    JAL(floor_probe, r.move(a0, s1));
  BLOCK(0x8013D3A0, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- motion step with the angle sweep ----
PSX_ROUTINE(8013D3B4, 8013D3E8, 8013D408, 8013D424, 8013D490, 8013D49C)
  BLOCK(0x8013D3B4, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.lhu(v0, actor_rec::flags + 2, s0);
    r.sw(s1, 20, sp);
    r.andi(v0, v0, 1);                                // the hold bit
    BNE(v0, zero, 0x8013D3F4, r.li(s1, 1));
  BLOCK(0x8013D3D8, 4)
    r.move(a0, s0);
    r.li(a1, static_cast<uint32_t>(-1));
    JAL(heading_velocity, r.move(a2, zero));
  BLOCK(0x8013D3E8, 3)                                // 2 when the probe stopped it
    r.sltu(v0, zero, v0);
    J(0x8013D3FC, r.sll(s1, v0, 1));
  BLOCK(0x8013D3F4, 2)                                // held in place
    r.sh(zero, actor_rec::vel, s0);
    r.sh(zero, actor_rec::vel + 4, s0);
  BLOCK(0x8013D3FC, 3)
    r.move(a0, s0);
    JAL(res_check_actor_ground, r.move(a1, zero));
  BLOCK(0x8013D408, 2)
    BEQ(v0, zero, 0x8013D414, r.nop());
  BLOCK(0x8013D410, 1)
    r.li(s1, 1);
  BLOCK(0x8013D414, 2)
    BNE(s1, zero, 0x8013D424, r.nop());
  BLOCK(0x8013D41C, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013D424, 23)                               // the sweep: n = angle2 + 22
    r.lh(v0, actor_rec::angle2, s0);
    r.lh(v1, actor_rec::heading, s0);
    r.nop();
    r.addiu(v0, v0, sweep_step);
    REM4096(v0, v0, a0);
    r.addiu(v1, v1, -4096);
    r.subu(v1, v0, v1);
    r.addiu(v1, v1, 2048);
    REM4096(v1, v1, a0);
    r.addiu(v1, v1, -682);
    r.sltiu(v1, v1, 2732);                            // within 682..3413: n is near enough
    BNE(v1, zero, 0x8013D4A0, r.nop());
  BLOCK(0x8013D480, 4)
    r.sh(v0, actor_rec::angle2, s0);
    r.sll(a0, v0, 16);
    JAL(res_cos, r.sra(a0, a0, 16));
  BLOCK(0x8013D490, 3)
    r.sh(v0, actor_rec::work_vec, s0);
    JAL(res_sin, r.lh(a0, actor_rec::angle2, s0));
  BLOCK(0x8013D49C, 1)
    r.sh(v0, actor_rec::work_vec + 4, s0);
  BLOCK(0x8013D4A0, 6)
    r.move(v0, s1);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the state's motion step ----
PSX_ROUTINE(8013D4B8, 8013D508, 8013D510)
  BLOCK(0x8013D4B8, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lhu(v0, actor_rec::flags + 2, s0);
    r.nop();
    r.andi(v0, v0, 1);                                // held: nothing moves
    BNE(v0, zero, 0x8013D510, r.li(v0, 16));
  BLOCK(0x8013D4DC, 4)
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, forward_anim);
    BNE(v1, v0, 0x8013D4F8, r.move(a0, s0));
  BLOCK(0x8013D4EC, 3)                                // forward
    r.li(a1, static_cast<uint32_t>(-5));
    J(0x8013D500, r.move(a2, zero));
  BLOCK(0x8013D4F8, 2)                                // backing away
    r.li(a1, static_cast<uint32_t>(-10));
    r.li(a2, 1);
  BLOCK(0x8013D500, 2)
    JAL(heading_velocity, r.nop());
  BLOCK(0x8013D508, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013D510, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
