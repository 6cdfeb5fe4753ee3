// The game's sound services over the driver: the music, sound effects by game sound number,
// the output option, the timed event sound slots and the timed sound events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "guest/region/game_services.h"
#include "guest/region/player.h"
#include "guest/region/render.h"
#include "guest/region/screen.h"
#include "guest/region/sound.h"
#include "guest/region/sound_files.h"
#include "guest/region/sound_services.h"
#include "guest/region/time.h"
#include "sound_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

constexpr uint32_t seq_file = 0x80180000;
constexpr uint32_t hud0 = gv_region_players + region_player_rec::hud_vals;
constexpr uint32_t hud1 = hud0 + region_player_size;

int32_t s16(uint32_t v) { return static_cast<int16_t>(v & 0xFFFF); }
uint32_t sx(int32_t v) { return static_cast<uint32_t>(v); }

// A bank header serving as effect bank (every program 0..127 with tones 0..31, all on one
// event list) and as music bank (a music block), registered in the slots the cases name.
constexpr uint32_t bank_hdr = 0x80170000 - 0x2000;
constexpr uint32_t fx_index = 0x100, fx_tones = 0x300, fx_events = 0x380;

class SoundServices : public SoundChipHost {
protected:
    void SetUp() override {
        SoundChipHost::SetUp();
        h.set_reg(reg::gp, region_gp);
        h.stand_in_value(rg_frame_sync, 0, "frame wait");
        h.write8(gv_snd_state + snd_state_rec::voice_limit, 8);
        h.write32(bank_hdr + snd_bank_hdr::magic, snd_bank_magic);
        h.write32(bank_hdr + 16, 0x40);                       // a music block
        h.write32(bank_hdr + 20, 0x60);                       // the velocity table
        h.write32(bank_hdr + 28, fx_index);
        h.write32(bank_hdr + 32, 0x200);                      // the channel table
        h.write16(bank_hdr + fx_index, 127);
        for (uint32_t p = 0; p < 128; ++p) h.write16(bank_hdr + fx_index + 2 + 2 * p, fx_tones - fx_index);
        h.write16(bank_hdr + fx_tones, 31);
        for (uint32_t t = 0; t < 32; ++t) h.write16(bank_hdr + fx_tones + 2 + 2 * t, fx_events - fx_tones);
        for (uint32_t id : {1u, 3u}) {
            h.write32(gv_snd_banks + 12 * id, 1);
            h.write32(gv_snd_banks + 12 * id + 4, bank_hdr);
        }
    }
    int32_t call(uint32_t pc, std::vector<uint32_t> args = {}) { return static_cast<int32_t>(h.call(pc, args)); }
    int32_t g16(uint32_t a) { return s16(h.read16(a)); }
    // The calls into the given routines, in order (the driver's own calls left out).
    std::vector<uint32_t> calls_among(std::vector<uint32_t> pcs) const {
        std::vector<uint32_t> v;
        for (uint32_t pc : h.call_sequence())
            if (std::find(pcs.begin(), pcs.end(), pc) != pcs.end()) v.push_back(pc);
        return v;
    }
    psxhost::Recorded<std::vector<int32_t>> args_of(uint32_t pc, unsigned n) const {
        psxhost::Recorded<std::vector<int32_t>> v{psxhost::selection_name("the arguments of the calls to", pc)};
        for (const CallRecord& c : h.calls_to(pc)) {
            std::vector<int32_t> a;
            for (unsigned i = 0; i < n; ++i) a.push_back(static_cast<int32_t>(c.arg(i)));
            v.push_back(a);
        }
        return v;
    }
};

TEST_F(SoundServices, ExportsEachEntryPlain) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_event_slots_reset, rg_event_slots_stop, rg_event_set_step, rg_music_play, rg_sound_play,
                        rg_sound_play_levels, rg_sound_stop_all, rg_sound_apply_output, rg_sound_set_output,
                        rg_music_fade, rg_music_reset, rg_music_fade_step, rg_music_fade_step_body,
                        rg_timed_events, rg_timed_events_body})
        expect_exports(m, {pc, {}});
    expect_refused_entry(h, rg_timed_events_body, rg_timed_events_body + 4, rg_timed_events_body);
}

// ---- timed event sound slots ----

