// The charger's update routine: the frame around the cases (set-up guard, begin-frame, event
// 4, turn rate, cues, hook, dispatch, end step) and each state's case.
#include <cstdint>
#include <vector>

#include "tests/area09/charger_fixture.h"
#include "tests/support/export_checks.h"

namespace area09test {
namespace {

using V = std::vector<uint32_t>;

class ChargerFrame : public ChargerTest {
protected:
    void SetUp() override {
        ChargerTest::SetUp();
        mark_set_up();
        contact_code(0);
    }
    // One frame of the update routine in `state` with animation `a` at frame `f`.
    void frame_in(uint8_t state, uint8_t a, uint16_t f) {
        set_state(state, a, f);
        forget();
        run(charger_update);
    }
    uint8_t hit_count() { return h.read8(actor + actor_rec::hit_count); }
};

TEST_F(ChargerFrame, ExportsTheUpdateRoutineWithItsCasesAndReturnPoints) {
    const ExportedRoutine update{charger_update,
                                 {0x8013DA74, 0x8013DA90, 0x8013DAB8, 0x8013DAC0, 0x8013DAF4, 0x8013DB08, 0x8013DB10,
                                  0x8013DB1C, 0x8013DB2C, 0x8013DB34, 0x8013DBA0, 0x8013DBA8, 0x8013DBEC, 0x8013DC00,
                                  0x8013DC18, 0x8013DC28, 0x8013DC38, 0x8013DC40, 0x8013DC48, 0x8013DC50, 0x8013DC68,
                                  0x8013DCDC, 0x8013DD14, 0x8013DD2C, 0x8013DD84, 0x8013DD8C, 0x8013DD94, 0x8013DDD4}};
    expect_exports(*module, update);
    expect_refused_entry(h, 0x8013DDD4, charger_update, 0x8013DA74);
    expect_refused_entry(h, charger_update, 0x8013DA48, charger_update);
}

TEST_F(ChargerFrame, FirstCallSetsUpThenRunsTheFrameSecondSkipsTheSetUp) {
    h.write32(actor + actor_rec::flags, 0x40);
    frame_in(7, 5, 500);
    EXPECT_EQ(calls(charger_setup), 1u);
    EXPECT_EQ(flags(), 0x2208u) << "the set-up's flags, then bit 3";
    EXPECT_EQ(h.call_sequence(), (V{charger_setup, res_attach_actor_object, res_attach_actor_object, res_actor_init_linked,
                                    res_actor_init_free, res_actor_begin_frame, charger_cues, res_set_actor_motion_mode,
                                    charger_hook}));
    EXPECT_EQ(args(res_actor_begin_frame, 1), (V{300})) << "the radius the set-up wrote";
    EXPECT_EQ(state(), 7u);
    forget();
    run(charger_update);
    EXPECT_EQ(calls(charger_setup), 0u);
    EXPECT_EQ(h.call_sequence(), (V{res_actor_begin_frame, charger_cues, res_set_actor_motion_mode, charger_hook}));
}

TEST_F(ChargerFrame, EventFourTakenOtherEventsKept) {
    const struct {
        uint8_t event, hit_timer, event_after, hit_timer_after;
        uint16_t aux_count;
    } cases[] = {
        {4, 3, 0, 0, 1}, {4, 0, 0, 0, 1}, {3, 2, 3, 2, 0x7777}, {5, 0, 5, 0, 1}, {0, 1, 0, 1, 0x7777}, {255, 9, 255, 9, 0x7777},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.event));
        h.write8(actor + actor_rec::event, c.event);
        h.write8(actor + actor_rec::hit_timer, c.hit_timer);
        h.write16(actor + actor_rec::aux_count, 0x7777);
        set16(actor + actor_rec::turn_rate, 7);
        frame_in(7, 5, 500);
        EXPECT_EQ(h.read8(actor + actor_rec::event), c.event_after);
        EXPECT_EQ(hit_timer(), c.hit_timer_after);
        EXPECT_EQ(h.read16(actor + actor_rec::aux_count), c.aux_count);
        EXPECT_EQ(s16(actor + actor_rec::turn_rate), 45);
        EXPECT_EQ(h.reg(reg::v0), 1u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// States 1 and 8 are the table's first and last words; 0, 7 and 9 up run no case.
TEST_F(ChargerFrame, DispatchRunsStatesOneToEightAndNothingElse) {
    const struct {
        uint8_t state;
        uint32_t first_case_call;   // 0: none
    } cases[] = {{0, 0}, {1, res_actor_prepare_move}, {7, 0}, {8, charger_strike_spheres}, {9, 0}, {255, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.state));
        h.write8(actor + actor_rec::hit_count, 5);
        frame_in(c.state, 5, 500);
        V expected{res_actor_begin_frame, charger_cues, charger_hook};
        auto seq = h.call_sequence();
        if (c.first_case_call) {
            ASSERT_GT(seq.size(), 3u);
            EXPECT_EQ(seq[3], c.first_case_call);
            seq.resize(3);
        }
        EXPECT_EQ(seq, expected);
    }
}

TEST_F(ChargerFrame, ForeignTableWordLeavesToTheHost) {
    constexpr uint32_t kForeign = 0x80170000;
    h.ends_run_at(kForeign, "foreign case");
    h.write32(charger_state_table + 4 * 6, kForeign);
    h.write16(actor + actor_rec::aux_count, 0x7777);
    frame_in(7, 5, 500);
    EXPECT_EQ(calls(kForeign), 1u);
    EXPECT_EQ(h.read16(actor + actor_rec::aux_count), 0x7777u) << "no end step";
}

// ---- the cases ----

TEST_F(ChargerFrame, WalkMovesAndLooksOnceTheCountdownHasRunOut) {
    const struct {
        uint8_t count;
        bool looks;
    } cases[] = {{2, false}, {1, true}, {0, true}};
    in_view(0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.count));
        h.write8(actor + actor_rec::hit_count, c.count);
        frame_in(1, 0, 0);
        const auto prep = svc->of(res_actor_prepare_move);
        ASSERT_EQ(prep.size(), 1u);
        EXPECT_EQ((V{prep[0].args[1], prep[0].args[2], prep[0].args[3]}), (V{20, 0, 1}));
        EXPECT_EQ(calls(res_move_actor), 1u);
        EXPECT_EQ(args(res_run_actor_timer, 1), (V{0xFFFFFFFF}));
        EXPECT_EQ(calls(charger_sighting), c.looks ? 1u : 0u);
        EXPECT_EQ(state(), 1u);
    }
}

