// The host's actor library: the frame driver and the stand-ins whose logic the area tests
// lean on (timer, animation step, registration, removal, begin-frame reports, spheres and
// contact, scripted answers, points copied at the call, the model marker in the table).
#include <cstdint>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/psxhost_gtest.h"

using namespace psxhost;

namespace {

constexpr uint32_t kRootA = 0x80170000;   // stand-ins as kind roots, walkers and task handlers
constexpr uint32_t kRootB = 0x80170100;
constexpr uint32_t kWalker = 0x80170200;
constexpr uint32_t kTask = 0x80170300;

class ActorHostTest : public HostTest {
protected:
    void SetUp() override { svc = install_actor_services(h); }
    std::shared_ptr<ActorService> svc;
};

TEST_F(ActorHostTest, TimerArmsAndCountsDownInItsByte) {
    struct Case {
        uint32_t armed;
        std::vector<uint32_t> steps;   // v0 of the following steps
    };
    const Case cases[] = {
        {0, {0, 0}},
        {1, {0, 0}},
        {3, {2, 1, 0, 0}},
        {255, {254}},
    };
    uint32_t a = svc->place(2, kRootA);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.armed);
        h.call(res_run_actor_timer, {a, c.armed});
        EXPECT_EQ(h.read8(a + actor_rec::hit_count), c.armed);
        for (uint32_t want : c.steps) EXPECT_EQ(h.call(res_run_actor_timer, {a, 0xFFFFFFFF}), want);
    }
}

TEST_F(ActorHostTest, ActorStepTurnsTheHeadingWithinATurn) {
    struct Case {
        uint16_t heading;
        uint32_t step;
        uint16_t after;
    };
    const Case cases[] = {{0, 0x10, 0x10}, {4090, 0x10, 10}, {4095, 1, 0}, {100, 0xFFFFFFF0, 84}, {5, 0xFFFFFFF0, 4085}};
    uint32_t a = svc->place(2, kRootA);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        h.write16(a + actor_rec::heading, c.heading);
        h.call(res_apply_actor_step, {a, c.step});
        EXPECT_EQ(h.read16(a + actor_rec::heading), c.after);
    }
    ASSERT_EQ(svc->of(res_apply_actor_step).size(), 5u);
    h.call(res_set_actor_speed, {a, 18});
    const auto speed = svc->of(res_set_actor_speed);
    ASSERT_EQ(speed.size(), 1u);
    EXPECT_EQ(speed[0].args[0], a);
    EXPECT_EQ(speed[0].args[1], 18u);
}

TEST_F(ActorHostTest, AnimationStepStopsAtTheLastFrameOfItsEntry) {
    uint32_t table = svc->anim_table({{0, 3}, {10, 12}});
    uint32_t a = svc->place(0, kRootA, {.state = 1, .anim_table = table});
    h.write8(a + actor_rec::anim, 1);
    h.write16(a + actor_rec::anim_frame, 10);
    std::vector<uint32_t> frames;
    for (int i = 0; i < 4; ++i) {
        h.call(res_step_actor_anim, {a});
        frames.push_back(h.read16(a + actor_rec::anim_frame));
    }
    EXPECT_EQ(frames, (std::vector<uint32_t>{11, 12, 12, 12}));
    h.write16(a + actor_rec::anim_frame, 5);
    h.call(res_step_actor_anim_to, {a, 6});
    h.call(res_step_actor_anim_to, {a, 6});
    EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 6u);
}

