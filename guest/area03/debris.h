// area03's debris of a beaten drop-in actor: the overlay's table of seven fragments, each a
// model_rec the resident model routines draw, with the fragment's own motion fields behind
// the model words. One table serves every drop-in actor of the area: each defeat restarts
// all seven records. The records (their matrix pointers among the model words) are overlay
// data that comes into guest RAM with the code; nothing allocates them.
#pragma once

#include <cstdint>

namespace area03 {

constexpr uint32_t gv_debris = 0x80144688;          // 7 debris_rec, record i at +132 i
constexpr uint32_t debris_count = 7;
constexpr uint32_t debris_first_model = 150;        // fragment i shows model 150 + i
constexpr uint32_t gv_landing_fx = 0x80144118;      // 84-byte effect definition of the landing

struct debris_rec {
    static constexpr uint32_t size = 132;
    static constexpr uint32_t matrix = 0x14;       // u32: the fragment's matrix_rec (model word, read only)
    static constexpr uint32_t pos = 0x24;          // s32 x, y, z (y grows downward)
    static constexpr uint32_t model_5c = 0x5C;     // u16 model words, written at every burst
    static constexpr uint32_t model_60 = 0x60;     // s16
    static constexpr uint32_t model_62 = 0x62;     // s16
    static constexpr uint32_t model_64 = 0x64;     // s16: 4096 at every burst
    static constexpr uint32_t model_66 = 0x66;     // s16: 3 at every burst
    static constexpr uint32_t vel = 0x70;          // s16 x, y, z per frame
    static constexpr uint32_t spin = 0x76;         // s16 x, y, z: per-frame steps of the angles
    static constexpr uint32_t angles = 0x7C;       // s16 x, y, z rotation angles (4096 a turn)
    static constexpr uint32_t active = 0x82;       // s16: non-zero while in flight, 0 idle
};

// ---- the routines (area03's addresses) ----
constexpr uint32_t landing_burst = 0x8013E990;      // a0 actor: the landing effect above it
constexpr uint32_t debris_burst = 0x8013E9E0;       // a0 actor: starts the seven fragments around it
constexpr uint32_t debris_step = 0x8013ECCC;        // a0 actor: moves, lands and draws the fragments
constexpr uint32_t defeat_start = 0x8013F850;       // a0 actor: state 13, the burst, the 60-frame timer

}  // namespace area03
