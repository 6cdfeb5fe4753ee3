// The memory-card worker: its start routine (guest 0x80137DA8), the worker thread body
// (guest 0x8013829C) and the result handlers it runs (0x801383E0 .. 0x801387FC).
//
// The worker runs in a guest thread that the frame loop hands the processor after its
// vertical-blank wait; the vertical blank takes it back. Each pass reads the card page
// fe_card_page and goes through fe_card_worker_cases to the operation of that page: none,
// or one result handler. A result handler looks at gv_card_status.result (the outcome of
// the last card request), and for a code in -8..1 goes through its own case table
// (indexed by code + 8) to start the next request, change the page through 0x8013784C, or
// both; any other code does nothing, so the handler runs again on the next pass until the
// request has finished.
#include "card_result_dispatch.h"
#include "guest/frontend/records.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t card_result = gv_card_status + card_status_rec::result;
constexpr uint32_t card_info = gv_card_status + card_status_rec::info;
constexpr uint32_t card_slot = gv_card_status + card_status_rec::slot;
constexpr uint32_t card_aux = gv_card_status + card_status_rec::aux;

constexpr uint32_t page_change = 0x8013784C;      // (page, arg): fe_card_page and the page's action
constexpr uint32_t name_result_handler = 0x8013B400;  // eighth handler, of the card screens

constexpr uint32_t worker_loop = 0x801382B8;
constexpr uint32_t worker_request4 = 0x80138360;
}  // namespace

// Start routine (mode): resets the card service before a worker exists. Requests 8 and 7,
// slot and aux cleared, result code 1; then mode 0 opens page 0 with request 0, any other
// mode makes request 17 and leaves the page alone. Both openings share the last call.
// s0 = mode. Frame 24 bytes: s0 at sp+16, ra at sp+20.
PSX_ROUTINE(80137DA8, 80137DC4, 80137DD0, 80137E08)
  BLOCK(0x80137DA8, 7)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(a0, 8);
    JAL(res_card_request, r.move(a1, zero));
  BLOCK(0x80137DC4, 3)
    r.li(a0, 7);
    JAL(res_card_request, r.move(a1, zero));
  BLOCK(0x80137DD0, 7)
    r.lui(v1, hi(gv_card_status));
    r.sh(zero, lo(card_slot), v1);
    r.sh(zero, lo(card_aux), v1);
    r.li(v0, 1);
    r.sh(v0, lo(card_result), v1);
    BNE(s0, zero, 0x80137DFC, r.move(a1, zero));
  BLOCK(0x80137DEC, 4)                     // mode 0: page 0, request 0
    r.lui(at, hi(fe_card_page));
    r.sh(zero, lo(fe_card_page), at);
    J(0x80137E00, r.move(a0, zero));
  BLOCK(0x80137DFC, 1)                     // other modes: request 17
    r.li(a0, 17);
  BLOCK(0x80137E00, 2)
    JAL(res_card_request, r.nop());
  BLOCK(0x80137E08, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// A page case of the worker thread body at B: blocks B and B + 8 of 2 instructions. The
// result handler H, then back to the loop head.
#define WORKER_RUNS(B, H)                      \
  BLOCK(B, 2)                                  \
    JAL(H, r.nop());                           \
  BLOCK((B) + 8, 2)                            \
    J(worker_loop, r.nop());

// Worker thread body; never returns. s0 = fe_card_worker_cases, s1 = 0x80140000 (upper
// half of fe_card_page) for the life of the thread. Frame 32 bytes: s0, s1, ra at sp+16,
// sp+20, sp+24, saved once. A page outside 0..45 parks the thread in a loop that only
// re-tests the range flag until the thread is closed. The handlers of the
// request-then-wait pages are followed by request 4, made at one shared call site.
PSX_ROUTINE(8013829C, 801382B8, 801382F4, 80138304, 80138314, 80138334, 80138344, 80138354,
            801382EC, 801382FC, 8013830C, 8013831C, 8013832C, 8013833C, 8013834C, 8013835C,
            80138368)
  BLOCK(0x8013829C, 7)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(fe_card_page));
    r.sw(s0, 16, sp);
    r.lui(s0, hi(fe_card_worker_cases));
    r.addiu(s0, s0, lo(fe_card_worker_cases));
    r.sw(ra, 24, sp);
  BLOCK(0x801382B8, 3)                     // loop head
    r.lh(v1, lo(fe_card_page), s1);
    r.nop();
    r.sltiu(v0, v1, 46);
  BLOCK(0x801382C4, 2)                     // idle: the page is not re-read
    BEQ(v0, zero, 0x801382C4, r.nop());
  BLOCK(0x801382CC, 6)
    r.sll(v0, v1, 2);
    r.addu(v0, v0, s0);
    r.lw(v0, 0, v0);
    r.nop();
    JR_TABLE(v0, r.nop(), 0x801382B8, 0x801382E4, 0x801382F4, 0x80138304, 0x80138314, 0x80138324,
             0x80138334, 0x80138344, 0x80138354);
  BLOCK(0x801382E4, 2)
    JAL(0x801383E0, r.nop());
  BLOCK(0x801382EC, 2)
    J(worker_request4, r.li(a0, 4));
  BLOCK(0x801382F4, 2)
    JAL(0x80138744, r.nop());
  BLOCK(0x801382FC, 2)
    J(worker_request4, r.li(a0, 4));
  WORKER_RUNS(0x80138304, 0x80138524)
  WORKER_RUNS(0x80138314, 0x801385EC)
  WORKER_RUNS(0x80138324, name_result_handler)
  WORKER_RUNS(0x80138334, 0x801387FC)
  WORKER_RUNS(0x80138344, 0x801386CC)
  BLOCK(0x80138354, 2)
    JAL(0x801384BC, r.nop());
  BLOCK(0x8013835C, 1)
    r.li(a0, 4);
  BLOCK(0x80138360, 2)                     // request 4, shared
    JAL(res_card_request, r.move(a1, zero));
  BLOCK(0x80138368, 2)
    J(worker_loop, r.nop());
