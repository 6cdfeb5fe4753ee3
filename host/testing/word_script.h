// Resident words a test sets frame by frame, as the resident program would between frames:
// one value per frame for one guest address (a status word a screen waits on, a
// controller's receive bytes).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

class WordScript {
public:
    enum class Apply {
        AtVblank,   // at every vertical blank, before its interrupt routine
        Manual,     // only through apply_next()
    };

    // `width` is 1, 2 or 4 bytes. The values are written one per vertical blank (the first
    // at the first blank after the script is made); after the last one the word keeps it.
    // A test that wants a value in place from the start writes it itself (or apply_next()).
    WordScript(Host& h, uint32_t addr, unsigned width, std::vector<uint32_t> values, Apply when = Apply::AtVblank);

    // Writes the next value now.
    void apply_next();
    // Values applied so far (blanks after the last value included).
    size_t applied() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// A script of n frames of one value.
inline std::vector<uint32_t> frames_of(size_t n, uint32_t value) { return std::vector<uint32_t>(n, value); }

// gv_pad_buf's first two bytes as one halfword: byte 0 the receive status (0 = valid), byte
// 1 with the controller type in its high nibble.
inline uint32_t pad_buf_head(uint8_t status, uint8_t type_byte) {
    return static_cast<uint32_t>(status) | static_cast<uint32_t>(type_byte) << 8;
}

}  // namespace psxhost
