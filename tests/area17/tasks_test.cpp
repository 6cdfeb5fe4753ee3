// area17's scene task handlers: the trigger task firing once on its scene entry's status, and
// the slide task waiting for its linked task and sliding its entry (and its scene model) along x.
#include <cstdint>
#include <vector>

#include "guest/area17/kinds.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area17;

namespace {

class SceneTasks : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area17");
    }
    // Task 3 on scene entry 5 (scene model `model`, negative = none), at `step`.
    uint32_t task(uint32_t handler, int16_t step, int16_t model) {
        t = svc->place_task(3, handler);
        e = svc->scene_entry(5);
        m = svc->scene_model(2);
        set16(t + task_rec::step, step);
        set16(t + task_rec::entry, 5);
        set16(e + scene_entry_rec::model, model);
        forget();
        return t;
    }
    uint32_t run(uint32_t handler) { return h.call(handler, {t}); }
    int16_t step() { return s16(t + task_rec::step); }
    uint32_t t = 0, e = 0, m = 0;
};

TEST_F(SceneTasks, ExportsBothHandlersWithTheirReturnPoints) {
    expect_exports(*module, {trigger_task, {0x8013F2E4, 0x8013F314, 0x8013F31C}});
    expect_exports(*module, {slide_task, {0x8013F4E8}});
    expect_body_entry(0x8013F2E4, 0x8013F31C, true);
    expect_body_entry(0x8013F4E8, 0x8013F564, true);
    expect_refused_entry(h, slide_task, 0x8013F404, slide_task);
}

