// The player knock-back (guest 0x8013F598): a0 = the object record the player is pushed away
// from. While seq_ctl_rec.push_timer runs, each call moves the player's x and z words by
// the push step (seq_ctl_rec.push x, z), damps the step to 7/8 (toward zero) and counts
// down; a step that leaves the player's z below 1850 raises it to 1850. When no push runs
// (also right after the last step), the horizontal difference player - object (low halves)
// is normalised: within reach (squared length at most 0x70E3F, below 680 units) a push
// starts - 20 steps (4 in mode 1) of the unit vector / 20 (toward zero), y step 0 - and in
// mode 0 it is marked by the emitted definition 8 at (0, -12288, 4280), effect 0x112 at the
// resident point 0x800B4D88 and sounds 0x82 and 0x4B.
//
// Frame 48: s0 at sp+40, ra at +44; s0 = seq_ctl across the calls. The vector (dx, 0, dz)
// lies at sp+24, the effect point at sp+32, the fifth argument word at sp+16.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"

using namespace psx;

namespace {
constexpr uint32_t player_x = gv_player + actor_rec::pos;       // 0x800EC204
constexpr uint32_t player_z = player_x + 8;                      // 0x800EC20C
constexpr uint32_t reach = 0x70E3F;                               // squared: below 680 units
constexpr uint32_t steps = 20, steps_mode1 = 4;
constexpr uint32_t z_floor = 0x73A;                               // 1850
constexpr int32_t mark_y = -0x3000, mark_z = 0x10B8;
constexpr uint32_t mark_def = gv_stage_effect_defs + 8 * stage_effect_def_size;   // 0x8014420C
constexpr uint32_t mark_effect = 0x112;
constexpr uint32_t mark_effect_point = 0x800B4D88;               // resident s16 x, y, z
constexpr uint32_t mark_sound_a = 0x82, mark_sound_b = 0x4B;
constexpr int16_t sp_vec = 24, sp_mark = 32;
constexpr int16_t timer = seq_ctl_rec::push_timer, step_x = seq_ctl_rec::push, step_y = seq_ctl_rec::push + 2,
                  step_z = seq_ctl_rec::push + 4;
static_assert(mark_def == 0x8014420C && hi(player_x) == hi(player_z));
}  // namespace

