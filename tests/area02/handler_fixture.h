// area02 loaded alone with the actor library, for its scene-task handlers: tasks at
// main_rec.tasks, scene entries at main_rec.scene_entries, scene models at gv_scene_models
// and path points at main_rec.points, each laid out by the library (whose frame driver calls
// the placed tasks' handlers and moves the entries in mode 2 one path step per frame).
#pragma once

#include <cstdint>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

namespace area02test {

class HandlerTest : public psxhost::HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/area02.so");
        svc = psxhost::install_actor_services(h);
        tasks = svc->place_task(0, kIdle);         // main_rec.tasks set; task 0 does nothing
        h.stand_in(kIdle, [](psxhost::Host&) {}, "idle task");
    }
    // Task n's record (placed with a handler or not).
    uint32_t task(unsigned n) const { return tasks + task_rec::size * n; }
    void set16(uint32_t at, int32_t v) { h.write16(at, static_cast<uint16_t>(v)); }
    int16_t get16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    int16_t step_of(uint32_t t) { return get16(t + task_rec::step); }
    uint16_t mode_of(uint32_t entry) { return h.read16(entry + scene_entry_rec::flags) & scene_mode_mask; }
    // Event items selected so far.
    std::vector<uint32_t> items() {
        std::vector<uint32_t> s;
        for (const auto& c : svc->of(res_select_event_item)) s.push_back(c.args[0]);
        return s;
    }
    // Guest writes outside the stack frames since mark_writes().
    void mark_writes() { mark = h.writes().size(); }
    size_t writes_outside_stack() {
        size_t n = 0;
        const auto& w = h.writes();
        for (size_t i = mark; i < w.size(); ++i)
            if (w[i].addr < psxhost::kDefaultStackTop - 0x400 || w[i].addr >= psxhost::kDefaultStackTop) ++n;
        return n;
    }
    // The sequence number of the last guest write to `at`.
    uint64_t last_write_seq(uint32_t at) {
        uint64_t seq = 0;
        for (const auto& w : h.writes())
            if (w.addr == at) seq = w.seq;
        return seq;
    }
    size_t mark = 0;

    static constexpr uint32_t kIdle = 0x80170000;
    static constexpr uint32_t kPlayState = gv_main + main_rec::play_state;
    static constexpr uint32_t kEventWord = gv_main + main_rec::event_word;
    std::shared_ptr<psxhost::ActorService> svc;
    uint32_t tasks = 0;
};

}  // namespace area02test
