// The trails of the ring gv_stage_trails: their start (guest 0x8013E4D0) and the emitters'
// step (0x8013E564).
//
// The start: a0 = the fixed point, a1 = the moving point (eight bytes each: s16 x, y, z and
// a fourth halfword). The ring slot gv_stage_trail_next names is filled whatever it holds -
// count 7, byte +0x0D = 1, the eight bytes at a0 copied (two unaligned words), target = a1,
// seed = (n >> 4) & 0xFF0 of one advance of gv_rand_seed - and the index moves on modulo 16,
// so the seventeenth trail overwrites the first. Leaf, no frame; t0 = the page of
// gv_stage_trail_next, v1 the slot.
//
// The step, for entries 0 to 15 with a count: the target point T and the fixed point P are
// copied to the stack (sp+96, sp+88; two unaligned words each); for k = count down to 1 the
// point ((k - 1) P + (8 - k) T) / 7 (signed, toward zero: the high word of s x 0x92492493,
// plus s, >> 2, minus s >> 31) goes to the buffer at sp+16 + 8 (count - k), the inner points
// (2 <= k < count) shaken by a 16-bit jitter state that starts at the entry's seed on every
// step (per axis: state = 5 state + 1, offset = (s8 of bits 8-15 - 128) / 2 toward zero);
// res_emit_from_table(sp+16, count, 0x800B1B90, 10), then count - 1. The buffer holds 9
// points: a count above 9 (the mode's own trails start at 7) emits nothing and is only
// lowered, so no step writes past the buffer.
// Frame 128: s0..s4 at sp+104..+120, ra at +124. s2 = the entry, s0 = the entry + 0x0C (its
// count), s3 = entries left after it, s1 = 0x92492493, s4 = 7; in the point loop a3 = k,
// t4 = the buffer point, t5 = the jitter state.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr int16_t trail_next = lo(gv_stage_trail_next);
constexpr int16_t seed = lo(gv_rand_seed);
constexpr uint32_t start_count = 7;
constexpr uint32_t buffer_points = 9;                 // the point buffer's room
constexpr uint32_t emit_table = 0x800B1B90;           // resident table handed to the emitter
constexpr uint32_t emit_size = 10;
constexpr int16_t buf = 16, p_copy = 88, t_copy = 96;
// Fields from s0 = the entry + 0x0C.
constexpr int16_t from_count(uint32_t field) { return static_cast<int16_t>(field - stage_trail_rec::count); }
static_assert(hi(gv_stage_trail_next) == hi(gv_stage_trails));
}  // namespace

PSX_ROUTINE(8013E4D0)
  BLOCK(0x8013E4D0, 32)
    r.lui(t0, hi(gv_stage_trail_next));
    r.lbu(v0, trail_next, t0);
    r.lui(v1, hi(gv_stage_trails));
    r.sll(v0, v0, 4);
    r.addiu(v1, v1, lo(gv_stage_trails));
    r.addu(v1, v0, v1);                               // the slot
    r.li(v0, start_count);
    r.sb(v0, stage_trail_rec::count, v1);
    r.li(v0, 1);
    r.sb(v0, stage_trail_rec::filled, v1);
    r.lwl(v0, 3, a0);                                 // the fixed point, any alignment
    r.lwr(v0, 0, a0);
    r.lwl(a2, 7, a0);
    r.lwr(a2, 4, a0);
    r.swl(v0, stage_trail_rec::point + 3, v1);
    r.swr(v0, stage_trail_rec::point, v1);
    r.swl(a2, stage_trail_rec::point + 7, v1);
    r.swr(a2, stage_trail_rec::point + 4, v1);
    r.sw(a1, stage_trail_rec::target, v1);
    r.lui(a2, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a1, seed, a2, r.lbu(a0, trail_next, t0));   // the index, read again
    r.srl(v0, v0, 4);
    r.andi(v0, v0, 0xFF0);
    r.sh(v0, stage_trail_rec::seed, v1);
    r.addiu(v1, a0, 1);                               // (index + 1) modulo 16
    BGEZ(v1, 0x8013E554, r.move(v0, v1));
  BLOCK(0x8013E550, 1)
    r.addiu(v0, v1, 15);
  BLOCK(0x8013E554, 4)
    r.andi(v0, v0, 0x1F0);
    r.subu(v0, v1, v0);
    JR(ra, r.sb(v0, trail_next, t0));
PSX_END

// One axis of a point: ((k - 1) P + (8 - k) T) / 7 from the copies at sp+88+o and sp+96+o
// (t0 = k - 1, t1 = 7 - (k - 1)), stored at t4 + o; `fill` waits for the second load.
#define TRAIL_AXIS(o, fill)                       \
    r.lh(v0, p_copy + (o), sp);                   \
    r.lh(v1, t_copy + (o), sp);                   \
    fill;                                         \
    r.mult(v0, t0);                               \
    r.mflo(v0);                                   \
    r.nop();                                      \
    r.mult(v1, t1);                               \
    r.mflo(v1);                                   \
    r.addu(v0, v0, v1);                           \
    r.nop();                                      \
    r.mult(v0, s1);                               \
    r.mfhi(a0);                                   \
    r.addu(a0, a0, v0);                           \
    r.sra(a0, a0, 2);                             \
    r.sra(v0, v0, 31);                            \
    r.subu(a0, a0, v0);                           \
    r.sh(a0, (o), t4)

