// Shorthands of the main object's routines of setpiece2 (the sequencer and its helpers): the
// record fields as the loads and stores use them, the control block's words, the module's
// routines they call (the 8-byte point copy is shared/copy8.h).
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece2/records.h"
#include "shared/copy8.h"

namespace boss {
using ob = sp2_object_rec;
constexpr int16_t field(uint32_t off) { return static_cast<int16_t>(off); }
// ---- sp2_object_rec fields ----
constexpr int16_t pos_x = field(ob::pos_x), pos_y = field(ob::pos_y), pos_z = field(ob::pos_z);
constexpr int16_t body = field(ob::body), link = field(ob::link), anim_frame = field(ob::anim_frame);
constexpr int16_t dir_x = field(ob::dir_x), dir_y = field(ob::dir_y), dir_z = field(ob::dir_z);
constexpr int16_t word_70 = field(ob::word_70), state = field(ob::state), waypoint = field(ob::waypoint);
constexpr int16_t turning = field(ob::turning), anim_table = field(ob::anim_table), anim = field(ob::anim);
constexpr int16_t flag_7b = field(ob::flag_7b);
constexpr int16_t orbit_angle = field(ob::orbit_angle), orbit_step = field(ob::orbit_step);
constexpr int16_t orbit_radius = field(ob::orbit_radius);
constexpr int16_t target_x = field(ob::target), target_y = field(ob::target + 2), target_z = field(ob::target + 4);
constexpr int16_t goal_x = field(ob::goal), goal_y = field(ob::goal + 2), goal_z = field(ob::goal + 4);
constexpr int16_t prev_dir_x = field(ob::prev_facing), prev_dir_z = field(ob::prev_facing + 4);
constexpr int16_t work_a0 = field(ob::work_a0), tilt = field(ob::tilt), turn_rate = field(ob::turn_rate);
constexpr int16_t flag_ad = field(ob::flag_ad), hit_timer = field(ob::hit_timer), phase = field(ob::phase);
constexpr int16_t trail = field(ob::trail), timer = field(ob::timer);
constexpr int16_t vel_x = field(ob::vel), vel_y = field(ob::vel + 2), vel_z = field(ob::vel + 4);
constexpr int16_t hidden = field(ob::hidden), anim_new = field(ob::anim_new), frames = field(ob::frames);
constexpr int16_t work = field(ob::work);

// ---- the control block's words ----
constexpr uint32_t ctrl_push = sp2_ctrl + sp2_ctrl_rec::push;
constexpr uint32_t ctrl_count_02 = sp2_ctrl + sp2_ctrl_rec::count_02;
constexpr uint32_t ctrl_volley_kind = sp2_ctrl + sp2_ctrl_rec::volley_kind;
constexpr uint32_t ctrl_volleys_left = sp2_ctrl + sp2_ctrl_rec::volleys_left;
constexpr uint32_t ctrl_count_08 = sp2_ctrl + sp2_ctrl_rec::count_08;
constexpr uint32_t ctrl_charge_timer = sp2_ctrl + sp2_ctrl_rec::charge_timer;
constexpr uint32_t ctrl_flag_0c = sp2_ctrl + sp2_ctrl_rec::flag_0c;
constexpr uint32_t ctrl_query_done = sp2_ctrl + sp2_ctrl_rec::query_done;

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
constexpr uint32_t vibration_strong = 0x8013DA8C;  // strength 200, 10 frames
constexpr uint32_t vibration_weak = 0x8013DAB4;    // strength 60, 2 frames
constexpr uint32_t vibration_medium = 0x8013DADC;  // strength 120, 2 frames
constexpr uint32_t loop_a_start = 0x8013DBA8;    // a0 = sound id
constexpr uint32_t loop_a_stop = 0x8013DBD0;     // a0 = sound id
constexpr uint32_t loop_b_start = 0x8013DC10;
constexpr uint32_t loop_b_stop = 0x8013DC38;
constexpr uint32_t spark_groups = 0x8013DE24;    // a0 = point: eight groups of kind 206
constexpr uint32_t chunk_start = 0x8013DE7C;     // a0 = point
constexpr uint32_t chunks_step = 0x8013DF68;     // a0 = the main object
constexpr uint32_t screen_flash = 0x8013E464;    // a0 = colour
constexpr uint32_t sparks_set = 0x8013E53C;      // a0 = point, a1 = colour index
constexpr uint32_t sparks_step = 0x8013E6E4;
constexpr uint32_t model_pass = 0x8013EBC8;
constexpr uint32_t fragments_launch = 0x8013ED18; // a0 = point
constexpr uint32_t fragments_step = 0x8013EE1C;  // a0 = the main object
constexpr uint32_t bomb_reset = 0x8013F190;
constexpr uint32_t bomb_start = 0x8013F1B4;      // a0 = point
constexpr uint32_t bomb_step = 0x8013F240;
constexpr uint32_t mines_release = 0x8013F6EC;   // a0 = point
constexpr uint32_t mines_step = 0x8013F8B8;

// ---- the player ----
constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr uint32_t player_y = player_x + 4, player_z = player_x + 8;
constexpr uint32_t player_dz = gv_player + actor_rec::delta + 8;
constexpr uint32_t player_work_x = gv_player + actor_rec::work_vec;
constexpr uint32_t player_work_z = player_work_x + 4;

// The scratchpad matrix the turn builds.
constexpr uint32_t turn_matrix = 0x1F800018;
}  // namespace boss
