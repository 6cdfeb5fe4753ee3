// A region host for the sound driver's volume routines: the sound chip at its registers
// (gv_spu_regs naming them, as the driver start leaves it), and the driver's records as the
// volume code reads them: sequence headers in RAM on open tracks, voices sounding notes, a
// bank with a channel table.
#pragma once

#include <cstdint>

#include "guest/region/sound.h"
#include "host/hardware/sound_chip.h"
#include "sound_fixture.h"

namespace region_test {

using namespace region;

// Guest RAM for the headers the tests place (the region program's heap lies there).
constexpr uint32_t kSeqHeaders = 0x80180000;   // sequence header of track t at + 0x200 t
constexpr uint32_t kBankHeader = 0x80190000;   // a bank header, its channel table at + 0x40
constexpr uint32_t kBankChanTable = 0x40;

// A voice's note as the sequencer's note-on leaves it.
struct Note {
    uint16_t track, channel, bank, bank_chan = 0, state = 1;
};

class SoundVolumeHost : public SoundChipHost {
protected:

    void SetUp() override {
        SoundChipHost::SetUp();
    }
    const psxhost::Module& module() const { return *h.modules()[0]; }

    static uint32_t track(uint32_t t) { return gv_snd_tracks + snd_track_rec::size * t; }
    static uint32_t voice(uint32_t v) { return gv_snd_voices + snd_voice_rec::size * v; }
    static uint32_t header(uint32_t t) { return kSeqHeaders + 0x200 * t; }
    static uint32_t entry(uint32_t hdr, uint32_t ch) {
        return hdr + snd_seq_words::channels + snd_seq_chan_rec::size * ch;
    }
    uint32_t state_word(int16_t offset) const { return gv_snd_state + static_cast<uint32_t>(offset); }

    // Track t open on bank `bank`, its header with track volume `volume` and every channel at
    // `channel_volume` (effective volumes from them, as the open leaves them).
    void open_track(uint32_t t, uint8_t bank, uint8_t volume, uint8_t channel_volume) {
        const uint32_t hdr = header(t);
        h.fill(hdr, 0x110, 0);
        h.write8(hdr + snd_seq_words::volume, volume);
        for (uint32_t ch = 0; ch < snd_channel_count; ++ch) {
            h.write8(entry(hdr, ch) + snd_seq_chan_rec::volume, channel_volume);
            h.write8(entry(hdr, ch) + snd_seq_chan_rec::eff_volume, (volume * channel_volume) >> 7);
        }
        h.write32(track(t) + snd_track_rec::seq_data, hdr);
        h.write8(track(t) + snd_track_rec::bank, bank);
        h.write8(track(t) + snd_track_rec::in_use, 1);
    }
    // Voice v sounding `n` with its four factors, pans and volume mode.
    void sound(uint32_t v, const Note& n, uint16_t factor = 127, uint16_t pan_l = 127, uint16_t pan_r = 127,
               uint16_t mode = 0) {
        const uint32_t r = voice(v);
        h.write16(r + snd_voice_rec::state, n.state);
        h.write16(r + snd_voice_rec::track, n.track);
        h.write16(r + snd_voice_rec::channel, n.channel);
        h.write16(r + snd_voice_rec::bank, n.bank);
        h.write16(r + snd_voice_rec::bank_chan, n.bank_chan);
        for (int16_t f : {snd_voice_rec::chan_vol, snd_voice_rec::prog_vol, snd_voice_rec::note_vol,
                          snd_voice_rec::tone_vol})
            h.write16(r + static_cast<uint32_t>(f), factor);
        h.write16(r + snd_voice_rec::pan_l, pan_l);
        h.write16(r + snd_voice_rec::pan_r, pan_r);
        h.write16(r + snd_voice_rec::vol_mode, mode);
    }
    // Bank slot `id` registered with kBankHeader, whose channel table entry n has the
    // effective volume `eff`.
    void register_bank(uint32_t id, uint32_t n, uint8_t eff) {
        const uint32_t slot = gv_snd_banks + snd_bank_slot_rec::size * id;
        h.write32(slot + snd_bank_slot_rec::in_use, 1);
        h.write32(slot + snd_bank_slot_rec::hdr, kBankHeader);
        h.write32(kBankHeader + snd_seq_words::bank_chan_table, kBankChanTable);
        h.write8(entry(kBankHeader + kBankChanTable, n) + snd_seq_chan_rec::eff_volume, eff);
    }
    // The values written to voice v's left and right volume registers, in order.
    std::vector<uint16_t> volume_writes(uint32_t v) const {
        std::vector<uint16_t> out;
        for (const psxhost::SoundChipWrite& w : chip->writes) {
            if (w.offset == spu_reg::voice * v + spu_reg::v_vol_l || w.offset == spu_reg::voice * v + spu_reg::v_vol_r)
                out.push_back(w.value);
        }
        return out;
    }
};

}  // namespace region_test