// One axis of the jitter: state = 5 state + 1 (16 bits), then the coordinate at t4 + o moves
// by (s8 of bits 8-15 - 128) / 2 toward zero.
#define TRAIL_JITTER(o)                           \
    r.lhu(v1, (o), t4);                           \
    r.sll(v0, t5, 2);                             \
    r.addu(v0, v0, t5);                           \
    r.addiu(v0, v0, 1);                           \
    r.andi(t5, v0, 0xFFFF);                       \
    r.sll(v0, t5, 16);                            \
    r.sra(v0, v0, 24);                            \
    r.addiu(v0, v0, -128);                        \
    r.srl(a0, v0, 31);                            \
    r.addu(v0, v0, a0);                           \
    r.sra(v0, v0, 1);                             \
    r.addu(v1, v1, v0);                           \
    r.sh(v1, (o), t4)

// The body "handles the resume entry and the block starts 0x8013E59C, 0x8013E5AC, 0x8013E604,
// 0x8013E608, 0x8013E6E0, 0x8013E6F4, 0x8013E790, 0x8013E7A0, 0x8013E7C8 and 0x8013E7D8".
PSX_BODY_ACCEPTS(8013E564, 8013E59C, 8013E5AC, 8013E604, 8013E608, 8013E6E0, 8013E6F4, 8013E790, 8013E7A0,
                 8013E7B8, 8013E7C8, 8013E7D8)
PSX_ROUTINE(8013E564, 8013E7B8)
  BLOCK(0x8013E564, 14)
    r.addiu(sp, sp, -128);
    r.sw(s3, 116, sp);
    r.li(s3, stage_trail_count - 1);
    r.sw(s2, 112, sp);
    r.lui(s2, hi(gv_stage_trails));
    r.addiu(s2, s2, lo(gv_stage_trails));
    r.sw(s4, 120, sp);
    r.li(s4, 7);
    r.sw(s1, 108, sp);
    r.lui(s1, 0x9249);
    r.ori(s1, s1, 0x2493);
    r.sw(s0, 104, sp);
    r.addiu(s0, s2, stage_trail_rec::count);
    r.sw(ra, 124, sp);
  BLOCK(0x8013E59C, 4)                                // loop head: the entry at s2
    r.lbu(v0, 0, s0);
    r.nop();
    BEQ(v0, zero, 0x8013E7C8, r.sltiu(t0, v0, buffer_points + 1));
  BLOCK(0x8013E5AC, 22)                               // T and P to the stack
    r.lw(v1, from_count(stage_trail_rec::target), s0);
    r.nop();
    r.lwl(a0, 3, v1);
    r.lwr(a0, 0, v1);
    r.lwl(a1, 7, v1);
    r.lwr(a1, 4, v1);
    r.swl(a0, t_copy + 3, sp);
    r.swr(a0, t_copy, sp);
    r.swl(a1, t_copy + 7, sp);
    r.swr(a1, t_copy + 4, sp);
    r.lwl(a0, stage_trail_rec::point + 3, s2);
    r.lwr(a0, stage_trail_rec::point, s2);
    r.lwl(a1, stage_trail_rec::point + 7, s2);
    r.lwr(a1, stage_trail_rec::point + 4, s2);
    r.swl(a0, p_copy + 3, sp);
    r.swr(a0, p_copy, sp);
    r.swl(a1, p_copy + 7, sp);
    r.swr(a1, p_copy + 4, sp);
    r.lbu(a3, 0, s0);                                 // k = the count, read again
    r.nop();
    BEQ(t0, zero, 0x8013E7B8, r.addiu(t4, sp, buf));   // above 9 points: none this step
  BLOCK(0x8013E604, 1)
    r.lhu(t5, from_count(stage_trail_rec::seed), s0);   // the jitter starts at the seed
  BLOCK(0x8013E608, 54)                               // point k
    r.addiu(t0, a3, -1);
    r.subu(t1, s4, t0);
    TRAIL_AXIS(0, r.nop());
    TRAIL_AXIS(2, (void)0);
    TRAIL_AXIS(4, (void)0);
    r.slti(v0, a3, 2);                                // the last point is not shaken
    BNE(v0, zero, 0x8013E790, r.nop());
  BLOCK(0x8013E6E0, 5)                                // nor the first
    r.lbu(v0, 0, s0);
    r.nop();
    r.slt(v0, a3, v0);
    BEQ(v0, zero, 0x8013E790, r.nop());
  BLOCK(0x8013E6F4, 39)
    TRAIL_JITTER(0);
    TRAIL_JITTER(2);
    TRAIL_JITTER(4);
  BLOCK(0x8013E790, 4)
    r.addiu(t4, t4, 8);
    r.addiu(a3, a3, -1);
    BGTZ(a3, 0x8013E608, r.nop());
  BLOCK(0x8013E7A0, 6)
    r.addiu(a0, sp, buf);
    r.lbu(a1, 0, s0);
    r.lui(a2, hi(emit_table));
    r.addiu(a2, a2, lo(emit_table));
    JAL(res_emit_from_table, r.li(a3, emit_size));
  BLOCK(0x8013E7B8, 4)
    r.lbu(v0, 0, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sb(v0, 0, s0);
  BLOCK(0x8013E7C8, 4)
    r.addiu(s3, s3, -1);
    r.addiu(s0, s0, stage_trail_rec::size);
    BGEZ(s3, 0x8013E59C, r.addiu(s2, s2, stage_trail_rec::size));
  BLOCK(0x8013E7D8, 8)
    r.lw(ra, 124, sp);
    r.lw(s4, 120, sp);
    r.lw(s3, 116, sp);
    r.lw(s2, 112, sp);
    r.lw(s1, 108, sp);
    r.lw(s0, 104, sp);
    JR(ra, r.addiu(sp, sp, 128));
PSX_END

#undef TRAIL_AXIS
#undef TRAIL_JITTER
