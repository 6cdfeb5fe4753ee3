// The challenge object's update routine: the set-up frame, the dispatch through
// spinner_state_table, each state by a table of cases, and the body resumed at its return
// points and refused at the plain-only blocks.
#include <cmath>
#include <cstdint>
#include <vector>

#include "guest/area05/spinner.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area05/spinner_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area05;

namespace area05test {
namespace {

class Spinner : public SpinnerTest {
protected:
    // The countdown res_run_actor_timer keeps (hit_count): 1 runs out at the next advance.
    void countdown(uint8_t n) { h.write8(actor + actor_rec::hit_count, n); }
    std::vector<uint32_t> burst_flags() const {
        std::vector<uint32_t> v;
        for (const auto& c : h.calls_to(spinner_burst)) v.push_back(c.arg(1));
        return v;
    }
};

TEST_F(Spinner, ExportsTheUpdateRoutineWithItsThirtySixEntries) {
    expect_exports(*module, {spinner_root,
                             {0x8013D9B0, 0x8013D9B8, 0x8013D9EC, 0x8013DA08, 0x8013DA10, 0x8013DA18, 0x8013DA44, 0x8013DA88,
                              0x8013DA90, 0x8013DAAC, 0x8013DAB8, 0x8013DAE0, 0x8013DB34, 0x8013DB3C, 0x8013DB78, 0x8013DB8C,
                              0x8013DB98, 0x8013DBBC, 0x8013DC04, 0x8013DC20, 0x8013DC44, 0x8013DC4C, 0x8013DC58, 0x8013DC68,
                              0x8013DC9C, 0x8013DCA8, 0x8013DCFC, 0x8013DD18, 0x8013DD40, 0x8013DD58, 0x8013DD64, 0x8013DD98,
                              0x8013DDBC, 0x8013DDC4, 0x8013DDF0, 0x8013DE00}});
}

// The first call sets the kind up, then makes the frame's calls and runs the state in the
// same call.
TEST_F(Spinner, SetUpFrameWritesTheKindsFieldsAndRunsTheStateAtOnce) {
    actor = place(1, true);
    h.write32(actor + actor_rec::flags, 0x80000801);   // the overcome mark is cleared, the rest kept
    anim(2, 55);
    update();
    EXPECT_EQ(get16(actor + actor_rec::radius), 140);
    EXPECT_EQ(shadow(), 200);
    EXPECT_EQ(get16(actor + actor_rec::height), 120);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0xC000);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0) << "class word A is not written";
    EXPECT_EQ(size(), 25);
    EXPECT_EQ(h.read8(actor + actor_rec::res_param1), 10);
    EXPECT_EQ(h.read8(actor + actor_rec::anim2), 7);
    EXPECT_EQ(h.read8(actor + actor_rec::res_param3), 1);
    EXPECT_EQ(anim_no(), 0);
    EXPECT_EQ(flags(), 0x80000009u);
    EXPECT_EQ(state(), 1) << "the state is left as placed";
    EXPECT_EQ(routines_of({res_actor_begin_frame, res_step_actor_anim_to}),
              (std::vector<uint32_t>{res_actor_begin_frame, res_step_actor_anim_to}));
    EXPECT_EQ(args(res_actor_begin_frame, 1), (std::vector<uint32_t>{140}));
    EXPECT_EQ(calls(spinner_sphere_step), 1u);
    EXPECT_EQ(calls(spinner_idle), 1u);
    EXPECT_EQ(frame(), 1) << "animation 0 from its first frame, stepped once";
    // the next call skips the set-up
    set16(actor + actor_rec::radius, 99);
    update();
    EXPECT_EQ(get16(actor + actor_rec::radius), 99);
}

