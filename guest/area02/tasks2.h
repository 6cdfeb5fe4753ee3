// The scene-task handlers of area02 beside those of guest/area02/tasks.h: the entry-pair
// ramp, the linked travel event, the counter-gated scene change, the counter indicator
// models, the triggered path mover with its path jump, and the linked-step event trigger -
// their guest addresses and the numbers their code is built from. Every handler is called
// by the resident task loop with a0 = its task_rec and returns v0 = 0 (the path jump takes a
// scene_entry_rec instead).
#pragma once

#include <cstdint>

// ---- the handlers ----
constexpr uint32_t a02_counter_models = 0x8013DD64;     // the row of models shows a linked counter
constexpr uint32_t a02_counter_gate_setup = 0x8013DE4C; // step 0, or 2 at once with the counter reached
constexpr uint32_t a02_counter_gate = 0x8013DEB4;       // counter and event word 8, then event word 0
constexpr uint32_t a02_linked_travel = 0x8013E004;      // travels while the linked task is in step 2
constexpr uint32_t a02_ramp_setup = 0x8013E2A8;         // saves the entry pair's values, starts the sound
constexpr uint32_t a02_ramp = 0x8013E3A4;               // ramps the pair's value_2a over 30 calls
constexpr uint32_t a02_path_mover_setup = 0x8013EA44;   // rests, or jumps to the path's end when triggered
constexpr uint32_t a02_path_mover = 0x8013EB94;         // waits for its trigger, then travels its path
constexpr uint32_t a02_path_jump = 0x8013ED24;          // a0 = scene entry: its vec to the next path point
constexpr uint32_t a02_linked_step_trigger = 0x8013EF7C;  // event item 3 once the linked step is 1

// The routine that throws the three effect bursts of the ramp's waiting calls.
constexpr uint32_t a02_ramp_bursts = 0x801426B0;

// ---- numbers of the handlers ----
constexpr uint32_t a02_ramp_sound = 180;
constexpr int16_t a02_ramp_calls = 30;                  // the ramp's length; also the adjust's scale
constexpr uint32_t a02_travel_sound = 177;              // the linked travel and the path mover
constexpr uint32_t a02_travel_item = 2;                 // event item of the linked travel
constexpr uint32_t a02_linked_step_item = 3;            // event item of the linked-step trigger
constexpr uint32_t a02_gate_event_word = 8;             // main_rec.event_word that arms the counter gate
constexpr uint32_t a02_mover_mark_sound = 155;          // the path mover's start and stop
constexpr int16_t a02_mover_delay = 10;                 // calls of the start delay before the travel's call
