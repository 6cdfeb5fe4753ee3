// What setpiece3's tests of the phase machine's routines add to the module's fixture: the
// routines they enter and the image's step and phase tables as it holds them.
#pragma once

#include <cstdint>

#include "tests/setpiece/setpiece3_fixture.h"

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
constexpr uint32_t kPhaseMachine = 0x8013F464;
constexpr uint32_t kLatePhases = 0x80140FFC;
constexpr uint32_t kParticlesBurst = 0x8013D364;   // a0 = point
constexpr uint32_t kParticlesStep = 0x8013D4CC;
constexpr uint32_t kHitVibration = 0x8013D89C;
constexpr uint32_t kShardsStep = 0x801409D4;
constexpr uint32_t kShotsStep = 0x801400F4;

// The task's step table (gv_sp3_step_table) as the image holds it: steps 0..5.
constexpr uint32_t kStepCases[6] = {0x80142BB0, 0x80142C14, 0x80142C2C, 0x80142C94, 0x80142CB0, 0x80142CB0};
inline void write_step_table(Host& h) {
    for (uint32_t i = 0; i < 6; ++i) h.write32(gv_sp3_step_table + 4 * i, kStepCases[i]);
}

// The phase tables as the image holds them. Phases 1..19 by phase - 1: the phases no routine
// sets (5..9, 15..17) name the frame's tail 0x8013FD08. Phases 20..25 by phase - 20.
constexpr uint32_t kPhaseTail = 0x8013FD08;
constexpr uint32_t kEarlyPhaseCases[19] = {
    0x8013F554, 0x8013F6E4, 0x8013F754, 0x8013F808,                   // 1..4
    kPhaseTail, kPhaseTail, kPhaseTail, kPhaseTail, kPhaseTail,        // 5..9
    0x8013F8A0, 0x8013F8E4, 0x8013F938, 0x8013F9D8, 0x8013FA18,        // 10..14
    kPhaseTail, kPhaseTail, kPhaseTail,                                // 15..17
    0x8013FA70, 0x8013FA9C};                                           // 18, 19
constexpr uint32_t kLatePhaseCases[6] = {0x80141260, 0x801412DC, 0x801411A8, 0x801411CC, 0x801411F0, 0x80141224};
inline void write_phase_tables(Host& h) {
    for (uint32_t i = 0; i < sp3_early_phases; ++i) h.write32(gv_sp3_early_phase_table + 4 * i, kEarlyPhaseCases[i]);
    for (uint32_t i = 0; i < 6; ++i) h.write32(gv_sp3_phase_table + 4 * i, kLatePhaseCases[i]);
}

}  // namespace sp3test
