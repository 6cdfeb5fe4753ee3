// area14's scene tasks and its type 34 removal over real frames, area14 loaded alone: each
// handler reached through its task's routine pointer once per frame by the resident frame
// driver - the presence zone marking and unmarking a chain of entries as the player walks in
// and out, the transition task through its steps with the transitions and the outside signal,
// the scenery toggle set and cleared - and the removal, called between frames, taking type 34
// actors out one at a time.
#include <cstdint>
#include <vector>

#include "tests/area14/stomper_fixture.h"
#include "tests/support/frames_until.h"

using namespace psxhost;
using namespace a14test;

namespace {

class A14TaskFlow : public A14Test {
protected:
    void SetUp() override {
        A14Test::SetUp();
        first = svc->place_task(0, kIdle);
        h.stand_in(kIdle, [](Host&) {}, "idle task");
        set_player(0, -5000, -9000);
    }
    uint32_t task(unsigned n) { return first + task_rec::size * n; }
    int16_t step_of(uint32_t t) { return s16(t + task_rec::step); }
    uint16_t entry_flags(unsigned n) { return h.read16(svc->scene_entry(n) + scene_entry_rec::flags); }
    void frame() { svc->run_frame(); }
    static constexpr uint32_t kIdle = 0x80170000;
    uint32_t first = 0;
};

TEST_F(A14TaskFlow, TheZoneMarksItsChainWhileThePlayerIsInside) {
    const uint32_t zone = svc->place_task(1, a14_zone_task);
    const uint32_t e = svc->scene_entry(1);
    set16(e + 0, 1000);
    set16(e + 2, 0);
    set16(e + 4, 1000);
    set16(e + zone_radius, 300);
    set16(e + zone_height, 400);
    set16(zone + task_rec::entry, 1);
    set16(zone + task_rec::arg_0a, 2);
    set16(zone + task_rec::link, 4);
    set16(task(4) + task_rec::arg_0a, 3);             // members 4 and 5, not run as tasks
    set16(task(4) + task_rec::link, 5);
    set16(task(5) + task_rec::arg_0a, 6);
    set16(task(5) + task_rec::link, -1);
    set16(gv_player + actor_rec::height, 100);
    svc->scene_entry(7);

    // The player walks in along x, 40 a frame, at the zone's level.
    int32_t x = 500;
    const auto walk = [&](int32_t dx) {
        x += dx;
        set_player(x, 0, 1000);
        frame();
    };
    const unsigned in = frames_until([&] { walk(40); }, [&] { return step_of(zone) == 1; }, 40, "inside");
    EXPECT_EQ(x, 740) << "260 from the centre: the first position within 300";
    EXPECT_EQ(in, 6u);
    for (unsigned n : {2u, 3u, 6u}) EXPECT_EQ(entry_flags(n), 0x8000u) << n;
    for (unsigned n : {1u, 4u, 5u, 7u}) EXPECT_EQ(entry_flags(n), 0u) << n;

    // Rising above the zone's top does not take the player out; walking on past 300 does.
    set_player(x, -2000, 1000);
    svc->run_frames(3);
    EXPECT_EQ(step_of(zone), 1);
    frames_until([&] { walk(80); }, [&] { return step_of(zone) == 0; }, 40, "outside");
    EXPECT_GT(x - 1000, 300);
    for (unsigned n : {2u, 3u, 6u}) EXPECT_EQ(entry_flags(n), 0u) << n;

    // Back in from above the top: it stays out until the player comes down.
    x = 1000;
    set_player(x, -2000, 1000);
    svc->run_frames(2);
    EXPECT_EQ(step_of(zone), 0);
    set_player(x, 0, 1000);
    frame();
    EXPECT_EQ(step_of(zone), 1);
    EXPECT_EQ(entry_flags(6), 0x8000u);
}

TEST_F(A14TaskFlow, TheTransitionRunsItsStepsInModeNineteen) {
    const uint32_t t = svc->place_task(2, a14_transition_task);
    h.write16(gv_main + main_rec::game_mode, 19);
    svc->stage->busy_results = {1, 1, 1, 0};          // the first transition runs three frames
    svc->run_frames(3);
    EXPECT_EQ(step_of(t), 0) << "the player before the line";
    set_player(0, 0, -2047);
    frame();
    EXPECT_EQ(step_of(t), 1);
    const unsigned first_wait = frames_until([&] { frame(); }, [&] { return step_of(t) == 3; }, 10, "the first end");
    EXPECT_EQ(first_wait, 4u);
    svc->run_frames(5);
    EXPECT_EQ(step_of(t), 3) << "waiting for the signal";
    set16(t + transition_signal, -3);                 // set from outside the overlay
    svc->stage->busy_results = {1, 0};
    frame();
    EXPECT_EQ(step_of(t), 4);
    frames_until([&] { frame(); }, [&] { return step_of(t) == 5; }, 10, "the second end");
    EXPECT_EQ(calls(res_audio_status), 1u);
    std::vector<uint32_t> transitions;
    for (const auto& c : h.calls_to(res_start_transition)) transitions.push_back(c.arg(0));
    EXPECT_EQ(transitions, (std::vector<uint32_t>{2, 3}));
    // At rest; another game mode leaves it alone too.
    h.write16(gv_main + main_rec::game_mode, 3);
    set16(t + task_rec::step, 0);
    svc->run_frames(3);
    EXPECT_EQ(step_of(t), 0);
}

TEST_F(A14TaskFlow, TheSceneryToggleSetsAndClearsItsMark) {
    const uint32_t t = svc->place_task(3, a14_scenery_task);
    set16(t + task_rec::entry, 2);
    const uint32_t e = svc->scene_entry(2);
    const uint32_t m = svc->scene_model(1);
    set16(e + scene_entry_rec::model, 1);
    set16(t + task_rec::step, 1);
    h.write16(gv_main + main_rec::game_mode, 19);     // held in mode 19
    svc->run_frames(2);
    EXPECT_EQ(step_of(t), 1);
    h.write16(gv_main + main_rec::game_mode, 4);
    frame();
    EXPECT_EQ(step_of(t), 3);
    EXPECT_EQ(entry_flags(2), 0x8000u);
    EXPECT_EQ(s16(m + 0x16), 0);
    svc->run_frames(3);
    EXPECT_EQ(calls(res_shake_camera), 1u) << "at rest in step 3";
    set16(t + task_rec::step, 2);                     // set by other code
    svc->run_frames(2);
    EXPECT_EQ(step_of(t), 2);
    set_player(0, -2560, 3328 + 2000);
    frame();
    EXPECT_EQ(step_of(t), 3);
    EXPECT_EQ(entry_flags(2), 0u);
    EXPECT_EQ(s16(m + 0x16), -1);
}

TEST_F(A14TaskFlow, TheRemovalTakesTypeThirtyFourActorsOneByOne) {
    ActorService::Placement p;
    p.type = 34;
    constexpr uint32_t kRoot = 0x80170200;
    h.stand_in(kRoot, [](Host&) {}, "type 34 root");
    svc->place(4, kRoot, p);
    svc->place(6, kRoot, p);
    p.type = 33;
    svc->place(5, kRoot, p);
    frame();
    h.call(a14_remove_type34);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{actor_slot(4)}));
    frame();
    EXPECT_FALSE(svc->live(4));
    h.call(a14_remove_type34);
    h.call(a14_remove_type34);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{actor_slot(4), actor_slot(6)}));
    frame();
    EXPECT_FALSE(svc->live(6));
    EXPECT_TRUE(svc->live(5)) << "the type 33 actor stays";
    EXPECT_EQ(calls(res_find_actor_by_type), 3u);
}

}  // namespace
