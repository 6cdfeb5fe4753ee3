// Sector data from the drive into memory on DMA channel 3, and the drive's audio volumes:
// the waited transfer (0x8011F00C), the chopped transfer (0x8011F10C), the wait for the end of
// a transfer (0x8011EEA4), the volume setter (0x8011EA2C) and the exported front ends
// 0x8011DACC, 0x8011DAEC, 0x8011DB0C, 0x8011DB2C and 0x8011DB50.
//
// A transfer asks the drive for sector data (bank 0, request 0x80), sets the bus timing and
// delay, enables channel 3 (bit 15 of the DMA control register, read-modify-write), gives the
// destination and the word count (one block), waits without a time-out for the drive's
// data-available bit (index register bit 6) and starts the channel: the waited transfer with
// 0x11000000, spinning without a time-out on the busy bit, then the bus delay back to 0x1325;
// the chopped one with 0x11400100, returning while the data moves. The channel's registers
// are reached through the pointer words gv_cd_reg_dma_enable .. gv_cd_reg_dma_chan.
//
// The wait for the end arms the library's wait time-out (960 blanks from now, passes from 0,
// its own label) also in poll mode, and then in every pass takes the blank count, counts the
// pass and looks at the busy bit before it decides on a time-out: a transfer that has ended
// answers 0 even when the deadline has passed.
#include "psx_routine.h"
#include "guest/region/cdrom.h"
#include "guest/region/system.h"
#include "guest/region/time.h"
#include "region/main/cdrom/cd_front.h"
#include "region/main/cdrom/cd_steps.h"

using namespace psx;
using namespace region;
using cd_steps::reg_ptr;

namespace {
constexpr uint16_t wait_hi = hi(gv_cd_wait_deadline);
static_assert(hi(gv_cd_wait_polls) == wait_hi && hi(gv_cd_wait_label) == wait_hi);
constexpr uint16_t words_hi = hi(gv_cd_done_result);
static_assert(hi(gv_cd_last_command) == words_hi && hi(gv_cd_intr_names) == words_hi &&
              hi(gv_cd_command_names) == words_hi);

// Bank 0 and the request for sector data. 8 instructions.
PSX_INLINE void request_data(Cpu& r) {
    reg_ptr(r, gv_cd_reg_index);
    r.nop();
    r.sb(zero, 0, v0);
    reg_ptr(r, gv_cd_reg_intr);
    r.addiu(v1, zero, cd_request_data);
    r.sb(v1, 0, v0);
}

// *word := value (a word store). 4 or 5 instructions.
PSX_INLINE void store_reg(Cpu& r, uint32_t word, uint32_t value) {
    reg_ptr(r, word);
    r.li(v1, value);
    r.sw(v1, 0, v0);
}

// Channel 3 enabled in the DMA control register, the destination a0 and one block of a1 words;
// then v0 := the index register, for the wait for data. 19 instructions.
PSX_INLINE void set_up_channel(Cpu& r) {
    r.lui(v1, hi(gv_cd_reg_dma_enable));
    r.lw(v1, lo(gv_cd_reg_dma_enable), v1);
    r.nop();
    r.lw(v0, 0, v1);
    r.nop();
    r.ori(v0, v0, cd_dma_enable_bit);
    r.sw(v0, 0, v1);
    reg_ptr(r, gv_cd_reg_dma_addr);
    r.nop();
    r.sw(a0, 0, v0);
    reg_ptr(r, gv_cd_reg_dma_block);
    r.lui(v1, 1);
    r.or_(v1, a1, v1);
    r.sw(v1, 0, v0);
    reg_ptr(r, gv_cd_reg_index);
    r.nop();
}
}  // namespace

// The wait for sector data at block L: the index register (v0) read as a byte until bit 6 is
// set, without a time-out.
#define CD_AWAIT_DATA(L)                            \
  BLOCK(L, 5)                                       \
    r.lbu(v1, 0, v0);                               \
    r.nop();                                        \
    r.andi(v1, v1, cd_index_data);                  \
    BEQ(v1, zero, L, r.nop())

