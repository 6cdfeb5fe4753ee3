// setpiece3's phase machine (guest 0x8013F464), first form: the frame (gate, hand-off to the
// late phases, effect point, facing, dispatch), the tail (aura, guard, per-frame passes), the
// hit reaction, the hurt and the leap, and the resume entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/setpiece/setpiece3_first_form_fixture.h"

namespace sp3test {
namespace {

using PhaseFrame = Stage3FirstForm;

TEST_F(PhaseFrame, HeldByTheGateItWritesNothingButItsFrameAndCallsNothing) {
    h.write8(gv_sp3_ctl + sp3_ctl_rec::gate, 1);
    h.log_writes(true);
    frame();
    EXPECT_TRUE(h.call_sequence().empty());
    for (const WriteRecord& w : h.writes()) {
        EXPECT_TRUE(w.addr >= kFrameSp && w.addr < kDefaultStackTop) << std::hex << w.addr;
    }
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// Phases 20 and up go whole to the late-phase routine with the phase in a0; the first form's
// point, facing and passes stay untouched.
TEST_F(PhaseFrame, TheSecondFormsPhasesAreHandedOver) {
    for (uint8_t p : {19, 20, 26, 255}) {
        SCOPED_TRACE(int(p));
        h.clear_records();
        put(gv_sp3_target, {1, 2, 3});
        put(obj(sp3_obj_rec::facing), {4, 5, 6});
        set_phase(p);
        h.write16(obj(sp3_obj_rec::vel_y), static_cast<uint16_t>(-30));
        frame();
        if (p == 19) {
            EXPECT_TRUE(h.calls_to(kLatePhases).empty());
            continue;
        }
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{kLatePhases}));
        EXPECT_EQ(a0s(kLatePhases), (std::vector<uint32_t>{p}));
        EXPECT_EQ(target(), (Xyz{1, 2, 3}));
        EXPECT_EQ(get(obj(sp3_obj_rec::facing)), (Xyz{4, 5, 6}));
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// With the module's own late-phase routine: the second form's frame runs there (its effect
// point, its own passes) and this routine adds nothing of the first form.
TEST_F(PhaseFrame, TheLateRoutineTakesTheWholeFrame) {
    h.remove_stand_in(kLatePhases);
    put(gv_sp3_target, {1, 2, 3});
    put_object(-256, -3000, -256);
    h.write8(obj(sp3_obj_rec::alive), 1);
    h.write8(obj(sp3_obj_rec::hits), 5);
    bind_actions(1);
    set_phase(20);
    frame();
    ASSERT_EQ(h.calls_to(kLatePhases).size(), 1u);
    EXPECT_EQ(h.calls_to(kLatePhases)[0].ra, 0x8013F4BCu);
    EXPECT_EQ(get(gv_sp3_fx_point).x, -256);
    EXPECT_EQ(get(gv_sp3_fx_point).z, -256);
    EXPECT_EQ(target(), (Xyz{1, 2, 3}));
    EXPECT_EQ(h.calls_to(kStepAnim).size(), 1u) << "the late routine's own animation step only";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The effect point is the object's low halves, y 590 higher (wrapping at 16 bits); the facing
// is the unit vector toward the player in the ground plane, from differences of low halves.
TEST_F(PhaseFrame, TheEffectPointAndTheFacing) {
    struct Case {
        int32_t ox, oy, oz, px, pz;
        Xyz target, facing;
    };
    const Case cases[] = {
        {-2000, -2570, 250, 3000, 250, {-2000, -3160, 250}, {4096, 0, 0}},
        {100, -2560, 100, 100, -900, {100, -3150, 100}, {0, 0, -4096}},
        // y's low half -32500 - 590 wraps upward; the words' upper halves are not read.
        {0x10000 + 7, -32500, 0x30000 + 7, 7, 0x7FFF0000 + 7 + 3000, {7, 32446, 7}, {0, 0, 4096}},
        // x differences taken on 16 bits: 30000 - (-30000) wraps to -5536, so the object turns away.
        {-30000, -2560, 0, 30000, 0, {-30000, -3150, 0}, {-4096, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ox);
        h.clear_records();
        put_object(c.ox, c.oy, c.oz);
        put_player(c.px, -2560, c.pz);
        set_phase(0);
        frame();
        EXPECT_EQ(target(), c.target);
        EXPECT_EQ(get(obj(sp3_obj_rec::facing)), c.facing);
        ASSERT_EQ(h.calls_to(res_normalize_vector).size(), 1u);
        EXPECT_EQ(h.calls_to(res_normalize_vector)[0].arg(1), obj(sp3_obj_rec::facing));
        EXPECT_EQ(s16(kFrameSp + 26), 0) << "no height in the vector";
    }
}

// Phase 0 and the phases whose table word is the tail run no case: the point, the facing,
// the guard and the passes only. Phase 19 rebuilds the point but keeps its facing.
TEST_F(PhaseFrame, PhasesWithoutACaseRunTheTailAlone) {
    for (uint8_t p : {0, 5, 9, 15, 17}) {
        SCOPED_TRACE(int(p));
        h.clear_records();
        set_phase(p);
        set_seed(0x1234);
        h.write16(obj(sp3_obj_rec::guard), 3);
        frame();
        EXPECT_EQ(phase(), p);
        EXPECT_EQ(seed(), 0x1234);
        EXPECT_EQ(h.read16(obj(sp3_obj_rec::guard)), 2u);
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_normalize_vector, kStepAnim, kModelPass, kBombStep,
                                                            kParticlesStep, kShardsStep, kStreakPass}));
        for (uint32_t pc : {kStepAnim, kModelPass, kStreakPass}) EXPECT_EQ(a0s(pc), (std::vector<uint32_t>{gv_sp3_obj}));
    }
}

TEST_F(PhaseFrame, TheLeapKeepsItsFacing) {
    set_phase(19);
    put(obj(sp3_obj_rec::facing), {11, 22, 33});
    put_object(-2000, -3000, 250);
    frame();
    EXPECT_EQ(get(obj(sp3_obj_rec::facing)), (Xyz{11, 22, 33}));
    EXPECT_EQ(target(), (Xyz{-2000, -3590, 250}));
    EXPECT_EQ(h.calls_to(res_normalize_vector).size(), 1u) << "only the leap's own direction";
}

// A word of the table that names no case leaves the routine with that pc.
TEST_F(PhaseFrame, AnUnknownTableWordLeavesTheRoutine) {
    h.write32(gv_sp3_early_phase_table + 4 * 4, 0x80150000);
    h.stand_in(
        0x80150000,
        [](Host& host) {
            host.ret(0);
            host.end_run();   // back to the test, not into the routine
        },
        "elsewhere");
    set_phase(5);
    frame();
    EXPECT_EQ(h.calls_to(0x80150000).size(), 1u);
    EXPECT_TRUE(h.calls_to(kStepAnim).empty());
}

// The aura of phase 11 reads the countdown after the case: entry 6 on an odd count, entry 5
// on a multiple of 4, each with a random vector; phases 11 and 12 start the area effect.
TEST_F(PhaseFrame, TheAuraOfPhases11And12) {
    struct Case {
        uint8_t phase;
        int32_t count_before;
        std::vector<uint32_t> defs;
        bool area;
    };
    const Case cases[] = {
        {11, 5, {sp3_emit_def(5)}, true},   // 4
        {11, 4, {sp3_emit_def(6)}, true},   // 3
        {11, 3, {}, true},                  // 2
        {11, 2, {sp3_emit_def(6)}, true},   // 1
        {11, 9, {sp3_emit_def(5)}, true},   // 8
        {11, 1, {}, true},                  // 0: phase 12 now, the area effect alone
        {12, 7, {}, true},
        {10, 7, {}, false},
        {13, 8, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.phase) << " " << c.count_before);
        h.clear_records();
        sp->calls.clear();
        set_phase(c.phase);
        set_countdown(c.count_before);
        playing(c.phase == 10 ? 2 : 4, 1);
        set_seed(0x4321);
        frame();
        const auto emits = sp->of(res_emit_effect);
        ASSERT_EQ(emits.size(), c.defs.size());
        uint16_t s = 0x4321;
        for (size_t i = 0; i < emits.size(); ++i) {
            EXPECT_EQ(emits[i].args[1], c.defs[i]);
            EXPECT_EQ(emits[i].args[0], gv_sp3_target);
            EXPECT_EQ(emits[i].args[2], 1u);
            EXPECT_EQ(emits[i].args[3], 0u);
            EXPECT_EQ(emits[i].args[4], kFrameSp + 32);
            ASSERT_EQ(emits[i].points.size(), 2u);
            EXPECT_EQ(emits[i].points[0], pt(target()));
            EXPECT_EQ(emits[i].points[1], pt(random_vector(s)));
        }
        EXPECT_EQ(seed(), s) << "three draws per emit";
        const auto areas = sp->of(res_start_area_effect);
        ASSERT_EQ(areas.size(), c.area ? 1u : 0u);
        if (c.area) {
            EXPECT_EQ(areas[0].args[0], gv_sp3_target);
            EXPECT_EQ(areas[0].args[1], 0u);
            EXPECT_EQ(areas[0].args[2], 0x101u);
            EXPECT_EQ(areas[0].args[3], 3000u);
        }
    }
}

// The guard counts down by one a frame and stops at 0.
TEST_F(PhaseFrame, TheGuardCountsDownToZero) {
    for (uint16_t g : {0, 1, 2, 0xFFFF}) {
        h.write16(obj(sp3_obj_rec::guard), g);
        set_phase(0);
        frame();
        EXPECT_EQ(h.read16(obj(sp3_obj_rec::guard)), g ? g - 1u : 0u) << g;
    }
}

// ---- the hit reaction ----

// A contact lands in phase 1 once the guard has counted down to 0 in this frame; every other
// contact is deflected and leaves a guard of at least 16. Kinds other than 11 are no contact.
TEST_F(PhaseFrame, WhichContactsLandAndWhichAreDeflected) {
    struct Case {
        uint8_t phase;
        uint16_t guard_before;
        uint32_t kind;
        bool lands, deflected;
        uint16_t guard_after;
    };
    const Case cases[] = {
        {1, 0, 11, true, false, 0xFFFF},
        {1, 1, 11, true, false, 0xFFFF},        // counted down to 0 first
        {1, 0xFFFF, 11, false, true, 0xFFFE},   // the next frame after a hit
        {1, 6, 11, false, true, 16},            // 5 after the count
        {1, 16, 11, false, true, 16},
        {1, 17, 11, false, true, 16},
        {1, 21, 11, false, true, 20},
        {12, 0, 11, false, true, 16},           // during the attack
        {0, 0, 11, false, true, 16},
        {1, 0, 10, false, false, 0},
        {1, 0, 12, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.phase) << " " << c.guard_before << " " << c.kind);
        h.clear_records();
        fx->spawned.clear();
        set_phase(c.phase);
        playing(c.phase == 12 ? 4 : 0, 1);
        h.write8(obj(sp3_obj_rec::hits), 4);
        h.write8(obj(sp3_obj_rec::teleport_armed), 1);
        h.write16(obj(sp3_obj_rec::teleport_wait), 50);
        h.write16(obj(sp3_obj_rec::guard), c.guard_before);
        contact(c.kind);
        frame();
        EXPECT_EQ(h.read16(obj(sp3_obj_rec::guard)), c.guard_after);
        EXPECT_EQ(h.read8(obj(sp3_obj_rec::hits)), c.lands ? 3u : 4u);
        EXPECT_EQ(phase(), c.lands ? 18 : c.phase);
        const std::vector<uint32_t> reaction =
            order_of({res_spawn_effect, res_shake_camera, res_play_sound, kHitVibration, kParticlesBurst});
        if (c.deflected) {
            EXPECT_EQ(reaction, (std::vector<uint32_t>{res_spawn_effect, res_shake_camera, res_play_sound, kHitVibration}));
            EXPECT_EQ(fx->spawned, (std::vector<EffectService::Effect>{{0x117, target().x, target().y, target().z}}));
            EXPECT_EQ(a0s(res_shake_camera), (std::vector<uint32_t>{0}));
            EXPECT_EQ(sounds(), (std::vector<uint32_t>{96}));
        }
        if (!c.lands && !c.deflected) {
            EXPECT_TRUE(reaction.empty());
        }
        EXPECT_EQ(h.calls_to(kStepAnim).size(), 1u) << "the passes follow in every case";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// A landed hit: particles at the target, shake 1, one hit point. With points left the hurt
// (effect at the target, phase 18, action 1 held, 108 then 179); the last point starts the
// leap (179 then 108, phase 19, rising at 30). A count of 0 wraps to 255: a hurt.
TEST_F(PhaseFrame, ALandedHitHurtsOrStartsTheLeap) {
    struct Case {
        uint8_t hits_before, hits_after;
        bool leap;
    };
    for (const Case& c : {Case{4, 3, false}, Case{2, 1, false}, Case{1, 0, true}, Case{0, 255, false}}) {
        SCOPED_TRACE(int(c.hits_before));
        h.clear_records();
        sp->calls.clear();
        set_phase(1);
        playing(0, 1);
        h.write8(obj(sp3_obj_rec::teleport_armed), 1);
        h.write16(obj(sp3_obj_rec::teleport_wait), 50);
        h.write16(obj(sp3_obj_rec::vel_y), 7);
        h.write8(obj(sp3_obj_rec::hits), c.hits_before);
        h.write16(obj(sp3_obj_rec::guard), 0);
        contact(11);
        frame();
        const Xyz t = target();
        EXPECT_EQ(h.read8(obj(sp3_obj_rec::hits)), c.hits_after);
        EXPECT_EQ(h.read16(obj(sp3_obj_rec::guard)), 0xFFFFu);
        EXPECT_EQ(a0s(kParticlesBurst), (std::vector<uint32_t>{gv_sp3_target}));
        EXPECT_EQ(a0s(res_shake_camera), (std::vector<uint32_t>{1}));
        EXPECT_EQ(h.calls_to(kHitVibration).size(), 1u);
        if (c.leap) {
            EXPECT_EQ(phase(), 19);
            EXPECT_EQ(s16(obj(sp3_obj_rec::vel_y)), -30);
            EXPECT_EQ(sounds(), (std::vector<uint32_t>{179, 108}));
            EXPECT_TRUE(sp->of(res_spawn_effect_xyz).empty());
            EXPECT_EQ(action(), 0u);
        } else {
            EXPECT_EQ(phase(), 18);
            EXPECT_EQ(s16(obj(sp3_obj_rec::vel_y)), 7);
            EXPECT_EQ(sounds(), (std::vector<uint32_t>{108, 179}));
            ASSERT_EQ(sp->of(res_spawn_effect_xyz).size(), 1u);
            EXPECT_EQ(sp->of(res_spawn_effect_xyz)[0].points[0], pt(t));
            EXPECT_EQ(action(), 1u);
            EXPECT_EQ(h.read8(obj(sp3_obj_rec::anim_hold)), 1u);
        }
        EXPECT_EQ(h.calls_to(kStepAnim).size(), 1u);
    }
}

// The step that starts a teleport leaves phase 1 and clears the guard: that frame's contact
// is deflected and raises the guard to 16.
TEST_F(PhaseFrame, AContactAsTheTeleportStartsIsDeflected) {
    set_phase(1);
    playing(0, 1);
    h.write8(obj(sp3_obj_rec::teleport_armed), 1);
    h.write16(obj(sp3_obj_rec::teleport_wait), 1);
    h.write16(obj(sp3_obj_rec::guard), 0x8000);
    contact(11);
    frame();
    EXPECT_EQ(phase(), 2);
    EXPECT_EQ(h.read16(obj(sp3_obj_rec::guard)), 16u);
    EXPECT_EQ(h.read8(obj(sp3_obj_rec::hits)), 4u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{173, 96}));
}

// ---- phase 18: hurt ----
TEST_F(PhaseFrame, TheHurtEndsWhenItsActionHasPlayed) {
    for (uint8_t still : {1, 0}) {
        h.clear_records();
        set_phase(18);
        playing(1, still);
        h.write8(obj(sp3_obj_rec::anim_hold), 1);
        frame();
        EXPECT_EQ(phase(), still ? 18 : 1);
        EXPECT_EQ(action(), still ? 1u : 0u);
        const std::vector<uint32_t> ended{res_normalize_vector, kSetPhase, kStartAction};
        EXPECT_EQ(own_calls(), still ? std::vector<uint32_t>{res_normalize_vector} : ended) << int(still);
    }
}

// ---- phase 19: the leap ----

// Every frame: a body of radius and height 1, bob 0, sparks at a random point around the
// target (y offset doubled), a flash one time in eight, the drift toward the arena centre by
// the unit direction / 96 (toward zero), the vertical speed added and then grown by 2 below 32.
TEST_F(PhaseFrame, EveryFrameOfTheLeap) {
    struct Case {
        int32_t x, y, z;
        int16_t vel_before, vel_after;
        uint8_t flash_byte;   // bits 8-10 of the fourth draw
    };
    const Case cases[] = {
        {-3000, -2800, -256, -30, -28, 0},     // straight along +x
        {2000, -3100, 3000, 30, 32, 5},        // toward -x, -z
        {-256, -2900, 1000, 31, 33, 0},        // straight along -z
        {500, -3500, -1500, 32, 32, 8},        // bits 8-10 are 0: a flash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        h.clear_records();
        sp->calls.clear();
        fx->spawned.clear();
        set_phase(19);
        put_object(c.x, c.y, c.z);
        h.write16(obj(sp3_obj_rec::vel_y), static_cast<uint16_t>(c.vel_before));
        h.write16(obj(sp3_obj_rec::radius), 128);
        h.write16(obj(sp3_obj_rec::height), 256);
        h.write16(obj(sp3_obj_rec::bob_angle), 900);
        // Draws: three for the spark point, the fourth for the flash.
        const uint16_t s0 = seed_giving(4, c.flash_byte, 0x3C);
        set_seed(s0);
        frame();
        uint16_t s = s0;
        const Xyz t{static_cast<int16_t>(c.x), static_cast<int16_t>(c.y - 590), static_cast<int16_t>(c.z)};
        int r[3];
        for (int& v : r) {
            s = advance(s);
            v = (s >> 8) & 0xFF;
        }
        const Xyz p{static_cast<int16_t>(t.x + r[0] - 128), static_cast<int16_t>(t.y + 2 * (r[1] - 128)),
                    static_cast<int16_t>(t.z + r[2] - 128)};
        s = advance(s);
        EXPECT_EQ(seed(), s);
        const bool flash = ((s >> 8) & 7) == 0;
        ASSERT_EQ(sp->of(res_emit_at_point).size(), 1u);
        EXPECT_EQ(sp->of(res_emit_at_point)[0].points[0], pt(p));
        std::vector<EffectService::Effect> fx_want{{7, p.x, p.y, p.z}};
        if (flash) fx_want.push_back({0x102, p.x, p.y, p.z});
        EXPECT_EQ(fx->spawned, fx_want);
        EXPECT_EQ(sounds(), flash ? std::vector<uint32_t>{108} : std::vector<uint32_t>{});
        // The direction as the host's normaliser made it, then the drift.
        const int16_t dx = s16(kFrameSp + 32), dz = s16(kFrameSp + 36);
        EXPECT_EQ(s16(kFrameSp + 34), 0);
        EXPECT_EQ(s32(obj(sp3_obj_rec::pos_x)), c.x + dx / 96);
        EXPECT_EQ(s32(obj(sp3_obj_rec::pos_y)), c.y + c.vel_before);
        EXPECT_EQ(s32(obj(sp3_obj_rec::pos_z)), c.z + dz / 96);
        EXPECT_EQ(s16(obj(sp3_obj_rec::vel_y)), c.vel_after);
        EXPECT_EQ(s16(obj(sp3_obj_rec::radius)), 1);
        EXPECT_EQ(s16(obj(sp3_obj_rec::height)), 1);
        EXPECT_EQ(s16(obj(sp3_obj_rec::bob_angle)), 0);
        EXPECT_EQ(phase(), 19);
        EXPECT_TRUE(h.calls_to(kSecondForm).empty());
    }
}

// The drift divides toward zero: a negative direction component moves by its quotient
// rounded up, not down.
TEST_F(PhaseFrame, TheLeapsDriftRoundsTowardZero) {
    set_phase(19);
    put_object(-256 + 3000, -3000, -256 - 6000);   // direction (-1, 0, 2) / sqrt 5
    frame();
    const int16_t dx = s16(kFrameSp + 32), dz = s16(kFrameSp + 36);
    ASSERT_LT(dx, 0);
    ASSERT_NE(dx % 96, 0);
    EXPECT_EQ(s32(obj(sp3_obj_rec::pos_x)), -256 + 3000 + dx / 96);
    EXPECT_EQ(s32(obj(sp3_obj_rec::pos_z)), -256 - 6000 + dz / 96);
}

// The landing: from a moved y of -2432 on. Effects at (x, -2624, z), particles there, shake 2,
// sound 108, the vibration, the second-form set-up, phase 20, the first bounce's velocity
// (direction / 128 toward zero, -48) and guard 0.
TEST_F(PhaseFrame, TheLeapLandsFromMinus2432) {
    struct Case {
        int32_t y;
        int16_t vel;
        bool lands;
    };
    const Case cases[] = {{-2465, 32, false}, {-2464, 32, true}, {-2000, -30, true}, {-2434, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        h.clear_records();
        sp->calls.clear();
        set_phase(19);
        put_object(-256 - 5000, c.y, -256 + 2000);
        h.write16(obj(sp3_obj_rec::vel_y), static_cast<uint16_t>(c.vel));
        h.write16(obj(sp3_obj_rec::guard), 40);
        frame();
        EXPECT_EQ(h.calls_to(kSecondForm).size(), c.lands ? 1u : 0u);
        if (!c.lands) {
            EXPECT_EQ(phase(), 19);
            EXPECT_EQ(h.read16(obj(sp3_obj_rec::guard)), 39u);
            continue;
        }
        const int16_t dx = s16(kFrameSp + 32), dz = s16(kFrameSp + 36);
        const int32_t x = s32(obj(sp3_obj_rec::pos_x)), z = s32(obj(sp3_obj_rec::pos_z));
        const StageService::Point l{static_cast<int16_t>(x), -2624, static_cast<int16_t>(z)};
        ASSERT_EQ(sp->of(res_spawn_effect_xyz).size(), 1u);
        EXPECT_EQ(sp->of(res_spawn_effect_xyz)[0].points[0], l);
        EXPECT_EQ(a0s(kParticlesBurst), (std::vector<uint32_t>{kFrameSp + 40}));
        EXPECT_EQ(get(kFrameSp + 40), (Xyz{static_cast<int16_t>(x), -2624, static_cast<int16_t>(z)}));
        EXPECT_EQ(a0s(res_shake_camera), (std::vector<uint32_t>{2}));
        EXPECT_EQ(phase(), 20);
        ASSERT_GT(dx, 0);
        ASSERT_LT(dz, 0);
        EXPECT_EQ(s16(obj(sp3_obj_rec::vel_x)), dx / 128);
        EXPECT_EQ(s16(obj(sp3_obj_rec::vel_y)), -48);
        EXPECT_EQ(s16(obj(sp3_obj_rec::vel_z)), dz / 128);
        EXPECT_EQ(h.read16(obj(sp3_obj_rec::guard)), 0u);
        const std::vector<uint32_t> order =
            order_of({res_spawn_effect_xyz, kParticlesBurst, res_shake_camera, res_play_sound, kHitVibration,
                      kSecondForm, kStepAnim});
        EXPECT_EQ(order.back(), kStepAnim);
        EXPECT_EQ(std::vector<uint32_t>(order.end() - 6, order.end() - 1),
                  (std::vector<uint32_t>{kParticlesBurst, res_shake_camera, res_play_sound, kHitVibration, kSecondForm}));
        EXPECT_EQ(sounds().back(), 108u);
    }
}

// A whole leap from the last hit: vel y runs -30, -28 ... 32, 32; the object rises 15 frames,
// falls, and lands once, handing phase 20 over; the next frame goes to the late phases.
TEST_F(PhaseFrame, AWholeLeap) {
    set_phase(19);
    put_object(-256 - 4000, -2560, -256);
    h.write16(obj(sp3_obj_rec::vel_y), static_cast<uint16_t>(-30));
    int32_t top = 0;
    int frames = 0;
    while (phase() == 19 && frames < 200) {
        frame();
        ++frames;
        top = std::min(top, s32(obj(sp3_obj_rec::pos_y)));
    }
    EXPECT_EQ(phase(), 20);
    EXPECT_EQ(h.calls_to(kSecondForm).size(), 1u);
    EXPECT_EQ(top, -2560 - (30 + 28 + 26 + 24 + 22 + 20 + 18 + 16 + 14 + 12 + 10 + 8 + 6 + 4 + 2));
    EXPECT_EQ(frames, 35);   // 15 up, one at speed 0, 15 down to -2560, 4 at 32 to -2432
    h.clear_records();
    frame();
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{kLatePhases}));
}

