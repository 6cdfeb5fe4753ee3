// area07's task roots, its camera and its shot pool over real frames: the host's frame driver
// calls the task handlers, the registered shot pool step routine and the camera controller
// once per frame, and moves the scene entries in mode 2 along their paths.
#include <cstdint>
#include <vector>

#include "guest/area07/shots.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area07/area07_fixture.h"

using namespace psxhost;
using namespace area07;

namespace {

constexpr uint32_t kCamera = 0x8013D000, kShotSetUp = 0x8013F9F4;
constexpr uint32_t kTouch = gv_player + actor_rec::touch_entry;

class TasksFlow : public area07test::Area07Test {
protected:
    void SetUp() override {
        Area07Test::SetUp();
        set16(kTouch, -1);
    }
};

TEST_F(TasksFlow, APathTaskMovesItsEntryFromItsFirstPassesOn) {
    place_path_task(0);
    const uint32_t entry = svc->scene_entry(0);
    two_point_path(entry);
    svc->run_frame();
    EXPECT_EQ(get16(entry), 0) << "pass 2 moved it along its first step: x = 400 x 0 / 4";
    EXPECT_EQ(get16(entry + scene_entry_rec::leg_step), 1);
    EXPECT_EQ(h.read16(entry + scene_entry_rec::flags) & 0xF, 2u);
    svc->run_frame();                         // the driver's own path step, then the task's pass
    EXPECT_EQ(get16(entry + scene_entry_rec::leg_step), 3);
    EXPECT_EQ(get16(entry), 200);
}

TEST_F(TasksFlow, AShuttleRunsItsTwoLegsOnThePlayersTouches) {
    const uint32_t entry = svc->scene_entry(0);
    two_point_path(entry);
    const uint32_t task = place_shuttle_task(0, 0);
    svc->run_frames(3);
    EXPECT_EQ(get16(task + task_rec::step), 0) << "waits for a touch";
    set16(kTouch, 0);
    svc->run_frame();
    EXPECT_EQ(get16(task + task_rec::step), 1);
    ASSERT_EQ(svc->audio->loops_started.size(), 1u);
    unsigned frames = 0;
    while (get16(task + task_rec::step) == 1 && frames < 20) {
        svc->run_frame();
        ++frames;
    }
    EXPECT_EQ(get16(task + task_rec::step), 2);
    EXPECT_EQ(get16(entry + scene_entry_rec::path_count), 3);
    EXPECT_EQ(h.read16(entry + scene_entry_rec::flags) & 0xF, 1u);
    EXPECT_EQ(svc->audio->loops_stopped.size(), 1u);
    EXPECT_EQ(svc->of(res_play_sound_at).size(), 1u);
    EXPECT_EQ(get16(task + task_rec::timer), 1) << "the player still stands on it";
    svc->run_frames(2);
    EXPECT_EQ(get16(task + task_rec::step), 2) << "no second leg before the player steps off";
    set16(kTouch, -1);
    svc->run_frame();
    set16(kTouch, 0);
    svc->run_frame();
    EXPECT_EQ(get16(task + task_rec::step), 3);
    EXPECT_EQ(svc->audio->loops_started.size(), 2u);
}

TEST_F(TasksFlow, ZonedSoundsFollowThePlayersDepth) {
    const uint32_t task = place_zoned_task(0);
    h.write32(gv_player + actor_rec::pos + 4, 0);
    for (int32_t z : {0x400, 0x800, 0xC00, 0xE00, 0xE01}) {
        h.write32(gv_player + actor_rec::pos + 8, static_cast<uint32_t>(z));
        svc->run_frame();
    }
    EXPECT_EQ(svc->audio->loops_started.size(), 2u) << "both started in the first frame";
    std::vector<uint32_t> upper;
    for (const auto& a : svc->audio->adjusts)
        if (a.id == 0xB0) upper.push_back(a.value);
    EXPECT_EQ(upper, (std::vector<uint32_t>{0x600, 0x200, 0}));
    EXPECT_EQ(svc->audio->loops_stopped.size(), 2u) << "0x7C at 0xE00, 0xB0 past it";
    EXPECT_EQ(get16(task + task_rec::work_14), -1);
    EXPECT_EQ(get16(task + task_rec::work_16), -1);
}

TEST_F(TasksFlow, ALevelFollowsItsLinkedTaskUpAndBack) {
    const uint32_t task = place_follower_task(0, 1);
    const uint32_t source = task + task_rec::size;   // a task of the resident program's, not run here
    const uint32_t entry = svc->scene_entry(0);
    set16(entry + scene_entry_rec::model, -1);
    set16(entry + scene_entry_rec::leg_start + 2, 1000);
    std::vector<int16_t> levels;
    for (int16_t in : {30, 90, 90, 90, 0, 0, 0, 0, 0}) {
        set16(source + task_rec::work_16, in);
        svc->run_frame();
        levels.push_back(get16(task + task_rec::work_12));
    }
    EXPECT_EQ(levels, (std::vector<int16_t>{30, 60, 60, 60, 40, 20, 0, 0, 0}));
    EXPECT_EQ(get16(entry + 2), 1000);
    EXPECT_EQ(svc->audio->loops_started.size(), 1u);
    EXPECT_EQ(svc->audio->loops_stopped.size(), 1u);
}

TEST_F(TasksFlow, ASceneTestTaskTestsEveryFrame) {
    const uint32_t task = svc->place_task(0, scene_test_task);
    svc->scene_entry(0);
    set16(task + task_rec::link, 5);
    svc->run_frames(3);
    EXPECT_EQ(svc->stage->of(res_task_test_point).size(), 3u);
}

TEST_F(TasksFlow, TheCameraFollowsThePlayerFrameByFrame) {
    svc->set_camera(kCamera);
    svc->stage->anchor_x = 800;
    svc->stage->anchor_y = -300;
    std::vector<int16_t> eye_x;
    for (int32_t x : {0, 80, 160}) {
        h.write32(gv_player + actor_rec::pos, static_cast<uint32_t>(x));
        svc->run_frame();
        eye_x.push_back(get16(gv_sp_eye_goal));
        EXPECT_EQ(get16(gv_sp_look_goal), x);
    }
    EXPECT_EQ(eye_x, (std::vector<int16_t>{700, 710, 720}));
    EXPECT_EQ(svc->stage->of(res_ease_camera_eye).size(), 3u);
}

TEST_F(TasksFlow, LaunchedShotsFlyEachFrameUntilTheFloor) {
    const uint32_t guardian = actor_slot(4);   // its update routine is not run here
    h.write8(guardian + actor_rec::index, 4);
    h.call(kShotSetUp, {guardian});
    ASSERT_EQ(svc->registered, (std::vector<uint32_t>{shot_pool_step}));
    h.write32(gv_player + actor_rec::pos, 3000);
    h.write32(gv_player + actor_rec::pos + 4, 0);
    svc->stage->floor_height = [](int32_t, int32_t, int32_t) { return 200; };
    h.call(shot_launch, {guardian, 100, 0, 0x40, 1, 1});
    h.call(shot_launch, {guardian, static_cast<uint32_t>(-100), 0, 0x40, 1, 1});
    unsigned frames = 0;
    while ((get16(gv_shots + 3 * shot_rec::size + shot_rec::age) || get16(gv_shots + 2 * shot_rec::size + shot_rec::age)) &&
           frames < 400) {
        svc->run_frame();
        ++frames;
    }
    EXPECT_LT(frames, 400u) << "both shots came down";
    EXPECT_GT(frames, 10u);
    EXPECT_EQ(svc->of(res_play_sound_at).size(), 2u) << "one burst each";
    EXPECT_FALSE(svc->spheres.empty());
    EXPECT_EQ(h.read32(guardian + actor_rec::sphere), svc->spheres.back().body);
}

}  // namespace
