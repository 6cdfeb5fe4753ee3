// The modules that carry the falling-sprite renderer, each with its drip set-up (the filler)
// and its 32 records (the count byte right after them); the effect block and the projection
// the renderer's tests draw through are tests/support/drip_draw.h's.
#pragma once

#include <cstdint>
#include <ostream>

#include "tests/support/drip_draw.h"

namespace psxhost {

struct FallSpriteCarrier {
    const char* module;
    uint32_t code, filler, records;
};
inline const FallSpriteCarrier kFallSpriteCarriers[] = {
    {"area10", 0x8013D15C, 0x8013D000, 0x80141350},
    {"area11", 0x8013D15C, 0x8013D000, 0x801414F0},
    {"area18", 0x8013E33C, 0x8013E1E0, 0x8013F3B0},
};
inline void PrintTo(const FallSpriteCarrier& c, std::ostream* os) { *os << c.module; }

}  // namespace psxhost
