// The character selection screen (0x8010CCDC, running on into 0x8010CCE0) run from region_main
// over a synthetic list, data file, slide table and names; the unpacker, the 3D drawer, the
// text drawer and the text layout are answered by recording stand-ins, the frame end plays a
// pad script (screens_fixture.h).
#include <string>

#include "screens_fixture.h"
#include "guest/region/frames.h"
#include "guest/region/main.h"
#include "guest/region/menus.h"
#include "guest/region/pads.h"
#include "guest/region/screens.h"

namespace {

using namespace region_test;

constexpr uint32_t kNames = 0x80190000;
constexpr uint32_t kBuf[4] = {0x8015D7F8, 0x8015D7F8 + 10752, 0x8015D7F8 + 2 * 10752, 0x8015D7F8 + 3 * 10752};

// Packed block of character c: gv_char_data + 0x100 + 0x40 c.
constexpr uint32_t block_of(uint32_t c) { return gv_char_data + 0x100 + 0x40 * c; }

struct Model {
    uint32_t buffer;
    int32_t x, y, z;
    int16_t turn;
    bool operator==(const Model&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Model& m) {
    return o << "{" << hex8(m.buffer) << " " << m.x << "," << m.y << "," << m.z << " " << m.turn << "}";
}

class ScreensSelect : public ScreensHost {
protected:
    psxhost::Recorded<psxhost::Recorded<Model>> models{"the frames' drawn models"};   // per frame
    void SetUp() override {
        ScreensHost::SetUp();
        scripted_frame_end();
        capture_texts();
        h.stand_in_value(rg_lz_unpack, 0, "unpack");
        h.stand_in(rg_text_rect, [](Host& x) {
            const uint32_t r = x.arg(1);
            x.write32(r, 0x00B40064);       // (100, 180)
            x.write32(r + 4, 0x00100060);   // 96 x 16
        }, "text rect");
        h.stand_in(rg_draw_sorted, [this](Host& x) {
            const uint32_t m = x.arg(1);
            const uint32_t angles = x.read32(x.reg(reg::sp) + 56);
            while (models.size() < static_cast<size_t>(frames + 1))
                models.push_back(psxhost::Recorded<Model>{"the models drawn in frame " + std::to_string(models.size())});
            models[static_cast<size_t>(frames)].push_back(Model{x.arg(0), static_cast<int32_t>(x.read32(m + 20)),
                                                                static_cast<int32_t>(x.read32(m + 24)),
                                                                static_cast<int32_t>(x.read32(m + 28)),
                                                                static_cast<int16_t>(x.read16(angles + 2))});
            EXPECT_EQ(x.arg(1), gv_region_view_matrix);
            EXPECT_EQ(x.arg(3), 0u);
        }, "draw sorted");
        image(select_banner, 0x0015, 0x7D00, 32, 16, 0, 0);
        image(backdrop_image, 0x0016, 0x7E00, 64, 128, 0, 0);
        for (uint32_t m = 0; m < 16; ++m) h.write16(gv_sel_slide_table + 2 * m, static_cast<uint16_t>(8 * m));
        text16(gv_sel_value_text, {0xFF03, 10, 20, 'V', 0, '.', 0, 0, 0xFFFF});
        text16(gv_sel_name_text, {0xFF03, 30, 40, 0xFFFF});
        list({10, 11, 12, 13, 14});
        for (uint32_t c = 0; c < 24; ++c) {
            h.write32(gv_char_data + 4 * c, 0x100 + 0x40 * c);
            h.write32(block_of(c), 10752);
            name(c, "C" + std::to_string(c));
        }
    }
    void list(const std::vector<int16_t>& cs) {
        h.write16(gv_param30, static_cast<uint16_t>(cs.size()));
        for (size_t i = 0; i < cs.size(); ++i) {
            h.write16(gv_unlocked_chars + 2 * static_cast<uint32_t>(i), static_cast<uint16_t>(cs[i]));
            h.write16(gv_best_ko + 2 * static_cast<uint32_t>(i), 0x400);
        }
    }
    void name(uint32_t c, const std::string& s) { label(c, kNames + 0x20 * c, s); }
    uint32_t run(uint32_t pre, uint32_t header, uint32_t flags) {
        models.clear();
        texts.clear();
        return call(rg_select_screen, {pre, header, flags});
    }
    // Still the scripted frame end here (scripted_frame_end, screens_fixture.h): these cases
    // press in the selection's first frame and on consecutive frames, which the real frame
    // end cannot report (the screen sets both ports' held words to -1 as it starts, and a
    // held button is pressed only once); their frame tables are not yet written for the
    // real pads.
    void reset() {
        h.clear_records();
        frames = 0;
        on_frame = nullptr;
    }
    psxhost::Recorded<std::pair<uint32_t, uint32_t>> unpacks() const {
        psxhost::Recorded<std::pair<uint32_t, uint32_t>> v{"the unpacks"};
        for (const CallRecord& c : h.calls_to(rg_lz_unpack)) v.push_back({c.arg(0), c.arg(1)});
        return v;
    }
};

TEST_F(ScreensSelect, Exports) {
    expect_exports(module(), {rg_select_screen, {}});
    expect_exports(module(), {rg_select_body, {}});
    expect_refusals(h, {rg_select_screen, {}});
    expect_refusals(h, {rg_select_body, {}});
}

// The preselected entry, the four models unpacked at entry (entries sel - 1 .. sel + 2 into
// buffers 0..3) and the result of a confirm in the first frame.
TEST_F(ScreensSelect, PreselectAndPreload) {
    struct Case {
        const char* what;
        std::vector<int16_t> cs;
        uint32_t pre;
        int16_t want;
        std::vector<int16_t> loaded;   // characters unpacked into buffers 0..3
    };
    const Case cases[] = {
        {"in the list", {10, 11, 12, 13, 14}, 12, 12, {11, 12, 13, 14}},
        {"the first entry", {10, 11, 12, 13, 14}, 10, 10, {14, 10, 11, 12}},
        {"not in the list", {10, 11, 12, 13, 14}, 7, 10, {14, 10, 11, 12}},
        {"the first of two", {3, 9, 3, 9}, 9, 9, {3, 9, 3, 9}},
        {"the low half only", {10, 11, 12, 13, 14}, 0x7000D, 13, {12, 13, 14, 10}},
        {"one entry", {5}, 5, 5, {5, 5, 5, 5}},
        {"two entries", {4, 6}, 6, 6, {4, 6, 4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        list(c.cs);
        script = {Pads{0x0800, 0, 0x0800, 0}};
        EXPECT_EQ(static_cast<int32_t>(run(c.pre, 0, 3)), c.want);
        std::vector<std::pair<uint32_t, uint32_t>> want;
        for (uint32_t i = 0; i < 4; ++i) want.push_back({block_of(static_cast<uint32_t>(c.loaded[i])), kBuf[i]});
        EXPECT_EQ(unpacks(), want);
    }
}

// A block's place is 4 x (offset / 4), the division toward zero; the block's size word
// decides whether it fits a model buffer (10752 bytes): a larger one is not unpacked.
TEST_F(ScreensSelect, PackedBlockPlaceAndSize) {
    struct Case {
        int32_t offset;
        uint32_t size;
        bool unpacked;
    };
    for (const Case& c : {Case{0x102, 10752, true}, Case{0x103, 100, true}, Case{-6, 0, true}, Case{0x100, 10753, false},
                          Case{0x100, 0xFFFFFFFF, false}}) {
        SCOPED_TRACE(testing::Message() << c.offset << " " << c.size);
        reset();
        list({10, 11, 12, 13, 14});
        const int32_t placed = c.offset / 4 * 4;
        const uint32_t at = gv_char_data + static_cast<uint32_t>(placed);
        h.write32(gv_char_data + 4 * 11, static_cast<uint32_t>(c.offset));   // entry 1: buffer 0 at sel 2
        h.write32(at, c.size);
        script = {Pads{0x0800, 0, 0, 0}};
        run(12, 0, 3);
        std::vector<std::pair<uint32_t, uint32_t>> want;
        if (c.unpacked) want.push_back({at, kBuf[0]});
        for (uint32_t i = 1; i < 4; ++i) want.push_back({block_of(11 + i), kBuf[i]});
        EXPECT_EQ(unpacks(), want);
        h.write32(gv_char_data + 4 * 11, 0x100 + 0x40 * 11);
    }
}

// Set-up, a frame and the exit: the words the screen resets, the waits in order, sound 0, the
// result sign-extended.
TEST_F(ScreensSelect, SetUpAndExit) {
    h.write16(gv_buffer, 1);
    h.write16(gv_screen_counter, 7);
    h.write16(gv_frame_count, 9);
    h.write32(gv_ot2d, 0x80100000);
    list({-3, 11, 12});
    uint32_t held[3] = {};
    on_frame = [&](int f) {
        if (f == 1) {
            held[0] = h.read32(gv_pad_held);
            held[1] = h.read32(gv_pad_held_port);
            held[2] = h.read32(gv_pad_held_port + 4);
        }
    };
    script = {Pads{}, Pads{0, 0x0040, 0, 0}};
    h.set_reg(reg::s0, 0x5050);
    EXPECT_EQ(run(0xFFFD, 0, 3), 0xFFFFFFFDu);
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    for (uint32_t w : held) EXPECT_EQ(w, 0xFFFFFFFFu);
    EXPECT_EQ(h.read16(gv_screen_counter), 2u);
    EXPECT_EQ(h.read16(gv_frame_count), 2u);
    std::vector<uint32_t> seq;
    for (uint32_t pc : own_sequence())
        if (pc != rg_lz_unpack) seq.push_back(pc);
    const std::vector<uint32_t> head = {rg_ot_reset, rg_clear_display, rg_gpu_blank, rg_gpu_sync, rg_frame_sync, rg_frame_end, rg_ot_clear};
    EXPECT_EQ(std::vector<uint32_t>(seq.begin(), seq.begin() + 7), head);
    const std::vector<uint32_t> tail = {rg_gpu_sync, rg_frame_sync, rg_sound_play};
    EXPECT_EQ(std::vector<uint32_t>(seq.end() - 3, seq.end()), tail);
    EXPECT_EQ(args_of(rg_gpu_blank), (std::vector<uint32_t>{1}));
    EXPECT_EQ(args_of(rg_frame_end), (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(args_of(rg_sound_play), (std::vector<uint32_t>{0}));
    for (const CallRecord& c : own_calls_to(rg_ot_clear)) EXPECT_EQ(c.arg(1), 1024u);
    EXPECT_EQ(args_of(rg_ot_clear), (std::vector<uint32_t>{kOt3dA1, kOt3dA0}));
}

// The menu screens' music rule (screens_fixture.h).
TEST_F(ScreensSelect, MusicRule) {
    expect_music_rule([&] {
        reset();
        run(10, 0, 3);
    });
}

// Slides: which entry a confirm returns after a script of presses, with the sounds of the
// moves. Frames count from the first frame end; a slide started in frame f completes in
// frame f + 15.
TEST_F(ScreensSelect, Slides) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, Pads>> presses;   // frame, pads
        int confirm_frame;
        uint32_t flags;
        int16_t want;
        size_t moves;                                // sounds 1
    };
    const Pads L{0x8000, 0, 0, 0}, R{0x2000, 0, 0, 0}, LR{0xA000, 0, 0, 0}, L2{0, 0x8000, 0, 0};
    const Case cases[] = {
        {"left: the previous entry", {{1, L}}, 20, 3, 11, 1},
        {"right: the next entry", {{1, R}}, 20, 3, 13, 1},
        {"both: right wins", {{1, LR}}, 20, 3, 13, 1},
        {"left from the first entry wraps", {{1, L}, {17, L}, {33, L}}, 50, 3, 14, 3},
        {"a press at magnitude 2 or 3 is ignored", {{1, L}, {2, L}, {3, L}}, 30, 3, 11, 1},
        {"a press at magnitude 4 completes and starts another", {{1, L}, {4, L}}, 30, 3, 10, 2},
        {"a press at magnitude 15 too", {{1, R}, {15, R}}, 40, 3, 14, 2},
        {"the other way at magnitude 5", {{1, L}, {5, R}}, 30, 3, 12, 2},
        {"a confirm during a slide: its target", {{1, R}}, 3, 3, 13, 1},
        {"a confirm at magnitude 15", {{1, L}}, 15, 3, 11, 1},
        // frame 16 completes the slide of frame 1 and takes the buttons at rest
        {"left in the frame the slide completes: the next slide", {{1, L}, {16, L}}, 40, 3, 10, 2},
        {"right in the frame the slide completes", {{1, R}, {16, R}}, 40, 3, 14, 2},
        {"the other way in that frame", {{1, L}, {16, R}}, 40, 3, 12, 2},
        {"a confirm in that frame: the entry it completed", {{1, R}}, 16, 3, 13, 1},
        {"flags 9 ignore port 2", {{1, L2}}, 20, 9, 12, 0},
        {"flags 10 read port 2", {{1, L2}}, 20, 10, 11, 1},
        {"flags 10 ignore port 1", {{1, L}}, 20, 10, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        script.assign(static_cast<size_t>(c.confirm_frame), Pads{});
        for (const auto& [f, p] : c.presses) script[static_cast<size_t>(f - 1)] = p;
        script[static_cast<size_t>(c.confirm_frame - 1)].pressed1 |= 0x0020;
        script[static_cast<size_t>(c.confirm_frame - 1)].pressed2 |= 0x0020;
        EXPECT_EQ(static_cast<int32_t>(run(12, 0, c.flags)), c.want);
        EXPECT_EQ(frames, c.confirm_frame);
        size_t moves = 0;
        for (uint32_t a : args_of(rg_sound_play)) moves += a == 1;
        EXPECT_EQ(moves, c.moves);
        EXPECT_EQ(args_of(rg_sound_play).back(), 0u);
    }
}

// One entry: a slide still runs and comes back to entry 0.
TEST_F(ScreensSelect, OneEntrySlides) {
    list({5});
    script.assign(20, Pads{});
    script[0] = Pads{0x8000, 0, 0, 0};
    EXPECT_EQ(run(5, 0, 3), 5u);
    EXPECT_EQ(unpacks().size(), 5u) << "four at entry, one during the slide";
    ASSERT_GE(models.size(), 6u);
    EXPECT_EQ(models[5].size(), 4u) << "the fourth model in the slide";
}

// The carousel in the frames of a slide to the previous entry: three models at rest, the
// fourth from magnitude 4; x follows the slide table, each model turned by 384 - 16 x; the
// incoming model unpacked into the free buffer in the slide's second frame; after the slide
// the ring has moved by one.
TEST_F(ScreensSelect, CarouselDuringASlide) {
    script.assign(18, Pads{});
    script[1] = Pads{0x8000, 0, 0, 0};   // left in frame 2
    run(12, 0, 3);
    ASSERT_GE(models.size(), 19u);
    auto m = [](uint32_t b, int32_t x) { return Model{kBuf[b], x, 88, 2800, static_cast<int16_t>(384 - 16 * x)}; };
    EXPECT_EQ(models[1], (std::vector<Model>{m(0, -128), m(1, 0), m(2, 128)})) << "at rest, sel - 1, sel, sel + 1";
    EXPECT_EQ(models[2], (std::vector<Model>{m(0, 8 - 128), m(1, 8), m(2, 8 + 128)})) << "move 1";
    EXPECT_EQ(models[4], (std::vector<Model>{m(0, 24 - 128), m(1, 24), m(2, 24 + 128)})) << "move 3";
    EXPECT_EQ(models[5], (std::vector<Model>{m(0, 32 - 128), m(1, 32), m(2, 32 + 128), m(3, 32 - 256)})) << "move 4";
    EXPECT_EQ(models[16], (std::vector<Model>{m(0, 120 - 128), m(1, 120), m(2, 120 + 128), m(3, 120 - 256)})) << "move 15";
    EXPECT_EQ(models[17], (std::vector<Model>{m(3, -128), m(0, 0), m(1, 128)})) << "completed: the ring moved";
    // the incoming entry, sel - 2, into buffer (ring + 3) & 3 in the slide's second frame
    const auto u = unpacks();
    ASSERT_EQ(u.size(), 5u);
    EXPECT_EQ(u[4], (std::pair<uint32_t, uint32_t>{block_of(10), kBuf[3]}));
}

// A slide to the next entry puts the fourth model at the right and brings in sel + 2; the
// same size check as at entry holds back a block larger than a buffer (the size word is
// changed after the entry's unpacks).
TEST_F(ScreensSelect, SlideToTheNextEntry) {
    struct Case {
        uint32_t size;
        size_t unpacked;
    };
    for (const Case& c : {Case{10752, 5}, Case{10753, 4}}) {
        SCOPED_TRACE(c.size);
        reset();
        on_frame = [&](int f) {
            if (f == 1) h.write32(block_of(10), c.size);   // sel + 2 (mod 5) of entry 3
        };
        script.assign(8, Pads{});
        script[0] = Pads{0x2000, 0, 0, 0};
        run(13, 0, 3);
        ASSERT_GE(models.size(), 6u);
        EXPECT_EQ(models[4][3], (Model{kBuf[3], -32 + 256, 88, 2800, static_cast<int16_t>(384 - 16 * (256 - 32))}));
        EXPECT_EQ(unpacks().size(), c.unpacked);
        if (c.unpacked == 5) {
            EXPECT_EQ(unpacks()[4], (std::pair<uint32_t, uint32_t>{block_of(10), kBuf[3]}));
        }
        h.write32(block_of(10), 10752);
    }
}

// The name line: the shown entry's name (the slide's target), at most 15 bytes, ended by
// 0xFFFF; the header line with flags bit 3 by the header choice.
TEST_F(ScreensSelect, NameAndHeader) {
    name(11, "ABCDEFGHIJKLMNOPQRS");
    name(12, "ABCDEFGHIJKLMNO");
    name(13, "");
    struct Case {
        uint32_t pre;
        Pads first;
        std::vector<uint16_t> codes;
    };
    const std::vector<uint16_t> fifteen = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O'};
    auto line = [](std::vector<uint16_t> cs) {
        std::vector<uint16_t> v = {0xFF03, 30, 40};
        v.insert(v.end(), cs.begin(), cs.end());
        v.push_back(0xFFFF);
        return v;
    };
    const Case cases[] = {
        {12, Pads{}, line(fifteen)},                       // exactly 15
        {11, Pads{}, line(fifteen)},                       // cut at 15
        {13, Pads{}, line({})},                            // empty
        {14, Pads{}, line({'C', '1', '4'})},
        {12, Pads{0x2000, 0, 0, 0}, line({})},             // sliding to 13: its name at once
        {12, Pads{0x8000, 0, 0, 0}, line(fifteen)},        // sliding to 11
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pre);
        reset();
        script = {c.first, Pads{0x0800, 0, 0, 0}};
        run(c.pre, 0, 3);
        const auto ns = texts_at(gv_sel_name_text);
        ASSERT_EQ(ns.size(), 2u);
        EXPECT_EQ(ns[1].codes, c.codes);
        EXPECT_TRUE(texts_at(gv_sel_header_text_p1).empty());
    }
    struct Header {
        uint32_t choice, flags, text;
    };
    text16(gv_sel_header_text_p1, {'P', '1', 0xFFFF});
    text16(gv_sel_header_text_p2, {'P', '2', 0xFFFF});
    for (const Header& c : {Header{0, 9, gv_sel_header_text_p1}, Header{1, 10, gv_sel_header_text_p2}, Header{0x10000, 11, gv_sel_header_text_p1}}) {
        SCOPED_TRACE(c.flags);
        reset();
        script = {Pads{0x0800, 0x0800, 0, 0}};
        run(12, c.choice, c.flags);
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[0].addr, c.text);
        EXPECT_EQ(texts[1].addr, gv_sel_name_text);
    }
}

// The value line: only while L1 or R1 is held on port 1 and flags bit 2 is set, for the
// selected entry's value below 768 (s16).
TEST_F(ScreensSelect, ValueLine) {
    struct Case {
        const char* what;
        uint16_t value;
        uint32_t flags;
        Pads pads;
        std::vector<uint16_t> shown;   // halfwords 4, 6, 7; empty: no value line
    };
    const Pads l1{0, 0, 0x0004, 0}, r1{0, 0, 0x0008, 0}, l1_2{0, 0, 0, 0x0004};
    const Case cases[] = {
        {"0x0105", 0x0105, 7, l1, {'2', '0', '5'}},
        {"R1", 0x0105, 7, r1, {'2', '0', '5'}},
        {"767: the last shown", 767, 7, l1, {'3', '0' + 25, '5'}},
        {"768: not shown", 768, 7, l1, {}},
        {"the default 0x400", 0x400, 7, l1, {}},
        {"negative", 0xFF09, 7, l1, {'0', '0', '9'}},
        {"L1 on port 2 only", 0x0105, 7, l1_2, {}},
        {"no value bit", 0x0105, 3, l1, {}},
        {"no shoulder", 0x0105, 7, Pads{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        h.write16(gv_best_ko + 2 * 2, c.value);
        Pads end = c.pads;
        end.pressed1 = 0x0800;
        script = {c.pads, end};
        run(12, 0, c.flags);
        const auto vs = texts_at(gv_sel_value_text);
        if (c.shown.empty()) {
            EXPECT_TRUE(vs.empty());
            continue;
        }
        ASSERT_EQ(vs.size(), 2u);
        EXPECT_EQ((std::vector<uint16_t>{vs[1].codes[4], vs[1].codes[6], vs[1].codes[7]}), c.shown);
    }
}

// A frame's 2D packets: the name panel into entry 13 with style 15, the arrows in the frames
// with bit 3 of the counted frame number, the 3D table in entry 4 behind a drawing area of
// x 32, w 256 (the rest of the buffer's clip RECT), the buffer's environment packet in entry 5.
TEST_F(ScreensSelect, PanelsArrowsAndLinks) {
    for (uint32_t b = 0; b < 2; ++b) {
        const uint32_t env = gv_region_draw_envs + 92 * b;
        h.write32(env, 0x00100000u + 7);        // x 7, y 16
        h.write32(env + 4, 0x00E00140);         // 320 x 224
    }
    struct Seen {
        psxhost::Recorded<uint32_t> e4, e5;
        uint32_t area0, area1;
    };
    psxhost::Recorded<Seen> seen{"the links of each frame"};
    h.stand_in(rg_area_packet, [](Host& x) {   // the rectangle handed over, kept in the packet
        const uint32_t p = x.arg(0), r = x.arg(1);
        x.write32(p, 0x02000000);
        x.write32(p + 4, x.read16(r) | (x.read16(r + 2) << 16));
        x.write32(p + 8, x.read16(r + 4) | (x.read16(r + 6) << 16));
    }, "area packet");
    on_frame = [&](int f) {
        if (f < 2) return;
        const uint32_t ot = h.read32(gv_ot2d);
        const auto e4 = entry_packets(ot, 4);
        seen.push_back({e4, entry_packets(ot, 5), e4.empty() ? 0 : h.read32(e4[0] + 4), e4.empty() ? 0 : h.read32(e4[0] + 8)});
    };
    script.assign(17, Pads{});
    run(12, 0, 3);
    ASSERT_EQ(seen.size(), 17u);
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        const uint32_t b = static_cast<uint32_t>((i & 1) ^ 1);   // frame end i + 1 left buffer b
        const uint32_t ot3d = b ? kOt3dA1 : kOt3dA0;
        ASSERT_GE(seen[i].e4.size(), 2u);
        EXPECT_EQ(seen[i].area0, 0x00100020u) << "x 32, the y of the clip";
        EXPECT_EQ(seen[i].area1, (224u << 16) | 256u);
        EXPECT_EQ(seen[i].e4[1], ot3d) << "the 3D table after the drawing area";
        EXPECT_EQ(seen[i].e5, (std::vector<uint32_t>{gv_env_packet + 64 * b}));
    }
    const auto panels = h.calls_to(rg_panel_draw);
    ASSERT_EQ(panels.size(), 18u);
    for (const CallRecord& p : panels) EXPECT_EQ(p.arg(2), 15u);
    // arrows in the frames whose count has bit 3: counted frames 8..15
    const auto arrows = h.calls_to(rg_arrows_draw);
    EXPECT_EQ(arrows.size(), 8u);
    for (const CallRecord& a : arrows) EXPECT_EQ(a.arg(2), 3u);
    EXPECT_EQ(h.read16(gv_frame_count), 18u);
}

}  // namespace
