// area17's lunging actor: its set-up, the four states, the common part (trail effect, contact
// pause, sphere) and its aiming routine.
#include <cstdint>
#include <vector>

#include "guest/area17/kinds.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area17;

namespace {

constexpr uint32_t kHomeZ = actor_rec::home + 4;
constexpr uint32_t kPlayerX = gv_player + actor_rec::pos;
constexpr uint32_t kSounds[2] = {0x61, 0x62};        // ov17_cycle_sounds as the test lays it out

class Lunger : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area17");
        anims = svc->anim_table({{10, 50}, {100, 140}});
        h.write32(ov17_cycle_sounds, kSounds[0]);
        h.write32(ov17_cycle_sounds + 4, kSounds[1]);
    }
    // An actor in table entry 3 at (1000, 0, 2000), home (1200, 2400), ranges 800 and 600,
    // radius 120, in `state`, set up unless `flags` says otherwise.
    void place(uint8_t state, uint32_t flags = 8) {
        ActorService::Placement p;
        p.state = state;
        p.x = 1000;
        p.z = 2000;
        p.anim_table = anims;
        p.flags = flags;
        actor = svc->place(3, lunger_root, p);
        set16(actor + actor_rec::home, 1200);
        set16(actor + kHomeZ, 2400);
        set16(actor + actor_rec::range, 800);
        set16(actor + actor_rec::range_b, 600);
        set16(actor + actor_rec::radius, 120);
        at(0, 30);
        forget();
    }
    void at(uint8_t anim, uint16_t frame) {
        h.write8(actor + actor_rec::anim, anim);
        h.write16(actor + actor_rec::anim_frame, frame);
    }
    void step() { h.call(lunger_root, {actor}); }
    void near(std::vector<uint32_t> v0s) { svc->answer(res_test_player_near, std::move(v0s)); }
    uint8_t timer() { return h.read8(actor + actor_rec::timer); }
    int16_t speed() { return s16(actor + actor_rec::speed); }
    std::vector<int32_t> speeds() {
        std::vector<int32_t> v;
        for (uint32_t a : args(res_set_actor_speed, 1)) v.push_back(static_cast<int32_t>(a));
        return v;
    }
};

TEST_F(Lunger, ExportsBothRoutinesWithTheirReturnPoints) {
    expect_exports(*module, {lunger_root, {0x8013D3F8, 0x8013D404, 0x8013D410, 0x8013D43C, 0x8013D494, 0x8013D4B0,
                                           0x8013D4CC, 0x8013D4DC, 0x8013D4F0, 0x8013D550, 0x8013D55C, 0x8013D564,
                                           0x8013D570, 0x8013D580, 0x8013D5AC, 0x8013D5F0, 0x8013D5FC, 0x8013D640,
                                           0x8013D64C, 0x8013D658, 0x8013D668, 0x8013D6C0, 0x8013D6CC, 0x8013D6E0,
                                           0x8013D710, 0x8013D764}});
    expect_exports(*module, {lunger_aim, {0x8013D2D4, 0x8013D300, 0x8013D334}});
    expect_body_entry(0x8013D3F8, 0x8013D768, true);
    expect_refused_entry(h, lunger_root, 0x8013D36C, lunger_root);
}

// The set-up's fields, its three resident calls, flag_8e and timer, flags bit 6 cleared and bit
// 3 set; then the frame start and the waiting state's test in the same call.
TEST_F(Lunger, SetUpWritesTheKindAndWaits) {
    place(7, 0x44);
    h.write8(actor + actor_rec::timer, 9);
    set16(actor + actor_rec::speed, 77);
    step();
    const struct {
        uint32_t off;
        int width;
        uint32_t value;
    } fields[] = {{actor_rec::shadow_size, 2, 50}, {actor_rec::turn_rate, 2, 91}, {actor_rec::radius, 2, 120},
                  {actor_rec::height, 2, 280},     {actor_rec::anim2, 1, 2},      {actor_rec::hit_timer, 1, 12},
                  {actor_rec::res_param3, 1, 10},  {actor_rec::speed, 2, 0},      {actor_rec::res_param2, 1, 0},
                  {actor_rec::hit_class, 2, 1},    {actor_rec::hit_class_b, 2, 0x8203}, {actor_rec::state, 1, 1},
                  {actor_rec::anim, 1, 0},         {actor_rec::anim_frame, 2, 10}, {actor_rec::flag_8e, 1, 1},
                  {actor_rec::timer, 1, 0}};
    for (const auto& f : fields)
        EXPECT_EQ(f.width == 1 ? h.read8(actor + f.off) : h.read16(actor + f.off), f.value) << std::hex << f.off;
    EXPECT_EQ(flags(), 0x0Cu) << "bit 6 cleared, bit 3 set";
    EXPECT_EQ(routines(), (std::vector<uint32_t>{res_enter_actor_state, res_actor_init_linked, res_actor_init_free,
                                                 res_actor_begin_frame, res_test_player_near}));
    EXPECT_EQ(args(res_actor_init_linked, 1), std::vector<uint32_t>{0});
    EXPECT_EQ(args(res_actor_init_free, 1), std::vector<uint32_t>{1});
    EXPECT_EQ(args(res_actor_begin_frame, 1), std::vector<uint32_t>{120});
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Lunger, ASetUpActorKeepsItsRecord) {
    place(1);
    set16(actor + actor_rec::radius, 33);
    step();
    EXPECT_EQ(routines(), (std::vector<uint32_t>{res_actor_begin_frame, res_test_player_near}));
    EXPECT_EQ(args(res_actor_begin_frame, 1), std::vector<uint32_t>{33});
}

