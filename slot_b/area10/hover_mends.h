// The native check the hover actor's speed ramp carries (roam and recoil): the speed the guest
// lowers by 20 a frame stops at 0 instead of passing it.
#pragma once

#include <cstdint>

#include "psx_routine.h"

namespace area10 {
using namespace psx;

// The speed just lowered in v0 (a 32-bit value from the s16 speed) below 0 becomes 0: a ramp
// that does not land on 0 would otherwise fall on for as long as the actor lives.
PSX_INLINE void keep_speed_at_zero(Cpu& r) {
    if (static_cast<int32_t>(r.get(v0)) < 0) r.set(v0, 0);
}

}  // namespace area10
