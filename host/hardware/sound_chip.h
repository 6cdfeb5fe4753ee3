// The sound chip as an I/O device: 256 halfword registers at 0x1F801C00-0x1F801DFF over its
// 512 KiB of sound RAM.
//
// Every register reads back what was last written to it, with two exceptions: the current
// main volume, left and right (+0x1B8, +0x1BA), which a test scripts, and each voice's
// current envelope level (voice v: +16 v + 12). A voice's level follows a default envelope
// by its key bits (+0x188/+0x18A key-on, +0x18C/+0x18E key-off, voices 16..23 in the high
// registers): 0 before its first key-on, full (0x7FFF) from a key-on, and 0 once
// `release_frames` frames have passed since a key-off that came after it; a level scripted
// for the voice overrides the envelope. Every write is logged with the frame (the host's
// vertical-blank count) it came in; a word access stands for its two halfwords, low first.
// Byte accesses are a fault. The CD audio registers are plain registers among them: the main
// volume (+0x180/+0x182), the CD input volume (+0x1B0/+0x1B2) and the control register's bit 0
// (CD audio input on), with the current main volume a CD-audio set-up tests scripted.
//
// Sound RAM is reached through DMA channel 4 (dma_interrupt.h): a transfer starts at the
// transfer address register (+0x1A6) times 8 and needs the control register's transfer mode
// (+0x1AA bits 4-5) to match its direction: 2 for a write into sound RAM, 3 for a read.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

constexpr uint32_t kSoundChip = 0x1F801C00;
constexpr uint32_t kSoundRamBytes = 0x80000;

struct SoundChipWrite {
    uint32_t offset;    // from 0x1F801C00
    uint16_t value;
    uint64_t frame;
};

struct SoundChip {
    static constexpr uint32_t kMainVolumeNow = 0x1B8;   // left; right at +0x1BA
    static constexpr uint32_t kMainVolume = 0x180;      // left; right at +0x182
    static constexpr uint32_t kCdVolume = 0x1B0;        // CD input volume, left; right at +0x1B2
    static constexpr uint16_t kControlCdAudio = 0x0001; // control bit 0: CD audio input on
    static constexpr uint32_t kTransferAddress = 0x1A6;
    static constexpr uint32_t kControl = 0x1AA;

    std::array<uint16_t, 256> regs{};        // as last written
    std::array<uint16_t, 2> main_volume_now{};   // scripted reads of +0x1B8, +0x1BA
    static constexpr uint16_t kLevelFull = 0x7FFF;
    std::array<std::optional<uint16_t>, 24> envelope_level{};   // scripted reads of voice v's +16 v + 12
    uint64_t release_frames = 4;             // frames from a key-off until the level reads 0
    // The default envelope's state of each voice: keyed on at all, and the frame of its
    // last key-off after its last key-on (none while it sounds).
    std::array<bool, 24> keyed_on{};
    std::array<std::optional<uint64_t>, 24> key_off_frame{};
    Record<SoundChipWrite> writes{"sound chip writes"};
    std::vector<uint8_t> ram = std::vector<uint8_t>(kSoundRamBytes);

    uint16_t read(uint32_t offset, uint64_t frame) const;
    // Voice v's envelope level in `frame`, by the default envelope or its script.
    uint16_t level(unsigned v, uint64_t frame) const;
    void write(const Host& h, uint32_t offset, uint16_t value);
    uint16_t reg(uint32_t offset) const { return regs[(offset & 0x1FF) >> 1]; }
    // The writes of one register, in order.
    Recorded<SoundChipWrite> writes_to(uint32_t offset) const;
    // Byte address of the next transfer (+0x1A6 times 8).
    uint32_t transfer_start() const { return uint32_t{reg(kTransferAddress)} * 8; }
    // Transfer mode of the control register: 0 stop, 1 manual, 2 DMA write, 3 DMA read.
    unsigned transfer_mode() const { return reg(kControl) >> 4 & 3; }
};

std::shared_ptr<SoundChip> install_sound_chip(Host& h);

}  // namespace psxhost
