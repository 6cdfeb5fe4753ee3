// area14's scene tasks - the presence zone 0x80140574 with its chain walks, the transition
// task 0x80140278, the scenery toggle 0x801403DC - and the type 34 removal 0x8013FE04.
#include <cstdint>
#include <vector>

#include "tests/area14/stomper_fixture.h"

using namespace psxhost;
using namespace a14test;

namespace {

class A14Tasks : public A14Test {
protected:
    void SetUp() override {
        A14Test::SetUp();
        first = svc->place_task(0, kIdle);
        h.stand_in(kIdle, [](Host&) {}, "idle task");
    }
    uint32_t task(unsigned n) { return first + task_rec::size * n; }
    int16_t step_of(uint32_t t) { return s16(t + task_rec::step); }
    uint32_t run_task(uint32_t routine, uint32_t t) { return h.call(routine, {t}); }
    uint16_t entry_flags(unsigned n) { return h.read16(svc->scene_entry(n) + scene_entry_rec::flags); }
    static constexpr uint32_t kIdle = 0x80170000;
    uint32_t first = 0;
};

const std::vector<ExportedRoutine> kUnits = {
    {a14_zone_task, {0x80140614, 0x8014065C, 0x801406CC, 0x801406F0}},
    {a14_zone_mark_chain, {0x80140798}},
    {a14_zone_clear_chain, {0x80140834}},
    {a14_transition_task,
     {0x801402D4, 0x80140304, 0x8014030C, 0x80140314, 0x8014031C, 0x80140330, 0x80140338, 0x80140360, 0x8014037C,
      0x80140384, 0x8014038C, 0x80140394, 0x801403A8}},
    {a14_scenery_task, {0x80140484, 0x80140494, 0x801404CC, 0x801404F4}},
    {a14_remove_type34, {0x8013FE18, 0x8013FE4C}},
};

TEST_F(A14Tasks, ExportsItsEntriesAndRefusesOthers) {
    for (const auto& r : kUnits) {
        expect_exports(*module, r);
        expect_refusals(h, r);
    }
}

// ---- the presence zone ----

class Zone : public A14Tasks {
protected:
    void SetUp() override {
        A14Tasks::SetUp();
        zone = task(1);
        const uint32_t e = svc->scene_entry(1);
        set16(e + 0, 0);
        set16(e + 2, -100);
        set16(e + 4, 0);
        set16(e + zone_radius, 500);
        set16(e + zone_height, 200);                  // the top at -300
        set16(zone + task_rec::entry, 1);
        set16(zone + task_rec::link, -1);
        set16(zone + task_rec::arg_0a, 2);
        set16(gv_player + actor_rec::height, 50);
        svc->scene_entry(6);
    }
    uint32_t zone = 0;
};

// Entering: d strictly below the radius and the player's top strictly below the zone's top.
TEST_F(Zone, EntersInsideTheCylinder) {
    struct Case {
        int32_t x, y;
        int16_t radius;
        bool enters;
    };
    const Case cases[] = {{499, -249, 500, true}, {500, -249, 500, false}, {-499, 0, 500, true},
                          {499, -250, 500, false}, {30000, 0, -1, true}, {0, -100000, 500, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.radius);
        reset();
        set16(zone + task_rec::step, 0);
        set16(svc->scene_entry(1) + zone_radius, c.radius);
        h.write16(svc->scene_entry(2) + scene_entry_rec::flags, 0x0012);
        set_player(c.x, c.y, 0);
        EXPECT_EQ(run_task(a14_zone_task, zone), 0u);
        EXPECT_EQ(step_of(zone), c.enters ? 1 : 0);
        EXPECT_EQ(entry_flags(2), c.enters ? 0x8012 : 0x0012);
    }
}

// Leaving: only the horizontal distance counts, strictly beyond the radius; a negative radius
// never lets the player out.
TEST_F(Zone, LeavesBeyondTheRadiusOnly) {
    struct Case {
        int32_t z;
        int16_t radius;
        bool leaves;
    };
    const Case cases[] = {{500, 500, false}, {501, 500, true}, {-501, 500, true}, {0, 500, false}, {30000, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        set16(zone + task_rec::step, 1);
        set16(svc->scene_entry(1) + zone_radius, c.radius);
        h.write16(svc->scene_entry(2) + scene_entry_rec::flags, 0x8003);
        set_player(0, -5000, c.z);                    // far above the top: not looked at
        EXPECT_EQ(run_task(a14_zone_task, zone), 0u);
        EXPECT_EQ(step_of(zone), c.leaves ? 0 : 1);
        EXPECT_EQ(entry_flags(2), c.leaves ? 0x0003 : 0x8003);
    }
}

// The walks follow the chain from the zone task: each member's entry changes before the next
// member is reached; a negative entry marks nothing but the walk goes on.
TEST_F(Zone, WalksTheChainInOrder) {
    set16(zone + task_rec::link, 3);
    set16(task(3) + task_rec::link, 4);
    set16(task(3) + task_rec::arg_0a, -1);
    set16(task(4) + task_rec::link, -5);
    set16(task(4) + task_rec::arg_0a, 5);
    h.write16(svc->scene_entry(5) + scene_entry_rec::flags, 0x8000);   // set by another task
    set_player(0, 0, 0);
    for (int16_t step : {0, 1}) {
        SCOPED_TRACE(step);
        h.clear_records();
        set16(zone + task_rec::step, step);
        if (step == 1) set_player(0, 0, 900);
        run_task(a14_zone_task, zone);
        const uint32_t walk = step == 0 ? a14_zone_mark_chain : a14_zone_clear_chain;
        // Every call of the walk is recorded, its calls of itself from the same site too; the
        // entries marked show the levels in order.
        const auto walks = h.calls_to(walk);
        ASSERT_GE(walks.size(), 2u);
        EXPECT_EQ(walks[0].arg(0), 3u);
        EXPECT_EQ(walks[0].arg(1), 2u);
        EXPECT_EQ(walks[1].arg(0), 4u);
        EXPECT_EQ(walks[1].arg(1), 0xFFFFFFFFu);
        std::vector<uint32_t> marked;
        for (const auto& w : h.writes())
            if (w.width == 2 && (w.norm - (svc->scene_entry(0) + scene_entry_rec::flags)) % scene_entry_rec::size == 0 &&
                w.norm >= svc->scene_entry(0))
                marked.push_back((w.norm - svc->scene_entry(0)) / scene_entry_rec::size);
        EXPECT_EQ(marked, (std::vector<uint32_t>{2, 5}));
        for (unsigned n : {0u, 1u, 3u, 4u, 6u}) EXPECT_EQ(entry_flags(n), 0u) << n;
        EXPECT_EQ(entry_flags(2), step == 0 ? 0x8000 : 0);
        EXPECT_EQ(entry_flags(5), step == 0 ? 0x8000 : 0) << "cleared even where another task set it";
    }
}

// The walk's arguments count by their low 16 bits only.
TEST_F(Zone, WalkArgumentsAreLowHalves) {
    set16(task(3) + task_rec::link, -1);
    set16(task(3) + task_rec::arg_0a, 6);
    EXPECT_EQ(h.call(a14_zone_mark_chain, {0x7FFF0003, 0x12340002}), 0u);
    EXPECT_EQ(entry_flags(2), 0x8000);
    EXPECT_EQ(entry_flags(6), 0x8000);
    EXPECT_EQ(h.call(a14_zone_clear_chain, {0x0000FFFF, 0x0001FFFE}), 0u) << "both negative: nothing";
    EXPECT_EQ(entry_flags(2), 0x8000);
}

TEST_F(Zone, OtherStepsDoNothing) {
    for (int16_t step : {2, -1, 0x100}) {
        SCOPED_TRACE(step);
        h.clear_records();
        set16(zone + task_rec::step, step);
        EXPECT_EQ(run_task(a14_zone_task, zone), 0u);
        EXPECT_TRUE(h.call_sequence().empty());
        EXPECT_EQ(step_of(zone), step);
    }
}

// ---- the transition task ----

class Transition : public A14Tasks {
protected:
    void SetUp() override {
        A14Tasks::SetUp();
        t = task(2);
        h.write16(gv_main + main_rec::game_mode, 19);
    }
    uint32_t t = 0;
};

// Outside game mode 19, or with a step outside 0..5, the handler does nothing.
TEST_F(Transition, ActsOnlyInModeNineteenOnItsSteps) {
    const std::pair<uint16_t, int16_t> cases[] = {{18, 0}, {20, 2}, {19, -1}, {19, 6}, {19, 5}};
    set_player(0, 0, 0);
    for (const auto& [mode, step] : cases) {
        SCOPED_TRACE(testing::Message() << mode << " " << step);
        h.clear_records();
        h.write16(gv_main + main_rec::game_mode, mode);
        set16(t + task_rec::step, step);
        EXPECT_EQ(run_task(a14_transition_task, t), 0u);
        EXPECT_TRUE(h.call_sequence().empty());
        EXPECT_EQ(step_of(t), step);
    }
}

// The two start steps wait for the player's z of -2047 or more.
TEST_F(Transition, StartsAtTheLine) {
    for (int16_t step : {0, 2}) {
        for (int32_t z : {-2048, -2047, 0x7FFFFFFF}) {
            SCOPED_TRACE(testing::Message() << step << " " << z);
            reset();
            set16(t + task_rec::step, step);
            set16(t + task_rec::timer, 9);
            set16(t + transition_signal, 4);
            set_player(0, 0, z);
            EXPECT_EQ(run_task(a14_transition_task, t), 0u);
            if (z == -2048) {
                EXPECT_EQ(step_of(t), step);
                EXPECT_TRUE(h.call_sequence().empty());
            } else if (step == 0) {
                EXPECT_EQ(step_of(t), 1);
                EXPECT_EQ(s16(t + task_rec::timer), 0);
                expect_calls(h.calls_to(res_audio_fade), {{res_audio_fade, {2, 40}}});
                // a1 is not set for the transition: it holds what the fade call left.
                expect_calls(h.calls_to(res_start_transition), {{res_start_transition, {2, 40}}});
            } else {
                EXPECT_EQ(step_of(t), 3);
                EXPECT_EQ(s16(t + transition_signal), 0);
                EXPECT_TRUE(h.call_sequence().empty());
            }
        }
    }
}

// The waits poll the transition; the signal wait takes any non-zero signal.
TEST_F(Transition, WaitsForTheTransitionsAndTheSignal) {
    struct Case {
        int16_t step;
        uint32_t busy;
        int16_t signal;
        int16_t next;
    };
    const Case cases[] = {{1, 1, 7, 1}, {1, 0, 7, 3}, {3, 0, 0, 3}, {3, 0, -1, 4}, {3, 0, 1, 4}, {4, 2, 0, 4}, {4, 0, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.busy << " " << c.signal);
        reset();
        svc->stage->busy_results = {c.busy};
        set16(t + task_rec::step, c.step);
        set16(t + transition_signal, c.signal);
        EXPECT_EQ(run_task(a14_transition_task, t), 0u);
        EXPECT_EQ(step_of(t), c.next);
        if (c.step == 1 && c.next == 3) {
            expect_calls(h.calls_to(res_audio_fade), {{res_audio_fade, {0, 0}}});
            EXPECT_EQ(s16(t + transition_signal), 0);
        }
        if (c.step == 3 && c.next == 4) {
            expect_calls(h.calls_to(res_audio_stop), {{res_audio_stop, {2}}});
            expect_calls(h.calls_to(res_start_transition), {{res_start_transition, {3}}});
        }
        if (c.next == 5) {
            EXPECT_EQ(calls(res_audio_status), 1u);
        }
        if (c.next == c.step) {
            EXPECT_EQ(calls(res_audio_fade) + calls(res_audio_stop) + calls(res_audio_status), 0u);
            EXPECT_EQ(s16(t + transition_signal), c.signal);
        }
    }
}

// A step-table word that is no block of the task leaves to the host.
TEST_F(Transition, ATableWordElsewhereLeaves) {
    constexpr uint32_t kElsewhere = 0x80170100;
    const auto reached = h.ends_run_at(kElsewhere);
    h.write32(a14_transition_step_table + 4 * 3, kElsewhere);
    set16(t + task_rec::step, 3);
    set16(t + transition_signal, 1);
    run_task(a14_transition_task, t);
    EXPECT_EQ(*reached, 1u);
    EXPECT_EQ(step_of(t), 3);
}

// ---- the scenery toggle ----

class Scenery : public A14Tasks {
protected:
    void SetUp() override {
        A14Tasks::SetUp();
        t = task(2);
        set16(t + task_rec::entry, 3);
        e = svc->scene_entry(3);
        m = svc->scene_model(4);
        h.write16(e + scene_entry_rec::flags, 0x0041);
        set16(m + 0x16, 0x55);
    }
    uint32_t t = 0, e = 0, m = 0;
};

// Held while the first task is at step 5 or the game mode is 19.
TEST_F(Scenery, HeldByTheFirstTaskOrTheMode) {
    const std::pair<int16_t, uint16_t> cases[] = {{5, 0}, {0, 19}, {5, 19}};
    for (const auto& [first_step, mode] : cases) {
        set16(first + task_rec::step, first_step);
        h.write16(gv_main + main_rec::game_mode, mode);
        set16(t + task_rec::step, 1);
        EXPECT_EQ(run_task(a14_scenery_task, t), 0u);
        EXPECT_EQ(step_of(t), 1);
        EXPECT_TRUE(h.call_sequence().empty());
    }
}

// Step 1 marks at once: step 3, shake, vibration, flags bit 15, and with a model its word 0
// and res_model_at_point; a negative model index skips those two.
TEST_F(Scenery, StepOneSetsTheMark) {
    for (int16_t model : {4, -1}) {
        SCOPED_TRACE(model);
        reset();
        h.write16(e + scene_entry_rec::flags, 0x0041);
        set16(m + 0x16, 0x55);
        set16(e + scene_entry_rec::model, model);
        set16(t + task_rec::step, 1);
        EXPECT_EQ(run_task(a14_scenery_task, t), 0u);
        EXPECT_EQ(step_of(t), 3);
        expect_calls(h.calls_to(res_shake_camera), {{res_shake_camera, {0}}});
        expect_calls(h.calls_to(res_start_vibration), {{res_start_vibration, {0, 1, 3}}});
        EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0x8041u);
        EXPECT_EQ(s16(m + 0x16), model >= 0 ? 0 : 0x55);
        if (model >= 0)
            expect_calls(h.calls_to(res_model_at_point), {{res_model_at_point, {e, 4, 1}}});
        else
            EXPECT_EQ(calls(res_model_at_point), 0u);
    }
}

// Step 2 waits for the player within 2511 of (0, -2560, 3328) and not above y -3119.
TEST_F(Scenery, StepTwoClearsTheMarkNearThePoint) {
    struct Case {
        int32_t x, y;
        int16_t model;
        bool clears;
    };
    const Case cases[] = {{2511, -2560, 4, true}, {2512, -2560, 4, false}, {0, -3119, 4, true},
                          {0, -3120, 4, false},   {-2511, -2560, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        reset();
        h.write16(e + scene_entry_rec::flags, 0x8041);
        set16(m + 0x16, 0x55);
        set16(e + scene_entry_rec::model, c.model);
        set16(t + task_rec::step, 2);
        set_player(c.x, c.y, 3328);
        EXPECT_EQ(run_task(a14_scenery_task, t), 0u);
        expect_calls(h.calls_to(res_vector_length),
                     {{res_vector_length, {static_cast<uint32_t>(c.x), static_cast<uint32_t>(c.y + 2560), 0}}});
        EXPECT_EQ(step_of(t), c.clears ? 3 : 2);
        EXPECT_EQ(h.read16(e + scene_entry_rec::flags), c.clears ? 0x0041u : 0x8041u);
        EXPECT_EQ(s16(m + 0x16), c.clears && c.model >= 0 ? -1 : 0x55);
    }
}

TEST_F(Scenery, OtherStepsDoNothing) {
    for (int16_t step : {0, 3, -2}) {
        h.clear_records();
        set16(t + task_rec::step, step);
        EXPECT_EQ(run_task(a14_scenery_task, t), 0u);
        EXPECT_TRUE(h.call_sequence().empty());
        EXPECT_EQ(step_of(t), step);
    }
}

// ---- the type 34 removal ----

TEST_F(A14Tasks, RemovesAtMostOneActorOfType34) {
    svc->answer(res_find_actor_by_type, {0xFFFFFFFF, 3});
    h.call(a14_remove_type34);
    expect_calls(h.calls_to(res_find_actor_by_type), {{res_find_actor_by_type, {34, 1}}});
    EXPECT_TRUE(svc->removed.empty());
    EXPECT_EQ(h.reg(reg::v0), 0xFFFFFFFFu);
    h.clear_records();
    h.call(a14_remove_type34);
    expect_calls(h.calls_to(res_remove_actor), {{res_remove_actor, {actor_slot(3), 0}}});
    EXPECT_EQ(calls(res_find_actor_by_type), 1u);
}

}  // namespace
