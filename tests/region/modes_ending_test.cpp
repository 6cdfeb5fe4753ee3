// The series' ending (0x80116338), run from region_main over its passes: the set-up of the
// picture's sprites and draw modes, the cleared tables and reset words, the 2D items each pass
// links for its buffer, the ending frame's steps, the fade from pass 1560, Start, and the end.
// The frame end, the vibration update and the orbit's start answer as the cases need
// (pending_callees: the frame end swaps the buffers' words as the real one does); the scene
// drawer and the waits are answered by the host (drawing and waiting have their own tests).
#include <map>

#include "guest/region/body.h"
#include "guest/region/gpu.h"
#include "guest/region/gpu_env.h"
#include "guest/region/match.h"
#include "guest/region/modes.h"
#include "guest/region/pads.h"
#include "guest/region/players.h"
#include "guest/region/render.h"
#include "guest/region/screen.h"
#include "guest/region/services.h"
#include "guest/region/sound_services.h"
#include "guest/region/system.h"
#include "modes_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

constexpr uint32_t kOt2d = 0x80147028, kOt3dA = 0x801473F8, kOt3dB = 0x801483F8;
constexpr uint32_t kImage21 = gv_image_table + 16 * image_ending;
constexpr uint16_t kImage[8] = {0x0115, 0x7C40, 16, 64, 0x2010, 0x2050, 0x6010, 0x6050};

class SeriesEnding : public ModesHost {
protected:
    std::map<uint32_t, uint32_t> presses;   // pass -> buttons newly pressed at its frame end
    uint32_t ends = 0;                      // frame ends so far

    void SetUp() override {
        ModesHost::SetUp();
        h.log_writes(false);   // up to 1800 passes: millions of writes, none looked at
        pending_callees(h);
        h.stand_in_value(rg_scene_pass, 0, "scene drawer");
        h.stand_in_value(rg_gpu_sync, 0, "end of drawing");
        h.stand_in_value(rg_frame_sync, 0, "vertical blank");
        for (uint32_t k = 0; k < 8; ++k) h.write16(kImage21 + 2 * k, kImage[k]);
        for (uint32_t b = 0; b < 80; b += 2) h.write16(gv_ending_sprites + b, static_cast<uint16_t>(0xA000 + b));
        h.write16(gv_ending_text, 0xFFFF);
        h.write16(gv_ending_count_text, 0xFF51);         // the digit skipped when drawn
        h.write16(gv_ending_count_text + 4, 0xFFFF);
        h.write16(gv_ending_anim, 0x8100);               // flags 0, the end at once
        h.write16(gv_ending_anim + 2, 0x8100);
        set16(0, region_player_rec::mode, 6);
        // Sprite groups 0..6 (the characters' pictures): one sprite each, group g 20 + 2 g wide,
        // then the group's end entry.
        for (uint32_t g = 0, p = gv_sprite_groups; g < 7; ++g, p += 16) {
            h.write32(p, 0);
            h.write16(p + group_entry::w, static_cast<uint16_t>(((16 + g) << 8) | (20 + 2 * g)));
            h.write16(p + 6, 0);
            h.write32(p + 8, 0);
            h.write16(p + 12, group_entry::end_mark);
            h.write16(p + 14, 0);
        }
        h.write32(gv_packet_ptr, gv_packet_area);
        h.write32(gv_ot2d, 0x11111111);
        h.write32(gv_ot3d_a, 0x22222222);
        h.write32(gv_ot3d_b, 0x33333333);
        h.write16(gv_buffer, 1);
        h.write16(gv_screen_counter, 50);
        h.write16(gv_frame_count, 70);
        h.write32(gv_pad_held, 0);
        h.write16(gv_play_active, 0);
        h.write16(gv_event_step, 0);
    }

