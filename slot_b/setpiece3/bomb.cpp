// The bomb: the effect-group volley (guest 0x8013DFB0), the launch (0x8013E044) and the
// per-frame controller (0x8013E120) of the one record gv_sp3_bomb.
//
// Volley, a0 = a point: 16 rounds of res_spawn_effect_group(0xC9, point, gv_sp3_fx_params, 0)
// then (0xCA, ...), 32 groups. Frame 32 bytes: s0 (rounds left), s1 (the point), s2 (the
// parameter block) at sp+16..+24, ra at +28.
//
// Launch, a0 = the launch point (s16 x, y, z and a fourth halfword): a bomb that is not free
// is left alone and the launch is lost. Otherwise state 1 (falling), timer 0, flare_def 0;
// pos := the point; launch_pt := its 8 bytes (unaligned word copies); dir := (-256 - x,
// -2560 - y, -256 - z) in 16 bits, made length 4096 in place by res_normalize_vector. The
// bomb flies toward the arena's ground point (-256, -2560, -256). Frame 24 bytes, ra at +16.
//
// Controller, no arguments, one pass over the one record by its state:
//   1 falling: pos += dir / 32 per axis (toward zero); the trail point pos + dir / 16 gets
//     four res_spawn_effect_group(0xC8). A moved y of -2560 or more (signed) is the impact:
//     y := -2688, state 2, timer 65; res_start_point_effect(pos, 1, 0x400, 0),
//     res_shake_camera(2), res_emit_effect(pos, definition 0, 1, 0, 0), 80 particles seeded
//     at pos (func_8013D364), the volley at pos, res_play_sound(0xB1), the strong vibration
//     (func_8013D89C).
//   2 landed, t = timer: r = 400, or 20 t below 20; puffs (pos, r + 112, 5, grey) and
//     (pos, r + seed >> 9 after a draw, 1, grey); a body of radius r, classes 0x401 / 0x200,
//     owner the object, while the player is near (func_8013D1FC on the record); timer - 1.
//     At 0 the bomb is free and effect 0x112 spawns at pos; at 64, 48, 32, 16 a flare: 16
//     groups 0xCA, res_emit_effect(pos, definition 1 + flare_def, 1, 0, 0), flare_def 1,
//     res_play_sound(0xB1). Every landed frame then draws the seed and starts an area effect
//     (pos, 0, 0x101, 0x1000) when (seed >> 8) & 3 is 0, and asks the weak vibration
//     (func_8013D8C4).
//   any other state: nothing.
// Frame 72 bytes: the fifth argument word at sp+16, the trail point at sp+24; s0..s7 at
// sp+32..+60, ra at +64. s0 = the bomb, s1 = the radius (falling: trail groups left),
// s2 = gv_sp3_fx_params, s3 = &pos, s4 = grey, s5 = flare groups left, s6 = 1, s7 = the trail
// point.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece3/records.h"
#include "guest/setpiece3/routines.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
using B = sp3_bomb_rec;
constexpr uint32_t group_a = 0xC9, group_b = 0xCA, trail_group = 0xC8, flare_group = 0xCA;
constexpr uint32_t volley_rounds = 16, trail_groups = 4, flare_groups = 16;
constexpr int16_t target_x = -256, target_y = -2560, target_z = -256;
constexpr int16_t ground_y = -2560, landed_y = -2688;
constexpr uint32_t landed_time = 65;
constexpr uint32_t full_radius = 400, shrink_from = 20, shrink_step = 20, puff_spread = 112;
constexpr uint32_t grey = 0x808080;
constexpr uint32_t body_class_a = 0x400, body_class_b = 0x200;
constexpr uint32_t impact_sound = 0xB1, end_effect = 0x112;
constexpr uint32_t area_kind = 0x101, area_size = 0x1000;
constexpr int16_t sp_arg5 = 16, sp_trail = 24;

constexpr uint32_t exit_pc = 0x8013E478;
}  // namespace

