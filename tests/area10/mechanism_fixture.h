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

// The task's entry indices A1, B1, A2, B2 (+0x0C .. +0x12).
inline void mechanism_indices(Host& h, uint32_t task, int16_t a1, int16_t b1, int16_t a2, int16_t b2) {
    const int16_t v[4] = {a1, b1, a2, b2};
    for (unsigned k = 0; k < 4; ++k) h.write16(task + 0x0C + 2 * k, static_cast<uint16_t>(v[k]));
}
// Task n of the step handler with link 7, values 21 and 22 and the entries 1 to 4 as A1, B1,
// A2, B2; scene entries 0 to 5 (in e) in mode 2 with bits 8-11 set and a trigger of -1.
inline uint32_t place_mechanism_task(ActorService& svc, unsigned n, uint32_t (&e)[6]) {
    Host& h = svc.host();
    const uint32_t task = svc.place_task(n, area10::mechanism_step);
    for (unsigned i = 0; i < 6; ++i) {
        e[i] = svc.scene_entry(i);
        h.write16(e[i] + scene_entry_rec::flags, 0x0F02);
        h.write16(e[i] + scene_entry_rec::gate, 0xFFFF);
    }
    h.write16(task + task_rec::link, 7);
    h.write16(task + 0x14, 21);
    h.write16(task + 0x16, 22);
    mechanism_indices(h, task, 1, 2, 3, 4);
    return task;
}

class Mechanism : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area10");
        task = place_mechanism_task(*svc, 0, e);
    }
    void indices(int16_t a1, int16_t b1, int16_t a2, int16_t b2) { mechanism_indices(h, task, a1, b1, a2, b2); }
    uint16_t flags(unsigned i) { return h.read16(e[i] + scene_entry_rec::flags); }
    int16_t step() { return get16(task + task_rec::step); }
    int16_t timer() { return get16(task + task_rec::timer); }
    // (a1, a2) of each res_task_update_entry call so far.
    psxhost::Recorded<std::pair<int32_t, int32_t>> updates() {
        psxhost::Recorded<std::pair<int32_t, int32_t>> v{"the mechanism updates"};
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
