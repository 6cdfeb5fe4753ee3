// The caption handler (guest 0x8013AAF0), its lookup (0x8013AC98) and its line printer
// (0x8013AD40). The caption list is prepared by the caption set-up 0x8013A8A0: entries of
// caption_rec (first, last, text_ofs, lines), each entry's lines NUL-terminated one after
// the other from gv_ss_caption_list + text_ofs - 4.
//
// Handler: a0 = the value to look up (a1 is not read). The line count and first line are
// taken from the entry of gv_ss_caption_index as the previous call stored it (an index
// below 0 stands for none: no lines, no entry read), so a change of entry shows one call
// late. The lookup's result is stored in gv_ss_caption_index; below 0 the handler returns
// -1. Otherwise the widest line (res_text_width, signed maximum from 0) gives
// x0 = (384 - widest) >> 1, and the lines are drawn twice from y = 174 in steps of 18: at
// (x0, y) with attribute 0x1F0, then at (x0 + 1, y + 1) with 0x1F6, each line placed with
// res_text_at (16-bit x and y), printed, and closed with res_text_end(13, 0, 0). v0 = 0.
// Frame 56: s0..s7 at sp+16..sp+44, fp at sp+48, ra at sp+52; s0 = line count, s1 = first
// line + 4, s2 = the line walked, s3 = the line's number, s4 = the widest line, s5 = the
// pass, s6 = y, s7 = 0x80140000 (the caption words' page), fp = x0. The calls return to
// 0x8013AB48 (lookup), 0x8013AB6C (width), 0x8013ABF0 (place), 0x8013AC08 (print) and
// 0x8013AC48 (line end).
//
// Lookup: a0 = the value; v0 = the lowest index i < gv_ss_caption_count (signed) whose
// entry has first <= a0 <= last (unsigned, on 32 bits), else -1. A leaf: only v0, v1, a1
// and a2 change.
//
// Line printer: a0 = the line, a1 = the attribute. res_text_next_char(p, sp+16) gives the
// next p and the character's code in the halfword at sp+16; code 0 ends the line, any other
// goes to res_text_end(code, attribute, 0). Frame 40: s0 (p) at sp+24, s1 (attribute) at
// sp+28, ra at sp+32. The calls return to 0x8013AD64 and 0x8013AD84.
#include "psx_routine.h"
#include "guest/resident.h"
#include "guest/scenestream/prims.h"

using namespace psx;

namespace {
constexpr uint32_t caption_lookup = 0x8013AC98;
constexpr uint32_t caption_print = 0x8013AD40;
constexpr uint16_t words_hi = hi(gv_ss_caption_index);
static_assert(hi(gv_ss_caption_count) == words_hi && hi(gv_ss_caption_list) == words_hi);
constexpr int16_t caption_index = lo(gv_ss_caption_index);
constexpr int16_t caption_count = lo(gv_ss_caption_count);
constexpr int16_t caption_list = lo(gv_ss_caption_list);
}  // namespace

// Steps s2 past the NUL that ends the line it points into (ten instructions from B).
#define SS_SKIP_LINE(B)                 \
  BLOCK(B, 4)                           \
    r.lbu(v0, 0, s2);                   \
    r.nop();                            \
    BEQ(v0, zero, (B) + 0x24, r.nop()); \
  BLOCK((B) + 0x10, 5)                  \
    r.addiu(s2, s2, 1);                 \
    r.lbu(v0, 0, s2);                   \
    r.nop();                            \
    BNE(v0, zero, (B) + 0x10, r.nop()); \
  BLOCK((B) + 0x24, 1)                  \
    r.addiu(s2, s2, 1);

