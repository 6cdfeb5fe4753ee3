// setpiece3's object model pass (guest 0x8013DDC4) and model draw (0x8013DB94): the scale by
// phase, the bob, the tint pulse, the cull window and the two draw routes, and the turn and
// squash of the closing sequence.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/setpiece/setpiece3_fixture.h"

namespace sp3test {
namespace {

constexpr uint32_t kPlayerData = 0x80174000;
constexpr uint32_t kColours = 0x80174100;      // a colour block with no colours

class Stage3Model : public Stage3Test {
protected:
    void SetUp() override {
        Stage3Test::SetUp();
        set_view();
        // The scales handed to res_scale_matrix, as they were at the call.
        h.stand_in(
            res_scale_matrix,
            [this](Host& host) {
                const uint32_t v = host.arg(1);
                scales.push_back({s32(v), s32(v + 4), s32(v + 8)});
                host.ret(host.arg(0));
            },
            "res_scale_matrix");
        h.write32(obj(sp3_obj_rec::matrix), kObjMatrix);
        h.write32(obj(sp3_obj_rec::color_block), kColours);
        h.write16(kColours + 8, 0);
        h.write32(gv_player + player_rec::data_ptr, kPlayerData);
        h.write16(kPlayerData + 6, 0x4321);
        h.write32(gv_main + main_rec::ot_ptr, 0x80175000);
        put_object(0, 0, 3000);
        put(obj(sp3_obj_rec::facing), {0, 0, 4096});
        h.write16(obj(sp3_obj_rec::bob_angle), 0);
        h.write8(obj(sp3_obj_rec::hits), 4);
        h.write32(gv_sp3_pulse_tick, 0);
        set(1, 0);
    }
    void set(uint8_t phase, int32_t countdown, uint8_t end_seq = 0, uint8_t end_stage = 2, uint16_t squash = 0) {
        h.write8(gv_sp3_ctl + sp3_ctl_rec::phase, phase);
        h.write32(gv_sp3_ctl + sp3_ctl_rec::countdown, static_cast<uint32_t>(countdown));
        h.write8(gv_sp3_ctl + sp3_ctl_rec::end_seq, end_seq);
        h.write8(gv_sp3_ctl + sp3_ctl_rec::end_stage, end_stage);
        h.write16(gv_sp3_ctl + sp3_ctl_rec::end_squash, squash);
    }
    struct V3 {
        int32_t x, y, z;
        bool operator==(const V3& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    psxhost::Recorded<V3> scales{"the scales applied"};
};

// The scale by phase (c = countdown), and phase 3's vanishing from a countdown of 8.
struct ScaleCase {
    const char* name;
    uint8_t phase;
    int32_t countdown;
    bool drawn;
    int32_t xz, y;
    bool bob;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class Stage3Scale : public Stage3Model, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(Stage3Scale, ScaleByPhase) {
    const ScaleCase& c = GetParam();
    set(c.phase, c.countdown);
    h.write32(gv_sp3_pulse_tick, 5);
    h.call(kModelPass, {gv_sp3_obj});
    if (!c.drawn) {
        EXPECT_TRUE(calls(kModelDraw).empty());
        EXPECT_EQ(h.read16(obj(sp3_obj_rec::bob_angle)), 0u);
        EXPECT_EQ(h.read32(gv_sp3_pulse_tick), 5u);
        return;
    }
    ASSERT_EQ(scales.size(), 1u);
    EXPECT_EQ(scales[0], (V3{c.xz, c.y, c.xz}));
    EXPECT_EQ(h.read16(obj(sp3_obj_rec::bob_angle)), c.bob ? 68u : 0u);
    EXPECT_TRUE(calls(res_sin).empty() != c.bob);
    EXPECT_EQ(h.read32(gv_sp3_pulse_tick), 6u);
    EXPECT_EQ(s32(obj(sp3_obj_rec::pos_y)), 0) << "restored";
}

INSTANTIATE_TEST_SUITE_P(
    Phases, Stage3Scale,
    ::testing::Values(ScaleCase{"Phase1", 1, 0, true, 0x1CCC, 0x1CCC, true},
                      ScaleCase{"Phase0x13", 0x13, 0, true, 0x1800, 0x1800, true},
                      ScaleCase{"Phase2", 2, 5, true, 8192 - 1280, 8192 + 1280, true},
                      ScaleCase{"Phase4", 4, 3, true, 1024 + 768, 32768 - 3072, true},
                      ScaleCase{"Phase3Count7", 3, 7, true, 8192 - 7168, 8192 + 28672, true},
                      ScaleCase{"Phase3CountMinus2", 3, -2, true, 8192 + 2048, 8192 - 8192, true},
                      ScaleCase{"Phase3Count8Hidden", 3, 8, false, 0, 0, false},
                      ScaleCase{"Phase18", 18, 0, true, 0x1CCC, 0x1CCC, true},
                      ScaleCase{"Phase20", 20, 0, true, 4096, 4096, false},
                      ScaleCase{"Phase26", 26, 0, true, 4096, 4096, false}),
    [](const ::testing::TestParamInfo<ScaleCase>& i) { return std::string(i.param.name); });

// The bob: the angle keeps its sign, and the object is drawn raised by sin >> 6 and then
// put back.
TEST_F(Stage3Model, BobKeepsTheSignAndRestoresY) {
    h.write16(obj(sp3_obj_rec::bob_angle), static_cast<uint16_t>(-100));
    put_object(0, 200, 3000);
    h.call(kModelPass, {gv_sp3_obj});
    EXPECT_EQ(s16(obj(sp3_obj_rec::bob_angle)), -32);
    ASSERT_EQ(draw->projections.size(), 1u);
    const int32_t s = static_cast<int32_t>(std::lround(4096.0 * std::sin(2.0 * 3.14159265358979323846 * (4096 - 32) / 4096.0)));
    EXPECT_EQ(draw->projections[0].y, 200 + (s >> 6));
    EXPECT_EQ(s32(obj(sp3_obj_rec::pos_y)), 200);
    // 4060 + 68 wraps to 32.
    h.write16(obj(sp3_obj_rec::bob_angle), 4060);
    h.call(kModelPass, {gv_sp3_obj});
    EXPECT_EQ(s16(obj(sp3_obj_rec::bob_angle)), 32);
}

// The tint by hits left and the pulse tick; the colour route gets it.
TEST_F(Stage3Model, TintPulsesOnceTwoHitsOrFewerRemain) {
    struct Case {
        uint8_t hits;
        uint32_t tick, tint;
    };
    for (const Case& c : {Case{2, 0, 0x10000}, Case{2, 7, 0x10070}, Case{2, 8, 0x10070}, Case{2, 15, 0x10000},
                          Case{2, 16, 0x10000}, Case{2, 0x1B, 0x10040}, Case{1, 3, 0x10060}, Case{1, 4, 0x10060},
                          Case{0, 7, 0x10000}, Case{0, 2, 0x10040}, Case{3, 5, 0}, Case{4, 5, 0}}) {
        h.clear_records();
        h.write8(obj(sp3_obj_rec::hits), c.hits);
        h.write32(gv_sp3_pulse_tick, c.tick);
        h.call(kModelPass, {gv_sp3_obj});
        const auto d = calls(kColourDraw);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].arg(3), c.tint) << int(c.hits) << " " << c.tick;
        EXPECT_EQ(h.read32(gv_sp3_pulse_tick), (c.tick + 1) & 0xFF);
    }
    h.write32(gv_sp3_pulse_tick, 0xFF);
    h.call(kModelPass, {gv_sp3_obj});
    EXPECT_EQ(h.read32(gv_sp3_pulse_tick), 0u);
}

// The cull window: screen x -128..512, y -128..440, depth 1..4096 (z + 1000 over 4).
struct CullCase {
    const char* name;
    int32_t x, y, z;
    bool drawn;
};
void PrintTo(const CullCase& c, std::ostream* os) { *os << c.name; }

class Stage3Cull : public Stage3Model, public ::testing::WithParamInterface<CullCase> {};

TEST_P(Stage3Cull, DrawsInsideTheWindowOnly) {
    const CullCase& c = GetParam();
    set(20, 0);
    put_object(c.x, c.y, c.z);
    h.write32(0x80176000, 4096);
    h.write32(0x80176004, 4096);
    h.write32(0x80176008, 4096);
    EXPECT_EQ(h.call(kModelDraw, {gv_sp3_obj, 0x80176000, 0}), c.drawn ? 0u : 1u);
    EXPECT_EQ(calls(res_make_model_matrix).size(), c.drawn ? 1u : 0u);
    EXPECT_EQ(calls(kColourDraw).size(), c.drawn ? 1u : 0u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

INSTANTIATE_TEST_SUITE_P(
    Window, Stage3Cull,
    ::testing::Values(CullCase{"Left", -128, 0, 0, true}, CullCase{"LeftOut", -129, 0, 0, false},
                      CullCase{"Right", 512, 0, 0, true}, CullCase{"RightOut", 513, 0, 0, false},
                      CullCase{"Top", 0, -128, 0, true}, CullCase{"TopOut", 0, -129, 0, false},
                      CullCase{"Bottom", 0, 440, 0, true}, CullCase{"BottomOut", 0, 441, 0, false},
                      CullCase{"Far", 0, 0, 15384, true}, CullCase{"FarOut", 0, 0, 15388, false},
                      CullCase{"Near", 0, 0, -996, true}, CullCase{"NearOut", 0, 0, -997, false}),
    [](const ::testing::TestParamInfo<CullCase>& i) { return std::string(i.param.name); });

// The draw route: the resident route in phases 2..4 and in the closing sequence, else the
// scene library's colour draw with the tint.
TEST_F(Stage3Model, DrawRoutes) {
    struct Case {
        uint8_t phase;
        int32_t countdown;
        uint8_t end_seq;
        bool resident;
    };
    for (const Case& c : {Case{1, 0, 0, false}, Case{2, 0, 0, true}, Case{3, 0, 0, true}, Case{4, 0, 0, true},
                          Case{5, 0, 0, false}, Case{20, 0, 0, false}, Case{21, 0, 1, true}}) {
        h.clear_records();
        sp->calls.clear();
        draw->prepared.clear();
        draw->updated.clear();
        set(c.phase, c.countdown, c.end_seq);
        h.write8(obj(sp3_obj_rec::hits), 2);
        h.call(kModelPass, {gv_sp3_obj});
        ASSERT_EQ(draw->prepared.size(), 1u);
        EXPECT_EQ(draw->prepared[0].mode, 3u);
        EXPECT_EQ(draw->updated, (std::vector<uint32_t>{gv_sp3_obj}));
        const auto pe = sp->of(res_prepare_draw_e), de = sp->of(res_draw_model_e);
        EXPECT_EQ(pe.size(), c.resident ? 1u : 0u) << int(c.phase);
        EXPECT_EQ(de.size(), c.resident ? 1u : 0u);
        EXPECT_EQ(calls(kColourDraw).size(), c.resident ? 0u : 1u);
        if (c.resident) {
            EXPECT_EQ(pe[0].args[0], gv_model_view);
            EXPECT_EQ(pe[0].args[1], 0x4321u);
            EXPECT_EQ(std::vector<uint32_t>(de[0].args.begin(), de[0].args.begin() + 3),
                      (std::vector<uint32_t>{0x80175000, gv_model_view, gv_sp3_obj}));
        } else {
            const auto d = calls(kColourDraw)[0];
            EXPECT_EQ(d.arg(0), 0x80175000u);
            EXPECT_EQ(d.arg(1), gv_model_view);
            EXPECT_EQ(d.arg(2), gv_sp3_obj);
        }
    }
}

// The closing sequence turns the facing by 113 per drawn frame; after its last stage the
// matrix is squashed as well and the facing turns twice.
TEST_F(Stage3Model, ClosingTurnAndSquash) {
    const double a = 2.0 * 3.14159265358979323846 * 113 / 4096.0;
    const int32_t c = static_cast<int32_t>(std::lround(4096 * std::cos(a))), s = static_cast<int32_t>(std::lround(4096 * std::sin(a)));
    auto turn = [c, s](const Xyz& v) {
        return Xyz{static_cast<int16_t>((c * v.x + s * v.z) >> 12), v.y, static_cast<int16_t>((-s * v.x + c * v.z) >> 12)};
    };
    set(26, 0, 1, 1);
    h.call(kModelPass, {gv_sp3_obj});
    const Xyz once = turn({0, 0, 4096});
    EXPECT_EQ(get(obj(sp3_obj_rec::facing)), once);
    ASSERT_EQ(scales.size(), 1u);
    EXPECT_EQ(calls(res_rotate_matrix_y).at(0).arg(0), 113u);

    scales.clear();
    set(26, 0, 1, 0, 32);
    h.call(kModelPass, {gv_sp3_obj});
    EXPECT_EQ(get(obj(sp3_obj_rec::facing)), turn(turn(once)));
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_EQ(scales[0], (V3{4096, 4096, 4096}));
    EXPECT_EQ(scales[1], (V3{0, 36864, 0}));
    const auto m = calls(res_memset);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].arg(1), 0u);
    EXPECT_EQ(m[0].arg(2), 16u);

    // Culled: no turn in that frame.
    scales.clear();
    put_object(5000, 0, 3000);
    const Xyz before = get(obj(sp3_obj_rec::facing));
    h.call(kModelPass, {gv_sp3_obj});
    EXPECT_EQ(get(obj(sp3_obj_rec::facing)), before);
    EXPECT_TRUE(scales.empty());
}

}  // namespace
}  // namespace sp3test
