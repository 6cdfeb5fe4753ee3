// The sound driver's effect entries: the starts with and without staged levels, the stop of
// one effect track and of all effects, and the factor setters of an effect's track.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "guest/region/sound.h"
#include "guest/region/system.h"
#include "host/hardware/sound_chip.h"
#include "tests/region/sound_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;

constexpr uint32_t kState = gv_snd_state;
uint32_t track(uint32_t t) { return gv_snd_tracks + snd_track_rec::size * t; }
uint32_t voice(uint32_t v) { return gv_snd_voices + snd_voice_rec::size * v; }

// What the effect start found staged when it ran.
struct Staged {
    uint32_t staged, reverb, pitch, vol_l, vol_r;
};

struct Pending {
    bool start_fails = false;
    std::function<void(Host&)> at_start;   // run at the start's call
    psxhost::Recorded<Staged> seen{"the stagings the effect starts found"};
};

// The sequencer's routines the entries call, stood in by their pcs: its fixed delay and its
// effect start (as it fills a free track and takes the staging over), which records what it
// found staged and can fail or let a tick in first.
void sequencer_standins(Host& h, Pending& p) {
    h.stand_in(rg_seq_delay, [](Host&) {}, "seq_delay");
    h.stand_in(rg_seq_fx_start, [&p](Host& host) {
        if (p.at_start) p.at_start(host);
        p.seen.push_back(Staged{host.read8(kState + snd_state_rec::fx_staged), host.read8(kState + snd_state_rec::fx_reverb),
                                host.read16(kState + snd_state_rec::fx_pitch), host.read16(kState + snd_state_rec::fx_vol_l),
                                host.read16(kState + snd_state_rec::fx_vol_r)});
        uint32_t t = 0;
        while (t < snd_track_count &&
               (host.read8(track(t) + snd_track_rec::in_use) || host.read8(track(t) + snd_track_rec::fx_active)))
            ++t;
        if (p.start_fails || t == snd_track_count) return host.ret(0xFFFFFFFF);
        const uint32_t rec = track(t);
        host.write8(rec + snd_track_rec::fx_active, 1);
        host.write8(rec + snd_track_rec::one_shot, 1);
        host.write8(rec + snd_track_rec::bank, host.arg(0));
        if (host.read8(kState + snd_state_rec::fx_reverb)) {
            host.write8(rec + snd_track_rec::fx_reverb, 1);
            host.write8(kState + snd_state_rec::fx_reverb, 0);
        }
        host.write16(rec + snd_track_rec::vol_factor_l, 0);
        host.write16(rec + snd_track_rec::vol_factor_r, 0);
        host.write8(rec + snd_track_rec::fx_params, 0);
        if (host.read8(kState + snd_state_rec::fx_staged)) {
            host.write8(rec + snd_track_rec::fx_params, 1);
            host.write16(rec + snd_track_rec::vol_factor_l, host.read16(kState + snd_state_rec::fx_vol_l));
            host.write16(rec + snd_track_rec::vol_factor_r, host.read16(kState + snd_state_rec::fx_vol_r));
            host.write16(rec + snd_track_rec::pitch_factor, host.read16(kState + snd_state_rec::fx_pitch));
            host.write8(kState + snd_state_rec::fx_staged, 0);
            host.write16(kState + snd_state_rec::fx_pitch, 0);
            host.write16(kState + snd_state_rec::fx_vol_l, 0);
            host.write16(kState + snd_state_rec::fx_vol_r, 0);
        }
        host.ret(t);
    }, "seq_fx_start");
}

class SoundEffects : public SoundChipHost {
protected:
    Pending p;

