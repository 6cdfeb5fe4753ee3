// The jet emitter task handler 0x801409B0 (a0 = task_rec in s1; s0 the puff index, then
// gv_player; s2 the seed's page 0x800B0000; frame 48: the puff point at sp+16, the direction
// at sp+24 (three s16 and a pad halfword left as it is), s0/s1/s2/ra at sp+32..44), one step
// of task_rec.step per call, v0 = 0. The jet's base point is task_rec +0x08, +0x0A, +0x0C.
//   0 rest: timer + 1; past +0x14, step 1 with the timer 0;
//   1 warning: timer + 1; at 21, timer 0, step 2 and the looping sound 0xB2 (handle in
//     +0x12); on every call puff 0;
//   2 rising: timer + 1; at 13, step 3 and nothing else; else the sound moved to the base,
//     a column of `timer` puffs and the player test with the body at the base (radius 0x80);
//   3 sinking: timer - 2; below 0, timer 0, step 0, the next rest 30 x (bits 8-10 of a
//     draw) and the sound stopped; else the sound moved, a column of `timer` puffs and the
//     player test with the body at the player's height (radius 0xC4).
// Puff i: draws rx, ry, rz (bits 8-13 of three draws from gv_rand_seed) and effect 5 at
// (x + rx, y - (ry + 32) - 128 i, z + rz). Player test: within 192 of the base horizontally
// (res_sqrt of the 32-bit sum of squares), below the column top and above base y + 64, a
// body from res_alloc_body (none: the call ends) gets the normalized direction from the base
// to the player, the base x and z, class words 1 and 0x202, and goes to list 6, no owner.
#include "psx_routine.h"
#include "guest/area08/burst08.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/copy8.h"
#include "shared/seed_advance.h"
#include "slot_b/area08/burst08_code.h"

using namespace psx;
using namespace area08;

namespace {
constexpr int16_t base_x = task_rec::link;       // +0x08
constexpr int16_t base_y = task_rec::arg_0a;     // +0x0A
constexpr int16_t base_z = task_rec::arg;        // +0x0C
constexpr int16_t handle = task_rec::work;       // +0x12
constexpr int16_t rest = task_rec::work_14;      // +0x14
constexpr int16_t seed_off = lo(gv_rand_seed);
static_assert(hi(gv_rand_seed) == 0x800B);
}  // namespace

// 20 instructions: rx, ry, rz into t3, t4, t5 from three draws.
#define JET_DRAWS()                                   \
    SEED_ADVANCE(v0, v1, seed_off, s2, r.nop());      \
    r.srl(t3, v0, 8);                                 \
    r.andi(t3, t3, 0x3F);                             \
    SEED_STEP(v0, v1, seed_off, s2);                  \
    r.srl(t4, v0, 8);                                 \
    r.andi(t4, t4, 0x3F);                             \
    SEED_STEP(v0, v1, seed_off, s2);                  \
    r.srl(t5, v0, 8);                                 \
    r.andi(t5, t5, 0x3F)

// 38 instructions: puff s0 of the column, effect 5 (returns to the next block).
#define JET_COLUMN_PUFF()                             \
    JET_DRAWS();                                      \
    r.lhu(t0, base_x, s1);                            \
    r.lhu(t1, base_y, s1);                            \
    r.lhu(t2, base_z, s1);                            \
    r.addu(t0, t0, t3);                               \
    r.addiu(t4, t4, 32);                              \
    r.sll(t6, s0, 7);                                 \
    r.subu(t1, t1, t4);                               \
    r.subu(t1, t1, t6);                               \
    r.addu(t2, t2, t5);                               \
    r.sh(t0, 16, sp);                                 \
    r.sh(t1, 18, sp);                                 \
    r.sh(t2, 20, sp);                                 \
    r.nop();                                          \
    r.nop();                                          \
    r.nop();                                          \
    r.li(a0, jet_puff_effect);                        \
    JAL(res_spawn_effect, r.addiu(a1, sp, 16))

// 6 instructions: on to puff s0 + 1 at LOOP while it is below the column height.
#define JET_COLUMN_NEXT(LOOP)                         \
    r.addiu(s0, s0, 1);                               \
    r.lh(v0, task_rec::timer, s1);                    \
    r.nop();                                          \
    r.slt(v0, s0, v0);                                \
    BNE(v0, zero, LOOP, r.nop())

// 15 instructions: s0 := gv_player; res_sqrt of the horizontal distance to the base.
#define JET_PLAYER_DISTANCE()                         \
    r.la(s0, gv_player);                              \
    r.lw(a0, actor_rec::pos, s0);                     \
    r.lh(v0, base_x, s1);                             \
    r.lw(a1, actor_rec::pos + 8, s0);                 \
    r.lh(v1, base_z, s1);                             \
    r.subu(a0, a0, v0);                               \
    r.subu(a1, a1, v1);                               \
    r.mult(a0, a0);                                   \
    r.mflo(a0);                                       \
    r.mult(a1, a1);                                   \
    r.mflo(a1);                                       \
    r.nop();                                          \
    JAL(res_sqrt, r.addu(a0, a0, a1))

