// area14's satellites: the record primitives, the model draw, sparks and animation step, the
// orbit and the launch, the turn and flight, the hand-over, the detonation, the contact
// dispatch and the per-frame hub.
#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/area14/homing_fixture.h"

using namespace psxhost;
using namespace a14test;

namespace {

int32_t cos12(int32_t a) { return static_cast<int32_t>(std::lround(4096.0 * std::cos(a * 2 * M_PI / 4096))); }
int32_t sin12(int32_t a) { return static_cast<int32_t>(std::lround(4096.0 * std::sin(a * 2 * M_PI / 4096))); }

class Satellites : public HomingTest {
protected:
    void SetUp() override {
        HomingTest::SetUp();
        owner = svc->place(2, 0x8013EE4C);                // the owner's entry (its root not run here)
        set_count(3);
    }
    void forget() {
        HomingTest::forget();
        svc->removed.clear();
        svc->model_draws.clear();
    }
    void call(uint32_t routine, std::initializer_list<uint32_t> args) {
        h.set_reg(reg::s0, 0x5A0);
        h.set_reg(reg::s3, 0x5A3);
        h.call(routine, args);
        EXPECT_EQ(h.reg(reg::s0), 0x5A0u);
        EXPECT_EQ(h.reg(reg::s3), 0x5A3u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    uint8_t byte(uint32_t rec, int16_t f) { return h.read8(rec + f); }
    uint32_t owner = 0;
};

TEST_F(Satellites, AnimationStartAndStep) {
    const uint32_t r = grow(0, 5);
    EXPECT_EQ(h.call(sat_anim_start, {r, 0x101}), 40u);
    EXPECT_EQ(byte(r, sat::anim), 1u);
    EXPECT_EQ(h.read16(r + sat::anim_frame), 40u);
    struct Case {
        uint16_t from, to;
    };
    const Case cases[] = {{40, 41}, {43, 44}, {44, 40}, {0xFFFF, 0}};   // past 44: back to 40
    for (const Case& c : cases) {
        h.write16(r + sat::anim_frame, c.from);
        h.call(sat_anim_step, {r});
        EXPECT_EQ(h.read16(r + sat::anim_frame), c.to) << c.from;
    }
}

TEST_F(Satellites, LoopingSoundStartAndStopKeepOneHandle) {
    const uint32_t r = grow(0, 5);
    h.call(sat_loop_start, {r});
    ASSERT_EQ(h.calls_to(res_start_loop_sound).size(), 1u);
    const auto s = h.calls_to(res_start_loop_sound)[0];
    EXPECT_EQ((std::vector<uint32_t>{s.arg(0), s.arg(1), s.arg(2)}), (std::vector<uint32_t>{0x70AF, 0x1000, r + sat::pos}));
    EXPECT_EQ(byte(r, sat::sound), s.v0 & 0xFF);
    EXPECT_EQ(h.call(sat_loop_start, {r}), 0xFFFFFFFFu);  // running: nothing
    EXPECT_EQ(h.calls_to(res_start_loop_sound).size(), 1u);
    h.call(sat_loop_stop, {r});
    EXPECT_EQ(loops_stopped(*svc), (std::vector<uint32_t>{s.v0}));
    EXPECT_EQ(byte(r, sat::sound), 0xFFu);
    h.set_reg(reg::v0, 0x1234);
    h.call(sat_loop_stop, {r});                            // none: nothing, v0 left
    EXPECT_EQ(loops_stopped(*svc).size(), 1u);
    EXPECT_EQ(h.reg(reg::v0), 0x1234u);
    EXPECT_EQ(byte(r, sat::sound), 0xFFu);
}

TEST_F(Satellites, RemovalUnlinksOnlyALinkedBody) {
    for (bool linked : {true, false}) {
        SCOPED_TRACE(linked);
        const uint32_t r = grow(1, linked ? 5 : 3, sat_flight);
        h.write32(r + sat::link, 0xB0000000);
        forget();
        call(sat_removal, {r});
        EXPECT_EQ(byte(r, sat::stage), 0u);
        EXPECT_EQ(byte(r, sat::state), sat_flight);
        EXPECT_EQ(h.calls_to(res_unlink_body).size(), linked ? 1u : 0u);
        EXPECT_EQ(h.calls_to(res_remove_point_marker).size(), linked ? 1u : 0u);
        if (linked) {
            EXPECT_EQ(h.calls_to(res_unlink_body)[0].arg(0), r + sat::pos);
            EXPECT_EQ(h.calls_to(res_remove_point_marker)[0].arg(0), r + sat::marker);
        }
        EXPECT_EQ(byte(r, sat::body_linked), 0u);
        EXPECT_EQ(h.read32(r + sat::link), linked ? 0u : 0xB0000000u);
    }
}

// The flash: level 0, 127, 255, 255, 127 by the frame counter while the countdown runs, the
// spin by the new countdown value; none at 0. The scale is the stage in tenths.
TEST_F(Satellites, ModelDrawFlashSpinAndScale) {
    struct Case {
        uint8_t flash, stage;
        uint32_t frame;
        uint32_t level;
        int32_t angle;      // -1: no spin
        uint8_t flash_after;
        int32_t scale;
    };
    const Case cases[] = {
        {0, 5, 1, 0, -1, 0, 2048},        {1, 5, 0, 0, 4096, 0, 2048},     {1, 10, 1, 127, 4096, 0, 4096},
        {3, 1, 2, 255, 4096 - 20, 2, 409}, {3, 2, 3, 255, 4096 - 20, 2, 819}, {2, 3, 4, 127, 4096 - 10, 1, 1228},
        {2, 5, 5, 0, 4096 - 10, 1, 2048},  {0x80, 5, 0, 0, 4096 - 1270, 0x7F, 2048},
        {0xF0, 4, 0, 0, 4096 + 170, 0xEF, 1638},
    };
    h.write32(gv_main + main_rec::buf_index, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.flash) << " " << c.frame);
        const uint32_t r = grow(2, c.stage);
        put3(r + sat::pos, 70, -900, 40);
        h.write8(r + sat::flash, c.flash);
        h.write32(gv_main + main_rec::frame_count, c.frame);
        svc->stage->floor_height = [](int32_t, int32_t, int32_t) { return 0x1FF38; };
        forget();
        call(sat_draw, {r, c.stage, r + sat::flash});
        const auto shadow = h.calls_to(res_draw_shadow);
        ASSERT_EQ(shadow.size(), 1u);
        EXPECT_EQ((std::vector<uint32_t>{shadow[0].arg(0), shadow[0].arg(1), shadow[0].arg(2)}),
                  (std::vector<uint32_t>{r + sat::pos, static_cast<uint32_t>(-200), 100}));
        const auto mm = h.calls_to(res_make_model_matrix_b);
        ASSERT_EQ(mm.size(), 1u);
        EXPECT_EQ(mm[0].arg(0), r + sat::dir);
        EXPECT_EQ(mm[0].arg(1), kSatMatrices + 64);
        const auto rot = h.calls_to(res_rotate_matrix_z);
        EXPECT_EQ(rot.size(), c.angle < 0 ? 0u : 1u);
        EXPECT_EQ(h.calls_to(res_mul_matrix).size(), c.angle < 0 ? 0u : 1u);
        if (!rot.empty()) {
            EXPECT_EQ(static_cast<int32_t>(rot[0].arg(0)), c.angle);
        }
        EXPECT_EQ(byte(r, sat::flash), c.flash_after);
        const auto sc = h.calls_to(res_scale_matrix);
        ASSERT_EQ(sc.size(), 1u);
        for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(s32(sc[0].arg(1) + 4 * k), c.scale);
        ASSERT_EQ(svc->model_draws.size(), 1u);
        const auto& d = svc->model_draws[0];
        EXPECT_TRUE(d.ex);
        EXPECT_EQ(d.ot, 0x800EC3D0u + 16504);
        EXPECT_EQ(d.view, gv_model_view);
        EXPECT_EQ(d.record, r);
        EXPECT_EQ(d.level, c.level);
        EXPECT_EQ(h.calls_to(res_prepare_model).at(0).arg(1), 3u);
        EXPECT_EQ(h.calls_to(res_update_model).size(), 1u);
    }
}

TEST_F(Satellites, SparksAtTheModelPointPlacedByTheResidentMatrix) {
    const uint32_t r = grow(0, 5, sat_flight);
    const uint32_t m = sat_spark_matrix;
    h.fill(m, 32, 0);
    set16(m + 0, 4096);
    set16(m + 8, 4096);
    set16(m + 16, 4096);
    put3(m + matrix_rec::t, 0x10064, -200, 7);
    const uint32_t p = kSatModels + sat_spark_point;
    set16(p, 10);
    set16(p + 2, -20);
    set16(p + 4, 30);
    call(sat_sparks, {r});
    const auto g = h.calls_to(res_spawn_effect_group);
    ASSERT_EQ(g.size(), 2u);
    for (unsigned i = 0; i < 2; ++i) {
        EXPECT_EQ(g[i].arg(0), i ? 0xCBu : 0xCAu);
        EXPECT_EQ(g[i].arg(2), a14_effect_params);
        EXPECT_EQ(g[i].arg(3), 0u);
    }
    const uint32_t at = g[1].arg(1);
    EXPECT_EQ((std::vector<int16_t>{s16(at), s16(at + 2), s16(at + 4)}), (std::vector<int16_t>{110, -220, 37}));
}

// The orbit: 300 about the owner at the heading plus the slot's share, 600 above with a bob
// of 100 over 60 frames; the owner's direction copied.
TEST_F(Satellites, OrbitPlacesTheSlotOnItsShareOfTheCircle) {
    struct Case {
        unsigned slot;
        uint32_t count, frame;
        int16_t heading;
        int32_t angle, phase;
    };
    const Case cases[] = {
        {1, 3, 0, 0, 1365, 1365},     {2, 3, 0, 0, 2730, 2730},        {4, 5, 0, 0, 3276, 3276},
        {1, 5, 59, 100, 919, (919 + 4027) & 0xFFF}, {1, 5, 60, 100, 919, 919},
        {2, 3, 0, -3000, -270, -270 & 0xFFF},        {0, 3, 0, 5000, 904, 904},
        {0, 0, 0, 10, 9, 9},                         // no slot in use: the share of a zero divisor
        {2, 0xFFFFFFFF, 0, 0, 0, 0},                 // a count of -1: the share -8192
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slot << " " << c.heading << " " << c.frame);
        set_count(c.count);
        put3(owner + actor_rec::pos, 1000, -50, 2000);
        set16(owner + actor_rec::heading, c.heading);
        for (unsigned k = 0; k < 4; ++k) set16(owner + actor_rec::work_vec + 2 * k, 11 * (k + 1));
        h.write32(gv_main + main_rec::frame_count, c.frame);
        const uint32_t r = grow(c.slot, 5);
        call(sat_orbit_step, {r, owner});
        EXPECT_EQ(s32(r + sat::pos), 1000 + ((300 * cos12(c.angle)) >> 12));
        EXPECT_EQ(s32(r + sat::pos + 8), 2000 + ((300 * sin12(c.angle)) >> 12));
        EXPECT_EQ(s32(r + sat::pos + 4), -50 + ((100 * sin12(c.phase)) >> 12) - 600);
        for (unsigned k = 0; k < 4; ++k) EXPECT_EQ(s16(r + sat::dir + 2 * k), 11 * (k + 1));
    }
}

