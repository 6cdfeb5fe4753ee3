// Record handlers that act on the scene as a whole (a0 = stream_cmd_rec, a1 = payload; no
// result): the model work block's release, the two cameras and two effects.
//
// 0x80137D74: res_free(gv_ss_work_colors), the one block of both work arrays. Frame 24.
//
// 0x8013800C, camera (payload: s32 distance d, then a matrix_rec): res_set_projection_
// distance(d); the payload's eight matrix words copied in order to gv_view_matrix;
// res_mul_matrix(gv_camera_matrix, gv_view_matrix, gv_view_matrix). The payload is read
// with plain word loads. Frame 24: s0 = payload at sp+16, ra at sp+20.
//
// 0x80138094, scaled camera (same payload): res_set_projection_distance(328); q = 0x148000
// / d (328 / d in 4.12); M := identity scaled by (q, q, q); gv_view_matrix := the payload's
// matrix, then M x view, then gv_camera_matrix x view. A distance of 0 leaves the view as it
// is (there is no factor to scale it by); the projection distance is 328 already. Frame 72:
// M at sp+16, the scale vector at sp+48, s0 = payload at sp+60, s1 = gv_view_matrix at
// sp+64, ra at sp+68.
//
// 0x80138A6C, effect (payload: s16 mode, s16 kind code, s16 x, y, z): mode 1
// res_spawn_effect(0x106, payload + 4), mode 0 res_spawn_effect(kind code + 4, payload + 4),
// any other mode nothing. Frame 24: s0 = payload at sp+16, ra at sp+20.
//
// 0x80138CE4, effect-pool step (payload: two s16 3-vectors): the vectors copied to sp+16 and
// sp+24 (their fourth halfwords not written); gv_rand_seed := seed x 5 + 1;
// res_run_pool_entry(sp+16, sp+24, (seed >> 4) & 0xFF0). Frame 40: ra at sp+32.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/scene_data.h"

using namespace psx;

namespace {
constexpr uint16_t view_hi = hi(gv_view_matrix);
static_assert(lo(gv_view_matrix) >= 0 && lo(gv_view_matrix) + 28 < 0x8000, "the copy's offsets share one lui");
constexpr int16_t view_lo(int k) { return static_cast<int16_t>(lo(gv_view_matrix) + 4 * k); }
constexpr int32_t scaled_camera_numerator = ss_camera_distance * 4096;   // 0x148000
}  // namespace

// The payload's view matrix (s0 = payload) copied word by word to gv_view_matrix: 17
// instructions.
#define COPY_VIEW()                                          \
    r.lui(v1, view_hi);                                      \
    r.lw(v0, camera_payload_rec::view + 0, s0);              \
    r.lw(a0, camera_payload_rec::view + 4, s0);              \
    r.sw(v0, view_lo(0), v1);                                \
    r.lw(v0, camera_payload_rec::view + 8, s0);              \
    r.sw(a0, view_lo(1), v1);                                \
    r.lw(a0, camera_payload_rec::view + 12, s0);             \
    r.sw(v0, view_lo(2), v1);                                \
    r.lw(v0, camera_payload_rec::view + 16, s0);             \
    r.sw(a0, view_lo(3), v1);                                \
    r.lw(a0, camera_payload_rec::view + 20, s0);             \
    r.sw(v0, view_lo(4), v1);                                \
    r.lw(v0, camera_payload_rec::view + 24, s0);             \
    r.sw(a0, view_lo(5), v1);                                \
    r.lw(a0, camera_payload_rec::view + 28, s0);             \
    r.sw(v0, view_lo(6), v1);                                \
    r.sw(a0, view_lo(7), v1);

