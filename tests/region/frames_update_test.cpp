// The per-frame game update: nothing while the pause menu is open; otherwise the counters and
// the stepped bit, the four sticks through the stick response into gv_sticks, the players,
// the effects, the vibration and, by the flags the players left, the hit meter or the timed
// sound events.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "frames_fixture.h"
#include "guest/region/body.h"
#include "guest/region/frames.h"
#include "guest/region/hit_meter.h"
#include "guest/region/match.h"
#include "guest/region/pads.h"
#include "guest/region/players.h"
#include "guest/region/services.h"
#include "guest/region/sound_services.h"
#include "tests/support/export_checks.h"

namespace {

using namespace frames_test;

constexpr uint32_t port1 = gv_region_pad_buf, port2 = gv_region_pad_buf + region_pad_buf_size;

class GameUpdate : public FramesHost {
protected:
    uint16_t flags_at_players = 0;
    uint16_t players_set = 0, players_clear = 0;   // gv_scene_flags bits the players' update changes

    void SetUp() override {
        FramesHost::SetUp();
        h.stand_in(rg_players_update, [this](Host& x) {
            flags_at_players = static_cast<uint16_t>(x.read16(gv_scene_flags));
            x.write16(gv_scene_flags, (flags_at_players | players_set) & ~players_clear);
        }, "players update");
        h.stand_in_value(rg_meter_update, 0, "meter update");
        h.stand_in_value(rg_timed_events, 0, "timed events");
    }
    void update() {
        h.clear_records();
        h.call(rg_game_update);
    }
    // The stick response's own answer for offsets (x, y), from the tables as they stand.
    std::pair<uint16_t, uint16_t> response(uint32_t x, uint32_t y) {
        h.call(rg_stick_response, {x, y});
        return {static_cast<uint16_t>(h.read16(gv_stick_out)), static_cast<uint16_t>(h.read16(gv_stick_out + 2))};
    }
};

TEST_F(GameUpdate, ExportsTheEntryAndTheBody) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_game_update, rg_game_update_body}) {
        expect_exports(m, {pc, {}});
        expect_refusals(h, {pc, {}});
    }
}

// Paused, nothing but the body's own stack words is written and nothing is called.
TEST_F(GameUpdate, PausedChangesNothing) {
    h.write16(gv_play_active, 0);
    h.write16(gv_scene_flags, 0x0020);
    h.write16(gv_frame_count, 5);
    update();
    for (const WriteRecord& w : h.writes())
        EXPECT_TRUE(w.norm >= kDefaultStackTop - 24 && w.norm < kDefaultStackTop) << hex8(w.addr);
    EXPECT_TRUE(h.calls().empty()) << h.call_trace_text();
    EXPECT_EQ(h.read16(gv_scene_flags), 0x0020);
    EXPECT_EQ(h.read16(gv_frame_count), 5);
}

// Advancing (any gv_play_active but 0): both counters grow by one, wrapping at 16 bits, and the
// stepped bit is clear when the players' update starts.
TEST_F(GameUpdate, CountsTheFrameAndClearsTheSteppedBit) {
    struct Case {
        uint16_t active, frames, counter, flags;
    };
    const Case cases[] = {{1, 0, 0, 0x0020}, {1, 0xFFFF, 0x1234, 0xFFFF}, {0x8000, 0x7FFF, 0xFFFF, 0x0000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " " << c.counter);
        h.write16(gv_play_active, c.active);
        h.write16(gv_frame_count, c.frames);
        h.write16(gv_screen_counter, c.counter);
        h.write16(gv_scene_flags, c.flags);
        update();
        EXPECT_EQ(h.read16(gv_frame_count), static_cast<uint16_t>(c.frames + 1));
        EXPECT_EQ(h.read16(gv_screen_counter), static_cast<uint16_t>(c.counter + 1));
        EXPECT_EQ(flags_at_players, c.flags & ~frame_flags::stepped);
    }
}

