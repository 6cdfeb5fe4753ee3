// The sequencer's controllers that address the notes of their track: vibrato depth and rate
// in their channel forms (music) and per-note forms by tag and key (effects), the pitch slide
// by tag and key at 60 and 50 ticks per second, and the hold's release of the channel's
// sustained voices through the key-off mark.
#include <gtest/gtest.h>

#include <algorithm>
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

constexpr uint32_t kTrack = 7;
constexpr uint32_t kBankId = 5;
constexpr uint32_t kData = seq::tune_at;       // the track's event data
constexpr uint32_t kChanRec = 0x801A2000;      // the event's channel record (work_chan)
constexpr uint32_t kPos = 40;
constexpr uint8_t kChan = 4, kTag = 0x21, kKey = 62;
constexpr uint32_t rg_vib_depth = rg_seq_vib_depth, rg_vib_depth_chan = rg_seq_vib_depth_chan,
                   rg_vib_rate = rg_seq_vib_rate, rg_vib_rate_chan = rg_seq_vib_rate_chan, rg_slide = rg_seq_slide,
                   rg_hold = rg_seq_hold;

class SeqVoiceControllers : public SeqHost {
protected:
    void SetUp() override {
        SeqHost::SetUp();
        free_all_voices();
        h.write32(gv_snd_cur_seq, kData);
        h.write32(gv_snd_state + snd_state_rec::work_chan, kChanRec);
        h.fill(kChanRec, 16, 0x77);
        h.write8(trk(kTrack, T::bank), kBankId);
    }
    // The controller event at kPos with its bytes after the status; effect or music track.
    void event(std::vector<uint8_t> bytes, bool effect) {
        h.write8(kData + kPos, static_cast<uint8_t>(0xB0 | kChan));
        for (size_t i = 0; i < bytes.size(); ++i) h.write8(kData + kPos + 1 + static_cast<uint32_t>(i), bytes[i]);
        h.write8(trk(kTrack, T::status), static_cast<uint8_t>(0xB0 | kChan));
        h.write8(trk(kTrack, T::one_shot), effect ? 1 : 0);
        h.write8(trk(kTrack, T::playing), effect ? 0 : 1);
        h.write32(trk(kTrack, T::read_pos), kPos);
    }
    struct Note {
        uint32_t voice;
        uint8_t ch = kChan;
        uint32_t track = kTrack, bank = kBankId;
        bool ext = true;
        uint8_t tag = kTag, key = kKey;
        uint32_t state = 1;
    };
    void note(const Note& n) {
        h.write16(vc(n.voice, V::state), static_cast<uint16_t>(n.state));
        h.write16(vc(n.voice, V::channel), n.ch);
        h.write16(vc(n.voice, V::track), static_cast<uint16_t>(n.track));
        h.write16(vc(n.voice, V::bank), static_cast<uint16_t>(n.bank));
        h.write16(vc(n.voice, V::bank_chan), n.ext ? 1 : 0);
        h.write16(vc(n.voice, V::tag), n.tag);
        h.write16(vc(n.voice, V::key), n.key);
    }
    // The voices whose field f differs from `untouched`.
    std::vector<uint32_t> changed(int16_t f, uint32_t untouched = 0) {
        std::vector<uint32_t> out;
        for (uint32_t v = 0; v < snd_voice_count; ++v)
            if (h.read16(vc(v, f)) != untouched) out.push_back(v);
        return out;
    }
    uint32_t read_pos() { return h.read32(trk(kTrack, T::read_pos)); }
    using Voices = std::vector<uint32_t>;
};

TEST_F(SeqVoiceControllers, HandlersAndContinuationsArePlainEntries) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_vib_depth, rg_vib_depth_chan, rg_vib_rate, rg_vib_rate_chan, rg_slide, rg_hold}) {
        expect_exports(m, {pc, {}});
        expect_refusals(h, {pc, {}});
    }
}

