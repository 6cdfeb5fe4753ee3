// The leaper's update routine, its handlers and helpers, the leap step with the launch, the
// contact sphere and the home tests: the exports and each routine's edges, one table of cases
// per routine run over every carrier (area06, area08, area15), each loaded alone.
#include <cstdint>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area06/leaper_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;

namespace {

constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;
constexpr uint32_t kHit = 0x00100000;

class Leaper : public LeaperTest {};

TEST_P(Leaper, ExportsEveryRoutineWithItsReturnPointsAndTableTargets) {
    const ExportedRoutine units[] = {
        {launch(), {at(0x8013D060), at(0x8013D0DC)}},
        {add_sphere(), {at(0x8013D130)}},
        {landing_cue(), {at(0x8013D19C), at(0x8013D1C4), at(0x8013D1D0)}},
        {leap_window(), {}},
        {player_near(), {at(0x8013D230)}},
        {at_home(), {}},
        {snap_home(), {at(0x8013D290), at(0x8013D2A0)}},
        {leap_step(),
         {at(0x8013D2E4), at(0x8013D2F4), at(0x8013D304), at(0x8013D348), at(0x8013D354), at(0x8013D3A4),
          at(0x8013D3C4), at(0x8013D3DC), at(0x8013D3F4), at(0x8013D410), at(0x8013D420)}},
        {contact_motion(), {at(0x8013D444), at(0x8013D454), at(0x8013D464)}},
        {body_height(), {}},
        {reaction(), {at(0x8013D504), at(0x8013D50C)}},
        {update(),
         {at(0x8013D5C8), at(0x8013D5E0), at(0x8013D5EC), idle(), at(0x8013D660), at(0x8013D68C), rouse(), leap(),
          at(0x8013D754), contact(), at(0x8013D764), at(0x8013D770), settle(), at(0x8013D7E4), at(0x8013D7EC),
          at(0x8013D7F4)}},
    };
    for (const auto& u : units) expect_exports(*module, u);
    expect_body_entry(at(0x8013D5C8), update(), false);
    expect_body_entry(at(0x8013D5C8), at(0x8013D544), false);   // the set-up: plain entry only
    expect_body_entry(at(0x8013D5C8), at(0x8013D7D8), true);    // where the rest counts are armed
}

// ---- the update routine ----
TEST_P(Leaper, SetUpWritesTheKindOnceAndArmsARandomCount) {
    for (uint16_t seed : {0, 0x1234, 0x3333, 0xFFFF}) {
        SCOPED_TRACE(seed);
        forget();
        h.write16(gv_rand_seed, seed);
        h.write32(actor + actor_rec::flags, 0x00001003);     // bits 0, 1, 12
        h.write8(actor + actor_rec::work_dd, 0);
        h.write16(actor + actor_rec::speed, 9);
        set_anim(4, 99);
        svc->otherwise[res_test_player_near] = 0;
        run(update());
        const uint32_t drawn = seeddraws::advance(seed);
        EXPECT_EQ(h.read16(gv_rand_seed), drawn);
        EXPECT_EQ(args(res_run_actor_timer, 1), (std::vector<uint32_t>{drawn >> 9u, 0xFFFFFFFFu}))
            << "armed with the draw >> 9, then polled by the idle handler";
        EXPECT_EQ(flags(), 0x0000000Bu) << "bit 12 cleared, bit 3 set";
        EXPECT_EQ(s16(actor + actor_rec::turn_rate), 91);
        EXPECT_EQ(s16(actor + actor_rec::shadow_size), 100);
        EXPECT_EQ(s16(actor + actor_rec::radius), 100);
        EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0xC000u);
        EXPECT_EQ(h.read8(actor + actor_rec::hit_timer), 12u);
        EXPECT_EQ(h.read8(actor + actor_rec::res_param1), 7u);
        EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 6u);
        EXPECT_EQ(h.read8(actor + actor_rec::res_param3), 1u);
        EXPECT_EQ(latch(), 1u) << "no trigger test before the first leap";
        EXPECT_EQ(s16(actor + actor_rec::speed), 0);
        EXPECT_EQ(anim(), 0u);
        EXPECT_EQ(frame(), 10u);
        EXPECT_EQ(state(), 1u) << "the set-up writes no state";
        EXPECT_EQ(args(res_actor_begin_frame, 1), (std::vector<uint32_t>{100}));
        // param1 and param2 in the carrier's order
        const auto p1 = h.writes_in(actor + actor_rec::res_param1, actor + actor_rec::res_param1 + 1);
        const auto p2 = h.writes_in(actor + actor_rec::res_param2, actor + actor_rec::res_param2 + 1);
        ASSERT_EQ(p1.size(), 1u);
        ASSERT_EQ(p2.size(), 1u);
        EXPECT_EQ(p2[0].seq < p1[0].seq, GetParam().param2_first);
        // a second frame skips the set-up
        forget();
        h.write16(actor + actor_rec::turn_rate, 5);
        run(update());
        EXPECT_EQ(args(res_run_actor_timer, 1), (std::vector<uint32_t>{0xFFFFFFFFu}));
        EXPECT_EQ(s16(actor + actor_rec::turn_rate), 5);
        h.write32(actor + actor_rec::flags, 0);
    }
}

