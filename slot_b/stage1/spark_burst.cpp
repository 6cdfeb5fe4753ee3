// The spark burst (guest 0x8013E098): a0 = the point (three s16). All 32 entries of
// gv_stage_effects, 31 down to 0, are refilled whatever they hold: life 6, delay = bits 8-9
// of one draw, then offsets dx, dy, dz = ((r >> 8) - 128) x 4 from three more draws (-512..
// 508), pos = point + offset, and vel = (point - pos) / 6 toward zero per axis (the
// difference passes through the stack as an s16; the division is the high word of
// d x 0x2AAAAAAB, plus 1 for a negative d). A draw is n = 5 x seed + 1 with its low 16 bits
// stored back; the fourth draw's seed is stored after the position. Leaf.
//
// Frame 8: the three differences at sp+0..+4. t0 = the point, a2 = the entry, t2 = entries
// left after it, t3 = 6, a3 = the seed's page, t1 = 0x2AAAAAAB.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/stage1/records.h"

using namespace psx;

namespace {
constexpr int16_t seed = lo(gv_rand_seed);
constexpr uint32_t last = stage_effect_count - 1;
constexpr int16_t last_offset = static_cast<int16_t>(last * stage_effect_rec::size);
constexpr uint32_t spark_life = 6;
constexpr int16_t x = stage_effect_rec::pos, y = stage_effect_rec::pos + 2, z = stage_effect_rec::pos + 4;
constexpr int16_t vx = stage_effect_rec::vel, vy = stage_effect_rec::vel + 2, vz = stage_effect_rec::vel + 4;
}  // namespace

// One velocity component: (point - pos) on the axis at `off`, through the stack, / 6.
#define SPARK_VELOCITY(off, vel, slot)            \
    r.lhu(v0, (off), t0);                         \
    r.lhu(v1, (off), a2);                         \
    r.nop();                                      \
    r.subu(v0, v0, v1);                           \
    r.sh(v0, (slot), sp);                         \
    r.lh(v0, (slot), sp);                         \
    r.nop();                                      \
    r.mult(v0, t1);                               \
    r.sra(v0, v0, 31);                            \
    r.mfhi(v1);                                   \
    r.subu(v1, v1, v0);                           \
    r.sh(v1, (vel), a2)

// An advance of the seed whose n (in v0) is stored back.
#define SPARK_DRAW(fill)                          \
    r.lhu(v0, seed, a3);                          \
    fill;                                         \
    r.sll(v1, v0, 2);                             \
    r.addu(v0, v1, v0);                           \
    r.addiu(v0, v0, 1);                           \
    r.sh(v0, seed, a3)

// An offset from the draw in v0: ((n & 0xFFFF) >> 8) - 128, times 4, into rd.
#define SPARK_OFFSET(rd)                          \
    r.andi(v0, v0, 0xFFFF);                       \
    r.srl(v0, v0, 8);                             \
    r.addiu(v0, v0, -128);                        \
    r.sll(rd, v0, 2)

PSX_ROUTINE(8013E098)
  BLOCK(0x8013E098, 10)
    r.addiu(sp, sp, -8);
    r.move(t0, a0);
    r.lui(a2, hi(gv_stage_effects));
    r.addiu(a2, a2, lo(gv_stage_effects));
    r.addiu(a2, a2, last_offset);                     // entry 31
    r.li(t2, last);
    r.li(t3, spark_life);
    r.lui(a3, hi(gv_rand_seed));
    r.lui(t1, 0x2AAA);
    r.ori(t1, t1, 0xAAAB);
  BLOCK(0x8013E0C0, 89)                               // loop head: the entry at a2
    SPARK_DRAW(r.sb(t3, stage_effect_rec::life, a2));   // the delay
    r.srl(v1, v0, 8);
    r.andi(v1, v1, 3);
    r.sb(v1, stage_effect_rec::delay, a2);
    SPARK_DRAW(r.nop());                              // dx
    SPARK_OFFSET(a0);
    SPARK_DRAW(r.nop());                              // dy
    SPARK_OFFSET(a1);
    r.lhu(v0, seed, a3);                              // dz: its seed is stored below
    r.nop();
    r.sll(v1, v0, 2);
    r.addu(v0, v1, v0);
    r.addiu(t4, v0, 1);
    r.andi(v0, t4, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addiu(v0, v0, -128);
    r.sll(t5, v0, 2);
    r.lhu(v0, x, t0);                                 // the position
    r.nop();
    r.addu(v0, v0, a0);
    r.sh(v0, x, a2);
    r.lhu(v0, y, t0);
    r.nop();
    r.addu(v0, v0, a1);
    r.sh(v0, y, a2);
    r.lhu(v0, z, t0);
    r.sh(t4, seed, a3);
    r.addu(v0, v0, t5);
    r.sh(v0, z, a2);
    SPARK_VELOCITY(x, vx, 0);
    SPARK_VELOCITY(y, vy, 2);
    SPARK_VELOCITY(z, vz, 4);
    r.addiu(t2, t2, -1);
    BGEZ(t2, 0x8013E0C0, r.addiu(a2, a2, -static_cast<int16_t>(stage_effect_rec::size)));
  BLOCK(0x8013E224, 2)
    JR(ra, r.addiu(sp, sp, 8));
PSX_END

#undef SPARK_VELOCITY
#undef SPARK_DRAW
#undef SPARK_OFFSET
