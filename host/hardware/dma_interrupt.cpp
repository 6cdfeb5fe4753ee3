#include "host/hardware/dma_interrupt.h"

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

}  // namespace psxhost
