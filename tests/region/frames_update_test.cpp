// The per-frame game update: nothing while the pause menu is open; otherwise the counters and
// the stepped bit, the four sticks through the stick response into gv_sticks, the players,
// the effects, the vibration and, by the flags the players left, the hit meter or the timed
// sound events.
#include <gtest/gtest.h>

#include <cstdint>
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

// The stick response answers (a0 + 1000, a1 - 1000) in gv_stick_out, so that each copy can be
// told from the next (the real one's angle lookup is region_extra's, which this fixture does
// not load). The cases read the response's results from the write log, not from these values.
void pending_callees(Host& h) {
    h.stand_in(rg_stick_response, [](Host& x) {
        x.guest_write(gv_stick_out, 2, (x.arg(0) + 1000) & 0xFFFF);   // logged as the routine's own
        x.guest_write(gv_stick_out + 2, 2, (x.arg(1) - 1000) & 0xFFFF);
    }, "stick response");
}

constexpr uint32_t port1 = gv_region_pad_buf, port2 = gv_region_pad_buf + region_pad_buf_size;

class GameUpdate : public FramesHost {
protected:
    uint16_t flags_at_players = 0;
    uint16_t players_set = 0, players_clear = 0;   // gv_scene_flags bits the players' update changes

    void SetUp() override {
        FramesHost::SetUp();
        pending_callees(h);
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
    // The halfword that stick response k left in gv_stick_out + offset: its last write there
    // before the next response (the players' update after the last).
    uint16_t response(size_t k, uint32_t offset) {
        const auto calls = h.calls_to(rg_stick_response);
        const uint64_t from = calls.at(k).seq;
        const uint64_t to = k + 1 < calls.size() ? calls[k + 1].seq : h.calls_to(rg_players_update).at(0).seq;
        uint16_t v = 0;
        for (const WriteRecord& w : h.writes_in(gv_stick_out + offset, gv_stick_out + offset + 2))
            if (w.seq > from && w.seq < to) v = static_cast<uint16_t>(w.value);
        return v;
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
TEST_F(GameUpdate, ShapesTheFourSticksIntoTheirSlots) {
    const uint8_t bytes1[4] = {0x00, 0xFF, 0x80, 0x7F}, bytes2[4] = {0x20, 0xE1, 0x81, 0x01};
    for (uint32_t i = 0; i < 4; ++i) {
        h.write8(port1 + 4 + i, bytes1[i]);
        h.write8(port2 + 4 + i, bytes2[i]);
    }
    update();
    auto d = [](uint8_t b) { return static_cast<uint32_t>(b - 128); };
    expect_calls(h.calls_to(rg_stick_response), {{rg_stick_response, {d(bytes1[2]), d(bytes1[3])}},
                                                 {rg_stick_response, {d(bytes1[0]), d(bytes1[1])}},
                                                 {rg_stick_response, {d(bytes2[2]), d(bytes2[3])}},
                                                 {rg_stick_response, {d(bytes2[0]), d(bytes2[1])}}});
    struct Slot {
        uint32_t x, y;
    };
    const Slot slots[4] = {{sticks::left_x, sticks::left_y}, {sticks::right_x, sticks::right_y},
                           {sticks::left_x + 2, sticks::left_y + 2}, {sticks::right_x + 2, sticks::right_y + 2}};
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(h.read16(gv_sticks + slots[k].x), response(k, 0));
        EXPECT_EQ(h.read16(gv_sticks + slots[k].y), response(k, 2));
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
        std::vector<uint32_t> seq;
        for (uint32_t pc : h.call_sequence())
            if (pc != rg_game_update && pc != rg_game_update_body) seq.push_back(pc);
        const std::vector<uint32_t> want = {rg_stick_response, rg_stick_response, rg_stick_response, rg_stick_response,
                                            rg_players_update, rg_effect_step,    rg_vib_update,     c.last};
        EXPECT_EQ(seq, want);
    }
}

}  // namespace
