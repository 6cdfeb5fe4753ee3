// The routines area06 and area08 carry of area02's actor library and area04's actors, each
// carrier loaded alone: the exports of each instance, and per routine one table of cases over
// its instances (the model slot set-up, the trail and end effects, the scaled renderer over the
// carrier's model table, the effect, the contact reaction, the turn to the player, and the
// dive step with the carrier's state-4 entry).
#include <cstdint>
#include <string>
#include <vector>

#include "tests/area06/shooter_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace a06test;

namespace {

constexpr uint32_t kRecord = 0x801C4000;          // a model_rec of the test's
constexpr uint32_t kPoint = 0x801C5000;           // a shot record's point

class ActorLibrary : public ShooterTest {};

TEST_P(ActorLibrary, ExportsEveryCarriedRoutineWithItsReturnPoints) {
    const ExportedRoutine units[] = {
        {0x8013DF78, {0x8013DFA4, 0x8013DFB0}},
        {0x8013E018, {0x8013E054, 0x8013E074, 0x8013E080, 0x8013E08C, 0x8013E094, 0x8013E0CC}},
        {0x8013E2E0, {0x8013E310}},
        {0x8013E320, {0x8013E350}},
        {0x8013E528, {0x8013E544}},
        {0x8013E554, {0x8013E5C4, 0x8013E5CC, 0x8013E5D4}},
        {0x8013E5E4, {0x8013E620, 0x8013E664}},
    };
    for (const auto& u : units) {
        ExportedRoutine moved{at(u.plain), {}};
        for (uint32_t w : u.wrappers) moved.wrappers.push_back(at(w));
        expect_exports(*module, moved);
    }
    std::vector<uint32_t> dive;
    for (uint32_t d : {0x18u, 0x2Cu, 0x54u, 0x78u, 0x88u, 0xCCu, 0x110u}) dive.push_back(c.dive_step + d);
    expect_exports(*module, {c.dive_step, dive});
    expect_body_entry(at(0x8013E5C4), at(0x8013E554), false);
}

// The model slot set-up: model and link calls, frame word 0, +0x66 := 3 and then the source's
// eight bytes +0x60..+0x67 over the record's (whatever their alignment), and the position words.
TEST_P(ActorLibrary, ModelSlotSetUpCopiesTheEightBytesOverTheThreeAndThePosition) {
    for (uint32_t source : {actor, actor + 1}) {
        SCOPED_TRACE(source - actor);
        forget();
        h.fill(kRecord, 112, 0xEE);
        const uint8_t bytes[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
        for (unsigned i = 0; i < 8; ++i) h.write8(source + actor_rec::work_vec + i, bytes[i]);
        put3(source + actor_rec::pos, -5, 70000, 9);
        h.call(at(area06::model_slot_setup), {source, kRecord, 131});
        EXPECT_EQ(args(res_set_object_model, 1), (std::vector<uint32_t>{131}));
        EXPECT_EQ(args(res_link_object_model, 0), (std::vector<uint32_t>{kRecord}));
        EXPECT_EQ(h.read16(kRecord + model_rec::anim_frame), 0u);
        for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(h.read8(kRecord + model_rec::dir + i), bytes[i]) << i;
        const auto w66 = h.writes_in(kRecord + 0x66, kRecord + 0x67);
        ASSERT_GE(w66.size(), 2u);
        EXPECT_EQ(w66.front().value & 0xFFFF, 3u) << "3 stored first, then overwritten";
        EXPECT_EQ(s32(kRecord + model_rec::pos), -5);
        EXPECT_EQ(s32(kRecord + model_rec::pos + 4), 70000);
        EXPECT_EQ(s32(kRecord + model_rec::pos + 8), 9);
    }
}

TEST_P(ActorLibrary, TrailAndEndEffectsSpawnTheirKindAtTheShotsPoint) {
    const struct {
        uint32_t routine, kind;
    } cases[] = {{area06::shot_trail, 4}, {area06::shot_end, 0x102}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        forget();
        h.write16(kPoint, static_cast<uint16_t>(-300));
        h.write16(kPoint + 2, 12);
        h.write16(kPoint + 4, 0x7FFF);
        h.call(at(k.routine), {kPoint});
        EXPECT_EQ(svc->effects->spawned, (std::vector<EffectService::Effect>{{k.kind, -300, 12, 0x7FFF}}));
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The renderer draws entry a0 of the carrier's model table (112 bytes each) with scale a1 x 256,
// unless the point is culled.
TEST_P(ActorLibrary, TheRendererDrawsTheEntryOfItsTableUnlessCulled) {
    const struct {
        uint32_t index, scale, culled;
    } cases[] = {{0, 3, 0}, {1, 16, 0}, {0, 3, 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.index * 100 + k.culled);
        forget();
        const uint32_t rec = c.shot_model + 112 * k.index;
        h.write32(rec + model_rec::matrix, 0x801C6000);
        svc->answer(res_test_point_culled, {k.culled});
        h.call(at(area06::model_draw_scaled), {k.index, k.scale});
        const auto culled = h.calls_to(res_test_point_culled);
        ASSERT_EQ(culled.size(), 1u);
        EXPECT_EQ(culled[0].a[0], rec + model_rec::pos);
        if (k.culled != 0) {
            EXPECT_TRUE(svc->model_draws.empty());
            EXPECT_EQ(calls(res_make_model_matrix), 0u);
        } else {
            ASSERT_EQ(svc->model_draws.size(), 1u);
            EXPECT_EQ(svc->model_draws[0].record, rec);
            const auto scale = h.calls_to(res_scale_matrix);
            ASSERT_EQ(scale.size(), 1u);
            EXPECT_EQ(scale[0].a[0], 0x801C6000u);
            EXPECT_EQ(h.read32(scale[0].a[1]), k.scale << 8);
            EXPECT_EQ(h.read32(scale[0].a[1] + 8), k.scale << 8);
        }
    }
}

TEST_P(ActorLibrary, TheEffectIsKind0x106AtTheActor) {
    h.call(at(area06::actor_effect), {actor});
    const auto e = svc->of(res_spawn_actor_effect);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].args[0], actor);
    EXPECT_EQ(e[0].args[1], 0x106u);
    EXPECT_EQ(e[0].args[2], 0u);
    EXPECT_EQ(e[0].args[3], 0u);
    EXPECT_EQ(e[0].args[4], 0u);
}

// The contact reaction: link kind 0xB with flags bit 1 clear plays animation anim2 (the previous
// one kept in anim_prev), the burst, the return to idle and the action reset; the state is kept.
TEST_P(ActorLibrary, TheContactReactionRunsOnLinkKindElevenUnlessFlagsBitOne) {
    const struct {
        int link;
        uint32_t flag_bits;
        bool reacts;
    } cases[] = {{0xB, 0, true}, {0xB, 2, false}, {0xA, 0, false}, {0xC, 0, false}, {6, 0, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.link * 10 + k.flag_bits);
        forget();
        h.write32(actor + actor_rec::link, static_cast<uint32_t>(k.link) << 28 | 0x123);
        h.write32(actor + actor_rec::flags, k.flag_bits);
        h.write8(actor + actor_rec::state, 4);
        h.write8(actor + actor_rec::anim2, 5);
        set_anim(3, 45);
        h.call(at(area06::contact_reaction), {actor});
        EXPECT_EQ(anim(), k.reacts ? 5u : 3u);
        EXPECT_EQ(frame(), k.reacts ? 60u : 45u);
        EXPECT_EQ(h.read8(actor + actor_rec::anim_prev), k.reacts ? 3u : 0u);
        EXPECT_EQ(state(), 4u);
        const std::vector<uint32_t> tail = {res_spawn_actor_burst, res_return_actor_idle, res_reset_actor_action};
        EXPECT_EQ(routines(), k.reacts ? tail : std::vector<uint32_t>{});
        h.write8(actor + actor_rec::anim_prev, 0);
    }
}

// The turn to the player: state 3, animation 1 from its first frame, velocity 0, the effect,
// and the turn toward the player's low halves at once (rate 4096).
TEST_P(ActorLibrary, TheTurnToThePlayerStopsTheActorAndFacesThePlayerAtOnce) {
    const struct {
        int32_t player_x, player_z, x, z;
        int32_t dx, dz;
    } cases[] = {{500, -300, 100, 200, 400, -500}, {0x18000, 0, 0x8000, 0, 0, 0}, {40000, 0, 0, 0, -25536, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.player_x);
        forget();
        h.write32(gv_player + actor_rec::pos, static_cast<uint32_t>(k.player_x));
        h.write32(gv_player + actor_rec::pos + 8, static_cast<uint32_t>(k.player_z));
        put3(actor + actor_rec::pos, k.x, 0, k.z);
        set16(actor + actor_rec::vel, 5);
        set16(actor + actor_rec::vel + 2, 6);
        set16(actor + actor_rec::vel + 4, 7);
        h.call(at(area06::face_player), {actor});
        EXPECT_EQ(state(), 3u);
        EXPECT_EQ(anim(), 1u);
        EXPECT_EQ(frame(), 20u);
        for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(get16(actor + actor_rec::vel + 2 * i), 0);
        EXPECT_EQ(effects_106(), 1u);
        const auto turn = h.calls_to(res_turn_actor_toward);
        ASSERT_EQ(turn.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(turn[0].a[1]), k.dx);
        EXPECT_EQ(static_cast<int32_t>(turn[0].a[2]), k.dz);
        EXPECT_EQ(turn[0].a[3], 0u);
        EXPECT_EQ(turn[0].stack[0], 0x1000u);
    }
}

// The dive step: contact code 6 ends the flight with cry 95 through the carrier's state-4
// entry; arriving ends it silently; otherwise the flight goes on with the attack sphere.
TEST_P(ActorLibrary, TheDiveStepEndsOnContactOrArrivalElseFliesWithItsSphere) {
    const struct {
        const char* name;
        bool touching, arrived, picks;
    } cases[] = {{"contact", true, false, false},
                 {"arrived", false, true, false},
                 {"flies", false, false, false},
                 {"flies, picking its target", false, false, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        forget();
        h.write8(actor + actor_rec::state, 3);
        h.write32(actor + actor_rec::flags, 0x00400000 | (k.picks ? 0x00010000u : 0u));   // bits 22 and 16
        h.write32(actor + actor_rec::sphere, 0x801D0040);
        svc->touching.clear();
        if (k.touching) svc->touching.insert(0x801D0040);
        put3(actor + actor_rec::pos, 5, 6, 7);
        set16(actor + actor_rec::target, k.arrived ? 5 : 3000);
        set16(actor + actor_rec::target + 2, 6);
        set16(actor + actor_rec::target + 4, 7);
        set16(actor + actor_rec::speed, 800);
        set16(actor + actor_rec::radius, 40);
        set16(actor + actor_rec::vel, 11);
        h.call(c.dive_step, {actor});
        const bool ends = k.touching || k.arrived;
        EXPECT_EQ(calls(c.homeward), ends ? 1u : 0u);
        EXPECT_EQ(state(), ends ? 4u : 3u);
        EXPECT_EQ(sounds(), k.touching ? std::vector<uint32_t>{95} : std::vector<uint32_t>{});
        EXPECT_EQ(svc->of(res_move_actor).size(), ends ? 0u : 1u);
        const auto picked = svc->of(res_pick_actor_target);
        ASSERT_EQ(picked.size(), k.picks ? 1u : 0u);
        if (k.picks) {
            EXPECT_EQ(picked[0].args[1], 83u);
            EXPECT_EQ(picked[0].args[2], 55u);
        }
        if (!ends) {
            ASSERT_EQ(svc->spheres.size(), 1u);
            EXPECT_EQ(svc->spheres[0].radius, 90);
            EXPECT_EQ(get16(actor + actor_rec::work_vec), 11);
            EXPECT_EQ(flags() & 0x00C00000u, 0x00800000u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, ActorLibrary, ::testing::Values(kArea06, kArea08), carrier_name);

}  // namespace
