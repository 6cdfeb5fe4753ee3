// Guest data and records of the area01 overlay (guest 0x8013D000 and up): its tables,
// pools and work words, loaded with the overlay's code; the routines reach them through
// guest memory and carry no copy.
#pragma once

#include <cstdint>

// ---- the main actor ----
// u32 x 13: the state blocks of the main actor routine, word i for state i + 1.
constexpr uint32_t ov_main_state_table = 0x801448D0;
constexpr uint32_t ov_main_state_count = 13;
// s32 x 7: horizontal launch direction of each debris record (4096 per turn).
constexpr uint32_t ov_debris_angles = 0x8014495C;
// Parameter block of the effect group (kind 200) of a debris landing; read by the resident program.
constexpr uint32_t ov_debris_burst_params = 0x801449D4;
// 7 debris_rec: the main actor's defeat debris.
constexpr uint32_t ov_debris_pool = 0x80144F38;
constexpr uint32_t ov_debris_count = 7;

// debris_rec: 120 bytes in the model_rec layout of the resident model routines.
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
