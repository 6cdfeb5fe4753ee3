// The region program's interrupt-callback service (guest 0x80120A24 .. 0x801210CF): the
// kernel call C 0x0A, the front ends of the service table, the mask and in-dispatch
// queries, the start routine with the landing point of the kernel's custom exit, the
// dispatcher, the set-callback, stop and restart routines.
//
// State: intr_state_rec at gv_intr_state (0x80133B58): started and in_dispatch flags, a
// callback per source 0..10, the enabled bits, the mask and DMA control word kept by the
// stop, the custom-exit register buffer (+56) and the dispatcher's stack (top 0x80134B70).
// The interrupt status, mask and DMA control registers are reached through the pointer
// words gv_intr_status_reg, gv_intr_mask_reg and gv_dma_ctrl_reg; status and mask as
// halfwords.
//
// The start saves a register context into the exit buffer and hands the buffer to the
// kernel as its custom exit, with the buffer's sp replaced by the dispatcher's stack top:
// at the end of every exception the kernel lands at 0x80120C30 with v0 = 1 and the start
// routine calls the dispatcher there. The dispatcher serves the sources pending in
// enabled AND status AND mask in passes of ascending number, each acknowledged alone just
// before its callback runs, counts the runs that end with an unmasked source unserved and
// returns from the exception through the kernel.
#include "psx_routine.h"
#include "guest/region/system.h"
#include "shared/kernel_call_stub.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint16_t state_hi = hi(gv_intr_state);
constexpr uint16_t words_hi = hi(gv_intr_service);
static_assert(state_hi == words_hi && hi(gv_intr_unserved) == words_hi);
constexpr int16_t started = intr_state_rec::started;
constexpr int16_t in_dispatch = intr_state_rec::in_dispatch;
constexpr int16_t exit_buf = intr_state_rec::exit_buf;
constexpr int16_t saved_mask = intr_state_rec::saved_mask;
constexpr int16_t saved_dma_ctrl = intr_state_rec::saved_dma_ctrl;
constexpr uint32_t enabled = gv_intr_state + intr_state_rec::enabled;   // u16, addressed absolutely
constexpr uint32_t callbacks = gv_intr_state + intr_state_rec::callbacks;
constexpr int16_t sp_word = exit_buf + 4;                              // the buffer's sp (0x80133B94)
constexpr uint32_t last_source = 10;
}  // namespace

// Kernel call C 0x0A: a0 = root counter, a1 = flag; the kernel returns to the caller.
namespace {
struct C0aStub {
    static constexpr uint32_t code = rg_bios_c0a, table = 0xC0, function = 0x0A;
};
}  // namespace
PSX_ROUTINE_USING(80120A24, shared::kernel_call_stub<C0aStub>)

