// The rotating blade task 0x80140B84 (a0 = task_rec T, v0 = 0): a scene model turning about
// x with two blades a quarter turn apart; a blade that reaches the player puts one collision
// body into the resident list 6, pushing him away from it.
//   - T +0x0C (the model, gv_scene_models entry) negative: nothing at all.
//   - T.timer (the angle) + T +0x0A (the speed), 16 bits, kept in 0..0x1000 (above 0x1000:
//     one turn back; below 0: one turn on); the model's rotation := (angle, 0, 0).
//   - The player is tested only while |model x - player x| is at most T +0x12. Point A =
//     (model z, model y), B = (player z, player y - height / 2 toward zero); for blade b = 0,
//     then 1, at g = angle + 0x400 b (above 0x1000: one turn back): res_task_calc_vector(A,
//     B, -g, out) hits when its v0 is at most T +0x10 (unsigned) and out +8 (the distance
//     along the blade, s32) is below T +0x0E (the reach).
//   - The first hit: push = (player x - model x, player y - out +4, player z - out +0),
//     normalised in place; a body from res_alloc_body (none: nothing more) gets the push
//     vector's 8 bytes in body_rec.push (its fourth halfword never written), the player's
//     position with x + 64 s (s = -1 when the model's x is below the player's, else +1),
//     class words 1 and 0x203 and radius T +0x0E; res_link_body(6, body, 0).
// Frame 80: the angles at sp+16, A +24, B +28, the three words of res_task_calc_vector's
// output +32, the push vector +48 (8 bytes), s0 (T) +56, s1 (the model) +60, s2 (the blade,
// then the side) +64, s3 (gv_player) +68, ra +72.
#include "psx_routine.h"
#include "guest/area11/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area11;

namespace {
constexpr int16_t speed = task_rec::arg_0a, model_index = task_rec::arg, reach = task_rec::arg_0e;
constexpr int16_t thickness = task_rec::arg_10, half_width = task_rec::work;
constexpr int16_t angles = 16, point_a = 24, point_b = 28, calc_out = 32, push = 48;
}  // namespace

// 10 instructions: v1 = the angle of blade s2 (the task's angle + 0x400 x s2, 16 bits); on
// to CALC unless it is above 0x1000 as s16.
#define BLADE_ANGLE(CALC)                                                  \
    r.sll(v0, s2, 10);                                                     \
    r.lhu(v1, task_rec::timer, s0);                                        \
    r.nop();                                                               \
    r.nop();                                                               \
    r.addu(v1, v1, v0);                                                    \
    r.sll(v0, v1, 16);                                                     \
    r.sra(v0, v0, 16);                                                     \
    r.slti(v0, v0, a11_blade_turn + 1);                                    \
    BNE(v0, zero, CALC, r.nop())

// 8 instructions: v0 = 0, the registers restored from the frame, return.
#define BLADE_RETURN()                                                     \
    r.move(v0, zero);                                                      \
    r.lw(ra, 72, sp);                                                      \
    r.lw(s3, 68, sp);                                                      \
    r.lw(s2, 64, sp);                                                      \
    r.lw(s1, 60, sp);                                                      \
    r.lw(s0, 56, sp);                                                      \
    JR(ra, r.addiu(sp, sp, 80))