TEST_F(ActorHostTest, FrameDriverCallsLiveRootsThenRoutinesThenTasksAndStopsAtRemoval) {
    std::vector<uint32_t> order;
    h.stand_in(kRootA, [&](Host& host) { order.push_back(host.arg(0)); });
    h.stand_in(kRootB, [&](Host& host) {
        order.push_back(host.arg(0));
        svc->note_removed(host.arg(0));   // as res_remove_actor on itself
    });
    h.stand_in(kWalker, [&](Host&) { order.push_back(kWalker); });
    h.stand_in(kTask, [&](Host& host) { order.push_back(host.arg(0)); });
    uint32_t a0 = svc->place(0, kRootA);
    uint32_t a3 = svc->place(3, kRootB);
    uint32_t t1 = svc->place_task(1, kTask);
    EXPECT_EQ(h.call(res_register_routine, {kWalker}), 1u);
    EXPECT_EQ(h.call(res_register_routine, {kWalker}), 0u);
    EXPECT_EQ(t1, svc->tasks_base + 24);
    EXPECT_EQ(h.read8(a3 + actor_rec::index), 3u);

    svc->run_frames(2);
    EXPECT_EQ(order, (std::vector<uint32_t>{a0, a3, kWalker, t1, a0, kWalker, t1}));
    EXPECT_FALSE(svc->live(3));
    EXPECT_EQ(h.read32(gv_main + main_rec::frame_count), 2u);

    h.call(res_remove_actor, {a0, 1});
    order.clear();
    svc->run_frame();
    EXPECT_EQ(order, (std::vector<uint32_t>{kWalker, t1}));
}

TEST_F(ActorHostTest, FrameDriverCallsTheCameraControllerLastWithItsRecord) {
    constexpr uint32_t kCamera = 0x80170400;
    std::vector<uint32_t> order;
    h.stand_in(kRootA, [&](Host& host) { order.push_back(host.arg(0)); });
    h.stand_in(kCamera, [&](Host& host) { order.push_back(host.arg(0)); });
    h.stand_in(kTask, [&](Host& host) { order.push_back(host.arg(0)); });
    uint32_t a = svc->place(0, kRootA);
    uint32_t t = svc->place_task(0, kTask);
    svc->run_frame();
    EXPECT_EQ(order, (std::vector<uint32_t>{a, t})) << "no controller until one is set";

    const uint32_t rec = svc->set_camera(kCamera);
    ASSERT_NE(rec, 0u);
    EXPECT_EQ(h.read32(rec + camera_rec::eye), 0u);
    EXPECT_EQ(h.read32(rec + 0x7C), 0u);
    h.write16(rec + camera_rec::eye_y, 0x1234);
    EXPECT_EQ(svc->set_camera(kCamera), rec) << "one record, kept";
    EXPECT_EQ(h.read16(rec + camera_rec::eye_y), 0x1234u);
    EXPECT_GE(svc->anim_table({{1, 2}}), rec + 0x80) << "the data area goes on past the record";
    order.clear();
    svc->run_frames(2);
    EXPECT_EQ(order, (std::vector<uint32_t>{a, t, rec, a, t, rec}));

    svc->set_camera(0);
    order.clear();
    svc->run_frame();
    EXPECT_EQ(order, (std::vector<uint32_t>{a, t}));
}

TEST_F(ActorHostTest, FrameDriverStepsTheAnimationOfLiveActors) {
    h.stand_in(kRootA, [](Host&) {});
    h.stand_in(kRootB, [&](Host& host) { svc->note_removed(host.arg(0)); });
    uint32_t table = svc->anim_table({{2, 4}, {7, 8}});
    uint32_t held = svc->place(0, kRootA, {.anim_table = table});
    uint32_t looped = svc->place(1, kRootA, {.anim_table = table});
    uint32_t gone = svc->place(2, kRootB, {.anim_table = table});
    uint32_t none = svc->place(3, kRootA);
    h.write16(held + actor_rec::anim_frame, 2);
    h.write8(looped + actor_rec::anim, 1);
    h.write16(looped + actor_rec::anim_frame, 7);
    h.write16(gone + actor_rec::anim_frame, 2);
    h.write16(none + actor_rec::anim_frame, 5);
    std::vector<uint32_t> held_frames, looped_frames;
    svc->anim_step = ActorService::AnimStep::Hold;
    for (int i = 0; i < 4; ++i) {
        if (i == 2) svc->anim_step = ActorService::AnimStep::Loop;
        svc->run_frame();
        held_frames.push_back(h.read16(held + actor_rec::anim_frame));
        looped_frames.push_back(h.read16(looped + actor_rec::anim_frame));
    }
    EXPECT_EQ(held_frames, (std::vector<uint32_t>{3, 4, 2, 3}));      // held at 4, then looped
    EXPECT_EQ(looped_frames, (std::vector<uint32_t>{8, 8, 7, 8}));
    EXPECT_EQ(h.read16(gone + actor_rec::anim_frame), 2u);            // removed in its first call
    EXPECT_EQ(h.read16(none + actor_rec::anim_frame), 5u);            // no animation table
    svc->anim_step = ActorService::AnimStep::Off;
    svc->run_frame();
    EXPECT_EQ(h.read16(held + actor_rec::anim_frame), 3u);
}

