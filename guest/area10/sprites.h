// area10's falling sprites, its stationary shooter with the follower that rides on it, and
// its two-position scenery mechanism: the routines' guest addresses and the overlay words
// they share.
#pragma once

#include <cstdint>

namespace area10 {

// The falling-sprite renderer (area11 carries it at the same address, area18 at 0x8013E33C).
constexpr uint32_t fall_sprite_draw = 0x8013D15C;
constexpr uint32_t area10_effect_recs = 0x80141350;   // 32 drip_rec of 32 bytes
constexpr uint32_t area10_effect_count = 0x80141750;  // u8: records in use

// The stationary shooter.
constexpr uint32_t shooter_sphere_step = 0x8013F790;
constexpr uint32_t shooter_fire_cue = 0x8013F878;
constexpr uint32_t shooter_enter_wreck = 0x8013F984;
constexpr uint32_t shooter_blast = 0x8013F9D4;
constexpr uint32_t shooter_take_hit = 0x8013FA50;
constexpr uint32_t shooter_event_check = 0x8013FB40;
constexpr uint32_t shooter_root = 0x8013FB7C;
constexpr uint32_t area10_shooter_state_table = 0x801411E0;   // 5 case addresses, by state - 1
constexpr uint32_t area10_shooter_blast_defs = 0x80141200;    // two effect definitions, 12 bytes apart
constexpr uint32_t area10_fire_signal = 0x80141868;           // u32: non-zero = fire

// The follower riding on a shooter (its marker routine 0x8013FEF8 is area04's source).
constexpr uint32_t follower_marker = 0x8013FEF8;
constexpr uint32_t follower_take_place = 0x8013FF44;
constexpr uint32_t follower_root = 0x8013FF9C;

// The two-position scenery mechanism's task handlers.
constexpr uint32_t mechanism_place = 0x80140C78;
constexpr uint32_t mechanism_step = 0x80140EF8;

}  // namespace area10
