// setpiece2's two thrown fragments: the launch (guest 0x8013ED18) with its choice of velocity
// sets, sounds, shake and view-offset sweep, and the step (0x8013EE1C): the flight with its
// damping, gravity and trail, the landing, and the slide with its shake, dust, rumble and the
// row of three collision bodies, until the fragment passes z -512.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/setpiece/setpiece2_fixture.h"

namespace sp2test {
namespace {

constexpr uint32_t kLaunch = 0x8013ED18, kStep = 0x8013EE1C, kBodySetUp = 0x8013D3EC;
constexpr uint32_t kPoint = 0x80181000;
using F = sp2_fragment_rec;
const uint32_t kOwner = sp2_main_object;
// The velocity sets of the image: set k = (10k + 1, 10k + 2, 10k + 3).
Xyz vel_set(uint32_t k) { return {static_cast<int16_t>(10 * k + 1), static_cast<int16_t>(10 * k + 2), static_cast<int16_t>(10 * k + 3)}; }

class Stage2Fragments : public Stage2Test {
protected:
    void SetUp() override {
        Stage2Test::SetUp();
        for (uint32_t i = 0; i < sp2_fragment_count; ++i) h.fill(sp2_fragment(i), F::size, 0);
        for (uint32_t k = 0; k < 4; ++k) {
            put(sp2_fragment_vels + sp2_fragment_vel_size * k, vel_set(k));
            h.write16(sp2_fragment_vels + sp2_fragment_vel_size * k + 6, 0xDEAD);
        }
        put_player(0, 0, 0);
    }
    void fragment(uint32_t i, uint8_t state, const Xyz& pos, const Xyz& vel) {
        h.write8(sp2_fragment(i) + F::state, state);
        put(sp2_fragment(i) + F::pos, pos);
        put(sp2_fragment(i) + F::vel, vel);
    }
    uint8_t state(uint32_t i) { return h.read8(sp2_fragment(i) + F::state); }
    void step() {
        h.clear_records();
        sp->calls.clear();
        audio->played.clear();
        bodies->reset();
        bodies->links.clear();
        h.call(kStep, {kOwner});
    }
};

// ================= launch =================

TEST_F(Stage2Fragments, TheLaunchTakesTwoNeighbouringSetsByTheDraw) {
    struct Case {
        uint8_t high;
        uint32_t k;
    };
    const Case cases[] = {{0, 0}, {85, 0}, {86, 1}, {170, 1}, {171, 2}, {255, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.high));
        h.write8(sp2_fragment(0) + F::state, 0);
        h.write8(sp2_fragment(1) + F::state, 2);          // still sliding: taken back all the same
        set_seed(seed_giving(1, c.high));
        put(kPoint, {-7, 300, 2000});
        h.call(kLaunch, {kPoint});
        EXPECT_EQ(seed() >> 8, c.high);
        for (uint32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(state(i), sp2_fragment_flying);
            EXPECT_EQ(get(sp2_fragment(i) + F::pos), (Xyz{-7, 300, 2000}));
            EXPECT_EQ(get(sp2_fragment(i) + F::vel), vel_set(c.k + i));
            EXPECT_EQ(h.read8(sp2_fragment(i) + F::timer), 0u);
        }
    }
}

TEST_F(Stage2Fragments, TheLaunchShakesSoundsAndStartsTheViewSweep) {
    h.write32(sp2_fragment(0) + F::body, 0x12345678);
    h.write16(sp2_fragment(0) + 0x12, 0x9999);
    put(kPoint, {1, 2, 3});
    h.write16(kPoint + 6, 0x4444);
    h.call(kLaunch, {kPoint});
    EXPECT_EQ(sp->of(res_shake_camera).at(0).args[0], 1u);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{143, 149}));
    EXPECT_EQ(s16(sp2_ctrl + sp2_ctrl_rec::view_offset), -190);
    EXPECT_EQ(h.read8(sp2_ctrl + sp2_ctrl_rec::view_offset_frames), 15u);
    EXPECT_EQ(h.read32(sp2_fragment(0) + F::body), 0x12345678u) << "the body slot is not touched";
    EXPECT_EQ(h.read16(sp2_fragment(0) + 0x12), 0x9999u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Stage2Fragments, NoLaunchWhileTheFirstFragmentFlies) {
    fragment(0, sp2_fragment_sliding, {5, 6, 7}, {0, 0, -50});
    set_seed(0x1234);
    h.call(kLaunch, {kPoint});
    EXPECT_EQ(seed(), 0x1234u);
    EXPECT_EQ(get(sp2_fragment(0) + F::pos), (Xyz{5, 6, 7}));
    EXPECT_TRUE(h.writes_in(0x80140000, 0x80150000).empty());
    EXPECT_TRUE(audio->played.empty());
    // Launched, the second call of the same frame does nothing either.
    h.write8(sp2_fragment(0) + F::state, 0);
    h.call(kLaunch, {kPoint});
    const uint16_t after = seed();
    h.call(kLaunch, {kPoint});
    EXPECT_EQ(seed(), after);
}

