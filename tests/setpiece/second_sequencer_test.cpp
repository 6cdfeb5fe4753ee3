// setpiece1's second sequencer (guest 0x80142C40) in the reference host, state by state. The
// module routines it calls for drawing and for the mode's other records are recording
// stand-ins here (their own tests run them); the sector choice, the breakable reset and the
// particle burst run for real.
#include "tests/setpiece/setpiece1_fixture.h"

#include <algorithm>
#include <map>

#include "host/resident/runtime_services.h"

namespace {

using namespace sp1test;
using C = seq_ctl_rec;
using O = stage_obj_rec;

constexpr uint32_t seq2 = 0x80142C40;
constexpr uint32_t select_anim = 0x801406F8;
constexpr uint32_t anim_step = 0x80140738;
constexpr uint32_t clut_fast = 0x80140630;
constexpr uint32_t palette_step = 0x8014063C;
constexpr uint32_t burst = 0x8014081C;
constexpr uint32_t core_draw = 0x801420BC;
constexpr uint32_t flash = 0x80142310;
constexpr uint32_t breakables_step = 0x801425EC;
constexpr uint32_t debris_flight = 0x80142A48;
constexpr uint32_t particles_step = 0x8013D60C;
constexpr uint32_t strong_vibration = 0x8013D9DC;
constexpr uint32_t weak_vibration = 0x8013DA04;
constexpr uint32_t medium_vibration = 0x8013DA2C;
constexpr uint32_t spark_lines = 0x8013E098;
constexpr uint32_t spark_lines_step = 0x8013E22C;
constexpr uint32_t trails_step = 0x8013E564;
constexpr uint32_t launch_shot = 0x8013E81C;
constexpr uint32_t shots_step = 0x8013E8D4;
constexpr uint32_t sparks_step = 0x8013F198;
constexpr uint32_t push_back = 0x8013F598;
constexpr uint32_t side_step = 0x8013F964;
constexpr uint32_t side_bursts = 0x8013F9FC;
constexpr uint32_t side_records = 0x8013FAA4;

// The per-frame behaviours of states 0..7, in their order.
const std::vector<uint32_t> kBehaviours = {side_records, shots_step,   sparks_step,     particles_step, spark_lines_step,
                                           trails_step,  breakables_step, debris_flight, palette_step,   push_back};

class SecondSequencer : public Stage1Test {
protected:
    void SetUp() override {
        Stage1Test::SetUp();
        write_cases(seq2_state_cases, kSeq2Cases);
        // The control block's animation selector: a new animation starts running.
        h.stand_in(select_anim, [](Host& host) {
            if (host.read16(seq_ctl + C::anim) != host.arg(0)) {
                host.write16(seq_ctl + C::anim, host.arg(0));
                host.write8(seq_ctl + C::anim_running, 1);
            }
        }, "select anim");
        for (uint32_t pc : {anim_step, clut_fast, palette_step, burst, core_draw, flash, breakables_step, debris_flight,
                            particles_step, strong_vibration, weak_vibration, medium_vibration, spark_lines,
                            spark_lines_step, trails_step, launch_shot, shots_step, sparks_step, push_back, side_step,
                            side_bursts, side_records})
            h.stand_in_value(pc, 0);
        for (uint32_t i = 0; i < 3; ++i) h.write8(sp_breakable(i) + sp_breakable_rec::state, 1);
        set(C::mode, 1);
        set(C::hold, 0);
        set(C::hit_cooldown, 0);
        set(C::flash_timer, 0);
        set(C::core_hidden, 0);
        h.write16(seq_ctl + C::frame_tick, 0);
        h.write16(seq_ctl + C::fade_level, 0);
        h.write16(seq_ctl + C::anim, 0);
        h.write16(seq_ctl + C::anim_frame, 0x21);
        h.write8(sp_core + O::hits_left, 3);
        h.write32(sp_core + O::pos_x, 0);                   // at rest, as every frame leaves it
        h.write32(sp_core + O::pos_y, static_cast<uint32_t>(-0x3000));
        h.write32(sp_core + O::pos_z, 0x10B8);
        h.write32(sp_core_weakpoint + O::link, 0);
        put(sp_core + O::anchor_b, {0, -0x3100, 0xEB8});
        h.write32(sp_core_weakpoint + O::pos_x, 0);
        h.write32(sp_core_weakpoint + O::pos_y, static_cast<uint32_t>(-0x3200));
        h.write32(sp_core_weakpoint + O::pos_z, 0xF28);
        player(0, -0x2C00, 0x800);
    }
    void set(uint32_t field, uint8_t v) { h.write8(seq_ctl + field, v); }
    uint8_t byte(uint32_t field) { return static_cast<uint8_t>(h.read8(seq_ctl + field)); }
    int16_t timer() { return static_cast<int16_t>(h.read16(seq_ctl + C::timer)); }
    void state(uint8_t s, int16_t t, bool anim_running = false) {
        set(C::state, s);
        h.write16(seq_ctl + C::timer, static_cast<uint16_t>(t));
        set(C::anim_running, anim_running ? 1 : 0);
    }
    void player(int32_t x, int32_t y, int32_t z) {
        h.write32(gv_player + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(gv_player + actor_rec::pos + 8, static_cast<uint32_t>(z));
    }
    void run() { h.call(seq2); }
    psxhost::Recorded<uint32_t> anims() const { return args_of(select_anim); }
    std::vector<uint32_t> among(const std::vector<uint32_t>& pcs) {
        std::vector<uint32_t> out;
        for (uint32_t pc : h.call_sequence())
            if (std::find(pcs.begin(), pcs.end(), pc) != pcs.end()) out.push_back(pc);
        return out;
    }
    // Strikes the weak point with a body of the given class word.
    void strike_weak_point(uint16_t cls, uint32_t kind = 0xB) {
        const uint32_t id = 3;
        sp->body_class[id] = cls;
        h.write32(sp_core_weakpoint + O::link, kind << 28 | 0x5000 | id);
    }
};

// ---- frame entry and the common part ----

TEST_F(SecondSequencer, TheCommonPartDrawsStepsAndCountsEveryFrame) {
    state(0, 5);
    set(C::hit_cooldown, 2);
    set(C::flash_timer, 1);
    h.write16(seq_ctl + C::frame_tick, 0xFFFF);
    h.write32(sp_core + O::pos_z, 0x1000);
    bool moved_when_drawn = false;
    h.stand_in(core_draw, [&](Host& host) {
        moved_when_drawn = host.read32(sp_core + O::pos_z) == 0x1000;
        EXPECT_EQ(host.read16(sp_core + O::anim_frame), 0x21u);
        EXPECT_EQ(host.arg(0), sp_core);
    }, "core draw");
    run();
    EXPECT_TRUE(moved_when_drawn) << "the recoil shows in this frame's draw only";
    EXPECT_EQ(h.read32(sp_core + O::pos_x), 0u);
    EXPECT_EQ(h.read32(sp_core + O::pos_y), static_cast<uint32_t>(-0x3000));
    EXPECT_EQ(h.read32(sp_core + O::pos_z), 0x10B8u);
    EXPECT_EQ(byte(C::hit_cooldown), 1u);
    EXPECT_EQ(byte(C::flash_timer), 0u);
    EXPECT_EQ(h.read16(seq_ctl + C::frame_tick), 0u);
    EXPECT_EQ(among(kBehaviours), kBehaviours);
    EXPECT_EQ(h.calls_to(push_back)[0].a[0], sp_core);
    EXPECT_EQ(h.calls_to(anim_step).size(), 1u);
    EXPECT_TRUE(sp->of(res_leave_alt_mode).empty()) << "hits are left";
    const auto seq = h.call_sequence();
    EXPECT_EQ(seq.back(), push_back);
}

TEST_F(SecondSequencer, NoHitsLeftCallsTheAltModeExitEveryFrameFirst) {
    h.write8(sp_core + O::hits_left, 0);
    state(10, 0);
    run();
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_leave_alt_mode})) << "state 10 returns at once";
    state(0, 5);
    run();
    EXPECT_EQ(h.call_sequence()[1], res_leave_alt_mode);
    EXPECT_EQ(h.call_sequence()[2], select_anim);
}

