// area04's swooping flyer (update routine 0x8013E6BC) run through the host's actor library:
// the set-up, the hover's tests before a swoop, the swoop's vertical step, contact and
// exits, the return home with its arrival, and one flow over real frames.
#include <cstdint>
#include <vector>

#include "guest/area04/flyer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace area04;

namespace {

constexpr uint32_t kPlayerY = gv_player + actor_rec::pos + 4;
constexpr int16_t kHomeY = -1000;

class Flyer : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area04");
        anims = svc->anim_table({{12, 15}, {30, 33}});
    }
    // A flyer at its home (100, -1000, 200), set up already unless `fresh`.
    uint32_t place(uint8_t state, bool fresh = false) {
        uint32_t a = svc->place(4, flyer_update, {.state = state, .x = 100, .y = kHomeY, .z = 200, .anim_table = anims});
        h.write16(a + actor_rec::home, 100);
        h.write16(a + actor_rec::home + 2, static_cast<uint16_t>(kHomeY));
        h.write16(a + actor_rec::home + 4, 200);
        h.write16(a + actor_rec::range_b, 64);
        h.write16(a + actor_rec::radius, 77);
        h.write16(a + actor_rec::hit_class, 1);
        h.write16(a + actor_rec::hit_class_b, 0x8103);
        h.write16(a + actor_rec::turn_rate, 125);
        h.write8(a + actor_rec::sound, 1);
        if (!fresh) h.write32(a + actor_rec::flags, 8);
        return a;
    }
    void frame() {
        svc->calls.clear();
        h.clear_records();
        svc->run_frame();
    }
};

TEST_F(Flyer, SetUpOnceThenTheFrameInTheSameCall) {
    uint32_t a = place(flyer_hover, true);
    h.write32(a + actor_rec::flags, 0x1000 | 0x40);
    h.write16(a + actor_rec::heading, 999);
    h.write8(a + actor_rec::res_param3, 9);
    h.write32(kPlayerY, static_cast<uint32_t>(kHomeY));   // no swoop
    frame();
    EXPECT_EQ(h.read16(a + actor_rec::shadow_size), 50u);
    EXPECT_EQ(h.read16(a + actor_rec::turn_rate), 125u);
    EXPECT_EQ(h.read16(a + actor_rec::hit_class), 1u);
    EXPECT_EQ(h.read16(a + actor_rec::hit_class_b), 0x8103u);
    EXPECT_EQ(h.read8(a + actor_rec::res_param2), 4u);
    EXPECT_EQ(h.read16(a + actor_rec::height), 100u);
    EXPECT_EQ(h.read16(a + actor_rec::heading), 0u);
    EXPECT_EQ(h.read8(a + actor_rec::res_param3), 0u);
    EXPECT_EQ(h.read32(a + actor_rec::flags), 0x40u | 8u) << "bit 12 cleared, bit 3 set";
    EXPECT_EQ(h.read8(a + actor_rec::anim), 0u);
    EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 12u);
    EXPECT_EQ(h.read8(a + actor_rec::state), flyer_hover) << "the state is left as placed";
    const auto loop = svc->of(res_start_loop_sound);
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_EQ(loop[0].args[0], 0x70BAu);
    EXPECT_EQ(loop[0].args[1], 0x600u);
    EXPECT_EQ(loop[0].args[2], a + actor_rec::pos);
    EXPECT_EQ(h.read8(a + actor_rec::sound), 1u) << "the first handle";
    EXPECT_EQ(routines(), (std::vector<uint32_t>{res_start_loop_sound, res_init_actor_flight, res_actor_begin_frame,
                                                 res_update_actor_flight, res_move_actor}));
    EXPECT_EQ(svc->of(res_init_actor_flight)[0].args[1], 50u);
    EXPECT_EQ(svc->of(res_actor_begin_frame)[0].args[1], 77u);
    EXPECT_EQ(svc->of(res_update_actor_flight)[0].args[1], 50u);
    EXPECT_EQ(h.calls_to(flyer_release).size(), 1u);
    frame();
    EXPECT_TRUE(svc->of(res_start_loop_sound).empty()) << "set up once";
}

TEST_F(Flyer, AnyOtherStateOnlyBeginsTheFrameAndChecksTheRelease) {
    for (uint8_t state : {0, 4, 0xFF}) {
        SCOPED_TRACE(int(state));
        place(state);
        frame();
        EXPECT_EQ(routines(), (std::vector<uint32_t>{res_actor_begin_frame}));
        EXPECT_EQ(h.calls_to(flyer_release).size(), 1u);
    }
}

