// area19's task handlers over real frames: the library's frame driver calls every task's
// handler once per frame and moves the entries in mode 2 one path step a frame, as the
// resident program does. One scene holds a task of each handler: the path gate starts the
// path stop's entry travelling, the linked event waits for it, the restore handler walks its
// own entry with area19's path walk, the sinking box waits for the player, the breakable
// object passes its states, the link-flag start starts its script while its flag is set and
// the height start rests until the resident program sets its flag for a frame.
#include <cstdint>
#include <vector>

#include "tests/area19/area19_fixture.h"
#include "tests/support/frames_until.h"

using namespace psxhost;
using namespace a19test;

namespace {

class Area19Flow : public A19Test {
protected:
    void SetUp() override {
        A19Test::SetUp();
        // One straight path for every travelling entry: point 1 (duration 50) and back.
        set_point(1, 2000, 0, 0, 50, 2);
        set_point(2, 0, 0, 0, 50, 1);
        for (unsigned n : {1u, 2u, 9u}) {
            const uint32_t e = svc->scene_entry(n);
            set16(e + scene_entry_rec::target, 1);
        }
        gate = place(1, 1, 1, path_gate_task);
        set16(gate + task_rec::arg_0a, 1);
        set16(gate + task_rec::arg_0e, 2);            // its partner: the path stop
        set16(gate + task_rec::arg_10, 10);           // ends at count 20
        set16(gate + task_rec::work, 0x40);
        stop = place(2, 2, 2, path_stop_task);
        set16(stop + task_rec::arg, 6);               // stops at count 12
        set16(stop + task_rec::work_16, 4);           // its sound at count 8
        linked = place(3, 3, -1, linked_event_task);
        set16(linked + task_rec::link, 2);
        set16(linked + task_rec::arg_0a, 2);
        on_step = place(4, 4, -1, step_event_task);
        set16(on_step + task_rec::arg, 21);
        sink = place(7, 7, 7, sinking_task);
        const uint32_t es = svc->scene_entry(7);
        set3(es + scene_entry_rec::vec, 100, 100, 100);
        set16(sink + task_rec::arg, 22);
        set16(sink + task_rec::arg_0e, 64);
        set16(sink + task_rec::arg_10, 128);
        breakable = place(8, 8, 8, breakable_task);
        for (int16_t i = 0; i < 8; ++i) set16(breakable + 8 + 2 * i, i == 0 ? 4 : i == 3 ? -1 : 5);
        set16(breakable + task_rec::arg_0a, 0);
        set16(breakable + task_rec::arg, 2);
        by_link = place(5, 5, -1, link_event_task);
        set16(by_link + task_rec::link, 1);
        set16(by_link + task_rec::arg, 23);
        raise = place(6, 6, 6, raise_event_task);
        set16(raise + task_rec::arg, 24);
        set16(raise + task_rec::arg_10, -40);
        set16(svc->scene_entry(6) + scene_entry_rec::pos + 2, 100);
        restore = place(9, 9, 9, path_restore_task);
        set16(restore + task_rec::work_14, 1);
        set16(restore + task_rec::arg, 4);
        set_player(5000, 0, 5000);
    }
    uint32_t place(unsigned n, unsigned entry, int model, uint32_t handler) {
        const uint32_t t = svc->place_task(n, handler);
        set16(t + task_rec::entry, static_cast<int32_t>(entry));
        set16(svc->scene_entry(entry) + scene_entry_rec::model, model);
        if (model >= 0) svc->scene_model(static_cast<unsigned>(model));
        return t;
    }
    int16_t count_of(uint32_t t) { return get16(entry_of(t) + scene_entry_rec::path_count); }
    uint32_t gate = 0, stop = 0, linked = 0, on_step = 0, by_link = 0, raise = 0, sink = 0, breakable = 0, restore = 0;
    size_t scripts_of(uint32_t id) {
        size_t n = 0;
        for (const auto& c : svc->of(res_start_script)) n += c.args[0] == id;
        return n;
    }
};

TEST_F(Area19Flow, EveryTaskRunsItsCourse) {
    auto frame = [this] { svc->run_frame(); };
    svc->run_frame();
    // Frame 1: the gate starts its partner; the restore handler walked its entry past 8.
    EXPECT_EQ(step_of(gate), 2);
    EXPECT_EQ(step_of(stop), 1);
    EXPECT_EQ(mode_of(entry_of(stop)), scene_mode_travel);
    EXPECT_EQ(step_of(restore), 2);
    EXPECT_EQ(count_of(restore), 9);
    EXPECT_EQ(h.calls_to(path_walk).size(), 9u);
    // The linked event sees its partner at step 1 in the same frame (it runs after it).
    EXPECT_EQ(step_of(linked), 1);
    EXPECT_EQ(h.read32(kPlayState), linked_event_play_state);
    EXPECT_EQ(items(), (std::vector<uint32_t>{1}));

    // The stop's entry travels until count 12; its sound at count 8.
    frames_until(frame, [&] { return step_of(stop) == 2; }, 40, "the path stop");
    EXPECT_EQ(count_of(stop), 12);
    EXPECT_EQ(mode_of(entry_of(stop)), scene_mode_hold);
    EXPECT_EQ(played(), (std::vector<uint32_t>{path_stop_sound}));
    // The gate's own entry goes on to count 20, then stops with its sound.
    frames_until(frame, [&] { return step_of(gate) == 3; }, 40, "the path gate");
    EXPECT_EQ(count_of(gate), 20);
    EXPECT_EQ(mode_of(entry_of(gate)), scene_mode_hold);
    size_t gate_sounds = 0;
    for (const auto& c : svc->of(res_play_sound_at)) gate_sounds += c.args[0] == 0x40 && c.args[1] == entry_of(gate);
    EXPECT_EQ(gate_sounds, 1u);

    // The breakable object: a state every second frame - 4, then the counter (just cleared)
    // and the limit its list overlays - and destroyed at the -1.
    frames_until(frame, [&] { return step_of(breakable) == 2; }, 40, "the breakable object");
    std::vector<uint32_t> states;
    for (const auto& c : h.calls_to(res_set_instance_state)) states.push_back(c.a[1]);
    EXPECT_EQ(states, (std::vector<uint32_t>{4, 0, 2}));
    EXPECT_EQ(svc->bodies->vibrations.size(), 1u);

    // The step-1 event starts its script once the resident program puts it at step 1.
    EXPECT_EQ(step_of(on_step), 0);
    set16(on_step + task_rec::step, 1);
    svc->run_frame();
    EXPECT_EQ(step_of(on_step), 2);

    // The sinking box: the player steps in, then the resident program starts the sink.
    const uint32_t ms = svc->scene_model(7);
    set16(ms + scene_model_rec::flag_16, -1);
    set_player(0, -50, 0);
    svc->run_frame();
    EXPECT_EQ(flag16(ms), 0);
    set16(sink + task_rec::step, 1);
    const unsigned n = frames_until(frame, [&] { return step_of(sink) == 2; }, 20, "the sinking box");
    EXPECT_EQ(n, 5u) << "timer 0 to 160, past 128";
    EXPECT_EQ(get16(svc->scene_entry(7) + scene_entry_rec::pos + 2), 4 * 32);
    EXPECT_EQ(scripts_of(22), 3u) << "from timer 64 on";

    // The link-flag start has started its script in every frame so far; cleared, it rests.
    EXPECT_EQ(scripts_of(23), svc->frames);
    set16(by_link + task_rec::link, 0);
    svc->run_frame();
    EXPECT_EQ(step_of(by_link), 0);
    EXPECT_EQ(scripts_of(23), svc->frames - 1);

    // The height start rested every frame; its flag set for one frame raises E and its model
    // once, with its script.
    const uint32_t er = svc->scene_entry(6);
    EXPECT_EQ(step_of(raise), 0);
    EXPECT_EQ(get16(er + 0x14), 1);
    set16(raise + task_rec::link, 1);
    svc->run_frame();
    set16(raise + task_rec::link, 0);
    svc->run_frames(2);
    EXPECT_EQ(scripts_of(24), 1u);
    EXPECT_EQ(get16(er + scene_entry_rec::pos + 2), 60);
    EXPECT_EQ(get16(svc->scene_model(6) + scene_model_rec::pos + 2), -40);
    EXPECT_EQ(step_of(raise), 0);
}

}  // namespace
