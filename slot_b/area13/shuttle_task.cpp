// area13's shuttle task (0x801400E4; a0 = task_rec T, v0 = 0 on every path): its scene
// entry E travels its point path between a start end and a far end, one move per new touch
// of E by the player. T.timer is the touch latch: a move starts only while it is 0.
//   Step 0 (at the start end): the player at y >= -3071 and z >= -8191 puts E at the far
//   end at once - step 2, then the path stepper (0x80140368) on E while E.path_count is at
//   most 2 x T+0x0C, no sound, no mode change; a step that leaves the count not above its
//   value before ends that run (an entry without a path never raises it). Else a touch of
//   E with the latch open starts the move out (step 1), and no entry touched opens the
//   latch.
//   Step 1: over when E.path_count passes 2 x T+0x0C: the move ends at step 2.
//   Step 2 (at the far end): as step 0's touch, the move back (step 3).
//   Step 3: over when E.path_count is 1: the move ends at step 0.
//   A move starts with E in mode 2, latch 1, the step, res_play_sound_at(0x80, E) and
//   T+0x16 := res_start_sound(0, 0x7C); it ends with E in mode 1, the step,
//   res_play_sound_at(0x80, E), res_stop_sound(0x7C, T+0x16) and the latch := 1 while the
//   player still touches E, else 0.
// Frame 32 bytes: s0 (T), s1 (E), s2 (the path count before a step) at sp+16, ra at sp+28.
#include "slot_b/area13/task_steps.h"

using namespace psx;
using namespace area13_tasks;

namespace {
constexpr int16_t moving_out = 1, at_far = 2, moving_back = 3;
constexpr int16_t region_y = -0xBFF, region_z = -0x1FFF;   // the lowest y and z of the region
}  // namespace

// 6 instructions: the player touching another entry (or none) goes on at REL.
#define SHUTTLE_TOUCHED(REL)                              \
    r.lui(v0, hi(player_touch));                          \
    r.lh(v0, lo(player_touch), v0);                       \
    r.lh(v1, task_rec::entry, s0);                        \
    r.nop();                                              \
    BNE(v0, v1, (REL), r.nop())

// 4 instructions: with the latch open, the move to step K starts at START (v1 := K).
#define SHUTTLE_LATCH_OPEN(START, K)                      \
    r.lh(v0, task_rec::timer, s0);                        \
    r.nop();                                              \
    BEQ(v0, zero, (START), r.li(v1, (K)))

