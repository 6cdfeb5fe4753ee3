// area07's shot pool, its shot model record and the routines that serve them (the launcher,
// the pool step routine the guardian's set-up registers, its burst, and the copies of
// area02's shot library it calls). The records are overlay data after the module's code:
// they come into guest RAM with the code, and nothing allocates or frees them.
#pragma once

#include <cstdint>

namespace area07 {

// ---- the shot pool: four shot_rec of 20 bytes, record i at gv_shots + 20 i; free while age is 0 ----
constexpr uint32_t gv_shots = 0x80141DF0;
constexpr uint32_t shot_count = 4;
struct shot_rec {
    static constexpr uint32_t size = 20;
    static constexpr int16_t pos = 0x00;           // s16 x, y, z (y grows downward)
    static constexpr int16_t vel = 0x06;           // s16 x, y, z: added to pos every step
    static constexpr int16_t age = 0x0C;           // s16: 0 = free, 1 when launched, +1 per step
    static constexpr int16_t owner = 0x0E;         // s16: index in gv_actor_table of the thrower
    static constexpr int16_t gravity = 0x10;       // s16: added to vel y every step
    static constexpr int16_t floor_query = 0x12;   // s16: non-zero = a floor burst may query the scene
};

// ---- the model records: 112-byte model_rec, record n at gv_model_records + 112 n ----
constexpr uint32_t gv_model_records = 0x80141E40;
constexpr uint32_t model_record_size = 112;
constexpr uint32_t shot_model_index = 3;
constexpr uint32_t gv_shot_model = gv_model_records + shot_model_index * model_record_size;  // 0x80141F90
constexpr int16_t shot_model_id = 0xA0;

// ---- the routines ----
constexpr uint32_t model_slot_setup = 0x8013D168;   // a0 source actor, a1 model_rec, a2 model id
constexpr uint32_t model_slot_draw = 0x8013D208;    // a0 record index of gv_model_records
constexpr uint32_t shot_find_free = 0x8013D2AC;     // v0 = highest free record index, or -1
constexpr uint32_t shot_launch = 0x8013D2E8;        // a0 thrower, a1 side, a2 rise, a3 forward, sp+16 aim, sp+20 floor query
constexpr uint32_t shot_floor_test = 0x8013D7CC;    // a0 record: v0 = 1 when below the floor
constexpr uint32_t shot_trail_fx = 0x8013D810;      // a0 point record: effect kind 4 there
constexpr uint32_t shot_burst_fx = 0x8013D850;      // a0 point record: effect kind 0x102 there
constexpr uint32_t shot_burst = 0x8013D890;         // a0 record, a1 floor flag: the shot ends
constexpr uint32_t shot_pool_step = 0x8013D974;     // registered: steps the live shots once
constexpr uint32_t shot_pool_start = 0x8013DB38;    // frees the pool, registers shot_pool_step

// u8: raises the range beyond which an arced shot flies twice as fast ((level + 6) x 512).
constexpr uint32_t gv_shot_range_level = 0x800E77F0;

}  // namespace area07