TEST_F(SecondSequencer, StatesAboveTenRunTheCommonPartOnly) {
    for (uint8_t s : {11, 12, 0xFF}) {
        state(s, 5);
        run();
        EXPECT_EQ(timer(), 5);
        EXPECT_EQ(byte(C::state), s);
    }
    EXPECT_TRUE(h.calls_to(select_anim).empty());
    EXPECT_EQ(h.calls_to(core_draw).size(), 3u);
    EXPECT_TRUE(h.calls_to(push_back).empty()) << "the behaviours run only up to state 7";
}

TEST_F(SecondSequencer, AnUnknownHandlerWordLeavesToTheHost) {
    h.write32(seq2_state_cases + 4 * 3, 0x80170000);
    h.stand_in(0x80170000, [](Host& host) { host.set_reg(reg::v0, 0x99); host.end_run(); }, "elsewhere");
    state(3, 5);
    EXPECT_EQ(h.call(seq2), 0x99u);
    EXPECT_TRUE(h.calls_to(core_draw).empty());
}

// ---- state 0 ----

TEST_F(SecondSequencer, IdleCountsDownWithAnimationZeroThenWindsUp) {
    state(0, 2);
    run();
    EXPECT_EQ(timer(), 1);
    EXPECT_EQ(byte(C::state), 0u);
    EXPECT_EQ(anims(), (std::vector<uint32_t>{0}));
    struct Case {
        uint8_t hits, repeat;
    };
    for (const Case c : {Case{3, 1}, Case{2, 1}, Case{1, 2}, Case{0, 2}}) {
        h.write8(sp_core + O::hits_left, c.hits);
        state(0, 1);
        audio->played.clear();
        run();
        EXPECT_EQ(byte(C::state), 1u);
        EXPECT_EQ(timer(), 0x40);
        EXPECT_EQ(byte(C::repeat_left), c.repeat) << "hits " << int{c.hits};
        EXPECT_EQ(h.calls_to(clut_fast).back().a[0], 0x32u);
        EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x92}));
    }
    EXPECT_EQ(h.calls_to(burst).size(), 4u);
    state(0, 0);
    run();
    EXPECT_EQ(byte(C::state), 1u) << "a timer of 0 winds up at once";
    EXPECT_EQ(anims().back(), 1u);
}

