// Shorthands of the boss routines of setpiece2: the record's field offsets as the routines
// use them in loads and stores, and the instruction groups the compiler repeats.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace boss {
// ---- the boss record (196 bytes; the boss at 0x80143D70) ----
constexpr uint32_t boss_rec = 0x80143D70;
constexpr int16_t pos_x = 0x24, pos_y = 0x28, pos_z = 0x2C;
constexpr int16_t body = 0x24, link = 0x50, anim_frame = 0x5C;
constexpr int16_t dir_x = 0x60, dir_y = 0x62, dir_z = 0x64;
constexpr int16_t state_word = 0x70, state = 0x71, waypoint = 0x72, turning = 0x73;
constexpr int16_t anim_table = 0x74, anim = 0x78, shots = 0x7B;
constexpr int16_t orbit_angle = 0x7C, orbit_step = 0x80, orbit_radius = 0x84;
constexpr int16_t target_x = 0x88, target_y = 0x8A, target_z = 0x8C;
constexpr int16_t goal_x = 0x90, goal_y = 0x92, goal_z = 0x94;
constexpr int16_t prev_dir_x = 0x98, prev_dir_z = 0x9C;
constexpr int16_t pitch = 0xA0, bank = 0xA4, turn_rate = 0xA8;
constexpr int16_t finished = 0xAD, hit_cooldown = 0xAE, hits_left = 0xAF;
constexpr int16_t trail = 0xB0, timer = 0xB2, vel_x = 0xB4, vel_y = 0xB6, vel_z = 0xB8;
constexpr int16_t hidden = 0xBA, anim_running = 0xBB, clock = 0xBC, work = 0xC0;

// ---- the mode's control block (0x80143EF8) ----
constexpr uint32_t push = 0x80143EF8;            // s16
constexpr uint32_t push_frames = 0x80143EFA;     // u8
constexpr uint32_t volley_kind = 0x80143EFE;     // u8
constexpr uint32_t volleys_left = 0x80143EFF;    // u8
constexpr uint32_t phase_timer = 0x80143F00;     // s16
constexpr uint32_t charge_timer = 0x80143F02;    // s16
constexpr uint32_t hold = 0x80143F04;            // u8
constexpr uint32_t query_done = 0x80143F05;      // u8

// ---- the mode's parameter data ----
constexpr uint32_t state_table = 0x80143270;     // 24 words
constexpr uint32_t group_params = 0x80143718;
constexpr uint32_t effect_defs = 0x80143754;     // 84-byte entries
constexpr uint32_t effect_def(uint32_t n) { return effect_defs + 84 * n; }
constexpr uint32_t waypoints = 0x80143AC4;       // 5 x {s16 x, y, z, pad}

// ---- routines of the module ----
constexpr uint32_t range_test = 0x80140794;      // a0 = record, a1 = radius; v0 = 1 within
constexpr uint32_t target_step = 0x801407FC;     // a0 = record, a1..a3 = steps x, y, z
constexpr uint32_t anim_start = 0x80140948;      // a0 = record, a1 = animation
constexpr uint32_t enter_climb = 0x8014097C;     // a0 = record: state 8
constexpr uint32_t enter_return = 0x80140A18;    // a0 = record: state 15
constexpr uint32_t mouth_burst = 0x80140A90;     // a0 = record
constexpr uint32_t side_bursts = 0x80140BF0;     // a0 = record, a1 = strength, a2 = spawn flag
constexpr uint32_t particles_burst = 0x8013D554; // a0 = point
constexpr uint32_t particles_step = 0x8013D6BC;
constexpr uint32_t vibration_hit = 0x8013DA8C;
constexpr uint32_t vibration_weak = 0x8013DAB4;
constexpr uint32_t vibration_strong = 0x8013DADC;
constexpr uint32_t loop_a_start = 0x8013DBA8;    // a0 = sound id
constexpr uint32_t loop_a_stop = 0x8013DBD0;     // a0 = sound id
constexpr uint32_t loop_b_start = 0x8013DC10;
constexpr uint32_t loop_b_stop = 0x8013DC38;
constexpr uint32_t spark_groups = 0x8013DE24;    // a0 = point: eight groups of kind 206
constexpr uint32_t chunk_start = 0x8013DE7C;     // a0 = point
constexpr uint32_t chunks_step = 0x8013DF68;     // a0 = the boss
constexpr uint32_t screen_flash = 0x8013E464;    // a0 = colour
constexpr uint32_t sparks_set = 0x8013E53C;      // a0 = point, a1 = kind
constexpr uint32_t sparks_step = 0x8013E6E4;
constexpr uint32_t model_pass = 0x8013EBC8;
constexpr uint32_t fragments_launch = 0x8013ED18; // a0 = point
constexpr uint32_t fragments_step = 0x8013EE1C;  // a0 = the boss
constexpr uint32_t bomb_reset = 0x8013F190;
constexpr uint32_t bomb_start = 0x8013F1B4;      // a0 = point
constexpr uint32_t bomb_step = 0x8013F240;
constexpr uint32_t mines_release = 0x8013F6EC;   // a0 = point
constexpr uint32_t mines_step = 0x8013F8B8;
constexpr uint32_t leave_alt_view = 0x8004B510;

// ---- the player ----
constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr uint32_t player_y = player_x + 4, player_z = player_x + 8;
constexpr uint32_t player_dz = gv_player + actor_rec::delta + 8;
constexpr uint32_t player_work_x = gv_player + 0x60, player_work_z = gv_player + 0x64;

// ---- scratchpad direction vectors of the sequencer's call ----
constexpr uint32_t to_player = 0x1F800000, to_target = 0x1F800008, to_target_y = 0x1F800010;
constexpr uint32_t turn_matrix = 0x1F800018;
}  // namespace boss

// 8 instructions: the 8 bytes at SOFF(SBASE) copied to DOFF(DBASE) as two unaligned words
// through v0 and v1 (the points are arrays of halfwords).
#define COPY8(SOFF, SBASE, DOFF, DBASE) \
    r.lwl(v0, (SOFF) + 3, SBASE);       \
    r.lwr(v0, (SOFF), SBASE);           \
    r.lwl(v1, (SOFF) + 7, SBASE);       \
    r.lwr(v1, (SOFF) + 4, SBASE);       \
    r.swl(v0, (DOFF) + 3, DBASE);       \
    r.swr(v0, (DOFF), DBASE);           \
    r.swl(v1, (DOFF) + 7, DBASE);       \
    r.swr(v1, (DOFF) + 4, DBASE)
