// area08's warden: its exports, the set-up, and the frame around the state cases (the set-up
// on the first call, the turn rate, the dispatch through warden_state_table, the end step's
// effect group).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/area08/warden_fixture.h"
#include "tests/support/export_checks.h"

namespace area08test {
namespace {

using V = std::vector<uint32_t>;

TEST_F(WardenTest, ExportsTheRoutinesWithTheirCasesAndReturnPoints) {
    V update = {0x8013DE90, 0x8013DEAC, 0x8013DED0, 0x8013DF04, 0x8013DF20, 0x8013DF30, 0x8013DF60, 0x8013DF70,
                0x8013DF78, 0x8013DFC0, 0x8013DFD0, 0x8013DFDC, 0x8013DFE4, 0x8013DFEC, 0x8013DFFC, 0x8013E034,
                0x8013E058, 0x8013E064, 0x8013E06C, 0x8013E074, 0x8013E084, 0x8013E0D0, 0x8013E0E0, 0x8013E0EC,
                0x8013E0F4, 0x8013E0FC, 0x8013E104, 0x8013E10C, 0x8013E114, 0x8013E11C, 0x8013E124, 0x8013E144,
                0x8013E18C, 0x8013E238, 0x8013E28C, 0x8013E298, 0x8013E2B8, 0x8013E2FC, 0x8013E304, 0x8013E34C,
                0x8013E394, 0x8013E39C, 0x8013E3A4, 0x8013E3AC, 0x8013E3B4, 0x8013E3E8, 0x8013E42C, 0x8013E46C,
                0x8013E48C, 0x8013E494, 0x8013E4E0, 0x8013E4E8, 0x8013E508, 0x8013E51C, 0x8013E524, 0x8013E52C,
                0x8013E534, 0x8013E564, 0x8013E5C0, 0x8013E60C, 0x8013E660, 0x8013E668, 0x8013E674, 0x8013E6A8,
                0x8013E6B0, 0x8013E6F8, 0x8013E700, 0x8013E7A4};
    ASSERT_EQ(update.size(), 68u);
    for (uint32_t target : kWardenTable)
        EXPECT_NE(std::find(update.begin(), update.end(), target), update.end()) << hex8(target);
    expect_exports(*module, {warden_root, update});
    expect_exports(*module, {warden_setup, {0x8013DDD8, 0x8013DDE4, 0x8013DE00, 0x8013DE0C, 0x8013DE28}});
    expect_exports(*module, {warden_home_test, {}});
    expect_exports(*module, {warden_home_check, {0x8013D58C}});
}

// Entered with a pc it does not own, an export reports it (naming the pc it expected) and
// leaves everything as it was.
TEST_F(WardenTest, ExportsRefuseThePcsTheyDoNotOwn) {
    struct Case { uint32_t entry, pc, expected; };
    const Case cases[] = {
        {0x8013DEAC, warden_root, 0x8013DE90},    // the update routine's body starts at 0x8013DE90
        {0x8013DEAC, 0x8013DE88, 0x8013DE90},
        {0x8013E6F8, 0x8013E6FC, 0x8013DE90},     // no block start
        {warden_root, 0x8013DE60, warden_root},
        {0x8013DE28, warden_setup, 0x8013DDD8},
        {warden_setup, 0x8013DDDC, warden_setup},
        {0x8013D58C, warden_home_check, 0x8013D58C},
        {warden_home_test, 0x8013D524, warden_home_test},
    };
    for (const Case& c : cases) expect_refused_entry(h, c.entry, c.pc, c.expected);
}

// ---- the set-up, on the first call ----

TEST_F(WardenTest, FirstCallSetsUpThenRunsTheFrameAndItsState) {
    warden(1, 0, 0);
    h.write32(actor + actor_rec::flags, 0xFFFFFFF7);            // bit 3 clear, bits 12 and 13 set
    h.write16(actor + actor_rec::spawn_param, 0);
    set16(actor + actor_rec::angle2, 0x300);
    set16(actor + actor_rec::radius, 7);
    for (uint32_t off : {actor_rec::vel, actor_rec::vel + 2, actor_rec::vel + 4}) set16(actor + off, 99);
    h.write8(actor + actor_rec::sound, 5);
    step();
    EXPECT_EQ(callees(), (V{warden_setup, res_cos, res_sin, res_attach_actor_object, res_actor_begin_frame,
                            effect_emitter, res_start_loop_sound, res_test_player_in_range, model_select}))
        << "spawn parameter 0: no placement calls; the sleep ran with the sound reset by the set-up";
    EXPECT_EQ(arg_of(res_cos, 0), 0u);
    EXPECT_EQ(arg_of(res_sin, 0), 0u) << "angle2 as the set-up just wrote it";
    EXPECT_EQ(arg_of(res_attach_actor_object, 1), 9u);
    EXPECT_EQ(arg_of(res_attach_actor_object, 2), 0u);
    const uint32_t attached = h.read32(actor + actor_rec::attach);
    EXPECT_NE(attached, 0u);
    EXPECT_EQ(arg_of(effect_emitter, 1), attached);
    EXPECT_EQ(arg_of(res_actor_begin_frame, 1), 280u) << "the radius the set-up wrote";

    EXPECT_EQ(flags(), 0xFFFFEFFFu) << "bit 12 cleared, 13 and then 3 set";
    EXPECT_EQ(s16(actor + actor_rec::turn_rate), 22);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 1u);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0xC203u);
    EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 7u);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_timer), 3u);
    V models;
    for (const WriteRecord& w : h.writes_in(actor + actor_rec::work_dd, actor + actor_rec::work_dd + 1))
        models.push_back(w.value);
    EXPECT_EQ(models, (V{0xFF, model_lit})) << "none after the set-up; the model selection's of animation 4";
    EXPECT_EQ(s16(actor + actor_rec::shadow_size), 400);
    EXPECT_EQ(s16(actor + actor_rec::height), 400);
    for (uint32_t off : {actor_rec::vel, actor_rec::vel + 2, actor_rec::vel + 4, actor_rec::angle2})
        EXPECT_EQ(s16(actor + off), 0) << off;
    EXPECT_EQ(s16(actor + actor_rec::work_vec), 4096);
    EXPECT_EQ(s16(actor + kFacingZ), 0);
    EXPECT_EQ(anim(), 4u);
    EXPECT_EQ(frame(), first_frame(4));
    EXPECT_EQ(h.read8(actor + actor_rec::sound), 1u) << "no sound after the set-up: the sleep started one";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);

    step();
    EXPECT_EQ(count(warden_setup), 0u) << "bit 3 set: no second set-up";
    EXPECT_EQ(count(res_start_loop_sound), 0u);
}