// ---- state 1 ----

TEST_F(SecondSequencer, TheWindUpSmokesWhileItsTimerRuns) {
    struct Case {
        int16_t t;
        uint32_t spread, colour;
        bool sparks;
    };
    const Case cases[] = {{0x40, 0x600, 0x000000, true}, {0x3F, 0x5E8, 0x010101, false}, {8, 0xC0, 0x383838, true},
                          {1, 0x18, 0x3F3F3F, false}};
    for (const Case& c : cases) {
        sp->calls.clear();
        state(1, c.t, true);
        const size_t sparks_before = h.calls_to(spark_lines).size();
        run();
        const auto puffs = sp->of(res_spawn_puffs);
        ASSERT_EQ(puffs.size(), 1u);
        EXPECT_EQ(puffs[0].args[0], sp_core + O::anchor_b);
        EXPECT_EQ(puffs[0].args[1], c.spread) << "timer " << c.t;
        EXPECT_EQ(puffs[0].args[2], 3u);
        EXPECT_EQ(puffs[0].args[3], c.colour);
        EXPECT_EQ(h.calls_to(spark_lines).size(), sparks_before + (c.sparks ? 1 : 0));
        EXPECT_EQ(timer(), c.t - 1);
        EXPECT_EQ(byte(C::state), 1u) << "the animation still runs";
    }
    EXPECT_EQ(h.calls_to(spark_lines).back().a[0], sp_core + O::anchor_b);
    sp->calls.clear();
    state(1, 0, true);
    run();
    EXPECT_TRUE(sp->of(res_spawn_puffs).empty());
    EXPECT_EQ(timer(), 0);
}

