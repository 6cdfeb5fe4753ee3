// area09's thrown bomb: its set-up, the hold-point placement, the spark, flight, explosion,
// suspend, contact and host-check steps, and the update routine's frames (set-up, suspended
// frames, hits, the hold with its fuse and launch, the rest and its count).
#include <cstdint>
#include <vector>

#include "tests/area09/bomb_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area09;
using namespace a09test;

namespace {

class Bomb : public BombTest {};

TEST_F(Bomb, ExportsEveryUnitWithItsReturnPoints) {
    const ExportedRoutine units[] = {
        {bomb_spark, {0x8013E81C}},
        {bomb_flight, {0x8013E850, 0x8013E868, 0x8013E8A4, 0x8013E920}},
        {hold_point_place, {}},
        {bomb_explode, {0x8013E9CC, 0x8013E9D8, 0x8013E9FC, 0x8013EA28}},
        {bomb_suspend, {0x8013EA60}},
        {bomb_setup, {0x8013EB2C, 0x8013EB5C}},
        {bomb_contact, {0x8013EBBC, 0x8013EBC8, 0x8013EBD0, 0x8013EBD8}},
        {bomb_host_check, {0x8013EC40}},
        {bomb_update, {0x8013ECA8, 0x8013ECC4, 0x8013ECDC, 0x8013ED10, 0x8013ED18, 0x8013ED20, 0x8013ED44, 0x8013ED54,
                       0x8013ED68, 0x8013ED88, 0x8013EDE4, 0x8013EDFC, 0x8013EE20}},
    };
    for (const auto& u : units) expect_exports(*module, u);
    expect_body_entry(0x8013ECA8, bomb_update, false);
    expect_body_entry(0x8013ECA8, 0x8013EC9C, false);   // the set-up call: from the plain entry only
    expect_body_entry(0x8013ECA8, 0x8013EE18, true);
    expect_refused_entry(h, bomb_update, 0x8013EC58, bomb_update);
}

TEST_F(Bomb, SetUpWritesTheKindAndStartsHeldOnTheHoldPointWithTheFuseCount) {
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (unsigned i = 0; i < 8; ++i) h.write8(thrower + actor_rec::work_vec + i, bytes[i]);
    h.write32(actor + actor_rec::flags, 0x1000 | 0x4);
    h.write8(actor + actor_rec::res_param2, 9);
    h.write8(actor + actor_rec::timer, 5);
    h.write8(actor + actor_rec::anim, 3);
    h.call(bomb_setup, {actor});
    EXPECT_EQ(s16(actor + actor_rec::shadow_size), 100);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0x800u);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0xC101u);
    EXPECT_EQ(h.read8(actor + 0xDB), 4u);
    EXPECT_EQ(h.read8(actor + 0x83), 2u);
    EXPECT_EQ(s16(actor + actor_rec::radius), 80);
    EXPECT_EQ(s16(actor + actor_rec::height), 200);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_timer), 10u);
    EXPECT_EQ(h.read8(actor + actor_rec::timer), 0u);
    EXPECT_EQ(flags(), 0x200004u) << "bit 12 cleared, bit 21 set, bit 3 left to the root";
    for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(h.read8(actor + actor_rec::work_vec + i), bytes[i]) << i;
    // beside the hold point by the thrower's direction words 0x0201 (x) and 0x0605 (z)
    EXPECT_EQ(pos(0), 1016);
    EXPECT_EQ(pos(1), -400);
    EXPECT_EQ(pos(2), 1994);
    expect_calls(h.calls_to(res_run_actor_timer), {{res_run_actor_timer, {actor, 35}}});
    EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 0u);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(h.read8(actor + actor_rec::anim), 0u);
    EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 5u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// 40 units to the side of the hold point, at right angles to the carrier's direction; the
// products are shifted arithmetically, so a small positive component rounds away from the
// point and a small negative one not at all.
TEST_F(Bomb, PlacementPutsTheObjectFortyToTheSideOfTheCarriersHoldPoint) {
    const struct {
        int16_t dx, dz;
        int32_t x, z;
    } cases[] = {
        {4096, 0, 1000, 1960}, {0, 4096, 1040, 2000}, {-4096, 0, 1000, 2040}, {0, -4096, 960, 2000},
        {1, 1, 1001, 1999},    {-1, -1, 1000, 2000},  {2896, 2896, 1029, 1971},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dz);
        direction(c.dx, c.dz);
        h.call(hold_point_place, {actor, thrower});
        EXPECT_EQ(pos(0), c.x);
        EXPECT_EQ(pos(1), -400);
        EXPECT_EQ(pos(2), c.z);
    }
    hold_point(-32768, 32767, -1);
    direction(0, 0);
    h.call(hold_point_place, {actor, thrower});
    EXPECT_EQ(pos(0), -32768) << "the point's halfwords sign-extended";
    EXPECT_EQ(pos(1), 32767);
    EXPECT_EQ(pos(2), -1);
}

