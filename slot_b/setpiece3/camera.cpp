// The mode's camera pass (guest 0x8013E4B4), which the resident program calls once per frame
// with its camera_rec in a0 (v0 = 1 on every path), and the late-phase camera (0x8013E8A8) it
// hands over to from phase 20 on. Goals go to the scratchpad (gv_sp_eye_goal,
// gv_sp_look_goal) and the resident easing routines move the camera toward them, the look-at
// always first; the camera record is only handed on.
//
// P = the player's position, O = the object's (low halves, zero-extended, sums in 32 bits,
// goals stored as halfwords). n = unit vector from P toward O (res_normalize_vector in place
// on the stack vector O - P); nx, nz its x and z.
//   - phase 20 and above: the late-phase camera; its v0 is returned.
//   - gate set and P.y below -2592: the intro spiral, e = spiral_count: angle (48 e + 1024)
//     & 0xFFF, r = 32 e + 800, h = 32 e + 500; look (P.x, P.y - 64, P.z); eye y = look y - h,
//     eye x = look x + (cos x r) >> 12, eye z = look z + (sin x r) >> 12; easing 2, 2, 2;
//     spiral_count - 1 while not 0; res_issue_request(4) once it is below 51.
//   - otherwise the follow camera: eye (P.x - (45 nx) >> 8, P.y - 260, P.z - (45 nz) >> 8),
//     look O. Phases 12 and 13: eye x, z = P - n / 4 (toward zero); phase 12 then eye
//     (O.x - (225 nx) >> 10, O.y - 1524, O.z - (225 nz) >> 10), look (O.x, O.y - 300, O.z);
//     phase 13 eye y - 2424, look x, z = (3 P + O) / 4 from the whole words, look y + 2400.
//     res_prepare_camera(camera) (a1 = 8) when the player's status_f2 is 3 and gv_alt_mode is
//     not 1; easing 8, 16, 8.
// Late-phase camera: while the closing sequence runs (end_seq) only its frame
// (func_8013EA9C). Otherwise eye (P.x - (381 nx) >> 10, P.y - 1324, P.z - (381 nz) >> 10),
// look O; phases 22..26 eye (P.x - nx >> 3, P.y - 300, P.z - nz >> 3); easing 12, 16, 12.
//
// Frames: the pass 56 bytes (the vector at sp+16..+21, s0..s5 at sp+24..+44, ra at +48),
// the late camera 48 bytes (the vector at sp+16, s0..s4 at sp+24..+40, ra at +44). s0 = the
// scratchpad goals, s1 = &P, s2 = &O; the pass: s2, s3 = the spiral's radius and angle,
// s4 = the control block, s5 = the camera; the late camera: s3 = the camera, s4 = the
// control block.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece3/records.h"
#include "guest/setpiece3/routines.h"

using namespace psx;

namespace {
constexpr uint32_t late_camera = 0x8013E8A8;

constexpr uint32_t player_pos = gv_player + actor_rec::pos;
constexpr uint32_t obj_pos = gv_sp3_obj + sp3_obj_rec::pos;
constexpr uint32_t player_status = gv_player + player_rec::status_f2;
using C = sp3_ctl_rec;

// Goals from s0 = the scratchpad.
constexpr int16_t eye_x = 0x00, eye_y = 0x02, eye_z = 0x04;
constexpr int16_t look_x = 0x08, look_y = 0x0A, look_z = 0x0C;
constexpr int16_t vec_x = 16, vec_y = 18, vec_z = 20;     // the stack vector

constexpr int16_t spiral_below = -2592;
constexpr int16_t spiral_rise = -64;
constexpr int16_t follow_rise = -260, phase12_eye_rise = -1524, phase12_look_rise = -300;
constexpr int16_t phase13_eye_rise = -2424, phase13_look_drop = 2400;
constexpr int16_t late_rise = -1324, close_rise = -300;
constexpr uint32_t request_below = 51, camera_request = 4;
constexpr uint32_t late_far = 381;

constexpr uint32_t pass_done = 0x8013E880, late_done = 0x8013EA00;
static_assert(lo(gv_sp_eye_goal) == 0 && gv_sp_look_goal == gv_sp_eye_goal + look_x);
}  // namespace

// The vector from P toward O on the stack, made unit length in place (17 instructions, the
// call last): s2 := &O.
#define TOWARD_OBJECT()                                \
    r.lui(s2, hi(obj_pos));                            \
    r.addiu(s2, s2, lo(obj_pos));                      \
    r.lhu(v0, 0, s2);                                  \
    r.lhu(v1, 0, s1);                                  \
    r.lhu(a0, 4, s2);                                  \
    r.subu(v0, v0, v1);                                \
    r.lhu(v1, 4, s1);                                  \
    r.sh(v0, vec_x, sp);                               \
    r.subu(a0, a0, v1);                                \
    r.lhu(v0, 8, s2);                                  \
    r.lhu(v1, 8, s1);                                  \
    r.sh(a0, vec_y, sp);                               \
    r.subu(v0, v0, v1);                                \
    r.sh(v0, vec_z, sp);                               \
    r.addiu(a0, sp, vec_x);                            \
    JAL(res_normalize_vector, r.addiu(a1, sp, vec_x))

