// The small setters of shared state: the camera's angles and view A's rotation, the orbit's
// start from the random generator, the two latches (intro camera, title choice), and the hit
// statistics of the head-up display.
#include <gtest/gtest.h>

#include <cstdint>

#include "guest/region/game_services.h"
#include "guest/region/gte.h"
#include "services_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

class ServicesSetters : public ServicesHost {};

TEST_F(ServicesSetters, ExportsOnePlainRoutineEach) {
    for (uint32_t pc : {rg_camera_reset, rg_orbit_start, rg_camera_aux_reset, rg_selection_file_load,
                        rg_hit_statistics, rg_menu_choice_reset}) {
        expect_exports(main_module(), {pc, {}});
        expect_refusals(h, {pc, {}});
    }
}

// The six angles are zeroed and view A gets the rotation of (0, 0, 0) from the program's own
// library, whatever it held; its translation and the words beside the angles stay.
TEST_F(ServicesSetters, CameraResetZeroesTheAnglesAndViewRotation) {
    for (uint32_t o = 0; o < 6; o += 2) {
        h.write16(gv_camera_vec + o, static_cast<uint16_t>(0x111 * (o + 1)));
        h.write16(gv_camera_orbit + o, static_cast<uint16_t>(0x222 * (o + 1)));
    }
    h.write16(gv_camera_vec + 6, 0x5A5A);
    h.write16(gv_camera_orbit - 2, 0x6B6B);
    h.write16(gv_camera_orbit + 6, 0x7C7C);   // gv_rand_pair
    for (uint32_t i = 0; i < 9; ++i) h.write16(gv_region_view_matrix + 2 * i, static_cast<uint16_t>(100 + i));
    for (uint32_t i = 0; i < 3; ++i) h.write32(gv_region_view_matrix + 20 + 4 * i, 0x10000 * (i + 1) + 7);
    h.call(rg_camera_reset);
    for (uint32_t o = 0; o < 6; o += 2) {
        EXPECT_EQ(h.read16(gv_camera_vec + o), 0u) << o;
        EXPECT_EQ(h.read16(gv_camera_orbit + o), 0u) << o;
    }
    EXPECT_EQ(h.read16(gv_camera_vec + 6), 0x5A5Au);
    EXPECT_EQ(h.read16(gv_camera_orbit - 2), 0x6B6Bu);
    EXPECT_EQ(h.read16(gv_camera_orbit + 6), 0x7C7Cu);
    const auto calls = h.calls_to(rg_rotation_xyz);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].a[0], gv_camera_vec);
    EXPECT_EQ(calls[0].a[1], gv_region_view_matrix);
    for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(s16(gv_region_view_matrix + 2 * i), i % 4 == 0 ? 4096 : 0) << i;
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(h.read32(gv_region_view_matrix + 20 + 4 * i), 0x10000 * (i + 1) + 7);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// Each start keeps its pitch and takes the generator's next value as the base yaw: two starts
// store the generator's next two values.
TEST_F(ServicesSetters, OrbitStartTakesTheNextRandomYaw) {
    h.write16(gv_region_seed, 0x4321);
    const uint32_t first = h.call(rg_rand_next) & 0xFFFF, second = h.call(rg_rand_next) & 0xFFFF;
    h.write16(gv_region_seed, 0x4321);
    h.call(rg_orbit_start, {128});
    EXPECT_EQ(h.read16(gv_rand_pair), 128u);
    EXPECT_EQ(h.read16(gv_rand_pair + 2), first);
    h.call(rg_orbit_start, {0x10080});   // only the low half is stored
    EXPECT_EQ(h.read16(gv_rand_pair), 128u);
    EXPECT_EQ(h.read16(gv_rand_pair + 2), second);
    const auto calls = h.calls_to(rg_rand_next);
    ASSERT_EQ(calls.size(), 2u) << "one guest call per start";
    for (const CallRecord& c : calls) EXPECT_EQ(c.ra, 0x8011025Cu);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The latches: one halfword each set to 0, the halfwords beside them left alone.
TEST_F(ServicesSetters, LatchesAreCleared) {
    struct Case {
        uint32_t routine, word;
    };
    const Case cases[] = {{rg_camera_aux_reset, gv_camera_aux}, {rg_menu_choice_reset, gv_menu_choice}};
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.routine));
        h.write16(c.word - 2, 0x1111);
        h.write16(c.word, 0x2222);
        h.write16(c.word + 2, 0x3333);
        h.call(c.routine);
        EXPECT_EQ(h.read16(c.word - 2), 0x1111u);
        EXPECT_EQ(h.read16(c.word), 0u);
        EXPECT_EQ(h.read16(c.word + 2), 0x3333u);
    }
}

// A hit: a stronger one raises the meter's target and holds it 16 frames (an equal or weaker
// one, negative ones too, leaves both); every hit counts, the count wrapping at 16 bits; a
// count above the best becomes the best with the record signal 1, each hit while it stays
// above.
TEST_F(ServicesSetters, HitStatisticsRaiseThePeakAndTheBestCount) {
    struct Case {
        uint32_t value;
        int16_t target, hold, count, best;
        int16_t target_after, hold_after, count_after, best_after, signal_after;
    };
    const Case cases[] = {
        {500, 499, 3, 10, 50, 500, 16, 11, 50, 7},     // stronger: raised and held
        {500, 500, 3, 10, 50, 500, 3, 11, 50, 7},      // equal: only counted
        {0xFFFF, 0, 0, 0, 50, 0, 0, 1, 50, 7},         // -1 does not raise a target of 0
        {0x18000, -40, 2, 5, 50, -40, 2, 6, 50, 7},    // -32768 (low half): weaker than anything
        {0x10064, 99, 2, 5, 50, 100, 16, 6, 50, 7},    // 100 from the low half
        {10, 20, 0, 50, 50, 20, 0, 51, 51, 1},         // the count passes the best
        {10, 20, 0, 51, 51, 20, 0, 52, 52, 1},         // and again while it stays above
        {10, 20, 0, 49, 50, 20, 0, 50, 50, 7},         // equal to the best: no new best
        {10, 20, 0, 0x7FFF, 50, 20, 0, -32768, 50, 7}, // the count wraps negative
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << std::hex << c.value << std::dec << " count " << c.count);
        h.write16(gv_meter_target, static_cast<uint16_t>(c.target));
        h.write16(gv_meter_hold, static_cast<uint16_t>(c.hold));
        h.write16(gv_hit_count, static_cast<uint16_t>(c.count));
        h.write16(gv_param18, static_cast<uint16_t>(c.best));
        h.write16(gv_record_delay, 7);
        h.call(rg_hit_statistics, {c.value});
        EXPECT_EQ(s16(gv_meter_target), c.target_after);
        EXPECT_EQ(s16(gv_meter_hold), c.hold_after);
        EXPECT_EQ(s16(gv_hit_count), c.count_after);
        EXPECT_EQ(s16(gv_param18), c.best_after);
        EXPECT_EQ(s16(gv_record_delay), c.signal_after);
    }
}

}  // namespace