// Waited transfer: a0 = destination, a1 = words; returns with the words in memory; v0 = 0.
PSX_ROUTINE(8011F00C)
  BLOCK(0x8011F00C, 36)
    request_data(r);
    store_reg(r, gv_cd_reg_bus_timing, cd_bus_timing_waited);
    store_reg(r, gv_cd_reg_bus_delay, cd_bus_delay_transfer);
    set_up_channel(r);
  CD_AWAIT_DATA(0x8011F09C);
  BLOCK(0x8011F0B0, 5)                               // the burst starts
    reg_ptr(r, gv_cd_reg_dma_chan);
    r.li(v1, cd_dma_burst);
    r.sw(v1, 0, v0);
    r.lui(v1, 0x0100);                               // the busy bit
  BLOCK(0x8011F0C4, 5)                               // until it has ended, without a time-out
    r.lw(a0, 0, v0);
    r.nop();
    r.and_(a0, a0, v1);
    BNE(a0, zero, 0x8011F0C4, r.nop());
  BLOCK(0x8011F0D8, 6)
    store_reg(r, gv_cd_reg_bus_delay, cd_bus_delay_normal);
    JR(ra, r.move(v0, zero));
PSX_END

// Chopped transfer: a0 = destination, a1 = words; returns with the transfer running (its end
// runs the channel-3 handler); v0 = 0.
PSX_ROUTINE(8011F10C)
  BLOCK(0x8011F10C, 36)
    request_data(r);
    store_reg(r, gv_cd_reg_bus_timing, cd_bus_timing_chopped);
    store_reg(r, gv_cd_reg_bus_delay, cd_bus_delay_normal);
    set_up_channel(r);
  CD_AWAIT_DATA(0x8011F19C);
  BLOCK(0x8011F1B0, 10)                              // started; the control read once more
    reg_ptr(r, gv_cd_reg_dma_chan);
    r.li(v1, cd_dma_chopped);
    r.sw(v1, 0, v0);
    r.lw(v1, 0, v0);
    r.nop();
    r.sw(v1, -8, sp);                                // a temporary below the stack pointer
    JR(ra, r.move(v0, zero));
PSX_END
#undef CD_AWAIT_DATA

