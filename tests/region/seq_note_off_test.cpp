// The note-off (event 0x8n) and the release of extended notes (event 0xAn, velocity 0):
// which voices they release and mark for key-off, and the event length each consumes.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "seq_notes_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace vr = snd_voice_rec;
using Marks = std::vector<std::pair<uint32_t, uint32_t>>;

constexpr uint32_t kTrack = 4, kBank = 2, kChannel = 9, kKey = 60, kTag = 33;

class SeqNoteOff : public SeqNotesHost {
protected:
    void SetUp() override {
        SeqNotesHost::SetUp();
        free_all_voices();
        h.write8(track(kTrack, snd_track_rec::bank), kBank);
        h.write8(track(kTrack, snd_track_rec::status), 0x80 | kChannel);
        h.write8(track(kTrack, snd_track_rec::data1), kKey);
        h.write8(track(kTrack, snd_track_rec::data3), kTag);
        h.write32(track(kTrack, snd_track_rec::read_pos), 300);
    }
    // Voice v sounding key `key` of the event's track, bank and channel (tag kTag).
    void sounding(uint32_t v, bool extended, uint32_t hold = 1, uint32_t held = 0) {
        hold_note(v, v, extended, false);
        set_voice(v, vr::track, kTrack);
        set_voice(v, vr::bank, kBank);
        set_voice(v, vr::channel, kChannel);
        set_voice(v, vr::key, kKey);
        set_voice(v, vr::tag, kTag);
        set_voice(v, vr::hold, hold);
        set_voice(v, vr::held, held);
    }
    uint32_t read_pos() { return h.read32(track(kTrack, snd_track_rec::read_pos)); }
    uint32_t key_off_lo(uint32_t t = kTrack) { return h.read16(track(t, snd_track_rec::key_off_lo)); }
    uint32_t key_off_hi(uint32_t t = kTrack) { return h.read16(track(t, snd_track_rec::key_off_hi)); }
};

TEST_F(SeqNoteOff, ExportsBothAsPlainEntries) {
    const Module& m = *h.modules().front();
    expect_exports(m, {rg_seq_note_off, {}});
    expect_exports(m, {rg_seq_ext_release, {}});
    expect_refused_entry(h, rg_seq_note_off, 0x80123DCE, rg_seq_note_off);
    expect_refused_entry(h, rg_seq_ext_release, 0x80123C16, rg_seq_ext_release);
}

