// area21 loaded alone with the actor library, for its two task kinds and its hooks: tasks at
// main_rec.tasks, scene entries at main_rec.scene_entries, and the event task's step table
// as the overlay image holds it (steps 0 start, 1 transition, 3 scripts; 2, 4, 5 idle).
#pragma once

#include <cstdint>
#include <vector>

#include "guest/area21/tasks21.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area/task_fixture.h"

namespace a21test {

using namespace psxhost;

constexpr uint32_t kGameMode = gv_main + main_rec::game_mode;
constexpr uint32_t kReadyByte = gv_main + main_rec::status_812c;
constexpr uint32_t kMotion = gv_player + player_rec::motion;
constexpr uint32_t kRec40Word = gv_main + main_rec::rec40_table;
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;
constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;

constexpr uint32_t kEventCases[event_task_steps] = {event_case_start, event_case_transition, event_case_idle,
                                                    event_case_scripts, event_case_idle, event_case_idle};

class A21Test : public areatest::TaskTest {
protected:
    A21Test() : TaskTest(PSX_MODULE_DIR "/area21.so") {}
    void SetUp() override {
        TaskTest::SetUp();
        for (uint32_t i = 0; i < event_task_steps; ++i) h.write32(event_task_table + 4 * i, kEventCases[i]);
        set16(kGameMode, 1);
    }
    // The status query's answers for one selector, in order (the last repeats).
    void status(uint32_t selector, std::vector<uint32_t> answers) {
        svc->runtime->answers[selector] = {answers.begin(), answers.end()};
    }
    uint32_t entry_of(uint32_t t) { return svc->scene_entry(static_cast<unsigned>(get16(t + task_rec::entry))); }
    bool marked(uint32_t e) { return (h.read16(e + scene_entry_rec::flags) & 0x8000) != 0; }
    void set_player(int32_t x, int32_t y, int32_t z) {
        h.write32(kPlayerPos, static_cast<uint32_t>(x));
        h.write32(kPlayerPos + 4, static_cast<uint32_t>(y));
        h.write32(kPlayerPos + 8, static_cast<uint32_t>(z));
    }
};

}  // namespace a21test
