// area13's column: a base actor (a13_column_base) at the foot of a stack of segment objects
// (kind 0x1A, a13_column_segment) that spin with it, fire short-lived shots into the overlay's
// shot pool and fall segment by segment under hits. Base and segments meet only through the
// column record below, the shot pool and gv_spawn_count (the segments still standing).
#pragma once

#include <cstdint>

#include "guest/area03/shots.h"

namespace area13 {

// ---- a13_column_rec: nine s32 words in the overlay's data ----
constexpr uint32_t a13_column_rec = 0x801413F0;
struct column_rec {
    static constexpr int16_t mode = 0x00;          // 0 idle, 1 a segment struck, 2 one destroyed
    static constexpr int16_t hit_wait = 0x04;      // frames before the segments take the next hit
    static constexpr int16_t drop_speed = 0x08;    // fall speed of the segments above a destroyed one
    static constexpr int16_t drop_y = 0x0C;        // their fall so far, 0..280
    static constexpr int16_t hit_index = 0x10;     // number of the struck segment
    static constexpr int16_t hit_signal = 0x14;    // 1 = a hit waits for the base
    static constexpr int16_t spin = 0x18;          // the column's angle, 4096 per turn
    static constexpr int16_t unused_1c = 0x1C;     // cleared at the base's set-up, never read
    static constexpr int16_t spin_boost = 0x20;    // extra spin in degrees per frame
};
constexpr int32_t mode_idle = 0, mode_struck = 1, mode_destroyed = 2;
// The words' guest addresses.
constexpr uint32_t col_mode = a13_column_rec + column_rec::mode;
constexpr uint32_t col_hit_wait = a13_column_rec + column_rec::hit_wait;
constexpr uint32_t col_drop_speed = a13_column_rec + column_rec::drop_speed;
constexpr uint32_t col_drop_y = a13_column_rec + column_rec::drop_y;
constexpr uint32_t col_hit_index = a13_column_rec + column_rec::hit_index;
constexpr uint32_t col_hit_signal = a13_column_rec + column_rec::hit_signal;
constexpr uint32_t col_spin = a13_column_rec + column_rec::spin;
constexpr uint32_t col_spin_boost = a13_column_rec + column_rec::spin_boost;

// ---- the shot pool (area03's record layout, 32 records) ----
constexpr uint32_t a13_shot_pool = area13_shots::pool;

// ---- state tables (five words each: the pc of the block of state 1 .. 5) ----
constexpr uint32_t segment_state_table = 0x80141168;
constexpr uint32_t base_state_table = 0x80141180;
constexpr uint32_t column_states = 5;

// ---- the segment's defeat effect (a definition entry the resident program reads) ----
constexpr uint32_t segment_defeat_effect = 0x80141254;

// ---- the object kind of a segment ----
constexpr uint8_t segment_kind = 0x1A;
constexpr int16_t segment_height = 280;            // one segment stands this far above the next
constexpr int16_t segment_base_lift = 170;         // the lowest stands this far above the base

// ---- the routines ----
// the shot pool
constexpr uint32_t column_shot_start = 0x8013DC78; // a0 point, a1 velocity, a2 owner: one shot
constexpr uint32_t column_shot_mover = area13_shots::mover;   // registered: moves every live shot
// the segment
constexpr uint32_t segment_defeat = 0x8013DE6C;    // effect, sound 77, defeat noted, removed
constexpr uint32_t column_defeat_events = 0x8013DF08;   // events (4, 3) and (7, 0x11)
constexpr uint32_t segment_shot = 0x8013DF40;      // a shot ahead of the segment along its facing
constexpr uint32_t segment_hit_test = 0x8013E020;  // a contact of link kind 11: a hit on the column
constexpr uint32_t segment_follow_mode = 0x8013E1A0;   // next state from the column's mode
constexpr uint32_t segment_face = 0x8013E22C;      // a0 segment, a1 base: facing from the base
constexpr uint32_t segment_update = 0x8013E2BC;    // the segment's update routine
// the base
constexpr uint32_t base_loop_start = 0x8013E57C;   // area03's looping-sound start (code 0x70B0)
constexpr uint32_t base_loop_stop = 0x8013E5BC;
constexpr uint32_t segments_settle = 0x8013E600;   // home y := pos y of every standing segment
constexpr uint32_t base_hit_signal = 0x8013E680;   // a0 base: the pending hit's state
constexpr uint32_t segments_spawn = 0x8013E74C;    // a0 base: the column's segments
constexpr uint32_t column_spin_step = 0x8013E810;  // v0 = the new spin
constexpr uint32_t base_update = 0x8013E86C;       // the base's update routine

}  // namespace area13
