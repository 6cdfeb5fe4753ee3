// area02's lift platform task (0x8013E774): the gates, the choice of step, the four cases
// through the overlay's step table, the stops with their sound, the shared sound word and
// the tail's model update.
#include <cstdint>
#include <vector>

#include "tests/area02/task_fixture.h"

using namespace psxhost;
using namespace a02test;

namespace {

constexpr int16_t kEntry = 3;
constexpr int16_t kTop = -1000, kTravel = 300, kBottom = kTop + kTravel;
constexpr int16_t kRise = 10, kSink = 20;
constexpr int16_t kLink = 7;
constexpr uint32_t kCases[5] = {0x8013E9DC, 0x8013E8CC, 0x8013E8E4, 0x8013E954, 0x8013E978};

class Lift : public A02TaskTest {
protected:
    void SetUp() override {
        A02TaskTest::SetUp();
        for (uint32_t i = 0; i < a02_lift_step_count; ++i) h.write32(gv_a02_lift_step_table + 4 * i, kCases[i]);
        h.write32(gv_a02_lift_sound, 0xFFFFFFFF);          // the overlay image: no lift sound
        t = task(5);
        e = entry(kEntry);
        m = model(1);
        set16(t + task_rec::entry, kEntry);
        set16(t + task_rec::link, kLink);
        set16(t + task_rec::param_0a, kTravel);
        set16(t + task_rec::param_0c, kRise);
        set16(t + task_rec::param_0e, kSink);
        set16(t + task_rec::work_16, 9);                    // the partner task
        set16(e + scene_entry_rec::model, 1);
        set16(e + scene_entry_rec::leg_start + 2, kTop);
        set_y(kTop);
        set16(t + task_rec::step, 3);
        task(18);
    }
    void set_y(int16_t y) { set16(e + scene_entry_rec::pos + 2, y); }
    int16_t y() { return get16(e + scene_entry_rec::pos + 2); }
    int32_t sound_word() { return static_cast<int32_t>(h.read32(gv_a02_lift_sound)); }
    void partner(int16_t step) { set16(task(9) + task_rec::step, step); }
    uint32_t run() { return h.call(a02_lift, {t}); }
    size_t starts() const { return svc->audio->loops_started.size(); }
    size_t stops() const { return svc->audio->loops_stopped.size(); }
    uint32_t t = 0, e = 0, m = 0;
};

TEST_F(Lift, EventWordEightOrTaskEighteenInStepOneSwitchItOffForTheCall) {
    struct Case {
        uint16_t event_word;
        int16_t gate_step;
        bool runs;
    };
    const Case cases[] = {{8, 0, false}, {0, 1, false}, {8, 1, false}, {7, 0, true}, {9, 0, true}, {0, 2, true}, {0, 0, true}};
    set16(kPlayerTouch, kEntry);
    partner(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.event_word << " " << c.gate_step);
        h.write16(kEventWord, c.event_word);
        set16(task(18) + task_rec::step, c.gate_step);
        set16(t + task_rec::step, 3);
        set_y(-900);
        set16(m + scene_model_rec::pos + 2, 0x1234);
        const size_t calls = h.call_sequence().size();
        mark_writes();
        EXPECT_EQ(run(), 0u);
        if (c.runs) {
            EXPECT_EQ(step_of(t), 1);
            EXPECT_EQ(y(), -910);
            EXPECT_EQ(get16(m + scene_model_rec::pos + 2), -910);
        } else {
            EXPECT_EQ(writes_outside_stack(), 0u);
            EXPECT_EQ(h.call_sequence().size(), calls);
            EXPECT_EQ(get16(m + scene_model_rec::pos + 2), 0x1234) << "not even the model's y";
        }
    }
}

