// The hit meter's HUD: the packets built once per match (0x8010DF90) with the number records'
// set-up (0x8010DAFC), and the drawing of each frame (0x8010E9D8 running on into 0x8010E9E0,
// the needle vertices of 0x8010E8C4), run from region_main with its GPU library filling the
// draw modes and linking the packets.
#include "meter_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace num = region_hud_number_rec;

constexpr uint32_t kOt2d[2] = {0x80147028, 0x80147068};
constexpr uint32_t kNumbers[4] = {gv_meter_num_last, gv_meter_num_hits, gv_meter_num_best, gv_meter_num_best_hits};
constexpr uint16_t kPattern = 0xA5A5;

class MeterHud : public MeterHost {
protected:
    void fill(uint32_t a, uint32_t n) {
        for (uint32_t o = 0; o < n; o += 2) h.write16(a + o, kPattern);
    }
    void setup() { h.call(rg_meter_setup, {}); }
    void frame(uint32_t b) {
        h.write16(gv_buffer, b);
        h.write32(gv_ot2d, kOt2d[b]);
        h.write32(kOt2d[b] + 52, 0x00FFFFFF);
        h.clear_records();
        h.call(rg_meter_draw, {0x12345678});
    }
    std::vector<uint32_t> linked() {
        std::vector<uint32_t> v;
        for (const CallRecord& c : h.calls_to(rg_ot_link)) {
            EXPECT_EQ(c.arg(0), h.read32(gv_ot2d) + 52);
            v.push_back(c.arg(1));
        }
        return v;
    }
    struct Point {
        int32_t x, y;
        bool operator==(const Point&) const = default;
    };
    std::array<Point, 4> vertices(uint32_t p) {
        std::array<Point, 4> v{};
        for (uint32_t k = 0; k < 4; ++k) v[k] = {s16_at(p + 8 + 8 * k), s16_at(p + 10 + 8 * k)};
        return v;
    }
    // The needle of value v by the dial's geometry over the image's sine table.
    static std::array<Point, 4> needle(int32_t v) {
        const int32_t theta = static_cast<int16_t>(static_cast<int16_t>(v) * 1024 / 4000);
        auto S = [&](int32_t k) -> int32_t { return region_image::sine_entry(static_cast<uint32_t>(theta + k) & 1023); };
        return {{{48 + (S(256) >> 8), 128 - (S(512) >> 8)},
                 {48 + ((13 * S(0)) >> 9), 128 - ((13 * S(256)) >> 9)},
                 {48 + (S(512) >> 7), 128 - (S(768) >> 7)},
                 {48 - (S(256) >> 8), 128 + (S(512) >> 8)}}};
    }
    uint32_t font_uv() const { return meter_image::font_desc[4]; }
};

TEST_F(MeterHud, Exports) {
    for (uint32_t pc : {rg_meter_number_init, rg_meter_setup, rg_meter_needle, rg_meter_draw, rg_meter_draw_body}) {
        expect_exports(module(), {pc, {}});
        expect_refused_entry(h, pc, pc + 2, pc);
    }
    // The set-up and the drawing resume at the return addresses of their calls.
    for (uint32_t pc : {0x8010E11C, 0x8010E22C, 0x8010E328, 0x8010E338, 0x8010E348, 0x8010E358, 0x8010E360})
        expect_body_entry(rg_meter_setup, pc, true);
    for (uint32_t pc : {0x8010EA2C, 0x8010EA3C, 0x8010EA64, 0x8010EA74, 0x8010EAB0, 0x8010EAE4, 0x8010EB0C,
                        0x8010EB34, 0x8010EB5C, 0x8010EB84, 0x8010EBAC, 0x8010EC24, 0x8010ECCC, 0x8010ED74,
                        0x8010EE1C, 0x8010EE68})
        expect_body_entry(rg_meter_draw_body, pc, true);
}

// ---- the packets ----

