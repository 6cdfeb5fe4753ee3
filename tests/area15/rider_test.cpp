// area15's rider (actor B): the update routine 0x8013E174 over its states, and the place,
// marker and shot routines it calls.
#include "tests/area15/rider_fixture.h"
#include "tests/support/export_checks.h"

using namespace a15test;

namespace {

class Rider : public RiderTest {
protected:
    void leader_state(uint8_t s) { h.write8(leader + actor_rec::state, s); }
    uint16_t frame() { return h.read16(actor + actor_rec::anim_frame); }
    uint8_t anim() { return h.read8(actor + actor_rec::anim); }
};

TEST_F(Rider, TheFirstCallSetsUpPlacesTurnsAndShowsTheMarker) {
    h.write16(leader + actor_rec::work_vec, static_cast<uint16_t>(-300));
    h.write16(leader + actor_rec::work_vec + 4, 77);
    h.write16(actor + actor_rec::shadow_size, 9);
    run();
    EXPECT_EQ(s16(actor + actor_rec::shadow_size), 0);
    EXPECT_EQ(s16(actor + actor_rec::turn_rate), 0x1000);
    EXPECT_EQ(flags() & 0x2008u, 0x2008u);
    ASSERT_EQ(calls(res_attach_actor_object), 1u);
    const auto at = h.calls_to(res_attach_actor_object)[0];
    EXPECT_EQ(at.arg(1), 6u);
    EXPECT_EQ(at.arg(2), 71u);
    EXPECT_EQ(h.read32(actor + actor_rec::attach), at.v0);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(anim(), 0);
    EXPECT_EQ(frame(), 10);
    EXPECT_EQ(pos(0), 1000);
    EXPECT_EQ(pos(1), 1950) << "50 above the carried body";
    EXPECT_EQ(pos(2), -3000);
    ASSERT_EQ(calls(res_turn_actor_toward), 1u);
    const auto t = svc->of(res_turn_actor_toward)[0];
    EXPECT_EQ(static_cast<int32_t>(t.args[1]), -300);
    EXPECT_EQ(t.args[2], 77u);
    EXPECT_EQ(t.args[3], 0u);
    EXPECT_EQ(t.args[4], 0x1000u) << "the turn rate on the stack";
    ASSERT_EQ(calls(rider_marker), 1u);
    EXPECT_EQ(h.calls_to(rider_marker)[0].arg(1), 0u);
    EXPECT_EQ(calls(res_attach_actor_object), 1u);
    run();
    EXPECT_EQ(calls(res_attach_actor_object), 1u) << "the set-up runs once";
}

TEST_F(Rider, TheLeaderFoundByItsSignedIndexRemovesTheRiderAtCountOne) {
    struct Case {
        uint8_t index;
        uint32_t leader;
        uint16_t count;
        bool removed;
    };
    const Case cases[] = {
        {0, actor_slot(0), 1, true},  {0, actor_slot(0), 2, false},         {0, actor_slot(0), 0, false},
        {3, actor_slot(3), 1, true},  {0xFF, kActorTable - actor_rec::size, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << int{c.index} << " count " << c.count);
        forget();
        h.write32(actor + actor_rec::flags, 0);
        h.write8(actor + actor_rec::offset_ca, c.index);
        h.write16(c.leader + actor_rec::aux_count, c.count);
        run();
        EXPECT_EQ(calls(res_attach_actor_object), 1u) << "the set-up runs first";
        EXPECT_EQ(state(), 1);
        EXPECT_EQ(calls(res_remove_actor), c.removed ? 1u : 0u);
        EXPECT_EQ(calls(rider_place), c.removed ? 0u : 1u);
        EXPECT_EQ(calls(rider_marker), c.removed ? 0u : 1u);
        h.write16(c.leader + actor_rec::aux_count, 0);
    }
}

TEST_F(Rider, TurnHoldFireAndTurnAgainFollowTheLeader) {
    run();
    leader_state(4);
    forget();
    run();   // turn, marker 0, then the change to hold
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(anim(), 1);
    EXPECT_EQ(calls(res_step_actor_anim), 1u);
    EXPECT_EQ(frame(), 21) << "the first frame of animation 1, stepped once";
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{84}));
    EXPECT_EQ(calls(res_turn_actor_toward), 1u);
    forget();
    for (int i = 0; i < 3; ++i) run();   // hold: only the marker
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(calls(res_step_actor_anim), 0u);
    EXPECT_EQ(calls(res_turn_actor_toward), 0u);
    ASSERT_EQ(calls(rider_marker), 3u);
    EXPECT_EQ(h.calls_to(rider_marker)[2].arg(1), 1u);
    leader_state(1);
    run();   // the leader stopped: fire, the timer armed with 30
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(anim(), 2);
    EXPECT_EQ(frame(), 30);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 30);
    forget();
    leader_state(4);   // back in state 4 while the rider fires: it fires on
    for (int i = 0; i < 29; ++i) run();
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(calls(rider_shot), 29u);
    EXPECT_EQ(calls(res_step_actor_anim), 29u);
    run();   // the 30th: the timer runs out
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(anim(), 0);
    EXPECT_EQ(frame(), 10);
    forget();
    run();   // turn, and straight on to hold
    EXPECT_EQ(calls(res_turn_actor_toward), 1u);
    EXPECT_EQ(state(), 2);
}

TEST_F(Rider, OtherStatesOnlyCheckTheLeaderAndPlace) {
    run();
    for (uint8_t s : {0, 4, 255}) {
        SCOPED_TRACE(int{s});
        h.write8(actor + actor_rec::state, s);
        forget();
        put3(gv_area15_body, -5, 0x12345678, 0x7FFF0001);
        run();
        EXPECT_EQ(calls(rider_place), 1u);
        EXPECT_EQ(pos(0), -5);
        EXPECT_EQ(pos(1), 0x12345678 - 50);
        EXPECT_EQ(pos(2), 0x7FFF0001) << "whole words, upper halves too";
        EXPECT_EQ(calls(rider_marker), 0u);
        EXPECT_TRUE(svc->calls.empty());
        EXPECT_EQ(state(), s);
    }
}

