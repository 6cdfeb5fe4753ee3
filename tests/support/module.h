// A built module opened with dlopen, for tests that drive exports directly.
#pragma once

#include <cstdint>
#include <string>

#include "psx_abi.h"

namespace psxtest {

class Module {
public:
    explicit Module(const std::string& path);  // aborts the test binary with a message on failure
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    uint32_t abi() const { return abi_(); }
    void init(const psx_host_callbacks* t) const { init_(t); }
    void flush() const { flush_(); }
    uint64_t pair_id() const { return pair_id_(); }
    // The export func_<pc>, or null.
    psx_func_fn func(uint32_t pc) const;
    // Runs export func_<pc> with ctx.pc = entry_pc (0 for a plain entry).
    void run(psx_cpu_ctx& ctx, uint32_t func_pc, uint32_t entry_pc = 0) const;

private:
    void* handle_ = nullptr;
    psx_overlay_abi_fn abi_ = nullptr;
    psx_overlay_init_fn init_ = nullptr;
    psx_overlay_flush_cycles_fn flush_ = nullptr;
    psx_overlay_pair_id_fn pair_id_ = nullptr;
};

}  // namespace psxtest
