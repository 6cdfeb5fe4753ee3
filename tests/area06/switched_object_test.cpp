// The event-switched object in area06 and in area15's copy, each loaded alone: its exports,
// the set-up, the events and the countdown that pick its variants, and the end of a state-2
// animation.
#include <cstdint>
#include <vector>

#include "tests/area06/flyer_fixture.h"
#include "tests/support/export_checks.h"

using namespace area06test;

namespace {

class Switched : public CarrierTest {
protected:
    void SetUp() override {
        CarrierTest::SetUp();
        actor = svc->place(2, switched(), {.state = 1, .anim_table = anims});
    }
    // The object set up by one call, then placed in `s` with the records cleared.
    void set_up(uint8_t s) {
        run(switched());
        h.write8(actor + actor_rec::state, s);
        forget();
    }
    std::vector<uint32_t> variants() const { return args(res_pick_actor_variant, 2); }
};

TEST_P(Switched, ExportsTheUpdateRoutineWithItsReturnPoints) {
    const uint32_t u = switched();
    expect_exports(*module, {u, {u + 0x80, u + 0x9C, u + 0xB8, u + 0xEC}});
    expect_body_entry(u + 0x80, u, false);
    expect_body_entry(u + 0x80, u + 0x28, false);    // the set-up
    expect_body_entry(u + 0x80, u + 0xFC, true);     // state 2's test
}

TEST_P(Switched, SetUpWritesTheKindOnceAndFreesOnlyWithASpawnParameter) {
    const struct {
        uint16_t spawn_param;
        bool frees;
    } cases[] = {{0, false}, {1, true}, {0xFFFF, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spawn_param);
        h.write32(actor + actor_rec::flags, 0x02001001 | kBit20);   // bits 0, 12, 25 and 20
        h.write16(actor + actor_rec::spawn_param, c.spawn_param);
        h.write16(actor + actor_rec::shadow_size, 9);
        h.write8(actor + actor_rec::anim, 3);
        h.write16(actor + actor_rec::hit_class, 0x1234);
        forget();
        run(switched());
        EXPECT_EQ(flags(), 0x01000009u | kBit20) << "bits 12 and 25 cleared, 24 and 3 set";
        EXPECT_EQ(get16(actor + actor_rec::radius), 280);
        EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0xC000u);
        EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0x1234u) << "the first class word left";
        EXPECT_EQ(get16(actor + actor_rec::shadow_size), 0);
        EXPECT_EQ(anim(), 0u);
        EXPECT_EQ(frame_no(), 10u) << "animation 0's first frame";
        const auto frees = svc->of(res_actor_init_free);
        ASSERT_EQ(frees.size(), c.frees ? 1u : 0u);
        if (c.frees) {
            EXPECT_EQ(frees[0].args[0], actor);
            EXPECT_EQ(frees[0].args[1], 1u);
        }
        EXPECT_EQ(args(res_actor_begin_frame, 1), (std::vector<uint32_t>{280}));
        EXPECT_EQ(state(), 1u) << "the set-up writes no state";
        forget();
        run(switched());
        EXPECT_TRUE(svc->of(res_actor_init_free).empty()) << "once only";
        EXPECT_EQ(svc->of(res_actor_begin_frame).size(), 1u);
    }
}

TEST_P(Switched, EventOnePicksVariantOneAndArmsTheCountdownOthersAreDropped) {
    const struct {
        uint8_t event, count_before;
        std::vector<uint32_t> variants;
        uint8_t count_after;
    } cases[] = {
        {1, 0, {1}, 49},       // armed with 50 and counted once the same frame
        {1, 7, {1}, 49},       // re-armed
        {0, 0, {}, 0},
        {2, 0, {}, 0},
        {255, 5, {}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event));
        set_up(1);
        h.write8(actor + actor_rec::event, c.event);
        h.write8(actor + actor_rec::hit_count, c.count_before);
        run(switched());
        EXPECT_EQ(variants(), c.variants);
        for (const auto& v : svc->of(res_pick_actor_variant)) EXPECT_EQ(v.args[1], 2u);
        EXPECT_EQ(h.read8(actor + actor_rec::hit_count), c.count_after);
        EXPECT_EQ(h.read8(actor + actor_rec::event), 0u) << "cleared every frame";
    }
}

TEST_P(Switched, TheCountdownPicksVariantThreeWhenItReachesZero) {
    // a count left by other code runs down as well, without a variant 1 before it
    const struct {
        uint8_t before, after;
        bool picks;
    } cases[] = {{0, 0, false}, {1, 0, true}, {2, 1, false}, {255, 254, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.before));
        set_up(1);
        h.write8(actor + actor_rec::hit_count, c.before);
        run(switched());
        EXPECT_EQ(h.read8(actor + actor_rec::hit_count), c.after);
        EXPECT_EQ(variants(), c.picks ? std::vector<uint32_t>{3} : std::vector<uint32_t>{});
    }
}

TEST_P(Switched, EventOneCallsBackFiftyFramesLater) {
    set_up(1);
    h.write8(actor + actor_rec::event, 1);
    unsigned frame = 0;
    while (variants().size() < 2 && frame < 60) {
        run(switched());
        ++frame;
    }
    EXPECT_EQ(variants(), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(frame, 50u) << "the 50th frame counted from the event's";
}

TEST_P(Switched, StateTwoEndsWithItsAnimationIntoStateOne) {
    // animations: 0 10..14, 1 20..23, 2 30..45, 3 50..53, 4 60..66
    const struct {
        uint8_t state, anim;
        uint16_t frame;
        uint8_t state_after, anim_after;
        uint16_t frame_after;
    } cases[] = {
        {2, 3, 52, 2, 3, 52},     // still running
        {2, 3, 53, 1, 0, 10},     // after animation 3: animation 0
        {2, 3, 0xFFFF, 1, 0, 10}, // past its last frame (unsigned)
        {2, 0, 14, 1, 2, 30},     // after any other: animation 2
        {2, 1, 23, 1, 2, 30},
        {2, 2, 45, 1, 2, 30},     // animation 2 restarts from its first frame
        {2, 4, 66, 1, 2, 30},
        {2, 2, 44, 2, 2, 44},
        {1, 3, 53, 1, 3, 53},     // other states: nothing
        {3, 3, 53, 3, 3, 53},
        {0, 0, 14, 0, 0, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.state} << "/" << int{c.anim} << "/" << c.frame);
        set_up(c.state);
        h.write8(actor + actor_rec::anim, c.anim);
        h.write16(actor + actor_rec::anim_frame, c.frame);
        run(switched());
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(frame_no(), c.frame_after);
        EXPECT_TRUE(variants().empty());
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, Switched, testing::Values(kCarriers[0], kCarriers[2]), carrier_name);

}  // namespace
