// area07's whole flow over real frames: the module loaded alone on the actor library, its
// overlay data laid out by the test (guardian_state_table, the debris pool's matrix words, the
// shot pool and model records as the image leaves them), and every routine real. The frame
// driver runs the guardian from its set-up through walking, a swipe, the charge, the leap with
// its twin shots (launched into the shot pool and flown by the registered shot pool step
// routine), the landing, a recoil, rising through its second entry and the hits to its defeat,
// its debris (read back as decoded packets) and its removal; beside it the camera controller
// each frame and the five tasks: a path, a shuttle, a level follower, zoned sounds and a scene
// test.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "guest/area07/shots.h"
#include "tests/area07/guardian_fixture.h"
#include "tests/support/frames_until.h"

namespace area07test {
namespace {

constexpr uint32_t kCamera = 0x8013D000;
constexpr uint32_t kTouch = gv_player + actor_rec::touch_entry;

class Area07Flow : public GuardianFrames {
protected:
    void SetUp() override {
        GuardianFrames::SetUp();
        lay_out_debris_matrices(h);
        set16(kTouch, -1);
        svc->set_camera(kCamera);
        svc->stage->anchor_x = 800;
        svc->stage->anchor_y = -300;
        svc->stage->floor_height = [](int32_t, int32_t, int32_t) { return -500; };   // the shots' floor
        svc->otherwise[res_test_other_in_view] = 1;   // hits are taken, not turned aside
        tasks();
    }
    // The five tasks on a two-point loop path (point 0 at x 0, point 1 at x 400, legs of 2 x 2
    // steps): the path start on scene entry 0, the shuttle on entry 1, the follower on entry 2
    // (its linked task, 5, one of the resident program's, not run here).
    void tasks() {
        for (uint32_t e = 0; e < 3; ++e) two_point_path(svc->scene_entry(e));
        path = place_path_task(0);
        shuttle = place_shuttle_task(1, 1);
        scene_test = svc->place_task(2, scene_test_task);
        set16(scene_test + task_rec::link, 5);
        zoned = place_zoned_task(3);
        follower = place_follower_task(4, 5);
        set16(follower + task_rec::entry, 2);
        set16(svc->scene_entry(2) + scene_entry_rec::leg_start + 2, 1000);
        set16(follower + task_rec::size + task_rec::work_16, 90);   // the linked task's level
    }
    // Every frame: the camera eased once, its look-at goal on the player's x.
    void next_frame() override {
        const size_t eased = svc->stage->of(res_ease_camera_eye).size();
        GuardianFrames::next_frame();
        ++frames;
        bursts += svc->of(res_play_sound_at).size();
        EXPECT_EQ(svc->stage->of(res_ease_camera_eye).size(), eased + 1);
        EXPECT_EQ(get16(gv_sp_look_goal), static_cast<int16_t>(h.read32(kPlayerX)));
        for (uint32_t i = 0; i < shot_count; ++i)
            if (get16(gv_shots + shot_rec::size * i + shot_rec::age) != 0) ++shot_frames;
    }
    size_t live_shots() {
        size_t n = 0;
        for (uint32_t i = 0; i < shot_count; ++i) n += get16(gv_shots + shot_rec::size * i + shot_rec::age) != 0;
        return n;
    }
    uint32_t path = 0, shuttle = 0, follower = 0, zoned = 0, scene_test = 0;
    unsigned frames = 0, shot_frames = 0;
    size_t bursts = 0;                      // res_play_sound_at calls so far (the shots' bursts)
};

TEST_F(Area07Flow, TheGuardianFromSetUpToRemovalBesideTheCameraAndTheTasks) {
    unset_guardian();
    hits_cost_hit_timer(a);
    set_player(1300, -500 + 400, 1900);
    svc->otherwise[res_get_actor_floor] = static_cast<uint16_t>(-500);

    // The set-up: the shot pool's step routine registered, state 1; the tasks' first frame.
    next_frame();
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{shot_pool_step}));
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(h.read16(svc->scene_entry(0) + scene_entry_rec::flags) & 0xF, 2u) << "the path runs";
    EXPECT_NE(get16(zoned + task_rec::work_14), -1) << "the zoned sounds started at the player's depth";
    EXPECT_NE(get16(zoned + task_rec::work_16), -1);
    const int16_t path_x = get16(svc->scene_entry(0));
    EXPECT_EQ(get16(shuttle + task_rec::step), 0) << "the shuttle waits for a touch";