TEST_F(Bomb, SparkSpawnsEffect267AboveTheBombOnlyWhileItsFlagIsSet) {
    put3(actor + actor_rec::pos, 0x12345, -32700, 7);
    h.call(bomb_spark, {actor});
    EXPECT_TRUE(svc->effects->spawned.empty());
    h.write8(actor + actor_rec::res_param2, 10);
    h.call(bomb_spark, {actor});
    h.call(bomb_spark, {actor});
    EXPECT_EQ(svc->effects->spawned, std::vector<EffectService::Effect>(2, {267, 0x2345, 32666, 7}))
        << "the low halves, y - 170 wrapping at 16 bits";
    EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 10u) << "never cleared";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The floor is asked before the move; a touchdown is a floor above (less than) the moved pos y.
TEST_F(Bomb, FlightFallsBouncesTwiceAndRestsOnTheThirdTouchdown) {
    stand_in_plain_motion(h);
    struct Case {
        const char* what;
        uint32_t floor;      // res_get_actor_floor's answer
        int32_t y;           // pos y before the step
        uint8_t bounces;
        int16_t vx, vy, vz;
        bool touchdown;
        int16_t vx_after, vy_after, vz_after;
    };
    const Case cases[] = {
        {"above", 1000, 900, 0, 8, 40, -6, false, 8, 47, -6},
        {"lands on the floor", 1000, 953, 0, 8, 40, -6, false, 8, 47, -6},
        {"one below", 1000, 954, 0, 8, 43, -6, true, 4, -16, -3},
        {"rising", 1000, 1100, 1, -3, -57, 3, true, -1, 16, 1},
        {"floor's low half", 0xFFFF03E8, 954, 0, 0, 43, 0, true, 0, -16, 0},
        {"negative floor", 0x0000FC18, -990, 0, 0, 3, 0, true, 0, -3, 0},
        {"third", 1000, 954, 2, 8, 43, -6, true, 8, 0, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forget();
        svc->answer(res_get_actor_floor, {c.floor});
        h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(c.y));
        h.write8(actor + actor_rec::timer, c.bounces);
        h.write8(actor + actor_rec::state, 1);
        set16(actor + actor_rec::vel, c.vx);
        set16(actor + actor_rec::vel + 2, c.vy);
        set16(actor + actor_rec::vel + 4, c.vz);
        h.call(bomb_flight, {actor});
        expect_calls(h.calls_to(res_get_actor_floor), {{res_get_actor_floor, {actor, 0, 0, 0}}});
        const int32_t floor = static_cast<int16_t>(c.floor & 0xFFFF);
        EXPECT_EQ(pos(1), c.touchdown ? floor : c.y + c.vy + 7);
        EXPECT_EQ(s16(actor + actor_rec::vel), c.vx_after);
        EXPECT_EQ(s16(actor + actor_rec::vel + 2), c.vy_after);
        EXPECT_EQ(s16(actor + actor_rec::vel + 4), c.vz_after);
        const bool rest = c.touchdown && c.bounces == 2;
        const bool bounce = c.touchdown && !rest;
        EXPECT_EQ(h.read8(actor + actor_rec::timer), c.bounces + (bounce ? 1 : 0));
        EXPECT_EQ(state(), rest ? 2u : 1u);
        EXPECT_EQ(sounds(), bounce ? std::vector<uint32_t>{81} : std::vector<uint32_t>{});
        EXPECT_EQ(args(res_run_actor_timer, 1), rest ? std::vector<uint32_t>{40} : std::vector<uint32_t>{});
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Bomb, BounceDampingRoundsTowardZero) {
    stand_in_plain_motion(h);
    const struct {
        int16_t vy_at_touchdown, vx, vy_after, vx_after;
    } cases[] = {{50, -3, -16, -1}, {-50, 3, 16, 1}, {3, -1, -1, 0}, {2, 1, 0, 0}, {-3, 2, 1, 1}, {-7, 32767, 2, 16383}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vy_at_touchdown);
        svc->answer(res_get_actor_floor, {0});
        h.write32(actor + actor_rec::pos + 4, 100);
        h.write8(actor + actor_rec::timer, 0);
        set16(actor + actor_rec::vel, c.vx);
        set16(actor + actor_rec::vel + 2, c.vy_at_touchdown - 7);
        h.call(bomb_flight, {actor});
        EXPECT_EQ(s16(actor + actor_rec::vel + 2), c.vy_after);
        EXPECT_EQ(s16(actor + actor_rec::vel), c.vx_after);
    }
}

