// The menu list drawer (0x80115328) and the menu step (0x801180F4), run from region_main in
// the reference host with the real text routines on a synthetic font: the items measured
// and drawn, the enclosing rectangle, the alternative texts, the cursor's moves and limits,
// the sounds, the blink and the box.
#include "host/testing/gpu_packets.h"
#include "menus_fixture.h"

namespace {

using namespace region_test;

constexpr uint32_t kOut = 0x80161100;   // the list drawer's rect_rec out
constexpr uint32_t kNone = 0;

class MenusList : public MenusHost {
protected:
    void draw(uint32_t flags) { call(rg_menu_list_draw, {kList, flags, kOut}); }
    uint32_t step(uint32_t box) { return call(rg_menu_step, {kList, box}); }
    void press(uint32_t buttons) { h.write32(gv_pad_pressed, buttons); }
    void open_menu(int16_t cursor, uint16_t frames = 0) {
        h.write16(gv_menu_cursor, static_cast<uint16_t>(cursor));
        h.write16(gv_menu_frames, frames);
    }
    std::vector<uint32_t> measured() const {
        std::vector<uint32_t> v;
        for (const CallRecord& c : h.calls_to(rg_text_rect)) v.push_back(c.arg(0));
        return v;
    }
    std::vector<Item> three() { return {{102, 61, 8}, {92, 81, 5}, {112, 101, 2}}; }
};

// Every item is measured; each is drawn but the cursor's, which shows only with flag bit 3.
TEST_F(MenusList, ItemsDrawnAndTheCursorsHidden) {
    struct Case {
        int16_t cursor;
        uint32_t flags;
        std::vector<size_t> drawn;
    };
    const Case cases[] = {
        {1, 0, {0, 2}},
        {1, menu::flag_show_cursor, {0, 1, 2}},
        {0, 0xFFFFFFF7, {1, 2}},         // only bit 3 is read
        {2, 0x00000008, {0, 1, 2}},
        {2, 0x7FFF0000, {0, 1}},
        {3, 0, {0, 1, 2}},               // a cursor past the items hides none
        {-1, 0, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor << " " << hex8(c.flags));
        fresh();
        list(three());
        open_menu(c.cursor);
        draw(c.flags);
        EXPECT_EQ(measured(), (std::vector<uint32_t>{text_of(0), text_of(1), text_of(2)}));
        std::vector<uint32_t> want;
        for (size_t i : c.drawn) want.push_back(text_of(i));
        EXPECT_EQ(printed(), want);
    }
}

// The count's low half, signed, is the number of items; none leaves the out rectangle as it
// was.
TEST_F(MenusList, CountWord) {
    struct Case {
        uint32_t count;
        size_t items;
    };
    const Case cases[] = {{0, 0}, {0xFFFFFFFF, 0}, {0x8000, 0}, {0x10000, 0}, {1, 1}, {0x10002, 2}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.count));
        fresh();
        list(three(), c.count);
        h.write32(kOut, 0x11112222);
        h.write32(kOut + 4, 0x33334444);
        draw(menu::flag_show_cursor);
        EXPECT_EQ(measured().size(), c.items);
        EXPECT_EQ(printed().size(), c.items);
        if (c.items == 0) {
            EXPECT_EQ(h.read32(kOut), 0x11112222u);
            EXPECT_EQ(h.read32(kOut + 4), 0x33334444u);
        }
    }
}

