// area09's 5-state kind, the roamer: a large actor that roams about its home point with a
// front collision body, flinches when that body is hit, charges with an attack sphere, slows
// down and roams again; after its third hit it roams until it faces half a turn away from
// its heading at that hit and then stays in a final animation loop. Its update routine, the
// state table in the overlay's data (5 words), its routines and the words of the overlay's
// data the kind shares between all its actors (one actor of the kind at a time).
#pragma once

#include <cstdint>

#include "guest/records.h"

namespace area09 {

// ---- the update routine (a0 = the roamer's actor_rec), once per frame, and its set-up ----
constexpr uint32_t roamer_root = 0x8013E40C;
constexpr uint32_t roamer_setup = 0x8013E320;
constexpr uint32_t roamer_end_step = 0x8013E7C0;     // the front body placed, then the return

// roamer_state_table: word state - 1 is the case of states 1..5.
constexpr uint32_t roamer_state_table = 0x80140ED0;
constexpr uint32_t roamer_state_count = 5;
constexpr uint32_t roamer_roam = 0x8013E4C0;         // 1
constexpr uint32_t roamer_flinch = 0x8013E518;       // 2
constexpr uint32_t roamer_charge = 0x8013E598;       // 3
constexpr uint32_t roamer_slow_down = 0x8013E61C;    // 4
constexpr uint32_t roamer_final = 0x8013E698;        // 5

// ---- the kind's routines (a0 = the actor) ----
constexpr uint32_t roamer_hit_reaction = 0x8013DDF8;    // a pending front-body hit: state 2
constexpr uint32_t roamer_place_body = 0x8013DE98;      // gv_front_body in front of the actor
constexpr uint32_t roamer_point_to_world = 0x8013DF3C;  // a1 = three s16, converted in place
constexpr uint32_t roamer_dust_puff = 0x8013DFC4;       // a1 = step 0..4, a2 = local x, a3 = local z
constexpr uint32_t roamer_footfall_dust = 0x8013E010;
constexpr uint32_t roamer_frame_cue = 0x8013E174;       // a1 / a2 = the frame offsets of sounds 172 / 173
constexpr uint32_t roamer_footsteps = 0x8013E1C4;
constexpr uint32_t roamer_attack_sphere = 0x8013E214;
constexpr uint32_t roamer_roam_step = 0x8013E284;
constexpr uint32_t roamer_event_reaction = 0x8013E2D8;  // event code 4: state 5

// ---- overlay data shared by the kind's actors ----
constexpr uint32_t gv_front_body_hit = 0x80141158;   // u32: non-zero = a hit on gv_front_body is pending
constexpr uint32_t gv_roam_radius = 0x8014115C;      // s32: radius of every movement call of the kind
constexpr uint32_t gv_turn_heading = 0x80141160;     // s32: the heading that ends state 1 after the last hit
constexpr uint32_t gv_front_body = 0x80141168;       // body_rec: the kind's front collision body

// ---- resident ----
// u8 of gv_area_vars: the debug display level; 2 or more shows the front body's volume.
constexpr uint32_t gv_volume_level = gv_area_vars + 5;

}  // namespace area09
