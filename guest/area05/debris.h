// area05's debris pool: 64 spinning quads of 36 bytes in the overlay's data (loaded with the
// code), filled by the attached parts of the pushing object and stepped and drawn by the
// registered debris routine 0x8013E1E0, which the pushing object's set-up registers after
// emptying the pool.
#pragma once

#include <cstdint>

namespace area05 {

constexpr uint32_t gv_debris_pool = 0x80142860;    // 64 debris_rec of 36 bytes (ends at 0x80143160)
constexpr uint32_t debris_count = 64;
constexpr uint32_t debris_size = 36;

struct debris_rec {
    static constexpr uint32_t active = 0x00;   // u8: 1 in use, 0 free
    static constexpr uint32_t age = 0x01;      // u8: +1 at every step of the debris routine
    static constexpr uint32_t floor = 0x02;    // s16: the record ends once its y is greater
    static constexpr uint32_t pos = 0x04;      // s16 x, y, z (y grows downward) and a pad halfword
    static constexpr uint32_t vel = 0x0C;      // s16 x, y, z per frame and a pad halfword
    static constexpr uint32_t angle = 0x14;    // s16 x, y, z rotation (4096 a turn, kept 0..4095)
    static constexpr uint32_t spin = 0x1C;     // s16 x, y, z: added to the angles each frame
};

// The quad's four model-space corners (8 bytes each: s16 x, y, z and a pad), overlay data.
constexpr uint32_t spin_quad_verts = 0x801426D8;

// ---- the routines ----
constexpr uint32_t debris_clear = 0x8013DF48;     // no arguments: every record free
constexpr uint32_t debris_add = 0x8013DF6C;       // a0 point, a1 velocity, a2 floor: one record
constexpr uint32_t debris_add_burst = 0x8013E068; // a0 point, a1 floor: up to 20 records
constexpr uint32_t debris_routine = 0x8013E1E0;   // registered: steps and draws every record

}  // namespace area05