    void SetUp() override {
        SoundChipHost::SetUp();
        sequencer_standins(h, p);
    }
    uint32_t start_levels(uint32_t bank, uint32_t prog, uint32_t tone, int32_t l, int32_t r, uint32_t pitch) {
        return h.call(rg_snd_fx_start_levels,
                      {bank, prog, tone, static_cast<uint32_t>(l), static_cast<uint32_t>(r), pitch});
    }
    // An effect voice (bank_chan 1) or a music voice of track t, sounding.
    void sounding(uint32_t v, uint32_t t, uint16_t bank_chan) {
        h.write16(voice(v) + snd_voice_rec::state, 1);
        h.write16(voice(v) + snd_voice_rec::track, t);
        h.write16(voice(v) + snd_voice_rec::bank_chan, bank_chan);
    }
    // A playing effect on track t with every field the stops clear set.
    void effect_track(uint32_t t) {
        const uint32_t rec = track(t);
        h.write32(rec + snd_track_rec::delta, 77);
        for (int16_t f : {snd_track_rec::fx_active, snd_track_rec::one_shot, snd_track_rec::ended, snd_track_rec::repeat_mark,
                          snd_track_rec::repeat_count, snd_track_rec::repeat_on, snd_track_rec::fx_params,
                          snd_track_rec::pitch_dirty, snd_track_rec::vol_dirty, snd_track_rec::fx_reverb})
            h.write8(rec + f, 1);
        h.write16(rec + snd_track_rec::vol_factor_l, 0x1000);
        h.write16(rec + snd_track_rec::vol_factor_r, 0x800);
        h.write16(rec + snd_track_rec::pitch_factor, 0x1234);
    }
    std::vector<std::pair<uint32_t, uint16_t>> chip_writes() const {
        std::vector<std::pair<uint32_t, uint16_t>> v;
        for (const SoundChipWrite& w : chip->writes) v.emplace_back(w.offset, w.value);
        return v;
    }
    void expect_staging_empty() {
        EXPECT_EQ(h.read8(kState + snd_state_rec::fx_staged), 0u);
        EXPECT_EQ(h.read8(kState + snd_state_rec::fx_reverb), 0u);
        EXPECT_EQ(h.read16(kState + snd_state_rec::fx_pitch), 0u);
        EXPECT_EQ(h.read16(kState + snd_state_rec::fx_vol_l), 0u);
        EXPECT_EQ(h.read16(kState + snd_state_rec::fx_vol_r), 0u);
    }
};

TEST_F(SoundEffects, ExportsItsSixRoutinesAsPlainEntries) {
    const Module& m = *h.modules()[0];
    for (uint32_t pc : {rg_snd_fx_start, rg_snd_fx_start_levels, rg_snd_fx_stop, rg_snd_fx_stop_all,
                        rg_snd_fx_set_volume, rg_snd_fx_set_pitch})
        expect_exports(m, ExportedRoutine{pc, {}});
    const std::pair<uint32_t, uint32_t> refused[] = {
        {rg_snd_fx_start, 0x80128C60},       {rg_snd_fx_start_levels, 0x80128D2C}, {rg_snd_fx_stop, 0x80128E8C},
        {rg_snd_fx_stop_all, 0x80128F84},    {rg_snd_fx_set_volume, 0x80129078},   {rg_snd_fx_set_pitch, 0x80129104},
    };
    for (auto [entry, pc] : refused) expect_refused_entry(h, entry, pc, entry);
}

