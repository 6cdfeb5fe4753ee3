// The controls demonstration (0x8010F9C0) run from region_main over synthetic page scripts,
// texts and a common data block; the player set-up, reset, step and drawing and the 3D drawer
// are answered by recording stand-ins, the frame end plays a pad script (screens_fixture.h).
#include <array>

#include "guest/region/frames.h"
#include "guest/region/main.h"
#include "guest/region/menus.h"
#include "guest/region/pads.h"
#include "guest/region/player.h"
#include "guest/region/players.h"
#include "guest/region/screens.h"
#include "screens_fixture.h"

namespace {

using namespace region_test;

constexpr uint32_t kBlock = 0x80180000;   // the common data block
constexpr uint32_t kScripts = 0x80190000, kPageTexts = 0x80191000;
constexpr uint32_t kPlayer = gv_region_players;
constexpr uint32_t kControl = kPlayer + region_player_rec::control;

using Controls = std::array<int16_t, 4>;

struct Drawn {
    uint32_t object;
    int32_t x, y, z, depth;
    int16_t ax, ay, az;
    bool operator==(const Drawn&) const = default;
};

class ScreensDemo : public ScreensHost {
protected:
    psxhost::Recorded<Controls> stepped{"the control values at each step of player 0"};
    psxhost::Recorded<psxhost::Recorded<Drawn>> drawn{"the frames' stick models"};   // per frame
    uint32_t page_script(uint32_t page) const { return kScripts + 0x100 * page; }
    uint32_t object(uint32_t n) const { return kBlock + 0x100 + 0x40 * (n - 14); }

