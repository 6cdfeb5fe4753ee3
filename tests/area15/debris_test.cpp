// Actor A's debris: the burst 0x8013D16C (models, model words, the draws behind every field
// through seeds chosen to give them, the registration on every burst) and the flight
// 0x8013D488 (life, motion, gravity, the bounce on the landing actor's levels, the tumble, the
// culling and the draw into the buffer being built).
#include <cstdint>
#include <vector>

#include "tests/area15/actor_a_fixture.h"
#include "tests/support/debris_checks.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace a15test;

namespace {

using D = area15_debris_rec;
uint32_t rec(unsigned i) { return gv_area15_debris + D::size * i; }

// The seed that makes draw number `j` (0 = the next) of a seed yield `k`.
uint16_t seed_giving(unsigned j, uint8_t k) { return seeddraws::rewind(static_cast<uint16_t>(k << 8), static_cast<int>(j) + 1); }

class ActorADebris : public ActorATest {
protected:
    void SetUp() override {
        ActorATest::SetUp();
        put3(gv_area15_body, 1000, -3000, 500);
        h.write32(actor + actor_rec::pos, 0x7777);     // not the centre
        h.write8(actor + actor_rec::index, 0x93);
    }
    void burst(uint16_t seed1, uint16_t seed2) {
        h.write16(gv_rand_seed, seed1);
        h.write16(gv_rand_seed2, seed2);
        run(a15_debris_burst);
    }
    // Record 0 live with the given motion; the landing actor entry 5 with its levels.
    void fragment(int32_t y, int16_t vy, int16_t home_y, int32_t land_y) {
        h.fill(gv_area15_debris, D::size * debris_count, 0);
        const uint32_t r = rec(0);
        h.write8(r + D::life, 10);
        put3(r + D::pos, 100, y, -100);
        set16(r + D::vel, 3);
        set16(r + D::vel + 2, vy);
        set16(r + D::vel + 4, -4);
        h.write8(r + D::landing, 5);
        set16(actor_slot(5) + actor_rec::home + 2, home_y);
        h.write32(actor_slot(5) + actor_rec::pos + 4, static_cast<uint32_t>(land_y));
        h.write32(r + D::matrix, 0x801CA000);
    }
};

TEST_F(ActorADebris, ExportsItsReturnPoints) {
    const ExportedRoutine routines[] = {
        {a15_debris_burst, {0x8013D1DC, 0x8013D1E8, 0x8013D458}},
        {a15_debris_flight, {0x8013D620, 0x8013D634, 0x8013D640, 0x8013D648, 0x8013D674}},
    };
    for (const auto& r : routines) {
        expect_exports(*module, r);
        expect_refusals(h, r);
    }
}

// Every record a model instance (161 even, 162 odd; model then link), its model words, life 60
// and the landing byte; the flight registered last, on every burst, its answer handed back;
// the seeds advance by 96 and 48 draws.
TEST_F(ActorADebris, BurstPreparesEveryRecordAndRegistersTheFlight) {
    h.set_reg(reg::s5, 0x55);
    h.set_reg(reg::fp, 0xF0F0);
    burst(0x1234, 0x4321);
    static_assert(D::landing == 0x82);
    expect_burst_records<D>(h, *svc, rec, 16, 161, 0x93);   // +0x82: the landing byte
    for (unsigned i = 0; i < 16; ++i)
        for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(h.read16(rec(i) + D::angles + 2 * k), 0u) << i;
    EXPECT_EQ(svc->calls.size(), 33u);
    EXPECT_EQ(svc->calls.back().routine, res_register_routine);
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{a15_debris_flight}));
    EXPECT_EQ(h.reg(reg::v0), 1u) << "the registration's answer";
    EXPECT_EQ(h.read16(gv_rand_seed), seeddraws::advance(0x1234, 96));
    EXPECT_EQ(h.read16(gv_rand_seed2), seeddraws::advance(0x4321, 48));
    EXPECT_EQ(h.reg(reg::s5), 0x55u);
    EXPECT_EQ(h.reg(reg::fp), 0xF0F0u);
    // A second burst refills every record and asks again.
    h.write8(rec(7) + D::life, 3);
    h.clear_records();
    burst(0x1234, 0x4321);
    EXPECT_EQ(h.read8(rec(7) + D::life), 60u);
    EXPECT_EQ(h.calls_to(res_register_routine).size(), 1u);
    EXPECT_EQ(h.reg(reg::v0), 0u) << "already registered: the answer handed back as it is";
}

