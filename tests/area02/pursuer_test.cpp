// The pursuer actor's update routine: its exports, the set-up, the dispatch through the
// overlay's state table, each state's edges (two transitions in one frame, timers) and the
// whole life of one pursuer over real frames of the actor library's frame driver.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/area02/pursuer_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace area02test {
namespace {

constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;
constexpr uint32_t kSetUpBits = 8;
constexpr uint32_t kPursuing = 0x10000;

class PursuerExports : public HostTest {
protected:
    const Module* m = nullptr;
    void SetUp() override { m = &h.load(PSX_MODULE_DIR "/area02.so"); }
};

TEST_F(PursuerExports, EveryReturnPointAndCaseHasItsWrapper) {
    const ExportedRoutine routines[] = {
        {pursuer_shape_step, {0x801417A8, 0x801417BC, 0x801417CC, 0x80141830}},
        {pursuer_notices, {0x80141884, 0x801418B0}},
        {pursuer_in_cube, {}},
        {pursuer_enter_rest, {0x801419E0}},
        {pursuer_enter_pursue, {}},
        {pursuer_sign, {}},
        {pursuer_trace_decay, {}},
        {pursuer_trace, {0x80141AB8, 0x80141ADC}},
        {pursuer_chase_step, {0x80141B40, 0x80141B70, 0x80141B78, 0x80141B84, 0x80141B94}},
        {pursuer_turn, {0x80141BF8, 0x80141C04}},
        {pursuer_return_home, {0x80141C44, 0x80141C54, 0x80141C64}},
        {pursuer_strike_sphere, {0x80141CA0, 0x80141CE8}},
        {pursuer_update,
         {0x80141DD4, 0x80141DFC, 0x80141E40, 0x80141E4C, 0x80141E5C, 0x80141E6C, 0x80141E78, 0x80141EA4, 0x80141EAC,
          0x80141EB8, 0x80141EC8, 0x80141ED4, 0x80141EEC, 0x80141EF4, 0x80141F00, 0x80141F10, 0x80141F1C, 0x80141F24,
          0x80141F30, 0x80141F4C, 0x80141F6C, 0x80141F78, 0x80141FB4, 0x80141FBC, 0x80141FD0, 0x80141FD8, 0x80141FE4,
          0x8014200C, 0x80142018, 0x80142020, 0x8014202C, 0x8014203C, 0x80142044}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*m, r);
}

TEST(PursuerCarriedExports, Area06CarriesTheCounterDecayAlone) {
    Host h;
    const Module& m = h.load(PSX_MODULE_DIR "/area06.so");
    expect_exports(m, {0x8013FA60, {}});
}

// The bodies of the sensing routines take the blocks from their first return point on.
TEST_F(PursuerExports, SensingBodiesTakeOnlyTheBlocksAfterTheirEntries) {
    const struct {
        uint32_t wrapper, pc;
        bool accepted;
    } cases[] = {
        {0x801417A8, 0x8014173C, false}, {0x801417A8, 0x801417A0, false}, {0x801417A8, 0x80141798, false},
        {0x801417A8, 0x801417B0, true},  {0x801417A8, 0x801417FC, true},  {0x801417A8, 0x80141830, true},
        {0x80141884, 0x80141874, false}, {0x80141884, 0x80141894, false}, {0x80141884, 0x8014188C, true},
        {0x80141884, 0x801418B8, true},  {0x80141884, 0x801418C0, true},  {0x801419E0, 0x80141998, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hex8(c.pc));
        expect_body_entry(c.wrapper, c.pc, c.accepted);
    }
}

// ---- set-up ----
class PursuerSetUp : public PursuerTest {};

TEST_F(PursuerSetUp, FirstCallSetsUpThenRunsTheRecordsState) {
    h.write32(actor + actor_rec::flags, 0xFFFFFFF7);
    set16(actor + actor_rec::turn_rate, 7);
    set16(actor + actor_rec::shadow_size, 50);
    set16(actor + actor_rec::wait, 9);
    set16(actor + actor_rec::speed, 9);
    h.write8(actor + actor_rec::anim, 3);
    h.write32(gv_pursuit_ceiling, 0);
    h.write16(gv_rand_seed, seed_drawing(0x8000));       // then 0x8001 for the wait
    h.call(pursuer_update, {actor});
    EXPECT_EQ(h.read32(actor + actor_rec::flags), 0xFF7FFFFFu) << "bit 23 cleared, bits 22 and 3 set";
    EXPECT_EQ(get16(actor + actor_rec::turn_rate), 91);
    EXPECT_EQ(static_cast<int32_t>(h.read32(gv_pursuit_ceiling)), -869);
    EXPECT_EQ(get16(actor + actor_rec::shadow_size), 0);
    EXPECT_EQ(get16(actor + actor_rec::wait), 0);
    EXPECT_EQ(get16(actor + actor_rec::speed), 0);
    EXPECT_EQ(anim(), 0u);
    EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 40u * 128 / 255);
    EXPECT_EQ(h.read16(gv_rand_seed), 0x8001u) << "two draws";
    EXPECT_EQ(args(res_set_object_model, 1), std::vector<uint32_t>{169});
    EXPECT_EQ(args(res_run_actor_timer, 1), (std::vector<uint32_t>{0x8001 / 512 + 64, 0xFFFFFFFF}))
        << "armed, then stepped by the rest case in the same call";
    EXPECT_EQ(h.calls_to(pursuer_notices).size(), 1u);
    EXPECT_EQ(h.calls_to(pursuer_trace).size(), 1u);
    EXPECT_EQ(state(), 1u) << "the set-up writes no state";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);

