// The title and mode selection (0x8010F230) run from region_main over a synthetic common data
// block, slide table, texts and results; the 3D drawer, the scaling, the text drawer and the
// text layout are answered by recording stand-ins, the frame end plays a pad script
// (screens_fixture.h).
#include "screens_fixture.h"
#include "guest/region/frames.h"
#include "guest/region/menus.h"
#include "guest/region/pads.h"
#include "guest/region/screens.h"
#include "guest/region/services.h"

namespace {

using namespace region_test;

constexpr uint32_t kBlock = 0x80180000;   // the common data block
constexpr uint32_t kText0 = 0x80188000, kRow1 = 0x80188100, kRow2 = 0x80188200;

struct Item {
    uint32_t object;
    int32_t x, y, z;
    int32_t scale;
    bool operator==(const Item&) const = default;
};

class ScreensTitle : public ScreensHost {
protected:
    psxhost::Recorded<psxhost::Recorded<Item>> items{"the frames' drawn items"};   // per frame
    psxhost::Recorded<int32_t> m22{"the rotation's (2, 2) at each draw"};
    int32_t last_scale = 0;
    uint32_t object(uint32_t n) const { return kBlock + 0x100 + 0x40 * (n - 11); }
    uint32_t copy(uint32_t n) const { return char_block0 + 0x40 * (n - 11); }

