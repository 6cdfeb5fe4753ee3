// Stand-in for area12's home-point effects of its pop-up turret (guest 0x8013E4D8), which the
// area12 module carries no translation of: the overlay data the routine reads its effect
// definitions from has no known place, so the turret's rise calls it by guest address.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

constexpr uint32_t kArea12HomeEffects = 0x8013E4D8;

// One call: the actor (a0), the variant (a1: 0 or 1), main_rec.frame_count at the call, and
// the actor's home point (s16 x, y, z at actor_rec.home), where the guest routine emits its
// variant's two effects on frames whose count has both low bits clear.
struct HomeEffectCall {
    uint32_t actor = 0;
    uint32_t variant = 0;
    uint32_t frame_count = 0;
    int16_t x = 0, y = 0, z = 0;
    bool emits() const { return (frame_count & 3) == 0; }
};

struct HomeEffects {
    Record<HomeEffectCall> calls{"home-point effects"};
};

// func_8013E4D8 (a0 = actor, a1 = variant): recorded; no guest write; v0 = 0.
std::shared_ptr<HomeEffects> install_area12_home_effects(Host& h);

}  // namespace psxhost