// Wait for the end of a channel-3 transfer: a0 = 0 wait, else poll once. v0 = 0 no transfer
// running, 1 running (poll only), -1 timed out (after the messages and the abort). 40-byte
// frame: the fifth print argument at sp+16, s0 at sp+24 (the mode), s1 at sp+28 (the channel
// control register), ra at sp+32.
PSX_ROUTINE(8011EEA4)
  BLOCK(0x8011EEA4, 10)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(s1, 28, sp);
    r.lui(s1, hi(gv_cd_reg_dma_chan));
    r.lw(s1, lo(gv_cd_reg_dma_chan), s1);
    r.sw(ra, 32, sp);
    r.addiu(a0, zero, -1);
    JAL(rg_frame_sync, r.nop());
  BLOCK(0x8011EECC, 9)                               // the time-out armed
    r.lui(v1, wait_hi);
    r.addiu(v0, v0, cd_wait_blanks);
    r.sw(v0, lo(gv_cd_wait_deadline), v1);
    r.la(v0, txt_cd_label_dma);
    r.sw(zero, lo(gv_cd_wait_polls), v1);
    r.sw(v0, lo(gv_cd_wait_label), v1);
    J(0x8011EF08, r.nop());
  BLOCK(0x8011EEF0, 2)                               // running and not timed out: poll mode?
    BEQ(s0, zero, 0x8011EF08, r.nop());
  BLOCK(0x8011EEF8, 2)
    J(0x8011EFB4, r.addiu(v0, zero, 1));
  BLOCK(0x8011EF00, 2)                               // ended
    J(0x8011EFB4, r.move(v0, zero));
  BLOCK(0x8011EF08, 3)                               // a pass: the blank count
    r.addiu(a0, zero, -1);
    JAL(rg_frame_sync, r.nop());
  BLOCK(0x8011EF14, 9)                               // the pass counted; the busy bit first
    r.lui(v1, wait_hi);
    r.lw(a2, lo(gv_cd_wait_polls), v1);
    r.lw(a0, 0, s1);
    r.addiu(a1, a2, 1);
    r.sw(a1, lo(gv_cd_wait_polls), v1);
    r.lui(a1, 0x0100);
    r.and_(a0, a0, a1);
    BEQ(a0, zero, 0x8011EF00, r.lw(a0, lo(gv_cd_wait_deadline), v1));
  BLOCK(0x8011EF38, 4)                               // the deadline, then the passes
    r.lui(a1, hi(cd_wait_passes));
    r.slt(a0, a0, v0);
    BNE(a0, zero, 0x8011EF50, r.slt(a2, a1, a2));
  BLOCK(0x8011EF48, 2)
    BEQ(a2, zero, 0x8011EEF0, r.nop());
  BLOCK(0x8011EF50, 3)                               // timed out: the banner
    r.lui(a0, hi(txt_cd_timeout_banner));
    JAL(rg_console_text, r.addiu(a0, a0, lo(txt_cd_timeout_banner)));
  BLOCK(0x8011EF5C, 19)                              // the message: label, command, results
    r.lui(v1, words_hi);
    r.lbu(v0, lo(gv_cd_ready_result), v1);
    r.lbu(a3, lo(gv_cd_done_result), v1);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lw(v0, lo(gv_cd_intr_names), v0);
    r.sll(a3, a3, 2);
    r.addu(a3, a3, v1);
    r.lw(a3, lo(gv_cd_intr_names), a3);
    r.lbu(a2, lo(gv_cd_last_command), v1);
    r.sw(v0, 16, sp);
    r.sll(a2, a2, 2);
    r.addu(a2, a2, v1);
    r.lw(a2, lo(gv_cd_command_names), a2);
    r.lui(a1, wait_hi);
    r.lw(a1, lo(gv_cd_wait_label), a1);
    r.lui(a0, hi(txt_cd_timeout));
    JAL(rg_print, r.addiu(a0, a0, lo(txt_cd_timeout)));
  BLOCK(0x8011EFA8, 2)
    JAL(rg_cd_abort, r.nop());
  BLOCK(0x8011EFB0, 1)
    r.addiu(v0, zero, -1);
  BLOCK(0x8011EFB4, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// Audio mixing: the four volumes of the block at a0 to the drive; v0 = 0. A leaf.
PSX_ROUTINE(8011EA2C)
  BLOCK(0x8011EA2C, 34)
    cd_steps::set_volumes(r, a0, 0);
    JR(ra, r.move(v0, zero));
PSX_END

// Front ends, 24-byte frame with ra at sp+16: the volume setter (v0 = 1), the two transfers
// (v0 = 1 when the callee answers 0), the channel-3 handler (a0; v0 = the previous one) and
// the wait (a0; its v0).
PSX_ROUTINE(8011DACC)
  CD_FRONT(0x8011DACC, rg_cd_set_volumes, r.addiu(v0, zero, 1))
PSX_END

#define CD_TRANSFER_FRONT(X, callee)                \
  PSX_ROUTINE(X)                                    \
    CD_FRONT(0x##X, callee, r.sltiu(v0, v0, 1))     \
  PSX_END

CD_TRANSFER_FRONT(8011DAEC, rg_cd_dma_sector)
CD_TRANSFER_FRONT(8011DB0C, rg_cd_dma_sector_chopped)
#undef CD_TRANSFER_FRONT

PSX_ROUTINE(8011DB2C)
  BLOCK(0x8011DB2C, 5)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.move(a1, a0);
    JAL(rg_set_dma_front, r.addiu(a0, zero, cd_dma_channel));
  BLOCK(0x8011DB40, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8011DB50)
  CD_FORWARD(0x8011DB50, rg_cd_dma_end_wait)
PSX_END
