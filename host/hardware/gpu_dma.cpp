#include "host/hardware/gpu_dma.h"

#include <string>

namespace psxhost {

namespace {
constexpr uint32_t kListEnd = 0x800000;      // a link with bit 23 set ends the list
constexpr uint32_t kListLimit = 1u << 20;    // packets of one list before it counts as a loop
}  // namespace

bool GpuDma::busy(unsigned channel) const { return started_[slot(channel)] || running_[slot(channel)]; }

uint32_t GpuDma::read(uint32_t addr) {
    const unsigned ch = addr < kDmaOtClear ? 2 : 6, i = slot(ch);
    switch (addr & 0xF) {
    case 0: return madr[i];
    case 4: return bcr[i];
    case 8:
        ++chcr_reads[i];
        return (chcr[i] & ~kDmaBusy) | (busy(ch) ? kDmaBusy : 0);
    default: return 0;
    }
}

void GpuDma::write(Host& h, uint32_t addr, uint32_t v) {
    const unsigned ch = addr < kDmaOtClear ? 2 : 6, i = slot(ch);
    switch (addr & 0xF) {
    case 0: madr[i] = v; return;
    case 4: bcr[i] = v; return;
    case 8: break;
    default: return;
    }
    chcr[i] = v;
    if (busy(ch)) {
        // A new control word ends the run in progress without its completion.
        if (running_[i] && !runs.empty()) {
            for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
                if (it->channel == ch && !it->ended) {
                    it->stopped = true;
                    break;
                }
            }
        }
        started_[i] = running_[i] = false;
        ++generation_[i];
    }
    if ((v & kDmaBusy) != 0) {
        started_[i] = true;
        run_pending(h);
    }
}

void GpuDma::run_pending(Host& h) {
    for (unsigned ch : {2u, 6u}) {
        if (started_[slot(ch)] && control->enabled(ch)) run(h, ch);
    }
}

void GpuDma::run(Host& h, unsigned ch) {
    const unsigned i = slot(ch);
    started_[i] = false;
    GpuDmaRun r;
    r.channel = ch;
    r.madr = madr[i];
    r.bcr = bcr[i];
    r.chcr = chcr[i];
    r.start = h.cycles();
    const uint32_t blocks = bcr[i] >> 16, size = bcr[i] & 0xFFFF;
    if (ch == 2 && chcr[i] == 0x01000401) {
        uint32_t at = madr[i] & 0xFFFFFF;
        for (;;) {
            if (++r.packets > kListLimit) {
                h.fault("DMA channel 2: the packet list from " + hex8(madr[i]) + " does not end");
                break;
            }
            const uint32_t tag = h.read32(0x80000000u | at);
            ++r.words;
            for (uint32_t k = 0; k < (tag >> 24); ++k) gpu->gp0(h.read32(0x80000000u | (at + 4 + 4 * k)));
            r.words += tag >> 24;
            if ((tag & kListEnd) != 0) break;
            at = tag & 0xFFFFFF;
        }
    } else if (ch == 2 && (chcr[i] == 0x01000201 || chcr[i] == 0x01000200)) {
        r.words = blocks * size;
        for (uint32_t k = 0; k < r.words; ++k) {
            const uint32_t a = madr[i] + 4 * k;
            if (chcr[i] == 0x01000201) gpu->gp0(h.read32(a));
            else h.write32(a, gpu->read());
        }
    } else if (ch == 6 && chcr[i] == 0x11000002) {
        const uint32_t entries = size == 0 ? 0x10000 : size;
        uint32_t a = madr[i];
        for (uint32_t k = 0; k < entries; ++k, a -= 4) h.write32(a, k + 1 == entries ? 0x00FFFFFF : (a - 4) & 0xFFFFFF);
        r.words = entries;
    } else {
        h.fault("DMA channel " + std::to_string(ch) + ": control word " + hex8(chcr[i]) + " is not modelled");
        return;
    }
    runs.push_back(r);
    running_[i] = true;
    if (hold_busy[i]) return;
    const uint64_t generation = ++generation_[i];
    const size_t index = runs.size() - 1;
    h.schedule(h.cycles() + busy_cycles[i],
               [self = shared_from_this(), &h, ch, generation, index] { self->end(h, ch, generation, index); });
}

void GpuDma::end(Host& h, unsigned ch, uint64_t generation, size_t index) {
    const unsigned i = slot(ch);
    if (generation != generation_[i] || !running_[i]) return;
    running_[i] = false;
    runs[index].ended = true;
    runs[index].end = h.cycles();
    intr->end_channel(h, ch);
}

std::shared_ptr<GpuDma> install_gpu_dma(Host& h, std::shared_ptr<Gpu> gpu, std::shared_ptr<DmaInterrupt> intr,
                                        std::shared_ptr<DmaControl> control) {
    auto dma = std::make_shared<GpuDma>();
    dma->gpu = std::move(gpu);
    dma->intr = std::move(intr);
    dma->control = std::move(control);
    std::weak_ptr<GpuDma> weak = dma;
    dma->control->on_write([weak, &h] {
        if (auto d = weak.lock()) d->run_pending(h);
    });
    for (uint32_t base : {kDmaGpu, kDmaOtClear}) {
        install_dma_channel_registers(
            h, base, [dma](uint32_t addr) { return dma->read(addr); },
            [dma, &h](uint32_t addr, uint32_t v) { dma->write(h, addr, v); });
    }
    return dma;
}

}  // namespace psxhost
