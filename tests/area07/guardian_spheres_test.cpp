// The guardian's attack sphere and body sphere, the body sphere's module-wide cool-down, and
// their exports.
#include "tests/area07/guardian_fx_fixture.h"
#include "tests/support/export_checks.h"

namespace area07test {
namespace {

using namespace area07;
using Sphere = psxhost::ActorService::Sphere;

class GuardianSpheres : public GuardianFxTest {
protected:
    uint32_t cooldown() { return h.read32(gv_sphere2_cooldown); }
    size_t asked(unsigned slot) {
        size_t n = 0;
        for (const auto& c : svc->of(res_actor_sphere_contact)) n += c.args[1] == slot;
        return n;
    }
};

// Latched: no question, no sphere; contact 6: the latch and no sphere; else a new sphere.
TEST_F(GuardianSpheres, AttackSphereUntilItsFirstContact) {
    struct Case {
        uint32_t flags;
        bool touching;
        bool asks, latches, makes;
    };
    const Case cases[] = {
        {0x80000000, false, true, false, true},
        {0x80000000, true, true, true, false},
        {0x80000001, true, false, false, false},
        {0x80000001, false, false, false, false},
        {0x00000002, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " touching " << c.touching);
        forget();
        svc->touching.clear();
        set_pos(0x00011000, 0x00020100, -3);
        h.write32(guardian + actor_rec::flags, c.flags);
        h.write32(guardian + actor_rec::sphere, 0x801D7FC0);
        if (c.touching) svc->touching.insert(0x801D7FC0);
        call_keeping(attack_sphere);
        EXPECT_EQ(asked(0), c.asks ? 1u : 0u);
        EXPECT_EQ(h.read32(guardian + actor_rec::flags), c.flags | (c.latches ? 1u : 0u));
        if (!c.makes) {
            EXPECT_TRUE(svc->spheres.empty());
            EXPECT_EQ(h.read32(guardian + actor_rec::sphere), 0x801D7FC0u) << "the old sphere kept";
            continue;
        }
        ASSERT_EQ(svc->spheres.size(), 1u);
        const Sphere& sp = svc->spheres[0];
        EXPECT_EQ(sp.routine, res_actor_add_sphere_atc);
        EXPECT_EQ(sp.radius, 0x104);
        EXPECT_EQ(sp.class_a, 0x201);
        EXPECT_EQ(sp.at, (psxhost::ActorService::Point{0x1000, static_cast<int16_t>(0xFF70), -3}))
            << "y: low half 0x100 - 0x190 wraps";
        EXPECT_EQ(h.read32(guardian + actor_rec::sphere), sp.body);
    }
}

// The body sphere by cool-down, contact, state and flags bit 1.
TEST_F(GuardianSpheres, BodySphereWithTheSharedCooldown) {
    struct Case {
        uint32_t cooldown;
        uint8_t state;
        uint32_t flags;
        bool touching;
        uint32_t cooldown_after;
        bool asks, makes;
        uint16_t class_a, class_b;
    };
    const Case cases[] = {
        {0, 4, 0, false, 0, true, true, 0x800, 0x101},
        {0, 0x11, 0, false, 0, true, true, 0x801, 0x203},
        {0, 4, 0, true, 10, true, false, 0, 0},
        {0, 0x11, 0, true, 0, true, false, 0, 0},      // the charge keeps no cool-down
        {1, 4, 0, false, 0, false, false, 0, 0},
        {10, 4, 0, true, 9, false, false, 0, 0},
        {0, 4, 2, false, 0, true, false, 0, 0},        // bit 1: asked, no sphere
        {0, 4, 2, true, 10, true, false, 0, 0},
        {0, 4, 0xFFFFFFFD, false, 0, true, true, 0x800, 0x101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cooldown << " state " << int{c.state} << " flags " << c.flags
                                        << " touching " << c.touching);
        forget();
        svc->touching.clear();
        set_pos(-0x00010005, 0x0001018F, 0x7FFF);
        h.write8(guardian + actor_rec::state, c.state);
        h.write32(guardian + actor_rec::flags, c.flags);
        h.write32(guardian + actor_rec::sphere2, 0x801D7F80);
        h.write32(gv_sphere2_cooldown, c.cooldown);
        if (c.touching) svc->touching.insert(0x801D7F80);
        call_keeping(body_sphere);
        EXPECT_EQ(cooldown(), c.cooldown_after);
        EXPECT_EQ(asked(1), c.asks ? 1u : 0u);
        if (!c.makes) {
            EXPECT_TRUE(svc->spheres.empty());
            EXPECT_EQ(h.read32(guardian + actor_rec::sphere2), 0x801D7F80u);
            continue;
        }
        ASSERT_EQ(svc->spheres.size(), 1u);
        const Sphere& sp = svc->spheres[0];
        EXPECT_TRUE(sp.alt);
        EXPECT_EQ(sp.radius, 0x104);
        EXPECT_EQ(sp.at, (psxhost::ActorService::Point{-5, static_cast<int16_t>(0x018F - 0x190), 0x7FFF}));
        EXPECT_EQ(sp.class_a, c.class_a);
        EXPECT_EQ(sp.class_b, c.class_b);
        EXPECT_EQ(h.read32(guardian + actor_rec::sphere2), sp.body);
        const auto made = svc->of(res_actor_add_sphere_alt);
        EXPECT_EQ(made.at(0).args[4], 0x7FFFu) << "z as a sign-extended word";
        EXPECT_EQ(made.at(0).args[3], 0xFFFFFFFFu) << "y as a sign-extended word";
    }
}

// From the call that sees the contact to the next question: eleven calls without a sphere;
// a second guardian's calls count the same word down.
TEST_F(GuardianSpheres, CooldownIsSharedByEveryGuardian) {
    const uint32_t other = psxhost::actor_slot(5);
    h.fill(other, actor_rec::size, 0);
    h.write8(guardian + actor_rec::state, 4);
    h.write8(other + actor_rec::state, 4);
    h.call(body_sphere, {guardian});
    const uint32_t first = h.read32(guardian + actor_rec::sphere2);
    svc->touching.insert(first);
    h.call(body_sphere, {guardian});
    EXPECT_EQ(cooldown(), 10u);
    svc->touching.clear();
    std::vector<uint32_t> seen;
    for (int n = 0; n < 10; ++n) {
        h.call(body_sphere, {n % 2 ? guardian : other});
        seen.push_back(cooldown());
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(svc->spheres.size(), 1u) << "none while it counts";
    h.call(body_sphere, {other});
    EXPECT_EQ(svc->spheres.size(), 2u) << "the twelfth call asks again and makes one";
    EXPECT_EQ(svc->spheres.back().actor, other);
}

TEST_F(GuardianSpheres, ExportsTheRoutinesWithTheirResumes) {
    using psxhost::expect_exports;
    expect_exports(*module, {attack_sphere, {0x8013EED4, 0x8013EF20}});
    expect_exports(*module, {body_sphere, {0x8013EF6C, 0x8013EFF8}});
}

}  // namespace
}  // namespace area07test
