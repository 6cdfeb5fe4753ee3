// area21 over real frames: the library's frame driver calls each task's step routine once
// per frame after its set-up, as the resident task runner does. The event task waits for its
// statuses, runs the transition and starts its two scripts; the barrier task keeps its hum and
// bodies until the task it is linked to reaches step 2; the hooks answer as the statuses go;
// and all of it at once, the barrier linked to the event task.
#include <cstdint>
#include <vector>

#include "tests/area21/area21_fixture.h"
#include "tests/support/frames_until.h"

using namespace psxhost;
using namespace a21test;

namespace {

class Area21Flow : public A21Test {
protected:
    // The event task as task 2 on scene entry 4, its scripts 5 and 6, set up.
    uint32_t event_task() {
        const uint32_t t = svc->place_task(2, event_task_step);
        set16(t + task_rec::entry, 4);
        set16(t + task_rec::link, 0);
        set16(t + task_rec::arg_0e, 5);
        set16(t + task_rec::arg_10, 6);
        svc->scene_entry(4);
        EXPECT_EQ(h.call(event_task_init, {t}), 0u);
        return t;
    }
};

TEST_F(Area21Flow, EventTaskToItsScripts) {
    const uint32_t t = event_task();
    const uint32_t e = svc->scene_entry(4);
    EXPECT_EQ(step_of(t), 0);
    auto frame = [this] { svc->run_frame(); };

    // Nothing until both statuses, the byte and the player's class hold.
    status(5, {5});
    status(4, {4});
    h.write8(kReadyByte, 3);
    h.write32(kMotion, 0x10);
    svc->run_frames(3);
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(h.calls_to(res_query_status).size(), 6u);
    status(4, {5});
    svc->stage->busy_results = {1, 1, 1};
    svc->run_frame();
    EXPECT_EQ(step_of(t), 1);
    EXPECT_TRUE(marked(e));
    // The transition runs three frames, then the fade back.
    const unsigned n = frames_until(frame, [&] { return step_of(t) == 3; }, 10, "the transition's end");
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(svc->audio->audio_fades, (std::vector<std::array<uint32_t, 2>>{{2, 0x28}, {0, 0}}));
    // The scripts once status 8 is 5; then the task idles.
    status(8, {0, 0, 5});
    frames_until(frame, [&] { return step_of(t) == 5; }, 10, "the scripts");
    expect_calls(h.calls_to(res_start_script), {{res_start_script, {5, t}}, {res_start_script, {6, t}}});
    h.clear_records();
    svc->run_frames(5);
    EXPECT_TRUE(h.call_sequence().empty()) << "step 5 is idle";
    EXPECT_EQ(h.calls_to(res_start_transition).size(), 0u);
}

TEST_F(Area21Flow, BarrierLivesWhileItsLinkedTaskRuns) {
    const uint32_t linked = task(6);
    set16(linked + task_rec::step, 1);
    const uint32_t t = svc->place_task(3, barrier_step);
    set16(t + task_rec::link, 6);
    svc->audio->next_handle = 0x21;
    EXPECT_EQ(h.call(barrier_init, {t}), 0u);
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(get16(t + task_rec::work_16), 0x21);

    // Three frames outside the box, then four with the player walking along the barrier.
    set_player(0, 0, 0);
    svc->run_frames(3);
    EXPECT_EQ(h.calls_to(res_run_pool_entry).size(), 30u);
    EXPECT_EQ(h.calls_to(res_move_sound).size(), 3u);
    EXPECT_TRUE(svc->bodies->links.empty());
    const int32_t zs[] = {-0x300, -0x500, -0x6D0, -0x701};
    for (int32_t z : zs) {
        set_player(0xD80, -20, z);
        svc->run_frame();
    }
    ASSERT_EQ(svc->bodies->links.size(), 3u) << "one body a frame inside the box";
    EXPECT_EQ(static_cast<int32_t>(h.read32(svc->bodies->links[0].body + body_rec::pos + 8)), -0x340);
    EXPECT_EQ(static_cast<int32_t>(h.read32(svc->bodies->links[1].body + body_rec::pos)), 0xDC0);
    EXPECT_EQ(static_cast<int32_t>(h.read32(svc->bodies->links[2].body + body_rec::pos + 8)), -0x690);
    // The linked task reaches step 2: the hum stops and the barrier idles.
    set16(linked + task_rec::step, 2);
    h.clear_records();
    svc->run_frames(3);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_stop_sound}));
    EXPECT_EQ(svc->audio->loops_stopped.size(), 1u);
    EXPECT_EQ(svc->audio->loops_stopped[0].handle, 0x21u);
}

