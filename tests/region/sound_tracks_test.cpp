// The sound driver's sequence tracks and track queries (region_main 0x801277FC .. 0x80127A7F,
// 0x801285BC .. 0x8012865B, 0x80128AC4 .. 0x80128C37): the open's checks, its two passes
// over the records and what it fills in, the close and the start with their refusals, and
// the tempo, status and channel-program entries; track numbers outside 0..23 refused.
#include <gtest/gtest.h>

#include <vector>

#include "guest/region/sound.h"
#include "guest/region/sound_files.h"
#include "region_host.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

constexpr uint32_t kSeq = 0x80182000, kSeq2 = 0x80182400, kBankHdr = 0x80181000;
constexpr uint32_t kRefused = 0xFFFFFFFF;
constexpr uint32_t st(int16_t field) { return gv_snd_state + static_cast<uint32_t>(field); }
constexpr uint32_t trk(uint32_t t, int16_t field) {
    return gv_snd_tracks + snd_track_rec::size * t + static_cast<uint32_t>(field);
}
constexpr uint32_t slot(uint32_t id, int16_t field) {
    return gv_snd_banks + snd_bank_slot_rec::size * id + static_cast<uint32_t>(field);
}
constexpr uint32_t voice(uint32_t v, int16_t field) {
    return gv_snd_voices + snd_voice_rec::size * v + static_cast<uint32_t>(field);
}
constexpr uint32_t chan(uint32_t seq, uint32_t n, int16_t field) {
    return seq + snd_seq_hdr::channels + snd_seq_chan_rec::size * n + static_cast<uint32_t>(field);
}

class SoundTracks : public RegionHost {
protected:
    void SetUp() override {
        RegionHost::SetUp();
        sequence(kSeq, 100);
        sequence(kSeq2, 127);
        register_bank(2, kBankHdr);
        h.write32(kBankHdr + snd_bank_hdr::magic, snd_bank_magic);
        h.write32(kBankHdr + snd_bank_hdr::music_block, 0x40);
    }
    void sequence(uint32_t at, uint32_t volume) {
        h.write8(at + snd_seq_hdr::volume, volume);
        h.write16(at + snd_seq_hdr::resolution, 480);
        h.write16(at + snd_seq_hdr::tempo, 120);
        h.write32(at + snd_seq_hdr::magic, snd_seq_magic);
        for (uint32_t n = 0; n < snd_channel_count; ++n) {
            h.write8(chan(at, n, snd_seq_chan_rec::program), n);
            h.write8(chan(at, n, snd_seq_chan_rec::volume), 8 * n);
            h.write8(chan(at, n, snd_seq_chan_rec::eff_volume), 0xEE);
        }
        h.write8(at + snd_seq_hdr::events, 0xC3);
        h.write8(at + snd_seq_hdr::events + 1, 0x11);
        h.write8(at + snd_seq_hdr::events + 2, 0x22);
    }
    void register_bank(uint32_t id, uint32_t hdr) {
        h.write32(slot(id, snd_bank_slot_rec::in_use), 1);
        h.write32(slot(id, snd_bank_slot_rec::hdr), hdr);
    }
    uint32_t open(uint32_t bank, uint32_t seq) { return h.call(rg_snd_seq_open, {bank, seq}); }
    uint32_t close(uint32_t t) { return h.call(rg_snd_track_close, {t}); }
    uint32_t start(uint32_t t) { return h.call(rg_snd_track_start, {t}); }
    size_t driver_writes() { return h.writes_in(gv_snd_voices, gv_snd_state + snd_state_rec::size).size(); }
    // Every record held: open as a sequence, or by an effect (ended when `ended`).
    void hold_all(bool ended) {
        for (uint32_t t = 0; t < snd_track_count; ++t) {
            h.write8(trk(t, snd_track_rec::in_use), t % 2 == 0 && !ended);
            h.write8(trk(t, snd_track_rec::fx_active), t % 2 == 1 || ended);
            h.write8(trk(t, snd_track_rec::ended), ended);
        }
    }
};

