// area05's parameter block of res_spawn_effect_group (overlay data), handed over by the
// challenge object's bursts and by the pushing object and its parts alike.
#pragma once

#include <cstdint>

namespace area05 {

constexpr uint32_t effect_group_params = 0x801426C0;

}  // namespace area05
