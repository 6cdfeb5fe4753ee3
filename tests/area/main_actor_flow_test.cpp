// Whole flows of area01's main actor over real frames of the frame driver, on a synthetic
// overlay image: waking, rising, stepping out, the chase and the swing that hits, the
// recovery, the withdrawal, the sink back and the scene-50 removal; then the close attack
// that connects, the thrust, a bump, the hit, the fall, the dying state with its debris and
// the removal after 90 frames.
#include <cstdint>
#include <functional>
#include <vector>

#include "host/testing/gpu_packets.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/scene_draw_services.h"
#include "main_actor_fixture.h"

using namespace area01test;

namespace {

class MainActorFlow : public MainActorTest {
protected:
    void SetUp() override {
        MainActorTest::SetUp();
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(-200));
        for (uint32_t k = 0; k < 64; ++k) svc->touching.insert(svc->sphere_base + 0x40 * k);
    }
    // One game frame: the resident animation step (which the sinking state does without),
    // then the frame driver.
    void step() {
        if (a != 0 && svc->live(0) && state(a) != 9) {
            const uint16_t last = last_of(anim(a));
            if (frame(a) < last) h.write16(a + actor_rec::anim_frame, static_cast<uint16_t>(frame(a) + 1));
        }
        svc->run_frame();
        states.push_back(svc->live(0) ? state(a) : 0);
    }
    // Frames until `done` holds (at most `limit`); returns their number.
    int until(const std::function<bool()>& done, int limit = 200) {
        int n = 0;
        while (!done() && n < limit) {
            step();
            ++n;
        }
        EXPECT_TRUE(done()) << "not reached in " << limit << " frames";
        return n;
    }
    uint32_t a = 0;
    std::vector<unsigned> states;
};

TEST_F(MainActorFlow, StrikeWithdrawSinkAndSceneRemoval) {
    a = actor(1, 0, 0);
    svc->otherwise[res_test_player_near_point] = 0;   // the player is near and low
    step();
    EXPECT_EQ(count(0x8013E930), 1u) << "set up in the first frame";
    EXPECT_EQ(state(a), 2u);
    EXPECT_EQ(anim(a), 4u);

    // Rise: animation 4 runs to its end with the cue 32 frames in.
    h.clear_records();
    EXPECT_EQ(until([&] { return state(a) == 10; }), 40);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{184});
    EXPECT_EQ(anim(a), 0u);

    // Step out until the move is over.
    svc->answer(res_actor_prepare_move, {0, 0, 1});
    EXPECT_EQ(until([&] { return state(a) == 3; }), 3);

    // Chase: the player is near, so the swing starts at once.
    step();
    EXPECT_EQ(state(a), 4u);
    EXPECT_EQ(anim(a), 11u);

    // The swing: spheres from offset 32, contact at 33 (the bodies touch), then recovery.
    h.clear_records();
    fx_starts.clear();
    const int swing = until([&] { return state(a) != 4; });
    EXPECT_EQ(swing, 40);
    EXPECT_EQ(state(a), 12u);
    EXPECT_EQ(anim(a), 12u) << "the swing hit";
    EXPECT_EQ(flags(a) & 1, 1u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{20, 184})) << "no miss sound at 35 after a hit";
    EXPECT_EQ(fx_starts.size(), 40u) << "a ribbon segment every frame";
    EXPECT_EQ(svc->spheres.size(), 2u) << "one frame of spheres before the contact";

    // Recovery runs to the end of animation 12, then the chase.
    EXPECT_EQ(until([&] { return state(a) == 3; }), 40);
    EXPECT_EQ(anim(a), 0u);

    // The player goes away: withdraw, face the route, sink.
    svc->otherwise[res_test_player_near_point] = 1;
    step();
    EXPECT_EQ(state(a), 7u);
    EXPECT_EQ(flags(a) & 0x40, 0x40u);
    EXPECT_EQ(h.read8(a + actor_rec::flag_8e), 0u);
    svc->answer(res_actor_prepare_move, {1});
    step();
    EXPECT_EQ(state(a), 8u);
    step();
    EXPECT_EQ(state(a), 9u);
    EXPECT_EQ(frame(a), last_of(4) - 2u);
    EXPECT_EQ(until([&] { return state(a) == 1; }), 19);
    EXPECT_EQ(anim(a), 3u);
    EXPECT_EQ(frame(a), first_of(3));

    // Waiting in scene 50 once task 6 works: removed, and never called again.
    svc->place_task(6, 0x80170300);
    h.stand_in_value(0x80170300, 0, "task 6");
    h.write16(gv_main + main_rec::scene_id, 50);
    step();
    EXPECT_TRUE(svc->live(0));
    h.write16(svc->tasks_base + 6 * task_rec::size + 0x14, 1);
    h.clear_records();
    step();
    EXPECT_EQ(svc->removed, std::vector<uint32_t>{a});
    EXPECT_EQ(svc->of(res_remove_actor).at(0).args[1], 0u);
    step();
    EXPECT_EQ(count(res_actor_begin_frame), 1u) << "no frame after the removal";
}

