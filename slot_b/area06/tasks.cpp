// area06's scene task handlers, reached through routine pointers of the resident program with
// the task_rec in a0; both return v0 = 0. E is main_rec.scene_entries + 56 x task_rec.entry.
//
// 0x80140738, entry box test: E.flags |= 0x8000; sound 0xB7 at E (res_play_sound_at) in every
// call while E's s16 +0x22 is 100; then, unless task_rec.link (k) picks an axis along which E
// is thinner than 64 (k 0 or 1: E.base_vec x; k 2 or 3: E.base_vec z; other k: never),
// res_task_test_point(k, box, 128) with the box (x, y + 32, z, vx + 96, vy + 64, vz + 96) of
// E's base position and vector, its answer dropped. Frame 48 bytes: the box at sp+16..27,
// s0 (E) at +32, s1 (the task) at +36, ra at +40.
//
// 0x8014090C, cyclic level ramp on L = task_rec.timer (4.12, 0..0x1000): task_rec.step 0..4
// picks a handler through the table at 0x80141838 (another step returns at once; a word
// that names none of the handlers leaves as a guest jump):
//   ramp up    L += arg +0x0A; past 0x1000: L 0, step 1 and nothing else; else apply(L).
//   hold       L + 1; past arg +0x0C: L 0x1000, step 2, sound 0xB4 at E; then E +0x08 := 0
//              and the model's level 0x1000.
//   ramp down  L -= arg +0x0E; below 0: L 0, step 3 and nothing else; else apply(L).
//   hold off   L + 1; past arg +0x10: L 0, step 0, sound 0xB5 at E; then E +0x08 := E +0x34
//              and the model's level 0.
//   idle       nothing.
// apply(L): E +0x08 := D - D x L / 4096 (D = E +0x34, the quotient rounded toward zero) and
// the model's level L. The model is gv_scene_models + 32 x E.model when E.model is not
// negative. Frame 24 bytes: s0 (E) at sp+16, ra at +20; a1 holds E for both sounds.
#include "psx_routine.h"
#include "guest/area06/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area07/task_steps.h"

using namespace psx;
using namespace area06;

namespace {
constexpr int16_t entry_mark = static_cast<int16_t>(0x8000);
constexpr int16_t sound_gate_value = 100;
constexpr int16_t box_sound = 0xB7, hold_sound = 0xB4, hold_off_sound = 0xB5;
constexpr int16_t thin = 64;
constexpr int16_t box = 16;
constexpr int16_t box_above = 32, box_wide = 96, box_high = 64;
constexpr int16_t test_mode = 128;
constexpr int16_t entry_shift = scene_entry_rec::base_vec + 2;   // E +0x08
constexpr int16_t full_level = 0x1000;
constexpr int16_t ramp_rate_up = task_rec::arg_0a, hold_time = task_rec::arg;
constexpr int16_t ramp_rate_down = task_rec::arg_0e, hold_off_time = task_rec::arg_10;
constexpr uint32_t box_done = 0x80140850;
constexpr uint32_t ramp_done = ramp_idle;
}  // namespace

// 3 instructions: the ramp passed its end: level 0 and the next step (in STEP), then out.
#define RAMP_END(B, STEP)                           \
  BLOCK((B), 3)                                     \
    r.sh(zero, task_rec::timer, a0);                \
    J(ramp_done, r.sh(STEP, task_rec::step, a0))

// 9 instructions at AT: a hold's counter (the timer) + 1; while it is not past the s16 at
// LIMIT of the task, on at GOES_ON.
#define HOLD_COUNT(AT, LIMIT, GOES_ON)              \
  BLOCK((AT), 9)                                    \
    r.lhu(v0, task_rec::timer, a0);                 \
    r.lh(v1, (LIMIT), a0);                          \
    r.addiu(v0, v0, 1);                             \
    r.sh(v0, task_rec::timer, a0);                  \
    r.sll(v0, v0, 16);                              \
    r.sra(v0, v0, 16);                              \
    r.slt(v0, v1, v0);                              \
    BEQ(v0, zero, (GOES_ON), r.nop())

