// Debris pool B's set-up and burst (0x8013F78C) and the falling weight's destruction burst
// (0x8013FC78): the records' models and fragments, the draws behind every field (tables of
// draw values through seeds chosen to give them), and the registration on every call.
#include <cstdint>
#include <vector>

#include "guest/area04/debris.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/debris_checks.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace area04;

namespace {

uint32_t rec(unsigned i) { return ov_debris_pool_b + debris_b_size * i; }

// The seed that makes the draw number `j` (0 = the next) of a seed yield `k`.
uint16_t seed_giving(unsigned j, uint8_t k) {
    return seeddraws::rewind(static_cast<uint16_t>(k << 8), static_cast<int>(j) + 1);
}

class DebrisBurst : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area04");
        weight = svc->place(3, 0x8013FFA8);        // the weight's root is not run here
        h.write8(weight + actor_rec::index, 0x93);
        h.write32(weight + actor_rec::pos, 0x7777);     // not the centre
        set_centre(1000, -3000, 500);
    }
    void set_centre(int32_t x, int32_t y, int32_t z) {
        h.write32(ov_large_body_slots, static_cast<uint32_t>(x));
        h.write32(ov_large_body_slots + 4, static_cast<uint32_t>(y));
        h.write32(ov_large_body_slots + 8, static_cast<uint32_t>(z));
    }
    void burst(uint16_t seed1, uint16_t seed2) {
        h.write16(gv_rand_seed, seed1);
        h.write16(gv_rand_seed2, seed2);
        h.call(debris_b_setup, {weight});
    }
    uint32_t weight = 0;
};

TEST_F(DebrisBurst, PreparesEveryRecordAsAModelAndRegistersTheWalker) {
    h.set_reg(reg::s5, 0x55);
    h.set_reg(reg::fp, 0xF0F0);
    burst(0, 0);
    static_assert(debris_rec::owner_byte == 0x82);
    expect_burst_records<debris_rec>(h, *svc, rec, 16, 163, 0x93);   // +0x82: the owner's byte
    // model, then link, record by record; the registration last
    psxhost::Recorded<uint32_t> order{"the routines called, in order"};
    for (const auto& c : svc->calls) order.push_back(c.routine);
    ASSERT_EQ(order.size(), 33u);
    EXPECT_EQ(order[0], res_set_object_model);
    EXPECT_EQ(order[1], res_link_object_model);
    EXPECT_EQ(order[32], res_register_routine);
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{debris_b_walker}));
    EXPECT_EQ(h.reg(reg::s5), 0x55u);
    EXPECT_EQ(h.reg(reg::fp), 0xF0F0u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    // a second burst registers again, whatever the answer
    burst(0, 0);
    EXPECT_EQ(h.calls_to(res_register_routine).size(), 2u);
}

TEST_F(DebrisBurst, FirstRecordFromZeroSeedsAndTheSeedsAfterTheBurst) {
    burst(0, 0);
    // second seed 0 -> 1, 6, 31: Q = 0, 0, 0; first seed 0 -> 1, 6, 31, 156, 781, 3906:
    // K = 0, 0, 0, 0, 3, 15
    EXPECT_EQ(s32(rec(0) + debris_rec::pos), 1000 - 128);
    EXPECT_EQ(s32(rec(0) + debris_rec::pos + 4), -3000);
    EXPECT_EQ(s32(rec(0) + debris_rec::pos + 8), 500 - 128);
    EXPECT_EQ(s16(rec(0) + debris_rec::vel), -21);
    EXPECT_EQ(s16(rec(0) + debris_rec::vel + 4), -21);
    EXPECT_EQ(s16(rec(0) + debris_rec::vel + 2), -64);
    EXPECT_EQ(s16(rec(0) + debris_rec::spin), 0);
    EXPECT_EQ(s16(rec(0) + debris_rec::spin + 2), 34);
    EXPECT_EQ(s16(rec(0) + debris_rec::spin + 4), 170);
    EXPECT_EQ(h.read16(gv_rand_seed), seeddraws::advance(0, 96));
    EXPECT_EQ(h.read16(gv_rand_seed2), seeddraws::advance(0, 48));
}

