// area05's forward-body walker: the exports, the set-up and the front body, the update
// routine's cases through the state table, the leg walk and the walk back, the point ahead,
// the action with its spray and sphere, the facing check, the wake test and the animation
// switch, each by a table of cases.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "guest/area05/walker.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area05/walker_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area05;
using namespace area05test;

namespace {

constexpr uint32_t kPoint = 0x801F0000;      // a point record handed to the point ahead or the spray
constexpr uint32_t kBody = walker_front_body;

class Walker : public WalkerTest {};

TEST_F(Walker, ExportsItsRoutinesWithTheirResumePoints) {
    expect_exports(*module, {walker_place_front, {}});
    expect_exports(*module, {walker_link_front, {0x8013F8E0, 0x8013F8F0}});
    expect_exports(*module, {walker_point_ahead, {}});
    expect_exports(*module, {walker_spray, {0x8013FB74, 0x8013FBE0, 0x8013FC60, 0x8013FD08, 0x8013FD2C, 0x8013FD4C, 0x8013FD7C}});
    expect_exports(*module, {walker_switch_anim, {}});
    expect_exports(*module, {walker_wake, {0x8013FE14}});
    expect_exports(*module, {walker_end_action, {0x8013FE64}});
    expect_exports(*module, {walker_action, {0x8013FEAC, 0x8013FEBC, 0x8013FECC, 0x8013FEEC, 0x8013FEFC, 0x8013FF0C}});
    expect_exports(*module, {walker_face, {0x8013FF6C, 0x8013FFF0, 0x80140034}});
    expect_exports(*module, {walker_leg_done, {}});
    expect_exports(*module, {walker_leg_walk, {0x801400D0, 0x801400E0, 0x80140140}});
    expect_exports(*module, {walker_walk_back, {0x801401FC, 0x80140204}});
    expect_exports(*module, {walker_setup, {0x801402A4, 0x801402B0, 0x801402B8, 0x801402D4}});
    expect_exports(*module, {walker_root, {0x80140318, 0x80140334, 0x8014033C, 0x80140370, 0x80140378, 0x80140380,
                                           0x80140388, 0x80140394, 0x801403A8, 0x801403B8, 0x801403F4, 0x801403FC,
                                           0x80140440, 0x80140448, 0x80140450, 0x8014045C, 0x80140480, 0x80140488,
                                           0x801404D0, 0x801404D8, 0x801404E4, 0x801404EC, 0x801404F4}});
}

// ---- the set-up and the front body ----

TEST_F(Walker, SetUpWritesTheKindFreesThePoolAndLinksTheFrontBody) {
    struct Case {
        uint32_t flags_before;
        uint16_t spawn_param;
        uint32_t flags_after;
    };
    const Case cases[] = {
        {0, 0, 0x10200},                                     // only bits 9 and 16
        {0xFFFFFFFF, 0x8000, 0xFFFFFFBF},                    // every bit but 6
        {0x41, 1, 0x10201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << std::hex << c.flags_before << " spawn " << c.spawn_param);
        place(9);
        h.write32(a + actor_rec::flags, c.flags_before);
        h.write16(a + actor_rec::spawn_param, c.spawn_param);
        h.write16(a + actor_rec::speed, 77);
        h.write8(a + actor_rec::timer, 5);
        put_pos(1000, -2000, 3000);
        direction(4096, 0);
        for (uint32_t i = 0; i < two_point_effect_count; ++i)
            h.write32(two_point_effect_pool + two_point_effect_size * i + two_point_effect_left, 3);
        forget();
        svc->bodies->links.clear();
        h.call(walker_setup, {a});

        EXPECT_EQ(get16(a + actor_rec::turn_rate), 22);
        EXPECT_EQ(h.read8(a + actor_rec::res_param2), 27u);
        EXPECT_EQ(h.read16(a + actor_rec::hit_class), 0x400u);
        EXPECT_EQ(h.read16(a + actor_rec::hit_class_b), 0xC101u);
        EXPECT_EQ(get16(a + actor_rec::shadow_size), 300);
        EXPECT_EQ(get16(a + actor_rec::height), 300);
        EXPECT_EQ(get16(a + actor_rec::radius), 270);
        EXPECT_EQ(get16(a + actor_rec::speed), 0);
        EXPECT_EQ(h.read8(a + actor_rec::timer), 0u);
        EXPECT_EQ(h.read8(a + actor_rec::flag_8e), 1u);
        EXPECT_EQ(flags(), c.flags_after);
        EXPECT_EQ(state(), 1u);
        EXPECT_EQ(h.read8(a + actor_rec::anim), 0u);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 10u);
        std::vector<uint32_t> want;
        if (c.spawn_param) want = {res_actor_init_linked, res_actor_init_free};
        for (uint32_t pc : {two_point_effect_setup, res_register_routine, walker_link_front, walker_place_front, res_link_body})
            want.push_back(pc);
        EXPECT_EQ(h.call_sequence(), want);
        if (c.spawn_param) {
            expect_calls(h.calls_to(res_actor_init_linked), {{res_actor_init_linked, {a, 0}}});
            expect_calls(h.calls_to(res_actor_init_free), {{res_actor_init_free, {a, 1}}});
        }
        EXPECT_EQ(live_effects(), 0u) << "every record of the pool freed";
        EXPECT_EQ(svc->registered, (std::vector<uint32_t>{two_point_effect_routine}));
        // the front body: filled, placed 600 ahead and 530 below, linked with the walker
        EXPECT_EQ(get16(kBody + body_rec::radius), 600);
        EXPECT_EQ(get16(kBody + body_rec::height), 800);
        EXPECT_EQ(h.read16(kBody + body_rec::class_a), 0u);
        EXPECT_EQ(h.read16(kBody + body_rec::class_b), 0xC000u);
        EXPECT_EQ(s32(kBody), 1600);
        EXPECT_EQ(s32(kBody + 4), -2000 + 530);
        EXPECT_EQ(s32(kBody + 8), 3000);
        ASSERT_EQ(svc->bodies->links.size(), 1u);
        EXPECT_EQ(svc->bodies->links[0].list, 4u);
        EXPECT_EQ(svc->bodies->links[0].body, kBody);
        EXPECT_EQ(svc->bodies->links[0].owner, a);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Walker, FrontBodyLiesSixHundredAlongTheDirection) {
    struct Case {
        int16_t wx, wz;
        int32_t dx, dz;
    };
    const Case cases[] = {
        {4096, 0, 600, 0},
        {-4096, 0, -600, 0},
        {0, 0, 0, 0},
        {0, 4096, 0, 600},
        {2896, -2896, 424, -425},                            // the shift rounds toward minus infinity
        {1, -1, 0, -1},
    };
    place(1);
    put_pos(-70000, 100, 0x12345);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wx << ", " << c.wz);
        direction(c.wx, c.wz);
        set16(a + actor_rec::work_vec + 2, 1234);            // y is not read
        h.call(walker_place_front, {a});
        EXPECT_EQ(s32(kBody), -70000 + c.dx);
        EXPECT_EQ(s32(kBody + 4), 100 + 530);
        EXPECT_EQ(s32(kBody + 8), 0x12345 + c.dz);
    }
}

