#include "host/hardware/cd_dma.h"

namespace psxhost {

namespace {
constexpr uint32_t kDmaBusyBit = 1u << 24;
}  // namespace

uint32_t CdDma::read(uint32_t addr) {
    switch (addr - kDmaCdrom) {
    case 0: return madr;
    case 4: return bcr;
    case 8:
        ++chcr_reads;
        return (chcr & ~kDmaBusyBit) | (busy() ? kDmaBusyBit : 0);
    default: return 0;
    }
}

void CdDma::write(Host& h, uint32_t addr, uint32_t v) {
    switch (addr - kDmaCdrom) {
    case 0: madr = v; return;
    case 4: bcr = v; return;
    case 8: break;
    default: return;
    }
    chcr = v;
    if (busy()) {
        // A new control word ends the run in progress without its end.
        if (running_ && !runs.empty()) runs.back().stopped = true;
        started_ = running_ = false;
        ++generation_;
    }
    if ((v & kDmaBusyBit) != 0) {
        started_ = true;
        run_pending(h);
    }
}

void CdDma::run_pending(Host& h) {
    if (started_ && control->enabled(kCdDmaChannel)) run(h);
}

void CdDma::run(Host& h) {
    started_ = false;
    if (chcr != kCdDmaBurst && chcr != kCdDmaChopped) {
        h.fault("DMA channel 3: control word " + hex8(chcr) + " is not modelled");
        return;
    }
    if (!data) {
        h.fault("DMA channel 3: started with no drive data port connected");
        return;
    }
    CdDmaRun r;
    r.madr = madr;
    r.bcr = bcr;
    r.chcr = chcr;
    r.start = h.cycles();
    r.words = (bcr & 0xFFFF) == 0 ? 0x10000 : (bcr & 0xFFFF);
    for (uint32_t k = 0; k < r.words; ++k) h.write32(0x80000000u | ((madr + 4 * k) & 0x1FFFFC), data());
    runs.push_back(r);
    running_ = true;
    const uint64_t generation = ++generation_;
    const uint64_t cycles = r.chopped() ? chopped_cycles : burst_cycles;
    if (hold_busy) return;
    if (cycles == 0) {
        end(h, generation);
        return;
    }
    h.schedule(h.cycles() + cycles, [self = shared_from_this(), &h, generation] { self->end(h, generation); });
}

void CdDma::finish(Host& h) {
    if (running_) end(h, generation_);
}

void CdDma::end(Host& h, uint64_t generation) {
    if (generation != generation_ || !running_) return;
    running_ = false;
    runs.back().ended = true;
    runs.back().end = h.cycles();
    intr->end_channel(h, kCdDmaChannel);
}

std::shared_ptr<CdDma> install_cd_dma(Host& h, std::shared_ptr<DmaInterrupt> intr, std::shared_ptr<DmaControl> control) {
    auto dma = std::make_shared<CdDma>();
    dma->intr = std::move(intr);
    dma->control = std::move(control);
    std::weak_ptr<CdDma> weak = dma;
    dma->control->on_write([weak, &h] {
        if (auto d = weak.lock()) d->run_pending(h);
    });
    install_dma_channel_registers(
        h, kDmaCdrom, [dma](uint32_t addr) { return dma->read(addr); },
        [dma, &h](uint32_t addr, uint32_t v) { dma->write(h, addr, v); });
    return dma;
}

}  // namespace psxhost