TEST_F(SoundServices, SlotResetStopAndStep) {
    for (uint32_t i = 0; i < 3; ++i) h.write16(gv_event_slots + 2 * i, 7);
    h.write16(gv_event_level, 900);
    h.write16(gv_event_step, 5);
    call(rg_event_slots_reset);
    EXPECT_EQ(g16(gv_event_slots), -1);
    EXPECT_EQ(g16(gv_event_slots + 2), -61);
    EXPECT_EQ(g16(gv_event_slots + 4), -121);
    EXPECT_EQ(g16(gv_event_level), 0);
    EXPECT_EQ(g16(gv_event_step), 0);

    call(rg_event_slots_stop);
    EXPECT_TRUE(h.calls_to(rg_snd_fx_stop).empty()) << "waiting slots play nothing";
    EXPECT_TRUE(h.calls_to(rg_snd_fx_set_volume).empty());

    h.write16(gv_event_slots, 5);
    h.write16(gv_event_slots + 2, sx(-3));
    h.write16(gv_event_slots + 4, 0);
    call(rg_event_slots_stop);
    EXPECT_EQ(calls_among({rg_snd_fx_stop, rg_snd_fx_set_volume}),
              (std::vector<uint32_t>{rg_snd_fx_stop, rg_snd_fx_set_volume, rg_snd_fx_stop, rg_snd_fx_set_volume}));
    EXPECT_EQ(args_of(rg_snd_fx_stop, 1), (std::vector<std::vector<int32_t>>{{s16(0x8005)}, {s16(0x8000)}}));
    EXPECT_EQ(args_of(rg_snd_fx_set_volume, 3), (std::vector<std::vector<int32_t>>{{5, 4096, 4096}, {0, 4096, 4096}}));
    EXPECT_EQ(g16(gv_event_slots), 5) << "the slots stay";
    EXPECT_EQ(g16(gv_event_slots + 2), -3);

    call(rg_event_set_step, {0x1FFFC});
    EXPECT_EQ(g16(gv_event_step), -4);
    EXPECT_EQ(h.read16(gv_event_step + 2), 0u);
}

// ---- sound effects by number ----

TEST_F(SoundServices, SoundByNumberLooksTheTableUp) {
    h.write16(gv_se_bank, 3);
    h.write16(gv_sound_table + 2 * 5, 0x7F12);
    h.write16(gv_sound_table + 2 * 23, 0x0001);
    h.write16(gv_sound_table + 2 * 6, 0x8012);
    struct Case { uint32_t number; bool played; uint32_t program, tone; };
    const Case cases[] = {{5, true, 0x7F, 0x12}, {0x10005, true, 0x7F, 0x12}, {23, true, 0, 1}, {24, false, 0, 0},
                          {0xFFFF, false, 0, 0}, {0xFFFFFFFF, false, 0, 0}, {6, false, 0, 0}};
    for (uint32_t entry : {rg_sound_play, rg_sound_play_levels}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << entry << " " << c.number);
            const uint32_t fx = entry == rg_sound_play ? rg_snd_fx_start : rg_snd_fx_start_levels;
            const size_t before = h.calls_to(fx).size();
            const int32_t got = call(entry, {c.number, 0, 0, 0});
            ASSERT_EQ(h.calls_to(fx).size(), before + (c.played ? 1 : 0));
            if (!c.played) {
                EXPECT_EQ(got, -1);
                continue;
            }
            const CallRecord r = h.calls_to(fx).back();
            EXPECT_EQ(got, s16(r.v0)) << "the driver's track";
            ASSERT_GE(got, 0);
            EXPECT_EQ(h.read8(gv_snd_tracks + snd_track_rec::size * got + snd_track_rec::fx_active), 1u);
            EXPECT_EQ(r.arg(0), 3u);
            EXPECT_EQ(r.arg(1), c.program);
            EXPECT_EQ(r.arg(2), c.tone);
        }
    }
    h.stand_in_value(rg_snd_fx_start, 0x0001FFFF, "effect start");
    EXPECT_EQ(call(rg_sound_play, {5}), -1) << "the driver's result, sign-extended from 16 bits";
}

