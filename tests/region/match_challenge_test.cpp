// The challenge run: intro, timed phase with its clock text, outro; the pause menu holds the
// counts and its quit item ends the run at once; a loser bit ends the timed phase.
#include <algorithm>
#include <functional>
#include <map>

#include "match_fixture.h"
#include "guest/region/frames.h"
#include "guest/region/match.h"
#include "guest/region/menus.h"
#include "guest/region/pads.h"

namespace {

using namespace region;
using namespace region_test;
using psxhost::Host;

// The fight frame routine's stand-in stands for one frame, running the case's frame step (the
// pads decoded at the frame end, the player update's loser bits): the cases choose what a frame
// brings. The menu list drawer and the panel box drawer are the real ones.
std::function<void(Host&)> frame_step;
void pending_callees(Host& h) {
    h.stand_in(rg_frame_play, [](Host& host) {
        match_image::end_frame(host);
        if (frame_step) frame_step(host);
        host.ret(0);
    }, "fight frame routine");
}

struct Event {
    uint32_t pressed = 0;
    uint16_t scene_or = 0;
};

class MatchChallenge : public MatchHost {
protected:
    std::map<uint32_t, Event> script;   // by frame (0 = the first call of the frame routine)
    uint32_t frame = 0;
    psxhost::Recorded<uint16_t> phases{"the phases at each frame"};        // gv_scene_flags & 0x0F00 at each frame
    psxhost::Recorded<int32_t> actives{"the play-active words at each frame"};   // gv_play_active at each frame
    psxhost::Recorded<uint32_t> shown{"the clock values drawn"};   // the clock text's digits at each draw, as tens x 10 + units

    void SetUp() override {
        MatchHost::SetUp();
        pending_callees(h);
        frame_step = [this](Host& host) {
            phases.push_back(host.read16(gv_scene_flags) & 0x0F00);
            actives.push_back(static_cast<int16_t>(host.read16(gv_play_active)));
            const auto e = script.find(frame++);
            host.write32(gv_pad_pressed, e == script.end() ? 0 : e->second.pressed);
            if (e != script.end()) host.write16(gv_scene_flags, host.read16(gv_scene_flags) | e->second.scene_or);
        };
        h.write16(gv_scene_flags, 0x1234);
        h.write16(gv_frame_count, 77);
        h.write16(gv_screen_counter, 99);
    }
    void TearDown() override { frame_step = nullptr; }
    uint32_t go() { return run(rg_challenge_run); }
    psxhost::Recorded<uint32_t> sounds() const { return args0(rg_sound_play); }
    uint32_t calls(uint32_t pc) const { return static_cast<uint32_t>(h.calls_to(pc).size()); }
    // The first frame of the phase code (phase & 0x0F00), or -1.
    int first_frame_of(uint16_t phase) const {
        for (size_t i = 0; i < phases.size(); ++i)
            if (phases[i] == phase) return static_cast<int>(i);
        return -1;
    }
    size_t frames_of(uint16_t phase) const { return static_cast<size_t>(std::count(phases.begin(), phases.end(), phase)); }
};

TEST_F(MatchChallenge, ExportsThePlainRoutine) {
    expect_exports(*h.modules().front(), {rg_challenge_run, {}});
    expect_refusals(h, {rg_challenge_run, {}});
}

TEST_F(MatchChallenge, WithoutInputIntroTimedPhaseAndOutro) {
    // the clock text drawn each timed frame: keep its digits
    h.stand_in(rg_text_print, [this](Host& host) {
        const uint32_t t = host.arg(0);
        shown.push_back(10 * (host.read16(t + digit_text_b::tens) - '0') + (host.read16(t + digit_text_b::units) - '0'));
    }, "clock text");
    EXPECT_EQ(go(), 0u);
    EXPECT_EQ(frame, 120u + 3660u + 180u);
    EXPECT_EQ(frames_of(phase_call), 120u + 180u);
    EXPECT_EQ(frames_of(phase_fight), 3660u);
    EXPECT_EQ(first_frame_of(phase_fight), 120);
    EXPECT_EQ(h.read16(gv_scene_flags), 0x0634u) << "the low byte kept, the phase 0x600";
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{13, 13}));
    EXPECT_EQ(args0(rg_music_fade), (std::vector<uint32_t>{60, 180}));
    EXPECT_EQ(args0(rg_music_play), std::vector<uint32_t>{0});
    EXPECT_EQ(calls(rg_round_reset), 1u);
    EXPECT_EQ(calls(rg_players_empty_b), 1u);
    EXPECT_EQ(calls(rg_pause_step), 120u + 3660u) << "no pause step in the outro";
    // banner 0 for 45 frames, started in the 113th counted intro frame
    const auto banners = h.calls_to(rg_banner_start);
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].arg(0), 0u);
    EXPECT_EQ(banners[0].arg(1), 45u);
    // the clock shows 00 for its first 61 frames, each value 61 frames, the last one 59
    ASSERT_EQ(shown.size(), 3660u);
    for (uint32_t k : {0u, 60u, 61u, 121u, 122u, 3598u, 3599u, 3659u}) EXPECT_EQ(shown[k], k / 61) << k;
    EXPECT_EQ(s16w(gv_clock_seconds), 60);
    EXPECT_EQ(s16w(gv_clock_frames), 60);
    EXPECT_EQ(h.read16(gv_frame_count), 0u);
    EXPECT_EQ(h.read32(gv_pad_held), 0xFFFFFFFFu);
    EXPECT_EQ(s16w(gv_play_active), 1);
    EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
}