PSX_ROUTINE(80140B84, 80140C18, 80140D0C, 80140D84, 80140DB8, 80140E28)
  BLOCK(0x80140B84, 11)
    r.addiu(sp, sp, -80);
    r.sw(s0, 56, sp);
    r.move(s0, a0);
    r.sw(ra, 72, sp);
    r.sw(s3, 68, sp);
    r.sw(s2, 64, sp);
    r.sw(s1, 60, sp);
    r.lh(v1, model_index, s0);
    r.nop();
    BLTZ(v1, 0x80140EB4, r.sll(v1, v1, 5));                // no model: nothing at all
  BLOCK(0x80140BB0, 10)
    r.lhu(v0, task_rec::timer, s0);                   // the angle + the speed, 16 bits
    r.lhu(a0, speed, s0);
    r.nop();
    r.addu(v0, v0, a0);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(a0, v0, a11_blade_turn + 1);
    BNE(a0, zero, 0x80140BE0, r.addiu(a0, v0, -a11_blade_turn));
  BLOCK(0x80140BD8, 2)
    J(0x80140BEC, r.sh(a0, task_rec::timer, s0));      // past a turn: one turn back
  BLOCK(0x80140BE0, 2)
    BGEZ(v0, 0x80140BEC, r.addiu(v0, v0, a11_blade_turn));
  BLOCK(0x80140BE8, 1)
    r.sh(v0, task_rec::timer, s0);                    // below 0: one turn on
  BLOCK(0x80140BEC, 11)
    r.lui(v0, hi(gv_scene_models));
    r.lw(v0, lo(gv_scene_models), v0);
    r.nop();
    r.addu(s1, v0, v1);                               // the model
    r.lhu(a0, task_rec::timer, s0);
    r.sh(zero, angles + 2, sp);
    r.sh(zero, angles + 4, sp);
    r.sh(a0, angles, sp);
    r.lw(a1, scene_model_rec::matrix, s1);
    JAL(res_make_rot_matrix, r.addiu(a0, sp, angles));
  BLOCK(0x80140C18, 11)
    r.lui(s3, hi(gv_player));
    r.addiu(s3, s3, lo(gv_player));
    r.lh(v0, scene_model_rec::pos, s1);
    r.nop();
    r.lw(v1, actor_rec::pos, s3);
    r.nop();
    r.subu(v0, v0, v1);                               // dx
    r.lh(a0, half_width, s0);
    r.nop();
    BGEZ(v0, 0x80140C48, r.nop());
  BLOCK(0x80140C44, 1)
    r.negu(v0, v0);
  BLOCK(0x80140C48, 3)
    r.slt(v0, a0, v0);
    BNE(v0, zero, 0x80140EB4, r.nop());                     // |dx| past the half-width
  BLOCK(0x80140C54, 21)
    r.lhu(v0, scene_model_rec::pos + 4, s1);          // A = (model z, model y)
    r.nop();
    r.sh(v0, point_a, sp);
    r.lhu(v0, scene_model_rec::pos + 2, s1);
    r.nop();
    r.sh(v0, point_a + 2, sp);
    r.lw(v0, actor_rec::pos + 8, s3);                 // B = (player z, player y - height / 2)
    r.nop();
    r.sh(v0, point_b, sp);
    r.lh(v0, actor_rec::height, s3);
    r.nop();
    r.nop();
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 1);
    r.lw(v1, actor_rec::pos + 4, s3);
    r.nop();
    r.subu(v1, v1, v0);
    r.sh(v1, point_b + 2, sp);
    r.nop();
    r.move(s2, zero);                                 // blade 0
  BLOCK(0x80140CA8, 10)
    BLADE_ANGLE(0x80140CD8);
  BLOCK(0x80140CD0, 2)
    r.nop();
    r.addiu(v1, v1, -a11_blade_turn);
  BLOCK(0x80140CD8, 13)
    r.nop();
    r.nop();
    r.negu(a2, v1);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);                                // -g
    r.addiu(a0, sp, point_a);
    r.addiu(a1, sp, point_b);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(res_task_calc_vector, r.addiu(a3, sp, calc_out));
  BLOCK(0x80140D0C, 5)
    r.lh(v1, thickness, s0);
    r.nop();
    r.sltu(v1, v1, v0);
    BNE(v1, zero, 0x80140E30, r.nop());                    // farther from the blade than its thickness
  BLOCK(0x80140D20, 6)
    r.lw(v0, calc_out + 8, sp);
    r.lh(v1, reach, s0);
    r.nop();
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x80140E30, r.nop());                    // not within the reach along it
  BLOCK(0x80140D38, 19)
    r.lhu(v0, actor_rec::pos, s3);                    // the push vector, away from the blade
    r.lhu(v1, scene_model_rec::pos, s1);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, push, sp);
    r.lhu(v0, actor_rec::pos + 4, s3);
    r.lhu(v1, calc_out + 4, sp);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, push + 2, sp);
    r.lhu(v0, actor_rec::pos + 8, s3);
    r.lhu(v1, calc_out, sp);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, push + 4, sp);
    r.addiu(a0, sp, push);
    r.nop();
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x80140D84, 6)
    r.lh(v0, scene_model_rec::pos, s1);
    r.lw(v1, actor_rec::pos, s3);
    r.nop();
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x80140DA0, r.li(s2, 1));                // the side s: +1
  BLOCK(0x80140D9C, 1)
    r.li(s2, -1);                                     // the model's x below the player's: -1
  BLOCK(0x80140DA0, 6)
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(res_alloc_body, r.nop());
  BLOCK(0x80140DB8, 2)
    BEQ(v0, zero, 0x80140E94, r.move(a1, v0));          // no free body: no hit this call
  BLOCK(0x80140DC0, 26)
    r.lw(v1, push, sp);                               // the push vector's 8 bytes
    r.lw(a0, push + 4, sp);
    r.sw(v1, body_rec::push, a1);
    r.sw(a0, body_rec::push + 4, a1);
    r.lw(v1, actor_rec::pos, s3);
    r.sll(a0, s2, 6);
    r.addu(v1, v1, a0);
    r.sw(v1, body_rec::pos, a1);                      // 64 from the player toward the model
    r.lw(v1, actor_rec::pos + 4, s3);
    r.nop();
    r.sw(v1, body_rec::pos + 4, a1);
    r.lw(v1, actor_rec::pos + 8, s3);
    r.nop();
    r.sw(v1, body_rec::pos + 8, a1);
    r.li(v1, a11_blade_class_a);
    r.sh(v1, body_rec::class_a, a1);
    r.li(v1, a11_blade_class_b);
    r.sh(v1, body_rec::class_b, a1);
    r.lhu(v1, reach, s0);
    r.nop();
    r.sh(v1, body_rec::radius, a1);
    r.li(a0, a11_blade_list);
    r.nop();
    r.nop();
    JAL(res_link_body, r.move(a2, zero));
  BLOCK(0x80140E28, 2)
    J(0x80140EB4, r.nop());
  BLOCK(0x80140E30, 7)
    r.addiu(s2, s2, 1);                               // the next blade
    r.slti(v0, s2, 2);
    r.nop();
    r.nop();
    r.nop();
    BEQ(v0, zero, 0x80140EB4, r.nop());               // both missed
  BLOCK(0x80140E4C, 10)
    BLADE_ANGLE(0x80140CD8);
  BLOCK(0x80140E74, 8)
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.addiu(v1, v1, -a11_blade_turn);
    J(0x80140CD8, r.nop());
  BLOCK(0x80140E94, 8)                               // no free body
    BLADE_RETURN();
  BLOCK(0x80140EB4, 8)
    BLADE_RETURN();
PSX_END