// ---- the update routine ----

// The first call: the set-up, bit 3, the frame start, the front body and state 1's case (the
// wake test), all in one call.
TEST_F(Walker, FirstCallSetsUpAndRunsStateOnesCase) {
    for (uint32_t near : {0u, 1u}) {
        SCOPED_TRACE(near);
        place(0, 0, 0, 0, true);
        h.write32(a + actor_rec::flags, 0x80000000u);
        forget();
        svc->answer(res_test_player_near, {near});
        h.call(walker_root, {a});
        EXPECT_EQ(flags(), near ? 0x80000208u : 0x80010208u) << "bits 16, 9 and 3; the wake clears 16";
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{walker_setup, two_point_effect_setup, res_register_routine,
                                                            walker_link_front, walker_place_front, res_link_body,
                                                            res_actor_begin_frame, walker_place_front, walker_wake,
                                                            res_test_player_near}));
        expect_calls(h.calls_to(res_actor_begin_frame), {{res_actor_begin_frame, {a, 270}}});
        expect_calls(h.calls_to(res_test_player_near), {{res_test_player_near, {0, 0, 4000}}});
        EXPECT_EQ(state(), near ? 2u : 1u);
        EXPECT_EQ(get16(a + actor_rec::speed), near ? 0x280 : 0);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Walker, StatesOutsideTheTableRunNoCase) {
    for (uint8_t s : {0, 8, 255}) {
        SCOPED_TRACE(int(s));
        place(s);
        forget();
        h.call(walker_root, {a});
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, walker_place_front}));
        EXPECT_EQ(state(), s);
        EXPECT_EQ(flags(), kSetUpDone);
    }
}