    h.clear_records();
    svc->calls.clear();
    h.call(pursuer_update, {actor});
    EXPECT_TRUE(svc->of(res_set_object_model).empty()) << "set up once";
    EXPECT_EQ(h.read16(gv_rand_seed), 0x8001u);
}

// The frame is the last frame of animation 0 x r / 255, r = bits 8-15 of the first draw;
// the wait is 64 + bits 9-15 of the second.
TEST_F(PursuerSetUp, RandomFrameWithinAnimationZeroAndRandomWait) {
    struct Case {
        uint16_t last;
        uint16_t drawn;
        uint16_t frame;
    };
    const Case cases[] = {{40, 0x00FF, 0},    {40, 0xFF00, 40},     {40, 0xFFFF, 40},       {1000, 0x8000, 501},
                          {0xFFFF, 0xFF00, 0xFFFF}, {0xFFFF, 0xFE00, 65278}, {1, 0xFEFF, 0}, {0, 0xFF00, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.last << " " << c.drawn);
        actor = svc->place(1, pursuer_update, {.state = 0, .anim_table = svc->anim_table({{3, c.last}})});
        h.write16(gv_rand_seed, seed_drawing(c.drawn));
        svc->calls.clear();
        h.call(pursuer_update, {actor});
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), c.frame);
        const uint16_t second = static_cast<uint16_t>(c.drawn * 5 + 1);
        EXPECT_EQ(h.read16(gv_rand_seed), second);
        EXPECT_EQ(args(res_run_actor_timer, 1), std::vector<uint32_t>{second / 512u + 64});
    }
}

// The trace of a record that arrives with a leftover halfword starts at 0: without the clear
// a leftover 3 would become -2 in the first frame and the trace would never settle at 0.
TEST_F(PursuerSetUp, ClearsTheAccelerationTrace) {
    const int16_t leftovers[] = {3, -2, 380, 5};
    for (int16_t leftover : leftovers) {
        SCOPED_TRACE(leftover);
        actor = svc->place(1, pursuer_update, {.state = 0, .anim_table = anims});
        set16(actor + actor_rec::work_d4, leftover);
        set16(actor + actor_rec::work_d4 + 2, 0x1234);
        h.call(pursuer_update, {actor});
        EXPECT_EQ(get16(actor + actor_rec::work_d4), 0);
        EXPECT_EQ(h.read16(actor + actor_rec::work_d4 + 2), 0x1234u);
    }
}

// ---- dispatch ----
class PursuerDispatch : public PursuerTest {};

TEST_F(PursuerDispatch, StatesOutsideOneToFiveRunOnlyTheTrace) {
    const uint8_t states[] = {0, 6, 7, 0x80, 0xFF};
    for (uint8_t s : states) {
        SCOPED_TRACE(int(s));
        set_up(s);
        h.call(pursuer_update, {actor});
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{pursuer_trace, pursuer_sign, pursuer_trace_decay}));
        EXPECT_EQ(state(), s);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The state's word is read from the overlay's table at run time: a word that is none of the
