// The orbiting sphere actor kind in area03 and in area08's copy (each loaded alone): its
// update routine by tables of cases, and two actors turning their spheres opposite ways over
// real frames by the actor library's frame driver.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "guest/area03/machine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/resident/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

struct OrbitCarrier {
    const char* module;
    int32_t shift;          // added to area03's addresses
    bool whole_floor;       // the floor word reaches res_draw_shadow whole
};

std::string module_path(const char* m) { return std::string(PSX_MODULE_DIR) + "/" + m + ".so"; }

constexpr int16_t kHomeX = 1200, kHomeY = -300, kHomeZ = -2500;
constexpr uint32_t kBit2 = 1u << 2, kBit3 = 1u << 3, kBit9 = 1u << 9, kBit12 = 1u << 12, kBit19 = 1u << 19;

class OrbitSphere : public HostTest, public testing::WithParamInterface<OrbitCarrier> {
protected:
    void SetUp() override {
        h.load(module_path(GetParam().module));
        svc = install_actor_services(h);
        table = svc->anim_table({{10, 19}});
        actor = svc->place(0, root(), {.anim_table = table});
        h.write16(actor + actor_rec::home, static_cast<uint16_t>(kHomeX));
        h.write16(actor + actor_rec::home + 2, static_cast<uint16_t>(kHomeY));
        h.write16(actor + actor_rec::home + 4, static_cast<uint16_t>(kHomeZ));
    }
    uint32_t root() const { return orbit_sphere_root + GetParam().shift; }
    // An actor already set up: flags bit 3 (and any other bits given), at frame `frame`.
    void set_up(uint32_t flags, uint16_t frame) {
        h.write32(actor + actor_rec::flags, kBit3 | flags);
        h.write16(actor + actor_rec::anim_frame, frame);
    }
    void set_pos(int32_t x, int32_t y, int32_t z) {
        h.write32(actor + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(actor + actor_rec::pos + 8, static_cast<uint32_t>(z));
    }
    // The fixed answers of res_cos and res_sin for the cases that look at positions.
    void fixed_trig(int32_t cos, int32_t sin) {
        h.stand_in(res_cos, [cos](Host& host) { host.ret(static_cast<uint32_t>(cos)); }, "cos");
        h.stand_in(res_sin, [sin](Host& host) { host.ret(static_cast<uint32_t>(sin)); }, "sin");
    }
    std::vector<uint32_t> sounds() const {
        std::vector<uint32_t> s;
        for (const auto& c : svc->of(res_play_actor_sound)) s.push_back(c.args[1]);
        return s;
    }
    uint16_t frame() { return h.read16(actor + actor_rec::anim_frame); }
    std::shared_ptr<ActorService> svc;
    uint32_t table = 0, actor = 0;
};

TEST_P(OrbitSphere, SetUpPlacesTheActorAboveHomeAndStartsTypes89To91AtTheMiddleFrame) {
    struct Case {
        uint8_t type;
        bool reverse;
    };
    const Case cases[] = {{0, false}, {88, false}, {89, true}, {90, true}, {91, true}, {92, false}, {255, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        svc->calls.clear();
        h.write8(actor + actor_rec::type, c.type);
        h.write32(actor + actor_rec::flags, kBit12 | kBit19 | kBit2 | 0x80000000u);
        h.write8(actor + actor_rec::anim, 5);
        h.write16(actor + actor_rec::radius, 7);
        h.write8(actor + actor_rec::hit_count, 3);
        h.call(root(), {actor});
        EXPECT_EQ(h.read16(actor + actor_rec::shadow_size), 60u);
        EXPECT_EQ(h.read16(actor + actor_rec::turn_rate), 91u);
        EXPECT_EQ(h.read16(actor + actor_rec::radius), 100u);
        EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0u);
        EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0xC101u);
        EXPECT_EQ(h.read8(actor + actor_rec::anim), 0u);
        EXPECT_EQ(static_cast<int32_t>(h.read32(actor + actor_rec::pos + 4)), kHomeY - 215);
        EXPECT_EQ(static_cast<int16_t>(h.read16(actor + actor_rec::home + 2)), kHomeY) << "home stays";
        const uint32_t want_flags = kBit3 | kBit9 | kBit2 | 0x80000000u | (c.reverse ? kBit19 : 0);
        EXPECT_EQ(h.read32(actor + actor_rec::flags), want_flags);
        // the middle of 10..19 is 14, stepped back by 2 in the same call
        EXPECT_EQ(frame(), c.reverse ? 12u : 10u);
        const auto timer = svc->of(res_run_actor_timer);
        ASSERT_FALSE(timer.empty());
        EXPECT_EQ(timer[0].args[1], 0u) << "armed with 0 at set-up";
        const auto begin = svc->of(res_actor_begin_frame);
        ASSERT_EQ(begin.size(), 1u);
        EXPECT_EQ(begin[0].args[1], 100u) << "the new radius";
        EXPECT_TRUE(svc->spheres.empty()) << "flags bit 2 is kept: no sphere";
        svc->spheres.clear();
    }
}