TEST_F(Walker, AnUnknownTableWordIsLeftToTheHost) {
    constexpr uint32_t kForeign = 0x80170400;
    h.write32(walker_state_table + 4 * 6, kForeign);
    int reached = 0;
    h.stand_in(kForeign, [&reached](Host& host) { ++reached; host.jump(0x801404F4); }, "foreign case");
    place(7);
    forget();
    h.call(walker_root, {a});
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(calls(walker_wake), 0u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// Each state runs the case the table gives it.
TEST_F(Walker, EachStateRunsItsCase) {
    struct Case {
        uint8_t state;
        uint32_t first;                                      // the first module routine the case calls
    };
    const Case cases[] = {
        {1, walker_wake}, {2, walker_leg_walk}, {3, walker_face}, {4, walker_face},
        {5, walker_action}, {7, walker_switch_anim},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        place(c.state);
        forget();
        h.call(walker_root, {a});
        const auto seq = h.call_sequence();
        ASSERT_GE(seq.size(), 3u);
        EXPECT_EQ(seq[2], c.first);
    }
}

// State 3: the facing step, the timer, then the player near the point ahead starts the lead-in.
TEST_F(Walker, ScanStartsTheLeadInWhenThePlayerIsAtThePointAhead) {
    struct Case {
        const char* what;
        uint8_t timer;                                       // the countdown before the frame
        uint32_t home_near, point_near;
        uint8_t state_after;
        bool asks_point;
    };
    const Case cases[] = {
        {"the timer still runs", 5, 1, 1, 3, false},
        {"the player not at the point", 0, 1, 0, 3, true},
        {"the player at the point", 0, 1, 1, 4, true},
        {"sent back and at the point: the lead-in wins", 0, 0, 1, 4, true},
        {"sent back", 0, 0, 0, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(3, 1000, 500, 2000);
        direction(4096, 0);
        anim(0, 12);
        h.write8(a + actor_rec::hit_count, c.timer);
        h.write32(a + actor_rec::flags, kSetUpDone | 1);
        forget();
        svc->answer(res_test_player_near, {c.home_near, c.point_near});
        h.call(walker_root, {a});
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(calls(walker_point_ahead), c.asks_point ? 1u : 0u);
        const auto near = h.calls_to(res_test_player_near);
        ASSERT_EQ(near.size(), c.asks_point ? 2u : 1u);
        if (c.asks_point) {
            EXPECT_EQ(near[1].arg(0), 2560u) << "1560 ahead";
            EXPECT_EQ(near[1].arg(1), 2000u);
            EXPECT_EQ(near[1].arg(2), 0x400u);
        }
        if (c.state_after == 4) {
            EXPECT_EQ(h.read8(a + actor_rec::anim), 2u);
            EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 30u);
            EXPECT_EQ(get16(a + actor_rec::turn_rate), 5);
            EXPECT_EQ(flags(), kSetUpDone) << "the action open again";
        } else {
            EXPECT_EQ(flags(), kSetUpDone | 1);
        }
    }
}

// The lead-in (state 4) and the settle (state 6) move on once the frame reaches the animation's
// last frame (unsigned, not below).
TEST_F(Walker, LeadInAndSettleEndAtTheLastFrame) {
    struct Case {
        uint8_t state, anim;
        uint16_t frame;
        uint8_t state_after, anim_after;
        uint16_t frame_after;
        uint8_t timer_after;
    };
    const Case cases[] = {
        {4, 2, 32, 4, 2, 32, 0},
        {4, 2, 33, 5, 1, 20, 0},
        {4, 2, 34, 5, 1, 20, 0},
        {4, 2, 0xFFFF, 5, 1, 20, 0},                         // unsigned: far above
        {6, 3, 44, 6, 3, 44, 0},
        {6, 3, 45, 3, 0, 10, 60},                            // a 60-frame timer armed
        {6, 3, 46, 3, 0, 10, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.state) << " frame " << c.frame);
        place(c.state);
        anim(c.anim, c.frame);
        forget();
        svc->otherwise[res_test_player_near] = 1;
        h.call(walker_root, {a});
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(h.read8(a + actor_rec::anim), c.anim_after);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), c.frame_after);
        EXPECT_EQ(h.read8(a + actor_rec::hit_count), c.timer_after);
        EXPECT_EQ(calls(walker_face), c.state == 4 ? 1u : 0u);
    }
}

// State 5: the action, the facing step, then the end of the action once the timer has run out
// with the action closed.
TEST_F(Walker, ActionEndsOnceClosedAndTimedOut) {
    struct Case {
        const char* what;
        uint32_t point_near;
        uint32_t closed;                                     // flags bit 0 before
        uint8_t timer;
        bool touching;
        uint8_t state_after;
        size_t ends;                                         // calls of the end of the action
    };
    const Case cases[] = {
        {"open", 1, 0, 0, false, 5, 0},
        {"closed, timed out", 1, 1, 0, false, 6, 1},
        {"closed, the timer running", 1, 1, 3, false, 5, 0},
        {"the player left: ended twice", 0, 1, 0, false, 6, 2},
        {"the player left while open", 0, 0, 0, false, 6, 1},
        {"contact closes it with 30 frames", 1, 0, 0, true, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(5, 0, 0, 0);
        anim(1, 22);
        h.write32(a + actor_rec::flags, kSetUpDone | c.closed);
        h.write8(a + actor_rec::hit_count, c.timer);
        h.write32(a + actor_rec::sphere, 0x801D7000);
        svc->touching.clear();
        if (c.touching) svc->touching.insert(0x801D7000);
        forget();
        svc->answer(res_test_player_near, {c.point_near, 1});
        h.call(walker_root, {a});
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(calls(walker_end_action), c.ends);
        EXPECT_EQ(calls(walker_spray), c.point_near);
        if (c.touching) {
            EXPECT_EQ(flags() & 1, 1u);
            EXPECT_EQ(h.read8(a + actor_rec::hit_count), 29u) << "armed with 30, stepped once";
        }
        if (c.state_after == 6) {
            EXPECT_EQ(h.read8(a + actor_rec::anim), 3u);
            EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 40u);
            EXPECT_EQ(models().back(), 0x52u);
        }
    }
}