    void SetUp() override {
        ScreensHost::SetUp();
        capture_texts();
        h.stand_in(rg_text_rect, [](Host& x) {
            x.write32(x.arg(1), 0x00B40064);
            x.write32(x.arg(1) + 4, 0x00100060);
        }, "text rect");
        h.stand_in(rg_scale_columns, [this](Host& x) { last_scale = static_cast<int32_t>(x.read32(x.arg(1))); }, "scale");
        h.stand_in(rg_draw_sorted, [this](Host& x) {
            const uint32_t m = x.arg(1);
            while (items.size() < static_cast<size_t>(frames + 1))
                items.push_back(psxhost::Recorded<Item>{"the items drawn in frame " + std::to_string(items.size())});
            items[static_cast<size_t>(frames)].push_back(Item{x.arg(0), static_cast<int32_t>(x.read32(m + 20)),
                                                              static_cast<int32_t>(x.read32(m + 24)),
                                                              static_cast<int32_t>(x.read32(m + 28)), last_scale});
            m22.push_back(static_cast<int16_t>(x.read16(m + 16)));
            EXPECT_EQ(static_cast<int32_t>(x.arg(3)), -2000);
        }, "draw sorted");
        image(title_banner, 0x0015, 0x7D00, 32, 16, 0, 0);
        image(backdrop_image, 0x0016, 0x7E00, 64, 128, 0, 0);
        h.write32(gv_anim_block, kBlock);
        // objects 11, 12, 13 of sizes 0x30 (the copies lie 0x30 apart), object 14 after them
        for (uint32_t n = 11; n <= 14; ++n) h.write32(kBlock + 4 * n, 0x100 + 0x40 * (n - 11));
        h.write32(kBlock + 4 * 14, 0x100 + 0x40 * 2 + 0x30);
        h.write32(kBlock + 4 * 12, 0x100 + 0x40);
        for (uint32_t n = 11; n <= 13; ++n) h.write32(object(n), 0xAB000000 + n);
        for (uint32_t m = 0; m <= 16; ++m) h.write16(gv_title_slide_table + 2 * m, static_cast<uint16_t>(8 * m));
        for (uint32_t i = 0; i < 3; ++i) h.write32(gv_title_item_texts + 4 * i, kText0 + 0x20 * i);
        h.write32(gv_title_row_texts, kRow1);
        h.write32(gv_title_row_texts + 4, kRow2);
        results(5, 6, 7, 8);
        text16(gv_title_pad_message, {0xFF03, 0, 'P', 0xFFFF});
        pads_ready(true, true);
    }
    void results(int16_t a, int16_t b, int16_t c, int16_t d) {
        const int16_t v[4] = {a, b, c, d};
        for (uint32_t i = 0; i < 4; ++i) h.write16(gv_title_row_results + 2 * i, static_cast<uint16_t>(v[i]));
    }
    void pad(uint32_t i, int16_t state, uint16_t first) {
        h.write16(gv_pad_state + 2 * i, static_cast<uint16_t>(state));
        h.write16(gv_region_pad_buf + region_pad_buf_size * i, first);
    }
    void pads_ready(bool p1, bool p2) {
        pad(0, 2, p1 ? 0x7300 : 0x4100);
        pad(1, 2, p2 ? 0x7300 : 0x4100);
    }
    void reset() {
        release_pads();
        h.clear_records();
        frames = 0;
        items.clear();
        texts.clear();
        m22.clear();
        on_frame = nullptr;
    }
    uint32_t run(uint32_t row) { return call(rg_title_screen, {row}); }
    size_t sounds(uint32_t n) const {
        size_t k = 0;
        for (uint32_t a : args_of(rg_sound_play)) k += a == n;
        return k;
    }
};

TEST_F(ScreensTitle, Exports) {
    expect_exports(module(), {rg_title_screen, {}});
    expect_refusals(h, {rg_title_screen, {}});
}

// Set-up: the three carousel objects copied back to back from player 0's second block, the
// words the screen resets; a confirm on row 0 returns the kept choice and keeps it.
TEST_F(ScreensTitle, SetUpAndReturn) {
    h.write16(gv_menu_choice, 2);
    h.write16(gv_scene_flags, 0x1234);
    h.write16(gv_frame_count, 50);
    uint32_t held_at_first = 0;
    on_frame = [&](int f) {
        if (f == 1) held_at_first = h.read32(gv_pad_held);
    };
    script = {Pads{0x0040, 0, 0, 0}};
    h.set_reg(reg::s0, 0x5050);
    EXPECT_EQ(run(0), 2u);
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_EQ(h.read16(gv_menu_choice), 2u);
    EXPECT_EQ(h.read16(gv_scene_flags), 0x100u);
    EXPECT_EQ(h.read16(gv_frame_count), 1u);
    EXPECT_EQ(held_at_first, 0xFFFFFFFFu);
    const auto copies = own_calls_to(rg_copy);
    ASSERT_EQ(copies.size(), 3u);
    for (uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(copies[k].arg(0), copy(11 + k));
        EXPECT_EQ(copies[k].arg(1), object(11 + k));
        EXPECT_EQ(copies[k].arg(2), k == 2 ? 0x30u : 0x40u);
        EXPECT_EQ(h.read32(copy(11 + k)), 0xAB000000 + 11 + k);
    }
    auto seq = own_sequence();
    const std::vector<uint32_t> head = {rg_copy, rg_copy, rg_copy, rg_ot_reset, rg_gpu_blank, rg_gpu_sync, rg_frame_sync, rg_frame_end, rg_ot_clear};
    EXPECT_EQ(std::vector<uint32_t>(seq.begin(), seq.begin() + 9), head);
    const std::vector<uint32_t> tail = {rg_sound_play, rg_gpu_sync, rg_frame_sync};
    EXPECT_EQ(std::vector<uint32_t>(seq.end() - 3, seq.end()), tail);
    EXPECT_EQ(args_of(rg_sound_play), (std::vector<uint32_t>{0}));
    EXPECT_EQ(args_of(rg_frame_end), (std::vector<uint32_t>{1}));
}

// The carousel of one frame: five objects at p = p0 + 128 k, the centre the chosen item's own
// object; the scale by the distance from the centre and the zoom; z from the rotation.
TEST_F(ScreensTitle, CarouselAtRest) {
    struct Case {
        uint16_t choice;
        uint32_t row;
        std::vector<uint32_t> objects;
        int32_t zoom;
    };
    const uint32_t o11 = 0, o12 = 1, o13 = 2, c11 = 3, c12 = 4, c13 = 5;
    const Case cases[] = {
        {0, 0, {c12, c13, o11, o12, o13}, 8},
        {1, 0, {c13, o11, o12, o13, c11}, 8},
        {2, 1, {o11, o12, o13, c11, c12}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        reset();
        h.write16(gv_menu_choice, c.choice);
        script = {Pads{}, Pads{0x0800, 0, 0, 0}};
        run(c.row);
        ASSERT_GE(items.size(), 2u);
        const auto& f = items[1];
        ASSERT_EQ(f.size(), 5u);
        for (uint32_t k = 0; k < 5; ++k) {
            SCOPED_TRACE(k);
            const int32_t p = -256 + 128 * static_cast<int32_t>(k);
            const int32_t a = std::clamp((std::abs(p) - 8) >> 2, 0, 32);
            const uint32_t i = c.objects[k];
            EXPECT_EQ(f[k].object, i < 3 ? object(11 + i) : copy(11 + i - 3));
            EXPECT_EQ(f[k].x, 2 * p);
            EXPECT_EQ(f[k].y, 56);
            EXPECT_EQ(f[k].z, 6000 - ((7 * m22[k]) >> 7));
            EXPECT_EQ(f[k].scale, 3072 + 4 * c.zoom * (32 - a));
        }
    }
}

// Left and right on row 0: the choice wraps, the carousel slides from 16 toward 0 in
// magnitude, one sound each; both in one frame come back with slide +16 and two sounds.
TEST_F(ScreensTitle, ChoiceAndSlide) {
    struct Case {
        const char* what;
        uint32_t buttons;
        uint16_t choice, want;
        int32_t slide;   // the next frame's slide
        size_t moves;
    };
    const Case cases[] = {
        {"left from 0", 0x8000, 0, 2, -16, 1},
        {"left from 2", 0x8000, 2, 1, -16, 1},
        {"right from 2", 0x2000, 2, 0, 16, 1},
        {"right from 0", 0x2000, 0, 1, 16, 1},
        {"both", 0xA000, 1, 1, 16, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        h.write16(gv_menu_choice, c.choice);
        script.assign(20, Pads{});
        script[0] = Pads{c.buttons, 0, 0, 0};
        script[19] = Pads{0x0800, 0, 0, 0};
        EXPECT_EQ(run(0), c.want);
        EXPECT_EQ(sounds(1), c.moves);
        ASSERT_GE(items.size(), 20u);
        // the frame after the press draws with the slide moved one step toward 0
        for (int f = 2; f <= 18; ++f) {   // the frames after: 16, 15, .. 0 in magnitude
            SCOPED_TRACE(f);
            const int32_t m = std::max(0, 18 - f);
            const int32_t p0 = c.slide > 0 ? 8 * m - 256 : -256 - 8 * m;
            EXPECT_EQ(items[static_cast<size_t>(f)][0].x, 2 * p0);
        }
        EXPECT_EQ(items[18][0].x, -512) << "at rest again";
    }
}

// Up and down on rows 0..2 with a sound each; the item shrinks off row 0 and grows back on it.
TEST_F(ScreensTitle, CursorRowsAndZoom) {
    struct Case {
        const char* what;
        uint32_t first_row;
        std::vector<uint32_t> presses;   // per frame
        int16_t want;                    // the result of a confirm after them
        size_t moves;
    };
    results(-1, 66, 77, 88);
    const Case cases[] = {
        {"down to row 1", 0, {0x4000}, -1, 1},
        {"down to row 2", 0, {0x4000, 0x4000}, 66, 2},
        {"down at row 2 stays", 0, {0x4000, 0x4000, 0x4000}, 66, 2},
        {"up at row 0 stays", 0, {0x1000}, 1, 0},
        {"up from row 1", 1, {0x1000}, 1, 1},
        {"up and down on row 1", 1, {0x5000}, -1, 2},
        {"left and right off row 0", 1, {0xA000}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        h.write16(gv_menu_choice, 1);
        script.clear();
        for (uint32_t p : c.presses) {   // each press released in the frame after
            script.push_back(Pads{p, 0, 0, 0});
            script.push_back(Pads{});
        }
        script.push_back(Pads{0x0800, 0, 0, 0});
        EXPECT_EQ(static_cast<int16_t>(run(c.first_row)), c.want);
        EXPECT_EQ(sounds(1), c.moves + (c.want < 0 ? 1 : 0)) << "the moves, and the confirm's sound 1 for a negative result";
    }
    // entered on row 1 the item is small; it grows by one a frame once the cursor is on row 0
    reset();
    script = {Pads{}, Pads{0x1000, 0, 0, 0}, Pads{}, Pads{}, Pads{0x0800, 0, 0, 0}};
    run(1);
    ASSERT_GE(items.size(), 5u);
    const int32_t centre[4] = {items[1][2].scale, items[2][2].scale, items[3][2].scale, items[4][2].scale};
    EXPECT_EQ(centre[0], 3072) << "zoom 0";
    EXPECT_EQ(centre[1], 3072) << "the press is taken after the frame's drawing";
    EXPECT_EQ(centre[2], 3072 + 4 * 1 * 32) << "row 0: zoom 1";
    EXPECT_EQ(centre[3], 3072 + 4 * 2 * 32);
    // off row 0 it shrinks to 0 and stays
    reset();
    script.assign(10, Pads{});
    script[0] = Pads{0x4000, 0, 0, 0};
    script.push_back(Pads{0x0800, 0, 0, 0});
    run(0);
    ASSERT_GE(items.size(), 11u);
    EXPECT_EQ(items[1][2].scale, 4096);
    EXPECT_EQ(items[2][2].scale, 3072 + 4 * 7 * 32);
    EXPECT_EQ(items[8][2].scale, 3072 + 4 * 1 * 32);
    EXPECT_EQ(items[9][2].scale, 3072);
    EXPECT_EQ(items[10][2].scale, 3072);
}

// A confirm: the result by the row, the port flag, the sounds; -1 returns, -2 and below keep
// the screen with the cursor back on row 0.
TEST_F(ScreensTitle, ConfirmResults) {
    struct Case {
        const char* what;
        uint32_t row;
        Pads confirm;
        int16_t result;
        int16_t want;
        uint16_t flag;
        size_t frames;   // the confirms taken
    };
    const Case cases[] = {
        {"row 1, port 1", 1, {0x0020, 0, 0, 0}, 9, 9, 0, 1},
        {"row 1, port 2", 1, {0, 0x0020, 0, 0}, 9, 9, 1, 1},
        {"row 1, both ports", 1, {0x0040, 0x0800, 0, 0}, 9, 9, 0, 1},
        {"-1 returns", 1, {0x0800, 0, 0, 0}, -1, -1, 0, 1},
        {"-2 goes on on row 0", 1, {0x0800, 0, 0, 0}, -2, 0, 0, 2},
        {"-300 goes on", 1, {0x0800, 0, 0, 0}, -300, 0, 0, 2},
        {"sign-extended", 1, {0x0800, 0, 0, 0}, 0x7FFF, 0x7FFF, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        h.write16(gv_menu_choice, 0);
        results(c.result, 0, 0, 0);
        script = {c.confirm, Pads{}, Pads{0x0800, 0, 0, 0}};   // a release between the confirms
        EXPECT_EQ(static_cast<int32_t>(run(c.row)), c.want);
        EXPECT_EQ(h.read16(gv_title_flag), c.flag);
        EXPECT_EQ(static_cast<size_t>(frames), 2 * c.frames - 1);
        EXPECT_EQ(sounds(0) + sounds(1), c.frames);
        EXPECT_EQ(sounds(1), c.result < 0 ? 1u : 0u);
    }
}

// The result 1 needs both controllers ready and analog: port 2 is checked first, port 1 last;
// a failing port's message shows its digit and the screen goes on.
TEST_F(ScreensTitle, ControllerCheck) {
    struct Case {
        const char* what;
        int16_t state1, state2;
        uint16_t buf1, buf2;
        int32_t want;         // the first confirm's outcome: the result, or -2 going on
        uint16_t digit;       // the message's digit in the frame after, 0 none
    };
    const Case cases[] = {
        {"both analog", 2, 2, 0x7300, 0x7300, 1, 0},
        {"port 2 not ready", 2, 1, 0x7300, 0x7300, -2, '2'},
        {"port 2 digital", 2, 2, 0x7300, 0x4100, -2, '2'},
        {"port 1 status byte", 2, 2, 0x7301, 0x7300, -2, '1'},
        {"both fail: port 1", 0, 0, 0x7300, 0x7300, -2, '1'},
        {"the nibble above 7 masked", 2, 2, 0x7F00, 0x7A00, 1, 0},
    };
    // A test double on purpose: the cases give each port's state and reply header as the
    // controller library would leave them, some of which no pad gives (a status byte, a type
    // above 7, a confirm with no port ready), so the scripted frame end gives the pad words
    // and the controller library's exchanges go to other receive buffers.
    scripted_frame_end();
    constexpr uint32_t kAside = 0x801D0000;
    h.call(rg_port_register, {kAside, kAside + region_pad_buf_size});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        results(1, 0, 0, 5);
        pad(0, c.state1, c.buf1);
        pad(1, c.state2, c.buf2);
        h.write16(gv_menu_choice, 0);
        script = {Pads{0x0800, 0, 0, 0}, Pads{}, Pads{0x0800, 0, 0, 0}};
        const int32_t v = static_cast<int32_t>(run(1));
        if (c.want == 1) {
            EXPECT_EQ(v, 1);
            EXPECT_EQ(frames, 1);
            EXPECT_TRUE(texts_at(gv_title_pad_message).empty());
            continue;
        }
        // the cursor went to the message row; its confirm takes result [2] or [3]
        EXPECT_EQ(v, c.digit == '1' ? 0 : 5);
        EXPECT_EQ(frames, 3);
        const auto ms = texts_at(gv_title_pad_message);
        ASSERT_EQ(ms.size(), 2u);
        EXPECT_EQ(ms[0].codes[1], c.digit);
        EXPECT_EQ(h.calls_to(rg_panel_draw_text).size(), 2u);
        EXPECT_EQ(sounds(1), 1u);
    }
}

// The rows' texts and the cursor's panel; the arrows on row 0 in the frames with bit 3.
TEST_F(ScreensTitle, RowsAndArrows) {
    h.write16(gv_menu_choice, 2);
    script.assign(16, Pads{});
    script.push_back(Pads{0x0800, 0, 0, 0});
    run(0);
    ASSERT_EQ(texts.size(), 17u * 3);
    for (size_t f = 0; f < 17; ++f) {
        EXPECT_EQ(texts[3 * f].addr, kText0 + 0x40);
        EXPECT_EQ(texts[3 * f + 1].addr, kRow1);
        EXPECT_EQ(texts[3 * f + 2].addr, kRow2);
    }
    EXPECT_EQ(h.calls_to(rg_panel_draw).size(), 17u);
    EXPECT_EQ(h.calls_to(rg_arrows_draw).size(), 8u);
    for (const CallRecord& c : h.calls_to(rg_text_rect)) EXPECT_EQ(c.arg(0), kText0 + 0x40);
    // on row 2 the panel goes with row 2's text and there are no arrows
    reset();
    script = {Pads{0x4000, 0, 0, 0}, Pads{}, Pads{0x4000, 0, 0, 0}};   // two presses of down
    script.resize(12);
    script.push_back(Pads{0x0800, 0, 0, 0});
    run(0);
    EXPECT_EQ(h.calls_to(rg_text_rect).back().arg(0), kRow2);
    EXPECT_EQ(h.calls_to(rg_arrows_draw).size(), 0u) << "frames 8.. are on row 2";
}

// The menu screens' music rule (screens_fixture.h).
TEST_F(ScreensTitle, MusicRule) {
    expect_music_rule([&] {
        reset();
        run(0);
    });
}

}  // namespace
