// The pursuer's chase step, turn in place, return home and strike sphere, each called
// directly with the host's actor library answering the resident motion and collision calls.
#include <cstdint>
#include <vector>

#include "tests/area02/pursuer_fixture.h"

using namespace psxhost;

namespace area02test {
namespace {

class PursuerChaseStep : public PursuerTest {
protected:
    std::vector<uint32_t> resident_calls() const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->calls) v.push_back(c.routine);
        return v;
    }
};

// The step handed over is actor_rec.speed >> 3, arithmetic.
TEST_F(PursuerChaseStep, StepIsAnEighthOfTheSpeedRoundedDown) {
    struct Case {
        int16_t speed;
        int32_t step;
    };
    const Case cases[] = {{280, 35}, {-9, -2}, {7, 0}, {8, 1}, {-1, -1}, {-8, -1}, {0x7FFF, 4095}, {-0x8000, -4096}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        svc->calls.clear();
        set16(actor + actor_rec::speed, c.speed);
        h.call(pursuer_chase_step, {actor, 0, 0, 0});
        EXPECT_EQ(args(res_move_actor_toward, 4), std::vector<uint32_t>{static_cast<uint32_t>(c.step)});
    }
}

// Each target word reaches res_move_actor_toward as its low half, sign-extended.
TEST_F(PursuerChaseStep, TargetWordsAreCutToTheirLowHalves) {
    set_pos(0x2345, -4096, 0);
    h.call(pursuer_chase_step, {actor, 0x00012345, 0x0000F000, 0xFFFF8000});
    const auto toward = svc->of(res_move_actor_toward);
    ASSERT_EQ(toward.size(), 1u);
    EXPECT_EQ(toward[0].args[0], actor);
    EXPECT_EQ(toward[0].args[1], 0x2345u);
    EXPECT_EQ(toward[0].args[2], static_cast<uint32_t>(-4096));
    EXPECT_EQ(toward[0].args[3], static_cast<uint32_t>(-32768));
}

// Bit 16 of the flags lets the resident program pick a target first; a non-zero ground
// check skips only the motion step.
TEST_F(PursuerChaseStep, PickFirstOnBit16AndTheGroundCheckSkipsOnlyTheMotion) {
    struct Case {
        uint32_t flags;
        uint32_t ground;
        std::vector<uint32_t> calls;
    };
    const Case cases[] = {
        {0x10000, 0, {res_pick_actor_target, res_move_actor_toward, res_step_actor_anim, res_check_actor_ground, res_move_actor}},
        {0xFFFEFFFF, 0, {res_move_actor_toward, res_step_actor_anim, res_check_actor_ground, res_move_actor}},
        {0x10000, 1, {res_pick_actor_target, res_move_actor_toward, res_step_actor_anim, res_check_actor_ground}},
        {0, 0x80000000, {res_move_actor_toward, res_step_actor_anim, res_check_actor_ground}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << c.ground);
        svc->calls.clear();
        h.write32(actor + actor_rec::flags, c.flags);
        svc->answer(res_check_actor_ground, {c.ground});
        h.call(pursuer_chase_step, {actor, 1, 2, 3});
        EXPECT_EQ(resident_calls(), c.calls);
        for (const auto& call : svc->calls) EXPECT_EQ(call.args[0], actor);
        if (c.calls[0] == res_pick_actor_target) {
            const auto pick = svc->of(res_pick_actor_target);
            EXPECT_EQ(pick[0].args[1], 30u);
            EXPECT_EQ(pick[0].args[2], 20u);
            EXPECT_EQ(pick[0].args[3], 0u);
        }
        EXPECT_EQ(args(res_check_actor_ground, 1), std::vector<uint32_t>{0});
        EXPECT_EQ(h.read32(actor + actor_rec::flags), c.flags) << "the flags are only read";
    }
}

