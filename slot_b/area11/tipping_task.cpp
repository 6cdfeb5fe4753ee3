// The tipping model's two task routines (a0 = task_rec T, v0 = 0). T's scene entry E is
// main_rec.scene_entries + 56 x T.entry; its linked task L is main_rec.tasks + 24 x T +0x12,
// whose timer (+0x06) leaving 0 fires the tipping. T.timer is the tip angle, T.link the
// angle added per tipping call, T +0x0C the scene model turned (negative: none).
//
// Rest rule (E reshaped when the model comes to rest; w, h = E +0x06, +0x08 before, 16 bits):
//   E +0x00 := E +0x24 - w + 0x40, E +0x06 := 0x40, E +0x08 := h + 2w.
// Turning the model: the angles (0, 0, -T.timer) at sp+16 into the rotation of the model's
//   matrix_rec (gv_scene_models entry [T +0x0C], +0x1C) by res_make_rot_matrix.
//
// 0x801408E0 (set-up): E's current position := its base position. L.timer 0: step 4 and
//   angle 0. Else step 1 and angle 0x400, the rest rule, the model turned. Frame 32: the
//   angles at sp+16, ra +24.
// 0x801409F8 (step): step 4 waits for L.timer (then step 5, from the next call on); step 5
//   adds the speed to the angle, plays 0xB7 when the new angle is exactly 3 x the speed, and
//   past 0x400 holds it there with step 1, the rest rule and bit 15 of E.flags cleared; the
//   model is turned on every step-5 call. Other steps do nothing. Frame 40: the angles at
//   sp+16, s0 (T) +24, s1 (E) +28, ra +32.
#include "psx_routine.h"
#include "guest/area11/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area11/task_words.h"

using namespace psx;
using namespace area11;

namespace {
constexpr int16_t speed = task_rec::link, model_index = task_rec::arg;
constexpr int16_t angles = 16;
constexpr uint32_t setup_zero = 0x801409DC, setup_end = 0x801409E8;
constexpr uint32_t step4 = 0x80140A50, step5 = 0x80140A88, step_sound = 0x80140AC4;
constexpr uint32_t step_turn = 0x80140B20, step_fire = 0x80140B68, step_end = 0x80140B6C;
}  // namespace

// 11 instructions: the rest rule on the entry E through v0, v1 and a2.
#define TIP_REST_RULE(E)                                                   \
    r.lhu(v0, scene_entry_rec::base_vec, E);          /* w */              \
    r.lhu(v1, scene_entry_rec::cur_pos, E);                                \
    r.lhu(a2, scene_entry_rec::base_vec + 2, E);      /* h */              \
    r.subu(v1, v1, v0);                                                    \
    r.addiu(v1, v1, a11_tip_rest_width);                                   \
    r.sh(v1, scene_entry_rec::base_pos, E);                                \
    r.li(v1, a11_tip_rest_width);                                          \
    r.sh(v1, scene_entry_rec::base_vec, E);                                \
    r.sll(v0, v0, 1);                                                      \
    r.addu(a2, a2, v0);                                                    \
    r.sh(a2, scene_entry_rec::base_vec + 2, E)

// The model turned to minus the angle of task T, in two blocks (the second at CALL_BLOCK, of
// CALL_COUNT instructions), 8 + 6 instructions; END when T +0x0C is negative; the caller
// writes the res_make_rot_matrix call (a0 = the angles, a1 = the matrix) after it. The x and y angles are stored by the
// caller.
#define TIP_TURN_MODEL(T, END, CALL_BLOCK, CALL_COUNT)                                 \
    r.lhu(v0, task_rec::timer, T);                                         \
    r.nop();                                                               \
    r.negu(v0, v0);                                                        \
    r.sh(v0, angles + 4, sp);                                              \
    r.lh(v0, model_index, T);                                              \
    r.nop();                                                               \
    BLTZ(v0, END, r.sll(v0, v0, 5));                  /* no model */       \
  BLOCK(CALL_BLOCK, CALL_COUNT)                                            \
    r.lui(v1, hi(gv_scene_models));                                        \
    r.lw(v1, lo(gv_scene_models), v1);                                     \
    r.nop();                                                               \
    r.addu(v0, v1, v0);                                                    \
    r.lw(a1, scene_model_rec::matrix, v0);                                 \
    r.addiu(a0, sp, angles)

