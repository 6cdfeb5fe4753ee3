// The attract run (0x8011693C) and its menu step (0x801166FC), run from region_main: the
// step's idle prompt and picture, its cursor, list and box, and the three kinds of action
// word; the run's intro, timed phase, clock, loser bits and exit codes over its frames. The
// menu list and box drawers, the frame end, the game update and the orbit's start answer as
// the cases need (pending_callees); the scene drawer and the waits are answered by the host
// (drawing and waiting have their own tests; the run's frame sequence is what counts here).
#include <functional>
#include <map>

#include "guest/region/body.h"
#include "guest/region/frames.h"
#include "guest/region/gpu.h"
#include "guest/region/match.h"
#include "guest/region/menus.h"
#include "guest/region/modes.h"
#include "guest/region/opponent.h"
#include "guest/region/pads.h"
#include "guest/region/render.h"
#include "guest/region/screen.h"
#include "guest/region/services.h"
#include "guest/region/sound_services.h"
#include "guest/region/system.h"
#include "modes_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

constexpr uint32_t kOt2d = 0x80147028, kOt3dA = 0x801473F8, kOt3dB = 0x801483F8;
constexpr uint32_t kLists = 0x80190000;     // the menu lists of these cases, 0x100 apart
constexpr uint32_t kTexts = 0x80191000;

class Attract : public ModesHost {
protected:
    std::map<uint32_t, uint32_t> presses;    // frame number -> buttons newly pressed
    uint32_t loser_frame = 0xFFFFFFFF;       // the game update's frame that sets a loser bit
    uint32_t frame = 0;                      // frame ends so far
    psxhost::Recorded<uint16_t> scene_at_update{"gv_scene_flags as the game update found it"};
    psxhost::Recorded<int16_t> clock_at_end{"gv_clock_seconds at each frame end"};

    void SetUp() override {
        ModesHost::SetUp();
        h.log_writes(false);   // runs of thousands of frames: tens of millions of writes, none looked at
        pending_callees(h);
        h.stand_in_value(rg_scene_pass, 0, "scene drawer");
        h.stand_in_value(rg_gpu_sync, 0, "end of drawing");
        h.stand_in_value(rg_frame_sync, 0, "vertical blank");
        h.write32(gv_ot2d, kOt2d);
        h.write32(gv_ot3d_a, kOt3dA);
        h.write32(gv_ot3d_b, kOt3dB);
        h.write32(gv_packet_ptr, gv_packet_area);
        h.write16(gv_attract_prompt, 0xFFFF);             // an empty text
        // Menu n (1..5) at kLists + 0x100 (n - 1).
        for (uint32_t n = 0; n < 5; ++n) h.write32(gv_attract_menus + 4 * n, kLists + 0x100 * n);
        set_menu(1, {0x100, 0});
    }

    void pending_callees(Host& x) {
        x.stand_in_value(rg_menu_list_draw, 0, "menu list drawer (pending)");
        x.stand_in_value(rg_panel_draw, 0, "panel box drawer (pending)");
        x.stand_in_value(rg_orbit_start, 0, "orbit start (pending)");
        x.stand_in(rg_frame_end, [this](Host& y) {
            const auto p = presses.find(frame);
            y.write32(gv_pad_pressed, p == presses.end() ? 0 : p->second);
            clock_at_end.push_back(static_cast<int16_t>(y.read16(gv_clock_seconds)));
            y.write32(gv_packet_ptr, gv_packet_area);       // the new frame's packets
            ++frame;
            y.write16(gv_frame_count, static_cast<uint16_t>(y.read16(gv_frame_count) + 1));
        }, "frame end (pending)");
        x.stand_in(rg_game_update, [this](Host& y) {
            scene_at_update.push_back(y.read16(gv_scene_flags));
            if (frame - 1 == loser_frame) y.write16(gv_scene_flags, static_cast<uint16_t>(y.read16(gv_scene_flags) | 0x4000));
        }, "game update (pending)");
    }

    // Menu n: a count word and its items' action words (the texts empty).
    void set_menu(uint32_t n, const std::vector<int32_t>& actions, int32_t count_word = -1) {
        const uint32_t list = kLists + 0x100 * (n - 1);
        const uint32_t count = static_cast<uint32_t>(actions.size());
        h.write32(list, count_word < 0 ? count : static_cast<uint32_t>(count_word));
        h.write16(kTexts, 0xFFFF);
        for (uint32_t i = 0; i < count; ++i) {
            h.write32(list + 4 + 4 * i, kTexts);
            h.write32(list + 4 + 4 * (count + i), static_cast<uint32_t>(actions[i]));
        }
    }
    int32_t step(int32_t state, uint32_t pressed = 0) {
        h.write32(gv_pad_pressed, pressed);
        return static_cast<int32_t>(h.call(rg_attract_menu_step, {static_cast<uint32_t>(state)}));
    }
    std::vector<uint32_t> sounds() const {
        std::vector<uint32_t> v;
        for (const CallRecord& c : h.calls_to(rg_sound_play)) v.push_back(c.arg(0));
        return v;
    }
    int32_t run() { return static_cast<int32_t>(h.call(rg_attract_run, {0x2000})); }
};

