// The lowest layer of the motion-decoder driver: sending an input block through DMA
// channel 0 (guest 0x801363A4), starting an output transfer on channel 1 (0x80136434), the
// two busy waits in front of them (0x801364C0, 0x80136554; decoder_io.h), the status read
// (0x801365E8) and the recovery after a wait's time-out (0x80136600).
//
// Every register is reached through its pointer word in the overlay's data
// (gv_dma0_addr_reg .. gv_dma_enable_reg), loaded again at every use. Block control is
// ((n >> 5) << 16) | 0x20: n >> 5 blocks of 32 words, so a remainder of n mod 32 words
// never moves.
//
// Send (a0 = block, a1 = n): the input wait (its result is not looked at), DMA control |=
// 0x88, channel 0 address := block + 4, block control, the command register := word 0 of
// the block, channel 0 control := 0x01000201. Output (a0 = destination, a1 = n): the
// output wait, DMA control |= 0x88, channel 1 control := 0 (stopped), address :=
// destination, block control, control := 0x01000200. Frames: 32 bytes, s0 (n) at sp+16,
// s1 (block or destination) at sp+20, ra at sp+24.
//
// Recovery (a0 = the wait's name): res_printf(gv_dec_msg_timeout, name), then the register
// sequence of the mode-1 reset: decoder control := 0x80000000, channel 0 and channel 1
// control := 0, one read of channel 1 control (not used), decoder control := 0x60000000;
// v0 = 0. Frame: 24 bytes, ra at sp+16.
#include "slot_a/movieplayer/decoder_io.h"

using namespace psx;

namespace {
constexpr uint16_t regs_hi = hi(gv_dma0_addr_reg);
static_assert(hi(gv_dma0_block_reg) == regs_hi && hi(gv_dma0_ctrl_reg) == regs_hi && hi(gv_dma1_addr_reg) == regs_hi &&
              hi(gv_dma1_block_reg) == regs_hi && hi(gv_dma1_ctrl_reg) == regs_hi && hi(gv_dec_data_reg) == regs_hi &&
              hi(gv_dec_ctrl_reg) == regs_hi && hi(gv_dma_enable_reg) == regs_hi);
constexpr uint16_t start0_hi = dma0_ctrl_start >> 16, start0_lo = dma0_ctrl_start & 0xFFFF;
constexpr uint16_t start1_hi = dma1_ctrl_start >> 16, start1_lo = dma1_ctrl_start & 0xFFFF;

struct InputWait {
    static constexpr uint32_t code = mv_dec_in_wait;
    static constexpr uint32_t reg = gv_dec_ctrl_reg;          // status: bit 29 busy
    static constexpr uint16_t busy = dec_status_busy >> 16;
    static constexpr uint32_t name = gv_dec_name_in_wait;
};
struct OutputWait {
    static constexpr uint32_t code = mv_dec_out_wait;
    static constexpr uint32_t reg = gv_dma1_ctrl_reg;         // channel 1 control: bit 24 running
    static constexpr uint16_t busy = dma_ctrl_running >> 16;
    static constexpr uint32_t name = gv_dec_name_out_wait;
};
}  // namespace

// A transfer's first block (7 instructions at B): the 32-byte frame, s1 := a0 and s0 := a1
// kept across the call of the transfer's busy wait WAIT.
#define MV_XFER_PROLOGUE(B, WAIT)                         \
  BLOCK((B), 7)                                           \
    r.addiu(sp, sp, -32);                                 \
    r.sw(s1, 20, sp);                                     \
    r.move(s1, a0);                                       \
    r.sw(s0, 16, sp);                                     \
    r.sw(ra, 24, sp);                                     \
    JAL((WAIT), r.move(s0, a1));

// 7 instructions: the decoder's two DMA channels enabled in DMA control (|= 0x88).
#define MV_DMA_ENABLE_DEC()                               \
    r.lui(v1, regs_hi);                                   \
    r.lw(v1, lo(gv_dma_enable_reg), v1);                  \
    r.nop();                                              \
    r.lw(v0, 0, v1);                                      \
    r.nop();                                              \
    r.ori(v0, v0, dma_enable_dec_bits);                   \
    r.sw(v0, 0, v1);