PSX_END

// Handler of the opening request: sets fe_card_flag and moves to page 1 (argument 5 or 2),
// 2 or 41; or, when the card reports no information yet, makes request 1.
PSX_ROUTINE(801383E0)
  CARD_RESULT_DISPATCH(0x801383E0, fe_card_result_cases1, 0x801384AC)
  BLOCK(0x80138424, 6)                     // info read first, then the flag cleared
    r.lui(v0, hi(card_info));
    r.lh(v0, lo(card_info), v0);
    r.lui(at, hi(fe_card_flag));
    r.sh(zero, lo(fe_card_flag), at);
    BNE(v0, zero, 0x8013844C, r.li(a0, 1));
  BLOCK(0x8013843C, 2)
    JAL(res_card_request, r.move(a1, zero));
  BLOCK(0x80138444, 2)
    J(0x801384AC, r.nop());
  BLOCK(0x8013844C, 3)                     // page (1, 5)
    r.li(a0, 1);
    J(0x801384A4, r.li(a1, 5));
  BLOCK(0x80138458, 5)                     // flag 0, page (1, 2)
    r.lui(at, hi(fe_card_flag));
    r.sh(zero, lo(fe_card_flag), at);
    r.li(a0, 1);
    J(0x801384A4, r.li(a1, 2));
  BLOCK(0x8013846C, 6)                     // flag 1, page (1, 2)
    r.li(v0, 1);
    r.lui(at, hi(fe_card_flag));
    r.sh(v0, lo(fe_card_flag), at);
    r.li(a0, 1);
    J(0x801384A4, r.li(a1, 2));
  BLOCK(0x80138484, 4)                     // flag 0, page 2
    r.lui(at, hi(fe_card_flag));
    r.sh(zero, lo(fe_card_flag), at);
    J(0x801384A0, r.li(a0, 2));
  BLOCK(0x80138494, 3)                     // flag 0, page 41
    r.lui(at, hi(fe_card_flag));
    r.sh(zero, lo(fe_card_flag), at);
    r.li(a0, 41);
  BLOCK(0x801384A0, 1)
    r.move(a1, zero);
  BLOCK(0x801384A4, 2)
    JAL(page_change, r.nop());
  CARD_RESULT_EPILOGUE(0x801384AC)
PSX_END

