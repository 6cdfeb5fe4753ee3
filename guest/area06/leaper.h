// area06's leaper: its routines and the two words of the overlay's data they read.
#pragma once

#include <cstdint>

namespace area06 {
constexpr uint32_t leaper_launch = 0x8013D000;        // the leap's velocities and cry
constexpr uint32_t leaper_add_sphere = 0x8013D0EC;    // the frame's contact sphere
constexpr uint32_t leaper_landing_cue = 0x8013D144;   // ground effect and cry at first + 31
constexpr uint32_t leaper_leap_window = 0x8013D1E0;   // 0 while the frame lies in first + 9 .. + 31
constexpr uint32_t leaper_player_near = 0x8013D210;   // the player within range_b of home
constexpr uint32_t leaper_at_home = 0x8013D240;       // within 17 units of home
constexpr uint32_t leaper_snap_home = 0x8013D27C;     // set onto home with the player away
constexpr uint32_t leaper_leap_step = 0x8013D2D0;     // the leap handler's frame
constexpr uint32_t leaper_contact_motion = 0x8013D430;
constexpr uint32_t leaper_body_height = 0x8013D474;
constexpr uint32_t leaper_reaction = 0x8013D4B4;      // link kind 11: animation 5
constexpr uint32_t leaper_update = 0x8013D51C;        // the kind's update routine

constexpr uint32_t gv_leaper_state_table = 0x801417D0;    // five u32 pcs, word state - 1
constexpr uint32_t gv_leaper_landing_effect = 0x80141850; // 84-byte effect definition
}  // namespace area06
