// The swooping catcher's sound cue, circling step, sighting test, grip point and sphere, catch
// box and swoop step, each run alone on a placed catcher.
#include <cstdint>
#include <vector>

#include "tests/area09/catcher_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area09;
using namespace area09test;

namespace {

constexpr uint32_t attach_rec = 0x801E0000;
constexpr uint32_t out = 0x801E0100;                   // a caller's grip point buffer

class CatcherSteps : public Area09Actor {
protected:
    void SetUp() override {
        load_area09(catcher_update);
        h.write32(actor + actor_rec::attach, attach_rec);
        set_attach(1000, 2000);
        set_home(0, -1000, 0);
        set16(actor + actor_rec::range_b, 800);
        stand_in_plain_motion(h);
    }
    void set_attach(int16_t x, int16_t z) {
        set16(attach_rec, x);
        set16(attach_rec + 4, z);
    }
    std::vector<int16_t> grip_of() {
        h.call(catcher_grip_point, {actor, out});
        return {s16(out), s16(out + 2), s16(out + 4)};
    }
};

TEST_F(CatcherSteps, ExportsEachRoutineWithItsReturnPoints) {
    const ExportedRoutine routines[] = {
        {catcher_cue, {0x8013F134}},
        {catcher_circle, {0x8013F188, 0x8013F1B8, 0x8013F230, 0x8013F254, 0x8013F25C}},
        {catcher_sighting, {0x8013F2A8, 0x8013F2D0}},
        {catcher_grip_point, {}},
        {catcher_grip_sphere, {0x8013F380, 0x8013F390}},
        {catcher_catch_box, {0x8013F3BC}},
        {catcher_swoop, {0x8013F4A0, 0x8013F4B4, 0x8013F544, 0x8013F58C, 0x8013F594, 0x8013F5E8}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*module, r);
    // a wrapper refuses its routine's start, owned by the plain export
    const struct {
        uint32_t wrapper, pc;
    } refused[] = {{0x8013F134, catcher_cue}, {0x8013F188, catcher_circle}, {0x8013F2A8, catcher_sighting},
                   {0x8013F380, catcher_grip_sphere}, {0x8013F3BC, catcher_catch_box}, {0x8013F4A0, catcher_swoop},
                   {0x8013F2A8, 0x8013F294}};      // the near test's call: before the first return point
    for (const auto& r : refused) expect_refused_entry(h, r.wrapper, r.pc, r.wrapper);
}

TEST_F(CatcherSteps, CueOnlyOnTheFifthFrameAfterTheFirst) {
    const uint32_t wide = svc->anim_table({{65531, 65535}});
    const struct {
        uint32_t table;
        uint16_t frame;
        bool sound;
    } cases[] = {
        {anims, static_cast<uint16_t>(first_of(1) + 5), true},
        {anims, static_cast<uint16_t>(first_of(1) + 4), false},
        {anims, static_cast<uint16_t>(first_of(1) + 6), false},
        {wide, 0, false},                              // 65531 + 5 is not wrapped to 16 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        h.write32(actor + actor_rec::anim_table, c.table);
        set_anim(c.table == anims ? 1 : 0, c.frame);
        forget();
        run(catcher_cue);
        EXPECT_EQ(sounds(), c.sound ? std::vector<uint32_t>{178} : std::vector<uint32_t>{});
    }
}

TEST_F(CatcherSteps, CircleStepsTheHeadingWithTheRemainderOf4096) {
    const struct {
        int16_t heading, after;
    } cases[] = {{0, 11}, {4084, 4095}, {4085, 0}, {4090, 5}, {-20, -9}, {-11, 0}, {-4200, -93}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        set16(actor + actor_rec::heading, c.heading);
        forget();
        run(catcher_circle);
        EXPECT_EQ(s16(actor + actor_rec::heading), c.after);
        const auto cos = h.calls_to(res_cos);
        const auto sin = h.calls_to(res_sin);
        ASSERT_EQ(cos.size(), 1u);
        ASSERT_EQ(sin.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(cos[0].a[0]), c.after);
        EXPECT_EQ(static_cast<int32_t>(sin[0].a[0]), c.after);
    }
}

TEST_F(CatcherSteps, CircleChasesThePointOnTheCircleAtMost20PerFrame) {
    h.stand_in_value(res_cos, 2048, "res_cos");        // 0.5
    h.stand_in_value(res_sin, static_cast<uint32_t>(-4096), "res_sin");
    // the circle point (home + R (cos, sin), home y + 500) = (400, -500, -800); the
    // displacement from pos, and the limit its length gives
    const struct {
        int32_t x, y, z;
        int16_t vx, vy, vz;
        uint32_t sum, limit;
    } cases[] = {
        {400, -500, -800, 0, 0, 0, 0, 0},
        {388, -516, -800, 12, 16, 0, 400, 20},         // length 20: unchanged
        {388, -516, -801, 12, 16, 1, 401, 20},         // 20.02: 20 too
        {400, -521, -800, 0, 21, 0, 441, 20},          // 21: capped
        {408, -515, -800, -8, 15, 0, 289, 17},
        {0x10000 + 388, -516, -800, 12, 16, 0, 400, 20},   // low halves only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
        set16(actor + actor_rec::heading, 0);
        set_pos(c.x, c.y, c.z);
        forget();
        run(catcher_circle);
        const auto root = h.calls_to(res_square_root);
        ASSERT_EQ(root.size(), 1u);
        EXPECT_EQ(root[0].a[0], c.sum);
        const auto set = h.calls_to(res_set_actor_velocity);
        ASSERT_EQ(set.size(), 1u);
        EXPECT_EQ(set[0].a[0], actor);
        EXPECT_EQ(set[0].a[1], actor + actor_rec::vel);
        EXPECT_EQ(set[0].a[2], c.limit);
        EXPECT_EQ(set[0].a[3], 0u);
        EXPECT_EQ(calls(res_move_actor), 1u);
        EXPECT_EQ(h.call_sequence().back(), res_move_actor);
        EXPECT_EQ(vel(0), c.vx);
        EXPECT_EQ(vel(1), c.vy);
        EXPECT_EQ(vel(2), c.vz);
    }
}

TEST_F(CatcherSteps, SightingStartsTheAlertOutsideStates2And3) {
    set_player(0x12345678, 0, -0x0F00F0);
    set_home(-200, 0, 300);
    set16(actor + actor_rec::range_b, -5);
    const struct {
        uint8_t state;
        uint32_t near;
        bool tested, alert;
    } cases[] = {
        {1, 1, true, true}, {1, 0, true, false}, {2, 1, false, false}, {3, 1, false, false},
        {4, 1, true, true}, {0, 0x10000, true, true}, {255, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.state));
        set_state(c.state);
        set_anim(0, 7);
        set16(actor + actor_rec::scale, 1);
        set16(actor + actor_rec::scale + 2, 2);
        set16(actor + actor_rec::scale + 4, 3);
        svc->answer(res_test_player_near, {c.near});
        forget();
        run(catcher_sighting);
        const auto near = svc->of(res_test_player_near);
        ASSERT_EQ(near.size(), c.tested ? 1u : 0u);
        if (c.tested) {
            EXPECT_EQ(static_cast<int32_t>(near[0].args[0]), -200);
            EXPECT_EQ(near[0].args[1], 300u);
            EXPECT_EQ(static_cast<int32_t>(near[0].args[2]), -5);
        }
        EXPECT_EQ(state(), c.alert ? 2 : c.state);
        EXPECT_EQ(anim(), c.alert ? 2 : 0);
        EXPECT_EQ(frame(), c.alert ? first_of(2) : 7);
        EXPECT_EQ(sounds(), c.alert ? std::vector<uint32_t>{179} : std::vector<uint32_t>{});
        EXPECT_EQ(s16(actor + actor_rec::scale), c.alert ? 0x5678 : 1);
        EXPECT_EQ(s16(actor + actor_rec::scale + 2), 2) << "+0xC4 is not touched";
        EXPECT_EQ(s16(actor + actor_rec::scale + 4), c.alert ? static_cast<int16_t>(0xFF10) : 3);
    }
}

TEST_F(CatcherSteps, GripPointTwoThirdsTowardTheAttachedObject) {
    const struct {
        int32_t px, py, pz;
        int16_t ax, az;
        int16_t x, y, z;
    } cases[] = {
        {1, 500, 2, -1, -2, 0, 80, 0},                 // -1 / 3 and -2 / 3 toward zero
        {2, 0, -2, -3, -1, -1, -420, -1},              // -4 / 3 = -1
        {3, 0x10000 + 20, 0, 0, 3, 1, -400, 2},        // y on the low halfword
        {-3000, -1000, 600, 3000, -300, 1000, -1420, 0},
        {0x7FFFFFFF, 0, 0, 1, 0, 0x5556, -420, 0},   // the sum wraps in 32 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << " " << c.ax);
        set_pos(c.px, c.py, c.pz);
        set_attach(c.ax, c.az);
        h.set_reg(reg::a0, actor);
        EXPECT_EQ(grip_of(), (std::vector<int16_t>{c.x, c.y, c.z}));
        EXPECT_EQ(h.reg(reg::a0), actor);
        EXPECT_EQ(h.reg(reg::a1), out);
        EXPECT_TRUE(h.call_sequence().empty());
    }
}

TEST_F(CatcherSteps, GripSphereOfRadius200KeptInTheSphereWord) {
    set_pos(300, -900, 600);
    set_attach(0, 0);
    run(catcher_grip_sphere);
    ASSERT_EQ(svc->spheres.size(), 1u);
    const auto& s = svc->spheres[0];
    EXPECT_EQ(s.actor, actor);
    EXPECT_EQ(s.radius, 200);
    EXPECT_EQ(s.routine, res_actor_add_sphere_at);
    EXPECT_EQ(s.at.x, 100);
    EXPECT_EQ(s.at.y, -1320);
    EXPECT_EQ(s.at.z, 200);
    EXPECT_EQ(h.read32(actor + actor_rec::sphere), s.body);
    EXPECT_EQ(calls(catcher_grip_point), 1u);
}

TEST_F(CatcherSteps, CatchBoxWithin127OnEachAxis) {
    // grip point (100, ., 200); the player's y + 500 is held against pos y = -900
    set_pos(300, -900, 600);
    set_attach(0, 0);
    const struct {
        int32_t dx, dy, dz;
        uint32_t v0;
    } cases[] = {
        {0, 0, 0, 1},
        {127, 0, 0, 1}, {128, 0, 0, 0}, {-127, 0, 0, 1}, {-128, 0, 0, 0},
        {0, 127, 0, 1}, {0, 128, 0, 0}, {0, -127, 0, 1}, {0, -128, 0, 0},
        {0, 0, 127, 1}, {0, 0, 128, 0}, {0, 0, -127, 1}, {0, 0, -128, 0},
        {0x10000, 0, 0, 0},                            // the player's words are read whole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy << " " << c.dz);
        set_player(100 + c.dx, -1400 + c.dy, 200 + c.dz);
        EXPECT_EQ(run(catcher_catch_box), c.v0);
    }
}

class CatcherSwoop : public CatcherSteps {
protected:
    void SetUp() override {
        CatcherSteps::SetUp();
        set_state(3);
        set_attach(0, 0);
        set_player(50000, 50000, 50000);               // far from the catch box
    }
    // The catcher at pos with its grip point (pos / 3 in x and z) aimed at the mark.
    void swoop(int32_t y, int16_t floor, int16_t dx, int16_t dz) {
        set_pos(300, y, 600);
        set16(actor + actor_rec::scale, 100 + dx);
        set16(actor + actor_rec::scale + 4, 200 + dz);
        svc->answer(res_get_actor_floor, {static_cast<uint16_t>(floor) | 0xABCD0000u});
        forget();
        run(catcher_swoop);
    }
};

TEST_F(CatcherSwoop, DropsAQuarterOfTheWayToTheLevelBelowTheFloorAtMost50) {
    const struct {
        int32_t y;
        int16_t floor;
        int16_t vy;
    } cases[] = {
        {-1000, -1296, 50},                            // (f + 500 - y) >> 2 = 51: 50
        {-1000, -1300, 50},
        {-1000, -1304, 49},
        {-1000, -1508, -2},                            // above the level: no lower bound
        {-1000, -1507, -2},                            // -7 >> 2 rounds down
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.floor);
        swoop(c.y, c.floor, 0, 0);
        EXPECT_EQ(vel(1), c.vy);
        const auto floor = svc->of(res_get_actor_floor);
        ASSERT_EQ(floor.size(), 1u);
        EXPECT_EQ(floor[0].args[1] | floor[0].args[2] | floor[0].args[3], 0u);
    }
}

