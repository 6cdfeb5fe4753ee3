// The shot-firing actor kind: the whole kind in area01 and area19, its range test also in
// area02 and its aim also in area03 (each module loaded alone), by tables of cases, and the
// kind over real frames by the actor library's frame driver.
#include <array>
#include <cstdint>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area/area_copies.h"

using namespace psxhost;
using namespace areatest;

namespace {

// area01's addresses
constexpr uint32_t kShotStep = 0x80142218;
constexpr uint32_t kLaunch = 0x801422E8;
constexpr uint32_t kRangeTest = 0x801423E4;
constexpr uint32_t kStartAttack = 0x80142418;
constexpr uint32_t kAim = 0x8014246C;
constexpr uint32_t kRoot = 0x801424D4;

constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;

class ShotKind : public CarrierTest {
protected:
    void SetUp() override {
        CarrierTest::SetUp();
        table = svc->anim_table({{10, 19}, {20, 29}, {30, 45}});
        actor = svc->place(0, at(kRoot), {.state = 1, .anim_table = table});
    }
    int16_t half(uint32_t off) { return static_cast<int16_t>(h.read16(actor + off)); }
    uint8_t byte(uint32_t off) { return h.read8(actor + off); }
    void set_vec(uint32_t off, int16_t x, int16_t y, int16_t z) {
        h.write16(actor + off, static_cast<uint16_t>(x));
        h.write16(actor + off + 2, static_cast<uint16_t>(y));
        h.write16(actor + off + 4, static_cast<uint16_t>(z));
    }
    uint32_t table = 0, actor = 0;
};
using ShotFiring = ShotKind;
using RangeTest = ShotKind;
using Aim = ShotKind;

TEST_P(ShotFiring, LaunchOnlyAtTheEighthFrameOfTheShotAnimationWithBitTwoClear) {
    struct Case {
        uint32_t flags;
        uint8_t anim;
        uint16_t frame;
        uint32_t v0;          // the answer when nothing is launched
    };
    const Case cases[] = {
        {4, 2, 37, 2},        // bit 2 holds fire
        {0, 1, 37, 1},        // not the shot animation: its number
        {0, 0, 37, 0},
        {0, 2, 36, 37},       // not its first frame + 7: that frame number
        {0, 2, 38, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anim " << int(c.anim) << " frame " << c.frame);
        h.write32(actor + actor_rec::flags, c.flags);
        h.write8(actor + actor_rec::anim, c.anim);
        h.write16(actor + actor_rec::anim_frame, c.frame);
        h.write8(actor + actor_rec::timer, 9);
        EXPECT_EQ(h.call(at(kLaunch), {actor}), c.v0);
        EXPECT_EQ(byte(actor_rec::timer), 9u);
        EXPECT_TRUE(sounds().empty());
    }
    struct Shot {
        std::array<int16_t, 3> aim, vel;
    };
    const Shot shots[] = {
        {{4096, -4096, 0}, {30, -30, 0}},
        {{-1, 136, 137}, {-1, 0, 1}},       // (15 w) >> 11, rounding down
        {{2457, 0, -3276}, {17, 0, -24}},
    };
    for (const Shot& s : shots) {
        svc->calls.clear();
        h.write32(actor + actor_rec::flags, 0x100);
        h.write8(actor + actor_rec::anim, 2);
        h.write16(actor + actor_rec::anim_frame, 37);
        set_vec(actor_rec::work_vec, s.aim[0], s.aim[1], s.aim[2]);
        set_pos(actor, 0x10064, -200, 32767);
        EXPECT_EQ(h.call(at(kLaunch), {actor}), 0x101u) << "answers the new flags";
        for (int i = 0; i < 3; ++i) EXPECT_EQ(half(actor_rec::vel + 2 * i), s.vel[i]) << i;
        EXPECT_EQ(half(actor_rec::target), 100 + 2 * s.vel[0]);
        EXPECT_EQ(half(actor_rec::target + 2), -200 + 2 * s.vel[1]);
        EXPECT_EQ(half(actor_rec::target + 4), static_cast<int16_t>(32767 + 2 * s.vel[2]));
        EXPECT_EQ(byte(actor_rec::timer), 1u);
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{77}));
    }
}

