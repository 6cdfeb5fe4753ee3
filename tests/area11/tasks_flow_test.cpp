// area11's four mechanisms over real frames from their set-up on, the host's frame driver
// calling their step routines once per frame (area11 loaded alone): the progress mechanism
// started from outside and running to its limit, the tipping model fired by its linked task
// and coming to rest, the rotating blade turning past the player, the delayed mode switch
// counting, then sending its entry along its path and firing at its path count; and the
// falling sprites from their filler in the same frames.
#include <cstdint>
#include <string>
#include <vector>

#include "guest/records.h"
#include "host/testing/gpu_packets.h"
#include "tests/area11/task_fixture.h"
#include "tests/support/drip_draw.h"
#include "tests/support/frames_until.h"

using namespace psxhost;
using namespace a11test;

namespace {

constexpr uint32_t kSpritesRoutine = 0x8013D15C, kSpritesFiller = 0x8013D000, kSpriteRecords = 0x801414F0;

class TasksFlow : public A11TaskTest {
protected:
    int16_t word(uint32_t at) { return get16(at); }
};

// Step 0 reports every frame; the step set to 1 from outside starts the movement with its
// sound; the progress climbs by its increment to the limit, the phase turning 14 past half,
// and step 2 holds it; a new set-up starts over.
TEST_F(TasksFlow, ProgressRunsToItsLimit) {
    const uint32_t t = task(1), e = entry(2);
    set16(t + task_rec::entry, 2);
    set16(t + task_rec::arg_0a, 100);
    set16(t + task_rec::arg_0e, 30);
    set16(t + task_rec::arg, 9);
    svc->otherwise[res_task_bind_entry] = 0x44;
    h.call(a11_progress_setup, {t});
    svc->place_task(1, a11_progress_step);
    svc->run_frames(3);
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(word(e + 0x14), 6);
    EXPECT_EQ(word(e + 0x10), 0x44);
    EXPECT_TRUE(one_shots().empty());
    set16(t + task_rec::step, 1);                         // something outside starts it
    std::vector<int16_t> progress;
    frames_until([&] { svc->run_frame(); progress.push_back(word(t + task_rec::work_16)); },
                 [&] { return step_of(t) == 2; }, 10, "the limit");
    EXPECT_EQ(progress, (std::vector<int16_t>{30, 60, 90, 100}));
    EXPECT_EQ(word(e + 0x14), 14);
    EXPECT_EQ(one_shots(), (std::vector<uint32_t>{a11_progress_sound}));
    svc->run_frames(3);
    EXPECT_EQ(word(t + task_rec::work_16), 100);
    const auto updates = svc->of(res_task_update_entry);
    ASSERT_EQ(updates.size(), 3u + 4u + 3u) << "one report every frame";
    EXPECT_EQ(updates.back().args[2], 100u);
    h.call(a11_progress_setup, {t});
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(word(t + task_rec::work_16), 0);
}

// Waiting until the linked task's timer leaves 0, then tipping by its speed a frame with the
// sound at 3 x the speed, at rest at a quarter turn with the entry reshaped.
TEST_F(TasksFlow, TippingModelFallsWhenItsLinkFires) {
    const uint32_t t = task(2), link = task(3), e = entry(1), m = model(0);
    set16(t + task_rec::entry, 1);
    set16(t + task_rec::work, 3);
    set16(t + task_rec::arg, 0);
    set16(t + task_rec::link, 0x90);
    set16(e + 0x00, 600);
    set16(e + 0x06, 0x20);
    set16(e + 0x08, 0x100);
    set16(e + scene_entry_rec::flags, 0x8001);
    h.call(a11_tip_setup, {t});
    svc->place_task(2, a11_tip_step);
    svc->run_frames(4);
    EXPECT_EQ(step_of(t), a11_tip_wait_step);
    set16(link + task_rec::timer, 1);                     // the linked task fires
    svc->run_frame();
    EXPECT_EQ(step_of(t), a11_tip_moving_step);
    std::vector<int16_t> angles;
    std::vector<size_t> sounds_then;
    frames_until([&] { svc->run_frame(); angles.push_back(word(t + task_rec::timer)); sounds_then.push_back(one_shots().size()); },
                 [&] { return step_of(t) == a11_tip_rest_step; }, 20, "the rest");
    EXPECT_EQ(angles, (std::vector<int16_t>{0x90, 0x120, 0x1B0, 0x240, 0x2D0, 0x360, 0x3F0, 0x400}));
    EXPECT_EQ(sounds_then, (std::vector<size_t>{0, 0, 1, 1, 1, 1, 1, 1})) << "the sound in the third tipping frame";
    EXPECT_EQ(rotation(matrix_of(m)), rotation_of(0, 0, -0x400));
    EXPECT_EQ(word(e + 0x00), 600 - 0x20 + 0x40);
    EXPECT_EQ(word(e + 0x06), 0x40);
    EXPECT_EQ(word(e + 0x08), 0x140);
    EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0x0001u);
    svc->run_frames(3);
    EXPECT_EQ(word(t + task_rec::timer), 0x400) << "at rest";
}