// While a tick stays busy every entry returns at once: the starts with -1, nothing written.
TEST_F(SoundEffects, ABusyTickStopsEveryEntry) {
    // The wait's time-out scripted (its 0x89CFF polls run in the tick-busy tests).
    h.stand_in_value(rg_snd_wait_idle_tick, 1, "wait_idle_tick, timed out");
    effect_track(3);
    sounding(3, 3, 1);
    struct Case {
        uint32_t pc;
        std::vector<uint32_t> args;
        uint32_t want;
    };
    const Case cases[] = {
        {rg_snd_fx_start, {1, 2, 3}, 0xFFFFFFFF},
        {rg_snd_fx_start_levels, {0x81, 2, 3, 4096, 4096, 4096}, 0xFFFFFFFF},
        {rg_snd_fx_stop, {0x8003}, 0},
        {rg_snd_fx_stop_all, {1}, 0},
        {rg_snd_fx_set_volume, {3, 100, 100}, 1},
        {rg_snd_fx_set_pitch, {3, 0x5123}, 0x1123},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.pc));
        h.clear_records();
        chip->writes.clear();
        const uint32_t v0 = h.call(c.pc, c.args);
        if (c.pc != rg_snd_fx_stop && c.pc != rg_snd_fx_stop_all) {
            EXPECT_EQ(v0, c.want);
        }
        EXPECT_TRUE(h.writes_in(gv_snd_voices, gv_snd_state + snd_state_rec::size).empty());
        EXPECT_TRUE(chip->writes.empty());
        EXPECT_TRUE(h.calls_to(rg_seq_fx_start).empty());
        EXPECT_TRUE(h.calls_to(rg_enter_critical).empty());
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The plain start hands the low bytes on and returns the start's result as a signed halfword;
// a bank id the slots do not hold (128 and up) starts nothing.
TEST_F(SoundEffects, PlainStartPassesLowBytesAndItsResult) {
    struct Case {
        uint32_t bank, prog, tone;
        bool started;
        uint32_t a0;
    };
    const Case cases[] = {
        {3, 0x105, 0x207, true, 3}, {127, 1, 1, true, 127}, {0x100, 1, 1, true, 0},
        {128, 1, 1, false, 0},      {0xFF, 1, 1, false, 0}, {0x1C0, 1, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bank " << c.bank);
        h.clear_records();
        for (uint32_t t = 0; t < snd_track_count; ++t) h.write8(track(t) + snd_track_rec::fx_active, 0);
        h.set_reg(reg::s1, 0x1111);
        const uint32_t v0 = h.call(rg_snd_fx_start, {c.bank, c.prog, c.tone});
        const auto starts = h.calls_to(rg_seq_fx_start);
        ASSERT_EQ(starts.size(), c.started ? 1u : 0u);
        if (c.started) {
            EXPECT_EQ(starts[0].arg(0), c.a0);
            EXPECT_EQ(starts[0].arg(1), c.prog & 0xFF);
            EXPECT_EQ(starts[0].arg(2), c.tone & 0xFF);
            EXPECT_EQ(v0, 0u);
        } else {
            EXPECT_EQ(v0, 0xFFFFFFFF);
        }
        EXPECT_EQ(h.reg(reg::s1), 0x1111u);
    }
    // The start's v0 as a signed halfword.
    h.stand_in_value(rg_seq_fx_start, 0x18005, "fx_start_wide");
    EXPECT_EQ(h.call(rg_snd_fx_start, {1, 1, 1}), 0xFFFF8005u);
}

// The levels become factors of at most 4096 in sign-magnitude form; the pitch is staged as its
// low halfword; bank bit 0x80 forces reverb and leaves the id.
TEST_F(SoundEffects, StartWithLevelsStagesFactorsPitchAndReverb) {
    struct Case {
        uint32_t bank;
        int32_t left, right;
        uint32_t pitch;
        uint16_t want_l, want_r, want_pitch;
        uint8_t reverb;
        uint32_t bank_passed;
    };
    const Case cases[] = {
        {3, 4096, 4096, 4096, 0x1000, 0x1000, 0x1000, 0, 3},
        {3, 0, 5000, 0x12345, 0x0000, 0x1000, 0x2345, 0, 3},
        {0x83, -5000, -1, 3968, 0x9000, 0x8001, 3968, 1, 3},
        {0x7F, 100, -4096, 0, 0x0064, 0x9000, 0, 0, 0x7F},
        {0xFF, 0x10005, 1, 1, 0x0005, 0x0001, 1, 1, 0x7F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bank " << c.bank << " left " << c.left);
        h.clear_records();
        p.seen.clear();
        for (uint32_t t = 0; t < snd_track_count; ++t) h.write8(track(t) + snd_track_rec::fx_active, 0);
        h.write8(track(0) + snd_track_rec::fx_reverb, 0);
        h.set_reg(reg::s5, 0x5555);
        EXPECT_EQ(start_levels(c.bank, 0x102, 0x203, c.left, c.right, c.pitch), 0u);
        const auto factors = h.calls_to(rg_snd_volume_factor);
        ASSERT_EQ(factors.size(), 2u);
        EXPECT_EQ(factors[0].arg(0), 4096u);
        EXPECT_EQ(factors[0].arg(1), static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(c.left))));
        EXPECT_EQ(factors[1].arg(1), static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(c.right))));
        ASSERT_EQ(p.seen.size(), 1u);
        EXPECT_EQ(p.seen[0].staged, 1u);
        EXPECT_EQ(p.seen[0].reverb, c.reverb);
        EXPECT_EQ(p.seen[0].vol_l, c.want_l);
        EXPECT_EQ(p.seen[0].vol_r, c.want_r);
        EXPECT_EQ(p.seen[0].pitch, c.want_pitch);
        const auto starts = h.calls_to(rg_seq_fx_start);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].arg(0), c.bank_passed);
        EXPECT_EQ(starts[0].arg(1), 2u);
        EXPECT_EQ(starts[0].arg(2), 3u);
        EXPECT_EQ(h.read16(track(0) + snd_track_rec::vol_factor_l), c.want_l);
        EXPECT_EQ(h.read8(track(0) + snd_track_rec::fx_reverb), c.reverb);
        expect_staging_empty();
        EXPECT_EQ(h.reg(reg::s5), 0x5555u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// A start that fails leaves nothing staged: the next effect gets neither those levels, nor
// that pitch, nor the forced reverb.
TEST_F(SoundEffects, AFailedStartWithLevelsLeavesNothingStaged) {
    p.start_fails = true;
    EXPECT_EQ(start_levels(0x82, 1, 1, 2000, 3000, 5000), 0xFFFFFFFF);
    expect_staging_empty();
    p.start_fails = false;
    EXPECT_EQ(h.call(rg_snd_fx_start, {2, 1, 1}), 0u);
    EXPECT_EQ(h.read8(track(0) + snd_track_rec::fx_params), 0u);
    EXPECT_EQ(h.read8(track(0) + snd_track_rec::fx_reverb), 0u);
    EXPECT_EQ(h.read16(track(0) + snd_track_rec::vol_factor_l), 0u);
}

// The staging and the start run inside one critical section, entered after the wait for an
// idle tick and left after the start (a failed start's staging cleared before it is left):
// no tick can take fx_staged between the staging and the start.
TEST_F(SoundEffects, StagingAndStartRunWithTheTickHeldOff) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failed start" : "started");
        for (uint32_t t = 0; t < snd_track_count; ++t) h.write8(track(t) + snd_track_rec::fx_active, 0);
        h.clear_records();
        p.start_fails = fails;
        bool held = false;
        p.at_start = [&held](Host& host) { held = host.critical(); };
        EXPECT_EQ(start_levels(0x81, 1, 1, 2000, -3000, 5000), fails ? 0xFFFFFFFF : 0u);
        EXPECT_TRUE(held);
        EXPECT_FALSE(h.critical());
        const auto wait = h.calls_to(rg_snd_wait_idle_tick), enter = h.calls_to(rg_enter_critical),
                   start = h.calls_to(rg_seq_fx_start), exit = h.calls_to(rg_exit_critical);
        const auto staging = h.writes_in(kState + snd_state_rec::fx_staged, kState + snd_state_rec::fx_vol_r + 2);
        ASSERT_EQ(wait.size(), 1u);
        ASSERT_EQ(enter.size(), 1u);
        ASSERT_EQ(start.size(), 1u);
        ASSERT_EQ(exit.size(), 1u);
        ASSERT_FALSE(staging.empty());
        EXPECT_LT(wait[0].return_seq, enter[0].seq);
        EXPECT_LT(enter[0].return_seq, staging.front().seq);
        EXPECT_LT(staging.back().seq, exit[0].seq);
        EXPECT_LT(start[0].return_seq, exit[0].seq);
        ASSERT_EQ(p.seen.size(), 1u);
        EXPECT_EQ(p.seen[0].staged, 1u);
        if (!fails) {
            const uint32_t rec = track(0);
            EXPECT_EQ(h.read8(rec + snd_track_rec::fx_params), 1u);
            EXPECT_EQ(h.read16(rec + snd_track_rec::vol_factor_l), 2000u);
            EXPECT_EQ(h.read16(rec + snd_track_rec::vol_factor_r), 0x8000u | 3000u);
            EXPECT_EQ(h.read16(rec + snd_track_rec::pitch_factor), 5000u);
            EXPECT_EQ(h.read8(rec + snd_track_rec::fx_reverb), 1u);
        }
        expect_staging_empty();
        p.seen.clear();
    }
    p.start_fails = false;
}

