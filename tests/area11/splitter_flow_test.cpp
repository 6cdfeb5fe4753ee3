// The splitting actor over real frames in both modules that carry it (area11, area13), each
// loaded alone: one placement group of a large actor, two waiting medium and two waiting small
// actors, placed new and called by the actor library's frame driver from their set-ups on, the
// animation looping: the large one hit splits into two mediums, a medium woken and hit splits
// into two smalls, a small one woken touches something, bursts and is gone.
#include <cstdint>
#include <set>
#include <vector>

#include "guest/area11/splitter.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area11/splitter_fixture.h"

using namespace psxhost;
using namespace splittertest;

namespace {

class SplitterFlow : public SplitterTest {
protected:
    void SetUp() override {
        SplitterTest::SetUp();
        svc->anim_step = ActorService::AnimStep::Loop;
        // The resident trigger test fires for the actors the test wakes, once each.
        h.stand_in(res_test_actor_trigger, [this](Host& host) {
            host.ret(woken.erase(host.arg(0)) ? 1u : 0u);
        }, "res_test_actor_trigger");
    }
    void frame() { svc->run_frame(); }
    uint8_t type(uint32_t a) { return h.read8(a + actor_rec::type); }
    uint8_t state(uint32_t a) { return h.read8(a + actor_rec::state); }
    std::set<uint32_t> woken;
};

TEST_P(SplitterFlow, LargeToMediumsToSmallsToABurst) {
    anims = svc->anim_table({{10, 40}, {40, 50}, {60, 70}});
    const uint32_t large = place(0, kLarge, 0, 0);
    const uint32_t medium = place(1, kMedium, 0, 0);
    const uint32_t medium2 = place(2, kMedium, 0, 0);
    const uint32_t small = place(3, kSmall, 0, 0);
    const uint32_t small2 = place(4, kSmall, 0, 0);
    h.write16(large + actor_rec::work_vec, 4096);
    frame();
    EXPECT_EQ(state(large), 1u);
    for (uint32_t a : {medium, medium2, small, small2}) EXPECT_EQ(state(a), 2u);
    EXPECT_EQ(svc->spheres.size(), 1u) << "only the active large actor asks for a sphere";
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(svc->stage->of(res_spawn_effect).size() + svc->of(res_spawn_actor_effect).size(), 1u)
        << "the effect cue at frame offset 21, once over the loop";

    // the large actor hit: it turns medium and waits; the first medium of the group flies off
    forget();
    svc->report(large, {0, true, -1});
    frame();
    EXPECT_EQ(type(large), kMedium);
    EXPECT_EQ(state(large), 2u);
    EXPECT_EQ(args(res_link_actor_point, 0), (std::vector<uint32_t>{medium}));
    EXPECT_EQ(vel(medium), (Vel{0, -45, 15}));
    EXPECT_EQ(vel(large), (Vel{0, -45, -15}));
    EXPECT_EQ(vel(medium2), (Vel{0, 0, 0}));

    // both mediums woken: active, moving, with spheres of radius 105
    woken = {large, medium};
    forget();
    frame();
    EXPECT_EQ(state(large), 1u) << "active in the frame the trigger fires";
    frame();
    EXPECT_EQ(state(large), 1u);
    EXPECT_EQ(state(medium), 1u);
    EXPECT_EQ(vel(large), (Vel{0, 0, 0}));
    EXPECT_EQ(svc->spheres.size(), 2u);
    EXPECT_EQ(svc->spheres.back().radius, 105);

    // the first medium hit: small, with a small partner of the group launched
    forget();
    h.write16(large + actor_rec::work_vec, 0);
    h.write16(large + actor_rec::work_vec + 4, 4096);
    svc->report(large, {0, true, -1});
    frame();
    EXPECT_EQ(type(large), kSmall);
    EXPECT_EQ(state(large), 2u);
    EXPECT_EQ(args(res_link_actor_point, 0), (std::vector<uint32_t>{small}));
    EXPECT_EQ(vel(small), (Vel{-15, -45, 0}));
    EXPECT_EQ(vel(large), (Vel{15, -45, 0}));
    EXPECT_EQ(s16(large + actor_rec::radius), 27);

    // the small one woken, touching something: burst, removal, gone from the next frame on
    woken = {large};
    frame();
    frame();
    EXPECT_EQ(state(large), 1u);
    forget();
    svc->touching = {h.read32(large + actor_rec::sphere)};
    frame();
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{large}));
    expect_calls(h.calls_to(res_spawn_actor_burst), {{res_spawn_actor_burst, {large, 0, 0, 0}}});
    EXPECT_FALSE(svc->live(0));
    const size_t cues = h.calls_to(at(area11::splitter_cues)).size();
    EXPECT_EQ(cues, 4u) << "the four others' cues, none for the removed actor";
    svc->touching.clear();
    forget();
    frame();
    for (const CallRecord& k : h.calls_to(root())) EXPECT_NE(k.arg(0), large);
    EXPECT_EQ(state(medium), 1u) << "the other medium goes on";
    EXPECT_EQ(type(medium), kMedium);
}

INSTANTIATE_TEST_SUITE_P(Carriers, SplitterFlow, testing::ValuesIn(kSplitterCarriers), areatest::module_name<SplitterCarrier>);

}  // namespace