PSX_ROUTINE(8013AAF0, 8013AB48, 8013AB6C, 8013ABF0, 8013AC08, 8013AC48)
  BLOCK(0x8013AAF0, 14)
    r.addiu(sp, sp, -56);
    r.sw(s7, 44, sp);
    r.lui(s7, words_hi);
    r.sw(s0, 16, sp);
    r.lw(v1, caption_index, s7);                      // the entry the previous call found
    r.move(s0, zero);                                 // none: no lines
    r.sw(ra, 52, sp);
    r.sw(fp, 48, sp);
    r.sw(s6, 40, sp);
    r.sw(s5, 36, sp);
    r.sw(s4, 32, sp);
    r.sw(s3, 28, sp);
    BLTZ(v1, 0x8013AB40, r.sw(s1, 20, sp));
  BLOCK(0x8013AB28, 6)
    r.lw(v0, caption_list, s7);
    r.sll(v1, v1, 3);
    r.addu(v1, v1, v0);                               // its caption_rec
    r.lhu(s1, caption_rec::text_ofs, v1);
    r.lhu(s0, caption_rec::lines, v1);
    r.addu(s1, s1, v0);                               // first line + 4
  BLOCK(0x8013AB40, 2)
    JAL(caption_lookup, r.sw(s2, 24, sp));
  BLOCK(0x8013AB48, 3)
    r.sw(v0, caption_index, s7);
    BLTZ(v0, 0x8013AC68, r.move(s4, zero));           // none found: v0 is -1
  BLOCK(0x8013AB54, 2)
    BLEZ(s0, 0x8013ABB4, r.addiu(s2, s1, -4));
  BLOCK(0x8013AB5C, 1)                                // width pass
    r.move(s3, zero);
  BLOCK(0x8013AB60, 3)
    r.move(a0, s2);
    JAL(res_text_width, r.move(a1, zero));
  BLOCK(0x8013AB6C, 3)
    r.slt(v1, s4, v0);
    BEQ(v1, zero, 0x8013AB7C, r.nop());
  BLOCK(0x8013AB78, 1)
    r.move(s4, v0);                                   // the widest so far
  SS_SKIP_LINE(0x8013AB7C)
  BLOCK(0x8013ABA4, 4)
    r.addiu(s3, s3, 1);
    r.slt(v0, s3, s0);
    BNE(v0, zero, 0x8013AB60, r.nop());
  BLOCK(0x8013ABB4, 4)
    r.li(v0, ss_screen_w);
    r.subu(v0, v0, s4);
    r.sra(fp, v0, 1);                                 // x0
    r.move(s5, zero);                                 // pass 0
  BLOCK(0x8013ABC4, 4)                                // a pass
    r.li(s6, ss_caption_top);
    r.addiu(s2, s1, -4);
    BLEZ(s0, 0x8013AC54, r.move(s3, zero));
  BLOCK(0x8013ABD4, 7)                                // a line: place it
    r.addu(a0, fp, s5);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.addu(a1, s6, s5);
    r.sll(a1, a1, 16);
    JAL(res_text_at, r.sra(a1, a1, 16));
  BLOCK(0x8013ABF0, 2)
    BEQ(s5, zero, 0x8013ABFC, r.li(a1, ss_caption_attr));
  BLOCK(0x8013ABF8, 1)
    r.li(a1, ss_caption_shadow_attr);
  BLOCK(0x8013ABFC, 3)
    r.move(a0, s2);
    JAL(caption_print, r.nop());
  SS_SKIP_LINE(0x8013AC08)
  BLOCK(0x8013AC30, 6)
    r.addiu(s6, s6, ss_caption_pitch);
    r.addiu(s3, s3, 1);
    r.li(a0, ss_char_line_end);
    r.move(a1, zero);
    JAL(res_text_end, r.move(a2, zero));
  BLOCK(0x8013AC48, 3)
    r.slt(v0, s3, s0);
    BNE(v0, zero, 0x8013ABD4, r.nop());
  BLOCK(0x8013AC54, 4)
    r.addiu(s5, s5, 1);
    r.slti(v0, s5, 2);
    BNE(v0, zero, 0x8013ABC4, r.nop());
  BLOCK(0x8013AC64, 1)
    r.move(v0, zero);
  BLOCK(0x8013AC68, 12)
    r.lw(ra, 52, sp);
    r.lw(fp, 48, sp);
    r.lw(s7, 44, sp);
    r.lw(s6, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

#undef SS_SKIP_LINE

// ---- lookup ----
PSX_ROUTINE(8013AC98)
  BLOCK(0x8013AC98, 5)
    r.lui(v0, words_hi);
    r.lw(v0, caption_count, v0);
    r.nop();
    BLEZ(v0, 0x8013ACF4, r.move(a2, zero));           // no entries
  BLOCK(0x8013ACAC, 2)
    r.lui(v0, words_hi);
    r.lw(a1, caption_list, v0);
  BLOCK(0x8013ACB4, 5)
    r.lhu(v0, caption_rec::first, a1);
    r.nop();
    r.sltu(v0, a0, v0);
    BNE(v0, zero, 0x8013ACDC, r.nop());               // below first
  BLOCK(0x8013ACC8, 5)
    r.lhu(v1, caption_rec::last, a1);
    r.nop();
    r.sltu(v0, v1, a0);
    BEQ(v0, zero, 0x8013ACFC, r.nop());               // not above last: found
  BLOCK(0x8013ACDC, 6)
    r.lui(v0, words_hi);
    r.lw(v0, caption_count, v0);
    r.addiu(a2, a2, 1);
    r.slt(v0, a2, v0);
    BNE(v0, zero, 0x8013ACB4, r.addiu(a1, a1, caption_rec::size));
  BLOCK(0x8013ACF4, 2)
    J(0x8013AD00, r.li(v0, -1));
  BLOCK(0x8013ACFC, 1)
    r.move(v0, a2);
  BLOCK(0x8013AD00, 2)
    JR(ra, r.nop());
PSX_END

// ---- line printer ----
PSX_ROUTINE(8013AD40, 8013AD64, 8013AD84)
  BLOCK(0x8013AD40, 6)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);                                   // p
    r.sw(s1, 28, sp);
    r.move(s1, a1);                                   // attribute
    r.sw(ra, 32, sp);
  BLOCK(0x8013AD58, 3)
    r.move(a0, s0);
    JAL(res_text_next_char, r.addiu(a1, sp, 16));
  BLOCK(0x8013AD64, 4)
    r.lhu(a0, 16, sp);                                // the character's code
    r.move(s0, v0);
    BEQ(a0, zero, 0x8013AD8C, r.nop());               // end of the line
  BLOCK(0x8013AD74, 4)
    r.move(a1, s1);
    r.move(a2, zero);
    JAL(res_text_end, r.nop());
  BLOCK(0x8013AD84, 2)
    J(0x8013AD58, r.nop());
  BLOCK(0x8013AD8C, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
