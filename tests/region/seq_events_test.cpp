// The sequencer's event readers over a track record and its event data: the header fetch
// with running status, the delta-time reader with its tick conversion and carried rounding,
// the program change, the end-of-track and tempo meta events and the loop marker.
#include <gtest/gtest.h>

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

constexpr uint32_t kData = seq::tune_at;   // a track's event data (gv_snd_cur_seq)
constexpr uint32_t kTrack = 5;

class SeqEvents : public SeqHost {
protected:
    void SetUp() override {
        SeqHost::SetUp();
        h.write32(gv_snd_cur_seq, kData);
        h.write32(trk(kTrack, T::seq_data), kData);
    }
    void bytes_at(uint32_t pos, std::vector<uint8_t> b) {
        for (size_t i = 0; i < b.size(); ++i) h.write8(kData + pos + static_cast<uint32_t>(i), b[i]);
    }
};

TEST_F(SeqEvents, ReadersArePlainEntries) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_seq_header_fetch, rg_seq_delta, rg_seq_program_change, rg_seq_data_end,
                        rg_seq_tempo_event, rg_seq_loop_marker}) {
        expect_exports(m, {pc, {}});
        expect_refusals(h, {pc, {}});
    }
}

// A status byte becomes the running status; a data byte steps read_pos back and takes the
// running status; the three following bytes are copied whatever the event's length.
TEST_F(SeqEvents, HeaderFetchTakesTheStatusOrTheRunningStatus) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;   // at read_pos 40
        uint8_t running_before;
        uint8_t status, running;
        uint32_t read_pos;
        uint8_t d1, d2, d3;
    };
    const Case cases[] = {
        {"note-on with its status", {0x93, 0x3C, 0x40, 0x07}, 0x80, 0x93, 0x93, 40, 0x3C, 0x40, 0x07},
        {"running status", {0x3E, 0x50, 0x05, 0x11}, 0x93, 0x93, 0x93, 39, 0x3E, 0x50, 0x05},
        {"a meta event becomes the running status", {0xFF, 0x2F, 0x00, 0x00}, 0x93, 0xFF, 0xFF, 40, 0x2F, 0, 0},
        {"0x80 is a status byte", {0x80, 0x01, 0x02, 0x03}, 0x93, 0x80, 0x80, 40, 0x01, 0x02, 0x03},
        {"0x7F is a data byte", {0x7F, 0x01, 0x02, 0x03}, 0xB2, 0xB2, 0xB2, 39, 0x7F, 0x01, 0x02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write8(kData + 39, 0x99);   // the byte before: data1 under running status
        bytes_at(40, c.bytes);
        h.write32(trk(kTrack, T::read_pos), 40);
        h.write8(trk(kTrack, T::run_status), c.running_before);
        h.write8(trk(kTrack, 4), 0x5A);
        EXPECT_EQ(h.call(rg_seq_header_fetch, {0x100 | kTrack}), 0u);
        EXPECT_EQ(h.read8(trk(kTrack, T::status)), c.status);
        EXPECT_EQ(h.read8(trk(kTrack, T::run_status)), c.running);
        EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), c.read_pos);
        EXPECT_EQ(h.read8(trk(kTrack, T::data1)), c.read_pos == 39 ? c.bytes[0] : c.d1);
        EXPECT_EQ(h.read8(trk(kTrack, T::data2)), c.d2);
        EXPECT_EQ(h.read8(trk(kTrack, T::data3)), c.d3);
        EXPECT_EQ(h.read8(trk(kTrack, 4)), 0x5Au) << "byte 4 is not written";
    }
}

// The delta time's bytes: 1 to 4, the fourth ending it whatever its bit 7; tempo 0 keeps the
// raw value without touching the rounding fields.
TEST_F(SeqEvents, DeltaTimeReadsOneToFourBytes) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint32_t raw, length;
    };
    const Case cases[] = {
        {{0x00}, 0, 1},
        {{0x7F}, 0x7F, 1},
        {{0x81, 0x00}, 128, 2},
        {{0xFF, 0x7F}, 0x3FFF, 2},
        {{0x81, 0x80, 0x00}, 0x4000, 3},
        {{0xFF, 0xFF, 0xFF, 0x7F}, 0x0FFFFFFF, 4},
        {{0x81, 0x80, 0x80, 0x80, 0x05}, 0x200000, 4},   // the fourth byte ends it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        bytes_at(100, c.bytes);
        h.write32(trk(kTrack, T::read_pos), 100);
        h.write32(trk(kTrack, T::delta), 0);
        h.write16(trk(kTrack, T::tempo), 0);
        h.write32(trk(kTrack, T::delta_carry), 7);
        h.write32(trk(kTrack, T::delta_scaled), 9);
        h.call(rg_seq_delta, {kTrack});
        EXPECT_EQ(h.read32(trk(kTrack, T::delta)), c.raw);
        EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), 100 + c.length);
        EXPECT_EQ(h.read32(trk(kTrack, T::delta_carry)), 7u);
        EXPECT_EQ(h.read32(trk(kTrack, T::delta_scaled)), 9u);
    }
}

