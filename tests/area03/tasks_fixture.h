// area03 loaded with the actor library, for its scene-task handlers: area01's task fixture
// over area03, with the scene entry and model of the task under test at hand.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/area03/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/task_fixture.h"

namespace a03test {

constexpr uint32_t kPlayState = gv_main + main_rec::play_state;
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;
constexpr uint32_t kPlayerTouch = gv_player + actor_rec::touch_entry;
constexpr uint32_t kRider2Touch = gv_rider2 + actor_rec::touch_entry;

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
        set16(kPlayerTouch, -1);
        set16(kRider2Touch, -1);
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
    Vec vec_at(uint32_t at) { return {get16(at), get16(at + 2), get16(at + 4)}; }
    void set_vec(uint32_t at, Vec v) {
        set16(at, v.x);
        set16(at + 2, v.y);
        set16(at + 4, v.z);
    }
    // The calls of an actor-library routine, and their first arguments.
    std::vector<psxhost::ActorService::Call> of(uint32_t routine) const { return svc->of(routine); }
    std::vector<uint32_t> firsts(uint32_t routine) const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->of(routine)) v.push_back(c.args[0]);
        return v;
    }
    void clear() {
        svc->calls.clear();
        h.clear_records();
    }
};

}  // namespace a03test
