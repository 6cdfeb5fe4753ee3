// The closing sequence: its trigger (guest 0x8013EA24), a root the resident program calls,
// and its frame (0x8013EA9C), which the late-phase camera runs with the camera record in a0
// once the sequence has started.
//
// Trigger: acts once, while gv_sp3_ctl.end_seq is 0: res_unlink_body(the object's body), then
// end_seq 1, end_stage 2, end_timer 16, res_start_vibration(1, 200, 3), res_play_sound(55)
// and (56). Frame 24 bytes: s0 (the control block) at sp+16, ra at +20.
//
// Frame of the sequence, P = the player's position, W = the player's work vector (x at +0x60,
// z at +0x64), O = the object's position:
//   - end_timer 16 (a burst): O := (P.x + W.x >> 4, P.y, P.z + W.z >> 4) as whole words; the
//     burst point (low halves) on the stack; res_spawn_effect(0x113, point); res_emit_effect
//     with the closing definitions (point, 8, 1, 0, 0) and (point, 9, 2, 3, 0);
//     res_shake_camera(0); sounds 0x36, 0x39, 0x3B, 0x6C; a camera cut: eye := O + the cut
//     offset of entry end_stage (16-bit sums), look-at := (O.x, O.y - 128, O.z).
//   - end_stage not 0: the eye glides, per axis eye := (7 eye + look-at) / 8 toward zero.
//   - end_squash below 50 and end_timer % 5 = 4: res_start_vibration(1, 200, 3).
//   - end_timer - 1; at 0 it is 16 again with one stage less, and the stage reaching 0 is the
//     final burst: the record (P.x + W.x / 16, P.y, P.z + W.z / 16, 0) cleared by res_memset,
//     filled and copied, res_begin_final_burst(), res_spawn_vector_effect(the copy), sound
//     0x6C, res_shake_camera(1), end_timer 0xFFFF, end_squash 0.
//   - end_stage 0: end_squash + 1; end_timer 0xFFD3 requests scene 0x1D (main_rec.scene_id,
//     scene_sub), 0xFFD5 sets gv_mode_done, 0xFFDF clears show_dead.
// Frame 88 bytes: the fifth argument word at sp+16, the burst point at sp+24, the copy at
// sp+32, the record at sp+48; s0..s3 at sp+64..+76, ra at +80. s0 = the burst point,
// s1 = the camera, s2 = the object, s3 = the control block.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece3/records.h"

using namespace psx;

namespace {
using C = sp3_ctl_rec;
using O = sp3_obj_rec;
constexpr uint32_t obj_body = gv_sp3_obj + O::body;
constexpr uint32_t scene_id = gv_main + main_rec::scene_id;
constexpr uint32_t scene_sub = gv_main + main_rec::scene_sub;

constexpr uint32_t end_stages = 2, burst_frames = 16;
constexpr uint32_t trigger_sound_a = 55, trigger_sound_b = 56;
constexpr uint32_t vibration_strength = 200, vibration_frames = 3;
constexpr uint32_t burst_effect = 0x113;
constexpr uint32_t burst_sounds[4] = {0x36, 0x39, 0x3B, 0x6C};
constexpr uint32_t final_sound = 0x6C;
constexpr int16_t look_rise = -128;
constexpr uint32_t squash_limit = 50;
constexpr uint32_t after_final = 0xFFFF, request_at = 0xFFD3, done_at = 0xFFD5, hide_at = 0xFFDF;
constexpr uint32_t next_scene = 0x1D;

// The camera record's points (s1) and the player's words.
constexpr int16_t cam_eye = camera_rec::eye, cam_look = camera_rec::look_at;
constexpr int16_t p_x = actor_rec::pos, p_y = actor_rec::pos + 4, p_z = actor_rec::pos + 8;
constexpr int16_t w_x = actor_rec::work_vec, w_z = actor_rec::work_vec + 4;
constexpr int16_t sp_arg5 = 16, sp_point = 24, sp_copy = 32, sp_record = 48;

constexpr uint32_t seq_exit = 0x8013EE80, countdown = 0x8013EE00, timer_step = 0x8013ED10;
}  // namespace

