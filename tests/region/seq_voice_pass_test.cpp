// The sequencer's per-voice update of a tick on voices set up in guest RAM: only voices in
// use, the pitch section (vibrato phase and skip counter at 60 and 50 ticks, the curve byte
// as a bend, the channel bend folded into key and fine tune, slides up and down to their
// ends and clamps, a slide of no ticks, the track's pitch factor) and the volume section
// (volume and pan ramps to their ends, the pan gains, the track's volume factors, mono), each
// voice's registers.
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
namespace S = snd_state_rec;

constexpr uint32_t kPass = rg_seq_voice_pass;
constexpr uint32_t kTrack = 5;
constexpr uint32_t kCurves = seq::bank_at + seq::bank_layout::curves;
constexpr uint8_t kKey = 67, kRoot = 60;

class SeqVoicePass : public SeqHost {
protected:
    void SetUp() override {
        SeqHost::SetUp();
        seq::BankContents contents;
        contents.music = {seq::Program{}};
        // Curve 0 flat at 0; curve 1 counts the phase: byte i = 4 i + 3 (capped); curve 2 at 255.
        std::vector<uint8_t> ramp(60);
        for (uint32_t i = 0; i < 60; ++i) ramp[i] = static_cast<uint8_t>(i * 4 + 3);
        contents.curves = {std::vector<uint8_t>(60, 0), ramp, std::vector<uint8_t>(60, 255)};
        seq::write_bank(h, seq::bank_at, contents);
        h.write32(gv_snd_curve_index, kCurves);
        h.write32(gv_snd_curve_data, kCurves);
        h.write32(gv_spu_regs, spu_reg_base);
        free_all_voices();
        h.write16(trk(kTrack, T::pitch_factor), 4096);
        h.write16(trk(kTrack, T::vol_factor_l), 4096);
        h.write16(trk(kTrack, T::vol_factor_r), 4096);
    }
    // Voice v in use on kTrack: key 67 over root 60, fine tune -3, bend centred, range 2,
    // full volume factors, centred pan.
    void note(uint32_t v) {
        h.write16(vc(v, V::state), 1);
        h.write16(vc(v, V::track), kTrack);
        h.write16(vc(v, V::key), kKey);
        h.write16(vc(v, V::root_key), kRoot);
        h.write16(vc(v, V::fine_tune), 0xFFFD);
        h.write16(vc(v, V::bend), 64);
        h.write16(vc(v, V::bend_range), 2);
        for (int16_t f : {V::chan_vol, V::prog_vol, V::note_vol, V::tone_vol}) h.write16(vc(v, f), 100);
        h.write16(vc(v, V::pan), 64);
        h.write16(vc(v, V::pan_l), 90);
        h.write16(vc(v, V::pan_r), 80);
    }
    void vibrato(uint32_t v, uint16_t wave, uint16_t phase, uint16_t step, uint16_t depth, uint16_t mode = 4) {
        h.write16(vc(v, V::mod_on), 1);
        h.write16(vc(v, V::vib_wave), wave);
        h.write16(vc(v, V::vib_phase), phase);
        h.write16(vc(v, V::vib_step), step);
        h.write16(vc(v, V::mod_depth), depth);
        h.write16(vc(v, V::mode), mode);
    }
    void slide(uint32_t v, uint16_t interval, uint16_t ticks, uint16_t base = V::base_key_none) {
        h.write16(vc(v, V::slide_on), 1);
        h.write16(vc(v, V::slide_interval), interval);
        h.write16(vc(v, V::slide_left), ticks);
        h.write16(vc(v, V::slide_len), ticks);
        h.write16(vc(v, V::base_key), base);
    }
    void pass() {
        h.clear_records();
        sound->writes.clear();
        h.call(kPass);
    }
    CallRecord pitch_call() {
        const auto calls = h.calls_to(rg_seq_key_pitch);
        EXPECT_EQ(calls.size(), 1u);
        return calls.at(0);
    }
    uint32_t reg(uint32_t v, int16_t r) const { return sound->reg(spu_reg::voice * v + r); }
    uint32_t st(int16_t f) const { return gv_snd_state + static_cast<uint32_t>(f); }
};

TEST_F(SeqVoicePass, IsAPlainEntry) {
    const Module& m = *h.modules().front();
    expect_exports(m, {kPass, {}});
    expect_refusals(h, {kPass, {}});
}

