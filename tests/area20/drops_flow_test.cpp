// area20 over real frames: the leaping actor from its set-up through flights, landings and
// relaunches; the scene-exit task from its initialisation to its requests; both at once.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "guest/area20/drops.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"

using namespace psxhost;
using namespace area20;

namespace {

class Area20FlowTest : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area20");
    }
    // The scene-exit task as task n from its set-up on (a stale step 9 before it), then its
    // exit box: centre (x, z), half widths (half_x, half_z).
    uint32_t exit_task(unsigned n, int16_t x, int16_t z, int16_t half_x, int16_t half_z) {
        const uint32_t task = svc->place_task(n, exit_task_step);
        set16(task + task_rec::step, 9);
        h.call(exit_task_init, {task});
        set16(task + task_rec::link, x);
        set16(task + task_rec::arg, z);
        set16(task + task_rec::arg_0e, half_x);
        set16(task + task_rec::arg_10, half_z);
        return task;
    }
    // The leaper at (200, -600, 300), its home y -500.
    void place_leaper() {
        anims = svc->anim_table({{3, 9}});
        actor = svc->place(1, leaper_update, {.x = 200, .y = -600, .z = 300, .anim_table = anims});
        set16(actor + actor_rec::home + 2, -500);
    }
};

TEST_F(Area20FlowTest, LeaperLeapsLandsAndRelaunchesFromItsHome) {
    stand_in_plain_motion(h);
    place_leaper();
    put3(gv_player + actor_rec::pos, 200, 0, 300);
    h.write16(gv_rand_seed2, 0x4321);
    svc->otherwise[res_test_player_near] = 1;

    psxhost::Recorded<int32_t> heights{"the leaper's heights over the frames"};
    psxhost::Recorded<unsigned> landing_frames{"the frames the leaper landed in"};
    size_t landings = 0;
    for (unsigned f = 0; f < 400; ++f) {
        svc->run_frame();
        heights.push_back(pos(1));
        const size_t now = svc->stage->of(res_emit_effect).size() / 2;
        if (now != landings) landing_frames.push_back(f);
        landings = now;
    }
    EXPECT_EQ(flags() & 8, 8u);
    EXPECT_LT(heights[0], -500) << "the set-up's first step already goes up from pos y + 100";
    ASSERT_GE(landing_frames.size(), 2u) << "it keeps landing and relaunching";
    EXPECT_EQ(*std::max_element(heights.begin(), heights.end()), -500) << "never below home once it lands";
    EXPECT_LT(*std::min_element(heights.begin(), heights.end()), -500 - 1500) << "leaps well above home";
    for (unsigned f : landing_frames) EXPECT_EQ(heights[f], -500) << "frame " << f;
    // After each relaunch the armed timer holds the landing test off for 30 frames.
    for (size_t i = 1; i < landing_frames.size(); ++i) EXPECT_GT(landing_frames[i] - landing_frames[i - 1], 30u);
    const auto groups = svc->stage->of(res_spawn_effect_group);
    EXPECT_EQ(std::count_if(groups.begin(), groups.end(), [](const auto& g) { return g.args[0] == 202; }),
              static_cast<long>(16 * landing_frames.size()));
    EXPECT_EQ(std::count_if(groups.begin(), groups.end(), [](const auto& g) { return g.args[0] == 200; }), 800);
    EXPECT_EQ(sounds().size(), 2 * landing_frames.size()) << "the player stands at the actor";
    EXPECT_EQ(svc->spheres.size(), 400u);
}

TEST_F(Area20FlowTest, LeaperWithFlightEffectsOffStillLands) {
    stand_in_plain_motion(h);
    anims = svc->anim_table({{3, 9}});
    actor = svc->place(1, leaper_update, {.y = 0, .anim_table = anims, .flags = 4});
    set16(actor + actor_rec::home + 2, 0);
    put3(gv_player + actor_rec::pos, 0x10000, 0, 0);
    svc->run_frames(120);
    EXPECT_TRUE(svc->spheres.empty());
    EXPECT_GE(svc->stage->of(res_emit_effect).size(), 2u);
    EXPECT_TRUE(sounds().empty()) << "the player is far away";
}

