// The 20-state actor's leap-away reaction and the effect burst, in area08 and in area14's copy
// of the burst (each carrier loaded alone).
#include <cstdint>
#include <string>
#include <vector>

#include "guest/area08/burst08.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area08/burst08_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace area08;
using namespace burst08test;

namespace {

class LeapAway : public Burst08Test {
protected:
    void SetUp() override {
        Burst08Test::SetUp();
        record_points(res_spawn_effect, 1, &spawns);
        record_points(res_emit_effect, 0, &emits);
        put3(gv_player + actor_rec::pos, 400, -300, 5000);
        h.write32(actor + actor_rec::flags, 0x00010008);
        set_anim(2, 210);
    }
    void link(uint32_t word) { h.write32(actor + actor_rec::link, word); }
    Recorded<PointCall> spawns{"the calls of res_spawn_effect"}, emits{"the calls of res_emit_effect"};
};

TEST_F(LeapAway, ExportsTheReactionAndTheBurstWithTheirReturnPoints) {
    const ExportedRoutine routines[] = {
        {effect_burst, {0x8013D05C, 0x8013D0D8}},
        {leap_reaction, {0x8013D184, 0x8013D1D8, 0x8013D1E4, 0x8013D200, 0x8013D20C, 0x8013D214, 0x8013D21C}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*module, r);
}

TEST_F(LeapAway, ReactionBodyTakesOnlyTheBlocksFromItsFirstReturnPoint) {
    const struct {
        uint32_t pc;
        bool accepted;
    } cases[] = {{leap_reaction, false}, {0x8013D124, false}, {0x8013D184, true}, {0x8013D220, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(hex8(c.pc));
        expect_body_entry(0x8013D184, c.pc, c.accepted);
    }
}

// Only link kind 11 starts the leap; any other kind writes nothing, draws nothing, calls nothing.
TEST_F(LeapAway, OtherLinkKindsLeaveTheActorAlone) {
    const uint32_t words[] = {0x00000000, 0xA0000000, 0xAFFFFFFF, 0xC0000000, 0xF000000B, 0x0000000B, 0x1B000000};
    h.write16(gv_rand_seed, 0x4321);
    for (uint32_t w : words) {
        SCOPED_TRACE(hex8(w));
        link(w);
        h.clear_records();
        EXPECT_EQ(run(leap_reaction), 0u);
        EXPECT_TRUE(h.writes_in(actor, actor + actor_rec::size).empty());
        EXPECT_TRUE(h.call_sequence().empty());
        EXPECT_EQ(seed(), 0x4321);
    }
}

TEST_F(LeapAway, KindElevenStartsTheLeapWhateverTheLowBits) {
    for (uint32_t w : {0xB0000000u, 0xBFFFFFFFu, 0xB1234567u}) {
        SCOPED_TRACE(hex8(w));
        link(w);
        h.write8(actor + actor_rec::state, 3);
        set_anim(2, 210);
        h.write32(actor + actor_rec::flags, 0xFFFFFFFF);
        set16(actor + actor_rec::move_result, 77);
        h.write16(actor + actor_rec::work_vec + 2, 0x5555);
        forget();
        spawns.clear();
        emits.clear();
        EXPECT_EQ(run(leap_reaction), 1u);
        EXPECT_EQ(state(), leap_state);
        EXPECT_EQ(anim(), leap_state);
        EXPECT_EQ(frame(), 600) << "first frame of animation 6";
        EXPECT_EQ(flags(), 0xFFFEFFFFu) << "only the hold bit cleared";
        EXPECT_EQ(s16(actor + actor_rec::speed), 240);
        EXPECT_EQ(s16(actor + actor_rec::vel + 2), -120);
        EXPECT_EQ(s16(actor + actor_rec::move_result), 0);
        EXPECT_EQ(h.read16(actor + actor_rec::work_vec + 2), 0x5555u) << "work_vec's middle halfword kept";
        // The burst 200 above the actor, then the three sounds.
        const auto burst = h.calls_to(effect_burst);
        ASSERT_EQ(burst.size(), 1u);
        EXPECT_EQ(burst[0].arg(0), actor);
        EXPECT_EQ(burst[0].arg(1), 0u);
        EXPECT_EQ(static_cast<int32_t>(burst[0].arg(2)), -200);
        EXPECT_EQ(burst[0].arg(3), 0u);
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{180}));
        EXPECT_EQ(args_of(res_play_sound), (std::vector<uint32_t>{95, 21}));
        EXPECT_EQ(h.calls_to(res_play_actor_sound)[0].arg(0), actor);
        ASSERT_EQ(spawns.size(), 1u);
        EXPECT_EQ(spawns[0].y, -500);
    }
}

// The heading points from the player to the actor (rem 4096, keeping the sign), angle2 and
// work_vec half a turn round, toward the player.
TEST_F(LeapAway, HeadingAwayAndAngleTowardThePlayer) {
    const struct {
        int32_t atan;
        int16_t heading, angle2;
    } cases[] = {{-100, -100, 1948}, {2048, 2048, 0}, {-3000, -3000, -952}, {4096, 0, 2048}, {5000, 904, 2952},
                 {0, 0, 2048},       {-4096, 0, 2048}, {2047, 2047, 4095}, {-2049, -2049, -1}};
    link(0xB0000000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.atan);
        h.stand_in_value(res_atan2, static_cast<uint32_t>(c.atan), "res_atan2");
        h.clear_records();
        run(leap_reaction);
        EXPECT_EQ(s16(actor + actor_rec::heading), c.heading);
        EXPECT_EQ(s16(actor + actor_rec::angle2), c.angle2);
        const auto cosc = h.calls_to(res_cos), sinc = h.calls_to(res_sin);
        ASSERT_EQ(cosc.size(), 1u);
        ASSERT_EQ(sinc.size(), 1u);
        EXPECT_EQ(cosc[0].arg(0), static_cast<uint32_t>(static_cast<int32_t>(c.angle2)));
        EXPECT_EQ(sinc[0].arg(0), static_cast<uint32_t>(static_cast<int32_t>(c.angle2)));
        EXPECT_EQ(s16(actor + actor_rec::work_vec), static_cast<int16_t>(cosc[0].v0));
        EXPECT_EQ(s16(actor + actor_rec::work_vec + 4), static_cast<int16_t>(sinc[0].v0));
    }
}

