// setpiece1's main sequencer, the pass over the objects and weak points that ends every
// frame of the first part, in the reference host (state 5: the tail alone): the shared frame,
// pins and draws, falls, landings and the switch to the break-up, the weak points' smoke, the
// judging of strikes, and the end of the frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <utility>
#include <vector>

#include "main_sequencer_fixture.h"

namespace {

using namespace sp1test;

using Point = StageService::Point;

uint8_t r_of(uint16_t seed) { return static_cast<uint8_t>(seed >> 8); }
constexpr int32_t kRestY = -0x3000, kRestZ = 0x10B8;

class MainSequencerPass : public MainSequencerTest {
protected:
    void SetUp() override {
        MainSequencerTest::SetUp();
        set_state(5, 0);
        h.stand_in(
            obj_draw,
            [this](Host& host) {
                const uint32_t o = host.arg(0);
                drawn.push_back({o, static_cast<int32_t>(host.read32(o + stage_obj_rec::pos_y))});
            },
            "obj_draw");
    }
    void set_pos(uint32_t obj, int32_t x, int32_t y, int32_t z) {
        h.write32(obj + stage_obj_rec::pos_x, static_cast<uint32_t>(x));
        h.write32(obj + stage_obj_rec::pos_y, static_cast<uint32_t>(y));
        h.write32(obj + stage_obj_rec::pos_z, static_cast<uint32_t>(z));
    }
    int32_t pos(uint32_t obj, unsigned axis) { return static_cast<int32_t>(h.read32(obj + stage_obj_rec::pos + 4 * axis)); }
    void fall(uint32_t i, int16_t vx, int16_t vy, int16_t vz) {
        const uint32_t o = stage_obj(i);
        h.write8(o + stage_obj_rec::status, stage_obj_flying);
        put(o + stage_obj_rec::fly_vel, {vx, vy, vz});
        put(o + stage_obj_rec::facing, {0, 0, -0x1000});
    }
    // A strike on unit u: its link names body id 5 (class `cls`); the object's own link names
    // id 9, whose kind is `kind`.
    void strike(uint32_t u, uint16_t cls, uint32_t kind) {
        h.write32(stage_unit(u) + stage_unit_rec::link, 0xB0000000u | 5);
        h.write32(stage_obj(3 + u) + stage_obj_rec::link, 0x20000000u | 9);
        sp->body_class[5] = cls;
        sp->body_kind = [kind](uint32_t id) { return id == 9 ? kind : 77u; };
    }
    std::vector<std::pair<uint32_t, int32_t>> drawn;   // object, its pos y at the draw
};

TEST_F(MainSequencerPass, ObjectsTakeTheFrameAndArePinnedAndDrawnByStatus) {
    h.write16(ctl(seq_ctl_rec::anim_frame), 3);
    for (uint32_t i = 0; i < stage_obj_count; ++i) set_pos(stage_obj(i), 11, 22, 33);
    h.write8(stage_obj(2) + stage_obj_rec::status, stage_obj_down);
    h.write8(stage_obj(5) + stage_obj_rec::status, 7);
    h.write8(stage_obj(0) + stage_obj_rec::status, stage_obj_down);   // object 0's status is not read
    run();
    const std::vector<std::pair<uint32_t, int32_t>> want = {
        {stage_obj(0), 22}, {stage_obj(1), kRestY}, {stage_obj(3), kRestY}, {stage_obj(4), kRestY},
        {stage_obj(5), 22}, {stage_obj(6), kRestY}};
    EXPECT_EQ(drawn, want) << "object 0 drawn before its pin, standing ones after theirs";
    for (uint32_t i = 0; i < stage_obj_count; ++i) {
        EXPECT_EQ(h.read16(stage_obj(i) + stage_obj_rec::anim_frame), 4u) << i;
        const bool pinned = i != 2 && i != 5;
        EXPECT_EQ(pos(stage_obj(i), 0), pinned ? 0 : 11) << i;
        EXPECT_EQ(pos(stage_obj(i), 1), pinned ? kRestY : 22) << i;
        EXPECT_EQ(pos(stage_obj(i), 2), pinned ? kRestZ : 33) << i;
    }
}

TEST_F(MainSequencerPass, AFallingObjectMovesThenGainsGravityAndSpins) {
    set_pos(stage_obj(2), 100, -0x3400, 200);
    fall(2, 3, -0x20, -7);
    h.write16(stage_obj(2) + stage_obj_rec::fall_time, 4);
    put(stage_obj(2) + stage_obj_rec::anchor_a, {1, 2, 3});
    for (uint16_t tick : {uint16_t{2}, uint16_t{3}}) {
        h.write16(ctl(seq_ctl_rec::frame_tick), tick);
        drawn.clear();
        run();
        EXPECT_EQ(h.read16(stage_obj(2) + stage_obj_rec::anim_frame), 2u);
        EXPECT_EQ(fx->spawned, (std::vector<EffectService::Effect>{{6, 1, 2, 3}}));
        const auto groups = sp->of(res_spawn_effect_group);
        ASSERT_EQ(groups.size(), tick & 1 ? 1u : 0u);
        if (!groups.empty()) {
            EXPECT_EQ((std::vector<uint32_t>{groups[0].args[0], groups[0].args[1], groups[0].args[2], groups[0].args[3]}),
                      (std::vector<uint32_t>{0xCD, stage_obj(2) + stage_obj_rec::anchor_a, gv_stage_group_params, 0}));
        }
        EXPECT_EQ(h.read16(kScratch), 0xBu) << "the spin's angles";
        EXPECT_EQ(h.read8(stage_obj(2) + stage_obj_rec::status), stage_obj_flying);
        EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](const auto& d) { return d.first == stage_obj(2); }), 1);
    }
    EXPECT_EQ(pos(stage_obj(2), 0), 106);
    EXPECT_EQ(pos(stage_obj(2), 1), -0x3400 - 0x20 - (0x20 - 0xB));
    EXPECT_EQ(pos(stage_obj(2), 2), 186);
    EXPECT_EQ(s16(stage_obj(2) + stage_obj_rec::fly_vel + 2), -0x20 + 2 * 0xB);
    EXPECT_EQ(h.read16(stage_obj(2) + stage_obj_rec::fall_time), 6u);
    const Xyz facing = get(stage_obj(2) + stage_obj_rec::facing);
    EXPECT_EQ(facing.x, 0);
    EXPECT_LT(facing.z, 0);
    EXPECT_GT(facing.y, 0) << "turned about x twice by 0xB";
}

