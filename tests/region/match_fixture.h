// The fighter host (fighter_fixture.h) set up for the match flow: the graphics devices, both
// buffers' 2D tables and the packet area as the frame end leaves them, the match texts, the
// menu lists and the scripts the match flow hands on, and readers for the flow's words.
#pragma once

#include <cstdint>
#include <vector>

#include "fighter_fixture.h"
#include "guest/region/body.h"
#include "guest/region/match.h"
#include "guest/region/sound_services.h"
#include "tests/support/export_checks.h"

namespace match_image {

using namespace region;

constexpr uint32_t ot2d0 = 0x80147028;           // buffer 0's 2D table
// Texts: a position code and its point, then the digits' places, the end mark.
constexpr uint16_t text_a[] = {0xFF00, 40, 20, 'R', '?', ' ', '?', '?', 0xFFFF};
constexpr uint16_t text_b[] = {0xFF00, 150, 16, '?', '?', 0xFFFF};
constexpr uint16_t empty_text[] = {0xFFFF};
// Menu lists: the count word and the items' texts, each the empty text of the pause menu's
// heading (an item left at 0 has the text drawer walk guest memory from address 0 for its end
// code, frame after frame while a menu is open). The lists lie 12 bytes apart: the third item
// of the two-player pause list is the count word of the list after it.
struct List {
    uint32_t at;
    uint32_t count;
};
constexpr List lists[] = {{menu_pause_cpu, 2}, {menu_pause_challenge, 2}, {menu_pause_two, 3},
                          {menu_after_challenge, 2}, {menu_after_two, 2}};

// The pictures 0..20 (sprite groups): picture g is one sprite of width 100 + g, height 8.
constexpr uint32_t picture_count = 21;
constexpr uint32_t picture_width(uint32_t g) { return 100 + g; }
inline void write_pictures(psxhost::Host& h) {
    uint32_t p = gv_sprite_groups;
    for (uint32_t g = 0; g < picture_count; ++g) {
        const uint8_t entry[8] = {0, 0, 0, 0, static_cast<uint8_t>(picture_width(g)), 8, 0, 0};
        for (uint32_t k = 0; k < 8; ++k) h.write8(p + k, entry[k]);
        h.write32(p + 8, 0);
        h.write16(p + 12, group_entry::end_mark);
        h.write16(p + 14, 0);
        p += 16;
    }
}

inline void write_texts(psxhost::Host& h) {
    for (uint32_t k = 0; k < std::size(text_a); ++k) h.write16(gv_digit_text_a + 2 * k, text_a[k]);
    for (uint32_t k = 0; k < std::size(text_b); ++k) h.write16(gv_digit_text_b + 2 * k, text_b[k]);
    for (uint32_t t : {gv_pause_heading, gv_winner_text, gv_no_winner_text}) h.write16(t, empty_text[0]);
    for (const List& l : lists) {
        h.write32(l.at, l.count);
        for (uint32_t i = 0; i < l.count; ++i) h.write32(l.at + 4 + 4 * i, gv_pause_heading);
    }
}

// Scripts at the addresses the match hands on: start scripts with x, y, z and heading (the
// heading the halfword +8 the loop patches), closing scripts of one animation each.
inline void write_scripts(psxhost::Host& h) {
    for (uint32_t s : {script_start_a, script_start_b}) {
        const uint16_t halves[] = {0x000F, 0, 0, static_cast<uint16_t>(-128), 0, 0, 16, 0x8100};
        for (uint32_t k = 0; k < 8; ++k) h.write16(s + 2 * k, halves[k]);
    }
    for (uint32_t s : {script_decision_win, script_decision_close, script_decision_odd, script_decision_even,
                       script_ko_fresh, script_ko_tired, script_ko_spent, script_ko_champion}) {
        const uint16_t halves[] = {0x0000, 1, 32, 0x8100};
        for (uint32_t k = 0; k < 4; ++k) h.write16(s + 2 * k, halves[k]);
    }
}

// What the frame end of every frame routine does for the 2D side: buffer 0's table emptied and
// named by gv_ot2d, the packet cursor back at its area (the frame routines' stand-ins call it).
inline void end_frame(psxhost::Host& h) {
    const uint32_t ot = ot2d0;
    for (uint32_t i = 0; i < 15; ++i) h.write32(ot + 4 * i, (ot + 4 * (i + 1)) & 0x00FFFFFF);
    h.write32(ot + 60, 0x00FFFFFF);
    h.write32(gv_ot2d, ot);
    h.write32(gv_packet_ptr, gv_packet_area);
}

}  // namespace match_image

namespace region_test {

class MatchHost : public FighterHost {
protected:
    void SetUp() override {
        FighterHost::SetUp();
        set_up_graphics();
        match_image::write_texts(h);
        match_image::write_pictures(h);
        fresh_frame();
        // The match flow runs here outside the frame loop: the vertical-blank wait answers at
        // once, and the music (which needs the sequencer's files) only records its calls; the
        // whole flows run both for real.
        h.stand_in_value(rg_frame_sync, 0, "vertical-blank wait");
        h.stand_in_value(rg_music_play, 0, "music start");
        h.stand_in_value(rg_music_fade, 0, "music fade");
    }
    // The 2D table of buffer 0 emptied and named by gv_ot2d, the packet cursor at its area.
    void fresh_frame() { match_image::end_frame(h); }
    uint32_t run(uint32_t pc, std::vector<uint32_t> args = {}) {
        h.set_reg(psxhost::reg::gp, region_gp);
        return h.call(pc, args);
    }
    int32_t s16w(uint32_t a) { return static_cast<int16_t>(h.read16(a)); }
    void set_s16(uint32_t a, int32_t v) { h.write16(a, static_cast<uint32_t>(v) & 0xFFFF); }
    psxhost::Recorded<uint32_t> args0(uint32_t pc) const {
        psxhost::Recorded<uint32_t> v{psxhost::selection_name("first arguments of the calls to", pc)};
        for (const psxhost::CallRecord& c : h.calls_to(pc)) v.push_back(c.arg(0));
        return v;
    }
};

}  // namespace region_test
