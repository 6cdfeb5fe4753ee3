// Worker-thread body of the first card loop (guest 0x8013D688): the head of the thread
// routine that the loop opens its worker on. It sets up the registers its page cases
// rely on, waits until fe_card_page names a page the thread serves (14..48), and jumps to
// that page's case through fe_card_thread_tab. The cases (guest code from 0x8013D6EC) are
// not translated here: the host runs them. The body never returns.
//
// Registers left for the cases: s0 = 13, s1 = gv_card_status, s2 = fe_card_thread_tab,
// s3 = 0x80140000 (fe_card_page is s3 - 20650), v1 = page - 14, v0 = the case address.
// Frame 40 bytes, never released: the thread's first s0..s3 at sp+16..28, ra at sp+32.
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/frontend/card_requests.h"
#include "guest/records.h"

using namespace psx;

static_assert(hi(fe_card_page) == 0x8014 && lo(fe_card_page) == -20650);

PSX_ROUTINE(8013D688)
  BLOCK(0x8013D688, 12)
    r.addiu(sp, sp, -40);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.sw(ra, 32, sp);
    r.lui(s3, hi(fe_card_page));
    r.lui(s2, hi(fe_card_thread_tab));
    r.addiu(s2, s2, lo(fe_card_thread_tab));
    r.lui(s1, hi(gv_card_status));
    r.addiu(s1, s1, lo(gv_card_status));
    r.li(s0, 13);
  BLOCK(0x8013D6B8, 8)                     // wait for a page 14..48, re-reading the word each pass
    r.lhu(v0, lo(fe_card_page), s3);
    r.nop();
    r.addiu(v0, v0, -static_cast<int16_t>(fe_card_thread_first_page));
    r.sll(v0, v0, 16);
    r.sra(v1, v0, 16);
    r.sltiu(v0, v1, fe_card_thread_pages);
    BEQ(v0, zero, 0x8013D6B8, r.sll(v0, v1, 2));
  BLOCK(0x8013D6D8, 5)                     // the page's case
    r.addu(v0, v0, s2);
    r.lw(v0, 0, v0);
    r.nop();
    JR(v0, r.nop());
PSX_END
