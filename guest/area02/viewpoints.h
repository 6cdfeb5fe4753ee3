// area02's words of the viewpoint routines: the module data the player vector copy fills.
#pragma once

#include <cstdint>

// 8 bytes: the player's actor_rec.work_vec and the halfword after it, copied by the player
// vector copy routine; nothing in the module reads it back.
constexpr uint32_t gv_a02_player_vec_copy = 0x80144638;
