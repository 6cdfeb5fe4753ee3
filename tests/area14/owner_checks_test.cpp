// The satellite carrier's frame checks: the status and suspend check, the head and body hits
// with the re-arm count-down, the attack sphere, and the removal with the satellites'
// clear-out.
#include <cstdint>
#include <vector>

#include "tests/area14/owner_fixture.h"

using namespace psxhost;
using namespace a14test;

namespace {

class OwnerChecks : public OwnerTest {
protected:
    uint32_t count() { return h.read32(a14_satellite_count); }
    void head_link(uint32_t kind) { h.write32(a14_head_body_link, (kind << 28) | 0x123); }
};

TEST_F(OwnerChecks, StatusCheckRemovesTheCarrierAndEndsItsFrame) {
    ready(a14_owner_advance, 0, first(0));
    status_level(4);
    run(a14_owner_root);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
    expect_calls(h.calls_to(res_remove_actor), {{res_remove_actor, {a, 0}}});
    EXPECT_EQ(calls(a14_owner_hits), 0u);
    EXPECT_EQ(calls(res_move_actor), 0u);
    EXPECT_EQ(calls(sat_hub), 0u);
    EXPECT_EQ(calls(a14_head_place), 0u);
}

TEST_F(OwnerChecks, StatusCheckAnswersOneAfterTheRemovalAndZeroOtherwise) {
    struct Case {
        uint32_t level, result;
    };
    for (const Case& c : {Case{3, 0}, Case{4, 1}}) {
        SCOPED_TRACE(c.level);
        status_level(c.level);
        EXPECT_EQ(h.call(a14_owner_checks, {a}), c.result);
    }
}

// Suspended: the carrier keeps its head, motion, aim and satellites going, and at level 0 the
// event (11, 1, 0) comes when the animation is exactly 32 frames past its first frame.
TEST_F(OwnerChecks, SuspendPathAndItsEvent) {
    struct Case {
        uint8_t level;
        int offset;
        uint32_t ground;
        bool event;
    };
    const Case cases[] = {{0, 32, 0, true}, {0, 31, 1, false}, {0, 33, 0, false}, {1, 32, 1, false}, {0, -68, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.level) << " " << c.offset);
        ready(a14_owner_advance, 1, static_cast<uint16_t>(first(1) + c.offset), c.level);
        svc->report(a, {1, false, -1});                   // held suspended this frame
        h.write8(a + actor_rec::res_param2, 15);
        set16(a + actor_rec::vel, 5);
        set16(a + actor_rec::vel + 4, -5);
        set_pos(10, 20, 30);
        h.clear_records();
        svc->answer(res_check_actor_ground, {c.ground});
        run(a14_owner_root);
        EXPECT_EQ(calls(a14_head_place), 1u);
        expect_calls(h.calls_to(res_apply_actor_step), {{res_apply_actor_step, {a, 28}}});
        EXPECT_EQ(calls(a14_aim_vector), 1u);
        EXPECT_EQ(args(sat_hub, 0), std::vector<uint32_t>{a});
        EXPECT_EQ(s16(a + actor_rec::vel), c.ground ? 0 : 5);
        EXPECT_EQ(s16(a + actor_rec::vel + 4), c.ground ? 0 : -5);
        EXPECT_EQ(calls(res_post_event), c.event ? 1u : 0u);
        if (c.event) expect_calls(h.calls_to(res_post_event), {{res_post_event, {11, 1, 0}}});
        EXPECT_EQ(h.read8(a + actor_rec::res_param2), c.event ? 0 : 15);
        // The frame ended in the check: no hits, no state block.
        EXPECT_EQ(calls(a14_owner_hits), 0u);
        EXPECT_EQ(calls(res_move_actor), 0u);
        EXPECT_EQ(s32(a14_head_body + 4), 20 - 420);
    }
}