    void pending_callees(Host& x) {
        x.stand_in_value(rg_orbit_start, 0, "orbit start (pending)");
        x.stand_in_value(rg_vib_update, 0, "vibration update (pending)");
        x.stand_in(rg_frame_end, [this](Host& y) {
            const uint32_t b = y.read16(gv_buffer) ^ 1;
            y.write16(gv_buffer, static_cast<uint16_t>(b));
            y.write32(gv_ot2d, kOt2d + 64 * b);
            y.write32(gv_ot3d_a, kOt3dA + 8192 * b);
            y.write32(gv_ot3d_b, kOt3dA + 8192 * b + 4096);
            y.write32(gv_packet_ptr, gv_packet_area + 0x8000 * b);
            const auto p = presses.find(ends);
            y.write32(gv_pad_pressed, p == presses.end() ? 0 : p->second);
            ++ends;
        }, "frame end (pending)");
    }

    void show(uint32_t count) { h.call(rg_series_ending, {count}); }
    std::vector<uint32_t> args(uint32_t pc, unsigned i) const {
        std::vector<uint32_t> v;
        for (const CallRecord& c : h.calls_to(pc)) v.push_back(c.arg(i));
        return v;
    }
};

TEST_F(SeriesEnding, Exports) {
    expect_exports(module(), {rg_series_ending, {}});
    expect_refused_entry(h, rg_series_ending, rg_series_ending + 2, rg_series_ending);
}

// The set-up: the four sprites take entry 21's coordinate and colour table and nothing else
// (their tags take the links of the pass);
// the draw modes its page, the next page for each second part; every table of both buffers
// cleared, then buffer 0's words and the counters reset; the display on after the waits.
TEST_F(SeriesEnding, SetsUpThePictureAndTheTables) {
    presses = {{0, 0x0800}};
    show(3);
    for (uint32_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        for (uint32_t o = 4; o < 20; o += 2) {
            const uint16_t expect = o == 12 ? kImage[4] : o == 14 ? kImage[1] : static_cast<uint16_t>(0xA000 + 20 * k + o);
            EXPECT_EQ(h.read16(gv_ending_sprites + 20 * k + o), expect) << "+" << o;
        }
    }
    psxhost::Recorded<CallRecord> modes{"the ending's draw mode calls"};   // the texts' draw modes come later, through the text routine
    for (const CallRecord& c : h.calls_to(rg_draw_mode_packet))
        if (c.ra >= rg_series_ending && c.ra < rg_attract_menu_step) modes.push_back(c);
    ASSERT_EQ(modes.size(), 4u);
    for (uint32_t k = 0; k < 4; ++k) {
        const CallRecord& m = modes[k];
        EXPECT_EQ((std::array<uint32_t, 5>{m.arg(0) - m.sp, m.arg(1), m.arg(2), m.arg(3), m.arg(4)}),
                  (std::array<uint32_t, 5>{24 + 12 * k, 0, 0, kImage[0] + (k & 1), 0}));
    }
    struct Clear {
        uint32_t table, entries;
        bool operator==(const Clear&) const = default;
    };
    psxhost::Recorded<Clear> clears{"the ordering table clears"};
    for (const CallRecord& c : h.calls_to(rg_ot_clear)) clears.push_back({c.arg(0), c.arg(1)});
    ASSERT_GE(clears.size(), 6u);
    EXPECT_EQ(std::vector<Clear>(clears.begin(), clears.begin() + 6),
              (std::vector<Clear>{{kOt2d, 16}, {kOt3dA, 1024}, {kOt3dB, 1024},
                                  {kOt2d + 64, 16}, {kOt3dA + 8192, 1024}, {kOt3dB + 8192, 1024}}));
    EXPECT_EQ(h.read32(gv_pad_held), 0xFFFFFFFFu);
    EXPECT_EQ(s16_at(gv_play_active), 1);
    EXPECT_EQ(args(rg_gpu_blank, 0), std::vector<uint32_t>{1});
    EXPECT_EQ(args(rg_script_start, 0), std::vector<uint32_t>{gv_region_players});
    EXPECT_EQ(args(rg_script_start, 1), std::vector<uint32_t>{gv_ending_anim});
    EXPECT_EQ(args(rg_orbit_start, 0), std::vector<uint32_t>{128});
    EXPECT_EQ(h.calls_to(rg_event_slots_reset).size(), 1u);
    EXPECT_EQ(h.calls_to(rg_drift_build).size(), 1u);
    // The first frame was built on buffer 0 with the counters from 0.
    EXPECT_EQ(h.calls_to(rg_ot_link).at(0).arg(0), kOt2d + 56);
    EXPECT_EQ(h.read16(gv_frame_count), 1);
    EXPECT_EQ(h.read16(gv_screen_counter), 1);
    // The order of the set-up's waits and the display.
    std::vector<uint32_t> order;
    for (uint32_t pc : h.call_sequence())
        if (pc == rg_gpu_sync || pc == rg_frame_sync || pc == rg_gpu_blank || pc == rg_script_start) order.push_back(pc);
    EXPECT_EQ(std::vector<uint32_t>(order.begin(), order.begin() + 4),
              (std::vector<uint32_t>{rg_gpu_sync, rg_frame_sync, rg_gpu_blank, rg_script_start}));
}

