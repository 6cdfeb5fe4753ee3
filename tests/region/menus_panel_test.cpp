// The panel box drawer with its wrapper (0x80114DD4, 0x801180CC) and the arrow drawer
// (0x80115170), run from region_main in the reference host: the packets each style builds,
// their places around the rectangle, the order the GPU meets them and the draw modes.
#include "host/testing/gpu_packets.h"
#include "menus_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region_test;

constexpr uint32_t kEntry = kEntry14;

class MenusPanel : public MenusHost {
protected:
    void panel(uint32_t style, uint32_t entry = kEntry) { call(rg_panel_draw, {kRect, entry, style}); }
    void arrows(uint32_t style) { call(rg_arrows_draw, {kRect, kEntry13, style}); }
    psxhost::Recorded<uint32_t> linked() const {
        psxhost::Recorded<uint32_t> v{"the packets linked"};
        for (const auto& p : link_pairs()) v.push_back(p.second);
        return v;
    }
    // A polyline's three points.
    std::vector<int16_t> line(uint32_t a) {
        return {s16(a + 8), s16(a + 10), s16(a + 12), s16(a + 14), s16(a + 16), s16(a + 18)};
    }
    // A tile_packet's place and size.
    std::vector<int16_t> box(uint32_t a) { return {s16(a + 8), s16(a + 10), s16(a + 12), s16(a + 14)}; }
};

TEST_F(MenusPanel, Exports) {
    for (uint32_t pc : {rg_panel_draw, rg_arrows_draw, rg_menu_list_draw, rg_panel_draw_text, rg_menu_step}) {
        expect_exports(module(), {pc, {}});
        expect_refused_entry(h, pc, pc + 2, pc);
    }
}

// Each style bit adds its packets, all linked into the one entry as they are built; bits
// 8-11 pick the frame's colour and no other bit is read.
TEST_F(MenusPanel, StyleBitsChooseTheParts) {
    struct Case {
        uint32_t style;
        std::vector<uint32_t> at;   // packets linked, by offset from the cursor, in order
        uint32_t frame_word;        // the frame's command word, when it is drawn
    };
    const Case cases[] = {
        {0, {0}, 0},
        {menu::style_shade, {0, 16}, 0},
        {menu::style_frame, {0, 16, 32, 48, 64}, 0x60204080},
        {menu::style_outline, {0, 24, 48}, 0},
        {7, {0, 16, 32, 48, 64, 80, 104, 128}, 0x60204080},
        {menu::style_full, {0, 16, 32, 48, 64, 80, 104, 128}, 0x60204080},   // bit 3 adds nothing
        {0x10F, {0, 16, 32, 48, 64, 80, 104, 128}, 0x600A0B0C},             // the second colour
        {0xFFFF00F8, {0}, 0},                                                 // none of the read bits
        {0xFFFF01F2, {0, 16, 32, 48, 64}, 0x600A0B0C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.style));
        fresh();
        rect(40, 30, 120, 60);
        panel(c.style);
        std::vector<uint32_t> want;
        for (uint32_t o : c.at) want.push_back(kArea + o);
        EXPECT_EQ(linked(), want);
        for (const auto& l : link_pairs()) EXPECT_EQ(l.first, kEntry);
        EXPECT_EQ(cursor(), kArea + c.at.back() + draw_mode_packet_size);
        EXPECT_EQ(h.reg(reg::v0), cursor()) << "v0 is left holding the cursor";
        if (c.frame_word) {
            const uint32_t top = kArea + ((c.style & menu::style_shade) ? 16 : 0);
            for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(h.read32(top + 16 * i + 4), c.frame_word) << i;
        }
        ASSERT_EQ(fills().size(), 1u);
        EXPECT_EQ(fills()[0].arg(0), kArea + c.at.back());
    }
}

