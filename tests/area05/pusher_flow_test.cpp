// area05's pushing object over real frames on the actor library's frame driver: its set-up
// spawning the two linked parts, waking on event 1, the single strike with its push of the
// player, a contact and the double strike with each part's spheres and impact bursts, a hit
// on one part and its flinch, and hits on both parts that end in the collapse.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/area05/pusher_fixture.h"

namespace area05test {
namespace {

class PusherFlow : public PusherTest {
protected:
    void SetUp() override {
        PusherTest::SetUp();
        map_part_kind(*svc, anims);
        svc->anim_step = ActorService::AnimStep::Hold;
        svc->otherwise[res_test_player_in_view] = 0;
        h.write8(gv_spawn_count, 0);
        // This image's table serves state 4 with the contact case and state 6 with the
        // blasting one, so that every state of the kind is reached.
        h.write32(push_state_table + 4 * 3, push_case_contact);
        h.write32(push_state_table + 4 * 5, push_case_idle);
        // Its parts take hits in the contact state instead of leaving play.
        h.write32(part_state_table + 4 * 4, part_case_hit);
    }
    unsigned run_until(const std::function<bool()>& done, unsigned limit) {
        unsigned n = 0;
        while (!done() && n < limit) {
            svc->run_frame();
            ++n;
        }
        return n;
    }
    uint32_t state() { return byte(pusher, actor_rec::state); }
    uint32_t anim() { return byte(pusher, actor_rec::anim); }
    size_t spheres_of(uint32_t a) {
        size_t n = 0;
        for (const auto& s : svc->spheres) n += s.actor == a;
        return n;
    }
    void hit(uint32_t part) {
        svc->report(part, {.link_kind = 11});
        svc->report(part, {.link_kind = 0});
    }
};

TEST_F(PusherFlow, WakesPushesStrikesFlinchesAndCollapses) {
    place_pusher(true, 0, 0, 0);
    svc->run_frame();                                  // the set-up spawns the parts
    ASSERT_EQ(svc->spawned.size(), 2u);
    const uint32_t part0 = svc->spawned[0].actor, part1 = svc->spawned[1].actor;
    ASSERT_EQ(part0, actor_slot(0));
    ASSERT_EQ(part1, actor_slot(1));
    for (uint32_t p : {part0, part1}) EXPECT_EQ(byte(p, actor_rec::offset_ca), kPushSlot) << "the pushing object's entry";
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(h.calls_to(debris_clear).size(), 1u);
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{debris_routine}));
    // The attached records the set-up took, as the resident program keeps them.
    const uint32_t first = word(pusher + actor_rec::attach), second = word(pusher + actor_rec::attach_b);
    set16(first, 1000), set16(first + 2, -780), set16(first + 4, 3000);
    set16(second, 1100), set16(second + 2, -700), set16(second + 4, 3100);
    set16(pusher + actor_rec::work_vec, 4096);

    svc->run_frame();                                  // the parts' set-ups: serials 0 and 1
    EXPECT_EQ(byte(part0, actor_rec::timer), 0u);
    EXPECT_EQ(byte(part1, actor_rec::timer), 1u);
    EXPECT_EQ(h.read8(gv_spawn_count), 2u);
    EXPECT_EQ(static_cast<int32_t>(word(part0 + actor_rec::pos + 8)), 3000 - 190);
    EXPECT_EQ(static_cast<int32_t>(word(part1 + actor_rec::pos + 8)), 3100 + 190);
    EXPECT_EQ(static_cast<int32_t>(word(part1 + actor_rec::pos + 4)), -400);

    svc->run_frames(3);
    EXPECT_EQ(state(), 1u) << "asleep until event 1";
    h.write8(pusher + actor_rec::event, 1);
    svc->run_frame();
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(anim(), 0u);
    svc->run_frame();
    EXPECT_EQ(byte(part0, actor_rec::res_param2), 10u) << "the parts' case of the waking state";
    ASSERT_LT(run_until([&] { return state() == 4; }, 120), 120u);
    EXPECT_EQ(anim(), 1u);

