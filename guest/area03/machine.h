// Guest words of area03's orbiting sphere and triggered machine, and of the looping-sound
// pair those kinds and the drop-in actor use: the routines' addresses in area03.
#pragma once

#include <cstdint>

// ---- the orbiting sphere ----
constexpr uint32_t orbit_sphere_root = 0x8013E340;      // update routine (a0 = actor)

// ---- the triggered machine ----
constexpr uint32_t machine_root = 0x8013E774;           // update routine (a0 = actor)
constexpr uint32_t machine_loop_start = 0x8013E674;     // starts the looping sound 0x705D
constexpr uint32_t machine_loop_stop = 0x8013E6B4;      // stops it, sound := -1
constexpr uint32_t machine_run_effect = 0x8013E6F8;     // res_spawn_effect_b at the position

// ---- the drop-in actor's looping sound: the same pair, the start taking its code ----
constexpr uint32_t dropin_loop_start = 0x8013F170;      // a1 = low sound id (OR 0x7000)
constexpr uint32_t dropin_loop_stop = 0x8013F1B0;

// The kinds' values the resident program sees.
constexpr uint32_t machine_loop_code = 0x705D;          // looping sound of the machine
constexpr uint32_t loop_sound_range = 0x1000;
