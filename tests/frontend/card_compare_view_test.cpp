// The card comparison view: composer 0x8013E290, icons 0x8013E438 with their animation step
// 0x8013EB14, button marks 0x8013EBD0 and value rows 0x8013E604, run from the frontend
// module in the reference host on synthetic overlay data (icon, row, animation and glyph
// records), and checked on the packets they link into ordering-table entry 0 of the current
// frame buffer. Stand-ins: the routines of other parts of the front end that the composer
// calls (the two text lines 0x8013FEA0, the framed window 0x80136160, the backdrop
// 0x80139A68), which only record their arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "guest/frontend/records.h"
#include "guest/frontend/card_loops.h"
#include "guest/frontend/card_view.h"
#include "guest/records.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/guest_data.h"
#include "host/testing/psxhost_gtest.h"
#include "resident_words.h"

namespace {

using namespace fetest;
using namespace psxhost;

constexpr uint32_t composer = 0x8013E290;
constexpr uint32_t icons_draw = 0x8013E438;
constexpr uint32_t value_rows = 0x8013E604;
constexpr uint32_t icon_anim = 0x8013EB14;
constexpr uint32_t button_marks = 0x8013EBD0;
constexpr uint32_t view_texts = 0x8013FEA0;
constexpr uint32_t framed_window = 0x80136160;
constexpr uint32_t backdrop = 0x80139A68;

constexpr uint32_t entry0(uint32_t i) { return gv_main + main_rec::buf + frame_buf_rec::size * (i & 1) + frame_buf_rec::ot; }
constexpr uint32_t kPackets = 0x80110000;
constexpr uint32_t kPacketAreaSize = 0x1000;
constexpr uint8_t kMarker = 0xCC;
// A packet linked at entry 0 before the view: a lone draw mode.
constexpr uint32_t kBefore = 0x80109000;
constexpr uint32_t kBeforeMode = 0x000123;

uint32_t icon_addr(uint32_t i) { return fe_card_icons + card_sprite_rec::size * i; }
uint32_t row_addr(uint32_t i) { return fe_card_value_rows + card_sprite_rec::size * i; }
uint32_t anim_addr(uint32_t i) { return fe_card_icon_anims + card_anim_rec::size * i; }
uint32_t glyph_addr(uint32_t i) { return fe_card_glyphs + card_glyph_rec::size * i; }

class CardView : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        h.stand_in_value(view_texts, 0, "card view texts");
        h.stand_in_value(framed_window, 0, "framed window");
        h.stand_in_value(backdrop, 0, "backdrop");
        h.write32(kBefore, 0x01FFFFFF);
        h.write32(kBefore + 4, 0xE1000000 | kBeforeMode);
        frame(0);
        for (uint32_t i = 0; i < fe_card_icon_anim_count; ++i) {
            // Animations that do not advance in a test's first few frames.
            GuestRecord(h, anim_addr(i)).set16(card_anim_rec::sprite, i).set16(card_anim_rec::frames, 4)
                .set16(card_anim_rec::delay, 1000);
        }
    }

    // A fresh frame on buffer b: entry 0 holds only kBefore, an empty packet area.
    void frame(uint32_t b) {
        h.clear_records();
        h.write32(buf_index, b);
        h.write32(entry0(b), kBefore & 0xFFFFFF);
        h.write32(entry0(b ^ 1), 0x00FFFFFF);
        h.fill(kPackets, kPacketAreaSize, kMarker);
        h.write32(packet_ptr, kPackets);
    }

    void lit_state(uint32_t page, uint32_t choice) {
        h.write16(fe_card_page, page);
        h.write32(fe_card_choice, choice);
    }

    // Entry 0 of buffer b in drawing order, without kBefore (checked to come last).
    psxhost::Recorded<GpuPrim> drawn(uint32_t b) {
        auto prims = walk_ot(h, entry0(b), 1);
        EXPECT_FALSE(prims.empty());
        if (prims.empty()) return prims;
        EXPECT_EQ(prims.back().packet, kBefore);
        EXPECT_EQ(h.read32(entry0(b ^ 1)), 0x00FFFFFFu) << "the other buffer's entry 0";
        prims.pop_back();
        return prims;
    }

    // Colour bytes +4..+6 of the sprite packet at p: the marker when not written.
    std::vector<uint8_t> colour_bytes(uint32_t p) { return h.read_bytes(p + 4, 3); }
};

