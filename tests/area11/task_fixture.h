// area11 loaded with the actor library, for its scene-task routines: area01's task fixture
// on area11, with the scene entries and models the routines use and the rotation a model's
// matrix should hold.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "guest/area11/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/task_fixture.h"
#include "tests/support/export_checks.h"

namespace a11test {

using namespace area11;

class A11TaskTest : public areatest::TaskTest {
protected:
    A11TaskTest() : TaskTest(PSX_MODULE_DIR "/area11.so") {}
    uint32_t entry(unsigned n) { return svc->scene_entry(n); }
    uint32_t model(unsigned n) { return svc->scene_model(n); }
    const psxhost::Module& module() { return *h.modules().front(); }
    // The nine rotation halfwords of a matrix_rec.
    std::array<uint16_t, 9> rotation(uint32_t matrix) {
        std::array<uint16_t, 9> m{};
        for (unsigned i = 0; i < 9; ++i) m[i] = h.read16(matrix + 2 * i);
        return m;
    }
    // The rotation res_make_rot_matrix builds for the angles (x, y, z), made in a scratch
    // matrix of its own (calls and writes of the test's own run are cleared after it).
    std::array<uint16_t, 9> rotation_of(int16_t x, int16_t y, int16_t z) {
        constexpr uint32_t kAngles = 0x801F0000, kScratch = 0x801F0010;
        h.write16(kAngles, static_cast<uint16_t>(x));
        h.write16(kAngles + 2, static_cast<uint16_t>(y));
        h.write16(kAngles + 4, static_cast<uint16_t>(z));
        h.call(res_make_rot_matrix, {kAngles, kScratch});
        std::array<uint16_t, 9> m = rotation(kScratch);
        h.clear_records();
        return m;
    }
    // The model's matrix_rec.
    uint32_t matrix_of(uint32_t m) { return h.read32(m + scene_model_rec::matrix); }
    std::vector<uint32_t> one_shots() const { return svc->audio->played; }
};

}  // namespace a11test
