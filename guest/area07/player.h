// The player's position words that area07's routines read directly (gv_player's actor_rec.pos,
// s32 x, y, z; y grows downward).
#pragma once

#include <cstdint>

#include "guest/records.h"

namespace area07 {

constexpr uint32_t gv_player_x = gv_player + actor_rec::pos;       // 0x800EC204
constexpr uint32_t gv_player_y = gv_player + actor_rec::pos + 4;   // 0x800EC208
constexpr uint32_t gv_player_z = gv_player + actor_rec::pos + 8;   // 0x800EC20C
static_assert(gv_player_y == 0x800EC208);

}  // namespace area07