// Voices not in use (state other than 1) are not touched whatever they hold; a voice in use
// with nothing running (scaled alone opens neither section) gets no register write.
TEST_F(SeqVoicePass, OnlyVoicesInUseWithSomethingRunningAreUpdated) {
    for (uint32_t v : {0u, 1u, 2u}) {
        note(v);
        vibrato(v, 1, 0, 8, 100);
        h.write16(vc(v, V::vol_ramp_on), 1);
        h.write16(vc(v, V::vol_ramp_to), 10);
    }
    h.write16(vc(0, V::state), 0);
    h.write16(vc(1, V::state), 2);
    note(3);
    h.write16(vc(3, V::scaled), 1);
    pass();
    ASSERT_EQ(sound->writes.size(), 3u) << "voice 2 alone: pitch, left, right";
    for (const SoundChipWrite& w : sound->writes) EXPECT_EQ(w.offset / spu_reg::voice, 2u);
    ASSERT_EQ(h.calls_to(rg_seq_key_pitch).size(), 1u);
    for (uint32_t v : {0u, 1u}) {
        EXPECT_EQ(h.read16(vc(v, V::vib_phase)), 0u) << v;
        EXPECT_EQ(h.read16(vc(v, V::vol_ramp_on)), 1u) << v;
    }
    EXPECT_EQ(h.read16(vc(2, V::vib_phase)), 0u) << "60 ticks: the counter reloads first";
    EXPECT_EQ(h.read16(vc(2, V::vib_step)), 0x6008u);
}

// The pitch section's entry and its factor: pitch_dirty alone gives the plain pitch (the
// voice's own key, root, fine tune, bend, range) times pitch_factor; scaled applies the factor
// only once vibrato or a slide opens the section; an on word of 2 does not open it.
TEST_F(SeqVoicePass, PitchFactorScalesThePitchValue) {
    struct Case {
        uint8_t pitch_dirty;
        uint16_t scaled, mod_on, slide_on, factor;
        bool entered, factored;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 4096, true, true},   {1, 0, 0, 0, 2048, true, true},   {1, 0, 0, 0, 0x9000, true, true},
        {1, 0, 0, 0, 8191, true, true},   {0, 1, 0, 0, 2048, false, false}, {0, 0, 2, 2, 2048, false, false},
        {0, 1, 1, 0, 3000, true, true},   {0, 0, 1, 0, 3000, true, false},  {0, 1, 0, 1, 6000, true, true},
        {2, 0, 0, 0, 2048, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.pitch_dirty) << c.scaled << c.mod_on << c.slide_on << " " << c.factor);
        free_all_voices();
        note(9);
        h.write8(trk(kTrack, T::pitch_dirty), c.pitch_dirty);
        h.write16(vc(9, V::scaled), c.scaled);
        h.write16(vc(9, V::mod_on), c.mod_on);
        h.write16(vc(9, V::slide_on), c.slide_on);
        h.write16(vc(9, V::slide_left), 0);
        h.write16(vc(9, V::mode), 4);
        h.write16(trk(kTrack, T::pitch_factor), c.factor);
        pass();
        if (!c.entered) {
            EXPECT_TRUE(h.calls_to(rg_seq_key_pitch).empty());
            EXPECT_TRUE(sound->writes_to(spu_reg::voice * 9 + spu_reg::v_rate).empty());
            continue;
        }
        const CallRecord k = pitch_call();
        if (c.mod_on == 0 && c.slide_on == 0) {
            EXPECT_EQ(k.arg(0), kRoot);
            EXPECT_EQ(k.arg(1), kKey);
            EXPECT_EQ(k.arg(2), 0xFFFFFFFDu);
            EXPECT_EQ(k.arg(3), 64u);
            EXPECT_EQ(k.arg(4), 2u);
        }
        const int32_t s = c.factored ? static_cast<int16_t>(c.factor) : 4096;
        EXPECT_EQ(reg(9, spu_reg::v_rate), static_cast<uint16_t>((static_cast<int32_t>(k.v0 & 0xFFFF) * s) >> 12));
        EXPECT_EQ(h.read8(trk(kTrack, T::pitch_dirty)), c.pitch_dirty) << "the request stays";
    }
}