// Cases: page 2; page 41.
PSX_ROUTINE(801384BC)
  CARD_RESULT_DISPATCH(0x801384BC, fe_card_result_cases2, 0x80138514)
  BLOCK(0x80138500, 2)
    J(0x8013850C, r.li(a0, 2));
  BLOCK(0x80138508, 1)
    r.li(a0, 41);
  BLOCK(0x8013850C, 2)
    JAL(page_change, r.move(a1, zero));
  CARD_RESULT_EPILOGUE(0x80138514)
PSX_END

// The save-slot record of gv_card_status.slot into a0, for res_prepare_card_slot:
// 0x800E1A00 + ((k*15)*4 + k)*32, the last addition in the call's delay slot.
#define CARD_SLOT_RECORD_CALL()                \
    r.lui(v0, hi(card_slot));                  \
    r.lh(v0, lo(card_slot), v0);               \
    r.nop();                                   \
    r.sll(v1, v0, 4);                          \
    r.subu(v1, v1, v0);                        \
    r.sll(v1, v1, 2);                          \
    r.addu(v1, v1, v0);                        \
    r.sll(v1, v1, 5);                          \
    r.lui(v0, hi(gv_card_slots));              \
    r.addiu(v0, v0, lo(gv_card_slots));        \
    JAL(res_prepare_card_slot, r.addu(a0, v1, v0));

// The last cases of the handlers 0x80138524 and 0x801385EC, blocks B, B + 8 and B + 16 of
// 2 instructions, B + 24 of 1 and B + 28 of 2: page 2, page 4, page 9 or page 43, through
// one page change at B + 28.
#define PAGES_2_4_9_43(B)                      \
  BLOCK(B, 2)                                  \
    J((B) + 28, r.li(a0, 2));                  \
  BLOCK((B) + 8, 2)                            \
    J((B) + 28, r.li(a0, 4));                  \
  BLOCK((B) + 16, 2)                           \
    J((B) + 28, r.li(a0, 9));                  \
  BLOCK((B) + 24, 1)                           \
    r.li(a0, 43);                              \
  BLOCK((B) + 28, 2)                           \
    JAL(page_change, r.move(a1, zero));

// Cases: page 8, then the selected slot's record prepared and request 2; page 2; page 4;
// page 9; page 43.
PSX_ROUTINE(80138524)
  CARD_RESULT_DISPATCH(0x80138524, fe_card_result_cases3, 0x801385DC)
  BLOCK(0x80138568, 3)
    r.li(a0, 8);
    JAL(page_change, r.move(a1, zero));
  BLOCK(0x80138574, 12)
    CARD_SLOT_RECORD_CALL()
  BLOCK(0x801385A4, 3)
    r.li(a0, 2);
    JAL(res_card_request, r.move(a1, zero));
  BLOCK(0x801385B0, 2)
    J(0x801385DC, r.nop());
  PAGES_2_4_9_43(0x801385B8)
  CARD_RESULT_EPILOGUE(0x801385DC)
PSX_END

// Cases: request 5; with gv_card_status.info = 5 the selected slot's record prepared and
// request 2, else page 11; page 11; page 2; page 4; page 9; page 43. Requests 5 and 2 share
// one call site.
PSX_ROUTINE(801385EC)
  CARD_RESULT_DISPATCH(0x801385EC, fe_card_result_cases4, 0x801386BC)
  BLOCK(0x80138630, 2)                     // request 5
    J(0x80138680, r.li(a0, 5));
  BLOCK(0x80138638, 5)
    r.lui(v0, hi(card_info));
    r.lh(v1, lo(card_info), v0);
    r.li(v0, 5);
    BNE(v1, v0, 0x80138690, r.nop());
  BLOCK(0x8013864C, 12)
    CARD_SLOT_RECORD_CALL()
  BLOCK(0x8013867C, 1)
    r.li(a0, 2);
  BLOCK(0x80138680, 2)
    JAL(res_card_request, r.move(a1, zero));
  BLOCK(0x80138688, 2)
    J(0x801386BC, r.nop());
  BLOCK(0x80138690, 2)
    J(0x801386B4, r.li(a0, 11));
  PAGES_2_4_9_43(0x80138698)
  CARD_RESULT_EPILOGUE(0x801386BC)
PSX_END

