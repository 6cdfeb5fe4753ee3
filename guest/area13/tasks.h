// area13's own words that its scene-task handlers use (slot_b/area13/*_task*.cpp).
#pragma once

#include <cstdint>

#include "guest/records.h"

namespace area13_tasks {
// The handle of the spinner's continuing sound 0xAD (s32; negative = none), guest data.
constexpr uint32_t spin_sound = 0x801413E8;
// The spinner's effect-group parameter block, guest data handed whole to the resident.
constexpr uint32_t spin_effect_params = 0x80141240;
constexpr uint32_t spin_sound_id = 0xAD;
constexpr uint32_t spin_rising_effect = 0xC9;      // while the spinner speeds up
constexpr uint32_t spin_running_effect = 0xC8;     // at full speed and while it slows down

constexpr uint32_t shuttle_stop_sound = 0x80;      // one-shot at the entry when a move starts or ends
constexpr uint32_t shuttle_run_sound = 0x7C;       // the continuing sound of a move
constexpr uint32_t level_sound = 0xAF;             // the level tasks' one-shot
constexpr uint32_t slide_end_sound = 0x80;
constexpr uint32_t sink_sound = 0x72;
constexpr uint32_t sink_effect = 0x100;
constexpr uint32_t sink_effect_def = 0x800B1D24;   // resident 84-byte effect definition
constexpr uint32_t match_sound = 0xAE;

// The scene entry words these handlers give a meaning of their own (guest/records.h has
// the common ones).
constexpr int16_t entry_value_10 = 0x10;           // s16: the entry's res_task_bind_entry result
constexpr int16_t entry_value_14 = 0x14;           // s16: 14 above half the level's bound, else 6
constexpr int16_t entry_rate = 0x1C;               // s16: rate word
constexpr int16_t entry_trigger_a = 0x34;          // s16: the quarter-turn's two trigger words
constexpr int16_t entry_trigger_b = 0x36;

}  // namespace area13_tasks
