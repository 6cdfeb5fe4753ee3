// area22 loaded alone with the actor library, for its swing-pair task: the task at
// main_rec.tasks, its scene entry, the two scene models it turns (each with a state record
// whose low nibble is its state), and the step table as the overlay image holds it (steps 2
// close, 4 and 5 open, 6 hold; 1 and 3 the end case).
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "guest/area22/swing_pair.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area/task_fixture.h"

namespace a22test {

using namespace psxhost;

constexpr uint32_t kSwingCases[swing_pair_cases] = {swing_case_end,  swing_case_close, swing_case_end,
                                                    swing_case_open, swing_case_open,  swing_case_hold};
constexpr uint32_t kStateA = 0x80171000, kStateB = 0x80171010;   // the models' state records

// A res_make_rot_matrix call: its angle triple and matrix.
struct Turn {
    int16_t x, y, z;
    uint32_t matrix;
    bool operator==(const Turn& o) const { return x == o.x && y == o.y && z == o.z && matrix == o.matrix; }
};
inline std::ostream& operator<<(std::ostream& os, const Turn& t) {
    return os << "(" << t.x << ", " << t.y << ", " << t.z << " @" << std::hex << t.matrix << std::dec << ")";
}

class A22Test : public areatest::TaskTest {
protected:
    A22Test() : TaskTest(PSX_MODULE_DIR "/area22.so") {}
    void SetUp() override {
        TaskTest::SetUp();
        for (uint32_t i = 0; i < swing_pair_cases; ++i) h.write32(swing_pair_table + 4 * i, kSwingCases[i]);
        t = task(1);
        set16(t + task_rec::entry, 3);
        e = svc->scene_entry(3);
        set16(t + task_rec::arg_0a, 2);
        set16(t + task_rec::arg, 5);
        a = svc->scene_model(2);
        b = svc->scene_model(5);
        h.write32(a, kStateA);
        h.write32(b, kStateB);
        set_states(3, 3);
        place_model(a, 100, -40, 900);
        place_model(b, -101, 7, 300);
        // Every res_make_rot_matrix call: its angle triple and matrix.
        h.stand_in(res_make_rot_matrix, [this](Host& host) {
            const uint32_t p = host.arg(0);
            turns.push_back({static_cast<int16_t>(host.read16(p)), static_cast<int16_t>(host.read16(p + 2)),
                             static_cast<int16_t>(host.read16(p + 4)), host.arg(1)});
            host.ret(0);
        }, "res_make_rot_matrix");
    }
    void set_states(uint32_t sa, uint32_t sb) {
        h.write32(kStateA, 0x120 | sa);
        h.write32(kStateB, 0x450 | sb);
    }
    void place_model(uint32_t m, int16_t x, int16_t y, int16_t z) {
        set16(m + scene_model_rec::pos, x);
        set16(m + scene_model_rec::pos + 2, y);
        set16(m + scene_model_rec::pos + 4, z);
    }
    uint32_t init() { return h.call(swing_pair_init, {t}); }
    uint32_t step() { return h.call(swing_pair_step, {t}); }
    int16_t angle() { return get16(t + task_rec::timer); }
    int16_t limit() { return get16(t + task_rec::arg_10); }

    std::vector<Turn> turns;
    uint32_t t = 0, e = 0, a = 0, b = 0;
};

}  // namespace a22test
