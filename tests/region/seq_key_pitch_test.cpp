// Key to pitch: the pitch-table entry for a key relative to the tone's root, with fine tune
// and bend, shifted by the octave (the key at or above the root through the continuation).
#include <gtest/gtest.h>

#include "seq_notes_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

// The pitch table's entries here: a pattern with bit 15 set, so that shifts either way show.
uint16_t entry_value(int32_t i) { return static_cast<uint16_t>(0x8000 | ((i * 37 + 11) & 0x7FFF)); }
constexpr int32_t kLow = -64, kHigh = 700;

class SeqKeyPitch : public SeqNotesHost {
protected:
    void SetUp() override {
        SeqNotesHost::SetUp();
        for (int32_t i = kLow; i < kHigh; ++i) h.write16(gv_snd_pitch_table + 2 * i, entry_value(i));
    }
    uint32_t pitch(uint32_t root, uint32_t key, uint32_t fine, uint32_t bend, uint32_t range) {
        return h.call(rg_seq_key_pitch, {root, key, fine, bend, range});
    }
};

TEST_F(SeqKeyPitch, ExportsBothPathsAsPlainEntries) {
    const Module& m = *h.modules().front();
    expect_exports(m, {rg_seq_key_pitch, {}});
    expect_exports(m, {rg_seq_key_pitch_up, {}});
    expect_refused_entry(h, rg_seq_key_pitch, 0x80124086, rg_seq_key_pitch);
    expect_refused_entry(h, rg_seq_key_pitch_up, 0x8012409C, rg_seq_key_pitch_up);
}

// Which entry is read and how it is shifted: 16 entries a semitone from entry 208 at the
// root; above the root shifted left by the octave, below it right by the octave plus one.
TEST_F(SeqKeyPitch, ReadsTheKeysEntryAndShiftsItByTheOctave) {
    struct Case {
        uint32_t root, key, fine, bend, range;
        int32_t entry;
        int shift;   // > 0 left, < 0 right
    };
    const Case cases[] = {
        {60, 60, 0, 64, 2, 208, 0},        // the root itself
        {60, 67, 0, 64, 2, 320, 0},        // a fifth up: 7 semitones
        {60, 71, 0, 64, 2, 384, 0},        // 11 semitones: the octave's last
        {60, 72, 0, 64, 2, 208, 1},        // one octave up
        {60, 84, 0, 64, 2, 208, 2},
        {60, 59, 0, 64, 2, 384, -1},       // one semitone down
        {60, 49, 0, 64, 2, 224, -1},       // 11 down
        {60, 48, 0, 64, 2, 400, -2},       // one octave down
        {60, 47, 0, 64, 2, 384, -2},       // 13 down
        {0, 180, 0, 64, 0, 208, 15},       // 15 octaves up: only bit 0 survives, at bit 15
        {180, 12, 0, 64, 0, 400, -15},     // 14 octaves down: bit 15 at bit 0
        {60, 60, 0, 0, 2, 176, 0},         // full bend down over 2 semitones: -32
        {60, 60, 0, 127, 2, 239, 0},       // full bend up: 126 / 4 rounded down, 31
        {60, 60, 0, 63, 1, 207, 0},        // -1 / 4 rounds toward minus infinity
        {60, 60, 0, 0, 0, 208, 0},         // range 0: no bend
        {60, 60, 0xFB, 64, 2, 203, 0},     // fine tune -5
        {60, 60, 0x7F, 64, 2, 335, 0},     // fine tune 127
        {60, 59, 0x80, 127, 12, 384 - 128 + 189, -1},   // fine and bend together below the root
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "root " << c.root << " key " << c.key << " fine " << c.fine << " bend "
                                        << c.bend << " range " << c.range);
        const uint32_t e = entry_value(c.entry);
        const uint32_t want = (c.shift >= 0 ? e << c.shift : e >> -c.shift) & 0xFFFF;
        EXPECT_EQ(pitch(c.root, c.key, c.fine, c.bend, c.range), want);
        EXPECT_EQ(entered(rg_seq_key_pitch_up), c.key >= c.root ? 1 : 0);
        h.clear_records();
    }
}

// Far from the root every bit is shifted out: 16 octaves up, 15 down.
TEST_F(SeqKeyPitch, KeysFarFromTheRootGiveZero) {
    EXPECT_EQ(pitch(0, 192, 0, 64, 0), 0u);
    EXPECT_EQ(pitch(200, 20, 0, 64, 0), 0u);
    EXPECT_EQ(pitch(255, 0, 0, 64, 0), 0u);
}

// Only the low bytes of a0..a3 count, and only the byte at sp+16 of the fifth argument.
TEST_F(SeqKeyPitch, TakesTheLowBytesOfEveryArgument) {
    EXPECT_EQ(pitch(0x13C, 0x23C, 0x1FB, 0x140, 0x7702), entry_value(203));
    EXPECT_EQ(pitch(0xFF3C, 0x1230, 0x100, 0xFF40, 0xFFFFFF00), entry_value(400) >> 2) << "key 48: an octave down";
}

// Bend and fine tune are not bounded: index 208 - 4080 - 128 lies 8000 bytes before the
// table, and that halfword is read.
TEST_F(SeqKeyPitch, ReadsWhereverTheIndexFalls) {
    h.write16(gv_snd_pitch_table - 8000, 0x1234);
    EXPECT_EQ(pitch(60, 60, 0x80, 0, 255), 0x1234u);
}

}  // namespace
