// The sound driver's volume ramps, run from region_main: the linear ramp value (0x801265E8),
// the per-tick stepper of a track's ramps (0x80126644), the master fade step (0x80126964),
// the ramp set-up (0x80126890) and its entries (0x801280C8, 0x8012891C, 0x80128A34).
#include "sound_volume_fixture.h"

namespace {

using namespace region_test;
namespace tr = snd_track_rec;
namespace st = snd_state_rec;

uint32_t s32(int32_t v) { return static_cast<uint32_t>(v); }

class SoundRamps : public SoundVolumeHost {
protected:
    void SetUp() override {
        SoundVolumeHost::SetUp();
    }
    uint32_t t_field(uint32_t t, int16_t f, uint32_t ch = 0) const {
        return track(t) + static_cast<uint32_t>(f) + ch;
    }
    void tick(uint32_t t) { h.call(rg_snd_track_ramps, {t}); }
    std::vector<uint32_t> args(uint32_t pc, unsigned i) const {
        std::vector<uint32_t> v;
        for (const psxhost::CallRecord& c : h.calls_to(pc)) v.push_back(c.arg(i));
        return v;
    }
    // Writes into the driver's records and the sequence headers.
    size_t driver_writes() const {
        return h.writes_in(gv_snd_voices, gv_snd_state + st::size).size() +
               h.writes_in(kSeqHeaders, kSeqHeaders + 0x200 * 32).size();
    }
};

TEST_F(SoundRamps, LinearRampValue) {
    struct Case {
        uint32_t end, start, len, left, value;
    };
    const Case cases[] = {
        {0, 100, 4, 4, 100}, {0, 100, 4, 3, 75}, {0, 100, 4, 2, 50}, {0, 100, 4, 1, 25}, {0, 100, 4, 0, 0},
        {100, 0, 3, 2, 34},                      // -200 / 3 truncates to -66
        {0x100, 0x164, 0x104, 0x104, 100},       // the low bytes count
        {250, 10, 1, 1, 10},
        {10, 20, 0, 1, 9},                       // length 0: the quotient -1 ...
        {20, 10, 0, 1, 21},                      // ... or +1 for a negative dividend
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.end << " " << c.start << " " << c.len << " " << c.left);
        EXPECT_EQ(h.call(rg_snd_voice_ramps, {c.end, c.start, c.len, c.left}), c.value);
    }
}

TEST_F(SoundRamps, IdleGroupIsLeftAlone) {
    open_track(3, 0, 100, 100);
    h.write8(t_field(3, tr::vol_ramp_on), 1);
    h.write8(t_field(3, tr::ch_ramp_on, 2), 1);
    h.clear_records();
    tick(3);
    EXPECT_EQ(driver_writes(), 0u);
    EXPECT_TRUE(h.calls().empty()) << h.call_trace_text();
}

