// area11's scene-task routines for its four mechanisms: their guest addresses, the overlay
// data they read and the numbers their code is built from. The resident task loop calls each
// with a0 = its task_rec and gets v0 = 0 back; the records they share are in guest/records.h
// (task_rec, scene_entry_rec, scene_model_rec, body_rec).
#pragma once

#include <cstdint>

namespace area11 {

// ---- the routines ----
constexpr uint32_t a11_tip_setup = 0x801408E0;        // tipping model: first step from the linked task's timer
constexpr uint32_t a11_tip_step = 0x801409F8;         // tipping model: wait (4), tip (5), rest (1)
constexpr uint32_t a11_blade_task = 0x80140B84;       // rotating blade: turns, and hits the player with a body
constexpr uint32_t a11_mode_switch = 0x80140ED4;      // delayed mode switch: counts, then entry mode 2 and effects
constexpr uint32_t a11_progress_setup = 0x80140FF4;   // progress mechanism: entry back to base, task reset, bound
constexpr uint32_t a11_progress_step = 0x80141084;    // progress mechanism: counts up to its limit in step 1

// ---- overlay data ----
// 12-byte effect definitions of the mode switch, indexed by task_rec.arg_0a.
constexpr uint32_t ov_switch_effects = 0x801414C8;
constexpr uint32_t switch_effect_size = 12;

// ---- numbers of the progress mechanism ----
constexpr uint32_t a11_progress_sound = 0xB8;         // one-shot when a step-1 call finds the progress at 0
constexpr uint32_t a11_progress_update_code = 7;      // a0 of res_task_update_entry
constexpr uint32_t a11_progress_moving = 1;           // the step something outside sets to start it
constexpr uint32_t a11_progress_done = 2;             // the step at the limit
constexpr uint32_t a11_phase_low = 6;                 // scene_entry_rec +0x14 up to half the limit
constexpr uint32_t a11_phase_high = 14;               // past half the limit

// ---- numbers of the tipping model ----
constexpr uint32_t a11_tip_rest_step = 1;
constexpr uint32_t a11_tip_wait_step = 4;
constexpr uint32_t a11_tip_moving_step = 5;
constexpr int16_t a11_tip_rest_angle = 0x400;         // a quarter turn
constexpr uint32_t a11_tip_sound = 0xB7;              // when the angle is 3 x the speed
constexpr int16_t a11_tip_rest_width = 0x40;          // base vector x at rest

// ---- numbers of the rotating blade ----
constexpr int16_t a11_blade_turn = 0x1000;            // the angle is kept in 0..0x1000
constexpr int16_t a11_blade_apart = 0x400;            // the second blade, a quarter turn on
constexpr uint32_t a11_blade_list = 6;                // res_link_body's list kind
constexpr uint32_t a11_blade_class_a = 1, a11_blade_class_b = 0x203;
constexpr int32_t a11_blade_body_offset = 64;         // the body lies 64 from the player toward the model's x

// ---- numbers of the delayed mode switch ----
constexpr uint32_t a11_switch_counting = 0, a11_switch_switched = 1;
constexpr uint32_t a11_switch_sound_a = 0x4D, a11_switch_sound_b = 0x5F;

}  // namespace area11
