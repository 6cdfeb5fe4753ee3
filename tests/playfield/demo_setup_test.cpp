// The fixed-value routines of gameplay loop B's set-up (0x8013D528 the demonstration's player,
// 0x8013D8B8 the line-up's start) and the end-of-game reset (0x8013E700): what each writes,
// what each leaves, and the registers it returns with.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;

constexpr uint32_t slot(uint32_t i) { return gv_slots + slot_rec::size * i; }
constexpr uint32_t ship0 = gv_player_models;
constexpr uint32_t templ(uint32_t k) { return gv_obj_templates + obj_rec::size * k; }

class DemoSetup : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        h.fill(0x8013EA90, 0x80140100 - 0x8013EA90, 0xA5);   // every word of the data as a pattern
    }
    int16_t s16(uint32_t a) { return static_cast<int16_t>(h.read16(a)); }
    int32_t s32(uint32_t a) { return static_cast<int32_t>(h.read32(a)); }
};

TEST_F(DemoSetup, DemonstrationPlayerIsSlotZeroAtItsStartPose) {
    h.call(demo_player_setup);
    EXPECT_EQ(h.read8(slot(0) + slot_rec::state), slot_state_playing);
    EXPECT_EQ(h.read8(slot(1) + slot_rec::state), 0xA5u) << "slot 1 keeps its state";
    EXPECT_EQ(s32(ship0 + obj_rec::pos + 0), 0);
    EXPECT_EQ(s32(ship0 + obj_rec::pos + 4), 0);
    EXPECT_EQ(s32(ship0 + obj_rec::pos + 8), 2624);
    const int16_t dir[3] = {s16(ship0 + obj_rec::dir), s16(ship0 + obj_rec::dir + 2), s16(ship0 + obj_rec::dir + 4)};
    const int16_t up[3] = {s16(ship0 + obj_rec::up), s16(ship0 + obj_rec::up + 2), s16(ship0 + obj_rec::up + 4)};
    EXPECT_EQ(std::vector<int16_t>(dir, dir + 3), (std::vector<int16_t>{0, 4096, 0}));
    EXPECT_EQ(std::vector<int16_t>(up, up + 3), (std::vector<int16_t>{0, 0, 4096}));
    for (uint32_t keep : {obj_rec::frame, obj_rec::anim, obj_rec::dir + 6, obj_rec::up + 6})
        EXPECT_EQ(h.read16(ship0 + keep), 0xA5A5u) << keep;
    EXPECT_EQ(s16(gv_play + play_rec::variant), play_variant_loop_b);
    EXPECT_EQ(h.reg(reg::v0), 1u);
    EXPECT_EQ(h.reg(reg::v1), 0x80140000u);
    EXPECT_EQ(h.writes().size(), 11u);
}

TEST_F(DemoSetup, LineUpStartsAtItsStaircaseAndKeepsTheRestOfTheTemplates) {
    h.call(lineup_setup);
    for (uint32_t k = 0; k < obj_kind_count; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(s32(templ(k) + obj_rec::pos + 0), 1536 + 384 * static_cast<int32_t>(k));
        EXPECT_EQ(s32(templ(k) + obj_rec::pos + 4), -768 + 384 * static_cast<int32_t>(k));
        EXPECT_EQ(h.read32(templ(k) + obj_rec::pos + 8), 0xA5A5A5A5u);
        EXPECT_EQ(h.read32(templ(k) + obj_rec::draw_kind), 0xA5A5A5A5u);
    }
    EXPECT_EQ(h.reg(reg::v0), 768u);
    EXPECT_EQ(h.reg(reg::v1), gv_obj_templates);
}

TEST_F(DemoSetup, EndOfGameResetLeavesTheSequenceBeforeItsFirstFrameAgainAndAgain) {
    for (int round = 0; round < 2; ++round) {
        h.call(reset_end_of_play);
        EXPECT_EQ(h.read16(gv_endgame_frame), 0u);
        EXPECT_EQ(h.read32(gv_endgame_sound), 0xFFFFFFFFu);
        EXPECT_EQ(h.read16(gv_endgame_spare), 0u);
        EXPECT_EQ(h.read16(gv_endgame_frame - 2), 0xA5A5u);
        EXPECT_EQ(h.read32(gv_endgame_sound + 4), 0xA5A5A5A5u);
    }
    EXPECT_EQ(h.reg(reg::v0), gv_endgame_frame);
    EXPECT_EQ(h.reg(reg::v1), 0xFFFFFFFFu);
    EXPECT_TRUE(h.calls().empty()) << "no sound is stopped";
}

}  // namespace