// States 0 and 11 up run the frame's calls alone; 1..10 reach the case their table word
// names, read at every dispatch.
TEST_F(Spinner, DispatchRunsTheCaseTheTableWordNames) {
    for (uint8_t s : {0, 11, 255}) {
        SCOPED_TRACE(int(s));
        forget();
        h.write8(actor + actor_rec::state, s);
        update();
        EXPECT_EQ(routines_of({res_actor_begin_frame}), (std::vector<uint32_t>{res_actor_begin_frame}));
        EXPECT_EQ(svc->calls.size(), 1u + svc->spheres.size()) << "nothing but the frame's sphere";
        EXPECT_EQ(state(), s);
    }
    // state 10's word is the last of the table: pointed at the spin, the spin runs
    forget();
    h.write32(kTable + 36, 0x8013DC68);
    h.write8(actor + actor_rec::state, 10);
    set16(actor + actor_rec::angle2, 0);
    countdown(3);
    update();
    EXPECT_EQ(get16(actor + actor_rec::angle2), 182);
    EXPECT_EQ(count(), 2);
    // a word that is no case block leaves the routine for that pc
    forget();
    h.ends_run_at(0x8013DC6C, "not a case");
    h.write32(kTable + 36, 0x8013DC6C);
    update();
    EXPECT_EQ(calls(0x8013DC6C), 1u);
    EXPECT_EQ(get16(actor + actor_rec::angle2), 182);
}

TEST_F(Spinner, IdleStepsTheAnimationToItsEndAndRunsTheIdleMotion) {
    anim(0, 7);
    update();
    EXPECT_EQ(args(res_step_actor_anim_to, 1), (std::vector<uint32_t>{kIdleLast}));
    EXPECT_EQ(frame(), 8);
    ASSERT_EQ(calls(spinner_idle), 1u);
    EXPECT_EQ(h.calls_to(spinner_idle)[0].arg(0), actor);
    EXPECT_EQ(state(), 1);
}

// The reaction: sound 105 at frame first + 7; at the last frame the window opens.
TEST_F(Spinner, ReactionCuesAndOpensTheWindowAtItsEnd) {
    struct Case {
        uint16_t frame;
        uint16_t last;             // the reaction's last frame
        bool cue;
        bool opens;
    };
    const Case cases[] = {
        {kReactFirst + 7, kReactLast, true, false},
        {kReactFirst + 6, kReactLast, false, false},
        {kReactFirst + 8, kReactLast, false, false},
        {kReactLast - 1, kReactLast, false, false},
        {kReactLast, kReactLast, false, true},
        {kReactLast + 3, kReactLast, false, true},
        {kReactFirst + 7, kReactFirst + 7, true, true},   // the cue, then the window in one frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " " << c.last);
        forget();
        h.write16(anims + 4 + 2, c.last);
        h.write8(actor + actor_rec::state, 2);
        anim(1, c.frame);
        update();
        EXPECT_EQ(sounds(), c.cue ? std::vector<uint32_t>{105} : std::vector<uint32_t>{});
        EXPECT_EQ(state(), c.opens ? 3 : 2);
        EXPECT_EQ(anim_no(), c.opens ? 3 : 1);
        EXPECT_EQ(frame(), c.opens ? kWindowFirst : c.frame);
        EXPECT_EQ(timers(), c.opens ? std::vector<uint32_t>{60} : std::vector<uint32_t>{});
    }
}

// The window: a level above 400 moves to state 4 with sound 153; the window running out
// winds up to strike, and wins over state 4 in the same frame.
TEST_F(Spinner, WindowAnswersALevelAbove400AndWindsUpWhenItRunsOut) {
    struct Case {
        int16_t first, second;
        uint8_t left;              // the window's countdown before the frame
        uint8_t state;
        bool sound;
    };
    const Case cases[] = {
        {400, 400, 5, 3, false},
        {401, 0, 5, 4, true},
        {0, 401, 5, 4, true},
        {-1000, 400, 5, 3, false},
        {0x7FFF, -0x8000, 5, 4, true},
        {0, 0, 1, 6, false},
        {401, 0, 1, 6, true},      // state 4 written, then state 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second << " " << int(c.left));
        forget();
        h.write8(actor + actor_rec::state, 3);
        anim(3, kWindowFirst + 4);
        levels(c.first, c.second);
        countdown(c.left);
        update();
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(sounds(), c.sound ? std::vector<uint32_t>{153} : std::vector<uint32_t>{});
        if (c.state == 6) {
            EXPECT_EQ(timers(), (std::vector<uint32_t>{0xFFFFFFFF, 2}));
            EXPECT_EQ(anim_no(), 3);
            EXPECT_EQ(frame(), kWindowFirst);
        } else {
            EXPECT_EQ(timers(), (std::vector<uint32_t>{0xFFFFFFFF}));
            EXPECT_EQ(frame(), kWindowFirst + 4);
        }
    }
}

