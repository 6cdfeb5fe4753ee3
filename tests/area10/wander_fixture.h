// area10's wander actor in the reference host: the module loaded alone on the host's actor
// library, wander_state_table holding the five cases, an animation table of four entries
// (animation n from frame 100 n to 100 n + 40), one actor in table entry 0 at (1000, -300,
// 2000).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "guest/area10/wander.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "tests/support/actor_fixture.h"

namespace wandertest {

using namespace psxhost;
using namespace area10;

constexpr uint32_t kWanderTable[5] = {wander_roam_case, wander_side_case, wander_down_case, wander_rest_case,
                                      wander_rise_case};

constexpr uint16_t first_frame(unsigned n) { return static_cast<uint16_t>(100 * n); }
constexpr uint16_t last_frame(unsigned n) { return static_cast<uint16_t>(100 * n + 40); }

constexpr uint32_t kSetUp = 1u << 3, kLying = 1u << 7, kNoSpin = 1u << 10, kHit = 1u << 20;
constexpr uint32_t kPosY = actor_rec::pos + 4, kPosZ = actor_rec::pos + 8;
constexpr uint32_t kVelY = actor_rec::vel + 2, kVelZ = actor_rec::vel + 4;
constexpr uint32_t kDirZ = actor_rec::work_vec + 4;

// A seed whose next three draws hit (bits 8-12 of the new value all 0) as asked.
inline uint16_t seed_for(bool first, bool second, bool third) {
    const auto hit = [](uint16_t v) { return ((v >> 8) & 31) == 0; };
    for (uint32_t s = 0; s < 0x10000; ++s) {
        const uint16_t a = static_cast<uint16_t>(s * 5u + 1u);
        const uint16_t b = static_cast<uint16_t>(a * 5u + 1u);
        const uint16_t c = static_cast<uint16_t>(b * 5u + 1u);
        if (hit(a) == first && hit(b) == second && hit(c) == third) return static_cast<uint16_t>(s);
    }
    return 0;
}

class WanderTest : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area10");
        for (uint32_t i = 0; i < 5; ++i) h.write32(wander_state_table + 4 * i, kWanderTable[i]);
        std::vector<std::pair<uint16_t, uint16_t>> frames;
        for (unsigned n = 0; n < 4; ++n) frames.push_back({first_frame(n), last_frame(n)});
        anims = svc->anim_table(frames);
        place(1, kSetUp);
        h.write16(gv_rand_seed, seed_for(false, false, false));   // a roam step changes nothing
    }
    // The actor in table entry 0 in `state` with `flags`, at (1000, -300, 2000).
    void place(uint8_t state, uint32_t flags) {
        ActorService::Placement p;
        p.state = state;
        p.x = 1000;
        p.y = -300;
        p.z = 2000;
        p.anim_table = anims;
        p.flags = flags;
        svc->answers.clear();   // nothing scripted left over from an earlier case
        svc->otherwise.clear();
        actor = svc->place(0, wander_root, p);
    }
    void set_anim(uint8_t anim, uint16_t frame) {
        h.write8(actor + actor_rec::anim, anim);
        h.write16(actor + actor_rec::anim_frame, frame);
    }
    void set_link(uint32_t kind) { h.write32(actor + actor_rec::link, kind << 28); }
    uint8_t anim() { return h.read8(actor + actor_rec::anim); }
    uint16_t frame() { return h.read16(actor + actor_rec::anim_frame); }
    void update() { h.call(wander_root, {actor}); }
};

}  // namespace wandertest
