// The shot pool routines that area03 and area13 both carry - the pool reset, the free-record
// search and the shots' contact step - each carrier loaded alone: one table of cases per
// routine over its instances, with each instance's exports.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "guest/area03/shots.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/area_copies.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

struct ShotCarrier {
    const char* module;
    uint32_t reset, search, contact;
    uint32_t pool, records;
    uint32_t mover;                    // the routine the reset registers
};

const ShotCarrier kCarriers[] = {
    {"area03", shot_pool_reset, shot_find_free, shot_contact, gv_shots, shot_count, shot_mover},
    {"area13", area13_shots::reset, area13_shots::find_free, area13_shots::contact, area13_shots::pool,
     area13_shots::count, area13_shots::mover},
};

void PrintTo(const ShotCarrier& c, std::ostream* os) { *os << c.module; }


class ShotCopies : public areatest::ModuleCarrierTest<ShotCarrier> {
protected:
    uint32_t rec(uint32_t i) const { return GetParam().pool + shot_rec::size * i; }
    uint32_t life_at(uint32_t i) const { return rec(i) + shot_rec::life; }
    void fill_pool(uint8_t life) {
        for (uint32_t i = 0; i < GetParam().records; ++i) h.write8(life_at(i), life);
    }
};

INSTANTIATE_TEST_SUITE_P(Carriers, ShotCopies, testing::ValuesIn(kCarriers), areatest::module_name<ShotCarrier>);

TEST_P(ShotCopies, ExportTheRoutinesWithTheirResumePoints) {
    const ShotCarrier& c = GetParam();
    expect_exports(*mod, {c.reset, {c.reset + 0x34}});
    expect_exports(*mod, {c.search, {}});
    expect_exports(*mod, {c.contact, {c.contact + 0x48, c.contact + 0xA0}});
}

TEST_P(ShotCopies, ResetFreesEveryRecordFromTheLastAndRegistersTheMover) {
    const ShotCarrier& c = GetParam();
    for (uint32_t i = 0; i < c.records; ++i) {
        for (uint32_t k = 0; k < shot_rec::size; ++k) h.write8(rec(i) + k, 0x40 + k);
    }
    h.write8(rec(c.records) + shot_rec::life, 5);   // the byte after the pool
    h.set_reg(reg::s0, 0x1234);
    EXPECT_EQ(h.call(c.reset), 1u) << "the registration's answer: new";
    std::vector<uint32_t> freed, want;
    for (const WriteRecord& w : h.writes_in(c.pool, c.pool + c.records * shot_rec::size + shot_rec::size)) {
        EXPECT_EQ(w.width, 1);
        EXPECT_EQ(w.value, 0u);
        freed.push_back(w.addr);
    }
    for (uint32_t i = c.records; i-- > 0;) want.push_back(life_at(i));
    EXPECT_EQ(freed, want) << "life bytes alone, the last record first";
    EXPECT_EQ(h.read8(rec(c.records) + shot_rec::life), 5u);
    EXPECT_EQ(h.read8(rec(0) + shot_rec::param), 0x40u + shot_rec::param);
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{c.mover}));
    EXPECT_EQ(h.reg(reg::s0), 0x1234u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    // Again: the pool freed again, the routine not registered twice, that answer passed on.
    h.write8(life_at(1), 3);
    EXPECT_EQ(h.call(c.reset), 0u);
    EXPECT_EQ(h.read8(life_at(1)), 0u);
    EXPECT_EQ(svc->registered.size(), 1u);
}

