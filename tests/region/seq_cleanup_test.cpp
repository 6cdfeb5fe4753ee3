// The tick's clean-up and the busy-wait over the host's sound chip: ended effect tracks freed
// once no voice names them, released voices freed as their envelope levels fall below 16
// (the chip's default envelope after a key-off, or a scripted level), the ages closing their
// gap, the counters stopping at 0; the busy-wait's turns as guest time.
#include <gtest/gtest.h>

#include <vector>

#include "seq_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/frames_until.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
using seq::trk;
using seq::vc;
namespace T = snd_track_rec;
namespace V = snd_voice_rec;
namespace S = snd_state_rec;

class SeqCleanup : public SeqHost {
protected:
    void SetUp() override {
        SeqHost::SetUp();
        free_all_voices();
        for (unsigned v = 0; v < snd_voice_count; ++v) sound->envelope_level[v] = 0x7FFF;
    }
    // Voice v holding a note of track t with age a.
    void hold_voice(uint32_t v, uint32_t t, uint16_t a, bool released, bool ext = false) {
        h.write16(vc(v, V::state), 1);
        h.write16(vc(v, V::track), static_cast<uint16_t>(t));
        h.write16(vc(v, V::age), a);
        h.write16(vc(v, V::released), released ? 1 : 0);
        h.write16(vc(v, V::bank_chan), ext ? 1 : 0);
        h.write16(vc(v, V::bank), 2);
        h.write16(vc(v, V::key), 60);
        h.write16(vc(v, V::slide_len), 0x1234);
    }
    void ended_effect(uint32_t t) {
        h.write8(trk(t, T::fx_active), 1);
        h.write8(trk(t, T::ended), 1);
        h.write8(trk(t, T::bank), 4);
        h.write32(trk(t, T::delta), 5);
        for (int16_t f : {T::pitch_dirty, T::vol_dirty}) h.write8(trk(t, f), 1);
        h.write16(trk(t, T::vol_factor_l), 0x800);
        h.write16(trk(t, T::vol_factor_r), 0x800);
    }
    bool track_free(uint32_t t) { return h.read8(trk(t, T::fx_active)) == 0; }
    bool voice_free(uint32_t v) { return h.read16(vc(v, V::track)) == 0xFFFF && h.read16(vc(v, V::state)) == 0; }
};

TEST_F(SeqCleanup, CleanUpAndDelayArePlainEntries) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_seq_free_fx, rg_seq_delay}) {
        expect_exports(m, {pc, {}});
        expect_refusals(h, {pc, {}});
    }
}