// ---- resume entries: the host comes back after a guest call and the frame goes on ----
TEST_F(PhaseFrame, ResumeEntriesContinueTheFrame) {
    struct Case {
        uint32_t entry;
        uint8_t phase;
        std::vector<uint32_t> calls;
    };
    const std::vector<uint32_t> all = {kStepAnim, kModelPass, kBombStep, kParticlesStep, kShardsStep, kStreakPass};
    const Case cases[] = {
        {0x8013F4BC, 20, {}},
        {0x8013FFAC, 1, {kModelPass, kBombStep, kParticlesStep, kShardsStep, kStreakPass}},
        {0x8013FFCC, 1, {kStreakPass}},
        {0x8013FFD4, 1, {}},
        {0x8013FE78, 1, all},
        {0x8013FE60, 12, {res_start_area_effect, kStepAnim, kModelPass, kBombStep, kParticlesStep, kShardsStep, kStreakPass}},
        {0x8013FD08, 0, all},
        {0x8013F6DC, 2, all},
        {0x8013FCC4, 19, {kSetPhase, kStepAnim, kModelPass, kBombStep, kParticlesStep, kShardsStep, kStreakPass}},
        {0x8013FF8C, 1, all},
        {0x8013FF60, 1, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.entry);
        h.clear_records();
        set_phase(c.phase);
        h.write8(obj(sp3_obj_rec::anim_playing), 1);
        h.write16(obj(sp3_obj_rec::guard), 0);
        h.write32(obj(sp3_obj_rec::link), 0);
        h.set_reg(reg::s2, gv_sp3_obj);
        h.set_reg(reg::s0, gv_sp3_ctl);
        h.set_reg(reg::s1, kFrameSp + 32);
        resume(c.entry, kFrameSize, 76);
        EXPECT_EQ(h.call_sequence(), c.calls);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The landing resumed after the set-up: phase 20 and the bounce from the direction kept at sp+32.
TEST_F(PhaseFrame, TheLandingResumesAfterTheSetUp) {
    set_phase(19);
    put(kFrameSp + 32, {-1000, 0, 300});
    h.set_reg(reg::s2, gv_sp3_obj);
    h.set_reg(reg::s1, kFrameSp + 32);
    resume(0x8013FCC4, kFrameSize, 76);
    EXPECT_EQ(phase(), 20);
    EXPECT_EQ(s16(obj(sp3_obj_rec::vel_x)), -7);
    EXPECT_EQ(s16(obj(sp3_obj_rec::vel_y)), -48);
    EXPECT_EQ(s16(obj(sp3_obj_rec::vel_z)), 2);
}

}  // namespace
}  // namespace sp3test
