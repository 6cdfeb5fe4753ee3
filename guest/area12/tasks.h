// The scene-task handlers of area12 (the two entry-moving tasks with their guarded instance
// change and axis move, the event trigger and the model-update task): their guest addresses
// and the numbers their code is built from. The resident task loop calls each handler with
// a0 = its task_rec and it returns v0 = 0; the records and fields they use are in
// guest/records.h (task_rec, scene_entry_rec, main_rec, gv_scene_models).
#pragma once

#include <cstdint>

#include "guest/records.h"

// ---- the routines ----
constexpr uint32_t a12_entry_setter = 0x801402A0;     // moves the entry to the position +0x0A names, every call
constexpr uint32_t a12_entry_one_shot = 0x80140350;   // once the entry's +0x1E is not negative: script, move, sound
constexpr uint32_t a12_instance_change = 0x80140404;  // a0 index, a1 setting, a2 and a3 guards
constexpr uint32_t a12_axis_move = 0x80140454;        // a0 task, a1 scene entry, a2 amount
constexpr uint32_t a12_event_trigger = 0x80140590;    // as area02's event trigger, its play state set without an item too
constexpr uint32_t a12_model_update = 0x80140714;     // at step 1: res_task_set_model every call

// ---- numbers of the entry-moving tasks ----
// Axis codes (task_rec.link): the component of the entry's base position that moves.
constexpr int16_t a12_axis_x = 41;                    // +0x00
constexpr int16_t a12_axis_y = 51;                    // +0x02
constexpr int16_t a12_axis_z = 40;                    // +0x04
constexpr int16_t a12_setter_amount = 128;
constexpr int16_t a12_one_shot_amount = 256;
constexpr int16_t a12_one_shot_sound = 0x75;
constexpr uint32_t a12_entry_gate = 0x1E;             // s16 of the scene entry: negative holds the one-shot back

// ---- numbers of the model-update task ----
constexpr uint32_t a12_entry_vector = 0x32;           // s16 of the scene entry: first component of its vector
constexpr int16_t a12_model_sound = 0x9C;
constexpr int16_t a12_model_sound_at_a = 85;          // the vector values at which the sound plays
constexpr int16_t a12_model_sound_at_b = 189;