// One direction component: the player's low half at POFF minus the base's at BOFF, to OFF(sp).
#define JET_DIR(POFF, BOFF, OFF)                      \
    r.lhu(v0, (POFF), s0);                            \
    r.lhu(t0, (BOFF), s1);                            \
    r.subu(v0, v0, t0);                               \
    r.sh(v0, (OFF), sp)

// The player test after res_sqrt (its blocks from A on, 32 instructions): inside the column,
// the direction to the player normalized in place (returns to A + 0x80).
#define JET_PLAYER_INSIDE(A)                          \
  BLOCK((A), 3)                                       \
    r.sltiu(v0, v0, 192);                             \
    BEQ(v0, zero, 0x80140F78, r.nop());               \
  BLOCK((A) + 0x0C, 7)                                \
    r.lw(v1, actor_rec::pos + 4, s0);                 \
    r.lh(v0, base_y, s1);                             \
    r.nop();                                          \
    r.addiu(v0, v0, 64);                              \
    r.slt(v0, v1, v0);                                \
    BEQ(v0, zero, 0x80140F78, r.nop());               \
  BLOCK((A) + 0x28, 7)                                \
    r.lh(v0, base_y, s1);                             \
    r.lh(a0, task_rec::timer, s1);                    \
    r.sll(a0, a0, 7);                                 \
    r.subu(v0, v0, a0);                               \
    r.slt(v0, v0, v1);                                \
    BEQ(v0, zero, 0x80140F78, r.nop());               \
  BLOCK((A) + 0x44, 15)                               \
    JET_DIR(actor_rec::pos, base_x, 24);              \
    JET_DIR(actor_rec::pos + 4, base_y, 26);          \
    JET_DIR(actor_rec::pos + 8, base_z, 28);          \
    r.addiu(a0, sp, 24);                              \
    JAL(res_normalize_vector, r.move(a1, a0))

// 3 instructions: res_move_sound(0xB2, handle, 0x1000, the base point) with a0 and a2 set.
#define JET_MOVE_SOUND()                              \
    r.lh(a1, handle, s1);                             \
    JAL(res_move_sound, r.addiu(a3, s1, base_x))

// The column's frame after the move sound, its blocks from AT on (0x188 bytes): with the
// timer above 0 a puff at every step of the column; then the player test, and inside the
// column a body from res_alloc_body (none: the frame ends).
#define JET_COLUMN_TO_BODY(AT)                        \
  BLOCK((AT), 3)                                      \
    r.lh(v0, task_rec::timer, s1);                    \
    BLEZ(v0, (AT) + 0xBC, r.move(s0, zero));          \
  BLOCK((AT) + 0x0C, 38)                              \
    JET_COLUMN_PUFF();                                \
  BLOCK((AT) + 0xA4, 6)                               \
    JET_COLUMN_NEXT((AT) + 0x0C);                     \
  BLOCK((AT) + 0xBC, 15)                              \
    JET_PLAYER_DISTANCE();                            \
    JET_PLAYER_INSIDE((AT) + 0xF8);                   \
  BLOCK((AT) + 0x178, 2)                              \
    JAL(res_alloc_body, r.nop());                     \
  BLOCK((AT) + 0x180, 2)                              \
    BEQ(v0, zero, 0x80140F78, r.nop())

