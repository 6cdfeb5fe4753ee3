// The demonstration input (0x8013D578) that drives slot 0 in gameplay loop B: the goals and
// the cursor target of each row of the counter, the clamp of the goals, the scripted markers,
// the easing into gv_demo_sticks and slot 0's stick bytes, and the right stick's deflection.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/resident/scene_body_services.h"

namespace {

using namespace psxhost;

constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t slot0 = gv_slots;
constexpr uint32_t ship0 = gv_player_models;
constexpr uint32_t scratch = 0x1F800000;

struct MarkerAdd {
    uint32_t kind, point, pair;
    int32_t spot[3];
    int16_t dir[3];
    uint64_t seq;
};

class DemoInput : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        install_3d_services(h);
        install_model_services(h);         // res_approach_value
        install_scene_math_services(h);    // res_normalize_vector
        h.stand_in_value(cursor_step, 0, "cursor_step");
        h.stand_in(add_marker, [this](Host& x) {
            MarkerAdd m{x.arg(0), x.arg(1), x.arg(2), {}, {}, 0};
            for (int i = 0; i < 3; ++i) {
                m.spot[i] = static_cast<int32_t>(x.read32(x.arg(1) + 4 * i));
                m.dir[i] = static_cast<int16_t>(x.read16(x.arg(2) + 2 * i));
            }
            added.push_back(m);
        }, "add_marker");
        h.fill(gv_demo_sticks, 4, 0);
        h.fill(slot0, slot_rec::size * 2, 0x11);
    }
    // The goals handed to the four easing calls, in their order (left x, left y, right x,
    // right y).
    std::vector<int32_t> goals() const {
        std::vector<int32_t> g;
        for (const CallRecord& c : h.calls_to(res_approach_value)) g.push_back(static_cast<int32_t>(c.arg(1)));
        return g;
    }
    std::vector<uint32_t> cursor_targets() const {
        std::vector<uint32_t> t;
        for (const CallRecord& c : h.calls_to(cursor_step)) t.push_back(c.arg(0));
        return t;
    }
    psxhost::Recorded<MarkerAdd> added{"the markers added"};
};

int32_t scaled(double f) { return static_cast<int32_t>(std::lround(4096.0 * f)) >> 5; }
int32_t clamped(int32_t g) { return g < -127 ? -127 : g > 127 ? 127 : g; }
int32_t S(uint32_t t) { return scaled(std::sin(2 * M_PI * ((t << 5) & 4095) / 4096.0)); }
int32_t C(uint32_t t) { return scaled(std::cos(2 * M_PI * ((t << 5) & 4095) / 4096.0)); }

