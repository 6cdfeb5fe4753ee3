// The pop-up turret's hit test and hit response (area02 0x8014018C and 0x80140298, area12's
// copies 0x1928 bytes lower), called directly as the update routine calls them after
// res_actor_begin_frame, in each carrier loaded alone.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/area02/turret_fixture.h"
#include "tests/support/export_checks.h"

namespace turrettest {
namespace {

class TurretHits : public TurretTest, public testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override { load(GetParam()); }
};

std::string carrier_name(const testing::TestParamInfo<Carrier>& info) { return info.param.module; }
INSTANTIATE_TEST_SUITE_P(Carriers, TurretHits, testing::ValuesIn(kCarriers), carrier_name);

TEST_P(TurretHits, HitTestCountsKindBNearWithClassHighByte08) {
    struct Case {
        uint32_t link;
        uint32_t near;
        uint16_t body_class;
        uint32_t v0;
        bool asks_near, finds_body, plays_67;
    };
    const Case cases[] = {
        {0xB0000003, 1, 0x0801, 1, true, true, false},
        {0xB0000003, 1, 0x0800, 1, true, true, false},
        {0xB000000F, 1, 0x08FF, 1, true, true, false},
        {0xB0000003, 1, 0x0901, 0, true, true, true},
        {0xB0000003, 1, 0x07FF, 0, true, true, true},
        {0xB0000003, 1, 0x8801, 0, true, true, true},   // read signed: 0xFFFF8800 masked is 0x8800
        {0xB0000003, 0, 0x0801, 0, true, false, false},
        {0xA0000003, 1, 0x0801, 0, false, false, false},
        {0xC0000003, 1, 0x0801, 0, false, false, false},
        {0x0B000003, 1, 0x0801, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "link " << c.link << " class " << c.body_class);
        uint32_t a = turret(3, 1);
        set_pos(a, 0x12345, 7, -0x23456);
        h.write32(a + actor_rec::link, c.link);
        svc->stage->body_class[c.link & 0xFFF] = c.body_class;
        svc->otherwise[res_test_player_near] = c.near;
        svc->calls.clear();
        svc->stage->calls.clear();
        EXPECT_EQ(h.call(at(turret_hit_test), {a}), c.v0);
        const auto near = svc->of(res_test_player_near);
        ASSERT_EQ(near.size(), c.asks_near ? 1u : 0u);
        if (c.asks_near) {
            EXPECT_EQ(near[0].args[0], 0x12345u);
            EXPECT_EQ(near[0].args[1], static_cast<uint32_t>(-0x23456));
            EXPECT_EQ(near[0].args[2], 0x1200u);
        }
        const auto finds = svc->stage->of(res_find_body);
        ASSERT_EQ(finds.size(), c.finds_body ? 1u : 0u);
        if (c.finds_body) {
            EXPECT_EQ(finds[0].args[0], c.link & 0xFFF);
        }
        EXPECT_EQ(sounds(), c.plays_67 ? std::vector<uint32_t>{0x67} : std::vector<uint32_t>{});
    }
}

TEST_P(TurretHits, BodyIdIsTheLinkWordsLowTwelveBits) {
    uint32_t a = turret(3, 1);
    h.write32(a + actor_rec::link, 0xBFFF7005);   // u16 0x7005 masked: body 5
    svc->stage->body_class[5] = 0x0801;
    svc->otherwise[res_test_player_near] = 1;
    EXPECT_EQ(h.call(at(turret_hit_test), {a}), 1u);
    EXPECT_EQ(svc->stage->of(res_find_body).at(0).args[0], 5u);
}

TEST_P(TurretHits, ResponseByStateHitsLeftAndRaisedFlag) {
    enum Outcome { None, Spent, Recoil, Destroyed };
    struct Case {
        uint8_t state, hits;
        uint32_t raised;
        Outcome outcome;
        uint8_t hits_after;
    };
    const Case cases[] = {
        {2, 5, 1, None, 5},      {5, 5, 1, None, 5},      {3, 0, 1, Spent, 0},   {6, 0, 0, Spent, 0},
        {7, 0, 0, Spent, 0},     {3, 1, 1, Destroyed, 0}, {4, 1, 1, Destroyed, 0}, {3, 2, 1, Recoil, 1},
        {4, 5, 1, Recoil, 4},    {3, 255, 1, Recoil, 254}, {3, 2, 0, Destroyed, 0}, {0, 5, 0, Destroyed, 0},
        {8, 5, 0, Destroyed, 0}, {1, 1, 0, Destroyed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " hits " << int(c.hits) << " raised "
                                        << c.raised);
        uint32_t a = turret(c.state, c.raised, 3, 55);
        h.write8(a + actor_rec::hit_timer, c.hits);
        h.write16(a + actor_rec::aux_count, 9);
        set_pos(a, 0x10000 - 30000, 0x20007, 0x30000 + 400);   // low halves -30000, 7, 400
        set_player(30000, 0, 100);
        counted_contact(a);
        svc->calls.clear();
        svc->effects->spawned.clear();
        h.clear_records();
        const uint32_t v0 = h.call(at(turret_hit_response), {a});
        EXPECT_EQ(v0, c.outcome == None ? 0u : 1u);
        EXPECT_EQ(h.read8(a + actor_rec::hit_timer), c.hits_after);
        if (c.outcome == None) {
            EXPECT_TRUE(h.calls_to(at(turret_hit_test)).empty()) << "no hit test in states 2 and 5";
            EXPECT_TRUE(svc->calls.empty());
            EXPECT_EQ(h.read16(a + actor_rec::aux_count), 9u);
            continue;
        }
        ASSERT_EQ(svc->effects->spawned.size(), 2u);
        EXPECT_EQ(svc->effects->spawned[0], (EffectService::Effect{5, -30000, 7, 400}));
        EXPECT_EQ(svc->effects->spawned[1], (EffectService::Effect{0x108, -30000, 7, 400}));
        EXPECT_EQ(h.read16(svc->effects->spawned[0].point + 6), 0u) << "the point's fourth halfword";
        const auto turns = svc->of(res_turn_actor_toward);
        switch (c.outcome) {
        case Spent:
            EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x60}));
            EXPECT_EQ(h.read8(a + actor_rec::state), c.state);
            EXPECT_EQ(h.read16(a + actor_rec::aux_count), 0u);
            EXPECT_TRUE(turns.empty());
            break;
        case Recoil:
            EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x78}));
            EXPECT_EQ(h.read8(a + actor_rec::state), 5u);
            EXPECT_EQ(h.read8(a + actor_rec::anim), 4u);
            EXPECT_EQ(h.read16(a + actor_rec::anim_frame), first(4));
            EXPECT_EQ(h.read16(a + actor_rec::aux_count), 0u);
            EXPECT_EQ(h.read32(a + actor_rec::flags), 9u) << "flags untouched";
            break;
        case Destroyed:
            EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x79}));
            EXPECT_EQ(h.read8(a + actor_rec::state), 6u);
            EXPECT_EQ(h.read8(a + actor_rec::anim), 1u);
            EXPECT_EQ(h.read16(a + actor_rec::anim_frame), first(1));
            EXPECT_EQ(h.read16(a + actor_rec::aux_count), 2u);
            EXPECT_EQ(h.read16(a + actor_rec::vel + 2), static_cast<uint16_t>(-90));
            ASSERT_EQ(svc->of(res_spawn_actor_effect).size(), 1u);
            EXPECT_EQ(svc->of(res_spawn_actor_effect)[0].args,
                      (std::array<uint32_t, 7>{a, 0x102, 0, 300, 0, 0, 0}));
            ASSERT_EQ(svc->of(res_set_object_model).size(), 1u);
            EXPECT_EQ(svc->of(res_set_object_model)[0].args[1], 0x8Du);
            break;
        case None:
            break;
        }
        if (c.outcome == Recoil || c.outcome == Destroyed) {
            ASSERT_EQ(turns.size(), 1u);
            EXPECT_EQ(static_cast<int32_t>(turns[0].args[1]), -5536) << "(s16)(30000 - -30000)";
            EXPECT_EQ(turns[0].args[2], static_cast<uint32_t>(100 - 400));
            EXPECT_EQ(turns[0].args[3], 0u);
            EXPECT_EQ(turns[0].args[4], 0x1000u);
        }
    }
}