// The sticks in their order, each as byte - 128 from the receive buffers (port 1's left at
// +6/+7, its right at +4/+5, then port 2's), each response copied into its gv_sticks slot.
// The stick response runs over tables built with a dead zone of 16: the offsets are chosen so
// that the four answers differ (the rest offset 0x80 and the edges 0x00 and 0xFF among them).
TEST_F(GameUpdate, ShapesTheFourSticksIntoTheirSlots) {
    h.call(rg_stick_tables, {16, 1024});
    const uint8_t bytes1[4] = {0x00, 0xFF, 0x80, 0x20}, bytes2[4] = {0xC0, 0xE1, 0xFF, 0x01};
    for (uint32_t i = 0; i < 4; ++i) {
        h.write8(port1 + 4 + i, bytes1[i]);
        h.write8(port2 + 4 + i, bytes2[i]);
    }
    update();
    auto d = [](uint8_t b) { return static_cast<uint32_t>(b - 128); };
    const ExpectedCall stick_calls[4] = {{rg_stick_response, {d(bytes1[2]), d(bytes1[3])}},
                                         {rg_stick_response, {d(bytes1[0]), d(bytes1[1])}},
                                         {rg_stick_response, {d(bytes2[2]), d(bytes2[3])}},
                                         {rg_stick_response, {d(bytes2[0]), d(bytes2[1])}}};
    expect_calls(h.calls_to(rg_stick_response), {stick_calls[0], stick_calls[1], stick_calls[2], stick_calls[3]});
    struct Slot {
        uint32_t x, y;
    };
    const Slot slots[4] = {{sticks::left_x, sticks::left_y}, {sticks::right_x, sticks::right_y},
                           {sticks::left_x + 2, sticks::left_y + 2}, {sticks::right_x + 2, sticks::right_y + 2}};
    std::pair<uint16_t, uint16_t> got[4], want[4];
    for (size_t k = 0; k < 4; ++k) got[k] = {static_cast<uint16_t>(h.read16(gv_sticks + slots[k].x)),
                                             static_cast<uint16_t>(h.read16(gv_sticks + slots[k].y))};
    for (size_t k = 0; k < 4; ++k) want[k] = response(stick_calls[k].args[0], stick_calls[k].args[1]);
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(got[k], want[k]);
        for (size_t j = 0; j < k; ++j) ASSERT_NE(want[j], want[k]) << "the offsets must tell the slots apart";
    }
}

// After the sticks: the players, the effects, the vibration, then the meter's step in the
// challenge or the timed sound events, chosen by the flags as the players' update left them.
TEST_F(GameUpdate, ChoosesTheMeterOrTheEventsByTheFlagsAfterThePlayers) {
    struct Case {
        uint16_t flags, set, clear;
        uint32_t last;
    };
    const Case cases[] = {
        {0x0000, 0, 0, rg_timed_events},
        {0x0010, 0, 0, rg_meter_update},
        {0x0000, frame_flags::challenge, 0, rg_meter_update},
        {0x0010, 0, frame_flags::challenge, rg_timed_events},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " +" << c.set << " -" << c.clear);
        h.write16(gv_scene_flags, c.flags);
        players_set = c.set;
        players_clear = c.clear;
        update();
        // The update's own callees (the stick response's and the others' inner calls aside).
        static const std::set<uint32_t> callees = {rg_stick_response, rg_players_update, rg_effect_step,
                                                   rg_vib_update,     rg_meter_update,   rg_timed_events};
        std::vector<uint32_t> seq;
        for (uint32_t pc : h.call_sequence())
            if (callees.count(pc)) seq.push_back(pc);
        const std::vector<uint32_t> want = {rg_stick_response, rg_stick_response, rg_stick_response, rg_stick_response,
                                            rg_players_update, rg_effect_step,    rg_vib_update,     c.last};
        EXPECT_EQ(seq, want);
    }
}

}  // namespace
