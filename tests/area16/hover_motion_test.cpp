// The main actor's motion and sensing routines: route choice 0x8013E494, steering 0x8013E670,
// the braking and accelerating glides 0x8013E740/0x8013E7CC, the leg start 0x8013E8A0, the hover
// 0x8013E948 and the side effect pair 0x8013E2B0.
#include <cstdint>
#include <vector>

#include "tests/area16/hover_fixture.h"

using namespace psxhost;
using namespace a16test;

namespace {

using HoverMotion = HoverTest;

TEST_F(HoverMotion, ExportsItsReturnPoints) {
    const std::vector<ExportedRoutine> routines = {
        {a16_side_pair, {0x8013E340, 0x8013E410, 0x8013E468}},
        {a16_route_choice, {0x8013E59C, 0x8013E5A8, 0x8013E5B4}},
        {a16_steer, {0x8013E68C, 0x8013E6E0, 0x8013E72C}},
        {a16_brake, {}},
        {a16_glide, {0x8013E7F4}},
        {a16_begin_leg, {0x8013E8C0, 0x8013E8D0, 0x8013E8FC, 0x8013E938}},
        {a16_hover, {0x8013E960, 0x8013E96C}},
    };
    for (const auto& r : routines) {
        expect_exports(*module, r);
        expect_refusals(h, r);
    }
}

// The route's ends answer at once; inside, the neighbour more (approach) or less (keep-away)
// toward the player, an equal pair giving i - 1 approaching and i + 1 keeping away.
TEST_F(HoverMotion, RouteChoice) {
    for (unsigned i = 0; i < 5; ++i) route_point(i, static_cast<int16_t>(1000 * i), 0, 0);
    h.write16(actor + actor_rec::spawn_param, 5);
    put3(actor + actor_rec::pos, 2000, 0, 0);
    struct Case {
        uint8_t index;
        int32_t px, pz;
        uint32_t away;
        uint32_t next;
    };
    const Case cases[] = {
        {0, 9000, 0, 0, 1},    {0, 9000, 0, 1, 1},    {4, -9000, 0, 0, 3},   {4, -9000, 0, 1, 3},
        {2, 9000, 0, 0, 3},    {2, 9000, 0, 1, 1},    {2, -9000, 0, 0, 1},   {2, -9000, 0, 1, 3},
        {2, 2000, 9000, 0, 1}, {2, 2000, 9000, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.index) << " " << c.px << "," << c.pz << " away " << c.away);
        h.write8(actor + actor_rec::flag_8e, c.index);
        set_player(c.px, 0, c.pz);
        h.clear_records();
        EXPECT_EQ(run(a16_route_choice, {c.away}), c.next);
        EXPECT_EQ(h.calls_to(res_normalize_vector).size(), c.index == 0 || c.index == 4 ? 0u : 3u);
    }
}

// The dot products are divided toward zero: a raw sum of -1 counts as 0, equal to the other.
TEST_F(HoverMotion, RouteChoiceDividesTowardZero) {
    h.write16(actor + actor_rec::spawn_param, 3);
    h.write8(actor + actor_rec::flag_8e, 1);
    // P = (1, 0, 0); N = (-1, 0, 0) and R = (0, 0, 0) as normalised by the script below
    int n = 0;
    h.stand_in(res_normalize_vector, [&n](Host& host) {
        const uint32_t v = host.arg(0);
        const int16_t x[] = {1, -1, 0};
        host.write16(v, static_cast<uint16_t>(x[n++ % 3]));
        host.write16(v + 2, 0);
        host.write16(v + 4, 0);
    }, "normalize");
    EXPECT_EQ(run(a16_route_choice, {0}), 0u) << "dn = -1 / 4096 = 0 = dr: i - 1";
    EXPECT_EQ(run(a16_route_choice, {1}), 2u);
}