TEST_F(Area20FlowTest, ExitTaskFollowsAnObjectThenThePlayerOut) {
    const uint32_t task = exit_task(2, 0, 0, 400, 400);
    h.write16(gv_main + main_rec::scene_id, 5);
    h.write16(gv_main + main_rec::scene_sub, 6);
    const uint32_t obj = gv_object_slots + object_slot_rec::size * 3;
    h.write8(obj + object_slot_rec::kind, eligible_mode);
    put3(gv_player + actor_rec::pos, -3000, 0, 0);

    // The object walks in along x, 100 a frame, from -1000; the player follows later.
    unsigned chosen_at = 0, request_at = 0;
    size_t bodies14 = 0, bodies15 = 0;
    for (unsigned f = 0; f < 40; ++f) {
        put3(obj + object_slot_rec::pos, -1000 + 100 * static_cast<int32_t>(f), 0, 0);
        if (f >= 20) put3(gv_player + actor_rec::pos, -3000 + 200 * static_cast<int32_t>(f - 20), 0, 0);
        svc->bodies->reset();                        // the collision lists are the frame's
        svc->run_frame();
        bodies14 += svc->bodies->list(14).size();
        bodies15 += svc->bodies->list(15).size();
        const int16_t s = s16(task + task_rec::step);
        if (s == 2 && chosen_at == 0) chosen_at = f;
        if (s == 3 && request_at == 0) request_at = f;
    }
    EXPECT_EQ(chosen_at, 7u) << "x = -300 is the first inside";
    EXPECT_EQ(request_at, 34u) << "the player at x = -400 (frame 33) is still outside, -200 inside";
    const auto req = svc->stage->of(res_request_scene);
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ(req[0].args[0], 0x1Au);
    EXPECT_EQ(req[0].args[1], 5u);
    EXPECT_EQ(req[0].args[2], 6u);
    EXPECT_EQ(bodies14, 40u - 7u) << "one body a frame from the choice on";
    EXPECT_EQ(bodies15, 0u);
}

TEST_F(Area20FlowTest, ExitTaskSendsThePlayerOutAndKeepsBodiesOnEveryObject) {
    const uint32_t task = exit_task(0, 1000, 1000, 100, 100);
    h.write16(gv_main + main_rec::scene_id, 8);
    for (unsigned i : {1u, 4u}) {
        h.write8(gv_object_slots + object_slot_rec::size * i + object_slot_rec::kind, eligible_mode);
        put3(gv_object_slots + object_slot_rec::size * i + object_slot_rec::pos, -5000, 0, 0);
    }
    for (unsigned f = 0; f < 10; ++f) {
        put3(gv_player + actor_rec::pos, 1000, 0, 500 + 100 * static_cast<int32_t>(f));
        svc->run_frame();
    }
    EXPECT_EQ(s16(task + task_rec::step), 1);
    const auto req = svc->stage->of(res_request_scene);
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ(req[0].args[0], 0x12u);
    EXPECT_EQ(req[0].args[1], 8u);
    EXPECT_EQ(req[0].args[2], 2u);
    EXPECT_EQ(h.read16(gv_main + main_rec::scene_sub), 2);
    // z = 900 (frame 4) is on the edge, 1000 (frame 5) the first inside: bodies on both objects
    // from then on.
    EXPECT_EQ(svc->bodies->list(15).size(), 2u * 5u);
}

// Both at once, as the scene runs them: the leaper leaps and lands by the player while the
// player walks to the exit box; the task sends the player out, and the leaper goes on.
TEST_F(Area20FlowTest, LeaperAndExitTaskRunTogether) {
    stand_in_plain_motion(h);
    place_leaper();
    h.write16(gv_rand_seed2, 0x4321);
    svc->otherwise[res_test_player_near] = 1;
    const uint32_t task = exit_task(0, 1000, 300, 100, 100);
    h.write16(gv_main + main_rec::scene_id, 8);
    unsigned request_at = 0;
    psxhost::Recorded<unsigned> landing_frames{"the frames the leaper landed in"};
    size_t landings = 0;
    for (unsigned f = 0; f < 150; ++f) {
        put3(gv_player + actor_rec::pos, 200 + 10 * static_cast<int32_t>(f), 0, 300);
        svc->run_frame();
        const size_t now = svc->stage->of(res_emit_effect).size() / 2;
        if (now != landings) landing_frames.push_back(f);
        landings = now;
        if (request_at == 0 && s16(task + task_rec::step) == 1) request_at = f;
    }
    // x 900 (frame 70) is on the box's edge, 910 the first inside.
    EXPECT_EQ(request_at, 71u);
    const auto req = svc->stage->of(res_request_scene);
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ(req[0].args[0], static_cast<uint32_t>(exit_request));
    EXPECT_EQ(req[0].args[1], 8u);
    ASSERT_FALSE(landing_frames.empty());
    EXPECT_LT(landing_frames.front(), request_at) << "it lands before the request";
    EXPECT_GT(landing_frames.back(), request_at) << "and after it";
    EXPECT_EQ(svc->spheres.size(), 150u) << "its sphere every frame";
    EXPECT_FALSE(sounds().empty());
}

}  // namespace
