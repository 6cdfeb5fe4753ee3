// The main actor routine frame by frame through the frame driver: set-up guard, suspend,
// hit handling, the dispatch through the state table, and the states' edges.
#include <cstdint>
#include <vector>

#include "main_actor_fixture.h"

using namespace area01test;

namespace {

constexpr uint32_t setup = 0x8013E930;
constexpr uint32_t wake_step = 0x8013E8EC;
constexpr uint32_t contact_reaction = 0x8013E1F4;
constexpr uint32_t dying_entry = 0x8013E17C;

class MainActor : public MainActorTest {
protected:
    void SetUp() override {
        MainActorTest::SetUp();
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(-200));
    }
};

TEST_F(MainActor, SetUpRunsOnceBeforeTheFirstFrame) {
    uint32_t a = actor(9, 0, 0);
    set_anim(a, 4, 30);
    svc->run_frame();
    EXPECT_EQ(count(setup), 1u);
    EXPECT_EQ(flags(a) & 8, 8u);
    EXPECT_LT(h.calls_to(setup)[0].seq, h.calls_to(res_actor_begin_frame)[0].seq);
    // The state block ran in the same call: state 9 steps animation 3 back from its first frame.
    EXPECT_EQ(state(a), 1u);
    EXPECT_EQ(anim(a), 3u);
    svc->run_frame();
    EXPECT_EQ(count(setup), 1u);
    EXPECT_EQ(count(res_actor_begin_frame), 2u);
    EXPECT_EQ(svc->of(res_actor_begin_frame)[0].args[1], 200u) << "the radius the set-up wrote";
}

TEST_F(MainActor, SuspendedFramesKeepTheHitForLater) {
    uint32_t a = actor(3);
    svc->report(a, {.suspend = 1, .hit = true});
    svc->run_frame();
    EXPECT_NE(flags(a) & (1u << 20), 0u) << "bit 20 stays while suspended";
    EXPECT_EQ(state(a), 3u);
    EXPECT_EQ(count(res_test_player_near_point), 0u) << "no state work";
    svc->report(a, {.suspend = 0});
    svc->run_frame();
    EXPECT_EQ(flags(a) & (1u << 20), 0u);
    EXPECT_EQ(state(a), 6u);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{59});
}

TEST_F(MainActor, HitHandling) {
    struct Case {
        unsigned state;
        uint8_t hit_timer;
        bool hit;
        unsigned after;   // state after the frame
    };
    const Case cases[] = {
        {3, 0, true, 6}, {13, 0, true, 6}, {6, 0, true, 6}, {3, 5, true, 3}, {0, 0, true, 6}, {14, 0, true, 6},
        {0, 0, false, 0}, {14, 0, false, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << int{c.hit_timer} << " " << c.hit);
        h.clear_records();
        svc->calls.clear();
        svc->answers.clear();
        svc->otherwise[res_test_player_near_point] = 1;   // the chase loses the player
        uint32_t a = actor(static_cast<uint8_t>(c.state), 0, 0x8 | 0x40000);
        set_anim(a, 1, 3);
        h.write8(a + actor_rec::hit_timer, c.hit_timer);
        h.write32(gv_main + main_rec::frame_count, 1);   // odd: no particle
        if (c.hit) svc->report(a, {.hit = true});
        svc->run_frame();
        EXPECT_EQ(flags(a) & ~0x40u, 0x8u | 0x40000u) << "bit 20 cleared, every other bit kept (6: withdraw)";
        EXPECT_EQ(state(a), c.after == 3 ? 7u : c.after);
        if (c.after == 6) {
            EXPECT_EQ(anim(a), 14u);
            EXPECT_EQ(frame(a), first_of(14));
            EXPECT_EQ(sounds(), std::vector<uint32_t>{59});
        } else if (c.state == 0 || c.state == 14) {
            EXPECT_EQ(anim(a), 1u);
            EXPECT_EQ(frame(a), first_of(1) + 3u);
            EXPECT_EQ(h.calls().size(), 1u) << "the begin-frame call only";
        }
    }
}

TEST_F(MainActor, HitInTheDyingStateStartsOverWithAParticleOnEvenFrames) {
    uint32_t a = actor(13);
    h.write32(gv_main + main_rec::frame_count, 4);
    h.write16(gv_rand_seed, 0x0100);
    svc->report(a, {.hit = true});
    svc->run_frame();
    EXPECT_EQ(state(a), 6u);
    ASSERT_EQ(fx_starts.size(), 1u);
    EXPECT_EQ(fx_starts[0].kind, 1u);
    EXPECT_EQ(fx_starts[0].owner, 0u);
    EXPECT_EQ(fx_starts[0].partner, 0u);
    const uint16_t s1 = next_seed(0x0100), s2 = next_seed(s1), s3 = next_seed(s2);
    const uint32_t pt = fx_starts[0].a, v = fx_starts[0].b;
    EXPECT_EQ(h.read16(pt), static_cast<uint16_t>(1000 + (s1 >> 8) - 128));
    EXPECT_EQ(h.read16(pt + 2), static_cast<uint16_t>(-200 - (s2 >> 8)));
    EXPECT_EQ(h.read16(pt + 4), static_cast<uint16_t>(3000 + (s3 >> 8) - 128));
    EXPECT_EQ(h.read16(v), 0u);
    EXPECT_EQ(h.read16(v + 2), static_cast<uint16_t>(-70));
    EXPECT_EQ(h.read16(v + 4), 0u);
    EXPECT_EQ(h.read16(gv_rand_seed), s3);
}