TEST_P(OrbitSphere, TheCountdownRunsDownAndAtZeroRearmsAndSoundsWhenThePlayerIsNearHome) {
    struct Case {
        uint8_t count;
        uint32_t near;
        uint8_t after;
        bool rearmed, sound;
    };
    const Case cases[] = {
        {0, 1, 22, true, true},     // the stand-in timer writes the 22 it is armed with
        {0, 0, 22, true, false},
        {0, 9, 22, true, true},     // any non-zero near answer
        {1, 1, 0, false, false},    // lowered to 0: the next call re-arms
        {0xFF, 1, 0xFE, false, false},
    };
    set_pos(-5, 0, 0x10005);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.count));
        svc->calls.clear();
        set_up(kBit2, 10);
        h.write8(actor + actor_rec::hit_count, c.count);
        svc->answer(res_test_player_near, {c.near});
        h.call(root(), {actor});
        EXPECT_EQ(h.read8(actor + actor_rec::hit_count), c.after);
        const auto timer = svc->of(res_run_actor_timer);
        const auto near = svc->of(res_test_player_near);
        ASSERT_EQ(timer.size(), c.rearmed ? 1u : 0u);
        ASSERT_EQ(near.size(), c.rearmed ? 1u : 0u);
        if (c.rearmed) {
            EXPECT_EQ(timer[0].args[1], 22u);
            EXPECT_EQ(near[0].args[0], static_cast<uint32_t>(static_cast<int32_t>(kHomeX))) << "home, not pos";
            EXPECT_EQ(near[0].args[1], static_cast<uint32_t>(static_cast<int32_t>(kHomeZ)));
            EXPECT_EQ(near[0].args[2], 0x800u);
        } else {
            svc->answers[res_test_player_near].clear();
        }
        EXPECT_EQ(sounds(), c.sound ? std::vector<uint32_t>{129} : std::vector<uint32_t>{});
    }
}

TEST_P(OrbitSphere, Bit19StepsTheFrameBackByTwoWrappingBelowTheFirstFrameToTheTop) {
    struct Case {
        uint32_t flags;
        uint16_t from, to;
    };
    const Case cases[] = {
        {kBit19, 14, 12},
        {kBit19, 12, 10},      // first: stays in the range
        {kBit19, 11, 19},      // first - 1 wraps to last
        {kBit19, 10, 18},      // first - 2 wraps to last - 1
        {kBit19, 19, 17},
        {0, 14, 14},           // other types: the frame is left to the resident program
        {kBit19 | kBit2, 11, 19},   // also without a sphere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " flags " << std::hex << c.flags);
        set_up(c.flags, c.from);
        h.write8(actor + actor_rec::hit_count, 5);
        h.call(root(), {actor});
        EXPECT_EQ(frame(), c.to);
    }
}

