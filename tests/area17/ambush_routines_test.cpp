// area17's ambush actor's routines, each called on its own: the contact hook, the knock-up,
// the drop point, the effect burst, the attack test, the link test, the thrower, the pool
// spawner and the step sound; and the exports of the whole kind.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/area17/ambush_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

namespace area17test {
namespace {

using V = std::vector<uint32_t>;

class AmbushRoutines : public AmbushTest {
protected:
    // The pool placed at actor-table entry 10 with `n` records, all free.
    uint32_t pool(int32_t n) {
        const uint32_t base = actor_slot(10);
        h.write32(ov17_pool_base, base);
        h.write32(ov17_pool_count, static_cast<uint32_t>(n));
        for (int32_t i = 0; i < n && i < 32; ++i) h.write8(base + 20 * i + ov17_pool_rec::life, 0);
        return base;
    }
    psxhost::Recorded<EffectService::Effect> effects() const { return svc->effects->spawned; }
};

TEST_F(AmbushRoutines, ExportsEachRoutineWithTheWrappersOfItsReturnPoints) {
    const ExportedRoutine routines[] = {
        {pool_spawn, {0x8013D91C}},
        {attack_test, {0x8013DC20, 0x8013DC38}},
        {effect_burst, {0x8013DCB8, 0x8013DD6C}},
        {drop_position, {0x8013DDE0, 0x8013DE1C}},
        {link_test, {}},
        {thrower, {0x8013DF38, 0x8013DF50}},
        {knock_up, {0x8013DF84, 0x8013DF90, 0x8013DFA4, 0x8013DFB0, 0x8013DFBC}},
        {step_sound, {0x8013E048}},
        {contact_hook, {0x8013E0C0, 0x8013E0CC, 0x8013E0D8, 0x8013E0E8, 0x8013E0F0, 0x8013E118}},
        {ambush_root, {0x8013E1B4, 0x8013E1BC, 0x8013E1E8, 0x8013E268, 0x8013E2B4, 0x8013E2D0, 0x8013E2FC,
                       0x8013E310, 0x8013E318, 0x8013E32C, 0x8013E348, 0x8013E35C, 0x8013E39C, 0x8013E3A4,
                       0x8013E3EC, 0x8013E430, 0x8013E498, 0x8013E4BC, 0x8013E4CC, 0x8013E520, 0x8013E528,
                       0x8013E58C, 0x8013E5A0, 0x8013E5B0, 0x8013E5B8, 0x8013E614, 0x8013E64C, 0x8013E6B8,
                       0x8013E6DC, 0x8013E6F0, 0x8013E738, 0x8013E748, 0x8013E7A0, 0x8013E7EC, 0x8013E7FC,
                       0x8013E804, 0x8013E814, 0x8013E8AC, 0x8013E8C0, 0x8013E8DC, 0x8013E95C, 0x8013E994,
                       0x8013E9AC, 0x8013E9B8, 0x8013E9C4, ambush_wait, ambush_drop, ambush_strike,
                       ambush_throw, ambush_run, ambush_airborne, ambush_chain, ambush_watch, ambush_vanish,
                       ambush_knocked, ambush_epilogue}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*module, r);
    // A pc the unit does not own, and the plain entry given to a wrapper.
    expect_refused_entry(h, ambush_root, 0x8013E9EC, ambush_root);
    expect_refused_entry(h, 0x8013E1B4, ambush_root, 0x8013E1B4);
    expect_refused_entry(h, 0x8013E0C0, contact_hook, 0x8013E0C0);
    expect_refused_entry(h, 0x8013D91C, pool_spawn, 0x8013D91C);
}

// ---- the contact hook and the knock-up ----

TEST_F(AmbushRoutines, ContactHookTakesOnlyKindElevenLinksWhileHitAndOutsideStatesOneAndEleven) {
    constexpr uint32_t body_link = 0xB0000000u | 0x123;
    struct Case {
        uint8_t hit_timer, state;
        uint32_t link;
        uint32_t contact;        // res_test_body_contact's answer
        uint32_t v0;
        uint8_t state_after, anim_after;
        uint32_t link_after;
        V calls;
    };
    const V reacted = {res_find_body, res_enter_actor_state, res_test_body_contact, res_apply_body_contact,
                       res_reset_actor_action};
    const V knocked = {res_find_body, res_enter_actor_state, res_test_body_contact, knock_up};
    const Case cases[] = {
        {0, 3, body_link, 1, 0, 3, 9, body_link, {}},
        {1, 3, 0x00000123, 1, 0, 3, 9, 0x00000123, {}},
        {1, 3, 0x60000123, 1, 6, 3, 9, 0x60000123, {}},
        {1, 3, 0xF0000000, 1, 15, 3, 9, 0xF0000000, {}},
        {1, 1, body_link, 1, 0, 1, 9, body_link, {}},
        {1, 11, body_link, 1, 0, 11, 9, body_link, {}},
        {1, 2, body_link, 1, 1, 2, 2, 0, reacted},
        {255, 10, body_link, 7, 1, 10, 2, 0, reacted},
        {1, 2, body_link, 0, 0, 11, 9, 0, knocked},
        {1, 0, body_link, 0, 0, 11, 9, 0, knocked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.hit_timer) << " " << int(c.state) << " " << std::hex << c.link);
        ambush(c.state, 9, first_frame(9) + 3);
        h.write8(actor + actor_rec::hit_timer, c.hit_timer);
        h.write32(actor + actor_rec::link, c.link);
        svc->stage->named_bodies[0x123] = 0x801E0000;
        svc->stage->contact_results = {c.contact};
        EXPECT_EQ(h.call(contact_hook, {actor}), c.v0);
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(frame(), c.anim_after == 2 ? first_frame(2) : first_frame(9) + 3);
        EXPECT_EQ(h.read32(actor + actor_rec::link), c.link_after);
        V seen;
        for (uint32_t pc : h.call_sequence())
            if (pc == res_find_body || pc == res_enter_actor_state || pc == res_test_body_contact ||
                pc == res_apply_body_contact || pc == res_reset_actor_action || pc == knock_up)
                seen.push_back(pc);
        EXPECT_EQ(seen, c.calls);
        if (!c.calls.empty()) {
            EXPECT_EQ(h.calls_to(res_find_body)[0].a[0], 0x123u) << "the body id: the link's low 12 bits";
            EXPECT_EQ(h.calls_to(res_test_body_contact)[0].a[1], 0x801E0000u) << "the body as it came";
        }
        if (c.v0 == 1) { EXPECT_EQ(h.calls_to(res_apply_body_contact)[0].a[1], 0x801E0000u); }
    }
}

TEST_F(AmbushRoutines, KnockUpEntersStateElevenBeforeItsTimerAndLiftsTheActor) {
    const uint32_t flag_cases[] = {0, 0x00C00000, 0x00800000, 0xFFFFFFFF, 0x00400008};
    for (uint32_t f : flag_cases) {
        SCOPED_TRACE(testing::Message() << std::hex << f);
        ambush(2, 9, first_frame(9));
        h.write32(actor + actor_rec::flags, f);
        put3(actor + actor_rec::pos, 0x10010, -500, -70000);
        set16(actor + kVelY, 33);
        h.write8(actor + actor_rec::res_param2, 5);
        const uint32_t v0 = h.call(knock_up, {actor});
        EXPECT_EQ(s32(actor + kPosY), -1000);
        EXPECT_EQ(v0, static_cast<uint32_t>(-1000));
        EXPECT_EQ(flags(), (f & 0xFF3FFFFFu) | 0x00400000u);
        EXPECT_EQ(state(), 11u);
        EXPECT_EQ(s16(actor + kVelY), 0);
        EXPECT_EQ(s16(actor + actor_rec::work_d4), 0xC00);
        EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 0u);
        EXPECT_EQ(anim(), 9u) << "the animation is not changed";
        EXPECT_EQ(timer_calls(), (std::vector<int32_t>{60}));
        EXPECT_EQ(sounds(), V{0xB1});
        EXPECT_EQ(args(res_set_object_model, 1), V{0x6E});
        ASSERT_EQ(h.calls_to(res_test_object_model).size(), 1u);
        EXPECT_EQ(h.calls_to(res_test_object_model)[0].a[1], 0x6Eu);
        // The burst at the old position's low halves, sign-extended.
        ASSERT_EQ(effects().size(), 4u);
        EXPECT_EQ(effects()[0], (EffectService::Effect{6, 0x10, -500, static_cast<int16_t>(-70000 & 0xFFFF)}));
        // The state is written before res_run_actor_timer runs.
        uint64_t state_seq = 0;
        for (const WriteRecord& w : h.writes_in(actor + actor_rec::state, actor + actor_rec::state + 1))
            state_seq = w.seq;
        EXPECT_LT(state_seq, h.calls_to(res_run_actor_timer)[0].seq);
    }
}

// ---- the drop point ----

TEST_F(AmbushRoutines, DropPointStands1024FromThePlayerTowardsHomeAnd1024AboveTheFloor) {
    struct Case {
        int16_t home_x, home_z;
        int32_t player_x, player_z;
        int32_t floor;           // res_get_actor_floor's whole answer
        int32_t x, y, z;
    };
    const Case cases[] = {
        {3000, 2000, 1000, 2000, -200, 2024, -1224, 2000},
        {1000, -3000, 1000, 2000, 0, 1000, -1024, 976},
        // The differences of the low halves: a player at 0x10000 + 1000 is at 1000 in them.
        {3000, 2000, 0x10000 + 1000, 2000, 0x1FFFF, 0x10000 + 2024, -1025, 2000},
        // Home and player coincide: the zero vector comes back as it is, the player's point.
        {1000, 2000, 1000, 2000, 100, 1000, -924, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.home_x << "," << c.home_z << " " << c.player_x << "," << c.player_z);
        ambush(1, 9, first_frame(9));
        set16(actor + actor_rec::home, c.home_x);
        set16(actor + kHomeZ, c.home_z);
        set_player(c.player_x, 7777, c.player_z);
        set16(actor + actor_rec::vel, 5);
        set16(actor + kVelY, 6);
        set16(actor + kVelZ, 7);
        floor_at(c.floor);
        EXPECT_EQ(h.call(drop_position, {actor}), static_cast<uint32_t>(c.y));
        EXPECT_EQ(pos(0), c.x);
        EXPECT_EQ(pos(1), c.y);
        EXPECT_EQ(pos(2), c.z);
        for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(s16(actor + actor_rec::vel + 2 * k), 0);
        const auto n = h.calls_to(res_normalize_vector);
        ASSERT_EQ(n.size(), 1u);
        EXPECT_EQ(n[0].a[0], n[0].a[1]) << "normalised in place";
        EXPECT_EQ(args(res_get_actor_floor, 1), V{0});
    }
}

// ---- the effect burst ----

TEST_F(AmbushRoutines, BurstSpawnsAtThePointThenThreeJitteredFromIt) {
    // Seeds whose draws give r = the new seed >> 8: 0 (offset -64), 127 and 129 (0), 255 (63).
    struct Case { uint16_t seed; };
    const Case cases[] = {{0}, {seeddraws::rewind(127 << 8, 1)}, {seeddraws::rewind(129 << 8, 1)},
                          {seeddraws::rewind(0xFFFF, 1)}, {0x8123}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        forget();
        svc->effects->spawned.clear();
        h.write16(gv_rand_seed, c.seed);
        h.call(effect_burst, {0x12340100, 0xFFFF0200, 0x00000300});
        const auto e = effects();
        ASSERT_EQ(e.size(), 4u);
        EXPECT_EQ(e[0], (EffectService::Effect{6, 0x100, 0x200, 0x300}));
        uint16_t s = c.seed;
        for (unsigned i = 1; i < 4; ++i) {
            int16_t p[3];
            const int16_t base[3] = {0x100, 0x200, 0x300};
            for (unsigned k = 0; k < 3; ++k) {
                s = seeddraws::advance(s);
                p[k] = static_cast<int16_t>(base[k] + ((s >> 8) - 128) / 2);
            }
            EXPECT_EQ(e[i], (EffectService::Effect{6, p[0], p[1], p[2]})) << i;
        }
        EXPECT_EQ(h.read16(gv_rand_seed), seeddraws::advance(c.seed, 9));
    }
    // The offsets at the edges, from the first jitter's x.
    struct Edge { uint16_t r; int16_t offset; };
    const Edge edges[] = {{0, -64}, {1, -63}, {126, -1}, {127, 0}, {128, 0}, {129, 0}, {130, 1}, {255, 63}};
    for (const Edge& g : edges) {
        SCOPED_TRACE(g.r);
        svc->effects->spawned.clear();
        h.write16(gv_rand_seed, seeddraws::rewind(static_cast<uint16_t>(g.r << 8), 1));
        h.call(effect_burst, {0, 0, 0});
        EXPECT_EQ(effects()[1].x, g.offset);
    }
}

// ---- the attack test and the link test ----

TEST_F(AmbushRoutines, AttackStartsWhenTheNearTestAnswersZeroOrThePlayerIsInView) {
    struct Case { uint32_t near, view, v0; size_t view_calls; };
    const Case cases[] = {{0, 1, 1, 0}, {1, 0, 0, 1}, {1, 1, 1, 1}, {0x100, 5, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.near << " " << c.view);
        ambush(2, 1, first_frame(1) + 20);
        svc->answer(res_test_player_near_point, {c.near});
        svc->answer(res_test_player_in_view, {c.view});
        EXPECT_EQ(h.call(attack_test, {actor}), c.v0);
        EXPECT_EQ(state(), c.v0 ? 3u : 2u);
        EXPECT_EQ(anim(), c.v0 ? 4u : 1u);
        EXPECT_EQ(frame(), c.v0 ? first_frame(4) : first_frame(1) + 20);
        const auto n = svc->of(res_test_player_near_point);
        ASSERT_EQ(n.size(), 1u);
        EXPECT_EQ(n[0].args, (std::array<uint32_t, 7>{actor, 1000, static_cast<uint32_t>(-500), 2000, 0x300, 0, 0}));
        const auto v = svc->of(res_test_player_in_view);
        ASSERT_EQ(v.size(), c.view_calls);
        if (!v.empty()) {
            EXPECT_EQ(v[0].args[0], actor);
            EXPECT_EQ(v[0].args[1], 90u);
            EXPECT_EQ(v[0].args[2], 0xB50u);
            EXPECT_EQ(v[0].args[3], 0x600u);
        }
    }
}

TEST_F(AmbushRoutines, LinkTestStartsStateThreeWithAnimationSevenOnKindSix) {
    struct Case { uint32_t link; bool taken; };
    const Case cases[] = {{0x60000000, true}, {0x6FFFFFFF, true}, {0x50000000, false}, {0x70000000, false},
                          {0xB0000006, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.link);
        ambush(4, 6, first_frame(6) + 2);
        h.write32(actor + actor_rec::link, c.link);
        EXPECT_EQ(h.call(link_test, {actor}), c.taken ? first_frame(7) : 3u);
        EXPECT_EQ(state(), c.taken ? 3u : 4u);
        EXPECT_EQ(anim(), c.taken ? 7u : 6u);
        EXPECT_EQ(frame(), c.taken ? first_frame(7) : first_frame(6) + 2);
        EXPECT_EQ(h.read32(actor + actor_rec::link), c.link);
    }
}

// ---- the thrower and the spawner ----

TEST_F(AmbushRoutines, ThrowerThrowsBelowThreeFromAbovePosAimedByTheWorkVectorAndTheHeight) {
    struct Case {
        uint8_t thrown;
        int16_t aim_x, aim_z;
        int32_t player_dy;       // player y - actor y
        bool throws;
        int16_t vx, vy, vz;
    };
    const Case cases[] = {
        {0, 4096, 0, -41, true, 80, -2, 0},
        {2, 0, -4096, 39, true, 0, 1, -80},
        {1, 1, -1, -40, true, 0, -2, -1},
        {0, 300, 51, 20, true, 5, 1, 0},
        {0, 0, 0, 19, true, 0, 0, 0},
        {0, 0, 0, -19, true, 0, 0, 0},
        {3, 4096, 0, -41, false, 0, 0, 0},
        {255, 4096, 0, -41, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.thrown) << " " << c.aim_x << "," << c.aim_z << " " << c.player_dy);
        ambush(4, 6, first_frame(6));
        const uint32_t base = pool(4);
        put3(actor + actor_rec::pos, 0x20100, 3000, -40);
        set_player(0, 3000 + c.player_dy, 0);
        set16(actor + actor_rec::work_vec, c.aim_x);
        set16(actor + actor_rec::work_vec + 4, c.aim_z);
        h.write8(actor + actor_rec::timer, c.thrown);
        h.write8(actor + actor_rec::index, 0xFE);
        const uint32_t v0 = h.call(thrower, {actor});
        const auto spawns = h.calls_to(pool_spawn);
        if (!c.throws) {
            EXPECT_EQ(v0, 0u);
            EXPECT_TRUE(spawns.empty());
            EXPECT_TRUE(sounds().empty());
            EXPECT_EQ(h.read8(actor + actor_rec::timer), c.thrown);
            continue;
        }
        ASSERT_EQ(spawns.size(), 1u);
        EXPECT_EQ(spawns[0].a[0], 0xFFFFFFFEu) << "the owner byte, sign-extended";
        EXPECT_EQ(h.read8(actor + actor_rec::timer), c.thrown + 1);
        EXPECT_EQ(sounds(), V{0xB2});
        // Record 0 got the origin 130 above the position's low halves and the velocity.
        EXPECT_EQ(s16(base + 0), 0x100);
        EXPECT_EQ(s16(base + 2), 3000 - 130);
        EXPECT_EQ(s16(base + 4), -40);
        EXPECT_EQ(s16(base + 8), c.vx);
        EXPECT_EQ(s16(base + 10), c.vy);
        EXPECT_EQ(s16(base + 12), c.vz);
        EXPECT_EQ(h.read8(base + ov17_pool_rec::owner), 0xFEu);
    }
}