// five cases leaves the routine for that pc.
TEST_F(PursuerDispatch, TableWordOfNoCaseLeavesForItsAddress) {
    constexpr uint32_t kElsewhere = 0x80170000;
    uint32_t reached_with = 0;
    h.stand_in(
        kElsewhere,
        [&](Host& host) {
            reached_with = host.reg(reg::s1);
            host.end_run();
        },
        "elsewhere");
    set_up(2);
    h.write32(gv_pursuer_state_table + 4, kElsewhere);
    h.call(pursuer_update, {actor});
    EXPECT_EQ(reached_with, actor) << "the jump reached the word's address";
    EXPECT_TRUE(h.call_sequence().empty()) << "no case and no trace ran";
    // a known case at another state's word runs natively
    h.write32(gv_pursuer_state_table + 4, pursuer_case_recover);
    h.write8(actor + actor_rec::hit_count, 5);
    h.clear_records();
    h.call(pursuer_update, {actor});
    EXPECT_EQ(h.calls_to(res_run_actor_timer).size(), 1u);
    EXPECT_TRUE(h.calls_to(pursuer_notices).empty());
    EXPECT_EQ(state(), 2u);
}

// ---- the cases ----
class PursuerCases : public PursuerTest {
protected:
    void SetUp() override {
        PursuerTest::SetUp();
        set_up();
    }
    void frame(uint8_t st, uint8_t timer_left) {
        h.write8(actor + actor_rec::state, st);
        h.write8(actor + actor_rec::hit_count, timer_left);
        svc->calls.clear();
        h.clear_records();
        h.call(pursuer_update, {actor});
    }
    std::vector<uint32_t> shapes() const {
        std::vector<uint32_t> v;
        for (const auto& c : h.calls_to(pursuer_shape_step)) v.push_back(c.arg(1));
        return v;
    }
};

// Rest: the stir entry is written after the pursue entry, so a notice in the frame the wait
// runs out ends in stir.
TEST_F(PursuerCases, RestNoticesOrStepsHomeThenStirsWhenTheWaitRunsOut) {
    struct Case {
        uint32_t cone;
        uint8_t timer_left;
        uint8_t state, anim;
        uint16_t frame;
        uint8_t timer_after;
        bool home_step;
    };
    const Case cases[] = {
        {0, 5, 1, 3, 33, 4, true},
        {0, 1, 2, 1, 50, 15, true},
        {1, 5, 3, 0, 10, 4, false},
        {1, 1, 2, 1, 50, 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cone << " " << int(c.timer_left));
        h.write8(actor + actor_rec::anim, 3);
        set16(actor + actor_rec::anim_frame, 33);
        set16(actor + actor_rec::speed, 70);
        h.write32(actor + actor_rec::flags, kSetUpBits);
        svc->answer(res_test_player_in_cone, {c.cone});
        frame(1, c.timer_left);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), c.frame);
        EXPECT_EQ(timer(), c.timer_after);
        EXPECT_EQ(h.calls_to(pursuer_return_home).size(), c.home_step ? 1u : 0u);
        EXPECT_EQ(h.read32(actor + actor_rec::flags), c.cone ? kSetUpBits | kPursuing : kSetUpBits);
        EXPECT_EQ(get16(actor + actor_rec::speed), c.cone ? 0 : 70);
        EXPECT_EQ(h.calls_to(pursuer_notices)[0].arg(1), 1u) << "the view cone";
        EXPECT_TRUE(shapes().empty());
    }
}

