// area04's falling weight: its update routine's set-up guard, removal request, dispatch and
// six cases, and the three setters of ov_weight_unparked.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/area04/large_fixture.h"
#include "tests/support/export_checks.h"

namespace area04test {
namespace {

class WeightTest : public LargeTest {
protected:
    uint32_t weight(uint8_t state) {
        a = place(weight_root, state, 0x30);
        give_body(a, 0);
        return a;
    }
    void step() {
        svc->calls.clear();
        svc->stage->calls.clear();
        h.clear_records();
        h.call(weight_root, {a});
    }
    uint32_t state() { return byte(a, actor_rec::state); }
    int32_t y() { return s32(a, kPosY); }
    uint32_t unparked() { return h.read32(ov_weight_unparked); }
    uint32_t a = 0;
};

TEST_F(WeightTest, ExportsTheUpdateRoutineWithItsReturnPointsAndCases) {
    expect_exports(*module, {weight_root,
                             {0x8013FFD8, 0x8013FFE0, 0x80140008, 0x8014005C, 0x8014006C, 0x801400E0, 0x801400EC,
                              0x801400F4, 0x801400FC, 0x8014010C, 0x8014011C, 0x80140178, 0x801401C8, 0x801401D8,
                              0x8014004C, 0x80140074, 0x80140098, 0x80140104, 0x8014012C, 0x80140180}});
}

TEST_F(WeightTest, SettersStoreTheFlag) {
    const std::pair<uint32_t, uint32_t> cases[] = {{weight_mark_unparked, 1}, {weight_mark_rest, 0},
                                                   {weight_mark_unparked, 1}, {weight_mark_parked, 0}};
    for (const auto& [setter, value] : cases) {
        h.write32(ov_weight_unparked, 0x5A5A5A5A);
        h.call(setter);
        EXPECT_EQ(unparked(), value);
    }
}

TEST_F(WeightTest, FirstFrameSetsUpAndWaitsForThePlayer) {
    a = place(weight_root, 0, 0x30, 0);
    h.write32(ov_weight_unparked, 1);
    svc->answer(res_test_player_near, {0});
    step();
    EXPECT_EQ(count(weight_setup), 1u);
    EXPECT_EQ(h.read32(a + actor_rec::flags) & 8, 8u);
    EXPECT_EQ(unparked(), 0u);
    ASSERT_EQ(count(res_test_player_near), 1u) << "state 1's case in the same call";
    EXPECT_EQ(h.calls_to(res_test_player_near)[0].a[2], 0x800u);
    EXPECT_EQ(count(weight_upkeep), 1u);
    svc->answer(res_test_player_near, {1});
    step();
    EXPECT_EQ(count(weight_setup), 0u);
    EXPECT_EQ(state(), 5u);
    EXPECT_EQ(unparked(), 1u);
}

TEST_F(WeightTest, RemovalRequestTearsDownAndSkipsTheUpkeep) {
    weight(4);
    h.write8(a + actor_rec::event, 4);
    h.write8(a + actor_rec::hit_timer, 24);
    step();
    EXPECT_EQ(count(weight_teardown), 1u);
    EXPECT_EQ(count(weight_upkeep), 0u);
    EXPECT_EQ(byte(a, actor_rec::hit_timer), 0u);
    EXPECT_EQ(byte(a, actor_rec::event), 0u);
    EXPECT_EQ(y(), -2560);
    EXPECT_EQ(state(), 6u);
}

TEST_F(WeightTest, StatesOutsideTheTableRunOnlyTheUpkeep) {
    for (uint8_t s : {0, 7}) {
        weight(s);
        step();
        EXPECT_EQ(callees(), (std::vector<uint32_t>{weight_upkeep, large_shadow, res_get_floor_height, res_draw_shadow}));
    }
}

TEST_F(WeightTest, ParkedFallsOnceTheHoldIsSet) {
    weight(2);
    step();
    EXPECT_EQ(state(), 2u);
    h.write32(ov_sentry_hold, 1);
    step();
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(byte(a, actor_rec::res_param2), 12u);
}

TEST_F(WeightTest, FallLandsStrictlyBelowHome) {
    weight(3);
    h.write32(a + kPosY, static_cast<uint32_t>(-500 - 3));   // vel 0: 3 down lands on home exactly
    step();
    EXPECT_EQ(y(), -500);
    EXPECT_EQ(state(), 3u) << "at home y: still falling";
    step();
    EXPECT_EQ(y(), -500);
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(s16(a, kVelY), 0);
    EXPECT_EQ(byte(a, actor_rec::hit_count), 150u);
    EXPECT_EQ(svc->of(res_play_actor_sound).at(0).args[1], 183u);
    EXPECT_EQ(unparked(), 1u);
    EXPECT_EQ(svc->stage->of(res_shake_camera).at(0).args[0], 1u);
}

TEST_F(WeightTest, FallStartsWithTheSpeedLeftFromTheRise) {
    weight(3);
    h.write16(a + kVelY, static_cast<uint16_t>(-6));
    h.write32(a + kPosY, static_cast<uint32_t>(-2500));
    step();
    EXPECT_EQ(y(), -2503);
    step();
    EXPECT_EQ(y(), -2503);
    step();
    EXPECT_EQ(y(), -2500);
}

TEST_F(WeightTest, DownWaitsItsTimerAndStrikesLengthenIt) {
    weight(4);
    h.write8(a + actor_rec::hit_count, 2);
    svc->stage->set_link(h, body_slot(0), 11, 1);
    svc->stage->contact_results = {0};
    step();                                           // struck: no timer step
    EXPECT_EQ(byte(a, actor_rec::hit_count), 2u);
    EXPECT_EQ(state(), 4u);
    svc->stage->set_link(h, body_slot(0), 0, 0);
    step();
    EXPECT_EQ(state(), 4u);
    step();
    EXPECT_EQ(state(), 5u);
}

TEST_F(WeightTest, RiseParksStrictlyAboveAndClearsTheHold) {
    weight(5);
    h.write32(ov_sentry_hold, 1);
    h.write32(ov_weight_unparked, 1);
    h.write32(a + kPosY, static_cast<uint32_t>(-2500 + 2));   // vel 0: -2 reaches the top exactly
    step();
    EXPECT_EQ(y(), -2500);
    EXPECT_EQ(state(), 5u);
    step();
    EXPECT_EQ(y(), -2500);
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(h.read32(ov_sentry_hold), 0u);
    EXPECT_EQ(byte(a, actor_rec::res_param2), 0u);
    EXPECT_EQ(unparked(), 0u);
    EXPECT_EQ(s16(a, kVelY), -4) << "kept when it parks";
}

TEST_F(WeightTest, DestroyedRisesToTheTopAndPostsEveryFrame) {
    struct Case {
        int16_t home;
        int32_t from, after1, after2;
    };
    const Case cases[] = {
        {-500, -2560, -2500, -2500},                  // the top is below: there at once
        {-1000, -2560, -2562, -2566},                 // above: rises toward it
        {-560, -2560, -2560, -2560},                  // at it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home);
        weight(6);
        h.write16(a + kHomeY, static_cast<uint16_t>(c.home));
        h.write32(a + kPosY, static_cast<uint32_t>(c.from));
        step();
        EXPECT_EQ(y(), c.after1);
        step();
        EXPECT_EQ(y(), c.after2);
        EXPECT_EQ(svc->stage->of(res_post_event).size(), 1u);
        EXPECT_EQ(svc->stage->of(res_post_event).at(0).args[0], 13u);
        EXPECT_EQ(h.read16(a + actor_rec::aux_count), 1u);
        EXPECT_EQ(state(), 6u);
    }
}

}  // namespace
}  // namespace area04test