// The stop of one track: an effect track's play fields and dirty bytes cleared, then its 0xA0
// voices keyed off one by one; hard also zeroes their envelope words and frees them.
TEST_F(SoundEffects, StopOfOneTrack) {
    struct Case {
        uint32_t a0;
        bool acts, hard, effect;
    };
    const Case cases[] = {
        {5, true, false, true},       {0x8005, true, true, true}, {0x10005, true, false, true},
        {5, true, false, false},      {24, false, false, true},   {0x8018, false, false, true},
        {0x7FFF, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.a0) + (c.effect ? " effect" : " music"));
        for (uint32_t v = 0; v < snd_voice_count; ++v) h.write16(voice(v) + snd_voice_rec::track, 99);
        sounding(3, 5, 1);
        sounding(17, 5, 1);
        sounding(4, 5, 0);     // a music note of the track
        sounding(6, 6, 1);     // another effect
        for (uint32_t v : {3u, 4u, 6u, 17u}) h.write16(voice(v) + snd_voice_rec::released, 0);
        for (uint32_t t = 0; t < snd_track_count; ++t) h.write8(track(t) + snd_track_rec::fx_active, 0);
        if (c.effect) effect_track(5);
        else h.write8(track(5) + snd_track_rec::in_use, 1);
        h.clear_records();
        chip->writes.clear();
        h.call(rg_snd_fx_stop, {c.a0});
        const uint32_t rec = track(5);
        const bool cleared = c.acts && c.effect;
        if (c.effect) {
            EXPECT_EQ(h.read32(rec + snd_track_rec::delta), cleared ? 0u : 77u);
            for (int16_t f : {snd_track_rec::one_shot, snd_track_rec::fx_active, snd_track_rec::ended,
                              snd_track_rec::repeat_mark, snd_track_rec::repeat_count, snd_track_rec::repeat_on,
                              snd_track_rec::pitch_dirty, snd_track_rec::vol_dirty})
                EXPECT_EQ(h.read8(rec + f), cleared ? 0u : 1u) << f;
            EXPECT_EQ(h.read8(rec + snd_track_rec::fx_params), 1u) << "not the stop's to clear";
            EXPECT_EQ(h.read16(rec + snd_track_rec::pitch_factor), 0x1234u);
        } else {
            EXPECT_EQ(h.read8(rec + snd_track_rec::in_use), 1u);
        }
        std::vector<std::pair<uint32_t, uint16_t>> want;
        if (c.acts) {
            if (c.hard) want.insert(want.end(), {{0x38, 0}, {0x3A, 0}});
            want.emplace_back(0x18C, 1 << 3);
            if (c.hard) want.insert(want.end(), {{0x118, 0}, {0x11A, 0}});
            want.emplace_back(0x18E, 1 << 1);
        }
        EXPECT_EQ(chip_writes(), want);
        EXPECT_EQ(h.calls_to(rg_seq_delay).size(), c.acts ? 2u : 0u);
        for (const CallRecord& d : h.calls_to(rg_seq_delay)) EXPECT_EQ(d.arg(0), 2u);
        for (uint32_t v : {3u, 17u}) {
            EXPECT_EQ(h.read16(voice(v) + snd_voice_rec::released), c.acts ? 1u : 0u) << v;
            EXPECT_EQ(h.read16(voice(v) + snd_voice_rec::state), c.acts && c.hard ? 0u : 1u) << v;
        }
        for (uint32_t v : {4u, 6u}) {
            EXPECT_EQ(h.read16(voice(v) + snd_voice_rec::released), 0u) << v;
            EXPECT_EQ(h.read16(voice(v) + snd_voice_rec::state), 1u) << v;
        }
    }
}

