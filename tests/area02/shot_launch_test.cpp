// The free shot-record search and the shot launch, in area02 and in every module that carries
// them (each loaded alone): one table of cases per routine over all instances.
#include <cstdint>
#include <string>
#include <vector>

#include "guest/area02/shots.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/area_copies.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

// ---- the search ----

struct SearchInstance {
    const char* module;
    uint32_t search;
    uint32_t pool;
    uint32_t records;
};

const SearchInstance kSearches[] = {
    {"area02", 0x8013F5F4, 0x80144640, 4}, {"area04", 0x80140A54, 0x801440F0, 8},
    {"area06", 0x8013E128, 0x801421D0, 8}, {"area07", 0x8013D2AC, 0x80141DF0, 4},
    {"area08", 0x8013F49C, 0x801412E0, 8}, {"area09", 0x80140140, 0x801411A0, 8},
    {"area10", 0x8013EDF4, 0x80141758, 8}, {"area12", 0x8013D4C0, 0x80141738, 4},
    {"area18", 0x8013D81C, 0x8013F2A0, 8},
};

class ShotSearch : public HostTest, public testing::WithParamInterface<SearchInstance> {
protected:
    void SetUp() override { mod = &h.load(areatest::module_path(GetParam().module)); }
    uint32_t age_at(uint32_t i) const { return GetParam().pool + shot_rec::size * i + shot_rec::age; }
    const Module* mod = nullptr;
};

TEST_P(ShotSearch, AnswersTheHighestFreeRecordOfItsPool) {
    const SearchInstance& p = GetParam();
    const uint32_t last = p.records - 1;
    expect_exports(*mod, {p.search, {}});
    struct Case {
        const char* what;
        std::vector<uint32_t> free;   // indices whose age is 0 (the others 1, or 0x8000)
        uint32_t v0;
    };
    const Case cases[] = {
        {"all free", {0, 1, 2, 3, 4, 5, 6, 7}, last},
        {"the last alone", {last}, last},
        {"records 1 and 2", {1, 2}, 2},
        {"record 0 alone", {0}, 0},
        {"none", {}, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t i = 0; i < 8; ++i) h.write16(age_at(i), (i & 1) ? 0x8000 : 1);
        h.write16(age_at(p.records), 0);   // the halfword past the pool is not probed
        for (uint32_t i : c.free)
            if (i < p.records) h.write16(age_at(i), 0);
        h.clear_records();
        EXPECT_EQ(h.call(p.search), c.v0);
        EXPECT_TRUE(h.writes().empty());
        EXPECT_TRUE(h.call_sequence().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, ShotSearch, testing::ValuesIn(kSearches),
                         [](const testing::TestParamInfo<SearchInstance>& i) { return std::string(i.param.module); });

// ---- the launch ----

struct LaunchInstance {
    const char* module;
    uint32_t launch;
    uint32_t pool;
    std::vector<uint32_t> wrappers;
};

const LaunchInstance kLaunches[] = {
    {"area02", 0x8013F630, 0x80144640,
     {0x8013F670, 0x8013F6C8, 0x8013F6D4, 0x8013F790, 0x8013F7D8, 0x8013F8E8, 0x8013FA4C}},
    {"area12", 0x8013D4FC, 0x80141738,
     {0x8013D53C, 0x8013D594, 0x8013D5A0, 0x8013D65C, 0x8013D6A4, 0x8013D7B4, 0x8013D918}},
};

constexpr uint32_t kActorIndex = 3;
const uint32_t kActor = actor_slot(kActorIndex);

struct Launch {
    int16_t angle2 = 0, angle_base = 0;
    int32_t ax = 0, ay = 0, az = 0;        // the actor
    int32_t px = 0, py = 0, pz = 0;        // the player
    int32_t side = 0, height = 200, forward = 450;
    uint32_t mode = 0;
};
struct Result {
    int16_t x, y, z, vx, vy, vz, gravity;
};

class ShotLaunch : public HostTest, public testing::WithParamInterface<LaunchInstance> {
protected:
    void SetUp() override {
        mod = &h.load(areatest::module_path(GetParam().module));
        svc = install_actor_services(h);
    }
    uint32_t rec(uint32_t i) const { return GetParam().pool + shot_rec::size * i; }
    int16_t half(uint32_t a) { return static_cast<int16_t>(h.read16(a)); }
    // Record 2 free, the others busy; the launch's answer.
    uint32_t launch(const Launch& l, uint8_t owner_byte = kActorIndex) {
        h.clear_records();
        svc->calls.clear();
        for (uint32_t i = 0; i < 4; ++i) h.write16(rec(i) + shot_rec::age, i == 2 ? 0 : 9);
        h.write16(rec(2) + 0x12, 0xBEEF);
        h.write16(kActor + actor_rec::angle2, static_cast<uint16_t>(l.angle2));
        h.write16(kActor + actor_rec::angle_base, static_cast<uint16_t>(l.angle_base));
        h.write32(kActor + actor_rec::pos, static_cast<uint32_t>(l.ax));
        h.write32(kActor + actor_rec::pos + 4, static_cast<uint32_t>(l.ay));
        h.write32(kActor + actor_rec::pos + 8, static_cast<uint32_t>(l.az));
        h.write8(kActor + actor_rec::index, owner_byte);
        h.write32(gv_player + actor_rec::pos, static_cast<uint32_t>(l.px));
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(l.py));
        h.write32(gv_player + actor_rec::pos + 8, static_cast<uint32_t>(l.pz));
        for (unsigned r : {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::fp})
            h.set_reg(r, 0x1000 + r);
        const uint32_t v0 = h.call(GetParam().launch, {kActor, static_cast<uint32_t>(l.side), static_cast<uint32_t>(l.height),
                                                       static_cast<uint32_t>(l.forward), l.mode});
        for (unsigned r : {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::fp})
            EXPECT_EQ(h.reg(r), 0x1000u + r) << "register " << r;
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        return v0;
    }
    Result result() {
        const uint32_t r = rec(2);
        return {half(r), half(r + 2), half(r + 4), half(r + 6), half(r + 8), half(r + 10), half(r + shot_rec::gravity)};
    }
    void expect_result(const Result& want) {
        const Result got = result();
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.z, want.z);
        EXPECT_EQ(got.vx, want.vx);
        EXPECT_EQ(got.vy, want.vy);
        EXPECT_EQ(got.vz, want.vz);
        EXPECT_EQ(got.gravity, want.gravity);
    }
    const Module* mod = nullptr;
    std::shared_ptr<ActorService> svc;
};

