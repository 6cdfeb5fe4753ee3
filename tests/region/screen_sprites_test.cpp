// The region program's packet-area cursor and 2D sprite builders (0x80101D1C, 0x80101F00,
// 0x801040CC, 0x80104A34, 0x80104A6C, 0x80104CD8 and the three empty routines), run from
// region_main in the reference host on synthetic image_rec entries and sprite groups.
#include "screen_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region_test;

class ScreenSprites : public ScreenHost {};

TEST_F(ScreenSprites, Exports) {
    for (uint32_t pc : {rg_sprite_list_draw, rg_sprite_draw, rg_group_draw_scaled, rg_banner_step, rg_sprite_draw_code,
                        rg_packet_reset, rg_empty_a, rg_empty_b, rg_empty_c}) {
        expect_exports(module(), {pc, {}});
        expect_refused_entry(h, pc, pc + 2, pc);
    }
}

TEST_F(ScreenSprites, CursorResetPicksTheBuffersArea) {
    struct Case {
        uint16_t buffer;
        uint32_t cursor;
    };
    for (const Case& c : {Case{0, 0x80135D58}, Case{1, 0x8013DD58}}) {
        SCOPED_TRACE(c.buffer);
        h.write16(gv_buffer, c.buffer);
        h.write32(gv_packet_ptr, 0x80150000);
        EXPECT_EQ(call(rg_packet_reset, {}), gv_packet_area);
        EXPECT_EQ(cursor(), c.cursor);
    }
}

TEST_F(ScreenSprites, EmptyRoutinesChangeNothing) {
    for (uint32_t pc : {rg_empty_a, rg_empty_b, rg_empty_c}) {
        SCOPED_TRACE(hex8(pc));
        h.set_reg(reg::v0, 0x1234);
        h.set_reg(reg::a0, 7);
        const size_t writes = h.writes().size();
        call(pc, {1, 2, 3, 4});
        EXPECT_EQ(h.reg(reg::v0), 0x1234u);
        EXPECT_EQ(h.writes().size(), writes);
    }
}

