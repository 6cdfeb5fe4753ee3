// The area02 overlay's pop-up turret: its routines (area02's addresses), its state table and
// the effect definitions of its rise, all overlay data that comes into guest RAM with the code.
#pragma once

#include <cstdint>

// ---- overlay data ----
// Six words, the guest addresses of the cases of states 2 to 7 (word state - 2).
constexpr uint32_t gv_turret_state_table = 0x801440E8;
constexpr uint32_t turret_state_first = 2;
constexpr uint32_t turret_state_count = 6;
// Two variants of two 84-byte effect definitions in the format of res_emit_effect, emitted at
// the turret's home point during its rise: variant v's pair at gv_home_effect_defs + 168 v.
constexpr uint32_t gv_home_effect_defs = 0x80144418;
constexpr uint32_t home_effect_def_size = 84;
constexpr uint32_t home_effect_variant_size = 168;

// ---- the routines ----
constexpr uint32_t turret_model_setup = 0x8013FD8C;   // a0 actor: binds the four extra models, restarts the shots
constexpr uint32_t turret_home_effects = 0x8013FE00;  // a0 actor, a1 variant 0 or 1
constexpr uint32_t turret_rise_step = 0x8013FEE8;     // a0 actor: v0 = 1 once the rise is complete
constexpr uint32_t turret_record2 = 0x801400A4;       // a0 actor: places, steps and draws extra model 2
constexpr uint32_t turret_hit_test = 0x8014018C;      // a0 actor: v0 = 1 for a hit that counts
constexpr uint32_t turret_activation = 0x8014020C;    // a0 actor: event 1 raises or lowers
constexpr uint32_t turret_hit_response = 0x80140298;  // a0 actor: v0 = 1 when a counted hit was handled
constexpr uint32_t turret_marker = 0x801404A4;        // a0 actor, a1 flag: the marker above the turret
constexpr uint32_t turret_refire_delay = 0x801404EC;  // a0 actor: v0 = frames to the next shot
constexpr uint32_t turret_root = 0x801407DC;          // a0 actor: the kind's update routine

// The cases of the update routine, by state.
constexpr uint32_t turret_case_lowered_or_rising = 0x80140B80;  // 2
constexpr uint32_t turret_case_watching = 0x80140C04;           // 3
constexpr uint32_t turret_case_firing = 0x80140C9C;             // 4
constexpr uint32_t turret_case_recoiling = 0x80140948;          // 5
constexpr uint32_t turret_case_falling = 0x80140990;            // 6
constexpr uint32_t turret_case_wreck = 0x80140A3C;              // 7