// Steering: flag_8e and vel from the route point (y from home y), the turn toward vel or -vel.
TEST_F(HoverMotion, SteerTowardTheNextPoint) {
    for (uint32_t away : {0u, 1u}) {
        SCOPED_TRACE(away);
        route_point(0, 0, 0, 0);
        route_point(1, 3000, -500, 4000);
        route_point(2, 9000, 0, 9000);
        h.write16(actor + actor_rec::spawn_param, 3);
        h.write8(actor + actor_rec::flag_8e, 0);
        put3(actor + actor_rec::pos, 0, 777, 0);
        set16(actor + a16_home_y, -500);
        set16(actor + actor_rec::turn_rate, 136);
        h.clear_records();
        run(a16_steer, {away});
        EXPECT_EQ(h.read8(actor + actor_rec::flag_8e), 1u);
        EXPECT_EQ(s16(actor + actor_rec::vel), 2457);      // (3000, 0, 4000) normalised
        EXPECT_EQ(s16(actor + actor_rec::vel + 2), 0);
        EXPECT_EQ(s16(actor + actor_rec::vel + 4), 3276);
        const auto turn = h.calls_to(res_turn_actor_toward).at(0);
        const int32_t sign = away ? -1 : 1;
        EXPECT_EQ(static_cast<int32_t>(turn.arg(1)), sign * 2457);
        EXPECT_EQ(static_cast<int32_t>(turn.arg(2)), sign * 3276);
        EXPECT_EQ(turn.arg(3), 0u);
        EXPECT_EQ(turn.arg(4), 136u);
    }
}

// The accelerating glide: speed 50, 100, ... up to 750 (no rise once speed >> 3 reaches 90),
// moving home y and pos.x/z by vel x step >> 12; an area stop changes nothing.
TEST_F(HoverMotion, GlideAcceleratesToItsLimit) {
    set16(actor + actor_rec::vel, 4096);
    set16(actor + actor_rec::vel + 2, -2048);
    set16(actor + actor_rec::vel + 4, -4096);
    put3(actor + actor_rec::pos, 0, 555, 0);
    psxhost::Recorded<int> speeds{"the glide speeds over the frames"};
    int32_t x = 0, z = 0, hy = 0;
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(run(a16_glide, {90}), 0u);
        const int sp = s16(actor + actor_rec::speed);
        speeds.push_back(sp);
        x += (4096 * (sp >> 3)) >> 12;
        hy += (-2048 * (sp >> 3)) >> 12;
        z += (-4096 * (sp >> 3)) >> 12;
    }
    EXPECT_EQ(speeds.front(), 50);
    EXPECT_EQ(speeds[14], 750);
    EXPECT_EQ(speeds[16], 750);
    EXPECT_EQ(pos(0), x);
    EXPECT_EQ(pos(2), z);
    EXPECT_EQ(s16(actor + a16_home_y), hy);
    EXPECT_EQ(pos(1), 555) << "pos.y is the hover's";
    const auto area = h.calls_to(res_actor_test_area).back();
    EXPECT_EQ(area.arg(1), actor + actor_rec::pos);
    EXPECT_EQ(area.arg(2), 180u);
    svc->answer(res_actor_test_area, {0x10000, 0x0001});
    EXPECT_EQ(run(a16_glide, {90}), 0u) << "only the low half counts";
    const int32_t before = pos(0);
    EXPECT_EQ(run(a16_glide, {90}), 1u);
    EXPECT_EQ(pos(0), before);
    EXPECT_EQ(s16(actor + actor_rec::speed), 750);
}

