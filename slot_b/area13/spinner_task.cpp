// area13's spinner task (0x8013FC64; a0 = task_rec T, v0 = 0 on every path): spins the
// scene model M (gv_scene_models entry T+0x0C) about z while a switch task (T.link, T+0x0A
// in main_rec.tasks; a negative index reads no step) is at step 1.
//   Switch call: step 2 holds (timer 0); any other step becomes 1 (timer kept), sound 0xAD
//   started into a13_spin_sound unless a handle is held.
//   Every call: two draws of gv_rand_seed give the effect point (3 ((p >> 8) - 0x80) - 0x300,
//   3 ((q >> 8) - 0x80) - 0xC00, 0x1400); then the speed s by step - 0: 0; 1: timer + 1,
//   past T+0x10 full speed (step 2, timer 0), else top x timer / T+0x10 with the sound
//   moved and effect 0xC9; 2: the top speed T+0x0E, timer + 1, past the hold T+0x12 step 3
//   with timer T+0x10, effect 0xC8; 3: timer - 1, below 0 stopped (step 0, sound stopped,
//   handle -1), else top x timer / T+0x10 with the sound moved and effect 0xC8; other
//   steps leave s2 as the caller had it.
//   The angle T+0x14 := angle + s (above 360: less 360), M's matrix rebuilt for (0, 0,
//   angle x 4096 / 360) when M's mode word is 3, and E's rate word := s x T+0x16 / top.
// Frame 56 bytes: the effect point at sp+16, the angles at sp+24, s0 (T), s1 (E), s2 (s),
// s3 (M) at sp+32, ra at sp+48; a2 and a3 hold the two switch steps.
#include "shared/seed_advance.h"
#include "slot_b/area13/task_steps.h"

using namespace psx;
using namespace area13_tasks;

namespace {
constexpr int16_t rising = 1, full = 2, falling = 3;
}  // namespace

// 5 instructions: R := the step of the task of index v1 (the table in t0).
#define SPIN_SWITCH_STEP(R)                               \
    r.sll(v0, v1, 1);                                     \
    r.addu(v0, v0, v1);                                   \
    r.sll(v0, v0, 3);                                     \
    r.addu(v0, v0, t0);                                   \
    r.lh(R, task_rec::step, v0)

// 7 instructions: 3 x ((the low half of DRAW >> 8) - 0x80) - BIAS stored at sp+SLOT.
#define SPIN_COORD(DRAW, BIAS, SLOT)                      \
    r.andi(a0, DRAW, 0xFFFF);                             \
    r.srl(a0, a0, 8);                                     \
    r.addiu(a0, a0, -0x80);                               \
    r.sll(t3, a0, 1);                                     \
    r.addu(a0, t3, a0);                                   \
    r.addiu(a0, a0, -(BIAS));                             \
    r.sh(a0, (SLOT), sp)

// 6 instructions: the spin sound moved to M's position (M in s3).
#define SPIN_MOVE_SOUND()                                 \
    r.lui(v0, hi(spin_sound));                            \
    r.lw(a1, lo(spin_sound), v0);                         \
    r.li(a0, spin_sound_id);                              \
    r.li(a2, 0x1000);                                     \
    JAL(res_move_sound, r.addiu(a3, s3, scene_model_rec::pos))

