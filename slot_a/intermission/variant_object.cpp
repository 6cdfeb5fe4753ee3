// The variant's turning object (guest 0x801380D8), drawn for a shown text item of kind 2.
// No arguments are read.
//
// 1. gv_view_matrix := gv_camera_matrix (eight words), before any call.
// 2. M := gv_base_matrix (eight words), translation (64, 16, 328); ot := the ordering table of
//    the buffer being built; k := inter_rec.variant (read once).
// 3. res_rotate_matrix_x(0x8C8, M), res_rotate_matrix_y(frame_count * 16, M).
// 4. By k, tested 5, then k < 6, then 2 or 7:
//    5: S := identity, S.t.y := -200, S's rotation := res_make_rot_matrix((0x400, 0, 0)),
//       res_mul_matrix(M, S, S), res_draw_with_matrix_a(S, 0x555, 0).
//    2: the vector (sin t, 0, cos t, 0) with t = frame_count * 64 (cleared by res_memset first)
//       and a copy of it; M.t := (64, 86, 512); res_draw_with_matrix_b(M, M, copy,
//       frame_count * 128).
//    7: M.t.z := 512; record 7 of gv_object_models through res_make_draw_matrix and
//       res_draw_model_b; M.t.x, y += 64; res_rotate_matrix_z(0x800, M); then record 11 as
//       below.
//    other: record k: res_make_draw_matrix(record, M, gv_model_view),
//       res_draw_model_b(ot, gv_model_view, record).
//
// Frame 120: M at sp+16, the vector at sp+48 and its copy at sp+56, S at sp+64, s0 at sp+96,
// s1 +100, s2 +104, s3 +108, ra +112. s0 = ot, s1 = k (then t, or the record), s2 =
// gv_model_view, s3 = the page of main_rec's first words.
#include "psx_routine.h"
#include "guest/intermission/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t ot0 = gv_main + main_rec::buf + frame_buf_rec::ot;
constexpr uint16_t main_hi = hi(gv_main);
static_assert(hi(frame_count) == main_hi && hi(buf_index) == main_hi && hi(ot0) == main_hi);
constexpr uint32_t variant = inter_rec_addr + inter_rec::variant;
constexpr uint32_t object_record = 16;           // bytes per record of gv_object_models
constexpr uint32_t record7 = gv_object_models + object_record * 7;
constexpr uint32_t record11 = gv_object_models + object_record * 11;

constexpr int16_t fr_m = 16, fr_vec = 48, fr_copy = 56, fr_s = 64;
constexpr int16_t fr_mt = fr_m + matrix_rec::t, fr_st = fr_s + matrix_rec::t;
constexpr uint32_t tilt = 0x8C8;
constexpr uint32_t quarter_turn = 0x400, half_turn = 0x800;
constexpr uint32_t object_x = 64, object_y = 16, object_z = 328;
constexpr uint32_t near_z = 512, axis_y = 86, second_offset = 64;
constexpr uint32_t flat_y = static_cast<uint32_t>(-200);
constexpr uint32_t flat_param = 0x555;
}  // namespace

// Four words from F + FO to T + TO.
#define VO_COPY4(F, FO, T, TO)     \
    r.lw(a0, (FO) + 0, F);         \
    r.lw(a1, (FO) + 4, F);         \
    r.lw(a2, (FO) + 8, F);         \
    r.lw(a3, (FO) + 12, F);        \
    r.sw(a0, (TO) + 0, T);         \
    r.sw(a1, (TO) + 4, T);         \
    r.sw(a2, (TO) + 8, T);         \
    r.sw(a3, (TO) + 12, T)

