// The large actor's small steps: the state entries, the hit test, the contact test, the
// reaction to link kind 11, the speed ramp and the motion step, with the entries their
// bodies refuse.
#include "tests/area/large_actor_fixture.h"

using namespace psxhost;

namespace {

class LargeSteps : public LargeActorTest {};

TEST_F(LargeSteps, StateEntriesWriteStateThenAnimationAndItsFirstFrame) {
    struct Case {
        uint32_t routine, a1;
        uint8_t state, anim;
        uint16_t frame;
        uint32_t v0;
    };
    const Case cases[] = {
        {large_enter_idle, 0, 2, 0, first(0), first(0)},
        {large_enter_charge, 0, 7, 9, 0x1234, 7},          // the state only
        {large_enter_charge, 1, 7, 6, first(6), first(6)},
        {large_enter_charge, 0x100, 7, 6, first(6), first(6)},   // any non-zero word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.routine << " a1 " << c.a1);
        uint32_t a = actor(0x55, 9, 0x1234);
        EXPECT_EQ(h.call(c.routine, {a, c.a1}), c.v0);
        EXPECT_EQ(h.read8(a + actor_rec::state), c.state);
        EXPECT_EQ(h.read8(a + actor_rec::anim), c.anim);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), c.frame);
    }
}

TEST_F(LargeSteps, HitTestClearsBit20AndPicksStateByHitTimer) {
    struct Case {
        uint32_t flags;
        uint8_t hit_timer;
        uint32_t flags_after;
        uint8_t state, anim;
        uint16_t frame;
        uint32_t hit_flag;
    };
    const Case cases[] = {
        {0x00000008, 20, 0x00000008, 1, 3, 5, 0},          // no hit: nothing, whatever the timer
        {0xFFEFFFFF, 0, 0xFFEFFFFF, 1, 3, 5, 0},
        {0x00100008, 20, 0x00000008, 9, 1, first(1), 1},
        {0x00100008, 1, 0x00000008, 9, 1, first(1), 1},
        {0xFFFFFFFF, 0, 0xFFEFFFFF, 4, 4, first(4), 0},    // ov_hit_flag keeps its value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " timer " << int{c.hit_timer});
        uint32_t a = actor(1, 3, 5);
        h.write32(a + actor_rec::flags, c.flags);
        h.write8(a + actor_rec::hit_timer, c.hit_timer);
        work(0, 0, 0, 0);
        h.call(large_hit_test, {a});
        EXPECT_EQ(h.read32(a + actor_rec::flags), c.flags_after);
        EXPECT_EQ(h.read8(a + actor_rec::state), c.state);
        EXPECT_EQ(h.read8(a + actor_rec::anim), c.anim);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), c.frame);
        EXPECT_EQ(h.read32(ov_hit_flag), c.hit_flag);
        EXPECT_EQ(h.reg(reg::a1), a) << "a1 ends as the actor";
    }
}

TEST_F(LargeSteps, ContactOfLinkKind6EntersStruckStateWithSound181) {
    struct Case {
        uint32_t link;
        bool struck;
    };
    const Case cases[] = {{0x6ABCDEF0, true}, {0x60000000, true}, {0x5FFFFFFF, false},
                          {0x70000000, false}, {0xB0000000, false}, {0x00000006, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.link);
        svc->calls.clear();
        uint32_t a = actor(2, 3, 5);
        h.write32(a + actor_rec::link, c.link);
        h.call(large_contact_test, {a});
        EXPECT_EQ(h.read8(a + actor_rec::state), c.struck ? 8u : 2u);
        EXPECT_EQ(h.read8(a + actor_rec::anim), c.struck ? 10u : 3u);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), c.struck ? first(10) : 5u);
        EXPECT_EQ(actor_sounds(), c.struck ? std::vector<uint32_t>{181} : std::vector<uint32_t>{});
    }
}

TEST_F(LargeSteps, ReactionOnlyToLinkKind11WhileNotCharging) {
    struct Case {
        int32_t charge;
        uint32_t link;
        uint32_t v0;
    };
    const Case cases[] = {
        {0, 0xB0000000, 1}, {0, 0xBFFFFFFF, 1},
        {1, 0xB0000000, 0}, {-1, 0xB0000000, 0}, {240, 0xB0000000, 0},
        {0, 0x60000000, 0}, {0, 0xA0000000, 0}, {0, 0xC0000000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.link << " charge " << std::dec << c.charge);
        svc->calls.clear();
        svc->audio->played.clear();
        uint32_t a = actor(4, 3, 5);
        h.write32(a + actor_rec::link, c.link);
        work(0, c.charge, 0, 0);
        h.clear_records();
        EXPECT_EQ(h.call(large_reaction, {a}), c.v0);
        EXPECT_EQ(h.read8(a + actor_rec::state), 4u) << "the state is kept";
        if (c.v0 == 1) {
            auto bursts = svc->of(res_spawn_actor_burst);
            ASSERT_EQ(bursts.size(), 1u);
            EXPECT_EQ(bursts[0].args[0], a);
            EXPECT_EQ((std::vector<uint32_t>{bursts[0].args[1], bursts[0].args[2], bursts[0].args[3]}),
                      (std::vector<uint32_t>{0, 0, 0}));
            EXPECT_EQ(played(), (std::vector<uint32_t>{96, 21}));
            EXPECT_EQ(actor_sounds(), std::vector<uint32_t>{180});
            EXPECT_EQ(h.read8(a + actor_rec::anim), 5u);
            EXPECT_EQ(h.read16(a + actor_rec::anim_frame), first(5));
            EXPECT_EQ(h.read8(a + actor_rec::anim_prev), 5u) << "the idle note after the animation";
        } else {
            EXPECT_TRUE(svc->calls.empty());
            EXPECT_TRUE(played().empty());
            EXPECT_EQ(h.read8(a + actor_rec::anim), 3u);
        }
    }
}

