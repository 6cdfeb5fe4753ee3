// area17 over real frames of the host's actor library, the module loaded alone: every kind at
// once in one actor table from its set-up on - the ambush actor (entry 0), the lunging actor,
// the contact-reacting object, the leaping actor and the carried blaster (entries 1 to 4) -
// with the trigger and slide tasks beside them. The kinds meet where area17's words join them:
// the ambush actor's set-up places the model pool behind the area's five actors and registers
// the model task, its throws land in the pool's records in the actor table, and the frame
// driver runs the real model task after the actors, which counts each record down, moves it,
// draws it and gives its owner a sphere there, frees it after 20 frames and leaves the actors
// in front of the pool alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "guest/area17/blaster.h"
#include "guest/area17/kinds.h"
#include "tests/area17/ambush_frames.h"
#include "tests/area17/scene_task_pair.h"

namespace area17test {
namespace {

using V = std::vector<uint32_t>;

constexpr unsigned kLungerSlot = 1, kReactorSlot = 2, kLeaperSlot = 3, kBlasterSlot = 4, kPoolSlot = 5;

class Area17Flow : public AmbushFrames {
protected:
    void SetUp() override {
        AmbushFrames::SetUp();
        ambush(1, 0, 0, 0);                            // fresh: the set-up runs in the first frame
        svc->set_actor_count(kPoolSlot);               // the area's five actors: the pool behind them
        svc->anim_step = ActorService::AnimStep::Hold;
        stand_in_plain_motion(h);
        floor_at(-500);
        set_player(3000, -1500, 2000);
        set16(actor + actor_rec::work_vec, 4096);      // facing +x: throws fly at 80 a frame

        h.write32(ov17_cycle_sounds, 0x61);
        h.write32(ov17_cycle_sounds + 4, 0x62);
        ActorService::Placement p;
        p.x = 500;
        p.z = -500;
        p.anim_table = svc->anim_table({{10, 50}, {100, 140}});
        lunger = svc->place(kLungerSlot, lunger_root, p);

        p = {};
        p.anim_table = svc->anim_table({{0, 0}, {100, 130}});
        reactor = svc->place(kReactorSlot, reactor_root, p);

        p = {};
        p.y = -1000;
        p.anim_table = svc->anim_table({{0, 10}});
        leaper = svc->place(kLeaperSlot, leaper_root, p);
        set16(leaper + actor_rec::home + 2, -1000);

        p = {};
        p.state = 1;
        p.x = -1200;
        p.y = -50;
        p.z = 3000;
        p.anim_table = svc->anim_table({{10, 20}, {30, 40}, {50, 60}, {70, 77}});
        blaster = svc->place(kBlasterSlot, blaster_root, p);
        set16(blaster + actor_rec::home, -1200);
        set16(blaster + actor_rec::home + 4, 3000);

        svc->scene_model(2);
        slide = place_task_pair(h, *svc, 2, -1).slide;   // the trigger's entry with scene model 2
    }
    std::vector<ActorService::Sphere> spheres_of(uint32_t a) const {
        std::vector<ActorService::Sphere> v;
        for (const auto& s : svc->spheres)
            if (s.actor == a) v.push_back(s);
        return v;
    }
    uint32_t lunger = 0, reactor = 0, leaper = 0, blaster = 0, slide = 0;
};

TEST_F(Area17Flow, TheAmbushActorsThrowsLiveInThePoolBesideTheOtherKinds) {
    // ---- the first frame: every set-up, the pool behind the five actors, the model task ----
    svc->otherwise[res_test_player_near] = 1;          // the player near: the drop, the lunger wakes
    svc->otherwise[res_test_player_near_point] = 0;    // and the ambush actor attacks on landing
    svc->run_frame();
    EXPECT_EQ(svc->registered, V{ov17_model_task});
    EXPECT_EQ(h.read32(ov17_pool_base), actor_slot(kPoolSlot));
    EXPECT_EQ(h.read32(ov17_pool_count), 32u) << "(16 - 5) x 228 / 20, capped";
    for (uint32_t a : {actor, lunger, leaper, blaster}) {
        EXPECT_EQ(h.read32(a + actor_rec::flags) & 8, 8u) << std::hex << a;
    }
    EXPECT_EQ(state(), 2u) << "dropping";

    // ---- the drop, the attack on landing, the strike, then three throws into the pool ----
    run_to(3, 40, "the attack on landing");
    run_to(4, 80, "the strike");
    EXPECT_EQ(throws_until(3, 60, "three throws"), (std::vector<unsigned>{0, 1, 0}))
        << "record 0 free again before the third";
    // The third throw's record, counted, moved and drawn in the actor table behind the actors.
    const uint32_t rec = record(0);
    EXPECT_EQ(rec, actor_slot(kPoolSlot));
    const auto owner_spheres = spheres_of(actor);
    EXPECT_TRUE(std::any_of(owner_spheres.begin(), owner_spheres.end(), [&](const ActorService::Sphere& sp) {
        return sp.at.x == s16(rec) && sp.at.y == s16(rec + 2) && sp.at.z == s16(rec + 4);
    })) << "the owner's sphere at the record";
    EXPECT_FALSE(svc->model_draws.empty());

    // ---- twenty frames on: every record free, nothing drawn any more ----
    svc->run_frames(20);
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(life(i), 0u) << i;
    const size_t drawn = svc->model_draws.size();
    svc->run_frame();
    EXPECT_EQ(svc->model_draws.size(), drawn);

    // ---- the other kinds lived beside it all along, untouched by the pool ----
    EXPECT_GE(h.read8(lunger + actor_rec::state), 2u) << "awake";
    EXPECT_GE(svc->stage->of(res_emit_effect).size(), 2u) << "the leaper landed";
    EXPECT_EQ(spheres_of(leaper).size(), svc->frames) << "its trail every frame";
    EXPECT_EQ(h.read8(blaster + actor_rec::state), 1u) << "patrolling";
    EXPECT_EQ(spheres_of(blaster).size(), svc->frames) << "a contact sphere every frame";
    EXPECT_EQ(h.read8(reactor + actor_rec::state), 1u);

    // ---- a contact of kind 0xB makes the reactor react; the trigger starts the slide ----
    svc->report(reactor, {0, false, 0xB});
    h.write16(svc->scene_entry(0) + scene_entry_rec::gate, 0x0700);
    svc->run_frame();
    EXPECT_EQ(h.read8(reactor + actor_rec::state), 2u);
    EXPECT_EQ(sounds_of(*svc, reactor, 172), 1u);
    EXPECT_EQ(s16(slide + task_rec::step), 1);
    expect_calls(h.calls_to(res_model_at_point), {{res_model_at_point, {svc->scene_entry(0), 2, 1}}});
}

}  // namespace
}  // namespace area17test
