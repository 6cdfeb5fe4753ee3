// Pad input scripted frame by frame into input_rec (gv_input): held, edge and repeat words,
// the analog axis bytes and the stroke strengths.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

struct PadFrame {
    uint32_t held = 0;     // input_rec.held
    uint32_t edge = 0;     // input_rec.edge (newly pressed)
    uint32_t repeat = 0;   // input_rec.repeat (one direction bit on a repeat frame)
    // input_rec.axes: stick 0 x, y, stick 1 x, y as signed bytes (0 at rest), and the
    // signed strength of a hand stroke per stick (input_rec.stroke_power).
    std::array<int8_t, 4> axes{};
    std::array<int32_t, 2> stroke_power{};
};

// A frame with the buttons newly pressed (held and edge).
inline PadFrame press(uint32_t buttons) { return PadFrame{buttons, buttons, 0}; }
// A frame with the buttons held since an earlier frame.
inline PadFrame hold(uint32_t buttons) { return PadFrame{buttons, 0, 0}; }
// A frame on which the menu auto-repeat reports a direction.
inline PadFrame repeat(uint32_t direction) { return PadFrame{direction, 0, direction}; }
// A frame without input.
inline PadFrame idle() { return PadFrame{}; }
// A frame with the sticks at these values (no buttons), and the stroke strengths.
inline PadFrame sticks(int8_t x0, int8_t y0, int8_t x1, int8_t y1, int32_t power0 = 0, int32_t power1 = 0) {
    PadFrame f;
    f.axes = {x0, y0, x1, y1};
    f.stroke_power = {power0, power1};
    return f;
}

class PadScript {
public:
    enum class Apply {
        AtVblank,      // at every vertical blank, before its interrupt routine
        AtBeginFrame,  // in a stand-in for res_begin_frame (it replaces any stand-in there)
        Manual,        // only through apply_next(), for example from a test's own stand-in
    };

    // The frames are applied one per vertical blank or begin-frame; after the last one
    // every frame is idle.
    PadScript(Host& h, std::vector<PadFrame> frames, Apply when = Apply::AtVblank);

    // Writes the next frame into input_rec now.
    void apply_next();
    // Frames applied so far (idle frames after the script included).
    size_t applied() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace psxhost