// Stir: the rest entry is written after the pursue entry; the shape follows the frame
// count's parity while stirring and goes back to 2 on leaving.
TEST_F(PursuerCases, StirNoticesOrStepsHomeThenRestsAgain) {
    struct Case {
        uint32_t cone;
        uint8_t timer_left;
        uint32_t frame_count;
        uint8_t state;
        std::vector<uint32_t> shapes;
        bool home_step;
    };
    const Case cases[] = {
        {0, 5, 7, 2, {1}, true},
        {0, 5, 8, 2, {0}, true},
        {1, 5, 7, 3, {2}, false},
        {0, 1, 7, 1, {1, 2}, true},
        {1, 1, 6, 1, {2, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cone << " " << int(c.timer_left) << " " << c.frame_count);
        h.write32(kFrameCount, c.frame_count);
        h.write16(gv_rand_seed, seed_drawing(0x0200));
        svc->answer(res_test_player_in_cone, {c.cone});
        frame(2, c.timer_left);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(shapes(), c.shapes);
        EXPECT_EQ(h.calls_to(pursuer_return_home).size(), c.home_step ? 1u : 0u);
        EXPECT_EQ(timer(), c.state == 1 ? 65 : 4) << "rest again: a fresh wait";
    }
}

// Pursue steps no timer of its own; losing the player leaves the animation as it is.
TEST_F(PursuerCases, PursueChasesStrikesOrLosesThePlayer) {
    struct Case {
        uint32_t near;
        int32_t player_x;
        uint8_t state, anim;
        uint8_t timer_after;
        bool chased;
    };
    const Case cases[] = {
        {0, 5000, 5, 6, 10, false},
        {1, 5000, 3, 6, 9, true},
        {1, 1160, 3, 6, 9, true},   // 150 after the step of 10: not yet
        {1, 1159, 4, 1, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.near << " " << c.player_x);
        set_pos(1000, 0, 0);
        set_player(c.player_x, 0x20, -16);
        set16(actor + actor_rec::speed, 80);
        h.write8(actor + actor_rec::anim, 6);
        set16(actor + actor_rec::anim_frame, 33);
        h.write32(actor + actor_rec::flags, kSetUpBits | 1);
        svc->answer(res_test_player_near_point, {c.near});
        frame(3, 9);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(timer(), c.timer_after);
        EXPECT_EQ(h.calls_to(pursuer_notices)[0].arg(1), 0u) << "the home range";
        const auto chase = h.calls_to(pursuer_chase_step);
        ASSERT_EQ(chase.size(), c.chased ? 1u : 0u);
        if (c.chased) {
            EXPECT_EQ(chase[0].arg(1), static_cast<uint32_t>(c.player_x));
            EXPECT_EQ(chase[0].arg(2), 0x20u);
            EXPECT_EQ(chase[0].arg(3), static_cast<uint32_t>(-16));
            EXPECT_EQ(h.calls_to(pursuer_in_cube)[0].arg(1), 150u);
        }
        const bool strike = c.state == 4;
        EXPECT_EQ(h.read32(actor + actor_rec::flags), strike ? kSetUpBits : kSetUpBits | 1);
        EXPECT_EQ(get16(actor + actor_rec::speed), strike ? 0 : 80);
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), strike ? 50u : 33u);
    }
}

// Strike keeps its sphere while the timer runs, then recovers for 60 frames with the rest
// shape and animation 0.
TEST_F(PursuerCases, StrikeEndsInASixtyFrameRecovery) {
    struct Case {
        uint8_t timer_left;
        uint32_t frame_count;
        uint8_t state, anim;
        std::vector<uint32_t> shapes;
        uint8_t timer_after;
    };
    const Case cases[] = {
        {5, 3, 4, 1, {1}, 4},
        {5, 4, 4, 1, {0}, 4},
        {1, 3, 5, 0, {1, 2}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.timer_left));
        h.write8(actor + actor_rec::anim, 1);
        set16(actor + actor_rec::anim_frame, 55);
        h.write32(kFrameCount, c.frame_count);
        frame(4, c.timer_left);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(shapes(), c.shapes);
        EXPECT_EQ(h.calls_to(pursuer_strike_sphere).size(), 1u);
        EXPECT_EQ(timer(), c.timer_after);
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), c.state == 5 ? 10u : 55u);
    }
}

TEST_F(PursuerCases, RecoverRestsWhenItsTimeRunsOut) {
    h.write16(gv_rand_seed, seed_drawing(0xFE00));
    frame(5, 2);
    EXPECT_EQ(state(), 5u);
    EXPECT_EQ(timer(), 1u);
    frame(5, 1);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(timer(), 191u);
    EXPECT_EQ(h.call_sequence(),
              (std::vector<uint32_t>{res_run_actor_timer, pursuer_enter_rest, res_run_actor_timer, pursuer_trace,
                                     pursuer_sign, pursuer_trace_decay}))
        << "the rest entry returns into the tail";
}

// ---- one pursuer's life over real frames ----
class PursuerFlow : public PursuerTest {
protected:
    // Frames until the state changes (at most `limit`).
    unsigned frames_in(uint8_t st, unsigned limit, const std::function<void()>& each = {}) {
        unsigned n = 0;
        while (state() == st && n < limit) {
            if (each) each();
            svc->run_frame();
            ++n;
        }
        return n;
    }
    psxhost::Recorded<uint32_t> models() const { return args(res_set_object_model, 1); }
};

