// The falling debris (guest 0x8013F198): steps the eight entries of gv_stage_debris.
//
// Rising (1): the position moves by vel; above y -16896 the entry turns to falling (2) with
// vel y 0 at x = ((r1 >> 8) - 128) x 12 and z = 1741 + 4 (r2 >> 8) (r1, r2 two advances of
// gv_rand_seed), and the ground marker - definition 0x80144260, count 2, 20 - is emitted at
// (x, -12320, z). Falling (2): x += vel x, vel y += 7 (at most 128), y += the old vel y,
// z += vel z; not above y -12288 it lands (3): y -12320, timer 40, effect 0x112, camera shake
// 0, sound 0x4D. Falling and landed entries ask for a collision body (0x8013D450: owner
// gv_stage_objs, radius 128, class 0x200). Landed (3): the timer counts down with effect
// groups 0xCB and 0xCC each call; at 0 the entry is free, and when bit 8 of one more draw is
// set and seq_ctl_rec.cue_sent is 0, cue_sent := 1 and the scene query (0x8013DA54) runs at
// the entry. Every entry not left landed then takes the common tail: puffs (5 of spread
// 64 + 0..127, 1 of spread 48 + 0..63, grey 0x404040) and, not above y -14847, groups 0xCB,
// 0xCC, 0xCC at the point 96 below it (y moved down and back). A state of 4 or more takes
// only the tail.
//
// Frame 80: s0..s7 at sp+40..+68, fp at +72, ra at +76; the fifth argument word at sp+16,
// the marker point at sp+24 (copied from the one built at sp+32). s3 = the entry, s0 = the
// entry + 6 (its y), s1 = the entry + 4 (its point), s2 = the seed's page, s4 =
// gv_stage_group_params, s5 = entries left after this one, s6 = 3, fp = 2, s7 = seq_ctl.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr uint32_t body_request = 0x8013D450;   // a0 = holder, a1 = owner, a2 = radius, a3 = class
constexpr uint32_t scene_query = 0x8013DA54;    // a0 = point
constexpr int16_t seed = lo(gv_rand_seed);
// Fields from s0 = the entry + 6.
constexpr int16_t f(uint32_t field) { return static_cast<int16_t>(field - (stage_debris_rec::pos + 2)); }
constexpr int16_t fx = f(stage_debris_rec::pos), fy = f(stage_debris_rec::pos + 2), fz = f(stage_debris_rec::pos + 4),
                  fstate = f(stage_debris_rec::state), fvx = f(stage_debris_rec::vel),
                  fvy = f(stage_debris_rec::vel + 2), fvz = f(stage_debris_rec::vel + 4),
                  ftimer = f(stage_debris_rec::timer);
constexpr int32_t top = -0x4200, land = -0x3000, ground = -0x3020, group_ceiling = -0x39FF;
constexpr uint32_t gravity = 7, terminal = 128, landed_time = 40;
constexpr uint32_t marker_def = 0x80144260, marker_count = 2, marker_arg = 20;
constexpr uint32_t land_effect = 0x112, land_sound = 0x4D;
constexpr uint32_t group_low = 0xCB, group_high = 0xCC, below = 96;
constexpr uint32_t body_radius = 128, body_class = 0x200;
constexpr uint32_t puff_grey = 0x404040;
constexpr int16_t sp_point = 24, sp_built = 32;
constexpr uint8_t state_falling = 2, state_landed = 3;
static_assert(hi(marker_def) == 0x8014 && hi(gv_stage_objs) == 0x8014 && hi(gv_stage_group_params) == 0x8014);
}  // namespace

// An effect group of `kind` at the entry's point.
#define DEBRIS_GROUP(kind)                        \
    r.li(a0, (kind));                             \
    r.move(a1, s1);                               \
    r.move(a2, s4);                               \
    JAL(res_spawn_effect_group, r.move(a3, zero))

// The body "handles the fourteen resume entries and every block start except 0x8013F198".
PSX_BODY_ACCEPTS(8013F198, 8013F1F4, 8013F204, 8013F20C, 8013F214, 8013F21C, 8013F264, 8013F2DC, 8013F330, 8013F338,
                 8013F388, 8013F38C, 8013F3A0, 8013F3BC, 8013F3C4, 8013F3CC, 8013F3D4, 8013F3F0, 8013F41C,
                 8013F42C, 8013F43C, 8013F450, 8013F464, 8013F47C, 8013F48C, 8013F4BC, 8013F4F0, 8013F504, 8013F51C,
                 8013F530, 8013F544, 8013F554, 8013F568)