// The stop of all effects, soft and hard: every 0xA0 voice released and keyed off (hard: its
// envelope words zeroed, its state kept), every effect track cleared; music left alone.
TEST_F(SoundEffects, StopOfAllEffects) {
    for (uint32_t mode : {0u, 1u, 0x10000u, 0xFFFFu}) {
        SCOPED_TRACE(mode);
        const bool hard = (mode & 0xFFFF) != 0;
        sounding(0, 2, 1);
        sounding(20, 9, 1);
        sounding(5, 4, 0);
        for (uint32_t v : {0u, 5u, 20u}) h.write16(voice(v) + snd_voice_rec::released, 0);
        effect_track(2);
        effect_track(23);
        h.write8(track(4) + snd_track_rec::in_use, 1);
        h.write8(track(4) + snd_track_rec::playing, 1);
        h.write16(track(4) + snd_track_rec::vol_factor_l, 0x777);
        h.clear_records();
        chip->writes.clear();
        h.set_reg(reg::s6, 0x6666);
        h.call(rg_snd_fx_stop_all, {mode});
        std::vector<std::pair<uint32_t, uint16_t>> want;
        if (hard) want.insert(want.end(), {{0x08, 0}, {0x0A, 0}});
        want.emplace_back(0x18C, 1);
        if (hard) want.insert(want.end(), {{0x148, 0}, {0x14A, 0}});
        want.emplace_back(0x18E, 1 << 4);
        EXPECT_EQ(chip_writes(), want);
        EXPECT_EQ(h.calls_to(rg_seq_delay).size(), 2u);
        for (uint32_t v : {0u, 20u}) {
            EXPECT_EQ(h.read16(voice(v) + snd_voice_rec::released), 1u);
            EXPECT_EQ(h.read16(voice(v) + snd_voice_rec::state), 1u);
        }
        EXPECT_EQ(h.read16(voice(5) + snd_voice_rec::released), 0u);
        for (uint32_t t : {2u, 23u}) {
            const uint32_t rec = track(t);
            EXPECT_EQ(h.read32(rec + snd_track_rec::delta), 0u);
            for (int16_t f : {snd_track_rec::fx_active, snd_track_rec::one_shot, snd_track_rec::fx_params,
                              snd_track_rec::ended, snd_track_rec::pitch_dirty, snd_track_rec::vol_dirty})
                EXPECT_EQ(h.read8(rec + f), 0u) << f;
            EXPECT_EQ(h.read16(rec + snd_track_rec::vol_factor_l), 0u);
            EXPECT_EQ(h.read16(rec + snd_track_rec::vol_factor_r), 0u);
            EXPECT_EQ(h.read8(rec + snd_track_rec::repeat_on), 1u) << "not this stop's";
            EXPECT_EQ(h.read16(rec + snd_track_rec::pitch_factor), 0x1234u);
        }
        EXPECT_EQ(h.read8(track(4) + snd_track_rec::playing), 1u);
        EXPECT_EQ(h.read16(track(4) + snd_track_rec::vol_factor_l), 0x777u);
        EXPECT_EQ(h.reg(reg::s6), 0x6666u);
    }
}