TEST_P(Leaper, BodyHeightComesBeforeBeginFrame) {
    const struct {
        uint32_t flags;
        int32_t pos_y;
        int16_t aux_y;
        uint16_t height;
    } cases[] = {
        {8 | 4, -5000, 77, 240},                      // bit 2: 240 whatever the points
        {8, 0, 0, 240},                               // (0 + 120) x 2
        {8, -300, -100, 0xFF60},                      // (-200 + 120) x 2 = -160
        {8, 40000, -40, static_cast<uint16_t>((40040 + 120) * 2)},
        {8, 0x7FFFFFF0, -100, static_cast<uint16_t>((0x7FFFFFF0u + 100u + 120u) * 2u)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos_y);
        forget();
        h.write32(actor + actor_rec::flags, c.flags);
        h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(c.pos_y));
        set16(actor + actor_rec::aux_point + 2, c.aux_y);
        run(update());
        EXPECT_EQ(h.read16(actor + actor_rec::height), c.height);
        const auto b = h.calls_to(body_height());
        const auto f = h.calls_to(res_actor_begin_frame);
        ASSERT_EQ(b.size(), 1u);
        ASSERT_EQ(f.size(), 1u);
        EXPECT_LT(b[0].seq, f[0].seq);
    }
}

// A hit forces state 3 in the same frame, whatever the state, with the animation kept.
TEST_P(Leaper, HitForcesTheLeapStateBeforeTheDispatch) {
    for (uint8_t s : {1, 3, 4, 5, 0, 9}) {
        SCOPED_TRACE(static_cast<int>(s));
        forget();
        h.write8(actor + actor_rec::state, s);
        set_anim(2, 41);
        svc->answer(res_test_player_near, {1});   // the leap step: the player near
        svc->report(actor, {.hit = true});
        run(update());
        EXPECT_EQ(state(), 3u);
        EXPECT_EQ(flags() & kHit, 0u);
        EXPECT_EQ(calls(leap_step()), 1u);
        EXPECT_EQ(anim(), 2u);
    }
}