// A plain note's voice: released and held by its hold and held fields; every matching voice
// is marked for key-off whatever the case.
TEST_F(SeqNoteOff, ReleasesByHoldAndHeld) {
    struct Case {
        uint32_t hold, held, released, held_after;
    };
    const Case cases[] = {{0, 1, 1, 0}, {0, 0, 1, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hold " << c.hold << " held " << c.held);
        sounding(7, false, c.hold, c.held);
        h.write16(track(kTrack, snd_track_rec::key_off_lo), 0);
        h.clear_records();
        h.call(rg_seq_note_off, {kTrack});
        EXPECT_EQ(voice16(7, vr::released), c.released);
        EXPECT_EQ(voice16(7, vr::held), c.held_after);
        EXPECT_EQ(voice16(7, vr::state), 1u) << "still in use until the clean-up";
        EXPECT_EQ(key_off_marks(), (Marks{{kTrack, 7}}));
        EXPECT_EQ(key_off_lo(), 0x0080u);
    }
}

// Only voices holding a plain note of this track, bank, channel and key are touched: a
// layered note's voices all in one call, in voice order (16..23 in the high mask half).
TEST_F(SeqNoteOff, MatchesTrackBankChannelAndKey) {
    for (uint32_t v : {3u, 18u, 21u}) sounding(v, false, 0);
    struct Miss {
        uint32_t v;
        int16_t field;
        uint32_t value;
    };
    const Miss misses[] = {{0, vr::state, 2},     {1, vr::bank_chan, 1}, {2, vr::track, kTrack + 1},
                           {4, vr::bank, kBank + 1}, {5, vr::channel, kChannel - 1}, {6, vr::key, kKey + 1}};
    for (const Miss& m : misses) {
        sounding(m.v, false, 0);
        set_voice(m.v, m.field, m.value);
    }
    h.write32(track(kTrack, snd_track_rec::read_pos), 0x7FFFFFFE);
    h.call(rg_seq_note_off, {0x100 + kTrack});
    EXPECT_EQ(key_off_marks(), (Marks{{kTrack, 3}, {kTrack, 18}, {kTrack, 21}}));
    EXPECT_EQ(key_off_lo(), 0x0008u);
    EXPECT_EQ(key_off_hi(), 0x0024u);
    for (const Miss& m : misses) EXPECT_EQ(voice16(m.v, vr::released), 0u) << "voice " << m.v;
    EXPECT_EQ(h.read32(track(kTrack, snd_track_rec::read_pos)), 0x80000001u) << "3 bytes on";
}

TEST_F(SeqNoteOff, WithoutAMatchOnlyTheReadPositionMoves) {
    h.call(rg_seq_note_off, {kTrack});
    EXPECT_TRUE(key_off_marks().empty());
    EXPECT_EQ(read_pos(), 303u);
    h.call(rg_seq_ext_release, {kTrack});
    EXPECT_TRUE(key_off_marks().empty());
    EXPECT_EQ(read_pos(), 307u) << "the extended release consumes 4 bytes";
}

// The extended release takes voices of extended notes (state 1, bank_chan 1) of the bank,
// tag and key that wait for a key-off (hold 1), of this track first; only with none of this
// track those of the others, whose key-off bits go into this track's mask.
TEST_F(SeqNoteOff, ExtendedReleasePrefersTheTracksOwnVoices) {
    struct Case {
        const char* what;
        std::vector<std::pair<uint32_t, uint32_t>> voices;   // voice, owner track
        Marks want;
    };
    const Case cases[] = {
        {"one own, two of another track", {{2, kTrack}, {5, 9}, {20, 9}}, {{kTrack, 2}}},
        {"none own, two other tracks", {{5, 9}, {20, 1}}, {{kTrack, 5}, {kTrack, 20}}},
        {"several own", {{1, kTrack}, {16, kTrack}, {23, kTrack}}, {{kTrack, 1}, {kTrack, 16}, {kTrack, 23}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        free_all_voices();
        for (auto [v, t] : c.voices) {
            sounding(v, true);
            set_voice(v, vr::track, t);
        }
        h.clear_records();
        h.call(rg_seq_ext_release, {kTrack});
        EXPECT_EQ(key_off_marks(), c.want);
        for (auto [v, t] : c.voices) {
            const bool marked = std::find(c.want.begin(), c.want.end(), std::make_pair(kTrack, v)) != c.want.end();
            EXPECT_EQ(voice16(v, vr::released), marked ? 1u : 0u) << "voice " << v;
        }
        EXPECT_EQ(key_off_lo(9), 0u) << "the other track's mask stays";
    }
}

// What the extended release leaves alone: another tag, key or bank, a plain note, a tone
// that needs no key-off, a voice not in use. An already released voice is marked again.
TEST_F(SeqNoteOff, ExtendedReleaseMatchesEveryField) {
    struct Miss {
        uint32_t v;
        int16_t field;
        uint32_t value;
    };
    const Miss misses[] = {{0, vr::state, 0}, {1, vr::bank_chan, 0}, {2, vr::bank, kBank + 1},
                           {3, vr::tag, kTag + 1}, {4, vr::key, kKey - 1}, {5, vr::hold, 0}};
    for (const Miss& m : misses) {
        sounding(m.v, true);
        set_voice(m.v, m.field, m.value);
    }
    sounding(10, true);
    set_voice(10, vr::released, 1);
    sounding(11, true);
    set_voice(11, vr::channel, 3);   // the channel is not compared
    h.call(rg_seq_ext_release, {0x200 + kTrack});
    EXPECT_EQ(key_off_marks(), (Marks{{kTrack, 10}, {kTrack, 11}}));
    for (const Miss& m : misses) EXPECT_EQ(voice16(m.v, vr::released), 0u) << "voice " << m.v;
    EXPECT_EQ(read_pos(), 304u);
}

}  // namespace
