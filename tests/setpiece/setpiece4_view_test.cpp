// setpiece4's viewpoint (the camera controller) and its lit part draw in the reference host.
#include "setpiece4_fixture.h"

namespace sp4test {
namespace {

constexpr uint32_t kCamera = 0x80175000;
constexpr uint32_t kEye = gv_sp_eye_goal, kLook = gv_sp_look_goal, kFocus = gv_sp_player_pos;

class Stage4View : public Stage4Test {
protected:
    void SetUp() override {
        Stage4Test::SetUp();
        h.write8(kMode + sp4_mode_rec::idle, 0);
        set_entity(0, 500, -13824, 4792);
        // The eye easing moves the eye's y, which the routine reads afterwards.
        h.stand_in(res_ease_camera_eye, [](Host& host) {
            host.write16(host.arg(0) + camera_rec::eye_y, 0xF000);
            host.ret(0);
        });
    }
    std::vector<int16_t> triple(uint32_t a) { return {s16(a), s16(a + 2), s16(a + 4)}; }
};

TEST_F(Stage4View, IdleReturnsZeroAndTouchesNothing) {
    h.write8(kMode + sp4_mode_rec::idle, 1);
    h.clear_records();
    set_callee_saved();
    EXPECT_EQ(h.call(viewpoint, {kCamera}), 0u);
    expect_callee_saved();
    EXPECT_TRUE(h.calls().empty());
    EXPECT_TRUE(h.writes_in(0x80000000, kDefaultStackTop - 48).empty());
    EXPECT_TRUE(h.writes_in(0x1F800000, 0x1F800400).empty());
}

TEST_F(Stage4View, ShakeBecomesTheRollAngle) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {12, 136}, {-12, -136}, {90, 1024}, {11, 125}, {-1, -11}};
    for (const auto& [shake, angle] : cases) {
        h.write32(kMode + sp4_mode_rec::shake_offset, static_cast<uint32_t>(shake));
        EXPECT_EQ(h.call(viewpoint, {kCamera}), 1u);
        EXPECT_EQ(s32(kCamera + camera_rec::angle_2c), angle) << shake;
    }
}

TEST_F(Stage4View, GoalsFollowThePlayerAndRiseWithDistance) {
    struct Case {
        int32_t px, py, pz;
        int32_t ey;            // entity 0's y
        uint32_t sum;          // handed to res_sqrt
        int16_t eye_y;
    };
    const Case cases[] = {
        {500, 100, 4792, -13824, 0, -13824 - 640},                   // straight above: d = 0
        {1500, 100, 4792, -13824, 1000000, -13824 - 765},            // 1000 away: 125 more
        {500 + 600, 100, 4792 + 800, -13824, 1000000, -13824 - 765},
        {507, 100, 4792, -13824, 49, -13824 - 640},                  // d = 7: 7 / 8 = 0
        {508, 100, 4792, -13824, 64, -13824 - 641},
        {500 + 0x10000 + 3, 100, 4792 + 4, -13824, 25, -13824 - 640},  // the low halves only
        // entity y - 640 - d / 8 wraps on 16 bits above entity y - 640: replaced
        {500 + 800, 100, 4792, -32700, 640000, static_cast<int16_t>(-32700 - 640)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.pz << " ey " << c.ey);
        h.clear_records();
        set_player(c.px, c.py, c.pz);
        set_entity(0, 500, c.ey, 4792);
        set_callee_saved();
        EXPECT_EQ(h.call(viewpoint, {kCamera}), 1u);
        expect_callee_saved();
        const std::vector<int16_t> at_player = {static_cast<int16_t>(c.px), static_cast<int16_t>(c.py - 128),
                                                static_cast<int16_t>(c.pz)};
        EXPECT_EQ(triple(kFocus), at_player);
        EXPECT_EQ(triple(kLook), at_player);
        EXPECT_EQ(triple(kEye), (std::vector<int16_t>{500, c.eye_y, 4792}));
        expect_calls(h.calls(), {{res_sqrt, {c.sum}},
                                 {res_ease_camera_target, {kCamera, 16, 16, 16}},
                                 {res_ease_camera_eye, {kCamera, 8, 16, 8}}});
        // The aim height from the eye as the easing left it.
        EXPECT_EQ(h.read16(kMode + sp4_mode_rec::height_offset), (0xF000u + 0x3690u) & 0xFFFF);
    }
}

