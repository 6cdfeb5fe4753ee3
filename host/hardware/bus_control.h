// Two of the memory controller's bus registers as I/O devices: the CD-ROM drive's bus
// configuration (0x1F801018) and the common bus delay (0x1F801020). Each reads back the word
// last written (0 before any); every write is recorded with the guest cycle it came in, so a
// test can see which value stood while a transfer ran. Only word accesses reach them; any
// other access is a fault.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

constexpr uint32_t kCdBusConfig = 0x1F801018;   // the drive's bus configuration
constexpr uint32_t kCommonDelay = 0x1F801020;   // the common bus delay

struct BusWrite {
    uint32_t addr = 0, value = 0;
    uint64_t cycle = 0;
};

struct BusControl {
    uint32_t cd_config = 0, common_delay = 0;   // as last written
    Record<BusWrite> writes{"bus register writes"};

    // The values written to one register, in order.
    Recorded<uint32_t> values(uint32_t addr) const;
    // The value that stood in a register at a guest cycle (writes at that cycle included).
    uint32_t at(uint32_t addr, uint64_t cycle) const;
};

std::shared_ptr<BusControl> install_bus_control(Host& h);

}  // namespace psxhost
