// The roamer's footfall cues: footstep sounds and the dust puffs of its feet, keyed to the
// current animation and its frame offset d (anim_frame - the entry's first frame, both
// zero-extended; a window test is one unsigned comparison, so a negative d is outside every
// window). guest/area09/roamer.h.
//
// 0x8013DF3C point to world (leaf; a0 = actor, a1 = three s16 x, y, z in the actor's frame, z
// along work_vec): x' = pos x + (wx pz >> 12) - (wz px >> 12), y' = pos y + py, z' = pos z +
// (wz pz >> 12) + (wx px >> 12) over the low halves of the pos words, written back x, y, z;
// px and pz are read before the point is overwritten.
// 0x8013DFC4 dust puff (a0 = actor, a1 = step k 0..4, a2 = local x, a3 = local z; frame 32,
// the point at sp+16, ra at sp+24): the point (x, 20k - 50, z - 20k) converted, then effect
// kind 5 there.
// 0x8013E010 footfall dust (frame 32, s0 = the step k at sp+16, s1 = the actor at sp+20, ra
// at sp+24): animation 1, d in 4..8: puffs (d-4, 190, -110), (d-4, -190, 230); else d in
// 17..21: (d-17, -190, -110), (d-17, 190, 230); animation 2, d in 70..74: (d-70, -190, 230),
// (d-70, 190, 230); animation 4: (0, -190, 230), (0, 190, 230), (0, -190, -110), (0, 190,
// -110); other animations none. The second puff of animation 1 and of animation 2 is one call
// whose x is -190 when d is in the first window of animation 1 (tested again after the first
// puff), else 190.
// 0x8013E174 frame cue (a1, a2 = frame offsets; frame 24, ra at sp+16): actor sound 172 at
// d = a1, else 173 at d = a2.
// 0x8013E1C4 footsteps (frame 24, ra at sp+16): the frame cue at 16 / 46 in animation 0, at
// 5 / 18 in animation 1.
#include "psx_routine.h"
#include "guest/area09/roamer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"

using namespace psx;
using namespace area09;

namespace {
constexpr int16_t pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t facing_x = actor_rec::work_vec, facing_z = actor_rec::work_vec + 4;
constexpr int16_t point_x = 0, point_y = 2, point_z = 4, unit_shift = 12;

// The dust puff.
constexpr int16_t local_point = 16, puff_rise = -50, dust_kind = 5;
// The feet and the windows of the dust.
constexpr int16_t side = 190, front = 230, back = -110, window = 5;
constexpr int16_t step_anim = 1, step_window_a = 4, step_window_b = 17;
constexpr int16_t stamp_anim = 2, stamp_window = 70, stand_anim = 4;
constexpr int16_t step_anim_first = anim_entry::size * step_anim + anim_entry::first;
// The footsteps.
constexpr int16_t sound_a = 172, sound_b = 173;
constexpr int16_t walk_cue_a = 16, walk_cue_b = 46, step_cue_a = 5, step_cue_b = 18;
}  // namespace

// 5 instructions, the block at AT: a dust puff (k in s0) at local X, Z.
#define PUFF_AT(AT, X, Z)                            \
  BLOCK(AT, 5)                                       \
    r.move(a0, s1);                                  \
    r.move(a1, s0);                                  \
    r.li(a2, X);                                     \
    JAL(roamer_dust_puff, r.li(a3, Z))

// ---- point to world ----
PSX_ROUTINE(8013DF3C)
  BLOCK(0x8013DF3C, 34)
    r.lh(t2, point_x, a1);
    r.lh(t0, facing_x, a0);
    r.lh(t1, facing_z, a0);
    r.lh(t3, point_z, a1);
    r.nop();
    r.mult(t0, t3);                                   // x: wx pz - wz px
    r.lhu(t4, actor_rec::pos, a0);
    r.mflo(v0);
    r.sra(v0, v0, unit_shift);
    r.mult(t1, t2);
    r.addu(v0, t4, v0);
    r.mflo(v1);
    r.sra(v1, v1, unit_shift);
    r.subu(v0, v0, v1);
    r.sh(v0, point_x, a1);
    r.lhu(v0, point_y, a1);                           // y: straight down
    r.lhu(v1, pos_y, a0);
    r.nop();
    r.addu(v0, v1, v0);
    r.sh(v0, point_y, a1);
    r.lhu(t4, pos_z, a0);                             // z: wz pz + wx px (the actor read again)
    r.lh(t1, facing_z, a0);
    r.lh(t0, facing_x, a0);
    r.nop();
    r.mult(t0, t2);
    r.mflo(v1);
    r.sra(v1, v1, unit_shift);
    r.mult(t1, t3);
    r.addu(v1, t4, v1);
    r.mflo(v0);
    r.sra(v0, v0, unit_shift);
    r.addu(v0, v1, v0);
    JR(ra, r.sh(v0, point_z, a1));
PSX_END

