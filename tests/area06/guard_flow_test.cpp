// area06's flashing zone guard over real frames, from its set-up on, as the host's frame
// driver runs it: the walk back home with the movement-direction counters, the idle and
// flashing idle cycle, the chase when the player enters the zone, the attack with its sphere
// renewed every frame until a contact, the hold with model 18 and the return to idle.
#include <cstdint>
#include <vector>

#include "guest/area06/guard.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area06/scene_fixture.h"
#include "tests/support/actor_fixture.h"

using namespace psxhost;
using namespace area06;
using namespace area06test;

namespace {

constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;

class GuardFlow : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area06");
        anims = svc->anim_table({{0, 24}});
        write_guard_table(h);
        actor = svc->place(0, guard_update, {.state = 1, .x = 1400, .y = 2000, .z = 3000, .anim_table = anims});
        set16(actor + actor_rec::home, 1000);
        set16(actor + actor_rec::home + 2, 2000);
        set16(actor + actor_rec::home + 4, 3000);
        set16(actor + actor_rec::range_b, 2000);
        set16(actor + actor_rec::target, 1400);      // the record's previous position
        set16(actor + actor_rec::target + 4, 3000);
        h.write16(gv_rand_seed, 0x2222);
        away();
    }
    // The zone as the resident near-point test sees it, and the player's place.
    void away() {
        svc->otherwise[res_test_player_near_point] = 1;
        put3(kPlayerPos, 9000, 0, 9000);
    }
    void enters(int32_t x, int32_t y, int32_t z) {
        svc->otherwise[res_test_player_near_point] = 0;
        put3(kPlayerPos, x, y, z);
    }
    void frame() {
        forget();
        svc->run_frame();
    }
    // Frames run until the state changes (at most `limit`); returns the frames run.
    unsigned until_state_leaves(uint8_t s, unsigned limit) {
        unsigned n = 0;
        while (state() == s && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
    int16_t count_x() { return s16(actor + actor_rec::work_d4); }
};

TEST_F(GuardFlow, WalksHomeIdlesFlashesChasesStrikesHoldsAndIdlesAgain) {
    // First frame: the set-up, then an idle step toward home.
    frame();
    EXPECT_EQ(flags() & 8u, 8u);
    EXPECT_EQ(s32(gv_zone_top_y), -1892);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(pos(0), 1390);
    EXPECT_EQ(count_x(), -5) << "moving toward -x";
    const uint8_t idle_frames = h.read8(actor + actor_rec::hit_count);
    EXPECT_GE(idle_frames, 64u);
    EXPECT_LT(idle_frames, 192u);
    EXPECT_EQ(calls(res_actor_begin_frame), 0u);

    // 39 more frames home, then at rest: the counter sinks back to 0.
    for (int i = 0; i < 39; ++i) frame();
    EXPECT_EQ(pos(0), 1000);
    EXPECT_EQ(count_x(), -200);
    for (int i = 0; i < 40 && state() == 1; ++i) frame();
    EXPECT_EQ(count_x(), 0);
    EXPECT_EQ(calls(res_move_actor), 0u) << "home: no motion step";

    // The idle timer runs out: 15 frames of flashing, the model by the frame parity.
    until_state_leaves(1, 200);
    ASSERT_EQ(state(), 2u);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 15u);
    psxhost::Recorded<uint32_t> models{"the models set in each flashing frame"};
    unsigned flash_frames = 0;
    while (state() == 2 && flash_frames < 20) {
        const uint32_t parity = h.read32(kFrameCount) & 1;
        frame();
        ++flash_frames;
        ASSERT_FALSE(svc->of(res_set_object_model).empty());
        models.push_back(svc->of(res_set_object_model)[0].args[1]);
        if (state() == 2) {
            EXPECT_EQ(models.back(), parity ? 18u : 167u);
        }
        EXPECT_EQ(svc->of(res_start_area_effect).size(), state() == 2 ? 1u : 2u);
    }
    EXPECT_EQ(flash_frames, 15u);
    EXPECT_EQ(state(), 1u) << "back to idle";
    EXPECT_EQ(svc->of(res_set_object_model).back().args[1], 18u) << "the exit flashes model 18";

    // The player enters the zone: the chase, speed 0 and the target pick every frame.
    enters(5000, 1000, 3000);
    frame();
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(flags() & 0x10000u, 0x10000u);
    frame();
    EXPECT_EQ(state(), 3u);
    ASSERT_EQ(svc->of(res_move_actor_toward).size(), 1u);
    EXPECT_EQ(svc->of(res_move_actor_toward)[0].args[2], 1000u + 215u);
    EXPECT_EQ(svc->of(res_pick_actor_target).size(), 1u);

    // He comes within 150 of the chase point: the attack with its sphere.
    enters(1000 + 100, 2000 - 215 - 100, 3000 - 149);
    frame();
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(flags() & 1u, 0u);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 30u);
    psxhost::Recorded<uint32_t> bodies{"the attack sphere's bodies in each frame"};
    for (int i = 0; i < 5; ++i) {
        frame();
        ASSERT_EQ(svc->spheres.size(), 1u);
        EXPECT_EQ(svc->spheres[0].radius, 200);
        EXPECT_EQ(svc->spheres[0].at.y, 2000 - 215);
        bodies.push_back(svc->spheres[0].body);
    }
    // The sphere touches: no sphere from then on while the attack lasts.
    svc->touching.insert(bodies.back());
    frame();
    EXPECT_TRUE(svc->spheres.empty());
    EXPECT_EQ(flags() & 1u, 1u);
    unsigned attack_frames = 6 + until_state_leaves(4, 40);
    EXPECT_EQ(attack_frames, 30u);
    EXPECT_EQ(calls(res_actor_add_sphere), 0u);

    // The hold: model 18 stays, no flash for 60 frames, then idle.
    ASSERT_EQ(state(), 5u);
    EXPECT_EQ(svc->of(res_set_object_model).back().args[1], 18u);
    unsigned hold = 0, flashes = 0;
    while (state() == 5 && hold < 80) {
        frame();
        ++hold;
        flashes += calls(res_set_object_model);
    }
    EXPECT_EQ(hold, 60u);
    EXPECT_EQ(flashes, 0u);
    EXPECT_EQ(state(), 1u);
    // Still in the zone: the next frame chases again, its bit 0 cleared at the next attack
    // (the touched sphere gone by then).
    svc->touching.clear();
    frame();
    EXPECT_EQ(state(), 3u);
    frame();
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(flags() & 1u, 0u);
    frame();
    EXPECT_EQ(svc->spheres.size(), 1u) << "a new attack renews the sphere";

    // The player leaves during a chase: idle again.
    h.write8(actor + actor_rec::state, 3);
    away();
    frame();
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(calls(res_actor_begin_frame), 0u);
}

}  // namespace