// ================= step =================

TEST_F(Stage2Fragments, IdleFragmentsCostNothing) {
    set_seed(0x4321);
    step();
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_EQ(seed(), 0x4321u);
    EXPECT_TRUE(h.writes_in(sp2_fragments, sp2_fragments + 2 * F::size).empty());
}

TEST_F(Stage2Fragments, InFlightVxDampsTowardZeroAndVyGains) {
    struct Case {
        int16_t vx, damped;
    };
    const Case cases[] = {{-1, 0}, {-33, -31}, {33, 31}, {0, 0}, {1, 0}, {-32768, -31744}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vx);
        fragment(0, sp2_fragment_flying, {100, -6000, 300}, {c.vx, -7, -20});
        step();
        EXPECT_EQ(get(sp2_fragment(0) + F::pos), (Xyz{static_cast<int16_t>(100 + c.vx), -6007, 280}));
        EXPECT_EQ(get(sp2_fragment(0) + F::vel), (Xyz{c.damped, -2, -20}));
        EXPECT_EQ(state(0), sp2_fragment_flying);
        const auto groups = sp->of(res_spawn_effect_group);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ((std::vector<uint32_t>{groups[0].args[0], groups[0].args[1], groups[0].args[2], groups[0].args[3]}),
                  (std::vector<uint32_t>{207, sp2_fragment(0) + F::pos, sp2_group_params, 0}));
        EXPECT_EQ(sp->of(res_emit_at_point).at(0).args[0], sp2_fragment(0) + F::pos);
    }
}

TEST_F(Stage2Fragments, ItLandsOnceItsMovedYReachesTheFloor) {
    struct Case {
        int16_t y_after;
        bool lands;
    };
    const Case cases[] = {{-4129, false}, {-4128, true}, {-4000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y_after);
        fragment(0, sp2_fragment_flying, {0, static_cast<int16_t>(c.y_after - 10), 0}, {64, 10, -40});
        set_seed(seed_giving(1, 0x7F));
        step();
        EXPECT_EQ(state(0), c.lands ? sp2_fragment_sliding : sp2_fragment_flying);
        if (c.lands) {
            EXPECT_EQ(get(sp2_fragment(0) + F::pos), (Xyz{64, -4128, -40}));
            EXPECT_EQ(get(sp2_fragment(0) + F::vel), (Xyz{0, 0, -48 - 0x1F}));
            // The landing sound first, then the trail at the clamped point.
            std::vector<uint32_t> order;
            for (const CallRecord& k : h.calls()) order.push_back(k.pc);
            EXPECT_EQ(order, (std::vector<uint32_t>{res_play_sound, res_spawn_effect_group, res_emit_at_point}));
            EXPECT_EQ(audio->played, (std::vector<uint32_t>{148}));
            EXPECT_EQ(sp->of(res_spawn_effect_group).at(0).points[0], (StageService::Point{64, -4128, -40}));
        } else {
            EXPECT_TRUE(audio->played.empty());
        }
    }
}