// The status halfword fires the trigger when bit 15 is clear and bits 8-10 are all set.
TEST_F(SceneTasks, TheTriggerFiresOnItsEntrysStatus) {
    struct Case {
        uint16_t status;
        bool fires;
    };
    const Case cases[] = {{0x0700, true}, {0x7F00, true}, {0x07FF, true}, {0x0600, false},
                          {0x0300, false}, {0x8700, false}, {0xFFFF, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.status);
        task(trigger_task, 0, 2);
        h.write16(e + scene_entry_rec::flags, 0x0012);
        h.write16(e + scene_entry_rec::gate, c.status);
        h.write16(m + 0x16, 0x5555);
        EXPECT_EQ(run(trigger_task), 0u);
        EXPECT_EQ(step(), c.fires ? 1 : 0);
        EXPECT_EQ(h.read16(e + scene_entry_rec::flags), c.fires ? 0x8012u : 0x0012u);
        EXPECT_EQ(h.read16(m + 0x16), c.fires ? 0u : 0x5555u);
        EXPECT_EQ(svc->bodies->vibrations.size(), c.fires ? 1u : 0u);
        EXPECT_EQ(h.calls_to(res_model_at_point).size(), c.fires ? 1u : 0u);
        EXPECT_EQ(h.calls_to(res_shake_camera).size(), c.fires ? 1u : 0u);
        svc->bodies->vibrations.clear();
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// Fired: vibration (0, 1, 3), then the model call (entry, model, 1) and the shake (0); without a
// scene model only the flag, the step and the vibration; a fired task idles from then on.
TEST_F(SceneTasks, TheTriggerFiresOnceAndCallsTheModelOnlyWithOne) {
    for (int16_t model : {2, -1}) {
        SCOPED_TRACE(model);
        task(trigger_task, 0, model);
        h.write16(e + scene_entry_rec::gate, 0x0700);
        run(trigger_task);
        ASSERT_EQ(svc->bodies->vibrations.size(), 1u);
        EXPECT_EQ(svc->bodies->vibrations[0].port, 0u);
        EXPECT_EQ(svc->bodies->vibrations[0].strength, 1u);
        EXPECT_EQ(svc->bodies->vibrations[0].duration, 3u);
        if (model >= 0) {
            expect_calls(h.calls_to(res_model_at_point), {{res_model_at_point, {e, 2, 1}}});
            expect_calls(h.calls_to(res_shake_camera), {{res_shake_camera, {0}}});
        } else {
            EXPECT_TRUE(h.calls_to(res_model_at_point).empty());
            EXPECT_TRUE(h.calls_to(res_shake_camera).empty());
        }
        EXPECT_EQ(step(), 1);
        forget();
        svc->bodies->vibrations.clear();
        run(trigger_task);
        EXPECT_TRUE(svc->bodies->vibrations.empty()) << "fired once";
        EXPECT_TRUE(h.calls_to(res_model_at_point).empty());
    }
}

// The slide task starts only when its linked task shows step 1.
TEST_F(SceneTasks, TheSlideWaitsForItsLinkedTaskAtStepOne) {
    for (int16_t linked : {0, 2, -1, 1}) {
        SCOPED_TRACE(linked);
        task(slide_task, 0, -1);
        const uint32_t other = svc->place_task(7, 0);
        set16(t + task_rec::link, 7);
        set16(other + task_rec::step, linked);
        set16(t + task_rec::timer, 99);
        EXPECT_EQ(run(slide_task), 0u);
        EXPECT_EQ(step(), linked == 1 ? 1 : 0);
        EXPECT_EQ(s16(t + task_rec::timer), linked == 1 ? 0 : 99);
        EXPECT_TRUE(h.calls_to(res_play_sound).empty());
    }
}

// Slid to its end from timer `from`: the sound at every multiple of a quarter of the limit,
// the timer clamped to the limit in the call that passes it (step 2), the entry's x and its
// scene model's x at start + timer x distance after every call. A negative timer's remainder
// is a signed one: limit 40 gives a period of 10, and from -20 by 5 the timers -20 and -10
// leave 0 and sound (taken unsigned, 0xFFFFFFEC and 0xFFFFFFF6 would leave 6) while -15 and -5
// leave -5 and do not; the 13 calls take the timer from -20 to 40, the 13th clamping 45 to 40.
TEST_F(SceneTasks, TheSlideMovesByTheTimerAndSoundsEveryQuarter) {
    struct Case {
        int16_t step, limit, from;
        std::vector<int16_t> sounded_at;
        unsigned calls;                    // calls until step 2
    };
    const Case cases[] = {{1, 64, 0, {0, 16, 32, 48, 64}, 65},
                          {3, 64, 0, {0, 48}, 22},
                          {1, 3, 0, {0}, 4},
                          {2, -3, 0, {0}, 1},
                          {1, -4, 0, {0}, 1},
                          {1, 4, 0, {0, 1, 2, 3, 4}, 5},
                          {5, 40, -20, {-20, -10, 0, 10, 20, 30, 40}, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.limit << " from " << c.from);
        task(slide_task, 1, 2);
        set16(t + task_rec::timer, c.from);
        set16(t + task_rec::arg_0a, 0xFFF0);          // unsigned: 65520 per unit
        set16(t + task_rec::arg, c.step);
        set16(t + task_rec::arg_0e, c.limit);
        set16(e + scene_entry_rec::cur_pos, 1000);
        std::vector<int16_t> sounded;
        unsigned n = 0;
        while (step() == 1 && n < 200) {
            const int16_t before = s16(t + task_rec::timer);
            const size_t had = h.calls_to(res_play_sound).size();
            run(slide_task);
            ++n;
            if (h.calls_to(res_play_sound).size() > had) sounded.push_back(before);
            const int16_t timer = s16(t + task_rec::timer);
            const uint16_t x = static_cast<uint16_t>(1000 + static_cast<uint16_t>(timer) * 65520u);
            ASSERT_EQ(h.read16(e + scene_entry_rec::base_pos), x) << n;
            ASSERT_EQ(h.read16(m + 0x10), x) << n;
        }
        EXPECT_EQ(n, c.calls);
        EXPECT_EQ(step(), 2);
        EXPECT_EQ(s16(t + task_rec::timer), c.limit);
        EXPECT_EQ(sounded, c.sounded_at);
        for (const auto& s : h.calls_to(res_play_sound)) EXPECT_EQ(s.a[0], 174u);
    }
}

// Without a scene model only the entry moves; a finished or stray step does nothing.
TEST_F(SceneTasks, TheSlideMovesOnlyTheEntryWithoutAModelAndIdlesWhenDone) {
    task(slide_task, 1, -1);
    h.write16(m + 0x10, 0x4444);
    set16(t + task_rec::timer, 5);
    set16(t + task_rec::arg_0a, 10);
    set16(t + task_rec::arg, 1);
    set16(t + task_rec::arg_0e, 64);
    set16(e + scene_entry_rec::cur_pos, 100);
    run(slide_task);
    EXPECT_EQ(s16(e + scene_entry_rec::base_pos), 160);
    EXPECT_EQ(h.read16(m + 0x10), 0x4444u);
    for (int16_t s : {2, 3, -1}) {
        SCOPED_TRACE(s);
        set16(t + task_rec::step, s);
        forget();
        run(slide_task);
        EXPECT_EQ(s16(t + task_rec::timer), 6);
        EXPECT_TRUE(h.calls_to(res_play_sound).empty());
        EXPECT_EQ(h.writes_in(e, e + scene_entry_rec::size).size(), 0u);
    }
}

}  // namespace
