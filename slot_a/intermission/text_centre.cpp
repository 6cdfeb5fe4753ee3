// Text centring (guest 0x801383D8; its two width calls return to 0x801383F0 and
// 0x80138438). a0 = NUL-terminated text, 0x0D marking line breaks: v0 = (384 - w) >> 1
// (arithmetic), w the larger (signed) of res_text_width_b of the whole text and, when the
// text holds a 0x0D, of the part after its last one. Nothing in the module calls it.
//
// Frame: 32 bytes, s0 at sp+16 (the text, then the scan position), s1 at sp+20 (the first
// width), ra at sp+24. The scan keeps a1 = the byte after the last 0x0D seen, 0 for none.
#include "psx_routine.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint8_t line_break = 0x0D;
constexpr int16_t screen_width = 384;
}  // namespace

PSX_ROUTINE(801383D8, 801383F0, 80138438)
  BLOCK(0x801383D8, 6)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    JAL(res_text_width_b, r.sw(s1, 20, sp));
  BLOCK(0x801383F0, 4)                                  // s1 = w; find the last line break
    r.lbu(v1, 0, s0);
    r.move(s1, v0);
    BEQ(v1, zero, 0x80138424, r.move(a1, zero));
  BLOCK(0x80138400, 1)
    r.li(v0, line_break);
  BLOCK(0x80138404, 2)
    BNE(v1, v0, 0x80138410, r.nop());
  BLOCK(0x8013840C, 1)
    r.addiu(a1, s0, 1);
  BLOCK(0x80138410, 5)
    r.addiu(s0, s0, 1);
    r.lbu(v1, 0, s0);
    r.nop();
    BNE(v1, zero, 0x80138404, r.nop());
  BLOCK(0x80138424, 2)
    BEQ(a1, zero, 0x80138448, r.nop());
  BLOCK(0x8013842C, 3)                                  // width of the last line
    r.move(a0, a1);
    JAL(res_text_width_b, r.nop());
  BLOCK(0x80138438, 3)
    r.slt(v1, s1, v0);
    BEQ(v1, zero, 0x80138448, r.nop());
  BLOCK(0x80138444, 1)
    r.move(s1, v0);
  BLOCK(0x80138448, 8)
    r.li(v0, screen_width);
    r.subu(v0, v0, s1);
    r.sra(v0, v0, 1);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
