// area04 loaded with the actor library, for its scene-task handlers (gimmicks): area01's task
// fixture on area04, with the scene entries, scene models and event words those handlers use,
// and the order of guest events (writes and calls) for the handlers that act in sequence.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/area04/gimmicks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/task_fixture.h"

namespace a04test {

using namespace area04;

constexpr uint32_t kPlayState = gv_main + main_rec::play_state;
constexpr uint32_t kEventWord = gv_main + main_rec::event_word;
constexpr uint32_t kPlayerX = gv_player + actor_rec::pos;
constexpr uint32_t kPlayerY = gv_player + actor_rec::pos + 4;
constexpr uint32_t kPlayerZ = gv_player + actor_rec::pos + 8;

class GimmickTest : public areatest::TaskTest {
protected:
    GimmickTest() : TaskTest(PSX_MODULE_DIR "/area04.so") {}
    uint32_t entry(unsigned n) { return svc->scene_entry(n); }
    uint32_t model(unsigned n) { return svc->scene_model(n); }
    // Sequence number of the first guest write of `width` bytes to `addr` since the last
    // clear, else 0; and of the first call of `routine`, else 0.
    uint64_t write_seq(uint32_t addr, uint8_t width = 2) const {
        for (const auto& w : h.writes())
            if (w.addr == addr && w.width == width) return w.seq;
        return 0;
    }
    uint64_t call_seq(uint32_t routine) const {
        const auto c = h.calls_to(routine);
        return c.empty() ? 0 : c.front().seq;
    }
    // a0 of every call of a resident routine the actor library records.
    std::vector<uint32_t> firsts(uint32_t routine) const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->of(routine)) v.push_back(c.args[0]);
        return v;
    }
};

}  // namespace a04test
