// The player collision test (0x80139F80), run from the playfield module in the reference
// host with the host's GTE doing the squares: the protection count-down, the absorbing of
// the other player's shots, the first object shot or object within reach, and the calls
// each outcome makes in their order.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/resident.h"
#include "host/resident/audio_services.h"
#include "host/resident/effect_services.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;
constexpr uint32_t kPlayerShots = 0x80120000;
constexpr uint32_t kObjectShots = 0x80120200;
constexpr uint32_t scratch = 0x1F800000;

uint32_t ship(uint32_t s) { return gv_player_models + obj_rec::size * s; }
uint32_t player_shot(uint32_t k) { return kPlayerShots + shot_rec::size * k; }
uint32_t object_shot(uint32_t k) { return kObjectShots + shot_rec::size * k; }
uint32_t obj_slot(uint32_t k) { return gv_obj_slots + obj_slot_rec::size * k; }

struct Effect {
    uint32_t kind, point;
    int16_t x, y, z;
    bool operator==(const Effect&) const = default;
};

class Collision : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        fx = install_effect_services(h);
        install_audio_services(h);
        h.stand_in_value(set_vibration, 0, "func_8013E874");
        h.stand_in_value(lose_ship, 0, "func_8013AE64");
        h.write32(gv_player_shots, kPlayerShots);
        h.write32(gv_object_shots, kObjectShots);
        h.fill(kPlayerShots, shot_rec::size * player_shot_count, 0);
        h.fill(kObjectShots, shot_rec::size * object_shot_count, 0);
        h.fill(gv_obj_slots, obj_slot_rec::size * obj_slot_count, 0);
        for (uint32_t s : {0u, 1u}) place(s, 0, 0, 0);
        fx->spawned.clear();
    }
    void place(uint32_t s, int32_t x, int32_t y, uint32_t guard) {
        h.write32(ship(s) + obj_rec::pos, static_cast<uint32_t>(x));
        h.write32(ship(s) + obj_rec::pos + 4, static_cast<uint32_t>(y));
        h.write16(ship(s) + obj_rec::guard, guard);
    }
    void shot(uint32_t at, int x, int y, int z, uint32_t owner, uint32_t active = 1) {
        h.write16(at + 0, static_cast<uint32_t>(x));
        h.write16(at + 2, static_cast<uint32_t>(y));
        h.write16(at + 4, static_cast<uint32_t>(z));
        h.write8(at + shot_rec::owner, owner);
        h.write8(at + shot_rec::active, active);
    }
    void object(uint32_t k, uint32_t kind, int32_t x, int32_t y, int radius) {
        h.write32(obj_slot(k) + obj_slot_rec::kind, kind);
        h.write32(obj_slot(k) + obj_slot_rec::obj + obj_rec::pos, static_cast<uint32_t>(x));
        h.write32(obj_slot(k) + obj_slot_rec::obj + obj_rec::pos + 4, static_cast<uint32_t>(y));
        h.write16(obj_slot(k) + obj_slot_rec::obj + obj_rec::radius, static_cast<uint32_t>(radius));
    }
    void run(uint32_t s) {
        h.clear_records();
        fx->spawned.clear();
        h.call(collision_test, {s});
    }
    // The calls after the test's own, as the pc and the arguments the callee takes.
    std::vector<std::vector<uint32_t>> made() {
        std::vector<std::vector<uint32_t>> out;
        for (const CallRecord& c : h.calls()) {
            if (c.pc == collision_test) continue;
            const unsigned n = c.pc == set_vibration ? 4 : c.pc == res_spawn_effect ? 2 : 1;
            std::vector<uint32_t> call{c.pc};
            for (unsigned i = 0; i < n; ++i) call.push_back(c.a[i]);
            out.push_back(call);
        }
        return out;
    }
    // The effects started, with the address of each point.
    psxhost::Recorded<Effect> effects() const {
        psxhost::Recorded<Effect> out{"the effects spawned"};
        for (const EffectService::Effect& e : fx->spawned) out.push_back({e.kind, e.point, e.x, e.y, e.z});
        return out;
    }
    std::shared_ptr<EffectService> fx;
};