TEST_F(SoundServices, SoundWithLevelsAveragesThemWithoutStereo) {
    h.write16(gv_sound_table + 2 * 2, 0x0304);
    h.write16(gv_se_bank, 1);
    struct Case { uint32_t options, left, right, third; int32_t l, r, t; };
    const Case cases[] = {
        {0x00010003, 4096, 0, 3968, 4096, 0, 3968},
        {0x00010003, 0x1FFFD, 0x8000, 0x10FA0, -3, -32768, 0xFA0},
        {0x00010002, 4096, 0, 4000, 2048, 2048, 4000},
        {0x00010002, sx(-3), 0, 4000, -2, -2, 4000},
        {0, 0x7FFF, 0x7FFF, 0xFFFF, 0x7FFF, 0x7FFF, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.options << " " << c.left << " " << c.right);
        h.write32(gv_options, c.options);
        const int32_t got = call(rg_sound_play_levels, {2, c.left, c.right, c.third});
        const CallRecord r = h.calls_to(rg_snd_fx_start_levels).back();
        EXPECT_EQ(got, s16(r.v0));
        EXPECT_GE(got, 0);
        EXPECT_EQ(r.arg(0), 1u);
        EXPECT_EQ(r.arg(1), 3u);
        EXPECT_EQ(r.arg(2), 4u);
        EXPECT_EQ(static_cast<int32_t>(r.arg(3)), c.l);
        EXPECT_EQ(static_cast<int32_t>(r.arg(4)), c.r);
        EXPECT_EQ(static_cast<int32_t>(r.arg(5)), c.t);
    }
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(SoundServices, StopAllAndTheOutputOption) {
    call(rg_sound_stop_all);
    ASSERT_EQ(h.calls_to(rg_snd_fx_stop_all).size(), 1u);
    EXPECT_EQ(h.calls_to(rg_snd_fx_stop_all)[0].arg(0), 0u);

    struct Case { uint32_t options; uint32_t mono; };
    for (const Case& c : {Case{0x00010003, 0}, Case{0x00010002, 1}, Case{0, 1}, Case{1, 0}}) {
        h.write16(gv_snd_state + snd_state_rec::mono, 7);
        h.write32(gv_options, c.options);
        call(rg_sound_apply_output);
        EXPECT_EQ(h.read16(gv_snd_state + snd_state_rec::mono), c.mono) << std::hex << c.options;
    }
}

// ---- music ----

class Music : public SoundServices {
protected:
    void SetUp() override {
        SoundServices::SetUp();
        h.write32(gv_seq_file, seq_file);
        h.write32(seq_file + 8, 0x100);     // tune 0
        h.write32(seq_file + 12, 0x240);    // tune 1
        for (uint32_t at : {seq_file + 0x100, seq_file + 0x240}) {
            h.write8(at + snd_seq_hdr::volume, 100);
            h.write32(at + snd_seq_hdr::magic, snd_seq_magic);
        }
        h.write16(gv_music_bank, 1);
        call(rg_music_reset);
    }
};

TEST_F(Music, ResetLeavesNoMusic) {
    h.write16(gv_music_fade, 5);
    h.write16(gv_music_vol, 5);
    EXPECT_EQ(call(rg_music_reset), -1);
    EXPECT_EQ(g16(gv_music_track), -1);
    EXPECT_EQ(g16(gv_tune), -1);
    EXPECT_EQ(g16(gv_music_fade), 0);
    EXPECT_EQ(g16(gv_music_vol), 0);
}

TEST_F(Music, StartFromNoMusicOpensStartsAndSetsTheVolume) {
    h.clear_records();
    h.write16(gv_music_fade, sx(-119));
    call(rg_music_play, {0x10001});
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{rg_snd_seq_open, rg_snd_track_start, rg_snd_track_volume}));
    EXPECT_EQ(args_of(rg_snd_seq_open, 2), (std::vector<std::vector<int32_t>>{{1, static_cast<int32_t>(seq_file + 0x240)}}));
    const int32_t t = s16(h.calls_to(rg_snd_seq_open)[0].v0);
    ASSERT_GE(t, 0);
    EXPECT_EQ(args_of(rg_snd_track_start, 1)[0][0], t);
    EXPECT_EQ(args_of(rg_snd_track_volume, 2)[0], (std::vector<int32_t>{t, 56}));
    EXPECT_EQ(g16(gv_music_track), t);
    EXPECT_EQ(g16(gv_tune), 1);
    EXPECT_EQ(g16(gv_music_vol), 0x1C00);
    EXPECT_EQ(g16(gv_music_fade), 0);
}

