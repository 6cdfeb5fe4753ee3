// area11's large actor: the helpers of its contact hold (the animation chain 6, 5, 1, 2 and
// the hold's step) and of its close attack (the step over the chain 9, 8, 7 and its end).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/area11/large_fixture.h"

namespace area11test {
namespace {

using Point = ActorService::Point;

using ActionHelpers = LargeActorTest;

TEST_F(ActionHelpers, ExportsEachRoutineWithTheReturnPointsOfItsCalls) {
    const ExportedRoutine routines[] = {
        {hold_chain_next, {}},
        {hold_step, {0x8013EC04, 0x8013EC14, 0x8013EC1C, 0x8013EC38, 0x8013EC78}},
        {close_attack_step, {0x8013ED8C, 0x8013EDB0, 0x8013EDD4, 0x8013EDF8, 0x8013EE30}},
        {close_attack_next, {0x8013EEBC, 0x8013EEC8, 0x8013EF08}},
    };
    for (const auto& r : routines) expect_exports(*module, r);
    expect_refused_entry(h, 0x8013EC04, 0x8013EBF4, 0x8013EC04);
    expect_refused_entry(h, 0x8013ED8C, 0x8013ECD0, 0x8013ED8C);
    expect_refused_entry(h, 0x8013EEBC, 0x8013EE7C, 0x8013EEBC);
    expect_refused_entry(h, close_attack_next, 0x8013EE50, close_attack_next);
    expect_refused_entry(h, hold_chain_next, 0x8013EB5C, hold_chain_next);
}

// ---- the hold's chain ----

TEST_F(ActionHelpers, ChainStartsTheNextAnimationOrStopsAtTwo) {
    struct Case {
        uint8_t from, to;
    };
    const Case cases[] = {{6, 5}, {5, 1}, {1, 2}, {2, 2}, {0, 0}, {3, 3}, {4, 4}, {7, 7}, {9, 9}, {255, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        set_anim(c.from, 4321);
        h.call(hold_chain_next, {actor});
        EXPECT_EQ(anim(), c.to);
        EXPECT_EQ(frame(), c.to == c.from ? 4321u : first_frame(c.to));
    }
}

// ---- the hold's step ----

TEST_F(ActionHelpers, HoldStepWalksInTwoStrikesWithinReachAndEndsWithTheBit) {
    struct Case {
        const char* name;
        uint8_t anim;
        uint32_t near;          // res_test_player_near_point: 0 = within 512
        uint32_t flags;
        bool walks;
        uint8_t state, end_anim;
    };
    const Case cases[] = {
        {"animation 2, away, holding", 2, 1, 1, true, 2, 2},
        {"animation 6, away, holding", 6, 1, 1, false, 2, 6},
        {"within 512: the heavy blow", 5, 0, 1, false, 3, 3},
        {"within 512 with the hold over: state 1 wins", 2, 0, 0, true, 1, 0},
        {"the hold over", 1, 1, 0x80000000, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forget_all();
        h.write8(actor + actor_rec::state, 2);
        set_anim(c.anim, 999);
        h.write32(actor + actor_rec::flags, c.flags);
        svc->answer(res_ramp_actor_speed, {0x1FFC5});
        svc->answer(res_test_player_near_point, {c.near});
        h.call(hold_step, {actor});
        if (c.walks) {
            const auto ramp = svc->of(res_ramp_actor_speed);
            ASSERT_EQ(ramp.size(), 1u);
            EXPECT_EQ(ramp[0].args[1], 60u);
            EXPECT_EQ(ramp[0].args[2], 0u);
            EXPECT_EQ(ramp[0].args[3], 0u);
            EXPECT_EQ(args(res_apply_actor_rate, 1), (std::vector<uint32_t>{static_cast<uint32_t>(-59)}))
                << "the speed's low half, sign-extended";
            EXPECT_EQ(h.calls_to(large_move_step).size(), 1u);
            EXPECT_EQ(h.calls_to(large_move_step).at(0).arg(0), actor);
        } else {
            EXPECT_TRUE(svc->of(res_ramp_actor_speed).empty());
            EXPECT_TRUE(svc->of(res_apply_actor_rate).empty());
            EXPECT_TRUE(h.calls_to(large_move_step).empty());
        }
        const auto near = svc->of(res_test_player_near_point);
        ASSERT_EQ(near.size(), 1u);
        EXPECT_EQ(near[0].args[1], 4000u);
        EXPECT_EQ(static_cast<int32_t>(near[0].args[2]), -600);
        EXPECT_EQ(static_cast<int32_t>(near[0].args[3]), -2000);
        EXPECT_EQ(near[0].args[4], 512u);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.end_anim);
        const uint16_t want = c.state == 3 ? first_frame(3) + 35 : c.state == 1 ? first_frame(0) : 999;
        EXPECT_EQ(frame(), want);
    }
}

// ---- the close attack's step ----

TEST_F(ActionHelpers, CloseAttackStepOnlyCountsInNineAndRestsInSeven) {
    for (auto [a, f] : {std::pair<uint8_t, uint16_t>{9, 0xFFFF}, {9, 100}, {7, 100}}) {
        SCOPED_TRACE(static_cast<int>(a));
        forget_all();
        set_anim(a, f);
        h.call(close_attack_step, {actor});
        EXPECT_EQ(frame(), a == 9 ? static_cast<uint16_t>(f + 1) : f);
        EXPECT_TRUE(h.call_sequence().empty());
    }
}

TEST_F(ActionHelpers, CloseAttackStepRequestsFourSpheresAlongTheObjects) {
    struct Case {
        const char* name;
        int32_t pos_x, pos_z;
        int16_t p_x, q_x, p_z, q_z;
        int16_t m1_x, m2_x, m1_z, m2_z;
    };
    const Case cases[] = {
        {"positive sums", 101, 40000, 0, 300, -1000, 1000, 50, 200, 19500, 20500},
        {"negative sums round toward zero", -101, -3, 0, -300, 0, 2, -50, -200, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forget_all();
        set_anim(8, first_frame(8));
        put3(actor + actor_rec::pos, c.pos_x, -600, c.pos_z);
        set_object(kFirstObject, c.p_x, -10, c.p_z);
        set_object(kSecondObject, c.q_x, -20, c.q_z);
        h.write32(actor + actor_rec::sphere, 0x801E0300);
        for (unsigned r : {reg::s0, reg::s1, reg::s2, reg::s3}) h.set_reg(r, 0x5000 + r);
        h.call(close_attack_step, {actor});
        ASSERT_EQ(svc->spheres.size(), 4u);
        const std::vector<Point> at = {{c.p_x, -10, c.p_z}, {c.q_x, -20, c.q_z}, {c.m1_x, -10, c.m1_z}, {c.m2_x, -20, c.m2_z}};
        for (unsigned i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(svc->spheres[i].routine, res_actor_add_sphere);
            EXPECT_EQ(svc->spheres[i].radius, 200);
            EXPECT_EQ(svc->spheres[i].at, at[i]);
            EXPECT_EQ(svc->spheres[i].class_a, 1u);
            EXPECT_EQ(svc->spheres[i].class_b, 0x203u);
        }
        EXPECT_EQ(h.read32(actor + actor_rec::sphere), 0x801E0300u) << "the bodies are not kept";
        for (unsigned r : {reg::s0, reg::s1, reg::s2, reg::s3}) EXPECT_EQ(h.reg(r), 0x5000u + r);
        EXPECT_EQ(frame(), first_frame(8)) << "the frame is the resident program's here";
    }
}

TEST_F(ActionHelpers, CloseAttackSoundPlaysOnTheMiddleFrameExactly) {
    struct Case {
        const char* name;
        unsigned anim;
        uint16_t first, last, frame;
        bool sound;
    };
    const Case cases[] = {
        {"the middle frame", 8, 100, 151, 125, true},
        {"one before", 8, 100, 151, 124, false},
        {"one after", 8, 100, 151, 126, false},
        {"first equals last", 6, 300, 300, 300, true},
        {"a sum beyond 16 bits", 0, 0xFFF0, 0xFFFE, 0xFFF7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forget_all();
        std::vector<std::pair<uint16_t, uint16_t>> entries(10, {0, 0});
        entries[c.anim] = {c.first, c.last};
        h.write32(actor + actor_rec::anim_table, svc->anim_table(entries));
        set_anim(c.anim, c.frame);
        h.call(close_attack_step, {actor});
        EXPECT_EQ(svc->spheres.size(), 4u);
        EXPECT_EQ(sounds_of(*svc, actor, 20), c.sound ? 1u : 0u);
    }
}

// ---- the close attack's end ----

TEST_F(ActionHelpers, CloseAttackEndWalksTheChainNineEightSeven) {
    struct Case {
        const char* name;
        uint8_t anim, timer;
        uint8_t end_state, end_anim, end_timer;
        uint16_t end_frame;
    };
    const Case cases[] = {
        {"9 -> 8", 9, 5, 2, 8, 0, first_frame(8)},
        {"8, timer 0 -> 7", 8, 0, 2, 7, 1, first_frame(7)},
        {"8, timer 1: stays", 8, 1, 2, 8, 2, 777},
        {"8, timer 255 wraps to 0: stays", 8, 255, 2, 8, 0, 777},
        {"7 -> state 1", 7, 5, 1, 0, 5, first_frame(0)},
        {"3: nothing", 3, 5, 2, 3, 5, 777},
        {"10: nothing", 10, 5, 2, 10, 5, 777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forget_all();
        h.write8(actor + actor_rec::state, 2);
        set_anim(c.anim, 777);
        h.write8(actor + actor_rec::timer, c.timer);
        h.write8(actor + actor_rec::res_param2, 3);
        h.write8(actor + actor_rec::rest_on_contact, 0);
        h.write16(kFirstObject + attach_rec::kind, 17);
        h.write16(kFirstObject + attach_rec::id, 215);
        h.write16(kSecondObject + attach_rec::id, 217);
        h.call(close_attack_next, {actor});
        EXPECT_EQ(state(), c.end_state);
        EXPECT_EQ(anim(), c.end_anim);
        EXPECT_EQ(frame(), c.end_frame);
        EXPECT_EQ(h.read8(actor + actor_rec::timer), c.end_timer);
        const bool swing = c.anim == 9;
        EXPECT_EQ(h.read8(actor + actor_rec::res_param2), swing ? 12u : 3u);
        EXPECT_EQ(h.read8(actor + actor_rec::rest_on_contact), swing ? 1u : 0u);
        EXPECT_EQ(h.read16(kFirstObject + attach_rec::kind), swing ? 16u : 17u) << "the close attack's pose";
        EXPECT_EQ(h.read16(kFirstObject + attach_rec::id), swing ? 202u : 215u);
        EXPECT_EQ(h.read16(kSecondObject + attach_rec::id), swing ? 0u : 217u);
        EXPECT_EQ(sounds(), swing ? std::vector<uint32_t>{20} : std::vector<uint32_t>{});
        if (c.anim != 9 && c.anim != 7) {
            EXPECT_TRUE(h.call_sequence().empty());
        }
    }
}

}  // namespace
}  // namespace area11test