// The setters write an effect's track only: a free or music track, or one outside 0..23,
// is refused with -1 and nothing written.
TEST_F(SoundEffects, FactorSettersActOnAnEffectsTrackOnly) {
    struct Case {
        uint32_t t;
        bool effect, ok;
    };
    const Case cases[] = {
        {0, true, true}, {23, true, true}, {0x10007, true, true}, {7, false, false},
        {24, true, false}, {0xFFFF, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.t));
        const uint32_t n = c.t & 0xFFFF;
        for (uint32_t t = 0; t < snd_track_count; ++t) h.write8(track(t) + snd_track_rec::fx_active, 0);
        if (n < snd_track_count && c.effect) h.write8(track(n) + snd_track_rec::fx_active, 1);
        h.clear_records();
        EXPECT_EQ(h.call(rg_snd_fx_set_volume, {c.t, 4096, 0xFFFFEC78}), c.ok ? 1u : 0xFFFFFFFF);   // right -5000
        EXPECT_EQ(h.call(rg_snd_fx_set_pitch, {c.t, 0x5000}), c.ok ? 1u : 0xFFFFFFFF);
        if (c.ok) {
            const uint32_t rec = track(n);
            EXPECT_EQ(h.read16(rec + snd_track_rec::vol_factor_l), 0x1000u);
            EXPECT_EQ(h.read16(rec + snd_track_rec::vol_factor_r), 0x9000u);
            EXPECT_EQ(h.read8(rec + snd_track_rec::vol_dirty), 1u);
            EXPECT_EQ(h.read16(rec + snd_track_rec::pitch_factor), 0x1000u);
            EXPECT_EQ(h.read8(rec + snd_track_rec::pitch_dirty), 1u);
        } else {
            EXPECT_TRUE(h.writes_in(gv_snd_voices, gv_snd_state + snd_state_rec::size).empty());
            EXPECT_TRUE(h.calls_to(rg_snd_volume_factor).empty());
        }
    }
}

