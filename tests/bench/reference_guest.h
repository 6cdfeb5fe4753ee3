// The reference host (host/) behind the benchmark's Guest: the module loaded with the
// host's own callback table (its load slots, cycle sink, time slice), the call and write
// records off so that long runs keep no log.
#pragma once

#include <string>

#include "host/core/host.h"
#include "workloads.h"

namespace psxbench {

class ReferenceGuest final : public Guest {
public:
    explicit ReferenceGuest(const std::string& module_path) {
        h_.load(module_path);
        h_.log_calls(false);
        h_.log_writes(false);
    }
    void w8(uint32_t a, uint8_t v) override { h_.write8(a, v); }
    void w32(uint32_t a, uint32_t v) override { h_.write32(a, v); }
    void call(uint32_t pc, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3) override {
        h_.call(pc, {a0, a1, a2, a3});
    }
    psxhost::Host& host() { return h_; }

private:
    psxhost::Host h_;
};

}  // namespace psxbench
