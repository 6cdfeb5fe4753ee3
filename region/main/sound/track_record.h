// The address of a track record as the driver's track entries compute it: a0 x 288 +
// gv_snd_tracks, from tmp = a0 << 3 (set by the caller, often in a branch's delay slot).
#pragma once

#include "psx_routine.h"
#include "guest/region/sound.h"

namespace region_sound {
using namespace psx;

// (tmp + a0) << 5 is a0 x 288; rec := gv_snd_tracks + that. Five instructions.
PSX_INLINE void track_record(Cpu& r, Reg rec, Reg tmp) {
    r.addu(tmp, tmp, a0);
    r.sll(tmp, tmp, 5);
    r.lui(rec, hi(region::gv_snd_tracks));
    r.addiu(rec, rec, lo(region::gv_snd_tracks));
    r.addu(rec, tmp, rec);
}
}  // namespace region_sound