bool lit(const GpuPrim& p) { return p.code == 0x65; }

// ---- icons ----

class CardViewIcons : public CardView {
protected:
    void SetUp() override {
        CardView::SetUp();
        for (uint32_t i = 0; i < fe_card_icon_count; ++i) {
            const int32_t group = i == 7 ? -1 : static_cast<int32_t>(i % 3);
            GuestRecord(h, icon_addr(i))
                .set16(card_sprite_rec::group, static_cast<uint32_t>(group))
                .set16(card_sprite_rec::tpage_x, 64 * i)
                .set16(card_sprite_rec::tpage_y, i % 2 ? 256 : 0)
                .set16(card_sprite_rec::clut_x, 16 * i + 5)
                .set16(card_sprite_rec::clut_y, 480 + i)
                .set16(card_sprite_rec::x, 10 * i)
                .set16(card_sprite_rec::y, 200 - i)
                .set16(card_sprite_rec::w, 16 + i)
                .set16(card_sprite_rec::h, 24 - i)
                .set8(card_sprite_rec::u, 8 * i)
                .set8(card_sprite_rec::u + 1, 0xEE)
                .set16(card_sprite_rec::v, 0xAB00 | (4 * i));
        }
    }
};

TEST_F(CardViewIcons, EachIconIsASpriteWithItsDrawModeRightBeforeIt) {
    lit_state(28, 0);
    for (uint32_t b : {0u, 1u}) {
        SCOPED_TRACE(b);
        frame(b);
        EXPECT_EQ(h.call(icons_draw), 0u);
        EXPECT_EQ(h.read32(packet_ptr), kPackets + 28 * fe_card_icon_count);
        const auto prims = drawn(b);
        ASSERT_EQ(prims.size(), 2 * fe_card_icon_count);
        for (uint32_t k = 0; k < fe_card_icon_count; ++k) {
            const uint32_t i = fe_card_icon_count - 1 - k;   // record 19 is met first
            SCOPED_TRACE(i);
            const GpuPrim& mode = prims[2 * k];
            const GpuPrim& s = prims[2 * k + 1];
            const uint32_t p = kPackets + 28 * i;
            EXPECT_EQ(mode.packet, p + 20);
            EXPECT_EQ(s.packet, p);
            EXPECT_EQ(h.read8(p + 3), 4u);
            EXPECT_EQ(h.read8(p + 23), 1u);
            ASSERT_EQ(mode.kind, GpuPrim::Kind::DrawMode);
            const uint32_t tx = 64 * i, ty = i % 2 ? 256 : 0;
            EXPECT_EQ(mode.mode, 0x200u | ((tx & 0x3FF) >> 6) | ((ty & 0x100) >> 4));
            ASSERT_EQ(s.kind, GpuPrim::Kind::Sprite);
            EXPECT_EQ(s.v[0].x, static_cast<int>(10 * i));
            EXPECT_EQ(s.v[0].y, static_cast<int>(200 - i));
            EXPECT_EQ(s.w, 16 + i);
            EXPECT_EQ(s.h, 24 - i);
            EXPECT_EQ(s.v[0].u, 8 * i);
            EXPECT_EQ(s.v[0].v, 4 * i);            // the low byte of the v field
            EXPECT_EQ(s.clut, static_cast<uint16_t>(((480 + i) << 6) | (((16 * i + 5) >> 4) & 0x3F)));
        }
    }
}

