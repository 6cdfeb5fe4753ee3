// The entry routines of the motion-decoder driver: the reset (guest 0x80136000) and the
// reset by mode (0x801362B4), the replacement of the quantisation tables (0x801360C0), the
// decode start (0x80136158), the output start (0x801361D4) and the installers of the
// channel 0 and channel 1 completion routines (0x8013626C, 0x80136290; decoder_io.h). The
// transfers and waits they use are in decoder_io.cpp.
//
// Reset (a0 = mode): mode 0 first calls res_reset_callbacks (a0 still 0), then any mode
// goes to the reset by mode. Frame: 24 bytes, s0 (the mode) at sp+16, ra at sp+20.
//
// Reset by mode (a0 = mode): decoder control := 0x80000000, channel 0 and channel 1
// control := 0; mode 0 then turns the decoder's requests on (0x60000000) and sends
// gv_dec_quant_block and gv_dec_scale_block (32 parameter words each); mode 1 reads channel
// 1 control once (not used) and turns the requests on. Any other mode only prints
// gv_dec_msg_bad_mode with it. Frame: 24 bytes, ra at sp+16.
//
// Tables (a0 = 32 words): words 0-15 copied to 0x801366D4 and words 16-31 to 0x80136714
// (the parameters of gv_dec_quant_block), a counter running from 15 down to -1 for each
// half; then both table blocks are sent; v0 = a0. Frame: 24 bytes, s0 (the table) at sp+16,
// ra at sp+20.
//
// Decode start (a0 = input buffer, a1 = flags): word 0 of the buffer, the decode command,
// gets bit 27 cleared when flags bit 0 is set and set otherwise (written back), then bit 25
// set when flags bit 1 is set and cleared otherwise (read again, written back); the buffer
// goes to the decoder with n = the command's low half. Frame: 24 bytes, ra at sp+16.
//
// Output start (a0 = destination, a1 = words): func_80136434 with the same arguments.
// Frame: 24 bytes, ra at sp+16.
#include "slot_a/movieplayer/decoder_io.h"

using namespace psx;

namespace {
constexpr uint16_t regs_hi = hi(gv_dma0_addr_reg);
static_assert(hi(gv_dma0_ctrl_reg) == regs_hi && hi(gv_dma1_ctrl_reg) == regs_hi && hi(gv_dec_ctrl_reg) == regs_hi);
static_assert(gv_dec_quant_words_hi == gv_dec_quant_words + 64);
constexpr int16_t half_table_last = 15;   // the copy counter runs 15 .. -1

struct InputCallback {
    static constexpr uint32_t code = mv_dec_in_callback;
    static constexpr uint32_t channel = 0;
};
struct OutputCallback {
    static constexpr uint32_t code = mv_dec_out_callback;
    static constexpr uint32_t channel = 1;
};
}  // namespace

// The copy loop of one half table, a block of 6 instructions at B: words from a2 to a1
// while the count v1 steps down to a3 = -1.
#define MV_COPY_WORDS(B)                                  \
  BLOCK((B), 6)                                           \
    r.lw(v0, 0, a2);                                      \
    r.addiu(a2, a2, 4);                                   \
    r.addiu(v1, v1, -1);                                  \
    r.sw(v0, 0, a1);                                      \
    BNE(v1, a3, (B), r.addiu(a1, a1, 4));