// State 7: the animation switch, the walk back, and on arrival the wake test in the same call.
TEST_F(Walker, ReturnWalksBackAndWakesOnArrival) {
    struct Case {
        const char* what;
        int32_t dx;                                          // P0 x less the walker's x
        uint32_t near;
        uint8_t state_after;
    };
    const Case cases[] = {
        {"on its way", 500, 0, 7},
        {"arrives", 10, 0, 1},
        {"arrives with the player in range", 10, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(7, 100, 0, 200);
        route(100 + c.dx, 200, 5000, 200);
        anim(3, 45);
        forget();
        svc->answer(res_test_player_near, {c.near});
        h.call(walker_root, {a});
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(h.read8(a + actor_rec::anim), 0u) << "animation 0 from the last frame of 3";
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 10u);
        EXPECT_EQ(calls(res_move_actor), c.state_after == 7 ? 1u : 0u);
        EXPECT_EQ(calls(walker_wake), 1u);
    }
}

// ---- the leg ----

TEST_F(Walker, LegWalkStepsAlongTheDirectionUntilTheLegEnds) {
    struct Case {
        const char* what;
        uint32_t settled;                                    // res_pick_actor_target's answer
        int32_t x;                                           // P0 (0, 0), P1 (1000, 0)
        int16_t speed, wx, wz;
        bool ends;
        int16_t vx, vz;
    };
    const Case cases[] = {
        {"the target settled", 1, 10, 0x280, 4096, 0, true, 0, 0},
        {"past P1", 0, 1001, 0x280, 4096, 0, true, 0, 0},
        {"exactly as far as P1", 0, 1000, 0x280, 4096, 0, false, 80, 0},
        {"backward", 0, 10, 0x280, -4096, 0, false, -80, 0},
        {"along z", 0, 10, 0x280, 0, 4096, false, 0, 80},
        {"speed 7: standing", 0, 10, 7, 4096, 4096, false, 0, 0},
        {"a negative speed", 0, 10, -0x280, 2048, 0, false, -40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(2, c.x, 0, 0);
        route(0, 0, 1000, 0);
        direction(c.wx, c.wz);
        set16(a + actor_rec::speed, c.speed);
        set16(a + actor_rec::angle2, 0x345);
        set16(a + actor_rec::heading, 7);
        set16(a + actor_rec::vel + 2, 99);
        forget();
        svc->answer(res_pick_actor_target, {c.settled});
        h.call(walker_leg_walk, {a});
        expect_calls(h.calls_to(res_pick_actor_target), {{res_pick_actor_target, {a, 0x50, 0, 0xFFFFFFF6}}});
        EXPECT_EQ(calls(walker_leg_done), c.settled ? 0u : 1u);
        EXPECT_EQ(state(), c.ends ? 3u : 2u);
        EXPECT_EQ(get16(a + actor_rec::heading), c.ends ? 0x345 : 7);
        EXPECT_EQ(calls(res_move_actor), c.ends ? 0u : 1u);
        EXPECT_EQ(get16(a + actor_rec::vel), c.vx);
        EXPECT_EQ(get16(a + actor_rec::vel + 4), c.vz);
        EXPECT_EQ(get16(a + actor_rec::vel + 2), 99) << "y is not written";
    }
}

TEST_F(Walker, LegEndTestComparesTheSquaresStrictly) {
    struct Case {
        int16_t x0, z0, x1, z1;
        int32_t x, z;
        uint32_t past;
    };
    const Case cases[] = {
        {50, 60, 50, 60, 50, 60, 0},                         // P0 = P1, on P0
        {50, 60, 50, 60, 51, 60, 1},                         // P0 = P1, off it
        {0, 0, 300, 400, 0, -500, 0},                        // as far as P1
        {0, 0, 300, 400, 0, -501, 1},
        {-1000, 0, 1000, 0, -70000, 0, 1},                   // the whole word counts
        {0, 0, 0, 0, 0x10000, 0, 0},                         // 2^32 wraps to 0
    };
    place(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        route(c.x0, c.z0, c.x1, c.z1);
        put_pos(c.x, 0, c.z);
        EXPECT_EQ(h.call(walker_leg_done, {a}), c.past);
    }
}

TEST_F(Walker, WalkBackArrivesWithTheZDifferenceDoubled) {
    struct Case {
        int32_t x, z;                                        // P0 (0, 0)
        bool arrives;
        int16_t vx, vz;                                      // the vector handed over
    };
    const Case cases[] = {
        {-19, 0, true, 0, 0},   {-20, 0, false, 20, 0},     {0, -199, true, 0, 0},
        {0, -200, false, 0, 200}, {0, 5000, true, 0, 0},     // 2 x -5000 < 400: put on P0 from afar
        {19, 0, true, 0, 0},    {-40000, 0, false, -25536, 0},  // the 16-bit difference wraps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        place(7, c.x, 333, c.z);
        route(0, 0, 9000, 0);
        set16(a + actor_rec::vel, 5);
        h.write32(a + actor_rec::flags, kSetUpDone | 0x40);
        h.write8(a + actor_rec::flag_8e, 0);
        std::vector<int16_t> vector;
        h.stand_in(res_set_actor_velocity, [&vector](Host& host) {
            for (uint32_t i = 0; i < 3; ++i) vector.push_back(static_cast<int16_t>(host.read16(host.arg(1) + 2 * i)));
        }, "res_set_actor_velocity");
        forget();
        h.call(walker_walk_back, {a});
        EXPECT_EQ(get16(a + actor_rec::vel), 5);
        EXPECT_EQ(pos(1), 333);
        if (c.arrives) {
            EXPECT_EQ(pos(0), 0);
            EXPECT_EQ(pos(2), 0);
            EXPECT_EQ(state(), 1u);
            EXPECT_EQ(h.read8(a + actor_rec::flag_8e), 1u);
            EXPECT_EQ(flags(), kSetUpDone);
            EXPECT_TRUE(h.call_sequence().empty());
        } else {
            EXPECT_EQ(state(), 7u);
            EXPECT_EQ(vector, (std::vector<int16_t>{c.vx, 0, c.vz}));
            const auto v = h.calls_to(res_set_actor_velocity);
            ASSERT_EQ(v.size(), 1u);
            EXPECT_EQ(v[0].arg(0), a);
            EXPECT_EQ(v[0].arg(2), 0x14u);
            EXPECT_EQ(v[0].arg(3), 0x800u);
            EXPECT_EQ(calls(res_move_actor), 1u);
        }
    }
}

// ---- the point ahead and the action ----

TEST_F(Walker, PointAheadLiesFifteenSixtyForwardAndAHundredUp) {
    struct Case {
        int32_t x, y, z;
        int16_t wx, wz;
        int16_t px, py, pz;
    };
    const Case cases[] = {
        {1000, 500, 2000, 0, 0, 1000, 400, 2000},            // straight above
        {1000, 500, 2000, 4096, 0, 2560, 400, 2000},
        {1000, 500, 2000, -4096, 4096, -560, 400, 3560},
        {0x7F00, 0x10050, -3, 4096, 1, -31464, -20, -3},     // wraps at 16 bits; 195 >> 9 = 0
        {0, 0, 0, -1, -1, -1, -100, -1},                     // the shift rounds down
    };
    place(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.wx);
        put_pos(c.x, c.y, c.z);
        direction(c.wx, c.wz);
        h.write32(kPoint + 4, 0xABCD0000);
        h.call(walker_point_ahead, {a, kPoint});
        EXPECT_EQ(get16(kPoint), c.px);
        EXPECT_EQ(get16(kPoint + 2), c.py);
        EXPECT_EQ(get16(kPoint + 4), c.pz);
        EXPECT_EQ(h.read16(kPoint + 6), 0xABCDu) << "the fourth halfword is not written";
    }
}

