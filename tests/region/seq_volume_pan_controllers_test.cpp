// The sequencer's volume and pan controllers: the music forms' channel settings and the voices of the
// channel given both volume registers again through the note volume and pan, and the effect
// form's volume ramps by tag and key at 60 and 50 ticks per second.
#include <gtest/gtest.h>

#include <vector>

#include "seq_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
using seq::trk;
using seq::vc;
namespace T = snd_track_rec;
namespace V = snd_voice_rec;
namespace C = snd_seq_chan_rec;

constexpr uint32_t kTrack = 3, kBankId = 6;
constexpr uint32_t kData = seq::tune_at;
constexpr uint32_t kChanRec = 0x801A3000;
constexpr uint32_t kPos = 60;
constexpr uint8_t kChan = 2, kTag = 9, kKey = 70;

constexpr uint32_t kProg = 0x801C0000, kTones = kProg + 8, kVel = 0x801C0200;
constexpr uint8_t kChanPan = 64;

// The note's context for the pan and volume routines: program volume 127 and pan 0, tone v
// (the voice's tone index) with volume 127, no volume mode and pan 4 v, velocity factor i for
// data2 i, pan mix entry (column c, row r) 4 c + r, the fixture's pan pairs (4 k, 255 - 4 k).
// Tone v's pan is then 4 v + (channel pan >> 2), its pair v + (channel pan >> 4).
void write_note_context(Host& h) {
    h.write32(gv_seq_prog, kProg);
    h.write32(gv_seq_tone, kTones);
    h.write32(gv_snd_vel_table, kVel);
    h.write8(kProg + 1, 127);
    h.write8(kProg + 2, 0);
    for (uint32_t t = 0; t < snd_voice_count; ++t) {
        h.write8(kTones + 16 * t + 10, 0);
        h.write8(kTones + 16 * t + 11, 127);
        h.write8(kTones + 16 * t + 12, static_cast<uint8_t>(4 * t));
    }
    for (uint32_t i = 0; i < 128; ++i) h.write8(kVel + 2 + i, static_cast<uint8_t>(i));
    for (uint32_t r = 0; r < 32; ++r)
        for (uint32_t c = 0; c < 32; ++c) h.write8(gv_snd_pan_mix + c + 32 * r, static_cast<uint8_t>((4 * c + r) & 0x7F));
    seq::write_pan_pairs(h);
}

// Voice v's register value of one side (0 left, 1 right) in that context: the level
// (channel eff_volume x 127 x velocity factor (its note_vol, 50 + v) x 127) >> 14 times the
// side's gain of its pair, >> 7.
uint32_t want_reg(uint32_t v, uint32_t side, uint32_t eff_volume, uint32_t chan_pan) {
    const uint32_t pair = v + (chan_pan >> 4);
    const uint32_t gain = side == 0 ? 4 * pair : 255 - 4 * pair;
    const uint32_t level = (eff_volume * 127 * (50 + v) * 127) >> 14;
    return ((level * gain) >> 7) & 0xFFFF;
}

class SeqChannelVolume : public SeqHost {
protected:
    void SetUp() override {
        SeqHost::SetUp();
        free_all_voices();
        h.write32(gv_snd_cur_seq, kData);
        h.write32(gv_snd_state + snd_state_rec::work_chan, kChanRec);
        h.write32(gv_snd_state + snd_state_rec::work_seq, kData);
        h.write8(kData, 127);                        // the master volume
        h.write8(trk(kTrack, T::bank), kBankId);
        h.write32(gv_spu_regs, spu_reg_base);
        h.write8(kChanRec + C::pan, kChanPan);
        write_note_context(h);
    }
    void event(std::vector<uint8_t> bytes, bool effect) {
        h.write8(kData + kPos, static_cast<uint8_t>(0xB0 | kChan));
        for (size_t i = 0; i < bytes.size(); ++i) h.write8(kData + kPos + 1 + static_cast<uint32_t>(i), bytes[i]);
        h.write8(trk(kTrack, T::status), static_cast<uint8_t>(0xB0 | kChan));
        h.write8(trk(kTrack, T::one_shot), effect ? 1 : 0);
        h.write32(trk(kTrack, T::read_pos), kPos);
    }
    void note(uint32_t v, uint8_t ch, uint32_t track, uint32_t bank, bool ext, uint32_t released, uint32_t state = 1) {
        h.write16(vc(v, V::state), static_cast<uint16_t>(state));
        h.write16(vc(v, V::channel), ch);
        h.write16(vc(v, V::track), static_cast<uint16_t>(track));
        h.write16(vc(v, V::bank), static_cast<uint16_t>(bank));
        h.write16(vc(v, V::bank_chan), ext ? 1 : 0);
        h.write16(vc(v, V::released), static_cast<uint16_t>(released));
        h.write16(vc(v, V::tag), kTag);
        h.write16(vc(v, V::key), kKey);
        h.write16(vc(v, V::tone_index), static_cast<uint16_t>(v));
        h.write16(vc(v, V::note_vol), static_cast<uint16_t>(50 + v));
    }
};