// Record 0's fields from one chosen draw each: seed draws 0..5 are vel x, vel z, vel y, the
// three spins; seed2 draws 0..2 are pos x, y, z around the body.
TEST_F(ActorADebris, BurstFieldsFromTheDraws) {
    struct Case {
        bool second;
        unsigned draw;
        uint8_t value;
        uint32_t field;
        int32_t want;
        bool word;
    };
    const Case cases[] = {
        {false, 0, 0, D::vel, -32, false},       {false, 0, 127, D::vel, 0, false},
        {false, 0, 128, D::vel, 0, false},       {false, 0, 255, D::vel, 31, false},
        {false, 0, 124, D::vel, -1, false},      {false, 1, 0, D::vel + 4, -32, false},
        {false, 1, 255, D::vel + 4, 31, false},  {false, 1, 125, D::vel + 4, 0, false},
        {false, 2, 0, D::vel + 2, -64, false},   {false, 2, 3, D::vel + 2, -64, false},
        {false, 2, 4, D::vel + 2, -65, false},   {false, 2, 255, D::vel + 2, -127, false},
        {false, 3, 20, D::spin, 0, false},       {false, 3, 19, D::spin, 216, false},
        {false, 4, 1, D::spin + 2, 11, false},   {false, 4, 39, D::spin + 2, 216, false},
        {false, 5, 3, D::spin + 4, 34, false},   {false, 5, 40, D::spin + 4, 0, false},
        {true, 0, 0, D::pos, 1000 - 128, true},  {true, 0, 255, D::pos, 1000 + 127, true},
        {true, 1, 0, D::pos + 4, -3000, true},   {true, 1, 255, D::pos + 4, -3255, true},
        {true, 2, 128, D::pos + 8, 500, true},   {true, 2, 0, D::pos + 8, 500 - 128, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.second << " draw " << c.draw << " value " << int(c.value));
        const uint16_t s = seed_giving(c.draw, c.value);
        burst(c.second ? 0 : s, c.second ? s : 0);
        const int32_t got = c.word ? s32(rec(0) + c.field) : get16(rec(0) + c.field);
        EXPECT_EQ(got, c.want);
    }
}

// The body's position is read anew for each record.
TEST_F(ActorADebris, BurstReadsTheBodyPerRecord) {
    h.stand_in(res_link_object_model, [](Host& host) {
        host.write32(gv_area15_body, host.read32(gv_area15_body) + 1000);
    }, "res_link_object_model");
    burst(0, seed_giving(0, 128));
    EXPECT_EQ(s32(rec(0) + D::pos), 2000);
    EXPECT_GE(s32(rec(1) + D::pos), 3000 - 128) << "the second record from the body moved again";
    EXPECT_LE(s32(rec(1) + D::pos), 3000 + 127);
}

