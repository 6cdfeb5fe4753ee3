// area15 loaded alone, its scene tasks run by the actor library's frame driver frame by frame
// from their set-up on, and the flake renderer called once a frame as the resident program's
// routine pointer does, its packets decoded from each frame's ordering table.
#include "guest/area15/riders.h"
#include "guest/resident.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/scene_draw_services.h"
#include "host/testing/gpu_packets.h"
#include "tests/area/task_fixture.h"

namespace {

using namespace psxhost;

constexpr uint32_t countdown = 0x8013FD2C, follower = 0x801400C4, two_sound_setup = 0x8014039C;
constexpr uint32_t turning = 0x80140484, binding = 0x80140938;

class TasksFlow : public areatest::TaskTest {
protected:
    TasksFlow() : TaskTest(PSX_MODULE_DIR "/area15.so") {}
    size_t count(uint32_t pc) const { return h.calls_to(pc).size(); }
};

TEST_F(TasksFlow, TheTurningModelRunsFromItsSetUpToItsStop) {
    const uint32_t t = svc->place_task(1, turning);
    set16(t + task_rec::entry, 2);
    set16(t + task_rec::arg_0a, 100);
    set16(t + task_rec::arg, 3);
    set16(t + task_rec::arg_10, 200);
    const uint32_t m = svc->scene_model(3);
    set16(m + scene_model_rec::pos + 2, 7);
    EXPECT_EQ(h.call(two_sound_setup, {t}), 0u);
    EXPECT_EQ(get16(t + task_rec::link), 7);
    EXPECT_EQ(count(res_start_sound), 2u);
    svc->run_frames(41);
    EXPECT_EQ(get16(t + task_rec::timer), 4100 - 4096);
    EXPECT_EQ(count(res_move_sound), 82u);
    EXPECT_EQ(count(res_make_rot_matrix), 41u);
    set16(t + task_rec::arg_0a, 0);
    svc->run_frame();
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(count(res_stop_sound), 2u);
    EXPECT_EQ(count(res_model_at_point), 2u);
    svc->run_frames(3);
    EXPECT_EQ(count(res_stop_sound), 2u) << "finished: nothing more";
    EXPECT_EQ(count(res_move_sound), 82u);
}

TEST_F(TasksFlow, TheLevelFollowsItsTargetHoldsAndFallsWithItsCompanion) {
    const uint32_t source = task(5);
    const uint32_t companion = svc->place_task(6, binding);   // a task whose model the level lifts
    const uint32_t t = svc->place_task(2, follower);
    set16(t + task_rec::entry, 4);
    set16(svc->scene_entry(4) + scene_entry_rec::model, -1);
    set16(t + task_rec::link, 5);
    set16(t + task_rec::arg_0a, 10);
    set16(t + task_rec::arg, 2);
    set16(t + task_rec::arg_0e, 3);
    set16(t + task_rec::arg_10, 2);
    set16(t + task_rec::work_14, 50);
    set16(t + task_rec::work_16, 6);
    set16(companion + 0x08, 300);
    set16(companion + 0x0C, 8);
    const uint32_t m8 = svc->scene_model(8);
    h.write16(area15_riders::level_sound_handle, 0xFFFF);
    std::vector<int16_t> levels;
    // Up to 4, then to the limit 10 and held 2 counts (the target at the limit on the first
    // fall frame holds it again), then down by 3 to the target 0.
    const int16_t targets[] = {4, 12, 12, 12, 12, 12, 0, 0, 0, 0, 0, 0, 0};
    for (int16_t g : targets) {
        set16(source + task_rec::work_16, g);
        svc->run_frame();
        levels.push_back(get16(t + task_rec::work));
    }
    EXPECT_EQ(levels, (std::vector<int16_t>{4, 10, 10, 10, 10, 10, 10, 10, 10, 7, 4, 1, 0}));
    EXPECT_EQ(get16(m8 + scene_model_rec::pos + 2), 300);
    EXPECT_EQ(count(res_start_sound), 1u);
    EXPECT_EQ(count(res_stop_sound), 1u);
    EXPECT_EQ(count(res_task_set_model), std::size(targets)) << "the binding task every frame";
}

TEST_F(TasksFlow, TheCountdownWaitsFiresAndRunsItsSequence) {
    const uint32_t t = svc->place_task(3, countdown);
    set16(t + task_rec::entry, 1);
    const uint32_t e = svc->scene_entry(1);
    set16(e + scene_entry_rec::model, -1);
    set16(e + scene_entry_rec::gate, -1);
    set16(t + task_rec::work_16, 3);
    set16(t + task_rec::work_14, -1);
    for (int k = 0; k < 3; ++k) set16(t + task_rec::arg_0a + 2 * k, -1);
    set16(t + task_rec::arg, 9);
    const uint32_t listed = svc->scene_entry(9);
    h.write32(gv_main + main_rec::frame_count, 1);
    svc->run_frames(30);
    EXPECT_EQ(count(res_play_sound_at), 3u) << "frames 10, 20 and 30";
    set16(e + scene_entry_rec::gate, 0);
    svc->run_frames(4);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(count(res_shake_camera), 4u);
    svc->run_frames(91);
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(get16(listed + 0x2C), -90);
    EXPECT_EQ(h.read16(listed + scene_entry_rec::flags) & 0xF, 1);
    svc->run_frames(2);
    EXPECT_EQ(count(res_shake_camera), 4u);
}

class FlakesFlow : public areatest::TaskTest {
protected:
    FlakesFlow() : TaskTest(PSX_MODULE_DIR "/area15.so") {}
};

TEST_F(FlakesFlow, TheFieldFallsAroundTheCameraFrameByFrame) {
    MatrixValue v;
    v.t[2] = 2048;
    write_matrix(h, gv_view_matrix, v);
    gte_slots::write_ctrl(&h.cpu(), 26, 300);
    gte_slots::write_ctrl(&h.cpu(), 24, 160u << 16);
    gte_slots::write_ctrl(&h.cpu(), 25, 120u << 16);
    for (uint32_t k = 0; k < area15_riders::flake_count; ++k) h.write8(area15_riders::gv_area15_flakes + 8 * k + 6, 0);
    h.write16(area15_riders::gv_area15_drift, 0xFFFD);
    h.write16(area15_riders::gv_area15_drift + 2, 0xFFFD);
    h.write16(gv_rand_seed, 0x4321);
    h.write16(gv_rand_seed2, 0x8765);
    size_t most = 0;
    for (int frame = 0; frame < 120; ++frame) {
        svc->run_frame();
        if (frame == 60) {   // a drift request posted for one frame
            h.write16(area15_riders::gv_area15_drift, 8);
            h.write16(area15_riders::gv_area15_drift + 2, 0);
        }
        const uint32_t before = h.read32(gv_main + main_rec::packet_ptr);
        EXPECT_EQ(h.call(area15_riders::flake_renderer, {}), 0u);
        size_t n = 0;
        for (const GpuPrim& p : walk_frame(h, h.read32(gv_main + main_rec::buf_index))) {
            ASSERT_EQ(p.ot_entry, 2);
            ASSERT_EQ(p.code, 0x2F);
            ASSERT_EQ(p.v.size(), 4u);
            EXPECT_GE(p.v[0].x, 0);
            EXPECT_LE(p.v[0].x, 416);
            EXPECT_GE(p.v[0].y, -32);
            EXPECT_LE(p.v[0].y, 272);
            ++n;
        }
        EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), before + 40 * n);
        EXPECT_EQ(static_cast<int16_t>(h.read16(area15_riders::gv_area15_drift)), -3);
        most = std::max(most, n);
    }
    EXPECT_GT(most, 0u) << "flakes came into view";
    size_t live = 0;
    for (uint32_t k = 0; k < area15_riders::flake_count; ++k) live += h.read8(area15_riders::gv_area15_flakes + 8 * k + 6) != 0;
    EXPECT_GT(live, 0u);
}

}  // namespace
