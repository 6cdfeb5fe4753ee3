// Stand-ins for the routines of the region program (region_main) that the fighter code calls
// and that other parts of the program carry: the sound effects, the vibration words, the hit
// statistics and the effect step. Each is installed only where no loaded module exports its
// pc, so load the modules first; once a module carries the routine, the routine itself runs.
// Each does what its callers rely on, on guest memory, through the guest accessors (its
// writes are logged like the guest's own).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

constexpr uint32_t kRegionSoundPlay = 0x80111F1C;        // a0 = game sound number
constexpr uint32_t kRegionSoundPlayLevels = 0x80111F84;  // a0 = number, a1 = left, a2 = right, a3 = third
constexpr uint32_t kRegionVibPulse = 0x80117DF4;         // a0 = port, a1 = value
constexpr uint32_t kRegionVibRumble = 0x80117E0C;        // a0 = port, a1 = value
constexpr uint32_t kRegionVibStrength = 0x80117E24;      // a0 = index, a1 = value
constexpr uint32_t kRegionHitStatistics = 0x80110534;    // a0 = punch force
constexpr uint32_t kRegionEffectStep = 0x8011027C;       // no arguments

// One sound the stand-ins were asked for. `levels` is false for the sound by number alone;
// left and right are the levels as the driver would get them (both the average of the two
// when bit 0 of the options word is clear).
struct RegionSound {
    uint32_t number = 0;
    bool levels = false;
    int32_t left = 0, right = 0, third = 0;
    bool played = false;   // false: refused (number 24 or more, or a table entry with bit 15)
};

struct RegionFighterStandIns {
    std::vector<uint32_t> installed;   // the pcs stood in for (no loaded module exported them)
    std::vector<RegionSound> sounds;   // in call order
    bool installed_at(uint32_t pc) const;
};

// func_80111F1C, func_80111F84: the number's u16 entry of the game's sound table (0x8012E7B8)
//   is read; a number of 24 or more (its low 16 bits, unsigned) or an entry with bit 15 set
//   returns -1, otherwise the sound is noted and v0 = 0 (the driver's first playback record).
// func_80117DF4: u16 gp+520 + 2 (a0 & 1) := a1 (the pulse count of gv_vib_level); v0 = gp+520.
// func_80117E0C: u16 gp+528 + 2 (a0 & 1) := a1 (the rumble count); v0 = gp+528.
// func_80117E24: u16 gp+524 + 2 (s16) a0 := a1 (the strength, index not masked); v0 = that address.
// func_80110534: f = (s16) a0; f > s16 gp+446: gp+446 := f, u16 gp+450 := 16; then u16 gp+444
//   += 1, and when the new count (s16) is greater than s16 gp+292, gp+292 := the count and u16
//   gp+418 := 1.
// func_8011027C: each of the 8 effect records at 0x801685C8 (40 bytes) whose life (byte +33)
//   is not 0: s32 +16, +20, +24 += s16 +8, +10, +12, and s16 +0, +2, +4 := the new word >> 8;
//   byte +35 := 4 - life for kind (byte +32) 3, else life + 1; life -= 1.
std::shared_ptr<RegionFighterStandIns> install_region_fighter_standins(Host& h);

}  // namespace psxhost
