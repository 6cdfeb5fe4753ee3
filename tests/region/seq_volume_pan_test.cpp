// A note's pan (own, or mixed with the program's and the channel's through the mixing table)
// and one side's volume register value, from the event context and the velocity table.
#include <gtest/gtest.h>

#include "seq_notes_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

constexpr uint32_t kProg = 0x801C0000, kChan = 0x801C0100, kVel = 0x801C0200;
constexpr uint32_t kTones = kProg + 8;
constexpr uint32_t kTrack = 6;

uint8_t mix_byte(uint32_t i) { return static_cast<uint8_t>((i * 7 + 3) & 0x7F); }

class SeqVolumePan : public SeqNotesHost {
protected:
    void SetUp() override {
        SeqNotesHost::SetUp();
        for (uint32_t i = 0; i < 1024; ++i) h.write8(gv_snd_pan_mix + i, mix_byte(i));
        for (uint32_t k = 0; k < 32; ++k) {
            h.write8(gv_snd_pan_pairs + 2 * k, static_cast<uint8_t>(4 * k));         // left gain
            h.write8(gv_snd_pan_pairs + 2 * k + 1, static_cast<uint8_t>(255 - 4 * k)); // right gain
        }
        h.write32(gv_seq_prog, kProg);
        h.write32(gv_seq_tone, kTones);
        h.write32(st(snd_state_rec::work_chan), kChan);
        h.write32(gv_snd_vel_table, kVel);
        for (uint32_t v = 0; v < 128; ++v) h.write8(kVel + 2 + v, static_cast<uint8_t>(127 - v));
    }
    // The factors of one note: channel eff_volume, program volume, velocity (its factor is
    // 127 - velocity here), tone volume and volume mode of tone 0.
    void note(uint32_t chan, uint32_t prog, uint32_t velocity, uint32_t tone, uint32_t mode = 0) {
        h.write8(kChan + snd_seq_chan_rec::eff_volume, static_cast<uint8_t>(chan));
        h.write8(kProg + 1, static_cast<uint8_t>(prog));
        h.write8(track(kTrack, snd_track_rec::data2), static_cast<uint8_t>(velocity));
        h.write8(kTones + 11, static_cast<uint8_t>(tone));
        h.write8(kTones + 10, static_cast<uint8_t>(mode));
    }
};

TEST_F(SeqVolumePan, ExportsBothAsPlainEntries) {
    const Module& m = *h.modules().front();
    expect_exports(m, {rg_seq_note_volume, {}});
    expect_exports(m, {rg_seq_tone_pan, {}});
    expect_refused_entry(h, rg_seq_note_volume, 0x801241A6, rg_seq_note_volume);
    expect_refused_entry(h, rg_seq_tone_pan, 0x80124276, rg_seq_tone_pan);
}

// Level = (channel x program x velocity factor x tone) >> 14, times the side's gain of pair
// pan >> 2, >> 7; a volume mode puts the mode byte above level >> 7.
TEST_F(SeqVolumePan, ComputesOneSidesRegisterValue) {
    struct Case {
        const char* what;
        uint32_t chan, prog, velocity, tone, mode, pan, side, want;
    };
    const Case cases[] = {
        {"all full, pan 0, left gain 0", 127, 127, 0, 127, 0, 0, 0, 0},
        {"all full, pan 0, right gain 255", 127, 127, 0, 127, 0, 0, 1, 0x7B8D},
        {"pan 127: pair 31, left 124", 127, 127, 0, 127, 0, 127, 0, 0x3C14},
        {"pan 127: pair 31, right 131", 127, 127, 0, 127, 0, 127, 1, 0x3F79},
        {"pan 124 reads pair 31 as well", 127, 127, 0, 127, 0, 124, 1, 0x3F79},
        {"pan 64: pair 16, left 64", 100, 90, 47, 70, 0, 64, 0, 0x0602},
        {"side 2: the next pair's left gain (4)", 100, 90, 47, 70, 0, 0, 2, 0x0060},
        {"velocity 127: factor 0", 127, 127, 127, 127, 0, 0, 1, 0},
        {"volume mode 0x80: sweep form", 127, 127, 0, 127, 0x80, 0, 1, 0x80F7},
        {"volume mode with level 0", 0, 127, 0, 127, 0x85, 0, 1, 0x8500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        note(c.chan, c.prog, c.velocity, c.tone, c.mode);
        EXPECT_EQ(h.call(rg_seq_note_volume, {kTrack, c.pan, c.side}), c.want);
    }
}

// The track and side are taken from their low bytes; the track names whose velocity counts.
TEST_F(SeqVolumePan, TakesTrackAndSideFromTheirLowBytes) {
    note(127, 127, 0, 127);
    h.write8(track(5, snd_track_rec::data2), 127);   // track 5's velocity: factor 0
    EXPECT_EQ(h.call(rg_seq_note_volume, {0x100 + kTrack, 0, 0x101}), 0x7B8Du);
    EXPECT_EQ(h.call(rg_seq_note_volume, {0x105, 0, 1}), 0u);
}

// Mode 4 gives the tone's own pan (0x104 too); any other mode mixes it with the program's
// pan and then with the channel's. The tone is 16 x index after gv_seq_tone, which is put
// back for every index.
TEST_F(SeqVolumePan, GivesTheOwnOrTheMixedPanOfTheTone) {
    struct Case {
        uint32_t mode, index, tone_pan, prog_pan, chan_pan, want;
    };
    const Case cases[] = {
        {4, 0, 40, 64, 100, 40},
        {0x104, 2, 77, 64, 100, 77},
        {0, 0, 40, 64, 100, 97},     // mix[10 + 32 x 16] = 70, then mix[17 + 32 x 25]
        {1, 0, 40, 64, 100, 97},
        {0, 0, 0, 0, 0, 3},
        {0, 0, 3, 3, 3, 3},          // pans 0..3 read the entries of pan 0
        {0, 3, 127, 127, 127, 124},
        {0, 255, 64, 0, 127, 103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " tone " << c.index << " pans " << c.tone_pan << " "
                                        << c.prog_pan << " " << c.chan_pan);
        h.write8(kTones + 16 * c.index + 12, static_cast<uint8_t>(c.tone_pan));
        h.write8(kProg + 2, static_cast<uint8_t>(c.prog_pan));
        h.write8(kChan + snd_seq_chan_rec::pan, static_cast<uint8_t>(c.chan_pan));
        EXPECT_EQ(h.call(rg_seq_tone_pan, {c.mode, c.index}), c.want);
        EXPECT_EQ(h.read32(gv_seq_tone), kTones);
    }
}

}  // namespace