TEST_F(MainActorFlow, CloseAttackBumpHitAndDebris) {
    a = actor(3);
    // The chase meets a provoking body with the player in view: the close attack.
    svc->answer(res_test_player_near_point, {0, 1});   // woken; not near enough to swing
    svc->answer(res_test_player_in_view, {1});
    svc->report(a, {.link_kind = 11});
    step();
    EXPECT_EQ(state(a), 11u);
    EXPECT_EQ(anim(a), 8u);

    // The sphere window (the first three frames of animation 8; frame 0 passed in the entry
    // frame): a sphere in frame 1, whose body then touches, so frame 2 connects.
    h.write32(a + actor_rec::link, 0);              // the provoking body has gone
    svc->touching.clear();
    step();
    ASSERT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(svc->spheres[0].radius, 500);
    svc->touching.insert(svc->spheres.back().body);
    step();
    EXPECT_EQ(flags(a) & 1, 1u);
    EXPECT_EQ(svc->spheres.size(), 1u) << "none in the frame that connects";
    svc->touching.clear();
    step();
    EXPECT_EQ(svc->spheres.size(), 1u) << "none from frame 3 on";

    // Animations 9 and 10, then the thrust (animation 2) because the attack connected.
    EXPECT_EQ(until([&] { return state(a) != 11; }), 37 + 40 + 40);
    EXPECT_EQ(state(a), 4u);
    EXPECT_EQ(anim(a), 2u);
    EXPECT_EQ(flags(a) & 1, 0u);

    // A provoking body during the thrust: bumped, then back to the chase.
    step();
    EXPECT_EQ(state(a), 4u);
    svc->report(a, {.link_kind = 11});
    step();
    h.write32(a + actor_rec::link, 0);
    EXPECT_EQ(state(a), 5u);
    EXPECT_EQ(anim(a), 6u);
    EXPECT_EQ(h.read8(a + actor_rec::anim_prev), 6u) << "kept after the bump animation was set";
    svc->otherwise[res_test_player_near_point] = 1;
    step();
    EXPECT_EQ(state(a), 3u);
    EXPECT_EQ(anim(a), 0u);

    // The hit: animation 14 with a particle every other frame, the fall, dying.
    h.clear_records();
    fx_starts.clear();
    svc->report(a, {.hit = true});
    step();
    EXPECT_EQ(state(a), 6u);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{59});
    const int hit_frames = until([&] { return state(a) == 13; });
    EXPECT_EQ(hit_frames, 40 + 27) << "animation 14 to its end, then 13 frames short of the end of 5";
    EXPECT_EQ(fx_starts.size(), 21u) << "even frames of animation 14 (41 frames)";
    for (const auto& f : fx_starts) EXPECT_EQ(f.kind, 1u);
    EXPECT_EQ(anim(a), 5u);
    EXPECT_EQ(count(0x8013DD64), 1u) << "the debris burst";
    EXPECT_EQ(h.read8(a + actor_rec::hit_count), 90u);

    // Dying: the debris falls, bounces twice and stops while the 90 frames run.
    h.log_writes(false);
    const int dying = until([&] { return !svc->live(0); });
    EXPECT_EQ(dying, 90);
    for (unsigned i = 0; i < 7; ++i) {
        EXPECT_EQ(h.read16(ov_debris_pool + debris_rec::size * i + debris_rec::bounce), 2u) << i;
    }
    EXPECT_FALSE(svc->model_draws.empty());
    const auto posts = svc->stage->of(res_post_event);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].args[0], 8u);
    EXPECT_EQ(posts[0].args[1], 6u);
    EXPECT_EQ(svc->removed, std::vector<uint32_t>{a});
    EXPECT_EQ(svc->of(res_remove_actor).at(0).args[1], 1u);
}