TEST_F(Bomb, ExplosionSpawnsTheBlastRemovesTheBombAndLeavesAnUnkeptSphere) {
    put3(actor + actor_rec::pos, 0x10064, -5, 70000);
    h.write8(actor + actor_rec::suspend, 1);
    h.write32(actor + actor_rec::flags, 0x00100008);
    h.write32(actor + actor_rec::sphere, 0x801D9000);
    h.call(bomb_explode, {actor});
    EXPECT_EQ(svc->effects->spawned, (std::vector<EffectService::Effect>{{0x102, 100, -5, 4464}}));
    EXPECT_EQ(svc->removed, std::vector<uint32_t>{actor});
    expect_calls(h.calls_to(res_remove_actor), {{res_remove_actor, {actor, 0}}});
    EXPECT_EQ(h.read8(actor + actor_rec::suspend), 0u);
    EXPECT_EQ(flags(), 8u);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{110});
    ASSERT_EQ(svc->spheres.size(), 1u);
    const auto& s = svc->spheres[0];
    EXPECT_EQ(s.actor, actor);
    EXPECT_EQ(s.radius, 300);
    EXPECT_EQ(s.at, (ActorService::Point{100, -5, 4464}));
    EXPECT_EQ(s.class_a, 0x201u);
    EXPECT_EQ(s.class_b, 0x202u);
    EXPECT_EQ(h.read32(actor + actor_rec::sphere), 0x801D9000u) << "the sphere is not kept";
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_spawn_effect, res_remove_actor, res_play_actor_sound,
                                                         res_actor_add_sphere}));
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// Link kind 5 writes 1 (whatever the word held) and explodes in any state; another kind stops
// a bomb of state 1 and leaves every other state.
TEST_F(Bomb, SuspendStepRaisesTheFrontBodyHitOnLinkFiveElseStopsAHeldBomb) {
    const struct {
        uint32_t link;
        uint8_t state;
        bool blast;
        uint8_t state_after;
    } cases[] = {
        {0x50000000, 1, true, 1}, {0x5FFFFFFF, 2, true, 2}, {0x50000000, 3, true, 3},
        {0x40000000, 1, false, 2}, {0x60000000, 1, false, 2}, {0xB0000123, 2, false, 2}, {0x00000005, 3, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.link << " state " << int(c.state));
        forget();
        h.write32(gv_front_body_hit, 7);
        h.write32(actor + actor_rec::link, c.link);
        h.write8(actor + actor_rec::state, c.state);
        h.call(bomb_suspend, {actor});
        EXPECT_EQ(flag_word(), c.blast ? 1u : 7u);
        EXPECT_EQ(calls(bomb_explode), c.blast ? 1u : 0u);
        EXPECT_EQ(state(), c.state_after);
        EXPECT_TRUE(h.calls_to(res_run_actor_timer).empty()) << "the fuse count is not armed again";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Bomb, ContactStepHandsTheTouchedBodyOnAndPlaysTwoSoundsOnLinkEleven) {
    const uint32_t body = 0x801C7000;
    const struct {
        uint32_t link;
        bool contact;
        uint32_t id;
    } cases[] = {{0xB0000123, true, 0x123}, {0xBFFFFABC, true, 0xABC}, {0xA0000123, false, 0}, {0xC0000123, false, 0},
                 {0x0000000B, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.link);
        forget();
        svc->audio->played.clear();
        svc->stage->named_bodies[c.id] = body;
        h.write32(body, 11);
        h.write32(actor + actor_rec::link, c.link);
        h.call(bomb_contact, {actor});
        if (c.contact) {
            expect_calls(h.calls_to(res_find_body), {{res_find_body, {c.id}}});
            expect_calls(h.calls_to(res_apply_body_contact), {{res_apply_body_contact, {actor, body}}});
            ASSERT_EQ(svc->of(res_apply_body_contact).size(), 1u);
            EXPECT_EQ(svc->of(res_apply_body_contact)[0].points, (std::vector<ActorService::Point>{{11, 0, 0}}));
            EXPECT_EQ(svc->audio->played, (std::vector<uint32_t>{95, 21}));
        } else {
            EXPECT_TRUE(h.call_sequence().empty());
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Bomb, HostCheckKeepsTheBombOnlyWhileTheHostIsInStateOneAndPlays) {
    const struct {
        uint8_t host_state, host_life;
        uint32_t removed;
    } cases[] = {{1, 1, 0}, {1, 255, 0}, {1, 0, 1}, {2, 5, 1}, {0, 5, 1}, {0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.host_state) << " " << int(c.host_life));
        forget();
        h.write8(host + actor_rec::state, c.host_state);
        h.write8(host + actor_rec::hit_timer, c.host_life);
        EXPECT_EQ(h.call(bomb_host_check, {actor, thrower}), c.removed);
        EXPECT_EQ(svc->removed, c.removed ? std::vector<uint32_t>{actor} : std::vector<uint32_t>{});
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// ---- the update routine ----

TEST_F(Bomb, FirstFrameSetsUpThenHoldsAndCountsDown) {
    h.write32(actor + actor_rec::flags, 0x1000);
    set16(actor + actor_rec::radius, 55);
    frame();
    EXPECT_EQ(calls(bomb_setup), 1u);
    EXPECT_EQ(flags(), 0x200008u);
    expect_calls(h.calls_to(res_actor_begin_frame), {{res_actor_begin_frame, {actor, 80}}});
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 34u);
    EXPECT_EQ(calls(hold_point_place), 2u) << "the set-up's and the hold's";
    frame();
    EXPECT_EQ(calls(bomb_setup), 1u);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 33u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Bomb, ASuspendedFrameRunsTheSuspendStepAloneAndClearsTheHitMark) {
    set_up_bomb(1, 20);
    h.write8(actor + actor_rec::res_param2, 10);
    h.write8(actor + actor_rec::hit_mark, 6);
    h.write32(actor + actor_rec::link, 0xB0000001);
    svc->report(actor, {.suspend = 1});
    frame();
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, bomb_suspend}));
    EXPECT_EQ(h.read8(actor + actor_rec::hit_mark), 0u);
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 20u);
}

