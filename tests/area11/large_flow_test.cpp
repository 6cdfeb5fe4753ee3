// area11's large actor over real frames, area11 loaded alone: the host's frame driver calls its
// update routine (0x8013F4F4) from the set-up on - hiding 3000 above home, the drop and the
// landing, idle, the close attack, the reach (the strike sphere growing as hit_count counts
// down, the tip travelling toward the player), the contact hold, the heavy blow, the walk home,
// and a hit at hit_timer 0: the sparks, the seven debris pieces and the removal. The resident
// program's part is played between frames: it moves the dropping actor by its velocity, steps
// the frames of the close attack's animations 8 and 7, and answers the distance tests as the
// phase has the player stand.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "guest/area03/debris.h"
#include "tests/area11/large_fixture.h"

namespace area11test {
namespace {

constexpr int16_t kHomeY = -200;
constexpr uint32_t kFragments = 0x80141908;   // area11's seven debris fragments

class LargeFlow : public LargeBase {
protected:
    void SetUp() override {
        load_with_actors("area11");
        anims = svc->anim_table(kLargeAnims);
        // placed as the resident program places it: home at the placement, not yet set up
        actor = svc->place(2, large_update, {.state = 0, .x = 1000, .y = kHomeY, .z = -3000, .anim_table = anims});
        set16(actor + actor_rec::home, 1000);
        set16(actor + actor_rec::home + 2, kHomeY);
        set16(actor + actor_rec::home + 4, -3000);
        set16(actor + actor_rec::range, 1500);
        for (unsigned i = 0; i < large_state_count; ++i) h.write32(large_state_table + 4 * i, kStateCases[i]);
        set_player(1000, kHomeY - 2000, -1000);   // far above: no drop
        svc->otherwise[res_test_player_near] = 0;
        svc->otherwise[res_test_within_radius] = 1;        // at home
        svc->otherwise[res_test_player_near_point] = 1;    // the player out of every range
    }
    // One frame of the driver, the records of the last one dropped first.
    void tick() {
        forget_all();
        svc->run_frame();
    }
    // Frames until `done` holds, at most `limit`, `each` after every frame; how many ran.
    int frames_until(const std::function<bool()>& done, int limit, const std::function<void()>& each = [] {}) {
        int n = 0;
        while (!done() && n < limit) {
            tick();
            each();
            ++n;
        }
        EXPECT_TRUE(done()) << "not reached in " << limit << " frames";
        return n;
    }
    psxhost::Recorded<int16_t> tip() { return psxhost::Recorded<int16_t>("the reach tip's x, y, z", halves(gv_reach_tip)); }
    psxhost::Recorded<int16_t> step() { return psxhost::Recorded<int16_t>("the reach step's x, y, z", halves(gv_reach_step)); }
    // Every sphere body of the library's ring touches the player (a contact whatever the body).
    void player_in_contact(bool on) {
        svc->touching.clear();
        if (on)
            for (uint32_t i = 0; i < ActorService::sphere_slots; ++i) svc->touching.insert(svc->sphere_base + 0x40 * i);
    }
    unsigned fragments_in_flight() {
        unsigned n = 0;
        for (uint32_t i = 0; i < 7; ++i) n += h.read16(kFragments + area03::debris_rec::size * i + area03::debris_rec::active) != 0;
        return n;
    }
};

TEST_F(LargeFlow, FromHidingThroughItsAttacksAndTheWalkHomeToTheDebrisAndRemoval) {
    // ---- set-up: hiding 3000 above home ----
    tick();
    EXPECT_EQ(calls(large_setup), 1u);
    EXPECT_EQ(flags() & 8u, 8u);
    EXPECT_EQ(state(), large_hidden);
    EXPECT_EQ(pos(1), kHomeY - 3000);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_timer), 20u);
    const uint32_t first = h.read32(actor + actor_rec::attach), second = h.read32(actor + actor_rec::attach_b);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    set_object(first, 900, -500, -3000);      // where the resident program poses the objects
    set_object(second, 1100, -500, -3000);
    tick();
    EXPECT_EQ(state(), large_hidden) << "the player far";

