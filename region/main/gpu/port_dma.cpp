// The GPU library's lowest layer: the status read (0x8011A9C0), the ordering-table clear by
// DMA channel 6 (0x8011A9D8), the control-word write with its parameter record
// (0x8011B1A4, 0x8011B1C8), the data words sent by the CPU (0x8011B1DC), the packet chain
// started on DMA channel 2 (0x8011B21C) and the information request (0x8011B264).
//
// Every register is reached through its pointer word in gv_gpu_lib (the upper half 0x8013
// and a negative offset): the pointer word is loaded, then one word is loaded or stored
// through it. gv_gpu_ctl_params keeps the parameter byte (bits 0-7) of the last GP1 word of
// each command byte.
//
// One mend: a clear of 0 entries returns 0 before it touches DPCR or channel 6 (BCR 0 would
// have the channel write 65536 entries from the word below the table).
#include "psx_routine.h"
#include "guest/region/gpu_env.h"
#include "region/main/gpu/gpu_lib.h"

using namespace psx;
using namespace region;
using gpulib::fld;
using gpulib::lib_hi;

namespace {
static_assert(hi(gpu_lib(gpu_lib_rec::timeout_polls)) == lib_hi);
constexpr uint16_t params_hi = hi(gv_gpu_ctl_params);

PSX_INLINE bool nothing_to_clear(Cpu& r) { return r.get(s0) == 0; }
}  // namespace

// v0 = GPUSTAT. Leaf.
PSX_ROUTINE(8011A9C0)
  BLOCK(0x8011A9C0, 6)
    gpulib::load_lib_word(r, v0, gpu_lib_rec::gp1_port);
    r.nop();
    r.lw(v0, 0, v0);
    JR(ra, r.nop());
PSX_END

