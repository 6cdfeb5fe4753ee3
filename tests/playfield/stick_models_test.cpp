// The stick models of the demonstration (0x8013CDB0): by the loop's counter the pair's
// height and when it stops drawing; the matrices, angles and ordering-table entries handed to
// the resident routines for the two bases and the two tilting tops.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/resident/scene_body_services.h"
#include "host/resident/scene_draw_services.h"

namespace {

using namespace psxhost;

constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t kOt = 0x80118000;
constexpr uint32_t top_model = gv_instances, base_model = gv_instances + instance_size;

struct Placed {
    uint32_t model;
    int32_t tx, ty, tz;      // translation of the matrix handed over
};
struct Drawn {
    uint32_t ot, view, model, style;
};

class StickModels : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        install_3d_services(h);
        install_scene_math_services(h);
        h.stand_in(res_set_model_view, [this](Host& x) {
            const uint32_t m = x.arg(1);
            placed.push_back({x.arg(0), static_cast<int32_t>(x.read32(m + 20)), static_cast<int32_t>(x.read32(m + 24)),
                              static_cast<int32_t>(x.read32(m + 28))});
        }, "res_set_model_view");
        h.stand_in(res_draw_model_d, [this](Host& x) { drawn.push_back({x.arg(0), x.arg(1), x.arg(2), x.arg(3)}); },
                   "res_draw_model_d");
        h.stand_in(res_make_rot_matrix, [this](Host& x) {
            const uint32_t a = x.arg(0);
            turned.push_back({static_cast<int16_t>(x.read16(a)), static_cast<int16_t>(x.read16(a + 2)),
                              static_cast<int16_t>(x.read16(a + 4)), static_cast<int16_t>(x.read32(x.arg(1) - 4))});
        }, "res_make_rot_matrix");
        h.write32(gv_main + main_rec::ot_ptr, kOt);
        write_matrix(h, gv_view_matrix, MatrixValue{});
    }
    void set_axes(int8_t a0, int8_t a1, int8_t a2, int8_t a3) {
        const int8_t a[4] = {a0, a1, a2, a3};
        h.write_bytes(gv_slots + slot_rec::stick, a, 4);
    }
    psxhost::Recorded<Placed> placed{"the models placed"};
    psxhost::Recorded<Drawn> drawn{"the models drawn by res_draw_model_d"};
    std::vector<std::vector<int16_t>> turned;   // angles x, y, z and A's z word at each turn
};

TEST_F(StickModels, HeightByTheCounterAndNothingFrom1921) {
    struct Case {
        uint32_t counter;
        bool drawn;
        int32_t y;
    };
    const Case cases[] = {{0, true, 80},     {1663, true, 80},   {1664, true, 80}, {1665, true, 81},
                          {1920, true, 336}, {1921, false, 0},  {0x80000000, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        placed.clear();
        drawn.clear();
        h.clear_records();
        set_axes(0, 0, 0, 0);
        h.write32(frame_count, c.counter);
        const uint32_t v0 = h.call(stick_models);
        if (!c.drawn) {
            EXPECT_TRUE(h.calls().empty());
            EXPECT_EQ(v0, 0u);
            continue;
        }
        ASSERT_EQ(placed.size(), 4u);
        // Base then top, left then right; the bases carry A's translation (x, y, 384).
        EXPECT_EQ(placed[0].model, base_model);
        EXPECT_EQ(placed[0].tx, -48);
        EXPECT_EQ(placed[0].ty, c.y);
        EXPECT_EQ(placed[0].tz, 384);
        EXPECT_EQ(placed[1].model, top_model);
        EXPECT_EQ(placed[2].model, base_model);
        EXPECT_EQ(placed[2].tx, 48);
        EXPECT_EQ(placed[2].ty, c.y);
        EXPECT_EQ(placed[3].model, top_model);
        ASSERT_EQ(drawn.size(), 4u);
        const uint32_t entries[4] = {kOt + 0x100, kOt, kOt + 0x100, kOt};
        const uint32_t models[4] = {base_model, top_model, base_model, top_model};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(drawn[i].ot, entries[i]) << i;
            EXPECT_EQ(drawn[i].view, gv_model_view) << i;
            EXPECT_EQ(drawn[i].model, models[i]) << i;
            EXPECT_EQ(drawn[i].style, 0u) << i;
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(StickModels, TopsTurnByTheirStickPairAndScaleAndViewComeFirst) {
    h.write32(frame_count, 100);
    set_axes(32, -64, -127, 127);       // right x, y; left x, y
    h.call(stick_models);
    // (4 * second, -4 * first, 0), left pair then right pair, with A's z lifted to 368.
    EXPECT_EQ(turned, (std::vector<std::vector<int16_t>>{{508, 508, 0, 368}, {-256, -128, 0, 368}}));
    const auto rots = h.calls_to(res_make_rot_matrix);
    ASSERT_EQ(rots.size(), 2u);
    for (const CallRecord& c : rots) {
        EXPECT_EQ(c.arg(0), c.sp + 96);
        EXPECT_EQ(c.arg(1), c.sp + 48);
    }
    const auto scales = h.calls_to(res_scale_matrix);
    ASSERT_EQ(scales.size(), 2u);
    for (const CallRecord& c : scales) {
        EXPECT_EQ(c.arg(0), c.sp + 16);
        EXPECT_EQ(c.arg(1), c.sp + 80);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(h.read32(c.sp + 80 + 4 * i), 1024u);
    }
    const auto muls = h.calls_to(res_mul_matrix);
    ASSERT_EQ(muls.size(), 4u);
    const uint32_t sp = muls[0].sp;
    const uint32_t operands[4][3] = {{sp + 16, gv_view_matrix, sp + 16},
                                     {sp + 16, sp + 48, sp + 48},
                                     {sp + 16, gv_view_matrix, sp + 16},
                                     {sp + 16, sp + 48, sp + 48}};
    for (int i = 0; i < 4; ++i)
        for (int a = 0; a < 3; ++a) EXPECT_EQ(muls[i].arg(a), operands[i][a]) << i << " " << a;
}

}  // namespace
