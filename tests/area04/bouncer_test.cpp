// area04's dropping bouncer: the set-up and re-drop, the fall with its three bounces and the
// rest at the fourth landing, the moving state's contact test and sphere, the burst and the
// 240-frame wait, each state by a table of cases, and the whole cycle over real frames.
#include <cstdint>
#include <vector>

#include "guest/area04/bouncer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/area_copies.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area04;

namespace {

constexpr uint32_t kSetUp = 8;                  // flags bit 3
constexpr uint32_t kVelY = actor_rec::vel + 2;
constexpr uint32_t kHomeY = actor_rec::home + 2;
constexpr uint32_t kPosY = actor_rec::pos + 4;

// The seed that advances (seed 5 + 1) to `next`.
constexpr uint16_t seed_before(uint16_t next) { return static_cast<uint16_t>((next - 1u) * 0xCCCDu); }

class Bouncer : public HostTest {
protected:
    void SetUp() override {
        mod = &h.load(areatest::module_path("area04"));
        svc = install_actor_services(h);
        anims = svc->anim_table({{5, 9}, {20, 30}});
    }
    // An actor of the kind in table slot 0, its set-up done unless `fresh`.
    uint32_t place(uint8_t state, int32_t y, bool fresh = false) {
        ActorService::Placement p;
        p.state = state;
        p.x = 100;
        p.y = y;
        p.z = -200;
        p.anim_table = anims;
        p.flags = fresh ? 0 : kSetUp;
        a = svc->place(0, bouncer_root, p);
        return a;
    }
    int32_t pos_y() { return static_cast<int32_t>(h.read32(a + kPosY)); }
    int16_t vel_y() { return static_cast<int16_t>(h.read16(a + kVelY)); }
    uint8_t state() { return h.read8(a + actor_rec::state); }
    std::vector<uint32_t> sounds() const {
        std::vector<uint32_t> s;
        for (const auto& c : svc->of(res_play_actor_sound)) s.push_back(c.args[1]);
        return s;
    }
    const Module* mod = nullptr;
    std::shared_ptr<ActorService> svc;
    uint32_t anims = 0, a = 0;
};

TEST_F(Bouncer, ExportsItsRoutinesWithTheirResumePoints) {
    expect_exports(*mod, {bouncer_contact, {0x80140494, 0x801404B0, 0x801404E8}});
    expect_exports(*mod, {bouncer_burst, {0x8014051C, 0x80140568, 0x80140574, 0x80140580}});
    expect_exports(*mod, {bouncer_redrop, {0x801405C0}});
    expect_exports(*mod, {bouncer_root, {0x801406C0, 0x801406E8, 0x80140790, 0x801407B8, 0x801407FC, 0x80140804, 0x8014080C,
                                         0x80140830, 0x80140844, 0x8014084C, 0x80140864, 0x80140874, 0x80140884}});
}

// The set-up frame: the kind's fields, the re-drop (landing level from pos y, start height
// 3000 + 4 (bits 8-15 of the advanced seed) above it), then the first falling step.
TEST_F(Bouncer, SetUpDropsFromAboveTheLandingLevelAndFallsAtOnce) {
    struct Case {
        uint16_t next_seed;
        int32_t y;
        int32_t start;                  // pos y after the re-drop
    };
    const Case cases[] = {
        {0x0000, 5000, 2000},           // bits 8-15 = 0: 3000 above
        {0x00FF, 5000, 2000},           // the low byte does not count
        {0x0100, 5000, 1996},
        {0xFF00, 5000, 5000 - 3000 - 1020},
        {0x12345 & 0xFFFF, -70000, -70000 - 3000 - 4 * 0x23},   // the whole word moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.next_seed << " y " << c.y);
        h.clear_records();
        svc->calls.clear();
        place(0, c.y, true);
        h.write32(a + actor_rec::flags, 0x1040u | 0x80000000u);   // bits 12 and 6 set before
        h.write16(a + actor_rec::vel, 7);
        h.write16(a + actor_rec::heading, 9);
        h.write8(a + actor_rec::flag_8e, 5);
        h.write8(a + actor_rec::timer, 3);
        h.write16(gv_rand_seed, seed_before(c.next_seed));
        h.call(bouncer_root, {a});

        EXPECT_EQ(h.read16(gv_rand_seed), c.next_seed);
        EXPECT_EQ(static_cast<int16_t>(h.read16(a + actor_rec::turn_rate)), 91);
        EXPECT_EQ(static_cast<int16_t>(h.read16(a + actor_rec::shadow_size)), 400);
        EXPECT_EQ(static_cast<int16_t>(h.read16(a + actor_rec::radius)), 280);
        EXPECT_EQ(static_cast<int16_t>(h.read16(a + actor_rec::height)), 700);
        EXPECT_EQ(h.read16(a + actor_rec::hit_class), 1u);
        EXPECT_EQ(h.read16(a + actor_rec::hit_class_b), 0x8103u);
        EXPECT_EQ(h.read8(a + actor_rec::res_param2), 10u);
        EXPECT_EQ(h.read16(a + actor_rec::vel), 0u);
        EXPECT_EQ(h.read16(a + actor_rec::vel + 4), 0u);
        EXPECT_EQ(h.read16(a + actor_rec::heading), 0u);
        EXPECT_EQ(h.read8(a + actor_rec::flag_8e), 1u) << "0 at the set-up, 1 from the re-drop";
        EXPECT_EQ(h.read8(a + actor_rec::timer), 0u);
        EXPECT_EQ(h.read32(a + actor_rec::flags), 0x80040008u) << "bits 12 and 6 cleared, 18 and 3 set";
        EXPECT_EQ(h.read8(a + actor_rec::anim), 0u);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 5u);
        EXPECT_EQ(static_cast<int16_t>(h.read16(a + kHomeY)), static_cast<int16_t>(c.y)) << "the low half of pos y";
        EXPECT_EQ(state(), 1u);
        EXPECT_EQ(vel_y(), 14) << "the first falling step in the same call";
        EXPECT_EQ(pos_y(), c.start + 14);
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{bouncer_redrop, res_actor_init_linked, res_actor_begin_frame}));
        expect_calls(h.calls_to(res_actor_init_linked), {{res_actor_init_linked, {a, 0}}});
        expect_calls(h.calls_to(res_actor_begin_frame), {{res_actor_begin_frame, {a, 280}}});
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// One falling frame from a given speed and height over a landing level of 1000.
TEST_F(Bouncer, FallingFramesLandBounceAndRest) {
    struct Case {
        const char* what;
        int16_t vel;
        int32_t y;
        uint8_t landings;               // before the frame
        int32_t y_after;
        int16_t vel_after;
        uint8_t state_after;
        bool landed;
    };
    const Case cases[] = {
        {"falls by the new speed", 14, 500, 0, 528, 28, 1, false},
        {"exactly on the level is no landing", 0, 986, 0, 1000, 14, 1, false},
        {"one past the level lands", 0, 987, 0, 1000, -4, 1, true},
        {"a third of the landing speed, truncated", 282, 900, 0, 1000, -98, 1, true},
        {"the third landing still bounces", 282, 900, 2, 1000, -98, 1, true},
        {"the fourth rests", 282, 900, 3, 1000, 296, 2, true},
        {"rising after a bounce", -98, 1000, 1, 916, -84, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        svc->calls.clear();
        place(1, c.y);
        h.write16(a + kHomeY, 1000);
        h.write16(a + kVelY, static_cast<uint16_t>(c.vel));
        h.write8(a + actor_rec::timer, c.landings);
        h.write8(a + actor_rec::anim, 1);
        h.write16(a + actor_rec::anim_frame, 27);
        h.write8(a + actor_rec::sound, 0x55);
        h.call(bouncer_root, {a});
        EXPECT_EQ(pos_y(), c.y_after);
        EXPECT_EQ(vel_y(), c.vel_after);
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 20u) << "the current animation's first frame";
        EXPECT_EQ(h.read8(a + actor_rec::timer), c.landings + (c.landed ? 1 : 0));
        EXPECT_EQ(sounds(), c.landed ? std::vector<uint32_t>{77} : std::vector<uint32_t>{});
        const auto loops = svc->of(res_start_loop_sound);
        if (c.state_after == 2) {
            ASSERT_EQ(loops.size(), 1u);
            EXPECT_EQ(loops[0].args[0], 0x707Cu);
            EXPECT_EQ(loops[0].args[1], 0x1000u);
            EXPECT_EQ(loops[0].args[2], a + actor_rec::pos);
            EXPECT_EQ(h.read8(a + actor_rec::sound), loops[0].v0 & 0xFF);
        } else {
            EXPECT_TRUE(loops.empty());
            EXPECT_EQ(h.read8(a + actor_rec::sound), 0x55u);
        }
    }
}