TEST_F(CardViewIcons, TexturePageBitsOfTheDrawModes) {
    struct Page {
        uint32_t x, y, bits;
    };
    const std::vector<Page> pages = {
        {448, 256, 0x17}, {640, 0, 0x0A}, {960, 512, 0x80F}, {1088, 0, 0x01}, {0, 768, 0x810}, {1023, 1023, 0x81F},
    };
    lit_state(0, 0);
    for (const Page& pg : pages) {
        SCOPED_TRACE(testing::Message() << pg.x << "," << pg.y);
        GuestRecord(h, icon_addr(0)).set16(card_sprite_rec::tpage_x, pg.x).set16(card_sprite_rec::tpage_y, pg.y);
        frame(0);
        h.call(icons_draw);
        const auto prims = drawn(0);
        ASSERT_EQ(prims.size(), 40u);
        EXPECT_EQ(prims[38].mode, 0x200u | pg.bits);
    }
}

struct LitCase {
    const char* name;
    uint32_t page;
    uint32_t choice;
    int32_t lit_group;     // the group whose icons are lit; 99 = none
};

TEST_F(CardViewIcons, OnlyTheChosenGroupIsLitAndOnlyOnPage29) {
    const std::vector<LitCase> cases = {
        {"page 29, choice 1", 29, 1, 1},
        {"page 29, choice 0", 29, 0, 0},
        {"page 29, choice -1 matches group -1", 29, 0xFFFFFFFFu, -1},
        {"page 29, choice 0xFFFF matches nothing (groups are sign-extended)", 29, 0xFFFF, 99},
        {"page 29, a choice no group has", 29, 5, 99},
        {"another page", 28, 1, 99},
        {"page 29 plus 65536 in the choice's word", 29, 0x10001, 99},
        {"a page whose low byte is 29", 0x011D, 1, 99},
    };
    for (const LitCase& c : cases) {
        SCOPED_TRACE(c.name);
        frame(0);
        lit_state(c.page, c.choice);
        h.call(icons_draw);
        const auto prims = drawn(0);
        ASSERT_EQ(prims.size(), 40u);
        for (uint32_t k = 0; k < fe_card_icon_count; ++k) {
            const uint32_t i = fe_card_icon_count - 1 - k;
            const int32_t group = i == 7 ? -1 : static_cast<int32_t>(i % 3);
            const GpuPrim& s = prims[2 * k + 1];
            SCOPED_TRACE(i);
            if (group == c.lit_group) {
                EXPECT_EQ(s.code, 0x65);
                EXPECT_EQ(colour_bytes(s.packet), std::vector<uint8_t>(3, kMarker));
            } else {
                EXPECT_EQ(s.code, 0x64);
                EXPECT_EQ(colour_bytes(s.packet), std::vector<uint8_t>(3, 48));
            }
        }
    }
}

TEST_F(CardViewIcons, TheAnimationStepRunsAfterTheIconsAreDrawn) {
    // An animation that changes icon 3's v on this call: the packets show the old v.
    GuestRecord(h, anim_addr(0)).set16(card_anim_rec::sprite, 3).set16(card_anim_rec::delay, 0)
        .set16(card_anim_rec::v_step, 16).set16(card_anim_rec::v_base, 100);
    lit_state(0, 0);
    h.call(icons_draw);
    const auto steps = h.calls_to(icon_anim);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].arg(0), 1u);
    const auto prims = drawn(0);
    EXPECT_EQ(prims[2 * (fe_card_icon_count - 1 - 3) + 1].v[0].v, 12);
    EXPECT_EQ(GuestRecord(h, icon_addr(3)).u16(card_sprite_rec::v), 116u);
    // The cursor was stored before the call.
    auto stores = h.writes_in(packet_ptr, packet_ptr + 4);
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_LT(stores[0].seq, steps[0].seq);
}

// ---- the animation step ----

struct AnimCase {
    const char* name;
    int32_t delay;
    int32_t frames;
    uint32_t frame, tick;                // before
    uint32_t v_step, v_base;
    int calls;
    uint32_t frame_after, tick_after;
    int32_t v_after;                     // the icon's v, or -1: not written
};

