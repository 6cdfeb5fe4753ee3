// area09's swooping catcher, leaping burst actor, event-driven actor, anchor camera, scene-entry
// sound cue and input-level test: their routine addresses and the overlay data they read.
#pragma once

#include <cstdint>

namespace area09 {
// the input-level test (area05's, above 400)
constexpr uint32_t level_test = 0x8013D000;

// the swooping catcher: its sensing and motion routines, the per-frame tail, the update routine
constexpr uint32_t catcher_cue = 0x8013F100;          // sound 178 at first frame + 5
constexpr uint32_t catcher_circle = 0x8013F144;       // circling step
constexpr uint32_t catcher_sighting = 0x8013F26C;     // sighting test
constexpr uint32_t catcher_grip_point = 0x8013F300;   // grip point into a1 (leaf)
constexpr uint32_t catcher_grip_sphere = 0x8013F368;  // sphere of radius 200 at the grip point
constexpr uint32_t catcher_catch_box = 0x8013F3A4;    // v0 = 1 with the player in the catch box
constexpr uint32_t catcher_swoop = 0x8013F484;        // swoop step
constexpr uint32_t catcher_tail = 0x8013F5FC;         // release and grip sphere
constexpr uint32_t catcher_update = 0x8013F694;
constexpr uint32_t area09_catcher_state_table = 0x80140EE8;  // eight u32 case pcs, word state - 1

// the event-driven animated actor
constexpr uint32_t event_actor_update = 0x8013FA24;

// the leaping burst actor and its data
constexpr uint32_t proximity_cue = 0x8013FC44;        // (actor, sound) for a player within 0xA00
constexpr uint32_t leap_update = 0x8013FC98;
constexpr uint32_t area09_leap_landing_def = 0x80140F10;     // 84-byte effect definition
constexpr uint32_t area09_leap_burst_params = 0x80141058;    // parameter block of the effect groups
constexpr uint32_t leap_resident_def = 0x800B1F1C;    // the resident effect definition after it

// the camera controller and the scene-entry sound cue task
constexpr uint32_t anchor_camera = 0x80140B0C;
constexpr uint32_t scene_cue_task = 0x80140E40;
}  // namespace area09
