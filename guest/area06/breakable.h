// area06's breakable moving object (update routine 0x8013DD40) and the debris pool it bursts
// into: 16 fragment records of 136 bytes in the overlay's data (loaded with the code), set up
// and registered by 0x8013D804, filled by the burst 0x8013D89C and moved and drawn once per
// frame by the registered routine 0x8013DB40.
#pragma once

#include <cstdint>

namespace area06 {

constexpr uint32_t gv_debris_pool = 0x80141950;   // 16 debris_rec of 136 bytes (ends at 0x801421CF)
constexpr uint32_t debris_count = 16;
constexpr uint32_t debris_size = 136;

// A fragment: a resident model instance (model_rec) with its motion words behind it.
struct debris_rec {
    static constexpr uint32_t matrix = 0x14;       // u32: the record's matrix_rec (model word, read only)
    static constexpr uint32_t pos = 0x24;          // s32 x, y, z (y grows downward)
    static constexpr uint32_t anim_frame = 0x5C;   // u16 model frame, 0 at pool set-up
    static constexpr uint32_t dir = 0x60;          // s16 x, y, z model vector (4.12): 0, 0, 0x1000
    static constexpr uint32_t model_mode = 0x66;   // s16 model word: 3
    static constexpr uint32_t vel = 0x70;          // s16 x, y, z per frame
    static constexpr uint32_t spin = 0x76;         // s16 x, y, z: added to the angles each frame
    static constexpr uint32_t angle = 0x7C;        // s16 x, y, z rotation (4096 a turn)
    static constexpr uint32_t tag = 0x82;          // u8: the bursting actor's byte +0xCB
    static constexpr uint32_t life = 0x83;         // u8: frames left, 0 = idle
    static constexpr uint32_t scale = 0x84;        // s16: uniform scale, 4.12
    static constexpr uint32_t floor_y = 0x86;      // s16: the fragment bounces once its y is greater
};

constexpr uint32_t debris_model = 0x40;            // every fragment's model
constexpr uint8_t debris_life = 30;                // frames a fragment of a burst lives

// ---- the routines ----
constexpr uint32_t debris_setup = 0x8013D804;      // no arguments: registers the draw routine, models the pool once
constexpr uint32_t debris_burst = 0x8013D89C;      // a0 actor: all 16 records thrown around it
constexpr uint32_t debris_routine = 0x8013DB40;    // registered: moves and draws every live record
constexpr uint32_t breakable_update = 0x8013DD40;  // a0 actor: the breakable object's update routine

}  // namespace area06
