#include "host/hardware/gte_slots.h"

#include "gte.h"

namespace psxhost::gte_slots {

void execute(psx_cpu_ctx* ctx, uint32_t command) { gte::execute(ctx->gte_data, ctx->gte_ctrl, command); }
uint32_t read_data(psx_cpu_ctx* ctx, uint8_t reg) { return gte::read_data(ctx->gte_data, ctx->gte_ctrl, reg); }
uint32_t read_ctrl(psx_cpu_ctx* ctx, uint8_t reg) { return gte::read_ctrl(ctx->gte_data, ctx->gte_ctrl, reg); }
void write_data(psx_cpu_ctx* ctx, uint8_t reg, uint32_t value) { gte::write_data(ctx->gte_data, ctx->gte_ctrl, reg, value); }
void write_ctrl(psx_cpu_ctx* ctx, uint8_t reg, uint32_t value) { gte::write_ctrl(ctx->gte_data, ctx->gte_ctrl, reg, value); }

}  // namespace psxhost::gte_slots
