// The area02 overlay's shot pool and extra model records, and the routines of the small
// actor library that serve them (model slots, the shot pool with its per-frame routine, the
// shot launch, the front contact sphere and the periodic burst). The records are overlay
// data that comes into guest RAM with the code; nothing allocates or frees them.
#pragma once

#include <cstdint>

#include "guest/records.h"

// ---- the shot pool: four shot_rec, record i at gv_shots + 20 i; free while age is 0 ----
constexpr uint32_t gv_shots = 0x80144640;
constexpr uint32_t shot_count = 4;
struct shot_rec {
    static constexpr uint32_t size = 20;
    static constexpr uint32_t pos = 0x00;          // s16 x, y, z (y grows downward)
    static constexpr uint32_t vel = 0x06;          // s16 x, y, z: added to pos every frame
    static constexpr uint32_t age = 0x0C;          // u16 (tested as s16): 0 = free, +1 per frame
    static constexpr uint32_t owner = 0x0E;        // s16: index in gv_actor_table of the thrower
    static constexpr uint32_t gravity = 0x10;      // s16: added to vel y every frame
};

// ---- the extra model records: four model_rec of 112 bytes, record i at +112 i ----
constexpr uint32_t gv_extra_models = 0x80144690;
constexpr uint32_t extra_model_count = 4;
constexpr uint32_t extra_model_size = 112;
constexpr uint32_t gv_shot_model = gv_extra_models + 3 * extra_model_size;  // record 3: the shot

// ---- the routines (area02's addresses) ----
constexpr uint32_t extra_model_setup = 0x8013F4B0;  // a0 source actor, a1 model_rec, a2 model id
constexpr uint32_t extra_model_draw = 0x8013F550;   // a0 record index 0..3 of gv_extra_models
constexpr uint32_t shot_find_free = 0x8013F5F4;     // v0 = highest free record index, or -1
constexpr uint32_t shot_launch = 0x8013F630;        // a0 actor, a1 side, a2 height, a3 forward, sp+16 mode
constexpr uint32_t shot_floor_test = 0x8013FA7C;    // a0 record: v0 = 1 when below the floor
constexpr uint32_t shot_trail_fx = 0x8013FAC0;      // a0 point record: effect kind 4 there
constexpr uint32_t shot_end_fx = 0x8013FB00;        // a0 point record: effect kind 0x102 there
constexpr uint32_t shot_routine = 0x8013FB40;       // per-frame routine of the pool (registered)
constexpr uint32_t shot_pool_start = 0x8013FD48;    // frees the pool, registers shot_routine
constexpr uint32_t front_sphere_step = 0x80140578;  // a0 actor: the front contact sphere
constexpr uint32_t burst_step = 0x80140670;         // a0 actor: the periodic burst effect
