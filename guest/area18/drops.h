// area18's own words: the zone actor kind, the drop field and the effect-group spawner.
#pragma once

#include <cstdint>

#include "guest/records.h"

namespace area18 {

// ---- the zone actor kind (0x8013D000..0x8013D660) ----
constexpr uint32_t zone_random_effect = 0x8013D000;  // a0 = actor: 1 call in 64 an effect behind it
constexpr uint32_t zone_cycle_value = 0x8013D0B0;    // a0 = actor, a1 = upper, a2 = lower: v0 swelling value
constexpr uint32_t zone_entry_test = 0x8013D1C4;     // v0 1 when the player is inside the entry cylinder
constexpr uint32_t zone_exit_test = 0x8013D224;      // v0 1 when the player is outside the exit cylinder
constexpr uint32_t zone_reaction = 0x8013D294;       // a0 = actor: mode change and reaction animation
constexpr uint32_t zone_point_update = 0x8013D3B8;   // a0 = actor: the zone point behind it
constexpr uint32_t zone_contact_sphere = 0x8013D430; // a0 = actor: the sphere ahead of it
constexpr uint32_t zone_actor_update = 0x8013D518;   // a0 = actor: the kind's update routine

// The one zone point of every actor of the kind (s16 x, y, z), written before its tests read it.
constexpr uint32_t zone_point = gv_platform_point;   // 0x800E77A8
constexpr uint32_t player_height = gv_player + actor_rec::pos + 4;  // s32 0x800EC208
constexpr uint32_t zone_effect_def = 0x8013F1C0;     // 84-byte effect definition
constexpr int16_t zone_mode_bit = 1;                 // actor_rec.flags bit 0: the player is in the zone
constexpr int16_t zone_reaction_sound = 173;

// ---- the drop field (0x8013E950) ----
constexpr uint32_t drop_renderer = 0x8013E950;
constexpr uint32_t drop_field = 0x8013F7B8;          // 230 drop_rec
constexpr uint32_t drop_count = 230;
constexpr uint32_t drop_drift = 0x8013FEE8;          // s16 x drift, s16 z drift (0x8013FEEA)
struct drop_rec {
    static constexpr uint32_t size = 8;
    static constexpr uint32_t x = 0;               // s16 offsets from the anchor
    static constexpr uint32_t y = 2;
    static constexpr uint32_t z = 4;
    static constexpr uint32_t state = 6;           // s8: 0 free, 1 falling, 2 landed, 3-4 splash, 5 over
    static constexpr uint32_t speed = 7;           // u8: fall per call
};
// Scratchpad work area of one call.
constexpr uint32_t drop_sx = 0x1F800008;             // u32 SX
constexpr uint32_t drop_sy = 0x1F80000C;             // s32 SY
constexpr uint32_t drop_otz = 0x1F800010;            // s32 SZ3 >> 2
constexpr uint32_t drop_sxy = 0x1F800014;            // SXY2 of the drop
constexpr uint32_t drop_trail_sxy = 0x1F800018;      // SXY2 of the streak's trailing point
constexpr uint32_t drop_seed_a = 0x1F80001C;         // working copy of gv_rand_seed
constexpr uint32_t drop_seed_b = 0x1F80001E;         // working copy of gv_rand_seed2
constexpr uint32_t drop_vec = 0x1F800020;            // s16 x, y, z: view direction, then GTE input
constexpr uint32_t drop_anchor = 0x1F800028;         // s16 x, y, z: eye copy, then the anchor
constexpr int16_t splash_high = -2061, splash_low = -2573;

// ---- the effect-group spawner (0x8013F0C0) ----
constexpr uint32_t group_spawner = 0x8013F0C0;
constexpr uint32_t effect_group_params = 0x8013F248;
constexpr int16_t spawner_group_kind = 200;

}  // namespace area18
