// area04's scene-task handlers (its gimmicks): their guest addresses, the step table the
// proximity mechanism dispatches through, and the numbers their code is built from. The
// resident task loop calls each handler with a0 = its task_rec and gets v0 = 0 back; the
// records they share are in guest/records.h (task_rec, scene_entry_rec, scene_model_rec).
#pragma once

#include <cstdint>

namespace area04 {

// ---- the handlers ----
constexpr uint32_t a04_count_trigger = 0x80141AD0;     // linked count at its limit, event word 8 then 0
constexpr uint32_t a04_step_trigger = 0x80141C38;      // linked step 1: event item, sounds for 89 calls
constexpr uint32_t a04_table_trigger = 0x80141D38;     // linked step 1: table event 1
constexpr uint32_t a04_commanded_raise = 0x80141E44;   // step 5 raises the entry, step 2 lowers it
constexpr uint32_t a04_rising_object = 0x80142164;     // step 5: a one-way rise, flag bit 15 at its end
constexpr uint32_t a04_proximity_raise = 0x801423F8;   // rises while the player stands in its box
constexpr uint32_t a04_player_box_test = 0x801426D4;   // a0 = scene entry, a1 = two half-extents: v0 = inside
constexpr uint32_t a04_effect_column = 0x80142810;     // 20 effects of kind 5 over the entry, every call

// ---- overlay data ----
// Seven u32: the guest addresses of the proximity mechanism's step cases, by task_rec.step.
constexpr uint32_t ov_proximity_step_table = 0x80142A38;
constexpr uint32_t proximity_step_count = 7;

// ---- numbers of the handlers ----
constexpr uint32_t a04_trigger_arm_word = 8;           // main_rec.event_word that arms the count trigger
constexpr uint32_t a04_raise_step = 5;                 // the step that starts a rise (the count trigger sends it)
constexpr uint32_t a04_lower_step = 2;                 // the step that starts the commanded lowering
constexpr uint32_t a04_raised_step = 1;                // rest after a commanded raise or a one-way rise
constexpr uint32_t a04_lowered_step = 4;               // rest after a commanded lowering
constexpr uint32_t a04_count_trigger_sound = 0x80;
constexpr uint32_t a04_step_trigger_play_state = 3;
constexpr uint32_t a04_step_trigger_sound = 0x74;      // one-shot at the firing call
constexpr uint32_t a04_step_trigger_loop = 0x7C;       // continuing sound of the firing
constexpr uint32_t a04_step_trigger_calls = 89;        // the call of step 1 that stops it
constexpr uint32_t a04_table_event = 1;                // res_trigger_table_event's argument
constexpr uint32_t a04_mechanism_sound = 0xAD;         // start of every rise and lowering
constexpr uint32_t a04_level_raised = 0x2000;          // scene_model_rec.level of a raised element
constexpr uint32_t a04_commanded_move = 32;            // height per moving call, commanded and one-way rises
constexpr uint32_t a04_proximity_move = 64;            // height per moving call, proximity mechanism
constexpr uint32_t a04_column_effect = 5;              // effect kind of the column
constexpr uint32_t a04_column_effects = 20;            // effects per call
constexpr int32_t a04_column_base_y = -2336;           // y of the column's first layer
constexpr int32_t a04_column_span_from = -2304;        // the height step measures from here to the entry
constexpr int32_t a04_column_step_cap = 1768;          // largest height step per layer (x 1/20)

}  // namespace area04
