// area05's variant-switching (two-form) object and its home-height flyer: the guest addresses
// of their routines.
#pragma once

#include <cstdint>

namespace area05 {

// ---- the two-form object ----
constexpr uint32_t variant_set = 0x8013D080;      // a0 actor, a1 variant: the form and its animation
constexpr uint32_t variant_reactions = 0x8013D0EC; // a0 actor: which cause starts which variant
constexpr uint32_t variant_setup = 0x8013D274;    // a0 actor: the kind's one-time set-up
constexpr uint32_t variant_root = 0x8013D300;     // the update routine
// ---- the home-height flyer ----
constexpr uint32_t home_flyer_pull = 0x8013DE24;  // a0 actor, a1 target, a2 limit: vel y toward the target
constexpr uint32_t home_flyer_root = 0x8013DE78;  // the update routine

}  // namespace area05