TEST_F(MainActor, AnUnknownTableWordIsLeftToTheHost) {
    uint32_t a = actor(5);
    h.write32(ov_main_state_table + 4 * 4, 0x80170400);
    h.stand_in(0x80170400, [](Host& host) { host.jump(0x8013F114); }, "foreign block");
    svc->run_frame();
    EXPECT_EQ(count(0x80170400), 1u);
    EXPECT_EQ(state(a), 5u);
}

TEST_F(MainActor, WaitRemovalInScene50OnlyWithTask6Working) {
    struct Case {
        uint16_t scene;
        int16_t work;
        bool removed;
    };
    const Case cases[] = {{50, 1, true}, {50, -1, true}, {50, 0, false}, {49, 1, false}, {51, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << " " << c.work);
        svc->removed.clear();
        svc->calls.clear();
        h.clear_records();
        uint32_t a = actor(1);
        set_anim(a, 3);
        svc->place_task(6, 0x80170300);
        h.stand_in_value(0x80170300, 0, "task 6");
        h.write16(gv_main + main_rec::scene_id, c.scene);
        h.write16(svc->tasks_base + 6 * task_rec::size + 0x14, static_cast<uint16_t>(c.work));
        svc->otherwise[res_test_player_near_point] = 1;   // not woken
        svc->run_frame();
        EXPECT_EQ(svc->removed.size(), c.removed ? 1u : 0u);
        if (c.removed) {
            EXPECT_EQ(svc->of(res_remove_actor).at(0).args[1], 0u);
            EXPECT_EQ(count(res_test_player_near_point), 0u) << "nothing more that frame";
        } else {
            EXPECT_EQ(count(res_test_player_near_point), 1u);
        }
        EXPECT_EQ(state(a), 1u);
    }
}

TEST_F(MainActor, SinkStepsBackTwoFramesToTheFirst) {
    // Animation 4 spans 400..440: state 8 starts the sink at 438.
    uint32_t a = actor(8);
    svc->otherwise[res_test_player_near_point] = 1;
    h.write16(a + actor_rec::move_result, 0);
    svc->run_frame();
    EXPECT_EQ(state(a), 9u);
    EXPECT_EQ(anim(a), 4u);
    EXPECT_EQ(frame(a), last_of(4) - 2u);
    const auto stores = h.writes_in(a + actor_rec::anim_frame, a + actor_rec::anim_frame + 2);
    ASSERT_EQ(stores.size(), 2u) << "the first frame, then the end minus 2";
    EXPECT_EQ(stores[0].value, first_of(4));
    psxhost::Recorded<unsigned> frames{"the animation frame after each step"};
    while (state(a) == 9 && frames.size() < 40) {
        svc->run_frame();
        frames.push_back(frame(a));
    }
    ASSERT_EQ(frames.size(), 19u);
    EXPECT_EQ(frames[0], 436u);
    EXPECT_EQ(frames[17], 402u);
    EXPECT_EQ(state(a), 1u) << "at 400 (not above the first frame) it waits";
    EXPECT_EQ(anim(a), 3u);
    EXPECT_EQ(frames[18], first_of(3));
}

TEST_F(MainActor, FaceRouteEndsInTheSinkEvenWhenWoken) {
    uint32_t a = actor(8);
    svc->answer(res_test_player_near_point, {0});    // the wake step sets state 3
    h.write16(a + actor_rec::move_result, 0);
    svc->run_frame();
    EXPECT_EQ(count(wake_step), 1u);
    EXPECT_EQ(state(a), 9u);
    EXPECT_EQ(frame(a), last_of(4) - 2u);
    // Still turning: it stays.
    a = actor(8);
    svc->answer(res_test_player_near_point, {1});
    h.write16(a + actor_rec::move_result, 5);
    svc->run_frame();
    EXPECT_EQ(state(a), 8u);
}

TEST_F(MainActor, WithdrawTurnsTowardTheRoutePoint) {
    for (uint32_t over : {0u, 1u}) {
        SCOPED_TRACE(over);
        h.clear_records();
        svc->calls.clear();
        svc->answers.clear();
        uint32_t a = actor(7);
        const uint32_t route = 0x801E3000;
        h.write32(a + actor_rec::path, route);
        h.write16(route + 8, 0x0010);
        h.write16(route + 0xC, 0x8000);
        h.write32(a + actor_rec::pos, 0x7FFF0FF0);
        h.write32(a + actor_rec::pos + 8, 0x00000001);
        h.write16(a + actor_rec::turn_rate, 0x8001);
        svc->answer(res_test_player_near_point, {0});   // woken: state 3 first
        svc->answer(res_actor_prepare_move, {over});
        svc->run_frame();
        EXPECT_EQ(state(a), over ? 8u : 3u);
        const auto turn = svc->of(res_turn_actor_toward);
        ASSERT_EQ(turn.size(), over);
        if (over) {
            EXPECT_EQ(turn[0].args[1], static_cast<uint32_t>(int16_t(0x0010 - 0x0FF0)));
            EXPECT_EQ(turn[0].args[2], 0x7FFFu);
            EXPECT_EQ(turn[0].args[3], 0u);
            EXPECT_EQ(turn[0].args[4], 0xFFFF8001u);
        }
        EXPECT_EQ(count(res_move_actor), 1u);
        EXPECT_EQ(h.calls_to(contact_reaction).back().arg(1), 0u);
        EXPECT_EQ(svc->of(res_actor_prepare_move).at(0).args[3], 1u);
    }
}

