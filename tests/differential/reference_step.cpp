#include "reference_step.h"

void psx_reference_step(psx_cpu_ctx* ctx, uint32_t mask) {
    // The credit slack_reg names (an index beyond the table stands for entry 32) pays for
    // the instruction; without one the instruction costs a cycle. A full counter is handed
    // over before it counts again.
    uint32_t k = ctx->slack_reg;
    if (k > PSX_NO_LOAD_REG) k = PSX_NO_LOAD_REG;
    if (ctx->load_slack[k] > 0) {
        ctx->load_slack[k] = static_cast<uint8_t>(ctx->load_slack[k] - 1);
    } else if (s_pending_cycles == 0xFFFFFFFFu) {
        s_pending_cycles = 0;
        if (g_cbs.add_cycles) g_cbs.add_cycles(0xFFFFFFFFu);
        s_pending_cycles = s_pending_cycles + 1;
    } else {
        s_pending_cycles = s_pending_cycles + 1;
    }
    // Every register the instruction names loses its credit (r0 has none to lose).
    for (uint32_t n = 1; n < 32; ++n) {
        if ((mask >> n) & 1u) ctx->load_slack[n] = 0;
    }
    // The pending load's credit is committed; afterwards nothing is pending.
    uint32_t d = ctx->pend_load_reg;
    if (d > PSX_NO_LOAD_REG) d = PSX_NO_LOAD_REG;
    ctx->load_slack[d] = static_cast<uint8_t>(ctx->pend_load_slack & 0xFFu);
    ctx->slack_reg = static_cast<uint8_t>(ctx->slack_reg | (d & 31u));
    ctx->last_load_reg = static_cast<uint8_t>(d);
    ctx->pend_load_reg = PSX_NO_LOAD_REG;
}
