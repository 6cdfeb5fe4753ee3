// area04's two debris walkers (pool A 0x8013DE2C, pool B 0x8013FAB8), registered routines
// that move, bounce, tumble and draw every live fragment once per call: one table of cases
// per behaviour over both pools where they share it, and the calls of a drawn fragment.
#include <cstdint>
#include <vector>

#include "guest/area04/debris.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area04;

namespace {

constexpr uint32_t kMatrices = 0x801E0000;     // one matrix_rec per record of either pool

struct Pool {
    const char* name;
    uint32_t walker, base, count, size;
    bool a;                                    // pool A: own floor words and scale
    uint32_t rec(unsigned i) const { return base + size * i; }
};
const Pool kPoolA{"pool A", debris_a_walker, ov_debris_pool_a, debris_a_count, debris_a_size, true};
const Pool kPoolB{"pool B", debris_b_walker, ov_debris_pool_b, debris_b_count, debris_b_size, false};
const Pool kPools[] = {kPoolA, kPoolB};

class Debris : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/area04.so");
        svc = install_actor_services(h);
        for (const Pool& p : kPools)
            for (unsigned i = 0; i < p.count; ++i) h.write32(p.rec(i) + debris_rec::matrix, kMatrices + 32 * (i + 20 * !p.a));
    }
    // One live fragment, record 5 of the pool, at (10, y, -30) moving by (3, vy, -5).
    uint32_t fragment(const Pool& p, uint8_t life, int32_t y, int16_t vy, int16_t floor = 0) {
        const uint32_t r = p.rec(5);
        h.write8(r + debris_rec::life, life);
        h.write32(r + debris_rec::pos, 10);
        h.write32(r + debris_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(r + debris_rec::pos + 8, static_cast<uint32_t>(-30));
        h.write16(r + debris_rec::vel, 3);
        h.write16(r + debris_rec::vel + 2, static_cast<uint16_t>(vy));
        h.write16(r + debris_rec::vel + 4, static_cast<uint16_t>(-5));
        if (p.a) {
            h.write16(r + debris_rec::floor, static_cast<uint16_t>(floor));
            h.write16(r + debris_rec::scale, 0x2000);
        }
        return r;
    }
    int32_t s32(uint32_t a) { return static_cast<int32_t>(h.read32(a)); }
    int16_t s16(uint32_t a) { return static_cast<int16_t>(h.read16(a)); }
    std::shared_ptr<ActorService> svc;
};

