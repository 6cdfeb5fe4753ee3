// The area camera's viewpoint routines, called by the resident camera code with its
// camera_rec in a0 (the copy routine takes nothing). Each call writes the look-at goal
// gv_sp_look_goal and the eye goal gv_sp_eye_goal on the scratchpad and hands them to
// res_ease_camera_target and res_ease_camera_eye. y grows downward; angles are 4096 to the
// turn, sines and cosines 4.12.
//
//   A::copy      player vector copy: the 8 bytes gv_player +0x60..+0x67 (actor_rec.work_vec
//                and the halfword after it) to A::vec_copy as an unaligned two-word copy,
//                then res_begin_view_refresh and res_refresh_view. Frame 24 bytes, ra at
//                sp+16.
//   A::orbit     orbit view: res_orbit_camera_begin(R); distance := (3 distance + 1024) / 4;
//                res_orbit_camera_update(R); angle_offset := 3 angle_offset / 4 unless left
//                or right is held; angle := (angle_base + angle_offset + 4096) rem 4096 (the
//                remainder keeps the sign: a negative sum stays negative); flag_34 and flag_32
//                cleared; M := res_make_model_matrix_c(gv_player +0x60, +0x68); vy := y of
//                M (0, 0, -distance) (res_apply_matrix in place on the stack vector); look-at
//                goal := focus + (shift x / 16, vy - 60, shift z / 16); eye goal x := look x +
//                (distance cos(angle)) >> 12, y := focus y - (vy + 320), z := look z +
//                (distance sin(angle)) >> 12; easing (2, 8, 2) and (2, 4, 2); eye_y +=
//                value_6c; res_orbit_camera_finish(R); angle_prev := angle, left in v0.
//                Divisions truncate toward zero, the >> 12 rounds down. Frame 72 bytes:
//                vector at sp+16, matrix at sp+24, s0 (R) at sp+56, s1 (the scratchpad) +60,
//                s2 (vy, then vy + 320) +64, ra +68.
//   A::side      side view (area02 only): focus := the player's position (low halves);
//                res_get_camera_anchor(R, 2, sp+16) gives A.x (+0) and A.z (+4); look-at goal
//                := ((A.x + F.x) / 2, F.y - 400, (A.z + F.z) / 2), easing (6, 6, 6); eye goal
//                := (F.x + 2048, look y - 400, (F.z + 3 A.z) / 4), easing (6, 2, 6). Frame
//                40 bytes: anchor at sp+16, s0 (F.x) at sp+24, s1 (F.z) +28, s2 (R) +32,
//                ra +36.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area02 {
using namespace psx;

namespace viewpoints {
constexpr uint32_t scratch = 0x1F800000;
constexpr int16_t eye_x = static_cast<int16_t>(gv_sp_eye_goal - scratch);
constexpr int16_t look_x = static_cast<int16_t>(gv_sp_look_goal - scratch);
constexpr int16_t focus_x = static_cast<int16_t>(gv_sp_player_pos - scratch);
constexpr int16_t shift_x = static_cast<int16_t>(gv_sp_look_shift - scratch);
constexpr int16_t shift_z = static_cast<int16_t>(gv_sp_look_shift + 4 - scratch);

constexpr uint32_t player_vec = gv_player + actor_rec::work_vec;   // 0x800EC240
constexpr uint32_t player_page = 0x800F0000;
constexpr int16_t player_x = static_cast<int16_t>(gv_player + actor_rec::pos + 0 - player_page);
constexpr int16_t player_y = static_cast<int16_t>(gv_player + actor_rec::pos + 4 - player_page);
constexpr int16_t player_z = static_cast<int16_t>(gv_player + actor_rec::pos + 8 - player_page);
constexpr uint32_t held = gv_input + input_rec::held;
constexpr uint16_t turn_buttons = pad_left | pad_right;

constexpr int16_t rest_distance = 1024;
constexpr int16_t full_turn = 4096;
constexpr int16_t look_rise = -60, eye_rise = 320;
constexpr int16_t side_rise = -400, side_eye_x = 2048;
}  // namespace viewpoints

// 8 instructions: the look-at goal on one axis (scratchpad record in s1): the halfword at
// `look` := the one at `focus` + the one at `shift` / 16, rounded toward zero.
PSX_INLINE void look_goal(Cpu& r, int16_t shift, int16_t focus, int16_t look) {
    r.lh(v0, shift, s1);
    r.lh(a0, focus, s1);
    r.sra(v1, v0, 31);
    r.srl(v1, v1, 28);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 4);
    r.addu(a0, a0, v0);
    r.sh(a0, look, s1);
}

