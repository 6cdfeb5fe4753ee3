// area04's large actors over real frames on the actor library's frame driver: the falling
// weight spawning its four sentries, the group rule (the hold, the drops, the knock-ups),
// the weight's fall, a hit that destroys it, and a lone sentry's death and departure.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/area04/large_fixture.h"

namespace area04test {
namespace {

constexpr uint32_t kExtraRoot = 0x801D5F00;   // the object of kind 0x30 the weight also spawns

class LargeFlow : public LargeTest {
protected:
    void SetUp() override {
        LargeTest::SetUp();
        h.stand_in_value(kExtraRoot, 0, "extra object");
        ActorService::ObjectKind sentry;
        sentry.root = sentry_root;
        sentry.placement = {.state = 0, .anim_table = anims};
        svc->object_kinds[sentry_kind] = sentry;
        svc->object_kinds[weight_extra_kind] = {.root = kExtraRoot, .placement = {}};
        svc->stage->body_contact = [this](uint32_t, uint32_t) { return contact; };
    }
    // Runs frames until `done` holds or `limit` frames have run; returns the frames run.
    unsigned run_until(const std::function<bool()>& done, unsigned limit) {
        unsigned n = 0;
        while (!done() && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
    uint32_t state(uint32_t a) { return byte(a, actor_rec::state); }
    bool all_in(const std::vector<uint32_t>& as, uint32_t s) {
        for (uint32_t a : as)
            if (state(a) != s) return false;
        return true;
    }
    uint32_t contact = 1;
};

TEST_F(LargeFlow, WeightAndItsSentriesKeepTheGroupRule) {
    const uint32_t w = place(weight_root, 0, 0x30, 0);
    svc->otherwise[res_test_player_near] = 0;

    frame();                                          // the weight's set-up spawns the group
    ASSERT_EQ(svc->spawned.size(), 5u);
    psxhost::Recorded<uint32_t> sentries{"the sentries"};
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(svc->spawned[i].actor, actor_slot(1 + i));
        EXPECT_EQ(byte(actor_slot(1 + i), actor_rec::offset_ca), 0u) << "the weight's entry";
        sentries.push_back(actor_slot(1 + i));
    }
    EXPECT_EQ(h.read32(ov_sentry_hold), 1u);
    EXPECT_EQ(h.read32(ov_sentries_aloft), 4u);
    EXPECT_EQ(state(w), 1u);

    frame();                                          // the sentries set up, held aloft
    for (unsigned i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.read32(sentries[i] + actor_rec::sphere), body_slot(1 + i));
        EXPECT_EQ(state(sentries[i]), 6u);
        EXPECT_EQ(s32(sentries[i], kPosY), -650 - 3120);
    }
    EXPECT_EQ(h.read32(ov_next_body_slot), 5u);

    svc->answer(res_test_player_near, {1});           // the weight sees the player and rises
    frame();
    EXPECT_EQ(state(w), 5u);
    EXPECT_EQ(h.read32(ov_weight_unparked), 1u);
    const unsigned rise = run_until([&] { return state(w) == 2; }, 100);
    EXPECT_EQ(rise, 45u) << "2000 units at 2, 4, 6, ...";
    EXPECT_EQ(s32(w, kPosY), -1000 - 2000) << "home y lowered by 500 at the set-up";
    EXPECT_EQ(h.read32(ov_sentry_hold), 0u);
    EXPECT_EQ(h.read32(ov_weight_unparked), 0u);

    // Released, each sentry hovers 0..60 frames, drops and lands on its post.
    const unsigned landed = run_until([&] { return all_in(sentries, 1); }, 200);
    EXPECT_LE(landed, 1u + 61 + 41);
    EXPECT_EQ(h.read32(ov_sentries_aloft), 0u);
    for (uint32_t s : sentries) EXPECT_EQ(s32(s, kPosY), -650);
    EXPECT_EQ(state(w), 2u) << "no hold: the weight stays parked";

