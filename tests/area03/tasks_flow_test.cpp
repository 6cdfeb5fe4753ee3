// area03's scene tasks all at once over real frames of the actor library's frame driver, on a
// synthetic overlay image (the event sequence's step table, the emplacement's state table),
// with an actor root (a firing emplacement out of range, which registers its plume routine)
// and every task kind placed in one task array: the drifting platform carrying the player and
// gv_rider2, the rising platform, slider, extender, depth scale, script triggers and group
// watch, linked triggers, the barrier until gv_stop_trigger, the linked barrier with its
// column, the event sequence whose gv_force_trigger sets off the switches and the scenery,
// the task switch, crossing trigger, touch switch, gate, event trigger, timed sound, vertical
// mover and the ambient sounds. One trigger task (the gated script trigger) sets everything
// off; the scene is 80.
#include <cstdint>
#include <vector>

#include "guest/area03/emplace.h"
#include "guest/area03/tasks.h"
#include "tests/area03/tasks_fixture.h"

using namespace psxhost;
using namespace a03test;

namespace {

constexpr uint32_t kEmplacementCases[emplacement_state_count] = {
    emplacement_case_closed, emplacement_case_opening, emplacement_case_charging, emplacement_case_pause,
    emplacement_case_closing};

// Task indices (each task's scene entry has the same index).
enum : unsigned {
    kTrigger = 1,      // gated script trigger: everything's link
    kSequence = 2,
    kScenery = 3,
    kOneShot = 4,
    kLevel = 5,
    kDrift = 6,
    kObstacle = 7,     // no handler: names the drift's obstacle
    kBarrier = 8,
    kRising = 9,
    kExtender = 10,
    kSlider = 11,
    kDepth = 12,
    kChime = 13,
    kLinkedEvent = 14,
    kCollapse = 15,
    kWatch = 16,
    kSwitch = 17,
    kCrossing = 18,
    kTouch = 19,
    kQuiet = 20,       // no handler, stays at step 0: the switches' link
    kSecond = 21,      // no handler: the task switch's second task
    kColumn = 22,
    kMover = 23,
    kEventTrigger = 24,
    kGate = 25,
    kTimed = 26,
    kAmbient = 27,
    kTaskCount = 28,
};

class TasksFlow : public A03TaskTest {
protected:
    void SetUp() override {
        A03TaskTest::SetUp();
        for (unsigned i = 0; i < emplacement_state_count; ++i)
            h.write32(gv_emplacement_state_table + 4 * i, kEmplacementCases[i]);
        const uint32_t anims = svc->anim_table({{1, 20}, {101, 120}, {201, 220}, {301, 320}});
        actor = svc->place(0, emplacement_root, {.state = 0, .x = 1000, .y = -200, .z = 3000, .anim_table = anims});
        svc->otherwise[res_test_player_near_point] = 1;   // the player stays out of its range
        svc->anim_step = ActorService::AnimStep::Hold;

        h.write16(kSceneId, trigger_flag_scene);
        h.write16(gv_stop_trigger, 0);
        set_player(-100, -50, 4000);
        status(0);
        // A path for the entries that travel: point 0 at (0, 0, 400), reached in 8 steps.
        const uint32_t p = svc->path_point(0);
        set16(p + path_point_rec::pos + 4, 400);
        set16(p + path_point_rec::duration, 4);
        set16(p + path_point_rec::next, 0);
        for (unsigned i = 1; i < kTaskCount; ++i) {
            const uint32_t e = entry(i);
            set16(task(i) + task_rec::entry, static_cast<int32_t>(i));
            set16(e + scene_entry_rec::model, -1);
            set16(e + scene_entry_rec::target, -1);
        }
        build_tasks();
    }
    void with_model(unsigned i) {
        model(i);
        set16(entry(i) + scene_entry_rec::model, static_cast<int32_t>(i));
    }
    void place(unsigned i, uint32_t handler) { svc->place_task(i, handler); }
    void build_tasks() {
        place(kTrigger, a03_gated_script);
        set16(t(kTrigger) + task_rec::arg, 50);

        place(kSequence, event_sequence_task);
        set16(t(kSequence) + task_rec::link, kTrigger);
        set16(t(kSequence) + task_rec::arg_0a, 3);
        set16(t(kSequence) + task_rec::arg, 60);
        set16(t(kSequence) + task_rec::arg_0e, 2);

        place(kScenery, trigger_scenery_task);
        with_model(kScenery);
        set16(t(kScenery) + task_rec::link, 1);          // mode 1: marked once triggered
        set16(model(kScenery) + scene_model_rec::value_16, -1);

        place(kOneShot, oneshot_switch_task);
        with_model(kOneShot);
        set16(t(kOneShot) + task_rec::link, kQuiet);
        set16(t(kOneShot) + task_rec::arg_0a, 1);
        set16(t(kOneShot) + task_rec::arg, kOneShot);

        place(kLevel, level_switch_task);
        with_model(kLevel);
        set16(t(kLevel) + task_rec::link, kQuiet);
        set16(t(kLevel) + task_rec::arg_0a, 2);
        set16(t(kLevel) + task_rec::arg, kLevel);
        set16(t(kLevel) + task_rec::arg_0e, 3);

        place(kDrift, a03_drift_platform);
        with_model(kDrift);
        set16(t(kDrift) + task_rec::link, kObstacle);
        set16(t(kDrift) + task_rec::arg, 10);
        set16(t(kDrift) + task_rec::arg_0e, 5);
        set16(t(kDrift) + task_rec::arg_10, 200);
        set16(t(kDrift) + task_rec::work_14, 80);
        set_pos(entry(kDrift), 1000, 77, 500);
        set16(entry(kDrift) + scene_entry_rec::leg_start, 1000);
        set16(entry(kDrift) + scene_entry_rec::leg_start + 2, 77);
        set16(entry(kDrift) + scene_entry_rec::leg_start + 4, 500);
        set16(entry(kDrift) + scene_entry_rec::base_vec, 50);
        set16(entry(kDrift) + scene_entry_rec::base_vec + 4, 40);
        set_pos(entry(kObstacle), 960, 0, 499);
        set16(entry(kObstacle) + scene_entry_rec::base_vec, 40);
        set16(entry(kObstacle) + scene_entry_rec::base_vec + 4, 40);

        place(kBarrier, a03_barrier);
        set16(t(kBarrier) + task_rec::work_16, 0x66);

        place(kRising, a03_rising_platform);
        with_model(kRising);
        set16(t(kRising) + task_rec::arg_0a, -400);
        set16(t(kRising) + task_rec::link, 4);
        set16(t(kRising) + task_rec::arg, 3);

        place(kExtender, a03_level_extender);
        with_model(kExtender);
        set16(t(kExtender) + task_rec::link, -1);
        set16(t(kExtender) + task_rec::arg_0a, 0x1000);
        set16(t(kExtender) + task_rec::arg_0e, 0x100);
        set16(t(kExtender) + task_rec::step, 2);
        set16(t(kExtender) + task_rec::work_12, 0x800);
        set16(t(kExtender) + task_rec::work_14, 1000);
        set16(t(kExtender) + task_rec::work_16, -1);

        place(kSlider, a03_offset_slider);
        with_model(kSlider);
        set16(t(kSlider) + task_rec::link, kRising);     // follows the rising platform's hold count
        set16(t(kSlider) + task_rec::arg_0a, -1);
        set16(t(kSlider) + task_rec::arg, 2);
        set16(t(kSlider) + task_rec::work_16, -1);
        set16(entry(kSlider) + scene_entry_rec::leg_start + 4, 900);

        place(kDepth, a03_depth_scale);
        with_model(kDepth);
        set16(t(kDepth) + task_rec::link, -1);
        set16(t(kDepth) + task_rec::arg, 0x800);
        set16(entry(kDepth) + scene_entry_rec::base_vec + 4, 64);

        place(kChime, a03_linked_chime);
        with_model(kChime);
        set16(t(kChime) + task_rec::arg_0a, kTrigger);
        set16(t(kChime) + task_rec::arg_0e, 3);
        set16(entry(kChime) + scene_entry_rec::target, 0);

        place(kLinkedEvent, a03_linked_event);
        set16(t(kLinkedEvent) + task_rec::link, kTrigger);
        set16(t(kLinkedEvent) + task_rec::arg, 2);
        set16(entry(kLinkedEvent) + scene_entry_rec::target, 0);

        place(kCollapse, a03_linked_collapse);
        with_model(kCollapse);
        set16(t(kCollapse) + task_rec::link, kTrigger);
        set16(t(kCollapse) + task_rec::arg, 4);

        place(kWatch, a03_group_watch);
        set16(t(kWatch) + task_rec::arg, 70);
        set16(t(kWatch) + task_rec::arg_0e, 2);
        set16(t(kWatch) + task_rec::arg_10, kTrigger);
        set16(t(kWatch) + task_rec::work_12, kEventTrigger);

        place(kSwitch, trigger_task_switch);
        set16(t(kSwitch) + task_rec::link, kTrigger);
        set16(t(kSwitch) + task_rec::arg, kSecond);

        place(kCrossing, crossing_trigger_task);
        set16(t(kCrossing) + task_rec::arg_0a, 2);
        set16(t(kCrossing) + task_rec::arg, kTouch);

        h.call(touch_switch_setup, {t(kTouch)});         // the status is not 5: step 3, idle
        place(kTouch, touch_switch_task);
        set16(t(kTouch) + task_rec::link, 2);

        set16(t(kColumn) + task_rec::link, kTrigger);
        set16(entry(kColumn) + scene_entry_rec::base_vec, 300);
        set16(entry(kColumn) + scene_entry_rec::base_vec + 2, 100);
        set16(entry(kColumn) + scene_entry_rec::base_vec + 4, 300);
        set_pos(entry(kColumn), -100, -50, 4000);        // the player stands inside its box
        h.call(column_barrier_setup, {t(kColumn)});
        place(kColumn, column_barrier_task);

        place(kMover, vertical_mover_task);
        with_model(kMover);
        set16(t(kMover) + task_rec::link, -1);
        set16(t(kMover) + task_rec::arg_0a, -600);
        set16(t(kMover) + task_rec::arg, 200);
        set16(t(kMover) + task_rec::arg_0e, 300);
        set16(t(kMover) + task_rec::work_16, -1);

        place(kEventTrigger, event_trigger_task);
        set16(t(kEventTrigger) + task_rec::link, kTrigger);

        place(kGate, gate_task);
        with_model(kGate);
        set16(t(kGate) + task_rec::link, kTrigger);
        set16(t(kGate) + task_rec::arg, kGate);
        set16(t(kGate) + task_rec::arg_0e, 4);

        place(kTimed, timed_sound_task);
        with_model(kTimed);
        set16(t(kTimed) + task_rec::link, kTrigger);
        set16(t(kTimed) + task_rec::arg, kTimed);
        set16(t(kTimed) + task_rec::arg_0e, 5);

        set16(t(kAmbient) + task_rec::arg_0e, kQuiet);
        h.call(ambient_setup_task, {t(kAmbient)});
        place(kAmbient, ambient_update_task);
        h.clear_records();
    }
    uint32_t t(unsigned i) const { return task(i); }
    int16_t step(unsigned i) { return step_of(task(i)); }
    size_t started(uint32_t id) const {
        size_t n = 0;
        for (const auto& l : svc->audio->loops_started) n += l.id == id;
        return n;
    }
    size_t stopped(uint32_t id) const {
        size_t n = 0;
        for (const auto& l : svc->audio->loops_stopped) n += l.id == id;
        return n;
    }
    size_t moves_of(uint32_t id) const {
        size_t n = 0;
        for (const auto& c : svc->of(res_move_sound)) n += c.args[0] == id;
        return n;
    }
    size_t played_n(uint32_t id) {
        size_t n = 0;
        for (uint32_t s : played()) n += s == id;
        return n;
    }
    uint32_t actor = 0;
};

TEST_F(TasksFlow, OneTriggerSetsOffEveryTaskKindOverRealFrames) {
    // ---- the set-up calls ----
    EXPECT_EQ(step(kTouch), 3);
    EXPECT_EQ(step(kColumn), 0);
    EXPECT_EQ(started(column_barrier_sound), 1u);
    EXPECT_EQ(started(ambient_point_sound) + started(ambient_sound_b) + started(ambient_sound_c), 3u);

    // ---- quiet frames: nothing triggered ----
    svc->run_frames(3);
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{plume_routine}));
    size_t plume_runs = 0;
    for (uint32_t pc : h.entries()) plume_runs += pc == plume_routine;
    EXPECT_EQ(plume_runs, 3u) << "from the frame of its registration on";
    EXPECT_EQ(step(kTrigger), 0);
    EXPECT_EQ(step(kSequence), 0);
    EXPECT_EQ(get16(gv_force_trigger), 0);
    EXPECT_EQ(flags_of(entry(kScenery)) & 0x8000u, 0u);
    EXPECT_EQ(step(kOneShot), 0);
    EXPECT_EQ(step(kLevel), 0);
    EXPECT_EQ(step(kDrift), 1) << "met its obstacle on the first frame and pauses";
    EXPECT_EQ(step(kGate), 0);
    EXPECT_EQ(step(kSwitch), 0);
    EXPECT_EQ(step(kSecond), 3);
    EXPECT_EQ(step(kCrossing), 0);
    EXPECT_EQ(svc->bodies->list(column_push_list).size(), 3u) << "the column barrier pushes the player";
    EXPECT_EQ(svc->audio->sound_params.size(), 6u) << "183 and 184 refreshed every frame";
    EXPECT_EQ(moves_of(column_barrier_sound), 6u) << "the barrier's and the column's";
    EXPECT_EQ(moves_of(ambient_point_sound), 3u);
    EXPECT_EQ(get16(t(kDepth) + task_rec::work_12), 0x800);
    EXPECT_EQ(get16(t(kExtender) + task_rec::work_12), 0x500) << "decayed by 0x100 a frame";

    // ---- the player steps onto the rising platform and crosses x = 0; the mover rises ----
    set16(kPlayerTouch, kRising);
    set_player(100, -50, 9000);
    set16(t(kMover) + task_rec::step, 1);
    svc->run_frame();
    EXPECT_EQ(step(kRising), 1);
    EXPECT_EQ(step(kCrossing), 2);
    EXPECT_EQ(step(kTouch), 0) << "reset by the crossing trigger";
    EXPECT_EQ(firsts(res_select_event_item), (std::vector<uint32_t>{1}));
    EXPECT_EQ(started(mover_sound), 1u);
    svc->run_frames(8);                                  // rising, then holding: the slider follows
    EXPECT_EQ(step(kRising), 2);
    EXPECT_EQ(started(127), 2u) << "the extender's while it decayed, then the slider's";
    EXPECT_GE(get16(t(kSlider) + task_rec::work_16), 0);
    EXPECT_EQ(get16(entry(kSlider) + scene_entry_rec::pos + 4), 900 - 2) << "limited to 2";
    EXPECT_EQ(get16(entry(kMover) + scene_entry_rec::pos + 2), -600) << "arrived";
    EXPECT_EQ(stopped(mover_sound), 1u);
    set16(t(kMover) + task_rec::step, 2);
    svc->run_frames(3);
    EXPECT_EQ(get16(entry(kMover) + scene_entry_rec::pos + 2), 0);
    EXPECT_EQ(started(mover_sound), 2u);
    EXPECT_EQ(stopped(mover_sound), 2u);
    set16(t(kMover) + task_rec::step, 0);

    // ---- the trigger ----
    set16(kPlayerTouch, -1);
    set16(t(kTrigger) + task_rec::arg_0a, 1);
    svc->calls.clear();
    svc->stage->calls.clear();
    svc->run_frame();
    EXPECT_EQ(step(kTrigger), 1);
    EXPECT_EQ(step(kSequence), 1);
    EXPECT_EQ(get16(gv_force_trigger), 1);
    EXPECT_EQ(started(event_sequence_sound), 1u);
    EXPECT_EQ(flags_of(entry(kScenery)) & 0x8000u, 0x8000u) << "scene 80: the trigger flag";
    EXPECT_EQ(get16(model(kScenery) + scene_model_rec::value_16), 0);
    EXPECT_EQ(step(kOneShot), 1);
    EXPECT_EQ(get16(model(kOneShot) + scene_model_rec::value_16), -1);
    EXPECT_EQ(step(kLevel), 1);
    EXPECT_EQ(step(kGate), 2);
    EXPECT_EQ(step(kSwitch), 2);
    EXPECT_EQ(step(kSecond), 0);
    EXPECT_EQ(step(kColumn), 1);
    EXPECT_EQ(stopped(column_barrier_sound), 1u);
    EXPECT_EQ(step(kEventTrigger), 1);
    EXPECT_EQ(step(kTimed), 1);
    EXPECT_EQ(started(timed_sound_id), 1u);
    EXPECT_EQ(step(kChime), 1);
    EXPECT_EQ(step(kLinkedEvent), 1);
    EXPECT_EQ(step(kCollapse), 1);
    EXPECT_EQ(step(kWatch), 0) << "the event trigger comes after it";
    std::vector<uint32_t> states;
    for (const auto& c : stage_calls(res_set_instance_state)) states.push_back(c.args[1]);
    EXPECT_EQ(states, (std::vector<uint32_t>{3, 4, 5})) << "level switch, gate, timed sound";

    // ---- the sequence's sound runs four calls; the player touches its entry ----
    svc->run_frames(4);
    EXPECT_EQ(step(kWatch), 1) << "its group: the trigger and the event trigger";
    EXPECT_EQ(step(kSequence), 3);
    EXPECT_EQ(stopped(event_sequence_sound), 1u);
    EXPECT_EQ(step(kLinkedEvent), 2) << "its entry travelled its four path steps";
    size_t chimes = 0;
    for (const auto& c : svc->of(res_play_sound_at)) chimes += c.args[0] == a03_chime_sound;
    EXPECT_EQ(chimes, 1u) << "the chime at path count 3";
    EXPECT_EQ(step(kCollapse), 2);
    set16(kPlayerTouch, kSequence);
    svc->run_frame();
    EXPECT_EQ(step(kSequence), 4);
    EXPECT_EQ(flags_of(entry(kSequence)) & scene_mode_mask, scene_mode_travel);
    set16(kPlayerTouch, -1);
    svc->run_frames(2);
    EXPECT_EQ(flags_of(entry(kSequence)) & scene_mode_mask, scene_mode_hold);

    // ---- the barrier shuts down on gv_stop_trigger ----
    const size_t segments = svc->of(res_run_pool_entry).size();
    svc->run_frame();
    EXPECT_EQ(step(kBarrier), 0);
    EXPECT_GT(svc->of(res_run_pool_entry).size(), segments);
    h.write16(gv_stop_trigger, 1);
    svc->run_frame();
    EXPECT_EQ(step(kBarrier), 1);
    EXPECT_EQ(stopped(a03_barrier_sound), 2u) << "the column barrier's hum, then the barrier's";

    // ---- the drifting platform, back from its pause, carries both riders ----
    const unsigned frames_so_far = svc->frames;
    set16(kPlayerTouch, kDrift);
    set16(kRider2Touch, kDrift);
    h.write32(gv_rider2 + actor_rec::pos, 300);
    set_player(100, -50, 9000);
    while (step(kDrift) == 1 && svc->frames < frames_so_far + 40) svc->run_frame();
    EXPECT_EQ(svc->frames, 32u) << "31 calls of pause after the first frame's contact";
    svc->run_frame();
    EXPECT_EQ(static_cast<int32_t>(h.read32(gv_player + actor_rec::pos)), 105) << "carried 5 in x";
    EXPECT_EQ(static_cast<int32_t>(h.read32(gv_rider2 + actor_rec::pos)), 305);
    set16(kPlayerTouch, -1);
    set16(kRider2Touch, -1);

    // ---- the column finishes on its 73rd call, the timed sound on its 301st ----
    while (step(kColumn) == 1 && svc->frames < 200) svc->run_frame();
    EXPECT_EQ(step(kColumn), 2);
    EXPECT_EQ(played_n(column_level_sound), 8u);
    while (step(kTimed) == 1 && svc->frames < 400) svc->run_frame();
    EXPECT_EQ(step(kTimed), 2);
    size_t fades = 0;
    for (const auto& a : svc->audio->adjusts) fades += a.id == timed_sound_id;
    EXPECT_EQ(fades, 90u);
    EXPECT_EQ(stopped(timed_sound_id), 1u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
