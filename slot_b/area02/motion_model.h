// The motion model's stand-alone draw, which area02, area05 and area06 carry as the same
// guest code; area05's and area06's copies keep the whole word of res_get_floor_height as the
// floor where area02's keeps its low halfword sign-extended, one instruction fewer, so every
// code address after the first resume lies 4 bytes closer to the start there. The layout
// gives:
//
//   A::code          the routine's guest address
//   A::floor_whole   true: the floor result is kept whole (area05, area06)
//
// The routine floats the record behind gv_model_rec_ptr: on class-1 ground at the surface
// level w + 32 once less than 33 below it (else 12 higher a frame), keeping the position in
// motion_model_rec.safe_pos; on other ground back to the safe position once at or below the
// floor. It then builds the record's matrix from motion_model_rec.dir, bobs it by
// sin(frame_count << 6) >> 9 for the draw (rows 0-2 of main_rec.dir_vecs set to the rest
// pose), prepares, updates and draws it into main_rec.ot_ptr and takes the bob off again.
// Frame 32 bytes: s0 (the floor, then gv_main), s1 (the floated y), s2 (the record) at
// sp+0x10..0x18, ra at sp+0x1C.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area02/player_motion_fields.h"

namespace area02 {
using namespace psx;

// area02's address `x` of the routine in the copy the layout describes.
template <class A>
constexpr uint32_t model_draw_pc(uint32_t x) {
    return A::code + (x - motion_model_draw) - (x > 0x80143F68u && A::floor_whole ? 4u : 0u);
}
#define D(x) ::area02::model_draw_pc<A>(x)

PSX_CODE(motion_model_draw_code)
  using namespace player_motion_fields;
  BLOCK(D(0x80143F38), 12)
    r.addiu(sp, sp, -0x20);
    r.save(0x10, s0, s1, s2, ra);
    // s2 = the record; the floor under it
    r.lui(v0, hi(gv_model_rec_ptr));
    r.lw(s2, lo(gv_model_rec_ptr), v0);
    r.nop();
    r.lw(a0, pos_x, s2);
    r.lw(a1, pos_y, s2);
    JAL(res_get_floor_height, r.lw(a2, pos_z, s2));
  BLOCK(D(0x80143F68), A::floor_whole ? 5 : 6)
    if constexpr (A::floor_whole) {  // the floor kept whole
      r.move(s0, v0);
    } else {  // the floor as its low halfword, sign-extended
      r.sll(v0, v0, 16);
      r.sra(s0, v0, 16);
    }
    // the ground under it
    r.lw(a0, pos_x, s2);
    r.lw(a1, pos_y, s2);
    JAL(res_query_ground, r.lw(a2, pos_z, s2));
  BLOCK(D(0x80143F80), 5)
    // class 1 floats, any other class falls back out of the floor
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 12);
    r.li(v1, 1);
    BNE(v0, v1, D(0x80143FE4), r.nop());
  BLOCK(D(0x80143F94), 9)
    // w = the surface level: at w + 32 once less than 33 below it, else 12 higher
    r.lui(v0, hi(gv_sp_ground_top));
    r.lh(v1, lo(gv_sp_ground_top), v0);
    r.lh(v0, lo(gv_sp_ground_base), v0);
    r.lw(a0, pos_y, s2);
    r.subu(v1, v1, v0);
    r.subu(v0, a0, v1);
    r.slti(v0, v0, 33);
    BEQ(v0, zero, D(0x80143FC0), r.nop());
  BLOCK(D(0x80143FB8), 2)
    J(D(0x80143FC4), r.addiu(a0, v1, 32));
  BLOCK(D(0x80143FC0), 1)
    r.addiu(a0, a0, -12);
  BLOCK(D(0x80143FC4), 8)
    // the position saved
    r.sw(a0, pos_y, s2);
    r.lw(v0, pos_x, s2);
    r.nop();
    r.sh(v0, safe_x, s2);
    r.sh(a0, safe_y, s2);
    r.lw(v0, pos_z, s2);
    J(D(0x80144010), r.sh(v0, safe_z, s2));
  BLOCK(D(0x80143FE4), 5)
    // at or below the floor: back to the saved position
    r.lw(v0, pos_y, s2);
    r.nop();
    r.slt(v0, v0, s0);
    BNE(v0, zero, D(0x80144010), r.nop());
  BLOCK(D(0x80143FF8), 6)
    r.lh(v0, safe_x, s2);
    r.lh(v1, safe_y, s2);
    r.lh(a0, safe_z, s2);
    r.sw(v0, pos_x, s2);
    r.sw(v1, pos_y, s2);
    r.sw(a0, pos_z, s2);
  BLOCK(D(0x80144010), 3)
    // the matrix from the direction; the bob
    r.lw(a1, matrix, s2);
    JAL(res_make_model_matrix_b, r.addiu(a0, s2, dir));
  BLOCK(D(0x8014401C), 6)
    r.la(s0, gv_main);
    r.lw(s1, pos_y, s2);
    r.lw(a0, frame_count, s0);
    JAL(res_sin, r.sll(a0, a0, 6));
  BLOCK(D(0x80144034), 22)
    // bobbed for the draw, the rest pose in rows 0-2
    r.sra(v0, v0, 9);
    r.addu(v0, s1, v0);
    r.sw(v0, pos_y, s2);
    r.la(v1, pose_rows);
    r.sh(zero, row0 + 0, v1);
    r.li(v0, 0x800);
    r.sh(v0, row0 + 2, v1);
    r.sh(zero, row0 + 4, v1);
    r.li(v0, -0x480);
    r.sh(v0, row1 + 4, v1);
    r.sh(zero, row1 + 2, v1);
    r.li(v0, 0x400);
    r.sh(v0, row1 + 0, v1);
    r.sh(v0, row2 + 0, v1);
    r.sh(zero, row2 + 2, v1);
    r.li(v0, -0x380);
    r.sh(v0, row2 + 4, v1);
    r.move(a0, s2);
    r.li(a1, 1);
    JAL(res_prepare_model_b, r.li(a2, 0x400));
  BLOCK(D(0x8014408C), 2)
    JAL(res_update_model, r.move(a0, s2));
  BLOCK(D(0x80144094), 5)
    r.lw(a0, ot_ptr, s0);
    r.la(a1, gv_model_view);
    JAL(res_draw_model_b, r.move(a2, s2));
  BLOCK(D(0x801440A8), 7)
    // the bob taken off again
    r.sw(s1, pos_y, s2);
    r.lw(ra, 0x1C, sp);
    r.restore(0x10, s0, s1, s2);
    JR(ra, r.addiu(sp, sp, 0x20));
PSX_END

#undef D

}  // namespace area02