TEST_F(Walker, ActionSpraysNearThePlayerAndEndsWhenTheyLeave) {
    struct Case {
        uint32_t near;
        uint32_t frame;
        std::vector<uint32_t> models;
        uint8_t state_after;
    };
    const Case cases[] = {
        {1, 7, {0x52}, 5},
        {1, 8, {0x8A}, 5},
        {0, 7, {0x52}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.near << " frame " << c.frame);
        place(5, 100, 0, 0);
        direction(0, 4096);
        h.write32(kFrameCount, c.frame);
        forget();
        svc->answer(res_test_player_near, {c.near});
        h.call(walker_action, {a});
        expect_calls(h.calls_to(res_test_player_near), {{res_test_player_near, {100, 1560, 0x400}}});
        EXPECT_EQ(models(), c.models);
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(calls(walker_spray), c.near);
        EXPECT_EQ(calls(res_play_actor_sound) + calls(two_point_effect_start), c.near ? calls(two_point_effect_start) + calls(res_play_actor_sound) : 0u);
        if (c.near) {
            const auto spray = h.calls_to(walker_spray);
            EXPECT_EQ(spray[0].arg(0), a);
            EXPECT_EQ(spray[0].arg(1), kDefaultStackTop - 32 + 16) << "the point in the action's frame";
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Walker, EndOfTheActionShowsThePlainModelAndStartsAnimationThree) {
    place(5);
    anim(1, 23);
    forget();
    h.call(walker_end_action, {a});
    expect_calls(h.calls_to(res_set_object_model), {{res_set_object_model, {a, 0x52}}});
    EXPECT_EQ(state(), 6u);
    EXPECT_EQ(h.read8(a + actor_rec::anim), 3u);
    EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 40u);
}

// ---- the spray and the sphere ----

uint16_t next_seed(uint16_t s) { return static_cast<uint16_t>(s * 5u + 1u); }

class Spray : public WalkerTest {
protected:
    void SetUp() override {
        WalkerTest::SetUp();
        place(5, 0, 0, 0);
        // The direction handed back: the random vector times 32, so the end points show both
        // the components drawn and the length.
        h.stand_in(res_normalize_vector, [this](Host& host) {
            std::vector<int16_t> v;
            for (uint32_t i = 0; i < 3; ++i) v.push_back(static_cast<int16_t>(host.read16(host.arg(0) + 2 * i)));
            vectors.push_back(v);
            for (uint32_t i = 0; i < 3; ++i) host.write16(host.arg(1) + 2 * i, static_cast<uint16_t>(v[i] * 32));
        }, "res_normalize_vector");
        set16(kPoint, 1000);
        set16(kPoint + 2, -200);
        set16(kPoint + 4, 0x7FF0);
        h.write16(kPoint + 6, 0x5A5A);
        set_player(0x10011, 0x20022, -0x30033);
    }
    struct Expected {
        std::vector<std::vector<int16_t>> vectors;
        std::vector<std::vector<int16_t>> ends;
        uint16_t seed;
    };
    // The eight passes from seed s: three components, then the length.
    static Expected passes(uint16_t s) {
        Expected e;
        for (int k = 0; k < 8; ++k) {
            std::vector<int16_t> v;
            for (int i = 0; i < 3; ++i) {
                s = next_seed(s);
                v.push_back(static_cast<int16_t>((s >> 8) - 128));
            }
            s = next_seed(s);
            const int32_t n = (s >> 8) * 1024;
            const int32_t len = n / 255;
            e.vectors.push_back(v);
            const int16_t base[3] = {1000, -200, 0x7FF0};
            std::vector<int16_t> end;
            for (int i = 0; i < 3; ++i) end.push_back(static_cast<int16_t>(base[i] + ((v[i] * 32 * len) >> 12)));
            e.ends.push_back(end);
        }
        e.seed = s;
        return e;
    }
    // The targets of the live pool records, in pool order from the last record down.
    psxhost::Recorded<std::vector<int16_t>> targets() {
        psxhost::Recorded<std::vector<int16_t>> t{"the targets of the live pool records"};
        for (int i = two_point_effect_count - 1; i >= 0; --i) {
            const uint32_t r = two_point_effect_pool + two_point_effect_size * i;
            if (h.read32(r + two_point_effect_left) == 0) continue;
            EXPECT_EQ(get16(r), 1000);
            EXPECT_EQ(get16(r + 2), -200);
            EXPECT_EQ(get16(r + 4), 0x7FF0);
            EXPECT_EQ(h.read16(r + 6), 0x5A5Au) << "the point's fourth halfword travels with it";
            t.push_back({get16(r + 8), get16(r + 10), get16(r + 12)});
        }
        return t;
    }
    psxhost::Recorded<std::vector<int16_t>> vectors{"the vectors handed to res_normalize_vector"};
};

// The sound on every fifth frame, else on a draw whose bits 8 and 9 are 0; the effect to the
// player every third frame; eight effects to random points; the sphere on the point.
TEST_F(Spray, SoundPlayerEffectAndEightRandomEffects) {
    struct Case {
        uint32_t frame;
        uint16_t seed;
        bool draws_for_sound, sound, to_player;
    };
    const Case cases[] = {
        {0, 0x1234, false, true, true},                     // 0 counts as a multiple of 5 and 3
        {15, 0x1234, false, true, true},
        {5, 0x1234, false, true, false},
        {0xFFFFFFFA, 0x1234, false, true, false},            // 5 x 858993458: the whole word counts
        {0xFFFFFFFB, 0x1234, true, false, false},            // one above it; next seed 0x5B05
        {3, 0x3333, true, true, true},                       // next seed 0x0000: bits 8, 9 clear
        {7, 0x1234, true, false, false},                     // next seed 0x5B05: bits 8, 9 = 3
        {9, 0x2000, true, true, true},                       // next 0xA001
        {4, 0x1111, true, false, false},                     // next 0x5556: bits 8, 9 = 1
        {5, 0x0000, false, true, false},                     // the first pass's length 0: the point itself
        {5, 0x013A, false, true, false},                     // the first pass's length 1024 (high byte 255)
        {5, 0x199A, false, true, false},                     // the first pass's vector (0, 0, 0)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " seed " << std::hex << c.seed);
        for (uint32_t i = 0; i < two_point_effect_count; ++i)
            h.write32(two_point_effect_pool + two_point_effect_size * i + two_point_effect_left, 0);
        h.write32(kFrameCount, c.frame);
        h.write16(gv_rand_seed, c.seed);
        h.write32(a + actor_rec::flags, kSetUpDone);
        h.write32(a + actor_rec::sphere, 0);
        vectors.clear();
        forget();
        h.call(walker_spray, {a, kPoint});

        uint16_t s = c.seed;
        bool sound = c.sound;
        if (c.draws_for_sound) {
            s = next_seed(s);
            EXPECT_EQ(((s >> 8) & 3) == 0, c.sound) << "the case's seed";
        }
        const Expected e = passes(s);
        EXPECT_EQ(h.read16(gv_rand_seed), e.seed) << (c.draws_for_sound ? "33" : "32") << " draws";
        EXPECT_EQ(vectors, e.vectors);
        if (c.seed == 0x0000) {
            EXPECT_EQ(targets()[0], (std::vector<int16_t>{1000, -200, 0x7FF0})) << "length 0: the point itself";
        }
        if (c.seed == 0x013A) {
            EXPECT_EQ(targets()[0][0], 1000 + 8 * vectors[0][0]) << "length 1024 of the direction 32 v";
        }
        if (c.seed == 0x199A) {
            EXPECT_EQ(vectors[0], (std::vector<int16_t>{0, 0, 0})) << "the zero vector handed over as it is";
        }
        auto want = e.ends;
        if (c.to_player) want.insert(want.begin(), {0x11, 0x22, -0x33});
        EXPECT_EQ(targets(), want);
        EXPECT_EQ(calls(two_point_effect_start), want.size());
        if (sound) {
            expect_calls(h.calls_to(res_play_actor_sound), {{res_play_actor_sound, {a, 0x5B}}});
        } else {
            EXPECT_EQ(calls(res_play_actor_sound), 0u);
        }
        ASSERT_EQ(svc->spheres.size(), 1u);
        EXPECT_EQ(svc->spheres[0].radius, 0x400);
        EXPECT_EQ(svc->spheres[0].at.x, 1000);
        EXPECT_EQ(svc->spheres[0].at.y, -200);
        EXPECT_EQ(svc->spheres[0].at.z, 0x7FF0);
        EXPECT_EQ(svc->spheres[0].class_a, 0x401u);
        EXPECT_EQ(svc->spheres[0].class_b, 0x103u);
        EXPECT_EQ(h.read32(a + actor_rec::sphere), svc->spheres[0].body);
        EXPECT_EQ(flags(), kSetUpDone);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// Contact 6 closes the action (bit 0, a 30-frame timer, no new sphere); while closed only the
// sound and the spray run.
TEST_F(Spray, ContactClosesTheActionAndAClosedActionOnlySprays) {
    struct Case {
        const char* what;
        uint32_t closed;
        bool touching;
        size_t spheres, contacts;
        uint8_t timer;
    };
    const Case cases[] = {
        {"open, no contact", 0, false, 1, 1, 9},
        {"open, contact", 0, true, 0, 1, 30},
        {"closed", 1, true, 0, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write32(kFrameCount, 0);
        h.write32(a + actor_rec::flags, kSetUpDone | c.closed);
        h.write32(a + actor_rec::sphere, 0x801D7000);
        h.write8(a + actor_rec::hit_count, 9);
        svc->touching = {0x801D7000};
        if (!c.touching) svc->touching.clear();
        for (uint32_t i = 0; i < two_point_effect_count; ++i)
            h.write32(two_point_effect_pool + two_point_effect_size * i + two_point_effect_left, 0);
        forget();
        h.call(walker_spray, {a, kPoint});
        EXPECT_EQ(svc->spheres.size(), c.spheres);
        EXPECT_EQ(calls(res_actor_sphere_contact), c.contacts);
        EXPECT_EQ(h.read8(a + actor_rec::hit_count), c.timer);
        EXPECT_EQ(flags(), kSetUpDone | ((c.closed || c.touching) ? 1u : 0u));
        EXPECT_EQ(calls(two_point_effect_start), c.closed ? 8u : 9u) << "no effect to the player while closed";
        EXPECT_EQ(calls(res_play_actor_sound), 1u);
        if (c.touching && !c.closed) {
            EXPECT_EQ(h.read32(a + actor_rec::sphere), 0x801D7000u) << "the old sphere kept";
        }
    }
}

TEST_F(Spray, AFullPoolLosesTheEffectsButNotTheDraws) {
    for (uint32_t i = 0; i < two_point_effect_count; ++i)
        h.write32(two_point_effect_pool + two_point_effect_size * i + two_point_effect_left, 2);
    h.write32(kFrameCount, 0);
    h.write16(gv_rand_seed, 0x4321);
    h.call(walker_spray, {a, kPoint});
    EXPECT_EQ(h.read16(gv_rand_seed), passes(0x4321).seed);
    for (uint32_t i = 0; i < two_point_effect_count; ++i)
        EXPECT_EQ(h.read32(two_point_effect_pool + two_point_effect_size * i + two_point_effect_left), 2u);
    EXPECT_EQ(calls(two_point_effect_start), 9u);
    EXPECT_EQ(svc->spheres.size(), 1u);
}

// ---- facing, the home range, the wake test, the animation switch ----

TEST_F(Walker, FacingCheckVoidsATurnFarFromTheCentreWithoutWrapping) {
    struct Case {
        const char* what;
        int16_t angle2, base, heading;
        int16_t turn;                                        // move_result the turn leaves
        int16_t after;
    };
    const Case cases[] = {
        {"no wrap: 3990 apart", 10, 0, 4000, 1, 0},
        {"682 ahead keeps", 1000, 0, 1682, 1, 1},
        {"683 ahead voids", 1000, 0, 1683, 1, 0},
        {"682 behind keeps", 1000, 0, 318, 1, 1},
        {"683 behind voids", 1000, 0, 317, 1, 0},
        {"the offset counts", 900, 100, 1683, 1, 0},
        {"a sum of 8192 and more", 4000, 5000, 808 + 682, 9, 9},    // centre 13096 mod 4096 = 808
        {"a negative sum", -5000, 0, -904 + 682, 1, 1},      // centre -904
        {"a negative sum, far", -5000, 0, -904 - 683, 1, 0},
        {"the turn done", 10, 0, 4000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(3, 0x12345, 0, 0x20005);
        set_player(0x1, 0, 0x70000);
        set16(a + actor_rec::angle2, c.angle2);
        set16(a + actor_rec::angle_base, c.base);
        set16(a + actor_rec::heading, c.heading);
        set16(a + actor_rec::turn_rate, 0x16);
        forget();
        svc->answer(res_turn_actor_toward, {static_cast<uint16_t>(c.turn)});
        svc->answer(res_test_player_near, {1});
        h.call(walker_face, {a});
        EXPECT_EQ(get16(a + actor_rec::move_result), c.after);
        const auto turn = h.calls_to(res_turn_actor_toward);
        ASSERT_EQ(turn.size(), 1u);
        EXPECT_EQ(turn[0].arg(0), a);
        EXPECT_EQ(turn[0].arg(1), static_cast<uint32_t>(int32_t{1 - 0x2345}));
        EXPECT_EQ(turn[0].arg(2), static_cast<uint32_t>(int32_t{-5})) << "low halves, s16";
        EXPECT_EQ(turn[0].arg(3), 0u);
        EXPECT_EQ(turn[0].arg(4), 0x16u);
        EXPECT_EQ(state(), 3u);
        EXPECT_EQ(h.reg(reg::v0), 7u) << "the state's value loaded before the test";
    }
}

TEST_F(Walker, LeavingTheHomeRangeSendsTheWalkerBack) {
    struct Case {
        uint8_t anim;
        uint16_t frame;
        uint8_t anim_after;
        uint16_t frame_after;
    };
    const Case cases[] = {{2, 31, 3, 40}, {1, 25, 3, 40}, {0, 12, 0, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.anim));
        place(4, 0, 0, 0);
        set16(a + actor_rec::home, -300);
        set16(a + actor_rec::home + 4, 700);
        set16(a + actor_rec::range, 2500);
        anim(c.anim, c.frame);
        set16(a + actor_rec::turn_rate, 5);
        forget();
        svc->answer(res_test_player_near, {0});
        h.call(walker_face, {a});
        expect_calls(h.calls_to(res_test_player_near), {{res_test_player_near, {0xFFFFFED4, 700, 2500}}});
        EXPECT_EQ(state(), 7u);
        EXPECT_EQ(h.read8(a + actor_rec::anim), c.anim_after);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), c.frame_after);
        EXPECT_EQ(get16(a + actor_rec::turn_rate), 22);
        expect_calls(h.calls_to(res_set_object_model), {{res_set_object_model, {a, 0x52}}});
    }
}

TEST_F(Walker, WakeTestStartsTheWalkOnlyInRange) {
    for (uint32_t near : {0u, 1u}) {
        SCOPED_TRACE(near);
        place(1);
        h.write32(a + actor_rec::flags, 0xFFFFFFFF);
        set16(a + actor_rec::speed, 3);
        forget();
        svc->answer(res_test_player_near, {near});
        const uint32_t v0 = h.call(walker_wake, {a});
        EXPECT_EQ(state(), near ? 2u : 1u);
        EXPECT_EQ(get16(a + actor_rec::speed), near ? 0x280 : 3);
        EXPECT_EQ(flags(), near ? 0xFFFEFFFFu : 0xFFFFFFFFu);
        EXPECT_EQ(v0, near ? 0xFFFEFFFFu : 0u);
    }
}

TEST_F(Walker, AnimationSwitchWaitsForTheLastFrameOfAnotherAnimation) {
    struct Case {
        uint8_t anim;
        uint16_t frame;
        uint32_t n;
        uint8_t anim_after;
        uint16_t frame_after;
    };
    const Case cases[] = {
        {3, 45, 0, 0, 10},                                   // on the last frame: switched
        {3, 44, 0, 3, 44},                                   // not yet
        {3, 46, 0, 3, 46},                                   // past it: only the exact frame
        {0, 14, 0, 0, 14},                                   // already animation 0
        {3, 45, 0x102, 2, 30},                               // n's low byte
        {2, 33, 0x102, 2, 30},                               // 0x102 is not animation 2: switched anew
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " " << c.frame << " n " << c.n);
        place(7);
        anim(c.anim, c.frame);
        h.call(walker_switch_anim, {a, c.n});
        EXPECT_EQ(h.read8(a + actor_rec::anim), c.anim_after);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), c.frame_after);
    }
}

}  // namespace
