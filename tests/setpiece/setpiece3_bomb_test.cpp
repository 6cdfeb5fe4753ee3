// setpiece3's bomb: the launch (guest 0x8013E044), the effect-group volley (0x8013DFB0) and
// the per-frame controller (0x8013E120) through the fall, the impact and the landed time.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/setpiece/setpiece3_fixture.h"

namespace sp3test {
namespace {

using B = sp3_bomb_rec;
constexpr uint32_t kPoint = 0x80173000;

class Stage3Bomb : public Stage3Test {
protected:
    uint8_t state() { return static_cast<uint8_t>(h.read8(gv_sp3_bomb + B::state)); }
    uint8_t timer() { return static_cast<uint8_t>(h.read8(gv_sp3_bomb + B::timer)); }
    Xyz pos() { return get(gv_sp3_bomb + B::pos); }
    void arm(uint8_t st, uint8_t t, const Xyz& p, const Xyz& dir, uint8_t flare = 0) {
        h.write8(gv_sp3_bomb + B::state, st);
        h.write8(gv_sp3_bomb + B::timer, t);
        h.write8(gv_sp3_bomb + B::flare_def, flare);
        put(gv_sp3_bomb + B::pos, p);
        put(gv_sp3_bomb + B::dir, dir);
    }
};

TEST_F(Stage3Bomb, LaunchTakesThePointAndAimsAtTheGroundSpot) {
    h.write8(gv_sp3_bomb + B::state, 0);
    h.write8(gv_sp3_bomb + B::timer, 9);
    h.write8(gv_sp3_bomb + B::flare_def, 1);
    put(kPoint + 1, {-256 + 3000, -2560 - 4000, -256});   // an odd address: the copy needs no alignment
    h.write16(kPoint + 7, 0xBEEF);
    h.call(kLaunch, {kPoint + 1, 7, 7, 7});
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(timer(), 0u);
    EXPECT_EQ(h.read8(gv_sp3_bomb + B::flare_def), 0u);
    EXPECT_EQ(pos(), (Xyz{2744, -6560, -256}));
    EXPECT_EQ(get(gv_sp3_bomb + B::launch_pt), (Xyz{2744, -6560, -256}));
    EXPECT_EQ(h.read16(gv_sp3_bomb + B::launch_pt + 6), 0xBEEFu);
    EXPECT_EQ(get(gv_sp3_bomb + B::dir), (Xyz{-2457, 3276, 0})) << "(-3000, 4000, 0) made length 4096";
    const auto n = calls(res_normalize_vector);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].arg(0), gv_sp3_bomb + B::dir);
    EXPECT_EQ(n[0].arg(1), gv_sp3_bomb + B::dir);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Stage3Bomb, LaunchDifferencesWrapAtSixteenBits) {
    psxhost::Recorded<Xyz> handed{"the vectors handed to res_normalize_vector"};
    h.stand_in(res_normalize_vector, [&](Host& host) { handed.push_back(get(host.arg(0))); host.ret(0); }, "normalize");
    h.write8(gv_sp3_bomb + B::state, 0);
    put(kPoint, {32767, -2560, -256});
    h.call(kLaunch, {kPoint});
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], (Xyz{32513, 0, 0}));
}

TEST_F(Stage3Bomb, LaunchIsLostWhileTheBombIsBusy) {
    for (uint8_t st : {1, 2, 7}) {
        arm(st, 30, {1, 2, 3}, {4, 5, 6});
        put(kPoint, {100, -5000, 100});
        h.clear_records();
        h.call(kLaunch, {kPoint});
        EXPECT_TRUE(h.writes_in(gv_sp3_bomb, gv_sp3_bomb + B::size).empty()) << int(st);
        EXPECT_TRUE(calls(res_normalize_vector).empty());
    }
}

TEST_F(Stage3Bomb, VolleyAlternatesTheTwoGroups) {
    put(kPoint, {5, 6, 7});
    h.call(kVolley, {kPoint});
    const auto g = sp->of(res_spawn_effect_group);
    ASSERT_EQ(g.size(), 32u);
    for (size_t i = 0; i < g.size(); ++i) {
        EXPECT_EQ(g[i].args[0], i % 2 == 0 ? 0xC9u : 0xCAu);
        EXPECT_EQ(g[i].args[1], kPoint);
        EXPECT_EQ(g[i].args[2], gv_sp3_fx_params);
        EXPECT_EQ(g[i].args[3], 0u);
    }
}

