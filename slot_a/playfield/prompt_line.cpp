// The prompt line (guest 0x8013DAF0), drawn by loop B at (200, 26) and by the bonus tally at
// (200, 202) on the frames whose main_rec.frame_count has bit 5 set: a0 = x, a1 = y.
//
// Text style 2, the prompt gv_prompt_text in the 8 x 8 font at (x - 8, y) in colour
// 0x808080, then the resident text output placed at (x + 40, y - 4) (res_text_at, each
// coordinate cut to 16 bits and sign-extended) with two items: res_text_end(0x101, 0x1F0, 0)
// and res_text_end(0x104, 0x1F0, 0). No result.
//
// Frame 32: s0 at sp+16, s1 at sp+20, ra at sp+24. s0 = x and s1 = y up to the prompt's
// text, then (x + 40) << 16 and (y - 4) << 16.
#include "psx_routine.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/resident.h"
#include "text_call.h"

using namespace psx;

namespace {
constexpr int16_t text_left = -8;
constexpr int16_t items_right = 40, items_up = -4;
constexpr uint32_t item_attribute = 0x1F0;
constexpr uint32_t item_first = 0x101, item_second = 0x104;
}  // namespace

// The body carries "the same guest code from 0x8013DB10 to the end".
PSX_BODY_ACCEPTS(8013DAF0, 8013DB10, 8013DB2C, 8013DB48, 8013DB58, 8013DB68)
PSX_ROUTINE(8013DAF0, 8013DB10, 8013DB2C, 8013DB48, 8013DB58, 8013DB68)
  BLOCK(0x8013DAF0, 8)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);                                   // x
    r.sw(s1, 20, sp);
    r.move(s1, a1);                                   // y
    r.sw(ra, 24, sp);
    JAL(set_text_style, r.li(a0, 2));
  BLOCK(0x8013DB10, 7)
    r.addiu(a0, s0, text_left);
    r.move(a1, s1);
    r.la(a2, gv_prompt_text);
    PF_TEXT_CALL(draw_text_8);
  BLOCK(0x8013DB2C, 7)                                // the resident items to its right
    r.addiu(s0, s0, items_right);
    r.sll(s0, s0, 16);
    r.addiu(s1, s1, items_up);
    r.sll(s1, s1, 16);
    r.sra(a0, s0, 16);
    JAL(res_text_at, r.sra(a1, s1, 16));
  BLOCK(0x8013DB48, 4)
    r.li(a0, item_first);
    r.li(a1, item_attribute);
    JAL(res_text_end, r.move(a2, zero));
  BLOCK(0x8013DB58, 4)
    r.li(a0, item_second);
    r.li(a1, item_attribute);
    JAL(res_text_end, r.move(a2, zero));
  BLOCK(0x8013DB68, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
