// area05's variant-switching object: the variant setter 0x8013D080, the reaction pass
// 0x8013D0EC, the set-up 0x8013D274 and the update routine 0x8013D300 - the body's two forms,
// which cause starts which variant, the state step after an animation, and the entries the
// host resumes them at.
#include <cstdint>
#include <vector>

#include "guest/area05/two_form.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area05/object_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;

namespace {

using area05::variant_set;
constexpr uint32_t reaction_pass = area05::variant_reactions;
constexpr uint32_t kind_setup = area05::variant_setup;
constexpr uint32_t update = area05::variant_root;
constexpr uint32_t no_variant = 0xFFFFFFFF;

class VariantObject : public area05test::ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        // animation k runs from frame 10k + 1 to 10k + 6
        std::vector<std::pair<uint16_t, uint16_t>> t;
        for (uint16_t k = 0; k < 8; ++k) t.push_back({static_cast<uint16_t>(10 * k + 1), static_cast<uint16_t>(10 * k + 6)});
        place(update, t);
        h.write32(actor + actor_rec::flags, 8);        // set up (the tests of the set-up clear it)
        set16(actor + actor_rec::home, 1200);
        set16(actor + actor_rec::home + 4, -700);
        set16(actor + actor_rec::radius, 160);
        set16(actor + actor_rec::height, -330);
    }
    void set_anim(uint8_t a, uint16_t f) {
        h.write8(actor + actor_rec::anim, a);
        h.write16(actor + actor_rec::anim_frame, f);
    }
    // The variant the pass or the routine picked (no_variant for none).
    uint32_t picked() {
        const auto v = args(res_pick_actor_variant, 2);
        EXPECT_LE(v.size(), 1u);
        return v.empty() ? no_variant : v[0];
    }
};

TEST_F(VariantObject, ExportsEachRoutineWithItsReturnPoints) {
    expect_exports(*module, {variant_set, {0x8013D0A8}});
    expect_exports(*module, {reaction_pass, {0x8013D144, 0x8013D150, 0x8013D260}});
    expect_exports(*module, {kind_setup, {0x8013D2D8}});
    expect_exports(*module, {update, {0x8013D330, 0x8013D34C, 0x8013D354, 0x8013D394, 0x8013D3A4}});
}