TEST_F(MainSequencerPass, AnObjectLandsFallingAtOrBelowTheFloor) {
    struct Case {
        int16_t vel_y;     // before gravity
        int32_t y;         // before the move
        bool lands;
    };
    const Case cases[] = {
        {-0xA, -0x2DF5, true},    // speed 1 after gravity, at -0x2DFF after the move
        {-0xA, -0x2DF6, false},   // one above the floor after the move
        {-0xB, -0x2DF0, false},   // speed 0: not falling
        {-0x20, -0x2000, false},  // still rising below the floor
        {0x40, -0x3000, false},   // far above
        {0x40, -0x2E3F, true},
    };
    for (const Case& c : cases) {
        set_pos(stage_obj(1), 0, c.y, 0);
        fall(1, 0, c.vel_y, 0);
        run();
        const int32_t y_after = c.y + c.vel_y;
        const bool lands = c.vel_y + 0xB > 0 && y_after >= -0x2DFF;
        ASSERT_EQ(lands, c.lands) << "case table";
        EXPECT_EQ(h.read8(stage_obj(1) + stage_obj_rec::status), c.lands ? stage_obj_down : stage_obj_flying)
            << c.vel_y << " at " << c.y;
    }
}

TEST_F(MainSequencerPass, LandingEffectsAndSceneQueriesOfTheWeakParts) {
    for (uint32_t i : {1u, 3u}) {
        set_pos(stage_obj(i), 0, -0x2000, 0);
        fall(i, 0, 0x10, 0);
        put(stage_obj(i) + stage_obj_rec::anchor_a, {7, 8, 9});
        put(stage_obj(i) + stage_obj_rec::anchor_b, {100, 200, 300});
        set_seed(0x6666);
        h.write16(ctl(seq_ctl_rec::frame_tick), 0);
        drawn.clear();
        run();
        std::vector<uint32_t> kinds;
        for (const auto& q : bodies->queries) {
            kinds.push_back(q.kind);
            EXPECT_EQ(q.point, kScratch);
            EXPECT_EQ(q.a2, 3u);
        }
        EXPECT_EQ(kinds, i == 3 ? (std::vector<uint32_t>{1, 1, 1, 3, 3, 5}) : std::vector<uint32_t>{});
        EXPECT_EQ(count(particles_burst), 1u);
        uint16_t s = advance(0x6666);
        const int16_t y1 = static_cast<int16_t>(-0x3010 - (0x60 + (s >> 9)));
        s = advance(s);
        const uint32_t v1 = r_of(s) & 7;
        s = advance(s);
        const uint32_t v2 = r_of(s) & 3;
        const auto emits = sp->of(res_emit_effect);
        ASSERT_EQ(emits.size(), 2u);
        EXPECT_EQ(emits[0].points[0], (Point{100, y1, 300}));
        EXPECT_EQ((std::vector<uint32_t>{emits[0].args[1], emits[0].args[2], emits[0].args[3], emits[0].args[4]}),
                  (std::vector<uint32_t>{stage_effect_def(4), 1, v1, 0}));
        EXPECT_EQ(emits[1].points[0], (Point{100, static_cast<int16_t>(y1 - 0x60), 300}));
        EXPECT_EQ((std::vector<uint32_t>{emits[1].args[1], emits[1].args[2], emits[1].args[3], emits[1].args[4]}),
                  (std::vector<uint32_t>{stage_effect_def(3), 2, v2, 0}));
        EXPECT_EQ(sp->of(res_start_point_effect).at(0).args[2], 0x578u);
        EXPECT_EQ(effect_kinds(), (std::vector<uint32_t>{6, 0x109}));
        EXPECT_EQ(fx->spawned[1], (EffectService::Effect{0x109, 7, 8, 9}));
        EXPECT_EQ(sp->of(res_spawn_effect_group).size(), 15u);
        EXPECT_EQ(sp->of(res_shake_camera).at(0).args[0], 2u);
        EXPECT_EQ(audio->played, (std::vector<uint32_t>{0xBA}));
        EXPECT_EQ(count(vibration_strong), 1u);
        EXPECT_EQ(h.read8(stage_obj(i) + stage_obj_rec::status), stage_obj_down);
        for (const auto& d : drawn) EXPECT_NE(d.first, stage_obj(i)) << "a landed object is not drawn";
    }
}

