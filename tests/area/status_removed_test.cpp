// The status-removed actor of area01 (root 0x80141C90) through the host's actor library:
// its set-up for linked and unlinked actors, the area status check of every update and the
// removal it leads to. The status check (area01's 0x8013D0C8) is a scripted stand-in here.
#include <cstdint>
#include <vector>

#include "guest/area01/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

using namespace psxhost;

namespace {

constexpr uint32_t removed_root = 0x80141C90;

class StatusRemoved : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/area01.so");
        svc = install_actor_services(h);
        anims = svc->anim_table({{6, 30}, {40, 50}});
        h.stand_in(area_status_on, [this](Host& host) {
            host.ret(status.empty() ? 0 : status.front());
            if (!status.empty()) status.erase(status.begin());
        }, "area status check");
    }
    std::shared_ptr<ActorService> svc;
    std::vector<uint32_t> status;
    uint32_t anims = 0;
};

TEST_F(StatusRemoved, SetUpPlacesOnlyLinkedActorsAndOnlyUnlinkedOnesAnimate) {
    struct Case {
        uint16_t spawn;
        size_t placements;
        size_t steps;
    };
    for (const Case& c : {Case{0, 0, 3}, Case{1, 1, 0}, Case{0x100, 1, 0}}) {
        SCOPED_TRACE(c.spawn);
        svc->calls.clear();
        uint32_t a = svc->place(2, removed_root, {.state = 9, .anim_table = anims, .flags = 0x1000 | 0x4});
        h.write16(a + actor_rec::spawn_param, c.spawn);
        h.write8(a + actor_rec::anim, 1);
        h.write16(a + actor_rec::radius, static_cast<uint16_t>(-3));
        svc->run_frames(3);
        EXPECT_EQ(h.read32(a + actor_rec::flags), 0x200u | 0x4u | 8u) << "bit 12 cleared, 9 and 3 set";
        EXPECT_EQ(h.read16(a + actor_rec::shadow_size), 100u);
        EXPECT_EQ(h.read16(a + actor_rec::turn_rate), 91u);
        EXPECT_EQ(h.read8(a + actor_rec::anim), 0u);
        EXPECT_EQ(h.read8(a + actor_rec::state), 9u) << "the state is not the kind's";
        const auto linked = svc->of(res_actor_init_linked), free = svc->of(res_actor_init_free);
        ASSERT_EQ(linked.size(), c.placements);
        ASSERT_EQ(free.size(), c.placements);
        if (c.placements) {
            EXPECT_EQ(linked[0].args[1], 0u);
            EXPECT_EQ(free[0].args[1], 1u);
        }
        EXPECT_EQ(svc->of(res_step_actor_anim).size(), c.steps);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 6u + c.steps);
        const auto begin = svc->of(res_actor_begin_frame);
        ASSERT_EQ(begin.size(), 3u);
        EXPECT_EQ(begin[0].args[1], static_cast<uint32_t>(-3));
    }
}

TEST_F(StatusRemoved, AnAnswerOfTheStatusCheckRemovesTheActorInThatUpdate) {
    struct Case {
        std::vector<uint32_t> answers;
        size_t frames_in_play;
    };
    const Case cases[] = {
        {{1}, 0},              // the first update: set up in full, then removed
        {{0, 0, 2}, 2},
        {{0, 0x80000000}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.size());
        svc->calls.clear();
        svc->removed.clear();
        h.clear_records();
        uint32_t a = svc->place(0, removed_root, {.anim_table = anims});
        h.write16(a + actor_rec::spawn_param, 1);
        status = c.answers;
        svc->run_frames(5);
        EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
        EXPECT_EQ(svc->of(res_remove_actor)[0].args[1], 0u);
        EXPECT_EQ(svc->of(res_actor_begin_frame).size(), c.frames_in_play);
        EXPECT_EQ(h.calls_to(area_status_on).size(), c.answers.size());
        EXPECT_EQ(h.calls_to(area_status_on)[0].arg(0), a);
        EXPECT_EQ(h.read32(a + actor_rec::flags) & 8, 8u);
        EXPECT_EQ(svc->of(res_actor_init_free).size(), 1u);
    }
}

TEST_F(StatusRemoved, WholeFlowWithTheAreasOwnStatusCheckEndsWhenTheStatusReachesTwo) {
    h.remove_stand_in(area_status_on);   // area01's own routine from here on
    h.log_writes(false);
    uint32_t a = svc->place(0, removed_root, {.anim_table = anims});
    svc->runtime->answers[1] = {0, 1, 1, 2};
    svc->answer(res_query_event, {0, 1, 2});   // an event of 2 or more removes it too
    std::vector<size_t> steps;
    for (int f = 0; f < 5; ++f) {
        svc->run_frame();
        steps.push_back(svc->of(res_step_actor_anim).size());
    }
    EXPECT_EQ(steps, (std::vector<size_t>{1, 2, 2, 2, 2})) << "in play for two updates, removed at the third";
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
    EXPECT_EQ(svc->of(res_actor_begin_frame).size(), 2u);
}

}  // namespace
