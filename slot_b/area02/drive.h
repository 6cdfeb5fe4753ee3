// The drive mode of the player: the per-frame routine while player_rec.motion is 2. The
// y values of the two analog sticks push gv_player along its heading (their sum) and turn
// the heading (their difference); the motion model record behind gv_model_rec_ptr carries
// the hit points, a sub-model and the frame counts of two rate-limited launches. area02 and
// area12 carry the same routine; the layout gives its start (A::code; every other code
// address keeps its distance from it) and the carrier's mount points and aim vector.
//
// Each run, in order:
//   floor and ground under the player (res_query_floor into player_rec.floor_out, then
//   res_query_ground with the last code); the vertical velocity from last frame's vertical
//   displacement plus 0x7000 of gravity, the horizontal one cleared; unless the alternative
//   view is on or the player is above its floor, the turn by (r0 - r1) / 4 (a matrix about
//   the vertical axis from res_cos / res_sin, applied to the heading unless
//   main_rec.event_state is 11) and the push -(r0 + r1) / 2 forward, shifted left by 10 into
//   player_rec.accum (again not while the event state is 11); the up vector eased toward
//   the floor vector (-slope x, 0x200, -slope z, normalised) by res_approach_value at rate
//   0x40 and normalised; the velocity turned into the displacement (actor_rec.delta and
//   player_rec.move, truncated toward zero; the remainder kept in player_rec.accum); unless
//   the alternative view is on, the motion model drawn at the player (slot 32) and its
//   sub-model 32 ahead and 200 up through gv_player_matrix (slot 0); then the damage effect
//   while the hit points are 4 or fewer (and the extra emission from 2 down), the two
//   launches (R3: kind 5 after more than 30 frames, L3: kind 4 after more than 5) through
//   res_player_probe, the hazard and contact damage (the hit points no lower than -128),
//   res_set_mode_code(0) once the hit points are gone, else the exit buttons (R1 / R2) and the view button (L2).
//
// Frame 120 bytes: s0 at sp+0x58 .. s6 at +0x70, ra at +0x74; work areas: sp+0x10 an s16
// vector (forward, floor and eased up vector, transformed launch point), sp+0x18 the launch
// direction, sp+0x20 a matrix_rec, sp+0x40 the damage-effect point, sp+0x48 the aim of the
// alternative view, sp+0x50 the flag word of res_transform_point. Registers across the calls:
// s4 the motion model record throughout; s1 the player up to the displacement, then its up
// vector, then gv_model_view; s2 gv_input while steering, then the sub-model; s3 11 while
// steering, then gv_main; s5 gv_main + 0x8000 while steering, then 1; s6 0x800E68D0
// (gv_alt_mode at +0x46); s0 the turn angle, the stack matrix, the player, the launch
// vectors and 11 in turn.
//
// No room check on what the called routines are handed and no test of res_find_body's
// result: a link of kind 11 is trusted to name a body.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area02 {
using namespace psx;

