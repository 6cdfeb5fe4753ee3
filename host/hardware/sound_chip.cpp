#include "host/hardware/sound_chip.h"

namespace psxhost {

uint16_t SoundChip::read(uint32_t offset) const {
    offset &= 0x1FE;
    if (offset == kMainVolumeNow || offset == kMainVolumeNow + 2) return main_volume_now[(offset - kMainVolumeNow) >> 1];
    if (offset < 24 * 16 && (offset & 0xF) == 12) return envelope_level[offset >> 4];
    return reg(offset);
}

void SoundChip::write(const Host& h, uint32_t offset, uint16_t value) {
    offset &= 0x1FE;
    regs[offset >> 1] = value;
    writes.push_back({offset, value, h.vblanks()});
}

std::vector<SoundChipWrite> SoundChip::writes_to(uint32_t offset) const {
    std::vector<SoundChipWrite> out;
    for (const SoundChipWrite& w : writes) {
        if (w.offset == (offset & 0x1FE)) out.push_back(w);
    }
    return out;
}

std::shared_ptr<SoundChip> install_sound_chip(Host& h) {
    auto chip = std::make_shared<SoundChip>();
    Host* host = &h;
    h.io_device(
        kSoundChip, 0x200,
        [host, chip](uint32_t addr, unsigned width) -> uint32_t {
            const uint32_t offset = addr - kSoundChip;
            if (width == 1 || (offset & 1) != 0) {
                host->fault("the sound chip's registers are read as halfwords or words");
                return 0;
            }
            if (width == 2) return chip->read(offset);
            return chip->read(offset) | uint32_t{chip->read(offset + 2)} << 16;
        },
        [host, chip](uint32_t addr, unsigned width, uint32_t v) {
            const uint32_t offset = addr - kSoundChip;
            if (width == 1 || (offset & 1) != 0) {
                host->fault("the sound chip's registers are written as halfwords or words");
                return;
            }
            chip->write(*host, offset, static_cast<uint16_t>(v));
            if (width == 4) chip->write(*host, offset + 2, static_cast<uint16_t>(v >> 16));
        });
    return chip;
}

}  // namespace psxhost