TEST_F(Flyer, HoverSwoopsOnlyWhenThePlayerIsBelowWithinReachAboveTheFloorAndInView) {
    struct Case {
        int32_t below;       // P - H
        int32_t floor;       // F - P
        uint32_t in_view;
        bool swoops;
    };
    const Case cases[] = {
        {0, 0, 1, false},          // at home height
        {2048, 0, 1, false},
        {2047, 0, 1, true},
        {1, 0, 1, true},
        {-5, 0, 1, false},         // above home
        {500, -1, 1, false},       // the player below the floor under the flyer
        {500, 0, 1, true},         // on it
        {500, 10, 1, true},
        {500, 0, 0, false},        // not in view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "below " << c.below << " floor " << c.floor << " view " << c.in_view);
        uint32_t a = place(flyer_hover);
        h.write16(a + actor_rec::vel + 2, 33);
        const int32_t p = kHomeY + c.below;
        h.write32(kPlayerY, static_cast<uint32_t>(p));
        svc->answer(res_get_actor_floor, {static_cast<uint32_t>(p + c.floor) & 0xFFFF});
        svc->answer(res_test_player_in_view, {c.in_view});
        h.write16(gv_rand_seed2, 0);
        frame();
        svc->answers.clear();
        EXPECT_EQ(h.read16(a + actor_rec::vel + 2), 0u) << "no vertical motion in the hover";
        EXPECT_EQ(h.read8(a + actor_rec::state), c.swoops ? flyer_swoop : flyer_hover);
        EXPECT_EQ(h.read16(a + actor_rec::turn_rate), c.swoops ? 113u : 125u);
        EXPECT_EQ(svc->of(res_run_actor_timer).size(), c.swoops ? 1u : 0u);
        if (c.swoops) {
            const auto view = svc->of(res_test_player_in_view)[0];
            EXPECT_EQ(view.args[1], 360u);
            EXPECT_EQ(view.args[2], static_cast<uint32_t>(-4096));
            EXPECT_EQ(view.args[3], 1024u);
            EXPECT_EQ(h.read16(gv_rand_seed2), 1u);
            EXPECT_EQ(svc->of(res_run_actor_timer)[0].args[1], 40u);
        }
        EXPECT_EQ(h.calls_to(flyer_release).size(), 1u);
    }
}

TEST_F(Flyer, TheSwoopTimerTakesFortyToFiftyNineFrames) {
    struct Case {
        uint8_t high;        // high byte of the advanced seed
        uint32_t frames;
    };
    for (const Case& c : {Case{0, 40}, Case{12, 40}, Case{13, 41}, Case{255, 59}}) {
        SCOPED_TRACE(int(c.high));
        uint32_t a = place(flyer_hover);
        h.write32(kPlayerY, static_cast<uint32_t>(kHomeY + 100));
        svc->answer(res_get_actor_floor, {static_cast<uint32_t>(kHomeY + 100) & 0xFFFF});
        svc->answer(res_test_player_in_view, {1});
        h.write16(gv_rand_seed2, seeddraws::rewind(static_cast<uint16_t>(c.high << 8), 1));
        frame();
        svc->answers.clear();
        EXPECT_EQ(h.read16(gv_rand_seed2), c.high << 8);
        EXPECT_EQ(h.read8(a + actor_rec::hit_count), c.frames);
    }
}

TEST_F(Flyer, SwoopStepIsClampedAndWeaves) {
    struct Case {
        int32_t raw;         // (P - (pos y + 256)) >> 3
        int16_t heading;     // before the frame
        int16_t step;        // vel y written
        int16_t heading_after;
    };
    const Case cases[] = {
        {50, 3926, 50, 0}, {51, 3926, 50, 0}, {-51, 3926, -50, 0}, {-50, 3926, -50, 0}, {7, 3926, 7, 0},
        {0, 4000, 0 + ((30 * 0) >> 12), 74},   // heading 4000 wraps to 74
        {0, 854, 30, 1024},                    // a quarter turn: the full weave
        {0, 2902, -30, 3072},
        {10, 854, 40, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "raw " << c.raw << " heading " << c.heading);
        uint32_t a = place(flyer_swoop);
        h.write16(a + actor_rec::heading, static_cast<uint16_t>(c.heading));
        h.write32(a + actor_rec::pos + 4, static_cast<uint32_t>(-3000));
        h.write32(kPlayerY, static_cast<uint32_t>(-3000 + 256 + 8 * c.raw));
        h.write8(a + actor_rec::hit_count, 30);
        svc->otherwise[res_get_actor_floor] = 0x7FFF;
        frame();
        EXPECT_EQ(s16(a + actor_rec::heading), c.heading_after);
        EXPECT_EQ(s16(a + actor_rec::vel + 2), c.heading_after == 74 ? static_cast<int16_t>((30 * static_cast<int32_t>(h.calls_to(res_sin)[0].v0)) >> 12) : c.step);
        EXPECT_EQ(h.read8(a + actor_rec::state), flyer_swoop);
        EXPECT_EQ(svc->of(res_apply_actor_rate)[0].args[1], 18u);
    }
}

