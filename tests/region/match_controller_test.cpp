// The match controller: the characters and their files, the kinds of match with their control
// and scene flags, the set-up, the runs with the post-match menu, and the end.
#include <algorithm>
#include <functional>

#include "guest/region/console.h"
#include "guest/region/frames.h"
#include "guest/region/gpu.h"
#include "guest/region/hit_meter.h"
#include "guest/region/match.h"
#include "guest/region/menus.h"
#include "guest/region/modes.h"
#include "guest/region/pads.h"
#include "guest/region/services.h"
#include "match_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using psxhost::Host;
namespace P = region_player_rec;

// The attract run answers the case's value and the frame routines stand for one frame and run
// the case's frame step (the pads decoded at the frame end): the cases choose them. The camera
// reset, the effect list's clearing, the camera setters and the menu drawers are the real ones.
uint32_t attract_result = 0;
std::function<void(Host&)> frame_step;
void pending_callees(Host& h) {
    h.stand_in(rg_attract_run, [](Host& host) { host.ret(attract_result); }, "attract run");
    for (uint32_t pc : {rg_frame_play, rg_frame_rest, rg_frame_decision, rg_frame_winner})
        h.stand_in(pc, [](Host& host) {
            match_image::end_frame(host);
            if (frame_step) frame_step(host);
            host.ret(0);
        }, "frame routine");
}

constexpr uint32_t kFileMark = 0xF11E0000;   // the loader's stand-in writes this + entry into the block

class MatchController : public MatchHost {
protected:
    struct Seen {
        uint16_t ctrl, scene, seed;
    };
    psxhost::Recorded<Seen> at_setup{"the words when the players are set up"};
    std::vector<uint32_t> presses;             // gv_pad_pressed of each menu frame
    size_t frame = 0;

    void SetUp() override {
        MatchHost::SetUp();
        pending_callees(h);
        // the file loader runs on the drive in the disc tests and the whole flows: here it
        // marks the block it was handed with the entry it was asked for
        h.stand_in(rg_load_file, [](Host& host) {
            const uint32_t name = host.arg(0);
            host.write32(host.arg(1), kFileMark + host.read8(name + 1));
            host.ret(0);
        }, "file loader");
        // the display clear draws its fills on the GPU library as the start-up leaves it
        // (the graphics tests run it): here it only records its call
        h.stand_in_value(rg_clear_display, 0, "display clear");
        h.stand_in(rg_players_setup, [this](Host& host) {
            at_setup.push_back({static_cast<uint16_t>(host.read16(gv_ctrl_flags)), static_cast<uint16_t>(host.read16(gv_scene_flags)),
                                static_cast<uint16_t>(host.read16(gv_region_seed))});
        }, "players set-up (recorded: the fighter tests run it)");
        frame_step = [this](Host& host) {
            host.write32(gv_pad_pressed, frame < presses.size() ? presses[frame] : 0);
            ++frame;
        };
        for (uint32_t i = 0; i < 2; ++i) h.write16(gv_loaded_char + 2 * i, 0xFFFF);
        h.write16(gv_scene_flags, 0xFFFF);
        h.write32(gv_frame_routine, rg_frame_decision);
    }
    void TearDown() override { frame_step = nullptr; }
    void characters(int16_t c0, int16_t c1) {
        set_s16(player(0) + P::mode, c0);
        set_s16(player(1) + P::mode, c1);
    }
    int32_t match(uint32_t flags) {
        frame = 0;
        return static_cast<int32_t>(run(rg_match, {flags}));
    }
    static uint32_t player(uint32_t i) { return gv_region_players + region_player_size * i; }
};

TEST_F(MatchController, ExportsThePlainRoutine) {
    expect_exports(*h.modules().front(), {rg_match, {}});
    expect_refusals(h, {rg_match, {}});
}