TEST_F(Debris, AnIdlePoolMakesNoCallAndWritesNoRecord) {
    for (const Pool& p : kPools) {
        SCOPED_TRACE(p.name);
        fragment(p, 0, 100, 40);                     // velocity set, but no life left
        svc->calls.clear();
        const size_t writes = h.writes_in(p.base, p.rec(p.count)).size();
        h.set_reg(reg::s0, 0x1234);
        h.call(p.walker);
        EXPECT_TRUE(svc->calls.empty());
        EXPECT_TRUE(h.calls_to(res_test_point_culled).empty());
        EXPECT_EQ(h.writes_in(p.base, p.rec(p.count)).size(), writes);
        EXPECT_EQ(s32(p.rec(5) + debris_rec::pos + 4), 100);
        EXPECT_EQ(h.reg(reg::s0), 0x1234u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Debris, MoveGravityAndFloorBounce) {
    struct Case {
        const Pool* pool;
        int32_t y;           // pos y before the call
        int16_t vy;          // vel y before
        int16_t floor;       // pool A's floor word
        int32_t y_after;
        int16_t vy_after;
    };
    const Case cases[] = {
        {&kPoolA, 1000, 20, 1010, 1010, -13},        // 1020 below 1010: put on it, -(27 / 2)
        {&kPoolA, 990, 20, 1010, 1010, 27},          // exactly on the level: no bounce
        {&kPoolA, 991, 20, 1010, 1010, -13},         // one below: bounce
        {&kPoolA, 1100, -16, 1000, 1000, 4},         // still rising under it: V -9 turned down
        {&kPoolA, 1100, -6, 1000, 1000, 0},          // V 1 halves to 0
        {&kPoolA, 1100, 0, 1000, 1000, -3},          // V 7 gives -3
        {&kPoolA, 500, 20, -100, -100, -13},         // a negative level, sign-extended
        {&kPoolA, 0, 20, 1000, 20, 27},              // above it: gravity only
        {&kPoolB, -2580, 20, 0, -2560, -13},         // exactly on -2560: bounce
        {&kPoolB, -2581, 20, 0, -2561, 27},          // one above: none
        {&kPoolB, 0, -20, 0, -2560, 6},              // far below, rising: V -13 turned down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pool->name << " y " << c.y << " vy " << c.vy);
        const uint32_t r = fragment(*c.pool, 9, c.y, c.vy, c.floor);
        h.call(c.pool->walker);
        EXPECT_EQ(h.read8(r + debris_rec::life), 8u);
        EXPECT_EQ(s32(r + debris_rec::pos), 13);
        EXPECT_EQ(s32(r + debris_rec::pos + 4), c.y_after);
        EXPECT_EQ(s32(r + debris_rec::pos + 8), -35);
        EXPECT_EQ(s16(r + debris_rec::vel + 2), c.vy_after);
        EXPECT_EQ(s16(r + debris_rec::vel), 3);
    }
}

TEST_F(Debris, AnglesTurnByTheirSpinsWithARemainderThatKeepsTheSign) {
    struct Case {
        int16_t angle, spin, after;
    };
    const Case cases[] = {{4090, 10, 4}, {-4090, -10, -4}, {-1, 0, -1}, {4095, 1, 0}, {4094, 1, 4095}, {100, 216, 316}};
    for (const Pool& p : kPools) {
        for (unsigned axis = 0; axis < 3; ++axis) {
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << p.name << " axis " << axis << " angle " << c.angle << " spin " << c.spin);
                const uint32_t r = fragment(p, 2, -5000, 0, 0);
                for (unsigned k = 0; k < 3; ++k) {
                    h.write16(r + debris_rec::angles + 2 * k, 0);
                    h.write16(r + debris_rec::spin + 2 * k, 0);
                }
                h.write16(r + debris_rec::angles + 2 * axis, static_cast<uint16_t>(c.angle));
                h.write16(r + debris_rec::spin + 2 * axis, static_cast<uint16_t>(c.spin));
                h.call(p.walker);
                for (unsigned k = 0; k < 3; ++k)
                    EXPECT_EQ(s16(r + debris_rec::angles + 2 * k), k == axis ? c.after : 0) << "axis " << k;
            }
        }
    }
}

