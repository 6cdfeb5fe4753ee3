// The region program's game services (region_main): the pseudo-random generator.
#pragma once

#include <cstdint>

namespace region {

// ---- random numbers ----
constexpr uint32_t rg_rand_reseed = 0x80111C0C;       // gv_region_seed := 0x1234; v0 = 0x1234
constexpr uint32_t rg_rand_next = 0x80111C1C;         // one step; v0 = the new state, sign-extended
constexpr uint32_t gv_region_seed = 0x80135A58;       // u16 (gp+464), 0 from program start
constexpr uint16_t rand_reseed_value = 0x1234;
constexpr uint16_t rand_step_offset = 30875;          // subtracted first
constexpr uint16_t rand_step_mask = 0xBCDE;           // xor after the rotation left by 9
constexpr uint16_t rand_step_add = 6505;              // added after the rotation right by 2

}  // namespace region
