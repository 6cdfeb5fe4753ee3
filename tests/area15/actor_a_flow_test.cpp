// area15's camera and actor A over real frames, area15 loaded alone: the host's frame driver
// calls the actor's update routine and the registered routines every frame (the resident
// animation pass holding at an animation's last frame) and the camera controller last. The
// camera follows the player; actor A sets up, moves with its cue and vertical ramp, is hurt
// for 30 frames, attacks through both phases with their cues, and breaks: 16 fragments under
// the registered flight for their 60 frames, the body released once.
#include <cstdint>
#include <vector>

#include "tests/area15/actor_a_fixture.h"
#include "tests/support/frames_until.h"

using namespace psxhost;
using namespace a15test;

namespace {

class ActorAFlow : public ActorATest {
protected:
    void SetUp() override {
        ActorATest::SetUp();
        svc->anim_step = ActorService::AnimStep::Hold;
        ActorService::Placement p;
        p.x = 3000;
        p.y = -200;
        p.z = -1500;
        p.anim_table = anims;
        actor = svc->place(kSlot, a15_actor_a, p);
        svc->otherwise[res_test_within_radius] = 1;       // the player near
        svc->otherwise[res_test_point_culled] = 0;        // every fragment in view
        // The resident motion: the actor sinks 5 a frame while `sinking`.
        h.stand_in(res_apply_actor_velocity, [this](Host& host) {
            if (sinking) host.write32(actor + actor_rec::pos + 4, host.read32(actor + actor_rec::pos + 4) + 5);
        }, "res_apply_actor_velocity");
        camera = svc->set_camera(a15_camera);
        h.write32(gv_player + actor_rec::pos, 1000);
        h.write32(gv_player + actor_rec::pos + 4, 0);
        h.write32(gv_player + actor_rec::pos + 8, -1500);
        svc->stage->anchor_x = 3000;
        svc->stage->anchor_z = -1500;
    }
    void step() { svc->run_frame(); }
    bool sinking = false;
    uint32_t camera = 0;
};

TEST_F(ActorAFlow, MovesIsHurtAttacksAndBreaks) {
    // Set-up in the first frame; the camera eased every frame.
    step();
    EXPECT_EQ(flags() & 0x8, 0x8u);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(h.read32(gv_area15_body_live), 1u);
    ASSERT_EQ(svc->bodies->links.size(), 1u);
    EXPECT_EQ(svc->bodies->links[0].body, gv_area15_body);
    EXPECT_EQ(svc->stage->of(res_ease_camera_eye).size(), 1u);
    const auto look = svc->stage->of(res_ease_camera_target);
    EXPECT_EQ(look.back().points[0], (StageService::Point{1000, -400, -1500}));
    // The attached objects hold the body between them.
    object(h.read32(actor + actor_rec::attach), 3000, -1000, -1500);
    object(h.read32(actor + actor_rec::attach_b), 3010, -1400, -1500);

    // Moving: the cue at frame offset 15, the ramp with the sinking actor.
    sinking = true;
    frames_until([&] { step(); }, [&] { return frame() >= kWalkFirst + 16; }, 20, "the cue's frame");
    EXPECT_EQ(sounds_of(*svc, actor, a15_cue_sound), 1u);
    EXPECT_GT(get16(actor + actor_rec::work_d4), 0);
    EXPECT_EQ(get16(gv_area15_marker + 2), -1200);
    EXPECT_EQ(s32(gv_area15_body), 3005);
    sinking = false;

    // Hurt: a kind-11 contact without a break: 30 frames in state 4, then moving again.
    body_contact(11);
    svc->stage->contact_results = {0};
    step();
    EXPECT_EQ(state(), 4);
    EXPECT_EQ(sounds_of(*svc, actor, a15_hurt_sound), 1u);
    body_contact(0);
    svc->calls.clear();
    const unsigned hurt = frames_until([&] { step(); }, [&] { return state() == 1; }, 40, "the hurt's end");
    EXPECT_EQ(hurt, 30u);
    const auto m = models();
    ASSERT_EQ(m.size(), 31u);
    EXPECT_EQ(m[0], a15_hurt_model) << "the timer byte at 30: even";
    EXPECT_EQ(m[1], a15_model);
    EXPECT_EQ(m.back(), a15_model);

    // Attack: a contact of link kind 0xB on its own body.
    svc->report(actor, {0, false, 0xB});
    step();
    EXPECT_EQ(state(), 3);
    svc->report(actor, {0, false, 0});
    frames_until([&] { step(); }, [&] { return anim() == 2; }, 30, "the strike");
    EXPECT_EQ(frame(), kStrikeFirst + 1) << "the resident pass stepped it once in that frame";
    frames_until([&] { step(); }, [&] { return state() == 1; }, 100, "the attack's end");
    EXPECT_EQ(sounds_of(*svc, actor, a15_attack_sound), 1u);
    EXPECT_EQ(h.calls_to(a15_effect_burst).size(), 1u);
    EXPECT_EQ(svc->stage->of(res_emit_effect).size(), 2u);
    EXPECT_EQ(svc->stage->of(res_emit_effect_at).size(), 1u);
    EXPECT_EQ(anim(), 0);

    // Break: the burst, sound 77 and the release; the flight runs every frame from then on.
    body_contact(11);
    svc->stage->contact_results = {1};
    svc->model_draws.clear();
    step();
    EXPECT_EQ(h.read32(gv_area15_body_live), 0u);
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{a15_debris_flight}));
    EXPECT_EQ(sounds_of(*svc, actor, a15_break_sound), 1u);
    EXPECT_TRUE(svc->bodies->markers.empty());
    EXPECT_EQ(svc->model_draws.size(), 16u) << "the flight ran in the frame of the break";
    for (unsigned i = 0; i < debris_count; ++i)
        EXPECT_EQ(h.read8(gv_area15_debris + area15_debris_rec::size * i + area15_debris_rec::life), 59u);
    // The link word still names the contact: no second break, and the fragments fly out
    // their 60 frames.
    svc->stage->contact_results = {1};
    svc->run_frames(59);
    EXPECT_EQ(svc->model_draws.size(), 16u * 60);
    EXPECT_EQ(h.calls_to(a15_debris_burst).size(), 1u);
    EXPECT_EQ(h.calls_to(res_unlink_body).size(), 1u);
    EXPECT_EQ(h.calls_to(res_register_routine).size(), 1u);
    EXPECT_EQ(h.read16(actor + actor_rec::aux_count), 1u);
    svc->run_frames(3);
    EXPECT_EQ(svc->model_draws.size(), 16u * 60) << "every fragment idle";
    EXPECT_EQ(svc->registered.size(), 1u) << "the flight stays registered";
    EXPECT_EQ(svc->stage->of(res_ease_camera_eye).size(), svc->frames);
}

// The camera over frames while the player walks toward the anchor: each frame's goals come
// from that frame's position, the eye always 1850 back from the anchor toward the player's side.
TEST_F(ActorAFlow, CameraFollowsThePlayer) {
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        h.write32(gv_player + actor_rec::pos, static_cast<uint32_t>(1000 + 300 * i));
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(-10 * i));
        step();
        const auto look = svc->stage->of(res_ease_camera_target).back();
        EXPECT_EQ(look.points[0], (StageService::Point{1000 + 300 * i, -10 * i - 400, -1500}));
        const auto eye = svc->stage->of(res_ease_camera_eye).back();
        EXPECT_EQ(eye.points[0].y, -10 * i - 1024);
        EXPECT_LT(eye.points[0].x, 3000 - 1600) << "on the player's side of the anchor";
    }
    EXPECT_EQ(svc->stage->of(res_ease_camera_eye).size(), 5u);
}

}  // namespace
