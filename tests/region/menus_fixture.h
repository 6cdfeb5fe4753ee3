// The region program's menu drawers run in the reference host on the 2D builders' set-up
// (screen_fixture.h): a rectangle, panel colours, the arrow image, menu lists with texts of
// a synthetic font whose measured rectangles follow from their position and glyphs, and
// what the drawers linked, measured, printed and played read back.
#pragma once

#include <vector>

#include "guest/region/menus.h"
#include "guest/region/pads.h"
#include "guest/region/sound_services.h"
#include "screen_fixture.h"

namespace region_test {

using namespace region;

constexpr uint32_t kRect = 0x80161000;     // the rect_rec handed to a drawer
constexpr uint32_t kList = 0x80162000;     // a menu_list_rec
constexpr uint32_t kTexts = 0x80163000;    // its texts, 0x100 bytes each
constexpr uint16_t kGlyph = 'A';           // advance 10: x offset 0, width 9
constexpr uint16_t kEndCode = 0xFFFF;

class MenusHost : public ScreenHost {
protected:
    void SetUp() override {
        ScreenHost::SetUp();
        set_up_sound();
        glyph({kGlyph, 0, 0, 0x0810, 9, 16});
        h.write32(gv_panel_colours, 0x00204080);
        h.write32(gv_panel_colours + 4, 0x000A0B0C);
        image(arrow_image, 0x0115, 0x7A40, 6, 18, 64, 32);
        h.write16(gv_menu_cursor, 0);
        h.write16(gv_menu_frames, 0);
        h.write32(gv_pad_pressed, 0);
        h.write32(gv_options, 0);
    }

    void rect(int16_t x, int16_t y, int16_t w, int16_t hgt) {
        h.write16(kRect, static_cast<uint16_t>(x));
        h.write16(kRect + 2, static_cast<uint16_t>(y));
        h.write16(kRect + 4, static_cast<uint16_t>(w));
        h.write16(kRect + 6, static_cast<uint16_t>(hgt));
    }
    std::vector<int16_t> rect_at(uint32_t a) { return {s16(a), s16(a + 2), s16(a + 4), s16(a + 6)}; }

    // A menu item: its text at (x, y) with `glyphs` glyphs, which measures as (x - 2, y - 1,
    // 10 glyphs + 4, 18), followed by its alternative text (a position code, 'A', the end
    // code); its selector word.
    struct Item {
        uint16_t x, y, glyphs;
        int32_t select = 0;
    };
    static uint32_t text_of(size_t i) { return kTexts + 0x100 * static_cast<uint32_t>(i); }
    uint32_t alt_of(size_t i) { return text_of(i) + 2 * (4 + h.read16(text_of(i) + 0x80)); }
    void list(const std::vector<Item>& items, uint32_t count_word) {
        h.write32(kList + menu_list_rec::count, count_word);
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            std::vector<uint16_t> codes = {0xFF00, it.x, it.y};
            codes.insert(codes.end(), it.glyphs, kGlyph);
            codes.insert(codes.end(), {kEndCode, 0xFF00, it.x, it.y, kGlyph, kEndCode});
            text(text_of(i), codes);
            h.write16(text_of(i) + 0x80, it.glyphs);   // past the texts: for alt_of
            h.write32(kList + 4 + 4 * static_cast<uint32_t>(i), text_of(i));
            h.write32(kList + 4 + 4 * static_cast<uint32_t>(items.size() + i), static_cast<uint32_t>(it.select));
        }
    }
    void list(const std::vector<Item>& items) { list(items, static_cast<uint32_t>(items.size())); }

    // ---- what was done ----
    psxhost::Recorded<uint32_t> printed() const {
        psxhost::Recorded<uint32_t> v{"the texts printed"};
        for (const CallRecord& c : h.calls_to(rg_text_print)) v.push_back(c.arg(0));
        return v;
    }
    psxhost::Recorded<uint32_t> sounds() const {
        psxhost::Recorded<uint32_t> v{"the sounds played"};
        for (const CallRecord& c : h.calls_to(rg_sound_play)) v.push_back(c.arg(0));
        return v;
    }
    int16_t menu_cursor() { return s16(gv_menu_cursor); }
};

}  // namespace region_test
