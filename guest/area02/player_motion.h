// area02's routines of the player's stroke mode and of the motion model (the record behind
// gv_model_rec_ptr), and the guest words they use beside the resident records.
#pragma once

#include <cstdint>

#include "guest/records.h"

namespace area02 {

constexpr uint32_t stroke_frame = 0x801433F0;       // per-frame routine of the stroke mode
constexpr uint32_t motion_model_reset = 0x8014283C; // puts the motion model back at its safe position
constexpr uint32_t motion_model_draw = 0x80143F38;  // floats and draws the motion model on its own

namespace player_motion {
constexpr uint32_t input_axes = gv_input + input_rec::axes;                  // 0x800E53C0
constexpr uint32_t input_held = gv_input + input_rec::held;                  // 0x800E5478
constexpr uint32_t input_edge = gv_input + input_rec::edge;                  // 0x800E5480
constexpr uint32_t player_heading = gv_player + actor_rec::work_vec;         // 0x800EC240
constexpr uint32_t pose_rows = gv_main + main_rec::dir_vecs;                 // 0x800F4B30
constexpr uint32_t ot_base = gv_main + main_rec::buf + frame_buf_rec::ot;    // 0x800EC3D0: buffer 0's ordering table

constexpr int16_t stroke_sound = 176;      // the first frame of a stroke
constexpr int16_t exit_buttons = 0x000A;   // newly pressed: leave the mode
constexpr int16_t stroke_thrust = 0x3000;  // res_player_calc_speed a0 when the sticks pushed
constexpr int16_t rest_thrust = 0x2AA;     // ... and when they did not
}  // namespace player_motion

}  // namespace area02
