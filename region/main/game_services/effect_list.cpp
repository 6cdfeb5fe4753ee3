// The effect list: eight effect_rec of 40 bytes at gv_effect_table, free while their life
// byte is 0. Leaves without a frame; they call nothing.
//
//   0x801100E4  clear: life := 0 in records 0..7, in index order; nothing else changes.
//   0x8011012C  spawn: a0, a1, a2 = x, y, z (low halves), a3 = kind (low byte stored, the
//               tables indexed by a3 sign-extended from 16 bits), sp+16 = size (u16, low
//               byte stored). The first free record in index order gets pos_fx := 256 x the
//               sign-extended coordinates, pos := the low halves, vel := 0 (its fourth
//               halfword is left alone), kind, scale := 0, image := gv_image_table entry
//               gv_effect_sprite_index_table[k] (s16), size, and last life := the low byte of
//               gv_effect_life_table[k]: a kind whose life is 0 leaves the record free.
//               v0 = the record. With no record free nothing changes and the routine leaves
//               by a guest jump to 0x80110204, its tail: v0 := 0, jr ra.
//   0x8011027C  step: each record whose life is not 0 when the pass reaches it moves by its
//               velocity (pos_fx += vel, pos := pos_fx >> 8, axis by axis), gets scale := 4 -
//               life for kind 3 (it grows) or life + 1 for the others (they shrink), taken
//               modulo 256 with the life from before the step, and then life -= 1.
#include "psx_routine.h"
#include "guest/region/services.h"

using namespace psx;
using namespace region;

namespace {
namespace fx = effect_rec;
constexpr uint8_t kind_growing = 3;
constexpr int16_t growing_base = 4;
constexpr uint32_t fx_shift = 8;     // pos_fx is 24.8
}  // namespace

PSX_ROUTINE(801100E4)
  BLOCK(0x801100E4, 3)
    r.move(v1, zero);                                   // i
    r.lui(a0, hi(gv_effect_table));
    r.addiu(a0, a0, lo(gv_effect_table));
  BLOCK(0x801100F0, 5)
    r.sb(zero, fx::life, a0);
    r.addiu(v1, v1, 1);
    r.slti(v0, v1, effect_count);
    BNE(v0, zero, 0x801100F0, r.addiu(a0, a0, fx::stride));
  BLOCK(0x80110104, 2)
    JR(ra, r.nop());
PSX_END

// One coordinate of the spawn: pos_fx of axis K := the low half of REG, sign-extended, x 256.
#define SPAWN_FIXED(REG, K)                              \
    r.sll(v0, REG, 16);                                  \
    r.sra(v0, v0, 16);                                   \
    r.sll(v0, v0, fx_shift);                             \
    r.sw(v0, fx::pos_fx + 4 * (K), v1);

PSX_ROUTINE(8011012C)
  BLOCK(0x8011012C, 3)
    r.lui(v1, hi(gv_effect_table));
    r.addiu(v1, v1, lo(gv_effect_table));
    r.move(t0, zero);                                   // i
  BLOCK(0x80110138, 4)                                  // the first free record
    r.lbu(v0, fx::life, v1);
    r.nop();
    BEQ(v0, zero, 0x80110160, r.nop());
  BLOCK(0x80110148, 4)
    r.addiu(t0, t0, 1);
    r.slti(v0, t0, effect_count);
    BNE(v0, zero, 0x80110138, r.addiu(v1, v1, fx::stride));
  BLOCK(0x80110158, 2)                                  // the table is full
    J(rg_effect_spawn_full, r.nop());
  BLOCK(0x80110160, 40)
    SPAWN_FIXED(a0, 0)
    SPAWN_FIXED(a1, 1)
    SPAWN_FIXED(a2, 2)
    r.sh(a0, fx::pos + 0, v1);
    r.sh(a1, fx::pos + 2, v1);
    r.sh(a2, fx::pos + 4, v1);
    r.sh(zero, fx::vel + 0, v1);
    r.sh(zero, fx::vel + 2, v1);
    r.sh(zero, fx::vel + 4, v1);
    r.sb(a3, fx::kind, v1);
    r.sb(zero, fx::scale, v1);
    r.sll(v0, a3, 16);                                  // 2 k
    r.sra(v0, v0, 15);
    r.lui(at, hi(gv_effect_sprite_index_table));
    r.addu(at, at, v0);
    r.lh(a0, lo(gv_effect_sprite_index_table), at);
    r.lui(a1, hi(gv_image_table));
    r.addiu(a1, a1, lo(gv_image_table));
    r.sll(a0, a0, 4);
    r.addu(a0, a0, a1);
    r.sw(a0, fx::image, v1);
    r.lhu(a0, 16, sp);                                  // the size, the fifth argument
    r.nop();
    r.sb(a0, fx::size, v1);
    r.lui(at, hi(gv_effect_life_table));
    r.addu(at, at, v0);
    r.lbu(a0, lo(gv_effect_life_table), at);
    r.nop();
    r.sb(a0, fx::life, v1);                             // last: the record is live from here
    JR(ra, r.move(v0, v1));
PSX_END

PSX_ROUTINE(80110204)
  BLOCK(0x80110204, 2)
    JR(ra, r.move(v0, zero));
PSX_END

// One axis of the step: pos_fx += vel, pos := pos_fx >> 8 (seven instructions).
#define STEP_AXIS(K)                                     \
    r.lw(v0, fx::pos_fx + 4 * (K), a0);                  \
    r.lh(a2, fx::vel + 2 * (K), a0);                     \
    r.nop();                                             \
    r.addu(v0, v0, a2);                                  \
    r.sw(v0, fx::pos_fx + 4 * (K), a0);                  \
    r.sra(v0, v0, fx_shift);                             \
    r.sh(v0, fx::pos + 2 * (K), a0);

PSX_ROUTINE(8011027C)
  BLOCK(0x8011027C, 3)
    r.lui(a0, hi(gv_effect_table));
    r.addiu(a0, a0, lo(gv_effect_table));
    r.move(a1, zero);                                   // i
  BLOCK(0x80110288, 4)
    r.lbu(v1, fx::life, a0);
    r.nop();
    BEQ(v1, zero, 0x80110310, r.nop());                 // free
  BLOCK(0x80110298, 25)
    STEP_AXIS(0)
    STEP_AXIS(1)
    STEP_AXIS(2)
    r.lbu(v0, fx::kind, a0);
    r.li(a2, kind_growing);
    BNE(v0, a2, 0x80110304, r.addiu(v0, v1, 1));        // shrinking: life + 1
  BLOCK(0x801102FC, 2)
    r.li(v0, growing_base);                             // growing: 4 - life
    r.subu(v0, v0, v1);
  BLOCK(0x80110304, 3)
    r.sb(v0, fx::scale, a0);
    r.addiu(v1, v1, -1);
    r.sb(v1, fx::life, a0);
  BLOCK(0x80110310, 4)
    r.addiu(a1, a1, 1);
    r.slti(v0, a1, effect_count);
    BNE(v0, zero, 0x80110288, r.addiu(a0, a0, fx::stride));
  BLOCK(0x80110320, 2)
    JR(ra, r.nop());
PSX_END