    // Three knock-ups leave the hold off; the fourth sets it.
    for (unsigned i = 0; i < 4; ++i) {
        svc->stage->set_link(h, body_slot(1 + i), 11, 1);
        frame();
        svc->stage->set_link(h, body_slot(1 + i), 0, 0);
        EXPECT_EQ(state(sentries[i]), 4u);
        EXPECT_EQ(h.read32(ov_sentries_aloft), i + 1);
        EXPECT_EQ(h.read32(ov_sentry_hold), i == 3 ? 1u : 0u);
    }
    EXPECT_EQ(svc->of(res_spawn_hit_effect).size(), 1u) << "the last frame's hit";

    // The weight falls onto its home and lies there; the sentries stay aloft, held.
    const unsigned fall = run_until([&] { return state(w) == 4; }, 200);
    EXPECT_GT(fall, 0u);
    EXPECT_EQ(s32(w, kPosY), -1000);
    EXPECT_EQ(h.read32(ov_weight_unparked), 1u);
    EXPECT_EQ(svc->stage->of(res_shake_camera).size(), 1u);
    run_until([&] { return all_in(sentries, 6); }, 100);
    EXPECT_TRUE(all_in(sentries, 6));
    EXPECT_EQ(state(w), 4u);

    // A hit on the weight's body with a contact destroys it: pool B's burst, the teardown.
    svc->stage->set_link(h, body_slot(0), 11, 2);
    frame();
    EXPECT_EQ(count(weight_debris_burst), 1u);
    EXPECT_EQ(state(w), 6u);
    EXPECT_EQ(svc->stage->of(res_unlink_body).size(), 1u);
    frame();
    EXPECT_EQ(svc->stage->of(res_post_event).size(), 1u);
    EXPECT_EQ(svc->stage->of(res_post_event).at(0).args[0], 13u);
    EXPECT_EQ(h.read32(ov_sentry_hold), 1u) << "the weight never parks again";
    EXPECT_TRUE(all_in(sentries, 6));
}

// A removal request clears the weight's hit_timer: from then on the sentries, naming its
// entry, take their bodies out of the collision lists and withdraw their markers every frame.
TEST_F(LargeFlow, RemovedWeightReleasesItsSentriesEveryFrame) {
    const uint32_t w = place(weight_root, 0, 0x30, 0);
    svc->otherwise[res_test_player_near] = 0;
    frame();
    frame();
    frame();
    EXPECT_TRUE(svc->stage->of(res_unlink_body).empty());
    h.write8(w + actor_rec::event, 4);
    frame();
    EXPECT_EQ(state(w), 6u);
    EXPECT_EQ(s32(w, kPosY), -2560);
    EXPECT_EQ(svc->stage->of(res_unlink_body).size(), 1u + 4u) << "the weight's own, then one per sentry";
    frame();
    EXPECT_EQ(svc->stage->of(res_unlink_body).size(), 4u);
    EXPECT_EQ(svc->stage->of(res_remove_point_marker).size(), 4u);
}

TEST_F(LargeFlow, LoneSentryDiesAndDeparts) {
    svc->anim_step = ActorService::AnimStep::Hold;
    h.write32(ov_next_body_slot, 3);
    const uint32_t s = place(sentry_root, 0, 0x2C, 0);
    svc->otherwise[res_test_player_near] = 0;
    frame();
    EXPECT_EQ(state(s), 1u);
    EXPECT_EQ(h.read32(s + actor_rec::sphere), body_slot(3));
    svc->stage->set_link(h, body_slot(3), 11, 1);
    frame();
    svc->stage->set_link(h, body_slot(3), 0, 0);
    EXPECT_EQ(state(s), 8u);
    // Animation 0 plays out under the frame driver; the frame it ends on ends the dying.
    const uint32_t at_hit = h.read16(s + actor_rec::anim_frame);
    const unsigned dying = run_until([&] { return state(s) == 9; }, 100);
    EXPECT_EQ(dying, 30u - at_hit + 1);
    const unsigned bursting = run_until([&] { return state(s) == 10; }, 100);
    EXPECT_EQ(bursting, 40u);
    const unsigned departing = run_until([&] { return !svc->removed.empty(); }, 100);
    EXPECT_EQ(departing, 56u);
    EXPECT_EQ(svc->stage->of(res_post_event).size(), 1u);
    frame();
    EXPECT_EQ(count(sentry_upkeep), 0u) << "removed: no longer called";
}

}  // namespace
}  // namespace area04test