// States 1..5 reach the handler their table word names; 0 and 6 up run the tail alone; a
// word that is none of the five handlers leaves to the host at that word.
TEST_P(Leaper, DispatchFollowsTheTableWords) {
    constexpr uint32_t kForeign = 0x80170000;
    h.ends_run_at(kForeign, "foreign handler");
    // the table reversed: state 1 reaches the settle handler, ..., state 5 the idle handler
    set_table({settle(), contact(), leap(), rouse(), idle()});
    const struct {
        uint8_t state;
        uint32_t callee;   // the first call only that handler makes, 0 = none
        bool asks_near;    // res_test_player_near called
    } cases[] = {
        {1, 0, false},                       // settle handler: animation 0 still running
        {2, contact_motion(), false},
        {3, leap_step(), true},              // the leap step asks about the second range
        {4, 0, false},                       // rouse handler: animation still running
        {5, 0, true},                        // idle handler
        {0, 0, false},
        {6, 0, false},
        {255, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        forget();
        h.write8(actor + actor_rec::state, c.state);
        h.write8(actor + actor_rec::hit_count, 5);
        set_anim(0, 12);
        run(update());
        for (uint32_t callee : {contact_motion(), leap_step()})
            EXPECT_EQ(calls(callee), callee == c.callee ? 1u : 0u) << hex8(callee);
        EXPECT_EQ(calls(res_test_player_near), c.asks_near ? 1u : 0u);
        EXPECT_EQ(calls(landing_cue()), 1u);
        EXPECT_EQ(calls(reaction()), 1u);
    }
    forget();
    set_table({kForeign});
    h.write8(actor + actor_rec::state, 1);
    run(update());
    EXPECT_EQ(calls(kForeign), 1u);
    EXPECT_EQ(calls(res_test_player_near), 0u);
    EXPECT_EQ(calls(landing_cue()), 0u);
}

// The idle handler: roused by the player near home (range word 1); the count polled every
// frame; at the end of a resting animation, 0 gives 1 and 1 gives 0 with a new count.
TEST_P(Leaper, IdleRestsAndIsRousedByThePlayer) {
    const struct {
        uint32_t near;
        uint8_t count, anim;
        uint16_t frame;
        uint8_t state_after, anim_after;
        uint16_t frame_after;
        bool rearmed;
    } cases[] = {
        {1, 4, 0, 12, 2, 2, 40, false},   // roused: animation 2; the count still runs
        {1, 1, 0, 12, 2, 2, 40, false},   // the count out, animation 2 not at its end
        {0, 3, 0, 20, 1, 0, 20, false},   // the count runs: the animation is left
        {0, 1, 0, 19, 1, 0, 19, false},   // out, below the last frame
        {0, 0, 0, 20, 1, 1, 30, false},   // animation 0 ended: animation 1, no new count
        {0, 0, 1, 34, 1, 1, 34, false},
        {0, 0, 1, 35, 1, 0, 10, true},    // animation 1 ended: animation 0 and a count
        {0, 0, 1, 36, 1, 0, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.near) << " " << int(c.count) << " " << int(c.anim) << " " << c.frame);
        forget();
        h.write8(actor + actor_rec::state, 1);
        set16(actor + actor_rec::home, -300);
        set16(actor + actor_rec::home + 4, 700);
        set16(actor + actor_rec::range, 1500);
        set16(actor + actor_rec::range_b, 99);
        h.write8(actor + actor_rec::hit_count, c.count);
        set_anim(c.anim, c.frame);
        h.write16(gv_rand_seed, 0x4321);
        svc->answer(res_test_player_near, {c.near});
        run(update());
        const auto near = svc->of(res_test_player_near);
        ASSERT_EQ(near.size(), 1u);
        EXPECT_EQ(near[0].args[0], static_cast<uint32_t>(-300));
        EXPECT_EQ(near[0].args[1], 700u);
        EXPECT_EQ(near[0].args[2], 1500u) << "the first range word";
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(frame(), c.frame_after);
        const uint32_t drawn = seeddraws::advance(0x4321);
        if (c.rearmed) {
            EXPECT_EQ(args(res_run_actor_timer, 1), (std::vector<uint32_t>{0xFFFFFFFFu, (drawn >> 9u) + 10u}));
            EXPECT_EQ(h.read16(gv_rand_seed), drawn);
        } else {
            EXPECT_EQ(args(res_run_actor_timer, 1), (std::vector<uint32_t>{0xFFFFFFFFu}));
            EXPECT_EQ(h.read16(gv_rand_seed), 0x4321u);
        }
    }
}