// The phase over ticks: at 60 ticks a second the skip counter reloads to 6 when it is 0 and
// leaves the phase, then six ticks step it; at 50 every tick steps. At 240 or more the phase
// wraps to half the step; 239 stays.
TEST_F(SeqVoicePass, VibratoPhaseAndSkipCounter) {
    struct Tick {
        uint16_t phase, step;
    };
    struct Case {
        uint16_t rate, phase, step;
        std::vector<Tick> ticks;
    };
    const Case cases[] = {
        {60, 0, 8, {{0, 0x6008}, {8, 0x5008}, {16, 0x4008}, {24, 0x3008}, {32, 0x2008}, {40, 0x1008}, {48, 0x0008},
                    {48, 0x6008}, {56, 0x5008}}},
        {60, 220, 0x1014, {{10, 0x0014}, {10, 0x6014}, {30, 0x5014}}},
        {60, 219, 0x1014, {{239, 0x0014}}},
        {50, 0, 0x3008, {{8, 0x3008}, {16, 0x3008}, {24, 0x3008}}},
        {50, 212, 20, {{232, 20}, {10, 20}}},
        {50, 230, 0xFFF, {{0x7FF, 0xFFF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " " << c.phase << " " << c.step);
        free_all_voices();
        note(4);
        vibrato(4, 0, c.phase, c.step, 0);
        h.write16(st(S::tick_rate), c.rate);
        for (size_t i = 0; i < c.ticks.size(); ++i) {
            SCOPED_TRACE(i);
            pass();
            EXPECT_EQ(h.read16(vc(4, V::vib_phase)), c.ticks[i].phase);
            EXPECT_EQ(h.read16(vc(4, V::vib_step)), c.ticks[i].step);
        }
    }
}

// The curve byte at phase >> 2 of the voice's curve as the bend: (c d) / 255 + 64 -
// (d + 1) / 2, key from base_key against the biased base, range kept for mode 4.
TEST_F(SeqVoicePass, VibratoCurveByteBecomesTheBend) {
    struct Case {
        uint16_t wave, phase, depth;
        uint32_t bend;
    };
    const Case cases[] = {
        {0, 0, 127, 0},     {2, 0, 127, 127},  {1, 0, 0, 64},      {2, 100, 0, 64},
        {1, 40, 100, 64 + (43 * 100) / 255 - 50}, {1, 43, 101, 64 + (43 * 101) / 255 - 51},
        {2, 0, 200, 64 + 200 - 100},
    };
    h.write16(st(S::tick_rate), 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wave << " " << c.phase << " " << c.depth);
        free_all_voices();
        note(7);
        vibrato(7, c.wave, c.phase, 0, c.depth);
        h.write16(vc(7, V::base_key), 125);
        pass();
        const CallRecord k = pitch_call();
        EXPECT_EQ(k.arg(0), (kRoot + 120u - kKey) & 0xFF);
        EXPECT_EQ(k.arg(1), 125u);
        EXPECT_EQ(k.arg(2), 0xFFFFFFFDu);
        EXPECT_EQ(k.arg(3), c.bend & 0xFF);
        EXPECT_EQ(k.arg(4), 2u) << "mode 4 keeps the range";
        EXPECT_EQ(reg(7, spu_reg::v_rate), k.v0 & 0xFFFF);
    }
}

// Mode 0 folds the channel's bend into key and fine tune and takes range 1: p = |b - 64| x R,
// key +- p / 64, fine +- (p / 4 - 16 (p / 64)).
TEST_F(SeqVoicePass, ModeZeroFoldsTheBendIntoKeyAndFineTune) {
    struct Case {
        uint16_t bend, range;
        int key, fine;
    };
    const Case cases[] = {
        {64, 2, 0, 0},  {96, 2, 1, 0},   {80, 2, 0, 8},    {127, 3, 2, 15}, {65, 1, 0, 0},
        {32, 2, -1, 0}, {48, 2, 0, -8},  {0, 12, -12, 0},  {1, 3, -2, -15}, {63, 4, 0, -1},
        {0xFFFF, 0xFFFF, -67582, -15},   // the product wraps negative: quotients toward zero
    };
    h.write16(st(S::tick_rate), 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bend << " " << c.range);
        free_all_voices();
        note(11);
        vibrato(11, 0, 0, 0, 0, 0);
        h.write16(vc(11, V::bend), c.bend);
        h.write16(vc(11, V::bend_range), c.range);
        h.write16(vc(11, V::base_key), 120);
        pass();
        const CallRecord k = pitch_call();
        EXPECT_EQ(k.arg(1), static_cast<uint32_t>(120 + c.key) & 0xFF);
        EXPECT_EQ(k.arg(2), static_cast<uint32_t>(static_cast<int8_t>(-3 + c.fine)));
        EXPECT_EQ(k.arg(3), 64u) << "depth 0";
        EXPECT_EQ(k.arg(4), 1u);
    }
}

