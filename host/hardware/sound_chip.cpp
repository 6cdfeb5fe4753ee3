#include "host/hardware/sound_chip.h"

namespace psxhost {

namespace {
constexpr uint32_t kKeyOnLow = 0x188, kKeyOnHigh = 0x18A, kKeyOffLow = 0x18C, kKeyOffHigh = 0x18E;
}  // namespace

uint16_t SoundChip::level(unsigned v, uint64_t frame) const {
    if (envelope_level[v]) return *envelope_level[v];
    if (!keyed_on[v]) return 0;
    if (key_off_frame[v] && frame >= *key_off_frame[v] + release_frames) return 0;
    return kLevelFull;
}

uint16_t SoundChip::read(uint32_t offset, uint64_t frame) const {
    offset &= 0x1FE;
    if (offset == kMainVolumeNow || offset == kMainVolumeNow + 2) return main_volume_now[(offset - kMainVolumeNow) >> 1];
    if (offset < 24 * 16 && (offset & 0xF) == 12) return level(offset >> 4, frame);
    return reg(offset);
}

void SoundChip::write(const Host& h, uint32_t offset, uint16_t value) {
    offset &= 0x1FE;
    regs[offset >> 1] = value;
    const uint64_t frame = h.vblanks();
    writes.push_back({offset, value, frame});
    if (offset >= kKeyOnLow && offset <= kKeyOffHigh) {
        const bool on = offset == kKeyOnLow || offset == kKeyOnHigh;
        const unsigned first = offset == kKeyOnHigh || offset == kKeyOffHigh ? 16 : 0;
        for (unsigned b = 0; b < 16 && first + b < 24; ++b) {
            if ((value >> b & 1) == 0) continue;
            const unsigned v = first + b;
            if (on) {
                keyed_on[v] = true;
                key_off_frame[v].reset();
            } else if (keyed_on[v] && !key_off_frame[v]) {
                key_off_frame[v] = frame;
            }
        }
    }
}

Recorded<SoundChipWrite> SoundChip::writes_to(uint32_t offset) const {
    Recorded<SoundChipWrite> out{selection_name("sound chip writes to offset", offset)};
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
            const uint64_t frame = host->vblanks();
            if (width == 2) return chip->read(offset, frame);
            return chip->read(offset, frame) | uint32_t{chip->read(offset + 2, frame)} << 16;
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
