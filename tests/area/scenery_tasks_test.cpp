// area01's scenery and sound tasks: the axis-scaling task (set-up, step handler, rescale),
// the rocking pair, the scene-box contact body, the extending scenery, the touch-started
// mechanism and the positioned loop sound - tables of cases per handler, and each task over
// real frames by the actor library's frame driver.
#include <array>
#include <cstdint>
#include <vector>

#include "tests/area/task_fixture.h"

using namespace psxhost;
using namespace areatest;

namespace {

constexpr uint32_t kScaleSetup = 0x80143BF8;
constexpr uint32_t kScaleStep = 0x80143CC0;
constexpr uint32_t kRescale = 0x80143E94;
constexpr uint32_t kRocking = 0x80143FA8;
constexpr uint32_t kContactBody = 0x80144280;
constexpr uint32_t kExtending = 0x801444E4;
constexpr uint32_t kTouch = 0x801446D4;
constexpr uint32_t kLoopStart = 0x8014483C;
constexpr uint32_t kLoopMove = 0x80144870;

constexpr uint32_t kPlayState = gv_main + main_rec::play_state;
constexpr uint32_t kPlayerTouch = gv_player + actor_rec::touch_entry;

using Factors = std::array<int16_t, 3>;

// ---- the axis-scaling task ----

class AxisScaling : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        t = task(2);
        set16(t + task_rec::entry, 3);
        e = svc->scene_entry(3);
        model = svc->scene_model(4);
        set16(e + scene_entry_rec::model, 4);
        set16(t + task_rec::arg_0a, 5);                   // the driving task
        set16(t + task_rec::arg, 2);                      // hold count
        set16(t + task_rec::arg_0e, 0x200);               // fall per call
        set16(t + task_rec::arg_10, 0x400);               // rest level
        set16(e + scene_entry_rec::path_count, 100);
        set16(e + scene_entry_rec::path_count + 2, -3);
        set16(e + scene_entry_rec::path_count + 4, 3);
    }
    void target(int16_t v) { set16(task(5) + 0x16, v); }
    void step(int16_t s, int16_t level) {
        set16(t + task_rec::step, s);
        set16(t + task_rec::timer, level);
        h.call(kScaleStep, {t});
    }
    int16_t level() { return get16(t + task_rec::timer); }
    Factors last_factors() {
        const auto c = svc->of(res_scale_instance_matrix).back();
        return {static_cast<int16_t>(c.points[0].x), static_cast<int16_t>(c.points[0].y),
                static_cast<int16_t>(c.points[0].z)};
    }
    uint32_t t = 0, e = 0, model = 0;
};

TEST_F(AxisScaling, SetUpRestsAndKeepsTheUnscaledVector) {
    h.write16(e + scene_entry_rec::flags, 0xABC7);
    set16(e + scene_entry_rec::base_vec, 10);
    set16(e + scene_entry_rec::base_vec + 2, 20);
    set16(e + scene_entry_rec::base_vec + 4, 30);
    set16(t + task_rec::link, 2);                         // scale y
    EXPECT_EQ(h.call(kScaleSetup, {t}), 0u);
    EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0xABC1u);
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(get16(t + task_rec::work), 0);
    EXPECT_EQ(get16(t + 0x14), -1);
    EXPECT_EQ(level(), 0x400);
    EXPECT_EQ(get16(e + scene_entry_rec::path_count), 10);
    EXPECT_EQ(get16(e + scene_entry_rec::path_count + 4), 30);
    EXPECT_EQ(get16(task(5) + task_rec::timer), 0x1000);
    EXPECT_EQ(get16(e + scene_entry_rec::base_vec + 2), 20 * 0x400 / 0x1000) << "rescaled at rest";
    EXPECT_EQ(last_factors(), (Factors{0x1000, 0x400, 0x1000}));
    EXPECT_EQ(svc->of(res_scale_instance_matrix).back().args[1], h.read32(model + scene_model_rec::matrix));

    svc->calls.clear();
    set16(t + task_rec::arg_0a, -1);                      // no driving task, no model
    set16(e + scene_entry_rec::model, -1);
    set16(task(5) + task_rec::timer, 7);
    mark_writes();
    h.call(kScaleSetup, {t});
    EXPECT_EQ(get16(task(5) + task_rec::timer), 7);
    EXPECT_TRUE(svc->of(res_scale_instance_matrix).empty());
    EXPECT_EQ(get16(e + scene_entry_rec::base_vec + 2), 5) << "no rescale at all";
}

