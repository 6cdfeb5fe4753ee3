// The area01 overlay keeps its tables, pools and work words in its own guest data, which
// follows the code and comes into guest RAM with it. These are their fixed guest addresses
// and the fields of the overlay's own records as byte offsets. Nothing is allocated: the
// pools live as long as the overlay is loaded (the effect pool lies in the unused tail of
// the resident actor table, placed there by its set-up).
#pragma once

#include <cstdint>

#include "guest/records.h"

// ---- jump tables of the state machines (guest addresses of the state blocks) ----
constexpr uint32_t ov_main_state_table = 0x801448D0;   // 13 u32: states 1..13 of the main actor
constexpr uint32_t main_state_count = 13;
constexpr uint32_t ov_large_state_table = 0x80144908;  // 11 u32: states 1..11 of the large actor
constexpr uint32_t large_state_count = 11;
constexpr uint32_t ov_exit_step_table = 0x80144938;    // 6 u32: steps 0..5 of the scene-exit task
constexpr uint32_t exit_step_count = 6;

// ---- the effect pool ----
constexpr uint32_t ov_fx_routines = 0x80144950;        // u32 per fx_rec.kind: the kind's routine
constexpr uint32_t ov_fx_count = 0x80144F30;           // s32: records in the pool, 0..32
constexpr uint32_t ov_fx_pool = 0x80144F34;            // u32: guest address of record 0
constexpr uint32_t fx_pool_max = 32;
// fx_rec: one effect record (20 bytes), record i at ov_fx_pool + 20 i.
struct fx_rec {
    static constexpr uint32_t size = 20;
    static constexpr uint32_t vec_a = 0x00;        // s16 x, y, z and a spare halfword
    static constexpr uint32_t vec_b = 0x08;        // s16 x, y, z and a spare halfword
    static constexpr uint32_t life = 0x10;         // s8: walker calls left, 0 = free
    static constexpr uint32_t partner = 0x11;      // u8: index of the record a ribbon joins
    static constexpr uint32_t owner = 0x12;        // s8: owner's index in the actor table, -1 = none
    static constexpr uint32_t kind = 0x13;         // s8: index into ov_fx_routines
};

// ---- the main actor's defeat debris ----
constexpr uint32_t ov_debris_angles = 0x8014495C;      // 7 s32: launch direction per record, 4096 a turn
constexpr uint32_t ov_debris_burst_params = 0x801449D4;  // parameters of the landing's effect group (kind 200)
constexpr uint32_t ov_debris_pool = 0x80144F38;        // 7 debris_rec (model_rec layout)
constexpr uint32_t debris_count = 7;
struct debris_rec {
    static constexpr uint32_t size = 120;
    static constexpr uint32_t matrix = 0x14;       // u32: the matrix res_make_model_matrix_b fills
    static constexpr uint32_t aux_point = 0x1C;    // s16 x, y, z: point of the landing and trail effects
    static constexpr uint32_t pos = 0x24;          // s32 x, y, z
    static constexpr uint32_t frame = 0x5C;        // u16
    static constexpr uint32_t dir = 0x60;          // s16 x 4: rotation vector, the actor's +0x60..+0x67
    static constexpr uint32_t vel = 0x70;          // s16 x, y, z per frame
    static constexpr uint32_t bounce = 0x76;       // s16: ground contacts so far; 2 = over
};

// ---- the falling object's shards ----
constexpr uint32_t ov_shard_pool = 0x80145280;         // 20 shard_rec of 136 bytes
constexpr uint32_t shard_count = 20;
// shard_rec: a model_rec (drawn by the resident model routines) with the shard's own fields
// behind it, record i at ov_shard_pool + 136 i.
struct shard_rec {
    static constexpr uint32_t size = 136;
    static constexpr uint32_t matrix = 0x14;       // u32: the record's matrix_rec (model_rec)
    static constexpr uint32_t pos = 0x24;          // s32 x, y, z (model_rec)
    static constexpr uint32_t model_5c = 0x5C;     // s16 model words, written at registration
    static constexpr uint32_t model_60 = 0x60;
    static constexpr uint32_t model_62 = 0x62;
    static constexpr uint32_t model_64 = 0x64;
    static constexpr uint32_t model_66 = 0x66;
    static constexpr uint32_t vel = 0x70;          // s16 x, y, z: units per frame
    static constexpr uint32_t spin = 0x76;         // s16 x, y, z: angle steps per frame
    static constexpr uint32_t angle = 0x7C;        // s16 x, y, z: rotation, 4096 per turn
    static constexpr uint32_t tag = 0x82;          // u8: the bursting actor's index
    static constexpr uint32_t life = 0x83;         // u8: frames left, 0 = not drawn
    static constexpr uint32_t base_height = 0x84;  // s16: the actor's pos y - 50
    static constexpr uint32_t scale = 0x86;        // s16: uniform scale, 4.12
};

// ---- the large actor's work words, shared by every actor of that kind, and the area data
// that the other kinds read (0x80145D20..0x80145D3B) ----
constexpr uint32_t ov_phase = 0x80145D20;              // u32: 0 off, 1 on, 2 raised
constexpr uint32_t ov_charge_timer = 0x80145D24;       // s32: countdown of the charge
constexpr uint32_t ov_hit_flag = 0x80145D28;           // u32
constexpr uint32_t ov_effect_point = 0x80145D30;       // s16 x, y, z
constexpr uint32_t ov_charged_flag = 0x80145D38;       // u32

// ---- the point-pair actors' rows, one per actor of that kind, row n at + 16 n ----
constexpr uint32_t ov_point_pairs = 0x80145D40;
struct point_pair_rec {
    static constexpr uint32_t size = 16;
    static constexpr uint32_t source = 0x00;       // s16 x, y, z: the actor's point, lifted by 300
    static constexpr uint32_t target = 0x08;       // s16 x, y, z: drawn at every burst
};