TEST_F(LeapAway, DirectionFromThe32BitDifferences) {
    link(0xB0000000);
    put3(actor + actor_rec::pos, 0x7FFFFFF0, 7, -0x7FFFFFF0);
    put3(gv_player + actor_rec::pos, -0x20, 9, 0x20);
    run(leap_reaction);
    const auto c = h.calls_to(res_atan2);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].arg(0), 0x7FFFFFF0u + 0x20u);
    EXPECT_EQ(c[0].arg(1), 0u - 0x7FFFFFF0u - 0x20u);
}

// ---- the burst, in every carrier ----

struct Carrier {
    const char* module;
    uint32_t burst;
};

class BurstCarrier : public Burst08Test, public testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override {
        load_carrier(GetParam().module);
        record_points(res_spawn_effect, 1, &spawns);
        record_points(res_emit_effect, 0, &emits);
    }
    Recorded<PointCall> spawns{"the calls of res_spawn_effect"}, emits{"the calls of res_emit_effect"};
};

TEST_P(BurstCarrier, ExportsTheBurstWithItsReturnPoints) {
    const uint32_t b = GetParam().burst;
    expect_exports(*module, {b, {b + 0x5C, b + 0xD8}});
}

TEST_P(BurstCarrier, SpawnsAtThePointThenEmitsThreeFreshTriples) {
    put3(actor + actor_rec::pos, 0x12340064, 0x7FFF0064, -5);
    h.write16(gv_rand_seed, 0x1234);
    h.set_reg(reg::s0, 0x5050);
    h.set_reg(reg::s3, 0x5353);
    EXPECT_EQ(h.call(GetParam().burst, {actor, 10, static_cast<uint32_t>(-200), 7}), 0u);
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    EXPECT_EQ(h.reg(reg::s3), 0x5353u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0].args[0], burst_effect_kind);
    EXPECT_EQ(spawns[0].x, 0x64 + 10);
    EXPECT_EQ(static_cast<uint16_t>(spawns[0].y), 0xFF9C) << "100 - 200 wraps in 16 bits";
    EXPECT_EQ(spawns[0].z, -5 + 7);
    EXPECT_EQ(static_cast<int32_t>(spawns[0].args[2]), -200) << "a2 still the y offset";
    EXPECT_EQ(spawns[0].args[3], 7u);
    // Each emit: the same point, the resident definition, count 1, a3 = 2 i and a fresh triple.
    ASSERT_EQ(emits.size(), 3u);
    uint16_t s = 0x1234;
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(emits[i].x, spawns[0].x);
        EXPECT_EQ(emits[i].y, spawns[0].y);
        EXPECT_EQ(emits[i].z, spawns[0].z);
        EXPECT_EQ(emits[i].args[0], spawns[0].args[1]);
        EXPECT_EQ(emits[i].args[1], burst_effect_def);
        EXPECT_EQ(emits[i].args[2], 1u);
        EXPECT_EQ(emits[i].args[3], 2 * i);
        EXPECT_EQ(emits[i].args[4], emits[0].args[4]);
        for (unsigned k = 0; k < 3; ++k) {
            s = seeddraws::advance(s);
            const uint16_t v = static_cast<uint16_t>(emits[i].fifth[k]);
            EXPECT_EQ(v, (s >> 4) & 0xFF0);
            EXPECT_EQ(v % 16, 0);
            EXPECT_LE(v, 4080);
        }
    }
    EXPECT_EQ(seed(), seeddraws::advance(0x1234, 9)) << "nine draws in all";
}

TEST_P(BurstCarrier, FirstDrawFromSeed0x1234) {
    h.write16(gv_rand_seed, 0x1234);
    // The first emit's triple is read at the call: the stand-in stops the burst there.
    psxhost::Recorded<uint16_t> first{"the seed and the triple at the first res_emit_effect"};
    h.stand_in(res_emit_effect, [&](Host& host) {
        if (first.empty()) {
            first.push_back(static_cast<uint16_t>(host.read16(gv_rand_seed)));
            first.push_back(static_cast<uint16_t>(host.read16(host.arg(4))));
        }
    }, "res_emit_effect");
    h.call(GetParam().burst, {actor, 0, 0, 0});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1], 0x5B0u) << "first draw 0x5B05";
    EXPECT_EQ(first[0], seeddraws::advance(0x1234, 3));
    EXPECT_EQ(seeddraws::advance(0x1234), 0x5B05);
}

INSTANTIATE_TEST_SUITE_P(Carriers, BurstCarrier,
                         testing::Values(Carrier{"area08", 0x8013D000}, Carrier{"area14", 0x8013D180}),
                         [](const testing::TestParamInfo<Carrier>& i) { return std::string(i.param.module); });

}  // namespace
