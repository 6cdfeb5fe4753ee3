// The host's GTE slots (4 and 29-32). Every GTE slot goes through these five functions,
// so the engine behind them is chosen here alone.
#pragma once

#include <cstdint>

#include "bridge/psx_abi.h"

namespace psxhost::gte_slots {

void execute(psx_cpu_ctx* ctx, uint32_t command);
uint32_t read_data(psx_cpu_ctx* ctx, uint8_t reg);
uint32_t read_ctrl(psx_cpu_ctx* ctx, uint8_t reg);
void write_data(psx_cpu_ctx* ctx, uint8_t reg, uint32_t value);
void write_ctrl(psx_cpu_ctx* ctx, uint8_t reg, uint32_t value);

}  // namespace psxhost::gte_slots