// ---- reset ----
PSX_ROUTINE(80136000, 8013601C, 80136024)
  BLOCK(0x80136000, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    BNE(s0, zero, 0x8013601C, r.sw(ra, 20, sp));      // only mode 0 resets the callbacks
  BLOCK(0x80136014, 2)
    JAL(res_reset_callbacks, r.nop());                // a0 is still 0
  BLOCK(0x8013601C, 2)
    JAL(mv_dec_reset_mode, r.move(a0, s0));
  BLOCK(0x80136024, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- quantisation tables ----
PSX_ROUTINE(801360C0, 80136134, 80136144)
  BLOCK(0x801360C0, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.move(a2, a0);                                   // source: words 0-15
    r.la(a1, gv_dec_quant_words);
    r.li(v1, half_table_last);
    r.li(a3, -1);
  MV_COPY_WORDS(0x801360E4)
  BLOCK(0x801360FC, 4)
    r.addiu(a2, s0, 64);                              // source: words 16-31
    r.la(a1, gv_dec_quant_words_hi);
    r.li(v1, half_table_last);
  MV_COPY_WORDS(0x8013610C)
  BLOCK(0x80136124, 4)
    r.la(a0, gv_dec_quant_block);
    JAL(mv_dec_send, r.li(a1, dec_table_words));
  BLOCK(0x80136134, 4)
    r.la(a0, gv_dec_scale_block);
    JAL(mv_dec_send, r.li(a1, dec_table_words));
  BLOCK(0x80136144, 5)
    r.move(v0, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- decode start ----
PSX_ROUTINE(80136158, 801361C4)
  BLOCK(0x80136158, 5)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.andi(v0, a1, 1);
    BEQ(v0, zero, 0x80136180, r.lui(v1, 0xF7FF));
  BLOCK(0x8013616C, 5)                                // flags bit 0: bit 27 cleared
    r.lw(v0, 0, a0);
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
    J(0x8013618C, r.nop());
  BLOCK(0x80136180, 3)                                // else bit 27 set
    r.lw(v0, 0, a0);
    r.lui(v1, dec_cmd_depth15 >> 16);
    r.or_(v0, v0, v1);
  BLOCK(0x8013618C, 5)
    r.sw(v0, 0, a0);
    r.andi(v1, a1, 2);
    r.lw(v0, 0, a0);                                  // word 0 read again
    BEQ(v1, zero, 0x801361A8, r.lui(v1, dec_cmd_set_bit15 >> 16));
  BLOCK(0x801361A0, 2)                                // flags bit 1: bit 25 set
    J(0x801361B4, r.or_(v0, v0, v1));
  BLOCK(0x801361A8, 3)                                // else bit 25 cleared
    r.lui(v1, 0xFDFF);
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
  BLOCK(0x801361B4, 4)
    r.sw(v0, 0, a0);
    r.andi(a1, v0, 0xFFFF);                           // n: the command's parameter words
    JAL(mv_dec_send, r.nop());
  BLOCK(0x801361C4, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- output start ----
PSX_ROUTINE(801361D4, 801361E4)
  BLOCK(0x801361D4, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(mv_dec_receive, r.nop());
  BLOCK(0x801361E4, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- completion routine installers ----
PSX_ROUTINE_USING(8013626C, movie::set_callback<InputCallback>, 80136280)
PSX_ROUTINE_USING(80136290, movie::set_callback<OutputCallback>, 801362A4)

// ---- reset by mode ----
PSX_ROUTINE(801362B4, 80136320, 80136330, 80136394)
  BLOCK(0x801362B4, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    BEQ(a0, zero, 0x801362D4, r.li(v0, 1));
  BLOCK(0x801362C4, 2)
    BEQ(a0, v0, 0x80136338, r.nop());
  BLOCK(0x801362CC, 2)                                // any other mode: the message alone
    J(0x80136388, r.move(a1, a0));
  // ---- mode 0 ----
  BLOCK(0x801362D4, 19)
    MV_DEC_RESET_AND_STOP()
    r.lui(v1, regs_hi);
    r.lw(v1, lo(gv_dec_ctrl_reg), v1);
    r.lui(v0, dec_ctrl_requests_on >> 16);
    r.sw(v0, 0, v1);                                  // requests on
    r.la(a0, gv_dec_quant_block);
    JAL(mv_dec_send, r.li(a1, dec_table_words));
  BLOCK(0x80136320, 4)
    r.la(a0, gv_dec_scale_block);
    JAL(mv_dec_send, r.li(a1, dec_table_words));
  BLOCK(0x80136330, 2)
    J(0x80136394, r.nop());
  // ---- mode 1: the registers only ----
  BLOCK(0x80136338, 20)
    MV_DEC_RESET_AND_STOP()
    r.lui(v0, regs_hi);
    r.lw(v0, lo(gv_dma1_ctrl_reg), v0);
    r.nop();
    r.lw(v0, 0, v0);                                  // channel 1 control read once, not used
    r.lui(v1, regs_hi);
    r.lw(v1, lo(gv_dec_ctrl_reg), v1);
    r.lui(v0, dec_ctrl_requests_on >> 16);
    J(0x80136394, r.sw(v0, 0, v1));
  BLOCK(0x80136388, 3)
    r.lui(a0, hi(gv_dec_msg_bad_mode));
    JAL(res_printf, r.addiu(a0, a0, lo(gv_dec_msg_bad_mode)));
  BLOCK(0x80136394, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

#undef MV_COPY_WORDS
