// A stand-in for the fade step 0x8013A634 that the loop tests run in its place: it answers
// 0 and moves fe_fade_level the way the translated step does. Phase 0 (fade-in) counts the
// level down and turns steady (phase 1, level 0) once it falls below 0; phase 2 (fade-out)
// counts it up and, at 31, turns steady and answers -1, which ends the loop. Phase 1
// changes nothing.
#pragma once

#include <cstdint>

#include "guest/frontend.h"
#include "host/host.h"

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

}  // namespace fetest
