// Actor A's update routine 0x8013DCA0, its set-up 0x8013DA40 and its body placement
// 0x8013D918: the set-up's fields, bodies and calls, the event-4 release, the live flag's
// count word, the compare chain over the states and each state's work, and the body and
// marker at the attached objects' midpoint.
#include <cstdint>
#include <vector>

#include "tests/area15/actor_a_fixture.h"

using namespace psxhost;
using namespace a15test;

namespace {

using ActorA = ActorATest;

TEST_F(ActorA, ExportsItsReturnPoints) {
    const ExportedRoutine routines[] = {
        {a15_actor_a, {0x8013DCD4, 0x8013DCF0, 0x8013DD08, 0x8013DD64, 0x8013DD6C, 0x8013DDAC, 0x8013DDE0, 0x8013DDF8,
                       0x8013DE88, 0x8013DE90, 0x8013DE9C, 0x8013DEAC, 0x8013DEBC}},
        {a15_actor_setup, {0x8013DA98, 0x8013DAA4, 0x8013DAD8, 0x8013DAEC, 0x8013DB8C, 0x8013DB94, 0x8013DBA4}},
        {a15_body_place, {0x8013DA30}},
    };
    for (const auto& r : routines) {
        expect_exports(*module, r);
        expect_refusals(h, r);
    }
    // The bodies resume only from their first return point on.
    expect_refused_entry(h, 0x8013DEBC, 0x8013DCCC, 0x8013DCD4);
    expect_refused_entry(h, 0x8013DA98, 0x8013DA40 + 4, 0x8013DA98);
    expect_refused_entry(h, 0x8013DA30, 0x8013D93C, 0x8013DA30);
}

// The set-up: the kind's fields, flags, the attached objects, the body 1200 above the actor
// with its marker, the three lists and the live flag, in the order of its calls.
TEST_F(ActorA, SetUpPlacesTheCarriedBodyAboveTheActor) {
    put3(actor + actor_rec::pos, 1000, 2000, -3000);
    h.write32(actor + actor_rec::flags, 0x00801004);
    h.write8(actor + actor_rec::index, 0xF3);
    run(a15_actor_setup);
    EXPECT_EQ(h.reg(reg::v0), 1u);
    EXPECT_EQ(h.read16(actor + actor_rec::shadow_size), a15_shadow);
    EXPECT_EQ(h.read16(actor + actor_rec::radius), a15_radius);
    EXPECT_EQ(h.read16(actor + actor_rec::height), a15_height);
    EXPECT_EQ(h.read16(actor + actor_rec::turn_rate), a15_turn_rate);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_timer), a15_hit_timer);
    EXPECT_EQ(flags(), 0x00402204u) << "bits 12 and 23 cleared, 9, 13 and 22 set, bit 2 kept; bit 3 is the update's";
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(anim(), 0);
    EXPECT_EQ(frame(), kWalkFirst);
    EXPECT_EQ(get16(actor + actor_rec::target + 2), 2000);
    const auto attached = svc->of(res_attach_actor_object);
    ASSERT_EQ(attached.size(), 2u);
    EXPECT_EQ(h.read32(actor + actor_rec::attach), attached[0].v0);
    EXPECT_EQ(h.read32(actor + actor_rec::attach_b), attached[1].v0);
    expect_calls(h.calls_to(res_actor_init_linked), {{res_actor_init_linked, {actor, 0}}});
    expect_calls(h.calls_to(res_actor_init_free), {{res_actor_init_free, {actor, 1}}});
    expect_calls(h.calls_to(res_attach_actor_object),
                 {{res_attach_actor_object, {actor, 3, 42}}, {res_attach_actor_object, {actor, 3, 45}}});
    expect_calls(h.calls_to(res_link_body), {{res_link_body, {4, gv_area15_body, actor}}});
    expect_calls(h.calls_to(res_add_point_marker), {{res_add_point_marker, {gv_area15_marker}}});
    expect_calls(h.calls_to(res_spawn_object), {{res_spawn_object, {27, 0, 0xFFFFFFF3}}});
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_init_linked, res_actor_init_free, res_attach_actor_object,
                                                        res_attach_actor_object, res_link_body, res_add_point_marker,
                                                        res_spawn_object}));
    EXPECT_EQ(h.read16(gv_area15_body + body_rec::radius), a15_body_radius);
    EXPECT_EQ(h.read16(gv_area15_body + body_rec::height), a15_body_height);
    EXPECT_EQ(h.read16(gv_area15_body + body_rec::class_a), 0u);
    EXPECT_EQ(h.read16(gv_area15_body + body_rec::class_b), a15_body_class_b);
    EXPECT_EQ(h.read32(gv_area15_body_live), 1u);
    EXPECT_EQ(svc->bodies->markers, (std::vector<uint32_t>{gv_area15_marker}));
}

