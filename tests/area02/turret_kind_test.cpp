// The pop-up turret's update routine and its set-up and per-frame subroutines, in every
// carrier that holds them (area02, and area12's copy 0x1928 bytes lower), each loaded alone:
// one table of cases per routine, run over both.
#include <array>
#include <cstdint>
#include <vector>

#include "tests/area02/turret_fixture.h"
#include "tests/support/export_checks.h"

namespace turrettest {
namespace {

class TurretKind : public TurretTest, public testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override { load(GetParam()); }
    uint32_t record(unsigned i) const { return carrier.models + 112 * i; }
    // One frame of the update routine for actor a.
    void frame(uint32_t a) { h.call(at(turret_root), {a}); }
    std::vector<uint32_t> timer_args() const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->of(res_run_actor_timer)) v.push_back(c.args[1]);
        return v;
    }
};

std::string carrier_name(const testing::TestParamInfo<Carrier>& info) { return info.param.module; }

// ---- the set-up and per-frame subroutines ----

TEST_P(TurretKind, ModelSetupBindsTheFourRecordsThenRestartsTheShots) {
    uint32_t a = turret(2);
    h.write8(a + actor_rec::timer, 2);
    h.clear_records();
    h.call(at(turret_model_setup), {a});
    const auto binds = h.calls_to(carrier.slot_setup);
    ASSERT_EQ(binds.size(), 4u);
    const uint32_t ids[4] = {133, 134, 180, 135};
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(binds[i].arg(0), a);
        EXPECT_EQ(binds[i].arg(1), record(i));
        EXPECT_EQ(binds[i].arg(2), ids[i]);
    }
    const auto starts = h.calls_to(carrier.pool_start);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_GT(starts[0].seq, binds[3].seq);
    EXPECT_EQ(h.read8(a + actor_rec::timer), 0u) << "the rise starts again at phase 0";
    EXPECT_LT(h.writes_in(a + actor_rec::timer, a + actor_rec::timer + 1).at(0).seq, starts[0].seq);
}

TEST_P(TurretKind, ActivationTogglesOnEventOneWhileHitsAreLeft) {
    struct Case {
        uint8_t hits, event;
        uint32_t raised;
        bool toggles;
        uint16_t aux_after;
    };
    const Case cases[] = {
        {5, 1, 0, true, 7}, {5, 1, 1, true, 7}, {1, 1, 0, true, 7}, {5, 0, 0, false, 7}, {5, 4, 1, false, 7},
        {5, 2, 0, false, 7}, {0, 1, 0, false, 2}, {0, 0, 1, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hits " << int(c.hits) << " event " << int(c.event) << " raised " << c.raised);
        uint32_t a = turret(3, c.raised | 0x40000000, 3, 77);
        h.write8(a + actor_rec::hit_timer, c.hits);
        h.write8(a + actor_rec::event, c.event);
        h.write16(a + actor_rec::aux_count, 7);
        h.clear_records();
        h.call(at(turret_activation), {a});
        EXPECT_EQ(h.read16(a + actor_rec::aux_count), c.aux_after);
        EXPECT_EQ(h.read8(a + actor_rec::event), c.event) << "the update routine clears it";
        if (!c.toggles) {
            const size_t writes = h.writes_in(a, a + actor_rec::size).size();
            EXPECT_EQ(writes, c.hits == 0 ? 1u : 0u);
            EXPECT_EQ(h.read8(a + actor_rec::state), 3u);
            continue;
        }
        const uint32_t now = c.raised ^ 1;
        EXPECT_EQ(h.read32(a + actor_rec::flags), 0x40000008u | now);
        EXPECT_EQ(h.read8(a + actor_rec::state), 2u);
        EXPECT_EQ(h.read8(a + actor_rec::anim), now ? 0u : 1u);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), now ? first(0) : first(1));
    }
}

