// setpiece1's scene-object step (0x8013DD44) in the reference host: the shared push profile,
// the tint handed to the model draw (a stand-in recording it and answering drawn or culled),
// and the anchor points from the part matrices of main_rec.
#include <gtest/gtest.h>

#include <vector>

#include "setpiece1_fixture.h"

namespace {

using namespace sp1test;

constexpr uint32_t object_step = 0x8013DD44, model_draw = 0x8013D1FC;
constexpr uint32_t kParts = 0x800F4750;    // main_rec.part_matrices
constexpr uint32_t kPoints = 0x80170000;   // model point data
constexpr uint32_t part(uint32_t n) { return kParts + 32 * n; }

class ObjectStep : public Stage1Test {
protected:
    void SetUp() override {
        Stage1Test::SetUp();
        h.stand_in(
            model_draw,
            [this](Host& host) {
                tints.push_back(host.arg(2));
                EXPECT_EQ(host.arg(1), gv_stage_obj_scale);
                host.ret(culled ? 1 : 0);
            },
            "model_draw");
        for (uint32_t b : {seq_ctl_rec::recoil_step, seq_ctl_rec::recoil_accel, seq_ctl_rec::flash_timer}) {
            h.write8(seq_ctl + b, 0);
        }
        for (uint32_t i = 0; i < stage_obj_count; ++i) {
            h.write32(stage_obj(i) + stage_obj_rec::model_points, kPoints);
            h.write8(stage_obj(i) + stage_obj_rec::hits_left, 6);
            h.write8(stage_obj(i) + stage_obj_rec::hits_full, 6);
        }
        // Part matrices 0, 5 and 8: the identity with translations.
        for (uint32_t n : {0u, 5u, 8u}) {
            for (uint32_t k = 0; k < 9; ++k) h.write16(part(n) + 2 * k, k % 4 == 0 ? 4096 : 0);
            h.write32(part(n) + 0x14, 100 * (n + 1));
            h.write32(part(n) + 0x18, 0x00011000);                    // only the low half counts
            h.write32(part(n) + 0x1C, 0x7FF0 - 0x20 * n);
        }
        put(kPoints + 0x50, {1, 2, 0x10});
        put(kPoints + 0x340, {3, 4, 0x20});
        put(kPoints + 0x480, {5, 6, 0x30});
    }
    uint32_t run(uint32_t obj) {
        tints.clear();
        h.call(object_step, {obj});
        return tints.empty() ? 0xDEAD : tints[0];
    }
    psxhost::Recorded<uint32_t> tints{"the tints handed to the model draw"};
    bool culled = false;
};

TEST_F(ObjectStep, PushProfileOfEightCalls) {
    const uint32_t o = stage_obj(2);
    h.write32(o + stage_obj_rec::pos_y, static_cast<uint32_t>(-12288));
    h.write32(o + stage_obj_rec::pos_z, 4280);
    h.write8(seq_ctl + seq_ctl_rec::recoil_step, 0xE8);
    h.write8(seq_ctl + seq_ctl_rec::recoil_accel, 0xE8);
    h.write8(seq_ctl + seq_ctl_rec::recoil_axis, 1);
    std::vector<int32_t> moves;
    int32_t y = -12288;
    for (int i = 0; i < 9; ++i) {
        run(o);
        const int32_t now = static_cast<int32_t>(h.read32(o + stage_obj_rec::pos_y));
        moves.push_back(now - y);
        y = now;
    }
    EXPECT_EQ(moves, (std::vector<int32_t>{24, 48, 64, 72, 72, 64, 48, 24, 0}));
    EXPECT_EQ(h.read32(o + stage_obj_rec::pos_z), 4280u);
    EXPECT_EQ(h.read8(seq_ctl + seq_ctl_rec::recoil_step), 0u);
}

TEST_F(ObjectStep, PushBytesStepByStep) {
    struct Case {
        uint8_t speed, accel, axis;
        int32_t dy, dz;
        uint8_t speed_after, accel_after;
    };
    const Case cases[] = {
        {0, 0x33, 1, 0, 0, 0, 0x33},                  // no push: nothing changes
        {0xE8, 0xE8, 1, 24, 0, 0xD0, 0xF0},
        {0xE8, 32, 1, 24, 0, 0, 40},                  // the sum +8 ends the push
        {0xE8, 0xE8, 0, 0, 24, 0xD0, 0xF0},           // along z
        {100, 0, 1, -100, 0, 0, 8},                   // positive: moved back, then ended
        {0xE8, 24, 1, 24, 0, 0, 32},                  // a sum of exactly 0
    };
    for (const Case& c : cases) {
        const uint32_t o = stage_obj(1);
        h.write32(o + stage_obj_rec::pos_y, 1000);
        h.write32(o + stage_obj_rec::pos_z, 2000);
        h.write8(seq_ctl + seq_ctl_rec::recoil_step, c.speed);
        h.write8(seq_ctl + seq_ctl_rec::recoil_accel, c.accel);
        h.write8(seq_ctl + seq_ctl_rec::recoil_axis, c.axis);
        run(o);
        EXPECT_EQ(static_cast<int32_t>(h.read32(o + stage_obj_rec::pos_y)), 1000 + c.dy) << int{c.speed};
        EXPECT_EQ(static_cast<int32_t>(h.read32(o + stage_obj_rec::pos_z)), 2000 + c.dz) << int{c.speed};
        EXPECT_EQ(h.read8(seq_ctl + seq_ctl_rec::recoil_step), c.speed_after) << int{c.speed};
        EXPECT_EQ(h.read8(seq_ctl + seq_ctl_rec::recoil_accel), c.accel_after) << int{c.speed};
    }
}

TEST_F(ObjectStep, TintByFlashAndHits) {
    struct Case {
        uint8_t flash, kind, left, full;
        uint16_t tick;
        uint32_t tint;
    };
    const Case cases[] = {
        {3, 0, 6, 6, 5, 0x3D3C50},
        {3, 0, 6, 6, 12, 0x252430},
        {3, 1, 6, 6, 7, 0x705439},
        {3, 2, 1, 6, 7, 0},            // any other kind: none, whatever the hits
        {0, 0, 2, 6, 9, 0x010060},
        {0, 0, 2, 2, 9, 0},
        {0, 0, 1, 6, 6, 0x010020},
        {0, 0, 0, 6, 6, 0x010020},
        {0, 0, 3, 6, 6, 0},
        {0, 0, 1, 6, 4, 0x010060},     // fold8(4) = 3
        {3, 0, 6, 6, 8, 0x555470},     // fold16(8) = 7: the largest values
    };
    for (const Case& c : cases) {
        const uint32_t o = stage_obj(0);
        h.write8(seq_ctl + seq_ctl_rec::flash_timer, c.flash);
        h.write8(seq_ctl + seq_ctl_rec::flash_kind, c.kind);
        h.write16(seq_ctl + seq_ctl_rec::frame_tick, c.tick);
        h.write8(o + stage_obj_rec::hits_left, c.left);
        h.write8(o + stage_obj_rec::hits_full, c.full);
        EXPECT_EQ(run(o), c.tint) << "flash " << int{c.flash} << " kind " << int{c.kind} << " hits " << int{c.left}
                                  << "/" << int{c.full} << " tick " << c.tick;
    }
}

TEST_F(ObjectStep, AnchorsFromThePartMatrices) {
    // Objects 1, 2, 5, 6: part 0 at +0x50, copied into anchor_b with the fourth halfword.
    for (uint32_t i : {1u, 2u, 5u, 6u}) {
        const uint32_t o = stage_obj(i);
        h.write16(o + stage_obj_rec::anchor_a + 6, 0x4444);
        h.write16(o + stage_obj_rec::anchor_b + 6, 0x5555);
        run(o);
        EXPECT_EQ(get(o + stage_obj_rec::anchor_a), (Xyz{101, 0x1002, static_cast<int16_t>(0x8000)})) << i;
        EXPECT_EQ(get(o + stage_obj_rec::anchor_b), (Xyz{101, 0x1002, static_cast<int16_t>(0x8000)})) << i;
        EXPECT_EQ(h.read16(o + stage_obj_rec::anchor_b + 6), 0x4444u) << i;
    }
    // Objects 3, 4: part 5 at +0x340 and part 8 at +0x480; the fourth halfwords stay.
    for (uint32_t i : {3u, 4u}) {
        const uint32_t o = stage_obj(i);
        h.write16(o + stage_obj_rec::anchor_a + 6, 0x4444);
        h.write16(o + stage_obj_rec::anchor_b + 6, 0x5555);
        run(o);
        EXPECT_EQ(get(o + stage_obj_rec::anchor_a), (Xyz{603, 0x1004, static_cast<int16_t>(0x7FF0 - 0xA0 + 0x20)})) << i;
        EXPECT_EQ(get(o + stage_obj_rec::anchor_b), (Xyz{905, 0x1006, static_cast<int16_t>(0x7FF0 - 0x100 + 0x30)})) << i;
        EXPECT_EQ(h.read16(o + stage_obj_rec::anchor_b + 6), 0x5555u) << i;
    }
}

TEST_F(ObjectStep, NoAnchorsForObjectZeroOthersOrWhenCulled) {
    const std::vector<uint32_t> records = {stage_obj(0), sp_core, stage_obj(1) + 4};
    for (uint32_t o : records) {
        h.fill(o + 0x74, 16, 0x77);
        h.clear_records();
        run(o);
        EXPECT_TRUE(h.writes_in(o + 0x74, o + 0x84).empty()) << std::hex << o;
        EXPECT_EQ(tints.size(), 1u) << "drawn all the same";
    }
    culled = true;
    const uint32_t o = stage_obj(3);
    h.fill(o + 0x74, 16, 0x66);
    h.clear_records();
    run(o);
    EXPECT_TRUE(h.writes_in(o + 0x74, o + 0x84).empty());
    EXPECT_TRUE(h.calls_to(res_apply_matrix).empty());
}

}  // namespace
