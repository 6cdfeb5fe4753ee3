// area08's copy of area06's leaper (guest/area06/leaper.h), 0x17B8 bytes above area06's.
#pragma once

#include <cstdint>

namespace area08 {
constexpr uint32_t leaper_launch = 0x8013E7B8;
constexpr uint32_t leaper_update = 0x8013ECD4;
constexpr uint32_t leaper_state_table = 0x80141060;       // five u32 pcs, word state - 1
constexpr uint32_t leaper_landing_effect = 0x8014117C;    // 84-byte effect definition
}  // namespace area08
