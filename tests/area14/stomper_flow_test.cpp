// area14's leaping stomper and two escort fliers over real frames from their set-up on (area14
// loaded alone, the host's frame driver calling the update routines in table order, the
// resident animation pass holding at an animation's last frame): the stomper waits, turns,
// leaps, lands and rests, its landing launching the first flier; the fliers take off and fly
// around it; once the resident program has its hit_timer at 0 the next turn ends in the death
// burst, event 6 and the removal.
#include <cstdint>
#include <vector>

#include "tests/area14/stomper_fixture.h"
#include "tests/support/frames_until.h"

using namespace psxhost;
using namespace a14test;

namespace {

class StomperFlow : public A14Test {
protected:
    void SetUp() override {
        A14Test::SetUp();
        svc->anim_step = ActorService::AnimStep::Hold;
        ActorService::Placement p;
        p.state = 0;
        p.x = 4000;
        p.y = 0;
        p.z = 4000;
        p.anim_table = anims;
        actor = svc->place(1, a14_stomper_root, p);
        h.write8(actor + actor_rec::sound, 0xFF);
        set16(actor + actor_rec::home, 4000);
        set16(actor + actor_rec::home + 4, 4000);
        set16(actor + actor_rec::range_b, 2600);
        p.anim_table = flier_anims;
        p.x = 5000;
        p.y = -600;
        flier_a = svc->place(2, a14_flier_root, p);
        p.x = 3000;
        flier_b = svc->place(3, a14_flier_root, p);
        for (uint32_t f : {flier_a, flier_b}) h.write8(f + actor_rec::sound, 0xFF);
        set_player(0, 3000, 0);                        // far below: not level
        h.write16(gv_rand_seed, 0x77);
    }
    void frame() { svc->run_frame(); }
    uint8_t state_of(uint32_t a) { return h.read8(a + actor_rec::state); }
    uint32_t flier_a = 0, flier_b = 0;
};

TEST_F(StomperFlow, SixStatesWithEscortsLaunchedByTheLandings) {
    // Set-up frame: the stomper waits with its sound; both fliers see it present and take off.
    frame();
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(h.read32(a14_stomper_present), 1u);
    EXPECT_EQ(h.read32(a14_stomper_actor), actor);
    EXPECT_EQ(loops_started(*svc).size(), 1u);
    EXPECT_EQ(state_of(flier_a), 2);
    EXPECT_EQ(state_of(flier_b), 2);
    EXPECT_EQ(s16(flier_a + actor_rec::range_b), 2600 - 512);

    // Waiting with the player below: the trail on even frames, the touch reaction each frame.
    svc->run_frames(3);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(calls(a14_stomper_touch), 4u);
    EXPECT_EQ(svc->stage->of(res_spawn_effect_group).size(), 2u);

    // The fliers join the stomper once their 20 frames are over (both within 2048).
    frames_until([&] { frame(); }, [&] { return state_of(flier_a) == 3 && state_of(flier_b) == 3; }, 30, "flying");
    frame();
    EXPECT_EQ(svc->of(res_update_actor_flight).size(), 2u) << "one flight step each from the next frame on";

    // The player comes level and far: the turn, then the leap with its 30-frame timer.
    set_player(0, 10, 0);
    frame();
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(h.read32(a14_head_armed), 0u);
    const unsigned turn = frames_until([&] { frame(); }, [&] { return state() == 4; }, 20, "the leap");
    EXPECT_EQ(turn, static_cast<unsigned>(kTurnLast - kTurn)) << "the resident pass stepped the turn once in its first frame";
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 30u);

    // The leap: animation 0, then the flight animation with its sound and a sphere a frame.
    frames_until([&] { frame(); }, [&] { return anim_of(actor) == stomper_anim_air; }, 20, "the flight");
    EXPECT_EQ(loops_started(*svc).size(), 2u);
    const size_t spheres = svc->spheres.size();
    svc->run_frames(3);
    EXPECT_EQ(svc->spheres.size(), spheres + 3);