    void SetUp() override {
        ScreensHost::SetUp();
        capture_texts();
        for (uint32_t pc : {rg_players_setup, rg_round_reset, rg_char_render}) h.stand_in_value(pc, 0);
        h.stand_in(rg_player_step, [this](Host& x) {
            Controls c{};
            for (uint32_t i = 0; i < 4; ++i) c[i] = static_cast<int16_t>(x.read16(kControl + 2 * i));
            stepped.push_back(c);
        }, "player step");
        h.stand_in(rg_draw_sorted, [this](Host& x) {
            const uint32_t m = x.arg(1), a = x.reg(reg::sp) + 80;
            while (drawn.size() < static_cast<size_t>(frames + 1))
                drawn.push_back(psxhost::Recorded<Drawn>{"the stick models drawn in frame " + std::to_string(drawn.size())});
            drawn[static_cast<size_t>(frames)].push_back(Drawn{x.arg(0), static_cast<int32_t>(x.read32(m + 20)),
                                                               static_cast<int32_t>(x.read32(m + 24)),
                                                               static_cast<int32_t>(x.read32(m + 28)),
                                                               static_cast<int32_t>(x.arg(3)), static_cast<int16_t>(x.read16(a)),
                                                               static_cast<int16_t>(x.read16(a + 2)),
                                                               static_cast<int16_t>(x.read16(a + 4))});
        }, "draw sorted");
        for (uint32_t n : {25u, 32u, 31u}) image(n, 0x0015, 0x7D00, 32, 16, 0x10, 0x20);
        image(backdrop_image, 0x0016, 0x7E00, 64, 128, 0, 0);
        h.write32(gv_anim_block, kBlock);
        h.write32(kBlock + 4 * 14, 0x100);
        h.write32(kBlock + 4 * 15, 0x140);
        h.write32(kBlock + 4 * 16, 0x170);
        h.write32(object(14), 0xAB00000E);
        h.write32(object(15), 0xAB00000F);
        for (uint32_t p = 0; p < 4; ++p) {
            h.write32(gv_demo_scripts + 4 * p, page_script(p));
            h.write32(gv_demo_page_texts + 4 * p, kPageTexts + 0x20 * p);
            bytes(page_script(p), {100, 0, 0, 0, 0});
        }
        for (uint32_t b = 0; b < 2; ++b) {
            h.write16(gv_region_draw_envs + 92 * b + 8, static_cast<uint16_t>(160 + b));
            h.write16(gv_region_draw_envs + 92 * b + 10, static_cast<uint16_t>(120 + 240 * b));
        }
        for (uint32_t i = 0; i < 4; ++i) h.write16(kControl + 2 * i, 0x5555);
    }
    void bytes(uint32_t at, std::initializer_list<int> bs) {
        for (int b : bs) h.write8(at++, static_cast<uint8_t>(b));
    }
    void reset() {
        release_pads();
        h.clear_records();
        frames = 0;
        stepped.clear();
        drawn.clear();
        texts.clear();
        on_frame = nullptr;
    }
    uint32_t run() { return call(rg_demo_screen, {}); }
    // Frames of the marker sprite (image 31), by the counted frame number.
    std::vector<int> marker_frames() const {
        std::vector<int> v;
        int f = 0;
        for (const CallRecord& c : h.calls_to(rg_sprite_draw)) {
            if (c.arg(3) == demo_banner) ++f;
            if (c.arg(3) == demo_marker) v.push_back(f);
        }
        return v;
    }
};

TEST_F(ScreensDemo, Exports) {
    expect_exports(module(), {rg_demo_screen, {}});
    expect_refusals(h, {rg_demo_screen, {}});
}

// Set-up and exit: the stick objects copied, the players set up and reset with player 0 at
// z -32, the words the screen sets, the controls at rest; a confirm waits and plays sound 1.
TEST_F(ScreensDemo, SetUpAndExit) {
    h.write16(gv_ctrl_flags, 0x0123);
    h.write16(gv_scene_flags, 0x7777);
    h.write16(kPlayer + region_player_rec::place + 4, 500);
    Controls at_first{};
    on_frame = [&](int f) {
        if (f == 1)
            for (uint32_t i = 0; i < 4; ++i) at_first[i] = static_cast<int16_t>(h.read16(kControl + 2 * i));
    };
    script = {Pads{0x0040, 0, 0, 0}};
    h.set_reg(reg::s0, 0x5050);
    h.stand_in_value(rg_sound_play, 0x77);
    EXPECT_EQ(run(), 0x77u);
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_EQ(at_first, (Controls{0, 0, 0, 0}));
    // bits 8-11 are the pads' kinds, which the frame end's poll writes
    EXPECT_EQ(h.read16(gv_ctrl_flags) & 0xF0FFu, 0xC023u);
    EXPECT_EQ(h.read16(gv_scene_flags), 0x210u);
    EXPECT_EQ(static_cast<int16_t>(h.read16(kPlayer + region_player_rec::place + 4)), -32);
    const auto copies = own_calls_to(rg_copy);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].arg(0), char_block0);
    EXPECT_EQ(copies[0].arg(1), object(14));
    EXPECT_EQ(copies[0].arg(2), 0x40u);
    EXPECT_EQ(copies[1].arg(0), char_block0 + 0x40);
    EXPECT_EQ(copies[1].arg(1), object(15));
    EXPECT_EQ(copies[1].arg(2), 0x30u);
    const std::vector<uint32_t> head = {rg_copy, rg_copy, rg_offset_packet, rg_offset_packet, rg_players_setup, rg_round_reset,
                                        rg_ot_reset, rg_gpu_blank, rg_gpu_sync, rg_frame_sync};
    std::vector<uint32_t> seq;
    for (uint32_t pc : own_sequence())   // the screen's own calls, not its callees'
        if (std::find(head.begin(), head.end(), pc) != head.end() || pc == rg_sound_play || pc == rg_frame_end) seq.push_back(pc);
    EXPECT_EQ(std::vector<uint32_t>(seq.begin(), seq.begin() + 10), head);
    const std::vector<uint32_t> tail = {rg_gpu_sync, rg_frame_sync, rg_sound_play};
    EXPECT_EQ(std::vector<uint32_t>(seq.end() - 3, seq.end()), tail);
    EXPECT_EQ(args_of(rg_sound_play), (std::vector<uint32_t>{1}));
    EXPECT_EQ(args_of(rg_frame_end), (std::vector<uint32_t>{0}));
    EXPECT_EQ(args_of(rg_player_step), (std::vector<uint32_t>{kPlayer}));
    const auto render = h.calls_to(rg_char_render);
    ASSERT_EQ(render.size(), 1u);
    EXPECT_EQ(render[0].arg(0), kPlayer);
    EXPECT_EQ(render[0].arg(1), 0u);
    EXPECT_EQ(render[0].arg(2), gv_region_view_matrix);
    EXPECT_EQ(render[0].arg(4), 0u);
    EXPECT_EQ(render[0].arg(5), 0u);
}