TEST_F(SeqChannelVolume, AreOnePlainEntryEach) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_seq_volume, rg_seq_pan}) {
        expect_exports(m, {pc, {}});
        expect_refusals(h, {pc, {}});
    }
}

// Music: the channel's volume and effective volume (master x value >> 7); the voices in use
// of the channel and bank, not released, of the track get left and right from the note
// volume (track, the tone's pan, side), data2 their velocity factor.
TEST_F(SeqChannelVolume, MusicFormSetsTheChannelAndItsVoices) {
    note(0, kChan, kTrack, kBankId, false, 0);
    note(1, kChan, kTrack, kBankId, true, 0);        // extended: updated too
    note(2, kChan + 1, kTrack, kBankId, false, 0);
    note(3, kChan, kTrack + 1, kBankId, false, 0);
    note(4, kChan, kTrack, kBankId + 1, false, 0);
    note(5, kChan, kTrack, kBankId, false, 1);       // released
    note(6, kChan, kTrack, kBankId, false, 0, 0);    // not in use
    note(23, kChan, kTrack, kBankId, false, 2);      // released only at 1
    struct Case {
        uint8_t value, master, eff;
    };
    const Case cases[] = {{127, 127, 126}, {0, 127, 0}, {100, 64, 50}, {127, 255, 253}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.value));
        h.clear_records();
        sound->writes.clear();
        h.write8(kData, c.master);
        event({7, c.value}, false);
        h.call(rg_seq_volume, {0x700 | kTrack});
        EXPECT_EQ(h.read8(kChanRec + C::volume), c.value);
        EXPECT_EQ(h.read8(kChanRec + C::eff_volume), c.eff);
        std::vector<uint32_t> updated;
        for (uint32_t v = 0; v < snd_voice_count; ++v)
            if (!sound->writes_to(spu_reg::voice * v + spu_reg::v_vol_l).empty()) updated.push_back(v);
        EXPECT_EQ(updated, (std::vector<uint32_t>{0, 1, 23}));
        for (uint32_t v : updated) {
            EXPECT_EQ(sound->reg(spu_reg::voice * v + spu_reg::v_vol_l), want_reg(v, 0, c.eff, kChanPan)) << v;
            EXPECT_EQ(sound->reg(spu_reg::voice * v + spu_reg::v_vol_r), want_reg(v, 1, c.eff, kChanPan)) << v;
        }
        const auto pans = h.calls_to(rg_seq_tone_pan);
        ASSERT_EQ(pans.size(), 6u);
        EXPECT_EQ(pans[0].arg(0), 0u);
        EXPECT_EQ(pans[0].arg(1), 0u);
        const auto vols = h.calls_to(rg_seq_note_volume);
        ASSERT_EQ(vols.size(), 6u);
        EXPECT_EQ(vols[5].arg(0), kTrack);
        EXPECT_EQ(vols[5].arg(2), 1u);
        EXPECT_EQ(h.read8(trk(kTrack, T::data2)), 50u + 23) << "the last updated voice's factor";
        EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), kPos + 3);
    }
}

