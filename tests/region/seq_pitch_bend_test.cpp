// The sequencer's pitch-bend event on a tune: the channel's bend, and the voices of the
// event's channel, bank and track in use tuned again through the key-to-pitch routine with
// the new bend over bend ranges, the others untouched.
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

constexpr uint32_t kBankId = 1;
constexpr uint32_t kTrack = 6;
constexpr uint32_t kTune = seq::tune_at;
constexpr uint32_t kPos = 290;
constexpr uint8_t kChan = 9;

class SeqPitchBend : public SeqHost {
protected:
    void SetUp() override {
        SeqHost::SetUp();
        seq::BankContents contents;
        contents.music = {seq::Program{}};
        seq::Bank bank = seq::write_bank(h, seq::bank_at, contents);
        seq::register_bank(h, kBankId, bank.hdr);
        seq::write_tune(h, kTune, seq::TuneContents{});
        seq::open_music_track(h, kTrack, kTune, kBankId);
        h.write32(gv_spu_regs, spu_reg_base);
        free_all_voices();
    }
    // The bend event with b on channel ch, read as the tick reads it (running: without its
    // status byte, read_pos at b, which the header fetch steps back by one).
    void bend_event(uint8_t ch, uint8_t b, bool running = false) {
        if (running) {
            h.write8(kTune + kPos, 0x55);
            h.write8(kTune + kPos + 1, b);
            h.write8(trk(kTrack, T::run_status), static_cast<uint8_t>(0xE0 | ch));
            h.write32(trk(kTrack, T::read_pos), kPos + 1);
        } else {
            h.write8(kTune + kPos, static_cast<uint8_t>(0xE0 | ch));
            h.write8(kTune + kPos + 1, b);
            h.write32(trk(kTrack, T::read_pos), kPos);
        }
        h.call(rg_seq_track_setup, {kTrack});
        h.call(rg_seq_header_fetch, {kTrack});
        ASSERT_EQ(h.call(rg_seq_event_filter, {kTrack}) & 0xFF, 1u);
    }
    void note(uint32_t v, uint8_t ch, uint32_t track, uint32_t bank, uint32_t state = 1) {
        h.write16(vc(v, V::state), static_cast<uint16_t>(state));
        h.write16(vc(v, V::channel), ch);
        h.write16(vc(v, V::track), static_cast<uint16_t>(track));
        h.write16(vc(v, V::bank), static_cast<uint16_t>(bank));
        h.write16(vc(v, V::key), 0x100 | 67);        // bits above the low byte are not passed
        h.write16(vc(v, V::root_key), 60);
        h.write16(vc(v, V::fine_tune), 0xFFFD);       // -3
        h.write16(vc(v, V::bend), 64);
    }
    uint32_t pitch_reg(uint32_t v) const { return sound->reg(spu_reg::voice * v + spu_reg::v_rate); }
    uint32_t chan_bend() { return h.read8(kTune + snd_seq_hdr::channels + 16 * kChan + snd_seq_chan_rec::bend); }
};

TEST_F(SeqPitchBend, IsAPlainEntry) {
    const Module& m = *h.modules().front();
    expect_exports(m, {rg_seq_pitch_bend, {}});
    expect_refusals(h, {rg_seq_pitch_bend, {}});
}

// Bends over ranges: each matching voice gets the key-to-pitch value for its root, key, fine
// tune, the new bend and its range, and records the bend; the range's ends and the centre.
TEST_F(SeqPitchBend, RetunesTheChannelsVoicesOverBendRanges) {
    struct Case {
        uint8_t b;
        uint16_t range;
    };
    const Case cases[] = {{0, 2}, {63, 1}, {64, 2}, {65, 12}, {127, 2}, {127, 0}, {0, 12}, {100, 0x107}};
    note(0, kChan, kTrack, kBankId);
    note(23, kChan, kTrack, kBankId);
    h.write16(vc(23, V::bank_chan), 1);                // an extended note is tuned as well
    h.write16(vc(23, V::released), 1);                 // released too
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bend " << int(c.b) << " range " << c.range);
        for (uint32_t v : {0u, 23u}) h.write16(vc(v, V::bend_range), c.range);
        h.clear_records();
        bend_event(kChan, c.b);
        h.clear_records();
        h.call(rg_seq_pitch_bend, {0x100 | kTrack});
        const auto calls = h.calls_to(rg_seq_key_pitch);
        ASSERT_EQ(calls.size(), 2u);
        for (const CallRecord& k : calls) {
            EXPECT_EQ(k.arg(0), 60u);
            EXPECT_EQ(k.arg(1), 67u);
            EXPECT_EQ(k.arg(2), 0xFFFFFFFDu) << "the fine tune sign-extended";
            EXPECT_EQ(k.arg(3), c.b);
            EXPECT_EQ(k.arg(4), c.range & 0xFFu) << "the range's low byte";
        }
        const uint32_t expect = h.call(rg_seq_key_pitch, {60, 67, 0xFFFFFFFD, c.b, c.range & 0xFFu});
        for (uint32_t v : {0u, 23u}) {
            EXPECT_EQ(pitch_reg(v), expect) << "voice " << v;
            EXPECT_EQ(h.read16(vc(v, V::bend)), c.b) << "voice " << v;
        }
        EXPECT_EQ(chan_bend(), c.b);
        EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), kPos + 2);
    }
}

// Voices of another channel, bank or track, or not in use, keep their pitch and bend; with no
// voice matching only the channel's bend changes. Running status reads the same byte.
TEST_F(SeqPitchBend, OtherVoicesKeepTheirPitch) {
    note(1, kChan + 1, kTrack, kBankId);
    note(2, kChan, kTrack, kBankId + 1);
    note(3, kChan, kTrack + 1, kBankId);
    note(4, kChan, kTrack, kBankId, 0);
    note(5, kChan, kTrack, kBankId, 2);
    for (bool running : {false, true}) {
        SCOPED_TRACE(running);
        sound->writes.clear();
        bend_event(kChan, 100, running);
        h.clear_records();
        h.call(rg_seq_pitch_bend, {kTrack});
        EXPECT_TRUE(h.calls_to(rg_seq_key_pitch).empty());
        for (uint32_t v = 0; v < snd_voice_count; ++v) {
            EXPECT_TRUE(sound->writes_to(spu_reg::voice * v + spu_reg::v_rate).empty()) << "voice " << v;
            EXPECT_EQ(h.read16(vc(v, V::bend)), v >= 1 && v <= 5 ? 64u : 0u) << "voice " << v;
        }
        EXPECT_EQ(chan_bend(), 100u);
        EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), kPos + 2) << "the fetch stepped back before b";
    }
}

}  // namespace
