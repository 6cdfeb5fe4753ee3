// area09's camera controller (a0 = camera_rec; once per frame through the resident program's
// camera pointer). With P the low halves of the player's position and A the anchor that
// res_get_camera_anchor (camera, 2, sp+16) returns once gv_sp_player_pos holds P:
//
//   - n = (ax - px, 0, az - pz) normalised in place (sp+24): from the player toward the anchor;
//   - d = res_sqrt (wx^2 + wz^2) of w = (px - ax, 0, pz - az, 0), built in the cleared scratch
//     vector at sp+40 and copied to sp+32 as two words;
//   - the goal distance s = 2000 while d <= 1000, else 2 d, at most 3400;
//   - with p = n s (per axis): the look-at goal (ax - (p/4 >> 12), py - 130, az - ...) - the
//     quarter rounded toward zero - and the eye goal (ax - (p >> 12), py - 860, az - ...),
//     eased toward by res_ease_camera_target (camera, 8, 8, 8) and res_ease_camera_eye
//     (camera, 8, 16, 8);
//   - the eye as the easing left it, e - A on the ground plane normalised in place (sp+32):
//     when its squared length (v0) is 1959999 or less the look-at x, z := A + 350 u and the
//     eye x, z := A + 1400 u, u the unit vector; y is left to the easing.
//
// 16-bit differences are stored as s16. Frame 72 bytes: anchor at sp+16 (x) and sp+20 (z);
// s0 (s) at sp+48, s1 (the scratchpad 0x1F800000) +52, s2 (the camera) +56, s3 (sp+40) +60,
// s4 (sp+32) +64, ra +68.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t scratch = 0x1F800000;
constexpr int16_t eye_goal = static_cast<int16_t>(gv_sp_eye_goal - scratch);
constexpr int16_t look_goal = static_cast<int16_t>(gv_sp_look_goal - scratch);
constexpr int16_t focus = static_cast<int16_t>(gv_sp_player_pos - scratch);
constexpr uint32_t player_pos = gv_player + actor_rec::pos;
constexpr int16_t anchor_x = 16, anchor_z = 20;        // the anchor at sp+16
constexpr int16_t dir = 24;                            // n at sp+24
constexpr int16_t work = 32, scratch_vec = 40;         // w at sp+32, the cleared vector at sp+40
constexpr int16_t anchor_kind = 2;
constexpr int16_t near_distance = 1000, near_goal = 2000, far_goal = 3400;
constexpr int16_t look_lift = -130, eye_lift = -860;
constexpr int16_t look_rate = 8, eye_rate = 8, eye_rate_y = 16;
constexpr int32_t min_distance2 = 1400 * 1400;         // below: pushed out to 1400
constexpr int16_t min_look = 350, min_eye = 1400;
constexpr int16_t eye_x = camera_rec::eye, eye_z = camera_rec::eye + 4;
constexpr int16_t look_x = camera_rec::look_at, look_z = camera_rec::look_at + 4;
}  // namespace

// 13 instructions: the ground-plane difference (x - anchor x, 0, z - anchor z, 0) of the point
// whose x and z halfwords are at XOFF(XB) and ZOFF(ZB), stored in the cleared vector at s3 and
// copied to s4 as two words.
#define CAMERA_GROUND_DIFF(XOFF, XB, ZOFF, ZB) \
    r.lhu(v0, XOFF, XB);                       \
    r.lhu(v1, anchor_x, sp);                   \
    r.lhu(a0, ZOFF, ZB);                       \
    r.lhu(a1, anchor_z, sp);                   \
    r.subu(v0, v0, v1);                        \
    r.subu(a0, a0, a1);                        \
    r.sh(v0, 0, s3);                           \
    r.sh(a0, 4, s3);                           \
    r.lw(v0, 0, s3);                           \
    r.lw(v1, 4, s3);                           \
    r.nop();                                   \
    r.sw(v0, 0, s4);                           \
    r.sw(v1, 4, s4)