// One sprite and its draw-mode packet, both into the entry given; the sprite's size follows
// the image's colour depth, a position with bit 15 is centred on the rest.
TEST_F(ScreenSprites, SingleSprite) {
    struct Case {
        const char* what;
        uint16_t tpage;          // image 3's texture-page bits
        int16_t units;           // its width in VRAM units
        uint16_t height;
        uint32_t x, y, number;
        int16_t want_x, want_y;
        uint16_t want_w;
    };
    const Case cases[] = {
        {"4-bit", 0x0005, 8, 20, 100, 50, 3, 100, 50, 32},
        {"8-bit", 0x0085, 8, 20, 100, 50, 3, 100, 50, 16},
        {"15-bit", 0x0105, 8, 20, 100, 50, 3, 100, 50, 8},
        {"depth 3: no pixels", 0x0185, 8, 20, 100, 50, 3, 100, 50, 0},
        {"x centred", 0x0005, 8, 20, 0x80A0, 50, 3, 144, 50, 32},
        {"x plain", 0x0005, 8, 20, 0x00A0, 50, 3, 160, 50, 32},
        {"y centred, odd height", 0x0005, 8, 21, 100, 0x8064, 3, 100, 90, 32},
        {"centred on less than half", 0x0005, 8, 20, 0x8004, 0x8002, 3, -12, -8, 32},
        {"number: low half only", 0x0005, 8, 20, 100, 50, 0x50003, 100, 50, 32},
        {"negative width", 0x0005, -2, 20, 0x8000, 50, 3, 4, 50, 0xFFF8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        image(3, c.tpage, 0x7F00, c.units, c.height, 0x40, 0x80);
        h.write32(kArea + 4, 0xAABBCCDD);   // the colour bytes stay as they were
        const uint32_t v0 = call(rg_sprite_draw, {kEntry14, c.x, c.y, c.number});
        EXPECT_EQ(v0, kArea + 32);
        EXPECT_EQ(cursor(), kArea + 32);
        const Packet p = packet(kArea);
        EXPECT_EQ(p.len, 4);
        EXPECT_EQ(p.code, 0x65);
        EXPECT_EQ(h.read32(kArea + 4) & 0x00FFFFFF, 0x00BBCCDDu);
        EXPECT_EQ(p.x, c.want_x);
        EXPECT_EQ(p.y, c.want_y);
        EXPECT_EQ(p.uv, 0x8040);
        EXPECT_EQ(p.clut, 0x7F00);
        EXPECT_EQ(p.w, c.want_w);
        EXPECT_EQ(p.h, c.height);
        // sprite first, then the draw mode: the draw mode is drawn first
        EXPECT_EQ(link_pairs(), (std::vector<std::pair<uint32_t, uint32_t>>{{kEntry14, kArea}, {kEntry14, kArea + 20}}));
        ASSERT_EQ(fills().size(), 1u);
        const CallRecord f = fills()[0];
        EXPECT_EQ(f.arg(0), kArea + 20);
        EXPECT_EQ(f.arg(1), 0u);
        EXPECT_EQ(f.arg(2), 1u);
        EXPECT_EQ(f.arg(3), static_cast<uint32_t>(static_cast<int16_t>(c.tpage)));
        EXPECT_EQ(f.arg(4), 0u);
        EXPECT_LT(f.seq, links()[1].seq);
    }
}

// The texture-page bits go to the draw mode sign-extended; the code byte of the second
// builder is (mode | 0x64) & 0xFF.
TEST_F(ScreenSprites, SingleSpriteWithACode) {
    struct Case {
        uint32_t mode;
        uint8_t code;
    };
    const Case cases[] = {{0, 0x64}, {1, 0x65}, {2, 0x66}, {3, 0x67}, {0x1C, 0x7C}, {0xFF03, 0x67}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        fresh();
        image(5, 0x8105, 0x1234, 4, 16, 1, 2);
        EXPECT_EQ(call(rg_sprite_draw_code, {kEntry13, 0x8010, 0x8014, 5, c.mode}), kArea + 32);
        const Packet p = packet(kArea);
        EXPECT_EQ(p.code, c.code);
        EXPECT_EQ(p.x, 14);                          // 15-bit: 4 pixels wide
        EXPECT_EQ(p.y, 12);                          // 16 lines high
        EXPECT_EQ(p.w, 4);
        ASSERT_EQ(fills().size(), 1u);
        EXPECT_EQ(fills()[0].arg(3), 0xFFFF8105u);
        EXPECT_EQ(link_pairs().size(), 2u);
    }
}

// A list of a whole-image element and a part element: two sprites, two draw modes, 64 bytes,
// all into entry 13; the part's texture offsets wrap at 256 and it centres on the whole image.
TEST_F(ScreenSprites, SpriteList) {
    image(2, 0x0085, 0x0100, 10, 30, 0xF0, 0x10);   // 20 x 30
    image(7, 0x0005, 0x0200, 4, 8, 0x08, 0x09);     // 16 x 8
    constexpr uint32_t kList = 0x80160000;
    text(kList, {40, 50, 7, 0xFFFF,                  // whole image 7
                 0x8064, 0x8032, 2, 0x0020, 0x0030, 6, 12, 0});   // part of image 2, centred
    h.write16(kList + 22, 0);
    call(rg_sprite_list_draw, {kList});
    EXPECT_EQ(cursor(), kArea + 64);
    EXPECT_EQ(link_pairs(), (std::vector<std::pair<uint32_t, uint32_t>>{
                                {kEntry13, kArea}, {kEntry13, kArea + 20}, {kEntry13, kArea + 32}, {kEntry13, kArea + 52}}));
    const Packet a = packet(kArea), b = packet(kArea + 32);
    EXPECT_EQ(a.code, 0x65);
    EXPECT_EQ(a.len, 4);
    EXPECT_EQ(a.x, 40);
    EXPECT_EQ(a.y, 50);
    EXPECT_EQ(a.uv, 0x0908);
    EXPECT_EQ(a.w, 16);
    EXPECT_EQ(a.h, 8);
    EXPECT_EQ(a.clut, 0x0200);
    EXPECT_EQ(b.x, 100 - 10);                        // the whole image's width, 20
    EXPECT_EQ(b.y, 50 - 15);
    EXPECT_EQ(b.uv, 0x4010);                         // 0xF0 + 0x20 wraps, 0x10 + 0x30
    EXPECT_EQ(b.w, 6);
    EXPECT_EQ(b.h, 12);
    EXPECT_EQ(b.clut, 0x0100);
    ASSERT_EQ(fills().size(), 2u);
    EXPECT_EQ(fills()[0].arg(3), 0x0005u);
    EXPECT_EQ(fills()[1].arg(3), 0x0085u);
}

TEST_F(ScreenSprites, EmptySpriteListWritesNothing) {
    constexpr uint32_t kList = 0x80160000;
    text(kList, {0, 50, 7, 0xFFFF});
    call(rg_sprite_list_draw, {kList});
    EXPECT_EQ(cursor(), kArea);
    EXPECT_TRUE(links().empty());
    EXPECT_TRUE(fills().empty());
}

// The scaled group: one textured quad per entry of the group, scaled by sp+16 / 256, from
// image 17; no draw-mode packet.
TEST_F(ScreenSprites, ScaledGroup) {
    image(group_sheet, 0x0123, 0x4567, 64, 64, 0xF8, 0x20);
    groups({{{1, 1, 0, 0, 1, 1}},
            {},
            {{10, -8, 4, 6, 16, 20}, {30, 4, 0, 0, 8, 8}}});
    struct Case {
        uint32_t scale;
        int16_t l0, t0, r0, b0;   // first entry's corners
    };
    const Case cases[] = {
        {256, 110, 192, 126, 212},
        {128, 105, 196, 113, 206},
        {0xFFFF0200, 120, 184, 152, 224},   // low half 0x200: double size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        fresh();
        image(group_sheet, 0x0123, 0x4567, 64, 64, 0xF8, 0x20);
        call(rg_group_draw_scaled, {kEntry14, 100, 200, 0x10002, c.scale});
        EXPECT_EQ(cursor(), kArea + 80);
        EXPECT_TRUE(fills().empty());
        EXPECT_EQ(link_pairs(), (std::vector<std::pair<uint32_t, uint32_t>>{{kEntry14, kArea}, {kEntry14, kArea + 40}}));
        EXPECT_EQ(h.read32(kArea) & 0xFF000000, 0x09000000u);
        EXPECT_EQ(h.read8(kArea + 7), 0x2Du);
        EXPECT_EQ(h.read16(kArea + 14), 0x4567u);
        EXPECT_EQ(h.read16(kArea + 22), 0x0123u);
        const int16_t want[4][2] = {{c.l0, c.t0}, {c.r0, c.t0}, {c.l0, c.b0}, {c.r0, c.b0}};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(s16(kArea + 8 + 8 * i), want[i][0]);
            EXPECT_EQ(s16(kArea + 10 + 8 * i), want[i][1]);
        }
        // texture: u 0xF8 + 4 = 0xFC, + 16 wraps to 0x0C; v 0x20 + 6, + 20
        const uint8_t uv[4][2] = {{0xFC, 0x26}, {0x0C, 0x26}, {0xFC, 0x3A}, {0x0C, 0x3A}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(h.read8(kArea + 12 + 8 * i), uv[i][0]);
            EXPECT_EQ(h.read8(kArea + 13 + 8 * i), uv[i][1]);
        }
    }
}

