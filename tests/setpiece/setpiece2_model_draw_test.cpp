// setpiece2's model drawing (guest 0x8013E9C8) and model pass (0x8013EBC8) in the reference
// host, with the projection on the host's GTE: the screen and depth edges, the plain and the
// tilted set-up with the posed parts, the colour pulse by phase, the hidden main object and
// the ground shadow placed under it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/hardware/gte_slots.h"
#include "host/resident/resident.h"
#include "tests/setpiece/setpiece2_fixture.h"

namespace sp2test {
namespace {

constexpr uint32_t kDraw = 0x8013E9C8, kPass = 0x8013EBC8, kParts = 0x8013D290;
constexpr uint32_t kRecord = 0x80181000, kMatrix = 0x80181100, kScale = 0x80181200, kBlock = 0x80181300;
constexpr uint32_t kShadowMatrix = 0x80181400;
constexpr uint32_t kTiltMatrix = 0x1F800018;
constexpr uint32_t kPoseA = 0x800E9EC0, kPoseB = 0x800E9EE0;
constexpr uint32_t kOt0 = gv_main + main_rec::buf + frame_buf_rec::ot;
constexpr int32_t kViewZ = 1000, kProjection = 1000;
namespace gtec {
constexpr uint8_t ofx = 24, ofy = 25, h = 26;
}
using O = sp2_object_rec;
const uint32_t kMain = sp2_main_object, kShadow = sp2_shadow_object;

class Stage2ModelDraw : public Stage2Test {
protected:
    void SetUp() override {
        Stage2Test::SetUp();
        install_3d_services(h);
        install_model_services(h);
        h.stand_in(res_scale_matrix, [this](Host& host) {
            scales.push_back({static_cast<int32_t>(host.read32(host.arg(1))), static_cast<int32_t>(host.read32(host.arg(1) + 4)),
                              static_cast<int32_t>(host.read32(host.arg(1) + 8))});
            host.ret(host.arg(0));
        }, "res_scale_matrix");
        MatrixValue view;
        view.t[2] = kViewZ;
        write_matrix(h, gv_view_matrix, view);
        gte_slots::write_ctrl(&h.cpu(), gtec::h, kProjection);
        screen_offset(0, 0);
        h.write16(kBlock + color_block_rec::count, 1);
        h.write32(kBlock + color_block_rec::colours, 0x00404040);
        for (uint32_t r : {kRecord, kMain, kShadow}) {
            h.write32(r + O::part_block, kBlock);
            h.write32(r + O::matrix, r == kShadow ? kShadowMatrix : kMatrix);
        }
        put(kRecord + O::dir, {4096, 0, 0});
        position(kRecord, 0, 0, 3000);
        for (uint32_t i = 0; i < 3; ++i) h.write32(kScale + 4 * i, 4096);
    }
    void screen_offset(int32_t x, int32_t y) {
        gte_slots::write_ctrl(&h.cpu(), gtec::ofx, static_cast<uint32_t>(x) << 16);
        gte_slots::write_ctrl(&h.cpu(), gtec::ofy, static_cast<uint32_t>(y) << 16);
    }
    void position(uint32_t rec, uint32_t x, uint32_t y, uint32_t z) {
        h.write32(rec + O::pos_x, x);
        h.write32(rec + O::pos_y, y);
        h.write32(rec + O::pos_z, z);
    }
    // The calls of a draw after the projection, each as the pc and its arguments.
    std::vector<std::vector<uint32_t>> setup_calls() const {
        std::vector<std::vector<uint32_t>> out;
        for (const CallRecord& c : h.calls()) {
            if (c.pc == res_make_identity_matrix || c.pc == res_update_model) out.push_back({c.pc, c.arg(0)});
            if (c.pc == res_make_model_matrix || c.pc == res_scale_matrix || c.pc == res_prepare_model ||
                c.pc == res_rotate_matrix_x || c.pc == res_animate_model_part)
                out.push_back({c.pc, c.arg(0), c.arg(1)});
            if (c.pc == res_mul_matrix) out.push_back({c.pc, c.arg(0), c.arg(1), c.arg(2)});
            if (c.pc == kParts) out.push_back({c.pc, c.arg(0), c.arg(1), c.arg(2), c.arg(3)});
        }
        return out;
    }
    std::vector<std::array<int32_t, 3>> scales;
};

TEST_F(Stage2ModelDraw, DrawsOnlyInsideTheScreenAndDepthEdges) {
    struct Case {
        const char* what;
        int32_t off_x, off_y;
        uint32_t x, z;
        bool drawn;
    };
    const Case cases[] = {
        {"left edge", -128, 0, 0, 3000, true},
        {"left of it", -129, 0, 0, 3000, false},
        {"right edge", 512, 0, 0, 3000, true},
        {"right of it", 513, 0, 0, 3000, false},
        {"top edge", 0, -128, 0, 3000, true},
        {"above it", 0, -129, 0, 3000, false},
        {"bottom edge", 0, 368, 0, 3000, true},
        {"below it", 0, 369, 0, 3000, false},
        {"depth 4096", 0, 0, 0, 16384 - kViewZ, true},
        {"depth 4097", 0, 0, 0, 16388 - kViewZ, false},
        {"depth 1", 0, 0, 0, static_cast<uint32_t>(4 - kViewZ), true},
        {"depth 0", 0, 0, 0, static_cast<uint32_t>(3 - kViewZ), false},
        {"low half of x only: 0x18000 is -32768", 0, 0, 0x18000, 3000, false},
        {"low half of z only", 0, 0, 0, 0xFFFF0000u | 3000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen_offset(c.off_x, c.off_y);
        position(kRecord, c.x, 0, c.z);
        h.clear_records();
        h.set_reg(reg::s0, 0x5050);
        EXPECT_EQ(h.call(kDraw, {kRecord, kScale, 0, 0}), 0u);
        ASSERT_EQ(draw->projections.size() > 0, true);
        EXPECT_EQ(draw->projections.back().x, static_cast<int16_t>(c.x));
        EXPECT_EQ(setup_calls().empty(), !c.drawn);
        EXPECT_EQ(h.reg(reg::s0), 0x5050u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Stage2ModelDraw, ThePlainPathBuildsPreparesUpdatesAndDrawsTheRecord) {
    h.write32(gv_main + main_rec::buf_index, 1);
    h.call(kDraw, {kRecord, kScale, 0x10020, 0});
    EXPECT_EQ(setup_calls(), (std::vector<std::vector<uint32_t>>{
                                 {res_make_model_matrix, kRecord + O::dir, kMatrix},
                                 {res_scale_matrix, kMatrix, kScale},
                                 {res_prepare_model, kRecord, 3},
                                 {res_update_model, kRecord},
                                 {kParts, kOt0 + frame_buf_rec::size, gv_model_view, kRecord, 0x10020},
                             }));
}

TEST_F(Stage2ModelDraw, TheTiltPathTurnsAboutXAndPosesTheMainObjectsParts) {
    struct Case {
        uint32_t record;
        uint32_t frame_count;
    };
    const Case cases[] = {{kMain, 3}, {kRecord, 0x01000000}};   // the second wraps 773 x frames
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        h.clear_records();
        h.write32(gv_main + main_rec::frame_count, c.frame_count);
        h.write32(kMain + O::tilt, 0x123);
        put(c.record + O::dir, {0, 0, 4096});
        position(c.record, 0, 0, 3000);
        h.call(kDraw, {c.record, kScale, 0, 1});
        const uint32_t pose = c.frame_count * 773u;
        EXPECT_EQ(setup_calls(), (std::vector<std::vector<uint32_t>>{
                                     {res_make_identity_matrix, kTiltMatrix},
                                     {res_rotate_matrix_x, 0x123, kTiltMatrix},
                                     {res_make_model_matrix, c.record + O::dir, kMatrix},
                                     {res_mul_matrix, kMatrix, kTiltMatrix, kMatrix},
                                     {res_scale_matrix, kMatrix, kScale},
                                     {res_prepare_model, kMain, 3},
                                     {res_animate_model_part, pose, kPoseA},
                                     {res_animate_model_part, pose, kPoseB},
                                     {res_update_model, c.record},
                                     {kParts, kOt0, gv_model_view, c.record, 0},
                                 }));
    }
    // The turn reached the record's matrix: +x stays, y and z turn by 0x123.
    const MatrixValue m = read_matrix(h, kMatrix);
    EXPECT_NE(m.m[4], 4096);
}

TEST_F(Stage2ModelDraw, ThePassPulsesTheMainObjectByPhase) {
    struct Case {
        uint8_t phase;
        uint32_t frames;
        uint32_t colour;
    };
    const Case cases[] = {
        {2, 0, 0x10000}, {2, 7, 0x10070}, {2, 8, 0x10070}, {2, 9, 0x10060}, {2, 15, 0x10000}, {2, 0x13, 0x10030},
        {0, 0, 0x10000}, {0, 3, 0x10060}, {1, 4, 0x10060}, {1, 6, 0x10020}, {1, 7, 0x10000},
        {3, 5, 0}, {6, 7, 0}, {255, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << int(c.phase) << " frames " << c.frames);
        h.clear_records();
        h.write8(kMain + O::hidden, 0);
        h.write8(kMain + O::phase, c.phase);
        h.write32(kMain + O::frames, c.frames);
        h.call(kPass);
        const auto draws = h.calls_to(kDraw);
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ((std::vector<uint32_t>{draws[0].arg(0), draws[0].arg(2), draws[0].arg(3)}),
                  (std::vector<uint32_t>{kMain, c.colour, 1}));
        EXPECT_EQ((std::vector<uint32_t>{draws[1].arg(0), draws[1].arg(2), draws[1].arg(3)}),
                  (std::vector<uint32_t>{kShadow, 0, 0}));
        EXPECT_EQ(h.read32(kMain + O::frames), c.frames) << "the sequencer counts the frames";
    }
}

TEST_F(Stage2ModelDraw, TheShadowLiesOnTheFloorUnderTheMainObject) {
    struct Case {
        int32_t y;
        int32_t side_scale;
    };
    const Case cases[] = {{-3000, 4680}, {-7680, 0}, {-8000, -320}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        scales.clear();
        h.write8(kMain + O::phase, 6);
        position(kMain, 0, static_cast<uint32_t>(c.y), 3000);
        h.write32(kMain + O::pos_x, static_cast<uint32_t>(-250));
        put(kMain + O::dir, {1000, 2000, -3000});
        h.write16(kMain + O::dir + 6, 0xBEEF);
        position(kShadow, 1, 2, 3);
        h.call(kPass);
        EXPECT_EQ(s32(kShadow + O::pos_x), -250);
        EXPECT_EQ(s32(kShadow + O::pos_y), -4224);
        EXPECT_EQ(s32(kShadow + O::pos_z), 3000);
        EXPECT_EQ(get(kShadow + O::dir), (Xyz{1000, 0, -3000}));
        EXPECT_EQ(h.read16(kShadow + O::dir + 6), 0xBEEFu) << "the pad is copied with the vector";
        const CallRecord second = h.calls_to(kDraw).back();
        EXPECT_EQ(s32(second.arg(1) + 0), c.side_scale);
        EXPECT_EQ(s32(second.arg(1) + 4), 4096);
        EXPECT_EQ(s32(second.arg(1) + 8), c.side_scale);
    }
}

TEST_F(Stage2ModelDraw, AHiddenMainObjectDrawsNeitherEntry) {
    h.write8(kMain + O::hidden, 1);
    position(kShadow, 1, 2, 3);
    h.call(kPass);
    EXPECT_TRUE(h.calls_to(kDraw).empty());
    EXPECT_EQ(s32(kShadow + O::pos_y), 2) << "the shadow keeps its last placement";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Stage2ModelDraw, EitherEntryMayBeOffScreenAlone) {
    // The main object at height 0, its shadow on the floor 4224 higher up the screen.
    struct Case {
        int32_t off_y;
        uint32_t drawn;
    };
    const Case cases[] = {{0, kMain}, {1000, kShadow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.off_y);
        h.clear_records();
        screen_offset(0, c.off_y);
        h.write8(kMain + O::phase, 6);
        position(kMain, 0, 0, 3000);
        h.call(kPass);
        std::vector<uint32_t> updated;
        for (const CallRecord& u : h.calls_to(res_update_model)) updated.push_back(u.arg(0));
        EXPECT_EQ(updated, (std::vector<uint32_t>{c.drawn}));
    }
}

TEST_F(Stage2ModelDraw, BothRoutinesResumeAfterTheirLastCalls) {
    h.set_reg(reg::v0, 0x77);
    EXPECT_EQ(resume(0x8013EBA4, 56, 52), 0u) << "the draw answers 0 after the part drawer";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    resume(0x8013ECE0, 48, 40);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
}  // namespace sp2test