TEST_F(AmbushRoutines, ThrowerCountsAndSoundsWhenThePoolIsFull) {
    ambush(4, 6, first_frame(6));
    const uint32_t base = pool(2);
    h.write8(base + ov17_pool_rec::life, 5);
    h.write8(base + 20 + ov17_pool_rec::life, 1);
    h.write8(actor + actor_rec::timer, 1);
    h.call(thrower, {actor});
    EXPECT_EQ(h.read8(actor + actor_rec::timer), 2u);
    EXPECT_EQ(sounds(), V{0xB2});
    ASSERT_EQ(h.calls_to(pool_spawn).size(), 1u);
    EXPECT_EQ(h.calls_to(pool_spawn)[0].v0, 0xFFFFFFFFu);
    EXPECT_EQ(h.read8(base + ov17_pool_rec::life), 5u);
    EXPECT_EQ(h.read8(base + 20 + ov17_pool_rec::life), 1u);
}

TEST_F(AmbushRoutines, SpawnerFillsTheFirstFreeRecordFromUnalignedSources) {
    struct Case {
        int32_t count;
        std::vector<uint8_t> lives;  // of records 0.. before the call
        int32_t index;               // v0: the record filled, or -1
    };
    const Case cases[] = {
        {4, {0, 0, 0, 0}, 0},
        {4, {3, 20, 0, 0}, 2},
        {4, {1, 1, 1, 0}, 3},
        {4, {1, 1, 1, 1}, -1},
        {0, {0}, -1},
        {-1, {0}, -1},
    };
    const uint32_t src = 0x801E0001;                 // odd: neither side word-aligned
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.index);
        const uint32_t base = pool(c.count) + 2;      // records at a halfword boundary
        h.write32(ov17_pool_base, base);
        for (size_t i = 0; i < c.lives.size(); ++i) h.write8(base + 20 * i + ov17_pool_rec::life, c.lives[i]);
        for (uint32_t k = 0; k < 16; ++k) h.write8(src + k, 0x10 + k);
        h.clear_records();
        EXPECT_EQ(h.call(pool_spawn, {0x1234567F, src, src + 8}), static_cast<uint32_t>(c.index));
        if (c.index < 0) {
            EXPECT_TRUE(h.writes_in(base, base + 20 * 4).empty()) << "nothing written";
            continue;
        }
        const uint32_t rec = base + 20 * static_cast<uint32_t>(c.index);
        for (uint32_t k = 0; k < 16; ++k) EXPECT_EQ(h.read8(rec + k), 0x10 + k) << k;
        EXPECT_EQ(h.read8(rec + ov17_pool_rec::life), 20u);
        EXPECT_EQ(h.read8(rec + ov17_pool_rec::owner), 0x7Fu);
        for (size_t i = 0; i < c.lives.size(); ++i)
            if (static_cast<int32_t>(i) != c.index) {
                EXPECT_EQ(h.read8(base + 20 * i + ov17_pool_rec::life), c.lives[i]);
            }
    }
}

// ---- the step sound ----

TEST_F(AmbushRoutines, StepSoundPlaysAtFramesTwoAndEightOfTheAnimation) {
    const int offsets[] = {-1, 0, 1, 2, 3, 7, 8, 9, 40};
    for (int d : offsets) {
        SCOPED_TRACE(d);
        ambush(5, 3, static_cast<uint16_t>(first_frame(3) + d));
        const uint32_t v0 = h.call(step_sound, {actor});
        const bool plays = d == 2 || d == 8;
        EXPECT_EQ(sounds(), plays ? V{180} : V{});
        if (!plays) { EXPECT_EQ(v0, 8u); }
    }
}

}  // namespace
}  // namespace area17test
