// What the sound driver relies on of the region sequencer's routines, over the driver's
// records: the fixed delay, the key-off requests, the effect lookup and start, the end of
// a track's data, the tempo event, the freeing of ended effects and the tick with its
// guest calls into the driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sound_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

constexpr uint32_t kHdr = 0x80160000;      // a bank header
constexpr uint32_t kTones = kHdr + 0x200;  // program 1's tone list

uint32_t track(uint32_t t) { return gv_snd_tracks + snd_track_rec::size * t; }

class SoundSequencer : public SoundHost {
protected:
    void SetUp() override {
        SoundHost::SetUp();
        h.write32(gv_spu_regs, spu_reg_base);
        register_effect_bank(kHdr);   // program 1's tones at kTones
    }
};

TEST_F(SoundSequencer, DelayCountsItsTurnsAsGuestTime) {
    for (uint32_t n : {0u, 1u, 4u}) {
        SCOPED_TRACE(n);
        const uint64_t t0 = h.cycles();
        h.call(rg_seq_delay, {n});
        EXPECT_GE(h.cycles() - t0, 2u * 768 * n);
    }
}

TEST_F(SoundSequencer, KeyOffRequestsGoToTheTrackMasks) {
    struct Case {
        uint32_t a0, a1;
        uint32_t t, lo, hi;
    };
    const Case cases[] = {
        {2, 0, 2, 0x0001, 0}, {2, 15, 2, 0x8000, 0}, {2, 16, 2, 0, 0x0001}, {2, 23, 2, 0, 0x0080},
        {0x105, 0x203, 5, 0x0008, 0},   // low bytes only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a0 << " " << c.a1);
        h.write16(track(c.t) + snd_track_rec::key_off_lo, 0x0100);
        h.write16(track(c.t) + snd_track_rec::key_off_hi, 0x0100);
        h.call(rg_seq_key_off, {c.a0, c.a1});
        EXPECT_EQ(h.read16(track(c.t) + snd_track_rec::key_off_lo), 0x0100u | c.lo);
        EXPECT_EQ(h.read16(track(c.t) + snd_track_rec::key_off_hi), 0x0100u | c.hi);
    }
}

TEST_F(SoundSequencer, EffectStartTakesAFreeTrackOrFails) {
    struct Case {
        const char* what;
        uint32_t bank, program, tone;
        int32_t result;
    };
    const Case cases[] = {
        {"program 1, tone 1", 3, 1, 1, 1},   // track 0 is open as music
        {"tone count is the last tone", 3, 1, 2, -1},
        {"program 0 has none", 3, 0, 0, -1},
        {"program above the count", 3, 2, 0, -1},
        {"bank not registered", 4, 1, 0, -1},
        {"bank id with bit 7", 0x83, 1, 0, -1},
    };
    h.write8(track(0) + snd_track_rec::in_use, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(static_cast<int32_t>(h.call(rg_seq_fx_start, {c.bank, c.program, c.tone})), c.result);
        if (c.result >= 0) {
            const uint32_t rec = track(static_cast<uint32_t>(c.result));
            EXPECT_EQ(h.read8(rec + snd_track_rec::fx_active), 1u);
            EXPECT_EQ(h.read8(rec + snd_track_rec::one_shot), 1u);
            EXPECT_EQ(h.read32(rec + snd_track_rec::seq_data), kTones + 0x20);
            EXPECT_EQ(h.read8(rec + snd_track_rec::bank), c.bank);
            EXPECT_EQ(h.read8(rec + snd_track_rec::fx_tone), c.tone);
            h.write8(rec + snd_track_rec::fx_active, 0);
        }
    }
    // Staged factors and forced reverb go to the track and are cleared; voice limit 0 fails.
    h.write8(st(snd_state_rec::fx_staged), 1);
    h.write8(st(snd_state_rec::fx_reverb), 1);
    h.write16(st(snd_state_rec::fx_vol_l), 0x800);
    h.write16(st(snd_state_rec::fx_vol_r), 0x400);
    h.write16(st(snd_state_rec::fx_pitch), 0x1100);
    ASSERT_EQ(h.call(rg_seq_fx_start, {3, 1, 0}), 1u);
    EXPECT_EQ(h.read8(track(1) + snd_track_rec::fx_params), 1u);
    EXPECT_EQ(h.read8(track(1) + snd_track_rec::fx_reverb), 1u);
    EXPECT_EQ(h.read16(track(1) + snd_track_rec::vol_factor_l), 0x800u);
    EXPECT_EQ(h.read16(track(1) + snd_track_rec::vol_factor_r), 0x400u);
    EXPECT_EQ(h.read16(track(1) + snd_track_rec::pitch_factor), 0x1100u);
    EXPECT_EQ(h.read8(st(snd_state_rec::fx_staged)), 0u);
    EXPECT_EQ(h.read8(st(snd_state_rec::fx_reverb)), 0u);
    h.write8(st(snd_state_rec::voice_limit), 0);
    EXPECT_EQ(h.call(rg_seq_fx_start, {3, 1, 0}), 0xFFFFFFFFu);
}

