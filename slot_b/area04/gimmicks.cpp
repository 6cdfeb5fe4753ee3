// area04's scene-task handlers (gimmicks). The resident task loop calls each with a0 = its
// task_rec T; each does at most one step of T's step machine per call and returns v0 = 0.
// Fields are s16; the upper words of gv_main are reached through gv_main + 0x8000; indices
// are scaled by the record size (24 tasks, 56 scene entries, 32 scene models) and added to
// the table word read at the time of use, without a range check. A scene model is written
// only when the entry's model index is 0 or more.
#include "psx_routine.h"
#include "guest/area04/gimmicks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area03/task_steps.h"

using namespace psx;
using namespace area04;

namespace {
constexpr uint32_t main_hi = gv_main + 0x8000;             // 0x800F4350
constexpr int16_t off(uint32_t field) { return static_cast<int16_t>(field - 0x8000); }
constexpr int16_t tasks_off = off(main_rec::tasks);
constexpr int16_t entries_off = off(main_rec::scene_entries);
constexpr int16_t play_state_off = off(main_rec::play_state);
constexpr int16_t event_word_off = off(main_rec::event_word);
constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr uint32_t player_y = gv_player + actor_rec::pos + 4;
constexpr uint32_t player_z = gv_player + actor_rec::pos + 8;
constexpr int16_t entry_y = scene_entry_rec::base_pos + 2;
constexpr int16_t entry_z = scene_entry_rec::base_pos + 4;
constexpr int16_t travel = scene_entry_rec::base_vec + 2;  // the height a mechanism moves
constexpr int16_t level_raised = static_cast<int16_t>(a04_level_raised);
constexpr int16_t sound = static_cast<int16_t>(a04_mechanism_sound);
constexpr int16_t step_move = static_cast<int16_t>(a04_commanded_move);
constexpr int16_t prox_move = static_cast<int16_t>(a04_proximity_move);
static_assert(hi(player_x) == hi(player_z) && hi(player_y) == hi(player_z));
static_assert(step_move == 1 << 5 && prox_move == 1 << 6);  // the shifts A04_LEVEL_UP/DOWN take

// `e` := the scene entry numbered by task T's entry field (T in `t`): main_rec.scene_entries
// + 56 * index, through v0 and v1; eight instructions.
PSX_INLINE void entry_of(Cpu& r, Reg e, Reg t) {
    r.lh(v1, task_rec::entry, t);
    r.lui(v0, hi(main_hi));
    r.addiu(v0, v0, lo(main_hi));
    r.lw(v0, entries_off, v0);
    r.sll(e, v1, 3);
    r.subu(e, e, v1);
    r.sll(e, e, 3);
    r.addu(e, e, v0);
}

// The raising mechanisms' opening: the 32-byte frame (s0 at sp+16, s1 at sp+20, ra at
// sp+24), s1 := T (a0), s0 := T's scene entry E; thirteen instructions.
PSX_INLINE void open_with_entry(Cpu& r) {
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(s0, 16, sp);
    r.sw(ra, 24, sp);
    entry_of(r, s0, s1);
}

// A rise's count (T in s1, E in s0): timer + `move` (stored as 16 bits), a0 := the travel,
// v0 := 1 when the new timer is past it; eight instructions.
PSX_INLINE void timer_up_past_travel(Cpu& r, int16_t move) {
    r.lhu(v0, task_rec::timer, s1);
    r.nop();
    r.addiu(v0, v0, move);
    r.sh(v0, task_rec::timer, s1);
    r.lh(a0, travel, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, a0, v0);
}

// A lowering's count (T in s1): timer - `move` (stored as 16 bits), v0 := the new timer << 16
// (negative once the lowering is through); five instructions.
PSX_INLINE void timer_down(Cpu& r, int16_t move) {
    r.lhu(v0, task_rec::timer, s1);
    r.nop();
    r.addiu(v0, v0, -move);
    r.sh(v0, task_rec::timer, s1);
    r.sll(v0, v0, 16);
}
}  // namespace

// E (s0) up by 1 << SHIFT and the level at T + LEVEL (T in s1) up by 0x2000 / (travel >>
// SHIFT), rounded toward zero; a0 holds the travel. Blocks B, B + 0x18, B + 0x1C, the
// division at B + 0x24, B + 0x48; ends inside that block with v0 = 1 while the new level
// (s16) is at most 0x2000, the branch that holds it left to the caller.
#define A04_LEVEL_UP(B, SHIFT, LEVEL)                              \
  BLOCK((B), 6)                                                    \
    r.lhu(v0, entry_y, s0);                                        \
    r.nop();                                                       \
    r.addiu(v0, v0, -(1 << (SHIFT)));                              \
    r.sh(v0, entry_y, s0);                                         \
    BGEZ(a0, (B) + 0x1C, r.move(v0, a0));                          \
  BLOCK((B) + 0x18, 1)                                             \
    r.addiu(v0, a0, (1 << (SHIFT)) - 1);                           \
  BLOCK((B) + 0x1C, 4)                                             \
    r.sra(v0, v0, (SHIFT));                                        \
    r.li(v1, level_raised);                                        \
    DIV_CHECKED((B) + 0x24, v1, v0)                                \
  BLOCK((B) + 0x48, 10)                                            \
    r.mflo(v1);                                                    \
    r.lhu(v0, (LEVEL), s1);                                        \
    r.nop();                                                       \
    r.addu(v0, v0, v1);                                            \
    r.sh(v0, (LEVEL), s1);                                         \
    r.sll(v0, v0, 16);                                             \
    r.sra(v0, v0, 16);                                             \
    r.slti(v0, v0, level_raised + 1)