PSX_ROUTINE(8013FC64, 8013FD38, 8013FE90, 8013FF08, 8013FF80, 8013FF98, 80140030)
  BLOCK(0x8013FC64, 19)
    r.addiu(sp, sp, -56);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 48, sp);
    r.sw(s3, 44, sp);
    r.sw(s2, 40, sp);
    r.sw(s1, 36, sp);
    TASK_SCENE_ENTRY(s1, s0, task_rec::entry, v1, s1);
    r.lh(v1, task_rec::link, s0);
    r.lui(v0, hi(tasks_word));
    BLTZ(v1, 0x8013FCC4, r.lw(t0, lo(tasks_word), v0));
  BLOCK(0x8013FCB0, 5)                                // a2 := the first switch's step (a negative index leaves a2 as it is)
    SPIN_SWITCH_STEP(a2);
  BLOCK(0x8013FCC4, 4)
    r.lh(v1, task_rec::arg_0a, s0);
    r.nop();
    BLTZ(v1, 0x8013FCE8, r.nop());
  BLOCK(0x8013FCD4, 5)
    SPIN_SWITCH_STEP(a3);
  BLOCK(0x8013FCE8, 3)
    r.li(v0, 1);
    BEQ(a2, v0, 0x8013FCFC, r.nop());
  BLOCK(0x8013FCF4, 2)
    BNE(a3, v0, 0x8013FD40, r.nop());
  BLOCK(0x8013FCFC, 4)                                // a switch at step 1: full speed held longer, or back to speeding up
    r.lh(v1, task_rec::step, s0);
    r.li(v0, full);
    BNE(v1, v0, 0x8013FD14, r.li(v0, rising));
  BLOCK(0x8013FD0C, 2)
    J(0x8013FD40, r.sh(zero, task_rec::timer, s0));
  BLOCK(0x8013FD14, 6)
    r.sh(v0, task_rec::step, s0);
    r.lui(v0, hi(spin_sound));
    r.lw(v0, lo(spin_sound), v0);
    r.nop();
    BGEZ(v0, 0x8013FD40, r.li(a0, 1));
  BLOCK(0x8013FD2C, 3)
    r.nop();                                           // filler
    JAL(res_start_sound, r.li(a1, spin_sound_id));
  BLOCK(0x8013FD38, 2)
    r.lui(at, hi(spin_sound));
    r.sw(v0, lo(spin_sound), at);
  BLOCK(0x8013FD40, 35)                               // the random point of the effects, s3 := the spinning model M, dispatch
    r.lui(v1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a0, lo(gv_rand_seed), v1, r.lh(t1, task_rec::arg, s0));
    SPIN_COORD(v0, 0x300, 16);
    SEED_STEP(v0, a0, lo(gv_rand_seed), v1);
    SPIN_COORD(v0, 0xC00, 18);
    r.li(v0, 0x1400);
    r.sh(v0, 20, sp);
    r.lui(t2, hi(gv_scene_models));
    r.lw(t2, lo(gv_scene_models), t2);
    r.sll(t1, t1, 5);
    r.addu(s3, t1, t2);
    r.lh(v1, task_rec::step, s0);
    r.li(v0, rising);
    BEQ(v1, v0, 0x8013FE00, r.slti(v0, v1, 2));
  BLOCK(0x8013FDCC, 2)
    BEQ(v0, zero, 0x8013FDE4, r.nop());
  BLOCK(0x8013FDD4, 2)
    BNE(v1, zero, 0x8013FF98, r.nop());
  BLOCK(0x8013FDDC, 2)
    J(0x8013FF98, r.move(s2, zero));
  BLOCK(0x8013FDE4, 3)
    r.li(v0, full);
    BEQ(v1, v0, 0x8013FE98, r.li(v0, falling));
  BLOCK(0x8013FDF0, 2)
    BEQ(v1, v0, 0x8013FED4, r.nop());
  BLOCK(0x8013FDF8, 2)
    J(0x8013FF98, r.nop());
  BLOCK(0x8013FE00, 9)                                // step 1: timer + 1; past the ramp length: full speed
    r.lhu(v0, task_rec::timer, s0);
    r.lh(v1, task_rec::arg_10, s0);
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    r.sra(a0, v0, 16);
    r.slt(v0, v1, a0);
    BEQ(v0, zero, 0x8013FE38, r.nop());
  BLOCK(0x8013FE24, 5)
    r.lh(s2, task_rec::arg_0e, s0);
    r.sh(zero, task_rec::timer, s0);
    r.li(v0, full);
    J(0x8013FF98, r.sh(v0, task_rec::step, s0));
  BLOCK(0x8013FE38, 8)
    r.lh(v0, task_rec::arg_0e, s0);
    r.nop();
    r.mult(v0, a0);
    r.mflo(v0);
    r.nop();
    r.nop();
    DIV_CHECKED(0x8013FE50, v0, v1);
  BLOCK(0x8013FE74, 7)
    r.mflo(s2);
    SPIN_MOVE_SOUND();
  BLOCK(0x8013FE90, 2)
    J(0x8013FF84, r.li(a0, spin_rising_effect));
  BLOCK(0x8013FE98, 10)                               // step 2: full speed; past the hold time: slowing down from the ramp length
    r.lhu(v0, task_rec::timer, s0);
    r.lh(v1, task_rec::work, s0);
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v1, v0);
    r.lh(s2, task_rec::arg_0e, s0);
    BEQ(v0, zero, 0x8013FF84, r.li(a0, spin_running_effect));
  BLOCK(0x8013FEC0, 5)
    r.lhu(v1, task_rec::arg_10, s0);
    r.li(v0, falling);
    r.sh(v0, task_rec::step, s0);
    J(0x8013FF84, r.sh(v1, task_rec::timer, s0));
  BLOCK(0x8013FED4, 8)                                // step 3: timer - 1; below 0: stopped, the sound stopped
    r.lhu(v0, task_rec::timer, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    r.sra(a0, v0, 16);
    BGEZ(a0, 0x8013FF1C, r.lui(v0, hi(spin_sound)));
  BLOCK(0x8013FEF4, 5)
    r.sh(zero, task_rec::timer, s0);
    r.sh(zero, task_rec::step, s0);
    r.lw(a1, lo(spin_sound), v0);
    JAL(res_stop_sound, r.li(a0, spin_sound_id));
  BLOCK(0x8013FF08, 5)
    r.li(v0, -1);
    r.lui(at, hi(spin_sound));
    r.sw(v0, lo(spin_sound), at);
    J(0x8013FF98, r.move(s2, zero));
  BLOCK(0x8013FF1C, 9)
    r.lh(v0, task_rec::arg_0e, s0);
    r.lh(v1, task_rec::arg_10, s0);
    r.nop();
    r.mult(v0, a0);
    r.mflo(v0);
    r.nop();
    r.nop();
    DIV_CHECKED(0x8013FF38, v0, v1);
  BLOCK(0x8013FF5C, 9)
    r.mflo(s2);
    _Pragma("GCC unroll 128") for (int i = 0; i < 2; ++i) r.nop();   // filler
    SPIN_MOVE_SOUND();
  BLOCK(0x8013FF80, 1)
    r.li(a0, spin_running_effect);
  BLOCK(0x8013FF84, 5)
    r.addiu(a1, sp, 16);
    r.la(a2, spin_effect_params);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013FF98, 9)                                // angle + s, above 360 less 360; z angle in 4096ths
    r.lhu(v0, task_rec::work + 2, s0);
    r.nop();
    r.addu(v0, v0, s2);
    r.sh(v0, task_rec::work + 2, s0);
    r.sll(v0, v0, 16);
    r.sra(v1, v0, 16);
    r.slti(v0, v1, 361);
    BNE(v0, zero, 0x8013FFC4, r.nop());
  BLOCK(0x8013FFBC, 2)
    r.addiu(v0, v1, -360);
    r.sh(v0, task_rec::work + 2, s0);
  BLOCK(0x8013FFC4, 17)
    r.lh(v0, task_rec::work + 2, s0);
    r.nop();
    r.sll(v0, v0, 12);
    r.li(v1, 360);
    r.div(v0, v1);
    r.mflo(v0);
    r.sh(zero, 24, sp);
    r.sh(zero, 26, sp);
    r.sh(v0, 28, sp);
    r.lw(v0, 0, s3);
    r.nop();
    r.lw(v0, 0, v0);
    r.nop();
    r.andi(v0, v0, 0xF);
    r.li(v1, 3);
    BNE(v0, v1, 0x80140030, r.nop());
  BLOCK(0x80140008, 10)
    r.lw(a1, scene_model_rec::matrix, s3);
    _Pragma("GCC unroll 128") for (int i = 0; i < 7; ++i) r.nop();   // filler
    JAL(res_make_rot_matrix, r.addiu(a0, sp, 24));
  BLOCK(0x80140030, 8)                                // the rate word: s scaled from the top speed to work +0x16
    r.lh(v1, task_rec::work_16, s0);
    r.nop();
    r.mult(s2, v1);
    r.mflo(v0);
    r.lh(v1, task_rec::arg_0e, s0);
    r.nop();
    DIV_CHECKED(0x80140048, v0, v1);
  BLOCK(0x8014006C, 10)
    r.mflo(v0);
    r.sh(v0, entry_rate, s1);
    r.lw(ra, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