// The old track is stopped and closed first; the close waits a frame per refusal, the open
// retries at once, the volume waits a frame per refusal.
TEST_F(Music, ReplacingATuneRetriesUntilTheDriverAccepts) {
    call(rg_music_play, {0});
    const int32_t t = g16(gv_music_track);
    ASSERT_GE(t, 0);
    h.clear_records();
    h.stand_in_values(rg_snd_track_close, {sx(-1), 0x0001FFFF, 0}, "track close");
    h.stand_in_values(rg_snd_seq_open, {sx(-1), 0xFFFF, 4}, "sequence open");
    h.stand_in_values(rg_snd_track_volume, {sx(-1), 56}, "track volume");
    call(rg_music_play, {0});
    EXPECT_EQ(calls_among({rg_snd_track_stop, rg_snd_track_close, rg_frame_sync, rg_snd_seq_open, rg_snd_track_start,
                           rg_snd_track_volume}),
              (std::vector<uint32_t>{rg_snd_track_stop, rg_snd_track_close, rg_frame_sync, rg_snd_track_close,
                                     rg_frame_sync, rg_snd_track_close, rg_snd_seq_open, rg_snd_seq_open, rg_snd_seq_open,
                                     rg_snd_track_start, rg_snd_track_volume, rg_frame_sync, rg_snd_track_volume}));
    EXPECT_EQ(args_of(rg_snd_track_stop, 2)[0], (std::vector<int32_t>{t, 0}));
    for (const auto& a : args_of(rg_snd_track_close, 1)) EXPECT_EQ(a[0], t);
    EXPECT_EQ(args_of(rg_snd_track_start, 1)[0][0], 4);
    EXPECT_EQ(g16(gv_music_track), 4);
    EXPECT_EQ(g16(gv_tune), 0);
}

TEST_F(Music, NegativeTuneStops) {
    h.clear_records();
    EXPECT_EQ(call(rg_music_play, {sx(-1)}), -1);
    EXPECT_TRUE(h.call_sequence().empty()) << "no tune played";
    EXPECT_EQ(g16(gv_music_vol), 0x1C00);
    EXPECT_EQ(g16(gv_music_track), -1);
    EXPECT_EQ(g16(gv_tune), -1);

    call(rg_music_play, {0});
    EXPECT_EQ(call(rg_music_play, {0xFFFF}), -1);
    EXPECT_EQ(h.calls_to(rg_snd_track_stop).size(), 1u);
    EXPECT_EQ(g16(gv_music_track), -1);
    EXPECT_EQ(g16(gv_music_fade), 0);
}

TEST_F(Music, FadeStartSetsTheStepOnlyWithATune) {
    call(rg_music_fade, {60});
    EXPECT_EQ(g16(gv_music_fade), 0) << "no tune";
    call(rg_music_play, {0});
    struct Case { uint32_t frames; int32_t step; };
    // A count of 0 divides as the guest's division does (kept: no caller passes it).
    for (const Case& c : {Case{60, -119}, Case{180, -39}, Case{240, -29}, Case{1, -7168}, Case{7168, -1},
                          Case{7169, 0}, Case{sx(-60), 119}, Case{sx(-7169), 0}, Case{0x1003C, -119},
                          Case{0xFFFF, 7168}, Case{0, 1}}) {
        call(rg_music_fade, {c.frames});
        EXPECT_EQ(g16(gv_music_fade), c.step) << static_cast<int32_t>(c.frames);
    }
    EXPECT_EQ(g16(gv_music_vol), 0x1C00) << "the volume is the step's";
}

// Whole fades: the driver hears volume >> 7 each time it changes.
TEST_F(Music, FadeStepsSendTheChangedVolume) {
    struct Case { uint32_t frames; int steps; std::vector<int32_t> first; int calls; int32_t vol; };
    const Case cases[] = {
        {60, 61, {55, 54, 53}, 56, 0},
        {180, 184, {55, 54}, 56, 0},
        {240, 248, {55, 54}, 56, 0},
        {1, 2, {0}, 1, 0},
        {sx(-60), 1, {55}, 1, 0x1BFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int32_t>(c.frames));
        call(rg_music_play, {0});
        call(rg_music_fade, {c.frames});
        h.clear_records();
        for (int i = 0; i < c.steps; ++i) {
            EXPECT_NE(g16(gv_music_fade), 0) << "fading before step " << i;
            call(rg_music_fade_step);
        }
        EXPECT_EQ(g16(gv_music_fade), 0) << "ended";
        EXPECT_EQ(g16(gv_music_vol), c.vol);
        const auto calls = args_of(rg_snd_track_volume, 2);
        ASSERT_EQ(static_cast<int>(calls.size()), c.calls);
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(calls[i], (std::vector<int32_t>{g16(gv_music_track), c.first[i]})) << i;
        if (c.frames == 60) {
            EXPECT_EQ(calls.back()[1], 0);
        }
        call(rg_music_fade_step);
        EXPECT_EQ(static_cast<int>(h.calls_to(rg_snd_track_volume).size()), c.calls) << "no fade: nothing";
    }
    // After the 60th step of a 60-frame fade the volume is 28.
    call(rg_music_play, {0});
    call(rg_music_fade, {60});
    for (int i = 0; i < 60; ++i) call(rg_music_fade_step);
    EXPECT_EQ(g16(gv_music_vol), 28);
}

