// area19 loaded alone with the actor library, for its scene task handlers: tasks at
// main_rec.tasks, scene entries at main_rec.scene_entries, scene models at gv_scene_models
// and path points at main_rec.points, each laid out by the library.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/area19/tasks19.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area/task_fixture.h"

namespace a19test {

using namespace psxhost;

constexpr uint32_t kPlayState = gv_main + main_rec::play_state;
constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;

class A19Test : public areatest::TaskTest {
protected:
    A19Test() : TaskTest(PSX_MODULE_DIR "/area19.so") {}
    // Task T (task n) on scene entry `entry`, whose model is scene model `model` (-1: none).
    uint32_t task_on(unsigned n, unsigned entry, int model) {
        const uint32_t t = task(n);
        set16(t + task_rec::entry, static_cast<int32_t>(entry));
        const uint32_t e = svc->scene_entry(entry);
        set16(e + scene_entry_rec::model, model);
        if (model >= 0) svc->scene_model(static_cast<unsigned>(model));
        return t;
    }
    // The task the case is about: T (task n), its entry E and E's model M (0 with none).
    void use_task(unsigned n, unsigned entry, int model) {
        t = task_on(n, entry, model);
        e = entry_of(t);
        m = model >= 0 ? model_of(e) : 0;
    }
    // Three halfwords from `at` on: a position or extent as scene records keep them.
    void set3(uint32_t at, int16_t x, int16_t y, int16_t z) {
        set16(at, x);
        set16(at + 2, y);
        set16(at + 4, z);
    }
    uint32_t entry_of(uint32_t t) { return svc->scene_entry(static_cast<unsigned>(get16(t + task_rec::entry))); }
    uint32_t model_of(uint32_t e) { return svc->scene_model(static_cast<unsigned>(get16(e + scene_entry_rec::model))); }
    uint32_t mode_of(uint32_t e) { return h.read16(e + scene_entry_rec::flags) & scene_mode_mask; }
    int16_t flag16(uint32_t m) { return get16(m + scene_model_rec::flag_16); }
    void set_point(unsigned n, int16_t x, int16_t y, int16_t z, int16_t duration, int16_t next) {
        const uint32_t p = svc->path_point(n);
        set3(p + path_point_rec::pos, x, y, z);
        set16(p + path_point_rec::duration, duration);
        set16(p + path_point_rec::next, next);
    }
    void set_player(int32_t x, int32_t y, int32_t z) {
        h.write32(kPlayerPos, static_cast<uint32_t>(x));
        h.write32(kPlayerPos + 4, static_cast<uint32_t>(y));
        h.write32(kPlayerPos + 8, static_cast<uint32_t>(z));
    }
    uint32_t run(uint32_t handler, uint32_t t) { return h.call(handler, {t}); }

    uint32_t t = 0, e = 0, m = 0;
};

}  // namespace a19test
