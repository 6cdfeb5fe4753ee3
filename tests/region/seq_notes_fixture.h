// The region host set up for the sequencer's note and voice routines: region_main loaded,
// the sound chip at its registers with gv_spu_regs naming them, and the addresses of the
// records those routines work on (voices, tracks, the state block, the event context).
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "guest/region/sound.h"
#include "region_host.h"
#include "seq_fixture.h"

namespace region_test {

class SeqNotesHost : public RegionHost {
protected:
    std::shared_ptr<SoundChip> chip;

    void SetUp() override {
        RegionHost::SetUp();
        set_up_sound();
        chip = sound;
        h.write32(region::gv_spu_regs, region::spu_reg_base);
    }

    static uint32_t voice(uint32_t v, int16_t field) { return seq::vc(v, field); }
    static uint32_t track(uint32_t t, int16_t field) { return seq::trk(t, field); }
    static uint32_t st(int16_t field) { return region::gv_snd_state + static_cast<uint32_t>(field); }
    static uint32_t vreg(uint32_t v, int16_t reg) {
        return region::spu_reg_base + region::spu_reg::voice * v + static_cast<uint32_t>(reg);
    }

    uint32_t voice16(uint32_t v, int16_t field) { return h.read16(voice(v, field)); }
    void set_voice(uint32_t v, int16_t field, uint32_t value) { h.write16(voice(v, field), static_cast<uint16_t>(value)); }

    // Every voice as the clean-up leaves a free one (seq::free_voice).
    void free_all_voices() {
        for (uint32_t v = 0; v < region::snd_voice_count; ++v) seq::free_voice(h, v);
    }

    // Voice v holding a note: state 1, the age, plain or extended, released or not.
    void hold_note(uint32_t v, uint32_t age, bool extended = false, bool released = false) {
        namespace vr = region::snd_voice_rec;
        set_voice(v, vr::state, 1);
        set_voice(v, vr::age, age);
        set_voice(v, vr::bank_chan, extended ? 1 : 0);
        set_voice(v, vr::released, released ? 1 : 0);
    }

    // How often the routine at pc was entered at its start (a call or a branch into it).
    long entered(uint32_t pc) const { return std::count(h.entries().begin(), h.entries().end(), pc); }

    // The key-off marks recorded so far, as (track, voice) of each call of 0x80123FC8.
    psxhost::Recorded<std::pair<uint32_t, uint32_t>> key_off_marks() const {
        psxhost::Recorded<std::pair<uint32_t, uint32_t>> v{"the key-off marks"};
        for (const CallRecord& c : h.calls_to(region::rg_seq_key_off)) v.emplace_back(c.arg(0) & 0xFF, c.arg(1) & 0xFF);
        return v;
    }
};

}  // namespace region_test
