// The card result handlers (guest 0x8013D92C .. 0x8013DF3F) and the retry handler
// (0x8013DF40). The first card loop's worker thread runs them from its page cases (guest
// code the host runs) after a card request, to choose the next card page.
//
// Handlers 1..8 look at gv_card_status.result: a code in -8..1 selects word code + 8 of the
// handler's own table in fe_card_result_tabs, which holds the address of one of the
// handler's blocks (the routine leaves to the host, which comes back in at that block);
// any other code does nothing. A reaction may run the card-driver wrappers (request 19
// sets fe_card_req_failed, request 12 answers a value, requests 6 and 7) or resident card
// requests, and ends in the handler's page-entry block (0x8013CD1C with a0 = the page,
// a1 = 0) or in its epilogue. A table word that sends a code straight to the page-entry
// block enters the page in the handler's own a0, which the dispatch leaves alone.
//
// Every handler returns 0. Frames are 24 bytes: ra at sp+16; handler 6 and the retry
// handler keep s0 at sp+16 and ra at sp+20.
#include "card_result_dispatch.h"
#include "guest/frontend/records.h"
#include "guest/frontend/card_loops.h"
#include "guest/frontend/card_requests.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t card_result = gv_card_status + card_status_rec::result;
constexpr uint32_t card_kind = gv_card_status + card_status_rec::info;  // compared with 10

constexpr uint32_t page_enter = fe_card_page_enter;
constexpr uint32_t req19 = fe_card_request19;
constexpr uint32_t req12 = fe_card_request12;
constexpr uint32_t req6 = fe_card_request6;
constexpr uint32_t req7 = fe_card_request7;

static_assert(hi(card_result) == 0x800E && lo(card_result) == 14464);
static_assert(hi(fe_card_page) == 0x8014 && lo(fe_card_page) == -20650);
}  // namespace

// Request 19 at B (the call block, 2 instructions), then at its return point B + 8 (5): a
// set fe_card_req_failed enters page 36 through the page-entry block `entry`; otherwise on
// at B + 28.
#define REQUEST19_FAILED_TEST(B, entry)        \
  BLOCK(B, 2)                                  \
    JAL(req19, r.nop());                       \
  BLOCK((B) + 8, 5)                            \
    r.lui(v0, hi(fe_card_req_failed));         \
    r.lh(v0, lo(fe_card_req_failed), v0);      \
    r.nop();                                   \
    BNE(v0, zero, entry, r.li(a0, 36));

// REQUEST19_FAILED_TEST, then B + 28 (2): not failed enters `page` through `entry`.
#define REQUEST19_THEN(B, entry, page)         \
  REQUEST19_FAILED_TEST(B, entry)              \
  BLOCK((B) + 28, 2)                           \
    J(entry, r.li(a0, page));

// REQUEST19_FAILED_TEST, then (blocks B + 28, B + 36 of 2) a non-zero answer of request 12
// enters page 20 through the page-entry block `entry`; otherwise on at B + 44.
#define REQUESTS_19_AND_12(B, entry)           \
  REQUEST19_FAILED_TEST(B, entry)              \
  BLOCK((B) + 28, 2)                           \
    JAL(req12, r.nop());                       \
  BLOCK((B) + 36, 2)                           \
    BNE(v0, zero, entry, r.li(a0, 20));

// Two blocks of 3 from B: page 48 entered, then resident request 13 made.
#define PAGE48_THEN_REQUEST13(B)               \
  BLOCK(B, 3)                                  \
    r.li(a0, 48);                              \
    JAL(page_enter, r.move(a1, zero));         \
  BLOCK((B) + 12, 3)                           \
    r.li(a0, 13);                              \
    JAL(res_card_request, r.move(a1, zero));

// The request-13 decision after its test for 0 (v0 = the result code, a0 = -4), blocks
// B (3), B + 12 .. B + 92: 0 sets the result to 1 and goes to PAGE21 (page 21); -4 runs
// request 7 and enters page 23, -7 request 7 and page 18, -1 or -2 request 7 and page 46,
// all through the page-entry block ENTRY; any other code goes to PAGE21. BASE holds
// 0x800E0000, the upper half of gv_card_status.
#define REQUEST13_OUTCOMES(B, BASE, PAGE21, ENTRY)              \
  BLOCK(B, 3)                                                  \
    r.li(v0, 1);                                               \
    J(PAGE21, r.sh(v0, lo(card_result), BASE));                \
  BLOCK((B) + 0x0C, 2)                                         \
    BNE(v0, a0, (B) + 0x24, r.nop());                          \
  BLOCK((B) + 0x14, 2)                                         \
    JAL(req7, r.nop());                                        \
  BLOCK((B) + 0x1C, 2)                                         \
    J(ENTRY, r.li(a0, 23));                                    \
  BLOCK((B) + 0x24, 3)         /* the result is read again */  \
    r.li(a0, -7);                                              \
    BNE(v0, a0, (B) + 0x40, r.lhu(v0, lo(card_result), BASE)); \
  BLOCK((B) + 0x30, 2)                                         \
    JAL(req7, r.nop());                                        \
  BLOCK((B) + 0x38, 2)                                         \
    J(ENTRY, r.li(a0, 18));                                    \
  BLOCK((B) + 0x40, 5)                                         \
    r.addiu(v0, v0, 2);                                        \
    r.andi(v0, v0, 0xFFFF);                                    \
    r.sltiu(v0, v0, 2);                                        \
    BEQ(v0, zero, PAGE21, r.li(a0, -1));                       \
  BLOCK((B) + 0x54, 2)                                         \
    JAL(req7, r.nop());                                        \
  BLOCK((B) + 0x5C, 2)                                         \
    J(ENTRY, r.li(a0, 46));

