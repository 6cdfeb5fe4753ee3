// Sequences the CD-ROM library's command waits and its drive handler share.
//
// CD_SERVE(C, ready_reg, done_reg): the drive service from the call of the interrupt core at
// C: while the core answers non-zero (kept in s0), the ready callback when bit 2 is set
// (a0 = gv_cd_ready_result, a1 = ready_reg), then the done callback when bit 1 is set
// (a0 = gv_cd_done_result, a1 = done_reg), each when its word is not 0; then the core again.
// A zero answer goes on at C + 0x78. The callbacks return to C + 0x40 and C + 0x70.
//
// CD_WAIT_PASS(P, test, epilogue): one pass of a wait loop from P. The time-out check:
// gv_cd_wait_deadline below the vertical-blank count, or gv_cd_wait_polls above 0x3C0000
// before its increment, prints the banner and the message (label, the last command's name, the
// names of the done and ready results), puts the drive interface back to idle and leaves for
// `epilogue` with v0 = -1. Otherwise, inside the interrupt dispatcher, the drive is served
// (s1 -> the index register, s2 the bank it held, s3 / s4 the ready / done response buffers)
// and the bank put back; then `test`. The calls return to P + 8 (vertical-blank count),
// P + 0x58 (banner), P + 0xA4 (message), P + 0xAC (abort), P + 0xC8 (dispatcher flag) and as
// CD_SERVE at P + 0xE8. The pass uses the stack word at sp + 16 (the message's fifth value);
// it ends at P + 0x168.
//
// CD_COPY_RESPONSE(B, src, dst): the 8 response bytes at src copied byte by byte to the
// address in dst (v1, a0, a1 and v0 used); 9 instructions from B.
#pragma once

#include "psx_routine.h"
#include "guest/region/cdrom.h"
#include "guest/region/console.h"
#include "guest/region/system.h"
#include "guest/region/time.h"

namespace region_cd {
using namespace psx;
using namespace region;

// The library's initialised words share one upper half.
constexpr uint32_t cd_data_hi = hi(gv_cd_done_callback);
static_assert(hi(gv_cd_last_command) == cd_data_hi && hi(gv_cd_done_result) == cd_data_hi &&
              hi(gv_cd_ready_result) == cd_data_hi && hi(gv_cd_command_names) == cd_data_hi &&
              hi(gv_cd_intr_names) == cd_data_hi && hi(gv_cd_end_result) == cd_data_hi);
static_assert(hi(gv_cd_wait_deadline) == hi(gv_cd_wait_polls) && hi(gv_cd_wait_label) == hi(gv_cd_wait_polls));
constexpr uint32_t cd_polls_limit = cd_wait_passes + 1;   // a count before the increment below it goes on
}  // namespace region_cd

#define CD_SERVE(C, ready_reg, done_reg)                                  \
  BLOCK((C), 2)                                                           \
    JAL(rg_cd_intr_core, r.nop());                                        \
  BLOCK((C) + 0x08, 2)                                                    \
    BEQ(v0, zero, (C) + 0x78, r.move(s0, v0));                            \
  BLOCK((C) + 0x10, 3)                    /* a data event */              \
    r.andi(v0, s0, 4);                                                    \
    BEQ(v0, zero, (C) + 0x40, r.nop());                                   \
  BLOCK((C) + 0x1C, 5)                                                    \
    r.lui(v0, hi(gv_cd_ready_callback));                                  \
    r.lw(v0, lo(gv_cd_ready_callback), v0);                               \
    r.nop();                                                              \
    BEQ(v0, zero, (C) + 0x40, r.nop());                                   \
  BLOCK((C) + 0x30, 4)                                                    \
    r.lui(a0, hi(gv_cd_ready_result));                                    \
    r.lbu(a0, lo(gv_cd_ready_result), a0);                                \
    JALR(ra, v0, r.move(a1, ready_reg));                                  \
  BLOCK((C) + 0x40, 3)                    /* a final result */            \
    r.andi(v0, s0, 2);                                                    \
    BEQ(v0, zero, (C) + 0x70, r.nop());                                   \
  BLOCK((C) + 0x4C, 5)                                                    \
    r.lui(v0, hi(gv_cd_done_callback));                                   \
    r.lw(v0, lo(gv_cd_done_callback), v0);                                \
    r.nop();                                                              \
    BEQ(v0, zero, (C) + 0x70, r.nop());                                   \
  BLOCK((C) + 0x60, 4)                                                    \
    r.lui(a0, hi(gv_cd_done_result));                                     \
    r.lbu(a0, lo(gv_cd_done_result), a0);                                 \
    JALR(ra, v0, r.move(a1, done_reg));                                   \
  BLOCK((C) + 0x70, 2)                    /* the next interrupt */        \
    J((C), r.nop());