// Waiting: the player near home (range +0xA4) wakes it, and the common part runs in that frame
// (trail and, with the timer just cleared, the sphere); while it waits the common part is
// skipped.
TEST_F(Lunger, WakingRunsTheCommonPartInTheSameFrame) {
    struct Case { uint32_t is_near; int16_t home_x; };
    for (const Case& c : {Case{0, 1200}, Case{1, 1200}, Case{1, -1200}}) {
        SCOPED_TRACE(testing::Message() << c.is_near << " home x " << c.home_x);
        const uint32_t is_near = c.is_near;
        place(1);
        set16(actor + actor_rec::home, c.home_x);
        h.write8(actor + actor_rec::timer, 5);
        near({is_near});
        step();
        const auto test = svc->of(res_test_player_near);
        ASSERT_EQ(test.size(), 1u);
        EXPECT_EQ(test[0].args[0], static_cast<uint32_t>(int32_t{c.home_x})) << "home x as s16";
        EXPECT_EQ(test[0].args[1], 2400u);
        EXPECT_EQ(test[0].args[2], 800u);
        EXPECT_EQ(state(), is_near ? 2u : 1u);
        EXPECT_EQ(calls(res_apply_actor_param), is_near);
        EXPECT_EQ(calls(res_spawn_actor_effect), is_near);
        EXPECT_EQ(svc->spheres.size(), is_near);
        if (is_near) {
            EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 6u);
            EXPECT_EQ(timer(), 0u);
        }
    }
}

// Getting ready: the prepare call's answer starts the walk (aimed, move_result cleared first,
// state 3), else the velocity step with a1 as the prepare call left it.
TEST_F(Lunger, GettingReadyStartsTheWalkOnThePrepareAnswer) {
    for (uint32_t ready : {0u, 1u}) {
        SCOPED_TRACE(ready);
        place(2);
        set16(actor + actor_rec::move_result, 5);
        svc->answer(res_actor_prepare_move, {ready});
        step();
        const auto prep = svc->of(res_actor_prepare_move);
        ASSERT_EQ(prep.size(), 1u);
        EXPECT_EQ(prep[0].args[1], 40u);
        EXPECT_EQ(prep[0].args[2], 0u);
        EXPECT_EQ(prep[0].args[3], 0u);
        EXPECT_EQ(state(), ready ? 3u : 2u);
        EXPECT_EQ(calls(lunger_aim), ready);
        EXPECT_EQ(calls(res_apply_actor_velocity), 1 - ready);
        EXPECT_EQ(s16(actor + actor_rec::move_result), ready ? 0 : 5);
    }
}

// Walking: at the animation's first frame a cycle sound, the word picked by bit 8 of the
// advanced seed (stored back); speed 40, velocity and the timer stepped every frame.
TEST_F(Lunger, WalkingPlaysACycleSoundAtTheFirstFrame) {
    struct Case {
        uint16_t seed, frame;
        std::vector<uint32_t> sounds;
        uint16_t seed_after;
    };
    const Case cases[] = {
        {0, 10, {kSounds[0]}, 1},     // 1: bit 8 clear
        {52, 10, {kSounds[1]}, 261},  // 0x105
        {52, 11, {}, 52},             // not the first frame
        {51, 10, {kSounds[1]}, 256},  // 0x100: bit 8 alone
        {0xFFFF, 10, {kSounds[1]}, 0xFFFC},  // 0x4FFFC: the low half stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seed << " " << c.frame);
        place(3);
        at(0, c.frame);
        h.write8(actor + actor_rec::hit_count, 4);
        h.write16(gv_rand_seed, c.seed);
        step();
        EXPECT_EQ(sounds(), c.sounds);
        EXPECT_EQ(h.read16(gv_rand_seed), c.seed_after);
        EXPECT_EQ(speeds(), std::vector<int32_t>{40});
        EXPECT_EQ(calls(res_apply_actor_velocity), 1u);
        EXPECT_EQ(args(res_run_actor_timer, 1), std::vector<uint32_t>{0xFFFFFFFF});
        EXPECT_EQ(calls(res_check_actor_ground), 0u) << "the timer still runs";
    }
}

