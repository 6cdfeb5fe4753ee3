// Root counters 0 and 1 (0x1F801100 and 0x1F801110: count +0, mode +4, target +8) as I/O
// devices. Counter 2 stays the host's own; the display status is the GPU's (gpu.h).
//
// A counter counts at the rate a test gives it (one count per `cycles_per_count` guest
// cycles; 0: stopped) and wraps at 0x10000; a write of its count starts it again from the
// value written, a write of its mode from 0. Mode and target keep what was written and
// every write of them is logged with the counter, the register and the guest cycle.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

constexpr uint32_t kRootCounter0 = 0x1F801100;   // counter n at + 0x10 n

struct CounterWrite {
    unsigned counter;
    uint32_t reg;        // 4 mode, 8 target
    uint32_t value;
    uint64_t cycle;
};

struct Timers {
    struct Counter {
        uint32_t cycles_per_count = 0;
        uint32_t start = 0;
        uint64_t origin = 0;
        uint32_t mode = 0, target = 0;
    };
    Counter counter[2];
    Record<CounterWrite> log{"root counter writes"};

    // Counter n counts one per `cycles_per_count` cycles from its present count on.
    void set_rate(Host& h, unsigned n, uint32_t cycles_per_count);
    void set_count(Host& h, unsigned n, uint32_t count);
    uint32_t count(const Host& h, unsigned n) const;
};

std::shared_ptr<Timers> install_timers(Host& h);

}  // namespace psxhost
