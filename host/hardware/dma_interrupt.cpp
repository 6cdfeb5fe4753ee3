#include "host/hardware/dma_interrupt.h"

#include "host/hardware/sound_chip.h"

namespace psxhost {

namespace {
bool master_flag(uint32_t v) {
    if (v & 0x8000) return true;
    return (v & 0x800000) != 0 && ((v >> 16) & (v >> 24) & 0x7F) != 0;
}
}  // namespace

uint32_t DmaInterrupt::read() const { return (value & 0x7FFFFFFF) | (master_flag(value) ? 0x80000000u : 0); }

void DmaInterrupt::update(Host& h, bool before) {
    if (!before && master_flag(value)) h.raise_irq(kIrqDma);
}

void DmaInterrupt::end_channel(Host& h, unsigned channel) {
    if (channel > 6 || (value & (1u << (16 + channel))) == 0) return;
    const bool before = master_flag(value);
    value |= 1u << (24 + channel);
    update(h, before);
}

void DmaInterrupt::set(Host& h, uint32_t v) {
    const bool before = master_flag(value);
    value = v & 0x7FFFFFFF;
    update(h, before);
}

void DmaInterrupt::write(Host& h, uint32_t v) {
    const bool before = master_flag(value);
    const uint32_t flags = value & 0x7F000000 & ~(v & 0x7F000000);
    value = (v & 0x00FFFFFF) | flags;
    update(h, before);
}

std::shared_ptr<DmaInterrupt> install_dma_interrupt(Host& h) {
    auto reg = std::make_shared<DmaInterrupt>();
    Host* host = &h;
    h.io_device(
        kDmaIntr, 4,
        [reg](uint32_t addr, unsigned width) -> uint32_t {
            ++reg->reads;
            return reg->read() >> (8 * (addr - kDmaIntr)) & (width == 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1);
        },
        [host, reg](uint32_t addr, unsigned width, uint32_t v) {
            ++reg->writes;
            if (width != 4 || addr != kDmaIntr) {
                host->fault("the DMA interrupt register is written only as a word");
                return;
            }
            reg->write(*host, v);
        });
    return reg;
}

void DmaControl::write(uint32_t v) {
    value = v;
    ++writes;
    for (auto& fn : listeners_) fn();
}

std::shared_ptr<DmaControl> install_dma_control(Host& h, uint32_t addr) {
    auto reg = std::make_shared<DmaControl>();
    h.io_device(
        addr, 4, [reg](uint32_t, unsigned) -> uint32_t { return reg->value; },
        [reg](uint32_t, unsigned, uint32_t v) { reg->write(v); });
    return reg;
}

void install_dma_channel_registers(Host& h, uint32_t base, std::function<uint32_t(uint32_t)> read,
                                   std::function<void(uint32_t, uint32_t)> write) {
    Host* host = &h;
    h.io_device(
        base, 12,
        [host, read = std::move(read)](uint32_t addr, unsigned width) -> uint32_t {
            if (width != 4 || (addr & 3) != 0) {
                host->fault("the DMA channel registers are accessed only as words");
                return 0;
            }
            return read(addr);
        },
        [host, write = std::move(write)](uint32_t addr, unsigned width, uint32_t v) {
            if (width != 4 || (addr & 3) != 0) {
                host->fault("the DMA channel registers are accessed only as words");
                return;
            }
            write(addr, v);
        });
}

namespace {
constexpr uint32_t kDmaStart = 1u << 24;
constexpr uint32_t kDmaBlockMode = 1u << 9;
constexpr uint32_t kDmaFromMemory = 1u << 0;
}  // namespace

uint32_t SoundDma::read(uint32_t addr) const {
    switch (addr - kDmaSound) {
    case 0: return madr;
    case 4: return bcr;
    case 8: return (chcr & ~kDmaStart) | (busy() ? kDmaStart : 0);
    default: return 0;
    }
}

void SoundDma::write(Host& h, uint32_t addr, uint32_t v) {
    switch (addr - kDmaSound) {
    case 0: madr = v; return;
    case 4: bcr = v; return;
    case 8: break;
    default: return;
    }
    if (busy()) {
        h.fault("DMA channel 4: its control was written while a transfer ran");
        return;
    }
    chcr = v;
    if ((v & kDmaStart) != 0) {
        started_ = true;
        run_pending(h);
    }
}

void SoundDma::run_pending(Host& h) {
    if (started_ && control->enabled(4)) run(h);
}

void SoundDma::run(Host& h) {
    started_ = false;
    const bool to_chip = (chcr & kDmaFromMemory) != 0;
    if ((chcr & kDmaBlockMode) == 0) {
        h.fault("DMA channel 4: control word " + hex8(chcr) + " is not modelled");
        return;
    }
    if (chip->transfer_mode() != (to_chip ? 2u : 3u)) {
        h.fault("DMA channel 4: the sound chip's transfer mode " + std::to_string(chip->transfer_mode()) +
                " does not match control word " + hex8(chcr));
        return;
    }
    SoundDmaRun r;
    r.madr = madr;
    r.bcr = bcr;
    r.chcr = chcr;
    r.sound_address = chip->transfer_start();
    r.bytes = (bcr >> 16) * (bcr & 0xFFFF) * 4;
    r.start = h.cycles();
    if (r.sound_address + r.bytes > kSoundRamBytes) {
        h.fault("DMA channel 4: " + std::to_string(r.bytes) + " bytes at sound RAM " + hex8(r.sound_address) +
                " pass its end");
        return;
    }
    for (uint32_t k = 0; k < r.bytes; ++k) {
        uint8_t& cell = chip->ram[r.sound_address + k];
        if (to_chip) cell = h.read8(madr + k);
        else h.write8(madr + k, cell);
    }
    runs.push_back(r);
    running_ = true;
    const uint64_t generation = ++generation_;
    const size_t index = runs.size() - 1;
    const uint32_t blocks = bcr >> 16;
    if (blocks == 0) {
        end(h, generation, index);
        return;
    }
    h.schedule(h.cycles() + blocks * cycles_per_block,
               [self = shared_from_this(), &h, generation, index] { self->end(h, generation, index); });
}

void SoundDma::end(Host& h, uint64_t generation, size_t index) {
    if (generation != generation_ || !running_) return;
    running_ = false;
    runs[index].ended = true;
    runs[index].end = h.cycles();
    intr->end_channel(h, 4);
}

std::shared_ptr<SoundDma> install_sound_dma(Host& h, std::shared_ptr<SoundChip> chip,
                                            std::shared_ptr<DmaInterrupt> intr, std::shared_ptr<DmaControl> control) {
    auto dma = std::make_shared<SoundDma>();
    dma->chip = std::move(chip);
    dma->intr = std::move(intr);
    dma->control = std::move(control);
    std::weak_ptr<SoundDma> weak = dma;
    dma->control->on_write([weak, &h] {
        if (auto d = weak.lock()) d->run_pending(h);
    });
    install_dma_channel_registers(
        h, kDmaSound, [dma](uint32_t addr) { return dma->read(addr); },
        [dma, &h](uint32_t addr, uint32_t v) { dma->write(h, addr, v); });
    return dma;
}

}  // namespace psxhost