TEST_F(WardenTest, SetUpMakesBothPlacementCallsForAnySpawnParameter) {
    for (uint16_t param : {1, 0x8000, 0xFFFF}) {
        SCOPED_TRACE(param);
        warden(0, 0, 0);
        h.write32(actor + actor_rec::flags, 0);
        h.write16(actor + actor_rec::spawn_param, param);
        step();
        EXPECT_EQ(callees(), (V{warden_setup, res_cos, res_sin, res_actor_init_linked, res_actor_init_free,
                                res_attach_actor_object, res_actor_begin_frame, effect_emitter, model_select}));
        EXPECT_EQ(arg_of(res_actor_init_linked, 0), actor);
        EXPECT_EQ(arg_of(res_actor_init_linked, 1), 0u);
        EXPECT_EQ(arg_of(res_actor_init_free, 1), 1u);
        EXPECT_EQ(flags(), 0x2008u);
    }
}

// ---- the frame ----

TEST_F(WardenTest, TurnRateIs45ExactlyWhileAnimationTwoPlays) {
    struct Case { uint8_t anim; int16_t before, rate; };
    for (const Case& c : {Case{2, 22, 45}, Case{2, 45, 45}, Case{0, 45, 22}, Case{1, 0, 22}, Case{3, 45, 22},
                          Case{0x82, 45, 22}}) {
        SCOPED_TRACE(int(c.anim));
        warden(0, c.anim, first_frame(c.anim));
        set16(actor + actor_rec::turn_rate, c.before);
        step();
        EXPECT_EQ(s16(actor + actor_rec::turn_rate), c.rate);
    }
}

