// The satellite carrier's update routine: its set-up, the player band, the state dispatch and
// the nine state blocks, each run from the update routine's plain entry.
#include <cstdint>
#include <vector>

#include "tests/area14/owner_fixture.h"

using namespace psxhost;
using namespace a14test;

namespace {

class OwnerRoot : public OwnerTest {
protected:
    // One frame of the carrier past its set-up.
    void step() { run(a14_owner_root); }
    uint32_t count() { return h.read32(a14_satellite_count); }
};

TEST_F(OwnerRoot, FirstCallSetsUpTheKindTheSatellitesAndStateEight) {
    set_pos(500, -80, 700);
    h.write32(a + actor_rec::flags, 0x1000);
    svc->otherwise[res_test_player_near_point] = 1;
    step();
    EXPECT_EQ(calls(a14_owner_setup), 1u);
    EXPECT_EQ(calls(a14_satellites_setup), 1u);
    EXPECT_EQ(s16(a + actor_rec::range_b), 0x600);
    EXPECT_EQ(count(), 3u);
    EXPECT_EQ(state(), 8);
    EXPECT_EQ(anim(), 12);
    EXPECT_EQ(flags(), 0x200008u) << "bit 12 cleared, 21 and 3 set";
    // State 8 holds this first frame: the animation stepped up to its first frame + 1.
    expect_calls(h.calls_to(res_step_actor_anim_to), {{res_step_actor_anim_to, {a, first(12) + 1u}}});
    expect_calls(h.calls_to(res_actor_begin_frame), {{res_actor_begin_frame, {a, 220}}});
    // Then the head follows the carrier and the hub runs.
    EXPECT_EQ(s32(a14_head_body + body_rec::pos + 4), -80 - 420);
    EXPECT_EQ(calls(sat_hub), 1u);

    svc->answer(res_test_player_near_point, {1});
    step();
    EXPECT_EQ(calls(a14_owner_setup), 1u) << "once only";
    EXPECT_EQ(calls(a14_satellites_setup), 1u);
}

// res_param2: 15 while the player is less than 0x600 above or below the carrier.
TEST_F(OwnerRoot, PlayerBandSetsResParam2) {
    struct Case {
        int32_t d;
        uint8_t param;
    };
    const Case cases[] = {{0, 15}, {0x5FF, 15}, {0x600, 0}, {-0x5FF, 15}, {-0x600, 0}, {0x7FFFF, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        ready(0, 0, first(0));                             // state 0: no block
        set_pos(0, 1000, 0);
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(1000 + c.d));
        h.write8(a + actor_rec::res_param2, 7);
        step();
        EXPECT_EQ(h.read8(a + actor_rec::res_param2), c.param);
    }
}

// State - 1 below 9 takes the table's word; any other state runs only the tail.
TEST_F(OwnerRoot, DispatchRangeAndTail) {
    struct Case {
        uint8_t state;
        bool block;
    };
    const Case cases[] = {{0, false}, {1, true}, {9, true}, {10, false}, {255, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        ready(0, 3, first(3));
        h.write8(a + actor_rec::state, c.state);
        h.clear_records();
        step();
        // State 1 is the cue (an animation step), state 9 the sequence (nothing at frame first).
        EXPECT_EQ(calls(res_step_actor_anim), c.state == 1 ? 1u : 0u);
        EXPECT_EQ(calls(a14_head_place), 1u);
        EXPECT_EQ(calls(sat_hub), 1u);
    }
}

TEST_F(OwnerRoot, ATableWordOutsideTheBlocksLeavesToTheHost) {
    constexpr uint32_t elsewhere = 0x80120000;
    h.ends_run_at(elsewhere);
    h.write32(a14_carrier_state_table + 4 * 2, elsewhere);
    ready(0, 0, first(0));
    h.write8(a + actor_rec::state, 3);
    h.call(a14_owner_root, {a});
    EXPECT_EQ(calls(elsewhere), 1u);
    EXPECT_EQ(calls(sat_hub), 0u);
}

TEST_F(OwnerRoot, HoldCriesAndMovesOnWhenThePlayerTestAnswersZero) {
    for (uint32_t answer : {1u, 0u}) {
        SCOPED_TRACE(answer);
        ready(a14_owner_hold, 12, first(12));
        set16(a + actor_rec::home, 300);
        set16(a + actor_rec::home + 4, -400);
        set16(a + actor_rec::range, 900);
        set_pos(0, 77, 0);
        h.clear_records();
        svc->answer(res_test_player_near_point, {answer});
        step();
        expect_calls(h.calls_to(res_step_actor_anim_to), {{res_step_actor_anim_to, {a, first(12) + 1u}}});
        expect_calls(h.calls_to(res_test_player_near_point), {{res_test_player_near_point, {a, 300, 77, static_cast<uint32_t>(-400), 900}}});
        EXPECT_EQ(state(), answer ? state_of(a14_owner_hold) : 9);
        EXPECT_EQ(args(res_play_actor_sound, 1), answer ? std::vector<uint32_t>{} : std::vector<uint32_t>{0xAC});
    }
}

// The opening sequence: at the end of animation 12, 13, 2 the next one starts; at the end of
// 3 state 6; other animations and running ones stay.
TEST_F(OwnerRoot, SequenceChainsItsAnimations) {
    struct Case {
        uint8_t anim;
        int frame_from_last;
        uint8_t anim_after;
        uint8_t state_after;
    };
    const uint8_t seq = state_of(a14_owner_sequence);
    const Case cases[] = {{12, -1, 12, seq}, {12, 0, 13, seq}, {12, 1, 13, seq}, {13, 0, 2, seq},
                          {2, 0, 3, seq},    {3, -1, 3, seq},  {3, 0, 0, 6},     {5, 0, 5, seq},
                          {1, 0, 1, seq}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " at last " << c.frame_from_last);
        const uint16_t at = static_cast<uint16_t>(last(c.anim) + c.frame_from_last);
        ready(a14_owner_sequence, c.anim, at);
        set16(a + actor_rec::turn_rate, 56);
        step();
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(state(), c.state_after);
        if (c.anim_after != c.anim) {
            EXPECT_EQ(frame(), first(c.anim_after));
        }
        if (c.state_after == 6) {
            EXPECT_EQ(s16(a + actor_rec::turn_rate), 91);
        }
    }
}

TEST_F(OwnerRoot, AdvanceMovesUntilTheGroundTest) {
    for (uint32_t ground : {0u, 1u}) {
        SCOPED_TRACE(ground);
        ready(a14_owner_advance, 0, first(0));
        set16(a + actor_rec::turn_rate, 91);
        h.clear_records();
        svc->answer(res_check_actor_ground, {ground});
        step();
        expect_calls(h.calls_to(res_apply_actor_rate), {{res_apply_actor_rate, {a, 12}}});
        EXPECT_EQ(calls(res_move_actor), 1u);
        expect_calls(h.calls_to(res_check_actor_ground), {{res_check_actor_ground, {a, 0}}});
        EXPECT_EQ(state(), ground ? 7 : state_of(a14_owner_advance));
        EXPECT_EQ(s16(a + actor_rec::turn_rate), ground ? 56 : 91);
    }
}

// The return home: hit_count counts down; arrived with hit_count 0, state 2 below level 13,
// else state 6, and no motion step that frame.
TEST_F(OwnerRoot, ReturnHomeByHitCountAndLevel) {
    struct Case {
        uint8_t hit_count;
        uint32_t steer;
        uint8_t level;
        uint8_t count_after;
        uint8_t state_after;
        bool moved;
    };
    const uint8_t ret = state_of(a14_owner_return);
    const Case cases[] = {{0, 0, 24, 0, ret, true},  {2, 1, 24, 1, ret, true}, {1, 1, 24, 0, 6, false},
                          {0, 1, 13, 0, 6, false},   {0, 1, 12, 0, 2, false},  {1, 0, 12, 0, ret, true},
                          {0, 1, 0, 0, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.hit_count) << " " << c.steer << " " << int(c.level));
        ready(a14_owner_return, 9, first(9), c.level);
        h.write8(a + actor_rec::hit_count, c.hit_count);
        set16(a + actor_rec::home, -1200);
        set16(a + actor_rec::home + 4, 64);
        h.clear_records();
        svc->answer(res_steer_actor_to_point, {c.steer});
        step();
        expect_calls(h.calls_to(res_steer_actor_to_point), {{res_steer_actor_to_point, {a, static_cast<uint32_t>(-1200), 64, 20}}});
        EXPECT_EQ(h.read8(a + actor_rec::hit_count), c.count_after);
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(calls(res_move_actor), c.moved ? 1u : 0u);
        if (c.state_after == 2) {
            EXPECT_EQ(anim(), 4);
        }
        if (c.state_after == 6) {
            EXPECT_EQ(anim(), 0);
        }
    }
}

