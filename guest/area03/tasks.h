// Guest words of area03's scene-task step handlers (platforms, slider, script triggers,
// depth scaling, extender, linked triggers, barrier): the handlers' addresses in area03 and
// the values they hand to the resident program. Each handler takes a task_rec in a0 and
// returns v0 = 0.
#pragma once

#include <cstdint>

// ---- script triggers ----
constexpr uint32_t a03_gated_script = 0x80140AA0;      // starts its script while arg_0a is not 0
constexpr uint32_t a03_group_watch = 0x80140AF0;       // starts its script when its group completes or breaks
constexpr uint32_t a03_group_test = 0x80140B7C;        // v0 = 1 when every watched task is in step 1

// ---- the linked-offset slider ----
constexpr uint32_t a03_offset_slider = 0x80140CB4;
constexpr uint32_t a03_slider_sound = 127;             // continuing sound while the offset is not 0
constexpr uint32_t a03_slider_range = 0x1000;

// ---- the drifting platform ----
constexpr uint32_t a03_drift_platform = 0x80140F24;
constexpr uint32_t a03_drift_contact_sound = 182;      // at the platform, on meeting its obstacle
constexpr uint32_t a03_drift_restart_sound = 181;      // at its home, on each restart
constexpr uint32_t a03_drift_pause = 31;               // calls stood still after a square contact

// ---- the depth-scale set-up ----
constexpr uint32_t a03_depth_scale = 0x8014143C;

// ---- the level-following extender ----
constexpr uint32_t a03_level_extender = 0x8014153C;
constexpr uint32_t a03_extender_sound = 127;
constexpr uint32_t a03_extender_range = 0x1800;

// ---- the linked triggers ----
constexpr uint32_t a03_linked_chime = 0x80141B4C;      // mode 2, then sound 155 at each matching progress
constexpr uint32_t a03_linked_event = 0x8014205C;      // mode 2 and event item 0, then mode 1
constexpr uint32_t a03_linked_collapse = 0x801421E4;   // event item 0, then the model squashed
constexpr uint32_t a03_chime_sound = 155;
constexpr uint32_t a03_collapse_sound = 170;

// ---- the touch-triggered rising platform ----
constexpr uint32_t a03_rising_platform = 0x80141CB4;
constexpr uint32_t a03_rise_sound = 177;               // started (mode 0) when the player touches it
constexpr uint32_t a03_sink_sound = 178;               // played when the hold ends

// ---- the barrier ----
constexpr uint32_t a03_barrier = 0x80142508;
constexpr uint32_t a03_barrier_sound = 102;            // continuing sound, moved and stopped here
constexpr uint32_t a03_barrier_range = 0x1800;
constexpr uint32_t a03_barrier_list = 6;               // collision list of the push bodies