TEST_F(MainSequencerPass, TheLandingThatLeavesBothWeakPartsDownStartsTheBreakUp) {
    struct Case {
        uint32_t lander;
        uint8_t other_weak;    // status of the weak part that does not land
        uint8_t state;
        uint8_t want_state;
    };
    const Case cases[] = {
        {4, stage_obj_down, 5, 13},   {3, stage_obj_down, 12, 13},  {1, stage_obj_down, 10, 13},
        {4, stage_obj_flying, 5, 5},  {4, stage_obj_down, 13, 13},  {4, stage_obj_down, 14, 14},
    };
    for (const Case& c : cases) {
        const uint32_t other = c.lander == 3 ? 4 : 3;
        h.write8(stage_obj(3 + (c.lander == 3 ? 1 : 0)) + stage_obj_rec::status, stage_obj_down);
        if (c.lander == 1) h.write8(stage_obj(4) + stage_obj_rec::status, stage_obj_down);
        h.write8(stage_obj(other) + stage_obj_rec::status, c.other_weak);
        if (c.other_weak == stage_obj_flying) set_pos(stage_obj(other), 0, -0x4000, 0);
        set_pos(stage_obj(c.lander), 0, -0x2000, 0);
        fall(c.lander, 0, 0x10, 0);
        if (c.other_weak == stage_obj_flying) fall(other, 0, -0x40, 0);
        set_state(c.state, 99);
        h.write8(ctl(seq_ctl_rec::hit_cooldown), 1);
        run();
        EXPECT_EQ(state(), c.want_state) << "lander " << c.lander << " state " << int(c.state);
        if (c.want_state == 13 && c.state != 13) {
            EXPECT_EQ(timer(), 0x1E);
        }
        for (uint32_t i = 1; i < stage_obj_count; ++i) h.write8(stage_obj(i) + stage_obj_rec::status, stage_obj_standing);
    }
}

