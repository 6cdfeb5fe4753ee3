// area15's copy of area06's leaper (guest/area06/leaper.h), 0x14FC bytes above area06's.
#pragma once

#include <cstdint>

namespace area15 {
constexpr uint32_t leaper_launch = 0x8013E4FC;
constexpr uint32_t leaper_update = 0x8013EA18;
constexpr uint32_t leaper_state_table = 0x80140990;       // five u32 pcs, word state - 1
constexpr uint32_t leaper_landing_effect = 0x80140A74;    // 84-byte effect definition
}  // namespace area15