TEST_F(SecondSequencer, TheWindUpEndsWithTheAnimationAndStrikesTheReadySector) {
    struct Case {
        int32_t x, z;
        uint32_t sector, anim;
        int16_t t;
    };
    const Case cases[] = {{0, 0x800, 0, 2, 0xA}, {-0x400, 0x1000, 1, 4, 0x10}, {0x400, 0x1000, 2, 3, 0x10},
                          {0x10400, 0x1000, 2, 3, 0x10}};   // only the low halves of the player's x count
    for (const Case& c : cases) {
        audio->played.clear();
        h.write16(seq_ctl + C::anim, 1);
        player(c.x, -0x2C00, c.z);
        state(1, 0x20, false);
        run();
        SCOPED_TRACE(testing::Message() << "sector " << c.sector);
        EXPECT_EQ(byte(C::state), 2u);
        EXPECT_EQ(anims().back(), c.anim);
        EXPECT_EQ(timer(), c.t);
        EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x81, 0x82}));
        EXPECT_EQ(timer(), c.t) << "the smoke's decrement comes first, then the strike's timer";
    }
}

TEST_F(SecondSequencer, ANotReadySectorSendsTheCoreBackToIdle) {
    for (uint8_t broken : {0, 2, 3}) {
        h.write8(sp_breakable(0) + sp_breakable_rec::state, broken);
        h.write16(seq_ctl + C::anim, 1);
        state(1, 0, false);
        const size_t anims_before = anims().size();
        run();
        EXPECT_EQ(byte(C::state), 0u);
        EXPECT_EQ(timer(), 0x5A);
        EXPECT_EQ(anims().size(), anims_before) << "animation 0 starts on the next frame";
    }
    run();
    EXPECT_EQ(anims().back(), 0u);
}

// ---- state 2 ----

TEST_F(SecondSequencer, TheStrikeLaunchesWhenItsTimerReachesZero) {
    state(2, 2, true);
    run();
    EXPECT_TRUE(h.calls_to(launch_shot).empty());
    run();
    ASSERT_EQ(h.calls_to(launch_shot).size(), 1u);
    EXPECT_EQ(h.calls_to(launch_shot)[0].a[0], sp_core);
    EXPECT_EQ(h.calls_to(launch_shot)[0].a[1], 0u);
    run();
    EXPECT_EQ(h.calls_to(launch_shot).size(), 1u) << "a timer of 0 stays";
    EXPECT_EQ(byte(C::state), 2u);
}

TEST_F(SecondSequencer, AStrikeWhoseAnimationEndsFirstLaunchesNothing) {
    set(C::repeat_left, 1);
    state(2, 5, false);
    run();
    EXPECT_TRUE(h.calls_to(launch_shot).empty());
    EXPECT_EQ(byte(C::state), 3u);
    EXPECT_EQ(timer(), 0x1E);
    EXPECT_EQ(anims().back(), 0u);
}

TEST_F(SecondSequencer, AStrikeRepeatsWhileStrikesAreLeft) {
    set(C::repeat_left, 2);
    state(2, 1, false);
    run();
    EXPECT_EQ(h.calls_to(launch_shot).size(), 1u);
    EXPECT_EQ(byte(C::repeat_left), 1u);
    EXPECT_EQ(byte(C::state), 1u);
    EXPECT_EQ(timer(), 0x40);
    EXPECT_EQ(anims().back(), 1u);
    EXPECT_EQ(h.calls_to(burst).size(), 1u);
}