TEST_F(CatcherSwoop, StraightOntoTheMarkWithin60ElseSixtyTowardIt) {
    // The unit vector the normalisation leaves: (2000, 0, -3000), 15/1024 of it rounded down.
    psxhost::Recorded<std::vector<int16_t>> handed{"the vectors handed to res_normalize_vector"};
    h.stand_in(res_normalize_vector, [&handed](Host& host) {
        const uint32_t v = host.arg(0);
        EXPECT_EQ(host.arg(1), v);
        handed.push_back({static_cast<int16_t>(host.read16(v)), static_cast<int16_t>(host.read16(v + 2)),
                          static_cast<int16_t>(host.read16(v + 4))});
        host.write16(v, 2000);
        host.write16(v + 4, static_cast<uint16_t>(-3000));
        host.ret(0);
    }, "res_normalize_vector");
    const struct {
        int16_t dx, dz;
        int16_t vx, vz;
        bool normalised;
    } cases[] = {
        {60, 0, 60, 0, false},                         // 3600: onto the mark
        {0, -60, 0, -60, false},
        {36, 48, 36, 48, false},
        {-36, -48, -36, -48, false},
        {60, 1, 29, -44, true},                        // 3601
        {-300, 400, 29, -44, true},
        {static_cast<int16_t>(0x8000 - 100), 0, 29, -44, true},   // the 16-bit difference wraps
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dz);
        handed.clear();
        swoop(-1000, -300, c.dx, c.dz);
        EXPECT_EQ(vel(0), c.vx);
        EXPECT_EQ(vel(2), c.vz);
        ASSERT_EQ(handed.size(), c.normalised ? 1u : 0u);
        if (c.normalised) {
            EXPECT_EQ(handed[0], (std::vector<int16_t>{c.dx, 0, c.dz}));
        }
        EXPECT_EQ(calls(res_move_actor), 1u);
    }
}

