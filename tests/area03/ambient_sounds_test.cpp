// area03's ambient sound tasks: the set-up (0x80143A1C) and the update (0x80143AEC) of the
// three continuing sounds 145, 183 and 184, with res_audio_query and res_set_sound_params at
// the placeholder addresses of their unset rows.
#include <cstdint>
#include <vector>

#include "tests/area03/tasks_fixture.h"

using namespace psxhost;
using namespace a03test;

namespace {

using Point = ActorService::Point;

class AmbientSounds : public A03TaskTest {
protected:
    void SetUp() override {
        A03TaskTest::SetUp();
        t = task(6);
        set16(t + task_rec::arg_0e, 11);                 // the gating task
        set16(t + task_rec::step, 0x33);
        h.write16(kSceneId, 78);
    }
    void gate(int16_t step) { set16(task(11) + task_rec::step, step); }
    std::vector<uint32_t> started_ids() const {
        std::vector<uint32_t> v;
        for (const auto& l : svc->audio->loops_started) {
            EXPECT_EQ(l.mode, 1u);
            v.push_back(l.id);
        }
        return v;
    }
    uint32_t t = 0;
};

TEST_F(AmbientSounds, SetUpStartsThePointSoundUnlessGatedAndBothOthersUnlessTheStatusIsFive) {
    struct Case {
        uint16_t scene;
        int16_t gate;
        uint32_t answer;
        std::vector<uint32_t> ids;
    };
    const Case cases[] = {
        {78, 0, 0, {183, 184}},        {78, 3, 0, {145, 183, 184}}, {78, -1, 4, {145, 183, 184}},
        {77, 0, 0, {145, 183, 184}},   {79, 0, 5, {145}},           {78, 0, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << " " << c.gate << " " << c.answer);
        svc->audio->loops_started.clear();
        svc->audio->next_handle = 0x70001;
        h.write16(kSceneId, c.scene);
        gate(c.gate);
        status(c.answer);
        set16(t + task_rec::link, 0x44);
        set16(t + task_rec::arg_0a, 0x44);
        set16(t + task_rec::arg, 0x44);
        EXPECT_EQ(h.call(ambient_setup_task, {t}), 0u);
        EXPECT_EQ(started_ids(), c.ids);
        int16_t next = 1;
        const bool point = !c.ids.empty() && c.ids[0] == 145;
        EXPECT_EQ(get16(t + task_rec::link), point ? next++ : 0x44);
        EXPECT_EQ(get16(t + task_rec::arg_0a), c.answer == 5 ? -1 : next++);
        EXPECT_EQ(get16(t + task_rec::arg), c.answer == 5 ? -1 : next++);
        EXPECT_EQ(step_of(t), 0x33);
    }
}

// Skipping 183 and 184 marks both fields as not running (-1), so that an update after the
// status changed hands -1 to the refresh rather than whatever the fields held before (here
// handles 3 and 4, which the set-up did not start).
TEST_F(AmbientSounds, SetUpWithStatusFiveMarksBothSoundsAsNotRunningForTheUpdate) {
    gate(1);
    status(5);
    set16(t + task_rec::arg_0a, 3);
    set16(t + task_rec::arg, 4);
    h.call(ambient_setup_task, {t});
    EXPECT_EQ(get16(t + task_rec::arg_0a), -1);
    EXPECT_EQ(get16(t + task_rec::arg), -1);
    status(0);
    h.call(ambient_update_task, {t});
    ASSERT_EQ(svc->audio->sound_params.size(), 2u);
    EXPECT_EQ(svc->audio->sound_params[0].handle, 0xFFFFFFFFu);
    EXPECT_EQ(svc->audio->sound_params[1].handle, 0xFFFFFFFFu);
}

TEST_F(AmbientSounds, SetUpQueriesTheAudioOnStatusFiveAndReadsItsSign) {
    status(5);
    gate(0);
    for (uint32_t answer : {0u, 1u, 0xFFFFFFFFu, 0x80000000u}) {
        h.clear_records();
        svc->audio->query_results.push_back(answer);
        h.call(ambient_setup_task, {t});
        EXPECT_EQ(h.calls_to(res_audio_status).size(), answer >= 0x80000000u ? 1u : 0u) << answer;
    }
    EXPECT_EQ(svc->audio->queries, (std::vector<uint32_t>{1, 1, 1, 1}));
}

TEST_F(AmbientSounds, UpdateInSceneSeventyEightFollowsTheGatingTask) {
    set16(t + task_rec::arg_0a, 7);
    set16(t + task_rec::arg, 8);
    // Gated: no call for sound 145.
    gate(0);
    set16(t + task_rec::link, -1);
    h.call(ambient_update_task, {t});
    EXPECT_TRUE(svc->audio->loops_started.empty());
    EXPECT_TRUE(svc->of(res_move_sound).empty());
    // Open with no sound: started, not moved in that call.
    gate(2);
    svc->audio->next_handle = 0x12;
    h.call(ambient_update_task, {t});
    EXPECT_EQ(started_ids(), (std::vector<uint32_t>{145}));
    EXPECT_EQ(get16(t + task_rec::link), 0x12);
    EXPECT_TRUE(svc->of(res_move_sound).empty());
    // Running: moved to the scene's point.
    h.call(ambient_update_task, {t});
    auto moves = svc->of(res_move_sound);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].args[0], ambient_point_sound);
    EXPECT_EQ(moves[0].args[1], 0x12u);
    EXPECT_EQ(moves[0].args[2], ambient_sound_range);
    EXPECT_EQ(moves[0].points[0], (Point{0, -320, 3584}));
    // Gated again: it keeps running, no longer moved.
    gate(0);
    h.call(ambient_update_task, {t});
    EXPECT_EQ(svc->of(res_move_sound).size(), 1u);
    EXPECT_TRUE(svc->audio->loops_stopped.empty());
    EXPECT_EQ(svc->audio->sound_params.size(), 8u) << "183 and 184 refreshed on every call";
}

