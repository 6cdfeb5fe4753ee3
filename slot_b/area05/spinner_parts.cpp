// The routines that serve area05's input-level challenge object (its update routine is
// slot_b/area05/spinner.cpp). Each takes a0 = the object's actor_rec and returns no result.
//
//   sphere       0x8013D430 (a1 = dist, a2/a3 = class words A/B, each the s16 of the low half):
//                res_actor_add_sphere(actor, 200, pos x - (work_vec x * dist >> 12), pos y,
//                pos z - (work_vec z * dist >> 12), A, B), 16-bit coordinates, the body kept
//                in actor_rec.sphere. Frame 40: z +16, A +20, B +24, s0 +32, ra +36.
//   touch        0x8013D4C8: res_actor_sphere_contact(actor, 0) = 6 starts the reaction:
//                state 2, animation 1 at its first frame, res_enter_actor_state, move_result
//                0. Frame 24: s0 +16, ra +20.
//   sphere step  0x8013D520, every frame after res_actor_begin_frame: nothing while flags bit
//                11 (the overcome mark) is set; state 1: the touch, then the sphere (0, 0xB01,
//                0x200) while res_test_player_near(pos x, pos z, 1024) holds; state 5: the
//                strike sphere (50, 1, 0x203) on the frame first + 2 of the animation; states
//                7-10: nothing; every other state the sphere (0, 0xB01, 0x200). Frame 24.
//   start spin   0x8013D608: state 7, animation 0 at its first frame, res_enter_actor_state,
//                sound 154, res_run_actor_timer(actor, 12), move_result 0. Frame 24.
//   burst        0x8013D660 (a1 = flag): four times res_spawn_effect_group(0xCA, point,
//                effect_group_params, 0), the point pos x and pos z each moved by
//                ((seed >> 8) - 128) / 2 (toward zero) of a fresh gv_rand_seed draw, pos y
//                kept; then, with a non-zero flag on an even main_rec.frame_count,
//                res_emit_effect_at(pos, spinner_emit_def). Frame 48: the point +16..+20, s0
//                (spawns left) +24, s1 (0x800B0000, the seed's base) +28, s2 (the record) +32,
//                s3 (0x80140000, the blocks' base) +36, s4 (the flag) +40, ra +44.
//   idle motion  0x8013D790, state 1: with S = the squared distance of the player from home
//                and G = the guard distance actor_rec.range_b squared: S < G, the frame + 3,
//                wrapped to the first frame with sound 187 from the last frame on, then
//                res_adjust_actor_motion(actor, 19) and res_apply_actor_accel(actor, 64);
//                S of 1600 or less: nothing; else the walk home (res_ramp_actor_speed(actor,
//                40, 2, 0), res_move_actor_toward(actor, home x, 0, home z, speed as s16),
//                res_apply_actor_accel(actor, 64)) and, on the last frame - 1, a 1-in-16 draw
//                (bits 8-11 of gv_rand_seed's next value all 0) restarts the animation.
//                Frame 32: the speed +16, s0 +24, ra +28.
#include "psx_routine.h"
#include "guest/area05/spinner.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/seed_advance.h"

using namespace psx;
using namespace area05;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t work_x = actor_rec::work_vec, work_z = actor_rec::work_vec + 4;
constexpr int16_t home_x = actor_rec::home, home_z = actor_rec::home + 4;
constexpr uint32_t player_x = gv_player + actor_rec::pos, player_z = gv_player + actor_rec::pos + 8;
constexpr uint32_t overcome_mark = 0x800;
constexpr int16_t sphere_radius = 200;
constexpr int16_t contact_hit = 6;
constexpr int16_t reacting = 2, striking = 5, spinning = 7;
constexpr int16_t near_distance = 0x400;
constexpr int16_t body_class_a = 0xB01, body_class_b = 0x200;
constexpr int16_t strike_dist = 50, strike_class_a = 1, strike_class_b = 0x203, strike_frame = 2;
constexpr int16_t spin_sound = 154, spin_frames = 12;
constexpr int16_t burst_kind = 0xCA, bursts = 4;
constexpr int16_t idle_sound = 187, idle_step = 3, motion_kind = 19, accel = 0x40;
constexpr int16_t home_margin = 1600;
constexpr int16_t walk_speed = 40, walk_ramp = 2;
constexpr int16_t seed = lo(gv_rand_seed);

