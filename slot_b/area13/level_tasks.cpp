// area13's entry level tasks (a0 = task_rec T, v0 = 0 on every path): a 16-bit level in
// T+0x16 moved over successive calls and handed, with the task's scene entry E, to the
// resident program. T+0x0A is the level's bound, T+0x0C the id handed on, T+0x0E the rise
// and T+0x14 the fall per call, T+0x12 the cycling task's wait; all s16, stored in 16 bits.
//   0x801406D4  set-up of the cycling task: E's base point and vector copied to +0x24 and
//               +0x32, step 0, timer 0, level := the bound, E+0x10 := res_task_bind_entry(T,
//               E) (a2, a3 left holding E's base vector x and y from the copy).
//   0x80140768  the cycling task: step 0 falls (below 0: 0, step 1, timer 0), step 1 waits
//               (timer + 1, past T+0x12: step 2 and res_play_sound_at(0xAF, E)), step 2
//               rises (past the bound: the bound, step 0); other steps no work.
//   0x8014090C  set-up of the pulse task: the copy, step 0, timer 0, level 0, the bind
//               (a2, a3 left holding E's base z and vector x), then the update below.
//   0x801409D8  the pulse task: step 1 rises (the sound first when the level equals the
//               rise; past the bound: the bound, step 3), step 3 falls (below 0: 0, step 0,
//               timer 0); other steps no work.
// Both step handlers end every call alike: E+0x10 := res_task_bind_entry(T, E), E+0x14 :=
// 14 when the level is above half the bound (halved toward zero), else 6, then
// res_task_update_entry(code, T+0x0C, level) with code 3 when T.link is 1, else 2.
// Frames: set-up A 24 bytes, s0 (E) at sp+16, ra at sp+20; the others 32 bytes, s0 (T),
// s1 (E) at sp+16, ra at sp+24.
#include "slot_b/area13/task_steps.h"

using namespace psx;
using namespace area13_tasks;

namespace {
constexpr int16_t level = task_rec::work_16;
// Where the set-ups copy a base word: the point to +0x24.., the vector to +0x32...
constexpr int16_t copied_to(int16_t word) { return word < 6 ? word + 0x24 : word + 0x2C; }
}  // namespace

// 12 instructions: E's six base words copied, base x and y first, then the words P and Q,
// then X and Y, those two loaded into a2 and a3 (zero-extended) and left there.
#define LEVEL_COPY(E, P, Q, X, Y)                         \
    r.lhu(v0, scene_entry_rec::base_pos, E);              \
    r.lhu(v1, scene_entry_rec::base_pos + 2, E);          \
    r.sh(v0, copied_to(0), E);                            \
    r.sh(v1, copied_to(2), E);                            \
    r.lhu(v0, (P), E);                                    \
    r.lhu(v1, (Q), E);                                    \
    r.sh(v0, copied_to(P), E);                            \
    r.sh(v1, copied_to(Q), E);                            \
    r.lhu(a2, (X), E);                                    \
    r.lhu(a3, (Y), E);                                    \
    r.sh(a2, copied_to(X), E);                            \
    r.sh(a3, copied_to(Y), E)

// 9 instructions: the level up by the rise (stored), v0 := 1 when it is past the bound.
#define LEVEL_RISE()                                      \
    r.lhu(v0, level, s0);                                 \
    r.lhu(v1, task_rec::arg_0e, s0);                      \
    r.nop();                                              \
    r.addu(v0, v0, v1);                                   \
    r.sh(v0, level, s0);                                  \
    r.lh(v1, task_rec::arg_0a, s0);                       \
    r.sll(v0, v0, 16);                                    \
    r.sra(v0, v0, 16);                                    \
    r.slt(v0, v1, v0)

