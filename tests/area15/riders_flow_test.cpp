// area15 loaded alone, its rider, dropper and model tasks run by the actor library's frame
// driver frame by frame from their set-up on.
#include "tests/area15/rider_fixture.h"

using namespace a15test;

namespace {

class RidersFlow : public RiderTest {};

TEST_F(RidersFlow, TheRiderTurnsHoldsFiresAndLeavesWithItsLeader) {
    svc->run_frame();   // set-up and the first turn
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(pos(1), 1950);
    h.write8(leader + actor_rec::state, 4);
    svc->run_frames(3);
    EXPECT_EQ(state(), 2);
    h.write8(leader + actor_rec::state, 2);
    put3(gv_area15_body, 1200, 2100, -3000);   // the large actor moves on
    svc->run_frames(31);   // the change to fire, then its 30 frames
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(pos(0), 1200);
    EXPECT_EQ(pos(1), 2050);
    EXPECT_EQ(calls(rider_shot), 30u);
    EXPECT_EQ(calls(res_actor_emit_particles), 6u) << "counts 25, 20, 15, 10, 5 and 0 of the 30 fire";
    EXPECT_EQ(sounds_of(*svc, actor, 88), 12u);
    EXPECT_EQ(sounds_of(*svc, actor, 84), 1u);
    h.write16(leader + actor_rec::aux_count, 1);
    svc->run_frame();
    EXPECT_FALSE(svc->live(1));
    svc->run_frames(2);
    EXPECT_EQ(calls(res_remove_actor), 1u) << "nothing runs for it after its removal";
}

class DropperFlow : public RiderTest {
protected:
    uint32_t root() const override { return dropper_update; }
};

TEST_F(DropperFlow, WarnsFallsLandsAndBursts) {
    h.write8(actor + actor_rec::state, 1);
    h.write8(gv_spawn_count, 2);
    put3(actor + actor_rec::pos, 10, -3000, 20);
    svc->answer(res_get_actor_floor, std::vector<uint32_t>(100, 0));
    svc->run_frames(50);
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(s16(actor + actor_rec::shadow_size), 300);
    int frames = 0;
    while (state() == 2 && frames < 100) {
        svc->run_frame();
        ++frames;
    }
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(pos(1), 0) << "snapped to the floor";
    // 156 + 162 + ...: 2970 units after 15 frames, 3216 after 16.
    EXPECT_EQ(frames, 16);
    EXPECT_GT(calls(res_actor_add_sphere), 0u);
    svc->run_frame();
    EXPECT_EQ(calls(res_emit_effect_at), 1u);
    EXPECT_FALSE(svc->live(1));
    EXPECT_EQ(h.read8(gv_spawn_count), 1);
}

}  // namespace
