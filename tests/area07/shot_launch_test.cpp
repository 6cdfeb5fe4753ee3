// area07's shot launcher: the record it takes, the start point along the thrower's facing, the
// straight and arced aims and what it records of the thrower.
#include <cstdint>
#include <vector>

#include "guest/area07/shots.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area07/area07_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area07;

namespace {

const uint32_t kThrower = actor_slot(3);

class ShotLaunch : public area07test::Area07Test {
protected:
    void SetUp() override {
        Area07Test::SetUp();
        // The distance and the unit vector scripted: d, and n written over the stack vector.
        h.stand_in(res_vector_length, [this](Host& host) { host.ret(d); }, "res_vector_length");
        h.stand_in(
            res_normalize_vector,
            [this](Host& host) {
                seen.push_back({get16(host.arg(0)), get16(host.arg(0) + 2), get16(host.arg(0) + 4)});
                for (uint32_t i = 0; i < 3; ++i) set16(host.arg(1) + 2 * i, n[i]);
                host.ret(0);
            },
            "res_normalize_vector");
        h.write8(kThrower + actor_rec::index, 0xFD);
    }
    static uint32_t rec(unsigned i) { return gv_shots + shot_rec::size * i; }
    uint32_t launch(uint32_t side, uint32_t rise, uint32_t fwd, uint32_t aim = 1, uint32_t query = 7) {
        return h.call(shot_launch, {kThrower, side, rise, fwd, aim, query});
    }
    int16_t field(unsigned i, int16_t off) { return get16(rec(i) + static_cast<uint32_t>(off)); }
    uint32_t d = 0;
    int16_t n[3] = {0, 0, 0};
    psxhost::Recorded<StageService::Point> seen{"the points handed to res_normalize_vector"};
};

TEST_F(ShotLaunch, ExportsItsResumePoints) {
    expect_exports(*module, {shot_launch, {0x8013D328, 0x8013D380, 0x8013D38C, 0x8013D448, 0x8013D4B8, 0x8013D630,
                                           0x8013D79C}});
}

TEST_F(ShotLaunch, TakesRecordsFromTheLastDownAndNoneWhenAllFly) {
    for (unsigned i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        launch(0, 0, 0);
        EXPECT_EQ(field(3 - i, shot_rec::age), 1);
        EXPECT_EQ(field(3 - i, shot_rec::owner), -3) << "the thrower's s8 +0xCB";
        EXPECT_EQ(field(3 - i, shot_rec::floor_query), 7);
    }
    h.clear_records();
    svc->calls.clear();
    EXPECT_EQ(launch(0, 0, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(h.writes_in(gv_shots, gv_shots + 4 * shot_rec::size).empty());
    EXPECT_TRUE(svc->of(res_play_actor_sound).empty()) << "no sound either";
}

TEST_F(ShotLaunch, StartsAtTheOffsetsAlongTheFacing) {
    h.write32(kThrower + actor_rec::pos, 1000);
    h.write32(kThrower + actor_rec::pos + 4, 0x00010000 - 50);   // low half -50
    h.write32(kThrower + actor_rec::pos + 8, 2000);
    set16(kThrower + actor_rec::angle2, -4097 - 0x1000);
    set16(kThrower + actor_rec::angle_base, 0);
    launch(static_cast<uint32_t>(-0xC8), 0x30, 0xC8);
    expect_calls(h.calls_to(res_cos), {{res_cos, {0xFFFFFFFFu}}});   // the remainder keeps the sign
    // The host's cosine of -1 is 4096 less a trace; with facing 0 exactly: x + 0xC8, z + 0xC8.
    h.clear_records();
    set16(kThrower + actor_rec::angle2, 0);
    set16(rec(3) + shot_rec::age, 0);
    launch(static_cast<uint32_t>(-0xC8), 0x30, 0xC8);
    EXPECT_EQ(field(3, shot_rec::pos), 1000 + 0xC8);
    EXPECT_EQ(field(3, shot_rec::pos + 2), -50 - 0x30);
    EXPECT_EQ(field(3, shot_rec::pos + 4), 2000 + 0xC8);
}

TEST_F(ShotLaunch, AimsStraightNearAndOnAnArcFarther) {
    struct Case {
        const char* what;
        uint32_t d;
        uint8_t range_level;
        int16_t nx, ny, nz;
        int32_t player_y;        // the shot starts at y -rise
        int16_t vx, vy, vz, gravity;
        uint32_t rise = 0;
    };
    const Case cases[] = {
        {"0x400: straight", 0x400, 0, 4096, -99, -4096, 0, 40, 0, -40, 0},
        {"straight truncates toward zero", 10, 0, -99, 199, 100, 0, 0, 1, 1, 0},
        {"0x401: an arc at k 100", 0x401, 0, 4096, 0, 0, 0x80, 40, -12, 0, 1},
        {"3072: still k 100", 3072, 0, 0, 0, 4096, 0x80 + 76 * 3, 0, -35, 40, 1},
        {"3073: k 50", 3073, 0, -4096, 0, 0, 0x80, -81, -18, 0, 1},
        {"range level 2 moves the range to 4096", 4096, 2, 4096, 0, 0, 0x80, 40, -51, 0, 1},
        {"dy -51 over T 25", 1000 + 25, 0, 4096, 0, 0, 0x80 - 51, 40, -2 - 12, 0, 1},
        {"dy -51 from a shot at y -1000", 1000 + 25, 0, 4096, 0, 0, -1000 + 0x80 - 51, 40, -2 - 12, 0, 1, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set16(rec(3) + shot_rec::age, 0);
        seen.clear();
        d = c.d;
        n[0] = c.nx;
        n[1] = c.ny;
        n[2] = c.nz;
        h.write8(gv_shot_range_level, c.range_level);
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(c.player_y));
        launch(0, c.rise, 0);
        EXPECT_EQ(field(3, shot_rec::vel), c.vx);
        EXPECT_EQ(field(3, shot_rec::vel + 2), c.vy);
        EXPECT_EQ(field(3, shot_rec::vel + 4), c.vz);
        EXPECT_EQ(field(3, shot_rec::gravity), c.gravity);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].y, c.gravity ? 0 : c.player_y - 0x80) << "the arc's vector is horizontal";
    }
}

// No caller passes an aim flag of 0; the launcher then aims straight whatever the distance.
TEST_F(ShotLaunch, AnAimFlagOfZeroAimsStraightAtAnyDistance) {
    d = 5000;
    n[0] = 4096;
    launch(0, 0, 0, 0);
    EXPECT_EQ(field(3, shot_rec::vel), 40);
    EXPECT_EQ(field(3, shot_rec::gravity), 0);
}

}  // namespace