TEST_F(ActorHostTest, BeginFrameWritesTheScriptedReport) {
    uint32_t a = svc->place(1, kRootA, {.flags = 0x8});
    h.write32(a + actor_rec::link, 0x30001234);
    svc->report(a, {.suspend = 2});
    svc->report(a, {.hit = true, .link_kind = 11});
    svc->report(a, {.link_kind = 6});

    h.call(res_actor_begin_frame, {a, 100});
    EXPECT_EQ(h.read8(a + actor_rec::suspend), 2u);
    EXPECT_EQ(h.read32(a + actor_rec::flags), 0x8u);
    h.call(res_actor_begin_frame, {a, 100});
    EXPECT_EQ(h.read8(a + actor_rec::suspend), 0u);
    EXPECT_EQ(h.read32(a + actor_rec::flags), 0x100008u);
    EXPECT_EQ(h.read32(a + actor_rec::link), 0xB0001234u);
    h.call(res_actor_begin_frame, {a, 100});
    EXPECT_EQ(h.read32(a + actor_rec::link), 0x60001234u);
    h.call(res_actor_begin_frame, {a, 100});   // nothing scripted: not suspended, rest kept
    EXPECT_EQ(h.read32(a + actor_rec::link), 0x60001234u);
    EXPECT_EQ(h.read32(a + actor_rec::flags), 0x100008u);
}

TEST_F(ActorHostTest, SpheresAreBodiesAndTouchAsScripted) {
    uint32_t a = svc->place(0, kRootA);
    h.set_reg(reg::a0, 0);
    uint32_t b0 = h.call(res_actor_add_sphere, {a, 150, 0xFFFFFF9C, 20, 300, 1, 0xFFFF8103});
    uint32_t b1 = h.call(res_actor_add_sphere, {a, 90, 0, 0, 0, 0, 0});
    EXPECT_NE(b0, b1);
    EXPECT_EQ(static_cast<int32_t>(h.read32(b0 + body_rec::pos)), -100);
    EXPECT_EQ(h.read32(b0 + body_rec::pos + 8), 300u);
    EXPECT_EQ(h.read16(b0 + body_rec::radius), 150u);
    EXPECT_EQ(h.read16(b0 + body_rec::class_b), 0x8103u);
    h.write32(a + actor_rec::sphere, b0);
    h.write32(a + actor_rec::sphere2, b1);
    svc->touching.insert(b1);
    EXPECT_EQ(h.call(res_actor_sphere_contact, {a, 0}), 0u);
    EXPECT_EQ(h.call(res_actor_sphere_contact, {a, 1}), 6u);
    // The second sphere routine hands out the next body the same way, marked as its own.
    uint32_t b2 = h.call(res_actor_add_sphere_alt, {a, 100, 5, 0xFFFFFFF6, 7, 0x201, 0x203});
    EXPECT_NE(b2, b1);
    EXPECT_EQ(static_cast<int32_t>(h.read32(b2 + body_rec::pos + 4)), -10);
    EXPECT_EQ(h.read16(b2 + body_rec::radius), 100u);
    EXPECT_EQ(h.read16(b2 + body_rec::class_a), 0x201u);
    ASSERT_EQ(svc->spheres.size(), 3u);
    EXPECT_FALSE(svc->spheres[1].alt);
    EXPECT_TRUE(svc->spheres[2].alt);
    EXPECT_EQ(svc->spheres[2].body, b2);
    h.write32(a + actor_rec::sphere, b2);
    svc->touching.insert(b2);
    EXPECT_EQ(h.call(res_actor_sphere_contact, {a, 0}), 6u);
}

