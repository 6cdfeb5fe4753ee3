// The two sub-services the interrupt-callback service starts: the vertical-blank service
// (interrupt source 0: the counter gv_vsync_count and eight per-frame routines in
// gv_vblank_slots) and the DMA service (source 3: a completion routine per channel in
// gv_dma_callbacks, and a console report when the DMA interrupt register shows an error).
// Each start installs its callback with the source front end and answers its table
// setter, which the service start keeps in intr_service_rec. Their word clears
// (0x801212B4, 0x8012155C) are the interrupt service's word clear again.
//
// The DMA interrupt register (through gv_dma_intr_reg_ptr) is used as one word: 16-22
// channel enables, 23 master enable, 24-30 channel flags (a 1 written acknowledges), 31
// master flag, 15 the error bit. A channel is acknowledged by writing back the control
// bits as read with only its own flag as 1.
#include "psx_routine.h"
#include "guest/region/system.h"
#include "guest/region/time.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint16_t words_hi = hi(gv_vsync_count);
static_assert(hi(gv_vblank_slots) == words_hi && hi(gv_dma_intr_reg_ptr) == words_hi &&
              hi(gv_dma_callbacks) == words_hi && hi(gv_dma_regs_ptr) == words_hi &&
              hi(gv_vblank_reg_ptr) == words_hi);
constexpr uint32_t vblank_slot_count = 8;
static_assert(static_cast<int32_t>(gv_vblank_slots - region_gp) >= -0x8000);
constexpr uint32_t dma_channel_count = 7;   // channels with a flag; entry 7 is never called
}  // namespace

// Vertical-blank start: v0 = the slot setter. 24-byte frame, ra at sp+16.
PSX_ROUTINE(801211C4)
  BLOCK(0x801211C4, 12)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(v0, words_hi);
    r.lw(v0, lo(gv_vblank_reg_ptr), v0);
    r.addiu(v1, zero, 0x100);
    r.sw(v1, 0, v0);
    r.lui(v0, words_hi);
    r.sw(zero, lo(gv_vsync_count), v0);
    r.lui(a0, words_hi);
    r.addiu(a0, a0, lo(gv_vblank_slots));
    JAL(rg_vblank_clear_words, r.addiu(a1, zero, vblank_slot_count));
  BLOCK(0x801211F4, 4)                                   // the callback of source 0
    r.move(a0, zero);
    r.lui(a1, hi(rg_vblank_callback));
    JAL(rg_set_callback_front, r.addiu(a1, a1, lo(rg_vblank_callback)));
  BLOCK(0x80121204, 6)
    r.lui(v0, hi(rg_vblank_set_slot));
    r.addiu(v0, v0, lo(rg_vblank_set_slot));
    r.lw(ra, 16, sp);
    r.addiu(sp, sp, 24);
    JR(ra, r.nop());
PSX_END