TEST_P(ShotCopies, SearchAnswersTheHighestFreeRecord) {
    const ShotCarrier& c = GetParam();
    const uint32_t last = c.records - 1;
    struct Case {
        const char* what;
        std::vector<uint32_t> free;    // life 0; the others `used`
        uint8_t used;
        uint32_t v0;
    };
    const std::vector<Case> cases = {
        {"all free", {}, 0, last},
        {"the last and record 3", {last, 3}, 1, last},
        {"record 3 alone", {3}, 1, 3},
        {"record 0 alone", {0}, 8, 0},
        {"none", {}, 1, 0xFFFFFFFFu},
        {"a life of 0x80 is in use", {}, 0x80, 0xFFFFFFFFu},
        {"a life of 0xFF is in use", {1}, 0xFF, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        fill_pool(k.used);
        for (uint32_t i : k.free) h.write8(life_at(i), 0);
        h.write8(c.pool - shot_rec::size + shot_rec::life, 0);   // a free-looking record below the pool
        h.set_reg(reg::a1, 0xA1);
        h.set_reg(reg::s0, 0x50);
        h.clear_records();
        EXPECT_EQ(h.call(c.search), k.v0);
        EXPECT_TRUE(h.writes_in(0x80000000, 0x80200000).empty()) << "reads only, no frame";
        EXPECT_EQ(h.reg(reg::a1), 0xA1u);
        EXPECT_EQ(h.reg(reg::s0), 0x50u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// A shot with its contact flag set, record 2, the player at ground range as scripted: its
// owner gets a sphere at the shot while the shot lies from 325 above to 75 below the player.
TEST_P(ShotCopies, ContactGivesTheOwnerASphereOnlyNearAndLevelWithThePlayer) {
    const ShotCarrier& c = GetParam();
    struct Case {
        const char* what;
        int32_t player_y;
        int16_t shot_y;
        uint32_t near;                 // res_test_player_near's answer
        bool sphere;
    };
    const Case cases[] = {
        {"level", 1000, 875, 1, true},
        {"325 above: the top of the window", 1000, 675, 1, true},
        {"326 above", 1000, 674, 1, false},
        {"75 below: the bottom of the window", 1000, 1075, 1, true},
        {"76 below", 1000, 1076, 1, false},
        {"level but not near", 1000, 875, 0, false},
        {"the player's whole y word: level in its low half only", 0x10000 + 1000, 875, 1, false},
        {"325 above a negative player y", -3000, -3325, 1, true},
        {"326 above a negative player y", -3000, -3326, 1, false},
        {"75 below a negative player y", -3000, -2925, 1, true},
        {"76 below a negative player y", -3000, -2924, 1, false},
    };
    const uint32_t owner_index = 5;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        h.clear_records();
        svc->calls.clear();
        svc->spheres.clear();
        svc->answer(res_test_player_near, {k.near});
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(k.player_y));
        const uint32_t s = rec(2);
        h.write16(s + shot_rec::pos, static_cast<uint16_t>(-700));
        h.write16(s + shot_rec::pos + 2, static_cast<uint16_t>(k.shot_y));
        h.write16(s + shot_rec::pos + 4, static_cast<uint16_t>(-32000));
        h.write8(s + shot_rec::param, owner_index);
        h.write8(s + shot_rec::contact, 1);
        h.write8(s + shot_rec::life, 4);
        h.set_reg(reg::s0, 0x100);
        h.set_reg(reg::s1, 0x101);
        h.call(c.contact, {s});
        expect_calls(h.calls_to(res_test_player_near),
                     {{res_test_player_near, {static_cast<uint32_t>(-700), static_cast<uint32_t>(-32000), 200}}});
        if (k.sphere) {
            ASSERT_EQ(svc->spheres.size(), 1u);
            const ActorService::Sphere& sp = svc->spheres[0];
            EXPECT_TRUE(sp.alt);
            EXPECT_EQ(sp.actor, actor_slot(owner_index));
            EXPECT_EQ(sp.radius, 100);
            EXPECT_EQ(sp.at, (ActorService::Point{-700, k.shot_y, -32000}));
            EXPECT_EQ(sp.class_a, 0x201);
            EXPECT_EQ(sp.class_b, 0x202);
        } else {
            EXPECT_TRUE(svc->spheres.empty());
        }
        EXPECT_EQ(h.read32(actor_slot(owner_index) + actor_rec::sphere), 0u) << "the sphere's body is not kept";
        EXPECT_TRUE(h.writes_in(s, s + shot_rec::size).empty()) << "the shot is only read";
        EXPECT_EQ(h.reg(reg::s0), 0x100u);
        EXPECT_EQ(h.reg(reg::s1), 0x101u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The owner index is a signed byte naming a table entry, used as it is.
TEST_P(ShotCopies, ContactTakesTheOwnerIndexAsASignedByteUnchecked) {
    const ShotCarrier& c = GetParam();
    struct Case {
        uint8_t index;
        uint32_t owner;
    };
    const Case cases[] = {
        {0, gv_actor_table},
        {15, gv_actor_table + 15 * 228},
        {0x7F, gv_actor_table + 127 * 228},
        {0xFF, gv_actor_table - 228},
        {0x80, gv_actor_table - 128 * 228},
    };
    svc->otherwise[res_test_player_near] = 1;
    h.write32(gv_player + actor_rec::pos + 4, 125);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.index);
        svc->spheres.clear();
        h.write8(rec(0) + shot_rec::param, k.index);
        h.call(c.contact, {rec(0)});
        ASSERT_EQ(svc->spheres.size(), 1u);
        EXPECT_EQ(svc->spheres[0].actor, k.owner);
    }
}

}  // namespace
