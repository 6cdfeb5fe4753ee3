// The region host set up for the sound driver. SoundChipHost: the sound chip alone at its
// registers, gv_spu_regs naming them as the driver start leaves it, for the tests of the
// entries that work on the chip and the driver's records. SoundHost: the sound devices, the
// sequencer's voice-update stand-in, the interrupt service started (its DMA dispatcher serves
// channel 4) and the driver's register-address words, handler, chip state and tick rate as its
// start leaves them, for the tests that run the transfer engine without the start.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "guest/region/sound.h"
#include "region_host.h"

namespace region_test {

class SoundChipHost : public RegionHost {
protected:
    std::shared_ptr<SoundChip> chip;

    void SetUp() override {
        RegionHost::SetUp();
        chip = install_sound_chip(h);
        h.write32(region::gv_spu_regs, region::spu_reg_base);
    }
};

class SoundHost : public RegionHost {
protected:
    void SetUp() override {
        RegionHost::SetUp();
        set_up_sound();
        h.set_reg(reg::gp, region::region_gp);
        h.set_critical(true);
        h.call(region::rg_intr_start_front);   // leaves the critical section
        // The tick rate as the driver start leaves it (the sequencer's waits divide by it).
        h.write16(st(region::snd_state_rec::tick_rate), 60);
    }

    // What the driver start leaves for the engine: the words, the handler, channel 4 on,
    // the chip on.
    void set_up_engine() {
        using namespace region;
        h.write32(gv_snd_dma_madr, dma4_madr);
        h.write32(gv_snd_dma_bcr, dma4_bcr);
        h.write32(gv_snd_dma_chcr, dma4_chcr);
        h.write32(gv_snd_dma_dpcr, dma_dpcr);
        h.write32(gv_snd_mem_delay, spu_mem_delay);
        h.write32(gv_spu_regs, spu_reg_base);
        h.call(rg_snd_set_xfer_handler, {rg_snd_xfer_done});
        h.write32(dma_dpcr, h.read32(dma_dpcr) | dpcr_dma4_on);
        h.write16(spu_reg_base + spu_reg::control, spu_control_on);
    }

    // Bank 3 registered with its header at `hdr`: the velocity table at hdr + 0x40, the
    // channel table present (hdr + 0x80), an effect index at hdr + 0x100 of two programs (0:
    // none; 1: tones 0 and 1 at hdr + 0x200, their event data at hdr + 0x210 and hdr + 0x220),
    // and a voice limit of 8.
    void register_effect_bank(uint32_t hdr) {
        using namespace region;
        const uint32_t slot = gv_snd_banks + snd_bank_slot_rec::size * 3, index = hdr + 0x100, tones = hdr + 0x200;
        h.write32(slot + snd_bank_slot_rec::in_use, 1);
        h.write32(slot + snd_bank_slot_rec::hdr, hdr);
        h.write32(hdr + 20, 0x40);
        h.write32(hdr + 28, index - hdr);
        h.write32(hdr + 32, 0x80);
        h.write16(index, 1);
        h.write16(index + 2, 0xFFFF);
        h.write16(index + 4, tones - index);
        h.write16(tones, 1);
        h.write16(tones + 2, tones + 0x10 - index);   // offsets from the index
        h.write16(tones + 4, tones + 0x20 - index);
        // Each tone's events: a tempo event, then a wait longer than any test.
        for (uint32_t e : {tones + 0x10, tones + 0x20}) {
            const uint8_t events[] = {0xFF, 0x51, 60, 0, 0xFF, 0xFF, 0x7F};   // 2^21 - 1 units
            for (uint32_t i = 0; i < sizeof events; ++i) h.write8(e + i, events[i]);
        }
        h.write8(st(snd_state_rec::voice_limit), 8);
    }

    uint32_t st(int16_t field) const { return region::gv_snd_state + static_cast<uint32_t>(field); }
    // Sequencer ticks entered so far.
    long ticks_entered() const { return std::count(h.entries().begin(), h.entries().end(), region::rg_seq_tick); }
    uint32_t busy() { return h.read16(st(region::snd_state_rec::xfer_busy)); }
    uint32_t queued() { return h.read8(st(region::snd_state_rec::xfer_count)); }
    uint32_t entry(unsigned i, int16_t field) {
        return h.read32(region::gv_snd_xfer_queue + region::snd_xfer_rec::bytes * i + static_cast<uint32_t>(field));
    }

    // Polls the busy query until the engine is idle (at most `polls` times); true when idle.
    bool drain(unsigned polls = 10000) {
        for (unsigned i = 0; i < polls; ++i)
            if (h.call(region::rg_snd_xfer_busy) == 0) return true;
        return false;
    }
};

}  // namespace region_test
