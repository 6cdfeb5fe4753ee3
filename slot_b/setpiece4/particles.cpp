// The arc particles: the starter (guest 0x8013E500) and the runner (guest 0x8013E650) of a
// ring of 16 records.
//
// Starter, a0 = start point (8 bytes, any alignment), a1 = the target point's address,
// a2 = drift flag, a3 and the fifth argument = two bytes kept with the arc: fills the slot
// sp4_particle_next names whatever it holds (live 8, flag 1, the start copied, the target's
// address, a jitter seed of a random multiple of 16, the two bytes, a random drift of
// x -16..15, y -7..8, z -16..15 or none, and a copy of the drift), then advances the index
// mod 16. Every draw advances gv_rand_seed (seed x 5 + 1) and takes its bits 8..15.
// A leaf without a frame; it reads its fifth argument at the caller's sp+16.
//
// Runner, every frame: each live record, first to last, emits n = live points from its
// start toward the target as it stands now: point q = (w S + (7 - w) E) / 7 with w = n - 1 - q
// (truncating; the division by 7 through the reciprocal 0x92492493), each coordinate then
// offset by (b - 128) / 2 (toward zero) with b the signed byte of bits 8..15 of a private
// sequence j = j x 5 + 1 that starts from the record's jitter seed every frame. The series
// goes to res_emit_from_table (n points, the resident table 0x800B1B90, 8), then live - 1.
// Frame: 128 bytes, s0..s4 at sp+104..sp+120, ra at sp+124; the series at sp+16, the start
// at sp+88, the target at sp+96. s0 = the record's live byte, s2 = the record, s3 = records
// left, s4 = 7, s1 = 0x92492493.
#include "psx_routine.h"
#include "shared/seed_advance.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece4/records.h"

using namespace psx;

namespace {
constexpr uint32_t series_table = 0x800B1B90;   // the resident table of the arcs' series
constexpr uint32_t arc_points = 8;
constexpr int16_t seed_off = static_cast<int16_t>(gv_rand_seed - 0x800B0000);
struct arc {                                     // sp4_particle_rec fields the routines write
    static constexpr int16_t start = 0x00, target = 0x08, drift = 0x0C, drift_copy = 0x14;
    static constexpr int16_t live = 0x1C, flag = 0x1D, jitter = 0x1E, param_20 = 0x20, param_21 = 0x21;
};
static_assert(hi(sp4_particles) == hi(sp4_particle_next));
}  // namespace

PSX_ROUTINE(8013E500)
  BLOCK(0x8013E500, 34)
    r.lui(t0, hi(sp4_particle_next));
    r.lbu(v1, lo(sp4_particle_next), t0);            // k
    r.lui(t3, 0x800B);                                // the seed's page
    r.sll(v0, v1, 3);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 2);                                 // 36 k
    r.addiu(t1, t0, lo(sp4_particles));
    r.addu(t1, t1, v0);                               // the record
    r.li(v0, arc_points);
    r.sb(v0, arc::live, t1);
    r.li(v0, 1);
    r.sb(v0, arc::flag, t1);
    r.lwl(v0, 3, a0);
    r.lwr(v0, 0, a0);
    r.lwl(t2, 7, a0);
    r.lwr(t2, 4, a0);
    r.sw(v0, arc::start + 0, t1);
    r.sw(t2, arc::start + 4, t1);
    r.sw(a1, arc::target, t1);
    SEED_ADVANCE(v0, t2, seed_off, t3, r.nop());
    r.andi(v0, v0, 0xFF00);
    r.srl(v0, v0, 4);                                 // r x 16
    r.sh(v0, arc::jitter, t1);
    r.sb(a3, arc::param_20, t1);
    r.lw(v0, 16, sp);
    r.nop();
    r.sb(v0, arc::param_21, t1);
    BNE(a2, zero, 0x8013E598, r.nop());
  BLOCK(0x8013E588, 4)                                // no drift
    r.sh(zero, arc::drift + 0, t1);
    r.sh(zero, arc::drift + 2, t1);
    J(0x8013E608, r.sh(zero, arc::drift + 4, t1));
  BLOCK(0x8013E598, 28)                               // three draws: the drift
    SEED_ADVANCE(v0, t2, seed_off, t3, r.nop());
    r.srl(t2, v0, 8);
    r.andi(t2, t2, 0x1F);
    r.addiu(t2, t2, -16);
    r.sh(t2, arc::drift + 0, t1);
    r.andi(v0, v0, 0xFFFF);
    r.sll(t2, v0, 2);
    r.addu(v0, t2, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, seed_off, t3);
    r.srl(t2, v0, 8);
    r.andi(t2, t2, 0x0F);
    r.addiu(t2, t2, -7);
    r.sh(t2, arc::drift + 2, t1);
    r.andi(v0, v0, 0xFFFF);
    r.sll(t2, v0, 2);
    r.addu(v0, t2, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, seed_off, t3);
    r.srl(t2, v0, 8);
    r.andi(t2, t2, 0x1F);
    r.addiu(t2, t2, -16);
    r.sh(t2, arc::drift + 4, t1);
  BLOCK(0x8013E608, 13)                               // the drift's copy; the next slot
    r.lwl(t2, arc::drift + 3, t1);
    r.lwr(t2, arc::drift + 0, t1);
    r.lwl(t4, arc::drift + 7, t1);
    r.lwr(t4, arc::drift + 4, t1);
    r.addiu(v1, v1, 1);
    r.swl(t2, arc::drift_copy + 3, t1);
    r.swr(t2, arc::drift_copy + 0, t1);
    r.swl(t4, arc::drift_copy + 7, t1);
    r.swr(t4, arc::drift_copy + 4, t1);
    r.li(t9, -16);
    r.move(v0, v1);
    BGEZ(v1, 0x8013E640, r.nop());
  BLOCK(0x8013E63C, 1)
    r.addiu(v0, v1, 15);
  BLOCK(0x8013E640, 4)                                // (k + 1) mod 16
    r.and_(v0, v0, t9);
    r.subu(v1, v1, v0);
    JR(ra, r.sb(v1, lo(sp4_particle_next), t0));