// d := (45 n) >> 8 for n in N (T scratch): 5 instructions.
#define TIMES_45_SHR8(D, N, T)  \
    r.sll(D, N, 2);             \
    r.addu(D, D, N);            \
    r.sll(T, D, 3);             \
    r.addu(D, T, D);            \
    r.sra(D, D, 8)

// d := (225 n) >> 10 (T scratch): 5 instructions.
#define TIMES_225_SHR10(D, N, T) \
    r.sll(D, N, 4);             \
    r.subu(D, D, N);            \
    r.sll(T, D, 4);             \
    r.subu(D, T, D);            \
    r.sra(D, D, 10)

// d := n / 4 toward zero (T scratch): 4 instructions.
#define QUARTER(D, N, T)        \
    r.sra(T, N, 31);            \
    r.srl(T, T, 30);            \
    r.addu(D, N, T);            \
    r.sra(D, D, 2)

// d := (3 a + b) / 4 toward zero from whole words (T scratch): 7 instructions.
#define THREE_TO_ONE(D, A, B, T) \
    r.sll(D, A, 1);             \
    r.addu(D, D, A);            \
    r.addu(D, D, B);            \
    QUARTER(D, D, T)

PSX_ROUTINE(8013E4B4, 8013E504, 8013E588, 8013E5BC, 8013E5E8, 8013E5FC, 8013E62C, 8013E678, 8013E858,
            8013E86C, 8013E880)
  BLOCK(0x8013E4B4, 18)
    r.addiu(sp, sp, -56);
    r.sw(s4, 40, sp);
    r.lui(s4, hi(gv_sp3_ctl));
    r.addiu(s4, s4, lo(gv_sp3_ctl));
    r.sw(s5, 44, sp);
    r.move(s5, a0);                                   // the camera record
    r.sw(ra, 48, sp);
    r.sw(s3, 36, sp);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.lui(s1, hi(player_pos));
    r.addiu(s1, s1, lo(player_pos));
    r.lbu(v0, C::phase, s4);
    r.lui(s0, hi(gv_sp_eye_goal));
    r.sltiu(v0, v0, 20);
    BNE(v0, zero, 0x8013E50C, r.nop());
  BLOCK(0x8013E4FC, 2)                                // phase 20 and above: the late-phase camera
    JAL(late_camera, r.move(a0, s5));
  BLOCK(0x8013E504, 2)
    J(0x8013E884, r.nop());
  BLOCK(0x8013E50C, 4)
    r.lbu(v0, C::gate, s4);
    r.nop();
    BEQ(v0, zero, 0x8013E634, r.nop());
  BLOCK(0x8013E51C, 5)
    r.lw(v0, 4, s1);
    r.nop();
    r.slti(v0, v0, spiral_below);
    BEQ(v0, zero, 0x8013E634, r.nop());
  // ---- the intro spiral ----
  BLOCK(0x8013E530, 22)
    r.lhu(v1, C::spiral_count, s4);                   // e
    r.lhu(v0, 0, s1);
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 4);
    r.addiu(a0, a0, 1024);
    r.andi(s3, a0, 0xFFF);                            // the angle
    r.sll(v1, v1, 5);
    r.addiu(s2, v1, 800);                             // r
    r.addiu(a1, v1, 500);                             // h
    r.sh(v0, look_x, s0);
    r.lhu(v0, 4, s1);
    r.nop();
    r.addiu(v0, v0, spiral_rise);
    r.sh(v0, look_y, s0);
    r.subu(v0, v0, a1);
    r.sh(v0, eye_y, s0);
    r.lhu(v0, 8, s1);
    r.nop();
    r.sh(v0, look_z, s0);
    JAL(res_cos, r.move(a0, s3));
  BLOCK(0x8013E588, 13)
    r.lhu(v1, look_x, s0);
    r.mult(v0, s2);
    r.mflo(v0);
    r.nop();
    r.nop();
    r.sra(v0, v0, 12);
    r.addu(v0, v1, v0);
    r.sh(v0, eye_x, s0);
    r.nop();
    r.nop();
    r.nop();
    JAL(res_sin, r.move(a0, s3));
  BLOCK(0x8013E5BC, 11)
    r.lhu(v1, look_z, s0);
    r.mult(v0, s2);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.addu(v0, v1, v0);
    r.sh(v0, eye_z, s0);
    r.move(a0, s5);
    r.li(a1, 2);
    r.li(a2, 2);
    JAL(res_ease_camera_target, r.li(a3, 2));
  BLOCK(0x8013E5E8, 5)
    r.move(a0, s5);
    r.li(a1, 2);
    r.li(a2, 2);
    JAL(res_ease_camera_eye, r.li(a3, 2));
  BLOCK(0x8013E5FC, 4)
    r.lhu(v0, C::spiral_count, s4);
    r.nop();
    BEQ(v0, zero, 0x8013E610, r.addiu(v0, v0, -1));
  BLOCK(0x8013E60C, 1)                                // the spiral closes in by one step
    r.sh(v0, C::spiral_count, s4);
  BLOCK(0x8013E610, 5)
    r.lhu(v0, C::spiral_count, s4);
    r.nop();
    r.sltiu(v0, v0, request_below);
    BEQ(v0, zero, pass_done, r.nop());
  BLOCK(0x8013E624, 2)
    JAL(res_issue_request, r.li(a0, camera_request));
  BLOCK(0x8013E62C, 2)
    J(pass_done, r.nop());
  // ---- the follow camera ----
  BLOCK(0x8013E634, 17)
    TOWARD_OBJECT();
  BLOCK(0x8013E678, 37)
    r.lh(t0, vec_x, sp);                              // nx
    r.lh(t1, vec_z, sp);                              // nz
    r.lhu(v0, 0, s1);
    TIMES_45_SHR8(v1, t0, a0);
    r.subu(v0, v0, v1);
    r.sh(v0, eye_x, s0);
    r.lhu(v0, 4, s1);
    r.nop();
    r.addiu(v0, v0, follow_rise);
    r.sh(v0, eye_y, s0);
    r.lhu(v0, 8, s1);
    TIMES_45_SHR8(v1, t1, a0);
    r.subu(v0, v0, v1);
    r.sh(v0, eye_z, s0);
    r.lhu(v0, 0, s2);                                 // look at the object
    r.nop();
    r.sh(v0, look_x, s0);
    r.lhu(v0, 4, s2);
    r.nop();
    r.sh(v0, look_y, s0);
    r.lhu(v0, 8, s2);
    r.nop();
    r.sh(v0, look_z, s0);
    r.lbu(v1, C::phase, s4);
    r.nop();
    r.addiu(v0, v1, -12);
    r.sltiu(v0, v0, 2);
    BEQ(v0, zero, 0x8013E820, r.nop());
  BLOCK(0x8013E70C, 17)                               // phases 12 and 13: closer behind the player
    r.lhu(v0, 0, s1);
    QUARTER(a0, t0, a0);
    r.subu(v0, v0, a0);
    r.sh(v0, eye_x, s0);
    r.lhu(v0, 8, s1);
    QUARTER(a0, t1, a0);
    r.subu(v0, v0, a0);
    r.sh(v0, eye_z, s0);
    r.li(v0, 12);
    BNE(v1, v0, 0x8013E7B0, r.nop());
  BLOCK(0x8013E750, 24)                               // phase 12: above the object
    r.lhu(v0, 0, s2);
    TIMES_225_SHR10(a0, t0, a1);
    r.subu(v0, v0, a0);
    r.sh(v0, eye_x, s0);
    r.lhu(v0, 4, s2);
    r.nop();
    r.addiu(v1, v0, phase12_eye_rise);
    r.sh(v1, eye_y, s0);
    r.addiu(v0, v0, phase12_look_rise);
    r.sh(v0, look_y, s0);
    r.lhu(v0, 8, s2);
    TIMES_225_SHR10(a0, t1, a1);
    r.subu(v0, v0, a0);
    r.sh(v0, eye_z, s0);
    J(0x8013E820, r.nop());
  BLOCK(0x8013E7B0, 28)                               // phase 13: high above, looking below
    r.lhu(v0, eye_y, s0);
    r.nop();
    r.addiu(v0, v0, phase13_eye_rise);
    r.sh(v0, eye_y, s0);
    r.lw(v0, 0, s1);
    r.lw(v1, 0, s2);
    THREE_TO_ONE(a0, v0, v1, a1);
    r.sh(a0, look_x, s0);
    r.lw(v0, 8, s1);
    r.lw(v1, 8, s2);
    THREE_TO_ONE(a0, v0, v1, a1);
    r.sh(a0, look_z, s0);
    r.lhu(v0, look_y, s0);
    r.nop();
    r.addiu(v0, v0, phase13_look_drop);
    r.sh(v0, look_y, s0);
  BLOCK(0x8013E820, 6)
    r.lui(v0, hi(player_status));
    r.lb(v0, lo(player_status), v0);
    r.nop();
    r.li(v1, 3);
    BNE(v0, v1, 0x8013E858, r.li(a1, 8));
  BLOCK(0x8013E838, 6)
    r.lui(v0, hi(gv_alt_mode));
    r.lbu(v0, lo(gv_alt_mode), v0);
    r.nop();
    r.li(v1, 1);
    BEQ(v0, v1, 0x8013E858, r.nop());
  BLOCK(0x8013E850, 2)
    JAL(res_prepare_camera, r.move(a0, s5));
  BLOCK(0x8013E858, 5)
    r.move(a0, s5);
    r.li(a1, 8);
    r.li(a2, 16);
    JAL(res_ease_camera_target, r.li(a3, 8));
  BLOCK(0x8013E86C, 5)
    r.move(a0, s5);
    r.li(a1, 8);
    r.li(a2, 16);
    JAL(res_ease_camera_eye, r.li(a3, 8));
  BLOCK(0x8013E880, 1)
    r.li(v0, 1);
  BLOCK(0x8013E884, 9)
    r.lw(ra, 48, sp);
    r.lw(s5, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

PSX_ROUTINE(8013E8A8, 8013E8F0, 8013E93C, 8013E9EC, 8013EA00)
  BLOCK(0x8013E8A8, 16)
    r.addiu(sp, sp, -48);
    r.sw(s3, 36, sp);
    r.move(s3, a0);                                   // the camera record
    r.sw(ra, 44, sp);
    r.sw(s4, 40, sp);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.lui(s4, hi(gv_sp3_ctl));
    r.addiu(s4, s4, lo(gv_sp3_ctl));
    r.lui(s1, hi(player_pos));
    r.addiu(s1, s1, lo(player_pos));
    r.lbu(v0, C::end_seq, s4);
    r.nop();
    BEQ(v0, zero, 0x8013E8F8, r.lui(s0, hi(gv_sp_eye_goal)));
  BLOCK(0x8013E8E8, 2)                                // the closing sequence sets the camera itself
    JAL(closing_frame, r.move(a0, s3));
  BLOCK(0x8013E8F0, 2)
    J(late_done, r.nop());
  BLOCK(0x8013E8F8, 17)
    TOWARD_OBJECT();
  BLOCK(0x8013E93C, 30)
    r.lh(t0, vec_x, sp);
    r.lh(t1, vec_z, sp);
    r.lhu(t2, 0, s1);
    r.lhu(t3, 4, s1);
    r.lhu(t4, 8, s1);
    r.li(a0, late_far);
    r.mult(t0, a0);
    r.mflo(v0);
    r.sra(v0, v0, 10);
    r.subu(v0, t2, v0);
    r.sh(v0, eye_x, s0);
    r.addiu(v0, t3, late_rise);
    r.sh(v0, eye_y, s0);
    r.mult(t1, a0);
    r.mflo(v0);
    r.sra(v0, v0, 10);
    r.subu(v0, t4, v0);
    r.sh(v0, eye_z, s0);
    r.lhu(v0, 0, s2);                                 // look at the object
    r.lhu(v1, 4, s2);
    r.lhu(a1, 8, s2);
    r.sh(v0, look_x, s0);
    r.sh(v1, look_y, s0);
    r.sh(a1, look_z, s0);
    r.lbu(v0, C::phase, s4);
    r.nop();
    r.addiu(v0, v0, -22);
    r.sltiu(v0, v0, 5);
    BEQ(v0, zero, 0x8013E9D8, r.nop());
  BLOCK(0x8013E9B4, 9)                                // phases 22..26: close behind the player
    r.sra(v0, t0, 3);
    r.subu(v0, t2, v0);
    r.sh(v0, eye_x, s0);
    r.addiu(v0, t3, close_rise);
    r.sh(v0, eye_y, s0);
    r.sra(v0, t1, 3);
    r.subu(v0, t4, v0);
    r.sh(v0, eye_z, s0);
    r.nop();
  BLOCK(0x8013E9D8, 5)
    r.move(a0, s3);
    r.li(a1, 12);
    r.li(a2, 16);
    JAL(res_ease_camera_target, r.li(a3, 12));
  BLOCK(0x8013E9EC, 5)
    r.move(a0, s3);
    r.li(a1, 12);
    r.li(a2, 16);
    JAL(res_ease_camera_eye, r.li(a3, 12));
  BLOCK(0x8013EA00, 9)
    r.li(v0, 1);
    r.lw(ra, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

#undef TOWARD_OBJECT
#undef TIMES_45_SHR8
#undef TIMES_225_SHR10
#undef QUARTER
#undef THREE_TO_ONE