PSX_ROUTINE(801408E0, 801409D4)
  BLOCK(0x801408E0, 28)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    TASK_SCENE_ENTRY(a1, a0, task_rec::entry, v1, a1);  // E
    A11_COPY_XYZ(a1, scene_entry_rec::base_pos, scene_entry_rec::cur_pos);   // the current position from the base
    A11_LINKED_TIMER(a0, a2);
    BEQ(v0, zero, setup_zero, r.li(v0, a11_tip_rest_angle));   // not fired yet
  BLOCK(0x80140950, 24)                               // already fired: at rest
    r.sh(v0, task_rec::timer, a0);
    r.li(v0, a11_tip_rest_step);
    r.sh(v0, task_rec::step, a0);
    TIP_REST_RULE(a1);
    r.sh(zero, angles, sp);
    r.sh(zero, angles + 2, sp);
    TIP_TURN_MODEL(a0, setup_end, 0x801409B0, 9);
    r.nop();
    JAL(res_make_rot_matrix, r.nop());
  BLOCK(0x801409D4, 2)
    J(setup_end, r.nop());
  BLOCK(setup_zero, 3)                                // wait for the linked task
    r.li(v1, a11_tip_wait_step);
    r.sh(v1, task_rec::step, a0);
    r.sh(zero, task_rec::timer, a0);
  BLOCK(setup_end, 4)
    r.move(v0, zero);
    r.lw(ra, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(801409F8, 80140AC4, 80140B60)
  BLOCK(0x801409F8, 17)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 32, sp);
    r.sw(s1, 28, sp);
    TASK_SCENE_ENTRY(s1, s0, task_rec::entry, v1, a0);  // E
    r.lh(v1, task_rec::step, s0);
    r.li(v0, a11_tip_wait_step);
    BEQ(v1, v0, step4, r.nop());
  BLOCK(0x80140A3C, 3)
    r.li(v0, a11_tip_moving_step);
    BEQ(v1, v0, step5, r.nop());
  BLOCK(0x80140A48, 2)
    J(step_end, r.nop());                             // any other step: nothing
  BLOCK(step4, 12)                                    // 4: wait for the linked task
    A11_LINKED_TIMER(s0, a0);
    BNE(v0, zero, step_fire, r.li(v0, a11_tip_moving_step));
  BLOCK(0x80140A80, 2)
    J(step_end, r.nop());
  BLOCK(step5, 13)                                    // 5: tipping
    r.sh(zero, angles, sp);
    r.sh(zero, angles + 2, sp);
    r.lhu(v0, task_rec::timer, s0);
    r.lhu(v1, speed, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, task_rec::timer, s0);                    // angle + speed, 16 bits
    r.lh(v1, speed, s0);
    r.lh(v0, task_rec::timer, s0);
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    BNE(v0, a0, step_sound, r.nop());                 // not 3 x the speed
  BLOCK(0x80140ABC, 2)
    JAL(res_play_sound, r.li(a0, a11_tip_sound));
  BLOCK(step_sound, 5)
    r.lh(v0, task_rec::timer, s0);
    r.nop();
    r.slti(v0, v0, a11_tip_rest_angle + 1);
    BNE(v0, zero, step_turn, r.li(v0, a11_tip_rest_angle));   // not past a quarter turn
  BLOCK(0x80140AD8, 18)                               // at rest
    r.sh(v0, task_rec::timer, s0);
    r.li(v0, a11_tip_rest_step);
    r.sh(v0, task_rec::step, s0);
    TIP_REST_RULE(s1);
    r.lhu(v0, scene_entry_rec::flags, s1);
    r.nop();
    r.andi(v0, v0, 0x7FFF);                           // bit 15 cleared
    r.sh(v0, scene_entry_rec::flags, s1);
  BLOCK(step_turn, 8)
    TIP_TURN_MODEL(s0, step_end, 0x80140B40, 8);
    JAL(res_make_rot_matrix, r.nop());
  BLOCK(0x80140B60, 2)
    J(step_end, r.nop());
  BLOCK(step_fire, 1)
    r.sh(v0, task_rec::step, s0);                     // v0 = 5: tipping from the next call on
  BLOCK(step_end, 6)
    r.move(v0, zero);
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
