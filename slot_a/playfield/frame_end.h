// Blocks that both gameplay loops of the playfield module carry: the fixed view built at
// their start, and the presentation of the current frame buffer at a frame's end.
#pragma once

#include "psx_routine.h"
#include "shared/frame_buffer.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace pf_frame_end {
constexpr uint32_t view_eye = gv_main + main_rec::view_eye;
constexpr uint32_t view_at = gv_main + main_rec::view_at;
constexpr uint32_t disp0 = main_rec::buf + frame_buf_rec::disp_env;   // from gv_main
constexpr uint32_t draw0 = main_rec::buf + frame_buf_rec::draw_env;
constexpr uint32_t ot0 = main_rec::buf + frame_buf_rec::ot;
constexpr uint32_t ot_last = frame_buf_rec::ot_last - frame_buf_rec::ot;   // 16380
}  // namespace pf_frame_end

// A 19-instruction block at B: the eye (0, 0, 0) and the point (0, 0, 0x1000) stored in
// main_rec, the fifth argument 0 at sp+16, and res_make_view_matrix into gv_view_matrix.
#define PF_FIXED_VIEW(B)                                             \
  BLOCK((B), 19)                                                     \
    r.lui(v0, hi(pf_frame_end::view_eye));                           \
    r.sh(zero, lo(pf_frame_end::view_eye) + 0, v0);                  \
    r.sh(zero, lo(pf_frame_end::view_eye) + 2, v0);                  \
    r.sh(zero, lo(pf_frame_end::view_eye) + 4, v0);                  \
    r.li(v1, 0x1000);                                                \
    r.sh(zero, lo(pf_frame_end::view_at) + 0, v0);                   \
    r.sh(zero, lo(pf_frame_end::view_at) + 2, v0);                   \
    r.sh(v1, lo(pf_frame_end::view_at) + 4, v0);                     \
    r.sw(zero, 16, sp);                                              \
    r.lui(a0, hi(pf_frame_end::view_eye));                           \
    r.addiu(a0, a0, lo(pf_frame_end::view_eye));                     \
    r.lui(a1, hi(pf_frame_end::view_at));                            \
    r.addiu(a1, a1, lo(pf_frame_end::view_at));                      \
    r.lui(a2, hi(gv_view_matrix));                                   \
    r.addiu(a2, a2, lo(gv_view_matrix));                             \
    r.lui(a3, hi(gv_view_aux));                                      \
    r.nop();                                                         \
    JAL(res_make_view_matrix, r.addiu(a3, a3, lo(gv_view_aux)));

// A 10-instruction block at B: FN(MAIN + OFF + the buffer index x 16504), the index read from
// main_rec.buf_index at MAIN - the display or drawing environment of the current buffer.
#define PF_ENV_CALL(B, MAIN, OFF, FN)                                \
  BLOCK((B), 10)                                                     \
    r.lw(v1, main_rec::buf_index, MAIN);                             \
    r.nop();                                                         \
    FB_TIMES_BUF(v0, v1);                                            \
    r.addiu(a0, MAIN, (OFF));                                        \
    JAL(FN, r.addu(a0, v0, a0));

// A 10-instruction block at B: res_draw_ot(OT + the buffer index x 16504 + ot_last), OT the
// ordering table of buffer 0, the index read from main_rec.buf_index at MAIN.
#define PF_DRAW_OT(B, MAIN, OT)                                      \
  BLOCK((B), 10)                                                     \
    r.lw(v1, main_rec::buf_index, MAIN);                             \
    r.nop();                                                         \
    FB_TIMES_BUF(v0, v1);                                            \
    r.addu(v0, v0, OT);                                              \
    JAL(res_draw_ot, r.addiu(a0, v0, pf_frame_end::ot_last));

// A 12-instruction block at B: s0 := gv_main, then res_put_disp_env of the current buffer
// (the first presentation call of a loop's last frame).
#define PF_LEAVE_DISP(B)                                             \
  BLOCK((B), 12)                                                     \
    r.lui(s0, hi(gv_main));                                          \
    r.addiu(s0, s0, lo(gv_main));                                    \
    r.lw(v1, main_rec::buf_index, s0);                               \
    r.nop();                                                         \
    FB_TIMES_BUF(v0, v1);                                            \
    r.addiu(a0, s0, pf_frame_end::disp0);                            \
    JAL(res_put_disp_env, r.addu(a0, v0, a0));