TEST_F(MatchController, TheCharactersAndTheirArchiveEntries) {
    struct Case {
        uint32_t flags;
        int16_t c0, c1;
        int16_t c1_after;
        uint32_t entry0, entry1;
    };
    const Case cases[] = {
        {0x1000, 3, 7, 7, 6, 15},
        {0x1000, 19, 19, 19, 38, 39},     // the last roster character
        {0x1000, 0, 20, 1, 0, 3},         // 20 in record 1 becomes 1
        {0x1000, 20, 0, 0, 40, 1},        // record 0 is not corrected: above 19 loads entry 40
        {0x0800, 5, 2, 20, 10, 40},       // the challenge opponent whatever was stored
        {0x1800, 5, 2, 20, 10, 40},
        {0x0000, 2, -2, -2, 4, 0xFFFFFFFD},   // a negative character: 2 c + 1, unchecked
    };
    attract_result = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << ": " << c.c0 << ", " << c.c1);
        h.clear_records();
        characters(c.c0, c.c1);
        for (uint32_t i = 0; i < 2; ++i) h.write16(gv_loaded_char + 2 * i, 0xFFFF);
        h.stand_in_value(rg_round_loop, 0, "the round loop (its own tests run it)");
        h.stand_in_value(rg_challenge_run, 0, "the challenge run (its own tests run it)");
        presses = {0x0040};
        match(c.flags);
        EXPECT_EQ(s16w(player(1) + P::mode), c.c1_after);
        const auto loads = h.calls_to(rg_load_file);
        ASSERT_EQ(loads.size(), 2u);
        EXPECT_EQ(loads[0].arg(0), gv_char_file_name);
        EXPECT_EQ(loads[0].arg(1), gv_char_data);
        EXPECT_EQ(loads[1].arg(1), char_file1);
        EXPECT_EQ(h.read16(gv_loaded_char), c.entry0 & 0xFFFF);
        EXPECT_EQ(h.read16(gv_loaded_char + 2), c.entry1 & 0xFFFF);
        EXPECT_EQ(h.read8(gv_char_file_name), 0u);
        EXPECT_EQ(h.read8(gv_char_file_name + 1), c.entry1 & 0xFF);
        // each working block a copy of its file block
        EXPECT_EQ(h.read32(char_block0), kFileMark + (c.entry0 & 0xFF));
        EXPECT_EQ(h.read32(char_block1), kFileMark + (c.entry1 & 0xFF));
    }
}

TEST_F(MatchController, TheSameCharactersLoadNothingButRefreshTheWorkingBlocks) {
    h.stand_in_value(rg_round_loop, 0, "the round loop");
    characters(4, 9);
    match(0);
    EXPECT_EQ(h.calls_to(rg_load_file).size(), 2u);
    h.clear_records();
    h.write32(char_block0, 0x1111);
    h.write32(char_block1, 0x2222);
    match(0);
    EXPECT_TRUE(h.calls_to(rg_load_file).empty());
    const auto copies = h.calls_to(rg_copy_from);
    ASSERT_EQ(copies.size(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(copies[i].arg(0), gv_char_data + char_area_size * i);
        EXPECT_EQ(copies[i].arg(1), char_block0 + char_area_size * i);
        EXPECT_EQ(copies[i].arg(2), char_area_size);
    }
    EXPECT_EQ(h.read32(char_block0), kFileMark + 8);
    EXPECT_EQ(h.read32(char_block1), kFileMark + 19);
    // one slot changed: only that one loads
    h.clear_records();
    characters(4, 10);
    match(0);
    const auto loads = h.calls_to(rg_load_file);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].arg(1), char_file1);
}

