// The leaping stomper's contact and effect routines: the contact cool-down and attack sphere
// (0x8013F37C), effect 5 (0x8013F450), the turn (0x8013F5F8), the touch reaction
// (0x8013F64C) and the effect trail (0x8013F6FC).
#include <cstdint>
#include <vector>

#include "tests/area14/stomper_fixture.h"

using namespace psxhost;
using namespace a14test;

namespace {

using StomperContact = A14Test;

const std::vector<ExportedRoutine> kUnits = {
    {a14_stomper_contact, {0x8013F3B4, 0x8013F3C8, 0x8013F3E0, 0x8013F3F0, 0x8013F43C}},
    {a14_stomper_effect5, {0x8013F480}},
    {a14_stomper_turn, {0x8013F634, 0x8013F63C}},
    {a14_stomper_touch, {0x8013F694, 0x8013F6A8, 0x8013F6B4, 0x8013F6BC, 0x8013F6D4, 0x8013F6E8}},
    {a14_stomper_trail, {0x8013F798}},
};

TEST_F(StomperContact, ExportsItsEntriesAndRefusesOthers) {
    for (const auto& r : kUnits) {
        expect_exports(*module, r);
        expect_refusals(h, r);
    }
}

// A running cool-down hides every touch and sphere; the frame that brings it to 0 applies the
// actor's parameter, and the contact test comes back one frame later.
TEST_F(StomperContact, CoolDownHidesContactsUntilItRunsOut) {
    struct Case {
        uint8_t timer, anim;
        uint8_t left;
        bool applies, tests;
    };
    const Case cases[] = {{30, 1, 29, false, false}, {2, 1, 1, false, false}, {1, 1, 0, true, false}, {0, 1, 0, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.timer));
        reset();
        h.write8(actor + actor_rec::timer, c.timer);
        h.write8(actor + actor_rec::anim, c.anim);
        run(a14_stomper_contact, actor);
        EXPECT_EQ(h.read8(actor + actor_rec::timer), c.left);
        EXPECT_EQ(calls(res_apply_actor_param), c.applies ? 1u : 0u);
        EXPECT_EQ(calls(res_actor_sphere_contact), c.tests ? 1u : 0u);
        EXPECT_EQ(svc->spheres.size(), c.tests ? 1u : 0u);
    }
}

// With the cool-down at 0: a touch (6) gives sound 28, cool-down 30, the state entry and
// hit_count 0, and no sphere; without one the attack sphere comes only in animation 1.
TEST_F(StomperContact, TouchOrAttackSphere) {
    put3(actor + actor_rec::pos, 0x12345, 0x10064, -50);
    for (uint8_t anim : {0, 1, 2}) {
        SCOPED_TRACE(int(anim));
        reset();
        h.write8(actor + actor_rec::anim, anim);
        run(a14_stomper_contact, actor);
        ASSERT_EQ(svc->spheres.size(), anim == 1 ? 1u : 0u);
        if (anim == 1) {
            const auto& sp = svc->spheres[0];
            EXPECT_EQ(sp.radius, 200);
            EXPECT_EQ(sp.at, (StageService::Point{0x2345, 100 - 160, -50}));
            EXPECT_EQ(sp.class_a, 0x0A01);
            EXPECT_EQ(sp.class_b, 0x0101);
            EXPECT_EQ(h.read32(actor + actor_rec::sphere), sp.body);
        }
    }
    reset();
    h.write8(actor + actor_rec::anim, 1);
    h.write8(actor + actor_rec::hit_count, 9);
    svc->touching = {h.read32(actor + actor_rec::sphere)};
    run(a14_stomper_contact, actor);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{28}));
    EXPECT_EQ(h.read8(actor + actor_rec::timer), 30u);
    EXPECT_EQ(calls(res_enter_actor_state), 1u);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 0u);
    EXPECT_TRUE(svc->spheres.empty()) << "no sphere on the touch frame";
}

// The turn: state 3 with animation 4 from its first frame, the touch reaction disarmed,
// model 86 and the looping sound stopped.
TEST_F(StomperContact, TurnEntersStateThree) {
    h.write32(a14_head_armed, 1);
    h.write8(actor + actor_rec::sound, 3);
    run(a14_stomper_turn, actor);
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(anim_of(actor), stomper_anim_turn);
    EXPECT_EQ(frame_of(actor), kTurn);
    EXPECT_EQ(h.read32(a14_head_armed), 0u);
    expect_calls(h.calls_to(res_set_object_model), {{res_set_object_model, {actor, 86}}});
    EXPECT_EQ(loops_stopped(*svc), (std::vector<uint32_t>{3}));
    EXPECT_EQ(h.read8(actor + actor_rec::sound), 0xFFu);
}

