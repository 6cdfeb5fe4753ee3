// The firing emplacement's routines one call at a time: the set-up, the contact test, the
// range test, the shot, each state's case and the dispatch through the overlay's table.
#include <cstdint>
#include <vector>

#include "tests/area03/emplacement_fixture.h"
#include "tests/support/export_checks.h"

namespace emplacetest {
namespace {

TEST_F(EmplacementTest, ExportsTheirReturnPointsAndCases) {
    expect_exports(*mod, {point_ahead, {}});
    expect_exports(*mod, {muzzle_step, {0x801404C4, 0x801404D0, 0x80140514, 0x80140530, 0x80140560}});
    expect_exports(*mod, {emplacement_shot, {0x801405F8, 0x80140654, 0x80140674, 0x80140680}});
    expect_exports(*mod, {emplacement_range_test, {0x80140720}});
    expect_exports(*mod, {emplacement_contact, {0x80140760, 0x80140790, 0x80140798, 0x801407E0, 0x801407EC}});
    expect_exports(*mod, {emplacement_root,
                          {0x80140894, 0x801408C4, 0x801408CC, 0x801408DC, 0x80140910, 0x80140918, 0x80140940,
                           0x8014098C, 0x80140994, 0x801409A4, 0x801409AC, 0x801409B8, 0x801409C8, 0x801409DC,
                           0x801409E4, 0x801409F0, 0x80140A00, 0x80140A18, 0x80140A48, 0x80140A50}});
}

TEST_F(EmplacementTest, BodiesResumeAtTheirEntriesAndLaterBlocksOnly) {
    struct Case {
        uint32_t wrapper, pc;
        bool accepted;
    };
    const Case cases[] = {
        {0x801404C4, 0x801404E4, true},  {0x801404C4, 0x8014050C, true},  {0x801404C4, 0x80140578, true},
        {0x801404C4, 0x8014057C, true},  {0x801404C4, 0x80140584, true},  {0x801404C4, 0x8014051C, false},
        {0x801404C4, 0x8014041C, false}, {0x801404C4, muzzle_step, false}, {0x80140894, 0x801408B8, true},
        {0x80140894, emplacement_root, false}, {0x80140894, 0x80140A8C, true}, {0x80140720, emplacement_range_test, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.pc));
        expect_body_entry(c.wrapper, c.pc, c.accepted);
    }
}

TEST_F(EmplacementTest, SetUpWritesItsFieldsResetsThePlumesAndRunsTheFirstFrame) {
    struct Case {
        uint32_t flags, after;
    };
    const Case cases[] = {
        {0x00000000, 0x02800008},
        {0x03C01000, 0x02800008},   // bits 12, 22, 24 cleared, 23 and 25 set
        {0xFFFFFFF7, 0xFEBFEFFF},   // every other bit kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.flags));
        h.clear_records();
        svc->calls.clear();
        h.write32(a + actor_rec::flags, c.flags);
        h.write8(a + actor_rec::state, 4);
        h.write32(gv_plumes + 2 * plume_rec::size + plume_rec::life, 3);
        svc->otherwise[res_test_player_near_point] = 1;   // out of range
        h.call(emplacement_root, {a});
        EXPECT_EQ(h.read32(a + actor_rec::flags), c.after);
        std::vector<uint32_t> stores;
        for (const WriteRecord& w : h.writes_in(a + actor_rec::flags, a + actor_rec::flags + 4)) stores.push_back(w.value);
        const uint32_t s1 = (c.flags & 0xFF3FFFFF) | 0x00800000, s2 = s1 & ~0x1000u, s3 = (s2 & 0xFCFFFFFF) | 0x02000000;
        EXPECT_EQ(stores, (std::vector<uint32_t>{s1, s2, s3, s3 | 8})) << "three stores, then bit 3 after the pool";
        EXPECT_EQ(h.read16(a + actor_rec::shadow_size), 100u);
        EXPECT_EQ(h.read16(a + actor_rec::turn_rate), 91u);
        EXPECT_EQ(h.read16(a + actor_rec::radius), 200u);
        EXPECT_EQ(h.read16(a + actor_rec::height), 200u);
        EXPECT_EQ(h.read8(a + actor_rec::res_param3), 4u);
        EXPECT_EQ(h.read8(a + actor_rec::res_param2), 6u);
        EXPECT_EQ(state(), 1u);
        EXPECT_EQ(anim(), 0u);
        EXPECT_EQ(frame(), first(0));
        EXPECT_EQ(h.read32(gv_plumes + 2 * plume_rec::size + plume_rec::life), 0u) << "the pool reset";
        expect_calls(h.calls(), {{plume_setup},
                                 {res_register_routine, {plume_routine}},
                                 {res_actor_begin_frame, {a, 200}},
                                 {emplacement_contact, {a}},
                                 {emplacement_aim, {a}},
                                 {res_normalize_vector},
                                 {emplacement_range_test, {a}},
                                 {res_test_player_near_point}});
    }
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{plume_routine}));
}

