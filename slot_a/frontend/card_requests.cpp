// The card-driver request wrappers (guest 0x8013E098, 0x8013E114, 0x8013E188, 0x8013E22C):
// each is one blocking request on port 0 of the overlay's serial-port driver. It calls
// res_card_sync (0, &w, &r), queues its request, and waits in the driver's sync entry
// (0, &w, &r) until a transfer has ended; the driver then leaves the code of the request
// that ended in w and its result class (0 = normal end) in r. The return points of the
// three calls are each wrapper's extra entries.
//
// fe_card_req_failed is written by request 19 only; while it is set the other three leave
// the port alone and return 0.
//
// A queue entry refuses a request while another transfer is running, and then the wait
// ends with that other transfer (or at once with w = r = 0 when nothing is pending). So
// request 19 counts as answered only when the wait saw a request 19 end with class 0; any
// other outcome, a refusal included, sets fe_card_req_failed. Request 12 clears the first
// halfword of its reply buffer before it queues, so that a reply that never came answers
// 0 rather than whatever an earlier call left in the stack frame.
#include "psx_routine.h"
#include "guest/frontend/card_loops.h"
#include "guest/frontend/card_requests.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t card_data_ptr = gv_card_status + card_status_rec::data_ptr;
constexpr int16_t count_word(uint32_t i) { return static_cast<int16_t>(card_block_counts + 4 * i); }
}  // namespace

// Request 19. Frame 40 bytes: w at sp+16, r at sp+20, s0 at sp+24, s1 at sp+28, ra at
// sp+32; s1 = &w, s0 = &r. Returns 0.
PSX_ROUTINE(8013E098, 8013E0C0, 8013E0C8, 8013E0D8)
  BLOCK(0x8013E098, 10)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.addiu(s1, sp, 16);
    r.sw(s0, 24, sp);
    r.addiu(s0, sp, 20);
    r.sw(ra, 32, sp);
    r.move(a0, zero);
    r.move(a1, s1);
    JAL(res_card_sync, r.move(a2, s0));
  BLOCK(0x8013E0C0, 2)
    JAL(fe_serial_request19, r.move(a0, zero));
  BLOCK(0x8013E0C8, 4)
    r.move(a0, zero);
    r.move(a1, s1);
    JAL(fe_serial_sync, r.move(a2, s0));
  BLOCK(0x8013E0D8, 4)                     // failed: a failure class ...
    r.lw(v0, 0, s0);
    r.lw(v1, 0, s1);
    BNE(v0, zero, 0x8013E0F0, r.li(v0, 1));
  BLOCK(0x8013E0E8, 2)                     // ... or the transfer that ended was not request 19
    r.xori(v1, v1, 19);
    r.sltu(v0, zero, v1);
  BLOCK(0x8013E0F0, 8)
    r.lui(at, hi(fe_card_req_failed));
    r.sh(v0, lo(fe_card_req_failed), at);
    r.move(v0, zero);
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// Request 12 with a 32-byte reply buffer at sp+16. Frame 72 bytes: w at sp+48, r at
// sp+52, s0 at sp+56, ra at sp+64; s0 = &r. Returns 0 while fe_card_req_failed is set,
// else the reply's first halfword, sign-extended.
PSX_ROUTINE(8013E114, 8013E148, 8013E154, 8013E164)
  BLOCK(0x8013E114, 5)
    r.lui(v0, hi(fe_card_req_failed));
    r.lh(v0, lo(fe_card_req_failed), v0);
    r.addiu(sp, sp, -72);
    BNE(v0, zero, 0x8013E178, r.move(v0, zero));
  BLOCK(0x8013E128, 8)
    r.sw(s0, 56, sp);
    r.addiu(s0, sp, 52);
    r.sw(ra, 64, sp);
    r.sh(zero, 16, sp);                    // no reply yet
    r.move(a0, zero);
    r.addiu(a1, sp, 48);
    JAL(res_card_sync, r.move(a2, s0));
  BLOCK(0x8013E148, 3)
    r.move(a0, zero);
    JAL(fe_serial_request12, r.addiu(a1, sp, 16));
  BLOCK(0x8013E154, 4)
    r.move(a0, zero);
    r.addiu(a1, sp, 48);
    JAL(fe_serial_sync, r.move(a2, s0));
  BLOCK(0x8013E164, 5)
    r.lh(v0, 16, sp);
    r.lw(ra, 64, sp);
    r.lw(s0, 56, sp);
    JR(ra, r.addiu(sp, sp, 72));
  BLOCK(0x8013E178, 2)                     // flag set: no request
    JR(ra, r.addiu(sp, sp, 72));
