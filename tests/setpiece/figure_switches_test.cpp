// setpiece1's figure set-up, animation selector, activation and countdown switches and the
// burst at both figures, run in the reference host.
#include <gtest/gtest.h>

#include <vector>

#include "host/resident/scene_draw_services.h"
#include "setpiece1_fixture.h"

namespace {

using namespace sp1test;

constexpr uint32_t select_anim = 0x8013F75C, setup = 0x8013F86C, activate = 0x8013F930, countdown = 0x8013F964,
                   burst = 0x8013F9FC;
constexpr uint32_t kTable = 0x80170000;   // a figure's animation table
constexpr uint32_t fig0 = 0x80144AA8, fig1 = 0x80144B48;

class FigureSwitches : public Stage1Test {
protected:
    uint8_t state(uint32_t f) { return static_cast<uint8_t>(h.read8(f + stage_figure_rec::state)); }
    void set_state(uint32_t f, uint8_t s, uint16_t timer = 77, uint8_t offscreen = 0) {
        h.write8(f + stage_figure_rec::state, s);
        h.write16(f + stage_figure_rec::timer, timer);
        h.write8(f + stage_figure_rec::offscreen, offscreen);
    }
};

TEST_F(FigureSwitches, SelectorRestartsOnlyAnotherAnimation) {
    for (uint32_t k = 0; k < 3; ++k) {
        h.write16(kTable + 4 * k, static_cast<uint16_t>(10 + 20 * k));      // first frames 10, 30, 50
        h.write16(kTable + 4 * k + 2, static_cast<uint16_t>(15 + 20 * k));
    }
    struct Case {
        uint16_t anim, frame;
        uint32_t select;
        uint16_t anim_after, frame_after;
    };
    const Case cases[] = {
        {1, 33, 1, 1, 33},    // already selected: the frame runs on
        {1, 33, 2, 2, 50},
        {2, 50, 0, 0, 10},
        {0, 10, 0, 0, 10},
        {2, 50, 2, 2, 50},
        {0, 30, 1, 1, 30},    // another animation whose first frame is the current frame
    };
    for (const Case& c : cases) {
        h.write32(fig1 + stage_figure_rec::anim_table, kTable);
        h.write16(fig1 + stage_figure_rec::anim, c.anim);
        h.write16(fig1 + stage_figure_rec::anim_frame, c.frame);
        h.clear_records();
        h.call(select_anim, {fig1, c.select});
        EXPECT_EQ(h.read16(fig1 + stage_figure_rec::anim), c.anim_after) << c.anim << "->" << c.select;
        EXPECT_EQ(h.read16(fig1 + stage_figure_rec::anim_frame), c.frame_after) << c.anim << "->" << c.select;
        EXPECT_EQ(h.writes().empty(), c.anim == c.select);
    }
}

TEST_F(FigureSwitches, SetUpBindsEntryEightAndPlacesBothFigures) {
    // A pack whose entry 8 holds an animation block of two entries.
    const uint32_t pack = 0x80160000, table_off = 0x40, anims = 0x3000;
    h.write32(gv_main + main_rec::res_pack, pack);
    h.write32(pack + res_pack_table_off, table_off);
    const uint32_t entry8 = pack + table_off + stage_pack_entry::size * 8;
    h.write32(entry8 + stage_pack_entry::model_off, 0x1000);
    h.write32(entry8 + stage_pack_entry::anim_off, anims);
    h.write16(pack + anims, 2);
    h.write16(pack + anims + 4, 7);
    h.write16(pack + anims + 8, 9);
    auto draw = install_scene_draw_services(h);
    h.write16(fig0 + stage_figure_rec::anim, 0);        // already 0: the frame is kept
    h.write16(fig0 + stage_figure_rec::anim_frame, 99);
    h.write16(fig1 + stage_figure_rec::anim, 1);
    for (uint32_t f : {fig0, fig1}) set_state(f, 5, 300, 1);
    for (unsigned r : {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6}) h.set_reg(r, 0x5000 + r);

    h.call(setup);

    const int32_t xs[2] = {-526, 526};
    const uint32_t figs[2] = {fig0, fig1};
    for (int k = 0; k < 2; ++k) {
        const uint32_t f = figs[k];
        EXPECT_EQ(static_cast<int32_t>(h.read32(f + stage_figure_rec::pos)), xs[k]);
        EXPECT_EQ(static_cast<int32_t>(h.read32(f + stage_figure_rec::pos + 4)), -12800);
        EXPECT_EQ(static_cast<int32_t>(h.read32(f + stage_figure_rec::pos + 8)), 3026);
        EXPECT_EQ(s16(f + stage_figure_rec::home_x), xs[k]);
        EXPECT_EQ(state(f), 0u);
        EXPECT_EQ(h.read16(f + stage_figure_rec::timer), 0u);
        EXPECT_EQ(h.read8(f + stage_figure_rec::offscreen), 1u) << "not written by the set-up";
        EXPECT_EQ(h.read32(f + stage_figure_rec::anim_table), pack + anims + 4);
        EXPECT_EQ(h.read16(f + stage_figure_rec::anim), 0u);
    }
    EXPECT_EQ(h.read16(fig0 + stage_figure_rec::anim_frame), 99u);
    EXPECT_EQ(h.read16(fig1 + stage_figure_rec::anim_frame), 7u);
    ASSERT_EQ(draw->bindings.size(), 2u);
    EXPECT_EQ(draw->bindings[1].record, fig1);
    for (unsigned r : {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6}) EXPECT_EQ(h.reg(r), 0x5000 + r);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(FigureSwitches, ActivationPutsBothIntoStateOne) {
    set_state(fig0, 6, 500, 1);
    set_state(fig1, 0, 3, 0);
    h.call(activate);
    for (uint32_t f : {fig0, fig1}) {
        EXPECT_EQ(state(f), 1u);
        EXPECT_EQ(h.read16(f + stage_figure_rec::timer), 0u);
    }
    EXPECT_EQ(h.read8(fig0 + stage_figure_rec::offscreen), 1u);
    EXPECT_EQ(h.read8(fig1 + stage_figure_rec::offscreen), 0u);
}

TEST_F(FigureSwitches, CountdownTakesWaitingFiguresByMode) {
    struct Case {
        uint8_t mode;
        int32_t player_x;
        uint8_t s0, s1;
        uint8_t want0, want1;
    };
    const Case cases[] = {
        {1, 0, 3, 3, 4, 3},     // x = 0 takes figure 0
        {1, -5, 3, 3, 4, 3},
        {1, 1, 3, 3, 3, 4},
        {1, 1, 3, 5, 3, 5},     // figure 1 not waiting; figure 0 not looked at
        {0, 1, 3, 3, 4, 4},
        {2, 1, 3, 3, 4, 4},     // any mode but 1 takes both
        {0, 0, 2, 3, 2, 4},
        {0, 0, 4, 6, 4, 6},
    };
    for (const Case& c : cases) {
        h.write8(seq_ctl + seq_ctl_rec::mode, c.mode);
        h.write32(gv_player + actor_rec::pos, static_cast<uint32_t>(c.player_x));
        set_state(fig0, c.s0);
        set_state(fig1, c.s1);
        h.call(countdown);
        const uint8_t want[2] = {c.want0, c.want1};
        const uint8_t was[2] = {c.s0, c.s1};
        const uint32_t figs[2] = {fig0, fig1};
        for (int k = 0; k < 2; ++k) {
            const bool switched = was[k] == 3 && want[k] == 4;
            EXPECT_EQ(state(figs[k]), want[k]) << "mode " << int{c.mode} << " x " << c.player_x << " figure " << k;
            EXPECT_EQ(h.read16(figs[k] + stage_figure_rec::timer), switched ? 0u : 77u);
            EXPECT_EQ(h.read8(figs[k] + stage_figure_rec::offscreen), switched ? 1u : 0u);
        }
    }
}

TEST_F(FigureSwitches, BurstAtBothAimPointsThenTheSound) {
    set_state(fig0, 0);
    set_state(fig1, 0);
    put(fig0 + stage_figure_rec::aim_base, {-10, -20, -30});
    put(fig1 + stage_figure_rec::aim_base, {10, 20, 30});
    sp->calls.clear();
    audio->play_results = {0x55};
    EXPECT_EQ(h.call(burst), 0x55u) << "the sound's v0 is handed back";

    std::vector<uint32_t> expected;
    for (int k = 0; k < 2; ++k) {
        expected.insert(expected.end(), {res_spawn_effect, res_start_point_effect});
        for (int g = 0; g < 12; ++g) expected.push_back(res_spawn_effect_group);
    }
    expected.push_back(res_play_sound);
    EXPECT_EQ(h.call_sequence(), expected);
    ASSERT_EQ(fx->spawned.size(), 2u);
    EXPECT_EQ(fx->spawned[0].kind, 0x102u);
    EXPECT_EQ(fx->spawned[1].point, fig1 + stage_figure_rec::aim_base);
    const auto points = sp->of(res_start_point_effect);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].args[0], fig1 + stage_figure_rec::aim_base);
    EXPECT_EQ(points[1].args[2], 0x200u);
    const auto groups = sp->of(res_spawn_effect_group);
    ASSERT_EQ(groups.size(), 24u);
    for (size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(groups[g].args[0], 0xCDu);
        EXPECT_EQ(groups[g].args[1], (g < 12 ? fig0 : fig1) + stage_figure_rec::aim_base);
        EXPECT_EQ(groups[g].args[2], gv_stage_group_params);
        EXPECT_EQ(groups[g].args[3], 0u);
    }
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0xBA}));
    EXPECT_EQ(state(fig0), 0u);
}

}  // namespace