// ---- send an input block ----
PSX_ROUTINE(801363A4, 801363C0)
  MV_XFER_PROLOGUE(0x801363A4, mv_dec_in_wait)       // s1 = the block, s0 = n
  BLOCK(0x801363C0, 29)                               // the wait's result is not looked at
    MV_DMA_ENABLE_DEC()                               // DMA control |= 0x88
    r.lui(a0, regs_hi);
    r.lw(v0, lo(gv_dma0_addr_reg), a0);
    r.addiu(v1, s1, 4);
    r.sw(v1, 0, v0);                                  // address: the parameters after word 0
    r.lw(v1, lo(gv_dma0_block_reg), a0);
    r.srl(v0, s0, 5);
    r.sll(v0, v0, 16);
    r.ori(v0, v0, dma_block_words);
    r.sw(v0, 0, v1);                                  // n >> 5 blocks of 32 words
    r.lw(v1, lo(gv_dec_data_reg), a0);
    r.lw(v0, 0, s1);
    r.nop();
    r.sw(v0, 0, v1);                                  // the command word, by the CPU
    r.lw(v1, lo(gv_dma0_ctrl_reg), a0);
    r.lui(v0, start0_hi);
    r.ori(v0, v0, start0_lo);
    r.sw(v0, 0, v1);                                  // start channel 0
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- start an output transfer ----
PSX_ROUTINE(80136434, 80136450)
  MV_XFER_PROLOGUE(0x80136434, mv_dec_out_wait)      // s1 = the destination, s0 = n
  BLOCK(0x80136450, 28)
    MV_DMA_ENABLE_DEC()                               // DMA control |= 0x88
    r.lui(a0, regs_hi);
    r.lw(v0, lo(gv_dma1_ctrl_reg), a0);
    r.nop();
    r.sw(zero, 0, v0);                                // stop channel 1 before programming it
    r.lw(v0, lo(gv_dma1_addr_reg), a0);
    r.nop();
    r.sw(s1, 0, v0);
    r.lw(v1, lo(gv_dma1_block_reg), a0);
    r.srl(v0, s0, 5);
    r.sll(v0, v0, 16);
    r.ori(v0, v0, dma_block_words);
    r.sw(v0, 0, v1);
    r.lw(v1, lo(gv_dma1_ctrl_reg), a0);
    r.lui(v0, start1_hi);
    r.ori(v0, v0, start1_lo);
    r.sw(v0, 0, v1);                                  // start channel 1
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- busy waits ----
PSX_ROUTINE_USING(801364C0, movie::busy_wait<InputWait>, 8013651C)
PSX_ROUTINE_USING(80136554, movie::busy_wait<OutputWait>, 801365B0)

// ---- status read ----
PSX_ROUTINE(801365E8)
  BLOCK(0x801365E8, 6)
    r.lui(v0, regs_hi);
    r.lw(v0, lo(gv_dec_ctrl_reg), v0);
    r.nop();
    r.lw(v0, 0, v0);
    JR(ra, r.nop());
PSX_END

// ---- recovery after a time-out ----
PSX_ROUTINE(80136600, 8013661C)
  BLOCK(0x80136600, 7)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.move(a1, a0);                                   // the wait's name
    r.la(a0, gv_dec_msg_timeout);
    JAL(res_printf, r.nop());
  BLOCK(0x8013661C, 23)
    MV_DEC_RESET_AND_STOP()
    r.lui(v1, regs_hi);
    r.lw(v1, lo(gv_dma1_ctrl_reg), v1);
    r.move(v0, zero);                                 // the result
    r.lw(v1, 0, v1);                                  // channel 1 control read once, not used
    r.lui(a0, regs_hi);
    r.lw(a0, lo(gv_dec_ctrl_reg), a0);
    r.lui(v1, dec_ctrl_requests_on >> 16);
    r.sw(v1, 0, a0);                                  // requests on again
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

#undef MV_XFER_PROLOGUE
#undef MV_DMA_ENABLE_DEC