// ---- entry box test ----
PSX_ROUTINE(80140738, 80140798, 8014084C)
  BLOCK(0x80140738, 22)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.sw(s1, 36, sp);
    r.sw(ra, 40, sp);
    r.move(s1, a0);
    TASK_SCENE_ENTRY(s0, s1, task_rec::entry, v1, s0);
    r.lhu(v0, scene_entry_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, entry_mark);
    r.sh(v0, scene_entry_rec::flags, s0);             // marked before any test
    r.lh(v1, entry_sound_gate, s0);
    r.li(v0, sound_gate_value);
    r.nop();
    BNE(v1, v0, 0x80140798, r.li(a0, box_sound));
  BLOCK(0x80140790, 2)
    JAL(res_play_sound_at, r.move(a1, s0));
  // ---- the axis the link picks: too thin along it, no test ----
  BLOCK(0x80140798, 4)
    r.lh(v1, task_rec::link, s1);
    r.nop();
    BLTZ(v1, 0x801407E8, r.slti(v0, v1, 4));
  BLOCK(0x801407A8, 2)
    BEQ(v0, zero, 0x801407E8, r.slti(v0, v1, 2));
  BLOCK(0x801407B0, 5)
    r.lh(a0, scene_entry_rec::base_vec, s0);
    r.nop();
    r.slti(a0, a0, thin);
    BEQ(v0, zero, 0x801407D4, r.nop());
  BLOCK(0x801407C4, 2)                                // k 0 or 1: x
    BNE(a0, zero, box_done, r.move(v0, zero));
  BLOCK(0x801407CC, 2)
    J(0x801407E8, r.nop());
  BLOCK(0x801407D4, 5)                                // k 2 or 3: z
    r.lh(v0, scene_entry_rec::base_vec + 4, s0);
    r.nop();
    r.slti(v0, v0, thin);
    BNE(v0, zero, box_done, r.move(v0, zero));
  // ---- the box around the entry ----
  BLOCK(0x801407E8, 25)
    r.lhu(v0, scene_entry_rec::base_pos, s0);
    r.lhu(v1, scene_entry_rec::base_pos + 2, s0);
    r.sh(v0, box, sp);
    r.addiu(v1, v1, box_above);
    r.sh(v1, box + 2, sp);
    r.lhu(v0, scene_entry_rec::base_pos + 4, s0);
    r.nop();
    r.sh(v0, box + 4, sp);
    r.lhu(v0, scene_entry_rec::base_vec, s0);
    r.nop();
    r.addiu(v0, v0, box_wide);
    r.sh(v0, box + 6, sp);
    r.lhu(v0, scene_entry_rec::base_vec + 2, s0);
    r.nop();
    r.addiu(v0, v0, box_high);
    r.sh(v0, box + 8, sp);
    r.lhu(v0, scene_entry_rec::base_vec + 4, s0);
    r.nop();
    r.addiu(v0, v0, box_wide);
    r.sh(v0, box + 10, sp);
    r.lh(a0, task_rec::link, s1);
    r.addiu(a1, sp, box);
    r.li(a2, test_mode);
    JAL(res_task_test_point, r.nop());
  BLOCK(0x8014084C, 1)
    r.move(v0, zero);
  BLOCK(0x80140850, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- cyclic level ramp ----
PSX_ROUTINE(8014090C, 80140970, 801409A4, 801409E0, 80140A0C, 80140A8C, 80140AC0, 80140AE8)
  BLOCK(0x8014090C, 18)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    TASK_SCENE_ENTRY(s0, a0, task_rec::entry, v1, s0);
    r.lh(v1, task_rec::step, a0);
    r.nop();
    r.move(a1, s0);                                   // the sounds' position
    r.sltiu(v0, v1, 5);
    r.nop();
    BEQ(v0, zero, ramp_done, r.sll(v1, v1, 2));       // step 5 or more, or negative
  BLOCK(0x80140954, 7)
    r.lui(v0, hi(level_ramp_table));
    r.addiu(v0, v0, lo(level_ramp_table));
    r.addu(v1, v1, v0);
    r.lw(v0, 0, v1);
    r.nop();
    JR_TABLE(v0, r.nop(), ramp_up, ramp_hold, ramp_down, ramp_hold_off, ramp_idle);
  // ---- ramp up ----
  BLOCK(0x80140970, 10)
    r.lhu(v0, task_rec::timer, a0);
    r.lhu(v1, ramp_rate_up, a0);
    r.li(t0, 1);
    r.addu(v0, v0, v1);
    r.sh(v0, task_rec::timer, a0);
    r.sll(a2, v0, 16);
    r.sra(a2, a2, 16);
    r.slti(a2, a2, full_level + 1);
    BNE(a2, zero, 0x80140A3C, r.nop());
  RAMP_END(0x80140998, t0);
  // ---- hold at the full level ----
  HOLD_COUNT(0x801409A4, hold_time, 0x801409E0);
  BLOCK(0x801409C8, 6)
    r.li(v0, full_level);
    r.sh(v0, task_rec::timer, a0);
    r.li(v0, 2);
    r.sh(v0, task_rec::step, a0);
    JAL(res_play_sound_at, r.li(a0, hold_sound));
  BLOCK(0x801409E0, 4)
    r.lh(v1, scene_entry_rec::model, s0);
    r.sh(zero, entry_shift, s0);
    BLTZ(v1, ramp_done, r.sll(v1, v1, 5));
  BLOCK(0x801409F0, 7)
    r.lui(v0, hi(gv_scene_models));
    r.lw(v0, lo(gv_scene_models), v0);
    r.nop();
    r.addu(v1, v1, v0);
    r.li(v0, full_level);
    J(ramp_done, r.sh(v0, scene_model_level, v1));
  // ---- ramp down ----
  BLOCK(0x80140A0C, 9)
    r.lhu(v0, task_rec::timer, a0);
    r.lhu(v1, ramp_rate_down, a0);
    r.li(t0, 3);
    r.subu(v0, v0, v1);
    r.sh(v0, task_rec::timer, a0);
    r.sll(a3, v0, 16);
    r.sra(a3, a3, 16);
    BGEZ(a3, 0x80140A48, r.lh(v1, entry_full_shift, s0));
  RAMP_END(0x80140A30, t0);
  // ---- apply(L): the entry's shift and the model's level from L in v0 ----
  BLOCK(0x80140A3C, 3)
    r.lh(v1, entry_full_shift, s0);
    r.sll(a3, v0, 16);
    r.sra(a3, a3, 16);
  BLOCK(0x80140A48, 4)
    r.mult(v1, a3);
    r.mflo(a2);
    BGEZ(a2, 0x80140A5C, r.nop());
  BLOCK(0x80140A58, 1)
    r.addiu(a2, a2, 4095);                            // toward zero
  BLOCK(0x80140A5C, 5)
    r.sra(a2, a2, 12);
    r.lh(t1, scene_entry_rec::model, s0);
    r.subu(v1, v1, a2);
    BLTZ(t1, ramp_done, r.sh(v1, entry_shift, s0));
  BLOCK(0x80140A70, 7)
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.sll(t1, t1, 5);
    r.addu(v1, v1, t1);
    r.sh(v0, scene_model_level, v1);
    J(ramp_done, r.nop());
  // ---- hold off ----
  HOLD_COUNT(0x80140A8C, hold_off_time, 0x80140AC0);
  BLOCK(0x80140AB0, 4)
    r.sh(zero, task_rec::timer, a0);
    r.sh(zero, task_rec::step, a0);
    JAL(res_play_sound_at, r.li(a0, hold_off_sound));
  BLOCK(0x80140AC0, 5)
    r.lhu(v0, entry_full_shift, s0);
    r.lh(v1, scene_entry_rec::model, s0);
    r.sh(v0, entry_shift, s0);
    BLTZ(v1, ramp_done, r.sll(v1, v1, 5));
  BLOCK(0x80140AD4, 5)
    r.lui(v0, hi(gv_scene_models));
    r.lw(v0, lo(gv_scene_models), v0);
    r.nop();
    r.addu(v1, v1, v0);
    r.sh(zero, scene_model_level, v1);
  BLOCK(0x80140AE8, 5)
    r.move(v0, zero);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
