// area15's camera controller 0x8013D000 (a0 = camera_rec, kept in s3; once per frame through
// the resident program's camera pointer). With P the low halves of the player's position:
//   - the focus gv_sp_player_pos := P, then res_get_camera_anchor (camera, 2, sp+16) fills the
//     anchor A (s16 x at sp+16, z at sp+20; a3 still holds P's y);
//   - the look-at goal := (focus x, focus y - 400, focus z), eased by res_ease_camera_target
//     (camera, 16, 8, 16);
//   - n = (A.x - focus x, 0, A.z - focus z) at sp+24 (s16 each), normalised in place, then
//     turned by 0x111 about the vertical axis (identity matrix at sp+32, res_rotate_matrix_y,
//     res_apply_matrix back over n);
//   - the eye goal := (A.x - (925 n.x >> 11), focus y - 1024, A.z - (925 n.z >> 11)): 1850
//     from the anchor toward the player for n of length 4096, eased by res_ease_camera_eye
//     (camera, 16, 16, 16).
// The focus is read back from the scratchpad after each call. Frame 88 bytes: s0 (the matrix,
// sp+32) at sp+64, s1 (the scratchpad 0x1F800000) +68, s2 (the vector, sp+24) +72, s3 +76,
// ra +80.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t scratch = 0x1F800000;
constexpr int16_t sp_off(uint32_t a) { return static_cast<int16_t>(a - scratch); }
constexpr int16_t eye_goal = sp_off(gv_sp_eye_goal), look_goal = sp_off(gv_sp_look_goal);
constexpr int16_t focus = sp_off(gv_sp_player_pos);
constexpr uint32_t player_pos = gv_player + actor_rec::pos;
static_assert(hi(player_pos) == hi(player_pos + 8));
constexpr int16_t anchor_x = 16, anchor_z = 20;        // the anchor buffer at sp+16
constexpr int16_t dir = 24, turn = 32;                 // n at sp+24, the matrix at sp+32
constexpr int16_t anchor_kind = 2;
constexpr int16_t look_lift = -400, eye_lift = -1024;
constexpr int16_t look_rate = 16, look_rate_y = 8, eye_rate = 16;
constexpr int16_t turn_angle = 0x111;                  // 273/4096 of a turn
}  // namespace

// 11 instructions: the eye goal's axis at OFF(s1) := the anchor's halfword at ANCHOR(sp) less
// (925 v >> 11), v the turned vector's s16 at V(sp); 925 v formed as ((8v - v) x 33) x 4 + v.
// Uses v0, v1, t0 and a0.
#define EYE_AXIS(V, ANCHOR, OFF)  \
    r.lh(v0, V, sp);              \
    r.lhu(a0, ANCHOR, sp);        \
    r.sll(t0, v0, 3);             \
    r.subu(t0, t0, v0);           \
    r.sll(v1, t0, 5);             \
    r.addu(t0, v1, t0);           \
    r.sll(t0, t0, 2);             \
    r.addu(t0, t0, v0);           \
    r.sra(t0, t0, 11);            \
    r.subu(a0, a0, t0);           \
    r.sh(a0, OFF, s1)

PSX_ROUTINE(8013D000)
  BLOCK(0x8013D000, 19)
    r.addiu(sp, sp, -88);
    r.sw(s3, 76, sp);
    r.move(s3, a0);
    r.sw(ra, 80, sp);
    r.sw(s2, 72, sp);
    r.sw(s1, 68, sp);
    r.sw(s0, 64, sp);
    r.lui(v0, hi(player_pos));
    r.lhu(v1, lo(player_pos), v0);
    r.lhu(a3, lo(player_pos + 4), v0);
    r.lhu(v0, lo(player_pos + 8), v0);
    r.lui(s1, hi(scratch));
    r.sh(v1, focus, s1);                              // the focus: the player
    r.sh(a3, focus + 2, s1);
    r.sh(v0, focus + 4, s1);
    r.move(a0, s3);
    r.li(a1, anchor_kind);
    JAL(res_get_camera_anchor, r.addiu(a2, sp, anchor_x));
  BLOCK(0x8013D04C, 12)                               // the look-at goal above the focus
    r.lhu(v0, focus, s1);
    r.lhu(v1, focus + 2, s1);
    r.lhu(a0, focus + 4, s1);
    r.sh(v0, look_goal, s1);
    r.addiu(v1, v1, look_lift);
    r.sh(v1, look_goal + 2, s1);
    r.sh(a0, look_goal + 4, s1);
    r.move(a0, s3);
    r.li(a1, look_rate);
    r.li(a2, look_rate_y);
    JAL(res_ease_camera_target, r.li(a3, look_rate));
  BLOCK(0x8013D07C, 13)                               // n: from the focus toward the anchor
    r.lhu(v0, anchor_x, sp);
    r.lhu(a2, focus, s1);
    r.lhu(v1, anchor_z, sp);
    r.lhu(a3, focus + 4, s1);
    r.addiu(s2, sp, dir);
    r.subu(v0, v0, a2);
    r.subu(v1, v1, a3);
    r.sh(v0, dir, sp);
    r.sh(zero, dir + 2, sp);
    r.sh(v1, dir + 4, sp);
    r.move(a0, s2);
    JAL(res_normalize_vector, r.move(a1, s2));
  BLOCK(0x8013D0B0, 3)                                // turned by 0x111 about the vertical
    r.addiu(s0, sp, turn);
    JAL(res_make_identity_matrix, r.move(a0, s0));
  BLOCK(0x8013D0BC, 3)
    r.li(a0, turn_angle);
    JAL(res_rotate_matrix_y, r.move(a1, s0));
  BLOCK(0x8013D0C8, 4)
    r.move(a0, s0);
    r.move(a1, s2);
    JAL(res_apply_matrix, r.move(a2, s2));
  BLOCK(0x8013D0D8, 30)                               // the eye goal back from the anchor
    EYE_AXIS(dir, anchor_x, eye_goal);
    EYE_AXIS(dir + 4, anchor_z, eye_goal + 4);
    r.lhu(v0, focus + 2, s1);                         // the focus y read again
    r.move(a0, s3);
    r.addiu(v0, v0, eye_lift);
    r.sh(v0, eye_goal + 2, s1);
    r.li(a1, eye_rate);
    r.li(a2, eye_rate);
    JAL(res_ease_camera_eye, r.li(a3, eye_rate));
  BLOCK(0x8013D150, 7)
    r.lw(ra, 80, sp);
    r.lw(s3, 76, sp);
    r.lw(s2, 72, sp);
    r.lw(s1, 68, sp);
    r.lw(s0, 64, sp);
    JR(ra, r.addiu(sp, sp, 88));
PSX_END

#undef EYE_AXIS