    // The countdown ends in the single strike; its blast at offsets 16 and 17 pushes the
    // player for twelve frames.
    svc->otherwise[res_test_player_in_view] = 1;
    ASSERT_LT(run_until([&] { return state() == 7; }, 100), 100u);
    const uint32_t striker = word(gv_part_strike_sel) ? part1 : part0;
    EXPECT_EQ(anim(), word(gv_part_strike_sel) ? 10u : 11u);
    svc->spheres.clear();
    svc->stage->calls.clear();
    std::vector<int32_t> pushes;
    while (state() == 7 && pushes.size() < 100) {
        svc->run_frame();
        if (get16(pusher + actor_rec::speed) || !pushes.empty()) pushes.push_back(get16(pusher + actor_rec::speed));
    }
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(spheres_of(striker), 9u) << "the window 27..35";
    EXPECT_EQ(spheres_of(striker == part0 ? part1 : part0), 0u);
    EXPECT_EQ(svc->stage->of(res_spawn_effect_group).size(), 4u) << "two groups at each of offsets 16 and 17";
    ASSERT_GE(pushes.size(), 13u);
    EXPECT_EQ(std::vector<int32_t>(pushes.begin(), pushes.begin() + 13),
              (std::vector<int32_t>{120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0}));
    EXPECT_EQ(static_cast<int32_t>(word(gv_player + actor_rec::delta + 8)), 0);
    EXPECT_EQ(h.calls_to(res_stop_loop_sound).size(), 1u);
    svc->otherwise[res_test_player_in_view] = 0;

    // A contact on the object itself: the contact state, its blasts, then the double strike:
    // part 0 in animation 5, part 1 in animation 6.
    constexpr uint32_t kBody = 0x80161000;
    svc->stage->named_bodies[7] = kBody;
    h.write8(pusher + actor_rec::hit_timer, 0);
    h.write16(pusher + actor_rec::link, 7);
    svc->report(pusher, {.link_kind = 11});
    svc->report(pusher, {.link_kind = 0});
    svc->run_frame();
    EXPECT_EQ(state(), 6u);
    EXPECT_EQ(anim(), 4u);
    ASSERT_LT(run_until([&] { return state() == 8; }, 100), 100u);
    svc->spheres.clear();
    const size_t shakes = h.calls_to(res_shake_camera).size();
    ASSERT_LT(run_until([&] { return anim() == 6; }, 100), 100u);
    EXPECT_EQ(spheres_of(part0), 37u) << "offsets 24..60 of animation 5";
    EXPECT_EQ(spheres_of(part1), 0u);
    EXPECT_EQ(h.calls_to(res_shake_camera).size() - shakes, 3u) << "impacts at offsets 27, 42 and 59";
    EXPECT_FALSE(h.calls_to(debris_add).empty()) << "the trickle of the striking part";

    // A hit on part 1 while it strikes: its bit, the flinch with animation 3, then idle again
    // with the mask clear.
    hit(part1);
    svc->run_frame();
    EXPECT_EQ(state(), 5u);
    EXPECT_EQ(anim(), 3u);
    EXPECT_EQ(word(gv_part_hit_mask), 2u);
    EXPECT_EQ(h.calls_to(debris_add_burst).size(), 1u);
    unsigned flying = 0;
    for (uint32_t i = 0; i < debris_count; ++i) flying += h.read8(gv_debris_pool + debris_size * i + debris_rec::active);
    EXPECT_GE(flying, 20u) << "the hit's burst of debris, moved and drawn by the registered routine";
    ASSERT_LT(run_until([&] { return state() != 5; }, 100), 100u);
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(word(gv_part_hit_mask), 0u);

    // Both parts hit in one flinch: the fast forward into animation 8 and the collapse.
    ASSERT_LT(run_until([&] { return state() == 7; }, 100), 100u);
    hit(part0);
    svc->run_frame();
    ASSERT_EQ(state(), 5u);
    ASSERT_EQ(anim(), 2u);
    svc->run_frames(10);                               // the hold-off runs out
    hit(part1);
    svc->run_frame();
    EXPECT_EQ(word(gv_part_hit_mask), 3u);
    ASSERT_LT(run_until([&] { return state() != 5; }, 100), 100u);
    EXPECT_EQ(state(), 9u);
    EXPECT_EQ(anim(), 9u);
    EXPECT_EQ(word(gv_part_hit_mask), 0u);
    svc->run_frame();
    EXPECT_EQ(h.read16(pusher + actor_rec::aux_count), 1u);
    EXPECT_TRUE(svc->live(0) && svc->live(1)) << "the parts stay beside the finished object";
}

}  // namespace
}  // namespace area05test
