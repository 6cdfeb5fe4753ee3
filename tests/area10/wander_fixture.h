// area10's wander actor in the reference host: the module loaded alone on the host's actor
// library, area10_wander_state_table holding the five cases, an animation table of four entries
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
#include "tests/area10/area10_fixture.h"
#include "tests/support/actor_fixture.h"

namespace wandertest {

using namespace psxhost;
using namespace area10;

using area10test::first_frame;
using area10test::last_frame;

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

class WanderTest : public area10test::KindTest {
protected:
    void SetUp() override {
        load_with_actors("area10");
        area10test::write_wander_table(h);
        anims = area10test::four_anims(*svc);
        place(1, kSetUp);
        h.write16(gv_rand_seed, seed_for(false, false, false));   // a roam step changes nothing
    }
    // The actor in table entry 0 in `state` with `flags`, at (1000, -300, 2000).
    void place(uint8_t state, uint32_t flags) { place_kind(wander_root, state, flags, 1000, -300, 2000); }
    void set_link(uint32_t kind) { h.write32(actor + actor_rec::link, kind << 28); }
    void update() { h.call(wander_root, {actor}); }
};

}  // namespace wandertest
