// The sound driver's start (0x80126EB4) and stop (0x801271E0), and the kernel call stubs
// of the event functions they use: B 0x08 open (0x80129120), B 0x09 close (0x80129130),
// B 0x0C enable (0x80129140), one block each (shared/kernel_call_stub.h).
//
// The start zeroes the chip's 256 registers, stores the register-address words the driver
// works through, installs the transfer engine's DMA channel 4 completion handler and opens
// and enables the chip's kernel event inside a critical section, enables channel 4 in the
// DMA control register, switches the chip on, uploads the 16 bytes of 0x80100C54 to
// sound-RAM byte 0x1010 and waits without a time-out until the engine is idle (the channel
// 4 interrupt ends the upload), keys all 24 voices on and off at zero volume and clears
// the voice records and bank slots 0..126. The stop silences and switches the chip off,
// closes the event in a critical section and clears the voice records and bank slots again.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "guest/region/system.h"
#include "guest/region/time.h"
#include "shared/kernel_call_stub.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint32_t st = gv_snd_state;
constexpr uint32_t io_hi = 0x1F80;   // high half of the I/O addresses
static_assert(hi(gv_snd_dma_dpcr) == hi(gv_spu_regs));

template <uint32_t Code, uint32_t Function>
struct Stub {
    static constexpr uint32_t code = Code, table = kernel_table_b, function = Function;
};
using OpenEvent = Stub<rg_bios_open_event, kfn_open_event>;
using CloseEvent = Stub<rg_bios_close_event, kfn_close_event>;
using EnableEvent = Stub<rg_bios_enable_event, kfn_enable_event>;

// One register-address word: word := 0x1F800000 | low.
PSX_INLINE void store_reg_word(Cpu& r, uint32_t word, uint32_t address) {
    r.lui(v0, io_hi);
    r.ori(v0, v0, address & 0xFFFF);
    r.lui(v1, hi(word));
    r.sw(v0, lo(word), v1);
}

// A 16-bit loop counter in x raised by one: taken as unsigned by the start, as signed by
// the stop (one more instruction), then compared with `bound` into v0.
template <bool Signed>
PSX_INLINE void count16(Cpu& r, Reg x, int16_t bound) {
    r.addiu(x, x, 1);
    if constexpr (Signed) {
        r.sll(x, x, 16);
        r.sra(x, x, 16);
        r.slti(v0, x, bound);
    } else {
        r.andi(x, x, 0xFFFF);
        r.sltiu(v0, x, bound);
    }
}
}  // namespace

PSX_ROUTINE_USING(80129120, shared::kernel_call_stub<OpenEvent>)
PSX_ROUTINE_USING(80129130, shared::kernel_call_stub<CloseEvent>)
PSX_ROUTINE_USING(80129140, shared::kernel_call_stub<EnableEvent>)

// The clears of the start and the stop: the first 50 halfwords of the 24 voice records,
// record by record, then the three words of bank slots 0..126, ascending; counters taken
// as 16-bit values (S: signed). The first three instructions belong to the caller's block;
// blocks at A+0xC (a record), A+0x14 (a halfword), then by the counter's width.
#define SND_CLEAR_TABLES(A, S)                                                 \
    r.move(a0, zero);                                                          \
    r.lui(a1, hi(gv_snd_voices));                                              \
    r.addiu(a1, a1, lo(gv_snd_voices));                                        \
  BLOCK(A + 0xC, 2)                                                            \
    r.move(v1, zero);                                                          \
    r.move(a2, a1);                                                            \
  BLOCK(A + 0x14, 6 + S)                                                       \
    r.sh(zero, 0, a2);                                                         \
    count16<S>(r, v1, snd_voice_rec::cleared_halfs);                           \
    BNE(v0, zero, A + 0x14, r.addiu(a2, a2, 2));                               \
  BLOCK(A + 0x2C + 4 * S, 5 + S)                                               \
    count16<S>(r, a0, snd_voice_count);                                        \
    BNE(v0, zero, A + 0xC, r.addiu(a1, a1, snd_voice_rec::size));              \
  BLOCK(A + 0x40 + 8 * S, 3)                                                   \
    r.move(a0, zero);                                                          \
    r.lui(a1, hi(gv_snd_banks));                                               \
    r.addiu(a1, a1, lo(gv_snd_banks));                                         \
  BLOCK(A + 0x4C + 8 * S, 8 + S)                                               \
    r.sw(zero, snd_bank_slot_rec::in_use, a1);                                 \
    r.sw(zero, snd_bank_slot_rec::hdr, a1);                                    \
    r.sw(zero, snd_bank_slot_rec::spu_addr8, a1);                              \
    count16<S>(r, a0, snd_bank_ids);                                           \
    BNE(v0, zero, A + 0x4C + 8 * S, r.addiu(a1, a1, snd_bank_slot_rec::size))

