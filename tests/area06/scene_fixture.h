// area06's overlay data as the tests lay it out: the zone guard's and the level ramp's tables
// pointing at their handlers, the screen the drip update projects on, the area's effect block
// with its drip points, and the two scene tasks (level ramp and entry box test) on one entry.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/area06/guard.h"
#include "guest/area06/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/actor_services.h"
#include "host/resident/view_services.h"

namespace area06test {

constexpr uint32_t kGuardHandlers[area06::guard_state_count] = {area06::guard_idle, area06::guard_idle_flash,
                                                                area06::guard_chase, area06::guard_attack,
                                                                area06::guard_hold};
constexpr uint32_t kRampHandlers[5] = {area06::ramp_up, area06::ramp_hold, area06::ramp_down, area06::ramp_hold_off,
                                       area06::ramp_idle};

inline void write_guard_table(psxhost::Host& h) {
    for (uint32_t i = 0; i < area06::guard_state_count; ++i) h.write32(area06::gv_guard_state_table + 4 * i, kGuardHandlers[i]);
}
inline void write_ramp_table(psxhost::Host& h) {
    for (uint32_t i = 0; i < 5; ++i) h.write32(area06::level_ramp_table + 4 * i, kRampHandlers[i]);
}

// The screen: the view matrix at rest, projection distance 1000 and the centre (160, 120).
inline void lay_drip_view(psxhost::Host& h) {
    constexpr uint8_t ofx = 24, ofy = 25, hh = 26;     // GTE control registers
    psxhost::install_view_loads(h);
    psxhost::write_matrix(h, gv_view_matrix, psxhost::MatrixValue{});
    psxhost::gte_slots::write_ctrl(&h.cpu(), hh, 1000);
    psxhost::gte_slots::write_ctrl(&h.cpu(), ofx, 160u << 16);
    psxhost::gte_slots::write_ctrl(&h.cpu(), ofy, 120u << 16);
}

// The area's effect block at `block` (main_rec.effect_data points at it): one drip point per
// entry, at (x, 0, z) with its interval.
struct DripPoint {
    int16_t x, z;
    uint16_t interval;
};
inline void write_effect_block(psxhost::Host& h, uint32_t block, const std::vector<DripPoint>& pts) {
    h.write32(gv_main + main_rec::effect_data, block);
    h.write16(block, 0x452E);
    h.write8(block + 2, 0x46);
    h.write8(block + 4, static_cast<uint8_t>(pts.size()));
    for (size_t i = 0; i < pts.size(); ++i) {
        const uint32_t e = block + 8 + 16 * static_cast<uint32_t>(i);
        h.write16(e + 2, static_cast<uint16_t>(pts[i].x));
        h.write16(e + 4, 0);
        h.write16(e + 6, static_cast<uint16_t>(pts[i].z));
        h.write16(e + 10, pts[i].interval);
    }
}

// The level ramp as task `ramp_n` and the entry box test as task `box_n`, both on scene entry 0
// (model 0, displacement 400 at level 0, the box test's sound on, 100 wide along x); the ramp
// rises and falls by 0x800 a frame with one frame's hold at each end.
struct SceneTasks {
    uint32_t ramp = 0, box = 0, entry = 0, model = 0;
};
inline SceneTasks place_scene_tasks(psxhost::Host& h, psxhost::ActorService& svc, unsigned ramp_n, unsigned box_n) {
    SceneTasks t{svc.place_task(ramp_n, area06::level_ramp), svc.place_task(box_n, area06::entry_box_test),
                 svc.scene_entry(0), svc.scene_model(0)};
    write_ramp_table(h);
    const auto set16 = [&h](uint32_t at, int32_t v) { h.write16(at, static_cast<uint16_t>(v)); };
    set16(t.entry + scene_entry_rec::model, 0);
    set16(t.entry + area06::entry_full_shift, 400);
    set16(t.entry + area06::entry_sound_gate, 100);
    set16(t.entry + scene_entry_rec::base_vec, 100);
    set16(t.box + task_rec::link, 0);
    set16(t.ramp + task_rec::arg_0a, 0x800);
    set16(t.ramp + task_rec::arg, 1);
    set16(t.ramp + task_rec::arg_0e, 0x800);
    set16(t.ramp + task_rec::arg_10, 1);
    return t;
}

}  // namespace area06test