    // ---- the drop: the player near and level with home ----
    set_player(1000, kHomeY, -2000);
    svc->otherwise[res_test_player_near] = 1;
    tick();
    EXPECT_EQ(state(), large_drop);
    int16_t last_vel = 0;
    const int drop = frames_until([this] { return state() != large_drop; }, 60, [this, &last_vel] {
        if (state() != large_drop) return;
        // the resident's motion: the actor falls by its velocity; landed at home height
        last_vel = get16(actor + actor_rec::vel + 2);
        put3(actor + actor_rec::pos, pos(0), pos(1) + last_vel, pos(2));
        svc->otherwise[res_test_actor_landed] = pos(1) >= kHomeY;
    });
    EXPECT_GT(drop, 20) << "3000 units at 7 more a frame";
    EXPECT_EQ(state(), large_finish);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x4B, 0x8D}));
    EXPECT_EQ(calls(large_landing_dust), 1u);
    svc->otherwise[res_test_actor_landed] = 0;
    put3(actor + actor_rec::pos, 1000, kHomeY, -3000);   // the resident sets it on the ground

    // ---- the landing animation to its end, then idle at home ----
    frames_until([this] { return state() == large_idle; }, 80);
    EXPECT_EQ(anim(), 0u);
    tick();
    EXPECT_EQ(state(), large_idle) << "the player out of range";

    // ---- the close attack: the player within 0x400 ----
    svc->answer(res_test_player_near_point, {0});
    tick();
    EXPECT_EQ(state(), large_close);
    EXPECT_EQ(anim(), 9u);
    // animation 9 counts its own frames; 8 and 7 run on the resident's step, 8 with four
    // spheres along the objects every frame
    svc->anim_step = ActorService::AnimStep::Off;
    int frames_of[10] = {};
    for (int n = 0; state() == large_close && n < 100; ++n) {
        const uint8_t a = anim();
        svc->anim_step = a == 9 ? ActorService::AnimStep::Off : ActorService::AnimStep::Hold;
        tick();
        ++frames_of[a];
        EXPECT_EQ(svc->spheres.size(), a == 8 ? 4u : 0u) << "animation " << int(a);
        if (a == 9 && anim() == 8) {
            EXPECT_EQ(h.read16(first + attach_rec::kind), 16u) << "the close attack's pose";
            EXPECT_EQ(h.read8(actor + actor_rec::rest_on_contact), 1u);
        }
    }
    svc->anim_step = ActorService::AnimStep::Off;
    EXPECT_EQ(frames_of[9], last_of(9) - first_of(9));
    EXPECT_GT(frames_of[8], 0);
    EXPECT_GT(frames_of[7], 0);
    EXPECT_EQ(state(), large_idle);
    EXPECT_EQ(anim(), 0u);

    // ---- the reach: the player within 0x800 ----
    set_player(1000, kHomeY, -1600);
    svc->answer(res_test_player_near_point, {1, 0});
    tick();
    EXPECT_EQ(state(), large_wind_up);
    EXPECT_EQ(anim(), 6u);
    EXPECT_EQ(h.read16(first + attach_rec::kind), 17u) << "the set-up's pose again";
    frames_until([this] { return state() != large_wind_up; }, 40);
    EXPECT_EQ(state(), large_strike);
    EXPECT_EQ(timer(), 5u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x8E}));
    // the strike: a sphere at the midpoint, 128 lower, of radius 120 - 24 hit_count
    std::vector<int16_t> radii;
    frames_until([this] { return state() != large_strike; }, 10, [this, &radii] {
        for (const auto& s : svc->spheres) {
            radii.push_back(s.radius);
            EXPECT_EQ(s.at, (ActorService::Point{1000, -500 + 128, -3000}));
        }
    });
    EXPECT_EQ(radii, (std::vector<int16_t>{24, 48, 72, 96})) << "none at hit_count 5";
    EXPECT_EQ(state(), large_reach_wait);
    EXPECT_EQ(timer(), 34u);
    const auto loop = loops_started(*svc);
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_EQ(svc->of(res_start_loop_sound)[0].args[0], 0x7066u);
    EXPECT_EQ(tip(), (std::vector<int16_t>{1000, -500, -3000})) << "the tip at the midpoint";
    const auto travel = step();
    EXPECT_GT(travel[2], 50) << "about 60 a frame toward the player";

    // the hold: the tip stays at the midpoint until the animation's last frame, then travels
    frames_until([this] { return frame() == last_of(6); }, 30, [this] {
        if (frame() != last_of(6)) {
            EXPECT_EQ(tip(), (std::vector<int16_t>{1000, -500, -3000}));
        }
    });
    for (int i = 1; i <= 3; ++i) {
        const auto was = tip();
        tick();
        EXPECT_EQ(tip(), (std::vector<int16_t>{static_cast<int16_t>(was[0] + travel[0]),
                                               static_cast<int16_t>(was[1] + travel[1]),
                                               static_cast<int16_t>(was[2] + travel[2])}));
        EXPECT_EQ(state(), large_reach_wait);
    }

    // ---- the contact hold: the tip's sphere touches the player ----
    player_in_contact(true);
    tick();
    EXPECT_EQ(state(), large_hold);
    EXPECT_EQ(flags() & 1u, 1u);
    const auto held = tip();
    for (int i = 0; i < 3; ++i) {
        tick();
        EXPECT_EQ(state(), large_hold);
        EXPECT_EQ(tip(), held) << "the tip holds still";
        EXPECT_EQ(calls(res_spawn_puffs), 1u);
        EXPECT_EQ(calls(res_run_pool_entry), 1u);
    }
    EXPECT_TRUE(svc->of(res_stop_loop_sound).empty()) << "the looping sound runs on";

    // ---- the heavy blow: the player within 512; the player thrown clear ----
    svc->answer(res_test_player_near_point, {0});
    tick();
    EXPECT_EQ(state(), large_blow);
    EXPECT_EQ(anim(), 3u);
    player_in_contact(false);
    std::vector<int16_t> blow_radii;
    unsigned blow_sounds = 0;
    frames_until([this] { return state() != large_blow; }, 80, [this, &blow_radii, &blow_sounds] {
        for (const auto& s : svc->spheres)
            if (s.routine == res_actor_add_sphere) blow_radii.push_back(s.radius);
        blow_sounds += static_cast<unsigned>(h.calls_to(res_play_sound).size());
    });
    EXPECT_EQ(state(), large_idle);
    EXPECT_FALSE(blow_radii.empty());
    for (int16_t r : blow_radii) EXPECT_EQ(r, 600);
    EXPECT_EQ(blow_sounds, 1u) << "the blow's sound once";
    EXPECT_EQ(flags() & 1u, 0u) << "the hold ended with the contact";

    // ---- the walk home: away from home ----
    svc->otherwise[res_test_within_radius] = 0;
    tick();
    EXPECT_EQ(state(), large_walk);
    EXPECT_EQ(anim(), 2u);
    for (int i = 0; i < 4; ++i) {
        tick();
        EXPECT_EQ(state(), large_walk);
        EXPECT_EQ(calls(res_steer_actor_to_point), 1u);
    }
    svc->otherwise[res_test_within_radius] = 1;
    tick();
    EXPECT_EQ(state(), large_finish);
    frames_until([this] { return state() == large_idle; }, 40);

    // ---- a hit at hit_timer 0: breaking, the sparks, the debris, the removal ----
    h.write8(actor + actor_rec::hit_timer, 0);   // the earlier hits the resident program counted
    svc->report(actor, {.hit = true});
    tick();
    EXPECT_EQ(state(), large_breaking);
    EXPECT_EQ(anim(), 4u);
    EXPECT_EQ(timer(), 29u) << "the breaking case ran in the hit's frame";
    unsigned sparks = 0;
    frames_until([this] { return state() != large_breaking; }, 40, [this, &sparks] {
        sparks += static_cast<unsigned>(calls(large_sparks));
        EXPECT_LE(frame(), first_of(4) + 2) << "the animation keeps to its first three frames";
    });
    EXPECT_GE(sparks, 28u);
    EXPECT_EQ(state(), large_debris);
    EXPECT_EQ(timer(), 60u);
    EXPECT_EQ(args(res_set_object_model, 1), (std::vector<uint32_t>{143, 144, 145, 146, 147, 148, 149}));
    EXPECT_EQ(fragments_in_flight(), 7u);
    EXPECT_EQ(calls(res_note_actor_defeat), 1u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x4D}));
    frames_until([this] { return !svc->removed.empty(); }, 70);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{actor}));
    tick();
    EXPECT_EQ(std::count(h.entries().begin(), h.entries().end(), large_update), 0) << "out of play";
}

}  // namespace
}  // namespace area11test
