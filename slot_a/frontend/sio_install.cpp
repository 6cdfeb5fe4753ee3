// Putting the serial-port driver into the system and taking it out again. The front-end
// root installs it at its start and removes it at its exit, each time between a stop and a
// restart of the resident controller driver.
//
// Installation (0x80141B90) puts the tick's handler record sio_tick_rec at the end of the
// priority-2 interrupt chain (unlinking it first, so it is never in the chain twice),
// acknowledges interrupt bit 0 and unmasks it, and sets the counter switch (3, 0).
// Removal (0x80141C00) takes the fast byte handler's hook out and unlinks sio_tick_rec;
// the interrupt mask, the counter switch and sio_byte_rec are left alone. Both do all of
// it inside one critical section.
#include "psx_routine.h"
#include "guest/frontend/sio.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint16_t sio_hi = hi(sio_tick_rec);
static_assert(hi(sio_irq_tick) == sio_hi && hi(sio_chains) == sio_hi);
static_assert(hi(sio_hook_site) == sio_hi && hi(sio_saved_ra) == sio_hi && hi(sio_pass_on_code) == sio_hi);
constexpr uint32_t unhook_done = 0x801453D8;
}  // namespace

// Install. Frame 24 bytes: s0 at sp+16 (sio_tick_rec across the unlink and the append),
// ra at sp+20. v0 is whatever the last call left.
PSX_ROUTINE(80141B90, 80141BA0, 80141BB4, 80141BC0, 80141BE8, 80141BF0)
  BLOCK(0x80141B90, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 20, sp);
    JAL(res_enter_critical, r.sw(s0, 16, sp));
  BLOCK(0x80141BA0, 5)
    r.lui(s0, sio_hi);
    r.addiu(s0, s0, lo(sio_tick_rec));
    r.li(a0, 2);
    JAL(res_remove_int_handler, r.move(a1, s0));
  BLOCK(0x80141BB4, 3)
    r.li(a0, 2);
    JAL(sio_append_handler, r.move(a1, s0));
  BLOCK(0x80141BC0, 10)
    r.lui(v1, sio_hi);
    r.lw(v1, lo(sio_irq_tick), v1);                   // I_STAT
    r.li(v0, -2);
    r.sw(v0, 0, v1);                                  // acknowledge bit 0 only
    r.lw(v0, 4, v1);                                  // I_MASK
    r.li(a0, 3);
    r.ori(v0, v0, 1);
    r.sw(v0, 4, v1);                                  // unmask bit 0
    JAL(res_set_counter_switch, r.move(a1, zero));
  BLOCK(0x80141BE8, 2)
    JAL(res_exit_critical, r.nop());
  BLOCK(0x80141BF0, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Remove. Frame 24 bytes, ra at sp+16.
PSX_ROUTINE(80141C00, 80141C10, 80141C18, 80141C28, 80141C30)
  BLOCK(0x80141C00, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(res_enter_critical, r.nop());
  BLOCK(0x80141C10, 2)
    JAL(sio_unhook, r.nop());
  BLOCK(0x80141C18, 4)
    r.lui(a1, sio_hi);
    r.addiu(a1, a1, lo(sio_tick_rec));
    JAL(res_remove_int_handler, r.li(a0, 2));
  BLOCK(0x80141C28, 2)
    JAL(res_exit_critical, r.nop());
  BLOCK(0x80141C30, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Append the record a1 at the end of chain a0: the chain heads are 8-byte entries at the
// base that the system word named by sio_chains holds; a record's word +0 links the next.
// No frame, no calls; v0, v1 and a0 are scratch.
PSX_ROUTINE(80141C40)
  BLOCK(0x80141C40, 10)
    r.lui(v0, sio_hi);
    r.lw(v0, lo(sio_chains), v0);
    r.sll(a0, a0, 3);
    r.lw(v0, 0, v0);                                  // H
    r.nop();
    r.addu(a0, v0, a0);                               // the head word of chain p
    r.lw(v1, 0, a0);
    r.nop();
    BNE(v1, zero, 0x80141C70, r.nop());
  BLOCK(0x80141C68, 2)                                // empty chain: the record is its head
    J(0x80141C8C, r.sw(a1, 0, a0));
  BLOCK(0x80141C70, 4)                                // walk to the last record
    r.lw(v0, 0, v1);
    r.nop();
    BEQ(v0, zero, 0x80141C88, r.nop());
  BLOCK(0x80141C80, 2)
    J(0x80141C70, r.move(v1, v0));
  BLOCK(0x80141C88, 1)
    r.sw(a1, 0, v1);
  BLOCK(0x80141C8C, 2)
    JR(ra, r.sw(zero, 0, a1));                        // the record ends the chain
PSX_END

// Take the fast byte handler's hook out: when sio_hook_site is set and holds the four
// words of sio_hook_code, its first three words become the handler's pass-on words and
// the instruction cache is flushed. No frame: ra is kept in sio_saved_ra from entry to
// exit. v0, v1, t1, t2 are scratch.
PSX_ROUTINE(80145374, 80145398, 801453D8)
  BLOCK(0x80145374, 7)
    r.lui(v1, sio_hi);
    r.sw(ra, lo(sio_saved_ra), v1);
    r.lui(v0, sio_hi);
    r.lw(v0, lo(sio_hook_site), v0);
    r.nop();
    BEQ(v0, zero, unhook_done, r.nop());
  BLOCK(0x80145390, 2)
    JAL(sio_hook_test, r.nop());                      // the address is passed in v0
  BLOCK(0x80145398, 2)
    BEQ(v0, zero, unhook_done, r.nop());
  BLOCK(0x801453A0, 14)
    r.lui(v0, sio_hi);
    r.lw(v0, lo(sio_hook_site), v0);
    r.lui(t1, sio_hi);
    r.lw(t2, lo(sio_pass_on_code), t1);
    r.nop();
    r.sw(t2, 0, v0);
    r.lw(t2, lo(sio_pass_on_code + 4), t1);
    r.nop();
    r.sw(t2, 4, v0);
    r.lw(t2, lo(sio_pass_on_code + 8), t1);
    r.nop();
    r.sw(t2, 8, v0);
    JAL(res_flush_cache, r.nop());
  BLOCK(0x801453D8, 5)
    r.lui(v1, sio_hi);
    r.lw(ra, lo(sio_saved_ra), v1);
    r.nop();
    JR(ra, r.nop());
PSX_END

// Test for the hook at the address in v0: v0 = 1 when its four words equal sio_hook_code,
// compared in order up to the first difference, else 0. Leaf; v1, t0, t1, t2 are scratch.
PSX_ROUTINE(80145400)
  BLOCK(0x80145400, 3)
    r.lui(t0, sio_hi);
    r.addiu(t0, t0, lo(sio_hook_code));
    r.li(t2, 4);
  BLOCK(0x8014540C, 5)
    r.lw(v1, 0, t0);
    r.lw(t1, 0, v0);
    r.addiu(t2, t2, -1);
    BNE(v1, t1, 0x80145430, r.addiu(t0, t0, 4));
  BLOCK(0x80145420, 2)
    BNE(t2, zero, 0x8014540C, r.addiu(v0, v0, 4));
  BLOCK(0x80145428, 2)
    JR(ra, r.li(v0, 1));
  BLOCK(0x80145430, 2)
    JR(ra, r.move(v0, zero));
PSX_END
