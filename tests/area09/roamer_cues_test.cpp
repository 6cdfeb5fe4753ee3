// The roamer's footfall cues: the point transform, the dust puff, the footfall dust by
// animation and frame, the frame cue and the footsteps.
#include <cstdint>
#include <tuple>
#include <vector>

#include "guest/area09/roamer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area09/roamer_fixture.h"

using namespace area09test;

namespace {

constexpr uint32_t kPoint = 0x801E0000;   // a point record of the test's

using Puff = std::tuple<uint32_t, int32_t, int32_t>;   // k, local x, local z

class RoamerCues : public RoamerTest {
protected:
    std::vector<Puff> puffs() const {
        std::vector<Puff> v;
        for (const auto& c : h.calls_to(roamer_dust_puff)) {
            EXPECT_EQ(c.arg(0), actor);
            v.emplace_back(c.arg(1), static_cast<int32_t>(c.arg(2)), static_cast<int32_t>(c.arg(3)));
        }
        return v;
    }
    void at_offset(uint8_t anim_no, int32_t d) {
        set_anim(anim_no, static_cast<uint16_t>(first_frame(anim_no) + d));
    }
};

TEST_F(RoamerCues, PointToWorldTurnsByTheFacing) {
    const struct {
        int16_t wx, wz;
        int32_t px, py, pz;     // the actor's position
        int16_t x, y, z;        // the local point
        int16_t wx_out, wy_out, wz_out;
    } cases[] = {
        {4096, 0, 1000, -500, 2000, 190, 0, 230, 1230, -500, 2190},
        {0, 4096, 1000, -500, 2000, 190, 0, 230, 810, -500, 2230},
        {4095, 0, 0, 0, 0, 0, 7, -110, -110, 7, 0},
        {4095, 0, 0, 0, 0, 0, 7, 110, 109, 7, 0},
        {0, 4095, 0, 0, 0, -110, 0, 0, 110, 0, 0},
        {-4096, 0, 0x12345, 0x10000, -0x10000, 190, -50, 230, 0x2345 - 230, -50, -190},
        {2896, 2896, 100, 200, 300, -100, 10, 100, 100 + 70 + 71, 210, 300 + 70 - 71},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wx << " " << c.wz << " " << c.x << " " << c.z);
        set16(actor + actor_rec::work_vec, c.wx);
        set16(actor + actor_rec::work_vec + 4, c.wz);
        put3(actor + actor_rec::pos, c.px, c.py, c.pz);
        set16(kPoint, c.x);
        set16(kPoint + 2, c.y);
        set16(kPoint + 4, c.z);
        set16(kPoint + 6, 0x7777);
        run(roamer_point_to_world, {kPoint});
        EXPECT_EQ(s16(kPoint), c.wx_out);
        EXPECT_EQ(s16(kPoint + 2), c.wy_out);
        EXPECT_EQ(s16(kPoint + 4), c.wz_out);
        EXPECT_EQ(h.read16(kPoint + 6), 0x7777u);
        EXPECT_EQ(data_writes(), (std::vector<uint32_t>{kPoint, kPoint + 2, kPoint + 4}));
    }
}

TEST_F(RoamerCues, DustPuffSinksAndFallsBackStepByStep) {
    for (uint32_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        run(roamer_dust_puff, {k, static_cast<uint32_t>(-190), 230});
        ASSERT_EQ(svc->effects->spawned.size(), 1u);
        const auto& e = svc->effects->spawned[0];
        EXPECT_EQ(e.kind, 5u);
        // Facing +x: local z ahead along x, local x along z.
        EXPECT_EQ(e.x, 1000 + 230 - 20 * static_cast<int32_t>(k));
        EXPECT_EQ(e.y, -500 - 50 + 20 * static_cast<int32_t>(k));
        EXPECT_EQ(e.z, 2000 - 190);
        EXPECT_EQ(h.calls_to(roamer_point_to_world).size(), 1u);
    }
}

TEST_F(RoamerCues, DustByAnimationAndWindow) {
    const Puff w1a{0, 190, -110}, w1b{0, -190, 230};
    auto k = [](Puff p, uint32_t step) { std::get<0>(p) = step; return p; };
    const struct {
        uint8_t anim;
        int32_t d;
        std::vector<Puff> want;
    } cases[] = {
        {1, 3, {}},
        {1, 4, {w1a, w1b}},
        {1, 8, {k(w1a, 4), k(w1b, 4)}},
        {1, 9, {}},
        {1, 16, {}},
        {1, 17, {{0, -190, -110}, {0, 190, 230}}},
        {1, 21, {{4, -190, -110}, {4, 190, 230}}},
        {1, 22, {}},
        {1, -1, {}},
        {2, 69, {}},
        {2, 70, {{0, -190, 230}, {0, 190, 230}}},
        {2, 74, {{4, -190, 230}, {4, 190, 230}}},
        {2, 75, {}},
        {2, 4, {}},
        {4, 0, {{0, -190, 230}, {0, 190, 230}, {0, -190, -110}, {0, 190, -110}}},
        {4, 33, {{0, -190, 230}, {0, 190, 230}, {0, -190, -110}, {0, 190, -110}}},
        {4, -5, {{0, -190, 230}, {0, 190, 230}, {0, -190, -110}, {0, 190, -110}}},
        {0, 4, {}},
        {3, 4, {}},
        {5, 4, {}},
        {7, 70, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "animation " << int(c.anim) << " offset " << c.d);
        at_offset(c.anim, c.d);
        run(roamer_footfall_dust);
        EXPECT_EQ(puffs(), c.want);
        EXPECT_EQ(svc->effects->spawned.size(), c.want.size());
    }
}

TEST_F(RoamerCues, FrameCueAtEitherOffset) {
    const struct {
        int32_t d;
        uint32_t a1, a2;
        std::vector<uint32_t> sounds;
    } cases[] = {
        {16, 16, 46, {172}}, {46, 16, 46, {173}}, {17, 16, 46, {}}, {45, 16, 46, {}},
        {5, 5, 5, {172}}, {-1, static_cast<uint32_t>(-1), 3, {172}}, {-1, 0xFFFF, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << " " << c.a1 << " " << c.a2);
        at_offset(1, c.d);
        run(roamer_frame_cue, {c.a1, c.a2});
        EXPECT_EQ(sounds(), c.sounds);
        for (const auto& s : svc->of(res_play_actor_sound)) EXPECT_EQ(s.args[0], actor);
    }
}

TEST_F(RoamerCues, FootstepsOfTheWalkingAnimations) {
    const struct {
        uint8_t anim;
        int32_t d;
        std::vector<uint32_t> sounds;
        bool cue;                  // the frame cue called
    } cases[] = {
        {0, 16, {172}, true}, {0, 46, {173}, true}, {0, 5, {}, true},
        {1, 5, {172}, true}, {1, 18, {173}, true}, {1, 16, {}, true}, {1, -3, {}, true},
        {2, 16, {}, false}, {4, 5, {}, false}, {7, 18, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "animation " << int(c.anim) << " offset " << c.d);
        at_offset(c.anim, c.d);
        run(roamer_footsteps);
        EXPECT_EQ(sounds(), c.sounds);
        const auto cue = h.calls_to(roamer_frame_cue);
        ASSERT_EQ(cue.size(), c.cue ? 1u : 0u);
        if (c.cue) {
            EXPECT_EQ(cue[0].arg(1), c.anim == 0 ? 16u : 5u);
            EXPECT_EQ(cue[0].arg(2), c.anim == 0 ? 46u : 18u);
        }
    }
}

}  // namespace
