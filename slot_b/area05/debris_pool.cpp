// area05's debris pool (guest/area05/debris.h): the reset and the two routines that fill free
// records. All three are leaves without a frame; the debris routine 0x8013E1E0 steps and draws
// what they leave.
//
// 0x8013DF48, no arguments: stores 0 into the active byte of each of the 64 records, first to
// last; nothing else of a record changes.
//
// 0x8013DF6C (a0 = 8-byte point, a1 = 8-byte velocity, a2 = floor): takes the first record
// whose active byte reads 0 and fills it: active 1, the point and the velocity copied whole
// (pad halfwords too, through unaligned word pairs: the vectors need only 2-byte alignment),
// age 0, floor = the low half of a2, angles 0, then three draws of gv_rand_seed giving spin x,
// y and z = (new seed >> 8). A full pool returns with nothing written and the seed unstepped.
//
// 0x8013E068 (a0 = 8-byte point, a1 = floor): walks all 64 records, passing over those in use,
// and fills free ones until 20 are filled: active 1, the point copied whole, six draws of
// gv_rand_seed in the order vel x, y, z, spin x, y, z (vel x and z = ((r >> 8) - 128) / 8
// toward zero, vel y = (r >> 10) - 52, spin x and z = (r >> 8) + 64, spin y = r >> 8), with age
// 0, the floor and angles 0 written between the third draw and the fourth. The velocity's pad
// halfword (+0x12) and the pads after the angles and spins are left as they were.
#include "psx_routine.h"
#include "guest/area05/debris.h"
#include "guest/records.h"
#include "shared/copy8.h"
#include "shared/seed_advance.h"
#include "shared/table_clear.h"

using namespace psx;
using namespace area05;

namespace {
struct DebrisTable {
    static constexpr uint32_t code = debris_clear;
    static constexpr uint32_t table = gv_debris_pool, count = debris_count, stride = debris_size;
    static constexpr int16_t busy = debris_rec::active;
    static constexpr bool downward = false;
    static constexpr uint32_t also_cleared = 0;
};
constexpr uint32_t burst_fill = 20;   // records one burst fills at most
}  // namespace

PSX_ROUTINE_USING(8013DF48, shared::table_clear<DebrisTable>)

// 3 instructions: a draw from the seed in v0 (a3 = &gv_rand_seed) taken on as t2 = the new
// 16-bit seed >> SHIFT.
#define DEBRIS_DRAW(SHIFT)             \
    SEED_STEP(v0, t2, 0, a3);          \
    r.andi(t2, v0, 0xFFFF);            \
    r.srl(t2, t2, SHIFT)

// 4 instructions: t2 := t2 / 8 rounded toward zero (t3 scratch).
#define DIV8_TOWARD_ZERO()             \
    r.sra(t3, t2, 31);                 \
    r.srl(t3, t3, 29);                 \
    r.addu(t2, t2, t3);                \
    r.sra(t2, t2, 3)

// 3 instructions with the delay slot: on to the next record (t0 its number, v1 its address)
// and back to LOOP while t0 is below debris_count.
#define NEXT_RECORD(LOOP)              \
    r.addiu(t0, t0, 1);                \
    r.slti(v0, t0, debris_count);      \
    BNE(v0, zero, LOOP, r.addiu(v1, v1, debris_size))