// The enclosing rectangle: item 0's as measured, widened by each later one to take it in.
TEST_F(MenusList, EnclosingRectangle) {
    struct Case {
        const char* what;
        std::vector<Item> items;
        std::vector<int16_t> rect;
    };
    const Case cases[] = {
        {"one item, as measured", {{100, 61, 3}}, {98, 60, 34, 18}},
        {"left and below: both edges", {{102, 61, 8}, {92, 81, 5}}, {90, 60, 94, 38}},
        {"inside", {{102, 61, 8}, {112, 61, 2}}, {100, 60, 84, 18}},
        {"the same start, longer", {{102, 61, 8}, {102, 61, 10}}, {100, 60, 104, 18}},
        {"farther right only", {{102, 61, 8}, {150, 61, 8}}, {100, 60, 132, 18}},
        {"beyond on every side", {{102, 61, 8}, {52, 41, 20}}, {50, 40, 204, 38}},
        {"from the corner", {{2, 1, 1}, {52, 41, 1}}, {0, 0, 64, 58}},
        {"three", {{102, 61, 8}, {92, 81, 5}, {112, 101, 2}}, {90, 60, 94, 58}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        list(c.items);
        draw(menu::flag_show_cursor);
        EXPECT_EQ(rect_at(kOut), c.rect);
    }
}

// A selector word of -4096..-1 names the option bit (value & 31) that switches its item to
// the text after the first end code; the rectangle is still the first text's.
TEST_F(MenusList, AlternativeTexts) {
    struct Case {
        int32_t select;
        uint32_t options;
        bool alt;
    };
    const Case cases[] = {
        {-4093, 0x00000008, true},  {-4093, 0xFFFFFFF7, false}, {-4096, 0x00000001, true},
        {-4096, 0xFFFFFFFE, false}, {-1, 0x80000000, true},     {-1, 0x7FFFFFFF, false},
        {-4097, 0xFFFFFFFF, false}, {0, 0xFFFFFFFF, false},     {3, 0xFFFFFFFF, false},
        {-4064, 0x00000001, true},  {0x7FFFF000, 0xFFFFFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.select << " " << hex8(c.options));
        fresh();
        list({{102, 61, 8, 0}, {92, 81, 5, c.select}});
        h.write32(gv_options, c.options);
        draw(menu::flag_show_cursor);
        EXPECT_EQ(printed(), (std::vector<uint32_t>{text_of(0), c.alt ? alt_of(1) : text_of(1)}));
        EXPECT_EQ(rect_at(kOut), (std::vector<int16_t>{90, 60, 94, 38}));
    }
}

TEST_F(MenusList, DrawerKeepsRegistersAndDrawsIntoTheTextEntry) {
    const unsigned saved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5};
    for (unsigned r : saved) h.set_reg(r, 0x5A000000 + r);
    list(three());
    draw(menu::flag_show_cursor);
    for (unsigned r : saved) EXPECT_EQ(h.reg(r), 0x5A000000u + r);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    for (const auto& l : link_pairs()) EXPECT_EQ(l.first, kEntry14);
    const auto m = h.calls_to(rg_text_rect);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].arg(1), kDefaultStackTop - 56 + 16) << "the local rectangle at sp+16";
    EXPECT_EQ(m[0].ra, 0x80115380u);
    EXPECT_EQ(h.calls_to(rg_text_print)[0].ra, 0x80115524u);
}

// ---- the menu step ----

// Up and down move the cursor by one, held to the items (no wrap); a move plays sound 1.
TEST_F(MenusList, StepMovesTheCursor) {
    struct Case {
        uint32_t count;
        int16_t old;
        uint32_t buttons;
        int16_t now;
        bool sound;
    };
    const uint32_t up = menu::pad_up, down = menu::pad_down;
    const Case cases[] = {
        {3, 1, up, 0, true},       {3, 0, up, 0, false},        {3, 1, down, 2, true},
        {3, 2, down, 2, false},    {3, 2, kNone, 2, false},     {3, 3, kNone, 2, true},
        {3, 5, kNone, 2, true},    {3, 3, up, 2, true},         {3, -1, kNone, 0, true},
        {3, -1, down, 0, true},    {3, 0, up | down, 0, false}, {3, 2, up | down, 2, false},
        {3, 1, 0x2000 | 0x8000 | 0x0100, 1, false},             {1, 0, down, 0, false},
        {0x10003, 2, down, 2, false},                           // the count's low half
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << hex8(c.count) << " " << c.old << " " << hex8(c.buttons));
        fresh();
        list(three(), c.count);
        open_menu(c.old);
        press(c.buttons);
        EXPECT_EQ(step(1), 0u);
        EXPECT_EQ(menu_cursor(), c.now);
        EXPECT_EQ(sounds(), c.sound ? std::vector<uint32_t>{menu::sound_move} : std::vector<uint32_t>{});
    }
}

// Start, cross and circle choose the item: sound 2 and -1, after the list and its box are
// drawn; a move in the same frame plays its sound first.
TEST_F(MenusList, StepConfirm) {
    struct Case {
        uint32_t buttons;
        uint32_t result;
        std::vector<uint32_t> sounds;
    };
    const Case cases[] = {
        {0x0800, 0xFFFFFFFF, {2}},  {0x0040, 0xFFFFFFFF, {2}}, {0x0020, 0xFFFFFFFF, {2}},
        {0x0010, 0, {}},            {0x0080, 0, {}},           {0x0100, 0, {}},
        {0xFFFFF79F, 0, {}},        // every other button
        {menu::pad_down | 0x0040, 0xFFFFFFFF, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.buttons));
        fresh();
        list(three());
        open_menu(0);
        press(c.buttons);
        EXPECT_EQ(step(1), c.result);
        EXPECT_EQ(sounds(), c.sounds);
    }
    std::vector<uint32_t> order;
    for (uint32_t pc : h.call_sequence())
        if (pc == rg_sound_play || pc == rg_menu_list_draw || pc == rg_panel_draw) order.push_back(pc);
    EXPECT_EQ(order, (std::vector<uint32_t>{rg_sound_play, rg_menu_list_draw, rg_panel_draw, rg_sound_play}));
    EXPECT_EQ(menu_cursor(), 1);
}

