// The voice-mask setters: the track's key-on and key-off requests and the driver's noise
// mask, voices 0..15 in the low halfword, 16..23 (through the continuation) in the high one.
#include <gtest/gtest.h>

#include "seq_notes_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

class SeqVoiceMasks : public SeqNotesHost {};

struct Setter {
    const char* name;
    uint32_t entry, high_entry;
    uint32_t lo, hi;   // the mask halves of track 5 (the noise mask: the state block's)
};

const Setter kSetters[] = {
    {"key-on", rg_seq_key_on_mark, rg_seq_key_on_mark_hi, 0, 0},
    {"noise", rg_seq_noise_mark, rg_seq_noise_mark_hi, 0, 0},
    {"key-off", rg_seq_key_off, rg_seq_key_off_hi, 0, 0},
};

uint32_t lo_half(const Setter& s, uint32_t t) {
    if (s.entry == rg_seq_noise_mark) return gv_snd_state + snd_state_rec::noise_mask;
    const int16_t f = s.entry == rg_seq_key_on_mark ? snd_track_rec::key_on_lo : snd_track_rec::key_off_lo;
    return gv_snd_tracks + snd_track_rec::size * t + static_cast<uint32_t>(f);
}

TEST_F(SeqVoiceMasks, ExportsEachSetterAndItsContinuationAsPlainEntries) {
    const Module& m = *h.modules().front();
    for (const Setter& s : kSetters) {
        expect_exports(m, {s.entry, {}});
        expect_exports(m, {s.high_entry, {}});
        expect_refused_entry(h, s.entry, s.entry + 2, s.entry);
        expect_refused_entry(h, s.high_entry, s.entry, s.high_entry);
    }
}

// Voice v of track 5 sets one bit: bit v of the low half for 0..15, bit v - 16 of the high
// half for 16..23; the bits already set stay.
TEST_F(SeqVoiceMasks, SetsTheVoicesBitInItsHalf) {
    struct Case {
        uint32_t voice, lo, hi;
    };
    const Case cases[] = {{0, 0x0001, 0}, {7, 0x0080, 0}, {15, 0x8000, 0}, {16, 0, 0x0001}, {23, 0, 0x0080}};
    for (const Setter& s : kSetters)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << s.name << " voice " << c.voice);
            const uint32_t lo = lo_half(s, 5);
            h.write16(lo, 0x0400);
            h.write16(lo + 2, 0x0040);
            h.call(s.entry, {5, c.voice});
            EXPECT_EQ(h.read16(lo), 0x0400u | c.lo);
            EXPECT_EQ(h.read16(lo + 2), 0x0040u | c.hi);
            EXPECT_EQ(entered(s.high_entry), c.voice >= 16 ? 1 : 0) << "the continuation ran";
            h.clear_records();
        }
}

// Only the low bytes count: 0x105 / 0x203 is voice 3 of track 5 (the noise mask ignores the
// track altogether); a second mark of the same voice changes nothing.
TEST_F(SeqVoiceMasks, TakesTheLowBytesAndMarksOnce) {
    for (const Setter& s : kSetters) {
        SCOPED_TRACE(s.name);
        const uint32_t lo = lo_half(s, 5);
        h.write16(lo, 0);
        h.write16(lo + 2, 0);
        h.call(s.entry, {0x105, 0x203});
        h.call(s.entry, {0x105, 0x203});
        EXPECT_EQ(h.read16(lo), 0x0008u);
        EXPECT_EQ(h.read16(lo + 2), 0u);
        if (s.entry != rg_seq_noise_mark) {
            EXPECT_EQ(h.read16(lo_half(s, 4)), 0u) << "track 4 untouched";
        }
    }
    h.write16(lo_half(kSetters[1], 0), 0);
    h.call(rg_seq_noise_mark, {0xFFFFFFFF, 20});
    EXPECT_EQ(h.read16(lo_half(kSetters[1], 0) + 2), 0x0010u) << "any a0";
}

// The driver's track stop relies on the key-off mark changing no register but v0, v1 and
// a0..a2 (and so do the note paths on the other two): s-registers, a3, t-registers, ra and
// sp come back as they were, on both paths.
TEST_F(SeqVoiceMasks, ChangesOnlyItsScratchRegisters) {
    const unsigned kept[] = {reg::a3, reg::t0, reg::t1, reg::t2, reg::t9, reg::s0, reg::s7, reg::at, reg::fp};
    for (const Setter& s : kSetters)
        for (uint32_t v : {2u, 19u}) {
            SCOPED_TRACE(testing::Message() << s.name << " voice " << v);
            for (unsigned r : kept) h.set_reg(r, 0x5A000000u + r);
            h.call(s.entry, {1, v});
            for (unsigned r : kept) EXPECT_EQ(h.reg(r), 0x5A000000u + r) << "register " << r;
            EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        }
}

}  // namespace