TEST_F(MatchController, TheKindsOfMatch) {
    struct Case {
        uint32_t flags;
        uint16_t ctrl, scene;
        uint32_t run;
    };
    const Case cases[] = {
        {0x0000, 0x5000, 0x0200, rg_round_loop},    {0x0800, 0x5000, 0x0210, rg_challenge_run},
        {0x1000, 0xF000, 0x1200, rg_round_loop},    {0x2000, 0x0000, 0x0000, rg_attract_run},
        {0x3000, 0x0000, 0x1000, rg_attract_run},   {0x1800, 0x5000, 0x0200, rg_round_loop},
        {0x2800, 0x5000, 0x0200, rg_round_loop},    {0x3800, 0x5000, 0x0200, rg_round_loop},
        {0x6000, 0x0000, 0x0000, rg_attract_run},   // main's flags: bit 0x4000 is not read
        {0xC7FF, 0x5000, 0x0200, rg_round_loop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        h.clear_records();
        at_setup.clear();
        h.stand_in_value(rg_round_loop, 1, "the round loop");
        h.stand_in_value(rg_challenge_run, 1, "the challenge run");
        attract_result = 1;
        h.write16(gv_scene_flags, 0xFFFF);
        characters(0, 0);
        match(c.flags);
        ASSERT_EQ(at_setup.size(), 1u);
        EXPECT_EQ(at_setup[0].ctrl, c.ctrl);
        EXPECT_EQ(at_setup[0].scene, c.scene);
        for (uint32_t run_pc : {rg_round_loop, rg_challenge_run, rg_attract_run})
            EXPECT_EQ(h.calls_to(run_pc).size(), run_pc == c.run ? 1u : 0u) << psxhost::hex8(run_pc);
        EXPECT_EQ(h.read16(gv_scene_flags), c.scene & 0x1210u) << "kept & 0x1210 when the run starts, the run left it";
        if (c.run != rg_challenge_run) {
            EXPECT_EQ(h.calls_to(c.run)[0].arg(0), c.flags & 0x8000 ? (c.flags | 0xFFFF0000u) : c.flags)
                << "the flags sign-extended";
        }
    }
}

TEST_F(MatchController, TheSetUpAndTheRandomState) {
    struct Case {
        int16_t c0, c1;
    };
    const Case cases[] = {{0, 0}, {0, 1}, {3, 4}, {4, 3}, {19, 20}};
    h.stand_in_value(rg_round_loop, 0, "the round loop");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c0 << ", " << c.c1);
        h.clear_records();
        at_setup.clear();
        characters(c.c0, c.c1);
        for (uint32_t k = 0; k < 6; ++k) h.write16(gv_vib_level + 2 * k, 0x1111);
        h.write16(gv_buffer, 1);
        h.write16(gv_screen_counter, 9);
        h.write16(gv_frame_count, 9);
        match(0);
        const uint32_t k = static_cast<uint16_t>(c.c0 + (c.c1 > 19 ? 1 : c.c1));
        EXPECT_EQ(h.calls_to(rg_rand_next).size(), k);
        ASSERT_EQ(at_setup.size(), 1u);
        const uint16_t at_players = at_setup[0].seed;
        // the seed 0x1234 advanced k times by the program's own generator
        run(rg_rand_reseed);
        for (uint32_t i = 0; i < k; ++i) run(rg_rand_next);
        EXPECT_EQ(at_players, h.read16(gv_region_seed)) << "0x1234 advanced k times";
        if (k == 0) {
            EXPECT_EQ(at_players, rand_reseed_value);
        }
        // the set-up calls in their order
        std::vector<uint32_t> order;
        const uint32_t watched[] = {rg_clear_display, rg_gpu_blank, rg_rand_reseed, rg_camera_reset, rg_players_setup,
                                    rg_meter_setup, rg_effect_clear, rg_empty_a, rg_empty_b, rg_banner_stop,
                                    rg_event_slots_reset, rg_round_loop, rg_event_slots_stop, rg_gpu_sync, rg_frame_sync};
        for (const psxhost::CallRecord& r : h.calls())
            if (r.ra > rg_match && r.ra < 0x801172A8 && std::find(std::begin(watched), std::end(watched), r.pc) != std::end(watched))
                order.push_back(r.pc);
        EXPECT_EQ(order, (std::vector<uint32_t>{rg_clear_display, rg_gpu_blank, rg_rand_reseed, rg_camera_reset,
                                                rg_players_setup, rg_meter_setup, rg_effect_clear, rg_empty_a, rg_empty_b,
                                                rg_banner_stop, rg_event_slots_reset, rg_round_loop, rg_event_slots_stop,
                                                rg_gpu_sync, rg_frame_sync, rg_gpu_blank}));
        // the display shown before the set-up, off at the end
        const auto blanks = h.calls_to(rg_gpu_blank);
        ASSERT_GE(blanks.size(), 2u);
        EXPECT_EQ(blanks.front().arg(0), 1u);
        EXPECT_EQ(blanks.back().arg(0), 0u);
        // the ordering tables of both buffers, buffer 0's named
        std::vector<std::pair<uint32_t, uint32_t>> clears;
        for (const psxhost::CallRecord& r : h.calls_to(rg_ot_clear))
            if (r.ra > rg_match && r.ra < 0x801172A8) clears.push_back({r.arg(0), r.arg(1)});
        EXPECT_EQ(clears, (std::vector<std::pair<uint32_t, uint32_t>>{{0x80147028, 16}, {0x801473F8, 1024}, {0x801483F8, 1024},
                                                                      {0x80147068, 16}, {0x801493F8, 1024}, {0x8014A3F8, 1024}}));
        EXPECT_EQ(h.read32(gv_ot2d), 0x80147028u);
        EXPECT_EQ(h.read32(gv_ot3d_a), 0x801473F8u);
        EXPECT_EQ(h.read32(gv_ot3d_b), 0x801483F8u);
        EXPECT_EQ(h.read16(gv_buffer), 0u);
        EXPECT_EQ(h.read16(gv_screen_counter), 0u);
        EXPECT_EQ(h.read16(gv_frame_count), 0u);
        for (uint32_t v = 0; v < 6; ++v) EXPECT_EQ(h.read16(gv_vib_level + 2 * v), 0u) << v;
    }
}