// 9 instructions: the burst's offset of one axis from the draw in RD, ((RD & 0xFFFF) >> 8) -
// 128 halved toward zero, added to the low half of the record's coordinate at POS and
// stored at OUT(sp); T is scratch.
PSX_INLINE void burst_axis(Cpu& r, Reg rd, Reg t, int16_t pos, int16_t out) {
    r.andi(rd, rd, 0xFFFF);
    r.srl(rd, rd, 8);
    r.addiu(rd, rd, -128);
    r.srl(t, rd, 31);                                  // a negative offset rounds up
    r.addu(rd, rd, t);
    r.lhu(t, pos, s2);
    r.sra(rd, rd, 1);
    r.addu(t, t, rd);
    r.sh(t, out, sp);
}
}  // namespace

// ---- the sphere ----

// The body's "Resume pc: 0x8013D4B4 only".
PSX_BODY_ACCEPTS(8013D430, 8013D4B4)
PSX_ROUTINE(8013D430, 8013D4B4)
  BLOCK(0x8013D430, 33)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
    r.sw(a2, 20, sp);                                  // the class words
    r.sw(a3, 24, sp);
    r.lh(v0, work_x, s0);
    r.nop();
    r.mult(v0, a1);
    r.lh(v1, work_z, s0);
    r.mflo(v0);
    r.sra(v0, v0, 12);                                 // the offset in x
    r.nop();
    r.mult(v1, a1);
    r.lhu(a2, pos_x, s0);
    r.lhu(t0, pos_z, s0);
    r.mflo(v1);
    r.sra(v1, v1, 12);                                 // in z
    r.subu(a2, a2, v0);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.subu(v1, t0, v1);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.sw(v1, 16, sp);
    r.lh(a3, pos_y, s0);
    r.move(a0, s0);
    JAL(res_actor_add_sphere, r.li(a1, sphere_radius));
  BLOCK(0x8013D4B4, 5)
    r.sw(v0, actor_rec::sphere, s0);
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- the touch ----