TEST_F(Attract, Exports) {
    for (uint32_t pc : {rg_attract_menu_step, rg_attract_run}) {
        expect_exports(module(), {pc, {}});
        expect_refused_entry(h, pc, pc + 2, pc);
    }
}

// Idle: the prompt shows while bit 4 of the frame count is set, the picture always; a
// confirm button opens menu 1 with the cursor and frames cleared and game sound 3.
TEST_F(Attract, IdleBlinksAndOpensOnAConfirm) {
    struct Case {
        uint16_t frames;
        uint32_t pressed;
        int32_t state;
        bool prompt;
    };
    const Case cases[] = {
        {0x0F, 0, 0, false}, {0x10, 0, 0, true},       {0x1F, 0, 0, true},         {0x20, 0, 0, false},
        {0, 0x0800, 1, false}, {0, 0x0040, 1, false},  {0x30, 0x0020, 1, true},     {0, 0x0100, 0, false},
        {0, 0x1000 | 0x4000 | 0x0010, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frames " << c.frames << " pressed " << hex8(c.pressed));
        h.clear_records();
        h.write16(gv_frame_count, c.frames);
        h.write16(gv_menu_cursor, 3);
        h.write16(gv_menu_frames, 9);
        EXPECT_EQ(step(0, c.pressed), c.state);
        EXPECT_EQ(h.calls_to(rg_text_print).size(), c.prompt ? 1u : 0u);
        if (c.prompt) {
            EXPECT_EQ(h.calls_to(rg_text_print)[0].arg(0), gv_attract_prompt);
        }
        ASSERT_EQ(h.calls_to(rg_sprite_draw).size(), 1u);
        const CallRecord d = h.calls_to(rg_sprite_draw)[0];
        EXPECT_EQ((std::array<uint32_t, 4>{d.arg(0), d.arg(1), d.arg(2), d.arg(3)}),
                  (std::array<uint32_t, 4>{kOt2d + 56, 8, 128, image_attract}));
        EXPECT_EQ(sounds(), c.state ? std::vector<uint32_t>{3} : std::vector<uint32_t>{});
        EXPECT_EQ(s16_at(gv_menu_cursor), c.state ? 0 : 3);
        EXPECT_EQ(h.read16(gv_menu_frames), c.state ? 0 : 9);
        EXPECT_TRUE(h.calls_to(rg_menu_list_draw).empty());
    }
}

// An open menu: the cursor moves on newly pressed up and down, held at 0 and then at
// count - 1; game sound 1 when it changed.
TEST_F(Attract, CursorIsHeldAtBothEnds) {
    struct Case {
        uint32_t count;
        int16_t cursor;
        uint32_t pressed;
        int16_t after;
    };
    const Case cases[] = {
        {3, 1, 0x1000, 0}, {3, 0, 0x1000, 0},  {3, 1, 0x4000, 2}, {3, 2, 0x4000, 2}, {3, 1, 0x5000, 1},
        {3, 5, 0, 2},      {3, -4, 0, 0},      {1, 0, 0x4000, 0}, {0, 0, 0, -1},     {0, -1, 0x1000, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " cursor " << c.cursor << " pressed " << hex8(c.pressed));
        h.clear_records();
        set_menu(2, std::vector<int32_t>(c.count, 0));
        h.write16(gv_menu_cursor, static_cast<uint16_t>(c.cursor));
        EXPECT_EQ(step(2, c.pressed), 2);
        EXPECT_EQ(s16_at(gv_menu_cursor), c.after);
        EXPECT_EQ(sounds(), c.after != c.cursor ? std::vector<uint32_t>{1} : std::vector<uint32_t>{});
    }
}

// The list is menu s's entry of the table; its frames argument is -1 for a one-item list
// (the whole count word 1), else gv_menu_frames sign-extended after its step; the box goes
// around the list's rectangle into entry 14 with style 15.
TEST_F(Attract, DrawsTheListAndItsBox) {
    struct Case {
        uint32_t menu, count_word;
        uint16_t frames;
        uint32_t flags;
    };
    const Case cases[] = {
        {1, 1, 0, 0xFFFFFFFF}, {3, 2, 0, 1}, {5, 2, 0x7FFF, 0xFFFF8000}, {4, 0x10001, 6, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "menu " << c.menu << " count " << hex8(c.count_word));
        h.clear_records();
        set_menu(c.menu, {0, 0}, static_cast<int32_t>(c.count_word));
        h.write16(gv_menu_cursor, 0);
        h.write16(gv_menu_frames, c.frames);
        EXPECT_EQ(step(static_cast<int32_t>(c.menu)), static_cast<int32_t>(c.menu));
        ASSERT_EQ(h.calls_to(rg_menu_list_draw).size(), 1u);
        const CallRecord l = h.calls_to(rg_menu_list_draw)[0];
        EXPECT_EQ(l.arg(0), kLists + 0x100 * (c.menu - 1));
        EXPECT_EQ(l.arg(1), c.flags);
        ASSERT_EQ(h.calls_to(rg_panel_draw).size(), 1u);
        const CallRecord b = h.calls_to(rg_panel_draw)[0];
        EXPECT_EQ((std::array<uint32_t, 3>{b.arg(0), b.arg(1), b.arg(2)}), (std::array<uint32_t, 3>{l.arg(2), kOt2d + 56, 15}));
        EXPECT_EQ(l.arg(2), l.sp + 16);
        EXPECT_GT(b.seq, l.seq);
        EXPECT_TRUE(h.calls_to(rg_sprite_draw).empty());
    }
}

// A confirm on an item: game sound 2, then its action word.
TEST_F(Attract, ActionWords) {
    struct Case {
        const char* name;
        int32_t action;
        int32_t state;           // the new state
        uint32_t options;        // gv_options after, from 0x00000010
        int16_t cursor;          // after (item 1 chosen)
        bool frames_cleared;
    };
    const Case cases[] = {
        {"back to idle", 0, 0, 0x10, 1, false},
        {"menu 3", 3, 3, 0x10, 1, false},
        {"menu 255", 255, 255, 0x10, 1, false},
        {"exit 0x100", 0x100, 0x100, 0x10, 1, false},
        {"exit -1", -1, -1, 0x10, 1, false},
        {"exit -16, the last kept", -16, -16, 0x10, 1, false},
        {"low half only", 65538, 2, 0x10, 1, false},
        {"high half sign-extended", 0x2FFFF, -1, 0x10, 1, false},
        {"toggle bit 15, the first toggle", -17, 4, 0x8010, 1, true},
        {"toggle bit 4 off", -28, 4, 0, 1, true},
        {"toggle bit 0, the last toggle", -4096, 4, 0x11, 1, true},
        {"jump, the first", -4097, 0xFF, 0x10, 0xEF, true},
        {"jump to menu 3 item 2", static_cast<int32_t>(0xFFFF0203), 3, 0x10, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.clear_records();
        set_menu(4, {0x100, c.action});
        h.write32(gv_options, 0x10);
        h.write16(gv_menu_cursor, 1);
        h.write16(gv_menu_frames, 20);
        EXPECT_EQ(step(4, 0x0040), c.state);
        EXPECT_EQ(h.read32(gv_options), c.options);
        EXPECT_EQ(s16_at(gv_menu_cursor), c.cursor);
        EXPECT_EQ(h.read16(gv_menu_frames), c.frames_cleared ? 0 : 21);
        EXPECT_EQ(sounds(), std::vector<uint32_t>{2});
        const bool toggle = c.action <= -17 && c.action >= -4096;
        EXPECT_EQ(h.calls_to(rg_sound_apply_output).size(), toggle ? 1u : 0u);
    }
}

// A confirm with the cursor not below the count (unsigned halves) keeps the state; without
// a confirm no action runs.
TEST_F(Attract, ConfirmNeedsAnItem) {
    struct Case {
        uint32_t count_word;
        int16_t cursor;
        uint32_t pressed;
        bool sound;
    };
    const Case cases[] = {{0, -1, 0x0800, true}, {2, 1, 0x0010, false}, {2, 1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << hex8(c.count_word) << " cursor " << c.cursor);
        h.clear_records();
        set_menu(2, {-1, -1}, static_cast<int32_t>(c.count_word));
        h.write16(gv_menu_cursor, static_cast<uint16_t>(c.cursor));
        EXPECT_EQ(step(2, c.pressed), 2);
        EXPECT_EQ(sounds(), c.sound ? std::vector<uint32_t>{2} : std::vector<uint32_t>{});
    }
}

// The run without input: 120 intro frames in phase 4, game sound 13, then 60 clock steps of
// 61 frames each with the phase 0; v0 = 0. Each frame's steps in order.
TEST_F(Attract, RunsItsIntroAndItsClock) {
    h.write16(gv_scene_flags, 0xF5A3 | 0x2000);
    h.write16(gv_cpu_profile_index, 9);
    h.write16(gv_frame_count, 77);
    h.write16(gv_menu_cursor, 4);
    h.write16(gv_play_active, 0);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(frame, 120u + 60u * 61u);
    EXPECT_EQ(h.call_count(rg_attract_menu_step), 120u + 60u * 61u);
    EXPECT_EQ(s16_at(gv_cpu_profile_index), 0);
    EXPECT_EQ(h.read32(gv_pad_held), 0xFFFFFFFFu);
    EXPECT_EQ(s16_at(gv_play_active), 1);
    EXPECT_EQ(h.read16(gv_clock_seconds), 60);
    EXPECT_EQ(h.read16(gv_frame_count), 120u + 60u * 61u);   // counted from 0 by the frame ends here
    ASSERT_EQ(scene_at_update.size(), frame);
    EXPECT_EQ(scene_at_update[0], 0x04A3) << "the intro's phase over the low byte, 0x2000 cleared";
    EXPECT_EQ(scene_at_update[119], 0x04A3);
    EXPECT_EQ(scene_at_update[120], 0x00A3);
    // The clock as each frame end finds it: 0 for the first 61 timed frames, 59 in the last.
    EXPECT_EQ(clock_at_end[120], 0);
    EXPECT_EQ(clock_at_end[120 + 60], 0);
    EXPECT_EQ(clock_at_end[120 + 61], 1);
    EXPECT_EQ(clock_at_end.back(), 59);
    std::vector<uint32_t> s13;
    for (uint32_t s : sounds())
        if (s == 13) s13.push_back(s);
    EXPECT_EQ(s13.size(), 1u);
    EXPECT_EQ(h.calls_to(rg_orbit_start).at(0).arg(0), 128u);
    EXPECT_EQ(h.call_count(rg_round_reset), 1u);

    // The first frame's steps.
    const auto seq = h.call_sequence();
    const auto first = std::find(seq.begin(), seq.end(), rg_frame_end);
    const std::vector<uint32_t> expect = {rg_frame_end,  rg_ot_clear,       rg_ot_clear, rg_game_update,
                                          rg_camera_orbit, rg_scene_pass,   rg_effect_sprites, rg_empty_c,
                                          rg_ot_link_chain, rg_attract_menu_step};
    std::vector<uint32_t> got;
    for (auto it = first; it != seq.end() && got.size() < expect.size(); ++it)
        if (std::find(expect.begin(), expect.end(), *it) != expect.end()) got.push_back(*it);
    EXPECT_EQ(got, expect);
    const CallRecord link = h.calls_to(rg_ot_link_chain).at(0);
    EXPECT_EQ((std::array<uint32_t, 3>{link.arg(0), link.arg(1), link.arg(2)}),
              (std::array<uint32_t, 3>{kOt2d + 16, kOt3dA, kOt3dA + 3068}));
    EXPECT_EQ(h.calls_to(rg_scene_pass).at(0).arg(1), 2u);
    EXPECT_EQ(h.calls_to(rg_ot_clear).at(0).arg(0), kOt3dA);
    EXPECT_EQ(h.calls_to(rg_ot_clear).at(1).arg(0), kOt3dB);
    EXPECT_EQ(h.calls_to(rg_ot_clear).at(1).arg(1), 1024u);
}

// Presses and loser bits over the run's frames (frame numbers from 0, the intro 0..119).
TEST_F(Attract, EndsByTheClockALoserOrAnExitCode) {
    struct Case {
        const char* name;
        std::map<uint32_t, uint32_t> presses;
        std::vector<int32_t> menu1;
        uint32_t loser;
        int32_t result;
        uint32_t frames;
        int16_t clock;
    };
    const Case cases[] = {
        {"a loser in the first timed frame", {}, {0x100}, 120, 0, 121, 0},
        {"a loser in the intro is cleared", {}, {0x100}, 50, 0, 3780, 60},
        {"exit in the intro", {{5, 0x0800}, {7, 0x0040}}, {0x100}, 0xFFFFFFFF, 0x100, 8, 0},
        {"exit in the timed phase", {{200, 0x0800}, {210, 0x0020}}, {-1}, 0xFFFFFFFF, -1, 211, 1},
        {"the menu holds the clock", {{220, 0x0800}, {320, 0x0800}}, {0}, 0xFFFFFFFF, 0, 3880, 60},
        {"a loser with the menu open", {{10, 0x0800}}, {0x100}, 400, 0, 401, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame = 0;
        presses = c.presses;
        loser_frame = c.loser;
        set_menu(1, c.menu1);
        h.write16(gv_scene_flags, 0);
        h.write16(gv_clock_seconds, 0);
        EXPECT_EQ(run(), c.result);
        EXPECT_EQ(frame, c.frames);
        EXPECT_EQ(s16_at(gv_clock_seconds), c.clock);
    }
}

}  // namespace