// One falling frame: the move (dir / 32 toward zero), the trail (pos + dir / 16) and the
// impact test on the moved y.
struct FallCase {
    const char* name;
    Xyz pos, dir;
    Xyz moved, trail;
    bool impact;
};
void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }

class Stage3Fall : public Stage3Bomb, public ::testing::WithParamInterface<FallCase> {};

TEST_P(Stage3Fall, MovesTrailsAndTestsTheGround) {
    const FallCase& c = GetParam();
    arm(1, 0, c.pos, c.dir);
    h.call(kBombStep);
    const auto trails = sp->of(res_spawn_effect_group);
    ASSERT_GE(trails.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(trails[i].args[0], 0xC8u);
        EXPECT_EQ(trails[i].points.at(0), point(c.trail));
        EXPECT_EQ(trails[i].args[2], gv_sp3_fx_params);
    }
    if (!c.impact) {
        EXPECT_EQ(pos(), c.moved);
        EXPECT_EQ(state(), 1u);
        EXPECT_EQ(trails.size(), 4u);
        EXPECT_TRUE(sp->of(res_shake_camera).empty());
        return;
    }
    EXPECT_EQ(pos(), (Xyz{c.moved.x, -2688, c.moved.z}));
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(timer(), 65u);
    const uint32_t p = gv_sp3_bomb + B::pos;
    EXPECT_EQ(order_of({res_start_point_effect, res_shake_camera, res_emit_effect, 0x8013D364, kVolley, res_play_sound, 0x8013D89C}),
              (std::vector<uint32_t>{res_start_point_effect, res_shake_camera, res_emit_effect, 0x8013D364, kVolley, res_play_sound,
                                     0x8013D89C}));
    const auto pe = sp->of(res_start_point_effect);
    EXPECT_EQ(std::vector<uint32_t>(pe.at(0).args.begin(), pe.at(0).args.begin() + 4), (std::vector<uint32_t>{p, 1, 0x400, 0}));
    EXPECT_EQ(sp->of(res_shake_camera).at(0).args[0], 2u);
    const auto em = sp->of(res_emit_effect);
    EXPECT_EQ(std::vector<uint32_t>(em.at(0).args.begin(), em.at(0).args.begin() + 5), (std::vector<uint32_t>{p, sp3_bomb_impact_def, 1, 0, 0}));
    EXPECT_EQ(calls(0x8013D364).at(0).arg(0), p);
    EXPECT_EQ(calls(kVolley).at(0).arg(0), p);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0xB1}));
    ASSERT_EQ(bodies->vibrations.size(), 1u);
    EXPECT_EQ(bodies->vibrations[0].strength, 200u);
    EXPECT_EQ(bodies->vibrations[0].duration, 10u);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, Stage3Fall,
    ::testing::Values(
        FallCase{"HighUp", {100, -4000, -100}, {2457, 3276, -31}, {176, -3898, -100}, {329, -3694, -101}, false},
        FallCase{"SmallComponentsStay", {0, -3000, 0}, {31, -31, 15}, {0, -3000, 0}, {1, -3001, 0}, false},
        FallCase{"JustAbove", {0, -2600, 0}, {0, 1248, 0}, {0, -2561, 0}, {0, -2483, 0}, false},
        FallCase{"ExactlyOnTheGround", {0, -2600, -7}, {0, 1280, -33}, {0, -2560, -8}, {0, -2480, -10}, true},
        FallCase{"Below", {40, -2000, 0}, {-4096, 0, 0}, {-88, -2000, 0}, {-344, -2000, 0}, true}),
    [](const ::testing::TestParamInfo<FallCase>& i) { return std::string(i.param.name); });