TEST_F(Stage4View, BodyResumesAfterEachCall) {
    for (uint32_t pc : {0x8013D668u, 0x8013D674u, 0x8013D678u, 0x8013D6A8u, 0x8013D6ACu, 0x8013D6C8u, 0x8013D6DCu,
                        0x8013D6ECu}) {
        expect_body_entry(0x8013D668, pc, true);
    }
    for (uint32_t pc : {viewpoint, 0x8013D5B8u, 0x8013D5C0u}) expect_body_entry(0x8013D668, pc, false);
}

// ---- lit part draw ----
constexpr uint32_t kRecord = 0x80176000;
constexpr uint32_t kParts = 0x80176100;
constexpr uint32_t kOt = 0x80177000, kView = 0x80177100, kDrawWord = 0x80178888;
constexpr uint32_t kColours[] = {0x2C806040, 0x2C10FF02, 0x00FFFFFF};

class Stage4PartDraw : public Stage4Test {
protected:
    void SetUp() override {
        Stage4Test::SetUp();
        h.write32(kRecord + sp4_entity_rec::part_list, kParts);
        h.write32(kRecord + sp4_entity_rec::draw_word, kDrawWord);
        for (uint32_t i = 0; i < 3; ++i) h.write32(kParts + color_block_rec::colours + 4 * i, kColours[i]);
        h.write32(gv_render_cfg + render_cfg_rec::word_24, 0x12345678);
        h.write32(gv_render_cfg + render_cfg_rec::word_28, 0x9ABCDEF0);
        h.fill(0x1F800000, 0x400, 0x5A);
        h.stand_in_value(res_draw_scene_part, 0x77);
        light(4096);
    }
    // The light colour matrix's first column at `weight`, no background colour.
    void light(uint32_t weight) {
        psx_cpu_ctx* ctx = &h.cpu();
        for (uint8_t i = 0; i < 5; ++i) gte_slots::write_ctrl(ctx, gtec::lcm + i, 0);
        gte_slots::write_ctrl(ctx, gtec::lcm + 0, weight);
        gte_slots::write_ctrl(ctx, gtec::lcm + 1, weight << 16);
        gte_slots::write_ctrl(ctx, gtec::lcm + 3, weight);
        for (uint8_t r : {gtec::rbk, gtec::gbk, gtec::bbk}) gte_slots::write_ctrl(ctx, r, 0);
    }
    void expect_parameters_and_drawer() {
        EXPECT_EQ(h.read16(0x1F8003C0), 0x5678u);
        EXPECT_EQ(h.read16(0x1F8003C2), 0xDEF0u);
        EXPECT_EQ(h.read16(0x1F8003C4), 0u);
        EXPECT_EQ(h.read16(0x1F8003C6), 0u);
        EXPECT_EQ(h.read8(0x1F8003F4), 6u);
        expect_calls(h.calls(), {{res_draw_scene_part, {kOt, kDrawWord, kView}}});
    }
};

TEST_F(Stage4PartDraw, ColoursLitOrGivenPerPart) {
    struct Case {
        uint16_t count;
        uint32_t tint;
        uint32_t weight;
        std::vector<uint32_t> words;
    };
    const Case cases[] = {
        {3, 0, 4096, {0x2C806040, 0x2C10FF02, 0x00FFFFFF}},   // full light: as given
        {2, 0, 2048, {0x2C403020, 0x2C087F01}},               // half light: every channel halved
        {3, 0x11223344, 4096, {0x11223344, 0x11223344, 0x11223344}},
        {1, 0x00000001, 2048, {0x00000001}},                  // given: the light does not matter
        {0, 0, 4096, {}},
        {0, 0x11223344, 4096, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " tint " << hex8(c.tint));
        h.clear_records();
        h.fill(0x1F800000, 0x400, 0x5A);
        h.write16(kParts + color_block_rec::count, c.count);
        light(c.weight);
        EXPECT_EQ(h.call(part_draw, {kOt, kView, kRecord, c.tint}), 0x77u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        for (uint32_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(h.read32(0x1F800000 + 4 * i), c.words[i]) << i;
        EXPECT_EQ(h.read32(0x1F800000 + 4 * static_cast<uint32_t>(c.words.size())), 0x5A5A5A5Au) << "one word past";
        expect_parameters_and_drawer();
    }
}

TEST_F(Stage4PartDraw, BodyRunsOnlyTheExit) {
    h.set_reg(reg::v0, 0x99);
    EXPECT_EQ(resume(0x8013D42C, 24, 16), 0x99u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_TRUE(h.calls().empty());
    expect_body_entry(0x8013D42C, part_draw, false);
}

}  // namespace
}  // namespace sp4test