TEST_F(WardenTest, StatesOutsideTheTableRunOnlyTheFixedCallsAndTheEndStep) {
    for (uint8_t s : {0, 21, 255}) {
        SCOPED_TRACE(int(s));
        warden(s, 0, 0);
        set16(actor + actor_rec::radius, -2);
        step();
        EXPECT_EQ(callees(), (V{res_actor_begin_frame, effect_emitter, model_select}));
        EXPECT_EQ(arg_of(res_actor_begin_frame, 1), 0xFFFFFFFEu) << "the radius sign-extended";
        EXPECT_EQ(state(), s);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    warden(0, 12, first_frame(12));
    h.write32(kFrameCount, 8);
    step();
    EXPECT_EQ(callees(), (V{res_actor_begin_frame, effect_emitter, model_select, res_spawn_effect_group}))
        << "state 0 still gets the effect group of animation 12";
}

TEST_F(WardenTest, EveryTableWordIsRunAsItsCase) {
    // State 20 with its word pointing at the end step, at another case (the wake), and at
    // its own case.
    struct Case { uint32_t word; V calls; };
    for (const Case& c : {Case{warden_end_step, {}}, Case{warden_wake, {}},
                          Case{warden_at_home, {res_move_actor, leap_reaction}}}) {
        SCOPED_TRACE(hex8(c.word));
        warden(20, 0, first_frame(0) + 5);
        h.write32(warden_state_table + 4 * 19, c.word);
        step();
        EXPECT_EQ(state_calls(), c.calls);
        EXPECT_EQ(frame(), first_frame(0) + (c.word == warden_wake ? 6u : 5u)) << "the wake steps the frame";
    }
}

TEST_F(WardenTest, TableWordOutsideTheCasesLeavesToTheHost) {
    constexpr uint32_t elsewhere = 0x801D6100;
    warden(3, 0, 0);
    h.write32(warden_state_table + 8, elsewhere);
    h.stand_in(elsewhere, [](Host& host) { host.jump(warden_end_step); }, "elsewhere");
    step();
    EXPECT_EQ(callees(), (V{res_actor_begin_frame, effect_emitter, elsewhere, model_select}));
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// ---- the end step ----

TEST_F(WardenTest, EffectGroupWhileAnimation12Or8PlaysOnPhasesZeroAndTwo) {
    struct Case { uint8_t anim; uint32_t frame_count; int kind; };
    const Case cases[] = {
        {12, 4, 200}, {12, 5, -1}, {12, 6, 201}, {12, 7, -1}, {8, 0, 200}, {8, 0xFFFFFFFE, 201},
        {7, 4, -1},   {13, 4, -1}, {0, 6, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " " << c.frame_count);
        warden(0, c.anim, first_frame(c.anim));
        h.write32(kFrameCount, c.frame_count);
        step();
        const auto groups = h.calls_to(res_spawn_effect_group);
        ASSERT_EQ(groups.size(), c.kind < 0 ? 0u : 1u);
        if (c.kind < 0) continue;
        EXPECT_EQ(groups[0].arg(0), static_cast<uint32_t>(c.kind));
        EXPECT_EQ(groups[0].arg(1), kDefaultStackTop - 56 + 32) << "the point in the frame";
        EXPECT_EQ(groups[0].arg(2), warden_group_params);
        EXPECT_EQ(groups[0].arg(3), 0u);
    }
}

TEST_F(WardenTest, EffectPointIsA16thOfTheFacingAheadAnd440Above) {
    struct Case { int16_t wx, wz; int32_t dx, dz; };
    const Case cases[] = {
        {-1, 15, 0, 0}, {-15, 16, 0, 1}, {-16, 31, -1, 1}, {-17, 4096, -1, 256}, {4096, -4096, 256, -256},
        {-32768, 32767, -2048, 2047},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wx << " " << c.wz);
        warden(0, 12, first_frame(12));
        set16(actor + actor_rec::work_vec, c.wx);
        set16(actor + kFacingZ, c.wz);
        h.write32(kFrameCount, 0);
        step();
        const auto groups = svc->stage->of(res_spawn_effect_group);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].points.at(0), (StageService::Point{1000 + c.dx, -940, 2000 + c.dz}));
    }
    // Only the low 16 bits of each coordinate go into the point.
    warden(0, 8, first_frame(8));
    put3(actor + actor_rec::pos, 0x18000, 0x10000 + 400, -40000);
    step();
    const auto groups = svc->stage->of(res_spawn_effect_group);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].points.at(0), (StageService::Point{-32768 + 256, -40, 25536}));
}

TEST_F(WardenTest, ACaseThatStartsAnimation12GetsTheEffectGroupInTheSameFrame) {
    warden(10, 9, last_frame(9));                    // 10 arms the countdown at its end
    step();
    EXPECT_EQ(state(), 13u);
    EXPECT_EQ(anim(), 12u);
    EXPECT_EQ(h.calls_to(res_spawn_effect_group).size(), 1u);
}

}  // namespace
}  // namespace area08test
