// area21's transition event task: its set-up (0x8013D000 with its rest at 0x8013D038) and its
// step routine (0x8013D0FC) with the four cases of its step table.
#include <cstdint>
#include <vector>

#include "tests/area21/area21_fixture.h"

using namespace psxhost;
using namespace a21test;

namespace {

class EventTask : public A21Test {
protected:
    void SetUp() override {
        A21Test::SetUp();
        t = task(3);
        set16(t + task_rec::entry, 5);
        set16(t + task_rec::arg_0e, 6);
        set16(t + task_rec::arg_10, 7);
        e = svc->scene_entry(5);
        set16(e + scene_entry_rec::flags, 0x0102);
        svc->scene_entry(8);
    }
    uint32_t init() { return h.call(event_task_init, {t}); }
    uint32_t step() { return h.call(event_task_step, {t}); }
    // Everything the start case needs, one condition at a time spoilt by the cases below.
    void ready() {
        status(5, {5});
        status(4, {5});
        h.write8(kReadyByte, event_ready_byte);
        h.write32(kMotion, 0x20);
    }
    uint32_t t = 0, e = 0;
};

// The set-up copies T.link into the step and clears the timer; the rest marks E and arms the
// two script tasks by the first step (the set-up stops after step and timer in game mode 19).
TEST_F(EventTask, SetUpByFirstStepAndGameMode) {
    struct Case {
        int16_t first;
        uint16_t game_mode;
        bool mark, arm;
    } cases[] = {
        {5, 1, true, true},  {2, 1, true, false},  {3, 1, true, false},   {0, 1, false, false},
        {1, 1, false, false}, {4, 1, false, false}, {-1, 1, false, false}, {6, 1, false, false},
        {5, 19, false, false}, {2, 19, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << c.first << " mode " << c.game_mode);
        set16(kGameMode, c.game_mode);
        set16(t + task_rec::link, c.first);
        set16(t + task_rec::timer, 77);
        set16(e + scene_entry_rec::flags, 0x0102);
        set16(task(6) + task_rec::arg, 0);
        set16(task(7) + task_rec::arg, 0);
        h.set_reg(reg::ra, 0x80170040);
        EXPECT_EQ(init(), 0u);
        EXPECT_EQ(step_of(t), c.first);
        EXPECT_EQ(get16(t + task_rec::timer), 0);
        EXPECT_EQ(h.read16(e + scene_entry_rec::flags), c.mark ? 0x8102 : 0x0102);
        EXPECT_EQ(get16(task(6) + task_rec::arg), c.arm ? 1 : 0);
        EXPECT_EQ(get16(task(7) + task_rec::arg), c.arm ? 1 : 0);
        EXPECT_EQ(get16(task(6) + task_rec::arg_0e), 0) << "a halfword store: the next field stays";
    }
    EXPECT_TRUE(h.call_sequence().empty());
}

// The set-up leaves for its rest by a plain branch: pc 0x8013D038, ra as it was.
TEST_F(EventTask, SetUpBranchesToItsRestWithRaUntouched) {
    psx_func_fn f = h.export_at(event_task_init);
    ASSERT_NE(f, nullptr);
    h.set_reg(reg::a0, t);
    h.set_reg(reg::ra, 0x80170040);
    h.cpu().pc = 0;
    f(&h.cpu());
    EXPECT_EQ(h.cpu().pc, event_task_init_rest);
    EXPECT_EQ(h.reg(reg::ra), 0x80170040u);
    EXPECT_EQ(h.reg(reg::a1), t);
    EXPECT_EQ(h.reg(reg::a2), gv_main + 0x8000);
    EXPECT_EQ(h.reg(reg::v1), 5u);
}

TEST_F(EventTask, NothingInGameModeNineteenOrOutsideTheTable) {
    ready();
    struct Case {
        uint16_t game_mode;
        int16_t step;
    } cases[] = {{19, 0}, {19, 1}, {1, -1}, {1, 6}, {1, 2}, {1, 4}, {1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.game_mode << " step " << c.step);
        set16(kGameMode, c.game_mode);
        set16(t + task_rec::step, c.step);
        mark_writes();
        EXPECT_EQ(step(), 0u);
        EXPECT_EQ(step_of(t), c.step);
        EXPECT_EQ(writes_outside_stack(), 0u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    EXPECT_TRUE(h.call_sequence().empty());
}

TEST_F(EventTask, AStepWhoseTableWordIsNoCaseLeavesForThatWord) {
    constexpr uint32_t elsewhere = 0x80170100;
    h.write32(event_task_table + 4 * 2, elsewhere);
    const auto reached = h.ends_run_at(elsewhere);
    set16(t + task_rec::step, 2);
    step();
    EXPECT_EQ(*reached, 1u);
}

// The start case's conditions, each tested in turn: the first that fails ends the call
// with nothing changed.
TEST_F(EventTask, StartCaseNeedsBothStatusesTheByteAndAMotionClass) {
    struct Case {
        const char* what;
        uint32_t s5, s4, byte, motion;
        std::vector<uint32_t> queries;
        bool starts;
    } cases[] = {
        {"all hold, class 1", 5, 5, 3, 0x10, {5, 4}, true},
        {"class 2, other bits", 5, 5, 3, 0xFF2F, {5, 4}, true},
        {"class 3", 5, 5, 3, 0x30, {5, 4}, true},
        {"first status 4", 4, 4, 3, 0x10, {5}, false},
        {"second status 4", 5, 4, 3, 0x10, {5, 4}, false},
        {"byte 2", 5, 5, 2, 0x10, {5, 4}, false},
        {"class 0", 5, 5, 3, 0x00, {5, 4}, false},
        {"class 4", 5, 5, 3, 0x40, {5, 4}, false},
        {"class 0xC", 5, 5, 3, 0xC0, {5, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        status(5, {c.s5});
        status(4, {c.s4});
        h.write8(kReadyByte, static_cast<uint8_t>(c.byte));
        h.write32(kMotion, c.motion);
        set16(t + task_rec::step, 0);
        set16(t + task_rec::timer, 9);
        set16(e + scene_entry_rec::flags, 0x0102);
        svc->runtime->selectors.clear();
        h.clear_records();
        EXPECT_EQ(step(), 0u);
        EXPECT_EQ(svc->runtime->selectors, c.queries);
        if (c.starts) {
            EXPECT_EQ(step_of(t), 1);
            EXPECT_EQ(get16(t + task_rec::timer), 0);
            EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0x8102);
            expect_calls(h.calls(), {{res_query_status, {5}},
                                     {res_query_status, {4}},
                                     {res_audio_fade, {2, event_fade_level}},
                                     {res_start_transition, {event_transition}}});
        } else {
            EXPECT_EQ(step_of(t), 0);
            EXPECT_EQ(get16(t + task_rec::timer), 9);
            EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0x0102);
            EXPECT_EQ(h.calls_to(res_audio_fade).size(), 0u);
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(EventTask, TheMarkIsInPlaceWhenTheFadeStarts) {
    ready();
    bool marked_at_fade = false;
    h.stand_in(res_audio_fade, [&](Host& host) { marked_at_fade = marked(e); host.ret(0); }, "res_audio_fade");
    step();
    EXPECT_TRUE(marked_at_fade);
}

TEST_F(EventTask, TransitionCaseWaitsForTheTransitionThenFadesBack) {
    set16(t + task_rec::step, 1);
    svc->stage->busy_results = {1, 1, 0};
    for (int i = 0; i < 2; ++i) {
        h.clear_records();
        EXPECT_EQ(step(), 0u);
        EXPECT_EQ(step_of(t), 1);
        expect_calls(h.calls(), {{res_transition_busy}});
    }
    h.clear_records();
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(step_of(t), 3);
    expect_calls(h.calls(), {{res_transition_busy}, {res_audio_fade, {0, 0}}});
}

TEST_F(EventTask, ScriptCaseStartsBothScriptsOnceStatusEightIsFive) {
    set16(t + task_rec::step, 3);
    status(8, {4, 5});
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(step_of(t), 3);
    EXPECT_EQ(h.calls_to(res_start_script).size(), 0u);
    std::vector<int16_t> step_at_script;
    h.stand_in(res_start_script, [&](Host& host) { step_at_script.push_back(step_of(t)); host.ret(0); },
               "res_start_script");
    h.clear_records();
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(step_of(t), 5);
    EXPECT_EQ(step_at_script, (std::vector<int16_t>{5, 5}));
    expect_calls(h.calls(), {{res_query_status, {8}}, {res_start_script, {6, t}}, {res_start_script, {7, t}}});
}

TEST_F(EventTask, NegativeScriptTaskNumbersPassSignExtended) {
    set16(t + task_rec::step, 3);
    set16(t + task_rec::arg_0e, -2);
    status(8, {5});
    step();
    expect_calls(h.calls_to(res_start_script), {{res_start_script, {0xFFFFFFFE, t}}, {res_start_script, {7, t}}});
}

}  // namespace