TEST_F(AxisScaling, RescaleTruncatesTowardZeroOnTheTasksAxis) {
    struct Case {
        int16_t axis, lvl;
        uint32_t written;           // offset of the base vector component rewritten
        int16_t value;
        Factors factors;
    };
    const Case cases[] = {
        {0, 0x800, 0, 50, {0x800, 0x1000, 0x1000}},
        {1, 0x800, 4, 1, {0x1000, 0x1000, 0x800}},        // scale(3) = 1
        {2, 0x800, 2, -1, {0x1000, 0x800, 0x1000}},       // scale(-3) = -1; any other axis is y
        {-7, 0x1000, 2, -3, {0x1000, 0x1000, 0x1000}},
        {1, -0x1000, 4, -3, {0x1000, 0x1000, -0x1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << " level " << c.lvl);
        for (uint32_t off : {0u, 2u, 4u}) set16(e + scene_entry_rec::base_vec + off, 0x5555);
        set16(t + task_rec::link, c.axis);
        set16(t + task_rec::timer, c.lvl);
        EXPECT_EQ(h.call(kRescale, {e, t}), 0u);
        for (uint32_t off : {0u, 2u, 4u}) {
            EXPECT_EQ(get16(e + scene_entry_rec::base_vec + off), off == c.written ? c.value : 0x5555) << off;
        }
        EXPECT_EQ(last_factors(), c.factors);
    }
}

TEST_F(AxisScaling, StepsFollowHoldAndFallBack) {
    struct Case {
        int16_t step, lvl, tgt;
        int16_t step_after, level_after;
    };
    const Case cases[] = {
        {0, 0x500, 0x800, 0, 0x800},        // follows upward
        {0, 0x500, 0x500, 0, 0x500},        // a target equal to the level keeps it
        {0, 0x500, 0x1400, 1, 0x1000},      // clamped at full size: the hold
        {0, 0x500, 0x0FFF, 0, 0x0FFF},      // just below full size: followed, no hold
        {0, 0x500, 0x1000, 1, 0x1000},      // full size itself: the hold
        {0, 0x500, 0x4FF, 2, 0x500},        // the target fell away: fall back from the next call
        {2, 0x500, 0, 0, 0x400},            // 0x300 is below rest: at rest
        {2, 0x400, 0x300, 0, 0x300},        // 0x200 is below the target: the target
        {2, 0x900, 0x100, 2, 0x700},
        {2, 0x700, 0x500, 2, 0x500},        // ends exactly on the target: not below it, falls on
        {2, 0x600, 0, 2, 0x400},            // ends exactly on the rest level: falls on
        {7, 0x900, 0x100, 7, 0x900},        // no level change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << std::hex << " level " << c.lvl << " target " << c.tgt);
        target(c.tgt);
        set16(t + task_rec::work, 0);
        step(c.step, c.lvl);
        EXPECT_EQ(step_of(t), c.step_after);
        EXPECT_EQ(level(), c.level_after);
        if (c.step_after == 1 && c.step == 0) {
            EXPECT_EQ(get16(t + task_rec::work), 2) << "the hold count loaded";
        }
    }
    set16(t + task_rec::work, 0);                          // hold count 0 runs out at once
    step(1, 0x1000);
    EXPECT_EQ(get16(t + task_rec::work), -1);
    EXPECT_EQ(step_of(t), 2);
    set16(t + task_rec::work, 1);
    step(1, 0x1000);
    EXPECT_EQ(step_of(t), 1);
}

// The same run with the start handing out 1 and 0: handle 0 is a running sound.
TEST_F(AxisScaling, TheSoundRunsExactlyWhileTheLevelIsAwayFromRest) {
    for (uint32_t first : {1u, 0u}) {
        SCOPED_TRACE(testing::Message() << "first handle " << first);
        svc->calls.clear();
        svc->audio->loops_started.clear();
        svc->audio->loops_stopped.clear();
        svc->audio->next_handle = first;
        set16(t + 0x14, -1);
        target(0x800);
        step(0, 0x400);                                    // away: started
        ASSERT_EQ(svc->audio->loops_started.size(), 1u);
        EXPECT_EQ(svc->audio->loops_started[0].mode, 1u);
        EXPECT_EQ(svc->audio->loops_started[0].id, 127u);
        EXPECT_EQ(get16(t + 0x14), static_cast<int16_t>(first));
        step(0, 0x800);                                    // still away: moved to the entry
        EXPECT_EQ(svc->audio->loops_started.size(), 1u);
        const auto moves = svc->of(res_move_sound);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].args[0], 127u);
        EXPECT_EQ(moves[0].args[1], first);
        EXPECT_EQ(moves[0].args[2], 0x1800u);
        EXPECT_EQ(moves[0].args[3], e);
        target(0);
        step(2, 0x500);                                    // falls to rest: stopped in the same call
        ASSERT_EQ(svc->audio->loops_stopped.size(), 1u);
        EXPECT_EQ(svc->audio->loops_stopped[0].id, 127u);
        EXPECT_EQ(svc->audio->loops_stopped[0].handle, first);
        EXPECT_EQ(get16(t + 0x14), -1);
        step(0, 0x400);                                    // at rest, no sound: nothing
        EXPECT_EQ(svc->audio->loops_stopped.size(), 1u);
        EXPECT_EQ(svc->audio->loops_started.size(), 1u);
        EXPECT_EQ(svc->of(res_scale_instance_matrix).size(), 4u) << "the rescale on every call";
    }
}