// Ticks from delta units: rounded to the nearest tick by the step q = 10 tempo res / (60 rate),
// the remainder carried; half a step rounds down, one tenth more up.
TEST_F(SeqEvents, DeltaTimeConvertsToTicksCarryingTheRounding) {
    struct Case {
        const char* what;
        uint16_t tempo, res, rate;
        uint8_t round_up;
        int32_t carry;
        uint32_t delta;
        uint32_t ticks, scaled;
        int32_t carry_after;
        uint8_t round_up_after;
    };
    const Case cases[] = {
        {"half a beat at 120", 120, 480, 60, 0, 0, 240, 15, 2400, 0, 0},
        {"zero", 120, 480, 60, 0, 0, 0, 0, 0, 0, 0},
        {"exactly half a step rounds down", 120, 480, 60, 0, 80, 0, 0, 0, 80, 0},
        {"one tenth more rounds up", 120, 480, 60, 0, 81, 0, 1, 160, 81, 1},
        {"after a round-up the excess is taken off", 120, 480, 60, 1, 81, 16, 1, 160, 81, 1},
        {"after a round-up, a negative remainder", 120, 480, 60, 1, 150, 0, 0, 0, -10, 0},
        {"at 50 ticks a second", 120, 480, 50, 0, 0, 240, 12, 2304, 96, 0},
        {"tempo 100, res 96: 26 tenths", 100, 96, 60, 0, 0, 96, 37, 962, 24, 1},
        // The longest delta, 0x0FFFFFFF: m = 10 d = 0xA0000006 is negative as a word,
        // -1610612746 = -10066329 x 160 - 106, so r = -106 (2r < q: down) and m - r =
        // 0xA0000060 = 2684354656, which the unsigned divide makes 16777216 ticks.
        {"ten deltas past 2^31", 120, 480, 60, 0, 0, 0x0FFFFFFF, 16777216, 0xA0000060, -106, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bytes_at(0, seq::delta(c.delta));
        h.write16(st(snd_state_rec::tick_rate), c.rate);
        h.write32(trk(kTrack, T::read_pos), 0);
        h.write32(trk(kTrack, T::delta), 0);
        h.write16(trk(kTrack, T::tempo), c.tempo);
        h.write16(trk(kTrack, T::resolution), c.res);
        h.write8(trk(kTrack, T::round_up), c.round_up);
        h.write32(trk(kTrack, T::delta_carry), static_cast<uint32_t>(c.carry));
        h.call(rg_seq_delta, {kTrack});
        EXPECT_EQ(h.read32(trk(kTrack, T::delta)), c.ticks);
        EXPECT_EQ(h.read32(trk(kTrack, T::delta_scaled)), c.scaled);
        EXPECT_EQ(static_cast<int32_t>(h.read32(trk(kTrack, T::delta_carry))), c.carry_after);
        EXPECT_EQ(h.read8(trk(kTrack, T::round_up)), c.round_up_after);
    }
}

// Successive beats at tempo 100, resolution 96: 13 beats wait 480 ticks, the carry back at 0.
TEST_F(SeqEvents, DeltaTimeRunsAddUpWithinHalfATick) {
    seq::Events ev;
    for (int i = 0; i < 13; ++i) ev.wait(96);
    seq::write_events(h, kData, ev);
    h.write32(trk(kTrack, T::read_pos), 0);
    h.write16(trk(kTrack, T::tempo), 100);
    h.write16(trk(kTrack, T::resolution), 96);
    std::vector<uint32_t> waits;
    uint32_t sum = 0;
    for (int i = 0; i < 13; ++i) {
        h.write32(trk(kTrack, T::delta), 0);
        h.call(rg_seq_delta, {kTrack});
        waits.push_back(h.read32(trk(kTrack, T::delta)));
        sum += waits.back();
    }
    EXPECT_EQ(waits, (std::vector<uint32_t>{37, 37, 37, 37, 37, 37, 36, 37, 37, 37, 37, 37, 37}));
    EXPECT_EQ(sum, 480u);
    EXPECT_EQ(h.read32(trk(kTrack, T::delta_carry)), 0u);
}

// An effect converts at tempo 60 and resolution 480, writing them back; a step of 0 takes the
// architecture's zero-divisor results (wait 0xFFFFFFFF).
TEST_F(SeqEvents, DeltaTimeOfAnEffectAndAZeroStep) {
    bytes_at(0, {0x83, 0x60});   // 480
    h.write8(trk(kTrack, T::one_shot), 1);
    h.write16(trk(kTrack, T::tempo), 0);
    h.write16(trk(kTrack, T::resolution), 96);
    h.call(rg_seq_delta, {kTrack});
    EXPECT_EQ(h.read32(trk(kTrack, T::delta)), 60u) << "one second";
    EXPECT_EQ(h.read16(trk(kTrack, T::tempo)), 60u);
    EXPECT_EQ(h.read16(trk(kTrack, T::resolution)), 480u);

    bytes_at(0, {0x05});
    h.write8(trk(kTrack, T::one_shot), 0);
    h.write32(trk(kTrack, T::read_pos), 0);
    h.write32(trk(kTrack, T::delta), 0);
    h.write16(trk(kTrack, T::tempo), 3);   // 10 x 3 x 96 below 60 x 60: q = 0
    h.write16(trk(kTrack, T::resolution), 96);
    h.write32(trk(kTrack, T::delta_carry), 0);
    h.write8(trk(kTrack, T::round_up), 0);
    h.call(rg_seq_delta, {kTrack});
    EXPECT_EQ(h.read32(trk(kTrack, T::delta)), 0xFFFFFFFFu);
    EXPECT_EQ(h.read32(trk(kTrack, T::delta_scaled)), 0u);
    EXPECT_EQ(h.read32(trk(kTrack, T::delta_carry)), 50u) << "the remainder is the dividend";
    EXPECT_EQ(h.read8(trk(kTrack, T::round_up)), 1u);
}

// Program change: a music track's channel takes the program and centres bend and hold; an
// effect's changes nothing; read_pos + 2 in both, also under running status.
TEST_F(SeqEvents, ProgramChangeOnMusicAndEffectTracks) {
    const uint32_t chan = kData + snd_seq_hdr::channels + 16 * 3;
    h.write32(st(snd_state_rec::work_chan), chan);
    struct Case {
        const char* what;
        uint8_t one_shot;
        uint32_t pos;
        uint8_t program, bend, hold;
    };
    const Case cases[] = {
        {"music", 0, 300, 0x2A, 64, 64},
        {"music, running status", 0, 399, 0x2A, 64, 64},
        {"an effect", 1, 300, 7, 20, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write8(chan + C::program, 7);
        h.write8(chan + C::bend, 20);
        h.write8(chan + C::hold, 127);
        bytes_at(c.pos, {0xC3, 0x2A});
        h.write8(trk(kTrack, T::one_shot), c.one_shot);
        h.write32(trk(kTrack, T::read_pos), c.pos);
        h.call(rg_seq_program_change, {kTrack});
        EXPECT_EQ(h.read8(chan + C::program), c.program);
        EXPECT_EQ(h.read8(chan + C::bend), c.bend);
        EXPECT_EQ(h.read8(chan + C::hold), c.hold);
        EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), c.pos + 2);
    }
}

