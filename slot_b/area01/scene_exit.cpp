// The area's scene-exit task (guest 0x801437E8; a0 = task_rec, v0 = 0 on every return): one
// step of task_rec.step per call through the step table ov_exit_step_table, nothing at all
// while main_rec.game_mode is 19, nothing for a step outside 0..5 (negative steps too).
//
//   0  waits for the player's position z to reach the exit line (65): step 1,
//      res_audio_stop(2), res_start_transition(12);
//   1  waits until res_transition_busy answers 0: step 3, the go signal +0x10 cleared,
//      res_audio_status();
//   2  (set from outside) waits for the exit line: step 3, nothing called;
//   3  waits for the go signal +0x10 (holding the player at z >= 0 meanwhile: a negative
//      position z and its displacement z become 0): step 4; the linked task (+0x0C) in step
//      4 goes to 5 with res_play_sound(179); event item 0; timer 0; play state 7;
//   4  counts the calls in the timer with play state 7 on each; once the count passes the
//      limit +0x0E: step 5 and res_request_scene(18, main_rec.scene_id, main_rec.scene_sub);
//   5  nothing.
// The count of step 4 is compared before it is narrowed to the timer's 16 bits, so the
// largest limit, 0x7FFF, still ends the step (at the 0x8000th call). A table word other than
// the six steps' addresses leaves to the host with that word.
//
// Frame 32 bytes: s0 (the task) at sp+16, s1 (gv_main + 0x8000 on the go path of step 3) at
// sp+20, ra at sp+24.
#include "psx_routine.h"
#include "guest/area01/records.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t main_hi = gv_main + 0x8000;        // 0x800F4350
constexpr int16_t game_mode_off = static_cast<int16_t>(main_rec::game_mode - 0x8000);
constexpr int16_t play_state_off = static_cast<int16_t>(main_rec::play_state - 0x8000);
constexpr int16_t tasks_off = static_cast<int16_t>(main_rec::tasks - 0x8000);
constexpr int16_t scene_id_off = static_cast<int16_t>(main_rec::scene_id - 0x8000);
constexpr int16_t scene_sub_off = static_cast<int16_t>(main_rec::scene_sub - 0x8000);
constexpr uint32_t player_z = gv_player + actor_rec::pos + 8;
constexpr uint32_t player_dz = gv_player + actor_rec::delta + 8;
static_assert(hi(player_z) == hi(player_dz));
constexpr int16_t linked = task_rec::arg;            // +0x0C
constexpr int16_t limit = task_rec::arg_0e;          // +0x0E
constexpr int16_t go_signal = task_rec::arg_10;      // +0x10
constexpr int16_t paused_mode = 19;
constexpr int16_t exit_line = 65;
constexpr int16_t audio_channels = 2, exit_transition = 12, scene_request = 18;
constexpr int16_t go_sound = 179;
constexpr int16_t play_state_event = 7;
}  // namespace