TEST_F(MainSequencerPass, AnOffWeakPartSmokesAtItsMountPoint) {
    h.write8(stage_obj(4) + stage_obj_rec::status, stage_obj_down);
    h.write8(stage_obj(4) + stage_obj_rec::hits_left, 0);
    for (uint16_t seed0 : {uint16_t{0x0000}, uint16_t{0x1357}, uint16_t{0xBEEF}, uint16_t{0x2468}}) {
        for (uint16_t tick : {uint16_t{4}, uint16_t{5}}) {
            h.write16(ctl(seq_ctl_rec::frame_tick), tick);
            set_seed(seed0);
            run();
            uint16_t s = seed0;
            int16_t r[3];
            const int16_t mount[3] = {-0x180, -0x3334, 0x10B8};
            for (int a = 0; a < 3; ++a) {
                s = advance(s);
                r[a] = static_cast<int16_t>(mount[a] + r_of(s) - 0x80);
            }
            s = advance(s);
            const bool trail = (r_of(s) & 7) == 0;
            s = advance(s);
            const bool sparks = (r_of(s) & 1) == 0;
            ASSERT_EQ(count(trail_start), trail ? 1u : 0u) << seed0;
            if (trail) {
                EXPECT_EQ(h.calls_to(trail_start)[0].a[1], stage_unit(1) + stage_unit_rec::point);
                EXPECT_EQ(get(h.calls_to(trail_start)[0].a[0]), (Xyz{r[0], r[1], r[2]}));
            }
            const std::vector<uint32_t> kinds = sparks ? std::vector<uint32_t>{7, 0x31} : std::vector<uint32_t>{};
            EXPECT_EQ(effect_kinds(), kinds);
            if (sparks) {
                EXPECT_EQ(fx->spawned[0], (EffectService::Effect{7, r[0], r[1], r[2]}));
            }
            const auto puffs = sp->of(res_spawn_puffs);
            ASSERT_EQ(puffs.size(), tick & 1 ? 1u : 0u);
            if (!puffs.empty()) {
                s = advance(s);
                EXPECT_EQ((std::vector<uint32_t>{puffs[0].args[0], puffs[0].args[1], puffs[0].args[2], puffs[0].args[3]}),
                          (std::vector<uint32_t>{stage_unit(1) + stage_unit_rec::point, (s >> 9) | 0x80u, 0, 0x303030}));
            }
            EXPECT_EQ(seed(), s) << "draws of this frame";
        }
    }
}

TEST_F(MainSequencerPass, TheUnitBodyFollowsItsPartWhileItCanBeStruck) {
    struct Case {
        uint8_t hits, cooldown;
        bool follows;
    };
    const Case cases[] = {{2, 0, true}, {1, 0, true}, {0, 0, false}, {2, 1, false}};
    for (const Case& c : cases) {
        const uint32_t unit = stage_unit(0);
        h.write32(unit + stage_unit_rec::pos, 1);
        h.write32(unit + stage_unit_rec::pos + 4, 2);
        h.write32(unit + stage_unit_rec::pos + 8, 3);
        put(stage_obj(3) + stage_obj_rec::anchor_b, {-5, -0x3000, 0x1000});
        h.write8(stage_obj(3) + stage_obj_rec::hits_left, c.hits);
        h.write8(ctl(seq_ctl_rec::hit_cooldown), c.cooldown);
        run();
        const std::vector<uint32_t> got = {h.read32(unit + stage_unit_rec::pos), h.read32(unit + stage_unit_rec::pos + 4),
                                           h.read32(unit + stage_unit_rec::pos + 8)};
        const std::vector<uint32_t> want =
            c.follows ? std::vector<uint32_t>{static_cast<uint32_t>(-5), static_cast<uint32_t>(-0x3000 + 0x50), 0x1000}
                      : std::vector<uint32_t>{1, 2, 3};
        EXPECT_EQ(got, want) << int(c.hits) << " " << int(c.cooldown);
    }
}

