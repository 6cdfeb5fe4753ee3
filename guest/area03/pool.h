// area03's bouncing particle pool (also carried by area16 and setpiece4 with their own pool
// addresses) and the guest constants of the actor effect emitters.
#pragma once

#include <cstdint>

// ---- the bouncing particle pool: 16 records of 12 bytes, record 0 at the lowest address ----
constexpr uint32_t gv_bounce_particles = 0x80144590;
constexpr uint32_t bounce_particle_count = 16;
struct bounce_particle_rec {
    static constexpr uint32_t size = 12;
    static constexpr uint32_t x = 0x0;             // s16 world position
    static constexpr uint32_t y = 0x2;             // s16 (y grows downward)
    static constexpr uint32_t z = 0x4;             // s16
    static constexpr uint32_t floor_y = 0x6;       // s16: floor under the spawn point; contact when y is greater
    static constexpr uint32_t vel_x = 0x8;         // s8: added to x every frame
    static constexpr uint32_t vel_y = 0x9;         // s8: added to y, then raised by 4 (gravity)
    static constexpr uint32_t vel_z = 0xA;         // s8
    static constexpr uint32_t life = 0xB;          // u8: frames left, 0 = free
};

// Effect kinds and sounds the pool and the emitters start.
constexpr uint32_t bounce_burst_effect = 274;      // res_spawn_effect at the burst point
constexpr uint32_t bounce_floor_effect = 4;        // res_spawn_effect at a floor contact
constexpr uint32_t bounce_floor_sound = 103;       // res_play_sound, one contact in four
