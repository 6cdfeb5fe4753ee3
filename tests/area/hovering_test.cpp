// The hovering actor of area01 (root 0x8013FB20) through the host's actor library: its
// wake window and scene gate, the take-off's random time, the circling with its clamp,
// contact and wing sound, the flight home with its arrival test, and a whole flight.
#include <cstdint>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

using namespace psxhost;

namespace {

constexpr uint32_t hover_root = 0x8013FB20;
constexpr uint32_t player_y = gv_player + actor_rec::pos + 4;
constexpr uint32_t scene_id = gv_main + main_rec::scene_id;
constexpr uint32_t gate_byte = gv_area_vars + 2;
constexpr int16_t kHomeY = -1000;

class Hovering : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/area01.so");
        svc = install_actor_services(h);
        anims = svc->anim_table({{3, 8}, {12, 20}});
        a = svc->place(0, hover_root, {.state = 1, .anim_table = anims});
        h.write16(a + actor_rec::home, 500);
        h.write16(a + actor_rec::home + 2, static_cast<uint16_t>(kHomeY));
        h.write16(a + actor_rec::home + 4, 700);
        h.write32(player_y, 5000);   // far below: no wake
        svc->run_frame();            // the set-up
        svc->calls.clear();
    }
    int16_t vel_y() { return static_cast<int16_t>(h.read16(a + actor_rec::vel + 2)); }
    uint8_t state() { return h.read8(a + actor_rec::state); }
    std::shared_ptr<ActorService> svc;
    uint32_t anims = 0, a = 0;
};

TEST_F(Hovering, SetUpHangsTheActorBelowItsHome) {
    EXPECT_EQ(static_cast<int32_t>(h.read32(a + actor_rec::pos + 4)), kHomeY + 50);
    EXPECT_EQ(h.read16(a + actor_rec::shadow_size), 50u);
    EXPECT_EQ(h.read16(a + actor_rec::turn_rate), 113u);
    EXPECT_EQ(h.read16(a + actor_rec::hit_class_b), 0x8101u);
    EXPECT_EQ(h.read8(a + actor_rec::res_param2), 6u);
    EXPECT_EQ(h.read8(a + actor_rec::anim), 1u);
    EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 12u);
    EXPECT_EQ(h.read32(a + actor_rec::flags) & 8, 8u);
}

TEST_F(Hovering, WakesOnlyForAPlayerJustBelowInViewAndPastTheSceneGate) {
    struct Case {
        int32_t below;      // player y - home y
        uint16_t scene;
        uint8_t gate;
        uint32_t in_view;
        bool asked;         // the view test was made
        uint8_t state;
    };
    const Case cases[] = {
        {0, 3, 0, 1, false, 1},
        {1, 3, 0, 1, true, 2},
        {2047, 3, 0, 1, true, 2},
        {2048, 3, 0, 1, false, 1},
        {-5, 3, 0, 1, false, 1},
        {100, 3, 0, 0, true, 1},
        {100, 51, 0, 1, false, 1},
        {100, 51, 1, 1, true, 2},
        {100, 51, 2, 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.below << " scene " << c.scene << " gate " << int(c.gate));
        h.write8(a + actor_rec::state, 1);
        h.write32(player_y, static_cast<uint32_t>(kHomeY + c.below));
        h.write16(scene_id, c.scene);
        h.write8(gate_byte, c.gate);
        svc->calls.clear();
        svc->answer(res_test_player_in_view, {c.in_view});
        svc->run_frame();
        svc->answers.clear();
        const auto view = svc->of(res_test_player_in_view);
        ASSERT_EQ(view.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(view[0].args[1], 360u);
            EXPECT_EQ(view[0].args[2], static_cast<uint32_t>(-4096));
            EXPECT_EQ(view[0].args[3], 1024u);
        }
        EXPECT_EQ(state(), c.state);
    }
}

TEST_F(Hovering, TakeOffArmsFortyToFiftyNineFrames) {
    struct Case {
        uint16_t seed2;
        uint32_t frames;
    };
    const Case cases[] = {{0x1000, 46}, {0x0000, 40}, {0x6666, 59}, {0x3333, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed2);
        h.write8(a + actor_rec::state, 1);
        h.write8(a + actor_rec::anim, 1);
        h.write32(player_y, static_cast<uint32_t>(kHomeY + 100));
        h.write16(gv_rand_seed2, c.seed2);
        svc->calls.clear();
        svc->answer(res_test_player_in_view, {1});
        svc->run_frame();
        const auto timer = svc->of(res_run_actor_timer);
        ASSERT_EQ(timer.size(), 1u);
        EXPECT_EQ(timer[0].args[1], c.frames);
        EXPECT_EQ(h.read16(gv_rand_seed2), static_cast<uint16_t>(c.seed2 * 5 + 1));
        EXPECT_EQ(state(), 2u);
        EXPECT_EQ(h.read8(a + actor_rec::anim), 0u);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 3u);
    }
}