TEST_F(AxisScaling, WithoutADrivingTaskTheTargetIsTheRestLevel) {
    set16(t + task_rec::arg_0a, -1);
    for (uint32_t junk : {0u, 0x7FFFu, 0xFFFF8000u}) {     // whatever a1 held before the call
        SCOPED_TRACE(junk);
        h.set_reg(reg::a1, junk);
        step(0, 0x400);
        EXPECT_EQ(step_of(t), 0);
        EXPECT_EQ(level(), 0x400);
        h.set_reg(reg::a1, junk);
        step(2, 0x900);                                    // falls toward rest, not toward a stale value
        EXPECT_EQ(level(), 0x700);
        EXPECT_EQ(step_of(t), 2);
        h.set_reg(reg::a1, junk);
        step(2, 0x500);
        EXPECT_EQ(level(), 0x400);
        EXPECT_EQ(step_of(t), 0);
    }
    EXPECT_TRUE(svc->audio->running().empty());
}

TEST_F(AxisScaling, OverRealFramesTheEntryStretchesHoldsAndShrinksBack) {
    set16(t + task_rec::link, 0);
    set16(e + scene_entry_rec::base_vec, 100);             // the set-up keeps it as the full size
    h.call(kScaleSetup, {t});
    svc->place_task(2, kScaleStep);
    target(0x800);
    svc->run_frame();
    EXPECT_EQ(get16(e + scene_entry_rec::base_vec), 50);
    target(0x1200);
    svc->run_frames(3);                                    // full, then held
    EXPECT_EQ(level(), 0x1000);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(get16(e + scene_entry_rec::base_vec), 100);
    target(0);
    svc->run_frames(8);                                    // the hold runs out, then falls to rest
    EXPECT_EQ(level(), 0x400);
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(get16(e + scene_entry_rec::base_vec), 25);
    EXPECT_TRUE(svc->audio->running().empty());
    EXPECT_EQ(svc->audio->loops_started.size(), 1u);
}

// ---- the rocking pair ----

class RockingPair : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        t = task(2);
        set16(t + task_rec::entry, 1);
        e = svc->scene_entry(1);
        set16(t + task_rec::arg_0a, 60);                   // the length and the first model
        set16(t + task_rec::arg, 61);
        first = h.read32(svc->scene_model(60) + scene_model_rec::matrix);
        second = h.read32(svc->scene_model(61) + scene_model_rec::matrix);
        h.stand_in(res_make_rot_matrix, [this](Host& host) {
            const int16_t x = static_cast<int16_t>(host.read16(host.arg(0)));
            EXPECT_EQ(host.read16(host.arg(0) + 2), 0u);
            EXPECT_EQ(host.read16(host.arg(0) + 4), 0u);
            angles.push_back(x);
            for (uint32_t i = 0; i < 9; ++i) host.write16(host.arg(1) + 2 * i, static_cast<uint16_t>(x + i));
        }, "rotation");
        h.stand_in(res_sin, [this](Host& host) {
            phases.push_back(static_cast<int32_t>(host.arg(0)));
            host.ret(0x1000);
        }, "sin");
    }
    void run() { h.call(kRocking, {t}); }
    uint32_t t = 0, e = 0, first = 0, second = 0;
    psxhost::Recorded<int16_t> angles{"the x angles handed to res_make_rot_matrix"};
    psxhost::Recorded<int32_t> phases{"the phases handed to res_sin"};
};