#define PAGE_ENTRY(B)                          \
  BLOCK(B, 2)                                  \
    JAL(page_enter, r.move(a1, zero));

// One block of 5 at B: a0 := A0 and on at SKIP when fe_card_choice is set.
#define UNLESS_CHOICE(B, SKIP, A0)             \
  BLOCK(B, 5)                                  \
    r.lui(v0, hi(fe_card_choice));             \
    r.lw(v0, lo(fe_card_choice), v0);          \
    r.nop();                                   \
    BNE(v0, zero, SKIP, r.li(a0, A0));

// B (1 instruction) chooses page `page`, which the page-entry block at B + 4 enters.
#define PAGE_THEN_ENTRY(B, page)               \
  BLOCK(B, 1)                                  \
    r.li(a0, page);                            \
  PAGE_ENTRY((B) + 4)

// A handler's tail up to its page-entry block: B (2 instructions) enters
// page 18, B + 8 (1) page `page`, both through the page-entry block at B + 12.
#define PAGE18_OR_PAGE_ENTRY(B, page)          \
  BLOCK(B, 2)                                  \
    J((B) + 12, r.li(a0, 18));                 \
  PAGE_THEN_ENTRY((B) + 8, page)

// Handler 1. Reactions: 0x8013D970 kind 10: request 12 only; else request 19, then 36 or
// 29. 0x8013D9B8 page 18. 0x8013D9C0 request 19, then 36 or 30. 0x8013D9E4 page 41.
PSX_ROUTINE(8013D92C)
  CARD_RESULT_DISPATCH(0x8013D92C, fe_card_result_tab(1), 0x8013D9F0)
  BLOCK(0x8013D970, 5)
    r.lui(v0, hi(card_kind));
    r.lh(v1, lo(card_kind), v0);
    r.li(v0, 10);
    BNE(v1, v0, 0x8013D994, r.li(a0, 12));
  BLOCK(0x8013D984, 2)
    JAL(res_card_request, r.move(a1, zero));
  BLOCK(0x8013D98C, 2)
    J(0x8013D9F0, r.nop());
  REQUEST19_THEN(0x8013D994, 0x8013D9E8, 29)
  BLOCK(0x8013D9B8, 2)
    J(0x8013D9E8, r.li(a0, 18));
  REQUEST19_THEN(0x8013D9C0, 0x8013D9E8, 30)
  PAGE_THEN_ENTRY(0x8013D9E4, 41)
  CARD_RESULT_EPILOGUE(0x8013D9F0)
PSX_END

// Handler 2. Reactions: 0x8013DA44 nothing on page 38, else page 18. 0x8013DA60 page 41.
PSX_ROUTINE(8013DA00)
  CARD_RESULT_DISPATCH(0x8013DA00, fe_card_result_tab(2), 0x8013DA6C)
  BLOCK(0x8013DA44, 5)
    r.lui(v0, hi(fe_card_page));
    r.lh(v1, lo(fe_card_page), v0);
    r.li(v0, 38);
    BEQ(v1, v0, 0x8013DA6C, r.nop());
  PAGE18_OR_PAGE_ENTRY(0x8013DA58, 41)
  CARD_RESULT_EPILOGUE(0x8013DA6C)
PSX_END

// Handler 3. Reactions: request 19, then 36 or 37 (0x8013DAC0), 39 (0x8013DAE4) or 24
// (0x8013DB08); 0x8013DB2C page 41.
PSX_ROUTINE(8013DA7C)
  CARD_RESULT_DISPATCH(0x8013DA7C, fe_card_result_tab(3), 0x8013DB38)
  REQUEST19_THEN(0x8013DAC0, 0x8013DB30, 37)
  REQUEST19_THEN(0x8013DAE4, 0x8013DB30, 39)
  REQUEST19_THEN(0x8013DB08, 0x8013DB30, 24)
  PAGE_THEN_ENTRY(0x8013DB2C, 41)
  CARD_RESULT_EPILOGUE(0x8013DB38)