// 8 instructions: the eye goal on one axis from v0 (the cosine or sine of the camera's
// angle): the halfword at `eye` := the one at `look` + camera_rec.distance (s0) x v0 >> 12.
PSX_INLINE void eye_goal(Cpu& r, int16_t look, int16_t eye) {
    r.lw(v1, camera_rec::distance, s0);
    r.nop();
    r.mult(v1, v0);
    r.lh(a0, look, s1);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.addu(a0, a0, v0);
    r.sh(a0, eye, s1);
}

PSX_CODE(player_vec_copy)
  using namespace viewpoints;
  BLOCK(A::copy, 16)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.la(a0, player_vec);
    r.la(a1, A::vec_copy);
    r.lwl(v0, 3, a0);
    r.lwr(v0, 0, a0);
    r.lwl(v1, 7, a0);
    r.lwr(v1, 4, a0);
    r.swl(v0, 3, a1);
    r.swr(v0, 0, a1);
    r.swl(v1, 7, a1);
    r.swr(v1, 4, a1);
    JAL(res_begin_view_refresh, r.nop());
  BLOCK(A::copy + 0x40, 2)
    JAL(res_refresh_view, r.nop());
  BLOCK(A::copy + 0x48, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_CODE(orbit_view)
  using namespace viewpoints;
  BLOCK(A::orbit, 7)
    r.addiu(sp, sp, -72);
    r.sw(s0, 56, sp);
    r.move(s0, a0);
    r.sw(ra, 68, sp);
    r.sw(s2, 64, sp);
    JAL(res_orbit_camera_begin, r.sw(s1, 60, sp));
  BLOCK(A::orbit + 0x1C, 12)                          // the distance closes a quarter of its gap to 1024
    r.lw(v1, camera_rec::distance, s0);
    r.nop();
    r.sll(v0, v1, 1);
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, rest_distance);
    r.sra(v1, v0, 31);
    r.srl(v1, v1, 30);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 2);
    r.sw(v0, camera_rec::distance, s0);
    JAL(res_orbit_camera_update, r.move(a0, s0));
  BLOCK(A::orbit + 0x4C, 6)
    r.lui(v0, hi(held));
    r.lw(v0, lo(held), v0);
    r.nop();
    r.andi(v0, v0, turn_buttons);
    BNE(v0, zero, A::orbit + 0x88, r.nop());
  BLOCK(A::orbit + 0x64, 9)                           // not turned: the offset decays by a quarter
    r.lw(v1, camera_rec::angle_offset, s0);
    r.nop();
    r.sll(v0, v1, 1);
    r.addu(v0, v0, v1);
    r.sra(v1, v0, 31);
    r.srl(v1, v1, 30);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 2);
    r.sw(v0, camera_rec::angle_offset, s0);
  BLOCK(A::orbit + 0x88, 20)
    r.lw(v0, camera_rec::angle_base, s0);
    r.lw(v1, camera_rec::angle_offset, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, full_turn);
    r.sra(v1, v0, 31);                                // the remainder of a / 4096, sign of a
    r.srl(v1, v1, 20);
    r.addu(v1, v0, v1);
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
    r.sw(v0, camera_rec::angle, s0);
    r.sb(zero, camera_rec::flag_34, s0);
    r.sb(zero, camera_rec::flag_32, s0);
    r.lui(a0, hi(player_vec));
    r.addiu(a0, a0, lo(player_vec));
    r.addiu(a1, a0, 8);
    r.addiu(a2, sp, 24);
    JAL(res_make_model_matrix_c, r.move(a3, zero));
  BLOCK(A::orbit + 0xD8, 9)                           // (0, 0, -distance) turned by the player's matrix
    r.lhu(v0, camera_rec::distance, s0);
    r.addiu(a0, sp, 24);
    r.negu(v0, v0);
    r.sh(zero, 16, sp);
    r.sh(zero, 18, sp);
    r.sh(v0, 20, sp);
    r.addiu(a1, sp, 16);
    JAL(res_apply_matrix, r.move(a2, a1));
  BLOCK(A::orbit + 0xFC, 29)                          // the look-at goal
    r.lui(s1, scratch >> 16);
    look_goal(r, shift_x, focus_x, look_x);
    r.lh(s2, 18, sp);                                 // vy
    r.lh(v0, focus_x + 2, s1);
    r.nop();
    r.addu(v0, v0, s2);
    r.addiu(v0, v0, look_rise);
    r.sh(v0, look_x + 2, s1);
    look_goal(r, shift_z, focus_x + 4, look_x + 4);
    r.addiu(s2, s2, eye_rise);
    r.lw(a0, camera_rec::angle, s0);
    r.nop();
    r.nop();
    JAL(res_cos, r.nop());
  BLOCK(A::orbit + 0x170, 16)                         // eye goal x and y
    eye_goal(r, look_x, eye_x);
    r.lh(v0, focus_x + 2, s1);
    r.nop();
    r.subu(v0, v0, s2);
    r.sh(v0, eye_x + 2, s1);
    r.lw(a0, camera_rec::angle, s0);
    r.nop();
    JAL(res_sin, r.nop());
  BLOCK(A::orbit + 0x1B0, 13)                         // eye goal z
    eye_goal(r, look_x + 4, eye_x + 4);
    r.move(a0, s0);
    r.li(a1, 2);
    r.li(a2, 8);
    JAL(res_ease_camera_target, r.li(a3, 2));
  BLOCK(A::orbit + 0x1E4, 5)
    r.move(a0, s0);
    r.li(a1, 2);
    r.li(a2, 4);
    JAL(res_ease_camera_eye, r.li(a3, 2));
  BLOCK(A::orbit + 0x1F8, 6)
    r.lhu(v0, camera_rec::eye_y, s0);
    r.lhu(v1, camera_rec::value_6c, s0);
    r.move(a0, s0);
    r.addu(v0, v0, v1);
    JAL(res_orbit_camera_finish, r.sh(v0, camera_rec::eye_y, s0));
  BLOCK(A::orbit + 0x210, 9)
    r.lw(v0, camera_rec::angle, s0);
    r.lw(ra, 68, sp);
    r.lw(s2, 64, sp);
    r.lw(s1, 60, sp);
    r.sw(v0, camera_rec::angle_prev, s0);
    r.lw(s0, 56, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 72));
