// The 20-state actor's burst step and airborne step, each the whole work of one state.
//
// 0x8013D5BC burst step (a0 = actor in s1; frame 64: the fifth argument at sp+16, the centre
// B at sp+24, the scatter point P at sp+32, s0-s3 and ra at sp+40..56; s2 counts the
// scatter, s3 holds 0xFF80, s0 the seed's page and then 0x80141164): while the sweep motion
// step moves the actor on (v0 0) nothing else happens; otherwise radius 1, B = the position
// lifted by half the height, a 300 sphere of class 0x204 at B, motion mode 2, vibration
// (1, 240, 5), sounds 128 and 121, 32 effects 6 scattered about B (x and z by 2 (b - 128),
// y by b - 128, each b bits 8-15 of a fresh draw from gv_rand_seed), the emit of 0x800B1CD0
// along work_vec and area08's two definitions at B; then state 8, animation 8, speed 280, the
// hold bit cleared, vel zeroed, animation 8's first frame.
// 0x8013DB2C airborne step (a0 = actor in s1, s0 the x step; frame 48: the trail point R at
// sp+24 and its copy at sp+16, s0/s1/ra at sp+32/36/40): (speed >> 3) along the heading is
// taken only while it ends inside the range circle about home (32-bit squares), leaving
// effect 9 at the new position; the fall adds vel y >> 3 to y and 14 to vel y; past home y
// the actor lands there: speed 320, vel zeroed, state 7, the hold bit cleared, actor sound
// 43, and animation 7 from its first frame unless it is playing already.
#include "psx_routine.h"
#include "guest/area08/burst08.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/copy8.h"
#include "shared/seed_advance.h"
#include "slot_b/area08/burst08_code.h"

using namespace psx;
using namespace area08;

namespace {
static_assert(burst_fx_at_b == burst_fx_at + 12);
}  // namespace

// 7 instructions after the draw in v0: P's halfword at POFF(sp) = B's at BOFF(sp) (loaded into
// a0 before) plus (b - 128), doubled when DOUBLE; v1 is scratch.
#define SCATTER_COORD(POFF, DOUBLE)   \
    r.andi(v1, v0, 0xFFFF);           \
    r.srl(v1, v1, 8);                 \
    r.addu(v1, v1, s3);               \
    if (DOUBLE) r.sll(v1, v1, 1);     \
    r.addu(v1, a0, v1);               \
    r.sh(v1, (POFF), sp)