TEST_F(Hovering, CirclingClimbsTowardThePlayerAtMostFiftyAFrame) {
    struct Case {
        int32_t dy8;        // (player y - (pos y + 256)), a multiple of 8
        int16_t heading;
        int16_t vel;        // dy held in -50..50
        int16_t heading_after;
    };
    // vel: the held dy, to which the bob (sin(new heading) * 30) >> 12 is added
    const Case cases[] = {
        {50 * 8, 1024 - 170, 50, 1024},
        {-50 * 8, 1024 - 170, -50, 1024},
        {51 * 8, 1024 - 170, 50, 1024},
        {-51 * 8, 1024 - 170, -50, 1024},
        {3 * 8 + 7, 3072 - 170, 3, 3072},
        {-3 * 8 - 1, 3072 - 170, -4, 3072},
        {0, 4000, 0, 74},
        {0, -4000, 0, -3830},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy8);
        h.write8(a + actor_rec::state, 2);
        h.write32(a + actor_rec::pos + 4, 0);
        h.write32(player_y, static_cast<uint32_t>(256 + c.dy8));
        h.write16(a + actor_rec::heading, static_cast<uint16_t>(c.heading));
        h.write8(a + actor_rec::hit_count, 5);
        svc->calls.clear();
        svc->run_frame();
        EXPECT_EQ(static_cast<int16_t>(h.read16(a + actor_rec::heading)), c.heading_after);
        const int32_t sine = static_cast<int32_t>(h.call(res_sin, {static_cast<uint32_t>(static_cast<uint16_t>(c.heading_after))}));
        EXPECT_EQ(vel_y(), c.vel + ((sine * 30) >> 12));
        EXPECT_EQ(svc->of(res_apply_actor_rate).size(), 1u);
        EXPECT_EQ(svc->of(res_move_actor).size(), 1u);
    }
}

TEST_F(Hovering, ContactEndsTheCirclingAtOnceWithoutSphereOrTimer) {
    h.write8(a + actor_rec::state, 2);
    h.write8(a + actor_rec::hit_count, 30);
    svc->run_frame();
    uint32_t body = h.read32(a + actor_rec::sphere);
    ASSERT_NE(body, 0u);
    ASSERT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(svc->spheres[0].radius, 50);
    EXPECT_EQ(svc->spheres[0].class_b, 0x8101u);
    const uint32_t count = h.read8(a + actor_rec::hit_count);
    svc->touching.insert(body);
    svc->calls.clear();
    svc->spheres.clear();
    svc->run_frame();
    EXPECT_EQ(state(), 3u);
    EXPECT_TRUE(svc->spheres.empty());
    EXPECT_TRUE(svc->of(res_run_actor_timer).empty());
    EXPECT_EQ(h.read8(a + actor_rec::hit_count), count);
}

TEST_F(Hovering, WingSoundAtTheAnimationsFirstFrameByBitEightOfTheSeed) {
    struct Case {
        uint16_t frame;
        uint16_t seed;
        int sound;    // -1: none
    };
    const Case cases[] = {{3, 0x0033, 112}, {3, 0x0000, 113}, {4, 0x0033, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " " << c.seed);
        h.write8(a + actor_rec::state, 2);
        h.write8(a + actor_rec::anim, 0);
        h.write16(a + actor_rec::anim_frame, c.frame);
        h.write16(gv_rand_seed, c.seed);
        h.write8(a + actor_rec::hit_count, 30);
        svc->calls.clear();
        svc->run_frame();
        const auto snd = svc->of(res_play_actor_sound);
        ASSERT_EQ(snd.size(), c.sound < 0 ? 0u : 1u);
        if (c.sound >= 0) {
            EXPECT_EQ(snd[0].args[1], static_cast<uint32_t>(c.sound));
        }
        EXPECT_EQ(svc->of(res_run_actor_timer).size(), 1u);
        EXPECT_EQ(state(), 2u);
    }
    h.write8(a + actor_rec::hit_count, 1);
    svc->run_frame();
    EXPECT_EQ(state(), 3u) << "the time has run out";
}

