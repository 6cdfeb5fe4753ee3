// area17's lunging, contact-reacting and leaping actors and its two scene task handlers: their
// routines and the overlay's guest data they name (the model pool's in model_pool.h).
#pragma once

#include <cstdint>

#include "guest/area17/model_pool.h"

namespace area17 {

// ---- lunging actor (a0 = the actor's actor_rec), once per frame ----
constexpr uint32_t lunger_root = 0x8013D368;
constexpr uint32_t lunger_aim = 0x8013D2B0;        // angle2 toward the player, or just past home
constexpr uint32_t ov17_cycle_sounds = 0x8013F7F4; // two u32 sound ids of the walk cycle

// ---- contact-reacting actor ----
constexpr uint32_t reactor_root = 0x8013D04C;
constexpr uint32_t reactor_contact = 0x8013D000;   // link kind 0xB: variant (2, 1) and sound 172

// ---- leaping actor ----
constexpr uint32_t leaper_root = 0x8013EA38;
constexpr uint32_t leaper_near_sound = 0x8013E9EC; // a1 = sound, played when the player is near
constexpr uint32_t ov17_effect_params = 0x8013F7E8;  // res_spawn_effect_group's block (200, 201, 202)
constexpr uint32_t ov17_burst_effect = 0x8013F6A0;   // 84-byte landing burst definition
constexpr uint32_t landing_effect = 0x800B1F1C;      // the resident program's second landing effect

// ---- scene task handlers (a0 = task_rec), v0 = 0 ----
constexpr uint32_t trigger_task = 0x8013F264;      // fires once on its entry's status halfword
constexpr uint32_t slide_task = 0x8013F400;        // slides its entry and model along x

}  // namespace area17