TEST_P(TurretKind, RecordTwoFollowsTheRaisedTurretAndStepsItsFrameWord) {
    struct Case {
        uint8_t state;
        uint16_t before, after;
    };
    const Case cases[] = {
        {5, 0, 4},  {5, 1, 4}, {5, 2, 3}, {5, 17, 18}, {5, 18, 4}, {5, 0xFFFF, 4},
        {3, 18, 0}, {3, 2, 3}, {3, 3, 0}, {6, 0xFFFF, 0}, {4, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " frame " << c.before);
        uint32_t a = turret(c.state, 1);
        h.write8(a + actor_rec::res_param2, 10);
        set_pos(a, 0x11111111, 0x22222222, -0x33333333);
        for (unsigned i = 0; i < 8; ++i) h.write8(a + actor_rec::work_vec + i, static_cast<uint8_t>(0xA1 + i));
        h.fill(record(2), 112, 0);
        h.write16(record(2) + model_rec::anim_frame, c.before);
        h.clear_records();
        h.call(at(turret_record2), {a});
        EXPECT_EQ(h.read16(record(2) + model_rec::anim_frame), c.after);
        EXPECT_EQ(h.read32(record(2) + model_rec::pos), 0x11111111u);
        EXPECT_EQ(h.read32(record(2) + model_rec::pos + 4), 0x22222222u);
        EXPECT_EQ(h.read32(record(2) + model_rec::pos + 8), static_cast<uint32_t>(-0x33333333));
        for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(h.read8(record(2) + model_rec::dir + i), 0xA1u + i);
        EXPECT_EQ(args(carrier.slot_draw, 0), (std::vector<uint32_t>{2}));
    }
}

TEST_P(TurretKind, RecordTwoStaysPutUnlessRaisedRisenAndWhole) {
    struct Case {
        const char* what;
        uint8_t res_param2;
        uint32_t raised;
        uint16_t aux;
        bool drawn;
    };
    const Case cases[] = {
        {"all set", 10, 1, 0, true},       {"aux_count 2", 1, 1, 2, true}, {"res_param2 0", 0, 1, 0, false},
        {"lowered", 10, 0, 0, false},      {"aux_count 1", 10, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t a = turret(3, c.raised);
        h.write8(a + actor_rec::res_param2, c.res_param2);
        h.write16(a + actor_rec::aux_count, c.aux);
        set_pos(a, 5, 6, 7);
        h.fill(record(2), 112, 0);
        h.write16(record(2) + model_rec::anim_frame, 2);
        h.clear_records();
        h.call(at(turret_record2), {a});
        EXPECT_EQ(h.calls_to(carrier.slot_draw).size(), c.drawn ? 1u : 0u);
        EXPECT_EQ(h.read16(record(2) + model_rec::anim_frame), c.drawn ? 3u : 2u);
        EXPECT_EQ(h.read32(record(2) + model_rec::pos), c.drawn ? 5u : 0u);
    }
}

TEST_P(TurretKind, MarkerSitsAboveTheAttachedObject) {
    struct Case {
        uint32_t flag, shown;
        uint16_t object_y;
        int16_t y;
    };
    const Case cases[] = {{0, 0, 0xFFF0, 224}, {1, 1, 100, 340}, {7, 1, 0x7FFF, -32529}, {0x80000000, 1, 0, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flag);
        uint32_t a = turret(3);
        set_pos(a, 0x12345, 999, -5);
        h.write16(kAttach + 2, c.object_y);
        svc->calls.clear();
        h.call(at(turret_marker), {a, c.flag});
        const auto m = svc->of(res_spawn_marker);
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].args[1], 2u);
        EXPECT_EQ(m[0].args[2], c.shown);
        EXPECT_EQ(m[0].points.at(0), (StageService::Point{0x2345, c.y, -5}));
    }
}