// ---- states 3, 4, 6, 7 ----

TEST_F(SecondSequencer, ThePauseOpensTheCore) {
    state(3, 2);
    run();
    EXPECT_EQ(byte(C::state), 3u);
    EXPECT_EQ(timer(), 1);
    run();
    EXPECT_EQ(byte(C::state), 4u);
    EXPECT_EQ(anims(), (std::vector<uint32_t>{7}));
}

TEST_F(SecondSequencer, TheOpeningWaitsForItsAnimation) {
    state(4, 9, true);
    run();
    EXPECT_EQ(byte(C::state), 4u);
    EXPECT_TRUE(sp->of(res_emit_effect).empty());
    set(C::anim_running, 0);
    run();
    const auto emits = sp->of(res_emit_effect);
    ASSERT_EQ(emits.size(), 1u);
    EXPECT_EQ(emits[0].points[0], (StageService::Point{0, -0x3300, 0xEB8}));
    EXPECT_EQ(emits[0].args[1], gv_stage_burst_effect);
    EXPECT_EQ(emits[0].args[2], 1u);
    EXPECT_EQ(emits[0].args[3], 0u);
    EXPECT_EQ(emits[0].args[4], sp_core + O::facing);
    EXPECT_EQ(byte(C::state), 5u);
    EXPECT_EQ(anims(), (std::vector<uint32_t>{5}));
    EXPECT_EQ(h.calls_to(burst).size(), 1u);
    EXPECT_EQ(timer(), 0);
}

TEST_F(SecondSequencer, ClosingAndRecoilWaitForTheirAnimations) {
    state(6, 3, true);
    run();
    EXPECT_EQ(byte(C::state), 6u);
    set(C::anim_running, 0);
    run();
    EXPECT_EQ(byte(C::state), 0u);
    EXPECT_EQ(timer(), 0x78);
    state(7, 3, true);
    run();
    EXPECT_EQ(byte(C::state), 7u);
    set(C::anim_running, 0);
    run();
    EXPECT_EQ(byte(C::state), 6u);
    EXPECT_EQ(timer(), 3);
    EXPECT_EQ(anims(), (std::vector<uint32_t>{0, 6}));
}

// ---- state 5 and the hit test ----

TEST_F(SecondSequencer, TheOpenWindowLastsUntilTimer0x96) {
    state(5, 0x94);
    set_seed(seed_giving(1, 0x01));
    run();
    EXPECT_EQ(byte(C::state), 5u);
    set_seed(seed_giving(1, 0x01));
    run();
    EXPECT_EQ(timer(), 0x96);
    EXPECT_EQ(byte(C::state), 6u);
    EXPECT_EQ(anims(), (std::vector<uint32_t>{6}));
}

TEST_F(SecondSequencer, TheSideRecordsAreTriggeredAtRandomFromTimer0x3D) {
    struct Case {
        int16_t t_before;
        uint8_t upper;
        bool drawn, triggered;
    };
    const Case cases[] = {{0x3B, 0x00, false, false}, {0x3C, 0x00, true, true}, {0x3C, 0x01, true, false},
                          {0x3C, 0x02, true, false},  {0x3C, 0xFC, true, true},  {0x95, 0x00, true, true}};
    for (const Case& c : cases) {
        state(5, c.t_before);
        const uint16_t s0 = seed_giving(1, c.upper);
        set_seed(s0);
        const size_t before = h.calls_to(side_step).size();
        run();
        SCOPED_TRACE(testing::Message() << "timer " << c.t_before << " upper " << int{c.upper});
        EXPECT_EQ(seed(), c.drawn ? advance(s0) : s0);
        EXPECT_EQ(h.calls_to(side_step).size(), before + (c.triggered ? 1 : 0));
    }
}