PSX_ROUTINE(8013DFB0, 8013DFE8, 8013DFFC)
  BLOCK(0x8013DFB0, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(s2, 24, sp);
    r.sw(ra, 28, sp);
    r.move(s1, a0);
    r.li(s0, volley_rounds - 1);
    r.lui(s2, hi(gv_sp3_fx_params));
    r.addiu(s2, s2, lo(gv_sp3_fx_params));
  BLOCK(0x8013DFD4, 5)                                // loop head: one round, 201 first
    r.li(a0, group_a);
    r.move(a1, s1);
    r.move(a2, s2);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013DFE8, 5)
    r.li(a0, group_b);
    r.move(a1, s1);
    r.move(a2, s2);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013DFFC, 3)
    r.addiu(s0, s0, -1);
    BGEZ(s0, 0x8013DFD4, r.nop());
  BLOCK(0x8013E008, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8013E044, 8013E100)
  BLOCK(0x8013E044, 7)
    r.addiu(sp, sp, -24);
    r.lui(v1, hi(gv_sp3_bomb));
    r.addiu(v1, v1, lo(gv_sp3_bomb));
    r.lbu(v0, B::state, v1);
    r.sw(ra, 16, sp);
    BNE(v0, zero, 0x8013E100, r.nop());               // not free: the launch is lost
  BLOCK(0x8013E060, 40)
    r.li(v0, 1);
    r.sb(v0, B::state, v1);
    r.sb(zero, B::timer, v1);
    r.sb(zero, B::flare_def, v1);
    r.lhu(v0, 0, a0);                                 // pos := the point
    r.nop();
    r.sh(v0, B::pos_x, v1);
    r.lhu(v0, 2, a0);
    r.nop();
    r.sh(v0, B::pos_y, v1);
    r.lhu(v0, 4, a0);
    r.nop();
    r.sh(v0, B::pos_z, v1);
    r.lwl(t0, 3, a0);                                 // launch_pt := its 8 bytes, unaligned
    r.lwr(t0, 0, a0);
    r.lwl(t1, 7, a0);
    r.lwr(t1, 4, a0);
    r.nop();
    r.swl(t0, B::launch_pt + 3, v1);
    r.swr(t0, B::launch_pt, v1);
    r.swl(t1, B::launch_pt + 7, v1);
    r.swr(t1, B::launch_pt + 4, v1);
    r.lhu(v0, 0, a0);                                 // dir := target - point, 16 bits
    r.li(a1, target_x);
    r.subu(v0, a1, v0);
    r.sh(v0, B::dir, v1);
    r.lhu(v0, 2, a0);
    r.li(a2, target_y);
    r.subu(v0, a2, v0);
    r.sh(v0, B::dir + 2, v1);
    r.lhu(v0, 4, a0);
    r.li(a1, target_z);
    r.subu(v0, a1, v0);
    r.sh(v0, B::dir + 4, v1);
    r.nop();
    r.nop();
    r.nop();
    r.addiu(a0, v1, B::dir);
    JAL(res_normalize_vector, r.move(a1, a0));        // in place, length 4096
  BLOCK(0x8013E100, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// One axis of the fall: pos += dir / 32 toward zero.
#define FALL_AXIS(off)                         \
    r.lh(v1, B::dir + (off), s0);              \
    r.lhu(v0, B::pos + (off), s0);             \
    r.sra(a0, v1, 31);                         \
    r.srl(a0, a0, 27);                         \
    r.addu(v1, v1, a0);                        \
    r.sra(v1, v1, 5);                          \
    r.addu(v0, v0, v1);                        \
    r.sh(v0, B::pos + (off), s0)

// One axis of the trail point: pos + dir / 16 toward zero, to the stack point.
#define TRAIL_AXIS(off, FILL)                  \
    r.lhu(v0, B::pos + (off), s0);             \
    r.lh(v1, B::dir + (off), s0);              \
    FILL;                                      \
    r.sra(a0, v1, 31);                         \
    r.srl(a0, a0, 28);                         \
    r.addu(v1, v1, a0);                        \
    r.sra(v1, v1, 4);                          \
    r.addu(v0, v0, v1);                        \
    r.sh(v0, sp_trail + (off), sp)

PSX_ROUTINE(8013E120, 8013E264, 8013E2B0, 8013E2B8, 8013E2D4, 8013E2DC, 8013E2E4, 8013E2EC, 8013E2F4,
            8013E33C, 8013E370, 8013E390, 8013E3B8, 8013E3E8, 8013E42C, 8013E438, 8013E470, 8013E478)
  BLOCK(0x8013E120, 20)
    r.addiu(sp, sp, -72);
    r.sw(s0, 32, sp);
    r.sw(s1, 36, sp);
    r.sw(s2, 40, sp);
    r.sw(s3, 44, sp);
    r.sw(s4, 48, sp);
    r.sw(s5, 52, sp);
    r.sw(s6, 56, sp);
    r.sw(s7, 60, sp);
    r.sw(ra, 64, sp);
    r.lui(s0, hi(gv_sp3_bomb));
    r.addiu(s0, s0, lo(gv_sp3_bomb));
    r.lbu(v0, B::state, s0);
    r.li(v1, 1);
    r.lui(s2, hi(gv_sp3_fx_params));
    r.addiu(s2, s2, lo(gv_sp3_fx_params));
    r.addiu(s3, s0, B::pos);
    r.li(s6, 1);
    BEQ(v0, v1, 0x8013E180, r.li(v1, 2));
  BLOCK(0x8013E170, 2)
    BEQ(v0, v1, 0x8013E2FC, r.nop());
  BLOCK(0x8013E178, 2)                                // free, or any other state: nothing
    J(exit_pc, r.nop());
  // ---- falling: move, trail ----
  BLOCK(0x8013E180, 52)
    FALL_AXIS(0);
    FALL_AXIS(2);
    FALL_AXIS(4);
    TRAIL_AXIS(0, r.nop());
    TRAIL_AXIS(2, r.nop());
    TRAIL_AXIS(4, r.addiu(s7, sp, sp_trail));
    r.li(s1, trail_groups - 1);
  BLOCK(0x8013E250, 5)                                // loop head: one trail group
    r.li(a0, trail_group);
    r.move(a1, s7);
    r.move(a2, s2);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013E264, 3)
    r.addiu(s1, s1, -1);
    BGEZ(s1, 0x8013E250, r.nop());
  BLOCK(0x8013E270, 5)
    r.lh(v0, B::pos_y, s0);
    r.nop();
    r.slti(v0, v0, ground_y);
    BNE(v0, zero, exit_pc, r.nop());                  // still above the ground
  // ---- the impact ----
  BLOCK(0x8013E284, 11)
    r.li(v0, landed_y);
    r.sh(v0, B::pos_y, s0);
    r.li(v0, 2);
    r.sb(v0, B::state, s0);
    r.li(v0, landed_time);
    r.sb(v0, B::timer, s0);
    r.move(a0, s3);
    r.li(a1, 1);
    r.li(a2, 0x400);
    JAL(res_start_point_effect, r.move(a3, zero));
  BLOCK(0x8013E2B0, 2)
    JAL(res_shake_camera, r.li(a0, 2));
  BLOCK(0x8013E2B8, 7)
    r.move(a0, s3);
    r.lui(a1, hi(sp3_bomb_impact_def));
    r.addiu(a1, a1, lo(sp3_bomb_impact_def));
    r.li(a2, 1);
    r.move(a3, zero);
    JAL(res_emit_effect, r.sw(zero, sp_arg5, sp));
  BLOCK(0x8013E2D4, 2)
    JAL(particles_burst, r.move(a0, s3));
  BLOCK(0x8013E2DC, 2)
    JAL(volley, r.move(a0, s3));
  BLOCK(0x8013E2E4, 2)
    JAL(res_play_sound, r.li(a0, impact_sound));
  BLOCK(0x8013E2EC, 2)
    JAL(strong_vibration, r.nop());
  BLOCK(0x8013E2F4, 2)
    J(exit_pc, r.nop());
  // ---- landed: smoke, body, timer ----
  BLOCK(0x8013E2FC, 5)
    r.lbu(v0, B::timer, s0);
    r.nop();
    r.sltiu(v1, v0, shrink_from);
    BEQ(v1, zero, 0x8013E31C, r.li(s1, full_radius));
  BLOCK(0x8013E310, 3)                                // the last 19 frames: 20 t
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.sll(s1, v1, 2);
  BLOCK(0x8013E31C, 8)
    r.lui(s4, static_cast<uint16_t>(grey >> 16));
    r.ori(s4, s4, static_cast<uint16_t>(grey));
    r.move(a0, s3);
    r.addiu(a1, s1, puff_spread);
    r.li(a2, 5);
    r.move(a3, s4);
    JAL(res_spawn_puffs, r.nop());
  BLOCK(0x8013E33C, 13)
    r.lui(v1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a1, lo(gv_rand_seed), v1, r.move(a3, s4));
    r.move(a0, s3);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 9);
    r.addu(a1, s1, v0);
    JAL(res_spawn_puffs, r.li(a2, 1));
  BLOCK(0x8013E370, 8)
    r.move(a0, s0);                                   // the record: body word, then pos
    r.lui(a1, hi(gv_sp3_obj));
    r.addiu(a1, a1, lo(gv_sp3_obj));
    r.move(a2, s1);
    r.li(v0, body_class_b);
    r.sw(v0, sp_arg5, sp);
    JAL(body_near_player, r.li(a3, body_class_a));
  BLOCK(0x8013E390, 6)
    r.lbu(v0, B::timer, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.andi(v1, v0, 0xFF);
    BNE(v1, zero, 0x8013E3C0, r.sb(v0, B::timer, s0));
  BLOCK(0x8013E3A8, 4)                                // burnt out: free, closing effect
    r.sb(zero, B::state, s0);
    r.li(a0, end_effect);
    JAL(res_spawn_effect, r.move(a1, s3));
  BLOCK(0x8013E3B8, 2)
    J(0x8013E438, r.nop());
  BLOCK(0x8013E3C0, 3)
    r.andi(v0, v1, 15);
    BNE(v0, zero, 0x8013E438, r.nop());
  // ---- a flare: timer 64, 48, 32, 16 ----
  BLOCK(0x8013E3CC, 1)
    r.li(s5, flare_groups - 1);
  BLOCK(0x8013E3D0, 6)                                // loop head: one flare group
    r.li(a0, flare_group);
    r.move(a1, s3);
    r.move(a2, s2);
    r.move(a3, zero);
    JAL(res_spawn_effect_group, r.nop());
  BLOCK(0x8013E3E8, 3)
    r.addiu(s5, s5, -1);
    BGEZ(s5, 0x8013E3D0, r.nop());
  BLOCK(0x8013E3F4, 14)
    r.lbu(v0, B::flare_def, s0);
    r.lui(a1, hi(sp3_bomb_flare_defs));
    r.sll(v1, v0, 2);                                 // 84 x flare_def
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    r.addiu(a1, a1, lo(sp3_bomb_flare_defs));
    r.addu(a1, a1, v1);
    r.move(a0, s3);
    r.li(a2, 1);
    r.sw(zero, sp_arg5, sp);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013E42C, 3)
    r.sb(s6, B::flare_def, s0);                       // the later flares use the second definition
    JAL(res_play_sound, r.li(a0, impact_sound));
  // ---- every landed frame: an area effect on a quarter of the draws, the weak vibration ----
  BLOCK(0x8013E438, 12)
    r.lui(v1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a1, lo(gv_rand_seed), v1, r.move(a0, s3));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 3);
    r.li(a2, area_kind);
    BNE(v0, zero, 0x8013E470, r.move(a1, zero));
  BLOCK(0x8013E468, 2)
    JAL(res_start_area_effect, r.li(a3, area_size));
  BLOCK(0x8013E470, 2)
    JAL(weak_vibration, r.nop());
  BLOCK(0x8013E478, 11)                               // the common exit
    r.lw(ra, 64, sp);
    r.lw(s7, 60, sp);
    r.lw(s6, 56, sp);
    r.lw(s5, 52, sp);
    r.lw(s4, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 72));
PSX_END

#undef FALL_AXIS
#undef TRAIL_AXIS