TEST_P(TurretKind, RefireDelayFromTheGroundDistance) {
    struct Case {
        int32_t dx, dz;
        uint32_t delay;
    };
    const Case cases[] = {{0, 0, 30},        {1023, 0, 30},  {1024, 0, 14},   {0, -2048, 28},    {3584, 0, 50},
                          {-4608, 0, 64},    {3000, 4000, 69}, {100000, 0, 1395}, {0, -1000000, 13950}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dz);
        uint32_t a = turret(4);
        set_pos(a, 0x40000, 123, -0x40000);
        set_player(0x40000 + c.dx, -999, -0x40000 + c.dz);
        h.clear_records();
        EXPECT_EQ(h.call(at(turret_refire_delay), {a}), c.delay);
        const auto len = h.calls_to(res_vector_length);
        ASSERT_EQ(len.size(), 1u);
        EXPECT_EQ(len[0].arg(0), static_cast<uint32_t>(c.dx));
        EXPECT_EQ(len[0].arg(1), 0u);
        EXPECT_EQ(len[0].arg(2), static_cast<uint32_t>(c.dz));
    }
}

// ---- the update routine ----

TEST_P(TurretKind, FirstCallSetsUpThenRunsTheFrame) {
    uint32_t a = svc->place(0, at(turret_root), {.state = 9, .y = 1234, .anim_table = anims_, .flags = 0xFFFFFFF7});
    h.write16(a + actor_rec::home + 2, static_cast<uint16_t>(-500));
    h.write16(a + actor_rec::spawn_param, 1);
    h.write8(a + actor_rec::work_de, 7);
    h.write8(a + actor_rec::res_param2, 7);
    h.write16(a + actor_rec::hit_class, 0x1111);
    h.clear_records();
    frame(a);
    EXPECT_EQ(h.read16(a + actor_rec::hit_class), 0u);
    EXPECT_EQ(h.read16(a + actor_rec::hit_class_b), 0xC101u);
    EXPECT_EQ(h.read8(a + actor_rec::hit_timer), 5u);
    EXPECT_EQ(h.read8(a + actor_rec::res_param2), 0u);
    EXPECT_EQ(h.read8(a + actor_rec::work_de), 0u);
    EXPECT_EQ(h.read16(a + actor_rec::radius), 250u);
    EXPECT_EQ(h.read16(a + actor_rec::height), 490u);
    EXPECT_EQ(h.read32(a + actor_rec::attach), svc->attach_base);
    EXPECT_EQ(h.read8(a + actor_rec::anim), 2u);
    EXPECT_EQ(h.read16(a + actor_rec::anim_frame), first(2));
    EXPECT_EQ(pos_y(a), -500) << "at the level of the home point it was given";
    EXPECT_EQ(home_y(a), -604) << "the home point 104 up";
    EXPECT_EQ(h.read8(a + actor_rec::state), 9u) << "the set-up leaves the state";
    const auto attach = svc->of(res_attach_actor_object);
    ASSERT_EQ(attach.size(), 1u);
    EXPECT_EQ(attach[0].args[1], 7u);
    EXPECT_EQ(attach[0].args[2], 217u);
    EXPECT_EQ(svc->of(res_enter_actor_state).size(), 1u);
    ASSERT_EQ(svc->of(res_actor_init_free).size(), 1u);
    EXPECT_EQ(svc->of(res_actor_init_free)[0].args[1], 1u);
    // the flags: read once, stored three times, then bit 3 after the model set-up returned
    const uint32_t cleared = (0xFFFFFFF7u & ~0x02009001u) | 0x01000000u;
    const auto stores = h.writes_in(a + actor_rec::flags, a + actor_rec::flags + 4);
    ASSERT_EQ(stores.size(), 4u);
    EXPECT_EQ(stores[0].value, cleared);
    EXPECT_EQ(stores[1].value, cleared);
    EXPECT_EQ(stores[2].value, cleared | 0x2000);
    EXPECT_EQ(stores[3].value, cleared | 0x2008);
    const auto radius = h.writes_in(a + actor_rec::radius, a + actor_rec::radius + 2);
    ASSERT_EQ(radius.size(), 1u);
    EXPECT_GT(radius[0].seq, stores[1].seq);
    EXPECT_LT(radius[0].seq, stores[2].seq);
    const auto setup = h.calls_to(at(turret_model_setup));
    ASSERT_EQ(setup.size(), 1u);
    EXPECT_LT(setup[0].return_seq, stores[3].seq);
    const auto begin = svc->of(res_actor_begin_frame);
    ASSERT_EQ(begin.size(), 1u) << "the frame follows on the same call";
    EXPECT_EQ(begin[0].args[1], 250u);
    EXPECT_EQ(h.calls_to(carrier.front_sphere).size(), 1u);
    EXPECT_EQ(h.calls_to(at(turret_record2)).size(), 1u);
    // a second call does not set up again
    frame(a);
    EXPECT_EQ(svc->of(res_attach_actor_object).size(), 1u);
    EXPECT_EQ(svc->of(res_actor_begin_frame).size(), 2u);
}