// The timer run out and the ground test (-500) answering non-zero start a lunge: state 4,
// animation 1 from its first frame, sound 152, speed 320.
TEST_F(Lunger, ARunOutTimerAndTheGroundTestStartALunge) {
    for (uint32_t ground : {0u, 1u}) {
        SCOPED_TRACE(ground);
        place(3);
        at(0, 20);
        svc->answer(res_check_actor_ground, {ground});
        step();
        EXPECT_EQ(args(res_check_actor_ground, 1), std::vector<uint32_t>{static_cast<uint32_t>(-500)});
        EXPECT_EQ(state(), ground ? 4u : 3u);
        if (ground) {
            EXPECT_EQ(h.read8(actor + actor_rec::anim), 1u);
            EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 100u);
            EXPECT_EQ(sounds(), std::vector<uint32_t>{152});
            EXPECT_EQ(speed(), 320);
        }
    }
}

// Lunging: the speed 10 less (never below 0), handed on as speed >> 3 with the acceleration
// call (100); a zero speed makes neither call.
TEST_F(Lunger, TheLungesSpeedDiesAwayByTenAFrame) {
    struct Case {
        int16_t speed, after;
        std::vector<int32_t> handed;
    };
    const Case cases[] = {{320, 310, {38}}, {11, 1, {0}}, {10, 0, {0}}, {5, 0, {0}}, {-20, 0, {0}}, {0, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        place(4);
        at(1, 120);
        set16(actor + actor_rec::speed, c.speed);
        step();
        EXPECT_EQ(speed(), c.after);
        EXPECT_EQ(speeds(), c.handed);
        EXPECT_EQ(args(res_apply_actor_accel, 1), std::vector<uint32_t>(c.handed.size(), 100));
        EXPECT_EQ(state(), 4u);
    }
}

// The lunge ends at animation 1's last frame: walking with animation 0, aimed anew, work_vec the
// cosine and sine of the new angle, the timer armed with 30.
TEST_F(Lunger, TheLungeEndsAtTheLastFrameWithANewDirection) {
    for (uint16_t frame : {139, 140, 141}) {
        SCOPED_TRACE(frame);
        place(4);
        at(1, frame);
        near({0, 0});
        step();
        const bool ended = frame >= 140;
        EXPECT_EQ(state(), ended ? 3u : 4u);
        EXPECT_EQ(calls(lunger_aim), ended ? 1u : 0u);
        if (!ended) continue;
        EXPECT_EQ(h.read8(actor + actor_rec::anim), 0u);
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 10u);
        const auto cos = h.calls_to(res_cos), sin = h.calls_to(res_sin);
        ASSERT_EQ(cos.size(), 1u);
        ASSERT_EQ(sin.size(), 1u);
        EXPECT_EQ(cos[0].a[0], h.read16(actor + actor_rec::angle2));
        EXPECT_EQ(h.read16(actor + actor_rec::work_vec), static_cast<uint16_t>(cos[0].v0));
        EXPECT_EQ(h.read16(actor + actor_rec::work_vec + 4), static_cast<uint16_t>(sin[0].v0));
        EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 30u) << "the timer armed";
    }
}

// The trail effect 5 lies -(25 w >> 9) from the actor in x and z (the z offset on the stack).
TEST_F(Lunger, TheTrailLiesBehindTheWorkVector) {
    struct Case {
        int16_t wx, wz;
        int32_t dx, dz;
    };
    const Case cases[] = {{4096, 0, -200, 0}, {-4096, 2048, 200, -100}, {1, -1, 0, 1}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wx << " " << c.wz);
        place(0);
        set16(actor + actor_rec::work_vec, c.wx);
        set16(actor + actor_rec::work_vec + 4, c.wz);
        step();
        const auto fx = svc->of(res_spawn_actor_effect);
        ASSERT_EQ(fx.size(), 1u);
        EXPECT_EQ(fx[0].args[1], 5u);
        EXPECT_EQ(static_cast<int32_t>(fx[0].args[2]), c.dx);
        EXPECT_EQ(fx[0].args[3], 0u);
        EXPECT_EQ(static_cast<int32_t>(fx[0].args[4]), c.dz);
    }
}

