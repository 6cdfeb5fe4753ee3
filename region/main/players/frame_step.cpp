// The player frame step (guest 0x801083BC), once per frame for a fully simulated player
// (a0 = record).
//
// First the motion: the control and motion step (func_801067F8, which loads gv_control_freeze and
// runs on into func_801067FC) for a figure of mode below 20 (signed), the sway pose (func_80108028)
// for the others. Then, for a scene word with bit 0x100 set and bit 0x400 clear (gv_scene_flags &
// 0x500 = 0x100: the rest between rounds): pose[1] := 0 (z, y, x); the animation advances by the
// speed ((0x4000 - hud_vals[0]) >> 7) + 16, held at 128 when its low half reads 128 or more as s16,
// and wraps once by n x 128 when the position (s16) reaches it (n the u16 frame count); the body is
// built at (0, 0, 128) facing 2048 (func_8010A5FC) and its points derived (func_8010B83C).
// Otherwise, by the down counter frame: 0 builds the body from the record (func_8010AC5C, then
// func_8010B83C); a positive counter below gv_down_count is raised to it; down_clock += down_depth
// >> 9, at least 8; then below 601 (and while negative after a count-out) the body lies at
// (place.x, 0, place.z) with heading and fall_heading as its two angles and bit 0x20 of
// gv_scene_flags is set; 601 and more build it from the record.
// Frame 32: the geometry's fifth and sixth arguments +16, +20, s0 (the record) +24, ra +28.
#include "players_steps.h"

using namespace region_players;

namespace {
constexpr int16_t speed_floor = 16, speed_cap = 128;
constexpr int16_t fight_z = 128, fight_heading = 2048;
constexpr int16_t clock_step_min = 8, lying_below = 601;
}  // namespace

// 4 instructions: the frame restored and the return.
#define STEP_RETURN                                                     \
    r.lw(ra, 28, sp);                                                   \
    r.lw(s0, 24, sp);                                                   \
    JR(ra, r.addiu(sp, sp, 32));

PSX_ROUTINE(801083BC)
  BLOCK(0x801083BC, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lh(v0, pl::mode, s0);
    r.nop();
    r.slti(v0, v0, mode_tall);
    BEQ(v0, zero, 0x801083F0, r.nop());
  BLOCK(0x801083E0, 2)
    JAL(rg_motion_entry, r.move(a0, s0));
  BLOCK(0x801083E8, 2)
    J(0x801083F8, r.nop());
  BLOCK(0x801083F0, 2)
    JAL(rg_sway_pose, r.move(a0, s0));
  BLOCK(0x801083F8, 5)
    r.lhu(v0, gp_rel(gv_scene_flags), gp);
    r.li(v1, scene_bit::fight);
    r.andi(v0, v0, scene_bit::fight_mask);
    BNE(v0, v1, 0x801084AC, r.nop());
  BLOCK(0x8010840C, 13)                                 // the rest: posed from the animation
    r.sh(zero, pl::pose + 12, s0);
    r.sh(zero, pl::pose + 10, s0);
    r.sh(zero, pl::pose + 8, s0);
    r.lw(v0, pl::hud_vals, s0);
    r.li(v1, health_full);
    r.subu(v1, v1, v0);
    r.sra(v1, v1, 7);
    r.addiu(v1, v1, speed_floor);                       // the speed
    r.sll(v0, v1, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, speed_cap);
    BNE(v0, zero, 0x80108444, r.nop());
  BLOCK(0x80108440, 1)
    r.li(v1, speed_cap);
  BLOCK(0x80108444, 10)
    r.lw(v0, pl::anim, s0);
    r.lhu(a0, pl::anim_pos, s0);
    r.lhu(a2, anim_rec::frames, v0);
    r.addu(a0, a0, v1);
    r.sh(a0, pl::anim_pos, s0);
    r.sll(a1, a0, 16);
    r.sll(v0, a2, 23);
    r.slt(a1, a1, v0);
    BNE(a1, zero, 0x80108474, r.sll(a2, a2, 7));
  BLOCK(0x8010846C, 2)                                  // wrapped once
    r.subu(a0, a0, a2);
    r.sh(a0, pl::anim_pos, s0);
  BLOCK(0x80108474, 8)
    r.li(v0, fight_heading);
    r.sw(v0, 16, sp);
    r.sw(zero, 20, sp);
    r.move(a1, zero);
    r.move(a2, zero);
    r.li(a3, fight_z);
    JAL(rg_body_placed, r.move(a0, s0));
  BLOCK(0x80108494, 2)
    JAL(rg_body_points, r.move(a0, s0));
  BLOCK(0x8010849C, 4)
    STEP_RETURN
  BLOCK(0x801084AC, 4)                                  // the other states: by the down counter
    r.lh(v0, pl::frame, s0);
    r.nop();
    BEQ(v0, zero, 0x8010856C, r.nop());
  BLOCK(0x801084BC, 2)
    BLEZ(v0, 0x801084E4, r.nop());
  BLOCK(0x801084C4, 5)
    r.lh(v1, gp_rel(gv_down_count), gp);
    r.nop();
    r.slt(v1, v0, v1);
    BEQ(v1, zero, 0x801084E4, r.nop());
  BLOCK(0x801084D8, 3)                                  // raised to the running count
    r.lhu(v0, gp_rel(gv_down_count), gp);
    r.nop();
    r.sh(v0, pl::frame, s0);
  BLOCK(0x801084E4, 6)                                  // the down clock
    r.lh(v0, pl::down_depth, s0);
    r.nop();
    r.sra(v0, v0, 9);
    r.slti(v1, v0, clock_step_min);
    BEQ(v1, zero, 0x80108500, r.nop());
  BLOCK(0x801084FC, 1)
    r.li(v0, clock_step_min);
  BLOCK(0x80108500, 9)
    r.lw(v1, pl::down_clock, s0);
    r.nop();
    r.addu(v1, v1, v0);
    r.sw(v1, pl::down_clock, s0);
    r.lh(v0, pl::frame, s0);
    r.nop();
    r.slti(v0, v0, lying_below);
    BEQ(v0, zero, 0x8010856C, r.nop());
  BLOCK(0x80108524, 9)                                  // lying on the floor
    r.lh(v0, pl::heading, s0);
    r.lh(v1, pl::fall_heading, s0);
    r.lh(a1, pl::place, s0);
    r.lh(a3, pl::place + 4, s0);
    r.sw(v0, 16, sp);
    r.sw(v1, 20, sp);
    r.move(a2, zero);
    JAL(rg_body_placed, r.move(a0, s0));
  BLOCK(0x80108548, 2)
    JAL(rg_body_points, r.move(a0, s0));
  BLOCK(0x80108550, 7)
    r.lhu(v0, gp_rel(gv_scene_flags), gp);
    r.lw(ra, 28, sp);
    r.ori(v0, v0, scene_bit::lying);
    r.sh(v0, gp_rel(gv_scene_flags), gp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
  BLOCK(0x8010856C, 2)                                  // standing, or the fall: from the record
    JAL(rg_body_build, r.move(a0, s0));
  BLOCK(0x80108574, 2)
    JAL(rg_body_points, r.move(a0, s0));
  BLOCK(0x8010857C, 4)
    STEP_RETURN
PSX_END
