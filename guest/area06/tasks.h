// area06's two scene task handlers (a0 = task_rec, v0 = 0): the entry box test 0x80140738 and
// the cyclic level ramp 0x8014090C with its step table in the overlay's data.
#pragma once

#include <cstdint>

namespace area06 {

constexpr uint32_t entry_box_test = 0x80140738;
constexpr uint32_t level_ramp = 0x8014090C;
constexpr uint32_t level_ramp_table = 0x80141838;  // five u32 pcs, word task_rec.step

// The level ramp's handlers, the targets its table's words name.
constexpr uint32_t ramp_up = 0x80140970;
constexpr uint32_t ramp_hold = 0x801409A4;
constexpr uint32_t ramp_down = 0x80140A0C;
constexpr uint32_t ramp_hold_off = 0x80140A8C;
constexpr uint32_t ramp_idle = 0x80140AE8;

// Fields of the task's scene entry the handlers use beyond scene_entry_rec's.
constexpr uint32_t entry_sound_gate = 0x22;        // s16: 100 = the box test plays its sound
constexpr uint32_t entry_full_shift = 0x34;        // s16: the displacement at level 0
constexpr uint32_t scene_model_level = 0x18;       // s16 of the entry's model instance

}  // namespace area06