TEST_F(RockingPair, WaitsWhileTheGateIsNegativeWithTheModelsAtRest) {
    set16(e + scene_entry_rec::gate, -1);
    run();
    run();
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(angles, (std::vector<int16_t>{0, 0, 0, 0}));
    EXPECT_TRUE(svc->audio->played.empty());
    set16(e + scene_entry_rec::gate, 0);
    run();
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(get16(t + task_rec::timer), 60);
    EXPECT_EQ(svc->stage->of(res_shake_camera).size(), 1u);
}

TEST_F(RockingPair, ALengthOfSixtySwingsTwoTurnsWithTheHalfTimeSound) {
    set16(e + scene_entry_rec::gate, 0);
    run();                                                 // the start: shake, event, sound
    ASSERT_EQ(svc->stage->of(res_shake_camera).size(), 1u);
    EXPECT_EQ(svc->stage->of(res_shake_camera)[0].args[0], 0u);
    EXPECT_EQ(svc->of(res_trigger_table_event)[0].args[0], 1u);
    ASSERT_EQ(svc->of(res_play_sound_at).size(), 1u);
    EXPECT_EQ(svc->of(res_play_sound_at)[0].args[0], 0xAFu);
    EXPECT_EQ(svc->of(res_play_sound_at)[0].args[1], e);
    angles.clear();
    run();                                                 // t = 59
    EXPECT_EQ(phases, (std::vector<int32_t>{8055}));
    EXPECT_EQ(angles, (std::vector<int16_t>{-503, 503}));
    for (int i = 0; i < 29; ++i) run();                    // t = 30: half time
    EXPECT_EQ(phases.back(), 4096);
    EXPECT_EQ(angles[angles.size() - 2], -256);
    EXPECT_EQ(svc->of(res_play_sound_at).size(), 2u);
    for (int i = 0; i < 30; ++i) run();                    // t = 0
    EXPECT_EQ(phases.back(), 0);
    EXPECT_EQ(angles.back(), 0);
    EXPECT_EQ(step_of(t), 1);
    run();                                                 // run out
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    EXPECT_EQ(angles.back(), 0);
    EXPECT_EQ(svc->of(res_play_sound_at).size(), 2u);
}

TEST_F(RockingPair, AnOddLengthPlaysOnlyTheStartSound) {
    set16(t + task_rec::arg_0a, 7);
    set16(e + scene_entry_rec::gate, 0);
    svc->scene_model(7);
    for (int i = 0; i < 9; ++i) run();
    EXPECT_EQ(svc->of(res_play_sound_at).size(), 1u);
    EXPECT_EQ(step_of(t), 0);
}

TEST_F(RockingPair, OnlyTheRotationIsCopiedIntoEachModelsMatrix) {
    // the frame's words after the rotation hold whatever the stack held
    for (uint32_t a = kDefaultStackTop - 0x100; a < kDefaultStackTop; a += 4) h.write32(a, 0xDEADBEEF);
    for (uint32_t m : {first, second}) {
        for (uint32_t off = 0; off < matrix_rec::size; off += 4) h.write32(m + off, 0x11111111 * (off / 4 + 1));
    }
    set16(t + task_rec::step, 1);
    set16(t + task_rec::timer, 60);
    run();
    for (uint32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(get16(first + 2 * i), static_cast<int16_t>(-503 + i)) << i;
        EXPECT_EQ(get16(second + 2 * i), static_cast<int16_t>(503 + i)) << i;
    }
    for (uint32_t m : {first, second}) {
        EXPECT_EQ(h.read16(m + 0x12), 0x5555u) << "the halfword after the rotation";
        for (uint32_t off = 0x14; off < matrix_rec::size; off += 4)
            EXPECT_EQ(h.read32(m + off), 0x11111111u * (off / 4 + 1)) << "translation word " << off;
    }
}