// Effect: the ramp from each matching voice's note volume to the target over 4 d x rate / 60
// ticks; released voices ramp too; the channel record is not touched.
TEST_F(SeqChannelVolume, EffectFormSetsRampsByTagAndKey) {
    note(0, kChan, kTrack, kBankId, true, 1);        // released: ramps
    note(1, kChan, kTrack, kBankId, false, 0);       // a plain note
    note(2, kChan + 5, kTrack, kBankId, true, 0);    // another channel: ramps (not tested)
    note(3, kChan, kTrack, kBankId + 1, true, 0);
    note(4, kChan, kTrack + 1, kBankId, true, 0);
    h.write16(vc(5, V::tag), kTag + 1);
    struct Case {
        uint8_t d;
        uint16_t rate, ticks;
    };
    const Case cases[] = {{0, 60, 0}, {1, 60, 4}, {64, 60, 256}, {255, 60, 1020}, {3, 50, 10}, {1, 50, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.d) << " at " << c.rate);
        h.fill(kChanRec, 16, 0x33);
        for (uint32_t v = 0; v < snd_voice_count; ++v) h.write16(vc(v, V::vol_ramp_on), 0);
        h.write16(gv_snd_state + snd_state_rec::tick_rate, c.rate);
        event({7, c.d, 99, kTag, kKey}, true);
        h.call(rg_seq_volume, {kTrack});
        for (uint32_t v : {0u, 2u}) {
            SCOPED_TRACE(v);
            EXPECT_EQ(h.read16(vc(v, V::vol_ramp_on)), 1u);
            EXPECT_EQ(h.read16(vc(v, V::vol_ramp_from)), 50 + v);
            EXPECT_EQ(h.read16(vc(v, V::vol_ramp_to)), 99u);
            EXPECT_EQ(h.read16(vc(v, V::vol_ramp_left)), c.ticks);
            EXPECT_EQ(h.read16(vc(v, V::vol_ramp_len)), c.ticks);
        }
        for (uint32_t v : {1u, 3u, 4u, 5u}) EXPECT_EQ(h.read16(vc(v, V::vol_ramp_on)), 0u) << v;
        EXPECT_EQ(h.read8(kChanRec + C::volume), 0x33u);
        EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), kPos + 6);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The pan controller's music form: the channel's pan; the same voices as the volume's take
// the pan and their registers again; the channel's volumes untouched.
TEST_F(SeqChannelVolume, PanMusicFormSetsThePanOfTheChannelAndItsVoices) {
    note(0, kChan, kTrack, kBankId, false, 0);
    note(2, kChan + 1, kTrack, kBankId, false, 0);
    note(3, kChan, kTrack + 1, kBankId, false, 0);
    note(4, kChan, kTrack, kBankId + 1, false, 0);
    note(5, kChan, kTrack, kBankId, false, 1);
    note(6, kChan, kTrack, kBankId, false, 0, 0);
    note(23, kChan, kTrack, kBankId, true, 0);
    for (uint8_t value : {0, 127}) {
        SCOPED_TRACE(static_cast<int>(value));
        sound->writes.clear();
        h.fill(kChanRec, 16, 0x33);
        for (uint32_t v = 0; v < snd_voice_count; ++v) h.write16(vc(v, V::pan), 0x55);
        event({10, value}, false);
        h.call(rg_seq_pan, {kTrack});
        EXPECT_EQ(h.read8(kChanRec + C::pan), value);
        EXPECT_EQ(h.read8(kChanRec + C::volume), 0x33u);
        EXPECT_EQ(h.read8(kChanRec + C::eff_volume), 0x33u);
        for (uint32_t v = 0; v < snd_voice_count; ++v) {
            const bool up = v == 0 || v == 23;
            EXPECT_EQ(h.read16(vc(v, V::pan)), up ? value : 0x55u) << v;
            EXPECT_EQ(sound->writes_to(spu_reg::voice * v + spu_reg::v_vol_l).size(), up ? 1u : 0u) << v;
            if (up) {
                EXPECT_EQ(sound->reg(spu_reg::voice * v + spu_reg::v_vol_l), want_reg(v, 0, 0x33, value));
                EXPECT_EQ(sound->reg(spu_reg::voice * v + spu_reg::v_vol_r), want_reg(v, 1, 0x33, value));
            }
        }
        EXPECT_EQ(h.read8(trk(kTrack, T::data2)), 50u + 23);
        EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), kPos + 3);
    }
}

// The pan controller's effect form: pan ramps from the voice's pan, by tag and key.
TEST_F(SeqChannelVolume, PanEffectFormSetsPanRamps) {
    note(0, kChan, kTrack, kBankId, true, 1);
    note(1, kChan, kTrack, kBankId, false, 0);
    h.write16(vc(0, V::pan), 20);
    h.write16(gv_snd_state + snd_state_rec::tick_rate, 50);
    event({10, 6, 110, kTag, kKey}, true);
    h.call(rg_seq_pan, {kTrack});
    EXPECT_EQ(h.read16(vc(0, V::pan_ramp_on)), 1u);
    EXPECT_EQ(h.read16(vc(0, V::pan_ramp_from)), 20u);
    EXPECT_EQ(h.read16(vc(0, V::pan_ramp_to)), 110u);
    EXPECT_EQ(h.read16(vc(0, V::pan_ramp_left)), 20u);
    EXPECT_EQ(h.read16(vc(0, V::pan_ramp_len)), 20u);
    EXPECT_EQ(h.read16(vc(0, V::vol_ramp_on)), 0u);
    EXPECT_EQ(h.read16(vc(1, V::pan_ramp_on)), 0u);
    EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), kPos + 6);
}

}  // namespace