// Held above 400: sound 153 on every tenth frame of the animation, the 1600 test before the
// 400 test, and the window's timer left alone.
TEST_F(Spinner, LevelHeldTicksEveryTenFramesAndTestsSixteenHundredFirst) {
    struct Case {
        uint16_t frame;
        int16_t first, second;
        bool tick;
        uint8_t state;
    };
    const Case cases[] = {
        {kWindowFirst, 500, 0, true, 4},
        {kWindowFirst + 10, 500, 0, true, 4},
        {kWindowFirst - 10, 500, 0, true, 4},
        {kWindowFirst + 5, 500, 0, false, 4},
        {kWindowFirst - 5, 500, 0, false, 4},
        {kWindowFirst + 9, 0, 1600, false, 4},
        {kWindowFirst + 1, 1601, 0, false, 5},
        {kWindowFirst + 20, 0, 1601, true, 5},
        {kWindowFirst + 3, 400, 400, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " " << c.first << " " << c.second);
        forget();
        h.write8(actor + actor_rec::state, 4);
        h.write32(actor + actor_rec::flags, kSetUp);
        anim(3, c.frame);
        levels(c.first, c.second);
        countdown(9);
        update();
        EXPECT_EQ(sounds(), c.tick ? std::vector<uint32_t>{153} : std::vector<uint32_t>{});
        EXPECT_EQ(state(), c.state);
        EXPECT_TRUE(timers().empty());
        EXPECT_EQ(count(), 9);
        EXPECT_EQ(calls(level_above_400), c.state == 5 ? 0u : 1u);
        if (c.state == 5) {
            EXPECT_EQ(anim_no(), 2);
            EXPECT_EQ(frame(), kStrikeFirst);
            EXPECT_EQ(flags(), kSetUp | kOvercome);
        } else {
            EXPECT_EQ(anim_no(), 3);
            EXPECT_EQ(frame(), c.frame);
            EXPECT_EQ(flags(), kSetUp);
        }
    }
}

// The level tests' answers count by their low 16 bits only.
TEST_F(Spinner, LevelAnswersCountByTheirLowHalf) {
    struct Case {
        uint32_t above_400, above_1600;
        uint8_t from, to;
    };
    const Case cases[] = {
        {0x10000, 0, 3, 3}, {0x10001, 0, 3, 4}, {1, 0x10000, 4, 4}, {0x10000, 0x10000, 4, 3}, {0, 0x20001, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.above_400 << " " << c.above_1600);
        forget();
        h.stand_in_value(level_above_400, c.above_400, "above 400");
        h.stand_in_value(level_above_1600, c.above_1600, "above 1600");
        h.write8(actor + actor_rec::state, c.from);
        anim(3, kWindowFirst + 1);
        countdown(9);
        update();
        EXPECT_EQ(state(), c.to);
    }
}

// Strike or collapse: at the end of animation 2 the overcome mark starts the spin, else the
// object rests 30 frames.
TEST_F(Spinner, StrikeEndsInTheSpinWhenOvercomeElseInTheRest) {
    struct Case {
        uint16_t frame;
        bool overcome;
        uint8_t state;
    };
    const Case cases[] = {
        {kStrikeLast - 1, true, 5}, {kStrikeLast - 1, false, 5}, {kStrikeLast, true, 7}, {kStrikeLast, false, 8},
        {kStrikeLast + 1, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " " << c.overcome);
        forget();
        h.write8(actor + actor_rec::state, 5);
        h.write32(actor + actor_rec::flags, kSetUp | (c.overcome ? kOvercome : 0));
        anim(2, c.frame);
        update();
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(flags(), c.state == 5 && c.overcome ? kSetUp | kOvercome : kSetUp);
        switch (c.state) {
        case 5:
            EXPECT_TRUE(timers().empty());
            EXPECT_EQ(frame(), c.frame);
            break;
        case 7:
            EXPECT_EQ(calls(spinner_start_spin), 1u);
            EXPECT_EQ(sounds(), (std::vector<uint32_t>{154}));
            EXPECT_EQ(timers(), (std::vector<uint32_t>{12}));
            EXPECT_EQ(calls(res_apply_actor_param), 0u);
            EXPECT_EQ(frame(), kIdleFirst);
            break;
        case 8:
            EXPECT_EQ(calls(res_apply_actor_param), 1u);
            EXPECT_EQ(timers(), (std::vector<uint32_t>{30}));
            EXPECT_EQ(anim_no(), 0);
            EXPECT_EQ(frame(), kIdleFirst);
            break;
        }
    }
}