TEST_F(RockingPair, NegativeIndicesLeaveTheirModelAndOtherStepsOnlyRebuild) {
    set16(t + task_rec::arg, -1);
    set16(t + task_rec::step, 5);
    run();
    EXPECT_EQ(angles, (std::vector<int16_t>{0}));
    EXPECT_EQ(step_of(t), 5);
    set16(t + task_rec::arg_0a, -1);
    set16(t + task_rec::arg, 61);
    run();
    EXPECT_EQ(angles, (std::vector<int16_t>{0, 0}));
    set16(t + task_rec::arg, -2);
    run();
    EXPECT_EQ(angles.size(), 2u);
}

TEST_F(RockingPair, OverRealFramesItRocksAgainWhileTheGateAllows) {
    h.log_writes(false);
    svc->place_task(2, kRocking);
    set16(t + task_rec::arg_0a, 4);
    svc->scene_model(4);
    set16(e + scene_entry_rec::gate, 0);
    svc->run_frames(6);                                    // a cycle takes L + 2 calls
    EXPECT_EQ(step_of(t), 0);
    svc->run_frame();
    EXPECT_EQ(step_of(t), 1) << "restarted at once";
    EXPECT_EQ(svc->stage->of(res_shake_camera).size(), 2u);
    EXPECT_EQ(svc->of(res_play_sound_at).size(), 3u) << "two starts and one half-time sound";
}

// ---- the scene-box contact body ----

class ContactBody : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        t = task(2);
        set16(t + task_rec::entry, 2);
        e = svc->scene_entry(2);
        set16(e + scene_entry_rec::base_pos, 1000);        // centre x
        set16(e + scene_entry_rec::base_pos + 2, 500);     // base y
        set16(e + scene_entry_rec::base_pos + 4, -2000);   // centre z
        set16(e + scene_entry_rec::base_vec, 100);         // half width
        set16(e + scene_entry_rec::base_vec + 2, 201);     // height (half: 100)
        set16(e + scene_entry_rec::base_vec + 4, 50);      // half depth
        h.write16(gv_player + actor_rec::height, 101);     // half: 50
    }
    void player(int32_t x, int32_t y, int32_t z) {
        h.write32(gv_player + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(gv_player + actor_rec::pos + 8, static_cast<uint32_t>(z));
    }
    uint32_t t = 0, e = 0;
};

TEST_F(ContactBody, ThePlayerInsideTheBoxGetsABodyOnItsSide) {
    // vertical centres: player y - 50 against 500 - 100 = 400, allowed apart by 150
    struct Case {
        int32_t x, y, z;
        bool inside;
        int16_t vx;
        int32_t bx;
    };
    const Case cases[] = {
        {1000, 450, -2000, true, 4096, 936},       // on the centre line: the right side
        {999, 450, -2000, true, -4096, 1063},
        {900, 450, -2000, true, -4096, 964},       // on the face
        {899, 450, -2000, false, 0, 0},
        {1100, 450, -1950, true, 4096, 1036},
        {1101, 450, -2000, false, 0, 0},
        {1000, 450, -2051, false, 0, 0},
        {1000, 600, -2000, true, 4096, 936},       // 550 - 400 = 150 apart
        {1000, 601, -2000, false, 0, 0},
        {1000, 300, -2000, true, 4096, 936},
        {1000, 299, -2000, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.z);
        svc->bodies->reset();
        player(c.x, c.y, c.z);
        EXPECT_EQ(h.call(kContactBody, {t}), 0u);
        ASSERT_EQ(svc->bodies->links.size(), c.inside ? 1u : 0u);
        if (!c.inside) continue;
        const uint32_t b = svc->bodies->links[0].body;
        EXPECT_EQ(svc->bodies->links[0].list, 6u);
        EXPECT_EQ(svc->bodies->links[0].owner, 0u);
        EXPECT_EQ(static_cast<int32_t>(h.read32(b + body_rec::pos)), c.bx);
        EXPECT_EQ(static_cast<int32_t>(h.read32(b + body_rec::pos + 4)), c.y);
        EXPECT_EQ(static_cast<int32_t>(h.read32(b + body_rec::pos + 8)), c.z);
        EXPECT_EQ(get16(b + 0x18), c.vx);
        EXPECT_EQ(get16(b + 0x1A), 0);
        EXPECT_EQ(get16(b + 0x1C), 0);
        EXPECT_EQ(get16(b + body_rec::radius), 128);
        EXPECT_EQ(h.read16(b + body_rec::class_a), 1u);
        EXPECT_EQ(h.read16(b + body_rec::class_b), 0x202u);
    }
}

