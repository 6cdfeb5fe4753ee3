// A stand-in for the fade step 0x8013A634 that the loop tests run in its place: it answers
// 0 and moves fe_fade_level the way the translated step does. Phase 0 (fade-in) counts the
// level down and turns steady (phase 1, level 0) once it falls below 0; phase 2 (fade-out)
// counts it up and, at 31, turns steady and answers -1, which ends the loop. Phase 1
// changes nothing. Also the overlays the fade draws, as the screen tests expect them.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/frontend/records.h"
#include "host/core/host.h"

namespace fetest {

inline void fade_step_model(psxhost::Host& host) {
    const int16_t phase = static_cast<int16_t>(host.read16(fe_fade_phase));
    const uint16_t level = static_cast<uint16_t>(host.read16(fe_fade_level));
    host.ret(0);
    if (phase == 0) {
        const uint16_t next = static_cast<uint16_t>(level - 1);
        host.write16(fe_fade_level, next);
        if (static_cast<int16_t>(next) < 0) {
            host.write16(fe_fade_phase, 1);
            host.write16(fe_fade_level, 0);
        }
    } else if (phase == 2) {
        const uint16_t next = static_cast<uint16_t>(level + 1);
        host.write16(fe_fade_level, next);
        if (next >= 31) {
            host.write16(fe_fade_phase, 1);
            host.write16(fe_fade_level, 0);
            host.ret(0xFFFFFFFFu);
        }
    }
}

// Colour word of the fade overlay at `level` (0..30): grey 255 * level / 30.
inline uint32_t darkening(int level) { return static_cast<uint32_t>(255 * level / 30) * 0x010101u; }

// The overlays of a screen whose choice or leave request came in its frame `choice` (31 or
// later): 31 fade-in frames (levels 30..0), the steady frames without overlay (-1), 30
// fade-out frames (levels 0..29); the 31st fade-out frame ends the screen unpresented.
inline std::vector<int> expected_overlays(uint32_t choice) {
    std::vector<int> v;
    for (int level = 30; level >= 0; --level) v.push_back(static_cast<int>(darkening(level)));
    for (uint32_t f = 32; f <= choice; ++f) v.push_back(-1);
    for (int level = 0; level < 30; ++level) v.push_back(static_cast<int>(darkening(level)));
    return v;
}

}  // namespace fetest