// Front ends of the service table: each calls one slot of intr_service_rec through the
// table gv_intr_service names and returns the slot routine's v0. 24-byte frame, ra at
// sp+16.
#define INTR_FRONT_END(X, R, slot)                         \
  PSX_ROUTINE(X)                                           \
    BLOCK(0x##X, 8)                                        \
      r.lui(v0, words_hi);                                 \
      r.lw(v0, lo(gv_intr_service), v0);                   \
      r.addiu(sp, sp, -24);                                \
      r.sw(ra, 16, sp);                                    \
      r.lw(v0, intr_service_rec::slot, v0);                \
      r.nop();                                             \
      JALR(ra, v0, r.nop());                               \
    BLOCK(0x##R, 4)                                        \
      r.lw(ra, 16, sp);                                    \
      r.addiu(sp, sp, 24);                                 \
      JR(ra, r.nop());                                     \
  PSX_END

INTR_FRONT_END(80120A34, 80120A54, start)
INTR_FRONT_END(80120A64, 80120A84, set_callback)
INTR_FRONT_END(80120A94, 80120AB4, set_dma_callback)

// set_vsync_callback(4, a0): the per-frame routine of vertical-blank slot 4.
PSX_ROUTINE(80120AC4)
  BLOCK(0x80120AC4, 9)
    r.lui(v0, words_hi);
    r.lw(v0, lo(gv_intr_service), v0);
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lw(v0, intr_service_rec::set_vsync_callback, v0);
    r.move(a1, a0);
    r.addiu(a0, zero, 4);
    JALR(ra, v0, r.nop());
  BLOCK(0x80120AE8, 4)
    r.lw(ra, 16, sp);
    r.addiu(sp, sp, 24);
    JR(ra, r.nop());
PSX_END

INTR_FRONT_END(80120AF8, 80120B18, set_vsync_callback)
INTR_FRONT_END(80120B28, 80120B48, stop)
INTR_FRONT_END(80120B58, 80120B78, restart)
#undef INTR_FRONT_END

// v0 = intr_state_rec.in_dispatch.
PSX_ROUTINE(80120B88)
  BLOCK(0x80120B88, 4)
    r.lui(v0, state_hi);
    r.lhu(v0, lo(gv_intr_state) + in_dispatch, v0);
    JR(ra, r.nop());
PSX_END

// v0 = the interrupt mask.
PSX_ROUTINE(80120B98)
  BLOCK(0x80120B98, 6)
    r.lui(v0, words_hi);
    r.lw(v0, lo(gv_intr_mask_reg), v0);
    r.nop();
    r.lhu(v0, 0, v0);
    JR(ra, r.nop());
PSX_END

// a0 = new mask; v0 = the old one.
PSX_ROUTINE(80120BB0)
  BLOCK(0x80120BB0, 6)
    r.lui(v1, words_hi);
    r.lw(v1, lo(gv_intr_mask_reg), v1);
    r.nop();
    r.lhu(v0, 0, v1);
    JR(ra, r.sh(a0, 0, v1));
PSX_END

// Start: v0 = 0 when the service runs already, else gv_intr_state. 24-byte frame, s0 at
// sp+16 (gv_intr_state; 0x80133B94 between the custom-exit set-up and the end), ra at
// sp+20. Entered again at 0x80120C30 by the kernel's custom exit with v0 = 1.
// "The body also accepts its block starts as resume points: 0x80120C38 (the dispatcher call) and 0x80120C40,
// 0x80120C58, 0x80120C64, 0x80120C74, 0x80120C84 and 0x80120C8C (the return addresses of its guest calls)".
PSX_BODY_ACCEPTS(80120BC8, 80120C30, 80120C38, 80120C40, 80120C58, 80120C64, 80120C74, 80120C84, 80120C8C, 80120C90)
PSX_ROUTINE(80120BC8, 80120C30, 80120C90)
  BLOCK(0x80120BC8, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.lui(s0, state_hi);
    r.addiu(s0, s0, lo(gv_intr_state));
    r.sw(ra, 20, sp);
    r.lhu(v0, started, s0);
    r.nop();
    BNE(v0, zero, 0x80120C90, r.move(v0, zero));        // running already: v0 = 0
  BLOCK(0x80120BEC, 15)                                  // mask 0, acknowledge all, DMA off
    r.lui(v0, words_hi);
    r.lw(v0, lo(gv_intr_mask_reg), v0);
    r.lui(v1, words_hi);
    r.lw(v1, lo(gv_intr_status_reg), v1);
    r.sh(zero, 0, v0);
    r.lhu(a0, 0, v0);
    r.lui(v0, words_hi);
    r.lw(v0, lo(gv_dma_ctrl_reg), v0);
    r.sh(a0, 0, v1);
    r.lui(v1, 0x3333);
    r.ori(v1, v1, 0x3333);
    r.sw(v1, 0, v0);
    r.move(a0, s0);
    JAL(rg_clear_words, r.addiu(a1, zero, intr_state_rec::words));
  BLOCK(0x80120C28, 2)                                   // save the context into the exit buffer
    JAL(rg_save_regs, r.addiu(a0, s0, exit_buf));
  BLOCK(0x80120C30, 2)                                   // v0 = 0: the save; else the custom exit
    BEQ(v0, zero, 0x80120C40, r.nop());
  BLOCK(0x80120C38, 2)
    JAL(rg_intr_dispatch, r.nop());
  BLOCK(0x80120C40, 6)                                   // the exit buffer runs on the dispatcher's stack
    r.lui(v0, hi(intr_stack_top));
    r.addiu(v0, v0, lo(intr_stack_top));
    r.addiu(a0, s0, exit_buf);
    r.addiu(s0, s0, sp_word);
    JAL(rg_bios_set_custom_exit, r.sw(v0, 0, s0));
  BLOCK(0x80120C58, 3)                                   // running from here on
    r.addiu(v0, zero, 1);
    JAL(rg_vblank_start, r.sh(v0, started - sp_word, s0));
  BLOCK(0x80120C64, 4)
    r.lui(v1, words_hi);
    r.lw(v1, lo(gv_intr_service), v1);
    JAL(rg_dma_start, r.sw(v0, intr_service_rec::set_vsync_callback, v1));
  BLOCK(0x80120C74, 4)
    r.lui(v1, words_hi);
    r.lw(v1, lo(gv_intr_service), v1);
    JAL(rg_bios_a72, r.sw(v0, intr_service_rec::set_dma_callback, v1));
  BLOCK(0x80120C84, 2)
    JAL(rg_exit_critical, r.addiu(s0, s0, -sp_word));
  BLOCK(0x80120C8C, 1)
    r.move(v0, s0);
  BLOCK(0x80120C90, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Dispatcher, on the dispatcher's stack: 40-byte frame, s0 at sp+16 (the pending bits),
// s1 +20 (gv_intr_state), s2 +24 (the source), s3 +28, s4 +32, ra +36. Ends through the
// kernel's return from exception.
PSX_ROUTINE(80120CA0)
  BLOCK(0x80120CA0, 13)
    r.addiu(sp, sp, -40);
    r.sw(s1, 20, sp);
    r.lui(s1, state_hi);
    r.addiu(s1, s1, lo(gv_intr_state));
    r.sw(ra, 36, sp);
    r.sw(s4, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s0, 16, sp);
    r.lhu(v0, started, s1);
    r.nop();
    BNE(v0, zero, 0x80120CF8, r.nop());
  BLOCK(0x80120CD4, 7)                                   // not started: report the status
    r.lui(v0, words_hi);
    r.lw(v0, lo(gv_intr_status_reg), v0);
    r.lui(a0, hi(txt_intr_not_started));
    r.lhu(a1, 0, v0);
    r.addiu(a0, a0, lo(txt_intr_not_started));
    JAL(rg_print, r.nop());
  BLOCK(0x80120CF0, 2)
    JAL(rg_bios_return_from_exception, r.nop());
  BLOCK(0x80120CF8, 13)                                  // pending := enabled & status & mask
    r.addiu(v0, zero, 1);
    r.sh(v0, in_dispatch, s1);
    r.lui(v0, words_hi);
    r.lw(v0, lo(gv_intr_status_reg), v0);
    r.lui(v1, words_hi);
    r.lw(v1, lo(gv_intr_mask_reg), v1);
    r.lhu(v0, 0, v0);
    r.lhu(v1, 0, v1);
    r.lhu(a0, intr_state_rec::enabled, s1);
    r.and_(v0, v0, v1);
    r.and_(s0, a0, v0);
    BEQ(s0, zero, 0x80120DB8, r.move(s2, zero));
  // ---- a pass over the sources, ascending ----
  BLOCK(0x80120D2C, 3)
    r.slti(v0, s2, last_source + 1);
    BEQ(v0, zero, 0x80120D8C, r.andi(v0, s0, 1));        // past source 10: next pass
  BLOCK(0x80120D38, 2)
    BEQ(v0, zero, 0x80120D7C, r.nop());
  BLOCK(0x80120D40, 13)                                  // acknowledge source s2 alone, then its callback
    r.addiu(v0, zero, 1);
    r.sllv(v0, v0, s2);
    r.nor(v0, zero, v0);
    r.lui(v1, words_hi);
    r.lw(v1, lo(gv_intr_status_reg), v1);
    r.nop();
    r.sh(v0, 0, v1);
    r.sll(v0, s2, 2);
    r.addu(v0, v0, s1);
    r.lw(v0, intr_state_rec::callbacks, v0);
    r.nop();
    BEQ(v0, zero, 0x80120D7C, r.nop());
  BLOCK(0x80120D74, 2)
    JALR(ra, v0, r.nop());
  BLOCK(0x80120D7C, 4)
    r.srl(s0, s0, 1);
    r.andi(v0, s0, 0xFFFF);
    BNE(v0, zero, 0x80120D2C, r.addiu(s2, s2, 1));
  BLOCK(0x80120D8C, 11)                                  // a fresh pending value for the next pass
    r.lui(v0, words_hi);
    r.lw(v0, lo(gv_intr_status_reg), v0);
    r.lui(v1, words_hi);
    r.lw(v1, lo(gv_intr_mask_reg), v1);
    r.lhu(v0, 0, v0);
    r.lhu(v1, 0, v1);
    r.lhu(a0, intr_state_rec::enabled, s1);
    r.and_(v0, v0, v1);
    r.and_(s0, a0, v0);
    BNE(s0, zero, 0x80120D2C, r.move(s2, zero));
  // ---- an unmasked source without a callback left pending? ----
  BLOCK(0x80120DB8, 10)
    r.lui(v0, words_hi);
    r.lw(v0, lo(gv_intr_status_reg), v0);
    r.lui(v1, words_hi);
    r.lw(v1, lo(gv_intr_mask_reg), v1);
    r.lhu(v0, 0, v0);
    r.lhu(v1, 0, v1);
    r.nop();
    r.and_(v0, v0, v1);
    BEQ(v0, zero, 0x80120E40, r.nop());
  BLOCK(0x80120DE0, 7)                                   // count the run; the 2050th reports
    r.lui(v1, words_hi);
    r.lw(v0, lo(gv_intr_unserved), v1);
    r.nop();
    r.addiu(a0, v0, 1);
    r.slti(v0, v0, 2049);
    BNE(v0, zero, 0x80120E48, r.sw(a0, lo(gv_intr_unserved), v1));
  BLOCK(0x80120DFC, 10)
    r.lui(v0, words_hi);
    r.lw(v0, lo(gv_intr_status_reg), v0);
    r.lui(v1, words_hi);
    r.lw(v1, lo(gv_intr_mask_reg), v1);
    r.lhu(a1, 0, v0);
    r.lhu(a2, 0, v1);
    r.lui(a0, hi(txt_intr_unserved));
    r.addiu(a0, a0, lo(txt_intr_unserved));
    JAL(rg_print, r.nop());
  BLOCK(0x80120E24, 7)                                   // count again from 0, acknowledge everything
    r.lui(v0, words_hi);
    r.sw(zero, lo(gv_intr_unserved), v0);
    r.lui(v0, words_hi);
    r.lw(v0, lo(gv_intr_status_reg), v0);
    r.nop();
    J(0x80120E48, r.sh(zero, 0, v0));
  BLOCK(0x80120E40, 2)                                   // nothing unmasked pending
    r.lui(v0, words_hi);
    r.sw(zero, lo(gv_intr_unserved), v0);
  BLOCK(0x80120E48, 2)
    JAL(rg_bios_return_from_exception, r.sh(zero, in_dispatch, s1));
  BLOCK(0x80120E50, 8)
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// Set-callback: a0 = source s (0..10), a1 = routine r or 0; v0 = the previous routine.
// 40-byte frame: s0 at sp+16 (s), s1 +20 (r), s2 +24 (the previous routine), s3 +28 (the
// mask kept while every source is masked), s4 +32 (0x80130000 + 4s: the callback entry
// sits at +0x3B5C), ra +36. A source above 10 has no entry: nothing changes and v0 = 0.
// Nothing changes either while the service is stopped or when r is already installed.
// Installing sets bit s of the enabled bits and of the mask, removing clears both; source
// 0 tells the kernel through B 0x5B and C 0x0A(3, flag), sources 4-6 through
// C 0x0A(s - 4, flag), flag = 1 when r is 0.
PSX_ROUTINE(80120E70)
  BLOCK(0x80120E70, 12)
    r.addiu(sp, sp, -40);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s4, 32, sp);
    r.sw(ra, 36, sp);
    r.sw(s2, 24, sp);
    r.sw(s3, 28, sp);
    r.sltiu(v0, a0, last_source + 1);
    BEQ(v0, zero, 0x80120F94, r.move(s2, zero));        // no such source: v0 = 0
  BLOCK(0x80120EA0, 7)
    r.sll(v0, s0, 2);
    r.lui(v1, state_hi);
    r.addu(s4, v0, v1);
    r.lw(s2, lo(callbacks), s4);
    r.lui(v0, state_hi);
    BEQ(s1, s2, 0x80120F94, r.addiu(v1, zero, 1));     // already installed
  BLOCK(0x80120EBC, 4)
    r.lhu(v0, lo(gv_intr_state) + started, v0);
    r.sllv(v1, v1, s0);                                  // bit s
    BEQ(v0, zero, 0x80120F94, r.lui(v0, words_hi));    // stopped: nothing
  BLOCK(0x80120ECC, 7)                                   // mask every source while changing
    r.lw(v0, lo(gv_intr_mask_reg), v0);
    r.lui(a0, state_hi);
    r.lhu(s3, 0, v0);
    r.sh(zero, 0, v0);
    r.lhu(v0, lo(enabled), a0);
    BEQ(s1, zero, 0x80120EF8, r.sw(s1, lo(callbacks), s4));
  BLOCK(0x80120EE8, 4)                                   // installed: enabled and mask bit on
    r.or_(v0, v0, v1);
    r.sh(v0, lo(enabled), a0);
    J(0x80120F08, r.or_(s3, s3, v1));
  BLOCK(0x80120EF8, 4)                                   // removed: both off
    r.nor(v1, zero, v1);
    r.and_(v0, v0, v1);
    r.sh(v0, lo(enabled), a0);
    r.and_(s3, s3, v1);
  // ---- the kernel's notification ----
  BLOCK(0x80120F08, 3)
    r.addiu(v0, zero, 4);
    BEQ(s0, v0, 0x80120F48, r.addiu(v0, zero, 5));
  BLOCK(0x80120F14, 2)
    BEQ(s0, v0, 0x80120F60, r.addiu(v0, zero, 6));
  BLOCK(0x80120F1C, 2)
    BEQ(s0, v0, 0x80120F78, r.nop());
  BLOCK(0x80120F24, 2)                                   // no other source has one
    BNE(s0, zero, 0x80120F84, r.nop());
  BLOCK(0x80120F2C, 2)                                   // source 0, the vertical blank: counter 3
    JAL(rg_bios_b5b, r.sltiu(a0, s1, 1));
  BLOCK(0x80120F34, 3)
    r.addiu(a0, zero, 3);
    JAL(rg_bios_c0a, r.sltiu(a1, s1, 1));
  BLOCK(0x80120F40, 2)
    J(0x80120F84, r.nop());
  BLOCK(0x80120F48, 4)                                   // source 4: counter 0
    r.move(a0, zero);
    r.sltiu(a1, s1, 1);
    JAL(rg_bios_c0a, r.nop());
  BLOCK(0x80120F58, 2)
    J(0x80120F84, r.nop());
  BLOCK(0x80120F60, 4)                                   // source 5: counter 1
    r.addiu(a0, zero, 1);
    r.sltiu(a1, s1, 1);
    JAL(rg_bios_c0a, r.nop());
  BLOCK(0x80120F70, 2)
    J(0x80120F84, r.nop());
  BLOCK(0x80120F78, 3)                                   // source 6: counter 2
    r.addiu(a0, zero, 2);
    JAL(rg_bios_c0a, r.sltiu(a1, s1, 1));
  BLOCK(0x80120F84, 4)                                   // the mask back, bit s changed
    r.lui(v0, words_hi);
    r.lw(v0, lo(gv_intr_mask_reg), v0);
    r.nop();
    r.sh(s3, 0, v0);
  BLOCK(0x80120F94, 1)
    r.move(v0, s2);
  BLOCK(0x80120F98, 8)
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// Stop: v0 = 0 when the service is stopped already, else gv_intr_state. 24-byte frame, s0
// at sp+16 (gv_intr_state), ra at sp+20. Keeps the mask and the DMA control word, masks
// and acknowledges every source, disables every DMA channel and gives the kernel its
// default exit back; the critical section it enters stays open.
PSX_ROUTINE(80120FB8)
  BLOCK(0x80120FB8, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.lui(s0, state_hi);
    r.addiu(s0, s0, lo(gv_intr_state));
    r.sw(ra, 20, sp);
    r.lhu(v0, started, s0);
    r.nop();
    BEQ(v0, zero, 0x80121048, r.move(v0, zero));
  BLOCK(0x80120FDC, 2)
    JAL(rg_enter_critical, r.nop());
  BLOCK(0x80120FE4, 23)
    r.lui(v0, words_hi);
    r.lw(v0, lo(gv_intr_mask_reg), v0);
    r.lui(v1, words_hi);
    r.lw(v1, lo(gv_dma_ctrl_reg), v1);
    r.lhu(a0, 0, v0);
    r.lw(a1, 0, v1);
    r.sh(a0, saved_mask, s0);
    r.sw(a1, saved_dma_ctrl, s0);
    r.lui(a0, words_hi);
    r.lw(a0, lo(gv_intr_status_reg), a0);
    r.sh(zero, 0, v0);                                   // mask 0
    r.lhu(a1, 0, v0);
    r.nop();
    r.sh(a1, 0, a0);                                     // acknowledge everything
    r.lui(v1, words_hi);
    r.lw(v1, lo(gv_dma_ctrl_reg), v1);
    r.lui(a0, 0x7777);
    r.lw(v0, 0, v1);
    r.ori(a0, a0, 0x7777);
    r.and_(v0, v0, a0);                                  // every channel's enable off
    r.sw(v0, 0, v1);
    JAL(rg_bios_set_default_exit, r.nop());
  BLOCK(0x80121040, 2)
    r.sh(zero, started, s0);
    r.move(v0, s0);
  BLOCK(0x80121048, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Restart: v0 = 0 when the service runs, else gv_intr_state. 24-byte frame, s0 at sp+16
// (gv_intr_state), ra at sp+20. Installs the exit buffer of the last start again, puts
// back the mask and DMA control word the stop kept and leaves the critical section.
PSX_ROUTINE(80121058)
  BLOCK(0x80121058, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.lui(s0, state_hi);
    r.addiu(s0, s0, lo(gv_intr_state));
    r.sw(ra, 20, sp);
    r.lhu(v0, started, s0);
    r.nop();
    BNE(v0, zero, 0x801210BC, r.nop());
  BLOCK(0x8012107C, 2)
    JAL(rg_bios_set_custom_exit, r.addiu(a0, s0, exit_buf));
  BLOCK(0x80121084, 12)
    r.addiu(v0, zero, 1);
    r.sh(v0, started, s0);
    r.lui(v0, words_hi);
    r.lw(v0, lo(gv_intr_mask_reg), v0);
    r.lhu(v1, saved_mask, s0);
    r.lui(a0, words_hi);
    r.sh(v1, 0, v0);
    r.lw(a0, lo(gv_dma_ctrl_reg), a0);
    r.lw(v0, saved_dma_ctrl, s0);
    r.nop();
    JAL(rg_exit_critical, r.sw(v0, 0, a0));
  BLOCK(0x801210B4, 2)
    J(0x801210C0, r.move(v0, s0));
  BLOCK(0x801210BC, 1)
    r.move(v0, zero);
  BLOCK(0x801210C0, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