// States 0 and 5 up step nothing, but the common part runs: the sphere of radius + 50 at
// aux_point with the class words, kept in actor_rec.sphere, unless flags bit 2 is set.
TEST_F(Lunger, OtherStatesRunOnlyTheCommonPart) {
    for (uint8_t s : {0, 5, 200}) {
        for (uint32_t f : {0x8u, 0xCu}) {
            SCOPED_TRACE(testing::Message() << int(s) << " " << f);
            place(s, f);
            set16(actor + actor_rec::aux_point, -11);
            set16(actor + actor_rec::aux_point + 2, 22);
            set16(actor + actor_rec::aux_point + 4, -33);
            set16(actor + actor_rec::hit_class, 1);
            set16(actor + actor_rec::hit_class_b, static_cast<int16_t>(0x8203));
            set16(actor + actor_rec::radius, 32760);
            step();
            const auto called = routines();
            ASSERT_GE(called.size(), 3u);
            EXPECT_EQ(std::vector<uint32_t>(called.begin(), called.begin() + 3),
                      (std::vector<uint32_t>{res_actor_begin_frame, res_spawn_actor_effect, res_actor_sphere_contact}));
            if (f & 4) {
                EXPECT_TRUE(svc->spheres.empty());
                continue;
            }
            ASSERT_EQ(svc->spheres.size(), 1u);
            const auto& sp = svc->spheres[0];
            EXPECT_EQ(sp.radius, -32726) << "radius + 50 taken as s16";
            EXPECT_EQ(sp.at, (ActorService::Point{-11, 22, -33}));
            EXPECT_EQ(sp.class_a, 1u);
            EXPECT_EQ(sp.class_b, 0x8203u);
            EXPECT_EQ(h.read32(actor + actor_rec::sphere), sp.body);
        }
    }
}

// A contact (6) enters the resident state and pauses the sphere 60 frames, 59 left after the
// same frame; the frame that counts the pause to 0 applies the parameter and makes no sphere.
TEST_F(Lunger, AContactPausesTheSphereForSixtyFrames) {
    place(0);
    h.write32(actor + actor_rec::sphere, 0x12340);
    svc->touching.insert(0x12340);
    step();
    EXPECT_EQ(args(res_actor_sphere_contact, 1), std::vector<uint32_t>{0});
    EXPECT_EQ(calls(res_enter_actor_state), 1u);
    EXPECT_EQ(timer(), 59u);
    EXPECT_TRUE(svc->spheres.empty());
    svc->touching.clear();
    struct Case {
        uint8_t timer, after;
        size_t params, spheres;
        uint32_t flags;
    };
    const Case cases[] = {{59, 58, 0, 0, 8}, {2, 1, 0, 0, 8}, {1, 0, 1, 0, 8}, {0, 0, 0, 1, 8}, {1, 0, 1, 0, 0xC},
                          {3, 2, 0, 0, 0xC}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.timer));
        place(0, c.flags);
        h.write8(actor + actor_rec::timer, c.timer);
        step();
        EXPECT_EQ(timer(), c.after);
        EXPECT_EQ(calls(res_apply_actor_param), c.params);
        EXPECT_EQ(svc->spheres.size(), c.spheres);
    }
}

// The aim: toward the player (atan2 + 4096) when the player is within range_b - 50 of home,
// else toward home turned by 256 (atan2 + 4352); angle2 = the remainder of 4096, toward zero.
TEST_F(Lunger, TheAimTakesTheRemainderOfAFullTurn) {
    struct Case {
        int32_t atan;
        int16_t toward_player, toward_home;
    };
    const Case cases[] = {{0, 0, 256},          {-1, 4095, 255},     {-4096, 0, 256},   {2048, 2048, 2304},
                          {-2048, 2048, 2304}, {4000, 4000, 160}, {-4097, -1, 255}, {-5000, -904, -648}};
    put3(kPlayerX, 1500, 0, 1700);
    for (const Case& c : cases) {
        for (uint32_t is_near : {1u, 0u}) {
            SCOPED_TRACE(testing::Message() << c.atan << " near " << is_near);
            place(1);
            h.stand_in_value(res_atan2, static_cast<uint32_t>(c.atan), "res_atan2");
            near({is_near});
            const int16_t want = is_near ? c.toward_player : c.toward_home;
            EXPECT_EQ(static_cast<int32_t>(h.call(lunger_aim, {actor})), want);
            EXPECT_EQ(s16(actor + actor_rec::angle2), want);
            const auto t = svc->of(res_test_player_near);
            ASSERT_EQ(t.size(), 1u);
            EXPECT_EQ(t[0].args[2], 550u);
            const auto a = h.calls_to(res_atan2);
            ASSERT_EQ(a.size(), 1u);
            EXPECT_EQ(static_cast<int32_t>(a[0].a[0]), is_near ? 500 : 200);
            EXPECT_EQ(static_cast<int32_t>(a[0].a[1]), is_near ? -300 : 400);
        }
    }
}

}  // namespace