TEST_F(EmplacementTest, ASetUpRecordSkipsTheSetUpAndTheBeginFrameTakesItsRadius) {
    set_up_in(1);
    h.write16(a + actor_rec::radius, 0xFFFB);
    h.write32(gv_plumes + plume_rec::life, 2);
    svc->otherwise[res_test_player_near_point] = 1;
    h.call(emplacement_root, {a});
    EXPECT_TRUE(h.calls_to(plume_setup).empty());
    EXPECT_TRUE(svc->registered.empty());
    EXPECT_EQ(h.read32(gv_plumes + plume_rec::life), 2u);
    expect_calls(h.calls_to(res_actor_begin_frame), {{res_actor_begin_frame, {a, 0xFFFFFFFB}}});
    EXPECT_EQ(h.read16(a + actor_rec::shadow_size), 0u);
    EXPECT_EQ(h.read32(a + actor_rec::flags), 8u);
}

// The work vector toward the player, written every frame by the aim.
TEST_F(EmplacementTest, EveryFrameAimsAtThePlayer) {
    set_up_in(7);
    set_player(1000, -200, 3000 + 77);
    h.call(emplacement_root, {a});
    EXPECT_EQ(h.read16(a + actor_rec::work_vec), 0u);
    EXPECT_EQ(h.read16(a + actor_rec::work_vec + 4), 4096u);
}