// The 65 landed frames with the player near: smoke, body radius, flares, the end.
TEST_F(Stage3Bomb, LandedTimeline) {
    const Xyz p{-256, -2688, -256};
    arm(2, 65, p, {0, 4096, 0});
    put_player(-256 + 300, -2560, -256 + 200);      // 300^2 + 200^2 = 130000 <= 147456
    uint16_t s = 0x1234;
    set_seed(s);
    const uint32_t pa = gv_sp3_bomb + B::pos;
    std::vector<unsigned> flare_frames, area_frames, expected_area;
    std::vector<uint32_t> flare_defs;
    for (unsigned f = 1; f <= 66; ++f) {
        bodies->reset();
        const size_t emits = sp->of(res_emit_effect).size(), areas = sp->of(res_start_area_effect).size();
        const size_t puffs = sp->of(res_spawn_puffs).size(), vibs = bodies->vibrations.size();
        h.call(kBombStep);
        if (f == 66) {
            EXPECT_EQ(sp->of(res_spawn_puffs).size(), puffs) << "free again: nothing";
            break;
        }
        const uint32_t t = 66 - f;                          // the timer on entry
        const uint32_t radius = t >= 20 ? 400 : 20 * t;
        s = advance(s);
        const uint32_t first_draw = s >> 9;
        s = advance(s);
        if (((s >> 8) & 3) == 0) expected_area.push_back(f);
        const auto pf = sp->of(res_spawn_puffs);
        ASSERT_EQ(pf.size(), puffs + 2);
        EXPECT_EQ(std::vector<uint32_t>(pf[puffs].args.begin(), pf[puffs].args.begin() + 4),
                  (std::vector<uint32_t>{pa, radius + 112, 5, 0x808080}));
        EXPECT_EQ(std::vector<uint32_t>(pf[puffs + 1].args.begin(), pf[puffs + 1].args.begin() + 4),
                  (std::vector<uint32_t>{pa, radius + first_draw, 1, 0x808080}));
        // The body around the bomb.
        ASSERT_EQ(bodies->links.size(), 1u) << f;
        const uint32_t body = bodies->links[0].body;
        EXPECT_EQ(h.read32(gv_sp3_bomb + B::body), body);
        EXPECT_EQ(bodies->links[0].list, 7u);
        EXPECT_EQ(bodies->links[0].owner, gv_sp3_obj);
        EXPECT_EQ(h.read16(body + body_rec::radius), radius);
        EXPECT_EQ(h.read16(body + body_rec::class_a), 0x401u);
        EXPECT_EQ(h.read16(body + body_rec::class_b), 0x200u);
        if (sp->of(res_emit_effect).size() > emits) {
            flare_frames.push_back(f);
            flare_defs.push_back(sp->of(res_emit_effect).back().args[1]);
            EXPECT_EQ(sp->of(res_spawn_effect_group).size() % 16, 0u);
        }
        if (sp->of(res_start_area_effect).size() > areas) {
            area_frames.push_back(f);
            const auto a = sp->of(res_start_area_effect).back();
            EXPECT_EQ(std::vector<uint32_t>(a.args.begin(), a.args.begin() + 4), (std::vector<uint32_t>{pa, 0, 0x101, 0x1000}));
        }
        ASSERT_EQ(bodies->vibrations.size(), vibs + 1);
        EXPECT_EQ(bodies->vibrations.back().strength, 60u);
        EXPECT_EQ(bodies->vibrations.back().duration, 2u);
        EXPECT_EQ(timer(), t - 1);
        EXPECT_EQ(state(), f == 65 ? 0u : 2u);
    }
    EXPECT_EQ(flare_frames, (std::vector<unsigned>{1, 17, 33, 49}));
    EXPECT_EQ(flare_defs, (std::vector<uint32_t>{sp3_emit_def(1), sp3_emit_def(2), sp3_emit_def(2), sp3_emit_def(2)}));
    EXPECT_EQ(sp->of(res_spawn_effect_group).size(), 64u);
    EXPECT_EQ(area_frames, expected_area);
    EXPECT_FALSE(area_frames.empty());
    ASSERT_EQ(fx->spawned.size(), 1u);
    EXPECT_EQ(fx->spawned[0], (EffectService::Effect{0x112, p.x, p.y, p.z}));
    EXPECT_EQ(audio->played, std::vector<uint32_t>(4, 0xB1));
    EXPECT_EQ(seed(), s);
}

// The body exists only while the player is within 384 units horizontally.
TEST_F(Stage3Bomb, NoBodyWhileThePlayerIsFar) {
    arm(2, 40, {0, -2688, 0}, {0, 0, 0});
    h.write32(gv_sp3_bomb + B::body, 0xDEAD);
    put_player(300, -9000, 241);                 // 90000 + 58081 = 148081 > 147456
    h.call(kBombStep);
    EXPECT_EQ(h.read32(gv_sp3_bomb + B::body), 0u);
    EXPECT_TRUE(bodies->links.empty());
}

TEST_F(Stage3Bomb, OtherStatesAreLeftAlone) {
    for (uint8_t st : {0, 3, 0xFF}) {
        arm(st, 10, {1, 2, 3}, {4, 5, 6});
        h.clear_records();
        h.call(kBombStep);
        EXPECT_TRUE(h.writes_in(0x80000000, 0x801FF000).empty()) << int(st);
        EXPECT_TRUE(h.calls().empty());
    }
}

}  // namespace
}  // namespace sp3test