// Slides over their ticks: the key offset W and the fine part's remainder each tick, the
// track's slide_key, and at the end base_key at the full distance and slide_on 0. Downward
// slides mirror; the slid key's low byte is held within 12..243.
TEST_F(SeqVoicePass, SlidesReachTheirEnds) {
    struct Tick {
        uint8_t key;
        int fine;
    };
    struct Case {
        uint16_t interval, ticks, base;
        std::vector<Tick> steps;
    };
    const Case cases[] = {
        {24, 4, 120, {{120, 9}, {121, 3}, {121, 12}, {122, 6}}},
        {0xE8, 4, 120, {{120, -9}, {119, -3}, {119, -12}, {118, -6}}},       // -24
        {10, 1, 120, {{121, 0}}},
        {50, 1, 240, {{243, 0}}},     // 245: the high clamp
        {30, 1, 239, {{242, 0}}},     // 242 inside
        {10, 1, 242, {{243, 0}}},     // 243: the first held
        {0xE2, 1, 14, {{12, 0}}},     // 11 -> 12
        {0xF6, 1, 14, {{13, 0}}},     // 13 inside
        {0xCE, 1, 2, {{243, 0}}},     // below 0: low byte 253 -> 243
    };
    h.write16(st(S::tick_rate), 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << " " << c.ticks << " " << c.base);
        free_all_voices();
        note(2);
        h.write16(vc(2, V::mode), 4);
        slide(2, c.interval, c.ticks, c.base);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            pass();
            const CallRecord k = pitch_call();
            EXPECT_EQ(k.arg(0), (kRoot + 120u - kKey) & 0xFF);
            EXPECT_EQ(k.arg(1), c.steps[i].key);
            EXPECT_EQ(k.arg(2), static_cast<uint32_t>(-3 + c.steps[i].fine));
            EXPECT_EQ(h.read8(trk(kTrack, T::slide_key)), c.steps[i].key);
            EXPECT_EQ(h.read16(vc(2, V::slide_left)), c.ticks - 1 - i);
            const bool last = i + 1 == c.steps.size();
            EXPECT_EQ(h.read16(vc(2, V::slide_on)), last ? 0u : 1u);
            EXPECT_EQ(h.read16(vc(2, V::base_key)), last ? c.steps[i].key : c.base);
        }
        pass();   // after the end nothing is pitched; a vibrato then starts from the new base_key
        EXPECT_TRUE(h.calls_to(rg_seq_key_pitch).empty());
        vibrato(2, 0, 0, 0, 0);
        pass();
        EXPECT_EQ(pitch_call().arg(1), c.steps.back().key);
    }
}

// Ticks left that the set-up does not give: more than the length makes the elapsed ticks
// negative (quotients toward zero); a length of 0 with ticks left divides by zero (the
// architecture's quotient, 1 for a negative dividend).
TEST_F(SeqVoicePass, SlideCountsOutsideTheSetUp) {
    struct Case {
        uint16_t left, len;
        uint8_t key;
        int fine;
    };
    const Case cases[] = {{3, 1, 118, -6}, {2, 0, 121, 1}};
    h.write16(st(S::tick_rate), 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.len);
        free_all_voices();
        note(3);
        h.write16(vc(3, V::mode), 4);
        slide(3, 24, c.left);
        h.write16(vc(3, V::slide_len), c.len);
        pass();
        const CallRecord k = pitch_call();
        EXPECT_EQ(k.arg(1), c.key);
        EXPECT_EQ(k.arg(2), static_cast<uint32_t>(-3 + c.fine));
        EXPECT_EQ(h.read16(vc(3, V::slide_left)), c.left - 1u);
        EXPECT_EQ(h.read16(vc(3, V::slide_on)), 1u);
    }
}