TEST_F(MainSequencerPass, StrikesAreAcceptedOnlyOnTheActivePartInStatesTenAndEleven) {
    struct Case {
        uint32_t unit, active;
        uint16_t cls;
        uint8_t state;
        uint32_t kind;
        bool accepted;
    };
    const Case cases[] = {
        {0, 0, 0x0C00, 10, 1, true},  {0, 0, 0x0C00, 11, 1, true},  {1, 1, 0x10FF, 10, 1, true},
        {0, 1, 0x0C00, 10, 1, false}, {0, 0, 0x0D00, 10, 1, false}, {0, 0, 0x0F12, 11, 1, false},
        {0, 0, 0x0E00, 10, 1, true},  {0, 0, 0x0C00, 12, 1, false}, {0, 0, 0x0C00, 9, 1, false},
        {0, 0, 0x0C00, 5, 1, false},  {0, 0, 0x0C00, 10, 2, false}, {0, 0, 0x0C00, 10, 0, false},
    };
    for (const Case& c : cases) {
        set_active(c.active);
        set_state(c.state, 40);
        set_anim(9, true);
        h.write8(ctl(seq_ctl_rec::hit_cooldown), 0);
        h.write8(stage_obj(3 + c.unit) + stage_obj_rec::hits_left, 2);
        h.write32(stage_unit(c.unit ^ 1) + stage_unit_rec::link, 0);
        strike(c.unit, c.cls, c.kind);
        run();
        const auto finds = sp->of(res_find_body);
        ASSERT_EQ(finds.size(), 1u);
        EXPECT_EQ(finds[0].args[0], 5u);
        const auto kinds = sp->of(res_get_body_kind);
        ASSERT_EQ(kinds.size(), 1u);
        EXPECT_EQ(kinds[0].args[0], 9u) << "the object's own link id";
        const std::string what = "unit " + std::to_string(c.unit) + " class " + std::to_string(c.cls) + " state " +
                                 std::to_string(c.state) + " kind " + std::to_string(c.kind);
        if (c.accepted) {
            EXPECT_EQ(state(), 12u) << what;
            EXPECT_EQ(anim(), 0xB + c.unit);
            EXPECT_EQ(h.read8(ctl(seq_ctl_rec::hit_cooldown)), 0x1Du) << "0x1E, counted once";
            EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x4D, 0x82})) << what;
            EXPECT_EQ(h.read8(stage_obj(3 + c.unit) + stage_obj_rec::hits_left), 1u);
        } else {
            EXPECT_EQ(state(), c.state) << what;
            EXPECT_EQ(h.read8(ctl(seq_ctl_rec::hit_cooldown)), 0xBu) << "12, counted once: " << what;
            EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x60})) << what;
            EXPECT_EQ(sp->of(res_shake_camera).at(0).args[0], 0u);
            EXPECT_EQ(h.read8(stage_obj(3 + c.unit) + stage_obj_rec::hits_left), 2u);
        }
    }
}