TEST_F(DemoInput, RowsOfTheCounterSetGoalsAndTheCursorTarget) {
    enum Goals { left_y, left_x, left_xy, right_xy, none };
    struct Case {
        uint32_t t;
        Goals goals;
        uint32_t target;
        bool cursor_first;   // the cursor call comes before the trig calls
    };
    const Case cases[] = {
        {0x00, left_y, 1, false},  {0x20, left_y, 1, false},   {0x7F, left_y, 1, false},
        {0x80, left_x, 1, false},  {0xA0, left_x, 1, false},   {0xE0, left_x, 1, false},
        {0xFF, left_x, 1, false},  {0x100, left_xy, 1, false}, {0x27F, left_xy, 1, false},
        {0x280, right_xy, 2, false}, {0x2A0, right_xy, 2, false}, {0x37F, right_xy, 2, false},
        {0x380, none, 3, false},   {0x47F, none, 3, false},    {0x480, right_xy, 0, true},
        {0x4A0, right_xy, 0, true}, {0x67F, right_xy, 0, true}, {0x680, none, 0, true},
        {0xA40, none, 0, true},    {0xFFFFFFFF, none, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << std::hex << c.t);
        h.clear_records();
        h.write32(frame_count, c.t);
        h.call(demo_input);
        std::vector<int32_t> expect(4, 0);
        switch (c.goals) {
            case left_y: expect[1] = clamped(S(c.t)); break;
            case left_x: expect[0] = clamped(S(c.t)); break;
            case left_xy: expect[0] = clamped(S(c.t)); expect[1] = clamped(C(c.t)); break;
            case right_xy: expect[2] = clamped(S(c.t)); expect[3] = clamped(C(c.t)); break;
            case none: break;
        }
        EXPECT_EQ(goals(), expect);
        EXPECT_EQ(cursor_targets(), std::vector<uint32_t>{c.target});
        const size_t trig = h.calls_to(res_sin).size() + h.calls_to(res_cos).size();
        EXPECT_EQ(trig, c.goals == none ? 0u : (c.goals == left_y || c.goals == left_x) ? 1u : 2u);
        for (const CallRecord& s : h.calls_to(res_sin)) EXPECT_EQ(s.arg(0), c.t << 5);
        if (trig) {
            const uint64_t cursor_seq = h.calls_to(cursor_step).at(0).seq;
            const uint64_t sin_seq = h.calls_to(res_sin).at(0).seq;
            EXPECT_EQ(cursor_seq < sin_seq, c.cursor_first);
        }
        for (const CallRecord& a : h.calls_to(res_approach_value)) EXPECT_EQ(a.arg(2), 0x20u);
        EXPECT_TRUE(added.empty());
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(DemoInput, MarkersAtTheirTwoFramesBeforeTheCursorCall) {
    h.write32(ship0 + obj_rec::pos + 4, 0x00012345);
    h.write32(ship0 + obj_rec::pos + 8, play_plane_z);
    for (uint32_t t : {0x39Fu, 0x3A0u, 0x3A1u, 0x45Fu, 0x460u, 0x461u}) {
        SCOPED_TRACE(t);
        added.clear();
        h.clear_records();
        h.write32(frame_count, t);
        h.call(demo_input);
        if (t != 0x3A0 && t != 0x460) {
            EXPECT_TRUE(added.empty());
            continue;
        }
        ASSERT_EQ(added.size(), 1u);
        const MarkerAdd& m = added[0];
        EXPECT_EQ(m.kind, 1u);
        EXPECT_EQ(m.point, scratch + 0x40);
        EXPECT_EQ(m.pair, scratch + 0x20);
        EXPECT_EQ(m.spot[0], 0x600);
        EXPECT_EQ(m.spot[1], 0x12345);
        EXPECT_EQ(m.spot[2], play_plane_z);
        EXPECT_EQ(m.dir[0], 0x1000);
        EXPECT_EQ(m.dir[1], 0);
        EXPECT_EQ(m.dir[2], 0);
        EXPECT_LT(h.calls_to(add_marker).at(0).seq, h.calls_to(cursor_step).at(0).seq);
        EXPECT_EQ(cursor_targets(), std::vector<uint32_t>{3});
    }
}

TEST_F(DemoInput, EasedValuesGoToTheStickBytesAndTheLeftPairKeepsItsReading) {
    const int8_t before[4] = {100, -100, 50, -50};   // left x, left y, right x, right y
    h.write_bytes(gv_demo_sticks, before, 4);
    h.write32(frame_count, 0x700);                   // all goals 0
    h.call(demo_input);
    const int8_t after[4] = {68, -68, 18, -18};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<int8_t>(h.read8(gv_demo_sticks + i)), after[i]) << i;
    // Slot 0's bytes: right x, right y, left x, left y.
    const int8_t stick[4] = {18, -18, 68, -68};
    for (int j = 0; j < 4; ++j) EXPECT_EQ(static_cast<int8_t>(h.read8(slot0 + slot_rec::stick + j)), stick[j]) << j;
    EXPECT_EQ(h.read_bytes(slot0 + slot_rec::move_dir, 6), std::vector<uint8_t>(6, 0x11));
    EXPECT_EQ(h.read16(slot0 + slot_rec::move_mag), 0x1111u);
    EXPECT_EQ(h.read_bytes(slot0 + slot_rec::size, slot_rec::size), std::vector<uint8_t>(slot_rec::size, 0x11));
    // The right pair (18, -18, 0) normalised into slot 0's aim direction.
    const CallRecord n = h.calls_to(res_normalize_vector).at(0);
    EXPECT_EQ(n.arg(0), scratch + 0x20);
    EXPECT_EQ(n.arg(1), slot0 + slot_rec::aim_dir);
    EXPECT_EQ(static_cast<int16_t>(h.read16(scratch + 0x20)), 18);
    EXPECT_EQ(static_cast<int16_t>(h.read16(scratch + 0x22)), -18);
    EXPECT_EQ(h.read16(scratch + 0x24), 0u);
    EXPECT_GT(static_cast<int16_t>(h.read16(slot0 + slot_rec::aim_dir)), 2800);
}

TEST_F(DemoInput, RightDeflectionFromTheSquaredLength) {
    struct Case {
        uint32_t v;
        uint16_t mag;
    };
    const Case cases[] = {{0, 0},        {2815, 0},    {2816, 1},       {2943, 1},   {2944, 2},
                          {16255, 125},  {16256, 127}, {40000, 127},    {0xFFFFFF81, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        h.stand_in_value(res_normalize_vector, c.v, "res_normalize_vector");
        h.write32(frame_count, 0x700);
        h.call(demo_input);
        EXPECT_EQ(h.read16(slot0 + slot_rec::aim_mag), c.mag);
    }
}

}  // namespace
