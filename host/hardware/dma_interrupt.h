// The DMA interrupt register (0x1F8010F4) as an I/O device: bits 0-5 and 15 are kept as
// written (bit 15 forces the master flag), 16-22 enable the interrupt of channels 0-6, 23
// is the master enable, 24-30 are the channels' flags (a write of 1 clears one, a write of
// 0 keeps it), bit 31 is the master flag: set while bit 15 is set, or the master enable is
// set and an enabled channel has its flag. Whenever bit 31 goes from 0 to 1 the register
// raises interrupt source 3. A channel's end sets its flag when the channel is enabled.
//
// The DMA control register (0x1F8010F0) is one plain register that every DMA device of the
// host shares (the motion decoder's channels 0 and 1, the GPU's channels 2 and 6): a channel
// runs only while its enable bit (bit 4 n + 3) is set, and a device learns of every write.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

constexpr uint32_t kDmaIntr = 0x1F8010F4;
constexpr unsigned kIrqDma = 3;

struct DmaInterrupt {
    uint32_t value = 0;        // bits 0-30 as they stand (bit 31 is computed)
    uint32_t reads = 0, writes = 0;

    uint32_t read() const;
    // A channel's transfer has ended: its flag, when its interrupt is enabled.
    void end_channel(Host& h, unsigned channel);
    // The register as a test sets it (bits 0-30; the flags too).
    void set(Host& h, uint32_t v);
    void write(Host& h, uint32_t v);

private:
    void update(Host& h, bool before);
};

std::shared_ptr<DmaInterrupt> install_dma_interrupt(Host& h);

constexpr uint32_t kDmaControl = 0x1F8010F0;

struct DmaControl {
    uint32_t value = 0;
    uint32_t writes = 0;
    bool enabled(unsigned channel) const { return (value >> (4 * channel + 3) & 1) != 0; }
    // Called after every write of the register, in the order the devices subscribed.
    void on_write(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void write(uint32_t v);

private:
    std::vector<std::function<void()>> listeners_;
};

// The DMA control register at `addr` as an I/O device (word accesses).
std::shared_ptr<DmaControl> install_dma_control(Host& h, uint32_t addr = kDmaControl);

}  // namespace psxhost