// A head hit: the armed head body in contact with link kind 0xB.
TEST_F(OwnerChecks, HeadHitAnimationByLevelAndState) {
    struct Case {
        uint8_t state;
        uint8_t level;
        uint8_t anim;
        int prev;                                         // -1: not written
        uint32_t count;
    };
    const Case cases[] = {{4, 24, 9, 10, 3}, {5, 13, 9, 10, 3}, {5, 12, 9, 10, 5}, {6, 24, 1, 0, 3},
                          {7, 12, 1, 0, 5},  {3, 24, 1, 4, 3},  {8, 24, 1, 4, 3},  {2, 0, 11, -1, 5},
                          {6, 0, 11, -1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.state) << " " << int(c.level));
        ready(0, 2, first(2), c.level);
        h.write8(a + actor_rec::state, c.state);
        h.write8(a + actor_rec::anim_prev, 0x77);
        h.write32(a14_head_armed, 1);
        h.write32(a14_satellite_count, 3);
        head_link(0xB);
        uint32_t link_seen = 0;
        h.stand_in(res_return_actor_idle, [&](Host& host) { link_seen = host.read32(host.arg(0) + actor_rec::link); }, "idle");
        h.clear_records();
        run(a14_owner_hits);
        EXPECT_EQ(link_seen, (0xBu << 28) | 0x123) << "the head's link word during the calls";
        EXPECT_EQ(h.read32(a + actor_rec::link), 0u);
        EXPECT_EQ(calls(res_reset_actor_action), 1u);
        EXPECT_EQ(args(res_play_actor_sound, 1), std::vector<uint32_t>{0xAD});
        EXPECT_EQ(args(res_set_object_model, 1), std::vector<uint32_t>{0xA5});
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(frame(), first(c.anim));
        EXPECT_EQ(h.read8(a + actor_rec::anim_prev), c.prev < 0 ? 0x77 : c.prev);
        EXPECT_EQ(state(), c.state) << "the state stays";
        EXPECT_EQ(count(), c.count);
        EXPECT_EQ(h.read32(a14_head_armed), 0u);
    }
}

TEST_F(OwnerChecks, HeadContactNeedsTheArmedHeadAndKindB) {
    struct Case {
        uint32_t armed;
        uint32_t kind;
    };
    const Case cases[] = {{0, 0xB}, {1, 0xA}, {1, 0xC}, {1, 1}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.armed << " " << c.kind);
        ready(a14_owner_advance, 2, first(2));
        h.write32(a14_head_armed, c.armed);
        head_link(c.kind);
        h.clear_records();
        run(a14_owner_hits);
        EXPECT_EQ(calls(res_return_actor_idle), 0u);
        EXPECT_EQ(calls(res_set_object_model), 0u);
        EXPECT_EQ(h.read32(a14_head_armed), c.armed);
        EXPECT_EQ(anim(), 2);
    }
}

TEST_F(OwnerChecks, HeadHitLeavesABodyHitForALaterFrame) {
    ready(a14_owner_advance, 2, first(2));
    h.write32(a + actor_rec::flags, 0x8 | a14_hit_bit);
    h.write32(a14_head_armed, 1);
    head_link(0xB);
    run(a14_owner_hits);
    EXPECT_EQ(args(res_set_object_model, 1), std::vector<uint32_t>{0xA5});
    EXPECT_EQ(flags() & a14_hit_bit, a14_hit_bit);
    EXPECT_EQ(state(), state_of(a14_owner_advance));
}

