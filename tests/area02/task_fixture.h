// area02 loaded with the actor library, for its scene-task handlers: area01's task fixture
// with path points at main_rec.points besides (the library's frame driver also moves the
// scene entries in mode 2 along their paths).
#pragma once

#include <cstdint>
#include <vector>

#include "guest/area02/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/task_fixture.h"

namespace a02test {

constexpr uint32_t kPlayState = gv_main + main_rec::play_state;
constexpr uint32_t kEventWord = gv_main + main_rec::event_word;
constexpr uint32_t kGameMode = gv_main + main_rec::game_mode;
constexpr uint32_t kPlayerTouch = gv_player + actor_rec::touch_entry;
constexpr uint32_t kPlayerDy = gv_player + actor_rec::delta + 4;

class A02TaskTest : public areatest::TaskTest {
protected:
    A02TaskTest() : TaskTest(PSX_MODULE_DIR "/area02.so") {}
    explicit A02TaskTest(const char* module) : TaskTest(module) {}   // a carrier of area02's handlers
    void SetUp() override {
        TaskTest::SetUp();
        set16(kPlayerTouch, -1);
    }
    uint32_t entry(unsigned n) { return svc->scene_entry(n); }
    uint32_t model(unsigned n) { return svc->scene_model(n); }
    uint32_t point(unsigned n) { return svc->path_point(n); }
    uint32_t mode_of(uint32_t e) { return h.read16(e + scene_entry_rec::flags) & scene_mode_mask; }
    void set_point(unsigned n, int16_t x, int16_t y, int16_t z, int16_t duration, int16_t next) {
        const uint32_t p = point(n);
        set16(p + path_point_rec::pos, x);
        set16(p + path_point_rec::pos + 2, y);
        set16(p + path_point_rec::pos + 4, z);
        set16(p + path_point_rec::duration, duration);
        set16(p + path_point_rec::next, next);
    }
    // An entry on its way to point `target`, its leg from (x, y, z), leg step and count 0.
    void set_leg(uint32_t e, int16_t target, int16_t x, int16_t y, int16_t z) {
        set16(e + scene_entry_rec::target, target);
        set16(e + scene_entry_rec::leg_start, x);
        set16(e + scene_entry_rec::leg_start + 2, y);
        set16(e + scene_entry_rec::leg_start + 4, z);
        set16(e + scene_entry_rec::leg_step, 0);
        set16(e + scene_entry_rec::path_count, 0);
    }
    // a0 of the recorded calls of an actor-library or stage routine.
    std::vector<uint32_t> firsts(uint32_t routine) const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->of(routine)) v.push_back(c.args[0]);
        for (const auto& c : svc->stage->of(routine)) v.push_back(c.args[0]);
        return v;
    }
};

}  // namespace a02test