TEST_F(MeterHud, SetupBuildsBothCopiesOfTheNeedlesAndPanel) {
    fill(0x80168418, 0x80168C28 - 0x80168418);
    setup();
    namespace np = needle_packet;
    const uint16_t* fd = meter_image::font_desc;
    const uint16_t* pd = meter_image::panel_desc;
    for (uint32_t b = 0; b < 2; ++b) {
        SCOPED_TRACE(testing::Message() << "buffer " << b);
        const uint32_t nv = gv_needle_value + 36 * b, nb = gv_needle_best + 36 * b;
        for (uint32_t p : {nv, nb}) {
            EXPECT_EQ(h.read32(p) & 0x00FFFFFF, 0u);
            EXPECT_EQ(h.read8(p + 3), 8u);
            EXPECT_EQ(h.read8(p + np::code), np::shaded_quad);
            for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(h.read32(p + 8 + 8 * k), 0xA5A5A5A5u) << "vertices kept as copied";
        }
        const uint8_t value_rgb[4][3] = {{109, 219, 0}, {109, 219, 0}, {67, 134, 0}, {109, 219, 0}};
        const uint8_t best_rgb[4][3] = {{181, 0, 0}, {181, 0, 0}, {57, 0, 0}, {181, 0, 0}};
        for (uint32_t k = 0; k < 4; ++k)
            for (uint32_t c = 0; c < 3; ++c) {
                EXPECT_EQ(h.read8(nv + 4 + 8 * k + c), value_rgb[k][c]) << k << "," << c;
                EXPECT_EQ(h.read8(nb + 4 + 8 * k + c), best_rgb[k][c]) << k << "," << c;
            }
        // draw modes: the pages of sprites 15 and 16, drawing to the display and dither off
        EXPECT_EQ(h.read32(gv_meter_mode_font + 12 * b + 4), 0xE1000000u | (fd[0] & 0x9FFu));
        EXPECT_EQ(h.read32(gv_meter_mode_panel + 12 * b + 4), 0xE1000000u | (pd[0] & 0x9FFu));
        struct Sprite {
            uint32_t at;
            int16_t x, y;
            uint16_t uv, clut, w, hgt;
        };
        const Sprite sprites[] = {
            {gv_meter_dial, 16, 96, pd[4], pd[1], 64, 64},
            {gv_meter_label_top, 16, 164, static_cast<uint16_t>(pd[4] + 0x0040), static_cast<uint16_t>(pd[1] + 1), 72, 24},
            {gv_meter_label_bottom, 16, 192, static_cast<uint16_t>(pd[4] + 0x1840), static_cast<uint16_t>(pd[1] + 2), 72, 24},
            {gv_meter_record_label, 244, 140, static_cast<uint16_t>(pd[4] + 0x3040), static_cast<uint16_t>(pd[1] + 3), 58, 17},
            {gv_meter_label_top_r, 232, 164, static_cast<uint16_t>(pd[4] + 0x0040), static_cast<uint16_t>(pd[1] + 1), 72, 24},
            {gv_meter_label_bottom_r, 232, 192, static_cast<uint16_t>(pd[4] + 0x1840), static_cast<uint16_t>(pd[1] + 2), 72, 24},
        };
        for (const Sprite& s : sprites) {
            SCOPED_TRACE(testing::Message() << std::hex << s.at);
            const uint32_t p = s.at + 20 * b;
            EXPECT_EQ(h.read32(p), 0x04000000u);
            EXPECT_EQ(h.read16(p + 4), kPattern) << "the colour bytes are never written";
            EXPECT_EQ(h.read8(p + 6), 0xA5u);
            EXPECT_EQ(h.read8(p + 7), 0x65u);
            EXPECT_EQ(s16_at(p + 8), s.x);
            EXPECT_EQ(s16_at(p + 10), s.y);
            EXPECT_EQ(h.read16(p + 12), s.uv);
            EXPECT_EQ(h.read16(p + 14), s.clut);
            EXPECT_EQ(h.read16(p + 16), s.w);
            EXPECT_EQ(h.read16(p + 18), s.hgt);
        }
    }
}

TEST_F(MeterHud, SetupCallsInOrder) {
    h.write16(gv_image_table + 16 * 15, 0x8119);   // the page word as s16
    h.write16(gv_param16, 4000);
    h.write16(gv_param18, 7);
    setup();
    const auto seq = h.call_sequence();
    std::vector<uint32_t> mine;
    for (uint32_t pc : seq)
        if (pc == rg_draw_mode_packet || pc == rg_meter_number_init || pc == rg_meter_reset) mine.push_back(pc);
    EXPECT_EQ(mine, (std::vector<uint32_t>{rg_draw_mode_packet, rg_draw_mode_packet, rg_draw_mode_packet, rg_draw_mode_packet,
                                           rg_meter_number_init, rg_meter_number_init, rg_meter_number_init, rg_meter_number_init,
                                           rg_meter_reset}));
    const auto modes = h.calls_to(rg_draw_mode_packet);
    const uint32_t want[4][2] = {{gv_meter_mode_font, 0xFFFF8119}, {gv_meter_mode_panel, meter_image::panel_desc[0]},
                                 {gv_meter_mode_font + 12, 0xFFFF8119}, {gv_meter_mode_panel + 12, meter_image::panel_desc[0]}};
    for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(modes[k].arg(0), want[k][0]) << k;
        EXPECT_EQ(modes[k].arg(1), 0u);
        EXPECT_EQ(modes[k].arg(2), 0u);
        EXPECT_EQ(modes[k].arg(3), want[k][1]) << k;
        EXPECT_EQ(modes[k].arg(4), 0u);
    }
    const auto inits = h.calls_to(rg_meter_number_init);
    for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(inits[k].arg(0), kNumbers[k]) << k;
        EXPECT_EQ(inits[k].arg(1), 0u);
    }
    // the reset, last: the best peak's number shows 2000 after it
    EXPECT_EQ(h.read8(gv_meter_num_best + 2), 2u);
    EXPECT_EQ(h.read8(gv_meter_num_best_hits + 5), 7u);
}