// The parts around a rectangle of width and height 0 at (100, 50), the draw mode last.
TEST_F(MenusPanel, PartsAroundTheRectangle) {
    rect(100, 50, 0, 0);
    panel(menu::style_full);
    const uint32_t P = kArea;
    EXPECT_EQ(h.read8(P + 3), 3u);
    EXPECT_EQ(h.read32(P + 4), tile_packet::shade_box);
    EXPECT_EQ(box(P), (std::vector<int16_t>{94, 48, 12, 4}));         // the shade
    EXPECT_EQ(box(P + 16), (std::vector<int16_t>{90, 47, 20, 1}));    // top
    EXPECT_EQ(box(P + 32), (std::vector<int16_t>{90, 52, 20, 1}));    // bottom
    EXPECT_EQ(box(P + 48), (std::vector<int16_t>{90, 48, 4, 4}));     // left
    EXPECT_EQ(box(P + 64), (std::vector<int16_t>{106, 48, 4, 4}));    // right
    for (uint32_t a : {P + 16, P + 32, P + 48, P + 64}) EXPECT_EQ(h.read8(a + 3), 3u);
    for (uint32_t a : {P + 80, P + 104}) {
        EXPECT_EQ(h.read8(a + 3), 5u);
        EXPECT_EQ(h.read32(a + 4), panel_line::command);
        EXPECT_EQ(h.read32(a + 20), polyline_end);
    }
    EXPECT_EQ(line(P + 80), (std::vector<int16_t>{89, 46, 110, 46, 110, 53}));   // top and right edges
    EXPECT_EQ(line(P + 104), (std::vector<int16_t>{89, 46, 89, 53, 110, 53}));   // left and bottom edges
    EXPECT_EQ(h.read32(P + 132), gp0_cmd_draw_mode | 0x205);                     // dither, page bits 5
    EXPECT_EQ(h.read32(P + 136), 0u);
    const CallRecord f = fills()[0];
    EXPECT_EQ(std::vector<uint32_t>({f.arg(1), f.arg(2), f.arg(3), f.arg(4)}), (std::vector<uint32_t>{0, 1, 5, 0}));
}

// As the GPU meets them: the draw mode first, the outline, the frame, the shade last, each
// band touching the shade and the outline one pixel outside the frame.
TEST_F(MenusPanel, DrawnInReverseOrderOfBuilding) {
    rect(40, 30, 120, 60);
    panel(menu::style_full);
    psxhost::Recorded<GpuPrim> prims{"the first commands of the packets drawn"};
    for (const GpuPrim& p : walk_ot(h, kOt2d, 1))   // each packet's first command
        if (prims.empty() || prims.back().packet != p.packet) prims.push_back(p);
    ASSERT_EQ(prims.size(), 8u);
    using K = GpuPrim::Kind;
    const K kinds[] = {K::DrawMode, K::PolyLine, K::PolyLine, K::Rect, K::Rect, K::Rect, K::Rect, K::Rect};
    const uint32_t at[] = {128, 104, 80, 64, 48, 32, 16, 0};
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(prims[i].kind, kinds[i]);
        EXPECT_EQ(prims[i].packet, kArea + at[i]);
    }
    EXPECT_TRUE(prims[7].semi_transparent);
    EXPECT_EQ(prims[7].color, 0u);
    EXPECT_FALSE(prims[3].semi_transparent);
    EXPECT_EQ(prims[3].color, 0x204080u);
    EXPECT_EQ(prims[7].v[0].x, 34);
    EXPECT_EQ(prims[7].w, 132);
    EXPECT_EQ(prims[4].v[0].x + prims[4].w, prims[7].v[0].x) << "the left band ends where the shade starts";
    EXPECT_EQ(prims[3].v[0].x, prims[7].v[0].x + prims[7].w) << "the right band starts where it ends";
    EXPECT_EQ(prims[6].v[0].y + 1, prims[7].v[0].y);
    EXPECT_EQ(prims[5].v[0].y, prims[7].v[0].y + prims[7].h);
    ASSERT_EQ(prims[1].v.size(), 3u);
    ASSERT_EQ(prims[2].v.size(), 3u);
    const std::vector<int16_t> second = {prims[1].v[1].x, prims[1].v[1].y}, first = {prims[2].v[1].x, prims[2].v[1].y};
    EXPECT_EQ(second, (std::vector<int16_t>{29, 93})) << "the second line, built last: by the left edge";
    EXPECT_EQ(first, (std::vector<int16_t>{170, 26})) << "the first: by the top edge";
}