TEST_F(PursuerFlow, RestsStirsPursuesStrikesRecoversAndReturnsHome) {
    set_home(0, 0, 0);
    set_pos(300, 0, 0);
    set_player(1000, 100, 400);
    h.write16(gv_rand_seed, seed_drawing(0x1234));          // the set-up's frame; then the wait
    const uint32_t first_wait = static_cast<uint16_t>(0x1234 * 5 + 1) / 512 + 64;
    svc->otherwise[res_test_player_in_cone] = 0;
    svc->otherwise[res_test_player_near_point] = 1;

    // rest: back home 10 a frame (30 frames), then turning in place until the wait runs out
    EXPECT_EQ(frames_in(1, 400), first_wait);
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(anim(), 1u);
    EXPECT_EQ(pos(0), 0);
    EXPECT_EQ(get16(actor + actor_rec::angle2), static_cast<int16_t>(91 * (first_wait - 29) % 4096));
    EXPECT_EQ(svc->of(res_move_actor).size(), 29u);

    // stir: 15 frames, the shape alternating, then rest again with the rest shape
    svc->calls.clear();
    EXPECT_EQ(frames_in(2, 100), 15u);
    EXPECT_EQ(state(), 1u);
    auto stir_models = models();
    ASSERT_EQ(stir_models.size(), 16u);
    EXPECT_EQ(stir_models.back(), 169u);
    for (size_t i = 1; i + 1 < stir_models.size(); ++i) EXPECT_NE(stir_models[i], stir_models[i - 1]);

    // the player comes into view: pursue
    svc->otherwise[res_test_player_in_cone] = 1;
    svc->run_frame();
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(h.read32(actor + actor_rec::flags) & kPursuing, kPursuing);
    EXPECT_EQ(get16(actor + actor_rec::work_d4), 0);

    // pursue at the speed the resident program ramps up (160: 20 a frame on each axis) until
    // within 150 of the player on every axis: x 860 after 43 frames
    svc->calls.clear();
    const unsigned chase = frames_in(3, 200, [&] { set16(actor + actor_rec::speed, 160); });
    EXPECT_EQ(chase, 43u);
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(pos(0), 860);
    EXPECT_EQ(pos(1), 100);
    EXPECT_EQ(pos(2), 400);
    EXPECT_EQ(svc->of(res_pick_actor_target).size(), 43u);
    EXPECT_EQ(get16(actor + actor_rec::speed), 0);
    EXPECT_EQ(get16(actor + actor_rec::work_d4), -15) << "the speed's fall to 0 in the strike frame";

    // strike: a sphere every frame until the third one is touched, then 30 frames in all
    svc->calls.clear();
    svc->spheres.clear();
    unsigned strike_frames = frames_in(4, 100, [&] {
        if (svc->spheres.size() == 3) svc->touching.insert(svc->spheres[2].body);
    });
    EXPECT_EQ(strike_frames, 30u);
    EXPECT_EQ(svc->spheres.size(), 3u);
    EXPECT_EQ(h.read32(actor + actor_rec::flags) & 1, 1u);
    EXPECT_EQ(state(), 5u);
    EXPECT_EQ(anim(), 0u);
    EXPECT_EQ(models().back(), 169u);

    // recover: 60 frames, then rest; out of view, it walks back home
    svc->otherwise[res_test_player_in_cone] = 0;
    EXPECT_EQ(frames_in(5, 100), 60u);
    EXPECT_EQ(state(), 1u);
    svc->run_frames(10);
    EXPECT_EQ(pos(0), 760);
    EXPECT_EQ(pos(1), 0);
    EXPECT_EQ(pos(2), 300);
    EXPECT_EQ(get16(actor + actor_rec::work_d4), 0) << "constant speed: the trace decays to 0";
}

TEST_F(PursuerFlow, LosingThePlayerRecoversForTenFramesThenRests) {
    set_pos(0, 0, 0);
    set_player(5000, 0, 0);
    svc->otherwise[res_test_player_in_cone] = 1;
    svc->otherwise[res_test_player_near_point] = 1;
    svc->run_frame();
    EXPECT_EQ(state(), 3u);
    svc->run_frames(5);
    EXPECT_EQ(state(), 3u);
    svc->otherwise[res_test_player_near_point] = 0;
    svc->otherwise[res_test_player_in_cone] = 0;
    h.write8(actor + actor_rec::anim, 2);                    // as the pursuit left it
    svc->run_frame();
    EXPECT_EQ(state(), 5u);
    EXPECT_EQ(anim(), 2u);
    EXPECT_EQ(frames_in(5, 100), 10u);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(anim(), 0u);
}

}  // namespace
}  // namespace area02test
