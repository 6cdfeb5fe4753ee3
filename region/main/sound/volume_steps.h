// Guest sequences that the sound driver's volume routines share, written once (the object
// code of each routine is the same as with the instructions in line; the record addresses
// in track_record.h), and the native checks their entries carry before a track or channel
// number is used.
#pragma once

#include "psx_routine.h"
#include "guest/region/sound.h"
#include "region/main/sound/track_record.h"

namespace region_sound {
using namespace psx;
using namespace region;

// rd := the low half of rs, sign-extended.
PSX_INLINE void sign_extend_half(Cpu& r, Reg rd, Reg rs) {
    r.sll(rd, rs, 16);
    r.sra(rd, rd, 16);
}

// The track number in `track` (sign-extended) names none of the 24 records.
PSX_INLINE bool track_outside(const Cpu& r, Reg track) { return r.get(track) >= snd_track_count; }

// The track number in `track` names no record open as a music sequence (in_use 0).
PSX_INLINE bool track_not_open(Cpu& r, Reg track) {
    if (track_outside(r, track)) return true;
    r.hand_over();
    psx_flush_cycles();
    return r.ctx->read8(gv_snd_tracks + snd_track_rec::size * r.get(track) + snd_track_rec::in_use) == 0;
}

}  // namespace region_sound