PSX_ROUTINE(801400E4, 801401B8, 801402B8, 801402C4, 80140328, 80140334)
  BLOCK(0x801400E4, 18)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    TASK_SCENE_ENTRY(s1, s0, task_rec::entry, v1, s1);
    r.lh(v1, task_rec::step, s0);
    r.li(v0, moving_out);
    BEQ(v1, v0, 0x801402E4, r.slti(v0, v1, 2));
  BLOCK(0x8014012C, 2)
    BEQ(v0, zero, 0x801401D4, r.nop());
  BLOCK(0x80140134, 2)
    BNE(v1, zero, 0x801402C8, r.nop());
  BLOCK(0x8014013C, 6)                                // step 0: the player inside the region puts the entry at its far end at once
    r.lui(v0, hi(player_y));
    r.lw(v0, lo(player_y), v0);
    r.nop();
    r.slti(v0, v0, region_y);
    BNE(v0, zero, 0x80140230, r.lui(v0, hi(player_z)));
  BLOCK(0x80140154, 5)
    r.lw(v0, lo(player_z), v0);
    r.nop();
    r.slti(v0, v0, region_z);
    BNE(v0, zero, 0x80140230, r.li(v0, at_far));
  BLOCK(0x80140168, 1)
    r.sh(v0, task_rec::step, s0);
  BLOCK(0x8014016C, 8)                                // on while the path count is at most 2 x the bound
    r.lh(v1, scene_entry_rec::path_count, s1);
    r.lh(v0, task_rec::arg, s0);
    r.nop();
    r.sll(v0, v0, 1);
    r.addiu(v0, v0, 1);
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x801402C8, r.move(s2, v1));
  BLOCK(0x8014018C, 11)
    _Pragma("GCC unroll 128") for (int i = 0; i < 9; ++i) r.nop();   // filler
    JAL(path_stepper, r.move(a0, s1));
  BLOCK(0x801401B8, 5)                                // a step that leaves the count unraised ends the run
    r.lh(v0, scene_entry_rec::path_count, s1);
    r.nop();
    r.slt(v0, s2, v0);
    BNE(v0, zero, 0x8014016C, r.nop());
  BLOCK(0x801401CC, 2)
    J(0x801402C8, r.nop());
  BLOCK(0x801401D4, 3)
    r.li(v0, at_far);
    BEQ(v1, v0, 0x80140200, r.li(v0, moving_back));
  BLOCK(0x801401E0, 2)
    BNE(v1, v0, 0x801402C8, r.nop());
  BLOCK(0x801401E8, 4)                                // step 3: over when the count is 1
    r.lh(v0, scene_entry_rec::path_count, s1);
    r.li(v1, 1);
    BNE(v0, v1, 0x801402C8, r.move(v1, zero));
  BLOCK(0x801401F8, 2)
    J(0x80140300, r.nop());
  BLOCK(0x80140200, 6)                                // step 2: a new touch starts the move back
    SHUTTLE_TOUCHED(0x80140258);
  BLOCK(0x80140218, 4)
    SHUTTLE_LATCH_OPEN(0x80140284, moving_back);
  BLOCK(0x80140228, 2)
    J(0x80140258, r.nop());
  BLOCK(0x80140230, 6)                                // a new touch starts the move out
    SHUTTLE_TOUCHED(0x80140258);
  BLOCK(0x80140248, 4)
    SHUTTLE_LATCH_OPEN(0x80140284, moving_out);
  BLOCK(0x80140258, 5)                                // no entry touched: the latch opens
    r.lui(v0, hi(player_touch));
    r.lh(v0, lo(player_touch), v0);
    r.nop();
    BGEZ(v0, 0x801402C8, r.nop());
  BLOCK(0x8014026C, 4)
    r.lh(v0, task_rec::timer, s0);
    r.nop();
    BEQ(v0, zero, 0x801402C8, r.nop());
  BLOCK(0x8014027C, 2)
    J(0x801402C8, r.sh(zero, task_rec::timer, s0));
  BLOCK(0x80140284, 13)                               // a move to step v1: mode 2, latch 1, the one-shot and the continuing sound
    SCENE_ENTRY_MODE(s1, scene_mode_travel, r.nop());
    r.li(v0, 1);
    r.sh(v0, task_rec::timer, s0);
    r.sh(v1, task_rec::step, s0);
    r.li(a0, shuttle_stop_sound);
    _Pragma("GCC unroll 128") for (int i = 0; i < 2; ++i) r.nop();   // filler
    JAL(res_play_sound_at, r.move(a1, s1));
  BLOCK(0x801402B8, 3)
    r.move(a0, zero);
    JAL(res_start_sound, r.li(a1, shuttle_run_sound));
  BLOCK(0x801402C4, 1)
    r.sh(v0, task_rec::work_16, s0);
  BLOCK(0x801402C8, 7)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
  BLOCK(0x801402E4, 7)                                // step 1: over when the count passes 2 x the bound
    r.lh(v0, task_rec::arg, s0);
    r.lh(v1, scene_entry_rec::path_count, s1);
    r.sll(v0, v0, 1);
    r.addiu(v0, v0, 1);
    r.slt(v0, v1, v0);
    BNE(v0, zero, 0x801402C8, r.li(v1, at_far));
  BLOCK(0x80140300, 10)                               // the move ends at step v1: mode 1, the one-shot, the continuing sound stopped
    SCENE_ENTRY_MODE(s1, scene_mode_hold, r.nop());
    r.sh(v1, task_rec::step, s0);
    r.li(a0, shuttle_stop_sound);
    r.nop();                                           // filler
    JAL(res_play_sound_at, r.move(a1, s1));
  BLOCK(0x80140328, 3)
    r.lh(a1, task_rec::work_16, s0);
    JAL(res_stop_sound, r.li(a0, shuttle_run_sound));
  BLOCK(0x80140334, 8)                                // the latch stays closed while the player still touches the entry
    r.lh(v1, task_rec::entry, s0);
    r.lui(v0, hi(player_touch));
    r.lh(v0, lo(player_touch), v0);
    r.nop();
    r.xor_(v0, v0, v1);
    r.sltiu(v0, v0, 1);
    J(0x801402C8, r.sh(v0, task_rec::timer, s0));
PSX_END