TEST_P(ShotFiring, ShotStepMovesEmitsAndPutsASphereUntilTheTimerReaches51) {
    EXPECT_EQ(h.call(at(kShotStep), {actor}), 0u) << "no shot";
    EXPECT_TRUE(svc->calls.empty());
    h.write16(actor + actor_rec::hit_class, 0x201);
    h.write16(actor + actor_rec::hit_class + 2, 0x8202);
    struct Case {
        uint8_t timer, after;
    };
    for (const Case c : {Case{1, 2}, Case{49, 50}, Case{50, 0}, Case{200, 0}}) {
        SCOPED_TRACE(int(c.timer));
        svc->calls.clear();
        svc->spheres.clear();
        h.write8(actor + actor_rec::timer, c.timer);
        set_vec(actor_rec::target, 100, -5, 32767);
        set_vec(actor_rec::vel, 30, -3, 1);
        const uint32_t body = h.call(at(kShotStep), {actor});
        EXPECT_EQ(byte(actor_rec::timer), c.after);
        EXPECT_EQ(half(actor_rec::target), 130);
        EXPECT_EQ(half(actor_rec::target + 2), -8);
        EXPECT_EQ(half(actor_rec::target + 4), -32768);
        const auto emit = svc->of(res_emit_at_point_v);
        ASSERT_EQ(emit.size(), 1u);
        EXPECT_EQ(emit[0].points[0], (ActorService::Point{130, -8, -32768}));
        EXPECT_EQ(emit[0].args[1], 0xFFFDu) << "vel y zero-extended";
        ASSERT_EQ(svc->spheres.size(), 1u);
        EXPECT_EQ(svc->spheres[0].radius, 80);
        EXPECT_EQ(svc->spheres[0].at, (ActorService::Point{130, -8, -32768}));
        EXPECT_EQ(svc->spheres[0].class_a, 0x201u);
        EXPECT_EQ(svc->spheres[0].class_b, 0x8202u);
        EXPECT_EQ(body, svc->spheres[0].body);
        EXPECT_EQ(h.read32(actor + actor_rec::sphere), body);
    }
}

TEST_P(ShotFiring, ShotStepAsksForTheSphereAtThePointAsTheEmitterLeftIt) {
    h.write8(actor + actor_rec::timer, 3);
    h.stand_in(res_emit_at_point_v, [](Host& host) { host.write16(host.arg(0) + 2, 777); }, "emit");
    h.call(at(kShotStep), {actor});
    ASSERT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(svc->spheres[0].at.y, 777);
}

TEST_P(ShotFiring, StartAttackWindsUpOnlyWhenTheRangeTestAllowsIt) {
    h.write8(actor + actor_rec::timer, 12);
    svc->answer(res_test_player_near_point, {1});   // the player is near: no attack
    EXPECT_EQ(h.call(at(kStartAttack), {actor}), 2u);
    EXPECT_EQ(byte(actor_rec::state), 1u);
    EXPECT_EQ(byte(actor_rec::timer), 12u);
    uint8_t timer_at_sound = 0xFF;
    h.stand_in(res_play_actor_sound, [&](Host& host) {
        timer_at_sound = host.read8(host.arg(0) + actor_rec::timer);
        host.ret(0x99);
    }, "sound");
    svc->answer(res_test_player_near_point, {0});
    EXPECT_EQ(h.call(at(kStartAttack), {actor}), 0x99u) << "the sound's v0";
    EXPECT_EQ(byte(actor_rec::state), 2u);
    EXPECT_EQ(byte(actor_rec::anim), 1u);
    EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 20u);
    EXPECT_EQ(timer_at_sound, 12u);
    EXPECT_EQ(byte(actor_rec::timer), 0u) << "the shot in flight ends after the sound";
    EXPECT_EQ(h.calls_to(res_play_actor_sound).back().a[1], 98u);
}

