// area07's five task roots, each called directly with its task_rec: the scene entry test, the
// level follower, the path start with its wait step, the shuttle with its partner start, and
// the zoned ambient sounds.
#include <cstdint>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area07/area07_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

constexpr uint32_t kSceneTest = 0x80140BD0, kFollower = 0x80140D60, kPathStart = 0x80140F9C, kWait = 0x80141090;
constexpr uint32_t kShuttle = 0x80141494, kPartner = 0x8014173C, kZoned = 0x801417DC;
constexpr uint32_t kPathMover = 0x80141134;
constexpr uint32_t kHandle = 0x80142320;
constexpr uint32_t kTouch = gv_player + actor_rec::touch_entry;

class Tasks : public area07test::Area07Test {
protected:
    void SetUp() override {
        Area07Test::SetUp();
        task = svc->place_task(0, 0);
        other = svc->place_task(1, 0);
        entry = svc->scene_entry(3);
        model = svc->scene_model(5);
        set16(task + task_rec::entry, 3);
        set16(kTouch, -1);
    }
    uint16_t mode() { return h.read16(entry + scene_entry_rec::flags) & 0xF; }
    std::vector<uint32_t> started() const {
        std::vector<uint32_t> ids;
        for (const auto& l : svc->audio->loops_started) ids.push_back(l.id);
        return ids;
    }
    std::vector<uint32_t> stopped() const {
        std::vector<uint32_t> ids;
        for (const auto& l : svc->audio->loops_stopped) ids.push_back(l.id);
        return ids;
    }
    void clear_sounds() {
        svc->audio->loops_started.clear();
        svc->audio->loops_stopped.clear();
        svc->audio->adjusts.clear();
        svc->calls.clear();
        h.clear_records();
    }
    uint32_t task = 0, other = 0, entry = 0, model = 0;
};

TEST_F(Tasks, ExportTheRootsWithTheirResumePoints) {
    expect_exports(*module, {kSceneTest, {0x80140CC8}});
    expect_exports(*module, {kFollower, {0x80140EF0, 0x80140F04, 0x80140F24}});
    expect_exports(*module, {kPathStart, {0x80141040, 0x8014105C}});
    expect_exports(*module, {kWait, {}});
    expect_exports(*module, {kShuttle, {0x80141594, 0x80141648, 0x80141654, 0x801416A0, 0x801416DC, 0x80141704,
                                        0x80141720}});
    expect_exports(*module, {kPartner, {}});
    expect_exports(*module, {kZoned, {0x80141834, 0x8014185C, 0x8014189C, 0x801418E4, 0x8014190C, 0x80141948}});
}

// ---- the scene entry test ----