TEST_F(SecondSequencer, AStrikeOnTheOpenWeakPointIsTaken) {
    state(5, 0x20);
    set_seed(0x0100);
    strike_weak_point(0x1234);
    player(0x100, -0x3000, 0x800);
    run();
    EXPECT_EQ(byte(C::state), 7u);
    EXPECT_EQ(byte(C::hit_cooldown), 0x3Cu);
    EXPECT_EQ(h.read8(sp_core + O::hits_left), 2u);
    EXPECT_EQ(anims(), (std::vector<uint32_t>{8}));
    EXPECT_EQ(h.calls_to(res_find_body)[0].a[0], 3u) << "the body id of the link's low 12 bits";
    const StageService::Point p{0, -0x3280, 0xF28};
    ASSERT_EQ(fx->spawned.size(), 1u);
    EXPECT_EQ(fx->spawned[0], (EffectService::Effect{0x105, 0, -0x3280, 0xF28}));
    const auto starts = sp->of(res_start_point_effect);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].points[0], p);
    EXPECT_EQ(starts[0].args[1], 0u);
    EXPECT_EQ(starts[0].args[2], 0x300u);
    EXPECT_EQ(starts[0].args[3], 0u);
    const auto emits = sp->of(res_emit_effect);
    ASSERT_EQ(emits.size(), 1u);
    EXPECT_EQ(emits[0].points[0], p);
    EXPECT_EQ(emits[0].args[1], gv_stage_core_hit_fx);
    EXPECT_EQ(emits[0].points[1], (StageService::Point{0x100, -0x3000 + 0x3280, 0x800 - 0xF28}));
    EXPECT_EQ(sp->of(res_shake_camera)[0].args[0], 1u);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x6C, 0x82}));
    EXPECT_EQ(h.calls_to(clut_fast)[0].a[0], 0x32u);
    EXPECT_EQ(h.calls_to(strong_vibration).size(), 1u);
    EXPECT_EQ(h.calls_to(0x8013D4A4).size(), 1u) << "the particle burst around P";
    EXPECT_EQ(h.calls_to(push_back).size(), 1u) << "state 7: the behaviours still run";
    EXPECT_EQ(h.read32(sp_core_weakpoint + O::link), 0xB0005003u) << "the link word is not changed";
}

TEST_F(SecondSequencer, StrikesByClass0x0DOr0x0FAreRefused) {
    for (uint16_t cls : {0x0D00, 0x0DFF, 0x0F12, 0x8D00}) {
        const bool refused = (cls & 0xFF00) == 0x0D00 || (cls & 0xFF00) == 0x0F00;
        sp->calls.clear();
        fx->spawned.clear();
        audio->played.clear();
        state(5, 0x20);
        set(C::hit_cooldown, 0);
        h.write8(sp_core + O::hits_left, 3);
        strike_weak_point(cls);
        run();
        SCOPED_TRACE(testing::Message() << "class " << cls);
        if (refused) {
            EXPECT_EQ(byte(C::state), 5u);
            EXPECT_EQ(timer(), 0x21) << "the window keeps counting";
            EXPECT_EQ(byte(C::hit_cooldown), 0x1Eu);
            EXPECT_EQ(h.read8(sp_core + O::hits_left), 3u);
            EXPECT_EQ(fx->spawned, (std::vector<EffectService::Effect>{{0x109, 0, -0x3280, 0xF28}}));
            EXPECT_EQ(sp->of(res_shake_camera)[0].args[0], 0u);
            EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x60}));
        } else {
            EXPECT_EQ(byte(C::state), 7u);
        }
    }
}

