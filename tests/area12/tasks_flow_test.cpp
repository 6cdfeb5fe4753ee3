// area12's four task handlers over real frames, area12 loaded alone: the actor library's
// frame driver calls each placed task's handler once a frame, as the resident task loop does.
#include <cstdint>
#include <vector>

#include "guest/area12/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area/task_fixture.h"

using namespace psxhost;

namespace {

constexpr uint32_t kEventWord = gv_main + main_rec::event_word;
constexpr uint32_t kPlayState = gv_main + main_rec::play_state;

class Area12TaskFlow : public areatest::TaskTest {
protected:
    Area12TaskFlow() : TaskTest(PSX_MODULE_DIR "/area12.so") {}
};

TEST_F(Area12TaskFlow, FourTasksFrameByFrame) {
    // 1: the setter at the second position moving entry 1 along z; 2: the one-shot on entry 2
    // along x, held back by its gate; 3: the event trigger linked to task 5's counter; 4: the
    // model update on entry 4, its step set from outside.
    const uint32_t setter = svc->place_task(1, a12_entry_setter);
    const uint32_t one_shot = svc->place_task(2, a12_entry_one_shot);
    const uint32_t trigger = svc->place_task(3, a12_event_trigger);
    const uint32_t model = svc->place_task(4, a12_model_update);
    const uint32_t counter = task(5);
    const uint32_t e1 = svc->scene_entry(1), e2 = svc->scene_entry(2), e4 = svc->scene_entry(4);
    set16(setter + task_rec::entry, 1);
    set16(setter + task_rec::link, a12_axis_z);
    set16(setter + task_rec::arg_0a, 1);
    set16(setter + task_rec::arg, 30);
    set16(setter + task_rec::arg_0e, 1);
    set16(setter + task_rec::arg_10, 2);
    set16(e1 + scene_entry_rec::model, -1);
    set16(one_shot + task_rec::entry, 2);
    set16(one_shot + task_rec::link, a12_axis_x);
    set16(one_shot + task_rec::arg, 31);
    set16(one_shot + task_rec::arg_0e, 0);
    set16(one_shot + task_rec::arg_10, 3);
    set16(e2 + scene_entry_rec::model, 1);
    set16(e2 + a12_entry_gate, -1);
    set16(trigger + task_rec::link, 5);
    set16(trigger + task_rec::arg_0a, 2);
    set16(trigger + task_rec::arg, 2);
    set16(trigger + task_rec::arg_0e, 40);
    set16(trigger + task_rec::arg_10, 41);
    set16(model + task_rec::entry, 4);
    set16(model + task_rec::arg_0a, 7);
    h.write32(kPlayState, 1);

    svc->run_frames(3);
    EXPECT_EQ(get16(e1 + 4), 3 * 128) << "the setter moves on every frame";
    EXPECT_EQ(step_of(setter), 1);
    EXPECT_EQ(get16(e2), 0) << "the one-shot is held back";
    EXPECT_EQ(step_of(trigger), 0);
    EXPECT_TRUE(h.calls_to(res_task_set_model).empty());

    // the one-shot's entry released, the counter past the limit with event word 8, the model
    // task started from outside
    set16(e2 + a12_entry_gate, 0);
    set16(counter + task_rec::work_16, 3);
    h.write16(kEventWord, 8);
    set16(model + task_rec::step, 1);
    set16(e4 + a12_entry_vector, 85);
    svc->run_frames(2);
    EXPECT_EQ(get16(e2), 256) << "moved once";
    EXPECT_EQ(step_of(one_shot), 1);
    EXPECT_EQ(step_of(trigger), 1) << "armed; waits for event word 0";
    EXPECT_EQ(h.calls_to(res_task_set_model).size(), 2u);
    EXPECT_EQ(h.calls_to(res_play_sound_at).size(), 3u) << "the one-shot's, and the model task's on both frames";

    h.write16(kEventWord, 0);
    set16(model + task_rec::step, 2);
    svc->run_frames(2);
    EXPECT_EQ(step_of(trigger), 2);
    EXPECT_EQ(h.read32(kPlayState), 7u);
    std::vector<uint32_t> items;
    for (const CallRecord& c : h.calls_to(res_select_event_item)) items.push_back(c.a[0]);
    EXPECT_EQ(items, (std::vector<uint32_t>{1}));
    EXPECT_EQ(h.calls_to(res_task_set_model).size(), 2u) << "stopped with its step";
    std::vector<uint32_t> scripts;
    for (const CallRecord& c : h.calls_to(res_start_script)) scripts.push_back(c.a[0]);
    EXPECT_EQ(scripts, (std::vector<uint32_t>{30, 30, 30, 30, 31, 30, 30, 40, 41, 30}))
        << "the setter every frame, the one-shot once, the trigger's two";
    EXPECT_EQ(get16(e1 + 4), 7 * 128);
    EXPECT_EQ(get16(e2), 256);
    std::vector<uint32_t> settings;
    for (const CallRecord& c : h.calls_to(res_set_instance_state)) settings.push_back(c.a[1]);
    EXPECT_EQ(settings, (std::vector<uint32_t>{3})) << "the setter's entry has no instance";
}

}  // namespace
