// area10 over real frames of the host's actor library, on a synthetic overlay image (the three
// state tables 0x801411B0, 0x801411C8 and 0x801411E0, the effect block, the route points and
// the records of the mechanism's task, written by the test): every kind at once from its
// set-up on - the stationary shooter with the follower riding on it, the hover actor along its
// route, the wander actor roaming - with the falling-sprite renderer registered beside them
// drawing the filler's sprites, and the mechanism's task moving to B and back. The kinds share
// the one fire signal (raised by the follower, cleared by the shooter's arming, fired on by the
// shooter), the resident random seeds (the wander actor's draws from gv_rand_seed, the wreck's
// smoke from gv_rand_seed2, neither touching the other's) and the frame's ordering table, which
// holds exactly the sprites' 0x2E packets every frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "guest/area10/hover.h"
#include "guest/area10/sprites.h"
#include "guest/area10/wander.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/gpu_packets.h"
#include "shared/drip_setup.h"
#include "tests/area10/area10_fixture.h"
#include "tests/area10/fall_sprite_carriers.h"
#include "tests/area10/hover_fixture.h"
#include "tests/area10/mechanism_fixture.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/frames_until.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace area10;
using namespace area10test;
using shared::drip_rec;

namespace {

constexpr uint32_t kFiller = 0x8013D000;
constexpr uint32_t kBody = 0x80165000;    // the body that wrecks the shooter
constexpr uint32_t kAnimSteps = 0x80170200;   // the resident animation step, as a task
constexpr uint32_t kFallColour = 0x5A3728, kLandColour = 0x6E4B3C;
constexpr int kSpriteDepth[2] = {500, 1000};               // the sprites' ordering-table entries
constexpr unsigned kSpriteCycle[2] = {12, 38};             // 5 falling, 3 landing, the period waiting
constexpr unsigned kShooterSlot = 0, kFollowerSlot = 1, kHoverSlot = 2, kWanderSlot = 3;

class Area10Flow : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area10");
        write_hover_table(h);
        write_wander_table(h);
        write_shooter_table(h);
        stand_in_plain_motion(h);
        set_drip_projection(h);
        h.write32(gv_main + main_rec::buf_index, 0);
        h.write32(gv_main + main_rec::frame_count, 1);

        // The area's effect block: two sprites 300 above their floors, ahead of the view.
        write_drip_block(h, 2);
        sprite_entry(0, -200, -100, 2000, 4);
        sprite_entry(1, 300, 0, 4000, 30);
        h.write32(gv_main + main_rec::effect_data, kDripEffectBlock);
        svc->stage->floor_height = [](int32_t, int32_t y, int32_t) { return y - 512 + 300; };

        // The shooter at (500, 0, -400) facing +x, the follower riding on it; a signal of an
        // earlier volley still in the word.
        shooter = svc->place(kShooterSlot, shooter_root, {.x = 500, .z = -400, .anim_table = svc->anim_table({{1, 3}, {10, 13}, {20, 22}})});
        set16(shooter + actor_rec::work_vec, 4096);
        follower = svc->place(kFollowerSlot, follower_root, {.anim_table = svc->anim_table({{1, 2}, {10, 11}, {30, 33}})});
        h.write8(follower + actor_rec::offset_ca, kShooterSlot);
        h.write32(area10_fire_signal, 1);

        // The hover actor in route mode between (3000, -700) and (-1000, -900).
        const uint32_t anims = four_anims(*svc);
        hover = svc->place(kHoverSlot, hover_root, {.x = 1000, .y = -500, .z = 2000, .anim_table = anims});
        hovertest::write_hover_route(h);
        hovertest::lay_hover(h, hover, 1);

        wander = svc->place(kWanderSlot, wander_root, {.x = -3000, .y = -300, .z = 1000, .anim_table = anims});
        h.write16(gv_rand_seed, 0x1234);
        h.write16(gv_rand_seed2, 0x4321);

        // The mechanism's task over scene entries 1 to 4 (A1, B1, A2, B2), link 7.
        task = place_mechanism_task(*svc, 0, entry);
        set16(task + 0x0A, 0);
        // The resident program steps the animations of the kinds that do not step their own.
        h.stand_in(kAnimSteps, [this](Host&) { step_animations(); }, "resident animation step");
        svc->place_task(1, kAnimSteps);

