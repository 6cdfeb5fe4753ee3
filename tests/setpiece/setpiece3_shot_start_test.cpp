// setpiece3's shot start (guest 0x80140020) and the contact vibration (0x80140794).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/setpiece/setpiece3_phase_fixture.h"

namespace sp3test {
namespace {

class Stage3ShotStart : public Stage3Test {};

// Which record a start takes, by the states of the four, and the seed draws it makes.
struct StartCase {
    const char* name;
    uint8_t states[4];
    int taken;        // -1 = none
};
const StartCase kStarts[] = {
    {"AllFreeTakesTheFirst", {0, 0, 0, 0}, 0},
    {"TheFirstFreeInAddressOrder", {1, 2, 0, 0}, 2},
    {"OnlyTheLast", {1, 2, 9, 0}, 3},
    {"AllBusy", {1, 2, 2, 1}, -1},
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class Stage3ShotStarts : public Stage3ShotStart, public testing::WithParamInterface<StartCase> {};

TEST_P(Stage3ShotStarts, TakesTheFirstFreeRecord) {
    const StartCase& c = GetParam();
    h.fill(gv_sp3_shots, sp3_shot_count * sp3_shot_rec::stride, 0x66);
    for (uint32_t n = 0; n < sp3_shot_count; ++n) h.write8(sp3_shot(n) + sp3_shot_rec::state, c.states[n]);
    const uint16_t s0 = seed_giving(1, 0x12);
    set_seed(s0);
    h.clear_records();
    const uint32_t v0 = h.call(kShotStart);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    if (c.taken < 0) {
        EXPECT_EQ(v0, 1u);
        EXPECT_TRUE(h.writes_in(gv_sp3_shots, gv_sp3_shots + sp3_shot_count * sp3_shot_rec::stride).empty());
        EXPECT_EQ(seed(), s0);
        EXPECT_TRUE(h.call_sequence().empty());
        return;
    }
    EXPECT_EQ(v0, 0u);
    const uint32_t rec = sp3_shot(static_cast<uint32_t>(c.taken));
    const uint16_t d1 = advance(s0), d2 = advance(d1), d3 = advance(d2);
    EXPECT_EQ(h.read8(rec + sp3_shot_rec::state), 1u);
    EXPECT_EQ(h.read8(rec + sp3_shot_rec::age), 0u);
    EXPECT_EQ(h.read32(rec + sp3_shot_rec::body), 0u);
    EXPECT_EQ(h.read32(rec + sp3_shot_rec::orbit_angle), (d1 >> 4) & 0xFF0u);
    EXPECT_EQ(s16(rec + sp3_shot_rec::orbit_rate), static_cast<int16_t>(((d2 >> 2) & 0xC0) - 96));
    EXPECT_EQ(h.read32(rec + sp3_shot_rec::bob_angle), (d3 >> 4) & 0xFF0u);
    EXPECT_EQ(seed(), d3);
    EXPECT_EQ(h.read16(rec + sp3_shot_rec::size), 0x6666u) << "size, shade, position and velocity stay";
    EXPECT_EQ(h.read8(rec + sp3_shot_rec::shade), 0x66u);
    EXPECT_EQ(h.read16(rec + sp3_shot_rec::vel_y), 0x6666u);
    for (uint32_t n = 0; n < sp3_shot_count; ++n) {
        if (n != static_cast<uint32_t>(c.taken)) {
            EXPECT_EQ(h.read8(sp3_shot(n) + sp3_shot_rec::state), c.states[n]);
        }
    }
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{142}));
}

INSTANTIATE_TEST_SUITE_P(Starts, Stage3ShotStarts, testing::ValuesIn(kStarts),
                         [](const testing::TestParamInfo<StartCase>& i) { return std::string(i.param.name); });

// The orbit rate takes bits 8-9 of the second draw: -96, -32, 32, 96.
TEST_F(Stage3ShotStart, TheOrbitRateTakesBits8And9OfTheSecondDraw) {
    const int16_t rates[4] = {-96, -32, 32, 96};
    for (uint8_t b = 0; b < 4; ++b) {
        SCOPED_TRACE(b);
        h.write8(sp3_shot(0) + sp3_shot_rec::state, 0);
        set_seed(seed_giving(2, static_cast<uint8_t>(0xA4 | b)));
        h.call(kShotStart);
        EXPECT_EQ(s16(sp3_shot(0) + sp3_shot_rec::orbit_rate), rates[b]);
    }
}

TEST_F(Stage3ShotStart, TheContactVibrationIsStrength170For6Frames) {
    bodies->vibration_result = 0x2A;
    h.set_reg(reg::a3, 0x3333);
    EXPECT_EQ(h.call(kVibrate), 0x2Au);
    ASSERT_EQ(bodies->vibrations.size(), 1u);
    EXPECT_EQ(bodies->vibrations[0].port, 1u);
    EXPECT_EQ(bodies->vibrations[0].strength, 170u);
    EXPECT_EQ(bodies->vibrations[0].duration, 6u);
    EXPECT_EQ(h.calls_to(res_start_vibration).at(0).arg(3), 0x3333u) << "a3 is not set";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
}  // namespace sp3test
