// The sound driver's track volume and track stop on a music track whose sequence header and
// bank lie in guest RAM, with the sound chip for the key-off and envelope registers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "guest/region/sound.h"
#include "host/hardware/sound_chip.h"
#include "tests/region/sound_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;

constexpr uint32_t kTrack = 2, kBank = 1;
constexpr uint32_t kSeq = 0x80180000, kOtherSeq = 0x80180400, kBankHdr = 0x80181000;
constexpr uint32_t kWorkChan = gv_snd_state + snd_state_rec::work_chan;
uint32_t track(uint32_t t) { return gv_snd_tracks + snd_track_rec::size * t; }
uint32_t voice(uint32_t v) { return gv_snd_voices + snd_voice_rec::size * v; }
uint32_t chan(uint32_t seq, uint32_t c) { return seq + 16 + snd_seq_chan_rec::size * c; }

class SoundTrackControl : public SoundChipHost {
protected:
    void SetUp() override {
        SoundChipHost::SetUp();
        const uint32_t slot = gv_snd_banks + snd_bank_slot_rec::size * kBank;
        h.write32(slot + snd_bank_slot_rec::in_use, 1);
        h.write32(slot + snd_bank_slot_rec::hdr, kBankHdr);
        h.write32(kBankHdr + 16, 0x100);                  // a music block
        const uint32_t rec = track(kTrack);
        h.write8(rec + snd_track_rec::in_use, 1);
        h.write8(rec + snd_track_rec::bank, kBank);
        h.write32(rec + snd_track_rec::seq_data, kSeq);
        h.write8(kSeq, 90);
        for (uint32_t c = 0; c < snd_channel_count; ++c) {
            h.write8(chan(kSeq, c) + snd_seq_chan_rec::volume, 100);
            h.write8(chan(kSeq, c) + snd_seq_chan_rec::modulation, 7);
            h.write8(chan(kOtherSeq, c) + snd_seq_chan_rec::volume, 100);
            h.write8(chan(kOtherSeq, c) + snd_seq_chan_rec::modulation, 7);
        }
        for (uint32_t v = 0; v < snd_voice_count; ++v) h.write16(voice(v) + snd_voice_rec::track, 99);
    }
    void note(uint32_t v, uint32_t t, uint16_t bank, uint16_t bank_chan, uint16_t state = 1) {
        h.write16(voice(v) + snd_voice_rec::state, state);
        h.write16(voice(v) + snd_voice_rec::track, t);
        h.write16(voice(v) + snd_voice_rec::bank, bank);
        h.write16(voice(v) + snd_voice_rec::bank_chan, bank_chan);
        h.write16(voice(v) + snd_voice_rec::released, 0);
        h.write16(voice(v) + snd_voice_rec::bend, 70);
        h.write16(voice(v) + snd_voice_rec::mod_on, 1);
    }
    void play_state(uint8_t playing, uint32_t stopped, uint8_t paused) {
        h.write8(track(kTrack) + snd_track_rec::playing, playing);
        h.write32(track(kTrack) + snd_track_rec::stopped, stopped);
        h.write8(track(kTrack) + snd_track_rec::paused, paused);
    }
    std::vector<uint32_t> refreshed() const {
        std::vector<uint32_t> v;
        for (const CallRecord& c : h.calls_to(rg_snd_voice_refresh)) v.push_back(c.arg(0));
        return v;
    }
    std::vector<std::pair<uint32_t, uint16_t>> chip_writes() const {
        std::vector<std::pair<uint32_t, uint16_t>> v;
        for (const SoundChipWrite& w : chip->writes) v.emplace_back(w.offset, w.value);
        return v;
    }
    // A tick between two turns of a channel walk whose first block is `walk`: it leaves
    // gv_snd_state.work_chan in the other header once the walk has made its first turn.
    void tick_in_walk(uint32_t walk) {
        h.stop_at_block(walk, true);
        moved = false;
        step_tick();
    }
    void step_tick() {
        h.schedule(h.cycles() + 1, [this] {
            if (!moved && h.read32(kWorkChan) == chan(kSeq, 1)) {
                h.write32(kWorkChan, chan(kOtherSeq, 1));
                moved = true;
            } else if (!moved) {
                step_tick();
            }
        });
    }
    bool moved = false;
};

TEST_F(SoundTrackControl, ExportsBothRoutinesAsPlainEntries) {
    const Module& m = *h.modules()[0];
    expect_exports(m, ExportedRoutine{rg_snd_track_volume, {}});
    expect_exports(m, ExportedRoutine{rg_snd_track_stop, {}});
    expect_refused_entry(h, rg_snd_track_volume, 0x80127FC0, rg_snd_track_volume);
    expect_refused_entry(h, rg_snd_track_stop, 0x80128850, rg_snd_track_stop);
}