PSX_ROUTINE(8013EA24, 8013EA54, 8013EA7C, 8013EA84, 8013EA8C)
  BLOCK(0x8013EA24, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(gv_sp3_ctl));
    r.addiu(s0, s0, lo(gv_sp3_ctl));
    r.sw(ra, 20, sp);
    r.lbu(v0, C::end_seq, s0);
    r.nop();
    BNE(v0, zero, 0x8013EA8C, r.nop());               // started already: nothing
  BLOCK(0x8013EA48, 3)
    r.lui(a0, hi(obj_body));
    JAL(res_unlink_body, r.addiu(a0, a0, lo(obj_body)));
  BLOCK(0x8013EA54, 10)
    r.li(v0, 1);
    r.sb(v0, C::end_seq, s0);
    r.li(v0, end_stages);
    r.sb(v0, C::end_stage, s0);
    r.li(v0, burst_frames);
    r.sh(v0, C::end_timer, s0);
    r.li(a0, 1);
    r.li(a1, vibration_strength);
    JAL(res_start_vibration, r.li(a2, vibration_frames));
  BLOCK(0x8013EA7C, 2)
    JAL(res_play_sound, r.li(a0, trigger_sound_a));
  BLOCK(0x8013EA84, 2)
    JAL(res_play_sound, r.li(a0, trigger_sound_b));
  BLOCK(0x8013EA8C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// One axis of the glide: eye := (7 eye + look-at) / 8, toward zero (12 instructions in
// three blocks from `at`).
#define GLIDE_AXIS(at, off)                                  \
    r.lh(v0, cam_eye + (off), s1);                           \
    r.nop();                                                 \
    r.sll(v1, v0, 3);                                        \
    r.subu(v1, v1, v0);                                      \
    r.lh(v0, cam_look + (off), s1);                          \
    r.nop();                                                 \
    r.addu(v1, v1, v0);                                      \
    BGEZ(v1, (at) + 0x28, r.move(a0, v1));                   \
  BLOCK((at) + 0x24, 1)                                      \
    r.addiu(a0, v1, 7);                                      \
  BLOCK((at) + 0x28, (off) == 4 ? 2 : 11)                    \
    r.sra(a0, a0, 3);                                        \
    r.sh(a0, cam_eye + (off), s1)

// One axis of the final record: P + W / 16 toward zero, a whole word at sp + AT (8 instructions).
#define FINAL_AXIS(pw, ww, at)                               \
    r.lh(a0, ww, v1);                                        \
    r.lw(v0, pw, v1);                                        \
    r.sra(a1, a0, 31);                                       \
    r.srl(a1, a1, 28);                                       \
    r.addu(a0, a0, a1);                                      \
    r.sra(a0, a0, 4);                                        \
    r.addu(v0, v0, a0);                                      \
    r.sw(v0, (at), sp)

PSX_ROUTINE(8013EA9C, 8013EB38, 8013EB58, 8013EB70, 8013EB78, 8013EB80, 8013EB88, 8013EB90, 8013EB98,
            8013ED10, 8013ED64, 8013EDDC, 8013EDE4, 8013EDEC, 8013EDF4, 8013EE54)
  BLOCK(0x8013EA9C, 15)
    r.addiu(sp, sp, -88);
    r.sw(s0, 64, sp);
    r.sw(s1, 68, sp);
    r.sw(s2, 72, sp);
    r.sw(s3, 76, sp);
    r.sw(ra, 80, sp);
    r.move(s1, a0);                                   // the camera record
    r.lui(s2, hi(gv_sp3_obj));
    r.addiu(s2, s2, lo(gv_sp3_obj));
    r.lui(s3, hi(gv_sp3_ctl));
    r.addiu(s3, s3, lo(gv_sp3_ctl));
    r.lhu(v0, C::end_timer, s3);
    r.li(v1, burst_frames);
    BNE(v0, v1, 0x8013EC04, r.nop());
  // ---- a burst in front of the player ----
  BLOCK(0x8013EAD8, 24)
    r.lui(v1, hi(gv_player));
    r.addiu(v1, v1, lo(gv_player));
    r.lw(v0, p_y, v1);
    r.lh(a0, w_x, v1);
    r.sw(v0, O::pos_y, s2);
    r.lw(v0, p_x, v1);
    r.sra(a0, a0, 4);
    r.addu(v0, v0, a0);
    r.sw(v0, O::pos_x, s2);
    r.lh(a0, w_z, v1);
    r.lw(v0, p_z, v1);
    r.sra(a0, a0, 4);
    r.addu(v0, v0, a0);
    r.sw(v0, O::pos_z, s2);
    r.lhu(v0, O::pos_x, s2);                          // the burst point: the low halves
    r.lhu(v1, O::pos_y, s2);
    r.lhu(a0, O::pos_z, s2);
    r.sh(v0, sp_point, sp);
    r.sh(v1, sp_point + 2, sp);
    r.sh(a0, sp_point + 4, sp);
    r.addiu(s0, sp, sp_point);
    r.li(a0, burst_effect);
    JAL(res_spawn_effect, r.move(a1, s0));
  BLOCK(0x8013EB38, 8)
    r.move(a0, s0);
    r.lui(a1, hi(sp3_closing_defs));
    r.addiu(a1, a1, lo(sp3_closing_defs));
    r.li(a2, 1);
    r.move(a3, zero);
    r.sw(zero, sp_arg5, sp);
    JAL(res_emit_effect, r.nop());
  BLOCK(0x8013EB58, 6)
    r.move(a0, s0);
    r.lui(a1, hi(sp3_closing_defs + sp3_emit_def_size));
    r.addiu(a1, a1, lo(sp3_closing_defs + sp3_emit_def_size));
    r.li(a2, 2);
    JAL(res_emit_effect, r.li(a3, 3));
  BLOCK(0x8013EB70, 2)
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x8013EB78, 2)
    JAL(res_play_sound, r.li(a0, burst_sounds[0]));
  BLOCK(0x8013EB80, 2)
    JAL(res_play_sound, r.li(a0, burst_sounds[1]));
  BLOCK(0x8013EB88, 2)
    JAL(res_play_sound, r.li(a0, burst_sounds[2]));
  BLOCK(0x8013EB90, 2)
    JAL(res_play_sound, r.li(a0, burst_sounds[3]));
  BLOCK(0x8013EB98, 27)                               // the cut: eye beside the object, look at it
    r.lbu(v0, C::end_stage, s3);
    r.lui(v1, hi(gv_sp3_cut_offsets));
    r.sll(v0, v0, 3);
    r.addiu(v1, v1, lo(gv_sp3_cut_offsets));
    r.addu(v1, v1, v0);
    r.lhu(v0, 0, v1);
    r.lhu(a0, O::pos_x, s2);
    r.nop();
    r.addu(v0, a0, v0);
    r.sh(v0, cam_eye, s1);
    r.lhu(v0, 2, v1);
    r.lhu(a0, O::pos_y, s2);
    r.nop();
    r.addu(v0, a0, v0);
    r.sh(v0, cam_eye + 2, s1);
    r.lhu(v0, 4, v1);
    r.lhu(a0, O::pos_z, s2);
    r.nop();
    r.addu(v0, a0, v0);
    r.sh(v0, cam_eye + 4, s1);
    r.lhu(v0, O::pos_x, s2);
    r.lhu(v1, O::pos_y, s2);
    r.lhu(a0, O::pos_z, s2);
    r.sh(v0, cam_look, s1);
    r.addiu(v1, v1, look_rise);
    r.sh(v1, cam_look + 2, s1);
    r.sh(a0, cam_look + 4, s1);
  // ---- the glide, while bursts are to come ----
  BLOCK(0x8013EC04, 4)
    r.lbu(v0, C::end_stage, s3);
    r.nop();
    BEQ(v0, zero, 0x8013ECA4, r.nop());
  BLOCK(0x8013EC14, 9)
    GLIDE_AXIS(0x8013EC14, 0);
    GLIDE_AXIS(0x8013EC44, 2);
    GLIDE_AXIS(0x8013EC74, 4);
  // ---- the vibration, every fifth frame while the squash is small ----
  BLOCK(0x8013ECA4, 5)
    r.lhu(v0, C::end_squash, s3);
    r.nop();
    r.sltiu(v0, v0, squash_limit);
    BEQ(v0, zero, timer_step, r.nop());
  BLOCK(0x8013ECB8, 16)                               // end_timer % 5
    r.lhu(v0, C::end_timer, s3);
    r.lui(v1, 0x6666);
    r.ori(v1, v1, 0x6667);
    r.mult(v0, v1);
    r.sra(a0, v0, 31);
    r.mfhi(v1);
    r.nop();
    r.nop();
    r.sra(v1, v1, 1);
    r.subu(v1, v1, a0);
    r.sll(a0, v1, 2);
    r.addu(a0, a0, v1);
    r.subu(v0, v0, a0);
    r.li(v1, 4);
    BNE(v0, v1, timer_step, r.nop());
  BLOCK(0x8013ECF8, 6)
    r.li(a0, 1);
    r.li(a1, vibration_strength);
    r.li(a2, vibration_frames);
    r.nop();
    JAL(res_start_vibration, r.nop());
  // ---- the timer; a stage ends every 16 frames ----
  BLOCK(0x8013ED10, 7)
    r.lhu(v0, C::end_timer, s3);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, C::end_timer, s3);
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, zero, countdown, r.nop());
  BLOCK(0x8013ED2C, 10)
    r.li(v0, burst_frames);
    r.sh(v0, C::end_timer, s3);
    r.lbu(v0, C::end_stage, s3);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sb(v0, C::end_stage, s3);
    r.lbu(v0, C::end_stage, s3);
    r.nop();
    BNE(v0, zero, countdown, r.nop());
  // ---- the final burst ----
  BLOCK(0x8013ED54, 4)
    r.addiu(a0, sp, sp_record);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 16));
  BLOCK(0x8013ED64, 30)
    r.lui(v1, hi(gv_player));
    r.addiu(v1, v1, lo(gv_player));
    FINAL_AXIS(p_x, w_x, sp_record);
    r.lw(t0, p_y, v1);
    FINAL_AXIS(p_z, w_z, sp_record + 8);
    r.sw(t0, sp_record + 4, sp);
    r.lw(v0, sp_record, sp);                          // the copy handed over
    r.lw(v1, sp_record + 4, sp);
    r.lw(a0, sp_record + 8, sp);
    r.lw(a1, sp_record + 12, sp);
    r.sw(v0, sp_copy, sp);
    r.sw(v1, sp_copy + 4, sp);
    r.sw(a0, sp_copy + 8, sp);
    r.sw(a1, sp_copy + 12, sp);
    JAL(res_begin_final_burst, r.nop());
  BLOCK(0x8013EDDC, 2)
    JAL(res_spawn_vector_effect, r.addiu(a0, sp, sp_copy));
  BLOCK(0x8013EDE4, 2)
    JAL(res_play_sound, r.li(a0, final_sound));
  BLOCK(0x8013EDEC, 2)
    JAL(res_shake_camera, r.li(a0, 1));
  BLOCK(0x8013EDF4, 3)
    r.li(v0, after_final);
    r.sh(v0, C::end_timer, s3);
    r.sh(zero, C::end_squash, s3);
  // ---- the exit countdown ----
  BLOCK(0x8013EE00, 4)
    r.lbu(v0, C::end_stage, s3);
    r.nop();
    BNE(v0, zero, seq_exit, r.nop());
  BLOCK(0x8013EE10, 8)
    r.lhu(v0, C::end_squash, s3);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, C::end_squash, s3);
    r.lhu(v1, C::end_timer, s3);
    r.li(v0, request_at);
    BNE(v1, v0, 0x8013EE5C, r.li(v0, done_at));
  BLOCK(0x8013EE30, 9)                                // the next scene
    r.lui(a0, hi(scene_id));
    r.lhu(a1, lo(scene_id), a0);
    r.nop();
    r.lhu(a2, lo(scene_sub), a0);
    r.nop();
    r.li(a0, next_scene);
    r.nop();
    JAL(res_request_scene, r.nop());
  BLOCK(0x8013EE54, 2)
    J(seq_exit, r.nop());
  BLOCK(0x8013EE5C, 2)
    BNE(v1, v0, 0x8013EE74, r.li(v0, hide_at));
  BLOCK(0x8013EE64, 4)                                // the mode is done
    r.lui(a0, hi(gv_mode_done));
    r.li(v0, 1);
    J(seq_exit, r.sh(v0, lo(gv_mode_done), a0));
  BLOCK(0x8013EE74, 2)
    BNE(v1, v0, seq_exit, r.nop());
  BLOCK(0x8013EE7C, 1)                                // the fallen object is no longer shown
    r.sb(zero, C::show_dead, s3);
  BLOCK(0x8013EE80, 7)
    r.lw(ra, 80, sp);
    r.lw(s3, 76, sp);
    r.lw(s2, 72, sp);
    r.lw(s1, 68, sp);
    r.lw(s0, 64, sp);
    JR(ra, r.addiu(sp, sp, 88));
PSX_END

#undef GLIDE_AXIS
#undef FINAL_AXIS
