// Time per guest instruction of the routines of workloads.h on three hosts: the flat host
// of flat_host.h with the optional slots empty (minimal) and with the slots of a host that
// keeps guest time (timed), and the reference host with its own slots (reference).
//
//   routine_bench                                   Google Benchmark figures
//   routine_bench --run NAME --host HOST --rounds N runs N rounds of routine NAME on HOST
//                                                   (minimal, timed or reference) once and
//                                                   prints the guest instruction count (for
//                                                   scripts/callgrind-per-instruction.sh)
//   routine_bench --list                            the routines' names and modules
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "flat_host.h"
#include "reference_guest.h"
#include "workloads.h"

using psxbench::FlatHost;
using psxbench::Guest;
using psxbench::Table;
using psxbench::Workload;

namespace {

enum class HostKind { Minimal, Timed, Reference };

std::string module_path(const Workload& w) { return std::string(PSX_MODULE_DIR "/") + w.module; }

std::unique_ptr<Guest> make_guest(const Workload& w, HostKind kind) {
    const std::string path = module_path(w);
    if (kind == HostKind::Reference) return std::make_unique<psxbench::ReferenceGuest>(path);
    return std::make_unique<FlatHost>(path.c_str(), kind == HostKind::Timed ? Table::Timed : Table::Minimal);
}

// Guest instructions of `rounds` rounds, from the block counts the flat timed host sees.
uint64_t guest_instructions(const Workload& w, uint32_t rounds) {
    FlatHost probe(module_path(w).c_str(), Table::Timed);
    w.setup(probe);
    for (uint32_t i = 0; i < rounds; ++i) w.round(probe, i);
    return probe.guest_instructions;
}

const Workload* s_running = nullptr;

}  // namespace

// The measured part of a callgrind run: N rounds (callgrind collects inside this function).
extern "C" __attribute__((noinline)) void bench_run_rounds(Guest* h, uint32_t rounds) {
    for (uint32_t i = 0; i < rounds; ++i) s_running->round(*h, i);
}

namespace {

// Rounds differ a little from each other; 64 rounds are one measured iteration.
void BM_Routine(benchmark::State& state, const Workload* w, HostKind kind) {
    const uint64_t per64 = guest_instructions(*w, 64);
    std::unique_ptr<Guest> h = make_guest(*w, kind);
    w->setup(*h);
    for (auto _ : state) {
        for (uint32_t i = 0; i < 64; ++i) w->round(*h, i);
    }
    state.counters["guest_instr"] = static_cast<double>(per64);
    state.counters["time_per_guest_instr"] = benchmark::Counter(
        static_cast<double>(per64), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const char* arg_after(int argc, char** argv, const char* flag) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0) return argv[i + 1];
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) {
        for (unsigned i = 0; i < psxbench::kWorkloadCount; ++i)
            std::printf("%s %s\n", psxbench::kWorkloads[i].name, psxbench::kWorkloads[i].module);
        return 0;
    }
    if (const char* name = arg_after(argc, argv, "--run")) {
        const Workload* w = psxbench::find_workload(name);
        const char* host = arg_after(argc, argv, "--host");
        const char* rounds_arg = arg_after(argc, argv, "--rounds");
        if (!w || !host || !rounds_arg) {
            std::fprintf(stderr, "usage: routine_bench --run NAME --host minimal|timed|reference --rounds N\n");
            return 2;
        }
        const HostKind kind = std::strcmp(host, "reference") == 0 ? HostKind::Reference
                              : std::strcmp(host, "timed") == 0   ? HostKind::Timed
                                                                  : HostKind::Minimal;
        const uint32_t rounds = static_cast<uint32_t>(std::strtoul(rounds_arg, nullptr, 0));
        const uint64_t instructions = guest_instructions(*w, rounds);
        std::unique_ptr<Guest> h = make_guest(*w, kind);
        w->setup(*h);
        s_running = w;
        bench_run_rounds(h.get(), rounds);
        if (auto* ref = dynamic_cast<psxbench::ReferenceGuest*>(h.get()); ref && !ref->host().faults().empty()) {
            std::fprintf(stderr, "the reference host recorded faults, the first: %s\n",
                         ref->host().faults().front().c_str());
            return 1;
        }
        std::printf("guest_instructions %llu\n", static_cast<unsigned long long>(instructions));
        return 0;
    }
    static const struct {
        const char* name;
        HostKind kind;
    } hosts[] = {{"minimal", HostKind::Minimal}, {"timed", HostKind::Timed}, {"reference", HostKind::Reference}};
    for (unsigned i = 0; i < psxbench::kWorkloadCount; ++i) {
        for (const auto& k : hosts) {
            const Workload* w = &psxbench::kWorkloads[i];
            benchmark::RegisterBenchmark((std::string(w->name) + "/" + k.name).c_str(), BM_Routine, w, k.kind);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
