// area14's satellite carrier over real frames from its set-up on (area14 loaded alone with its
// satellites, the host's frame driver calling the carrier's update routine, the resident
// animation pass holding at an animation's last frame): the hold until the player comes near,
// the opening sequence, advance and return, head hits (the count of satellites five once the
// level is below 13), a body hit re-arming the head 30 frames later, the play-out, the growth
// of five satellites over the last 25 frames of its animation, circling the carrier, the turn
// launching the one on the aim line, its flight and detonation, a second launched and
// detonated by a contact, the timed phase with the head armed, the growth again, the cue, and
// a body hit at level 0: the remains, the removal and every grown satellite detonated.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/area14/owner_fixture.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/frames_until.h"

using namespace psxhost;
using namespace a14test;

namespace {

namespace sat = a14_satellite_rec;

class OwnerFlow : public OwnerTest {
protected:
    void SetUp() override {
        OwnerTest::SetUp();
        sat_anims = svc->anim_table({{30, 33}, {40, 44}});
        svc->otherwise[res_link_object_model] = sat_anims;
        svc->anim_step = ActorService::AnimStep::Hold;
        ActorService::Placement p;
        p.state = 1;
        p.x = 2000;
        p.y = -100;
        p.z = 3000;
        p.anim_table = anims;
        a = svc->place(1, a14_owner_root, p);
        h.write8(a + actor_rec::sound, 0xFF);
        set16(a + actor_rec::home, 2000);
        set16(a + actor_rec::home + 4, 3000);
        set16(a + actor_rec::range, 900);
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(-100));
        h.write32(gv_player + actor_rec::pos, 2000);
        h.write32(gv_player + actor_rec::pos + 8, 6000);
        svc->otherwise[res_test_player_near_point] = 1;   // the player far
    }
    // The model records' matrix and model data words, as the resident model set-up leaves them.
    void model_words() {
        for (unsigned i = 0; i < 5; ++i) {
            h.write32(satellite(i) + sat::matrix, 0x801C6000 + 32 * i);
            h.write32(satellite(i) + sat::model, 0x801C6100 + 0x400 * i);
        }
    }
    // The aim vector (angle2 + 0xC00, taken by the turn and timed blocks) toward the orbit
    // angle heading + `share` (slot i of n sits at share 4096 i / n).
    void aim_at(int share) { set16(a + actor_rec::angle2, s16(a + actor_rec::heading) + share - 0xC00); }
    uint8_t sat_state(unsigned i) { return h.read8(satellite(i) + sat::state); }
    uint8_t sat_stage(unsigned i) { return h.read8(satellite(i) + sat::stage); }
    size_t blasts() {
        size_t n = 0;
        for (const auto& sp : svc->spheres) n += sp.alt && sp.radius == 300;
        return n;
    }
    uint32_t sat_anims = 0;
    void step() { svc->run_frame(); }
    unsigned until_state(uint8_t s, unsigned limit, const char* what) {
        return frames_until([&] { step(); }, [&] { return state() == s; }, limit, what);
    }
    void head_contact() { h.write32(a14_head_body_link, 0xB0000000u); }
    void head_clear() { h.write32(a14_head_body_link, 0); }
    uint32_t count() { return h.read32(a14_satellite_count); }
    std::vector<uint8_t> stages() {
        std::vector<uint8_t> v;
        for (unsigned i = 0; i < 5; ++i) v.push_back(h.read8(satellite(i) + sat::stage));
        return v;
    }
};

