// The per-frame update of both players: the control freeze, each player's control input
// (the sticks of a human player's port or the computer opponent) and its step, player 0
// before player 1, and the return through the fight gate.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fighter_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace P = region_player_rec;

// The computer opponent only records its call: a case checks that the update leaves the
// computer's player's control values as they were, which the real opponent would rewrite.
void pending_callees(Host& h) { h.stand_in_value(rg_cpu_step, 0, "computer opponent"); }

class FighterUpdate : public FighterHost {
protected:
    void SetUp() override {
        set_up_fighters({"region_extra"});   // the vector angle's x < 0 half, run by the motion step
        pending_callees(h);
    }
    void update() {
        h.clear_records();
        h.call(rg_players_update);
    }
    void sticks(uint32_t port, int16_t lx, int16_t ly, int16_t rx, int16_t ry) {
        h.write16(gv_sticks + sticks::left_x + 2 * port, static_cast<uint16_t>(lx));
        h.write16(gv_sticks + sticks::left_y + 2 * port, static_cast<uint16_t>(ly));
        h.write16(gv_sticks + sticks::right_x + 2 * port, static_cast<uint16_t>(rx));
        h.write16(gv_sticks + sticks::right_y + 2 * port, static_cast<uint16_t>(ry));
    }
    std::vector<int32_t> control(uint32_t i) {
        std::vector<int32_t> v;
        for (int k = 0; k < 4; ++k) v.push_back(field16(i, P::control + 2 * k));
        return v;
    }
};

TEST_F(FighterUpdate, ExportsTheEntryAndTheBody) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_players_update, rg_players_update_body}) {
        expect_exports(m, {pc, {}});
        expect_refusals(h, {pc, {}});
    }
}