TEST_F(ContactBody, EachCallInsideTakesANewBodyWithTheFramesFourthHalfword) {
    player(1000, 450, -2000);
    h.write16(kDefaultStackTop - 64 + 38, 0xBEEF);         // the vector's unwritten halfword
    h.call(kContactBody, {t});
    h.call(kContactBody, {t});
    ASSERT_EQ(svc->bodies->links.size(), 2u);
    EXPECT_NE(svc->bodies->links[0].body, svc->bodies->links[1].body);
    EXPECT_EQ(h.read16(svc->bodies->links[0].body + 0x1E), 0xBEEFu);
    svc->bodies->count = svc->bodies->handed_out;          // no body left
    h.call(kContactBody, {t});
    EXPECT_EQ(svc->bodies->links.size(), 2u) << "no body: nothing linked";
}

TEST_F(ContactBody, OverRealFramesABodyEveryFrameThePlayerStaysInside) {
    svc->place_task(2, kContactBody);
    player(0, 0, 0);
    svc->run_frames(2);
    player(950, 450, -2000);
    svc->run_frames(3);
    player(5000, 450, -2000);
    svc->run_frame();
    EXPECT_EQ(svc->bodies->links.size(), 3u);
}

// ---- the extending scenery ----

class Extending : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        t = task(2);
        set16(t + task_rec::entry, 6);
        set16(t + task_rec::link, 7);
        set16(t + task_rec::arg_0a, 30);
        e = svc->scene_entry(6);
        model = svc->scene_model(2);
        set16(e + scene_entry_rec::model, 2);
        set16(e + scene_entry_rec::path_count + 4, 600);
    }
    Factors last_factors() {
        const auto c = svc->of(res_scale_instance_matrix).back();
        return {static_cast<int16_t>(c.points[0].x), static_cast<int16_t>(c.points[0].y),
                static_cast<int16_t>(c.points[0].z)};
    }
    uint32_t t = 0, e = 0, model = 0;
};

TEST_F(Extending, StartsOnlyOnTheLinkedTasksStepOne) {
    h.write16(e + scene_entry_rec::flags, 0xFFFF);
    for (int16_t linked : {0, 2, -1}) {
        set16(task(7) + task_rec::step, linked);
        h.call(kExtending, {t});
        EXPECT_EQ(step_of(t), 0) << linked;
    }
    EXPECT_TRUE(svc->audio->played.empty());
    set16(task(7) + task_rec::step, 1);
    set16(t + task_rec::timer, 5);
    h.call(kExtending, {t});
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    EXPECT_EQ(get16(model + scene_model_rec::value_16), -1);
    EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0x7FFFu);
    EXPECT_EQ(played(), (std::vector<uint32_t>{0x9C}));
    EXPECT_EQ(items(), (std::vector<uint32_t>{1}));
    EXPECT_EQ(h.read32(kPlayState), 7u);
}

TEST_F(Extending, GrowsOverLCallsAndEndsSlightlyAboveFullSize) {
    set16(t + task_rec::step, 1);
    struct Case {
        int16_t full;
        std::vector<std::pair<int16_t, int16_t>> calls;   // base z, z factor after each call
    };
    const Case cases[] = {
        {600, {{20, 136}, {40, 273}}},
        {-600, {{-20, 136}, {-40, 273}}},                 // approached from zero, truncating
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        set16(t + task_rec::step, 1);
        set16(t + task_rec::timer, 0);
        set16(e + scene_entry_rec::path_count + 4, c.full);
        for (const auto& [z, factor] : c.calls) {
            h.call(kExtending, {t});
            EXPECT_EQ(get16(e + scene_entry_rec::base_vec + 4), z);
            EXPECT_EQ(last_factors(), (Factors{0x1000, 0x1000, factor}));
        }
    }
    set16(e + scene_entry_rec::path_count + 4, 600);
    set16(t + task_rec::timer, 29);
    h.call(kExtending, {t});
    EXPECT_EQ(get16(e + scene_entry_rec::base_vec + 4), 600);
    EXPECT_EQ(last_factors(), (Factors{0x1000, 0x1000, 4096}));
    EXPECT_TRUE(svc->audio->played.empty());
    int16_t step_at_sound = 0;
    h.stand_in(res_play_sound, [&](Host& host) {
        step_at_sound = step_of(t);
        svc->audio->played.push_back(host.arg(0));
    }, "sound");
    h.call(kExtending, {t});                               // t = 31
    EXPECT_EQ(step_at_sound, 2) << "the step is stored before the sound";
    EXPECT_EQ(played(), (std::vector<uint32_t>{0x9C}));
    EXPECT_EQ(get16(e + scene_entry_rec::base_vec + 4), 600);
    EXPECT_EQ(last_factors(), (Factors{0x1000, 0x1000, 4232}));
    const size_t scales = svc->of(res_scale_instance_matrix).size();
    mark_writes();
    h.call(kExtending, {t});                               // step 2 writes nothing at all
    EXPECT_EQ(writes_outside_stack(), 0u);
    EXPECT_EQ(svc->of(res_scale_instance_matrix).size(), scales);
}

