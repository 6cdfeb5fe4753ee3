// Guest sequences that the sound driver's volume routines share, written once (the object
// code of each routine is the same as with the instructions in line), and the native checks
// their entries carry before a track or channel number is used.
#pragma once

#include "psx_routine.h"
#include "guest/region/sound.h"

namespace region_sound {
using namespace psx;
using namespace region;

// rd := 288 x rs, the offset of track rs's snd_track_rec in gv_snd_tracks.
PSX_INLINE void track_offset(Cpu& r, Reg rd, Reg rs) {
    r.sll(rd, rs, 3);
    r.addu(rd, rd, rs);
    r.sll(rd, rd, 5);
}

// rd := gv_snd_tracks + 288 x rs (tmp is scratch).
PSX_INLINE void track_record(Cpu& r, Reg rd, Reg rs, Reg tmp) {
    track_offset(r, tmp, rs);
    r.lui(rd, hi(gv_snd_tracks));
    r.addiu(rd, rd, lo(gv_snd_tracks));
    r.addu(rd, tmp, rd);
}

// rd := 102 x rs, the offset of voice rs's snd_voice_rec in gv_snd_voices (tmp is scratch).
PSX_INLINE void voice_offset(Cpu& r, Reg rd, Reg rs, Reg tmp) {
    r.sll(rd, rs, 1);
    r.addu(rd, rd, rs);
    r.sll(tmp, rd, 4);
    r.addu(rd, rd, tmp);
    r.sll(rd, rd, 1);
}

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
