// The swooping catcher's routines of motion, sensing and its sound cue (each a0 = the catcher's
// actor_rec), called by its update routine and per-frame tail (catcher.cpp):
//
//   0x8013F100 cue        sound 178 in the frame whose anim_frame is the current animation's
//                         first frame + 5 (u16 values, the sum in 32 bits). Frame 24, ra +16.
//   0x8013F144 circle     heading := (heading + 11) rem 4096 (the remainder keeps the sign);
//                         vel x, z := home + ((res_cos / res_sin of it) x range_b >> 12) - pos,
//                         vel y := home y + 500 - pos y (low halves, 16-bit results); the
//                         displacement's length L = res_square_root (vx^2 + vz^2 + vy^2) caps
//                         res_set_actor_velocity (actor, &vel, L below 21 or else 20, 0); then
//                         res_move_actor. Frame 24: s0 (actor) +16, ra +20.
//   0x8013F26C sighting   not in states 2 and 3: res_test_player_near (home x, home z,
//                         range_b) non-zero starts state 2 with animation 2, sound 179, and
//                         keeps the player's x and z halfwords in the mark (+0xC2, +0xC6).
//                         Frame 24: s0 +16, ra +20.
//   0x8013F300 grip point (leaf; a1 = three s16 out) x := (pos x + 2 attach x) / 3, y := pos y
//                         - 420 (low half), z := (pos z + 2 attach z) / 3, signed divisions
//                         toward zero by the multiply with 0x55555556. Keeps a0 and a1.
//   0x8013F368 grip sphere actor_rec.sphere := res_actor_add_sphere_at (actor, grip point at
//                         sp+16, 200). Frame 32: s0 +24, ra +28.
//   0x8013F3A4 catch box  v0 = 1 when the player's x and z lie within 127 of the grip point's
//                         and the player's y + 500 within 127 of the catcher's pos y (32-bit
//                         differences), else 0. Frame 32: grip point +16, s0 +24, ra +28.
//   0x8013F484 swoop      f = res_get_actor_floor (actor, 0, 0, 0), low half (s1); vel y :=
//                         (f + 500 - pos y) >> 2, at most 50; (dx, 0, dz) = mark - grip point
//                         (16 bits, at sp+16): vel x, z := dx, dz when dx^2 + dz^2 is below
//                         3601, else 15/1024 of it normalised in place (60 per frame); then
//                         res_move_actor; the player in the catch box: state 4, heading 0,
//                         flags bit 0 (caught); else f below the moved pos y - 436: state 4,
//                         bit 0 cleared (a miss); last the sound cue. Frame 48: direction
//                         +16, grip point +24, s0 +32, s1 +36, ra +40.
#include "psx_routine.h"
#include "shared/anim_entry.h"
#include "slot_b/area09/catcher.h"
#include "guest/area09/catcher.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t vel_x = actor_rec::vel, vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t home_x = actor_rec::home, home_y = actor_rec::home + 2, home_z = actor_rec::home + 4;
constexpr int16_t mark_x = actor_rec::scale, mark_z = actor_rec::scale + 4;   // the sighting point
constexpr uint32_t player_pos = gv_player + actor_rec::pos;
// sound cue
constexpr int16_t cue_frame = 5, cue_sound = 178;
// circling
constexpr int16_t circle_step = 11;
constexpr int16_t circle_below = 500;                  // the circle lies 500 below home
constexpr int16_t circle_speed = 20;
// sighting
constexpr int16_t state_alerted = 2, alerted_anim = 2;
constexpr int16_t sighting_sound = 179;
// grip point
constexpr int16_t grip_above = -420;
constexpr uint32_t third = 0x55555556;                 // signed division by 3
constexpr int16_t grip_radius = 200;
constexpr int16_t grip = 16;                           // sp+16 in the sphere and the catch box
// catch box
constexpr int16_t box_below = 500;                     // the player's y + 500 against pos y
constexpr int16_t box_half = 128;                      // within 127 on each axis
// swoop
constexpr int16_t swoop_dir = 16, swoop_grip = 24;
constexpr int16_t swoop_below = 500;
constexpr int16_t swoop_max_drop = 50;
constexpr int16_t direct_reach = 3601;                 // dx^2 + dz^2 below: straight onto the mark
constexpr int16_t swoop_speed = 15;                    // x 4096 >> 10: 60 per frame
constexpr int16_t miss_height = -436;
constexpr int16_t state_catch = 4;
constexpr int16_t clear_caught = -2;
}  // namespace

