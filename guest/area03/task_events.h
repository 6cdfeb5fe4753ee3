// Guest words of area03's event, switch, mover and sound task handlers: the handlers'
// addresses in area03 (each called by the resident task runner with a0 = task_rec, v0 = 0),
// their step table and the values the resident program sees.
#pragma once

#include <cstdint>

// The area's trigger flag (s16): raised to 1 when the triggered event sequence starts its
// event; the switches count it as their trigger and the scenery handler reads it in scene 80.
constexpr uint32_t gv_force_trigger = 0x800AFA24;

// ---- the triggered event sequence ----
constexpr uint32_t event_sequence_task = 0x80142908;
constexpr uint32_t event_sequence_table = 0x80144050;   // five code words, one per step 0..4
constexpr uint32_t event_sequence_steps = 5;
constexpr uint32_t event_sequence_sound = 192;          // continuing sound of the event
constexpr uint32_t event_touch_sound = 156;             // one-shot at the player's touch
constexpr uint32_t event_touch_mode_code = 11;          // res_set_mode_code at the touch

// ---- trigger-state scenery and task switch ----
constexpr uint32_t trigger_scenery_task = 0x80142ACC;
constexpr uint32_t trigger_task_switch = 0x80142D9C;
constexpr uint32_t trigger_flag_scene = 80;             // scene whose trigger is gv_force_trigger
constexpr uint32_t trigger_status_selector = 13;        // res_query_status selector; 5 = on
constexpr uint32_t trigger_status_on = 5;

// ---- the linked barrier with its shut-down column ----
constexpr uint32_t column_barrier_setup = 0x801430B0;
constexpr uint32_t column_barrier_task = 0x80143158;
constexpr uint32_t column_barrier_sound = 102;          // continuing hum at the entry
constexpr uint32_t column_level_sound = 117;            // one-shot every ninth shut-down call
constexpr uint32_t column_sound_range = 0x1800;
constexpr uint32_t column_push_list = 6;                // res_link_body list of the push body
constexpr uint32_t column_sequence_calls = 72;          // the 73rd call of step 1 ends it

// ---- touch switch and crossing trigger ----
constexpr uint32_t crossing_trigger_task = 0x80142EA0;
constexpr uint32_t touch_switch_setup = 0x80142F40;
constexpr uint32_t touch_switch_task = 0x80142FB8;
constexpr uint32_t touch_switch_selector = 3;           // res_query_status: 5 holds the switch
constexpr uint32_t crossing_play_state = 5;

// ---- the vertical mover ----
constexpr uint32_t vertical_mover_task = 0x80143E54;
constexpr uint32_t mover_sound = 193;                   // travel loop and arrival one-shot

// ---- switches, gate, event trigger, timed sound ----
constexpr uint32_t gate_task = 0x80143600;
constexpr uint32_t timed_sound_task = 0x8014369C;
constexpr uint32_t level_switch_task = 0x801437B4;
constexpr uint32_t oneshot_switch_task = 0x801438E8;
constexpr uint32_t event_trigger_task = 0x80143D08;
constexpr uint32_t timed_sound_id = 185;
constexpr uint32_t timed_sound_calls = 300;             // task_rec.timer at the trigger
constexpr uint32_t timed_sound_fade = 90;               // the last 90 calls adjust the sound

// ---- ambient sounds ----
constexpr uint32_t ambient_setup_task = 0x80143A1C;
constexpr uint32_t ambient_update_task = 0x80143AEC;
constexpr uint32_t ambient_point_sound = 145;           // placed at a point chosen by the scene
constexpr uint32_t ambient_sound_b = 183;
constexpr uint32_t ambient_sound_c = 184;
constexpr uint32_t ambient_gated_scene = 78;            // scene where a task gates sound 145
constexpr uint32_t ambient_sound_range = 0x1800;
constexpr uint32_t ambient_param = 0x1000;              // both values of res_set_sound_params
