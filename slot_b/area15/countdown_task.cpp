// area15's countdown scene event task 0x8013FD2C (a0 = task_rec T, v0 = 0 on every path); E is
// the task's scene entry, main_rec reached through s2 = 0x800F4350 (gv_main + 0x8000).
//   step 0, E +0x1E negative (idle): on frames that are multiples of 10 one draw of
//          gv_rand_seed and res_play_sound_at(0xB5 + bits 8-9 of it, E).
//   step 0, E +0x1E not negative: res_shake_camera(0), timer + 1; past T +0x16 the event
//          fires: E's flags bit 15, step 1, timer 0, res_start_vibration(0, 1, 3),
//          res_select_event_item(0), main_rec.play_state 7, the player's touch_entry -1, and
//          for E.model m not negative: model m's +0x16 := 0, res_model_at_point(E, m, 1).
//   step 1: timer + 1 = t. Up to 90: for each listed entry (indices T +0x0A, +0x0C, +0x0E,
//          negative: none) its +0x2C one further from 0 (0 goes to -1), the third's +0x1C + 1;
//          the linked task L = T +0x14 (negative: none) gets +0x0A := L - t L / 90 (toward
//          zero). Past 90: step 2, each listed entry set to mode 1, L's +0x0A := 0.
//   other steps: nothing.
// The listed entries are walked by one loop (t1: 1 while the sequence runs, t2: slot 0..2,
// t3: the slot's index word). Frame 40: s0 (T) +16, s1 (E) +20, s2 +24, s3 (1) +28, ra +32.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"
#include "slot_b/area07/task_steps.h"

using namespace psx;

namespace {
constexpr uint32_t main_hi = gv_main + 0x8000;                      // s2
constexpr int16_t play_state = main_rec::play_state - 0x8000;
constexpr int16_t entries = main_rec::scene_entries - 0x8000;
constexpr int16_t tasks = main_rec::tasks - 0x8000;
constexpr int16_t frame_count = static_cast<int16_t>(main_rec::frame_count - 0x8000);
constexpr uint32_t player_touch = gv_player + actor_rec::touch_entry;
constexpr int16_t delay = task_rec::work_16, linked = task_rec::work_14, slots = task_rec::arg_0a;
constexpr int16_t ramp = task_rec::arg_0a;                          // the linked task's field
constexpr int16_t entry_wait = scene_entry_rec::gate;              // +0x1E
constexpr int16_t entry_sway = 0x2C, entry_count = 0x1C;
constexpr uint32_t idle_sound = 0xB5;
constexpr int16_t sequence_calls = 90;
constexpr uint32_t done = 0x80140028, next_slot = 0x8013FF88;
}  // namespace