TEST_F(CatcherSwoop, EndsCaughtInTheBoxOrAsAMissNearTheLevel) {
    // pos y moves by vel y (50 or what the drop gives) before both tests
    const struct {
        int32_t y;
        int16_t floor;
        bool in_box;
        uint8_t state;
        bool caught;
    } cases[] = {
        {-1000, -300, false, 3, true},                 // on its way: the caught bit as it was
        {-1000, -300, true, 4, true},
        {-700, -1200, false, 4, false},                // a miss: -700 is below -1200 + 436
        {-1636, -1200, false, 3, true},
        {-500, -1000, true, 4, true},                  // a catch beats the miss of the same frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << " " << c.floor << " " << c.in_box);
        set_state(3);
        set_flags(1);
        set16(actor + actor_rec::heading, 77);
        if (c.in_box) {
            h.stand_in_value(catcher_catch_box, 1, "catch box");
        } else {
            h.stand_in_value(catcher_catch_box, 0, "catch box");
        }
        set_anim(1, first_of(1) + 5);
        swoop(c.y, c.floor, 0, 0);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(flags() & 1u, c.caught ? 1u : 0u);
        EXPECT_EQ(s16(actor + actor_rec::heading), c.in_box ? 0 : 77);
        EXPECT_EQ(sounds(), std::vector<uint32_t>{178}) << "the cue runs last in every frame";
        const auto seq = h.call_sequence();
        ASSERT_GE(seq.size(), 2u);
        EXPECT_EQ(seq[seq.size() - 2], catcher_cue);       // then its sound
    }
}

TEST_F(CatcherSwoop, TheMissTestTakesTheMovedPosition) {
    // f = -1200: a miss once the moved pos y is below f + 436 = -764 (y grows downward)
    h.stand_in_value(catcher_catch_box, 0, "catch box");
    const struct {
        int32_t y, moved;
        uint8_t state;
    } cases[] = {
        {-780, -760, 4},                               // moved past the level: a miss
        {-785, -764, 3},                               // moved onto it: not yet
        {-784, -763, 4},
        {-764, -748, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        set_state(3);
        set_flags(1);
        swoop(c.y, -1200, 0, 0);
        EXPECT_EQ(pos(1), c.moved);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(flags() & 1u, c.state == 4 ? 0u : 1u);
    }
}

}  // namespace
