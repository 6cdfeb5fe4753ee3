// The region program's formatted console print: the print routine (guest 0x80118794) and
// the formatted-output engine (0x801187D4) it calls, with the engine's second form, the
// multi-entry body behind the exports 0x80118824, 0x80118850, 0x80118E28, 0x80118E30 and
// 0x80118E38.
//
// Print: a 24-byte frame (ra at +16); a0..a3 go to the caller's four argument words, so
// that a1, a2, a3 and the caller's stack words from sp+16 form one list of words; the
// engine gets a0 = 1, a1 = the format, a2 = the address of that list; v0 is the engine's.
//
// Engine: a 120-byte frame (fmt_frame: conversion buffer +16..+55, count +56, precision
// +60, width +68, digit set +72, s0..s7, fp, ra from +80). Registers across its blocks:
// s7 format cursor, s1 argument cursor, s3 flags, s4 precision (-1 none; in the output
// stage the body length with sign and prefix), fp sign character, s2/s6 body address and
// length, s5 content length, s0 loop counter, a1 number base.
//
// Every character outside a conversion goes to the console put-char uncounted. After '%'
// the engine dispatches on the next character through gv_fmt_table (characters below 121;
// any other is echoed and counted). Flag, width, precision and length paths come back to
// the dispatch; a conversion expands into a field - left spaces, sign, prefix, zero fill,
// precision zeros, body, right spaces - counts the larger of its width and its content,
// and goes on past its character. Every argument is one word: the character path takes
// its lowest byte, the short flag (0x04, without 0x01) the sign-extended low halfword on
// the second-set hexadecimal path, every other path the whole word.
//
// Flags (s3): 0x01 long, 0x02 no effect, 0x04 short (the count store writes a halfword),
// 0x08 alternate form, 0x10 left-justify (a negative '*' width), 0x20 zero fill (dropped
// when a numeric conversion has a precision), 0x40 the prefix '0' + conversion character.
//
// A numeric conversion leaves the next one on the default digit set, also when value 0
// with precision 0 produced no digit.
#include "psx_routine.h"
#include "guest/region/console.h"
#include "shared/fmt_precision_digits.h"

using namespace psx;
using namespace region;

namespace {
namespace f = fmt_frame;
constexpr uint32_t engine_scan = rg_fmt_scan;
constexpr uint32_t numeric = 0x80118BA0;   // value a0, base a1, sign fp set
constexpr uint32_t field = 0x80118C40;     // body s2/s6, sign, flags, width and precision set
constexpr uint8_t fl_long = 0x01, fl_two = 0x02, fl_short = 0x04, fl_alt = 0x08, fl_left = 0x10,
                  fl_zero = 0x20, fl_prefix = 0x40;
}  // namespace