// Blocks B, B + 0x14, B + 0x18 and the return B + 0x28 + 4 x FILL: STORE, then
// res_task_update_entry(3 when T.link is 1 else 2, T+0x0C, level) after FILL nops, then
// the 32-byte frame's return with v0 = 0.
#define LEVEL_UPDATE(B, STORE, FILL)                                      \
  BLOCK((B), 5)                                                           \
    STORE;                                                                \
    r.lh(v1, task_rec::link, s0);                                         \
    r.li(v0, 1);                                                          \
    BNE(v1, v0, (B) + 0x18, r.li(a0, 2));                                 \
  BLOCK((B) + 0x14, 1)                                                    \
    r.li(a0, 3);                                                          \
  BLOCK((B) + 0x18, 4 + (FILL))                                           \
    r.lh(a1, task_rec::arg, s0);                                          \
    r.lh(a2, level, s0);                                                  \
    _Pragma("GCC unroll 8") for (int i = 0; i < (FILL); ++i) r.nop();     \
    JAL(res_task_update_entry, r.nop());                                  \
  BLOCK((B) + 0x28 + 4 * (FILL), 6)                                       \
    r.lw(ra, 24, sp);                                                     \
    r.lw(s1, 20, sp);                                                     \
    r.lw(s0, 16, sp);                                                     \
    r.move(v0, zero);                                                     \
    JR(ra, r.addiu(sp, sp, 32))

// The step handlers' common end from B (blocks B, B + 0x0C, B + 0x38, then LEVEL_UPDATE at
// B + 0x3C): the bind into E+0x10, the level class into E+0x14, the update.
#define LEVEL_MIRROR(B)                                                   \
  BLOCK((B), 3)                                                           \
    r.move(a0, s0);                                                       \
    JAL(res_task_bind_entry, r.move(a1, s1));                             \
  BLOCK((B) + 0x0C, 11)                                                   \
    r.sh(v0, entry_value_10, s1);                                         \
    r.lh(v0, task_rec::arg_0a, s0);                                       \
    r.nop();                                                              \
    r.srl(v1, v0, 31);                                                    \
    r.addu(v0, v0, v1);                                                   \
    r.sra(v0, v0, 1);                                                     \
    r.lh(v1, level, s0);                                                  \
    r.nop();                                                              \
    r.slt(v0, v0, v1);                                                    \
    BEQ(v0, zero, (B) + 0x3C, r.li(v0, 6));                               \
  BLOCK((B) + 0x38, 1)                                                    \
    r.li(v0, 14);                                                         \
  LEVEL_UPDATE((B) + 0x3C, r.sh(v0, entry_value_14, s1), 4)

PSX_ROUTINE(801406D4, 80140750)
  BLOCK(0x801406D4, 31)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    TASK_SCENE_ENTRY(s0, a0, task_rec::entry, v1, s0);
    LEVEL_COPY(s0, 4, 0x0A, 6, 8);
    r.sh(zero, task_rec::step, a0);
    r.sh(zero, task_rec::timer, a0);
    r.lhu(v0, task_rec::arg_0a, a0);
    r.nop();
    r.sh(v0, level, a0);
    r.nop();                                           // filler
    JAL(res_task_bind_entry, r.move(a1, s0));
  BLOCK(0x80140750, 6)
    r.sh(v0, entry_value_10, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(80140768, 80140840, 8014088C, 801408F4)
  BLOCK(0x80140768, 17)
    TASK_FRAME_WITH_ENTRY();
    r.lh(v1, task_rec::step, s0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x8014080C, r.slti(v0, v1, 2));
  BLOCK(0x801407AC, 2)
    BNE(v0, zero, 0x801407C8, r.nop());
  BLOCK(0x801407B4, 3)
    r.li(v0, 2);
    BEQ(v1, v0, 0x80140848, r.nop());
  BLOCK(0x801407C0, 2)
    J(0x80140880, r.nop());
  BLOCK(0x801407C8, 5)
    _Pragma("GCC unroll 128") for (int i = 0; i < 3; ++i) r.nop();   // filler
    BNE(v1, zero, 0x80140880, r.nop());
  BLOCK(0x801407DC, 8)                                // step 0: the level down by the fall; below 0: 0, and the wait begins
    r.lhu(v0, level, s0);
    r.lhu(v1, task_rec::work_14, s0);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, level, s0);
    r.sll(v0, v0, 16);
    BGEZ(v0, 0x80140880, r.li(v1, 1));
  BLOCK(0x801407FC, 4)
    r.sh(zero, level, s0);
    r.sh(v1, task_rec::step, s0);
    J(0x80140880, r.sh(zero, task_rec::timer, s0));
  BLOCK(0x8014080C, 9)                                // step 1: timer + 1; past the wait length: the rise, with the sound
    r.lhu(v0, task_rec::timer, s0);
    r.lh(v1, task_rec::work, s0);
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x80140880, r.li(v0, 2));
  BLOCK(0x80140830, 4)
    r.sh(v0, task_rec::step, s0);
    r.li(a0, level_sound);
    JAL(res_play_sound_at, r.move(a1, s1));
  BLOCK(0x80140840, 2)
    J(0x80140880, r.nop());
  BLOCK(0x80140848, 11)                               // step 2: the level up by the rise; above the bound: the bound, and the fall
    LEVEL_RISE();
    BEQ(v0, zero, 0x80140880, r.nop());
  BLOCK(0x80140874, 3)
    r.lhu(v0, task_rec::arg_0a, s0);
    r.sh(zero, task_rec::step, s0);
    r.sh(v0, level, s0);
  LEVEL_MIRROR(0x80140880);                              // every call, whatever the step: bind, the level class, the update
