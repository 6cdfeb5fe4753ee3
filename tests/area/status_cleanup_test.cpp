// area01's two status tests over the resident status and event queries, and its clean-up
// removing one actor of each of the types 100, 101 and 81.
#include <cstdint>
#include <vector>

#include "fx_fixture.h"

namespace fxtest {
namespace {

constexpr uint32_t cleanup = 0x8013D000;

TEST_F(AreaFxTest, StatusOrEventAsksTheEventOnlyBelowTwo) {
    struct Case {
        int32_t status;
        int32_t event;        // unused when the status decides
        bool asks_event;
        uint32_t want;
    };
    const Case cases[] = {
        {2, 0, false, 1},  {5, 0, false, 1}, {0x7FFFFFFF, 0, false, 1},
        {1, 2, true, 1},   {1, 1, true, 0},  {0, 0, true, 0},
        {-1, -5, true, 0}, {-3, 100, true, 1}, {0, static_cast<int32_t>(0x80000000), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " / " << c.event);
        h.clear_records();
        actors->runtime->answers[1] = {static_cast<uint32_t>(c.status)};
        actors->answer(res_query_event, {static_cast<uint32_t>(c.event)});
        h.set_reg(reg::s0, 0xABCD);
        EXPECT_EQ(h.call(area_status_on), c.want);
        EXPECT_EQ(h.reg(reg::s0), 0xABCDu);
        expect_calls(h.calls_to(res_query_status), {{res_query_status, {1}}});
        if (c.asks_event) {
            expect_calls(h.calls_to(res_query_event), {{res_query_event, {1}}});
        } else {
            EXPECT_TRUE(h.calls_to(res_query_event).empty());
            actors->answers[res_query_event].clear();
        }
    }
}

TEST_F(AreaFxTest, StatusIsFiveOnlyForFive) {
    for (int32_t status : {5, 4, 6, 0, -1, -5, 0x105}) {
        SCOPED_TRACE(status);
        actors->runtime->answers[1] = {static_cast<uint32_t>(status)};
        EXPECT_EQ(h.call(area_status_b), status == 5 ? 1u : 0u);
    }
}

TEST_F(AreaFxTest, CleanUpRemovesOneActorOfEachTypeFound) {
    struct Case {
        const char* what;
        std::vector<uint32_t> found;   // the answers for 100, 101, 81
        std::vector<uint32_t> removed;
    };
    const Case cases[] = {
        {"none", {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, {}},
        {"all three", {3, 0, 15}, {actor_slot(3), actor_slot(0), actor_slot(15)}},
        {"the first missing", {0xFFFFFFFF, 7, 2}, {actor_slot(7), actor_slot(2)}},
        {"only the last", {0xFFFFFFFF, 0xFFFFFFFF, 9}, {actor_slot(9)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        actors->calls.clear();
        actors->answer(res_find_actor_by_type, c.found);
        h.call(cleanup);
        expect_calls(h.calls_to(res_find_actor_by_type),
                     {{res_find_actor_by_type, {100, 1}}, {res_find_actor_by_type, {101, 1}},
                      {res_find_actor_by_type, {81, 1}}});
        std::vector<uint32_t> removed;
        for (const auto& r : actors->of(res_remove_actor)) {
            removed.push_back(r.args[0]);
            EXPECT_EQ(r.args[1], 0u);
        }
        EXPECT_EQ(removed, c.removed);
    }
}

// The clean-up over real frames: actors of the three types (two of type 101) run by the frame
// driver until the clean-up takes one of each type out; the second 101 goes on.
TEST_F(AreaFxTest, CleanUpFlowEndsTheFoundActorsCalls) {
    h.log_writes(false);
    constexpr uint32_t root = 0x80190400;
    std::vector<uint32_t> ran;
    h.stand_in(root, [&ran](Host& host) { ran.push_back(host.arg(0)); });
    actors->place(1, root, {.type = 100});
    actors->place(2, root, {.type = 101});
    actors->place(4, root, {.type = 101});
    actors->place(6, root, {.type = 81});
    actors->place(7, root, {.type = 5});
    actors->run_frames(2);
    EXPECT_EQ(ran.size(), 10u);
    h.call(cleanup);
    EXPECT_EQ(actors->removed, (std::vector<uint32_t>{actor_slot(1), actor_slot(2), actor_slot(6)}));
    ran.clear();
    actors->run_frames(3);
    EXPECT_EQ(ran, (std::vector<uint32_t>{actor_slot(4), actor_slot(7), actor_slot(4), actor_slot(7), actor_slot(4),
                                          actor_slot(7)}));
    h.call(cleanup);   // the second 101 now
    EXPECT_EQ(actors->removed.back(), actor_slot(4));
    EXPECT_EQ(actors->removed.size(), 4u);
}

}  // namespace
}  // namespace fxtest
