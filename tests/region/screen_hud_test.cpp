// The region program's head-up display (0x80103A20) and sprite group panel (0x80103F14),
// run from region_main in the reference host with both player records' bar packets laid out
// as the player set-up builds them, a synthetic font, labels, sprite groups and banner list.
#include "host/testing/gpu_packets.h"
#include "screen_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region_test;
namespace pl = region_player_rec;

constexpr uint32_t kBanner = 0x80163000;

uint32_t player(int n) { return gv_region_players + region_player_size * static_cast<uint32_t>(n); }
uint32_t slot(int n, int s, int buffer) {
    return player(n) + pl::hud_tiles + hud_slot_size * static_cast<uint32_t>(s) + hud_copy_size * static_cast<uint32_t>(buffer);
}

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

class ScreenHud : public ScreenHost {
protected:
    void SetUp() override {
        ScreenHost::SetUp();
        glyph({'A', 1, 2, 0x1020, 10, 16});
        glyph({'B', -2, 0, 0x1030, 7, 16});
        image(30, 0x0005, 0x7000, 8, 16, 0, 0);   // 32 pixels wide
        image(4, 0x0005, 0x7100, 2, 8, 0, 0);
        label(0, 0x80162000, "B");
        label(1, 0x80162010, "AB");
        text(kBanner, {10, 20, 4, 0xFFFF, 0});
        lay_out_players();
        h.write16(gv_scene_flags, 0x0200);
    }
    // Both records as the player set-up leaves them: full bars, the five slots' packets in
    // both copies.
    void lay_out_players() {
        for (int n = 0; n < 2; ++n) {
            h.write16(player(n) + pl::mode, static_cast<uint16_t>(1 - n));
            h.write32(player(n) + pl::hud_vals, 0x4000);
            h.write32(player(n) + pl::hud_vals + 4, 0x4000);
            const Rgb colours[5] = {{240, 255, 64}, {224, 64, 0}, {200, 0, 0}, {1, 2, 3}, {4, 5, 6}};
            for (int s = 0; s < 5; ++s)
                for (int b = 0; b < 2; ++b) {
                    const uint32_t t = slot(n, s, b);
                    h.write32(t, 0x03000000);
                    // buffer 1's copies of slots 0-2 hold another colour: the edges blend buffer 0's
                    const Rgb c = (b == 1 && s < 3) ? Rgb{9, 9, 9} : colours[s];
                    h.write8(t + 4, c.r);
                    h.write8(t + 5, c.g);
                    h.write8(t + 6, c.b);
                    h.write8(t + 7, 0x60);
                    h.write16(t + 10, 200);
                    h.write16(t + 12, s >= 3 ? 1 : 0);
                    h.write16(t + 14, 6);
                }
        }
    }
    Rgb colour(uint32_t t) {
        return {static_cast<uint8_t>(h.read8(t + 4)), static_cast<uint8_t>(h.read8(t + 5)), static_cast<uint8_t>(h.read8(t + 6))};
    }
    // The bar packets linked, in linking order.
    std::vector<uint32_t> bar_links() const {
        std::vector<uint32_t> v;
        for (const auto& p : link_pairs())
            if (p.second >= gv_region_players && p.second < gv_region_players + 2 * region_player_size) v.push_back(p.second);
        return v;
    }
};

TEST_F(ScreenHud, Exports) {
    for (uint32_t pc : {rg_hud_draw, rg_group_draw}) {
        expect_exports(module(), {pc, {}});
        expect_refused_entry(h, pc, pc + 2, pc);
    }
}

// The round display needs bit 0x200 with 0x800, 0x100 and 0x10 clear; the banner is handled
// whatever the flags.
TEST_F(ScreenHud, Gate) {
    struct Case {
        uint16_t flags;
        bool shown;
    };
    const Case cases[] = {{0x0200, true}, {0x0600, true}, {0xF4EF, false}, {0xF6EF, true},
                          {0x0500, false}, {0x0300, false}, {0x0210, false}, {0x0A00, false}, {0x0000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.flags));
        fresh();
        h.write16(gv_scene_flags, c.flags);
        h.write16(gv_banner_time, 3);
        h.write32(gv_banner_list, kBanner);
        call(rg_hud_draw, {1});
        EXPECT_EQ(h.calls_to(rg_text_draw).size(), c.shown ? 2u : 0u);
        EXPECT_EQ(h.calls_to(rg_sprite_draw).size(), c.shown ? 1u : 0u);
        EXPECT_EQ(bar_links().size(), c.shown ? 6u : 0u);
        const auto banner = h.calls_to(rg_sprite_list_draw);
        ASSERT_EQ(banner.size(), 1u);
        EXPECT_EQ(banner[0].arg(0), kBanner);
        EXPECT_EQ(h.read16(gv_banner_time), 2u);
    }
}