TEST_F(Area21Flow, HooksFollowTheStatuses) {
    constexpr uint32_t rec = 0x80171000;
    h.write32(kRec40Word, rec);
    status(hook_word_status, {5, 5, 3});
    status(hook_flag_status, {1, 5, 5});
    std::vector<uint32_t> words, flags;
    for (int frame = 0; frame < 3; ++frame) {
        h.write32(rec + hook_word_offset, 0);
        h.call(hook_status_word, {});
        h.call(hook_nothing, {});
        h.call(hook_status_flag, {});
        words.push_back(h.read32(rec + hook_word_offset));
    }
    for (const auto& c : h.calls_to(res_set_flag)) flags.push_back(c.a[0]);
    EXPECT_EQ(words, (std::vector<uint32_t>{0, 0, 4}));
    EXPECT_EQ(flags, (std::vector<uint32_t>{0, 1, 1}));
}

// The whole module at once: the barrier linked to the event task hums while the event waits,
// stops once the transition has put the event task past step 1, and the flag hook follows
// status 8, which also lets the scripts start.
TEST_F(Area21Flow, EventTaskEndsTheBarrierWhileTheHooksAnswer) {
    const uint32_t ev = event_task();
    const uint32_t bar = svc->place_task(3, barrier_step);
    set16(bar + task_rec::link, 2);
    svc->audio->next_handle = 0x21;
    EXPECT_EQ(h.call(barrier_init, {bar}), 0u);
    constexpr uint32_t rec = 0x80171000;
    h.write32(kRec40Word, rec);
    status(hook_word_status, {3});
    status(5, {5});
    status(4, {5});
    status(8, {0});
    h.write8(kReadyByte, 3);
    h.write32(kMotion, 0x20);
    set_player(0xD80, -20, -0x500);                   // in the barrier's box
    svc->stage->busy_results = {1, 1};
    psxhost::Recorded<uint32_t> flags{"the flags the hooks set, a frame each"};
    auto frame = [&] {
        svc->run_frame();
        h.call(hook_status_word, {});
        h.call(hook_nothing, {});
        h.call(hook_status_flag, {});
        flags.push_back(h.calls_to(res_set_flag).back().a[0]);
    };

    frame();
    EXPECT_EQ(step_of(ev), 1) << "everything held on the first frame";
    EXPECT_EQ(svc->bodies->links.size(), 1u) << "the barrier ran too, the event still below step 2";
    frames_until(frame, [&] { return step_of(ev) == 3; }, 10, "the transition's end");
    const size_t bodies = svc->bodies->links.size();
    frame();
    EXPECT_EQ(step_of(bar), 1) << "the linked task reached step 2 or more: the hum stopped";
    EXPECT_EQ(svc->audio->loops_stopped.size(), 1u);
    EXPECT_EQ(svc->audio->loops_stopped[0].handle, 0x21u);
    EXPECT_EQ(svc->bodies->links.size(), bodies) << "no body once idle";
    EXPECT_EQ(step_of(ev), 3) << "waiting for status 8";
    status(8, {5});
    frame();
    EXPECT_EQ(step_of(ev), 5);
    EXPECT_EQ(h.calls_to(res_start_script).size(), 2u);
    EXPECT_EQ(flags.back(), 1u);
    flags.pop_back();
    for (uint32_t f : flags) EXPECT_EQ(f, 0u) << "status 8 was not 5 before";
    EXPECT_EQ(h.read32(rec + hook_word_offset), hook_word_value);
}

}  // namespace