// The post-match menu after a two-player match (over the routine in gv_frame_routine) and
// after a challenge run (over the fight frame routine).
TEST_F(MatchController, TheMenuAfterTheMatch) {
    constexpr uint32_t kClosing = 0x80100CB8;   // a frame routine the round loop left: records its calls
    struct Case {
        uint32_t flags;
        std::vector<uint32_t> presses;
        int32_t result;
        int32_t cursor;
        std::vector<uint32_t> sounds;
    };
    const Case cases[] = {
        {0x1000, {btn_start}, -2, 0, {2}},                                 // item 0: again
        {0x1000, {btn_down, 0x0020}, 0, 1, {1, 2}},                       // item 1
        {0x1000, {btn_down, btn_down, btn_up | btn_down, 0x0040}, 0, 1, {1, 2}},   // held at the last; up + down cancel
        {0x1000, {btn_up, 0, btn_down, btn_up, 0x0800}, -2, 0, {1, 1, 2}},
        {0x0800, {btn_down, btn_start}, 0, 1, {1, 2}},
        {0x0800, {0x0010, 0x0040}, -2, 0, {2}},
    };
    h.stand_in_value(rg_round_loop, 0, "the round loop");
    h.stand_in_value(rg_challenge_run, 0, "the challenge run");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.presses.size());
        h.clear_records();
        h.stand_in(kClosing, [](Host& host) {
            match_image::end_frame(host);
            if (frame_step) frame_step(host);
        }, "closing frame routine");
        h.write32(gv_frame_routine, kClosing);
        presses = c.presses;
        EXPECT_EQ(match(c.flags), c.result);
        EXPECT_EQ(s16w(gv_menu_cursor), c.cursor);
        EXPECT_EQ(h.read16(gv_menu_frames), c.presses.size());
        std::vector<uint32_t> sounds;
        for (const psxhost::CallRecord& r : h.calls_to(rg_sound_play)) sounds.push_back(r.arg(0));
        EXPECT_EQ(sounds, c.sounds);
        const uint32_t routine = c.flags == 0x1000 ? kClosing : rg_frame_play;
        EXPECT_EQ(h.calls_to(routine).size(), c.presses.size());
        const auto lists = h.calls_to(rg_menu_list_draw);
        ASSERT_EQ(lists.size(), c.presses.size());
        for (size_t k = 0; k < lists.size(); ++k) {
            EXPECT_EQ(lists[k].arg(0), c.flags == 0x1000 ? menu_after_two : menu_after_challenge);
            EXPECT_EQ(lists[k].arg(1), k + 1) << "the menu frames";
            EXPECT_EQ(lists[k].arg(2), h.calls_to(rg_panel_draw)[k].arg(0)) << "the rectangle at sp+16";
        }
        const auto panels = h.calls_to(rg_panel_draw);
        EXPECT_EQ(panels.back().arg(1), match_image::ot2d0 + ot2d_text);
        EXPECT_EQ(panels.back().arg(2), 15u);
    }
}

