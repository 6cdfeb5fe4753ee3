// The step handler of a scene task that moves a pair of consecutive scene entries (guest
// 0x8014296C; a0 = task_rec, v0 = 0 on every return; one step per call).
//
// E0 = main_rec.scene_entries + 56 * task_rec.entry, E1 = E0 + 56; the task's parameters:
// A = +0x0A calls of the move, C = +0x0C distance along z, B = +0x0E end value of the ramp,
// P = +0x10 calls of the ramp, the continuing sound's handle at +0x14.
//   step 0  waits until the linked task (main_rec.tasks + 24 * task_rec.link) is in step 1:
//           then step 1, timer 0 and res_start_sound(0, 127), whose handle goes to +0x14;
//   step 1  timer + 1; while t <= A both base z (+0x04) := current z (+0x28) + t * C / A,
//           E1's scene model (when E1 +0x0E is not negative) getting E1's value at its
//           +0x14; on the call after: step 2, timer 0, res_stop_sound(127, handle),
//           res_play_sound(107), and start + C committed into +0x04 and +0x28 of both;
//   step 2  timer + 1; +0x2E of both entries := 360 - t * (360 - B) / P; once t > P, step 3
//           with the timer at P (the value then written is B);
//   other   nothing.
// Every product is the low word of a signed multiply and every quotient the guest's signed
// division (a zero divisor gives its quotient, not a fault). No index is bounded.
//
// Frame 32 bytes: s0 at sp+16 (E0, then E1), s1 at sp+20 (the task), s2 at sp+24 (gv_main +
// 0x8000, from which main_rec's upper fields are reached), ra at sp+28.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t entries_off = static_cast<int16_t>(main_rec::scene_entries - 0x8000);
constexpr int16_t tasks_off = static_cast<int16_t>(main_rec::tasks - 0x8000);
constexpr int16_t move_calls = task_rec::arg_0a;       // A
constexpr int16_t distance = task_rec::arg;            // C
constexpr int16_t ramp_end = task_rec::arg_0e;         // B
constexpr int16_t ramp_calls = task_rec::arg_10;       // P
constexpr int16_t handle = 0x14;
constexpr int16_t base_z = scene_entry_rec::base_pos + 4;
constexpr int16_t cur_z = scene_entry_rec::leg_start + 4;
constexpr int16_t next_entry = scene_entry_rec::size;
constexpr int16_t model_z = scene_model_rec::pos + 4;
constexpr int16_t sound_move = 127, sound_arrive = 107;
constexpr int16_t ramp_start = 360;
}  // namespace