// The body "carries the same guest code for the blocks reachable from its extra entries (8013FDA8, 8013FDCC,
// 8013FDEC, 8013FDF4, 8013FE18, 8013FE38, 8013FE94, 80140028)".
PSX_BODY_ACCEPTS(8013FD2C, 8013FDA8, 8013FDCC, 8013FDEC, 8013FDF4, 8013FE18, 8013FE38, 8013FE94, 80140028)
PSX_ROUTINE(8013FD2C, 8013FDA8, 8013FDEC, 8013FDF4, 8013FE38, 8013FE94)
  BLOCK(0x8013FD2C, 21)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.lui(s2, hi(main_hi));
    r.addiu(s2, s2, lo(main_hi));
    TASK_SCENE_ENTRY(s1, s0, task_rec::entry, v1, s1);
    r.li(s3, 1);
    r.lh(v1, task_rec::step, s0);
    BEQ(v1, s3, 0x8013FE9C, r.nop());
  BLOCK(0x8013FD80, 2)
    BEQ(v1, zero, 0x8013FD90, r.nop());
  BLOCK(0x8013FD88, 2)
    J(done, r.nop());
  BLOCK(0x8013FD90, 4)                                 // step 0: waiting
    r.lh(v0, entry_wait, s1);
    r.nop();
    BLTZ(v0, 0x8013FE40, r.lui(v1, 0xCCCC));
  BLOCK(0x8013FDA0, 2)
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x8013FDA8, 9)                                 // the countdown
    r.lhu(v0, task_rec::timer, s0);
    r.lh(v1, delay, s0);
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v1, v0);
    BEQ(v0, zero, done, r.move(a0, zero));
  BLOCK(0x8013FDCC, 8)                                 // the event fires
    r.lhu(v0, scene_entry_rec::flags, s1);
    r.ori(v0, v0, 0x8000);
    r.sh(v0, scene_entry_rec::flags, s1);
    r.sh(s3, task_rec::step, s0);
    r.sh(zero, task_rec::timer, s0);
    r.move(a1, s3);
    JAL(res_start_vibration, r.li(a2, 3));
  BLOCK(0x8013FDEC, 2)
    JAL(res_select_event_item, r.move(a0, zero));
  BLOCK(0x8013FDF4, 9)
    r.li(v0, event_start_play_state);
    r.sw(v0, play_state, s2);
    r.li(v0, -1);
    r.lui(v1, hi(player_touch));
    r.sh(v0, lo(player_touch), v1);
    r.lh(v0, scene_entry_rec::model, s1);
    r.nop();
    BLTZ(v0, 0x8013FE38, r.move(a0, s1));
  BLOCK(0x8013FE18, 8)                                 // the entry's model
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.sll(v0, v0, 5);
    r.addu(v0, v1, v0);
    r.sh(zero, scene_model_rec::flag_16, v0);
    r.lh(a1, scene_entry_rec::model, s1);
    JAL(res_model_at_point, r.li(a2, 1));
  BLOCK(0x8013FE38, 2)
    J(done, r.nop());
  BLOCK(0x8013FE40, 11)                                // idle: a sound on every tenth frame
    r.lw(v0, frame_count, s2);
    r.ori(v1, v1, 0xCCCD);
    r.multu(v0, v1);
    r.mfhi(v1);
    r.srl(v1, v1, 3);
    r.sll(a0, v1, 2);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 1);
    r.subu(v0, v0, a0);
    BNE(v0, zero, done, r.lui(v1, hi(gv_rand_seed)));
  BLOCK(0x8013FE6C, 10)
    r.lhu(v0, lo(gv_rand_seed), v1);
    SEED_STEP(v0, a0, lo(gv_rand_seed), v1);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 3);
    r.addiu(a0, v0, idle_sound);
    JAL(res_play_sound_at, r.move(a1, s1));
  BLOCK(0x8013FE94, 2)
    J(done, r.nop());
  BLOCK(0x8013FE9C, 9)                                 // step 1: the sequence
    r.lhu(v0, task_rec::timer, s0);
    r.addiu(t3, s0, slots);
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(a3, v0, 16);
    r.sra(a3, a3, 16);                                 // t
    r.slti(t1, a3, sequence_calls + 1);
    BNE(t1, zero, 0x8013FED0, r.move(t2, zero));
  BLOCK(0x8013FEC0, 4)                                 // past 90: finished
    r.li(v0, 2);
    r.sh(v0, task_rec::step, s0);
    r.nop();                                           // filler
    r.nop();
  BLOCK(0x8013FED0, 4)                                 // each listed entry
    r.lh(v1, 0, t3);
    r.nop();
    BLTZ(v1, next_slot, r.nop());
  BLOCK(0x8013FEE0, 9)
    r.lw(v0, entries, s2);
    r.sll(a0, v1, 3);
    r.subu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, v0, a0);
    r.lh(v0, entry_sway, a0);
    r.lhu(t4, scene_entry_rec::flags, a0);
    BEQ(t1, zero, 0x8013FF54, r.li(t6, 2));
  BLOCK(0x8013FF04, 4)                                 // +0x2C one further from 0
    r.addiu(t0, v0, 1);
    r.slt(v0, zero, v0);
    BNE(v0, zero, 0x8013FF24, r.nop());
  BLOCK(0x8013FF14, 4)
    r.lh(v0, entry_sway, a0);
    r.nop();
    r.addiu(t0, v0, -1);
    r.nop();                                           // filler
  BLOCK(0x8013FF24, 10)
    r.sh(t0, entry_sway, a0);
    r.nop();                                           // filler
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    BEQ(t2, t6, 0x8013FF64, r.nop());
  BLOCK(0x8013FF4C, 2)
    J(next_slot, r.nop());
  BLOCK(0x8013FF54, 4)                                 // finished: the entry's mode 1
    r.andi(t4, t4, scene_mode_keep);
    r.ori(t4, t4, scene_mode_hold);
    J(next_slot, r.sh(t4, scene_entry_rec::flags, a0));
  BLOCK(0x8013FF64, 8)                                 // the third entry's count
    r.lhu(v0, entry_count, a0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.nop();                                           // filler
    r.nop();
    r.nop();
    J(0x8013FF84, r.nop());
  BLOCK(0x8013FF84, 1)
    r.sh(v0, entry_count, a0);
  BLOCK(0x8013FF88, 4)
    r.addiu(t2, t2, 1);
    r.slti(v0, t2, 3);
    BNE(v0, zero, 0x8013FED0, r.addiu(t3, t3, 2));
  BLOCK(0x8013FF98, 4)                                 // the linked task
    r.lh(v1, linked, s0);
    r.nop();
    BLTZ(v1, done, r.nop());
  BLOCK(0x8013FFA8, 4)
    r.lw(a1, tasks, s2);
    r.sll(a0, v1, 1);
    BNE(t1, zero, 0x8013FFCC, r.addu(a0, a0, v1));
  BLOCK(0x8013FFB8, 5)                                 // finished: its field 0
    r.sll(a0, a0, 3);
    r.addu(a0, a1, a0);
    r.nop();                                           // filler
    J(done, r.sh(zero, ramp, a0));
  BLOCK(0x8013FFCC, 23)                                // running: L - t L / 90
    r.sll(a0, a0, 3);
    r.addu(a0, a1, a0);
    r.mult(a3, v1);
    r.mflo(v0);
    r.nop();
    r.nop();
    r.lui(t0, 0xB60B);
    r.ori(t0, t0, 0x60B7);
    r.mult(v0, t0);
    r.mfhi(t0);
    r.nop();
    r.nop();
    r.addu(t0, t0, v0);
    r.sra(t0, t0, 6);
    r.sra(v0, v0, 31);
    r.subu(t0, t0, v0);
    r.subu(v0, v1, t0);
    r.nop();                                           // filler
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.sh(v0, ramp, a0);
  BLOCK(0x80140028, 8)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