// The timed waits: the wind-up to the strike and the rest to idle, each on the countdown's end.
TEST_F(Spinner, WindUpAndRestLeaveWhenTheirTimeRunsOut) {
    struct Case {
        uint8_t from;
        uint8_t left;
        uint8_t to;
    };
    const Case cases[] = {{6, 2, 6}, {6, 1, 5}, {6, 0, 5}, {8, 30, 8}, {8, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.from) << " " << int(c.left));
        forget();
        h.write8(actor + actor_rec::state, c.from);
        h.write32(actor + actor_rec::flags, kSetUp);
        anim(c.from == 6 ? 3 : 0, 7);
        countdown(c.left);
        update();
        EXPECT_EQ(state(), c.to);
        EXPECT_EQ(timers(), (std::vector<uint32_t>{0xFFFFFFFF}));
        if (c.to == 5) {
            EXPECT_EQ(anim_no(), 2);
            EXPECT_EQ(frame(), kStrikeFirst);
            EXPECT_EQ(flags(), kSetUp) << "no overcome mark: the strike sphere follows";
        } else {
            EXPECT_EQ(frame(), 7) << "the animation is left as it is";
        }
    }
}

// The spin angle: + 182, remainder of 4096 with the sign of the sum; work_vec its cosine and
// sine.
TEST_F(Spinner, SpinTurnsTheAngleAndKeepsTheRemaindersSign) {
    struct Case {
        int16_t before, after;
    };
    const Case cases[] = {{0, 182}, {4000, 86}, {-100, 82}, {4095, 181}, {-4000, -3818}, {3913, 4095}, {3914, 0},
                          {-4278, 0}, {-4460, -182}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        forget();
        h.write8(actor + actor_rec::state, 7);
        set16(actor + actor_rec::angle2, c.before);
        countdown(20);
        update();
        EXPECT_EQ(get16(actor + actor_rec::angle2), c.after);
        ASSERT_EQ(calls(res_cos), 1u);
        EXPECT_EQ(h.calls_to(res_cos)[0].arg(0), static_cast<uint32_t>(c.after));
        EXPECT_EQ(h.calls_to(res_sin)[0].arg(0), static_cast<uint32_t>(c.after));
        const double a = 2.0 * M_PI * ((c.after + 4096) % 4096) / 4096.0;
        EXPECT_EQ(get16(actor + actor_rec::work_vec), static_cast<int16_t>(std::lround(4096 * std::cos(a))));
        EXPECT_EQ(get16(actor + actor_rec::work_vec + 4), static_cast<int16_t>(std::lround(4096 * std::sin(a))));
    }
}

// The spin's countdown: size 2 x the count left, the shadow shrinking below 13, the burst
// emitting while 6 or more are left; at 0 the size-0 state.
TEST_F(Spinner, SpinShrinksByTheCountdownAndEndsAtSizeZero) {
    struct Case {
        uint8_t count_before;
        uint8_t size;
        int16_t shadow;            // from 150
        int burst;                 // a1 of the burst, -1 none
    };
    const Case cases[] = {
        {20, 38, 150, 1}, {13, 24, 140, 1}, {12, 22, 140, 1}, {7, 12, 140, 1},
        {6, 10, 140, 0}, {1, 0, 140, 0}, {0, 0, 150, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.count_before));
        forget();
        h.write8(actor + actor_rec::state, 7);
        h.write8(actor + actor_rec::timer, 3);
        set16(actor + actor_rec::shadow_size, 150);
        countdown(c.count_before);
        update();
        EXPECT_EQ(size(), c.size);
        EXPECT_EQ(shadow(), c.shadow);
        if (c.burst < 0) {
            EXPECT_TRUE(burst_flags().empty());
            EXPECT_EQ(state(), 9);
            EXPECT_EQ(h.read8(actor + actor_rec::timer), 0);
            EXPECT_EQ(count(), 0);
        } else {
            EXPECT_EQ(burst_flags(), (std::vector<uint32_t>{static_cast<uint32_t>(c.burst)}));
            EXPECT_EQ(state(), 7);
            EXPECT_EQ(count(), c.count_before - 1);
        }
    }
}