TEST_F(CardView, AnimationStepAdvancesFramesAfterTheDelay) {
    const std::vector<AnimCase> cases = {
        {"delay 0: every call", 0, 3, 0, 0, 8, 40, 1, 1, 0, 48},
        {"delay 0 wraps from frames - 1", 0, 3, 2, 0, 8, 40, 1, 0, 0, 40},
        {"negative delay: every call", -5, 3, 1, 0, 8, 40, 1, 2, 0, 56},
        {"delay 3: not on the third call", 3, 5, 1, 0, 8, 40, 3, 1, 3, -1},
        {"delay 3: on the fourth", 3, 5, 1, 0, 8, 40, 4, 2, 0, 56},
        {"delay 3, eight calls: two frames", 3, 5, 1, 0, 8, 40, 8, 3, 0, 64},
        {"one frame: stays 0, v rewritten", 0, 1, 0, 0, 8, 40, 1, 0, 0, 40},
        {"a frame at or past frames wraps", 0, 4, 7, 0, 8, 40, 1, 0, 0, 40},
        {"v keeps the low 16 bits", 0, 9, 1, 0, 0xFFFF, 0x0010, 1, 2, 0, 0x000E},
        {"tick read as s16", 5, 3, 0, 0xFFF0, 8, 40, 1, 0, 0xFFF1, -1},
    };
    for (const AnimCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t i = 0; i < fe_card_icon_anim_count; ++i) {
            GuestRecord(h, anim_addr(i)).set16(card_anim_rec::sprite, 5 + i).set16(card_anim_rec::v_step, c.v_step)
                .set16(card_anim_rec::frame, c.frame).set16(card_anim_rec::frames, static_cast<uint32_t>(c.frames))
                .set16(card_anim_rec::tick, c.tick).set16(card_anim_rec::delay, static_cast<uint32_t>(c.delay))
                .set16(card_anim_rec::v_base, c.v_base);
        }
        // Record 2 never changes: the records are stepped one by one.
        GuestRecord(h, anim_addr(2)).set16(card_anim_rec::delay, 30000).set16(card_anim_rec::tick, 0);
        for (uint32_t i = 0; i < fe_card_icon_count; ++i) GuestRecord(h, icon_addr(i)).set16(card_sprite_rec::v, 0x7777);
        for (int n = 0; n < c.calls; ++n) EXPECT_EQ(h.call(icon_anim, {0xDEAD}), 0u);
        for (uint32_t i = 0; i < fe_card_icon_anim_count; ++i) {
            SCOPED_TRACE(i);
            const GuestRecord a(h, anim_addr(i));
            const uint32_t v = GuestRecord(h, icon_addr(5 + i)).u16(card_sprite_rec::v);
            if (i == 2) {
                EXPECT_EQ(a.u16(card_anim_rec::frame), c.frame);
                EXPECT_EQ(a.u16(card_anim_rec::tick), static_cast<uint32_t>(c.calls));
                EXPECT_EQ(v, 0x7777u);
                continue;
            }
            EXPECT_EQ(a.u16(card_anim_rec::frame), c.frame_after);
            EXPECT_EQ(a.u16(card_anim_rec::tick), c.tick_after);
            EXPECT_EQ(v, c.v_after < 0 ? 0x7777u : static_cast<uint32_t>(c.v_after));
            EXPECT_EQ(a.u16(card_anim_rec::v_base), c.v_base);
            EXPECT_EQ(a.u16(card_anim_rec::sprite), 5 + i);
        }
        // Nothing but the animation records and the icons' v fields is written.
        for (const WriteRecord& w : h.writes()) {
            const bool anim = w.norm >= fe_card_icon_anims && w.norm < fe_card_icon_anims + 56;
            const bool icon_v = w.norm >= fe_card_icons && w.norm < fe_card_icons + 440 &&
                                (w.norm - fe_card_icons) % card_sprite_rec::size == card_sprite_rec::v && w.width == 2;
            EXPECT_TRUE(anim || icon_v) << std::hex << w.norm;
        }
        h.clear_records();
    }
}