// The braking glide: 70 less per call, 0 instead of a negative speed (and no move then).
TEST_F(HoverMotion, BrakeStopsAtZero) {
    struct Case {
        int16_t speed, after;
        int32_t moved;
    };
    const Case cases[] = {{750, 680, 85}, {120, 50, 6}, {71, 1, 0}, {70, 0, 0}, {69, 0, 0}, {50, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        set16(actor + actor_rec::speed, c.speed);
        set16(actor + actor_rec::vel, 4096);
        put3(actor + actor_rec::pos, 100, 0, 33);
        EXPECT_EQ(run(a16_brake), 33u) << "v0 = the new pos.z";
        EXPECT_EQ(s16(actor + actor_rec::speed), c.after);
        EXPECT_EQ(pos(0), 100 + c.moved);
    }
}

// A leg: keep-away with the player near (animation 7, bit 6), else approach (4, bit 6 clear);
// state 6, speed 0 and the looping sound.
TEST_F(HoverMotion, BeginLeg) {
    for (uint32_t near : {1u, 0u}) {
        SCOPED_TRACE(near);
        route_point(0, 0, 0, 0);
        route_point(1, 1000, 0, 0);
        h.write16(actor + actor_rec::spawn_param, 2);
        h.write8(actor + actor_rec::flag_8e, 0);
        h.write32(actor + actor_rec::flags, near ? 0x8 : 0x48);
        set16(actor + actor_rec::speed, 300);
        h.write8(actor + actor_rec::sound, 0xFF);
        svc->answer(res_test_player_near, {near});
        h.clear_records();
        run(a16_begin_leg);
        EXPECT_EQ(h.calls_to(res_test_player_near).at(0).arg(2), 0x800u);
        EXPECT_EQ(h.calls_to(a16_steer).at(0).arg(1), near);
        EXPECT_EQ(anim(), near ? 7u : 4u);
        EXPECT_EQ(frame(), first_of(near ? 7 : 4));
        EXPECT_EQ(flags(), near ? 0x48u : 0x8u);
        EXPECT_EQ(state(), 6u);
        EXPECT_EQ(s16(actor + actor_rec::speed), 0);
        EXPECT_EQ(h.calls_to(res_start_loop_sound).at(0).arg(0), 0x7065u);
    }
}

// The hover: pos.y = home y - ((sin(heading) << 7 >> 12) + 200), after the step of 16.
TEST_F(HoverMotion, HoverHeight) {
    struct Case {
        int16_t heading;                               // before the step of 16
        int32_t y;
    };
    const Case cases[] = {{1008, -1000 - 328}, {-16 & 0xFFF, -1000 - 200}, {3056, -1000 - 72}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        set16(actor + a16_home_y, -1000);
        set16(actor + actor_rec::heading, c.heading);
        EXPECT_EQ(run(a16_hover), static_cast<uint32_t>(-1000 - c.y));
        EXPECT_EQ(pos(1), c.y);
    }
}

// The side pair: D from model points 3 to 4, two emissions of definition k across the facing
// from the midpoint of points 2 and 3; nothing with flags bit 2.
TEST_F(HoverMotion, SidePair) {
    model_point(2, 101, -300, 50);
    model_point(3, 200, -101, -50);
    model_point(4, 200, -101, 950);
    set16(actor + actor_rec::work_vec, 4096);
    set16(actor + actor_rec::work_vec + 4, -100);
    for (uint32_t k : {0u, 1u}) {
        svc->stage->calls.clear();
        h.clear_records();
        run(a16_side_pair, {k});
        const auto emits = svc->stage->of(res_emit_effect);
        ASSERT_EQ(emits.size(), 2u);
        const int oz = (75 * -100) >> 11, ox = (75 * 4096) >> 11;   // -4, 150
        const int mx = (101 + 200) / 2, my = (-300 - 101) / 2, mz = 0;
        EXPECT_EQ(emits[0].points[0], (StageService::Point{mx - oz, my, mz + ox}));
        EXPECT_EQ(emits[1].points[0], (StageService::Point{mx + oz, my, mz - ox}));
        for (const auto& e : emits) {
            EXPECT_EQ(e.args[1], ov16_effect_defs + 84 * k);
            EXPECT_EQ(e.args[2], 1u);
            EXPECT_EQ(e.args[3], 0u);
            EXPECT_EQ(e.points[1], (StageService::Point{0, 0, 4096})) << "D normalised, the same for both";
        }
    }
    h.write32(actor + actor_rec::flags, 0xC);
    h.clear_records();
    EXPECT_EQ(run(a16_side_pair, {0}), 1u);
    EXPECT_TRUE(seq().empty());
}

}  // namespace