// The track volume rewrites the header's volume byte and every channel's effective volume
// (channel volume x volume >> 7, low byte) and returns the volume before.
TEST_F(SoundTrackControl, VolumeSetsTheHeaderAndTheEffectiveVolumes) {
    struct Case {
        uint8_t chan_vol;
        uint32_t vol;
        uint8_t want_hdr, want_eff;
    };
    const Case cases[] = {
        {100, 127, 127, 99}, {255, 127, 127, 253}, {100, 0, 0, 0}, {100, 0x10040, 0x40, 50},
        {255, 0xFFFF, 0xFF, 0xFE}, {100, 64, 64, 50},
    };
    uint8_t before = 90;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.chan_vol) << " x " << c.vol);
        for (uint32_t ch = 0; ch < snd_channel_count; ++ch) h.write8(chan(kSeq, ch) + snd_seq_chan_rec::volume, c.chan_vol);
        EXPECT_EQ(h.call(rg_snd_track_volume, {kTrack, c.vol}), before);
        EXPECT_EQ(h.read8(kSeq), c.want_hdr);
        for (uint32_t ch = 0; ch < snd_channel_count; ++ch)
            EXPECT_EQ(h.read8(chan(kSeq, ch) + snd_seq_chan_rec::eff_volume), c.want_eff) << ch;
        EXPECT_EQ(h.read32(gv_snd_state + snd_state_rec::work_seq), kSeq);
        EXPECT_EQ(h.read32(kWorkChan), kSeq + 272);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        before = c.want_hdr;
    }
}

// A track outside 0..23 (a negative one too), a volume of 128 or more, or a closed track:
// -1 and nothing written.
TEST_F(SoundTrackControl, VolumeRefusals) {
    struct Case {
        uint32_t t, vol;
        bool open;
    };
    const Case cases[] = {{24, 10, true}, {0xFFFF, 10, true}, {0x80000000, 10, true}, {kTrack, 128, true},
                          {kTrack, 10, false}};
    // Where track -1 would lie (the bank slots' and the queue's words): open, with a header.
    h.write8(gv_snd_tracks - snd_track_rec::size + snd_track_rec::in_use, 1);
    h.write32(gv_snd_tracks - snd_track_rec::size + snd_track_rec::seq_data, kOtherSeq);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.t << " " << c.vol);
        h.write8(track(kTrack) + snd_track_rec::in_use, c.open ? 1 : 0);
        h.clear_records();
        h.set_reg(reg::s2, 0x2222);
        EXPECT_EQ(h.call(rg_snd_track_volume, {c.t, c.vol}), 0xFFFFFFFF);
        EXPECT_TRUE(h.writes_in(0x80000000, 0x80200000 - 0x1000).empty());
        EXPECT_TRUE(refreshed().empty());
        EXPECT_EQ(h.reg(reg::s2), 0x2222u);
    }
    // The last track inside the range is taken.
    h.write8(track(23) + snd_track_rec::in_use, 1);
    h.write32(track(23) + snd_track_rec::seq_data, kOtherSeq);
    EXPECT_EQ(h.call(rg_snd_track_volume, {23, 10}), 0u);
}

// Only the track's music voices that started with its current bank are refreshed.
TEST_F(SoundTrackControl, VolumeRefreshesTheTracksMusicVoices) {
    note(1, kTrack, kBank, 0);
    note(2, kTrack, kBank + 1, 0);        // started while the track had another bank
    note(3, kTrack, kBank, 1);            // an effect's note
    note(4, kTrack, kBank, 0, 0);         // free
    note(5, kTrack + 1, kBank, 0);        // another track
    note(23, kTrack, kBank, 0);
    EXPECT_EQ(h.call(rg_snd_track_volume, {kTrack, 40}), 90u);
    EXPECT_EQ(refreshed(), (std::vector<uint32_t>{1, 23}));
}

// A tick between two turns of the walk moves work_chan into another header: the walk still
// covers its own 16 entries and leaves the other header alone.
TEST_F(SoundTrackControl, VolumeWalkKeepsItsOwnPosition) {
    tick_in_walk(0x80127FBC);
    h.call(rg_snd_track_volume, {kTrack, 64});
    EXPECT_TRUE(moved);
    for (uint32_t ch = 0; ch < snd_channel_count; ++ch) {
        EXPECT_EQ(h.read8(chan(kSeq, ch) + snd_seq_chan_rec::eff_volume), 50u) << ch;
        EXPECT_EQ(h.read8(chan(kOtherSeq, ch) + snd_seq_chan_rec::eff_volume), 0u) << ch;
    }
}