// Names, bars, centre sprite and banner in that order: within entry 14 the packet linked
// last is drawn first, so the names lie over the bars and the bars over the centre sprite.
TEST_F(ScreenHud, OrderOfTheParts) {
    h.write16(gv_banner_time, 1);
    h.write32(gv_banner_list, kBanner);
    call(rg_hud_draw, {1});
    const auto draws = h.calls_to(rg_text_draw);
    ASSERT_EQ(draws.size(), 2u);
    for (const CallRecord& d : draws) {
        EXPECT_EQ(d.arg(1), kEntry14);
        EXPECT_EQ(d.arg(2), gv_font_table);
        EXPECT_EQ(d.arg(3), 0u);
        EXPECT_EQ(d.arg(4), 0x783Cu);
        EXPECT_EQ(d.arg(5), 5u);
    }
    const auto sprite = h.calls_to(rg_sprite_draw);
    ASSERT_EQ(sprite.size(), 1u);
    EXPECT_EQ(sprite[0].arg(0), kEntry14);
    EXPECT_EQ(sprite[0].arg(1), 0x80A0u);
    EXPECT_EQ(sprite[0].arg(2), 192u);
    EXPECT_EQ(sprite[0].arg(3), 30u);
    const auto banner = h.calls_to(rg_sprite_list_draw);
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_LT(draws[0].seq, draws[1].seq);
    // the links: name 0 (2 glyphs + draw mode), name 1 (1 + 1), the bars, the sprite, the banner
    const auto pairs = link_pairs();
    ASSERT_EQ(pairs.size(), 3u + 2u + 6u + 2u + 2u);
    for (size_t i = 0; i < 13; ++i) EXPECT_EQ(pairs[i].first, kEntry14) << i;
    EXPECT_EQ(pairs[13].first, kEntry13);
    EXPECT_EQ(pairs[14].first, kEntry13);
    const std::vector<uint32_t> bars(bar_links());
    EXPECT_EQ(bars, (std::vector<uint32_t>{slot(0, 0, 0), slot(0, 1, 0), slot(0, 2, 0), slot(1, 0, 0), slot(1, 1, 0),
                                           slot(1, 2, 0)}));
    EXPECT_EQ(packet(kArea).x, 9) << "player 0's name at 8";
    EXPECT_EQ(packet(kArea).y, 182);
    EXPECT_EQ(packet(kArea).clut, 0x783C + 3);
    EXPECT_EQ(packet(kArea + 52).x, 304) << "player 1's name ends at 312";
    EXPECT_EQ(packet(kArea + 84).x, 144) << "image 30 centred on 160";
    EXPECT_EQ(packet(kArea + 84).y, 192);
    EXPECT_EQ(h.read16(gv_banner_time), 0u) << "drawn once more as it counts down to 0";
}

// A frame in buffer 1 as the GPU walks its 2D table from entry 0: the banner in entry 13,
// then entry 14 from the packet linked last: the centre sprite under both bars, each bar's
// parts under its edge pixels, the names on top.
TEST_F(ScreenHud, FrameAsDrawn) {
    constexpr uint32_t kOt1 = kOt2d + 64;
    h.write16(gv_buffer, 1);
    h.write32(gv_ot2d, kOt1);
    clear_table(kOt1);
    call(rg_packet_reset, {});
    const uint32_t P = gv_packet_area + packet_area_size;
    for (int n = 0; n < 2; ++n) {
        h.write32(player(n) + pl::hud_vals, 0x2041);
        h.write32(player(n) + pl::hud_vals + 4, 0x3003);
    }
    h.write16(gv_banner_time, 10);
    h.write32(gv_banner_list, kBanner);
    call(rg_hud_draw, {1});
    // each packet's first command, in drawing order (a draw mode's second word is a no-op)
    psxhost::Recorded<uint32_t> drawn{"the packets drawn"};
    psxhost::Recorded<GpuPrim> prims{"the first commands of the packets drawn"};
    for (const GpuPrim& p : walk_ot(h, kOt1, 1)) {
        if (!drawn.empty() && drawn.back() == p.packet) continue;
        drawn.push_back(p.packet);
        prims.push_back(p);
    }
    std::vector<uint32_t> want = {P + 136, P + 116,                     // the banner: draw mode, sprite
                                  P + 104, P + 84};                     // the centre sprite
    for (int n = 1; n >= 0; --n)
        for (int s : {2, 1, 0, 4, 3}) want.push_back(slot(n, s, 1));
    for (uint32_t a : {P + 72, P + 52, P + 40, P + 20, P}) want.push_back(a);   // player 1's name, player 0's
    EXPECT_EQ(drawn, want);
    ASSERT_EQ(prims.size(), want.size());
    EXPECT_EQ(prims[0].kind, GpuPrim::Kind::DrawMode);
    EXPECT_EQ(prims[1].kind, GpuPrim::Kind::Sprite);
    EXPECT_EQ(prims[4].kind, GpuPrim::Kind::Rect);
    EXPECT_EQ(prims[4].v[0].x, 180 + 96);                              // player 1's rest of the bar
    EXPECT_EQ(prims[4].w, 32);
    EXPECT_EQ(prims[4].color, 0x090909u);                              // buffer 1's copy
    EXPECT_EQ(prims[15].kind, GpuPrim::Kind::Sprite);
    EXPECT_EQ(prims[15].v[0].x, 304);                                  // player 1's B
    EXPECT_EQ(prims[18].v[0].x, 9);                                    // player 0's A, drawn last
    EXPECT_EQ(cursor(), P + 148);
    EXPECT_EQ(h.read16(gv_banner_time), 9u);
}

