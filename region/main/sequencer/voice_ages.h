// The checks the voice allocators carry beyond the guest code (written once for both): a
// voice outside the age order keeps its marker age 0xFFFF, and voices_on, which the
// allocators lower before the note start raises it again, stops at 0.
#pragma once

#include "psx_routine.h"

namespace region_seq {
using namespace psx;

// The age just read into `age` is the marker of a voice outside the age order.
PSX_INLINE bool outside_age_order(const Cpu& r, Reg age) { return r.get(age) == 0xFFFF; }

// `count` was lowered from 0: it stays 0.
PSX_INLINE void stop_at_zero(Cpu& r, Reg count) {
    if (r.get(count) == 0xFFFFFFFF) r.set(count, 0);
}

}  // namespace region_seq
