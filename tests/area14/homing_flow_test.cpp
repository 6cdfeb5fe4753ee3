// area14's camera, chaser actor and satellites over real frames (area14 loaded alone, the
// host's frame driver calling the update routines and the camera controller):
//   - the camera handing over and steering as the player walks in and out;
//   - the chaser from its set-up on: hovering, the chase with its looping sound and trail,
//     the countdown's detonation (one blast, one removal, the sound stopped), or its
//     destruction by a contact of link kind 0xB;
//   - the satellites driven by the hub frame by frame (records grown as the owner grows them,
//     the owner turning): circling, launched on the aim line one after another, homing in,
//     detonating at the fuse's end or on a contact, and destroyed by a hit, which hands the
//     launch on.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tests/area14/homing_fixture.h"
#include "tests/support/frames_until.h"

using namespace psxhost;
using namespace a14test;

namespace {

class CameraFlow : public HomingTest {
protected:
    void SetUp() override {
        HomingTest::SetUp();
        svc->set_camera(a14_camera);
    }
    void focus(int16_t x, int16_t y, int16_t z) {
        set16(gv_sp_player_pos, x);
        set16(gv_sp_player_pos + 2, y);
        set16(gv_sp_player_pos + 4, z);
    }
    std::vector<uint8_t> modes() {
        std::vector<uint8_t> m;
        for (uint32_t a : {0x800E6912u, 0x800E690Fu, 0x800E6910u}) m.push_back(static_cast<uint8_t>(h.read8(a)));
        return m;
    }
};

// Over real frames: the player walking in toward the reference point hands the camera over
// when he comes nearer than 2560, and it is steered again once he walks away.
TEST_F(CameraFlow, FramesSwitchWithTheDistance) {
    svc->stage->anchor_x = 0;
    svc->stage->anchor_z = 0;
    const int16_t xs[] = {4000, 2561, 2560, 2559, 0, 2559, 3000};
    const bool steers[] = {true, true, true, false, false, false, true};
    for (unsigned f = 0; f < 7; ++f) {
        SCOPED_TRACE(f);
        focus(xs[f], -100, 0);
        const size_t eases = h.calls_to(res_ease_camera_eye).size();
        svc->run_frame();
        EXPECT_EQ(h.calls_to(res_ease_camera_eye).size() - eases, steers[f] ? 1u : 0u);
        EXPECT_EQ(modes(), (std::vector<uint8_t>(3, steers[f] ? 0 : 1)));
    }
    EXPECT_EQ(svc->frames, 7u);
}

class ChaserFlow : public HomingTest {
protected:
    void SetUp() override {
        HomingTest::SetUp();
        place_chaser(0, 1000, 0, 2000, true);             // its first frame sets it up
        set16(actor + actor_rec::home, 1000);
        set16(actor + actor_rec::home + 2, 0);
        set16(actor + actor_rec::home + 4, 2000);
        set16(actor + actor_rec::work_vec, 4096);         // heading along x
        player_at(3000, 2000, 2000);                      // far below
        svc->otherwise[res_test_player_near_point] = 0;
    }
    void frame() { svc->run_frame(); }
    bool live() const { return svc->live(1); }
    size_t blasts() const {
        size_t n = 0;
        for (const auto& s : svc->spheres) n += s.radius == blast_radius;
        return n;
    }
};

TEST_F(ChaserFlow, HoversChasesAndDetonatesAtTheCountdownsEnd) {
    svc->run_frames(3);
    EXPECT_EQ(state(), chaser_hover);
    EXPECT_EQ(pos(1), -300);
    EXPECT_EQ(h.calls_to(chaser_setup).size(), 1u);
    EXPECT_EQ(h.calls_to(res_patrol_actor_home).size(), 3u);

    player_at(3000, -100, 2000);                          // within 511 in height
    frame();
    EXPECT_EQ(state(), chaser_chase);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 70u);
    ASSERT_EQ(loops_started(*svc).size(), 1u);
    const uint32_t handle = loops_started(*svc)[0];

    // 70 frames of the countdown: 35 a frame along x, climbing toward 50 above the player.
    svc->run_frames(70);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 0u);
    EXPECT_EQ(pos(0), 1000 + 70 * 35);
    EXPECT_LT(std::abs(pos(1) + 150), 13);                 // 50 above the player, within 12
    EXPECT_EQ(h.calls_to(res_spawn_effect_group).size(), 140u);
    EXPECT_TRUE(live());

    frame();                                              // the countdown is over
    EXPECT_EQ(blasts(), 1u);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{actor}));
    EXPECT_EQ(loops_stopped(*svc), (std::vector<uint32_t>{handle}));
    EXPECT_EQ(h.calls_to(chaser_chase_step).size(), 70u);  // none after the blast
    EXPECT_FALSE(live());
    svc->run_frames(2);
    EXPECT_EQ(blasts(), 1u);
    EXPECT_EQ(h.calls_to(res_actor_begin_frame).size(), 75u);   // not called once removed
}

