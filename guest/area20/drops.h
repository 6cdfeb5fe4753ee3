// area20's own words: the leaping actor kind and the scene-exit task with its collision bodies.
#pragma once

#include <cstdint>

#include "guest/records.h"

namespace area20 {

// ---- the leaping actor (0x8013DAEC) ----
constexpr uint32_t leaper_update = 0x8013DAEC;       // a0 = actor
constexpr uint32_t proximity_cue = 0x8013DAA0;       // a0 = actor, a1 = sound: played within 0xA00
constexpr uint32_t landing_effect = 0x8013DDE0;      // 84-byte effect definition
constexpr uint32_t landing_effect_b = 0x800B1F1C;    // the resident program's second landing effect
constexpr uint32_t leaper_group_params = 0x8013DF28; // parameter block of effect groups 200-202
constexpr int16_t trail_group = 200, trail_group_b = 201, landing_group = 202;
constexpr int16_t landing_groups = 16;
constexpr int16_t leaper_gravity = 4;
constexpr int16_t cue_sound_a = 148, cue_sound_b = 67;

// ---- the scene-exit task (0x8013D000, 0x8013D010) and its bodies (0x8013D290) ----
constexpr uint32_t exit_task_init = 0x8013D000;      // a0 = task
constexpr uint32_t exit_task_step = 0x8013D010;      // a0 = task
constexpr uint32_t exit_bodies = 0x8013D290;         // a0 = list kind, a1 = record index or < 0 for all
constexpr int16_t eligible_mode = 4;
constexpr int16_t exit_request = 0x12, object_exit_request = 0x1A;
constexpr int16_t exit_scene_sub = 2;
constexpr int16_t all_objects_list = 15, chosen_object_list = 14;
constexpr int16_t exit_body_radius = 512;

}  // namespace area20
