// area03 loaded with the actor library, for its event, switch, mover and sound tasks: area01's
// task fixture on area03, with the event sequence's step table laid out in the overlay image,
// the player touching no entry and helpers for scene entries, models and recorded calls.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/area03/task_events.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/task_fixture.h"

namespace a03events {

constexpr uint32_t kPlayState = gv_main + main_rec::play_state;
constexpr uint32_t kSceneId = gv_main + main_rec::scene_id;
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;
constexpr uint32_t kPlayerTouch = gv_player + actor_rec::touch_entry;
constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;
// The cases of the event sequence, by step; the word for step 2 is data.
constexpr uint32_t kSequenceCases[event_sequence_steps] = {0x80142970, 0x801429E4, 0x00000000, 0x80142A24,
                                                           0x80142A7C};

class EventTaskTest : public areatest::TaskTest {
protected:
    EventTaskTest() : TaskTest(PSX_MODULE_DIR "/area03.so") {}
    void SetUp() override {
        TaskTest::SetUp();
        for (uint32_t i = 0; i < event_sequence_steps; ++i)
            h.write32(event_sequence_table + 4 * i, kSequenceCases[i]);
        set16(kPlayerTouch, -1);
        set16(gv_force_trigger, 0);
    }
    uint32_t entry(unsigned n) { return svc->scene_entry(n); }
    uint32_t model(unsigned n) { return svc->scene_model(n); }
    uint16_t flags_of(uint32_t e) { return h.read16(e + scene_entry_rec::flags); }
    void set_pos(uint32_t e, int16_t x, int16_t y, int16_t z) {
        set16(e + scene_entry_rec::pos, x);
        set16(e + scene_entry_rec::pos + 2, y);
        set16(e + scene_entry_rec::pos + 4, z);
    }
    void set_player(int32_t x, int32_t y, int32_t z) {
        h.write32(kPlayerPos, static_cast<uint32_t>(x));
        h.write32(kPlayerPos + 4, static_cast<uint32_t>(y));
        h.write32(kPlayerPos + 8, static_cast<uint32_t>(z));
    }
    // Every res_query_status answers `v` from now on.
    void status(uint32_t v) { svc->runtime->otherwise = v; }
    // a0 of the recorded calls of an actor-library or stage routine.
    std::vector<uint32_t> firsts(uint32_t routine) const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->of(routine)) v.push_back(c.args[0]);
        for (const auto& c : svc->stage->of(routine)) v.push_back(c.args[0]);
        return v;
    }
    std::vector<psxhost::StageService::Call> stage_calls(uint32_t routine) const { return svc->stage->of(routine); }
};

}  // namespace a03events