TEST_F(MatchController, AListOfOneItemDoesNotBlink) {
    h.stand_in_value(rg_round_loop, 0, "the round loop");
    h.write32(menu_after_two, 1);
    h.stand_in(0x80100CB8, [](Host& host) {
        if (frame_step) frame_step(host);
    }, "closing frame routine");
    h.write32(gv_frame_routine, 0x80100CB8);
    presses = {btn_down, 0x0040};
    EXPECT_EQ(match(0x1000), -2);
    for (const psxhost::CallRecord& r : h.calls_to(rg_menu_list_draw)) EXPECT_EQ(r.arg(1), 0xFFFFFFFFu);
}

TEST_F(MatchController, TheResults) {
    struct Case {
        uint32_t flags, run_result;
        int32_t result;
        bool menu;
    };
    const Case cases[] = {
        {0x0000, 0, 0, false},    {0x0000, 1, 1, false},      {0x0000, 0x12345, 0x2345, false},
        {0x1000, 1, -1, false},   {0x1000, 0x10000, -2, true}, // only the low 16 bits count: 0 opens the menu
        {0x0800, 1, -1, false},   {0x0800, 0xFFFF, -1, false},
        {0x2000, 0x100, 0x100, false}, {0x3000, 0xFFFF, -1, false}, {0x2000, 0xFFFFFFFE, -2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.run_result);
        h.clear_records();
        h.stand_in_value(rg_round_loop, c.run_result, "the round loop");
        h.stand_in_value(rg_challenge_run, c.run_result, "the challenge run");
        attract_result = c.run_result;
        h.write32(gv_frame_routine, rg_frame_decision);
        presses = {btn_start};
        EXPECT_EQ(match(c.flags), c.result);
        EXPECT_EQ(h.calls_to(rg_menu_list_draw).empty(), !c.menu);
        EXPECT_EQ(h.calls_to(rg_event_slots_stop).size(), 1u);
        EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
    }
}

// A two-player match through the real round loop, quit from the pause menu in its call: -1,
// no menu.
TEST_F(MatchController, AQuitFromThePauseMenuSkipsTheMenu) {
    characters(1, 2);
    size_t k = 0;
    frame_step = [&](Host& host) {
        uint32_t p = 0;
        if (k == 0) p = btn_start;                   // the introduction cut short
        if (k == 1) p = btn_start | btn_down;        // the call: paused, cursor on the quit item
        if (k == 2) p = btn_start;
        ++k;
        host.write32(gv_pad_pressed, p);
    };
    match_image::write_scripts(h);
    EXPECT_EQ(match(0x1000), -1);
    EXPECT_EQ(k, 3u);
    EXPECT_EQ(h.calls_to(rg_menu_list_draw).size(), 1u) << "only the pause menu, in the frame that paused";
    EXPECT_EQ(h.read16(gv_scene_flags) & 0xC800u, 0xC800u);
}

}  // namespace