// A hard stop followed by the volume call on the freed track, as the game's timed sounds make
// them: the next effect taking that track plays at the levels it starts with.
TEST_F(SoundEffects, TheNextEffectOnAStoppedTrackIsNotSilenced) {
    EXPECT_EQ(h.call(rg_snd_fx_start, {1, 1, 1}), 0u);
    h.write8(track(0) + snd_track_rec::vol_dirty, 1);   // factors set while it played
    h.call(rg_snd_fx_stop, {0x8000});
    EXPECT_EQ(h.call(rg_snd_fx_set_volume, {0, 4096, 4096}), 0xFFFFFFFF);
    EXPECT_EQ(h.call(rg_snd_fx_start, {1, 2, 2}), 0u);
    EXPECT_EQ(h.read8(track(0) + snd_track_rec::vol_dirty), 0u) << "no zero factors re-applied to its voices";
}

// ---- the start with levels against the sequencer's tick in the vertical blank ----

constexpr uint32_t kHdr = 0x80160000;      // bank 3's header: program 1 with tones 0 and 1
constexpr uint32_t kTick = 0x80190000;     // the vertical-blank routine: a look, then the tick
constexpr uint32_t kFar = 100000000;       // cycles to a vertical blank no case reaches

// What a tick found when it began: the staging and track 0, where the start puts the effect.
struct AtTick {
    Staged staging;
    uint32_t fx_active, fx_params, vol_l, vol_r, pitch, reverb;
};

// The driver and the sequencer, with the interrupt service started and the tick as the
// vertical-blank routine. Bank 3 holds program 1 with tones 0 and 1; track 5 holds an
// ended effect, so the tick frees it and clears fx_staged as it does so.
class SoundEffectStaging : public SoundHost {
protected:
    bool armed = false;                    // the next vertical blank is a case's
    std::set<uint32_t> due;                // pcs at which a case's vertical blank came due
    psxhost::Recorded<AtTick> ticks{"the ticks entered"};

    void SetUp() override {
        SoundHost::SetUp();
        h.set_cycles_per_vblank(kFar);
        h.write32(gv_spu_regs, spu_reg_base);
        register_effect_bank(kHdr);
        h.stand_in(kTick, [this](Host& host) {
            const uint32_t rec = track(0);
            ticks.push_back(AtTick{{host.read8(st(snd_state_rec::fx_staged)), host.read8(st(snd_state_rec::fx_reverb)),
                                    host.read16(st(snd_state_rec::fx_pitch)), host.read16(st(snd_state_rec::fx_vol_l)),
                                    host.read16(st(snd_state_rec::fx_vol_r))},
                                   host.read8(rec + snd_track_rec::fx_active), host.read8(rec + snd_track_rec::fx_params),
                                   host.read16(rec + snd_track_rec::vol_factor_l),
                                   host.read16(rec + snd_track_rec::vol_factor_r),
                                   host.read16(rec + snd_track_rec::pitch_factor),
                                   host.read8(rec + snd_track_rec::fx_reverb)});
            host.jump(rg_seq_tick);
        }, "vblank_tick");
        EXPECT_EQ(h.call(rg_set_vsync4_front, {kTick}), 0u);
        h.on_vblank([this] {
            if (!armed) return;
            armed = false;
            due.insert(h.pc());
            h.set_cycles_per_vblank(kFar);
        });
    }
    // Free tracks but the ended effect on 5, nothing staged.
    void reset_tracks() {
        h.fill(gv_snd_tracks, snd_track_rec::size * snd_track_count, 0);
        h.write8(track(5) + snd_track_rec::fx_active, 1);
        h.write8(track(5) + snd_track_rec::ended, 1);
        h.fill(st(snd_state_rec::fx_staged), 8, 0);
    }
};