TEST_F(Extending, WithoutAModelOnlyTheEntryGrows) {
    set16(e + scene_entry_rec::model, -1);
    set16(model + scene_model_rec::value_16, 0x1234);
    set16(task(7) + task_rec::step, 1);
    h.call(kExtending, {t});
    h.call(kExtending, {t});
    EXPECT_EQ(get16(model + scene_model_rec::value_16), 0x1234);
    EXPECT_EQ(get16(e + scene_entry_rec::base_vec + 4), 20);
    EXPECT_TRUE(svc->of(res_scale_instance_matrix).empty());
}

TEST_F(Extending, OverRealFramesTheSceneryGrowsAfterItsLinkedTask) {
    h.log_writes(false);
    svc->place_task(2, kExtending);
    svc->run_frames(2);
    set16(task(7) + task_rec::step, 1);
    svc->run_frames(1 + 31 + 3);
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(get16(e + scene_entry_rec::base_vec + 4), 600);
    EXPECT_EQ(played(), (std::vector<uint32_t>{0x9C, 0x9C}));
    EXPECT_EQ(svc->of(res_scale_instance_matrix).size(), 31u);
}

// ---- the touch-started mechanism ----

class TouchMechanism : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        t = task(2);
        set16(t + task_rec::entry, 5);
        set16(t + task_rec::arg, 3);                       // the run lasts while +0x32 < 7
        e = svc->scene_entry(5);
        set16(e + scene_entry_rec::base_pos, 11);
        set16(e + scene_entry_rec::base_pos + 2, -22);
        set16(e + scene_entry_rec::base_pos + 4, 33);
        h.write16(e + scene_entry_rec::flags, 0xABC0);
    }
    void touch(int16_t entry) { set16(kPlayerTouch, entry); }
    void run() { h.call(kTouch, {t}); }
    uint32_t t = 0, e = 0;
};

TEST_F(TouchMechanism, WaitingStartsOnATouchOfItsEntryWithTheLatchOpen) {
    struct Case {
        int16_t latch, touched;
        int16_t step_after, latch_after;
    };
    const Case cases[] = {
        {0, 4, 0, 0},        // another entry
        {1, 5, 0, 1},        // its entry with the latch set
        {1, 4, 0, 1},        // another entry keeps the latch
        {1, -1, 0, 0},       // no entry opens it
        {0, -1, 0, 0},
        {0, 5, 1, 1},        // a run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.latch << " " << c.touched);
        set16(t + task_rec::step, 0);
        set16(t + task_rec::timer, c.latch);
        touch(c.touched);
        run();
        EXPECT_EQ(step_of(t), c.step_after);
        EXPECT_EQ(get16(t + task_rec::timer), c.latch_after);
    }
    EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0xABC2u);
    EXPECT_EQ(get16(t + task_rec::arg_0e), 11);
    EXPECT_EQ(get16(t + task_rec::arg_10), -22);
    EXPECT_EQ(get16(t + task_rec::work), 33);
    ASSERT_EQ(svc->audio->loops_started.size(), 1u);
    EXPECT_EQ(svc->audio->loops_started[0].mode, 1u);
    EXPECT_EQ(svc->audio->loops_started[0].id, 0xAEu);
    EXPECT_EQ(h.read16(t + task_rec::link), svc->audio->loops_started[0].handle & 0xFFFF);
}