// Coordinates are stored as their low 16 bits.
TEST_F(MenusPanel, CoordinatesWrap) {
    rect(-32768, 32767, 32767, 0);
    panel(menu::style_full);
    EXPECT_EQ(h.read16(kArea + 8), 32762u);                          // -32768 - 6
    EXPECT_EQ(h.read16(kArea + 10), 32765u);
    EXPECT_EQ(h.read16(kArea + 12), static_cast<uint16_t>(32767 + 12));
    EXPECT_EQ(h.read16(kArea + 32 + 10), static_cast<uint16_t>(32767 + 2));   // the bottom line
    EXPECT_EQ(h.read16(kArea + 64 + 8), static_cast<uint16_t>(-32768 + 32767 + 6));
}

// The saved registers and the stack come back; every guest call returns where the routine
// resumes.
TEST_F(MenusPanel, RegistersAndResumePoints) {
    for (unsigned r : {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5}) h.set_reg(r, 0x5A000000 + r);
    rect(10, 20, 30, 40);
    panel(menu::style_full);
    for (unsigned r : {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5}) EXPECT_EQ(h.reg(r), 0x5A000000u + r);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    std::vector<std::pair<uint32_t, uint32_t>> calls;
    for (const CallRecord& c : h.calls()) calls.push_back({c.pc, c.ra});
    const std::vector<std::pair<uint32_t, uint32_t>> want = {
        {rg_ot_link, 0x80114E7C},        {rg_ot_link, 0x80114EE8},        {rg_ot_link, 0x80114F48},
        {rg_ot_link, 0x80114FA0},        {rg_ot_link, 0x80114FFC},        {rg_polyline3_init, 0x80115024},
        {rg_ot_link, 0x8011508C},        {rg_polyline3_init, 0x801150A4}, {rg_ot_link, 0x8011510C},
        {rg_draw_mode_packet, 0x80115134}, {rg_ot_link, 0x80115140}};
    EXPECT_EQ(calls, want);
}