PSX_ROUTINE(8014296C, 80142A20, 80142A60, 80142A68)
  BLOCK(0x8014296C, 20)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(s2, 24, sp);
    r.la(s2, gv_main);
    r.ori(v0, zero, 0x8000);
    r.addu(s2, s2, v0);
    r.sw(ra, 28, sp);
    r.sw(s0, 16, sp);
    r.lh(v0, task_rec::entry, s1);
    r.lw(v1, entries_off, s2);
    r.sll(a0, v0, 3);
    r.subu(a0, a0, v0);
    r.sll(a0, a0, 3);
    r.addu(s0, a0, v1);                               // E0
    r.lh(v1, task_rec::step, s1);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80142A28, r.slti(v0, v1, 2));
  BLOCK(0x801429BC, 2)
    BNE(v0, zero, 0x801429D4, r.li(v0, 2));
  BLOCK(0x801429C4, 2)
    BEQ(v1, v0, 0x80142BBC, r.nop());
  BLOCK(0x801429CC, 2)
    J(0x80142CB0, r.nop());
  BLOCK(0x801429D4, 2)
    BLTZ(v1, 0x80142CB0, r.nop());
    // ---- step 0: wait for the linked task's step 1 ----
  BLOCK(0x801429DC, 12)
    r.lw(v0, tasks_off, s2);
    r.lh(v1, task_rec::link, s1);
    r.nop();
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);
    r.lh(v1, task_rec::step, a0);
    r.nop();
    r.li(v0, 1);
    BNE(v1, v0, 0x80142CB0, r.nop());
  BLOCK(0x80142A0C, 5)
    r.sh(v1, task_rec::step, s1);
    r.sh(zero, task_rec::timer, s1);
    r.move(a0, zero);
    JAL(res_start_sound, r.li(a1, sound_move));
  BLOCK(0x80142A20, 2)
    J(0x80142CB0, r.sh(v0, handle, s1));
    // ---- step 1: the move ----
  BLOCK(0x80142A28, 9)
    r.lhu(v0, task_rec::timer, s1);
    r.lh(v1, move_calls, s1);
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);                                // t
    r.slt(v1, v1, v0);
    BEQ(v1, zero, 0x80142AD8, r.li(a0, sound_move));
  BLOCK(0x80142A4C, 5)
    r.li(v0, 2);                                      // arrived
    r.sh(v0, task_rec::step, s1);
    r.sh(zero, task_rec::timer, s1);
    JAL(res_stop_sound, r.lh(a1, handle, s1));
  BLOCK(0x80142A60, 2)
    JAL(res_play_sound, r.li(a0, sound_arrive));
  BLOCK(0x80142A68, 19)
    r.lhu(v0, cur_z, s0);                             // start + C into both of E0's z
    r.lhu(v1, distance, s1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, base_z, s0);
    r.sh(v0, cur_z, s0);
    r.lh(v0, task_rec::entry, s1);
    r.lw(v1, entries_off, s2);
    r.sll(a0, v0, 3);
    r.subu(a0, a0, v0);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v1);
    r.addiu(s0, a0, next_entry);                      // E1
    r.lhu(v0, distance, s1);
    r.lhu(v1, cur_z, s0);
    r.lh(a0, scene_entry_rec::model, s0);
    r.addu(v0, v0, v1);
    BLTZ(a0, 0x80142ACC, r.sh(v0, base_z, s0));
  BLOCK(0x80142AB4, 6)
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.nop();
    r.sll(a0, a0, 5);
    r.addu(a0, a0, v1);
    r.sh(v0, model_z, a0);
  BLOCK(0x80142ACC, 3)
    r.lhu(v0, base_z, s0);
    J(0x80142CB0, r.sh(v0, cur_z, s0));
  BLOCK(0x80142AD8, 9)
    r.lh(v1, distance, s1);
    r.lh(a0, move_calls, s1);
    r.nop();
    r.mult(v0, v1);
    r.mflo(v0);
    r.nop();
    r.nop();
    DIV_CHECKED(0x80142AF4, v0, a0);
  BLOCK(0x80142B18, 15)
    r.mflo(v0);                                       // t * C / A
    r.lhu(v1, cur_z, s0);
    r.nop();
    r.addu(v0, v1, v0);
    r.sh(v0, base_z, s0);
    r.lh(v0, task_rec::timer, s1);
    r.lh(v1, distance, s1);
    r.nop();
    r.mult(v0, v1);
    r.lh(a0, move_calls, s1);
    r.mflo(v0);
    r.nop();
    r.nop();
    DIV_CHECKED(0x80142B4C, v0, a0);
  BLOCK(0x80142B70, 13)
    r.mflo(a1);
    r.lh(v0, task_rec::entry, s1);
    r.lw(v1, entries_off, s2);
    r.sll(a0, v0, 3);
    r.subu(a0, a0, v0);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v1);
    r.addiu(s0, a0, next_entry);                      // E1
    r.lhu(v0, cur_z, s0);
    r.lh(v1, scene_entry_rec::model, s0);
    r.addu(v0, a1, v0);
    BLTZ(v1, 0x80142CB0, r.sh(v0, base_z, s0));
  BLOCK(0x80142BA4, 6)
    r.lui(a0, hi(gv_scene_models));
    r.lw(a0, lo(gv_scene_models), a0);
    r.sll(v1, v1, 5);
    r.addu(v1, v1, a0);
    J(0x80142CB0, r.sh(v0, model_z, v1));
    // ---- step 2: the ramp ----
  BLOCK(0x80142BBC, 9)
    r.lhu(v0, task_rec::timer, s1);
    r.lh(v1, ramp_calls, s1);
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v1, v1, v0);
    BEQ(v1, zero, 0x80142BF0, r.li(v0, 3));
  BLOCK(0x80142BE0, 4)
    r.sh(v0, task_rec::step, s1);                     // over: step 3, the timer at P
    r.lhu(v0, ramp_calls, s1);
    r.nop();
    r.sh(v0, task_rec::timer, s1);
  BLOCK(0x80142BF0, 11)
    r.lh(v0, task_rec::timer, s1);
    r.lh(v1, ramp_end, s1);
    r.li(a0, ramp_start);
    r.subu(v1, a0, v1);
    r.mult(v0, v1);
    r.lh(a1, ramp_calls, s1);
    r.mflo(v0);
    r.nop();
    r.nop();
    DIV_CHECKED(0x80142C14, v0, a1);
  BLOCK(0x80142C38, 14)
    r.mflo(v0);
    r.subu(v0, a0, v0);
    r.sh(v0, scene_entry_rec::value_2e, s0);
    r.lh(v0, task_rec::timer, s1);
    r.lh(v1, ramp_end, s1);
    r.nop();
    r.subu(v1, a0, v1);
    r.mult(v0, v1);
    r.lh(a1, ramp_calls, s1);
    r.mflo(v0);
    r.nop();
    r.nop();
    DIV_CHECKED(0x80142C68, v0, a1);
  BLOCK(0x80142C8C, 9)
    r.mflo(v1);
    r.lh(v0, task_rec::entry, s1);
    r.lw(a1, entries_off, s2);
    r.sll(a2, v0, 3);
    r.subu(a2, a2, v0);
    r.sll(a2, a2, 3);
    r.addu(s0, a2, a1);                               // E0 again
    r.subu(v1, a0, v1);
    r.sh(v1, scene_entry_rec::size + scene_entry_rec::value_2e, s0);
  BLOCK(0x80142CB0, 7)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
