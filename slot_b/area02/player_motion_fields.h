// The fields and words of the player's motion routines (the stroke frame, the motion model's
// reset and draw), as offsets from the registers the guest code holds them in.
#pragma once

#include "guest/area02/player_motion.h"
#include "guest/records.h"

namespace area02 {
namespace player_motion_fields {
using namespace area02::player_motion;
// gv_player (an actor_rec with player_rec fields) and the motion model record (a model_rec)
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t delta_x = actor_rec::delta, delta_y = actor_rec::delta + 4, delta_z = actor_rec::delta + 8;
constexpr int16_t heading = actor_rec::work_vec;
constexpr int16_t heading_x = actor_rec::work_vec, heading_z = actor_rec::work_vec + 4;
constexpr int16_t anim_frame = actor_rec::anim_frame;
constexpr int16_t motion = player_rec::motion, floor_out = player_rec::floor_out;
constexpr int16_t accum_x = player_rec::accum, accum_y = player_rec::accum + 4, accum_z = player_rec::accum + 8;
constexpr int16_t move_x = player_rec::move, move_y = player_rec::move + 4, move_z = player_rec::move + 8;
constexpr int16_t vel_x = player_rec::velocity, vel_y = player_rec::velocity + 4, vel_z = player_rec::velocity + 8;
constexpr int16_t floor_y = player_rec::floor_y, ground_code = player_rec::ground_code;
constexpr int16_t ground_prev = player_rec::ground_prev;
constexpr int16_t surface_level = player_rec::surface_level, surface_top = player_rec::surface_top;
constexpr int16_t matrix = model_rec::matrix, data = model_rec::frame_data;
constexpr int16_t dir = motion_model_rec::dir;
constexpr int16_t safe_x = motion_model_rec::safe_pos, safe_y = motion_model_rec::safe_pos + 2;
constexpr int16_t safe_z = motion_model_rec::safe_pos + 4;
constexpr int16_t flags0 = motion_model_rec::stroke_flags, flags1 = motion_model_rec::stroke_flags + 1;
constexpr int16_t axes = motion_model_rec::axes;
constexpr int16_t axis_x0 = axes, axis_y0 = axes + 1, axis_x1 = axes + 2, axis_y1 = axes + 3;
constexpr int16_t hold0 = motion_model_rec::hold, hold1 = motion_model_rec::hold + 2;
constexpr int16_t spin0 = motion_model_rec::spin_angle, spin1 = motion_model_rec::spin_angle + 2;
// from s4 = input_rec.axes: the y bytes of the sticks and the stroke strengths
constexpr int16_t axis_y0_in = 1, axis_y1_in = 3;
constexpr int16_t power0 = input_rec::stroke_power - input_rec::axes, power1 = power0 + 4;
// main_rec (s4 / s0 = gv_main) and the pose rows of main_rec.dir_vecs (8 bytes apart)
constexpr int16_t frame_count = main_rec::frame_count, buf_index = main_rec::buf_index, ot_ptr = main_rec::ot_ptr;
constexpr int16_t row0 = 0x00, row1 = 0x08, row2 = 0x10, row4 = 0x20, row5 = 0x28, row8 = 0x40, row9 = 0x48;
constexpr int16_t work_matrix = 0x10;      // the stroke frame's matrix_rec at sp+0x10
}  // namespace player_motion_fields

}  // namespace area02