// ---- button marks ----

TEST_F(CardView, ButtonMarksAreTwoSpritesAfterOneDrawMode) {
    for (uint32_t b : {0u, 1u}) {
        SCOPED_TRACE(b);
        frame(b);
        EXPECT_EQ(h.call(button_marks, {0x1234}), 0u);
        EXPECT_EQ(h.read32(packet_ptr), kPackets + 48);
        const auto prims = drawn(b);
        ASSERT_EQ(prims.size(), 3u);
        EXPECT_EQ(prims[0].kind, GpuPrim::Kind::DrawMode);
        EXPECT_EQ(prims[0].mode, 0x000217u);
        EXPECT_EQ(prims[0].packet, kPackets + 40);
        const struct {
            uint32_t packet;
            int x;
            uint8_t v;
            uint16_t clut;
        } want[2] = {{kPackets + 20, 220, 128, 0x7C1D}, {kPackets, 100, 152, 0x7C5D}};
        for (int k = 0; k < 2; ++k) {
            const GpuPrim& s = prims[1 + k];
            ASSERT_EQ(s.kind, GpuPrim::Kind::Sprite);
            EXPECT_EQ(s.packet, want[k].packet);
            EXPECT_EQ(s.code, 0x65);
            EXPECT_EQ(s.v[0].x, want[k].x);
            EXPECT_EQ(s.v[0].y, 216);
            EXPECT_EQ(s.v[0].u, 0);
            EXPECT_EQ(s.v[0].v, want[k].v);
            EXPECT_EQ(s.clut, want[k].clut);
            EXPECT_EQ(s.w, 19);
            EXPECT_EQ(s.h, 17);
            EXPECT_EQ(colour_bytes(s.packet), std::vector<uint8_t>(3, kMarker));
        }
    }
}

// ---- composer ----

