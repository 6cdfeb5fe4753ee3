// area17's model pool: the set-up placing the pool behind the area's actors in the actor table
// (and an entry count outside the table giving no records), the model task counting, moving and
// drawing the live records, and the draw of one record through the shared model with its
// owner's sphere.
#include <cstdint>
#include <vector>

#include "guest/area17/model_pool.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area17;

namespace {

constexpr uint32_t model_word(uint32_t off) { return ov17_pool_model + off; }

class ModelPool : public ActorTest {
protected:
    void SetUp() override { load_with_actors("area17"); }
    uint32_t rec(unsigned i) { return h.read32(ov17_pool_base) + ov17_pool_rec::size * i; }
    // A pool of `count` records at actor-table entry 1.
    void pool(int32_t count) {
        h.write32(ov17_pool_base, actor_slot(1));
        h.write32(ov17_pool_count, static_cast<uint32_t>(count));
    }
    // Record i: position, velocity, life, owner.
    void record(unsigned i, int16_t x, int16_t y, int16_t z, int16_t vx, int16_t vy, int16_t vz, uint8_t life,
                int8_t owner = 0) {
        const int16_t w[] = {x, y, z, 0, vx, vy, vz, 0};
        for (unsigned k = 0; k < 8; ++k) h.write16(rec(i) + 2 * k, static_cast<uint16_t>(w[k]));
        h.write8(rec(i) + ov17_pool_rec::life, life);
        h.write8(rec(i) + ov17_pool_rec::owner, static_cast<uint8_t>(owner));
    }
    int16_t at(unsigned i, unsigned axis) { return s16(rec(i) + ov17_pool_rec::pos + 2 * axis); }
    uint8_t life(unsigned i) { return h.read8(rec(i) + ov17_pool_rec::life); }
    void forget() {
        ActorTest::forget();
        svc->model_draws.clear();
    }
};

TEST_F(ModelPool, ExportsTheThreeRoutinesWithTheirReturnPoints) {
    expect_exports(*module, {ov17_pool_setup, {0x8013D86C, 0x8013D878, 0x8013D894}});
    expect_exports(*module, {ov17_pool_draw, {0x8013DA18, 0x8013DA4C, 0x8013DA58, 0x8013DA68, 0x8013DA74,
                                              0x8013DA7C, 0x8013DAB4, 0x8013DAE0}});
    expect_exports(*module, {ov17_model_task, {0x8013DBC0}});
    expect_body_entry(0x8013D86C, 0x8013D894, true);
    expect_body_entry(0x8013D86C, 0x8013D7FC, false);     // the freeing loop: plain entry only
    expect_body_entry(0x8013DBC0, 0x8013DBD4, true);
    expect_body_entry(0x8013DBC0, 0x8013DB34, true);      // the record loop comes back to it
    expect_refused_entry(h, ov17_pool_draw, 0x8013DA1C, ov17_pool_draw);
}

// n = gv_area_vars: the pool at entry n, (16 - n) x 228 / 20 records capped at 32; an n outside
// 0..16 would put the pool outside the actor table (or, above 16, make the wrapped product a
// count of 32 past its end): no records.
TEST_F(ModelPool, SetUpPlacesThePoolBehindTheAreasActors) {
    struct Case {
        int16_t n;
        uint32_t count;
    };
    const Case cases[] = {{0, 32}, {13, 32}, {14, 22}, {15, 11}, {16, 0}, {17, 0}, {-1, 0}, {0x7FFF, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        h.write32(ov17_pool_count, 99);
        set16(gv_area_vars, c.n);
        h.call(ov17_pool_setup);
        EXPECT_EQ(h.read32(ov17_pool_base), kActorTable + 228u * static_cast<uint32_t>(static_cast<int32_t>(c.n)));
        EXPECT_EQ(h.read32(ov17_pool_count), c.count);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// Every record is freed, a live one too (life, spare 0, owner 0xFF); the byte after the last
// record is left; model 109 selected and linked, its words set and the model task registered,
// v0 the registration's answer (1 new, 0 again).
TEST_F(ModelPool, SetUpFreesEveryRecordPreparesTheModelAndRegistersTheTask) {
    set16(gv_area_vars, 15);                          // 11 records
    const uint32_t base = actor_slot(15);
    for (unsigned i = 0; i < 12; ++i) {
        h.write8(base + 20 * i + ov17_pool_rec::life, 7);
        h.write8(base + 20 * i + ov17_pool_rec::spare, 9);
        h.write8(base + 20 * i + ov17_pool_rec::owner, 3);
    }
    h.write16(model_word(ov17_model::field_5c), 5);
    h.write16(model_word(ov17_model::dir + 2), 5);
    EXPECT_EQ(h.call(ov17_pool_setup), 1u);
    for (unsigned i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.read8(base + 20 * i + ov17_pool_rec::life), 0u);
        EXPECT_EQ(h.read8(base + 20 * i + ov17_pool_rec::spare), 0u);
        EXPECT_EQ(h.read8(base + 20 * i + ov17_pool_rec::owner), 0xFFu);
    }
    EXPECT_EQ(h.read8(base + 20 * 11 + ov17_pool_rec::life), 7u) << "past the pool";
    expect_calls(h.calls_to(res_set_object_model), {{res_set_object_model, {ov17_pool_model, 109}}});
    expect_calls(h.calls_to(res_link_object_model), {{res_link_object_model, {ov17_pool_model, 109}}});
    EXPECT_EQ(h.read16(model_word(ov17_model::field_5c)), 0u);
    EXPECT_EQ(h.read16(model_word(ov17_model::dir + 2)), 0u);
    EXPECT_EQ(h.read16(model_word(ov17_model::field_66)), 3u);
    EXPECT_EQ(svc->registered, std::vector<uint32_t>{ov17_model_task});
    EXPECT_EQ(h.call(ov17_pool_setup), 0u) << "registered already";
}

TEST_F(ModelPool, AnEmptyOrNegativePoolIsNotLookedAt) {
    for (int32_t count : {0, -1}) {
        SCOPED_TRACE(count);
        pool(count);
        forget();
        h.call(ov17_model_task);
        EXPECT_TRUE(h.calls().empty());
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// Free records are passed over, a record of life 1 is freed without a move or a draw, the
// others are counted down, moved (16-bit) and drawn for their owners in table order.
TEST_F(ModelPool, ModelTaskCountsMovesAndDrawsEveryLiveRecord) {
    svc->place(2, 0);
    svc->place(5, 0);
    pool(5);
    record(0, 10, 20, 30, 1, 2, 3, 0, 2);
    record(1, 10, 20, 30, 1, 2, 3, 1, 2);
    record(2, 32767, -32768, 0, 1, -1, 5, 20, 2);
    record(3, 100, 200, 300, -10, 4, 0, 9, 5);
    record(4, 7, 7, 7, 0, 0, 0, 0, 5);
    h.call(ov17_model_task);
    EXPECT_EQ(life(0), 0u);
    EXPECT_EQ(at(0, 0), 10);
    EXPECT_EQ(life(1), 0u);
    EXPECT_EQ(at(1, 0), 10) << "freed without a move";
    EXPECT_EQ(life(2), 19u);
    EXPECT_EQ(at(2, 0), -32768);
    EXPECT_EQ(at(2, 1), 32767);
    EXPECT_EQ(at(2, 2), 5);
    EXPECT_EQ(life(3), 8u);
    EXPECT_EQ(at(3, 0), 90);
    const auto draws = h.calls_to(ov17_pool_draw);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].a[0], actor_slot(2));
    EXPECT_EQ(draws[0].a[1], rec(2));
    EXPECT_EQ(draws[0].a[2], 19u);
    EXPECT_EQ(draws[1].a[0], actor_slot(5));
    EXPECT_EQ(draws[1].a[1], rec(3));
    EXPECT_EQ(draws[1].a[2], 8u);
    ASSERT_EQ(svc->spheres.size(), 2u);
    EXPECT_EQ(svc->spheres[0].actor, actor_slot(2));
    EXPECT_EQ(svc->spheres[0].radius, 50);
    EXPECT_EQ(svc->spheres[0].at, (ActorService::Point{-32768, 32767, 5}));
    EXPECT_EQ(svc->spheres[0].class_a, 1u);
    EXPECT_EQ(svc->spheres[0].class_b, 0x202u);
    EXPECT_EQ(svc->spheres[1].actor, actor_slot(5));
    EXPECT_EQ(svc->spheres[1].at, (ActorService::Point{90, 204, 300}));
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// One record drawn: the position words of the model, the angle (life mod 8) x 512 into the
// model's direction, its matrix, the three draw steps into this frame's ordering buffer, then the
// owner's sphere; each record is drawn whole before the next one's position is written.
TEST_F(ModelPool, DrawTurnsTheModelByTheLifeAndDrawsItIntoThisFramesBuffer) {
    svc->place(3, 0);
    h.write32(gv_main + main_rec::buf_index, 1);
    h.write32(model_word(ov17_model::matrix), 0x80123450);
    pool(2);
    record(0, -5, 6, -7, 0, 0, 0, 4, 3);
    record(1, 50, 60, 70, 0, 0, 0, 13, 3);
    h.call(ov17_model_task);
    const auto culled = h.calls_to(res_test_point_culled);
    ASSERT_EQ(culled.size(), 2u);
    EXPECT_EQ(culled[0].a[0], model_word(ov17_model::pos));
    EXPECT_EQ(culled[0].a[1], 0u);
    EXPECT_EQ(culled[0].a[2], 0u);
    EXPECT_EQ(s32(model_word(ov17_model::pos)), 50);
    EXPECT_EQ(s32(model_word(ov17_model::pos + 4)), 60);
    EXPECT_EQ(s32(model_word(ov17_model::pos + 8)), 70);
    const auto cos = h.calls_to(res_cos), sin = h.calls_to(res_sin);
    ASSERT_EQ(cos.size(), 2u);
    ASSERT_EQ(sin.size(), 2u);
    EXPECT_EQ(cos[0].a[0], 3u * 512);                 // life 3
    EXPECT_EQ(cos[1].a[0], 4u * 512);                 // life 12
    EXPECT_EQ(sin[1].a[0], 4u * 512);
    EXPECT_EQ(h.read16(model_word(ov17_model::dir)), static_cast<uint16_t>(cos[1].v0));
    EXPECT_EQ(h.read16(model_word(ov17_model::dir + 4)), static_cast<uint16_t>(sin[1].v0));
    expect_calls(h.calls_to(res_make_model_matrix_b),
                 {{res_make_model_matrix_b, {model_word(ov17_model::dir), 0x80123450}},
                  {res_make_model_matrix_b, {model_word(ov17_model::dir), 0x80123450}}});
    expect_calls(h.calls_to(res_prepare_model), {{res_prepare_model, {ov17_pool_model, 3}},
                                                 {res_prepare_model, {ov17_pool_model, 3}}});
    const auto drawn = h.calls_to(res_draw_model);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].a[0], gv_render_bufs + render_buf_size);
    EXPECT_EQ(drawn[0].a[1], gv_model_view);
    EXPECT_EQ(drawn[0].a[2], ov17_pool_model);
    // prepare, update, draw, sphere of the first record before the second one's cull test.
    std::vector<uint32_t> order;
    for (uint32_t pc : h.call_sequence())
        if (pc == res_test_point_culled || pc == res_prepare_model || pc == res_update_model ||
            pc == res_draw_model || pc == res_actor_add_sphere)
            order.push_back(pc);
    const std::vector<uint32_t> one = {res_test_point_culled, res_prepare_model, res_update_model, res_draw_model,
                                       res_actor_add_sphere};
    std::vector<uint32_t> two = one;
    two.insert(two.end(), one.begin(), one.end());
    EXPECT_EQ(order, two);
    ASSERT_EQ(svc->spheres.size(), 2u);
    EXPECT_EQ(svc->spheres[0].at, (ActorService::Point{-5, 6, -7}));
}

// The angle over a thrown object's lives 19 down to 1: one eighth of a turn back per frame.
TEST_F(ModelPool, TheAngleStepsAnEighthOfATurnBackEachFrame) {
    const uint32_t want[] = {1536, 1024, 512, 0, 3584, 3072, 2560, 2048, 1536, 1024, 512, 0, 3584, 3072, 2560, 2048,
                             1536, 1024, 512};
    for (unsigned k = 0; k < 19; ++k) {
        SCOPED_TRACE(k);
        forget();
        h.call(ov17_pool_draw, {actor_slot(0), actor_slot(1), 19 - k});
        const auto cos = h.calls_to(res_cos);
        ASSERT_EQ(cos.size(), 1u);
        EXPECT_EQ(cos[0].a[0], want[k]);
    }
    // A negative life (the s8 sign-extended) keeps its sign: -3 gives -1536.
    forget();
    h.call(ov17_pool_draw, {actor_slot(0), actor_slot(1), static_cast<uint32_t>(-3)});
    EXPECT_EQ(static_cast<int32_t>(h.calls_to(res_cos)[0].a[0]), -1536);
}

// A culled record is still counted down and moved, but neither drawn nor given a sphere.
TEST_F(ModelPool, ACulledRecordIsCountedAndMovedButNotDrawn) {
    svc->otherwise[res_test_point_culled] = 1;
    pool(1);
    record(0, 0, 0, 0, 3, 3, 3, 10, 0);
    h.call(ov17_model_task);
    EXPECT_EQ(life(0), 9u);
    EXPECT_EQ(at(0, 1), 3);
    EXPECT_EQ(h.calls_to(ov17_pool_draw).size(), 1u);
    EXPECT_TRUE(h.calls_to(res_cos).empty());
    EXPECT_TRUE(h.calls_to(res_draw_model).empty());
    EXPECT_TRUE(svc->spheres.empty());
}

}  // namespace