// The voices each handler's rule selects, on one set of notes: the channel forms by channel,
// bank, track and use; the per-note depth and the slide also by the extended kind, tag and
// key (not the channel); the per-note rate by channel, tag and key (not the kind).
TEST_F(SeqVoiceControllers, EachFormSelectsItsVoices) {
    note({0});                                           // extended, everything matching
    note({1, kChan, kTrack, kBankId, false});            // a plain note, tag and key matching
    note({2, kChan + 1});                                // another channel
    note({3, kChan, kTrack + 1});                        // another track
    note({4, kChan, kTrack, kBankId + 1});               // another bank
    note({5, kChan, kTrack, kBankId, true, kTag + 1});   // another tag
    note({6, kChan, kTrack, kBankId, true, kTag, kKey + 1});   // another key
    note({7, kChan, kTrack, kBankId, true, kTag, kKey, 0});    // not in use
    note({23});                                          // the last voice
    struct Case {
        const char* what;
        uint32_t routine;
        bool effect;
        std::vector<uint8_t> bytes;
        int16_t field;
        Voices voices;
        uint32_t length;
    };
    const Case cases[] = {
        {"depth, channel form", rg_vib_depth, false, {1, 90}, V::mod_depth, {0, 1, 5, 6, 23}, 3},
        {"depth, per note", rg_vib_depth, true, {1, 90, kTag, kKey}, V::mod_depth, {0, 2, 23}, 5},
        {"rate, channel form", rg_vib_rate, false, {2, 127}, V::vib_step, {0, 1, 5, 6, 23}, 3},
        {"rate, per note", rg_vib_rate, true, {2, 127, kTag, kKey}, V::vib_step, {0, 1, 23}, 5},
        {"slide, music", rg_slide, false, {65, 2, 24, kTag, kKey}, V::slide_on, {0, 2, 23}, 6},
        {"slide, effect", rg_slide, true, {65, 2, 24, kTag, kKey}, V::slide_on, {0, 2, 23}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t v = 0; v < snd_voice_count; ++v)
            for (int16_t f : {V::mod_on, V::mod_depth, V::vib_step, V::slide_on}) h.write16(vc(v, f), 0);
        h.fill(kChanRec, 16, 0x77);
        event(c.bytes, c.effect);
        h.call(c.routine, {0x500 | kTrack});
        EXPECT_EQ(changed(c.field), c.voices);
        if (c.field == V::mod_depth) {
            EXPECT_EQ(changed(V::mod_on), c.voices);
        }
        EXPECT_EQ(read_pos(), kPos + c.length);
        const bool chan_form = !c.effect && c.routine != rg_slide;
        EXPECT_EQ(h.read8(kChanRec + C::modulation), c.routine == rg_vib_depth && chan_form ? 90u : 0x77u);
        EXPECT_EQ(h.read8(kChanRec + C::vib_rate), c.routine == rg_vib_rate && chan_form ? 120u : 0x77u);
    }
}

// Depth 0 still turns the vibrato on.
TEST_F(SeqVoiceControllers, DepthZeroTurnsTheVibratoOn) {
    note({0});
    for (bool effect : {false, true}) {
        SCOPED_TRACE(effect);
        h.write16(vc(0, V::mod_on), 0);
        h.write16(vc(0, V::mod_depth), 50);
        event({1, 0, kTag, kKey}, effect);
        h.call(rg_vib_depth, {kTrack});
        EXPECT_EQ(h.read16(vc(0, V::mod_on)), 1u);
        EXPECT_EQ(h.read16(vc(0, V::mod_depth)), 0u);
    }
}

// The phase step 240 / (60 - 58 v / 127) over the value byte: the rows of the rate's range,
// 127 its last value inside, and the bytes above, where the divisor reaches 0 (132, 133: the
// architecture's quotient -1) and then turns negative; only the low byte is stored.
TEST_F(SeqVoiceControllers, RateStepOverTheValueByte) {
    note({0, kChan, kTrack, kBankId, false});
    struct Case {
        uint8_t v;
        uint16_t step;
    };
    const Case cases[] = {
        {0, 4},    {32, 5},   {64, 7},   {80, 10},  {96, 14},    {100, 16},   {110, 24},
        {112, 26}, {120, 40}, {124, 60}, {125, 80}, {126, 80},   {127, 120},  {128, 120},
        {129, 120}, {130, 240}, {131, 240}, {132, 0xFF}, {133, 0xFF}, {134, 0x10}, {255, 0xFC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.v));
        h.write16(vc(0, V::vib_step), 0xF123);
        event({2, c.v}, false);
        h.call(rg_vib_rate, {kTrack});
        EXPECT_EQ(h.read16(vc(0, V::vib_step)), c.step) << "the skip counter bits are cleared too";
        EXPECT_EQ(h.read8(kChanRec + C::vib_rate), c.step);
    }
}

