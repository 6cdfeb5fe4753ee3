// area03 loaded with the actor library, for its scene-task handlers: area01's task fixture over
// area03, with the event sequence's step table laid out in the overlay image, the player and
// gv_rider2 touching no entry, gv_force_trigger clear, and helpers for the scene entry and model
// of the task under test, positions and the recorded calls.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "guest/area03/task_events.h"
#include "guest/area03/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/task_fixture.h"

namespace a03test {

constexpr uint32_t kPlayState = gv_main + main_rec::play_state;
constexpr uint32_t kSceneId = gv_main + main_rec::scene_id;
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;
constexpr uint32_t kPlayerTouch = gv_player + actor_rec::touch_entry;
constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;
constexpr uint32_t kRider2Touch = gv_rider2 + actor_rec::touch_entry;
// The cases of the event sequence, by step; the word for step 2 is data.
constexpr uint32_t kSequenceCases[event_sequence_steps] = {0x80142970, 0x801429E4, 0x00000000, 0x80142A24,
                                                           0x80142A7C};

struct Vec {
    int16_t x = 0, y = 0, z = 0;
    bool operator==(const Vec& o) const { return x == o.x && y == o.y && z == o.z; }
};
inline std::ostream& operator<<(std::ostream& os, const Vec& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

class A03TaskTest : public areatest::TaskTest {
protected:
    A03TaskTest() : TaskTest(PSX_MODULE_DIR "/area03.so") {}
    void SetUp() override {
        TaskTest::SetUp();
        for (uint32_t i = 0; i < event_sequence_steps; ++i)
            h.write32(event_sequence_table + 4 * i, kSequenceCases[i]);
        set16(kPlayerTouch, -1);
        set16(kRider2Touch, -1);
        set16(gv_force_trigger, 0);
    }
    uint32_t entry(unsigned n) { return svc->scene_entry(n); }
    uint32_t model(unsigned n) { return svc->scene_model(n); }
    // Task n with scene entry `e` and that entry's model `m` (negative: none).
    uint32_t task_with(unsigned n, unsigned e, int m) {
        const uint32_t t = task(n);
        set16(t + task_rec::entry, static_cast<int32_t>(e));
        const uint32_t ea = entry(e);
        if (m >= 0) model(static_cast<unsigned>(m));
        set16(ea + scene_entry_rec::model, m);
        return t;
    }
    uint16_t flags_of(uint32_t e) { return h.read16(e + scene_entry_rec::flags); }
    Vec vec_at(uint32_t at) { return {get16(at), get16(at + 2), get16(at + 4)}; }
    void set_vec(uint32_t at, Vec v) {
        set16(at, v.x);
        set16(at + 2, v.y);
        set16(at + 4, v.z);
    }
    void set_pos(uint32_t e, int16_t x, int16_t y, int16_t z) { set_vec(e + scene_entry_rec::pos, {x, y, z}); }
    void set_player(int32_t x, int32_t y, int32_t z) {
        h.write32(kPlayerPos, static_cast<uint32_t>(x));
        h.write32(kPlayerPos + 4, static_cast<uint32_t>(y));
        h.write32(kPlayerPos + 8, static_cast<uint32_t>(z));
    }
    // Every res_query_status answers `v` from now on.
    void status(uint32_t v) { svc->runtime->otherwise = v; }
    // The calls of an actor-library or stage routine, and their first arguments (a routine has
    // one stand-in, so at most one of the two services records it).
    psxhost::Recorded<psxhost::ActorService::Call> of(uint32_t routine) const { return svc->of(routine); }
    psxhost::Recorded<psxhost::StageService::Call> stage_calls(uint32_t routine) const { return svc->stage->of(routine); }
    std::vector<uint32_t> firsts(uint32_t routine) const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->of(routine)) v.push_back(c.args[0]);
        for (const auto& c : svc->stage->of(routine)) v.push_back(c.args[0]);
        return v;
    }
    // The loop sound of the slider and the extender over one handler call of task `t` with
    // scene entry `e`: `what` "s" started (mode 1, `id`, its handle kept in T.work_16), "m"
    // moved (`id`, `handle`, `range`, `e`), "x" stopped (`handle`, T.work_16 := -1), "-"
    // none of the three. Take `before` just ahead of the call; the moves are returned for
    // further checks.
    struct LoopCounts {
        size_t started = 0, stopped = 0;
    };
    LoopCounts loop_counts() const { return {svc->audio->loops_started.size(), svc->audio->loops_stopped.size()}; }
    psxhost::Recorded<psxhost::ActorService::Call> check_loop_sound(const std::string& what, LoopCounts before, uint32_t t,
                                                              uint32_t e, uint32_t id, uint32_t range, uint32_t handle) {
        EXPECT_EQ(svc->audio->loops_started.size() - before.started, what == "s" ? 1u : 0u);
        EXPECT_EQ(svc->audio->loops_stopped.size() - before.stopped, what == "x" ? 1u : 0u);
        const auto moves = of(res_move_sound);
        EXPECT_EQ(moves.size(), what == "m" ? 1u : 0u);
        if (what == "s") {
            EXPECT_EQ(svc->audio->loops_started.back().mode, 1u);
            EXPECT_EQ(svc->audio->loops_started.back().id, id);
            EXPECT_EQ(get16(t + task_rec::work_16), static_cast<int16_t>(svc->audio->loops_started.back().handle));
        }
        if (what == "m" && moves.size() == 1) {
            EXPECT_EQ(moves[0].args[0], id);
            EXPECT_EQ(moves[0].args[1], handle);
            EXPECT_EQ(moves[0].args[2], range);
            EXPECT_EQ(moves[0].args[3], e);
        }
        if (what == "x") {
            EXPECT_EQ(svc->audio->loops_stopped.back().handle, handle);
            EXPECT_EQ(get16(t + task_rec::work_16), -1);
        }
        return moves;
    }
    void clear() {
        svc->calls.clear();
        h.clear_records();
    }
};

// The task under test: task 2 (t) on scene entry 3 (e) with model 4 (m).
class EntryTaskTest : public A03TaskTest {
protected:
    void SetUp() override {
        A03TaskTest::SetUp();
        t = task_with(2, 3, 4);
        e = entry(3);
        m = model(4);
    }
    uint32_t t = 0, e = 0, m = 0;
};

}  // namespace a03test
