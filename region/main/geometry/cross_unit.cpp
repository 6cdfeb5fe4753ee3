// The normalised cross product (guest 0x8010A3F8): a0 = the output record (four words),
// a1 = vector u, a2 = vector v (s32 x, y, z each); writes unit(v x u) (4096 = 1.0) and a
// fourth word, v0 = a0.
//
// c = v x u with wrapping 32-bit products (c.x = v.y u.z - v.z u.y, c.y = v.z u.x - v.x u.z,
// c.z = v.x u.y - v.y u.x) goes to gv_cross_work; while any of its components lies outside
// -16384..16384 (tested x, y, z, each made positive first) all three are halved in place
// (arithmetic shift). A non-zero product is normalised by func_8011C474 in place: the
// normaliser writes its output over its input, so nothing beyond gv_cross_work's 16 bytes
// is touched (the 16 bytes above it are the hit meter's best-peak record). A zero product
// is left as it is. The four words of gv_cross_work, the fourth written by no code and
// cleared by the start code, are then copied to the output.
//
// Frame: 24 bytes, s0 (the output record) at sp+16, ra at sp+20.
#include "psx_routine.h"
#include "guest/region/body.h"
#include "guest/region/gte.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t frame = 24, saves = 16;
constexpr int16_t in_range = 16385;   // |c| < 16385: within the normaliser's reach
constexpr uint16_t work_hi = hi(gv_cross_work);
constexpr int16_t work = lo(gv_cross_work);
}  // namespace

// One component of v x u: (v.A u.B - v.B u.A) into gv_cross_work + OUT (12 instructions).
#define CROSS_TERM(A, B, OUT)             \
    r.lw(v0, A, a2);                      \
    r.lw(v1, B, a1);                      \
    r.nop();                              \
    r.mult(v0, v1);                       \
    r.lw(v0, B, a2);                      \
    r.lw(v1, A, a1);                      \
    r.mflo(t0);                           \
    r.mult(v0, v1);                       \
    r.mflo(v0);                           \
    r.subu(t0, t0, v0);                   \
    r.lui(at, work_hi);                   \
    r.sw(t0, work + (OUT), at);

// The component at gv_cross_work + OFF made positive and tested (B: 9 instructions in three
// blocks); a component out of range goes to the halving.
#define RANGE_TEST(B, OFF)                        \
  BLOCK(B, 5)                                     \
    r.lui(v1, work_hi);                           \
    r.lw(v0, work + (OFF), v1);                   \
    r.nop();                                      \
    BGEZ(v0, (B) + 24, r.nop());                  \
  BLOCK((B) + 20, 1)                              \
    r.negu(v0, v0);                               \
  BLOCK((B) + 24, 3)                              \
    r.slti(v0, v0, in_range);

// Halves one word of gv_cross_work (5 instructions).
#define HALVE(OFF)                    \
    r.lui(v1, work_hi);               \
    r.lw(v0, work + (OFF), v1);       \
    r.nop();                          \
    r.sra(v0, v0, 1);                 \
    r.sw(v0, work + (OFF), v1);

PSX_ROUTINE(8010A3F8)
  BLOCK(0x8010A3F8, 40)
    r.addiu(sp, sp, -frame);
    r.save(saves, s0, ra);
    r.move(s0, a0);
    CROSS_TERM(vec32_rec::y, vec32_rec::z, vec32_rec::x)
    CROSS_TERM(vec32_rec::z, vec32_rec::x, vec32_rec::y)
    CROSS_TERM(vec32_rec::x, vec32_rec::y, vec32_rec::z)
  // ---- the range test ----
  RANGE_TEST(0x8010A498, vec32_rec::x)
    BEQ(v0, zero, 0x8010A504, r.nop());
  RANGE_TEST(0x8010A4BC, vec32_rec::y)
    BEQ(v0, zero, 0x8010A504, r.nop());
  RANGE_TEST(0x8010A4E0, vec32_rec::z)
    BNE(v0, zero, 0x8010A548, r.nop());
  BLOCK(0x8010A504, 17)                                 // all three halved, then tested again
    HALVE(vec32_rec::x)
    HALVE(vec32_rec::y)
    HALVE(vec32_rec::z)
    J(0x8010A498, r.nop());
  BLOCK(0x8010A548, 10)                                 // a zero product is not normalised
    r.lui(v1, work_hi);
    r.lw(v0, work + vec32_rec::x, v1);
    r.lui(a0, work_hi);
    r.lw(a0, work + vec32_rec::y, a0);
    r.lui(a1, work_hi);
    r.lw(a1, work + vec32_rec::z, a1);
    r.or_(v0, v0, a0);
    r.or_(v0, v0, a1);
    BEQ(v0, zero, 0x8010A588, r.nop());
  BLOCK(0x8010A570, 6)                                  // normalised in place
    r.lui(a0, work_hi);
    r.addiu(a0, a0, work);
    r.lui(a1, work_hi);
    r.addiu(a1, a1, work);
    JAL(rg_norm_v32, r.nop());
  BLOCK(0x8010A588, 14)                                 // the four words out
    r.lui(v1, work_hi);
    r.lw(v0, work + 0, v1);
    r.lw(a0, work + 4, v1);
    r.lw(a1, work + 8, v1);
    r.lw(a2, work + 12, v1);
    r.sw(v0, 0, s0);
    r.sw(a0, 4, s0);
    r.sw(a1, 8, s0);
    r.sw(a2, 12, s0);
    r.move(v0, s0);
    r.restore(saves, s0, ra);
    JR(ra, r.addiu(sp, sp, frame));
PSX_END