    // The landing launches flier A (first in the table) and not B.
    const size_t launched_b = h.calls_to(a14_flier_take_off).size();
    svc->answer(res_check_actor_ground, {1});
    frame();
    EXPECT_EQ(state(), 5);
    EXPECT_EQ(effects_of(6), 32u);
    EXPECT_EQ(h.read32(a14_stomper_landed), 0u) << "consumed in the same frame";
    EXPECT_EQ(state_of(flier_a), 2);
    EXPECT_EQ(anim_of(flier_a), flier_anim_launch);
    EXPECT_EQ(state_of(flier_b), 3);
    EXPECT_EQ(h.calls_to(a14_flier_take_off).size(), launched_b + 1);

    // The landing animation, then the rest: armed again, sound 177, 60 frames.
    frames_until([&] { frame(); }, [&] { return state() == 2; }, 10, "the rest");
    EXPECT_EQ(h.read32(a14_head_armed), 1u);
    const unsigned rest = frames_until([&] { frame(); }, [&] { return state() == 3; }, 80, "the next turn");
    EXPECT_EQ(rest, 60u);

    // The resident program has the hit timer at 0: this turn ends in the death.
    h.write8(actor + actor_rec::hit_timer, 0);
    frames_until([&] { frame(); }, [&] { return state() == 6; }, 20, "the death");
    const unsigned dying = frames_until([&] { frame(); }, [&] { return !svc->live(1); }, 40, "the removal");
    EXPECT_EQ(dying, static_cast<unsigned>(kDeathLast - kDeath));
    EXPECT_EQ(effects_of(22), 24u);
    EXPECT_EQ(calls(a14_stomper_event), 1u);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{actor}));
    EXPECT_EQ(h.read32(a14_stomper_present), 1u) << "the stomper's words are never cleared";
    EXPECT_EQ(h.read32(a14_stomper_actor), actor);

    // The fliers go on reading the words the removed stomper left.
    const size_t roots = calls(a14_stomper_root);
    svc->run_frames(3);
    EXPECT_EQ(calls(a14_stomper_root), roots);
    EXPECT_TRUE(svc->live(2));

    // The area status check takes both fliers out of play.
    answer_status(*svc, {4, 4});
    frame();
    EXPECT_FALSE(svc->live(2));
    EXPECT_FALSE(svc->live(3));
}

// A touch while the stomper rests (armed again after its landing): the body the link names,
// the turn with area03's loop stop and area08's burst, both carried, run in the frame, the burst's effect 0x113
// at the stomper and its three emissions of the resident definition.
TEST_F(StomperFlow, TouchWhileRestingTurnsItWithTheBurst) {
    frame();
    set_player(0, 10, 0);
    frames_until([&] { frame(); }, [&] { return state() == 4; }, 40, "the leap");
    frames_until([&] { frame(); }, [&] { return anim_of(actor) == stomper_anim_air; }, 20, "the flight");
    svc->answer(res_check_actor_ground, {1});
    frames_until([&] { frame(); }, [&] { return state() == 2; }, 20, "the rest");
    ASSERT_EQ(h.read32(a14_head_armed), 1u);

    constexpr uint32_t kToucher = 0x801E0000;
    svc->stage->named_bodies[5] = kToucher;
    h.write32(actor + actor_rec::link, (11u << 28) | 5);
    svc->otherwise[res_test_player_near] = 1;
    const size_t bursts = effects_of(0x113), emits = h.calls_to(res_emit_effect).size();
    const size_t stops = h.calls_to(a14_stomper_loop_stop).size();
    frame();
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(h.calls_to(a14_stomper_loop_stop).size(), stops + 1) << "the turn stops the looping sound (area03's stop, carried)";
    EXPECT_EQ(h.read32(a14_head_armed), 0u);
    expect_calls(h.calls_to(a14_actor_burst), {{a14_actor_burst, {actor, 0, 0, 0}}});
    EXPECT_EQ(effects_of(0x113), bursts + 1);
    const auto emitted = h.calls_to(res_emit_effect);
    ASSERT_EQ(emitted.size(), emits + 3);
    for (size_t i = emits; i < emitted.size(); ++i) EXPECT_EQ(emitted[i].arg(1), 0x800B1C28u);
}

}  // namespace