TEST_F(SoundTracks, ExportsPlainEntriesOnly) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_snd_seq_open, rg_snd_track_close, rg_snd_track_start, rg_snd_set_tempo, rg_snd_get_tempo,
                        rg_snd_track_status, rg_snd_chan_program}) {
        expect_exports(m, {pc, {}});
        expect_refused_entry(h, pc, pc + 4, pc);
    }
}

// Refusals before anything is written: a misaligned sequence, a bank id with bits 7..15
// (128, 0xFFFF; 127 passes the test), a bank's magic; a bank slot never registered (127)
// or free leaves every record as it was. The id's upper half is not tested: 0x10002 is 2.
TEST_F(SoundTracks, OpenChecks) {
    struct Case {
        const char* what;
        uint32_t bank, seq, want;
    };
    const Case cases[] = {
        {"misaligned", 2, kSeq + 2, kRefused},   {"bank 128", 128, kSeq, kRefused},
        {"bank 0xFFFF", 0xFFFF, kSeq, kRefused}, {"bank 127, never registered", 127, kSeq, kRefused},
        {"free slot", 3, kSeq, kRefused},        {"upper half ignored", 0x10002, kSeq, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.fill(gv_snd_tracks, snd_track_rec::size * snd_track_count, 0);
        h.clear_records();
        EXPECT_EQ(open(c.bank, c.seq), c.want);
        if (c.want == kRefused) {
            EXPECT_EQ(driver_writes(), 0u);
        }
    }
    h.write32(kSeq2 + snd_seq_hdr::magic, snd_bank_magic);
    h.clear_records();
    EXPECT_EQ(open(2, kSeq2), kRefused);
    EXPECT_EQ(driver_writes(), 0u);
}

// The open fills the record as music from the sequence: the first event's bytes at +272,
// read position 272, running status, the bank, tempo and resolution, gv_snd_cur_seq; each
// channel's effective volume is (header volume x channel volume) >> 8 (127 x 127: 63; 0:
// 0; 255 x 255: 254); playing, paused, stopped and ended stay as they were.
TEST_F(SoundTracks, OpenFillsTheRecordAsMusic) {
    h.write8(kSeq2 + snd_seq_hdr::volume, 127);
    h.write8(chan(kSeq2, 0, snd_seq_chan_rec::volume), 127);
    h.write8(chan(kSeq2, 1, snd_seq_chan_rec::volume), 0);
    h.write8(chan(kSeq2, 15, snd_seq_chan_rec::volume), 64);
    h.write16(kSeq2 + snd_seq_hdr::tempo, 0x8123);
    h.write8(trk(0, snd_track_rec::one_shot), 1);
    h.write8(trk(0, snd_track_rec::playing), 0);
    h.write8(trk(0, snd_track_rec::paused), 1);
    h.write32(trk(0, snd_track_rec::stopped), 1);
    h.write8(trk(0, snd_track_rec::ended), 1);
    h.write32(trk(0, snd_track_rec::delta), 77);
    EXPECT_EQ(open(2, kSeq2), 0u);
    EXPECT_EQ(h.read8(trk(0, snd_track_rec::in_use)), 1u);
    EXPECT_EQ(h.read8(trk(0, snd_track_rec::fx_active)), 0u);
    EXPECT_EQ(h.read8(trk(0, snd_track_rec::one_shot)), 0u);
    EXPECT_EQ(h.read32(trk(0, snd_track_rec::delta)), 0u);
    EXPECT_EQ(h.read32(trk(0, snd_track_rec::seq_data)), kSeq2);
    EXPECT_EQ(h.read32(trk(0, snd_track_rec::read_pos)), 272u);
    EXPECT_EQ(h.read8(trk(0, snd_track_rec::status)), 0xC3u);
    EXPECT_EQ(h.read8(trk(0, snd_track_rec::run_status)), 0xC3u);
    EXPECT_EQ(h.read8(trk(0, snd_track_rec::data1)), 0x11u);
    EXPECT_EQ(h.read8(trk(0, snd_track_rec::data2)), 0x22u);
    EXPECT_EQ(h.read8(trk(0, snd_track_rec::bank)), 2u);
    EXPECT_EQ(h.read16(trk(0, snd_track_rec::resolution)), 480u);
    EXPECT_EQ(h.read16(trk(0, snd_track_rec::tempo)), 0x8123u);
    EXPECT_EQ(h.read32(gv_snd_cur_seq), kSeq2);
    EXPECT_EQ(h.read8(trk(0, snd_track_rec::playing)), 0u);
    EXPECT_EQ(h.read8(trk(0, snd_track_rec::paused)), 1u);
    EXPECT_EQ(h.read32(trk(0, snd_track_rec::stopped)), 1u);
    EXPECT_EQ(h.read8(trk(0, snd_track_rec::ended)), 1u);
    // Channel volumes 127, 0, 8 n for n = 2..14, then 64.
    const uint32_t want[16] = {63, 0, 7, 11, 15, 19, 23, 27, 31, 35, 39, 43, 47, 51, 55, 31};
    for (uint32_t n = 0; n < 16; ++n) EXPECT_EQ(h.read8(chan(kSeq2, n, snd_seq_chan_rec::eff_volume)), want[n]) << n;
    h.write8(kSeq + snd_seq_hdr::volume, 255);
    h.write8(chan(kSeq, 3, snd_seq_chan_rec::volume), 255);
    EXPECT_EQ(open(2, kSeq), 1u);
    EXPECT_EQ(h.read8(chan(kSeq, 3, snd_seq_chan_rec::eff_volume)), 254u);
}

// The first pass takes the first record neither a sequence nor an effect holds; with every
// record held, the second takes the first ended effect that owns no held voice (a held voice
// of another track, or an unheld one of its own, does not count); with none, -1.
TEST_F(SoundTracks, OpenTakesAFreeRecordThenAnEndedEffect) {
    EXPECT_EQ(open(2, kSeq), 0u);
    EXPECT_EQ(open(2, kSeq), 1u);
    EXPECT_EQ(close(0), 0u);
    EXPECT_EQ(open(2, kSeq), 0u);

    struct Voice {
        uint32_t no, track, hold;
    };
    struct Case {
        const char* what;
        bool ended;
        std::vector<Voice> voices;   // every other voice names track 30
        uint32_t free_track;         // a record with both bytes 0, or 24 for none
        uint32_t want;
    };
    const Case cases[] = {
        {"record 23 free", false, {}, 23, 23},
        {"all held by sequences and running effects", false, {}, 24, kRefused},
        {"ended effects, none holding", true, {}, 24, 0},
        {"track 0 holds voice 0", true, {{0, 0, 1}}, 24, 1},
        {"track 0 holds voice 23, the walk's last", true, {{2, 0, 0}, {23, 0, 1}}, 24, 1},
        {"voices of track 0 not held", true, {{0, 0, 0}, {1, 0, 2}}, 24, 0},
        {"a held voice of track 1", true, {{0, 1, 1}}, 24, 0},
        {"an ended effect behind a free record", true, {}, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hold_all(c.ended);
        if (c.free_track < 24) {
            h.write8(trk(c.free_track, snd_track_rec::in_use), 0);
            h.write8(trk(c.free_track, snd_track_rec::fx_active), 0);
            h.write8(trk(c.free_track, snd_track_rec::ended), 0);
        }
        h.fill(gv_snd_voices, snd_voice_rec::size * snd_voice_count, 0);
        for (uint32_t v = 0; v < snd_voice_count; ++v) h.write16(voice(v, snd_voice_rec::track), 30);
        for (const Voice& v : c.voices) {
            h.write16(voice(v.no, snd_voice_rec::track), v.track);
            h.write16(voice(v.no, snd_voice_rec::hold), v.hold);
        }
        h.clear_records();
        EXPECT_EQ(open(2, kSeq), c.want);
        if (c.want == kRefused) {
            EXPECT_EQ(driver_writes(), 0u);
        } else {
            EXPECT_EQ(h.read8(trk(c.want, snd_track_rec::in_use)), 1u);
            EXPECT_EQ(h.read8(trk(c.want, snd_track_rec::fx_active)), 0u);
        }
    }
}

// The close refuses while the track plays and otherwise clears in_use and fx_active, also
// on a record that is not open; the start needs an open track, a bank with a music block
// and a registered slot (exactly 1), writes gv_snd_cur_bank before its tests and stopped =
// 0 on every exit. A track number outside 0..23 is refused by both with nothing written.
TEST_F(SoundTracks, CloseAndStart) {
    struct CloseCase {
        uint32_t t, playing, in_use, want;
    };
    const CloseCase closes[] = {
        {4, 1, 1, kRefused}, {4, 0, 1, 0}, {4, 0, 0, 0}, {23, 0, 1, 0}, {24, 0, 1, kRefused}, {kRefused, 0, 1, kRefused},
    };
    for (const CloseCase& c : closes) {
        SCOPED_TRACE(testing::Message() << "close " << c.t << " playing " << c.playing);
        const uint32_t t = c.t < 24 ? c.t : 23;
        h.write8(trk(t, snd_track_rec::in_use), c.in_use);
        h.write8(trk(t, snd_track_rec::fx_active), 1);
        h.write8(trk(t, snd_track_rec::playing), c.playing);
        h.clear_records();
        EXPECT_EQ(close(c.t), c.want);
        if (c.want == kRefused) {
            EXPECT_EQ(driver_writes(), 0u);
        } else {
            EXPECT_EQ(h.read8(trk(t, snd_track_rec::in_use)), 0u);
            EXPECT_EQ(h.read8(trk(t, snd_track_rec::fx_active)), 0u);
        }
    }

    struct StartCase {
        const char* what;
        uint32_t t, in_use, music_block, slot_word, want;
    };
    const StartCase starts[] = {
        {"open", 6, 1, 0x40, 1, 1},
        {"track 23", 23, 1, 0x40, 1, 1},
        {"not open", 6, 0, 0x40, 1, kRefused},
        {"open as 2", 6, 2, 0x40, 1, kRefused},
        {"no music block", 6, 1, 0xFFFFFFFF, 1, kRefused},
        {"slot free", 6, 1, 0x40, 0, kRefused},
        {"slot word 2", 6, 1, 0x40, 2, kRefused},
    };
    for (const StartCase& c : starts) {
        SCOPED_TRACE(c.what);
        h.write8(trk(c.t, snd_track_rec::in_use), c.in_use);
        h.write8(trk(c.t, snd_track_rec::bank), 2);
        h.write8(trk(c.t, snd_track_rec::playing), 0);
        h.write8(trk(c.t, snd_track_rec::paused), 1);
        h.write32(trk(c.t, snd_track_rec::stopped), 1);
        h.write32(kBankHdr + snd_bank_hdr::music_block, c.music_block);
        h.write32(slot(2, snd_bank_slot_rec::in_use), c.slot_word);
        h.write32(gv_snd_cur_bank, 0);
        EXPECT_EQ(start(c.t), c.want);
        EXPECT_EQ(h.read32(gv_snd_cur_bank), kBankHdr);
        EXPECT_EQ(h.read32(trk(c.t, snd_track_rec::stopped)), 0u);
        EXPECT_EQ(h.read8(trk(c.t, snd_track_rec::playing)), c.want == 1 ? 1u : 0u);
        EXPECT_EQ(h.read8(trk(c.t, snd_track_rec::paused)), c.want == 1 ? 0u : 1u);
    }
    h.write32(slot(2, snd_bank_slot_rec::in_use), 1);
    h.write32(kBankHdr + snd_bank_hdr::music_block, 0x40);
    EXPECT_EQ(start(6), 1u);
    EXPECT_EQ(start(6), 1u) << "a second start of a playing track";
    for (uint32_t bad : {24u, kRefused}) {
        h.clear_records();
        EXPECT_EQ(start(bad), kRefused);
        EXPECT_TRUE(h.writes().empty());
    }
}

// The music wrapper's round: open, start, stop (playing cleared), then the close succeeds.
TEST_F(SoundTracks, ATrackPlaysFromItsOpenUntilClosedAfterItsStop) {
    const uint32_t t = open(2, kSeq);
    ASSERT_EQ(t, 0u);
    EXPECT_EQ(start(t), 1u);
    EXPECT_EQ(close(t), kRefused);
    h.write8(trk(t, snd_track_rec::playing), 0);   // the track stop
    EXPECT_EQ(close(t), 0u);
    EXPECT_EQ(start(t), kRefused);
}

TEST_F(SoundTracks, TempoSetterAndGetter) {
    struct Case {
        uint32_t t, tempo, wrote, want;
    };
    const Case cases[] = {
        {3, 960, 1, 960}, {3, 961, 0, 500}, {3, 0x103C0, 1, 960}, {3, 0, 1, 0}, {23, 960, 1, 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tempo " << c.tempo);
        h.write16(trk(c.t, snd_track_rec::tempo), 500);
        EXPECT_EQ(h.call(rg_snd_set_tempo, {c.t, c.tempo}), c.wrote);
        EXPECT_EQ(h.reg(reg::v1), trk(c.t, 0));
        EXPECT_EQ(h.read16(trk(c.t, snd_track_rec::tempo)), c.want);
        EXPECT_EQ(h.call(rg_snd_get_tempo, {c.t}), c.want);
    }
    h.write16(trk(5, snd_track_rec::tempo), 0x8000);
    EXPECT_EQ(h.call(rg_snd_get_tempo, {5}), 0xFFFF8000u);
    for (uint32_t bad : {24u, kRefused}) {
        h.clear_records();
        EXPECT_EQ(h.call(rg_snd_set_tempo, {bad, 100}), 0u);
        EXPECT_TRUE(h.writes().empty());
        EXPECT_EQ(h.call(rg_snd_get_tempo, {bad}), kRefused);
    }
}

TEST_F(SoundTracks, StatusPacksPlayPauseRampsAndFades) {
    struct Case {
        const char* what;
        uint32_t playing, paused, ramp_on, ramp_stop, fade_in, fade_out, want;
    };
    const Case cases[] = {
        {"playing", 1, 0, 0, 0, 0, 0, 0x01},
        {"paused", 0, 1, 0, 0, 0, 0, 0x02},
        {"ramps that keep it", 1, 0, 1, 0, 0, 0, 0x05},
        {"ramps that stop it, fade-out", 1, 0, 1, 1, 0, 1, 0x29},
        {"a stop without ramps", 1, 0, 0, 1, 0, 0, 0x01},
        {"fade-in", 0, 0, 0, 0, 1, 0, 0x10},
        {"ramp_stop 2", 0, 0, 3, 2, 0, 0, 0x10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write8(trk(9, snd_track_rec::playing), c.playing);
        h.write8(trk(9, snd_track_rec::paused), c.paused);
        h.write8(trk(9, snd_track_rec::ramp_on), c.ramp_on);
        h.write8(trk(9, snd_track_rec::ramp_stop), c.ramp_stop);
        h.write8(st(snd_state_rec::fade_in), c.fade_in);
        h.write8(st(snd_state_rec::fade_out), c.fade_out);
        EXPECT_EQ(h.call(rg_snd_track_status, {9}), c.want);
    }
    EXPECT_EQ(h.call(rg_snd_track_status, {24}), kRefused);
    EXPECT_EQ(h.call(rg_snd_track_status, {kRefused}), kRefused);
}

TEST_F(SoundTracks, ChannelProgramOfAnOpenTrack) {
    h.write8(trk(7, snd_track_rec::in_use), 1);
    h.write32(trk(7, snd_track_rec::seq_data), kSeq);
    h.write8(chan(kSeq, 4, snd_seq_chan_rec::program), 255);
    h.write8(chan(kSeq, 5, snd_seq_chan_rec::program), 254);
    struct Case {
        uint32_t t, channel, selector, want;
    };
    const Case cases[] = {
        {7, 15, 0, 15},      {7, 0, 0, 0},         {7, 16, 0, kRefused}, {7, 0xFFFF, 0, kRefused},
        {7, 3, 0x10000, 3},  {7, 3, 1, kRefused},  {7, 4, 0, kRefused},  {7, 5, 0, 254},
        {7, 0x10002, 0, 2},  {8, 3, 0, kRefused},  {24, 3, 0, kRefused}, {kRefused, 3, 0, kRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "track " << c.t << " channel " << c.channel << " selector " << c.selector);
        EXPECT_EQ(h.call(rg_snd_chan_program, {c.t, c.channel, c.selector}), c.want);
    }
}

}  // namespace
