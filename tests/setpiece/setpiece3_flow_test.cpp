// The set-piece mode of setpiece3 over real frames, its first half: the veto, then from the
// initialisation through the intro spiral, the release, the object's idling, teleports and
// attacks (streak burst, aura, bomb fall, impact and landed time), the hits that land in
// its idle and the contacts deflected elsewhere, its hurts, and the leap that lands it in its
// second form (sp3_flow_fixture.h has the frame driver and the collision pass).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "tests/setpiece/setpiece3_flow_fixture.h"

namespace sp3test {
namespace {

// The frames a phase lasts (the frame that enters it included), where that is fixed: the
// actions of the synthetic pack run four frames, so a phase waiting on one lasts three.
const std::map<uint8_t, uint32_t> kPhaseFrames = {{2, 12}, {3, 30}, {4, 16}, {10, 3}, {11, 40},
                                                  {12, 3}, {13, 120}, {14, 3}, {18, 3}};

TEST_F(Stage3Flow, VetoedStartLeavesTheModeAsTheImageHasIt) {
    rt->answers[0xC] = {5};
    h.write8(gv_sp3_ctl + sp3_ctl_rec::gate, 0x77);
    h.call(kModeInit);
    EXPECT_EQ(h.read8(gv_setpiece_flag), 1u);
    EXPECT_EQ(h.read16(gv_mode_done), 0u);
    EXPECT_EQ(ctl8(sp3_ctl_rec::gate), 0x77u);
    EXPECT_TRUE(draw->bindings.empty());
}

TEST_F(Stage3Flow, FirstFormFromTheStartToTheLanding) {
    start();
    ASSERT_EQ(h.read16(gv_mode_done), 0u);

    // ---- the intro: the task starts transition 0xD and polls it three times; meanwhile the
    // phase machine is held and the camera spirals in ----
    std::vector<uint16_t> spiral;
    for (uint32_t n = 1; n <= 4; ++n) {
        const FrameLog& l = at(n);
        SCOPED_TRACE(n);
        EXPECT_EQ(l.after.gate, 1u);
        EXPECT_EQ(l.camera_result, 1u);
        const auto eye = l.of(res_ease_camera_eye);
        ASSERT_EQ(eye.size(), 1u);
        EXPECT_EQ(eye[0].args[1], 2u) << "the spiral's rates";
        EXPECT_EQ(l.look_goal, (Xyz{kCentre, -3200 - 64, kCentre}));
        EXPECT_EQ(l.entered(kModelPass) + l.entered(kStepAnim), 0u) << "the held phase machine does nothing";
        EXPECT_EQ(l.step, 1u);
        spiral.push_back(l.after.spiral);
    }
    EXPECT_EQ(spiral, (std::vector<uint16_t>{99, 98, 97, 96}));
    EXPECT_EQ(h.read16(gv_sp3_ctl + sp3_ctl_rec::spiral_count), 96u) << "the count keeps its value once released";
    ASSERT_EQ(at(1).of(res_start_transition).size(), 1u);
    EXPECT_EQ(at(1).of(res_start_transition)[0].args[0], 0xDu);
    EXPECT_EQ(at(5).after.gate, 0u) << "the start, three busy polls, then the release";
    EXPECT_EQ(at(5).after.phase, 1u);
    EXPECT_EQ(at(5).step, 3u);
    EXPECT_EQ(at(5).entered(kModelPass), 1u) << "released before the phase machine's call";

    // ---- the first form, up to the landing ----
    run_until_phase(20, 4000);
    ASSERT_EQ(logs.back().after.phase, 20u);

    std::map<uint8_t, std::vector<uint32_t>> runs;   // the lengths of the phases' runs
    uint32_t teleports = 0, attacks = 0, hurts = 0, landed = 0, deflected = 0, bombs = 0, flares = 0;
    uint32_t falling_frames = 0, landed_frames = 0;
    uint32_t line_frames = 0, particle_frames = 0, last_spot = 1;
    std::set<uint32_t> spots;
    bool first_flare = true;
    for (size_t i = 5; i < logs.size(); ++i) {
        const FrameLog& l = logs[i];
        const ModeState& b = l.before;
        const ModeState& a = l.after;
        SCOPED_TRACE(testing::Message() << "frame " << l.n << ", phase " << int(b.phase) << " -> " << int(a.phase));
        if (i == 5 || logs[i - 1].after.phase != a.phase) {
            runs[a.phase].push_back(1);
        } else {
            ++runs[a.phase].back();
        }
        const Xyz target = target_of(a);
        if (a.phase >= 20) break;

        // The phase changes and what they start.
        if (b.phase == 1 && a.phase == 2) {
            ++teleports;
            EXPECT_EQ(count_calls(l, res_start_point_effect, 1, as_u32(-1100), 8, target), 1u);
            EXPECT_EQ(count_calls(l, res_start_point_effect, 1, as_u32(-450), 0, target), 1u);
            EXPECT_EQ(emits(l, 0x80142100, 1, target), (std::vector<uint32_t>{6, 4, 2}));
            EXPECT_TRUE(l.played({173}));
            EXPECT_EQ(a.action, 7u);
            EXPECT_EQ(a.armed, b.armed - 1);
            EXPECT_EQ(a.guard, l.struck == 0xB ? 16u : 0u) << "a teleport ends any guard";
        }
        if (b.phase == 2 && a.phase == 3) {
            EXPECT_TRUE(volley_at(l, target));
            EXPECT_EQ(l.spawned(0x112), 1u);
            EXPECT_EQ(emits(l, 0x801420AC, 2, target), (std::vector<uint32_t>{6}));
            EXPECT_EQ(a.countdown, 0);
        }
        if (b.phase == 3 && a.phase == 4) {
            EXPECT_NE(a.last_spot, last_spot) << "always another placement point";
            ASSERT_LT(a.last_spot, 8u);
            const Xyz spot = spot_point(a.last_spot);
            EXPECT_EQ((Xyz{static_cast<int16_t>(a.x), static_cast<int16_t>(a.y), static_cast<int16_t>(a.z)}), spot);
            last_spot = a.last_spot;
            spots.insert(last_spot);
            EXPECT_TRUE(l.played({172}));
            EXPECT_EQ(a.action, 8u);
        }
        if (a.phase == 4 && a.countdown == 1) {
            EXPECT_EQ(count_calls(l, res_start_point_effect, 1, 1024, 8, target), 1u);
            EXPECT_EQ(count_calls(l, res_start_point_effect, 1, 600, 0, target), 1u);
            EXPECT_EQ(emits(l, 0x80142154, 2, target), (std::vector<uint32_t>{6}));
        }
        if (b.phase == 4 && a.phase == 1) {
            EXPECT_TRUE(volley_at(l, target));
            EXPECT_EQ(a.armed, 0u);
        }
        if (b.phase == 1 && a.phase == 10) {
            ++attacks;
            EXPECT_EQ(l.loops_on, (std::vector<uint32_t>{174}));
            EXPECT_EQ(a.action, 2u);
        }
        if (b.phase == 10 && a.phase == 11) {
            EXPECT_EQ(a.countdown, 40);
            ASSERT_EQ(l.entered(kStreakBurst), 1u);
            EXPECT_EQ(std::find_if(l.routines.begin(), l.routines.end(), [](const CallRecord& c) { return c.pc == kStreakBurst; })->a[1], 1u)
                << "the wide burst";
            EXPECT_EQ(a.action, 3u);
        }
        if (b.phase == 11 && a.phase == 12) {
            EXPECT_EQ(l.loops_off, (std::vector<uint32_t>{174}));
            EXPECT_EQ(l.loops_on, (std::vector<uint32_t>{175}));
            EXPECT_TRUE(l.played({178}));
            EXPECT_EQ(a.action, 4u);
        }
        if (b.phase == 12 && a.phase == 13) {
            EXPECT_EQ(a.countdown, 120);
            EXPECT_EQ(count_calls(l, res_start_point_effect, 1, 310, 0, target), 1u);
            ASSERT_EQ(l.entered(kLaunch), 1u);
            EXPECT_EQ(l.spawned(0x112), 1u);
            const auto launch = l.of(res_emit_effect);
            ASSERT_EQ(emits(l, 0x801420AC, 1, target), (std::vector<uint32_t>{0}));
            for (const auto& c : launch)
                if (c.args[1] == 0x801420AC) {
                    EXPECT_EQ(c.args[4], obj(sp3_obj_rec::facing)) << "along the facing";
                }
            EXPECT_EQ(l.loops_off, (std::vector<uint32_t>{175}));
            EXPECT_EQ(l.loops_on, (std::vector<uint32_t>{176}));
            EXPECT_EQ(a.action, 5u);
            EXPECT_EQ(b.bomb_state, 0u);
            EXPECT_EQ(a.bomb_state, 1u) << "launched and stepped in the same frame";
            ++bombs;
            first_flare = true;
        }
        if (b.phase == 13 && a.phase == 14) {
            EXPECT_EQ(l.loops_off, (std::vector<uint32_t>{176}));
            EXPECT_EQ(a.action, 6u);
        }
        if (b.phase == 14 && a.phase == 1) {
            EXPECT_EQ(a.armed, 1u);
            EXPECT_GE(a.wait, 60u);
            EXPECT_LE(a.wait, 91u);
        }
        if (b.phase == 18 && a.phase == 1) {
            EXPECT_EQ(a.action, 0u);
        }

        // Contacts: in the idle with no guard the hit lands; elsewhere it is deflected.
        const bool lands = b.phase == 1 && (a.phase == 18 || a.phase == 19);
        if (lands) {
            ASSERT_EQ(l.struck, 0xBu);
            ++landed;
            EXPECT_EQ(a.hits, b.hits - 1);
            EXPECT_EQ(a.phase, a.hits == 0 ? 19u : 18u);
            EXPECT_TRUE(shook(l, 1));
            EXPECT_TRUE(vibrated(l, 200, 10));
            EXPECT_EQ(a.guard, 0xFFFFu);
            EXPECT_EQ(a.particles, 80u) << "the burst around the effect point";
            if (a.hits != 0) {
                ++hurts;
                EXPECT_TRUE(l.played({108, 179}));
                ASSERT_EQ(l.of(res_spawn_effect_xyz).size(), 1u);
                EXPECT_EQ(l.of(res_spawn_effect_xyz)[0].points[0], point_of(target));
                EXPECT_EQ(a.action, 1u);
            } else {
                EXPECT_TRUE(l.played({179, 108}));
                EXPECT_EQ(a.vel[1], -30);
            }
        } else if (l.struck == 0xB) {
            ++deflected;
            EXPECT_EQ(l.spawned(0x117), 1u);
            EXPECT_TRUE(shook(l, 0));
            EXPECT_TRUE(l.played({96}));
            EXPECT_TRUE(vibrated(l, 200, 10));
            const uint16_t counted = (b.phase == 1 && a.phase == 2) || b.guard == 0 ? 0 : static_cast<uint16_t>(b.guard - 1);
            EXPECT_EQ(a.guard, std::max<uint16_t>(counted, 16));
            EXPECT_EQ(a.hits, b.hits);
        } else if (!(b.phase == 1 && a.phase == 2)) {
            EXPECT_EQ(a.guard, b.guard == 0 ? 0 : b.guard - 1) << "the guard counts down";
        }

        // The aura of the charge: by the countdown after the phase's step.
        const uint32_t aura_areas = count_calls(l, res_start_area_effect, 0, 0x101, 3000, target);
        EXPECT_EQ(aura_areas, a.phase == 11 || a.phase == 12 ? 1u : 0u);
        const bool charging = a.phase == 11;
        EXPECT_EQ(emits(l, 0x801421A8, 1, target).size(), charging && a.countdown % 2 == 1 ? 1u : 0u);
        if (!(a.phase == 4 && a.countdown == 1)) {
            EXPECT_EQ(emits(l, 0x80142154, 1, target).size(), charging && a.countdown % 4 == 0 ? 1u : 0u);
        }

        // The model pass: the resident route while teleporting, nothing once hidden, else the
        // scene library's colour draw.
        EXPECT_EQ(l.entered(kModelPass), 1u);
        const bool hidden = a.phase == 3 && a.countdown >= 8;
        const bool teleporting = a.phase >= 2 && a.phase <= 4 && !hidden;
        EXPECT_EQ(l.entered(kModelDraw), hidden ? 0u : 1u);
        EXPECT_EQ(l.of(res_draw_model_e).size(), teleporting ? 1u : 0u);
        EXPECT_EQ(l.entered(kColourDraw), hidden || teleporting ? 0u : 1u);

        // The follow camera: behind the player, on the object; its own goals in 12 and 13.
        const auto eye = l.of(res_ease_camera_eye);
        ASSERT_EQ(eye.size(), 1u);
        EXPECT_EQ(eye[0].args[1], 8u);
        EXPECT_EQ(eye[0].args[2], 16u);
        EXPECT_EQ(eye[0].args[3], 8u);
        const int16_t ox = static_cast<int16_t>(a.x), oy = static_cast<int16_t>(a.y), oz = static_cast<int16_t>(a.z);
        if (a.phase == 12) {
            EXPECT_EQ(l.look_goal, (Xyz{ox, static_cast<int16_t>(oy - 300), oz}));
            EXPECT_EQ(l.eye_goal.y, oy - 1524);
        } else if (a.phase == 13) {
            EXPECT_EQ(l.look_goal.y, oy + 2400);
            EXPECT_EQ(l.eye_goal.y, kGround - 2684);
        } else {
            EXPECT_EQ(l.look_goal, (Xyz{ox, oy, oz}));
            EXPECT_EQ(l.eye_goal.y, kGround - 260);
        }

        // The streaks: every running streak shows, as a line or as an effect group.
        EXPECT_EQ(l.lines, a.shown_lines);
        EXPECT_EQ(l.groups(0xCF), a.shown_groups);
        line_frames += l.lines != 0;
        particle_frames += l.particle_tris != 0;

        // The bomb: falling with its trail, the impact, 65 landed frames with flares.
        if (a.bomb_state == 1) {
            ++falling_frames;
            EXPECT_EQ(l.groups(0xC8), 4u);
        }
        if (b.bomb_state == 1 && a.bomb_state == 2) {
            const Xyz bomb{a.bomb_x, a.bomb_y, a.bomb_z};
            EXPECT_EQ(a.bomb_y, -2688);
            EXPECT_EQ(a.bomb_timer, 65u);
            EXPECT_EQ(count_calls(l, res_start_point_effect, 1, 0x400, 0, bomb), 1u);
            EXPECT_TRUE(shook(l, 2));
            EXPECT_EQ(emits(l, sp3_bomb_impact_def, 1, bomb), (std::vector<uint32_t>{0}));
            EXPECT_TRUE(volley_at(l, bomb));
            EXPECT_TRUE(l.played({0xB1}));
            EXPECT_TRUE(vibrated(l, 200, 10));
            EXPECT_EQ(a.particles, 80u);
        }
        if (b.bomb_state == 2) {
            ++landed_frames;
            EXPECT_TRUE(vibrated(l, 60, 2));
            EXPECT_EQ(l.of(res_spawn_puffs).size(), 2u);
            // The player stands on the bomb: a body around it in every landed frame.
            EXPECT_NE(a.bomb_body, 0u);
            bool linked = false;
            for (const auto& k : l.links) linked |= k.list == 7 && k.body == a.bomb_body && k.owner == gv_sp3_obj;
            EXPECT_TRUE(linked);
            if (a.bomb_timer == 64 || a.bomb_timer == 48 || a.bomb_timer == 32 || a.bomb_timer == 16) {
                ++flares;
                EXPECT_EQ(l.groups(0xCA), 16u);
                const Xyz bomb{a.bomb_x, a.bomb_y, a.bomb_z};
                EXPECT_EQ(emits(l, first_flare ? 0x80142004 : 0x80142058, 1, bomb).size(), 1u);
                EXPECT_TRUE(l.played({0xB1}));
                first_flare = false;
            }
            if (a.bomb_state == 0) {
                EXPECT_EQ(l.spawned(0x112), 1u) << "the bomb goes out";
            }
        }

        // The leap: the body shrunk, rising and falling toward the arena centre.
        if (b.phase == 19) {
            EXPECT_EQ(a.radius, 1u);
            EXPECT_EQ(a.height, 1u);
            EXPECT_EQ(l.of(res_emit_at_point).size(), 1u);
            EXPECT_EQ(l.spawned(7), 1u);
            EXPECT_EQ(a.y, b.y + b.vel[1]);
            EXPECT_EQ(a.vel[1], b.vel[1] < 32 ? b.vel[1] + 2 : b.vel[1]);
            const auto far = [](const ModeState& s) { return std::abs(s.x - kCentre) + std::abs(s.z - kCentre); };
            if (far(b) > 64) {
                EXPECT_LT(far(a), far(b));
            }
        }
    }

    // The phases: each ran for its fixed time; no phase without a case was entered.
    std::set<uint32_t> seen;
    for (const auto& [phase, lengths] : runs) seen.insert(phase);
    EXPECT_EQ(seen, (std::set<uint32_t>{1, 2, 3, 4, 10, 11, 12, 13, 14, 18, 19, 20}));
    for (const auto& [phase, frames] : kPhaseFrames) {
        SCOPED_TRACE(int(phase));
        for (uint32_t n : runs[phase]) EXPECT_EQ(n, frames);
    }
    EXPECT_GE(teleports, 3u) << "the first one armed at the start, one after each attack";
    EXPECT_GE(attacks, 2u);
    EXPECT_EQ(bombs, attacks);
    EXPECT_EQ(flares, 4 * bombs);
    EXPECT_EQ(landed_frames, 65 * bombs) << "each bomb burns 65 frames";
    EXPECT_GE(falling_frames, bombs);
    EXPECT_EQ(landed, 4u);
    EXPECT_EQ(hurts, 3u);
    EXPECT_EQ(runs[19].size(), 1u);
    EXPECT_GE(deflected, attacks + teleports + hurts + 1) << "in every charge and hidden teleport, after every hurt and at the take-off";
    EXPECT_GT(line_frames, 0u);
    EXPECT_GT(particle_frames, 0u);
    EXPECT_GE(spots.size(), 2u);

    // The landing: the second form set up on the ground, bound to pack entry 1.
    const FrameLog& l = logs.back();
    const ModeState& a = l.after;
    EXPECT_EQ(l.before.phase, 19u);
    EXPECT_EQ(l.entered(kSecondForm), 1u);
    ASSERT_EQ(draw->bindings.size(), 2u);
    EXPECT_EQ(draw->bindings[1].record, gv_sp3_obj);
    EXPECT_EQ(draw->bindings[1].anim_slot, gv_sp3_obj) << "entry 1's slot is the object's first word";
    EXPECT_EQ(h.read32(obj(sp3_obj_rec::anim_table)), pack_anims(1) + stage_anim_block::entries);
    EXPECT_EQ(a.y, kGround);
    EXPECT_EQ(a.hits, 5u);
    EXPECT_EQ(a.shield, 15);
    EXPECT_EQ(a.timer, 120);
    EXPECT_EQ(a.radius, 128u);
    EXPECT_EQ(a.height, 256u);
    EXPECT_EQ(a.alive, 1u);
    EXPECT_EQ(a.guard, 0u);
    EXPECT_EQ(a.vel[1], -48);
    EXPECT_LE(std::abs(a.vel[0]), 32);
    EXPECT_LE(std::abs(a.vel[2]), 32);
    EXPECT_TRUE(a.vel[0] == 0 || (a.vel[0] > 0) == (l.before.x < kCentre)) << "toward the arena centre";
    EXPECT_TRUE(a.vel[2] == 0 || (a.vel[2] > 0) == (l.before.z < kCentre));
    for (uint32_t k = 0; k < sp3_shot_count; ++k) EXPECT_EQ(a.shot_state[k], 0u);
    const auto xyz = l.of(res_spawn_effect_xyz);
    ASSERT_EQ(xyz.size(), 1u);
    EXPECT_EQ(xyz[0].points[0], (StageService::Point{static_cast<int16_t>(a.x), -2624, static_cast<int16_t>(a.z)}));
    EXPECT_TRUE(shook(l, 2));
    EXPECT_TRUE(l.played({108}));
    EXPECT_EQ(a.particles, 80u);
}

}  // namespace
}  // namespace sp3test