// A slide set up with no ticks (length 0) takes its whole distance at the next tick and
// ends, with or without vibrato.
TEST_F(SeqVoicePass, SlideOfNoTicksEndsAtItsDistance) {
    h.write16(st(S::tick_rate), 50);
    for (uint16_t mod : {0, 1}) {
        SCOPED_TRACE(mod);
        free_all_voices();
        note(6);
        h.write16(vc(6, V::mode), 4);
        if (mod) vibrato(6, 0, 0, 0, 0);
        slide(6, 24, 0);
        pass();
        const CallRecord k = pitch_call();
        EXPECT_EQ(k.arg(1), 122u) << "2.4 semitones up";
        EXPECT_EQ(k.arg(2), static_cast<uint32_t>(-3 + 6));
        EXPECT_EQ(h.read16(vc(6, V::base_key)), 122u);
        EXPECT_EQ(h.read16(vc(6, V::slide_on)), 0u);
        EXPECT_EQ(h.read16(vc(6, V::slide_left)), 0u);
    }
}

// A volume ramp over its ticks: note_vol takes the ramp routine's value for the ramp's low
// bytes while ticks are left, then the end value, and the ramp ends; equal ends end it with
// note_vol kept. Every tick recomputes both registers.
TEST_F(SeqVoicePass, VolumeRampsToItsEnd) {
    struct Case {
        uint16_t to, from, len;
    };
    const Case cases[] = {{100, 20, 3}, {10, 90, 1}, {50, 50, 4}, {0x140, 0x20, 0x102}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to << " " << c.from << " " << c.len);
        free_all_voices();
        note(12);
        h.write16(vc(12, V::vol_ramp_on), 1);
        h.write16(vc(12, V::vol_ramp_to), c.to);
        h.write16(vc(12, V::vol_ramp_from), c.from);
        h.write16(vc(12, V::vol_ramp_len), c.len);
        h.write16(vc(12, V::vol_ramp_left), c.len);
        h.write16(vc(12, V::note_vol), 77);
        const uint32_t ticks = c.to == c.from ? 1 : (c.len > 3 ? 3 : c.len + 1);
        for (uint32_t i = 0; i < ticks; ++i) {
            SCOPED_TRACE(i);
            const uint32_t left = h.read16(vc(12, V::vol_ramp_left));
            pass();
            const auto ramps = h.calls_to(rg_snd_voice_ramps);
            if (c.to == c.from) {
                EXPECT_TRUE(ramps.empty());
                EXPECT_EQ(h.read16(vc(12, V::note_vol)), 77u);
                EXPECT_EQ(h.read16(vc(12, V::vol_ramp_on)), 0u);
            } else if (left != 0) {
                ASSERT_EQ(ramps.size(), 1u);
                EXPECT_EQ(ramps[0].arg(0), c.to & 0xFFu);
                EXPECT_EQ(ramps[0].arg(1), c.from & 0xFFu);
                EXPECT_EQ(ramps[0].arg(2), c.len & 0xFFu);
                EXPECT_EQ(ramps[0].arg(3), left & 0xFF);
                EXPECT_EQ(h.read16(vc(12, V::note_vol)), ramps[0].v0 & 0xFF);
                EXPECT_EQ(h.read16(vc(12, V::vol_ramp_left)), left - 1);
                EXPECT_EQ(h.read16(vc(12, V::vol_ramp_on)), 1u);
            } else {
                EXPECT_TRUE(ramps.empty());
                EXPECT_EQ(h.read16(vc(12, V::note_vol)), c.to);
                EXPECT_EQ(h.read16(vc(12, V::vol_ramp_on)), 0u);
            }
            const auto levels = h.calls_to(rg_snd_voice_volume);
            ASSERT_EQ(levels.size(), 2u);
            EXPECT_EQ(levels[0].arg(0), 12u);
            EXPECT_EQ(levels[0].arg(1), 0u);
            EXPECT_EQ(levels[1].arg(1), 1u);
            EXPECT_EQ(reg(12, spu_reg::v_vol_l), levels[0].v0 & 0xFFFF);
            EXPECT_EQ(reg(12, spu_reg::v_vol_r), levels[1].v0 & 0xFFFF);
            EXPECT_EQ(h.read16(vc(12, V::pan_l)), h.read8(gv_snd_pan_pairs + 2 * 16)) << "gains from pan 64";
            EXPECT_TRUE(h.calls_to(rg_seq_key_pitch).empty());
        }
    }
}