TEST_P(ShotLaunch, ExportsItsReturnPoints) {
    expect_exports(*mod, {GetParam().launch, GetParam().wrappers});
}

TEST_P(ShotLaunch, WithoutAFreeRecordNothingIsWrittenNorPlayed) {
    for (uint32_t i = 0; i < 4; ++i) h.write16(rec(i) + shot_rec::age, 1);
    h.clear_records();
    EXPECT_EQ(h.call(GetParam().launch, {kActor, 0, 200, 450, 0}), 0xFFFFFFFFu);
    EXPECT_TRUE(h.writes_in(GetParam().pool, GetParam().pool + 4 * shot_rec::size).empty());
    EXPECT_TRUE(svc->of(res_play_actor_sound).empty());
    EXPECT_TRUE(h.calls_to(res_cos).empty());
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The shot takes the free record, its age goes from 0 to 1, the owner is the actor's signed
// byte +0xCB and the launch sound plays; the worked lob of the turret's offsets.
TEST_P(ShotLaunch, TheWorkedLobFillsTheFreeRecord) {
    const Launch l{.px = 1300};
    EXPECT_EQ(launch(l), 0u) << "what the sound left in v0";
    expect_result({450, -200, 0, 85, -3, 0, 2});
    EXPECT_EQ(h.read16(rec(2) + shot_rec::age), 1u);
    EXPECT_EQ(half(rec(2) + shot_rec::owner), static_cast<int16_t>(kActorIndex));
    EXPECT_EQ(h.read16(rec(2) + 0x12), 0xBEEFu);
    expect_calls(h.calls_to(res_vector_length), {{res_vector_length, {850, 0, 0}}});
    expect_calls(h.calls_to(res_play_actor_sound), {{res_play_actor_sound, {kActor, 0x77}}});
    for (uint32_t i : {0u, 1u, 3u}) EXPECT_EQ(h.read16(rec(i) + shot_rec::age), 9u);
    launch(l, 0xFE);
    EXPECT_EQ(half(rec(2) + shot_rec::owner), -2) << "the byte sign-extended";
}

TEST_P(ShotLaunch, TheAngleIsReducedTowardZero) {
    struct Case {
        int16_t angle2, angle_base;
        int32_t reduced;
    };
    const Case cases[] = {
        {0, 0, 0}, {100, 50, 150}, {-5000, 0, -904}, {4095, 0, 4095}, {-8192, 0, 0}, {-8193, 0, -1},
        {-4097, 0, -1}, {-4096, 0, 0}, {32767, 32767, 4094},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle2 << " + " << c.angle_base);
        launch({.angle2 = c.angle2, .angle_base = c.angle_base, .px = 5000});
        expect_calls(h.calls_to(res_cos), {{res_cos, {static_cast<uint32_t>(c.reduced)}}});
        expect_calls(h.calls_to(res_sin), {{res_sin, {static_cast<uint32_t>(c.reduced)}}});
    }
}