TEST_F(Collision, ProtectionCountsDownAndSkipsEveryTest) {
    for (uint32_t s : {0u, 1u}) {
        SCOPED_TRACE(s);
        SetUp();
        shot(object_shot(0), 0, 0, 0, 0);           // right on the ship
        object(0, 1, 0, 0, 100);
        place(s, 0, 0, 2);
        run(s);
        EXPECT_EQ(h.read16(ship(s) + obj_rec::guard), 1u);
        EXPECT_TRUE(made().empty());
        run(s);
        EXPECT_EQ(h.read16(ship(s) + obj_rec::guard), 0u);   // guard 1: still no test this frame
        EXPECT_TRUE(made().empty());
        EXPECT_EQ(h.read16(ship(1 - s) + obj_rec::guard), 0u);
        run(s);                                     // tested from the next frame on
        EXPECT_EQ(h.calls_to(lose_ship).size(), 1u);
        EXPECT_EQ(h.read16(ship(s) + obj_rec::guard), 0u);
    }
}

TEST_F(Collision, AbsorbsTheOtherPlayersShotsWithin192Units) {
    struct Case {
        uint32_t s;
        int dx, dy;
        uint32_t owner, active;
        bool absorbed;
    };
    const Case cases[] = {
        {0, 191, 0, 2, 1, true},
        {0, 192, 0, 2, 1, false},     // d = 36864
        {0, 0, -191, 2, 1, true},
        {0, 135, 135, 2, 1, true},    // 36450
        {0, 136, 135, 2, 1, true},    // 36721
        {0, 136, 136, 2, 1, false},   // 36992
        {0, 0, 0, 1, 1, false},       // the player's own shot
        {1, 0, 0, 2, 1, false},
        {1, 10, 10, 1, 1, true},
        {0, 10, 10, 0, 1, true},      // any owner but the player's own
        {0, 10, 10, 2, 0, false},     // a free entry
        {0, 10, 10, 2, 0x80, true},   // any non-zero active byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.s << " at " << c.dx << ", " << c.dy << " owner " << c.owner);
        SetUp();
        place(c.s, 1000, -500, 0);
        shot(player_shot(5), 1000 + c.dx, -500 + c.dy, 0xA40, c.owner, c.active);
        run(c.s);
        if (c.absorbed) {
            EXPECT_EQ(h.read8(player_shot(5) + shot_rec::active), 0u);
            // Marked at the shot's own position, not halved; then a one-frame pulse.
            EXPECT_EQ(effects(), (std::vector<Effect>{{0x10A, player_shot(5), static_cast<int16_t>(1000 + c.dx),
                                                     static_cast<int16_t>(-500 + c.dy), 0xA40}}));
            EXPECT_EQ(made(), (std::vector<std::vector<uint32_t>>{{res_spawn_effect, 0x10A, player_shot(5)},
                                                                  {set_vibration, c.s, 0, 1, 1}}));
        } else {
            EXPECT_EQ(h.read8(player_shot(5) + shot_rec::active), c.active);
            EXPECT_TRUE(made().empty());
        }
    }
}

TEST_F(Collision, AbsorbingEveryShotInReachThenGoesOnToTheHits) {
    for (uint32_t k : {0u, 7u, 23u}) shot(player_shot(k), static_cast<int>(k), 0, 0, 2);
    shot(player_shot(8), 0, 0, 0, 1);               // own shot
    shot(object_shot(31), 0, 100, 0, 0);            // the last object shot
    run(0);
    for (uint32_t k : {0u, 7u, 23u}) EXPECT_EQ(h.read8(player_shot(k) + shot_rec::active), 0u);
    EXPECT_EQ(h.read8(player_shot(8) + shot_rec::active), 1u);
    ASSERT_EQ(effects().size(), 4u);
    EXPECT_EQ(effects()[0].point, player_shot(0));
    EXPECT_EQ(effects()[1].point, player_shot(7));
    EXPECT_EQ(effects()[2].point, player_shot(23));
    EXPECT_EQ(effects()[3].point, object_shot(31));
    EXPECT_EQ(h.calls_to(lose_ship).size(), 1u);
}

TEST_F(Collision, AnObjectShotWithin128UnitsCostsAShip) {
    struct Case {
        int dx, dy;
        bool hit;
    };
    const Case cases[] = {
        {127, 0, true},
        {128, 0, false},              // d = 16384
        {0, -127, true},
        {90, 90, true},               // 16200
        {91, 90, true},               // 16381
        {91, 91, false},              // 16562
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        SetUp();
        place(1, -200, 300, 0);
        shot(object_shot(3), -200 + c.dx, 300 + c.dy, 0xA40, 0);
        run(1);
        EXPECT_EQ(h.calls_to(lose_ship).size(), c.hit ? 1u : 0u);
        EXPECT_EQ(h.read8(object_shot(3) + shot_rec::active), c.hit ? 0u : 1u);
    }
}