TEST_F(VariantObject, SetterGivesTheLowFormForFiveAndTheTallForOne) {
    struct Case { uint32_t a1; uint32_t n; int16_t height, radius; };
    const Case cases[] = {
        {5, 5, -160, 120},
        {0x00070005, 5, -160, 120},      // the low half is the variant
        {1, 1, -330, 160},
        {3, 3, -999, 77},                // any other: the body stays
        {0xFFFF, 0xFFFFFFFF, -999, 77},  // sign-extended
        {0, 0, -999, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a1);
        forget();
        set16(actor + actor_rec::height, -999);
        set16(actor + actor_rec::radius, 77);
        h.set_reg(reg::s0, 0x1111);
        h.set_reg(reg::s1, 0x2222);
        h.call(variant_set, {actor, c.a1});
        const auto calls = svc->of(res_pick_actor_variant);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args[0], actor);
        EXPECT_EQ(calls[0].args[1], 2u);
        EXPECT_EQ(calls[0].args[2], c.n);
        EXPECT_EQ(get16(actor + actor_rec::height), c.height);
        EXPECT_EQ(get16(actor + actor_rec::radius), c.radius);
        EXPECT_EQ(h.reg(reg::s0), 0x1111u);
        EXPECT_EQ(h.reg(reg::s1), 0x2222u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(VariantObject, SetterIgnoresTheAnswerOfThePick) {
    h.remove_stand_in(res_pick_actor_variant);
    h.stand_in_value(res_pick_actor_variant, 0xDEAD, "res_pick_actor_variant");
    h.call(variant_set, {actor, 5});
    EXPECT_EQ(get16(actor + actor_rec::height), -160);
    EXPECT_EQ(get16(actor + actor_rec::radius), 120);
}

TEST_F(VariantObject, ReactionPassStartsTheFirstCauseThatApplies) {
    struct Case {
        const char* what;
        uint16_t cause; uint8_t anim; uint8_t st; int link; uint8_t event; bool marked;
        uint32_t variant; bool sound; bool marked_after;
    };
    const Case cases[] = {
        {"cause 2 in animation 0", 2, 0, 1, 1, 1, false, 7, true, false},
        {"cause 2 in animation 7", 2, 7, 2, 0, 0, false, 7, true, false},
        {"cause 2 in animation 2", 2, 2, 2, 0, 3, false, 5, true, false},
        {"cause 2 in animation 6", 2, 6, 2, 0, 0, false, 5, true, false},
        {"cause 2 in animation 5: the contact instead", 2, 5, 1, 1, 0, false, 3, false, false},
        {"cause 2 in animation 5, no contact: the event", 2, 5, 2, 1, 1, false, 1, false, true},
        {"cause 1 is no cause", 1, 2, 2, 0, 0, false, no_variant, false, false},
        {"contact in state 1, animation 0", 0, 0, 1, 1, 1, false, 6, false, false},
        {"contact in state 1, animation 4", 0, 4, 1, 1, 1, false, 3, false, false},
        {"contact of kind 2 is none", 0, 4, 1, 2, 0, false, no_variant, false, false},
        {"contact in state 2 is none", 0, 4, 2, 1, 0, false, no_variant, false, false},
        {"event 1 unmarked: raise", 0, 0, 2, 0, 1, false, 1, false, true},
        {"event 1 marked in animation 2: lower", 0, 2, 2, 0, 1, true, 5, false, false},
        {"event 1 marked in animation 3: lower", 0, 3, 2, 0, 1, true, 5, false, false},
        {"event 1 marked in animation 0: unmarked only", 0, 0, 2, 0, 1, true, no_variant, false, false},
        {"event 1 marked in animation 4: unmarked only", 0, 4, 2, 0, 1, true, no_variant, false, false},
        {"event 3 in animation 3: dropped", 0, 3, 2, 0, 3, false, no_variant, false, false},
        {"event 3 in animation 4: dropped", 0, 4, 2, 0, 3, false, no_variant, false, false},
        {"event 2: dropped", 0, 0, 2, 0, 2, false, no_variant, false, false},
        {"no event", 0, 0, 2, 0, 0, true, no_variant, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forget();
        h.write16(actor + actor_rec::aux_count, c.cause);
        set_anim(c.anim, 0);
        h.write8(actor + actor_rec::state, c.st);
        h.write32(actor + actor_rec::link, static_cast<uint32_t>(c.link) << 28);
        h.write8(actor + actor_rec::event, c.event);
        h.write32(actor + actor_rec::flags, 0x08008 | (c.marked ? 1u : 0u));
        h.write16(gv_rand_seed2, 0x1234);
        h.call(reaction_pass, {actor});
        EXPECT_EQ(picked(), c.variant);
        EXPECT_EQ(sounds(), c.sound ? std::vector<uint32_t>{0xB9} : std::vector<uint32_t>{});
        EXPECT_EQ(flags(), 0x08008u | (c.marked_after ? 1u : 0u));
        EXPECT_EQ(h.read8(actor + actor_rec::event), 0u) << "every pass clears the event";
        EXPECT_EQ(h.read16(gv_rand_seed2), 0x1234u) << "no draw";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(VariantObject, EventThreeDrawsVariantThreeBelowByte128AndFourFromIt) {
    struct Case { uint8_t byte; uint8_t anim; uint32_t variant; };
    const Case cases[] = {{0, 0, 3}, {127, 2, 3}, {128, 5, 4}, {255, 7, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.byte});
        forget();
        set_anim(c.anim, 0);
        h.write8(actor + actor_rec::event, 3);
        const uint16_t seed = seeddraws::rewind(static_cast<uint16_t>(c.byte << 8 | 0x5A), 1);
        h.write16(gv_rand_seed2, seed);
        h.write16(gv_rand_seed, 0x7777);
        h.call(reaction_pass, {actor});
        EXPECT_EQ(picked(), c.variant);
        EXPECT_EQ(h.read16(gv_rand_seed2), seeddraws::advance(seed));
        EXPECT_EQ(h.read16(gv_rand_seed), 0x7777u) << "the other seed is not drawn";
        EXPECT_EQ(h.read8(actor + actor_rec::event), 0u);
    }
}

TEST_F(VariantObject, SetUpGivesTheTallFormAndAnimationTwo) {
    for (uint16_t spawn : {0, 3}) {
        SCOPED_TRACE(spawn);
        forget();
        h.write32(actor + actor_rec::flags, 0xFFFFFFF7);
        h.write16(actor + actor_rec::spawn_param, spawn);
        h.write32(actor + actor_rec::hit_class, 0x12345678);
        set_anim(6, 3);
        h.write8(actor + actor_rec::state, 4);
        h.call(kind_setup, {actor});
        EXPECT_EQ(get16(actor + actor_rec::height), -330);
        EXPECT_EQ(get16(actor + actor_rec::radius), 160);
        EXPECT_EQ(get16(actor + actor_rec::shadow_size), 160);
        EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0u);
        EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0xC101u);
        EXPECT_EQ(flags(), 0xFFFFEFF6u) << "bits 12 and 0 cleared, the rest kept";
        EXPECT_EQ(anim(), 2u);
        EXPECT_EQ(frame(), 21u);
        EXPECT_EQ(state(), 4u) << "the state is left as placed";
        if (spawn) {
            ASSERT_EQ(svc->of(res_actor_init_free).size(), 1u);
            EXPECT_EQ(args(res_actor_init_free, 1), std::vector<uint32_t>{1});
        } else {
            EXPECT_TRUE(svc->of(res_actor_init_free).empty());
        }
    }
}

TEST_F(VariantObject, FirstFrameSetsUpThenBeginsTheFrameReactsAndSteps) {
    h.write32(actor + actor_rec::flags, 0x1);
    h.write16(actor + actor_rec::spawn_param, 1);
    h.write8(actor + actor_rec::event, 1);             // bit 0 cleared by the set-up: raise
    svc->report(actor, {0, false, 0});
    h.call(update, {actor});
    EXPECT_EQ(routines(), (std::vector<uint32_t>{res_actor_init_free, res_actor_begin_frame, res_pick_actor_variant}));
    EXPECT_EQ(args(res_actor_begin_frame, 1), std::vector<uint32_t>{160});
    EXPECT_EQ(flags(), 0x9u) << "set up, and marked by the raise";
    // the state step read the state the pick left: state 2 in animation 1 at its first frame
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(anim(), 1u);
    EXPECT_EQ(frame(), 11u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(VariantObject, StateOneRaisesOnceThePlayerHasLeftTheHomePoint) {
    struct Case { uint8_t anim; uint32_t near; bool tested; bool raised; };
    const Case cases[] = {{0, 0, true, true}, {0, 1, true, false}, {2, 0, false, false}, {5, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.anim});
        forget();
        h.write8(actor + actor_rec::state, 1);
        set_anim(c.anim, 1);
        svc->answer(res_test_player_near, {c.near});
        h.call(update, {actor});
        const auto near = svc->of(res_test_player_near);
        ASSERT_EQ(near.size(), c.tested ? 1u : 0u);
        if (c.tested) {
            EXPECT_EQ(near[0].args[0], 1200u);
            EXPECT_EQ(near[0].args[1], static_cast<uint32_t>(-700));
            EXPECT_EQ(near[0].args[2], 0x400u);
        }
        EXPECT_EQ(picked(), c.raised ? 1u : no_variant);
        EXPECT_EQ(state(), c.raised ? 2u : 1u);
        svc->answers.clear();
    }
}

TEST_F(VariantObject, StateTwoEndsFromTheLastFrameOnIntoAnIdleAnimation) {
    struct Case { uint8_t anim; uint16_t frame; bool ends; uint8_t idle; };
    const Case cases[] = {
        {6, 65, false, 6}, {6, 66, true, 0}, {6, 90, true, 0},
        {5, 56, true, 0}, {7, 76, true, 0},
        {1, 15, false, 1}, {1, 16, true, 2}, {2, 26, true, 2}, {3, 36, true, 2}, {4, 46, true, 2},
        {0, 6, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.anim} << " at " << c.frame);
        forget();
        h.write8(actor + actor_rec::state, 2);
        set_anim(c.anim, c.frame);
        h.call(update, {actor});
        EXPECT_EQ(state(), c.ends ? 1u : 2u);
        EXPECT_EQ(anim(), c.idle);
        EXPECT_EQ(frame(), c.ends ? 10 * c.idle + 1 : c.frame);
        EXPECT_EQ(picked(), no_variant);
        EXPECT_TRUE(svc->of(res_test_player_near).empty());
    }
}

TEST_F(VariantObject, OtherStatesOnlyReact) {
    for (uint8_t st : {0, 3, 255}) {
        SCOPED_TRACE(int{st});
        forget();
        h.write8(actor + actor_rec::state, st);
        set_anim(0, 6);
        h.write8(actor + actor_rec::event, 2);
        h.call(update, {actor});
        EXPECT_EQ(routines(), std::vector<uint32_t>{res_actor_begin_frame});
        EXPECT_EQ(state(), st);
        EXPECT_EQ(anim(), 0u);
        EXPECT_EQ(frame(), 6u);
        EXPECT_EQ(h.read8(actor + actor_rec::event), 0u);
    }
}

TEST_F(VariantObject, BodiesRefuseThePcsTheyDoNotOwn) {
    expect_refused(0x8013D0A8, variant_set, 0x8013D0A8);
    expect_refused(0x8013D144, reaction_pass, 0x8013D144);
    expect_refused(0x8013D150, 0x8013D158, 0x8013D144);    // a block of the plain routine only
    expect_refused(0x8013D260, 0x8013D198, 0x8013D144);
    expect_refused(0x8013D2D8, kind_setup, 0x8013D2D8);
    expect_refused(0x8013D2D8, 0x8013D2D0, 0x8013D2D8);
    expect_refused(0x8013D330, update, 0x8013D330);
    expect_refused(0x8013D394, 0x8013D328, 0x8013D330);
    expect_refused(0x8013D3A4, 0x8013D35C, 0x8013D330);    // no block start
}

TEST_F(VariantObject, WrapperAndPlainResumeAlike) {
    // after the pick in the setter (n in s0, the actor in s1) and after the reaction pass in
    // the update routine: the wrapper with pc 0 and the plain routine with the return point
    // as pc leave the same guest state; only the wrapper reports its entry
    struct Case { uint32_t wrapper, plain, frame; uint32_t s0, s1; };
    const Case cases[] = {
        {0x8013D0A8, variant_set, 32, 1, 0},
        {0x8013D354, update, 24, 0, 0},
        {0x8013D2D8, kind_setup, 24, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wrapper);
        std::vector<uint32_t> results[2];
        for (int plain = 0; plain < 2; ++plain) {
            set16(actor + actor_rec::height, 0);
            h.write8(actor + actor_rec::state, 2);
            set_anim(6, 70);
            h.set_reg(reg::s0, c.wrapper == 0x8013D0A8 ? c.s0 : actor);
            h.set_reg(reg::s1, actor);
            const uint32_t sp = kDefaultStackTop - c.frame;
            h.write32(sp + 16, 0xAAAA);
            h.write32(sp + 20, c.frame == 32 ? 0xBBBB : kReturnSentinel);
            h.write32(sp + 24, kReturnSentinel);
            h.clear_records();
            if (plain) enter(c.plain, c.wrapper, sp);
            else enter(c.wrapper, 0, sp);
            results[plain] = {h.cpu().pc, h.reg(reg::sp), h.reg(reg::s0), h.reg(reg::s1), h.read16(actor + actor_rec::height),
                              state(), anim(), frame()};
            EXPECT_EQ(h.entries(), plain ? std::vector<uint32_t>{} : std::vector<uint32_t>{c.wrapper});
        }
        EXPECT_EQ(results[0], results[1]);
        EXPECT_EQ(results[0][0], kReturnSentinel);
        EXPECT_EQ(results[0][1], kDefaultStackTop);
    }
    EXPECT_EQ(anim(), 2u) << "the set-up's last block: animation 2 at its first frame";
    EXPECT_EQ(frame(), 21u);
}

TEST_F(VariantObject, ResumesAfterATimeSliceStopInsideTheStateStep) {
    for (uint32_t pc : {0x8013D3D4u, 0x8013D3F0u, 0x8013D40Cu, 0x8013D364u}) {
        SCOPED_TRACE(pc);
        forget();
        h.stop_at_block(pc);
        h.write8(actor + actor_rec::state, pc == 0x8013D364 ? 3 : 2);
        set_anim(pc == 0x8013D3F0 ? 6 : 4, 80);
        h.call(update, {actor});
        if (pc == 0x8013D364) {
            EXPECT_EQ(state(), 3u);
        } else {
            EXPECT_EQ(state(), 1u);
            EXPECT_EQ(anim(), pc == 0x8013D3F0 ? 0u : 2u);
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

}  // namespace