namespace drive {
constexpr uint32_t player = gv_player;
constexpr uint32_t heading = gv_player + actor_rec::work_vec;    // W
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t delta_x = actor_rec::delta, delta_y = actor_rec::delta + 4, delta_z = actor_rec::delta + 8;
constexpr int16_t aux_x = actor_rec::aux_point, aux_y = actor_rec::aux_point + 2, aux_z = actor_rec::aux_point + 4;
constexpr int16_t up = player_rec::up_vec;
constexpr int16_t slope_x = player_rec::floor_out, slope_z = player_rec::floor_out + 2;
constexpr int16_t accum_x = player_rec::accum, accum_y = player_rec::accum + 4, accum_z = player_rec::accum + 8;
constexpr int16_t move_x = player_rec::move, move_y = player_rec::move + 4, move_z = player_rec::move + 8;
constexpr int16_t vel_x = player_rec::velocity, vel_y = player_rec::velocity + 4, vel_z = player_rec::velocity + 8;
constexpr int16_t floor_y = player_rec::floor_y;
constexpr int16_t ground = player_rec::ground_code, ground_prev = player_rec::ground_prev;
constexpr int16_t motion = player_rec::motion;
constexpr int16_t stick0_y = input_rec::axes + 1, stick1_y = input_rec::axes + 3;
constexpr uint32_t event_state = gv_main + main_rec::event_state;
constexpr uint32_t main_hi = gv_main + 0x8000;                   // s5 while steering
constexpr uint32_t mount_matrix = gv_main + main_rec::mount_matrix;
constexpr uint32_t view_eye = gv_main + main_rec::view_eye;
constexpr uint32_t view_at = gv_main + main_rec::view_at;
constexpr uint32_t dir_vecs = gv_main + main_rec::dir_vecs;
constexpr uint32_t alt_base = 0x800E68D0;                        // gv_alt_mode at +0x46
constexpr int16_t alt_mode = static_cast<int16_t>(gv_alt_mode - alt_base);
constexpr uint32_t held = gv_input + input_rec::held, edge = gv_input + input_rec::edge;
constexpr int16_t seed = lo(gv_rand_seed);
constexpr int16_t probe5 = motion_model_rec::probe_count, probe4 = motion_model_rec::probe_count + 1;
constexpr int16_t hit_points = motion_model_rec::hit_points;
constexpr int16_t model_aux = motion_model_rec::aux_point;
constexpr uint32_t hazard = gv_sp_ground_hazard;
constexpr int16_t gravity = 0x7000, ease_rate = 0x40, held_off = 11;
constexpr uint32_t r3 = 0x0400, l3 = 0x0200, l2 = 0x0001, r1_r2 = 0x000A;
constexpr int16_t kind5 = 5, kind4 = 4;
constexpr int16_t damage_effect = 7, contact_sound = 0x78;

// Contact damage takes the hit points no lower than -128 (v1 holds the byte read unsigned
// less the damage, v0 the damage): the count goes negative as the guest stores it (3 - 5
// gives 0xFE), but contact going on while the mode still runs would take the signed byte
// past -128 back to a positive count, and the mode, which leaves on hit points of 0 or less,
// would stop asking to leave. A byte of 0x80 or more that falls below 0x80 stays at 0x80.
PSX_INLINE void hit_points_stop_at_minus_128(Cpu& r) {
    const bool was_negative = r.get(v1) + r.get(v0) >= 0x80;
    if (was_negative && r.get(v1) < 0x80) r.set(v1, 0x80);
}
}  // namespace drive

// The test of a launch button and its frame count (the count read in the branch's delay
// slot); a launch goes on at `at` + 0x28, a frame without one at `other`.
#define PSX_DRIVE_LAUNCH_TEST(at, button, count, more_than, other)            \
  BLOCK(at, 6)                                                                \
    r.lui(v0, hi(drive::held));                                               \
    r.lw(v0, lo(drive::held), v0);                                            \
    r.nop();                                                                  \
    r.andi(v0, v0, button);                                                   \
    BEQ(v0, zero, other, r.lbu(v0, count, s4));                               \
  BLOCK((at) + 0x18, 4)                                                       \
    r.nop();                                                                  \
    r.sltiu(v0, v0, (more_than) + 1);                                         \
    BNE(v0, zero, other, r.nop());

// The rest of a normal-view launch after res_load_rotation (resume `at`): the mount point
// through the mount matrix into sp+0x10, the aim into sp+0x18 (s0), and for kind 5 the
// probe itself (kind 4 shares the call with the alternative view).
#define PSX_DRIVE_LAUNCH(at, mount, kind)                                     \
  BLOCK(at, 2)                                                                \
    JAL(res_load_translation, r.move(a0, s0));                                \
  BLOCK((at) + 8, 5)                                                          \
    r.lui(a0, hi(mount));                                                     \
    r.addiu(a0, a0, lo(mount));                                               \
    r.addiu(a1, sp, 0x10);                                                    \
    JAL(res_transform_point, r.addiu(a2, sp, 0x50));                          \
  BLOCK((at) + 0x1C, 6)                                                       \
    r.move(a0, s0);                                                           \
    r.addiu(s0, sp, 0x18);                                                    \
    r.lui(a1, hi(A::aim));                                                    \
    r.addiu(a1, a1, lo(A::aim));                                              \
    JAL(res_apply_matrix, r.move(a2, s0));                                    \
  PSX_DRIVE_PROBE_##kind(at)

#define PSX_DRIVE_PROBE_kind5(at)                                             \
  BLOCK((at) + 0x34, 4)                                                       \
    r.addiu(a0, sp, 0x10);                                                    \
    r.move(a1, s0);                                                           \
    JAL(res_player_probe, r.li(a2, drive::kind5));
#define PSX_DRIVE_PROBE_kind4(at)