PSX_ROUTINE(80140B0C, 80140B5C, 80140B8C, 80140BA0, 80140C0C, 80140CC8, 80140CDC, 80140CEC, 80140D3C)
  BLOCK(0x80140B0C, 20)
    r.addiu(sp, sp, -72);
    r.sw(s2, 56, sp);
    r.move(s2, a0);
    r.sw(s1, 52, sp);
    r.lui(s1, hi(scratch));
    r.lui(v0, hi(player_pos));
    r.lhu(v1, lo(player_pos), v0);
    r.lhu(a0, lo(player_pos + 4), v0);
    r.lhu(v0, lo(player_pos + 8), v0);
    r.sw(ra, 68, sp);
    r.sw(s4, 64, sp);
    r.sw(s3, 60, sp);
    r.sw(s0, 48, sp);
    r.sh(v1, focus, s1);                               // the player's point for the anchor
    r.sh(a0, focus + 2, s1);
    r.sh(v0, focus + 4, s1);
    r.move(a0, s2);
    r.li(a1, anchor_kind);
    JAL(res_get_camera_anchor, r.addiu(a2, sp, anchor_x));
  BLOCK(0x80140B5C, 12)                                // n: from the player toward the anchor
    r.lhu(v0, anchor_x, sp);
    r.lhu(v1, focus, s1);
    r.lhu(a0, anchor_z, sp);
    r.lhu(a1, focus + 4, s1);
    r.subu(v0, v0, v1);
    r.subu(a0, a0, a1);
    r.sh(v0, dir, sp);
    r.sh(zero, dir + 2, sp);
    r.sh(a0, dir + 4, sp);
    r.addiu(a0, sp, dir);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x80140B8C, 5)
    r.addiu(s3, sp, scratch_vec);
    r.move(a0, s3);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80140BA0, 27)                                // d: the player's ground distance
    r.addiu(s4, sp, work);
    CAMERA_GROUND_DIFF(focus, s1, focus + 4, s1);
    r.lh(v0, 0, s4);
    r.lh(v1, 4, s4);
    r.nop();
    r.mult(v0, v0);
    r.mflo(a0);
    r.nop();
    r.nop();
    r.mult(v1, v1);
    r.mflo(v0);
    r.nop();
    r.nop();
    JAL(res_sqrt, r.addu(a0, a0, v0));
  BLOCK(0x80140C0C, 3)                                 // s = 2 d within 2000..3400
    r.slti(v1, v0, near_distance + 1);
    BNE(v1, zero, 0x80140C1C, r.li(s0, near_goal));
  BLOCK(0x80140C18, 1)
    r.sll(s0, v0, 1);
  BLOCK(0x80140C1C, 3)
    r.slti(v1, s0, far_goal + 1);
    BNE(v1, zero, 0x80140C2C, r.nop());
  BLOCK(0x80140C28, 1)
    r.li(s0, far_goal);
  BLOCK(0x80140C2C, 39)                                // the two goals on the line through P
    r.lh(v0, dir, sp);
    r.lh(v1, dir + 4, sp);
    r.nop();
    r.mult(v0, s0);
    r.mflo(v0);
    r.nop();
    r.nop();
    r.mult(v1, s0);
    r.mflo(v1);
    r.sra(t0, v0, 31);                                 // the quarter toward zero: + 3 below 0
    r.andi(t0, t0, 3);
    r.addu(a0, v0, t0);
    r.sra(t1, v1, 31);
    r.andi(t1, t1, 3);
    r.addu(a1, v1, t1);
    r.sra(a0, a0, 14);
    r.sra(a1, a1, 14);
    r.lhu(t0, anchor_x, sp);
    r.lhu(t1, anchor_z, sp);
    r.lhu(t2, focus + 2, s1);
    r.subu(a2, t0, a0);
    r.sh(a2, look_goal, s1);
    r.addiu(a2, t2, look_lift);
    r.sh(a2, look_goal + 2, s1);
    r.subu(a2, t1, a1);
    r.sh(a2, look_goal + 4, s1);
    r.sra(v0, v0, 12);
    r.sra(v1, v1, 12);
    r.subu(a2, t0, v0);
    r.sh(a2, eye_goal, s1);
    r.addiu(a2, t2, eye_lift);
    r.sh(a2, eye_goal + 2, s1);
    r.subu(a2, t1, v1);
    r.sh(a2, eye_goal + 4, s1);
    r.move(a0, s2);
    r.li(a1, look_rate);
    r.li(a2, look_rate);
    JAL(res_ease_camera_target, r.li(a3, look_rate));
  BLOCK(0x80140CC8, 5)
    r.move(a0, s2);
    r.li(a1, eye_rate);
    r.li(a2, eye_rate_y);
    JAL(res_ease_camera_eye, r.li(a3, eye_rate));
  BLOCK(0x80140CDC, 4)
    r.move(a0, s3);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80140CEC, 20)                                // the eased eye's direction from A
    CAMERA_GROUND_DIFF(eye_x, s2, eye_z, s2);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.move(a0, s4);
    JAL(res_normalize_vector, r.move(a1, s4));
  BLOCK(0x80140D3C, 5)                                 // 1400 or more away: as eased
    r.lui(v1, hi(min_distance2));
    r.addiu(v1, v1, lo(min_distance2));
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x80140DB8, r.nop());
  BLOCK(0x80140D50, 26)                                // nearer: pushed out along u
    r.lh(v0, work, sp);
    r.lh(v1, work + 4, sp);
    r.lh(a0, anchor_x, sp);
    r.lh(a1, anchor_z, sp);
    r.li(a2, min_look);
    r.mult(a2, v0);
    r.mflo(t0);
    r.sra(t0, t0, 12);
    r.addu(t0, a0, t0);
    r.mult(a2, v1);
    r.sh(t0, look_x, s2);
    r.mflo(t1);
    r.sra(t1, t1, 12);
    r.addu(t1, a1, t1);
    r.li(a2, min_eye);
    r.mult(a2, v0);
    r.sh(t1, look_z, s2);
    r.mflo(t0);
    r.sra(t0, t0, 12);
    r.addu(t0, a0, t0);
    r.mult(a2, v1);
    r.sh(t0, eye_x, s2);
    r.mflo(t1);
    r.sra(t1, t1, 12);
    r.addu(t1, a1, t1);
    r.sh(t1, eye_z, s2);
  BLOCK(0x80140DB8, 8)
    r.lw(ra, 68, sp);
    r.lw(s4, 64, sp);
    r.lw(s3, 60, sp);
    r.lw(s2, 56, sp);
    r.lw(s1, 52, sp);
    r.lw(s0, 48, sp);
    JR(ra, r.addiu(sp, sp, 72));
PSX_END
