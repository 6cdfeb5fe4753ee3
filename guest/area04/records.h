// area04's overlay words shared by several of its actors: the large actors' group rule
// (the hold, the count of sentries in the air, the next free body slot), their five body
// slots, the falling weight's point and parked flag the fixed camera reads, and the two
// debris pools. All are overlay data that comes into guest RAM with the code.
#pragma once

#include <cstdint>

namespace area04 {

constexpr uint32_t ov_sentry_hold = 0x80143898;       // u32: non-zero while the weight may fall
constexpr uint32_t ov_sentries_aloft = 0x8014389C;    // s32: sentries counted in the air
constexpr uint32_t ov_large_body_slots = 0x80143780;  // 5 body_rec of 56 bytes
constexpr uint32_t large_body_slot_count = 5;
constexpr uint32_t ov_next_body_slot = 0x801438A0;    // u32: next body slot a set-up links
constexpr uint32_t ov_weight_point = 0x801438A8;      // s16 x, y, z
constexpr uint32_t ov_weight_unparked = 0x80142A60;   // u32: non-zero while the weight is off its rest
constexpr uint32_t ov_debris_pool_a = 0x80142CE0;     // 20 debris_rec of 136 bytes
constexpr uint32_t ov_debris_pool_b = 0x801438B0;     // 16 debris_rec of 132 bytes

}  // namespace area04
