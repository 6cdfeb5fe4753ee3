// area15's own words that its rider (actor B), its dropper (actor C) and its scene tasks use
// (slot_b/area15/rider*.cpp, dropper.cpp, *_task*.cpp).
#pragma once

#include <cstdint>

#include "guest/area15/actor_a.h"

namespace area15_riders {
// The rider's and its shot routine's entries.
constexpr uint32_t rider_place = 0x8013DED0;       // a0 = actor: pos := the carried body's, y - 50
constexpr uint32_t rider_marker = 0x8013DEFC;      // a0 = actor, a1 = variant flag
constexpr uint32_t rider_shot = 0x8013DF80;        // a0 = actor: the shot step
constexpr uint32_t rider_update = 0x8013E174;
constexpr uint32_t dropper_update = 0x8013ED00;

// The large actor's collision body that the rider sits on (body_rec in the overlay's data,
// actor A's): only its s32 x, y, z are read here.
using area15::gv_area15_body;
// The effect definition the dropper's landing burst is emitted with.
constexpr uint32_t dropper_burst_def = 0x80140AC8;

// s16 handle of the level follower's continuing sound 0x7F, one for every task it runs.
constexpr uint32_t level_sound_handle = 0x80141B3C;
}  // namespace area15_riders

namespace area15_riders {
// The falling-flake renderer's words: 230 eight-byte flake records (s16 x, y, z offsets from
// the centre point, s8 live byte, u8 fall bonus), then the drift request (s16 x, z; -3: none).
constexpr uint32_t flake_renderer = 0x8013F678;
constexpr uint32_t gv_area15_flakes = 0x80141408;
constexpr uint32_t flake_count = 230;
constexpr uint32_t gv_area15_drift = 0x80141B38;

// One flake of gv_area15_flakes.
namespace area15_flake_rec {
constexpr int16_t x = 0, y = 2, z = 4;  // s16 offsets from the centre point (y grows downward)
constexpr int16_t live = 6;             // s8: 0 = free; the renderer writes 1 when it places it
constexpr int16_t bonus = 7;            // u8 0..15: units a frame it falls faster than the rest
constexpr uint32_t size = 8;
}  // namespace area15_flake_rec
}  // namespace area15_riders
