// The touch-triggered rising platform (guest 0x80141CB4; a0 = task_rec T, v0 = 0 on every
// return). The platform is T's scene entry E; its height (E.base_vec y, +0x08) is
// E.leg_start y + A * level / B, with A = T.arg_0a, B = T.link (the rising calls) and the
// level in work_12 (0..B). Steps:
//   0 idle:    the player touching E with the timer 0 starts it: step 1, timer 0, E's model
//              value_16 := -1, sound 177 started (mode 0), its handle in arg_0e (arg, +0x0C,
//              is the hold length H). Touching nothing re-arms (timer := 0).
//   1 rising:  level + 1; past B: level B, hold counter (work_16) 0, step 2.
//   2 holding: counter + 1; past H: step 3, counter 0, sound 178.
//   3 sinking: level - 1; below 0: step 0, level 0, value_16 := 0, and the timer (the re-arm
//              latch) := 1 while the player still touches E, else 0.
// Then, on every call (any step): the height; a player touching E moves in y by the last
// height (work_14) minus the new one, told to res_note_player_shift(0, that in 16 bits, 0);
// work_14 := the height; E's model (when E.model is not negative) scaled by
// (4096, level * 4096 / B, 4096). The divisions are the guest's.
//
// Frame 40 bytes: the scale vector at sp+16, s0 (T) at sp+24, s1 (E) at sp+28, ra at sp+32.
#include "psx_routine.h"
#include "guest/area03/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t entries_word = gv_main + main_rec::scene_entries;
constexpr uint32_t player_touch = gv_player + actor_rec::touch_entry;
constexpr uint32_t player_y = gv_player + actor_rec::pos + 4;
constexpr int16_t span = task_rec::arg_0a;
constexpr int16_t rise_calls = task_rec::link;
constexpr int16_t hold_calls = task_rec::arg;
constexpr int16_t sound = task_rec::arg_0e;
constexpr int16_t level = task_rec::work_12;
constexpr int16_t last_height = task_rec::work_14;
constexpr int16_t held = task_rec::work_16;
constexpr int16_t height = scene_entry_rec::base_vec + 2;
constexpr int16_t rest_height = scene_entry_rec::leg_start + 2;
constexpr int16_t one = 0x1000;
}  // namespace