TEST_F(SecondSequencer, StrikesCountOnlyInStateFiveWithTheCooldownAtZero) {
    struct Case {
        uint8_t state, cooldown;
        uint32_t kind;
    };
    // The cooldown counts down before the test: 2 is still 1 there, 1 is 0 and takes the strike.
    const Case cases[] = {{5, 2, 0xB}, {5, 0, 0xA}, {5, 0, 0x0}, {4, 0, 0xB}, {6, 0, 0xB}, {0, 0, 0xB}};
    for (const Case& c : cases) {
        state(c.state, 0x20, true);
        set(C::hit_cooldown, c.cooldown);
        strike_weak_point(0x1234, c.kind);
        run();
        EXPECT_TRUE(h.calls_to(res_find_body).empty()) << "state " << int{c.state} << " cooldown " << int{c.cooldown}
                                                       << " kind " << c.kind;
        EXPECT_EQ(h.read8(sp_core + O::hits_left), 3u);
    }
    state(5, 0x20, true);
    set(C::hit_cooldown, 1);
    strike_weak_point(0x1234);
    run();
    EXPECT_EQ(h.read8(sp_core + O::hits_left), 2u);
}

TEST_F(SecondSequencer, TheLastHitResetsTheBreakablesAndStartsTheClosingSequence) {
    h.write8(sp_core + O::hits_left, 1);
    h.write8(sp_breakable(1) + sp_breakable_rec::state, 0);
    state(5, 0x50);
    strike_weak_point(0x1234);
    run();
    EXPECT_EQ(h.read8(sp_core + O::hits_left), 0u);
    EXPECT_EQ(byte(C::state), 8u);
    EXPECT_EQ(timer(), 0xBE);
    EXPECT_EQ(sp->of(res_set_mode_code)[0].args[0], 0xEu);
    EXPECT_EQ(sp->of(res_post_event).size(), 3u);
    EXPECT_EQ(h.read8(sp_breakable(1) + sp_breakable_rec::state), 1u);
    EXPECT_TRUE(among(kBehaviours).empty()) << "no behaviours from this frame on";
}

// ---- the closing sequence ----

TEST_F(SecondSequencer, TheClosingSequenceRunsByItsTimerAndEndsTheMode) {
    h.write8(sp_core + O::hits_left, 0);
    state(8, 0xBE);
    h.write16(gv_mode_done, 0);
    std::map<int, std::vector<uint32_t>> sounds, flashes, shakes;
    std::map<int, size_t> debris, groups;
    h.stand_in(flash, [&](Host& host) { flashes[static_cast<int16_t>(host.read16(seq_ctl + C::timer))].push_back(host.arg(0)); }, "flash");
    h.log_writes(false);
    int frames = 0;
    while (byte(C::state) != 10 && frames < 0x100) {
        player(0, -0x2000, 0);                          // pushed below the level every frame
        audio->played.clear();
        sp->calls.clear();
        run();
        ++frames;
        const int t = timer();
        if (!audio->played.empty()) sounds[t] = audio->played;
        debris[t] = sp->of(res_emit_at_point).size();
        groups[t] = sp->of(res_spawn_effect_group).size();
        for (const auto& s : sp->of(res_shake_camera)) shakes[t].push_back(s.args[0]);
        EXPECT_EQ(static_cast<int32_t>(h.read32(gv_player + actor_rec::pos + 4)), -0x3000);
        if (t > 0) {
            EXPECT_EQ(h.read16(gv_mode_done), 0u);
        }
    }
    EXPECT_EQ(frames, 0xBE);
    EXPECT_EQ(h.read16(gv_mode_done), 1u);
    EXPECT_EQ(byte(C::state), 10u);
    EXPECT_EQ(sounds[0xB2], (std::vector<uint32_t>{0x94, 0x95}));
    EXPECT_EQ(sounds[0xAA], (std::vector<uint32_t>{0xBA}));
    EXPECT_EQ(sounds[0x8C], (std::vector<uint32_t>{0xBA}));
    EXPECT_EQ(sounds[0x7C], (std::vector<uint32_t>{0x6C, 0x82, 0xBA}));
    EXPECT_EQ(sounds[0x70], (std::vector<uint32_t>{0x6C}));
    EXPECT_EQ(sounds[0x6B], (std::vector<uint32_t>{0xBA}));
    EXPECT_EQ(sounds.count(0x60), 0u);
    EXPECT_EQ(debris[0x83], 1u);
    EXPECT_EQ(debris[0x82], 0u);
    EXPECT_EQ(groups[0x8C], 32u);
    EXPECT_EQ(groups[0x7C], 30u);
    EXPECT_EQ(shakes[0x1F], (std::vector<uint32_t>{2}));
    EXPECT_EQ(shakes[0x1E], (std::vector<uint32_t>{0}));
    EXPECT_EQ(shakes[0], (std::vector<uint32_t>{0}));
    // The white flash in the six frames 0x82..0x7D, each with the fade at 0xDC; then the fade.
    for (int t = 0x82; t >= 0x7D; --t) EXPECT_EQ(flashes[t], (std::vector<uint32_t>{0xE6F0FF, 0x376EDC})) << t;
    EXPECT_EQ(flashes[0x7C], (std::vector<uint32_t>{0x366CD8}));
    EXPECT_EQ(flashes[0x7C - 0x35].size(), 1u);
    EXPECT_EQ(flashes[0x7C - 0x35][0], 0x010204u);   // level 4
    EXPECT_EQ(flashes.count(0x7C - 0x36), 0u);
    EXPECT_EQ(byte(C::core_hidden), 1u);
    const size_t calls_before = h.call_sequence().size();
    run();
    EXPECT_EQ(h.call_sequence().size(), calls_before + 1) << "from now on only the alt-mode exit";
}

