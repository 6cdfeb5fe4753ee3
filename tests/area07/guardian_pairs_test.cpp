// The guardian's paired effects and its target step, with their exports.
#include "tests/area07/guardian_fx_fixture.h"
#include "tests/support/export_checks.h"

namespace area07test {
namespace {

using namespace area07;
using Effect = psxhost::EffectService::Effect;

constexpr uint32_t kRecord = 0x801E0000;             // an offset record of the test's own

class GuardianPairs : public GuardianFxTest {
protected:
    void face(int16_t wx, int16_t wz) {
        set16(guardian + actor_rec::work_vec, wx);
        set16(guardian + actor_rec::work_vec + 4, wz);
    }
    psxhost::Recorded<Effect> effects() const { return svc->effects->spawned; }
    static Effect fx(uint32_t kind, int32_t x, int32_t y, int32_t z) {
        return {kind, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
    }
};

// The offset (s, u, f) in the guardian's frame becomes the point beside it, each sum modulo
// 65536 from the position's low halves; a2 and a3 are left with u and f wx.
TEST_F(GuardianPairs, OffsetToPointInTheGuardiansFrame) {
    struct Case {
        int32_t x, y, z;
        int16_t wx, wz;
        int16_t s, u, f;
        int16_t px, py, pz;
    };
    const Case cases[] = {
        {1000, -200, 3000, 4096, 0, 100, 50, 20, 1020, -250, 2900},     // facing +x: side is -z
        {1000, -200, 3000, 0, 4096, 100, 50, 20, 1100, -250, 3020},     // facing +z: side is +x
        {0, 0, 0, -4096, 0, 7, 0, 9, -9, 0, 7},
        {0, 0, 0, 1, 1, 0, 0, -1, -1, 0, -1},                           // (-1 x 1) >> 12 = -1
        {0x7FF0, 0, 0, 0, 4096, 0x20, 0, 0, -0x7FF0, 0, 0},             // 0x8010 wraps to a negative s16
        {0x00012345, 0x00010010, 0, 0, 0, 0, 0x20, 0, 0x2345, -0x10, 0}, // low halves only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wx << "," << c.wz << " s " << c.s << " u " << c.u << " f " << c.f);
        set_pos(c.x, c.y, c.z);
        face(c.wx, c.wz);
        set16(kRecord, c.s);
        set16(kRecord + 2, c.u);
        set16(kRecord + 4, c.f);
        h.call(offset_point, {guardian, kRecord});
        EXPECT_EQ(get16(kRecord), c.px);
        EXPECT_EQ(get16(kRecord + 2), c.py);
        EXPECT_EQ(get16(kRecord + 4), c.pz);
        EXPECT_EQ(h.reg(psxhost::reg::a2), static_cast<uint16_t>(c.u));
        EXPECT_EQ(h.reg(psxhost::reg::a3), static_cast<uint32_t>(c.f * c.wx));
    }
}

// The pair: +s first, then -s, both of the caller's kind at the guardian's current frame.
TEST_F(GuardianPairs, MirroredPairSpawnsPlusSideFirst) {
    set_pos(500, 0, -500);
    face(0, 4096);
    call_keeping(effect_pair, {30, 10, 5, 9});
    EXPECT_EQ(effects(), (std::vector<Effect>{fx(9, 530, -10, -495), fx(9, 470, -10, -495)}));
    const auto spawns = h.calls_to(res_spawn_effect);
    ASSERT_EQ(spawns.size(), 2u);
    EXPECT_EQ(spawns[0].arg(1), psxhost::kDefaultStackTop - 48 + 16) << "the record in the pair's frame";
    forget();
    call_keeping(effect_pair, {0, 10, 0, 5});
    EXPECT_EQ(effects(), (std::vector<Effect>{fx(5, 500, -10, -500), fx(5, 500, -10, -500)})) << "s = 0: one point";
}

// The step pair: s = 0x104 + 50 i, u = 0x1F4 - 10 i, f = -20, kind 5; i from a1's low half.
TEST_F(GuardianPairs, StepPairWidensAndSinks) {
    struct Case {
        uint32_t a1;
        int16_t s, u;
    };
    const Case cases[] = {{1, 310, 490}, {4, 460, 460}, {9, 710, 410}, {0, 260, 500}, {0x10002, 360, 480},
                          {0xFFFF, 210, 510}};
    set_pos(0, 0, 0);
    face(4096, 0);                                    // forward +x, side -z
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a1);
        forget();
        call_keeping(step_pair, {c.a1});
        EXPECT_EQ(effects(), (std::vector<Effect>{fx(5, -20, -c.u, -c.s), fx(5, -20, -c.u, c.s)}));
    }
}

// The animation-start pair: k = frame - first; k <= 4 spawns (negative too), sound 0x82
// before the pair at k = 1.
TEST_F(GuardianPairs, AnimationStartPairInTheFirstFiveFrames) {
    struct Case {
        uint16_t frame;
        bool spawns;
        bool sound;
        int16_t s, u;
    };
    const Case cases[] = {
        {30, true, false, 260, 400}, {31, true, true, 310, 390}, {34, true, false, 460, 360},
        {35, false, false, 0, 0},    {29, true, false, 210, 410}, {24, true, false, -40, 460},
        {0xFFFF, true, false, -1290, 710},   // k = s16(0xFFFF - 30) = -31
    };
    set_anims({{0, 0}, {0, 0}, {30, 60}});
    h.write8(guardian + actor_rec::anim, 2);
    set_pos(0, 0, 0);
    face(4096, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        forget();
        h.write16(guardian + actor_rec::anim_frame, c.frame);
        call_keeping(anim_start_pair);
        EXPECT_EQ(sounds(), c.sound ? std::vector<uint32_t>{0x82} : std::vector<uint32_t>{});
        if (!c.spawns) {
            EXPECT_TRUE(effects().empty());
            EXPECT_TRUE(h.calls_to(effect_pair).empty());
            continue;
        }
        EXPECT_EQ(effects(), (std::vector<Effect>{fx(5, -20, -c.u, -c.s), fx(5, -20, -c.u, c.s)}));
        if (c.sound) {
            const auto seq = callees();
            EXPECT_EQ(seq.at(0), res_play_actor_sound) << "the sound before the pair";
        }
    }
}

// The target step: a settled target answers 1 and nothing moves; otherwise the guardian runs
// speed >> 3 along its facing and throws the pair up when the step is over 10.
TEST_F(GuardianPairs, TargetStepRunsUntilTheTargetIsSettled) {
    struct Case {
        uint32_t picked;
        int16_t speed;
        int16_t wx, wz;
        int32_t dx, dz;
        bool pair;
    };
    const Case cases[] = {
        {1, 0x410, 4096, 0, 0, 0, false},
        {7, 0x410, 4096, 0, 0, 0, false},             // any non-zero answer
        {0, 80, 4096, 0, 10, 0, false},               // step 10: no pair
        {0, 88, 4096, 0, 11, 0, true},                // step 11
        {0, 0x2A8, 0, -4096, 0, -85, true},
        {0, -1, 4096, 4096, -1, -1, false},           // backwards, never a pair
        {0, 0x410, 2896, 2896, 91, 91, true},         // (130 x 2896) >> 12
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picked << " speed " << c.speed);
        forget();
        set_pos(0x00020000, 77, -0x00020000);
        face(c.wx, c.wz);
        set16(guardian + actor_rec::speed, c.speed);
        svc->answer(res_pick_actor_target, {c.picked});
        const uint32_t v0 = call_keeping(target_step, {0x1FFF6});
        const auto picks = svc->of(res_pick_actor_target);
        ASSERT_EQ(picks.size(), 1u);
        EXPECT_EQ(picks[0].args[1], 0u);
        EXPECT_EQ(picks[0].args[2], 0u);
        EXPECT_EQ(picks[0].args[3], 0xFFFFFFF6u) << "the parameter's low half, signed";
        EXPECT_EQ(v0, c.picked ? 1u : 0u);
        EXPECT_EQ(pos(0), 0x00020000 + c.dx);
        EXPECT_EQ(pos(2), -0x00020000 + c.dz);
        EXPECT_EQ(pos(1), 77);
        if (c.pair) {
            const int16_t x = static_cast<int16_t>(pos(0)), z = static_cast<int16_t>(pos(2));
            auto side = [&](int32_t s) { return fx(5, x + ((s * c.wz) >> 12), 27, z + ((s * -c.wx) >> 12)); };
            EXPECT_EQ(effects(), (std::vector<Effect>{side(180), side(-180)})) << "after the move, 50 above";
        } else {
            EXPECT_TRUE(effects().empty());
        }
    }
}

TEST_F(GuardianPairs, ExportsTheRoutinesWithTheirResumes) {
    using psxhost::expect_exports;
    expect_exports(*module, {offset_point, {}});
    expect_exports(*module, {effect_pair, {0x8013ECBC, 0x8013ECC8, 0x8013ECE4, 0x8013ECF0}});
    expect_exports(*module, {step_pair, {0x8013ED6C}});
    expect_exports(*module, {anim_start_pair, {0x8013EDD4, 0x8013EE24}});
    expect_exports(*module, {target_step, {0x8013F784, 0x8013F7F8}});
}

}  // namespace
}  // namespace area07test