TEST_F(MainActor, CloseAttackSpheresOnlyInTheWindow) {
    struct Case {
        unsigned anim;
        int d;
        uint32_t flags;
        bool touching;
        size_t spheres;
        uint32_t flags_after;
    };
    const Case cases[] = {
        {8, 0, 8, false, 1, 8}, {8, 2, 8, false, 1, 8}, {8, 3, 8, false, 0, 8}, {8, -1, 8, false, 1, 8},
        {8, 1, 9, false, 0, 9}, {8, 1, 8, true, 0, 9}, {9, 0, 8, false, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anim << "/" << c.d << "/" << c.flags << "/" << c.touching);
        svc->spheres.clear();
        uint32_t a = actor(11, 0, c.flags);
        set_anim(a, c.anim, c.d);
        h.write32(a + actor_rec::sphere, 0x801D7000);
        svc->touching.clear();
        if (c.touching) svc->touching.insert(0x801D7000);
        svc->run_frame();
        ASSERT_EQ(svc->spheres.size(), c.spheres);
        if (c.spheres) {
            EXPECT_EQ(svc->spheres[0].radius, 500);
            EXPECT_EQ(svc->spheres[0].at, (ActorService::Point{1000, -200, 3000}));
            EXPECT_EQ(svc->spheres[0].class_a, 0u);
            EXPECT_EQ(svc->spheres[0].class_b, 0x100u);
            EXPECT_EQ(h.read32(a + actor_rec::sphere), svc->spheres[0].body);
        }
        EXPECT_EQ(flags(a), c.flags_after);
        EXPECT_EQ(state(a), 11u);
    }
}

TEST_F(MainActor, CloseAttackEnd) {
    struct Case {
        unsigned anim;
        uint32_t flags;
        unsigned state, next;
    };
    const Case cases[] = {{8, 8, 11, 9}, {9, 8, 11, 10}, {10, 9, 4, 2}, {10, 8, 3, 0}, {7, 9, 4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anim);
        uint32_t a = actor(11, 0, c.flags);
        set_anim(a, c.anim, 40);
        svc->run_frame();
        EXPECT_EQ(state(a), c.state);
        EXPECT_EQ(anim(a), c.next);
        EXPECT_EQ(frame(a), first_of(c.next));
        if (c.state == 4) {
            EXPECT_EQ(flags(a), 8u);
        }
    }
    EXPECT_EQ(count(res_apply_actor_param), 5u);
}

TEST_F(MainActor, RecoveryAfterTheStrike) {
    struct Case {
        unsigned anim;
        int d;
        unsigned state, next, frame_off;
    };
    const Case cases[] = {{12, 40, 3, 0, 0}, {13, 40, 12, 12, 0}, {12, 39, 12, 12, 39}, {5, 40, 12, 5, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anim);
        uint32_t a = actor(12);
        set_anim(a, c.anim, c.d);
        svc->run_frame();
        EXPECT_EQ(state(a), c.state);
        EXPECT_EQ(anim(a), c.next);
        EXPECT_EQ(frame(a), first_of(c.next) + c.frame_off);
        EXPECT_EQ(h.calls_to(contact_reaction).back().arg(1), 1u);
    }
}

TEST_F(MainActor, HitAnimationGivesWayToTheFallThenToDying) {
    struct Case {
        unsigned anim;
        int d;
        uint32_t frame_count;
        size_t particles;
        unsigned anim_after;
        bool dies;
    };
    const Case cases[] = {
        {14, 10, 2, 1, 14, false}, {14, 10, 3, 0, 14, false}, {14, 40, 3, 0, 5, false}, {14, 40, 2, 1, 5, false},
        {5, 26, 3, 0, 5, false},  {5, 27, 3, 0, 5, true},     {5, 27, 2, 0, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anim << "/" << c.d << "/" << c.frame_count);
        h.clear_records();
        fx_starts.clear();
        uint32_t a = actor(6);
        set_anim(a, c.anim, c.d);
        h.write32(gv_main + main_rec::frame_count, c.frame_count);
        svc->run_frame();
        EXPECT_EQ(fx_starts.size(), c.particles);
        EXPECT_EQ(anim(a), c.anim_after);
        EXPECT_EQ(count(dying_entry), c.dies ? 1u : 0u);
        EXPECT_EQ(state(a), c.dies ? 13u : 6u);
    }
}

}  // namespace