PSX_ROUTINE(8013F198, 8013F2DC, 8013F330, 8013F3BC, 8013F3C4, 8013F3CC, 8013F43C, 8013F450, 8013F464,
            8013F47C, 8013F4BC, 8013F4F0, 8013F51C, 8013F530, 8013F544)
  BLOCK(0x8013F198, 23)
    r.addiu(sp, sp, -80);
    r.sw(s5, 60, sp);
    r.li(s5, stage_debris_count - 1);
    r.sw(s3, 52, sp);
    r.lui(s3, hi(gv_stage_debris));
    r.addiu(s3, s3, lo(gv_stage_debris));
    r.sw(fp, 72, sp);
    r.li(fp, state_falling);
    r.sw(s6, 64, sp);
    r.li(s6, state_landed);
    r.sw(s2, 48, sp);
    r.lui(s2, hi(gv_rand_seed));
    r.sw(s7, 68, sp);
    r.lui(s7, hi(seq_ctl));
    r.addiu(s7, s7, lo(seq_ctl));
    r.sw(s4, 56, sp);
    r.lui(s4, hi(gv_stage_group_params));
    r.addiu(s4, s4, lo(gv_stage_group_params));
    r.sw(ra, 76, sp);
    r.sw(s1, 44, sp);
    r.addiu(s1, s3, stage_debris_rec::pos);
    r.sw(s0, 40, sp);
    r.addiu(s0, s3, stage_debris_rec::pos + 2);
  BLOCK(0x8013F1F4, 4)                                     // loop head: the entry at s3
    r.lbu(v0, fstate, s0);
    r.nop();
    BEQ(v0, zero, 0x8013F554, r.li(v1, 1));
  BLOCK(0x8013F204, 2)
    BEQ(v0, fp, 0x8013F338, r.nop());
  BLOCK(0x8013F20C, 2)
    BEQ(v0, s6, 0x8013F3D4, r.nop());
  BLOCK(0x8013F214, 2)
    BNE(v0, v1, 0x8013F47C, r.nop());                  // 4 and above: the tail only
  // ---- rising ----
  BLOCK(0x8013F21C, 18)
    r.lhu(v0, fx, s0);
    r.lhu(v1, fvx, s0);
    r.lhu(a0, fy, s0);
    r.addu(v0, v0, v1);
    r.sh(v0, fx, s0);
    r.lhu(v1, fvy, s0);
    r.lhu(v0, fz, s0);
    r.addu(a0, a0, v1);
    r.sh(a0, fy, s0);
    r.lhu(v1, fvz, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, fz, s0);
    r.lh(v0, fy, s0);
    r.nop();
    r.slti(v0, v0, top);
    BEQ(v0, zero, 0x8013F47C, r.nop());
  BLOCK(0x8013F264, 30)                                      // the top: falling from a random point
    r.sb(fp, fstate, s0);
    r.sh(zero, fvy, s0);
    SEED_ADVANCE(v0, v1, seed, s2, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addiu(v0, v0, -128);
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    r.sh(v1, fx, s0);                                 // x = (b1 - 128) x 12
    SEED_ADVANCE(v0, v1, seed, s2, r.nop());
    r.srl(v0, v0, 6);
    r.andi(v0, v0, 0x3FC);
    r.addiu(v0, v0, 0x6CD);
    r.sh(v0, fz, s0);                                 // z = 1741 + 4 b2
    r.nop();
    r.addiu(a0, sp, sp_built);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x8013F2DC, 21)                                // the ground marker under it
    r.li(v0, static_cast<uint32_t>(ground));
    r.sh(v0, sp_built + 2, sp);
    r.lhu(v0, fx, s0);
    r.lhu(v1, fz, s0);
    r.sh(v0, sp_built, sp);
    r.sh(v1, sp_built + 4, sp);
    r.lwl(v0, sp_built + 3, sp);
    r.lwr(v0, sp_built, sp);
    r.lwl(v1, sp_built + 7, sp);
    r.lwr(v1, sp_built + 4, sp);
    r.swl(v0, sp_point + 3, sp);
    r.swr(v0, sp_point, sp);
    r.swl(v1, sp_point + 7, sp);
    r.swr(v1, sp_point + 4, sp);
    r.sw(zero, 16, sp);
    r.addiu(a0, sp, sp_point);
    r.lui(a1, hi(marker_def));
    r.addiu(a1, a1, lo(marker_def));
    r.li(a2, marker_count);
    JAL(res_emit_effect, r.li(a3, marker_arg));
  BLOCK(0x8013F330, 2)
    J(0x8013F47C, r.nop());
  // ---- falling ----
  BLOCK(0x8013F338, 20)
    r.lhu(v0, fx, s0);
    r.lhu(a0, fvx, s0);
    r.lhu(v1, fvy, s0);                               // v
    r.addu(v0, v0, a0);
    r.sh(v0, fx, s0);
    r.lhu(v0, fy, s0);
    r.addiu(a0, v1, gravity);
    r.sh(a0, fvy, s0);
    r.addu(v0, v0, v1);
    r.sh(v0, fy, s0);                                 // y moves by the speed before gravity
    r.lhu(v0, fz, s0);
    r.lhu(a0, fvz, s0);
    r.nop();
    r.addu(v0, v0, a0);
    r.sh(v0, fz, s0);
    r.lh(v0, fvy, s0);
    r.nop();
    r.slti(v0, v0, terminal);
    BNE(v0, zero, 0x8013F38C, r.li(v0, terminal));
  BLOCK(0x8013F388, 1)
    r.sh(v0, fvy, s0);
  BLOCK(0x8013F38C, 5)
    r.lh(v0, fy, s0);
    r.nop();
    r.slti(v0, v0, land);
    BNE(v0, zero, 0x8013F464, r.li(v0, static_cast<uint32_t>(ground)));
  BLOCK(0x8013F3A0, 7)
    r.sh(v0, fy, s0);
    r.sb(s6, fstate, s0);
    r.li(v0, landed_time);
    r.sh(v0, ftimer, s0);
    r.li(a0, land_effect);
    JAL(res_spawn_effect, r.move(a1, s1));
  BLOCK(0x8013F3BC, 2)
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x8013F3C4, 2)
    JAL(res_play_sound, r.li(a0, land_sound));
  BLOCK(0x8013F3CC, 2)
    J(0x8013F464, r.nop());
  // ---- landed ----
  BLOCK(0x8013F3D4, 7)
    r.lhu(v0, ftimer, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, ftimer, s0);
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, zero, 0x8013F43C, r.nop());
  BLOCK(0x8013F3F0, 11)                                  // free again; perhaps the scene query
    r.sb(zero, fstate, s0);
    SEED_ADVANCE(v0, v1, seed, s2, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x8013F43C, r.nop());
  BLOCK(0x8013F41C, 4)
    r.lbu(v0, seq_ctl_rec::cue_sent, s7);
    r.nop();
    BNE(v0, zero, 0x8013F43C, r.li(v0, 1));
  BLOCK(0x8013F42C, 4)
    r.sb(v0, seq_ctl_rec::cue_sent, s7);
    r.nop();
    JAL(scene_query, r.move(a0, s1));
  BLOCK(0x8013F43C, 5)
    DEBRIS_GROUP(group_low);
  BLOCK(0x8013F450, 5)
    DEBRIS_GROUP(group_high);
  BLOCK(0x8013F464, 6)                                // the collision body of the falling and the landed
    r.move(a0, s3);
    r.lui(a1, hi(gv_stage_objs));
    r.addiu(a1, a1, lo(gv_stage_objs));
    r.li(a2, body_radius);
    JAL(body_request, r.li(a3, body_class));
  // ---- the common tail ----
  BLOCK(0x8013F47C, 4)
    r.lbu(v0, fstate, s0);
    r.nop();
    BEQ(v0, s6, 0x8013F554, r.li(a2, 5));                  // still landed: no tail
  BLOCK(0x8013F48C, 12)
    SEED_ADVANCE(v0, v1, seed, s2, r.move(a0, s1));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0x7F);
    r.addiu(a1, v0, 64);
    r.lui(a3, static_cast<uint16_t>(puff_grey >> 16));
    JAL(res_spawn_puffs, r.ori(a3, a3, static_cast<uint16_t>(puff_grey)));
  BLOCK(0x8013F4BC, 13)
    SEED_ADVANCE(v0, v1, seed, s2, r.move(a0, s1));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0x3F);
    r.addiu(a1, v0, 48);
    r.li(a2, 1);
    r.lui(a3, static_cast<uint16_t>(puff_grey >> 16));
    JAL(res_spawn_puffs, r.ori(a3, a3, static_cast<uint16_t>(puff_grey)));
  BLOCK(0x8013F4F0, 5)
    r.lh(v0, fy, s0);
    r.nop();
    r.slti(v1, v0, group_ceiling);
    BNE(v1, zero, 0x8013F554, r.addiu(v0, v0, below));
  BLOCK(0x8013F504, 6)                               // low enough: groups 96 below it
    r.sh(v0, fy, s0);
    DEBRIS_GROUP(group_low);
  BLOCK(0x8013F51C, 5)
    DEBRIS_GROUP(group_high);
  BLOCK(0x8013F530, 5)
    DEBRIS_GROUP(group_high);
  BLOCK(0x8013F544, 4)
    r.lhu(v0, fy, s0);
    r.nop();
    r.addiu(v0, v0, -static_cast<int16_t>(below));
    r.sh(v0, fy, s0);
  BLOCK(0x8013F554, 5)
    r.addiu(s5, s5, -1);
    r.addiu(s0, s0, stage_debris_rec::size);
    r.addiu(s1, s1, stage_debris_rec::size);
    BGEZ(s5, 0x8013F1F4, r.addiu(s3, s3, stage_debris_rec::size));
  BLOCK(0x8013F568, 12)
    r.lw(ra, 76, sp);
    r.lw(fp, 72, sp);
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

#undef DEBRIS_GROUP