TEST_F(OwnerFlow, ThroughItsBlocksToTheRemoval) {
    // Set-up: the kind, the head body, five satellite records, three in use; state 8 holds.
    step();
    model_words();
    svc->run_frames(2);
    EXPECT_EQ(state(), 8);
    EXPECT_EQ(count(), 3u);
    EXPECT_EQ(calls(a14_satellites_setup), 1u);
    EXPECT_EQ(svc->bodies->links.size(), 1u);
    EXPECT_EQ(s32(a14_head_body + 4), -100 - 420);
    EXPECT_EQ(args(sat_hub, 0), std::vector<uint32_t>(3, a)) << "the hub once a frame";

    // The player comes near: the cry and the opening sequence 12, 13, 2, 3, then the advance.
    svc->answer(res_test_player_near_point, {0});
    step();
    EXPECT_EQ(state(), 9);
    EXPECT_EQ(sounds_of(*svc, a, 0xAC), 1u);
    psxhost::Recorded<uint8_t> seen{"the animations the actor went through"};
    frames_until([&] { step(); if (seen.empty() || seen.back() != anim()) seen.push_back(anim()); },
                 [&] { return state() == 6; }, 100, "the advance");
    EXPECT_EQ(seen, (std::vector<uint8_t>{12, 13, 2, 3, 0}));
    EXPECT_EQ(s16(a + actor_rec::turn_rate), 91);

    // Advance until the ground test, return home, and advance again (level 24).
    svc->run_frames(4);
    EXPECT_EQ(svc->of(res_move_actor).size(), 4u);
    svc->answer(res_check_actor_ground, {1});
    step();
    EXPECT_EQ(state(), 7);
    svc->answer(res_steer_actor_to_point, {0, 0, 1});
    until_state(6, 5, "advancing again");
    EXPECT_EQ(svc->of(res_steer_actor_to_point).size(), 3u);

    // A head hit at level 24: the cry 0xAD, three satellites still, the head disarmed.
    head_contact();
    step();
    head_clear();
    EXPECT_EQ(sounds_of(*svc, a, 0xAD), 1u);
    EXPECT_EQ(anim(), 1);
    EXPECT_EQ(count(), 3u);
    EXPECT_EQ(h.read32(a14_head_armed), 0u);
    head_contact();
    step();
    head_clear();
    EXPECT_EQ(sounds_of(*svc, a, 0xAD), 1u) << "disarmed: no second hit";

    // A body hit in state 6 re-arms the head 30 frames later.
    svc->report(a, {0, true, -1});
    step();
    EXPECT_EQ(h.read32(a14_rearm_count), 29u);
    const unsigned rearm = frames_until([&] { step(); }, [&] { return h.read32(a14_head_armed) == 1; }, 40, "re-armed");
    EXPECT_EQ(rearm, 29u);

    // The resident program brings the level below 13: the next head hit raises the count to 5.
    h.write8(a + actor_rec::hit_timer, 12);
    head_contact();
    step();
    head_clear();
    EXPECT_EQ(count(), 5u);
    EXPECT_EQ(sounds_of(*svc, a, 0xAD), 2u);

    // The return home below level 13 leads to the play-out, then the growth.
    svc->answer(res_check_actor_ground, {1});
    step();
    EXPECT_EQ(state(), 7);
    svc->answer(res_steer_actor_to_point, {1});
    step();
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(anim(), 4);
    until_state(3, 20, "the growth");
    EXPECT_EQ(anim(), 5);

    // Five satellites grow over the last 25 frames: 4 and 3 first, each activated at stage 5,
    // circling the carrier 300 away and 600 above it (the bob within 100).
    const size_t links_before = svc->bodies->links.size();
    until_state(4, 40, "the turn");
    EXPECT_EQ(stages(), (std::vector<uint8_t>{5, 5, 5, 5, 5}));
    EXPECT_EQ(svc->bodies->links.size(), links_before + 5);
    const auto grown = args(a14_satellite_grow, 1);
    ASSERT_EQ(grown.size(), 25u);
    EXPECT_EQ(grown.front(), 24u);
    EXPECT_EQ(grown.back(), 0u);
    EXPECT_EQ(s32(satellite(0) + sat::pos), 2300);
    EXPECT_EQ(s32(satellite(0) + sat::pos + 8), 3000);
    EXPECT_NEAR(s32(satellite(0) + sat::pos + 4), -100 - 600, 100);
    std::vector<uint32_t> drawn;
    for (const auto& d : svc->model_draws)
        if (d.ex && std::find(drawn.begin(), drawn.end(), d.record) == drawn.end()) drawn.push_back(d.record);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<uint32_t>{satellite(0), satellite(1), satellite(2), satellite(3), satellite(4)}))
        << "each grown satellite drawn with its flash level";

    // The turn: the aim vector toward slot 0 launches it; it flies at the player and detonates
    // when its 70-frame fuse is out.
    aim_at(0);
    step();
    EXPECT_EQ(sat_state(0), 2);
    EXPECT_EQ(h.read32(a14_satellite_aimed), 0u);
    EXPECT_EQ(sat_state(1), 1);
    until_state(5, 30, "the timed phase");
    EXPECT_EQ(args(res_run_actor_timer, 1).front(), 255u);
    EXPECT_EQ(h.read32(a14_head_armed), 1u);
    EXPECT_EQ(anim(), 7);
    const unsigned flight = frames_until([&] { aim_at(2048); step(); }, [&] { return sat_stage(0) == 0; }, 100, "the detonation");
    EXPECT_GT(s32(satellite(0) + sat::pos + 8), 3000) << "toward the player";
    EXPECT_GE(flight, 60u);
    EXPECT_EQ(blasts(), 1u);
    EXPECT_EQ(state(), 5);

    // The aim on slot 1 launches it; a contact of kind 1 detonates it in flight.
    frames_until([&] { aim_at(819); step(); }, [&] { return sat_state(1) == 2; }, 3, "the second launch");
    EXPECT_EQ(h.read32(a14_satellite_aimed), 1u);
    for (int i = 0; i < 5; ++i) {
        aim_at(2048);
        step();
    }
    h.write32(satellite(1) + sat::link, 0x10000000);
    step();
    EXPECT_EQ(sat_stage(1), 0);
    EXPECT_EQ(blasts(), 2u);
    EXPECT_EQ(sat_state(2), 1) << "the others circle on";

    // The timed phase runs out (the aim between two slots), then the growth again.
    const unsigned timed = frames_until([&] { aim_at(2048); step(); }, [&] { return state() == 3; }, 400, "the growth again");
    EXPECT_GE(timed, 150u);
    EXPECT_EQ(h.read32(a14_head_armed), 0u);
    EXPECT_EQ(anim(), 5);
    until_state(4, 40, "grown again");
    EXPECT_EQ(stages(), (std::vector<uint8_t>{5, 5, 5, 5, 5}));
    EXPECT_EQ(blasts(), 2u);

    // The cue, a state no block writes (the image's table gives it state 1): at frame 41 of
    // animation 3 state 2.
    h.write8(a + actor_rec::state, 1);
    h.write8(a + actor_rec::anim, 3);
    h.write16(a + actor_rec::anim_frame, first(3));
    until_state(2, 30, "the cue's end");
    EXPECT_EQ(anim(), 4);

    // A body hit at level 0: the remains, the removal, the grown satellites detonated; the
    // carrier's frame ends there and its routine is not called again.
    h.write8(a + actor_rec::hit_timer, 0);
    svc->report(a, {0, true, -1});
    const size_t hub_calls = calls(sat_hub);
    step();
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
    ASSERT_EQ(svc->spawned.size(), 1u);
    EXPECT_EQ(svc->spawned[0].kind, 0x39u);
    EXPECT_EQ(args(sat_detonate, 0),
              (std::vector<uint32_t>{satellite(0), satellite(1), satellite(4), satellite(3), satellite(2),
                                     satellite(1), satellite(0)}))
        << "the two in flight, then the five of the clear-out";
    EXPECT_EQ(stages(), (std::vector<uint8_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(blasts(), 7u);
    EXPECT_EQ(calls(sat_hub), hub_calls);
    const size_t root_calls = calls(a14_owner_root);
    svc->run_frames(3);
    EXPECT_EQ(calls(a14_owner_root), root_calls);
}

}  // namespace
