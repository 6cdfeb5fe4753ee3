// The touch-triggered shuttle task 0x80141494 (a0 = task_rec T; v0 = 0) and its partner start
// 0x8014173C. T's scene entry E (main_rec.scene_entries + 56 x T.entry) shuttles between two
// stops, one step per call:
//   0, 2  wait at a stop: when the player touches E (gv_player.touch_entry = T.entry) and the
//         latch (T.timer) is free, a leg starts: E in mode 2, the latch set, step 1 (or 3),
//         E's position saved at T +0x12..+0x16, the partner task T +0x0A (when not negative)
//         started with the same leg's step, and the looping sound 0xB3 started, its handle in
//         the module word shuttle_sound_handle. Else the latch is freed once the player
//         touches no entry (-1);
//   1, 3  a leg: res_task_set_model(T +0x10, E, &T +0x12) when T +0x10 is not negative; the
//         first leg ends once E.path_count >= 2 x T +0x0C + 1, the second when it is 1; until
//         then res_move_sound(0xB3, handle, 0x1000, E). At a leg's end E is in mode 1, the
//         step 2 (or 0), the one-shot T.link (when not negative) plays at E, the latch is set
//         while the player still touches E, and the looping sound stops;
//   other nothing.
// Frame 32: s0 +16 (E), s1 +20 (T), s2 +24 (1), ra +28.
//
// 0x8014173C (leaf; a0 = partner index, s16; a1 = step): the partner P = main_rec.tasks + 24 x
// index gets its entry in mode 2, step a1 and its entry's position saved in its +0x12..+0x16.
#include "psx_routine.h"
#include "shared/scene_entry_mode.h"
#include "slot_b/area07/task_steps.h"
#include "guest/resident.h"

using namespace psx;
using area07::player_touch;

namespace {
constexpr uint32_t shuttle_sound_handle = 0x80142320;   // u32 of the module's data: the looping sound's handle
constexpr uint32_t partner_start = 0x8014173C;
constexpr int16_t partner = task_rec::arg_0a, first_leg = task_rec::arg, model_arg = task_rec::arg_10;
constexpr int16_t saved_pos = task_rec::work_12;
constexpr int16_t loop_sound = 0xB3, sound_range = 0x1000;
constexpr uint32_t step0 = 0x80141514, step1 = 0x8014157C, step2 = 0x801415CC, step3 = 0x80141688;
constexpr uint32_t leg_start = 0x80141630, release = 0x80141660, leg_end = 0x801416C0, latch = 0x801416DC;
constexpr uint32_t move = 0x8014170C, done = 0x80141720;
}  // namespace

// 8 instructions in two blocks (the second at NEXT), v0 = the player's touched entry: on to
// the latch release unless the player touches E (T.entry) and the latch is free.
#define TOUCH_STARTS_LEG(NEXT)                                \
    r.lh(v1, task_rec::entry, s1);                            \
    r.nop();                                                  \
    BNE(v0, v1, release, r.nop());                            \
  BLOCK(NEXT, 4)                                              \
    r.lh(v0, task_rec::timer, s1);                            \
    r.nop();                                                  \
    BNE(v0, zero, release, r.nop())

// 15 instructions: E in mode 2, a1 := STEP, the two stores of the latch (s2 = 1) and the step
// in the leg's order, E's position saved in T, then on to the partner and the looping sound.
#define LEG_STARTS(STEP, FIRST, SECOND)                       \
    SCENE_ENTRY_MODE(s0, scene_mode_travel, r.nop());         \
    r.li(a1, STEP);                                           \
    FIRST;                                                    \
    SECOND;                                                   \
    TASK_SAVE_ENTRY_POS(s1, s0);                              \
    J(leg_start, r.sh(a0, saved_pos + 4, s1))

// 6 instructions of a leg in two blocks (the call's at CALL): res_task_set_model(T +0x10, E,
// &T +0x12) unless T +0x10 is negative; AFTER is the block that tests the leg's end.
#define LEG_SET_MODEL(CALL, AFTER)                            \
    r.lh(a0, model_arg, s1);                                  \
    r.nop();                                                  \
    BLTZ(a0, AFTER, r.move(a1, s0));                          \
  BLOCK(CALL, 2)                                              \
    JAL(res_task_set_model, r.addiu(a2, s1, saved_pos))

