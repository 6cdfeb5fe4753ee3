// The ladder's ranking screen (0x8010EE98) run from region_main over a synthetic table, row
// sprites, bar colours and texts; the frame end plays a pad script (screens_fixture.h).
#include "screens_fixture.h"
#include "guest/region/frames.h"
#include "guest/region/modes.h"
#include "guest/region/pads.h"
#include "guest/region/screens.h"

namespace {

using namespace region_test;

class ScreensRanking : public ScreensHost {
protected:
    static constexpr uint32_t kTextA = gv_rank_text_a, kTextB = gv_rank_text_b;
    void SetUp() override {
        ScreensHost::SetUp();
        capture_texts();
        h.stand_in_value(rg_label_print, 0, "label print");
        image(rank_row_image, 0x0095, 0x7C00, 64, 128, 0xF0, 0x40);
        image(rank_banner, 0x0015, 0x7D00, 32, 16, 0, 0);
        image(backdrop_image, 0x0016, 0x7E00, 64, 128, 0, 0);
        for (uint32_t r = 0; r < 6; ++r) {
            const uint32_t s = gv_rank_row_sprites + rank_row_rec::size * r;
            h.write16(s + rank_row_rec::x, static_cast<uint16_t>(20 + r));
            h.write16(s + rank_row_rec::dy, static_cast<uint16_t>(-2 - static_cast<int>(r)));
            h.write8(s + rank_row_rec::du, static_cast<uint8_t>(0x08 * r + 0x08));   // row 1 on wraps u
            h.write8(s + rank_row_rec::dv, static_cast<uint8_t>(r));
            h.write16(s + rank_row_rec::w, static_cast<uint16_t>(40 + r));
            h.write16(s + rank_row_rec::h, 24);
            h.write16(s + rank_row_rec::dclut, static_cast<uint16_t>(r));
            h.write32(gv_rank_bar_colours + 4 * r, 0x62000000u | (0x102030u + r));
            row(r, static_cast<uint16_t>(10 + r), static_cast<uint16_t>(r), static_cast<uint16_t>(5 - r), static_cast<uint16_t>(r * 2));
        }
        text16(kTextA, {0xFF03, 'W', 'L', 20, 30, 0x1111, 0xFFFF});
        text16(kTextB, {0xFF03, 'X', 40, 50, 0x2222, 0xFFFF});
    }
    void row(uint32_t r, uint16_t c, uint16_t w, uint16_t l, uint16_t x) {
        const uint32_t e = gv_ranking + ranking_size * r;
        h.write16(e + ranking_rec::character, c);
        h.write16(e + ranking_rec::wins, w);
        h.write16(e + ranking_rec::losses, l);
        h.write16(e + ranking_rec::kos, x);
    }
    // Names drawn in frame f (1-based), as (y, character).
    std::vector<std::pair<int, int>> names_in(const std::vector<CallRecord>& all, const psxhost::Recorded<uint64_t>& ends, int f) {
        std::vector<std::pair<int, int>> v;
        for (const CallRecord& c : all)
            if (c.seq > ends[static_cast<size_t>(f - 1)] && c.seq < ends[static_cast<size_t>(f)])
                v.push_back({static_cast<int16_t>(c.arg(1)), static_cast<int16_t>(c.arg(2))});
        return v;
    }
    uint32_t run(uint32_t arg) { return call(rg_ranking_screen, {arg}); }
};

TEST_F(ScreensRanking, Exports) {
    expect_exports(module(), {rg_ranking_screen, {}});
    expect_refusals(h, {rg_ranking_screen, {}});
}

// Set-up, one frame ended by a confirm, and the exit: the words the screen resets, its waits
// in order, sound 0 once, v0 = 0.
TEST_F(ScreensRanking, SetUpAndExit) {
    h.write16(gv_buffer, 1);
    h.write16(gv_screen_counter, 77);
    h.write16(gv_frame_count, 99);
    h.write16(gv_scene_flags, 0x1234);
    h.write32(gv_ot2d, 0x80100000);
    uint32_t held_at_first_end = 0;
    on_frame = [&](int f) {
        if (f == 1) held_at_first_end = h.read32(gv_pad_held);
    };
    script = {Pads{0x0800, 0, 0x0800, 0}};
    h.set_reg(reg::s0, 0x5050);
    EXPECT_EQ(run(3), 0u);
    EXPECT_FALSE(h.stopped()) << h.stop_reason();
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_EQ(held_at_first_end, 0xFFFFFFFFu);
    EXPECT_EQ(h.read16(gv_scene_flags), 0x100u);
    EXPECT_EQ(h.read16(gv_screen_counter), 0u);
    EXPECT_EQ(h.read16(gv_frame_count), 1u);
    EXPECT_EQ(frames, 1);
    const std::vector<uint32_t> want = {rg_ot_reset, rg_gpu_blank, rg_gpu_sync, rg_frame_sync, rg_frame_end};
    auto seq = own_sequence();
    seq.resize(want.size());
    EXPECT_EQ(seq, want);
    EXPECT_EQ(args_of(rg_gpu_blank), (std::vector<uint32_t>{1}));
    EXPECT_EQ(args_of(rg_frame_end), (std::vector<uint32_t>{1}));
    EXPECT_EQ(args_of(rg_gpu_sync), (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(args_of(rg_frame_sync), (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(args_of(rg_sound_play), (std::vector<uint32_t>{0}));
    const std::vector<uint32_t> tail = {rg_gpu_sync, rg_frame_sync, rg_sound_play};
    const auto all = own_sequence();
    EXPECT_EQ(std::vector<uint32_t>(all.end() - 3, all.end()), tail);
}

// Only 0x860 newly pressed on either port ends the screen, in the frame the frame end reports
// it, after that frame's rows.
TEST_F(ScreensRanking, OnlyAConfirmEndsIt) {
    struct Case {
        const char* what;
        Pads last;
    };
    const Case cases[] = {
        {"Start on port 1", {0x0800, 0, 0, 0}},
        {"Cross on port 2", {0, 0x0040, 0, 0}},
        {"Circle on port 1", {0x0020, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hold_before({0, 0, 0x0860, 0x0860});   // the confirm buttons held from before
        script = {Pads{0x9000, 0x0004, 0x0860, 0x0860}, Pads{0x0100, 0x020C, 0, 0}, c.last};
        EXPECT_EQ(run(5), 0u);
        EXPECT_EQ(frames, 3);
        EXPECT_EQ(h.calls_to(rg_label_print).size(), 3u * 6);
        EXPECT_EQ(h.calls_to(rg_sound_play).size(), 1u);
    }
}

// Each row's texts, sprite, draw mode and bar in one frame; a count is shown as one digit,
// held at 9 above it.
TEST_F(ScreensRanking, RowsOfAFrame) {
    row(2, 7, 10, 9, 12);
    psxhost::Recorded<uint32_t> e13{"the packets linked at entry 13"};
    uint32_t area = 0;
    on_frame = [&](int f) {
        if (f == 2) {
            e13 = entry_packets(h.read32(gv_ot2d), 13);
            area = gv_packet_area + packet_area_size * h.read16(gv_buffer);
        }
    };
    texts.clear();
    script = {Pads{}, Pads{}, Pads{0x0800, 0, 0, 0}};
    run(9);
    ASSERT_EQ(texts.size(), 3u * 12);
    for (uint32_t r = 0; r < 6; ++r) {
        SCOPED_TRACE(r);
        const auto digit = [](unsigned v) { return static_cast<uint16_t>('0' + std::min(v, 9u)); };
        const uint16_t w = r == 2 ? 10 : static_cast<uint16_t>(r), l = r == 2 ? 9 : static_cast<uint16_t>(5 - r),
                       x = r == 2 ? 12 : static_cast<uint16_t>(2 * r);
        const uint16_t y0 = static_cast<uint16_t>(52 + 26 * r);
        const Text& a = texts[12 + 2 * r];
        const Text& b = texts[13 + 2 * r];
        EXPECT_EQ(a.addr, kTextA);
        EXPECT_EQ(a.codes, (std::vector<uint16_t>{0xFF03, digit(w), digit(l), 20, 30, static_cast<uint16_t>(y0 + 6), 0xFFFF}));
        EXPECT_EQ(b.addr, kTextB);
        EXPECT_EQ(b.codes, (std::vector<uint16_t>{0xFF03, digit(x), 40, 50, static_cast<uint16_t>(y0 + 6), 0xFFFF}));
    }
    EXPECT_EQ(texts[12 + 4].codes[1], '9') << "ten wins";
    EXPECT_EQ(texts[12 + 4].codes[2], '9') << "nine losses";
    EXPECT_EQ(texts[12 + 5].codes[1], '9') << "twelve knock-outs";
    // entry 13 in drawing order: per row from 5 down, the bar, the draw mode, the sprite
    ASSERT_EQ(e13.size(), 18u);
    for (uint32_t r = 0; r < 6; ++r) {
        SCOPED_TRACE(r);
        const uint32_t base = area + 32 + 92 + 48 * r;   // after the banner and the backdrop
        const int16_t y0 = static_cast<int16_t>(52 + 26 * r);
        const size_t i = 3 * (5 - r);
        EXPECT_EQ(e13[i], base + 32);
        EXPECT_EQ(e13[i + 1], base + 20);
        EXPECT_EQ(e13[i + 2], base);
        const Packet bar = tile(base + 32);
        EXPECT_EQ(bar.len, 3);
        EXPECT_EQ(h.read32(base + 36), 0x62000000u | (0x102030u + r));
        EXPECT_EQ(bar.x, 12);
        EXPECT_EQ(bar.y, y0 + 3);
        EXPECT_EQ(bar.w, 288);
        EXPECT_EQ(bar.h, 22);
        const Packet s = packet(base);
        EXPECT_EQ(s.len, 4);
        EXPECT_EQ(s.code, 0x65);
        EXPECT_EQ(s.x, static_cast<int16_t>(20 + r));
        EXPECT_EQ(s.y, static_cast<int16_t>(y0 - 2 - static_cast<int>(r)));
        EXPECT_EQ(s.uv, static_cast<uint16_t>(((0x40 + r) << 8) | ((0xF0 + 8 * r + 8) & 0xFF)));
        EXPECT_EQ(s.clut, 0x7C00 + r);
        EXPECT_EQ(s.w, 40 + r);
        EXPECT_EQ(s.h, 24);
        EXPECT_EQ(h.read32(base + 24), 0xE1000095u) << "image 19's page";
    }
}

// The blinking row's name is missing while bit 3 of the counted frame number is set; an
// argument outside 0..5 blinks nothing. The argument is compared by its low half.
TEST_F(ScreensRanking, BlinkingRow) {
    struct Case {
        uint32_t arg;
        int blinks;   // the row that blinks, -1 none
    };
    for (const Case& c : {Case{5, 5}, Case{0, 0}, Case{6, -1}, Case{0xFFFF, -1}, Case{0x00010003, 3}}) {
        SCOPED_TRACE(hex8(c.arg));
        h.clear_records();
        frames = 0;
        psxhost::Recorded<uint64_t> ends{"frame ends", {0}};
        on_frame = [&](int) { ends.push_back(h.calls_to(rg_frame_end).back().seq); };
        script.assign(17, Pads{});
        run(c.arg);
        ends.push_back(~0ull);
        const auto names = h.calls_to(rg_label_print);
        for (const CallRecord& n : names) EXPECT_EQ(n.arg(0), 60u);
        for (int f = 1; f <= 17; ++f) {
            SCOPED_TRACE(f);
            std::vector<std::pair<int, int>> want;
            for (int r = 0; r < 6; ++r)
                if (!(r == c.blinks && (f & 8))) want.push_back({52 + 26 * r + 7, 10 + r});
            EXPECT_EQ(names_in(names, ends, f + 1), want);
        }
    }
}

// The menu screens' music rule (screens_fixture.h).
TEST_F(ScreensRanking, MusicRule) {
    expect_music_rule([&] {
        run(0);
    });
}

}  // namespace
