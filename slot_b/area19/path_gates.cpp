// area19's path-gated task handlers and their subroutine. The resident task runner calls the
// handlers with a0 = task_rec T; they return v0 = 0. E is T's scene entry; its path_count
// (+0x32) rises by one per path step; every limit here is twice a task field (32 bits),
// compared signed with it. E's model, when its index is not negative, is gv_scene_models
// entry E.model. Indices are used as given, without a range check.
#include "psx_routine.h"
#include "shared/scene_entry_mode.h"
#include "guest/area19/tasks19.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area19/task_steps.h"

using namespace psx;

namespace {
// The frame word where the restoring handler keeps E.path_count as it was before each walk.
constexpr int16_t count_before_walk = 28;

// After a walk of E (s0): it did not raise E.path_count above its count before (a path that
// ends, or a jump point counting afresh), so walking on would never reach the limit.
PSX_INLINE bool walk_made_no_progress(const Cpu& r) {
    const int16_t now = static_cast<int16_t>(r.ctx->read16(r.get(s0) + scene_entry_rec::path_count));
    const int16_t before = static_cast<int16_t>(r.ctx->read16(r.get(sp) + count_before_walk));
    return now <= before;
}
}  // namespace

// 6 instructions ending in a branch to OUT when E.path_count (E in E_REG) is below 2 x the
// task field FIELD (T in T_REG): v0 := 2 x FIELD, v1 := the count. DELAY fills the slot.
#define A19_COUNT_BELOW(T_REG, FIELD, E_REG, OUT, DELAY) \
    r.lh(v0, FIELD, T_REG);                              \
    r.lh(v1, scene_entry_rec::path_count, E_REG);        \
    r.sll(v0, v0, 1);                                    \
    r.slt(v0, v1, v0);                                   \
    BNE(v0, zero, (OUT), DELAY)

