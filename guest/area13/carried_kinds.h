// area13's copies of two actor kinds of other modules: area11's splitting actor (its ten
// routines 0x2A08 lower) and area12's blaster (four routines 0x8C8 lower, the update routine
// 0x88C lower, its state 1 calling area13's own home patrol step), with that patrol step.
#pragma once

#include <cstdint>

#include "guest/area11/splitter.h"
#include "guest/area12/blaster.h"

namespace area13 {

// ---- the splitting actor ----
constexpr uint32_t splitter_root = area11::splitter_root - area11::splitter_area13_shift;   // 0x8013D484

// ---- the blaster ----
constexpr uint32_t blaster_shift = 0x8C8, blaster_root_shift = 0x88C;
constexpr uint32_t blaster_contact = area12::blaster_contact - blaster_shift;           // 0x8013EBBC
constexpr uint32_t blaster_blast_step = area12::blaster_blast_step - blaster_shift;     // 0x8013EC28
constexpr uint32_t blaster_setup = area12::blaster_setup - blaster_shift;               // 0x8013ED0C
constexpr uint32_t blaster_blast_start = area12::blaster_blast_start - blaster_shift;   // 0x8013ED7C
constexpr uint32_t blaster_root = area12::blaster_root - blaster_root_shift;            // 0x8013EF54

// area13's own patrol step of the blaster's state 1: area12's patrol, then a cue (sound 0x2B)
// when the heading has turned by more than half a turn since the last call (kept in
// actor_rec.work_d4). It lies where area12's patrol step would.
constexpr uint32_t home_patrol = 0x8013EE70;          // a0 actor: v0 the heading (u16)
constexpr int16_t home_patrol_cue = 0x2B;

}  // namespace area13