TEST_P(ShotFiring, RootSetsUpOnceLeavingTheStateAsTheRecordHoldsIt) {
    h.write8(actor + actor_rec::state, 7);
    h.write32(actor + actor_rec::flags, 0xFFC00004);
    h.write16(actor + actor_rec::home + 2, static_cast<uint16_t>(-32700));
    set_pos(actor, 11, 22, 33);
    svc->answer(res_finish_actor_frame, {0x5A5A});
    EXPECT_EQ(h.call(at(kRoot), {actor}), 0x5A5Au);
    EXPECT_EQ(byte(actor_rec::state), 7u);
    EXPECT_EQ(h.read32(actor + actor_rec::flags), 0xFF80000Cu) << "bit 22 cleared, 23 and 3 set";
    EXPECT_EQ(half(actor_rec::home + 2), 32636) << "home y - 200, 16-bit";
    EXPECT_EQ(static_cast<int32_t>(h.read32(actor + actor_rec::pos + 4)), 32636);
    EXPECT_EQ(h.read32(actor + actor_rec::pos), 11u);
    EXPECT_EQ(half(actor_rec::shadow_size), 50);
    EXPECT_EQ(half(actor_rec::turn_rate), 91);
    EXPECT_EQ(half(actor_rec::radius), 60);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0x201u);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class + 2), 0x8202u);
    EXPECT_EQ(half(actor_rec::height), 100);
    EXPECT_EQ(byte(actor_rec::anim2), 3u);
    EXPECT_EQ(byte(actor_rec::res_param3), 5u);
    EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 10u);
    // state 7: begin-frame, the aim, the shot step and the finish, nothing else
    std::vector<uint32_t> routines;
    for (const auto& c : svc->calls) routines.push_back(c.routine);
    EXPECT_EQ(routines, (std::vector<uint32_t>{res_actor_begin_frame, res_finish_actor_frame}));
    EXPECT_EQ(svc->calls[0].args[1], 60u);
    EXPECT_EQ(h.calls_to(res_normalize_vector).size(), 1u);
    svc->calls.clear();
    h.call(at(kRoot), {actor});
    EXPECT_EQ(half(actor_rec::home + 2), 32636) << "set up once";
}

TEST_P(ShotFiring, WaitingCountsDownAtTheAnimationsEndAndAttackingSwitchesAnimations) {
    struct Case {
        uint8_t state, anim, count;
        uint16_t frame;
        uint32_t near;                  // res_test_player_near_point's answer
        uint8_t state_after, anim_after, count_after;
        uint16_t frame_after;
    };
    const Case cases[] = {
        {1, 0, 0, 19, 1, 1, 0, 0, 19},   // count 0: the range test, here refused
        {1, 0, 0, 5, 0, 2, 1, 0, 20},    // the wind-up; the same update sees animation 1, count 0
        {1, 0, 3, 18, 0, 1, 0, 3, 18},   // counting only at the animation's end
        {1, 0, 3, 19, 0, 1, 0, 2, 19},
        {1, 0, 1, 40, 0, 1, 0, 0, 40},
        {2, 1, 0, 28, 0, 2, 1, 0, 28},
        {2, 1, 0, 29, 0, 2, 2, 0, 30},   // the wind-up is over: the shot animation
        {2, 0, 4, 19, 0, 2, 2, 4, 30},   // any animation but 2 goes on as 2
        {2, 2, 0, 45, 0, 1, 0, 5, 10},   // the shot animation is over: rest for 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " anim " << int(c.anim) << " frame " << c.frame);
        h.write32(actor + actor_rec::flags, 8 | 4);   // no launch here
        h.write8(actor + actor_rec::state, c.state);
        h.write8(actor + actor_rec::anim, c.anim);
        h.write8(actor + actor_rec::hit_count, c.count);
        h.write16(actor + actor_rec::anim_frame, c.frame);
        svc->answer(res_test_player_near_point, {c.near});
        h.call(at(kRoot), {actor});
        svc->answers[res_test_player_near_point].clear();
        EXPECT_EQ(byte(actor_rec::state), c.state_after);
        EXPECT_EQ(byte(actor_rec::anim), c.anim_after);
        EXPECT_EQ(byte(actor_rec::hit_count), c.count_after);
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), c.frame_after);
    }
}

