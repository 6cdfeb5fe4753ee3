// The mode's three effect starters, called by the main sequencer (the burst also by the mine
// burst effects):
//
// Burst (guest 0x8013DE24): a0 = a point (three s16). res_spawn_effect_group(0xCE, point,
// sp2_group_params, 0) eight times in a row, the point handed on as it is. Frame 32 bytes: s0
// (the count) at sp+16, s1 (the data page) at sp+20, s2 (the point) at sp+24, ra at sp+28.
//
// Chunk starter (0x8013DE7C): a0 = an 8-byte point (s16 x, y, z, a fourth halfword). The
// first free sp2_chunks entry from entry 7 down to 0 gets the point's 8 bytes on +0x04..+0x0B,
// then state 1 and timer 16 (over the fourth halfword), body 0, mode 0, and from three seed
// draws vx = ((s1 >> 8) - 128) x 2, vz = ((s2 >> 8) - 128) x 2, vy = (s3 >> 9) + 96. With
// no free entry nothing is written and the seed stays. Leaf.
//
// Spark set (0x8013E53C): a0 = the point (px, py, pz), a1 = the colour index. Every one of the
// 32 sp2_sparks entries, 0 up to 31, is rewritten: steps 16, colour = a1's low byte, then from
// five seed draws spawns_group = (s1 >> 8) & 1, delay = (s2 >> 8) & 15, x = px + ((s3 >> 8) -
// 128) x 8, y = py + ((s4 >> 8) - 128) x 8, z = pz - (s5 >> 8) x 4; per axis the difference d
// = point - position passes through the stack as an s16 and the velocity is d / 16 toward
// zero. Leaf; frame 8 bytes: the three differences at sp+0..+4. t0 = the entry, t1 its
// index, t2 = 16, t4..t6 = px, py, pz, a2 = the seed's page.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece2/records.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr uint32_t burst_kind = 0xCE;
constexpr uint32_t burst_groups = 8;
constexpr int16_t seed = lo(gv_rand_seed);

constexpr uint32_t last_chunk = sp2_chunk(sp2_chunk_count - 1);
constexpr uint8_t chunk_life = 16;
constexpr int16_t chunk_drop = 96;

constexpr uint8_t spark_steps = 16;
constexpr int16_t sx = sp2_spark_rec::pos, sy = sp2_spark_rec::pos + 2, sz = sp2_spark_rec::pos + 4;
constexpr int16_t vx = sp2_spark_rec::vel, vy = sp2_spark_rec::vel + 2, vz = sp2_spark_rec::vel + 4;

using C = sp2_chunk_rec;
static_assert(hi(sp2_group_params) == hi(sp2_sparks) && hi(sp2_chunks) == hi(last_chunk));
}  // namespace

