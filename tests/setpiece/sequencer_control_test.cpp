// setpiece1's control-block helpers in the reference host: the animation start and step on a
// synthetic animation table, the choice of the active part, the return to state 0 with its
// random countdown, and the fast-cycling timer's setter.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "setpiece1_fixture.h"

namespace {

using namespace sp1test;

constexpr uint32_t start_anim = 0x801406F8, advance_anim = 0x80140738, choose_active = 0x801407B4,
                   back_to_idle = 0x801408AC, set_clut_timer = 0x80140630;
constexpr uint32_t kTable = 0x80170000;
constexpr uint32_t ctl(uint32_t field) { return seq_ctl + field; }

class SequencerControl : public Stage1Test {
protected:
    void SetUp() override {
        Stage1Test::SetUp();
        h.write32(ctl(seq_ctl_rec::anim_table), kTable);
    }
    void entry(uint32_t n, uint16_t first, uint16_t last) {
        h.write16(kTable + 4 * n, first);
        h.write16(kTable + 4 * n + 2, last);
    }
    void set_anim(uint16_t anim, uint16_t frame, uint8_t running, uint8_t hold) {
        h.write16(ctl(seq_ctl_rec::anim), anim);
        h.write16(ctl(seq_ctl_rec::anim_frame), frame);
        h.write8(ctl(seq_ctl_rec::anim_running), running);
        h.write8(ctl(seq_ctl_rec::anim_hold), hold);
    }
    uint32_t frame() { return h.read16(ctl(seq_ctl_rec::anim_frame)); }
    uint32_t running() { return h.read8(ctl(seq_ctl_rec::anim_running)); }
};

TEST_F(SequencerControl, StartingAnotherAnimationRestartsItFromItsFirstFrame) {
    entry(5, 40, 47);
    set_anim(2, 17, 0, 1);
    h.clear_records();
    h.call(start_anim, {5});
    EXPECT_EQ(h.read16(ctl(seq_ctl_rec::anim)), 5u);
    EXPECT_EQ(frame(), 40u);
    EXPECT_EQ(running(), 1u);
    EXPECT_EQ(h.read8(ctl(seq_ctl_rec::anim_hold)), 0u);
    std::vector<uint32_t> order;
    for (const auto& w : h.writes()) order.push_back(w.addr - seq_ctl);
    EXPECT_EQ(order, (std::vector<uint32_t>{seq_ctl_rec::anim, seq_ctl_rec::anim_frame, seq_ctl_rec::anim_running,
                                            seq_ctl_rec::anim_hold}));
}

TEST_F(SequencerControl, StartingTheCurrentAnimationChangesNothing) {
    entry(5, 40, 47);
    set_anim(5, 44, 0, 1);
    h.clear_records();
    h.call(start_anim, {5});
    EXPECT_TRUE(h.writes().empty());
    EXPECT_EQ(frame(), 44u);
}

TEST_F(SequencerControl, AdvanceStepsHoldsOrWraps) {
    struct Case {
        uint16_t first, last, frame;
        uint8_t hold;
        uint16_t want_frame;
        uint8_t want_running;
    };
    const Case cases[] = {
        {10, 20, 18, 0, 19, 1},      // before the last frame
        {10, 20, 19, 0, 20, 0},      // onto the last frame: running cleared
        {10, 20, 20, 1, 20, 1},      // past it, held: the old frame again
        {10, 20, 20, 0, 10, 1},      // past it, not held: the first frame
        {10, 20, 20, 2, 10, 1},      // any hold but 1 wraps
        {10, 10, 10, 0, 10, 1},      // first = last: the end is never stepped onto
        {10, 20, 30, 1, 30, 1},      // already beyond: held where it was
        {0, 0xFFFF, 0xFFFE, 0, 0xFFFF, 0},
        {5, 0x10, 0xFFFF, 0, 0, 1},  // the frame wraps to 0, below the last frame
    };
    for (const Case& c : cases) {
        entry(3, c.first, c.last);
        set_anim(3, c.frame, 1, c.hold);
        h.call(advance_anim);
        EXPECT_EQ(frame(), c.want_frame) << c.first << ".." << c.last << " at " << c.frame << " hold " << int(c.hold);
        EXPECT_EQ(running(), c.want_running) << c.first << ".." << c.last << " at " << c.frame;
    }
}

TEST_F(SequencerControl, TheActivePartIsTheWantedOneWhileItStands) {
    struct Case {
        uint32_t want;
        uint8_t status3, status4;
        uint32_t slot;
    };
    const Case cases[] = {
        {0, stage_obj_standing, stage_obj_standing, 0}, {1, stage_obj_standing, stage_obj_standing, 1},
        {0, stage_obj_flying, stage_obj_standing, 1},   {0, stage_obj_down, stage_obj_down, 1},
        {1, stage_obj_standing, stage_obj_flying, 0},   {1, stage_obj_standing, stage_obj_down, 0},
        {0x100, stage_obj_standing, stage_obj_down, 0},  // the slot is a byte
    };
    for (const Case& c : cases) {
        h.write8(stage_obj(3) + stage_obj_rec::status, c.status3);
        h.write8(stage_obj(4) + stage_obj_rec::status, c.status4);
        h.call(choose_active, {c.want});
        EXPECT_EQ(h.read8(ctl(seq_ctl_rec::active_slot)), c.slot) << c.want << " " << int(c.status3) << int(c.status4);
        EXPECT_EQ(h.read32(ctl(seq_ctl_rec::active_part)), stage_obj(3 + c.slot));
    }
}

TEST_F(SequencerControl, BackToIdleDrawsTheCountdownOnce) {
    entry(0, 3, 9);
    struct Case {
        uint32_t base, spread;
        uint8_t r;
        int16_t timer;
    };
    const Case cases[] = {
        {0x1E, 0xA, 0, 0x1E}, {0x1E, 0xA, 0xFF, 0x1E + 9}, {0x46, 0x1E, 0x80, 0x46 + 15},
        {0x1E, 0x3C, 0xFF, 0x1E + 59}, {0x7FFF, 0x3C, 0xFF, static_cast<int16_t>(0x7FFF + 59)},
    };
    for (const Case& c : cases) {
        set_anim(4, 77, 0, 1);
        h.write8(ctl(seq_ctl_rec::state), 11);
        set_seed(seed_giving(1, c.r));
        h.call(back_to_idle, {c.base, c.spread});
        EXPECT_EQ(seed(), seed_giving(0, c.r)) << "one seed step";
        EXPECT_EQ(s16(ctl(seq_ctl_rec::timer)), c.timer) << c.base << " " << c.spread << " r " << int(c.r);
        EXPECT_EQ(h.read8(ctl(seq_ctl_rec::state)), 0u);
        EXPECT_EQ(h.read16(ctl(seq_ctl_rec::anim)), 0u);
        EXPECT_EQ(frame(), 3u);
        EXPECT_EQ(running(), 1u);
    }
}

TEST_F(SequencerControl, ClutTimerKeepsTheLowHalf) {
    h.call(set_clut_timer, {0x12345});
    EXPECT_EQ(h.read16(ctl(seq_ctl_rec::clut_timer)), 0x2345u);
    EXPECT_EQ(h.read16(ctl(seq_ctl_rec::push_timer)), 0u) << "only the timer is written";
}

}  // namespace
