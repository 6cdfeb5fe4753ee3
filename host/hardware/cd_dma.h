// DMA channel 3 (the CD-ROM drive's data port into main RAM) as an I/O device: memory
// address (MADR, +0), block control (BCR, +4) and channel control (CHCR, +8) at 0x1F8010B0,
// beside channels 2 and 6 (gpu_dma.h) on the shared DMA control register, whose bit 15
// enables it, and on the DMA interrupt register (dma_interrupt.h).
//
// A CHCR write with bit 24 starts the channel once bit 15 of the control register is set (at
// once, or at the control register's write that sets it); a write without bit 24 stops a run
// in progress without its end. Two transfers from the drive to memory are modelled:
//   CHCR 0x11000000  a burst: BCR's low 16 bits words (0 for 65536), taken one by one from
//                    the drive's data port (`data`, the words of the sector the drive has
//                    delivered, in order) and stored from MADR upwards; the CPU waits while
//                    it runs, so the channel ends with the start (or after `burst_cycles`)
//   CHCR 0x11400100  the same words in chopped mode: the CPU runs on, and the channel stays
//                    busy for `chopped_cycles` guest cycles (or for good while a test holds
//                    it busy) before it ends
// The words move at the start in both. While it runs, a CHCR read shows bit 24; its end
// clears the bit and flags channel 3 in the DMA interrupt register (when enabled there). Any
// other start, and a start with no data port connected, is a fault. Device writes into memory
// are not logged as guest writes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/core/host.h"
#include "host/hardware/dma_interrupt.h"

namespace psxhost {

constexpr uint32_t kDmaCdrom = 0x1F8010B0;       // channel 3: MADR, BCR at +4, CHCR at +8
constexpr uint32_t kCdDmaBurst = 0x11000000;
constexpr uint32_t kCdDmaChopped = 0x11400100;
constexpr unsigned kCdDmaChannel = 3;

// One run of channel 3.
struct CdDmaRun {
    uint32_t madr = 0, bcr = 0, chcr = 0;
    uint32_t words = 0;                // words moved
    uint64_t start = 0, end = 0;       // guest cycles
    bool ended = false, stopped = false;
    bool chopped() const { return chcr == kCdDmaChopped; }
};

class CdDma : public std::enable_shared_from_this<CdDma> {
public:
    std::shared_ptr<DmaInterrupt> intr;
    std::shared_ptr<DmaControl> control;
    // The drive's data port: the next 32-bit word of the sector it has delivered.
    std::function<uint32_t()> data;
    uint64_t burst_cycles = 0;         // 0: a burst ends with its start
    uint64_t chopped_cycles = 3000;
    bool hold_busy = false;            // a started run never ends

    uint32_t madr = 0, bcr = 0, chcr = 0;   // as written (CHCR bit 24 read back while busy)
    Record<CdDmaRun> runs{"CD DMA runs"};
    uint64_t chcr_reads = 0;

    bool busy() const { return started_ || running_; }
    uint32_t read(uint32_t addr);
    void write(Host& h, uint32_t addr, uint32_t value);
    void run_pending(Host& h);
    // Ends the run in progress now (a test that held it busy lets it go).
    void finish(Host& h);

private:
    void run(Host& h);
    void end(Host& h, uint64_t generation);

    bool started_ = false, running_ = false;
    uint64_t generation_ = 0;
};

// Registers channel 3 on the DMA interrupt and control registers given.
std::shared_ptr<CdDma> install_cd_dma(Host& h, std::shared_ptr<DmaInterrupt> intr, std::shared_ptr<DmaControl> control);

}  // namespace psxhost
