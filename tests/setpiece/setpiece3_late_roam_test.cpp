// setpiece3's late phases (guest 0x80140FFC), phase 21: roaming. The knock-back, waypoints,
// fleeing the near player, speed clamp and damping, the arena circle and the shield display.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/setpiece/setpiece3_late_fixture.h"

namespace sp3test {
namespace {

constexpr int32_t kCentre = -256;

class LateRoam : public LateFixture {
protected:
    // The object at `dx`, `dz` from the arena centre, its waypoint at `wx`, `wz` from it.
    void place(int32_t dx, int32_t dz, int16_t wx, int16_t wz) {
        put_object(kCentre + dx, -2560, kCentre + dz);
        put(obj(sp3_obj_rec::waypoint), {static_cast<int16_t>(kCentre + wx), 7, static_cast<int16_t>(kCentre + wz)});
    }
    int32_t x_off() { return s32(obj(sp3_obj_rec::pos_x)) - kCentre; }
    int32_t z_off() { return s32(obj(sp3_obj_rec::pos_z)) - kCentre; }
};

// Near the player (below 800) the object backs away by dir / k, k = 20 hits + 8 shield + 550
// and at least 400; from 800 on it heads for its waypoint by u / 800. The move uses the new
// velocity, which is then damped to 7/8.
TEST_F(LateRoam, FleesTheNearPlayerOrHeadsForTheWaypoint) {
    struct Case {
        int32_t d;
        uint8_t hits;
        int16_t shield;
        int32_t moved_x, moved_z;
        int16_t vel_x, vel_z;
        int32_t player_z = 0;
    };
    const Case cases[] = {
        {22, 5, 15, -3, -4, -2, -3, 33},  // dir (2310, 3465): 2310 / 770 exactly 3
        {799, 5, 15, -5, 0, -4, 0},       // k 770
        {799, 1, 0, -7, 0, -6, 0},        // k 570
        {799, 0, -30, -10, 0, -8, 0},     // k 310: 400
        {100, 3, 2, -6, 0, -5, 0},        // k 626
        {800, 5, 15, 0, -5, 0, -4},
        {5000, 1, 0, 0, -5, 0, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " hits " << int(c.hits) << " shield " << c.shield);
        reset();
        place(0, 0, 0, -2744);
        h.write8(obj(sp3_obj_rec::hits), c.hits);
        h.write16(obj(sp3_obj_rec::shield), static_cast<uint16_t>(c.shield));
        put_player(kCentre + c.d, -2560, kCentre + c.player_z);
        frame();
        EXPECT_EQ(x_off(), c.moved_x);
        EXPECT_EQ(z_off(), c.moved_z);
        EXPECT_EQ(s16(obj(sp3_obj_rec::vel_x)), c.vel_x);
        EXPECT_EQ(s16(obj(sp3_obj_rec::vel_z)), c.vel_z);
        EXPECT_EQ(h.read16(obj(sp3_obj_rec::waypoint_y)), 7u) << "the waypoint is kept";
        EXPECT_EQ(ctl8(sp3_ctl_rec::phase), 21);
    }
}

// The velocity is clamped to -80..80 before the move and damped to 7/8 toward zero after it;
// the knock-back is added first and damped the same way.
TEST_F(LateRoam, ClampAndDamping) {
    struct Case {
        int16_t vel_x, push_x, push_z;
        int32_t moved_x;
        int16_t vel_after, push_x_after, push_z_after;
    };
    const Case cases[] = {
        {81, 0, 0, 80, 70, 0, 0},      {-81, 0, 0, -80, -70, 0, 0},   {80, 0, 0, 80, 70, 0, 0},
        {-80, 0, 0, -80, -70, 0, 0},   {300, 0, 0, 80, 70, 0, 0},     {-32768, 0, 0, -80, -70, 0, 0},
        {7, 0, 0, 7, 6, 0, 0},         {-7, 0, 0, -7, -6, 0, 0},      {1, 0, 0, 1, 0, 0, 0},
        {-1, 0, 0, -1, 0, 0, 0},       {0, 16, -9, 16, 0, 14, -7},    {0, -1, 1, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vel_x << " push " << c.push_x << ", " << c.push_z);
        reset();
        place(0, 0, 0, -2744);
        h.write16(obj(sp3_obj_rec::vel_x), static_cast<uint16_t>(c.vel_x));
        h.write16(obj(sp3_obj_rec::push_x), static_cast<uint16_t>(c.push_x));
        h.write16(obj(sp3_obj_rec::push_z), static_cast<uint16_t>(c.push_z));
        frame();
        EXPECT_EQ(x_off(), c.moved_x);
        EXPECT_EQ(z_off(), c.push_z - 5);
        EXPECT_EQ(s16(obj(sp3_obj_rec::vel_x)), c.vel_after);
        EXPECT_EQ(s16(obj(sp3_obj_rec::push_x)), c.push_x_after);
        EXPECT_EQ(s16(obj(sp3_obj_rec::push_z)), c.push_z_after);
    }
}

// A new waypoint is drawn 1 time in 64 (bits 8-13 of the frame's draw all 0) or when the
// object is within 96 of it: two more draws, each r = upper byte - 128 giving
// ((19 r) >> 1) - 256, and y 0.
TEST_F(LateRoam, Waypoints) {
    auto coord = [](uint16_t seed) { return static_cast<int16_t>(((19 * ((seed >> 8) - 128)) >> 1) - 256); };
    struct Case {
        const char* what;
        uint16_t seed;
        int16_t wx, wz;               // the waypoint from the object
        bool drawn;
        int32_t x = 0;                // the new waypoint's x where the case fixes it
    };
    const Case cases[] = {
        {"1 in 64", seed_giving(1, 0xC0), 2000, 0, true},
        {"1 in 64, low bits", seed_giving(1, 0x00, 0xFF), 2000, 0, true},
        {"far", seed_giving(1, 0x01), 2000, 0, false},
        {"bit 13", seed_giving(1, 0x20), 0, -2000, false},
        {"within 95", seed_giving(1, 0x01), 95, 0, true},
        {"at 96", seed_giving(1, 0x01), 96, 0, false},
        {"at (-67, 68)", seed_giving(1, 0x01), -67, 68, true},
        {"r = -128", seed_giving(2, 0x00), 0, 0, true, -1472},
        {"r = 127", seed_giving(2, 0xFF), 0, 0, true, 950},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        place(0, 0, c.wx, c.wz);
        set_seed(c.seed);
        frame();
        const Xyz w = get(obj(sp3_obj_rec::waypoint));
        if (!c.drawn) {
            EXPECT_EQ(seed(), advance(c.seed));
            EXPECT_EQ(w, (Xyz{static_cast<int16_t>(kCentre + c.wx), 7, static_cast<int16_t>(kCentre + c.wz)}));
            continue;
        }
        const uint16_t s1 = advance(c.seed), s2 = advance(s1), s3 = advance(s2);
        EXPECT_EQ(seed(), s3);
        EXPECT_EQ(w, (Xyz{coord(s2), 0, coord(s3)}));
        if (c.x != 0) {
            EXPECT_EQ(w.x, c.x);
        }
    }
}

// After the move an object farther than 1536 from (-256, -256) is put back onto the circle on
// its bearing, 3/8 of the unit vector; at 1536 or inside it stays.
TEST_F(LateRoam, ArenaCircle) {
    struct Case {
        int32_t dx, dz;               // from the centre before the move
        int16_t wx, wz;               // the waypoint, on the same bearing
        int32_t x_after, z_after;
    };
    const Case cases[] = {
        {957, 1276, 2871, 3828, 921, 1228},      // 1600 after the move
        {897, 1196, 2691, 3588, 900, 1200},      // 1500: stays
        {1531, 0, 3000, 0, 1536, 0},             // exactly 1536: stays
        {1532, 0, 3000, 0, 1536, 0},             // 1537: back to 1536
        {0, -1595, 0, -3000, 0, -1536},          // 1600
        {-1595, 0, -3000, 0, -1536, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dz);
        reset();
        place(c.dx, c.dz, c.wx, c.wz);
        put_player(kCentre, -2560, 5000);
        frame();
        EXPECT_EQ(x_off(), c.x_after);
        EXPECT_EQ(z_off(), c.z_after);
        const auto arena = calls(res_normalize_vector);
        ASSERT_GE(arena.size(), 3u) << "player, waypoint, arena";
        EXPECT_EQ(arena[2].arg(0), arena[2].arg(1));
    }
}

// With the shield up the display runs every frame: the pulse t (tick & 31, folded at 16),
// s = 10 shield + 50; two puff calls unless the guard is odd, the area effect on frames with
// tick & 2 clear, effect group 0xCE and the body's radius s. Without shield: only the tick.
TEST_F(LateRoam, ShieldDisplay) {
    struct Case {
        uint8_t tick;
        int16_t shield;
        uint16_t guard;
        std::vector<std::vector<uint32_t>> puffs;     // spread, count, colour
        int32_t area;                                 // size, -1 none
        int16_t radius;
    };
    const Case cases[] = {
        {0, 15, 0, {{204, 1, 0x1C1A18}, {226, 5, 0x323430}}, 104, 200},
        {17, 1, 0, {{112, 1, 0x4C3218}, {110, 5, 0x4A6430}}, -1, 60},
        {255, 15, 0, {{200, 1, 0x181818}, {224, 5, 0x303030}}, 100, 200},
        {15, 3, 0, {{140, 1, 0x543618}, {134, 5, 0x4E6C30}}, 100, 80},
        {0, 15, 3, {}, 104, 200},
        {0, 15, 2, {{204, 1, 0x1C1A18}, {226, 5, 0x323430}}, 104, 200},
        {4, 0, 0, {}, -1, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tick " << int(c.tick) << " shield " << c.shield << " guard " << c.guard);
        reset();
        h.write8(obj(sp3_obj_rec::tick), c.tick);
        h.write16(obj(sp3_obj_rec::shield), static_cast<uint16_t>(c.shield));
        h.write16(obj(sp3_obj_rec::guard), c.guard);
        h.write16(obj(sp3_obj_rec::radius), 128);
        frame();
        EXPECT_EQ(h.read8(obj(sp3_obj_rec::tick)), static_cast<uint8_t>(c.tick + 1));
        std::vector<std::vector<uint32_t>> puffs;
        for (const auto& p : sp->of(res_spawn_puffs)) {
            EXPECT_EQ(p.args[0], gv_sp3_fx_point);
            puffs.push_back({p.args[1], p.args[2], p.args[3]});
        }
        EXPECT_EQ(puffs, c.puffs);
        const auto area = sp->of(res_start_area_effect);
        ASSERT_EQ(area.size(), c.area < 0 ? 0u : 1u);
        if (c.area >= 0) {
            EXPECT_EQ((std::vector<uint32_t>{area[0].args[0], area[0].args[1], area[0].args[2], area[0].args[3]}),
                      (std::vector<uint32_t>{gv_sp3_fx_point, 0, 0, static_cast<uint32_t>(c.area)}));
        }
        const auto ce = groups_of({0xCE});
        ASSERT_EQ(ce.size(), c.shield ? 1u : 0u);
        if (c.shield) {
            EXPECT_EQ(ce[0].args[1], gv_sp3_fx_point);
            EXPECT_EQ(ce[0].args[2], gv_sp3_fx_params);
            EXPECT_EQ(ce[0].args[3], 0u);
        }
        EXPECT_EQ(s16(obj(sp3_obj_rec::radius)), c.radius);
    }
}

}  // namespace
}  // namespace sp3test