// A pan ramp: the pan moves as the volume ramp's value does, and the gains follow pan >> 2
// from the pan pairs (a pan of 255 reads past them); equal ends end it and keep the gains.
TEST_F(SeqVoicePass, PanRampsToItsEndWithTheGains) {
    struct Case {
        uint16_t to, from, len;
    };
    const Case cases[] = {{127, 0, 2}, {4, 120, 1}, {255, 0, 1}, {64, 64, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to << " " << c.from << " " << c.len);
        free_all_voices();
        note(23);
        h.write16(vc(23, V::pan_ramp_on), 1);
        h.write16(vc(23, V::pan_ramp_to), c.to);
        h.write16(vc(23, V::pan_ramp_from), c.from);
        h.write16(vc(23, V::pan_ramp_len), c.len);
        h.write16(vc(23, V::pan_ramp_left), c.len);
        const uint32_t ticks = c.to == c.from ? 1 : c.len + 1;
        for (uint32_t i = 0; i < ticks; ++i) {
            SCOPED_TRACE(i);
            const uint32_t left = h.read16(vc(23, V::pan_ramp_left));
            pass();
            const auto ramps = h.calls_to(rg_snd_voice_ramps);
            if (c.to == c.from) {
                EXPECT_TRUE(ramps.empty());
                EXPECT_EQ(h.read16(vc(23, V::pan)), 64u);
                EXPECT_EQ(h.read16(vc(23, V::pan_l)), 90u);
                EXPECT_EQ(h.read16(vc(23, V::pan_r)), 80u);
                EXPECT_EQ(h.read16(vc(23, V::pan_ramp_on)), 0u);
                continue;
            }
            if (left != 0) {
                ASSERT_EQ(ramps.size(), 1u);
                EXPECT_EQ(ramps[0].arg(0), c.to & 0xFFu);
                EXPECT_EQ(ramps[0].arg(1), c.from & 0xFFu);
                EXPECT_EQ(ramps[0].arg(2), c.len & 0xFFu);
                EXPECT_EQ(ramps[0].arg(3), left);
                EXPECT_EQ(h.read16(vc(23, V::pan)), ramps[0].v0 & 0xFF);
                EXPECT_EQ(h.read16(vc(23, V::pan_ramp_left)), left - 1);
            } else {
                EXPECT_TRUE(ramps.empty());
                EXPECT_EQ(h.read16(vc(23, V::pan)), c.to);
                EXPECT_EQ(h.read16(vc(23, V::pan_ramp_on)), 0u);
            }
            const uint32_t p = h.read16(vc(23, V::pan));
            EXPECT_EQ(h.read16(vc(23, V::pan_l)), h.read8(gv_snd_pan_pairs + 2 * (p >> 2)));
            EXPECT_EQ(h.read16(vc(23, V::pan_r)), h.read8(gv_snd_pan_pairs + 2 * (p >> 2) + 1));
            const auto levels = h.calls_to(rg_snd_voice_volume);
            ASSERT_EQ(levels.size(), 2u);
            EXPECT_EQ(reg(23, spu_reg::v_vol_l), levels[0].v0 & 0xFFFF);
            EXPECT_EQ(reg(23, spu_reg::v_vol_r), levels[1].v0 & 0xFFFF);
        }
    }
}