TEST_F(Flyer, SwoopContactRemovesTheFlyerBeforeANewSphere) {
    uint32_t a = place(flyer_swoop);
    svc->otherwise[res_get_actor_floor] = 0x7FFF;
    h.write8(a + actor_rec::hit_count, 30);
    h.write32(a + actor_rec::pos, 0x12345);
    h.write32(a + actor_rec::pos + 4, static_cast<uint32_t>(-700));
    h.write32(a + actor_rec::pos + 8, static_cast<uint32_t>(-9));
    frame();
    // an ordinary frame: this frame's sphere at the moved position, stored
    ASSERT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(svc->spheres[0].radius, 50);
    EXPECT_EQ(svc->spheres[0].at, (ActorService::Point{0x2345, -700, -9}));
    EXPECT_EQ(svc->spheres[0].class_a, 1u);
    EXPECT_EQ(svc->spheres[0].class_b, 0x8103u);
    EXPECT_EQ(h.read32(a + actor_rec::sphere), svc->spheres[0].body);
    EXPECT_EQ(h.calls_to(flyer_release).size(), 1u);
    // touched
    svc->touching.insert(svc->spheres[0].body);
    frame();
    EXPECT_EQ(h.calls_to(flyer_removal).size(), 1u);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
    EXPECT_EQ(svc->spheres.size(), 1u) << "no new sphere";
    EXPECT_TRUE(h.calls_to(flyer_release).empty());
    EXPECT_TRUE(svc->of(res_get_actor_floor).empty());
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    frame();
    EXPECT_TRUE(svc->calls.empty()) << "removed: not called again";
}

TEST_F(Flyer, SwoopEndsBelowTheFloorOrWhenTheTimeIsUp) {
    struct Case {
        int16_t floor;       // floor y; the flyer is at -3000
        uint8_t timer;       // frames left before the frame
        uint8_t state;
    };
    const Case cases[] = {
        {0x7FFF, 5, flyer_swoop},
        {-3001, 5, flyer_return},     // below its floor
        {-3000, 5, flyer_swoop},      // on it
        {0x7FFF, 1, flyer_return},    // the time runs out
        {-3001, 1, flyer_return},     // both
        {0x7FFF, 0, flyer_return},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "floor " << c.floor << " timer " << int(c.timer));
        uint32_t a = place(flyer_swoop);
        h.write32(a + actor_rec::pos + 4, static_cast<uint32_t>(-3000));
        h.write32(kPlayerY, static_cast<uint32_t>(-3000 + 256));
        h.write16(a + actor_rec::heading, 3926);
        h.write8(a + actor_rec::hit_count, c.timer);
        svc->otherwise[res_get_actor_floor] = static_cast<uint16_t>(c.floor);
        frame();
        EXPECT_EQ(h.read8(a + actor_rec::state), c.state);
        EXPECT_EQ(svc->of(res_run_actor_timer).size(), 1u) << "advanced every frame";
    }
}