// Cases: page (1, 5); page 2; page 45.
PSX_ROUTINE(801386CC)
  CARD_RESULT_DISPATCH(0x801386CC, fe_card_result_cases5, 0x80138734)
  BLOCK(0x80138710, 3)
    r.li(a0, 1);
    J(0x8013872C, r.li(a1, 5));
  BLOCK(0x8013871C, 2)
    J(0x80138728, r.li(a0, 2));
  BLOCK(0x80138724, 1)
    r.li(a0, 45);
  BLOCK(0x80138728, 1)
    r.move(a1, zero);
  BLOCK(0x8013872C, 2)
    JAL(page_change, r.nop());
  CARD_RESULT_EPILOGUE(0x80138734)
PSX_END

// Cases: flag 0, page (1, 5); flag 0, page (1, 2) and request 7; flag 1, page (1, 2) and
// request 7; flag 0, page 41.
PSX_ROUTINE(80138744)
  CARD_RESULT_DISPATCH(0x80138744, fe_card_result_cases6, 0x801387EC)
  BLOCK(0x80138788, 5)                     // flag 0, page (1, 5)
    r.lui(at, hi(fe_card_flag));
    r.sh(zero, lo(fe_card_flag), at);
    r.li(a0, 1);
    J(0x801387E4, r.li(a1, 5));
  BLOCK(0x8013879C, 2)                     // flag 0 ...
    J(0x801387A8, r.move(v0, zero));
  BLOCK(0x801387A4, 1)                     // flag 1 ...
    r.li(v0, 1);
  BLOCK(0x801387A8, 6)                     // ... page (1, 2), then request 7
    r.lui(at, hi(fe_card_flag));
    r.sh(v0, lo(fe_card_flag), at);
    r.li(a0, 1);
    r.li(a1, 2);
    JAL(page_change, r.nop());
  BLOCK(0x801387C0, 3)
    r.li(a0, 7);
    JAL(res_card_request, r.move(a1, zero));
  BLOCK(0x801387CC, 2)
    J(0x801387EC, r.nop());
  BLOCK(0x801387D4, 4)                     // flag 0, page 41
    r.lui(at, hi(fe_card_flag));
    r.sh(zero, lo(fe_card_flag), at);
    r.li(a0, 41);
    r.move(a1, zero);
  BLOCK(0x801387E4, 2)
    JAL(page_change, r.nop());
  CARD_RESULT_EPILOGUE(0x801387EC)
PSX_END

// Poll handler: counts its passes in fe_card_poll_count (cleared by a page action); from
// the third pass on it makes request 3 and acts on the result at once: -2 or -1 page 42,
// another non-zero code page 2, 0 request 4 and page 6.
PSX_ROUTINE(801387FC, 80138834, 8013886C, 80138878)
  BLOCK(0x801387FC, 12)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(v1, hi(fe_card_poll_count));
    r.lhu(v0, lo(fe_card_poll_count), v1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(fe_card_poll_count), v1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, 3);
    BNE(v0, zero, 0x80138878, r.li(a0, 3));
  BLOCK(0x8013882C, 2)
    JAL(res_card_request, r.move(a1, zero));
  BLOCK(0x80138834, 8)
    r.lui(v0, hi(card_result));
    r.lhu(v1, lo(card_result), v0);
    r.nop();
    r.addiu(v0, v1, 2);
    r.andi(v0, v0, 0xFFFF);
    r.sltiu(v0, v0, 2);
    BNE(v0, zero, 0x80138870, r.li(a0, 42));   // -2 or -1
  BLOCK(0x80138854, 3)
    r.sll(v1, v1, 16);
    BNE(v1, zero, 0x80138870, r.li(a0, 2));    // another failure
  BLOCK(0x80138860, 3)                         // 0: request 4, then page 6
    r.li(a0, 4);
    JAL(res_card_request, r.move(a1, zero));
  BLOCK(0x8013886C, 1)
    r.li(a0, 6);
  BLOCK(0x80138870, 2)
    JAL(page_change, r.move(a1, zero));
  BLOCK(0x80138878, 5)
    r.move(v0, zero);
    r.lw(ra, 16, sp);
    r.addiu(sp, sp, 24);
    JR(ra, r.nop());
PSX_END