// ---- one record: point, velocity, floor ----
PSX_ROUTINE(8013DF6C)
  BLOCK(0x8013DF6C, 3)
    r.lui(v1, hi(gv_debris_pool));
    r.addiu(v1, v1, lo(gv_debris_pool));
    r.move(t0, zero);                                  // record number
  BLOCK(0x8013DF78, 4)                                 // the first free record
    r.lbu(v0, debris_rec::active, v1);
    r.nop();
    BEQ(v0, zero, 0x8013DFA0, r.nop());
  BLOCK(0x8013DF88, 4)
    NEXT_RECORD(0x8013DF78);
  BLOCK(0x8013DF98, 2)                                 // every record in use
    JR(ra, r.nop());
  BLOCK(0x8013DFA0, 50)
    r.li(v0, 1);
    r.sb(v0, debris_rec::active, v1);
    COPY8_VIA(t4, t5, 0, a0, debris_rec::pos, v1);
    COPY8_VIA(t4, t5, 0, a1, debris_rec::vel, v1);
    r.sb(zero, debris_rec::age, v1);
    r.sh(a2, debris_rec::floor, v1);
    r.sh(zero, debris_rec::angle, v1);
    r.sh(zero, debris_rec::angle + 2, v1);
    r.sh(zero, debris_rec::angle + 4, v1);
    r.lui(a3, hi(gv_rand_seed));
    r.addiu(a3, a3, lo(gv_rand_seed));
    r.lhu(v0, 0, a3);
    r.nop();
    DEBRIS_DRAW(8);
    r.sh(t2, debris_rec::spin, v1);
    DEBRIS_DRAW(8);
    r.sh(t2, debris_rec::spin + 2, v1);
    DEBRIS_DRAW(8);
    r.sh(t2, debris_rec::spin + 4, v1);
    JR(ra, r.nop());
PSX_END

// ---- a burst: up to 20 records at one point ----
PSX_ROUTINE(8013E068)
  BLOCK(0x8013E068, 6)
    r.lui(v1, hi(gv_debris_pool));
    r.addiu(v1, v1, lo(gv_debris_pool));
    r.li(t1, burst_fill);                              // records still to fill
    r.move(t0, zero);                                  // record number
    r.lui(a3, hi(gv_rand_seed));
    r.addiu(a3, a3, lo(gv_rand_seed));
  BLOCK(0x8013E080, 4)
    r.lbu(v0, debris_rec::active, v1);
    r.nop();
    BNE(v0, zero, 0x8013E1C4, r.nop());                // in use: passed over
  BLOCK(0x8013E090, 75)
    r.li(v0, 1);
    r.sb(v0, debris_rec::active, v1);
    COPY8_VIA(t4, t5, 0, a0, debris_rec::pos, v1);
    r.lhu(v0, 0, a3);
    r.nop();
    DEBRIS_DRAW(8);                                    // vel x: (r >> 8) - 128, / 8
    r.addiu(t2, t2, -128);
    DIV8_TOWARD_ZERO();
    r.sh(t2, debris_rec::vel, v1);
    DEBRIS_DRAW(10);                                   // vel y: (r >> 10) - 52
    r.addiu(t2, t2, -52);
    r.sh(t2, debris_rec::vel + 2, v1);
    DEBRIS_DRAW(8);                                    // vel z as vel x
    r.addiu(t2, t2, -128);
    DIV8_TOWARD_ZERO();
    r.sh(t2, debris_rec::vel + 4, v1);
    r.sb(zero, debris_rec::age, v1);
    r.sh(a1, debris_rec::floor, v1);
    r.sh(zero, debris_rec::angle, v1);
    r.sh(zero, debris_rec::angle + 2, v1);
    r.sh(zero, debris_rec::angle + 4, v1);
    DEBRIS_DRAW(8);                                    // spin x: (r >> 8) + 64
    r.addiu(t2, t2, 64);
    r.sh(t2, debris_rec::spin, v1);
    DEBRIS_DRAW(8);                                    // spin y: r >> 8
    r.sh(t2, debris_rec::spin + 2, v1);
    DEBRIS_DRAW(8);                                    // spin z as spin x
    r.addiu(t2, t2, 64);
    r.sh(t2, debris_rec::spin + 4, v1);
    r.addiu(t1, t1, -1);
    BNE(t1, zero, 0x8013E1C4, r.nop());
  BLOCK(0x8013E1BC, 2)                                 // the twentieth filled
    JR(ra, r.nop());
  BLOCK(0x8013E1C4, 4)
    NEXT_RECORD(0x8013E080);
  BLOCK(0x8013E1D4, 2)                                 // the 64th looked at
    JR(ra, r.nop());
PSX_END

#undef NEXT_RECORD
#undef DIV8_TOWARD_ZERO
#undef DEBRIS_DRAW
