// The 20-state actor's look: the model selection by animation (with animation 10's blink)
// and the effect emitter's puffs in front of the attached object.
#include <cstdint>
#include <vector>

#include "guest/area08/burst08.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area08/burst08_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace area08;
using namespace burst08test;

namespace {

constexpr uint32_t kAttached = 0x801E0000;

class Look : public Burst08Test {
protected:
    void SetUp() override {
        Burst08Test::SetUp();
        record_points(res_spawn_effect, 1, &puffs);
        h.write8(actor + actor_rec::work_dd, 0xFF);
        set16(kAttached, 500);
        set16(kAttached + 2, -700);
        set16(kAttached + 4, 900);
        set16(actor + actor_rec::work_vec, 4096);
        set16(actor + actor_rec::work_vec + 4, 0);
    }
    void count(uint32_t n) { h.write32(gv_main + main_rec::frame_count, n); }
    uint8_t model() { return h.read8(actor + actor_rec::work_dd); }
    psxhost::Recorded<uint32_t> models_set() const { return args_of(res_set_object_model, 1); }
    uint32_t emit() { return h.call(effect_emitter, {actor, kAttached}); }
    Recorded<PointCall> puffs{"the puffs spawned"};
};

TEST_F(Look, ExportsBothRoutinesWithTheirReturnPoints) {
    expect_exports(*module, {model_select, {0x8013D9D4}});
    expect_exports(*module, {effect_emitter, {0x8013D8F4}});
}

TEST_F(Look, FirstFrameAfterSetUpAlwaysSetsAModel) {
    set_anim(0, 0);
    run(model_select);
    EXPECT_EQ(models_set(), (std::vector<uint32_t>{9}));
    EXPECT_EQ(model(), 9);
    EXPECT_EQ(h.calls_to(res_set_object_model)[0].arg(0), actor);
    h.clear_records();
    run(model_select);
    EXPECT_TRUE(models_set().empty()) << "the same model again: no call";
}

TEST_F(Look, ModelByAnimationWithTheBlinkInAnimation10) {
    const struct {
        uint8_t anim;
        uint16_t frame;
        uint32_t count;
        uint8_t model;
    } cases[] = {
        {4, 400, 5, 157},      {10, 1020, 0, 9},      {10, 1021, 0, 157},    {10, 1021, 2, 157},
        {10, 1021, 3, 9},      {10, 1021, 5, 9},      {10, 1021, 6, 157},    {10, 1040, 0xFFFFFFFF, 9},
        {10, 1040, 0xFFFFFFFD, 157}, {10, 1000, 1, 9}, {10, 900, 1, 9},      {6, 600, 0, 158},
        {8, 800, 0, 158},      {12, 1200, 4, 158},    {0, 0, 0, 9},          {2, 200, 1, 9},
        {5, 500, 1, 9},        {7, 700, 1, 9},        {9, 900, 1, 9},        {11, 1100, 1, 9},
        {16, 1600, 1, 9},      {19, 1900, 2, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " " << c.frame << " " << c.count);
        h.write8(actor + actor_rec::work_dd, 0xFF);
        set_anim(c.anim, c.frame);
        count(c.count);
        h.clear_records();
        run(model_select);
        EXPECT_EQ(models_set(), (std::vector<uint32_t>{c.model}));
        EXPECT_EQ(model(), c.model);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(frame(), c.frame);
    }
}

// Past first + 20 the blink changes the model every three frames, one call at each change.
TEST_F(Look, BlinkCallsOnlyAtEachChange) {
    set_anim(10, 1030);
    std::vector<uint32_t> all;
    for (uint32_t n = 0; n < 12; ++n) {
        count(n);
        h.clear_records();
        run(model_select);
        for (uint32_t m : models_set()) all.push_back(n * 1000 + m);
    }
    EXPECT_EQ(all, (std::vector<uint32_t>{157, 3009, 6157, 9009}));
}

TEST_F(Look, LeapModelKeptAcrossItsAnimations) {
    set_anim(6, 600);
    run(model_select);
    for (uint8_t a : {8, 12, 6}) {
        set_anim(a, 100 * a);
        h.clear_records();
        run(model_select);
        EXPECT_TRUE(models_set().empty()) << int(a);
        EXPECT_EQ(model(), 158);
    }
}

// Five puffs at the start of each period: 15 frames in animation 2, 60 in 4, 30 otherwise.
TEST_F(Look, PuffsOnTheFirstFiveFramesOfEachPeriod) {
    const struct {
        uint8_t anim;
        uint32_t frames;
        std::vector<uint32_t> puffed;
    } cases[] = {
        {2, 30, {0, 1, 2, 3, 4, 15, 16, 17, 18, 19}},
        {4, 120, {0, 1, 2, 3, 4, 60, 61, 62, 63, 64}},
        {0, 60, {0, 1, 2, 3, 4, 30, 31, 32, 33, 34}},
        {3, 35, {0, 1, 2, 3, 4, 30, 31, 32, 33, 34}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.anim));
        set_anim(c.anim, 0);
        std::vector<uint32_t> got;
        for (uint32_t n = 0; n < c.frames; ++n) {
            count(n);
            puffs.clear();
            const uint16_t before = seed2();
            emit();
            if (!puffs.empty()) got.push_back(n);
            EXPECT_EQ(seed2(), seeddraws::advance(before, puffs.empty() ? 0 : 3)) << n;
        }
        EXPECT_EQ(got, c.puffed);
    }
}

TEST_F(Look, FrameCountTakenUnsigned) {
    const struct {
        uint8_t anim;
        bool puff;
    } cases[] = {{0, false}, {2, true}, {4, false}};
    count(0xFFFFFFFF);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.anim));
        set_anim(c.anim, 0);
        puffs.clear();
        emit();
        EXPECT_EQ(puffs.size(), c.puff ? 1u : 0u);
    }
}

// The puff stands 150 ahead along work_vec, scattered by (5 b) >> 6 of three draws.
TEST_F(Look, PuffPointAheadOfTheAttachedObject) {
    const struct {
        int16_t wx, wz;
        int32_t ax, az;   // 75 w >> 11
    } cases[] = {{4096, 0, 150, 0}, {-4096, 4096, -150, 150}, {-1, 1, -1, 0}, {2896, -2896, 106, -107}};
    count(60);
    set_anim(0, 0);
    for (const auto& c : cases) {
        for (uint16_t s0 : {0x0000, 0xFFFF, 0x8123}) {
            SCOPED_TRACE(testing::Message() << c.wx << " " << c.wz << " " << s0);
            set16(actor + actor_rec::work_vec, c.wx);
            set16(actor + actor_rec::work_vec + 4, c.wz);
            h.write16(gv_rand_seed2, s0);
            puffs.clear();
            emit();
            ASSERT_EQ(puffs.size(), 1u);
            uint16_t s = s0;
            int32_t r[3];
            for (int& v : r) {
                s = seeddraws::advance(s);
                v = (5 * (s >> 8)) >> 6;
                EXPECT_LE(v, 19);
            }
            EXPECT_EQ(puffs[0].args[0], puff_effect);
            EXPECT_EQ(puffs[0].x, 500 + c.ax - 10 + r[0]);
            EXPECT_EQ(puffs[0].y, -700 + 40 + r[1]);
            EXPECT_EQ(puffs[0].z, 900 + c.az - 10 + r[2]);
        }
    }
}

}  // namespace
