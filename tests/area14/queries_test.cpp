// area14's status check (0x8013D280) and scene query at a point (0x8013D2D0).
#include <cstdint>
#include <vector>

#include "tests/area14/homing_fixture.h"

using namespace psxhost;
using namespace a14test;

namespace {

class Queries : public HomingTest {};

// 1 once either query reports 4 or more; the event is not asked after a status of 4 or more.
TEST_F(Queries, StatusCheckReportsALevelOfFourOrMore) {
    struct Case {
        uint32_t status, event, result;
        bool event_asked;
    };
    const Case cases[] = {
        {4, 0, 1, false}, {9, 0, 1, false}, {3, 3, 0, true},
        {3, 4, 1, true},  {0xFFFFFFFF, 7, 1, true}, {0xFFFFFFFF, 0xFFFFFFFF, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " " << c.event);
        forget();
        svc->runtime->answers[4] = {c.status};
        svc->answer(res_query_event, {c.event});
        h.set_reg(reg::s0, 0x5A5A);
        EXPECT_EQ(h.call(a14_status_check), c.result);
        EXPECT_EQ(h.reg(reg::s0), 0x5A5Au);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        ASSERT_EQ(h.calls_to(res_query_status).size(), 1u);
        EXPECT_EQ(h.calls_to(res_query_status)[0].arg(0), 4u);
        const auto ev = h.calls_to(res_query_event);
        EXPECT_EQ(ev.size(), c.event_asked ? 1u : 0u);
        if (!ev.empty()) {
            EXPECT_EQ(ev[0].arg(0), 0u);
        }
        svc->answers[res_query_event].clear();
    }
}

// The two scene queries get one copy of (x, y - 50, z, 0) made from the low halves; v0 is
// the second one's answer.
TEST_F(Queries, SceneQueryHandsTheTwoQueriesAPointFiftyHigher) {
    struct Case {
        int32_t x, y, z;
        uint16_t qy;
    };
    const Case cases[] = {{100, 20, -300, 0xFFE2}, {0x12345, -8, 7, 0xFFC6}, {-1, 0x10032, 0, 0x0000}};
    const uint32_t pos = 0x801C7000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        h.clear_records();
        put3(pos, c.x, c.y, c.z);
        svc->bodies->query_result = 0x77;
        EXPECT_EQ(h.call(a14_scene_query, {pos}), 0x77u);
        const auto q = h.calls_to(res_scene_query);
        ASSERT_EQ(q.size(), 2u);
        EXPECT_EQ((std::vector<uint32_t>{q[0].arg(0), q[0].arg(2), q[0].arg(3)}), (std::vector<uint32_t>{1, 3, 1}));
        EXPECT_EQ((std::vector<uint32_t>{q[1].arg(0), q[1].arg(2), q[1].arg(3)}), (std::vector<uint32_t>{3, 3, 0}));
        EXPECT_EQ(q[0].arg(1), q[1].arg(1));
        const uint32_t copy = q[1].arg(1);
        EXPECT_EQ(h.read16(copy), static_cast<uint16_t>(c.x));
        EXPECT_EQ(h.read16(copy + 2), c.qy);
        EXPECT_EQ(h.read16(copy + 4), static_cast<uint16_t>(c.z));
        EXPECT_EQ(h.read16(copy + 6), 0u);
        const auto m = h.calls_to(res_memset);
        ASSERT_EQ(m.size(), 1u);
        EXPECT_NE(m[0].arg(0), copy);                      // cleared in one slot, handed over in another
        EXPECT_EQ(m[0].arg(2), 8u);
    }
}

}  // namespace