// The track's volume factors on both sides (scaled voices, or vol_dirty, which also opens the
// section), and mono taking the larger of the two for both registers.
TEST_F(SeqVoicePass, VolumeFactorsAndMono) {
    struct Case {
        uint8_t vol_dirty;
        uint16_t scaled, ramp_on, mono;
        bool entered, factored;
    };
    const Case cases[] = {
        {1, 0, 0, 0, true, true},  {0, 1, 1, 0, true, true},   {0, 0, 1, 0, true, false}, {0, 1, 0, 0, false, false},
        {1, 0, 0, 1, true, true},  {0, 0, 1, 1, true, false},  {2, 1, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.vol_dirty) << c.scaled << c.ramp_on << c.mono);
        free_all_voices();
        note(0);
        h.write16(vc(0, V::pan_l), 120);
        h.write16(vc(0, V::pan_r), 30);
        h.write16(vc(0, V::pan), 0);            // gains 0 / 0x7F... from the pairs
        h.write16(vc(0, V::scaled), c.scaled);
        h.write16(vc(0, V::vol_ramp_on), c.ramp_on);
        h.write16(vc(0, V::vol_ramp_to), 5);
        h.write16(vc(0, V::vol_ramp_from), 5);
        h.write8(trk(kTrack, T::vol_dirty), c.vol_dirty);
        h.write16(trk(kTrack, T::vol_factor_l), 2048);
        h.write16(trk(kTrack, T::vol_factor_r), 0x8000 | 1024);
        h.write16(st(S::mono), c.mono);
        pass();
        if (!c.entered) {
            EXPECT_TRUE(sound->writes.empty());
            continue;
        }
        const auto levels = h.calls_to(rg_snd_voice_volume);
        ASSERT_EQ(levels.size(), 2u);
        uint32_t l = levels[0].v0, r = levels[1].v0;
        const auto factors = h.calls_to(rg_snd_apply_factor);
        if (c.factored) {
            ASSERT_EQ(factors.size(), 2u);
            EXPECT_EQ(factors[0].arg(0), l & 0xFFFF);
            EXPECT_EQ(factors[0].arg(1), 2048u);
            EXPECT_EQ(factors[1].arg(0), r & 0xFFFF);
            EXPECT_EQ(factors[1].arg(1), 0x8000u | 1024);
            l = factors[0].v0;
            r = factors[1].v0;
        } else {
            EXPECT_TRUE(factors.empty());
        }
        const auto monos = h.calls_to(rg_snd_mono_level);
        if (c.mono) {
            ASSERT_EQ(monos.size(), 1u);
            EXPECT_EQ(monos[0].arg(0), l);
            EXPECT_EQ(monos[0].arg(1), r);
            const int32_t larger = std::max(static_cast<int16_t>(l), static_cast<int16_t>(r));
            l = r = static_cast<uint32_t>(larger);
        } else {
            EXPECT_TRUE(monos.empty());
        }
        EXPECT_EQ(reg(0, spu_reg::v_vol_l), l & 0xFFFF);
        EXPECT_EQ(reg(0, spu_reg::v_vol_r), r & 0xFFFF);
        const auto left_writes = sound->writes_to(spu_reg::v_vol_l), right_writes = sound->writes_to(spu_reg::v_vol_r);
        ASSERT_EQ(left_writes.size(), 1u);
        ASSERT_EQ(right_writes.size(), 1u);
    }
}

// Several voices in one pass, in ascending order, each to its own register group, the pitch
// register of a voice before its volume registers.
TEST_F(SeqVoicePass, EachVoiceWritesItsOwnRegisters) {
    h.write8(trk(kTrack, T::pitch_dirty), 1);
    h.write8(trk(kTrack, T::vol_dirty), 1);
    const uint32_t voices[] = {0, 8, 15, 16, 23};
    for (uint32_t v : voices) {
        note(v);
        h.write16(vc(v, V::key), static_cast<uint16_t>(50 + v));
        h.write16(vc(v, V::note_vol), static_cast<uint16_t>(20 + 4 * v));
    }
    pass();
    const auto pitches = h.calls_to(rg_seq_key_pitch);
    const auto levels = h.calls_to(rg_snd_voice_volume);
    ASSERT_EQ(pitches.size(), 5u);
    ASSERT_EQ(levels.size(), 10u);
    for (size_t i = 0; i < 5; ++i) {
        const uint32_t v = voices[i];
        SCOPED_TRACE(v);
        EXPECT_EQ(pitches[i].arg(1), 50 + v);
        EXPECT_EQ(levels[2 * i].arg(0), v);
        EXPECT_EQ(reg(v, spu_reg::v_rate), pitches[i].v0 & 0xFFFF);
        EXPECT_EQ(reg(v, spu_reg::v_vol_l), levels[2 * i].v0 & 0xFFFF);
        EXPECT_EQ(reg(v, spu_reg::v_vol_r), levels[2 * i + 1].v0 & 0xFFFF);
        // The voice's three writes follow each other: pitch, left, right.
        const uint32_t base = spu_reg::voice * v;
        const auto at = std::find_if(sound->writes.begin(), sound->writes.end(),
                                     [&](const SoundChipWrite& w) { return w.offset == base + spu_reg::v_rate; });
        ASSERT_LE(at + 3, sound->writes.end());
        EXPECT_EQ(at[1].offset, base + spu_reg::v_vol_l);
        EXPECT_EQ(at[2].offset, base + spu_reg::v_vol_r);
        EXPECT_EQ(at - sound->writes.begin(), static_cast<long>(3 * i));
    }
    EXPECT_EQ(sound->writes.size(), 15u) << "no other voice written";
}

}  // namespace