// Vertical-blank callback: counts the blank, then calls the routine of every slot that
// holds one, slot 0 first, each slot read just before its call. 32-byte frame: s0 at
// sp+16 (the slot), s1 +20 (its word), ra +24.
PSX_ROUTINE(8012121C)
  BLOCK(0x8012121C, 12)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.sw(ra, 24, sp);
    r.lui(v1, words_hi);
    r.lw(v0, lo(gv_vsync_count), v1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sw(v0, lo(gv_vsync_count), v1);
    r.lui(s1, words_hi);
    r.addiu(s1, s1, lo(gv_vblank_slots));
    r.move(s0, zero);
  BLOCK(0x8012124C, 4)
    r.lw(v0, 0, s1);
    r.nop();
    BEQ(v0, zero, 0x80121264, r.nop());
  BLOCK(0x8012125C, 2)
    JALR(ra, v0, r.nop());
  BLOCK(0x80121264, 4)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, vblank_slot_count);
    BNE(v0, zero, 0x8012124C, r.addiu(s1, s1, 4));
  BLOCK(0x80121274, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// Slot setter: a0 = slot, a1 = routine or 0; v0 = the slot's old word, which is replaced
// only when it differs. A slot above 7 changes nothing and answers 0: the table has eight
// words and the words after it belong to others. The range test leaves room for the
// table's address only through gp (the table lies within reach of the region program's
// global pointer). Leaf.
PSX_ROUTINE(80121288)
  BLOCK(0x80121288, 3)
    r.sltiu(v0, a0, vblank_slot_count);
    BEQ(v0, zero, 0x801212AC, r.sll(a0, a0, 2));        // no such slot: v0 = 0
  BLOCK(0x80121294, 5)
    r.addu(a0, a0, gp);
    r.lw(v0, gp_rel(gv_vblank_slots), a0);
    r.nop();
    BEQ(a1, v0, 0x801212AC, r.nop());
  BLOCK(0x801212A8, 1)
    r.sw(a1, gp_rel(gv_vblank_slots), a0);
  BLOCK(0x801212AC, 2)
    JR(ra, r.nop());
PSX_END

// DMA start: v0 = the channel setter. 24-byte frame, ra at sp+16. The DMA interrupt
// register is cleared in the delay slot of the call that installs the callback.
PSX_ROUTINE(801212E4)
  BLOCK(0x801212E4, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(a0, words_hi);
    r.addiu(a0, a0, lo(gv_dma_callbacks));
    JAL(rg_dma_clear_words, r.addiu(a1, zero, 8));
  BLOCK(0x801212FC, 7)                                   // the callback of source 3
    r.lui(v0, words_hi);
    r.lw(v0, lo(gv_dma_intr_reg_ptr), v0);
    r.addiu(a0, zero, 3);
    r.lui(a1, hi(rg_dma_callback));
    r.addiu(a1, a1, lo(rg_dma_callback));
    JAL(rg_set_callback_front, r.sw(zero, 0, v0));
  BLOCK(0x80121318, 6)
    r.lui(v0, hi(rg_dma_set_callback));
    r.addiu(v0, v0, lo(rg_dma_set_callback));
    r.lw(ra, 16, sp);
    r.addiu(sp, sp, 24);
    JR(ra, r.nop());
PSX_END

// DMA callback: serves the flagged channels 0-6 in ascending order, each acknowledged
// alone before its routine runs, over and over while flags are raised; then the error
// test (master flag without a channel flag, or bit 15) and its report: the register, then
// the first word of every channel's register group. 48-byte frame: s0 at sp+16 (the
// flags still to serve), s1 +20 (the channel), s2 +24 (its entry), s3 +28 (0x00FFFFFF;
// the format in the report), s4 +32 (the channel's flag bit), s5 +36 (0x80130000), ra +40.
PSX_ROUTINE(80121330)
  BLOCK(0x80121330, 15)
    r.addiu(sp, sp, -48);
    r.sw(s5, 36, sp);
    r.lui(s5, words_hi);
    r.lw(v0, lo(gv_dma_intr_reg_ptr), s5);
    r.sw(ra, 40, sp);
    r.lw(v0, 0, v0);
    r.sw(s4, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.srl(v0, v0, 24);
    r.andi(s0, v0, 0x7F);
    BEQ(s0, zero, 0x8012140C, r.lui(s3, 0x00FF));       // no flag: the error test
  BLOCK(0x8012136C, 1)
    r.ori(s3, s3, 0xFFFF);
  // ---- a pass over the channels ----
  BLOCK(0x80121370, 5)
    r.move(s1, zero);
    r.lui(s2, words_hi);
    r.addiu(s2, s2, lo(gv_dma_callbacks));
    r.lui(s4, 0x0100);
    r.slti(v0, s1, dma_channel_count);
  BLOCK(0x80121384, 2)
    BEQ(v0, zero, 0x801213F0, r.lw(a0, lo(gv_dma_intr_reg_ptr), s5));
  BLOCK(0x8012138C, 1)
    r.sltu(v0, zero, s0);
  BLOCK(0x80121390, 2)
    BEQ(v0, zero, 0x801213F0, r.lw(a0, lo(gv_dma_intr_reg_ptr), s5));
  BLOCK(0x80121398, 1)
    r.andi(v0, s0, 1);
  BLOCK(0x8012139C, 2)
    BEQ(v0, zero, 0x801213D8, r.lw(v1, lo(gv_dma_intr_reg_ptr), s5));
  BLOCK(0x801213A4, 11)                                  // acknowledge this channel alone
    r.nop();
    r.lw(a0, 0, v1);
    r.nop();
    r.and_(a1, a0, s3);
    r.and_(a0, a0, s4);
    r.or_(a1, a1, a0);
    r.sw(a1, 0, v1);
    r.lw(v0, 0, s2);
    r.nop();
    BEQ(v0, zero, 0x801213D8, r.nop());
  BLOCK(0x801213D0, 2)
    JALR(ra, v0, r.nop());
  BLOCK(0x801213D8, 4)
    r.addiu(s1, s1, 1);
    r.addiu(s2, s2, 4);
    r.sll(s4, s4, 1);
    r.srl(s0, s0, 1);
  BLOCK(0x801213E8, 2)
    J(0x80121384, r.slti(v0, s1, dma_channel_count));
  BLOCK(0x801213F0, 7)                                   // flags raised meanwhile: another pass
    r.nop();
    r.lw(v0, 0, a0);
    r.nop();
    r.srl(v0, v0, 24);
    r.andi(s0, v0, 0x7F);
    BNE(s0, zero, 0x80121370, r.nop());
  // ---- the error test ----
  BLOCK(0x8012140C, 7)
    r.lw(v0, lo(gv_dma_intr_reg_ptr), s5);
    r.lui(v1, 0xFF00);
    r.lw(v0, 0, v0);
    r.lui(a0, 0x8000);
    r.and_(v1, v0, v1);
    BEQ(v1, a0, 0x80121444, r.nop());                   // master flag alone
  BLOCK(0x80121428, 2)
    r.lw(v0, lo(gv_dma_intr_reg_ptr), s5);
    r.nop();
  BLOCK(0x80121430, 5)
    r.lw(v0, 0, v0);
    r.nop();
    r.andi(v0, v0, 0x8000);
    BEQ(v0, zero, 0x8012148C, r.nop());
  BLOCK(0x80121444, 5)                                   // the report
    r.lw(v0, lo(gv_dma_intr_reg_ptr), s5);
    r.lui(a0, hi(txt_dma_error));
    r.lw(a1, 0, v0);
    JAL(rg_print, r.addiu(a0, a0, lo(txt_dma_error)));
  BLOCK(0x80121458, 3)
    r.move(s0, zero);
    r.lui(s3, hi(txt_dma_channel));
    r.addiu(s3, s3, lo(txt_dma_channel));
  BLOCK(0x80121464, 7)                                   // a line per channel 0-6
    r.lw(v0, lo(gv_dma_regs_ptr), s5);
    r.sll(v1, s0, 4);
    r.addu(v0, v0, v1);
    r.lw(a2, 0, v0);
    r.move(a0, s3);
    JAL(rg_print, r.move(a1, s0));
  BLOCK(0x80121480, 3)
    r.slti(v0, s0, dma_channel_count - 1);
    BNE(v0, zero, 0x80121464, r.addiu(s0, s0, 1));
  BLOCK(0x8012148C, 9)
    r.lw(ra, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// Channel setter: a0 = channel c, a1 = routine r or 0; v0 = the channel's old routine.
// A channel above 6 has no interrupt of its own (bit 23 is the master enable): nothing
// changes and v0 = 0. When r differs, the entry takes r and the DMA interrupt register is
// written with every flag as 0, the master enable on and channel c's enable on (r not 0)
// or off (r = 0). Leaf; a2 = 0x80130000 + 4c (the entry sits at +0x4C34).
PSX_ROUTINE(801214B0)
  BLOCK(0x801214B0, 3)
    r.sltiu(v0, a0, dma_channel_count);
    BEQ(v0, zero, 0x80121554, r.sll(t4, a0, 2));         // no such channel: v0 = 0
  BLOCK(0x801214BC, 6)
    r.lui(v1, words_hi);
    r.addu(a2, t4, v1);
    r.lw(v0, lo(gv_dma_callbacks), a2);
    r.lui(v1, words_hi);
    BEQ(a1, v0, 0x80121554, r.lw(a3, lo(gv_dma_intr_reg_ptr), v1));
  BLOCK(0x801214D4, 2)
    BEQ(a1, zero, 0x80121518, r.nop());
  BLOCK(0x801214DC, 15)                                  // installed: enable on
    r.sw(a1, lo(gv_dma_callbacks), a2);
    r.lw(t0, 0, a3);
    r.nop();
    r.lui(t1, 0x00FF);
    r.ori(t1, t1, 0xFFFF);
    r.and_(t0, t0, t1);
    r.addiu(t2, a0, 16);
    r.addiu(t3, zero, 1);
    r.sllv(t3, t3, t2);
    r.or_(t0, t0, t3);
    r.lui(t1, 0x0080);
    r.or_(t0, t0, t1);
    r.sw(t0, 0, a3);
    J(0x80121554, r.nop());
  BLOCK(0x80121518, 15)                                  // removed: enable off, master on
    r.sw(zero, lo(gv_dma_callbacks), a2);
    r.lw(t0, 0, a3);
    r.nop();
    r.lui(t1, 0x00FF);
    r.ori(t1, t1, 0xFFFF);
    r.and_(t0, t0, t1);
    r.lui(t1, 0x0080);
    r.or_(t0, t0, t1);
    r.addiu(t2, a0, 16);
    r.addiu(t3, zero, 1);
    r.sllv(t3, t3, t2);
    r.nor(t3, zero, t3);
    r.and_(t0, t0, t3);
    J(0x80121554, r.sw(t0, 0, a3));
  BLOCK(0x80121554, 2)
    JR(ra, r.nop());
PSX_END
