// The stroke mode's per-frame routine, which area02, area05 and area06 carry as the same guest
// code; area05's and area06's copies keep the whole word of res_query_floor as the floor
// height where area02's keeps its low halfword sign-extended, two instructions fewer, so
// every code address after the first resume lies 8 bytes closer to the start there. The
// layout gives:
//
//   A::code          the routine's guest address
//   A::floor_whole   true: the floor result is stored whole (area05, area06)
//
// Each frame the routine queries the floor and the ground under gv_player; on class-1 ground
// it keeps the player afloat (lift 0x3000 while more than 32 below the surface level, a rise
// stopped at it) and saves its position in motion_model_rec.safe_pos; elsewhere it applies
// gv_gravity << 7 and, once the player is at or below the floor, throws it back to the saved
// position with the last displacement reversed. It turns the displacement (clamped to +-32
// in x and z) and player_rec.accum into player_rec.move, lets the two sticks stroke (unless
// gv_ctrl_mode is 1), limits the velocity, calls res_player_calc_speed, splits the velocity
// into displacement and remainder (rounded toward zero), draws the motion model and the
// player, leaves the mode when a button of 0x000A is newly pressed and returns
// res_player_end_motion's v0.
//
// The sticks: a hold counter per stick (+1 above 100 on y, -1 below -100, cleared between;
// stick 0 also restarts its circle) hands a stick held 15 frames to the circle drive, which
// writes the point of a circle turning 1/16 turn a frame over motion_model_rec.axes; a
// stroke is stick 0's x above 80 or stick 1's x below -80: +-32 turn and +-256 thrust in the
// circle drive, else the strength of input_rec.stroke_power; sound 176 in a stroke's first
// frame. The heading is turned by the summed turn, and the thrust pushes along it.
//
// Registers: s0 the player (then the circle angle, then the player's heading address, then
// the player's saved mesh word), s1 the motion model record, s2 turn (then the pose rows),
// s3 thrust (then the player), s4 input_rec.axes (then gv_main), s5 buffer 0's ordering
// table, s6 gv_model_view. Frame 80 bytes: a matrix_rec at sp+0x10, s0..s6 at sp+0x30..0x48,
// ra at sp+0x4C. Where the guest's instructions between two resume points are more than the
// routine needs, nops keep the resume points at their guest addresses.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area02/player_motion_fields.h"

