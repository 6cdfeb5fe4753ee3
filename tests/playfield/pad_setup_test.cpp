// The controller actuator set-up (0x8013626C) and the per-frame port service (0x801364CC),
// run from the playfield module against the host library's scripted controller library:
// one controller per port with its state per frame, mode table, actuators and answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/pad_library.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;

constexpr uint32_t slot(uint32_t i) { return gv_slots + slot_rec::size * i; }
constexpr uint32_t flags(uint32_t i) { return slot(i) + slot_rec::pad_flags; }
constexpr uint32_t map(uint32_t i) { return slot(i) + slot_rec::motor_align; }
constexpr uint32_t motor(uint32_t i) { return slot(i) + slot_rec::motor; }
constexpr uint32_t port(uint32_t i) { return slot_port_stride * i; }
constexpr uint32_t kMinus1 = 0xFFFFFFFF;

using Bytes = std::vector<uint8_t>;
const Bytes kUnset = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

class PadSetup : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        lib = install_pad_library(h);
        // Both slots as an earlier screen could leave them.
        for (uint32_t i = 0; i < 2; ++i) {
            for (uint32_t k = 0; k < 6; ++k) h.write8(map(i) + k, 0x30 + k);
            h.write8(flags(i), 0x5A);
            h.write8(motor(i), 0x11);
            h.write8(motor(i) + 1, 0x22);
            h.write8(slot(i) + slot_rec::state, 0x77);
        }
        h.clear_records();
    }
    PadController& ctl(uint32_t i) { return lib->ports.at(port(i)); }
    Bytes map_of(uint32_t i) { return h.read_bytes(map(i), 6); }
    uint32_t setup(uint32_t op, uint32_t i) { return h.call(pad_setup, {op, i, port(i)}); }
    // Number of controller-library calls of one routine with a given a1 and a2.
    size_t queries(uint32_t pc, uint32_t a1, uint32_t a2) const {
        size_t n = 0;
        for (const CallRecord& c : h.calls_to(pc)) n += (c.a[1] == a1 && c.a[2] == a2) ? 1 : 0;
        return n;
    }

    std::shared_ptr<PadLibrary> lib;
};

TEST_F(PadSetup, AResetBindsTheMotorBytesFillsTheMapAndClearsTheFlags) {
    for (uint32_t i : {0u, 1u}) {
        SCOPED_TRACE(i);
        SetUp();
        EXPECT_EQ(setup(0, i), 0u);
        EXPECT_EQ(ctl(i).binds, 1u);
        EXPECT_EQ(ctl(i).bound_levels, 0x8013FC12u + 56 * i);
        EXPECT_EQ(ctl(i).bound_count, 2u);
        EXPECT_EQ(ctl(1 - i).binds, 0u);
        EXPECT_EQ(map_of(i), kUnset);
        EXPECT_EQ(h.read8(flags(i)), 0u);
        // The motor bytes, the play state and the other slot are not touched.
        EXPECT_EQ(h.read8(motor(i)), 0x11u);
        EXPECT_EQ(h.read8(motor(i) + 1), 0x22u);
        EXPECT_EQ(h.read8(slot(i) + slot_rec::state), 0x77u);
        EXPECT_EQ(h.read8(flags(1 - i)), 0x5Au);
        EXPECT_EQ(h.read8(map(1 - i)), 0x30u);
    }
}

