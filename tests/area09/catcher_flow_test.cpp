// area09's swooping catcher, leaping burst actor, event-driven actor, anchor camera and scene-
// entry sound cue task over real frames of the actor library's frame driver, each from its
// set-up on.
#include <cstdint>
#include <functional>
#include <vector>

#include "tests/area09/catcher_fixture.h"
#include "tests/area09/frame_stand_ins.h"

using namespace psxhost;
using namespace area09;
using namespace area09test;

namespace {

constexpr uint32_t caught = 1;

class Flow : public Area09Actor {
protected:
    // Runs frames until `done` holds (at most `limit`); the frames run.
    unsigned frames_until(const std::function<bool()>& done, unsigned limit) {
        unsigned n = 0;
        while (!done() && n < limit) {
            before_frame();
            svc->run_frame();
            ++n;
        }
        EXPECT_TRUE(done()) << "not reached in " << limit << " frames";
        return n;
    }
    void frames(unsigned n) {
        for (unsigned i = 0; i < n; ++i) {
            before_frame();
            svc->run_frame();
        }
    }
    std::function<void()> before_frame = [] {};
};

class CatcherFlow : public Flow {
protected:
    void SetUp() override {
        load_area09(catcher_update);
        svc->anim_step = ActorService::AnimStep::Hold;
        stand_in_plain_motion(h);
        stand_in_capped_velocity(h);
        stand_in_move_toward(h);
        set_home(0, -1000, 0);
        set16(actor + actor_rec::range_b, 600);
        set_pos(0, -500, 0);
        svc->otherwise[res_get_actor_floor] = 0;       // the swoop's level is y 500
        set_player(300, -100, 200);
        // the attached object rides with the catcher, so its grip point is its own x and z
        before_frame = [this] {
            const uint32_t a = h.read32(actor + actor_rec::attach);
            if (a) {
                set16(a, pos(0));
                set16(a + 4, pos(2));
            }
        };
    }
    unsigned spheres_built() const { return static_cast<unsigned>(svc->spheres.size()); }
};

TEST_F(CatcherFlow, CirclesSwoopsCatchesCarriesAndDropsThePlayer) {
    // circling while nobody is near
    frames(30);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(flags() & 8u, 8u);
    EXPECT_EQ(calls(res_attach_actor_object), 1u);
    EXPECT_GT(calls(catcher_circle), 29u);
    EXPECT_TRUE(sounds().empty());

    // the player near: alerted with the player's point as the mark, then the swoop
    svc->otherwise[res_test_player_near] = 1;
    frames(1);
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{179});
    EXPECT_EQ(s16(actor + actor_rec::scale), 300);
    EXPECT_EQ(s16(actor + actor_rec::scale + 4), 200);
    svc->otherwise[res_test_player_near] = 0;
    frames_until([this] { return state() == 3; }, 60);
    EXPECT_EQ(anim(), 1);

    // the swoop reaches the player: caught in the box, heading 0
    frames_until([this] { return state() == 4; }, 60);
    EXPECT_EQ(flags() & caught, caught) << "caught, not a miss";
    EXPECT_EQ(s16(actor + actor_rec::heading), 0);
    EXPECT_EQ(pos(0), 300);
    EXPECT_EQ(pos(2), 200);

    // the catch animation plays out, the climb to the top, the carry; the grip sphere in every
    // frame of the hold
    forget();
    const unsigned to_carry = frames_until([this] { return state() == 7; }, 120);
    EXPECT_EQ(spheres_built(), to_carry);
    EXPECT_LT(pos(1), -1270 - 50 + 1);
    EXPECT_EQ(anim(), 1);
    EXPECT_GT(sounds_of(*svc, actor, 178), 0u);

    // carried to the drop point at the input levels below 400, let go there
    forget();
    const unsigned carried = frames_until([this] { return state() == 8; }, 200);
    EXPECT_EQ(calls(level_test), carried - 1);
    EXPECT_EQ(spheres_built(), carried - 1) << "none in the frame of the arrival";
    EXPECT_EQ(pos(0), -3778);
    EXPECT_EQ(pos(2), 1841);
    EXPECT_EQ(flags() & caught, 0u);

    // the drop: falling by 62, 57, ... until the animation ends, then circling again
    const int32_t y = pos(1);
    frames(1);
    EXPECT_EQ(pos(1), y + 62);
    frames_until([this] { return state() == 1; }, 60);
    EXPECT_EQ(anim(), 0);
    forget();
    frames(5);
    EXPECT_EQ(spheres_built(), 0u);
    EXPECT_EQ(calls(catcher_circle), 5u);
}

