// setpiece4's scene-exit task (set-up and step handler) and touch switch task in the
// reference host. The step table at 0x80141830 is laid out in case order: step i runs the
// i-th case (touch with transition, first transition wait, touch without transition, the
// wait for gv_mode_done, second transition wait, nothing).
#include "setpiece4_fixture.h"
#include "host/resident/audio_services.h"
#include "host/resident/stage4_services.h"
#include "host/resident/runtime_services.h"
#include "host/resident/stage_services.h"

namespace sp4test {
namespace {

constexpr uint32_t task_setup = 0x8014149C, task_step = 0x801414F8, touch_switch = 0x801416D8;
constexpr uint32_t kStepTable = 0x80141830;
constexpr uint32_t kCases[6] = {0x80141538, 0x80141570, 0x80141594, 0x801415BC, 0x80141658, 0x801416C4};
constexpr uint32_t kTask = 0x80176000;
constexpr uint32_t kEntries = 0x80177000, kRecords = 0x80178000;
constexpr uint32_t kTouch = gv_player + actor_rec::touch_entry;

class Stage4Tasks : public Stage4Test {
protected:
    std::shared_ptr<Stage4Service> svc;
    std::shared_ptr<AudioService> audio;   // res_audio_fade
    std::shared_ptr<RuntimeServices> rt;
    std::shared_ptr<StageService> sp;