// On the aim line from a dot product of 3959 on; the aimed slot noted whatever its timer; a
// running timer counts down and no launch comes that frame.
TEST_F(Satellites, LaunchControlOnTheAimLine) {
    struct Case {
        int16_t aim_x;
        uint8_t timer;
        bool aimed, launched;
        uint8_t timer_after;
    };
    const Case cases[] = {
        {4096, 0, true, true, 70}, {3959, 0, true, true, 70}, {3958, 0, false, false, 0},
        {3959, 1, true, false, 0}, {-4096, 5, false, false, 4}, {0, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aim_x << " " << int(c.timer));
        put3(owner + actor_rec::pos, 100, 0, 100);
        set16(owner + actor_rec::wait, c.aim_x);
        set16(owner + actor_rec::wait + 4, 1000);
        const uint32_t r = grow(2, 5, sat_orbit, c.timer);
        put3(r + sat::pos, 100 + 640, -600, 100);          // straight along x from the owner
        h.write32(a14_satellite_aimed, 7);
        forget();
        call(sat_launch_control, {r, owner});
        EXPECT_EQ(h.read32(a14_satellite_aimed), c.aimed ? 2u : 7u);
        EXPECT_EQ(byte(r, sat::state), c.launched ? sat_flight : sat_orbit);
        EXPECT_EQ(byte(r, sat::timer), c.timer_after);
        EXPECT_EQ(loops_started(*svc).size(), c.launched ? 1u : 0u);
        if (c.launched) {
            EXPECT_EQ(byte(r, sat::anim), 1u);
            EXPECT_EQ(h.read16(r + sat::anim_frame), 40u);
        }
    }
}