namespace area02 {
using namespace psx;

// area02's address `x` of the routine in the copy the layout describes.
template <class A>
constexpr uint32_t stroke_pc(uint32_t x) {
    return A::code + (x - stroke_frame) - (x > 0x80143438u && A::floor_whole ? 8u : 0u);
}
#define S(x) ::area02::stroke_pc<A>(x)

// A stick's hold counter from its y byte (input_rec byte `axis`): +1 above 100, -1 below
// -100 (on at `next`), else on at the caller's block at `at` + 0x48, which clears it.
#define PSX_STROKE_HOLD(at, axis, hold, next)                                 \
  BLOCK(at, 5)                                                                \
    r.lb(v0, axis, s4);                                                       \
    r.nop();                                                                  \
    r.slti(v1, v0, 101);                                                      \
    BNE(v1, zero, (at) + 0x28, r.nop());                                      \
  BLOCK((at) + 0x14, 5)                                                       \
    r.lhu(v0, hold, s1);                                                      \
    r.nop();                                                                  \
    r.addiu(v0, v0, 1);                                                       \
    J(next, r.sh(v0, hold, s1));                                              \
  BLOCK((at) + 0x28, 3)                                                       \
    r.slti(v0, v0, -100);                                                     \
    BEQ(v0, zero, (at) + 0x48, r.nop());                                      \
  BLOCK((at) + 0x34, 5)                                                       \
    r.lhu(v0, hold, s1);                                                      \
    r.nop();                                                                  \
    r.addiu(v0, v0, -1);                                                      \
    J(next, r.sh(v0, hold, s1));

// The end of a circle drive's axis: v0 >> 5 clamped to -127..127, the -127 at `low`, the 127
// at `low` + 0x10; the caller's block at `low` + 0x14 stores it.
#define PSX_STROKE_CLAMP(low)                                                 \
    r.sra(v0, v0, 5);                                                         \
    r.slti(v1, v0, -127);                                                     \
    BEQ(v1, zero, (low) + 4, r.nop());                                        \
  BLOCK(low, 1)                                                               \
    r.li(v0, -127);                                                           \
  BLOCK((low) + 4, 3)                                                         \
    r.slti(v1, v0, 128);                                                      \
    BNE(v1, zero, (low) + 0x14, r.nop());                                     \
  BLOCK((low) + 0x10, 1)                                                      \
    r.li(v0, 127);

// A stick's stroke (v0 = its hold counter, read in the delay slot of the stroke test, which
// goes to `at` + 0x7C without one): in the circle drive (the counter at 15 or -15) `turn` and
// +256 thrust forward, -`turn` and -256 backward, else the turn less the stroke power
// (input_rec word `power`) >> 6 and the thrust `op` power >> 4. Flags 17 and the sound on a
// stroke's first frame, else 1; without a stroke 16 after one, else 0, in a block of `count`
// instructions, whose nops after the five the caller writes.
#define PSX_STROKE_DRIVE(at, turn, op, power, flags, count)                   \
  BLOCK(at, 4)                                                                \
    r.nop();                                                                  \
    r.slti(v1, v0, 15);                                                       \
    BNE(v1, zero, (at) + 0x1C, r.slti(v0, v0, -14));                          \
  BLOCK((at) + 0x10, 3)                                                       \
    r.addiu(s2, s2, turn);                                                    \
    J((at) + 0x48, r.addiu(s3, s3, 256));                                     \
  BLOCK((at) + 0x1C, 2)                                                       \
    BEQ(v0, zero, (at) + 0x30, r.nop());                                      \
  BLOCK((at) + 0x24, 3)                                                       \
    r.addiu(s2, s2, -(turn));                                                 \
    J((at) + 0x48, r.addiu(s3, s3, -256));                                    \
  BLOCK((at) + 0x30, 6)                                                       \
    r.lw(v0, power, s4);                                                      \
    r.nop();                                                                  \
    r.sra(v1, v0, 6);                                                         \
    r.subu(s2, s2, v1);                                                       \
    r.sra(v0, v0, 4);                                                         \
    r.op(s3, s3, v0);                                                         \
  BLOCK((at) + 0x48, 5)                                                       \
    r.lbu(v0, flags, s1);                                                     \
    r.nop();                                                                  \
    r.andi(v0, v0, 1);                                                        \
    BNE(v0, zero, (at) + 0x74, r.li(v0, 1));                                  \
  BLOCK((at) + 0x5C, 4)                                                       \
    r.li(v0, 17);                                                             \
    r.sb(v0, flags, s1);                                                      \
    JAL(res_play_sound, r.li(a0, stroke_sound));                              \
  BLOCK((at) + 0x6C, 2)                                                       \
    J((at) + 0x7C + 4 * (count), r.nop());                                    \
  BLOCK((at) + 0x74, 2)                                                       \
    J((at) + 0x7C + 4 * (count), r.sb(v0, flags, s1));                        \
  BLOCK((at) + 0x7C, count)                                                   \
    r.lbu(v0, flags, s1);                                                     \
    r.nop();                                                                  \
    r.andi(v0, v0, 1);                                                        \
    r.sll(v0, v0, 4);                                                         \
    r.sb(v0, flags, s1);

// The player's velocity word on `axis` in v0 split into displacement (v1 = v0 >> 12 from
// the delay slot of the sign test; rounded toward zero at `at` for a negative v0) and
// remainder, each stored; the block at `at` + 8 holds 9 instructions, the caller writing
// those after the five.
#define PSX_STROKE_SPLIT(at, axis)                                            \
  BLOCK(at, 2)                                                                \
    r.addiu(v1, v0, 4095);                                                    \
    r.sra(v1, v1, 12);                                                        \
  BLOCK((at) + 8, 9)                                                          \
    r.sw(v1, delta_##axis, s3);                                               \
    r.sll(a0, v1, 12);                                                        \
    r.subu(v0, v0, a0);                                                       \
    r.sw(v0, accum_##axis, s3);                                               \
    r.sw(v1, move_##axis, s3);

// 6 instructions: the pose row halfword `row` (s2) moved by the stick byte `axis` of the
// motion model (s1), signed: times 4 for `sa` 22, times 2 for 23 (the shift right after the
// shift left by 24); `take_off`: subtracted, else added.
PSX_INLINE void pose_by_stick(Cpu& r, int16_t row, int16_t axis, uint32_t sa, bool take_off) {
    r.lbu(v0, axis, s1);
    r.lhu(v1, row, s2);
    r.sll(v0, v0, 24);
    r.sra(v0, v0, sa);
    if (take_off) r.subu(v1, v1, v0);
    else r.addu(v1, v1, v0);
    r.sh(v1, row, s2);
}

PSX_CODE(stroke_frame_code)
  using namespace player_motion_fields;
  BLOCK(S(0x801433F0), 18)
    r.addiu(sp, sp, -0x50);
    r.save(0x30, s0, s1, s2, s3, s4, s5, s6, ra);
    // s0 = the player, s1 = the motion model; the floor under the player
    r.la(s0, gv_player);
    r.lui(v0, hi(gv_model_rec_ptr));
    r.lw(s1, lo(gv_model_rec_ptr), v0);
    r.lw(a0, pos_x, s0);
    r.lw(a1, pos_y, s0);
    r.lw(a2, pos_z, s0);
    JAL(res_query_floor, r.addiu(a3, s0, floor_out));
  BLOCK(S(0x80143438), A::floor_whole ? 15 : 17)
    if constexpr (!A::floor_whole) {  // the floor kept as its low halfword, sign-extended
      r.sll(v0, v0, 16);
      r.sra(v0, v0, 16);
    }
    r.sw(v0, floor_y, s0);
    // the stick bytes copied to the model as one unaligned word; the ground under the player
    r.lui(v0, hi(input_axes));
    r.lwl(v1, lo(input_axes + 3), v0);
    r.lwr(v1, lo(input_axes), v0);
    r.nop();
    r.swl(v1, axes + 3, s1);
    r.swr(v1, axes, s1);
    r.addiu(s4, v0, lo(input_axes));
    r.lhu(v0, ground_code, s0);
    r.nop();
    r.sh(v0, ground_prev, s0);
    r.lw(a0, pos_x, s0);
    r.lw(a1, pos_y, s0);
    JAL(res_query_ground, r.lw(a2, pos_z, s0));
  BLOCK(S(0x8014347C), 9)
    // v1 = the ground class; horizontal velocity cleared, motion 1
    r.andi(v0, v0, 0xFFFF);
    r.sh(v0, ground_code, s0);
    r.srl(v1, v0, 12);
    r.sw(zero, vel_z, s0);
    r.sw(zero, vel_x, s0);
    r.li(v0, 1);
    r.sw(v0, motion, s0);
    BNE(v1, v0, S(0x80143520), r.nop());
  BLOCK(S(0x801434A0), 14)
    // class 1: the surface level from the scratchpad halfwords, the depth below it
    r.lui(v0, hi(gv_sp_ground_top));
    r.lhu(a0, lo(gv_sp_ground_top), v0);
    r.lhu(v0, lo(gv_sp_ground_base), v0);
    r.sh(a0, surface_top, s0);
    r.subu(v0, a0, v0);
    r.sh(v0, surface_level, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.lw(v1, pos_y, s0);
    r.nop();
    r.subu(v1, v1, v0);
    r.slti(v1, v1, 33);
    BNE(v1, zero, S(0x801434EC), r.nop());
  BLOCK(S(0x801434D8), 5)
    // more than 32 below: lifted
    r.lw(v0, accum_y, s0);
    r.nop();
    r.addiu(v0, v0, -0x3000);
    J(S(0x80143504), r.sw(v0, accum_y, s0));
  BLOCK(S(0x801434EC), 4)
    // at most 32 below: a rise stops there
    r.lw(v0, delta_y, s0);
    r.nop();
    BGEZ(v0, S(0x80143504), r.nop());
  BLOCK(S(0x801434FC), 2)
    r.sw(zero, delta_y, s0);
    r.sw(zero, accum_y, s0);
  BLOCK(S(0x80143504), 7)
    // the position saved, 16 bits per axis
    r.lw(v0, pos_x, s0);
    r.lw(v1, pos_y, s0);
    r.lw(a0, pos_z, s0);
    r.sh(v0, safe_x, s1);
    r.sh(v1, safe_y, s1);
    J(S(0x80143590), r.sh(a0, safe_z, s1));
  BLOCK(S(0x80143520), 6)
    // other ground: at or below the floor the player is thrown back
    r.lw(v0, pos_y, s0);
    r.lw(v1, floor_y, s0);
    r.nop();
    r.slt(v0, v0, v1);
    BNE(v0, zero, S(0x80143578), r.nop());
  BLOCK(S(0x80143538), 16)
    r.lh(v0, safe_x, s1);
    r.nop();
    r.sw(v0, pos_x, s0);
    r.lh(v0, safe_y, s1);
    r.nop();
    r.sw(v0, pos_y, s0);
    r.lh(v0, safe_z, s1);
    r.nop();
    r.sw(v0, pos_z, s0);
    r.lw(v0, move_z, s0);
    r.lw(v1, move_x, s0);
    r.negu(v0, v0);
    r.sw(v0, delta_z, s0);
    r.sw(zero, delta_y, s0);
    r.negu(v1, v1);
    r.sw(v1, delta_x, s0);
  BLOCK(S(0x80143578), 6)
    // gravity off class 1
    r.lui(v0, hi(gv_gravity));
    r.lw(v0, lo(gv_gravity), v0);
    r.lw(v1, accum_y, s0);
    r.sll(v0, v0, 7);
    r.addu(v1, v1, v0);
    r.sw(v1, accum_y, s0);
  BLOCK(S(0x80143590), 5)
    // the last displacement, x and z clamped to -32..32, joins the remainder
    r.lw(v0, delta_x, s0);
    r.nop();
    r.slti(v1, v0, -32);
    BEQ(v1, zero, S(0x801435A8), r.nop());
  BLOCK(S(0x801435A4), 1)
    r.li(v0, -32);
  BLOCK(S(0x801435A8), 3)
    r.slti(v1, v0, 33);
    BNE(v1, zero, S(0x801435B8), r.nop());
  BLOCK(S(0x801435B4), 1)
    r.li(v0, 32);
  BLOCK(S(0x801435B8), 6)
    r.sw(v0, delta_x, s0);
    r.lw(v0, delta_z, s0);
    r.nop();
    r.slti(v1, v0, -32);
    BEQ(v1, zero, S(0x801435D4), r.nop());
  BLOCK(S(0x801435D0), 1)
    r.li(v0, -32);
  BLOCK(S(0x801435D4), 3)
    r.slti(v1, v0, 33);
    BNE(v1, zero, S(0x801435E4), r.nop());
  BLOCK(S(0x801435E0), 1)
    r.li(v0, 32);
  BLOCK(S(0x801435E4), 27)
    r.sw(v0, delta_z, s0);
    r.lw(a0, accum_x, s0);
    r.lw(a1, accum_y, s0);
    r.lw(a2, accum_z, s0);
    r.sw(zero, accum_x, s0);
    r.sw(zero, accum_y, s0);
    r.sw(zero, accum_z, s0);
    r.lw(v0, delta_x, s0);
    r.nop();
    r.sll(v0, v0, 12);
    r.addu(v0, v0, a0);
    r.sw(v0, move_x, s0);
    r.lw(v0, delta_z, s0);
    r.nop();
    r.sll(v0, v0, 12);
    r.addu(v0, v0, a2);
    r.sw(v0, move_z, s0);
    r.lw(v0, delta_y, s0);
    r.nop();
    r.sll(v0, v0, 12);
    r.addu(v0, v0, a1);
    r.sw(v0, move_y, s0);
    // velocity y limited to -0x1E000..0x1E000
    r.lui(v1, 0xFFFE);
    r.ori(v1, v1, 0x2000);
    r.slt(a0, v0, v1);
    BEQ(a0, zero, S(0x80143654), r.nop());
  BLOCK(S(0x80143650), 1)
    r.move(v0, v1);
  BLOCK(S(0x80143654), 5)
    r.lui(v1, 0x0001);
    r.ori(v1, v1, 0xE000);
    r.slt(a0, v1, v0);
    BEQ(a0, zero, S(0x8014366C), r.nop());
  BLOCK(S(0x80143668), 1)
    r.move(v0, v1);
  BLOCK(S(0x8014366C), 8)
    r.sw(v0, vel_y, s0);
    // the sticks (s2 = turn, s3 = thrust) unless gv_ctrl_mode is 1
    r.lui(v0, hi(gv_ctrl_mode));
    r.lbu(v0, lo(gv_ctrl_mode), v0);
    r.move(s2, zero);
    r.move(s3, zero);
    r.li(v1, 1);
    BEQ(v0, v1, S(0x80143B64), r.nop());
  // hold counters from the y values beyond +-100
  PSX_STROKE_HOLD(S(0x8014368C), axis_y0_in, hold0, S(0x801436DC))
  BLOCK(S(0x801436D4), 2)
    r.sh(zero, hold0, s1);
    r.sh(zero, spin0, s1);
  PSX_STROKE_HOLD(S(0x801436DC), axis_y1_in, hold1, S(0x80143728))
  BLOCK(S(0x80143724), 1)
    r.sh(zero, hold1, s1);
  BLOCK(S(0x80143728), 6)
    // both counters past 15 the same way: stick 1's circle takes stick 0's angle
    r.lh(v0, hold0, s1);
    r.lh(v1, hold1, s1);
    r.nop();
    r.slti(a0, v0, 16);
    BNE(a0, zero, S(0x8014374C), r.nop());
  BLOCK(S(0x80143740), 3)
    r.slti(a0, v1, 16);
    BEQ(a0, zero, S(0x80143764), r.nop());
  BLOCK(S(0x8014374C), 3)
    r.slti(a0, v0, -15);
    BEQ(a0, zero, S(0x80143770), r.nop());
  BLOCK(S(0x80143758), 3)
    r.slti(a0, v1, -15);
    BEQ(a0, zero, S(0x80143770), r.nop());
  BLOCK(S(0x80143764), 3)
    r.lhu(v0, spin0, s1);
    r.nop();
    r.sh(v0, spin1, s1);
  BLOCK(S(0x80143770), 5)
    // stick 0's circle drive: forward at 15, backward at -15
    r.lh(v1, hold0, s1);
    r.nop();
    r.slti(v0, v1, 15);
    BNE(v0, zero, S(0x801437F0), r.nop());
  BLOCK(S(0x80143784), 12)
    r.li(v0, 15);
    r.sh(v0, hold0, s1);
    r.lh(v0, spin0, s1);
    r.nop();
    r.addiu(s0, v0, 0x100);
    r.nop(); r.nop(); r.nop(); r.nop(); r.nop();  // filler up to the guest's next resume point
    JAL(res_sin, r.move(a0, s0));
  BLOCK(S(0x801437B4), 5)
    r.negu(v0, v0);
    PSX_STROKE_CLAMP(S(0x801437C8))
  BLOCK(S(0x801437DC), 3)
    r.sb(v0, axis_y0, s1);
    JAL(res_cos, r.move(a0, s0));
  BLOCK(S(0x801437E8), 2)
    J(S(0x80143850), r.nop());
  BLOCK(S(0x801437F0), 3)
    // backward: angle + 0xF00
    r.slti(v0, v1, -14);
    BEQ(v0, zero, S(0x80143880), r.nop());
  BLOCK(S(0x801437FC), 8)
    r.li(v0, -15);
    r.sh(v0, hold0, s1);
    r.lh(v0, spin0, s1);
    r.nop();
    r.addiu(s0, v0, 0xF00);
    r.nop();  // filler up to the guest's next resume point
    JAL(res_sin, r.move(a0, s0));
  BLOCK(S(0x8014381C), 5)
    r.negu(v0, v0);
    PSX_STROKE_CLAMP(S(0x80143830))
  BLOCK(S(0x80143844), 3)
    r.sb(v0, axis_y0, s1);
    JAL(res_cos, r.move(a0, s0));
  BLOCK(S(0x80143850), 4)
    PSX_STROKE_CLAMP(S(0x80143860))
  BLOCK(S(0x80143874), 3)
    r.sb(v0, axis_x0, s1);
    r.andi(v0, s0, 0xFFF);
    r.sh(v0, spin0, s1);
  BLOCK(S(0x80143880), 5)
    // stick 0 strokes with x above 80
    r.lb(v0, axis_x0, s1);
    r.nop();
    r.slti(v0, v0, 81);
    BNE(v0, zero, S(0x80143910), r.lh(v0, hold0, s1));
  PSX_STROKE_DRIVE(S(0x80143894), -32, addu, power0, flags0, 7)
    r.nop(); r.nop();  // filler up to the guest's next resume point
  BLOCK(S(0x8014392C), 5)
    // stick 1's circle drive: its point mirrors stick 0's
    r.lh(v1, hold1, s1);
    r.nop();
    r.slti(v0, v1, 15);
    BNE(v0, zero, S(0x80143998), r.nop());
  BLOCK(S(0x80143940), 7)
    r.li(v0, 15);
    r.sh(v0, hold1, s1);
    r.lh(v0, spin1, s1);
    r.nop();
    r.addiu(s0, v0, 0x100);
    JAL(res_sin, r.move(a0, s0));
  BLOCK(S(0x8014395C), 5)
    r.negu(v0, v0);
    PSX_STROKE_CLAMP(S(0x80143970))
  BLOCK(S(0x80143984), 3)
    r.sb(v0, axis_y1, s1);
    JAL(res_cos, r.move(a0, s0));
  BLOCK(S(0x80143990), 2)
    J(S(0x801439FC), r.nop());
  BLOCK(S(0x80143998), 3)
    r.slti(v0, v1, -14);
    BEQ(v0, zero, S(0x80143A30), r.nop());
  BLOCK(S(0x801439A4), 9)
    r.li(v0, -15);
    r.sh(v0, hold1, s1);
    r.lh(v0, spin1, s1);
    r.nop();
    r.addiu(s0, v0, 0xF00);
    r.nop(); r.nop();  // filler up to the guest's next resume point
    JAL(res_sin, r.move(a0, s0));
  BLOCK(S(0x801439C8), 5)
    r.negu(v0, v0);
    PSX_STROKE_CLAMP(S(0x801439DC))
  BLOCK(S(0x801439F0), 3)
    r.sb(v0, axis_y1, s1);
    JAL(res_cos, r.move(a0, s0));
  BLOCK(S(0x801439FC), 5)
    r.negu(v0, v0);
    PSX_STROKE_CLAMP(S(0x80143A10))
  BLOCK(S(0x80143A24), 3)
    r.sb(v0, axis_x1, s1);
    r.andi(v0, s0, 0xFFF);
    r.sh(v0, spin1, s1);
  BLOCK(S(0x80143A30), 5)
    // stick 1 strokes with x below -80
    r.lb(v0, axis_x1, s1);
    r.nop();
    r.slti(v0, v0, -80);
    BEQ(v0, zero, S(0x80143AC0), r.lh(v0, hold1, s1));
  PSX_STROKE_DRIVE(S(0x80143A44), 32, subu, power1, flags1, 8)
    r.nop(); r.nop(); r.nop();  // filler up to the guest's next resume point
  BLOCK(S(0x80143AE0), 2)
    // the heading turned about y, the thrust pushed along it
    JAL(res_make_identity_matrix, r.addiu(a0, sp, work_matrix));
  BLOCK(S(0x80143AE8), 3)
    r.move(a0, s2);
    JAL(res_rotate_matrix_y, r.addiu(a1, sp, work_matrix));
  BLOCK(S(0x80143AF4), 6)
    r.la(s0, player_heading);
    r.addiu(a0, sp, work_matrix);
    r.move(a1, s0);
    JAL(res_apply_matrix, r.move(a2, s0));
  BLOCK(S(0x80143B0C), 22)
    r.la(s0, gv_player);
    r.lh(v0, heading_x, s0);
    r.nop();
    r.mult(v0, s3);
    r.mflo(v0);
    r.sra(v0, v0, 2);
    r.lw(v1, accum_x, s0);
    r.nop();
    r.addu(v1, v1, v0);
    r.sw(v1, accum_x, s0);
    r.lh(v0, heading_z, s0);
    r.nop();
    r.mult(v0, s3);
    r.mflo(v0);
    r.sra(v0, v0, 2);
    r.lw(v1, accum_z, s0);
    r.nop();
    r.addu(v1, v1, v0);
    r.sw(v1, accum_z, s0);
    r.nop(); r.nop();  // filler up to the guest's next resume point
  BLOCK(S(0x80143B64), 21)
    // the velocity with the frame's forces, x and z limited to -0x14000..0x14000 (a3: x was below)
    r.lw(v0, vel_x, s0);
    r.lw(v1, accum_x, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sw(v0, vel_x, s0);
    r.lw(v0, vel_y, s0);
    r.lw(v1, accum_y, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sw(v0, vel_y, s0);
    r.lw(v0, vel_z, s0);
    r.lw(v1, accum_z, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sw(v0, vel_z, s0);
    r.lw(v0, vel_x, s0);
    r.lui(v1, 0xFFFE);
    r.ori(v1, v1, 0xC000);
    r.slt(a3, v0, v1);
    BEQ(a3, zero, S(0x80143BBC), r.nop());
  BLOCK(S(0x80143BB8), 1)
    r.sw(v1, vel_x, s0);
  BLOCK(S(0x80143BBC), 5)
    r.lui(v1, 0x0001);
    r.ori(v1, v1, 0x4000);
    r.slt(v0, v1, v0);
    BEQ(v0, zero, S(0x80143BD4), r.nop());
  BLOCK(S(0x80143BD0), 1)
    r.sw(v1, vel_x, s0);
  BLOCK(S(0x80143BD4), 6)
    r.lw(v0, vel_z, s0);
    r.lui(v1, 0xFFFE);
    r.ori(v1, v1, 0xC000);
    r.slt(a0, v0, v1);
    BEQ(a0, zero, S(0x80143BF0), r.nop());
  BLOCK(S(0x80143BEC), 1)
    r.sw(v1, vel_z, s0);
  BLOCK(S(0x80143BF0), 5)
    r.lui(v1, 0x0001);
    r.ori(v1, v1, 0x4000);
    r.slt(v0, v1, v0);
    BEQ(v0, zero, S(0x80143C08), r.nop());
  BLOCK(S(0x80143C04), 1)
    r.sw(v1, vel_z, s0);
  BLOCK(S(0x80143C08), 4)
    r.lw(a1, vel_x, s0);
    r.li(a0, rest_thrust);
    BEQ(s3, zero, S(0x80143C1C), r.move(a2, s0));
  BLOCK(S(0x80143C18), 1)
    r.li(a0, stroke_thrust);
  BLOCK(S(0x80143C1C), 2)
    JAL(res_player_calc_speed, r.nop());
  BLOCK(S(0x80143C24), 4)
    // s3 = the player; each axis split into displacement and remainder, rounded toward zero
    r.lw(v0, vel_x, s0);
    r.move(s3, s0);
    BGEZ(v0, S(0x80143C3C), r.sra(v1, v0, 12));
  PSX_STROKE_SPLIT(S(0x80143C34), x)
    r.lw(v0, vel_y, s3);
    r.nop();
    BGEZ(v0, S(0x80143C68), r.sra(v1, v0, 12));
  PSX_STROKE_SPLIT(S(0x80143C60), y)
    r.lw(v0, vel_z, s3);
    r.nop();
    BGEZ(v0, S(0x80143C94), r.sra(v1, v0, 12));
  PSX_STROKE_SPLIT(S(0x80143C8C), z)
    r.addiu(s0, s3, heading);
    // the draw: the motion model turned to the heading
    r.lw(a1, matrix, s1);
    JAL(res_make_model_matrix_b, r.move(a0, s0));
  BLOCK(S(0x80143CB8), 8)
    // the model on the player, bobbing with the frame counter
    r.lw(v0, pos_x, s3);
    r.lui(s6, hi(gv_model_view));
    r.la(s4, gv_main);
    r.sw(v0, pos_x, s1);
    r.lw(a0, frame_count, s4);
    JAL(res_sin, r.sll(a0, a0, 6));
  BLOCK(S(0x80143CD8), 40)
    r.lw(v1, pos_y, s3);
    r.sra(v0, v0, 9);
    r.addu(v0, v1, v0);
    r.sw(v0, pos_y, s1);
    r.lw(v0, pos_z, s3);
    r.lui(s2, hi(pose_rows));
    r.sw(v0, pos_z, s1);
    r.addiu(s2, s2, lo(pose_rows));
    // the model's pose rows 0-2 from the stick values
    r.sh(zero, row0 + 0, s2);
    r.li(v0, 0x800);
    r.sh(v0, row0 + 2, s2);
    r.sh(zero, row0 + 4, s2);
    r.lbu(v0, axis_y1, s1);
    r.sh(zero, row1 + 2, s2);
    r.sll(v0, v0, 24);
    r.sra(v0, v0, 22);
    r.li(v1, 0x400);
    r.subu(v1, v1, v0);
    r.sh(v1, row1 + 0, s2);
    r.lbu(v0, axis_x1, s1);
    r.nop();
    r.sll(v0, v0, 24);
    r.sra(v0, v0, 22);
    r.addiu(v0, v0, -0x480);
    r.sh(v0, row1 + 4, s2);
    r.lbu(v0, axis_y0, s1);
    r.sh(zero, row2 + 2, s2);
    r.sll(v0, v0, 24);
    r.sra(v0, v0, 22);
    r.addiu(v0, v0, 0x400);
    r.sh(v0, row2 + 0, s2);
    r.lbu(v0, axis_x0, s1);
    r.nop();
    r.sll(v0, v0, 24);
    r.sra(v0, v0, 22);
    r.addiu(v0, v0, -0x380);
    r.sh(v0, row2 + 4, s2);
    r.move(a0, s1);
    JAL(res_prepare_model_b, r.li(a1, 3));
  BLOCK(S(0x80143D78), 2)
    JAL(res_update_model, r.move(a0, s1));
  BLOCK(S(0x80143D80), 13)
    // drawn into the current buffer's ordering table
    r.lw(v1, buf_index, s4);
    r.addiu(s6, s6, lo(gv_model_view));
    r.sll(v0, v1, 7);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 4);
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.la(s5, ot_base);
    r.addu(a0, s5, v0);
    r.move(a1, s6);
    JAL(res_draw_model_b, r.move(a2, s1));
  BLOCK(S(0x80143DB4), 8)
    // the player's animation frame runs 0..29
    r.lhu(v0, anim_frame, s3);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, anim_frame, s3);
    r.andi(v0, v0, 0xFFFF);
    r.sltiu(v0, v0, 30);
    BNE(v0, zero, S(0x80143DD8), r.nop());
  BLOCK(S(0x80143DD4), 1)
    r.sh(zero, anim_frame, s3);
  BLOCK(S(0x80143DD8), 3)
    r.lw(a1, matrix, s3);
    JAL(res_make_model_matrix_b, r.move(a0, s0));
  BLOCK(S(0x80143DE4), 3)
    // the player's matrix: the heading turned half a turn
    r.lw(a1, matrix, s3);
    JAL(res_rotate_matrix_y, r.li(a0, 0x800));
  BLOCK(S(0x80143DF0), 5)
    // the model's mesh drawn on the player's matrix; the player's own mesh word kept in s0
    r.lw(s0, data, s3);
    r.lw(v0, data, s1);
    r.move(a0, s3);
    JAL(res_draw_model_now, r.sw(v0, data, s3));
  BLOCK(S(0x80143E04), 40)
    r.sw(s0, data, s3);
    // the player's mesh word back; offsets of its pose rows 4, 5, 8 and 9
    pose_by_stick(r, row4 + 4, axis_x1, 22, true);
    pose_by_stick(r, row5 + 4, axis_x0, 22, false);
    pose_by_stick(r, row8 + 4, axis_x1, 23, true);
    pose_by_stick(r, row9 + 4, axis_x0, 23, false);
    pose_by_stick(r, row8 + 2, axis_y1, 22, false);
    pose_by_stick(r, row9 + 2, axis_y0, 22, true);
    r.move(a0, s3);
    JAL(res_prepare_model_b, r.li(a1, 1));
  BLOCK(S(0x80143EA4), 2)
    JAL(res_update_model, r.move(a0, s3));
  BLOCK(S(0x80143EAC), 10)
    r.lw(v1, buf_index, s4);
    r.move(a1, s6);
    r.sll(v0, v1, 7);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 4);
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.addu(a0, s5, v0);
    JAL(res_draw_model_b, r.move(a2, s3));
  BLOCK(S(0x80143ED4), 8)
    // a newly pressed exit button leaves the mode
    r.lui(v0, hi(input_held));
    r.lw(v1, lo(input_held), v0);
    r.lw(v0, lo(input_edge), v0);
    r.nop();
    r.and_(v1, v1, v0);
    r.andi(v1, v1, exit_buttons);
    BEQ(v1, zero, S(0x80143F08), r.nop());
  BLOCK(S(0x80143EF4), 3)
    r.nop();  // filler up to the guest's next resume point
    JAL(res_set_mode_code, r.move(a0, zero));
  BLOCK(S(0x80143F00), 2)
    JAL(res_exit_player_mode, r.nop());
  BLOCK(S(0x80143F08), 2)
    // the frame's end; its v0 is the result
    JAL(res_player_end_motion, r.nop());
  BLOCK(S(0x80143F10), 10)
    r.lw(ra, 0x4C, sp);
    r.restore(0x30, s0, s1, s2, s3, s4, s5, s6);
    JR(ra, r.addiu(sp, sp, 0x50));
PSX_END

#undef S

}  // namespace area02
