// The pause menu step: Start pauses; while paused the menu is drawn, its cursor steps and
// stops at both ends, and a confirm resumes or, on item 1, abandons the match.
#include "match_fixture.h"
#include "guest/region/match.h"
#include "guest/region/menus.h"
#include "guest/region/pads.h"

namespace {

using namespace region;
using namespace region_test;
using psxhost::Host;

struct Rect {
    int16_t x, y, w, h;
    bool operator==(const Rect&) const = default;
};

// The pause lists' items, as texts of one glyph: 'A' (x offset 0, width 9, height 16, advance
// 10), so that an item at (x, y) with n glyphs measures as (x - 2, y - 1, 10 n + 4, 18). The
// lists' texts lie past the fixture's data; each list encloses its items differently.
constexpr uint32_t kTexts = 0x80163000;   // 0x40 bytes per text
constexpr uint16_t kGlyph = 'A', kEndCode = 0xFFFF;
struct Item {
    uint16_t x, y, glyphs;
};
struct PauseList {
    uint32_t at;
    std::vector<Item> items;
    Rect panel;   // the panel the items' enclosing rectangle gives: y 72 and height 62 fixed
};
const PauseList pause_lists[] = {
    {menu_pause_cpu, {{120, 90, 6}, {110, 106, 9}}, {108, 72, 94, 62}},
    {menu_pause_challenge, {{100, 90, 12}, {130, 106, 3}}, {98, 72, 124, 62}},
    {menu_pause_two, {{140, 90, 4}, {120, 106, 5}, {90, 122, 10}}, {88, 72, 104, 62}},
};

void write_pause_lists(Host& h) {
    const uint32_t glyph = gv_font_table + 6 * (kGlyph - 32);
    h.write8(glyph, 0);
    h.write8(glyph + 1, 0);
    h.write16(glyph + 2, 0x0810);
    h.write8(glyph + 4, 9);
    h.write8(glyph + 5, 16);
    uint32_t at = kTexts;
    for (const PauseList& l : pause_lists) {
        for (size_t i = 0; i < l.items.size(); ++i) {
            const Item& it = l.items[i];
            std::vector<uint16_t> codes = {0xFF00, it.x, it.y};
            codes.insert(codes.end(), it.glyphs, kGlyph);
            codes.push_back(kEndCode);
            for (size_t k = 0; k < codes.size(); ++k) h.write16(at + 2 * static_cast<uint32_t>(k), codes[k]);
            h.write32(l.at + menu_list_rec::text + 4 * static_cast<uint32_t>(i), at);
            at += 0x40;
        }
    }
}
class MatchPause : public MatchHost {
protected:
    void SetUp() override {
        MatchHost::SetUp();
        write_pause_lists(h);
    }
    // One step with gv_play_active = play, the cursor and menu frames as given, PRESSED new.
    uint32_t step(int32_t play, uint32_t pressed, int32_t cursor = 0, uint16_t scene = 0, uint16_t frames = 4) {
        h.clear_records();
        set_s16(gv_play_active, play);
        set_s16(gv_menu_cursor, cursor);
        h.write16(gv_menu_frames, frames);
        h.write32(gv_pad_pressed, pressed);
        h.write16(gv_scene_flags, scene);
        return run(rg_pause_step);
    }
    std::vector<uint32_t> sounds() const { return args0(rg_sound_play); }
    bool menu_drawn() const { return !h.calls_to(rg_menu_list_draw).empty(); }
    // The rectangles the panel box drawer was handed, as they stand after the step (the
    // step's own rect_rec, which nothing writes after the panel).
    std::vector<Rect> panels() {
        std::vector<Rect> v;
        for (const psxhost::CallRecord& c : h.calls_to(rg_panel_draw)) {
            const uint32_t r = c.arg(0);
            v.push_back({static_cast<int16_t>(h.read16(r)), static_cast<int16_t>(h.read16(r + 2)),
                         static_cast<int16_t>(h.read16(r + 4)), static_cast<int16_t>(h.read16(r + 6))});
        }
        return v;
    }
};

TEST_F(MatchPause, ExportsTheEntryAndTheBody) {
    for (uint32_t pc : {rg_pause_step, rg_pause_body}) {
        expect_exports(*h.modules().front(), {pc, {}});
        expect_refusals(h, {pc, {}});
    }
    // the body entered on its own decides on the v0 it is handed
    h.set_reg(psxhost::reg::v0, 0);
    set_s16(gv_play_active, 1);
    h.write32(gv_pad_pressed, btn_start);
    h.clear_records();
    EXPECT_EQ(run(rg_pause_body), 0u);
    EXPECT_EQ(s16w(gv_play_active), 0) << "v0 = 0 is the paused path: the confirm toggled the word's 1";
    EXPECT_EQ(sounds(), std::vector<uint32_t>{2});
    EXPECT_TRUE(menu_drawn());
}

TEST_F(MatchPause, StartWhileRunningPausesAndDrawsTheMenuAtOnce) {
    EXPECT_EQ(step(1, btn_start, 3, 0, 9), 0u);
    EXPECT_EQ(s16w(gv_play_active), 0);
    EXPECT_EQ(s16w(gv_menu_cursor), 0);
    EXPECT_EQ(h.read16(gv_menu_frames), 1u);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{2});
    // the heading, then the items but the cursor's (the blink bit 3 is clear)
    EXPECT_EQ(args0(rg_text_print), (std::vector<uint32_t>{gv_pause_heading, kTexts + 0x40}));
    const auto lists = h.calls_to(rg_menu_list_draw);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].arg(0), menu_pause_cpu);
    EXPECT_EQ(lists[0].arg(1), 1u);
    const auto boxes = h.calls_to(rg_panel_draw);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].arg(0), lists[0].arg(2)) << "the rectangle the list drawer filled";
    EXPECT_EQ(boxes[0].arg(1), match_image::ot2d0 + ot2d_text);
    EXPECT_EQ(boxes[0].arg(2), 15u);
    EXPECT_EQ(panels(), std::vector<Rect>{pause_lists[0].panel}) << "y and height fixed, x and width measured";
    EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);

    // down in the pausing frame already moves the cursor
    EXPECT_EQ(step(1, btn_start | btn_down), 0u);
    EXPECT_EQ(s16w(gv_menu_cursor), 1);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{2, 1}));
}