// The freeze counts down while it is not 0, before the players' steps of the same call.
TEST_F(FighterUpdate, ControlFreezeCountsDownToZero) {
    struct Case {
        uint16_t before, after;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {30, 29}, {0xFFFF, 0xFFFE}, {0x8000, 0x7FFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        h.write16(gv_control_freeze, c.before);
        update();
        EXPECT_EQ(h.read16(gv_control_freeze), c.after);
        const auto w = h.writes_in(gv_control_freeze, gv_control_freeze + 2);
        EXPECT_EQ(w.size(), c.before == 0 ? 0u : 1u);
        if (!w.empty()) {
            EXPECT_LT(w[0].seq, h.calls_to(rg_motion_entry)[0].seq);
        }
    }
}

// A player whose bit of gv_ctrl_flags is clear gets its input from the computer opponent;
// player 0 is stepped before player 1's input is worked out.
TEST_F(FighterUpdate, EachPlayerGetsItsInputThenItsStep) {
    struct Case {
        uint16_t flags;
        std::vector<ExpectedCall> calls;
    };
    const uint32_t p0 = player(0), p1 = player(1);
    const Case cases[] = {
        {0x0000, {{rg_cpu_step, {p0}}, {rg_player_step, {p0}}, {rg_cpu_step, {p1}}, {rg_player_step, {p1}}}},
        {0x4000, {{rg_player_step, {p0}}, {rg_cpu_step, {p1}}, {rg_player_step, {p1}}}},
        {0x8000, {{rg_cpu_step, {p0}}, {rg_player_step, {p0}}, {rg_player_step, {p1}}}},
        {0xC000, {{rg_player_step, {p0}}, {rg_player_step, {p1}}}},
        {0x3FFF, {{rg_cpu_step, {p0}}, {rg_player_step, {p0}}, {rg_cpu_step, {p1}}, {rg_player_step, {p1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags);
        h.write16(gv_ctrl_flags, c.flags);
        update();
        psxhost::Recorded<CallRecord> got{"the step calls"};
        for (const CallRecord& r : h.calls())
            if (r.pc == rg_cpu_step || r.pc == rg_player_step) got.push_back(r);
        expect_calls(got, c.calls);
    }
}

// A human player's control vectors: the left stick turned one way by 32/1024 of a turn, the
// right stick the other way, both y negated, divided toward zero (sine entries 288 and 224
// are 1004, 32 is 200 and 992 is -200 with 1.0 = 1024).
TEST_F(FighterUpdate, HumanControlsComeFromTheSticks) {
    struct Case {
        int16_t lx, ly, rx, ry;
        std::vector<int32_t> control;   // x1, y1, x2, y2
    };
    const Case cases[] = {
        {0, 0, 0, 0, {0, 0, 0, 0}},
        {64, 0, 0, 0, {62, 12, 0, 0}},
        {-64, 0, 0, 0, {-62, -12, 0, 0}},
        {0, 64, 0, 0, {12, -62, 0, 0}},
        {0, 0, 64, 0, {0, 0, 62, -12}},
        {0, 0, 0, 64, {0, 0, -12, -62}},
        {0, 0, 0, -64, {0, 0, 12, 62}},
        {127, -128, -128, 127, {99, 150, -150, -99}},
        {1, 1, 1, 1, {1, 0, 0, -1}},
        {-1, -1, -1, -1, {-1, 0, 0, 1}},
    };
    h.write16(gv_ctrl_flags, 0xC000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lx << " " << c.ly << " " << c.rx << " " << c.ry);
        sticks(0, c.lx, c.ly, c.rx, c.ry);
        sticks(1, c.ly, c.lx, c.ry, c.rx);   // port 1 with the axes exchanged
        update();
        EXPECT_EQ(control(0), c.control);
        EXPECT_EQ(calls(rg_cpu_step), 0u);
    }
}

// Player 0 reads the sticks of its port; player 1 those of port 1 whatever its port holds.
TEST_F(FighterUpdate, HumanPlayersReadTheirPorts) {
    struct Case {
        int16_t port0, port1;
        int32_t x1_0, x1_1;   // x1 of each player: 62 from port 0's stick, -62 from port 1's
    };
    const Case cases[] = {{0, 1, 62, -62}, {1, 0, -62, -62}, {1, 1, -62, -62}, {0, 0, 62, -62}};
    h.write16(gv_ctrl_flags, 0xC000);
    sticks(0, 64, 0, 0, 0);
    sticks(1, -64, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.port0 << " " << c.port1);
        set16(0, P::port, c.port0);
        set16(1, P::port, c.port1);
        update();
        EXPECT_EQ(field16(0, P::control), c.x1_0);
        EXPECT_EQ(field16(1, P::control), c.x1_1);
    }
}

// The four stores of a human player in the order +1906, +1904, +1908, +1910, before its step.
TEST_F(FighterUpdate, HumanControlsAreStoredBeforeTheStep) {
    h.write16(gv_ctrl_flags, 0x8000);
    sticks(1, 10, 20, 30, 40);
    update();
    std::vector<uint32_t> order;
    for (const WriteRecord& w : h.writes_in(player(1) + P::control, player(1) + P::control + 8)) order.push_back(w.addr - player(1));
    EXPECT_EQ(order, (std::vector<uint32_t>{1906, 1904, 1908, 1910}));
    const auto steps = h.calls_to(rg_player_step);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_LT(h.writes_in(player(1) + P::control, player(1) + P::control + 8).back().seq, steps[1].seq);
    EXPECT_EQ(control(0), (std::vector<int32_t>{0, 0, 0, 0}));   // the computer's player keeps its values
}

// Whatever the gate decides, the update returns with the callee-saved registers as they were.
TEST_F(FighterUpdate, UpdateReturnsThroughTheGate) {
    for (uint16_t flags : {0x0100, 0x0300, 0x0500, 0x0900, 0x0000}) {
        SCOPED_TRACE(testing::Message() << std::hex << flags);
        h.write16(gv_scene_flags, flags);
        const unsigned saved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::fp};
        for (unsigned r : saved) h.set_reg(r, 0x1000 + r);
        update();
        for (unsigned r : saved) EXPECT_EQ(h.reg(r), 0x1000u + r) << r;
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        EXPECT_EQ(calls(rg_player_step), 2u);
    }
}

}  // namespace