TEST_F(CardView, ComposerDrawsThePartsInOrderAndTheMarksOnlyOnPage29) {
    struct Case {
        uint32_t page;
        bool marks;
    };
    for (const Case& c : {Case{29, true}, Case{28, false}, Case{0x801D, false}, Case{0, false}}) {
        SCOPED_TRACE(c.page);
        frame(0);
        lit_state(c.page, 0);
        h.set_reg(reg::s0, 0x5050);
        EXPECT_EQ(h.call(composer), 0u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        std::vector<uint32_t> parts;
        for (const CallRecord& r : h.calls()) {
            if (r.sp == kDefaultStackTop - 24) parts.push_back(r.pc);
        }
        std::vector<uint32_t> want = {icons_draw, value_rows};
        if (c.marks) want.insert(want.end(), {button_marks, view_texts});
        want.insert(want.end(), {framed_window, framed_window, backdrop});
        EXPECT_EQ(parts, want);
        const auto windows = h.calls_to(framed_window);
        ASSERT_EQ(windows.size(), 2u);
        EXPECT_EQ((std::vector<uint32_t>{windows[0].arg(0), windows[0].arg(1), windows[0].arg(2), windows[0].arg(3)}),
                  (std::vector<uint32_t>{12, 20, 352, 94}));
        EXPECT_EQ((std::vector<uint32_t>{windows[1].arg(0), windows[1].arg(1), windows[1].arg(2), windows[1].arg(3)}),
                  (std::vector<uint32_t>{12, 110, 352, 106}));
        EXPECT_EQ(h.read32(packet_ptr), kPackets + 560 + 768 + (c.marks ? 48 : 0));
        // The host came back through the composer's return-point wrappers.
        for (uint32_t w : {0x8013E2A0u, 0x8013E2A8u, 0x8013E2E0u, 0x8013E2F4u, 0x8013E2FCu}) {
            EXPECT_NE(std::find(h.entries().begin(), h.entries().end(), w), h.entries().end()) << std::hex << w;
        }
        if (c.marks) {
            for (uint32_t w : {0x8013E2C4u, 0x8013E2CCu}) {
                EXPECT_NE(std::find(h.entries().begin(), h.entries().end(), w), h.entries().end()) << std::hex << w;
            }
        }
    }
}

// ---- value rows ----

constexpr uint32_t kRowU = 0x10;
constexpr uint32_t kRowV = 0x20;

class CardValueRows : public CardView {
protected:
    void SetUp() override {
        CardView::SetUp();
        for (uint32_t i = 0; i < 12; ++i) {
            GuestRecord(h, row_addr(i))
                .set16(card_sprite_rec::group, i < 6 ? 0 : 1)
                .set16(card_sprite_rec::tpage_x, 0xEEEE).set16(card_sprite_rec::tpage_y, 0xEEEE)
                .set16(card_sprite_rec::clut_x, 0x100 + 16 * i).set16(card_sprite_rec::clut_y, 490 + i)
                .set16(card_sprite_rec::x, 100 + i).set16(card_sprite_rec::y, 20 * i)
                .set16(card_sprite_rec::w, 0xEEEE).set16(card_sprite_rec::h, 0xEEEE)
                .set8(card_sprite_rec::u, kRowU).set8(card_sprite_rec::u + 1, 0xEE)
                .set16(card_sprite_rec::v, 0xEE00 | kRowV);
        }
        // Glyph g at u offset 16 g and v offset g, so a sprite tells which glyph it shows.
        for (uint32_t g = 0; g < fe_card_glyph_count; ++g) {
            GuestRecord(h, glyph_addr(g)).set8(card_glyph_rec::u, 16 * g).set8(card_glyph_rec::u + 1, 0xEE)
                .set8(card_glyph_rec::v, g).set8(card_glyph_rec::v + 1, 0xEE).set16(card_glyph_rec::w, 8);
        }
        values({});
    }

    void values(std::vector<int32_t> v) {
        v.resize(12, 0);
        for (uint32_t i = 0; i < 12; ++i) h.write16(fe_card_value + 2 * i, static_cast<uint32_t>(v[i]));
    }

    // The rows' sprites in the order they were linked: row 0's label, its units, tens
    // (and hundreds), row 1's label, ...
    struct Row {
        GpuPrim label;
        psxhost::Recorded<GpuPrim> digits{"the digits of the row"};   // units first
    };
    psxhost::Recorded<Row> rows(uint32_t b = 0) {
        psxhost::Recorded<Row> out{"the rows drawn"};
        const auto prims = drawn(b);
        EXPECT_FALSE(prims.empty());
        if (prims.empty()) return out;
        EXPECT_EQ(prims.front().kind, GpuPrim::Kind::DrawMode);
        EXPECT_EQ(prims.front().mode, 0x000209u);
        auto linked = in_link_order(prims, "the sprites in the order they were linked");
        linked.pop_back();   // the draw mode
        size_t k = 0;
        for (uint32_t i = 0; i < 12 && k < linked.size(); ++i) {
            Row r{linked[k++]};
            const size_t n = (i == 0 || i == 6) ? 3 : 2;
            for (size_t d = 0; d < n && k < linked.size(); ++d) r.digits.push_back(linked[k++]);
            out.push_back(r);
        }
        EXPECT_EQ(k, linked.size());
        return out;
    }

    static int glyph_of(const GpuPrim& s) { return (s.v[0].u - kRowU) / 16; }
    // The digits as shown, left to right ("0" for glyph 9, "1".."9" for 0..8, "?" otherwise).
    static std::string shown(const Row& r) {
        std::string s;
        for (auto it = r.digits.rbegin(); it != r.digits.rend(); ++it) {
            const int g = glyph_of(*it);
            s += g == 9 ? '0' : (g >= 0 && g < 9 ? static_cast<char>('1' + g) : '?');
        }
        return s;
    }
};

struct DigitCase {
    uint32_t row;
    int32_t stored;
    const char* shown;
};

TEST_F(CardValueRows, EachRowShowsItsValueInDigitGlyphs) {
    const std::vector<DigitCase> cases = {
        {0, 123, "123"}, {0, 0, "000"}, {0, 7, "007"}, {0, 999, "999"}, {6, 405, "405"}, {6, 50, "050"},
        {2, 0, "00"}, {2, 7, "07"}, {2, 99, "99"}, {5, 10, "10"}, {11, 42, "42"},
        {2, 123, "23"},                       // two-digit rows show the low two digits
        {1, 13, "12"}, {1, 1, "00"}, {1, 100, "99"}, {7, 13, "13"},   // row 1 shows its word minus 1
        // A value outside 0..999 is shown held to it: 999 above, 0 below (the number
        // text's rule); the ends of the range on both sides.
        {0, 1000, "999"}, {6, 999, "999"}, {6, 1000, "999"}, {0, -1, "000"}, {6, -1, "000"},
        {2, 999, "99"}, {2, 1000, "99"}, {2, -1, "00"},
        {0, 1100, "999"}, {6, 1234, "999"}, {0, 32767, "999"}, {0, 12000, "999"},
        {0, -5, "000"}, {0, -123, "000"}, {6, -32768, "000"}, {3, -7, "00"}, {4, -1234, "00"},
        {1, 0, "00"},                         // row 1 with a stored 0 shows -1, held to 0
        {1, 1000, "99"}, {1, 1001, "99"},     // row 1 shows 999 and 1000
    };
    for (const DigitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " value " << c.stored);
        frame(0);
        lit_state(0, 0);
        std::vector<int32_t> v(12, 0);
        v[c.row] = c.stored;
        values(v);
        EXPECT_EQ(h.call(value_rows), 0u);
        const auto r = rows();
        ASSERT_EQ(r.size(), 12u);
        EXPECT_EQ(shown(r[c.row]), c.shown);
        // Every digit sprite shows one of the ten digit glyphs.
        for (const Row& row : r) {
            for (const GpuPrim& d : row.digits) {
                EXPECT_GE(glyph_of(d), 0);
                EXPECT_LE(glyph_of(d), 9);
            }
        }
        // The stored words are left as they were.
        EXPECT_EQ(static_cast<int16_t>(h.read16(fe_card_value + 2 * c.row)), static_cast<int16_t>(c.stored));
    }
}