TEST_F(MatchPause, RunningWithoutStartDoesNothing) {
    for (uint32_t pressed : {0u, btn_confirm & ~btn_start, btn_up | btn_down, 0xFFFFF7FFu}) {
        SCOPED_TRACE(pressed);
        EXPECT_EQ(step(1, pressed, 1), 0u);
        EXPECT_EQ(s16w(gv_play_active), 1);
        EXPECT_EQ(s16w(gv_menu_cursor), 1);
        EXPECT_TRUE(sounds().empty());
        EXPECT_FALSE(menu_drawn());
    }
}

TEST_F(MatchPause, AConfirmResumesOrAbandonsOnItemOne) {
    struct Case {
        uint32_t pressed;
        int32_t cursor;
        uint32_t result;
        int32_t play;
        uint16_t scene;
    };
    const Case cases[] = {
        {btn_start, 0, 0, 1, 0x0012},
        {0x0040, 0, 0, 1, 0x0012},        // cross
        {0x0020, 2, 0, 1, 0x0012},        // circle, on item 2
        {btn_start, 1, 1, 0, 0xC812},     // abandoned: still paused
        {0x0020 | btn_up, 1, 1, 0, 0xC812},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pressed << " on " << c.cursor);
        EXPECT_EQ(step(0, c.pressed, c.cursor, 0x0012), c.result);
        EXPECT_EQ(s16w(gv_play_active), c.play);
        EXPECT_EQ(h.read16(gv_scene_flags), c.scene);
        EXPECT_EQ(sounds(), std::vector<uint32_t>{2});
        EXPECT_FALSE(menu_drawn()) << "nothing drawn in the frame of the press";
    }
}

TEST_F(MatchPause, TheCursorStepsAndStopsAtBothEnds) {
    struct Case {
        uint32_t pressed;
        int32_t before, after;
        bool sound;
    };
    // the match against the computer's list: two items
    const Case cases[] = {
        {btn_down, 0, 1, true},
        {btn_up, 1, 0, true},
        {btn_up, 0, 0, false},            // held at the first item
        {btn_down, 1, 1, false},          // and at the last
        {btn_up | btn_down, 1, 1, false}, // together they cancel out
        {btn_up | btn_down, 0, 0, false},
        {0, 5, 1, true},                  // a cursor past the list comes back to its last item
        {0, -3, 0, true},
        {0x2000 | 0x8000, 0, 0, false},   // right and left do nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pressed << " from " << c.before);
        EXPECT_EQ(step(0, c.pressed, c.before), 0u);
        EXPECT_EQ(s16w(gv_menu_cursor), c.after);
        EXPECT_EQ(sounds(), c.sound ? std::vector<uint32_t>{1} : std::vector<uint32_t>{});
        EXPECT_EQ(s16w(gv_play_active), 0);
        EXPECT_EQ(h.read16(gv_menu_frames), 5u);
        EXPECT_TRUE(menu_drawn());
    }
}

TEST_F(MatchPause, TheListFollowsTheKindOfMatch) {
    struct Case {
        uint16_t scene;
        uint32_t list;
        int32_t last;   // the list's last item
    };
    const Case cases[] = {
        {0x0000, menu_pause_cpu, 1}, {0x0010, menu_pause_challenge, 1}, {0x1000, menu_pause_two, 2},
        {0x1010, menu_pause_cpu, 1}, {0xEFEF, menu_pause_cpu, 1},   // only bits 0x1010 count
        {0x1F0F, menu_pause_two, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        step(0, btn_down, 5, c.scene);
        const auto lists = h.calls_to(rg_menu_list_draw);
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0].arg(0), c.list);
        EXPECT_EQ(s16w(gv_menu_cursor), c.last);
        // the panel encloses that list's items
        for (const PauseList& l : pause_lists) {
            if (l.at == c.list) {
                EXPECT_EQ(panels(), std::vector<Rect>{l.panel});
            }
        }
    }
}

TEST_F(MatchPause, TheListDrawerGetsTheMenuFramesSignExtended) {
    struct Case {
        uint16_t frames;
        uint32_t blink;
    };
    const Case cases[] = {{0, 1}, {7, 8}, {0x7FFE, 0x7FFF}, {0x7FFF, 0xFFFF8000}, {0xFFFF, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        step(0, 0, 0, 0, c.frames);
        EXPECT_EQ(h.read16(gv_menu_frames), (c.frames + 1u) & 0xFFFF);
        const auto lists = h.calls_to(rg_menu_list_draw);
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0].arg(1), c.blink);
    }
}

TEST_F(MatchPause, AListOfOneItemAlwaysResumes) {
    h.write32(menu_pause_cpu, 1);
    step(0, btn_down, 0);
    EXPECT_EQ(s16w(gv_menu_cursor), 0);
    EXPECT_EQ(step(0, btn_start, 0), 0u);
    EXPECT_EQ(s16w(gv_play_active), 1);
}

}  // namespace
