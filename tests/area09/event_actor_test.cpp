// area09's event-driven animated actor: set-up, the contact reaction, the event codes of state 1
// and the return to the idle animation.
#include <cstdint>
#include <vector>

#include "tests/area09/catcher_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area09;
using namespace area09test;

namespace {

constexpr uint32_t set_up_done = 8;

class EventActor : public Area09Actor {
protected:
    void SetUp() override { load_area09(event_actor_update); }
    // A frame of the actor already set up, in `state`, with `event` delivered.
    void frame_in(uint8_t state, uint8_t event, uint32_t more_flags = 0, int link_kind = -1) {
        set_state(state);
        set_flags(set_up_done | more_flags);
        h.write8(actor + actor_rec::event, event);
        svc->report(actor, {.link_kind = link_kind});
        forget();
        run(event_actor_update);
    }
    std::vector<uint32_t> picked() { return args(res_pick_actor_variant, 2); }
};

TEST_F(EventActor, ExportsTheUpdateWithItsReturnPoints) {
    expect_exports(*module, {event_actor_update, {0x8013FAB4, 0x8013FAF4, 0x8013FB00, 0x8013FBC0}});
}

TEST_F(EventActor, ExportsRefuseThePcsTheyDoNotOwn) {
    struct Case { uint32_t entry, pc, expected; };
    const Case cases[] = {
        {0x8013FAF4, event_actor_update, 0x8013FAB4},      // the plain start: the plain entry's alone
        {event_actor_update, 0x80140EA0, event_actor_update},      // another routine's return point
    };
    for (const Case& c : cases) expect_refused_entry(h, c.entry, c.pc, c.expected);
}

TEST_F(EventActor, SetUpOnceThenTheFrame) {
    set_flags(0xFFFFFFF7u);
    set_state(5);
    set_anim(3, 9);
    h.write8(actor + actor_rec::event, 1);
    run(event_actor_update);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0xC101u);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0u);
    EXPECT_EQ(s16(actor + actor_rec::height), 220);
    EXPECT_EQ(s16(actor + actor_rec::radius), 120);
    EXPECT_EQ(s16(actor + actor_rec::shadow_size), 150);
    EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 16u);
    EXPECT_EQ(flags(), 0xFFFFEFFEu);
    EXPECT_EQ(anim(), 0);
    EXPECT_EQ(frame(), first_of(0));
    EXPECT_EQ(state(), 5) << "the set-up does not write the state";
    EXPECT_EQ(h.read8(actor + actor_rec::event), 0u);
    // the flags word stored three times on the way
    std::vector<uint32_t> stored;
    for (const auto& w : h.writes_in(actor + actor_rec::flags, actor + actor_rec::flags + 4)) stored.push_back(w.value);
    EXPECT_EQ(stored, (std::vector<uint32_t>{0xFFFFFFF6u, 0xFFFFEFF6u, 0xFFFFEFFEu}));
    const auto begin = svc->of(res_actor_begin_frame);
    ASSERT_EQ(begin.size(), 1u);
    EXPECT_EQ(begin[0].args[1], 120u);

    forget();
    run(event_actor_update);
    EXPECT_TRUE(h.writes_in(actor + actor_rec::radius, actor + actor_rec::radius + 2).empty());
}

TEST_F(EventActor, ContactOfKind11RestartsTheReactionUnlessItRuns) {
    const struct {
        int link;
        uint8_t anim;
        bool reacts;
    } cases[] = {{11, 0, true}, {11, 6, true}, {11, 5, true}, {11, 4, false}, {10, 0, false}, {12, 0, false},
                 {-1, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.link << " " << int(c.anim));
        set_anim(c.anim, first_of(c.anim));
        frame_in(7, 0, 1, c.link);
        EXPECT_EQ(picked(), c.reacts ? std::vector<uint32_t>{4} : std::vector<uint32_t>{});
        EXPECT_EQ(sounds(), c.reacts ? std::vector<uint32_t>{21} : std::vector<uint32_t>{});
        EXPECT_EQ(flags() & 1u, c.reacts ? 0u : 1u);
        if (c.reacts) {
            EXPECT_EQ(args(res_pick_actor_variant, 1), std::vector<uint32_t>{2});
        }
    }
}

TEST_F(EventActor, EventOneAlternatesAnimationsSixAndFour) {
    std::vector<uint32_t> seen;
    for (int i = 0; i < 4; ++i) {
        frame_in(1, 1, flags() & 1u);
        for (uint32_t n : picked()) seen.push_back(n);
        EXPECT_EQ(state(), 2);
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{6, 4, 6, 4}));
}

TEST_F(EventActor, EventThreeDrawsAnimationOneOrThree) {
    const struct {
        uint8_t b;
        uint32_t n;
    } cases[] = {{0, 1}, {127, 1}, {128, 3}, {255, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.b));
        h.write16(gv_rand_seed2, seed_before(c.b, 0x33));
        frame_in(1, 3);
        EXPECT_EQ(picked(), std::vector<uint32_t>{c.n});
        EXPECT_EQ(seed2(), static_cast<uint16_t>(c.b << 8 | 0x33));
    }
}

TEST_F(EventActor, EventsOutsideStateOneOrOfOtherCodesAreDropped) {
    const struct {
        uint8_t state, event;
    } cases[] = {{1, 0}, {1, 2}, {1, 4}, {1, 255}, {0, 1}, {3, 3}, {255, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.state) << " " << int(c.event));
        const uint16_t s2 = seed2();
        frame_in(c.state, c.event);
        EXPECT_TRUE(picked().empty());
        EXPECT_EQ(h.read8(actor + actor_rec::event), 0u);
        EXPECT_EQ(seed2(), s2);
        EXPECT_EQ(state(), c.state);
    }
}

TEST_F(EventActor, AnAnimationEndsAtItsLastFrameIntoTheIdleOne) {
    const struct {
        uint8_t anim;
        int16_t before_last;
        uint8_t state, next;
    } cases[] = {{4, 0, 1, 5}, {4, 1, 2, 4}, {6, 0, 1, 0}, {1, 0, 1, 0}, {5, 0, 1, 0}, {3, 1, 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " " << c.before_last);
        set_anim(c.anim, static_cast<uint16_t>(last_of(c.anim) - c.before_last));
        frame_in(2, 0);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.next);
        EXPECT_EQ(frame(), c.state == 1 ? first_of(c.next) : last_of(c.anim) - 1);
    }
}

TEST_F(EventActor, AStateSetInTheFrameCountsForTheEndTest) {
    // event 1 enters state 2 with animation 6 from its first frame (the library's variant
    // start): not at its end yet; a one-frame animation ends in the same frame
    frame_in(1, 1);
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(anim(), 6);
    const uint32_t brief = svc->anim_table({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {700, 700}});
    h.write32(actor + actor_rec::anim_table, brief);
    frame_in(1, 1, flags() & 1u);
    EXPECT_EQ(picked(), std::vector<uint32_t>{4});
    EXPECT_EQ(state(), 1) << "animation 4 of one frame is over at once";
    EXPECT_EQ(anim(), 5);
}

}  // namespace