PSX_END

PSX_CODE(side_view)
  using namespace viewpoints;
  BLOCK(A::side, 18)
    r.addiu(sp, sp, -40);
    r.sw(s2, 32, sp);
    r.move(s2, a0);
    r.sw(ra, 36, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.lui(v0, player_page >> 16);
    r.lhu(v1, player_x, v0);
    r.lhu(a0, player_y, v0);
    r.lhu(a1, player_z, v0);
    r.lui(v0, scratch >> 16);
    r.sh(v1, focus_x, v0);                            // the focus: the player's position
    r.sh(a0, focus_x + 2, v0);
    r.sh(a1, focus_x + 4, v0);
    r.move(a0, s2);
    r.li(a1, 2);
    JAL(res_get_camera_anchor, r.addiu(a2, sp, 16));
  BLOCK(A::side + 0x48, 31)                           // the look-at goal, between player and anchor
    r.lui(a0, scratch >> 16);
    r.lhu(s0, focus_x, a0);
    r.lhu(v0, 16, sp);
    r.sll(s0, s0, 16);
    r.sra(s0, s0, 16);                                // F.x
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);                                // A.x
    r.addu(v0, v0, s0);
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 1);
    r.sh(v0, look_x, a0);
    r.lh(v0, focus_x + 2, a0);
    r.nop();
    r.addiu(v0, v0, side_rise);
    r.sh(v0, look_x + 2, a0);
    r.lhu(s1, focus_x + 4, a0);
    r.lh(v0, 20, sp);                                 // A.z
    r.sll(s1, s1, 16);
    r.sra(s1, s1, 16);                                // F.z
    r.addu(v0, v0, s1);
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 1);
    r.sh(v0, look_x + 4, a0);
    r.move(a0, s2);
    r.li(a1, 6);
    r.li(a2, 6);
    r.nop();
    JAL(res_ease_camera_target, r.li(a3, 6));
  BLOCK(A::side + 0xC4, 22)                           // the eye goal, 2048 along +x from the player
    r.lui(a0, scratch >> 16);
    r.addiu(v0, s0, side_eye_x);
    r.sh(v0, eye_x, a0);
    r.lh(v1, 20, sp);
    r.nop();
    r.sll(v0, v1, 1);
    r.addu(v0, v0, v1);
    r.addu(v0, s1, v0);
    r.sra(v1, v0, 31);
    r.srl(v1, v1, 30);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 2);
    r.sh(v0, eye_x + 4, a0);
    r.lhu(v0, look_x + 2, a0);
    r.nop();
    r.addiu(v0, v0, side_rise);
    r.sh(v0, eye_x + 2, a0);
    r.move(a0, s2);
    r.li(a1, 6);
    r.li(a2, 2);
    JAL(res_ease_camera_eye, r.li(a3, 6));
  BLOCK(A::side + 0x11C, 6)
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

}  // namespace area02
