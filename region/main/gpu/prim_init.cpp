// The primitive initialisers: the colour-table identifier (guest 0x8011C1E4) and the fixed
// words of a three-point flat poly-line (0x8011C284).
//
// CLUT identifier, a0 = the table's VRAM x, a1 = its y: v0 = (y << 6 | (x >> 4) & 0x3F)
// & 0xFFFF (x shifted arithmetically; y not limited). Poly-line, a0 = polyline3_rec: the
// length byte 5, the command 0x48 and the end mark 0x55555555; link, colour and vertices
// untouched; v0 = 0x48. Both leaf routines.
#include "psx_routine.h"
#include "guest/region/gpu_env.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t polyline_words = 5, polyline_code = 0x48;
}  // namespace

PSX_ROUTINE(8011C1E4)
  BLOCK(0x8011C1E4, 7)
    r.sll(v0, a1, 6);
    r.sra(a0, a0, 4);
    r.andi(a0, a0, 0x3F);
    r.or_(v0, v0, a0);
    r.andi(v0, v0, 0xFFFF);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8011C284)
  BLOCK(0x8011C284, 8)
    r.addiu(v1, zero, polyline_words);
    r.sb(v1, polyline3_rec::length, a0);
    r.addiu(v0, zero, polyline_code);
    r.sb(v0, polyline3_rec::code, a0);
    r.lui(v1, polyline_end >> 16);
    r.ori(v1, v1, polyline_end & 0xFFFF);
    JR(ra, r.sw(v1, polyline3_rec::end_mark, a0));
PSX_END