TEST_F(MatchChallenge, PausingHoldsTheIntroCountAndTheClock) {
    script[5] = {btn_start};         // paused from the 6th frame
    script[9] = {btn_start};         // resumed in the 10th: 4 frames uncounted
    script[200] = {btn_start};       // timed frame 200 - 124 = 76: paused
    script[230] = {0x0040};          // resumed by cross: 30 frames uncounted
    EXPECT_EQ(go(), 0u);
    EXPECT_EQ(frame, 124u + 3660u + 30u + 180u);
    EXPECT_EQ(first_frame_of(phase_fight), 124);
    // banner 0 still in the 113th counted intro frame: frame 116
    EXPECT_EQ(h.calls_to(rg_banner_start).size(), 1u);
    EXPECT_EQ(std::count(actives.begin(), actives.end(), 0), 4 + 30);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{2, 2, 13, 2, 2, 13}));
}

TEST_F(MatchChallenge, TheQuitItemEndsTheRunAtOnce) {
    struct Case {
        uint32_t pause_at;
        uint16_t phase;
    };
    const Case cases[] = {{3, phase_call}, {400, phase_fight}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pause_at);
        h.clear_records();
        frame = 0;
        phases.clear();
        script = {{c.pause_at, {btn_start | btn_down}}, {c.pause_at + 2, {btn_start}}};
        h.write16(gv_scene_flags, 0x0001);
        EXPECT_EQ(go(), 1u);
        EXPECT_EQ(frame, c.pause_at + 3);
        EXPECT_EQ(phases.back(), c.phase);
        EXPECT_EQ(h.read16(gv_scene_flags) & 0xC800u, 0xC800u);
        EXPECT_EQ(s16w(gv_play_active), 0);
        EXPECT_EQ(calls(rg_players_empty_b), 0u) << "no outro";
        EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
    }
}

TEST_F(MatchChallenge, ALoserBitEndsTheTimedPhaseAfterItsFrame) {
    struct Case {
        uint16_t bit;
        uint32_t pressed;
        int32_t outro_active;
    };
    // timed frame 200 (of the timed phase): 200 counted frames, clock 3 s 17 frames
    const Case cases[] = {{scene_lost0, 0, 1}, {scene_lost1, 0, 1}, {scene_lost0, btn_start, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bit << " " << c.pressed);
        h.clear_records();
        frame = 0;
        phases.clear();
        actives.clear();
        script = {{120 + 200, {c.pressed, c.bit}}};
        h.write16(gv_scene_flags, 0);
        EXPECT_EQ(go(), 0u);
        EXPECT_EQ(frame, 120u + 201u + 180u);
        EXPECT_EQ(frames_of(phase_fight), 201u);
        EXPECT_EQ(s16w(gv_clock_seconds), 3) << "the clock stops where it was";
        // the outro's 180 frames run with gv_play_active as the last step left it
        for (size_t k = 321; k < actives.size(); ++k) ASSERT_EQ(actives[k], c.outro_active) << k;
        EXPECT_EQ(sounds().back(), 13u);
    }
}

}  // namespace
