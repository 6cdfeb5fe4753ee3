// The set-piece mode of setpiece3 over real frames, its second half: the first form is run
// through (sp3_flow_test.cpp checks it) to the landing, then the bounce, the roaming with
// the shield cycle, the shots started, thrown, homing and bursting (one by a contact on its
// body), the hits on the shield with their shards and the breaks, the hits that start the
// reel, the last hit that puts the object out of play; then the fallen object, the trigger
// and the closing sequence up to the scene request. The player stands at the arena centre.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "tests/setpiece/setpiece3_flow_fixture.h"

namespace sp3test {
namespace {

constexpr int16_t kShotGround = -2592;

class Stage3LateFlow : public Stage3Flow {
protected:
    void SetUp() override {
        Stage3Flow::SetUp();
        // The image's value of the squash level before the final burst: no vibration during
        // the closing sequence's first two bursts.
        h.write16(gv_sp3_ctl + sp3_ctl_rec::end_squash, 60);
    }
    // v0 of the frame's shot starts, in order.
    static psxhost::Recorded<uint32_t> shot_starts(const FrameLog& l) {
        psxhost::Recorded<uint32_t> r{"the shots started"};
        for (const CallRecord& c : l.routines)
            if (c.pc == kShotStart) r.push_back(c.v0);
        return r;
    }
};

TEST_F(Stage3LateFlow, SecondFormToTheNextScene) {
    start();
    keep_calls = false;
    run_until_phase(20, 4000);
    ASSERT_EQ(logs.back().after.phase, 20u);
    keep_calls = true;
    const size_t first = logs.size();   // the first frame of the second form (index into logs)

    // The second form: struck whenever its guard runs out, once a shot has been thrown.
    while (logs.back().after.phase != 26 && logs.size() < first + 6000) {
        const FrameLog& l = frame();
        for (uint32_t k = 0; k < sp3_shot_count; ++k) late_strikes |= l.after.shot_state[k] == 2;
    }
    ASSERT_EQ(logs.back().after.phase, 26u) << "the last hit within 6000 frames";
    const size_t end = logs.size();

    std::map<uint8_t, std::vector<uint32_t>> runs;
    uint32_t bounce = 0, started = 0, busy = 0, thrown = 0, bursts = 0, cued = 0, shield_hits = 0, breaks_by_hit = 0;
    uint32_t breaks_by_shot = 0, point_hits = 0, raises = 0, shard_frames = 0, smoke = 0;
    bool contact_burst = false;
    for (size_t i = first; i < end; ++i) {
        const FrameLog& l = logs[i];
        const ModeState& b = l.before;
        const ModeState& a = l.after;
        SCOPED_TRACE(testing::Message() << "frame " << l.n << ", phase " << int(b.phase) << " -> " << int(a.phase));
        if (i == first || logs[i - 1].after.phase != a.phase) {
            runs[a.phase].push_back(1);
        } else {
            ++runs[a.phase].back();
        }
        const Xyz fx = fx_point_of(b);
        const auto starts = shot_starts(l);
        const bool broke = l.entered(kShieldBreak) != 0, raised = l.entered(kShieldBurst) != 0;

        // The late camera: farther back and higher than the follow camera; close in 22-26.
        const auto eye = l.of(res_ease_camera_eye);
        ASSERT_EQ(eye.size(), 1u);
        EXPECT_EQ(eye[0].args[1], 12u);
        EXPECT_EQ(eye[0].args[2], 16u);
        EXPECT_EQ(eye[0].args[3], 12u);
        EXPECT_EQ(l.look_goal, (Xyz{static_cast<int16_t>(a.x), static_cast<int16_t>(a.y), static_cast<int16_t>(a.z)}));
        EXPECT_EQ(l.eye_goal.y, a.phase >= 22 ? kGround - 300 : kGround - 1324);

        // The bounce: ballistic under gravity 6 until it is back on the ground.
        if (b.phase == 20) {
            ++bounce;
            EXPECT_EQ(a.x, b.x + b.vel[0]);
            EXPECT_EQ(a.z, b.z + b.vel[2]);
            if (a.phase == 20) {
                EXPECT_EQ(a.y, b.y + b.vel[1]);
                EXPECT_EQ(a.vel[1], b.vel[1] + 6);
            } else {
                EXPECT_EQ(a.phase, 21u);
                EXPECT_EQ(a.y, kGround);
                EXPECT_EQ(a.timer, 119) << "120, counted at once in phase 21";
            }
        }

        // Roaming on the ground within the arena circle; the shield shown while it is up.
        if (b.phase == 21 && a.phase == 21) {
            EXPECT_EQ(a.y, kGround);
            EXPECT_LE(std::hypot(a.x - kCentre, a.z - kCentre), 1540.0) << "on or within the circle of 1536, as the rescaled vector rounds";
            EXPECT_EQ(l.groups(0xCE), b.shield > 0 ? 1u : 0u);
            size_t puffs = 0;
            for (const auto& c : l.of(res_spawn_puffs)) puffs += c.points[0] == point_of(fx);
            EXPECT_EQ(puffs, b.shield > 0 && (b.guard & 1) == 0 ? 2u : 0u);
            if (b.shield > 0 && a.shield == b.shield && !broke) {
                EXPECT_EQ(a.radius, 10u * static_cast<uint32_t>(b.shield) + 50);
            }
            if (starts.empty() && !broke && !raised && l.struck == 0) {
                EXPECT_EQ(a.timer, b.timer == 0 ? 0 : b.timer - 1) << "the timer counts in phase 21";
            }
        }
        if (b.phase >= 22 && b.phase <= 25 && a.phase == b.phase) {
            EXPECT_EQ(a.timer, b.timer) << "the timer counts only in phase 21";
            EXPECT_EQ(a.x, b.x) << "the reel does not move the object";
        }

        // Shot starts: a shot and its bursts, or all four busy; each start costs a point.
        for (uint32_t v0 : starts) {
            if (v0 == 0) {
                ++started;
                EXPECT_EQ(l.groups(0xCD), 16u);
                EXPECT_EQ(l.spawned(0x2E), 16u);
            } else {
                ++busy;
                EXPECT_EQ(l.groups(0xCD), 0u);
                EXPECT_TRUE(a.launch_cue == 1 || l.played({178})) << "the next throw is cued";
            }
        }
        if (starts.size() == 1 && l.struck == 0) {
            if (b.shield == 1) {
                ++breaks_by_shot;
                EXPECT_TRUE(broke);
                EXPECT_EQ(a.shield, 0);
                EXPECT_EQ(a.timer, 16 * a.hits + 150);
            } else {
                EXPECT_EQ(a.shield, b.shield - 1);
                EXPECT_EQ(a.timer, starts[0] == 0 ? 20 : 300);
            }
        }

        // The shots: circling, thrown at age 129, homing, bursting on the ground or on contact.
        uint32_t circling = 0, flying = 0;
        for (uint32_t k = 0; k < sp3_shot_count; ++k) {
            circling += b.shot_state[k] == 1;
            flying += b.shot_state[k] == 2;
            if (b.shot_state[k] == 1 && a.shot_state[k] == 2) {
                ++thrown;
                EXPECT_TRUE(l.played({143}));
                if (b.launch_cue != 0) {
                    ++cued;
                    EXPECT_TRUE(l.played({143, 178}));
                    EXPECT_EQ(a.launch_cue, 0u);
                }
            }
            if (a.shot_state[k] == 2) {
                EXPECT_LE(std::abs(a.shot_vx[k]), 48);
                EXPECT_LE(std::abs(a.shot_vz[k]), 48);
            }
            if (b.shot_state[k] == 2 && a.shot_state[k] == 0) {
                ++bursts;
                const Xyz at{a.shot_x[k], a.shot_y[k], a.shot_z[k]};
                EXPECT_EQ(a.shot_y[k], kShotGround);
                EXPECT_TRUE(l.played({147}));
                EXPECT_EQ(count_calls(l, res_start_point_effect, 5, 300, 0, at), 1u);
                EXPECT_EQ(emits(l, sp3_shot_burst_def, 1, at), (std::vector<uint32_t>{0}));
                EXPECT_TRUE(shook(l, 0));
                contact_burst |= l.touched_shot == k;
            }
        }
        if (l.touched_shot < sp3_shot_count) {
            EXPECT_EQ(a.shot_state[l.touched_shot], 0u) << "the touched shot bursts";
        }
        EXPECT_EQ(l.groups(0xCB), circling + std::count(starts.begin(), starts.end(), 0u));
        EXPECT_EQ(l.groups(0xCC), flying);

        // Contacts once the guard has run out: on the shield, or taking a hit point.
        const bool counts = l.struck == 0xB && b.guard <= 1;
        const bool on_shield = l.spawned(0x109) != 0;
        const bool on_body = l.played({0xB3, 0x6C});
        EXPECT_EQ(on_shield || on_body, counts);
        EXPECT_FALSE(on_shield && on_body);
        if (on_shield) {
            ++shield_hits;
            EXPECT_EQ(count_calls(l, res_start_point_effect, 1, 0x200, 0, fx), 1u);
            EXPECT_TRUE(l.played({0x60, 0x69}));
            EXPECT_EQ(a.guard, 24u);
            EXPECT_TRUE(vibrated(l, 170, 6));
            bool shards = false;
            for (const CallRecord& c : l.routines) shards |= c.pc == kSpawnShards && c.a[0] == gv_sp3_fx_point && c.a[1] == 32;
            EXPECT_TRUE(shards);
            EXPECT_GT(a.shards, 0u);
            const int16_t left = static_cast<int16_t>(b.shield - static_cast<int16_t>(starts.size()) - 2);
            if (left <= 0) {
                ++breaks_by_hit;
                EXPECT_TRUE(broke);
                EXPECT_EQ(a.shield, 0);
                EXPECT_EQ(a.timer, 360);
                EXPECT_EQ(a.radius, 128u);
                EXPECT_TRUE(l.played({0x60, 0x69, 0x92}));
                EXPECT_TRUE(shook(l, 1));
            } else {
                EXPECT_EQ(a.shield, left);
            }
        }
        if (on_body) {
            ++point_hits;
            EXPECT_EQ(a.hits, b.hits - 1);
            EXPECT_EQ(a.guard, 120u);
            EXPECT_EQ(a.countdown, 30);
            EXPECT_EQ(a.particles, 80u);
            EXPECT_TRUE(shook(l, 0));
            ASSERT_EQ(l.of(res_spawn_effect_xyz).size(), 1u);
            EXPECT_EQ(l.of(res_spawn_effect_xyz)[0].points[0], point_of(fx));
            EXPECT_TRUE(vibrated(l, 200, 10));
            if (a.hits != 0) {
                EXPECT_EQ(a.phase, 22u);
                EXPECT_EQ(a.action, 1u);
                EXPECT_EQ(a.alive, 1u);
            }
        }

        // The reel and the shield raised again at its end.
        if (b.phase == 22 && a.phase == 23) {
            EXPECT_EQ(a.action, 2u);
        }
        if (b.phase == 23 && a.phase == 24) {
            EXPECT_EQ(a.action, 3u);
        }
        if (b.phase == 24 && a.phase == 25) {
            EXPECT_EQ(a.action, 4u);
        }
        if (raised) {
            ++raises;
            EXPECT_EQ(a.shield, 15);
            EXPECT_EQ(count_calls(l, res_start_area_effect, 0, 0x101, 0x800, fx), 3u);
            EXPECT_TRUE(volley_at(l, fx));
            ASSERT_EQ(l.entered(kStreakBurst), 1u);
            EXPECT_TRUE(shook(l, 1));
            EXPECT_TRUE(l.played({0x27, 0x92}));
            if (b.phase == 25) {
                EXPECT_EQ(a.phase, 21u);
                EXPECT_EQ(a.action, 0u);
                EXPECT_EQ(a.timer, 29) << "30, counted at once in phase 21";
            }
        }

        // Smoke while reeling, by the frame counter.
        const bool smoking = b.phase >= 22 && b.phase <= 24;
        const uint32_t f = (l.n - 1) & 3;
        EXPECT_EQ(l.groups(0xD0), smoking && f == 0 ? 1u : 0u);
        EXPECT_EQ(l.groups(0xD1), smoking && f == 2 ? 1u : 0u);
        smoke += l.groups(0xD0) + l.groups(0xD1);

        // The end of every frame: hurt sparks, animation, model, shadow and the pools.
        EXPECT_EQ(l.spawned(7), a.hits < 4 ? 1u : 0u);
        EXPECT_EQ(l.entered(kStepAnim), 1u);
        EXPECT_EQ(l.entered(kModelPass), 1u);
        EXPECT_EQ(l.entered(kShotsStep), 1u);
        EXPECT_EQ(l.entered(kShardsStep), 1u);
        shard_frames += l.shard_tris != 0;
        EXPECT_LE(l.shard_tris, sp3_shard_count);
        if (b.shards == 0 && !on_shield && !broke) {
            EXPECT_EQ(l.shard_tris, 0u) << "no shard, no shard packet";
        }
    }

    // The phases: the bounce once, the reel of 3 frames per stage after each hit point.
    EXPECT_EQ(bounce, 17u) << "the 17th frame brings it back to the ground";
    for (uint8_t p : {22, 23, 24, 25}) {
        SCOPED_TRACE(int(p));
        EXPECT_EQ(runs[p].size(), 4u);
        for (uint32_t n : runs[p]) EXPECT_EQ(n, 3u);
    }
    EXPECT_GE(raises, 4u) << "at the end of every reel";
    EXPECT_GE(started, 4u);
    EXPECT_GE(busy, 1u);
    EXPECT_GE(thrown, 4u);
    EXPECT_GE(cued, 1u);
    EXPECT_GE(bursts, 4u);
    EXPECT_TRUE(contact_burst) << "a shot burst on the body it touched";
    EXPECT_GE(shield_hits, 5u);
    EXPECT_GE(breaks_by_hit, 1u);
    EXPECT_EQ(point_hits, 5u);
    EXPECT_GT(smoke, 0u);
    EXPECT_GT(shard_frames, 0u);

    // The last hit: out of play, its body out of list 5 and entered again in list 3.
    {
        const FrameLog& l = logs[end - 1];
        EXPECT_EQ(l.after.alive, 0u);
        EXPECT_EQ(l.after.hits, 0u);
        EXPECT_EQ(l.after.action, 5u);
        EXPECT_EQ(l.after.radius, 128u);
        EXPECT_EQ(l.after.height, 256u);
        EXPECT_EQ(h.read16(obj(sp3_obj_rec::hit_class)), 0u);
        EXPECT_EQ(h.read16(obj(sp3_obj_rec::hit_class) + 2), 0x8000u);
        ASSERT_EQ(l.of(res_unlink_body).size(), 1u);
        EXPECT_EQ(l.of(res_unlink_body)[0].args[0], sp3_obj_body);
        EXPECT_EQ(bodies->list(3), std::vector<uint32_t>{sp3_obj_body});
        EXPECT_TRUE(bodies->list(5).empty());
        bool owner = false;
        for (const auto& k : l.links) owner |= k.list == 3 && k.body == sp3_obj_body && k.owner == gv_sp3_obj;
        EXPECT_TRUE(owner);
    }

    // The fallen object: smoke, the death action then its loop, no pools stepped.
    bool looped = false;
    for (int i = 0; i < 24; ++i) {
        const FrameLog& l = frame();
        SCOPED_TRACE(l.n);
        const uint32_t f = (l.n - 1) & 3;
        EXPECT_EQ(l.groups(0xD0), f == 0 ? 1u : 0u);
        EXPECT_EQ(l.groups(0xD1), f == 2 ? 1u : 0u);
        EXPECT_EQ(l.entered(kStepAnim), 1u);
        EXPECT_EQ(l.entered(kModelPass), 1u);
        EXPECT_EQ(l.of(res_draw_shadow).size(), 1u);
        EXPECT_EQ(l.entered(kShotsStep) + l.entered(kShardsStep) + l.entered(kStreakPass), 0u);
        EXPECT_EQ(l.eye_goal.y, kGround - 300);
        if (l.before.action == 5 && l.after.action == 6) {
            looped = true;
            EXPECT_EQ(l.before.playing, 0u);
        }
    }
    EXPECT_TRUE(looped) << "action 6 once action 5 has played";

    // The trigger and the closing sequence: bursts and camera cuts, the object hidden, the
    // mode finished, the task's last step and the scene request two frames later.
    h.call(kTrigger);
    ASSERT_EQ(ctl8(sp3_ctl_rec::end_seq), 1u);
    EXPECT_TRUE(bodies->list(3).empty()) << "the trigger takes the body out";
    std::vector<uint32_t> burst_frames;
    uint32_t hidden_at = 0, done_at = 0, step5_at = 0, request_at = 0;
    const uint32_t start_frame = frame_no;
    for (int i = 0; i < 90 && request_at == 0; ++i) {
        const FrameLog& l = frame();
        const uint32_t n = frame_no - start_frame;
        SCOPED_TRACE(n);
        EXPECT_EQ(l.camera_result, 1u);
        EXPECT_TRUE(l.of(res_ease_camera_eye).empty()) << "the cuts set the camera themselves";
        EXPECT_EQ(l.groups(0xD0) + l.groups(0xD1), 0u) << "no smoke once the sequence runs";
        if (!l.effects.empty() && l.effects[0].kind == 0x113) burst_frames.push_back(n);
        if (hidden_at == 0 && l.after.show_dead == 0) hidden_at = n;
        EXPECT_EQ(l.entered(kModelPass), l.before.show_dead != 0 ? 1u : 0u);
        if (done_at == 0 && h.read16(gv_mode_done) == 1) done_at = n;
        if (step5_at == 0 && l.step == 5) step5_at = n;
        if (!l.of(res_request_scene).empty()) {
            request_at = n;
            const auto req = l.of(res_request_scene)[0];
            EXPECT_EQ(req.args[0], 0x1Du);
            EXPECT_EQ(req.args[1], 0x21u);
            EXPECT_EQ(req.args[2], 2u);
        }
        if (n <= 31) {
            EXPECT_FALSE(vibrated(l, 200, 3)) << "the image's squash level holds the vibration back";
        }
    }
    EXPECT_EQ(burst_frames, (std::vector<uint32_t>{1, 17}));
    EXPECT_EQ(hidden_at, 64u);
    EXPECT_EQ(done_at, 74u);
    EXPECT_EQ(step5_at, 75u) << "the task sees the flag in the next frame";
    EXPECT_EQ(request_at, 76u) << "two frames after the flag";
    // The camera record was set by the cuts and glided toward the object.
    const Xyz look = get(kCamRec + camera_rec::look_at);
    EXPECT_EQ(look.x, s16(obj(sp3_obj_rec::pos_x)));
    EXPECT_EQ(look.y, static_cast<int16_t>(s16(obj(sp3_obj_rec::pos_y)) - 128));
}

}  // namespace
}  // namespace sp3test