// The turn: at most 91 the shorter way (2048 the positive way); none when already toward.
TEST_F(Satellites, TurnTowardTheTargetAtMostNinetyOne) {
    struct Case {
        int32_t target, turned;   // angles from a direction of 0
    };
    const Case cases[] = {{30, 30}, {91, 91}, {92, 91}, {2048, 91}, {-2047, -91}, {-6, -6}, {-91, -91}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const uint32_t r = grow(0, 5, sat_flight);
        set16(r + sat::dir + 2, 77);
        call(sat_turn, {r, static_cast<uint32_t>((30000 * cos12(c.target)) >> 12),
                        static_cast<uint32_t>((30000 * sin12(c.target)) >> 12)});
        EXPECT_EQ(s16(r + sat::dir), cos12(c.turned));
        EXPECT_EQ(s16(r + sat::dir + 4), sin12(c.turned));
        EXPECT_EQ(s16(r + sat::dir + 2), 77);
    }
    const uint32_t r = grow(0, 5, sat_flight);
    set16(r + sat::dir, 4095);                            // toward (30000, 0) already
    forget();
    call(sat_turn, {r, 30000, 0});
    EXPECT_TRUE(h.calls_to(res_cos).empty());
    EXPECT_EQ(s16(r + sat::dir), 4095);
}

