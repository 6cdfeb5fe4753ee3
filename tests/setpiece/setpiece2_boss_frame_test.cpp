// setpiece2's sequencer (0x80140D60) around its states: the entry, the animation step, the
// judgement of a contact (damaging or deflected), and the common tail's turn, pitch and bank,
// its counters and its effects. The states used here (5, or above 23) run no code of their own.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/setpiece/setpiece2_boss_fixture.h"

namespace sp2test {
namespace {

constexpr uint8_t kTailOnly = 5;     // its table word is the tail
constexpr uint32_t kBodyId = 3;

class BossFrame : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        set_state(kTailOnly);
        h.write8(sp2_ctrl + C::flag_0c, 1);           // no effects of the tail's own
        set_pos(1000, -5000, 2000);
        set_dir({4096, 0, 0});
        put(kObj + O::prev_facing, {4096, 0, 0});
        set_goal({9000, -5000, 2000});                 // straight ahead, level
        h.write32(kObj + O::turn_rate, 0);
        put_player(3000, -4096, 2000);                 // +x of the object
    }
    void contact(uint32_t kind) { h.write32(kObj + O::link, kind << 28 | kBodyId); }
};

TEST_F(BossFrame, AFinishedObjectOnlyRestoresItsRegisters) {
    h.write8(kObj + O::flag_ad, 1);
    h.set_reg(reg::s0, 0x1111);
    h.set_reg(reg::s6, 0x6666);
    const uint16_t frame0 = h.read16(kObj + O::anim_frame);
    frame();
    EXPECT_TRUE(h.call_sequence().empty());
    for (const WriteRecord& w : h.writes()) EXPECT_GE(w.norm, 0x801FF000u) << "only the stack is written";
    EXPECT_EQ(h.read16(kObj + O::anim_frame), frame0);
    EXPECT_EQ(h.reg(reg::s0), 0x1111u);
    EXPECT_EQ(h.reg(reg::s6), 0x6666u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);

    h.write8(kObj + O::flag_ad, 2);                    // only 1 stops it
    frame();
    EXPECT_EQ(count(kModelPass), 1u);
}

TEST_F(BossFrame, StateValuesWithoutCodeRunTheCommonPartsOnly) {
    for (uint8_t s : {5, 24, 255}) {
        SCOPED_TRACE(s);
        h.clear_records();
        set_state(s);
        frame();
        EXPECT_EQ(state(), s);
        std::vector<uint32_t> own;                     // the calls the sequencer itself makes
        for (const CallRecord& c : h.calls())
            if (c.ra >= kSequencer && c.ra < 0x80143250) own.push_back(c.pc);
        EXPECT_EQ(own,
                  (std::vector<uint32_t>{res_normalize_vector, res_normalize_vector, res_normalize_vector, res_memset,
                                         res_normalize_vector, res_cos, res_cos, res_sin, kModelPass, kChunksStep,
                                         kParticlesStep, kSparksStep, kMinesStep, kBombStep, kFragmentsStep}));
    }
}

TEST_F(BossFrame, AnUnknownTableWordLeavesForIt) {
    h.write32(gv_sp2_state_table + 4 * kTailOnly, 0x80150000);
    h.stand_in(
        0x80150000,
        [](Host& host) {
            host.ret(0);
            host.end_run();
        },
        "unknown code");
    frame();
    EXPECT_EQ(h.calls_to(0x80150000).size(), 1u) << "an indirect exit, not a case";
    EXPECT_EQ(count(kModelPass), 0u);
}

TEST_F(BossFrame, AnimationStopsOnItsLastFrame) {
    h.call(0x80140948, {kObj, 3});
    const uint16_t last = anim_last(0, 3);
    h.write16(kObj + O::anim_frame, static_cast<uint16_t>(last - 1));
    frame();
    EXPECT_EQ(h.read16(kObj + O::anim_frame), last);
    EXPECT_EQ(h.read8(kObj + O::anim_new), 1u);
    frame();
    EXPECT_EQ(h.read16(kObj + O::anim_frame), last);
    EXPECT_EQ(h.read8(kObj + O::anim_new), 0u);
}

TEST_F(BossFrame, DirectionsGoToTheScratchpad) {
    set_target({1000, -6000, 5000});
    put_player(1000, 0, -1000);
    h.stand_in(res_normalize_vector, [](Host& host) { host.ret(0); }, "res_normalize_vector (kept)");
    frame();
    EXPECT_EQ(get(gv_sp_to_player), (Xyz{0, 0, -3000}));
    EXPECT_EQ(get(gv_sp_to_target), (Xyz{0, 0, 3000}));
    EXPECT_EQ(get(gv_sp_to_target_y), (Xyz{0, -1000, 0}));
}