TEST_P(TurretHits, DestructionStoresTheFlagsTwice) {
    struct Case {
        uint32_t before, first_store, after;
    };
    const Case cases[] = {
        {0x12C0F009, 0x12C0F008, 0x1240F008},
        {0xFFFFFFFF, 0xFFFFFFFE, 0xFF7FFFFE},
        {0x00000009, 0x00000008, 0x00400008},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.before);
        uint32_t a = turret(3);
        h.write32(a + actor_rec::flags, c.before);
        h.write8(a + actor_rec::hit_timer, 1);
        h.write32(a + actor_rec::work_d4, 0x00070003);
        counted_contact(a);
        h.clear_records();
        h.call(at(turret_hit_response), {a});
        const auto stores = h.writes_in(a + actor_rec::flags, a + actor_rec::flags + 4);
        ASSERT_EQ(stores.size(), 2u);
        EXPECT_EQ(stores[0].value, c.first_store);
        EXPECT_EQ(stores[1].value, c.after);
        EXPECT_EQ(h.read32(a + actor_rec::work_d4), 0u);
    }
}

TEST_P(TurretHits, AContactThatDoesNotCountIsNoHit) {
    uint32_t a = turret(3, 1);
    counted_contact(a);
    svc->stage->body_class[3] = 0x0901;
    EXPECT_EQ(h.call(at(turret_hit_response), {a}), 0u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x67}));
    EXPECT_TRUE(svc->effects->spawned.empty());
    EXPECT_EQ(h.read8(a + actor_rec::hit_timer), 5u);
}

TEST_P(TurretHits, Exports) {
    const Module& m = *h.modules().back();
    const auto shifted = [this](std::vector<uint32_t> pcs) {
        for (uint32_t& pc : pcs) pc = at(pc);
        return pcs;
    };
    expect_exports(m, {at(turret_hit_test), shifted({0x801401C0, 0x801401D4, 0x801401F8})});
    expect_exports(m, {at(turret_hit_response),
                       shifted({0x801402D0, 0x801402E4, 0x80140330, 0x8014033C, 0x80140390, 0x801403B0, 0x801403BC,
                                0x80140428, 0x8014046C, 0x80140480})});
}

}  // namespace
}  // namespace turrettest