TEST_F(MeterHud, ALaterMatchBuildsTheSamePackets) {
    setup();
    std::vector<uint32_t> first;
    for (uint32_t a = 0x80168418; a < 0x80168C28; a += 4) first.push_back(h.read32(a));
    setup();
    for (uint32_t a = 0x80168418, i = 0; a < 0x80168C28; a += 4, ++i) {
        if (a >= 0x801685C8 && a < 0x801685C8 + 320) continue;   // the effect table lies among the packets
        EXPECT_EQ(h.read32(a), first[i]) << std::hex << a;
    }
}

TEST_F(MeterHud, NumberSetupSplitsWithoutTheSignAndPreparesSixteenPackets) {
    struct Case {
        uint16_t value;
        std::array<uint8_t, 4> digits;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}},
        {1234, {2, 3, 2, 2}},                  // 512, 64, 8, 1
        {static_cast<uint16_t>(-1234), {0xFE, 0xFD, 0xFE, 0xFE}},   // no absolute value here
        {4095, {7, 7, 7, 7}},
        {4096, {8, 0, 0, 0}},
    };
    const uint32_t rec = 0x80170000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        fill(rec, num::size + 4);
        h.call(rg_meter_number_init, {rec, 0xABCD0000u | c.value});
        EXPECT_EQ(h.read16(rec), c.value);
        for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(h.read8(rec + 2 + i), c.digits[i]) << i;
        EXPECT_EQ(h.read16(rec + 6), kPattern);
        for (uint32_t k = 0; k < 16; ++k) {
            const uint32_t p = rec + 8 + 20 * k;
            EXPECT_EQ(h.read32(p), 0x04000000u) << k;
            EXPECT_EQ(h.read8(p + 7), 0x65u) << k;
            EXPECT_EQ(h.read32(p + 8), 0xA5A5A5A5u) << "place left to the drawing";
            EXPECT_EQ(h.read16(p + 12), kPattern) << "texture coordinates left to the drawing";
            EXPECT_EQ(h.read16(p + 14), meter_image::font_desc[1]) << k;
            EXPECT_EQ(h.read16(p + 16), 12u);
            EXPECT_EQ(h.read16(p + 18), 16u);
        }
        EXPECT_EQ(h.read16(rec + 8 + 320), kPattern) << "nothing past the record";
    }
}

// ---- the drawing ----

TEST_F(MeterHud, NeedlePointsAroundTheDial) {
    const int32_t values[] = {0, 1, 1000, 2000, 3000, 3999, 4000, 4001, -1, -1000, 32767, -32768};
    const uint32_t p = 0x80170000;
    for (int32_t v : values) {
        SCOPED_TRACE(testing::Message() << "value " << v);
        h.call(rg_meter_needle, {p, 0x55550000u | (static_cast<uint32_t>(v) & 0xFFFF)});
        EXPECT_EQ(vertices(p), needle(v));
    }
    // the quarter turns with the image's table (1.0 = 1024): the tip 13 x 1024 / 512 = 26 out
    h.call(rg_meter_needle, {p, 1000});
    EXPECT_EQ(vertices(p)[1], (Point{74, 128}));
    h.call(rg_meter_needle, {p, 2000});
    EXPECT_EQ(vertices(p)[1], (Point{48, 154}));
    EXPECT_EQ(vertices(p)[2], (Point{48, 120})) << "the tail 8 behind the centre";
}

TEST_F(MeterHud, DrawingLinksEveryPacketOfTheCurrentBuffer) {
    setup();
    for (uint32_t b = 0; b < 2; ++b) {
        SCOPED_TRACE(testing::Message() << "buffer " << b);
        h.write16(gv_meter_value, 1500);
        h.write16(gv_param16, static_cast<uint16_t>(-700));
        h.write16(gv_record_flash, 8);
        frame(b);
        std::vector<uint32_t> want = {gv_needle_value + 36 * b, gv_needle_best + 36 * b, gv_meter_record_label + 20 * b,
                                      gv_meter_label_top_r + 20 * b, gv_meter_label_bottom_r + 20 * b, gv_meter_dial + 20 * b,
                                      gv_meter_label_top + 20 * b, gv_meter_label_bottom + 20 * b, gv_meter_mode_panel + 12 * b};
        for (uint32_t rec : {gv_meter_num_best, gv_meter_num_best_hits, gv_meter_num_last, gv_meter_num_hits})
            for (uint32_t j = 0; j < 4; ++j) want.push_back(rec + 8 + 160 * b + 20 * j);
        want.push_back(gv_meter_mode_font + 12 * b);
        EXPECT_EQ(linked(), want);
        EXPECT_EQ(vertices(gv_needle_value + 36 * b), needle(1500));
        EXPECT_EQ(vertices(gv_needle_best + 36 * b), needle(-700));
        // the GPU meets the font's draw mode first: it heads entry 13
        EXPECT_EQ(h.read32(kOt2d[b] + 52) & 0xFFFFFF, (gv_meter_mode_font + 12 * b) & 0xFFFFFF);
    }
}