TEST_P(TurretKind, NoSpawnParameterNoFreeInit) {
    uint32_t a = svc->place(0, at(turret_root), {.state = 9, .anim_table = anims_});
    frame(a);
    EXPECT_TRUE(svc->of(res_actor_init_free).empty());
    EXPECT_EQ(h.read32(a + actor_rec::flags) & 8, 8u);
}

TEST_P(TurretKind, StatesOutsideTwoToSevenRunNoCase) {
    for (uint8_t state : {0, 1, 8, 255}) {
        SCOPED_TRACE(int(state));
        uint32_t a = turret(state);
        h.write8(a + actor_rec::event, 4);
        svc->calls.clear();
        h.clear_records();
        frame(a);
        EXPECT_EQ(h.read8(a + actor_rec::event), 0u);
        EXPECT_EQ(h.read8(a + actor_rec::state), state);
        EXPECT_EQ(args(carrier.front_sphere, 0), (std::vector<uint32_t>{a}));
        EXPECT_EQ(args(carrier.slot_draw, 0), (std::vector<uint32_t>{0, 1}));
        EXPECT_EQ(args(at(turret_record2), 0), (std::vector<uint32_t>{a}));
        EXPECT_TRUE(svc->of(res_run_actor_timer).empty());
        EXPECT_TRUE(svc->of(res_spawn_marker).empty());
    }
}

TEST_P(TurretKind, AHandledHitSkipsActivationCaseAndSphere) {
    uint32_t a = turret(3, 1);
    h.write8(a + actor_rec::event, 1);
    h.stand_in_value(at(turret_hit_response), 1, "hit response");
    h.clear_records();
    frame(a);
    EXPECT_EQ(h.read8(a + actor_rec::event), 1u) << "kept for the next frame";
    EXPECT_TRUE(h.calls_to(at(turret_activation)).empty());
    EXPECT_TRUE(h.calls_to(carrier.front_sphere).empty());
    EXPECT_TRUE(svc->of(res_turn_actor_toward).empty());
    EXPECT_EQ(args(carrier.slot_draw, 0), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(h.calls_to(at(turret_record2)).size(), 1u);
    EXPECT_EQ(h.read8(a + actor_rec::state), 3u);
}

TEST_P(TurretKind, LoweredStateTwoRepeatsThePoseAndStopsOnlyARealHandle) {
    struct Case {
        uint8_t sound;
        std::vector<uint32_t> stops;
    };
    const Case cases[] = {{0xFF, {}}, {3, {3}}, {0x80, {0xFFFFFF80}}, {0x7F, {0x7F}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.sound));
        uint32_t a = turret(2);
        h.write16(a + actor_rec::home + 2, static_cast<uint16_t>(-604));
        h.write8(a + actor_rec::sound, c.sound);
        h.write8(a + actor_rec::res_param2, 10);
        h.write8(a + actor_rec::work_de, 3);
        h.write8(a + actor_rec::timer, 2);
        set_pos(a, 0, -900, 0);
        svc->calls.clear();
        h.clear_records();
        frame(a);
        frame(a);
        std::vector<uint32_t> stops;
        for (const auto& s : svc->of(res_stop_loop_sound)) stops.push_back(s.args[0]);
        EXPECT_EQ(stops, c.stops) << "the second frame finds -1";
        EXPECT_EQ(h.read8(a + actor_rec::sound), 0xFFu);
        EXPECT_EQ(pos_y(a), -500);
        EXPECT_EQ(h.read8(a + actor_rec::res_param2), 0u);
        EXPECT_EQ(h.read8(a + actor_rec::work_de), 0u);
        EXPECT_EQ(h.calls_to(at(turret_model_setup)).size(), 2u);
        EXPECT_EQ(svc->of(res_enter_actor_state).size(), 2u);
        EXPECT_EQ(h.read8(a + actor_rec::state), 2u);
        EXPECT_TRUE(h.calls_to(at(turret_rise_step)).empty());
    }
}