TEST_F(OwnerRoot, CueEntersStateTwoAtFrame41OfAnimationThree) {
    struct Case {
        uint8_t anim;
        uint16_t frame;                                    // before the step
        bool enters;
    };
    const Case cases[] = {{3, static_cast<uint16_t>(first(3) + 40), true}, {3, static_cast<uint16_t>(first(3) + 39), false},
                          {3, static_cast<uint16_t>(first(3) + 41), false}, {4, static_cast<uint16_t>(first(4) + 40), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " " << c.frame);
        ready(a14_owner_cue, c.anim, c.frame);
        step();
        EXPECT_EQ(calls(res_step_actor_anim) > 0, true);
        EXPECT_EQ(state(), c.enters ? 2 : state_of(a14_owner_cue));
        if (c.enters) {
            EXPECT_EQ(anim(), 4);
            EXPECT_EQ(s16(a + actor_rec::turn_rate), 56);
        }
    }
}

TEST_F(OwnerRoot, PlayOutEntersStateThreeAtTheEnd) {
    for (int from_last : {-2, -1}) {
        SCOPED_TRACE(from_last);
        ready(a14_owner_playout, 4, static_cast<uint16_t>(last(4) + from_last));
        h.write32(a14_head_armed, 1);
        step();                                           // the step brings it one frame on
        const bool ended = from_last == -1;
        EXPECT_EQ(state(), ended ? 3 : state_of(a14_owner_playout));
        EXPECT_EQ(anim(), ended ? 5 : 4);
        EXPECT_EQ(h.read32(a14_head_armed), ended ? 0u : 1u);
        if (ended) {
            EXPECT_EQ(frame(), first(5));
        }
    }
}