TEST_F(CatcherFlow, AnInputLevelAbove400LetsGoDuringTheCarry) {
    svc->otherwise[res_test_player_near] = 1;
    frames_until([this] { return state() == 7; }, 400);
    svc->otherwise[res_test_player_near] = 0;
    EXPECT_EQ(flags() & caught, caught);
    set16(gv_input + input_rec::limit_1bc, 401);
    forget();
    frames(1);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(anim(), 0);
    EXPECT_EQ(flags() & caught, 0u);
    EXPECT_EQ(spheres_built(), 0u);
    const auto timer = svc->of(res_run_actor_timer);
    ASSERT_EQ(timer.size(), 1u);
    EXPECT_EQ(timer[0].args[1], 60u);
    // circling again; no sighting while the 60 frames run, the player near all along
    svc->otherwise[res_test_player_near] = 1;
    forget();
    frames(59);
    EXPECT_EQ(calls(catcher_sighting), 0u);
    EXPECT_EQ(state(), 1);
    frames(1);
    EXPECT_EQ(calls(catcher_sighting), 1u);
    EXPECT_EQ(state(), 2);
}

TEST_F(CatcherFlow, AMissClimbsOutEmptyHanded) {
    set_player(300, 5000, 200);                        // far below: never in the box
    svc->otherwise[res_test_player_near] = 1;
    frames_until([this] { return state() == 2; }, 10);
    svc->otherwise[res_test_player_near] = 0;
    frames_until([this] { return state() == 4; }, 200);
    EXPECT_EQ(flags() & caught, 0u);
    frames_until([this] { return state() == 6; }, 200);
    EXPECT_EQ(anim(), 3);
    frames_until([this] { return state() == 1; }, 60);
    EXPECT_TRUE(svc->spheres.empty());
}

class LeapFlow : public Flow {
protected:
    void SetUp() override {
        load_area09(leap_update);
        svc->anim_step = ActorService::AnimStep::Hold;
        stand_in_plain_motion(h);
        set_home(0, -700, 0);
        set_pos(40, -800, 60);
        set16(actor + actor_rec::range_b, 250);
        svc->otherwise[res_get_actor_floor] = 0;
        svc->otherwise[res_test_player_near] = 1;
    }
};

TEST_F(LeapFlow, LeapsFallsBurstsAndLeapsAgain) {
    psxhost::Recorded<int32_t> ys{"the heights in each frame"};
    unsigned bursts = 0;
    for (unsigned f = 0; f < 400; ++f) {
        const size_t emitted = svc->stage->of(res_emit_effect).size();
        frames(1);
        ys.push_back(pos(1));
        if (svc->stage->of(res_emit_effect).size() > emitted) {
            ++bursts;
            EXPECT_EQ(pos(1), -700) << "back at home height in the frame of the burst";
            EXPECT_LT(vel(1), -119);
            EXPECT_GT(vel(1), -160);
        }
    }
    EXPECT_EQ(pos(0), 40);
    EXPECT_EQ(pos(2), 60);
    EXPECT_GE(bursts, 3u);
    EXPECT_EQ(sounds_of(*svc, actor, 148), bursts);
    EXPECT_EQ(sounds_of(*svc, actor, 67), bursts);
    EXPECT_EQ(svc->spheres.size(), 400u);
    // the first frame: the set-up lifts it by 100 and the move already has speed + 4
    EXPECT_LT(ys[0], -700);
    // never below the floor by more than one frame's fall
    for (int32_t y : ys) EXPECT_LT(y, 200);
    // the range set-ups: 100 once, then the range word at every burst
    const auto ranges = h.calls_to(res_init_actor_range);
    ASSERT_EQ(ranges.size(), bursts + 1);
    EXPECT_EQ(ranges[0].a[1], 100u);
    EXPECT_EQ(ranges[1].a[1], 250u);
}

class EventFlow : public Flow {
protected:
    void SetUp() override {
        load_area09(event_actor_update);
        svc->anim_step = ActorService::AnimStep::Hold;
    }
    void deliver(uint8_t e) { h.write8(actor + actor_rec::event, e); }
};

