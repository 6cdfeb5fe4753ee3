// area13's eleven scene tasks run by the resident frame driver over real frames, area13
// loaded alone: each handler reached through its task's routine pointer once per frame, the
// scene entries in mode 2 stepped along their paths by the resident between frames.
#include "tests/area13/task_fixture.h"

using namespace psxhost;
using namespace a13test;

namespace {

class TaskFlow : public A13TaskTest {
protected:
    void SetUp() override {
        A13TaskTest::SetUp();
        bind_entry_answers(*svc);
        set_player(0, -5000, -9000);
    }
    void set_point(unsigned n, int16_t x, int16_t y, int16_t z, int16_t duration, int16_t next) {
        const uint32_t p = svc->path_point(n);
        set16(p + 0, x);
        set16(p + 2, y);
        set16(p + 4, z);
        set16(p + path_point_rec::duration, duration);
        set16(p + path_point_rec::next, next);
    }
    uint32_t mode_of(uint32_t e) { return h.read16(e + scene_entry_rec::flags) & scene_mode_mask; }
    // Frames until `done` holds (at most `limit`); returns how many were run.
    template <typename F>
    int frames_until(F done, int limit) {
        int n = 0;
        while (!done() && n < limit) {
            svc->run_frame();
            ++n;
        }
        EXPECT_TRUE(done()) << "not reached in " << limit << " frames";
        return n;
    }
};

TEST_F(TaskFlow, TheShuttleFastForwardsThenShuttlesOnTouchesWithItsMatchSound) {
    const uint32_t e = set_entry(3, 0, 0, 0, 0, 0, 0, 2);
    set16(e + scene_entry_rec::flags, scene_mode_hold);
    // Out 0 -> 1000 in 10 steps, back to 0 in 10, then a jump point that heads out again.
    set_point(1, 0, 0, 0, 5, 2);
    set_point(2, 1000, 0, 0, 5, 4);
    set_point(4, 0, 0, 0, 5, 5);
    set_point(5, 0, 0, 0, 0, 2);
    set16(e + scene_entry_rec::target, 2);
    const uint32_t t = svc->place_task(2, shuttle);
    set16(t + task_rec::entry, 3);
    set16(t + task_rec::arg, 5);
    const uint32_t m = svc->place_task(3, match_sound);
    set16(m + task_rec::entry, 3);
    set16(m + task_rec::link, 1);

    set_player(0, 0, 0);                               // inside the region
    svc->run_frame();
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(count(path_stepper), 11u) << "the entry run past 2 x 5 at once";
    EXPECT_EQ(get16(e + scene_entry_rec::path_count), 11);
    EXPECT_EQ(get16(e + 0), 1000) << "at the far point, its next leg begun";
    EXPECT_EQ(get16(model(2) + scene_model_rec::pos), 1000);
    EXPECT_EQ(mode_of(e), 1u) << "no mode change, no sound";
    EXPECT_EQ(count(res_start_sound), 0u);
    const size_t matches = count(res_play_sound_at);   // the count passed 1 during the run

    set_player(0, -5000, -9000);
    set16(kPlayerTouch, 3);
    svc->run_frame();
    EXPECT_EQ(step_of(t), 3);
    EXPECT_EQ(mode_of(e), 2u);
    EXPECT_EQ(count(res_start_sound), 1u);
    frames_until([&] { return step_of(t) == 0; }, 40);
    EXPECT_EQ(get16(e + scene_entry_rec::path_count), 1);
    EXPECT_EQ(mode_of(e), 1u);
    EXPECT_EQ(count(res_stop_sound), 1u);
    EXPECT_EQ(get16(t + task_rec::timer), 1) << "still touched";
    EXPECT_EQ(count(res_play_sound_at), matches + 3u) << "start, match at count 1, end";

    svc->run_frame();
    EXPECT_EQ(step_of(t), 0) << "the same touch starts nothing";
    set16(kPlayerTouch, -1);
    svc->run_frame();
    set16(kPlayerTouch, 3);
    svc->run_frame();
    EXPECT_EQ(step_of(t), 1);
    frames_until([&] { return step_of(t) == 2; }, 40);
    EXPECT_GT(get16(e + scene_entry_rec::path_count), 10);
    EXPECT_EQ(count(res_stop_sound), 2u);
}

TEST_F(TaskFlow, TheSinkingPlatformsVanishOnAnObjectAndStayOnATouch) {
    const uint32_t ev = set_entry(1, 0, -100, 0, 64, 40, 64, 1);
    const uint32_t es = set_entry(2, 5000, -100, 0, 64, 40, 64, 2);
    for (uint32_t e : {ev, es}) set16(e + scene_entry_rec::cur_pos + 2, -100);
    const uint32_t tv = svc->place_task(4, sinking), ts = svc->place_task(5, sinking);
    const int16_t params[2][2] = {{1, 0}, {2, 1}};   // entry, staying flag
    for (int i = 0; i < 2; ++i) {
        const uint32_t t = i ? ts : tv;
        set16(t + task_rec::entry, params[i][0]);
        set16(t + task_rec::link, 2);
        set16(t + task_rec::arg_0a, 3);
        set16(t + task_rec::arg, 50);
        set16(t + task_rec::arg_0e, 1000);
        set16(t + task_rec::arg_10, params[i][1]);
    }
    for (unsigned k = 0; k < 8; ++k) h.write8(gv_object_slots + object_slot_rec::size * k + object_slot_rec::kind, 0);
    set_player(0, -100, 0);
    svc->run_frames(3);
    EXPECT_EQ(step_of(tv), 0);
    EXPECT_EQ(step_of(ts), 0);

    // An object of kind 4 comes to lie on the vanishing platform.
    const uint32_t o = gv_object_slots + object_slot_rec::size * 6;
    h.write8(o + object_slot_rec::kind, 4);
    h.write32(o + object_slot_rec::pos, 10);
    h.write32(o + object_slot_rec::pos + 4, static_cast<uint32_t>(-120));
    h.write32(o + object_slot_rec::pos + 8, static_cast<uint32_t>(-20));
    svc->run_frame();
    EXPECT_EQ(step_of(tv), 1);
    std::vector<int16_t> heights;
    while (step_of(tv) != 3 && heights.size() < 30) {
        svc->run_frame();
        heights.push_back(get16(ev + 2));
    }
    EXPECT_EQ(heights, (std::vector<int16_t>{-100, -100, -100, -97, -91, -82, -70, -55, -100}));
    EXPECT_EQ(h.read16(ev + scene_entry_rec::flags) & 0x8000, 0x8000u);
    EXPECT_EQ(get16(model(1) + scene_model_rec::value_16), 0);
    EXPECT_EQ(count(res_spawn_effect), 0u);
    svc->run_frames(2);
    EXPECT_EQ(step_of(tv), 3) << "the player is near";
    set_player(0, -100, 1001);
    svc->run_frame();
    EXPECT_EQ(step_of(tv), 0);
    EXPECT_EQ(get16(model(1) + scene_model_rec::value_16), -1);

    // The player steps onto the staying platform.
    h.write8(o + object_slot_rec::kind, 0);
    set_player(5000, -100, 0);
    set16(kPlayerTouch, 2);
    svc->run_frame();
    EXPECT_EQ(step_of(ts), 1);
    frames_until([&] { return step_of(ts) == 2; }, 5);
    EXPECT_EQ(count(res_spawn_effect), 1u);
    EXPECT_EQ(count(res_start_entry_effect), 1u);
    EXPECT_EQ(count(res_emit_effect), 1u);
    EXPECT_EQ(svc->audio->played, (std::vector<uint32_t>{0x72}));
    frames_until([&] { return step_of(ts) == 3; }, 20);
    EXPECT_EQ(get16(es + 2), -50) << "rest + depth";
    set16(kPlayerTouch, -1);
    svc->run_frames(3);
    EXPECT_EQ(get16(es + 2), -50);
    set_player(5000, -100, 2000);
    svc->run_frame();
    EXPECT_EQ(step_of(ts), 0);
    EXPECT_EQ(get16(es + 2), -100);
    EXPECT_EQ(get16(model(2) + scene_model_rec::pos + 2), -100);
}

TEST_F(TaskFlow, LevelAndSlideTasksRunThroughTheirCycles) {
    const uint32_t ec = set_entry(4, 10, 20, 30, 1, 2, 3, -1);
    const uint32_t ep = set_entry(5, 0, 0, 0, 0, 0, 0, -1);
    const uint32_t ez = set_entry(6, 0, 0, 0, 0, 0, 40, 3);
    set16(ez + scene_entry_rec::cur_pos + 4, 500);
    const uint32_t tc = task(6), tp = task(7), tz = svc->place_task(8, slide);
    set16(tc + task_rec::entry, 4);
    set16(tp + task_rec::entry, 5);
    set16(tz + task_rec::entry, 6);
    for (uint32_t t : {tc, tp}) {
        set16(t + task_rec::arg_0a, 60);
        set16(t + task_rec::arg, 9);
        set16(t + task_rec::arg_0e, 20);
        set16(t + task_rec::work, 1);
        set16(t + task_rec::work_14, 30);
    }
    set16(tp + task_rec::link, 1);
    set16(tz + task_rec::arg, 4);
    // The resident calls each set-up once, then the step handler every frame.
    run(cycling_setup, tc);
    run(pulse_setup, tp);
    svc->place_task(6, cycling);
    svc->place_task(7, pulse);

    std::vector<int16_t> levels;
    for (int k = 0; k < 12; ++k) {
        if (k == 2) set16(tp + task_rec::step, 1);
        if (k == 1) set16(tz + task_rec::step, 1);
        svc->run_frame();
        levels.push_back(get16(tc + task_rec::work_16));
    }
    EXPECT_EQ(levels, (std::vector<int16_t>{30, 0, 0, 0, 0, 20, 40, 60, 60, 30, 0, 0}));
    EXPECT_EQ(get16(ec + 0x24), 10);
    EXPECT_EQ(get16(ec + 0x36), 3);
    EXPECT_EQ(step_of(tp), 0) << "the pulse went up and back down to idle";
    EXPECT_EQ(get16(tp + task_rec::work_16), 0);
    EXPECT_EQ(get16(ep + area13_tasks::entry_value_14), 6);
    EXPECT_EQ(step_of(tz), 2);
    EXPECT_EQ(get16(ez + 4), 580);
    EXPECT_EQ(get16(model(3) + scene_model_rec::pos + 4), 580);
    // Updates: the pulse set-up's, then one per frame from each step handler.
    EXPECT_EQ(count(res_task_update_entry), 1u + 2u * 12u);
    EXPECT_EQ(last_arg(res_task_update_entry, 1), 9u);
    EXPECT_EQ(svc->audio->played, (std::vector<uint32_t>{0x80}));
    EXPECT_EQ(count(res_play_sound_at), 2u) << "the end of the cycle's wait, the pulse's second rise";
}

TEST_F(TaskFlow, TurnContactAndSpinnerTasksFollowTheirTriggers) {
    const uint32_t eq = set_entry(1, 0, 0, 0x40, 0x100, 0x200, 0x80, 1);
    const uint32_t ea = set_entry(2, 0, 0, 0, 50, 50, 50, 2);
    const uint32_t eb = set_entry(3, 400, 0, 0, 0, 0, 0, -1);
    const uint32_t tq = svc->place_task(2, quarter_turn), tc = svc->place_task(3, contact);
    set16(tq + task_rec::entry, 1);
    set16(tc + task_rec::entry, 2);
    set16(tc + task_rec::arg_0a, 3);
    const uint32_t sw = svc->place_task(4, kIdle), ts = svc->place_task(5, spinner);
    set16(ts + task_rec::entry, 4);
    set16(ts + task_rec::link, 4);
    set16(ts + task_rec::arg_0a, -1);
    set16(ts + task_rec::arg, 5);
    set16(ts + task_rec::arg_0e, 30);
    set16(ts + task_rec::arg_10, 3);
    set16(ts + task_rec::work, 2);
    set16(ts + task_rec::work_16, 60);
    entry(4);
    h.write32(model(5), 0x801C7000);
    h.write32(0x801C7000, 3);
    h.write32(area13_tasks::spin_sound, 0xFFFFFFFF);

    std::vector<int16_t> steps;
    for (int k = 0; k < 20; ++k) {
        if (k == 2) set16(eq + area13_tasks::entry_trigger_b, 1);
        set16(eb + 0, static_cast<int16_t>(400 - 40 * k));   // the second entry comes closer
        set16(sw + task_rec::step, k >= 1 && k <= 2 ? 1 : 0);
        svc->run_frame();
        steps.push_back(step_of(ts));
    }
    EXPECT_EQ(step_of(tq), 2);
    EXPECT_EQ(count(res_task_update_entry), 20u - 3u) << "from the frame after the trigger";
    EXPECT_EQ(get16(eq + 0x0A), 0x100);
    EXPECT_EQ(step_of(tc), 1);
    EXPECT_EQ(count(res_model_at_point), 2u) << "the contact once, both entries";
    EXPECT_EQ(h.calls_to(res_model_at_point)[0].arg(0), ea);
    EXPECT_EQ(h.calls_to(res_model_at_point)[1].arg(0), eb);
    EXPECT_EQ(count(res_shake_camera), 1u);
    EXPECT_EQ(steps, (std::vector<int16_t>{0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(count(res_start_sound), 1u);
    EXPECT_EQ(count(res_stop_sound), 1u);
    EXPECT_EQ(h.read32(area13_tasks::spin_sound), 0xFFFFFFFFu);
    EXPECT_EQ(count(res_make_rot_matrix), 20u);
    EXPECT_EQ(get16(entry(4) + area13_tasks::entry_rate), 0);
}

}  // namespace
