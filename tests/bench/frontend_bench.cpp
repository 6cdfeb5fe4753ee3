// Time per guest instruction of real front-end routines (fade overlay, glyph text, width
// loop, number text) on the minimal host of flat_host.h, with the optional slots empty
// (Minimal) and with the slots of a host that keeps guest time (Timed).
//
//   frontend_bench                      Google Benchmark figures
//   frontend_bench --rounds N [--timed] runs N rounds once and prints the guest
//                                       instruction count (for scripts/callgrind-per-instruction.sh)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "flat_host.h"

using psxbench::FlatHost;
using psxbench::Table;

namespace {

constexpr const char* kModule = PSX_MODULE_DIR "/frontend.so";

void BM_FrontendRound(benchmark::State& state, Table table) {
    // Rounds differ a little (string lengths, number values); 64 rounds are one cycle.
    FlatHost probe(kModule, Table::Timed);
    psxbench::frontend_setup(probe);
    for (uint32_t i = 0; i < 64; ++i) psxbench::frontend_round(probe, i);
    const uint64_t per64 = probe.guest_instructions;

    FlatHost h(kModule, table);
    psxbench::frontend_setup(h);
    for (auto _ : state) {
        for (uint32_t i = 0; i < 64; ++i) psxbench::frontend_round(h, i);
    }
    state.counters["guest_instr"] = static_cast<double>(per64);
    state.counters["time_per_guest_instr"] = benchmark::Counter(
        static_cast<double>(per64), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_FrontendRound, minimal_host, Table::Minimal);
BENCHMARK_CAPTURE(BM_FrontendRound, timed_host, Table::Timed);

}  // namespace

// The measured part of a callgrind run: N rounds (callgrind collects inside this function).
extern "C" __attribute__((noinline)) void bench_run_rounds(FlatHost* h, uint32_t rounds) {
    for (uint32_t i = 0; i < rounds; ++i) psxbench::frontend_round(*h, i);
}

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--rounds") == 0) {
        const uint32_t rounds = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 0));
        const bool timed = argc >= 4 && std::strcmp(argv[3], "--timed") == 0;
        uint64_t instructions = 0;
        {
            FlatHost probe(kModule, Table::Timed);
            psxbench::frontend_setup(probe);
            for (uint32_t i = 0; i < rounds; ++i) psxbench::frontend_round(probe, i);
            instructions = probe.guest_instructions;
        }
        FlatHost h(kModule, timed ? Table::Timed : Table::Minimal);
        psxbench::frontend_setup(h);
        bench_run_rounds(&h, rounds);
        std::printf("guest_instructions %llu\n", static_cast<unsigned long long>(instructions));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