// The point-record sphere routines hand out the next body too, the centre copied from the
// record at the call (the record may change after), _atc keeping its class word.
TEST_F(ActorHostTest, PointRecordSpheresCopyTheirCentre) {
    uint32_t a = svc->place(0, kRootA);
    const uint32_t rec = 0x801E0000;
    h.write16(rec, 0xFF9C);
    h.write16(rec + 2, 20);
    h.write16(rec + 4, 300);
    uint32_t b0 = h.call(res_actor_add_sphere_at, {a, rec, 0xC8});
    h.write16(rec, 7);
    uint32_t b1 = h.call(res_actor_add_sphere_atc, {a, rec, 0x104, 0x201});
    EXPECT_NE(b0, b1);
    EXPECT_EQ(static_cast<int32_t>(h.read32(b0 + body_rec::pos)), -100);
    EXPECT_EQ(h.read32(b0 + body_rec::pos + 4), 20u);
    EXPECT_EQ(h.read32(b0 + body_rec::pos + 8), 300u);
    EXPECT_EQ(h.read16(b0 + body_rec::radius), 0xC8u);
    EXPECT_EQ(h.read32(b1 + body_rec::pos), 7u);
    EXPECT_EQ(h.read16(b1 + body_rec::radius), 0x104u);
    EXPECT_EQ(h.read16(b1 + body_rec::class_a), 0x201u);
    ASSERT_EQ(svc->spheres.size(), 2u);
    EXPECT_EQ(svc->spheres[0].routine, res_actor_add_sphere_at);
    EXPECT_EQ(svc->spheres[0].at, (ActorService::Point{-100, 20, 300}));
    EXPECT_EQ(svc->spheres[1].routine, res_actor_add_sphere_atc);
    EXPECT_EQ(svc->spheres[1].actor, a);
    h.write32(a + actor_rec::sphere, b1);
    svc->touching.insert(b1);
    EXPECT_EQ(h.call(res_actor_sphere_contact, {a, 0}), 6u);
    // The cone test of another actor answers as scripted.
    svc->answer(res_test_other_in_view, {1});
    EXPECT_EQ(h.call(res_test_other_in_view, {a, 0xB4, 0, 0}), 1u);
    EXPECT_EQ(h.call(res_test_other_in_view, {a, 0xB4, 0, 0}), 0u);
    EXPECT_EQ(svc->of(res_test_other_in_view).at(0).args[1], 0xB4u);
}

TEST_F(ActorHostTest, AnswersComeFromTheScriptThenOtherwise) {
    svc->answer(res_test_player_in_view, {1, 0});
    svc->otherwise[res_test_player_in_view] = 7;
    EXPECT_EQ(h.call(res_test_player_in_view, {0, 1, 2, 3}), 1u);
    EXPECT_EQ(h.call(res_test_player_in_view, {0, 1, 2, 3}), 0u);
    EXPECT_EQ(h.call(res_test_player_in_view, {0, 1, 2, 3}), 7u);
    EXPECT_EQ(h.call(res_find_actor_by_type, {34, 1}), 0xFFFFFFFFu);   // none in the table
    svc->place(4, kRootA, {.type = 34});
    svc->place(6, kRootA, {.type = 34});
    EXPECT_EQ(h.call(res_find_actor_by_type, {34, 1}), 4u);
    h.call(res_remove_actor, {actor_slot(4), 0});
    EXPECT_EQ(h.call(res_find_actor_by_type, {34, 1}), 6u);
    svc->answer(res_find_actor_by_type, {9});
    EXPECT_EQ(h.call(res_find_actor_by_type, {34, 1}), 9u);
    EXPECT_EQ(h.call(res_get_actor_floor, {0, 0, 0, 0}), 0u);
    svc->answer(res_turn_actor_toward, {1});
    uint32_t a = svc->place(0, kRootA);
    h.call(res_turn_actor_toward, {a, 10, 20, 0, 4096});
    EXPECT_EQ(h.read16(a + actor_rec::move_result), 1u);
    h.call(res_turn_actor_toward, {a, 10, 20, 0, 4096});
    EXPECT_EQ(h.read16(a + actor_rec::move_result), 0u);
}