// The blade turns 0x80 a frame; res_task_calc_vector reports a blade through the player when
// its angle is within 0x40 of a quarter turn (-0x400 negated); each blade passes once a turn,
// and every such frame puts one body beside the player into list 6.
TEST_F(TasksFlow, BladeHitsThePlayerAsItPasses) {
    const uint32_t t = task(4), m = model(2);
    set16(t + task_rec::arg, 2);
    set16(t + task_rec::arg_0a, 0x80);
    set16(t + task_rec::arg_0e, 400);
    set16(t + task_rec::arg_10, 50);
    set16(t + task_rec::work, 300);
    set16(m + scene_model_rec::pos, 1000);
    h.write32(gv_player + actor_rec::pos, 1100);
    svc->calc_vector = [](const ActorService::Point&, const ActorService::Point&, int16_t g) {
        const int d = (-g) - 0x400;
        return ActorService::CalcVector{static_cast<uint32_t>(d < 0 ? -d : d), 0, 0, 100};
    };
    svc->place_task(4, a11_blade_task);
    std::vector<int> hit_frames;
    for (int f = 1; f <= 32; ++f) {
        const size_t before = svc->bodies->links.size();
        svc->run_frame();
        if (svc->bodies->links.size() > before) hit_frames.push_back(f);
    }
    // Angles 0x80 f (kept within a turn): blade 0 at 0x400 (f 8), blade 1 at 0x400 - 0x400 = 0
    // and 0x1000 (f 0 and 32): the 0x40 window holds only the exact quarter.
    EXPECT_EQ(hit_frames, (std::vector<int>{8, 32}));
    ASSERT_EQ(svc->bodies->links.size(), 2u);
    for (const auto& l : svc->bodies->links) {
        EXPECT_EQ(l.list, 6u);
        EXPECT_EQ(static_cast<int32_t>(h.read32(l.body + body_rec::pos)), 1100 - 64);
    }
    EXPECT_EQ(get16(t + task_rec::timer), 0x1000);
    EXPECT_EQ(rotation(matrix_of(m)), rotation_of(0x1000, 0, 0));
}

