// The motion model's reset and its stand-alone draw in area02: back to the safe position with
// 6 hit points; floated on class-1 ground or kept out of the floor, then drawn with a bob that
// does not stay in the record.
#include <gtest/gtest.h>

#include "tests/area02/player_motion_fixture.h"

namespace area02test {
namespace {

class MotionModel : public MotionHost {
protected:
    void SetUp() override { load(kArea02); }
    psxhost::ModelDrawService& md() { return *svc->model_draw; }
};

// ---- the reset ----

TEST_F(MotionModel, ResetPutsTheRecordAndItsCompanionBackWithSixHitPoints) {
    struct Case {
        const char* name;
        Vec3 safe;
        uint16_t part_flags, part_flags_after;
    };
    const Case cases[] = {
        {"bit 15 cleared, the others kept", {-20, 0x7FFF, -0x8000}, 0xFFFF, 0x7FFF},
        {"bit 15 already clear", {1, 2, 3}, 0x1234, 0x1234},
        {"bit 15 alone", {0, 0, 0}, 0x8000, 0x0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_vec16(kModel + motion_model_rec::safe_pos, c.safe);
        set_vec32(kModel + model_rec::pos, {0x11111, 0x22222, 0x33333});
        set_vec16(kPart, {9, 9, 9});
        h.write16(kPart + 6, 0xABCD);
        h.write16(kPart + motion_part_flags, c.part_flags);
        const uint8_t home[8] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
        h.write_bytes(kModel + motion_model_rec::home_dir, home, 8);
        set_vec16(kModel + motion_model_rec::up_vec, {5, 6, 7});
        h.write8(kModel + motion_model_rec::hit_points, 0xFE);
        h.write8(kModel + motion_model_rec::hit_points + 1, 0x77);
        h.clear_records();
        EXPECT_EQ(h.call(area02::motion_model_reset), 6u);
        EXPECT_EQ(vec32(kModel + model_rec::pos), c.safe) << "sign-extended";
        EXPECT_EQ(vec16(kPart), c.safe);
        EXPECT_EQ(h.read16(kPart + 6), 0xABCDu);
        EXPECT_EQ(h.read16(kPart + motion_part_flags), c.part_flags_after);
        EXPECT_EQ(h.read32(kModel + motion_model_rec::dir), 0x04030201u);
        EXPECT_EQ(h.read32(kModel + motion_model_rec::dir + 4), 0x08070605u) << "the pad halfword too";
        EXPECT_EQ(vec16(kModel + motion_model_rec::up_vec), (Vec3{0, 4096, 0}));
        EXPECT_EQ(static_cast<int8_t>(h.read8(kModel + motion_model_rec::hit_points)), 6);
        EXPECT_EQ(h.read8(kModel + motion_model_rec::hit_points + 1), 0x77u);
        for (uint32_t pc : h.call_sequence()) EXPECT_EQ(pc, area02::motion_model_reset) << "a leaf: no calls";
    }
}

TEST_F(MotionModel, ResetReadsTheCompanionAddressBeforeEachUse) {
    // A companion laid over the record's own companion word: the first store (safe x into
    // companion +0) rewrites the word's low half, and the later stores follow the new address.
    const uint32_t moved = (kModel & 0xFFFF0000u) | 0x0800u;
    h.write32(kModel + motion_model_rec::part, kModel + motion_model_rec::part);
    set_vec16(kModel + motion_model_rec::safe_pos, {0x0800, 5, 6});
    h.write16(moved + motion_part_flags, 0x8001);
    h.call(area02::motion_model_reset);
    EXPECT_EQ(h.read32(kModel + motion_model_rec::part), moved);
    EXPECT_EQ(get16(moved + 2), 5);
    EXPECT_EQ(get16(moved + 4), 6);
    EXPECT_EQ(h.read16(moved + motion_part_flags), 0x0001u);
    EXPECT_EQ(h.read16(kModel + motion_model_rec::part + 2), 0x8019u) << "not written through the old address";
}

// ---- the stand-alone draw ----

TEST_F(MotionModel, DrawFloatsOnClassOneAndFallsBackOutOfTheFloorElsewhere) {
    struct Case {
        const char* name;
        uint16_t code, top, base;
        int32_t y;
        uint32_t floor;
        Vec3 pos_after;
        bool saved;
    };
    const Vec3 safe{-7, -8, -9};
    // class 1: w = top - base (signed halfwords)
    const Case cases[] = {
        {"32 below the level: set at w + 32", 0x1000, 100, 0, 132, 0, {10, 132, 30}, true},
        {"31 below", 0x1000, 100, 0, 131, 0, {10, 132, 30}, true},
        {"33 below: 12 higher", 0x1000, 100, 0, 133, 0, {10, 121, 30}, true},
        {"far below", 0x1FFF, 100, 0, 5000, 0, {10, 4988, 30}, true},
        {"above the level: set at w + 32 at once", 0x1000, 100, 0, -400, 0, {10, 132, 30}, true},
        {"w from signed halfwords", 0x1000, 0xFFF0, 0x0010, 0, 0, {10, 0, 30}, true},
        {"class 0 above the floor: kept", 0x0000, 0, 0, 99, 100, {10, 99, 30}, false},
        {"class 0 at the floor: back to safe", 0x0000, 0, 0, 100, 100, safe, false},
        {"class 2 below the floor: back to safe", 0x2000, 0, 0, 101, 100, safe, false},
        {"the floor's low halfword, sign-extended", 0x0000, 0, 0, 0, 0x18000, safe, false},
        {"above a negative floor", 0x0000, 0, 0, -0x8001, 0xFFFF8000, {10, -0x8001, 30}, false},
        {"at a negative floor", 0x0000, 0, 0, -0x8000, 0xFFFF8000, safe, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ground = {c.code, c.top, c.base, 0, 0};
        floor = c.floor;
        set_vec32(kModel + model_rec::pos, {10, c.y, 30});
        set_vec16(kModel + motion_model_rec::safe_pos, safe);
        h.write32(gv_main + main_rec::frame_count, 0);   // sine 0: no bob
        h.clear_records();
        draw();
        EXPECT_EQ(vec32(kModel + model_rec::pos), c.pos_after);
        if (c.saved) {
            EXPECT_EQ(vec16(kModel + motion_model_rec::safe_pos), c.pos_after);
        } else {
            EXPECT_EQ(vec16(kModel + motion_model_rec::safe_pos), safe);
        }
        const auto f = args(res_get_floor_height, 1);
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(f[0]), c.y) << "the floor under the record as it was";
    }
}

TEST_F(MotionModel, DrawBuildsTheMatrixAndDrawsWithABobThatDoesNotStay) {
    struct Case {
        uint32_t frame_count;
        int32_t dy;                       // sin(frame_count << 6) >> 9
    };
    for (const Case c : {Case{16, 8}, Case{48, -8}, Case{0, 0}, Case{0x40001, 0}}) {
        SCOPED_TRACE(c.frame_count);
        ground = {0x0000, 0, 0, 0, 0};
        floor = 0x7000;
        set_vec32(kModel + model_rec::pos, {1, 2, 3});
        set_vec16(kModel + motion_model_rec::dir, {0, 0, -4096});
        h.write32(gv_main + main_rec::frame_count, c.frame_count);
        h.write32(gv_main + main_rec::ot_ptr, 0x800ED000);
        for (unsigned i = 0; i < 4; ++i) set_vec16(kPoseRows + 8 * i, {99, 99, 99});
        h.write16(kPoseRows + 6, 0x4444);
        md().prepares_b.clear();
        md().draws.clear();
        md().model_matrices.clear();
        h.clear_records();
        h.set_reg(psxhost::reg::s0, 0xA0);
        h.set_reg(psxhost::reg::s1, 0xA1);
        h.set_reg(psxhost::reg::s2, 0xA2);
        draw();
        ASSERT_EQ(md().model_matrices.size(), 1u);
        EXPECT_EQ(md().model_matrices[0].matrix, kModelMatrix);
        EXPECT_EQ(md().model_matrices[0].dir[2], -4096);
        EXPECT_EQ(args(res_sin, 0), (std::vector<uint32_t>{c.frame_count << 6}));
        ASSERT_EQ(md().prepares_b.size(), 1u);
        const auto& p = md().prepares_b[0];
        EXPECT_EQ(p.record, kModel);
        EXPECT_EQ(p.mode, 1u);
        EXPECT_EQ(p.a2, 0x400u);
        EXPECT_EQ(p.pos[1], 2 + c.dy);
        EXPECT_EQ((Vec3{p.rows[0][0], p.rows[0][1], p.rows[0][2]}), (Vec3{0, 0x800, 0}));
        EXPECT_EQ((Vec3{p.rows[1][0], p.rows[1][1], p.rows[1][2]}), (Vec3{0x400, 0, -0x480}));
        EXPECT_EQ((Vec3{p.rows[2][0], p.rows[2][1], p.rows[2][2]}), (Vec3{0x400, 0, -0x380}));
        EXPECT_EQ((Vec3{p.rows[3][0], p.rows[3][1], p.rows[3][2]}), (Vec3{99, 99, 99}));
        EXPECT_EQ(h.read16(kPoseRows + 6), 0x4444u) << "the fourth halfword is not written";
        EXPECT_EQ(args(res_update_model, 0), (std::vector<uint32_t>{kModel}));
        ASSERT_EQ(md().draws.size(), 1u);
        EXPECT_EQ(md().draws[0].ot, 0x800ED000u);
        EXPECT_EQ(md().draws[0].view, gv_model_view);
        EXPECT_EQ(md().draws[0].record, kModel);
        EXPECT_EQ(md().draws[0].pos[1], 2 + c.dy);
        EXPECT_EQ(vec32(kModel + model_rec::pos), (Vec3{1, 2, 3})) << "the bob is taken off again";
        EXPECT_EQ(h.reg(psxhost::reg::s0), 0xA0u);
        EXPECT_EQ(h.reg(psxhost::reg::s1), 0xA1u);
        EXPECT_EQ(h.reg(psxhost::reg::s2), 0xA2u);
        EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
    }
}

TEST_F(MotionModel, DrawReturnsWhatTheModelDrawLeftInV0) {
    h.stand_in(res_draw_model_b, [](psxhost::Host& x) { x.ret(0x600D); }, "res_draw_model_b");
    EXPECT_EQ(draw(), 0x600Du);
}

}  // namespace
}  // namespace area02test
