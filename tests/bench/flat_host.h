// A minimal host for timing translated routines: flat guest RAM behind the context's
// memory functions, a callback table, and a run loop that calls a module's exports by pc
// until the routine returns to a sentinel return address.
//
// Two tables: Minimal leaves every optional slot empty (only check_interrupts, which a
// module calls when check_interrupts_at is empty, is a no-op); Timed sets the slots a
// host keeping guest time would: the cycle sink, the time slice (which counts the guest
// instructions from the block counts), the cache line fetch, and load slots that carry
// out the load's timing step and leave a credit of one instruction, as the reference host
// does for main RAM.
#pragma once

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "psx_abi.h"
#include "workloads.h"

namespace psxbench {

enum class Table { Minimal, Timed };

class FlatHost final : public Guest {
public:
    static constexpr uint32_t kSentinel = 0xFFFF0000u;
    static constexpr uint32_t kStackTop = 0x801FFF00u;

    FlatHost(const char* module_path, Table table);
    ~FlatHost() override;
    FlatHost(const FlatHost&) = delete;
    FlatHost& operator=(const FlatHost&) = delete;

    // Runs guest code from pc with a0..a3 = args until it returns to the sentinel.
    void call(uint32_t pc, uint32_t a0 = 0, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0) override;

    void w32(uint32_t a, uint32_t v) override { std::memcpy(&ram_[a & kMask], &v, 4); }
    void w8(uint32_t a, uint8_t v) override { ram_[a & kMask] = v; }
    uint32_t r32(uint32_t a) const { uint32_t v; std::memcpy(&v, &ram_[a & kMask], 4); return v; }

    psx_cpu_ctx ctx{};
    uint64_t guest_instructions = 0;   // from the block counts, Timed table only
    uint64_t cycles = 0;               // handed over, Timed table only

    static FlatHost* current;
    static constexpr uint32_t kMask = 0x1FFFFFu;   // 2 MiB of RAM, seen at every segment
    std::vector<uint8_t> ram_;

private:
    psx_func_fn lookup(uint32_t pc);
    void* handle_ = nullptr;
    std::unordered_map<uint32_t, psx_func_fn> funcs_;
};

}  // namespace psxbench
