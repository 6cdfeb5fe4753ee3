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
//
// DMA channel 4 (the sound chip, sound_chip.h) at 0x1F8010C0: memory address (+0), block
// control (+4: bits 0-15 words per block, 16-31 blocks) and channel control (+8). A control
// write with bit 24 starts it once its enable bit (19) is set, in block mode (bit 9) only:
// bit 0 set moves the blocks from main RAM into sound RAM, clear from sound RAM into main RAM,
// at the chip's transfer address, whose transfer mode must match (2 write, 3 read). The data
// moves at the start; the channel then stays busy `cycles_per_block` guest cycles per block,
// clears bit 24 and ends channel 4 in the DMA interrupt register (zero blocks: at once).
// A transfer past the end of sound RAM is a fault.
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

// A DMA channel's three registers (MADR, BCR, CHCR) at `base` as an I/O device that only word
// accesses reach; any other access is a fault.
void install_dma_channel_registers(Host& h, uint32_t base, std::function<uint32_t(uint32_t addr)> read,
                                   std::function<void(uint32_t addr, uint32_t value)> write);

struct SoundChip;

constexpr uint32_t kDmaSound = 0x1F8010C0;   // channel 4: MADR, BCR at +4, CHCR at +8

// One run of channel 4.
struct SoundDmaRun {
    uint32_t madr = 0, bcr = 0, chcr = 0;
    uint32_t sound_address = 0;   // byte address in sound RAM
    uint32_t bytes = 0;
    uint64_t start = 0, end = 0;
    bool ended = false;
};

class SoundDma : public std::enable_shared_from_this<SoundDma> {
public:
    std::shared_ptr<SoundChip> chip;
    std::shared_ptr<DmaInterrupt> intr;
    std::shared_ptr<DmaControl> control;
    uint64_t cycles_per_block = 64;
    uint32_t madr = 0, bcr = 0, chcr = 0;   // as written (CHCR bit 24 read back while busy)
    Record<SoundDmaRun> runs{"sound DMA runs"};

    bool busy() const { return started_ || running_; }
    uint32_t read(uint32_t addr) const;
    void write(Host& h, uint32_t addr, uint32_t value);
    void run_pending(Host& h);

private:
    void run(Host& h);
    void end(Host& h, uint64_t generation, size_t index);

    bool started_ = false, running_ = false;
    uint64_t generation_ = 0;
};

// Registers channel 4 on the DMA interrupt and control registers given.
std::shared_ptr<SoundDma> install_sound_dma(Host& h, std::shared_ptr<SoundChip> chip,
                                            std::shared_ptr<DmaInterrupt> intr, std::shared_ptr<DmaControl> control);

}  // namespace psxhost