// An ended effect track is freed only when it is still claimed and no voice names it.
TEST_F(SeqCleanup, EndedEffectTracksAreFreedOnceNoVoiceNamesThem) {
    struct Case {
        const char* what;
        uint8_t ended, fx_active;
        int voice;        // -1: none names the track
        bool freed;
    };
    const Case cases[] = {
        {"ended, no voice", 1, 1, -1, true},
        {"a voice still names it", 1, 1, 23, false},
        {"a voice of track 9 names it, though not in use", 1, 1, 0, false},
        {"not ended", 0, 1, -1, false},
        {"ended but not claimed", 1, 0, -1, false},
        {"ended with 2", 2, 1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        free_all_voices();
        ended_effect(9);
        h.write8(trk(9, T::ended), c.ended);
        h.write8(trk(9, T::fx_active), c.fx_active);
        h.write8(st(S::fx_staged), 1);
        if (c.voice >= 0) h.write16(vc(static_cast<uint32_t>(c.voice), V::track), 9);
        h.call(rg_seq_free_fx);
        if (c.freed) {
            for (int16_t f : {T::fx_active, T::one_shot, T::ended, T::pitch_dirty, T::vol_dirty, T::bank})
                EXPECT_EQ(h.read8(trk(9, f)), 0u) << f;
            EXPECT_EQ(h.read32(trk(9, T::delta)), 0u);
            EXPECT_EQ(h.read16(trk(9, T::vol_factor_l)), 0u);
            EXPECT_EQ(h.read16(trk(9, T::vol_factor_r)), 0u);
            EXPECT_EQ(h.read8(st(S::fx_staged)), 0u);
        } else {
            EXPECT_EQ(h.read8(trk(9, T::fx_active)), c.fx_active);
            EXPECT_EQ(h.read8(trk(9, T::bank)), 4u);
            EXPECT_EQ(h.read8(st(S::fx_staged)), 1u);
        }
    }
}

// A voice is freed when released and its level's low 15 bits are below 16.
TEST_F(SeqCleanup, ReleasedVoicesAreFreedBelowLevel16) {
    struct Case {
        uint16_t level;
        uint16_t released;
        bool freed;
    };
    const Case cases[] = {{15, 1, true}, {16, 1, false}, {0x8000, 1, true}, {0x800F, 1, true},
                          {0x8010, 1, false}, {0, 0, false}, {0, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.released);
        free_all_voices();
        hold_voice(6, 1, 0, true);
        h.write16(vc(6, V::released), c.released);
        sound->envelope_level[6] = c.level;
        h.write8(st(S::voices_on), 1);
        h.call(rg_seq_free_fx);
        EXPECT_EQ(voice_free(6), c.freed);
        if (c.freed) {
            for (uint32_t k = 0; k < 51; ++k) {
                const int16_t off = static_cast<int16_t>(2 * k);
                const bool marked = off == V::track || off == V::age || off == V::bank || off == V::program ||
                                    off == V::tone;
                const uint32_t want = marked ? 0xFFFF : (off == V::base_key ? 120 : 0);
                EXPECT_EQ(h.read16(vc(6, off)), want) << "halfword " << k;
            }
            EXPECT_EQ(h.read8(st(S::voices_on)), 0u);
        }
    }
}

// Freeing voices closes the gap in the ages; 0xFFFF ages stay; the counters stop at 0.
TEST_F(SeqCleanup, AgesStayDenseAndCountersStopAtZero) {
    // Ages 0..4 on voices 10..14; voices 11 (age 1) and 13 (age 3) freed in one pass.
    for (uint32_t v = 10; v < 15; ++v) hold_voice(v, 2, static_cast<uint16_t>(v - 10), v == 11 || v == 13, v == 13);
    for (uint32_t v : {11u, 13u}) sound->envelope_level[v] = 0;
    h.write8(st(S::voices_on), 5);
    h.write8(st(S::alloc_count), 1);
    h.call(rg_seq_free_fx);
    EXPECT_TRUE(voice_free(11));
    EXPECT_TRUE(voice_free(13));
    EXPECT_EQ(h.read16(vc(10, V::age)), 0u);
    EXPECT_EQ(h.read16(vc(12, V::age)), 1u);
    EXPECT_EQ(h.read16(vc(14, V::age)), 2u);
    EXPECT_EQ(h.read16(vc(0, V::age)), 0xFFFFu) << "outside the order: untouched";
    EXPECT_EQ(h.read8(st(S::voices_on)), 3u);
    EXPECT_EQ(h.read8(st(S::alloc_count)), 0u);
    // Counters already 0 stay 0.
    hold_voice(20, 2, 0, true, true);
    sound->envelope_level[20] = 0;
    h.write8(st(S::voices_on), 0);
    h.write8(st(S::alloc_count), 0);
    h.call(rg_seq_free_fx);
    EXPECT_TRUE(voice_free(20));
    EXPECT_EQ(h.read8(st(S::voices_on)), 0u);
    EXPECT_EQ(h.read8(st(S::alloc_count)), 0u);
}

// Over frames with the chip's default envelope: a voice keyed off in frame 0 is freed once its
// level has fallen, and its ended effect track a tick later, in the pass after the voice.
TEST_F(SeqCleanup, VoicesAndEndedEffectsGoAsEnvelopesFall) {
    for (unsigned v = 0; v < snd_voice_count; ++v) sound->envelope_level[v].reset();
    sound->release_frames = 3;
    h.set_cycles_per_vblank(2000);
    hold_voice(4, 12, 0, true);
    ended_effect(12);
    h.write16(spu_reg_base + spu_reg::key_on_lo, 1u << 4);
    h.write16(spu_reg_base + spu_reg::key_off_lo, 1u << 4);
    std::vector<bool> voice_gone, track_gone;
    for (int frame = 0; frame < 5; ++frame) {
        frames_until([&] { h.call(rg_seq_delay, {1}); },
                     [&] { return h.vblanks() >= static_cast<uint64_t>(frame); }, 10, "the frame's vertical blank");
        h.call(rg_seq_free_fx);
        voice_gone.push_back(voice_free(4));
        track_gone.push_back(track_free(12));
    }
    EXPECT_EQ(voice_gone, (std::vector<bool>{false, false, false, true, true}));
    EXPECT_EQ(track_gone, (std::vector<bool>{false, false, false, false, true}));
}

// The busy-wait: 768 count passes of its two-instruction loop, none for count 0.
TEST_F(SeqCleanup, DelayTakesItsTurnsAsGuestTime) {
    struct Case {
        uint32_t count;
        uint64_t min_cycles, max_cycles;
    };
    for (const Case& c : {Case{0, 0, 20}, Case{1, 2 * 768, 2 * 768 + 20}, Case{4, 2 * 768 * 4, 2 * 768 * 4 + 20}}) {
        SCOPED_TRACE(c.count);
        const uint64_t t0 = h.cycles();
        h.call(rg_seq_delay, {c.count});
        const uint64_t spent = h.cycles() - t0;
        EXPECT_GE(spent, c.min_cycles);
        EXPECT_LE(spent, c.max_cycles);
    }
}

}  // namespace
