// The roamer's hit and event reactions, front body placement, attack sphere and roaming step.
#include <cstdint>
#include <vector>

#include "guest/area09/roamer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area09/roamer_fixture.h"

using namespace area09test;

namespace {

class RoamerParts : public RoamerTest {};

TEST_F(RoamerParts, HitStartsTheFlinchAndUsesUpAHit) {
    const struct {
        uint32_t pending;
        uint8_t state, hits;
        uint8_t state_after, anim_after, hits_after;
        bool flinch, last;          // flinch: animation 2 started, aux_count 2; last: sound 78
    } cases[] = {
        {0, 1, 3, 1, 0, 3, false, false},
        {1, 1, 3, 2, 2, 2, true, false},
        {7, 3, 2, 2, 2, 1, true, false},
        {1, 4, 1, 2, 2, 0, true, true},
        {1, 5, 0, 2, 2, 0, true, false},         // none left: the flinch only
        {1, 2, 2, 2, 0, 2, false, false},        // flinching: the hit is dropped
        {1, 0, 3, 2, 2, 2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pending << " state " << int(c.state) << " hits " << int(c.hits));
        h.write32(gv_front_body_hit, c.pending);
        h.write8(actor + actor_rec::state, c.state);
        h.write8(actor + actor_rec::hit_timer, c.hits);
        set16(actor + actor_rec::aux_count, 9);
        set16(actor + actor_rec::heading, 100);
        h.write32(gv_turn_heading, 0x5555);
        set_anim(0, 7);
        run(roamer_hit_reaction);
        EXPECT_EQ(h.read32(gv_front_body_hit), 0u) << "cleared on every call";
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(frame(), c.flinch ? first_frame(2) : 7u);
        EXPECT_EQ(h.read16(actor + actor_rec::aux_count), c.flinch ? 2u : 9u);
        EXPECT_EQ(hits_left(), c.hits_after);
        EXPECT_EQ(h.read32(gv_turn_heading), c.last ? 2148u : 0x5555u);
        EXPECT_EQ(sounds(), c.last ? std::vector<uint32_t>{78} : std::vector<uint32_t>{});
    }
}

TEST_F(RoamerParts, LastHitTurnsHalfATurnWithoutWrap) {
    const struct {
        int16_t heading;
        int32_t turn;
    } cases[] = {
        {0, 2048}, {2047, 4095}, {2048, 0}, {4095, 2047}, {-3000, -952}, {-2048, 0}, {-2049, -1},
        {-6144, 0}, {-6143, -4095}, {32767, 2047}, {-32768, -2048},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        hit();
        h.write8(actor + actor_rec::state, 1);
        h.write8(actor + actor_rec::hit_timer, 1);
        set16(actor + actor_rec::heading, c.heading);
        run(roamer_hit_reaction);
        EXPECT_EQ(static_cast<int32_t>(h.read32(gv_turn_heading)), c.turn);
        EXPECT_EQ(h.calls_to(res_play_actor_sound).size(), 1u);
    }
}

TEST_F(RoamerParts, HitWritesInTheirOrder) {
    hit();
    h.write8(actor + actor_rec::hit_timer, 1);
    run(roamer_hit_reaction);
    const auto at = data_writes();
    const std::vector<uint32_t> want = {actor + actor_rec::state, actor + actor_rec::anim, actor + actor_rec::aux_count,
                                        actor + actor_rec::anim_frame, actor + actor_rec::hit_timer, gv_turn_heading};
    ASSERT_GE(at.size(), want.size() + 1);
    EXPECT_EQ(std::vector<uint32_t>(at.begin(), at.begin() + 6), want);
    EXPECT_EQ(at.back(), gv_front_body_hit);
}

TEST_F(RoamerParts, EventFourStartsTheFinalLoopAtOnce) {
    const struct {
        uint8_t event;
        bool final;
    } cases[] = {{4, true}, {3, false}, {5, false}, {0, false}, {0x84, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.event));
        h.write8(actor + actor_rec::event, c.event);
        h.write8(actor + actor_rec::state, 3);
        h.write8(actor + actor_rec::hit_timer, 2);
        set_anim(1, 120);
        run(roamer_event_reaction);
        EXPECT_EQ(state(), c.final ? 5u : 3u);
        EXPECT_EQ(anim(), c.final ? 5u : 1u);
        EXPECT_EQ(frame(), c.final ? first_frame(5) : 120u);
        EXPECT_EQ(hits_left(), c.final ? 0u : 2u);
        EXPECT_EQ(h.read8(actor + actor_rec::event), c.final ? 0u : c.event);
        EXPECT_EQ(h.calls_to(roamer_roam_step).size(), c.final ? 1u : 0u);
        if (!c.final) {
            EXPECT_TRUE(data_writes().empty());
        }
    }
}

