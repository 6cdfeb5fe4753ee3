// The region program's down-state handler (region_main, guest 0x80105598..0x801067F7): what a
// knocked-down fighter does every frame while region_player_rec.frame is not 0 - the fall, the
// lying body kept inside the ring with its get-up animations, and the collapse after a
// count-out; the values it works with.
#pragma once

#include <cstdint>

#include "guest/region/vector.h"

namespace region {

constexpr uint32_t rg_down_state = 0x80105598;         // a0 = record (frame not 0)

// The vector lengths it calls are named in vector.h.

// region_player_rec.frame: 660 at the knock-down; 601 and more the fall, 600 to 1 lying.
constexpr int16_t down_fall_last = 601;

// region_player_rec.flags bits of the count-out.
namespace down_flag {
constexpr uint16_t counted_out = 0x10;                 // set by the recovery pass at the count-out
constexpr uint16_t collapse_started = 0x40;            // the collapse animation is playing
constexpr uint16_t collapse_sounded = 0x20;            // its sound has been played
}  // namespace down_flag

// Animations of gv_anim_table the handler plays.
namespace down_anim {
constexpr uint32_t lying = 1;                          // the fall; the collapse from the lying loop
constexpr uint32_t loop = 2;                           // lying while far from getting up
constexpr uint32_t rise_a = 4, rise_b = 5;             // first part of getting up (by down_depth_at_fall)
constexpr uint32_t rise_end = 6;                       // second part; its last frame is held
constexpr uint32_t collapse_a = 7;                     // counted out after rise_a or rise_b
constexpr uint32_t collapse_b = 8;                     // counted out after rise_end
}  // namespace down_anim
constexpr int16_t rise_b_depth = 17000;                // down_depth_at_fall from which rise_b plays
constexpr uint32_t collapse_sound = 12;                // game sound of the held collapse
constexpr int16_t collapse_step = 96;                  // anim_pos per counted-out frame
constexpr int16_t rise_hold = 8;                       // frames of 128 held at the end of rise_end
constexpr int16_t rise_short = 1024;                   // s below this: rise_end's last position

// The ring the lying body stays in: -340..340 of world x and z.
constexpr int16_t ring_edge = 340;

// The cycle step: rate eased toward down_depth >> 6 held to 64..256.
constexpr int16_t cycle_rate_min = 64, cycle_rate_max = 256;

// The fall.
constexpr int16_t fall_gravity = 16;                   // per frame into every falling velocity's y
constexpr int16_t fall_speed_gain = 32;
constexpr int16_t bounce_base = 4;                     // a bounce leaves 4 - (v >> 1), at most 0
constexpr int16_t hip_angle = 96;                      // pose[2].x eases to 96, pose[3].x to -96
constexpr int16_t hip_spread = 128;                    // pose[2].z and pose[3].z ease to 128
constexpr int16_t hips_folded = -31;                   // pose[2].y + pose[3].y below: the bounce
constexpr int16_t hip_fold_limit = -16;
constexpr int16_t k_limit = 128;                       // joint 5's share of sway.y, of 128
constexpr int16_t swing_floor = 16;                    // swing vectors stay above pose[1].y - 16
constexpr int16_t limb_length = 128;                   // entries 8, 9, 12, 13 held to this length
constexpr int16_t link_offset = 32;                    // pose[10].z = pose[12].z + 32 (11 by 13)
constexpr int16_t limb_rest = 256;                     // 14.x, 15.x, 14.z ease to -256, 15.z to +256

}  // namespace region