TEST_F(SeqEvents, TempoEventReadsThroughTheTrackRecord) {
    h.write32(gv_snd_cur_seq, kData + 0x100);   // not the data word
    struct Case {
        uint8_t lo, hi;
        uint16_t tempo;
    };
    for (const Case& c : {Case{0x78, 0x00, 120}, Case{0x2C, 0x01, 300}, Case{0xFF, 0xFF, 0xFFFF}}) {
        SCOPED_TRACE(c.tempo);
        bytes_at(50, {0xFF, 0x51, c.lo, c.hi});
        h.write32(trk(kTrack, T::read_pos), 50);
        h.call(rg_seq_tempo_event, {kTrack});
        EXPECT_EQ(h.read16(trk(kTrack, T::tempo)), c.tempo);
        EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), 54u);
    }
}

// End of track: an effect is marked ended and keeps its record and read_pos; music rewinds to
// 272 and stops, keeping its wait; both take the vibrato and bend off the track's plain-note
// voices only, and copy the status to the running status.
TEST_F(SeqEvents, EndOfTrackOnEffectAndMusic) {
    struct Case {
        const char* what;
        uint8_t one_shot;
        uint32_t read_pos, delta;
    };
    for (const Case& c : {Case{"an effect", 1, 123, 0}, Case{"music", 0, T::first_event, 44}}) {
        SCOPED_TRACE(c.what);
        free_all_voices();
        for (uint32_t v : {2u, 3u, 4u}) {
            h.write16(vc(v, V::track), v == 4 ? kTrack + 1 : kTrack);
            h.write16(vc(v, V::bank_chan), v == 3 ? 1 : 0);
            h.write16(vc(v, V::mod_on), 1);
            h.write16(vc(v, V::bend), 90);
        }
        h.write8(trk(kTrack, T::one_shot), c.one_shot);
        h.write8(trk(kTrack, T::playing), 1 - c.one_shot);
        h.write8(trk(kTrack, T::fx_active), c.one_shot);
        for (int16_t f : {T::pitch_dirty, T::vol_dirty, T::fx_params, T::fx_reverb}) h.write8(trk(kTrack, f), 1);
        h.write8(trk(kTrack, T::ended), 0);
        h.write32(trk(kTrack, T::read_pos), 123);
        h.write32(trk(kTrack, T::delta), 44);
        h.write8(trk(kTrack, T::status), 0xFF);
        h.write8(trk(kTrack, T::run_status), 0x91);
        h.call(rg_seq_data_end, {kTrack});
        EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), c.read_pos);
        EXPECT_EQ(h.read32(trk(kTrack, T::delta)), c.delta);
        EXPECT_EQ(h.read8(trk(kTrack, T::playing)), 0u);
        EXPECT_EQ(h.read8(trk(kTrack, T::one_shot)), 0u);
        EXPECT_EQ(h.read8(trk(kTrack, T::ended)), c.one_shot);
        EXPECT_EQ(h.read8(trk(kTrack, T::fx_active)), c.one_shot) << "kept until the clean-up";
        for (int16_t f : {T::pitch_dirty, T::vol_dirty, T::fx_params, T::fx_reverb})
            EXPECT_EQ(h.read8(trk(kTrack, f)), c.one_shot ? 0u : 1u) << f;
        EXPECT_EQ(h.read8(trk(kTrack, T::run_status)), 0xFFu);
        EXPECT_EQ(h.read16(vc(2, V::mod_on)), 0u);
        EXPECT_EQ(h.read16(vc(2, V::bend)), 64u);
        for (uint32_t v : {3u, 4u}) {
            EXPECT_EQ(h.read16(vc(v, V::mod_on)), 1u) << v;
            EXPECT_EQ(h.read16(vc(v, V::bend)), 90u) << v;
        }
    }
}