PSX_END

PSX_ROUTINE(8014090C, 8014098C, 801409C0)
  BLOCK(0x8014090C, 32)
    TASK_FRAME_WITH_ENTRY();
    LEVEL_COPY(s1, 8, 0x0A, 4, 6);
    r.sh(zero, task_rec::step, s0);
    r.sh(zero, task_rec::timer, s0);
    r.sh(zero, level, s0);
    r.move(a0, s0);
    r.nop();                                           // filler
    JAL(res_task_bind_entry, r.move(a1, s1));
  LEVEL_UPDATE(0x8014098C, r.sh(v0, entry_value_10, s1), 3);
PSX_END

PSX_ROUTINE(801409D8, 80140A5C, 80140AD0, 80140B38)
  BLOCK(0x801409D8, 17)
    TASK_FRAME_WITH_ENTRY();
    r.lh(v1, task_rec::step, s0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80140A40, r.slti(v0, v1, 2));
  BLOCK(0x80140A1C, 2)
    BNE(v0, zero, 0x80140AC4, r.li(v0, 3));
  BLOCK(0x80140A24, 2)
    BNE(v1, v0, 0x80140AC4, r.nop());
  BLOCK(0x80140A2C, 5)
    _Pragma("GCC unroll 128") for (int i = 0; i < 3; ++i) r.nop();   // filler
    J(0x80140A9C, r.nop());
  BLOCK(0x80140A40, 5)                                // step 1: the sound when the level equals the rise; above the bound: the fall
    r.lh(v0, level, s0);
    r.lh(v1, task_rec::arg_0e, s0);
    r.nop();
    BNE(v0, v1, 0x80140A5C, r.li(a0, level_sound));
  BLOCK(0x80140A54, 2)
    JAL(res_play_sound_at, r.move(a1, s1));
  BLOCK(0x80140A5C, 11)
    LEVEL_RISE();
    BEQ(v0, zero, 0x80140AC4, r.li(v0, 3));
  BLOCK(0x80140A88, 5)
    r.lhu(v1, task_rec::arg_0a, s0);
    r.sh(v0, task_rec::step, s0);
    r.nop();                                           // filler
    J(0x80140AC4, r.sh(v1, level, s0));
  BLOCK(0x80140A9C, 7)                                // step 3: the level down by the fall; below 0: 0, idle again
    r.lhu(v0, level, s0);
    r.lhu(v1, task_rec::work_14, s0);
    r.nop();
    r.subu(v0, v0, v1);
    r.sll(a0, v0, 16);
    BGEZ(a0, 0x80140AC4, r.sh(v0, level, s0));
  BLOCK(0x80140AB8, 3)
    r.sh(zero, level, s0);
    r.sh(zero, task_rec::step, s0);
    r.sh(zero, task_rec::timer, s0);
  LEVEL_MIRROR(0x80140AC4);                              // every call, whatever the step: bind, the level class, the update
PSX_END