// E (s0) down by 1 << SHIFT and the level at T + LEVEL (T in s1) down by AMOUNT / (travel >>
// SHIFT), rounded toward zero, held to 0. Blocks B, B + 0x18, B + 0x1C, the division at
// B + 0x24, B + 0x48, B + 0x68; both ways go on at B + 0x6C.
#define A04_LEVEL_DOWN(B, SHIFT, AMOUNT, LEVEL)                    \
  BLOCK((B), 6)                                                    \
    r.lhu(v0, entry_y, s0);                                        \
    r.lh(a0, travel, s0);                                          \
    r.addiu(v0, v0, 1 << (SHIFT));                                 \
    r.sh(v0, entry_y, s0);                                         \
    BGEZ(a0, (B) + 0x1C, r.move(v0, a0));                          \
  BLOCK((B) + 0x18, 1)                                             \
    r.addiu(v0, a0, (1 << (SHIFT)) - 1);                           \
  BLOCK((B) + 0x1C, 4)                                             \
    r.sra(v0, v0, (SHIFT));                                        \
    r.li(v1, (AMOUNT));                                            \
    DIV_CHECKED((B) + 0x24, v1, v0)                                \
  BLOCK((B) + 0x48, 8)                                             \
    r.mflo(v1);                                                    \
    r.lhu(v0, (LEVEL), s1);                                        \
    r.nop();                                                       \
    r.subu(v0, v0, v1);                                            \
    r.sh(v0, (LEVEL), s1);                                         \
    r.sll(v0, v0, 16);                                             \
    BGEZ(v0, (B) + 0x6C, r.nop());                                 \
  BLOCK((B) + 0x68, 1)                                             \
    r.sh(zero, (LEVEL), s1)

// Step 5 of the commanded raise and of the one-way rise, by 32 (T in s1, E in s0): the sound
// through PLAY (a0 = the sound, a1 = E) when the timer is 0, then the count; past the travel
// the rise completes (timer = travel, step 1, level 0x2000) and v0 := E.model * 32, for a
// negative model on to SKIP; else on to UP (the level up, v0 = 0x2000). Blocks A, A + 0x10,
// A + 0x20 (a resume point after the call), A + 0x48.
#define A04_RISE_BY_32(A, PLAY, UP, SKIP)                          \
  BLOCK((A), 4)                                                    \
    r.lh(v0, task_rec::timer, s1);                                 \
    r.nop();                                                       \
    BNE(v0, zero, (A) + 0x20, r.nop());                            \
  BLOCK((A) + 0x10, 4)                                             \
    r.li(a0, sound);                                               \
    r.move(a1, s0);                                                \
    JAL((PLAY), r.nop());                                          \
  BLOCK((A) + 0x20, 10)                                            \
    timer_up_past_travel(r, step_move);                            \
    BEQ(v0, zero, (UP), r.li(v0, level_raised));                   \
  BLOCK((A) + 0x48, 8)                                             \
    r.sh(a0, task_rec::timer, s1);                                 \
    r.li(v1, static_cast<int16_t>(a04_raised_step));               \
    r.sh(v1, task_rec::step, s1);                                  \
    r.sh(v0, task_rec::arg_0a, s1);                                \
    r.lh(v0, scene_entry_rec::model, s0);                          \
    r.nop();                                                       \
    BLTZ(v0, (SKIP), r.sll(v0, v0, 5))

// The level at T + LEVEL (T in s1) to E's model (E in s0), when E.model is not negative.
// Blocks B, B + 0x10; both ways go on at B + 0x24.
#define A04_LEVEL_TO_MODEL(B, LEVEL)                               \
  BLOCK((B), 4)                                                    \
    r.lh(v0, scene_entry_rec::model, s0);                          \
    r.nop();                                                       \
    BLTZ(v0, (B) + 0x24, r.sll(v0, v0, 5));                        \
  BLOCK((B) + 0x10, 5)                                             \
    r.lui(v1, hi(gv_scene_models));                                \
    r.lw(v1, lo(gv_scene_models), v1);                             \
    r.lhu(a0, (LEVEL), s1);                                        \
    r.addu(v0, v0, v1);                                            \
    r.sh(a0, scene_model_rec::level, v0)