// Size 0: the shadow drawn while it shrinks to 0, then four periods of 60 frames after the
// first time-out, then back at home growing.
TEST_F(Spinner, SizeZeroShrinksTheShadowAndWaitsFivePeriods) {
    struct Case {
        int16_t shadow;
        uint8_t left, periods;
        bool drawn;
        uint8_t state, periods_after;
        std::vector<uint32_t> timers;
    };
    const Case cases[] = {
        {80, 5, 0, true, 9, 0, {0xFFFFFFFF}},
        {10, 5, 0, true, 9, 0, {0xFFFFFFFF}},
        {0, 5, 0, false, 9, 0, {0xFFFFFFFF}},
        {0, 0, 0, false, 9, 1, {0xFFFFFFFF, 60}},
        {0, 1, 3, false, 9, 4, {0xFFFFFFFF, 60}},
        {0, 1, 4, false, 10, 5, {0xFFFFFFFF, 25}},
        {20, 1, 4, true, 10, 5, {0xFFFFFFFF, 25}},
    };
    h.write32(actor + actor_rec::shadow_arg, 0xABCD1234);
    svc->otherwise[res_get_actor_floor] = 0x0001FFF0;   // -16 in the low half
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shadow << " " << int(c.left) << " " << int(c.periods));
        forget();
        actor = place(9);
        h.write32(actor + actor_rec::shadow_arg, 0xABCD1234);
        set16(actor + actor_rec::home + 2, -300);
        set16(actor + actor_rec::shadow_size, c.shadow);
        h.write8(actor + actor_rec::timer, c.periods);
        countdown(c.left);
        update();
        EXPECT_EQ(shadow(), c.drawn ? c.shadow - 10 : c.shadow);
        const auto draws = svc->stage->of(res_draw_shadow);
        ASSERT_EQ(draws.size(), c.drawn ? 1u : 0u);
        EXPECT_EQ(calls(res_get_actor_floor), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_EQ(draws[0].args[0], actor + actor_rec::pos);
            EXPECT_EQ(draws[0].args[1], static_cast<uint32_t>(-16));
            EXPECT_EQ(draws[0].args[2], static_cast<uint32_t>(c.shadow - 10));
            EXPECT_EQ(draws[0].args[3], 0xABCD1234u);
            const auto floor = svc->of(res_get_actor_floor).at(0);
            EXPECT_EQ((std::vector<uint32_t>{floor.args[1], floor.args[2], floor.args[3]}), (std::vector<uint32_t>{0, 0, 0}));
        }
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(h.read8(actor + actor_rec::timer), c.periods_after);
        EXPECT_EQ(timers(), c.timers);
        if (c.state == 10) {
            EXPECT_EQ((std::vector<int32_t>{pos(0), pos(1), pos(2)}), (std::vector<int32_t>{1000, -300, 2000}));
        } else {
            EXPECT_EQ(pos(1), -50);
        }
    }
}

// Growing back: size 25 - count, shadow 8 x that, then at the time-out full size with height 0.
TEST_F(Spinner, GrowingBackFollowsTheCountdownAndEndsAtFullSize) {
    struct Case {
        uint8_t count_before;
        uint8_t size;
        int16_t shadow;
        bool done;
    };
    const Case cases[] = {{25, 0, 0, false}, {10, 15, 120, false}, {2, 23, 184, false}, {1, 25, 192, true},
                          {0, 25, 200, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.count_before));
        forget();
        h.write8(actor + actor_rec::state, 10);
        set16(actor + actor_rec::height, 120);
        countdown(c.count_before);
        update();
        EXPECT_EQ(size(), c.size);
        EXPECT_EQ(shadow(), c.shadow);
        EXPECT_EQ(state(), c.done ? 1 : 10);
        EXPECT_EQ(get16(actor + actor_rec::height), c.done ? 0 : 120);
        EXPECT_EQ(calls(res_apply_actor_param), c.done ? 1u : 0u);
    }
}