TEST_F(EmplacementTest, ContactsOfKind11AreAnsweredByStateAndBodyClass) {
    struct Case {
        const char* what;
        uint32_t kind;
        uint8_t state;
        uint16_t cls;
        uint32_t v0;
        bool idle, burst;
    };
    const Case cases[] = {
        {"kind 10", 10, 1, 0x0100, 0, false, false},
        {"kind 12", 12, 1, 0x0100, 0, false, false},
        {"kind 0", 0, 3, 0x0100, 0, false, false},
        {"closed, class 0x07FF", 11, 1, 0x07FF, 0, false, true},
        {"closed, class 0x0800", 11, 1, 0x0800, 1, true, false},
        {"closed, class 0x08FF", 11, 1, 0x08FF, 1, true, false},
        {"closed, class 0x0900", 11, 1, 0x0900, 0, false, true},
        {"closed, class 0xF800", 11, 1, 0xF800, 0, false, true},
        {"opening", 11, 2, 0x0100, 1, true, false},
        {"charging", 11, 3, 0x0100, 1, true, false},
        {"closing", 11, 5, 0x0100, 1, true, false},
        {"state 0", 11, 0, 0x0100, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        svc->calls.clear();
        svc->stage->calls.clear();
        link(c.kind);
        h.write8(a + actor_rec::state, c.state);
        set_body(1100, -300, 2900, c.cls);
        h.set_reg(reg::s0, 0x1234);
        EXPECT_EQ(h.call(emplacement_contact, {a}), c.v0);
        EXPECT_EQ(h.calls_to(res_find_body).size(), c.kind == 11 ? 1u : 0u);
        if (c.kind == 11) {
            EXPECT_EQ(h.calls_to(res_find_body)[0].a[0], kBodyId) << "bits 0-11 of the link";
        }
        EXPECT_EQ(svc->of(res_return_actor_idle).size(), c.idle ? 1u : 0u);
        EXPECT_EQ(svc->of(res_reset_actor_action).size(), c.idle ? 1u : 0u);
        EXPECT_EQ(svc->of(res_spawn_actor_burst_b).size(), c.burst ? 1u : 0u);
        EXPECT_EQ(sounds(), c.burst ? std::vector<uint32_t>{103} : std::vector<uint32_t>{});
        if (c.idle) {
            expect_calls(h.calls(), {{res_find_body}, {res_return_actor_idle, {a}}, {res_reset_actor_action, {a}}});
        }
        EXPECT_EQ(h.reg(reg::s0), 0x1234u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(EmplacementTest, TheBurstPointsAtTheBodyWithYReversedEachDifferenceKeptTo16Bits) {
    struct Case {
        int32_t bx, by, bz;
        int32_t ax, ay, az;
        int16_t dx, dy, dz;
    };
    const Case cases[] = {
        {1100, -300, 2900, 1000, -200, 3000, 100, 100, -100},
        {0x7FFF, 0, 0, -1, 0, 0, -32768, 0, 0},
        {0, 0x8000, 0x18000, 0, 0x10000, 0, 0, -32768, -32768},
        {0x12345, -5, 70000, 0x2345, 5, 4464, 0, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bx);
        svc->calls.clear();
        link(11);
        h.write8(a + actor_rec::state, 1);
        h.write32(a + actor_rec::pos, static_cast<uint32_t>(c.ax));
        h.write32(a + actor_rec::pos + 4, static_cast<uint32_t>(c.ay));
        h.write32(a + actor_rec::pos + 8, static_cast<uint32_t>(c.az));
        set_body(c.bx, c.by, c.bz, 0x0101);
        EXPECT_EQ(h.call(emplacement_contact, {a}), 0u);
        const auto bursts = svc->of(res_spawn_actor_burst_b);
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_EQ(bursts[0].args[0], a);
        EXPECT_EQ(bursts[0].args[1], static_cast<uint32_t>(int32_t{c.dx})) << "sign-extended";
        EXPECT_EQ(bursts[0].args[2], static_cast<uint32_t>(int32_t{c.dy}));
        EXPECT_EQ(bursts[0].args[3], static_cast<uint32_t>(int32_t{c.dz}));
    }
}

TEST_F(EmplacementTest, RangeTestAsksAboutTheHomePointAndAnswersOneForZero) {
    struct Case {
        uint32_t answer, v0;
    };
    const Case cases[] = {{0, 1}, {1, 0}, {0x80000000, 0}, {0xFFFFFFFF, 0}};
    h.write16(a + actor_rec::home, 0x8001);
    h.write16(a + actor_rec::home + 4, 0x7FFF);
    h.write32(a + actor_rec::pos + 4, 0x00012345);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        h.clear_records();
        svc->answer(res_test_player_near_point, {c.answer});
        EXPECT_EQ(h.call(emplacement_range_test, {a}), c.v0);
        expect_calls(h.calls_to(res_test_player_near_point),
                     {{res_test_player_near_point, {a, 0xFFFF8001, 0x00012345, 0x7FFF, 0x800}}});
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The shot vector: toward 52 units above the player, normalised, then each component / 16
// toward zero; the effect along the aim vector.
TEST_F(EmplacementTest, TheShotDividesTheNormalisedVectorBy16TowardZero) {
    struct Case {
        int32_t px, py, pz;            // the player (the actor at 1000, -200, 3000)
        int16_t in[3];                 // what res_normalize_vector is handed
        int16_t unit[3];               // what it answers
        int16_t shot[3];
    };
    const Case cases[] = {
        {1000, -200, 5000, {0, -52, 2000}, {-17, 17, -16}, {-1, 1, -1}},
        {1100, 0, 3000, {100, 148, 0}, {-15, 15, 0}, {0, 0, 0}},
        {1000 + 0x8000, -200, 3000 - 0x8000, {-32768, -52, -32768}, {4096, -4096, -1}, {256, -256, 0}},
        {0x10000 + 1001, -200 + 52, 3001, {1, 0, 1}, {-32768, 32767, 31}, {-2048, 2047, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.px);
        svc->calls.clear();
        svc->stage->calls.clear();
        set_player(c.px, c.py, c.pz);
        int16_t seen[3] = {};
        uint32_t in_at = 0, out_at = 0;
        h.stand_in(
            res_normalize_vector,
            [&](Host& host) {
                in_at = host.arg(0);
                out_at = host.arg(1);
                for (unsigned i = 0; i < 3; ++i) {
                    seen[i] = static_cast<int16_t>(host.read16(in_at + 2 * i));
                    host.write16(out_at + 2 * i, static_cast<uint16_t>(c.unit[i]));
                }
            },
            "res_normalize_vector");
        h.write16(a + actor_rec::vel, 11);
        h.write16(a + actor_rec::vel + 2, 22);
        h.write16(a + actor_rec::vel + 4, 33);
        h.write16(a + actor_rec::work_vec, 0x1000);
        h.call(emplacement_shot, {a});
        for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(seen[i], c.in[i]) << i;
        EXPECT_EQ(in_at, out_at);
        const auto particles = svc->of(res_actor_emit_particles);
        ASSERT_EQ(particles.size(), 1u);
        EXPECT_EQ(particles[0].args[0], a + actor_rec::vel);
        EXPECT_EQ(particles[0].args[1], a);
        EXPECT_EQ(particles[0].args[2], 2u);
        EXPECT_EQ(particles[0].args[3], in_at);
        ASSERT_EQ(particles[0].points.size(), 2u);
        EXPECT_EQ(particles[0].points[0], (ActorService::Point{11, 22, 33})) << "from the muzzle point";
        EXPECT_EQ(particles[0].points[1], (ActorService::Point{c.shot[0], c.shot[1], c.shot[2]}));
        const auto effects = svc->stage->of(res_emit_effect);
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].args[0], a + actor_rec::vel);
        EXPECT_EQ(effects[0].args[1], gv_emplacement_shot_effect);
        EXPECT_EQ(effects[0].args[2], 1u);
        EXPECT_EQ(effects[0].args[3], 0u);
        EXPECT_EQ(effects[0].args[4], a + actor_rec::work_vec);
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{160}));
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(EmplacementTest, EachStateCaseMovesOnAsItsTestsAnswer) {
    struct Case {
        const char* what;
        uint8_t state, anim;
        uint16_t frame;
        uint8_t level;                 // byte +0xC9: the timer's countdown and the effect level
        uint32_t near;                 // res_test_player_near_point: 0 = in range
        uint8_t to_state, to_anim;
        uint16_t to_frame;
        std::vector<uint32_t> sounds;
        std::vector<int32_t> timers;
    };
    const Case cases[] = {
        {"closed, out of range", 1, 0, 7, 0, 1, 1, 0, 7, {}, {}},
        {"closed, in range: opens", 1, 0, 7, 0, 0, 2, 1, first(1), {92}, {}},
        {"opening, one frame before the last", 2, 1, last(1) - 1, 0, 0, 2, 1, last(1) - 1, {}, {}},
        {"opening, at the last frame", 2, 1, last(1), 0, 0, 3, 2, first(2), {}, {144}},
        {"opening, past it (unsigned)", 2, 1, 0x8000, 0, 0, 3, 2, first(2), {}, {144}},
        {"charging, time left", 3, 2, 9, 70, 0, 3, 2, 9, {}, {-1}},
        {"charging, time out: the shot", 3, 2, 9, 2, 0, 4, 2, 9, {160}, {-1, 30}},
        {"pause, time left", 4, 2, 9, 5, 0, 4, 2, 9, {}, {-1}},
        {"pause over, in range: charges again", 4, 2, 9, 1, 0, 3, 2, 9, {}, {-1, 144}},
        {"pause over, out of range: closes", 4, 2, 9, 1, 1, 5, 3, first(3), {92}, {-1}},
        {"closing, one frame before the last", 5, 3, last(3) - 1, 0, 1, 5, 3, last(3) - 1, {}, {}},
        {"closing, at the last frame", 5, 3, last(3), 0, 1, 1, 0, first(0), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        svc->calls.clear();
        h.clear_records();
        set_up_in(c.state, c.anim, c.frame);
        h.write8(a + actor_rec::hit_count, c.level);
        svc->otherwise[res_test_player_near_point] = c.near;
        h.call(emplacement_root, {a});
        EXPECT_EQ(state(), c.to_state);
        EXPECT_EQ(anim(), c.to_anim);
        EXPECT_EQ(frame(), c.to_frame);
        EXPECT_EQ(sounds(), c.sounds);
        EXPECT_EQ(timers(), c.timers);
        EXPECT_EQ(h.calls_to(point_ahead).size(), c.state == 3 ? 1u : 0u);
        EXPECT_EQ(h.calls_to(muzzle_step).size(), c.state == 3 ? 1u : 0u);
        EXPECT_EQ(h.calls_to(emplacement_shot).size(), c.sounds == std::vector<uint32_t>{160} ? 1u : 0u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(EmplacementTest, TheChargingFrameWritesTheMuzzlePointBeforeItsEffectsAndTheShot) {
    set_up_in(3, 2);
    h.write8(a + actor_rec::hit_count, 1);
    h.call(emplacement_root, {a});
    expect_calls(h.calls_to(point_ahead), {{point_ahead, {a, a + actor_rec::vel, 162}}});
    // Aimed at the player 2000 ahead in z: the point 162 ahead, 76 up.
    EXPECT_EQ(h.read16(a + actor_rec::vel), 1000u);
    EXPECT_EQ(static_cast<int16_t>(h.read16(a + actor_rec::vel + 2)), -276);
    EXPECT_EQ(h.read16(a + actor_rec::vel + 4), 3162u);
    const auto puffs = svc->stage->of(res_spawn_puffs);
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_EQ(puffs[0].points[0], (StageService::Point{1000, -276, 3162}));
    const auto particles = svc->of(res_actor_emit_particles);
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_EQ(particles[0].points[0], (ActorService::Point{1000, -276, 3162})) << "the shot from the same point";
}

TEST_F(EmplacementTest, StatesOutsideOneToFiveRunNoStateCode) {
    for (uint8_t s : {0, 6, 255}) {
        SCOPED_TRACE(s);
        h.clear_records();
        set_up_in(s, 2, 9);
        h.write8(a + actor_rec::hit_count, 3);
        h.call(emplacement_root, {a});
        expect_calls(h.calls(), {{res_actor_begin_frame}, {emplacement_contact}, {emplacement_aim}, {res_normalize_vector}});
        EXPECT_EQ(state(), s);
        EXPECT_EQ(h.read8(a + actor_rec::hit_count), 3u);
    }
}

// A table word that names none of the five cases is left to as an indirect jump.
TEST_F(EmplacementTest, AnUnknownTableWordIsLeftToByTheHost) {
    constexpr uint32_t elsewhere = 0x80150000;
    h.write32(gv_emplacement_state_table + 4 * 2, elsewhere);
    uint32_t state_seen = 0;
    h.stand_in(
        elsewhere,
        [&](Host& host) {
            state_seen = host.read8(host.reg(reg::s0) + actor_rec::state);
            host.jump(0x80140A8C);   // on to the frame's end
        },
        "elsewhere");
    set_up_in(3, 2, 9);
    h.call(emplacement_root, {a});
    EXPECT_EQ(state_seen, 3u);
    EXPECT_TRUE(h.calls_to(point_ahead).empty());
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
}  // namespace emplacetest
