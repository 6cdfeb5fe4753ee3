// setpiece1's player knock-back (0x8013F598) in the reference host: the reach test, the push
// applied and damped over 20 steps (4 in mode 1), the z floor, and the mode-0 marks.
#include <gtest/gtest.h>

#include <vector>

#include "setpiece1_fixture.h"

namespace {

using namespace sp1test;

constexpr uint32_t knock_back = 0x8013F598;
constexpr uint32_t kObject = 0x80144460;   // the first object
constexpr uint32_t px = gv_player + actor_rec::pos, pz = px + 8;

class KnockBack : public Stage1Test {
protected:
    void SetUp() override {
        Stage1Test::SetUp();
        h.write16(seq_ctl + seq_ctl_rec::push_timer, 0);
        h.write8(seq_ctl + seq_ctl_rec::mode, 0);
        h.write32(kObject + stage_obj_rec::pos_x, 1000);
        h.write32(kObject + stage_obj_rec::pos_z, 4280);
    }
    void player(int32_t x, int32_t z) {
        h.write32(px, static_cast<uint32_t>(x));
        h.write32(pz, static_cast<uint32_t>(z));
    }
    int32_t player_x() { return static_cast<int32_t>(h.read32(px)); }
    int32_t player_z() { return static_cast<int32_t>(h.read32(pz)); }
    uint16_t timer() { return static_cast<uint16_t>(h.read16(seq_ctl + seq_ctl_rec::push_timer)); }
    int16_t step_x() { return s16(seq_ctl + seq_ctl_rec::push); }
};

TEST_F(KnockBack, WithinReachAPushStartsAndRunsDamped) {
    player(1000 + 679, 4280);
    h.call(knock_back, {kObject});
    EXPECT_EQ(timer(), 20u);
    EXPECT_EQ(step_x(), 204);
    EXPECT_EQ(s16(seq_ctl + seq_ctl_rec::push + 2), 0);
    EXPECT_EQ(s16(seq_ctl + seq_ctl_rec::push + 4), 0);
    EXPECT_EQ(player_x(), 1679) << "nothing applied in the starting call";
    // The marks of mode 0.
    const auto emit = sp->of(res_emit_effect);
    ASSERT_EQ(emit.size(), 1u);
    EXPECT_EQ(emit[0].args[1], 0x8014420Cu);
    EXPECT_EQ(emit[0].points, (std::vector<StageService::Point>{{0, -12288, 4280}}));
    EXPECT_EQ(fx->spawned.at(0).kind, 0x112u);
    EXPECT_EQ(fx->spawned.at(0).point, 0x800B4D88u);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x82, 0x4B}));
    // Twenty steps.
    std::vector<int32_t> moved;
    for (int i = 0; i < 20; ++i) {
        player(0, 4280);                                        // out of reach afterwards
        h.call(knock_back, {kObject});
        moved.push_back(player_x());
    }
    EXPECT_EQ(moved, (std::vector<int32_t>{204, 178, 155, 135, 118, 103, 90, 78, 68, 59, 51, 44, 38, 33, 28, 24, 21,
                                            18, 15, 13}));
    EXPECT_EQ(step_x(), 11);
    EXPECT_EQ(timer(), 0u);
    EXPECT_EQ(audio->played.size(), 2u) << "no marks while it runs";
}

TEST_F(KnockBack, ReachEndsBelow680) {
    struct Case {
        int32_t dx;
        bool starts;
    };
    for (const Case& c : {Case{679, true}, Case{680, false}, Case{-679, true}}) {
        h.write16(seq_ctl + seq_ctl_rec::push_timer, 0);
        player(1000 + c.dx, 4280);
        h.call(knock_back, {kObject});
        EXPECT_EQ(timer(), c.starts ? 20u : 0u) << c.dx;
        if (c.starts) {
            EXPECT_EQ(step_x(), c.dx > 0 ? 204 : -204);
        }
    }
}

TEST_F(KnockBack, ModeOneRunsFourStepsWithoutMarks) {
    h.write8(seq_ctl + seq_ctl_rec::mode, 1);
    player(1000 - 679, 4280);
    h.call(knock_back, {kObject});
    EXPECT_EQ(timer(), 4u);
    EXPECT_TRUE(audio->played.empty());
    EXPECT_TRUE(sp->of(res_emit_effect).empty());
    std::vector<int32_t> x;
    for (int i = 0; i < 4; ++i) {
        h.call(knock_back, {kObject});
        x.push_back(player_x());
    }
    EXPECT_EQ(x, (std::vector<int32_t>{321 - 204, 321 - 204 - 178, 321 - 204 - 178 - 155, 321 - 672}));
}

TEST_F(KnockBack, ZFloorAndAnImmediateRestart) {
    h.write16(seq_ctl + seq_ctl_rec::push_timer, 3);
    h.write16(seq_ctl + seq_ctl_rec::push, 0);
    h.write16(seq_ctl + seq_ctl_rec::push + 4, static_cast<uint16_t>(-100));
    player(5000, 1900);
    h.call(knock_back, {kObject});
    EXPECT_EQ(player_z(), 1850);
    EXPECT_EQ(s16(seq_ctl + seq_ctl_rec::push + 4), -87);
    EXPECT_EQ(timer(), 2u);
    // The last step leaves the player within reach: a new push starts in that call.
    h.write16(seq_ctl + seq_ctl_rec::push_timer, 1);
    h.write16(seq_ctl + seq_ctl_rec::push, 10);
    h.write16(seq_ctl + seq_ctl_rec::push + 4, 0);
    player(1000 - 10, 4280);
    audio->played.clear();
    h.call(knock_back, {kObject});
    EXPECT_EQ(player_x(), 1000);
    EXPECT_EQ(timer(), 20u);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x82, 0x4B}));
}

}  // namespace