PSX_ROUTINE(80141494, 80141594, 80141648, 80141654, 801416A0, 801416DC, 80141704, 80141720)
  BLOCK(0x80141494, 19)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(s2, 24, sp);
    r.li(s2, 1);
    r.sw(ra, 28, sp);
    r.sw(s0, 16, sp);
    TASK_SCENE_ENTRY(s0, s1, task_rec::entry, v1, a0);
    r.lh(v1, task_rec::step, s1);
    r.nop();
    BEQ(v1, s2, step1, r.slti(v0, v1, 2));
  BLOCK(0x801414E0, 2)
    BEQ(v0, zero, 0x801414F8, r.nop());
  BLOCK(0x801414E8, 2)
    BEQ(v1, zero, step0, r.nop());
  BLOCK(0x801414F0, 2)
    J(done, r.nop());
  BLOCK(0x801414F8, 3)
    r.li(v0, 2);
    BEQ(v1, v0, step2, r.li(v0, 3));
  BLOCK(0x80141504, 2)
    BEQ(v1, v0, step3, r.nop());
  BLOCK(0x8014150C, 2)
    J(done, r.nop());
  BLOCK(step0, 7)                                     // 0: wait at the first stop
    r.lui(v0, hi(gv_player));
    r.addiu(v0, v0, lo(gv_player));
    r.lh(v0, actor_rec::touch_entry, v0);
    TOUCH_STARTS_LEG(0x80141530);
  BLOCK(0x80141540, 15)                               // the first leg starts
    LEG_STARTS(1, r.sh(s2, task_rec::timer, s1), r.sh(a1, task_rec::step, s1));
  BLOCK(step1, 4)                                     // 1: the first leg
    LEG_SET_MODEL(0x8014158C, 0x80141594);
  BLOCK(0x80141594, 7)
    r.lh(v0, first_leg, s1);
    r.lh(v1, scene_entry_rec::path_count, s0);
    r.sll(v0, v0, 1);
    r.addiu(v0, v0, 1);
    r.slt(v0, v1, v0);
    BNE(v0, zero, move, r.li(a0, loop_sound));        // the leg goes on
  BLOCK(0x801415B0, 7)
    r.lhu(v0, scene_entry_rec::flags, s0);
    r.li(v1, 2);
    r.andi(v0, v0, scene_mode_keep);
    r.ori(v0, v0, scene_mode_hold);
    r.sh(v0, scene_entry_rec::flags, s0);
    J(leg_end, r.sh(v1, task_rec::step, s1));
  BLOCK(step2, 6)                                     // 2: wait at the second stop
    r.lui(v0, hi(player_touch));
    r.lh(v0, lo(player_touch), v0);
    TOUCH_STARTS_LEG(0x801415E4);
  BLOCK(0x801415F4, 15)                               // the second leg starts
    LEG_STARTS(3, r.sh(a1, task_rec::step, s1), r.sh(s2, task_rec::timer, s1));
  BLOCK(leg_start, 4)                                 // a1 = the leg's step
    r.lh(a0, partner, s1);
    r.nop();
    BLTZ(a0, 0x80141648, r.nop());
  BLOCK(0x80141640, 2)
    JAL(partner_start, r.nop());
  BLOCK(0x80141648, 3)
    r.move(a0, zero);
    JAL(res_start_sound, r.li(a1, loop_sound));
  BLOCK(0x80141654, 3)
    r.lui(v1, hi(shuttle_sound_handle));
    J(done, r.sw(v0, lo(shuttle_sound_handle), v1));
  BLOCK(release, 5)                                   // no leg starts: free the latch off every entry
    r.lui(v0, hi(player_touch));
    r.lh(v0, lo(player_touch), v0);
    r.nop();
    BGEZ(v0, done, r.lh(v0, task_rec::timer, s1));
  BLOCK(0x80141674, 3)
    r.nop();
    BEQ(v0, zero, done, r.nop());
  BLOCK(0x80141680, 2)
    J(done, r.sh(zero, task_rec::timer, s1));
  BLOCK(step3, 4)                                     // 3: the second leg
    LEG_SET_MODEL(0x80141698, 0x801416A0);
  BLOCK(0x801416A0, 4)
    r.lh(v0, scene_entry_rec::path_count, s0);
    r.lhu(v1, scene_entry_rec::flags, s0);
    BNE(v0, s2, move, r.li(a0, loop_sound));          // the leg goes on
  BLOCK(0x801416B0, 4)
    r.andi(v1, v1, scene_mode_keep);
    r.ori(v1, v1, scene_mode_hold);
    r.sh(v1, scene_entry_rec::flags, s0);
    r.sh(zero, task_rec::step, s1);
  BLOCK(leg_end, 4)                                   // a leg ends
    r.lh(a0, task_rec::link, s1);
    r.nop();
    BLTZ(a0, latch, r.nop());
  BLOCK(0x801416D0, 3)
    r.move(a1, s0);
    JAL(res_play_sound_at, r.nop());
  BLOCK(latch, 10)
    r.lui(v0, hi(player_touch));
    r.lh(v0, lo(player_touch), v0);
    r.lh(v1, task_rec::entry, s1);
    r.li(a0, loop_sound);
    r.xor_(v0, v0, v1);
    r.sltiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s1);                    // set while the player is still on E
    r.lui(v1, hi(shuttle_sound_handle));
    JAL(res_stop_sound, r.lw(a1, lo(shuttle_sound_handle), v1));
  BLOCK(0x80141704, 2)
    J(done, r.nop());
  BLOCK(move, 5)                                      // a0 = 0xB3
    r.lui(v0, hi(shuttle_sound_handle));
    r.lw(a1, lo(shuttle_sound_handle), v0);
    r.li(a2, sound_range);
    JAL(res_move_sound, r.move(a3, s0));
  BLOCK(done, 7)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8014173C)
  BLOCK(0x8014173C, 30)
    r.lui(v0, hi(area07::tasks_word));
    r.lw(v0, lo(area07::tasks_word), v0);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.sll(v1, a0, 1);                                 // P = tasks + 24 index
    r.addu(v1, v1, a0);
    r.sll(v1, v1, 3);
    r.addu(v1, v0, v1);
    TASK_SCENE_ENTRY(a2, v1, task_rec::entry, t0, a3);
    SCENE_ENTRY_MODE(a2, scene_mode_travel, r.nop());
    r.sh(a1, task_rec::step, v1);
    r.lhu(v0, scene_entry_rec::pos, a2);
    r.lhu(a0, scene_entry_rec::pos + 2, a2);
    r.lhu(a3, scene_entry_rec::pos + 4, a2);
    r.sh(v0, saved_pos, v1);
    r.sh(a0, saved_pos + 2, v1);
    r.sh(a3, saved_pos + 4, v1);
    JR(ra, r.move(v0, zero));
PSX_END