// The wrapper: the full style into the text entry of gv_ot2d.
TEST_F(MenusPanel, WrapperDrawsTheFullBoxIntoTheTextEntry) {
    rect(100, 50, 0, 0);
    call(rg_panel_draw_text, {kRect});
    const auto p = h.calls_to(rg_panel_draw);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(std::vector<uint32_t>({p[0].arg(0), p[0].arg(1), p[0].arg(2)}),
              (std::vector<uint32_t>{kRect, kEntry14, menu::style_full}));
    EXPECT_EQ(p[0].ra, 0x801180E4u);
    EXPECT_EQ(cursor(), kArea + panel_bytes_full);
    EXPECT_EQ(box(kArea), (std::vector<int16_t>{94, 48, 12, 4}));
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// ---- the arrows ----

// The demonstration screen's rectangle with both arrows: the left one at its (u, v), the
// right one 12 texels on, the draw mode in the image's page.
TEST_F(MenusPanel, ArrowsBesideTheRectangle) {
    rect(172, 49, 12, 16);
    for (unsigned r : {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5}) h.set_reg(r, 0x5A000000 + r);
    arrows(menu::arrow_left | menu::arrow_right);
    EXPECT_EQ(linked(), (std::vector<uint32_t>{kArea, kArea + 20, kArea + 40}));
    for (const auto& l : link_pairs()) EXPECT_EQ(l.first, kEntry13);
    const Packet left = packet(kArea), right = packet(kArea + 20);
    EXPECT_EQ(h.read32(kArea + 4), arrow_sprite::command);
    EXPECT_EQ(h.read32(kArea + 24), arrow_sprite::command);
    for (const Packet& p : {left, right}) {
        EXPECT_EQ(p.len, 4);
        EXPECT_EQ(p.y, 48);
        EXPECT_EQ(p.clut, 0x7A40);
        EXPECT_EQ(p.w, 12);
        EXPECT_EQ(p.h, 18);
    }
    EXPECT_EQ(left.x, 146);
    EXPECT_EQ(right.x, 198);
    EXPECT_EQ(left.uv, 0x2040);
    EXPECT_EQ(right.uv, 0x204C);
    EXPECT_EQ(h.read32(kArea + 44), gp0_cmd_draw_mode | 0x115);
    EXPECT_EQ(h.read32(kArea + 48), 0u);
    EXPECT_EQ(cursor(), kArea + 52);
    EXPECT_EQ(h.reg(reg::v0), cursor());
    for (unsigned r : {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5}) EXPECT_EQ(h.reg(r), 0x5A000000u + r);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    std::vector<uint32_t> ras;
    for (const CallRecord& c : h.calls()) ras.push_back(c.ra);
    EXPECT_EQ(ras, (std::vector<uint32_t>{0x80115230, 0x801152C4, 0x801152EC, 0x801152F8}));
}

// Each style bit draws its arrow; the draw mode comes always.
TEST_F(MenusPanel, ArrowStyles) {
    struct Case {
        uint32_t style;
        std::vector<int16_t> xs;   // of the sprites linked
    };
    const Case cases[] = {{0, {}}, {1, {146}}, {2, {198}}, {3, {146, 198}}, {0xFFFFFFFC, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.style));
        fresh();
        rect(172, 49, 12, 16);
        arrows(c.style);
        const auto l = linked();
        ASSERT_EQ(l.size(), c.xs.size() + 1);
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_EQ(l[i], kArea + 20 * i);
            EXPECT_EQ(packet(l[i]).x, c.xs[i]);
        }
        EXPECT_EQ(l.back(), kArea + 20 * c.xs.size());
        EXPECT_EQ(cursor(), l.back() + draw_mode_packet_size);
    }
}

// The arrows' top centres 18 pixels on the middle line; the height is halved toward minus
// infinity; the right arrow's u wraps at 8 bits; the page word goes to the draw mode
// sign-extended and is masked there.
TEST_F(MenusPanel, ArrowPlacesAndTexture) {
    struct Case {
        int16_t y, hgt;
        uint8_t u;
        uint16_t tpage;
        int16_t top;
        uint8_t right_u;
        uint32_t page_arg, mode;
    };
    const Case cases[] = {
        {10, 5, 64, 0x0115, 3, 76, 0x115, 0x115},
        {10, -3, 64, 0x0115, -1, 76, 0x115, 0x115},
        {10, 0, 243, 0x0115, 1, 255, 0x115, 0x115},
        {10, 1, 244, 0x0115, 1, 0, 0x115, 0x115},
        {10, 2, 250, 0x8F1F, 2, 6, 0xFFFF8F1F, 0x91F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << " " << c.hgt << " u " << int(c.u));
        fresh();
        image(arrow_image, c.tpage, 0x7A40, 6, 18, c.u, 32);
        rect(172, c.y, 12, c.hgt);
        arrows(3);
        EXPECT_EQ(packet(kArea).y, c.top);
        EXPECT_EQ(packet(kArea + 20).y, c.top);
        EXPECT_EQ(h.read8(kArea + 12), c.u);
        EXPECT_EQ(h.read8(kArea + 32), c.right_u);
        ASSERT_EQ(fills().size(), 1u);
        EXPECT_EQ(std::vector<uint32_t>({fills()[0].arg(1), fills()[0].arg(2), fills()[0].arg(3), fills()[0].arg(4)}),
                  (std::vector<uint32_t>{0, 0, c.page_arg, 0}));
        EXPECT_EQ(h.read32(kArea + 44), gp0_cmd_draw_mode | c.mode);
    }
}

}  // namespace