// Modes 0 and 1 stop the track, releasing its music voices and keying them off with one write
// per key-off register (every bit the masks hold); mode 1 also clears their envelope words.
TEST_F(SoundTrackControl, StopReleasesTheMusicVoices) {
    for (uint32_t mode : {0u, 1u}) {
        SCOPED_TRACE(mode);
        play_state(1, 0, 1);
        const uint32_t rec = track(kTrack);
        h.write32(rec + snd_track_rec::read_pos, 500);
        h.write8(rec + snd_track_rec::repeat_count, 3);
        h.write16(rec + snd_track_rec::key_off_lo, 0x8000);   // a request still pending
        note(2, kTrack, kBank, 0);
        note(18, kTrack, kBank + 1, 0, 0);                  // state not tested
        note(3, kTrack, kBank, 1);                          // an effect's note keeps sounding
        note(4, kTrack + 1, kBank, 0);
        for (uint32_t ch = 0; ch < snd_channel_count; ++ch) h.write8(chan(kSeq, ch) + snd_seq_chan_rec::modulation, 7);
        h.clear_records();
        chip->writes.clear();
        h.set_reg(reg::s5, 0x5555);
        h.call(rg_snd_track_stop, {kTrack, mode});
        EXPECT_EQ(h.read32(rec + snd_track_rec::read_pos), 272u);
        EXPECT_EQ(h.read8(rec + snd_track_rec::playing), 0u);
        EXPECT_EQ(h.read32(rec + snd_track_rec::stopped), 1u);
        EXPECT_EQ(h.read8(rec + snd_track_rec::paused), 0u);
        EXPECT_EQ(h.read8(rec + snd_track_rec::repeat_count), 0u);
        EXPECT_EQ(h.read32(gv_snd_cur_bank), kBankHdr);
        const auto marks = h.calls_to(rg_seq_key_off);
        ASSERT_EQ(marks.size(), 2u);
        EXPECT_EQ(marks[0].arg(0), kTrack);
        EXPECT_EQ(marks[0].arg(1), 2u);
        EXPECT_EQ(marks[1].arg(1), 18u);
        for (uint32_t v : {2u, 18u}) {
            EXPECT_EQ(h.read16(voice(v) + snd_voice_rec::released), 1u);
            EXPECT_EQ(h.read16(voice(v) + snd_voice_rec::state), 0u);
            EXPECT_EQ(h.read16(voice(v) + snd_voice_rec::bend), 64u);
            EXPECT_EQ(h.read16(voice(v) + snd_voice_rec::mod_on), 0u);
        }
        for (uint32_t v : {3u, 4u}) EXPECT_EQ(h.read16(voice(v) + snd_voice_rec::state), 1u);
        std::vector<std::pair<uint32_t, uint16_t>> want;
        if (mode == 1) want = {{0x28, 0}, {0x2A, 0}, {0x128, 0}, {0x12A, 0}};
        want.insert(want.end(), {{0x18C, 0x8004}, {0x18E, 0x0004}});
        EXPECT_EQ(chip_writes(), want);
        const auto delays = h.calls_to(rg_seq_delay);
        ASSERT_EQ(delays.size(), 1u);
        EXPECT_EQ(delays[0].arg(0), 2u);
        EXPECT_LT(chip->writes_to(0x18C).size(), 2u);
        EXPECT_EQ(h.read16(rec + snd_track_rec::key_off_lo), 0u);
        EXPECT_EQ(h.read16(rec + snd_track_rec::key_off_hi), 0u);
        for (uint32_t ch = 0; ch < snd_channel_count; ++ch)
            EXPECT_EQ(h.read8(chan(kSeq, ch) + snd_seq_chan_rec::modulation), 0u) << ch;
        EXPECT_EQ(h.read32(kWorkChan), kSeq + 272);
        EXPECT_EQ(h.reg(reg::s5), 0x5555u);
    }
}

