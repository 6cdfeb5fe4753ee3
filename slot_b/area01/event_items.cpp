// The step handler of a scene task that runs a timed three-stage event sequence (guest
// 0x80143344; a0 = task_rec, v0 = 0 on every return; one step per call).
//
// Nothing at all while the task's link (+0x08) is negative (its step is not even read).
// Otherwise, by s16 task_rec.step:
//   0  waits until the linked task (main_rec.tasks + 24 * link) is in step 1: event item 0,
//      main_rec.play_state 7, the player's touched entry -1, step 1, timer 0;
//   1  timer + 1; once it reaches +0x0A: event item 1, play state 7, step 2, timer 0, and
//      step 1 into the tasks named by +0x0E and +0x10 (in that order; the later store wins);
//   2  timer + 1; once it reaches +0x0C: event item 2, play state 7, step 3, timer 0, step 5
//      into the task named by +0x12, then res_play_sound(179);
//   other (3 is final) nothing.
// The tasks are main_rec.tasks + 24 * index with no bound on the index.
//
// Frame 32 bytes: s0 (the task) at sp+16, s1 (the step tested, 1 on every path that calls)
// at sp+20, s2 (gv_main + 0x8000 on the step-0 path) at sp+24, ra at sp+28.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t tasks_off = static_cast<int16_t>(main_rec::tasks - 0x8000);
constexpr int16_t play_state_off = static_cast<int16_t>(main_rec::play_state - 0x8000);
constexpr uint32_t player_touch = gv_player + actor_rec::touch_entry;
constexpr int16_t first_delay = task_rec::arg_0a, second_delay = task_rec::arg;
constexpr int16_t started_a = task_rec::arg_0e, started_b = task_rec::arg_10;
constexpr int16_t finished = task_rec::work;      // +0x12: the task set to step 5
constexpr int16_t play_state_event = 7;
constexpr int16_t finish_sound = 179;
}  // namespace

// task_rec.timer counts up; below the delay (an s16 field of the task) the frame ends at
// the common exit 0x80143508.
#define COUNT_DELAY(DELAY)                        \
    r.lhu(v0, task_rec::timer, s0);               \
    r.lh(v1, DELAY, s0);                          \
    r.addiu(v0, v0, 1);                           \
    r.sh(v0, task_rec::timer, s0);                \
    r.sll(v0, v0, 16);                            \
    r.sra(v0, v0, 16);                            \
    r.slt(v0, v0, v1);                            \
    BNE(v0, zero, 0x80143508, r.nop())

PSX_ROUTINE(80143344, 801433E0, 8014342C, 801434BC, 80143508)
  BLOCK(0x80143344, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.lh(v0, task_rec::link, s0);
    r.nop();
    BLTZ(v0, 0x80143508, r.nop());                         // no link: the handler rests
  BLOCK(0x8014336C, 4)
    r.lh(s1, task_rec::step, s0);
    r.li(v0, 1);
    BEQ(s1, v0, 0x80143400, r.slti(v0, s1, 2));
  BLOCK(0x8014337C, 2)
    BNE(v0, zero, 0x80143394, r.li(v0, 2));
  BLOCK(0x80143384, 2)
    BEQ(s1, v0, 0x80143490, r.nop());
  BLOCK(0x8014338C, 2)
    J(0x80143508, r.nop());
  BLOCK(0x80143394, 2)
    BLTZ(s1, 0x80143508, r.nop());
    // ---- step 0: wait for the linked task's step 1 ----
  BLOCK(0x8014339C, 15)
    r.la(s2, gv_main);
    r.ori(v0, zero, 0x8000);
    r.addu(s2, s2, v0);
    r.lw(v0, tasks_off, s2);
    r.lh(v1, task_rec::link, s0);
    r.nop();
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);
    r.lh(s1, task_rec::step, a0);
    r.li(v0, 1);
    BNE(s1, v0, 0x80143508, r.nop());
  BLOCK(0x801433D8, 2)
    JAL(res_select_event_item, r.move(a0, zero));
  BLOCK(0x801433E0, 8)
    r.li(v0, play_state_event);
    r.sw(v0, play_state_off, s2);
    r.li(v1, -1);
    r.lui(v0, hi(player_touch));
    r.sh(v1, lo(player_touch), v0);                   // the player touches nothing
    r.sh(s1, task_rec::step, s0);
    J(0x80143508, r.sh(zero, task_rec::timer, s0));
    // ---- step 1: the first delay ----
  BLOCK(0x80143400, 9)
    COUNT_DELAY(first_delay);
  BLOCK(0x80143424, 2)
    JAL(res_select_event_item, r.li(a0, 1));
  BLOCK(0x8014342C, 25)
    r.la(v0, gv_main);
    r.ori(v1, zero, 0x8000);
    r.addu(v0, v0, v1);
    r.li(v1, play_state_event);
    r.sw(v1, play_state_off, v0);
    r.li(v1, 2);
    r.sh(v1, task_rec::step, s0);
    r.sh(zero, task_rec::timer, s0);
    r.lw(a0, tasks_off, v0);
    r.lh(v1, started_a, s0);
    r.nop();
    r.sll(a1, v1, 1);
    r.addu(a1, a1, v1);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, a0);
    r.sh(s1, task_rec::step, a1);
    r.lh(v1, started_b, s0);
    r.nop();
    r.sll(a1, v1, 1);
    r.addu(a1, a1, v1);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, a0);
    J(0x80143508, r.sh(s1, task_rec::step, a1));
    // ---- step 2: the second delay ----
  BLOCK(0x80143490, 9)
    COUNT_DELAY(second_delay);
  BLOCK(0x801434B4, 2)
    JAL(res_select_event_item, r.li(a0, 2));
  BLOCK(0x801434BC, 19)
    r.la(v0, gv_main);
    r.ori(v1, zero, 0x8000);
    r.addu(v0, v0, v1);
    r.li(v1, play_state_event);
    r.sw(v1, play_state_off, v0);
    r.li(v1, 3);
    r.sh(v1, task_rec::step, s0);
    r.sh(zero, task_rec::timer, s0);
    r.lh(v1, finished, s0);
    r.lw(a2, tasks_off, v0);
    r.sll(a1, v1, 1);
    r.addu(a1, a1, v1);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, a2);
    r.li(v0, 5);
    r.li(a0, finish_sound);
    JAL(res_play_sound, r.sh(v0, task_rec::step, a1));   // the store comes before the call
  BLOCK(0x80143508, 7)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