TEST_F(Tasks, SceneTestGatesOnTheComponentItsCodeSelects) {
    struct Case {
        int16_t code, bx, bz;
        bool tests;
    };
    const Case cases[] = {
        {0, 0x3F, 0x100, false}, {0, 0x40, 0, true}, {1, -5, 0x100, false}, {1, 0x40, 0, true},
        {2, 0x100, 0x3F, false}, {2, 0, 0x40, true}, {3, 0x100, -1, false}, {3, 0, 0x40, true},
        {-1, 0, 0, true},       {4, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " x " << c.bx << " z " << c.bz);
        h.clear_records();
        svc->stage->calls.clear();
        set16(task + task_rec::link, c.code);
        const int16_t e[] = {100, -200, 0x7FF0, c.bx, 7, c.bz};
        for (uint32_t i = 0; i < 6; ++i) set16(entry + 2 * i, e[i]);
        h.write16(entry + scene_entry_rec::flags, 0x0102);
        EXPECT_EQ(h.call(kSceneTest, {task}), 0u);
        EXPECT_EQ(h.read16(entry + scene_entry_rec::flags), 0x8102u) << "marked on every call";
        const auto tests = svc->stage->of(res_task_test_point);
        ASSERT_EQ(tests.size(), c.tests ? 1u : 0u);
        if (c.tests) {
            EXPECT_EQ(tests[0].args[0], static_cast<uint32_t>(static_cast<int32_t>(c.code)));
            EXPECT_EQ(tests[0].args[2], 0x80u);
            EXPECT_EQ(tests[0].points[0], (StageService::Point{100, -200 + 0x20, 0x7FF0}));
            EXPECT_EQ(tests[0].points[1],
                      (StageService::Point{static_cast<int16_t>(c.bx + 0x60), 7 + 0x40, static_cast<int16_t>(c.bz + 0x60)}));
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// ---- the level follower ----

struct Follow {
    const char* what;
    int16_t step, level, input, timer;
    bool linked;
    int16_t step_out, level_out, timer_out;
};

TEST_F(Tasks, FollowerStepsTheLevelTowardItsInput) {
    // limit 100, hold 3, fall step 10
    const Follow cases[] = {
        {"follow: rises to the input", 0, 20, 50, 0, true, 0, 50, 0},
        {"follow: reaches the limit", 0, 20, 100, 0, true, 1, 100, 3},
        {"follow: past the limit", 0, 20, 300, 0, true, 1, 100, 3},
        {"follow: the input below: falls at once", 0, 50, 45, 0, true, 2, 40, 0},
        {"follow: no link, input 0", 0, 50, 999, 0, false, 2, 40, 0},
        {"hold: counts", 1, 100, 0, 1, true, 1, 100, 0},
        {"hold: runs out below 0", 1, 100, 0, 0, true, 2, 100, -1},
        {"fall: still above the input", 2, 100, 20, 0, true, 2, 90, 0},
        {"fall: below the input takes it", 2, 25, 20, 0, true, 0, 20, 0},
        {"fall: below an input at the limit holds", 2, 105, 100, 0, true, 1, 100, 3},
        {"fall: below 0, not below the input", 2, 5, -10, 0, true, 0, 0, 0},
        {"fall: below a negative input", 2, -15, -10, 0, true, 0, -10, 0},
        {"other step: nothing", 3, 40, 90, 0, true, 3, 40, 0},
    };
    for (const Follow& c : cases) {
        SCOPED_TRACE(c.what);
        clear_sounds();
        set16(task + task_rec::step, c.step);
        set16(task + task_rec::work_12, c.level);
        set16(task + task_rec::timer, c.timer);
        set16(task + task_rec::link, c.linked ? 1 : -1);
        set16(other + task_rec::work_16, c.input);
        set16(task + task_rec::arg_0a, 100);
        set16(task + task_rec::arg, 3);
        set16(task + task_rec::arg_0e, 10);
        set16(task + task_rec::arg_10, 2);
        set16(task + task_rec::work_16, -1);
        set16(entry + scene_entry_rec::leg_start + 2, -500);
        set16(entry + scene_entry_rec::model, 5);
        EXPECT_EQ(h.call(kFollower, {task}), 0u);
        EXPECT_EQ(get16(task + task_rec::step), c.step_out);
        EXPECT_EQ(get16(task + task_rec::work_12), c.level_out);
        EXPECT_EQ(get16(task + task_rec::timer), c.timer_out);
        const int16_t y = static_cast<int16_t>(-500 + 2 * c.level_out);
        EXPECT_EQ(get16(entry + 2), y);
        EXPECT_EQ(get16(model + 0x12), y);
        EXPECT_EQ(started(), c.level_out > 0 ? std::vector<uint32_t>{0x7F} : std::vector<uint32_t>{});
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The same run with the start handing out 1 and 0: handle 0 is a running sound.
TEST_F(Tasks, FollowerKeepsItsLoopingSoundWhileTheLevelIsAboveZero) {
    set16(task + task_rec::link, 1);
    set16(task + task_rec::arg_0a, 100);
    set16(task + task_rec::arg_0e, 30);
    set16(entry + scene_entry_rec::model, -1);
    for (uint32_t first : {1u, 0u}) {
        SCOPED_TRACE(testing::Message() << "first handle " << first);
        clear_sounds();
        svc->audio->next_handle = first;
        set16(task + task_rec::step, 0);
        set16(task + task_rec::timer, 0);
        set16(task + task_rec::work_12, 0);
        set16(task + task_rec::work_16, -1);
        set16(other + task_rec::work_16, 40);
        h.call(kFollower, {task});                        // level 40: started
        ASSERT_EQ(svc->audio->loops_started.size(), 1u);
        EXPECT_EQ(svc->audio->loops_started[0].mode, 1u);
        EXPECT_EQ(get16(task + task_rec::work_16), static_cast<int16_t>(first));
        h.call(kFollower, {task});                        // moved to the entry
        EXPECT_EQ(svc->audio->loops_started.size(), 1u);
        const auto moves = svc->of(res_move_sound);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].args[0], 0x7Fu);
        EXPECT_EQ(moves[0].args[1], first);
        EXPECT_EQ(moves[0].args[2], 0x1800u);
        EXPECT_EQ(moves[0].args[3], entry);
        set16(other + task_rec::work_16, 0);
        h.call(kFollower, {task});                        // step 0 -> 2, level 10
        EXPECT_TRUE(stopped().empty());
        h.call(kFollower, {task});                        // level -20 -> not below input 0? below: level 0
        EXPECT_EQ(get16(task + task_rec::work_12), 0);
        EXPECT_EQ(stopped(), (std::vector<uint32_t>{0x7F}));
        EXPECT_EQ(svc->audio->loops_stopped[0].handle, first);
        EXPECT_EQ(get16(task + task_rec::work_16), -1);
        h.call(kFollower, {task});
        EXPECT_EQ(stopped().size(), 1u) << "stopped once";
    }
}

// ---- the path start ----

TEST_F(Tasks, PathStartRunsItsPassesWaitingFirst) {
    struct Case {
        int16_t link, passes, model;
        unsigned steps;          // path mover calls
        int16_t step_out, timer_out;
    };
    const Case cases[] = {
        {0, 4, 5, 4, 1, 1}, {3, 5, 5, 2, 1, 4}, {5, 5, 5, 0, 0, 5}, {-1, 3, -1, 3, 1, 1},
        {2, 0, 5, 0, 0, 0}, {2, -3, 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "link " << c.link << " passes " << c.passes);
        h.clear_records();
        set16(task + task_rec::step, 7);
        set16(task + task_rec::timer, 9);
        set16(task + task_rec::link, c.link);
        set16(task + task_rec::arg_0a, c.passes);
        set16(task + task_rec::arg, c.model);
        set16(model + 0x16, 0x55);
        h.write16(entry + scene_entry_rec::flags, 0xABC3);
        set16(entry + scene_entry_rec::target, -1);         // the mover does nothing
        h.stand_in_value(kPathMover, 0, "path mover");
        EXPECT_EQ(h.call(kPathStart, {task}), 0u);
        EXPECT_EQ(h.calls_to(kPathMover).size(), c.steps);
        EXPECT_EQ(h.calls_to(kWait).size(), static_cast<size_t>(c.passes > 0 ? c.passes : 0));
        EXPECT_EQ(get16(task + task_rec::step), c.step_out);
        EXPECT_EQ(get16(task + task_rec::timer), c.timer_out);
        EXPECT_EQ(get16(entry + scene_entry_rec::model), c.model);
        EXPECT_EQ(h.read16(entry + scene_entry_rec::flags), c.step_out ? 0xABC2u : 0xABC1u);
        EXPECT_EQ(get16(model + 0x16), c.model < 0 ? 0x55 : (c.step_out ? -1 : 0));
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// ---- the shuttle ----

TEST_F(Tasks, ShuttleStartsALegOnATouchWithTheLatchFree) {
    struct Case {
        int16_t step, touch, timer, partner;
        bool starts;
        int16_t step_out, timer_out;
    };
    const Case cases[] = {
        {0, 3, 0, -1, true, 1, 1},  {2, 3, 0, 1, true, 3, 1},   {0, 3, 1, -1, false, 0, 1},
        {0, 4, 1, -1, false, 0, 1}, {2, -1, 1, -1, false, 2, 0}, {0, -1, 0, -1, false, 0, 0},
        {4, 3, 0, -1, false, 4, 0}, {-1, 3, 0, -1, false, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " touch " << c.touch << " timer " << c.timer);
        clear_sounds();
        set16(task + task_rec::step, c.step);
        set16(task + task_rec::timer, c.timer);
        set16(task + task_rec::arg_0a, c.partner);
        set16(kTouch, c.touch);
        h.write16(entry + scene_entry_rec::flags, 0x1231);
        for (uint32_t i = 0; i < 3; ++i) set16(entry + 2 * i, 10 + static_cast<int>(i));
        set16(other + task_rec::entry, 3);
        set16(other + task_rec::step, 0);
        h.write32(kHandle, 0xDEAD);
        EXPECT_EQ(h.call(kShuttle, {task}), 0u);
        EXPECT_EQ(get16(task + task_rec::step), c.step_out);
        EXPECT_EQ(get16(task + task_rec::timer), c.timer_out);
        if (c.starts) {
            EXPECT_EQ(mode(), 2);
            EXPECT_EQ(h.read16(entry + scene_entry_rec::flags) & 0xFFF0, 0x1230);
            EXPECT_EQ(get16(task + task_rec::work_12), 10);
            EXPECT_EQ(get16(task + task_rec::work_16), 12);
            ASSERT_EQ(svc->audio->loops_started.size(), 1u);
            EXPECT_EQ(svc->audio->loops_started[0].mode, 0u);
            EXPECT_EQ(svc->audio->loops_started[0].id, 0xB3u);
            EXPECT_EQ(h.read32(kHandle), svc->audio->loops_started[0].handle);
            EXPECT_EQ(h.calls_to(kPartner).size(), c.partner < 0 ? 0u : 1u);
            if (c.partner >= 0) {
                EXPECT_EQ(get16(other + task_rec::step), c.step_out) << "the partner in the same leg";
            }
        } else {
            EXPECT_EQ(h.read16(entry + scene_entry_rec::flags), 0x1231u);
            EXPECT_TRUE(h.call_sequence().empty());
            EXPECT_EQ(h.read32(kHandle), 0xDEADu);
        }
    }
}

TEST_F(Tasks, ShuttleLegsEndByTheirPathCount) {
    struct Case {
        int16_t step, count, first_leg, link, model_arg, touch;
        bool ends;
    };
    const Case cases[] = {
        {1, 6, 3, 9, 2, -1, false}, {1, 7, 3, 9, 2, 3, true}, {1, 1, 0, -1, -1, -1, true},
        {3, 0, 3, 9, 2, -1, false}, {3, 2, 3, 9, -1, -1, false}, {3, 1, 3, 9, 2, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " count " << c.count);
        clear_sounds();
        set16(task + task_rec::step, c.step);
        set16(task + task_rec::timer, 1);
        set16(task + task_rec::link, c.link);
        set16(task + task_rec::arg, c.first_leg);
        set16(task + task_rec::arg_10, c.model_arg);
        set16(kTouch, c.touch);
        set16(entry + scene_entry_rec::path_count, c.count);
        h.write16(entry + scene_entry_rec::flags, 0x5552);
        h.write32(kHandle, 44);
        h.call(kShuttle, {task});
        EXPECT_EQ(h.calls_to(res_task_set_model).size(), c.model_arg < 0 ? 0u : 1u);
        if (c.model_arg >= 0)
            expect_calls(h.calls_to(res_task_set_model),
                         {{res_task_set_model, {static_cast<uint32_t>(c.model_arg), entry, task + task_rec::work_12}}});
        if (c.ends) {
            EXPECT_EQ(h.read16(entry + scene_entry_rec::flags), 0x5551u);
            EXPECT_EQ(get16(task + task_rec::step), c.step == 1 ? 2 : 0);
            EXPECT_EQ(get16(task + task_rec::timer), c.touch == 3 ? 1 : 0);
            EXPECT_EQ(svc->of(res_play_sound_at).size(), c.link < 0 ? 0u : 1u);
            ASSERT_EQ(svc->audio->loops_stopped.size(), 1u);
            EXPECT_EQ(svc->audio->loops_stopped[0].id, 0xB3u);
            EXPECT_EQ(svc->audio->loops_stopped[0].handle, 44u);
            EXPECT_TRUE(svc->of(res_move_sound).empty());
        } else {
            EXPECT_EQ(get16(task + task_rec::step), c.step);
            const auto moves = svc->of(res_move_sound);
            ASSERT_EQ(moves.size(), 1u);
            EXPECT_EQ(moves[0].args[0], 0xB3u);
            EXPECT_EQ(moves[0].args[1], 44u);
            EXPECT_EQ(moves[0].args[2], 0x1000u);
            EXPECT_EQ(moves[0].args[3], entry);
            EXPECT_TRUE(svc->audio->loops_stopped.empty());
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Tasks, PartnerStartPutsThePartnersEntryOnItsWay) {
    const uint32_t pe = svc->scene_entry(6);
    set16(other + task_rec::entry, 6);
    set16(other + task_rec::timer, 77);
    h.write16(pe + scene_entry_rec::flags, 0xFFF1);
    for (uint32_t i = 0; i < 3; ++i) set16(pe + 2 * i, -7 - static_cast<int>(i));
    EXPECT_EQ(h.call(kPartner, {0xABCD0001u, 3}), 0u) << "only the index's low half counts";
    EXPECT_EQ(h.read16(pe + scene_entry_rec::flags), 0xFFF2u);
    EXPECT_EQ(get16(other + task_rec::step), 3);
    EXPECT_EQ(get16(other + task_rec::work_12), -7);
    EXPECT_EQ(get16(other + task_rec::work_14), -8);
    EXPECT_EQ(get16(other + task_rec::work_16), -9);
    EXPECT_EQ(get16(other + task_rec::timer), 77);
}

// ---- the zoned sounds ----

TEST_F(Tasks, ZonedSoundsStartAdjustAndStopByHeightAndDepth) {
    struct Case {
        const char* what;
        int32_t y, z;
        int16_t upper, lower;        // handles before (-1 = not running)
        int16_t upper_out, lower_out;
        int32_t upper_adjust, lower_adjust;   // depth value, -1 = no adjustment
    };
    // H = -0x400; res_start_sound hands out 1, 2, ...
    const Case cases[] = {
        {"y = H: 0xB0 keeps running, 0x7C too", -0x400, 0x100, 5, 6, 5, 6, 0x800, 0x800},
        {"y = H: a stopped 0xB0 does not start", -0x400, 0x100, -1, 6, -1, 6, -1, 0x800},
        {"y above H: 0xB0 starts, 0x7C too", -0x401, 0xDFF, -1, -1, 1, 2, -1, -1},
        {"y below H: 0xB0 stops, 0x7C starts", -0x3FF, 0x100, 5, -1, -1, 1, -1, -1},
        {"z = 0xE00: 0xB0 at 0, 0x7C stops", -0x500, 0xE00, 5, 6, 5, -1, 0, -1},
        {"z = 0xE01: 0xB0 stops", -0x500, 0xE01, 5, -1, -1, -1, -1, -1},
        {"z = 0x600: full", -0x500, 0x600, 5, 6, 5, 6, 0x800, 0x800},
        {"z = 0x601", -0x500, 0x601, 5, 6, 5, 6, 0x7FF, 0x7FF},
        {"z negative", -0x500, -0x4000, 5, 6, 5, 6, 0x800, 0x800},
        {"y = -0xB00: 0x7C keeps running", -0xB00, 0x100, -1, 6, 1, 6, -1, 0x800},
        {"y = -0xB01: 0x7C stops", -0xB01, 0x100, -1, 6, 1, -1, -1, -1},
        {"y = -0xB00: a stopped 0x7C does not start", -0xB00, 0x100, 5, -1, 5, -1, 0x800, -1},
        {"y = -0xAFF: both start", -0xAFF, 0x100, -1, -1, 1, 2, -1, -1},
        {"handle 0 is running: both adjusted", -0x500, 0x100, 0, 0, 0, 0, 0x800, 0x800},
        {"handle 0 is running: both stop", -0xB01, 0xE01, 0, 0, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_sounds();
        svc->audio->next_handle = 1;
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(c.y));
        h.write32(gv_player + actor_rec::pos + 8, static_cast<uint32_t>(c.z));
        set16(task + task_rec::arg_0a, -0x400);
        set16(task + task_rec::work_16, c.upper);
        set16(task + task_rec::work_14, c.lower);
        EXPECT_EQ(h.call(kZoned, {task}), 0u);
        EXPECT_EQ(get16(task + task_rec::work_16), c.upper_out);
        EXPECT_EQ(get16(task + task_rec::work_14), c.lower_out);
        std::vector<AudioService::Adjust> want;
        if (c.upper_adjust >= 0) want.push_back({0xB0, static_cast<uint32_t>(c.upper), static_cast<uint32_t>(c.upper_adjust), 0x800});
        if (c.lower_adjust >= 0) want.push_back({0x7C, static_cast<uint32_t>(c.lower), static_cast<uint32_t>(c.lower_adjust), 0x800});
        ASSERT_EQ(svc->audio->adjusts.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(svc->audio->adjusts[i].id, want[i].id);
            EXPECT_EQ(svc->audio->adjusts[i].handle, want[i].handle);
            EXPECT_EQ(svc->audio->adjusts[i].value, want[i].value);
            EXPECT_EQ(svc->audio->adjusts[i].scale, want[i].scale);
        }
        for (const auto& l : svc->audio->loops_started) EXPECT_EQ(l.mode, 1u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Tasks, AZonedStartWithANegativeHandleCountsAsNotRunning) {
    h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(-0x500));
    h.write32(gv_player + actor_rec::pos + 8, 0);
    set16(task + task_rec::arg_0a, -0x400);
    set16(task + task_rec::work_16, -1);
    set16(task + task_rec::work_14, 3);
    svc->audio->next_handle = 0x18000;                  // low half negative
    h.call(kZoned, {task});
    EXPECT_LT(get16(task + task_rec::work_16), 0);
    h.call(kZoned, {task});
    EXPECT_EQ(started(), (std::vector<uint32_t>{0xB0, 0xB0})) << "tried again";
}

}  // namespace
