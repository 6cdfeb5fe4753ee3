// The satellite carrier's helpers: the kind's set-up, the head placement, the satellites'
// set-up, growth and activation, the aim vector.
#include <cstdint>
#include <vector>

#include "tests/area14/owner_fixture.h"

using namespace psxhost;
using namespace a14test;

namespace {

namespace sat = a14_satellite_rec;

class OwnerHelpers : public OwnerTest {};

TEST_F(OwnerHelpers, KindSetUpWritesTheFieldsTheHeadAndItsLinks) {
    for (uint16_t spawn : {0, 7}) {
        SCOPED_TRACE(spawn);
        h.fill(a, actor_rec::size, 0);
        h.write32(a + actor_rec::flags, 0xFFFFFFFF & ~0x200000u);
        h.write16(a + actor_rec::spawn_param, spawn);
        set_pos(40, 0, -40);
        h.write32(a14_head_armed, 0);
        h.write32(a14_rearm_count, 9);
        h.write32(a14_stomper_present, 1);
        h.clear_records();
        run(a14_owner_setup);
        EXPECT_EQ(s16(a + actor_rec::shadow_size), 0xB4);
        EXPECT_EQ(s16(a + actor_rec::radius), 0xDC);
        EXPECT_EQ(s16(a + actor_rec::height), 0x28);
        EXPECT_EQ(s16(a + actor_rec::turn_rate), 0x38);
        EXPECT_EQ(h.read8(a + actor_rec::res_param1), 10);
        EXPECT_EQ(h.read8(a + actor_rec::hit_timer), 24);
        EXPECT_EQ(h.read8(a + actor_rec::res_param2), 15);
        EXPECT_EQ(h.read8(a + actor_rec::anim2), 1);
        EXPECT_EQ(h.read16(a + actor_rec::hit_class), 1);
        EXPECT_EQ(h.read16(a + actor_rec::hit_class_b), 0x8103);
        EXPECT_EQ(flags(), 0xFFFFEFFFu);
        EXPECT_EQ(h.read32(a14_head_armed), 1u);
        EXPECT_EQ(h.read32(a14_rearm_count), 0u);
        EXPECT_EQ(h.read32(a14_stomper_present), 0u);
        EXPECT_EQ(s16(a14_head_body + body_rec::radius), 0xA0);
        EXPECT_EQ(s16(a14_head_body + body_rec::height), 0x168);
        EXPECT_EQ(h.read16(a14_head_body + body_rec::class_a), 1);
        EXPECT_EQ(h.read16(a14_head_body + body_rec::class_b), 0x8103);
        EXPECT_EQ(s32(a14_head_body + 4), -420);
        expect_calls(h.calls_to(res_link_body), {{res_link_body, {4, a14_head_body, a}}});
        expect_calls(h.calls_to(res_add_point_marker), {{res_add_point_marker, {a14_head_marker}}});
        if (spawn) {
            expect_calls(h.calls_to(res_actor_init_free), {{res_actor_init_free, {a, 1}}});
        } else {
            EXPECT_EQ(calls(res_actor_init_free), 0u);
        }
    }
}

TEST_F(OwnerHelpers, HeadPlacementAboveTheActor) {
    struct Case {
        int32_t x, y, z;
        int16_t mx, my, mz;
    };
    const Case cases[] = {{0, 0, 0, 0, -600, 0}, {0x12345, 1000, -7, 0x2345, 400, -7}, {5, -32500, 6, 5, 32436, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        set_pos(c.x, c.y, c.z);
        h.call(a14_head_place, {a});
        EXPECT_EQ(s32(a14_head_body), c.x);
        EXPECT_EQ(s32(a14_head_body + 4), c.y - 420);
        EXPECT_EQ(s32(a14_head_body + 8), c.z);
        EXPECT_EQ(s16(a14_head_marker), c.mx);
        EXPECT_EQ(s16(a14_head_marker + 2), c.my);
        EXPECT_EQ(s16(a14_head_marker + 4), c.mz);
    }
}

TEST_F(OwnerHelpers, SatelliteSetUpWritesAllFiveRecords) {
    svc->answer(res_link_object_model, {0x801E0004, 0x801E0003, 0x801E0002, 0x801E0001, 0x801E0000});
    for (unsigned i = 0; i < 5; ++i) h.fill(satellite(i), sat::size, 0x5A);
    h.set_reg(reg::s1, 0x11);
    h.set_reg(reg::s2, 0x22);
    h.set_reg(reg::s3, 0x33);
    h.call(a14_satellites_setup, {});
    EXPECT_EQ(h.reg(reg::s1), 0x11u);
    EXPECT_EQ(h.reg(reg::s2), 0x22u);
    EXPECT_EQ(h.reg(reg::s3), 0x33u);
    // Records 4 down to 0, the models by slot mod 3.
    EXPECT_EQ(args(res_set_object_model, 0), (std::vector<uint32_t>{satellite(4), satellite(3), satellite(2), satellite(1), satellite(0)}));
    EXPECT_EQ(args(res_set_object_model, 1), (std::vector<uint32_t>{97, 95, 99, 97, 95}));
    EXPECT_EQ(args(res_link_object_model, 1), (std::vector<uint32_t>(5, 95)));
    EXPECT_EQ(args(sat_anim_start, 1), (std::vector<uint32_t>(5, 0)));
    for (unsigned i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const uint32_t r = satellite(i);
        EXPECT_EQ(h.read32(r + sat::anim_table), 0x801E0000u + i);
        EXPECT_EQ(s16(r + sat::radius), 80);
        EXPECT_EQ(s16(r + sat::height), 130);
        EXPECT_EQ(s16(r + sat::dir + 6), 3);
        EXPECT_EQ(h.read16(r + sat::class_a), 1);
        EXPECT_EQ(h.read16(r + sat::class_b), 0x8103);
        EXPECT_EQ(h.read8(r + sat::index), i);
        EXPECT_EQ(h.read8(r + sat::state), 1);
        EXPECT_EQ(h.read8(r + sat::stage), 0);
        EXPECT_EQ(h.read8(r + sat::body_linked), 0);
        EXPECT_EQ(h.read8(r + sat::timer), 51 * i);
        EXPECT_EQ(h.read8(r + sat::sound), 0xFF);
        EXPECT_EQ(h.read8(r + sat::flash), 0x5A) << "left alone";
    }
}

// Record n / 5 grows to stage 5 - n mod 5 (toward zero); full grown, it gets the effect, its
// body and marker and its launch delay.
TEST_F(OwnerHelpers, GrowthStepByN) {
    struct Case {
        int n;
        unsigned record;
        uint8_t stage;
    };
    const Case cases[] = {{14, 2, 1}, {11, 2, 4}, {10, 2, 5}, {9, 1, 1}, {5, 1, 5}, {4, 0, 1},
                          {0, 0, 5},  {24, 4, 1}, {20, 4, 5}, {-1, 0, 6}, {-4, 0, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const uint32_t r = satellite(c.record);
        h.fill(r, sat::size, 0);
        h.write32(r + sat::pos, 0x10100);
        h.write32(r + sat::pos + 4, 0xFFFFFF00);
        h.write32(r + sat::pos + 8, 0x30003);
        h.write8(r + sat::state, 2);
        h.write8(r + sat::timer, 0x77);
        h.clear_records();
        h.call(a14_satellite_grow, {0xDEAD, static_cast<uint32_t>(c.n)});
        EXPECT_EQ(h.read8(r + sat::stage), c.stage);
        EXPECT_EQ(h.read8(r + sat::state), 1);
        expect_calls(h.calls_to(sat_anim_start), {{sat_anim_start, {r, 0}}});
        const bool grown = c.stage == 5;
        EXPECT_EQ(calls(res_spawn_effect), grown ? 1u : 0u);
        if (grown) {
            const CallRecord fx = h.calls_to(res_spawn_effect)[0];
            EXPECT_EQ(fx.arg(0), 5u);
            EXPECT_EQ(h.read16(fx.arg(1)), 0x0100);
            EXPECT_EQ(h.read16(fx.arg(1) + 2), 0xFF00);
            EXPECT_EQ(h.read16(fx.arg(1) + 4), 0x0003);
            expect_calls(h.calls_to(res_link_body), {{res_link_body, {4, r + sat::body, r}}});
            expect_calls(h.calls_to(res_add_point_marker), {{res_add_point_marker, {r + sat::marker}}});
            EXPECT_EQ(h.read8(r + sat::body_linked), 1);
        }
        EXPECT_EQ(h.read8(r + sat::timer), grown ? 51 * c.record : 0x77);
    }
}

// Below -4, n / 5 would be record -1, before the array: nothing is written.
TEST_F(OwnerHelpers, GrowthStepBelowMinusFourWritesNothing) {
    for (int n : {-5, -9, -100}) {
        SCOPED_TRACE(n);
        h.clear_records();
        h.call(a14_satellite_grow, {0, static_cast<uint32_t>(n)});
        EXPECT_TRUE(h.writes_in(a14_satellites - sat::size, a14_satellites + 5 * sat::size).empty());
        EXPECT_EQ(calls(sat_anim_start), 0u);
        EXPECT_EQ(calls(res_spawn_effect), 0u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(OwnerHelpers, ActivationLinksOnce) {
    struct Case {
        uint8_t linked;
        bool links;
    };
    const Case cases[] = {{0, true}, {1, false}, {0x80, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.linked));
        const uint32_t r = satellite(3);
        h.write8(r + sat::body_linked, c.linked);
        h.clear_records();
        h.call(a14_satellite_activate, {r});
        EXPECT_EQ(calls(res_link_body), c.links ? 1u : 0u);
        EXPECT_EQ(calls(res_add_point_marker), c.links ? 1u : 0u);
        EXPECT_EQ(h.read8(r + sat::body_linked), c.links ? 1 : c.linked);
    }
}

// a = angle2 + 0xC00, less 4096 x its quotient by 4096 toward zero.
TEST_F(OwnerHelpers, AimVectorAngle) {
    struct Case {
        int16_t angle2;
        int32_t a;
    };
    const Case cases[] = {{0x400, 0}, {0x3FF, 0xFFF}, {-0xC01, -1}, {-0xC00, 0}, {-0x1C00, 0}, {-0x2000, -0x400},
                          {0x1400, 0}, {0, 0xC00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle2);
        set16(a + actor_rec::angle2, c.angle2);
        h.clear_records();
        run(a14_aim_vector);
        expect_calls(h.calls_to(res_cos), {{res_cos, {static_cast<uint32_t>(c.a)}}});
        expect_calls(h.calls_to(res_sin), {{res_sin, {static_cast<uint32_t>(c.a)}}});
        EXPECT_EQ(s16(a + actor_rec::wait), static_cast<int16_t>(h.calls_to(res_cos)[0].v0));
        EXPECT_EQ(s16(a + a14_owner_aim_z), static_cast<int16_t>(h.calls_to(res_sin)[0].v0));
    }
}

TEST_F(OwnerHelpers, StateEntries) {
    struct Case {
        uint32_t routine;
        uint8_t state, anim;
        int16_t turn;
        uint32_t armed;
    };
    const Case cases[] = {{a14_enter_state2, 2, 4, 56, 1}, {a14_enter_state6, 6, 0, 91, 1}, {a14_enter_state3, 3, 5, 7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.routine);
        set16(a + actor_rec::turn_rate, 7);
        h.write32(a14_head_armed, 1);
        h.call(c.routine, {a});
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(frame(), first(c.anim));
        EXPECT_EQ(s16(a + actor_rec::turn_rate), c.turn);
        EXPECT_EQ(h.read32(a14_head_armed), c.armed);
    }
}

}  // namespace