// Angles beyond a turn either way, as a resident answer could give them: both remainders
// keep their sign.
TEST_F(Satellites, TurnKeepsTheRemaindersSigns) {
    struct Case {
        int32_t cur, target, turned;
    };
    const Case cases[] = {{100, -20000, 480}, {-5000, -4970, -874}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cur);
        const int32_t cur = c.cur, target = c.target;
        h.stand_in(res_atan2, [cur, target](Host& host) {
            // the record's direction (4096, 0) first, then the target (1, 1)
            host.ret(static_cast<uint32_t>(host.arg(0) == 4096 ? cur : target));
        }, "res_atan2");
        const uint32_t r = grow(0, 5, sat_flight);
        call(sat_turn, {r, 1, 1});
        EXPECT_EQ(s16(r + sat::dir), cos12(c.turned));
        EXPECT_EQ(s16(r + sat::dir + 4), sin12(c.turned));
    }
}

// The flight: 12 toward 50 above the player outside a band of 12, then 40 along the direction.
TEST_F(Satellites, FlightStepClimbsAndFliesForty) {
    struct Case {
        int32_t d, dy;
    };
    const Case cases[] = {{13, 12}, {12, 0}, {-12, 0}, {-13, -12}, {-5000, -12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        const uint32_t r = grow(1, 5, sat_flight);
        put3(r + sat::pos, 500, -300, 800);
        player_at(20000, -300 + 50 + c.d, 800);
        call(sat_flight_step, {r});
        EXPECT_EQ(s32(r + sat::pos + 4), -300 + c.dy);
        EXPECT_EQ(s32(r + sat::pos), 540);
        EXPECT_EQ(s32(r + sat::pos + 8), 800);
    }
}

// The hand-over frees the first circling satellite above the destroyed slot, from the aimed
// one when it lies above.
TEST_F(Satellites, HandOverFreesTheNextCirclingSatellite) {
    struct Case {
        uint32_t count, aimed, k;
        std::vector<uint8_t> stage, state;
        int freed;
    };
    const Case cases[] = {
        {3, 2, 0, {5, 5, 5}, {1, 1, 1}, 2},  {3, 2, 0, {5, 5, 5}, {1, 1, 2}, 1},  {3, 2, 0, {5, 5, 0}, {1, 1, 1}, 1},
        {3, 0, 0, {5, 5, 5}, {1, 1, 1}, 1},  {3, 2, 2, {5, 5, 5}, {1, 1, 1}, -1}, {3, 0, 1, {5, 5, 5}, {1, 1, 1}, 2},
        {5, 1, 1, {5, 5, 5, 5, 5}, {1, 1, 2, 2, 1}, 4}, {3, 2, 0, {5, 0, 5}, {1, 1, 2}, -1},
        {5, 3, 0x301, {5, 5, 5, 5, 5}, {1, 1, 1, 1, 1}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.aimed << " " << c.k);
        set_count(c.count);
        h.write32(a14_satellite_aimed, c.aimed);
        for (unsigned i = 0; i < c.stage.size(); ++i) grow(i, c.stage[i], c.state[i], 9);
        h.call(sat_hand_over, {c.k});
        for (unsigned i = 0; i < c.stage.size(); ++i)
            EXPECT_EQ(byte(satellite(i), sat::timer), static_cast<int>(i) == c.freed ? 0u : 9u) << i;
    }
}

TEST_F(Satellites, DetonationBlastsAtTheMarker) {
    const uint32_t r = grow(3, 5, sat_flight);
    put3(r + sat::pos, 0x10005, 6, -7);
    set16(r + sat::marker, 1);
    set16(r + sat::marker + 2, 50);
    set16(r + sat::marker + 4, 3);
    h.write8(r + sat::sound, 9);
    call(sat_detonate, {r});
    ASSERT_EQ(svc->effects->spawned.size(), 1u);
    EXPECT_EQ(svc->effects->spawned[0], (EffectService::Effect{0x102, 5, 6, -7, 0}));
    EXPECT_EQ(h.calls_to(res_play_sound).at(0).arg(0), 0x6Eu);
    ASSERT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(svc->spheres[0].actor, r);
    EXPECT_EQ(svc->spheres[0].radius, 300);
    EXPECT_EQ(svc->spheres[0].at, (ActorService::Point{1, -50, 3}));
    EXPECT_EQ(byte(r, sat::stage), 0u);
    EXPECT_EQ(loops_stopped(*svc), (std::vector<uint32_t>{9}));
    EXPECT_EQ(byte(r, sat::sound), 0xFFu);
}

TEST_F(Satellites, ContactDispatchByLinkKind) {
    struct Case {
        uint32_t kind;
        size_t bursts, detonations, hand_overs;
    };
    const Case cases[] = {{0xB, 1, 0, 1}, {1, 0, 1, 0}, {0, 0, 0, 0}, {6, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const uint32_t r = grow(1, 5, sat_orbit);
        link(r, c.kind);
        h.write8(r + sat::sound, 2);
        forget();
        call(sat_contact, {r});
        EXPECT_EQ(h.calls_to(res_spawn_actor_burst).size(), c.bursts);
        EXPECT_EQ(calls(sat_detonate), c.detonations);
        EXPECT_EQ(calls(sat_hand_over), c.hand_overs);
        EXPECT_EQ(byte(r, sat::stage), c.bursts + c.detonations ? 0u : 5u);
        if (c.bursts) {
            const auto b = h.calls_to(res_spawn_actor_burst)[0];
            EXPECT_EQ((std::vector<uint32_t>{b.arg(0), b.arg(1), b.arg(2), b.arg(3)}), (std::vector<uint32_t>{r, 0, 0, 0}));
            std::vector<uint32_t> played;
            for (const auto& s : h.calls_to(res_play_sound)) played.push_back(s.arg(0));
            EXPECT_EQ(played, (std::vector<uint32_t>{0x5F, 0x15}));
            EXPECT_EQ(h.calls_to(sat_hand_over)[0].arg(0), 1u);
            EXPECT_EQ(h.calls_to(a14_scene_query).at(0).arg(0), r + sat::pos);
            EXPECT_EQ(loops_stopped(*svc), (std::vector<uint32_t>{2}));
        }
    }
}

// The hub: the slots in use from the highest down; absent ones skipped; each state's calls;
// the culled not drawn.
TEST_F(Satellites, HubStepsTheSlotsInUseFromTheHighest) {
    set_count(3);
    grow(4, 5);                                           // beyond the count: untouched
    grow(3, 5);
    grow(2, 3, sat_orbit, 4);
    grow(1, 0, sat_flight);                               // absent
    grow(0, 5, 7);                                        // another state: animation and draw
    svc->answer(res_test_point_culled, {0, 0});
    call(sat_hub, {owner});
    EXPECT_EQ(h.calls_to(sat_anim_step).size(), 2u);
    EXPECT_EQ(h.calls_to(sat_anim_step)[0].arg(0), satellite(2));
    EXPECT_EQ(h.calls_to(sat_anim_step)[1].arg(0), satellite(0));
    EXPECT_EQ(calls(sat_orbit_step), 1u);
    EXPECT_EQ(calls(sat_launch_control), 1u);
    EXPECT_EQ(h.calls_to(sat_launch_control)[0].arg(1), owner);
    EXPECT_EQ(byte(satellite(2), sat::timer), 3u);
    ASSERT_EQ(svc->model_draws.size(), 2u);
    EXPECT_EQ(h.calls_to(sat_draw)[0].arg(1), 3u);
    EXPECT_EQ(h.calls_to(sat_draw)[0].arg(2), satellite(2) + sat::flash);
    EXPECT_EQ(calls(sat_sparks), 0u);
    for (unsigned i : {1u, 3u, 4u}) EXPECT_EQ(h.read16(satellite(i) + sat::anim_frame), 30u) << i;

    for (int32_t n : {0, -1}) {
        set_count(static_cast<uint32_t>(n));
        forget();
        call(sat_hub, {owner});
        EXPECT_TRUE(h.call_sequence().size() <= 1u) << n;   // the hub alone
    }
}

// Flight: the fuse counts down, the animation holds one short of its last frame, the flight
// step and the contact dispatch, the draw with its sparks unless culled.
TEST_F(Satellites, HubFlightCountsTheFuseHoldsTheAnimationAndDraws) {
    set_count(1);
    for (uint32_t culled : {0u, 1u}) {
        SCOPED_TRACE(culled);
        const uint32_t r = grow(0, 5, sat_flight, 2);
        h.write8(r + sat::anim, 1);
        h.write16(r + sat::anim_frame, 44);
        forget();
        svc->answer(res_test_point_culled, {culled});
        call(sat_hub, {owner});
        EXPECT_EQ(byte(r, sat::timer), 1u);
        EXPECT_EQ(h.read16(r + sat::anim_frame), 44u);    // held at 43, then stepped to 44
        EXPECT_EQ(calls(sat_flight_step), 1u);
        EXPECT_EQ(calls(sat_contact), 1u);
        EXPECT_EQ(calls(sat_draw), culled ? 0u : 1u);
        EXPECT_EQ(calls(sat_sparks), culled ? 0u : 1u);
        EXPECT_EQ(h.calls_to(res_test_point_culled).at(0).arg(0), r + sat::pos);
    }
}

// A satellite whose stage a call has just cleared runs nothing more that frame: the spent fuse
// blasts once (no flight step, no contact dispatch with its second blast), the destroyed
// orbiting one is not launched.
TEST_F(Satellites, HubRunsNothingMoreOnARemovedSatellite) {
    set_count(1);
    {
        const uint32_t r = grow(0, 5, sat_flight, 0);
        link(r, contact_detonate);
        forget();
        call(sat_hub, {owner});
        EXPECT_EQ(calls(sat_detonate), 1u);
        EXPECT_EQ(svc->spheres.size(), 1u);
        EXPECT_EQ((std::vector<size_t>{calls(sat_flight_step), calls(sat_contact), calls(sat_anim_step), calls(sat_draw)}),
                  (std::vector<size_t>{0, 0, 0, 0}));
    }
    {
        const uint32_t r = grow(0, 5, sat_orbit, 0);
        put3(owner + actor_rec::pos, 0, 0, 0);
        set16(owner + actor_rec::heading, 0);
        set16(owner + actor_rec::wait, 4096);             // the satellite at heading 0 is on the line
        link(r, contact_destroy);
        forget();
        call(sat_hub, {owner});
        EXPECT_EQ(calls(sat_orbit_step), 1u);
        EXPECT_EQ(byte(r, sat::stage), 0u);
        EXPECT_EQ(calls(sat_launch_control), 0u);
        EXPECT_EQ(calls(sat_launch_control), 0u);
        EXPECT_EQ(byte(r, sat::state), sat_orbit);
        EXPECT_TRUE(loops_started(*svc).empty());
        EXPECT_EQ(calls(sat_anim_step), 0u);
    }
    {
        const uint32_t r = grow(0, 5, sat_flight, 5);     // hit in flight
        link(r, contact_destroy);
        forget();
        call(sat_hub, {owner});
        EXPECT_EQ(byte(r, sat::stage), 0u);
        EXPECT_EQ((std::vector<size_t>{calls(sat_flight_step), calls(sat_contact), calls(sat_anim_step)}),
                  (std::vector<size_t>{1, 1, 0}));
    }
}

}  // namespace