// The body "carries the guest code from 0x8013F678 to the end, also accepts the block starts
// 0x8013F68C, 0x8013F69C, 0x8013F6A0 and 0x8013F6FC".
PSX_BODY_ACCEPTS(8013F598, 8013F678, 8013F68C, 8013F69C, 8013F6A0, 8013F6FC, 8013F72C, 8013F73C, 8013F744, 8013F74C)
PSX_ROUTINE(8013F598, 8013F678, 8013F72C, 8013F73C, 8013F744, 8013F74C)
  BLOCK(0x8013F598, 9)
    r.addiu(sp, sp, -48);
    r.sw(s0, 40, sp);
    r.lui(s0, hi(seq_ctl));
    r.addiu(s0, s0, lo(seq_ctl));
    r.sw(ra, 44, sp);
    r.lhu(v0, timer, s0);
    r.nop();
    BEQ(v0, zero, 0x8013F630, r.addiu(v0, v0, -1));
  // ---- a push step ----
  BLOCK(0x8013F5BC, 15)
    r.sh(v0, timer, s0);
    r.lh(t1, step_x, s0);
    r.lui(v1, hi(player_x));
    r.lw(v0, lo(player_x), v1);
    r.lh(t2, step_z, s0);
    r.addu(v0, v0, t1);
    r.sw(v0, lo(player_x), v1);
    r.lw(v0, lo(player_z), v1);
    r.sll(t3, t1, 3);
    r.addu(t0, v0, t2);                               // the new z
    r.sw(t0, lo(player_z), v1);
    r.subu(v0, t3, t1);                               // 7 x step: damped to 7/8 toward zero
    r.nop();
    BGEZ(v0, 0x8013F5FC, r.nop());
  BLOCK(0x8013F5F8, 1)
    r.addiu(v0, v0, 7);
  BLOCK(0x8013F5FC, 6)
    r.sra(v0, v0, 3);
    r.sh(v0, step_x, s0);
    r.sll(t3, t2, 3);
    r.subu(v0, t3, t2);
    BGEZ(v0, 0x8013F618, r.nop());
  BLOCK(0x8013F614, 1)
    r.addiu(v0, v0, 7);
  BLOCK(0x8013F618, 5)
    r.sra(v0, v0, 3);
    r.sh(v0, step_z, s0);
    r.slti(v0, t0, z_floor);
    BEQ(v0, zero, 0x8013F630, r.li(v0, z_floor));
  BLOCK(0x8013F62C, 1)
    r.sw(v0, lo(player_z), v1);                       // not closer than z 1850
  // ---- a new push? ----
  BLOCK(0x8013F630, 15)
    r.lui(v1, hi(player_x));
    r.lhu(v0, lo(player_x), v1);
    r.lhu(a1, stage_obj_rec::pos_x, a0);
    r.lhu(a2, lo(player_z), v1);
    r.lhu(a3, stage_obj_rec::pos_z, a0);
    r.subu(v0, v0, a1);
    r.sh(v0, sp_vec, sp);
    r.subu(a2, a2, a3);
    r.sh(a2, sp_vec + 4, sp);
    r.lhu(v0, timer, s0);
    r.sh(zero, sp_vec + 2, sp);
    r.nop();
    r.nop();
    BNE(v0, zero, 0x8013F74C, r.nop());               // a push runs: no new one
  BLOCK(0x8013F66C, 3)
    r.addiu(a1, sp, sp_vec);
    JAL(res_normalize_vector, r.addiu(a0, sp, sp_vec));
  BLOCK(0x8013F678, 5)
    r.lui(v1, static_cast<uint16_t>(reach >> 16));
    r.ori(v1, v1, static_cast<uint16_t>(reach));
    r.slt(v0, v1, v0);
    BNE(v0, zero, 0x8013F74C, r.nop());               // out of reach
  BLOCK(0x8013F68C, 4)
    r.lbu(v0, seq_ctl_rec::mode, s0);
    r.li(v1, 1);
    BNE(v0, v1, 0x8013F6A0, r.li(a1, steps));
  BLOCK(0x8013F69C, 1)
    r.li(a1, steps_mode1);
  BLOCK(0x8013F6A0, 23)                               // the push: unit vector / 20
    r.lh(v0, sp_vec, sp);
    r.lh(a2, sp_vec + 4, sp);
    r.sh(a1, timer, s0);
    r.sh(zero, step_y, s0);
    r.lui(v1, 0x6666);
    r.ori(v1, v1, 0x6667);
    r.mult(v0, v1);
    r.mfhi(t0);
    r.sra(v0, v0, 31);
    r.sra(t0, t0, 3);
    r.subu(t0, t0, v0);
    r.sh(t0, step_x, s0);
    r.mult(a2, v1);
    r.mfhi(t0);
    r.sra(a2, a2, 31);
    r.sra(t0, t0, 3);
    r.subu(t0, t0, a2);
    r.sh(t0, step_z, s0);
    r.lbu(v0, seq_ctl_rec::mode, s0);
    r.nop();
    r.nop();
    BNE(v0, zero, 0x8013F74C, r.nop());               // marked in mode 0 only
  BLOCK(0x8013F6FC, 12)
    r.li(v0, static_cast<uint32_t>(mark_y));
    r.sh(zero, sp_mark, sp);
    r.sh(v0, sp_mark + 2, sp);
    r.li(v0, mark_z);
    r.sh(v0, sp_mark + 4, sp);
    r.sw(zero, 16, sp);
    r.addiu(a0, sp, sp_mark);
    r.lui(a1, hi(mark_def));
    r.addiu(a1, a1, lo(mark_def));
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013F72C, 4)
    r.li(a0, mark_effect);
    r.lui(a1, hi(mark_effect_point));
    JAL(res_spawn_effect, r.addiu(a1, a1, lo(mark_effect_point)));
  BLOCK(0x8013F73C, 2)
    JAL(res_play_sound, r.li(a0, mark_sound_a));
  BLOCK(0x8013F744, 2)
    JAL(res_play_sound, r.li(a0, mark_sound_b));
  BLOCK(0x8013F74C, 4)
    r.lw(ra, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
