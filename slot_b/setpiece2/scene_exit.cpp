// The mode's scene-exit task step handler (guest 0x8013D014) and the task routine at the
// overlay's first address (0x8013D000). The resident task runner calls both with their
// task_rec in a0; nothing in the module calls them. Both answer v0 = 0 on every path.
//
// Scene exit. Nothing while main_rec.game_mode is 19; otherwise one step of task_rec.step
// per call, through the six-entry step table at 0x8013D1A0 (steps 6 and above and every
// negative step do nothing):
//   0 (0x8013D070)  while the player's z word is below -2047 nothing; then
//                   res_start_transition(0), step := 1, res_audio_stop(2);
//   1 (0x8013D098)  while res_transition_busy() answers non-zero nothing; then step := 3,
//                   the fight start func_80140760, res_audio_status();
//   2 (0x8013D0C4)  while the player's z word is below -2047 nothing; then step := 3 and
//                   func_80140760 (no first transition);
//   3 (0x8013D0F0)  while gv_mode_done is not exactly 1 nothing; then res_start_transition(1),
//                   step := 4, res_audio_stop(2);
//   4 (0x8013D124)  while res_transition_busy() answers non-zero nothing; then step := 5,
//                   res_audio_status(), res_request_scene(18, main_rec.scene_id,
//                   main_rec.scene_sub);
//   5 (0x8013D160)  nothing.
// There is no time-out on the waits. A table word that is none of the six cases leaves to
// the host with that word. Frame 24 bytes: s0 (the task) at sp+16, ra at sp+20.
//
// The task routine: task_rec.timer := 0, then task_rec.step := the u16 task_rec.link. Leaf.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece2/records.h"

using namespace psx;

namespace {
constexpr uint32_t fight_start = 0x80140760;
constexpr uint32_t step_cases = 0x8013D1A0;        // 6 guest pcs, one per step
constexpr uint32_t step_count = 6;
constexpr uint32_t step0 = 0x8013D070, step1 = 0x8013D098, step2 = 0x8013D0C4;
constexpr uint32_t step3 = 0x8013D0F0, step4 = 0x8013D124, step5 = 0x8013D160;

constexpr uint32_t paused_mode = 19;               // main_rec.game_mode that stops every step
constexpr int16_t near_z = -2047;                  // the player's z that starts the fight
constexpr uint32_t audio_channels = 2;             // res_audio_stop argument
constexpr uint32_t scene_request = 0x12;
constexpr int16_t step_first_done = 1, step_mode_wait = 3, step_poll = 4, step_idle = 5;

constexpr uint32_t game_mode_word = gv_main + main_rec::game_mode;
constexpr uint32_t player_z = gv_player + actor_rec::pos + 8;
// gv_main + 0x8000: the upper fields of main_rec are reached from here.
constexpr int16_t scene_id_off = static_cast<int16_t>(main_rec::scene_id - 0x8000);
constexpr int16_t scene_sub_off = static_cast<int16_t>(main_rec::scene_sub - 0x8000);
}  // namespace

PSX_ROUTINE(8013D000)
  BLOCK(0x8013D000, 5)
    r.lhu(v0, task_rec::link, a0);
    r.sh(zero, task_rec::timer, a0);                  // the timer first
    r.sh(v0, task_rec::step, a0);
    JR(ra, r.move(v0, zero));
PSX_END