TEST_F(Hovering, ReturnFlightArrivesOnlyCloseToHomeWithASmallStep) {
    struct Case {
        int32_t above;      // home y - pos y
        uint32_t near;      // res_test_within_radius
        bool home;
        int16_t step;       // dy held in -20..20, without the bob (heading 0 - 170 + ...)
    };
    const Case cases[] = {
        {19 * 4, 1, true, 0},
        {-19 * 4, 1, true, 0},
        {20 * 4, 1, false, 20},
        {-20 * 4, 1, false, -20},
        {21 * 4, 1, false, 20},
        {-21 * 4, 1, false, -20},
        {0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.above);
        h.write8(a + actor_rec::state, 3);
        h.write32(a + actor_rec::pos, 480);
        h.write32(a + actor_rec::pos + 8, 760);
        h.write32(a + actor_rec::pos + 4, static_cast<uint32_t>(kHomeY - c.above));
        h.write16(a + actor_rec::heading, static_cast<uint16_t>(2048 - 170));   // sine 0: no bob
        h.write16(a + actor_rec::vel + 2, 99);
        svc->calls.clear();
        svc->answer(res_test_within_radius, {c.near});
        svc->run_frame();
        const auto near = svc->of(res_test_within_radius);
        ASSERT_EQ(near.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(near[0].args[0]), 20);
        EXPECT_EQ(static_cast<int32_t>(near[0].args[1]), -60);
        EXPECT_EQ(near[0].args[2], 50u);
        if (c.home) {
            EXPECT_EQ(state(), 1u);
            EXPECT_EQ(vel_y(), 0);
            EXPECT_EQ(static_cast<int32_t>(h.read32(a + actor_rec::pos + 4)), kHomeY + 50);
            EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 12u);
            EXPECT_TRUE(svc->of(res_steer_actor_to_point).empty());
        } else {
            EXPECT_EQ(state(), 3u);
            const auto steer = svc->of(res_steer_actor_to_point);
            ASSERT_EQ(steer.size(), 1u);
            EXPECT_EQ(steer[0].args[1], 500u);
            EXPECT_EQ(steer[0].args[2], 700u);
            EXPECT_EQ(steer[0].args[3], 18u);
            EXPECT_EQ(vel_y(), c.step);
            EXPECT_EQ(h.read16(a + actor_rec::heading), 2048u);
        }
    }
}

TEST_F(Hovering, OtherStatesOnlyBeginTheFrame) {
    for (uint8_t s : {0, 4, 200}) {
        SCOPED_TRACE(int(s));
        h.write8(a + actor_rec::state, s);
        svc->calls.clear();
        svc->run_frame();
        ASSERT_EQ(svc->calls.size(), 1u);
        EXPECT_EQ(svc->calls[0].routine, res_actor_begin_frame);
    }
}

TEST_F(Hovering, WholeFlightHangsCirclesReturnsAndHangsAgain) {
    h.log_writes(false);
    h.log_calls(false);
    h.write32(player_y, static_cast<uint32_t>(kHomeY + 600));
    h.write16(gv_rand_seed2, 0);   // 40 frames
    svc->otherwise[res_test_player_in_view] = 1;
    svc->run_frame();
    ASSERT_EQ(state(), 2u);
    unsigned circling = 0;
    while (state() == 2 && circling < 100) {
        svc->run_frame();
        ++circling;
    }
    EXPECT_EQ(circling, 40u) << "the armed time, then home";
    EXPECT_EQ(svc->spheres.size(), 40u) << "a sphere in every circling frame";
    svc->answer(res_test_within_radius, {0, 0, 1});
    h.write32(a + actor_rec::pos + 4, static_cast<uint32_t>(kHomeY));
    svc->run_frames(3);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(static_cast<int32_t>(h.read32(a + actor_rec::pos + 4)), kHomeY + 50);
}

TEST_F(Hovering, BodyRefusesTheStartAndTheSetUpButTakesTheBeginFrameCall) {
    struct Case {
        uint32_t pc;
        bool accepted;
    };
    const Case cases[] = {{hover_root, false}, {0x8013FB4C, false}, {0x8013FBA8, true}, {0x8013FE18, true}, {0x8013FF18, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pc);
        expect_body_entry(0x8013FB88, c.pc, c.accepted);
    }
}

}  // namespace