TEST_F(MainSequencerPass, AnAcceptedStrikeFlashesTowardThePlayerAndTheLastBreaksThePartOff) {
    for (uint32_t u : {0u, 1u}) {
        set_active(u);
        set_state(11, 40);
        set_anim(13, true);
        h.write8(ctl(seq_ctl_rec::hit_cooldown), 0);
        const uint32_t part = stage_obj(3 + u);
        put(part + stage_obj_rec::anchor_b, {0x40, -0x3100, 0x1000});
        h.write8(part + stage_obj_rec::hits_left, 1);
        strike(u, 0, 1);
        bodies->links.clear();
        run();
        EXPECT_EQ(fx->spawned.at(0), (EffectService::Effect{0x105, 0x40, -0x3100, 0x1000}));
        EXPECT_EQ(sp->of(res_start_point_effect).at(0).args[2], 0x300u);
        EXPECT_EQ(get(h.calls_to(particles_burst).at(0).a[0]), (Xyz{0x40, -0x3100, 0x1000}));
        EXPECT_EQ(sp->of(res_shake_camera).at(0).args[0], 1u);
        const auto emit = sp->of(res_emit_effect).at(0);
        EXPECT_EQ(emit.args[1], stage_effect_def(2));
        EXPECT_EQ(emit.points.at(0), (Point{0x40, -0x3100, 0x1000}));
        EXPECT_EQ(emit.points.at(1), (Point{kPlayer.x - 0x40, kPlayer.y + 0x3100, kPlayer.z - 0x1000}));
        EXPECT_EQ(h.read16(emit.args[0] + 6), 0u) << "H's fourth halfword cleared";
        EXPECT_EQ(h.read16(emit.args[4] + 6), 0u) << "D's fourth halfword cleared";
        EXPECT_EQ(h.read16(ctl(seq_ctl_rec::clut_timer)), 0x31u);
        EXPECT_EQ(count(vibration_strong), 1u);
        EXPECT_EQ(h.read8(part + stage_obj_rec::hits_left), 0u);
        const auto unlinks = sp->of(res_unlink_body);
        ASSERT_EQ(unlinks.size(), 1u);
        EXPECT_EQ(unlinks[0].args[0], stage_unit(u) + stage_unit_rec::body);
        ASSERT_EQ(count(launch_obj), 1u);
        const CallRecord l = h.calls_to(launch_obj)[0];
        EXPECT_EQ((std::vector<uint32_t>{l.a[0], l.a[1], l.a[2], l.a[3]}),
                  (std::vector<uint32_t>{part, u == 0 ? 0x14u : static_cast<uint32_t>(-0x14),
                                         static_cast<uint32_t>(-0x50), static_cast<uint32_t>(-8)}));
        EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x4D, 0x82, 0x79}));
        h.write32(stage_unit(u) + stage_unit_rec::link, 0);
    }
}

TEST_F(MainSequencerPass, TheFrameEndsWithTheTimersAndTheOtherEntities) {
    struct Case {
        uint8_t cooldown, flash;
        uint16_t tick;
    };
    const Case cases[] = {{0, 0, 0xFFFF}, {1, 9, 0}, {0x1E, 1, 0x1234}};
    for (const Case& c : cases) {
        h.write8(ctl(seq_ctl_rec::hit_cooldown), c.cooldown);
        h.write8(ctl(seq_ctl_rec::flash_timer), c.flash);
        h.write16(ctl(seq_ctl_rec::frame_tick), c.tick);
        run();
        EXPECT_EQ(h.read8(ctl(seq_ctl_rec::hit_cooldown)), c.cooldown ? c.cooldown - 1u : 0u);
        EXPECT_EQ(h.read8(ctl(seq_ctl_rec::flash_timer)), c.flash ? c.flash - 1u : 0u);
        EXPECT_EQ(h.read16(ctl(seq_ctl_rec::frame_tick)), static_cast<uint16_t>(c.tick + 1));
    }
    std::vector<uint32_t> order;
    for (const CallRecord& c : h.calls()) {
        for (uint32_t pc : {figures_step, shots_step, debris_step, particles_step, effects_step, trails_step,
                            row_cycle, push_back}) {
            if (c.pc == pc) order.push_back(pc);
        }
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{figures_step, shots_step, debris_step, particles_step, effects_step,
                                            trails_step, row_cycle, push_back}));
    EXPECT_EQ(h.calls_to(push_back).at(0).a[0], stage_obj(0));
}

}  // namespace