TEST_F(DebrisBurst, EachFieldFollowsItsDraw) {
    struct Case {
        bool second_seed;    // gv_rand_seed2 (the position) or gv_rand_seed
        unsigned draw;       // the draw's number within record 0
        uint8_t value;
        uint32_t field;
        int32_t want;        // s16 fields; positions relative to the centre
    };
    const Case cases[] = {
        {true, 0, 255, debris_rec::pos, 127},
        {true, 1, 255, debris_rec::pos + 4, -255},
        {true, 2, 0, debris_rec::pos + 8, -128},
        {false, 0, 0, debris_rec::vel, -21},
        {false, 0, 122, debris_rec::vel, -1},
        {false, 0, 123, debris_rec::vel, 0},            // -5 / 6 toward zero
        {false, 0, 128, debris_rec::vel, 0},
        {false, 0, 255, debris_rec::vel, 21},
        {false, 1, 255, debris_rec::vel + 4, 21},
        {false, 1, 1, debris_rec::vel + 4, -21},
        {false, 2, 0, debris_rec::vel + 2, -64},
        {false, 2, 3, debris_rec::vel + 2, -64},
        {false, 2, 4, debris_rec::vel + 2, -65},
        {false, 2, 255, debris_rec::vel + 2, -127},
        {false, 3, 19, debris_rec::spin, 216},
        {false, 3, 39, debris_rec::spin, 216},
        {false, 3, 255, debris_rec::spin, 170},
        {false, 3, 0, debris_rec::spin, 0},
        {false, 3, 20, debris_rec::spin, 0},
        {false, 4, 1, debris_rec::spin + 2, 11},
        {false, 5, 19, debris_rec::spin + 4, 216},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.second_seed ? "seed2" : "seed") << " draw " << c.draw << " value " << int(c.value));
        const uint16_t s = seed_giving(c.draw, c.value);
        burst(c.second_seed ? 0 : s, c.second_seed ? s : 0);
        int32_t got = s16(rec(0) + c.field);
        if (c.field == debris_rec::pos) got = s32(rec(0) + c.field) - 1000;
        if (c.field == debris_rec::pos + 4) got = s32(rec(0) + c.field) + 3000;
        if (c.field == debris_rec::pos + 8) got = s32(rec(0) + c.field) - 500;
        EXPECT_EQ(got, c.want);
    }
}

TEST_F(DebrisBurst, ASecondBurstRestartsLiveFragments) {
    burst(0x1234, 0x4321);
    for (unsigned i = 0; i < 16; ++i) {
        h.write8(rec(i) + debris_rec::life, 7);
        h.write16(rec(i) + debris_rec::angles, 100);
        h.write16(rec(i) + debris_rec::angles + 2, 200);
        h.write16(rec(i) + debris_rec::angles + 4, 300);
    }
    set_centre(-50, 0, 0);
    burst(0, 0);
    for (unsigned i : {0u, 7u, 15u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.read8(rec(i) + debris_rec::life), 60u);
        for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(h.read16(rec(i) + debris_rec::angles + 2 * k), 0u);
    }
    EXPECT_EQ(s32(rec(0) + debris_rec::pos), -50 - 128);
}

TEST_F(DebrisBurst, WeightDestructionBurstsThenSetsMotionModeAndSound) {
    h.set_reg(reg::s0, 0xABCD);
    h.call(weight_debris, {weight});
    std::vector<uint32_t> order;
    for (uint32_t pc : h.call_sequence())
        if (pc == debris_b_setup || pc == res_set_actor_motion_mode || pc == res_play_actor_sound) order.push_back(pc);
    EXPECT_EQ(order, (std::vector<uint32_t>{debris_b_setup, res_set_actor_motion_mode, res_play_actor_sound}));
    EXPECT_EQ(h.calls_to(debris_b_setup)[0].a[0], weight);
    const auto mode = svc->of(res_set_actor_motion_mode), sound = svc->of(res_play_actor_sound);
    ASSERT_EQ(mode.size(), 1u);
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_EQ(mode[0].args[0], weight);
    EXPECT_EQ(mode[0].args[1], 2u);
    EXPECT_EQ(sound[0].args[0], weight);
    EXPECT_EQ(sound[0].args[1], 182u);
    EXPECT_EQ(h.read8(rec(15) + debris_rec::life), 60u);
    EXPECT_EQ(h.reg(reg::s0), 0xABCDu);
}

TEST_F(DebrisBurst, ResumeEntriesAreExported) {
    const Module& m = *h.modules().back();
    expect_exports(m, {debris_b_setup, {0x8013F804, 0x8013F810, 0x8013FA88}});
    expect_exports(m, {weight_debris, {0x8013FC8C, 0x8013FC98, 0x8013FCA4}});
}

}  // namespace