// 3 blocks (5 instructions) from the block ending in the test: to FAIL unless -128 < v0 < 128,
// tested as v0 < 128 for v0 >= 0 and as -v0 < 128 below 0; NEG is the address of the negation.
#define CATCH_WINDOW(NEG, FAIL)                           \
    BGEZ(v0, (NEG) + 4, r.nop());                         \
  BLOCK(NEG, 1)                                           \
    r.negu(v0, v0);                                       \
  BLOCK((NEG) + 4, 3)                                     \
    r.slti(v0, v0, box_half);                             \
    BEQ(v0, zero, FAIL, r.nop())

// 10 instructions: VEL := HOME + ((v0 x range_b) >> 12) - POS of the actor in s0 (low halves,
// 16 bits stored), v0 the 4.12 cosine or sine of the heading.
#define CIRCLE_AXIS(HOME, POS, VEL)       \
    r.lh(v1, actor_rec::range_b, s0);     \
    r.nop();                              \
    r.mult(v0, v1);                       \
    r.lhu(a0, HOME, s0);                  \
    r.lhu(a1, POS, s0);                   \
    r.mflo(v0);                           \
    r.sra(v0, v0, 12);                    \
    r.addu(v0, a0, v0);                   \
    r.subu(v0, v0, a1);                   \
    r.sh(v0, VEL, s0)