TEST_F(PursuerChaseStep, KeepsS0ToS3) {
    const unsigned saved[] = {reg::s0, reg::s1, reg::s2, reg::s3};
    for (unsigned i = 0; i < 4; ++i) h.set_reg(saved[i], 0x1000 * (i + 1));
    h.call(pursuer_chase_step, {actor, 1, 2, 3});
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(h.reg(saved[i]), 0x1000u * (i + 1));
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

class PursuerTurn : public PursuerTest {};

// The sum reduced by 4096 with the sign of the sum; work_vec x and z take the cosine and sine
// of the new angle, move_result is cleared, work_vec y is left alone.
TEST_F(PursuerTurn, AngleStaysWithinATurnKeepingItsSign) {
    struct Case {
        int16_t angle, rate;
        int16_t after;
    };
    const Case cases[] = {{4000, 200, 104},  {50, -100, -50}, {-4000, -200, -104}, {4096, 0, 0},
                          {4095, 0, 4095},   {4095, 1, 0},    {-4095, 0, -4095},   {-4095, -1, 0},
                          {0x7FFF, 0x7FFF, 4094}, {-0x8000, -0x8000, 0}, {0, 1024, 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " + " << c.rate);
        h.clear_records();
        set16(actor + actor_rec::angle2, c.angle);
        set16(actor + actor_rec::turn_rate, c.rate);
        set16(actor + actor_rec::move_result, 7);
        set16(actor + actor_rec::work_vec + 2, 0x3333);
        const uint32_t v0 = h.call(pursuer_turn, {actor});
        EXPECT_EQ(get16(actor + actor_rec::angle2), c.after);
        const auto cosine = h.calls_to(res_cos);
        const auto sine = h.calls_to(res_sin);
        ASSERT_EQ(cosine.size(), 1u);
        ASSERT_EQ(sine.size(), 1u);
        EXPECT_EQ(cosine[0].arg(0), static_cast<uint32_t>(c.after));
        EXPECT_EQ(sine[0].arg(0), static_cast<uint32_t>(c.after));
        EXPECT_EQ(get16(actor + actor_rec::work_vec), static_cast<int16_t>(cosine[0].v0));
        EXPECT_EQ(get16(actor + actor_rec::work_vec + 4), static_cast<int16_t>(sine[0].v0));
        EXPECT_EQ(v0, sine[0].v0);
        EXPECT_EQ(h.read16(actor + actor_rec::work_vec + 2), 0x3333u);
        EXPECT_EQ(h.read16(actor + actor_rec::move_result), 0u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

class PursuerReturnHome : public PursuerTest {};

// Step 10 toward home; arrival turns the actor instead of moving it, on every such call.
TEST_F(PursuerReturnHome, MovesUntilHomeThenTurnsInPlace) {
    set_home(-20, 5, 0x7FF0);
    set_pos(-5, 5, 0x7FF0);
    set16(actor + actor_rec::turn_rate, 100);
    struct Step {
        int32_t x_after;
        bool moved;      // res_move_actor called
        int16_t angle;   // actor_rec.angle2 after the call
    };
    const Step steps[] = {{-15, true, 0}, {-20, false, 100}, {-20, false, 200}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x_after);
        svc->calls.clear();
        h.clear_records();
        h.call(pursuer_return_home, {actor});
        const auto toward = svc->of(res_move_actor_toward);
        ASSERT_EQ(toward.size(), 1u);
        EXPECT_EQ(toward[0].args[1], static_cast<uint32_t>(-20));
        EXPECT_EQ(toward[0].args[2], 5u);
        EXPECT_EQ(toward[0].args[3], 0x7FF0u);
        EXPECT_EQ(toward[0].args[4], 10u);
        EXPECT_EQ(pos(0), s.x_after);
        EXPECT_EQ(svc->of(res_move_actor).size(), s.moved ? 1u : 0u);
        EXPECT_EQ(h.calls_to(pursuer_turn).size(), s.moved ? 0u : 1u);
        EXPECT_EQ(get16(actor + actor_rec::angle2), s.angle);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

class PursuerStrikeSphere : public PursuerTest {
protected:
    static constexpr uint32_t kOldSphere = 0x801E0000;
    static constexpr uint32_t kFlags = 0xA5A5A5A4;   // bit 0 clear
};

TEST_F(PursuerStrikeSphere, LatchedBitZeroMakesNoCall) {
    h.write32(actor + actor_rec::flags, kFlags | 1);
    h.write32(actor + actor_rec::sphere, kOldSphere);
    h.clear_records();
    h.call(pursuer_strike_sphere, {actor});
    EXPECT_TRUE(svc->calls.empty());
    for (const auto& w : h.writes()) EXPECT_GE(w.addr, kDefaultStackTop - 0x100) << "only its own frame";
}

// Code 6 latches bit 0 and keeps the sphere; any other code makes a new sphere at the low
// halves of the position.
TEST_F(PursuerStrikeSphere, ContactCodeSixLatchesOthersMakeANewSphere) {
    struct Case {
        uint32_t code;
        bool latched;
    };
    const Case cases[] = {{6, true}, {0, false}, {1, false}, {5, false}, {7, false}, {0x106, false}};
    set_pos(0x00018000, -7, 0x7FFF0005);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        svc->calls.clear();
        svc->spheres.clear();
        h.write32(actor + actor_rec::flags, kFlags);
        h.write32(actor + actor_rec::sphere, kOldSphere);
        h.stand_in_value(res_actor_sphere_contact, c.code, "res_actor_sphere_contact");
        h.clear_records();
        h.call(pursuer_strike_sphere, {actor});
        const auto contact = h.calls_to(res_actor_sphere_contact);
        ASSERT_EQ(contact.size(), 1u);
        EXPECT_EQ(contact[0].arg(0), actor);
        EXPECT_EQ(contact[0].arg(1), 0u);
        EXPECT_EQ(h.read32(actor + actor_rec::flags), c.latched ? kFlags | 1 : kFlags);
        if (c.latched) {
            EXPECT_TRUE(svc->spheres.empty());
            EXPECT_EQ(h.read32(actor + actor_rec::sphere), kOldSphere);
            continue;
        }
        ASSERT_EQ(svc->spheres.size(), 1u);
        const auto& sp = svc->spheres[0];
        EXPECT_EQ(sp.actor, actor);
        EXPECT_EQ(sp.radius, 200);
        EXPECT_EQ(sp.at.x, -32768);
        EXPECT_EQ(sp.at.y, -7);
        EXPECT_EQ(sp.at.z, 5);
        EXPECT_EQ(sp.class_a, 0x401);
        EXPECT_EQ(sp.class_b, 0x202);
        EXPECT_EQ(h.read32(actor + actor_rec::sphere), sp.body);
    }
}

// Each call asks about the sphere the previous call made: the touch of the first sphere is
// seen on the second call, which then makes none.
TEST_F(PursuerStrikeSphere, EachQueryConcernsThePreviousCallsSphere) {
    h.write32(actor + actor_rec::flags, kFlags);
    h.write32(actor + actor_rec::sphere, kOldSphere);
    h.call(pursuer_strike_sphere, {actor});
    ASSERT_EQ(svc->spheres.size(), 1u);
    svc->touching.insert(svc->spheres[0].body);
    h.call(pursuer_strike_sphere, {actor});
    EXPECT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(h.read32(actor + actor_rec::flags), kFlags | 1);
    EXPECT_EQ(h.read32(actor + actor_rec::sphere), svc->spheres[0].body);
    h.call(pursuer_strike_sphere, {actor});
    EXPECT_EQ(svc->of(res_actor_sphere_contact).size(), 2u) << "latched: no further query";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
}  // namespace area02test