TEST_P(OrbitSphere, TheAngleFollowsTheFramesProgressWithTheGuestsDivideAndTruncatingRemainder) {
    struct Case {
        uint16_t first, last, frame;
        int32_t angle;
    };
    const Case cases[] = {
        {10, 19, 10, 1530},                           // the first frame
        {10, 19, 19, (1530 + 9 * 4096 / 10) % 4096},  // the last: 1530 + 3686 - 4096
        {0, 4095, 2565, 4095},                        // q + 1530 = 4095: kept
        {0, 4095, 2566, 0},                           // = 4096: 0
        {1530, 5625, 0, 0},                           // q = -1530
        {1531, 5626, 0, -1},                          // q = -1531: the remainder stays negative
        {20, 21, 19, -518},                           // -4096 / 2 = -2048
        {11, 10, 11, 1529},                           // last one below first: divisor 0, quotient -1
        {11, 10, 10, 1531},                           // a negative dividend: quotient +1
        {12, 10, 12, 1530},                           // divisor -1
        {12, 10, 20, -2566},                          // 32768 / -1 + 1530, rem 4096
    };
    h.write8(actor + actor_rec::hit_count, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " at " << c.frame);
        h.write16(table, c.first);
        h.write16(table + 2, c.last);
        set_up(0, c.frame);
        const size_t n = h.calls_to(res_cos).size();
        h.call(root(), {actor});
        const auto cos = h.calls_to(res_cos);
        const auto sin = h.calls_to(res_sin);
        ASSERT_EQ(cos.size(), n + 1);
        EXPECT_EQ(static_cast<int32_t>(cos.back().a[0]), c.angle);
        EXPECT_EQ(static_cast<int32_t>(sin.back().a[0]), c.angle);
    }
}

TEST_P(OrbitSphere, TheSphereUsesThePositionsLowHalvesAndTheShadowItsWholeWords) {
    struct Case {
        int32_t cos, sin;
        int32_t x, y, z;
    };
    const Case cases[] = {
        {4096, -2048, 0x17FF0, 0x20064, -70000},      // dx 797, dz -399 (shifted, not rounded)
        {-4096, 1, -3, -40000, 0x7FFF},               // dx -797, dz 0; z + 0 keeps 0x7FFF
        {2896, 2896, 100, 0, -100},                   // 45 degrees: 563 each
    };
    set_up(0, 10);
    h.write8(actor + actor_rec::hit_count, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cos " << c.cos << " sin " << c.sin);
        fixed_trig(c.cos, c.sin);
        svc->spheres.clear();
        svc->stage->calls.clear();
        set_pos(c.x, c.y, c.z);
        svc->stage->floor_height = [](int32_t, int32_t, int32_t) { return 0x40; };
        h.call(root(), {actor});
        const int32_t dx = (797 * c.cos) >> 12, dz = (797 * c.sin) >> 12;
        ASSERT_EQ(svc->spheres.size(), 1u);
        const auto& s = svc->spheres[0];
        EXPECT_EQ(s.actor, actor);
        EXPECT_EQ(s.radius, 120);
        EXPECT_EQ(s.at, (ActorService::Point{static_cast<int16_t>(c.x + dx), static_cast<int16_t>(c.y),
                                             static_cast<int16_t>(c.z + dz)}));
        EXPECT_EQ(s.class_a, 1u);
        EXPECT_EQ(s.class_b, 0x203u);
        EXPECT_EQ(h.read32(actor + actor_rec::sphere), 0u) << "the sphere is not kept";
        const auto floor = svc->stage->of(res_get_floor_height);
        ASSERT_EQ(floor.size(), 1u);
        EXPECT_EQ(floor[0].args[0], static_cast<uint32_t>(c.x + dx));
        EXPECT_EQ(floor[0].args[1], static_cast<uint32_t>(c.y));
        EXPECT_EQ(floor[0].args[2], static_cast<uint32_t>(c.z + dz));
        const auto shadow = svc->stage->of(res_draw_shadow);
        ASSERT_EQ(shadow.size(), 1u);
        EXPECT_EQ(shadow[0].points[0], (StageService::Point{c.x + dx, c.y, c.z + dz}));
        EXPECT_EQ(shadow[0].args[2], 100u) << "not actor_rec.shadow_size";
    }
}