PSX_END

// Request 6 with the parameters 1 and 60. a0 non-zero first resets the counts of the work
// block at gv_card_status.data_ptr: word 6 := fe_card_value[0] (sign-extended), words 4..0
// := 0 (word 5 is kept); this happens also while fe_card_req_failed is set. Frame as for
// request 19. Returns 0.
PSX_ROUTINE(8013E188, 8013E1F4, 8013E204, 8013E214)
  BLOCK(0x8013E188, 5)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    BEQ(a0, zero, 0x8013E1C8, r.sw(ra, 32, sp));
  BLOCK(0x8013E19C, 11)
    r.lui(v0, hi(card_data_ptr));
    r.lw(v1, lo(card_data_ptr), v0);
    r.lui(v0, hi(fe_card_value));
    r.lh(v0, lo(fe_card_value), v0);
    r.nop();
    r.sw(v0, card_block_single, v1);
    r.sw(zero, count_word(4), v1);
    r.sw(zero, count_word(3), v1);
    r.sw(zero, count_word(2), v1);
    r.sw(zero, count_word(1), v1);
    r.sw(zero, count_word(0), v1);
  BLOCK(0x8013E1C8, 5)
    r.lui(v0, hi(fe_card_req_failed));
    r.lh(v0, lo(fe_card_req_failed), v0);
    r.nop();
    BNE(v0, zero, 0x8013E218, r.move(v0, zero));
  BLOCK(0x8013E1DC, 6)
    r.addiu(s1, sp, 16);
    r.addiu(s0, sp, 20);
    r.move(a0, zero);
    r.move(a1, s1);
    JAL(res_card_sync, r.move(a2, s0));
  BLOCK(0x8013E1F4, 4)
    r.move(a0, zero);
    r.li(a1, 1);
    JAL(fe_serial_request6, r.li(a2, 60));
  BLOCK(0x8013E204, 4)
    r.move(a0, zero);
    r.move(a1, s1);
    JAL(fe_serial_sync, r.move(a2, s0));
  BLOCK(0x8013E214, 1)
    r.move(v0, zero);
  BLOCK(0x8013E218, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// Request 7. Frame as for request 19. Returns 0.
PSX_ROUTINE(8013E22C, 8013E260, 8013E268, 8013E278)
  BLOCK(0x8013E22C, 8)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.lui(v0, hi(fe_card_req_failed));
    r.lh(v0, lo(fe_card_req_failed), v0);
    r.sw(ra, 32, sp);
    BNE(v0, zero, 0x8013E278, r.addiu(s1, sp, 16));
  BLOCK(0x8013E24C, 5)
    r.addiu(s0, sp, 20);
    r.move(a0, zero);
    r.move(a1, s1);
    JAL(res_card_sync, r.move(a2, s0));
  BLOCK(0x8013E260, 2)
    JAL(fe_serial_request7, r.move(a0, zero));
  BLOCK(0x8013E268, 4)
    r.move(a0, zero);
    r.move(a1, s1);
    JAL(fe_serial_sync, r.move(a2, s0));
  BLOCK(0x8013E278, 6)
    r.move(v0, zero);
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