// The switch counts its delay, marks its model and puts its entry on its path; the resident
// path step then raises the entry's path count frame by frame, and the effect with its two
// sounds comes in the frame that finds it at 2n + 1, and again after the jump point.
TEST_F(TasksFlow, ModeSwitchSendsItsEntryAndFiresAtItsCount) {
    const uint32_t t = task(5), e = entry(3), m = model(1);
    set16(t + task_rec::entry, 3);
    set16(t + task_rec::link, 4);                         // the delay
    set16(t + task_rec::arg_0a, 2);
    set16(t + task_rec::arg, 2);                          // fires at path count 5
    set16(e + scene_entry_rec::model, 1);
    set16(e + scene_entry_rec::flags, 0x0001);
    set16(e + scene_entry_rec::target, 0);
    const uint32_t p0 = svc->path_point(0), p1 = svc->path_point(1);
    set16(p0 + path_point_rec::duration, 3);              // a leg of 6 steps
    set16(p0 + path_point_rec::next, 1);
    set16(p1 + path_point_rec::duration, 0);              // a jump point
    set16(p1 + path_point_rec::next, 0);
    svc->place_task(5, a11_mode_switch);
    std::vector<int> fired;
    for (int f = 1; f <= 20; ++f) {
        const size_t before = h.calls_to(res_emit_effect_at).size();
        svc->run_frame();
        if (f <= 4) {
            EXPECT_EQ(step_of(t), 0) << f;
        }
        if (h.calls_to(res_emit_effect_at).size() > before) fired.push_back(f);
    }
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(get16(m + scene_model_rec::flag_16), -1);
    EXPECT_EQ(h.read16(e + scene_entry_rec::flags) & 0xF, 2u);
    // Switched in frame 5; path counts 1, 2, ... from frame 6, 5 in frame 10; the leg ends at
    // 6 and the jump point sets the count to 0, so the next 5 comes 6 frames later.
    EXPECT_EQ(fired, (std::vector<int>{10, 16}));
    expect_calls(h.calls_to(res_play_sound_at), {{res_play_sound_at, {0x4D, e}}, {res_play_sound_at, {0x5F, e}},
                                                 {res_play_sound_at, {0x4D, e}}, {res_play_sound_at, {0x5F, e}}});
}

// All four mechanisms and the falling sprites in the same frames: the filler lays out the
// sprites, which the resident program draws every frame beside the tasks.
TEST_F(TasksFlow, SpritesFallBesideTheMechanisms) {
    set_drip_projection(h);
    h.write32(gv_main + main_rec::buf_index, 0);
    h.write32(gv_main + main_rec::effect_data, kDripEffectBlock);
    svc->stage->floor_height = [](int32_t, int32_t y, int32_t) { return y - 512 + 300; };
    write_drip_block(h, 1);
    write_drip_point(h, 0, -200, -100, 2000, 4);
    EXPECT_EQ(h.call(kSpritesFiller, {}), 0u);
    ASSERT_EQ(h.read8(kSpriteRecords + 0x400), 1u);
    svc->registered.push_back(kSpritesRoutine);
    const uint32_t tp = task(1), tt = task(2), tb = task(4), ts = task(5);
    set16(tp + task_rec::entry, 2);
    set16(tp + task_rec::arg_0a, 50);
    set16(tp + task_rec::arg_0e, 10);
    set16(tt + task_rec::entry, 1);
    set16(tt + task_rec::work, 6);
    set16(tt + task_rec::link, 0x200);
    set16(tb + task_rec::arg, 2);
    set16(tb + task_rec::arg_0a, 0x100);
    set16(ts + task_rec::entry, 3);
    set16(ts + task_rec::link, 2);
    set16(entry(3) + scene_entry_rec::target, -1);
    h.call(a11_progress_setup, {tp});
    h.call(a11_tip_setup, {tt});
    set16(tp + task_rec::step, 1);
    set16(task(6) + task_rec::timer, 1);                  // the tipping model's link has fired
    svc->place_task(1, a11_progress_step);
    svc->place_task(2, a11_tip_step);
    svc->place_task(4, a11_blade_task);
    svc->place_task(5, a11_mode_switch);
    std::vector<std::string> sprite;
    for (int f = 0; f < 12; ++f) {
        svc->run_frame();
        std::string what = "-";
        for (const GpuPrim& p : walk_ot(h, kDripOt0, 2048))
            if (p.code == 0x2E) what = p.color == 0x5A3728u ? "fall" : p.color == 0x6E4B3Cu ? "land" : "?";
        sprite.push_back(what);
    }
    EXPECT_EQ(sprite, (std::vector<std::string>{"fall", "fall", "fall", "fall", "fall", "land", "land", "land", "-", "-",
                                                 "-", "-"}));
    EXPECT_EQ(step_of(tp), 2);
    EXPECT_EQ(get16(tp + task_rec::work_16), 50);
    EXPECT_EQ(step_of(tt), a11_tip_rest_step);
    EXPECT_EQ(get16(tb + task_rec::timer), 0xC00);
    EXPECT_EQ(step_of(ts), 1);
}

}  // namespace
