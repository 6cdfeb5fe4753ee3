// The stroke mode's draw phase: the motion model on the player with its bob, posed from the
// stick values; the player turned half a turn with the motion model's mesh drawn first on its
// matrix; the pose rows, the animation frame and the ordering table of the current buffer.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/area02/player_motion_fixture.h"

namespace area02test {
namespace {

using psxhost::ModelDrawService;

class StrokeDraw : public MotionHost {
protected:
    void SetUp() override { load(kArea02); }
    ModelDrawService& md() { return *svc->model_draw; }
    void set_row(unsigned i, int16_t x, int16_t y, int16_t z) { set_vec16(kPoseRows + 8 * i, {x, y, z}); }
    Vec3 row_at(const ModelDrawService::PrepareB& p, unsigned i) { return {p.rows[i][0], p.rows[i][1], p.rows[i][2]}; }
};

TEST_F(StrokeDraw, DrawsTheMotionModelThenThePlayerWithTheModelsMeshFirst) {
    set_player(actor_rec::pos, {100, 200, 300});
    set_heading(0, 0, 4096);
    h.write32(gv_main + main_rec::buf_index, 1);
    stroke();
    const std::vector<uint32_t> want = {res_make_model_matrix_b, res_sin, res_prepare_model_b, res_update_model,
                                        res_draw_model_b, res_make_model_matrix_b, res_rotate_matrix_y,
                                        res_draw_model_now, res_prepare_model_b, res_update_model,
                                        res_draw_model_b, res_player_end_motion};
    auto seq = h.call_sequence();
    const auto first = std::find(seq.begin(), seq.end(), res_make_model_matrix_b);
    ASSERT_NE(first, seq.end());
    EXPECT_EQ(std::vector<uint32_t>(first, seq.end()), want);
    ASSERT_EQ(md().model_matrices.size(), 2u);
    EXPECT_EQ(md().model_matrices[0].matrix, kModelMatrix) << "the model turned to the heading";
    EXPECT_EQ(md().model_matrices[1].matrix, kPlayerMatrix);
    for (const auto& m : md().model_matrices) EXPECT_EQ(m.dir[2], 4096);
    EXPECT_EQ(args(res_rotate_matrix_y, 0).back(), 0x800u) << "the player half a turn about y";
    EXPECT_EQ(args(res_rotate_matrix_y, 1).back(), kPlayerMatrix);
    ASSERT_EQ(md().draws_now.size(), 1u);
    EXPECT_EQ(md().draws_now[0].record, gv_player);
    EXPECT_EQ(md().draws_now[0].data, kModelMesh) << "the player's record carries the model's mesh";
    EXPECT_EQ(h.read32(gv_player + model_rec::frame_data), kPlayerMesh) << "and its own again after";
    ASSERT_EQ(md().prepares_b.size(), 2u);
    EXPECT_EQ(md().prepares_b[0].record, kModel);
    EXPECT_EQ(md().prepares_b[0].mode, 3u);
    EXPECT_EQ(md().prepares_b[1].record, gv_player);
    EXPECT_EQ(md().prepares_b[1].mode, 1u);
    EXPECT_EQ(args(res_update_model, 0), (std::vector<uint32_t>{kModel, gv_player}));
    ASSERT_EQ(md().draws.size(), 2u);
    for (const auto& d : md().draws) {
        EXPECT_EQ(d.ot, 0x800F0448u) << "buffer 1's ordering table";
        EXPECT_EQ(d.view, gv_model_view);
    }
    EXPECT_EQ(md().draws[0].record, kModel);
    EXPECT_EQ(md().draws[1].record, gv_player);
    EXPECT_EQ(vec32(kModel + model_rec::pos), (Vec3{100, 200, 300})) << "frame 0: no bob";
}

TEST_F(StrokeDraw, TheModelBobsWithTheFrameCounter) {
    struct Case {
        uint32_t frame_count;
        int32_t sine;
        int32_t dy;
    };
    const Case cases[] = {{16, 4096, 8}, {48, -4096, -8}, {3, 511, 0}, {4, 512, 1}, {5, -1, -1}, {0x12345, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame_count);
        h.stand_in(res_sin, [&](psxhost::Host& x) { x.ret(static_cast<uint32_t>(c.sine)); }, "res_sin");
        h.write32(gv_main + main_rec::frame_count, c.frame_count);
        set_player(actor_rec::pos, {-5, 1000, 7});
        h.clear_records();
        md().prepares_b.clear();
        stroke();
        EXPECT_EQ(args(res_sin, 0), (std::vector<uint32_t>{c.frame_count << 6})) << "not reduced";
        EXPECT_EQ(md().prepares_b.front().pos[1], 1000 + c.dy);
        EXPECT_EQ(vec32(kModel + model_rec::pos), (Vec3{-5, 1000 + c.dy, 7}));
    }
}

TEST_F(StrokeDraw, TheStickValuesPoseTheModelAndOffsetThePlayersRows) {
    struct Case {
        const char* name;
        int8_t x0, y0, x1, y1;
        Vec3 row1, row2;                  // for the motion model
        int16_t r4z, r5z, r8z, r9z, r8y, r9y;   // the player's rows after the offsets
    };
    // rows 4, 5, 8, 9 start at (0, 10, 20) + 100 * row; row 4 z at 0x7FFF to show the wrap
    const Case cases[] = {
        {"at rest", 0, 0, 0, 0, {0x400, 0, -0x480}, {0x400, 0, -0x380}, 0x7FFF, 520, 820, 920, 810, 910},
        {"y1 -128: 4 x v = -512", 0, 0, 0, -128, {0x600, 0, -0x480}, {0x400, 0, -0x380}, 0x7FFF, 520, 820, 920, 810 - 512, 910},
        {"x1 -128 wraps row 4 z", 0, 0, -128, 0, {0x400, 0, -0x480 - 512}, {0x400, 0, -0x380}, -0x8000 + 511, 520, 820 + 256, 920, 810, 910},
        {"stick 0", 127, -128, 0, 0, {0x400, 0, -0x480}, {0x400 - 512, 0, -0x380 + 508}, 0x7FFF, 520 + 508, 820, 920 + 254, 810, 910 + 512},
        {"stick 1 up", 0, 0, 1, 127, {0x400 - 508, 0, -0x480 + 4}, {0x400, 0, -0x380}, 0x7FFF - 4, 520, 818, 920, 810 + 508, 910},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_sticks(c.x0, c.y0, c.x1, c.y1);
        for (unsigned i = 0; i < 10; ++i) set_row(i, 100 * i, 100 * i + 10, 100 * i + 20);
        set_row(4, 400, 410, 0x7FFF);
        set16(kPoseRows + 8 * 3 + 6, 0x3333);     // a fourth halfword
        md().prepares_b.clear();
        stroke();
        ASSERT_EQ(md().prepares_b.size(), 2u);
        const auto& m = md().prepares_b[0];
        EXPECT_EQ(row_at(m, 0), (Vec3{0, 0x800, 0}));
        EXPECT_EQ(row_at(m, 1), c.row1);
        EXPECT_EQ(row_at(m, 2), c.row2);
        EXPECT_EQ(row_at(m, 4), (Vec3{400, 410, 0x7FFF})) << "offsets only after the model's draw";
        const auto& p = md().prepares_b[1];
        EXPECT_EQ(row_at(p, 1), c.row1) << "rows 0-2 stay for the player";
        EXPECT_EQ(row_at(p, 3), (Vec3{300, 310, 320})) << "row 3 untouched";
        EXPECT_EQ(row_at(p, 6), (Vec3{600, 610, 620}));
        EXPECT_EQ(row_at(p, 7), (Vec3{700, 710, 720}));
        EXPECT_EQ(row_at(p, 4), (Vec3{400, 410, c.r4z}));
        EXPECT_EQ(row_at(p, 5), (Vec3{500, 510, c.r5z}));
        EXPECT_EQ(row_at(p, 8), (Vec3{800, c.r8y, c.r8z}));
        EXPECT_EQ(row_at(p, 9), (Vec3{900, c.r9y, c.r9z}));
        EXPECT_EQ(h.read16(kPoseRows + 8 * 3 + 6), 0x3333u);
        EXPECT_EQ(axis(0), c.x0) << "the values copied from input_rec.axes";
        EXPECT_EQ(axis(3), c.y1);
    }
}

TEST_F(StrokeDraw, ThePlayersAnimationFrameRunsFromZeroToTwentyNine) {
    struct Case {
        uint16_t before, after;
    };
    for (const Case c : {Case{0, 1}, Case{28, 29}, Case{29, 0}, Case{40, 0}, Case{0xFFFF, 0}}) {
        SCOPED_TRACE(c.before);
        h.write16(gv_player + actor_rec::anim_frame, c.before);
        stroke();
        EXPECT_EQ(h.read16(gv_player + actor_rec::anim_frame), c.after);
    }
}

}  // namespace
}  // namespace area02test