// ---------------------------------------------------------------------------------------
// Path gate (0x8013DAFC), by T's step:
//   0  with T.arg_0a = 1 and E.gate not negative: E's mode 2, E's model flag_16 := -1 when
//      T.link is 0, then the start
//   1  once E.path_count reaches 2 x T.arg: the start
//   2  once it reaches 2 x T.arg_10: E's mode 1, res_play_sound_at(T.work, E) when T.work is
//      not negative, step 3
// The start: step 2, then the partner T.arg_0e (when not negative) started at step 1 by the
// subroutine 0x8013DC70.
// Frame 24 bytes: s0 (T) at sp+16, ra at sp+20; E in a1.
PSX_ROUTINE(8013DAFC, 8013DC08, 8013DC54)
  BLOCK(0x8013DAFC, 16)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    A19_ENTRY_FROM_MAIN(a1, s0);
    r.lh(v1, task_rec::step, s0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x8013DBC8, r.slti(v0, v1, 2));
  BLOCK(0x8013DB3C, 2)
    BNE(v0, zero, 0x8013DB54, r.li(v0, 2));
  BLOCK(0x8013DB44, 2)
    BEQ(v1, v0, 0x8013DC10, r.nop());
  BLOCK(0x8013DB4C, 2)
    J(0x8013DC5C, r.nop());
  BLOCK(0x8013DB54, 2)
    BNE(v1, zero, 0x8013DC5C, r.nop());
    // ---- step 0 ----
  BLOCK(0x8013DB5C, 4)
    r.lh(v1, task_rec::arg_0a, s0);
    r.li(v0, 1);
    BNE(v1, v0, 0x8013DC5C, r.nop());
  BLOCK(0x8013DB6C, 4)
    r.lh(v0, scene_entry_rec::gate, a1);
    r.nop();
    BLTZ(v0, 0x8013DC5C, r.nop());
  BLOCK(0x8013DB7C, 9)
    SCENE_ENTRY_MODE(a1, scene_mode_travel, r.nop());
    r.lh(v0, task_rec::link, s0);
    r.nop();
    BNE(v0, zero, 0x8013DBE0, r.nop());
  BLOCK(0x8013DBA0, 4)
    A19_MODEL_TEST(a1, 0x8013DBE0);
  BLOCK(0x8013DBB0, 4)
    A19_MODEL_SET(a0);
  BLOCK(0x8013DBC0, 2)
    J(0x8013DBE0, r.nop());
    // ---- step 1 ----
  BLOCK(0x8013DBC8, 6)
    A19_COUNT_BELOW(s0, task_rec::arg, a1, 0x8013DC5C, r.nop());
    // ---- the start ----
  BLOCK(0x8013DBE0, 8)
    r.li(v0, 2);
    r.sh(v0, task_rec::step, s0);
    r.lh(a0, task_rec::arg_0e, s0);
    r.nop();
    r.li(a1, 1);
    r.nop();
    BLTZ(a0, 0x8013DC5C, r.nop());
  BLOCK(0x8013DC00, 2)
    JAL(partner_start, r.nop());
  BLOCK(0x8013DC08, 2)
    J(0x8013DC5C, r.nop());
    // ---- step 2 ----
  BLOCK(0x8013DC10, 6)
    A19_COUNT_BELOW(s0, task_rec::arg_10, a1, 0x8013DC5C, r.nop());
  BLOCK(0x8013DC28, 9)
    SCENE_ENTRY_MODE(a1, scene_mode_hold, r.nop());
    r.lh(a0, task_rec::work, s0);
    r.nop();
    BLTZ(a0, 0x8013DC54, r.nop());
  BLOCK(0x8013DC4C, 2)
    JAL(res_play_sound_at, r.nop());
  BLOCK(0x8013DC54, 2)
    r.li(v0, 3);
    r.sh(v0, task_rec::step, s0);
  BLOCK(0x8013DC5C, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---------------------------------------------------------------------------------------
// Partner start (0x8013DC70; a0 = task index i, a1 = step s; leaf): U = task i, E' its scene
// entry: E' mode 2, E''s model flag_16 := -1 when U.link is 0, U.step := s.
PSX_ROUTINE(8013DC70)
  BLOCK(0x8013DC70, 22)
    r.lui(v1, hi(area19::main_hi));
    r.ori(v1, v1, static_cast<uint16_t>(area19::main_hi & 0xFFFF));
    r.sll(v0, a0, 1);
    r.addu(v0, v0, a0);
    r.lw(a0, area19::m_tasks, v1);
    r.sll(v0, v0, 3);
    r.addu(a0, v0, a0);                               // U
    r.lh(v0, task_rec::entry, a0);
    r.lw(a2, area19::m_entries, v1);
    r.sll(a3, v0, 3);
    r.subu(a3, a3, v0);
    r.sll(a3, a3, 3);
    r.addu(a3, a3, a2);                               // E'
    SCENE_ENTRY_MODE(a3, scene_mode_travel, r.nop());
    r.lh(v0, task_rec::link, a0);
    r.nop();
    BNE(v0, zero, 0x8013DCE8, r.nop());
  BLOCK(0x8013DCC8, 4)
    A19_MODEL_TEST(a3, 0x8013DCE8);
  BLOCK(0x8013DCD8, 4)
    A19_MODEL_SET(a2);
  BLOCK(0x8013DCE8, 3)
    r.sh(a1, task_rec::step, a0);
    JR(ra, r.move(v0, zero));
PSX_END

// ---------------------------------------------------------------------------------------
// Path restore (0x8013E3A4), whatever the step: E's mode 1, timer 0, step := T.work_14; E's
// model flag_16 := 0 when T.link is 0. With T.work_14 = 1: the model's flag_16 := -1, step
// 2, and E walked by the path walk 0x8013E54C while E.path_count is not above 2 x T.arg
// (both read again each time). A walk that leaves the count not above its value before
// ends the loop: the path has ended or counts afresh from a jump point, and walking on
// would never reach the limit.
// Frame 32 bytes: s0 (E) at sp+16, s1 (T) at sp+20, ra at sp+24, the count before each walk
// at sp+28; a2 holds T.work_14, a3 the value 1.
PSX_ROUTINE(8013E3A4, 8013E474)
  BLOCK(0x8013E3A4, 24)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    A19_ENTRY(s0, s1);
    SCENE_ENTRY_MODE(s0, scene_mode_hold, r.nop());
    r.lhu(a2, task_rec::work_14, s1);
    r.sh(zero, task_rec::timer, s1);
    r.sh(a2, task_rec::step, s1);
    r.lh(v1, task_rec::link, s1);
    r.nop();
    BNE(v1, zero, 0x8013E424, r.li(a3, 1));
  BLOCK(0x8013E404, 4)
    A19_MODEL_TEST(s0, 0x8013E424);
  BLOCK(0x8013E414, 4)
    A19_MODEL_CLEAR();
  BLOCK(0x8013E424, 2)
    BNE(a2, a3, 0x8013E47C, r.nop());
  BLOCK(0x8013E42C, 4)
    A19_MODEL_TEST(s0, 0x8013E44C);
  BLOCK(0x8013E43C, 4)
    A19_MODEL_SET(a0);
  BLOCK(0x8013E44C, 2)
    r.li(v0, 2);
    r.sh(v0, task_rec::step, s1);
  BLOCK(0x8013E454, 6)                                // walk on while the count is not above the limit
    r.lh(v0, task_rec::arg, s1);
    r.lh(v1, scene_entry_rec::path_count, s0);
    r.sll(v0, v0, 1);
    r.slt(v0, v0, v1);
    BNE(v0, zero, 0x8013E47C, r.sh(v1, count_before_walk, sp));
  BLOCK(0x8013E46C, 2)
    JAL(path_walk, r.move(a0, s0));
  BLOCK(0x8013E474, 2)
    if (walk_made_no_progress(r)) GOTO_BLOCK(0x8013E47C);
    J(0x8013E454, r.nop());
  BLOCK(0x8013E47C, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---------------------------------------------------------------------------------------
// Path stop (0x8013E4A8), at step 1 only: E.path_count at 2 x T.arg or more: E's mode 1,
// step 2; then, in the same call, E.path_count equal to 2 x T.work_16: res_play_sound(0x2A)
// with a1 = T.
// Frame 24 bytes: ra at sp+16; a1 holds T, a0 E.
PSX_ROUTINE(8013E4A8, 8013E53C)
  BLOCK(0x8013E4A8, 8)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.move(a1, a0);
    r.lh(v1, task_rec::step, a1);
    r.nop();
    r.li(v0, 1);
    BNE(v1, v0, 0x8013E53C, r.nop());
  BLOCK(0x8013E4C8, 14)
    A19_ENTRY_FROM_MAIN(a0, a1);
    A19_COUNT_BELOW(a1, task_rec::arg, a0, 0x8013E51C, r.nop());
  BLOCK(0x8013E500, 7)                                // stopped
    SCENE_ENTRY_MODE(a0, scene_mode_hold, r.nop());
    r.li(v0, 2);
    r.sh(v0, task_rec::step, a1);
  BLOCK(0x8013E51C, 5)
    r.lh(v0, task_rec::work_16, a1);
    r.lh(v1, scene_entry_rec::path_count, a0);
    r.sll(v0, v0, 1);
    BNE(v1, v0, 0x8013E53C, r.nop());
  BLOCK(0x8013E530, 3)
    r.nop();
    JAL(res_play_sound, r.li(a0, path_stop_sound));
  BLOCK(0x8013E53C, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

#undef A19_COUNT_BELOW