TEST_F(SecondSequencer, TheFinalBurstAndTheDebrisAroundTheCore) {
    h.write8(sp_core + O::hits_left, 0);
    state(8, 0x7D);
    run();
    const auto starts = sp->of(res_start_point_effect);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].points[0], (StageService::Point{0, -0x3000, 0x10B8}));
    EXPECT_EQ(starts[0].args[2], 0x800u);
    EXPECT_EQ(starts[0].args[3], 5u);
    EXPECT_EQ(starts[1].args[2], 0x400u);
    EXPECT_EQ(starts[1].args[3], 0xCu);
    const auto emits = sp->of(res_emit_effect);
    ASSERT_EQ(emits.size(), 4u);
    EXPECT_EQ(emits[0].args[1], gv_stage_final_burst_fx);
    EXPECT_EQ(emits[0].args[2], 3u);
    EXPECT_EQ(emits[0].args[4], 0u);
    const int16_t ys[3] = {-0x3040, -0x31A4, -0x3320};
    const uint32_t a3s[3] = {6, 0xD, 0x16};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(emits[1 + i].args[1], gv_stage_final_column_fx);
        EXPECT_EQ(emits[1 + i].args[3], a3s[i]);
        EXPECT_EQ(emits[1 + i].args[4], 0u);
        EXPECT_EQ(emits[1 + i].points[0], (StageService::Point{0, ys[i], 0x10B8}));
    }
    // Debris points while the timer is above 0x82: three draws.
    sp->calls.clear();
    fx->spawned.clear();
    state(8, 0x89);                                     // the decrement gives 0x88: & 7 = 0
    const uint16_t s0 = 0x2468;
    set_seed(s0);
    run();
    uint16_t s = s0;
    s = advance(s);
    const int16_t x = static_cast<int16_t>(4 * ((s >> 8) - 0x80));
    s = advance(s);
    const int16_t y = static_cast<int16_t>(-0x3000 - 3 * (s >> 8));
    s = advance(s);
    const int16_t z = static_cast<int16_t>(0x10B8 - (s >> 8));
    ASSERT_EQ(sp->of(res_emit_at_point).size(), 1u);
    EXPECT_EQ(sp->of(res_emit_at_point)[0].points[0], (StageService::Point{x, y, z}));
    EXPECT_EQ(fx->spawned, (std::vector<EffectService::Effect>{{7, x, y, z}, {0x109, x, y, z}}));
}

}  // namespace