PSX_ROUTINE(80141CB4, 80141D88, 80141E24, 80141F38, 80141FB4)
  BLOCK(0x80141CB4, 16)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(s1, 28, sp);
    r.sw(ra, 32, sp);
    r.lh(v1, task_rec::entry, s0);
    r.lui(v0, hi(entries_word));
    r.lw(v0, lo(entries_word), v0);
    r.sll(s1, v1, 3);
    r.subu(s1, s1, v1);
    r.sll(s1, s1, 3);
    r.addu(s1, s1, v0);                            // E
    r.lh(v1, task_rec::step, s0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80141DB0, r.slti(v0, v1, 2));
  BLOCK(0x80141CF4, 2)
    BEQ(v0, zero, 0x80141D0C, r.nop());
  BLOCK(0x80141CFC, 2)
    BEQ(v1, zero, 0x80141D28, r.nop());
  BLOCK(0x80141D04, 2)
    J(0x80141E94, r.nop());
  BLOCK(0x80141D0C, 3)
    r.li(v0, 2);
    BEQ(v1, v0, 0x80141DEC, r.li(v0, 3));
  BLOCK(0x80141D18, 2)
    BEQ(v1, v0, 0x80141E2C, r.nop());
  BLOCK(0x80141D20, 2)
    J(0x80141E94, r.nop());
  // ---- 0: idle ----
  BLOCK(0x80141D28, 6)
    r.lui(v0, hi(player_touch));
    r.lh(a0, lo(player_touch), v0);
    r.lh(v1, task_rec::entry, s0);
    r.nop();
    BNE(a0, v1, 0x80141D90, r.nop());
  BLOCK(0x80141D40, 4)
    r.lh(v0, task_rec::timer, s0);
    r.nop();
    BNE(v0, zero, 0x80141D90, r.li(v0, 1));
  BLOCK(0x80141D50, 6)
    r.sh(v0, task_rec::step, s0);
    r.sh(zero, task_rec::timer, s0);
    r.lh(v0, scene_entry_rec::model, s1);
    r.nop();
    BLTZ(v0, 0x80141D7C, r.sll(v0, v0, 5));
  BLOCK(0x80141D68, 5)
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.li(a0, -1);
    r.addu(v0, v0, v1);
    r.sh(a0, scene_model_rec::value_16, v0);
  BLOCK(0x80141D7C, 3)
    r.move(a0, zero);
    JAL(res_start_sound, r.li(a1, static_cast<int16_t>(a03_rise_sound)));
  BLOCK(0x80141D88, 2)
    J(0x80141E94, r.sh(v0, sound, s0));
  BLOCK(0x80141D90, 2)  // touching nothing re-arms
    BGEZ(a0, 0x80141E94, r.nop());
  BLOCK(0x80141D98, 4)
    r.lh(v0, task_rec::timer, s0);
    r.nop();
    BEQ(v0, zero, 0x80141E94, r.nop());
  BLOCK(0x80141DA8, 2)
    J(0x80141E94, r.sh(zero, task_rec::timer, s0));
  // ---- 1: rising ----
  BLOCK(0x80141DB0, 10)
    r.lhu(v0, level, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, level, s0);
    r.lh(v1, rise_calls, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(a0, v1, v0);
    BEQ(a0, zero, 0x80141E94, r.nop());
  BLOCK(0x80141DD8, 5)
    r.li(v0, 2);
    r.sh(v1, level, s0);
    r.sh(zero, held, s0);
    J(0x80141E94, r.sh(v0, task_rec::step, s0));
  // ---- 2: holding ----
  BLOCK(0x80141DEC, 10)
    r.lhu(v0, held, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, held, s0);
    r.lh(v1, hold_calls, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v1, v1, v0);
    BEQ(v1, zero, 0x80141E94, r.li(v0, 3));
  BLOCK(0x80141E14, 4)
    r.sh(v0, task_rec::step, s0);
    r.sh(zero, held, s0);
    JAL(res_play_sound, r.li(a0, static_cast<int16_t>(a03_sink_sound)));
  BLOCK(0x80141E24, 2)
    J(0x80141E94, r.nop());
  // ---- 3: sinking ----
  BLOCK(0x80141E2C, 8)
    r.lhu(v0, level, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, level, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    BGEZ(v0, 0x80141E94, r.nop());
  BLOCK(0x80141E4C, 6)
    r.sh(zero, task_rec::step, s0);
    r.sh(zero, level, s0);
    r.lh(v0, scene_entry_rec::model, s1);
    r.nop();
    BLTZ(v0, 0x80141E78, r.sll(v0, v0, 5));
  BLOCK(0x80141E64, 5)
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(zero, scene_model_rec::value_16, v0);
  BLOCK(0x80141E78, 7)  // still on it: no restart until it steps off
    r.lui(v0, hi(player_touch));
    r.lh(v0, lo(player_touch), v0);
    r.lh(v1, task_rec::entry, s0);
    r.nop();
    r.xor_(v0, v0, v1);
    r.sltiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s0);
  // ---- every call: height, the player carried, the model scaled ----
  BLOCK(0x80141E94, 9)
    r.lh(v0, span, s0);
    r.lh(v1, level, s0);
    r.nop();
    r.mult(v0, v1);
    r.lh(v1, rise_calls, s0);
    r.mflo(v0);
    r.nop();
    DIV_CHECKED(0x80141EB0, v0, v1);
  BLOCK(0x80141ED4, 11)
    r.mflo(v0);
    r.lhu(v1, rest_height, s1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, height, s1);
    r.lui(v0, hi(player_touch));
    r.lh(v0, lo(player_touch), v0);
    r.lh(v1, task_rec::entry, s0);
    r.nop();
    BNE(v0, v1, 0x80141F38, r.nop());
  BLOCK(0x80141F00, 14)
    r.lh(v0, last_height, s0);
    r.lh(v1, height, s1);
    r.nop();
    r.subu(v0, v0, v1);
    r.lui(a0, hi(player_y));
    r.lw(v1, lo(player_y), a0);
    r.nop();
    r.addu(v1, v1, v0);
    r.sw(v1, lo(player_y), a0);
    r.sll(a1, v0, 16);
    r.sra(a1, a1, 16);
    r.move(a0, zero);
    JAL(res_note_player_shift, r.move(a2, zero));
  BLOCK(0x80141F38, 8)
    r.lhu(v0, height, s1);
    r.nop();
    r.sh(v0, last_height, s0);
    r.lh(v0, level, s0);
    r.lh(v1, rise_calls, s0);
    r.sll(v0, v0, 12);
    DIV_CHECKED(0x80141F50, v0, v1);
  BLOCK(0x80141F74, 9)
    r.mflo(v0);
    r.li(a0, one);
    r.sh(a0, 16, sp);
    r.sh(v0, 18, sp);
    r.sh(a0, 20, sp);
    r.lh(v0, scene_entry_rec::model, s1);
    r.nop();
    BLTZ(v0, 0x80141FB4, r.sll(v0, v0, 5));
  BLOCK(0x80141F98, 7)
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.nop();
    r.addu(v0, v0, v1);
    r.lw(a1, scene_model_rec::matrix, v0);
    JAL(res_scale_instance_matrix, r.addiu(a0, sp, 16));
  BLOCK(0x80141FB4, 6)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