// ---- the judgement of a contact ----
enum Outcome { kIgnored, kDeflected, kDamaging };
struct HitCase {
    const char* name;
    uint8_t hits, st, cooldown;
    uint32_t kind;
    uint16_t anim, cls;
    Outcome outcome;
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }
class BossHit : public BossFrame, public testing::WithParamInterface<HitCase> {};

TEST_P(BossHit, JudgesTheContact) {
    const HitCase& c = GetParam();
    h.write8(kObj + O::phase, c.hits);
    set_state(c.st);
    h.write16(kObj + O::timer, 10);
    h.write8(kObj + O::hit_timer, c.cooldown);
    h.write16(kObj + O::anim, c.anim);
    sp->body_class[kBodyId] = c.cls;
    contact(c.kind);
    frame();
    switch (c.outcome) {
    case kIgnored:
        EXPECT_EQ(count(res_find_body), 0u);
        EXPECT_EQ(h.read8(kObj + O::phase), c.hits);
        EXPECT_EQ(h.read8(kObj + O::hit_timer), c.cooldown ? c.cooldown - 1 : 0);
        break;
    case kDeflected:
        EXPECT_EQ(firsts(res_find_body), (std::vector<uint32_t>{kBodyId}));
        EXPECT_EQ(h.read8(kObj + O::hit_timer), 11u) << "12, less the tail's count";
        EXPECT_EQ(state(), c.st);
        EXPECT_EQ(h.read8(kObj + O::phase), c.hits);
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{34, 96}));
        EXPECT_EQ(firsts(res_shake_camera), (std::vector<uint32_t>{0}));
        ASSERT_EQ(count(kSparkGroups), 2u);
        EXPECT_EQ(count(kVibStrong), 1u);
        EXPECT_EQ(get(h.calls_to(kSparkGroups)[1].arg(0)), (Xyz{2024, -5256, 2000}));
        break;
    case kDamaging:
        EXPECT_EQ(state(), 20u);
        EXPECT_EQ(h.read8(kObj + O::phase), c.hits - 1);
        EXPECT_EQ(h.read8(kObj + O::hit_timer), 23u);
        EXPECT_EQ(h.read16(kObj + O::timer), 23u) << "24, and the recoil's first frame";
        EXPECT_EQ(h.read8(kObj + O::flag_7b), 0u);
        const auto s = sounds();
        ASSERT_GE(s.size(), 3u);
        EXPECT_EQ(std::vector<uint32_t>(s.begin(), s.begin() + 3), (std::vector<uint32_t>{149, 77, 120}));
        EXPECT_EQ(firsts(res_shake_camera), (std::vector<uint32_t>{1}));
        EXPECT_EQ(count(kVibStrong), 1u);
        EXPECT_EQ(pos_x(), 1000 - 256) << "pushed away from the player in the same call";
        EXPECT_EQ(s16(kObj + O::vel), -192);
        break;
    }
}
INSTANTIATE_TEST_SUITE_P(
    Cases, BossHit,
    testing::Values(HitCase{"no_hits_left", 0, kTailOnly, 0, 11, 1, 0x100, kIgnored},
                    HitCase{"in_the_recoil", 6, 20, 0, 11, 1, 0x100, kIgnored},
                    HitCase{"in_the_fall", 6, 22, 0, 11, 1, 0x100, kIgnored},
                    HitCase{"cooling_down", 6, kTailOnly, 5, 11, 1, 0x100, kIgnored},
                    HitCase{"another_kind", 6, kTailOnly, 0, 10, 1, 0x100, kIgnored},
                    HitCase{"last_state_taking_hits", 6, 19, 0, 11, 1, 0x100, kDamaging},
                    HitCase{"animation_1", 6, kTailOnly, 0, 11, 1, 0x100, kDamaging},
                    HitCase{"animation_8", 6, kTailOnly, 0, 11, 8, 0x8102, kDamaging},
                    HitCase{"animation_3", 6, kTailOnly, 0, 11, 3, 0x0E00, kDamaging},
                    HitCase{"animation_6", 6, kTailOnly, 0, 11, 6, 0x0CFF, kDamaging},
                    HitCase{"the_last_hit", 1, kTailOnly, 0, 11, 6, 0x0100, kDamaging},
                    HitCase{"animation_2", 6, kTailOnly, 0, 11, 2, 0x0100, kDeflected},
                    HitCase{"animation_0", 6, kTailOnly, 0, 11, 0, 0x0100, kDeflected},
                    HitCase{"class_0d", 6, kTailOnly, 0, 11, 6, 0x0D05, kDeflected},
                    HitCase{"class_0f", 6, kTailOnly, 0, 11, 1, 0x0F00, kDeflected}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(BossFrame, DamagingHitEffectsStandAtTheObjectsHeightWhenHigh) {
    for (int32_t y : {-4607, -4608}) {
        SCOPED_TRACE(y);
        h.clear_records();
        sp->calls.clear();
        set_state(kTailOnly);
        h.write8(kObj + O::hit_timer, 0);
        h.write16(kObj + O::anim, 1);
        set_pos(1000, y, 2000);
        h.write16(gv_player + actor_rec::work_vec, 300);
        h.write16(gv_player + actor_rec::work_vec + 4, static_cast<uint16_t>(-400));
        contact(11);
        frame();
        const int32_t py = y == -4607 ? y - 512 : y;
        const auto xyz = sp->of(res_spawn_effect_xyz);
        ASSERT_EQ(xyz.size(), 1u);
        EXPECT_EQ(xyz[0].points[0], (StageService::Point{2024, py, 2000}));
        EXPECT_EQ(count(kParticlesBurst), 1u);
        const auto emits = sp->of(res_emit_effect);
        ASSERT_GE(emits.size(), 1u);
        EXPECT_EQ(emits[0].args[1], sp2_effect_def(3));
        EXPECT_EQ(emits[0].args[2], 1u);
        EXPECT_EQ(emits[0].points[1], (StageService::Point{300, 0, -400})) << "the player's work vector";
    }
}

// ---- the tail: pitch toward the goal's height ----
struct PitchCase {
    const char* name;
    int16_t goal_y;           // the object stands at y -5000
    int32_t before, after;
};
void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.name; }
class BossPitch : public BossFrame, public testing::WithParamInterface<PitchCase> {};

TEST_P(BossPitch, StepsElevenAndStopsAtTheLimits) {
    const PitchCase& c = GetParam();
    set_goal({9000, c.goal_y, 2000});
    h.write32(kObj + O::work_a0, static_cast<uint32_t>(c.before));
    frame();
    EXPECT_EQ(s32(kObj + O::work_a0), c.after);
    EXPECT_EQ(firsts(res_sin), (std::vector<uint32_t>{static_cast<uint32_t>(c.after)}));
    EXPECT_EQ(dir().y, static_cast<int16_t>(h.calls_to(res_sin)[0].v0));
}
INSTANTIATE_TEST_SUITE_P(
    Cases, BossPitch,
    testing::Values(PitchCase{"higher_from_level", -6000, 0, 4085}, PitchCase{"higher_at_the_limit", -6000, 3754, 3754},
                    PitchCase{"higher_past_the_limit", -6000, 3760, 3754},
                    PitchCase{"higher_from_below", -6000, 2059, 2048},
                    PitchCase{"higher_stops_at_3754", -6000, 3764, 3754},
                    PitchCase{"lower_from_level", -4000, 0, 11}, PitchCase{"lower_at_the_limit", -4000, 341, 341},
                    PitchCase{"lower_past_the_limit", -4000, 335, 341}, PitchCase{"lower_wraps", -4000, 4090, 5},
                    PitchCase{"level_stays", -5000, 0, 0}, PitchCase{"level_snaps_from_15", -5000, 15, 0},
                    PitchCase{"level_snaps_from_4090", -5000, 4090, 0}, PitchCase{"level_from_33", -5000, 33, 22},
                    PitchCase{"level_from_32", -5000, 32, 0}, PitchCase{"level_from_4062", -5000, 4062, 4073},
                    PitchCase{"level_from_4063", -5000, 4063, 0}, PitchCase{"level_from_3000", -5000, 3000, 3011}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- the tail: the bank while the direction turns or not ----
struct BankCase {
    const char* name;
    Xyz prev;                 // the direction of the previous frame (this frame's is (4096, 0, 0))
    int32_t before, after;
};
void PrintTo(const BankCase& c, std::ostream* os) { *os << c.name; }
class BossBank : public BossFrame, public testing::WithParamInterface<BankCase> {};

TEST_P(BossBank, LeansWithTheTurnAndComesBack) {
    const BankCase& c = GetParam();
    put(kObj + O::prev_facing, c.prev);
    h.write32(kObj + O::tilt, static_cast<uint32_t>(c.before));
    frame();
    EXPECT_EQ(s32(kObj + O::tilt), c.after);
    EXPECT_EQ(get(kObj + O::prev_facing), dir()) << "this frame's direction is kept";
}
INSTANTIATE_TEST_SUITE_P(
    Cases, BossBank,
    testing::Values(BankCase{"turning_left_from_level", {4000, 0, 800}, 0, 4085},
                    BankCase{"turning_left_at_the_limit", {4000, 0, 800}, 3870, 3868},
                    BankCase{"turning_right_from_level", {4000, 0, -800}, 0, 11},
                    BankCase{"turning_right_at_the_limit", {4000, 0, -800}, 220, 227},
                    BankCase{"turning_right_leaning_left", {4000, 0, -800}, 4090, 5},
                    BankCase{"steady_stays_level", {4096, 0, 0}, 0, 0},
                    BankCase{"steady_snaps_from_5", {4096, 0, 0}, 5, 0},
                    BankCase{"steady_from_227", {4096, 0, 0}, 227, 216},
                    BankCase{"steady_from_3868", {4096, 0, 0}, 3868, 3879},
                    BankCase{"steady_snaps_from_4090", {4096, 0, 0}, 4090, 0}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- the tail: the turn toward the goal ----
TEST_F(BossFrame, TurnsByTheRateAndClearsTurningWithinTwoSteps) {
    h.write32(kObj + O::turn_rate, 34);
    h.write8(kObj + O::turning, 1);
    set_goal({1000, -5000, 9000});                     // a quarter turn away
    frame();
    EXPECT_EQ(h.read8(kObj + O::turning), 1u);
    const Xyz d = dir();
    EXPECT_NE(d.x, 4096);
    EXPECT_EQ(h.calls_to(res_rotate_matrix_y).size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(h.calls_to(res_rotate_matrix_y)[0].arg(0)), -34) << "c < 0 toward +z";

    h.clear_records();
    set_dir({4096, 0, 0});
    set_goal({1000, -5000, -9000});
    frame();
    EXPECT_EQ(static_cast<int32_t>(h.calls_to(res_rotate_matrix_y)[0].arg(0)), 34);

    // the goal 1.5 steps (51 of 4096 to the turn) off the direction: one more step, and turning ends
    h.clear_records();
    set_dir({4096, 0, 0});
    h.write8(kObj + O::turning, 1);
    set_goal({9000, -5000, static_cast<int16_t>(2000 + 628)});
    frame();
    EXPECT_EQ(h.calls_to(res_rotate_matrix_y).size(), 1u);
    EXPECT_EQ(h.read8(kObj + O::turning), 0u);

    // within one step (20): not moved
    h.clear_records();
    set_dir({4096, 0, 0});
    set_goal({9000, -5000, static_cast<int16_t>(2000 + 245)});
    frame();
    EXPECT_TRUE(h.calls_to(res_rotate_matrix_y).empty());
    EXPECT_EQ(dir().x, 4096);
}

TEST_F(BossFrame, CirclingWithTurningClearSkipsTheTurn) {
    set_state(9);
    h.write8(kObj + O::turning, 0);
    h.write32(gv_sp2_state_table + 4 * 9, kTail);      // the tail alone, state 9 still
    set_goal({1000, -5000, 9000});
    h.write32(kObj + O::turn_rate, 34);
    frame();
    EXPECT_TRUE(h.calls_to(res_cos).empty());
    EXPECT_EQ(dir().x, 4096);

    h.write8(kObj + O::turning, 1);
    frame();
    EXPECT_EQ(h.calls_to(res_rotate_matrix_y).size(), 1u);
}

// ---- the tail: counters and the effects of its own ----
TEST_F(BossFrame, OnHoldNoEffectsAndNoCountsDown) {
    h.write8(kObj + O::flag_7b, 3);
    h.write16(kObj + O::trail, 5);
    h.write8(kObj + O::phase, 2);
    h.write32(kObj + O::frames, 3);
    h.write8(kObj + O::hit_timer, 2);
    frame();
    EXPECT_EQ(h.read32(kObj + O::frames), 4u);
    EXPECT_EQ(h.read8(kObj + O::hit_timer), 1u);
    EXPECT_EQ(h.read8(kObj + O::flag_7b), 3u);
    EXPECT_EQ(h.read16(kObj + O::trail), 5u);
    EXPECT_EQ(count(kChunkStart), 0u);
    EXPECT_TRUE(fx->spawned.empty());
    EXPECT_TRUE(sp->of(res_spawn_effect_group).empty());
}

TEST_F(BossFrame, ChunksLeaveEveryFourthFrameAboveTheObject) {
    h.write8(sp2_ctrl + C::flag_0c, 0);
    h.write8(kObj + O::flag_7b, 3);
    h.write32(kObj + O::frames, 2);
    frames(12);
    EXPECT_EQ(h.read8(kObj + O::flag_7b), 0u);
    const auto launches = h.calls_to(kChunkStart);
    ASSERT_EQ(launches.size(), 3u);
    // The chunks fly off at once (the chunk step runs for real): entries 7, 6, 5 are in use.
    for (uint32_t i = 5; i < 8; ++i) EXPECT_EQ(h.read8(sp2_chunk(i) + sp2_chunk_rec::state), 1u);
    psxhost::Recorded<uint64_t> at{"the chunk launches' places"};
    for (const auto& l : launches) at.push_back(l.seq);
    const auto passes = h.calls_to(kModelPass);
    // frames 3 -> 4 (pass 2), 8 (pass 6), 12 (pass 10)
    EXPECT_LT(passes[1].seq, at[0]);
    EXPECT_GT(passes[2].seq, at[0]);
    EXPECT_LT(passes[5].seq, at[1]);
    EXPECT_GT(passes[6].seq, at[1]);
    EXPECT_LT(passes[9].seq, at[2]);
}

struct SmokeCase {
    const char* name;
    uint8_t st, hits;
    uint32_t smoke;           // res_spawn_effect(7) calls of the tail
    uint32_t extra;           // bursts 258 or 39
};
void PrintTo(const SmokeCase& c, std::ostream* os) { *os << c.name; }
class BossSmoke : public BossFrame, public testing::WithParamInterface<SmokeCase> {};

TEST_P(BossSmoke, SmokesWhenDamaged) {
    const SmokeCase& c = GetParam();
    h.write8(sp2_ctrl + C::flag_0c, 0);
    h.write32(gv_sp2_state_table + 4 * c.st, kTail);
    set_state(c.st);
    h.write8(kObj + O::phase, c.hits);
    const uint16_t s0 = 0x4321;
    set_seed(s0);
    frame();
    uint32_t smoke = 0, extra = 0;
    for (const auto& e : fx->spawned) {
        smoke += e.kind == 7;
        extra += e.kind == 258 || e.kind == 39;
    }
    EXPECT_EQ(smoke, c.smoke);
    EXPECT_EQ(extra, c.extra);
    EXPECT_EQ(sp->of(res_emit_at_point).size(), c.smoke);
    if (c.smoke == 0) return;
    uint16_t s = advance(s0);
    const int r1 = s >> 8;
    s = advance(s);
    const int r2 = s >> 8;
    s = advance(s);
    const int r3 = s >> 8;
    EXPECT_EQ(fx->spawned[0], (EffectService::Effect{7, static_cast<int16_t>(1000 + 8 * (r1 - 128)),
                                                     static_cast<int16_t>(-5000 - (256 + 4 * r2)),
                                                     static_cast<int16_t>(2000 + 8 * (r3 - 128))}));
    if (c.extra) {
        s = advance(s);
        EXPECT_EQ(fx->spawned[1].kind, ((s >> 8) & 3) == 0 ? 258u : 39u);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Cases, BossSmoke,
    testing::Values(SmokeCase{"whole", kTailOnly, 5, 0, 0}, SmokeCase{"damaged", kTailOnly, 4, 1, 0},
                    SmokeCase{"recoiling_whole", 20, 6, 1, 0}, SmokeCase{"crash_approach", 21, 0, 1, 1},
                    SmokeCase{"falling", 22, 0, 1, 1}, SmokeCase{"final_burst", 23, 0, 0, 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(BossFrame, TwinTrailAcrossTheDirection) {
    h.write8(sp2_ctrl + C::flag_0c, 0);
    set_dir({-2000, 0, 3000});
    put(kObj + O::prev_facing, {-2000, 0, 3000});
    h.write16(kObj + O::trail, 1);
    set_goal({static_cast<int16_t>(1000 - 2000), -5000, static_cast<int16_t>(2000 + 3000)});
    frame();
    frame();
    EXPECT_EQ(h.read16(kObj + O::trail), 0u);
    const auto groups = sp->of(res_spawn_effect_group);
    ASSERT_EQ(groups.size(), 2u) << "one frame of trail";
    const Xyz d = get(kObj + O::prev_facing);
    EXPECT_EQ(groups[0].args[0], 200u);
    EXPECT_EQ(groups[0].args[2], sp2_group_params);
    EXPECT_EQ(groups[0].points[0], (StageService::Point{1000 + d.z / 4, -5420, 2000 - d.x / 4}));
    EXPECT_EQ(groups[1].points[0], (StageService::Point{1000 - d.z / 4, -5420, 2000 + d.x / 4}));
}

}  // namespace
}  // namespace sp2test