PSX_ROUTINE(801437E8, 80143848, 80143870, 80143878, 80143880, 80143888, 801438A0, 801438A8, 801438CC,
            80143924, 8014392C, 80143960, 801439B0)
  BLOCK(0x801437E8, 12)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.la(v0, main_hi);
    r.lhu(v1, game_mode_off, v0);
    r.nop();
    r.li(v0, paused_mode);
    BEQ(v1, v0, 0x801439B0, r.nop());
  BLOCK(0x80143818, 5)
    r.lh(v1, task_rec::step, s0);
    r.nop();
    r.sltiu(v0, v1, exit_step_count);                 // negative steps too
    BEQ(v0, zero, 0x801439B0, r.sll(v0, v1, 2));
  BLOCK(0x8014382C, 7)
    r.lui(v1, hi(ov_exit_step_table));
    r.addiu(v1, v1, lo(ov_exit_step_table));
    r.addu(v0, v0, v1);
    r.lw(v0, 0, v0);
    r.nop();
    JR_TABLE(v0, r.nop(), 0x80143848, 0x80143880, 0x801438A8, 0x801438CC, 0x80143960, 0x801439B0);
    // ---- 0: the exit line, then the transition ----
  BLOCK(0x80143848, 6)
    r.lui(v0, hi(player_z));
    r.lw(v0, lo(player_z), v0);
    r.nop();
    r.slti(v0, v0, exit_line);
    BNE(v0, zero, 0x801439B0, r.li(v0, 1));
  BLOCK(0x80143860, 4)
    r.sh(v0, task_rec::step, s0);
    r.li(a0, audio_channels);
    JAL(res_audio_stop, r.nop());
  BLOCK(0x80143870, 2)
    JAL(res_start_transition, r.li(a0, exit_transition));
  BLOCK(0x80143878, 2)
    J(0x801439B0, r.nop());
    // ---- 1: the transition's end ----
  BLOCK(0x80143880, 2)
    JAL(res_transition_busy, r.nop());
  BLOCK(0x80143888, 2)
    BNE(v0, zero, 0x801439B0, r.li(v0, 3));
  BLOCK(0x80143890, 4)
    r.sh(v0, task_rec::step, s0);
    r.sh(zero, go_signal, s0);
    JAL(res_audio_status, r.nop());
  BLOCK(0x801438A0, 2)
    J(0x801439B0, r.nop());
    // ---- 2: the exit line without a transition ----
  BLOCK(0x801438A8, 6)
    r.lui(v0, hi(player_z));
    r.lw(v0, lo(player_z), v0);
    r.nop();
    r.slti(v0, v0, exit_line);
    BNE(v0, zero, 0x801439B0, r.nop());
  BLOCK(0x801438C0, 3)
    r.li(v0, 3);
    J(0x801439B0, r.sh(v0, task_rec::step, s0));
    // ---- 3: the go signal ----
  BLOCK(0x801438CC, 4)
    r.lh(v0, go_signal, s0);
    r.nop();
    BEQ(v0, zero, 0x80143940, r.li(v0, 4));
  BLOCK(0x801438DC, 14)
    r.sh(v0, task_rec::step, s0);
    r.la(s1, main_hi);
    r.lw(v0, tasks_off, s1);
    r.lh(v1, linked, s0);
    r.nop();
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);                               // the linked task
    r.lh(v1, task_rec::step, a0);
    r.li(v0, 4);
    BNE(v1, v0, 0x80143924, r.li(v0, 5));
  BLOCK(0x80143914, 4)
    r.sh(v0, task_rec::step, a0);
    r.li(a0, go_sound);
    JAL(res_play_sound, r.nop());
  BLOCK(0x80143924, 2)
    JAL(res_select_event_item, r.move(a0, zero));
  BLOCK(0x8014392C, 5)
    r.sh(zero, task_rec::timer, s0);
    r.li(v0, play_state_event);
    r.sw(v0, play_state_off, s1);
    J(0x801439B0, r.nop());
  BLOCK(0x80143940, 5)  // no go signal: the player stays at z >= 0
    r.lui(v1, hi(player_z));
    r.lw(v0, lo(player_z), v1);
    r.nop();
    BGEZ(v0, 0x801439B0, r.nop());
  BLOCK(0x80143954, 3)
    r.sw(zero, lo(player_z), v1);
    J(0x801439B0, r.sw(zero, lo(player_dz), v1));
    // ---- 4: count the calls ----
  BLOCK(0x80143960, 15)
    r.lhu(v0, task_rec::timer, s0);
    r.nop();
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.addiu(v0, v0, 1);                               // the count before the 16-bit store
    r.sh(v0, task_rec::timer, s0);
    r.la(v1, main_hi);
    r.li(a0, play_state_event);
    r.sw(a0, play_state_off, v1);
    r.lh(a0, limit, s0);
    r.nop();
    r.slt(a0, a0, v0);
    BEQ(a0, zero, 0x801439B0, r.li(v0, 5));
  BLOCK(0x8014399C, 5)
    r.sh(v0, task_rec::step, s0);
    r.lhu(a1, scene_id_off, v1);
    r.lhu(a2, scene_sub_off, v1);
    JAL(res_request_scene, r.li(a0, scene_request));
    // ---- 5, and every return ----
  BLOCK(0x801439B0, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