PSX_ROUTINE(801409B0, 80140A74, 80140B04, 80140B4C, 80140BF0, 80140C44, 80140CC4, 80140CCC, 80140D78,
            80140D90, 80140E34, 80140E88, 80140F08, 80140F10, 80140F78)
  BLOCK(0x801409B0, 11)
    r.addiu(sp, sp, -48);
    r.sw(s1, 36, sp);
    r.move(s1, a0);
    r.sw(s2, 40, sp);
    r.lui(s2, hi(gv_rand_seed));
    r.sw(ra, 44, sp);
    r.sw(s0, 32, sp);
    r.lh(v1, task_rec::step, s1);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80140A3C, r.slti(v0, v1, 2));
  BLOCK(0x801409DC, 2)
    BEQ(v0, zero, 0x80140A20, r.nop());
  BLOCK(0x801409E4, 2)
    BNE(v1, zero, 0x80140F78, r.nop());
    // ---- 0: rest ----
  BLOCK(0x801409EC, 10)
    TASK_TIMER_ADD(1);
    r.lh(v1, rest, s1);
    r.slt(v1, v1, v0);
    BEQ(v1, zero, 0x80140F78, r.li(v0, 1));
  BLOCK(0x80140A14, 3)
    r.sh(zero, task_rec::timer, s1);
    J(0x80140F78, r.sh(v0, task_rec::step, s1));
  BLOCK(0x80140A20, 3)
    r.li(v0, 2);
    BEQ(v1, v0, 0x80140B0C, r.li(v0, 3));
  BLOCK(0x80140A2C, 2)
    BEQ(v1, v0, 0x80140D18, r.nop());
  BLOCK(0x80140A34, 2)
    J(0x80140F78, r.nop());
    // ---- 1: warning ----
  BLOCK(0x80140A3C, 9)
    TASK_TIMER_ADD(1);
    r.slti(v0, v0, 21);
    BNE(v0, zero, 0x80140A78, r.li(v0, 2));
  BLOCK(0x80140A60, 5)                                // the eruption starts with its sound
    r.sh(zero, task_rec::timer, s1);
    r.sh(v0, task_rec::step, s1);
    r.li(a0, 1);
    JAL(res_start_sound, r.li(a1, jet_sound));
  BLOCK(0x80140A74, 1)
    r.sh(v0, handle, s1);
  BLOCK(0x80140A78, 35)                               // puff 0
    JET_DRAWS();
    r.lhu(t0, base_x, s1);
    r.lhu(t1, base_y, s1);
    r.lhu(t2, base_z, s1);
    r.addu(t0, t0, t3);
    r.addiu(t4, t4, 32);
    r.subu(t1, t1, t4);
    r.addu(t2, t2, t5);
    r.sh(t0, 16, sp);
    r.sh(t1, 18, sp);
    r.sh(t2, 20, sp);
    r.nop();
    r.nop();
    r.li(a0, jet_puff_effect);
    JAL(res_spawn_effect, r.addiu(a1, sp, 16));
  BLOCK(0x80140B04, 2)
    J(0x80140F78, r.nop());
    // ---- 2: rising ----
  BLOCK(0x80140B0C, 9)
    TASK_TIMER_ADD(1);
    r.slti(v0, v0, 13);
    BNE(v0, zero, 0x80140B38, r.li(v0, 3));
  BLOCK(0x80140B30, 2)                                // full height: on to sinking
    J(0x80140F78, r.sh(v0, task_rec::step, s1));
  BLOCK(0x80140B38, 5)
    r.li(a0, jet_sound);
    r.li(a2, 0x1000);
    JET_MOVE_SOUND();
  JET_COLUMN_TO_BODY(0x80140B4C);
  BLOCK(0x80140CD4, 18)                               // the body at the base
    COPY8_VIA(t0, t1, 24, sp, body_rec::push, v0);
    r.lh(t0, base_x, s1);
    r.lh(t1, base_y, s1);
    r.lh(t2, base_z, s1);
    r.nop();
    r.sw(t0, body_rec::pos, v0);
    r.sw(t1, body_rec::pos + 4, v0);
    r.sw(t2, body_rec::pos + 8, v0);
    r.li(t0, 0x80);
    J(0x80140F58, r.sh(t0, body_rec::radius, v0));
    // ---- 3: sinking ----
  BLOCK(0x80140D18, 7)
    r.lhu(v0, task_rec::timer, s1);
    r.nop();
    r.addiu(v0, v0, -2);
    r.sh(v0, task_rec::timer, s1);
    r.sll(v0, v0, 16);
    BGEZ(v0, 0x80140D80, r.li(a0, jet_sound));
  BLOCK(0x80140D34, 17)                               // spent: the next rest, the sound stopped
    r.sh(zero, task_rec::timer, s1);
    r.sh(zero, task_rec::step, s1);
    SEED_ADVANCE(v0, v1, seed_off, s2, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 7);
    r.sll(v1, v0, 4);
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 1);                                 // 30 r
    r.sh(v1, rest, s1);
    r.lh(a1, handle, s1);
    JAL(res_stop_sound, r.nop());
  BLOCK(0x80140D78, 2)
    J(0x80140F78, r.nop());
  BLOCK(0x80140D80, 4)
    r.li(a2, 0x1000);
    JET_MOVE_SOUND();
  JET_COLUMN_TO_BODY(0x80140D90);
  BLOCK(0x80140F18, 16)                               // the body at the player's height
    COPY8_VIA(t0, t1, 24, sp, body_rec::push, v0);
    r.lh(t0, base_x, s1);
    r.lw(t1, actor_rec::pos + 4, s0);
    r.lh(t2, base_z, s1);
    r.sw(t0, body_rec::pos, v0);
    r.sw(t1, body_rec::pos + 4, v0);
    r.sw(t2, body_rec::pos + 8, v0);
    r.li(t0, 0xC4);
    r.sh(t0, body_rec::radius, v0);
  BLOCK(0x80140F58, 8)                                // class words, into list 6
    r.li(t0, 1);
    r.sh(t0, body_rec::class_a, v0);
    r.li(t0, 0x202);
    r.sh(t0, body_rec::class_b, v0);
    r.li(a0, jet_body_list);
    r.move(a1, v0);
    JAL(res_link_body, r.move(a2, zero));
  BLOCK(0x80140F78, 7)
    r.move(v0, zero);
    r.lw(ra, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