TEST_F(Lift, ChoosesTheStepPartnerFirstThenThePlayerThenAKeptReturnElseTheWait) {
    struct Case {
        const char* what;
        int16_t partner, touch;
        uint32_t answer;          // of the resident test
        int16_t prior;
        int32_t word;             // gv_a02_lift_sound before
        int16_t step;
        bool test_called, started, stopped;
        int32_t word_after;
    };
    const Case cases[] = {
        {"partner wins over the player", 1, kEntry, 1, 3, -1, 1, false, true, false, 1},
        {"player touches the lift", 0, kEntry, 0, 3, -1, 2, false, true, false, 1},
        {"the resident test", 2, 4, 1, 3, -1, 2, true, true, false, 1},
        {"the resident test, no touch", 0, -1, 5, 4, -1, 2, true, true, false, 1},
        {"a return goes on", 0, -1, 0, 4, -1, 4, true, false, false, -1},
        {"a return keeps its sound", 0, -1, 0, 4, 5, 4, true, false, false, 5},
        {"the wait stops the sound", 2, -1, 0, 2, 5, 3, true, false, true, -1},
        {"the wait from step 0", 0, 4, 0, 0, -1, 3, true, false, false, -1},
        {"a negative word is no sound", 0, -1, 0, 1, -7, 3, true, false, false, -7},
        {"a running sound is not started again", 1, -1, 0, 3, 5, 1, false, false, false, 5},
        {"handle 0 is a running sound", 0, kEntry, 0, 3, 0, 2, false, false, false, 0},
        {"handle 0 runs on for the partner", 1, -1, 0, 3, 0, 1, false, false, false, 0},
        {"the wait stops handle 0", 2, -1, 0, 2, 0, 3, true, false, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        svc->audio->loops_started.clear();
        svc->audio->loops_stopped.clear();
        svc->stage->calls.clear();
        svc->audio->next_handle = 1;
        partner(c.partner);
        set16(kPlayerTouch, c.touch);
        svc->stage->player_on = [&c](int16_t) { return c.answer; };
        set16(t + task_rec::step, c.prior);
        h.write32(gv_a02_lift_sound, static_cast<uint32_t>(c.word));
        set_y(-900);
        run();
        EXPECT_EQ(step_of(t), c.step);
        EXPECT_EQ(firsts(res_task_test_player_on), c.test_called ? std::vector<uint32_t>{kLink} : std::vector<uint32_t>{});
        EXPECT_EQ(starts(), c.started ? 1u : 0u);
        if (c.started) {
            EXPECT_EQ(svc->audio->loops_started[0].mode, 0u);
            EXPECT_EQ(svc->audio->loops_started[0].id, a02_lift_sound_id);
        }
        EXPECT_EQ(stops(), c.stopped ? 1u : 0u);
        if (c.stopped) {
            EXPECT_EQ(svc->audio->loops_stopped[0].id, a02_lift_sound_id);
            EXPECT_EQ(svc->audio->loops_stopped[0].handle, static_cast<uint32_t>(c.word));
        }
        EXPECT_EQ(sound_word(), c.word_after);
    }
}

// The same run with the start handing out 1 and 0: handle 0 is a running sound.
TEST_F(Lift, SinkingCarriesThePlayerAndClampsPastTheBottomStop) {
    set16(kPlayerTouch, kEntry);
    struct Expect {
        int16_t y;
        size_t starts, stops;
    };
    // Exactly on the stop: no clamp and the sound goes on; past it: clamped and stopped, so
    // the lift held at the bottom starts and stops its sound on every call.
    const Expect want[] = {{kBottom - 20, 1, 0}, {kBottom, 1, 0}, {kBottom, 1, 1}, {kBottom, 2, 2}};
    for (uint32_t first : {1u, 0u}) {
        svc->audio->loops_started.clear();
        svc->audio->loops_stopped.clear();
        svc->audio->next_handle = first;
        h.write32(gv_a02_lift_sound, 0xFFFFFFFF);
        h.write32(kPlayerDy, 1000);
        set_y(kBottom - 40);
        for (size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "first handle " << first << ", call " << k);
            set16(t + task_rec::timer, 3);
            run();
            EXPECT_EQ(step_of(t), 2);
            EXPECT_EQ(get16(t + task_rec::timer), a02_lift_wait);
            EXPECT_EQ(y(), want[k].y);
            EXPECT_EQ(get16(m + scene_model_rec::pos + 2), want[k].y);
            EXPECT_EQ(starts(), want[k].starts);
            EXPECT_EQ(stops(), want[k].stops);
            EXPECT_EQ(h.read32(kPlayerDy), 1000u + 20u * (k + 1)) << "the full sinking speed every call";
        }
        EXPECT_EQ(svc->audio->loops_stopped[0].handle, first);
        EXPECT_EQ(sound_word(), -1);
    }
}

