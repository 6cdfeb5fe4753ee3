// area03's shot pool: eight 20-byte shot records in the overlay's data that the drop-in
// actors fill from their attach points and that a registered per-frame routine moves, each
// shot living eight frames; and the routines that serve the pool. The records come into guest
// RAM with the overlay; the pool reset frees them.
#pragma once

#include <cstdint>

#include "guest/records.h"

// ---- the pool: shot_rec i at gv_shots + 20 i; free while its life byte is 0 ----
constexpr uint32_t gv_shots = 0x80144A28;
constexpr uint32_t shot_count = 8;
struct shot_rec {
    static constexpr uint32_t size = 20;
    static constexpr uint32_t pos = 0x00;          // s16 x, y, z (y grows downward)
    static constexpr uint32_t vel = 0x08;          // s16 x, y, z: added to pos every frame
    static constexpr uint32_t life = 0x10;         // u8 (tested as s8): frames left, 0 = free
    static constexpr uint32_t param = 0x12;        // s8: index in gv_actor_table of the shot's owner
    static constexpr uint32_t contact = 0x13;      // u8 (tested as s8): non-zero = the owner gets a
                                                   // contact sphere at the shot near the player
    // +0x06, +0x0E (halfwords) and +0x11 (byte) are neither written nor read.
};
constexpr uint8_t shot_life = 8;                   // a shot's frames from its start

// ---- the routines (area03's addresses) ----
constexpr uint32_t shot_pool_reset = 0x8013EEDC;   // frees the eight records, registers shot_mover
constexpr uint32_t shot_find_free = 0x8013EF20;    // v0 = the highest free record index, or -1
constexpr uint32_t shot_start = 0x8013EF5C;        // a0 point, a1 velocity, a2 param, a3 contact
constexpr uint32_t shot_launch = 0x8013F630;       // a0 actor: a shot from its first attach point
constexpr uint32_t shot_mover = 0x8013F0CC;        // registered: moves every live shot one frame
constexpr uint32_t shot_contact = 0x8013F018;      // a0 shot: the owner's sphere when the player is near

// ---- area13's pool and its copies of the reset, the search and the contact step ----
namespace area13_shots {
constexpr uint32_t pool = 0x80141418;              // 32 shot_rec
constexpr uint32_t count = 32;
constexpr uint32_t reset = 0x8013DBF8;
constexpr uint32_t find_free = 0x8013DC3C;
constexpr uint32_t contact = 0x8013DD24;
constexpr uint32_t mover = 0x8013DDD8;             // the routine its reset registers
}  // namespace area13_shots