// The loop marker: endless (count 0) and counted loops, the count compared exactly with the
// track's shared counter; read_pos + 5 in every case.
TEST_F(SeqEvents, LoopMarkerCountsItsJumps) {
    struct Case {
        const char* what;
        uint8_t count, counter;
        uint8_t jump, mark, counter_after;
        uint32_t loop_pos;
        uint8_t loop_status;
    };
    // Marker at 200 targeting 0x0123; the byte there is 0x94; loop_pos/status before: 7 / 0x33.
    const Case cases[] = {
        {"endless", 0, 9, 1, 1, 9, 0x0123, 0x94},
        {"count 1, first meeting", 1, 0, 1, 1, 1, 0x0123, 0x94},
        {"count 1, second meeting: ends", 1, 1, 0, 0, 0, 7, 0x33},
        {"count 255 with 254 made", 255, 254, 1, 1, 255, 0x0123, 0x94},
        {"count 255, all made", 255, 255, 0, 0, 0, 7, 0x33},
        {"a counter above the count jumps on", 2, 3, 1, 1, 4, 0x0123, 0x94},
        {"the counter wraps", 2, 255, 1, 1, 0, 0x0123, 0x94},
    };
    bytes_at(0x0123, {0x94});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bytes_at(200, {0xB0, seq::cc_loop, 0x23, 0x01, c.count});
        h.write32(trk(kTrack, T::read_pos), 200);
        h.write8(trk(kTrack, T::repeat_count), c.counter);
        h.write8(trk(kTrack, T::repeat_on), 0);
        h.write8(trk(kTrack, T::repeat_mark), 0);
        h.write32(trk(kTrack, T::loop_pos), 7);
        h.write8(trk(kTrack, T::loop_status), 0x33);
        h.call(rg_seq_loop_marker, {kTrack});
        EXPECT_EQ(h.read8(trk(kTrack, T::repeat_on)), c.jump);
        EXPECT_EQ(h.read8(trk(kTrack, T::repeat_mark)), c.mark);
        EXPECT_EQ(h.read8(trk(kTrack, T::repeat_count)), c.counter_after);
        EXPECT_EQ(h.read32(trk(kTrack, T::loop_pos)), c.loop_pos);
        EXPECT_EQ(h.read8(trk(kTrack, T::loop_status)), c.loop_status);
        EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), 205u);
    }
    // Target 0: the first byte of the data.
    bytes_at(0, {0x90});
    bytes_at(200, {0xB0, seq::cc_loop, 0, 0, 0});
    h.write32(trk(kTrack, T::read_pos), 200);
    h.call(rg_seq_loop_marker, {kTrack});
    EXPECT_EQ(h.read32(trk(kTrack, T::loop_pos)), 0u);
    EXPECT_EQ(h.read8(trk(kTrack, T::loop_status)), 0x90u);
}

}  // namespace