// Start. No arguments, no result; ordinary context with interrupts enabled. 48-byte frame:
// the 16-byte block at sp+16..sp+31, s0 at sp+32 (the DMA enable bits), s1 at sp+36, s2 at
// sp+40 (gv_snd_state), ra at sp+44.
PSX_ROUTINE(80126EB4)
  BLOCK(0x80126EB4, 28)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.sw(s1, 36, sp);
    r.sw(s2, 40, sp);
    r.sw(ra, 44, sp);
    r.lui(s2, hi(st));
    r.addiu(s2, s2, lo(st));
    r.lui(v0, hi(snd_upload_block));                     // the block, word by word
    r.addiu(v0, v0, lo(snd_upload_block));
    r.lwl(v1, 3, v0);
    r.lwr(v1, 0, v0);
    r.lwl(a0, 7, v0);
    r.lwr(a0, 4, v0);
    r.lwl(a1, 11, v0);
    r.lwr(a1, 8, v0);
    r.lwl(a2, 15, v0);
    r.lwr(a2, 12, v0);
    r.swl(v1, 19, sp);
    r.swr(v1, 16, sp);
    r.swl(a0, 23, sp);
    r.swr(a0, 20, sp);
    r.swl(a1, 27, sp);
    r.swr(a1, 24, sp);
    r.swl(a2, 31, sp);
    r.swr(a2, 28, sp);
    r.move(v1, zero);
    r.lui(a0, io_hi);
    r.ori(a0, a0, spu_reg_base & 0xFFFF);
  BLOCK(0x80126F24, 8)                                   // every chip register := 0
    r.sll(v0, v1, 1);
    r.addu(v0, v0, a0);
    r.sh(zero, 0, v0);
    count16<false>(r, v1, spu_reg_halfs);
    BNE(v0, zero, 0x80126F24, r.nop());
  BLOCK(0x80126F44, 29)
    store_reg_word(r, gv_snd_dma_madr, dma4_madr);
    store_reg_word(r, gv_snd_dma_bcr, dma4_bcr);
    store_reg_word(r, gv_snd_dma_chcr, dma4_chcr);
    store_reg_word(r, gv_snd_mem_delay, spu_mem_delay);
    store_reg_word(r, gv_spu_regs, spu_reg_base);
    store_reg_word(r, gv_snd_dma_dpcr, dma_dpcr);
    r.lui(v1, io_hi);
    r.addiu(v0, zero, spu_xfer_ctrl_normal);
    r.sh(v0, (spu_reg_base + spu_reg::xfer_ctrl) & 0xFFFF, v1);
    JAL(rg_enter_critical, r.lui(s0, dpcr_dma4_on >> 16));
  BLOCK(0x80126FB8, 3)
    r.lui(a0, hi(rg_snd_xfer_done));
    JAL(rg_snd_set_xfer_handler, r.addiu(a0, a0, lo(rg_snd_xfer_done)));
  BLOCK(0x80126FC4, 6)
    r.lui(a0, snd_event_class >> 16);
    r.ori(a0, a0, snd_event_class & 0xFFFF);
    r.addiu(a1, zero, snd_event_kind);
    r.addiu(a2, zero, snd_event_mode);
    JAL(rg_bios_open_event, r.move(a3, zero));
  BLOCK(0x80126FDC, 3)
    r.sw(v0, snd_state_rec::event, s2);
    JAL(rg_bios_enable_event, r.move(a0, v0));
  BLOCK(0x80126FE8, 2)
    JAL(rg_exit_critical, r.nop());
  BLOCK(0x80126FF0, 16)
    r.lui(a1, hi(gv_snd_dma_dpcr));
    r.lw(v1, lo(gv_snd_dma_dpcr), a1);
    r.addiu(a2, zero, 8);
    r.lw(v0, 0, v1);
    r.addiu(a0, zero, 2);
    r.or_(v0, v0, s0);                                   // channel 4 on
    r.sw(v0, 0, v1);
    r.sb(a2, snd_state_rec::voice_limit, s2);
    r.sb(zero, snd_state_rec::voices_on, s2);
    r.sb(zero, snd_state_rec::alloc_count, s2);
    r.addiu(v0, zero, 60);
    r.sh(v0, snd_state_rec::tick_rate, s2);
    r.lw(v1, lo(gv_spu_regs), a1);
    r.ori(v0, zero, spu_control_on);
    JAL(rg_seq_delay, r.sh(v0, spu_reg::control, v1));   // the chip on
  BLOCK(0x80127030, 4)                                   // the upload
    r.addiu(a0, sp, 16);
    r.addiu(a1, zero, snd_fx_bank_spu_addr);
    JAL(rg_snd_upload, r.addiu(a2, zero, snd_upload_block_size));
  BLOCK(0x80127040, 2)                                   // until the engine is idle
    JAL(rg_snd_xfer_busy, r.nop());
  BLOCK(0x80127048, 3)
    r.sll(v0, v0, 16);
    BNE(v0, zero, 0x80127040, r.nop());
  BLOCK(0x80127054, 5)
    r.lui(a1, hi(gv_spu_regs));
    r.lw(a1, lo(gv_spu_regs), a1);
    r.move(v1, zero);
    r.ori(a2, zero, 0x1000);
    r.ori(a3, zero, 0x1010);
  BLOCK(0x80127068, 11)                                  // each voice silent at 0x1010
    r.sh(zero, spu_reg::v_vol_l, a1);
    r.sh(zero, spu_reg::v_vol_r, a1);
    r.sh(a2, spu_reg::v_rate, a1);
    r.sh(a3, spu_reg::v_start, a1);
    r.sh(zero, spu_reg::v_adsr_lo, a1);
    r.sh(zero, spu_reg::v_adsr_hi, a1);
    count16<false>(r, v1, snd_voice_count);
    BNE(v0, zero, 0x80127068, r.addiu(a1, a1, spu_reg::voice));
  BLOCK(0x80127094, 10)                                  // key all voices on
    r.lui(v1, hi(gv_spu_regs));
    r.lw(v1, lo(gv_spu_regs), v1);
    r.nop();
    r.ori(v0, zero, 0xFFFF);
    r.sh(v0, spu_reg::key_on_lo, v1);
    r.addiu(v0, zero, 0xFF);
    r.sh(v0, spu_reg::key_on_hi, v1);
    r.addiu(a0, zero, 4);
    JAL(rg_seq_delay, r.nop());
  BLOCK(0x801270BC, 9)                                   // and off again
    r.lui(v1, hi(gv_spu_regs));
    r.lw(v1, lo(gv_spu_regs), v1);
    r.ori(v0, zero, 0xFFFF);
    r.sh(v0, spu_reg::key_off_lo, v1);
    r.addiu(v0, zero, 0xFF);
    r.sh(v0, spu_reg::key_off_hi, v1);
    SND_CLEAR_TABLES(0x801270D4, false);
  BLOCK(0x80127140, 4)                                   // +78 := 120 in every voice record
    r.move(a0, zero);
    r.lui(a1, hi(gv_snd_voices + snd_voice_rec::base_key));
    r.addiu(a1, a1, lo(gv_snd_voices + snd_voice_rec::base_key));
    r.addiu(a2, zero, snd_voice_rec::base_key_none);
  BLOCK(0x80127150, 6)
    r.sh(a2, 0, a1);
    count16<false>(r, a0, snd_voice_count);
    BNE(v0, zero, 0x80127150, r.addiu(a1, a1, snd_voice_rec::size));
  BLOCK(0x80127168, 6)
    r.lw(ra, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// Stop. No arguments, no result. 24-byte frame: s0 at sp+16 (gv_snd_state), ra at sp+20.
PSX_ROUTINE(801271E0)
  BLOCK(0x801271E0, 13)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    r.lui(v1, hi(gv_spu_regs));
    r.lw(v1, lo(gv_spu_regs), v1);
    r.lui(s0, hi(st));
    r.addiu(s0, s0, lo(st));
    r.sw(zero, spu_reg::key_off_lo, v1);                 // both halves of each pair
    r.sw(zero, spu_reg::reverb_vol_l, v1);
    r.sw(zero, spu_reg::main_vol_l, v1);
    r.sh(zero, spu_reg::control, v1);
    JAL(rg_enter_critical, r.sh(zero, spu_reg::xfer_ctrl, v1));
  BLOCK(0x80127214, 3)
    r.lw(a0, snd_state_rec::event, s0);
    JAL(rg_bios_close_event, r.nop());
  BLOCK(0x80127220, 2)
    JAL(rg_exit_critical, r.nop());
  BLOCK(0x80127228, 3)
    SND_CLEAR_TABLES(0x80127228, true);
  BLOCK(0x801272A0, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
