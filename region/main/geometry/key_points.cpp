// The body key points (guest 0x8010B83C): a0 = region_player_rec whose xform matrices are
// posed. First the current 8 bytes of each of the three point entries (hit_point and the two
// gloves, 16 bytes apart from +732) are copied to the entry's second half, the previous
// frame's. Then, turning an offset of gv_key_point_vectors by a part's rotation
// (func_8011C944) and adding the low halves of that part's translation words (16-bit sums):
//   mode below 20: hit_point from vector 0 on part 2, the gloves from vector 1 on parts 5
//     and 6, the ground points (+788, +796) from vector 2 on parts 11 and 12;
//   mode 20 and more: hit_point from vector 3 on part 2, the gloves' x, y, z 0 (their pads
//     kept), ground point 0 from vector 4 on part 0 and ground point 1 a copy of it.
// The ground points take only the x and z translation: their y is the turned offset alone.
// Last, part0_pos (+780) = the low halves of part 0's translation words.
//
// Frame: 56 bytes, s0..s4 and ra at sp+32..+52. s2 = the record, s0 = its xform[0], s1 = its
// hit_point entry, s3 = gv_key_point_vectors (first set).
#include "psx_routine.h"
#include "guest/region/body.h"
#include "guest/region/gte.h"

using namespace psx;
using namespace region;
namespace pr = region_player_rec;
namespace bp = body_player;

namespace {
constexpr int16_t frame = 56, saves = 32;
constexpr int16_t point_size = 16;
constexpr int16_t glove0 = pr::glove - pr::hit_point, glove1 = glove0 + point_size;   // from s1
constexpr int16_t ground0 = bp::ground_pts, ground1 = bp::ground_pts + 8;             // from s2
constexpr int16_t part(unsigned n) { return static_cast<int16_t>(32 * n); }           // from s0
constexpr int16_t trans(unsigned n, unsigned c) { return static_cast<int16_t>(32 * n + 20 + 4 * c); }
}  // namespace

// Point at s1 + P plus the low halves of part N's translation (12 instructions).
#define PLUS_TRANSLATION(P, N)                                   \
    _Pragma("GCC unroll 64")                                     \
    for (unsigned c = 0; c < 3; ++c) {                           \
        r.lhu(v0, (P) + 2 * c, s1);                              \
        r.lhu(v1, trans(N, c), s0);                              \
        r.addu(v0, v0, v1);                                      \
        r.sh(v0, (P) + 2 * c, s1);                               \
    }

// Ground point at s2 + G plus part N's x and z translation halves (8 instructions).
#define PLUS_GROUND(G, N)                \
    r.lhu(v0, (G), s2);                  \
    r.lhu(v1, trans(N, 0), s0);          \
    r.addu(v0, v0, v1);                  \
    r.sh(v0, (G), s2);                   \
    r.lhu(v0, (G) + 4, s2);              \
    r.lhu(v1, trans(N, 2), s0);          \
    r.addu(v0, v0, v1);                  \
    r.sh(v0, (G) + 4, s2);

