// The note-on's voice allocator (a free voice by the rotating search, else a stolen one:
// the oldest released, else the first with an age) and its tone filter.
#include <gtest/gtest.h>

#include <vector>

#include "seq_notes_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

class SeqNoteVoice : public SeqNotesHost {
protected:
    void SetUp() override {
        SeqNotesHost::SetUp();
        free_all_voices();
    }
    // Every voice holding a plain, unreleased note, voice v with age v (voices_on 24).
    void all_in_use() {
        for (uint32_t v = 0; v < snd_voice_count; ++v) hold_note(v, v);
        h.write8(st(snd_state_rec::voices_on), 24);
    }
    psxhost::Recorded<uint32_t> ages() {
        psxhost::Recorded<uint32_t> a{"the voices' ages"};
        for (uint32_t v = 0; v < snd_voice_count; ++v) a.push_back(voice16(v, snd_voice_rec::age));
        return a;
    }
    uint32_t last_voice() { return h.read8(st(snd_state_rec::last_voice)); }
};

TEST_F(SeqNoteVoice, ExportsBothAsPlainEntries) {
    const Module& m = *h.modules().front();
    expect_exports(m, {rg_seq_note_voice, {}});
    expect_exports(m, {rg_seq_tone_answers, {}});
    expect_refused_entry(h, rg_seq_note_voice, 0x801235BE, rg_seq_note_voice);
    expect_refused_entry(h, rg_seq_tone_answers, 0x80124026, rg_seq_tone_answers);
}

// The search starts after last_voice (23 and the failure mark 255 wrap to 0) and hands out
// the first free voice as it is: nothing but last_voice changes.
TEST_F(SeqNoteVoice, HandsOutTheNextFreeVoiceAfterTheLastOne) {
    struct Case {
        uint32_t last;
        std::vector<uint32_t> busy;
        uint32_t want;
    };
    const Case cases[] = {
        {22, {}, 23}, {23, {}, 0}, {255, {}, 0}, {5, {6, 7, 8}, 9}, {20, {21, 22, 23, 0, 1}, 2},
        {3, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}, 3},   // the 24th probe
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "last " << c.last << " want " << c.want);
        free_all_voices();
        for (uint32_t v : c.busy) hold_note(v, 0);
        h.write8(st(snd_state_rec::last_voice), static_cast<uint8_t>(c.last));
        h.write8(st(snd_state_rec::voices_on), 7);
        EXPECT_EQ(h.call(rg_seq_note_voice), c.want);
        EXPECT_EQ(last_voice(), c.want);
        EXPECT_EQ(h.read8(st(snd_state_rec::voices_on)), 7u);
        EXPECT_EQ(voice16(c.want, snd_voice_rec::age), 0xFFFFu);
    }
}

// With every voice in use: the released voice of the lowest age (the lower number among
// equal ages) is stolen; with none released, the first voice without an extended note whose
// age is below 24, however young. Every age above the stolen one drops by one, voices_on by
// one; voices of extended notes and ages of 24 or more are never taken.
TEST_F(SeqNoteVoice, StealsTheOldestReleasedElseTheFirstAgedVoice) {
    struct Voice {
        uint32_t v, age;
        bool extended, released;
    };
    struct Case {
        const char* what;
        std::vector<Voice> set;
        uint32_t want;
    };
    const Case cases[] = {
        {"released 5 (age 7) and 9 (age 3): 9", {{5, 7, false, true}, {9, 3, false, true}}, 9},
        {"equal ages: the lower number", {{12, 4, false, true}, {8, 4, false, true}}, 8},
        {"a released extended note is not taken", {{2, 0, true, true}, {11, 6, false, true}}, 11},
        {"none released: the first, not the oldest", {{0, 20, true, false}, {1, 23, false, false}}, 1},
        {"age 24 is too old for both scans", {{0, 24, false, true}, {1, 24, false, false}, {2, 9, false, false}}, 2},
        {"age 23 is taken", {{0, 23, false, true}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        all_in_use();
        for (const Voice& v : c.set) hold_note(v.v, v.age, v.extended, v.released);
        const auto before = ages();
        h.write8(st(snd_state_rec::last_voice), 4);
        EXPECT_EQ(h.call(rg_seq_note_voice), c.want);
        EXPECT_EQ(last_voice(), c.want);
        EXPECT_EQ(h.read8(st(snd_state_rec::voices_on)), 23u);
        const uint32_t stolen = before[c.want];
        for (uint32_t v = 0; v < snd_voice_count; ++v)
            EXPECT_EQ(voice16(v, snd_voice_rec::age), before[v] > stolen ? before[v] - 1 : before[v]) << "voice " << v;
        EXPECT_EQ(voice16(c.want, snd_voice_rec::state), 1u) << "handed back as it is";
    }
}

// Every voice an extended note's (or too old): 255, last_voice 255, nothing else changed.
TEST_F(SeqNoteVoice, FailsWhenNoVoiceCanBeTaken) {
    for (uint32_t v = 0; v < snd_voice_count; ++v) hold_note(v, v, v != 17, true);
    hold_note(17, 30, false, false);
    h.write8(st(snd_state_rec::voices_on), 24);
    const std::vector<uint32_t> before = ages();
    EXPECT_EQ(h.call(rg_seq_note_voice), 255u);
    EXPECT_EQ(last_voice(), 255u);
    EXPECT_EQ(h.read8(st(snd_state_rec::voices_on)), 24u);
    EXPECT_EQ(ages(), before);
}

// A per-key program answers for every tone; otherwise key_low <= key <= key_high, unsigned,
// from the low bytes of the arguments. gv_seq_tone comes back unchanged.
TEST_F(SeqNoteVoice, ToneFilterTestsTheKeyRange) {
    constexpr uint32_t kTones = 0x801C0008;
    h.write32(gv_seq_tone, kTones);
    h.write8(kTones + 16 * 3, 40);
    h.write8(kTones + 16 * 3 + 1, 52);
    h.write8(kTones + 16 * 255, 200);
    h.write8(kTones + 16 * 255 + 1, 255);
    struct Case {
        uint32_t mode, tone, key, want;
    };
    const Case cases[] = {
        {0xFF, 3, 0, 1}, {0x1FF, 9, 127, 1},                    // per-key: any tone, any key
        {5, 3, 39, 0}, {5, 3, 40, 1}, {0x85, 3, 52, 1}, {5, 3, 53, 0},
        {5, 0x103, 0x228, 1},                                    // low bytes: tone 3, key 40
        {0, 255, 199, 0}, {0, 255, 200, 1}, {0, 255, 255, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "mode " << c.mode << " tone " << c.tone << " key " << c.key);
        EXPECT_EQ(h.call(rg_seq_tone_answers, {c.mode, c.tone, c.key}), c.want);
        EXPECT_EQ(h.read32(gv_seq_tone), kTones);
    }
}

}  // namespace