// A body hit (flags bit 20): cleared, model 0x56, then by state; at level 0 the remains and
// the removal.
TEST_F(OwnerChecks, BodyHitByState) {
    struct Case {
        uint8_t state;
        uint8_t state_after;
        uint32_t rearm_after;
    };
    const Case cases[] = {{4, 5, 0}, {5, 5, 0}, {6, 6, 29}, {7, 7, 29}, {3, 2, 0}, {8, 2, 0}, {1, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        ready(0, 6, first(6));
        h.write8(a + actor_rec::state, c.state);
        h.write32(a + actor_rec::flags, 0x8 | a14_hit_bit);
        h.write8(a + actor_rec::hit_count, 9);
        h.write32(a14_head_armed, 0);
        h.write32(a14_rearm_count, 5);
        set16(a + actor_rec::turn_rate, 91);
        h.clear_records();
        run(a14_owner_hits);
        EXPECT_EQ(flags(), 0x8u);
        EXPECT_EQ(args(res_set_object_model, 1), std::vector<uint32_t>{0x56});
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(h.read8(a + actor_rec::hit_count), c.state_after == 5 ? 0 : 9);
        EXPECT_EQ(h.read32(a14_rearm_count), c.rearm_after ? c.rearm_after : 4u);
        if (c.state_after == 2) {
            EXPECT_EQ(anim(), 4);
            EXPECT_EQ(s16(a + actor_rec::turn_rate), 56);
        }
        EXPECT_TRUE(svc->removed.empty());
        EXPECT_EQ(h.read32(a14_head_armed), 0u);
    }
}

TEST_F(OwnerChecks, ReArmCountDown) {
    struct Case {
        uint32_t count;
        uint32_t after;
        uint32_t armed;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {30, 29, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        ready(a14_owner_advance, 2, first(2));
        h.write32(a14_head_armed, 0);
        h.write32(a14_rearm_count, c.count);
        run(a14_owner_hits);
        EXPECT_EQ(h.read32(a14_rearm_count), c.after);
        EXPECT_EQ(h.read32(a14_head_armed), c.armed);
    }
}

TEST_F(OwnerChecks, BodyHitInStateSixArmsTheHeadThirtyCallsLater) {
    ready(0, 6, first(6));
    h.write8(a + actor_rec::state, 6);
    h.write32(a + actor_rec::flags, 0x8 | a14_hit_bit);
    h.write32(a14_head_armed, 0);
    run(a14_owner_hits);
    EXPECT_EQ(h.read32(a14_rearm_count), 29u);
    for (int i = 0; i < 28; ++i) run(a14_owner_hits);
    EXPECT_EQ(h.read32(a14_head_armed), 0u);
    run(a14_owner_hits);
    EXPECT_EQ(h.read32(a14_head_armed), 1u);
}

// A body hit at level 0 leaves the remains, removes the carrier and ends its frame: nothing
// more runs on the removed record (no attack sphere, no state block, no head placement, no
// satellite hub).
TEST_F(OwnerChecks, BodyHitAtLevelZeroRemovesAndEndsTheFrame) {
    ready(a14_owner_advance, 0, first(0), 0);
    h.write8(a + actor_rec::index, 1);
    h.write32(a14_satellite_count, 3);
    h.write8(satellite(0) + a14_satellite_rec::stage, 5);
    h.write8(satellite(2) + a14_satellite_rec::stage, 2);
    h.write32(a14_rearm_count, 3);
    svc->report(a, {0, true, -1});
    run(a14_owner_root);
    expect_calls(h.calls_to(res_spawn_object), {{res_spawn_object, {0x39, 0, 1}}});
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
    EXPECT_EQ(args(sat_detonate, 0), (std::vector<uint32_t>{satellite(2), satellite(0)}));
    EXPECT_EQ(h.read32(a14_rearm_count), 2u) << "the count-down still runs";
    EXPECT_EQ(calls(res_actor_sphere_contact), 0u);
    EXPECT_EQ(calls(res_apply_actor_rate), 0u);
    EXPECT_EQ(calls(a14_head_place), 0u);
    EXPECT_EQ(calls(sat_hub), 0u);
}

TEST_F(OwnerChecks, RemovalUnlinksTheHeadAndClearsOutTheSatellitesInUse) {
    struct Case {
        int32_t count;
        std::vector<uint32_t> blasted;
    };
    const Case cases[] = {{5, {satellite(4), satellite(2), satellite(0)}}, {2, {satellite(0)}}, {0, {}}, {-1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const uint8_t stages[5] = {5, 0, 3, 0, 1};
        for (unsigned i = 0; i < 5; ++i) h.write8(satellite(i) + a14_satellite_rec::stage, stages[i]);
        h.write32(a14_satellite_count, static_cast<uint32_t>(c.count));
        h.clear_records();
        h.call(a14_owner_remove, {a});
        expect_calls(h.calls_to(res_remove_actor), {{res_remove_actor, {a, 0}}});
        expect_calls(h.calls_to(res_unlink_body), {{res_unlink_body, {a14_head_body}}});
        expect_calls(h.calls_to(res_remove_point_marker), {{res_remove_point_marker, {a14_head_marker}}});
        EXPECT_EQ(args(sat_detonate, 0), c.blasted);
    }
}

TEST_F(OwnerChecks, EventPostsHandBackTheirResult) {
    struct Case {
        uint32_t routine;
        std::vector<uint32_t> event;
    };
    const Case cases[] = {{a14_owner_event, {11, 1, 0}}, {a14_stomper_event, {6, 0, 0}}};
    for (const Case& c : cases) {
        h.clear_records();
        h.stand_in_value(res_post_event, 0x4321, "res_post_event");
        EXPECT_EQ(h.call(c.routine, {7, 7, 7, 7}), 0x4321u);
        expect_calls(h.calls_to(res_post_event), {{res_post_event, c.event}});
    }
}

// The attack sphere: a running pause counts down; a contact (6) starts state 7; otherwise in
// states 6 and 7 a new sphere.
TEST_F(OwnerChecks, AttackPauseAndContact) {
    struct Case {
        uint8_t timer;
        uint32_t contact;
        uint8_t state;
        uint8_t timer_after;
        bool param;
        bool tested;
        bool sphere;
    };
    const Case cases[] = {{2, 6, 6, 1, false, false, false}, {1, 6, 6, 0, true, false, false},
                          {0, 6, 6, 30, false, true, false}, {0, 5, 6, 0, false, true, true},
                          {0, 0, 7, 0, false, true, true},   {0, 0, 5, 0, false, true, false},
                          {0, 0, 8, 0, false, true, false},  {0, 6, 3, 30, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.timer) << " " << c.contact << " " << int(c.state));
        ready(0, 0, first(0));
        h.write8(a + actor_rec::state, c.state);
        h.write8(a + actor_rec::timer, c.timer);
        h.write32(a + actor_rec::sphere, 0xABC);
        set_pos(0x10040, 0x200A0, -300);
        h.clear_records();
        svc->calls.clear();
        h.stand_in_value(res_actor_sphere_contact, c.contact, "contact");
        run(a14_owner_attack);
        EXPECT_EQ(h.read8(a + actor_rec::timer), c.timer_after);
        EXPECT_EQ(calls(res_apply_actor_param), c.param ? 1u : 0u);
        EXPECT_EQ(args(res_actor_sphere_contact, 1), c.tested ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
        EXPECT_EQ(calls(res_actor_add_sphere), c.sphere ? 1u : 0u);
        if (c.sphere) {
            expect_calls(h.calls_to(res_actor_add_sphere), {{res_actor_add_sphere, {a, 270, 0x40, 0xA0 - 160, static_cast<uint32_t>(-300), 1, 0x203}}});
            EXPECT_EQ(h.read32(a + actor_rec::sphere), h.calls_to(res_actor_add_sphere)[0].v0);
        } else {
            EXPECT_EQ(h.read32(a + actor_rec::sphere), 0xABCu);
        }
        if (c.contact == 6 && c.tested) {
            EXPECT_EQ(args(res_play_actor_sound, 1), std::vector<uint32_t>{0x1C});
            EXPECT_EQ(state(), 7);
            EXPECT_EQ(s16(a + actor_rec::turn_rate), 56);
            EXPECT_EQ(h.read8(a + actor_rec::hit_count), 20);
            EXPECT_EQ(calls(res_enter_actor_state), 1u);
        } else {
            EXPECT_EQ(state(), c.state);
        }
    }
}

// The sphere's y is the position's low half less 160, kept to 16 bits.
TEST_F(OwnerChecks, AttackSphereHeightWrapsToSixteenBits) {
    ready(0, 0, first(0));
    h.write8(a + actor_rec::state, 6);
    set_pos(0, -32700, 0);
    run(a14_owner_attack);
    ASSERT_EQ(calls(res_actor_add_sphere), 1u);
    EXPECT_EQ(h.calls_to(res_actor_add_sphere)[0].arg(3), 32676u);
}

}  // namespace