TEST_F(Music, FadeStepWithoutChangeOrTrack) {
    call(rg_music_play, {0});
    h.write16(gv_music_vol, 5502);
    h.write16(gv_music_fade, sx(-119));
    h.clear_records();
    call(rg_music_fade_step);
    EXPECT_EQ(g16(gv_music_vol), 5383);
    EXPECT_TRUE(h.calls_to(rg_snd_track_volume).empty()) << "42 both times";

    h.write16(gv_music_track, 0xFFFF);
    call(rg_music_fade_step);
    EXPECT_EQ(g16(gv_music_vol), 5383);
    EXPECT_EQ(g16(gv_music_fade), -119) << "the step stays without a track";
}

// ---- timed sound events ----

class TimedEvents : public SoundServices {
protected:
    void SetUp() override {
        SoundServices::SetUp();
        for (uint32_t i = 0; i < 1024; ++i)
            h.write16(gv_sine_table + 2 * i, sx(static_cast<int32_t>(std::lround(1024 * std::sin(i * 2 * M_PI / 1024)))));
        h.write32(gv_options, 0x00010003);
        park_slots();
    }
    void park_slots() { for (uint32_t i = 0; i < 3; ++i) h.write16(gv_event_slots + 2 * i, 0x8000); }
    void events() { call(rg_timed_events); }
    int32_t sine(uint32_t i) { return g16(gv_sine_table + 2 * (i & 1023)); }
};

TEST_F(TimedEvents, LevelMovesByTheStepWithin0To1536) {
    struct Case { int32_t start, step; std::vector<int32_t> levels; };
    const Case cases[] = {{10, -4, {6, 2, 0, 0}}, {1500, 100, {1536, 1536}}, {1436, 100, {1536}}, {1435, 100, {1535}},
                          {0, 0x8001 - 0x10000, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " by " << c.step);
        h.write16(gv_event_level, sx(c.start));
        h.write16(gv_event_step, sx(c.step));
        for (int32_t want : c.levels) {
            events();
            EXPECT_EQ(g16(gv_event_level), want);
        }
    }
}

TEST_F(TimedEvents, LevelEasesTowardTheScenesTarget) {
    struct Case { const char* what; uint32_t flags; int32_t hud_a, hud_b; int32_t start, after; };
    const Case cases[] = {
        {"0x100 with 0x500: 1024 by 1/64", 0x0500, 0, 0, 0, 16},
        {"0x100 otherwise: 192 by 1/64", 0x0100, 0, 0, 0, 3},
        {"0x100 wins over 0x8C0", 0x01C0, 0, 0, 0, 3},
        {"0x8C0: 1024 by 1/32", 0x0800, 0, 0, 0, 32},
        {"0x40", 0x0040, 0, 0, 1024, 1024},
        {"round start: 192", 0, 0x4000, 0x4000, 0, 6},
        {"a sum of 0x4000: 256", 0, 0x4000, 0, 0, 8},
        {"a sum of 4096: 640", 0, 4096, 0, 0, 20},
        {"a sum of 4112: d 257", 0, 4112, 0, 0, (((8192 / 257) << 4) + 128) >> 5},
        {"a negative sum: 640", 0, -5, 0, 0, 20},
        {"a sum whose d needs 17 bits", 0, 0x80000, 0x80000, 0, 20},
        {"down from 1536", 0x0800, 0, 0, 1536, 1520},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write16(gv_scene_flags, c.flags);
        h.write32(hud0, sx(c.hud_a));
        h.write32(hud1, sx(c.hud_b));
        h.write16(gv_event_level, sx(c.start));
        events();
        EXPECT_EQ(g16(gv_event_level), c.after);
    }
    h.write16(gv_scene_flags, 0x0500);
    h.write16(gv_event_level, 0);
    for (int i = 0; i < 400; ++i) events();
    EXPECT_EQ(g16(gv_event_level), 961) << "stops where the gap falls below 64";
    h.write16(gv_scene_flags, 0x0800);
    h.write16(gv_event_level, 1536);
    for (int i = 0; i < 400; ++i) events();
    EXPECT_EQ(g16(gv_event_level), 1024);
}

