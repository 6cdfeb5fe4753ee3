// The scene-task handlers of area02 (event trigger, path placement, touch-started mover,
// model-state followers, timed sound event, lift platform) and the path stepper they lean
// on: their guest addresses, the overlay data they keep, and the numbers their code is built
// from. Every handler is called by the resident task loop with a0 = its task_rec and
// returns v0 = 0; the records and fields they share are in guest/records.h (task_rec,
// scene_entry_rec, path_point_rec, scene_model_rec, the scene-entry mode nibble and the
// event-start play state).
#pragma once

#include <cstdint>

#include "guest/records.h"

// ---- the handlers and the path stepper ----
constexpr uint32_t a02_event_trigger = 0x8013D08C;     // linked work_16 above param_0a with event word 8: scripts, item
constexpr uint32_t a02_model_follower = 0x8013D31C;    // the model follows the linked task's step on every call
constexpr uint32_t a02_model_one_shot = 0x8013D3C4;    // once, when the linked step is exactly 1
constexpr uint32_t a02_path_placement = 0x8013D620;    // holds the entry and steps it to a place of its path
constexpr uint32_t a02_touch_mover = 0x8013D6D0;       // travels the entry's path when the player touches it
constexpr uint32_t a02_path_stepper = 0x8013D94C;      // a0 = scene entry: one step along its path
constexpr uint32_t a02_timed_sound = 0x8013DC5C;       // sound 185 for 61 calls with an event item
constexpr uint32_t a02_lift = 0x8013E774;              // the lift platforms

// ---- overlay data ----
// s32: handle of the lift sound, negative = none runs; one word for every lift task.
constexpr uint32_t gv_a02_lift_sound = 0x80144630;
// Five u32: the guest addresses of the lift's step cases, indexed by the step 0..4.
constexpr uint32_t gv_a02_lift_step_table = 0x801440D0;
constexpr uint32_t a02_lift_step_count = 5;

// ---- numbers of the handlers ----
constexpr uint32_t a02_trigger_event_word = 8;         // main_rec.event_word that arms the event trigger
constexpr uint32_t a02_no_item_game_mode = 19;         // main_rec.game_mode in which the trigger selects no item
constexpr uint32_t a02_mover_sound = 156;              // touch-started mover: start, middle and arrival
constexpr uint32_t a02_partner_trip_begun = 2;         // the mover's partner task steps
constexpr uint32_t a02_partner_trip_over = 5;
constexpr uint32_t a02_timed_sound_id = 185;
constexpr uint32_t a02_timed_sound_calls = 60;         // the call that raises the timer above this stops it
constexpr uint32_t a02_lift_sound_id = 177;
constexpr uint32_t a02_lift_wait = 30;                 // timer of the lift in steps 1 and 2
constexpr uint32_t a02_lift_gate_task = 18;            // a lift does nothing while this task is in step 1
// Steps of a lift task.
constexpr int16_t a02_lift_rise = 1, a02_lift_sink = 2, a02_lift_wait_step = 3, a02_lift_return = 4;
