// setpiece1's bursts and state entries in the reference host: the burst's twenty groups, the
// entries of states 2 and 0xA, and the start of the fight, each with its calls in order.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "host/resident/gpu_setup.h"
#include "setpiece1_fixture.h"

namespace {

using namespace sp1test;

constexpr uint32_t burst = 0x8014081C, enter_pattern_3 = 0x8014092C, enter_weak_stage = 0x801409AC,
                   fight_start = 0x80140A20;
constexpr uint32_t kTable = 0x80170000;
constexpr uint32_t ctl(uint32_t field) { return seq_ctl + field; }

class Bursts : public Stage1Test {
protected:
    void SetUp() override {
        Stage1Test::SetUp();
        h.write32(ctl(seq_ctl_rec::anim_table), kTable);
        for (uint32_t n = 0; n < 12; ++n) {
            h.write16(kTable + 4 * n, static_cast<uint16_t>(100 * n));
            h.write16(kTable + 4 * n + 2, static_cast<uint16_t>(100 * n + 9));
        }
        put(gv_stage_burst_point, {-0x150, -0x3200, 0xE00});
        h.write16(gv_stage_burst_point + 6, 0x5A5A);
        h.write16(ctl(seq_ctl_rec::anim), 0);
    }
    void set_active_part_for_slices() {
        h.write8(ctl(seq_ctl_rec::active_slot), 1);
        h.write32(ctl(seq_ctl_rec::active_part), stage_obj(4));
    }
    // Every resident routine entered, by name, in order.
    psxhost::Recorded<std::string> trace() {
        psxhost::Recorded<std::string> out{"the routines entered"};
        for (const CallRecord& c : h.calls()) out.push_back(h.name_of(c.pc));
        return out;
    }
};

TEST_F(Bursts, BurstMakesTwentyGroupsAtItsPointThenShakesAndSounds) {
    h.clear_records();
    h.call(burst);
    const auto groups = sp->of(res_spawn_effect_group);
    ASSERT_EQ(groups.size(), 20u);
    for (const auto& g : groups) {
        EXPECT_EQ(g.args[0], 0xCAu);
        EXPECT_EQ(g.args[1], groups[0].args[1]) << "one point for all";
        EXPECT_EQ(g.args[2], gv_stage_group_params);
        EXPECT_EQ(g.args[3], 0u);
        EXPECT_EQ(g.points, (std::vector<StageService::Point>{{-0x150, -0x3200, 0xE00}}));
    }
    EXPECT_EQ(h.read16(groups[0].args[1] + 6), 0x5A5Au) << "the fourth halfword is copied too";
    const auto shakes = sp->of(res_shake_camera);
    ASSERT_EQ(shakes.size(), 1u);
    EXPECT_EQ(shakes[0].args[0], 1u);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x28, 0x80}));
    const auto t = trace();
    EXPECT_EQ(t.back(), h.name_of(res_play_sound));
    EXPECT_EQ(t[20], h.name_of(res_shake_camera)) << "the shake after the groups";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Bursts, PatternThreeEntryRunsEvenWhenItsAnimationIsCurrent) {
    for (uint16_t current : {uint16_t{0}, uint16_t{1}}) {
        h.write16(ctl(seq_ctl_rec::anim), current);
        h.write16(ctl(seq_ctl_rec::anim_frame), 105);
        h.write8(ctl(seq_ctl_rec::state), 0);
        h.write16(ctl(seq_ctl_rec::timer), 33);
        audio->played.clear();
        sp->calls.clear();
        h.call(enter_pattern_3);
        EXPECT_EQ(h.read8(ctl(seq_ctl_rec::state)), 2u);
        EXPECT_EQ(h.read16(ctl(seq_ctl_rec::anim)), 1u);
        EXPECT_EQ(h.read16(ctl(seq_ctl_rec::anim_frame)), current == 1 ? 105u : 100u);
        EXPECT_EQ(h.read16(ctl(seq_ctl_rec::timer)), 33u) << "the timer is the caller's";
        EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x28, 0x80, 0x81, 0x82}));
        const auto emits = sp->of(res_emit_effect);
        ASSERT_EQ(emits.size(), 1u);
        EXPECT_EQ(emits[0].args[1], gv_stage_burst_effect);
        EXPECT_EQ(emits[0].args[2], 1u);
        EXPECT_EQ(emits[0].args[3], 0u);
        EXPECT_EQ(emits[0].args[4], stage_obj(0) + stage_obj_rec::facing);
        EXPECT_EQ(emits[0].points[0], (StageService::Point{0, -0x3300, 0xEB8}));
        EXPECT_EQ(sp->of(res_spawn_effect_group).size(), 20u);
    }
}