        // The resident program at the area's start: the sprites filled, the renderer
        // registered, the mechanism placed at A.
        EXPECT_EQ(h.call(kFiller, {}), 0u);
        EXPECT_EQ(h.call(res_register_routine, {fall_sprite_draw}), 1u);
        EXPECT_EQ(h.call(mechanism_place, {task}), 0u);
        forget();
    }
    void sprite_entry(unsigned i, int16_t x, int16_t y, int16_t z, uint16_t period) { write_drip_point(h, i, x, y, z, period); }
    // anim_frame + 1 up to the last frame of the actor's animation, for the follower, the hover
    // actor and the wander actor while they live (the shooter steps its own).
    void step_animations() {
        for (uint32_t a : {follower, hover, wander})
            if (!removed(a)) step_anim_held(h, a);
    }
    // One frame, then what every frame shows: the ordering table holds one 0x2E packet for each
    // sprite record active after the renderer's step (all of them in view), falling or landing
    // by its colour, and nothing else; the packet cursor past them; the fire signal's changes.
    void frame() {
        const uint32_t signal_before = signal();
        svc->run_frame();
        unsigned active = 0, falling = 0;
        for (unsigned i = 0; i < 2; ++i) {
            const uint32_t rec = area10_effect_recs + drip_rec::size * i;
            if (!h.read8(rec + drip_rec::active)) continue;
            ++active;
            falling += h.read8(rec + drip_rec::stage) == 0;
        }
        unsigned packets = 0, fall_packets = 0;
        for (const GpuPrim& p : walk_ot(h, kDripOt0, 2048)) {
            ++packets;
            EXPECT_EQ(p.code, 0x2E) << "frame " << svc->frames;
            EXPECT_TRUE(p.color == kFallColour || p.color == kLandColour);
            fall_packets += p.color == kFallColour;
            for (unsigned k = 0; k < 2; ++k) drawn[k] += p.ot_entry == kSpriteDepth[k];
        }
        EXPECT_EQ(packets, active) << "frame " << svc->frames;
        EXPECT_EQ(fall_packets, falling) << "frame " << svc->frames;
        EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), svc->packet_area[0] + 40 * packets);
        if (signal() != signal_before) signal_changes.push_back({svc->frames, signal()});
    }
    unsigned until(const std::function<bool()>& done, unsigned limit, const char* what) {
        return frames_until([this] { frame(); }, done, limit, what);
    }
    uint8_t state(uint32_t a) { return h.read8(a + actor_rec::state); }
    uint32_t signal() { return h.read32(area10_fire_signal); }
    int16_t step() { return get16(task + task_rec::step); }
    bool removed(uint32_t a) const {
        for (uint32_t r : svc->removed)
            if (r == a) return true;
        return false;
    }
    psxhost::Recorded<EffectService::Effect> effects_of(uint32_t kind) const {
        psxhost::Recorded<EffectService::Effect> v{psxhost::selection_name("the effects spawned of kind", kind)};
        for (const auto& e : svc->effects->spawned)
            if (e.kind == kind) v.push_back(e);
        return v;
    }

    uint32_t shooter = 0, follower = 0, hover = 0, wander = 0, task = 0;
    uint32_t entry[6] = {};
    unsigned drawn[2] = {};                                   // frames each sprite was drawn in
    std::vector<std::pair<uint32_t, uint32_t>> signal_changes;   // (frame, new value)
};

