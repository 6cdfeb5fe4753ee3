// area17's ambush actor in the reference host: the module loaded alone on the host's actor
// library, ov17_ambush_state_table laid out as the overlay's image holds it, an animation table of
// sixteen entries (animation n from frame 100 n to 100 n + 40), and one actor in table entry 0
// at (1000, -500, 2000) with its home there (the area's one actor: the pool lies behind it).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "guest/area17/ambush.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "tests/support/actor_fixture.h"

namespace area17test {

using namespace psxhost;
using namespace area17;

constexpr uint32_t kStateTable[ambush_state_count] = {
    ambush_wait, ambush_drop, ambush_strike, ambush_throw, ambush_run, ambush_airborne,
    ambush_chain, ambush_watch, ambush_vanish, ambush_epilogue, ambush_knocked};

constexpr uint32_t kPosY = actor_rec::pos + 4, kPosZ = actor_rec::pos + 8;
constexpr uint32_t kVelY = actor_rec::vel + 2, kVelZ = actor_rec::vel + 4;
constexpr uint32_t kHomeZ = actor_rec::home + 4;
constexpr uint32_t kPlayerX = gv_player + actor_rec::pos, kPlayerY = kPlayerX + 4, kPlayerZ = kPlayerX + 8;

constexpr uint16_t first_frame(unsigned n) { return static_cast<uint16_t>(100 * n); }
constexpr uint16_t last_frame(unsigned n) { return static_cast<uint16_t>(100 * n + 40); }

class AmbushTest : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area17");
        for (uint32_t i = 0; i < ambush_state_count; ++i) h.write32(ov17_ambush_state_table + 4 * i, kStateTable[i]);
        std::vector<std::pair<uint16_t, uint16_t>> frames;
        for (unsigned n = 0; n < 16; ++n) frames.push_back({first_frame(n), last_frame(n)});
        anims = svc->anim_table(frames);
    }
    // An actor in table entry 0 at (1000, -500, 2000), its home there with range 600 and 300,
    // in `state` with animation `anim` at `frame`, set up (flags bit 3) unless `flags` says
    // otherwise; hit_timer 12 as the set-up leaves it.
    uint32_t ambush(uint8_t state, uint8_t anim, uint16_t frame, uint32_t flags = 8) {
        svc->answers.clear();
        svc->otherwise.clear();
        ActorService::Placement p;
        p.state = state;
        p.x = 1000;
        p.y = -500;
        p.z = 2000;
        p.anim_table = anims;
        p.flags = flags;
        svc->set_actor_count(1);                     // the pool lies from entry 1 on
        actor = svc->place(0, ambush_root, p);
        set16(actor + actor_rec::home, 1000);
        set16(actor + kHomeZ, 2000);
        set16(actor + actor_rec::range, 600);
        set16(actor + actor_rec::range_b, 300);
        set16(actor + actor_rec::radius, 90);
        h.write8(actor + actor_rec::hit_timer, 12);
        h.write8(actor + actor_rec::anim, anim);
        h.write16(actor + actor_rec::anim_frame, frame);
        set_player(1000, -500, 2000);
        forget();
        svc->effects->spawned.clear();
        return actor;
    }
    void set_player(int32_t x, int32_t y, int32_t z) { put3(kPlayerX, x, y, z); }
    // One frame of the update routine.
    void step() { h.call(ambush_root, {actor}); }

    uint8_t anim() { return h.read8(actor + actor_rec::anim); }
    uint16_t frame() { return h.read16(actor + actor_rec::anim_frame); }
    uint8_t count() { return h.read8(actor + actor_rec::hit_count); }
    uint32_t arg_of(uint32_t routine, unsigned i, size_t n = 0) {
        const auto v = args(routine, i);
        return n < v.size() ? v[n] : 0xDEADBEEF;
    }
    size_t count_of(uint32_t routine) { return svc->of(routine).size(); }
    // The timer armings (a1 >= 0) and steps (-1), in order.
    std::vector<int32_t> timer_calls() {
        std::vector<int32_t> v;
        for (uint32_t a : args(res_run_actor_timer, 1)) v.push_back(static_cast<int32_t>(a));
        return v;
    }
    // res_get_actor_floor answers the floor y in its low 16 bits.
    void floor_at(int32_t y) { svc->otherwise[res_get_actor_floor] = static_cast<uint32_t>(y); }
};

}  // namespace area17test