TEST_P(TurretKind, RaisedStateTwoWaitsForTheRise) {
    uint32_t a = turret(2, 1, 0, 50);
    h.stand_in_values(at(turret_rise_step), {0, 1}, "rise step");
    frame(a);
    EXPECT_EQ(h.read8(a + actor_rec::state), 2u);
    EXPECT_TRUE(svc->of(res_run_actor_timer).empty());
    frame(a);
    EXPECT_EQ(h.read8(a + actor_rec::state), 3u);
    EXPECT_EQ(h.read8(a + actor_rec::anim), 0u);
    EXPECT_EQ(h.read16(a + actor_rec::anim_frame), first(0));
    EXPECT_EQ(timer_args(), (std::vector<uint32_t>{15}));
    EXPECT_EQ(args(at(turret_rise_step), 0), (std::vector<uint32_t>{a, a}));
}

TEST_P(TurretKind, WatchingTurnsShowsTheMarkerAndLooksOnceTheCountdownIsOut) {
    struct Case {
        uint8_t countdown;
        uint32_t in_view;
        bool looks;
        uint8_t state_after;
    };
    const Case cases[] = {{5, 1, false, 3}, {2, 1, false, 3}, {1, 0, true, 3}, {1, 1, true, 4}, {0, 1, true, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "countdown " << int(c.countdown) << " in view " << c.in_view);
        uint32_t a = turret(3, 1, 0, 9);
        set_pos(a, 0x10000 + 200, 0, 300);
        set_player(1000, 50, 0x70000 - 500);
        h.write16(a + actor_rec::turn_rate, 91);
        h.write8(a + actor_rec::hit_count, c.countdown);
        svc->calls.clear();
        h.clear_records();
        svc->answer(res_test_player_in_view, {c.in_view});
        frame(a);
        svc->answers.clear();
        const auto turns = svc->of(res_turn_actor_toward);
        ASSERT_EQ(turns.size(), 1u);
        EXPECT_EQ(turns[0].args[1], 800u);
        EXPECT_EQ(turns[0].args[2], static_cast<uint32_t>(-800));
        EXPECT_EQ(turns[0].args[3], 0u);
        EXPECT_EQ(turns[0].args[4], 91u);
        EXPECT_EQ(args(at(turret_marker), 1), (std::vector<uint32_t>{0}));
        EXPECT_EQ(timer_args(), (std::vector<uint32_t>{0xFFFFFFFF})) << "stepped only";
        const auto looks = svc->of(res_test_player_in_view);
        ASSERT_EQ(looks.size(), c.looks ? 1u : 0u);
        if (c.looks) {
            EXPECT_EQ(looks[0].args[1], 90u);
            EXPECT_EQ(looks[0].args[2], 0xB50u);
            EXPECT_EQ(looks[0].args[3], 0x1200u);
        }
        EXPECT_EQ(h.read8(a + actor_rec::state), c.state_after);
        if (c.state_after == 4) {
            EXPECT_EQ(h.read8(a + actor_rec::anim), 3u);
            EXPECT_EQ(h.read16(a + actor_rec::anim_frame), first(3));
        }
    }
}