// The swing on the overlay's own effect pool: the set-up empties the pool and registers its
// walker, every frame of the swing starts a ribbon segment joined to the previous one, and
// the walker draws the segments into the ordering table.
TEST_F(MainActorFlow, TheSwingTrailsARibbonThroughTheEffectPool) {
    constexpr uint32_t walker = 0x8013DAFC;
    h.remove_stand_in(fx_start_record);
    h.remove_stand_in(fx_pool_setup);
    const uint32_t kinds[] = {0x8013D628, 0x8013D740, 0x8013D794};   // ribbon, moving point, ring
    for (uint32_t k = 0; k < 3; ++k) h.write32(ov_fx_routines + 4 * k, kinds[k]);
    gte_slots::write_ctrl(&h.cpu(), 24, 160u << 16);
    gte_slots::write_ctrl(&h.cpu(), 25, 120u << 16);
    gte_slots::write_ctrl(&h.cpu(), 26, 256);
    write_matrix(h, gv_view_matrix, MatrixValue{});
    h.log_writes(false);
    svc->set_actor_count(1);
    svc->otherwise[res_test_player_near_point] = 0;
    svc->otherwise[res_actor_prepare_move] = 1;
    a = actor(1, 0, 0);
    step();                                            // set up, woken
    EXPECT_EQ(svc->registered, std::vector<uint32_t>{walker});
    const uint32_t pool = h.read32(ov_fx_pool);
    const int32_t records = static_cast<int32_t>(h.read32(ov_fx_count));
    ASSERT_GT(records, 0);
    // The carried objects: p1 (+0x78) and p2 (+0x74) in front of the view.
    for (uint32_t k = 0; k < 2; ++k) {
        const uint32_t obj = h.read32(a + actor_rec::attach + 4 * k);
        h.write16(obj, static_cast<uint16_t>(k ? -100 : 100));
        h.write16(obj + 2, 0);
        h.write16(obj + 4, 2000);
    }
    until([&] { return state(a) == 4; }, 60);
    psxhost::Recorded<uint32_t> links{"the segment links in each frame"};
    size_t drawn = 0;
    for (int f = 0; f < 6; ++f) {
        step();
        links.push_back(h.read8(a + actor_rec::fx_link));
        drawn += walk_frame(h, h.read32(gv_main + main_rec::buf_index)).size();
    }
    // Each segment's record names the previous one as its partner.
    for (size_t i = 1; i < links.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_LT(static_cast<int32_t>(links[i]), records);
        const uint32_t r = pool + fx_rec::size * links[i];
        EXPECT_EQ(h.read8(r + fx_rec::kind), 0u);
        EXPECT_EQ(h.read8(r + fx_rec::owner), 0u);
        EXPECT_EQ(h.read8(r + fx_rec::partner), links[i - 1]);
    }
    EXPECT_GT(drawn, 0u) << "the walker draws the ribbon";
}

}  // namespace
