// area10's scenery mechanism task on the host's actor library: one task of the step handler,
// six scene entries (1 to 4 the task's A1, B1, A2, B2), the task's link 7 and values 21, 22.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "guest/area10/sprites.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "tests/support/actor_fixture.h"

namespace psxhost {

class Mechanism : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area10");
        task = svc->place_task(0, area10::mechanism_step);
        for (unsigned i = 0; i < 6; ++i) {
            e[i] = svc->scene_entry(i);
            h.write16(e[i] + scene_entry_rec::flags, 0x0F02);
            set16(e[i] + scene_entry_rec::gate, -1);
        }
        set16(task + task_rec::link, 7);
        set16(task + 0x14, 21);
        set16(task + 0x16, 22);
        indices(1, 2, 3, 4);
    }
    void indices(int16_t a1, int16_t b1, int16_t a2, int16_t b2) {
        set16(task + 0x0C, a1);
        set16(task + 0x0E, b1);
        set16(task + 0x10, a2);
        set16(task + 0x12, b2);
    }
    uint16_t flags(unsigned i) { return h.read16(e[i] + scene_entry_rec::flags); }
    int16_t step() { return get16(task + task_rec::step); }
    int16_t timer() { return get16(task + task_rec::timer); }
    // (a1, a2) of each res_task_update_entry call so far.
    std::vector<std::pair<int32_t, int32_t>> updates() {
        std::vector<std::pair<int32_t, int32_t>> v;
        for (const auto& c : svc->of(res_task_update_entry)) {
            EXPECT_EQ(c.args[0], 7u);
            v.push_back({static_cast<int32_t>(c.args[1]), static_cast<int32_t>(c.args[2])});
        }
        return v;
    }
    uint32_t run_step() { return h.call(area10::mechanism_step, {task}); }
    uint32_t task = 0;
    uint32_t e[6] = {};
};


}  // namespace psxhost
