// The region program's memory and string routines (guest 0x80118474..0x80118727 and
// 0x80118E74..0x80118F1B). Each works on guest memory one byte at a time and answers in v0.
// Counts are signed: 0 or below copies or compares nothing. Comparisons take signed bytes
// (0x80 and up sort below 0x00..0x7F), the byte search unsigned ones. A null pointer
// argument makes a routine answer 0 (the comparisons: -1 / +1 for a null first / second
// string, 0 for both) and write nothing.
//
//   0x80118474 copy (a0 source, a1 destination, a2 count) -> source
//   0x801184B4 copy (a0 destination, a1 source, a2 count) -> destination
//              both move the lowest byte first, so an overlap from above repeats the start
//   0x801184F4 append (a0 destination, a1 source) -> destination; 0 and nothing written
//              when both strings end at the same address (a string appended to itself or
//              to its own tail). Frame 32 bytes: s0 +16, s1 +20, s2 +24, ra +28.
//   0x801185A4 compare, 0x801186A4 compare at most a2 bytes (null tests first)
//   0x80118614 string copy with its terminator -> destination
//   0x80118664 length
//   0x80118724 bounded copy: up to the terminator, at most a2 bytes, then zero bytes up
//              to a2 -> destination
//   0x80118E74 / 0x80118EA8 upper / lower case by gv_char_class (bit 0x02 lower-case
//              letter: -32; bit 0x01 upper-case letter: +32), the low byte sign-extended
//   0x80118EE4 byte search (a0 area, a1 byte, a2 count) -> address of the match or 0
#include "psx_routine.h"
#include "guest/region/console.h"

using namespace psx;
using namespace region;

namespace {

// The two byte copies: the same code, the argument registers of source and destination
// swapped; both answer a0. Layout: A::code, A::src and A::dst (argument registers).
PSX_CODE(byte_copy)
  BLOCK(A::code, 2)
    BEQ(a0, zero, A::code + 0x28, r.move(v0, a0));
  BLOCK(A::code + 0x08, 2)
    BLEZ(a2, A::code + 0x28, r.move(v1, A::dst));
  BLOCK(A::code + 0x10, 6)
    r.lbu(a3, 0, A::src);
    r.addiu(a2, a2, -1);
    r.addiu(A::src, A::src, 1);
    r.sb(a3, 0, v1);
    BGTZ(a2, A::code + 0x10, r.addiu(v1, v1, 1));
  BLOCK(A::code + 0x28, 2)
    JR(ra, r.nop());
PSX_END

struct CopyFrom {
    static constexpr uint32_t code = rg_copy_from;
    static constexpr Reg src = a0, dst = a1;
};
struct CopyTo {
    static constexpr uint32_t code = rg_copy;
    static constexpr Reg src = a1, dst = a0;
};

// The two case conversions. Layout: A::code, A::test (the class bit), A::delta.
PSX_CODE(case_convert)
  BLOCK(A::code, 8)
    r.andi(v0, a0, 0xFF);
    r.lui(at, hi(char_class_of0));
    r.addu(at, at, v0);
    r.lbu(v0, lo(char_class_of0), at);
    r.nop();
    r.andi(v0, v0, A::test);
    BEQ(v0, zero, A::code + 0x24, r.nop());
  BLOCK(A::code + 0x20, 1)
    r.addiu(a0, a0, A::delta);
  BLOCK(A::code + 0x24, 3)
    r.sll(a0, a0, 24);
    JR(ra, r.sra(v0, a0, 24));
PSX_END

struct ToUpper {
    static constexpr uint32_t code = rg_to_upper;
    static constexpr uint16_t test = class_lower;
    static constexpr int16_t delta = -32;
};
struct ToLower {
    static constexpr uint32_t code = rg_to_lower;
    static constexpr uint16_t test = class_upper;
    static constexpr int16_t delta = 32;
};

}  // namespace

PSX_ROUTINE_USING(80118474, byte_copy<CopyFrom>)
PSX_ROUTINE_USING(801184B4, byte_copy<CopyTo>)
PSX_ROUTINE_USING(80118E74, case_convert<ToUpper>)
PSX_ROUTINE_USING(80118EA8, case_convert<ToLower>)

