// The extended note's voice: by exclusive group, below the voice limit a free voice or a
// plain note's, at the limit the oldest extended note the new note's priority matches.
#include <gtest/gtest.h>

#include <vector>

#include "seq_notes_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace vr = snd_voice_rec;

class SeqExtVoice : public SeqNotesHost {
protected:
    void SetUp() override {
        SeqNotesHost::SetUp();
        free_all_voices();
        counts(0, 8, 0);
    }
    void counts(uint32_t voices_on, uint32_t limit, uint32_t alloc) {
        h.write8(st(snd_state_rec::voices_on), static_cast<uint8_t>(voices_on));
        h.write8(st(snd_state_rec::voice_limit), static_cast<uint8_t>(limit));
        h.write8(st(snd_state_rec::alloc_count), static_cast<uint8_t>(alloc));
    }
    void extended(uint32_t v, uint32_t age, uint32_t group, uint32_t priority) {
        hold_note(v, age, true);
        set_voice(v, vr::group, group);
        set_voice(v, vr::priority, priority);
    }
    // Every voice in use by a plain unreleased note, voice v with age v.
    void all_plain() {
        for (uint32_t v = 0; v < snd_voice_count; ++v) hold_note(v, v);
    }
    psxhost::Recorded<uint32_t> ages() {
        psxhost::Recorded<uint32_t> a{"the voices' ages"};
        for (uint32_t v = 0; v < snd_voice_count; ++v) a.push_back(voice16(v, vr::age));
        return a;
    }
    uint32_t voices_on() { return h.read8(st(snd_state_rec::voices_on)); }
    uint32_t alloc() { return h.read8(st(snd_state_rec::alloc_count)); }
    uint32_t alloc_voice(uint32_t group, uint32_t priority) { return h.call(rg_seq_voice_alloc, {group, priority}); }
};

TEST_F(SeqExtVoice, ExportsAPlainEntry) {
    expect_exports(*h.modules().front(), {rg_seq_voice_alloc, {}});
    expect_refused_entry(h, rg_seq_voice_alloc, 0x801237A2, rg_seq_voice_alloc);
}