// ---- dust puff ----
PSX_ROUTINE(8013DFC4, 8013DFF4, 8013E000)
  BLOCK(0x8013DFC4, 12)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.sll(v0, a1, 2);
    r.addu(v0, v0, a1);
    r.sll(v0, v0, 2);                                 // 20k
    r.addiu(v1, v0, puff_rise);
    r.subu(v0, a3, v0);
    r.sh(a2, local_point + point_x, sp);
    r.sh(v1, local_point + point_y, sp);
    r.sh(v0, local_point + point_z, sp);
    JAL(roamer_point_to_world, r.addiu(a1, sp, local_point));
  BLOCK(0x8013DFF4, 3)
    r.li(a0, dust_kind);
    JAL(res_spawn_effect, r.addiu(a1, sp, local_point));
  BLOCK(0x8013E000, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- footfall dust ----
PSX_ROUTINE(8013E010, 8013E098, 8013E0C8, 8013E0FC, 8013E120, 8013E134, 8013E148, 8013E160)
  BLOCK(0x8013E010, 15)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    r.lbu(a1, actor_rec::anim, a0);
    r.lw(v1, actor_rec::anim_table, a0);
    r.sll(v0, a1, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, anim_entry::first, v0);
    r.lhu(v0, actor_rec::anim_frame, a0);
    r.li(t0, step_anim);
    r.subu(v1, v0, v1);                               // d
    BNE(a1, t0, 0x8013E070, r.addiu(s0, v1, -step_window_a));
  BLOCK(0x8013E04C, 3)                                // animation 1: the first window
    r.sltiu(a0, s0, window);
    BNE(a0, zero, 0x8013E0B8, r.li(a2, side));
  BLOCK(0x8013E058, 4)                                // the second window
    r.addiu(s0, v1, -step_window_b);
    r.sltiu(a0, s0, window);
    BNE(a0, zero, 0x8013E0B8, r.li(a2, -side));
  BLOCK(0x8013E068, 2)
    J(0x8013E160, r.nop());
  BLOCK(0x8013E070, 3)                                // animation 2: its window
    r.li(v0, stamp_anim);
    BNE(a1, v0, 0x8013E0A4, r.addiu(s0, v1, -stamp_window));
  BLOCK(0x8013E07C, 3)
    r.sltiu(v0, s0, window);
    BEQ(v0, zero, 0x8013E160, r.move(a0, s1));
  BLOCK(0x8013E088, 4)
    r.move(a1, s0);
    r.li(a2, -side);
    JAL(roamer_dust_puff, r.li(a3, front));
  BLOCK(0x8013E098, 3)                                // its second puff at +x
    r.li(a2, side);
    J(0x8013E0F0, r.move(a0, s1));
  BLOCK(0x8013E0A4, 3)                                // animation 4 every frame, k = 0
    r.li(v0, stand_anim);
    BEQ(a1, v0, 0x8013E104, r.nop());
  BLOCK(0x8013E0B0, 2)
    J(0x8013E160, r.nop());
  BLOCK(0x8013E0B8, 4)                                // animation 1: the back foot
    r.move(a0, s1);
    r.move(a1, s0);
    JAL(roamer_dust_puff, r.li(a3, back));
  BLOCK(0x8013E0C8, 9)                                // the front foot on the other side
    r.lw(v1, actor_rec::anim_table, s1);
    r.lhu(v0, actor_rec::anim_frame, s1);
    r.lhu(v1, step_anim_first, v1);
    r.li(a2, side);
    r.subu(v0, v0, v1);
    r.addiu(v0, v0, -step_window_a);
    r.sltiu(v0, v0, window);
    BEQ(v0, zero, 0x8013E0F0, r.move(a0, s1));
  BLOCK(0x8013E0EC, 1)
    r.li(a2, -side);
  BLOCK(0x8013E0F0, 3)
    r.move(a1, s0);
    JAL(roamer_dust_puff, r.li(a3, front));
  BLOCK(0x8013E0FC, 2)
    J(0x8013E160, r.nop());
  BLOCK(0x8013E104, 7)                                // animation 4: four puffs
    r.move(s0, zero);
    r.move(a0, s1);
    r.move(a1, zero);
    r.li(a2, -side);
    r.li(a3, front);
    JAL(roamer_dust_puff, r.nop());
  PUFF_AT(0x8013E120, side, front);
  PUFF_AT(0x8013E134, -side, back);
  BLOCK(0x8013E148, 6)
    r.move(a0, s1);
    r.move(a1, s0);
    r.li(a2, side);
    r.li(a3, back);
    JAL(roamer_dust_puff, r.nop());
  BLOCK(0x8013E160, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- frame cue ----
PSX_ROUTINE(8013E174, 8013E1B4)
  BLOCK(0x8013E174, 12)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    ANIM_FRAME_OFFSET(a0);
    BEQ(v1, a1, 0x8013E1AC, r.li(a1, sound_a));
  BLOCK(0x8013E1A4, 2)
    BNE(v1, a2, 0x8013E1B4, r.li(a1, sound_b));
  BLOCK(0x8013E1AC, 2)
    JAL(res_play_actor_sound, r.nop());
  BLOCK(0x8013E1B4, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- footsteps ----
PSX_ROUTINE(8013E1C4, 8013E204)
  BLOCK(0x8013E1C4, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lbu(v1, actor_rec::anim, a0);
    r.nop();
    BNE(v1, zero, 0x8013E1EC, r.li(v0, step_anim));
  BLOCK(0x8013E1DC, 4)                                // animation 0
    r.li(a1, walk_cue_a);
    r.li(a2, walk_cue_b);
    J(0x8013E1FC, r.nop());
  BLOCK(0x8013E1EC, 2)
    BNE(v1, v0, 0x8013E204, r.nop());
  BLOCK(0x8013E1F4, 2)                                // animation 1
    r.li(a1, step_cue_a);
    r.li(a2, step_cue_b);
  BLOCK(0x8013E1FC, 2)
    JAL(roamer_frame_cue, r.nop());
  BLOCK(0x8013E204, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
