// area13 loaded alone with the actor library, for its scene-task handlers: tasks at
// main_rec.tasks, scene entries, scene models and path points laid out by the library.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/area13/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/task_fixture.h"

namespace a13test {

using psxhost::CallRecord;
using psxhost::Host;

constexpr uint32_t quarter_turn = 0x8013F6FC, contact = 0x8013FA8C, spinner = 0x8013FC64, shuttle = 0x801400E4;
constexpr uint32_t path_stepper = 0x80140368;
constexpr uint32_t cycling_setup = 0x801406D4, cycling = 0x80140768, pulse_setup = 0x8014090C, pulse = 0x801409D8;
constexpr uint32_t slide = 0x80140BF4, sinking = 0x80140D4C, box_test = 0x80141034, match_sound = 0x801410F4;

constexpr uint32_t kPlayerTouch = gv_player + actor_rec::touch_entry;
constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;

// The actor library's res_task_bind_entry scripted to answer 0x100 + the number of calls so
// far, for the first `count` calls.
inline void bind_entry_answers(psxhost::ActorService& svc, uint32_t count = 1024) {
    std::vector<uint32_t> v0s;
    for (uint32_t n = 0; n < count; ++n) v0s.push_back(0x100 + n);
    svc.answer(res_task_bind_entry, v0s);
}

class A13TaskTest : public areatest::TaskTest {
protected:
    A13TaskTest() : TaskTest(PSX_MODULE_DIR "/area13.so") {}
    void SetUp() override {
        TaskTest::SetUp();
        set16(kPlayerTouch, -1);
    }
    uint32_t entry(unsigned n) { return svc->scene_entry(n); }
    uint32_t model(unsigned n) { return svc->scene_model(n); }
    // Entry n at base (x, y, z) with extents (ex, ey, ez), model index m.
    uint32_t set_entry(unsigned n, int16_t x, int16_t y, int16_t z, int16_t ex, int16_t ey, int16_t ez, int16_t m) {
        const uint32_t e = entry(n);
        const int16_t w[6] = {x, y, z, ex, ey, ez};
        for (int i = 0; i < 6; ++i) set16(e + 2 * i, w[i]);
        set16(e + scene_entry_rec::model, m);
        if (m >= 0) model(m);
        return e;
    }
    void set_player(int32_t x, int32_t y, int32_t z) {
        h.write32(kPlayerPos, static_cast<uint32_t>(x));
        h.write32(kPlayerPos + 4, static_cast<uint32_t>(y));
        h.write32(kPlayerPos + 8, static_cast<uint32_t>(z));
    }
    void run(uint32_t routine, uint32_t t) { EXPECT_EQ(h.call(routine, {t}), 0u); }
    size_t count(uint32_t pc) const { return h.calls_to(pc).size(); }
    uint32_t last_arg(uint32_t pc, unsigned i) const { return h.calls_to(pc).back().arg(i); }
    int16_t s16arg(uint32_t pc, unsigned i) const { return static_cast<int16_t>(last_arg(pc, i)); }
};

}  // namespace a13test
