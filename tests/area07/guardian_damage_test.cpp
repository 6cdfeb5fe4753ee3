// The guardian's damage effect sequence, its arc effect, arc emission and area effect, and
// the circle effect of its dying state, with their exports.
#include <algorithm>

#include "tests/area07/guardian_fx_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

namespace area07test {
namespace {

using namespace area07;
using seeddraws::advance;

class GuardianDamage : public GuardianFxTest {
protected:
    void SetUp() override {
        GuardianFxTest::SetUp();
        // Fixed answers: an arc point lies 256 along +x and 256 along -z of the guardian.
        h.stand_in_value(res_cos, 4096, "res_cos");
        h.stand_in_value(res_sin, static_cast<uint32_t>(-4096), "res_sin");
    }
    // The effect routines the sequencer called, with their a1 (0 for the area effect).
    struct Fx {
        uint32_t pc, a1;
        bool operator==(const Fx& o) const { return pc == o.pc && a1 == o.a1; }
    };
    std::vector<Fx> sequence() const {
        std::vector<psxhost::CallRecord> all;
        for (uint32_t pc : {arc_effect, arc_emission, area_effect})
            for (const auto& c : h.calls_to(pc)) all.push_back(c);
        std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.seq < b.seq; });
        std::vector<Fx> v;
        for (const auto& c : all) v.push_back({c.pc, c.pc == area_effect ? 0u : c.a[1]});
        return v;
    }
    void seeds(uint16_t a, uint16_t b) {
        h.write16(gv_rand_seed, a);
        h.write16(gv_rand_seed2, b);
    }
    uint16_t seed() { return h.read16(gv_rand_seed); }
    uint16_t seed2() { return h.read16(gv_rand_seed2); }
};

constexpr uint32_t A = arc_effect, B = arc_emission, C = area_effect;

// Nothing in state 21 or on even frames; otherwise the level of hit_timer.
TEST_F(GuardianDamage, SequenceByHitTimer) {
    struct Case {
        uint8_t state;
        uint32_t frame;
        uint8_t hit_timer;
        std::vector<Fx> calls;
        int draws1, draws2;
    };
    const std::vector<Fx> first{{A, 1}, {A, 1}, {A, 0}, {B, 1}, {B, 0}, {C, 0}, {C, 0}};
    const std::vector<Fx> second{{A, 1}, {A, 0}, {B, 1}, {C, 0}};
    const std::vector<Fx> third{{A, 1}, {B, 1}};
    const std::vector<Fx> fourth{{A, 1}};
    const Case cases[] = {
        {4, 1, 0, first, 7, 5},   {4, 1, 4, first, 7, 5},   {4, 1, 5, second, 4, 3}, {4, 1, 9, second, 4, 3},
        {4, 1, 10, third, 2, 2},  {4, 1, 14, third, 2, 2},  {4, 1, 15, fourth, 1, 1}, {4, 1, 19, fourth, 1, 1},
        {4, 1, 20, {}, 0, 0},     {4, 1, 255, {}, 0, 0},    {4, 2, 0, {}, 0, 0},      {21, 1, 0, {}, 0, 0},
        {22, 3, 0, first, 7, 5},  {0, 0xFFFFFFFF, 0, first, 7, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int{c.state} << " frame " << c.frame << " t " << int{c.hit_timer});
        forget();
        seeds(0x1357, 0x2468);
        h.write8(guardian + actor_rec::state, c.state);
        h.write8(guardian + actor_rec::hit_timer, c.hit_timer);
        h.write32(gv_main + main_rec::frame_count, c.frame);
        call_keeping(damage_effects);
        EXPECT_EQ(sequence(), c.calls);
        EXPECT_EQ(seed(), advance(0x1357, c.draws1));
        EXPECT_EQ(seed2(), advance(0x2468, c.draws2));
    }
}

