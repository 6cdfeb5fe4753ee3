// area11's large actor: its attached-object words, the puffs and strike sphere, the aim of
// the reach tip, the reach's hold and the per-frame reach handling by state.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/area11/large_fixture.h"

namespace area11test {
namespace {

using Point = ActorService::Point;

class Reach : public LargeActorTest {
protected:
    // The puffs' calls: (point as it was, spread, count, colour).
    psxhost::Recorded<StageService::Call> puffs() const { return svc->stage->of(res_spawn_puffs); }
    std::vector<int16_t> tip() { return halves(gv_reach_tip); }
    std::vector<int16_t> step() { return halves(gv_reach_step); }
    void set_tip(int16_t x, int16_t y, int16_t z) { put16s(gv_reach_tip, x, y, z); }
    void set_step(int16_t x, int16_t y, int16_t z) { put16s(gv_reach_step, x, y, z); }
    void put16s(uint32_t at, int16_t x, int16_t y, int16_t z) {
        set16(at, x);
        set16(at + 2, y);
        set16(at + 4, z);
    }
    // res_normalize_vector answers `unit` in place and keeps the vector it was handed.
    void normalize_to(int16_t x, int16_t y, int16_t z) {
        h.stand_in(res_normalize_vector, [this, x, y, z](Host& host) {
            handed = {static_cast<int16_t>(host.read16(host.arg(0))), static_cast<int16_t>(host.read16(host.arg(0) + 2)),
                      static_cast<int16_t>(host.read16(host.arg(0) + 4))};
            host.write16(host.arg(1), static_cast<uint16_t>(x));
            host.write16(host.arg(1) + 2, static_cast<uint16_t>(y));
            host.write16(host.arg(1) + 4, static_cast<uint16_t>(z));
            host.ret(0);
        }, "res_normalize_vector");
    }
    std::vector<int16_t> handed;
};

TEST_F(Reach, ExportsEachRoutineWithTheReturnPointsOfItsCalls) {
    const ExportedRoutine routines[] = {
        {set_attach_words, {}},
        {puffs_and_sphere, {0x8013E348, 0x8013E36C}},
        {aim_reach_tip, {0x8013E460}},
        {reach_hold, {0x8013E514, 0x8013E520, 0x8013E558, 0x8013E56C}},
        {reach_handling, {0x8013E640, 0x8013E650, 0x8013E678, 0x8013E68C, 0x8013E6B0, 0x8013E6C4, 0x8013E6D4}},
    };
    for (const auto& r : routines) expect_exports(*module, r);
    expect_refused_entry(h, 0x8013E348, puffs_and_sphere, 0x8013E348);
    expect_refused_entry(h, 0x8013E460, 0x8013E3B8, 0x8013E460);
    expect_refused_entry(h, 0x8013E514, 0x8013E4D8, 0x8013E514);
    expect_refused_entry(h, 0x8013E640, 0x8013E618, 0x8013E640);
    expect_refused_entry(h, reach_handling, 0x8013E584, reach_handling);
    expect_refused_entry(h, set_attach_words, 0x8013E2A8, set_attach_words);
}

// ---- attached-object words ----

TEST_F(Reach, AttachWordsGiveEitherPose) {
    struct Case {
        uint32_t flag;
        uint16_t kind1, id1, kind2, id2;
    };
    const Case cases[] = {{0, 17, 215, 17, 217}, {1, 16, 202, 17, 0}, {0x80000000, 16, 202, 17, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        set_object(kFirstObject, 11, 22, 33);
        h.write32(kFirstObject + 0x0C, 0x5A5A5A5A);
        h.write32(kSecondObject + attach_rec::kind, 0xFFFFFFFF);
        h.call(set_attach_words, {actor, c.flag});
        EXPECT_EQ(h.read16(kFirstObject + attach_rec::kind), c.kind1);
        EXPECT_EQ(h.read16(kFirstObject + attach_rec::id), c.id1);
        EXPECT_EQ(h.read16(kSecondObject + attach_rec::kind), c.kind2);
        EXPECT_EQ(h.read16(kSecondObject + attach_rec::id), c.id2);
        EXPECT_EQ(halves(kFirstObject), (std::vector<int16_t>{11, 22, 33})) << "the point is the resident program's";
        EXPECT_EQ(h.read32(kFirstObject + 0x0C), 0x5A5A5A5Au);
    }
}

// ---- puffs and strike sphere ----

TEST_F(Reach, PuffsAndASphereBelowThePointForANonZeroRadiusWord) {
    struct Case {
        const char* name;
        uint32_t radius_word;
        bool sphere;
        int16_t radius;
    };
    const Case cases[] = {
        {"zero word: puffs only", 0, false, 0},
        {"radius 120", 120, true, 120},
        {"0x10000: not zero, radius 0", 0x10000, true, 0},
        {"negative radius", 0xFFFFFFE8, true, -24},
    };
    const uint32_t point = 0x801E0100, old_body = 0x801E0200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forget_all();
        put16s(point, -5, 100, 7);
        h.write32(actor + actor_rec::sphere, old_body);
        set16(actor + actor_rec::work_vec, 300);
        set16(actor + actor_rec::work_vec + 4, -4096);
        const uint32_t body = svc->next_sphere_body();
        h.set_reg(reg::s0, 0x5050);
        h.set_reg(reg::s2, 0x5252);
        h.call(puffs_and_sphere, {actor, point, 0x1234, c.radius_word});
        ASSERT_EQ(puffs().size(), 1u);
        EXPECT_EQ(puffs()[0].args[0], point);
        EXPECT_EQ(puffs()[0].args[1], 0x1234u) << "the spread as handed";
        EXPECT_EQ(puffs()[0].args[2], 4u);
        EXPECT_EQ(puffs()[0].args[3], 0x645050u);
        EXPECT_EQ(puffs()[0].points, (std::vector<StageService::Point>{{-5, 100, 7}}));
        EXPECT_EQ(halves(point), (std::vector<int16_t>{-5, 100, 7})) << "the point is as it was";
        EXPECT_EQ(h.reg(reg::s0), 0x5050u);
        EXPECT_EQ(h.reg(reg::s2), 0x5252u);
        if (!c.sphere) {
            EXPECT_TRUE(svc->spheres.empty());
            EXPECT_EQ(h.read32(actor + actor_rec::sphere), old_body);
            continue;
        }
        ASSERT_EQ(svc->spheres.size(), 1u);
        EXPECT_EQ(svc->spheres[0].routine, res_actor_add_sphere_at);
        EXPECT_EQ(svc->spheres[0].radius, c.radius);
        EXPECT_EQ(svc->spheres[0].at, (Point{-5, 228, 7})) << "128 below the point";
        EXPECT_EQ(h.read32(actor + actor_rec::sphere), body);
        EXPECT_EQ(s16(body + body_rec::direction), -300);
        EXPECT_EQ(s16(body + body_rec::direction + 4), 4096);
        // y and the fourth halfword stay as the resident program made them.
        std::vector<uint32_t> written;
        for (const auto& w : h.writes_in(body + body_rec::direction, body + body_rec::direction + 7))
            written.push_back(w.addr - body);
        EXPECT_EQ(written, (std::vector<uint32_t>{0x18, 0x1C}));
    }
}

// ---- aim ----

TEST_F(Reach, AimPutsTheTipAtTheMidpointAndStepsAboutSixtyTowardThePlayer) {
    struct Case {
        const char* name;
        int16_t unit_x, unit_y, unit_z;
        std::vector<int16_t> step;
    };
    const Case cases[] = {
        {"along +x", 4096, 0, 0, {60, 0, 0}},
        {"along -x", -4096, 0, 0, {-60, 0, 0}},
        {"diagonal: rounded toward minus infinity", 2896, 0, -2896, {42, 0, -43}},
        {"along y", 0, -4096, 1, {0, -60, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forget_all();
        set_object(kFirstObject, -3, 101, 2000);
        set_object(kSecondObject, 0, -200, -3001);
        set_player(0x10000 + 500, -1000, 70000);
        normalize_to(c.unit_x, c.unit_y, c.unit_z);
        h.call(aim_reach_tip, {actor});
        EXPECT_EQ(tip(), (std::vector<int16_t>{-1, -49, -500})) << "each midpoint halved toward zero";
        // The player's low halves less the midpoint, y from 125 lower.
        EXPECT_EQ(handed, (std::vector<int16_t>{501, -1000 - (-49 + 125), static_cast<int16_t>(70000 + 500)}));
        const auto norm = h.calls_to(res_normalize_vector);
        ASSERT_EQ(norm.size(), 1u);
        EXPECT_EQ(norm[0].arg(0), gv_reach_step);
        EXPECT_EQ(norm[0].arg(1), gv_reach_step);
        EXPECT_EQ(step(), c.step);
    }
}

// ---- reach's hold ----

TEST_F(Reach, HoldAimsUntilTheLastFrameThenTheTipTravels) {
    struct Case {
        const char* name;
        uint16_t frame;
        bool aimed;
        std::vector<int16_t> tip;
    };
    const Case cases[] = {
        {"one frame before the last: aimed again", static_cast<uint16_t>(last_frame(6) - 1), true, {5, -50, 0}},
        {"a frame past the last: aimed again", static_cast<uint16_t>(last_frame(6) + 1), true, {5, -50, 0}},
        {"at the last frame: moved by the step, wrapping", last_frame(6), false, {-32768, 30, -1}},
    };
    const uint32_t origin = 0x801E0100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forget_all();
        set_anim(6, c.frame);
        set_object(kFirstObject, 0, -100, 0);
        set_object(kSecondObject, 10, 0, 0);
        set_player(0, 0, 0);
        set_tip(0x7FFF, 10, 59);
        set_step(1, 20, -60);
        put16s(origin, 7, 8, 9);
        h.write32(kFrameCount, 0x12345);
        h.call(reach_hold, {actor, origin});
        EXPECT_EQ(calls(aim_reach_tip), c.aimed ? 1u : 0u);
        EXPECT_EQ(tip(), c.tip);
        ASSERT_EQ(svc->spheres.size(), 1u);
        EXPECT_EQ(svc->spheres[0].radius, 120);
        EXPECT_EQ(svc->spheres[0].at, (Point{c.tip[0], c.tip[1] + 128, c.tip[2]}));
        ASSERT_EQ(puffs().size(), 1u);
        EXPECT_EQ(puffs()[0].args[1], 120u);
        const auto pool = svc->of(res_run_pool_entry);
        ASSERT_EQ(pool.size(), 1u);
        EXPECT_EQ(pool[0].args[0], origin);
        EXPECT_EQ(pool[0].args[1], gv_reach_tip);
        EXPECT_EQ(pool[0].args[2], 0x2345u) << "the frame counter's low half";
        EXPECT_EQ(state(), 1u) << "no contact";
    }
}

TEST_F(Reach, HoldContactEntersTheContactHoldAndStillStrikes) {
    set_anim(6, last_frame(6));
    set_tip(0, 0, 0);
    set_step(0, 0, 0);
    h.write8(actor + actor_rec::state, 7);
    h.write32(actor + actor_rec::flags, 0x00200008);
    touching(0x801E0300);
    h.call(reach_hold, {actor, 0x801E0100});
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(flags(), 0x00200009u);
    EXPECT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(puffs().size(), 1u);
    EXPECT_EQ(svc->of(res_run_pool_entry).size(), 1u);
    const auto contact = svc->of(res_actor_sphere_contact);
    ASSERT_EQ(contact.size(), 1u);
    EXPECT_EQ(contact[0].args[1], 0u);
}

// ---- reach handling ----

TEST_F(Reach, StrikeSphereShrinksWithTheCountdown) {
    struct Case {
        uint8_t hit_count;
        int16_t radius;
    };
    const Case cases[] = {{0, 120}, {1, 96}, {2, 72}, {3, 48}, {4, 24}, {5, 0}, {6, -24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.hit_count));
        forget_all();
        h.write8(actor + actor_rec::state, 6);
        h.write8(actor + actor_rec::hit_count, c.hit_count);
        h.write32(actor + actor_rec::flags, 0x80000009);
        set_object(kFirstObject, 100, -300, 51);
        set_object(kSecondObject, 200, -101, -50);
        h.call(reach_handling, {actor});
        ASSERT_EQ(puffs().size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(puffs()[0].args[1]), c.radius) << "the spread is the radius";
        EXPECT_EQ(puffs()[0].points, (std::vector<StageService::Point>{{150, -200, 0}})) << "the midpoint";
        if (c.radius == 0) {
            EXPECT_TRUE(svc->spheres.empty());
        } else {
            ASSERT_EQ(svc->spheres.size(), 1u);
            EXPECT_EQ(svc->spheres[0].radius, c.radius);
            EXPECT_EQ(svc->spheres[0].at, (Point{150, -72, 0}));
        }
        EXPECT_EQ(flags(), 0x80000008u) << "bit 0 cleared";
        EXPECT_EQ(calls(reach_hold), 0u);
    }
}

TEST_F(Reach, HoldStateRunsTheHoldFromTheMidpoint) {
    h.write8(actor + actor_rec::state, 7);
    set_anim(6, first_frame(6));
    set_object(kFirstObject, -1, 0, 4);
    set_object(kSecondObject, -2, 0, 4);
    h.call(reach_handling, {actor});
    ASSERT_EQ(calls(reach_hold), 1u);
    const auto pool = svc->of(res_run_pool_entry);
    ASSERT_EQ(pool.size(), 1u);
    EXPECT_EQ(pool[0].points.at(0), (Point{-1, 0, 4})) << "the origin handed to the hold is the midpoint";
    EXPECT_EQ(tip(), (std::vector<int16_t>{-1, 0, 4}));
}

TEST_F(Reach, ContactHoldGoesOnWhileTouchingAndTheLevelsAllow) {
    struct Case {
        const char* name;
        uint8_t state;
        uint32_t flags;
        bool touch;
        int16_t level1, level2;
        bool goes_on;
    };
    const Case cases[] = {
        {"state 2, both levels 1600", 2, 1, true, 1600, 1600, true},
        {"state 3, levels low", 3, 1, true, -5, 0, true},
        {"first level 1601", 2, 1, true, 1601, 0, false},
        {"second level 1601", 3, 1, true, 0, 1601, false},
        {"no contact", 2, 1, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forget_all();
        h.write8(actor + actor_rec::state, c.state);
        h.write32(actor + actor_rec::flags, 0x40000000 | c.flags);
        h.write8(actor + actor_rec::sound, 5);
        set_object(kFirstObject, 10, 20, 30);
        set_object(kSecondObject, 30, 40, 50);
        set_tip(-7, -8, -9);
        set_step(100, 100, 100);
        set16(kLevels, c.level1);
        set16(kLevels + 2, c.level2);
        if (c.touch) touching(0x801E0300);
        else svc->touching.clear();
        h.call(reach_handling, {actor});
        EXPECT_EQ(calls(level_test), c.touch ? 1u : 0u) << "levels only asked on contact";
        EXPECT_EQ(tip(), (std::vector<int16_t>{-7, -8, -9})) << "the tip does not move";
        if (c.goes_on) {
            EXPECT_EQ(flags(), 0x40000001u);
            ASSERT_EQ(svc->spheres.size(), 1u);
            EXPECT_EQ(svc->spheres[0].at, (Point{-7, 120, -9}));
            const auto pool = svc->of(res_run_pool_entry);
            ASSERT_EQ(pool.size(), 1u);
            EXPECT_EQ(pool[0].points, (std::vector<Point>{{20, 30, 40}, {-7, -8, -9}}));
            EXPECT_EQ(calls(large_loop_stop), 0u);
            EXPECT_EQ(h.read8(actor + actor_rec::sound), 5u);
        } else {
            EXPECT_EQ(flags(), 0x40000000u);
            EXPECT_TRUE(svc->spheres.empty());
            EXPECT_TRUE(svc->of(res_run_pool_entry).empty());
            EXPECT_EQ(loops_stopped(*svc), (std::vector<uint32_t>{5}));
            EXPECT_EQ(h.read8(actor + actor_rec::sound), 0xFFu);
        }
        EXPECT_EQ(state(), c.state);
    }
}

TEST_F(Reach, OtherStatesWithoutTheHoldBitCallNothing) {
    for (uint8_t s : {0, 1, 2, 3, 5, 8, 13}) {
        SCOPED_TRACE(static_cast<int>(s));
        forget_all();
        h.write8(actor + actor_rec::state, s);
        h.write32(actor + actor_rec::flags, 0xFFFFFFFE);
        touching(0x801E0300);
        h.call(reach_handling, {actor});
        EXPECT_TRUE(h.call_sequence().empty());
        EXPECT_EQ(flags(), 0xFFFFFFFEu);
    }
}

}  // namespace
}  // namespace area11test
