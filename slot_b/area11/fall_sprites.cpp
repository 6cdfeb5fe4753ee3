// area11's falling-sprite renderer (slot_b/area10/fall_sprites.h) at 0x8013D15C, over the 32
// records at 0x801414F0 that its drip set-up fills; it resumes after the two matrix loads
// through the exports 0x8013D3C0 and 0x8013D3C8.
#include "slot_b/area10/fall_sprites.h"

namespace {
struct Sprites {
    static constexpr uint32_t code = 0x8013D15C;
    static constexpr uint32_t records = 0x801414F0;
};
}  // namespace

PSX_ROUTINE_USING(8013D15C, area10::fall_sprites<Sprites>, 8013D3C0, 8013D3C8)