PSX_END

// Coordinate o (byte offset 0, 2, 4) of point q: (w S + (7 - w) E) / 7 with w in t6 and 7 - w in t7
// (the start at sp+88, the target at sp+96), plus the next jitter offset of the sequence in t5,
// stored at t4 + o: 28 instructions.
#define ARC_COORD(o)                                         \
    r.lh(t0, 88 + (o), sp);                                  \
    r.lh(t1, 96 + (o), sp);                                  \
    r.mult(t0, t6);                                          \
    r.mflo(t0);                                              \
    r.nop();                                                 \
    r.nop();                                                 \
    r.mult(t1, t7);                                          \
    r.mflo(t1);                                              \
    r.addu(t0, t0, t1);                                      \
    r.nop();                                                 \
    r.mult(t0, s1);                                          \
    r.mfhi(t1);                                              \
    r.addu(t1, t1, t0);                                      \
    r.sra(t1, t1, 2);                                        \
    r.sra(t0, t0, 31);                                       \
    r.subu(t0, t1, t0);                                      \
    r.andi(t5, t5, 0xFFFF);                                  \
    r.sll(t1, t5, 2);                                        \
    r.addu(t5, t1, t5);                                      \
    r.addiu(t5, t5, 1);                                      \
    r.sll(t1, t5, 16);                                       \
    r.sra(t1, t1, 24);                                       \
    r.addiu(t1, t1, -128);                                   \
    r.srl(t2, t1, 31);                                       \
    r.addu(t1, t1, t2);                                      \
    r.sra(t1, t1, 1);                                        \
    r.addu(t0, t0, t1);                                      \
    r.sh(t0, (o), t4);

// Blocks of the body and those "only in the plain function": "8 of 9; 8013E650".
PSX_BODY_ACCEPTS(8013E650, 8013E880, 8013E890, 8013E688, 8013E698, 8013E6F0, 8013E6F4, 8013E868, 8013E8A0)
PSX_ROUTINE(8013E650, 8013E880)
  BLOCK(0x8013E650, 14)
    r.addiu(sp, sp, -128);
    r.sw(s4, 120, sp);
    r.li(s4, 7);
    r.sw(s3, 116, sp);
    r.li(s3, sp4_particle_count - 1);
    r.sw(s2, 112, sp);
    r.lui(s2, hi(sp4_particles));
    r.addiu(s2, s2, lo(sp4_particles));
    r.sw(s1, 108, sp);
    r.li(s1, 0x92492493u);
    r.sw(s0, 104, sp);
    r.sw(ra, 124, sp);
    r.addiu(s0, s2, arc::live);
  BLOCK(0x8013E688, 4)                                // loop head: a live record?
    r.lbu(v0, 0, s0);
    r.nop();
    BEQ(v0, zero, 0x8013E890, r.nop());
  BLOCK(0x8013E698, 22)                               // its start and its target as they stand
    r.lwl(t0, 3, s2);
    r.lwr(t0, 0, s2);
    r.lwl(t1, 7, s2);
    r.lwr(t1, 4, s2);
    r.sw(t0, 88, sp);
    r.sw(t1, 92, sp);
    r.lw(v1, arc::target, s2);
    r.nop();
    r.lwl(t0, 3, v1);
    r.lwr(t0, 0, v1);
    r.lwl(t1, 7, v1);
    r.lwr(t1, 4, v1);
    r.nop();
    r.sw(t0, 96, sp);
    r.sw(t1, 100, sp);
    r.lhu(t5, arc::jitter, s2);                       // j
    r.lbu(t9, 0, s0);                                 // n
    r.move(t8, zero);                                 // q
    r.nop();
    r.nop();
    BLEZ(t9, 0x8013E868, r.nop());
  BLOCK(0x8013E6F0, 1)
    r.addiu(t4, sp, 16);
  BLOCK(0x8013E6F4, 93)                               // point q
    r.subu(t6, t9, t8);
    r.addiu(t6, t6, -1);                              // w
    r.subu(t7, s4, t6);                               // 7 - w
    ARC_COORD(0);
    ARC_COORD(2);
    ARC_COORD(4);
    r.addiu(t8, t8, 1);
    r.addiu(t4, t4, 8);
    r.slt(v0, t8, t9);
    r.nop();
    BNE(v0, zero, 0x8013E6F4, r.nop());
  BLOCK(0x8013E868, 6)
    r.addiu(a0, sp, 16);
    r.lbu(a1, 0, s0);
    r.lui(a2, hi(series_table));
    r.addiu(a2, a2, lo(series_table));
    JAL(res_emit_from_table, r.li(a3, 8));
  BLOCK(0x8013E880, 4)                                // one point fewer next frame
    r.lbu(v0, 0, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sb(v0, 0, s0);
  BLOCK(0x8013E890, 4)
    r.addiu(s2, s2, sp4_particle_rec::size);
    r.addiu(s3, s3, -1);
    BGEZ(s3, 0x8013E688, r.addiu(s0, s0, sp4_particle_rec::size));
  BLOCK(0x8013E8A0, 8)
    r.lw(ra, 124, sp);
    r.lw(s4, 120, sp);
    r.lw(s3, 116, sp);
    r.lw(s2, 112, sp);
    r.lw(s1, 108, sp);
    r.lw(s0, 104, sp);
    JR(ra, r.addiu(sp, sp, 128));
PSX_END
#undef ARC_COORD
