// area17's copy of area12's blaster kind: the six routines 0x754 below area12's.
#pragma once

#include <cstdint>

#include "guest/area12/blaster.h"

namespace area17 {

constexpr uint32_t blaster_shift = 0x754;
constexpr uint32_t blaster_contact = area12::blaster_contact - blaster_shift;           // 0x8013ED30
constexpr uint32_t blaster_blast_step = area12::blaster_blast_step - blaster_shift;     // 0x8013ED9C
constexpr uint32_t blaster_setup = area12::blaster_setup - blaster_shift;               // 0x8013EE80
constexpr uint32_t blaster_blast_start = area12::blaster_blast_start - blaster_shift;   // 0x8013EEF0
constexpr uint32_t blaster_patrol = area12::blaster_patrol - blaster_shift;             // 0x8013EFE4
constexpr uint32_t blaster_root = area12::blaster_root - blaster_shift;                 // 0x8013F08C

}  // namespace area17