// ---- print ----
PSX_ROUTINE(80118794)
  BLOCK(0x80118794, 11)
    r.addiu(sp, sp, -24);
    r.sw(a0, 24, sp);                                 // the caller's argument words
    r.sw(a1, 28, sp);
    r.sw(a2, 32, sp);
    r.sw(a3, 36, sp);
    r.sw(ra, 16, sp);
    r.lw(a1, 24, sp);                                 // the format
    r.addiu(a2, sp, 28);                              // the list of argument words
    r.li(a0, 1);
    JAL(rg_fmt_engine, r.nop());
  BLOCK(0x801187C0, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the engine's main loop: one source for the engine and its multi-entry body ----
// The loop head reads a format byte: 0 ends the format, '%' starts a conversion, any
// other byte goes to the put-char (a0 zero-extended). The dispatch advances the cursor and
// jumps through gv_fmt_table by `table_jump()`: the engine continues natively at its own
// paths, the body leaves to the host at every one. (`table_jump` is passed as a macro's name
// and expanded in the dispatch block, so that its jump is recorded there.)
#define FMT_SCAN(table_jump)                                            \
  BLOCK(0x80118824, 4)                                                  \
    r.lbu(a0, 0, s7);                                                   \
    r.li(v0, '%');                                                      \
    BEQ(a0, zero, 0x80118E04, r.nop());                                 \
  BLOCK(0x80118834, 2)                                                  \
    BNE(a0, v0, 0x80118E28, r.move(s3, zero));                          \
  BLOCK(0x8011883C, 5)                                                  \
    r.move(s3, zero);                                                   \
    r.li(s4, -1);                                                       \
    r.move(fp, zero);                                                   \
    r.sw(zero, f::precision, sp);                                       \
    r.sw(zero, f::width, sp);                                           \
  BLOCK(0x80118850, 6)                                                  \
    r.addiu(s7, s7, 1);                                                 \
    r.lbu(v1, 0, s7);                                                   \
    r.nop();                                                            \
    r.sltiu(v0, v1, fmt_table_size);                                    \
    BEQ(v0, zero, 0x80118E18, r.sll(v0, v1, 2));                        \
  BLOCK(0x80118868, 6)                                                  \
    r.lui(at, hi(gv_fmt_table));                                        \
    r.addu(at, at, v0);                                                 \
    r.lw(v0, lo(gv_fmt_table), at);                                     \
    r.nop();                                                            \
    table_jump();

// The end of the format (flush, v0 = the count, return), the echo of a character the table
// does not cover (counted, a0 sign-extended), the put-char, the step past a character and
// the epilogue.
#define FMT_FINISH                                                      \
  BLOCK(0x80118E04, 2)                                                  \
    JAL(rg_console_flush, r.nop());                                     \
  BLOCK(0x80118E0C, 3)                                                  \
    r.lw(v0, f::count, sp);                                             \
    J(0x80118E38, r.nop());                                             \
  BLOCK(0x80118E18, 4)                                                  \
    r.lw(v0, f::count, sp);                                             \
    r.lb(a0, 0, s7);                                                    \
    r.addiu(v0, v0, 1);                                                 \
    r.sw(v0, f::count, sp);                                             \
  BLOCK(0x80118E28, 2)                                                  \
    JAL(rg_put_char, r.nop());                                          \
  BLOCK(0x80118E30, 2)                                                  \
    J(engine_scan, r.addiu(s7, s7, 1));                                 \
  BLOCK(0x80118E38, 12)                                                 \
    r.lw(ra, 116, sp);                                                  \
    r.lw(fp, 112, sp);                                                  \
    r.lw(s7, 108, sp);                                                  \
    r.lw(s6, 104, sp);                                                  \
    r.lw(s5, 100, sp);                                                  \
    r.lw(s4, 96, sp);                                                   \
    r.lw(s3, 92, sp);                                                   \
    r.lw(s2, 88, sp);                                                   \
    r.lw(s1, 84, sp);                                                   \
    r.lw(s0, 80, sp);                                                   \
    JR(ra, r.addiu(sp, sp, f::size));

#define FMT_PATHS_NATIVE()                                              \
  JR_TABLE(v0, r.nop(), 0x80118880, 0x80118890, 0x80118898, 0x801188BC, \
           0x801188C4, 0x8011894C, 0x80118954, 0x801189B0, 0x801189B8,  \
           0x801189C0, 0x801189C8, 0x801189E4, 0x80118A2C, 0x80118A68,  \
           0x80118AA0, 0x80118AB0, 0x80118B10, 0x80118B48, 0x80118E18)
#define FMT_PATHS_LEAVE() JR(v0, r.nop())

// One fill loop of the output stage at B: put-char(ch), then again while s0 + 1 stays
// below the frame word `limit` (the width or the precision).
#define FMT_FILL(B, limit, ch)                                          \
  BLOCK((B), 2)                                                         \
    JAL(rg_put_char, r.li(a0, (ch)));                                   \
  BLOCK((B) + 8, 5)                                                     \
    r.lw(v0, (limit), sp);                                              \
    r.addiu(s0, s0, 1);                                                 \
    r.slt(v0, s0, v0);                                                  \
    BNE(v0, zero, (B), r.nop());

// The octal and unsigned decimal paths at B: the same code with their base. The long flag
// comes first, so the halfword fetch (B + 0x18) is never taken from the table.
#define FMT_UNSIGNED_PATH(B, base)                                      \
  BLOCK((B), 4)                                                         \
    r.ori(s3, s3, fl_long);                                             \
    r.andi(v0, s3, fl_long);                                            \
    BNE(v0, zero, (B) + 0x24, r.andi(v0, s3, fl_short));                \
  BLOCK((B) + 0x10, 2)                                                  \
    BEQ(v0, zero, (B) + 0x24, r.nop());                                 \
  BLOCK((B) + 0x18, 3)                                                  \
    r.lh(a0, 0, s1);                                                    \
    J((B) + 0x2C, r.addiu(s1, s1, 4));                                  \
  BLOCK((B) + 0x24, 2)                                                  \
    r.lw(a0, 0, s1);                                                    \
    r.addiu(s1, s1, 4);                                                 \
  BLOCK((B) + 0x2C, 3)                                                  \
    r.li(a1, (base));                                                   \
    J(numeric, r.move(fp, zero));

// ---- the engine ----
namespace {
void fmt_engine(PSX_RUN_PARAMS) {
  PSX_PLAIN_RUN(801187D4)
  BLOCK(0x801187D4, 13)
    r.addiu(sp, sp, -f::size);
    r.sw(s1, 84, sp);
    r.move(s1, a2);                                   // argument cursor
    r.sw(ra, 116, sp);
    r.sw(fp, 112, sp);
    r.sw(s7, 108, sp);
    r.sw(s6, 104, sp);
    r.sw(s5, 100, sp);
    r.sw(s4, 96, sp);
    r.sw(s3, 92, sp);
    r.sw(s2, 88, sp);
    BNE(a1, zero, 0x80118810, r.sw(s0, f::saved, sp));
  BLOCK(0x80118808, 2)                                // no format: 0, nothing written
    J(0x80118E38, r.move(v0, zero));
  BLOCK(0x80118810, 5)
    r.lui(v0, hi(gv_fmt_digits));
    r.addiu(v0, v0, lo(gv_fmt_digits));
    r.move(s7, a1);                                   // format cursor
    r.sw(v0, f::digits, sp);
    r.sw(zero, f::count, sp);
  FMT_SCAN(FMT_PATHS_NATIVE)

  // ---- flag, width and precision paths: back to the dispatch ----
  BLOCK(0x80118880, 2)                                // ' ': a space sign unless one is set
    BNE(fp, zero, rg_fmt_dispatch, r.nop());
  BLOCK(0x80118888, 2)
    J(rg_fmt_dispatch, r.li(fp, ' '));
  BLOCK(0x80118890, 2)                                // '#'
    J(rg_fmt_dispatch, r.ori(s3, s3, fl_alt));
  BLOCK(0x80118898, 5)                                // '*': width from the next word
    r.lw(v0, 0, s1);
    r.addiu(s1, s1, 4);
    r.sw(v0, f::width, sp);
    BGEZ(v0, rg_fmt_dispatch, r.nop());
  BLOCK(0x801188AC, 4)                                // negative: its negation, left-justified
    r.negu(v0, v0);
    r.sw(v0, f::width, sp);
    J(rg_fmt_dispatch, r.ori(s3, s3, fl_left));
  BLOCK(0x801188BC, 2)                                // '+'
    J(rg_fmt_dispatch, r.li(fp, '+'));
  BLOCK(0x801188C4, 5)                                // '.': '*' or digits
    r.addiu(s7, s7, 1);
    r.lbu(a0, 0, s7);
    r.li(v0, '*');
    BNE(a0, v0, 0x801188E8, r.sltiu(v0, a0, 128));
  BLOCK(0x801188D8, 4)                                // the next word, checked at 0x8011893C
    r.lw(s0, 0, s1);
    r.addiu(s1, s1, 4);
    J(0x8011893C, r.move(s4, s0));
  BLOCK(0x801188E8, 2)
    BEQ(v0, zero, 0x80118934, r.move(s0, zero));
  FMT_PRECISION_DIGIT
  FMT_PRECISION_ADD
  FMT_PRECISION_TAKE
  FMT_PRECISION_CHECK
  BLOCK(0x8011894C, 2)                                // '0'
    J(rg_fmt_dispatch, r.ori(s3, s3, fl_zero));
  BLOCK(0x80118954, 2)                                // '1'..'9': width digits
    r.move(s0, zero);
    r.move(a0, v1);                                   // the first one is a digit untested
  BLOCK(0x8011895C, 11)
    r.sll(v0, s0, 2);
    r.addu(v0, v0, s0);
    r.sll(v0, v0, 1);
    r.addiu(s7, s7, 1);
    r.addu(v0, v0, a0);
    r.addiu(s0, v0, -'0');                            // s0 * 10 + digit, wrapping
    r.lbu(a0, 0, s7);
    r.nop();
    r.sltiu(v0, a0, 128);
    BEQ(v0, zero, 0x801189A4, r.nop());
  BLOCK(0x80118988, 7)
    r.lui(at, hi(char_class_of0));
    r.addu(at, at, a0);
    r.lbu(v0, lo(char_class_of0), at);
    r.nop();
    r.andi(v0, v0, class_digit);
    BNE(v0, zero, 0x8011895C, r.nop());
  BLOCK(0x801189A4, 3)                                // back onto the last digit
    r.addiu(s7, s7, -1);
    J(rg_fmt_dispatch, r.sw(s0, f::width, sp));
  BLOCK(0x801189B0, 2)
    J(rg_fmt_dispatch, r.ori(s3, s3, fl_two));
  BLOCK(0x801189B8, 2)                                // short
    J(rg_fmt_dispatch, r.ori(s3, s3, fl_short));
  BLOCK(0x801189C0, 2)                                // long
    J(rg_fmt_dispatch, r.ori(s3, s3, fl_long));

  // ---- conversions ----
  BLOCK(0x801189C8, 7)                                // character: the word's lowest byte
    r.lbu(v0, 0, s1);
    r.addiu(s1, s1, 4);
    r.addiu(s2, sp, f::buf);
    r.sb(v0, f::buf, sp);
    r.li(s6, 1);
    J(field, r.move(fp, zero));
  BLOCK(0x801189E4, 4)                                // signed decimal: always the whole word
    r.ori(s3, s3, fl_long);
    r.andi(v0, s3, fl_long);
    BNE(v0, zero, 0x80118A10, r.andi(v0, s3, fl_short));
  BLOCK(0x801189F4, 2)
    BEQ(v0, zero, 0x80118A10, r.nop());
  BLOCK(0x801189FC, 5)
    r.lw(v0, 0, s1);
    r.addiu(s1, s1, 4);
    r.sll(v0, v0, 16);
    J(0x80118A18, r.sra(a0, v0, 16));
  BLOCK(0x80118A10, 2)
    r.lw(a0, 0, s1);
    r.addiu(s1, s1, 4);
  BLOCK(0x80118A18, 2)
    BGEZ(a0, numeric, r.li(a1, 10));
  BLOCK(0x80118A20, 3)                                // negative: negated, sign '-'
    r.negu(a0, a0);
    J(numeric, r.li(fp, '-'));
  BLOCK(0x80118A2C, 4)                                // count store
    r.lw(v1, 0, s1);
    r.andi(v0, s3, fl_long);
    BNE(v0, zero, 0x80118A58, r.addiu(s1, s1, 4));
  BLOCK(0x80118A3C, 3)
    r.andi(v0, s3, fl_short);
    BEQ(v0, zero, 0x80118A58, r.nop());
  BLOCK(0x80118A48, 4)                                // short alone: a halfword
    r.lw(v0, f::count, sp);
    r.nop();
    J(rg_fmt_next, r.sh(v0, 0, v1));
  BLOCK(0x80118A58, 4)
    r.lw(v0, f::count, sp);
    r.nop();
    J(rg_fmt_next, r.sw(v0, 0, v1));
  FMT_UNSIGNED_PATH(0x80118A68, 8)                    // octal
  BLOCK(0x80118AA0, 4)                                // hexadecimal word: no flag looked at
    r.lw(a0, 0, s1);
    r.addiu(s1, s1, 4);
    J(0x80118B9C, r.li(a1, 16));
  BLOCK(0x80118AB0, 4)                                // string
    r.lw(s2, 0, s1);
    r.addiu(s1, s1, 4);
    BNE(s2, zero, 0x80118AC8, r.nop());
  BLOCK(0x80118AC0, 2)
    r.lui(s2, hi(gv_fmt_null_text));
    r.addiu(s2, s2, lo(gv_fmt_null_text));
  BLOCK(0x80118AC8, 2)
    BLTZ(s4, 0x80118AFC, r.move(a0, s2));
  BLOCK(0x80118AD0, 4)                                // a zero byte among the first s4?
    r.move(a1, zero);
    r.move(a2, s4);
    JAL(rg_byte_search, r.nop());
  BLOCK(0x80118AE0, 2)
    BEQ(v0, zero, 0x80118AF4, r.nop());
  BLOCK(0x80118AE8, 3)
    r.subu(s6, v0, s2);
    J(0x80118B08, r.nop());
  BLOCK(0x80118AF4, 2)
    J(0x80118B08, r.move(s6, s4));
  BLOCK(0x80118AFC, 2)
    JAL(rg_str_length, r.nop());
  BLOCK(0x80118B04, 1)
    r.move(s6, v0);
  BLOCK(0x80118B08, 2)
    J(field, r.move(fp, zero));
  FMT_UNSIGNED_PATH(0x80118B10, 10)                   // unsigned decimal
  BLOCK(0x80118B48, 5)                                // hexadecimal on the second digit set
    r.lui(v0, hi(gv_fmt_digits_alt));
    r.addiu(v0, v0, lo(gv_fmt_digits_alt));
    r.andi(v1, s3, fl_long);
    BNE(v1, zero, 0x80118B7C, r.sw(v0, f::digits, sp));
  BLOCK(0x80118B5C, 3)
    r.andi(v1, s3, fl_short);
    BEQ(v1, zero, 0x80118B7C, r.nop());
  BLOCK(0x80118B68, 5)                                // short: the low halfword, sign-extended
    r.lw(v0, 0, s1);
    r.addiu(s1, s1, 4);
    r.sll(v0, v0, 16);
    J(0x80118B84, r.sra(a0, v0, 16));
  BLOCK(0x80118B7C, 2)
    r.lw(a0, 0, s1);
    r.addiu(s1, s1, 4);
  BLOCK(0x80118B84, 3)
    r.andi(v0, s3, fl_alt);
    BEQ(v0, zero, 0x80118B9C, r.li(a1, 16));
  BLOCK(0x80118B90, 2)
    BEQ(a0, zero, 0x80118B9C, r.nop());
  BLOCK(0x80118B98, 1)                                // alternate form, not 0: the prefix
    r.ori(s3, s3, fl_prefix);
  BLOCK(0x80118B9C, 1)
    r.move(fp, zero);

  // ---- numeric conversion: digits backward from +56 ----
  BLOCK(0x80118BA0, 3)
    r.sw(s4, f::precision, sp);
    BLTZ(s4, 0x80118BB4, r.addiu(s2, sp, f::count));
  BLOCK(0x80118BAC, 2)                                // a precision turns the zero fill off
    r.li(v0, ~fl_zero);
    r.and_(s3, s3, v0);
  BLOCK(0x80118BB4, 2)
    BNE(a0, zero, 0x80118BCC, r.nop());
  BLOCK(0x80118BBC, 4)                                // 0 with precision 0: no digit
    r.lw(v0, f::precision, sp);
    r.nop();
    BEQ(v0, zero, 0x80118C2C, r.nop());
  BLOCK(0x80118BCC, 4)
    r.lw(v1, f::digits, sp);
    r.divu(a0, a1);
    BNE(a1, zero, 0x80118BE0, r.nop());
  BLOCK(0x80118BDC, 1)                                // divide-by-zero trap, never taken
    r.brk();
  BLOCK(0x80118BE0, 7)
    r.mfhi(v0);
    r.addiu(s2, s2, -1);
    r.addu(v0, v1, v0);
    r.lbu(v0, 0, v0);                                 // the digit's character
    r.mflo(a0);
    BNE(a0, zero, 0x80118BCC, r.sb(v0, 0, s2));
  BLOCK(0x80118BFC, 3)                                // octal alternate form: a leading '0'
    r.andi(v0, s3, fl_alt);
    BEQ(v0, zero, 0x80118C2C, r.li(v0, 8));
  BLOCK(0x80118C08, 2)
    BNE(a1, v0, 0x80118C2C, r.nop());
  BLOCK(0x80118C10, 5)
    r.lb(v1, 0, s2);
    r.nop();
    r.li(v0, '0');
    BEQ(v1, v0, 0x80118C2C, r.nop());
  BLOCK(0x80118C24, 2)
    r.addiu(s2, s2, -1);
    r.sb(v0, 0, s2);
  BLOCK(0x80118C2C, 5)                                // default digit set; body length
    r.lui(v0, hi(gv_fmt_digits));
    r.addiu(v0, v0, lo(gv_fmt_digits));
    r.sw(v0, f::digits, sp);
    r.addiu(v0, sp, f::count);
    r.subu(s6, v0, s2);

  // ---- output stage ----
  BLOCK(0x80118C40, 3)                                // s4 = body + sign + prefix
    r.move(s4, s6);
    BEQ(fp, zero, 0x80118C50, r.andi(v0, s3, fl_prefix));
  BLOCK(0x80118C4C, 1)
    r.addiu(s4, s4, 1);
  BLOCK(0x80118C50, 2)
    BEQ(v0, zero, 0x80118C5C, r.nop());
  BLOCK(0x80118C58, 1)
    r.addiu(s4, s4, 2);
  BLOCK(0x80118C5C, 5)                                // s5 = the larger of precision and s4
    r.lw(v1, f::precision, sp);
    r.move(s5, s4);
    r.slt(v0, s4, v1);
    BEQ(v0, zero, 0x80118C74, r.andi(v0, s3, fl_left | fl_zero));
  BLOCK(0x80118C70, 1)
    r.move(s5, v1);
  BLOCK(0x80118C74, 2)                                // right-justified with spaces
    BNE(v0, zero, 0x80118CB4, r.nop());
  BLOCK(0x80118C7C, 4)
    r.lw(v0, f::width, sp);
    r.nop();
    BEQ(v0, zero, 0x80118CB4, r.move(s0, s5));
  BLOCK(0x80118C8C, 3)
    r.slt(v0, s0, v0);
    BEQ(v0, zero, 0x80118CB4, r.nop());
  FMT_FILL(0x80118C98, f::width, ' ')
  BLOCK(0x80118CB4, 2)                                // the sign
    BEQ(fp, zero, 0x80118CC4, r.nop());
  BLOCK(0x80118CBC, 2)
    JAL(rg_put_char, r.move(a0, fp));
  BLOCK(0x80118CC4, 3)                                // the prefix: '0', conversion character
    r.andi(v0, s3, fl_prefix);
    BEQ(v0, zero, 0x80118CE4, r.nop());
  BLOCK(0x80118CD0, 2)
    JAL(rg_put_char, r.li(a0, '0'));
  BLOCK(0x80118CD8, 3)
    r.lb(a0, 0, s7);
    JAL(rg_put_char, r.nop());
  BLOCK(0x80118CE4, 4)                                // zero fill up to the width
    r.andi(v1, s3, fl_left | fl_zero);
    r.li(v0, fl_zero);
    BNE(v1, v0, 0x80118D24, r.move(s0, s5));
  BLOCK(0x80118CF4, 5)
    r.lw(v0, f::width, sp);
    r.nop();
    r.slt(v0, s0, v0);
    BEQ(v0, zero, 0x80118D24, r.nop());
  FMT_FILL(0x80118D08, f::width, '0')
  BLOCK(0x80118D24, 5)                                // precision zeros: sign and prefix count
    r.lw(v0, f::precision, sp);
    r.move(s0, s4);
    r.slt(v0, s0, v0);
    BEQ(v0, zero, 0x80118D54, r.nop());
  FMT_FILL(0x80118D38, f::precision, '0')
  BLOCK(0x80118D54, 2)                                // the body
    BLEZ(s6, 0x80118D7C, r.move(s0, zero));
  BLOCK(0x80118D5C, 5)
    r.addu(v0, s2, s0);
    r.lb(a0, 0, v0);
    r.nop();
    JAL(rg_put_char, r.addiu(s0, s0, 1));
  BLOCK(0x80118D70, 3)
    r.slt(v0, s0, s6);
    BNE(v0, zero, 0x80118D5C, r.nop());
  BLOCK(0x80118D7C, 3)                                // left-justified: spaces after
    r.andi(v0, s3, fl_left);
    BEQ(v0, zero, 0x80118DCC, r.nop());
  BLOCK(0x80118D88, 5)
    r.lw(v0, f::width, sp);
    r.nop();
    r.slt(v0, s5, v0);
    BEQ(v0, zero, 0x80118DCC, r.nop());
  BLOCK(0x80118D9C, 1)
    r.move(s0, s5);
  BLOCK(0x80118DA0, 5)
    r.lw(v0, f::width, sp);
    r.nop();
    r.slt(v0, s0, v0);
    BEQ(v0, zero, 0x80118DCC, r.nop());
  BLOCK(0x80118DB4, 4)
    r.addiu(s0, s0, 1);
    r.li(a0, ' ');
    JAL(rg_put_char, r.nop());
  BLOCK(0x80118DC4, 2)
    J(0x80118DA0, r.nop());
  BLOCK(0x80118DCC, 5)                                // count += the larger of width and s5
    r.lw(v1, f::width, sp);
    r.nop();
    r.slt(v0, s5, v1);
    BEQ(v0, zero, 0x80118DF0, r.nop());
  BLOCK(0x80118DE0, 4)
    r.lw(v0, f::count, sp);
    r.nop();
    J(0x80118DFC, r.addu(v0, v0, v1));
  BLOCK(0x80118DF0, 3)
    r.lw(v0, f::count, sp);
    r.nop();
    r.addu(v0, v0, s5);
  BLOCK(0x80118DFC, 2)
    J(rg_fmt_next, r.sw(v0, f::count, sp));
  FMT_FINISH
PSX_END

// The multi-entry body: the same main loop, leaving to the host at the table dispatch.
void fmt_scan_body(PSX_RUN_PARAMS) {
  PSX_BODY_RUN(801187D4)
  FMT_SCAN(FMT_PATHS_LEAVE)
  FMT_FINISH
PSX_END
}  // namespace

PSX_ENTRIES(801187D4, fmt_engine)
// "With any other pc it resumes there when the pc is one of 0x80118824, 0x80118834, 0x8011883C, 0x80118850,
// 0x80118868, 0x80118E04, 0x80118E0C, 0x80118E18, 0x80118E28, 0x80118E30, 0x80118E38".
PSX_BODY_ACCEPTS(801187D4, 80118824, 80118834, 8011883C, 80118850, 80118868, 80118E04, 80118E0C,
                 80118E18, 80118E28, 80118E30, 80118E38)
PSX_ALIAS_ENTRIES(801187D4, fmt_scan_body, 80118824, 80118850, 80118E28, 80118E30, 80118E38)