// State 2: the resident motion, then the contact test and a new sphere in every case.
TEST_F(Bouncer, MovingFramesBurstOnALinkOrAContactAndAlwaysMakeASphere) {
    struct Case {
        const char* what;
        int link;                       // the link kind the frame's begin reports
        bool touching;                  // the last sphere touches something
        int32_t y;
        int16_t sphere_y;
        bool asks_contact, bursts;
    };
    const Case cases[] = {
        {"nothing", 0, false, 1000, 600, true, false},
        {"a contact", 0, true, 1000, 600, true, true},
        {"link kind 11", 11, false, 1000, 600, false, true},
        {"link kind 1", 1, false, 1000, 600, false, true},
        {"link kind 12 alone", 12, false, 1000, 600, true, false},
        {"link kind 10 and a contact", 10, true, 1000, 600, true, true},
        {"the sphere's y as s16", 0, false, -32600, 32536, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        svc->calls.clear();
        svc->spheres.clear();
        svc->touching.clear();
        place(2, c.y);
        h.write32(a + actor_rec::pos, 0x12345);          // x: its low half, signed
        h.write32(a + actor_rec::sphere, 0x801D7000);
        if (c.touching) svc->touching.insert(0x801D7000);
        svc->report(a, {0, false, c.link});
        h.call(bouncer_root, {a});
        std::vector<uint32_t> want = {res_actor_begin_frame, res_actor_prepare_move, res_move_actor, bouncer_contact};
        if (c.asks_contact) want.push_back(res_actor_sphere_contact);
        if (c.bursts) want.push_back(res_enter_actor_state);
        want.push_back(res_actor_add_sphere);
        EXPECT_EQ(h.call_sequence(), want);
        expect_calls(h.calls_to(res_actor_prepare_move), {{res_actor_prepare_move, {a, 40, 1, 1}}});
        EXPECT_EQ(state(), c.bursts ? 3u : 2u);
        ASSERT_EQ(svc->spheres.size(), 1u);
        const auto& s = svc->spheres[0];
        EXPECT_EQ(s.radius, 400);
        EXPECT_EQ(s.at, (ActorService::Point{0x2345, c.sphere_y, -200}));
        EXPECT_EQ(s.class_a, 0xA01u);
        EXPECT_EQ(s.class_b, 0x200u);
        EXPECT_EQ(h.read32(a + actor_rec::sphere), s.body);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// State 3: the count of live actors down by one before the effect, never below 0; the effect
// at the position's low halves, the looping sound stopped by its sign-extended handle (kept),
// sound 77, then state 4 with the 240-frame countdown armed and res_param2 0.
TEST_F(Bouncer, BurstTakesOneFromTheCountAndStartsTheWait) {
    struct Case {
        uint8_t count, count_after;
        uint8_t handle;
        uint32_t stopped;
    };
    const Case cases[] = {
        {5, 4, 3, 3},
        {1, 0, 0x7F, 0x7F},
        {0, 0, 0xFF, 0xFFFFFFFFu},      // nothing counted: nothing taken away
        {255, 254, 0x80, 0xFFFFFF80u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << int(c.count));
        h.clear_records();
        svc->calls.clear();
        svc->stage->calls.clear();
        place(3, 0x18000);
        h.write32(a + actor_rec::pos, 0xFFFF0005u);
        h.write32(a + actor_rec::pos + 8, 0x7FFF);
        h.write8(a + actor_rec::sound, c.handle);
        h.write8(a + actor_rec::res_param2, 10);
        h.write8(gv_spawn_count, c.count);
        h.call(bouncer_root, {a});
        EXPECT_EQ(h.read8(gv_spawn_count), c.count_after);
        const auto emits = h.calls_to(res_emit_effect_at);
        ASSERT_EQ(emits.size(), 1u);
        for (const WriteRecord& w : h.writes_in(gv_spawn_count, gv_spawn_count + 1))
            EXPECT_LT(w.seq, emits[0].seq) << "the count is written before the effect";
        EXPECT_EQ(emits[0].a[1], ov_bouncer_burst_fx);
        const auto fx = svc->stage->of(res_emit_effect_at);
        ASSERT_EQ(fx.size(), 1u);
        EXPECT_EQ(fx[0].points[0], (StageService::Point{5, -32768, 32767}));
        EXPECT_EQ(h.read16(emits[0].a[0] + 6), 0u) << "the point's fourth halfword";
        expect_calls(h.calls_to(res_stop_loop_sound), {{res_stop_loop_sound, {c.stopped}}});
        EXPECT_EQ(h.read8(a + actor_rec::sound), c.handle) << "the handle is kept";
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{77}));
        EXPECT_EQ(state(), 4u);
        EXPECT_EQ(h.read8(a + actor_rec::hit_count), 240u);
        EXPECT_EQ(h.read8(a + actor_rec::res_param2), 0u);
        EXPECT_EQ(h.call_sequence(),
                  (std::vector<uint32_t>{res_actor_begin_frame, bouncer_burst, res_memset, res_emit_effect_at,
                                         res_stop_loop_sound, res_play_actor_sound, res_run_actor_timer,
                                         res_enter_actor_state}));
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// State 4: aux_count 1 in every frame; once the countdown runs out, res_apply_actor_param,
// res_param2 10 and the re-drop from the height where the actor now is.
TEST_F(Bouncer, WaitingEndsInAReDropFromWhereTheActorIs) {
    struct Case {
        uint8_t countdown;
        bool redrop;
    };
    for (const Case& c : {Case{2, false}, Case{1, true}, Case{0, true}}) {
        SCOPED_TRACE(int(c.countdown));
        h.clear_records();
        svc->calls.clear();
        place(4, 1234);
        h.write16(a + kHomeY, 1000);
        h.write8(a + actor_rec::hit_count, c.countdown);
        h.write16(gv_rand_seed, seed_before(0));
        h.call(bouncer_root, {a});
        EXPECT_EQ(h.read16(a + actor_rec::aux_count), 1u);
        if (c.redrop) {
            EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, res_run_actor_timer,
                                                                 res_apply_actor_param, bouncer_redrop,
                                                                 res_actor_init_linked}));
            EXPECT_EQ(h.read8(a + actor_rec::res_param2), 10u);
            EXPECT_EQ(state(), 1u);
            EXPECT_EQ(static_cast<int16_t>(h.read16(a + kHomeY)), 1234) << "the new landing level";
            EXPECT_EQ(pos_y(), 1234 - 3000);
        } else {
            EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, res_run_actor_timer}));
            EXPECT_EQ(state(), 4u);
            EXPECT_EQ(pos_y(), 1234);
        }
    }
}