PSX_END

// Handler 4. Reactions: request 19, then 36 or 29 (0x8013DB8C) or 30 (0x8013DBB0);
// 0x8013DBD4 page 41.
PSX_ROUTINE(8013DB48)
  CARD_RESULT_DISPATCH(0x8013DB48, fe_card_result_tab(4), 0x8013DBE0)
  REQUEST19_THEN(0x8013DB8C, 0x8013DBD8, 29)
  REQUEST19_THEN(0x8013DBB0, 0x8013DBD8, 30)
  PAGE_THEN_ENTRY(0x8013DBD4, 41)
  CARD_RESULT_EPILOGUE(0x8013DBE0)
PSX_END

// Handler 5. Reactions: 0x8013DC34 request 7 (a0 = 0), page 38. 0x8013DC44 request 7
// (a0 = -4), page 23. 0x8013DC54 page 18. 0x8013DC5C page 46.
PSX_ROUTINE(8013DBF0)
  CARD_RESULT_DISPATCH(0x8013DBF0, fe_card_result_tab(5), 0x8013DC68)
  BLOCK(0x8013DC34, 2)
    JAL(req7, r.move(a0, zero));
  BLOCK(0x8013DC3C, 2)
    J(0x8013DC60, r.li(a0, 38));
  BLOCK(0x8013DC44, 2)
    JAL(req7, r.li(a0, -4));
  BLOCK(0x8013DC4C, 2)
    J(0x8013DC60, r.li(a0, 23));
  PAGE18_OR_PAGE_ENTRY(0x8013DC54, 46)
  CARD_RESULT_EPILOGUE(0x8013DC68)
PSX_END