// A count up by one in a frame without a launch of its kind (8 bits).
#define PSX_DRIVE_COUNT_UP(at, count)                                         \
  BLOCK(at, 4)                                                                \
    r.lbu(v0, count, s4);                                                     \
    r.nop();                                                                  \
    r.addiu(v0, v0, 1);                                                       \
    r.sb(v0, count, s4);

// A velocity word in V split on its axis into displacement (V >> 12, rounded toward zero:
// V + 0xFFF at `at` for a negative V) and remainder, each stored; the block at `at` + 4
// holds `count` instructions, the caller writing those after the six.
#define PSX_DRIVE_SPLIT(at, V, axis, count)                                   \
  BLOCK(at, 1)                                                                \
    r.addiu(v0, V, 0xFFF);                                                    \
  BLOCK((at) + 4, count)                                                      \
    r.sra(v0, v0, 12);                                                        \
    r.sw(v0, delta_##axis, s1);                                               \
    r.sll(v1, v0, 12);                                                        \
    r.subu(v1, V, v1);                                                        \
    r.sw(v1, accum_##axis, s1);                                               \
    r.sw(v0, move_##axis, s1);

PSX_CODE(drive_mode)
  using namespace drive;
  BLOCK(A::code, 18)                                  // floor under the player
    r.addiu(sp, sp, -0x78);
    r.sw(s1, 0x5C, sp);
    r.lui(s1, hi(player));
    r.addiu(s1, s1, lo(player));
    r.sw(s4, 0x68, sp);
    r.lui(v0, hi(gv_model_rec_ptr));
    r.lw(s4, lo(gv_model_rec_ptr), v0);
    r.sw(ra, 0x74, sp);
    r.sw(s6, 0x70, sp);
    r.sw(s5, 0x6C, sp);
    r.sw(s3, 0x64, sp);
    r.sw(s2, 0x60, sp);
    r.sw(s0, 0x58, sp);
    r.lw(a0, pos_x, s1);
    r.lw(a1, pos_y, s1);
    r.lw(a2, pos_z, s1);
    JAL(res_query_floor, r.addiu(a3, s1, player_rec::floor_out));
  BLOCK(A::code + 0x48, 19)                           // floor height; the ground with the last code
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sw(v0, floor_y, s1);
    r.lw(v0, delta_x, s1);
    r.lw(v1, accum_x, s1);
    r.sll(v0, v0, 12);
    r.addu(v0, v0, v1);
    r.sw(v0, move_x, s1);
    r.lw(v0, delta_z, s1);
    r.lw(v1, accum_z, s1);
    r.sll(v0, v0, 12);
    r.addu(v0, v0, v1);
    r.sw(v0, move_z, s1);
    r.lhu(a3, ground, s1);
    r.lw(a0, pos_x, s1);
    r.lw(a1, pos_y, s1);
    r.lw(a2, pos_z, s1);
    JAL(res_query_ground, r.sh(a3, ground_prev, s1));
  BLOCK(A::code + 0x94, 21)                           // vertical velocity with gravity
    r.lw(t0, accum_y, s1);
    r.lw(v1, delta_y, s1);
    r.sh(v0, ground, s1);
    r.li(v0, 2);
    r.sw(v0, motion, s1);
    r.sw(zero, vel_z, s1);
    r.sw(zero, vel_x, s1);
    r.sw(zero, accum_z, s1);
    r.sw(zero, accum_x, s1);
    r.sll(v1, v1, 12);
    r.addu(v1, v1, t0);
    r.addiu(v1, v1, gravity);
    r.sw(v1, move_y, s1);
    r.sw(v1, vel_y, s1);
    r.sw(zero, accum_y, s1);
    r.addiu(a0, sp, 0x10);
    r.lui(v0, hi(gv_alt_mode));
    r.lbu(v0, lo(gv_alt_mode), v0);
    r.li(v1, 1);
    BEQ(v0, v1, A::code + 0x224, r.addiu(a1, sp, 0x10));   // alternative view: no steering
  BLOCK(A::code + 0xE8, 6)
    r.lw(v0, pos_y, s1);
    r.lw(v1, floor_y, s1);
    r.nop();
    r.slt(v0, v0, v1);
    BNE(v0, zero, A::code + 0x224, r.addiu(a1, sp, 0x10));  // above the floor: no steering
  BLOCK(A::code + 0x100, 8)                           // turn angle (r0 - r1) / 4
    r.lui(s2, hi(gv_input));
    r.addiu(s2, s2, lo(gv_input));
    r.lb(v0, stick0_y, s2);
    r.lb(v1, stick1_y, s2);
    r.nop();
    r.subu(v0, v0, v1);
    BGEZ(v0, A::code + 0x124, r.nop());
  BLOCK(A::code + 0x120, 1)
    r.addiu(v0, v0, 3);
  BLOCK(A::code + 0x124, 3)
    r.sra(s0, v0, 2);
    JAL(res_cos, r.move(a0, s0));
  BLOCK(A::code + 0x130, 4)                           // the turn about the vertical axis
    r.sh(v0, 0x20, sp);
    r.sh(zero, 0x22, sp);
    JAL(res_sin, r.move(a0, s0));
  BLOCK(A::code + 0x140, 8)
    r.negu(v0, v0);
    r.sh(v0, 0x24, sp);
    r.sh(zero, 0x26, sp);
    r.li(v0, 0x1000);
    r.sh(v0, 0x28, sp);
    r.sh(zero, 0x2A, sp);
    JAL(res_sin, r.move(a0, s0));
  BLOCK(A::code + 0x160, 4)
    r.sh(v0, 0x2C, sp);
    r.sh(zero, 0x2E, sp);
    JAL(res_cos, r.move(a0, s0));
  BLOCK(A::code + 0x170, 7)
    r.sh(v0, 0x30, sp);
    r.lui(s5, static_cast<uint16_t>(main_hi >> 16));
    r.ori(s5, s5, static_cast<uint16_t>(main_hi));
    r.lhu(v0, static_cast<int16_t>(event_state - main_hi), s5);
    r.li(s3, held_off);
    BEQ(v0, s3, A::code + 0x1A0, r.nop());            // event state 11: the heading stays
  BLOCK(A::code + 0x18C, 5)
    r.addiu(a0, sp, 0x20);
    r.lui(a1, hi(heading));
    r.addiu(a1, a1, lo(heading));
    JAL(res_apply_matrix, r.move(a2, a1));
  BLOCK(A::code + 0x1A0, 4)
    r.addiu(s0, sp, 0x20);
    r.addiu(a0, s1, actor_rec::work_vec);
    JAL(res_make_model_matrix_b, r.move(a1, s0));
  BLOCK(A::code + 0x1B0, 14)                          // forward -(r0 + r1) / 2 along the heading
    r.sh(zero, 0x12, sp);
    r.sh(zero, 0x10, sp);
    r.lb(v0, stick1_y, s2);
    r.lb(v1, stick0_y, s2);
    r.move(a0, s0);
    r.addu(v0, v0, v1);
    r.negu(v0, v0);
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 1);
    r.sh(v0, 0x14, sp);
    r.addiu(a1, sp, 0x10);
    JAL(res_apply_matrix, r.move(a2, a1));
  BLOCK(A::code + 0x1E8, 4)
    r.lhu(v0, static_cast<int16_t>(event_state - main_hi), s5);
    r.addiu(a1, sp, 0x10);
    BEQ(v0, s3, A::code + 0x224, r.addiu(a0, sp, 0x10));   // event state 11: no push
  BLOCK(A::code + 0x1F8, 11)                          // the push, a quarter unit per step
    r.lh(v0, 0x10, sp);
    r.nop();
    r.sll(v0, v0, 10);
    r.lw(v1, accum_x, s1);
    r.lh(a2, 0x14, sp);
    r.addu(v1, v1, v0);
    r.sw(v1, accum_x, s1);
    r.lw(v1, accum_z, s1);
    r.sll(a2, a2, 10);
    r.addu(v1, v1, a2);
    r.sw(v1, accum_z, s1);
  BLOCK(A::code + 0x224, 11)                          // the floor vector (a0 = a1 = sp+0x10)
    r.li(v0, 0x200);
    r.sh(v0, 0x12, sp);
    r.lhu(v0, slope_x, s1);
    r.lhu(v1, slope_z, s1);
    r.negu(v0, v0);
    r.negu(v1, v1);
    r.sh(v0, 0x10, sp);
    r.sh(v1, 0x14, sp);
    r.move(s0, s1);
    JAL(res_normalize_vector, r.nop());
  BLOCK(A::code + 0x250, 4)                           // the up vector eased toward it
    r.lh(a0, up, s0);
    r.lh(a1, 0x10, sp);
    JAL(res_approach_value, r.li(a2, ease_rate));
  BLOCK(A::code + 0x260, 5)
    r.lh(a0, up + 2, s0);
    r.lh(a1, 0x12, sp);
    r.sh(v0, 0x10, sp);
    JAL(res_approach_value, r.li(a2, ease_rate));
  BLOCK(A::code + 0x274, 5)
    r.lh(a0, up + 4, s0);
    r.lh(a1, 0x14, sp);
    r.sh(v0, 0x12, sp);
    JAL(res_approach_value, r.li(a2, ease_rate));
  BLOCK(A::code + 0x288, 15)                          // velocity to displacement
    r.sh(v0, 0x14, sp);
    r.lw(a0, vel_x, s1);
    r.lw(a1, accum_x, s1);
    r.lw(a2, vel_y, s1);
    r.lw(a3, accum_y, s1);
    r.addu(a0, a0, a1);
    r.lw(a1, vel_z, s1);
    r.lw(t0, accum_z, s1);
    r.addu(a2, a2, a3);
    r.sw(a0, vel_x, s1);
    r.addu(a1, a1, t0);
    r.sw(a2, vel_y, s1);
    r.sw(a1, vel_z, s1);
    BGEZ(a0, A::code + 0x2C8, r.move(v0, a0));
  PSX_DRIVE_SPLIT(A::code + 0x2C4, a0, x, 8)
    BGEZ(a2, A::code + 0x2EC, r.move(v0, a2));
  PSX_DRIVE_SPLIT(A::code + 0x2E8, a2, y, 8)
    BGEZ(a1, A::code + 0x310, r.move(v0, a1));
  PSX_DRIVE_SPLIT(A::code + 0x30C, a1, z, 10)
    r.addiu(a0, sp, 0x10);
    r.addiu(s1, s1, up);                              // the eased vector, normalised, is the new up vector
    JAL(res_normalize_vector, r.move(a1, s1));
  BLOCK(A::code + 0x338, 6)                           // draw gate
    r.lui(s6, static_cast<uint16_t>(alt_base >> 16));
    r.ori(s6, s6, static_cast<uint16_t>(alt_base));
    r.lbu(v0, alt_mode, s6);
    r.li(s5, 1);
    BEQ(v0, s5, A::code + 0x45C, r.addiu(a0, s1, -8));  // the heading, 8 bytes before the up vector
  BLOCK(A::code + 0x350, 4)
    r.lw(a2, model_rec::matrix, s4);
    r.move(a1, s1);
    JAL(res_make_model_matrix_c, r.move(a3, zero));
  BLOCK(A::code + 0x360, 31)                          // the motion model at the player
    r.lui(t0, hi(player));
    r.addiu(t0, t0, lo(player));
    r.lw(v0, pos_x, t0);
    r.lw(v1, pos_y, t0);
    r.lw(a0, pos_z, t0);
    r.sw(v0, model_rec::pos, s4);
    r.sw(v1, model_rec::pos + 4, s4);
    r.sw(a0, model_rec::pos + 8, s4);
    r.lhu(v0, pos_x, t0);
    r.nop();
    r.sh(v0, model_aux, s4);
    r.sh(v0, aux_x, t0);
    r.lhu(v0, pos_y, t0);
    r.nop();
    r.addiu(v0, v0, -0x80);
    r.sh(v0, model_aux + 2, s4);
    r.sh(v0, aux_y, t0);
    r.lhu(v0, pos_z, t0);
    r.nop();
    r.sh(v0, model_aux + 4, s4);
    r.sh(v0, aux_z, t0);
    r.lui(v0, hi(dir_vecs));
    r.sh(zero, lo(dir_vecs), v0);                     // rows 0 and 1 cleared
    r.sh(zero, lo(dir_vecs) + 2, v0);
    r.sh(zero, lo(dir_vecs) + 4, v0);
    r.sh(zero, lo(dir_vecs) + 8, v0);
    r.sh(zero, lo(dir_vecs) + 10, v0);
    r.sh(zero, lo(dir_vecs) + 12, v0);
    r.move(a0, s4);
    JAL(res_prepare_model_b, r.li(a1, 3));
  BLOCK(A::code + 0x3DC, 2)
    JAL(res_update_model, r.move(a0, s4));
  BLOCK(A::code + 0x3E4, 9)
    r.lui(s1, static_cast<uint16_t>(gv_model_view >> 16));
    r.ori(s1, s1, static_cast<uint16_t>(gv_model_view));
    r.lui(s3, static_cast<uint16_t>(gv_main >> 16));
    r.ori(s3, s3, static_cast<uint16_t>(gv_main));
    r.lw(a0, main_rec::ot_ptr, s3);
    r.move(a1, s1);
    r.move(a2, s4);
    JAL(res_draw_model_b, r.addiu(a0, a0, 0x80));     // slot 32
  BLOCK(A::code + 0x408, 3)                           // the sub-model
    r.addiu(s0, sp, 0x20);
    JAL(res_make_identity_matrix, r.move(a0, s0));
  BLOCK(A::code + 0x414, 9)
    r.li(v0, 32);
    r.sw(v0, 0x3C, sp);
    r.li(v0, static_cast<uint32_t>(-200));
    r.sw(v0, 0x38, sp);
    r.lui(a0, hi(gv_player_matrix));
    r.addiu(a0, a0, lo(gv_player_matrix));
    r.move(a1, s0);
    JAL(res_mul_matrix, r.move(a2, s0));
  BLOCK(A::code + 0x438, 5)
    r.addiu(s2, s4, motion_model_rec::sub_model);
    r.move(a0, s2);
    r.move(a1, s0);
    JAL(res_make_draw_matrix, r.move(a2, s1));
  BLOCK(A::code + 0x44C, 4)
    r.lw(a0, main_rec::ot_ptr, s3);
    r.move(a1, s1);
    JAL(res_draw_model_b, r.move(a2, s2));           // slot 0
  BLOCK(A::code + 0x45C, 5)                           // damage effect while the hit points are low
    r.lb(v0, hit_points, s4);
    r.nop();
    r.slti(v0, v0, 5);
    BEQ(v0, zero, A::code + 0x534, r.nop());
  BLOCK(A::code + 0x470, 4)
    r.lbu(v0, alt_mode, s6);
    r.nop();
    BEQ(v0, s5, A::code + 0x534, r.addiu(s0, sp, 0x40));
  BLOCK(A::code + 0x480, 37)                          // three draws: a point around the aux point
    r.lui(a3, hi(gv_rand_seed));
    r.lhu(v0, seed, a3);
    r.nop();
    r.sll(v1, v0, 2);
    r.addu(v0, v0, v1);
    r.addiu(t0, v0, 1);
    r.sh(t0, seed, a3);
    r.lhu(v0, seed, a3);
    r.andi(t0, t0, 0xFFFF);
    r.sll(v1, v0, 2);
    r.addu(v0, v0, v1);
    r.addiu(a2, v0, 1);
    r.sh(a2, seed, a3);
    r.lhu(v0, seed, a3);
    r.srl(t0, t0, 8);                                 // r1
    r.sll(v1, v0, 2);
    r.addu(v0, v0, v1);
    r.addiu(t1, v0, 1);
    r.sh(t1, seed, a3);
    r.lhu(v0, model_aux, s4);
    r.andi(v1, a2, 0xFFFF);
    r.addu(v0, v0, t0);
    r.srl(v1, v1, 9);                                 // r2
    r.addiu(v0, v0, -128);
    r.sh(v0, 0x40, sp);
    r.lhu(v0, model_aux + 2, s4);
    r.andi(t1, t1, 0xFFFF);
    r.srl(t1, t1, 8);                                 // r3
    r.subu(v0, v0, v1);
    r.sh(v0, 0x42, sp);
    r.lhu(v0, model_aux + 4, s4);
    r.li(a0, damage_effect);
    r.addu(v0, v0, t1);
    r.addiu(v0, v0, -128);
    r.sh(v0, 0x44, sp);
    JAL(res_spawn_effect, r.move(a1, s0));
  BLOCK(A::code + 0x514, 5)                           // from 2 hit points down: the extra emission
    r.lb(v0, hit_points, s4);
    r.nop();
    r.slti(v0, v0, 3);
    BEQ(v0, zero, A::code + 0x534, r.nop());
  BLOCK(A::code + 0x528, 2)
    JAL(res_emit_at_point, r.move(a0, s0));
  BLOCK(A::code + 0x530, 1)
    r.nop();
  BLOCK(A::code + 0x534, 5)                           // launch gate
    r.lui(v0, hi(event_state));
    r.lhu(v0, lo(event_state), v0);
    r.li(v1, held_off);
    BEQ(v0, v1, A::code + 0x748, r.nop());            // event state 11: no launch, counts kept
  BLOCK(A::code + 0x548, 4)
    r.lbu(v0, alt_mode, s6);
    r.nop();
    BEQ(v0, s5, A::code + 0x668, r.addiu(s0, sp, 0x48));
  PSX_DRIVE_LAUNCH_TEST(A::code + 0x558, r3, probe5, 30, A::code + 0x5E0)
  BLOCK(A::code + 0x580, 5)                           // kind 5 from the first mount point
    r.lui(s0, static_cast<uint16_t>(mount_matrix >> 16));
    r.ori(s0, s0, static_cast<uint16_t>(mount_matrix));
    r.move(a0, s0);
    JAL(res_load_rotation, r.nop());
  PSX_DRIVE_LAUNCH(A::code + 0x594, A::mount5, kind5)
  BLOCK(A::code + 0x5D8, 2)
    J(A::code + 0x5F0, r.sb(zero, probe5, s4));
  PSX_DRIVE_COUNT_UP(A::code + 0x5E0, probe5)
  PSX_DRIVE_LAUNCH_TEST(A::code + 0x5F0, l3, probe4, 5, A::code + 0x738)
  BLOCK(A::code + 0x618, 4)                           // kind 4 from the second mount point
    r.lui(s0, static_cast<uint16_t>(mount_matrix >> 16));
    r.ori(s0, s0, static_cast<uint16_t>(mount_matrix));
    JAL(res_load_rotation, r.move(a0, s0));
  PSX_DRIVE_LAUNCH(A::code + 0x628, A::mount4, kind4)
  BLOCK(A::code + 0x65C, 3)
    r.addiu(a0, sp, 0x10);
    J(A::code + 0x728, r.move(a1, s0));               // the probe call both views share
  BLOCK(A::code + 0x668, 16)                          // alternative view: along the line of sight
    r.lui(v1, hi(view_eye));
    r.lhu(v0, lo(view_at), v1);
    r.lhu(a0, lo(view_eye), v1);
    r.lhu(t0, lo(view_at + 2), v1);
    r.subu(v0, v0, a0);
    r.lhu(a0, lo(view_eye + 2), v1);
    r.sh(v0, 0x48, sp);
    r.lhu(v0, lo(view_at + 4), v1);
    r.subu(t0, t0, a0);
    r.lhu(a0, lo(view_eye + 4), v1);
    r.sh(t0, 0x4A, sp);
    r.subu(v0, v0, a0);
    r.sh(v0, 0x4C, sp);
    r.move(a0, s0);
    JAL(res_normalize_vector, r.move(a1, s0));
  PSX_DRIVE_LAUNCH_TEST(A::code + 0x6A8, r3, probe5, 30, A::code + 0x6E8)
  BLOCK(A::code + 0x6D0, 4)
    r.addiu(a0, s4, model_aux);
    r.move(a1, s0);
    JAL(res_player_probe, r.li(a2, kind5));
  BLOCK(A::code + 0x6E0, 2)
    J(A::code + 0x6F8, r.sb(zero, probe5, s4));
  PSX_DRIVE_COUNT_UP(A::code + 0x6E8, probe5)
  PSX_DRIVE_LAUNCH_TEST(A::code + 0x6F8, l3, probe4, 5, A::code + 0x738)
  BLOCK(A::code + 0x720, 2)
    r.addiu(a0, s4, model_aux);
    r.move(a1, s0);
  BLOCK(A::code + 0x728, 2)
    JAL(res_player_probe, r.li(a2, kind4));
  BLOCK(A::code + 0x730, 2)
    J(A::code + 0x748, r.sb(zero, probe4, s4));
  PSX_DRIVE_COUNT_UP(A::code + 0x738, probe4)
  BLOCK(A::code + 0x748, 8)                           // hazard at or below the floor
    r.lui(v1, hi(player));
    r.addiu(v1, v1, lo(player));
    r.lw(v0, pos_y, v1);
    r.lw(v1, floor_y, v1);
    r.nop();
    r.slt(v0, v0, v1);
    BNE(v0, zero, A::code + 0x794, r.nop());
  BLOCK(A::code + 0x768, 6)
    r.lui(v0, hi(hazard));
    r.lhu(v0, lo(hazard), v0);
    r.nop();
    r.andi(v1, v0, 1);
    BEQ(v1, zero, A::code + 0x794, r.nop());
  BLOCK(A::code + 0x780, 4)
    r.srl(v0, v0, 1);
    r.andi(v0, v0, 7);
    BNE(v0, zero, A::code + 0x794, r.nop());
  BLOCK(A::code + 0x790, 1)
    r.sb(zero, hit_points, s4);
  BLOCK(A::code + 0x794, 7)                           // contact with a body of link kind 11
    r.li(s0, held_off);
    r.lui(v1, hi(player + actor_rec::link));
    r.lw(v0, lo(player + actor_rec::link), v1);
    r.lhu(a0, lo(player + actor_rec::link), v1);
    r.srl(v0, v0, 28);
    BNE(v0, s0, A::code + 0x7D4, r.andi(a0, a0, 0xFFF));
  BLOCK(A::code + 0x7B0, 2)
    JAL(res_find_body, r.nop());
  BLOCK(A::code + 0x7B8, 7)                           // the body's class: its low bits the damage
    r.lhu(v0, body_rec::class_a, v0);
    r.lbu(v1, hit_points, s4);
    r.andi(v0, v0, 0xF);
    r.subu(v1, v1, v0);
    drive::hit_points_stop_at_minus_128(r);
    r.sb(v1, hit_points, s4);
    JAL(res_play_sound, r.li(a0, contact_sound));
  BLOCK(A::code + 0x7D4, 4)                           // hit points gone: leave the mode
    r.lb(v0, hit_points, s4);
    r.nop();
    BGTZ(v0, A::code + 0x7F4, r.nop());
  BLOCK(A::code + 0x7E4, 2)
    JAL(res_set_mode_code, r.move(a0, zero));
  BLOCK(A::code + 0x7EC, 2)
    J(A::code + 0x8A4, r.nop());
  BLOCK(A::code + 0x7F4, 4)                           // buttons
    r.lbu(v0, alt_mode, s6);
    r.nop();
    BEQ(v0, s5, A::code + 0x878, r.nop());
  BLOCK(A::code + 0x804, 5)
    r.lui(v0, hi(event_state));
    r.lhu(v0, lo(event_state), v0);
    r.nop();
    BEQ(v0, s0, A::code + 0x878, r.nop());
  BLOCK(A::code + 0x818, 9)
    r.lui(v0, hi(held));
    r.lw(v1, lo(held), v0);
    r.nop();
    r.lw(v0, lo(edge), v0);
    r.nop();
    r.and_(v0, v1, v0);                               // newly pressed
    r.andi(v1, v0, r1_r2);
    BEQ(v1, zero, A::code + 0x858, r.andi(v0, v0, l2));
  BLOCK(A::code + 0x83C, 3)                           // an exit button wins over the view button
    r.move(a0, zero);
    JAL(res_set_mode_code, r.nop());
  BLOCK(A::code + 0x848, 2)
    JAL(res_exit_player_mode, r.nop());
  BLOCK(A::code + 0x850, 2)
    J(A::code + 0x8A4, r.nop());
  BLOCK(A::code + 0x858, 2)
    BEQ(v0, zero, A::code + 0x8A4, r.nop());
  BLOCK(A::code + 0x860, 2)
    JAL(res_enter_alt_view, r.nop());
  BLOCK(A::code + 0x868, 2)
    JAL(res_refresh_view, r.nop());
  BLOCK(A::code + 0x870, 2)
    J(A::code + 0x8A4, r.nop());
  BLOCK(A::code + 0x878, 9)                           // alternative view or event state 11
    r.lui(v0, hi(held));
    r.lw(v1, lo(held), v0);
    r.nop();
    r.lw(v0, lo(edge), v0);
    r.nop();
    r.and_(v1, v1, v0);
    r.andi(v1, v1, l2);
    BEQ(v1, zero, A::code + 0x8A4, r.nop());
  BLOCK(A::code + 0x89C, 2)
    JAL(res_leave_alt_view, r.nop());
  BLOCK(A::code + 0x8A4, 10)
    r.lw(ra, 0x74, sp);
    r.lw(s6, 0x70, sp);
    r.lw(s5, 0x6C, sp);
    r.lw(s4, 0x68, sp);
    r.lw(s3, 0x64, sp);
    r.lw(s2, 0x60, sp);
    r.lw(s1, 0x5C, sp);
    r.lw(s0, 0x58, sp);
    JR(ra, r.addiu(sp, sp, 0x78));
PSX_END

}  // namespace area02