TEST_F(Bouncer, OtherStatesDoNothingAfterTheFrameBegins) {
    for (uint8_t s : {0, 5, 0xFF}) {
        SCOPED_TRACE(int(s));
        h.clear_records();
        place(s, 700);
        h.call(bouncer_root, {a});
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame}));
        EXPECT_TRUE(h.writes_in(a, a + actor_rec::size).empty());
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// Over real frames: from the set-up at a landing level of 0 (seed giving 3000 above), the
// fall of 14 n per frame, three bounces and the rest; moving until a touch; the burst, 240
// frames of waiting and a new drop from the moved height.
TEST_F(Bouncer, TheWholeCycleOverRealFrames) {
    place(0, 0, true);
    h.write16(gv_rand_seed, seed_before(0));
    h.write8(gv_spawn_count, 3);
    svc->run_frame();
    EXPECT_EQ(pos_y(), -3000 + 14);
    svc->run_frame();
    EXPECT_EQ(pos_y(), -3000 + 14 + 28);
    int frames = 2;
    while (state() == 1 && frames < 400) {
        const size_t before = sounds().size();
        svc->run_frame();
        ++frames;
        if (sounds().size() != before) {
            EXPECT_EQ(pos_y(), 0) << "a landing puts the actor on its level";
        }
    }
    ASSERT_EQ(state(), 2u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>(4, 77))) << "a sound at every landing";
    EXPECT_EQ(svc->of(res_start_loop_sound).size(), 1u);
    const uint8_t handle = h.read8(a + actor_rec::sound);

    svc->run_frames(3);
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(svc->spheres.size(), 3u) << "a sphere every moving frame";
    h.write32(a + kPosY, 640);                           // moved by the resident routines
    svc->touching.insert(h.read32(a + actor_rec::sphere));
    svc->run_frame();
    EXPECT_EQ(state(), 3u);
    svc->run_frame();
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(h.read8(gv_spawn_count), 2u);
    expect_calls(h.calls_to(res_stop_loop_sound), {{res_stop_loop_sound, {handle}}});
    svc->run_frames(239);
    EXPECT_EQ(state(), 4u) << "239 frames of the wait";
    svc->run_frame();
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(static_cast<int16_t>(h.read16(a + kHomeY)), 640) << "the level it now stands on";
    EXPECT_EQ(pos_y(), 640 - 3000 - 4 * ((h.read16(gv_rand_seed) >> 8) & 0xFF));
    EXPECT_EQ(h.read8(a + actor_rec::res_param2), 10u);
}

}  // namespace