TEST_F(EventFlow, PlaysRequestedAnimationsAndReturnsToIdle) {
    frames(3);
    EXPECT_EQ(anim(), 0);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(calls(res_actor_begin_frame), 3u);

    // event 1: animation 6, played out, back to animation 0
    deliver(1);
    frames(1);
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(anim(), 6);
    deliver(1);                                        // ignored while animating
    frames_until([this] { return state() == 1; }, 60);
    EXPECT_EQ(anim(), 0);
    EXPECT_EQ(args(res_pick_actor_variant, 2), std::vector<uint32_t>{6});

    // the next event 1: animation 4, after which the actor holds animation 5
    deliver(1);
    frames_until([this] { return state() == 1 && anim() == 5; }, 60);

    // a contact of kind 11 during animation 3 (from event 3) restarts animation 4 with sound 21
    h.write16(gv_rand_seed2, seed_before(200));
    deliver(3);
    frames(1);
    EXPECT_EQ(anim(), 3);
    svc->report(actor, {.link_kind = 11});
    frames(1);
    EXPECT_EQ(anim(), 4);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{21});
    svc->report(actor, {.link_kind = 11});
    frames(1);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{21}) << "not again while animation 4 runs";
    frames_until([this] { return state() == 1; }, 60);
    EXPECT_EQ(anim(), 5);
    EXPECT_EQ(args(res_pick_actor_variant, 2), (std::vector<uint32_t>{6, 4, 3, 4}));
}

class CameraFlow : public Flow {
protected:
    void SetUp() override {
        load_with_actors("area09");
        camera = svc->set_camera(anchor_camera);
        svc->stage->anchor_x = 0;
        svc->stage->anchor_z = 0;
        stand_in_eye_easing(h);
        set16(camera + camera_rec::eye, 0);
        set16(camera + camera_rec::eye + 4, 200);
    }
    int32_t eye_distance2() {
        const int32_t x = s16(camera + camera_rec::eye), z = s16(camera + camera_rec::eye + 4);
        return x * x + z * z;
    }
    uint32_t camera = 0;
};

TEST_F(CameraFlow, TheEyeFollowsThePlayerAndKeeps1400FromTheAnchor) {
    // the player walks out along z from 200 to 2200 and back
    for (int32_t step = 0; step < 160; ++step) {
        const int32_t z = step < 80 ? 200 + 25 * step : 2200 - 25 * (step - 80);
        put3(player_pos, 0, -300, z);
        frames(1);
        EXPECT_GE(eye_distance2(), 1399 * 1399) << "frame " << step;
        EXPECT_EQ(s16(gv_sp_player_pos + 4), z);
    }
    // far out (2200 from the anchor): the goal distance 3400 beyond the player's side
    put3(player_pos, 0, -300, 2200);
    frames(60);
    EXPECT_EQ(s16(gv_sp_eye_goal + 4), 3400);
    EXPECT_NEAR(s16(camera + camera_rec::eye + 4), 3400, 8);
    EXPECT_EQ(s16(gv_sp_look_goal + 4), 850);
    EXPECT_EQ(calls(res_get_camera_anchor), 220u) << "once a frame";
    EXPECT_EQ(svc->frames, 220u);
}

class SceneCueFlow : public Flow {
protected:
    void SetUp() override {
        load_with_actors("area09");
        task = svc->place_task(0, scene_cue_task);
        entry = svc->scene_entry(2);
        h.write16(task + task_rec::entry, 2);
    }
    uint32_t task = 0, entry = 0;
};

TEST_F(SceneCueFlow, CuesAtTheFourValuesOfARisingCount) {
    std::vector<uint32_t> cued;
    for (uint32_t f = 0; f < 260; ++f) {
        h.write16(entry + scene_entry_rec::path_count, static_cast<uint16_t>(f));
        const size_t before = h.calls_to(res_play_sound_at).size();
        frames(1);
        if (h.calls_to(res_play_sound_at).size() > before) cued.push_back(f);
    }
    EXPECT_EQ(cued, (std::vector<uint32_t>{1, 61, 161, 221}));
    for (const auto& c : h.calls_to(res_play_sound_at)) {
        EXPECT_EQ(c.a[0], 156u);
        EXPECT_EQ(c.a[1], entry);
    }
    // a value held on 61: the cue in every frame
    h.write16(entry + scene_entry_rec::path_count, 61);
    forget();
    frames(3);
    EXPECT_EQ(calls(res_play_sound_at), 3u);
}

}  // namespace