// The body "is a second translation of the same guest code from the loop on": the loop head
// 0x8013DE44 and what follows it.
PSX_BODY_ACCEPTS(8013DE24, 8013DE44, 8013DE58, 8013DE64)
PSX_ROUTINE(8013DE24, 8013DE58)
  BLOCK(0x8013DE24, 8)
    r.addiu(sp, sp, -32);
    r.sw(s2, 24, sp);
    r.move(s2, a0);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(sp2_group_params));
    r.sw(s0, 16, sp);
    r.li(s0, burst_groups);
    r.sw(ra, 28, sp);
  BLOCK(0x8013DE44, 5)                                // loop head: one group
    r.li(a0, burst_kind);
    r.move(a1, s2);
    r.addiu(a2, s1, lo(sp2_group_params));
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013DE58, 3)
    r.addiu(s0, s0, -1);
    BGTZ(s0, 0x8013DE44, r.nop());
  BLOCK(0x8013DE64, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// An offset from the draw in v0: ((n & 0xFFFF) >> 8) - 128, shifted left by `sa`.
#define DRAW_OFFSET(sa)       \
    r.andi(v0, v0, 0xFFFF);   \
    r.srl(v0, v0, 8);         \
    r.addiu(v0, v0, -128);    \
    r.sll(v0, v0, sa)

PSX_ROUTINE(8013DE7C)
  BLOCK(0x8013DE7C, 3)
    r.lui(v1, hi(last_chunk));
    r.addiu(v1, v1, lo(last_chunk));
    r.li(a1, sp2_chunk_count - 1);
  BLOCK(0x8013DE88, 4)                                // loop head: the entry at v1
    r.lbu(v0, C::state, v1);
    r.nop();
    BEQ(v0, zero, 0x8013DEAC, r.nop());
  BLOCK(0x8013DE98, 3)
    r.addiu(a1, a1, -1);
    BGEZ(a1, 0x8013DE88, r.addiu(v1, v1, -static_cast<int16_t>(C::size)));
  BLOCK(0x8013DEA4, 2)                                // every entry busy: nothing
    JR(ra, r.nop());
  BLOCK(0x8013DEAC, 47)                               // the free entry at v1
    r.lwl(t0, 3, a0);                                 // the point's 8 bytes, as they lie
    r.lwr(t0, 0, a0);
    r.lwl(t1, 7, a0);
    r.lwr(t1, 4, a0);
    r.swl(t0, C::pos + 3, v1);
    r.swr(t0, C::pos, v1);
    r.swl(t1, C::pos + 7, v1);
    r.swr(t1, C::pos + 4, v1);
    r.li(v0, 1);
    r.sb(v0, C::state, v1);
    r.li(v0, chunk_life);
    r.sb(v0, C::timer, v1);
    r.sw(zero, C::body, v1);
    r.lui(a2, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a3, seed, a2, r.sb(zero, C::mode, v1));
    DRAW_OFFSET(1);
    r.sh(v0, C::vel_x, v1);
    SEED_ADVANCE(v0, a3, seed, a2, r.nop());
    DRAW_OFFSET(1);
    r.sh(v0, C::vel_z, v1);
    SEED_ADVANCE(v0, a3, seed, a2, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 9);
    r.addiu(v0, v0, chunk_drop);
    JR(ra, r.sh(v0, C::vel_y, v1));
PSX_END

// One axis of the velocity: d = point (P) - the stored coordinate at `off`, through the stack
// slot, then d / 16 toward zero into the velocity at `vel`.
#define SPARK_VELOCITY(P, off, vel, slot) \
    r.lhu(v1, (off), t0);                 \
    r.nop();                              \
    r.subu(v0, P, v1);                    \
    r.sh(v0, (slot), sp);                 \
    r.lh(v0, (slot), sp);                 \
    r.nop();                              \
    r.sra(v1, v0, 31);                    \
    r.andi(v1, v1, 15);                   \
    r.addu(v0, v0, v1);                   \
    r.sra(v0, v0, 4);                     \
    r.sh(v0, (vel), t0)

PSX_ROUTINE(8013E53C)
  BLOCK(0x8013E53C, 10)
    r.addiu(sp, sp, -8);
    r.andi(a1, a1, 0xFF);                             // the colour index
    r.move(t1, zero);
    r.lui(t0, hi(sp2_sparks));
    r.addiu(t0, t0, lo(sp2_sparks));
    r.li(t2, spark_steps);
    r.lui(a2, hi(gv_rand_seed));
    r.lh(t4, 0, a0);                                  // px, py, pz
    r.lh(t5, 2, a0);
    r.lh(t6, 4, a0);
  BLOCK(0x8013E564, 94)                               // loop head: spark t1 at t0
    r.sb(t2, sp2_spark_rec::steps, t0);
    r.sb(a1, sp2_spark_rec::colour, t0);
    SEED_ADVANCE(v0, a3, seed, a2, r.nop());          // s1: spawns a group or not
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 1);
    r.sb(v0, sp2_spark_rec::spawns_group, t0);
    SEED_ADVANCE(v0, a3, seed, a2, r.nop());          // s2: the delay
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xF);
    r.sb(v0, sp2_spark_rec::delay, t0);
    SEED_ADVANCE(v0, a3, seed, a2, r.nop());          // s3: x
    DRAW_OFFSET(3);
    r.addu(v0, t4, v0);
    r.sh(v0, sx, t0);
    SEED_ADVANCE(v0, a3, seed, a2, r.nop());          // s4: y
    DRAW_OFFSET(3);
    r.addu(v0, t5, v0);
    r.sh(v0, sy, t0);
    SEED_ADVANCE(v0, a3, seed, a2, r.nop());          // s5: z, always nearer
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.sll(v0, v0, 2);
    r.subu(v0, t6, v0);
    r.sh(v0, sz, t0);
    SPARK_VELOCITY(t4, sx, vx, 0);
    SPARK_VELOCITY(t5, sy, vy, 2);
    SPARK_VELOCITY(t6, sz, vz, 4);
    r.addiu(t1, t1, 1);
    r.slti(v0, t1, sp2_spark_count);
    BNE(v0, zero, 0x8013E564, r.addiu(t0, t0, sp2_spark_rec::size));
  BLOCK(0x8013E6DC, 2)
    JR(ra, r.addiu(sp, sp, 8));
PSX_END

#undef DRAW_OFFSET
#undef SPARK_VELOCITY
