// area18's falling-sprite renderer (slot_b/area10/fall_sprites.h) at 0x8013E33C, over the 32
// records at 0x8013F3B0 that its drip set-up fills; it resumes after the two matrix loads
// through the exports 0x8013E5A0 and 0x8013E5A8.
#include "slot_b/area10/fall_sprites.h"

namespace {
struct Sprites {
    static constexpr uint32_t code = 0x8013E33C;
    static constexpr uint32_t records = 0x8013F3B0;
};
}  // namespace

PSX_ROUTINE_USING(8013E33C, area10::fall_sprites<Sprites>, 8013E5A0, 8013E5A8)