// A reported hit explodes the bomb (and so removes it); nothing more of its frame runs, not
// even the host check that would remove it again with its host gone.
TEST_F(Bomb, AHitExplodesTheBombAndEndsItsFrame) {
    for (uint8_t host_life : {3, 0}) {
        SCOPED_TRACE(int(host_life));
        forget();
        set_up_bomb(1, 20);
        h.write8(host + actor_rec::hit_timer, host_life);
        h.write8(actor + actor_rec::res_param2, 10);
        h.write32(actor + actor_rec::link, 0xB0000001);
        svc->report(actor, {.hit = true});
        frame();
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, bomb_explode, res_spawn_effect,
                                                             res_remove_actor, res_play_actor_sound,
                                                             res_actor_add_sphere}));
        EXPECT_EQ(svc->removed, std::vector<uint32_t>{actor});
        EXPECT_EQ(effects(267).size(), 0u);
        EXPECT_EQ(flags() & 0x100000, 0u);
        EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 20u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Bomb, TheFuseSparksFromTheFrameAfterTheCountReaches27) {
    set_up_bomb(1, 29);
    put3(actor + actor_rec::pos, 1, 2, 3);
    const struct {
        uint8_t count_after;
        uint8_t flag;
        size_t sparks;
    } frames[] = {{28, 0, 0}, {27, 10, 0}, {26, 10, 1}, {25, 10, 2}};
    for (const auto& f : frames) {
        SCOPED_TRACE(int(f.count_after));
        frame();
        EXPECT_EQ(h.read8(actor + actor_rec::hit_count), f.count_after);
        EXPECT_EQ(h.read8(actor + actor_rec::res_param2), f.flag);
        EXPECT_EQ(effects(267).size(), f.sparks);
    }
    EXPECT_EQ(pos(0), 1000) << "held on the hold point";
}

