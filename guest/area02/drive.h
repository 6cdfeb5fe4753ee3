// area02's own guest data that the drive mode, the triangle particle pool and the
// effect-group burst read and write (overlay data, loaded with the code), and the fields of
// the pool's records as byte offsets. area12 carries the drive mode and the pool too; its
// addresses are given where its copies are instantiated.
#pragma once

#include <cstdint>

#include "guest/records.h"

// ---- the triangle particle pool: 64 records of 12 bytes, record i at +12 i ----
constexpr uint32_t gv_tri_particles = 0x80144858;
constexpr uint32_t tri_particle_count = 64;
struct tri_particle_rec {
    static constexpr uint32_t size = 12;
    static constexpr uint32_t pos = 0x00;          // s16 x, y, z (y grows downward)
    static constexpr uint32_t vel_y = 0x06;        // s16: added to y each pass, +3 per pass
    static constexpr uint32_t vel_x = 0x08;        // s8
    static constexpr uint32_t vel_z = 0x09;        // s8
    static constexpr uint32_t life = 0x0A;         // u8: passes left to draw, 0 = free
};

// ---- the effect-group burst ----
constexpr uint32_t gv_group_params = 0x80144608;   // parameter block handed to res_spawn_effect_group

// ---- the drive mode: mount points and aim vector in the motion model's space ----
constexpr uint32_t gv_drive_mounts = 0x80144610;   // two 8-byte points (s16 x, y, z, pad): kind 5, kind 4
constexpr uint32_t gv_drive_aim = 0x80144620;      // s16 x, y, z: direction of both launches

// ---- resident data the pool's burst hands to res_emit_effect ----
constexpr uint32_t rd_burst_effect = 0x800B1C7C;   // 84-byte effect definition; the second is 8 entries on
constexpr uint32_t rd_burst_effect_b = 0x800B1F1C;