// The slide: its length 4 x duration x rate / 60 ticks in both fields, the distance byte as
// it is, and a slide set up while another runs starting from the track's slide key.
TEST_F(SeqVoiceControllers, SlideLengthAndStartKey) {
    note({0});
    struct Case {
        uint8_t duration, distance;
        uint16_t rate;
        uint16_t left_before;
        uint16_t ticks, base_key;
    };
    const Case cases[] = {
        {0, 24, 60, 0, 0, 120},     {1, 24, 60, 0, 4, 120},    {255, 24, 60, 0, 1020, 120},
        {3, 0xE8, 50, 0, 10, 120},  {1, 10, 50, 0, 3, 120},    {64, 10, 60, 5, 256, 131},
        {2, 10, 50, 1, 6, 131},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.duration) << " at " << c.rate);
        h.write16(gv_snd_state + snd_state_rec::tick_rate, c.rate);
        h.write16(vc(0, V::base_key), 120);
        h.write16(vc(0, V::slide_left), c.left_before);
        h.write16(vc(0, V::slide_on), 0);
        h.write8(trk(kTrack, T::slide_key), 131);
        event({65, c.duration, c.distance, kTag, kKey}, true);
        h.call(rg_slide, {kTrack});
        EXPECT_EQ(h.read16(vc(0, V::slide_on)), 1u);
        EXPECT_EQ(h.read16(vc(0, V::slide_interval)), c.distance);
        EXPECT_EQ(h.read16(vc(0, V::slide_left)), c.ticks);
        EXPECT_EQ(h.read16(vc(0, V::slide_len)), c.ticks);
        EXPECT_EQ(h.read16(vc(0, V::base_key)), c.base_key);
        EXPECT_EQ(read_pos(), kPos + 6);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// Hold: a non-zero value only sets the channel's hold; 0 marks the channel's sustained voices
// of the bank and track for key-off and releases them, in use or not.
TEST_F(SeqVoiceControllers, HoldReleasesTheSustainedVoicesOfTheChannel) {
    auto sustained = [&](Note n) {
        note(n);
        h.write16(vc(n.voice, V::hold), 1);
    };
    sustained({2, kChan, kTrack, kBankId, false});
    sustained({3, kChan, kTrack, kBankId, true, 0, 0});           // extended, tag and key any
    sustained({9, kChan, kTrack, kBankId, false, 0, 0, 0});       // not in use: released as well
    note({10, kChan, kTrack, kBankId, false});                    // not sustained
    sustained({11, kChan + 1});
    sustained({12, kChan, kTrack + 1});
    sustained({13, kChan, kTrack, kBankId + 1});
    sustained({18, kChan, kTrack, kBankId, false});               // a high voice
    struct Case {
        uint8_t v;
        Voices released;
        uint32_t mask_lo, mask_hi;
    };
    const Case cases[] = {{127, {}, 0, 0}, {1, {}, 0, 0}, {0, {2, 3, 9, 18}, 0x020C, 0x0004}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.v));
        h.clear_records();
        for (uint32_t v = 0; v < snd_voice_count; ++v) h.write16(vc(v, V::released), 0);
        h.write16(trk(kTrack, T::key_off_lo), 0);
        h.write16(trk(kTrack, T::key_off_hi), 0);
        h.set_reg(reg::s4, 0x4444);
        event({64, c.v}, false);
        h.call(rg_hold, {0x100 | kTrack});
        EXPECT_EQ(h.read8(kChanRec + C::hold), c.v);
        EXPECT_EQ(changed(V::released), c.released);
        Voices marked;
        for (const CallRecord& k : h.calls_to(rg_seq_key_off)) {
            EXPECT_EQ(k.arg(0), kTrack);
            marked.push_back(k.arg(1));
        }
        EXPECT_EQ(marked, c.released);
        EXPECT_EQ(h.read16(trk(kTrack, T::key_off_lo)), c.mask_lo);
        EXPECT_EQ(h.read16(trk(kTrack, T::key_off_hi)), c.mask_hi);
        EXPECT_EQ(read_pos(), kPos + 3);
        EXPECT_EQ(h.reg(reg::s4), 0x4444u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

}  // namespace