// Marker and body from the position's low halves, y 1200 higher in 16 bits; the body's words
// sign-extended.
TEST_F(ActorA, SetUpBodyPositionIsSixteenBit) {
    struct Case {
        int32_t x, y, z;
        int16_t bx, by, bz;
    };
    const Case cases[] = {
        {1000, 2000, -3000, 1000, 800, -3000},
        {0x18000, 0x12345, 0x7FFF, -32768, 0x2345 - 1200, 32767},
        {-5, -32768 + 1199, 0, -5, 32767, 0},      // wraps upward past -32768
        {0, -32768 + 1200, 0, 0, -32768, 0},       // the last value that does not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        put3(actor + actor_rec::pos, c.x, c.y, c.z);
        run(a15_actor_setup);
        EXPECT_EQ(get16(gv_area15_marker), c.bx);
        EXPECT_EQ(get16(gv_area15_marker + 2), c.by);
        EXPECT_EQ(get16(gv_area15_marker + 4), c.bz);
        EXPECT_EQ(s32(gv_area15_body), c.bx);
        EXPECT_EQ(s32(gv_area15_body + 4), c.by);
        EXPECT_EQ(s32(gv_area15_body + 8), c.bz);
    }
}

// The first call of a new actor: set-up, begin-frame, state 1, then the placement that moves
// body and marker to the objects' midpoint; bit 3 set, and no second set-up.
TEST_F(ActorA, FirstCallSetsUpThenRunsTheFrame) {
    put3(actor + actor_rec::pos, 400, -600, 800);
    h.write32(actor + actor_rec::flags, 0);
    object(kObjectA, 400, -1500, 800);
    object(kObjectB, 401, -1703, 800);
    h.stand_in(res_attach_actor_object, [](Host& host) { host.set_reg(reg::v0, host.arg(2) == 42 ? kObjectA : kObjectB); },
               "res_attach_actor_object");
    run(a15_actor_a);
    EXPECT_EQ(flags() & 0x8, 0x8u);
    const std::vector<uint32_t> order = {a15_actor_setup, res_actor_begin_frame, a15_contact_check, a15_move_step, a15_body_place};
    std::vector<uint32_t> own;
    for (uint32_t pc : h.call_sequence())
        if (pc == a15_actor_setup || pc == res_actor_begin_frame || pc == a15_contact_check || pc == a15_move_step || pc == a15_body_place)
            own.push_back(pc);
    EXPECT_EQ(own, order);
    expect_calls(h.calls_to(res_actor_begin_frame), {{res_actor_begin_frame, {actor, a15_radius}}});
    // The set-up's body 1200 above the actor, then the midpoint in the same call.
    const auto y_writes = h.writes_in(gv_area15_marker + 2, gv_area15_marker + 4);
    ASSERT_EQ(y_writes.size(), 2u);
    EXPECT_EQ(static_cast<int16_t>(y_writes[0].value), -1800);
    EXPECT_EQ(get16(gv_area15_marker), 400);
    EXPECT_EQ(get16(gv_area15_marker + 2), -1601);
    EXPECT_EQ(s32(gv_area15_body + 4), -1601);
    h.clear_records();
    run(a15_actor_a);
    EXPECT_TRUE(h.calls_to(a15_actor_setup).empty());
}

// Event 4: the release, the event cleared, and nothing more that frame (no state work, no
// placement, the count word left to the release).
TEST_F(ActorA, EventFourReleasesAndEndsTheFrame) {
    ready(1, 0, kWalkFirst);
    h.write8(actor + actor_rec::event, 4);
    run(a15_actor_a);
    EXPECT_EQ(h.read8(actor + actor_rec::event), 0u);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, a15_body_release, res_unlink_body,
                                                        res_remove_point_marker, res_set_object_model}));
    EXPECT_EQ(h.read32(gv_area15_body_live), 0u);
    const auto counts = h.writes_in(actor + actor_rec::aux_count, actor + actor_rec::aux_count + 2);
    EXPECT_EQ(counts.size(), 1u) << "only the release's";
    // Any other event runs the frame.
    for (uint8_t e : {3, 5}) {
        h.clear_records();
        ready(1, 0, kWalkFirst);
        h.write8(actor + actor_rec::event, e);
        run(a15_actor_a);
        EXPECT_TRUE(h.calls_to(a15_body_release).empty());
        EXPECT_EQ(h.calls_to(a15_body_place).size(), 1u);
        EXPECT_EQ(h.read8(actor + actor_rec::event), e);
    }
}