// One frame of a live fragment: life - 1; pos += vel, then gravity 7; below the landing
// actor's home y (greater y) it is put at that actor's y with -(vel y / 2) toward zero.
TEST_F(ActorADebris, FlightMovesFallsAndBounces) {
    struct Case {
        const char* what;
        int32_t y;
        int16_t vy;
        int16_t home_y;
        int32_t y_after;
        int16_t vy_after;
    };
    const Case cases[] = {
        {"in the air", 0, 13, 100, 13, 20},
        {"below: 20 gives -10", 100, 13, 100, -777, -10},
        {"below: 21 gives -10", 100, 14, 100, -777, -10},
        {"below: -15 gives 7", 100, -22, 50, -777, 7},
        {"exactly at the home y", 87, 13, 100, 100, 20},
        {"one below", 88, 13, 100, -777, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        svc->calls.clear();
        fragment(c.y, c.vy, c.home_y, -777);
        svc->otherwise[res_test_point_culled] = 1;
        h.call(a15_debris_flight);
        EXPECT_EQ(h.reg(reg::v0), 0u);
        EXPECT_EQ(h.read8(rec(0) + D::life), 9u);
        EXPECT_EQ(s32(rec(0) + D::pos), 103);
        EXPECT_EQ(s32(rec(0) + D::pos + 8), -104);
        EXPECT_EQ(s32(rec(0) + D::pos + 4), c.y_after);
        EXPECT_EQ(get16(rec(0) + D::vel + 2), c.vy_after);
        EXPECT_TRUE(h.calls_to(res_draw_model).empty()) << "culled: moved, not drawn";
    }
}

// The tumble: each angle + its spin, remainder by 4096.
TEST_F(ActorADebris, FlightTumbles) {
    fragment(0, 0, 100, 0);
    set16(rec(0) + D::angles, 4090);
    set16(rec(0) + D::spin, 11);
    set16(rec(0) + D::angles + 2, 4095);
    set16(rec(0) + D::spin + 2, 1);
    set16(rec(0) + D::angles + 4, 100);
    set16(rec(0) + D::spin + 4, 216);
    svc->otherwise[res_test_point_culled] = 1;
    h.call(a15_debris_flight);
    EXPECT_EQ(get16(rec(0) + D::angles), 5);
    EXPECT_EQ(get16(rec(0) + D::angles + 2), 0);
    EXPECT_EQ(get16(rec(0) + D::angles + 4), 316);
}

// A fragment not culled is drawn with its own matrix into the ordering table of the buffer
// being built; idle records cost no call; life 1 is the last frame drawn.
TEST_F(ActorADebris, FlightDrawsIntoTheBufferBeingBuilt) {
    for (uint32_t buf : {0u, 1u}) {
        SCOPED_TRACE(buf);
        h.clear_records();
        svc->calls.clear();
        fragment(0, 0, 100, 0);
        h.write8(rec(0) + D::life, 1);
        h.write8(rec(3) + D::life, 2);
        h.write32(rec(3) + D::matrix, 0x801CA020);
        h.write32(gv_main + main_rec::buf_index, buf);
        svc->otherwise[res_test_point_culled] = 0;
        h.call(a15_debris_flight);
        const uint32_t ot = 0x800EC3D0 + 16504 * buf;
        expect_calls(h.calls_to(res_test_point_culled),
                     {{res_test_point_culled, {rec(0) + D::pos, 0, 0}}, {res_test_point_culled, {rec(3) + D::pos, 0, 0}}});
        expect_calls(h.calls_to(res_make_rot_matrix_d),
                     {{res_make_rot_matrix_d, {rec(0) + D::angles, 0x801CA000}}, {res_make_rot_matrix_d, {rec(3) + D::angles, 0x801CA020}}});
        expect_calls(h.calls_to(res_prepare_model), {{res_prepare_model, {rec(0), 3}}, {res_prepare_model, {rec(3), 3}}});
        expect_calls(h.calls_to(res_update_model), {{res_update_model, {rec(0)}}, {res_update_model, {rec(3)}}});
        expect_calls(h.calls_to(res_draw_model),
                     {{res_draw_model, {ot, gv_model_view, rec(0)}}, {res_draw_model, {ot, gv_model_view, rec(3)}}});
        EXPECT_EQ(h.read8(rec(0) + D::life), 0u);
        h.clear_records();
        h.call(a15_debris_flight);
        EXPECT_EQ(h.calls_to(res_draw_model).size(), 1u) << "record 0 idle now";
    }
    // The buffer index read anew for each fragment drawn, after res_update_model.
    h.clear_records();
    fragment(0, 0, 100, 0);
    h.write8(rec(9) + D::life, 5);
    h.write32(gv_main + main_rec::buf_index, 0);
    h.stand_in(res_update_model, [](Host& host) { host.write32(gv_main + main_rec::buf_index, 1); }, "res_update_model");
    h.call(a15_debris_flight);
    const auto draws = h.calls_to(res_draw_model);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].a[0], 0x800EC3D0u + 16504);
}

TEST_F(ActorADebris, FlightWithEveryRecordIdle) {
    h.fill(gv_area15_debris, D::size * debris_count, 0);
    h.call(a15_debris_flight);
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_EQ(h.reg(reg::v0), 0u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
