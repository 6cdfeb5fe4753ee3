// The scaled model-record renderer that area04 carries (and area06 at its own place, over its
// own table): one entry of a table of 112-byte model_rec drawn with the rotation built from
// its vector and a uniform scale, into the ordering table of the frame buffer being built.
// A template over a layout giving its start (every other code address keeps its distance)
// and the table.
//
//   draw_scaled_record A::draw over A::models. a0 = entry index (trusted), a1 = scale in
//                      sixteenths of full size. res_test_point_culled(&pos, 0, 0) non-zero
//                      skips the rest; else three s32 words a1 << 8 (4.12) at sp+16..24,
//                      res_make_model_matrix(&dir, matrix word), res_scale_matrix(matrix word,
//                      sp+16), res_prepare_model(rec, 3), res_update_model(rec),
//                      res_draw_model(ordering table of the buffer current after the update,
//                      gv_model_view, rec). Frame 48: s0 (the record) +32, s1 (the scale) +36,
//                      ra +40.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area04 {
using namespace psx;

namespace scaled_draw {
constexpr uint32_t frame_buf_ot = gv_main + main_rec::buf + frame_buf_rec::ot;   // buffer 0's table
constexpr uint32_t buf_index_word = gv_main + main_rec::buf_index;
constexpr int16_t prepare_mode = 3;                   // res_prepare_model's second argument
}  // namespace scaled_draw

PSX_CODE(draw_scaled_record)
  using namespace scaled_draw;
  BLOCK(A::draw, 15)
    r.addiu(sp, sp, -48);
    r.sw(s1, 36, sp);
    r.move(s1, a1);
    r.sll(v0, a0, 3);                                  // record = models + 112 a0
    r.subu(v0, v0, a0);
    r.sll(v0, v0, 4);
    r.lui(v1, hi(A::models));
    r.addiu(v1, v1, lo(A::models));
    r.sw(s0, 32, sp);
    r.addu(s0, v0, v1);
    r.sw(ra, 40, sp);
    r.addiu(a0, s0, model_rec::pos);
    r.move(a1, zero);
    JAL(res_test_point_culled, r.move(a2, zero));
  BLOCK(A::draw + 0x3C, 2)
    BNE(v0, zero, A::draw + 0xB4, r.sll(v0, s1, 8));   // culled: nothing more
  BLOCK(A::draw + 0x44, 6)
    r.sw(v0, 16, sp);                                  // the scale vector
    r.sw(v0, 20, sp);
    r.sw(v0, 24, sp);
    r.lw(a1, model_rec::matrix, s0);
    JAL(res_make_model_matrix, r.addiu(a0, s0, model_rec::dir));
  BLOCK(A::draw + 0x5C, 3)
    r.lw(a0, model_rec::matrix, s0);
    JAL(res_scale_matrix, r.addiu(a1, sp, 16));
  BLOCK(A::draw + 0x68, 3)
    r.move(a0, s0);
    JAL(res_prepare_model, r.li(a1, prepare_mode));
  BLOCK(A::draw + 0x74, 2)
    JAL(res_update_model, r.move(a0, s0));
  BLOCK(A::draw + 0x7C, 14)
    r.lui(v1, hi(buf_index_word));
    r.lw(v1, lo(buf_index_word), v1);
    r.move(a2, s0);
    r.sll(v0, v1, 7);                                  // 16504 buf_index: ((v 129) << 4 - v) << 3
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 4);
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.lui(v1, hi(frame_buf_ot));
    r.addiu(v1, v1, lo(frame_buf_ot));
    r.addu(a0, v0, v1);
    r.lui(a1, hi(gv_model_view));
    JAL(res_draw_model, r.addiu(a1, a1, lo(gv_model_view)));
  BLOCK(A::draw + 0xB4, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

}  // namespace area04