// The count word goes to 1 every frame once the body is gone, whatever the state.
TEST_F(ActorA, CountWordOnceTheBodyIsGone) {
    struct Case {
        uint32_t live;
        uint8_t state;
        uint16_t count;
    };
    for (const Case c : {Case{1, 1, 7}, Case{0, 1, 1}, Case{0, 2, 1}, Case{1, 2, 7}}) {
        SCOPED_TRACE(testing::Message() << c.live << " " << int(c.state));
        ready(c.state, 0, kWalkFirst);
        h.write32(gv_area15_body_live, c.live);
        h.write16(actor + actor_rec::aux_count, 7);
        run(a15_actor_a);
        EXPECT_EQ(h.read16(actor + actor_rec::aux_count), c.count);
    }
}

// The compare chain: 1, 3 and 4 have work; any other state only the placement.
TEST_F(ActorA, StatesWithoutWork) {
    for (uint8_t s : {0, 2, 5, 6, 0xFF}) {
        SCOPED_TRACE(int(s));
        h.clear_records();
        ready(s, 0, kWalkFirst);
        run(a15_actor_a);
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, a15_body_place}));
        EXPECT_EQ(state(), s);
    }
}

// State 1: the contact check, then the movement step; a contact of link kind 0xB on the
// actor's own body starts the attack, over a hurt the check set in the same call.
TEST_F(ActorA, MoveStartsTheAttackOnLinkKindB) {
    struct Case {
        int link_kind;
        bool hurt;
        uint8_t state;
    };
    const Case cases[] = {{0xA, false, 1}, {0xB, false, 3}, {0xC, false, 1}, {0xB, true, 3}, {0x0, true, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.link_kind << " " << c.hurt);
        h.clear_records();
        svc->calls.clear();
        ready(1, 0, kWalkFirst);
        h.write8(actor + actor_rec::hit_count, 0);
        body_contact(c.hurt ? 11 : 0);
        svc->stage->contact_results = {0};
        svc->report(actor, {0, false, c.link_kind});
        run(a15_actor_a);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(h.calls_to(a15_contact_check).size(), 1u);
        EXPECT_EQ(h.calls_to(a15_move_step).size(), 1u);
        EXPECT_LT(h.calls_to(a15_contact_check)[0].seq, h.calls_to(a15_move_step)[0].seq);
        EXPECT_EQ(h.read8(actor + actor_rec::hit_count), c.hurt ? a15_hurt_frames : 0u) << "the timer is left as armed";
    }
}

// State 3, animation 0: the frame steps by one with the movement step; at or past the last
// frame the attack goes on as animation 2 in the same call.
TEST_F(ActorA, AttackFirstPhaseStepsToAnimationTwo) {
    struct Case {
        uint16_t frame;
        uint8_t anim;
        uint16_t after;
    };
    const Case cases[] = {
        {kWalkFirst, 0, kWalkFirst + 1},
        {kWalkLast - 2, 0, kWalkLast - 1},
        {kWalkLast - 1, 2, kStrikeFirst},
        {kWalkLast + 5, 2, kStrikeFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        h.clear_records();
        ready(3, 0, c.frame);
        run(a15_actor_a);
        EXPECT_EQ(state(), 3);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(frame(), c.after);
        EXPECT_EQ(h.calls_to(a15_move_step).size(), 1u);
        EXPECT_TRUE(h.calls_to(a15_effect_burst).empty());
        EXPECT_TRUE(sounds().empty());
    }
}

// State 3, a later animation: exact cues at its first frame + 32 (sound 174) and + 65 (the
// effect burst); the frame is not stepped; at its last frame the attack ends.
TEST_F(ActorA, AttackSecondPhaseCuesAndEnds) {
    struct Case {
        uint8_t anim;
        uint16_t frame;
        bool sound, burst, ends;
    };
    const Case cases[] = {
        {2, kStrikeFirst + 31, false, false, false}, {2, kStrikeFirst + 32, true, false, false},
        {2, kStrikeFirst + 33, false, false, false}, {2, kStrikeFirst + 64, false, false, false},
        {2, kStrikeFirst + 65, false, true, false},  {2, kStrikeFirst + 66, false, false, false},
        {2, kStrikeLast - 1, false, false, false},   {2, kStrikeLast, false, false, true},
        {1, kLongFirst + 32, true, false, false},    {1, kLongFirst + 65, false, true, false},
        {1, kLongLast, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " " << c.frame);
        h.clear_records();
        svc->calls.clear();
        ready(3, c.anim, c.frame);
        run(a15_actor_a);
        EXPECT_EQ(sounds_of(*svc, actor, a15_attack_sound), c.sound ? 1u : 0u);
        EXPECT_EQ(h.calls_to(a15_effect_burst).size(), c.burst ? 1u : 0u);
        EXPECT_TRUE(h.calls_to(a15_move_step).empty());
        EXPECT_EQ(state(), c.ends ? 1 : 3);
        EXPECT_EQ(anim(), c.ends ? 0 : c.anim);
        EXPECT_EQ(frame(), c.ends ? kWalkFirst : c.frame);
    }
}

// State 4: model 7 for an odd timer byte, 129 for an even one; the movement step, then the
// timer: run out, model 7 and state 1.
TEST_F(ActorA, HurtHoldsUntilTheTimerRunsOut) {
    struct Case {
        uint8_t count;
        std::vector<uint32_t> models;
        uint8_t state;
    };
    const Case cases[] = {
        {5, {7}, 4}, {2, {129}, 4}, {1, {7, 7}, 1}, {0, {129, 7}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.count));
        h.clear_records();
        svc->calls.clear();
        ready(4, 0, kWalkFirst);
        h.write8(actor + actor_rec::hit_count, c.count);
        run(a15_actor_a);
        EXPECT_EQ(models(), c.models);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(h.calls_to(a15_move_step).size(), 1u);
        expect_calls(h.calls_to(res_run_actor_timer), {{res_run_actor_timer, {actor, 0xFFFFFFFF}}});
    }
}