TEST_F(ChargerFrame, AlertChargesAtTheEndOfItsAnimation) {
    const struct {
        uint16_t frame;
        uint8_t state, anim;
    } cases[] = {{last_frame(2) - 1, 2, 2}, {last_frame(2), 3, 1}, {last_frame(2) + 7, 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        frame_in(2, 2, c.frame);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(frame(), c.state == 3 ? first_frame(1) : c.frame);
    }
}

TEST_F(ChargerFrame, ChargeBrakesOnTheAreaOrALostPlayerElseTakesTheContact) {
    const struct {
        uint32_t area, view;
        bool viewed, contact;
        uint8_t state;
    } cases[] = {
        {1, 1, false, false, 4}, {0x18000, 1, false, false, 4}, {0x10000, 1, true, true, 3},
        {0, 0, true, false, 4},  {0, 2, true, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << hex8(c.area) << " " << c.view);
        area(c.area);
        in_view(c.view, 0);
        frame_in(3, 1, 150);
        EXPECT_EQ(args_of(charger_charge_step, 1), (V{62}));
        EXPECT_EQ(args_of(charger_charge_step, 2), (V{300}));
        EXPECT_EQ(args_of(charger_charge_step, 3), (V{0}));
        EXPECT_EQ(args_of(charger_view_test, 1), (c.viewed ? V{2560} : V{}));
        EXPECT_EQ(args_of(charger_view_test, 2), (c.viewed ? V{0} : V{}));
        EXPECT_EQ(calls(charger_contact), c.contact ? 1u : 0u);
        EXPECT_EQ(calls(charger_stop), c.contact ? 0u : 1u);
        EXPECT_EQ(state(), c.state);
    }
}

TEST_F(ChargerFrame, BrakingCountsDownOrMeetsTheAreaThenRecovers) {
    const struct {
        uint8_t anim;
        uint16_t frame;
        uint8_t count;
        uint32_t area;
        uint8_t state, anim_after;
        uint16_t frame_after;
        uint8_t count_after;
        bool tested;
    } cases[] = {
        {8, last_frame(8), 3, 0, 4, 3, first_frame(3), 2, true},
        {8, last_frame(8) + 1, 3, 0, 4, 8, last_frame(8) + 1, 2, true},
        {8, last_frame(8) - 1, 3, 0, 4, 8, last_frame(8) - 1, 2, true},
        {3, last_frame(8), 3, 0, 4, 3, last_frame(8), 2, true},
        {8, first_frame(8), 1, 0, 5, 9, first_frame(9), 0, false},
        {8, first_frame(8), 0, 0, 5, 9, first_frame(9), 0, false},
        {8, first_frame(8), 5, 1, 5, 9, first_frame(9), 4, true},
        {8, first_frame(8), 5, 0x10000, 4, 8, first_frame(8), 4, true},
        {8, last_frame(8), 1, 0, 5, 9, first_frame(9), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " " << c.frame << " " << int(c.count) << " " << hex8(c.area));
        h.write8(actor + actor_rec::hit_count, c.count);
        area(c.area);
        for (uint32_t k = 0; k < 3; ++k) set16(actor + actor_rec::vel + 2 * k, 40 + k);
        frame_in(4, c.anim, c.frame);
        EXPECT_EQ(h.call_sequence()[3], charger_contact);
        EXPECT_EQ(calls(res_move_actor), 1u);
        const auto fx = svc->of(res_spawn_actor_effect);
        ASSERT_EQ(fx.size(), 1u);
        EXPECT_EQ((V{fx[0].args[1], fx[0].args[2], fx[0].args[3], fx[0].args[4]}), (V{6, 0, 0, 0}));
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(frame(), c.frame_after);
        EXPECT_EQ(hit_count(), c.count_after);
        // The contact step's area test (code 0: none) is not asked; only the braking's.
        const auto tests = svc->of(res_actor_test_area);
        ASSERT_EQ(tests.size(), c.tested ? 1u : 0u);
        if (c.tested) {
            EXPECT_EQ(tests[0].args[1], actor + actor_rec::pos);
            EXPECT_EQ(tests[0].args[2], 50u);
        }
        const int16_t still = c.state == 5 ? 0 : 40;
        EXPECT_EQ(s16(actor + actor_rec::vel), still);
        EXPECT_EQ(s16(actor + kVelY), c.state == 5 ? 0 : 41);
        EXPECT_EQ(s16(actor + kVelZ), c.state == 5 ? 0 : 42);
    }
}

// A burst started by the braking's contact step does not end the braking frame.
TEST_F(ChargerFrame, BurstDuringBrakingKeepsTheBrakingSteps) {
    const struct {
        uint8_t count;
        uint8_t anim_after;
    } cases[] = {{3, 5}, {1, 9}};
    contact_code(6);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.count));
        h.write8(actor + actor_rec::hit_count, c.count);
        svc->answer(res_actor_test_area, {1, 0});
        frame_in(4, 8, first_frame(8));
        EXPECT_EQ(calls(charger_burst), 1u);
        EXPECT_EQ(calls(res_move_actor), 1u);
        EXPECT_EQ(calls(res_spawn_actor_effect), 1u);
        EXPECT_EQ(state(), 5u);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(burst_flag(), 1u);
    }
}

