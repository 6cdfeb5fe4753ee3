// area15's dropper (actor C, 0x8013ED00): the warning, the fall with its spheres, the burst.
#include "tests/area15/rider_fixture.h"

using namespace a15test;

namespace {

class Dropper : public RiderTest {
protected:
    uint32_t root() const override { return dropper_update; }
    void SetUp() override {
        RiderTest::SetUp();
        put3(actor + actor_rec::pos, 300, -2000, -400);
        h.write8(actor + actor_rec::state, 1);
        h.write8(gv_spawn_count, 3);
    }
    void floor_at(int16_t y) { svc->answer(res_get_actor_floor, {static_cast<uint16_t>(y) | 0xABCD0000u}); }
    std::vector<uint32_t> sphere(size_t i) {
        const auto c = svc->of(res_actor_add_sphere).at(i);
        return {c.args[1], c.args[2], c.args[3], c.args[4], c.args[5], c.args[6]};
    }
};

TEST_F(Dropper, TheSetUpArmsTheWarningAndKeepsTheStateItWasGiven) {
    h.write32(actor + actor_rec::flags, 0x1003);
    h.write8(actor + actor_rec::state, 7);
    h.write8(actor + actor_rec::timer, 9);
    run();
    EXPECT_EQ(s16(actor + actor_rec::vel + 2), 150);
    EXPECT_EQ(s16(actor + actor_rec::vel), 0);
    EXPECT_EQ(s16(actor + actor_rec::vel + 4), 0);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 1);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0x8203);
    EXPECT_EQ(s16(actor + actor_rec::radius), 1);
    EXPECT_EQ(h.read8(actor + actor_rec::timer), 0);
    EXPECT_EQ(s16(actor + actor_rec::home + 2), -2000);
    EXPECT_EQ(flags(), 0x000Bu) << "bit 12 cleared, bit 3 set";
    EXPECT_EQ(state(), 7) << "the set-up writes no state";
    EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 10);
    EXPECT_EQ(args(res_run_actor_timer, 1), (std::vector<uint32_t>{50}));
    EXPECT_EQ(routines(), (std::vector<uint32_t>{res_run_actor_timer})) << "state 7: nothing more";
}

TEST_F(Dropper, TheShadowGrowsUntilTheTimerRunsOut) {
    run();   // set-up, then the first warning frame
    EXPECT_EQ(s16(actor + actor_rec::shadow_size), 6);
    for (int n = 2; n <= 49; ++n) run();
    EXPECT_EQ(state(), 1) << "one count of 50 left";
    EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 0);
    run();
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(s16(actor + actor_rec::shadow_size), 6 * 50) << "the frame the timer ran out counts";
    EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 10);
}

TEST_F(Dropper, TheFallSpheresAndTheLanding) {
    struct Case {
        const char* what;
        int32_t y;
        int16_t floor;
        bool reach;
        int32_t y_after;
        uint8_t state_after;
        std::vector<uint32_t> sphere;   // radius, x, y, z, class words; empty: none
    };
    const Case cases[] = {
        {"high above, out of reach", -2000, 0, false, -1844, 2, {400, 300, static_cast<uint32_t>(-1844), static_cast<uint32_t>(-400), 1, 0x101}},
        {"701 above", -857, 0, false, -701, 2, {400, 300, static_cast<uint32_t>(-701), static_cast<uint32_t>(-400), 1, 0x101}},
        {"700 above: no sphere", -856, 0, false, -700, 2, {}},
        {"in reach: 100 lower", -856, 0, true, -700, 2, {400, 300, static_cast<uint32_t>(-600), static_cast<uint32_t>(-400), 0xA01, 0x203}},
        {"exactly on the floor: not landed", -156, 0, false, 0, 2, {}},
        {"past the floor: landed on it", -155, 0, false, 0, 3, {}},
        {"landed in reach", -100, 40, true, 40, 3, {400, 300, 140, static_cast<uint32_t>(-400), 0xA01, 0x203}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forget();
        h.write32(actor + actor_rec::flags, 8);
        h.write8(actor + actor_rec::state, 2);
        h.write8(actor + actor_rec::timer, 4);
        set16(actor + actor_rec::vel + 2, 150);
        h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(c.y));
        floor_at(c.floor);
        svc->answer(res_test_player_in_reach, {c.reach ? 1u : 0u});
        run();
        EXPECT_EQ(s16(actor + actor_rec::vel + 2), 156);
        EXPECT_EQ(pos(1), c.y_after);
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(h.read8(actor + actor_rec::timer), c.state_after == 3 ? 5 : 4);
        EXPECT_EQ(args(res_test_player_in_reach, 1), (std::vector<uint32_t>{500}));
        if (c.sphere.empty()) {
            EXPECT_EQ(calls(res_actor_add_sphere), 0u);
        } else {
            ASSERT_EQ(calls(res_actor_add_sphere), 1u);
            EXPECT_EQ(sphere(0), c.sphere);
        }
    }
}

TEST_F(Dropper, TheBurstEmitsAtThePositionAndLeaves) {
    struct Case {
        uint8_t count, count_after;
    };
    const Case cases[] = {{3, 2}, {1, 0}, {0, 0}};   // a count already 0 stays 0
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.count});
        forget();
        h.write32(actor + actor_rec::flags, 8);
        h.write8(actor + actor_rec::state, 3);
        h.write8(gv_spawn_count, c.count);
        put3(actor + actor_rec::pos, 0x10064, -20, 0x7FFF);
        run();
        ASSERT_EQ(calls(res_emit_effect_at), 1u);
        const auto e = h.calls_to(res_emit_effect_at)[0];
        EXPECT_EQ(e.arg(1), dropper_burst_def);
        EXPECT_EQ(s16(e.arg(0)), 100);
        EXPECT_EQ(s16(e.arg(0) + 2), -20);
        EXPECT_EQ(s16(e.arg(0) + 4), 0x7FFF);
        EXPECT_EQ(s16(e.arg(0) + 6), 0) << "the cleared pad";
        ASSERT_EQ(calls(res_memset), 1u);
        EXPECT_EQ(h.calls_to(res_memset)[0].arg(2), 8u);
        EXPECT_EQ(h.calls_to(res_memset)[0].arg(0), e.arg(0) + 8) << "cleared at sp+40, copied to sp+32";
        EXPECT_EQ(args(res_remove_actor, 1), (std::vector<uint32_t>{0}));
        EXPECT_EQ(h.read8(gv_spawn_count), c.count_after);
    }
}

TEST_F(Dropper, OtherStatesDoNothing) {
    for (uint8_t s : {0, 4, 200}) {
        forget();
        h.write32(actor + actor_rec::flags, 8);
        h.write8(actor + actor_rec::state, s);
        run();
        EXPECT_TRUE(svc->calls.empty());
    }
}

}  // namespace