// A time slice that stops the routine before a block resumes it there: the frame ends as an
// unbroken one does.
TEST_F(Spinner, ATimeSliceStopResumesAtTheStoppedBlock) {
    struct Case {
        uint32_t block;
        uint8_t state, count_before;
        uint8_t state_after, count_after;
    };
    const Case cases[] = {
        {0x8013DCB8, 7, 5, 7, 4},      // the spin's countdown
        {0x8013DCE8, 7, 9, 7, 8},
        {0x8013DD28, 9, 3, 9, 2},      // the shadow's draw
        {0x8013DD88, 9, 1, 10, 25},    // the fifth time-out
        {0x8013DE00, 10, 1, 1, 0},     // full size again
        {0x8013DB48, 4, 9, 5, 9},      // overcome
        {0x8013D9D0, 8, 1, 1, 0},      // the table's half of the dispatch
    };
    levels(1601, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.block);
        uint64_t dispatches[2] = {};
        for (bool stop : {false, true}) {
            forget();
            actor = place(c.state);
            h.write8(actor + actor_rec::timer, 4);
            set16(actor + actor_rec::shadow_size, 20);
            anim(c.state == 4 ? 3 : 0, 7);
            countdown(c.count_before);
            if (stop) h.stop_at_block(c.block);
            const uint64_t before = h.counters().dispatches;
            update();
            dispatches[stop] = h.counters().dispatches - before;
            EXPECT_EQ(state(), c.state_after);
            EXPECT_EQ(count(), c.count_after);
            EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        }
        EXPECT_EQ(dispatches[1], dispatches[0] + 1) << "one more entry: the resume at the block";
    }
}

// ---- the body ----

TEST_F(Spinner, BodyRefusesTheStartAndTheSetUpBlocks) {
    for (uint32_t pc : {0x8013D914u, 0x8013D93Cu, 0x8013D9A4u, 0x8013D9B4u})
        expect_refused(0x8013DE00, pc, 0x8013D9B0);
}

TEST_F(Spinner, BodyResumesAtItsReturnPoints) {
    // after the recovery's res_apply_actor_param: size from s1, height 0, idle
    h.write8(actor + actor_rec::state, 10);
    set16(actor + actor_rec::height, 120);
    h.set_reg(reg::s1, 25);
    resume(0x8013DE00, 32, 24);
    EXPECT_EQ(size(), 25);
    EXPECT_EQ(get16(actor + actor_rec::height), 0);
    EXPECT_EQ(state(), 1);
    // after the window's level test, the low half of v0 decides
    for (uint32_t v0 : {0x10000u, 1u}) {
        SCOPED_TRACE(v0);
        forget();
        h.write8(actor + actor_rec::state, 3);
        countdown(9);
        h.set_reg(reg::v0, v0);
        resume(0x8013DA90, 32, 24);
        EXPECT_EQ(state(), v0 == 1 ? 4 : 3);
        EXPECT_EQ(timers(), (std::vector<uint32_t>{0xFFFFFFFF}));
    }
    // after the begin-frame call: the sphere step, then the dispatch
    forget();
    h.write8(actor + actor_rec::state, 8);
    countdown(1);
    resume(0x8013D9B0, 32, 24);
    EXPECT_EQ(calls(spinner_sphere_step), 1u);
    EXPECT_EQ(state(), 1);
    // after the spin's burst: nothing more
    forget();
    resume(0x8013DCFC, 32, 24);
    EXPECT_TRUE(svc->calls.empty());
    // after the size-0 timer armed 25 frames: back at home
    forget();
    resume(0x8013DD98, 32, 24);
    EXPECT_EQ((std::vector<int32_t>{pos(0), pos(1), pos(2)}), (std::vector<int32_t>{1000, 0, 2000}));
}

}  // namespace
}  // namespace area05test