TEST_F(SoundSequencer, DataEndAndTempoEvent) {
    h.write8(track(4) + snd_track_rec::one_shot, 1);
    h.write8(track(4) + snd_track_rec::fx_params, 1);
    h.call(rg_seq_data_end, {4});
    EXPECT_EQ(h.read8(track(4) + snd_track_rec::ended), 1u);
    EXPECT_EQ(h.read8(track(4) + snd_track_rec::one_shot), 0u);
    EXPECT_EQ(h.read8(track(4) + snd_track_rec::fx_params), 0u);
    h.write8(track(5) + snd_track_rec::playing, 1);
    h.call(rg_seq_data_end, {5});
    EXPECT_EQ(h.read32(track(5) + snd_track_rec::read_pos), 272u);
    EXPECT_EQ(h.read8(track(5) + snd_track_rec::playing), 0u);

    h.write32(track(5) + snd_track_rec::seq_data, kHdr + 0x300);
    h.write32(track(5) + snd_track_rec::read_pos, 8);
    h.write8(kHdr + 0x308, 0xFF);          // 0xFF 0x51, tempo low byte, high byte
    h.write8(kHdr + 0x308 + 1, 0x51);
    h.write8(kHdr + 0x308 + 2, 0x2C);
    h.write8(kHdr + 0x308 + 3, 0x01);
    h.call(rg_seq_tempo_event, {5});
    EXPECT_EQ(h.read16(track(5) + snd_track_rec::tempo), 300u);
    EXPECT_EQ(h.read32(track(5) + snd_track_rec::read_pos), 12u);
}

// The tick: the busy word set for its run, ended effects no voice names freed, the ramps of
// each track, the masks and key words to the chip, the voice pass, the fade step.
TEST_F(SoundSequencer, TickRunsItsStepsInOrderAndReturnsToItsCaller) {
    h.write8(track(6) + snd_track_rec::fx_active, 1);
    h.write8(track(6) + snd_track_rec::ended, 1);
    h.write8(track(7) + snd_track_rec::fx_active, 1);
    h.write8(track(7) + snd_track_rec::ended, 1);
    h.write16(gv_snd_voices + snd_voice_rec::size * 2 + snd_voice_rec::state, 1);
    h.write16(gv_snd_voices + snd_voice_rec::size * 2 + snd_voice_rec::track, 7);
    h.write16(st(snd_state_rec::key_on), 0x0003);
    h.write16(st(snd_state_rec::key_off) + 2, 0x0010);
    h.write16(st(snd_state_rec::reverb_mask), 0x00F0);
    h.write16(st(snd_state_rec::noise_mask) + 2, 0x0001);
    // Track 9's ramp group on with nothing left to change: its ramp step ends the group; the
    // same bytes on track 10, whose group is off, stay. A fade-out of two ticks from 64.
    for (uint32_t t : {9u, 10u}) h.fill(track(t) + snd_track_rec::ch_ramp_target, 16, 0x77);
    h.write8(track(9) + snd_track_rec::ramp_on, 1);
    h.write8(st(snd_state_rec::fade_out), 1);
    h.write16(st(snd_state_rec::fade_len), 2);
    h.write16(st(snd_state_rec::fade_out_l), 64);
    h.write16(st(snd_state_rec::fade_out_r), 64);
    h.clear_records();
    h.call(rg_seq_tick);
    const auto& entries = h.entries();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), rg_snd_track_ramps), 24) << "each track's ramp step";
    EXPECT_EQ(h.read8(track(9) + snd_track_rec::ramp_on), 0u);
    EXPECT_EQ(h.read8(track(9) + snd_track_rec::ch_ramp_target), 0u) << "track 9's step ended its group";
    EXPECT_EQ(h.read8(track(10) + snd_track_rec::ch_ramp_target), 0x77u);
    std::vector<uint32_t> modes;
    for (const auto& w : h.writes_in(gv_snd_tick_mode, gv_snd_tick_mode + 4)) modes.push_back(w.value);
    EXPECT_EQ(modes, (std::vector<uint32_t>{1, 0})) << "through the accessor, first and last";
    EXPECT_EQ(h.calls_to(rg_seq_voice_pass).size(), 1u);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), rg_snd_master_fade_step), 1);
    expect_calls(h.calls_to(rg_snd_master_volume), {{rg_snd_master_volume, {64, 64}}});   // the fade's first step
    EXPECT_LT(h.calls_to(rg_seq_voice_pass)[0].seq, h.calls_to(rg_snd_master_volume)[0].seq);
    EXPECT_EQ(h.read32(gv_snd_tick_mode), 0u);
    EXPECT_EQ(h.read8(track(6) + snd_track_rec::fx_active), 0u) << "ended, no voice: freed";
    EXPECT_EQ(h.read8(track(7) + snd_track_rec::fx_active), 1u) << "voice 2 still names it";
    EXPECT_EQ(sound->reg(spu_reg::key_on_lo), 0x0003u);
    EXPECT_EQ(sound->reg(spu_reg::key_off_hi), 0x0010u);
    EXPECT_EQ(sound->reg(spu_reg::reverb_on_lo), 0x00F0u);
    EXPECT_EQ(sound->reg(spu_reg::noise_hi), 0x0001u);
    EXPECT_EQ(h.read32(st(snd_state_rec::key_on)), 0u);
    EXPECT_EQ(h.read32(st(snd_state_rec::key_off)), 0u);
    EXPECT_EQ(ticks_entered(), 1);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
