// area04's two debris pools (overlay data, loaded with the code): pool A (20 records of 136
// bytes, the falling breakable actor's fragments) and pool B (16 records of 132 bytes, the
// falling weight's). A record is a resident model instance (model_rec) with the fragment's
// own motion words behind it; pool B's records end with the life byte.
#pragma once

#include <cstdint>

#include "guest/area04/records.h"

namespace area04 {

constexpr uint32_t debris_a_count = 20;
constexpr uint32_t debris_a_size = 136;
constexpr uint32_t debris_b_count = 16;
constexpr uint32_t debris_b_size = 132;

struct debris_rec {
    static constexpr uint32_t matrix = 0x14;       // u32: the record's matrix_rec (model word, read only)
    static constexpr uint32_t pos = 0x24;          // s32 x, y, z (y grows downward)
    static constexpr uint32_t anim_frame = 0x5C;   // u16 model frame
    static constexpr uint32_t dir = 0x60;          // s16 x, y, z model vector (4.12)
    static constexpr uint32_t model_mode = 0x66;   // s16 model word
    static constexpr uint32_t vel = 0x70;          // s16 x, y, z per frame
    static constexpr uint32_t spin = 0x76;         // s16 x, y, z: added to the angles each frame
    static constexpr uint32_t angles = 0x7C;       // s16 x, y, z rotation (4096 a turn)
    static constexpr uint32_t owner_byte = 0x82;   // u8: the bursting actor's byte +0xCB
    static constexpr uint32_t life = 0x83;         // u8: frames left, 0 = idle
    static constexpr uint32_t floor = 0x84;        // s16 (pool A only): the fragment's floor level
    static constexpr uint32_t scale = 0x86;        // s16 (pool A only): uniform scale, 4.12
};

constexpr int32_t debris_b_floor = -2560;          // pool B's floor level for every record

// ---- the routines ----
constexpr uint32_t debris_a_walker = 0x8013DE2C;   // registered: runs pool A once per frame
constexpr uint32_t debris_b_setup = 0x8013F78C;    // a0 weight: pool B's models and burst, registers its walker
constexpr uint32_t debris_b_walker = 0x8013FAB8;   // registered: runs pool B once per frame
constexpr uint32_t weight_debris = 0x8013FC78;     // a0 weight: the burst, motion mode 2, sound 182

}  // namespace area04
