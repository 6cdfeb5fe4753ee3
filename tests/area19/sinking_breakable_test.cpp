// area19's zone-triggered sinking handler (0x8013DFAC) and destructible-object handler
// (0x8013E208).
#include <cstdint>
#include <vector>

#include "tests/area19/area19_fixture.h"

using namespace psxhost;
using namespace a19test;

namespace {

class Sinking : public A19Test {
protected:
    void SetUp() override {
        A19Test::SetUp();
        use_task(2, 3, 4);
        // The box: x 1000 +- 100, z -500 +- 50, y from -300 (top) down to -100.
        set3(e + scene_entry_rec::pos, 1000, -100, -500);
        set3(e + scene_entry_rec::vec, 100, 200, 50);
        set16(t + task_rec::arg, 12);
        set16(t + task_rec::arg_0e, 64);
        set16(t + task_rec::arg_10, 96);
    }
};

// The box's faces count as inside, one unit beyond them as outside.
TEST_F(Sinking, StepZeroReportsThePlayerInTheBox) {
    struct Case {
        const char* what;
        int32_t x, y, z;
        bool inside;
    } cases[] = {
        {"centre", 1000, -200, -500, true},     {"x low face", 900, -200, -500, true},
        {"x high face", 1100, -200, -500, true}, {"x below", 899, -200, -500, false},
        {"x above", 1101, -200, -500, false},    {"z low face", 1000, -200, -550, true},
        {"z high face", 1000, -200, -450, true}, {"z below", 1000, -200, -551, false},
        {"z above", 1000, -200, -449, false},    {"on the bottom", 1000, -100, -500, true},
        {"on the top", 1000, -300, -500, true},  {"just below", 1000, -99, -500, false},
        {"above the top", 1000, -301, -500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_player(c.x, c.y, c.z);
        set16(m + scene_model_rec::flag_16, -1);
        set16(t + task_rec::step, 0);
        EXPECT_EQ(run(sinking_task, t), 0u);
        EXPECT_EQ(flag16(m), c.inside ? 0 : -1);
        EXPECT_EQ(step_of(t), 0);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    set16(e + scene_entry_rec::model, -1);
    set_player(1000, -200, -500);
    mark_writes();
    run(sinking_task, t);
    EXPECT_EQ(writes_outside_stack(), 0u) << "no model: nothing written";
    EXPECT_TRUE(h.call_sequence().empty());
}

// Timer 0, threshold 64, limit 96: two calls lower, the third starts the script and lowers,
// the fourth starts it again and ends the step without lowering.
TEST_F(Sinking, StepOneSinksOnItsTimer) {
    set16(t + task_rec::step, 1);
    set16(m + scene_model_rec::pos + 2, 10);
    h.write16(e + 0x12, 0x5A5A);
    struct Call {
        int16_t timer, y, model_y;
        size_t scripts;
        int16_t step;
    } calls[] = {{32, -68, 42, 0, 1}, {64, -36, 74, 0, 1}, {96, -4, 106, 1, 1}, {128, -4, 106, 2, 2}};
    for (const Call& c : calls) {
        SCOPED_TRACE(c.timer);
        EXPECT_EQ(run(sinking_task, t), 0u);
        EXPECT_EQ(get16(t + task_rec::timer), c.timer);
        EXPECT_EQ(get16(e + scene_entry_rec::pos + 2), c.y);
        EXPECT_EQ(get16(m + scene_model_rec::pos + 2), c.model_y);
        EXPECT_EQ(h.calls_to(res_start_script).size(), c.scripts);
        EXPECT_EQ(step_of(t), c.step);
    }
    expect_calls(h.calls_to(res_start_script), {{res_start_script, {12, t}}, {res_start_script, {12, t}}});
    EXPECT_EQ(flag16(m), 0);
    EXPECT_EQ(h.read16(e + 0x12), 0x505A) << "the nibble cleared at the end";
    mark_writes();
    run(sinking_task, t);
    EXPECT_EQ(writes_outside_stack(), 0u) << "step 2 is final";
}

// Only steps 0 and 1 do anything: with the player in the box and the timer past the
// threshold, a step of 2, 3 or below 0 writes nothing and starts no script.
TEST_F(Sinking, OtherStepsWriteNothing) {
    set_player(1000, -200, -500);
    for (int16_t step : {int16_t{2}, int16_t{3}, int16_t{-1}, static_cast<int16_t>(0x8000)}) {
        SCOPED_TRACE(step);
        set16(t + task_rec::step, step);
        set16(t + task_rec::timer, 64);
        set16(m + scene_model_rec::flag_16, -1);
        mark_writes();
        EXPECT_EQ(run(sinking_task, t), 0u);
        EXPECT_EQ(writes_outside_stack(), 0u);
        EXPECT_TRUE(h.call_sequence().empty());
    }
}

TEST_F(Sinking, WithoutAModelOnlyTheEntrySinks) {
    set16(e + scene_entry_rec::model, -1);
    set16(m + scene_model_rec::pos + 2, 10);
    set16(m + scene_model_rec::flag_16, -1);
    set16(t + task_rec::step, 1);
    set16(t + task_rec::timer, 60);
    run(sinking_task, t);
    EXPECT_EQ(get16(e + scene_entry_rec::pos + 2), -68);
    run(sinking_task, t);
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(get16(m + scene_model_rec::pos + 2), 10);
    EXPECT_EQ(flag16(m), -1);
}

class Breakable : public A19Test {
protected:
    void SetUp() override {
        A19Test::SetUp();
        use_task(3, 5, 6);
        set3(e + scene_entry_rec::pos, 300, -40, -2000);
        set16(e + scene_entry_rec::flags, 0x0011);
        set_list({7, 7, 7, 7, 7, 7, 7, 7});
        set16(t + task_rec::arg_0a, 0);
        set16(t + task_rec::arg, 3);
    }
    // The state list T + 0x08 .. 0x16 (its words 1 and 2 are the counter and the limit).
    void set_list(std::vector<int16_t> v) {
        for (size_t i = 0; i < v.size(); ++i) set16(t + 8 + 2 * static_cast<uint32_t>(i), v[i]);
    }
};

TEST_F(Breakable, ANegativeGateOnlyPolls) {
    set16(e + scene_entry_rec::gate, -1);
    set16(t + task_rec::arg_0a, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(run(breakable_task, t), 0u);
        EXPECT_EQ(get16(t + task_rec::arg_0a), 1);
    }
    expect_calls(h.calls(), {{res_task_poll_entry, {e, t}}, {res_task_poll_entry, {e, t}}, {res_task_poll_entry, {e, t}}});
}

// Limit 3: the third counted call applies the next state (list index in the timer's low
// byte; index 1 reads the counter the call has just cleared, index 2 the limit itself).
TEST_F(Breakable, EveryThirdCountedCallAppliesTheNextState) {
    set16(t + task_rec::link, 9);
    set16(t + task_rec::timer, 0x0300);
    std::vector<uint32_t> states;
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        h.clear_records();
        EXPECT_EQ(run(breakable_task, t), 0u);
        const bool applies = i % 3 == 2;
        if (applies) {
            expect_calls(h.calls(), {{res_update_scene_entry, {e}}, {res_set_instance_state, {m}}, {res_task_poll_entry, {e, t}}});
            states.push_back(h.calls_to(res_set_instance_state)[0].a[1]);
        } else {
            expect_calls(h.calls(), {{res_update_scene_entry, {e}}, {res_task_poll_entry, {e, t}}});
        }
        EXPECT_EQ(get16(t + task_rec::arg_0a), applies ? 0 : (i % 3) + 1);
    }
    EXPECT_EQ(states, (std::vector<uint32_t>{9, 0, 3}));
    EXPECT_EQ(h.read16(t + task_rec::timer), 0x0303) << "the whole halfword raised, the high byte kept";
    EXPECT_EQ(step_of(t), 0);
}

TEST_F(Breakable, TheListEndsAtEightOrANegativeState) {
    struct Case {
        const char* what;
        uint16_t timer;
        int16_t state;
    } cases[] = {{"index 8", 8, 7}, {"index 0xFF", 0x00FF, 7}, {"state -1 at index 3", 3, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set16(t + task_rec::step, 0);
        h.write16(t + task_rec::timer, c.timer);
        set16(t + 8 + 6, c.state);
        set16(t + task_rec::arg, 1);
        set16(e + scene_entry_rec::flags, 0x0011);
        set16(m + scene_model_rec::flag_16, -1);
        svc->stage->calls.clear();
        svc->bodies->vibrations.clear();
        h.clear_records();
        EXPECT_EQ(run(breakable_task, t), 0u);
        EXPECT_EQ(step_of(t), 2);
        EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0x8011);
        EXPECT_EQ(flag16(m), 0);
        expect_calls(h.calls(), {{res_update_scene_entry, {e}},
                                 {res_shake_camera, {breakable_shake}},
                                 {res_emit_effect_at, {e, breakable_effect}},
                                 {res_spawn_effect_xyz, {300, 0xFFFFFFD8, 0xFFFFF830}},
                                 {res_play_sound_at, {breakable_sound, e}},
                                 {res_start_vibration, {1, 160, 7}}});
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        set16(t + 8 + 6, 7);
    }
    mark_writes();
    h.clear_records();
    run(breakable_task, t);
    EXPECT_TRUE(h.call_sequence().empty()) << "step 2: nothing more";
    EXPECT_EQ(writes_outside_stack(), 0u);
}

TEST_F(Breakable, WithoutAModelTheListStillAdvancesAndTheEndIsShort) {
    set16(e + scene_entry_rec::model, -1);
    set16(t + task_rec::arg, 1);
    h.write16(t + task_rec::timer, 6);
    set_list({7, 0, 1, 7, 7, 7, 7, 7});
    run(breakable_task, t);
    EXPECT_EQ(h.read16(t + task_rec::timer), 7);
    EXPECT_TRUE(h.calls_to(res_set_instance_state).empty());
    h.clear_records();
    run(breakable_task, t);
    run(breakable_task, t);
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0x8011);
    expect_calls(h.calls(), {{res_update_scene_entry, {e}}, {res_task_poll_entry, {e, t}},
                             {res_update_scene_entry, {e}}, {res_start_vibration, {0, 1, 3}}});
}

}  // namespace