class RiderMarker : public RiderTest {};

TEST_F(RiderMarker, BitTwoTiesTheRecordToTheActorAndTheFlagPicksTheVariant) {
    const uint32_t rec = 0x80160000;
    struct Case {
        uint32_t flags, flag;
        uint16_t rec_y;
        uint32_t flags_after;
        int16_t mx, my, mz;
        uint32_t variant;
    };
    const Case cases[] = {
        {0x0008, 0, 100, 0x2008, 11, 320, 33, 0},
        {0x200C, 1, 100, 0x000C, 0x1234, 320, 0x5678, 1},
        {0x0000, 5, 0xFF80, 0x2000, 11, 92, 33, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " flag " << c.flag);
        forget();
        h.write32(actor + actor_rec::flags, c.flags);
        h.write32(actor + actor_rec::attach, rec);
        set16(rec, 11);
        set16(rec + 2, c.rec_y);
        set16(rec + 4, 33);
        put3(actor + actor_rec::pos, 0x11234, 7, 0x5678);
        h.call(rider_marker, {actor, c.flag});
        EXPECT_EQ(flags(), c.flags_after);
        EXPECT_EQ(h.read16(rec + 2), c.rec_y) << "y is never written";
        ASSERT_EQ(calls(res_spawn_marker), 1u);
        const auto m = svc->of(res_spawn_marker)[0];
        EXPECT_EQ(m.points.at(0), (ActorService::Point{c.mx, c.my, c.mz}));
        EXPECT_EQ(m.args[1], 2u);
        EXPECT_EQ(m.args[2], c.variant);
        EXPECT_EQ(h.calls_to(res_spawn_marker)[0].arg(3), rec) << "a3 left holding the record";
    }
}

class RiderShot : public RiderTest {
protected:
    void SetUp() override {
        RiderTest::SetUp();
        put3(actor + actor_rec::pos, 100, 0, 0);
        put3(gv_player + actor_rec::pos, 0, 125, 0);
    }
    void shoot(uint8_t count, uint32_t frame) {
        forget();
        h.write8(actor + actor_rec::hit_count, count);
        h.write32(gv_main + main_rec::frame_count, frame);
        h.call(rider_shot, {actor});
    }
};

TEST_F(RiderShot, EveryFifthCountShootsTwoLaterSoundsAlone) {
    struct Case {
        uint8_t count;
        size_t shots, sounds;
    };
    const Case cases[] = {{0, 1, 1}, {30, 1, 1}, {27, 0, 1}, {2, 0, 1}, {29, 0, 0}, {28, 0, 0}, {26, 0, 0}, {255, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.count});
        shoot(c.count, 0);
        EXPECT_EQ(calls(res_actor_emit_particles), c.shots);
        EXPECT_EQ(sounds(), std::vector<uint32_t>(c.sounds, 88));
        EXPECT_EQ(calls(res_cos), c.shots);
    }
}

TEST_F(RiderShot, TheAimCirclesThePlayerOnceInAHundredFrames) {
    struct Case {
        uint32_t frame, angle;
    };
    const Case cases[] = {{0, 0}, {25, 1024}, {50, 2048}, {100, 4096}, {0x100000, 0}, {0xFFFFF, 0xFFFFF000u / 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        shoot(0, c.frame);
        EXPECT_EQ(h.calls_to(res_cos).at(0).arg(0), c.angle);
        EXPECT_EQ(h.calls_to(res_sin).at(0).arg(0), c.angle);
    }
}

TEST_F(RiderShot, TheVelocityAndMuzzleComeFromTheNormalisedDirection) {
    struct Case {
        uint32_t frame;
        int32_t px, py, pz;
        int16_t vx, vy, vz;
        int16_t mx, my, mz;
    };
    const Case cases[] = {
        {0, 0, 125, 0, 128, 0, 0, 484, -100, 0},          // aim 400 along +x: direction (300, 0, 0)
        {25, 100, 125, 0, 0, 0, 128, 100, -100, 384},     // aim 400 along +z (cosine 0)
        {50, 0, 125, 0, -128, 0, 0, -284, -100, 0},       // cosine -4096: direction (-500, 0, 0)
        {0, -300, 1125, 0, 0, 128, 0, 100, 156, 0},       // straight below the actor (y grows down)
        {0, -300, -875, 0, 0, -128, 0, 100, -356, 0},     // straight above
        {75, 100, 125, 0, 0, 0, -128, 100, -100, -384},   // sine -4096: aim 400 along -z
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " player " << c.px << "," << c.py);
        put3(gv_player + actor_rec::pos, c.px, c.py, c.pz);
        shoot(0, c.frame);
        ASSERT_EQ(calls(res_normalize_vector), 1u);
        ASSERT_EQ(calls(res_actor_emit_particles), 1u);
        const auto e = h.calls_to(res_actor_emit_particles)[0];
        EXPECT_EQ(e.arg(1), actor);
        EXPECT_EQ(e.arg(2), 1u);
        EXPECT_EQ(s16(e.arg(3)), c.vx);
        EXPECT_EQ(s16(e.arg(3) + 2), c.vy);
        EXPECT_EQ(s16(e.arg(3) + 4), c.vz);
        EXPECT_EQ(svc->of(res_actor_emit_particles)[0].points.at(0), (ActorService::Point{c.mx, c.my, c.mz}));
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{88}));
    }
}

}  // namespace
