// area09's own routines and data of its 8-state kind, the charger: it walks a route, sights the
// player, charges, brakes, recovers and strikes.
#pragma once

#include <cstdint>

namespace area09 {

// ---- routines ----
constexpr uint32_t charger_burst = 0x8013D040;        // a0 actor: the destruction burst
constexpr uint32_t charger_hook = 0x8013D1B0;         // empty hook, called every frame
constexpr uint32_t charger_body_sphere = 0x8013D1B8;  // a0 actor: radius 300 at the first attached object
constexpr uint32_t charger_horn_sphere = 0x8013D208;  // a0 actor, a1 radius: at the second attached object
constexpr uint32_t charger_contact = 0x8013D260;      // a0 actor: the contact step
constexpr uint32_t charger_strike_spheres = 0x8013D468;  // a0 actor
constexpr uint32_t charger_cues = 0x8013D5A4;         // a0 actor: footfall cues
constexpr uint32_t charger_view_test = 0x8013D648;    // a0 actor, a1 distance, a2 second test: v0 bits
constexpr uint32_t charger_charge_step = 0x8013D6C4;  // a0 actor, a1 motion, a2 range, a3 flag: v0 area
constexpr uint32_t charger_turn = 0x8013D730;         // a0 actor, a1 away flag
constexpr uint32_t charger_turn_call = 0x8013D7B4;    // a0 actor, a1 away flag: charger_turn
constexpr uint32_t charger_alert = 0x8013D7D4;        // a0 actor: state 2, animation 2, sound 174
constexpr uint32_t charger_stop = 0x8013D80C;         // a0 actor: state 4 (braking), animation 8
constexpr uint32_t charger_sighting = 0x8013D8AC;     // a0 actor
constexpr uint32_t charger_setup = 0x8013D95C;        // a0 actor
constexpr uint32_t charger_update = 0x8013DA44;       // a0 actor: the kind's update routine
constexpr uint32_t charger_end_step = 0x8013DDD4;     // the update routine's end step

// The update routine's cases (the state table's words).
constexpr uint32_t charger_walk = 0x8013DAF4;         // state 1
constexpr uint32_t charger_alert_case = 0x8013DBA8;   // state 2
constexpr uint32_t charger_charge = 0x8013DBEC;       // state 3
constexpr uint32_t charger_braking = 0x8013DC40;      // state 4
constexpr uint32_t charger_recovery = 0x8013DD14;     // state 5
constexpr uint32_t charger_about_turn = 0x8013DB34;   // state 6
constexpr uint32_t charger_strike = 0x8013DD8C;       // state 8

// ---- the overlay's data ----
constexpr uint32_t charger_state_table = 0x80140EB0;  // eight u32 pcs, word state - 1
constexpr uint32_t charger_state_count = 8;
constexpr uint32_t charger_burst_effect = 0x80141064; // effect definition of the burst's first emit
constexpr uint32_t gv_setup_word = 0x80141150;        // u32: cleared by the set-up, read by no routine
constexpr uint32_t gv_burst_flag = 0x80141154;        // u32: a burst waits for a recovery to end

// ---- resident data ----
constexpr uint32_t charger_spray_effect = 0x800B1CD0; // effect definition of the burst's last emit

}  // namespace area09