// At count 0 the bomb is launched: the angle is (angle2 + 330) % 4096 keeping the sign, the
// velocity 5/512 of cosine and sine, and -56 upward.
TEST_F(Bomb, TheLaunchTurnsTheThrowersAngleAndScalesCosineAndSine) {
    const struct {
        int16_t angle2;
        uint32_t angle;
        int32_t cos, sin;
        int16_t vx, vz;
    } cases[] = {
        {3800, 34, 4096, -4096, 40, -40}, {-400, 0xFFFFFFBA, -4096, 4096, -40, 40}, {3765, 4095, 1, -1, 0, -1},
        {3766, 0, 102, -103, 0, -2},      {-4426, 0, 0, 0, 0, 0}, {-4427, 0xFFFFFFFF, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle2);
        forget();
        h.stand_in_value(res_cos, static_cast<uint32_t>(c.cos), "res_cos");
        h.stand_in_value(res_sin, static_cast<uint32_t>(c.sin), "res_sin");
        set_up_bomb(1, 1);
        set16(thrower + actor_rec::angle2, c.angle2);
        set16(actor + actor_rec::vel + 2, 5);
        frame();
        EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 0u);
        EXPECT_EQ(args_of(res_cos), std::vector<uint32_t>{c.angle});
        EXPECT_EQ(args_of(res_sin), std::vector<uint32_t>{c.angle});
        EXPECT_EQ(s16(actor + actor_rec::vel), c.vx);
        EXPECT_EQ(s16(actor + actor_rec::vel + 2), -56);
        EXPECT_EQ(s16(actor + actor_rec::vel + 4), c.vz);
        EXPECT_EQ(calls(bomb_flight), 0u) << "it flies from the next frame";
    }
}

TEST_F(Bomb, AReleasedBombFliesWithoutThePlacement) {
    stand_in_plain_motion(h);
    svc->otherwise[res_get_actor_floor] = 5000;
    set_up_bomb(1, 0);
    put3(actor + actor_rec::pos, 7, 100, 9);
    set16(actor + actor_rec::vel, 2);
    frame();
    EXPECT_EQ(calls(bomb_flight), 1u);
    EXPECT_EQ(calls(hold_point_place), 0u);
    EXPECT_EQ(pos(0), 9);
    EXPECT_EQ(pos(1), 107);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 0u);
}

// Held or flying, the bomb goes when the thrower's host leaves its state 1 or its +0x81 runs
// out; at rest it stays and explodes on its count.
TEST_F(Bomb, TheHostsEndRemovesAHeldOrFlyingBombButNotOneAtRest) {
    svc->otherwise[res_get_actor_floor] = 5000;
    const struct {
        uint8_t state, count;
        uint8_t host_state, host_life;
        bool removed, exploded;
    } cases[] = {
        {1, 10, 1, 3, false, false}, {1, 10, 4, 3, true, false}, {1, 0, 1, 0, true, false},
        {2, 5, 4, 0, false, false},  {2, 1, 4, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.state) << " " << int(c.count) << " " << int(c.host_state));
        forget();
        set_up_bomb(c.state, c.count);
        h.write8(host + actor_rec::state, c.host_state);
        h.write8(host + actor_rec::hit_timer, c.host_life);
        frame();
        EXPECT_EQ(svc->removed, c.removed ? std::vector<uint32_t>{actor} : std::vector<uint32_t>{});
        EXPECT_EQ(calls(bomb_explode), c.exploded ? 1u : 0u);
        EXPECT_EQ(calls(bomb_host_check), c.state == 1 ? 1u : 0u);
    }
}

TEST_F(Bomb, AtRestTheCountIsPolledAndItsEndExplodesTheBomb) {
    set_up_bomb(2, 2);
    frame();
    expect_calls(h.calls_to(res_run_actor_timer), {{res_run_actor_timer, {actor, 0xFFFFFFFF}}});
    EXPECT_EQ(calls(bomb_explode), 0u);
    frame();
    EXPECT_EQ(calls(bomb_explode), 1u);
    EXPECT_EQ(svc->removed, std::vector<uint32_t>{actor});
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Bomb, OtherStatesRunOnlyTheCommonSteps) {
    for (uint8_t s : {0, 3, 255}) {
        SCOPED_TRACE(int(s));
        forget();
        set_up_bomb(s, 4);
        frame();
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, bomb_spark, bomb_contact}));
        EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 4u);
    }
}

}  // namespace