// From a reset the slots start sound 14 on calls 1, 61 and 121; a refused start is tried
// again on the next call.
TEST_F(TimedEvents, SlotsStartSound14AfterTheirWaits) {
    call(rg_event_slots_reset);
    h.write16(gv_scene_flags, 0x0800);
    h.stand_in_values(rg_snd_fx_start_levels, {3, 4, 0xFFFF, 5}, "effect start with levels");
    std::vector<int> started_on;
    for (int n = 1; n <= 122; ++n) {
        const size_t before = h.calls_to(rg_sound_play_levels).size();
        events();
        if (h.calls_to(rg_sound_play_levels).size() != before) started_on.push_back(n);
    }
    EXPECT_EQ(started_on, (std::vector<int>{1, 61, 121, 122}));
    const auto randoms = h.calls_to(rg_rand_next);
    const auto starts = h.calls_to(rg_sound_play_levels);
    ASSERT_EQ(randoms.size(), starts.size());
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(starts[i].arg(0), event_sound);
        EXPECT_EQ(starts[i].arg(1), 0u);
        EXPECT_EQ(starts[i].arg(2), 0u);
        EXPECT_EQ(starts[i].arg(3), 3968 + (randoms[i].v0 & 0xFF)) << i;
    }
    EXPECT_EQ(g16(gv_event_slots), 3);
    EXPECT_EQ(g16(gv_event_slots + 2), 4);
    EXPECT_EQ(g16(gv_event_slots + 4), 5);
}

// Handle 0 (the first track) is a playing voice: its volumes are set and the slot stays.
TEST_F(TimedEvents, ASlotHoldingHandleZeroPlays) {
    h.write16(gv_event_slots, 0);
    events();
    const auto calls = args_of(rg_snd_fx_set_volume, 3);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0][0], 0);
    EXPECT_EQ(g16(gv_event_slots), 0);
    EXPECT_TRUE(h.calls_to(rg_sound_play_levels).empty());
}

// A playing slot i sways with (frame count << i) + 96 i: |sine x level / 128| + 512 left,
// the cosine right; without stereo both get the average.
TEST_F(TimedEvents, PlayingSlotsSwayTheirVolumes) {
    h.write16(gv_event_slots, 7);
    h.write16(gv_event_slots + 2, 8);
    h.write16(gv_event_slots + 4, 9);
    h.write16(gv_event_step, 1);
    auto sway = [](int32_t s, int32_t lvl) { int32_t p = s * lvl; p = (p < 0 ? p + 127 : p) >> 7; return std::abs(p) + 512; };
    struct Case { uint32_t options; int32_t frame, level; };
    for (const Case& c : {Case{0x00010003, 10, 1023}, Case{0x00010003, 700, 1535}, Case{0x00010002, 300, 899},
                          Case{0x00010003, 0xFFF0, 500}, Case{0x00010003, 5, -1}}) {
        SCOPED_TRACE(testing::Message() << c.options << " frame " << c.frame << " level " << c.level);
        h.write32(gv_options, c.options);
        h.write16(gv_frame_count, sx(c.frame));
        h.write16(gv_event_level, sx(c.level));
        h.clear_records();
        events();
        const int32_t lvl = g16(gv_event_level);
        const auto calls = args_of(rg_snd_fx_set_volume, 3);
        ASSERT_EQ(calls.size(), 3u);
        for (uint32_t i = 0; i < 3; ++i) {
            const uint32_t ph = static_cast<uint32_t>((s16(c.frame) << i) + 96 * static_cast<int32_t>(i));
            int32_t l = sway(sine(ph), lvl), r = sway(sine(ph + 256), lvl);
            if (!(c.options & 1)) l = r = (l + r) >> 1;
            EXPECT_EQ(calls[i], (std::vector<int32_t>{static_cast<int32_t>(7 + i), l, r})) << i;
        }
    }
    h.write16(gv_event_level, sx(-1));
    h.clear_records();
    events();
    for (const auto& a : args_of(rg_snd_fx_set_volume, 3)) EXPECT_EQ(a, (std::vector<int32_t>{a[0], 512, 512})) << "level 0";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