TEST_F(Lift, RisingAndReturningClampAtTheTopStop) {
    struct Case {
        const char* what;
        int16_t partner, prior, rise, y;
        int32_t word;
        int16_t y_after;
        size_t stops;
    };
    const Case cases[] = {
        {"rise", 1, 3, kRise, -900, -1, -910, 0},
        {"rise exactly onto the stop", 1, 3, kRise, -990, -1, kTop, 0},
        {"rise past the stop", 1, 3, kRise, -995, -1, kTop, 1},
        {"return at half speed", 0, 4, 5, -900, -1, -902, 0},
        {"return, negative speed toward zero", 0, 4, -5, -900, -1, -898, 0},
        {"return, speed 1", 0, 4, 1, -900, -1, -900, 0},
        {"return past the stop", 0, 4, kRise, -1002, 9, kTop, 1},
        {"return past the stop, no sound", 0, 4, kRise, -1002, -1, kTop, 0},
        {"return past the stop, handle 0", 0, 4, kRise, -1002, 0, kTop, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        svc->audio->loops_stopped.clear();
        partner(c.partner);
        set16(t + task_rec::step, c.prior);
        set16(t + task_rec::param_0c, c.rise);
        h.write32(gv_a02_lift_sound, static_cast<uint32_t>(c.word));
        set_y(c.y);
        run();
        EXPECT_EQ(y(), c.y_after);
        EXPECT_EQ(stops(), c.stops);
        if (c.stops != 0) {
            EXPECT_EQ(sound_word(), -1);
        }
    }
}

TEST_F(Lift, AfterThePlayerLeavesItWaitsThirtyOneCallsAndRisesOnTheThirtySecond) {
    set16(kPlayerTouch, kEntry);
    set_y(-800);
    run();
    EXPECT_EQ(step_of(t), 2);
    set16(kPlayerTouch, -1);
    for (int k = 1; k <= 31; ++k) {
        run();
        EXPECT_EQ(get16(t + task_rec::timer), 30 - k) << k;
        EXPECT_EQ(step_of(t), k < 31 ? 3 : 4) << k;
        EXPECT_EQ(y(), -780) << k;
    }
    EXPECT_EQ(stops(), 1u) << "the wait stopped the sound once";
    run();
    EXPECT_EQ(y(), -785) << "the first upward move";
    EXPECT_EQ(step_of(t), 4);
}

TEST_F(Lift, ComingBackDuringTheWaitOrTheReturnSetsTheTimerAgain) {
    set16(t + task_rec::step, 3);
    set16(t + task_rec::timer, 12);
    set_y(-800);
    partner(1);
    run();
    EXPECT_EQ(get16(t + task_rec::timer), 30);
    partner(0);
    set16(t + task_rec::step, 4);
    set16(t + task_rec::timer, -1);
    set16(kPlayerTouch, kEntry);
    run();
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(get16(t + task_rec::timer), 30);
}

TEST_F(Lift, TwoLiftsShareOneSoundWord) {
    const uint32_t t2 = task(6);
    set16(t2 + task_rec::entry, 4);
    set16(t2 + task_rec::link, 8);
    set16(t2 + task_rec::param_0a, kTravel);
    set16(t2 + task_rec::param_0c, kRise);
    set16(t2 + task_rec::param_0e, kSink);
    set16(t2 + task_rec::work_16, 10);
    const uint32_t e2 = entry(4);
    set16(e2 + scene_entry_rec::model, -1);
    set16(e2 + scene_entry_rec::leg_start + 2, kTop);
    set16(e2 + scene_entry_rec::pos + 2, -900);
    set16(t2 + task_rec::step, 4);
    set_y(-900);
    set16(kPlayerTouch, kEntry);
    run();                                               // lift A starts the sound
    EXPECT_EQ(sound_word(), 1);
    h.call(a02_lift, {t2});                              // lift B returns: its step 4 stays
    EXPECT_EQ(sound_word(), 1);
    set16(task(10) + task_rec::step, 1);
    h.call(a02_lift, {t2});                              // B driven up: no second sound
    EXPECT_EQ(starts(), 1u);
    set16(task(10) + task_rec::step, 0);
    set16(t2 + task_rec::step, 2);
    h.call(a02_lift, {t2});                              // B waits: A's sound stops
    EXPECT_EQ(stops(), 1u);
    EXPECT_EQ(svc->audio->loops_stopped[0].handle, 1u);
    EXPECT_EQ(sound_word(), -1);
    run();                                               // A, still on it, starts a new one
    EXPECT_EQ(starts(), 2u);
    EXPECT_EQ(sound_word(), 2);
}

TEST_F(Lift, TheTailWritesTheModelAndHandsTheChangeOver) {
    struct Case {
        int16_t model_index, link;
        bool model_written;
        std::vector<uint32_t> tests, set_models;   // a0 of the calls
    };
    const Case cases[] = {
        {1, kLink, true, {7}, {7}},
        {-1, kLink, false, {7}, {7}},
        {1, -1, true, {0xFFFFFFFFu}, {}},
        {-2, -3, false, {0xFFFFFFFDu}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model_index << " " << c.link);
        svc->calls.clear();
        svc->stage->calls.clear();
        set16(e + scene_entry_rec::model, c.model_index);
        set16(t + task_rec::link, c.link);
        set16(m + scene_model_rec::pos + 2, 0x1234);
        set16(t + task_rec::step, 3);
        set_y(-900);
        run();
        EXPECT_EQ(get16(m + scene_model_rec::pos + 2), c.model_written ? -900 : 0x1234);
        EXPECT_EQ(firsts(res_task_test_player_on), c.tests);
        EXPECT_EQ(firsts(res_task_set_model), c.set_models);
        for (const auto& call : svc->of(res_task_set_model)) {
            EXPECT_EQ(call.args[1], e);
            EXPECT_EQ(call.args[2], t + task_rec::param_10);
            ASSERT_EQ(call.points.size(), 1u);
            EXPECT_EQ(call.points[0].y, -900) << "called after the height was written";
        }
    }
}

TEST_F(Lift, AStepTableWordOfNoCaseLeavesForItsAddress) {
    // Driven up with its sound running the lift makes no call before the dispatch, so the
    // code at the foreign address returns straight to the lift's caller.
    h.write32(gv_a02_lift_step_table + 4 * 1, 0x80170400);
    int reached = 0;
    h.stand_in(
        0x80170400,
        [&reached](Host& host) {
            ++reached;
            host.set_reg(reg::v0, 0x77);
            host.end_run();
        },
        "elsewhere");
    partner(1);
    h.write32(gv_a02_lift_sound, 5);
    set_y(-900);
    EXPECT_EQ(run(), 0x77u);
    EXPECT_EQ(y(), -900);
    EXPECT_EQ(reached, 1);
    partner(0);
    h.write32(gv_a02_lift_step_table + 4 * 3, kCases[4]);    // step 3 to the tail: no countdown
    set16(t + task_rec::timer, 5);
    run();
    EXPECT_EQ(get16(t + task_rec::timer), 5);
    EXPECT_EQ(firsts(res_task_set_model), (std::vector<uint32_t>{kLink}));
}

}  // namespace