namespace {

using namespace sp1test;

// A frame stopped by the time slice before every block of the sequencer, resumed by the host
// at that block, ends as the same frame run straight through.
constexpr uint32_t kData = gv_stage_pack_models, kDataEnd = sp_breakables + sp_breakable_count * sp_breakable_rec::size;
constexpr uint32_t kSequencerEnd = 0x80141F70;

class MainSequencerSliced : public MainSequencerTest {
protected:
    void prepare(uint8_t state, int16_t timer_value) {
        h.write8(ctl(seq_ctl_rec::hit_cooldown), 0);
        h.write16(ctl(seq_ctl_rec::frame_tick), 7);
        set_state(state, timer_value);
        set_anim(state == 3 ? 2 : 9, true);
        set_active(0);
        h.write8(stage_obj(3) + stage_obj_rec::hits_left, 1);
        h.write8(stage_obj(4) + stage_obj_rec::status, stage_obj_down);
        h.write8(stage_obj(2) + stage_obj_rec::status, stage_obj_flying);
        put(stage_obj(2) + stage_obj_rec::fly_vel, {1, 0x20, 2});
        put(stage_obj(2) + stage_obj_rec::facing, {0, 0, -0x1000});
        h.write32(stage_obj(2) + stage_obj_rec::pos_y, static_cast<uint32_t>(-0x2000));
        h.write32(stage_unit(0) + stage_unit_rec::link, 0xB0000000u | 5);
        h.write32(stage_obj(3) + stage_obj_rec::link, 9);
        sp->body_kind = [](uint32_t) { return 1u; };
        set_seed(0x0F0F);
    }
};

TEST_F(MainSequencerSliced, EveryBlockStopEndsTheSame) {
    struct Case {
        uint8_t state;
        int16_t timer;
    };
    const Case cases[] = {{10, 0x44}, {3, 0x2C}, {0, 1}, {6, 3}, {7, 5}, {13, 1}, {14, 1}, {1, 0x31}};
    const uint32_t ot_last0 = gv_main + main_rec::buf + frame_buf_rec::ot_last;
    const std::vector<uint8_t> data = h.read_bytes(kData, kDataEnd - kData);
    const std::vector<uint8_t> scratch = h.read_bytes(kScratch, 0x40);
    const std::vector<uint8_t> packets = h.read_bytes(kPackets, 0x400);
    const uint32_t ot = h.read32(ot_last0);
    struct Result {
        psxhost::Recorded<WriteRecord> writes;
        psxhost::Recorded<uint32_t> calls;
        uint64_t dispatches;
    };
    auto run_case = [&](const Case& c) {
        h.write_bytes(kData, data.data(), data.size());
        h.write_bytes(kScratch, scratch.data(), scratch.size());
        h.write_bytes(kPackets, packets.data(), packets.size());
        h.write32(ot_last0, ot);
        h.write32(gv_main + main_rec::packet_ptr, kPackets);
        prepare(c.state, c.timer);
        const uint64_t d0 = h.counters().dispatches;
        run();
        return Result{h.writes(), h.call_sequence(), h.counters().dispatches - d0};
    };
    psxhost::Recorded<Result> plain{"the runs without stops"};
    for (const Case& c : cases) plain.push_back(run_case(c));
    for (uint32_t pc = main_sequencer; pc < kSequencerEnd; pc += 4) h.stop_at_block(pc, true);
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(int(cases[k].state));
        const Result sliced = run_case(cases[k]);
        EXPECT_GT(sliced.dispatches, plain[k].dispatches + 100) << "the run was stopped at its blocks";
        ASSERT_EQ(sliced.writes.size(), plain[k].writes.size());
        for (size_t i = 0; i < sliced.writes.size(); ++i) {
            EXPECT_EQ(sliced.writes[i].norm, plain[k].writes[i].norm) << i;
            EXPECT_EQ(sliced.writes[i].value, plain[k].writes[i].value) << i;
        }
        EXPECT_EQ(sliced.calls, plain[k].calls);
    }
}

}  // namespace
