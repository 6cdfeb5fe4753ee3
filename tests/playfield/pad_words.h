// The module's four pad words as its decoder leaves them for a frame in which pad 1 and
// pad 2 hold these buttons: held, and changed = the held word before XOR the new one. The
// fixtures' stand-ins for the decoder write them so.
#pragma once

#include <cstdint>

#include "guest/playfield/records.h"
#include "host/core/host.h"

inline void write_pad_words(psxhost::Host& h, uint32_t held1, uint32_t held2) {
    const uint32_t old1 = h.read32(gv_pad1_held), old2 = h.read32(gv_pad2_held);
    h.write32(gv_pad1_held, held1);
    h.write32(gv_pad1_changed, old1 ^ held1);
    h.write32(gv_pad2_held, held2);
    h.write32(gv_pad2_changed, old2 ^ held2);
}