TEST_F(CardValueRows, LabelsDigitsAndThePacketArea) {
    values({5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    lit_state(0, 0);
    for (uint32_t b : {0u, 1u}) {
        SCOPED_TRACE(b);
        frame(b);
        h.set_reg(reg::s7, 0x77777777);
        h.set_reg(reg::fp, 0x3F3F3F3F);
        EXPECT_EQ(h.call(value_rows), 0u);
        EXPECT_EQ(h.reg(reg::s7), 0x77777777u);
        EXPECT_EQ(h.reg(reg::fp), 0x3F3F3F3Fu);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        EXPECT_EQ(h.read32(packet_ptr), kPackets + 768);
        const auto r = rows(b);
        ASSERT_EQ(r.size(), 12u);
        uint32_t p = kPackets;
        for (uint32_t i = 0; i < 12; ++i) {
            SCOPED_TRACE(i);
            const GpuPrim& l = r[i].label;
            const uint16_t clut = static_cast<uint16_t>(((490 + i) << 6) | (((0x100 + 16 * i) >> 4) & 0x3F));
            EXPECT_EQ(l.packet, p);
            p += 20;
            EXPECT_EQ(l.clut, clut);
            EXPECT_EQ(l.v[0].x, static_cast<int>(100 + i));
            if (i < 6) {                       // group 0: glyph 12, 3 lower, 9 high
                EXPECT_EQ(glyph_of(l), 12);
                EXPECT_EQ(l.v[0].y, static_cast<int>(20 * i + 3));
                EXPECT_EQ(l.h, 9);
            } else {
                EXPECT_EQ(glyph_of(l), 10);
                EXPECT_EQ(l.v[0].y, static_cast<int>(20 * i));
                EXPECT_EQ(l.h, 15);
            }
            EXPECT_EQ(l.w, 8);
            EXPECT_EQ(l.v[0].v, kRowV + glyph_of(l));
            for (const GpuPrim& d : r[i].digits) {
                EXPECT_EQ(d.packet, p);
                p += 20;
                EXPECT_EQ(h.read8(d.packet + 3), 4u);
                EXPECT_EQ(d.clut, clut);
                EXPECT_EQ(d.v[0].y, static_cast<int>(20 * i));
                EXPECT_EQ(d.h, 15);
                EXPECT_EQ(d.v[0].v, kRowV + glyph_of(d));
            }
        }
        EXPECT_EQ(p, kPackets + 760);       // the draw mode is the last packet
        EXPECT_EQ(h.read8(kPackets + 763), 1u);
    }
    // HI and LO hold the last product: row 11's r (16) times 0x66666667.
    const int64_t last = int64_t{16} * 0x66666667;
    EXPECT_EQ(h.cpu().lo, static_cast<uint32_t>(last));
    EXPECT_EQ(h.cpu().hi, static_cast<uint32_t>(last >> 32));
}

TEST_F(CardValueRows, DigitsArePlacedRightToLeftTwoPixelsApart) {
    struct Case {
        uint32_t row;
        uint32_t x;
        std::vector<uint32_t> widths;   // of the glyphs for 1, 2, 3 (value 123)
        std::vector<int> xs;            // units, tens, hundreds
    };
    const std::vector<Case> cases = {
        {0, 100, {8, 8, 8}, {144, 134, 124}},
        {0, 100, {3, 5, 9}, {143, 136, 131}},
        {6, 0xFFF0, {8, 8, 8}, {28, 18, 8}},       // x is taken signed for the column
        {2, 100, {3, 5, 9}, {129, 122}},           // two-digit rows end at x + 38
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " x " << c.x);
        frame(0);
        lit_state(0, 0);
        GuestRecord(h, row_addr(c.row)).set16(card_sprite_rec::x, c.x);
        for (uint32_t g = 0; g < 3; ++g) GuestRecord(h, glyph_addr(g)).set16(card_glyph_rec::w, c.widths[g]);
        std::vector<int32_t> v(12, 0);
        v[c.row] = 123;
        values(v);
        h.call(value_rows);
        const auto r = rows();
        ASSERT_EQ(r.size(), 12u);
        ASSERT_EQ(r[c.row].digits.size(), c.xs.size());
        for (size_t d = 0; d < c.xs.size(); ++d) {
            EXPECT_EQ(r[c.row].digits[d].v[0].x, c.xs[d]) << "digit " << d;
            EXPECT_EQ(r[c.row].digits[d].w, c.widths[2 - d]);
        }
        EXPECT_EQ(r[c.row].label.v[0].x, static_cast<int16_t>(c.x));
    }
}

TEST_F(CardValueRows, TheChosenGroupsRowsAreLitOnPage29) {
    for (const LitCase& c : {LitCase{"page 29, choice 1", 29, 1, 1}, LitCase{"page 29, choice 0", 29, 0, 0},
                             LitCase{"page 29, choice 2", 29, 2, 99}, LitCase{"page 30", 30, 1, 99}}) {
        SCOPED_TRACE(c.name);
        frame(0);
        lit_state(c.page, c.choice);
        h.call(value_rows);
        const auto r = rows();
        ASSERT_EQ(r.size(), 12u);
        for (uint32_t i = 0; i < 12; ++i) {
            const bool want_lit = static_cast<int32_t>(i < 6 ? 0 : 1) == c.lit_group;
            auto all = r[i].digits;
            all.push_back(r[i].label);
            for (const GpuPrim& s : all) {
                EXPECT_EQ(lit(s), want_lit) << "row " << i;
                EXPECT_EQ(colour_bytes(s.packet), std::vector<uint8_t>(3, want_lit ? kMarker : 48)) << "row " << i;
            }
        }
    }
}

}  // namespace