TEST_F(ChaserFlow, DestroyedByAHitWhileChasing) {
    player_at(3000, -100, 2000);
    svc->run_frames(5);
    ASSERT_EQ(state(), chaser_chase);
    ASSERT_EQ(loops_started(*svc).size(), 1u);
    svc->report(actor, {0, false, static_cast<int>(contact_destroy)});
    frame();
    EXPECT_EQ(h.calls_to(a14_scene_query).size(), 1u);
    EXPECT_EQ(h.calls_to(a14_actor_burst).size(), 1u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x5F}));
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{actor}));
    EXPECT_EQ(loops_stopped(*svc), loops_started(*svc));
    EXPECT_EQ(blasts(), 0u);
    svc->run_frames(3);
    EXPECT_EQ(h.calls_to(res_actor_begin_frame).size(), 6u);
}

TEST_F(ChaserFlow, AHitWhileHoveringEndsItBeforeAnyChase) {
    svc->run_frames(2);
    player_at(3000, -100, 2000);                          // it would start the chase this frame
    svc->report(actor, {0, false, static_cast<int>(contact_destroy)});
    frame();
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{actor}));
    EXPECT_EQ(state(), chaser_hover);
    EXPECT_TRUE(loops_started(*svc).empty());
    EXPECT_EQ(h.calls_to(res_patrol_actor_home).size(), 2u);
}

// The hub as the owner's update calls it: an owner entry whose root is the hub itself, the
// owner turning 40 a frame with its aim along x.
class SatelliteFlow : public HomingTest {
protected:
    void SetUp() override {
        HomingTest::SetUp();
        psxhost::ActorService::Placement p;
        p.x = 0;
        p.y = -100;
        p.z = 0;
        owner = svc->place(2, sat_hub, p);
        set16(owner + actor_rec::wait, 4096);             // the aim: +x
        set16(owner + actor_rec::wait + 4, 0);
        set16(owner + actor_rec::work_vec, 4096);
        set_count(3);
        for (unsigned i = 0; i < 3; ++i) grow(i, 5, sat_orbit, static_cast<uint8_t>(51 * i));
        player_at(0, 0, 6000);
    }
    void frame() {
        svc->run_frame();
        set16(owner + actor_rec::heading, (s16(owner + actor_rec::heading) + 40) & 0xFFF);
    }
    uint8_t st(unsigned i) { return h.read8(satellite(i) + sat::state); }
    uint8_t stage(unsigned i) { return h.read8(satellite(i) + sat::stage); }
    size_t blasts() const { return svc->spheres.size(); }
    uint32_t owner = 0;
};

TEST_F(SatelliteFlow, CircleLaunchOnTheAimLineHomeInAndDetonate) {
    frame();
    EXPECT_EQ(st(0), sat_flight);                         // at heading 0 it lies on the aim line
    EXPECT_EQ(h.read8(satellite(0) + sat::timer), 70u);
    EXPECT_EQ(st(1), sat_orbit);
    EXPECT_EQ(st(2), sat_orbit);
    ASSERT_EQ(loops_started(*svc).size(), 1u);
    EXPECT_EQ(svc->model_draws.size(), 3u);
    EXPECT_EQ(h.calls_to(sat_sparks).size(), 1u);

    // Slot 1 comes round to the aim line once the owner has turned 2731 more: its delay is
    // long over by then.
    const unsigned n = frames_until([&] { frame(); }, [&] { return st(1) == sat_flight; }, 120, "slot 1 launched");
    EXPECT_GE(n, 60u);
    EXPECT_EQ(h.read32(a14_satellite_aimed), 1u);

    // Slot 0's fuse runs out 70 frames after its launch: one blast, the body gone, the sound
    // stopped.
    frames_until([&] { frame(); }, [&] { return stage(0) == 0; }, 80, "slot 0 detonated");
    EXPECT_EQ(blasts(), 1u);
    EXPECT_EQ(svc->spheres[0].actor, satellite(0));
    EXPECT_EQ(loops_stopped(*svc).size(), 1u);
    EXPECT_EQ(loops_stopped(*svc)[0], loops_started(*svc)[0]);
    EXPECT_EQ(h.calls_to(res_unlink_body).size(), 1u);
    const size_t drawn = svc->model_draws.size();
    svc->run_frames(3);
    EXPECT_EQ(blasts(), 1u);                              // removed: skipped from then on
    EXPECT_EQ(svc->model_draws.size(), drawn + 3 * 2);   // slots 1 and 2 only

    // Slot 1 flies into the player's body: a contact of kind 1 detonates it early.
    link(satellite(1), contact_detonate);
    frame();
    EXPECT_EQ(stage(1), 0u);
    EXPECT_EQ(blasts(), 2u);
}

TEST_F(SatelliteFlow, AHitDestroysACirclingSatelliteAndHandsTheLaunchOn) {
    frame();                                              // slot 0 launched
    ASSERT_EQ(st(0), sat_flight);
    link(satellite(1), contact_destroy);                  // slot 1 shot while circling
    frame();
    EXPECT_EQ(stage(1), 0u);
    EXPECT_EQ(st(1), sat_orbit);
    EXPECT_EQ(h.read8(satellite(2) + sat::timer), 0u);    // slot 2 may go at once
    EXPECT_EQ(h.calls_to(a14_scene_query).size(), 1u);
    EXPECT_EQ(h.calls_to(res_spawn_actor_burst).size(), 1u);
    EXPECT_EQ(blasts(), 0u);
    EXPECT_EQ(loops_started(*svc).size(), 1u);            // no launch of the destroyed one
    frames_until([&] { frame(); }, [&] { return st(2) == sat_flight; }, 120, "slot 2 launched");
    EXPECT_EQ(loops_started(*svc).size(), 2u);
}

}  // namespace