TEST_P(OrbitSphere, TheShadowGetsTheFloorAsItsCarrierPassesItAndTheScratchpadWord) {
    struct Case {
        uint32_t floor;
        uint32_t low_half;     // area03: the low half sign-extended
    };
    const Case cases[] = {{0x12348000u, 0xFFFF8000u}, {0x00017FFFu, 0x7FFFu}, {0xFFFFFF00u, 0xFFFFFF00u}, {5, 5}};
    set_up(0, 10);
    h.write8(actor + actor_rec::hit_count, 200);
    h.write32(gv_sp_ground_word, 0xA5A5F00Du);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.floor);
        svc->stage->calls.clear();
        svc->stage->floor_height = [&c](int32_t, int32_t, int32_t) { return static_cast<int32_t>(c.floor); };
        h.call(root(), {actor});
        const auto shadow = svc->stage->of(res_draw_shadow);
        ASSERT_EQ(shadow.size(), 1u);
        EXPECT_EQ(shadow[0].args[1], GetParam().whole_floor ? c.floor : c.low_half);
        EXPECT_EQ(shadow[0].args[0], kDefaultStackTop - 64 + 32) << "the point in the frame";
        EXPECT_EQ(shadow[0].args[3], 0xA5A5F00Du);
    }
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_P(OrbitSphere, Bit2LeavesOutTheSphereAndShadowButNotTheCountdownSoundOrStep) {
    set_up(kBit2 | kBit19, 14);
    h.write8(actor + actor_rec::hit_count, 0);
    svc->answer(res_test_player_near, {1});
    h.call(root(), {actor});
    EXPECT_EQ(frame(), 12u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{129}));
    EXPECT_TRUE(svc->spheres.empty());
    EXPECT_TRUE(svc->stage->of(res_draw_shadow).empty());
    EXPECT_TRUE(svc->stage->of(res_get_floor_height).empty());
    EXPECT_TRUE(h.calls_to(res_cos).empty());
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_P(OrbitSphere, TheUpdateRoutineIsExportedWithItsTenReturnPoints) {
    const Module& m = *h.modules().front();
    const int32_t s = GetParam().shift;
    std::vector<uint32_t> res;
    for (uint32_t a : {0x8013E434u, 0x8013E450u, 0x8013E474u, 0x8013E484u, 0x8013E494u, 0x8013E57Cu, 0x8013E5A8u,
                       0x8013E610u, 0x8013E640u})
        res.push_back(a + s);
    res.push_back(0x8013E65C + s - (GetParam().whole_floor ? 4 : 0));   // the exit block
    expect_exports(m, {root(), res});
}

// Two actors, one turning forward with its animation and one of type 90 stepping it back,
// run by the frame driver with the resident animation step looping both.
TEST_P(OrbitSphere, OverRealFramesTheTwoVariantsTurnOppositeWays) {
    const uint32_t t = svc->anim_table({{0, 63}});
    const uint32_t fwd = svc->place(0, root(), {.x = 5000, .y = 0, .z = 5000, .anim_table = t, .type = 7});
    const uint32_t back = svc->place(1, root(), {.x = -5000, .y = 0, .z = 5000, .anim_table = t, .type = 90});
    svc->anim_step = ActorService::AnimStep::Loop;
    svc->otherwise[res_test_player_near] = 1;
    svc->run_frames(70);
    std::map<uint32_t, std::vector<int32_t>> angles;
    std::map<uint32_t, unsigned> sound_count;
    const auto cos = h.calls_to(res_cos);
    ASSERT_EQ(cos.size(), svc->spheres.size());
    for (size_t i = 0; i < cos.size(); ++i) angles[svc->spheres[i].actor].push_back(static_cast<int32_t>(cos[i].a[0]));
    for (const auto& c : svc->of(res_play_actor_sound)) ++sound_count[c.args[0]];
    ASSERT_EQ(angles[fwd].size(), 70u);
    ASSERT_EQ(angles[back].size(), 70u);
    EXPECT_EQ(angles[fwd][0], 1530) << "the first frame";
    EXPECT_EQ(angles[back][0], 1530 + 29 * 64) << "the middle frame 31, stepped back by 2";
    for (size_t i = 1; i < 70; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(((angles[fwd][i] - angles[fwd][i - 1]) % 4096 + 4096) % 4096, 64);
        EXPECT_EQ(((angles[back][i] - angles[back][i - 1]) % 4096 + 4096) % 4096, 4096 - 64);
    }
    // the sound on the frames the countdown is found at 0: the first, then every 23rd
    EXPECT_EQ(sound_count[fwd], 4u);
    EXPECT_EQ(sound_count[back], 4u);
    EXPECT_EQ(h.read32(fwd + actor_rec::flags) & kBit19, 0u);
    EXPECT_EQ(h.read32(back + actor_rec::flags) & kBit19, kBit19);
}

INSTANTIATE_TEST_SUITE_P(Carriers, OrbitSphere,
                         testing::Values(OrbitCarrier{"area03", 0, false}, OrbitCarrier{"area08", 0xC7C, true}),
                         [](const testing::TestParamInfo<OrbitCarrier>& i) { return std::string(i.param.module); });

}  // namespace