// Handle 0 is a running sound: a start that hands it out is followed by moves, not by a
// second start.
TEST_F(AmbientSounds, UpdateInSceneSeventyEightMovesASoundStartedWithHandleZero) {
    gate(2);
    set16(t + task_rec::link, -1);
    set16(t + task_rec::arg_0a, -1);
    set16(t + task_rec::arg, -1);
    svc->audio->next_handle = 0;
    h.call(ambient_update_task, {t});
    EXPECT_EQ(get16(t + task_rec::link), 0);
    h.call(ambient_update_task, {t});
    EXPECT_EQ(started_ids(), (std::vector<uint32_t>{145}));
    const auto moves = svc->of(res_move_sound);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].args[1], 0u);
}

// Outside scene 78 no handle's sign is looked at: sound 145 is moved and 183 and 184 are
// refreshed with whatever the fields hold, sign-extended (the refresh skipped on status 5).
TEST_F(AmbientSounds, UpdateElsewhereMovesAndRefreshesTheHandlesWhateverTheirSign) {
    h.write16(kSceneId, 12);
    struct Case {
        int16_t h145, h183, h184;
        uint32_t answer;
        size_t moves;
        std::vector<uint32_t> refreshed;
    };
    const uint32_t m1 = 0xFFFFFFFFu, m2 = 0xFFFFFFFEu;
    const Case cases[] = {
        {3, 4, 5, 0, 1, {4, 5}},    {-1, 4, 5, 0, 1, {4, 5}},     {0, -1, 5, 4, 1, {m1, 5}},
        {3, 4, -2, 6, 1, {4, m2}},  {-2, -1, -1, 0, 1, {m1, m1}}, {3, 4, 5, 5, 1, {}},
        {-1, -1, -1, 5, 1, {}},     {3, 0, 0, 0, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h145 << " " << c.h183 << " " << c.h184 << " " << c.answer);
        svc->calls.clear();
        svc->audio->sound_params.clear();
        status(c.answer);
        set16(t + task_rec::link, c.h145);
        set16(t + task_rec::arg_0a, c.h183);
        set16(t + task_rec::arg, c.h184);
        EXPECT_EQ(h.call(ambient_update_task, {t}), 0u);
        const auto moves = svc->of(res_move_sound);
        ASSERT_EQ(moves.size(), c.moves);
        if (c.moves) {
            EXPECT_EQ(moves[0].args[1], static_cast<uint32_t>(c.h145));
            EXPECT_EQ(moves[0].points[0], (Point{0, -8264, -9728}));
        }
        std::vector<uint32_t> refreshed;
        for (const auto& p : svc->audio->sound_params) {
            EXPECT_EQ(p.a, ambient_param);
            EXPECT_EQ(p.b, ambient_param);
            refreshed.push_back(p.handle);
        }
        EXPECT_EQ(refreshed, c.refreshed);
        EXPECT_TRUE(svc->audio->loops_started.empty());
        EXPECT_EQ(step_of(t), 0x33);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

}  // namespace