// Draws of one sliding frame from a seed: the dust count, each group's offset and kind, and
// whether the rumble draw hits.
struct SlideDraws {
    unsigned groups = 0;
    psxhost::Recorded<int16_t> dx{"the modelled groups' offsets"};
    psxhost::Recorded<uint32_t> kinds{"the modelled groups' kinds"};
    bool rumble = false;
    uint16_t seed_after = 0;
};
SlideDraws slide_draws(uint16_t s) {
    SlideDraws d;
    s = advance(s);
    d.groups = 2 + ((s >> 8) & 1);
    for (unsigned g = 0; g < d.groups; ++g) {
        s = advance(s);
        d.dx.push_back(static_cast<int16_t>((((s >> 8) & 0xFF) - 128) * 4));
        s = advance(s);
        d.kinds.push_back(207 + ((s >> 8) & 1));
    }
    s = advance(s);
    d.rumble = ((s >> 8) & 0x1F) == 0;
    d.seed_after = s;
    return d;
}
// A seed whose sliding frame makes `groups` dust groups and hits the rumble or not.
uint16_t seed_for(unsigned groups, bool rumble) {
    for (uint32_t s = 0; s < 0x10000; ++s) {
        const SlideDraws d = slide_draws(static_cast<uint16_t>(s));
        if (d.groups == groups && d.rumble == rumble) return static_cast<uint16_t>(s);
    }
    return 0;
}

TEST_F(Stage2Fragments, ASlidingFragmentShakesDustsAndOffersThreeBodies) {
    struct Case {
        unsigned groups;
        bool rumble;
    };
    const Case cases[] = {{2, false}, {3, false}, {2, true}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.groups << " groups, rumble " << c.rumble);
        const uint16_t s = seed_for(c.groups, c.rumble);
        const SlideDraws d = slide_draws(s);
        fragment(0, sp2_fragment_sliding, {100, -4128, 1000}, {0, 0, -60});
        set_seed(s);
        step();
        EXPECT_EQ(seed(), d.seed_after);
        EXPECT_EQ(get(sp2_fragment(0) + F::pos), (Xyz{100, -4128, 940}));
        EXPECT_EQ(state(0), sp2_fragment_sliding);
        EXPECT_EQ(sp->of(res_shake_camera).size(), 1u);
        const auto groups = sp->of(res_spawn_effect_group);
        ASSERT_EQ(groups.size(), c.groups);
        for (unsigned g = 0; g < c.groups; ++g) {
            EXPECT_EQ(groups[g].args[0], d.kinds[g]);
            EXPECT_EQ(groups[g].points[0], (StageService::Point{100 + d.dx[g], -4128, 940}));
        }
        EXPECT_EQ(audio->played, c.rumble ? std::vector<uint32_t>{149} : std::vector<uint32_t>{});
        // The body row: x - 640, x, x + 640; the position is back in place.
        const auto setups = h.calls_to(kBodySetUp);
        ASSERT_EQ(setups.size(), 3u);
        for (const CallRecord& b : setups) {
            EXPECT_EQ((std::vector<uint32_t>{b.arg(0), b.arg(1), b.arg(2), b.arg(3), b.arg(4)}),
                      (std::vector<uint32_t>{sp2_fragment(0), kOwner, 256, 512, 512}));
        }
        EXPECT_TRUE(bodies->links.empty()) << "the player stands beyond the library's range";
        EXPECT_EQ(h.read32(sp2_fragment(0) + F::body), 0u);
    }
}

TEST_F(Stage2Fragments, TheBodyRowLiesAcrossThePath) {
    // The library gives a body only within 384 of the player: one of the three at a time.
    const int32_t row[3] = {100 - 640, 100, 100 + 640};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(row[i]);
        fragment(0, sp2_fragment_sliding, {100, -4128, 1000}, {0, 0, -60});
        put_player(row[i], 0, 940);
        step();
        ASSERT_EQ(bodies->links.size(), 1u);
        const auto& l = bodies->links[0];
        EXPECT_EQ(l.list, 7u);
        EXPECT_EQ(l.owner, kOwner);
        EXPECT_EQ(s32(l.body + body_rec::pos), row[i]);
        EXPECT_EQ(s32(l.body + body_rec::pos + 8), 940);
        EXPECT_EQ(h.read16(l.body + body_rec::radius), 256u);
        EXPECT_EQ(h.read16(l.body + body_rec::class_a), 513u);
        EXPECT_EQ(h.read16(l.body + body_rec::class_b), 512u);
        EXPECT_EQ(h.read32(sp2_fragment(0) + F::body), i == 2 ? l.body : 0u) << "the last set-up's result stays";
        EXPECT_EQ(s16(sp2_fragment(0) + F::pos_x), 100);
    }
}