// A second note of a non-zero group takes the first one's voice, whatever the limit and the
// priorities; the ages above its own drop, voices_on drops, alloc_count stays. Group 0 never
// matches by group.
TEST_F(SeqExtVoice, TakesOverTheVoiceOfTheSameGroup) {
    struct Case {
        const char* what;
        uint32_t group, limit, want;
    };
    const Case cases[] = {
        {"group 5 below the limit", 5, 8, 6},
        {"group 5 at the limit, higher priority", 5, 2, 6},
        {"group 0: a free voice instead", 0, 8, 0},
        {"group 0x105: the low byte 5", 0x105, 8, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        free_all_voices();
        extended(3, 0, 0, 9);    // group 0
        extended(6, 1, 5, 200);  // group 5
        extended(9, 2, 5, 0);    // group 5, later
        hold_note(12, 3);
        counts(4, c.limit, 3);
        h.write8(st(snd_state_rec::last_voice), 23);
        EXPECT_EQ(alloc_voice(c.group, 1), c.want);
        if (c.want == 6) {
            EXPECT_EQ(ages(), ([] {
                          std::vector<uint32_t> a(24, 0xFFFF);
                          a[3] = 0, a[6] = 1, a[9] = 1, a[12] = 2;
                          return a;
                      })());
            EXPECT_EQ(voices_on(), 3u);
            EXPECT_EQ(alloc(), 3u);
        }
    }
}

// The take-over lowers only the ages in the order: a free voice's 0xFFFF stays (the mend);
// with the taken voice's age at 64 nothing is lowered.
TEST_F(SeqExtVoice, GroupTakeOverLeavesTheOutOfOrderMarker) {
    extended(2, 1, 7, 0);
    hold_note(4, 0);
    hold_note(5, 2);
    counts(3, 8, 1);
    EXPECT_EQ(alloc_voice(7, 0), 2u);
    EXPECT_EQ(voice16(0, vr::age), 0xFFFFu) << "free voice";
    EXPECT_EQ(voice16(23, vr::age), 0xFFFFu);
    EXPECT_EQ(voice16(5, vr::age), 1u);
    EXPECT_EQ(voice16(4, vr::age), 0u);

    set_voice(2, vr::age, 64);
    set_voice(5, vr::age, 70);
    EXPECT_EQ(alloc_voice(7, 0), 2u);
    EXPECT_EQ(voice16(5, vr::age), 70u) << "age 64: nothing lowered";
}

// Below the limit: the rotating search after last_voice (23 and 255 wrap to 0) takes a free
// voice and counts it (alloc_count + 1, voices_on unchanged).
TEST_F(SeqExtVoice, BelowTheLimitTakesTheNextFreeVoice) {
    struct Case {
        uint32_t last;
        std::vector<uint32_t> busy;
        uint32_t want;
    };
    const Case cases[] = {{5, {}, 6}, {5, {6, 7, 8}, 9}, {23, {}, 0}, {255, {0}, 1}, {22, {}, 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "last " << c.last << " want " << c.want);
        free_all_voices();
        for (uint32_t v : c.busy) hold_note(v, v);
        counts(3, 8, 7);
        h.write8(st(snd_state_rec::last_voice), static_cast<uint8_t>(c.last));
        EXPECT_EQ(alloc_voice(0, 0), c.want);
        EXPECT_EQ(h.read8(st(snd_state_rec::last_voice)), c.want);
        EXPECT_EQ(alloc(), 8u);
        EXPECT_EQ(voices_on(), 3u);
    }
}

// Below the limit with no free voice: the released plain note of the lowest age, before any
// unreleased one; with none released the plain note of the lowest age. It leaves the age
// order (ages above it drop, voices_on - 1) and counts as an extended-note voice.
TEST_F(SeqExtVoice, BelowTheLimitStealsAPlainNote) {
    struct Case {
        const char* what;
        std::vector<uint32_t> released;
        std::vector<uint32_t> ext;
        uint32_t want;
    };
    const Case cases[] = {
        {"released age 2 before unreleased age 0", {2}, {}, 2},
        {"two released: the older", {9, 4}, {}, 4},
        {"none released: the oldest plain note", {}, {0, 1}, 2},
        {"a released extended note does not count", {}, {0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        all_plain();
        for (uint32_t v : c.released) set_voice(v, vr::released, 1);
        for (uint32_t v : c.ext) {
            set_voice(v, vr::bank_chan, 1);
            set_voice(v, vr::released, 1);
        }
        counts(24, 8, static_cast<uint32_t>(c.ext.size()));
        const auto before = ages();
        EXPECT_EQ(alloc_voice(0, 0), c.want);
        for (uint32_t v = 0; v < snd_voice_count; ++v)
            EXPECT_EQ(voice16(v, vr::age), before[v] > c.want ? before[v] - 1 : before[v]) << "voice " << v;
        EXPECT_EQ(voices_on(), 23u);
        EXPECT_EQ(alloc(), c.ext.size() + 1);
    }
}

// Released plain notes that are all too old (age 24 and above) leave nothing to take below
// the limit: 255, nothing changed.
TEST_F(SeqExtVoice, BelowTheLimitWithOnlyTooOldReleasedVoicesRefuses) {
    all_plain();
    set_voice(0, vr::released, 1);
    set_voice(0, vr::age, 24);
    counts(24, 8, 0);
    EXPECT_EQ(alloc_voice(0, 0), 255u);
    EXPECT_EQ(voices_on(), 24u);
    EXPECT_EQ(alloc(), 0u);
}

// At the limit: the extended notes are tried oldest first; the first whose priority is not
// above the new note's (unsigned) is stolen; none: 255.
TEST_F(SeqExtVoice, AtTheLimitStealsTheOldestItsPriorityMatches) {
    struct Case {
        uint32_t priority, want;
    };
    const Case cases[] = {{3, 1}, {5, 0}, {2, 1}, {1, 255}, {255, 0}, {0x103, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "priority " << c.priority);
        free_all_voices();
        extended(0, 0, 0, 5);
        extended(1, 1, 0, 2);
        hold_note(2, 2);
        counts(3, 2, 2);
        EXPECT_EQ(alloc_voice(0, c.priority), c.want);
        EXPECT_EQ(alloc(), 2u) << "an extended note's voice: no new one";
        EXPECT_EQ(voices_on(), c.want == 255 ? 3u : 2u);
        EXPECT_EQ(voice16(2, vr::age), c.want == 255 ? 2u : 1u);
    }
}

// The ages need not start at 0: a pass finds the next larger age.
TEST_F(SeqExtVoice, AtTheLimitPassesReachTheNextLargerAge) {
    extended(4, 5, 0, 9);
    extended(7, 8, 0, 1);
    counts(9, 2, 2);
    EXPECT_EQ(alloc_voice(0, 1), 7u);
    EXPECT_EQ(alloc_voice(0, 0), 255u);
    counts(0, 0, 0);   // a limit of 0 with no extended note at all
    free_all_voices();
    EXPECT_EQ(alloc_voice(0, 9), 255u);
}

// voices_on at 0 (counters out of step) stays 0 when a voice leaves the order, on each path.
TEST_F(SeqExtVoice, VoicesOnStopsAtZero) {
    extended(3, 0, 4, 0);
    counts(0, 8, 1);
    EXPECT_EQ(alloc_voice(4, 0), 3u);
    EXPECT_EQ(voices_on(), 0u) << "group take-over";
    all_plain();
    counts(0, 8, 0);
    EXPECT_EQ(alloc_voice(0, 0), 0u);
    EXPECT_EQ(voices_on(), 0u) << "plain note stolen";
    all_plain();
    counts(0, 8, 0);
    EXPECT_EQ(h.call(rg_seq_note_voice), 0u);
    EXPECT_EQ(voices_on(), 0u) << "the note-on's allocator";
}

}  // namespace