TEST_F(Collision, AShotHitHalvesTheShotAndMakesItsCallsInOrder) {
    for (uint32_t s : {0u, 1u}) {
        SCOPED_TRACE(s);
        SetUp();
        place(s, 100, -5, 0);
        shot(object_shot(2), 100, -5, 2624, 0);
        object(0, 1, 100, -5, 200);                 // an object in reach as well: the shot counts
        shot(object_shot(9), 100, -5, 0, 0);        // and a second shot: only the first is taken
        run(s);
        EXPECT_EQ(h.read16(object_shot(2) + 0), 50u);
        EXPECT_EQ(static_cast<int16_t>(h.read16(object_shot(2) + 2)), -3);
        EXPECT_EQ(h.read16(object_shot(2) + 4), 1312u);
        EXPECT_EQ(h.read8(object_shot(2) + shot_rec::active), 0u);
        EXPECT_EQ(h.read8(object_shot(9) + shot_rec::active), 1u);
        EXPECT_EQ(effects(), (std::vector<Effect>{{0x102, object_shot(2), 50, -3, 1312}}));
        const std::vector<std::vector<uint32_t>> expected = {
            {res_spawn_effect, 0x102, object_shot(2)},
            {set_vibration, s, 1, 200, 15},
            {set_vibration, s, 0, 1, 5},
            {res_play_sound, 0x6C},
            {lose_ship, s},
        };
        EXPECT_EQ(made(), expected);
        EXPECT_EQ(h.read32(obj_slot(0) + obj_slot_rec::kind), 1u);
    }
}

TEST_F(Collision, AnObjectHitsWhenCloserThanItsRadius) {
    struct Case {
        uint32_t kind;
        int dx, dy, radius;
        bool hit;
    };
    const Case cases[] = {
        {1, 99, 0, 100, true},
        {1, 100, 0, 100, false},      // d = r^2
        {1, 60, 80, 100, false},
        {1, 60, 79, 100, true},
        {5, -30, 0, 31, true},
        {0, 0, 0, 100, false},        // a free slot
        {1, 0, 0, 0, false},          // radius 0: nothing is closer
        {1, 65536 + 10, 0, 20, true}, // the difference keeps its low 16 bits
        {1, 40000, 0, 20, false},     // -25536 after the cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy << " r " << c.radius);
        SetUp();
        place(0, 1001, -777, 0);
        object(6, c.kind, 1001 + c.dx, -777 + c.dy, c.radius);
        run(0);
        EXPECT_EQ(h.calls_to(lose_ship).size(), c.hit ? 1u : 0u);
        EXPECT_EQ(h.read32(obj_slot(6) + obj_slot_rec::kind), c.kind);   // the slot stays as it was
    }
}

TEST_F(Collision, AnObjectHitPlacesItsEffectAtHalfTheShipsPosition) {
    place(1, 1001, -777, 0);
    object(0, 2, 5000, 0, 10);                     // out of reach
    object(4, 2, 1001, -700, 100);
    object(9, 3, 1001, -777, 100);                 // also in reach: the first slot counts
    h.fill(scratch, 6, 0xEE);
    run(1);
    EXPECT_EQ(effects(), (std::vector<Effect>{{0x102, scratch, 500, -389, 0x520}}));
    const std::vector<std::vector<uint32_t>> expected = {
        {res_spawn_effect, 0x102, scratch},
        {res_play_sound, 0x6C},
        {set_vibration, 1, 1, 200, 15},
        {set_vibration, 1, 0, 1, 5},
        {lose_ship, 1},
    };
    EXPECT_EQ(made(), expected);
}

TEST_F(Collision, NothingInReachMakesNoCallAndKeepsTheRegisters) {
    object(15, 1, 3000, 0, 100);
    shot(object_shot(0), 3000, 0, 0, 0);
    shot(player_shot(0), 3000, 0, 0, 2);
    const unsigned saved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7};
    for (unsigned r : saved) h.set_reg(r, 0xC0DE0000 + r);
    run(0);
    EXPECT_TRUE(made().empty());
    for (unsigned r : saved) EXPECT_EQ(h.reg(r), 0xC0DE0000 + r);
    EXPECT_EQ(h.reg(reg::sp), 0x801FFF00u);
}

}  // namespace