// The arc point: the angle from one draw of gv_rand_seed, the height from gv_rand_seed2.
TEST_F(GuardianDamage, ArcPointsOnTheirArcs) {
    struct Case {
        uint32_t routine;
        uint32_t arc;
        uint8_t r;           // the angle draw's bits 8-15
        int16_t angle2;
        int32_t angle;       // handed to res_cos and res_sin
    };
    const Case cases[] = {
        {A, 1, 0, 0, 0x600},        {A, 1, 255, 0, 0xA00},      {A, 7, 128, 100, 100 + 0x600 + 514},
        {A, 0, 0, 0, 0xC00},        {A, 0, 255, 0, 0x1400 - 4096}, {A, 0, 1, 0x400, 8},
        {B, 1, 255, 0x7FF, 0x7FF + 0xA00 - 4096}, {B, 0, 128, -0x2000, -0x2000 + 0xC00 + 1028},
        {B, 1, 0, -0x1000, -0xA00}, // negative sums keep their sign
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.routine << " arc " << c.arc << " r " << int{c.r});
        forget();
        set_pos(0x00011000, -300, 0x7FF0);
        set16(guardian + actor_rec::angle2, c.angle2);
        const uint16_t s1 = seeddraws::rewind(static_cast<uint16_t>(c.r << 8 | 0x33), 1);
        seeds(s1, 0xA000);
        call_keeping(c.routine, {c.arc});
        const auto cos = h.calls_to(res_cos), sin = h.calls_to(res_sin);
        ASSERT_EQ(cos.size(), 1u);
        ASSERT_EQ(sin.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(cos[0].a[0]), c.angle);
        EXPECT_EQ(static_cast<int32_t>(sin[0].a[0]), c.angle);
        EXPECT_EQ(seed(), advance(s1));
        const uint16_t h2 = advance(0xA000);
        EXPECT_EQ(seed2(), h2);
        const bool effect = c.routine == A;
        const int16_t y = static_cast<int16_t>(-300 - (effect ? (h2 >> 8) + 200 : (h2 >> 9) + 300));
        const psxhost::StageService::Point p{0x1000 + 256, y, static_cast<int16_t>(0x7FF0 - 256)};
        if (effect) {
            ASSERT_EQ(svc->effects->spawned.size(), 1u);
            const auto& e = svc->effects->spawned[0];
            EXPECT_EQ(e.kind, 7u);
            EXPECT_EQ((psxhost::StageService::Point{e.x, e.y, e.z}), p);
        } else {
            const auto e = svc->stage->of(res_emit_at_point);
            ASSERT_EQ(e.size(), 1u);
            EXPECT_EQ(e[0].points.at(0), p);
        }
    }
}

// The area effect unless flags bit 2; the sound when the draw's bits 8-11 are 0.
TEST_F(GuardianDamage, AreaEffectAndItsChanceOfTheSound) {
    struct Case {
        uint32_t flags;
        uint16_t draw;       // the new seed value
        bool area, sound;
    };
    const Case cases[] = {
        {0, 0xF0FF, true, true}, {0, 0x0100, true, false}, {4, 0x0000, false, true}, {4, 0x0800, false, false},
        {0xFFFFFFFB, 0xA5FF, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << c.draw);
        forget();
        h.write32(guardian + actor_rec::flags, c.flags);
        seeds(seeddraws::rewind(c.draw, 1), 0x4444);
        call_keeping(area_effect);
        const auto area = svc->of(res_start_area_effect);
        ASSERT_EQ(area.size(), c.area ? 1u : 0u);
        if (c.area) {
            EXPECT_EQ(area[0].args[0], guardian + actor_rec::aux_point);
            EXPECT_EQ(area[0].args[1], 0u);
            EXPECT_EQ(area[0].args[2], 0u);
            EXPECT_EQ(area[0].args[3], 300u);
        }
        EXPECT_EQ(sounds(), c.sound ? std::vector<uint32_t>{0x5B} : std::vector<uint32_t>{});
        EXPECT_EQ(seed(), c.draw);
        EXPECT_EQ(seed2(), 0x4444u);
    }
}