// Ordering-table clear by DMA channel 6: a0 = table, a1 = entries N; v0 = N, or -1 when
// the time-out expires while the channel is busy (the channel runs on). DPCR gets the
// channel's enable bit 27, CHCR 0, MADR the last entry, BCR N, then CHCR 0x11000002 in the
// delay slot of the time-out's arming; CHCR bit 24 is polled with a time-out check per
// pass. 32-byte frame: s0 at sp+16 (N), s1 +20 (the busy bit), ra +24.
PSX_ROUTINE(8011A9D8)
  BLOCK(0x8011A9D8, 30)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a1);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    if (nothing_to_clear(r)) {
        r.set(v0, 0);
        GOTO_BLOCK(0x8011AAA4);
    }
    r.lui(v0, lib_hi);                                   // DPCR |= channel 6's enable
    r.lw(a1, fld(gpu_lib_rec::dpcr), v0);
    r.lui(v1, hi(dpcr_ot_clear_enable));
    r.lw(v0, 0, a1);
    r.nop();
    r.or_(v0, v0, v1);
    r.sw(v0, 0, a1);
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dma6_chcr);  // CHCR = 0
    r.sll(v1, s0, 2);
    r.sw(zero, 0, v0);
    r.addu(a0, a0, v1);
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dma6_madr);  // MADR = the last entry
    r.addiu(a0, a0, -4);
    r.sw(a0, 0, v0);
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dma6_bcr);  // BCR = N
    r.lui(v1, chcr_ot_clear >> 16);
    r.sw(s0, 0, v0);
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dma6_chcr);
    r.ori(v1, v1, chcr_ot_clear & 0xFFFF);
    JAL(rg_gpu_arm_timeout, r.sw(v1, 0, v0));            // the channel starts in the delay slot
  BLOCK(0x8011AA50, 9)
    r.lui(s1, hi(0x01000000));
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dma6_chcr);
    r.nop();
    r.lw(v0, 0, v0);
    r.nop();
    r.and_(v0, v0, s1);
    BEQ(v0, zero, 0x8011AAA4, r.move(v0, s0));           // idle at once: v0 = N
  BLOCK(0x8011AA74, 2)                                   // busy: a time-out check per pass
    JAL(rg_gpu_check_timeout, r.nop());
  BLOCK(0x8011AA7C, 2)
    BNE(v0, zero, 0x8011AAA4, r.addiu(v0, zero, -1));
  BLOCK(0x8011AA84, 8)
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dma6_chcr);
    r.nop();
    r.lw(v0, 0, v0);
    r.nop();
    r.and_(v0, v0, s1);
    BNE(v0, zero, 0x8011AA74, r.move(v0, s0));
  BLOCK(0x8011AAA4, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// Control word: a0 = GP1 word; v0 = its command byte, whose gv_gpu_ctl_params entry gets
// the word's low byte after the store. Leaf.
PSX_ROUTINE(8011B1A4)
  BLOCK(0x8011B1A4, 9)
    gpulib::load_lib_word(r, at, gpu_lib_rec::gp1_port);
    r.nop();
    r.sw(a0, 0, at);
    r.srl(v0, a0, 24);
    r.lui(at, params_hi);
    r.addu(at, at, v0);
    JR(ra, r.sb(a0, lo(gv_gpu_ctl_params), at));
PSX_END

// a0 = command byte (0..255); v0 = its recorded parameter byte. Leaf.
PSX_ROUTINE(8011B1C8)
  BLOCK(0x8011B1C8, 5)
    r.lui(v0, params_hi);
    r.addu(v0, v0, a0);
    r.lbu(v0, lo(gv_gpu_ctl_params), v0);
    JR(ra, r.nop());
PSX_END

// Data words by the CPU: a0 = first word, a1 = count; v0 = 0. GP1 0x04000000 (DMA off) for
// every count, then the words to GP0 without a wait, the port's pointer word loaded for
// each. Leaf: a1 and a2 end as -1 after a non-zero count.
PSX_ROUTINE(8011B1DC)
  BLOCK(0x8011B1DC, 5)
    r.lui(v1, lib_hi);
    r.lw(v1, fld(gpu_lib_rec::gp1_port), v1);
    r.lui(v0, gp1_dma_off >> 16);
    BEQ(a1, zero, 0x8011B214, r.sw(v0, 0, v1));
  BLOCK(0x8011B1F0, 2)
    r.addiu(a1, a1, -1);
    r.addiu(a2, zero, -1);
  BLOCK(0x8011B1F8, 7)
    r.lw(v1, 0, a0);
    r.addiu(a0, a0, 4);
    r.lui(v0, lib_hi);
    r.lw(v0, fld(gpu_lib_rec::gp0_port), v0);
    r.addiu(a1, a1, -1);
    BNE(a1, a2, 0x8011B1F8, r.sw(v1, 0, v0));
  BLOCK(0x8011B214, 2)
    JR(ra, r.move(v0, zero));
PSX_END

// Packet chain: a0 = first packet. GP1 0x04000002, then channel 2's MADR = a0, BCR = 0,
// CHCR = 0x01000401 (linked list from memory); no wait. Leaf; v0 ends as the CHCR address.
PSX_ROUTINE(8011B21C)
  BLOCK(0x8011B21C, 18)
    gpulib::load_lib_word(r, v0, gpu_lib_rec::gp1_port);
    r.lui(v1, gp1_dma_to_gp0 >> 16);
    r.ori(v1, v1, gp1_dma_to_gp0 & 0xFFFF);
    r.sw(v1, 0, v0);
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dma2_madr);
    r.nop();
    r.sw(a0, 0, v0);
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dma2_bcr);
    r.lui(v1, chcr_list_from_memory >> 16);
    r.sw(zero, 0, v0);
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dma2_chcr);
    r.ori(v1, v1, chcr_list_from_memory & 0xFFFF);
    JR(ra, r.sw(v1, 0, v0));
PSX_END

// Information request: a0 = n; GP1 0x10000000 | n, then v0 = GPUREAD & 0x00FFFFFF at once.
// Leaf; a0 ends as the request word.
PSX_ROUTINE(8011B264)
  BLOCK(0x8011B264, 12)
    gpulib::load_lib_word(r, v0, gpu_lib_rec::gp1_port);
    r.lui(v1, gp1_info >> 16);
    r.or_(a0, a0, v1);
    r.sw(a0, 0, v0);
    gpulib::load_lib_word(r, v0, gpu_lib_rec::gp0_port);
    r.lui(v1, 0x00FF);
    r.lw(v0, 0, v0);
    r.ori(v1, v1, 0xFFFF);
    JR(ra, r.and_(v0, v0, v1));
PSX_END
