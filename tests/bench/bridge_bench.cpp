// Cost of the timing step and of a flush with nothing pending, the two pieces of bridge
// code that translated routines run at every guest instruction and host call.
#include <benchmark/benchmark.h>

#include "psx_bridge.h"

namespace {

void BM_TimingStep(benchmark::State& state) {
    static const psx_host_callbacks table{};
    overlay_init(&table);
    psx_cpu_ctx ctx{};
    ctx.pend_load_reg = PSX_NO_LOAD_REG;
    for (auto _ : state) {
        psx_cyc_step_inline(&ctx, 0x20000100u);
        benchmark::DoNotOptimize(ctx);
    }
    s_pending_cycles = 0;
}
BENCHMARK(BM_TimingStep);

void BM_TimingStepWithLoadCredit(benchmark::State& state) {
    static const psx_host_callbacks table{};
    overlay_init(&table);
    psx_cpu_ctx ctx{};
    ctx.pend_load_reg = PSX_NO_LOAD_REG;
    for (auto _ : state) {
        ctx.pend_load_reg = 8;
        ctx.pend_load_slack = 2;
        psx_cyc_step_inline(&ctx, 0x1u);
        psx_cyc_step_inline(&ctx, 0x200u);
        benchmark::DoNotOptimize(ctx);
    }
    s_pending_cycles = 0;
}
BENCHMARK(BM_TimingStepWithLoadCredit);

void BM_FlushNothingPending(benchmark::State& state) {
    static const psx_host_callbacks table{};
    overlay_init(&table);
    s_pending_cycles = 0;
    for (auto _ : state) {
        psx_flush_cycles();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FlushNothingPending);

}  // namespace

BENCHMARK_MAIN();
