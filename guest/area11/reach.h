// area11's large actor: the overlay data of its reach and the values its reach, action and
// helper routines use (their addresses are in guest/area11/large_root.h with the kind's other
// routines).
#pragma once

#include <cstdint>

#include "guest/area11/large_root.h"
#include "guest/records.h"

namespace area11 {

// ---- overlay data ----
constexpr uint32_t gv_reach_tip = 0x801418F8;       // s16 x, y, z: the tip's position
constexpr uint32_t gv_reach_step = 0x801418FE;      // s16 x, y, z: the tip's travel per frame
constexpr int16_t reach_step_off = gv_reach_step - gv_reach_tip;

// ---- values ----
constexpr int16_t reach_kind = 17, first_reach_id = 215, second_reach_id = 217;   // the set-up's pose
constexpr int16_t blow_kind = 16, blow_id = 202, blow_second_id = 0;               // the close attack's
constexpr int16_t contact = 6;                       // res_actor_sphere_contact: touched
constexpr int16_t puff_count = 4;
constexpr uint32_t puff_colour = 0x645050;
constexpr int16_t sphere_drop = 128;                 // the strike sphere lies this far below its point
constexpr int16_t tip_radius = 120;                  // spread and radius at the tip
constexpr int16_t strike_base = 120;                 // strike radius 120 - 24 hit_count
constexpr int16_t aim_drop = 125;                    // the aim's origin lies this far below the midpoint
constexpr int16_t step_scale = 15, step_shift = 10;  // 4096 x 15 / 1024: a step of about 60

}  // namespace area11