// The pause toggles: mode 2 releases the notes at a pause, mode 3 keeps them; a paused track
// resumes; on a stopped track 2 releases again and 3 does nothing; other modes do nothing.
TEST_F(SoundTrackControl, PauseTogglesByModeAndState) {
    struct Case {
        uint32_t mode;
        uint8_t playing;
        uint32_t stopped;
        uint8_t paused;
        uint8_t want_playing, want_paused;
        bool released;
    };
    const Case cases[] = {
        {2, 1, 0, 0, 0, 1, true},  {2, 0, 0, 1, 1, 0, false}, {2, 0, 1, 0, 0, 0, true},
        {3, 1, 0, 0, 0, 1, false}, {3, 0, 0, 1, 1, 0, false}, {3, 0, 1, 0, 0, 0, false},
        {0xFFFF, 1, 0, 0, 1, 0, false}, {4, 1, 0, 0, 1, 0, false}, {0x10004, 1, 0, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << std::hex << c.mode << " playing " << int(c.playing) << " stopped "
                                        << c.stopped);
        play_state(c.playing, c.stopped, c.paused);
        h.write32(track(kTrack) + snd_track_rec::read_pos, 500);
        note(2, kTrack, kBank, 0);
        h.write32(gv_snd_cur_bank, 0);
        h.clear_records();
        chip->writes.clear();
        h.call(rg_snd_track_stop, {kTrack, c.mode});
        const uint32_t rec = track(kTrack);
        EXPECT_EQ(h.read8(rec + snd_track_rec::playing), c.want_playing);
        EXPECT_EQ(h.read8(rec + snd_track_rec::paused), c.want_paused);
        EXPECT_EQ(h.read32(rec + snd_track_rec::stopped), c.stopped);
        EXPECT_EQ(h.read32(rec + snd_track_rec::read_pos), 500u);
        EXPECT_EQ(h.read32(gv_snd_cur_bank), kBankHdr);
        EXPECT_EQ(h.calls_to(rg_seq_key_off).size(), c.released ? 1u : 0u);
        EXPECT_EQ(h.read16(voice(2) + snd_voice_rec::state), c.released ? 0u : 1u);
        EXPECT_EQ(chip->writes.size(), c.released ? 2u : 0u) << "the two key-off registers";
    }
}

// Nothing is stopped on a track that is not open, whose bank has no music block or is not
// registered (the bank header still noted); a track outside 0..23 or a bank byte above 127
// is refused before anything is read through it.
TEST_F(SoundTrackControl, StopRefusals) {
    struct Case {
        uint32_t t;
        uint8_t in_use, bank;
        uint32_t music_block, registered;
        bool noted;
    };
    const Case cases[] = {
        {kTrack, 0, kBank, 0x100, 1, true},      {kTrack, 2, kBank, 0x100, 1, true},
        {kTrack, 1, kBank, 0xFFFFFFFF, 1, true}, {kTrack, 1, kBank, 0x100, 0, true},
        {kTrack, 1, kBank, 0x100, 2, true},      {kTrack, 1, 127, 0x100, 1, true},
        {kTrack, 1, 128, 0x100, 1, false},       {24, 1, kBank, 0x100, 1, false},
        {0xFFFF, 1, kBank, 0x100, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.t << " in_use " << int(c.in_use) << " bank " << int(c.bank));
        const uint32_t rec = track(kTrack);
        play_state(1, 0, 0);
        h.write8(rec + snd_track_rec::in_use, c.in_use);
        h.write8(rec + snd_track_rec::bank, c.bank);
        h.write32(kBankHdr + 16, c.music_block);
        h.write32(gv_snd_banks + snd_bank_slot_rec::size * kBank, c.registered);
        note(2, kTrack, kBank, 0);
        h.write32(gv_snd_cur_bank, 0x12345678);
        h.clear_records();
        chip->writes.clear();
        h.call(rg_snd_track_stop, {c.t, 0});
        const uint32_t noted = c.bank == kBank ? kBankHdr : 0;
        EXPECT_EQ(h.read32(gv_snd_cur_bank), c.noted ? noted : 0x12345678u);
        EXPECT_EQ(h.read8(rec + snd_track_rec::playing), 1u);
        EXPECT_TRUE(h.calls_to(rg_seq_key_off).empty());
        EXPECT_TRUE(chip->writes.empty());
    }
    // The last track inside the range is stopped.
    const uint32_t last = track(23);
    h.write8(last + snd_track_rec::in_use, 1);
    h.write8(last + snd_track_rec::bank, kBank);
    h.write8(last + snd_track_rec::playing, 1);
    h.write32(last + snd_track_rec::seq_data, kOtherSeq);
    h.call(rg_snd_track_stop, {23, 0});
    EXPECT_EQ(h.read8(last + snd_track_rec::playing), 0u);
    EXPECT_EQ(h.read32(last + snd_track_rec::stopped), 1u);
}

// The stop's walk over the channel entries keeps its own position as well.
TEST_F(SoundTrackControl, StopWalkKeepsItsOwnPosition) {
    play_state(1, 0, 0);
    tick_in_walk(0x8012889C);
    h.call(rg_snd_track_stop, {kTrack, 0});
    EXPECT_TRUE(moved);
    for (uint32_t ch = 0; ch < snd_channel_count; ++ch) {
        EXPECT_EQ(h.read8(chan(kSeq, ch) + snd_seq_chan_rec::modulation), 0u) << ch;
        EXPECT_EQ(h.read8(chan(kOtherSeq, ch) + snd_seq_chan_rec::modulation), 7u) << ch;
    }
}

}  // namespace