// A name is at most 15 of its label's bytes; an empty name is the draw mode alone.
TEST_F(ScreenHud, Names) {
    struct Case {
        const char* what;
        std::string name;
        size_t glyphs;
    };
    const Case cases[] = {{"empty", "", 0},
                          {"fifteen", std::string(15, 'A'), 15},
                          {"sixteen: cut after fifteen", std::string(16, 'A'), 15},
                          {"twenty", std::string(20, 'A'), 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        label(7, 0x80162100, c.name);
        h.write16(player(0) + pl::mode, 7);
        call(rg_hud_draw, {0});
        const auto pairs = link_pairs();
        size_t sprites = 0;
        while (sprites < pairs.size() && h.read8(pairs[sprites].second + 7) == 0x65) ++sprites;
        EXPECT_EQ(sprites, c.glyphs);
        EXPECT_EQ(pairs[c.glyphs].second, kArea + 20 * static_cast<uint32_t>(c.glyphs)) << "then the draw mode";
    }
}

// The bar: value +76 is the value part, +80 the end of the trail, 128 units to a pixel; an
// edge pixel with a fraction is blended between its neighbours and linked before the parts.
TEST_F(ScreenHud, Bars) {
    struct Case {
        const char* what;
        int n;
        uint16_t buffer;
        uint32_t v0, v1;
        uint16_t w[3];
        int16_t x[5];
        bool edge3, edge4;
        Rgb c3, c4;
    };
    const Rgb old3{1, 2, 3}, old4{4, 5, 6};
    const Case cases[] = {
        {"full", 0, 0, 0x4000, 0x4000, {128, 0, 0}, {12, 12, 12, 11, 11}, false, false, old3, old4},
        {"full, player 1", 1, 0, 0x4000, 0x4000, {128, 0, 0}, {180, 308, 308, 308, 308}, false, false, old3, old4},
        {"three parts", 0, 0, 0x2000, 0x3000, {64, 32, 32}, {76, 44, 12, 75, 43}, false, false, old3, old4},
        {"value edge halfway", 1, 0, 0x2041, 0x4000, {64, 64, 0}, {180, 244, 308, 244, 308}, true, false, {232, 160, 32}, old4},
        {"trail edge, buffer 1", 0, 1, 0, 0x0102, {0, 2, 126}, {140, 138, 12, 139, 137}, false, true, old3, {201, 1, 0}},
        {"fraction 63", 0, 0, 0x007E, 0x007E, {0, 0, 128}, {140, 140, 12, 139, 139}, true, true, {240, 253, 63}, {224, 63, 0}},
        {"empty", 0, 0, 0, 0, {0, 0, 128}, {140, 140, 12, 139, 139}, false, false, old3, old4},
        {"-1: empty, no edge", 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, {0, 0, 128}, {140, 140, 12, 139, 139}, false, false, old3, old4},
        {"bit 16: empty", 1, 0, 0x10000, 0xFFFF0000, {0, 0, 128}, {180, 180, 180, 180, 180}, false, false, old3, old4},
        {"0xFFFF: 511 with bit 16 clear", 1, 0, 0xFFFE, 0xFFFE, {511, 0, static_cast<uint16_t>(128 - 511)},
         {180, 691, 691, 691, 691}, true, true, {240, 253, 63}, {224, 63, 0}},
        {"trail before the value: widths wrap", 1, 0, 0x4000, 0, {128, 0xFF80, 128}, {180, 308, 180, 308, 180}, false, false, old3, old4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        lay_out_players();
        h.write16(gv_buffer, c.buffer);
        h.write32(player(c.n) + pl::hud_vals, c.v0);
        h.write32(player(c.n) + pl::hud_vals + 4, c.v1);
        call(rg_hud_draw, {0});
        for (int s = 0; s < 3; ++s) EXPECT_EQ(h.read16(slot(c.n, s, c.buffer) + 12), c.w[s]) << "width " << s;
        for (int s = 0; s < 5; ++s) EXPECT_EQ(s16(slot(c.n, s, c.buffer) + 8), c.x[s]) << "x " << s;
        EXPECT_EQ(colour(slot(c.n, 3, c.buffer)), c.edge3 ? c.c3 : old3);
        EXPECT_EQ(colour(slot(c.n, 4, c.buffer)), c.edge4 ? c.c4 : old4);
        std::vector<uint32_t> want;
        for (int n = 0; n < 2; ++n) {
            if (n == c.n && c.edge3) want.push_back(slot(n, 3, c.buffer));
            if (n == c.n && c.edge4) want.push_back(slot(n, 4, c.buffer));
            for (int s = 0; s < 3; ++s) want.push_back(slot(n, s, c.buffer));
        }
        EXPECT_EQ(bar_links(), want);
        const int other = 1 - c.n;
        EXPECT_EQ(h.read16(slot(c.n, 0, 1 - c.buffer) + 12), 0u) << "the other buffer's copies are not touched";
        EXPECT_EQ(h.read16(slot(other, 0, c.buffer) + 12), 128u);
    }
}

TEST_F(ScreenHud, Banner) {
    struct Case {
        uint16_t flags, time;
        uint32_t flag;
        uint16_t after;
        bool drawn;
    };
    const Case cases[] = {
        {0x0200, 1, 1, 0, true},  {0x0200, 1, 0, 1, true},   {0x0200, 0, 1, 0, false},
        {0x0300, 1, 1, 0, true},  {0x0300, 5, 0x10000, 5, true}, {0x0300, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << hex8(c.flags) << " " << c.time << " " << c.flag);
        fresh();
        h.write16(gv_scene_flags, c.flags);
        h.write16(gv_banner_time, c.time);
        h.write32(gv_banner_list, kBanner);
        call(rg_hud_draw, {c.flag});
        EXPECT_EQ(h.read16(gv_banner_time), c.after);
        EXPECT_EQ(h.calls_to(rg_sprite_list_draw).size(), c.drawn ? 1u : 0u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The group panel: a sprite per entry of the group from image 17, then the draw mode.
TEST_F(ScreenHud, GroupPanel) {
    image(group_sheet, 0x8105, 0x4567, 64, 64, 0xF8, 0x20);
    groups({{{1, 1, 0, 0, 1, 1}},
            {{200, -8, 4, 6, 16, 20}, {30, 4, 0xF0, 0xFF, 8, 9}},
            {}});
    call(rg_group_draw, {kEntry14, 100, 50, 0x10001});
    EXPECT_EQ(cursor(), kArea + 52);
    EXPECT_EQ(link_pairs(), (std::vector<std::pair<uint32_t, uint32_t>>{{kEntry14, kArea}, {kEntry14, kArea + 20}, {kEntry14, kArea + 40}}));
    const Packet a = packet(kArea), b = packet(kArea + 20);
    EXPECT_EQ(h.read32(kArea) & 0xFF000000, 0x04000000u);
    EXPECT_EQ(a.code, 0x65);
    EXPECT_EQ(a.x, 300);
    EXPECT_EQ(a.y, 42);
    EXPECT_EQ(a.uv, 0x26FC);
    EXPECT_EQ(a.w, 16);
    EXPECT_EQ(a.h, 20);
    EXPECT_EQ(a.clut, 0x4567);
    EXPECT_EQ(b.x, 130);
    EXPECT_EQ(b.y, 54);
    EXPECT_EQ(b.uv, 0x1FE8);   // u 0xF8 + 0xF0, v 0x20 + 0xFF, each modulo 256
    ASSERT_EQ(fills().size(), 1u);
    EXPECT_EQ(fills()[0].arg(0), kArea + 40);
    EXPECT_EQ(fills()[0].arg(3), 0xFFFF8105u);
    EXPECT_EQ(fills()[0].arg(4), 0u);

    fresh();
    call(rg_group_draw, {kEntry13, 100, 50, 2});
    EXPECT_EQ(cursor(), kArea + 12) << "an empty group: the draw mode alone";
    EXPECT_EQ(link_pairs(), (std::vector<std::pair<uint32_t, uint32_t>>{{kEntry13, kArea}}));
}

}  // namespace
