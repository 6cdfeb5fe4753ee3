// area07's camera controller, which area20 carries too (A::code; every other address keeps its
// distance from it). The resident program calls it with the camera_rec in a0; it keeps no
// state. Focus gv_sp_player_pos := the low halves of the player's x, y, z;
// res_get_camera_anchor(camera, 2, &anchor at sp+16) fills the anchor's x, y, z and the
// anchor's y is raised by gv_y_bias (16 bits, written back); the look-at goal := (focus x,
// player y - 0x100, focus z), handed to res_ease_camera_target(camera, 6, 6, 6); the eye goal
// x := (focus x + 7 anchor x) / 8, y := anchor y - 2 gv_y_bias, z := focus z - n z / 3, with n
// the direction (focus x - from_x, 0, focus z - from_z) normalised in place at 0x1F800048, and
// res_ease_camera_eye(camera, 6, 6, 6). Divisions truncate toward zero. Frame 48: anchor at
// sp+16, s0 +24 (gv_player), s1 +28 (the scratchpad), s2 +32 (the camera), s3 +36
// (0x800E68C0), ra +40.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area07 {
using namespace psx;

namespace camera {
constexpr uint32_t scratch = 0x1F800000;
constexpr uint32_t bias_base = 0x800E68C0;
constexpr uint32_t gv_y_bias = 0x800E68CA;        // s16: the area's vertical camera bias
constexpr int16_t bias = static_cast<int16_t>(gv_y_bias - bias_base);
constexpr int16_t eye = static_cast<int16_t>(gv_sp_eye_goal - scratch);
constexpr int16_t look = static_cast<int16_t>(gv_sp_look_goal - scratch);
constexpr int16_t focus = static_cast<int16_t>(gv_sp_player_pos - scratch);
constexpr int16_t dir = 0x48;                     // the direction vector, normalised in place
constexpr int16_t from_x = camera_rec::eye, from_z = camera_rec::eye + 4;
constexpr int16_t px = actor_rec::pos, py = actor_rec::pos + 4, pz = actor_rec::pos + 8;
constexpr int16_t anchor = 16, anchor_kind = 2, rate = 6, look_lift = 0x100;
}  // namespace camera

// The camera record in a0 and s2, rates 6 in a1..a3: the guest call to an ease routine.
#define CAMERA_EASE(ROUTINE)                           \
    r.move(a0, s2);                                    \
    r.li(a1, ::area07::camera::rate);                  \
    r.li(a2, ::area07::camera::rate);                  \
    JAL(ROUTINE, r.li(a3, ::area07::camera::rate))

PSX_CODE(camera_controller)
  using namespace camera;
  BLOCK(A::code, 19)
    r.addiu(sp, sp, -48);
    r.sw(s2, 32, sp);
    r.move(s2, a0);
    r.sw(s0, 24, sp);
    r.lui(s0, hi(gv_player));
    r.addiu(s0, s0, lo(gv_player));
    r.sw(ra, 40, sp);
    r.sw(s3, 36, sp);
    r.sw(s1, 28, sp);
    r.lhu(v0, px, s0);
    r.lhu(v1, py, s0);
    r.lhu(a3, pz, s0);                                // left in a3 across the call
    r.lui(s1, hi(scratch));
    r.sh(v0, focus, s1);
    r.sh(v1, focus + 2, s1);
    r.sh(a3, focus + 4, s1);
    r.li(a1, anchor_kind);
    JAL(res_get_camera_anchor, r.addiu(a2, sp, anchor));
  BLOCK(A::code + 0x4C, 18)
    r.lui(s3, hi(bias_base));
    r.addiu(s3, s3, lo(bias_base));
    r.lhu(v0, anchor + 2, sp);
    r.lhu(v1, bias, s3);
    r.lhu(a0, focus, s1);
    r.addu(v0, v0, v1);
    r.sh(v0, anchor + 2, sp);                         // anchor y + bias
    r.lhu(v1, py, s0);
    r.lhu(v0, focus + 4, s1);
    r.sh(a0, look, s1);
    r.addiu(v1, v1, -look_lift);
    r.sh(v1, look + 2, s1);
    r.sh(v0, look + 4, s1);
    CAMERA_EASE(res_ease_camera_target);
  BLOCK(A::code + 0x94, 9)
    r.lh(v1, anchor, sp);
    r.lh(v0, focus, s1);
    r.sll(a0, v1, 3);
    r.subu(a0, a0, v1);
    r.addu(v0, v0, a0);                               // focus x + 7 anchor x
    r.lh(a1, bias, s3);
    r.lhu(a2, anchor + 2, sp);
    BGEZ(v0, A::code + 0xBC, r.sll(a1, a1, 1));
  BLOCK(A::code + 0xB8, 1)
    r.addiu(v0, v0, 7);
  BLOCK(A::code + 0xBC, 19)
    r.sra(v0, v0, 3);
    r.sh(v0, eye, s1);
    r.subu(a2, a2, a1);
    r.sh(a2, eye + 2, s1);                            // anchor y - bias
    r.lhu(v0, focus, s1);
    r.lhu(v1, from_x, s2);
    r.nop();
    r.subu(v0, v0, v1);
    r.lhu(a0, focus + 4, s1);
    r.lhu(a1, from_z, s2);
    r.nop();
    r.sh(v0, dir, s1);
    r.sh(zero, dir + 2, s1);
    r.subu(a0, a0, a1);
    r.sh(a0, dir + 4, s1);
    r.nop();
    r.addiu(a0, s1, dir);
    JAL(res_normalize_vector, r.addiu(a1, s1, dir));
  BLOCK(A::code + 0x108, 17)
    r.lh(v0, dir + 4, s1);
    r.lui(v1, 0x5555);
    r.ori(v1, v1, 0x5556);
    r.mult(v0, v1);
    r.lhu(a0, focus + 4, s1);
    r.sra(v0, v0, 31);
    r.nop();
    r.mfhi(v1);
    r.subu(v1, v1, v0);                               // n z / 3 toward zero
    r.nop();
    r.subu(a0, a0, v1);
    r.sh(a0, eye + 4, s1);
    CAMERA_EASE(res_ease_camera_eye);
  BLOCK(A::code + 0x14C, 7)
    r.lw(ra, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

}  // namespace area07