TEST_F(TouchMechanism, RunningMovesTheSoundUntilTheLimitThenRests) {
    set16(t + task_rec::step, 1);
    set16(t + task_rec::link, static_cast<int16_t>(0x8001));
    set16(e + scene_entry_rec::path_count, 6);
    run();
    const auto moves = svc->of(res_move_sound);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].args[0], 0xAEu);
    EXPECT_EQ(moves[0].args[1], 0xFFFF8001u);
    EXPECT_EQ(moves[0].args[2], 0x1000u);
    EXPECT_EQ(moves[0].args[3], e);
    for (int16_t touched : {5, -1, 4}) {
        SCOPED_TRACE(touched);
        touch(touched);
        set16(t + task_rec::step, 1);
        set16(e + scene_entry_rec::path_count, 7);
        run();
        EXPECT_EQ(step_of(t), 0);
        EXPECT_EQ(get16(t + task_rec::timer), touched == 5 ? 1 : 0);
        EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0xABC1u);
        EXPECT_EQ(svc->audio->loops_stopped.back().id, 0xAEu);
        EXPECT_EQ(svc->audio->loops_stopped.back().handle, 0xFFFF8001u);
    }
    EXPECT_EQ(svc->of(res_move_sound).size(), 1u);
    set16(t + task_rec::arg, 0);                           // N = 0: only while below 1
    set16(t + task_rec::step, 1);
    set16(e + scene_entry_rec::path_count, 0);
    run();
    EXPECT_EQ(step_of(t), 1);
    set16(e + scene_entry_rec::path_count, 1);
    run();
    EXPECT_EQ(step_of(t), 0);
    for (int16_t s : {2, -1}) {
        set16(t + task_rec::step, s);
        run();
        EXPECT_EQ(step_of(t), s);
    }
}

TEST_F(TouchMechanism, OverRealFramesAPlayerStayingOnTheEntryStartsNoSecondRun) {
    svc->place_task(2, kTouch);
    set16(e + scene_entry_rec::path_count, 7);                // the limit is met at once
    set16(e + scene_entry_rec::target, -1);                   // no path: the frame driver leaves it
    touch(5);
    svc->run_frames(4);
    EXPECT_EQ(svc->audio->loops_started.size(), 1u) << "started in one call, stopped in the next";
    EXPECT_EQ(svc->audio->loops_stopped.size(), 1u);
    EXPECT_TRUE(svc->of(res_move_sound).empty());
    touch(4);                                              // onto another entry: still latched
    svc->run_frames(2);
    touch(-1);
    svc->run_frame();
    touch(5);
    svc->run_frame();
    EXPECT_EQ(svc->audio->loops_started.size(), 2u);
}

// ---- the positioned loop sound ----

TEST_F(TaskTest, LoopSoundStartsAndMovesWithTheHandleWordAsItStands) {
    const uint32_t t = task(2);
    set16(t + task_rec::entry, 9);
    const uint32_t e = svc->scene_entry(9);
    svc->audio->next_handle = 0x18001;
    EXPECT_EQ(h.call(kLoopStart, {t}), 0u);
    EXPECT_EQ(h.read16(t + task_rec::link), 0x8001u);
    EXPECT_EQ(svc->audio->loops_started[0].mode, 1u);
    EXPECT_EQ(svc->audio->loops_started[0].id, 0xB1u);
    EXPECT_EQ(h.call(kLoopMove, {t}), 0u);
    auto moves = svc->of(res_move_sound);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].args, (std::array<uint32_t, 7>{0xB1, 0xFFFF8001u, 0x1000, e, 0, 0, 0}));
    h.call(kLoopStart, {t});                               // a second sound: the first is not stopped
    EXPECT_TRUE(svc->audio->loops_stopped.empty());
    set16(t + task_rec::link, 77);                         // the move uses whatever the word holds
    h.call(kLoopMove, {t});
    EXPECT_EQ(svc->of(res_move_sound).back().args[1], 77u);
}

TEST_F(TaskTest, LoopSoundOverRealFramesFollowsItsEntry) {
    const uint32_t t = svc->place_task(3, kLoopMove);
    set16(t + task_rec::entry, 1);
    svc->scene_entry(1);
    h.call(kLoopStart, {t});
    svc->run_frames(3);
    EXPECT_EQ(svc->of(res_move_sound).size(), 3u);
    EXPECT_EQ(svc->of(res_move_sound).back().args[3], svc->scene_entry(1));
}

}  // namespace