#define CD_WAIT_PASS(P, test, epilogue)                                   \
  BLOCK((P), 2)                           /* the time-out check */        \
    JAL(rg_frame_sync, r.li(a0, static_cast<uint32_t>(-1)));              \
  BLOCK((P) + 0x08, 6)                                                    \
    r.lui(v1, hi(gv_cd_wait_deadline));                                   \
    r.lw(v1, lo(gv_cd_wait_deadline), v1);                                \
    r.nop();                                                              \
    r.slt(v1, v1, v0);                                                    \
    BNE(v1, zero, (P) + 0x48, r.nop());                                   \
  BLOCK((P) + 0x20, 10)                                                   \
    r.lui(v1, hi(gv_cd_wait_polls));                                      \
    r.lw(v0, lo(gv_cd_wait_polls), v1);                                   \
    r.nop();                                                              \
    r.addiu(a0, v0, 1);                                                   \
    r.sw(a0, lo(gv_cd_wait_polls), v1);                                   \
    r.lui(v1, hi(region_cd::cd_polls_limit));                             \
    r.ori(v1, v1, region_cd::cd_polls_limit & 0xFFFF);                    \
    r.slt(v0, v0, v1);                                                    \
    BNE(v0, zero, (P) + 0xB4, r.nop());                                   \
  BLOCK((P) + 0x48, 4)                    /* timed out */                 \
    r.la(a0, txt_cd_timeout_banner);                                      \
    JAL(rg_console_text, r.nop());                                        \
  BLOCK((P) + 0x58, 19)                                                   \
    r.lui(t0, region_cd::cd_data_hi);                                     \
    r.lbu(v0, lo(gv_cd_last_command), t0);                                \
    r.lbu(v1, lo(gv_cd_done_result), t0);                                 \
    r.lbu(a0, lo(gv_cd_ready_result), t0);                                \
    r.sll(v0, v0, 2);                                                     \
    r.sll(v1, v1, 2);                                                     \
    r.sll(a0, a0, 2);                                                     \
    r.addu(a0, a0, t0);                                                   \
    r.lw(a0, lo(gv_cd_intr_names), a0);                                   \
    r.addu(v0, v0, t0);                                                   \
    r.lw(a2, lo(gv_cd_command_names), v0);                                \
    r.addu(v1, v1, t0);                                                   \
    r.lw(a3, lo(gv_cd_intr_names), v1);                                   \
    r.sw(a0, 16, sp);                                                     \
    r.lui(a1, hi(gv_cd_wait_label));                                      \
    r.lw(a1, lo(gv_cd_wait_label), a1);                                   \
    r.lui(a0, hi(txt_cd_timeout));                                        \
    JAL(rg_print, r.addiu(a0, a0, lo(txt_cd_timeout)));                   \
  BLOCK((P) + 0xA4, 2)                                                    \
    JAL(rg_cd_abort, r.nop());                                            \
  BLOCK((P) + 0xAC, 2)                                                    \
    J((epilogue), r.li(v0, static_cast<uint32_t>(-1)));                   \
  BLOCK((P) + 0xB4, 5)                    /* inside the dispatcher? */    \
    r.lui(s3, hi(gv_cd_ready_response));                                  \
    r.addiu(s3, s3, lo(gv_cd_ready_response));                            \
    r.lui(s4, hi(gv_cd_done_response));                                   \
    JAL(rg_in_dispatch, r.addiu(s4, s4, lo(gv_cd_done_response)));        \
  BLOCK((P) + 0xC8, 2)                                                    \
    BEQ(v0, zero, (test), r.nop());                                       \
  BLOCK((P) + 0xD0, 6)                    /* serve the drive */           \
    r.lui(v0, hi(gv_cd_reg_index));                                       \
    r.lw(s1, lo(gv_cd_reg_index), v0);                                    \
    r.nop();                                                              \
    r.lbu(v0, 0, s1);                                                     \
    r.nop();                                                              \
    r.andi(s2, v0, 3);                                                    \
  CD_SERVE((P) + 0xE8, s3, s4)                                            \
  BLOCK((P) + 0x160, 2)                   /* the bank put back */         \
    J((test), r.sb(s2, 0, s1));

#define CD_COPY_RESPONSE(B, src, dst)                                     \
  BLOCK((B), 4)                                                           \
    r.lui(v1, hi(src));                                                   \
    r.addiu(v1, v1, lo(src));                                             \
    r.addiu(a0, v1, 8);                                                   \
    r.move(a1, dst);                                                      \
  BLOCK((B) + 0x10, 5)                                                    \
    r.lbu(v0, 0, v1);                                                     \
    r.addiu(v1, v1, 1);                                                   \
    r.sb(v0, 0, a1);                                                      \
    BNE(v1, a0, (B) + 0x10, r.addiu(a1, a1, 1));