TEST_F(Stage2Fragments, PastZMinus512TheFragmentIsFreedAfterItsLastFrame) {
    struct Case {
        int16_t z_after;
        bool freed;
    };
    const Case cases[] = {{-512, false}, {-513, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z_after);
        fragment(0, sp2_fragment_sliding, {0, -4128, static_cast<int16_t>(c.z_after + 50)}, {0, 0, -50});
        step();
        EXPECT_EQ(state(0), c.freed ? 0u : sp2_fragment_sliding);
        EXPECT_EQ(sp->of(res_shake_camera).size(), 1u);
        EXPECT_GE(sp->of(res_spawn_effect_group).size(), 2u);
        EXPECT_EQ(h.calls_to(kBodySetUp).size(), 3u);
    }
}

TEST_F(Stage2Fragments, TwoSlidingFragmentsRumbleOnceAtMost) {
    // A seed whose first sliding frame hits the rumble and whose second does as well.
    uint16_t s = 0;
    for (uint32_t t = 0; t < 0x10000; ++t) {
        const SlideDraws a = slide_draws(static_cast<uint16_t>(t));
        if (a.rumble && slide_draws(a.seed_after).rumble) {
            s = static_cast<uint16_t>(t);
            break;
        }
    }
    ASSERT_NE(s, 0u);
    fragment(0, sp2_fragment_sliding, {0, -4128, 3000}, {0, 0, -60});
    fragment(1, sp2_fragment_sliding, {500, -4128, 3000}, {0, 0, -70});
    set_seed(s);
    step();
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{149}));
    EXPECT_EQ(sp->of(res_shake_camera).size(), 2u);
    EXPECT_EQ(seed(), slide_draws(slide_draws(s).seed_after).seed_after) << "both draws are made";
}

TEST_F(Stage2Fragments, OffsetsWrapInSixteenBits) {
    const uint16_t s = seed_for(2, false);
    const SlideDraws d = slide_draws(s);
    fragment(0, sp2_fragment_sliding, {32700, -4128, 1000}, {0, 0, -60});
    set_seed(s);
    put_player(32700, 0, 1000);
    step();
    EXPECT_EQ(sp->of(res_spawn_effect_group).at(0).points[0].x, static_cast<int16_t>(32700 + d.dx[0]));
    EXPECT_EQ(s16(sp2_fragment(0) + F::pos_x), 32700);
    // The far body wraps to -32196, which the library's 32-bit square also finds near.
    ASSERT_EQ(bodies->links.size(), 2u);
    EXPECT_EQ(s32(bodies->links[0].body + body_rec::pos), 32700);
    EXPECT_EQ(s32(bodies->links[1].body + body_rec::pos), 32700 + 640 - 65536);
}

TEST_F(Stage2Fragments, OtherStatesOnlyMove) {
    fragment(1, 5, {1, 2, 3}, {10, 20, 30});
    step();
    EXPECT_EQ(get(sp2_fragment(1) + F::pos), (Xyz{11, 22, 33}));
    EXPECT_TRUE(h.call_sequence().empty());
}

TEST_F(Stage2Fragments, TheRoutinesResumeAfterTheirLastCalls) {
    resume(0x8013EDF4, 24, 16);
    EXPECT_EQ(s16(sp2_ctrl + sp2_ctrl_rec::view_offset), -190);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    // After the third body of the second entry: x is put back and the step ends.
    fragment(1, sp2_fragment_sliding, {740, -4128, 0}, {0, 0, -50});
    h.set_reg(reg::s0, sp2_fragment(1));
    h.set_reg(reg::s4, 1);
    resume(0x8013F0E0, 72, 68);
    EXPECT_EQ(s16(sp2_fragment(1) + F::pos_x), 100);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
}  // namespace sp2test
