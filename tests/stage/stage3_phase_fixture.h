// What setpiece3's tests of the phase machine's routines add to the module's fixture: the
// routines they enter and the task's step table as the image holds it.
#pragma once

#include <cstdint>

#include "tests/stage/stage3_fixture.h"

namespace sp3test {

constexpr uint32_t kTask = 0x80142B54;
constexpr uint32_t kRelease = 0x8013F370;
constexpr uint32_t kBindEntry = 0x8013D000;
constexpr uint32_t kFreeShots = 0x8013FFFC;
constexpr uint32_t kShotStart = 0x80140020;
constexpr uint32_t kVibrate = 0x80140794;
constexpr uint32_t kSpawnShards = 0x801407E4;    // a0 = point, a1 = count
constexpr uint32_t kSecondForm = 0x80140E70;
constexpr uint32_t kShieldBreak = 0x80140F08;

// The task's step table (gv_sp3_step_table) as the image holds it: steps 0..5.
constexpr uint32_t kStepCases[6] = {0x80142BB0, 0x80142C14, 0x80142C2C, 0x80142C94, 0x80142CB0, 0x80142CB0};
inline void write_step_table(Host& h) {
    for (uint32_t i = 0; i < 6; ++i) h.write32(gv_sp3_step_table + 4 * i, kStepCases[i]);
}

}  // namespace sp3test
