// Words of setpiece3's own data that its routines reach at fixed guest addresses.
#pragma once

#include <cstdint>

constexpr uint32_t gv_sp3_sound_handle = 0x80142798;  // s32: handle of the mode's looping sound, -1 = none