TEST_F(PadSetup, TheModeStepSwitchesToTheFirstModeSeven) {
    struct Case {
        const char* name;
        std::vector<int32_t> modes;
        uint32_t current;                   // index of the current mode
        std::vector<bool> answers;          // switch answers
        uint32_t want_v0;
        std::vector<uint32_t> switched;     // table indices switched to, in order
        uint32_t want_flags;
    };
    const Case cases[] = {
        {"already in mode 7: switched again to its own index", {4, 7}, 1, {true}, 0, {1}, 1},
        {"already in mode 7, refused", {4, 7}, 1, {false}, 0, {1}, 0},
        {"mode 7 in the table", {4, 7}, 0, {true}, 0, {1}, 1},
        {"the first of two is tried, refused", {4, 7, 7}, 0, {false, true}, 0, {1}, 0},
        {"the last entry", {5, 9, 7}, 0, {true}, 0, {2}, 1},
        {"no mode 7", {4, 5}, 0, {}, kMinus1, {}, 0},
        {"an empty table", {}, 0, {}, kMinus1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        setup(0, 1);                         // flags 0, map unset
        h.clear_records();
        ctl(1).modes = c.modes;
        ctl(1).current_index = c.current;
        ctl(1).switch_answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(setup(1, 1), c.want_v0);
        std::vector<uint32_t> switched;
        for (const PadController::Switch& s : ctl(1).switches) {
            switched.push_back(s.index);
            EXPECT_EQ(s.value, 3u);
        }
        EXPECT_EQ(switched, c.switched);
        EXPECT_EQ(h.read8(flags(1)), c.want_flags);
        EXPECT_TRUE(h.calls_to(res_pad_query_actuator).empty());
        EXPECT_TRUE(ctl(0).switches.empty());
    }
}

TEST_F(PadSetup, AModeCountOfZeroOrLessAsksForNoEntry) {
    for (int32_t count : {0, -1}) {
        SCOPED_TRACE(count);
        SetUp();
        setup(0, 0);
        h.clear_records();
        ctl(0).modes = {7};
        ctl(0).current_index = 5;            // its identifier reads 0
        ctl(0).mode_count_set = true;
        ctl(0).mode_count = count;
        EXPECT_EQ(setup(1, 0), kMinus1);
        EXPECT_EQ(h.calls_to(res_pad_query_mode).size(), 2u) << "current mode and count only";
        EXPECT_TRUE(ctl(0).switches.empty());
        EXPECT_EQ(h.read8(flags(0)), 0u);
    }
}

TEST_F(PadSetup, TheActuatorStepMapsTheMotorsOfKindOne) {
    using A = PadController::Actuator;
    struct Case {
        const char* name;
        std::vector<A> actuators;
        bool accepted;
        Bytes want_map;
        uint32_t want_flags;
    };
    const Case cases[] = {
        {"sub-kind 2 at 0, sub-kind 1 at 1", {{1, 2}, {1, 1}}, true, {0, 1, 0xFF, 0xFF, 0xFF, 0xFF}, 3},
        {"the map refused", {{1, 2}, {1, 1}}, false, {0, 1, 0xFF, 0xFF, 0xFF, 0xFF}, 1},
        {"two of sub-kind 1: the later one", {{1, 1}, {0, 2}, {1, 1}}, true, {0xFF, 2, 0xFF, 0xFF, 0xFF, 0xFF}, 3},
        {"other kinds and sub-kinds are skipped", {{2, 1}, {1, 3}, {0, 2}, {1, 0}}, true, kUnset, 3},
        {"no actuators: the unset map is sent", {}, true, kUnset, 3},
        {"motors at 3 and 4", {{0, 0}, {0, 0}, {0, 0}, {1, 1}, {1, 2}}, true, {4, 3, 0xFF, 0xFF, 0xFF, 0xFF}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        setup(0, 0);
        h.write8(flags(0), pad_flag_mode);
        h.clear_records();
        ctl(0).actuators = c.actuators;
        ctl(0).map_answers = {c.accepted};
        EXPECT_EQ(setup(1, 0), 0u);
        ASSERT_EQ(ctl(0).maps_sent.size(), 1u);
        EXPECT_EQ(ctl(0).maps_sent[0], c.want_map);
        EXPECT_EQ(h.calls_to(res_pad_send_actuator_map).at(0).a[1], map(0));
        EXPECT_EQ(map_of(0), c.want_map);
        EXPECT_EQ(h.read8(flags(0)), c.want_flags);
        // Every actuator's kind is asked for; the sub-kind only of kind 1.
        size_t kind_one = 0;
        for (const A& a : c.actuators) kind_one += a.kind == 1 ? 1 : 0;
        EXPECT_EQ(queries(res_pad_query_actuator, kMinus1, 0), 1u);
        size_t kinds = 0, subs = 0;
        for (uint32_t i = 0; i < c.actuators.size(); ++i) {
            kinds += queries(res_pad_query_actuator, i, 1);
            subs += queries(res_pad_query_actuator, i, 2);
        }
        EXPECT_EQ(kinds, c.actuators.size());
        EXPECT_EQ(subs, kind_one);
        EXPECT_TRUE(h.calls_to(res_pad_query_mode).empty());
    }
}

TEST_F(PadSetup, TheStepKeepsTheCallersRegistersAndStack) {
    const unsigned saved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7};
    for (uint32_t op : {0u, 1u}) {
        SCOPED_TRACE(op);
        h.write8(flags(1), op == 1 ? pad_flag_mode : 0);
        ctl(1).actuators = {{1, 2}};
        for (unsigned r : saved) h.set_reg(r, 0x5000 + r);
        setup(op, 1);
        for (unsigned r : saved) EXPECT_EQ(h.reg(r), 0x5000u + r) << r;
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(PadSetup, ThePortServiceRunsTheStepEachPortStateAsks) {
    struct Case {
        int32_t state;
        uint32_t flags;
        int32_t want_op;     // -1: no call
    };
    const Case cases[] = {
        {0, 0, 0}, {0, 1, 0}, {0, 3, 0},
        {1, 0, 0}, {1, 1, -1}, {1, 3, -1},
        {6, 0, 1}, {6, 1, 1}, {6, 3, -1},
        {2, 0, -1}, {5, 1, -1}, {7, 0, -1}, {-1, 0, -1}, {-6, 0, -1},
    };
    for (const Case& c : cases) {
        for (uint32_t i : {0u, 1u}) {
            SCOPED_TRACE(::testing::Message() << "state " << c.state << " flags " << c.flags << " slot " << i);
            SetUp();
            std::vector<std::vector<uint32_t>> steps;
            h.stand_in(pad_setup, [&](Host& host) {
                steps.push_back({host.arg(0), host.arg(1), host.arg(2)});
                host.ret(0);
            });
            ctl(i).states = {c.state};
            ctl(1 - i).states = {2};         // the other port: nothing to do
            h.write8(flags(i), c.flags);
            EXPECT_EQ(h.call(pad_upkeep), 0u);
            std::vector<std::vector<uint32_t>> want;
            if (c.want_op >= 0) want.push_back({static_cast<uint32_t>(c.want_op), i, port(i)});
            EXPECT_EQ(steps, want);
            std::vector<uint32_t> asked;
            for (const CallRecord& q : h.calls_to(res_pad_port_state)) asked.push_back(q.a[0]);
            EXPECT_EQ(asked, (std::vector<uint32_t>{0x00, 0x10}));
        }
    }
}

TEST_F(PadSetup, FrameByFrameAControllerIsSetUpAndResetWhenItGoes) {
    struct Frame {
        int32_t state;
        uint32_t want_flags;
    };
    // Port 0: mode switch, map, complete; state 1 leaves it; state 0 resets it; a refused
    // switch is tried again on the next frame.
    const Frame frames[] = {{0, 0}, {6, 1}, {6, 3}, {6, 3}, {1, 3}, {0, 0}, {6, 0}, {6, 1}, {1, 1}, {6, 3}};
    ctl(0).modes = {4, 7};
    ctl(0).actuators = {{1, 1}, {1, 2}};
    ctl(0).switch_answers = {true, false, true};
    for (const Frame& f : frames) ctl(0).states.push_back(f.state);
    ctl(1).states = {0};                     // port 1: no controller all along
    for (size_t n = 0; n < std::size(frames); ++n) {
        SCOPED_TRACE(n);
        h.call(pad_upkeep);
        EXPECT_EQ(h.read8(flags(0)), frames[n].want_flags);
        EXPECT_EQ(h.read8(flags(1)), 0u);
        h.advance_to_next_vblank();
    }
    EXPECT_EQ(ctl(0).binds, 2u);
    EXPECT_EQ(ctl(0).maps_sent.size(), 2u);
    EXPECT_EQ(ctl(0).maps_sent.back(), (Bytes{1, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(ctl(0).switches.size(), 3u);
    EXPECT_EQ(ctl(1).binds, std::size(frames));
    EXPECT_EQ(map_of(1), kUnset);
}

}  // namespace