TEST_P(ShotLaunch, TheStartPointFollowsTheLaunchDirection) {
    struct Case {
        const char* what;
        Launch l;
        int16_t x, y, z;
    };
    const Case cases[] = {
        {"forward along +x", {.ax = 1000, .ay = 500, .az = -1000, .side = 100}, 1450, 300, -1100},
        {"a quarter turn: forward along +z", {.angle2 = 1024 - 4096, .side = 100}, 100, -200, 450},
        {"half a turn", {.angle2 = 2048 - 4096, .forward = 450}, -450, -200, 0},
        {"the side product negated before its shift", {.angle2 = 512 - 4096, .side = 1, .forward = 1}, 0, -200, -1},
        {"low halves of the actor's words", {.ax = 0x18000, .ay = 0x10000 + 300, .height = -5}, -32318, 305, 0},
        {"offsets' low halves", {.side = 0x10000, .height = 0, .forward = 0x10000 - 1}, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch l = c.l;
        l.px = 20000;
        launch(l);
        const Result r = result();
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.z, c.z);
    }
}

// Mode 0: horizontal speed along the launch direction (cos / 48, sin / 48), t = len / 85
// frames, vel y = dy / t - t with dy no lower than -100, gravity 2.
TEST_P(ShotLaunch, TheLobTimesItsFlightByTheDistance) {
    struct Case {
        const char* what;
        Launch l;
        Result want;
    };
    const Case cases[] = {
        {"len 84: t 0", {.px = 450 + 84, .py = 1000}, {450, -200, 0, 85, 0, 0, 2}},
        {"len 85: t 1", {.px = 450 + 85, .py = 1000}, {450, -200, 0, 85, 1072 - 1, 0, 2}},
        {"len 169: t 1", {.px = 450 + 169, .py = -72}, {450, -200, 0, 85, -1, 0, 2}},
        {"len 170: t 2", {.px = 450 - 170, .py = -72}, {450, -200, 0, 85, -2, 0, 2}},
        {"dy -99, t 1", {.px = 550, .py = -171}, {450, -200, 0, 85, -99 - 1, 0, 2}},
        {"dy -100, t 1", {.px = 550, .py = -172}, {450, -200, 0, 85, -100 - 1, 0, 2}},
        {"dy -101 taken as -100", {.px = 550, .py = -173}, {450, -200, 0, 85, -100 - 1, 0, 2}},
        {"player far above, t 10", {.px = 1300, .py = -100000}, {450, -200, 0, 85, -10 - 10, 0, 2}},
        {"half a turn: toward zero", {.angle2 = 2048 - 4096, .px = 1300}, {-450, -200, 0, -85, 3 - 20, 0, 2}},
        {"an eighth of a turn", {.angle2 = 512 - 4096, .px = 1300, .py = 1000}, {318, -200, 318, 60, 89 - 12, 60, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        launch(c.l);
        expect_result(c.want);
    }
}

// Non-zero mode: within 1024 a straight shot at 128 above the player (unit vector / 72,
// gravity 0); beyond it an arc (t = len / 56, vel y = dy / t - t / 2, gravity 1).
TEST_P(ShotLaunch, AimedShotsFlyStraightWithin1024AndArcBeyond) {
    struct Case {
        const char* what;
        Launch l;
        Result want;
    };
    const Case cases[] = {
        {"1024 ahead: straight", {.px = 450 + 1024, .py = -72, .mode = 1}, {450, -200, 0, 56, 0, 0, 0}},
        {"1024 behind: straight", {.px = 450 - 1024, .py = -72, .mode = 1}, {450, -200, 0, -56, 0, 0, 0}},
        {"straight up", {.px = 450, .py = -3000, .mode = 7}, {450, -200, 0, 0, -56, 0, 0}},
        {"straight along z", {.px = 450, .py = -72, .pz = 700, .mode = 1}, {450, -200, 0, 0, 0, 56, 0}},
        {"1025: an arc", {.px = 450 + 1025, .py = 0, .mode = 1}, {450, -200, 0, 56, 4 - 9, 0, 1}},
        {"1120: t 20", {.px = 450 + 1120, .py = 0, .mode = 1}, {450, -200, 0, 56, 3 - 10, 0, 1}},
        {"1120 with the player far above: dy unlimited", {.px = 450 + 1120, .py = -5000, .mode = 1},
         {450, -200, 0, 56, -246 - 10, 0, 1}},
        {"behind along z: t 19", {.px = 450, .py = 0, .pz = -1070, .mode = 1}, {450, -200, 0, 0, 3 - 9, -56, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        launch(c.l);
        expect_result(c.want);
        EXPECT_EQ(h.read16(rec(2) + shot_rec::age), 1u);
        EXPECT_EQ(h.calls_to(res_normalize_vector).size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, ShotLaunch, testing::ValuesIn(kLaunches),
                         [](const testing::TestParamInfo<LaunchInstance>& i) { return std::string(i.param.module); });

}  // namespace