// The kind over real frames, its animation stepped by the resident frame: set-up, a
// wind-up once the range test allows it, the shot animation with the launch at its eighth
// frame, 50 shot steps, and the rest count before the next test.
TEST_P(ShotFiring, WholeKindWindsUpLaunchesAndFliesItsShotFor50Steps) {
    h.log_writes(false);
    svc->anim_step = ActorService::AnimStep::Hold;
    h.write32(kPlayerPos, 1000);
    h.write32(kPlayerPos + 4, 0);
    h.write32(kPlayerPos + 8, 0);
    set_pos(actor, 0, 0, 0);
    h.write16(actor + actor_rec::home + 2, 200);
    svc->otherwise[res_test_player_near_point] = 1;     // out of range
    svc->run_frames(2);
    EXPECT_EQ(byte(actor_rec::state), 1u);
    EXPECT_EQ(half(actor_rec::work_vec), 4096) << "aimed along x";
    svc->otherwise[res_test_player_near_point] = 0;
    svc->run_frame();                                   // the wind-up from frame 20
    EXPECT_EQ(byte(actor_rec::state), 2u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{98}));
    svc->run_frames(9);                                 // its last frame 29: the shot animation
    EXPECT_EQ(byte(actor_rec::anim), 2u);
    EXPECT_EQ(sounds().size(), 1u);
    svc->run_frames(7);                                 // frame 37: the launch
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{98, 77}));
    EXPECT_EQ(half(actor_rec::vel), 30);
    EXPECT_EQ(byte(actor_rec::timer), 2u) << "launched and stepped in the same update";
    ASSERT_EQ(svc->of(res_emit_at_point_v).size(), 1u);
    EXPECT_EQ(svc->of(res_emit_at_point_v)[0].points[0].x, 90) << "pos + three steps";
    svc->otherwise[res_test_player_near_point] = 1;
    svc->run_frames(8);                                 // frame 45 ends the animation: rest
    EXPECT_EQ(byte(actor_rec::state), 1u);
    EXPECT_EQ(byte(actor_rec::hit_count), 5u);
    svc->run_frames(41);
    EXPECT_EQ(svc->of(res_emit_at_point_v).size(), 50u) << "50 steps";
    EXPECT_EQ(byte(actor_rec::timer), 0u);
    EXPECT_EQ(byte(actor_rec::hit_count), 0u) << "counted down at the idle animation's end";
    EXPECT_EQ(sounds().size(), 2u) << "the range test refused";
    svc->otherwise[res_test_player_near_point] = 0;
    svc->run_frame();
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{98, 77, 98})) << "a new wind-up";
}

TEST_P(RangeTest, AnswersOneWhenTheResidentTestAnswersZero) {
    h.write16(actor + actor_rec::home, static_cast<uint16_t>(-5));
    h.write16(actor + actor_rec::home + 4, 0x8001);
    h.write16(actor + actor_rec::range, 0x9000);
    h.write32(actor + actor_rec::pos + 4, 0x12345678);
    for (const auto& [answer, want] : std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}, {1, 0}, {0x80000000, 0}}) {
        svc->answer(res_test_player_near_point, {answer});
        EXPECT_EQ(h.call(at(kRangeTest), {actor}), want) << answer;
    }
    const auto c = svc->of(res_test_player_near_point).back();
    EXPECT_EQ(c.args[0], actor);
    EXPECT_EQ(c.args[1], 0xFFFFFFFBu);
    EXPECT_EQ(c.args[2], 0x12345678u) << "the whole pos y word";
    EXPECT_EQ(c.args[3], 0xFFFF8001u);
    EXPECT_EQ(c.args[4], 0xFFFF9000u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_P(Aim, WorkVectorIsThePlayerLessTheActorOnLowHalvesThenNormalised) {
    h.write32(kPlayerPos, 0x10005);
    h.write32(kPlayerPos + 4, 0x7FFF);
    h.write32(kPlayerPos + 8, 0);
    set_pos(actor, 0x2000A, -1, 0x8000);
    std::array<int16_t, 3> seen{};
    h.stand_in(res_normalize_vector, [&](Host& host) {
        EXPECT_EQ(host.arg(0), host.arg(1));
        for (int i = 0; i < 3; ++i) seen[i] = static_cast<int16_t>(host.read16(host.arg(0) + 2 * i));
        host.write16(host.arg(0), 4096);
        host.ret(0x1234);
    }, "normalise");
    EXPECT_EQ(h.call(at(kAim), {actor}), 0x1234u);
    EXPECT_EQ(h.calls_to(res_normalize_vector)[0].a[0], actor + actor_rec::work_vec);
    EXPECT_EQ(seen, (std::array<int16_t, 3>{-5, -32768, -32768}));
    EXPECT_EQ(half(actor_rec::work_vec), 4096);
}

INSTANTIATE_TEST_SUITE_P(Carriers, ShotFiring,
                         testing::Values(Carrier{"area01", 0}, Carrier{"area19", -0x5218}), carrier_name);
INSTANTIATE_TEST_SUITE_P(Carriers, RangeTest,
                         testing::Values(Carrier{"area01", 0}, Carrier{"area02", -0x1444}, Carrier{"area19", -0x5218}),
                         carrier_name);
INSTANTIATE_TEST_SUITE_P(Carriers, Aim,
                         testing::Values(Carrier{"area01", 0}, Carrier{"area03", -0x1DD8}, Carrier{"area19", -0x5218}),
                         carrier_name);

}  // namespace