PSX_ROUTINE(801380D8, 801381E0, 801381F0, 80138240, 80138248, 80138254, 801382A0, 801382D0, 801382E0,
            80138304, 80138320, 80138344, 80138354, 80138364, 8013838C, 8013839C)
  BLOCK(0x801380D8, 66)
    r.addiu(sp, sp, -120);
    r.sw(s3, 108, sp);
    r.sw(s2, 104, sp);
    r.sw(s1, 100, sp);
    r.sw(s0, 96, sp);
    r.sw(ra, 112, sp);
    r.la(v0, gv_camera_matrix);                       // the view is the camera's for now
    r.la(v1, gv_view_matrix);
    VO_COPY4(v0, 0, v1, 0);
    VO_COPY4(v0, 16, v1, 16);
    r.la(v0, gv_base_matrix);                         // M
    VO_COPY4(v0, 0, sp, fr_m);
    VO_COPY4(v0, 16, sp, fr_m + 16);
    r.li(v0, object_x);
    r.sw(v0, fr_mt + 0, sp);
    r.li(v0, object_y);
    r.sw(v0, fr_mt + 4, sp);
    r.li(v0, object_z);
    r.sw(v0, fr_mt + 8, sp);
    r.lui(s3, main_hi);
    r.lw(v1, lo(buf_index), s3);
    r.lui(v0, hi(variant));
    r.lw(s1, lo(variant), v0);                        // k
    FB_TIMES_BUF(v0, v1);
    r.addiu(s0, s3, lo(ot0));
    r.addu(s0, v0, s0);                               // ot
    r.la(s2, gv_model_view);
    r.li(a0, tilt);
    JAL(res_rotate_matrix_x, r.addiu(a1, sp, fr_m));
  BLOCK(0x801381E0, 4)                                // the turn: a full one every 256 frames
    r.lw(v0, lo(frame_count), s3);
    r.addiu(a1, sp, fr_m);
    JAL(res_rotate_matrix_y, r.sll(a0, v0, 4));
  BLOCK(0x801381F0, 3)
    r.li(v0, 5);
    BEQ(s1, v0, 0x80138310, r.slti(v0, s1, 6));
  BLOCK(0x801381FC, 2)
    BEQ(v0, zero, 0x80138214, r.li(v0, 2));
  BLOCK(0x80138204, 2)
    BEQ(s1, v0, 0x80138228, r.nop());
  BLOCK(0x8013820C, 2)
    J(0x8013836C, r.nop());
  BLOCK(0x80138214, 3)
    r.li(v0, 7);
    BEQ(s1, v0, 0x801382A8, r.nop());
  BLOCK(0x80138220, 2)
    J(0x8013836C, r.nop());
  // ---- variant 2: drawn by res_draw_with_matrix_b about a turning horizontal axis ----
  BLOCK(0x80138228, 6)
    r.lw(v0, lo(frame_count), s3);
    r.addiu(a0, sp, fr_vec);
    r.move(a1, zero);
    r.sll(s1, v0, 6);                                 // t
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80138240, 2)
    JAL(res_sin, r.move(a0, s1));
  BLOCK(0x80138248, 3)
    r.sh(v0, fr_vec + 0, sp);
    JAL(res_cos, r.move(a0, s1));
  BLOCK(0x80138254, 19)
    r.sh(v0, fr_vec + 4, sp);
    r.lhu(v0, fr_vec + 0, sp);                        // the copy, halfword by halfword
    r.lhu(v1, fr_vec + 2, sp);
    r.lhu(a0, fr_vec + 4, sp);
    r.lhu(a1, fr_vec + 6, sp);
    r.sh(v0, fr_copy + 0, sp);
    r.sh(v1, fr_copy + 2, sp);
    r.sh(a0, fr_copy + 4, sp);
    r.sh(a1, fr_copy + 6, sp);
    r.li(v0, axis_y);
    r.sw(v0, fr_mt + 4, sp);
    r.li(v0, near_z);
    r.sw(v0, fr_mt + 8, sp);
    r.lw(v0, lo(frame_count), s3);
    r.addiu(a0, sp, fr_m);
    r.move(a1, a0);
    r.addiu(a2, sp, fr_copy);
    JAL(res_draw_with_matrix_b, r.sll(a3, v0, 7));
  BLOCK(0x801382A0, 2)
    J(0x8013839C, r.nop());
  // ---- variant 7: record 7, then record 11 turned half a turn and moved ----
  BLOCK(0x801382A8, 10)
    r.la(s1, record7);
    r.li(v0, near_z);
    r.sw(v0, fr_mt + 8, sp);
    r.move(a0, s1);
    r.addiu(a1, sp, fr_m);
    r.la(a2, gv_model_view);
    JAL(res_make_draw_matrix, r.nop());
  BLOCK(0x801382D0, 4)
    r.move(a0, s0);
    r.move(a1, s2);
    JAL(res_draw_model_b, r.move(a2, s1));
  BLOCK(0x801382E0, 9)
    r.lw(v0, fr_mt + 0, sp);
    r.lw(v1, fr_mt + 4, sp);
    r.addiu(v0, v0, second_offset);
    r.addiu(v1, v1, second_offset);
    r.sw(v0, fr_mt + 0, sp);
    r.sw(v1, fr_mt + 4, sp);
    r.li(a0, half_turn);
    JAL(res_rotate_matrix_z, r.addiu(a1, sp, fr_m));
  BLOCK(0x80138304, 3)
    r.lui(s1, hi(record11));
    J(0x8013837C, r.addiu(s1, s1, lo(record11)));
  // ---- variant 5: drawn by res_draw_with_matrix_a with S = M x a quarter turn ----
  BLOCK(0x80138310, 4)
    r.li(v0, quarter_turn);
    r.sh(v0, fr_vec + 0, sp);
    JAL(res_make_identity_matrix, r.addiu(a0, sp, fr_s));
  BLOCK(0x80138320, 9)
    r.li(v0, flat_y);
    r.sw(v0, fr_st + 4, sp);
    r.sh(zero, fr_vec + 2, sp);
    r.sh(zero, fr_vec + 4, sp);
    r.sh(zero, fr_vec + 6, sp);
    r.addiu(a0, sp, fr_vec);
    r.addiu(a1, sp, fr_s);
    JAL(res_make_rot_matrix, r.nop());
  BLOCK(0x80138344, 4)
    r.addiu(a0, sp, fr_m);
    r.addiu(a1, sp, fr_s);
    JAL(res_mul_matrix, r.move(a2, a1));
  BLOCK(0x80138354, 4)
    r.addiu(a0, sp, fr_s);
    r.li(a1, flat_param);
    JAL(res_draw_with_matrix_a, r.move(a2, zero));
  BLOCK(0x80138364, 2)
    J(0x8013839C, r.nop());
  // ---- any other variant: record k ----
  BLOCK(0x8013836C, 4)
    r.sll(v0, s1, 4);
    r.la(v1, gv_object_models);
    r.addu(s1, v0, v1);
  BLOCK(0x8013837C, 4)
    r.move(a0, s1);
    r.addiu(a1, sp, fr_m);
    JAL(res_make_draw_matrix, r.move(a2, s2));
  BLOCK(0x8013838C, 4)
    r.move(a0, s0);
    r.move(a1, s2);
    JAL(res_draw_model_b, r.move(a2, s1));
  BLOCK(0x8013839C, 7)
    r.lw(ra, 112, sp);
    r.lw(s3, 108, sp);
    r.lw(s2, 104, sp);
    r.lw(s1, 100, sp);
    r.lw(s0, 96, sp);
    JR(ra, r.addiu(sp, sp, 120));
PSX_END

#undef VO_COPY4