// The growth step runs while n = last - frame is at most 5 x count - 1.
TEST_F(OwnerRoot, GrowthHandsNWithinTheSatellitesInUse) {
    struct Case {
        uint32_t count;
        int n;
        bool grows;
    };
    const Case cases[] = {{3, 14, true}, {3, 15, false}, {5, 24, true}, {5, 25, false}, {3, 0, true}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.n);
        ready(a14_owner_growth, 5, static_cast<uint16_t>(last(5) - c.n));
        h.write32(a14_satellite_count, c.count);
        h.clear_records();
        step();
        EXPECT_EQ(args(a14_satellite_grow, 1), c.grows ? std::vector<uint32_t>{static_cast<uint32_t>(c.n)} : std::vector<uint32_t>{});
        EXPECT_EQ(state(), c.n == 0 ? 4 : state_of(a14_owner_growth));
        if (c.n == 0) {
            EXPECT_EQ(anim(), 6);
            EXPECT_EQ(frame(), first(6));
        }
    }
}

TEST_F(OwnerRoot, TurnArmsTheTimerByTheCountAndTheHead) {
    struct Case {
        uint32_t count;
        int from_last;
        uint32_t timer;                                   // 0: not armed
    };
    const Case cases[] = {{3, -1, 153}, {5, -1, 255}, {3, -2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.from_last);
        ready(a14_owner_turn, 6, static_cast<uint16_t>(last(6) + c.from_last));
        h.write32(a14_satellite_count, c.count);
        h.write32(a14_head_armed, 0);
        h.clear_records();
        step();
        expect_calls(h.calls_to(res_apply_actor_step), {{res_apply_actor_step, {a, 28}}});
        EXPECT_EQ(calls(a14_aim_vector), 1u);
        EXPECT_EQ(args(res_run_actor_timer, 1), c.timer ? std::vector<uint32_t>{c.timer} : std::vector<uint32_t>{});
        EXPECT_EQ(state(), c.timer ? 5 : state_of(a14_owner_turn));
        EXPECT_EQ(h.read32(a14_head_armed), c.timer ? 1u : 0u);
        if (c.timer) {
            EXPECT_EQ(anim(), 7);
        }
    }
}

// The timed phase: while the timer runs nothing advances; then at the end of 7, 8, 10.
TEST_F(OwnerRoot, TimedPhaseChainsOnceTheTimerIsOut) {
    struct Case {
        uint8_t timer;                                    // actor_rec.hit_count, the timer's byte
        uint8_t anim;
        int from_last;
        uint8_t anim_after;
        uint8_t state_after;
    };
    const uint8_t timed = state_of(a14_owner_timed);
    const Case cases[] = {{2, 7, 0, 7, timed}, {0, 7, 0, 8, timed}, {0, 7, -1, 7, timed}, {0, 8, 0, 10, timed},
                          {0, 10, 0, 5, 3},    {0, 9, 0, 9, timed}, {0, 6, 0, 6, timed},  {0, 11, 0, 11, timed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.timer) << " " << int(c.anim) << " " << c.from_last);
        ready(a14_owner_timed, c.anim, static_cast<uint16_t>(last(c.anim) + c.from_last));
        h.write8(a + actor_rec::hit_count, c.timer);
        h.write32(a14_head_armed, 1);
        h.clear_records();
        step();
        EXPECT_EQ(args(res_run_actor_timer, 1), std::vector<uint32_t>{0xFFFFFFFF});
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(state(), c.state_after);
        if (c.anim_after != c.anim) {
            EXPECT_EQ(frame(), first(c.anim_after));
        }
        EXPECT_EQ(h.read32(a14_head_armed), c.state_after == 3 ? 0u : 1u);
    }
}

}  // namespace