TEST_F(ActorHostTest, RecordsKeepOnlyTheArgumentsAndPointsAsAtTheCall) {
    const uint32_t pt = 0x801F0000;
    h.write16(pt, 5);
    h.write16(pt + 2, 0xFFFE);
    h.write16(pt + 4, 9);
    h.set_reg(reg::a2, 0xDEAD);   // stale
    h.call(res_play_actor_sound, {gv_actor_table, 0x4D, 0xDEAD, 0xBEEF});
    EXPECT_EQ(h.call(res_start_loop_sound, {0x7001, 0x1000, pt}), 1u);
    EXPECT_EQ(h.call(res_start_loop_sound, {0x7002, 0x1000, pt}), 2u);
    h.call(res_spawn_marker, {pt, 2, 1, 0xBEEF});
    h.write16(pt, 77);
    auto played = svc->of(res_play_actor_sound);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].args[1], 0x4Du);
    EXPECT_EQ(played[0].args[2], 0u);
    auto loops = svc->of(res_start_loop_sound);
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[0].points.at(0), (ActorService::Point{5, -2, 9}));
    auto markers = svc->of(res_spawn_marker);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].points.at(0), (ActorService::Point{5, -2, 9}));
    EXPECT_EQ(markers[0].args[2], 1u);
    EXPECT_EQ(markers[0].args[3], 0u) << "three arguments";
    h.call(res_mark_point, {0xFFFF8000, 1, 0x7FFF});
    EXPECT_EQ(svc->of(res_mark_point).at(0).points.at(0), (ActorService::Point{-32768, 1, 32767}));
}

TEST_F(ActorHostTest, ModelDrawLinksAMarkerAtItsDepth) {
    svc->place(0, kRootA);
    h.stand_in(kRootA, [](Host&) {});
    svc->run_frame();   // empties buffer 0's table and sets the packet cursor
    uint32_t ot = gv_main + main_rec::buf + frame_buf_rec::ot;
    svc->model_depth = 7;
    h.call(res_draw_model, {ot, gv_model_view, 0x80145000});
    auto prims = walk_frame(h, 0);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0].ot_entry, 7);
    EXPECT_EQ(prims[0].words.at(0), 0x00145000u);
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), svc->packet_area[0] + 8);
}

}  // namespace

namespace {

// res_get_model_point writes the scripted point for the two keys into the entry at a3, else the
// actor's position (the low halves of its words); the point written is recorded.
TEST_F(ActorHostTest, ModelPointWrittenIntoTheEntry) {
    const uint32_t a = svc->place(1, kRootA);
    h.write32(a + actor_rec::pos, static_cast<uint32_t>(-70000));
    h.write32(a + actor_rec::pos + 4, 12);
    h.write32(a + actor_rec::pos + 8, 0x10005);
    const uint32_t entry = 0x80171000;
    h.call(res_get_model_point, {a, 3, 0xFFFFFFFF, entry});
    EXPECT_EQ(static_cast<int16_t>(h.read16(entry)), static_cast<int16_t>(-70000 & 0xFFFF));
    EXPECT_EQ(h.read16(entry + 2), 12u);
    EXPECT_EQ(h.read16(entry + 4), 5u);
    svc->model_point = [](uint32_t, int16_t ka, int16_t kb) { return StageService::Point{ka, kb, ka + kb}; };
    h.call(res_get_model_point, {a, 3, 0xFFFFFFFF, entry});
    EXPECT_EQ(h.read16(entry), 3u);
    EXPECT_EQ(static_cast<int16_t>(h.read16(entry + 2)), -1) << "the keys are s16";
    EXPECT_EQ(h.read16(entry + 4), 2u);
    EXPECT_EQ(svc->of(res_get_model_point).back().points.at(0), (StageService::Point{3, -1, 2}));
}

}  // namespace