    void SetUp() override {
        Stage4Test::SetUp();
        isolate({wake});
        svc = install_stage4_services(h);
        audio = install_audio_services(h);
        sp = install_stage_services(h, bodies);   // transitions, mode code, scene request
        rt = install_runtime_services(h);            // the status query
        rt->otherwise = 5;
        for (uint32_t i = 0; i < 6; ++i) h.write32(kStepTable + 4 * i, kCases[i]);
        h.fill(kTask, 0x20, 0);
        h.write16(kTouch, 0xFFFF);
        h.write32(gv_main + main_rec::scene_entries, kEntries);
    }
    uint32_t step_of() { return h.read16(kTask + task_rec::step); }
    uint32_t run(uint32_t pc) {
        h.clear_records();
        set_callee_saved();
        const uint32_t v0 = h.call(pc, {kTask});
        expect_callee_saved();
        return v0;
    }
};

TEST_F(Stage4Tasks, SetUpTakesTheFirstStepFromTheLink) {
    struct Case {
        uint16_t link;
        uint32_t status;
        uint16_t step;
        bool queried;
    };
    const Case cases[] = {{5, 5, 5, true}, {5, 4, 2, true}, {0x8005, 4, 0x8005, false}, {0, 4, 0, false}, {3, 4, 3, false}};
    for (const Case& c : cases) {
        h.write16(kTask + task_rec::link, c.link);
        h.write16(kTask + task_rec::timer, 99);
        rt->otherwise = c.status;
        EXPECT_EQ(run(task_setup), 0u);
        EXPECT_EQ(step_of(), c.step);
        EXPECT_EQ(h.read16(kTask + task_rec::timer), 0u);
        if (c.queried) {
            expect_calls(h.calls(), {{res_query_status, {3}}});
        } else {
            EXPECT_TRUE(h.calls().empty());
        }
    }
}

TEST_F(Stage4Tasks, TouchStartsTheSetPieceWithOrWithoutTransition) {
    // With transition: wait for the touch, fade and transition 9, then the transition's end.
    h.write16(kTask + task_rec::entry, 4);
    h.write16(kTask + task_rec::step, 0);
    h.write16(kTouch, 3);
    EXPECT_EQ(run(task_step), 0u);
    EXPECT_EQ(step_of(), 0u);
    EXPECT_TRUE(h.calls().empty());
    h.write16(kTouch, 4);
    run(task_step);
    EXPECT_EQ(step_of(), 1u);
    expect_calls(h.calls(), {{res_audio_fade, {2, 40}}, {res_start_transition, {9}}});
    EXPECT_EQ(audio->audio_fades, (std::vector<std::array<uint32_t, 2>>{{2, 40}}));
    EXPECT_LT(h.writes_in(kTask + task_rec::step, kTask + task_rec::step + 2)[0].seq, h.calls()[0].seq);
    sp->busy_otherwise = 1;
    run(task_step);
    EXPECT_EQ(step_of(), 1u);
    expect_calls(h.calls(), {{res_transition_busy}});
    sp->busy_otherwise = 0;
    run(task_step);
    EXPECT_EQ(step_of(), 3u);
    expect_calls(h.calls(), {{res_transition_busy}, {res_audio_fade, {0, 0}}, {wake}});
    // Without transition, and a task whose entry is -1 fires while the player touches nothing.
    h.write16(kTask + task_rec::entry, 0xFFFF);
    h.write16(kTask + task_rec::step, 2);
    h.write16(kTouch, 0xFFFF);
    run(task_step);
    EXPECT_EQ(step_of(), 3u);
    expect_calls(h.calls(), {{wake}});
}

TEST_F(Stage4Tasks, ModeDoneRequestsTheNextScene) {
    h.write16(gv_main + main_rec::scene_id, 0x9000);
    h.write16(gv_main + main_rec::scene_sub, 0x0012);
    h.write16(kTask + task_rec::step, 3);
    for (uint16_t done : {0, 2}) {
        h.write16(gv_mode_done, done);
        run(task_step);
        EXPECT_EQ(step_of(), 3u);
        EXPECT_TRUE(h.calls().empty());
    }
    h.write16(gv_mode_done, 1);
    run(task_step);
    EXPECT_EQ(step_of(), 5u);
    expect_calls(h.calls(), {{res_set_mode_code, {11}}, {res_request_scene, {0x1F, 0x9000, 0x12}}});
    // Step 5 does nothing more.
    run(task_step);
    EXPECT_TRUE(h.calls().empty());
}

TEST_F(Stage4Tasks, StepsOutsideTheTableDoNothing) {
    for (uint16_t step : {0xFFFF, 6, 0x8000}) {
        h.write16(kTask + task_rec::step, step);
        h.write16(kTouch, 0);
        EXPECT_EQ(run(task_step), 0u);
        EXPECT_TRUE(h.calls().empty());
        EXPECT_TRUE(h.writes_in(0x80000000, kDefaultStackTop - 24).empty());
    }
}

TEST_F(Stage4Tasks, EndingWithoutSceneRequestReusesTheFirstKind3Record) {
    set_player(111, -222, 333);
    struct Case {
        int32_t count;
        std::vector<uint32_t> kinds;
        int reused;
    };
    const Case cases[] = {{3, {1, 3, 3}, 1}, {0, {3}, -1}, {-1, {3}, -1}, {2, {1, 2, 3}, -1}, {1, {3}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        for (uint32_t i = 0; i < c.kinds.size(); ++i) {
            h.fill(kRecords + 40 * i, 40, 0xCC);
            h.write32(kRecords + 40 * i, c.kinds[i]);
        }
        h.write32(gv_main + main_rec::rec40_table, kRecords);
        h.write32(gv_main + main_rec::rec40_count, static_cast<uint32_t>(c.count));
        h.write16(kTask + task_rec::step, 4);
        sp->busy_otherwise = 1;
        run(task_step);
        EXPECT_EQ(step_of(), 4u);
        sp->busy_otherwise = 0;
        run(task_step);
        EXPECT_EQ(step_of(), 5u);
        expect_calls(h.calls(), {{res_transition_busy}, {res_audio_fade, {0, 0}}, {res_set_mode_code, {11}}});
        for (uint32_t i = 0; i < c.kinds.size(); ++i) {
            const uint32_t r = kRecords + 40 * i;
            if (static_cast<int>(i) != c.reused) {
                EXPECT_EQ(h.read32(r), c.kinds[i]);
                EXPECT_EQ(h.read32(r + 4), 0xCCCCCCCCu);
                continue;
            }
            const uint32_t want[10] = {0, 111, static_cast<uint32_t>(-222), 333, 0x800, 0x200, 0x200, 0x200, 0x56, 0};
            for (uint32_t w = 0; w < 10; ++w) EXPECT_EQ(h.read32(r + 4 * w), want[w]) << "word " << w;
        }
    }
}

TEST_F(Stage4Tasks, StepTableWordsOutsideTheCasesLeaveAsAJump) {
    h.write32(kStepTable + 4 * 2, 0x80123450);
    const auto reached = h.ends_run_at(0x80123450);
    h.write16(kTask + task_rec::step, 2);
    h.call(task_step, {kTask});
    EXPECT_EQ(*reached, 1u);
    for (uint32_t pc : {0x80141538u, 0x80141550u, 0x801416A8u, 0x801416C4u}) expect_body_entry(0x80141538, pc, true);
    for (uint32_t pc : {task_step, 0x8014151Cu}) expect_body_entry(0x80141538, pc, false);
}

// ---- touch switch ----
constexpr uint32_t entry(uint32_t e) { return kEntries + 56 * e; }

class Stage4Switch : public Stage4Tasks {
protected:
    void SetUp() override {
        Stage4Tasks::SetUp();
        h.write16(kTask + task_rec::entry, 2);
        h.write16(kTask + task_rec::arg_0e, 3);   // ends at 7
        h.write16(kTask + task_rec::arg_10, 1);   // sound at 3
        h.write16(kTask + task_rec::work, 2);  // sound at 5
        h.write16(entry(2) + scene_entry_rec::flags, 0x8005);
        h.write16(entry(2) + 0, 11);
        h.write16(entry(2) + 2, static_cast<uint16_t>(-22));
        h.write16(entry(2) + 4, 33);
    }
    void value(int16_t v) { h.write16(entry(2) + scene_entry_rec::path_count, static_cast<uint16_t>(v)); }
    // The sounds of the last run, each 0x9C at the entry's base point.
    size_t sounds() {
        const size_t n = h.calls_to(res_play_sound_at).size();
        EXPECT_EQ(n, svc->sounds_at.size());
        for (const auto& c : svc->sounds_at) {
            EXPECT_EQ(c.sound, 0x9Cu);
            EXPECT_EQ(c.point, entry(2));
            EXPECT_EQ(c.x, 11);
            EXPECT_EQ(c.y, -22);
            EXPECT_EQ(c.z, 33);
        }
        svc->sounds_at.clear();
        return n;
    }
};

TEST_F(Stage4Switch, TouchStartsARunOnlyAfterThePlayerLeft) {
    h.write16(kTouch, 2);
    h.write16(kTask + task_rec::timer, 1);
    EXPECT_EQ(run(touch_switch), 0u);
    EXPECT_EQ(step_of(), 0u);
    EXPECT_EQ(sounds(), 0u);
    h.write16(kTouch, 0xFFFF);
    run(touch_switch);
    EXPECT_EQ(h.read16(kTask + task_rec::timer), 0u);
    h.write16(kTouch, 2);
    run(touch_switch);
    EXPECT_EQ(step_of(), 3u);
    EXPECT_EQ(h.read16(kTask + task_rec::timer), 1u);
    EXPECT_EQ(h.read16(entry(2) + scene_entry_rec::flags), 0x8002u);
    EXPECT_EQ(sounds(), 1u);
    // The step and the mode are stored before the sound.
    for (const WriteRecord& w : h.writes_in(kTask, kTask + 0x20)) EXPECT_LT(w.seq, h.calls_to(res_play_sound_at)[0].seq);
}

TEST_F(Stage4Switch, RunSoundsAtTheMarksAndEndsAtTheEndMark) {
    struct Case {
        int16_t v;
        uint16_t p, q, k;
        size_t sounds;
        bool ends;
    };
    const Case cases[] = {
        {3, 1, 2, 3, 1, false}, {5, 1, 2, 3, 1, false}, {4, 1, 2, 3, 0, false}, {7, 3, 3, 3, 2, true},
        {5, 9, 9, 3, 0, false}, {9, 9, 9, 3, 1, true},  {-1, 0xFFFF, 9, 0xFFFF, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v " << c.v);
        h.write16(kTask + task_rec::step, 3);
        h.write16(kTask + task_rec::arg_10, c.p);
        h.write16(kTask + task_rec::work, c.q);
        h.write16(kTask + task_rec::arg_0e, c.k);
        h.write16(entry(2) + scene_entry_rec::flags, 0x8002);
        h.write16(kTouch, 2);
        value(c.v);
        run(touch_switch);
        EXPECT_EQ(sounds(), c.sounds);
        EXPECT_EQ(step_of(), c.ends ? 0u : 3u);
        EXPECT_EQ(h.read16(entry(2) + scene_entry_rec::flags), c.ends ? 0x8001u : 0x8002u);
        if (c.ends) {
            EXPECT_EQ(h.read16(kTask + task_rec::timer), 1u) << "the player still on the entry";
        }
    }
    // A run ending with the player off the entry clears the latch.
    h.write16(kTask + task_rec::step, 3);
    h.write16(kTask + task_rec::arg_0e, 3);
    h.write16(kTouch, 7);
    value(7);
    run(touch_switch);
    EXPECT_EQ(h.read16(kTask + task_rec::timer), 0u);
}

TEST_F(Stage4Switch, OtherStepsDoNothing) {
    for (uint16_t step : {1, 2, 4}) {
        h.write16(kTask + task_rec::step, step);
        EXPECT_EQ(run(touch_switch), 0u);
        EXPECT_TRUE(h.calls().empty());
        EXPECT_TRUE(h.writes_in(0x80000000, kDefaultStackTop - 32).empty());
    }
    for (uint32_t pc : {0x8014177Cu, 0x801417E0u, 0x80141818u}) expect_body_entry(0x8014177C, pc, true);
    for (uint32_t pc : {touch_switch, 0x80141754u}) expect_body_entry(0x8014177C, pc, false);
}

}  // namespace
}  // namespace sp4test