// ---- sound cue ----
PSX_ROUTINE(8013F100, 8013F134)
  BLOCK(0x8013F100, 11)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    ANIM_ENTRY(v0, v1, a0);
    r.lhu(v0, anim_entry::first, v0);
    r.lhu(v1, actor_rec::anim_frame, a0);
    r.addiu(v0, v0, cue_frame);
    BNE(v1, v0, 0x8013F134, r.li(a1, cue_sound));
  BLOCK(0x8013F12C, 2)
    JAL(res_play_actor_sound, r.nop());
  BLOCK(0x8013F134, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- circling step ----
PSX_ROUTINE(8013F144, 8013F188, 8013F1B8, 8013F230, 8013F254, 8013F25C)
  BLOCK(0x8013F144, 17)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(v0, actor_rec::heading, s0);
    r.nop();
    r.addiu(v0, v0, circle_step);
    CATCHER_REM_4096(v0, v1);
    r.sh(v0, actor_rec::heading, s0);
    r.sll(a0, v0, 16);
    JAL(res_cos, r.sra(a0, a0, 16));
  BLOCK(0x8013F188, 12)                                // vel x toward the circle point
    CIRCLE_AXIS(home_x, pos_x, vel_x);
    JAL(res_sin, r.lh(a0, actor_rec::heading, s0));
  BLOCK(0x8013F1B8, 30)                                // vel z, vel y and the length
    CIRCLE_AXIS(home_z, pos_z, vel_z);
    r.lh(v1, vel_x, s0);
    r.lh(v0, vel_z, s0);
    r.mult(v1, v1);
    r.lhu(a0, home_y, s0);
    r.lhu(a1, pos_y, s0);
    r.mflo(v1);
    r.addiu(a0, a0, circle_below);
    r.subu(a0, a0, a1);
    r.mult(v0, v0);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.sh(a0, vel_y, s0);
    r.mflo(v0);
    r.addu(v1, v1, v0);
    r.nop();
    r.mult(a0, a0);
    r.mflo(a0);
    r.nop();
    JAL(res_square_root, r.addu(a0, v1, a0));
  BLOCK(0x8013F230, 3)                                 // at most 20 per frame
    r.slti(v1, v0, circle_speed + 1);
    BNE(v1, zero, 0x8013F240, r.move(a2, v0));
  BLOCK(0x8013F23C, 1)
    r.li(a2, circle_speed);
  BLOCK(0x8013F240, 5)
    r.move(a0, s0);
    r.addiu(a1, s0, vel_x);
    r.move(a3, zero);
    JAL(res_set_actor_velocity, r.nop());
  BLOCK(0x8013F254, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013F25C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- sighting test ----
PSX_ROUTINE(8013F26C, 8013F2A8, 8013F2D0)
  BLOCK(0x8013F26C, 10)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lbu(v0, actor_rec::state, s0);
    r.nop();
    r.addiu(v0, v0, -2);
    r.sltiu(v0, v0, 2);
    BNE(v0, zero, 0x8013F2E4, r.nop());               // alerted or swooping already
  BLOCK(0x8013F294, 5)
    r.lh(a0, home_x, s0);
    r.lh(a1, home_z, s0);
    r.lh(a2, actor_rec::range_b, s0);
    JAL(res_test_player_near, r.nop());
  BLOCK(0x8013F2A8, 2)
    BEQ(v0, zero, 0x8013F2E4, r.li(v0, state_alerted));
  BLOCK(0x8013F2B0, 8)                                 // seen: alerted, animation 2, sound 179
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, alerted_anim * anim_entry::size + anim_entry::first, v1);
    r.move(a0, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(res_play_actor_sound, r.li(a1, sighting_sound));
  BLOCK(0x8013F2D0, 5)                                 // the mark: where the player stands
    r.lui(v0, hi(player_pos));
    r.lhu(v1, lo(player_pos), v0);
    r.lhu(v0, lo(player_pos + 8), v0);
    r.sh(v1, mark_x, s0);
    r.sh(v0, mark_z, s0);
  BLOCK(0x8013F2E4, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- grip point ----
PSX_ROUTINE(8013F300)
  BLOCK(0x8013F300, 26)
    r.lw(v0, actor_rec::attach, a0);
    r.lw(v1, pos_x, a0);
    r.lh(a2, 0, v0);
    r.lui(t0, hi(third));
    r.ori(t0, t0, third & 0xFFFF);
    r.sll(a2, a2, 1);
    r.addu(a2, v1, a2);
    r.mult(a2, t0);
    r.lh(a3, 4, v0);
    r.lw(v1, pos_z, a0);
    r.sll(a3, a3, 1);
    r.addu(a3, v1, a3);
    r.mfhi(v0);
    r.sra(a2, a2, 31);
    r.subu(v0, v0, a2);
    r.sh(v0, 0, a1);
    r.mult(a3, t0);
    r.lhu(v1, pos_y, a0);
    r.nop();
    r.addiu(v1, v1, grip_above);
    r.sh(v1, 2, a1);
    r.mfhi(v0);
    r.sra(a3, a3, 31);
    r.subu(v0, v0, a3);
    JR(ra, r.sh(v0, 4, a1));
PSX_END

// ---- grip sphere ----
PSX_ROUTINE(8013F368, 8013F380, 8013F390)
  BLOCK(0x8013F368, 6)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    JAL(area09::catcher_grip_point, r.addiu(a1, sp, grip));
  BLOCK(0x8013F380, 4)
    r.move(a0, s0);
    r.addiu(a1, sp, grip);
    JAL(res_actor_add_sphere_at, r.li(a2, grip_radius));
  BLOCK(0x8013F390, 5)
    r.sw(v0, actor_rec::sphere, s0);
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- catch box ----
PSX_ROUTINE(8013F3A4, 8013F3BC)
  BLOCK(0x8013F3A4, 6)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    JAL(area09::catcher_grip_point, r.addiu(a1, sp, grip));
  BLOCK(0x8013F3BC, 7)                                 // x against the grip point
    r.lui(v1, hi(player_pos));
    r.lw(v0, lo(player_pos), v1);
    r.lh(a0, grip, sp);
    r.nop();
    r.subu(v0, v0, a0);
    CATCH_WINDOW(0x8013F3D8, 0x8013F440);
  BLOCK(0x8013F3E8, 6)                                 // y + 500 against the catcher's own y
    r.lw(v0, lo(player_pos + 4), v1);
    r.lw(a0, pos_y, s0);
    r.addiu(v0, v0, box_below);
    r.subu(v0, v0, a0);
    CATCH_WINDOW(0x8013F400, 0x8013F440);
  BLOCK(0x8013F410, 6)                                 // z against the grip point
    r.lw(v0, lo(player_pos + 8), v1);
    r.lh(a0, grip + 4, sp);
    r.nop();
    r.subu(v0, v0, a0);
    CATCH_WINDOW(0x8013F428, 0x8013F440);
  BLOCK(0x8013F438, 2)                                 // inside on all three
    J(0x8013F444, r.li(v0, 1));
  BLOCK(0x8013F440, 1)
    r.move(v0, zero);
  BLOCK(0x8013F444, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- swoop step ----
PSX_ROUTINE(8013F484, 8013F4A0, 8013F4B4, 8013F544, 8013F58C, 8013F594, 8013F5E8)
  BLOCK(0x8013F484, 7)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 40, sp);
    r.sw(s1, 36, sp);
    JAL(area09::catcher_grip_point, r.addiu(a1, sp, swoop_grip));
  BLOCK(0x8013F4A0, 5)
    r.move(a0, s0);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_get_actor_floor, r.move(a3, zero));
  BLOCK(0x8013F4B4, 23)                                // the drop and the way to the mark
    r.sll(v0, v0, 16);
    r.sra(s1, v0, 16);
    r.lhu(v0, mark_x, s0);
    r.lhu(v1, swoop_grip, sp);
    r.lhu(a0, mark_z, s0);
    r.lhu(a1, swoop_grip + 4, sp);
    r.subu(v0, v0, v1);
    r.subu(a0, a0, a1);
    r.sh(v0, swoop_dir, sp);
    r.sh(zero, swoop_dir + 2, sp);
    r.sh(a0, swoop_dir + 4, sp);
    r.lh(v0, swoop_dir, sp);
    r.lh(a0, swoop_dir + 4, sp);
    r.lw(v1, pos_y, s0);
    r.mult(v0, v0);
    r.addiu(a1, s1, swoop_below);
    r.subu(a1, a1, v1);
    r.mflo(v1);
    r.sra(a1, a1, 2);
    r.slti(a2, a1, swoop_max_drop + 1);
    r.mult(a0, a0);
    BNE(a2, zero, 0x8013F514, r.nop());
  BLOCK(0x8013F510, 1)
    r.li(a1, swoop_max_drop);
  BLOCK(0x8013F514, 6)
    r.sh(a1, vel_y, s0);
    r.mflo(a2);
    r.addu(v1, v1, a2);
    r.slti(v1, v1, direct_reach);
    BEQ(v1, zero, 0x8013F538, r.nop());
  BLOCK(0x8013F52C, 3)                                 // near: straight onto the mark
    r.sh(v0, vel_x, s0);
    J(0x8013F584, r.sh(a0, vel_z, s0));
  BLOCK(0x8013F538, 3)                                 // far: 60 per frame toward it
    r.addiu(a0, sp, swoop_dir);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x8013F544, 16)
    r.lh(v0, swoop_dir, sp);
    r.lh(a0, swoop_dir + 4, sp);
    r.li(v1, swoop_speed);
    r.mult(v0, v1);
    r.mflo(v0);
    r.nop();
    r.nop();
    r.mult(a0, v1);
    r.sra(v0, v0, 10);
    r.sh(v0, vel_x, s0);
    r.mflo(a0);
    r.nop();
    r.nop();
    r.sra(a0, a0, 10);
    r.sh(a0, vel_z, s0);
    r.nop();
  BLOCK(0x8013F584, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013F58C, 2)
    JAL(area09::catcher_catch_box, r.move(a0, s0));
  BLOCK(0x8013F594, 2)
    BEQ(v0, zero, 0x8013F5B4, r.li(v0, state_catch));
  BLOCK(0x8013F59C, 6)                                 // caught
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.sh(zero, actor_rec::heading, s0);
    r.ori(v0, v0, 1);
    J(0x8013F5E0, r.sw(v0, actor_rec::flags, s0));
  BLOCK(0x8013F5B4, 6)                                 // near the ground level: a miss
    r.lw(v1, pos_y, s0);
    r.nop();
    r.addiu(v1, v1, miss_height);
    r.slt(v1, s1, v1);
    BEQ(v1, zero, 0x8013F5E0, r.li(v0, state_catch));
  BLOCK(0x8013F5CC, 5)
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, clear_caught);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(0x8013F5E0, 2)
    JAL(area09::catcher_cue, r.move(a0, s0));
  BLOCK(0x8013F5E8, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