// Rousing waits for the end of its animation, then leaps (state 3, animation 3); settling
// waits the same, then rests (state 1, animation 0, a count of draw >> 9 without the 10).
TEST_P(Leaper, RousingAndSettlingEndWithTheirAnimation) {
    const struct {
        uint8_t state, anim;
        uint16_t frame;
        uint8_t state_after, anim_after;
        uint16_t frame_after;
        bool armed;
    } cases[] = {
        {2, 2, 44, 2, 2, 44, false},
        {2, 2, 45, 3, 3, 100, false},
        {2, 2, 0xFFFF, 3, 3, 100, false},
        {5, 4, 54, 5, 4, 54, false},
        {5, 4, 55, 1, 0, 10, true},
        {5, 0, 20, 1, 0, 10, true},    // whatever animation is current
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.state) << " " << c.frame);
        forget();
        h.write8(actor + actor_rec::state, c.state);
        set_anim(c.anim, c.frame);
        h.write16(gv_rand_seed, 0xBEEF);
        run(update());
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(frame(), c.frame_after);
        const uint32_t drawn = seeddraws::advance(0xBEEF);
        EXPECT_EQ(args(res_run_actor_timer, 1), c.armed ? std::vector<uint32_t>{drawn >> 9u} : std::vector<uint32_t>{});
        EXPECT_EQ(h.read16(gv_rand_seed), c.armed ? drawn : 0xBEEF);
    }
}