TEST_F(Debris, ADrawnFragmentRotatesScalesAndDrawsIntoTheBufferBeingBuilt) {
    struct Case {
        const Pool* pool;
        uint32_t buf_index;
        uint16_t scale;
        uint32_t ot;
    };
    const Case cases[] = {
        {&kPoolA, 0, 0x3000, 0x800EC3D0},
        {&kPoolA, 1, 0xF000, 0x800F0448},           // a negative scale, sign-extended
        {&kPoolB, 1, 0, 0x800F0448},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pool->name << " buffer " << c.buf_index);
        const uint32_t r = fragment(*c.pool, 1, -5000, 0, 0);
        if (c.pool->a) h.write16(r + debris_rec::scale, c.scale);
        h.write32(gv_main + main_rec::buf_index, c.buf_index);
        h.clear_records();
        svc->calls.clear();
        svc->model_draws.clear();
        h.call(c.pool->walker);
        EXPECT_EQ(h.read8(r + debris_rec::life), 0u) << "drawn once more in its last frame";
        std::vector<uint32_t> want{res_test_point_culled, res_make_rot_matrix_d};
        if (c.pool->a) want.push_back(res_scale_matrix);
        for (uint32_t pc : {res_prepare_model, res_update_model, res_draw_model}) want.push_back(pc);
        EXPECT_EQ(h.call_sequence(), want);
        const auto cull = h.calls_to(res_test_point_culled);
        ASSERT_EQ(cull.size(), 1u);
        EXPECT_EQ(cull[0].a[0], r + debris_rec::pos);
        EXPECT_EQ(cull[0].a[1], 0u);
        EXPECT_EQ(cull[0].a[2], 0u);
        const auto rot = h.calls_to(res_make_rot_matrix_d);
        ASSERT_EQ(rot.size(), 1u);
        EXPECT_EQ(rot[0].a[0], r + debris_rec::angles);
        EXPECT_EQ(rot[0].a[1], h.read32(r + debris_rec::matrix));
        const auto scale = h.calls_to(res_scale_matrix);
        if (c.pool->a) {
            ASSERT_EQ(scale.size(), 1u);
            EXPECT_EQ(scale[0].a[0], h.read32(r + debris_rec::matrix));
            EXPECT_EQ(scale[0].a[1], scale[0].sp + 16);
            const uint32_t s = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(c.scale)));
            for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(scale[0].stack[k], s) << "word " << k;
        }
        const auto prep = h.calls_to(res_prepare_model);
        ASSERT_EQ(prep.size(), 1u);
        EXPECT_EQ(prep[0].a[0], r);
        EXPECT_EQ(prep[0].a[1], 3u);
        ASSERT_EQ(h.calls_to(res_update_model).size(), 1u);
        EXPECT_EQ(h.calls_to(res_update_model)[0].a[0], r);
        ASSERT_EQ(svc->model_draws.size(), 1u);
        EXPECT_EQ(svc->model_draws[0].ot, c.ot);
        EXPECT_EQ(svc->model_draws[0].view, gv_model_view);
        EXPECT_EQ(svc->model_draws[0].record, r);
        // the next call: idle, nothing moves
        h.clear_records();
        h.call(c.pool->walker);
        EXPECT_TRUE(h.call_sequence().empty());
        EXPECT_EQ(s32(r + debris_rec::pos + 4), -5000);
    }
}

TEST_F(Debris, ACulledFragmentIsMovedAndCountedDownButNotDrawn) {
    for (const Pool& p : kPools) {
        SCOPED_TRACE(p.name);
        const uint32_t r = fragment(p, 30, -5000, 10);
        h.write16(r + debris_rec::spin, 11);
        h.write16(r + debris_rec::angles, 0);
        h.clear_records();
        svc->answer(res_test_point_culled, {1});
        h.call(p.walker);
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_test_point_culled}));
        EXPECT_EQ(h.read8(r + debris_rec::life), 29u);
        EXPECT_EQ(s32(r + debris_rec::pos + 4), -4990);
        EXPECT_EQ(s16(r + debris_rec::vel + 2), 17);
        EXPECT_EQ(s16(r + debris_rec::angles), 11);
    }
}

TEST_F(Debris, EveryLiveRecordIsRunInOrder) {
    for (const Pool& p : kPools) {
        SCOPED_TRACE(p.name);
        for (unsigned i = 0; i < p.count; ++i) {
            h.write8(p.rec(i) + debris_rec::life, (i % 3) ? 5 : 0);
            h.write32(p.rec(i) + debris_rec::pos + 4, static_cast<uint32_t>(-5000));
            if (p.a) h.write16(p.rec(i) + debris_rec::floor, 0);
        }
        svc->model_draws.clear();
        h.call(p.walker);
        std::vector<uint32_t> drawn, want;
        for (const auto& d : svc->model_draws) drawn.push_back(d.record);
        for (unsigned i = 0; i < p.count; ++i)
            if (i % 3) want.push_back(p.rec(i));
        EXPECT_EQ(drawn, want);
        EXPECT_EQ(h.read8(p.rec(p.count - 1) + debris_rec::life), (p.count - 1) % 3 ? 4u : 0u);
    }
}

TEST_F(Debris, ResumeEntriesAreExported) {
    expect_exports(*h.modules().back(), {debris_a_walker, {0x8013DF8C, 0x8013DFA0, 0x8013DFC0, 0x8013DFCC, 0x8013DFD4, 0x8013E000}});
    expect_exports(*h.modules().back(), {debris_b_walker, {0x8013FBF8, 0x8013FC0C, 0x8013FC18, 0x8013FC20, 0x8013FC4C}});
}

}  // namespace
