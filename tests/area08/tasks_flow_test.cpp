// area08's two scene task handlers over real frames of the actor library's frame driver: the
// falling scenery through two whole cycles with the player stepping on, off and away, and
// the jet through two eruptions with the player standing in its column.
#include <cstdint>
#include <vector>

#include "guest/area08/burst08.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area08/burst08_fixture.h"
#include "tests/support/frames_until.h"

using namespace psxhost;
using namespace area08;
using namespace burst08test;

namespace {

class TasksFlow : public Burst08Test {
protected:
    void SetUp() override {
        Burst08Test::SetUp();
        h.call(res_remove_actor, {actor});   // only the tasks run in these frames
        ASSERT_FALSE(svc->live(2));
    }
    void next_frame() {
        forget();
        svc->run_frame();
    }
    int16_t step_of(uint32_t task) { return s16(task + task_rec::step); }
};

TEST_F(TasksFlow, FallingSceneryTwoFullCycles) {
    const uint32_t task = svc->place_task(2, falling_scenery_task);
    const uint32_t entry = svc->scene_entry(1);
    const uint32_t model = svc->scene_model(0);
    set16(task + task_rec::entry, 1);
    set16(task + task_rec::link, 3);
    set16(task + task_rec::arg_0a, 4);
    set16(task + task_rec::arg, 30);
    set16(task + task_rec::arg_0e, 400);
    set16(entry, 0);
    set16(entry + 2, -100);
    set16(entry + 4, 0);
    set16(entry + scene_entry_rec::model, 0);
    set16(entry + scene_entry_rec::cur_pos + 2, -100);
    set16(model + scene_model_rec::pos + 2, -100);
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        // Armed while the player stands elsewhere.
        put3(gv_player + actor_rec::pos, 0, -100, 0);
        set16(gv_player + actor_rec::touch_entry, -1);
        for (int i = 0; i < 5; ++i) next_frame();
        EXPECT_EQ(step_of(task), 0);
        // Stepped on: one arming frame, four delay frames ending with the drop sound.
        set16(gv_player + actor_rec::touch_entry, 1);
        next_frame();
        EXPECT_EQ(step_of(task), 1);
        unsigned sounds = 0;
        for (int i = 0; i < 4; ++i) {
            next_frame();
            sounds += static_cast<unsigned>(calls(res_play_sound_at));
        }
        EXPECT_EQ(sounds, 1u);
        EXPECT_EQ(step_of(task), 2);
        // The fall: speeds 4, 8, ... 28 (7 frames, 112 down in all), then the end.
        std::vector<int16_t> ys;
        frames_until(
            [&] {
                next_frame();
                ys.push_back(s16(model + scene_model_rec::pos + 2));
            },
            [&] { return step_of(task) != 2; }, 20, "the fall's end");
        EXPECT_EQ(ys, (std::vector<int16_t>{-96, -88, -76, -60, -40, -16, 12, -100}));
        EXPECT_EQ(s16(entry + 2), -100);
        EXPECT_EQ(h.read16(entry + scene_entry_rec::flags) & 0x8000u, 0x8000u);
        EXPECT_EQ(s16(model + scene_model_rec::flag_16), 0);
        // Away while the player stays near, back once beyond 400.
        for (int i = 0; i < 5; ++i) next_frame();
        EXPECT_EQ(step_of(task), 3);
        put3(gv_player + actor_rec::pos, 300, -100, 300);   // 424 away
        set16(gv_player + actor_rec::touch_entry, -1);
        next_frame();
        EXPECT_EQ(step_of(task), 0);
        EXPECT_EQ(h.read16(entry + scene_entry_rec::flags) & 0x8000u, 0u);
        EXPECT_EQ(s16(model + scene_model_rec::flag_16), -1);
    }
}

TEST_F(TasksFlow, JetTwoEruptionsWithThePlayerInTheColumn) {
    const uint32_t task = svc->place_task(0, jet_task);
    set16(task + task_rec::link, 0);
    set16(task + task_rec::arg_0a, 0);
    set16(task + task_rec::arg, 0);
    set16(task + task_rec::work_14, 5);
    put3(gv_player + actor_rec::pos, 50, -300, 50);      // inside from a column of 3 on
    h.write16(gv_rand_seed, 0x1357);
    for (int eruption = 0; eruption < 2; ++eruption) {
        SCOPED_TRACE(eruption);
        const int16_t rest = s16(task + task_rec::work_14);
        unsigned frames = 0, puffs = 0, bodies = 0, starts = 0, stops = 0, moves = 0;
        do {
            next_frame();
            ++frames;
            puffs += static_cast<unsigned>(calls(res_spawn_effect));
            bodies += static_cast<unsigned>(calls(res_link_body));
            starts += static_cast<unsigned>(calls(res_start_sound));
            stops += static_cast<unsigned>(calls(res_stop_sound));
            moves += static_cast<unsigned>(calls(res_move_sound));
        } while (stops == 0 && frames < 400);
        // rest + 1, 21 warning, 12 rising + 1, 6 sinking, 1 stop.
        EXPECT_EQ(frames, static_cast<unsigned>(rest + 1 + 21 + 13 + 6 + 1));
        EXPECT_EQ(puffs, 21u + 78u + 36u);
        EXPECT_EQ(starts, 1u);
        EXPECT_EQ(moves, 12u + 6u);
        EXPECT_EQ(bodies, 10u + 5u) << "rising columns 3..12, sinking 11, 9, 7, 5, 3";
        EXPECT_EQ(step_of(task), 0);
        EXPECT_EQ(s16(task + task_rec::work_14) % 30, 0);
    }
}

}  // namespace