// Handler 6. Reactions: 0x8013DCC0 the confirmed request sequence; 0x8013DDC8 page 18;
// 0x8013DDD0 page 46.
//
// Confirmed request sequence: nothing while fe_card_confirm is 0; on page 39 page 26;
// else request 19 (failed: page 36), request 12 (non-zero: page 20), request 6 with the
// count reset; then, off page 37, resident request 14 and page 21; on page 37, page 48,
// resident request 13 and the request-13 decision:
//   0: result := 1, page 21; -4: request 7, page 23; -7: request 7, page 18;
//   -1 or -2: request 7, page 46; anything else: page 21.
// s0 = 0x80140000 from the reaction on (fe_card_page is s0 - 20650).
PSX_ROUTINE(8013DC78)
  BLOCK(0x8013DC78, 12)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    CARD_RESULT_INDEX(0x8013DDDC)
  CARD_RESULT_TABLE_JUMP(0x8013DCA8, fe_card_result_tab(6))
  BLOCK(0x8013DCC0, 5)                     // not confirmed: nothing
    r.lui(v0, hi(fe_card_confirm));
    r.lw(v0, lo(fe_card_confirm), v0);
    r.nop();
    BEQ(v0, zero, 0x8013DDDC, r.lui(s0, hi(fe_card_page)));
  BLOCK(0x8013DCD4, 4)                     // page 39: page 26
    r.lh(v1, lo(fe_card_page), s0);
    r.li(v0, 39);
    BEQ(v1, v0, 0x8013DDD4, r.li(a0, 26));
  REQUESTS_19_AND_12(0x8013DCE4, 0x8013DDD4)
  BLOCK(0x8013DD10, 2)
    JAL(req6, r.li(a0, 1));
  BLOCK(0x8013DD18, 4)                     // off page 37: request 14
    r.lh(v1, lo(fe_card_page), s0);
    r.li(v0, 37);
    BNE(v1, v0, 0x8013DDB8, r.li(a0, 14));
  PAGE48_THEN_REQUEST13(0x8013DD28)   // page 37: page 48, then request 13
  BLOCK(0x8013DD40, 5)                     // request-13 decision
    r.lui(v1, hi(card_result));
    r.lh(v0, lo(card_result), v1);
    r.nop();
    BNE(v0, zero, 0x8013DD60, r.li(a0, -4));
  REQUEST13_OUTCOMES(0x8013DD54, v1, 0x8013DDC0, 0x8013DDD4)
  BLOCK(0x8013DDB8, 2)
    JAL(res_card_request, r.move(a1, zero));
  BLOCK(0x8013DDC0, 2)                     // page 21
    J(0x8013DDD4, r.li(a0, 21));
  PAGE18_OR_PAGE_ENTRY(0x8013DDC8, 46)
  BLOCK(0x8013DDDC, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Handler 7. Reactions: 0x8013DE34 request 19 (failed: page 36), request 12 (non-zero:
// page 20), request 6 without the reset while fe_card_choice is 0, resident request 15,
// page 33. 0x8013DE90 page 18. 0x8013DE98 page 47.
PSX_ROUTINE(8013DDF0)
  CARD_RESULT_DISPATCH(0x8013DDF0, fe_card_result_tab(7), 0x8013DEA4)
  REQUESTS_19_AND_12(0x8013DE34, 0x8013DE9C)
  UNLESS_CHOICE(0x8013DE60, 0x8013DE80, 15)
  BLOCK(0x8013DE74, 2)
    JAL(req6, r.move(a0, zero));
  BLOCK(0x8013DE7C, 1)
    r.li(a0, 15);
  BLOCK(0x8013DE80, 2)
    JAL(res_card_request, r.move(a1, zero));
  BLOCK(0x8013DE88, 2)
    J(0x8013DE9C, r.li(a0, 33));
  PAGE18_OR_PAGE_ENTRY(0x8013DE90, 47)
  CARD_RESULT_EPILOGUE(0x8013DEA4)
PSX_END

// Handler 8. Reactions: 0x8013DEF8 request 7 while fe_card_choice is 0, page 34;
// 0x8013DF1C page 18; 0x8013DF24 page 47.
PSX_ROUTINE(8013DEB4)
  CARD_RESULT_DISPATCH(0x8013DEB4, fe_card_result_tab(8), 0x8013DF30)
  UNLESS_CHOICE(0x8013DEF8, 0x8013DF28, 34)
  BLOCK(0x8013DF0C, 2)
    JAL(req7, r.move(a0, zero));
  BLOCK(0x8013DF14, 2)
    J(0x8013DF28, r.li(a0, 34));
  PAGE18_OR_PAGE_ENTRY(0x8013DF1C, 47)
  CARD_RESULT_EPILOGUE(0x8013DF30)
PSX_END

// Retry handler: counts its calls in fe_card_attempts; from the third call on (the count
// compared signed) it makes resident request 3 and acts on its result: -1 or -2 hand
// over to the card-data step 0x8013784C with page 42; another non-zero code enters page
// 18; 0 runs request 19 (failed: page 36), request 12 (non-zero: page 20), request 6 with
// the count reset, page 48, resident request 13 and the request-13 decision (as in
// handler 6). s0 = 0x800E0000 from request 3 on (the result is s0 + 14464). Frame 24
// bytes: s0 at sp+16, ra at sp+20. The return points of its calls are its extra entries.
PSX_ROUTINE(8013DF40, 8013DF7C, 8013DFA4, 8013DFC0, 8013DFDC, 8013DFEC, 8013DFF8, 8013E004,
            8013E030, 8013E04C, 8013E070, 8013E084)
  BLOCK(0x8013DF40, 13)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    r.lui(v1, hi(fe_card_attempts));
    r.lhu(v0, lo(fe_card_attempts), v1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(fe_card_attempts), v1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, 3);
    BNE(v0, zero, 0x8013E084, r.li(a0, 3));     // first two calls: nothing more
  BLOCK(0x8013DF74, 2)
    JAL(res_card_request, r.move(a1, zero));
  BLOCK(0x8013DF7C, 8)
    r.lui(s0, hi(card_result));
    r.lhu(v1, lo(card_result), s0);
    r.nop();
    r.addiu(v0, v1, 2);
    r.andi(v0, v0, 0xFFFF);
    r.sltiu(v0, v0, 2);
    BEQ(v0, zero, 0x8013DFAC, r.li(a0, 42));
  BLOCK(0x8013DF9C, 2)                         // -1 or -2: the card-data step, page 42
    JAL(fe_card_page_change, r.move(a1, zero));
  BLOCK(0x8013DFA4, 2)
    J(0x8013E088, r.move(v0, zero));
  BLOCK(0x8013DFAC, 3)                         // another failure: page 18
    r.andi(v0, v1, 0xFFFF);
    BNE(v0, zero, 0x8013E07C, r.li(a0, 18));
  REQUESTS_19_AND_12(0x8013DFB8, 0x8013E07C)   // 0
  BLOCK(0x8013DFE4, 2)
    JAL(req6, r.li(a0, 1));
  PAGE48_THEN_REQUEST13(0x8013DFEC)
  BLOCK(0x8013E004, 4)                         // request-13 decision
    r.lh(v0, lo(card_result), s0);
    r.nop();
    BNE(v0, zero, 0x8013E020, r.li(a0, -4));
  REQUEST13_OUTCOMES(0x8013E014, s0, 0x8013E078, 0x8013E07C)
  PAGE_THEN_ENTRY(0x8013E078, 21)
  BLOCK(0x8013E084, 1)
    r.move(v0, zero);
  BLOCK(0x8013E088, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