// The body's "Resume pcs: 0x8013D4E0, 0x8013D4EC, 0x8013D50C, 0x8013D510".
PSX_BODY_ACCEPTS(8013D4C8, 8013D4E0, 8013D4EC, 8013D50C, 8013D510)
PSX_ROUTINE(8013D4C8, 8013D4E0, 8013D50C)
  BLOCK(0x8013D4C8, 6)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x8013D4E0, 3)
    r.li(v1, contact_hit);
    BNE(v0, v1, 0x8013D510, r.move(a0, s0));           // untouched
  BLOCK(0x8013D4EC, 8)                                 // the reaction, animation 1
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, reacting);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::size + anim_entry::first, v1);
    JAL(res_enter_actor_state, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013D50C, 1)
    r.sh(zero, actor_rec::move_result, s0);
  BLOCK(0x8013D510, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the frame's sphere ----

// The body's "Resume pcs: 0x8013D5C8, 0x8013D5D8, 0x8013D5E0, 0x8013D5E4, 0x8013D5E8, 0x8013D5F0,
// 0x8013D5F8"; "The blocks of the other state paths ... (0x8013D548 to 0x8013D5C0) are also bad entries
// for its body".
PSX_BODY_ACCEPTS(8013D520, 8013D5C8, 8013D5D8, 8013D5E0, 8013D5E4, 8013D5E8, 8013D5F0, 8013D5F8)
PSX_ROUTINE(8013D520, 8013D5C8, 8013D5D8, 8013D5F8)
  BLOCK(0x8013D520, 10)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, overcome_mark);
    r.lbu(v1, actor_rec::state, s0);
    BNE(v0, zero, 0x8013D5F8, r.li(v0, striking));     // overcome: no sphere
  BLOCK(0x8013D548, 2)
    BEQ(v1, v0, 0x8013D588, r.slti(v0, v1, 6));
  BLOCK(0x8013D550, 2)
    BEQ(v0, zero, 0x8013D568, r.li(v0, 1));
  BLOCK(0x8013D558, 2)
    BEQ(v1, v0, 0x8013D5C0, r.nop());
  BLOCK(0x8013D560, 2)                                 // states 0, 2, 3, 4
    J(0x8013D5E4, r.move(a1, zero));
  BLOCK(0x8013D568, 3)
    r.li(v0, 6);
    BEQ(v1, v0, 0x8013D57C, r.slti(v0, v1, 11));
  BLOCK(0x8013D574, 2)
    BNE(v0, zero, 0x8013D5F8, r.nop());                // states 7-10: none
  BLOCK(0x8013D57C, 3)                                 // states 6, 11 and above
    r.move(a1, zero);
    J(0x8013D5E8, r.li(a2, body_class_a));
  BLOCK(0x8013D588, 10)                                // state 5: the strike on frame first + 2
    r.lw(v1, actor_rec::anim_table, s0);
    r.lbu(v0, actor_rec::anim, s0);
    r.lhu(a0, actor_rec::anim_frame, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, anim_entry::first, v0);
    r.nop();
    r.addiu(v1, v1, strike_frame);
    BNE(a0, v1, 0x8013D5F8, r.li(a1, strike_dist));
  BLOCK(0x8013D5B0, 4)
    r.li(a2, strike_class_a);
    r.li(a3, strike_class_b);
    J(0x8013D5F0, r.move(a0, s0));
  BLOCK(0x8013D5C0, 2)                                 // state 1: the touch first
    JAL(spinner_touch, r.move(a0, s0));
  BLOCK(0x8013D5C8, 4)
    r.lw(a0, pos_x, s0);
    r.lw(a1, pos_z, s0);
    JAL(res_test_player_near, r.li(a2, near_distance));
  BLOCK(0x8013D5D8, 2)
    BEQ(v0, zero, 0x8013D5F8, r.nop());                // the player is away
  BLOCK(0x8013D5E0, 1)
    r.move(a1, zero);
  BLOCK(0x8013D5E4, 1)
    r.li(a2, body_class_a);
  BLOCK(0x8013D5E8, 2)
    r.li(a3, body_class_b);
    r.move(a0, s0);
  BLOCK(0x8013D5F0, 2)
    JAL(spinner_sphere, r.nop());
  BLOCK(0x8013D5F8, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the start of the spin ----

// The body's "Resume pcs: 0x8013D634, 0x8013D640, 0x8013D64C".
PSX_BODY_ACCEPTS(8013D608, 8013D634, 8013D640, 8013D64C)
PSX_ROUTINE(8013D608, 8013D634, 8013D640, 8013D64C)
  BLOCK(0x8013D608, 11)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, spinning);
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, v1);
    JAL(res_enter_actor_state, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013D634, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, spin_sound));
  BLOCK(0x8013D640, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, spin_frames));
  BLOCK(0x8013D64C, 5)
    r.sh(zero, actor_rec::move_result, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the effect burst ----

// The body's "Resume pcs: 0x8013D694, 0x8013D720, 0x8013D728, 0x8013D730, 0x8013D748, 0x8013D770. The
// loop block 0x8013D694 is inside the body because func_8013D720 branches back to it".
PSX_BODY_ACCEPTS(8013D660, 8013D694, 8013D720, 8013D728, 8013D730, 8013D748, 8013D770)
PSX_ROUTINE(8013D660, 8013D720, 8013D770)
  BLOCK(0x8013D660, 13)
    r.addiu(sp, sp, -48);
    r.save(24, s0, s1, s2, s3, s4, ra);
    r.li(s0, bursts);
    r.lui(s1, hi(gv_rand_seed));
    r.move(s2, a0);
    r.lui(s3, hi(effect_group_params));
    r.move(s4, a1);
    r.li(a0, burst_kind);
  BLOCK(0x8013D694, 35)                                // one spawn around the record
    SEED_ADVANCE(v0, v1, seed, s1, r.addiu(s0, s0, -1));
    burst_axis(r, v0, v1, pos_x, 16);
    r.lhu(v0, pos_y, s2);
    SEED_ADVANCE(v1, v0, seed, s1, r.sh(v0, 18, sp));
    burst_axis(r, v1, v0, pos_z, 20);
    r.addiu(a1, sp, 16);
    r.addiu(a2, s3, lo(effect_group_params));
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013D720, 2)
    BNE(s0, zero, 0x8013D694, r.li(a0, burst_kind));
  BLOCK(0x8013D728, 2)
    BEQ(s4, zero, 0x8013D770, r.nop());                // no definition effect
  BLOCK(0x8013D730, 6)
    r.lui(v0, hi(gv_main + main_rec::frame_count));
    r.lw(v0, lo(gv_main + main_rec::frame_count), v0);
    r.nop();
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013D770, r.nop());                // odd frames emit none
  BLOCK(0x8013D748, 10)
    r.lhu(v0, pos_x, s2);
    r.lhu(v1, pos_y, s2);
    r.lhu(a0, pos_z, s2);
    r.sh(v0, 16, sp);
    r.sh(v1, 18, sp);
    r.sh(a0, 20, sp);
    r.addiu(a0, sp, 16);
    r.addiu(a1, s3, lo(spinner_emit_def));
    JAL(res_emit_effect_at, r.nop());
  BLOCK(0x8013D770, 8)
    r.lw(ra, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- the idle motion ----

// The body's "Resume pcs: 0x8013D838, 0x8013D83C, 0x8013D844, 0x8013D850, 0x8013D870, 0x8013D890,
// 0x8013D89C, 0x8013D8C0, 0x8013D8E8, 0x8013D904".
PSX_BODY_ACCEPTS(8013D790, 8013D838, 8013D83C, 8013D844, 8013D850, 8013D870, 8013D890, 8013D89C, 8013D8C0,
                 8013D8E8, 8013D904)
PSX_ROUTINE(8013D790, 8013D838, 8013D844, 8013D850, 8013D870, 8013D890, 8013D89C)
  BLOCK(0x8013D790, 26)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lh(v0, home_x, s0);
    r.lui(a0, hi(player_x));
    r.lw(v1, lo(player_x), a0);
    r.lh(a1, home_z, s0);
    r.lw(a0, lo(player_z), a0);
    r.nop();
    r.subu(v0, v0, v1);
    r.mult(v0, v0);
    r.subu(a1, a1, a0);
    r.mflo(v0);
    r.lh(a0, actor_rec::range_b, s0);
    r.nop();
    r.mult(a1, a1);
    r.mflo(a1);
    r.nop();
    r.nop();
    r.mult(a0, a0);
    r.addu(v0, v0, a1);                                // S, the player's squared distance from home
    r.mflo(a0);                                        // G, the guard distance squared
    r.slt(v1, v0, a0);
    BEQ(v1, zero, 0x8013D858, r.slti(v0, v0, home_margin + 1));
  BLOCK(0x8013D7F8, 12)                                // the player is near home: the fast frames
    ANIM_ENTRY(v1, v0, s0);
    r.lhu(a0, actor_rec::anim_frame, s0);
    r.addiu(a0, a0, idle_step);
    r.sh(a0, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::last, v1);
    r.andi(a0, a0, 0xFFFF);
    r.sltu(v0, a0, v0);
    BNE(v0, zero, 0x8013D83C, r.move(a0, s0));
  BLOCK(0x8013D828, 4)                                 // from the last frame on: wrapped
    r.lhu(v0, anim_entry::first, v1);
    r.li(a1, idle_sound);
    JAL(res_play_actor_sound, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013D838, 1)
    r.move(a0, s0);
  BLOCK(0x8013D83C, 2)
    JAL(res_adjust_actor_motion, r.li(a1, motion_kind));
  BLOCK(0x8013D844, 3)
    r.move(a0, s0);
    JAL(res_apply_actor_accel, r.li(a1, accel));
  BLOCK(0x8013D850, 2)
    J(0x8013D904, r.nop());
  BLOCK(0x8013D858, 2)
    BNE(v0, zero, 0x8013D904, r.move(a0, s0));         // close to home: nothing
  BLOCK(0x8013D860, 4)                                 // the walk home
    r.li(a1, walk_speed);
    r.li(a2, walk_ramp);
    JAL(res_ramp_actor_speed, r.move(a3, zero));
  BLOCK(0x8013D870, 8)
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sw(v0, 16, sp);                                  // the ramped speed
    r.lh(a1, home_x, s0);
    r.lh(a3, home_z, s0);
    r.move(a0, s0);
    JAL(res_move_actor_toward, r.move(a2, zero));
  BLOCK(0x8013D890, 3)
    r.move(a0, s0);
    JAL(res_apply_actor_accel, r.li(a1, accel));
  BLOCK(0x8013D89C, 9)                                 // on the last frame - 1: the restart draw
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v0, anim_entry::last, v0);
    r.lhu(a0, actor_rec::anim_frame, s0);
    r.addiu(v0, v0, -1);
    BNE(a0, v0, 0x8013D904, r.lui(a1, hi(gv_rand_seed)));
  BLOCK(0x8013D8C0, 10)
    SEED_ADVANCE(v0, a0, seed, a1, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xF);
    BNE(v0, zero, 0x8013D904, r.nop());                // 15 draws in 16 keep the frame
  BLOCK(0x8013D8E8, 7)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(0x8013D904, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
