// The precision digits of the region program's formatted-output engine (guest
// 0x801188F0..0x8011894B): blocks that region_main runs inside the engine 0x801187D4 and
// that region_extra carries as four routines of their own, at the same pcs. Each stretch is
// a macro of whole blocks, written once here: the engine places them in its unit, where
// they run on into one another; region_extra closes each into a routine with FALLTHROUGH
// or its jump.
//
// Registers: s7 the format cursor, s0 the precision being accumulated (0 before the first
// digit), s4 the conversion's precision (-1 none), a0 the current character, v0/v1 scratch.
// A character is a digit when its class byte (at char_class_of0 + c) has bit 0x04; the
// engine has checked that the first one is below 128, the loop checks each next one.
#pragma once

#include "psx_routine.h"
#include "guest/region/console.h"

// 0x801188F0: a digit? then s7 += 1, v0 = s0 * 10 - '0', v1 = (next byte < 128). Not a
// digit: on at 0x80118934 with v0 = s0 << 2 (delay slot).
#define FMT_PRECISION_DIGIT                                             \
  BLOCK(0x801188F0, 8)                                                  \
    r.lbu(a0, 0, s7);                                                   \
    r.lui(at, hi(region::char_class_of0));                              \
    r.addu(at, at, a0);                                                 \
    r.lbu(v0, lo(region::char_class_of0), at);                          \
    r.nop();                                                            \
    r.andi(v0, v0, region::class_digit);                                \
    BEQ(v0, zero, 0x80118934, r.sll(v0, s0, 2));                        \
  BLOCK(0x80118910, 7)                                                  \
    r.addiu(s7, s7, 1);                                                 \
    r.addu(v0, v0, s0);                                                 \
    r.sll(v0, v0, 1);                                                   \
    r.addiu(v0, v0, -48);                                               \
    r.lbu(v1, 0, s7);                                                   \
    r.nop();                                                            \
    r.sltiu(v1, v1, 128);

// 0x8011892C: s0 = a0 + v0 (delay slot); the next character when v1 says it is below 128,
// else on at 0x80118934.
#define FMT_PRECISION_ADD                                               \
  BLOCK(0x8011892C, 2)                                                  \
    BNE(v1, zero, 0x801188F0, r.addu(s0, a0, v0));

// 0x80118934: back onto the last character taken; the precision is s0.
#define FMT_PRECISION_TAKE                                              \
  BLOCK(0x80118934, 2)                                                  \
    r.addiu(s7, s7, -1);                                                \
    r.move(s4, s0);

// 0x8011893C: a negative precision (a negative '*' argument, or digits that wrapped) is
// none; back to the engine's dispatch.
#define FMT_PRECISION_CHECK                                             \
  BLOCK(0x8011893C, 2)                                                  \
    BGEZ(s0, 0x80118850, r.nop());                                      \
  BLOCK(0x80118944, 2)                                                  \
    J(0x80118850, r.li(s4, -1));