// A channel ramp from 100 to 0 over 4 steps, set up by the entry: 100, 75, 50, 25, then 0,
// each applied to the channel; the sixth tick changes nothing and ends the group.
TEST_F(SoundRamps, ChannelRampStepsThenTheGroupEnds) {
    open_track(6, 0, 127, 100);
    ASSERT_EQ(h.call(rg_snd_channel_ramp, {6, 5, 0, 4}), 100u);
    h.set_reg(reg::s5, 0x55);
    std::vector<uint32_t> volumes;
    for (int n = 1; n <= 5; ++n) {
        tick(0x106);   // the track's low byte
        volumes.push_back(h.read8(entry(header(6), 5) + snd_seq_chan_rec::volume));
        EXPECT_EQ(h.read8(t_field(6, tr::ramp_on)), 1u) << n;
    }
    EXPECT_EQ(volumes, (std::vector<uint32_t>{100, 75, 50, 25, 0}));
    EXPECT_EQ(args(rg_snd_channel_volume, 2), volumes);
    EXPECT_EQ(args(rg_snd_channel_volume, 1), std::vector<uint32_t>(5, 5));
    EXPECT_EQ(args(rg_snd_channel_volume, 0), std::vector<uint32_t>(5, 6));
    EXPECT_EQ(h.read8(entry(header(6), 5) + snd_seq_chan_rec::eff_volume), 0u);
    h.fill(t_field(6, tr::ch_ramp_target, 9), 1, 0x33);   // a stale byte of the block
    h.clear_records();
    tick(6);
    EXPECT_TRUE(h.calls_to(rg_snd_channel_volume).empty());
    for (uint32_t i = 0; i < 160; ++i) ASSERT_EQ(h.read8(t_field(6, tr::ch_ramp_on, i)), 0u) << i;
    EXPECT_EQ(h.read8(t_field(6, tr::ramp_on)), 0u);
    EXPECT_TRUE(h.calls_to(rg_snd_track_stop).empty()) << "no stop asked for";
    EXPECT_EQ(h.read32(state_word(st::work_chan)), entry(header(6), 16)) << "the walk passed all 16";
    EXPECT_EQ(h.reg(reg::s5), 0x55u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// A fade-out to 0 over 3 steps: the track volume follows through the setter; the tick after
// the last write stops the track with mode 1 and clears ramp_stop.
TEST_F(SoundRamps, FadeOutEndsInAStop) {
    open_track(2, 0, 90, 100);
    h.write8(t_field(2, tr::playing), 1);
    ASSERT_EQ(h.call(rg_snd_track_ramp, {2, 3, 0}), 90u);
    EXPECT_EQ(h.read8(t_field(2, tr::ramp_stop)), 1u);
    for (int n = 0; n < 4; ++n) tick(2);
    EXPECT_EQ(args(rg_snd_track_volume, 1), (std::vector<uint32_t>{90, 60, 30, 0}));
    EXPECT_EQ(args(rg_snd_track_volume, 0), std::vector<uint32_t>(4, 2));
    EXPECT_EQ(h.read32(state_word(st::work_seq)), header(2));
    EXPECT_TRUE(h.calls_to(rg_snd_track_stop).empty());
    tick(2);
    const auto stops = h.calls_to(rg_snd_track_stop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].arg(0), 2u);
    EXPECT_EQ(stops[0].arg(1), 1u);
    EXPECT_EQ(h.read8(t_field(2, tr::ramp_stop)), 0u);
    EXPECT_EQ(h.read8(t_field(2, tr::ramp_on)), 0u);
    EXPECT_EQ(h.calls_to(rg_snd_track_volume).size(), 4u);
}

// Which ramps of a group move in a tick: a channel flag other than 1 is passed over, any
// non-zero track flag runs, a volume at its target is left alone whatever steps are left,
// and no step left writes the target. The tick's writes keep the group running.
TEST_F(SoundRamps, WhichRampsMove) {
    struct Case {
        const char* what;
        bool track_ramp;
        uint8_t flag, volume, target, left, len, from;
        int writes;     // -1: none
    };
    const Case cases[] = {
        {"channel flag 1", false, 1, 40, 80, 2, 2, 40, 40},
        {"channel flag 2", false, 2, 40, 80, 2, 2, 40, -1},
        {"channel at its target", false, 1, 80, 80, 2, 2, 40, -1},
        {"channel, no step left", false, 1, 40, 80, 0, 2, 40, 80},
        {"track flag 2", true, 2, 40, 80, 2, 2, 40, 40},
        {"track at its target", true, 1, 80, 80, 2, 2, 40, -1},
        {"track, no step left", true, 1, 40, 80, 0, 2, 40, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_track(8, 0, c.track_ramp ? c.volume : 100, c.track_ramp ? 100 : c.volume);
        h.fill(t_field(8, tr::ch_ramp_on), 160, 0);
        const uint32_t ch = c.track_ramp ? 0 : 11;
        const int16_t base = c.track_ramp ? tr::vol_ramp_on : tr::ch_ramp_on;
        for (uint32_t i = 0; i < 5; ++i) {
            const uint8_t v[5] = {c.flag, c.target, c.left, c.len, c.from};
            h.write8(t_field(8, static_cast<int16_t>(base + tr::ramp_row * static_cast<int16_t>(i)), ch), v[i]);
        }
        h.write8(t_field(8, tr::ramp_on), 1);
        h.clear_records();
        tick(8);
        const uint32_t vol_at = c.track_ramp ? header(8) : entry(header(8), ch) + snd_seq_chan_rec::volume;
        const uint32_t applier = c.track_ramp ? rg_snd_track_volume : rg_snd_channel_volume;
        const auto applied = h.calls_to(applier);
        if (c.writes < 0) {
            EXPECT_TRUE(applied.empty());
            EXPECT_EQ(h.read8(vol_at), c.volume);
            EXPECT_EQ(h.read8(t_field(8, tr::ramp_on)), 0u) << "the group ends";
        } else {
            ASSERT_EQ(applied.size(), 1u);
            EXPECT_EQ(applied[0].arg(c.track_ramp ? 1 : 2), static_cast<uint32_t>(c.writes));
            EXPECT_EQ(h.read8(vol_at), static_cast<uint32_t>(c.writes));
            EXPECT_EQ(h.read8(t_field(8, tr::ramp_on)), 1u);
            EXPECT_EQ(h.read8(t_field(8, static_cast<int16_t>(base + 2 * tr::ramp_row), ch)), c.left ? c.left - 1u : 0u);
        }
    }
}

// The master fade-in over 60 ticks to 127 writes step x 127 / 60 for the steps 0..59 on both
// sides and ends in tick 61 without a write: 127 itself is never written.
TEST_F(SoundRamps, MasterFadeIn) {
    h.write8(state_word(st::fade_in), 1);
    h.write16(state_word(st::fade_len), 60);
    h.write16(state_word(st::fade_in_level), 127);
    h.write8(gv_snd_fade_step, 0);
    h.set_reg(reg::s0, 0x5050);
    for (int n = 0; n < 61; ++n) h.call(rg_snd_master_fade_step);
    std::vector<uint32_t> want;
    for (uint32_t s = 0; s < 60; ++s) want.push_back(s * 127 / 60);
    EXPECT_EQ(args(rg_snd_master_volume, 0), want);
    EXPECT_EQ(args(rg_snd_master_volume, 1), want);
    EXPECT_EQ(want[9], 19u);
    EXPECT_EQ(h.read8(state_word(st::fade_in)), 0u);
    EXPECT_EQ(h.read8(gv_snd_fade_step), 0u);
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    h.call(rg_snd_master_fade_step);
    EXPECT_EQ(h.calls_to(rg_snd_master_volume).size(), 60u) << "idle";
}

TEST_F(SoundRamps, MasterFadeOut) {
    h.write8(state_word(st::fade_out), 1);
    h.write16(state_word(st::fade_len), 60);
    h.write16(state_word(st::fade_out_l), 127);
    h.write16(state_word(st::fade_out_r), 64);
    for (int n = 0; n < 61; ++n) h.call(rg_snd_master_fade_step);
    const auto l = args(rg_snd_master_volume, 0), r = args(rg_snd_master_volume, 1);
    ASSERT_EQ(l.size(), 60u);
    EXPECT_EQ(std::vector<uint32_t>(l.begin(), l.begin() + 3), (std::vector<uint32_t>{127, 124, 122}));
    EXPECT_EQ(std::vector<uint32_t>(r.begin(), r.begin() + 3), (std::vector<uint32_t>{64, 62, 61}));
    EXPECT_EQ(std::vector<uint32_t>(l.end() - 3, l.end()), (std::vector<uint32_t>{6, 4, 2}));
    EXPECT_EQ(std::vector<uint32_t>(r.end() - 3, r.end()), (std::vector<uint32_t>{3, 2, 1}));
    EXPECT_EQ(h.read8(state_word(st::fade_out)), 0u);
    EXPECT_EQ(h.read8(gv_snd_fade_step), 0u);
}

// One tick with both fades: the fade-out works from the step the fade-in left. A fade of
// length 0 ends at once from step 0; from another step it divides by 0 (kept as the guest
// has it: the processor's quotient -1, level 0xFF) and counts on.
TEST_F(SoundRamps, MasterFadeStepShapes) {
    struct Case {
        const char* what;
        uint8_t in, out, step;
        uint16_t len;
        std::vector<std::pair<uint32_t, uint32_t>> writes;
        uint8_t step_after, in_after, out_after;
    };
    const Case cases[] = {
        {"both, mid-way", 1, 1, 2, 4, {{50, 50}, {25, 12}}, 4, 1, 1},
        {"in at its end, out from 0", 1, 1, 4, 4, {{100, 50}}, 1, 0, 1},
        {"in ends, out ends too", 1, 1, 3, 4, {{75, 75}}, 0, 1, 0},
        {"length 0 at step 0", 1, 0, 0, 0, {}, 0, 0, 0},
        {"length 0 at step 1", 1, 0, 1, 0, {{0xFF, 0xFF}}, 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        h.write8(state_word(st::fade_in), c.in);
        h.write8(state_word(st::fade_out), c.out);
        h.write16(state_word(st::fade_len), c.len);
        h.write16(state_word(st::fade_in_level), 100);
        h.write16(state_word(st::fade_out_l), 100);
        h.write16(state_word(st::fade_out_r), 50);
        h.write8(gv_snd_fade_step, c.step);
        h.call(rg_snd_master_fade_step);
        std::vector<std::pair<uint32_t, uint32_t>> got;
        for (const psxhost::CallRecord& w : h.calls_to(rg_snd_master_volume)) got.emplace_back(w.arg(0), w.arg(1));
        EXPECT_EQ(got, c.writes);
        EXPECT_EQ(h.read8(gv_snd_fade_step), c.step_after);
        EXPECT_EQ(h.read8(state_word(st::fade_in)), c.in_after);
        EXPECT_EQ(h.read8(state_word(st::fade_out)), c.out_after);
    }
}

// The set-up writes the ramp's fields and ramp_on last, leaves ramp_stop and the other
// ramps alone, and answers the volume it starts from; 0 steps leave 0 to go.
TEST_F(SoundRamps, SetUpWritesOneRamp) {
    open_track(5, 0, 70, 30);
    h.write8(entry(header(5), 9) + snd_seq_chan_rec::volume, 44);
    h.write8(t_field(5, tr::ramp_stop), 1);
    h.write8(t_field(5, tr::ch_ramp_on, 2), 1);
    struct Case {
        const char* what;
        uint32_t channel, steps, target;
        int16_t field;
        uint32_t ch, from;
    };
    const Case cases[] = {
        {"channel 9", 0x10009, 10, 20, tr::ch_ramp_on, 9, 44},
        {"the track volume", 0xFFFF, 0x1FF, 0x1C8, tr::vol_ramp_on, 0, 70},
        {"0 steps", 15, 0, 5, tr::ch_ramp_on, 15, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        EXPECT_EQ(h.call(rg_snd_ramp_setup, {0xF0005, c.steps, c.channel, c.target}), c.from);
        const uint8_t want[5] = {1, static_cast<uint8_t>(c.target), static_cast<uint8_t>(c.steps),
                                 static_cast<uint8_t>(c.steps), static_cast<uint8_t>(c.from)};
        for (uint32_t i = 0; i < 5; ++i)
            EXPECT_EQ(h.read8(t_field(5, static_cast<int16_t>(c.field + tr::ramp_row * static_cast<int16_t>(i)), c.ch)), want[i]) << i;
        const auto writes = h.writes_in(track(5), track(6));
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.back().addr, t_field(5, tr::ramp_on));
        EXPECT_EQ(writes.size(), 6u);
        EXPECT_EQ(h.read8(t_field(5, tr::ramp_on)), 1u);
    }
    EXPECT_EQ(h.read32(state_word(st::work_seq)), header(5));
    EXPECT_EQ(h.read32(state_word(st::work_chan)), entry(header(5), 15));
    EXPECT_EQ(h.read8(t_field(5, tr::ramp_stop)), 1u);
    EXPECT_EQ(h.read8(t_field(5, tr::ch_ramp_on, 2)), 1u);
}

// The channel ramp entry: on an open track the set-up with the channel, target and steps
// (0xFFFF: the track volume); a closed track, a track outside 0..23 and a channel above 15
// but for 0xFFFF are refused with nothing written.
TEST_F(SoundRamps, ChannelRampEntry) {
    open_track(7, 0, 66, 30);
    h.write8(entry(header(7), 3) + snd_seq_chan_rec::volume, 21);
    open_track(9, 0, 66, 30);
    h.write8(track(9) + tr::in_use, 0);
    // Bytes behind tracks -1 and 24 that read as open tracks there.
    h.write32(gv_snd_banks + snd_bank_slot_rec::size * 127 + snd_bank_slot_rec::spu_addr8, 0x01010101);
    h.write8(state_word(st::xfer_busy), 1);
    struct Case {
        const char* what;
        uint32_t t, channel, target, steps;
        int32_t result;
    };
    const Case cases[] = {
        {"channel 3", 7, 3, 20, 10, 21},
        {"the track volume, target 200", 7, 0xFFFF, 200, 10, 66},
        {"channel 15, the last", 7, 15, 0, 1, 30},
        {"a closed track", 9, 3, 20, 10, -1},
        {"channel 16", 7, 16, 20, 10, -1},
        {"channel 0xFFFE", 7, 0xFFFE, 20, 10, -1},
        {"track 24", 24, 3, 20, 10, -1},
        {"track -1", 0xFFFF, 3, 20, 10, -1},
        {"track 23, closed", 23, 3, 20, 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        EXPECT_EQ(h.call(rg_snd_channel_ramp, {c.t, c.channel, c.target, c.steps}), s32(c.result));
        if (c.result < 0) {
            EXPECT_EQ(driver_writes(), 0u);
            EXPECT_TRUE(h.calls_to(rg_snd_ramp_setup).empty());
            continue;
        }
        const auto setups = h.calls_to(rg_snd_ramp_setup);
        ASSERT_EQ(setups.size(), 1u);
        EXPECT_EQ(setups[0].arg(0), c.t);
        EXPECT_EQ(setups[0].arg(1), c.steps);
        EXPECT_EQ(setups[0].arg(2), c.channel);
        EXPECT_EQ(setups[0].arg(3), c.target);
        const int16_t target_at = c.channel == 0xFFFF ? tr::vol_ramp_target : tr::ch_ramp_target;
        EXPECT_EQ(h.read8(t_field(7, target_at, c.channel == 0xFFFF ? 0 : c.channel)), c.target);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The fade-in entry. A track not playing is silenced and started, then ramped from the
// volume it has (0 after the real setter); a playing one only upward; refusals answer -1
// with only gv_snd_state.work_seq written, and a closed or unknown track before anything.
TEST_F(SoundRamps, FadeInEntry) {
    struct Case {
        const char* what;
        uint32_t t;
        uint8_t in_use, playing, volume;
        uint32_t steps, target;
        int32_t result;
        bool started;
        uint32_t work_seq_writes;   // on a refusal
    };
    const Case cases[] = {
        {"stopped: silenced, started, ramped", 4, 1, 0, 0, 30, 100, 0, true, 1},
        {"playing at 100, target 110", 4, 1, 1, 100, 30, 110, 100, false, 1},
        {"playing at 100, target 100", 4, 1, 1, 100, 30, 100, -1, false, 1},
        {"playing at 100, target 90", 4, 1, 1, 100, 30, 90, -1, false, 1},
        {"playing 2", 4, 1, 2, 0, 30, 100, -1, false, 1},
        {"steps 255, target 127", 4, 1, 1, 10, 255, 127, 10, false, 1},
        {"steps 256", 4, 1, 1, 10, 256, 100, -1, false, 1},
        {"target 128", 4, 1, 1, 10, 30, 128, -1, false, 1},
        {"steps -1", 4, 1, 1, 10, 0xFFFF, 100, 10, false, 1},
        {"a closed track", 4, 0, 0, 0, 30, 100, -1, false, 0},
        {"track 24", 24, 1, 0, 0, 30, 100, -1, false, 0},
        {"track -1", 0xFFFF, 1, 0, 0, 30, 100, -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_track(4, 0, c.volume, 30);
        h.write8(track(4) + tr::in_use, c.in_use);
        h.write8(track(4) + tr::playing, c.playing);
        h.write8(t_field(4, tr::ramp_stop), 1);
        h.fill(t_field(4, tr::ch_ramp_on), 160, 0);
        h.write8(t_field(4, tr::ramp_on), 0);
        h.clear_records();
        EXPECT_EQ(h.call(rg_snd_track_fade_in, {c.t, c.steps, c.target}), s32(c.result));
        const auto volumes = h.calls_to(rg_snd_track_volume);
        const auto starts = h.calls_to(rg_snd_track_start);
        const auto setups = h.calls_to(rg_snd_ramp_setup);
        if (c.result < 0) {
            EXPECT_EQ(h.writes_in(state_word(st::work_seq), state_word(st::work_seq) + 4).size(), c.work_seq_writes);
            EXPECT_TRUE(volumes.empty());
            EXPECT_TRUE(starts.empty());
            EXPECT_TRUE(setups.empty());
            EXPECT_EQ(driver_writes(), c.work_seq_writes);
            continue;
        }
        ASSERT_EQ(setups.size(), 1u);
        EXPECT_EQ(setups[0].arg(0), 4u);
        EXPECT_EQ(setups[0].arg(1), s32(static_cast<int16_t>(c.steps)));
        EXPECT_EQ(setups[0].arg(2), 0xFFFFu);
        EXPECT_EQ(setups[0].arg(3), c.target);
        EXPECT_EQ(h.read8(t_field(4, tr::vol_ramp_len)), c.steps & 0xFF);
        EXPECT_EQ(h.read32(state_word(st::work_seq)), header(4));
        EXPECT_EQ(h.read8(t_field(4, tr::ramp_stop)), 0u) << "a pending fade-out stop is cancelled";
        if (c.started) {
            ASSERT_EQ(volumes.size(), 1u);
            EXPECT_EQ(volumes[0].arg(0), 4u);
            EXPECT_EQ(volumes[0].arg(1), 0u);
            ASSERT_EQ(starts.size(), 1u);
            EXPECT_EQ(starts[0].arg(0), 4u);
            EXPECT_LT(volumes[0].seq, starts[0].seq);
            EXPECT_LT(starts[0].seq, setups[0].seq);
        } else {
            EXPECT_TRUE(volumes.empty());
            EXPECT_TRUE(starts.empty());
        }
    }
}

// A start that refuses (no bank) leaves the ramp armed all the same.
TEST_F(SoundRamps, FadeInArmsTheRampWhenTheStartRefuses) {
    open_track(4, 0, 0, 30);   // bank 0 not registered
    EXPECT_EQ(h.call(rg_snd_track_fade_in, {4, 30, 100}), 0u);
    ASSERT_EQ(h.calls_to(rg_snd_track_start).size(), 1u);
    EXPECT_EQ(h.calls_to(rg_snd_track_start)[0].v0, s32(-1));
    EXPECT_EQ(h.read8(t_field(4, tr::playing)), 0u);
    EXPECT_EQ(h.read8(t_field(4, tr::vol_ramp_on)), 1u);
    EXPECT_EQ(h.read8(t_field(4, tr::ramp_on)), 1u);
}

// The ramp entry for a playing track; target 0 asks for the stop, another target keeps
// what ramp_stop holds; refusals write nothing.
TEST_F(SoundRamps, TrackRampEntry) {
    struct Case {
        const char* what;
        uint32_t t;
        uint8_t playing, ramp_stop;
        uint32_t steps, target;
        int32_t result;
        uint8_t ramp_stop_after;
    };
    const Case cases[] = {
        {"fade-out over 60", 1, 1, 0, 60, 0, 100, 1},
        {"to 40 while a fade-out runs", 1, 1, 1, 60, 40, 100, 1},
        {"up to 127", 1, 1, 0, 60, 127, 100, 0},
        {"steps 255", 1, 1, 0, 255, 0, 100, 1},
        {"steps -1: 255 steps", 1, 1, 0, 0xFFFF, 10, 100, 0},
        {"not playing", 1, 0, 0, 60, 0, -1, 0},
        {"steps 256", 1, 1, 0, 256, 0, -1, 0},
        {"target 128", 1, 1, 0, 60, 128, -1, 0},
        {"track 24", 24, 1, 0, 60, 0, -1, 0},
        {"track -1", 0xFFFF, 1, 0, 60, 0, -1, 0},
    };
    // The bytes where the playing flags of tracks 24 and -1 would lie read 1.
    h.write16(state_word(st::xfer_busy), 0x0101);
    h.write32(gv_snd_banks + snd_bank_slot_rec::size * 127 + snd_bank_slot_rec::spu_addr8, 0x01010101);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_track(1, 0, 100, 30);
        h.write8(track(1) + tr::playing, c.playing);
        h.write8(t_field(1, tr::ramp_stop), c.ramp_stop);
        h.clear_records();
        EXPECT_EQ(h.call(rg_snd_track_ramp, {c.t, c.steps, c.target}), s32(c.result));
        EXPECT_EQ(h.read8(t_field(1, tr::ramp_stop)), c.ramp_stop_after);
        if (c.result < 0) {
            EXPECT_EQ(driver_writes(), 0u);
            continue;
        }
        const auto setups = h.calls_to(rg_snd_ramp_setup);
        ASSERT_EQ(setups.size(), 1u);
        EXPECT_EQ(setups[0].arg(1), s32(static_cast<int16_t>(c.steps)));
        EXPECT_EQ(setups[0].arg(2), 0xFFFFu);
        EXPECT_EQ(setups[0].arg(3), c.target);
        EXPECT_EQ(h.read8(t_field(1, tr::vol_ramp_left)), c.steps & 0xFF);
        EXPECT_EQ(h.read8(t_field(1, tr::vol_ramp_from)), 100u);
    }
}

}  // namespace