// ---- append ----
PSX_ROUTINE(801184F4)
  BLOCK(0x801184F4, 8)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);                                   // destination
    r.sw(s1, 20, sp);
    r.move(s1, a1);                                   // source
    r.sw(ra, 28, sp);
    BEQ(s0, zero, 0x8011857C, r.sw(s2, 24, sp));
  BLOCK(0x80118514, 2)
    BEQ(s1, zero, 0x8011857C, r.nop());
  BLOCK(0x8011851C, 2)
    JAL(rg_str_length, r.move(a0, s0));
  BLOCK(0x80118524, 3)
    r.addu(s2, s0, v0);                               // the destination's end
    JAL(rg_str_length, r.move(a0, s1));
  BLOCK(0x80118530, 3)
    r.addu(v0, s1, v0);                               // the source's end
    BEQ(s2, v0, 0x8011857C, r.move(v1, s0));          // the same string: nothing
  BLOCK(0x8011853C, 4)                                // find the terminator again
    r.lb(v0, 0, v1);
    r.nop();
    BEQ(v0, zero, 0x80118560, r.nop());
  BLOCK(0x8011854C, 5)
    r.addiu(v1, v1, 1);
    r.lb(v0, 0, v1);
    r.nop();
    BNE(v0, zero, 0x8011854C, r.nop());
  BLOCK(0x80118560, 5)                                // the source with its terminator
    r.lbu(v0, 0, s1);
    r.addiu(s1, s1, 1);
    r.sb(v0, 0, v1);
    BNE(v0, zero, 0x80118560, r.addiu(v1, v1, 1));
  BLOCK(0x80118574, 2)
    J(0x80118580, r.move(v0, s0));
  BLOCK(0x8011857C, 1)
    r.move(v0, zero);
  BLOCK(0x80118580, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// The null tests that open both comparisons at B: both null 0, the first -1, the second
// +1 (v0, then on at `done`); two strings go on at B + 0x28.
#define COMPARE_NULLS(B, done)                                          \
  BLOCK((B), 2)                                                         \
    BNE(a0, zero, (B) + 0x18, r.nop());                                 \
  BLOCK((B) + 0x08, 2)                                                  \
    BEQ(a1, zero, (done), r.move(v0, zero));                            \
  BLOCK((B) + 0x10, 2)                                                  \
    J((done), r.li(v0, -1));                                            \
  BLOCK((B) + 0x18, 2)                                                  \
    BNE(a1, zero, (B) + 0x28, r.nop());                                 \
  BLOCK((B) + 0x20, 2)                                                  \
    J((done), r.li(v0, 1));

// ---- compare ----
PSX_ROUTINE(801185A4)
  COMPARE_NULLS(0x801185A4, 0x801185F4)
  BLOCK(0x801185CC, 5)
    r.lb(v0, 0, a0);
    r.lb(v1, 0, a1);
    r.nop();
    BNE(v0, v1, 0x801185F0, r.addiu(a0, a0, 1));
  BLOCK(0x801185E0, 2)
    BNE(v0, zero, 0x801185CC, r.addiu(a1, a1, 1));
  BLOCK(0x801185E8, 2)
    J(0x801185F4, r.move(v0, zero));
  BLOCK(0x801185F0, 1)
    r.subu(v0, v0, v1);
  BLOCK(0x801185F4, 2)
    JR(ra, r.nop());
PSX_END

// ---- string copy ----
PSX_ROUTINE(80118614)
  BLOCK(0x80118614, 2)
    BEQ(a0, zero, 0x80118640, r.nop());
  BLOCK(0x8011861C, 2)
    BEQ(a1, zero, 0x80118640, r.move(v1, a0));
  BLOCK(0x80118624, 5)
    r.lbu(v0, 0, a1);
    r.addiu(a1, a1, 1);
    r.sb(v0, 0, v1);
    BNE(v0, zero, 0x80118624, r.addiu(v1, v1, 1));
  BLOCK(0x80118638, 2)
    JR(ra, r.move(v0, a0));
  BLOCK(0x80118640, 2)
    JR(ra, r.move(v0, zero));
PSX_END

// ---- length ----
PSX_ROUTINE(80118664)
  BLOCK(0x80118664, 2)
    BEQ(a0, zero, 0x80118694, r.move(v0, zero));
  BLOCK(0x8011866C, 4)
    r.lb(v1, 0, a0);
    r.nop();
    BEQ(v1, zero, 0x80118694, r.nop());
  BLOCK(0x8011867C, 6)
    r.addiu(v0, v0, 1);
    r.addu(v1, a0, v0);
    r.lb(v1, 0, v1);
    r.nop();
    BNE(v1, zero, 0x8011867C, r.nop());
  BLOCK(0x80118694, 2)
    JR(ra, r.nop());
PSX_END

// ---- bounded compare ----
PSX_ROUTINE(801186A4)
  COMPARE_NULLS(0x801186A4, 0x80118700)
  BLOCK(0x801186CC, 3)                                // the count goes first
    r.addiu(a2, a2, -1);
    BLTZ(a2, 0x80118700, r.move(v0, zero));
  BLOCK(0x801186D8, 5)
    r.lb(v0, 0, a0);
    r.lb(v1, 0, a1);
    r.addiu(a0, a0, 1);
    BNE(v0, v1, 0x801186FC, r.addiu(a1, a1, 1));
  BLOCK(0x801186EC, 2)
    BNE(v0, zero, 0x801186CC, r.nop());
  BLOCK(0x801186F4, 2)
    J(0x80118700, r.move(v0, zero));
  BLOCK(0x801186FC, 1)
    r.subu(v0, v0, v1);
  BLOCK(0x80118700, 2)
    JR(ra, r.nop());
PSX_END

// ---- bounded copy ----
PSX_ROUTINE(80118724)
  BLOCK(0x80118724, 2)
    BEQ(a0, zero, 0x80118784, r.nop());
  BLOCK(0x8011872C, 2)
    BEQ(a1, zero, 0x80118784, r.move(v1, a0));
  BLOCK(0x80118734, 2)
    BLEZ(a2, 0x8011877C, r.nop());
  BLOCK(0x8011873C, 6)
    r.lbu(v0, 0, a1);
    r.addiu(a1, a1, 1);
    r.sb(v0, 0, v1);
    r.addiu(a2, a2, -1);
    BEQ(v0, zero, 0x80118764, r.addiu(v1, v1, 1));
  BLOCK(0x80118754, 2)
    BGTZ(a2, 0x8011873C, r.nop());
  BLOCK(0x8011875C, 2)
    J(0x8011877C, r.nop());
  BLOCK(0x80118764, 2)                                // the terminator came first: zeros
    BLEZ(a2, 0x8011877C, r.nop());
  BLOCK(0x8011876C, 4)
    r.sb(zero, 0, v1);
    r.addiu(a2, a2, -1);
    BGTZ(a2, 0x8011876C, r.addiu(v1, v1, 1));
  BLOCK(0x8011877C, 2)
    JR(ra, r.move(v0, a0));
  BLOCK(0x80118784, 2)
    JR(ra, r.move(v0, zero));
PSX_END

// ---- byte search ----
PSX_ROUTINE(80118EE4)
  BLOCK(0x80118EE4, 2)
    BEQ(a0, zero, 0x80118F0C, r.andi(a1, a1, 0xFF));
  BLOCK(0x80118EEC, 2)
    BLEZ(a2, 0x80118F0C, r.nop());
  BLOCK(0x80118EF4, 4)
    r.lbu(v0, 0, a0);
    r.addiu(a2, a2, -1);
    BEQ(v0, a1, 0x80118F14, r.nop());
  BLOCK(0x80118F04, 2)
    BGTZ(a2, 0x80118EF4, r.addiu(a0, a0, 1));
  BLOCK(0x80118F0C, 2)
    JR(ra, r.move(v0, zero));
  BLOCK(0x80118F14, 2)
    JR(ra, r.move(v0, a0));
PSX_END
