// The dispatch on the outcome of the last card request that every card result handler
// starts with, in the card menu's worker (0x801383E0 ..) and in the card loops
// (0x8013D92C ..): a result code in -8..1 picks word code + 8 of the handler's own case
// table, whose value is the indirect jump target (the host comes back in at that block of
// the handler); any other code goes to the handler's exit. Each handler carries its own
// copy of this code at its own addresses.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

namespace card_rd {
constexpr uint32_t result = gv_card_status + card_status_rec::result;
}  // namespace card_rd

// 8 instructions: v1 := (s16)(gv_card_status.result + 8); a code outside -8..1 (v1 outside
// 0..9) goes to OUT, with v0 := 4 v1 from the delay slot either way.
#define CARD_RESULT_INDEX(OUT)                 \
    r.lui(v0, hi(card_rd::result));            \
    r.lhu(v0, lo(card_rd::result), v0);        \
    r.nop();                                   \
    r.addiu(v0, v0, 8);                        \
    r.sll(v0, v0, 16);                         \
    r.sra(v1, v0, 16);                         \
    r.sltiu(v0, v1, 10);                       \
    BEQ(v0, zero, OUT, r.sll(v0, v1, 2));

// 6 instructions at B: the jump through word v0 / 4 of TABLE.
#define CARD_RESULT_TABLE_JUMP(B, TABLE)       \
  BLOCK(B, 6)                                  \
    r.lui(at, hi(TABLE));                      \
    r.addu(at, at, v0);                        \
    r.lw(v0, lo(TABLE), at);                   \
    r.nop();                                   \
    JR(v0, r.nop());

// The head of a handler at X with a 24-byte frame and ra at sp+16: blocks X (11) and
// X + 44 (6).
#define CARD_RESULT_DISPATCH(X, TABLE, OUT)    \
  BLOCK(X, 11)                                 \
    r.addiu(sp, sp, -24);                      \
    r.sw(ra, 16, sp);                          \
    CARD_RESULT_INDEX(OUT)                     \
  CARD_RESULT_TABLE_JUMP(X + 44, TABLE)

// The exit of such a handler at B: ra restored, v0 = 0.
#define CARD_RESULT_EPILOGUE(B)                \
  BLOCK(B, 4)                                  \
    r.lw(ra, 16, sp);                          \
    r.move(v0, zero);                          \
    JR(ra, r.addiu(sp, sp, 24));