// The frame counter counts every step; the list drawer gets -1 for a count word of 1, else
// the counter sign-extended; the box comes with a box flag whose low half is not 0.
TEST_F(MenusList, StepBlinkFlagsAndBox) {
    struct Case {
        uint32_t count;
        uint16_t frames;
        uint32_t box;
        uint32_t flags;
        bool boxed;
    };
    const Case cases[] = {
        {1, 0, 1, 0xFFFFFFFF, true},        {2, 0, 1, 1, true},
        {2, 0x7FFE, 1, 0x7FFF, true},       {2, 0x7FFF, 1, 0xFFFF8000, true},
        {2, 0xFFFF, 1, 0, true},            {0x10001, 6, 0x10000, 7, false},
        {1, 6, 0xFFFF0000, 0xFFFFFFFF, false}, {2, 6, 0x8000, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << hex8(c.count) << " " << c.frames << " " << hex8(c.box));
        fresh();
        list(three(), c.count);
        open_menu(0, c.frames);
        step(c.box);
        EXPECT_EQ(h.read16(gv_menu_frames), static_cast<uint16_t>(c.frames + 1));
        const auto d = h.calls_to(rg_menu_list_draw);
        ASSERT_EQ(d.size(), 1u);
        const uint32_t local = kDefaultStackTop - 40 + 16;
        EXPECT_EQ(std::vector<uint32_t>({d[0].arg(0), d[0].arg(1), d[0].arg(2)}),
                  (std::vector<uint32_t>{kList, c.flags, local}));
        EXPECT_EQ(d[0].ra, 0x801181C8u);
        const auto p = h.calls_to(rg_panel_draw);
        ASSERT_EQ(p.size(), c.boxed ? 1u : 0u);
        if (c.boxed) {
            EXPECT_EQ(std::vector<uint32_t>({p[0].arg(0), p[0].arg(1), p[0].arg(2)}),
                      (std::vector<uint32_t>{local, kEntry14, menu::style_full}));
            EXPECT_EQ(p[0].ra, 0x801181E4u);
        }
    }
}

// The box lies around the texts' rectangle and, linked after them into the same entry, is
// drawn first, behind them.
TEST_F(MenusList, BoxBehindTheTexts) {
    const unsigned saved[] = {reg::s0, reg::s1};
    for (unsigned r : saved) h.set_reg(r, 0x5A000000 + r);
    list({{102, 61, 8}, {92, 81, 5}}, 1);   // one item shown always: the count word is 1
    step(1);
    for (unsigned r : saved) EXPECT_EQ(h.reg(r), 0x5A000000u + r);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    psxhost::Recorded<GpuPrim> prims{"the first commands of the packets drawn"};
    for (const GpuPrim& p : walk_ot(h, kOt2d, 1))
        if (prims.empty() || prims.back().packet != p.packet) prims.push_back(p);
    // the panel's draw mode, its two lines, four bands and the shade; the text's glyphs and
    // its draw mode
    ASSERT_EQ(prims.size(), 8u + 8u + 1u);
    EXPECT_EQ(prims[0].kind, GpuPrim::Kind::DrawMode);
    EXPECT_EQ(prims[7].kind, GpuPrim::Kind::Rect);
    EXPECT_TRUE(prims[7].semi_transparent);
    EXPECT_EQ(prims[7].v[0].x, 100 - 6);
    EXPECT_EQ(prims[7].v[0].y, 60 - 2);
    EXPECT_EQ(prims[7].w, 84 + 12);
    EXPECT_EQ(prims[7].h, 18 + 4);
    EXPECT_EQ(prims[8].kind, GpuPrim::Kind::DrawMode);
    for (size_t i = 9; i < prims.size(); ++i) EXPECT_EQ(prims[i].kind, GpuPrim::Kind::Sprite) << i;
}

// A menu over frames: the selected item hidden on the counter's frames 1 to 7, shown on 8
// to 15, hidden again from 16; a move on frame 10 takes the shown phase to the new item; a
// one-item list shows its item on every frame.
TEST_F(MenusList, SelectedItemBlinksOverFrames) {
    list({{102, 61, 8}, {92, 81, 5}});
    open_menu(0);
    std::string seen;
    for (int frame = 1; frame <= 18; ++frame) {
        fresh();
        press(frame == 10 ? menu::pad_down : kNone);
        step(1);
        const auto p = printed();
        const uint32_t selected = text_of(static_cast<size_t>(menu_cursor()));
        seen += std::find(p.begin(), p.end(), selected) != p.end() ? 'S' : '-';
        EXPECT_EQ(p.size(), seen.back() == 'S' ? 2u : 1u);
    }
    EXPECT_EQ(seen, "-------SSSSSSSS---");
    EXPECT_EQ(menu_cursor(), 1);

    list({{102, 61, 8}});
    open_menu(0);
    for (int frame = 1; frame <= 9; ++frame) {
        fresh();
        press(kNone);
        step(1);
        EXPECT_EQ(printed(), (std::vector<uint32_t>{text_of(0)})) << frame;
    }
}

}  // namespace