// ---------------------------------------------------------------------------------------
// Count trigger (0x80141AD0). A negative link switches it off. Step 0: once the linked task's
// work_16 is at least param_0a (signed) while main_rec.event_word is 8, step 1. Step 1: once
// the event word is 0, the task at param_0e gets step 5, res_select_event_item(param_0c - 1),
// main_rec.play_state := 7, step 2, sound 0x80. Other steps: nothing.
//
// Frame 32 bytes: s0 (T) at sp+16, s1 (gv_main + 0x8000) at sp+20, ra at sp+24.
PSX_ROUTINE(80141AD0, 80141BB4, 80141BCC)
  BLOCK(0x80141AD0, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lh(v0, task_rec::link, s0);
    r.nop();
    BLTZ(v0, 0x80141B50, r.nop());
  BLOCK(0x80141AF4, 4)
    r.lh(v1, task_rec::step, s0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80141B68, r.lui(s1, hi(main_hi)));
  BLOCK(0x80141B04, 2)
    BNE(v1, zero, 0x80141B50, r.addiu(s1, s1, lo(main_hi)));
    // ---- 0: the linked count at the limit, then event word 8 ----
  BLOCK(0x80141B0C, 12)
    r.lh(v1, task_rec::link, s0);
    r.lw(a0, tasks_off, s1);
    r.sll(v0, v1, 1);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.addu(v0, v0, a0);                               // the counting task
    r.lh(v1, task_rec::work_16, v0);
    r.lh(v0, task_rec::arg_0a, s0);
    r.nop();
    r.slt(v0, v1, v0);
    BNE(v0, zero, 0x80141B50, r.nop());
  BLOCK(0x80141B3C, 4)
    r.lhu(v1, event_word_off, s1);
    r.li(v0, static_cast<int16_t>(a04_trigger_arm_word));
    BNE(v1, v0, 0x80141B50, r.li(v0, 1));
  BLOCK(0x80141B4C, 1)
    r.sh(v0, task_rec::step, s0);
  BLOCK(0x80141B50, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
    // ---- 1: event word 0 fires ----
  BLOCK(0x80141B68, 5)
    r.addiu(s1, s1, lo(main_hi));
    r.lhu(v0, event_word_off, s1);
    r.nop();
    BNE(v0, zero, 0x80141B50, r.nop());
  BLOCK(0x80141B7C, 14)
    r.lh(v1, task_rec::arg_0e, s0);
    r.lw(a0, tasks_off, s1);
    r.sll(v0, v1, 1);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.addu(v0, v0, a0);                               // the task to raise
    r.li(v1, static_cast<int16_t>(a04_raise_step));
    r.sh(v1, task_rec::step, v0);
    r.lhu(v0, task_rec::arg, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sll(v0, v0, 16);
    JAL(res_select_event_item, r.sra(a0, v0, 16));
  BLOCK(0x80141BB4, 6)
    r.li(v0, static_cast<int16_t>(event_start_play_state));
    r.sw(v0, play_state_off, s1);
    r.li(v0, 2);
    r.sh(v0, task_rec::step, s0);
    JAL(res_play_sound, r.li(a0, static_cast<int16_t>(a04_count_trigger_sound)));
  BLOCK(0x80141BCC, 2)
    J(0x80141B50, r.nop());
PSX_END

// ---------------------------------------------------------------------------------------
// Step trigger (0x80141C38). A negative link switches it off. Step 0: once the linked task's
// step is 1, step 1, res_select_event_item(param_0a - 1), main_rec.play_state := 3, timer 0,
// the continuing sound 0x7C started (its handle kept in work_16) and sound 0x74 played.
// Step 1: timer + 1; on the 89th call res_stop_sound(0x7C, work_16), whatever handle the
// start left there, and step 2. Other steps: nothing.
//
// Frame 32 bytes: s0 (T) at sp+16, s1 (gv_main + 0x8000) at sp+20, ra at sp+24.
PSX_ROUTINE(80141C38, 80141CBC, 80141CD4, 80141CE0, 80141D18)
  BLOCK(0x80141C38, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lh(v0, task_rec::link, s0);
    r.lui(s1, hi(main_hi));
    BLTZ(v0, 0x80141D20, r.addiu(s1, s1, lo(main_hi)));
  BLOCK(0x80141C5C, 4)
    r.lh(v1, task_rec::step, s0);
    r.li(a0, 1);
    BEQ(v1, a0, 0x80141CE8, r.nop());
  BLOCK(0x80141C6C, 2)
    BNE(v1, zero, 0x80141D20, r.nop());
    // ---- 0: the watched task in step 1 fires ----
  BLOCK(0x80141C74, 10)
    r.lh(v1, task_rec::link, s0);
    r.lw(v0, tasks_off, s1);
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);                               // the watched task
    r.lh(v1, task_rec::step, a0);
    r.li(v0, 1);
    BNE(v1, v0, 0x80141D20, r.nop());
  BLOCK(0x80141C9C, 8)
    r.sh(v1, task_rec::step, s0);
    r.lh(v0, task_rec::arg_0a, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sll(v0, v0, 16);
    r.sra(a0, v0, 16);
    JAL(res_select_event_item, r.nop());
  BLOCK(0x80141CBC, 6)
    r.li(v0, static_cast<int16_t>(a04_step_trigger_play_state));
    r.sw(v0, play_state_off, s1);
    r.sh(zero, task_rec::timer, s0);
    r.move(a0, zero);
    JAL(res_start_sound, r.li(a1, static_cast<int16_t>(a04_step_trigger_loop)));
  BLOCK(0x80141CD4, 3)
    r.sh(v0, task_rec::work_16, s0);
    JAL(res_play_sound, r.li(a0, static_cast<int16_t>(a04_step_trigger_sound)));
  BLOCK(0x80141CE0, 2)
    J(0x80141D20, r.nop());
    // ---- 1: the continuing sound runs its calls ----
  BLOCK(0x80141CE8, 9)
    a03::timer_up_below(r, s0, static_cast<int16_t>(a04_step_trigger_calls));
    BNE(v0, zero, 0x80141D20, r.nop());
  BLOCK(0x80141D0C, 3)
    r.lh(a1, task_rec::work_16, s0);
    JAL(res_stop_sound, r.li(a0, static_cast<int16_t>(a04_step_trigger_loop)));
  BLOCK(0x80141D18, 2)
    r.li(v0, 2);
    r.sh(v0, task_rec::step, s0);
  BLOCK(0x80141D20, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---------------------------------------------------------------------------------------
// Table trigger (0x80141D38). Step 0 only: once the linked task's step is 1,
// res_trigger_table_event(1) and step := the step read (1). The link has no sign test.
//
// Frame 32 bytes: s0 (the watched step) at sp+16, s1 (T) at sp+20, ra at sp+24.
PSX_ROUTINE(80141D38, 80141D9C)
  BLOCK(0x80141D38, 9)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    r.lh(v0, task_rec::step, s1);
    r.nop();
    BNE(v0, zero, 0x80141DA0, r.nop());
  BLOCK(0x80141D5C, 13)
    r.lui(v0, hi(main_hi));
    r.addiu(v0, v0, lo(main_hi));
    r.lw(v0, tasks_off, v0);
    r.lh(v1, task_rec::link, s1);
    r.nop();
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);                               // the watched task
    r.lh(s0, task_rec::step, a0);
    r.li(v0, 1);
    BNE(s0, v0, 0x80141DA0, r.nop());
  BLOCK(0x80141D90, 3)
    r.li(a0, static_cast<int16_t>(a04_table_event));
    JAL(res_trigger_table_event, r.nop());
  BLOCK(0x80141D9C, 1)
    r.sh(s0, task_rec::step, s1);
  BLOCK(0x80141DA0, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---------------------------------------------------------------------------------------
// Commanded raise (0x80141E44). E = T's scene entry; the timer is the height travelled,
// param_0a the level. Step 5 rises: sound 0xAD at E when the timer is 0; timer + 32; past
// the travel (E's base_vec y) the rise completes (timer = travel, step 1, level 0x2000, the
// model's value_16 := 0), else E.y - 32 and level + 0x2000 / (travel / 32), held to 0x2000.
// Step 2 lowers: the sound when the timer equals the travel; timer - 32; below 0 the
// lowering completes (timer 0, step 4, level 0), else E.y + 32 and level - 0x3000 / (travel
// / 32), held to 0. Both end with the model's level := the level. Other steps: nothing.
// A divisor of 0 (a rise resumed from a negative timer with a travel below 32) divides as
// the guest's div does.
//
// Frame 32 bytes: s0 (E) at sp+16, s1 (T) at sp+20, ra at sp+24.
PSX_ROUTINE(80141E44, 80141EC0, 80141FB8)
  BLOCK(0x80141E44, 17)
    open_with_entry(r);                               // E
    r.lh(v1, task_rec::step, s1);
    r.li(v0, static_cast<int16_t>(a04_lower_step));
    BEQ(v1, v0, 0x80141F98, r.slti(v0, v1, 3));
  BLOCK(0x80141E88, 2)
    BNE(v0, zero, 0x80142078, r.li(v0, 4));
  BLOCK(0x80141E90, 2)
    BEQ(v1, v0, 0x80142078, r.li(v0, static_cast<int16_t>(a04_raise_step)));
  BLOCK(0x80141E98, 2)
    BNE(v1, v0, 0x80142078, r.nop());
    // ---- 5: rise ----
    A04_RISE_BY_32(0x80141EA0, res_play_sound_at, 0x80141F20, 0x80142054);  // raised at 0x80141EE8
  BLOCK(0x80141F08, 6)
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.nop();
    r.addu(v0, v0, v1);
    J(0x80142054, r.sh(zero, scene_model_rec::value_16, v0));
    // up 32, the level up
    A04_LEVEL_UP(0x80141F20, 5, task_rec::arg_0a);
    BNE(v0, zero, 0x80142054, r.li(v0, level_raised));
  BLOCK(0x80141F90, 2)
    J(0x80142054, r.sh(v0, task_rec::arg_0a, s1));
    // ---- 2: lower ----
  BLOCK(0x80141F98, 5)
    r.lh(v0, task_rec::timer, s1);
    r.lh(v1, travel, s0);
    r.nop();
    BNE(v0, v1, 0x80141FB8, r.nop());
  BLOCK(0x80141FAC, 3)
    r.li(a0, sound);
    JAL(res_play_sound_at, r.move(a1, s0));
  BLOCK(0x80141FB8, 7)
    timer_down(r, step_move);
    BGEZ(v0, 0x80141FE8, r.nop());
  BLOCK(0x80141FD4, 5)                                // lowered
    r.li(v0, static_cast<int16_t>(a04_lowered_step));
    r.sh(zero, task_rec::timer, s1);
    r.sh(v0, task_rec::step, s1);
    J(0x80142054, r.sh(zero, task_rec::arg_0a, s1));
    // down 32, the level down
    A04_LEVEL_DOWN(0x80141FE8, 5, 0x3000, task_rec::arg_0a);
    // ---- the level to the model ----
    A04_LEVEL_TO_MODEL(0x80142054, task_rec::arg_0a);
  BLOCK(0x80142078, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---------------------------------------------------------------------------------------
// One-way rise (0x80142164): the commanded raise's step 5 with its start sound played by
// res_play_sound(0xAD, E), and with E's flags bit 15 set at its end; every other step does
// nothing. param_0a is the level.
//
// Frame 32 bytes: s0 (E) at sp+16, s1 (T) at sp+20, ra at sp+24.
PSX_ROUTINE(80142164, 801421D8)
  BLOCK(0x80142164, 17)
    open_with_entry(r);                               // E
    r.lh(v1, task_rec::step, s1);
    r.li(v0, 4);
    BEQ(v1, v0, 0x801422DC, r.slti(v0, v1, 5));
  BLOCK(0x801421A8, 2)
    BNE(v0, zero, 0x801422DC, r.li(v0, static_cast<int16_t>(a04_raise_step)));
  BLOCK(0x801421B0, 2)
    BNE(v1, v0, 0x801422DC, r.nop());
    A04_RISE_BY_32(0x801421B8, res_play_sound, 0x80142248, 0x80142234);    // risen at 0x80142200
  BLOCK(0x80142220, 5)
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(zero, scene_model_rec::value_16, v0);
  BLOCK(0x80142234, 5)
    r.lhu(v0, scene_entry_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, 0x8000);
    J(0x801422B8, r.sh(v0, scene_entry_rec::flags, s0));
  BLOCK(0x80142248, 6)                                // up 32, the level up
    r.lhu(v0, entry_y, s0);
    r.nop();
    r.addiu(v0, v0, -step_move);
    r.sh(v0, entry_y, s0);
    BGEZ(a0, 0x80142264, r.move(v0, a0));
  BLOCK(0x80142260, 1)
    r.addiu(v0, a0, 31);
  BLOCK(0x80142264, 5)
    r.sra(v0, v0, 5);
    r.li(v1, level_raised);
    r.lhu(a1, task_rec::arg_0a, s1);
    DIV_CHECKED(0x80142270, v1, v0)
  BLOCK(0x80142294, 8)
    r.mflo(v0);
    r.addu(v0, a1, v0);
    r.sh(v0, task_rec::arg_0a, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, level_raised + 1);
    BNE(v0, zero, 0x801422B8, r.li(v0, level_raised));
  BLOCK(0x801422B4, 1)
    r.sh(v0, task_rec::arg_0a, s1);
    // the level to the model
    A04_LEVEL_TO_MODEL(0x801422B8, task_rec::arg_0a);
  BLOCK(0x801422DC, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---------------------------------------------------------------------------------------
// Proximity raise (0x801423F8). E = T's scene entry; the timer is the height travelled, the
// link word the level; param_0e/param_10 the box's half-width in x and half-depth in z. The
// step (below 7, unsigned) picks its case through ov_proximity_step_table; a word that is
// none of the five cases leaves for that address:
//   wait for player    the player in the box: step 1, timer 0
//   raise              the sound when the timer is 0; timer + 64; past the travel the rise
//                      completes (timer = travel, level 0x2000, step 6 from step 5 else 2,
//                      the model's value_16 := 0), else E.y - 64, level + 0x2000 / (travel
//                      / 64) held to 0x2000
//   wait while player  the player out of the box: the model's value_16 := -1, step 3
//   lower              the sound when the timer equals the travel; timer - 64; below 0 the
//                      lowering completes (timer 0, step 4 when E's base z is below the
//                      player's z, else 0; the level stays), else E.y + 64, level - 0x2000 /
//                      (travel / 64) held to 0
//   idle               nothing
// Raise and lower end with the model's level := the level.
//
// Frame 32 bytes: s0 (E) at sp+16, s1 (T) at sp+20, ra at sp+24.
PSX_ROUTINE(801423F8, 80142460, 8014246C, 80142480, 80142498, 80142584, 80142590, 801425C8, 801425E4,
            801426BC)
  BLOCK(0x801423F8, 18)
    open_with_entry(r);                               // E
    r.lh(v0, task_rec::step, s1);
    r.nop();
    r.sltiu(v1, v0, static_cast<int16_t>(proximity_step_count));
    BEQ(v1, zero, 0x801426BC, r.nop());
  BLOCK(0x80142440, 8)
    r.sll(v0, v0, 2);
    r.lui(v1, hi(ov_proximity_step_table));
    r.addiu(v1, v1, lo(ov_proximity_step_table));
    r.addu(v0, v0, v1);
    r.lw(v0, 0, v0);
    r.nop();
    JR_TABLE(v0, r.nop(), 0x80142460, 0x80142480, 0x80142584, 0x801425C8, 0x801426BC);
    // ---- wait for the player ----
  BLOCK(0x80142460, 3)
    r.move(a0, s0);
    JAL(a04_player_box_test, r.addiu(a1, s1, task_rec::arg_0e));
  BLOCK(0x8014246C, 2)
    BEQ(v0, zero, 0x801426BC, r.li(v0, 1));
  BLOCK(0x80142474, 3)
    r.sh(v0, task_rec::step, s1);
    J(0x801426BC, r.sh(zero, task_rec::timer, s1));
    // ---- raise ----
  BLOCK(0x80142480, 4)
    r.lh(v0, task_rec::timer, s1);
    r.nop();
    BNE(v0, zero, 0x80142498, r.li(a0, sound));
  BLOCK(0x80142490, 2)
    JAL(res_play_sound_at, r.move(a1, s0));
  BLOCK(0x80142498, 10)
    timer_up_past_travel(r, prox_move);
    BEQ(v0, zero, 0x80142508, r.li(v0, level_raised));
  BLOCK(0x801424C0, 6)                                // raised
    r.sh(a0, task_rec::timer, s1);
    r.sh(v0, task_rec::link, s1);
    r.lh(v1, task_rec::step, s1);
    r.li(v0, 5);
    BNE(v1, v0, 0x801424DC, r.li(v0, 2));
  BLOCK(0x801424D8, 1)
    r.li(v0, 6);
  BLOCK(0x801424DC, 5)
    r.sh(v0, task_rec::step, s1);
    r.lh(v0, scene_entry_rec::model, s0);
    r.nop();
    BLTZ(v0, 0x80142698, r.sll(v0, v0, 5));
  BLOCK(0x801424F0, 6)
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.nop();
    r.addu(v0, v0, v1);
    J(0x80142698, r.sh(zero, scene_model_rec::value_16, v0));
    // up 64, the level up
    A04_LEVEL_UP(0x80142508, 6, task_rec::link);
    BNE(v0, zero, 0x80142698, r.nop());
  BLOCK(0x80142578, 3)
    r.li(v0, level_raised);
    J(0x80142698, r.sh(v0, task_rec::link, s1));
    // ---- wait while the player stays ----
  BLOCK(0x80142584, 3)
    r.move(a0, s0);
    JAL(a04_player_box_test, r.addiu(a1, s1, task_rec::arg_0e));
  BLOCK(0x80142590, 2)
    BNE(v0, zero, 0x801426BC, r.nop());
  BLOCK(0x80142598, 4)
    r.lh(v0, scene_entry_rec::model, s0);
    r.nop();
    BLTZ(v0, 0x801425BC, r.sll(v0, v0, 5));
  BLOCK(0x801425A8, 5)
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.li(a0, -1);
    r.addu(v0, v0, v1);
    r.sh(a0, scene_model_rec::value_16, v0);
  BLOCK(0x801425BC, 3)
    r.li(v0, 3);
    J(0x801426BC, r.sh(v0, task_rec::step, s1));
    // ---- lower ----
  BLOCK(0x801425C8, 5)
    r.lh(v0, task_rec::timer, s1);
    r.lh(v1, travel, s0);
    r.nop();
    BNE(v0, v1, 0x801425E4, r.li(a0, sound));
  BLOCK(0x801425DC, 2)
    JAL(res_play_sound_at, r.move(a1, s0));
  BLOCK(0x801425E4, 7)
    timer_down(r, prox_move);
    BGEZ(v0, 0x8014262C, r.nop());
  BLOCK(0x80142600, 8)                                // lowered: the side the player stands on
    r.sh(zero, task_rec::timer, s1);
    r.lh(v1, entry_z, s0);
    r.lui(v0, hi(player_z));
    r.lw(v0, lo(player_z), v0);
    r.nop();
    r.slt(v1, v1, v0);
    BEQ(v1, zero, 0x80142624, r.move(v0, zero));
  BLOCK(0x80142620, 1)
    r.li(v0, 4);
  BLOCK(0x80142624, 2)
    J(0x80142698, r.sh(v0, task_rec::step, s1));
    // down 64, the level down
    A04_LEVEL_DOWN(0x8014262C, 6, level_raised, task_rec::link);
    // ---- the level to the model ----
    A04_LEVEL_TO_MODEL(0x80142698, task_rec::link);
  BLOCK(0x801426BC, 6)                                // idle, and every case's return
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---------------------------------------------------------------------------------------
// One axis of the player box test (E in a0, the half-extents in a1): the player's s32
// coordinate at PLAYER against E's s16 coordinate at E + POS, the distance either way below
// the s16 half-extent at a1 + HALF, else on to OUT. Blocks B, B + 0x1C, B + 0x30, B + 0x38
// (the player on the near side); inside, on at B + 0x58.
#define A04_BOX_AXIS(B, PLAYER, POS, HALF, OUT)                    \
  BLOCK((B), 7)                                                    \
    r.lui(v0, hi(PLAYER));                                         \
    r.lw(v0, lo(PLAYER), v0);                                      \
    r.lh(v1, (POS), a0);                                           \
    r.nop();                                                       \
    r.subu(v0, v0, v1);                                            \
    BLTZ(v0, (B) + 0x38, r.nop());                                 \
  BLOCK((B) + 0x1C, 5)                                             \
    r.lh(v1, (HALF), a1);                                          \
    r.nop();                                                       \
    r.slt(v0, v0, v1);                                             \
    BEQ(v0, zero, (OUT), r.nop());                                 \
  BLOCK((B) + 0x30, 2)                                             \
    J((B) + 0x58, r.nop());                                        \
  BLOCK((B) + 0x38, 8)                                             \
    r.lui(v0, hi(PLAYER));                                         \
    r.lw(v0, lo(PLAYER), v0);                                      \
    r.lh(v1, (POS), a0);                                           \
    r.lh(a2, (HALF), a1);                                          \
    r.subu(v1, v1, v0);                                            \
    r.slt(v1, v1, a2);                                             \
    BEQ(v1, zero, (OUT), r.nop())

// ---------------------------------------------------------------------------------------
// Player box test (0x801426D4; leaf, no frame): a0 = scene entry E, a1 = two s16
// half-extents (x, then z). v0 = 1 when the player's s32 position lies strictly inside:
// |z - E.cur_pos z| below the z half-extent, |x - E.cur_pos x| below the x half-extent, and
// E.cur_pos y - travel < y < E.cur_pos y + travel; else 0.
PSX_ROUTINE(801426D4)
    A04_BOX_AXIS(0x801426D4, player_z, scene_entry_rec::cur_pos + 4, 2, 0x801427B0);   // z
    A04_BOX_AXIS(0x8014272C, player_x, scene_entry_rec::cur_pos, 0, 0x801427B0);       // x
  BLOCK(0x80142784, 8)                                // within the travel above and below
    r.lh(v1, scene_entry_rec::cur_pos + 2, a0);
    r.lh(a2, travel, a0);
    r.lui(a1, hi(player_y));
    r.lw(a1, lo(player_y), a1);
    r.addu(v0, v1, a2);
    r.slt(v0, a1, v0);
    BEQ(v0, zero, 0x801427B0, r.subu(v1, v1, a2));
  BLOCK(0x801427A4, 3)
    r.slt(v0, v1, a1);
    JR(ra, r.nop());
  BLOCK(0x801427B0, 2)
    JR(ra, r.move(v0, zero));
PSX_END

// ---------------------------------------------------------------------------------------
// Effect column (0x80142810). Whatever T's step, 20 effects of kind 5, effect i at x =
// E.x + r1 * ext_x / 255 - ext_x / 2, y = -2336 - r2 - i * h / 20, z = E.z + r3 * ext_z /
// 255 - ext_z / 2 (ext = E's base_vec x and z; divisions toward zero; r1, r3 = bits 8-15 of
// gv_rand_seed after an advance, r2 = bits 8-13; three advances per effect, x, y, z in
// that order), with the height step h = -2304 - E.y capped at 1768. The point words are
// stored as 16 bits.
//
// Frame 56 bytes: the point at sp+16, s0 (i * h) at sp+24, s1 (E) +28, s2 (0x800B0000, the
// seed's page) +32, s3 (i) +36, s4 (0x80808081, the reciprocal of 255) +40, s5 (h) +44,
// ra +48.
namespace {
constexpr uint32_t seed_page = 0x800B0000;
constexpr int16_t seed_at = static_cast<int16_t>(gv_rand_seed - seed_page);
}  // namespace

PSX_ROUTINE(80142810, 801429B0)
  BLOCK(0x80142810, 22)
    r.addiu(sp, sp, -56);
    r.sw(s0, 24, sp);
    r.sw(s1, 28, sp);
    r.sw(s2, 32, sp);
    r.sw(s3, 36, sp);
    r.sw(s4, 40, sp);
    r.sw(s5, 44, sp);
    r.sw(ra, 48, sp);
    entry_of(r, s1, a0);                              // E
    r.lh(v0, entry_y, s1);
    r.li(v1, static_cast<int16_t>(a04_column_span_from));
    r.subu(s5, v1, v0);
    r.slti(v0, s5, static_cast<int16_t>(a04_column_step_cap + 1));
    BNE(v0, zero, 0x8014286C, r.move(s3, zero));
  BLOCK(0x80142868, 1)
    r.li(s5, static_cast<int16_t>(a04_column_step_cap));
  BLOCK(0x8014286C, 6)
    r.move(s0, zero);
    r.lui(s2, hi(seed_page));
    r.lui(s4, 0x8080);
    r.ori(s4, s4, 0x8081);
    r.nop();
    r.nop();
  BLOCK(0x80142884, 75)                               // one effect
    r.lhu(v0, seed_at, s2);
    r.nop();
    r.sll(v1, v0, 2);
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, seed_at, s2);
    r.andi(v0, v0, 0xFFFF);
    r.srl(a0, v0, 8);                                 // r1
    r.lh(v1, scene_entry_rec::base_vec, s1);
    r.nop();
    r.mult(a0, v1);
    r.mflo(a0);                                       // r1 * ext_x
    r.srl(t2, v1, 31);
    r.addu(t2, v1, t2);
    r.mult(a0, s4);
    r.mfhi(t0);
    r.addu(t0, t0, a0);
    r.sra(t0, t0, 7);
    r.sra(t1, a0, 31);
    r.subu(t0, t0, t1);                               // / 255
    r.sra(t2, t2, 1);                                 // ext_x / 2
    r.sll(a2, v0, 2);
    r.addu(a2, a2, v0);
    r.addiu(a2, a2, 1);
    r.sh(a2, seed_at, s2);
    r.srl(a2, a2, 8);
    r.andi(a2, a2, 63);                               // r2
    r.lui(t3, 0x6666);
    r.ori(t3, t3, 0x6667);
    r.mult(s0, t3);
    r.mfhi(t3);
    r.sra(t3, t3, 3);
    r.sra(t4, s0, 31);
    r.subu(t3, t3, t4);                               // i * h / 20
    r.li(t5, static_cast<int16_t>(a04_column_base_y));
    r.subu(t5, t5, a2);
    r.subu(t5, t5, t3);
    r.sh(t5, 18, sp);
    r.lhu(t6, scene_entry_rec::base_pos, s1);
    r.nop();
    r.addu(t6, t6, t0);
    r.subu(t6, t6, t2);
    r.sh(t6, 16, sp);
    r.lhu(v0, seed_at, s2);
    r.nop();
    r.sll(v1, v0, 2);
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, seed_at, s2);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);                                 // r3
    r.lh(v1, scene_entry_rec::base_vec + 4, s1);
    r.nop();
    r.mult(v0, v1);
    r.mflo(a0);                                       // r3 * ext_z
    r.nop();
    r.srl(t2, v1, 31);
    r.mult(a0, s4);
    r.mfhi(t0);
    r.addu(t0, t0, a0);
    r.sra(t0, t0, 7);
    r.sra(t1, a0, 31);
    r.subu(t0, t0, t1);                               // / 255
    r.addu(t2, v1, t2);
    r.sra(t2, t2, 1);                                 // ext_z / 2
    r.lhu(t6, entry_z, s1);
    r.nop();
    r.addu(t6, t6, t0);
    r.subu(t6, t6, t2);
    r.sh(t6, 20, sp);
    r.addiu(s3, s3, 1);
    r.addu(s0, s0, s5);
    r.li(a0, static_cast<int16_t>(a04_column_effect));
    JAL(res_spawn_effect, r.addiu(a1, sp, 16));
  BLOCK(0x801429B0, 3)
    r.slti(v0, s3, static_cast<int16_t>(a04_column_effects));
    BNE(v0, zero, 0x80142884, r.move(v0, zero));
  BLOCK(0x801429BC, 9)
    r.lw(ra, 48, sp);
    r.lw(s5, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
