// DMA channels 2 (the GPU) and 6 (the ordering-table clear) as I/O devices: memory address
// (MADR, +0), block control (BCR, +4) and channel control (CHCR, +8) at 0x1F8010A0 and
// 0x1F8010E0, beside the DMA interrupt register and on the shared DMA control register
// (dma_interrupt.h), whose bits 11 and 27 enable them.
//
// A CHCR write with bit 24 starts the channel once its enable bit is set (at once, or at the
// control register's write that sets it); a write without bit 24 stops it. A channel moves its
// words when it starts and stays busy (CHCR bit 24 read back set) for `busy_cycles` guest
// cycles, or for good while a test holds it busy; its end clears the bit and flags the channel
// in the DMA interrupt register. Channel 2 knows three transfers:
//   CHCR 0x01000401  linked list from memory: the packet chain from MADR (a tag word, then as
//                    many words as its top byte says, to GP0; the next packet at the tag's
//                    24-bit address) up to a link with bit 23 set (0x00FFFFFF)
//   CHCR 0x01000201  blocks from memory to GP0: BCR bits 31-16 blocks of bits 15-0 words
//   CHCR 0x01000200  blocks from GPUREAD to memory
// and channel 6 one, CHCR 0x11000002: the ordering table of BCR's low 16 bits entries (0 for
// 65536) cleared backwards from MADR, its last entry: each entry links to the entry below it,
// the first ends the list (0x00FFFFFF). Any other start is a fault. Device writes into memory
// are not logged as guest writes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"
#include "host/hardware/dma_interrupt.h"
#include "host/hardware/gpu.h"

namespace psxhost {

constexpr uint32_t kDmaGpu = 0x1F8010A0;       // channel 2: MADR, BCR at +4, CHCR at +8
constexpr uint32_t kDmaOtClear = 0x1F8010E0;   // channel 6
constexpr uint32_t kDmaBusy = 1u << 24;

// One run of a channel.
struct GpuDmaRun {
    unsigned channel = 0;              // 2 or 6
    uint32_t madr = 0, bcr = 0, chcr = 0;
    uint32_t words = 0;                // words moved (tags included in a list)
    uint32_t packets = 0;              // list packets sent
    uint64_t start = 0, end = 0;
    bool ended = false, stopped = false;
};

class GpuDma : public std::enable_shared_from_this<GpuDma> {
public:
    std::shared_ptr<Gpu> gpu;
    std::shared_ptr<DmaInterrupt> intr;
    std::shared_ptr<DmaControl> control;
    std::array<uint64_t, 2> busy_cycles{{2000, 2000}};   // channel 2, channel 6
    std::array<bool, 2> hold_busy{};                     // the channel never ends

    std::array<uint32_t, 2> madr{}, bcr{}, chcr{};       // registers as written
    Record<GpuDmaRun> runs{"GPU DMA runs"};
    std::array<uint64_t, 2> chcr_reads{};

    bool busy(unsigned channel) const;   // 2 or 6
    uint32_t read(uint32_t addr);
    void write(Host& h, uint32_t addr, uint32_t value);
    void run_pending(Host& h);

private:
    static unsigned slot(unsigned channel) { return channel == 2 ? 0 : 1; }
    void run(Host& h, unsigned channel);
    void end(Host& h, unsigned channel, uint64_t generation, size_t run_index);

    std::array<bool, 2> started_{}, running_{};
    std::array<uint64_t, 2> generation_{};
};

// Registers both channels on the DMA interrupt and control registers given.
std::shared_ptr<GpuDma> install_gpu_dma(Host& h, std::shared_ptr<Gpu> gpu, std::shared_ptr<DmaInterrupt> intr,
                                        std::shared_ptr<DmaControl> control);

}  // namespace psxhost