// The script step and the easing: the control values at each step of player 0.
TEST_F(ScreensDemo, ScriptAndEasing) {
    struct Case {
        const char* what;
        std::vector<int> bytes;
        std::vector<Controls> want;   // at the steps of frames 1, 2, ...
    };
    const Case cases[] = {
        {"eases up, cut to the target",
         {20, 100, 0, 0, 0},
         {{29, 0, 0, 0}, {50, 0, 0, 0}, {66, 0, 0, 0}, {78, 0, 0, 0}, {87, 0, 0, 0}, {94, 0, 0, 0}, {99, 0, 0, 0}, {100, 0, 0, 0}, {100, 0, 0, 0}}},
        {"eases down", {20, 0, -40, 0, 0}, {{0, -14, 0, 0}, {0, -24, 0, 0}, {0, -32, 0, 0}, {0, -38, 0, 0}, {0, -40, 0, 0}, {0, -40, 0, 0}}},
        {"a move record holds d + 1 frames", {1, 8, 0, 0, 0, 1, -8, 0, 0, 0}, {{6, 0, 0, 0}, {8, 0, 0, 0}, {0, 0, 0, 0}, {-6, 0, 0, 0}}},
        {"a duration of 128 or more lasts one frame", {-128, 4, 4, 4, 4, 5, 0, 0, 0, 0}, {{4, 4, 4, 4}, {0, 0, 0, 0}}},
        {"a jump applies the record in the same frame", {1, 8, 8, 0, 0, 0, 7, 3, 0, 8, 0, 0},
         // frames 1, 2 on the first record, then the jump to byte 7 and its record at once
         {{6, 6, 0, 0}, {8, 8, 0, 0}, {2, 8, 0, 0}, {0, 8, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        uint32_t a = page_script(0);
        for (int b : c.bytes) h.write8(a++, static_cast<uint8_t>(b));
        script.assign(c.want.size(), Pads{});
        script.push_back(Pads{0x0800, 0, 0, 0});
        run();
        ASSERT_GE(stepped.size(), c.want.size());
        for (size_t f = 0; f < c.want.size(); ++f) {
            SCOPED_TRACE(f + 1);
            EXPECT_EQ(stepped[f], c.want[f]);
        }
    }
}

// The marker record: on (any c from -128 to -2) from the frame of the record, hidden while
// (k & 0x18) is 0 for k frames since; c = -1 off.
TEST_F(ScreensDemo, Marker) {
    // frame 1: marker on, then a move of 40 frames; then marker off and a long move
    bytes(page_script(0), {0, -2, 40, 0, 0, 0, 0, 0, -1, 100, 0, 0, 0, 0});
    script.assign(60, Pads{});
    run();
    std::vector<int> want;
    for (int f = 1; f <= 60; ++f) {
        const int k = f - 1;   // stamped in frame 1
        if (f <= 42 && ((k & 0x18) != 0)) want.push_back(f);
    }
    EXPECT_EQ(marker_frames(), want);
    for (const CallRecord& c : h.calls_to(rg_sprite_draw))
        if (c.arg(3) == demo_marker) {
            EXPECT_EQ(c.arg(1), 45u);
            EXPECT_EQ(c.arg(2), 144u);
        }
}

// Pages: left, then right, wrapping; a new page restarts its script with sound 1, the control
// values easing on from where they are; both in one frame change nothing.
TEST_F(ScreensDemo, Pages) {
    struct Case {
        const char* what;
        uint32_t buttons;
        uint32_t text;    // the page text of the next frame
        size_t sounds;    // before the exit's
    };
    const Case cases[] = {
        {"left from 0 to 3", 0x8000, kPageTexts + 0x60, 1},
        {"right to 1", 0x2000, kPageTexts + 0x20, 1},
        {"both: no change", 0xA000, kPageTexts, 0},
    };
    for (uint32_t p = 0; p < 4; ++p) bytes(page_script(p), {100, static_cast<int>(10 * (p + 1)), 0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        script = {Pads{}, Pads{c.buttons, 0, 0, 0}, Pads{}, Pads{0x0800, 0, 0, 0}};
        run();
        psxhost::Recorded<uint32_t> pages{"the page texts printed"};
        for (const Text& t : texts)
            if (t.addr != gv_demo_heading) pages.push_back(t.addr);
        ASSERT_EQ(pages.size(), 4u);
        EXPECT_EQ(pages[0], kPageTexts);
        EXPECT_EQ(pages[1], kPageTexts);
        EXPECT_EQ(pages[2], c.text);
        EXPECT_EQ(args_of(rg_sound_play).size(), c.sounds + 1);
        ASSERT_EQ(stepped.size(), 4u);
        const int16_t target = static_cast<int16_t>(c.text == kPageTexts ? 10 : c.text == kPageTexts + 0x20 ? 20 : 40);
        // frames 1, 2 ease toward 10: 6, 10; frame 3 toward the page's target from 10
        EXPECT_EQ(stepped[1][0], 10);
        const int16_t d = static_cast<int16_t>(target - 10);
        const int16_t v = static_cast<int16_t>(d >= 0 ? d + 16 : d - 16);
        int16_t cur = static_cast<int16_t>(10 + v / 4);
        if (((target - cur) ^ v) < 0) cur = target;
        EXPECT_EQ(stepped[2][0], cur) << "not reset to 0";
    }
}

// Right from the last page wraps to page 0.
TEST_F(ScreensDemo, RightFromTheLastPage) {
    script = {Pads{0x8000, 0, 0, 0}, Pads{0x2000, 0, 0, 0}, Pads{0x0800, 0, 0, 0}};
    run();
    std::vector<uint32_t> pages;
    for (const Text& t : texts)
        if (t.addr != gv_demo_heading) pages.push_back(t.addr);
    EXPECT_EQ(pages, (std::vector<uint32_t>{kPageTexts, kPageTexts + 0x60, kPageTexts}));
    EXPECT_EQ(args_of(rg_sound_play), (std::vector<uint32_t>{1, 1, 1}));
}

// Frame pictures: the pad picture 18 wide, its right half while bit 4 of the frame count is
// set; the arrows while bit 3 is set; the view turned while L1 or R1 is held.
TEST_F(ScreensDemo, PicturesAndView) {
    psxhost::Recorded<std::pair<uint16_t, uint8_t>> pad{"the pad pictures of the frames"};   // per frame: width, u
    psxhost::Recorded<int16_t> yaw{"the view yaws of the frames"};
    on_frame = [&](int f) {
        if (f < 2) return;
        uint32_t p = 0;
        for (const CallRecord& c : h.calls_to(rg_sprite_draw))
            if (c.arg(3) == demo_pad_image) p = c.v0 - 32;   // the packet the drawer built
        pad.push_back({static_cast<uint16_t>(h.read16(p + 16)), static_cast<uint8_t>(h.read8(p + 12))});
        yaw.push_back(static_cast<int16_t>(h.read16(gv_camera_vec + 2)));
    };
    script.assign(33, Pads{});
    script[4] = Pads{0, 0, 0x0004, 0};
    script[5] = Pads{0, 0, 0, 0x0008};
    run();
    ASSERT_EQ(pad.size(), 33u);
    for (size_t i = 0; i < pad.size(); ++i) {
        const int f = static_cast<int>(i) + 1;   // the counted frame
        SCOPED_TRACE(f);
        EXPECT_EQ(pad[i].first, 18);
        EXPECT_EQ(pad[i].second, (f & 0x10) ? 0x10 + 18 : 0x10);
    }
    ASSERT_GE(yaw.size(), 7u);
    EXPECT_EQ(yaw[3], 0);
    EXPECT_EQ(yaw[4], 2048) << "L1 held on port 1";
    EXPECT_EQ(yaw[5], 2048) << "R1 held on port 2";
    EXPECT_EQ(yaw[6], 0);
    EXPECT_EQ(h.read16(gv_camera_vec), 576u);
    std::vector<int> arrows;
    int f = 0;
    for (const uint32_t pc : own_sequence()) {
        if (pc == rg_frame_end) ++f;
        if (pc == rg_arrows_draw) arrows.push_back(f);
    }
    std::vector<int> want;
    for (int k = 1; k <= 34; ++k)
        if (k & 8) want.push_back(k);
    EXPECT_EQ(arrows, want);
    for (const CallRecord& c : h.calls_to(rg_arrows_draw)) EXPECT_EQ(c.arg(2), 3u);
}

// The two sticks: the bases at depth 16 and the sticks at depth 0, tilted by the control values
// (left on 0 and 1, right on 2 and 3), the left pair in place and the right pair the copies.
TEST_F(ScreensDemo, Sticks) {
    bytes(page_script(0), {100, 10, -20, 30, 40});
    script = {Pads{}, Pads{0x0800, 0, 0, 0}};
    run();
    ASSERT_GE(drawn.size(), 2u);
    ASSERT_EQ(stepped.size(), 2u);
    const Controls c = stepped[0];   // the first frame's values
    const std::vector<Drawn> want = {
        {object(15), -36, 144, 3600, 16, -384, 0, 0},
        {object(14), -36, 144, 3600, 0, static_cast<int16_t>(-384 - 8 * c[1]), static_cast<int16_t>(-8 * c[0]), 0},
        {char_block0 + 0x40, 36, 144, 3600, 16, -384, 0, 0},
        {char_block0, 36, 144, 3600, 0, static_cast<int16_t>(-384 - 8 * c[3]), static_cast<int16_t>(-8 * c[2]), 0},
    };
    EXPECT_EQ(drawn[1], want);
}

// Entry 4 of a frame: the buffer's offset primitive (the environment's offset 93 to the left)
// drawn first, then the 3D table, then the environment packet.
TEST_F(ScreensDemo, EntryFourOrder) {
    psxhost::Recorded<psxhost::Recorded<uint32_t>> e4{"the packets linked at entry 4 of each frame"};
    psxhost::Recorded<uint32_t> offset_words{"the offset words at entry 4 of each frame"};
    on_frame = [&](int f) {
        if (f < 2) return;
        const auto e = entry_packets(h.read32(gv_ot2d), 4);
        e4.push_back(e);
        offset_words.push_back(e.empty() ? 0 : h.read32(e[0] + 4));
    };
    script = {Pads{}, Pads{}, Pads{0x0800, 0, 0, 0}};
    run();
    ASSERT_EQ(e4.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const uint32_t b = static_cast<uint32_t>((i & 1) ^ 1);
        ASSERT_GE(e4[i].size(), 1026u);
        EXPECT_EQ(e4[i][1], b ? kOt3dA1 : kOt3dA0);
        EXPECT_EQ(e4[i][1025], gv_env_packet + 64 * b);
        const uint32_t x = 160 + b - 93, y = 120 + 240 * b;
        EXPECT_EQ(offset_words[i] & 0xFF000000u, 0xE5000000u);
        EXPECT_EQ(offset_words[i] & 0x7FF, x & 0x7FF);
        EXPECT_EQ((offset_words[i] >> 11) & 0x7FF, y & 0x7FF);
    }
}

// The menu screens' music rule (screens_fixture.h).
TEST_F(ScreensDemo, MusicRule) {
    expect_music_rule([&] {
        reset();
        run();
    });
}

}  // namespace
