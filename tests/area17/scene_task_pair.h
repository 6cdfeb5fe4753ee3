// area17's two scene tasks as the runs over real frames place them: the trigger task (task 0)
// on scene entry 0 and the slide task (task 1) on scene entry 1, linked to task 0, sliding its
// entry from x 700 by 40 x 5 (timer step 2) once the trigger has fired.
#pragma once

#include <cstdint>

#include "guest/area17/kinds.h"
#include "guest/records.h"
#include "host/resident/actor_services.h"

namespace area17test {

struct TaskPair {
    uint32_t trigger = 0, slide = 0;
};

// The entries' scene models: an index, or negative for none.
inline TaskPair place_task_pair(psxhost::Host& h, psxhost::ActorService& svc, int16_t trigger_model,
                                int16_t slide_model) {
    using namespace area17;
    auto set16 = [&h](uint32_t at, int16_t v) { h.write16(at, static_cast<uint16_t>(v)); };
    TaskPair t;
    t.trigger = svc.place_task(0, trigger_task);
    t.slide = svc.place_task(1, slide_task);
    const uint32_t e0 = svc.scene_entry(0), e1 = svc.scene_entry(1);
    set16(t.trigger + task_rec::entry, 0);
    set16(e0 + scene_entry_rec::model, trigger_model);
    set16(t.slide + task_rec::entry, 1);
    set16(t.slide + task_rec::link, 0);
    set16(t.slide + task_rec::arg_0a, 5);
    set16(t.slide + task_rec::arg, 2);
    set16(t.slide + task_rec::arg_0e, 40);
    set16(e1 + scene_entry_rec::model, slide_model);
    set16(e1 + scene_entry_rec::cur_pos, 700);
    return t;
}

}  // namespace area17test