PSX_ROUTINE(8013D014, 8013D070, 8013D090, 8013D098, 8013D0A0, 8013D0B4, 8013D0BC, 8013D0C4, 8013D0E8,
            8013D0F0, 8013D10C, 8013D11C, 8013D124, 8013D12C, 8013D140, 8013D160)
  BLOCK(0x8013D014, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lui(v1, hi(game_mode_word));
    r.lhu(v1, lo(game_mode_word), v1);
    r.li(v0, paused_mode);
    BEQ(v1, v0, step5, r.nop());
  BLOCK(0x8013D038, 5)
    r.lh(v1, task_rec::step, s0);
    r.nop();
    r.sltiu(v0, v1, step_count);                      // negative steps too
    BEQ(v0, zero, step5, r.nop());
  BLOCK(0x8013D04C, 9)
    r.lh(v0, task_rec::step, s0);
    r.nop();
    r.sll(v0, v0, 2);
    r.lui(at, hi(step_cases));
    r.addu(at, at, v0);
    r.lw(v0, lo(step_cases), at);
    r.nop();
    JR_TABLE(v0, r.nop(), step0, step1, step2, step3, step4, step5);
  // ---- step 0: wait for the player, then the first transition ----
  BLOCK(0x8013D070, 6)
    r.lui(v0, hi(player_z));
    r.lw(v0, lo(player_z), v0);
    r.nop();
    r.slti(v0, v0, near_z);
    BNE(v0, zero, step5, r.nop());
  BLOCK(0x8013D088, 2)
    JAL(res_start_transition, r.move(a0, zero));
  BLOCK(0x8013D090, 2)
    J(0x8013D110, r.li(v0, step_first_done));         // the store and the audio stop of step 3
  // ---- step 1: wait for the transition, then the fight starts ----
  BLOCK(0x8013D098, 2)
    JAL(res_transition_busy, r.nop());
  BLOCK(0x8013D0A0, 2)
    BNE(v0, zero, step5, r.li(v0, step_mode_wait));
  BLOCK(0x8013D0A8, 3)
    r.sh(v0, task_rec::step, s0);                     // before the call
    JAL(fight_start, r.nop());
  BLOCK(0x8013D0B4, 2)
    JAL(res_audio_status, r.nop());
  BLOCK(0x8013D0BC, 2)
    J(step5, r.nop());
  // ---- step 2: the fight starts as soon as the player is near ----
  BLOCK(0x8013D0C4, 6)
    r.lui(v0, hi(player_z));
    r.lw(v0, lo(player_z), v0);
    r.nop();
    r.slti(v0, v0, near_z);
    BNE(v0, zero, step5, r.li(v0, step_mode_wait));
  BLOCK(0x8013D0DC, 3)
    r.sh(v0, task_rec::step, s0);
    JAL(fight_start, r.nop());
  BLOCK(0x8013D0E8, 2)
    J(step5, r.nop());
  // ---- step 3: wait for the end of the mode, then the second transition ----
  BLOCK(0x8013D0F0, 5)
    r.lui(v0, hi(gv_mode_done));
    r.lhu(v1, lo(gv_mode_done), v0);
    r.li(v0, 1);
    BNE(v1, v0, step5, r.nop());
  BLOCK(0x8013D104, 2)
    JAL(res_start_transition, r.li(a0, 1));
  BLOCK(0x8013D10C, 1)
    r.li(v0, step_poll);
  BLOCK(0x8013D110, 3)                                // steps 0 and 3: the step, then the audio stop
    r.sh(v0, task_rec::step, s0);
    JAL(res_audio_stop, r.li(a0, audio_channels));
  BLOCK(0x8013D11C, 2)
    J(step5, r.nop());
  // ---- step 4: wait for the transition, then the next scene ----
  BLOCK(0x8013D124, 2)
    JAL(res_transition_busy, r.nop());
  BLOCK(0x8013D12C, 2)
    BNE(v0, zero, step5, r.li(v0, step_idle));
  BLOCK(0x8013D134, 3)
    r.sh(v0, task_rec::step, s0);                     // before the call
    JAL(res_audio_status, r.nop());
  BLOCK(0x8013D140, 8)
    r.la(v1, gv_main);
    r.ori(v0, zero, 0x8000);
    r.addu(v1, v1, v0);
    r.lhu(a1, scene_id_off, v1);
    r.lhu(a2, scene_sub_off, v1);
    JAL(res_request_scene, r.li(a0, scene_request));
  // ---- step 5, and the common return ----
  BLOCK(0x8013D160, 5)
    r.move(v0, zero);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