// Frames that are multiples of 5 or of 17 act, once; the rest draw nothing and call nothing.
TEST_F(GuardianDamage, CircleEffectOnFramesOfFiveOrSeventeen) {
    std::vector<uint32_t> acting;
    for (uint32_t f = 0; f <= 85; ++f) {
        forget();
        seeds(0x7777, 0x1111);
        h.write32(gv_main + main_rec::frame_count, f);
        call_keeping(circle_effect);
        if (!svc->effects->spawned.empty()) acting.push_back(f);
        const bool acts = f % 5 == 0 || f % 17 == 0;
        EXPECT_EQ(svc->effects->spawned.size(), acts ? 1u : 0u) << f;
        EXPECT_EQ(sounds(), acts ? std::vector<uint32_t>{0x4D} : std::vector<uint32_t>{}) << f;
        EXPECT_EQ(seed(), acts ? advance(0x7777, 2) : 0x7777) << f;
        EXPECT_EQ(seed2(), 0x1111u) << f;
    }
    EXPECT_EQ(acting, (std::vector<uint32_t>{0, 5, 10, 15, 17, 20, 25, 30, 34, 35, 40, 45, 50, 51, 55, 60, 65, 68,
                                             70, 75, 80, 85}));
    forget();
    h.write32(gv_main + main_rec::frame_count, 0xFFFFFFFF);   // 5 x 858993459
    call_keeping(circle_effect);
    EXPECT_EQ(svc->effects->spawned.size(), 1u);
}

// The circle's point: the half turn about angle2, 250 + (draw >> 9) above, kind 0x102.
TEST_F(GuardianDamage, CirclePointOnTheHalfTurn) {
    struct Case {
        uint8_t r;
        int16_t angle2;
        int32_t angle;
    };
    const Case cases[] = {{0, 0, 0xC00}, {255, 0, 0x1400 - 4096}, {255, 0x200, 0x600}, {0, -0x1000, -0x400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.r});
        forget();
        set_pos(-100, 0x00010000, 50);
        set16(guardian + actor_rec::angle2, c.angle2);
        const uint16_t s1 = seeddraws::rewind(static_cast<uint16_t>(c.r << 8 | 0x33), 1);
        seeds(s1, 0x2222);
        h.write32(gv_main + main_rec::frame_count, 17);
        call_keeping(circle_effect);
        EXPECT_EQ(static_cast<int32_t>(h.calls_to(res_cos).at(0).a[0]), c.angle);
        const uint16_t second = advance(s1, 2);
        ASSERT_EQ(svc->effects->spawned.size(), 1u);
        const auto& e = svc->effects->spawned[0];
        EXPECT_EQ(e.kind, 0x102u);
        EXPECT_EQ((psxhost::StageService::Point{e.x, e.y, e.z}),
                  (psxhost::StageService::Point{156, static_cast<int16_t>(-((second >> 9) + 250)), -206}));
        EXPECT_EQ(callees(), (std::vector<uint32_t>{res_cos, res_sin, res_spawn_effect, res_play_actor_sound}));
    }
}

TEST_F(GuardianDamage, ExportsTheRoutinesWithTheirResumes) {
    using psxhost::expect_exports;
    expect_exports(*module, {damage_effects, {0x8013F3F4, 0x8013F400, 0x8013F40C, 0x8013F418, 0x8013F424, 0x8013F42C,
                                              0x8013F444, 0x8013F450, 0x8013F45C, 0x8013F464, 0x8013F480, 0x8013F48C,
                                              0x8013F4A4}});
    expect_exports(*module, {arc_effect, {0x8013F140, 0x8013F18C, 0x8013F1AC}});
    expect_exports(*module, {arc_emission, {0x8013F328, 0x8013F374, 0x8013F390}});
    expect_exports(*module, {area_effect, {0x8013F1FC, 0x8013F230}});
    expect_exports(*module, {circle_effect, {0x8013F934, 0x8013F97C, 0x8013F99C, 0x8013F9A8}});
}

}  // namespace
}  // namespace area07test
