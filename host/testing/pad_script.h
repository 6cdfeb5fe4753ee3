// Pad input scripted frame by frame into input_rec (gv_input): held, edge and repeat words.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

struct PadFrame {
    uint32_t held = 0;     // input_rec.held
    uint32_t edge = 0;     // input_rec.edge (newly pressed)
    uint32_t repeat = 0;   // input_rec.repeat (one direction bit on a repeat frame)
};

// A frame with the buttons newly pressed (held and edge).
inline PadFrame press(uint32_t buttons) { return PadFrame{buttons, buttons, 0}; }
// A frame with the buttons held since an earlier frame.
inline PadFrame hold(uint32_t buttons) { return PadFrame{buttons, 0, 0}; }
// A frame on which the menu auto-repeat reports a direction.
inline PadFrame repeat(uint32_t direction) { return PadFrame{direction, 0, direction}; }
// A frame without input.
inline PadFrame idle() { return PadFrame{}; }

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