TEST_F(ScreenSprites, EmptyScaledGroupWritesNothing) {
    groups({{{1, 1, 0, 0, 1, 1}}, {}});
    call(rg_group_draw_scaled, {kEntry14, 100, 200, 1, 256});
    EXPECT_EQ(cursor(), kArea);
    EXPECT_TRUE(links().empty());
}

// The banner step: a time draws gv_banner_list; a non-zero low half of a0 counts it down.
TEST_F(ScreenSprites, BannerStep) {
    constexpr uint32_t kList = 0x80160100;
    struct Case {
        const char* what;
        uint16_t time;
        uint32_t flag;
        uint16_t after;
        bool drawn;
    };
    const Case cases[] = {
        {"no banner", 0, 1, 0, false},
        {"shown, held", 5, 0, 5, true},
        {"shown, counted", 5, 1, 4, true},
        {"last frame", 1, 1, 0, true},
        {"flag's high half only", 5, 0x10000, 5, true},
        {"top of the count", 0xFFFF, 1, 0xFFFE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = h.calls_to(rg_sprite_list_draw).size();
        h.write16(gv_banner_time, c.time);
        h.write32(gv_banner_list, kList);
        h.set_reg(reg::v0, static_cast<uint32_t>(static_cast<int16_t>(c.time)));
        h.set_reg(reg::v1, c.time);
        call(rg_banner_step, {c.flag});
        EXPECT_EQ(h.read16(gv_banner_time), c.after);
        const auto draws = h.calls_to(rg_sprite_list_draw);
        ASSERT_EQ(draws.size(), before + (c.drawn ? 1 : 0));
        if (c.drawn) {
            EXPECT_EQ(draws.back().arg(0), kList);
        }
    }
}

}  // namespace