TEST_F(MeterHud, RecordLabelShowsWhileBit3OfTheFlashIsSet) {
    setup();
    struct Case {
        uint16_t flash;
        bool shown;
    };
    const Case cases[] = {{0, false}, {7, false}, {8, true}, {15, true}, {16, false},
                          {119, false}, {120, true}, {127, true}, {128, false}, {0xFFF8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flash " << c.flash);
        h.write16(gv_record_flash, c.flash);
        frame(1);
        const std::vector<uint32_t> l = linked();
        const bool shown = std::find(l.begin(), l.end(), gv_meter_record_label + 20) != l.end();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(l.size(), c.shown ? 26u : 25u);
    }
}

TEST_F(MeterHud, DigitsArePlacedInRowsFromTheirRecords) {
    setup();
    const std::array<uint8_t, 4> digits[4] = {{1, 0, 9, 3}, {0, 0, 0, 0}, {9, 9, 9, 9}, {11, 2, 0, 7}};   // last, hits, best, best hits
    for (uint32_t n = 0; n < 4; ++n)
        for (uint32_t j = 0; j < 4; ++j) h.write8(kNumbers[n] + 2 + j, digits[n][j]);
    for (uint32_t n = 0; n < 4; ++n) fill(kNumbers[n] + 8, 320);
    frame(0);
    struct Row {
        uint32_t n;   // index into kNumbers
        int32_t x0, y;
        const uint8_t* steps;
    };
    const Row rows[] = {{2, 236, 168, meter_image::steps_top}, {3, 236, 196, meter_image::steps_bottom},
                        {0, 20, 168, meter_image::steps_top}, {1, 20, 196, meter_image::steps_bottom}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << kNumbers[r.n]);
        int32_t x = r.x0;
        for (uint32_t j = 0; j < 4; ++j) {
            const uint32_t p = kNumbers[r.n] + 8 + 20 * j;
            EXPECT_EQ(s16_at(p + 8), x) << j;
            EXPECT_EQ(s16_at(p + 10), r.y) << j;
            EXPECT_EQ(h.read16(p + 12), (font_uv() + 12u * digits[r.n][j]) & 0xFFFF) << "digit " << int(digits[r.n][j]);
            EXPECT_EQ(h.read32(p + 4), 0xA5A5A5A5u) << "only place and texture coordinates";
            x += r.steps[j];
        }
        for (uint32_t j = 4; j < 8; ++j) EXPECT_EQ(h.read32(kNumbers[r.n] + 8 + 20 * j + 8), 0xA5A5A5A5u) << "packet " << j;
        for (uint32_t j = 0; j < 8; ++j) EXPECT_EQ(h.read32(kNumbers[r.n] + 168 + 20 * j + 8), 0xA5A5A5A5u) << "buffer 1's packet " << j;
    }
}

TEST_F(MeterHud, DrawingWritesOnlyTheCurrentCopies) {
    setup();
    std::vector<uint32_t> before;
    for (uint32_t a = 0x80168418; a < 0x80168C28; a += 4) before.push_back(h.read32(a));
    h.write16(gv_meter_value, 250);
    h.write16(gv_record_flash, 9);
    frame(0);
    for (const WriteRecord& w : h.writes_in(0x80168418, 0x80168C28)) {
        const uint32_t a = w.addr;
        auto in = [&](uint32_t base, uint32_t len) { return a >= base && a < base + len; };
        bool ok = in(gv_needle_value, 36) || in(gv_needle_best, 36) || in(gv_meter_record_label, 20) ||
                  in(gv_meter_label_top_r, 20) || in(gv_meter_label_bottom_r, 20) || in(gv_meter_dial, 20) ||
                  in(gv_meter_label_top, 20) || in(gv_meter_label_bottom, 20) || in(gv_meter_mode_panel, 12) ||
                  in(gv_meter_mode_font, 12);
        for (uint32_t rec : kNumbers) ok = ok || in(rec + 8, 80);
        EXPECT_TRUE(ok) << std::hex << a;
    }
}

}  // namespace