TEST_F(RoamerParts, FrontBodyStandsAheadAndAbove) {
    const struct {
        int16_t wx, wz;
        int32_t x, y, z;
        int32_t bx, by, bz;
    } cases[] = {
        {4096, 0, 1000, 500, -300, 1460, 240, -300},
        {0, 4096, 1000, 500, -300, 1000, 240, 160},
        {-4096, -4096, 0, 0, 0, -460, -260, -460},
        {-1, 1, 0, 0, 0, -1, -260, 0},
        {2896, -2896, 0x7FFFFE00, -0x7FFFFE00, 0x12345, 0x7FFFFE00 + 325, -0x7FFFFE00 - 260, 0x12345 - 326},
    };
    h.write8(gv_volume_level, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wx << " " << c.wz);
        set16(actor + actor_rec::work_vec, c.wx);
        set16(actor + actor_rec::work_vec + 4, c.wz);
        put3(actor + actor_rec::pos, c.x, c.y, c.z);
        run(roamer_place_body);
        EXPECT_EQ(body(0), c.bx);
        EXPECT_EQ(body(1), c.by);
        EXPECT_EQ(body(2), c.bz);
        EXPECT_TRUE(h.call_sequence().empty()) << "display level 1";
        EXPECT_EQ(data_writes(), (std::vector<uint32_t>{gv_front_body, gv_front_body + 4, gv_front_body + 8}));
    }
}

TEST_F(RoamerParts, FrontBodyVolumeShownFromLevelTwo) {
    set16(gv_front_body + body_rec::radius, 160);
    set16(gv_front_body + body_rec::height, -280);
    for (uint8_t level : {0, 1, 2, 3, 255}) {
        SCOPED_TRACE(int(level));
        h.write8(gv_volume_level, level);
        run(roamer_place_body);
        const auto v = svc->of(res_draw_volume);
        ASSERT_EQ(v.size(), level >= 2 ? 1u : 0u);
        if (level >= 2) {
            EXPECT_EQ(v[0].args[0], gv_front_body);
            EXPECT_EQ(v[0].args[1], 160u);
            EXPECT_EQ(v[0].args[2], static_cast<uint32_t>(-280));
            EXPECT_EQ(v[0].points.at(0), (ActorService::Point{1460, -760, 2000}));
        }
        EXPECT_EQ(h.read16(gv_front_body + body_rec::radius), 160u) << "never written here";
    }
}

TEST_F(RoamerParts, AttackSphereAtTheFrontBodyUnlessTouching) {
    const uint32_t old_sphere = 0x801D7000;
    put3(gv_front_body, 1460, -760, 2000);
    h.write32(actor + actor_rec::sphere, old_sphere);
    h.write8(actor + actor_rec::hit_count, 9);
    svc->touching.insert(old_sphere);
    run(roamer_attack_sphere);
    EXPECT_EQ(h.read32(actor + actor_rec::sphere), old_sphere);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 0u);
    EXPECT_TRUE(svc->spheres.empty());
    const auto contact = svc->of(res_actor_sphere_contact);
    ASSERT_EQ(contact.size(), 1u);
    EXPECT_EQ(contact[0].args[0], actor);
    EXPECT_EQ(contact[0].args[1], 0u);

    svc->touching.clear();
    h.write8(actor + actor_rec::hit_count, 9);
    run(roamer_attack_sphere);
    ASSERT_EQ(svc->spheres.size(), 1u);
    const auto& s = svc->spheres[0];
    EXPECT_EQ(s.actor, actor);
    EXPECT_EQ(s.radius, 300);
    EXPECT_EQ(s.at, (ActorService::Point{1460, -760, 2000}));
    EXPECT_EQ(s.class_a, 1u);
    EXPECT_EQ(s.class_b, 0x203u);
    EXPECT_EQ(h.read32(actor + actor_rec::sphere), s.body);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 9u);
}

TEST_F(RoamerParts, AttackSphereCentreIsTheLowHalves) {
    put3(gv_front_body, 0x12345, 0x18000, -0x10001);
    run(roamer_attack_sphere);
    ASSERT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(svc->spheres[0].at, (ActorService::Point{0x2345, -0x8000, -1}));
}

TEST_F(RoamerParts, RoamingStepPatrolsAtTheRampedSpeed) {
    const struct {
        uint32_t ramp;
        int32_t speed;
    } cases[] = {{5, 5}, {0, 0}, {0x12345, 0x2345}, {0x1FFFE, -2}, {0x8000, -0x8000}};
    h.write32(gv_roam_radius, 1000);
    set16(actor + actor_rec::home, -1200);
    set16(actor + actor_rec::home + 4, 3000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ramp);
        svc->answer(res_ramp_actor_speed, {c.ramp});
        run(roamer_roam_step);
        const auto ramp = svc->of(res_ramp_actor_speed);
        ASSERT_EQ(ramp.size(), 1u);
        EXPECT_EQ(ramp[0].args[0], actor);
        EXPECT_EQ(ramp[0].args[1], 5u);
        EXPECT_EQ(ramp[0].args[2], 2u);
        EXPECT_EQ(ramp[0].args[3], 6u);
        const auto p = svc->of(res_patrol_actor_home);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].args[0], actor);
        EXPECT_EQ(static_cast<int32_t>(p[0].args[1]), -1200);
        EXPECT_EQ(p[0].args[2], 3000u);
        EXPECT_EQ(p[0].args[3], 1000u);
        EXPECT_EQ(static_cast<int32_t>(p[0].args[4]), c.speed);
    }
}

}  // namespace