// ---- burst step ----
PSX_ROUTINE(8013D5BC, 8013D5DC, 8013D63C, 8013D648, 8013D658, 8013D660, 8013D668, 8013D704, 8013D730,
            8013D744, 8013D750)
  BLOCK(0x8013D5BC, 8)
    r.addiu(sp, sp, -64);
    r.sw(s1, 44, sp);
    r.move(s1, a0);
    r.sw(ra, 56, sp);
    r.sw(s3, 52, sp);
    r.sw(s2, 48, sp);
    JAL(sweep_motion_step, r.sw(s0, 40, sp));
  BLOCK(0x8013D5DC, 2)
    BEQ(v0, zero, 0x8013D790, r.li(v0, 1));           // moved on: nothing else
  BLOCK(0x8013D5E4, 22)                               // the sphere at the centre B
    r.sh(v0, actor_rec::radius, s1);
    r.lh(v0, actor_rec::height, s1);
    r.nop();
    r.srl(a0, v0, 31);
    r.addu(v0, v0, a0);
    r.sra(v0, v0, 1);                                 // half the height, toward zero
    r.lhu(v1, actor_rec::pos + 4, s1);
    r.nop();
    r.subu(v1, v1, v0);
    r.lhu(v0, actor_rec::pos, s1);
    r.lhu(a0, actor_rec::pos + 8, s1);
    r.sh(v1, 26, sp);
    r.sh(v0, 24, sp);
    r.sh(a0, 28, sp);
    r.move(a0, s1);
    r.addiu(a1, sp, 24);
    r.li(a2, burst_sphere_radius);
    r.li(a3, burst_sphere_class);
    r.nop();
    r.nop();
    JAL(res_actor_add_sphere_atc, r.nop());
  BLOCK(0x8013D63C, 3)
    r.move(a0, s1);
    JAL(res_set_actor_motion_mode, r.li(a1, 2));
  BLOCK(0x8013D648, 4)
    r.li(a0, 1);
    r.li(a1, 240);
    JAL(res_start_vibration, r.li(a2, 5));
  BLOCK(0x8013D658, 2)
    JAL(res_play_sound, r.li(a0, burst_sound));
  BLOCK(0x8013D660, 2)
    JAL(res_play_sound, r.li(a0, burst_sound_b));
  BLOCK(0x8013D668, 3)
    r.lui(s0, hi(gv_rand_seed));
    r.li(s3, 0xFF80);                                 // -128 as a 16-bit addend
    r.li(s2, 1);
  BLOCK(0x8013D674, 36)                               // one scattered effect 6
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), s0, r.lhu(a0, 24, sp));
    SCATTER_COORD(32, true);
    SEED_STEP(v0, v1, lo(gv_rand_seed), s0);
    r.lhu(a0, 26, sp);
    SCATTER_COORD(34, false);
    SEED_STEP(v0, v1, lo(gv_rand_seed), s0);
    r.lhu(a0, 28, sp);
    SCATTER_COORD(36, true);
    r.li(a0, burst_scatter_effect);
    JAL(res_spawn_effect, r.addiu(a1, sp, 32));
  BLOCK(0x8013D704, 3)
    r.slti(v0, s2, burst_scatter_count);
    BNE(v0, zero, 0x8013D674, r.addiu(s2, s2, 1));
  BLOCK(0x8013D710, 8)
    r.addiu(v0, s1, actor_rec::work_vec);
    r.sw(v0, 16, sp);
    r.addiu(a0, sp, 24);
    r.la(a1, burst_fx_def);
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013D730, 5)
    r.la(s0, burst_fx_at);
    r.addiu(a0, sp, 24);
    JAL(res_emit_effect_at, r.move(a1, s0));
  BLOCK(0x8013D744, 3)
    r.addiu(a0, sp, 24);
    JAL(res_emit_effect_at, r.addiu(a1, s0, 12));
  BLOCK(0x8013D750, 16)                               // on to the burst's state
    r.lw(v1, actor_rec::anim_table, s1);
    r.li(v0, burst_state);
    r.sb(v0, actor_rec::state, s1);
    r.sb(v0, actor_rec::anim, s1);
    r.lhu(v1, burst_state * anim_entry::size + anim_entry::first, v1);
    r.li(v0, burst_speed);
    r.sh(v0, actor_rec::speed, s1);
    CLEAR_HOLD_BIT(s1, v0, a0);
    r.sh(zero, actor_rec::vel + 4, s1);
    r.sh(zero, actor_rec::vel + 2, s1);
    r.sh(zero, actor_rec::vel, s1);
    r.sh(v1, actor_rec::anim_frame, s1);
  BLOCK(0x8013D790, 7)
    r.lw(ra, 56, sp);
    r.lw(s3, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END

#undef SCATTER_COORD

// ---- airborne step ----
PSX_ROUTINE(8013DB2C, 8013DB50, 8013DB5C, 8013DB80, 8013DC08, 8013DC54, 8013DCC4)
  BLOCK(0x8013DB2C, 9)
    r.addiu(sp, sp, -48);
    r.sw(s1, 36, sp);
    r.move(s1, a0);
    r.sw(ra, 40, sp);
    r.sw(s0, 32, sp);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_pick_actor_target, r.li(a3, static_cast<uint32_t>(-1)));
  BLOCK(0x8013DB50, 3)
    r.lh(a0, actor_rec::heading, s1);
    JAL(res_cos, r.nop());
  BLOCK(0x8013DB5C, 9)
    r.lh(v1, actor_rec::speed, s1);
    r.nop();
    r.sra(v1, v1, 3);
    r.mult(v0, v1);
    r.lh(a0, actor_rec::heading, s1);
    r.nop();
    r.mflo(v0);
    JAL(res_sin, r.sra(s0, v0, 12));                  // the x step
  BLOCK(0x8013DB80, 28)                               // the step only inside the range circle
    r.lh(v1, actor_rec::speed, s1);
    r.nop();
    r.sra(v1, v1, 3);
    r.mult(v0, v1);
    r.lw(a0, actor_rec::pos, s1);
    r.lw(a1, actor_rec::pos + 8, s1);
    r.mflo(v0);
    r.sra(v0, v0, 12);                                // the z step
    r.addu(a0, a0, s0);
    r.addu(a1, a1, v0);
    r.lh(v1, actor_rec::home, s1);
    r.lh(v0, actor_rec::home + 4, s1);
    r.subu(v1, a0, v1);
    r.subu(v0, a1, v0);
    r.mult(v1, v1);
    r.mflo(v1);
    r.nop();
    r.nop();
    r.mult(v0, v0);
    r.mflo(v0);
    r.lh(a2, actor_rec::range_b, s1);
    r.addu(v1, v1, v0);
    r.mult(a2, a2);
    r.mflo(a2);
    r.nop();
    r.slt(v1, v1, a2);
    BEQ(v1, zero, 0x8013DC54, r.nop());
  BLOCK(0x8013DBF0, 6)
    r.sw(a0, actor_rec::pos, s1);
    r.sw(a1, actor_rec::pos + 8, s1);
    r.addiu(a0, sp, 24);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x8013DC08, 19)                               // the trail at the new position
    r.lw(v0, actor_rec::pos, s1);
    r.lw(v1, actor_rec::pos + 4, s1);
    r.lw(a0, actor_rec::pos + 8, s1);
    r.nop();
    r.sh(v0, 24, sp);
    r.sh(v1, 26, sp);
    r.sh(a0, 28, sp);
    COPY8(24, sp, 16, sp);
    r.nop();
    r.li(a0, trail_effect);
    JAL(res_spawn_effect, r.addiu(a1, sp, 16));
  BLOCK(0x8013DC54, 12)                               // the fall
    r.lh(v0, actor_rec::vel + 2, s1);
    r.lw(v1, actor_rec::pos + 4, s1);
    r.sra(a0, v0, 3);
    r.addu(v1, v1, a0);
    r.sw(v1, actor_rec::pos + 4, s1);
    r.addiu(v0, v0, fall_gravity);
    r.sh(v0, actor_rec::vel + 2, s1);
    r.lh(v0, actor_rec::home + 2, s1);
    r.nop();
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x8013DCF0, r.li(v0, landing_speed));
  BLOCK(0x8013DC84, 16)                               // landed at home height
    r.lh(v1, actor_rec::home + 2, s1);
    r.sh(v0, actor_rec::speed, s1);
    r.sw(v1, actor_rec::pos + 4, s1);
    r.sh(zero, actor_rec::vel + 4, s1);
    r.sh(zero, actor_rec::vel + 2, s1);
    r.sh(zero, actor_rec::vel, s1);
    r.li(v0, landing_state);
    r.sb(v0, actor_rec::state, s1);
    CLEAR_HOLD_BIT(s1, v0, v1);
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, landing_sound));
  BLOCK(0x8013DCC4, 5)
    r.lbu(v1, actor_rec::anim, s1);
    r.li(v0, landing_state);
    r.nop();
    BEQ(v1, v0, 0x8013DCF0, r.nop());
  BLOCK(0x8013DCD8, 6)
    r.lw(v1, actor_rec::anim_table, s1);
    r.nop();
    r.sb(v0, actor_rec::anim, s1);
    r.lhu(v0, landing_state * anim_entry::size + anim_entry::first, v1);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s1);
  BLOCK(0x8013DCF0, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