TEST_F(Area10Flow, EveryKindLivesBesideTheOthersInOneActorTable) {
    // ---- the first frame: every set-up; the shooter arms at once, dropping the old signal;
    // the follower sees the armed state in the same frame ----
    frame();
    for (uint32_t a : {shooter, follower, hover, wander})
        EXPECT_EQ(h.read32(a + actor_rec::flags) & 8u, 8u) << std::hex << a;
    EXPECT_EQ(state(shooter), 4u);
    EXPECT_EQ(state(follower), 2u);
    EXPECT_EQ(sounds_of(*svc, follower, 82), 1u);
    EXPECT_EQ(signal(), 0u) << "the earlier volley's signal never fires the shooter";
    EXPECT_EQ(h.read8(hover + actor_rec::flag_8e), 1u);
    EXPECT_EQ(s16(hover + actor_rec::target), -1000) << "route point 1";
    EXPECT_EQ(state(wander), 1u);
    EXPECT_EQ(s16(wander + actor_rec::speed), 35);
    EXPECT_EQ(step(), 0) << "the mechanism rests at A";
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{fall_sprite_draw}));
    EXPECT_EQ(h.read8(area10_effect_count), 2u);
    const uint32_t shooter_point = h.read32(shooter + actor_rec::attach);
    set16(shooter_point, 510);
    set16(shooter_point + 2, -700);
    set16(shooter_point + 4, -400);

    // ---- the follower's animation runs out: the signal, and the shooter fires on it ----
    until([&] { return state(shooter) == 2; }, 10, "the shooter firing");
    const uint32_t raised = svc->frames - 1;                  // the follower runs after the shooter
    EXPECT_EQ(state(follower), 3u);
    EXPECT_EQ(s32(follower + actor_rec::pos + 4), -700) << "riding on the shooter's attached point";
    // the mechanism is triggered at A meanwhile; the hover actor reaches its point
    set16(entry[3] + scene_entry_rec::gate, 0);
    svc->answer(res_steer_actor_to_point, {1});
    frame();
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(state(hover), 2u) << "the lunge";
    set16(entry[3] + scene_entry_rec::gate, -1);

    until([&] { return state(shooter) == 1; }, 10, "the volley's end");
    const auto shots = svc->of(res_actor_emit_particles);
    ASSERT_EQ(shots.size(), 1u) << "one shot: the cue at offset 0";
    EXPECT_EQ(shots[0].points[0], (ActorService::Point{500 + 360, -190, -400}));
    EXPECT_EQ(sounds_of(*svc, shooter, 88), 4u) << "the shot and a second report on each of the three frames at offset 2";
    EXPECT_EQ(args(res_run_actor_timer, 1).back(), 90u) << "the rest armed";
    frame();
    EXPECT_EQ(state(follower), 1u) << "the firing over, the follower waits again";
    EXPECT_EQ(signal(), 1u) << "the signal stays up until the next arming";

    // ---- the mechanism arrives at B and is sent back; the hover actor lunges, coasts,
    // splashes and recoils meanwhile ----
    until([&] { return step() == 2; }, 40, "the mechanism at B");
    set16(entry[4] + scene_entry_rec::gate, 5);
    until([&] { return step() == 3; }, 2, "the move back");
    set16(entry[4] + scene_entry_rec::gate, -1);
    until([&] { return state(hover) == 4; }, 60, "the lunge's end");
    until([&] { return step() == 0; }, 40, "the mechanism at A again");
    const auto moves = svc->of(res_task_update_entry);
    ASSERT_EQ(moves.size(), 4u * 33);
    for (unsigned k = 0; k < 33; ++k) {
        EXPECT_EQ(moves[2 * k].args[2], 32 * k) << "to B";
        EXPECT_EQ(moves[66 + 2 * k].args[2], 1024 - 32 * k) << "back to A";
        EXPECT_EQ(moves[2 * k + 1].args[1], 22u);
    }
    EXPECT_EQ(h.calls_to(res_play_sound).size(), 2u) << "once at each start of a move";
    EXPECT_EQ(h.read16(entry[2] + scene_entry_rec::flags) & 0x8000, 0x8000) << "pair B marked at A";
    EXPECT_EQ(h.read16(entry[1] + scene_entry_rec::flags) & 0x8000, 0);

    until([&] { return state(hover) == 1; }, 80, "the hover actor roaming again");
    const auto splashes = effects_of(0x100);
    ASSERT_EQ(splashes.size(), 1u);
    EXPECT_EQ(splashes[0].y, -2276);
    EXPECT_EQ(sounds_of(*svc, hover, 163), 1u);
    EXPECT_EQ(s16(hover + actor_rec::target), 3000) << "the other route point";
    EXPECT_EQ(h.calls_to(res_turn_actor_toward).size(), 0u) << "route mode never turns";

    // ---- the rest over: armed again, the signal dropped; the follower starts over ----
    until([&] { return state(shooter) == 4; }, 100, "armed again");
    const uint32_t rearmed = svc->frames;
    EXPECT_EQ(signal(), 0u);
    EXPECT_EQ(state(follower), 2u);
    EXPECT_EQ(sounds_of(*svc, follower, 82), 2u);
    EXPECT_EQ(signal_changes, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 0}, {raised, 1}, {rearmed, 0}}))
        << "raised by the follower only, dropped by the shooter's arming only";

    // ---- a destroying hit: the wreck smokes from gv_rand_seed2; the follower, run after the
    // shooter, is removed in the same frame and nothing more runs on it ----
    const uint16_t seed2 = h.read16(gv_rand_seed2);
    EXPECT_EQ(seed2, 0x4321u) << "nothing has drawn from the second seed yet";
    h.write8(shooter + actor_rec::hit_timer, 0);
    svc->stage->named_bodies[9] = kBody;
    h.write32(shooter + actor_rec::link, 0xB0000009u);
    frame();
    EXPECT_EQ(state(shooter), 3u);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{follower}));
    h.write32(shooter + actor_rec::link, 0);
    const size_t marks = svc->of(res_spawn_marker).size();
    until([&] { return effects_of(7).size() >= 3; }, 45, "three smoke puffs");
    EXPECT_EQ(svc->of(res_spawn_marker).size(), marks) << "the removed follower shows no marker";
    EXPECT_EQ(h.read16(gv_rand_seed2), seeddraws::advance(seed2, 3 * static_cast<int>(effects_of(7).size())))
        << "three draws for each puff, and only the wreck's";

    // ---- what ran meanwhile ----
    EXPECT_EQ(state(wander), 1u) << "roaming all along";
    const size_t roams = h.calls_to(wander_roam).size();
    EXPECT_EQ(roams, svc->frames);
    EXPECT_EQ(h.read16(gv_rand_seed), seeddraws::advance(0x1234, 3 * static_cast<int>(roams)))
        << "three draws a roaming frame, and only the wander actor's";
    EXPECT_EQ(signal_changes.size(), 3u) << "no signal after the wreck";
    for (unsigned k = 0; k < 2; ++k) {
        unsigned shown = 0;                               // the first 8 frames of each cycle
        for (unsigned f = 0; f < svc->frames; ++f) shown += f % kSpriteCycle[k] < 8;
        EXPECT_EQ(drawn[k], shown) << "sprite " << k << " through the whole run";
    }
}

}  // namespace
