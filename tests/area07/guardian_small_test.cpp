// The guardian's twin shot, charge speed, attached-object sphere and home-range test, with
// their exports. The twin shot's two launches run area07's own shot launcher (0x8013D2E8).
#include "tests/area07/guardian_fx_fixture.h"
#include "tests/support/export_checks.h"

namespace area07test {
namespace {

using namespace area07;

class GuardianSmall : public GuardianFxTest {
protected:
    uint32_t flags_at_sound = 0;
};

// Both shots 0xC8 ahead, one to each side, at the rise's low half; only the first queries
// the floor.
TEST_F(GuardianSmall, TwinShotLaunchesOneShotToEachSide) {
    struct Case {
        uint32_t a1;
        int32_t rise;
    };
    const Case cases[] = {{0x122, 0x122}, {0x1A4, 0x1A4}, {0x10122, 0x122}, {0xFFFF, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a1);
        h.clear_records();
        h.fill(gv_shots, shot_count * shot_rec::size, 0);   // the pool free
        call_keeping(twin_shot, {c.a1});
        const auto shots = h.calls_to(shot_launch);
        ASSERT_EQ(shots.size(), 2u);
        const int32_t side[2] = {0xC8, -0xC8};
        for (unsigned n = 0; n < 2; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(shots[n].arg(0), guardian);
            EXPECT_EQ(shots[n].arg(1), static_cast<uint32_t>(side[n]));
            EXPECT_EQ(shots[n].arg(2), static_cast<uint32_t>(c.rise));
            EXPECT_EQ(shots[n].arg(3), 0xC8u);
            EXPECT_EQ(shots[n].arg(4), 1u) << "aimed";
            EXPECT_EQ(shots[n].arg(5), n == 0 ? 1u : 0u) << "floor query";
            // Launched into the pool from its last record down, the floor query kept.
            const uint32_t rec = gv_shots + shot_rec::size * (3 - n);
            EXPECT_EQ(h.read16(rec + shot_rec::age), 1u);
            EXPECT_EQ(h.read16(rec + shot_rec::floor_query), n == 0 ? 1u : 0u);
        }
        EXPECT_EQ(h.read16(gv_shots + shot_rec::age), 0u) << "two shots only";
    }
}

// speed := low half of a1 << 3; flags bit 16 cleared before the sound, every other bit kept.
TEST_F(GuardianSmall, ChargeSpeedClearsBitSixteenAndPlaysTheSound) {
    struct Case {
        uint32_t a1;
        uint32_t flags;
        uint16_t speed;
    };
    const Case cases[] = {{0x55, 0xFFFFFFFF, 0x2A8}, {0x82, 0x00010000, 0x410}, {0x2001, 0x12345678, 0x0008}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a1);
        forget();
        h.write32(guardian + actor_rec::flags, c.flags);
        h.stand_in(res_play_actor_sound, [this](psxhost::Host& host) {
            flags_at_sound = host.read32(guardian + actor_rec::flags);
            host.ret(0);
        }, "res_play_actor_sound");
        call_keeping(charge_speed, {c.a1});
        EXPECT_EQ(h.read16(guardian + actor_rec::speed), c.speed);
        EXPECT_EQ(h.read32(guardian + actor_rec::flags), c.flags & ~0x10000u);
        EXPECT_EQ(flags_at_sound, c.flags & ~0x10000u) << "cleared before the sound";
        const auto sound = h.calls_to(res_play_actor_sound);
        ASSERT_EQ(sound.size(), 1u);
        EXPECT_EQ(sound[0].arg(0), guardian);
        EXPECT_EQ(sound[0].arg(1), 0xA8u);
    }
}

// Puffs first, then the sphere, both at the attached record; v0 is the sphere's body.
TEST_F(GuardianSmall, AttachedObjectGetsPuffsAndASphere) {
    const uint32_t record = 0x801D9000;
    h.write16(record, 0x0100);
    h.write16(record + 2, static_cast<uint16_t>(-0x0200));
    h.write16(record + 4, 0x0300);
    h.write32(guardian + actor_rec::attach, record);
    const uint32_t v0 = call_keeping(attach_puffs);
    EXPECT_EQ(callees(), (std::vector<uint32_t>{res_spawn_puffs, res_actor_add_sphere_at}));
    const auto puffs = svc->stage->of(res_spawn_puffs);
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_EQ(puffs[0].args[0], record);
    EXPECT_EQ(puffs[0].args[1], 0xC8u);
    EXPECT_EQ(puffs[0].args[2], 4u);
    EXPECT_EQ(puffs[0].args[3], 0x645050u);
    ASSERT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(svc->spheres[0].routine, res_actor_add_sphere_at);
    EXPECT_EQ(svc->spheres[0].actor, guardian);
    EXPECT_EQ(svc->spheres[0].radius, 0xC8);
    EXPECT_EQ(svc->spheres[0].at, (psxhost::ActorService::Point{0x100, -0x200, 0x300}));
    EXPECT_EQ(v0, svc->spheres[0].body);
    EXPECT_EQ(h.read32(guardian + actor_rec::sphere), 0u) << "the caller keeps it, not this routine";
}

// A resume after the puffs finds the guardian and the record in s1 and s0.
TEST_F(GuardianSmall, AttachedObjectResumesAfterThePuffs) {
    h.set_reg(psxhost::reg::s1, guardian);
    h.set_reg(psxhost::reg::s0, 0x801D9000);
    h.write32(psxhost::kDefaultStackTop + 24, psxhost::kReturnSentinel);   // the frame's saved ra
    h.clear_records();
    h.call(0x8013F83C, {});
    ASSERT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(svc->spheres[0].actor, guardian);
}

// v0 of res_test_player_near as it comes; the distance is range's second word + a1.
TEST_F(GuardianSmall, NearHomeAsksTheResidentTest) {
    struct Case {
        int16_t range_b;
        uint32_t a1;
        uint32_t answer;
        uint32_t distance;
    };
    const Case cases[] = {{0, 0, 0, 0}, {0x500, 0, 1, 0x500}, {-2, 0, 0x1234, 0xFFFFFFFE}, {0x500, 0x100, 7, 0x600}};
    set16(guardian + actor_rec::home, -1200);
    set16(guardian + actor_rec::home + 4, 3400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range_b);
        forget();
        set16(guardian + actor_rec::range_b, c.range_b);
        svc->answer(res_test_player_near, {c.answer});
        EXPECT_EQ(call_keeping(near_home, {c.a1}), c.answer);
        const auto near = svc->of(res_test_player_near);
        ASSERT_EQ(near.size(), 1u);
        EXPECT_EQ(near[0].args[0], static_cast<uint32_t>(-1200));
        EXPECT_EQ(near[0].args[1], 3400u);
        EXPECT_EQ(near[0].args[2], c.distance);
    }
}

TEST_F(GuardianSmall, ExportsTheRoutinesWithTheirResumes) {
    using psxhost::expect_exports;
    expect_exports(*module, {twin_shot, {0x8013EE74, 0x8013EE90}});
    expect_exports(*module, {charge_speed, {0x8013F750}});
    expect_exports(*module, {attach_puffs, {0x8013F83C, 0x8013F84C}});
    expect_exports(*module, {near_home, {0x8013F9E4}});
}

}  // namespace
}  // namespace area07test