// A vertical blank coming due at every point of the start with levels, one cycle after the
// other, runs the tick there or, inside the critical section, at its end: no tick ever finds
// anything staged or the started effect without its levels, pitch and forced reverb, and a
// failed start leaves nothing staged.
TEST_F(SoundEffectStaging, ATickAtAnyPointOfTheStartFindsNothingHalfDone) {
    struct Case {
        const char* what;
        uint32_t tone;
        bool starts;
    };
    const Case cases[] = {{"started", 1, true}, {"tone not in the bank", 2, false}};
    const uint32_t right = static_cast<uint32_t>(-3000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        due.clear();
        for (uint32_t d = 1; d < 4000; ++d) {
            SCOPED_TRACE(testing::Message() << "vertical blank after " << d << " cycles");
            reset_tracks();
            ticks.clear();
            const long ticks_before = ticks_entered();
            h.set_cycles_per_vblank(d);
            armed = true;
            const uint32_t v0 = h.call(rg_snd_fx_start_levels, {0x83, 1, c.tone, 2000, right, 5000});
            if (armed) {                       // it came due after the return: swept through
                armed = false;
                h.set_cycles_per_vblank(kFar);
                break;
            }
            ASSERT_EQ(ticks.size(), 1u);
            EXPECT_EQ(ticks_entered(), ticks_before + 1);
            EXPECT_EQ(h.read8(track(5) + snd_track_rec::fx_active), 0u) << "the tick freed the ended effect";
            const AtTick& t = ticks[0];
            EXPECT_EQ(t.staging.staged | t.staging.reverb | t.staging.pitch | t.staging.vol_l | t.staging.vol_r, 0u)
                << "a tick between the staging and the start's end";
            if (t.fx_active != 0) {
                EXPECT_EQ(t.fx_params, 1u);
                EXPECT_EQ(t.vol_l, 2000u);
                EXPECT_EQ(t.vol_r, 0x8000u | 3000u);
                EXPECT_EQ(t.pitch, 5000u);
                EXPECT_EQ(t.reverb, 1u);
            }
            const uint32_t rec = track(0);
            if (c.starts) {
                EXPECT_EQ(v0, 0u);
                EXPECT_EQ(h.read8(rec + snd_track_rec::fx_params), 1u);
                EXPECT_EQ(h.read16(rec + snd_track_rec::vol_factor_l), 2000u);
                EXPECT_EQ(h.read16(rec + snd_track_rec::vol_factor_r), 0x8000u | 3000u);
                EXPECT_EQ(h.read16(rec + snd_track_rec::pitch_factor), 5000u);
                EXPECT_EQ(h.read8(rec + snd_track_rec::fx_reverb), 1u);
            } else {
                EXPECT_EQ(v0, 0xFFFFFFFF);
                EXPECT_EQ(h.read8(rec + snd_track_rec::fx_active), 0u);
            }
            for (int16_t f : {snd_state_rec::fx_staged, snd_state_rec::fx_reverb})
                EXPECT_EQ(h.read8(st(f)), 0u) << f;
            for (int16_t f : {snd_state_rec::fx_pitch, snd_state_rec::fx_vol_l, snd_state_rec::fx_vol_r})
                EXPECT_EQ(h.read16(st(f)), 0u) << f;
            EXPECT_FALSE(h.critical());
            if (HasFailure()) break;
        }
        for (uint32_t pc : {rg_snd_wait_idle_tick, 0x80128CE8u, rg_enter_critical, 0x80128CF8u, rg_snd_volume_factor,
                            0x80128D14u, 0x80128D24u, rg_seq_fx_start, rg_exit_critical, 0x80128D4Cu})
            EXPECT_EQ(due.count(pc), 1u) << "no vertical blank came due at " << hex8(pc);
    }
}

}  // namespace
