// area17's contact-reacting object: its set-up, the link-kind test of its contact routine and
// the two states it steps.
#include <cstdint>
#include <utility>
#include <vector>

#include "guest/area17/kinds.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area17;

namespace {

class Reactor : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area17");
        anims = svc->anim_table({{10, 50}, {100, 180}, {200, 230}});
    }
    // An object in table entry 4, in `state`, set up (flags bit 3) unless `flags` says otherwise.
    void place(uint8_t state, uint32_t flags = 8) {
        ActorService::Placement p;
        p.state = state;
        p.anim_table = anims;
        p.flags = flags;
        actor = svc->place(4, reactor_root, p);
        forget();
    }
    void at(uint8_t anim, uint16_t frame) {
        h.write8(actor + actor_rec::anim, anim);
        h.write16(actor + actor_rec::anim_frame, frame);
    }
    void link(uint32_t word) { h.write32(actor + actor_rec::link, word); }
    void step() { h.call(reactor_root, {actor}); }
    size_t reactions() { return calls(res_pick_actor_variant); }
};

TEST_F(Reactor, ExportsBothRoutinesWithTheirReturnPoints) {
    expect_exports(*module, {reactor_root, {0x8013D0C8, 0x8013D0EC, 0x8013D108, 0x8013D130, 0x8013D16C}});
    expect_exports(*module, {reactor_contact, {0x8013D030, 0x8013D03C}});
    expect_body_entry(0x8013D0C8, 0x8013D1AC, true);
    expect_refused_entry(h, reactor_contact, 0x8013D02C, reactor_contact);
}

// The set-up's stores (word A of the class and the state left alone), the companion object of
// kind 59 with the own index, animation 0 and, with spawn_param set, res_actor_init_free (1).
TEST_F(Reactor, SetUpMakesTheCompanionAndInitsFreeOnlyWithASpawnParam) {
    for (uint16_t param : {0, 3}) {
        SCOPED_TRACE(param);
        place(5, 0x02001040);
        set16(actor + actor_rec::hit_class, 0x1234);
        h.write16(actor + actor_rec::spawn_param, param);
        at(2, 999);
        step();
        EXPECT_EQ(s16(actor + actor_rec::radius), 280);
        EXPECT_EQ(s16(actor + actor_rec::height), -300);
        EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0xC000u);
        EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0x1234u);
        EXPECT_EQ(s16(actor + actor_rec::shadow_size), 0);
        EXPECT_EQ(flags(), 0x01000048u) << "bit 12 and bit 25 cleared, bits 24 and 3 set";
        EXPECT_EQ(state(), 5u);
        EXPECT_EQ(h.read8(actor + actor_rec::anim), 0u);
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 10u);
        expect_calls(h.calls_to(res_spawn_object), {{res_spawn_object, {59, 0, 4}}});
        EXPECT_EQ(calls(res_actor_init_free), param ? 1u : 0u);
        EXPECT_EQ(routines().back(), res_actor_begin_frame);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// Only a link word of kind 0xB (bits 28-31), whatever its other bits, makes the reaction: the
// variant call (2, 1) and sound 172, in every frame of state 1.
TEST_F(Reactor, OnlyALinkOfKindElevenMakesTheReaction) {
    struct Case {
        uint32_t link;
        size_t reactions;
    };
    const Case cases[] = {{0xB0000000, 1}, {0xBFFFFFFF, 1}, {0xA0000000, 0}, {0xC0000000, 0}, {0x0B000000, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.link);
        place(1);
        link(c.link);
        step();
        h.write8(actor + actor_rec::state, 1);
        step();
        EXPECT_EQ(reactions(), 2 * c.reactions);
        EXPECT_EQ(sounds(), std::vector<uint32_t>(2 * c.reactions, 172));
        const auto v = svc->of(res_pick_actor_variant);
        if (c.reactions && !v.empty()) {   // no call at all: the count above fails
            EXPECT_EQ(v[0].args[0], actor);
            EXPECT_EQ(v[0].args[1], 2u);
            EXPECT_EQ(v[0].args[2], 1u);
        }
    }
}

// State 2: aux_count 1 every frame; the contact routine only past first + 20; at the last frame
// of the animation back to state 1 with animation 0.
TEST_F(Reactor, StateTwoTestsContactsOnlyPastTwentyFramesAndEndsAtTheLastFrame) {
    struct Case {
        uint16_t frame;
        size_t contacts;
        uint8_t state_after;
    };
    const Case cases[] = {{100, 0, 2}, {120, 0, 2}, {121, 1, 2}, {179, 1, 2}, {180, 1, 1}, {200, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        place(2);
        at(1, c.frame);
        step();
        EXPECT_EQ(h.read16(actor + actor_rec::aux_count), 1u);
        EXPECT_EQ(calls(reactor_contact), c.contacts);
        EXPECT_EQ(reactions(), 0u);
        EXPECT_EQ(state(), c.state_after);
        if (c.state_after == 1) {
            EXPECT_EQ(h.read8(actor + actor_rec::anim), 0u);
            EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 10u);
        } else {
            EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), c.frame);
        }
    }
}

// The end test reads the animation the contact routine leaves: the variant call starts
// animation 1, here a one-frame entry (100 to 100), which has ended at once; without the
// contact animation 2 runs on to its frame 230.
TEST_F(Reactor, TheEndTestUsesTheAnimationAfterTheContact) {
    anims = svc->anim_table({{10, 50}, {100, 100}, {200, 230}});
    for (bool touched : {true, false}) {
        SCOPED_TRACE(touched);
        place(2);
        at(2, 221);
        link(touched ? 0xB0000000 : 0);
        step();
        EXPECT_EQ(reactions(), touched ? 1u : 0u);
        EXPECT_EQ(state(), touched ? 1u : 2u);
    }
}

TEST_F(Reactor, OtherStatesGetOnlyTheFrameStart) {
    for (uint8_t s : {0, 3, 255}) {
        SCOPED_TRACE(static_cast<int>(s));
        place(s);
        link(0xB0000000);
        step();
        EXPECT_EQ(routines(), std::vector<uint32_t>{res_actor_begin_frame});
        EXPECT_EQ(svc->of(res_actor_begin_frame)[0].args[1], 0u) << "radius as the record holds it";
    }
}

}  // namespace