PSX_ROUTINE(80137D74, 80137D8C)
  BLOCK(0x80137D74, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(a0, hi(gv_ss_work_colors));
    r.lw(a0, lo(gv_ss_work_colors), a0);
    JAL(res_free, r.nop());
  BLOCK(0x80137D8C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013800C, 80138028, 80138084)
  BLOCK(0x8013800C, 7)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a1);
    r.sw(ra, 20, sp);
    r.lw(a0, camera_payload_rec::distance, a1);
    JAL(res_set_projection_distance, r.nop());
  BLOCK(0x80138028, 23)
    COPY_VIEW()
    r.lui(a0, hi(gv_camera_matrix));
    r.addiu(a0, a0, lo(gv_camera_matrix));
    r.lui(a1, hi(gv_view_matrix));
    r.addiu(a1, a1, lo(gv_view_matrix));
    JAL(res_mul_matrix, r.move(a2, a1));
  BLOCK(0x80138084, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(80138094, 801380B0, 801380FC, 80138108, 80138164, 80138178)
  BLOCK(0x80138094, 7)
    r.addiu(sp, sp, -72);
    r.sw(s0, 60, sp);
    r.sw(s1, 64, sp);
    r.sw(ra, 68, sp);
    r.move(s0, a1);
    JAL(res_set_projection_distance, r.li(a0, ss_camera_distance));
  BLOCK(0x801380B0, 4)
    r.lw(a1, camera_payload_rec::distance, s0);
    r.lui(v0, static_cast<uint16_t>(scaled_camera_numerator >> 16));
    BEQ(a1, zero, 0x80138178, r.ori(v0, v0, static_cast<uint16_t>(scaled_camera_numerator)));  // d = 0: no view
  BLOCK(0x801380C0, 2)
    DIV_CHECKED(0x801380C0, v0, a1)
  BLOCK(0x801380E4, 6)                                // q on the diagonal of the identity
    r.mflo(v0);
    r.sw(v0, 48, sp);
    r.sw(v0, 52, sp);
    r.sw(v0, 56, sp);
    JAL(res_make_identity_matrix, r.addiu(a0, sp, 16));
  BLOCK(0x801380FC, 3)
    r.addiu(a0, sp, 16);
    JAL(res_scale_matrix, r.addiu(a1, sp, 48));
  BLOCK(0x80138108, 23)
    COPY_VIEW()
    r.lui(s1, hi(gv_view_matrix));
    r.addiu(s1, s1, lo(gv_view_matrix));
    r.addiu(a0, sp, 16);
    r.move(a1, s1);
    JAL(res_mul_matrix, r.move(a2, s1));
  BLOCK(0x80138164, 5)
    r.lui(a0, hi(gv_camera_matrix));
    r.addiu(a0, a0, lo(gv_camera_matrix));
    r.move(a1, s1);
    JAL(res_mul_matrix, r.move(a2, s1));
  BLOCK(0x80138178, 5)
    r.lw(ra, 68, sp);
    r.lw(s1, 64, sp);
    r.lw(s0, 60, sp);
    JR(ra, r.addiu(sp, sp, 72));
PSX_END

PSX_ROUTINE(80138A6C, 80138AB8)
  BLOCK(0x80138A6C, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a1);
    r.sw(ra, 20, sp);
    r.lh(v1, effect_payload_rec::mode, s0);
    r.nop();
    BEQ(v1, zero, 0x80138A9C, r.li(v0, 1));
  BLOCK(0x80138A8C, 2)
    BNE(v1, v0, 0x80138AB8, r.li(a0, ss_effect_fixed_kind));   // any other mode: nothing
  BLOCK(0x80138A94, 2)
    J(0x80138AA8, r.nop());
  BLOCK(0x80138A9C, 3)                                // mode 0: the kind code + 4
    r.lh(v0, effect_payload_rec::kind, s0);
    r.nop();
    r.addiu(a0, v0, ss_effect_kind_base);
  BLOCK(0x80138AA8, 4)
    r.addiu(a1, s0, effect_payload_rec::point);
    r.nop();
    JAL(res_spawn_effect, r.nop());
  BLOCK(0x80138AB8, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(80138CE4, 80138D50)
  BLOCK(0x80138CE4, 27)
    r.addiu(sp, sp, -40);
    r.sw(ra, 32, sp);
    r.lh(v0, 0, a1);                                  // the first vector
    r.lh(v1, 2, a1);
    r.lh(a0, 4, a1);
    r.sh(v0, 16, sp);
    r.sh(v1, 18, sp);
    r.sh(a0, 20, sp);
    r.lh(v0, 6, a1);                                  // the second
    r.lh(v1, 8, a1);
    r.lh(a0, 10, a1);
    r.sh(v0, 24, sp);
    r.sh(v1, 26, sp);
    r.sh(a0, 28, sp);
    r.lui(v1, hi(gv_rand_seed));
    r.lhu(v0, lo(gv_rand_seed), v1);
    r.nop();
    r.sll(a2, v0, 2);                                 // seed x 5 + 1
    r.addu(a2, a2, v0);
    r.addiu(a2, a2, 1);
    r.sh(a2, lo(gv_rand_seed), v1);
    r.andi(a2, a2, 0xFFFF);
    r.srl(a2, a2, 4);
    r.andi(a2, a2, 0xFF0);
    r.addiu(a0, sp, 16);
    JAL(res_run_pool_entry, r.addiu(a1, sp, 24));
  BLOCK(0x80138D50, 4)
    r.lw(ra, 32, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
