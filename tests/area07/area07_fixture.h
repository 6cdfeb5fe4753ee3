// area07 loaded alone on the host's actor library: the base every fixture of area07's routine
// tests builds on, with the 16-bit field access, the call records, the frame's draws and the
// scene set-ups they share.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "guest/area07/guardian_fx.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/psxhost_gtest.h"

namespace area07test {

class Area07Test : public psxhost::HostTest {
protected:
    void SetUp() override {
        module = &h.load(PSX_MODULE_DIR "/area07.so");
        svc = psxhost::install_actor_services(h);
    }
    void set16(uint32_t at, int32_t v) { h.write16(at, static_cast<uint16_t>(v)); }
    int16_t get16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    // Argument i of the library's recorded calls of `routine`.
    psxhost::Recorded<uint32_t> args_of(uint32_t routine, unsigned i) const {
        psxhost::Recorded<uint32_t> v{
            psxhost::selection_name("argument " + std::to_string(i) + " of the actor service calls to", routine)};
        for (const auto& c : svc->of(routine)) v.push_back(c.args[i]);
        return v;
    }
    // The records drawn in this frame's ordering table: the records of the model markers.
    std::vector<uint32_t> drawn_records() {
        std::vector<uint32_t> v;
        const uint32_t buffer = h.read32(gv_main + main_rec::buf_index);
        for (const auto& p : psxhost::walk_frame(h, buffer))
            if (!p.words.empty()) v.push_back(0x80000000u | p.words.back());
        return v;
    }
    // The guardian's debris records in flight, in the order this frame's table draws them:
    // linked at one entry, the last record first.
    std::vector<uint32_t> debris_in_draw_order() {
        std::vector<uint32_t> v;
        using namespace area07;
        for (uint32_t i = debris_count; i-- > 0;) {
            const uint32_t rec = gv_debris_pool + debris_rec::size * i;
            if (h.read16(rec + debris_rec::active) != 0) v.push_back(rec);
        }
        return v;
    }
    // The resident program's share in a taken hit: each res_reset_actor_action costs `actor` 6
    // of its hit_timer, down to 0.
    void hits_cost_hit_timer(uint32_t actor) {
        h.stand_in(res_reset_actor_action, [actor](psxhost::Host& host) {
            const uint8_t t = host.read8(actor + actor_rec::hit_timer);
            host.write8(actor + actor_rec::hit_timer, t > 6 ? t - 6 : 0);
            host.ret(0);
        }, "res_reset_actor_action");
    }
    // A two-point loop path: point 0 at (0, 0, 0), point 1 at (400, 0, 0), each leg 2 x 2
    // steps; `entry` heads for point 1 and shows no model.
    void two_point_path(uint32_t entry) {
        const uint32_t p0 = svc->path_point(0), p1 = svc->path_point(1);
        set16(p0 + path_point_rec::duration, 2);
        set16(p0 + path_point_rec::next, 1);
        set16(p1, 400);
        set16(p1 + path_point_rec::duration, 2);
        set16(p1 + path_point_rec::next, 0);
        set16(entry + scene_entry_rec::target, 1);
        set16(entry + scene_entry_rec::model, -1);
    }

    // area07's task handlers in task slot `slot`, with the words their creators leave.
    static constexpr uint32_t path_start_task = 0x80140F9C, shuttle_task = 0x80141494;
    static constexpr uint32_t level_follower_task = 0x80140D60, zoned_sound_task = 0x801417DC;
    static constexpr uint32_t scene_test_task = 0x80140BD0;
    // The path start: the first pass only waits, two passes per call.
    uint32_t place_path_task(unsigned slot) {
        const uint32_t t = svc->place_task(slot, path_start_task);
        set16(t + task_rec::link, 1);
        set16(t + task_rec::arg_0a, 2);
        set16(t + task_rec::arg, -1);
        return t;
    }
    // The shuttle on scene entry `entry` (mode 1): one-shot sounds at each leg's end, the first
    // leg to path_count 3.
    uint32_t place_shuttle_task(unsigned slot, uint32_t entry) {
        const uint32_t t = svc->place_task(slot, shuttle_task);
        set16(t + task_rec::entry, static_cast<int32_t>(entry));
        set16(t + task_rec::link, 0x21);
        set16(t + task_rec::arg_0a, -1);
        set16(t + task_rec::arg, 1);
        set16(t + task_rec::arg_10, -1);
        h.write16(svc->scene_entry(entry) + scene_entry_rec::flags, 1);
        return t;
    }
    // The level follower of task `link` on scene entry 0, at most 60, 20 a step, its sound
    // handle -1.
    uint32_t place_follower_task(unsigned slot, int16_t link) {
        const uint32_t t = svc->place_task(slot, level_follower_task);
        set16(t + task_rec::link, link);
        set16(t + task_rec::arg_0a, 60);
        set16(t + task_rec::arg, 1);
        set16(t + task_rec::arg_0e, 20);
        set16(t + task_rec::arg_10, -1);
        set16(t + task_rec::work_16, -1);
        return t;
    }
    // The zoned sounds, both handles -1 as the creator starts them.
    uint32_t place_zoned_task(unsigned slot) {
        const uint32_t t = svc->place_task(slot, zoned_sound_task);
        set16(t + task_rec::arg_0a, 0x100);
        set16(t + task_rec::work_14, -1);
        set16(t + task_rec::work_16, -1);
        return t;
    }

    const psxhost::Module* module = nullptr;
    std::shared_ptr<psxhost::ActorService> svc;
};

}  // namespace area07test