TEST_F(Flyer, ReturnHomeTurnsClosesInAndArrives) {
    struct Case {
        int32_t dy;          // home y - pos y
        uint32_t within;     // res_test_within_radius
        int16_t step;        // vel y (heading 3926: no weave)
        bool arrives;
    };
    const Case cases[] = {
        {80, 1, 20, false}, {84, 1, 20, false}, {-84, 1, -20, false}, {-80, 1, -20, false},
        {20, 1, 5, false},           // exactly 20 apart: not yet
        {-20, 1, -5, false},
        {19, 1, 4, true}, {-19, 1, -4, true}, {0, 1, 0, true},
        {0, 0, 0, false},            // outside the radius
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dy " << c.dy << " within " << c.within);
        uint32_t a = place(flyer_return);
        h.write32(a + actor_rec::pos, static_cast<uint32_t>(100 - 70000));   // 16-bit difference 70000 - 65536
        h.write32(a + actor_rec::pos + 4, static_cast<uint32_t>(kHomeY - c.dy));
        h.write32(a + actor_rec::pos + 8, 250);
        h.write16(a + actor_rec::heading, 3926);
        h.write16(a + actor_rec::turn_rate, 113);
        svc->answer(res_test_within_radius, {c.within});
        frame();
        svc->answers.clear();
        const auto turn = svc->of(res_turn_actor_toward);
        ASSERT_EQ(turn.size(), 1u);
        EXPECT_EQ(turn[0].args[0], a);
        EXPECT_EQ(static_cast<int16_t>(turn[0].args[1]), 70000 - 65536);
        EXPECT_EQ(static_cast<int16_t>(turn[0].args[2]), -50);
        EXPECT_EQ(turn[0].args[3], 0u);
        EXPECT_EQ(turn[0].args[4], 113u);
        EXPECT_EQ(svc->of(res_set_actor_speed)[0].args[1], 18u);
        const auto radius = svc->of(res_test_within_radius);
        ASSERT_EQ(radius.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(radius[0].args[0]), 70000) << "32-bit difference";
        EXPECT_EQ(static_cast<int32_t>(radius[0].args[1]), -50);
        EXPECT_EQ(radius[0].args[2], 64u);
        if (c.arrives) {
            EXPECT_EQ(h.read8(a + actor_rec::state), flyer_hover);
            EXPECT_EQ(h.read16(a + actor_rec::vel + 2), 0u);
            EXPECT_EQ(h.read16(a + actor_rec::turn_rate), 125u);
            EXPECT_EQ(s32(a + actor_rec::pos + 4), kHomeY);
            const auto atan = h.calls_to(res_atan2);
            ASSERT_EQ(atan.size(), 1u);
            EXPECT_EQ(static_cast<int32_t>(atan[0].a[0]), -70000);
            EXPECT_EQ(static_cast<int32_t>(atan[0].a[1]), 50);
            EXPECT_EQ(s16(a + actor_rec::heading), static_cast<int16_t>((static_cast<int32_t>(atan[0].v0) + 5120) % 4096));
        } else {
            EXPECT_EQ(h.read8(a + actor_rec::state), flyer_return);
            EXPECT_EQ(s16(a + actor_rec::vel + 2), c.step);
            EXPECT_TRUE(h.calls_to(res_atan2).empty());
        }
    }
}

TEST_F(Flyer, WholeFlowHoversSwoopsReturnsAndIsRemovedOnContact) {
    h.stand_in(res_move_actor, [](Host& host) {   // the frame's motion: pos y += vel y
        const uint32_t a = host.arg(0);
        const int16_t v = static_cast<int16_t>(host.read16(a + actor_rec::vel + 2));
        host.write32(a + actor_rec::pos + 4, host.read32(a + actor_rec::pos + 4) + static_cast<uint32_t>(v));
    }, "res_move_actor");
    uint32_t a = place(flyer_hover, true);
    h.write32(kPlayerY, static_cast<uint32_t>(kHomeY + 1500));
    svc->otherwise[res_get_actor_floor] = 0x7FFF & static_cast<uint32_t>(kHomeY + 1600);
    svc->otherwise[res_test_player_in_view] = 1;
    svc->otherwise[res_test_within_radius] = 1;
    h.write16(gv_rand_seed2, 0);
    psxhost::Recorded<uint8_t> states{"the flyer's states as they change"};
    for (int f = 0; f < 300; ++f) {
        svc->run_frame();
        if (states.empty() || states.back() != h.read8(a + actor_rec::state)) states.push_back(h.read8(a + actor_rec::state));
        if (states.size() == 4) break;
    }
    EXPECT_EQ(states, (std::vector<uint8_t>{flyer_swoop, flyer_return, flyer_hover, flyer_swoop}));
    EXPECT_EQ(s32(a + actor_rec::pos + 4), kHomeY);
    EXPECT_TRUE(svc->removed.empty());
    svc->run_frame();
    svc->touching.insert(h.read32(a + actor_rec::sphere));
    svc->run_frame();
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
    EXPECT_EQ(svc->of(res_stop_loop_sound).size(), 1u);
    EXPECT_EQ(static_cast<int8_t>(h.read8(a + actor_rec::sound)), -1);
}

TEST_F(Flyer, ResumeEntriesAreExported) {
    expect_exports(*h.modules().back(),
                   {flyer_update, {0x8013E740, 0x8013E750, 0x8013E778, 0x8013E7BC, 0x8013E7C8, 0x8013E804, 0x8013E82C,
                                   0x8013E874, 0x8013E888, 0x8013E8FC, 0x8013E91C, 0x8013E928, 0x8013E93C, 0x8013E970,
                                   0x8013E988, 0x8013E9B0, 0x8013E9F8, 0x8013EA04, 0x8013EA70, 0x8013EA90, 0x8013EAB0,
                                   0x8013EB0C, 0x8013EB54}});
}

}  // namespace
