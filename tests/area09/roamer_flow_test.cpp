// The roamer over real frames of the actor library's frame driver, from its set-up on:
// placed roaming (state 1, flags 0) at its home, the animations stepped by the library and
// held at their last frame, the patrol turning the heading by 4 a frame; hit three times by a
// bomb's blast (gv_front_body_hit set as the bomb's suspend step sets it), each hit running
// the flinch, the charge and the slow-down, until the roamer turns half a turn from its
// heading at the third hit and stays in its final loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "guest/area09/roamer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area09/frame_stand_ins.h"
#include "tests/area09/roamer_fixture.h"
#include "tests/support/frames_until.h"
#include "tests/support/seed_draws.h"

using namespace area09test;

namespace {

class RoamerFlow : public RoamerTest {
protected:
    void SetUp() override {
        RoamerTest::SetUp();
        svc->anim_step = ActorService::AnimStep::Hold;
        stand_in_turning_patrol(h, &patrols);
        place(1, 0);
        set16(actor + actor_rec::heading, 1000);
    }
    void frame_run() {
        svc->run_frame();
        ++frames;
    }
    unsigned run_until(uint8_t s, unsigned limit, const char* what) {
        return frames_until([this] { frame_run(); }, [this, s] { return state() == s; }, limit, what);
    }
    size_t cries() const { return sounds_of(*svc, actor, 175); }
    // One blast on the front body: the frame after it flinches, then charges for 180 frames
    // and slows down for the 40 frames of animation 4, and roams again.
    void blast_and_recover(uint8_t hits_after) {
        const size_t cries_before = cries(), spheres_before = svc->spheres.size();
        hit();
        frame_run();
        EXPECT_EQ(state(), 2u);
        EXPECT_EQ(anim(), 2u);
        EXPECT_EQ(hits_left(), hits_after);
        EXPECT_EQ(h.read32(gv_front_body_hit), 0u);
        hit();                                   // a second blast while flinching is dropped
        frame_run();
        EXPECT_EQ(hits_left(), hits_after);
        EXPECT_EQ(run_until(3, 60, "the charge"), 39u) << "animation 2 from 200 to 240";
        EXPECT_EQ(cries(), cries_before + 1) << "at frame 230 only";
        EXPECT_EQ(anim(), 1u);
        const unsigned charge = run_until(4, 400, "the slow-down");
        EXPECT_EQ(charge, 180u) << "the timer armed with 180 runs out on the 180th charge frame";
        EXPECT_EQ(svc->spheres.size(), spheres_before + 180) << "an attack sphere on every charge frame";
        EXPECT_EQ(s16(actor + actor_rec::speed), 56);
        EXPECT_EQ(run_until(1, 60, "roaming again"), 40u) << "animation 4 from 400 to 440";
        EXPECT_EQ(s16(actor + actor_rec::speed), 16) << "56 less one a frame over 40 frames";
        EXPECT_EQ(anim(), 0u);
    }

    unsigned frames = 0, patrols = 0;
};

TEST_F(RoamerFlow, ThreeBlastsThenTheFinalLoop) {
    frame_run();
    EXPECT_EQ(flags() & 8, 8u);
    ASSERT_EQ(svc->bodies->links.size(), 1u);
    EXPECT_EQ(svc->bodies->links[0].body, gv_front_body);
    EXPECT_EQ(h.read32(gv_roam_radius), 1000u);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(hits_left(), 3u);

    // Roaming: the footsteps of animation 0 at 16 and 46 (the animation ends at 40).
    for (int i = 0; i < 59; ++i) frame_run();
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(sounds_of(*svc, actor, 172), 1u);
    EXPECT_EQ(sounds_of(*svc, actor, 173), 0u);
    EXPECT_EQ(body(0), 1000 + 460) << "the front body follows (facing +x)";
    EXPECT_EQ(body(1), -500 - 260);

    blast_and_recover(2);
    EXPECT_EQ(state(), 1u);
    blast_and_recover(1);
    for (int i = 0; i < 20; ++i) frame_run();
    EXPECT_EQ(state(), 1u) << "hits left: no turn test";

    // The third blast: the heading to turn to is fixed on its frame.
    hit();
    frame_run();
    const int32_t heading_at_hit = static_cast<int16_t>(h.read16(actor + actor_rec::heading));  // no patrol while flinching
    EXPECT_EQ(hits_left(), 0u);
    EXPECT_EQ(sounds_of(*svc, actor, 78), 1u);
    const int32_t turn = static_cast<int32_t>(h.read32(gv_turn_heading));
    EXPECT_EQ(turn, (heading_at_hit + 2048) % 4096);
    EXPECT_EQ(h.read16(actor + actor_rec::aux_count), 1u);
    EXPECT_EQ(run_until(3, 60, "the last charge"), 40u);
    run_until(4, 400, "the last slow-down");
    run_until(1, 60, "roaming after the last hit");

    // Roaming until the heading comes within 4 of the turn heading.
    run_until(5, 1100, "the final loop");
    const int32_t heading = static_cast<int16_t>(h.read16(actor + actor_rec::heading));
    EXPECT_LE(std::abs(heading - turn), 4) << "the heading the roaming step left";
    EXPECT_EQ(anim(), 0u);

    // The final loop: animation 0 (roaming) to 6 to 5, then 7 or 5 by the seed.
    frames_until([this] { frame_run(); }, [this] { return anim() == 6; }, 60, "animation 6");
    const uint32_t patrols_in_6 = patrols;
    frames_until([this] { frame_run(); }, [this] { return anim() == 5; }, 60, "animation 5");
    EXPECT_EQ(patrols, patrols_in_6) << "no roaming outside animation 0";
    const uint16_t seed = h.read16(gv_rand_seed);
    frames_until([this] { frame_run(); }, [this] { return frame() == first_frame(5) + 40; }, 60, "the end of 5");
    EXPECT_EQ(h.read16(gv_rand_seed), seed);
    frame_run();
    const uint16_t s = seeddraws::advance(seed);
    EXPECT_EQ(h.read16(gv_rand_seed), s);
    EXPECT_EQ(anim(), ((s >> 8) % 10) < 4 ? 7u : 5u);
    for (int i = 0; i < 200; ++i) frame_run();
    EXPECT_EQ(state(), 5u) << "the loop never ends";
    EXPECT_TRUE(anim() == 5 || anim() == 7);
}

}  // namespace