// The placement: the objects' midpoint per axis, toward zero, into marker and body; with
// flags bit 2 the actor's own x and z go into both objects first and bit 13 is cleared,
// without it bit 13 is set; the volume is shown from 2 up.
TEST_F(ActorA, PlacementAtTheObjectsMidpoint) {
    struct Case {
        bool own_xz;
        int16_t ax, ay, az, bx, by, bz;
        int16_t mx, my, mz;
    };
    const Case cases[] = {
        {false, -3, 100, 7, 0, 301, 8, -1, 200, 7},
        {false, 32767, -32768, 1, 32767, -32768, 2, 32767, -32768, 1},
        {true, -3, 100, 7, 0, 301, 8, 1234, 200, -77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own_xz);
        ready(1, 0, kWalkFirst);
        h.write32(actor + actor_rec::flags, c.own_xz ? 0x0C : 0x2008);
        put3(actor + actor_rec::pos, 0x10000 + 1234, 5, -77);
        object(kObjectA, c.ax, c.ay, c.az);
        object(kObjectB, c.bx, c.by, c.bz);
        set16(gv_area15_body + body_rec::radius, 1);
        set16(gv_area15_body + body_rec::height, 2);
        run(a15_body_place);
        EXPECT_EQ(flags(), c.own_xz ? 0x0Cu : 0x2008u);
        EXPECT_EQ(get16(gv_area15_marker), c.mx);
        EXPECT_EQ(get16(gv_area15_marker + 2), c.my);
        EXPECT_EQ(get16(gv_area15_marker + 4), c.mz);
        EXPECT_EQ(s32(gv_area15_body), c.mx);
        EXPECT_EQ(s32(gv_area15_body + 4), c.my);
        EXPECT_EQ(s32(gv_area15_body + 8), c.mz);
        EXPECT_EQ(h.read16(gv_area15_body + body_rec::radius), a15_body_radius);
        EXPECT_EQ(h.read16(gv_area15_body + body_rec::height), a15_body_height);
        if (c.own_xz) {
            EXPECT_EQ(get16(kObjectA), 1234);
            EXPECT_EQ(get16(kObjectB + 4), -77);
            EXPECT_EQ(get16(kObjectA + 2), c.ay) << "y is left";
        }
    }
    // bit 13 set from clear without bit 2
    h.write32(actor + actor_rec::flags, 0x8);
    run(a15_body_place);
    EXPECT_EQ(flags(), 0x2008u);
}

TEST_F(ActorA, VolumeShownFromTwoUp) {
    for (uint8_t v : {0, 1, 2, 3}) {
        SCOPED_TRACE(int(v));
        h.clear_records();
        svc->calls.clear();
        ready(1, 0, kWalkFirst);
        h.write8(a15_volume_byte, v);
        run(a15_body_place);
        if (v >= 2)
            expect_calls(h.calls_to(res_draw_volume), {{res_draw_volume, {gv_area15_body, 150, 300}}});
        else
            EXPECT_TRUE(h.calls_to(res_draw_volume).empty());
    }
}

}  // namespace
