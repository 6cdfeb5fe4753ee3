// The resident controller driver's two receive buffers (gv_pad_buf for port 1, gv_pad_buf2
// for port 2), scripted frame by frame as the driver would fill them between frames: the
// status byte, the controller type, the buttons active-low in bytes 2 and 3 and the four
// analog axes in bytes 4..7 (right stick x, y, left stick x, y; 0x80 at rest).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

struct PadBufFrame {
    uint8_t status = 0;                          // byte 0: 0 = valid reply, 0xFF = none
    uint8_t type = 0x73;                         // byte 1: an analog controller (3 halfwords follow)
    uint16_t buttons = 0;                        // pressed buttons in button-word bits; written
                                                 // inverted, bits 8..15 to byte 2, 0..7 to byte 3
    uint8_t axes[4] = {0x80, 0x80, 0x80, 0x80};  // bytes 4..7
};

// A frame with the buttons pressed and both sticks at rest.
inline PadBufFrame pad_buttons(uint16_t buttons) {
    PadBufFrame f;
    f.buttons = buttons;
    return f;
}
// A frame with the left stick at (x, y) (bytes 6 and 7) and the buttons pressed.
inline PadBufFrame pad_left_stick(uint8_t x, uint8_t y, uint16_t buttons = 0) {
    PadBufFrame f;
    f.buttons = buttons;
    f.axes[2] = x;
    f.axes[3] = y;
    return f;
}
// A frame in which no controller answered (status 0xFF); the other bytes as given.
inline PadBufFrame pad_no_reply(PadBufFrame f = PadBufFrame{}) {
    f.status = 0xFF;
    return f;
}

// Writes one frame into a receive buffer (bytes 0..7; the rest of the 34 bytes untouched).
void write_pad_buf(Host& h, uint32_t buf, const PadBufFrame& f);

class PadBufScript {
public:
    enum class Apply {
        AtVblank,  // at every vertical blank, before its interrupt routine
        Manual,    // only through apply_next()
    };

    // One frame per port is written at each vertical blank (or apply_next); a port's
    // script that has run out leaves its buffer as a valid reply with nothing pressed and
    // both sticks at rest.
    PadBufScript(Host& h, std::vector<PadBufFrame> port1, std::vector<PadBufFrame> port2 = {},
                 Apply when = Apply::AtVblank);

    void apply_next();
    // Frames applied so far (idle frames after the scripts included).
    size_t applied() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace psxhost