TEST_F(ChargerFrame, RecoveryWalksAgainAndTakesAWaitingBurst) {
    const struct {
        uint8_t anim;
        uint16_t frame;
        uint32_t flag;
        bool contact, walks, countdown;
    } cases[] = {
        {9, last_frame(9) - 1, 1, true, false, false}, {9, last_frame(9), 0, true, true, false},
        {9, last_frame(9), 1, true, true, true},       {5, last_frame(5), 1, false, true, true},
        {6, last_frame(6) - 1, 1, false, false, false}, {6, last_frame(6) + 3, 0, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " " << c.frame << " " << c.flag);
        h.write32(gv_burst_flag, c.flag);
        h.write8(actor + actor_rec::hit_count, 0);
        frame_in(5, c.anim, c.frame);
        EXPECT_EQ(calls(charger_contact), c.contact ? 1u : 0u);
        EXPECT_EQ(state(), c.walks ? 1u : 5u);
        EXPECT_EQ(anim(), c.walks ? 0u : c.anim);
        EXPECT_EQ(frame(), c.walks ? first_frame(0) : c.frame);
        EXPECT_EQ(burst_flag(), c.countdown ? 0u : c.flag);
        EXPECT_EQ(args(res_run_actor_timer, 1), (c.countdown ? V{90} : V{}));
    }
}

TEST_F(ChargerFrame, AboutTurnReversesTheFacingAndAlerts) {
    const struct {
        int16_t angle, after;
    } cases[] = {{2048, 0}, {3000, 952}, {-3000, -952}, {-5000, -2952}, {0, 2048}, {32767, 2047}, {-32768, -2048}, {-2048, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        set16(actor + actor_rec::angle2, c.angle);
        set16(actor + actor_rec::work_vec, -32768);
        set16(actor + kFacingZ, 1234);
        frame_in(6, 4, last_frame(4));
        EXPECT_EQ(s16(actor + actor_rec::angle2), c.after);
        EXPECT_EQ(s16(actor + actor_rec::work_vec), -32768);
        EXPECT_EQ(s16(actor + kFacingZ), -1234);
        EXPECT_EQ(state(), 2u);
        EXPECT_EQ(anim(), 2u);
        EXPECT_EQ(frame(), first_frame(2));
        EXPECT_EQ(sounds(), (V{174}));
    }
    set16(actor + actor_rec::angle2, 100);
    frame_in(6, 4, last_frame(4) - 1);
    EXPECT_EQ(s16(actor + actor_rec::angle2), 100);
    EXPECT_EQ(s16(actor + kFacingZ), -1234);
    EXPECT_EQ(state(), 6u);
}

TEST_F(ChargerFrame, StrikePlacesItsSpheresThenWalks) {
    const struct {
        uint16_t frame;
        uint8_t state;
    } cases[] = {{first_frame(7) + 10, 8}, {last_frame(7) - 1, 8}, {last_frame(7), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        frame_in(8, 7, c.frame);
        EXPECT_EQ(calls(charger_strike_spheres), 1u);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.state == 1 ? 0u : 7u);
        EXPECT_EQ(frame(), c.state == 1 ? first_frame(0) : c.frame);
    }
}

}  // namespace
}  // namespace area09test