TEST_P(TurretKind, FiringLobsOnFramePlusFifteenAndEndsWithTheDelay) {
    struct Case {
        uint16_t frame;
        bool lobs;
        uint8_t state_after;
    };
    const Case cases[] = {{first(3) + 14, false, 4}, {first(3) + 15, true, 4}, {first(3) + 16, false, 4},
                          {last(3) - 1, false, 4},   {last(3), false, 3},      {0xFFFF, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        uint32_t a = turret(4, 1, 3, c.frame);
        set_pos(a, 0, 0, 0);
        set_player(1024, 0, 0);
        svc->calls.clear();
        h.clear_records();
        frame(a);
        EXPECT_EQ(svc->of(res_turn_actor_toward).size(), 1u);
        EXPECT_EQ(args(at(turret_marker), 1), (std::vector<uint32_t>{1})) << "every frame of the state";
        const auto lobs = h.calls_to(carrier.launch);
        ASSERT_EQ(lobs.size(), c.lobs ? 1u : 0u);
        if (c.lobs) {
            EXPECT_EQ(lobs[0].arg(0), a);
            EXPECT_EQ(lobs[0].arg(1), 0u);
            EXPECT_EQ(lobs[0].arg(2), 200u);
            EXPECT_EQ(lobs[0].arg(3), 450u);
            EXPECT_EQ(lobs[0].arg(4), 0u);
        }
        EXPECT_EQ(h.read8(a + actor_rec::state), c.state_after);
        if (c.state_after == 3) {
            EXPECT_EQ(h.read8(a + actor_rec::anim), 0u);
            EXPECT_EQ(h.read16(a + actor_rec::anim_frame), first(0));
            EXPECT_EQ(timer_args(), (std::vector<uint32_t>{14})) << "the delay for 1024 units";
        } else {
            EXPECT_TRUE(timer_args().empty());
        }
    }
}

TEST_P(TurretKind, RecoilWaitsForTheLastFrame) {
    struct Case {
        uint16_t frame;
        uint8_t state_after;
    };
    const Case cases[] = {{first(4), 5}, {last(4) - 1, 5}, {last(4), 3}, {last(4) + 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        uint32_t a = turret(5, 1, 4, c.frame);
        svc->calls.clear();
        frame(a);
        EXPECT_EQ(h.read8(a + actor_rec::state), c.state_after);
        if (c.state_after == 3) {
            EXPECT_EQ(h.read8(a + actor_rec::anim), 0u);
            EXPECT_EQ(h.read16(a + actor_rec::anim_frame), first(0));
            EXPECT_EQ(timer_args(), (std::vector<uint32_t>{0}));
        } else {
            EXPECT_TRUE(timer_args().empty());
        }
    }
}

TEST_P(TurretKind, FallingLandsOnceBelowItsLandingLevel) {
    struct Case {
        int16_t vel;
        int32_t y;
        int16_t vel_after;
        int32_t y_after;
        bool lands;
    };
    // home y -604: the landing level is -504
    const Case cases[] = {
        {-90, -500, -83, -583, false},
        {0, -511, 7, -504, false},
        {0, -510, 7, -504, true},
        {100, -600, 107, -504, true},
        {0x7FFC, 0, -32765, -32765, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vel << " at " << c.y);
        uint32_t a = turret(6, 0, 1, first(1));
        h.write16(a + actor_rec::home + 2, static_cast<uint16_t>(-604));
        h.write16(a + actor_rec::vel + 2, static_cast<uint16_t>(c.vel));
        h.write16(a + actor_rec::work_d4, 0xFFFE);
        h.write16(a + actor_rec::work_d4 + 2, 7);
        set_pos(a, 0x10000 + 12, c.y, -40);
        svc->calls.clear();
        svc->stage->calls.clear();
        h.clear_records();
        frame(a);
        EXPECT_EQ(static_cast<int16_t>(h.read16(a + actor_rec::vel + 2)), c.vel_after);
        EXPECT_EQ(pos_y(a), c.y_after);
        EXPECT_EQ(h.read16(a + actor_rec::work_d4), 3u);
        EXPECT_EQ(h.read16(a + actor_rec::work_d4 + 2), 12u);
        EXPECT_EQ(h.read16(a + actor_rec::aux_count), 2u);
        EXPECT_EQ(args(carrier.burst, 0), (std::vector<uint32_t>{a}));
        ASSERT_EQ(svc->of(res_step_actor_anim_to).size(), 1u);
        EXPECT_EQ(svc->of(res_step_actor_anim_to)[0].args[1], last(1));
        EXPECT_EQ(h.read8(a + actor_rec::state), c.lands ? 7u : 6u);
        EXPECT_EQ(sounds(), c.lands ? std::vector<uint32_t>{77} : std::vector<uint32_t>{});
        const auto xyz = svc->stage->of(res_spawn_effect_xyz);
        ASSERT_EQ(xyz.size(), c.lands ? 1u : 0u);
        if (c.lands) {
            EXPECT_EQ(xyz[0].args[0], 12u);
            EXPECT_EQ(xyz[0].args[1], static_cast<uint32_t>(-504));
            EXPECT_EQ(xyz[0].args[2], static_cast<uint32_t>(-40));
        }
    }
}

TEST_P(TurretKind, WreckSmokesOnFiveFramesOfTwenty) {
    struct Case {
        uint32_t frame_count;
        uint16_t seed;   // gv_rand_seed before: 0 gives 1 (bits 8-11 clear: the sound), 0x33 gives 0x100
        bool smokes, sound;
    };
    const Case cases[] = {{0, 0, true, true},     {4, 0x33, true, false}, {5, 0, false, false},
                          {19, 0, false, false},  {20, 0, true, true},    {0xFFFFFFF0, 0x33, true, false},
                          {0xFFFFFFFF, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame_count);
        uint32_t a = turret(7, 0, 1, first(1));
        set_pos(a, 0x10000 + 1000, 2000, -3000);
        h.write32(kFrameCount, c.frame_count);
        const uint16_t seed2 = 0x1234;
        h.write16(gv_rand_seed2, seed2);
        h.write16(gv_rand_seed, c.seed);
        svc->calls.clear();
        svc->effects->spawned.clear();
        frame(a);
        EXPECT_EQ(h.read16(a + actor_rec::aux_count), 2u);
        EXPECT_EQ(svc->of(res_step_actor_anim_to).at(0).args[1], last(1));
        if (!c.smokes) {
            EXPECT_TRUE(svc->effects->spawned.empty());
            EXPECT_TRUE(svc->of(res_start_area_effect).empty());
            EXPECT_EQ(h.read16(gv_rand_seed2), seed2);
            EXPECT_EQ(h.read16(gv_rand_seed), c.seed);
            EXPECT_TRUE(sounds().empty());
            continue;
        }
        uint16_t s = seed2;
        int r[3];
        for (int& v : r) {
            s = static_cast<uint16_t>(s * 5 + 1);
            v = s >> 8;
        }
        EXPECT_EQ(h.read16(gv_rand_seed2), s);
        ASSERT_EQ(svc->effects->spawned.size(), 1u);
        EXPECT_EQ(svc->effects->spawned[0],
                  (EffectService::Effect{7, static_cast<int16_t>(1000 + 2 * (r[0] - 128)),
                                         static_cast<int16_t>(2000 - r[1] - 300),
                                         static_cast<int16_t>(-3000 + 2 * (r[2] - 128))}));
        const auto area = svc->of(res_start_area_effect);
        ASSERT_EQ(area.size(), 1u);
        EXPECT_EQ(area[0].args[0], a + actor_rec::pos);
        EXPECT_EQ(area[0].args[1], 1u);
        EXPECT_EQ(area[0].args[2], 0u);
        EXPECT_EQ(area[0].args[3], 256u);
        EXPECT_EQ(h.read16(gv_rand_seed), static_cast<uint16_t>(c.seed * 5 + 1));
        EXPECT_EQ(sounds(), c.sound ? std::vector<uint32_t>{91} : std::vector<uint32_t>{});
    }
}

TEST_P(TurretKind, EachCaseIsResumedFromTheStateTable) {
    // The table word is the next pc, whatever the state: state 3's word sent to the wreck's
    // case runs the wreck, and a word that is none of the cases is left for with the frame
    // as it stands (the code there ends the frame at the front sphere).
    constexpr uint32_t elsewhere = 0x80170100;
    uint32_t reached_s0 = 0, reached_sp = 0;
    int reached = 0;
    h.stand_in(elsewhere, [&](Host& host) {
        ++reached;
        reached_s0 = host.reg(reg::s0);
        reached_sp = host.reg(reg::sp);
        host.jump(at(turret_root + 0x59C));
    }, "elsewhere");
    struct Case {
        uint32_t word;
        bool wreck;   // else the word is none of the cases
    };
    for (const Case c : {Case{at(turret_case_wreck), true}, Case{elsewhere, false}}) {
        SCOPED_TRACE(hex8(c.word));
        h.clear_records();
        svc->calls.clear();
        reached = 0;
        uint32_t a = turret(3, 0, 1, first(1));
        h.write16(a + actor_rec::aux_count, 7);
        h.write32(carrier.state_table + 4, c.word);
        h.write32(kFrameCount, 7);
        frame(a);
        EXPECT_TRUE(svc->of(res_turn_actor_toward).empty()) << "not the watching case";
        EXPECT_TRUE(svc->of(res_run_actor_timer).empty());
        EXPECT_EQ(h.read16(a + actor_rec::aux_count), c.wreck ? 2u : 7u);
        EXPECT_EQ(svc->of(res_step_actor_anim_to).size(), c.wreck ? 1u : 0u);
        EXPECT_EQ(reached, c.wreck ? 0 : 1);
        if (!c.wreck) {
            EXPECT_EQ(reached_s0, a);
            EXPECT_EQ(reached_sp, kDefaultStackTop - 48);
        }
        EXPECT_EQ(args(carrier.front_sphere, 0), (std::vector<uint32_t>{a}));
        EXPECT_EQ(args(carrier.slot_draw, 0), (std::vector<uint32_t>{0, 1}));
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, TurretKind, testing::ValuesIn(kCarriers), carrier_name);

// What each carrier exports of the kind: the plain entries with the wrappers of their return
// points, area12's at the same distances as area02's.
TEST(TurretExports, PlainEntriesAndWrappers) {
    const ExportedRoutine routines[] = {
        {turret_model_setup, {0x8013FDB4, 0x8013FDC4, 0x8013FDD4, 0x8013FDE4, 0x8013FDEC}},
        {turret_record2, {0x8014017C}},
        {turret_activation, {}},
        {turret_marker, {0x801404DC}},
        {turret_refire_delay, {0x80140520}},
        {turret_root,
         {0x80140884, 0x80140890, 0x801408AC, 0x801408DC, 0x801408F8, 0x80140900, 0x80140910, 0x80140D80, 0x80140D88,
          0x80140D90, 0x80140D98}},
    };
    for (const Carrier& c : kCarriers) {
        Host h;
        const Module& m = h.load(std::string(PSX_MODULE_DIR) + "/" + c.module + ".so");
        for (const ExportedRoutine& r : routines) {
            SCOPED_TRACE(testing::Message() << c.module << " " << hex8(r.plain - c.shift));
            ExportedRoutine shifted{r.plain - c.shift, {}};
            for (uint32_t w : r.wrappers) shifted.wrappers.push_back(w - c.shift);
            expect_exports(m, shifted);
        }
    }
}

// The bodies behind each carrier's wrappers resume at the block starts their entries reach,
// and refuse their routine's start, the state cases (the plain routine's dispatch reaches
// them) and pcs inside a block.
class TurretBodies : public TurretTest, public testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override { load(GetParam()); }
};

TEST_P(TurretBodies, ResumeAtBlockStartsOnly) {
    struct Case {
        uint32_t wrapper, pc;
        bool accepted;
    };
    const Case cases[] = {
        {0x80140884, turret_root, false},          {0x80140884, turret_case_lowered_or_rising, false},
        {0x80140884, turret_case_wreck, false},    {0x80140884, 0x80140D98, true},
        {0x80140884, 0x80140800, false},           {0x8013FF64, turret_rise_step, false},
        {0x8013FF64, 0x80140090, true},            {0x801402D0, 0x80140428, true},
        {0x801402D0, turret_hit_response, false},  {0x8014017C, 0x80140170, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << hex8(c.wrapper) << " at " << hex8(c.pc));
        expect_body_entry(at(c.wrapper), at(c.pc), c.accepted);
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, TurretBodies, testing::ValuesIn(kCarriers), carrier_name);

}  // namespace
}  // namespace turrettest
