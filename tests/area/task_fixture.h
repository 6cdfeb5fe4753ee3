// An area module (area01 unless a fixture names another) loaded with the actor library, for
// its scene-task handlers: tasks at main_rec.tasks, scene entries at main_rec.scene_entries,
// scene models at gv_scene_models, each laid out by the library's frame driver.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

namespace areatest {

class TaskTest : public psxhost::HostTest {
protected:
    explicit TaskTest(const char* module = PSX_MODULE_DIR "/area01.so") : module_(module) {}
    void SetUp() override {
        h.load(module_);
        svc = psxhost::install_actor_services(h);
        tasks = svc->place_task(0, kIdle);         // main_rec.tasks set; task 0 is never run
        h.stand_in(kIdle, [](psxhost::Host&) {}, "idle task");
    }
    // Task n's record, without a handler of its own.
    uint32_t task(unsigned n) const { return tasks + task_rec::size * n; }
    void set16(uint32_t at, int32_t v) { h.write16(at, static_cast<uint16_t>(v)); }
    int16_t get16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    int16_t step_of(uint32_t t) { return get16(t + task_rec::step); }
    std::vector<uint32_t> played() { return svc->audio->played; }
    std::vector<uint32_t> items() {
        std::vector<uint32_t> s;
        for (const auto& c : svc->of(res_select_event_item)) s.push_back(c.args[0]);
        return s;
    }
    // Guest writes outside the stack frames since mark_writes() (the library's own set-up
    // writes, such as a scene model's matrix, are guest writes too).
    void mark_writes() { mark = h.writes().size(); }
    size_t writes_outside_stack() {
        size_t n = 0;
        const auto& w = h.writes();
        for (size_t i = mark; i < w.size(); ++i)
            if (w[i].addr < psxhost::kDefaultStackTop - 0x400 || w[i].addr >= psxhost::kDefaultStackTop) ++n;
        return n;
    }
    size_t mark = 0;

    static constexpr uint32_t kIdle = 0x80170000;
    std::shared_ptr<psxhost::ActorService> svc;
    uint32_t tasks = 0;

private:
    const char* module_;
};

}  // namespace areatest
