// Rotation matrices from three angles (guest 0x8011CDD4 M = Rx Ry Rz, 0x8011D064 M = Rz Ry Rx),
// on the CPU alone. a0 = three s16 angles (x, y, z; 4096 a turn), a1 = the matrix_rec whose
// nine elements are written; v0 = a1. All three angles are read before the first store.
//
// Sine and cosine of an angle a: word i = a & 0xFFF of gv_sincos_table (sine low, cosine
// high); a negative angle reads word (-a) & 0xFFF and negates the sine. Each product is the
// low word of a multu (the first operand first), shifted right arithmetically by 12 at once;
// the three-factor terms go through u and v, already back in 4.12. Registers: sx, cx in t0,
// t1; sy, cy, -sy in t2, t3, t4; sz, cz in t5, t6; the table base in t9 until the last
// lookup; t7..t9 for products.
#include "psx_routine.h"
#include "guest/region/gte.h"

using namespace psx;
using namespace region;

// The sine and cosine of the angle in a (scratch) into s and c, from the bgez at S: the
// negative path at S + 8, the positive one at S + 0x34; both go on at S + 0x54.
#define SINCOS(S, a, s, c)                     \
    BGEZ(a, (S) + 0x34, r.nop());              \
  BLOCK((S) + 8, 11)                           \
    r.subu(a, zero, a);                        \
    r.andi(a, a, 0xFFF);                       \
    r.sll(a, a, 2);                            \
    r.addu(a, a, t9);                          \
    r.lw(c, 0, a);                             \
    r.nop();                                   \
    r.sll(s, c, 16);                           \
    r.sra(s, s, 16);                           \
    r.subu(s, zero, s);                        \
    BEQ(zero, zero, (S) + 0x54, r.sra(c, c, 16)); \
  BLOCK((S) + 0x34, 8)                         \
    r.andi(a, a, 0xFFF);                       \
    r.sll(a, a, 2);                            \
    r.addu(a, a, t9);                          \
    r.lw(c, 0, a);                             \
    r.nop();                                   \
    r.sll(s, c, 16);                           \
    r.sra(s, s, 16);                           \
    r.sra(c, c, 16);

// Opening of both: v0 = a1, t9 = the table, x's sine and cosine, then y's.
#define ANGLES_XY(X)                           \
  BLOCK(0x##X, 7)                              \
    r.move(v0, a1);                            \
    r.lui(t9, hi(gv_sincos_table));            \
    r.addiu(t9, t9, lo(gv_sincos_table));      \
    r.lh(t7, 0, a0);                           \
    r.nop();                                   \
    SINCOS(0x##X + 0x14, t7, t0, t1)           \
  BLOCK(0x##X + 0x68, 4)                       \
    r.lh(t7, 2, a0);                           \
    r.nop();                                   \
    SINCOS(0x##X + 0x70, t7, t2, t3)

namespace {
// d := P(p, q) >> 12.
PSX_INLINE void product(Cpu& r, Reg p, Reg q, Reg d) {
    r.multu(p, q);
    r.mflo(d);
    r.sra(d, d, 12);
}

// The next product starts while t7 goes to element `el`: d := P(p, q) >> 12.
PSX_INLINE void store_and_product(Cpu& r, int16_t el, Reg p, Reg q, Reg d) {
    r.multu(p, q);
    r.sh(t7, el, a1);
    r.mflo(d);
    r.sra(d, d, 12);
    r.nop();
}

constexpr int16_t m(unsigned row, unsigned col) { return matrix_rec::element(row, col); }
}  // namespace

// M = Rx Ry Rz.
PSX_ROUTINE(8011CDD4)
  ANGLES_XY(8011CDD4)
  BLOCK(0x8011CE98, 14)
    r.subu(t4, zero, t2);                               // -sy
    r.lh(t5, 4, a0);                                    // z
    r.sh(t2, m(0, 2), a1);                              // sy
    r.multu(t3, t0);
    r.mflo(t7);
    r.subu(t7, zero, t7);
    r.sra(t7, t7, 12);
    r.multu(t3, t1);
    r.sh(t7, m(1, 2), a1);                              // (0 - cy sx) >> 12
    r.mflo(t7);
    r.sra(t7, t7, 12);
    r.sh(t7, m(2, 2), a1);                              // cy cx
    SINCOS(0x8011CEC8, t5, t5, t6)
  BLOCK(0x8011CF1C, 54)
    product(r, t6, t3, t7);
    r.sh(t7, m(0, 0), a1);                              // cz cy
    r.multu(t5, t3);
    r.mflo(t7);
    r.subu(t7, zero, t7);
    r.sra(t7, t7, 12);
    store_and_product(r, m(0, 1), t6, t4, t8);          // (0 - sz cy) >> 12; u = cz (-sy)
    product(r, t8, t0, t7);
    r.nop();
    product(r, t5, t1, t9);
    r.subu(t7, t9, t7);
    store_and_product(r, m(1, 0), t8, t1, t7);          // sz cx - u sx
    product(r, t5, t0, t9);
    r.addu(t7, t7, t9);
    store_and_product(r, m(2, 0), t5, t4, t8);          // u cx + sz sx; v = sz (-sy)
    product(r, t8, t0, t7);
    r.nop();
    product(r, t6, t1, t9);
    r.addu(t7, t7, t9);
    store_and_product(r, m(1, 1), t8, t1, t7);          // v sx + cz cx
    product(r, t6, t0, t9);
    r.subu(t7, t9, t7);
    JR(ra, r.sh(t7, m(2, 1), a1));                      // cz sx - v cx
PSX_END

// M = Rz Ry Rx.
PSX_ROUTINE(8011D064)
  ANGLES_XY(8011D064)
  BLOCK(0x8011D128, 13)
    r.subu(t4, zero, t2);                               // -sy
    r.lh(t5, 4, a0);                                    // z
    r.sh(t4, m(2, 0), a1);
    product(r, t0, t3, t7);
    r.sh(t7, m(2, 1), a1);                              // sx cy
    r.multu(t1, t3);
    r.mflo(t7);
    r.sra(t7, t7, 12);
    r.sh(t7, m(2, 2), a1);                              // cx cy
    SINCOS(0x8011D154, t5, t5, t6)
  BLOCK(0x8011D1A8, 53)
    product(r, t3, t6, t7);
    r.sh(t7, m(0, 0), a1);                              // cy cz
    product(r, t5, t3, t7);
    r.sh(t7, m(1, 0), a1);                              // sz cy
    product(r, t0, t2, t8);                             // u = sx sy
    r.nop();
    product(r, t8, t6, t7);
    r.nop();
    product(r, t5, t1, t9);
    r.subu(t7, t7, t9);
    store_and_product(r, m(0, 1), t1, t6, t7);          // u cz - sz cx
    product(r, t8, t5, t9);
    r.addu(t7, t7, t9);
    store_and_product(r, m(1, 1), t2, t1, t8);          // cx cz + u sz; v = sy cx
    product(r, t8, t6, t7);
    r.nop();
    product(r, t0, t5, t9);
    r.addu(t7, t9, t7);
    store_and_product(r, m(0, 2), t0, t6, t7);          // sx sz + v cz
    product(r, t8, t5, t9);
    r.subu(t7, t9, t7);
    JR(ra, r.sh(t7, m(1, 2), a1));                      // v sz - sx cz
PSX_END
