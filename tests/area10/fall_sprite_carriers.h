// The modules that carry the falling-sprite renderer, each with its drip set-up (the filler)
// and its 32 records (the count byte right after them), and the GTE control registers the
// renderer's tests set for the projection.
#pragma once

#include <cstdint>
#include <ostream>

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

constexpr uint32_t kFallEffectBlock = 0x80190000;   // the effect block the tests fill
constexpr uint32_t kFallOt0 = 0x800EC3D0;           // frame buffer 0's ordering table
constexpr uint8_t kGteOfx = 24, kGteOfy = 25, kGteH = 26;

}  // namespace psxhost