// The touch reaction needs all three: the switch armed, a kind-11 link and the player near
// home; then the body the link names, the turn, the marks and the burst, in that order.
TEST_F(StomperContact, TouchReactionNeedsArmedKindAndNearness) {
    struct Case {
        uint32_t armed, kind, near;
    };
    constexpr uint32_t kToucher = 0x801E0000;         // the body the link's id names
    svc->stage->named_bodies[5] = kToucher;
    const Case cases[] = {{0, 11, 1}, {1, 10, 1}, {1, 12, 1}, {1, 11, 0}, {1, 11, 1}, {7, 11, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.armed << " " << c.kind << " " << c.near);
        reset();
        ready(1, stomper_anim_wait, kWait);
        h.write32(a14_head_armed, c.armed);
        h.write32(actor + actor_rec::link, (c.kind << 28) | 0x0ABCD005);
        set16(actor + actor_rec::home, -300);
        set16(actor + actor_rec::home + 4, 400);
        set16(actor + actor_rec::range_b, 0x700);
        set16(actor + actor_rec::move_result, 4);
        svc->otherwise[res_test_player_near] = c.near;
        run(a14_stomper_touch, actor);
        const bool reacts = c.armed && c.kind == 11 && c.near;
        const bool asks = c.armed && c.kind == 11;
        if (asks)
            expect_calls(h.calls_to(res_test_player_near), {{res_test_player_near, {0xFFFFFED4, 400, 0x700}}});
        else
            EXPECT_EQ(calls(res_test_player_near), 0u);
        EXPECT_EQ(calls(a14_stomper_turn), reacts ? 1u : 0u);
        if (!reacts) {
            EXPECT_EQ(h.read32(a14_head_armed), c.armed);
            EXPECT_EQ(s16(actor + actor_rec::move_result), 4);
            continue;
        }
        expect_calls(h.calls_to(res_find_body), {{res_find_body, {5}}});
        expect_calls(h.calls_to(res_test_body_contact), {{res_test_body_contact, {actor, kToucher}}});
        EXPECT_EQ(h.read32(a14_head_armed), 0u);
        EXPECT_EQ(s16(actor + actor_rec::move_result), 0);
        EXPECT_EQ(h.read8(actor + actor_rec::hit_mark), 20u);
        EXPECT_EQ(state(), 3);
        expect_calls(h.calls_to(a14_actor_burst), {{a14_actor_burst, {actor, 0, 0, 0}}});
        std::vector<uint32_t> order;
        for (uint32_t pc : h.call_sequence())
            if (pc == res_find_body || pc == res_test_body_contact || pc == a14_stomper_turn ||
                pc == res_reset_actor_action || pc == a14_actor_burst)
                order.push_back(pc);
        EXPECT_EQ(order, (std::vector<uint32_t>{res_find_body, res_test_body_contact, a14_stomper_turn,
                                                res_reset_actor_action, a14_actor_burst}));
    }
}

// The trail: set off against work_vec by 125/2048 (arithmetic shift), 200 up; group 200 on
// frames 4n, 201 on 4n + 2, nothing on odd frames.
TEST_F(StomperContact, TrailByFrameAndDirection) {
    struct Case {
        uint32_t frame;
        int16_t wx, wz;
        int kind;
        int16_t dx, dz;
    };
    const Case cases[] = {{8, 4096, 0, 200, -250, 0}, {6, -1, 1, 201, 1, 0}, {0, 16, -17, 200, 0, 2},
                          {5, 0, 0, -1, 0, 0},        {7, 0, 0, -1, 0, 0}};
    put3(actor + actor_rec::pos, 0x10500, 0x300, 0x20700);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        reset();
        h.write32(gv_main + main_rec::frame_count, c.frame);
        set16(actor + actor_rec::work_vec, c.wx);
        set16(actor + actor_rec::work_vec + 4, c.wz);
        run(a14_stomper_trail, actor);
        const auto groups = svc->stage->of(res_spawn_effect_group);
        if (c.kind < 0) {
            EXPECT_TRUE(groups.empty());
            continue;
        }
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].args[0], static_cast<uint32_t>(c.kind));
        EXPECT_EQ(groups[0].args[2], a14_effect_params);
        EXPECT_EQ(groups[0].args[3], 0u);
        EXPECT_EQ(groups[0].points.at(0), (StageService::Point{0x500 + c.dx, 0x300 - 200, 0x700 + c.dz}));
    }
}

// Effect 5 at the low halves of the position.
TEST_F(StomperContact, EffectFiveAtTheActor) {
    put3(actor + actor_rec::pos, 0x18000, -2, 0x7FFF);
    run(a14_stomper_effect5, actor);
    EXPECT_EQ(effects(), (std::vector<EffectService::Effect>{{5, -0x8000, -2, 0x7FFF}}));
}

}  // namespace