// The count's digit: 48 + the count's low half, whatever the count.
TEST_F(SeriesEnding, CountDigit) {
    const std::pair<uint32_t, uint16_t> cases[] = {{0, '0'}, {5, '5'}, {9, '9'}, {12, '<'}, {0x10003, '3'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        ends = 0;
        presses = {{0, 0x0800}};
        show(c.first);
        EXPECT_EQ(h.read16(gv_ending_count_text + 2), c.second);
    }
}

// Each pass links into entry 14 of its buffer's table: the second part's sprite, its draw
// mode, the first part's sprite, its draw mode (buffer b's pair at 40 b and 24 b); then the
// two texts and the character's picture centred on 160 at y 112; then the ending frame.
TEST_F(SeriesEnding, EachPassLinksItsBuffersItems) {
    presses = {{1, 0x0800}};
    show(1);
    EXPECT_EQ(ends, 2u);
    const auto links = h.calls_to(rg_ot_link);
    psxhost::Recorded<CallRecord> ours{"the ending's table links"};
    for (const CallRecord& c : links)
        if (c.ra >= rg_series_ending && c.ra < rg_attract_menu_step) ours.push_back(c);
    ASSERT_EQ(ours.size(), 8u);
    for (uint32_t b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        const uint32_t sp = ours[4 * b].sp;
        const std::array<uint32_t, 4> packets = {gv_ending_sprites + 40 * b + 20, sp + 36 + 24 * b,
                                                 gv_ending_sprites + 40 * b, sp + 24 + 24 * b};
        for (uint32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(ours[4 * b + i].arg(0), kOt2d + 64 * b + 56);
            EXPECT_EQ(ours[4 * b + i].arg(1), packets[i]) << i;
        }
    }
    EXPECT_EQ(args(rg_text_print, 0), (std::vector<uint32_t>{gv_ending_text, gv_ending_count_text,
                                                             gv_ending_text, gv_ending_count_text}));
    const auto pictures = h.calls_to(rg_group_draw);
    ASSERT_EQ(pictures.size(), 2u);
    const int32_t w = static_cast<int16_t>(h.calls_to(rg_group_width).at(0).v0);
    EXPECT_EQ(h.calls_to(rg_group_width).at(0).arg(0), 6u);
    for (uint32_t b = 0; b < 2; ++b) {
        EXPECT_EQ(pictures[b].arg(0), kOt2d + 64 * b + 56);
        EXPECT_EQ(static_cast<int32_t>(pictures[b].arg(1)), 160 - w / 2);
        EXPECT_EQ(pictures[b].arg(2), 112u);
        EXPECT_EQ(pictures[b].arg(3), 6u);
    }
    // The ending frame's steps, in order, between the first two frame ends' successors.
    const std::vector<uint32_t> steps = {rg_frame_end,    rg_ot_clear,      rg_ot_clear,     rg_anim_step,
                                         rg_effect_step,  rg_vib_update, rg_timed_events, rg_camera_orbit,
                                         rg_scene_pass,   rg_empty_c,       rg_hud_draw,     rg_ot_link_chain};
    std::vector<uint32_t> got;
    const auto seq = h.call_sequence();
    bool on = false;
    for (uint32_t pc : seq) {
        if (pc == rg_frame_end) on = true;
        if (on && std::find(steps.begin(), steps.end(), pc) != steps.end()) got.push_back(pc);
        if (got.size() == steps.size()) break;
    }
    EXPECT_EQ(got, steps);
    EXPECT_EQ(h.calls_to(rg_scene_pass).at(0).arg(0), 1u);
    EXPECT_EQ(h.calls_to(rg_scene_pass).at(0).arg(1), 4u);
    EXPECT_EQ(h.calls_to(rg_anim_step).at(0).arg(0), gv_region_players);
    EXPECT_EQ(args(rg_frame_end, 0), (std::vector<uint32_t>{1, 1}));
    const CallRecord chain = h.calls_to(rg_ot_link_chain).at(0);
    EXPECT_EQ((std::array<uint32_t, 3>{chain.arg(0), chain.arg(1), chain.arg(2)}),
              (std::array<uint32_t, 3>{kOt2d + 64 + 16, kOt3dA + 8192, kOt3dA + 8192 + 3068}));
    const CallRecord cleared = h.calls_to(rg_ot_clear).at(6);
    EXPECT_EQ(cleared.arg(0), kOt3dA + 8192);
}

// Passes and the fade: without a press 1800 passes with the fade starting in pass 1560; Start
// ends the sequence after the pass it comes in. The end: the drawing waited for, the event
// sounds and all sound stopped, a vertical blank.
TEST_F(SeriesEnding, LastsUpTo1800PassesAndFadesFrom1560) {
    struct Case {
        std::map<uint32_t, uint32_t> presses;
        uint32_t passes;
        bool fade;
    };
    const Case cases[] = {
        {{}, 1800, true},
        {{{0, 0x0840}}, 1, false},
        {{{1559, 0x0800}}, 1560, false},
        {{{1560, 0x0800}}, 1561, true},
        {{{3, 0x0060}, {4, 0x0100}}, 1800, true},   // only Start ends it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passes);
        h.clear_records();
        ends = 0;
        presses = c.presses;
        h.write16(gv_event_step, 0);
        h.write16(gv_scene_flags, 0x7FFF);
        show(2);
        EXPECT_EQ(ends, c.passes);
        EXPECT_EQ(h.read16(gv_frame_count), c.passes);
        EXPECT_EQ(h.read16(gv_screen_counter), c.passes);
        EXPECT_EQ(h.read16(gv_scene_flags), 0x7FFF & ~0x2020);
        const auto fades = h.calls_to(rg_event_set_step);
        ASSERT_EQ(fades.size(), c.fade ? 1u : 0u);
        if (c.fade) {
            EXPECT_EQ(fades[0].arg(0), 0xFFFFFFFCu);
            uint32_t before = 0;
            for (const CallRecord& e : h.calls_to(rg_frame_end))
                if (e.seq < fades[0].seq) ++before;
            EXPECT_EQ(before, 1561u) << "in pass 1560, after its frame end";
            EXPECT_EQ(s16_at(gv_event_step), -4);
        }
        std::vector<uint32_t> tail;
        for (uint32_t pc : h.call_sequence())
            if (pc == rg_gpu_sync || pc == rg_event_slots_stop || pc == rg_sound_stop_all || pc == rg_frame_sync)
                tail.push_back(pc);
        ASSERT_GE(tail.size(), 4u);
        EXPECT_EQ(std::vector<uint32_t>(tail.end() - 4, tail.end()),
                  (std::vector<uint32_t>{rg_gpu_sync, rg_event_slots_stop, rg_sound_stop_all, rg_frame_sync}));
    }
}

}  // namespace