TEST_F(Bursts, WeakStageEntryUsesTheActivePart) {
    for (uint32_t slot : {0u, 1u}) {
        const uint32_t part = stage_obj(3 + slot);
        put(part + stage_obj_rec::anchor_b, {static_cast<int16_t>(10 + slot), -20, 30});
        h.write8(ctl(seq_ctl_rec::active_slot), static_cast<uint8_t>(slot));
        h.write32(ctl(seq_ctl_rec::active_part), part);
        audio->played.clear();
        sp->calls.clear();
        h.call(enter_weak_stage);
        EXPECT_EQ(h.read8(ctl(seq_ctl_rec::state)), 0xAu);
        EXPECT_EQ(h.read16(ctl(seq_ctl_rec::timer)), 90u);
        EXPECT_EQ(h.read16(ctl(seq_ctl_rec::anim)), 9 + slot);
        const auto emits = sp->of(res_emit_effect);
        ASSERT_EQ(emits.size(), 1u);
        EXPECT_EQ(emits[0].args[0], part + stage_obj_rec::anchor_b);
        EXPECT_EQ(emits[0].args[1], gv_stage_burst_effect);
        EXPECT_EQ(emits[0].args[4], part + stage_obj_rec::facing);
        EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x27, 0x28}));
    }
}

TEST_F(Bursts, FightStartLeavesStateOneUnheldWithFastCycling) {
    h.write8(ctl(seq_ctl_rec::hold), 1);
    h.write16(ctl(seq_ctl_rec::timer), 0x5A);
    h.write16(ctl(seq_ctl_rec::clut_timer), 0);
    h.clear_records();
    h.call(fight_start);
    EXPECT_EQ(h.read8(ctl(seq_ctl_rec::state)), 1u);
    EXPECT_EQ(h.read16(ctl(seq_ctl_rec::timer)), 0u);
    EXPECT_EQ(h.read8(ctl(seq_ctl_rec::hold)), 0u);
    EXPECT_EQ(h.read16(ctl(seq_ctl_rec::clut_timer)), 0x32u);
    EXPECT_EQ(h.read16(ctl(seq_ctl_rec::anim)), 1u);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x28, 0x80, 0x81, 0x82}));
    // state 1, timer 0 and hold 0 are written in this order, before the timer of the cycling
    std::vector<uint32_t> order;
    for (const auto& w : h.writes_in(seq_ctl, seq_ctl + seq_ctl_rec::size)) order.push_back(w.addr - seq_ctl);
    const std::vector<uint32_t> tail_order(order.end() - 4, order.end());
    EXPECT_EQ(tail_order, (std::vector<uint32_t>{seq_ctl_rec::state, seq_ctl_rec::timer, seq_ctl_rec::hold,
                                                 seq_ctl_rec::clut_timer}));
}

}  // namespace

namespace {

using namespace sp1test;

// The helpers between the palette rows and the main sequencer (guest 0x80140498 ..
// 0x80140A60), run once straight and once stopped by the time slice before every block and
// resumed there by the host, make the same writes and calls.
TEST_F(Bursts, EveryBlockStopEndsTheSame) {
    install_gpu_setup(h);
    h.write32(gv_main + main_rec::packet_ptr, 0x80180000);
    h.write8(stage_obj(3) + stage_obj_rec::status, stage_obj_down);
    set_active_part_for_slices();
    const uint32_t lo_pc = 0x80140498, hi_pc = 0x80140A60;
    const std::vector<uint8_t> ctl0 = h.read_bytes(seq_ctl, seq_ctl_rec::size);
    const uint32_t ot_last0 = gv_main + main_rec::buf + frame_buf_rec::ot_last;
    const auto sequence = [&] {
        h.write_bytes(seq_ctl, ctl0.data(), ctl0.size());
        h.write32(ot_last0, 0);
        h.fill(0x80180000, 0x100, 0);
        h.write32(gv_main + main_rec::packet_ptr, 0x80180000);
        h.write32(gv_main + main_rec::frame_count, 47);
        set_seed(0x1234);
        h.clear_records();
        h.call(0x80140498, {2});
        h.call(0x8014063C);
        h.write16(ctl(seq_ctl_rec::clut_timer), 3);
        h.call(0x8014063C);
        h.call(0x801406F8, {4});
        h.call(0x80140738);
        h.call(0x801407B4, {0});
        h.call(0x801408AC, {0x1E, 0x3C});
        h.call(0x80140A20);
        h.call(0x801409AC);
        return std::make_pair(h.writes(), h.call_sequence());
    };
    const auto plain = sequence();
    for (uint32_t pc = lo_pc; pc < hi_pc; pc += 4) h.stop_at_block(pc, true);
    const uint64_t d0 = h.counters().dispatches;
    const auto sliced = sequence();
    EXPECT_GT(h.counters().dispatches - d0, 100u);
    ASSERT_EQ(sliced.first.size(), plain.first.size());
    for (size_t i = 0; i < plain.first.size(); ++i) {
        EXPECT_EQ(sliced.first[i].norm, plain.first[i].norm) << i;
        EXPECT_EQ(sliced.first[i].value, plain.first[i].value) << i;
    }
    EXPECT_EQ(sliced.second, plain.second);
}

}  // namespace