TEST_F(LargeSteps, SpeedRampGoalByChargeAndSignExtendedAnswer) {
    struct Case {
        int32_t charge;
        uint32_t answer, goal, v0;
    };
    const Case cases[] = {
        {0, 20, 20, 20},
        {1, 40, 40, 40},
        {-3, 7, 40, 7},
        {0, 0x00018005, 20, 0xFFFF8005},    // -32763
        {0, 0x00012345, 20, 0x2345},
        {0, 0x7FFF, 20, 0x7FFF},
        {0, 0xFFFF8000, 20, 0xFFFF8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.answer << " charge " << std::dec << c.charge);
        svc->calls.clear();
        work(0, c.charge, 0, 0);
        svc->answer(res_ramp_actor_speed, {c.answer});
        uint32_t a = actor(4);
        EXPECT_EQ(h.call(large_speed_ramp, {a}), c.v0);
        auto ramps = svc->of(res_ramp_actor_speed);
        ASSERT_EQ(ramps.size(), 1u);
        EXPECT_EQ(ramps[0].args[0], a);
        EXPECT_EQ(ramps[0].args[1], c.goal);
        EXPECT_EQ(ramps[0].args[2], 4u);
        EXPECT_EQ(ramps[0].args[3], 0u);
    }
}

TEST_F(LargeSteps, MotionStepAppliesVelocityOnGroundAndCutsTheChargeOff) {
    struct Case {
        uint32_t ground;
        uint32_t cut;
        int32_t charge, charge_after;
        bool applied;
    };
    const Case cases[] = {
        {0, 5, 40, 40, true},
        {0, 0, 240, 240, true},
        {1, 0, 240, 240, false},      // no cut value: never written
        {1, 1, 30, 29, false},
        {1, 1, 31, 29, false},
        {1, 1, 0x7FFFFFFF, 29, false},
        {1, 0x100, 240, 29, false},
        {1, 1, 29, 29, false},
        {1, 1, 0, 0, false},
        {1, 1, -5, -5, false},
        {0xFFFFFFFF, 1, 100, 29, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ground " << c.ground << " cut " << c.cut << " charge " << c.charge);
        svc->calls.clear();
        work(0, c.charge, 0, 0);
        svc->answer(res_check_actor_ground, {c.ground});
        uint32_t a = actor(4);
        h.call(large_motion_step, {a, c.cut});
        EXPECT_EQ(charge(), c.charge_after);
        auto ground = svc->of(res_check_actor_ground);
        ASSERT_EQ(ground.size(), 1u);
        EXPECT_EQ(ground[0].args[1], 0u);
        auto applied = svc->of(res_apply_actor_velocity);
        ASSERT_EQ(applied.size(), c.applied ? 1u : 0u);
        if (c.applied) {
            EXPECT_EQ(applied[0].args[0], a);
        }
    }
}

TEST_F(LargeSteps, BodiesResumeOnlyWhereTheirEntriesLead) {
    expect_refused(0x8014028C, 0x80140274, 0x8014028C);   // the answer-0 block: plain only
    expect_refused(0x801402C4, 0x80140244, 0x8014028C);
    expect_refused(0x80140234, 0x80140214, 0x80140234);
    expect_refused(0x80140380, 0x80140370, 0x80140380);
    expect_refused(0x80140380, 0x80140374, 0x80140380);
    expect_refused(0x801409CC, 0x801409AC, 0x801409CC);

    // 0x801402C8 is the reaction's epilogue: it returns without setting v0.
    h.set_reg(reg::s0, 0x1111);
    h.set_reg(reg::v0, 0x77);
    h.cpu().pc = 0x801402C8;
    const uint32_t sp = kDefaultStackTop - 24;
    h.write32(sp + 16, 0x2222);
    h.write32(sp + 20, 0xFFFF0000);
    h.set_reg(reg::sp, sp);
    h.export_at(0x801402C4)(&h.cpu());
    EXPECT_EQ(h.cpu().pc, 0xFFFF0000u);
    EXPECT_EQ(h.reg(reg::v0), 0x77u);
    EXPECT_EQ(h.reg(reg::s0), 0x2222u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);

    // The speed ramp's return entry sign-extends whatever the ramp left in v0.
    h.set_reg(reg::v0, 0x12345);
    EXPECT_EQ(resume(0x80140380, 24, 16), 0x2345u);
    h.set_reg(reg::v0, 0x00018005);
    EXPECT_EQ(resume(0x80140380, 24, 16), 0xFFFF8005u);
}

}  // namespace