    // The opening charge, its recovery, walking; the swipe with the player close in front.
    set_player(1300, -500, 1900);
    next_frame();
    EXPECT_EQ(state(), 2u);
    charge_over(1);
    next_frame();
    EXPECT_EQ(state(), 3u);
    charge_over(0);
    until_state(4);
    run_until([] { return false; }, 10);
    svc->otherwise[res_test_player_in_view] = 1;
    next_frame();
    EXPECT_EQ(state(), 9u);
    until_state(4);
    svc->otherwise[res_test_player_in_view] = 0;

    // The shuttle's first leg on the player's touch.
    EXPECT_NE(get16(svc->scene_entry(0)), path_x) << "the path's entry moved along";
    set16(kTouch, 1);
    next_frame();
    EXPECT_EQ(get16(shuttle + task_rec::step), 1);
    set16(kTouch, -1);

    // The wind-up, the charge, standing; the leap with the twin shots in the hover.
    svc->otherwise[res_test_player_near_point] = 1;
    svc->otherwise[res_test_player_in_view] = 1;
    next_frame();
    EXPECT_EQ(state(), 19u);
    svc->otherwise[res_test_player_in_view] = 0;
    until_state(17);
    end_the_charge(1);
    until_state(12, 200);
    until_state(13);
    EXPECT_EQ(live_shots(), 0u);
    run_until([&] { return h.call_count(twin_shot) != 0 || state() != 13; }, 100);
    ASSERT_EQ(h.call_count(twin_shot), 1u);
    EXPECT_EQ(live_shots(), 2u) << "both launched into the pool";
    for (uint32_t i = 0; i < shot_count; ++i) {
        const uint32_t rec = gv_shots + shot_rec::size * i;
        if (get16(rec + shot_rec::age) != 0) { EXPECT_EQ(get16(rec + shot_rec::owner), 0); }
    }
    const unsigned before = shot_frames;
    const size_t bursts_before = bursts;
    run_until([&] { return live_shots() == 0; }, 300);
    EXPECT_EQ(live_shots(), 0u) << "both shots came down";
    EXPECT_GT(shot_frames - before, 4u) << "stepped frame by frame by the registered routine";
    EXPECT_EQ(bursts, bursts_before + 2) << "a burst each";
    until_state(8);
    EXPECT_EQ(y(), -500) << "landed on the floor";
    until_state(4);
    in_home_range(0);
    svc->otherwise[res_test_player_near_point] = 0;

    // A hit: the recoil, home again, walking.
    svc->report(a, {.link_kind = 0xB});
    next_frame();
    EXPECT_EQ(state(), 20u);
    EXPECT_EQ(h.read8(a + actor_rec::hit_timer), 14u);
    next_frame();
    EXPECT_EQ(state(), 6u);
    until_state(8);
    until_state(4);

    // The second entry, as the resident program enters it: rising from below, the fall home.
    h.call(second_entry, {a});
    EXPECT_EQ(state(), 15u);
    until_state(16);
    until_state(8);
    EXPECT_EQ(y(), -500);
    until_state(4);

    // Hits until none of hit_timer is left: dying, the defeat, the debris drawn, the removal.
    psxhost::frames_until(
        [&] {
            svc->report(a, {.link_kind = 0xB});
            next_frame();
            if (state() == 20) until_state(4);
        },
        [&] { return state() != 4 || h.read8(a + actor_rec::hit_timer) == 0; }, 100, "the last hit");
    EXPECT_EQ(state(), 5u);
    until_state(21);
    EXPECT_EQ(h.call_count(defeat), 1u);
    psxhost::Recorded<size_t> drawn{"the fragments drawn in each frame"};
    while (svc->live(0) && frames < 5000) {
        next_frame();
        if (!svc->live(0)) break;
        const std::vector<uint32_t> in_flight = debris_in_draw_order();
        EXPECT_EQ(drawn_records(), in_flight) << "frame " << frames;
        drawn.push_back(in_flight.size());
    }
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), debris_count);
    EXPECT_EQ(drawn.back(), 0u) << "every fragment landed";
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
    next_frame();
    EXPECT_EQ(h.call_count(guardian_root), 0u) << "removed: no longer called";

    // The tasks ran every frame beside it.
    EXPECT_EQ(svc->stage->of(res_task_test_point).size(), frames);
    EXPECT_EQ(get16(follower + task_rec::work_12), 60) << "up to its linked task's level, at most its own 60";
    EXPECT_EQ(get16(svc->scene_entry(2) + 2), 1000 - 60) << "its entry's y: rest y + level x scale (-1)";
    EXPECT_EQ(get16(shuttle + task_rec::step), 2) << "the first leg over";
}

}  // namespace
}  // namespace area07test