PSX_ROUTINE(8010B83C)
  BLOCK(0x8010B83C, 39)
    r.addiu(sp, sp, -frame);
    r.save(saves, s0, s1, s2, s3, s4, ra);
    r.move(s2, a0);
    _Pragma("GCC unroll 64")
    for (int16_t n = 0; n < 3; ++n) {                   // the previous frame's points
        _Pragma("GCC unroll 64")
        for (int16_t k = 0; k < 8; k += 2) {
            r.lhu(v0, pr::hit_point + point_size * n + k, s2);
            r.sh(v0, pr::hit_point + point_size * n + bp::point_prev + k, s2);
        }
    }
    r.addiu(s0, s2, pr::xform);
    r.addiu(s1, s2, pr::hit_point);
    r.lh(v0, pr::mode, s2);
    r.nop();
    r.slti(v0, v0, key_mode_high);
    BNE(v0, zero, 0x8010B984, r.nop());
  // ---- modes 20 and more ----
  BLOCK(0x8010B8D8, 5)
    r.addiu(a0, s0, part(2));
    r.lui(a1, hi(gv_key_point_vectors + key_vector::high_point));
    r.addiu(a1, a1, lo(gv_key_point_vectors + key_vector::high_point));
    JAL(rg_rotate_v16, r.move(a2, s1));
  BLOCK(0x8010B8EC, 22)
    r.lhu(v0, 0, s1);
    r.lhu(v1, trans(2, 0), s0);
    r.addu(v0, v0, v1);
    r.sh(v0, 0, s1);
    r.lhu(v0, 2, s1);
    r.lhu(v1, trans(2, 1), s0);
    r.addu(v0, v0, v1);
    r.sh(v0, 2, s1);
    r.lhu(v0, 4, s1);
    r.lhu(v1, trans(2, 2), s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, 4, s1);
    r.sw(zero, glove0, s1);                             // the gloves' x and y, then z
    r.sh(zero, glove0 + 4, s1);
    r.sw(zero, glove1, s1);
    r.sh(zero, glove1 + 4, s1);
    r.move(a0, s0);
    r.lui(a1, hi(gv_key_point_vectors + key_vector::high_ground));
    r.addiu(a1, a1, lo(gv_key_point_vectors + key_vector::high_ground));
    JAL(rg_rotate_v16, r.addiu(a2, s2, ground0));
  BLOCK(0x8010B944, 16)
    PLUS_GROUND(ground0, 0)
    r.nop();
    r.nop();
    r.lw(v0, ground0, s2);                              // ground point 1 = ground point 0
    r.lw(v1, ground0 + 4, s2);
    r.sw(v0, ground1, s2);
    r.sw(v1, ground1 + 4, s2);
    J(0x8010BAB8, r.nop());
  // ---- modes below 20 ----
  BLOCK(0x8010B984, 7)
    r.lui(s3, hi(gv_key_point_vectors));
    r.addiu(s3, s3, lo(gv_key_point_vectors));
    r.addiu(a0, s0, part(2));
    r.move(a1, s3);
    r.move(a2, s1);
    JAL(rg_rotate_v16, r.nop());
  BLOCK(0x8010B9A0, 17)
    PLUS_TRANSLATION(0, 2)
    r.addiu(a0, s0, part(5));
    r.addiu(a1, s3, key_vector::low_glove);
    r.addiu(a2, s1, glove0);
    JAL(rg_rotate_v16, r.nop());
  BLOCK(0x8010B9E4, 16)
    PLUS_TRANSLATION(glove0, 5)
    r.addiu(a0, s0, part(6));
    r.addiu(a1, s3, key_vector::low_glove);
    JAL(rg_rotate_v16, r.addiu(a2, s1, glove1));
  BLOCK(0x8010BA24, 17)
    PLUS_TRANSLATION(glove1, 6)
    r.addiu(a0, s0, part(11));
    r.addiu(a1, s3, key_vector::low_ground);
    r.addiu(a2, s2, ground0);
    JAL(rg_rotate_v16, r.nop());
  BLOCK(0x8010BA68, 12)
    PLUS_GROUND(ground0, 11)
    r.addiu(a0, s0, part(12));
    r.addiu(a1, s3, key_vector::low_ground);
    JAL(rg_rotate_v16, r.addiu(a2, s2, ground1));
  BLOCK(0x8010BA98, 8)
    PLUS_GROUND(ground1, 12)
  // ---- both: part 0's position ----
  BLOCK(0x8010BAB8, 14)
    r.lhu(v0, trans(0, 0), s0);
    r.lhu(v1, trans(0, 1), s0);
    r.lhu(a0, trans(0, 2), s0);
    r.sh(v0, bp::part0_pos, s2);
    r.sh(v1, bp::part0_pos + 2, s2);
    r.sh(a0, bp::part0_pos + 4, s2);
    r.restore(saves, s0, s1, s2, s3, s4, ra);
    JR(ra, r.addiu(sp, sp, frame));
PSX_END