// After a contact: the motion of the frame, then state 3 once the count is out.
TEST_P(Leaper, ContactHoldsUntilItsCountRunsOut) {
    const struct {
        uint8_t count;
        uint16_t frame;          // animation 3: first 100
        uint32_t motion;         // the routine called
        uint8_t state_after;
    } cases[] = {
        {2, 108, res_prime_actor_motion_b, 4},
        {1, 109, res_apply_actor_velocity, 3},
        {0, 131, res_apply_actor_velocity, 3},
        {5, 132, res_prime_actor_motion_b, 4},
        {1, 99, res_prime_actor_motion_b, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        forget();
        h.write8(actor + actor_rec::state, 4);
        h.write8(actor + actor_rec::hit_count, c.count);
        set_anim(3, c.frame);
        run(update());
        EXPECT_EQ(state(), c.state_after);
        const uint32_t other = c.motion == res_prime_actor_motion_b ? res_apply_actor_velocity : res_prime_actor_motion_b;
        ASSERT_EQ(calls(c.motion), 1u);
        EXPECT_EQ(calls(other), 0u);
        if (c.motion == res_prime_actor_motion_b) {
            EXPECT_EQ(args(res_prime_actor_motion_b, 1), (std::vector<uint32_t>{17}));
        }
    }
}

// The landing cue: animation 3 at exactly its first frame + 31 raises the landing effect on
// the floor under the actor and cries 75.
TEST_P(Leaper, LandingCueFiresAtTheLandingFrameOfTheLeap) {
    const struct {
        uint8_t anim;
        uint16_t frame;
        bool fires;
    } cases[] = {{3, 131, true}, {3, 130, false}, {3, 132, false}, {2, 131, false}, {4, 81, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        forget();
        set_anim(c.anim, c.frame);
        h.write32(actor + actor_rec::pos, 0x00012345);       // low halves 0x2345 and -2
        h.write32(actor + actor_rec::pos + 8, 0xFFFFFFFE);
        svc->answer(res_get_actor_floor, {0x0003FF80});
        run(landing_cue());
        const auto emits = svc->stage->of(res_emit_effect);
        ASSERT_EQ(emits.size(), c.fires ? 1u : 0u);
        EXPECT_EQ(sounds(), c.fires ? std::vector<uint32_t>{75} : std::vector<uint32_t>{});
        if (!c.fires) continue;
        EXPECT_EQ(args(res_get_actor_floor, 0), (std::vector<uint32_t>{actor}));
        EXPECT_EQ(args(res_get_actor_floor, 1), (std::vector<uint32_t>{0}));
        EXPECT_EQ(emits[0].args[1], GetParam().landing_effect);
        EXPECT_EQ(emits[0].args[2], 1u);
        EXPECT_EQ(emits[0].args[3], 0u);
        EXPECT_EQ(emits[0].args[4], 0u);
        ASSERT_EQ(emits[0].points.size(), 1u);
        EXPECT_EQ(emits[0].points[0], (StageService::Point{0x2345, -128, -2}));
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// Link kind 11 restarts animation 5 in every state but 1, the state kept.
TEST_P(Leaper, KindElevenReactionOutsideRest) {
    const struct {
        uint8_t state;
        uint32_t kind;
        bool reacts;
    } cases[] = {{1, 11, false}, {2, 11, true}, {4, 11, true}, {0, 11, true}, {7, 11, true}, {3, 10, false},
                 {3, 12, false}, {3, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.state) << " " << c.kind);
        forget();
        h.write8(actor + actor_rec::state, c.state);
        h.write32(actor + actor_rec::link, (c.kind << 28) | 0x0ABCDEF);
        h.write8(actor + actor_rec::anim_prev, 9);
        set_anim(2, 42);
        run(reaction());
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.reacts ? 5u : 2u);
        EXPECT_EQ(frame(), c.reacts ? 60u : 42u);
        EXPECT_EQ(h.read8(actor + actor_rec::anim_prev), c.reacts ? 3u : 9u);
        EXPECT_EQ(routines(), c.reacts ? (std::vector<uint32_t>{res_return_actor_idle, res_reset_actor_action})
                                       : std::vector<uint32_t>{});
    }
}

// ---- the helpers ----
TEST_P(Leaper, LeapWindowIsFirstPlusNineToThirtyOne) {
    const struct {
        uint8_t anim;
        uint16_t frame;
        uint32_t v0;
    } cases[] = {{3, 108, 1}, {3, 109, 0}, {3, 131, 0}, {3, 132, 1}, {3, 99, 1}, {0, 19, 0}, {0, 18, 1}, {5, 69, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        set_anim(c.anim, c.frame);
        EXPECT_EQ(run(leap_window()), c.v0);
    }
}

TEST_P(Leaper, AtHomeWithinSeventeenUnitsInWrappingWords) {
    const struct {
        int16_t home_x, home_z;
        int32_t x, z;
        uint32_t v0;
    } cases[] = {
        {0, 0, 16, 0, 1}, {0, 0, 17, 0, 0}, {0, 0, 0, -17, 0}, {100, -100, 88, -112, 1},   // 144 + 144
        {100, 100, 88, 87, 0},                                                             // 144 + 169
        {0, 0, 46340, 0, 0}, {0, 0, 46341, 0, 1},                                          // the square wraps negative
        {0, 0, 65536, 0, 1},                                                               // 2^32: 0
        {-32768, 0, 0x7FFFFFFF, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.z);
        set16(actor + actor_rec::home, c.home_x);
        set16(actor + actor_rec::home + 4, c.home_z);
        h.write32(actor + actor_rec::pos, static_cast<uint32_t>(c.x));
        h.write32(actor + actor_rec::pos + 8, static_cast<uint32_t>(c.z));
        EXPECT_EQ(run(at_home()), c.v0);
    }
}

TEST_P(Leaper, PlayerNearAsksAboutTheSecondRange) {
    for (uint32_t answer : {0u, 1u, 0x80u}) {
        forget();
        set16(actor + actor_rec::home, 1234);
        set16(actor + actor_rec::home + 4, -4321);
        set16(actor + actor_rec::range, 3000);
        set16(actor + actor_rec::range_b, -2);
        svc->answer(res_test_player_near, {answer});
        EXPECT_EQ(run(player_near()), answer);
        const auto c = svc->of(res_test_player_near);
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(c[0].args[0], 1234u);
        EXPECT_EQ(c[0].args[1], static_cast<uint32_t>(-4321));
        EXPECT_EQ(c[0].args[2], static_cast<uint32_t>(-2));
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(Leaper, SnapHomeOnlyWithThePlayerAwayAndAtHome) {
    const struct {
        uint32_t near;
        int32_t x;
        bool snaps;
    } cases[] = {{1, 500, false}, {1, 505, false}, {0, 505, true}, {0, 516, true}, {0, 517, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        forget();
        set16(actor + actor_rec::home, 500);
        set16(actor + actor_rec::home + 4, -200);
        put3(actor + actor_rec::pos, c.x, 77, -200);
        set16(actor + actor_rec::vel, 5);
        set16(actor + actor_rec::vel + 2, 6);
        set16(actor + actor_rec::vel + 4, 7);
        svc->answer(res_test_player_near, {c.near});
        run(snap_home());
        EXPECT_EQ(pos(0), c.snaps ? 500 : c.x);
        EXPECT_EQ(pos(1), 77);
        EXPECT_EQ(pos(2), -200);
        EXPECT_EQ(s16(actor + actor_rec::vel), c.snaps ? 0 : 5);
        EXPECT_EQ(s16(actor + actor_rec::vel + 2), 6) << "vel y untouched";
        EXPECT_EQ(s16(actor + actor_rec::vel + 4), c.snaps ? 0 : 7);
        EXPECT_EQ(calls(at_home()), c.near ? 0u : 1u);
    }
}

// The launch: vel y from the speed, the horizontal factor from the player's distance / 22
// (speed non-zero) or 17, and the flags, latch and move result of a new leap.
TEST_P(Leaper, LaunchScalesTheDirectionByThePlayersDistance) {
    const struct {
        int16_t speed;
        int32_t px, pz;            // the player, the leaper at (1000, 0, -1000)
        int16_t dir_x, dir_z;
        int16_t vel_x, vel_y, vel_z;
        bool measured;
    } cases[] = {
        {0, 0, 0, 4096, -2048, 17, -77, -9, false},           // (-2048 x 17) >> 12 = -9 (toward -inf)
        {1, 1000 + 2200, -1000, 4096, 2048, 100, -88, 50, true},
        {1, 1000 + 21, -1000, 4096, 4096, 0, -88, 0, true},  // nearer than 22: straight up
        {1, 1000 + 22, -1000, -4096, 4096, -1, -88, 1, true},
        {2, 1000 - 3000, -1000 + 4000, 1000, -3000, 55, -99, -167, true},   // length 5000: k 227
        {-1, 1000, -1000 + 440, 4096, 0, 20, -66, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.speed << " " << c.px);
        forget();
        put3(actor + actor_rec::pos, 1000, 0, -1000);
        put3(kPlayerPos, c.px, 555, c.pz);
        set16(actor + actor_rec::speed, c.speed);
        set16(actor + actor_rec::work_vec, c.dir_x);
        set16(actor + actor_rec::work_vec + 4, c.dir_z);
        set16(actor + actor_rec::move_result, 3);
        h.write8(actor + actor_rec::work_dd, 1);
        h.write32(actor + actor_rec::flags, 0x00000028);
        run(launch());
        EXPECT_EQ(s16(actor + actor_rec::vel), c.vel_x);
        EXPECT_EQ(s16(actor + actor_rec::vel + 2), c.vel_y);
        EXPECT_EQ(s16(actor + actor_rec::vel + 4), c.vel_z);
        EXPECT_EQ(s16(actor + actor_rec::move_result), 0);
        EXPECT_EQ(latch(), 0u);
        EXPECT_EQ(flags(), 0x00000408u);
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{104}));
        const auto m = h.calls_to(res_vector_length);
        ASSERT_EQ(m.size(), c.measured ? 1u : 0u);
        if (c.measured) {
            EXPECT_EQ(m[0].arg(0), static_cast<uint32_t>(c.px - 1000));
            EXPECT_EQ(m[0].arg(1), 0u);
            EXPECT_EQ(m[0].arg(2), static_cast<uint32_t>(c.pz + 1000));
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(Leaper, ContactSphereHangsBelowTheAuxPoint) {
    const struct {
        int32_t x, z;
        uint16_t aux_y;
        int16_t y;
    } cases[] = {{0x00010064, -5, 200, 80}, {-1, 0x7FFF8000, 0, -120}, {0, 0, 0x8070, 0x7FF8}, {0, 0, 0xFFFF, -121}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aux_y);
        forget();
        h.write32(actor + actor_rec::pos, static_cast<uint32_t>(c.x));
        h.write32(actor + actor_rec::pos + 8, static_cast<uint32_t>(c.z));
        h.write16(actor + actor_rec::aux_point + 2, c.aux_y);
        const uint32_t body = run(add_sphere());
        ASSERT_EQ(svc->spheres.size(), 1u);
        const auto& s = svc->spheres[0];
        EXPECT_EQ(s.actor, actor);
        EXPECT_EQ(s.radius, 170);
        EXPECT_EQ(s.at, (ActorService::Point{static_cast<int16_t>(c.x), c.y, static_cast<int16_t>(c.z)}));
        EXPECT_EQ(s.class_a, 1u);
        EXPECT_EQ(s.class_b, 0x202u);
        EXPECT_FALSE(s.alt);
        EXPECT_EQ(body, s.body);
        EXPECT_EQ(h.read32(actor + actor_rec::sphere), s.body);
    }
}

// ---- the leap step ----
// Outside the leap window: the player near steps the animation (speed 1), the player away
// turns the leaper home (speed 0) and settles it there; a launch at first + 8.
TEST_P(Leaper, LeapStepOutsideTheWindow) {
    const struct {
        uint32_t near;
        uint16_t frame;            // animation 3 (first 100) on entry
        int32_t x;                 // home (0, 0)
        int16_t speed;
        bool launches;
        uint8_t state_after, anim_after;
    } cases[] = {
        {1, 107, 900, 1, true, 3, 3},     // stepped to 108: launch
        {1, 108, 900, 1, false, 3, 3},    // stepped to 109
        {1, 99, 900, 1, false, 3, 3},
        {0, 108, 900, 0, true, 3, 3},
        {0, 107, 900, 0, false, 3, 3},
        {0, 108, 16, 0, false, 5, 4},     // home: settling, and no launch that frame
        {0, 140, 17, 0, false, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.near << " " << c.frame << " " << c.x);
        forget();
        h.write8(actor + actor_rec::state, 3);
        set_anim(3, c.frame);
        set16(actor + actor_rec::speed, 7);
        set16(actor + actor_rec::turn_rate, 91);
        put3(actor + actor_rec::pos, c.x, 0, 0x10000);   // low half of z: 0
        svc->answer(res_test_player_near, {c.near});
        run(leap_step());
        EXPECT_EQ(s16(actor + actor_rec::speed), c.speed);
        EXPECT_EQ(calls(launch()), c.launches ? 1u : 0u);
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(anim(), c.anim_after);
        if (c.state_after == 5) {
            EXPECT_EQ(frame(), 50u);
        }
        EXPECT_EQ(calls(res_step_actor_anim), c.near ? 1u : 0u);
        const auto turns = svc->of(res_turn_actor_toward);
        ASSERT_EQ(turns.size(), c.near ? 0u : 1u);
        if (!c.near) {
            EXPECT_EQ(turns[0].args[1], static_cast<uint32_t>(-c.x));
            EXPECT_EQ(turns[0].args[2], 0u);
            EXPECT_EQ(turns[0].args[3], 0u);
            EXPECT_EQ(turns[0].args[4], 91u);
        }
        EXPECT_EQ(calls(res_test_actor_trigger), 0u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The launch frame is the first frame + 8 in 32 bits: from a first frame of 0xFFF8 on no
// frame is ever it.
TEST_P(Leaper, LaunchFrameIsNotTruncatedToSixteenBits) {
    const struct {
        uint16_t first, frame;
        bool launches;
    } cases[] = {{0xFFF7, 0xFFFF, true}, {0xFFF8, 0x0000, false}, {0xFFF8, 0xFFFF, false}, {0xFFFF, 0x0007, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        forget();
        h.write16(anims + 3 * anim_entry::size + anim_entry::first, c.first);
        h.write16(anims + 3 * anim_entry::size + anim_entry::last, 0xFFFF);
        h.write8(actor + actor_rec::state, 3);
        set_anim(3, c.frame);
        put3(actor + actor_rec::pos, 900, 0, 0);
        svc->answer(res_test_player_near, {0});
        run(leap_step());
        EXPECT_EQ(calls(launch()), c.launches ? 1u : 0u);
    }
}

// The turn's deltas are home - the position's low half, truncated to 16 bits.
TEST_P(Leaper, LeapStepTurnDeltasWrapToSixteenBits) {
    const struct {
        int16_t home;
        int32_t pos;
        int32_t delta;
    } cases[] = {{30000, -30000, -5536}, {-30000, 30000, 5536}, {0, 0x00018000, -32768}, {5, 0x7FFF0003, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        forget();
        h.write8(actor + actor_rec::state, 3);
        set_anim(3, 100);
        set16(actor + actor_rec::home, c.home);
        set16(actor + actor_rec::home + 4, c.home);
        put3(actor + actor_rec::pos, c.pos, 0, c.pos);
        set16(actor + actor_rec::turn_rate, -3);
        svc->answer(res_test_player_near, {0});
        run(leap_step());
        const auto turns = svc->of(res_turn_actor_toward);
        ASSERT_EQ(turns.size(), 1u);
        EXPECT_EQ(turns[0].args[1], static_cast<uint32_t>(c.delta));
        EXPECT_EQ(turns[0].args[2], static_cast<uint32_t>(c.delta));
        EXPECT_EQ(turns[0].args[4], static_cast<uint32_t>(-3));
    }
}

// Inside the window: vel y grows by the speed, the snap home, and the trigger once a leap.
TEST_P(Leaper, LeapStepInsideTheWindow) {
    const struct {
        uint8_t latch;
        uint32_t trigger;
        uint8_t latch_after;
        bool tested;
    } cases[] = {{0, 0, 0, true}, {0, 1, 1, true}, {0, 0x100, 1, true}, {1, 1, 1, false}, {2, 0, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.latch) << " " << c.trigger);
        forget();
        h.write8(actor + actor_rec::state, 3);
        set_anim(3, 115);
        set16(actor + actor_rec::speed, 1);
        set16(actor + actor_rec::vel + 2, 0xFFFF);
        h.write8(actor + actor_rec::work_dd, c.latch);
        svc->answer(res_test_actor_trigger, {c.trigger});
        svc->answer(res_test_player_near, {1});
        run(leap_step());
        EXPECT_EQ(h.read16(actor + actor_rec::vel + 2), 0u) << "0xFFFF + 1 in 16 bits";
        EXPECT_EQ(calls(snap_home()), 1u);
        EXPECT_EQ(latch(), c.latch_after);
        const auto t = h.calls_to(res_test_actor_trigger);
        ASSERT_EQ(t.size(), c.tested ? 1u : 0u);
        if (c.tested) {
            EXPECT_EQ(t[0].arg(0), actor);
        }
        EXPECT_EQ(calls(res_step_actor_anim), 0u);
        EXPECT_EQ(calls(launch()), 0u);
    }
}

// The frame's contact: code 6 from the sphere made last frame enters state 4 with 30 frames
// and keeps that sphere; anything else makes a new one.
TEST_P(Leaper, LeapStepContactEntersTheCountedState) {
    for (bool touching : {true, false}) {
        SCOPED_TRACE(touching);
        forget();
        svc->touching.clear();
        h.write8(actor + actor_rec::state, 3);
        set_anim(3, 120);
        svc->answer(res_test_player_near, {1});
        h.write32(actor + actor_rec::sphere, 0x801D0F00);
        if (touching) svc->touching.insert(0x801D0F00);
        run(leap_step());
        EXPECT_EQ(args(res_actor_sphere_contact, 1), (std::vector<uint32_t>{0}));
        EXPECT_EQ(state(), touching ? 4u : 3u);
        EXPECT_EQ(args(res_run_actor_timer, 1), touching ? std::vector<uint32_t>{30} : std::vector<uint32_t>{});
        EXPECT_EQ(svc->spheres.size(), touching ? 0u : 1u);
        if (touching) {
            EXPECT_EQ(h.read32(actor + actor_rec::sphere), 0x801D0F00u);
        } else {
            EXPECT_EQ(h.read32(actor + actor_rec::sphere), svc->spheres[0].body);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, Leaper, ::testing::ValuesIn(kLeaperCarriers),
                         [](const ::testing::TestParamInfo<LeaperCarrier>& i) { return std::string(i.param.module); });

}  // namespace
